/*
 * Builds request frames for the Omnibloc recorder, hands them to the shared exchange helpers and
 * turns the answers into reading fields, numbers or raw blocks. A read goes from a command
 * function to a frame, then to an exchange that names the expected answer length, then to a
 * decoder that checks the length before it touches a byte. Writes put the sensor number, where
 * there is one, in front of the data, and some settings need several frames sent one after
 * another. No state is kept between calls; the one start-up effect is handing the masking rule to
 * the frame log, so that PINs stay out of it.
 */
#include "komendyomnibloc.h"

#include "komendyzigbit.h"
#include "logramek.h"
#include "wspolne.h"
#include "wymianakomendy.h"
#include "zegar.h"

namespace {
// Function bytes, the ASCII codes of the letters. F carries the reads and G the writes and
// deletions, while J serves identification and both directions of the GSM image. A sub-command has
// meaning only together with its function: 0x30 reads a radio sensor under F but deletes one under
// G.
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
constexpr uint8_t J = 0x4A;

// Alarm limits of a wired sensor: the only numbers sent low byte first.
void dodajSlowoOdNizszego(QByteArray& b, int32_t v) {
    // Two's complement is kept and bits above 16 are dropped: 250 goes out as FA 00 and -50 as CE
    // FF.
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// Writes that take several frames, sent in order: the first failure ends the write and is returned;
// przyjete (when given) counts the frames the device confirmed before it.
struct RamkaZapisu {
    QByteArray ramka;
    // Expected answer length. For the frames listed in this unit it is 7 plus the number of data
    // bytes sent, so four data bytes give 11.
    int dlugoscOdpowiedzi;
};
// Nothing is rolled back on failure, so frames confirmed earlier stay in force on the device. The
// count is written on failure too: if the third frame fails, przyjete is 2 and the third frame's
// result is returned.
KodWynikuKomunikacji zapiszPoKolei(TFkomunikacja& k, std::initializer_list<RamkaZapisu> ramki,
                                   const TParamTrans& trans, int* przyjete) {
    int n = 0;
    KodWynikuKomunikacji w = Kod::OK;
    for (const RamkaZapisu& r : ramki) {
        w = WykonajKomende(k, r.ramka, r.dlugoscOdpowiedzi, trans);
        // Leaving before the increment keeps the failed frame out of the count.
        if (w != Kod::OK) break;
        ++n;
    }
    if (przyjete) *przyjete = n;
    return w;
}

// Registered once with the frame log when this unit is linked.
[[maybe_unused]] const bool maskaZarejestrowana = [] {
    DodajMaskeRamek(ZamaskujRamkeOmnibloc);
    // The value only gives the constant something to hold; the registration above is the purpose
    // of the initialiser.
    return true;
}();

}  // namespace

// Byte 19 gives the kind of reading, which decides how the other bytes are understood. The length
// check comes first because offsets up to 30 are read afterwards, and it guarantees that a short
// answer leaves dane untouched.
bool DekodujRadioOmnibloc(const QByteArray& odp, bool drugikanal, const QDateTime& teraz, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziRadioOmnibloc) return false;
    const int16_t v = SlowoZeZnakiem(odp, drugikanal ? 7 : 9);
    // This byte has three roles: humidity by default, the number of decimal places for kind 6, and
    // the value itself for kind 9.
    const uint8_t dd = Bajt(odp, drugikanal ? 5 : 11);
    dane.flagaBledu = Bajt(odp, 6);
    dane.wilg = dd;
    const uint8_t rodzaj = Bajt(odp, 19);
    switch (rodzaj) {
    case 4: {
        // Kind 4 has its own 32-bit value, used unscaled, and marks a missing channel with 10000
        // instead of -3000.
        const int32_t n = int32_t(Slowo32(odp, 23));
        dane.temperatura = n == 10000 ? Wartosci::BrakKanalu : n;
        break;
    }
    case 6:
        if (v == -3000) {
            dane.temperatura = Wartosci::BrakKanalu;
        } else {
            double w = v;
            // dd is the count of decimal places: v = 1234 with dd = 2 gives 12.34, and dd = 0
            // leaves v as it is.
            for (int i = 0; i < dd; ++i) w /= 10;
            dane.temperatura = w;
        }
        dane.typ_jednostki2 = 2;
        // Here dd was a scale, so it must not remain as a humidity.
        dane.wilg = 0;
        break;
    case 9: dane.temperatura = dd; break;
    default:
        // Tenths of a unit: 253 becomes 25.3. The -3000 marker has to be tested before dividing,
        // or it would show up as -300.0.
        dane.temperatura = v == -3000 ? Wartosci::BrakKanalu : v / 10.0;
        dane.typ_jednostki2 = 2;
        break;
    }
    const int wiek = Slowo(odp, 12);
    // Kind 9 has no separate marker in the switch, so its raw 127 is recognised as missing here.
    const bool brakWartosci = dane.temperatura == Wartosci::BrakKanalu || (dane.temperatura == 127 && rodzaj == 9);
    // A missing value aged 1092 minutes or more becomes "no fresh value" stamped with teraz. At
    // 1091 minutes it keeps its marker and is dated back by its age, as an ordinary reading is.
    if (brakWartosci && wiek >= WiekBrakuSwiezejWartosci) {
        dane.czas_odczytu = teraz;
        dane.temperatura = Wartosci::BrakSwiezejWartosci;
    } else {
        dane.czas_odczytu = teraz.addSecs(-60LL * wiek);
    }
    // A reading older than 300 minutes says nothing about the present link, so its signal is
    // reported as 0. Bit 7 is masked off here and in the battery byte.
    dane.sygnal = wiek <= 300 ? Bajt(odp, 16) & 0x7F : 0;
    dane.bateria = Bajt(odp, 17) & 0x7F;
    const uint8_t flagi = Bajt(odp, 18);
    dane.jestWrej = flagi & 0x01;
    dane.wilgotnosc1 = flagi & 0x02;
    dane.wilgotnosc2 = flagi & 0x04;
    // Must follow the switch, which may have reset wilg. A humidity of 0 is kept here, unlike in
    // the wired decoder.
    if (dane.wilg > 100) dane.wilg = Wartosci::BrakWilgotnosci;
    dane.status = rodzaj;
    dane.Drzwi = rodzaj == 9 && dane.temperatura == 1;
    dane.Drzwi2 = false;
    dane.nadrzedny = Slowo(odp, 7);
    // A 24-bit number, high byte first. Its largest value, 16777215, fits a signed 32-bit integer
    // without turning negative.
    dane.strona_rej = int32_t(uint32_t(Bajt(odp, 28)) << 16 | uint32_t(Bajt(odp, 29)) << 8 | Bajt(odp, 30));
    return true;
}

