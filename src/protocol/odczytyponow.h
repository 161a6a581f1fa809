#pragma once
// Shared steps of the retrying entry points: running a command on the program's communication object
// with its group's tries, the closing steps of the reading entry points (failed reads, the humidity
// rule, the wired and channel readings, flash pages), and the stored-value fall-back for radio
// readings that carry no fresh value.

#include "komunikacja.h"
#include "ponawianie.h"
#include "rekordy.h"
#include "uslugiakwizycji.h"
#include "zegar.h"

// Runs a command on the communication object; 1 (port error) when the program has none.
template <class Komenda>
KodWynikuKomunikacji NaObiekcie(Komenda&& komenda) {
    return Fkomunikacja ? komenda(*Fkomunikacja) : Kod::BladPortu;
}

// Runs a command on the communication object with the tries, pauses and read time-out of its group.
template <class Komenda>
KodWynikuKomunikacji PonowNaObiekcie(const GrupaPonawiania& g, Komenda&& komenda) {
    return Ponow(g, [&] { return NaObiekcie(komenda); });
}

// A humidity of exactly 0 means "not measured".
inline void WilgotnoscZeroNaBrak(TDaneQVT& d) {
    if (d.wilg == 0.0) d.wilg = Wartosci::BrakWilgotnosci;
}

// A read that failed: both values "no communication", and with zCzasem the reading time now.
inline void BrakKomunikacjiOdczytu(KodWynikuKomunikacji w, TDaneQVT& d, bool zCzasem = false) {
    if (w == Kod::OK) return;
    d.temperatura = Wartosci::BrakKomunikacji;
    d.wilg = Wartosci::BrakKomunikacji;
    if (zCzasem) d.czas_odczytu = Zegar::teraz();
}

// The reading entry point of a wired sensor: after the tries, a failure leaves both values "no
// communication", a humidity of 0 is "not measured", the reading time is now, and there is no signal
// or battery level.
template <class Komenda>
KodWynikuKomunikacji OdczytPrzewodowyPonow(const GrupaPonawiania& g, TDaneQVT& dane, Komenda&& komenda) {
    const KodWynikuKomunikacji w = PonowNaObiekcie(g, komenda);
    BrakKomunikacjiOdczytu(w, dane);
    WilgotnoscZeroNaBrak(dane);
    dane.czas_odczytu = Zegar::teraz();
    dane.sygnal_bateria = 0;
    return w;
}

// The reading entry point of one channel of a recorder's status block: every try first marks the
// humidity "not measured" (the block carries none for it), a successful try stamps the reading time.
template <class Komenda>
KodWynikuKomunikacji OdczytKanaluPonow(const GrupaPonawiania& g, TDaneQVT& dane, Komenda&& komenda) {
    return Ponow(g, [&] {
        dane.wilg = Wartosci::BrakWilgotnosci;
        const KodWynikuKomunikacji w = NaObiekcie(komenda);
        if (w == Kod::OK) dane.czas_odczytu = Zegar::teraz();
        return w;
    });
}

// A flash page read: tried again until it succeeds or the controller says the page is missing (9),
// which is reported at once.
template <class Komenda>
KodWynikuKomunikacji OdczytStronyFlashPonow(const GrupaPonawiania& g, Komenda&& komenda) {
    return PonowWarunkowo(
        g, [&] { return NaObiekcie(komenda); },
        [](KodWynikuKomunikacji w) { return w == Kod::OK || w == Kod::BrakStronyFlash; });
}

// Replaces a reading without a fresh value (temperatura -500000) by the sensor's stored last state:
// from the given reading store when called on the polling thread, from the main data module's reader
// otherwise; on the polling thread without a store nothing is read. A sensor without a row gives 0 in
// temperatura, wilg, sygnal, bateria and czas_odczytu (day 0). Then the signal is cleared when the
// reading is more than 5 minutes older than teraz. The humidity rule is the caller's next step.
void ZastapOstatnimiWartosciami(TDaneQVT& d, int32_t nr_czujnika, bool zWatku, ZrodloOstatnichWartosci* magazyn,
                                const QDateTime& teraz);
