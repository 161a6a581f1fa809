#pragma once
// Sensor and controller type codes as the configuration windows use them: the sensor dialog's type
// list (index = code, 0 to 31; the door variants 105 to 108 have no entry there), the controller
// window's type list (index = code, 0 to 14), and the grouping of codes that the dialog's rules and
// device steps dispatch on. The lookup captions of lists and grids are the main data module's.

#include <QStringList>

namespace TypyUrzadzen {
inline constexpr int IloscTypowCzujnikaDialogu = 32;

// Controller type codes.
enum TypCentralki {
    QVDL = 0,
    DoziRazav = 1,
    Klempos = 2,
    QVSA = 3,
    KRD80 = 4,
    Ferox0250 = 5,
    KerrowinZQ = 6,
    RNQ020 = 7,
    VivoVJ = 8,
    Fendral03 = 9,
    Ferox70 = 10,
    ZQTV16 = 11,
    Omnibloc = 12,
    OmniblocRemote = 13,
    PavonaPlus = 14,
};

// The sensor dialog's type list, 32 captions.
const QStringList& TypyCzujnikaDialogu();
// The controller window's type list, 15 captions.
const QStringList& TypyCentralkiOkna();
// True when the code has an entry in the sensor dialog's list (0 to 31).
bool JestWLiscieDialogu(int typ);
// A radio sensor reached through a radio controller (types 5, 6, 18, 21, 23, 28, 30, 31).
bool CzujnikRadiowy(int typ);
// Types whose rows can only hang on a controller (7 and 9 to 15).
bool TylkoWCentralce(int typ);
// The sensor type that the dialog shows for a sensor of the given type without a controller: types
// 5, 6, 7 and 18 become 4 (a wired temperature and humidity sensor).
int TypBezCentralki(int typ);
// The sensor type that a change of the controller proposes (controller types 0 to 8), or -1.
int TypCzujnikaDlaCentralki(int typCentralki);
}  // namespace TypyUrzadzen
