/*
 * Runs the Pavona commands of the shared Fkomunikacja object through Ponow, so a caller gets one
 * result code for a whole series of tries. Each function packs its command and arguments into a
 * lambda and hands it over with a Grupa value that selects the retry settings; the code Ponow
 * returns goes back unchanged. The lambdas capture by reference, which works because they run
 * before the function returns. Outputs land directly in the caller's variables, and nothing is
 * remembered here between calls.
 */
#include "ponowpavona.h"

#include "komunikacja.h"
#include "ponawianie.h"

KodWynikuKomunikacji ZapiszETHPavonaPonow(eth_config_t& dane, uint8_t adres, TParamTrans trans) {
    // Fkomunikacja is not a local variable, so the lambda does not capture it: the pointer is read
    // again each time the lambda runs and has to stay valid until Ponow returns.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->ZapiszETHPavona(dane, adres, trans); });
}

KodWynikuKomunikacji OdczytajETHPavonaPonow(eth_config_t& dane, uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->OdczytajETHPavona(dane, adres, trans); });
}

KodWynikuKomunikacji UruchomPonowniePAVONAPonow(uint8_t adres, TParamTrans trans) {
    // A further try runs the whole command again, so one call can request the restart more than
    // once.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->UruchomPonowniePAVONA(adres, trans); });
}

KodWynikuKomunikacji WyslijSMSTestowyPavonaPonow(uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->WyslijSMSTestowyPavona(adres, trans); });
}

KodWynikuKomunikacji OdczytajStatusLANPavonaPonow(int32_t& status, int32_t& typSMS, uint8_t adres, TParamTrans trans) {
    // Each try gets the caller's own status and typSMS, so use them only when the returned code
    // reports success.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->OdczytajStatusLANPavona(status, typSMS, adres, trans); });
}

KodWynikuKomunikacji CzytajCzestotliwoscPAVONAPonow(int32_t& czest, int32_t nr_czujnika, uint8_t adres, TParamTrans trans) {
    // Group C, unlike the status and ETH reads in A. adres is uint8_t while nr_czujnika is
    // int32_t: a sensor number passed in the place of adres would still compile and lose its upper
    // bits, so 300 would become 44.
    return Ponow(Grupa::C, [&] { return Fkomunikacja->CzytajCzestotliwoscPAVONA(czest, nr_czujnika, adres, trans); });
}

KodWynikuKomunikacji CzytajNazwePavonaPonow(QString& nazwa, uint8_t adres, int32_t nr, TParamTrans trans) {
    return Ponow(Grupa::C, [&] { return Fkomunikacja->CzytajNazwePavona(nazwa, adres, nr, trans); });
}

KodWynikuKomunikacji WyslijNazweCentraliPavonaPonow(const QString& nazwa, uint8_t adres, TParamTrans trans) {
    // The one command here in group B. nazwa is captured by reference, so the tries all read the
    // caller's string and it must not change meanwhile.
    return Ponow(Grupa::B, [&] { return Fkomunikacja->WyslijNazweCentraliPavona(nazwa, adres, trans); });
}

KodWynikuKomunikacji WyslijAlarmPavonaPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    // The arguments form two sets of seven in the same order, the second marked with the suffix 2,
    // followed by adresczuj, adres and trans. The four limits of a set share one type, so the
    // compiler does not notice a swap: keep maximum before minimum, and t before h.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->WyslijAlarmPavona(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, hmin2, taktywne2, haktywne2, opoznienie2, adresczuj, adres, trans); });
}

KodWynikuKomunikacji WyslijPreAlarmPavonaPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    // Takes the same seventeen arguments as the alarm sender and differs only in the command
    // called, so a change to the list has to be repeated in all three senders and their
    // declarations.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->WyslijPreAlarmPavona(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, hmin2, taktywne2, haktywne2, opoznienie2, adresczuj, adres, trans); });
}

KodWynikuKomunikacji WyslijDeadAlarmPavonaPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int16_t tmax2, int16_t tmin2, int16_t hmax2, int16_t hmin2, int32_t taktywne2, int32_t haktywne2, int32_t opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->WyslijDeadAlarmPavona(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, hmin2, taktywne2, haktywne2, opoznienie2, adresczuj, adres, trans); });
}

KodWynikuKomunikacji CzytajAlarmPavonaPonow(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    // The four active fields are read as int16_t but sent as int32_t, so values read here widen
    // without loss when passed on to a sender. Both opoznienie fields are int32_t in either
    // direction.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->CzytajAlarmPavona(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, hmin2, taktywne2, haktywne2, opoznienie2, adresczuj, adres, trans); });
}

KodWynikuKomunikacji CzytajPreAlarmPavonaPonow(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->CzytajPreAlarmPavona(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, hmin2, taktywne2, haktywne2, opoznienie2, adresczuj, adres, trans); });
}

KodWynikuKomunikacji CzytajDeadAlarmPavonaPonow(int16_t& tmax, int16_t& tmin, int16_t& hmax, int16_t& hmin, int16_t& taktywne, int16_t& haktywne, int32_t& opoznienie, int16_t& tmax2, int16_t& tmin2, int16_t& hmax2, int16_t& hmin2, int16_t& taktywne2, int16_t& haktywne2, int32_t& opoznienie2, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->CzytajDeadAlarmPavona(tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, tmax2, tmin2, hmax2, hmin2, taktywne2, haktywne2, opoznienie2, adresczuj, adres, trans); });
}

KodWynikuKomunikacji TrybSzukaniaPANIDPonow(uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->TrybSzukaniaPANID(adres, trans); });
}

KodWynikuKomunikacji SprawdzStanSzukaniaPANIDPonow(int32_t& stat, uint8_t adres, TParamTrans trans) {
    // The search state comes back in stat, while the return value only tells how the communication
    // went; a caller needs to look at both.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->SprawdzStanSzukaniaPANID(stat, adres, trans); });
}

KodWynikuKomunikacji UstawWyszukiwaniePavonaPonow(uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->UstawWyszukiwaniePavona(adres, trans); });
}

KodWynikuKomunikacji KoniecWyszukiwaniePavonaPonow(uint8_t adres, TParamTrans trans) {
    return Ponow(Grupa::A, [&] { return Fkomunikacja->KoniecWyszukiwaniePavona(adres, trans); });
}

KodWynikuKomunikacji TrybSzukaniaPAVONAPonow(int32_t tryb, uint8_t adres, TParamTrans trans) {
    // tryb is passed on as given; which values are accepted is decided by the command, not here.
    return Ponow(Grupa::A, [&] { return Fkomunikacja->TrybSzukaniaPAVONA(tryb, adres, trans); });
}
