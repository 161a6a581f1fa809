/*
 * Reads and configures the QV sensors and reads a radio sensor through its controller. A read
 * passes a frame and the expected answer length to the shared exchange, and one of the decoders
 * turns the answer into fields of a TDaneQVT; counter data bypass the decoders and travel as raw
 * bytes. Writes go through WykonajKomende. Fields that a decoder does not set keep what the
 * caller's record held before, which matters when one record serves sensors of different kinds.
 */
#include "komendyqvt.h"

#include "wymianakomendy.h"
#include "zegar.h"

#include <utility>

namespace {
// Function codes: F goes into the read frames and G into those that change the device. The
// sub-command has meaning only together with them: 0x01 reads a radio sensor under F but sets the
// address under G.
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
}  // namespace

// Status 0x90 gives an open door and unit 1; 0xC0 gives no open door, because bit 6 cancels bit 7,
// and unit 0.
void DekodujStatusQVT(uint8_t status, TDaneQVT& dane) {
    dane.status = status;
    dane.Drzwi = (status & 0x80) && !(status & 0x40);
    dane.typ_jednostki = (status & 0x10) ? 1 : 0;
}

bool DekodujQVT(const QByteArray& odp, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziQVT) return false;
    dane.temperatura = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 5));
    DekodujStatusQVT(Bajt(odp, 7), dane);
    dane.tryb_pracy = Bajt(odp, 8);
    return true;
}

bool DekodujQVTH(const QByteArray& odp, bool licznik, bool zamienkan, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziQVTH) return false;
    if (licznik) {
        // 32-bit count as two big-endian words, low word first.
        const uint32_t n = uint32_t(Slowo(odp, 7)) << 16 | Slowo(odp, 5);
        dane.temperatura = static_cast<int32_t>(n);
        dane.typ_jednostki = 19;
        dane.Drzwi = false;
        dane.wilg = Wartosci::BrakKanalu;
    } else {
        dane.wilg = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 5));
        dane.temperatura = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 7));
        // Has to run before the swap. With zamienkan set this value ends up as the temperature,
        // where 0.0 is an ordinary reading and must stay.
        if (!zamienkan && dane.wilg == 0.0) dane.wilg = Wartosci::BrakWilgotnosci;
        DekodujStatusQVT(Bajt(odp, 9), dane);
    }
    // The counter branch does not call DekodujStatusQVT, so its status byte is stored here.
    dane.status = Bajt(odp, 9);
    dane.tryb_pracy = Bajt(odp, 10);
    if (zamienkan) std::swap(dane.temperatura, dane.wilg);
    return true;
}

bool DekodujQVTHBezKorekty(const QByteArray& odp, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziQVTH) return false;
    const int16_t w = SlowoZeZnakiem(odp, 5);
    const int16_t t = SlowoZeZnakiem(odp, 7);
    dane.wilg = DziesiateLubBrakKanalu(w);
    // Hundredths of a degree here: 2150 gives 21.5. The marker is compared in raw form, before
    // scaling.
    dane.temperatura = t == -3000 ? Wartosci::BrakKanalu : t / 100.0;
    if (dane.wilg == 0.0) dane.wilg = Wartosci::BrakWilgotnosci;
    const uint8_t s = Bajt(odp, 9);
    DekodujStatusQVT(s, dane);
    // Replaces the door state just set by DekodujStatusQVT, so it must follow that call: for this
    // answer the door needs bits 7 and 6 both set.
    dane.Drzwi = (s & 0x80) && (s & 0x40);
    dane.tryb_pracy = Bajt(odp, 10);
    return true;
}

namespace {
// A raw analogue value with its decimal places; 0x7FFF means no value.
double WartoscAnalogowa(int16_t surowa, uint8_t miejsca) {
    if (surowa == 0x7FFF) return Wartosci::BrakKomunikacji;
    // 1234 with 2 places is divided by 100 and gives 12.34; with 0 places the loop does not run
    // and the raw value is returned.
    double dzielnik = 1;
    for (int i = 0; i < miejsca; ++i) dzielnik *= 10;
    return surowa / dzielnik;
}
}  // namespace

bool DekodujQVADC(const QByteArray& odp, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziQVADC) return false;
    dane.temperatura = WartoscAnalogowa(SlowoZeZnakiem(odp, 5), Bajt(odp, 12));
    dane.wilg = WartoscAnalogowa(SlowoZeZnakiem(odp, 7), Bajt(odp, 11));
    const uint8_t s = Bajt(odp, 9);
    DekodujStatusQVT(s, dane);
    // One status byte serves both channels, so the unit is copied after DekodujStatusQVT has set
    // it.
    dane.typ_jednostki2 = dane.typ_jednostki;
    dane.tryb_pracy = Bajt(odp, 10);
    return true;
}

