/*
 * Repeats the Omnibloc commands on failure. The plain entry points bind their arguments in a
 * lambda, let PonowNaObiekcie call it once per try under the chosen group, and return its code
 * unchanged. Three paths do more: the radio read settles the reading after the tries and may fill
 * in stored values, the other sensor read hands its record to OdczytKanaluPonow, and the two
 * writes made of several frames go through PonowZapisRamek, which remembers the try that got
 * furthest.
 */
#include "ponowomnibloc.h"

#include "komendyomnibloc.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

#include <algorithm>

KodWynikuKomunikacji odczytRadioOmniblocPonow(QByteArray& r, TDaneQVT& dane, uint8_t adres, int32_t nr_czujnika,
                                              int32_t nr_w_centrali, TParamTrans trans, bool zWatku, bool drugikanal,
                                              ZrodloOstatnichWartosci* magazyn) {
    // Cleared once before the first try, so an old value in the caller's record doesn't outlive a
    // read that never fills the field.
    dane.sygnal_bateria = 0;
    const KodWynikuKomunikacji w = PonowNaObiekcie(Grupa::G, [&](TFkomunikacja& k) {
        return odczytRadioOmnibloc(k, r, dane, adres, nr_w_centrali, trans, drugikanal);
    });
    BrakKomunikacjiOdczytu(w, dane, true);
    // Two conditions must hold: the read succeeded, and its temperature is the marker for no fresh
    // value. A failed read is therefore not covered up here with old values. The time passed on is
    // taken at this point, after the tries and their pauses.
    if (w == Kod::OK && dane.temperatura == Wartosci::BrakSwiezejWartosci)
        ZastapOstatnimiWartosciami(dane, nr_czujnika, zWatku, magazyn, Zegar::teraz());
    // Comes last so that a humidity of 0 brought in from the stored values is also turned into
    // "not measured".
    WilgotnoscZeroNaBrak(dane);
    return w;
}

// Takes neither a sensor number nor a store, so there is no fallback to stored values here as in
// the radio read; passing dane lets OdczytKanaluPonow work on the record itself.
KodWynikuKomunikacji OdczytajCzujnikOmniblocPonow(TDaneQVT& dane, uint8_t adres, int32_t nr_w_centrali,
                                                  TParamTrans trans) {
    return OdczytKanaluPonow(
        Grupa::E, dane, [&](TFkomunikacja& k) { return OdczytajCzujnikOmnibloc(k, dane, adres, nr_w_centrali, trans); });
}

KodWynikuKomunikacji OdczytajNumerRejOmniblocPonow(int32_t& dane, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::E, [&](TFkomunikacja& k) { return OdczytajNumerRejOmnibloc(k, dane, adres, trans); });
}

KodWynikuKomunikacji OdczytajSoftOmniblocPonow(uint32_t& data, uint32_t& nrseryjny, uint8_t adres, TParamTrans trans, int32_t typ) {
    return PonowNaObiekcie(Grupa::E, [&](TFkomunikacja& k) { return OdczytajSoftOmnibloc(k, data, nrseryjny, adres, trans, typ); });
}

// czas is a non-const reference, unlike in the Klempos and KRD clock writes: a change the command
// makes to it would reach the caller and the next try.
KodWynikuKomunikacji ZapiszCzasCentralkiOmniblocPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasCentralkiOmnibloc(k, czas, adres, trans); });
}

KodWynikuKomunikacji OdczytajRejestracjeCentralkiOmniblocPonow(QByteArray& data, int32_t nr_strony, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::E, [&](TFkomunikacja& k) { return OdczytajRejestracjeCentralkiOmnibloc(k, data, nr_strony, adres, trans); });
}

KodWynikuKomunikacji OdczytajSektorCentralkiOmniblocPonow(QByteArray& data, int32_t nr_strony, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::I, [&](TFkomunikacja& k) { return OdczytajSektorCentralkiOmnibloc(k, data, nr_strony, adres, trans); });
}

KodWynikuKomunikacji OdczytajAllNodesOmniblocPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajAllNodesOmnibloc(k, data, adres, trans); });
}

KodWynikuKomunikacji OdczytajPamiecRadioOmniblocPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajPamiecRadioOmnibloc(k, data, adres, trans); });
}

namespace {
// Every try sends the same frames from the first: the device holds those of the try that got furthest.
template <class Zapis>
KodWynikuKomunikacji PonowZapisRamek(const GrupaPonawiania& g, int* przyjete, Zapis&& zapis) {
    // Kept outside the lambda so that it survives from try to try, while n starts at 0 each time.
    // Tries confirming 2, 4 and 1 frames give 4: adding them up to 7 would count the same frames
    // twice.
    int najwiecej = 0;
    const KodWynikuKomunikacji w = PonowNaObiekcie(g, [&](TFkomunikacja& k) {
        int n = 0;
        const KodWynikuKomunikacji wynik = zapis(k, &n);
        // Must run whatever the result code is, since a failed try may have delivered some of its
        // frames.
        najwiecej = std::max(najwiecej, n);
        return wynik;
    });
    // Filled in on failure too, so the caller can tell a partial write from one that delivered
    // nothing; a null pointer means the count isn't wanted.
    if (przyjete) *przyjete = najwiecej;
    return w;
}
}  // namespace

