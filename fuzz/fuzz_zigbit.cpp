// Feeds arbitrary answers to the ZigBit live-reading decoder and arbitrary arguments to the request
// encoders of offsets, configuration and alarm limits. The first byte chooses, the rest is the answer.

#include "komendyzigbit.h"
#include "odczytyponow.h"

#include <QDateTime>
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
    switch (wybor % 3) {
    case 0: DekodujRadioZigBit(odp, teraz, d); break;
    case 1:
        (void)KodujOfsetyZigBit(slowo(0), slowo(2));
        (void)KodujAlarmZigBit(slowo(0), slowo(2), slowo(4), slowo(6), slowo(8), slowo(10), slowo(12));
        break;
    case 2: (void)KodujKonfigZigBit(odp); break;
    }
    WilgotnoscZeroNaBrak(d);
    return 0;
}
