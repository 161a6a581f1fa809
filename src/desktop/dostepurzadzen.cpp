/*
 * Decides whether device work is allowed and counts polling holds, calling the main window only
 * when the count leaves or returns to zero.
 */
#include "dostepurzadzen.h"

#include "fmain.h"
#include "komunikaty.h"

#include <atomic>

namespace DostepDoUrzadzen {
namespace {
// Read by the device simulator's threads in tests, changed on the main thread only.
std::atomic<int> wstrzymania{0};
int trybBezOkna = 1;
}  // namespace

int TrybPracy() { return FMain ? FMain->TrybPracy.load() : trybBezOkna; }
void UstawTrybPracyBezOkna(int tryb) { trybBezOkna = tryb; }

QString TekstOdmowy() {
    return QStringLiteral(
        "Stanowisko pracuje w trybie sieciowym: urządzenia obsługuje tylko stanowisko w trybie bezpośrednim.");
}

bool Odmowa(int trybPracy) {
    if (trybPracy == 1) return false;
    PokazInfo(TekstOdmowy());
    return true;
}

bool Odmowa() { return Odmowa(TrybPracy()); }

int Wstrzymania() { return wstrzymania.load(); }
}  // namespace DostepDoUrzadzen

WstrzymaniePrzepytywania::WstrzymaniePrzepytywania() {
    // Post-increment tests the old count: a nested hold sees 1 and stops nothing.
    if (DostepDoUrzadzen::wstrzymania++ == 0 && FMain) FMain->WylaczPrzepytywanie();
}

WstrzymaniePrzepytywania::~WstrzymaniePrzepytywania() {
    // Pre-decrement tests the new count: from 2 it gives 1 and polling stays held; without a main
    // window only the count changes.
    if (--DostepDoUrzadzen::wstrzymania == 0 && FMain) FMain->WlaczPrzepytywanie();
}
