/*
 * Runs the ZigBee controller commands with retries on the communication object supplied by the
 * helper. The sensor reading also settles the fields of dane after the tries, and the data-page
 * read uses the helper that stops at a missing page. The other functions just pass their arguments
 * on and return the final code.
 */
#include "ponowzigbit.h"

#include "komendyzigbit.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

KodWynikuKomunikacji odczytRadioZIGBEEPonow(QByteArray& r, TDaneQVT& dane, uint8_t adres, int32_t, int32_t nr_w_centrali,
                                            TParamTrans trans, bool) {
    // Cleared before the tries, so the field is 0 unless the command stores a value in it.
    dane.sygnal_bateria = 0;
    const KodWynikuKomunikacji w = PonowNaObiekcie(
        Grupa::G, [&](TFkomunikacja& k) { return odczytRadioZIGBEE(k, r, dane, adres, nr_w_centrali, trans); });
    // Failure marks come before the humidity check. A failed read leaves -100000, which the check
    // does not touch, while a measured 0 turns into the not-measured mark.
    BrakKomunikacjiOdczytu(w, dane, true);
    WilgotnoscZeroNaBrak(dane);
    return w;
}

KodWynikuKomunikacji OdczytajFlashCentralkiZigBitPonow(QByteArray& data, int32_t nr_w_centr, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajFlashCentralkiZigBit(k, data, nr_w_centr, adres, trans); });
}

KodWynikuKomunikacji OdczytajDataFlashCentralkiZigBitPonow(QByteArray& data, int32_t nr_w_centr, int32_t nr_strony, uint8_t adres, TParamTrans trans) {
    // Unlike the flash read above, this ends early when the controller answers that the page does
    // not exist.
    return OdczytStronyFlashPonow(Grupa::B, [&](TFkomunikacja& k) {
        return OdczytajDataFlashCentralkiZigBit(k, data, nr_w_centr, nr_strony, adres, trans);
    });
}

KodWynikuKomunikacji SzukajCentralkeZigbitPonow(int32_t& soft, uint8_t adres, TParamTrans trans) {
    // soft is filled by the command; use it only with a successful code.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return SzukajCentralkeZigbit(k, soft, adres, trans); });
}

KodWynikuKomunikacji OdczytajPamiecCentralkiZigBitPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajPamiecCentralkiZigBit(k, data, adres, trans); });
}

KodWynikuKomunikacji kasujCentralkeZigBeePonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return kasujCentralkeZigBee(k, adres, trans); });
}

KodWynikuKomunikacji StartRejZIGBEEPonow(int32_t nr_czuj, uint8_t adres, TParamTrans trans) {
    // Starting and stopping are separate calls that take the same nr_czuj.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return StartRejZIGBEE(k, nr_czuj, adres, trans); });
}

KodWynikuKomunikacji STOPRejZIGBEEPonow(int32_t nr_czuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return STOPRejZIGBEE(k, nr_czuj, adres, trans); });
}

KodWynikuKomunikacji ZapiszKonfigZIGBEEPonow(int32_t nr_czujnika, const QByteArray& data, uint8_t adres, TParamTrans trans) {
    // Here the sensor number comes before data, unlike in the reads.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszKonfigZIGBEE(k, nr_czujnika, data, adres, trans); });
}

KodWynikuKomunikacji WyslijOfsetyZigBitPonow(int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijOfsetyZigBit(k, tof, wof, adresczuj, adres, trans); });
}

KodWynikuKomunikacji WyslijAlarmZigPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    // One set of seven alarm values, where the Pavona senders take two; maximum still comes before
    // minimum.
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijAlarmZig(k, tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, adresczuj, adres, trans); });
}
