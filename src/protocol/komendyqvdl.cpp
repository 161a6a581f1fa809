/*
 * Reads, writes and decodes the data of QVDL and QVSA controllers. The exchange functions build a
 * frame, pass it with its expected length to a shared helper, and either hand out the raw answer
 * or decode it at once. Registers of a QVDL are fetched once as raw bytes, and
 * DekodujOdczytZCentralkiKablowej and BajtyRejestracjiQVDL then pick one sensor from them without
 * further traffic. Set-up is read whole, edited by the caller and written back without its header.
 * The decoders keep no state and signal absent values with the Wartosci constants.
 */
#include "komendyqvdl.h"

#include "ustawieniaprotokolu.h"
#include "wymianakomendy.h"
#include "zegar.h"

#include <utility>

namespace {
// ASCII codes of the command letters: F is used here for reading state and set-up, G for writing
// and for switching modes, D for recordings and their acknowledgement.
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
constexpr uint8_t D = 0x44;

// The set-up bytes of an edited set-up answer: from byte 5, without its header. The command's length
// field is fixed; a shorter answer is padded with zero bytes.
QByteArray ObrazSetupu(const QByteArray& odpowiedz, int dlugosc) {
    // For a QVDL, a 136-byte answer leaves 131 bytes after the header, of which the first 128 are
    // sent. An answer of 5 bytes or fewer would give an image of zeros, so callers should pass a
    // set-up that was read successfully.
    return PoleStalejDlugosci(odpowiedz.mid(5), dlugosc, KrotkieDane::Dopelnij).value();
}

// A page of recordings: page request 0, 1, then the page number.
QByteArray ZadanieStrony(int32_t ilosc) { return BajtySlowa(1) + BajtySlowa(ilosc); }

// A channel value divided by 10 as many times as the divisor says.
double Podziel(int16_t surowa, int podzielnik) {
    // The raw value is signed: -235 with divisor 1 gives -23.5 and with divisor 2 gives -2.35.
    double v = surowa;
    for (int i = 0; i < podzielnik; ++i) v /= 10.0;
    return v;
}
}  // namespace

uint32_t BajtyRejestracjiQVDL(const QByteArray& r, int n) {
    // The 4-byte counters start at byte 26. Sensor 1 needs 30 bytes and sensor 32, at bytes 150 to
    // 153, needs 154; n is tested first so that the offset cannot become negative.
    if (n < 1 || n > 32 || r.size() < 30 + 4 * (n - 1)) return 0;
    return Slowo32(r, 26 + 4 * (n - 1));
}

KodWynikuKomunikacji DekodujOdczytZCentralkiKablowej(int n, TDaneQVT& d, const QByteArray& odp, int typ) {
    if (n < 1 || n > 32 || odp.size() < DlugoscRejestrowQVDL) {
        d.temperatura = Wartosci::BrakKomunikacji;
        d.wilg = Wartosci::BrakKomunikacji;
        return Kod::KrotkaOdpowiedz;
    }
    // One bit per sensor from byte 22, inverted: a set bit gives false. Sensor 10 is bit 1 of byte
    // 23. This is set before the status test, so it is updated even when the values turn out not
    // to be valid.
    d.Drzwi = !(Bajt(odp, 22 + (n - 1) / 8) & (1 << ((n - 1) % 8)));
    // Each sensor has 8 bytes from byte 155: status, then for each channel a byte with unit and
    // divisor and a 2-byte value. Sensor 10 starts at 227, and sensor 32 at 403, still inside the
    // 412 bytes.
    const int b = 155 + 8 * (n - 1);
    const uint8_t status = Bajt(odp, b);
    // A valid status has a non-zero high half and a zero low half: 0x10 passes, while 0x00 and
    // 0x11 are refused.
    if ((status & 0xF0) == 0 || (status & 0x0F) != 0) {
        d.temperatura = Wartosci::BrakKomunikacji;
        d.wilg = Wartosci::BrakKomunikacji;
        return Kod::KrotkaOdpowiedz;
    }
    auto podzielnik = [&](uint8_t bajt) {
        // The low half of the byte counts as a divisor for type 8 alone. Other types are always in
        // tenths, and so is type 8 when the half is 0.
        if (typ != 8) return 1;
        const int p = bajt & 0x0F;
        return p == 0 ? 1 : p;
    };
    d.podzielnik1 = podzielnik(Bajt(odp, b + 1));
    d.podzielnik2 = podzielnik(Bajt(odp, b + 4));
    const int16_t w1 = SlowoZeZnakiem(odp, b + 2);
    const int16_t w2 = SlowoZeZnakiem(odp, b + 5);
    // The marker of a missing channel is compared with the raw word, before division. Type 8 uses
    // 0x7FFF, so there -3000 is an ordinary value, -30.0 with divisor 2.
    auto brak = [&](int16_t w) { return typ == 8 ? w == 0x7FFF : w == -3000; };
    d.temperatura = brak(w1) ? Wartosci::BrakKanalu : Podziel(w1, d.podzielnik1);
    d.wilg = brak(w2) ? Wartosci::BrakKanalu : Podziel(w2, d.podzielnik2);
    d.typ_jednostki = Bajt(odp, b + 1) >> 4;
    d.typ_jednostki2 = Bajt(odp, b + 4) >> 4;
    d.ZamienioneJednostki = false;
    // Unit 2 belongs in wilg, so a sensor that sends it first has its values and units exchanged:
    // units 2 and 0 become 0 and 2. The flag tells the caller that this happened. Type 16 is left
    // out because its units are fixed below.
    if (d.typ_jednostki == 2 && typ != 16) {
        std::swap(d.temperatura, d.wilg);
        d.ZamienioneJednostki = true;
        d.typ_jednostki = d.typ_jednostki2;
        d.typ_jednostki2 = 2;
    }
    if (typ == 17) {
        // Type 17 sends one 32-bit number, with the high half in the second channel's word: 0x0001
        // there and 0x0002 in the first give 65538. This must follow the general decoding, whose
        // values it replaces. The shift is done unsigned and the sign is applied afterwards.
        const uint32_t v = uint32_t(Slowo(odp, b + 5)) << 16 | Slowo(odp, b + 2);
        d.temperatura = int32_t(v);
        d.wilg = Wartosci::BrakKanalu;
        d.typ_jednostki = 19;
        d.Drzwi = false;
    }
    if (typ == 16) {
        d.typ_jednostki = 21;
        d.typ_jednostki2 = 0;
        d.Drzwi = false;
    }
    return Kod::OK;
}

