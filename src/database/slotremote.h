#pragma once
// One sensor's slot of a remote recorder's configuration image (64 bytes, numbers low byte first) and
// the ranges of its fields: a slot holds only what its fields can carry, so that the recorder never
// gets a value cut to its low bytes. The sensor dialog checks a sensor's settings with the same
// ranges before it stores them; the image is written only when every slot holds its sensor whole.

#include "zakrespola.h"

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr int RozmiarSlotuRemote = 64;
inline constexpr int IloscSlotowRemote = 96;
// Slots 0 to 63 hold the sensors at positions 1 to 64; the radio sensors follow in slots 64 to 95.
inline constexpr int PierwszySlotRadiowyRemote = 64;

struct UstawieniaSlotuRemote {
    int typCzujnika = 0;
    int pozycja = 0;            // NR_W_CENTRALCE
    int ofsetT = 0, ofsetH = 0;  // tenths, as the row keeps them
    int coilerej = 0;           // minutes
    int alarmT = 0, alarmH = 0;  // the switches as the row keeps them (1 on)
    double tMin = 0, tMax = 0, hMin = 0, hMax = 0;
    int czas = 0;               // alarm delay in minutes
    QString nazwa;
};

// Radio sensors (types 28 and 29) take the slots after the 64 of the positions.
bool SlotRadiowyRemote(int typCzujnika);
// The positions a slot names: 1 to 64 for the sensors placed by position, the 16-bit slot number for
// the radio sensors.
ZakresPolaUrzadzenia ZakresPozycjiRemote(int typCzujnika);
// The first setting the slot cannot carry, as the sensor dialog names it: the position, the offsets
// and the interval always, the limits of an alarm and the delay only while that alarm (any alarm, for
// the delay) is on, for a switched-off alarm's fields are not used by the recorder.
std::optional<PolePozaZakresem> PoleSlotuRemotePozaZakresem(const UstawieniaSlotuRemote& u);
// The slot's 64 bytes at obraz[slot * 64].
void WpiszSlotRemote(QByteArray& obraz, int slot, const UstawieniaSlotuRemote& u);
