/*
 * Guards a service window's device exchange with three plain function hooks: the constructor
 * refuses the exchange or holds the polling, and the destructor resumes it.
 */
#include "uslugiserwisu.h"

#include "komunikaty.h"

#include <QString>

namespace UslugiSerwisu {
std::function<int()> TrybPracy;
std::function<void()> WylaczPrzepytywanie;
std::function<void()> WlaczPrzepytywanie;

void PrzywrocDomyslne() {
    TrybPracy = nullptr;
    WylaczPrzepytywanie = nullptr;
    WlaczPrzepytywanie = nullptr;
}

QString TekstTrybuKlienta() {
    return QStringLiteral("Ta stacja pracuje jako klient sieciowy - komunikacja z urządzeniami nie jest możliwa");
}

WymianaUrzadzenia::WymianaUrzadzenia() {
    // An unset hook counts as direct mode; calling an empty std::function would throw.
    if (TrybPracy && TrybPracy() != 1) {
        PokazInfo(TekstTrybuKlienta());
        return;
    }
    dozwolona_ = true;
    if (WylaczPrzepytywanie) WylaczPrzepytywanie();
}

WymianaUrzadzenia::~WymianaUrzadzenia() {
    if (dozwolona_ && WlaczPrzepytywanie) WlaczPrzepytywanie();
}
}  // namespace UslugiSerwisu
