/*
 * Installs the same dialog call in the main window's and the sensor list's tables; typ and tryb
 * are narrowed to uint8_t, so they must fit 0..255.
 */
#include "czujnik.h"

#include "konfigczujnik.h"
#include "oknainnychczesci.h"
#include "uslugilist.h"

void PodlaczKonfiguracjeCzujnika() {
    // Both callers hold polling around the dialog.
    OknaInnychCzesci::PokazKonfiguracjeCzujnika = [](int typ, int nr, int tryb) {
        PokazKonfiguracjeCzujnika(uint8_t(typ), nr, uint8_t(tryb));
    };
    UslugiList::PokazKonfiguracjeCzujnika = [](int typ, int nr, int tryb) {
        PokazKonfiguracjeCzujnika(uint8_t(typ), nr, uint8_t(tryb));
    };
}