bool DekodujQVTHR(const QByteArray& odp, int32_t of1, int32_t of2, const QDateTime& teraz, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziQVTHR) return false;
    double h = Bajt(odp, 9);
    // Only readings from 1 to 119 get the offset; 0 and values from 120 up pass unchanged. A
    // corrected result is kept above zero: 3 with of2 = -50 would be -2 and becomes 1.
    if (h > 0 && h < 120) {
        h += of2 / 10.0;
        if (h <= 0) h = 1;
    }
    dane.wilg = h;
    const int16_t t = SlowoZeZnakiem(odp, 7);
    // The offset is added only to a real reading, so the missing-channel marker stays
    // recognisable. Raw 215 with of1 = -5 gives 21.0.
    dane.temperatura = t == -3000 ? Wartosci::BrakKanalu : t / 10.0 + of1 / 10.0;
    const uint8_t s = Bajt(odp, 12);
    dane.status = s;
    const int minuty = Bajt(odp, 10) * 256 + Bajt(odp, 11);
    // The answer carries the age of the values in minutes, not a time: bytes 1 and 4 mean 260
    // minutes, so 15600 seconds are taken from teraz.
    dane.czas_odczytu = teraz.addSecs(-60LL * minuty);
    dane.sygnal_bateria = Bajt(odp, 13);
    // The door bits lie elsewhere in this status byte, which is why DekodujStatusQVT is not used.
    dane.Drzwi = s & 0x01;
    dane.Drzwi2 = s & 0x04;
    dane.typ_jednostki = 0;
    return true;
}

KodWynikuKomunikacji OdczytajCzujnikQVT(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x00), DlugoscOdpowiedziQVT, trans,
                            [&](const QByteArray& odp) { DekodujQVT(odp, dane); });
}

KodWynikuKomunikacji OdczytajCzujnikQVTH(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, const TParamTrans& trans,
                                         bool licznik, bool zamienkan) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x00), DlugoscOdpowiedziQVTH, trans,
                            [&](const QByteArray& odp) { DekodujQVTH(odp, licznik, zamienkan, dane); });
}

KodWynikuKomunikacji OdczytajCzujnikQVTHBezKorekty(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres,
                                                   const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x0A), DlugoscOdpowiedziQVTH, trans,
                            [&](const QByteArray& odp) { DekodujQVTHBezKorekty(odp, dane); });
}

KodWynikuKomunikacji OdczytQVADC(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x00), DlugoscOdpowiedziQVADC, trans,
                            [&](const QByteArray& odp) { DekodujQVADC(odp, dane); });
}

KodWynikuKomunikacji OdczytajCzujnikQVTHR(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                          int32_t nr_w_centrali, const TParamTrans& trans, int32_t of1, int32_t of2) {
    const QByteArray ramka = ZbudujRamke(adres, F, 0x01, BajtySlowa(nr_w_centrali));
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziQVTHR, trans, [&](const QByteArray& odp) {
        r = odp;
        // The clock is read once the answer is there, so time spent waiting on the line does not
        // shift the reading's time.
        DekodujQVTHR(odp, of1, of2, Zegar::teraz(), dane);
    });
}

KodWynikuKomunikacji CzytajDaneLicznikQVT(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    // Dropping the first 5 of 18 bytes leaves 13.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x17), DlugoscOdpowiedziLicznikQVT, data, trans, 5);
}

KodWynikuKomunikacji ZapiszStnLicznikQVT(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                         const TParamTrans& trans) {
    const auto stan = PoleStalejDlugosci(data, DlugoscStanuLicznikaQVT, KrotkieDane::Odmow);
    if (!stan) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x16, *stan), 7, trans);
}

KodWynikuKomunikacji ZapiszDaneLicznikQVT(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                          const TParamTrans& trans) {
    // The 13 bytes from CzytajDaneLicznikQVT are long enough to be given back here; the CRC at
    // their end is cut off.
    const auto ustawienia = PoleStalejDlugosci(data, DlugoscDanychLicznikaQVT, KrotkieDane::Odmow);
    if (!ustawienia) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x15, *ustawienia), 7, trans);
}

KodWynikuKomunikacji ZmienJednoskeQVT(TFkomunikacja& k, uint8_t adres, uint8_t jedn, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0B, QByteArray(1, char(jedn))), 7, trans, true);
}

KodWynikuKomunikacji ZapiszAdresQVT(TFkomunikacja& k, uint8_t adres, uint8_t nowyadres, const TParamTrans& trans) {
    // The frame goes to the present address; the new one follows two zero bytes, so 5 is sent as
    // 00 00 05.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x01, QByteArray(2, '\0') + char(nowyadres)), 7, trans, true);
}
