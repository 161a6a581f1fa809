/*
 * Builds the request frames of the ZigBit radio controller and decodes its answers. Each command
 * function pairs a frame from ZbudujRamke with the answer length it expects and passes both to an
 * exchange helper, which returns the result code. Decoded values and raw answers reach the caller
 * through reference parameters, and nothing is kept between calls. The Koduj functions build only
 * the data that follows the sensor number, so they can be checked without a link.
 */
#include "komendyzigbit.h"

#include "wymianakomendy.h"
#include "zegar.h"

namespace {
// Function byte of the read requests, ASCII 'F'; the commands that write or control use G, ASCII
// 'G'.
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
}  // namespace

// The length test comes before the first assignment, which is what keeps dane unchanged on a short
// answer. The current time comes in as teraz, so the same bytes and moment give the same result.
bool DekodujRadioZigBit(const QByteArray& odp, const QDateTime& teraz, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziRadioZigBit) return false;
    // Kept as the raw integer so the no-channel mark -3000 is compared exactly, before any
    // scaling.
    const int16_t v = SlowoZeZnakiem(odp, 9);
    dane.wilg = Bajt(odp, 11);
    const uint8_t rodzaj = Bajt(odp, 19);
    switch (rodzaj) {
    // This kind takes its value from the 32-bit field at byte 23 and ignores the word at byte 9.
    // The value is stored unscaled, 10000 stands for no channel, and typ_jednostki2 keeps what the
    // caller had in it.
    case 4: {
        const int32_t n = int32_t(Slowo32(odp, 23));
        dane.temperatura = n == 10000 ? Wartosci::BrakKanalu : n;
        break;
    }
    // Whole units: a raw 235 is stored as 235.0, while the default branch turns the same raw value
    // into 23.5.
    case 6:
        dane.temperatura = v == -3000 ? Wartosci::BrakKanalu : double(v);
        dane.typ_jednostki2 = 2;
        break;
    default:
        dane.temperatura = v == -3000 ? Wartosci::BrakKanalu : v / 10.0;
        dane.typ_jednostki2 = 2;
        break;
    }
    // The age is in minutes: a word of 90 puts the reading 5400 seconds before teraz. The LL
    // suffix makes the product 64-bit.
    dane.czas_odczytu = teraz.addSecs(-60LL * Slowo(odp, 12));
    dane.strona_rej = Slowo(odp, 14);
    // The top bit is not part of the value here or in bateria: 0xE4 gives 0x64, which is 100.
    dane.sygnal = Bajt(odp, 16) & 0x7F;
    dane.bateria = Bajt(odp, 17) & 0x7F;
    dane.jestWrej = Bajt(odp, 18) & 0x01;
    if (dane.wilg > 100) dane.wilg = Wartosci::BrakWilgotnosci;
    dane.status = rodzaj;
    // Cleared explicitly so that a reused dane does not keep door states from an earlier reading.
    dane.Drzwi = false;
    dane.Drzwi2 = false;
    dane.nadrzedny = Slowo(odp, 7);
    return true;
}

// Cutting to 10 bytes before padding keeps bytes 10 to 26 of the field zero even when data is
// longer.
QByteArray KodujKonfigZigBit(const QByteArray& data) {
    const QByteArray konfiguracja = data.left(DlugoscKonfiguracjiZigBit);
    return PoleStalejDlugosci(konfiguracja, DlugoscPolaKonfiguracjiZigBit, KrotkieDane::Dopelnij).value();
}

// Only wof values from -128 to 127 keep their meaning: 200 is 0xC8 in the low byte and goes out as
// -56.
QByteArray KodujOfsetyZigBit(int16_t tof, int16_t wof) {
    return BajtySlowa(tof) + BajtySlowa(int8_t(wof & 0xFF));
}

