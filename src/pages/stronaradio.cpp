/*
 * Decodes one 512-byte page into table rows a minute apart. DekodujStroneRadio copies the page
 * into a TBuforStronyRadio, picks the format and runs that format's header decoder; both header
 * decoders finish in ZakonczNaglowek, which stores the starting values and writes the first row.
 * The data decoder then works on its own copy of the buffer, with Przebieg carrying the running
 * values from row to row. The header has to be decoded first, since the deltas mean nothing
 * without its values.
 */
#include "stronaradio.h"

#include "zegar.h"

#include <cstring>

std::atomic<bool> OnlyOLdCompressionRadio{false};

namespace {

// Header fields into the buffer's values: range checks, offsets and the first sample.
int ZakonczNaglowek(TabelaDanych* tabela, TBuforStronyRadio& b, int surowaWilg, int surowaTemp, bool nowy,
                    int ofsetT, int ofsetW) {
    if (b.godzina > 23 || b.dzien > 31 || b.miesiac > 12 || b.minuta > 59) return 2;
    const auto czas = CzasUrzadzenia::z(2000 + b.rok, b.miesiac, b.dzien, b.godzina, b.minuta, 0);
    if (!czas || czas->lokalny() > Zegar::teraz()) return 2;
    b.czas = *czas;

    int h = 0;
    // A raw humidity outside 1..110 leaves 0, which the data decoders take as no humidity for the
    // whole page. The offset must not produce that 0 by accident: raw 5 with offset -60 gives -10
    // and is raised to 10.
    if (surowaWilg <= 110 && surowaWilg > 0) {
        h = surowaWilg * 10 + ofsetW;
        if (h <= 0) h = 10;
    }
    if (h > 1000) h = 1000;
    b.wilg = h;

    // The range is tested on the raw value, and the marker takes no offset. It lies further from
    // the valid range than a page's deltas can reach, so the later rows stay marked too.
    b.temp = surowaTemp > 1200 || surowaTemp < -500 ? BrakTempRadio : surowaTemp + ofsetT;

    if (tabela) {
        WierszDanych w;
        w.czas = b.czas.lokalny();
        w.temp = b.temp / 10.0;
        w.wilg = b.wilg / 10.0;
        if (nowy) w.alarm = b.alarm;
        tabela->push_back(w);
    }
    return 0;
}

// The running values of the data area and the sample they emit.
struct Przebieg {
    TabelaDanych& tabela;
    CzasUrzadzenia czas;
    int t, h, a;
    bool bezWilgotnosci;
    bool nowy;

    void probka() {
        // The time moves first because the header has already written the row of its own minute.
        czas = czas.plusMinuty(1);
        // The cap changes the running value itself: 990 plus 20 becomes 1000, and a following -10
        // gives 990. Values below 0 run on and are merely shown as 0.
        if (h > 1000) h = 1000;
        WierszDanych w;
        w.czas = czas.lokalny();
        w.temp = t >= -500 && t <= 1200 ? t / 10.0 : -200000;
        w.wilg = bezWilgotnosci || h < 0 || h > 1100 ? 0 : h / 10.0;
        if (nowy) w.alarm = a;
        tabela.push_back(w);
    }
};

// Whether decoding ends at p: a pair 00 00 or FF FF, a 00 in the last byte.
bool KoniecDanych(const TBuforStronyRadio& b, int p) {
    if (p >= DlugoscStronyRadio) return true;
    // Reading p + 1 here would leave the page. A single 00 elsewhere is no end but a repeat count
    // of zero.
    if (p == DlugoscStronyRadio - 1) return b.bajty[p] == 0x00;
    return (b.bajty[p] == 0x00 && b.bajty[p + 1] == 0x00) || (b.bajty[p] == 0xFF && b.bajty[p + 1] == 0xFF);
}

// New-format humidity code: 1 adds 1, 2 adds 2, 3 subtracts 1 (per cent, in tenths).
int KrokWilgNowy(int kod) { return kod == 3 ? -10 : kod * 10; }

}  // namespace

int DekodujNaglowekStary(InfoStronyRadio& info, TabelaDanych* tabela, TBuforStronyRadio& b, int ofsetT, int ofsetW) {
    const uint8_t* p = b.bajty;
    info.nr_strony = (p[8] << 8) | p[9];
    info.format = 0;
    b.godzina = p[0];
    b.dzien = p[1];
    b.miesiac = p[2];
    b.rok = p[3];
    b.minuta = p[4];
    b.alarm = 0;
    return ZakonczNaglowek(tabela, b, p[5], int16_t(p[6] | (p[7] << 8)), false, ofsetT, ofsetW);
}