// Decodes fixed positions with no kind byte to choose between. Temperature and humidity are signed
// tenths, so a humidity word of 455 gives 45.5.
bool DekodujCzujnikOmnibloc(const QByteArray& odp, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziCzujnikOmnibloc) return false;
    const int16_t t = SlowoZeZnakiem(odp, 6);
    const int16_t h = SlowoZeZnakiem(odp, 8);
    // 200 is only a stepping stone: the check for values above 100 further down turns it into the
    // missing-humidity marker.
    dane.wilg = h == -3000 ? 200 : h / 10.0;
    dane.temperatura = DziesiateLubBrakKanalu(t);
    dane.typ_jednostki2 = 2;
    // Second, minute, hour, day, month, year - 2000.
    ZlozCzas(Bajt(odp, 17), Bajt(odp, 16), Bajt(odp, 15), Bajt(odp, 14), Bajt(odp, 13), Bajt(odp, 12),
             dane.czas_odczytu);
    // Fixed values for fields this decoder takes nothing from the answer for. flagaBledu,
    // wilgotnosc1 and wilgotnosc2 are not written at all and keep what the caller had in them.
    dane.strona_rej = 0;
    dane.sygnal = 0;
    dane.bateria = 0;
    dane.jestWrej = false;
    // A wired humidity of exactly 0 also counts as missing.
    if (dane.wilg > 100 || dane.wilg == 0) dane.wilg = Wartosci::BrakWilgotnosci;
    dane.status = 0;
    dane.Drzwi = Bajt(odp, 11) == 1;
    dane.Drzwi2 = false;
    dane.nadrzedny = 0;
    return true;
}

