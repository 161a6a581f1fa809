// Feeds arbitrary texts to the radio flash page decoder at arbitrary start offsets, in both formats,
// with and without a table and with any offsets.
// Byte 0: flags (bit 0 old format forced, bit 1 header only, bit 2 no table); bytes 1-2: start offset
// (signed); bytes 3-4: temperature and humidity offsets (signed); the rest is the text.

#include "stronaradio.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t flagi = data[0];
    const int start = int16_t((data[1] << 8) | data[2]) % 700;
    const int ofsetT = int8_t(data[3]) * 10;
    const int ofsetW = int8_t(data[4]) * 10;
    const QByteArray tekst(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));
    OnlyOLdCompressionRadio = flagi & 1;
    TabelaDanych tab;
    InfoStronyRadio info;
    const int wynik = DekodujStroneRadio(tekst, flagi & 4 ? nullptr : &tab, start, info, ofsetT, ofsetW, flagi & 2);
    // A failed page leaves an empty table; no byte of a page stands for more than 63 samples.
    if (wynik != 0 && !tab.empty()) __builtin_trap();
    // A page whose bytes all lie in the text is never refused as short, whatever its last byte.
    if (wynik == 1 && start >= 0 && qsizetype(start) + DlugoscStronyRadio <= tekst.size()) __builtin_trap();
    if (tab.size() > 1 + 63 * 512) __builtin_trap();
    return 0;
}
