/*
 * Decodes one recorder record, choosing the layout by its first byte, and appends rows to the
 * caller's sample and door tables or fills a vehicle registration. Each layout first builds its
 * time, and an impossible date ends the decoding before a row is added. Most sample values then
 * pass through przelicz, which scales them and drops a sample with neither temperature nor
 * humidity. The flag jestWiersz remembers whether a row was written and so decides the result of
 * the kinds that do not return early.
 */
#include "rekordomnibloc.h"

#include <cmath>

namespace {

constexpr int SurowyBrak = -3000;
constexpr double BezWilgotnosci = 200;

struct Rekord {
    uint8_t b[DlugoscRekorduStronyOmnibloc];
    // Copying into a fixed array, with 0xFF for missing bytes, lets the layouts read their offsets
    // without checking the length again.
    explicit Rekord(const QByteArray& t) {
        for (int i = 0; i < DlugoscRekorduStronyOmnibloc; ++i) b[i] = i < t.size() ? uint8_t(t[i]) : 0xFF;
    }
    uint16_t u16(int i) const { return uint16_t(b[i] | (b[i + 1] << 8)); }
    int16_t s16(int i) const { return int16_t(u16(i)); }
    uint32_t u32(int i) const { return uint32_t(u16(i)) | uint32_t(u16(i + 2)) << 16; }
};

// Tenths of a per cent to whole per cent, halves to even; 200 (no humidity) for the no-value mark
// and above 100.
double Wilgotnosc(int hw) {
    // For example 445 gives 44 and 455 gives 46. A raw 1006 rounds to 101 and so counts as no
    // humidity.
    if (hw <= SurowyBrak) return BezWilgotnosci;
    const double h = std::nearbyint(hw / 10.0);  // the default rounding mode: halves to even
    return h > 100 ? BezWilgotnosci : h;
}

// The no-value mark stays -3000 instead of becoming -300.0, and a row that has only humidity
// carries it like that.
double Temperatura(int tw) { return tw > SurowyBrak ? tw / 10.0 : tw; }

// One usable value is enough. The 200 that stands for no humidity fails the range test.
bool DoZapisu(double temp, double wilg) { return temp > -300 || (wilg >= 0 && wilg <= 100); }

struct Dekoder {
    TabelaDanych& memDane;
    TabelaDrzwi& drzwi;
    int jednostka;
    bool jestWiersz = false;

    void wiersz(const CzasUrzadzenia& czas, double temp, double wilg, int adres, int indeks) {
        WierszDanych w;
        w.czas = czas.lokalny();
        w.temp = temp;
        w.wilg = wilg;
        w.adresrs = adres;
        w.jednostka = jednostka;
        w.alarm = 0;
        w.indeks = indeks;
        memDane.push_back(w);
        jestWiersz = true;
    }
    // The common conversion of a temperature word and a humidity word.
    void przelicz(const CzasUrzadzenia& czas, int tw, int hw, int adres, int indeks) {
        const double t = Temperatura(tw), h = Wilgotnosc(hw);
        if (DoZapisu(t, h)) wiersz(czas, t, h, adres, indeks);
    }
};

std::optional<CzasUrzadzenia> CzasPrzewodowy(const Rekord& r) {
    return CzasUrzadzenia::z(2000 + r.b[6], r.b[5], r.b[4], r.b[3], r.b[2], r.b[1]);
}

// Base time of the radio kinds: year, packed day, hour and month, minute; second given or 0.
std::optional<CzasUrzadzenia> CzasRadiowy(const Rekord& r, int sekunda) {
    // The hour is split over two bytes: 0x45 0x1D gives day 5, hour 2 + 8 = 10 and month 7.
    const int dzien = r.b[33] & 0x1F;
    const int godzina = (r.b[33] >> 5) | ((r.b[34] & 0x03) << 3);
    const int miesiac = (r.b[34] >> 2) & 0x0F;
    return CzasUrzadzenia::z(2000 + r.b[32], miesiac, dzien, godzina, r.b[35], sekunda);
}

// Whole per cent become tenths, the unit Wilgotnosc expects.
int WilgRadio(uint8_t b) { return b <= 100 ? b * 10 : SurowyBrak; }

}  // namespace