bool DekodujNumerRejOmnibloc(const QByteArray& odp, int32_t& numer) {
    if (odp.size() < DlugoscOdpowiedziNumerRejOmnibloc) return false;
    // Bytes 01 02 03 give 66051. The unsigned casts keep the shifts clear of sign extension.
    numer = int32_t(uint32_t(Bajt(odp, 6)) << 16 | uint32_t(Bajt(odp, 7)) << 8 | Bajt(odp, 8));
    return true;
}

bool DekodujSoftOmnibloc(const QByteArray& odp, uint32_t& data, uint32_t& nrseryjny) {
    if (odp.size() < DlugoscOdpowiedziSoftOmnibloc) return false;
    nrseryjny = Slowo32OdNizszego(odp, 7);
    data = Slowo32OdNizszego(odp, 11);
    return true;
}

QByteArray KodujAlarmOmniblocRadio(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                                   int32_t haktywne, int32_t opoznienie) {
    // The added character is a real zero byte; an empty string literal in its place would append
    // nothing.
    return KodujAlarmZigBit(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie) + '\0';
}

QByteArray KodujNazweOmnibloc(const QString& nazwa, int dlugosc) {
    // Polish letters are replaced before the text is turned into bytes and cut, so the limit
    // applies to the replaced text. Dopelnij pads a short name instead of refusing it, which is
    // why the result is taken without a check.
    return PoleStalejDlugosci(BajtyTekstu(UsunPolskieZnaki(nazwa)), dlugosc, KrotkieDane::Dopelnij).value();
}

// Edits the logged copy in place. Any new command that carries a PIN needs its own rule here.
void ZamaskujRamkeOmnibloc(QByteArray& ramka, const QByteArray& zadanie) {
    const auto komenda = [&](uint8_t f, uint8_t sub) {
        // The request is tested as well as the frame itself, so an answer that fails to echo its
        // function is still masked on the strength of what was asked.
        return RamkaKomendy(ramka, f, sub) || RamkaKomendy(zadanie, f, sub);
    };
    // PIN entry: the PIN from byte 5, in the request and in the answer that echoes it.
    if (komenda(G, 0x55)) ZamaskujBajty(ramka, 5, 4);
    // GSM settings image (answer of the read, request and answer of the write) from byte 5: the SIM
    // PIN, and the image's own CRC, which is computed over the PIN.
    if (komenda(J, 0x0C) || komenda(J, 0x0D)) {
        // With the image starting at byte 5, the PIN covers bytes 5 to 8 and the CRC bytes 515 and
        // 516.
        ZamaskujBajty(ramka, 5 + ObrazGSMPIN, DlugoscPINGSM);
        ZamaskujBajty(ramka, 5 + ObrazGSMCRC, 2);
    }
}

KodWynikuKomunikacji odczytRadioOmnibloc(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                         int32_t nr_w_centrali, const TParamTrans& trans, bool drugikanal) {
    // Cleared before the exchange, so a failed read does not leave the flag of an earlier one.
    dane.flagaBledu = 0;
    const QByteArray ramka = ZbudujRamke(adres, F, 0x30, BajtySlowa(nr_w_centrali));
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziRadioOmnibloc, trans, [&](const QByteArray& odp) {
        r = odp;
        // The clock is read after the answer has arrived, because the decoder subtracts the
        // value's age from this moment.
        DekodujRadioOmnibloc(odp, drugikanal, Zegar::teraz(), dane);
    });
}

KodWynikuKomunikacji OdczytajCzujnikOmnibloc(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, int32_t nr_w_centrali,
                                             const TParamTrans& trans) {
    const QByteArray ramka = ZbudujRamke(adres, F, 0x15, BajtySlowa(nr_w_centrali));
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziCzujnikOmnibloc, trans, [&](const QByteArray& odp) {
        DekodujCzujnikOmnibloc(odp, dane);
    });
}

KodWynikuKomunikacji OdczytajNumerRejOmnibloc(TFkomunikacja& k, int32_t& dane, uint8_t adres,
                                              const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x09), DlugoscOdpowiedziNumerRejOmnibloc, trans,
                            [&](const QByteArray& odp) { DekodujNumerRejOmnibloc(odp, dane); });
}

