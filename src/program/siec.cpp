/*
 * Passes the main window's three texts and number unchanged to the sensor path window.
 */
#include "siec.h"

#include "oknainnychczesci.h"
#include "polaczenie.h"

void PodlaczSiec() {
    OknaInnychCzesci::PokazPolaczenieCzujnika = [](const QString& o1, const QString& o2, const QString& o3, int nr) {
        PokazPolaczenieCzujnika(o1, o2, o3, nr);
    };
}
