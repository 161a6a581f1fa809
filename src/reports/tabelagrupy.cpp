/*
 * Builds a report table with a row for each time and a column for each channel out of the stored
 * readings. WypelnijDanymi clears the table, finds the hours the clock skips, lists the sensors
 * and runs two selects for each, TEMP and WILGOTNOSC; a select that returns rows takes the next
 * channel, and dodajOdczyt places its readings. Times are wall-clock milliseconds, converted by
 * naMs and zMs, and cells hold hundredths. Rows are found through indexes by time that hold only
 * in creation order, so sortuj belongs after the fill.
 */
#include "tabelagrupy.h"

#include "czaslokalny.h"
#include "formatwyswietlania.h"
#include "oknopostepu.h"
#include "polaczeniebazy.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

namespace {
constexpr qint64 MsDoby = 86400000;
constexpr qint64 MsMinuty = 60000;

// Rounds down for negative times too: the remainder of -1 is raised from -1 to 59999, which gives
// -60000 and not 0.
qint64 doMinuty(qint64 ms) {
    qint64 r = ms % MsMinuty;
    if (r < 0) r += MsMinuty;
    return ms - r;
}

const QString sqlCzujnikiGrupy = QStringLiteral(
    "select c.* from CZUJNIKIWGRUPIE g , czujniki c where g.NR_GRUPY= :NR_GRUPY and g.nr_czujnika=c.nr_czujnika "
    "order by c.nazwa");
// Each reading brings its time as whole milliseconds after the period's start, counted by the server:
// a date-time built per reading (a local time with its zone look-ups) would cost the fill more than
// the fetch itself.
const QString sqlRejestracjeK1 = QStringLiteral(
    "select  o.TEMP, datediff(millisecond from cast(:OD as timestamp) to o.CZAS_ODCZYTU) as MS "
    "from odczyty o where o.TEMP>-100000 and o.CZAS_ODCZYTU>=:OD and "
    "o.CZAS_ODCZYTU<= :DO and o.NR_CZUJNIKA = :NR_CZUJNIKA order by CZAS_ODCZYTU");
// The conditions leave out readings on the server, so a sensor with no other values returns no
// rows here and gets no second channel.
const QString sqlRejestracjeK2 = QStringLiteral(
    "select o.WILGOTNOSC, datediff(millisecond from cast(:OD as timestamp) to o.CZAS_ODCZYTU) as MS "
    "from odczyty o where o.WILGOTNOSC>0 and o.WILGOTNOSC<>200 and "
    "o.CZAS_ODCZYTU>=:OD and o.CZAS_ODCZYTU<= :DO and o.NR_CZUJNIKA = :NR_CZUJNIKA order by CZAS_ODCZYTU");

// The local offset from UTC in seconds, at a true moment (milliseconds since the epoch), not at a
// wall-clock time as used by the table.
int przesuniecieW(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc(); }

// The wall-clock stretches the local clock skips between the days of two wall-clock times (a day
// either side), found once per fill so that no reading needs a zone look-up: noon to noon, where
// the offset grows, the first moment of the later offset.
QVector<QPair<qint64, qint64>> skokiZegara(const QDate& pierwszy, const QDate& ostatni) {
    QVector<QPair<qint64, qint64>> wynik;  // (first skipped wall-clock ms, skipped ms)
    const auto poludnie = [](const QDate& d) { return CzasLokalnyZPol(d, QTime(12, 0)).toMSecsSinceEpoch(); };
    qint64 a = poludnie(pierwszy.addDays(-1));
    int przed = przesuniecieW(a);
    for (QDate d = pierwszy; d <= ostatni.addDays(1); d = d.addDays(1)) {
        const qint64 b = poludnie(d);
        const int po = przesuniecieW(b);
        // Only a growing offset skips wall-clock time; when it falls, an hour is repeated and
        // there is no gap to record.
        if (po > przed) {
            qint64 l = a, p = b;  // offset at l is the earlier one, at p the later one
            // Halves the stretch until l and p are neighbours, so p is the first millisecond with
            // the later offset. A day takes about 27 rounds.
            while (p - l > 1) {
                const qint64 s = l + (p - l) / 2;
                (przesuniecieW(s) == po ? p : l) = s;
            }
            const qint64 dlugosc = qint64(po - przed) * 1000;
            // At the change the wall clock already shows the later time, so the gap starts its own
            // length earlier: a jump from 02:00 to 03:00 gives 03:00 less 3600000 ms, recorded as
            // 02:00 with that length.
            wynik.append({TabelaGrupy::naMs(QDateTime::fromMSecsSinceEpoch(p, Qt::LocalTime)) - dlugosc, dlugosc});
        }
        a = b;
        przed = po;
    }
    return wynik;
}

// A sensor row as the channel set-up needs it.
struct CzujnikRaportu {
    int nr = 0;
    QString nazwa;
    int typ = 0, jednT = 0, jednW = 0;
    TProgiKanalu progiT, progiH;
};

// rodzaj is the letter put into the column names: "T" reads ALARM_T_MIN, "H" reads ALARM_H_MIN,
// and so on.
TProgiKanalu progi(const ZapytanieBazy& q, const char* rodzaj) {
    const auto pole = [&](const char* wzor) { return q.pole(QString::fromLatin1(wzor).arg(QLatin1String(rodzaj))); };
    TProgiKanalu p;
    p.alarmAktywny = pole("ALARM_%1_AKTYWNY").toInt();
    p.alarmMin = pole("ALARM_%1_MIN").toDouble();
    p.alarmMax = pole("ALARM_%1_MAX").toDouble();
    p.prealarmAktywny = pole("PREALARM_%1_AKTYWNY").toInt();
    p.prealarmMin = pole("PREALARM_%1_MIN").toDouble();
    p.prealarmMax = pole("PREALARM_%1_MAX").toDouble();
    return p;
}

// The sensors of the table in name order (duplicates of a caller's list taken once).
QVector<CzujnikRaportu> czujniki(TransakcjaBazy& t, const SkladRaportu& sklad, int& ileCzujnikow) {
    ZapytanieBazy q(t);
    if (sklad.zListy) {
        QVector<int> nr = sklad.czujniki;
        // unique drops only neighbouring duplicates, so the numbers are sorted first; the order by
        // name comes from the select.
        std::sort(nr.begin(), nr.end());
        nr.erase(std::unique(nr.begin(), nr.end()), nr.end());
        ileCzujnikow = nr.size();
        // An empty list would make "in ()", which is not valid SQL.
        if (nr.isEmpty()) return {};
        QString lista;
        // Three numbers give ":N0,:N1,:N2", a parameter for each, bound below under the same
        // names.
        for (int i = 0; i < nr.size(); ++i) lista += (i ? QStringLiteral(",:N") : QStringLiteral(":N")) + QString::number(i);
        q.ustawSql(QStringLiteral("select c.* from czujniki c where c.nr_czujnika in (%1) order by c.nazwa").arg(lista));
        for (int i = 0; i < nr.size(); ++i) q.ustawParametr(QStringLiteral("N") + QString::number(i), nr[i]);
    } else {
        ZapytanieBazy ile(t, QStringLiteral("select count(*)  as ilosc from CZUJNIKIWGRUPIE g  where g.NR_GRUPY= :NR_GRUPY "));
        ile.ustawParametr(QStringLiteral("NR_GRUPY"), sklad.grupa);
        ile.otworz();
        ileCzujnikow = ile.pole(0).toInt();
        q.ustawSql(sqlCzujnikiGrupy);
        q.ustawParametr(QStringLiteral("NR_GRUPY"), sklad.grupa);
    }
    QVector<CzujnikRaportu> wynik;
    for (q.otworz(); !q.eof(); q.nastepny()) {
        CzujnikRaportu c;
        c.nr = q.pole(QStringLiteral("NR_CZUJNIKA")).toInt();
        c.nazwa = q.pole(QStringLiteral("NAZWA")).toString();
        c.typ = q.pole(QStringLiteral("TYP_CZUJNIKA")).toInt();
        c.jednT = q.pole(QStringLiteral("JEDN_TEMP")).toInt();
        c.jednW = q.pole(QStringLiteral("JEDN_WILG")).toInt();
        c.progiT = progi(q, "T");
        c.progiH = progi(q, "H");
        wynik.append(c);
    }
    return wynik;
}
}  // namespace