KodWynikuKomunikacji OdczytajSoftOmnibloc(TFkomunikacja& k, uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                          const TParamTrans& trans, int32_t typ) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, J, typ == 14 ? 0xAB : 0x00),
                                                  DlugoscOdpowiedziSoftOmnibloc, odp, trans, true);
    // A missing function echo still lets the numbers through, while w reports it to the caller.
    // The decoder's own length check protects against an answer too short to hold them.
    if (w == Kod::OK || w == Kod::BrakEchaFunkcji) DekodujSoftOmnibloc(odp, data, nrseryjny);
    return w;
}

KodWynikuKomunikacji ZapiszCzasCentralkiOmnibloc(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                 const TParamTrans& trans) {
    return UstawZegarZOdpowiedzia(k, ZbudujRamke(adres, G, 0x04, KodujCzasUrzadzenia(czas)),
                                  DlugoscOdpowiedziCzasOmnibloc, czas, trans);
}

KodWynikuKomunikacji OdczytajRejestracjeCentralkiOmnibloc(TFkomunikacja& k, QByteArray& data, int32_t nr_strony,
                                                          uint8_t adres, const TParamTrans& trans) {
    // The record starts at byte 9 of the answer: 9 + 64 = 73, leaving two more bytes of the
    // expected 75.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x0C, BajtySlowa32(nr_strony)),
                             DlugoscOdpowiedziRejestracjiOmnibloc, data, trans, 9, DlugoscRekorduOmnibloc);
}

KodWynikuKomunikacji OdczytajSektorCentralkiOmnibloc(TFkomunikacja& k, QByteArray& data, int32_t nr_strony,
                                                     uint8_t adres, const TParamTrans& trans) {
    // Same layout as a single record, with 512 data bytes: 9 + 512 + 2 = 523.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x60, BajtySlowa32(nr_strony)), DlugoscOdpowiedziSektoraOmnibloc,
                             data, trans, 9, DlugoscSektoraOmnibloc);
}

KodWynikuKomunikacji OdczytajAllNodesOmnibloc(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                              const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x05), DlugoscOdpowiedziWezlowOmnibloc, data, trans);
}

KodWynikuKomunikacji OdczytajPamiecRadioOmnibloc(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                 const TParamTrans& trans) {
    // OdczytajBlok, not OdczytajOdpowiedz, is used here because this table is handed back even
    // without the function echo.
    return OdczytajBlok(k, ZbudujRamke(adres, F, 0x31), DlugoscOdpowiedziPamieciRadioOmnibloc, data, trans);
}

// Each frame stands alone and therefore repeats the sensor number. A partial failure leaves mixed
// settings: with przyjete at 2, the switches and the delay are new while both pairs of limits are
// still the old ones. Calling again resends all four frames from the first.
KodWynikuKomunikacji ZapiszAlarmyOmnibloc(TFkomunikacja& k, int32_t nr, bool at, bool ah, int32_t czas, int32_t tg,
                                          int32_t td, int32_t hg, int32_t hd, uint8_t adres,
                                          const TParamTrans& trans, int* przyjete) {
    QByteArray przelaczniki = BajtySlowa(nr);
    przelaczniki.append(char(at ? 1 : 0)).append(char(ah ? 1 : 0));
    QByteArray opoznienie = BajtySlowa(nr);
    // One byte only: 0 to 255 pass unchanged, whereas 300 would go out as 44.
    opoznienie.append(char(czas & 0xFF));
    QByteArray temperatury = BajtySlowa(nr);
    dodajSlowoOdNizszego(temperatury, tg);
    dodajSlowoOdNizszego(temperatury, td);
    QByteArray wilgotnosci = BajtySlowa(nr);
    dodajSlowoOdNizszego(wilgotnosci, hg);
    dodajSlowoOdNizszego(wilgotnosci, hd);
    return zapiszPoKolei(k,
                         {{ZbudujRamke(adres, G, 0x26, przelaczniki), 11},
                          {ZbudujRamke(adres, G, 0x29, opoznienie), 10},
                          {ZbudujRamke(adres, G, 0x27, temperatury), 13},
                          {ZbudujRamke(adres, G, 0x28, wilgotnosci), 13}},
                         trans, przyjete);
}

