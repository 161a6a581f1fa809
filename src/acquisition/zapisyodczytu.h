#pragma once
// What the reading intake writes after evaluating a reading: whether an alarm row is due and what it
// holds, which change times move, whether a failed read gets a transmission row, whether a reading
// row is due and when the next one is. Decided here without the database; the intake runs the
// statements.

#include "ocenastanow.h"

#include <functional>
#include <optional>

// One row of ALARMY as the intake fills it.
struct WierszAlarmu {
    QDateTime czas;
    int temp = 0;        // D1 * 4 + A1
    int wilgotnosc = 0;  // D2 * 4 + A2
    int transmisja = 0;  // 0, -1 (communication back with all clear) or the failed read's code
    int drzwi = 0;       // bit 0 door 1, bit 1 door 2
};

// Door states of the sensor before this reading (from the latest earlier alarm or door row).
struct PoprzednieDrzwi {
    bool drzwi1 = false;
    bool drzwi2 = false;
};

// Types whose door states come from door events of their memory pages.
bool TypZDrzwiamiZPamieci(int typ);

// Alarm row of a good read. koniecAlarmuDoZapisu answers whether an all-clear is still to be
// recorded (the latest earlier row is missing or not clear); it is asked only when needed. When a
// row is due, the change times in czasy move as the row requires.
std::optional<WierszAlarmu> WierszAlarmuUdanegoOdczytu(const StanyKanalow& s, const WierszCzujnikaOdczytu& w,
                                                      const TDaneQVT& d, const PoprzednieDrzwi& poprz,
                                                      const std::function<bool()>& koniecAlarmuDoZapisu,
                                                      TCzasyAlarmow& czasy);

// Transmission row of a failed read: a new failure or a different code on a sensor that records
// them and is not switched off. Moves t1 when due.
std::optional<WierszAlarmu> WierszTransmisji(const WierszCzujnikaOdczytu& w, int kodBledu, bool wylaczony,
                                             const QDateTime& czasOdczytu, TCzasyAlarmow& czasy);

// Whether the intake may write reading rows for this sensor at all.
bool MoznaZapisacOdczyt(const WierszCzujnikaOdczytu& w, bool staraCentralkaRadiowa);

// The reading minute (seconds dropped) when a reading row is due now, else nothing. A due time more
// than two intervals ahead of the reading counts as now.
std::optional<QDateTime> MinutaOdczytuDoZapisu(const WierszCzujnikaOdczytu& w, const QDateTime& czasOdczytu,
                                               const QDateTime& teraz);

QDateTime MinutaOdczytu(const QDateTime& czas);
