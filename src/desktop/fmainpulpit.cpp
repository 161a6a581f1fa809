// The desktop services that the start-up stages, the change of user and the close call. The desktop
// file, the tiles and the radio page cache are built by the desktop's own parts, which replace these
// bodies; until then the program runs with an empty desktop and writes no desktop file.

#include "fmain.h"

#include <QWidget>

void TFMain::KasujPlikiFlash() {
    // The radio flash page cache is kept by the polling side; nothing is cached yet.
}

void TFMain::WczytajPanel(const QString& plik) {
    // Loads the desktop of the current user (or the desktop file); the desktop starts empty.
    Q_UNUSED(plik);
}

void TFMain::ZapiszPanel(const QString& plik) {
    // Saves the desktop to the file and to the current user's row; there is nothing to save yet, and
    // an existing desktop file is left as it is.
    Q_UNUSED(plik);
}

void TFMain::CzyscPamiec() {
    qDeleteAll(listaOkien);
    listaOkien.clear();
}

void TFMain::UmiescNAPulpicieWszystkieCzujniki() {
    // Places every active sensor as a tile; no tiles exist yet.
}

void TFMain::UkryjWszystko() {
    PanelPrzyciski->hide();
    if (podklady[1]) podklady[1]->hide();
    Panel1->hide();
}

void TFMain::PokazWszystko() {
    PanelPrzyciski->show();
    if (podklady[1]) podklady[1]->show();
    Panel1->show();
}
