/*
 * Decides whether a sensor's sample falls inside a planned switch-off window, and reads a sensor's
 * last stored values. Three sources are tried in order: the window in the sensor's own row,
 * windows already written to the log, and weekly plans of the groups it belongs to. The check runs
 * either with fresh queries for one sample or against a snapshot loaded for a whole period, which
 * falls back to the queries when it can't answer. The query objects are members reused between
 * calls, so the methods close them before setting new parameters. Otworz has to open the database
 * before the other methods can query it.
 */
#include "dmwatek.h"

#include <QDate>
#include <QTime>

namespace {
using R = TransakcjaBazy::Rodzaj;

// Turns a NULL column into an invalid QDateTime, which the window checks then reject through
// isValid().
QDateTime CzasPola(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// Milliseconds since midnight of a stored time of day (its date part is ignored).
int MsDoby(const QDateTime& t) { return t.time().msecsSinceStartOfDay(); }
}  // namespace

// Reading queries share the browse transaction, while the log insert and qZapisztmp2 use the edit
// one. C++ initialises members in the order the header declares them, not in the order written
// here, so the transactions must stay declared ahead of the queries that receive them. IBQuery1
// starts without SQL and gets its text in czytaj.
TDMwatek::TDMwatek()
    : IBTransactionBrowse(IBDatabase1.przegladanie()),
      IBTransactionEdit(IBDatabase1.edycja()),
      qAktywne(IBTransactionBrowse, QStringLiteral("select * from CZUJNIKI where \naktywny = 1")),
      qCentralka(IBTransactionBrowse, QStringLiteral("select * from centralki where \nnr_centralki= :nr")),
      qDaneCzujnika(IBTransactionBrowse, QStringLiteral("select * from CZUJNIKI where \nnr_czujnika= :nr")),
      qDaneCzujnika2(IBTransactionBrowse, QStringLiteral("select * from CZUJNIKI where \nnr_czujnika= :nr")),
      qJestStronaFlash(IBTransactionBrowse, QStringLiteral("select * from strony where nr_czujnika = :nr_czujnika \n"
                                                           "and  nr_strony = :nr_strony")),
      qZapisztmp2(IBTransactionEdit),
      IBQuery1(IBTransactionBrowse),
      qWylaczeniaCzuj(IBTransactionBrowse,
                      QStringLiteral("select  WYLACZENIE_START,WYLACZENIE_KONIEC, OPIS_WYLACZENIE from czujniki\n"
                                     "where\nNR_CZUJNIKA = :NR_CZUJNIKA")),
      qJestLogWyl(IBTransactionBrowse, QStringLiteral("select  * from WYLACZENIA_PLAN_LOG\n"
                                                      "where NR_CZUJNIKA= :NR_CZUJNIKA and\nDATAS=:DATAS")),
      qDopiszDoLoguWyl(IBTransactionEdit, QStringLiteral("insert into WYLACZENIA_PLAN_LOG (NR_CZUJNIKA, DATAS, DATAE, OPIS)\n"
                                                         "values (:NR_CZUJNIKA ,\n:DATAS,\n:DATAE,\n:OPIS)")),
      qBylLogWyl(IBTransactionBrowse, QStringLiteral("select  * from WYLACZENIA_PLAN_LOG\n"
                                                     "where NR_CZUJNIKA= :NR_CZUJNIKA and\n"
                                                     "DATAS<=:DATAS and DATAE>=:DATAE")),
      qWylDlaCzuj(IBTransactionBrowse,
                  QStringLiteral("select w.* from plan_wyl_al w, czujnikiwgrupie cg where cg.nr_czujnika= :CZUJ\n"
                                 "and w.aktywny=1 and w.id_grupy=cg.nr_grupy and :D1 >= w.dziens  and :D2 <= w.dziene")),
      qLogWylOkresu(IBTransactionBrowse, QStringLiteral("select DATAS, DATAE from WYLACZENIA_PLAN_LOG where NR_CZUJNIKA = :NR "
                                                        "and DATAS <= :DO and DATAE >= :OD")),
      qPlanyWyl(IBTransactionBrowse, QStringLiteral("select w.DZIENS, w.DZIENE, w.DATAS, w.DATAE from plan_wyl_al w, "
                                                    "czujnikiwgrupie cg where cg.nr_czujnika = :CZUJ and w.aktywny = 1 "
                                                    "and w.id_grupy = cg.nr_grupy and w.dziens is not null and "
                                                    "w.dziene is not null")) {}

TDMwatek::~TDMwatek() { ZamknijBaze(); }

void TDMwatek::Otworz(const QString& nazwaBazy) { IBDatabase1.otworz(nazwaBazy); }

// The leading :: selects the free function; without it the method would call itself without end.
bool TDMwatek::WykonajZapis(ZapytanieBazy& q) { return ::WykonajZapis(q); }

// Tests one sample with live queries and returns at the first source that covers it. A BladBazy
// ends the search and the result reached so far is returned, normally false.
bool TDMwatek::SprawdzPlanowaneWylaczeniaCzuj(int id_czuj, const QDateTime& cz) {
    bool wynik = false;
    try {
        const int dzien = cz.date().dayOfWeek() - 1;  // 0 Monday .. 6 Sunday

        // The sensor's own window, logged once when a sample falls into it.
        qWylaczeniaCzuj.zamknij();
        qWylaczeniaCzuj.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
        qWylaczeniaCzuj.otworz();
        if (!qWylaczeniaCzuj.eof()) {
            const QDateTime start = CzasPola(qWylaczeniaCzuj.pole(QStringLiteral("WYLACZENIE_START")));
            const QDateTime koniec = CzasPola(qWylaczeniaCzuj.pole(QStringLiteral("WYLACZENIE_KONIEC")));
            const QString opis = qWylaczeniaCzuj.pole(QStringLiteral("OPIS_WYLACZENIE")).toString();
            // An empty column reads as day 0, so an empty window never covers a sample.
            if (start.isValid() && koniec.isValid() && start <= cz && cz <= koniec) {
                // Set before logging, so a BladBazy thrown while writing the log still reports the
                // sample as covered.
                wynik = true;
                qWylaczeniaCzuj.zamknij();
                zalogujWlasneWylaczenie(id_czuj, start, koniec, opis);
                return wynik;
            }
        }
        qWylaczeniaCzuj.zamknij();

        // A window logged earlier keeps covering its period.
        qBylLogWyl.zamknij();
        qBylLogWyl.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
        // Both bounds receive the sample time, so the SQL finds rows with DATAS <= cz <= DATAE,
        // ends included.
        qBylLogWyl.ustawParametr(QStringLiteral("DATAS"), cz);
        qBylLogWyl.ustawParametr(QStringLiteral("DATAE"), cz);
        qBylLogWyl.otworz();
        const bool zalogowane = !qBylLogWyl.eof();
        qBylLogWyl.zamknij();
        if (zalogowane) return wynik = true;

        // Weekly plans of the sensor's groups whose day range holds the day.
        qWylDlaCzuj.zamknij();
        qWylDlaCzuj.ustawParametr(QStringLiteral("CZUJ"), id_czuj);
        qWylDlaCzuj.ustawParametr(QStringLiteral("D1"), dzien);
        qWylDlaCzuj.ustawParametr(QStringLiteral("D2"), dzien);
        const int ms = cz.time().msecsSinceStartOfDay();
        for (qWylDlaCzuj.otworz(); !qWylDlaCzuj.eof(); qWylDlaCzuj.nastepny()) {
            bool objety = true;
            // Times limit only the first and last day of a plan; days between are covered whole.
            // For Monday 22:00 to Wednesday 06:00 (days 0 to 2), Monday 21:00 gives 75600000 ms,
            // below 79200000, and is not covered, while Tuesday passes at any hour. When both days
            // are equal, both limits apply.
            if (qWylDlaCzuj.pole(QStringLiteral("DZIENS")).toInt() == dzien &&
                ms < MsDoby(CzasPola(qWylDlaCzuj.pole(QStringLiteral("DATAS")))))
                objety = false;
            if (qWylDlaCzuj.pole(QStringLiteral("DZIENE")).toInt() == dzien &&
                ms > MsDoby(CzasPola(qWylDlaCzuj.pole(QStringLiteral("DATAE")))))
                objety = false;
            if (objety) {
                wynik = true;
                break;
            }
        }
        qWylDlaCzuj.zamknij();
    } catch (const BladBazy&) {
    }
    return wynik;
}

// A log row is identified by sensor and start time alone. A window whose end was moved but whose
// start is unchanged finds its existing row and adds no second one.
void TDMwatek::zalogujWlasneWylaczenie(int id_czuj, const QDateTime& start, const QDateTime& koniec, const QString& opis) {
    qJestLogWyl.zamknij();
    qJestLogWyl.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
    qJestLogWyl.ustawParametr(QStringLiteral("DATAS"), start);
    qJestLogWyl.otworz();
    const bool jest = !qJestLogWyl.eof();
    qJestLogWyl.zamknij();
    if (!jest) {
        qDopiszDoLoguWyl.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
        qDopiszDoLoguWyl.ustawParametr(QStringLiteral("DATAS"), start);
        qDopiszDoLoguWyl.ustawParametr(QStringLiteral("DATAE"), koniec);
        qDopiszDoLoguWyl.ustawParametr(QStringLiteral("OPIS"), opis);
        WykonajZapis(qDopiszDoLoguWyl);
    }
}

// Loads everything needed to judge samples from od to do_ without a query for each.
TDMwatek::WylaczeniaCzujnika TDMwatek::WczytajWylaczenia(int id_czuj, const QDateTime& od, const QDateTime& do_) {
    WylaczeniaCzujnika w;
    w.nr = id_czuj;
    w.od = od;
    w.do_ = do_;
    try {
        qWylaczeniaCzuj.zamknij();
        qWylaczeniaCzuj.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
        qWylaczeniaCzuj.otworz();
        if (!qWylaczeniaCzuj.eof()) {
            w.wlasnyStart = CzasPola(qWylaczeniaCzuj.pole(QStringLiteral("WYLACZENIE_START")));
            w.wlasnyKoniec = CzasPola(qWylaczeniaCzuj.pole(QStringLiteral("WYLACZENIE_KONIEC")));
            w.wlasnyOpis = qWylaczeniaCzuj.pole(QStringLiteral("OPIS_WYLACZENIE")).toString();
        }
        qWylaczeniaCzuj.zamknij();

        // Picks logged windows that overlap the period, not just those inside it. For a period of
        // 10:00 to 12:00, a window of 09:00 to 10:30 is loaded, since 09:00 <= 12:00 and 10:30 >=
        // 10:00.
        qLogWylOkresu.zamknij();
        qLogWylOkresu.ustawParametr(QStringLiteral("NR"), id_czuj);
        qLogWylOkresu.ustawParametr(QStringLiteral("OD"), od);
        qLogWylOkresu.ustawParametr(QStringLiteral("DO"), do_);
        for (qLogWylOkresu.otworz(); !qLogWylOkresu.eof(); qLogWylOkresu.nastepny())
            w.zalogowane.emplace_back(CzasPola(qLogWylOkresu.pole(0)), CzasPola(qLogWylOkresu.pole(1)));
        qLogWylOkresu.zamknij();

        // Plans are loaded for all weekdays because the period may span several; the day is tested
        // later for each sample. The SQL leaves out NULL days, which toInt() would turn into 0,
        // meaning Monday.
        qPlanyWyl.zamknij();
        qPlanyWyl.ustawParametr(QStringLiteral("CZUJ"), id_czuj);
        for (qPlanyWyl.otworz(); !qPlanyWyl.eof(); qPlanyWyl.nastepny())
            w.plany.push_back({qPlanyWyl.pole(0).toInt(), qPlanyWyl.pole(1).toInt(),
                               MsDoby(CzasPola(qPlanyWyl.pole(2))), MsDoby(CzasPola(qPlanyWyl.pole(3)))});
        qPlanyWyl.zamknij();
        // Set last, so a snapshot cut short by an error is never taken as complete.
        w.wczytane = true;
    } catch (const BladBazy&) {
        w.wczytane = false;
    }
    return w;
}

// Same decision as the query version, taken from the snapshot. It must keep the same order and the
// same inclusive limits, or the two would disagree.
bool TDMwatek::SprawdzPlanowaneWylaczeniaCzuj(WylaczeniaCzujnika& w, const QDateTime& cz) {
    // Outside od..do_ the loaded log rows may be incomplete, so the sample is checked by query
    // instead.
    if (!w.wczytane || cz < w.od || cz > w.do_) return SprawdzPlanowaneWylaczeniaCzuj(w.nr, cz);
    if (w.wlasnyStart.isValid() && w.wlasnyKoniec.isValid() && w.wlasnyStart <= cz && cz <= w.wlasnyKoniec) {
        if (!w.wlasnyZalogowany) {
            try {
                zalogujWlasneWylaczenie(w.nr, w.wlasnyStart, w.wlasnyKoniec, w.wlasnyOpis);
                // Spares later samples the log lookup. After a BladBazy the flag stays false and
                // the next sample in the window tries again.
                w.wlasnyZalogowany = true;
            } catch (const BladBazy&) {
            }
        }
        return true;
    }
    for (const auto& [s, e] : w.zalogowane)
        if (s.isValid() && e.isValid() && s <= cz && cz <= e) return true;
    const int dzien = cz.date().dayOfWeek() - 1;
    const int ms = cz.time().msecsSinceStartOfDay();
    for (const auto& p : w.plany) {
        // Does the day filtering that qWylDlaCzuj does in its SQL.
        if (dzien < p.dzienS || dzien > p.dzienE) continue;
        if (p.dzienS == dzien && ms < p.msS) continue;
        if (p.dzienE == dzien && ms > p.msE) continue;
        return true;
    }
    return false;
}

// Returns an empty optional when the sensor has no row. NULL numbers read as 0, a NULL date as an
// invalid one. Unlike the switch-off checks, it lets BladBazy reach the caller.
std::optional<OstatnieWartosciCzujnika> TDMwatek::czytaj(int32_t nr_czujnika) {
    IBQuery1.ustawSql(QStringLiteral(
        "select OSTATNIA_T, OSTATNIA_H, SYGNAL_BATERIA, DATA_OST_ODCZ from CZUJNIKI where NR_CZUJNIKA = :nr"));
    IBQuery1.ustawParametr(QStringLiteral("nr"), nr_czujnika);
    IBQuery1.otworz();
    std::optional<OstatnieWartosciCzujnika> w;
    if (!IBQuery1.eof()) {
        w.emplace();
        w->OSTATNIA_T = IBQuery1.pole(QStringLiteral("OSTATNIA_T")).toDouble();
        w->OSTATNIA_H = IBQuery1.pole(QStringLiteral("OSTATNIA_H")).toDouble();
        w->sygnal_bateria = IBQuery1.pole(QStringLiteral("SYGNAL_BATERIA")).toInt();
        w->DATA_OST_ODCZ = CzasPola(IBQuery1.pole(QStringLiteral("DATA_OST_ODCZ")));
    }
    IBQuery1.zamknij();
    return w;
}

// Closes queries first, then commits both transactions, then closes the database. Does nothing
// when the database is not open, so the destructor may follow an explicit call. A new query member
// must be added to the list below.
void TDMwatek::ZamknijBaze() {
    if (!IBDatabase1.otwarte()) return;
    for (ZapytanieBazy* q : {&qAktywne, &qCentralka, &qDaneCzujnika, &qDaneCzujnika2, &qJestStronaFlash, &qZapisztmp2,
                             &IBQuery1, &qWylaczeniaCzuj, &qJestLogWyl, &qDopiszDoLoguWyl, &qBylLogWyl, &qWylDlaCzuj,
                             &qLogWylOkresu, &qPlanyWyl}) {
        // Caught separately for each query, so one failure does not keep the rest from closing.
        try {
            q->zamknij();
        } catch (const BladBazy&) {
        }
    }
    for (TransakcjaBazy* t : {&IBTransactionBrowse, &IBTransactionEdit}) {
        try {
            t->commit();
        } catch (const BladBazy&) {
        }
    }
    IBDatabase1.zamknij();
}
