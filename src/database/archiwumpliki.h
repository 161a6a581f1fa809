#pragma once
// The export file set of one archive: five little-endian files without headers sharing a base name,
// read by other installations:
//   ".qva" period (16 bytes: start and end as day-count doubles),
//   ".qvc" sensors (152-byte records), ".qvw" alarm rows (11 bytes), ".qvo" readings (16 bytes,
//   values in tenths), ".qvb" alarm areas (1020 bytes).
//
// The layout holds sensor and controller numbers 0 to 65535, alarm states 0 to 2 (door 0 or 1) and
// transmission codes -1 to 6: an export skips the rows beyond them and counts them, and writes a value
// whose code does not fit 16 bits as the no-value code, counted as well. A failed export deletes the
// incomplete set. An import is one transaction: a partial last record of any file, or any failure
// except a rejected alarm area, leaves nothing of the new archive. The sibling files of the chosen
// ".qva" are found without regard to case; times from the file are rounded to whole milliseconds,
// as the database layer stores them.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

class PolaczenieBazy;

namespace PlikiArchiwum {
inline constexpr int RozmiarOkresu = 16;
inline constexpr int RozmiarCzujnika = 152;
inline constexpr int RozmiarAlarmu = 11;
inline constexpr int RozmiarOdczytu = 16;
inline constexpr int RozmiarObszaru = 1020;
// The code of a missing value (-100000).
inline constexpr int16_t KodBrakuWartosci = -1000;

// A value in tenths (values of -100000 and below in hundreds), rounded half to even from the stored
// decimal; `poza` is set when the code does not fit 16 bits (the no-value code is returned then).
int16_t KodWartosci(double wartosc, bool* poza = nullptr);
double WartoscKodu(int16_t kod);
// The state byte of an alarm row; false when the layout cannot hold the states.
bool BajtStanu(int temp, int wilgotnosc, int drzwi, int transmisja, uint8_t& bajt);
void StanyZBajtu(uint8_t bajt, int& temp, int& wilgotnosc, int& drzwi, int& transmisja);

// Stage, position, maximum.
using Postep = std::function<void(const QString& etap, int pozycja, int maksimum)>;

struct WynikEksportu {
    bool ok = false;
    QString blad;
    int wartosciPoza = 0;  // values written as the no-value code
    int pominieteCzujniki = 0;
    int pominieteAlarmy = 0;
    int pominieteOdczyty = 0;
    int pominieteObszary = 0;
    // "Eksport zakończony" and, when something did not fit, how many of each.
    QString opis() const;
};

// The base name of a chosen ".qva" path (a name without extension gets it first).
QString NazwaBazowa(const QString& wybranyPlik);

// Writes archive nr to B.qva ... B.qvb.
WynikEksportu EksportujArchiwum(PolaczenieBazy& baza, int nr, const QString& bazowa, const Postep& postep = {});

enum class WynikImportu { Zaimportowano, JuzJest, Blad };
// Reads the set into a new archive (its number in `nr`).
WynikImportu ImportujArchiwum(PolaczenieBazy& baza, const QString& bazowa, const Postep& postep = {},
                              int* nr = nullptr, QString* blad = nullptr);
}  // namespace PlikiArchiwum
