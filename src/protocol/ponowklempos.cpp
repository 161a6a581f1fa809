/*
 * Gives each Klempos command a form that repeats on failure: a lambda binds the caller's
 * arguments, and a retry helper calls it with the communication object k, once per try, under the
 * time-out and pauses of the chosen group. Results come back through the captured references,
 * which stay valid because the tries run on the caller's thread and end before the entry point
 * returns. The two sensor reads take a separate path through odczytCzujnika, which also finishes
 * the reading record; the other entry points return the helper's code unchanged.
 */
#include "ponowklempos.h"

#include "komendyklempos.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

namespace {
// komenda is handed on as an lvalue, without std::forward, so that the same callable can serve
// several tries. The record named by dane must be the one komenda fills, because both
// OdczytPrzewodowyPonow and the unit set below work on that reference.
template <class Komenda>
KodWynikuKomunikacji odczytCzujnika(TDaneQVT& dane, Komenda&& komenda) {
    const KodWynikuKomunikacji w = OdczytPrzewodowyPonow(Grupa::A, dane, komenda);
    // Set after the tries and without looking at w, so a failed read also leaves the second value
    // marked with its unit, and nothing a try wrote into the field remains.
    dane.typ_jednostki2 = 2;
    return w;
}
}  // namespace

KodWynikuKomunikacji OdczytajCzujnikKLEMPOSPonow(TDaneQVT& dane, uint8_t adres, uint8_t adresczuj, uint8_t nrwcentr,
                                                 TParamTrans trans) {
    const KodWynikuKomunikacji w = odczytCzujnika(dane, [&](TFkomunikacja& k) {
        return OdczytajCzujnikKLEMPOS(k, dane, adres, adresczuj, nrwcentr, trans);
    });
    // Cleared once the tries are over, so whatever the command stored in the door flags is
    // overwritten on success and failure alike.
    dane.Drzwi2 = false;
    dane.Drzwi = false;
    return w;
}

KodWynikuKomunikacji OdczytajCzujnikKLEMPOSBezKorektyPonow(TDaneQVT& dane, uint8_t adres, uint8_t adresczuj,
                                                           uint8_t nrwcentr, TParamTrans trans) {
    return odczytCzujnika(dane, [&](TFkomunikacja& k) {
        return OdczytajCzujnikKLEMPOSBezKorekty(k, dane, adres, adresczuj, nrwcentr, trans);
    });
}

KodWynikuKomunikacji CzytajOfsetKlemposPonow(QByteArray& dane, uint8_t adres, uint8_t adresczuj, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return CzytajOfsetKlempos(k, dane, adres, adresczuj, trans); });
}

// The sensor address comes before adres here, the reverse of CzytajOfsetKlemposPonow. Both are
// uint8_t, so swapped arguments compile without complaint.
KodWynikuKomunikacji WyslijOfsetyKlemposPonow(int16_t tof, int16_t wof, uint8_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijOfsetyKlempos(k, tof, wof, adresczuj, adres, trans); });
}

KodWynikuKomunikacji OdczytEEpromKlemposPonow(QByteArray& c, uint8_t adres, uint8_t adresCzujnika, uint8_t nr_strony, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytEEpromKlempos(k, c, adres, adresCzujnika, nr_strony, trans); });
}

// Each try is given the whole of c and the same page number; no progress is carried over here from
// one try to the next.
KodWynikuKomunikacji ZapiszEEpromKlemposPonow(const QByteArray& c, uint8_t adres, uint8_t adresCzujnika, uint8_t nr_strony, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszEEpromKlempos(k, c, adres, adresCzujnika, nr_strony, trans); });
}

// Uses group G, unlike the other Klempos commands, so the limits of the search can be tuned
// without touching theirs.
KodWynikuKomunikacji SzukajCzujnikaKlemposPonow(QByteArray& data, uint8_t nrczujnika, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::G, [&](TFkomunikacja& k) { return SzukajCzujnikaKlempos(k, data, nrczujnika, adres, trans); });
}

// The maximum comes before the minimum in both pairs, and the sensor address before adres. The
// four limits share the type int16_t, so the compiler can't catch a wrong order.
KodWynikuKomunikacji WyslijAlarmKlemposPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijAlarmKlempos(k, tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, adresczuj, adres, trans); });
}

