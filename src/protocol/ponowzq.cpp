/*
 * Runs each ZQ and ZQTV command through PonowNaObiekcie, which supplies the link object k and
 * calls the command again for further tries. The wrappers hold no state and pass the final result
 * code back unchanged; OdczytajCzujnikZQPonow alone also finishes the record after the tries. The
 * lambdas capture by reference, so they may be used only until PonowNaObiekcie returns, and every
 * try works on the same output object. Block reads use group B, most writes and the short reads
 * group A.
 */
#include "ponowzq.h"

#include "komendyzq.h"
#include <cmath>
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

// Does the work after the tries, not inside the lambda, so it is done once and on failure as well
// as on success.
KodWynikuKomunikacji OdczytajCzujnikZQPonow(TDaneQVT& dane, uint8_t adres, uint8_t nrwcentr, int32_t nr_seryjny,
                                            TParamTrans trans) {
    const KodWynikuKomunikacji w = PonowNaObiekcie(
        Grupa::L, [&](TFkomunikacja& k) { return OdczytajCzujnikZQ(k, dane, adres, nrwcentr, nr_seryjny, trans); });
    // Has to come before the door test: after a failed read temperatura is -100000, so Drzwi
    // becomes false instead of following an earlier value.
    BrakKomunikacjiOdczytu(w, dane);
    // Taken after the last try, so a read that needed several tries carries the time it ended, not
    // the time it was first asked for.
    dane.czas_odczytu = Zegar::teraz();
    dane.sygnal_bateria = 0;
    // Input 11 is the first one treated as two-state; for inputs up to 10 Drzwi and typ_jednostki
    // are not touched here.
    if (nrwcentr > 10) {
        // With the default rounding mode 0.6 and 1.4 give true, while 0.5 goes to 0 and 1.5 to 2,
        // so both give false.
        dane.Drzwi = std::nearbyint(dane.temperatura) == 1.0;
        dane.typ_jednostki = 20;
    }
    return w;
}

KodWynikuKomunikacji AktualnaStronaIProbkaZQPonow(TStronaKlempos& d, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return AktualnaStronaIProbkaZQ(k, d, adres, nr_seryjny, trans); });
}

// Each try asks for the same strona; stepping to the next page is left to the caller.
KodWynikuKomunikacji CzytajRejestracjeZQPonow(QByteArray& data, int32_t strona, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajRejestracjeZQ(k, data, strona, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji KasujRejestracjeZQPonow(uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return KasujRejestracjeZQ(k, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji OdczytajCzasZQPonow(QDateTime& czas, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzasZQ(k, czas, adres, nr_seryjny, trans); });
}

// The moment is fixed by the caller before the first try, so a later try sends the same czas.
KodWynikuKomunikacji ZapiszCzasZQPonow(const QDateTime& czas, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasZQ(k, czas, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji ZapisCzestotliwosciZQPonow(int32_t c, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapisCzestotliwosciZQ(k, c, adres, nr_seryjny, trans); });
}

// Fills a TKonfigZQ record, while the similarly named OdczytajSetupZQPonow fills a QByteArray.
KodWynikuKomunikacji CzytajSetupZQPonow(TKonfigZQ& d, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajSetupZQ(k, d, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji OdczytajSetupZQPonow(QByteArray& data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajSetupZQ(k, data, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji ZapiszSetupZQPonow(const QByteArray& data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszSetupZQ(k, data, adres, nr_seryjny, trans); });
}

// Uses the same record type as CzytajNazwyZQPonow, but both matching writes take ready bytes
// instead.
KodWynikuKomunikacji CzytajNaglowkiZQPonow(TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajNaglowkiZQ(k, op, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji ZapiszNaglowkiZQPonow(const QByteArray& s, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszNaglowkiZQ(k, s, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji CzytajNazwyZQPonow(TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajNazwyZQ(k, op, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji ZapiszNazwyZQPonow(const QByteArray& s, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszNazwyZQ(k, s, adres, nr_seryjny, trans); });
}

// The four limits are neighbours of one type, as are adresczuj and adres, so a swapped pair still
// compiles; keep the order maximum before minimum, temperature before humidity.
KodWynikuKomunikacji WyslijAlarmZQPonow(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return WyslijAlarmZQ(k, tmax, tmin, hmax, hmin, taktywne, haktywne, opoznienie, adresczuj, adres, nr_seryjny, trans); });
}

// The only command here in group F. adres comes before jedn, whereas NacisnijPrzyciskZQPonow takes
// its data byte before adres; both are uint8_t, so the compiler does not catch a mix-up.
KodWynikuKomunikacji ZmienJednoskeZQPonow(uint8_t adres, uint8_t jedn, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::F, [&](TFkomunikacja& k) { return ZmienJednoskeZQ(k, adres, jedn, nr_seryjny, trans); });
}

KodWynikuKomunikacji NacisnijPrzyciskZQPonow(uint8_t data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return NacisnijPrzyciskZQ(k, data, adres, nr_seryjny, trans); });
}

KodWynikuKomunikacji ZrzutEkranuZQPonow(QString& data, uint8_t adres, int32_t nr_seryjny, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZrzutEkranuZQ(k, data, adres, nr_seryjny, trans); });
}

// From here on the ZQTV commands take no serial number: the device is chosen by adres and trans
// alone.
KodWynikuKomunikacji AktualnaStronaIProbkaZQTVPonow(TStronaKlempos& d, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return AktualnaStronaIProbkaZQTV(k, d, adres, trans); });
}

KodWynikuKomunikacji CzytajRejestracjeZQTVPonow(QByteArray& data, int32_t strona, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajRejestracjeZQTV(k, data, strona, adres, trans); });
}

KodWynikuKomunikacji OdczytajCzasZQTVPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzasZQTV(k, czas, adres, trans); });
}

KodWynikuKomunikacji ZapiszCzasZQTVPonow(const QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasZQTV(k, czas, adres, trans); });
}

KodWynikuKomunikacji CzytajBiezaceZQTV16Ponow(QByteArray& c, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajBiezaceZQTV16(k, c, adres, trans); });
}