// Day number times the length of a day plus the time of day, with no zone involved. Every day
// counts 24 hours here, also the one on which the clock changes, so differences are wall-clock
// differences.
qint64 TabelaGrupy::naMs(const QDateTime& chwila) {
    return chwila.date().toJulianDay() * MsDoby + chwila.time().msecsSinceStartOfDay();
}

// The inverse of naMs. A negative remainder is moved into the previous day, because a time of day
// cannot be negative. The result is a local time, so a value in a skipped hour would not come back
// unchanged; bezLuki keeps rows out of such hours.
QDateTime TabelaGrupy::zMs(qint64 ms) {
    qint64 dzien = ms / MsDoby;
    qint64 reszta = ms % MsDoby;
    if (reszta < 0) {
        reszta += MsDoby;
        --dzien;
    }
    return QDateTime(QDate::fromJulianDay(dzien), QTime::fromMSecsSinceStartOfDay(int(reszta)));
}

// krokMs must be above zero. With od 08:00 and a step of 10 minutes, 08:06 goes to 08:10; 08:05 is
// half way between steps 0 and 1 and goes to 08:00, while 08:15, between 1 and 2, goes to 08:20.
qint64 TabelaGrupy::czasKroku(qint64 czas, qint64 od, qint64 krokMs) {
    const qint64 d = czas - od;
    qint64 b = d / krokMs;
    qint64 r = d % krokMs;
    // A time before od leaves a negative remainder; this makes b the step below it, as for later
    // times.
    if (r < 0) {
        r += krokMs;
        --b;
    }
    // Nearest step; exactly half way goes to the even one.
    if (2 * r > krokMs || (2 * r == krokMs && (b & 1))) ++b;
    // Cut to the minute because minuty_, in which the result is looked up, has whole minutes as
    // keys.
    return doMinuty(od + b * krokMs);
}

