/*
 * Fills two entries: one passes the caller's arguments unchanged to the RNQ settings window, the
 * other makes the intake's call re-read that panel.
 */
#include "panele.h"

#include "oknainnychczesci.h"
#include "uslugiokna.h"
#include "ustawieniarnq.h"

void PodlaczPanele() {
    OknaInnychCzesci::PokazUstawieniaRNQ = [](int adres, int predkosc, int port, bool bezOdczytu, int nrCentralki) {
        PokazUstawieniaRNQ(adres, predkosc, port, bezOdczytu, nrCentralki);
    };
    UslugiOkna::CzytajDanePaneluRNQ = [] { CzytajDaneOtwartegoPaneluRNQ(); };
}
