/*
 * Reads one channel out of the controller's answer, which carries the values of all sixteen, and
 * sends two fixed-length writes taken from raw bytes. A reading goes through WymianaKomendy first
 * and is decoded only when that gives OK. The writes check their data length before a frame is
 * built.
 */
#include "komendyztw.h"

#include "wymianakomendy.h"

bool DekodujZTW(const QByteArray& odp, int nr_czuj, TDaneQVT& dane) {
    if (odp.size() < DlugoscOdpowiedziZTW || nr_czuj < 1 || nr_czuj > 16) return false;
    // Each channel takes 4 bytes from byte 13 on: channel 1 is read at 13, channel 16 at 13 + 4 *
    // 15 = 73, still inside the 77-byte answer.
    dane.temperatura = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 13 + 4 * (nr_czuj - 1)));
    dane.status = 0;
    dane.tryb_pracy = 0;
    dane.Drzwi = false;
    dane.typ_jednostki = 2;
    dane.typ_jednostki2 = 2;
    // Byte 28 does not depend on nr_czuj, so every channel decoded from one answer gets the same
    // value.
    dane.strona_rej = Bajt(odp, 28);
    dane.wilg = Wartosci::BrakWilgotnosci;
    return true;
}

KodWynikuKomunikacji OdczytajCzujnikZTW(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj,
                                        const TParamTrans& trans) {
    QByteArray odp;
    KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, 0x46, 0x00), DlugoscOdpowiedziZTW, odp, trans);
    // A channel the controller does not have is a wrong request; nothing is decoded.
    if (w == Kod::OK && !DekodujZTW(odp, nr_czuj, dane)) w = Kod::KrotkaOdpowiedz;
    return w;
}

KodWynikuKomunikacji ZapiszCzestVRTS(TFkomunikacja& k, const QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    const auto rejestry = PoleStalejDlugosci(data, DlugoscCzestotliwosciVRTS, KrotkieDane::Odmow);
    if (!rejestry) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, 0x44, 0x04, *rejestry), 11, trans);
}

KodWynikuKomunikacji ZapiszPAramTransVRTS(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                          const TParamTrans& trans) {
    const auto parametry = PoleStalejDlugosci(data, DlugoscParametrowTransVRTS, KrotkieDane::Odmow);
    if (!parametry) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, 0x44, 0x0C, *parametry), 13, trans);
}