int DekodujNaglowekNowy(InfoStronyRadio& info, TabelaDanych* tabela, TBuforStronyRadio& b, int ofsetT, int ofsetW) {
    const uint8_t* p = b.bajty;
    info.nr_strony = (p[8] << 8) | p[9];
    info.format = 1;
    b.rok = p[1];
    // Bytes 5B B6 C0 in p[2]..p[4] give month 5, day 23, hour 13 and minute 44.
    b.miesiac = p[2] >> 4;
    b.dzien = ((p[2] & 0x0F) << 1) | (p[3] >> 7);
    b.godzina = (p[3] >> 2) & 0x1F;
    b.minuta = ((p[3] & 0x03) << 4) | (p[4] >> 4);
    b.alarm = 2 * (p[4] & 1) + ((p[4] >> 1) & 1);
    // Bit 7 of byte 5 is the format mark, not humidity. The temperature is high byte first, unlike
    // in the old header.
    return ZakonczNaglowek(tabela, b, p[5] & 0x7F, int16_t((p[6] << 8) | p[7]), true, ofsetT, ofsetW);
}

int DekodujDaneStare(TabelaDanych& tabela, TBuforStronyRadio b) {
    Przebieg s{tabela, b.czas, b.temp, b.wilg, 0, b.wilg == 0, false};
    for (int p = 10; !KoniecDanych(b, p);) {
        const uint8_t k = b.bajty[p];
        if (k <= 0x0F) {
            for (int i = 0; i < k; ++i) s.probka();
            p += 1;
        } else if (k <= 0x7F) {
            // Sign and size are separate fields: 0x5B takes 1.0 per cent off the humidity and 0.3
            // degree off the temperature.
            const int dh = ((k >> 4) & 3) * 10;
            const int dt = k & 7;
            s.h += k & 0x40 ? -dh : dh;
            s.t += k & 0x08 ? -dt : dt;
            s.probka();
            p += 1;
        } else {
            if (p + 1 >= DlugoscStronyRadio) return 0;  // cut by the page end: the samples before stay
            const uint8_t c = b.bajty[p + 1];
            // The second byte extends both sizes: 0x91 0x45 gives (8 + 2) * 10 = 100 for humidity
            // and 32 + 5 = 37 for temperature.
            const int dh = (((k >> 4) & 3) * 8 + (c >> 5)) * 10;
            const int dt = (k & 7) * 32 + (c & 0x1F);
            s.h += k & 0x40 ? -dh : dh;
            s.t += k & 0x08 ? -dt : dt;
            s.probka();
            p += 2;
        }
    }
    return 0;
}

int DekodujDaneNowe(TabelaDanych& tabela, TBuforStronyRadio b) {
    Przebieg s{tabela, b.czas, b.temp, b.wilg, b.alarm, b.wilg == 0, true};
    for (int p = 10; !KoniecDanych(b, p);) {
        const uint8_t k = b.bajty[p];
        switch (k >> 6) {
        case 0:
            for (int i = 0; i < k; ++i) s.probka();
            p += 1;
            break;
        case 2: {
            s.h += KrokWilgNowy((k >> 4) & 3);
            const int kt = (k >> 2) & 3;
            s.t += kt == 3 ? -1 : kt;
            s.a = 2 * (k & 1) + ((k >> 1) & 1);
            s.probka();
            p += 1;
            break;
        }
        case 1: {
            s.h += KrokWilgNowy((k >> 4) & 3);
            const int kt = (k >> 1) & 7;
            s.t += kt <= 4 ? kt : -(kt - 4);
            // This code carries just the low alarm bit; the high one stays from the row before.
            s.a = (s.a & 2) | (k & 1);
            s.probka();
            p += 1;
            break;
        }
        default: {
            if (p + 1 >= DlugoscStronyRadio) return 0;  // cut by the page end: the samples before stay
            const uint8_t c = b.bajty[p + 1];
            const int pw = (k >> 1) & 0x1F;
            // Steps of 2 with the top bit as the sign: pw 18 gives -40, and pt 67 below gives -6.
            s.h += pw < 16 ? 2 * pw * 10 : -2 * (pw - 16) * 10;
            const int pt = c >> 1;
            s.t += pt < 64 ? 2 * pt : -2 * (pt - 64);
            s.a = 2 * (c & 1) + (k & 1);
            s.probka();
            p += 2;
            break;
        }
        }
    }
    return 0;
}

int DekodujStroneRadio(const QByteArray& tekst, TabelaDanych* tabela, int start, InfoStronyRadio& info, int ofsetT,
                       int ofsetW, bool tylkoNaglowek) {
    if (tabela) tabela->clear();
    // The bound follows the bytes copied, wherever the page starts.
    if (start < 0 || qsizetype(start) + DlugoscStronyRadio > tekst.size()) return 1;
    TBuforStronyRadio b;
    std::memcpy(b.bajty, tekst.constData() + start, DlugoscStronyRadio);

    // With the setting on, a set bit 7 counts as part of the humidity, which is then above 110 and
    // reads as none.
    const bool nowy = (b.bajty[5] & 0x80) && !OnlyOLdCompressionRadio.load();
    const int wn = nowy ? DekodujNaglowekNowy(info, tabela, b, ofsetT, ofsetW)
                        : DekodujNaglowekStary(info, tabela, b, ofsetT, ofsetW);
    if (wn != 0) {
        if (tabela) tabela->clear();
        return wn;
    }
    if (tylkoNaglowek || !tabela) return 0;
    return nowy ? DekodujDaneNowe(*tabela, b) : DekodujDaneStare(*tabela, b);
}