int DekodujRekordOmnibloc(const QByteArray& tekst, TabelaDanych& memDane, TabelaDrzwi& tAlarmDrzwi, int jednostka,
                          int /*jednostka2*/, bool wyczysc, std::optional<RejestracjaPojazdu>& pojazd) {
    pojazd.reset();
    // Clearing comes before decoding, so with wyczysc set a rejected record leaves both tables
    // empty.
    if (wyczysc) {
        memDane.clear();
        tAlarmDrzwi.clear();
    }
    const Rekord r(tekst);
    Dekoder d{memDane, tAlarmDrzwi, jednostka};
    const int adresRadio = r.u16(38);

    switch (r.b[0]) {
    case 26:
    case 27: {
        const auto czas = CzasPrzewodowy(r);
        if (!czas) return 2;
        tAlarmDrzwi.push_back({czas->lokalny(), r.b[0] == 26 ? 1 : 0});
        // Written directly: the zeros are placeholders for a door change, not readings. Wired rows
        // have an index from 1 up, radio rows a negative one.
        d.wiersz(*czas, 0, 0, r.u16(14), r.b[13] + 1);
        return 0;
    }
    case 1: {
        const auto czas = CzasPrzewodowy(r);
        if (!czas) return 2;
        d.przelicz(*czas, r.s16(18), r.s16(16), r.u16(14), r.b[13] + 1);
        break;
    }
    case 31: {
        // 0xFF in byte 30 switches to a step in seconds from bytes 44-45 and a base second from
        // byte 43. Otherwise byte 30 is the step in minutes: 15 with a count of 4 in byte 31 is an
        // hour after the base.
        const bool wSekundach = r.b[30] == 0xFF;
        const auto baza = CzasRadiowy(r, wSekundach ? r.b[43] : 0);
        if (!baza) return 2;
        const CzasUrzadzenia czas = wSekundach ? baza->plusSekundy(qint64(r.u16(44)) * r.b[31])
                                               : baza->plusMinuty(qint64(r.b[30]) * r.b[31]);
        const uint8_t b42 = r.b[42];
        // With these two codes bytes 40-41 are the seconds from the sample to the door change.
        // With other values they are the temperature.
        if (b42 == 0x81 || b42 == 0x82) {
            tAlarmDrzwi.push_back({czas.plusSekundy(r.u16(40)).lokalny(), b42 == 0x81 ? 1 : 0});
            // The record carries no value for its sample: the no-value marks.
            d.wiersz(czas, SurowyBrak, BezWilgotnosci, adresRadio, -1);
            return 0;
        }
        d.przelicz(czas, r.s16(40), WilgRadio(b42), adresRadio, -1);
        break;
    }
    case 34: {
        const auto baza = CzasRadiowy(r, 0);
        if (!baza) return 2;
        if (r.b[42] > 100) return 2;
        // Bytes 0, 1 and 2 become 2, 1 and 0. The factor 10 below cancels the division in
        // Temperatura, so the row holds the state itself.
        const int stan = 2 - r.b[42];
        d.przelicz(baza->plusSekundy(r.u16(40)), stan * 10, SurowyBrak, adresRadio, -1);
        break;
    }
    case 39: {
        const auto baza = CzasRadiowy(r, 0);
        if (!baza) return 2;
        const CzasUrzadzenia czas = baza->plusMinuty(qint64(r.b[30]) * r.b[31]);
        // Two channels share one time and address, and only the index, -3 or -2, tells their rows
        // apart.
        d.przelicz(czas, r.s16(44), WilgRadio(r.b[43]), adresRadio, -3);
        d.przelicz(czas, r.s16(40), WilgRadio(r.b[42]), adresRadio, -2);
        break;
    }
    case 33: {
        const auto baza = CzasRadiowy(r, 0);
        if (!baza) return 2;
        const CzasUrzadzenia czas = baza->plusMinuty(qint64(r.b[30]) * r.b[31]);
        // A value with a decimal exponent; no humidity.
        double t = r.s16(40);
        // Raw 2345 with exponent 2 gives 23.45.
        for (int i = 0; i < r.b[42]; ++i) t /= 10;
        if (DoZapisu(t, BezWilgotnosci)) d.wiersz(czas, t, BezWilgotnosci, adresRadio, -1);
        break;
    }
    case RodzajRejestracjiPojazdu: {
        const uint32_t numer = r.u32(24);
        // The range is tested while the number is still unsigned, so the conversion to int cannot
        // overflow.
        if (numer < 1 || numer > uint32_t(NajwiekszyNumerPojazdu)) return 2;
        RejestracjaPojazdu p;
        p.numer = int(numer);
        const int v = 30;  // the vehicle record
        p.zdarzenie = r.b[v];
        p.nrDruku = r.b[v + 5];
        p.bezOdczytu = r.b[v + 6];
        // Counted from byte 30, the time is at 42-45, the descriptors at 46-53 and the readings at
        // 54-61.
        p.sekundy1970 = r.u32(v + 12);
        for (int c = 0; c < 4; ++c) {
            p.opisy[c] = r.u16(v + 16 + 2 * c);
            p.odczyty[c] = r.s16(v + 24 + 2 * c);
        }
        pojazd = p;
        return 0;
    }
    default: return 2;
    }
    // A record whose samples were all dropped for lack of values ends as 2, like an unknown kind.
    return d.jestWiersz ? 0 : 2;
}
