/*
 * Turns one sensor reading into alarm, pre-alarm, error and door states, with no state of its own
 * between calls. PrzygotujOdczytWedlugTypu comes first, because it may convert or move the very
 * values that OcenStany then compares with the limits of the sensor row. StanyPoZwloce zeroes the
 * states that have not outlasted their delays, and CzujnikCichy compares what is left with the
 * states stored by the previous reading.
 */
#include "ocenastanow.h"

#include <cmath>

namespace {
bool jestBrakiem(double v) {
    const double r = Zaokraglij(v);
    return r == -100000 || r == -200000;
}

bool poZwloce(const QDateTime& czas, const QDateTime& zmiana, int minuty) {
    // A missing change time counts as long ago, as day 0 would.
    if (!zmiana.isValid()) return true;
    // The end of the delay is included: a change at 12:00 with 5 minutes passes from 12:05:00 on.
    // Widening before the multiplication keeps a large number of minutes from overflowing int.
    return czas >= zmiana.addSecs(static_cast<qint64>(minuty) * 60);
}
}  // namespace

double Zaokraglij(double v) { return std::nearbyint(v); }

void PrzygotujNieudanyOdczyt(TDaneQVT& d) {
    d.Drzwi = false;
    d.Drzwi2 = false;
    d.temperatura = Wartosci::BrakKanalu;
    // A value of 0 or below stays, so a negative sentinel already in the field is not replaced.
    if (d.wilg > 0) d.wilg = Wartosci::BrakKanalu;
}

bool CzujnikWylaczony(const WierszCzujnikaOdczytu& w, const QDateTime& czasOdczytu, bool planowane) {
    if (planowane) return true;
    // A window with only one valid end does not switch the sensor off.
    return w.wylaczenieStart.isValid() && w.wylaczenieKoniec.isValid() && w.wylaczenieStart <= czasOdczytu &&
           czasOdczytu <= w.wylaczenieKoniec;
}

void PrzygotujOdczytWedlugTypu(TDaneQVT& d, const WierszCzujnikaOdczytu& w, bool wylaczony) {
    d.czas_trwania_alarmu = w.czasTrwaniaAlarmu;
    d.czas_zwloki_prealarm = w.czasTrwaniaPrealarmu;
    d.czas_zwloki_deadalarm = w.czasTrwaniaDeadalarmu;
    switch (w.typ) {
    case 7:
    case 24:
    case 25:
        d.Drzwi = false;
        d.Drzwi2 = false;
        break;
    case 5:
    case 6:
        d.typ_jednostki = static_cast<uint8_t>(w.jednTemp);
        // Only real temperatures are converted, 20 to 68 for example; the sentinel -100000 would
        // become -179968 and no longer be recognised as absent.
        if (w.jednTemp == 1 && d.temperatura > -1000) d.temperatura = d.temperatura * 1.8 + 32;
        break;
    case 8:
        // The second channel has to be copied before the next line clears it.
        if (w.numerUrzadzenia == QLatin1String("1")) d.temperatura = d.wilg;
        d.wilg = Wartosci::BrakKanalu;
        break;
    default:
        break;
    }
    const bool podlaczony = w.podlDoCentrli == 1;
    const bool drzwi2Zostaja =
        (podlaczony && (w.typCentralki == 1 || w.typCentralki == 10)) || (!podlaczony && w.typ == 20);
    if (!drzwi2Zostaja) d.Drzwi2 = false;
    if (!d.czas_odczytu.isValid()) d.czas_odczytu = w.dataOstOdcz;
    // The doors to show are copied before the alarm flags are cleared, so an open door stays
    // visible on a sensor whose door alarm is off.
    d.PokazacDrzwi = d.Drzwi;
    d.PokazacDrzwi2 = d.Drzwi2;
    if (wylaczony || w.alarmDrzwiAktywny == 0) {
        d.Drzwi = false;
        d.Drzwi2 = false;
    }
}

int StanProgu(double v, int aktywny, double min, double max) {
    if (aktywny <= 0 || jestBrakiem(v)) return 0;
    // The limits themselves count as alarm: with 2 and 8, a value of 2 gives 1 and 8 gives 2. The
    // low limit is tested first and wins if both match.
    if (v <= min) return 1;
    if (v >= max) return 2;
    return 0;
}

int StanAlarmuT(double t, int aktywny, double min, double max, double ostatniaT) {
    const int s = StanProgu(t, aktywny, min, max);
    if (s != 0) return s;
    // One reading of -200000 is not enough; the previous one must have been -200000 too. The other
    // sentinel, -100000, does not count here.
    return (Zaokraglij(t) == -200000 && Zaokraglij(ostatniaT) == -200000) ? 1 : 0;
}

int StanPrealarmuT(double t, int aktywny, double min, double max) {
    if (aktywny <= 0 || Zaokraglij(t) <= -100) return 0;
    if (t < min) return 1;
    if (t > max) return 2;
    return 0;
}

