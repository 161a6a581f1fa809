#include "watekwizard.h"

#include "komunikacja.h"
#include "ponowomnibloc.h"
#include "przerwaniewymiany.h"

WatekWizard::WatekWizard(int tryb, TParamTrans t, int adres, QObject* rodzic)
    : QThread(rodzic), Ftryb(tryb), Fadresrs(adres), t_(t) {}

void WatekWizard::run() {
    // A wizard closed during the search stops it: the exchange at hand is cut short, no further try.
    WarunekPrzerwaniaWatku przerwanie([this] { return isInterruptionRequested(); });
    FWynik = 0;
    if (Ftryb == 1) {
        uint32_t data = 0, numer = 0;
        if (OdczytajSoftOmniblocPonow(data, numer, static_cast<uint8_t>(Fadresrs), t_, 14) == 0) FWynik = numer;
    } else if (Ftryb == 2 && Fkomunikacja) {
        Fkomunikacja->SzukajUDPPavona2(memowyniki);
    }
    emit gotowe(this);
}
