#pragma once
// What the sensor service windows need from the main window: its work mode and the polling hold
// around their device exchanges. The program connects them at start-up; until then the workstation
// counts as polling directly with nothing to hold (tests set what they need).

#include "haczyk.h"

#include <QString>
#include <functional>

namespace UslugiSerwisu {
// 1 direct, 2 network client.
extern Haczyk<int()> TrybPracy;
extern Haczyk<void()> WylaczPrzepytywanie;
extern Haczyk<void()> WlaczPrzepytywanie;
void PrzywrocDomyslne();

// A device exchange of a service window: holds polling while it lives. In network-client mode the
// line belongs to another workstation: the exchange is refused with a box and dozwolona() is false.
class WymianaUrzadzenia {
public:
    WymianaUrzadzenia();
    ~WymianaUrzadzenia();
    WymianaUrzadzenia(const WymianaUrzadzenia&) = delete;
    WymianaUrzadzenia& operator=(const WymianaUrzadzenia&) = delete;
    bool dozwolona() const { return dozwolona_; }

private:
    bool dozwolona_ = false;
};
// The box of a refused exchange.
QString TekstTrybuKlienta();
}  // namespace UslugiSerwisu
