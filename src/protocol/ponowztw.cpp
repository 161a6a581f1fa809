/*
 * Passes the channel read to OdczytKanaluPonow and the two writes to PonowNaObiekcie, each with
 * its retry group.
 */
#include "ponowztw.h"

#include "komendyztw.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

KodWynikuKomunikacji OdczytajCzujnikZTWPonow(TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj, TParamTrans trans) {
    // dane goes in twice, to the helper and by reference to the command, and both must be the same
    // record.
    return OdczytKanaluPonow(
        Grupa::E, dane, [&](TFkomunikacja& k) { return OdczytajCzujnikZTW(k, dane, adres, nr_czuj, trans); });
}

KodWynikuKomunikacji ZapiszCzestVRTSPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszCzestVRTS(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszPAramTransVRTSPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszPAramTransVRTS(k, data, adres, trans); });
}
