#pragma once
// Shared steps of the retrying entry points: running a command on the program's communication object,
// the humidity rule of the reading entry points, and the stored-value fall-back for radio readings
// that carry no fresh value.

#include "komunikacja.h"
#include "rekordy.h"
#include "uslugiakwizycji.h"

// Runs a command on the communication object; 1 (port error) when the program has none.
template <class Komenda>
KodWynikuKomunikacji NaObiekcie(Komenda&& komenda) {
    return Fkomunikacja ? komenda(*Fkomunikacja) : Kod::BladPortu;
}

// A humidity of exactly 0 means "not measured".
inline void WilgotnoscZeroNaBrak(TDaneQVT& d) {
    if (d.wilg == 0.0) d.wilg = Wartosci::BrakWilgotnosci;
}

// Replaces a reading without a fresh value (temperatura -500000) by the sensor's stored last state:
// from the given reading store when called on the polling thread, from the main data module's reader
// otherwise; on the polling thread without a store nothing is read. A sensor without a row gives 0 in
// temperatura, wilg, sygnal, bateria and czas_odczytu (day 0). Then the signal is cleared when the
// reading is more than 5 minutes older than teraz. The humidity rule is the caller's next step.
void ZastapOstatnimiWartosciami(TDaneQVT& d, int32_t nr_czujnika, bool zWatku, ZrodloOstatnichWartosci* magazyn,
                                const QDateTime& teraz);
