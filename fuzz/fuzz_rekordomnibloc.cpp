// Feeds arbitrary records to the Omnibloc record decoder, appending to the tables or emptying them
// first. Byte 0: bit 0 empties the tables; the rest is the record.

#include "rekordomnibloc.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray tekst(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TabelaDanych dane(1);
    TabelaDrzwi drzwi(1);
    std::optional<RejestracjaPojazdu> pojazd;
    const bool wyczysc = data[0] & 1;
    const int wynik = DekodujRekordOmnibloc(tekst, dane, drzwi, 0, 2, wyczysc, pojazd);
    const size_t bylo = wyczysc ? 0 : 1;
    if (dane.size() > bylo + 2 || drzwi.size() > bylo + 1) __builtin_trap();
    if (wynik != 0 && (dane.size() != bylo || drzwi.size() != bylo || pojazd)) __builtin_trap();
    if (pojazd && (pojazd->numer < 1 || pojazd->numer > NajwiekszyNumerPojazdu)) __builtin_trap();
    return 0;
}
