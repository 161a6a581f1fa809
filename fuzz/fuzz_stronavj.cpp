// Feeds arbitrary pages to the decoder of the sensor types 18, 21 and 23 (value slots, door changes,
// pulse counter) with any pair of unit codes. Bytes 0-1: flow and counter unit codes; the rest is
// the page.

#include "stronavj.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const QByteArray tekst(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    TabelaDanych tab;
    TabelaDrzwi drzwi;
    int interwal = 0;
    const int wynik = DekodujStroneVJ(tekst, tab, drzwi, interwal, data[0], data[1]);
    if (wynik != 0 && (!tab.empty() || !drzwi.empty())) __builtin_trap();
    if (tab.size() > 16 || drzwi.size() > 16) __builtin_trap();
    return 0;
}
