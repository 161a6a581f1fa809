/*
 * Builds a request frame for each recorder command and passes it, with the answer length it
 * expects, to the shared exchange helpers; a decoder then moves the answer's bytes into the
 * caller's variable. Reading a channel, the memory page and the clock send the same request (F,
 * 0x01) and pick different bytes from the same 31-byte block. The decoders check the length before
 * they read a byte, so they can also be called without an exchange.
 */
#include "komendy3kanaly.h"

#include "kodowanie.h"
#include "wymianakomendy.h"

namespace {
// The function bytes are the ASCII letters F, used here for reads, and G, used here for writes.
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
}  // namespace

bool Dekoduj3Kanaly(const QByteArray& odp, int nr_czuj, TDaneQVT& dane) {
    if (odp.size() < DlugoscBloku3Kanaly || nr_czuj < 1 || nr_czuj > 3) return false;
    const int n = nr_czuj - 1;
    // The block keeps three signed words from byte 5, then three humidity bytes from byte 11.
    // Channel 3 gives n = 2, so its word is at byte 9 and its humidity at byte 13, just before the
    // clock at byte 14.
    dane.temperatura = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 5 + 2 * n));
    dane.status = 0;
    dane.tryb_pracy = 0;
    dane.Drzwi = false;
    dane.typ_jednostki = 0;
    dane.typ_jednostki2 = 2;
    dane.sygnal = Bajt(odp, 21);
    dane.strona_rej = Bajt(odp, 28);
    const uint8_t h = Bajt(odp, 11 + n);
    // Both 0 and 200 stand for no humidity measurement; a byte of 55 becomes 55.0.
    dane.wilg = (h == 200 || h == 0) ? Wartosci::BrakWilgotnosci : double(h);
    return true;
}

bool DekodujStrone3Kanaly(const QByteArray& odp, TStronaKlempos& d) {
    if (odp.size() < DlugoscBloku3Kanaly) return false;
    d.nr_strony = Bajt(odp, 28);
    d.nrprobki = 0;
    return true;
}

bool DekodujCzas3Kanaly(const QByteArray& odp, QDateTime& czas) {
    return odp.size() >= DlugoscBloku3Kanaly && DekodujCzasUrzadzenia(odp, 14, czas);
}

bool DekodujZapisanyCzas3Kanaly(const QByteArray& odp, QDateTime& czas) {
    return odp.size() >= DlugoscZegara3Kanaly && DekodujCzasUrzadzenia(odp, 5, czas);
}

KodWynikuKomunikacji DekodujSoft3Kanaly(const QByteArray& odp, QString& soft) {
    if (odp.size() < DlugoscIdentyfikacji3Kanaly) return Kod::KrotkaOdpowiedz;
    // The clock error code serves here for a device of another type. The check comes before soft
    // is written, so a foreign device's text does not reach the caller.
    if (Bajt(odp, 5) != TypRejestratora3Kanaly) return Kod::ZlyZegar;
    soft = Kodowanie::zCp1250(odp.mid(12, 4));
    return Kod::OK;
}

KodWynikuKomunikacji OdczytajCzujnik3Kanaly(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj,
                                            const TParamTrans& trans) {
    // A channel the recorder does not have is a wrong request; nothing is decoded.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x01), DlugoscBloku3Kanaly, trans, [&](const QByteArray& odp) {
        return Dekoduj3Kanaly(odp, nr_czuj, dane) ? Kod::OK : Kod::KrotkaOdpowiedz;
    });
}

KodWynikuKomunikacji AktualnaStronaIProbka3Kanaly(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres,
                                                  const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x01), DlugoscBloku3Kanaly, trans,
                            [&](const QByteArray& odp) { DekodujStrone3Kanaly(odp, d); });
}

KodWynikuKomunikacji OdczytajCzas3kanaly(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x01), DlugoscBloku3Kanaly, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzas3Kanaly(odp, czas)); });
}

// czas works in both directions: it supplies the time to send and then receives the clock that the
// recorder reports back, so it may differ after the call.
KodWynikuKomunikacji ZapiszCzasCentralki3Kanaly(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, G, 0x02, KodujCzasUrzadzenia(czas)), DlugoscZegara3Kanaly, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujZapisanyCzas3Kanaly(odp, czas)); });
}

KodWynikuKomunikacji ZapisCzestotliwosci3Kanaly(TFkomunikacja& k, int32_t c, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x03, BajtySlowa(c)), 9, trans);
}

KodWynikuKomunikacji ZapiszPredkoscTrans3Kanaly(TFkomunikacja& k, int32_t /*pred*/, uint8_t adres, int32_t nowyadres,
                                                const TParamTrans& trans) {
    // The address is cut to one byte: 300 (0x12C) would go out as 44 (0x2C).
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x08, QByteArray(1, char(nowyadres & 0xFF))), 8, trans);
}

KodWynikuKomunikacji kasujCentralke3Kanaly(TFkomunikacja& k, uint8_t adres, uint8_t nowyadres,
                                           const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x06, QByteArray(1, char(nowyadres))), 8, trans);
}

KodWynikuKomunikacji SzukajCentralke3Kanaly(TFkomunikacja& k, QString& soft, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x15), DlugoscIdentyfikacji3Kanaly, trans,
                            [&](const QByteArray& odp) { return DekodujSoft3Kanaly(odp, soft); });
}

KodWynikuKomunikacji CzytajRejestracje3KAnaly(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                              const TParamTrans& trans) {
    // One byte carries the page number, so pages repeat modulo 256: a request for 258 asks for
    // page 2.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x00, QByteArray(1, char(strona & 0xFF))), DlugoscStrony3Kanaly,
                             data, trans);
}
