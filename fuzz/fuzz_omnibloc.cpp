// Feeds arbitrary answers to the Omnibloc decoders (radio and wired readings, record number,
// identification, set-clock echo) and arbitrary arguments to the request encoders and to the frame
// log's masking.
// The first byte chooses the decoder and its flags, the rest is the answer.

#include "komendyomnibloc.h"
#include "komendyzigbit.h"
#include "logramek.h"
#include "odczytyponow.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t wybor = data[0];
    const QByteArray odp(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    static const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30));
    auto slowo = [&](int i) {
        return static_cast<int16_t>(i + 1 < odp.size() ? (uint8_t(odp[i]) << 8) | uint8_t(odp[i + 1]) : 0);
    };

    TDaneQVT d;
    switch (wybor % 8) {
    case 0: DekodujRadioOmnibloc(odp, wybor & 0x80, teraz, d); break;
    case 1: DekodujCzujnikOmnibloc(odp, d); break;
    case 2: {
        int32_t n = 0;
        DekodujNumerRejOmnibloc(odp, n);
        break;
    }
    case 3: {
        uint32_t w = 0, s = 0;
        DekodujSoftOmnibloc(odp, w, s);
        break;
    }
    case 4: {
        QDateTime c;
        DekodujCzasUrzadzenia(odp, 5, c);
        break;
    }
    case 5:
        KodujAlarmOmniblocRadio(slowo(0), slowo(2), slowo(4), slowo(6), slowo(8), slowo(10), slowo(12));
        KodujOfsetyZigBit(slowo(0), slowo(2));
        break;
    case 6:
        KodujNazweOmnibloc(QString::fromUtf8(odp), wybor & 0x40 ? 30 : 16);
        KodujKonfigZigBit(odp);
        break;
    case 7: {
        QByteArray r = odp;
        ZamaskujRamkeOmnibloc(r, odp);
        (void)ZamaskujWymiane(odp, odp.mid(1));
        break;
    }
    }
    WilgotnoscZeroNaBrak(d);
    return 0;
}
