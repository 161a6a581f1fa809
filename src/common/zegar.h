#pragma once
// The one clock that everything scheduling or comparing times asks. Tests set it; the program leaves
// it on the system clock.

#include <QDateTime>

namespace Zegar {
QDateTime teraz();
// Fixes the clock at the given moment (tests); it then moves only through przesun or ustaw.
void ustaw(const QDateTime& chwila);
void przesun(qint64 milisekundy);
// Back to the system clock.
void systemowy();
}  // namespace Zegar

// Date-times of binary files and device arithmetic count days from 30 December 1899. These convert
// exactly at the edges, through whole milliseconds.
namespace CzasDni {
QDateTime zDni(double dni);
double naDni(const QDateTime& chwila);
}  // namespace CzasDni
