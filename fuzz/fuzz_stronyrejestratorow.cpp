// Feeds arbitrary answers to the page decoders of the ZQ, Klempos, ZQTV and data-logger recorders.
// Byte 0 chooses the decoder, the rest is the answer.

#include "stronyrejestratorow.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const QByteArray tekst(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    TabelaDanych tab;
    int interwal = 0;
    int wynik = 0;
    switch (data[0] % 4) {
    case 0: wynik = DekodujStroneZQ(tekst, tab, interwal); break;
    case 1: wynik = DekodujStroneKlempo(tekst, tab, interwal); break;
    case 2: wynik = DekodujStroneZQTV(tekst, tab, interwal); break;
    case 3: wynik = DekodujStroneDW(tekst, tab, interwal); break;
    }
    // A refused page keeps no row; no layout has more than 81 entries.
    if (wynik != 0 && !tab.empty()) __builtin_trap();
    if (tab.size() > 81) __builtin_trap();
    return 0;
}
