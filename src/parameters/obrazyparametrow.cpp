/*
 * Converts numbered parameter values to and from the byte sequences the controllers exchange.
 * Layout tables list the runs of values in wire order; Koduj and Dekoduj walk them, and the length
 * and range queries read the same tables, so a table change reaches them all. The public functions
 * add or skip the fixed bytes around a body and check subtype, length or digits before they touch
 * the caller's data. XJU answers are the exception: they are read value by value, so a short one
 * still updates what it holds.
 */
#include "obrazyparametrow.h"

#include "kodowanie.h"

namespace {
using R = RodzajPola;
namespace O = ObrazyParametrow;

int Bajty(R r) { return r == R::B ? 1 : 2; }

// An M run takes two bytes however many flags it has, while {W, 5, 36} takes 72.
int BajtyPola(const PoleObrazu& p) { return p.rodzaj == R::M ? 2 : Bajty(p.rodzaj) * p.ile; }

// Without the unsigned cast, a byte of 128 or more would turn negative where char is signed and
// spoil the words and sums built from it.
uint8_t U(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }

void DodajSlowo(QByteArray& t, uint16_t w) { t.append(char(w >> 8)).append(char(w & 0xFF)); }

// Appends values in the layout's order.
void Koduj(const std::vector<PoleObrazu>& uklad, const int16_t* F, QByteArray& t) {
    for (const PoleObrazu& p : uklad) {
        // The whole run becomes one word, bit j coming from value od + j: with only F[51] and
        // F[53] equal to 1 in subtype 2 the mask is 5, sent as 00 05.
        if (p.rodzaj == R::M) {
            uint16_t maska = 0;
            for (int j = 0; j < p.ile; ++j)
                if (F[p.od + j] == 1) maska |= uint16_t(1u << j);
            DodajSlowo(t, maska);
            continue;
        }
        for (int i = p.od; i < p.od + p.ile; ++i) {
            // The conversion keeps the bit pattern of negative values: -5 becomes 0xFFFB, sent as
            // FF FB in a W field and FB FF in an L field.
            const uint16_t w = uint16_t(F[i]);
            switch (p.rodzaj) {
            case R::B: t.append(char(w & 0xFF)); break;
            case R::W: DodajSlowo(t, w); break;
            case R::L: t.append(char(w & 0xFF)).append(char(w >> 8)); break;
            case R::HM:
                // Hours and minutes; C++ division truncates toward zero as the device's firmware expects.
                t.append(char((F[i] / 60) & 0xFF)).append(char((F[i] % 60) & 0xFF));
                break;
            case R::M: break;
            }
        }
    }
}

// Reads values in the layout's order from position p; the caller has checked the length.
void Dekoduj(const std::vector<PoleObrazu>& uklad, const QByteArray& b, int p, int16_t* F) {
    for (const PoleObrazu& pole : uklad) {
        if (pole.rodzaj == R::M) {
            const int maska = U(b, p) << 8 | U(b, p + 1);
            for (int j = 0; j < pole.ile; ++j) F[pole.od + j] = int16_t((maska >> j) & 1);
            p += 2;
            continue;
        }
        for (int i = pole.od; i < pole.od + pole.ile; ++i) {
            switch (pole.rodzaj) {
            case R::B: F[i] = int16_t(U(b, p)); break;
            // The cast to 16 bits brings the sign back: FF FB reads as 65531 and is stored as -5.
            case R::W: F[i] = int16_t(U(b, p) << 8 | U(b, p + 1)); break;
            case R::L: F[i] = int16_t(U(b, p + 1) << 8 | U(b, p)); break;
            // Bytes 2 and 15 give 135 minutes, the value Koduj splits into the same pair.
            case R::HM: F[i] = int16_t(U(b, p) * 60 + U(b, p + 1)); break;
            case R::M: break;
            }
            // Moves past one value; an M run has already moved p by its single word.
            p += Bajty(pole.rodzaj);
        }
    }
}

QByteArray BlokTekstowZQ(const TOpisyZQ& op, int pierwszy, int ile, int dlugosc) {
    QByteArray blok(dlugosc, ' ');
    for (int i = 0; i < ile; ++i) {
        // Cutting to 16 characters leaves at least four spaces before the next text at the
        // following multiple of 20. The replacement is as long as what it covers, so the block
        // keeps its length: the last of twelve names starts at 220 and ends by 236, inside 245.
        const QByteArray t = Kodowanie::naCp1250(op.n[size_t(pierwszy + i)].left(O::DlugoscTekstuZQ));
        blok.replace(20 * i, int(t.size()), t);
    }
    return blok;
}
}  // namespace

const std::vector<PoleObrazu>& UkladQVSA() {
    static const std::vector<PoleObrazu> u{{R::W, 0, 60}};
    return u;
}

const std::vector<PoleObrazu>& UkladKRD() {
    static const std::vector<PoleObrazu> u{{R::L, 0, 30}, {R::B, 30, 70}};
    return u;
}

