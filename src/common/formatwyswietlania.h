#pragma once
// How the program writes dates, times and numbers as text: the locale's short date and long time
// (without a zone name) and its decimal separator. Every window, printout, chart and export takes its
// texts from here, so one value reads the same everywhere.
//
// The rule for numbers, one for all of them:
//  - A value stands for the decimal its double gives at 15 significant digits. Values are stored as
//    decimals with two places (NUMERIC(9,2)) and reach the program as doubles; every decimal of up to
//    15 digits comes back exactly from its double, a stored 4.35 (the binary 4.34999...) as 4.35 and a
//    computed mean 3.15 (the sum of the binary 3.1 and 3.2, halved: 3.1500000000000004) as 3.15.
//  - That decimal is rounded once, to the places shown, half away from zero: 4.35 shows "4,4" and
//    -4.35 "-4,4"; 4.2475 shows "4,2" and 66.5496875 "66,5" (never first to hundredths, then to tenths).
//  - A whole number ("%d" of a rounded value) follows the same rule: 12.5 gives 13, -12.5 gives -13.
//    A truncated whole number ("%d" truncated) cuts that decimal toward zero.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace FormatWyswietlania {
// The locale used by every text below: the one set here (tests pin it), else (never set, or set to
// nothing) the application's default locale.
void ustawJezyk(std::optional<QLocale> jezyk);
QLocale jezyk();

// Short date and long time of the wall-clock fields, e.g. "14.12.2026 10:15:00"; a moment without a
// date gives an empty text, fields in the hour the clock skips are written as they stand.
QString dataCzas(const QDateTime& chwila);
QString data(const QDate& dzien);
// The long time without a zone name, e.g. "10:15:00".
QString czas(const QTime& godzina);
// The locale's short date and long time formats joined, without zone names.
QString formatDatyCzasu();

// Fixed number of decimals (0 to 15), by the rule above, with the locale's decimal separator and no
// group separators. A value that is not a number (no reading) gives an empty text.
QString liczba(double wartosc, int miejsca);
// The plain text of a value: at most two decimals (the stored ones), as few as it needs (21.5, 20,
// -3.25).
QString liczbaZwykla(double wartosc);
// The nearest whole number by the rule above.
qint64 zaokraglona(double wartosc);
// The whole part of the decimal, toward zero.
qint64 calosc(double wartosc);
// The value as whole hundredths by the rule above: the stored two-place decimal, for comparisons.
qint64 setne(double wartosc);
}  // namespace FormatWyswietlania