KodWynikuKomunikacji AktualnaStronaIProbkaKlemposPonow(TStronaKlempos& d, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return AktualnaStronaIProbkaKlempos(k, d, adres, trans); });
}

// strona is int32_t here but uint8_t in CzytajAlarmyKlemposPonow: page 300 arrives unchanged in
// this call, while there it would turn into 300 - 256 = 44.
KodWynikuKomunikacji CzytajRejestracjeKlemposPonow(QByteArray& data, int32_t strona, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajRejestracjeKlempos(k, data, strona, adres, trans); });
}

KodWynikuKomunikacji KasujRejestracjeKlemposPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return KasujRejestracjeKlempos(k, adres, trans); });
}

KodWynikuKomunikacji UstawTrybPracyKlemposPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return UstawTrybPracyKlempos(k, adres, trans); });
}

KodWynikuKomunikacji CzytajKonfiguracjeKlemposPonow(QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajKonfiguracjeKlempos(k, data, obszar, adres, trans); });
}

KodWynikuKomunikacji ZapiszKonfiguracjeKlemposPonow(const QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszKonfiguracjeKlempos(k, data, obszar, adres, trans); });
}

KodWynikuKomunikacji CzytajSetupKlemposPonow(TKonfigKLEMPOS& d, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajSetupKlempos(k, d, adres, trans); });
}

KodWynikuKomunikacji OdczytCzestotliwosciKlemposPonow(int32_t& c, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytCzestotliwosciKlempos(k, c, adres, trans); });
}

KodWynikuKomunikacji ZapisCzestotliwosciKlemposPonow(int32_t c, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapisCzestotliwosciKlempos(k, c, adres, trans); });
}

KodWynikuKomunikacji OdczytajCzasKlemposPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzasKlempos(k, czas, adres, trans); });
}

// czas isn't refreshed between tries: one that succeeds late still passes on the moment the caller
// gave, older by the time-outs and pauses before it.
KodWynikuKomunikacji ZapiszCzasKlemposPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasKlempos(k, czas, adres, trans); });
}

KodWynikuKomunikacji ZapiszPredkoscTransKLEMPOPonow(uint8_t pred, uint8_t adres, uint8_t nowyadres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszPredkoscTransKLEMPO(k, pred, adres, nowyadres, trans); });
}

KodWynikuKomunikacji KlemposSprawdzPINPonow(int32_t& status, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposSprawdzPIN(k, status, adresRS, trans); });
}

// The helper sees only the result code; status goes straight to the caller, who has to check it as
// well. A further try submits the same PIN again.
KodWynikuKomunikacji KlemposWprowadzPINPonow(int32_t& status, const QString& PIN, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposWprowadzPIN(k, status, PIN, adresRS, trans); });
}

KodWynikuKomunikacji KlemposOdczytajCentrumSMSPonow(int32_t& status, QString& centrum, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposOdczytajCentrumSMS(k, status, centrum, adresRS, trans); });
}

KodWynikuKomunikacji KlemposZapiszCentrumSMSPonow(int32_t& status, const QString& centrum, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposZapiszCentrumSMS(k, status, centrum, adresRS, trans); });
}

KodWynikuKomunikacji KlemposPoziomsygnaluGSMPonow(int32_t& status, int32_t& poziom, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposPoziomsygnaluGSM(k, status, poziom, adresRS, trans); });
}

KodWynikuKomunikacji KlemposOdczytajtekstySMSPonow(QByteArray& opisy, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposOdczytajtekstySMS(k, opisy, adresRS, trans); });
}

KodWynikuKomunikacji KlemposWyslijtekstySMSPonow(const QByteArray& opisy, uint8_t adresRS, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::D, [&](TFkomunikacja& k) { return KlemposWyslijtekstySMS(k, opisy, adresRS, trans); });
}

KodWynikuKomunikacji CzytajGSMKlemposPonow(QByteArray& ramka, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajGSMKlempos(k, ramka, adres, trans); });
}

// Reading and writing the GSM frame share group B, unlike the configuration pair above, where the
// write runs under A.
KodWynikuKomunikacji ZapiszGSMKlemposPonow(const QByteArray& ramka, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszGSMKlempos(k, ramka, adres, trans); });
}

KodWynikuKomunikacji CzytajAlarmyKlemposPonow(QByteArray& ramka, uint8_t strona, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajAlarmyKlempos(k, ramka, strona, adres, trans); });
}
