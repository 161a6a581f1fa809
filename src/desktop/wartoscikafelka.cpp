/*
 * Formats a tile's raw readings by plain table lookups on the unit code and sensor type, keeping
 * no state between calls. The channel 1 text is picked by unit code first, and the sensor type
 * then adjusts or replaces it. One type test decides whether signal and battery levels pass
 * through unchanged or are scaled from their raw steps.
 */
#include "wartoscikafelka.h"

#include "formatwyswietlania.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

namespace WartosciKafelka {
namespace {
QString stale(double x, int miejsca) { return FormatWyswietlania::liczba(x, miejsca); }
}  // namespace

double ZaokraglijDoParzystej(double x) {
    // nearbyint follows the current rounding mode: to nearest, ties to even unless someone changed it.
    const int tryb = std::fegetround();
    // The mode is switched only for this one call and put back after it, so other floating-point
    // code on the thread keeps its own rounding. 2.5 gives 2 and 3.5 gives 4.
    if (tryb != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    if (tryb != FE_TONEAREST) std::fesetround(tryb);
    return r;
}

QString TekstKanalu1(double x, int jednostka, int typ) {
    const auto zaokr = [&] { return QString::number(FormatWyswietlania::zaokraglona(x)); };
    const auto obciete = [&] { return QString::number(FormatWyswietlania::calosc(x)); };
    QString t;
    switch (jednostka) {
    case 0:
    // No suffix here: for these two codes the unit comes from JednostkaKanalu1.
    case 1: t = stale(x, 1); break;
    case 2:
        if (typ == 22)
            t = stale(x > 100 ? 100.0 : x, 1) + QLatin1Char('%');
        else
            t = (x > 100 ? QStringLiteral("100") : obciete()) + QLatin1Char('%');
        break;
    case 3: t = stale(x, 1) + QStringLiteral("bar"); break;
    case 4: t = stale(x, 1) + QStringLiteral("K"); break;
    case 5: t = obciete() + QStringLiteral("%PH"); break;
    case 6: t = obciete() + QStringLiteral("%RH"); break;
    case 7: t = stale(x, 1) + QStringLiteral("atm"); break;
    case 8: t = stale(x, 1) + QStringLiteral("Pa"); break;
    case 9: t = obciete() + QStringLiteral("hPa"); break;
    case 10: t = stale(x, 1) + QStringLiteral("kPa"); break;
    case 11: t = zaokr() + QStringLiteral("s"); break;
    case 12: t = zaokr() + QStringLiteral("min"); break;
    case 13: t = zaokr() + QStringLiteral("h"); break;
    case 14: t = stale(x, 1) + QStringLiteral("KG"); break;
    case 15: t = stale(x, 1) + QStringLiteral("kG"); break;
    case 16: t = stale(x, 1) + QStringLiteral("m3/h"); break;
    case 17:
        if (typ == 11 || typ == 20) {
            const qint64 m = FormatWyswietlania::zaokraglona(x);
            // Whole minutes become hours and minutes, two digits each: 125 gives "02:05".
            t = QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
        } else {
            t = stale(x, 1);
        }
        break;
    case 18: t = stale(x, 2); break;
    case 19: case 20: case 25: case 26: case 27: case 30: case 31: case 32: case 35: case 36: case 37:
        t = zaokr();
        break;
    case 21: case 41: t = stale(x, 1); break;
    // The reading arrives in tenths here and in hundredths in the next case: 235 gives 23.5, and
    // there 1234 gives 12.34.
    case 28: case 33: case 38: t = stale(x / 10, 1); break;
    case 29: case 34: case 39: t = stale(x / 100, 2); break;
    case 42: t = stale(x, 3); break;
    case 100:
        // Through the signed type first, since converting a negative double straight to unsigned
        // is undefined: -1 gives FFFFFFFF.
        t = QString::number(static_cast<uint32_t>(static_cast<int32_t>(std::trunc(x))), 16).toUpper();
        break;
    case 101: t = stale(x, 2) + QStringLiteral("C"); break;
    default: t = stale(x, 2); break;
    }
    // Overrides whatever the unit code produced; anything but exactly 1 reads as closed.
    if (typ == 31) t = x == 1 ? QStringLiteral("OPEN") : QStringLiteral("CLOSE");
    return t;
}

QString JednostkaKanalu1(int jednostka) {
    if (jednostka == 0) return QString::fromUtf8("\u00BAC");
    if (jednostka == 1) return QStringLiteral(" F");
    return {};
}

bool TypSieciowy(int typ) {
    // A type added here also gains the signal and battery pictures through MaSygnalIBaterie, and
    // its levels are no longer scaled.
    return typ == 18 || typ == 21 || typ == 23 || typ == 28 || typ == 30 || typ == 31;
}

bool MaSygnalIBaterie(int typ) { return typ == 5 || typ == 6 || TypSieciowy(typ); }

int ProcentSygnalu(int poziom, int typ) {
    if (TypSieciowy(typ)) return poziom;
    return static_cast<int>(FormatWyswietlania::zaokraglona(poziom * 100.0 / 7));
}

int ProcentBaterii(int poziom, int typ) {
    if (TypSieciowy(typ)) return poziom;
    // Divided by 32, not by the top level 31, so a full battery shows 97, while a full signal of 7
    // shows 100.
    return static_cast<int>(FormatWyswietlania::zaokraglona(poziom * 100.0 / 32));
}
}  // namespace WartosciKafelka