// Moves a time inside a gap on by the gap's length, 02:30 to 03:30 for a gap from 02:00 to 03:00.
// The end is exclusive, so 03:00 itself stays.
qint64 TabelaGrupy::bezLuki(qint64 ms) const {
    for (const Luka& l : luki_)
        if (ms >= l.od && ms < l.od + l.dlugosc) return ms + l.dlugosc;
    return ms;
}

void TabelaGrupy::wyczysc() {
    wiersze.clear();
    dokladnie_.clear();
    minuty_.clear();
    sumyKomorek_.clear();
    iloscKanalow = 0;
    widoczne.fill(false);
    for (auto& n : nazwyCzuj) n.clear();
    for (auto& f : frmt) f.clear();
    for (auto& f : formatKolumny) f.clear();
    ilosci_sr.fill(0);
    sumy_sr.fill(0);
    // Starting values beyond the expected readings on either side, so that the first reading
    // replaces both; a channel without readings keeps them.
    min_war.fill(10000);
    max_war.fill(-10000);
    progiAlarmowe.fill(TProgiKanalu());
    legenda.clear();
}

int TabelaGrupy::nowyWiersz(qint64 czas) {
    const int i = int(wiersze.size());
    Wiersz w;
    w.czas = czas;
    wiersze.append(w);
    // Grows together with wiersze, so that one index serves both; the other modes keep no sums.
    if (tryb_ == WartoscSrednia) sumyKomorek_.append(SumaKomorek());
    if (!dokladnie_.contains(czas)) dokladnie_.insert(czas, i);
    const qint64 m = doMinuty(czas);
    // The first row of a minute keeps the entry. With rows at 08:00:10 and 08:00:40, a
    // second-channel reading of 08:00 goes to the row of 08:00:10.
    if (!minuty_.contains(m)) minuty_.insert(m, i);
    return i;
}