const std::vector<PoleObrazu>& UkladFEROX(int podtyp) {
    // The order of the runs is the order on the wire, and each run starts where the previous one
    // ended. Splitting or changing a run's kind shifts every later byte, here within a body of 120
    // bytes.
    static const std::vector<PoleObrazu> u2{
        {R::B, 0, 5},   {R::W, 5, 36},  {R::B, 41, 1},  {R::W, 42, 2},  {R::B, 44, 1},
        {R::W, 45, 6},  {R::M, 51, 9},  {R::B, 60, 2},  {R::W, 62, 4},  {R::B, 66, 1},
        {R::HM, 67, 1}, {R::B, 68, 3},  {R::W, 71, 3},  {R::B, 74, 1},
    };
    static const std::vector<PoleObrazu> u50{
        {R::B, 0, 5},  {R::W, 5, 15},  {R::B, 20, 3}, {R::W, 23, 22}, {R::B, 45, 3}, {R::W, 48, 3},
        {R::B, 51, 3}, {R::W, 54, 6},  {R::M, 60, 9}, {R::B, 69, 2},  {R::W, 71, 4}, {R::B, 75, 1},
        {R::W, 76, 2}, {R::B, 78, 1},  {R::W, 79, 1}, {R::B, 80, 1},  {R::W, 81, 1}, {R::B, 82, 3},
        {R::W, 85, 3}, {R::B, 88, 1},
    };
    static const std::vector<PoleObrazu> brak;
    // An unknown subtype gets an empty layout of length 0, which would pass a length check, so the
    // FEROX functions test the subtype first.
    return podtyp == 2 ? u2 : podtyp == 50 ? u50 : brak;
}

const std::vector<PoleObrazu>& UkladZQ() {
    // These runs take 1 + 2 + 5 + 16 + 29 = 53 bytes; the six code digits, handled apart from the
    // layout, complete the 59.
    static const std::vector<PoleObrazu> u{{R::B, 0, 1}, {R::W, 1, 1}, {R::B, 2, 5}, {R::W, 7, 8}, {R::B, 15, 29}};
    return u;
}

bool ZnanyPodtypFEROX(int podtyp) { return podtyp == 2 || podtyp == 50; }

int DlugoscUkladu(const std::vector<PoleObrazu>& uklad) {
    int n = 0;
    for (const PoleObrazu& p : uklad) n += BajtyPola(p);
    return n;
}

ZakresPola ZakresRodzaju(RodzajPola r) {
    switch (r) {
    case R::B: return {0, 255};
    case R::M: return {0, 1};
    // The top value is 15359, 255 hours and 59 minutes, the most that Koduj can split without
    // losing high bits of the hours.
    case R::HM: return {0, 255 * 60 + 59};
    case R::W:
    case R::L: break;
    }
    return {-32768, 32767};
}

bool ZakresWartosci(const std::vector<PoleObrazu>& uklad, int i, ZakresPola& zakres) {
    for (const PoleObrazu& p : uklad) {
        if (i >= p.od && i < p.od + p.ile) {
            zakres = ZakresRodzaju(p.rodzaj);
            return true;
        }
    }
    // The caller's zakres is left as it was.
    return false;
}

QByteArray KodujFunkcjeQVSA(const TFunkcjeQVSA& f) {
    QByteArray t("11111");
    Koduj(UkladQVSA(), f.F, t);
    return t;
}

void DekodujFunkcjeQVSA(const QByteArray& odp, TFunkcjeQVSA& f) {
    for (int i = 0; i < 60; ++i) {
        const int j = O::NaglowekQVSA + 2 * i;
        // Testing the second byte keeps a half-received value from being used. The last value, 59,
        // sits at bytes 123 and 124, so a full answer has 125 bytes.
        if (j + 1 < odp.size()) f.F[i] = int16_t(U(odp, j) << 8 | U(odp, j + 1));
    }
}

bool KodujFunkcjeFEROX(const TFunkcjeFEROX& f, int podtyp, QByteArray& tekst) {
    if (!ZnanyPodtypFEROX(podtyp)) return false;
    QByteArray t("11111");
    t.append(char(podtyp));
    Koduj(UkladFEROX(podtyp), f.F, t);
    tekst = t;
    return true;
}

bool DekodujFunkcjeFEROX(const QByteArray& odp, int podtyp, TFunkcjeFEROX& f) {
    if (!ZnanyPodtypFEROX(podtyp)) return false;
    const auto& uklad = UkladFEROX(podtyp);
    const int od = O::NaglowekFEROX + 1;
    // The length is checked before any value is stored, as Dekoduj does not check it: subtype 2
    // needs 126 bytes and subtype 50 needs 145.
    if (odp.size() < od + DlugoscUkladu(uklad)) return false;
    Dekoduj(uklad, odp, od, f.F);
    return true;
}

bool KodujFunkcjeZQ(const TFunkcjeZQ& f, QByteArray& tekst) {
    QByteArray t;
    Koduj(UkladZQ(), f.F, t);
    for (char16_t z : f.kod) {
        if (z < u'0' || z > u'9') return false;
        // Digits travel as numbers, not characters: '7' is sent as byte 7. The result is built in
        // t, so a bad digit leaves tekst as it was.
        t.append(char(z - u'0'));
    }
    tekst = t;
    return true;
}

bool DekodujFunkcjeZQ(const QByteArray& odp, TFunkcjeZQ& f) {
    if (odp.size() < O::NaglowekZQ + O::DlugoscZQ) return false;
    Dekoduj(UkladZQ(), odp, O::NaglowekZQ, f.F);
    const int od = O::NaglowekZQ + DlugoscUkladu(UkladZQ());
    // Each byte's decimal text, of which the first digit is kept (12 reads as "1").
    for (int i = 0; i < O::DlugoscKoduZQ; ++i) f.kod[i] = QString::number(U(odp, od + i)).at(0).unicode();
    return true;
}

QByteArray BlokNaglowkowZQ(const TOpisyZQ& op) { return BlokTekstowZQ(op, 0, 5, O::DlugoscBlokuNaglowkowZQ); }

QByteArray BlokNazwZQ(const TOpisyZQ& op) { return BlokTekstowZQ(op, 5, 12, O::DlugoscBlokuNazwZQ); }
