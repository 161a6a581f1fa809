#pragma once
// A test's wait for a thread, a timer or a window: turns of the event loop, each the events that are
// due and then a pause of a millisecond. Without the pause a waiting test spins and takes a whole
// processor from the threads it waits for and from the tests running beside it.

#include "czasodpowiedzi.h"

#include <QElapsedTimer>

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