KodWynikuKomunikacji WyslijAlarmOmniblocRadio(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax,
                                              int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie,
                                              int32_t adresczuj, uint8_t adres, const TParamTrans& trans) {
    const QByteArray dane =
        BajtySlowa(adresczuj) + KodujAlarmOmniblocRadio(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie);
    // Two bytes of sensor number and the 12-byte alarm block make 14 data bytes, hence the 21-byte
    // answer.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x50, dane), 21, trans);
}

// Each offset travels as the low byte of its value, so -5 is sent as FB and only -128 to 127 keep
// their meaning as a signed byte. If the second frame fails, the temperature offset has already
// been accepted.
KodWynikuKomunikacji WyslijOfsetyOmnibloc(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj,
                                          uint8_t adres, const TParamTrans& trans, int* przyjete) {
    return zapiszPoKolei(k,
                         {{ZbudujRamke(adres, G, 0x0C, BajtySlowa(adresczuj) + QByteArray(1, char(tof & 0xFF))), 10},
                          {ZbudujRamke(adres, G, 0x25, BajtySlowa(adresczuj) + QByteArray(1, char(wof & 0xFF))), 10}},
                         trans, przyjete);
}

KodWynikuKomunikacji WyslijOfsetyRadioOmnibloc(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj,
                                               uint8_t adres, const TParamTrans& trans) {
    // Both offsets share one frame here, so the half-applied state possible with the wired sensors
    // does not arise between frames.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x32, BajtySlowa(adresczuj) + KodujOfsetyZigBit(tof, wof)), 10,
                   trans);
}

KodWynikuKomunikacji WyslijNazweCzujnikaOmnibloc(TFkomunikacja& k, const QString& nazwa, int32_t adresczuj,
                                                 uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x20, BajtySlowa(adresczuj) + KodujNazweOmnibloc(nazwa, 16)), 25,
                   trans);
}

KodWynikuKomunikacji WyslijNazweCzujnikaRadioOmnibloc(TFkomunikacja& k, const QString& nazwa, int32_t adresczuj,
                                                      uint8_t adres, const TParamTrans& trans) {
    // Radio names have 30 bytes against 16 for wired ones. The expected answer is only 7 bytes,
    // the length used for a command without data, so the name is not echoed back.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x34, BajtySlowa(adresczuj) + KodujNazweOmnibloc(nazwa, 30)), 7,
                   trans);
}

KodWynikuKomunikacji ZapiszKonfigRadioOmnibloc(TFkomunikacja& k, int32_t nr_czujnika, const QByteArray& data,
                                               uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x31, BajtySlowa(nr_czujnika) + KodujKonfigZigBit(data)), 10,
                   trans);
}

KodWynikuKomunikacji ZapiszFreqOmnibloc(TFkomunikacja& k, int32_t data, int32_t nr_czuj, uint8_t adres,
                                        const TParamTrans& trans) {
    // The interval occupies one byte, so 1 to 255 go out unchanged.
    const char interwal = char((data == 0 ? 1 : data) & 0xFF);
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x21, BajtySlowa(nr_czuj) + QByteArray(1, interwal)), 10, trans);
}

KodWynikuKomunikacji OdczytajFreqOmnibloc(TFkomunikacja& k, int32_t& data, int32_t nr_czuj, uint8_t adres,
                                          const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x14, BajtySlowa(nr_czuj)), 8, odp, trans);
    // data keeps its previous value unless the exchange succeeded and byte 5 is present.
    if (w == Kod::OK && odp.size() > 5) data = Bajt(odp, 5);
    return w;
}

KodWynikuKomunikacji ZmienJednoskeOmnibloc(TFkomunikacja& k, uint8_t adres, uint8_t jedn, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x23, QByteArray(1, char(jedn))), 8, trans, true);
}

KodWynikuKomunikacji UsunCzujnikZCentraliOmnibloc(TFkomunikacja& k, int32_t nr_w_centr, uint8_t adres,
                                                  const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x22, BajtySlowa(nr_w_centr)), 9, trans);
}

