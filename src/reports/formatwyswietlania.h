#pragma once
// How the program shows dates, times and numbers: the locale's short date and long time (without a
// zone name) and its decimal separator. Measured values are stored as decimals with two places and
// reach the program as doubles; they are rounded from that stored decimal (whole hundredths), half
// away from zero, never from the binary double, so 2.25 shows as 2.3 and -2.25 as -2.3.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace FormatWyswietlania {
// The locale used by every text below; the system's unless set (tests pin it).
void ustawJezyk(const QLocale& jezyk);
QLocale jezyk();

// Short date and long time, e.g. "14.12.2026 10:15:00"; an invalid moment gives an empty text.
QString dataCzas(const QDateTime& chwila);
QString data(const QDate& dzien);
// The locale's short date and long time formats joined, without zone names.
QString formatDatyCzasu();

// The value as a stored two-place decimal: whole hundredths.
qint64 setne(double wartosc);
// Fixed number of decimals (0 to 2), rounded from the stored decimal, half away from zero.
QString liczba(double wartosc, int miejsca);
// The plain text of a value: as few decimals as it needs (21.5, 20, -3.25).
QString liczbaZwykla(double wartosc);
// The whole part of the stored decimal (towards zero).
qint64 calosc(double wartosc);
}  // namespace FormatWyswietlania
