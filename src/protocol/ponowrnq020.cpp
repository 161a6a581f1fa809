/*
 * Reads and writes RNQ-020 data with retries, both in group C, returning the final code unchanged.
 */
#include "ponowrnq020.h"

#include "komendyrnq020.h"
#include "odczytyponow.h"
#include "ponawianie.h"

KodWynikuKomunikacji CzytajDaneRNQ020Ponow(QByteArray& data, uint8_t adres, uint16_t start, uint16_t ilosc,
                                           TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return CzytajDaneRNQ020(k, data, adres, start, ilosc, trans); });
}

KodWynikuKomunikacji ZapiszDaneRNQ020Ponow(const QByteArray& data, uint8_t adres, uint16_t start, uint16_t ilosc,
                                           TParamTrans trans) {
    // start and ilosc are both uint16_t, so keep their order; data is only read here.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszDaneRNQ020(k, data, adres, start, ilosc, trans); });
}
