#pragma once
// Small pieces the controller windows share: the common failure text, the hourglass and the wait
// notice held for a scope, and the pause between device commands.

#include "komunikatniemodalny.h"

#include <QApplication>
#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace PomocCentralki {
inline QString BrakKomunikacji() { return QStringLiteral("UWAGA! Brak komunkacji z centralką"); }

inline uint8_t u8(int v) { return static_cast<uint8_t>(v); }

// A pause that lets pending events run (the window stays responsive while a device gets ready).
inline void Czekaj(int ms) {
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec(QEventLoop::ExcludeUserInputEvents);
}

// The hourglass while device work runs, restored on every path.
struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};

// "Proszę czekać..." until zamknij or the end of the scope, whichever comes first.
class Czekanie {
public:
    Czekanie() { PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać...")); }
    ~Czekanie() { zamknij(); }
    Czekanie(const Czekanie&) = delete;
    Czekanie& operator=(const Czekanie&) = delete;
    void zamknij() {
        if (otwarte_) ZamknijKomunikatNiemodalny();
        otwarte_ = false;
    }

private:
    bool otwarte_ = true;
};
}  // namespace PomocCentralki
