#pragma once
// The texts a live tile shows for its values: channel 1 by its unit code and sensor type, the unit
// label of channel 1, channel 2 as a whole percentage, and the signal and battery percentages. Every
// number is written by the display format (formatwyswietlania.h): its rounding, the locale's decimal
// separator.

#include <QString>

namespace WartosciKafelka {
// The value text of channel 1 (sentinels and stale readings are the tile's business, "Brak").
QString TekstKanalu1(double x, int jednostka, int typCzujnika);
// The unit label of channel 1 for the codes that set it ("ºC", " F"); a null text for every other
// code, whose label keeps its last text.
QString JednostkaKanalu1(int jednostka);
// The tile's tests of a value against its sentinels (-100000 and the like) round to the nearest
// whole number, a half to the even neighbour; shown numbers never use this.
double ZaokraglijDoParzystej(double x);
// Sensor types that deliver signal and battery as percentages.
bool TypSieciowy(int typCzujnika);
// Sensor types whose readings carry a signal and a battery level at all (radio and networked ones); a
// wired sensor's tile shows neither picture.
bool MaSygnalIBaterie(int typCzujnika);
// Signal (0..7) and battery (0..31) levels of the other types as rounded percentages.
int ProcentSygnalu(int poziom, int typCzujnika);
int ProcentBaterii(int poziom, int typCzujnika);
}  // namespace WartosciKafelka
