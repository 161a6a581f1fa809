// Decoders of the networked recorders' datagrams and frames: UDP answers, search answers, sector
// answers, alarm limits, names and the masking of the network settings image.

#include "komendypavona.h"
#include "komunikacjaudp.h"
#include "odczytsektorow.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dane, size_t rozmiar) {
    const QByteArray d(reinterpret_cast<const char*>(dane), static_cast<qsizetype>(rozmiar));
    const uint32_t numer = NumerSeryjnyUDP(d).value_or(0);
    (void)RamkaZDatagramu(d, numer);
    (void)RamkaZDatagramu(d, WszystkieUrzadzenia);
    (void)NumerZOdpowiedziSzukania(d);
    const QByteArray ramka = d.mid(4);
    (void)DaneSektora(ramka, numer & OstatniSektor);
    (void)DaneSektora(d, 0);
    TLimityPavona l;
    (void)DekodujLimityPavona(d, l);
    (void)DekodujNazwePavona(d);
    QByteArray maskowana = d;
    ZamaskujRamkeETH(maskowana, d);
    return 0;
}
