/*
 * Turns one recorded page into table rows and door changes, moving a slot time forward by the
 * header's interval. DekodujStroneVJ reads the interval, the page kind and the first time, then
 * takes one of two layouts: counter readings, whose differences are scaled into flow by the factor
 * of MnoznikPrzeplywu, or three-byte value slots. When the text ends too early, porzuc drops the
 * rows already made.
 */
#include "stronavj.h"

#include "czasurzadzenia.h"

#include <cstdint>

namespace {
uint8_t B(const QByteArray& t, int i) { return uint8_t(t[i]); }
}  // namespace

double MnoznikPrzeplywu(int jednostkaLicznika, int jednostkaPrzeplywu) {
    // Rows: dm3, m3, ml; columns: litres, m3, ml per minute.
    static const double tabela[3][3] = {{1, 0.001, 1000}, {1000, 1, 1000000}, {0.001, 0.000001, 1}};
    int wiersz = -1;
    if (jednostkaLicznika == 23) wiersz = 0;
    if (jednostkaLicznika == 24) wiersz = 1;
    if (jednostkaLicznika == 40) wiersz = 2;
    int kolumna = -1;
    // Five unit codes share a column, so 31 falls in column 1. With counter unit 24 the factor is
    // 1, and 0.1 after the division below.
    if (jednostkaPrzeplywu >= 25 && jednostkaPrzeplywu <= 39) kolumna = (jednostkaPrzeplywu - 25) / 5;
    double m = 1;
    if (wiersz >= 0 && kolumna >= 0) m = tabela[wiersz][kolumna];
    // The "x100" and "x10" flow units.
    if (jednostkaPrzeplywu == 25 || jednostkaPrzeplywu == 30 || jednostkaPrzeplywu == 35) m /= 100;
    if (jednostkaPrzeplywu == 26 || jednostkaPrzeplywu == 31 || jednostkaPrzeplywu == 36) m /= 10;
    return m;
}

int DekodujStroneVJ(const QByteArray& tekst, TabelaDanych& tabela, TabelaDrzwi& drzwi, int& interwal,
                    int jednostkaPrzeplywu, int jednostkaLicznika) {
    tabela.clear();
    drzwi.clear();
    auto porzuc = [&] {
        tabela.clear();
        drzwi.clear();
        return 2;
    };
    if (tekst.size() < 27) return 2;
    interwal = B(tekst, 26);
    // Tested before the date, so an empty page gives 0 whatever its date bytes hold.
    if (interwal == 255) return 0;
    const int rodzaj = B(tekst, 9);
    auto czas = CzasUrzadzenia::z(2000 + B(tekst, 21), B(tekst, 22), B(tekst, 23) & 0x7F, B(tekst, 24), B(tekst, 25), 0);
    if (!czas) return 2;

    if (rodzaj == RodzajStronyLicznik) {
        const double mnoznik = MnoznikPrzeplywu(jednostkaLicznika, jednostkaPrzeplywu);
        auto licznik = [&](int o) {
            return uint32_t(B(tekst, o)) << 24 | uint32_t(B(tekst, o + 1)) << 16 | uint32_t(B(tekst, o + 2)) << 8 |
                   uint32_t(B(tekst, o + 3));
        };
        if (tekst.size() < 31) return porzuc();
        uint32_t poprzedni = licznik(27);
        for (int i = 1; i <= 12; ++i) {
            const int o = 27 + 4 * i;
            if (o + 4 > tekst.size()) return porzuc();
            const uint32_t biezacy = licznik(o);
            // No reading: the slot's time passes, and poprzedni stays the last real count.
            if (biezacy == 0xFFFFFFFFu) {
                *czas = czas->plusMinuty(interwal);
                continue;
            }
            const uint32_t roznica = biezacy - poprzedni;  // modulo 2^32: the counter wraps
            WierszDanych w;
            w.czas = czas->lokalny();
            // A difference of 50 at factor 1 over 10 minutes gives 5 a minute; an interval of 0
            // would divide by zero.
            w.temp = interwal == 0 ? 0 : roznica * mnoznik / interwal;
            // On this page kind the humidity column holds the count before the reading.
            w.wilg = poprzedni;
            w.jednostka = 0;
            tabela.push_back(w);
            *czas = czas->plusMinuty(interwal);
            poprzedni = biezacy;
        }
        return 0;
    }

    const int granicaBraku = rodzaj == RodzajStronyCalkowite ? -3000 : -300;
    for (int i = 1; i <= 16; ++i) {
        const int o = 27 + 3 * (i - 1);
        if (o + 3 > tekst.size()) return porzuc();
        const uint8_t b0 = B(tekst, o), b1 = B(tekst, o + 1), b2 = B(tekst, o + 2);
        if (b2 == 0x81 || b2 == 0x82) {
            // The first two bytes are seconds after the current slot time: 01 02 means 258. A door
            // entry takes up no interval, so the slot time stays.
            drzwi.push_back({czas->plusSekundy((b0 << 8) | b1).lokalny(), b2 == 0x81 ? 1 : 0});
            continue;
        }
        if ((b0 == 0xFF && b1 == 0xFF && b2 == 0xFF) || (b0 == 0 && b1 == 0 && b2 == 0)) {
            *czas = czas->plusMinuty(interwal);
            continue;
        }
        const int wilg = b2 > 100 ? 200 : b2;
        const int surowa = int16_t((b0 << 8) | b1);
        if (surowa == -3500) break;
        // Values of -3000 and below stay undivided and fail the limit test below for either page
        // kind; such a row is kept when its humidity is 0..100.
        const double wartosc = surowa <= -3000 || rodzaj == RodzajStronyCalkowite ? surowa : surowa / 10.0;
        if (wartosc > granicaBraku || (wilg >= 0 && wilg <= 100)) {
            WierszDanych w;
            w.czas = czas->lokalny();
            w.temp = wartosc;
            w.wilg = wilg;
            w.jednostka = 0;
            tabela.push_back(w);
        }
        *czas = czas->plusMinuty(interwal);
    }
    return 0;
}
