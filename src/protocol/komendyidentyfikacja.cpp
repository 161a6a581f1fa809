/*
 * Reads a device's identity, registers and line parameters and switches its test mode. Each entry
 * point builds one frame and leaves sending, retries and length checks to the shared exchange
 * helpers; the two decoders turn fixed byte positions into fields and return false, with the
 * record untouched, for a short answer.
 */
#include "komendyidentyfikacja.h"

#include "kodowanie.h"
#include "wymianakomendy.h"

namespace {
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;

// Removes the blanks (and control characters a device pads with) around a device text.
QString BezOdstepow(const QString& s) {
    // Narrows the range from both ends without touching blanks inside the text; a text made only
    // of padding ends with a equal to b and gives an empty string.
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 0x20) ++a;
    while (b > a && s[b - 1].unicode() <= 0x20) --b;
    return s.mid(a, b - a);
}
}  // namespace

bool DekodujInfoCzujnik(const QByteArray& odp, TInfo& dane) {
    if (odp.size() < DlugoscOdpowiedziInfo) return false;
    dane.typ = Bajt(odp, 5);
    dane.podtyp = Bajt(odp, 6);
    // Bytes 2 and 10 give 2 x 255 + 10 = 520. Changing the multiplier would break the match with
    // numbers already stored.
    dane.numer = Bajt(odp, 7) * 255 + Bajt(odp, 8);
    dane.data_produkcji = QStringLiteral("%1-%2-%3").arg(Bajt(odp, 9)).arg(Bajt(odp, 10)).arg(Bajt(odp, 11));
    dane.wersja_programu = BezOdstepow(Kodowanie::zCp1250(odp.mid(12, 4)));
    // This answer is not a source of the serial number, so a reused record must not keep another
    // device's.
    dane.numer_seryjny.clear();
    return true;
}

bool DekodujParametryCzujnika(const QByteArray& odp, TParametryCzujnika& dane) {
    if (odp.size() < DlugoscParametrowCzujnika) return false;
    dane.predkosc = Bajt(odp, 5);
    dane.parzystosc = Bajt(odp, 6);
    dane.adres = Bajt(odp, 7);
    return true;
}

KodWynikuKomunikacji OdczytInfoCzujnik(TFkomunikacja& k, TInfo& dane, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x15), DlugoscOdpowiedziInfo, trans,
                            [&](const QByteArray& odp) { DekodujInfoCzujnik(odp, dane); });
}

KodWynikuKomunikacji RejestryErrorStatus(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 'd'), DlugoscRejestrowErrorStatus, data, trans);
}

KodWynikuKomunikacji OdczytParametrowCzujnik(TFkomunikacja& k, TParametryCzujnika& dane, uint8_t adres,
                                             const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x16), DlugoscParametrowCzujnika, trans,
                            [&](const QByteArray& odp) { DekodujParametryCzujnika(odp, dane); });
}

// Test mode on and off differ only in the sub-command, 'e' (0x65) against 'f' (0x66).
KodWynikuKomunikacji TestON(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 'e'), 7, trans);
}

KodWynikuKomunikacji TestOFF(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 'f'), 7, trans);
}
