#pragma once
// Recorded page of the sensor types 18, 21 and 23 (radio sensors with three-byte entries and the
// pulse counter): a header with the time of the first slot and the interval, then 16 value slots
// (values, humidity or door changes) or, on a pulse counter page, a starting count and 12 counter
// readings turned into flow rates.

#include "tabelestron.h"

#include <QByteArray>

inline constexpr int RodzajStronyLicznik = 4;
inline constexpr int RodzajStronyCalkowite = 6;

// Pulses of the counter unit (23 dm3, 24 m3, 40 ml) into the flow unit (25..39) a minute; 1 for
// pairs it does not know.
double MnoznikPrzeplywu(int jednostkaLicznika, int jednostkaPrzeplywu);

// Result: 0 decoded (also an empty page, interval 255, without rows); 2 the header holds no valid
// date, or the text ends before a slot of its layout (no row of the page then remains). Both tables
// are emptied first.
int DekodujStroneVJ(const QByteArray& tekst, TabelaDanych& tabela, TabelaDrzwi& drzwi, int& interwal,
                    int jednostkaPrzeplywu, int jednostkaLicznika);
