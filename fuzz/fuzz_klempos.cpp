// Feeds arbitrary answers to the Klempos decoders (sensor values through the master or at the
// sensor's own address, page pointer, clock, configuration header) and arbitrary arguments to the
// request encoders and to the family's frame-log masking. The first bytes choose the decoder and its
// arguments, the rest is the answer.

#include "komendyklempos.h"
#include "logramek.h"

#include <QDateTime>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t wybor = data[0];
    const uint8_t arg = data[1];
    const QByteArray odp(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    auto slowo = [&](int i) {
        return static_cast<int16_t>(i + 1 < odp.size() ? (uint8_t(odp[i]) << 8) | uint8_t(odp[i + 1]) : 0);
    };

    switch (wybor % 6) {
    case 0: {
        TDaneQVT d;
        DekodujCzujnikKlempos(UkladCzujnikaKlempos(odp), arg & 1, d);
        break;
    }
    case 1: {
        TStronaKlempos s;
        DekodujStronaKlempos(odp, s);
        break;
    }
    case 2: {
        QDateTime c;
        DekodujCzasOdDnia(odp, 5, c);
        break;
    }
    case 3: {
        TKonfigKLEMPOS k;
        DekodujSetupKlempos(odp, k);
        break;
    }
    case 4: {
        KodujAlarmKlempos(slowo(0), slowo(2), slowo(4), slowo(6), slowo(8), slowo(10), slowo(12), arg);
        const QDateTime t(QDate(2000 + arg % 200, 1 + arg % 12, 1 + arg % 28), QTime(arg % 24, arg % 60, arg % 60));
        (void)KodujCzasUrzadzenia(t);
        break;
    }
    case 5: {
        QByteArray r = odp;
        ZamaskujRamkeKlempos(r, odp.left(arg));
        (void)ZamaskujWymiane(odp.left(arg), odp);
        break;
    }
    }
    return 0;
}
