/*
 * Repeats the KRD commands on failure through PonowNaObiekcie, which calls the lambda once per try
 * on a communication object. Group A serves the reset, the clock, the live values and the setup
 * write; group B serves the function, setup and recording reads. tolverybus goes to the command
 * untouched, so the choice of framing stays the same over all tries.
 */
#include "ponowkrd.h"

#include "komendykrd.h"
#include "odczytyponow.h"
#include "ponawianie.h"

KodWynikuKomunikacji ResetujKRDPonow(uint8_t adres, TParamTrans trans, bool tolverybus) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ResetujKRD(k, adres, trans, tolverybus); });
}

// Further tries pass on the caller's original czas, not a newer clock reading.
KodWynikuKomunikacji ZapiszCzasKRDPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans, bool tolverybus) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasKRD(k, czas, adres, trans, tolverybus); });
}

KodWynikuKomunikacji OdczytajCzasKRDPonow(QDateTime& czas, uint8_t adres, TParamTrans trans, bool tolverybus) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzasKRD(k, czas, adres, trans, tolverybus); });
}

KodWynikuKomunikacji OdczytajBiezaceKRDPonow(QByteArray& odp, uint8_t adres, TParamTrans trans, bool tolverybus) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajBiezaceKRD(k, odp, adres, trans, tolverybus); });
}

KodWynikuKomunikacji CzytajFunkcjeKRDPonow(int32_t& wartosc, int nr, uint8_t adres, TParamTrans trans,
                                           bool tolverybus) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajFunkcjeKRD(k, wartosc, nr, adres, trans, tolverybus); });
}

KodWynikuKomunikacji OdczytajSetupKRDPonow(QByteArray& odp, uint8_t adres, TParamTrans trans, bool tolverybus) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajSetupKRD(k, odp, adres, trans, tolverybus); });
}

KodWynikuKomunikacji ZapiszSetupKRDPonow(const QByteArray& obraz, uint8_t adres, TParamTrans trans, bool tolverybus) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszSetupKRD(k, obraz, adres, trans, tolverybus); });
}

// Passes the same adresPamieci on every try, so moving through the memory is the caller's task.
// tolverybus precedes trans here, the reverse of the other KRD functions.
KodWynikuKomunikacji RejestryRejestracjeKRDPonow(QByteArray& blok, uint8_t adres, uint32_t adresPamieci,
                                                 bool tolverybus, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return RejestryRejestracjeKRD(k, blok, adres, adresPamieci, tolverybus, trans); });
}
