/*
 * Runs the QVDL and QVSA commands through PonowNaObiekcie, which hands each lambda the
 * communication object to work on. Register, setup and recording transfers and the QVSA reading
 * use group B; clock, confirmation, search and transparent-mode commands use A; the reset uses H.
 * Most functions return the result at once, but the QVSA reading first brings dane into a state
 * that callers can rely on.
 */
#include "ponowqvdl.h"

#include "komendyqvdl.h"
#include "odczytyponow.h"
#include "ponawianie.h"

KodWynikuKomunikacji OdczytajRejestryQVDLPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    // The command works on the k it is given, so the choice of communication object rests with
    // PonowNaObiekcie and not with this function.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajRejestryQVDL(k, data, adres, trans); });
}

KodWynikuKomunikacji OdczytajSetupQVDLPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajSetupQVDL(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszSetupQVDLPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszSetupQVDL(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszCzasCentralkiQVDLPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasCentralkiQVDL(k, czas, adres, trans); });
}

KodWynikuKomunikacji OdczytajRejestracjeQVDLPonow(QByteArray& data, int32_t nrczujnika, int32_t ilosc, uint8_t adres,
                                                  TParamTrans trans) {
    // nrczujnika and ilosc are neighbours of the same type, so their order has to be kept by hand.
    return PonowNaObiekcie(
        Grupa::B, [&](TFkomunikacja& k) { return OdczytajRejestracjeQVDL(k, data, nrczujnika, ilosc, adres, trans); });
}

KodWynikuKomunikacji PotwierdzenieRejestryQVDLPonow(int32_t nrczujnika, uint8_t adres, TParamTrans trans) {
    // The wrapper that reads the recordings does not send this confirmation; a caller that wants
    // it has to call here itself.
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return PotwierdzenieRejestryQVDL(k, nrczujnika, adres, trans); });
}

KodWynikuKomunikacji GotowoscDoSzukaniaQVDLPonow(int32_t zalczone, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return GotowoscDoSzukaniaQVDL(k, zalczone, adres, trans); });
}

KodWynikuKomunikacji SzukanieCzujnikowQVDLPonow(int32_t zalczone, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return SzukanieCzujnikowQVDL(k, zalczone, adres, trans); });
}

KodWynikuKomunikacji TrybPrzezroczystyQVDLPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return TrybPrzezroczystyQVDL(k, adres, trans); });
}

KodWynikuKomunikacji OdczytajQVSAPonow(TDaneQVT& dane, TDaneQVSA& SAdane, uint8_t adres, TParamTrans trans,
                                       int32_t typ) {
    // The result is kept in w because dane still has to be adjusted, on success and on failure
    // alike, before returning.
    const KodWynikuKomunikacji w =
        PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajQVSA(k, dane, SAdane, adres, trans, typ); });
    // The failure values go in first. After a failed read the humidity is -100000, which is not 0,
    // so the next step leaves it alone; after a good read a humidity of 0 becomes the not-measured
    // mark.
    BrakKomunikacjiOdczytu(w, dane);
    WilgotnoscZeroNaBrak(dane);
    // Set after the tries, so whatever the command stored in this field is dropped, even on
    // success.
    dane.sygnal_bateria = 0;
    return w;
}

KodWynikuKomunikacji OdczytajSetupQVSAPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajSetupQVSA(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszSetupQVSAPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszSetupQVSA(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszCzasCentralkiQVSAPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasCentralkiQVSA(k, czas, adres, trans); });
}

KodWynikuKomunikacji OdczytajRejestracjeQVSAPonow(QByteArray& data, int32_t ilosc, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajRejestracjeQVSA(k, data, ilosc, adres, trans); });
}

KodWynikuKomunikacji PotwierdzenieRejestryQVSAPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return PotwierdzenieRejestryQVSA(k, adres, trans); });
}

KodWynikuKomunikacji ResetujQVSAPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::H, [&](TFkomunikacja& k) { return ResetujQVSA(k, adres, trans); });
}
