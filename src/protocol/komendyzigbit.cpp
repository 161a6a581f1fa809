#include "komendyzigbit.h"

#include "wymianakomendy.h"
#include "zegar.h"

namespace {
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;

void dodajSlowo(QByteArray& b, int32_t v) { b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF)); }
QByteArray numer(int32_t n) {
    QByteArray b;
    dodajSlowo(b, n);
    return b;
}
KodWynikuKomunikacji komenda(TFkomunikacja& k, const QByteArray& ramka, int dlugosc, const TParamTrans& trans,
                             bool echoFunkcji = false) {
    QByteArray odp;
    return WymianaKomendy(k, ramka, dlugosc, odp, trans, echoFunkcji);
}
}  // namespace

bool DekodujRadioZigBit(const QByteArray& odp, const QDateTime& teraz, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziRadioZigBit) return false;
    const int16_t v = SlowoZeZnakiem(odp, 9);
    dane.wilg = Bajt(odp, 11);
    const uint8_t rodzaj = Bajt(odp, 19);
    switch (rodzaj) {
    case 4: {
        const int32_t n = int32_t(uint32_t(Bajt(odp, 23)) << 24 | uint32_t(Bajt(odp, 24)) << 16 |
                                  uint32_t(Bajt(odp, 25)) << 8 | uint32_t(Bajt(odp, 26)));
        dane.temperatura = n == 10000 ? Wartosci::BrakKanalu : n;
        break;
    }
    case 6:
        dane.temperatura = v == -3000 ? Wartosci::BrakKanalu : double(v);
        dane.typ_jednostki2 = 2;
        break;
    default:
        dane.temperatura = v == -3000 ? Wartosci::BrakKanalu : v / 10.0;
        dane.typ_jednostki2 = 2;
        break;
    }
    dane.czas_odczytu = teraz.addSecs(-60LL * Slowo(odp, 12));
    dane.strona_rej = Slowo(odp, 14);
    dane.sygnal = Bajt(odp, 16) & 0x7F;
    dane.bateria = Bajt(odp, 17) & 0x7F;
    dane.jestWrej = Bajt(odp, 18) & 0x01;
    if (dane.wilg > 100) dane.wilg = Wartosci::BrakWilgotnosci;
    dane.status = rodzaj;
    dane.Drzwi = false;
    dane.Drzwi2 = false;
    dane.nadrzedny = Slowo(odp, 7);
    return true;
}

QByteArray KodujKonfigZigBit(const QByteArray& data) {
    QByteArray b = data.left(10);
    b.append(QByteArray(27 - b.size(), '\0'));
    return b;
}

QByteArray KodujOfsetyZigBit(int16_t tof, int16_t wof) {
    QByteArray b;
    dodajSlowo(b, tof);
    dodajSlowo(b, int8_t(wof & 0xFF));
    return b;
}

QByteArray KodujAlarmZigBit(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                            int32_t haktywne, int32_t opoznienie) {
    QByteArray b;
    b.append(char((opoznienie <= 0 ? 1 : opoznienie) & 0xFF));
    b.append(char(taktywne & 0xFF));
    dodajSlowo(b, tmax);
    dodajSlowo(b, tmin);
    b.append(char(haktywne & 0xFF));
    dodajSlowo(b, hmax);
    dodajSlowo(b, hmin);
    return b;
}

KodWynikuKomunikacji odczytRadioZIGBEE(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                       int32_t nr_w_centrali, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x02, numer(nr_w_centrali)),
                                                  DlugoscOdpowiedziRadioZigBit, odp, trans);
    if (w == Kod::OK) {
        r = odp;
        DekodujRadioZigBit(odp, Zegar::teraz(), dane);
    }
    return w;
}

KodWynikuKomunikacji OdczytajFlashCentralkiZigBit(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                  uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w =
        WymianaKomendy(k, ZbudujRamke(adres, F, 0x0D, numer(nr_w_centr)), DlugoscOdpowiedziFlashZigBit, odp, trans);
    if (w == Kod::OK) data = odp;
    return w;
}

KodWynikuKomunikacji OdczytajDataFlashCentralkiZigBit(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                      int32_t nr_strony, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x09, numer(nr_w_centr) + numer(nr_strony)),
                                                  DlugoscOdpowiedziFlashZigBit, odp, trans);
    if (w == Kod::OK) data = odp;
    return w;
}

KodWynikuKomunikacji SzukajCentralkeZigbit(TFkomunikacja& k, int32_t& soft, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0xFA), 8, odp, trans);
    if (w == Kod::OK) soft = Bajt(odp, 5);
    return w;
}

KodWynikuKomunikacji OdczytajPamiecCentralkiZigBit(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w =
        WymianaKomendy(k, ZbudujRamke(adres, F, 0x0B), DlugoscOdpowiedziPamieciZigBit, odp, trans, true);
    if (w == Kod::OK || w == Kod::BrakEchaFunkcji) data = odp;
    return w;
}

KodWynikuKomunikacji kasujCentralkeZigBee(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return komenda(k, ZbudujRamke(adres, G, 0x15), 7, trans);
}

KodWynikuKomunikacji StartRejZIGBEE(TFkomunikacja& k, int32_t nr_czuj, uint8_t adres, const TParamTrans& trans) {
    return komenda(k, ZbudujRamke(adres, G, 0x0B, numer(nr_czuj)), 10, trans);
}

KodWynikuKomunikacji STOPRejZIGBEE(TFkomunikacja& k, int32_t nr_czuj, uint8_t adres, const TParamTrans& trans) {
    return komenda(k, ZbudujRamke(adres, G, 0x0E, numer(nr_czuj)), 10, trans);
}

KodWynikuKomunikacji ZapiszKonfigZIGBEE(TFkomunikacja& k, int32_t nr_czujnika, const QByteArray& data, uint8_t adres,
                                        const TParamTrans& trans) {
    return komenda(k, ZbudujRamke(adres, G, 0x12, numer(nr_czujnika) + KodujKonfigZigBit(data)), 10, trans);
}

KodWynikuKomunikacji WyslijOfsetyZigBit(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres,
                                        const TParamTrans& trans) {
    return komenda(k, ZbudujRamke(adres, G, 0x14, numer(adresczuj) + KodujOfsetyZigBit(tof, wof)), 10, trans);
}

KodWynikuKomunikacji WyslijAlarmZig(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                    int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj,
                                    uint8_t adres, const TParamTrans& trans) {
    // Sent as the controller family has always received it: 20 bytes under a length field of 21.
    return komenda(k,
                   RamkaStalejDlugosci(adres, G, 0x29, PoleDlugosciAlarmuZigBit,
                                       numer(adresczuj) +
                                           KodujAlarmZigBit(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie)),
                   7, trans);
}

KodWynikuKomunikacji ZapiszAdresZigBit(TFkomunikacja& k, uint8_t adres, int32_t nowyadres, const TParamTrans& trans) {
    return komenda(k, ZbudujRamke(adres, G, 0x11, QByteArray(1, char(nowyadres & 0xFF))), 8, trans, true);
}
