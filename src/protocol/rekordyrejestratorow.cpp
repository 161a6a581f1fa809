/*
 * Turns raw recorder bytes into timed samples and grades a value against its alarm limits. The
 * page decoders share one path: work out the offset of record j, refuse a record not wholly inside
 * the page, build the time, and only then mark the sample used and fill its channels. The KRD
 * decoder instead walks a ring of time marks and value pairs, carrying the current time and
 * interval along. No decoder calls StronaPrzyjeta, so that check is left to whoever holds the
 * page.
 */
#include "rekordyrejestratorow.h"

#include <algorithm>

namespace {

// The cast keeps bytes of 0x80 and above from sign-extending in the shifts below. The index is not
// checked here, so callers test the size first.
uint8_t BajtR(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
int16_t SlowoR(const QByteArray& b, int i) { return static_cast<int16_t>(BajtR(b, i) << 8 | BajtR(b, i + 1)); }

QDateTime CzasR(int rok, int mies, int dzien, int godz, int min, int sek) {
    const QDate d(rok, mies, dzien);
    const QTime t(godz, min, sek);
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

constexpr double BrakWartosci = -100000;
constexpr double BrakKanalu = -200000;

}  // namespace

// Both limits already count as alarm: with lo 2 and hi 8, a value of 8 gives 2 and a value of 2
// gives 1.
int StanTemperatury(double v, int wlacznik, double lo, double hi, bool wylaczony) {
    if (wylaczony || wlacznik < 1 || (lo < v && v < hi)) return 0;
    return v > lo ? 2 : 1;
}

int StanWilgotnosci(double v, int wlacznik, double lo, double hi, bool wylaczony) {
    // Without this test -200000 would be graded as a humidity below the lower limit.
    if (v == BrakWartosci || v == BrakKanalu) return 0;
    return StanTemperatury(v, wlacznik, lo, hi, wylaczony);
}

bool StronaPrzyjeta(const QByteArray& s) { return s.size() >= 5 && (BajtR(s, 3) << 8 | BajtR(s, 4)) == s.size(); }

ProbkaRejestracji RekordQVDL(const QByteArray& s, int j, int typ, int podzielnik1, int podzielnik2, bool wilgotnosc) {
    ProbkaRejestracji p;
    const int o = 10 + 8 * (j - 1);
    if (j < 1 || o + 8 > s.size()) return p;
    const uint8_t b3 = BajtR(s, o + 3);
    if ((b3 >> 6) == 1) return p;
    // The month straddles two bytes: 0x31 then 0x4C give year 2000 + 24, month 8 + 2 = 10 and hour
    // 12.
    p.czas = CzasR(2000 + (BajtR(s, o + 1) >> 1), ((BajtR(s, o + 1) & 1) << 3) | (BajtR(s, o + 2) >> 5), BajtR(s, o) & 0x3F,
                  BajtR(s, o + 2) & 0x1F, b3 & 0x3F, 0);
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    // A clear top bit means open. The pattern 01 was refused above, so 00 is open and 10 or 11
    // closed.
    p.drzwi = !(b3 & 0x80);
    auto wartosc = [&](int16_t r, int podzielnik) {
        if (r == 32767 || (typ != 8 && r == -3000)) return BrakWartosci;
        double v = r;
        // For type 8 the divisor is a count of decimal places, at least one: raw 1234 with 2 gives
        // 12.34. There -3000 is an ordinary reading.
        const int razy = typ == 8 ? std::max(1, podzielnik) : 1;
        for (int i = 0; i < razy; ++i) v /= 10.0;
        return v;
    };
    double t = wartosc(SlowoR(s, o + 4), podzielnik1);
    double h = wartosc(SlowoR(s, o + 6), podzielnik2);
    if (typ == 3 || typ == 4 || typ == 107 || typ == 108) std::swap(t, h);
    // Must follow the swap, since for the swapped types the first word is the humidity and the
    // second the temperature.
    if (!wilgotnosc) h = BrakKanalu;
    p.w = {t, h, 0};
    return p;
}

ProbkaRejestracji RekordQVSA(const QByteArray& s, int j, bool ignoruj03bar) {
    ProbkaRejestracji p;
    const int o = 9 + 11 * (j - 1);
    if (j < 1 || o + 11 > s.size()) return p;
    p.czas = CzasR(2000 + BajtR(s, o + 1), BajtR(s, o + 2), BajtR(s, o) & 0x7F, BajtR(s, o + 3), BajtR(s, o + 4), 0);
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    const int16_t t1 = SlowoR(s, o + 5), t2 = SlowoR(s, o + 7);
    const uint8_t h1 = BajtR(s, o + 9), v2 = BajtR(s, o + 10);
    // Each channel has its own raw markers for no value; they are compared before scaling, so 1200
    // never shows up as 120.0 degrees.
    const double T1 = (t1 == 1200 || t1 > 10000) ? BrakKanalu : t1 / 10.0;
    const double T2 = t2 == 1200 ? BrakKanalu : t2 / 10.0;
    const double H1 = (h1 == 120 || h1 == 0) ? BrakKanalu : double(h1);
    const double V2 = (v2 == 0 || (ignoruj03bar && v2 <= 4)) ? BrakKanalu : v2 / 10.0;
    p.w = {T1, H1, T2, V2};
    return p;
}

ProbkaRejestracji RekordFEROX02(const QByteArray& s, int j) {
    ProbkaRejestracji p;
    const int o = 9 + 11 * (j - 1);
    if (j < 1 || o + 11 > s.size()) return p;
    const int rodzaj = BajtR(s, o) >> 5;
    if (rodzaj == 5) return p;
    // Seconds are split over the spare high bits of the month and hour bytes: 0xB5 and 0x8E give
    // 11 + 2 * 16 = 43, with month 5 and hour 14. Kind 4 carries none.
    const int sek = rodzaj == 4 ? 0 : ((BajtR(s, o + 2) >> 4) | ((BajtR(s, o + 3) >> 6) << 4));
    p.czas = CzasR(2000 + BajtR(s, o + 1), BajtR(s, o + 2) & 0x0F, BajtR(s, o) & 0x1F, BajtR(s, o + 3) & 0x3F, BajtR(s, o + 4), sek);
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    for (int k = 0; k < 3; ++k) {
        const int16_t r = SlowoR(s, o + 5 + 2 * k);
        p.w[size_t(k)] = r == -3000 ? BrakKanalu : r / 10.0;
    }
    return p;
}

ProbkaRejestracji RekordFEROX70(const QByteArray& s, int j) {
    ProbkaRejestracji p;
    const int o = 9 + 11 * (j - 1);
    if (j < 1 || o + 11 > s.size()) return p;
    // Only kind 4 is decoded; its time fields fill whole bytes, seconds included, which leaves
    // room for two channels and the state byte.
    if ((BajtR(s, o) >> 5) != 4) return p;
    p.czas = CzasR(2000 + BajtR(s, o + 1), BajtR(s, o + 2), BajtR(s, o) & 0x1F, BajtR(s, o + 3), BajtR(s, o + 4), BajtR(s, o + 5));
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    for (int k = 0; k < 2; ++k) {
        const int16_t r = SlowoR(s, o + 6 + 2 * k);
        p.w[size_t(k)] = r == -3000 ? BrakKanalu : r / 10.0;
    }
    p.stan = BajtR(s, o + 10);
    return p;
}

int TypWejsciaKRD(const TFunkcjeKRD& f, int kanal) {
    if (kanal < 0 || kanal > 7) return 0;
    return f.F[54 + kanal] & 0xFF;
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
    default: return 1;  // 2, 5 and 8 to 22; also the types the image does not define
    }
}

std::vector<ProbkaKRD> DekodujBlokKRD(const QByteArray& wejscie, const TFunkcjeKRD& f, int kanal) {
    std::vector<ProbkaKRD> wynik;
    const int n = int(wejscie.size());
    int start = 0;
    while (start < n && (BajtR(wejscie, start) & 0xE0) != 0x20) ++start;
    if (start == n) return wynik;
    // The ring is turned to begin at the first byte that looks like a time mark, so pairs written
    // before it land at the end, behind the mark they belong to.
    const QByteArray blok = wejscie.mid(start) + wejscie.left(start);
    const int typ = TypWejsciaKRD(f, kanal);
    const double dzielnik = DzielnikKRD(f, kanal);
    double P = -300;
    QDateTime czas;
    qint64 interwalS = 0;
    int i = 0;
    while (i < n) {
        const uint8_t b0 = BajtR(blok, i);
        if ((b0 & 0xE0) == 0x20) {
            // A mark takes six bytes; one cut off by the end of the block is stepped over
            // bytewise.
            if (i + 5 >= n) {
                ++i;
                continue;
            }
            const uint8_t b1 = BajtR(blok, i + 1), b2 = BajtR(blok, i + 2), b3 = BajtR(blok, i + 3), b4 = BajtR(blok, i + 4);
            // Fields run across byte borders: 0x2F, 0xB5, 0xE6 give minute 31, hour 13, day 15,
            // month 6.
            const int minuta = (b0 & 0x1F) * 2 + (b1 >> 7);
            const int godzina = (b1 >> 2) & 0x1F;
            const int dzien = (b1 & 0x03) * 8 + (b2 >> 5);
            const int miesiac = b2 & 0x1F;
            const int r = b3 & 0x7F;
            const QDateTime c = CzasR(r < 50 ? 2000 + r : 1900 + r, miesiac, dzien, godzina, minuta, 0);
            if (c.isValid()) {
                czas = c;
                interwalS = (b3 & 0x80) ? 60LL * b4 : b4;
                i += 6;
            } else {
                // No valid date means this was no real mark, so the search moves on by a single
                // byte to find the next one.
                ++i;
            }
            continue;
        }
        if ((b0 & 0x80) && czas.isValid() && i + 1 < n) {
            double v = -300;
            if ((b0 & 0x3F) != 0x3F) {
                int surowa = (b0 & 0x3F) * 256 + BajtR(blok, i + 1);
                // The offset comes off before scaling and sign: for type 3 the bytes 0x81, 0x5D
                // are 349, less 99 is 250, divided by 100 is 2.5.
                if (typ >= 3 && typ <= 8) surowa -= 99;
                v = surowa / dzielnik;
                if (b0 & 0x40) v = -v;
            }
            if (v != -300) {
                if (v == 0 && (P > 2 || P < -2)) v = P;
                wynik.push_back({czas, v});
                P = v;
            }
            // Time advances for a pair without a value too, so the samples after a gap keep their
            // proper times.
            czas = czas.addSecs(interwalS);
        }
        i += 2;
    }
    // The ring need not start at its oldest entry; the stable sort keeps block order among equal
    // times.
    std::stable_sort(wynik.begin(), wynik.end(), [](const ProbkaKRD& a, const ProbkaKRD& b) { return a.czas < b.czas; });
    if (wynik.size() >= 2 && wynik[0].wartosc == 0 && (wynik[1].wartosc > 2 || wynik[1].wartosc < -2))
        wynik[0].wartosc = wynik[1].wartosc;
    return wynik;
}

