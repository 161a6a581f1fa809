/*
 * Reads QV sensors and writes their settings with retries, then completes each reading so that its
 * fields make sense even when the tries failed. The retry helper yields the final code first;
 * fixed fields such as typ_jednostki2 are set afterwards, so they override what the command
 * stored. The functions share nothing but the caller's TDaneQVT.
 */
#include "ponowqvt.h"

#include "komendyqvt.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

KodWynikuKomunikacji OdczytajCzujnikQVTPonow(TDaneQVT& dane, uint8_t adres, int32_t, TParamTrans trans, bool) {
    const KodWynikuKomunikacji w =
        PonowNaObiekcie(Grupa::F, [&](TFkomunikacja& k) { return OdczytajCzujnikQVT(k, dane, adres, trans); });
    // Only the temperature depends on the outcome: the humidity is overwritten next in either
    // case, since this read does not supply one.
    if (w != Kod::OK) dane.temperatura = Wartosci::BrakKomunikacji;
    dane.wilg = Wartosci::BrakWilgotnosci;
    dane.typ_jednostki2 = 2;
    // Taken after the last try and also on failure, so it marks the end of the call, not its
    // start.
    dane.czas_odczytu = Zegar::teraz();
    dane.sygnal_bateria = 0;
    return w;
}

KodWynikuKomunikacji OdczytajCzujnikQVTHPonow(TDaneQVT& dane, uint8_t adres, int32_t, TParamTrans trans, bool,
                                              bool licznik, bool zamienkan) {
    // The helper and the lambda must get the same dane, or the helper would work on a reading that
    // the command never filled.
    const KodWynikuKomunikacji w = OdczytPrzewodowyPonow(Grupa::A, dane, [&](TFkomunikacja& k) {
        return OdczytajCzujnikQVTH(k, dane, adres, trans, licznik, zamienkan);
    });
    dane.typ_jednostki2 = 2;
    return w;
}

KodWynikuKomunikacji OdczytQVADCPonow(TDaneQVT& dane, uint8_t adres, int32_t, TParamTrans trans, bool) {
    return OdczytPrzewodowyPonow(Grupa::A, dane, [&](TFkomunikacja& k) { return OdczytQVADC(k, dane, adres, trans); });
}

KodWynikuKomunikacji OdczytajCzujnikQVTHRPonow(QByteArray& r, TDaneQVT& dane, uint8_t adres, int32_t,
                                               int32_t nr_w_centrali, TParamTrans trans, int32_t of1, int32_t of2,
                                               bool) {
    // Cleared before the tries, so a value stored by the command survives; the plain QVT read
    // clears it afterwards instead.
    dane.sygnal_bateria = 0;
    const KodWynikuKomunikacji w = PonowNaObiekcie(Grupa::G, [&](TFkomunikacja& k) {
        return OdczytajCzujnikQVTHR(k, r, dane, adres, nr_w_centrali, trans, of1, of2);
    });
    // This has to precede the zero check: -100000 is not 0, so the failure mark passes through it
    // unchanged.
    BrakKomunikacjiOdczytu(w, dane, true);
    WilgotnoscZeroNaBrak(dane);
    dane.typ_jednostki2 = 2;
    return w;
}

KodWynikuKomunikacji CzytajDaneLicznikQVTPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return CzytajDaneLicznikQVT(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszStnLicznikQVTPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszStnLicznikQVT(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszDaneLicznikQVTPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszDaneLicznikQVT(k, data, adres, trans); });
}

KodWynikuKomunikacji ZmienJednoskeQVTPonow(uint8_t adres, uint8_t jedn, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::F, [&](TFkomunikacja& k) { return ZmienJednoskeQVT(k, adres, jedn, trans); });
}

KodWynikuKomunikacji ZapiszAdresQVTPonow(uint8_t adres, uint8_t nowyadres, TParamTrans trans) {
    // Each try passes the same pair. Both addresses are uint8_t, so keep adres before nowyadres.
    return PonowNaObiekcie(Grupa::F, [&](TFkomunikacja& k) { return ZapiszAdresQVT(k, adres, nowyadres, trans); });
}
