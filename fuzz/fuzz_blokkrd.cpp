// Feeds arbitrary channel blocks to the KRD block decoder with any input-type word and channel.
// Bytes 0-1: the channel's input-type word (high byte first); byte 2: channel index; the rest is
// the block.

#include "blokkrd.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    TFunkcjeKRD f;
    const int kanal = data[2] % 10 - 1;  // also outside 0..7
    if (kanal >= 0 && kanal <= 7) f.F[54 + kanal] = int16_t((data[0] << 8) | data[1]);
    const QByteArray blok(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
    TabelaKanalow tab;
    int kroki = 0;
    DekodujStroneKRD(blok, tab, f, [&](int p) {
        if (p < 0 || p >= blok.size()) __builtin_trap();
        ++kroki;
    }, kanal);
    if (tab.size() > size_t(blok.size() / 2)) __builtin_trap();
    for (size_t i = 1; i < tab.size(); ++i)
        if (tab[i].czas < tab[i - 1].czas) __builtin_trap();
    return 0;
}
