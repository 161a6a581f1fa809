/*
 * Wraps the identity read (group F) and the error-status read (group B) in the shared retry
 * helper, and stores the identity of a known sensor once the read has succeeded.
 */
#include "ponowidentyfikacja.h"

#include "komendyidentyfikacja.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "uslugiakwizycji.h"

KodWynikuKomunikacji OdczytInfoCzujnikPonow(TInfo& dane, uint8_t adres, int32_t nr_czujnika, TParamTrans trans) {
    const KodWynikuKomunikacji w = PonowNaObiekcie(Grupa::F, [&](TFkomunikacja& k) { return OdczytInfoCzujnik(k, dane, adres, trans); });
    // Runs after the last try, so dane holds the final answer.
    if (w == Kod::OK && nr_czujnika != -1)
        ZapiszDoBazyInfo(nr_czujnika, dane.data_produkcji, dane.wersja_programu, dane.numer_seryjny,
                         QString::number(dane.numer));
    return w;
}

KodWynikuKomunikacji RejestryErrorStatusPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return RejestryErrorStatus(k, data, adres, trans); });
}
