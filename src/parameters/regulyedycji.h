#pragma once
// Which editor a parameter gets and within which limits. Device kinds: 0 XJU, 1 KRD, 2 ZQ, 3 FEROX
// subtype 2, 4 FEROX subtype 50 (and every other FEROX subtype). The limits never let through a value
// the parameter's wire field cannot carry: a field without limits of its own gets its field's range.

#include "obrazyparametrow.h"

#include <QString>
#include <QStringList>

namespace RodzajUrzadzeniaParametrow {
inline constexpr int XJU = 0;
inline constexpr int KRD = 1;
inline constexpr int ZQ = 2;
inline constexpr int FEROX2 = 3;
inline constexpr int FEROX50 = 4;
}  // namespace RodzajUrzadzeniaParametrow

enum class RodzajEdytora { Calkowita, Dziesiate, Lista, Tekst };

struct RegulaEdycji {
    RodzajEdytora rodzaj = RodzajEdytora::Calkowita;
    // Whole numbers: the limits of the value. Tenths: the limits in tenths (the stored value's units).
    int min = 0;
    int max = 0;
    // Lists: the values 0..ile-1.
    int ile = 0;
};

RegulaEdycji RegulaEdycjiParametru(int rodzajUrzadzenia, int indeks);
// The name and the value text of the family that the device kind names.
QString NazwaParametru(int rodzajUrzadzenia, int indeks);
QString OpisWartosciParametru(int rodzajUrzadzenia, int indeks, int wartosc);
// Texts of a list's entries, values 0..ile-1.
QStringList TekstyListy(int rodzajUrzadzenia, int indeks, int ile);
// The value times 10 from a number's shortest decimal text, rounded half to even on that decimal
// text (never on a binary product): 12.25 gives 122, 12.35 gives 124, -3.45 gives -34.
long long DziesiateZLiczby(double liczba);