int StanPrealarmuH(double h, int aktywny, double min, double max) {
    const double r = Zaokraglij(h);
    if (aktywny <= 0 || r <= 0 || r >= 100) return 0;
    // The rounded value decides whether there is a pre-alarm: with a minimum of 40, 39.6 rounds to
    // 40 and gives 0, while 39.4 gives 1.
    if (r < min || r > max) return h < min ? 1 : 2;
    return 0;
}

StanyKanalow OcenStany(const TDaneQVT& d, const WierszCzujnikaOdczytu& w, bool wylaczony) {
    auto wl = [wylaczony](int aktywny) { return wylaczony ? 0 : aktywny; };
    StanyKanalow s;
    s.A1 = StanAlarmuT(d.temperatura, wl(w.alarmTAktywny), w.alarmTMin, w.alarmTMax, w.ostatniaT);
    s.A2 = StanProgu(d.wilg, wl(w.alarmHAktywny), w.alarmHMin, w.alarmHMax);
    s.D1 = StanProgu(d.temperatura, wl(w.deadTAktywny), w.deadTMin, w.deadTMax);
    s.D2 = StanProgu(d.wilg, wl(w.deadHAktywny), w.deadHMin, w.deadHMax);
    s.P1 = StanPrealarmuT(d.temperatura, wl(w.prealarmTAktywny), w.prealarmTMin, w.prealarmTMax);
    s.P2 = StanPrealarmuH(d.wilg, wl(w.prealarmHAktywny), w.prealarmHMin, w.prealarmHMax);
    return s;
}

// A state still within its delay becomes 0 and does not keep its earlier value. The error code is
// measured against the present time, the others against the reading time; errors and doors share
// the alarm delay.
StanyTrwale StanyPoZwloce(const StanyKanalow& s, const TCzasyAlarmow& c, const WierszCzujnikaOdczytu& w,
                          const QDateTime& czas, const QDateTime& teraz, int kodBledu, bool drzwiAlarm) {
    StanyTrwale n;
    n.A1n = poZwloce(czas, c.t1, w.czasTrwaniaAlarmu) ? s.A1 : 0;
    n.A2n = poZwloce(czas, c.t2, w.czasTrwaniaAlarmu) ? s.A2 : 0;
    n.D1n = poZwloce(czas, c.t3, w.czasTrwaniaDeadalarmu) ? s.D1 : 0;
    n.D2n = poZwloce(czas, c.t4, w.czasTrwaniaDeadalarmu) ? s.D2 : 0;
    n.P1n = poZwloce(czas, c.pre1, w.czasTrwaniaPrealarmu) ? s.P1 : 0;
    n.P2n = poZwloce(czas, c.pre2, w.czasTrwaniaPrealarmu) ? s.P2 : 0;
    n.TRn = poZwloce(teraz, c.ttr, w.czasTrwaniaAlarmu) ? kodBledu : 0;
    n.DRZn = drzwiAlarm && poZwloce(czas, c.tdrz, w.czasTrwaniaAlarmu);
    return n;
}

bool CzujnikCichy(const StanyTrwale& n, const WierszCzujnikaOdczytu& w, bool poprzednieDrzwi1, bool udanyOdczyt) {
    if (n.D1n > 0 || n.D2n > 0 || n.P1n > 0 || n.P2n > 0 || n.A1n > 0 || n.A2n > 0 || n.TRn > 0 || n.DRZn)
        return false;
    const auto zapisany = [udanyOdczyt](int v) { return udanyOdczyt ? v : 0; };
    const bool drzwi = udanyOdczyt && poprzednieDrzwi1;
    // No state above 0 is left at this point, so this mainly catches a return to normal: a stored
    // alarm1 of 1 against A1n of 0 makes the sensor not quiet. The stored error code is compared
    // even after a failed read.
    return zapisany(w.deadalarm1) == n.D1n && zapisany(w.deadalarm2) == n.D2n && zapisany(w.prealarm1) == n.P1n &&
           zapisany(w.prealarm2) == n.P2n && zapisany(w.alarm1) == n.A1n && zapisany(w.alarm2) == n.A2n &&
           w.blednyZapis == n.TRn && drzwi == n.DRZn;
}

// Two values are packed into one number: ile_rej 3 with Diody 5 gives 53, sygnal 4 with bateria 90
// gives 1114.
int SygnalBateriaDoZapisu(int typ, const TDaneQVT& d) {
    switch (typ) {
    case 9: return d.ile_rej * 16 + d.Diody;
    case 5:
    case 6: return d.sygnal_bateria;
    case 15: return d.Diody;
    case 18:
    case 21:
    case 23:
    case 28:
    case 30:
    case 31: return d.sygnal * 256 + d.bateria;
    default: return d.ile_rej * 16;
    }
}

int PoziomSygnaluRadio(uint8_t sygnalBateria) {
    // The top three bits are the level, 0 to 7: a byte of 160 gives 5, so 71 per cent. The low
    // five bits have no influence.
    return static_cast<int>(std::lround((sygnalBateria >> 5) / 7.0 * 100));
}
