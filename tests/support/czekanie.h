#pragma once
// A test's wait for a thread, a timer or a window: turns of the event loop, each the events that are
// due and then a pause of a millisecond. Without the pause a waiting test spins and takes a whole
// processor from the threads it waits for and from the tests running beside it.

#include "czasodpowiedzi.h"

#include <QElapsedTimer>

#include <algorithm>

void obrotCzekania(int msZdarzen);

// Turns until `warunek` holds or `msMax` ms have passed (a bound that only guards against a hang, so
// it grows with the stage's time scale); whether it holds.
template <class Warunek>
bool czekajAz(Warunek&& warunek, int msMax, int msZdarzen = 20) {
    const qint64 granica = qint64(msMax) * SkalaCzasuTestow();
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() >= granica) return false;
        obrotCzekania(msZdarzen);
    }
    return true;
}

// Turns for `ms` milliseconds of real time, not scaled: a test that lets the windows run for a while
// during something that must still be under way afterwards (a try to a silent device).
inline void obracajPrzez(int ms, int msZdarzen = 20) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) obrotCzekania(int(std::min<qint64>(msZdarzen, ms - t.elapsed())));
}
