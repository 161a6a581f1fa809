#pragma once
// What the radio network, diagnostics and calibration windows need from the running program, each
// behind one replaceable entry: the work mode, the polling hold around their device exchanges, the
// desktop's radio sensors and the opening of a mail link. The program connects them at start-up;
// until then the defaults below apply (direct mode, no hold, no sensor on the desktop, the desktop
// services open the link).

#include "haczyk.h"
#include "ramkaurzadzenia.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace UslugiSieci {
// 1 direct mode (devices reachable), 2 network client.
extern Haczyk<int()> TrybPracy;
// Polling hold (counted by the scheduler).
extern Haczyk<void()> WylaczPrzepytywanie;
extern Haczyk<void()> WlaczPrzepytywanie;
// Whether the radio sensor with this number in its controller is on the sensor desktop.
extern Haczyk<bool(int nrWCentralce)> JestCzujnikRadiowyNAPulp;
// Opens a link with the user's program for it; false when there is none.
extern Haczyk<bool(const QUrl& adres)> OtworzAdres;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();

// Polling held for the life of the object (device exchanges of a window).
class WstrzymaniePrzepytywania {
public:
    WstrzymaniePrzepytywania() { WylaczPrzepytywanie(); }
    ~WstrzymaniePrzepytywania() { WlaczPrzepytywanie(); }
    WstrzymaniePrzepytywania(const WstrzymaniePrzepytywania&) = delete;
    WstrzymaniePrzepytywania& operator=(const WstrzymaniePrzepytywania&) = delete;
};

// A controller's row as the device exchanges need it.
struct CentralkaSieci {
    bool jest = false;
    QString nazwa;
    int typ = -1;
    int adres = 0;
    TParamTrans t{};
};
CentralkaSieci CzytajCentralke(int nrCentralki);

// True in direct mode; in network-client mode shows that devices are not reachable from here.
bool UrzadzeniaDostepne();
}  // namespace UslugiSieci
