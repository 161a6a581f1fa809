/*
 * Decides which alarm, transmission and reading rows a sensor reading calls for, without touching
 * the database. A good read goes through WierszAlarmuUdanegoOdczytu and a failed one through
 * WierszTransmisji; both return an empty optional when no row is due and move the times in czasy
 * only when one is. MoznaZapisacOdczyt and MinutaOdczytuDoZapisu settle the reading row, by sensor
 * and by due time.
 */
#include "zapisyodczytu.h"

bool TypZDrzwiamiZPamieci(int typ) { return typ == 30 || typ == 26 || typ == 27 || typ == 28 || typ == 18; }

QDateTime MinutaOdczytu(const QDateTime& czas) {
    // Moved back within its minute: setting the fields again would let the repeated autumn hour pick
    // the other occurrence.
    const QTime t = czas.time();
    // 12:34:56.789 goes back by 56789 ms to 12:34:00.000.
    return czas.addMSecs(-(t.second() * 1000 + t.msec()));
}

std::optional<WierszAlarmu> WierszAlarmuUdanegoOdczytu(const StanyKanalow& s, const WierszCzujnikaOdczytu& w,
                                                      const TDaneQVT& d, const PoprzednieDrzwi& poprz,
                                                      const std::function<bool()>& koniecAlarmuDoZapisu,
                                                      TCzasyAlarmow& czasy) {
    const bool zmiana = s.D1 != w.deadalarm1 || s.D2 != w.deadalarm2 || s.A1 != w.alarm1 || s.A2 != w.alarm2 ||
                        w.blednyZapis != 0 || poprz.drzwi1 != d.PokazacDrzwi || poprz.drzwi2 != d.PokazacDrzwi2;
    if (!zmiana || w.typ == 20) return std::nullopt;
    const bool wszystkoCzyste = s.D1 == 0 && s.D2 == 0 && s.A1 == 0 && s.A2 == 0 && !d.PokazacDrzwi && !d.PokazacDrzwi2;
    // The callback is reached only for an all-clear that has passed the tests above.
    if (wszystkoCzyste && !koniecAlarmuDoZapisu()) return std::nullopt;
    // For these types a change of the doors alone gives no row.
    if (TypZDrzwiamiZPamieci(w.typ) && s.D1 == w.deadalarm1 && s.D2 == w.deadalarm2 && s.A1 == w.alarm1 &&
        s.A2 == w.alarm2 && w.blednyZapis == 0)
        return std::nullopt;

    const QDateTime czas = d.czas_odczytu;
    if (s.A1 != w.alarm1) czasy.t1 = czas;
    if (s.A2 != w.alarm2) czasy.t2 = czas;
    if (s.D1 != w.deadalarm1) czasy.t3 = czas;
    if (s.D2 != w.deadalarm2) czasy.t4 = czas;
    if (poprz.drzwi1 != d.PokazacDrzwi) czasy.tdrz = czas;
    // tdrz has already moved if the door changed, so the duration counts from this reading: with 5
    // minutes and a change at 10:00 the door alarm holds from 10:05.
    const bool alarmDrzwiWiersza =
        d.Drzwi && (!czasy.tdrz.isValid() || czas >= czasy.tdrz.addSecs(static_cast<qint64>(w.czasTrwaniaAlarmu) * 60));

    WierszAlarmu r;
    r.czas = czas;
    // D1 = 1 with A1 = 2 gives 6.
    r.temp = s.D1 * 4 + s.A1;
    r.wilgotnosc = s.D2 * 4 + s.A2;
    const bool bezDrzwi1 = w.typ == 7 || w.typ == 24 || w.typ == 25 || w.typ == 26 || w.typ == 27;
    // Both doors give 3, but 2 for the types in bezDrzwi1.
    r.drzwi = ((d.PokazacDrzwi && !bezDrzwi1) ? 1 : 0) | (d.PokazacDrzwi2 ? 2 : 0);
    r.transmisja = (w.blednyZapis != 0 && s.D1 == 0 && s.D2 == 0 && s.A1 == 0 && s.A2 == 0 && !alarmDrzwiWiersza) ? -1 : 0;
    return r;
}

std::optional<WierszAlarmu> WierszTransmisji(const WierszCzujnikaOdczytu& w, int kodBledu, bool wylaczony,
                                             const QDateTime& czasOdczytu, TCzasyAlarmow& czasy) {
    switch (w.typ) {
    case 31:
    case 30:
    case 21:
    case 23:
    case 28:
    case 18: return std::nullopt;
    default: break;
    }
    // A repeated code gives no row: 3 after 3 is passed over, 4 after 3 is recorded.
    if (kodBledu == w.blednyZapis || wylaczony) return std::nullopt;
    czasy.t1 = czasOdczytu;
    WierszAlarmu r;
    r.czas = czasOdczytu;
    r.transmisja = kodBledu;
    return r;
}

bool MoznaZapisacOdczyt(const WierszCzujnikaOdczytu& w, bool staraCentralkaRadiowa) {
    if (w.podlDoCentrli != 1) return true;
    return w.typ == 20 && (w.typCentralki == 7 || (w.typCentralki == 1 && staraCentralkaRadiowa));
}

std::optional<QDateTime> MinutaOdczytuDoZapisu(const WierszCzujnikaOdczytu& w, const QDateTime& czasOdczytu,
                                               const QDateTime& teraz) {
    if (w.coIleRejestracja <= 0) return std::nullopt;
    const QDateTime minuta = MinutaOdczytu(czasOdczytu);
    QDateTime termin = w.nastepnaRejestracja;
    // A due time far ahead (the clock went back) counts as now, taken to the minute like the reading, so
    // that recording resumes at once instead of waiting for the old due time.
    if (termin.isValid() && termin > minuta.addSecs(2LL * w.coIleRejestracja * 60)) termin = MinutaOdczytu(teraz);
    // With a 10 minute interval and a reading at 12:00:40, a due time of 12:20 still holds and
    // gives nothing, while 12:21 has been replaced by now.
    if (termin.isValid() && minuta < termin) return std::nullopt;
    return minuta;
}
