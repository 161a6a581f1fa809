/*
 * Runs the three-channel recorder's commands with repeated tries. Each entry point wraps its
 * command in a lambda and picks a group, which fixes the read time-out, the number of tries and
 * the pause. The lambdas capture by reference, which works because the tries finish before the
 * entry point returns, and outputs are therefore written straight into the caller's variables.
 */
#include "ponow3kanaly.h"

#include "komendy3kanaly.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

KodWynikuKomunikacji OdczytajCzujnik3KanalyPonow(TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj, TParamTrans trans) {
    // Group E pauses 20 ms after a failed try, where the other groups used here pause 100 ms.
    return OdczytKanaluPonow(
        Grupa::E, dane, [&](TFkomunikacja& k) { return OdczytajCzujnik3Kanaly(k, dane, adres, nr_czuj, trans); });
}

KodWynikuKomunikacji AktualnaStronaIProbka3KanalyPonow(TStronaKlempos& d, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return AktualnaStronaIProbka3Kanaly(k, d, adres, trans); });
}

KodWynikuKomunikacji OdczytajCzas3kanalyPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzas3kanaly(k, czas, adres, trans); });
}

KodWynikuKomunikacji ZapiszCzasCentralki3KanalyPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasCentralki3Kanaly(k, czas, adres, trans); });
}

KodWynikuKomunikacji ZapisCzestotliwosci3KanalyPonow(int32_t c, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapisCzestotliwosci3Kanaly(k, c, adres, trans); });
}

KodWynikuKomunikacji ZapiszPredkoscTrans3KanalyPonow(int32_t pred, uint8_t adres, int32_t nowyadres,
                                                     TParamTrans trans) {
    // Each try gets the same adres and trans, whatever an earlier one may have changed in the
    // device.
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszPredkoscTrans3Kanaly(k, pred, adres, nowyadres, trans); });
}

KodWynikuKomunikacji kasujCentralke3KanalyPonow(uint8_t adres, uint8_t nowyadres, TParamTrans trans) {
    // Group C allows two tries instead of three.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return kasujCentralke3Kanaly(k, adres, nowyadres, trans); });
}

KodWynikuKomunikacji SzukajCentralke3KanalyPonow(QString& soft, uint8_t adres, TParamTrans trans) {
    // Group B uses the full standard time-out, while A caps it: a setting of 2000 ms gives 2000
    // here and 1500 under A.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return SzukajCentralke3Kanaly(k, soft, adres, trans); });
}

KodWynikuKomunikacji CzytajRejestracje3KAnalyPonow(QByteArray& data, int32_t strona, uint8_t adres,
                                                   TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajRejestracje3KAnaly(k, data, strona, adres, trans); });
}
