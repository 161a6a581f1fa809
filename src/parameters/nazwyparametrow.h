#pragma once
// Names of the parameters of each family and the texts of their values, as the grids and the editor
// show them. A value is the image's signed 16-bit value widened. An index outside a table (or a FEROX
// subtype other than 2 and 50) gives an empty name.

#include <QString>

QString NazwaParametruZQ(int indeks);
QString OpisWartosciParametruZQ(int indeks, int wartosc);
QString NazwaParametruQVSA(int indeks);
QString OpisWartosciParametruQVSA(int indeks, int wartosc);
QString NazwaParametruKRD(int indeks);
QString OpisWartosciParametruKRD(int indeks, int wartosc);
QString NazwaParametruFEROX(int indeks, int podtyp);
// A value outside a list, and every value of another subtype, shows in tenths.
QString OpisWartosciParametruFEROX(int indeks, int wartosc, int podtyp);

// The value divided by 10 with one decimal and the locale's decimal separator, made from the integer
// (no binary rounding): 215 gives "21.5", -5 gives "-0.5".
QString TekstDziesiatych(int wartosc);
