/*
 * Keeps the stop condition and the run-to-end flag per thread, so one thread's stop never reaches
 * another's exchanges. The guards save the previous value and put it back, so they nest, and must
 * be destroyed in reverse order on the thread that made them.
 */
#include "przerwaniewymiany.h"

#include "czekajms.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {
thread_local std::function<bool()> warunekWatku;
thread_local bool probyDoKonca = false;
}  // namespace

namespace PrzerwanieWymiany {
bool MaWarunek() { return static_cast<bool>(warunekWatku); }

// The first test matters: calling an empty std::function throws.
bool Przerwano() { return warunekWatku && warunekWatku(); }

bool ProbyDoKonca() { return probyDoKonca; }

bool Czekaj(int milisekundy) {
    if (!MaWarunek()) {
        CzekajMs(milisekundy);
        return true;
    }
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, milisekundy));
    for (;;) {
        // Checked before the time, so even a pause of 0 ms reports a stop.
        if (Przerwano()) return false;
        const auto zostalo =
            std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now()).count();
        if (zostalo <= 0) return true;
        CzekajMs(int(std::min<long long>(zostalo, KrokMs)));
    }
}
}  // namespace PrzerwanieWymiany

WarunekPrzerwaniaWatku::WarunekPrzerwaniaWatku(std::function<bool()> przerwano)
    : poprzedni_(std::exchange(warunekWatku, std::move(przerwano))) {}

WarunekPrzerwaniaWatku::~WarunekPrzerwaniaWatku() { warunekWatku = std::move(poprzedni_); }

ProbyDoKonca::ProbyDoKonca() : poprzednie_(std::exchange(probyDoKonca, true)) {}

ProbyDoKonca::~ProbyDoKonca() { probyDoKonca = poprzednie_; }
