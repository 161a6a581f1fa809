#pragma once
// The hourglass over work the user waits for (a device exchange, a scan of the database): set while
// the object lives and restored on every way out, so an early return or an exception never leaves
// the program showing it.

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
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

// The hourglass of a command from its click until its window opens: set while the object lives, and
// taken away as soon as a window shows (the command's own, or a box it shows instead), so the window
// itself is worked with the ordinary cursor.
class KlepsydraDoOkna : public QObject {
public:
    KlepsydraDoOkna();
    ~KlepsydraDoOkna() override;
    KlepsydraDoOkna(const KlepsydraDoOkna&) = delete;
    KlepsydraDoOkna& operator=(const KlepsydraDoOkna&) = delete;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void zdejmij();
    bool jest_ = true;
};