// n counts from 1: the per-channel arrays are indexed by n, the cells of a row by n - 1. Depending
// on the mode the reading finds its row by exact time, by minute or by step, and a missing row is
// created.
void TabelaGrupy::dodajOdczyt(int n, qint64 czas, double v, bool pierwszyKanal) {
    int i = -1;
    czas = bezLuki(czas);
    if (tryb_ == WszystkieProbki) {
        // Readings of the first select keep their exact times, so two in one minute have separate
        // rows; those of the second join the row of their minute, beside the first select's
        // values.
        if (pierwszyKanal) {
            i = dokladnie_.value(czas, -1);
            if (i < 0) i = nowyWiersz(czas);
        } else {
            const qint64 m = doMinuty(czas);
            i = minuty_.value(m, -1);
            if (i < 0) i = nowyWiersz(m);
        }
    } else {
        // Rounding to a step can land in a gap again: with steps of 10 minutes from midnight,
        // 01:58 goes to 02:00, and if that hour is skipped the row is 03:00.
        const qint64 r = bezLuki(czasKroku(czas, od_, krokMs_));
        i = minuty_.value(r, -1);
        if (i < 0) i = nowyWiersz(r);
    }
    // The reference into the row is valid only while no row is added, so it is taken after
    // nowyWiersz may have run.
    double& c = wiersze[i].setne[n - 1];
    // From here on v is in whole hundredths, 21.37 being 2137; the largest and smallest values are
    // divided back by 100.
    v = double(FormatWyswietlania::setne(v));
    ilosci_sr[n] += 1;
    if (tryb_ == WartoscSrednia) {
        // The step's arithmetic mean; the channel's summary is that of its readings.
        SumaKomorek& k = sumyKomorek_[i];
        k.suma[n - 1] += v;
        // The mean is renewed at each reading, so the cell is right at any moment: 2100 and then
        // 2200 give 2100 and then 2150.
        c = k.suma[n - 1] / ++k.ile[n - 1];
        sumy_sr[n] += v;
        if (v / 100 > max_war[n]) max_war[n] = v / 100;
        if (v / 100 < min_war[n]) min_war[n] = v / 100;
        return;
    }
    if (pusta(c)) {
        c = v;
    } else {
        // With a value already in the cell, all samples keeps the last one, the minimum and
        // maximum modes the extreme one, and any other mode the first.
        switch (tryb_) {
        case WszystkieProbki: c = v; break;
        case WartoscMin: if (v < c) c = v; break;
        case WartoscMax: if (v > c) c = v; break;
        default: break;
        }
    }
    sumy_sr[n] += c;
    if (c / 100 > max_war[n]) max_war[n] = c / 100;
    if (c / 100 < min_war[n]) min_war[n] = c / 100;
}

