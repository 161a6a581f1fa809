/*
 * Admits or refuses a service window's device exchange by the work mode, and ties the polling hold
 * to the life of the exchange object through three replaceable hooks.
 */
#include "uslugiserwisu.h"

#include "komunikaty.h"

#include <QString>

namespace UslugiSerwisu {
Haczyk<int()> TrybPracy{"UslugiSerwisu", "TrybPracy", 1};
Haczyk<void()> WylaczPrzepytywanie{"UslugiSerwisu", "WylaczPrzepytywanie"};
Haczyk<void()> WlaczPrzepytywanie{"UslugiSerwisu", "WlaczPrzepytywanie"};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("UslugiSerwisu")); }

QString TekstTrybuKlienta() {
    return QStringLiteral("Ta stacja pracuje jako klient sieciowy - komunikacja z urządzeniami nie jest możliwa");
}

WymianaUrzadzenia::WymianaUrzadzenia() {
    if (TrybPracy() != 1) {
        PokazInfo(TekstTrybuKlienta());
        return;
    }
    dozwolona_ = true;
    WylaczPrzepytywanie();
}

WymianaUrzadzenia::~WymianaUrzadzenia() {
    // A refused exchange did not stop the polling, so it must not start it either.
    if (dozwolona_) WlaczPrzepytywanie();
}
}  // namespace UslugiSerwisu