bool DekodujQVSA(const QByteArray& odp, int typ, bool ignoruj03bar, const QDateTime& teraz, TDaneQVT& d,
                 TDaneQVSA& s) {
    if (odp.size() < DlugoscStanuQVSA) return false;
    s.temp = SlowoZeZnakiem(odp, 5) / 10.0;
    s.tempPar = SlowoZeZnakiem(odp, 7) / 10.0;
    s.wilg = Bajt(odp, 9);
    const uint8_t c = Bajt(odp, 10);
    // With the option on, a byte of 4 gives no value and 5 gives 0.5.
    s.cisnienie = ignoruj03bar && c <= 4 ? Wartosci::BrakWilgotnosci : c / 10.0;
    s.ZadTempKomory = SlowoZeZnakiem(odp, 11) / 10.0;
    s.ZadTempParownika = SlowoZeZnakiem(odp, 13) / 10.0;
    s.ZadWilgotnosc = Bajt(odp, 9);
    const uint8_t diody = Bajt(odp, 17);
    // The position in the table is the bit number, so the order must not change: 0x81 lights
    // Dioda_sprezarka and Dioda_alarm.
    bool* pd[8] = {&s.Dioda_sprezarka, &s.Dioda_odtajanie, &s.Dioda_wentylator, &s.Dioda_R4,
                   &s.Dioda_T,         &s.Dioda_Wilgoc,    &s.Dioda_Klucz,      &s.Dioda_alarm};
    for (int i = 0; i < 8; ++i) *pd[i] = diody & (1 << i);
    const uint8_t we = Bajt(odp, 18);
    // Seven inputs are taken from bits 0 to 6; bit 7 is not read.
    bool* pw[7] = {&s.WE_sprezarka, &s.WE_odtajanie, &s.WE_wentylator, &s.WE_R4,
                   &s.WE_Alarm,     &s.drzwi,        &s.wejscieKontr2};
    for (int i = 0; i < 7; ++i) *pw[i] = we & (1 << i);
    // Cleared first, so that the time of an earlier reading cannot remain if this one does not
    // decode.
    s.DataCzas = QDateTime();
    DekodujCzasUrzadzenia(odp, 22, s.DataCzas);
    s.Reg_adres = int32_t(Slowo32(odp, 28));
    s.AlarmAdres = int32_t(Slowo32(odp, 32));
    s.ControlMode = Bajt(odp, 36);
    s.Wersja = Slowo(odp, 37);
    s.AlarmStatus = Slowo(odp, 39);

    if (typ == 1) {
        d.temperatura = s.temp;
        d.wilg = s.wilg;
        d.typ_jednostki2 = 2;
        // Bit 5 is the same input as s.drzwi, but inverted here to follow the sense of Drzwi in
        // the QVDL decoder.
        d.Drzwi = !(we & 0x20);
    } else {
        d.temperatura = s.tempPar;
        d.wilg = s.cisnienie;
        d.typ_jednostki2 = 3;
        d.Drzwi = false;
    }
    d.Diody = diody;
    // Marker numbers are replaced in dane alone; SAdane keeps them as received. Exact comparison
    // works because a raw -3000 divided by 10.0 is exactly -300.0.
    for (double* v : {&d.temperatura, &d.wilg}) {
        if (*v == -300.0) *v = Wartosci::BrakKanalu;
        else if (*v == 120.0) *v = Wartosci::BrakWilgotnosci;
    }
    d.czas_odczytu = teraz;
    return true;
}