// Returns false when the user stops the fill; the table then holds what was read up to that point.
// The periods's rows are in creation order at the end, not in time order.
bool TabelaGrupy::WypelnijDanymi(TransakcjaBazy& t, const SkladRaportu& sklad, const QDateTime& dataod,
                                 const QDateTime& datado, int tryb, int krok) {
    wyczysc();
    // The flag may still be set from an earlier fill that was stopped, and would end this one at
    // its first check.
    PasekPostepu()->koniec = false;
    tryb_ = tryb;
    od_ = naMs(dataod);
    krokMs_ = qint64(krok) * MsMinuty;
    luki_.clear();
    for (const auto& [poczatek, dlugosc] : skokiZegara(dataod.date(), datado.date())) luki_.append({poczatek, dlugosc});
    // A step below a minute cannot make buckets (the dialog refuses it); such a table is all samples.
    if (tryb_ < WszystkieProbki || tryb_ > ProbkiCo || (tryb_ != WszystkieProbki && krokMs_ <= 0)) tryb_ = WszystkieProbki;

    int ileCzujnikow = 0;
    const QVector<CzujnikRaportu> lista = czujniki(t, sklad, ileCzujnikow);

    // Both selects are set up once with the period; afterwards only the sensor number changes from
    // one sensor to the next.
    ZapytanieBazy rej1(t, sqlRejestracjeK1), rej2(t, sqlRejestracjeK2);
    for (ZapytanieBazy* q : {&rej1, &rej2}) {
        q->ustawParametr(QStringLiteral("OD"), dataod);
        q->ustawParametr(QStringLiteral("DO"), datado);
    }

    // The bar shows how far into the period the channel's readings are: no count of the readings first,
    // which would read every row twice.
    constexpr int SkalaPostepu = 1000;
    // At least 1, as the progress is divided by it and a period may begin and end at the same
    // moment.
    const qint64 dlugosc = std::max<qint64>(1, naMs(datado) - od_);
    QElapsedTimer zegarPostepu;
    zegarPostepu.start();
    int m = 0;
    for (const CzujnikRaportu& cz : lista) {
        if (iloscKanalow >= MaksKanalow) break;
        ++m;
        const QString napis = QString::number(m) + QLatin1Char('/') + QString::number(ileCzujnikow);
        UstawPostep(0, SkalaPostepu, napis);
        if (PasekPostepu()->koniec) return false;

        for (int kanal = 1; kanal <= 2; ++kanal) {
            ZapytanieBazy& q = kanal == 1 ? rej1 : rej2;
            // Checked again, because the sensor's first select may just have taken the last free
            // channel.
            if (kanal == 2 && iloscKanalow >= MaksKanalow) break;
            q.ustawParametr(QStringLiteral("NR_CZUJNIKA"), cz.nr);
            q.otworz();
            // A select without readings uses up no channel number, so the channels in use run from
            // 1 to iloscKanalow without holes.
            if (q.eof()) {
                q.zamknij();
                continue;
            }
            const int n = ++iloscKanalow;
            widoczne[n] = true;
            const QString k = QStringLiteral("K") + QString::number(n) + QStringLiteral(" - ") + cz.nazwa;
            const QString odstep = QStringLiteral("       [ ");
            if (kanal == 1) {
                progiAlarmowe[n] = cz.progiT;
                nazwyCzuj[n] = cz.nazwa;
                const bool jednaCyfra = cz.typ == 22 || cz.jednT == 2;
                frmt[n] = jednaCyfra ? QStringLiteral("%1.1f") : FormatJednostki(cz.jednT);
                formatKolumny[n] = jednaCyfra ? QStringLiteral("0.0") : ZeroJednostki(cz.jednT);
                if (cz.typ == 22)
                    legenda << k + odstep + QStringLiteral("% ] ");
                else if (cz.typ == 31)
                    legenda << k + odstep + QStringLiteral("0/1 ] ");
                else
                    legenda << k + odstep + NazwaJednostki(cz.jednT, true) + QStringLiteral(" ] ");
            } else {
                progiAlarmowe[n] = cz.progiH;
                nazwyCzuj[n] = cz.nazwa + QStringLiteral(" Wilgotność");
                if (cz.typ == 21) {
                    frmt[n] = FormatJednostki(cz.jednW);
                    formatKolumny[n] = ZeroJednostki(cz.jednW);
                    legenda << k + odstep + NazwaJednostki(cz.jednW, true) + QStringLiteral(" ] ");
                } else {
                    frmt[n] = FormatJednostki(2);
                    formatKolumny[n] = ZeroJednostki(2);
                    legenda << k + QStringLiteral(" Wilgotność") + odstep + QStringLiteral("% ] ");
                }
            }
            int odKroku = 0;
            for (; !q.eof(); q.nastepny()) {
                // The server's count starts at :OD, so adding od_ gives a wall-clock time on the
                // same scale as naMs.
                const qint64 czas = od_ + std::llround(q.pole(1).toDouble());
                dodajOdczyt(n, czas, q.pole(0).toDouble(), kanal == 1);
                // A progress step every few thousand readings or when time has passed, not at every
                // reading: the window stays responsive and the fill keeps its pace.
                if (++odKroku >= odczytowNaKrok || zegarPostepu.hasExpired(200)) {
                    odKroku = 0;
                    zegarPostepu.restart();
                    // A reading half way through the period shows 500 of 1000. The bar starts
                    // again for each select, while the caption counts the sensors.
                    UstawPostep(int((czas - od_) * SkalaPostepu / dlugosc), SkalaPostepu, napis);
                    if (PasekPostepu()->koniec) {
                        q.zamknij();
                        return false;
                    }
                }
            }
            q.zamknij();
        }
    }
    PasekPostepu()->hide();
    // Lets the hiding of the bar take effect before the caller goes on; other pending events are
    // handled here as well.
    QCoreApplication::processEvents();
    return true;
}

void TabelaGrupy::sortuj() {
    // Stable, so rows with equal times stay in the order they were created.
    std::stable_sort(wiersze.begin(), wiersze.end(), [](const Wiersz& a, const Wiersz& b) { return a.czas < b.czas; });
    // The indexes point at creation order; a sorted table takes no more readings.
    dokladnie_.clear();
    minuty_.clear();
    sumyKomorek_.clear();
}

// Only the two patterns named here give 0 or 2 places; every other one, an empty one included,
// gives 1.
int MiejscaWzorca(const QString& wzorzec) {
    if (wzorzec == QLatin1String("%0.0f")) return 0;
    if (wzorzec == QLatin1String("%2.2f")) return 2;
    return 1;
}

QString FormatujWzorcem(double v, const QString& wzorzec) { return FormatWyswietlania::liczba(v, MiejscaWzorca(wzorzec)); }

QString CzasWiersza(const QDateTime& czas) {
    // A row at exactly midnight shows its date alone; one second later the time is written too.
    if (czas.time() == QTime(0, 0)) return FormatWyswietlania::data(czas.date());
    return FormatWyswietlania::dataCzas(czas);
}
