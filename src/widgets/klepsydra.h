#pragma once
// The hourglass over work the user waits for (a device exchange, a scan of the database): set while
// the object lives and restored on every way out, so an early return or an exception never leaves
// the program showing it.

#include <QCursor>
#include <QGuiApplication>
#include <utility>

class Klepsydra {
public:
    Klepsydra() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QGuiApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};

// What praca gives, with the hourglass while it runs (one device exchange whose answer the caller
// then shows without the hourglass).
template <class Praca>
auto PodKlepsydra(Praca&& praca) {
    Klepsydra k;
    return std::forward<Praca>(praca)();
}
