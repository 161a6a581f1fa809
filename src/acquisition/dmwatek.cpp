#include "dmwatek.h"

#include <QDate>
#include <QTime>

namespace {
using R = TransakcjaBazy::Rodzaj;

QDateTime CzasPola(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// Milliseconds since midnight of a stored time of day (its date part is ignored).
int MsDoby(const QDateTime& t) { return t.time().msecsSinceStartOfDay(); }
}  // namespace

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
                                 "and w.aktywny=1 and w.id_grupy=cg.nr_grupy and :D1 >= w.dziens  and :D2 <= w.dziene")) {}

TDMwatek::~TDMwatek() { ZamknijBaze(); }

void TDMwatek::Otworz(const QString& nazwaBazy) { IBDatabase1.otworz(nazwaBazy); }

bool TDMwatek::WykonajZapis(ZapytanieBazy& q) { return ::WykonajZapis(q); }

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
                wynik = true;
                qWylaczeniaCzuj.zamknij();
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
                return wynik;
            }
        }
        qWylaczeniaCzuj.zamknij();

        // A window logged earlier keeps covering its period.
        qBylLogWyl.zamknij();
        qBylLogWyl.ustawParametr(QStringLiteral("NR_CZUJNIKA"), id_czuj);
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

void TDMwatek::ZamknijBaze() {
    if (!IBDatabase1.otwarte()) return;
    for (ZapytanieBazy* q : {&qAktywne, &qCentralka, &qDaneCzujnika, &qDaneCzujnika2, &qJestStronaFlash, &qZapisztmp2,
                             &IBQuery1, &qWylaczeniaCzuj, &qJestLogWyl, &qDopiszDoLoguWyl, &qBylLogWyl, &qWylDlaCzuj}) {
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
