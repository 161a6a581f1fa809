#pragma once
// A thread that must be able to give the line up at once (the polling thread, the controller clock
// check) names here the stop condition of its own exchanges. Once it holds, that thread starts no
// further exchange and takes no further try, and a serial read that has waited CiszaMs for the
// first byte of its answer (the device is silent, not merely answering) ends early; a frame being
// sent, and an answer already coming in, are never cut. Whatever the device still sends afterwards
// is dropped with the stale bytes every exchange clears before its request. A thread that names no condition (a window's exchange) is never cut short, so a window
// that holds polling talks while the polling thread winds down.

#include <functional>

namespace PrzerwanieWymiany {
// How often a wait that may be cut short looks at the condition: well inside the second a command
// that holds polling may wait for the line.
inline constexpr int KrokMs = 10;
// How long a serial read waits for the first byte before it counts as waiting on a silent device: a
// device that answers at all has begun by then.
inline constexpr int CiszaMs = 200;
// The calling thread named a stop condition.
bool MaWarunek();
// The calling thread's stop condition holds.
bool Przerwano();
// A pause of the calling thread that ends early once its stop condition holds; false then.
bool Czekaj(int milisekundy);
// The calling thread's tries run to their end (ProbyDoKonca).
bool ProbyDoKonca();
}  // namespace PrzerwanieWymiany

// The calling thread's stop condition for the object's lifetime.
class WarunekPrzerwaniaWatku {
public:
    explicit WarunekPrzerwaniaWatku(std::function<bool()> przerwano);
    ~WarunekPrzerwaniaWatku();
    WarunekPrzerwaniaWatku(const WarunekPrzerwaniaWatku&) = delete;
    WarunekPrzerwaniaWatku& operator=(const WarunekPrzerwaniaWatku&) = delete;

private:
    std::function<bool()> poprzedni_;
};

// For a write whose answer the caller stores or acts on (a setting the device took goes into the row):
// while it lives, the calling thread's stop ends the tries only between them. A try of a retrying entry
// point, once begun, runs to its end (its frames and the wait for the answer, or its time-out), and
// every entry point called meanwhile makes its first try; no further try follows a stop. So a cancel
// never leaves the device holding what the caller did not learn it took.
class ProbyDoKonca {
public:
    ProbyDoKonca();
    ~ProbyDoKonca();
    ProbyDoKonca(const ProbyDoKonca&) = delete;
    ProbyDoKonca& operator=(const ProbyDoKonca&) = delete;

private:
    bool poprzednie_;
};
