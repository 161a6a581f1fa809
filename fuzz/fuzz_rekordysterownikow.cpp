// Feeds arbitrary page answers to the record reads of the cable-bus, QVSA and FEROX controllers,
// every record of the layout and one past it. Byte 0 chooses the family and the switches, byte 1
// the QVDL sensor type, byte 2 the analog divisors; the rest is the answer.

#include "rekordysterownikow.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const QByteArray odp(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));
    (void)StronaRekordowPrzyjeta(odp);
    (void)StronRekordow(int(size) * 1000, data[1]);
    const int typ = data[1] % 110;
    for (int j = 0; j <= RekordowQVDLNaStronie + 1; ++j) {
        switch (data[0] % 4) {
        case 0: {
            RekordQVDL r;
            const bool jest = DekodujRekordQVDL(odp, j, typ, data[2] & 0x0F, data[2] >> 4, r);
            if (jest != (j >= 1 && 10 + 8 * j <= odp.size())) __builtin_trap();
            break;
        }
        case 1: {
            RekordQVSA r;
            const bool jest = DekodujRekordQVSA(odp, j, data[0] & 0x80, r);
            if (jest != (j >= 1 && 9 + 11 * j <= odp.size())) __builtin_trap();
            break;
        }
        case 2: {
            RekordFEROX r;
            (void)DekodujRekordFEROX(odp, j, r);
            break;
        }
        case 3: {
            RekordFEROX r;
            (void)DekodujRekordFEROX70(odp, j, r);
            break;
        }
        }
    }
    return 0;
}
