#pragma once
// Device work from a window, one way everywhere: the main window's commands, the lists and every
// configuration window go through these.
//
// A network-client workstation (work mode other than 1) only reads the database that another
// workstation fills and never talks to devices: its windows refuse device work with one box. A window
// that talks to a device holds polling for as long as it talks, so that its exchange never meets the
// polling thread's on the same line.

#include <QString>

namespace DostepDoUrzadzen {
// The main window's work mode: 1 direct, 2 network client. Every window reads it here. While there is
// no main window (a window tested on its own) it is the mode set below, direct unless set.
int TrybPracy();
void UstawTrybPracyBezOkna(int tryb);

// The box shown instead of device work at a network-client workstation.
QString TekstOdmowy();
// True, after showing the box, when device work is refused: in the given work mode (a window opened
// in a mode of its own), or in the main window's.
bool Odmowa(int trybPracy);
bool Odmowa();

// The polling holds in force: polling resumes when the last one ends.
int Wstrzymania();
}  // namespace DostepDoUrzadzen

// Polling held for the object's lifetime. The first hold stops the main window's polling and waits
// for its thread to end, which cuts the exchange at hand short (a silent device is not waited out);
// the last one to end resumes it, so a window opened from a window that already holds polling
// resumes nothing early.
class WstrzymaniePrzepytywania {
public:
    WstrzymaniePrzepytywania();
    ~WstrzymaniePrzepytywania();
    WstrzymaniePrzepytywania(const WstrzymaniePrzepytywania&) = delete;
    WstrzymaniePrzepytywania& operator=(const WstrzymaniePrzepytywania&) = delete;
};
