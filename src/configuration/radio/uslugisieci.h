#pragma once
// The controller row that the radio network, diagnostics and calibration windows read before they talk
// to a radio controller, and the opening of the mail link of the diagnostic dump. The work mode's
// refusal and the polling hold around their exchanges are the main window's (dostepurzadzen.h).

#include "haczyk.h"
#include "ramkaurzadzenia.h"

#include <QString>
#include <QUrl>

namespace UslugiSieci {
// Opens a link with the user's program for it; false when there is none. Not a cycle between
// libraries: the one entry kept because whether this computer has a mail program is the system's, and
// a test stands in for it. Default: the desktop services.
extern Haczyk<bool(const QUrl& adres)> OtworzAdres;

// A controller's row as the device exchanges need it.
struct CentralkaSieci {
    bool jest = false;
    QString nazwa;
    int typ = -1;
    int adres = 0;
    TParamTrans t{};
};
CentralkaSieci CzytajCentralke(int nrCentralki);
}  // namespace UslugiSieci