KodWynikuKomunikacji ZapiszAlarmyOmniblocPonow(int32_t nr, bool at, bool ah, int32_t czas, int32_t tg, int32_t td, int32_t hg, int32_t hd, uint8_t adres, TParamTrans trans, int* przyjete) {
    // n points to the counter of the current try inside PonowZapisRamek, not to przyjete, so a
    // short try can't overwrite the caller's count.
    return PonowZapisRamek(Grupa::B, przyjete, [&](TFkomunikacja& k, int* n) { return ZapiszAlarmyOmnibloc(k, nr, at, ah, czas, tg, td, hg, hd, adres, trans, n); });
}

KodWynikuKomunikacji WyslijAlarmOmniblocRadioPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijAlarmOmniblocRadio(k, tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, adresczuj, adres, trans); });
}

KodWynikuKomunikacji WyslijOfsetyOmniblocPonow(int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres, TParamTrans trans, int* przyjete) {
    return PonowZapisRamek(Grupa::A, przyjete, [&](TFkomunikacja& k, int* n) { return WyslijOfsetyOmnibloc(k, tof, wof, adresczuj, adres, trans, n); });
}

KodWynikuKomunikacji WyslijOfsetyRadioOmniblocPonow(int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijOfsetyRadioOmnibloc(k, tof, wof, adresczuj, adres, trans); });
}

KodWynikuKomunikacji WyslijNazweCzujnikaOmniblocPonow(const QString& nazwa, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return WyslijNazweCzujnikaOmnibloc(k, nazwa, adresczuj, adres, trans); });
}

KodWynikuKomunikacji WyslijNazweCzujnikaRadioOmniblocPonow(const QString& nazwa, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return WyslijNazweCzujnikaRadioOmnibloc(k, nazwa, adresczuj, adres, trans); });
}

KodWynikuKomunikacji ZapiszKonfigRadioOmniblocPonow(int32_t nr_czujnika, const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszKonfigRadioOmnibloc(k, nr_czujnika, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszFreqOmniblocPonow(int32_t data, int32_t nr_czuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszFreqOmnibloc(k, data, nr_czuj, adres, trans); });
}

KodWynikuKomunikacji OdczytajFreqOmniblocPonow(int32_t& data, int32_t nr_czuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajFreqOmnibloc(k, data, nr_czuj, adres, trans); });
}

// adres comes before jedn, and both are uint8_t, so swapped arguments would compile and address
// the wrong device.
KodWynikuKomunikacji ZmienJednoskeOmniblocPonow(uint8_t adres, uint8_t jedn, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::F, [&](TFkomunikacja& k) { return ZmienJednoskeOmnibloc(k, adres, jedn, trans); });
}

KodWynikuKomunikacji UsunCzujnikZCentraliOmniblocPonow(int32_t nr_w_centr, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return UsunCzujnikZCentraliOmnibloc(k, nr_w_centr, adres, trans); });
}

KodWynikuKomunikacji UsunCzujnikZCentraliRadioOmniblocPonow(int32_t nr_w_centr, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return UsunCzujnikZCentraliRadioOmnibloc(k, nr_w_centr, adres, trans); });
}

// Group K serves this command alone among the Omnibloc ones, so its limits can be changed without
// touching the others; a further try issues the command again.
KodWynikuKomunikacji kasujCentralkeOmniblocPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::K, [&](TFkomunikacja& k) { return kasujCentralkeOmnibloc(k, adres, trans); });
}

KodWynikuKomunikacji OdczytajGSMOmniblocPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajGSMOmnibloc(k, data, adres, trans); });
}

KodWynikuKomunikacji WyslijGSMOmniblocPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return WyslijGSMOmnibloc(k, data, adres, trans); });
}

KodWynikuKomunikacji OmniblocSprawdzPINPonow(int32_t& status, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return OmniblocSprawdzPIN(k, status, adresRS, trans); });
}

// status isn't seen by the retry helper, which works from the returned code alone, so the caller
// has to check both. Each further try passes the same PIN again.
KodWynikuKomunikacji OmniblocWprowadzPINPonow(int32_t& status, const QString& PIN, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return OmniblocWprowadzPIN(k, status, PIN, adresRS, trans); });
}

KodWynikuKomunikacji OmniblocOdczytajCentrumSMSPonow(int32_t& status, QString& centrum, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return OmniblocOdczytajCentrumSMS(k, status, centrum, adresRS, trans); });
}

KodWynikuKomunikacji OmniblocZapiszCentrumSMSPonow(int32_t& status, const QString& centrum, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return OmniblocZapiszCentrumSMS(k, status, centrum, adresRS, trans); });
}

KodWynikuKomunikacji OmniblocPoziomsygnaluGSMPonow(int32_t& status, int32_t& poziom, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return OmniblocPoziomsygnaluGSM(k, status, poziom, adresRS, trans); });
}
