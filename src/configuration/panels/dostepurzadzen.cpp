/*
 * Routes the work mode test and the hold of polling through named hooks, called without testing
 * whether they are set; Wstrzymanie pairs the stop with the resume over its lifetime.
 */
#include "dostepurzadzen.h"

#include "komunikaty.h"

namespace DostepDoUrzadzen {
Haczyk<bool()> TrybKlienta{"DostepDoUrzadzen", "TrybKlienta"};
Haczyk<void()> WylaczPrzepytywanie{"DostepDoUrzadzen", "WylaczPrzepytywanie"};
Haczyk<void()> WlaczPrzepytywanie{"DostepDoUrzadzen", "WlaczPrzepytywanie"};

QString TekstOdmowy() {
    return QStringLiteral("Stanowisko pracuje jako klient sieciowy: połączenie z urządzeniem jest niedostępne.");
}

bool Odmowa() {
    if (!TrybKlienta()) return false;
    PokazInfo(TekstOdmowy());
    return true;
}

Wstrzymanie::Wstrzymanie() { WylaczPrzepytywanie(); }

Wstrzymanie::~Wstrzymanie() { WlaczPrzepytywanie(); }

// The name is the one the three hooks above are built with.
void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("DostepDoUrzadzen")); }
}  // namespace DostepDoUrzadzen
