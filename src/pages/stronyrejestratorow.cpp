/*
 * Decodes recorder pages into rows that carry a channel number in adresrs. Each decoder reads the
 * interval and the first time from the header, checks an entry with Bajty::ma before reading it,
 * and moves the time by the interval from one set of channels to the next. The sets are found
 * differently: StronaZQ watches for the first channel to return, while the other two layouts have
 * sets of a fixed size.
 */
#include "stronyrejestratorow.h"

#include "czasurzadzenia.h"

#include <cstdint>

namespace {

constexpr int SurowyBrak = -3000;  // -300.0 in tenths: no value

struct Bajty {
    const QByteArray& t;
    // The readers below do no bounds check of their own; ma has to cover their bytes first.
    bool ma(int od, int ile) const { return od + ile <= t.size(); }
    uint8_t b(int i) const { return uint8_t(t[i]); }
    int16_t s16be(int i) const { return int16_t((b(i) << 8) | b(i + 1)); }
    int16_t s16le(int i) const { return int16_t(b(i) | (b(i + 1) << 8)); }
};

std::optional<CzasUrzadzenia> CzasNaglowka(const Bajty& p, int od, bool zSekunda) {
    return CzasUrzadzenia::z(2000 + p.b(od), p.b(od + 1), p.b(od + 2), p.b(od + 3), p.b(od + 4),
                             zSekunda ? p.b(od + 5) : 0);
}

constexpr int PoczatekWpisowZQ = 15;
constexpr int WpisowZQ = 64;

// The ZQ layout shared by the Klempos controller; zq adds the alarm bits and the two-state inputs.
int StronaZQ(const QByteArray& tekst, TabelaDanych& tabela, int& interwal, bool zq) {
    tabela.clear();
    const Bajty p{tekst};
    if (!p.ma(7, 7)) return 2;
    // Low byte first here; the ZQTV and DW headers store the interval high byte first.
    interwal = p.b(12) | (p.b(13) << 8);
    auto czas = CzasNaglowka(p, 7, false);
    if (!czas) return 2;
    int znacznik = -1;
    for (int k = 1; k <= WpisowZQ; ++k) {
        const int o = PoczatekWpisowZQ + 4 * (k - 1);
        if (!p.ma(o, 4)) {
            tabela.clear();
            return 2;
        }
        const int kanal = p.b(o) & 0x3F;
        // The first entry's channel marks the start of a set: with channels 1, 2, 3, 1 the fourth
        // entry gets the next time.
        if (k == 1) znacznik = kanal;
        if (kanal == 0 || kanal == 63) break;
        const int surowa = p.s16be(o + 1);
        double wartosc = surowa / 10.0;
        int wilg = p.b(o + 3) & 0x7F;
        int jednostka = p.b(o + 3) & 0x80 ? 1 : 0;
        int alarm = 0;
        if (zq) {
            // Bit 7 wins over bit 6 when both are set.
            if (kanal >= 1 && kanal <= 10) alarm = p.b(o) & 0x80 ? 2 : (p.b(o) & 0x40 ? 1 : 0);
            if (kanal > 10) {
                // Channels above 10 keep their state in the low seven bits of the last byte. The
                // humidity becomes 0 so that the row passes the range test below.
                if (surowa != SurowyBrak) wartosc = wilg;
                wilg = 0;
                jednostka = 20;
            }
        }
        // This comes before the filter, so a marker entry without a value still moves the time.
        if (k > 1 && kanal == znacznik) *czas = czas->plusMinuty(interwal);
        if (surowa != SurowyBrak && wilg >= 0 && wilg <= 100) {
            WierszDanych w;
            w.czas = czas->lokalny();
            w.temp = wartosc;
            w.wilg = wilg;
            w.adresrs = kanal;
            w.jednostka = jednostka;
            if (zq) w.alarm = alarm;
            tabela.push_back(w);
        }
    }
    return 0;
}

}  // namespace

int DekodujStroneZQ(const QByteArray& tekst, TabelaDanych& tabela, int& interwal) {
    return StronaZQ(tekst, tabela, interwal, true);
}

int DekodujStroneKlempo(const QByteArray& tekst, TabelaDanych& tabela, int& interwal) {
    return StronaZQ(tekst, tabela, interwal, false);
}

int DekodujStroneZQTV(const QByteArray& tekst, TabelaDanych& tabela, int& interwal) {
    tabela.clear();
    const Bajty p{tekst};
    if (!p.ma(7, 8)) return 2;
    interwal = (p.b(13) << 8) | p.b(14);
    auto czas = CzasNaglowka(p, 7, true);
    if (!czas) return 2;
    for (int blok = 1; blok <= 5; ++blok) {
        for (int j = 1; j <= 16; ++j) {
            // Block 2, channel 3 lies at 15 + 48 + 6 = 69.
            const int o = 15 + 48 * (blok - 1) + 3 * (j - 1);
            if (!p.ma(o, 3)) {
                tabela.clear();
                return 2;
            }
            const uint8_t obecny = p.b(o);
            if (obecny == 0x00 || obecny == 0xFF) continue;
            if (p.b(o + 1) == 0xFF && p.b(o + 2) == 0xFF) continue;
            WierszDanych w;
            w.czas = czas->lokalny();
            w.temp = p.s16be(o + 1) / 10.0;
            w.wilg = 0;
            w.adresrs = j;
            w.jednostka = 2;
            tabela.push_back(w);
        }
        *czas = czas->plusMinuty(interwal);
    }
    return 0;
}

int DekodujStroneDW(const QByteArray& tekst, TabelaDanych& tabela, int& interwal) {
    tabela.clear();
    const Bajty p{tekst};
    if (!p.ma(5, 8)) return 2;
    interwal = (p.b(11) << 8) | p.b(12);
    auto czas = CzasNaglowka(p, 5, true);
    if (!czas) return 2;
    for (int j = 1; j <= 81; ++j) {
        // Byte 13 lies between the interval and the entries and is not read.
        const int o = 14 + 3 * (j - 1);
        if (!p.ma(o, 3)) {
            tabela.clear();
            return 2;
        }
        // Entries are low byte first although the header's interval is not: E7 00 is 231, or 23.1.
        const int surowa = p.s16le(o);
        const int wilg = p.b(o + 2);
        if (surowa != SurowyBrak && wilg <= 100) {
            WierszDanych w;
            w.czas = czas->lokalny();
            w.temp = surowa / 10.0;
            w.wilg = wilg;
            // Entry 5 is channel 2 of the second time. The time moves after every third entry,
            // whether its rows were kept or not.
            w.adresrs = (j - 1) % 3 + 1;
            tabela.push_back(w);
        }
        if (j % 3 == 0) *czas = czas->plusSekundy(interwal);
    }
    return 0;
}