KodWynikuKomunikacji OdczytajRejestryQVDL(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x00), DlugoscRejestrowQVDL, data, trans);
}

KodWynikuKomunikacji OdczytajSetupQVDL(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x05), 136, data, trans);
}

KodWynikuKomunikacji ZapiszSetupQVDL(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                     const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x05, ObrazSetupu(data, DlugoscSetupuQVDL)), 7, trans, true);
}

KodWynikuKomunikacji ZapiszCzasCentralkiQVDL(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                             const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x06, KodujCzasUrzadzenia(czas)), 7, trans);
}

KodWynikuKomunikacji OdczytajRejestracjeQVDL(TFkomunikacja& k, QByteArray& data, int32_t nrczujnika, int32_t ilosc,
                                             uint8_t adres, const TParamTrans& trans) {
    // The sensor number follows the page as one byte, so the answer is compared below with the
    // same low 8 bits.
    const QByteArray p = ZadanieStrony(ilosc) + char(nrczujnika & 0xFF);
    // A page of another sensor is handed out and gives 3.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, D, 0x01, p), DlugoscStronyQVDL, trans, [&](const QByteArray& odp) {
        data = odp;
        return Bajt(odp, 9) == uint8_t(nrczujnika) ? Kod::OK : Kod::KrotkaOdpowiedz;
    });
}

KodWynikuKomunikacji PotwierdzenieRejestryQVDL(TFkomunikacja& k, int32_t nrczujnika, uint8_t adres,
                                               const TParamTrans& trans) {
    // The acknowledgement names its sensor, since a QVDL keeps recordings per sensor; the QVSA
    // version carries no data.
    return WykonajKomende(k, ZbudujRamke(adres, D, 0x02, QByteArray(1, char(nrczujnika))), 7, trans, true);
}

KodWynikuKomunikacji GotowoscDoSzukaniaQVDL(TFkomunikacja& k, int32_t zalczone, uint8_t adres,
                                            const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0B, QByteArray(1, char(zalczone))), 7, trans, true);
}

KodWynikuKomunikacji SzukanieCzujnikowQVDL(TFkomunikacja& k, int32_t zalczone, uint8_t adres,
                                           const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0C, QByteArray(1, char(zalczone))), 7, trans, true);
}

KodWynikuKomunikacji TrybPrzezroczystyQVDL(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x12), 7, trans, true);
}

KodWynikuKomunikacji OdczytajQVSA(TFkomunikacja& k, TDaneQVT& dane, TDaneQVSA& SAdane, uint8_t adres,
                                  const TParamTrans& trans, int32_t typ) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x00), DlugoscStanuQVSA, trans, [&](const QByteArray& odp) {
        // The option and the clock are read here, once an answer is there to decode, which leaves
        // DekodujQVSA dependent on its arguments alone.
        DekodujQVSA(odp, typ, Ustawienia().QVSA03BARIGNORE, Zegar::teraz(), dane, SAdane);
    });
}

KodWynikuKomunikacji OdczytajSetupQVSA(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x05), 135, data, trans);
}

KodWynikuKomunikacji ZapiszSetupQVSA(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                     const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x05, ObrazSetupu(data, DlugoscSetupuQVSA)), 7, trans, true);
}

// The QVSA takes the QVDL's set-clock request.
KodWynikuKomunikacji ZapiszCzasCentralkiQVSA(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                             const TParamTrans& trans) {
    return ZapiszCzasCentralkiQVDL(k, czas, adres, trans);
}

KodWynikuKomunikacji OdczytajRejestracjeQVSA(TFkomunikacja& k, QByteArray& data, int32_t ilosc, uint8_t adres,
                                             const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, D, 0x01, ZadanieStrony(ilosc)), DlugoscStronyQVSA, data, trans);
}

KodWynikuKomunikacji PotwierdzenieRejestryQVSA(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, D, 0x02), 7, trans, true);
}

KodWynikuKomunikacji ResetujQVSA(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    // Reset is the same request as the acknowledgement of recordings, so a change to that function
    // changes this one too.
    return PotwierdzenieRejestryQVSA(k, adres, trans);
}