KodWynikuKomunikacji UsunCzujnikZCentraliRadioOmnibloc(TFkomunikacja& k, int32_t nr_w_centr, uint8_t adres,
                                                       const TParamTrans& trans) {
    // Differs from the wired deletion only in the sub-command, 0x30 instead of 0x22, so the caller
    // must know which kind of sensor the number belongs to.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x30, BajtySlowa(nr_w_centr)), 9, trans);
}

KodWynikuKomunikacji kasujCentralkeOmnibloc(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    // Takes effect without any question asked here; confirmation is up to the caller. The same
    // sub-command under J writes the GSM image, so the function byte matters.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0D), 7, trans);
}

KodWynikuKomunikacji OdczytajGSMOmnibloc(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                         const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, J, 0x0C), DlugoscOdpowiedziGSMOmnibloc, data, trans);
}

KodWynikuKomunikacji WyslijGSMOmnibloc(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                       const TParamTrans& trans) {
    // The CRC at image bytes 510 and 511 is sent exactly as found in data. The caller must compute
    // it after the last change to the image, and a shortened image would carry padding in its
    // place.
    const QByteArray obraz = PoleStalejDlugosci(data, DlugoscObrazuGSMOmnibloc, KrotkieDane::Dopelnij).value();
    return WykonajKomende(k, ZbudujRamke(adres, J, 0x0D, obraz), DlugoscOdpowiedziGSMOmnibloc, trans);
}

KodWynikuKomunikacji OmniblocSprawdzPIN(TFkomunikacja& k, int32_t& status, uint8_t adresRS, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adresRS, F, 0x57), 8, odp, trans);
    // Here status is the device's own byte, not a fixed 0 as in the other GSM commands, and it
    // stays unchanged on failure.
    if (w == Kod::OK && odp.size() > 5) status = Bajt(odp, 5);
    return w;
}

KodWynikuKomunikacji OmniblocWprowadzPIN(TFkomunikacja& k, int32_t& status, const QString& PIN, uint8_t adresRS,
                                         const TParamTrans& trans) {
    const auto pin = PoleStalejDlugosci(BajtyTekstu(PIN), DlugoscPINOmnibloc, KrotkieDane::Odmow);
    // A PIN that is too short is refused before anything is sent. The code is the one for a short
    // answer, so the caller cannot tell the two apart from the result alone.
    if (!pin) return Kod::KrotkaOdpowiedz;
    const KodWynikuKomunikacji w = WykonajKomende(k, ZbudujRamke(adresRS, G, 0x55, *pin), 11, trans);
    // 0 is written only on success; otherwise status keeps the caller's value, so the returned
    // result is what should be tested.
    if (w == Kod::OK) status = 0;
    return w;
}

KodWynikuKomunikacji OmniblocOdczytajCentrumSMS(TFkomunikacja& k, int32_t& status, QString& centrum,
                                                uint8_t adresRS, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adresRS, F, 0x56), 19, trans, [&](const QByteArray& odp) {
        status = 0;
        // The twelve bytes are taken as they come, one character each, with no padding trimmed.
        centrum = QString::fromLatin1(odp.mid(5, 12));
    });
}

KodWynikuKomunikacji OmniblocZapiszCentrumSMS(TFkomunikacja& k, int32_t& status, const QString& centrum,
                                              uint8_t adresRS, const TParamTrans& trans) {
    // Odmow refuses a number shorter than 12 characters instead of padding it, so an incomplete
    // one never replaces the number in the device.
    const auto numer = PoleStalejDlugosci(BajtyTekstu(centrum), DlugoscCentrumSMSOmnibloc, KrotkieDane::Odmow);
    if (!numer) return Kod::KrotkaOdpowiedz;
    const KodWynikuKomunikacji w = WykonajKomende(k, ZbudujRamke(adresRS, G, 0x56, *numer), 19, trans);
    if (w == Kod::OK) status = 0;
    return w;
}

KodWynikuKomunikacji OmniblocPoziomsygnaluGSM(TFkomunikacja& k, int32_t& status, int32_t& poziom, uint8_t adresRS,
                                              const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adresRS, F, 0x58), 8, odp, trans);
    if (w == Kod::OK && odp.size() > 5) {
        status = 0;
        // The raw byte is passed on without conversion to any unit. Both outputs change together
        // or not at all.
        poziom = Bajt(odp, 5);
    }
    return w;
}
