#pragma once
// Small pieces the controller windows share: the common failure text and the pause between device
// commands. The hourglass (Klepsydra) and the wait notice (Czekanie) held for a scope are the shared
// windows' own.

#include "klepsydra.h"
#include "komunikatniemodalny.h"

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
}  // namespace PomocCentralki