// The delay takes one byte, so 1 to 255 go out unchanged. The caller puts the sensor number in
// front of this block.
QByteArray KodujAlarmZigBit(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                            int32_t haktywne, int32_t opoznienie) {
    return QByteArray(1, char((opoznienie <= 0 ? 1 : opoznienie) & 0xFF)) +
           KodujProgiAlarmu(tmax, tmin, hmax, hmin, taktywne, haktywne);
}

KodWynikuKomunikacji odczytRadioZIGBEE(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                       int32_t nr_w_centrali, const TParamTrans& trans) {
    const QByteArray ramka = ZbudujRamke(adres, F, 0x02, BajtySlowa(nr_w_centrali));
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziRadioZigBit, trans, [&](const QByteArray& odp) {
        // The whole answer is copied out before decoding. The clock is read here, after the
        // exchange, so time spent waiting for the controller does not shift czas_odczytu.
        r = odp;
        DekodujRadioZigBit(odp, Zegar::teraz(), dane);
    });
}

KodWynikuKomunikacji OdczytajFlashCentralkiZigBit(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                  uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x0D, BajtySlowa(nr_w_centr)), DlugoscOdpowiedziFlashZigBit, data,
                             trans);
}

KodWynikuKomunikacji OdczytajDataFlashCentralkiZigBit(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                      int32_t nr_strony, uint8_t adres, const TParamTrans& trans) {
    // The sensor number comes first and the page number second, each as a 16-bit word. The answer
    // length is the same as for the flash header, so the sub-command is what separates the two
    // requests.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x09, BajtySlowa(nr_w_centr) + BajtySlowa(nr_strony)),
                             DlugoscOdpowiedziFlashZigBit, data, trans);
}

KodWynikuKomunikacji SzukajCentralkeZigbit(TFkomunikacja& k, int32_t& soft, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0xFA), 8, trans,
                            [&](const QByteArray& odp) { soft = Bajt(odp, 5); });
}

KodWynikuKomunikacji OdczytajPamiecCentralkiZigBit(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans) {
    return OdczytajBlok(k, ZbudujRamke(adres, F, 0x0B), DlugoscOdpowiedziPamieciZigBit, data, trans);
}

KodWynikuKomunikacji kasujCentralkeZigBee(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x15), 7, trans);
}

KodWynikuKomunikacji StartRejZIGBEE(TFkomunikacja& k, int32_t nr_czuj, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0B, BajtySlowa(nr_czuj)), 10, trans);
}

KodWynikuKomunikacji STOPRejZIGBEE(TFkomunikacja& k, int32_t nr_czuj, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0E, BajtySlowa(nr_czuj)), 10, trans);
}

KodWynikuKomunikacji ZapiszKonfigZIGBEE(TFkomunikacja& k, int32_t nr_czujnika, const QByteArray& data, uint8_t adres,
                                        const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x12, BajtySlowa(nr_czujnika) + KodujKonfigZigBit(data)), 10, trans);
}

KodWynikuKomunikacji WyslijOfsetyZigBit(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres,
                                        const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x14, BajtySlowa(adresczuj) + KodujOfsetyZigBit(tof, wof)), 10,
                          trans);
}

KodWynikuKomunikacji WyslijAlarmZig(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                    int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj,
                                    uint8_t adres, const TParamTrans& trans) {
    // Sent as the controller family has always received it: 20 bytes under a length field of 21.
    const QByteArray dane =
        BajtySlowa(adresczuj) + KodujAlarmZigBit(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie);
    // The length field is passed in and not taken from dane, so a change to the size of dane would
    // not alter it.
    return WykonajKomende(k, RamkaStalejDlugosci(adres, G, 0x29, PoleDlugosciAlarmuZigBit, dane), 7, trans);
}

KodWynikuKomunikacji ZapiszAdresZigBit(TFkomunikacja& k, uint8_t adres, int32_t nowyadres, const TParamTrans& trans) {
    // The request still goes to the current address adres; the new one travels as a single byte,
    // the low 8 bits of nowyadres.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x11, QByteArray(1, char(nowyadres & 0xFF))), 8, trans, true);
}
