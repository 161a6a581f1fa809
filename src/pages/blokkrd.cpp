/*
 * Walks a recorder channel's memory block and turns it into table rows with a time and a value. A
 * date record sets the clock and the sampling step, and each sample after it takes the current
 * time and moves the clock on. The channel's input type, looked up in the parameter image, decides
 * how raw numbers are scaled. Rows are sorted at the end because a circular block need not start
 * with its oldest record.
 */
#include "blokkrd.h"

#include "czasurzadzenia.h"

#include <algorithm>
#include <optional>

namespace {
constexpr double BrakKRD = -300;
// Top bits 001 mark a date. Samples have bit 7 set, so the two kinds cannot be confused at a
// record's start.
bool ZnacznikDaty(uint8_t b) { return (b & 0xE0) == 0x20; }
}  // namespace

uint8_t TypWejsciaKRD(const TFunkcjeKRD& f, int kanal) {
    if (kanal < 0 || kanal > 7) return 0;
    return uint8_t(f.F[54 + kanal] & 0xFF);
}

double DzielnikKRD(const TFunkcjeKRD& f, int kanal) {
    if (kanal < 0 || kanal > 7) return 1;
    switch (f.F[54 + kanal]) {
    case 0:
    case 1:
    case 4:
    case 7: return 10;
    case 3:
    case 6: return 100;
    default: return 1;  // 2, 5, 8 to 22, and the types the image does not define
    }
}

void DekodujStroneKRD(const QByteArray& tekst, TabelaKanalow& tab, const TFunkcjeKRD& f,
                      const std::function<void(int)>& postep, int kanal) {
    // The block is circular: begin at the first date record.
    QByteArray blok = tekst;
    for (qsizetype i = 0; i < blok.size(); ++i) {
        if (ZnacznikDaty(uint8_t(blok[i]))) {
            // The bytes before the first date move to the end, which also rejoins a record split
            // by the block's edge.
            blok = blok.mid(i) + blok.left(i);
            break;
        }
    }
    tab.clear();
    const uint8_t typ = TypWejsciaKRD(f, kanal);
    const double dzielnik = DzielnikKRD(f, kanal);
    double poprzednia = BrakKRD;
    bool bylaWartosc = false;
    std::optional<CzasUrzadzenia> czas;
    qint64 krokSekund = 0;
    const int n = int(blok.size());
    auto b = [&](int i) { return uint8_t(blok[i]); };

    for (int p = 0; p < n;) {
        if (postep) postep(p);
        const uint8_t b0 = b(p);
        if (ZnacznikDaty(b0)) {
            if (p + 6 > n) break;
            // Fields straddle bytes: 0x2F 0xA9 0xA5 gives minute 15 * 2 + 1 = 31, hour 10, day 1 *
            // 8 + 5 = 13 and month 5.
            const int b1 = b(p + 1), b2 = b(p + 2), b3 = b(p + 3), b4 = b(p + 4);
            const int minuta = (b0 & 0x1F) * 2 + (b1 >> 7);
            const int godzina = (b1 >> 2) & 0x1F;
            const int dzien = (b1 & 3) * 8 + (b2 >> 5);
            const int miesiac = b2 & 0x1F;
            const int rokKrotki = b3 & 0x7F;
            const int rok = rokKrotki < 50 ? 2000 + rokKrotki : 1900 + rokKrotki;
            const auto data = CzasUrzadzenia::z(rok, miesiac, dzien, godzina, minuta, 0);
            if (!data) {
                // After an impossible date the walk moves one byte, not six, to find the next
                // record. The earlier clock stays in force.
                p += 1;
                continue;
            }
            czas = data;
            // The top bit of the year byte selects minutes: 15 then means 900 seconds.
            krokSekund = b3 & 0x80 ? qint64(b4) * 60 : b4;
            p += 6;
        } else if (b0 & 0x80) {
            if (p + 2 > n) break;
            if (czas) {
                const uint8_t b1 = b(p + 1);
                double wartosc = BrakKRD;
                if ((b0 & 0x3F) != 0x3F) {
                    int surowa = (b0 & 0x3F) * 256 + b1;
                    // For type 3, bytes 0x81 0x2B give 299, less 99 is 200, divided by 100 is 2.0.
                    // The sign bit is applied last.
                    if (typ >= 3 && typ <= 8) surowa -= 99;
                    wartosc = surowa / dzielnik;
                    if ((b0 & 0x40) && wartosc != 0) wartosc = -wartosc;
                }
                if (wartosc != BrakKRD) {
                    // A lone zero right after a clear value is a misread of the recorder.
                    if (wartosc == 0 && bylaWartosc && (poprzednia > 2 || poprzednia < -2)) wartosc = poprzednia;
                    WierszKanalow w;
                    w.czas = czas->lokalny();
                    w.kan[0] = wartosc;
                    tab.push_back(w);
                    poprzednia = wartosc;
                    bylaWartosc = true;
                }
                // The clock advances for an empty sample too, or all later samples of the run
                // would be dated too early.
                czas = czas->plusSekundy(krokSekund);
            }
            p += 2;
        } else {
            p += 2;
        }
    }

    std::stable_sort(tab.begin(), tab.end(), [](const WierszKanalow& a, const WierszKanalow& c) { return a.czas < c.czas; });
    // The first row had no predecessor to borrow from in the walk, so a zero there takes the
    // second row's value.
    if (tab.size() >= 2 && *tab[0].kan[0] == 0) {
        const double v = *tab[1].kan[0];
        if (v > 2 || v < -2) tab[0].kan[0] = v;
    }
}
