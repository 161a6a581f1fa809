/*
 * Reads single records out of controller page answers and turns packed dates and raw words into
 * times and scaled values. Rekord locates record j and checks that it fits, and each decoder
 * returns false before touching its result when it does not. The decoders do not call
 * StronaRekordowPrzyjeta, so checking the page's length field is left to the caller. Records
 * marked pominiety are still decoded and return true, so the flag has to be looked at as well.
 */
#include "rekordysterownikow.h"

#include "czasurzadzenia.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr double BrakQVDL = -100000;
// Differs from BrakQVDL so that a sensor type without humidity can be told from a missing reading.
constexpr double BrakKanalu = -200000;
constexpr int DlugoscRekorduQVDL = 8;
constexpr int DlugoscRekorduQVSA = 11;  // FEROX records too

// Bytes of record j starting at `poczatek` with `dlugosc` bytes each; null when beyond the answer.
const uint8_t* Rekord(const QByteArray& odp, int j, int poczatek, int dlugosc) {
    if (j < 1) return nullptr;
    // For 8-byte records after a 10-byte header, record 2 covers bytes 18 to 25. The 64-bit
    // product keeps a large j from overflowing.
    const qint64 o = poczatek + qint64(dlugosc) * (j - 1);
    if (o + dlugosc > odp.size()) return nullptr;
    return reinterpret_cast<const uint8_t*>(odp.constData()) + o;
}

// High byte first and signed: 0xFF 0x9C gives -100.
int16_t Slowo(const uint8_t* b) { return int16_t((b[0] << 8) | b[1]); }

QDateTime Czas(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda) {
    const auto c = CzasUrzadzenia::z(2000 + rok, miesiac, dzien, godzina, minuta, sekunda);
    return c ? c->lokalny() : QDateTime();
}

double Podziel(int surowa, int razy) {
    double w = surowa;
    for (int i = 0; i < razy; ++i) w /= 10;
    return w;
}

double KanalFEROX(const uint8_t* b) {
    const int s = Slowo(b);
    return s == -3000 ? BrakKanalu : s / 10.0;
}

}  // namespace

bool StronaRekordowPrzyjeta(const QByteArray& odp) {
    if (odp.size() < 5) return false;
    return ((uint8_t(odp[3]) << 8) | uint8_t(odp[4])) == odp.size();
}

int StronRekordow(int rekordow, int naStronie) {
    if (rekordow <= 0 || naStronie <= 0) return 0;
    // With 33 records a page, 33 records need one page and 34 need two.
    return (rekordow + naStronie - 1) / naStronie;
}

bool DekodujRekordQVDL(const QByteArray& odp, int j, int typCzujnika, int podzielnik1, int podzielnik2, RekordQVDL& r) {
    const uint8_t* b = Rekord(odp, j, 10, DlugoscRekorduQVDL);
    if (!b) return false;
    r.pominiety = (b[3] >> 6) == 1;
    // Kind 01 has bit 7 clear too, so a skipped record also shows drzwi as true.
    r.drzwi = !(b[3] & 0x80);
    // The month's top bit is the lowest bit of the year byte: 0x31 0x2A gives year 24, month 8 + 1
    // = 9 and hour 10.
    const int miesiac = ((b[1] & 1) << 3) | (b[2] >> 5);
    r.czas = Czas(b[1] >> 1, miesiac, b[0] & 0x3F, b[2] & 0x1F, b[3] & 0x3F, 0);

    const bool analogowy = typCzujnika == 8;
    auto wartosc = [&](const uint8_t* w, int podzielnik) {
        const int s = Slowo(w);
        // For the analog module -3000 is an ordinary reading, and only 32767 means no value.
        if (s == 32767 || (!analogowy && s == -3000)) return BrakQVDL;
        // A module reporting no decimal places still has its values in tenths.
        return analogowy ? Podziel(s, std::max(1, podzielnik)) : s / 10.0;
    };
    const double w1 = wartosc(b + 4, podzielnik1);
    const double w2 = wartosc(b + 6, podzielnik2);
    const bool wilgotnoscPierwsza = typCzujnika == 3 || typCzujnika == 4 || typCzujnika == 107 || typCzujnika == 108;
    r.temp = wilgotnoscPierwsza ? w2 : w1;
    r.wilg = wilgotnoscPierwsza ? w1 : w2;
    // Must follow the assignment of wilg above, which it overrides whatever the second word holds.
    if (typCzujnika == 1 || typCzujnika == 2 || typCzujnika == 105 || typCzujnika == 106) r.wilg = BrakKanalu;
    return true;
}

bool DekodujRekordQVSA(const QByteArray& odp, int j, bool bezNiskichWartosci, RekordQVSA& r) {
    const uint8_t* b = Rekord(odp, j, 9, DlugoscRekorduQVSA);
    if (!b) return false;
    r.czas = Czas(b[1], b[2], b[0] & 0x7F, b[3], b[4], 0);
    const int t1 = Slowo(b + 5), t2 = Slowo(b + 7);
    r.temp1 = t1 == 1200 || t1 > 10000 ? BrakKanalu : t1 / 10.0;
    r.temp2 = t2 == 1200 ? BrakKanalu : t2 / 10.0;
    r.wilg1 = b[9] == 120 || b[9] == 0 ? BrakKanalu : b[9];
    // With the switch on, raw 4 is dropped and raw 5 gives 0.5.
    r.wartosc2 = b[10] == 0 || (bezNiskichWartosci && b[10] <= 4) ? BrakKanalu : b[10] / 10.0;
    return true;
}

bool DekodujRekordFEROX(const QByteArray& odp, int j, RekordFEROX& r) {
    const uint8_t* b = Rekord(odp, j, 9, DlugoscRekorduQVSA);
    if (!b) return false;
    const int rodzaj = b[0] >> 5;
    r.pominiety = rodzaj == 0b101;
    // Seconds are split between the hour and month bytes: 0x8A and 0x57 give 2 * 16 + 5 = 37, with
    // hour 10 and month 7. Kind 100 gets second 0.
    const int sekunda = rodzaj == 0b100 ? 0 : ((b[3] >> 6) << 4) | (b[2] >> 4);
    r.czas = Czas(b[1], b[2] & 0x0F, b[0] & 0x1F, b[3] & 0x3F, b[4], sekunda);
    for (int k = 0; k < 3; ++k) r.kanal[k] = KanalFEROX(b + 5 + 2 * k);
    // Clears a state left in a reused record, so alarmDrzwi is false for this layout.
    r.stan = 0;
    return true;
}

bool DekodujRekordFEROX70(const QByteArray& odp, int j, RekordFEROX& r) {
    const uint8_t* b = Rekord(odp, j, 9, DlugoscRekorduQVSA);
    if (!b) return false;
    r.pominiety = (b[0] >> 5) != 0b100;
    // Seconds have a byte of their own here, so the channels start one byte later, and byte 10
    // holds the state instead of a third channel.
    r.czas = Czas(b[1], b[2], b[0] & 0x1F, b[3], b[4], b[5]);
    r.kanal[0] = KanalFEROX(b + 6);
    r.kanal[1] = KanalFEROX(b + 8);
    r.kanal[2] = 0;
    r.stan = b[10];
    return true;
}
