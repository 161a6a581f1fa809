#include "ponowztw.h"

#include "komendyztw.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

KodWynikuKomunikacji OdczytajCzujnikZTWPonow(TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj, TParamTrans trans) {
    return Ponow(Grupa::E, [&] {
        dane.wilg = Wartosci::BrakWilgotnosci;
        const KodWynikuKomunikacji w =
            NaObiekcie([&](TFkomunikacja& k) { return OdczytajCzujnikZTW(k, dane, adres, nr_czuj, trans); });
        if (w == Kod::OK) dane.czas_odczytu = Zegar::teraz();
        return w;
    });
}

KodWynikuKomunikacji ZapiszCzestVRTSPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::B, [&] {
        return NaObiekcie([&](TFkomunikacja& k) { return ZapiszCzestVRTS(k, data, adres, trans); });
    });
}

KodWynikuKomunikacji ZapiszPAramTransVRTSPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::B, [&] {
        return NaObiekcie([&](TFkomunikacja& k) { return ZapiszPAramTransVRTS(k, data, adres, trans); });
    });
}
