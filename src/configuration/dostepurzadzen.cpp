/*
 * Holds the program's hooks for the work mode and for polling: an unset hook means direct mode or
 * no polling to hold, and a Wstrzymanie object calls the stop hook when built and the resume hook
 * when destroyed.
 */
#include "dostepurzadzen.h"

#include "komunikaty.h"

namespace DostepDoUrzadzen {
std::function<bool()> TrybKlienta;
std::function<void()> WylaczPrzepytywanie;
std::function<void()> WlaczPrzepytywanie;

QString TekstOdmowy() {
    return QStringLiteral("Stanowisko pracuje jako klient sieciowy: połączenie z urządzeniem jest niedostępne.");
}

bool Odmowa() {
    if (!TrybKlienta || !TrybKlienta()) return false;
    PokazInfo(TekstOdmowy());
    return true;
}

Wstrzymanie::Wstrzymanie() {
    if (WylaczPrzepytywanie) WylaczPrzepytywanie();
}

Wstrzymanie::~Wstrzymanie() {
    if (WlaczPrzepytywanie) WlaczPrzepytywanie();
}

void PrzywrocDomyslne() {
    TrybKlienta = nullptr;
    WylaczPrzepytywanie = nullptr;
    WlaczPrzepytywanie = nullptr;
}
}  // namespace DostepDoUrzadzen
