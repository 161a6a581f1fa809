#pragma once
// Small pieces the controller windows share: a byte of an address and the pause between device
// commands. The hourglass (Klepsydra), the wait notice (Czekanie) held for a scope and the text of a
// controller that does not answer (TekstBrakuKomunikacji) are the shared windows' own.

#include "klepsydra.h"
#include "komunikatniemodalny.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <cstdint>

namespace PomocCentralki {
inline uint8_t u8(int v) { return static_cast<uint8_t>(v); }

// A pause that lets pending events run (the window stays responsive while a device gets ready).
inline void Czekaj(int ms) {
    QEventLoop petla;
    QTimer::singleShot(ms, &petla, &QEventLoop::quit);
    petla.exec(QEventLoop::ExcludeUserInputEvents);
}
}  // namespace PomocCentralki
