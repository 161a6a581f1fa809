#pragma once
// What the controller family panels need of the running program before they talk to a device: the
// work mode (a network client only reads the database another workstation fills, so it never talks
// to devices) and the hold of polling, so that a panel's exchange never meets the polling thread's
// on the same line. The program connects the hooks at start-up; until then the mode is direct and no
// polling runs to be held.

#include "haczyk.h"

#include <QString>
#include <functional>

namespace DostepDoUrzadzen {
// True in network-client mode.
extern Haczyk<bool()> TrybKlienta;
// Stops polling (after the running exchange ended) and resumes it; the hold is counted by its owner.
extern Haczyk<void()> WylaczPrzepytywanie;
extern Haczyk<void()> WlaczPrzepytywanie;

// The box shown instead of a device window in network-client mode.
QString TekstOdmowy();
// True (after showing the box) when device exchanges are not allowed here.
bool Odmowa();

// Polling held for the object's lifetime.
class Wstrzymanie {
public:
    Wstrzymanie();
    ~Wstrzymanie();
    Wstrzymanie(const Wstrzymanie&) = delete;
    Wstrzymanie& operator=(const Wstrzymanie&) = delete;
};

// Puts every hook back to its default (tests).
void PrzywrocDomyslne();
}  // namespace DostepDoUrzadzen
