#pragma once
// The retrying mechanism behind every "...Ponow" entry point: set the read time-out of the template
// port by the entry point's rule, run the command, pause after every failed try (the last included),
// and return the last try's result. A thread asked to give the line up (przerwaniewymiany.h) ends the
// tries at once; under ProbyDoKonca it lets the try in hand run to its end first. Each entry point
// names its group; the groups fix the three settings.

#include "czekajms.h"
#include "komunikacja.h"
#include "przerwaniewymiany.h"
#include "ustawieniaprotokolu.h"

#include <algorithm>

enum class RegulaCzasu { MinS1500, MinS2500, S, DwaS, Stala };

struct GrupaPonawiania {
    RegulaCzasu regula;
    int stala;   // ms, for RegulaCzasu::Stala
    int proby;
    int pauzaMs;
};

namespace Grupa {
inline constexpr GrupaPonawiania A{RegulaCzasu::MinS1500, 0, 3, 100};
inline constexpr GrupaPonawiania B{RegulaCzasu::S, 0, 3, 100};
inline constexpr GrupaPonawiania C{RegulaCzasu::S, 0, 2, 100};
inline constexpr GrupaPonawiania D{RegulaCzasu::Stala, 4000, 3, 100};
inline constexpr GrupaPonawiania E{RegulaCzasu::S, 0, 3, 20};
inline constexpr GrupaPonawiania F{RegulaCzasu::MinS1500, 0, 3, 20};
inline constexpr GrupaPonawiania G{RegulaCzasu::Stala, 1500, 3, 100};
inline constexpr GrupaPonawiania H{RegulaCzasu::Stala, 5000, 3, 100};
inline constexpr GrupaPonawiania I{RegulaCzasu::DwaS, 0, 3, 20};
inline constexpr GrupaPonawiania J{RegulaCzasu::Stala, 2500, 3, 100};
inline constexpr GrupaPonawiania K{RegulaCzasu::Stala, 2000, 2, 100};
inline constexpr GrupaPonawiania L{RegulaCzasu::MinS2500, 0, 3, 100};
}  // namespace Grupa

// The read time-out that a rule gives for the current value S of "timeoutStand".
inline int CzasOdczytuReguly(const GrupaPonawiania& g, int s) {
    switch (g.regula) {
    case RegulaCzasu::MinS1500: return std::min(s, 1500);
    case RegulaCzasu::MinS2500: return std::min(s, 2500);
    case RegulaCzasu::S: return s;
    case RegulaCzasu::DwaS: return 2 * s;
    case RegulaCzasu::Stala: return g.stala;
    }
    return s;
}

// Sets the template port's read total constant by the group's rule.
inline void UstawCzasOdczytu(const GrupaPonawiania& g) {
    if (Fkomunikacja) Fkomunikacja->ComPort1.stalaOdczytu = CzasOdczytuReguly(g, Ustawienia().timeoutStand);
}

// One try of the command. Under ProbyDoKonca the thread's stop does not cut it: the stop is looked at
// between the tries only.
template <class Komenda>
KodWynikuKomunikacji ProbaKomendy(Komenda& komenda) {
    if (!PrzerwanieWymiany::ProbyDoKonca()) return komenda();
    const WarunekPrzerwaniaWatku doKonca([] { return false; });
    return komenda();
}

// Runs the command (a callable returning KodWynikuKomunikacji) until it succeeds or the tries are
// spent. koniec decides whether a result ends the tries (by default: result 0).
template <class Komenda, class Koniec>
KodWynikuKomunikacji PonowWarunkowo(const GrupaPonawiania& g, Komenda&& komenda, Koniec&& koniec) {
    UstawCzasOdczytu(g);
    KodWynikuKomunikacji wynik = Kod::OK;
    for (int proba = 1; proba <= g.proby; ++proba) {
        wynik = ProbaKomendy(komenda);
        if (koniec(wynik)) break;
        // A thread asked to give the line up takes no further try.
        if (!PrzerwanieWymiany::Czekaj(g.pauzaMs)) break;
    }
    return wynik;
}

template <class Komenda>
KodWynikuKomunikacji Ponow(const GrupaPonawiania& g, Komenda&& komenda) {
    return PonowWarunkowo(g, std::forward<Komenda>(komenda), [](KodWynikuKomunikacji w) { return w == Kod::OK; });
}
