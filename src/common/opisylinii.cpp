/*
 * Translates line speeds and stop bits between their numbers and their texts, with a fallback for
 * unknown values in both directions.
 */
#include "opisylinii.h"

#include <array>

namespace {
const std::array<const char*, 13> opisyPredkosci = {"110",   "300",   "600",   "1200",  "2400",  "4800", "9600",
                                                     "14400", "19200", "38400", "56000", "57600", "115200"};
}

QString OpisPredkosciLinii(int n) {
    // Numbers start at 1 and the table at 0: 7 takes entry 6, "9600", and 13 takes entry 12,
    // "115200".
    if (n >= 1 && n <= 13) return QString::fromLatin1(opisyPredkosci[n - 1]);
    return QStringLiteral("9600");
}

int NumerPredkosciLinii(const QString& tekst) {
    for (int i = 0; i < 13; ++i)
        if (tekst == QLatin1String(opisyPredkosci[i])) return i + 1;
    // The number of "9600", the same speed OpisPredkosciLinii falls back to.
    return 7;
}

QString OpisBitowStopu(int n) {
    if (n == 0) return QStringLiteral("1");
    if (n == 1) return QStringLiteral("1.5");
    return QStringLiteral("2");
}

int NumerBitowStopu(const QString& tekst) {
    if (tekst == QLatin1String("1")) return 0;
    if (tekst == QLatin1String("1.5")) return 1;
    return 2;
}
