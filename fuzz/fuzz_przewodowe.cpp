// Feeds arbitrary answers to every answer decoder of the wired sensors, the three-channel recorder, the
// ZQTV-16 channel read, the RNQ-020 registers and the identification commands. The first bytes choose
// the decoder's own arguments (channel, flags, offsets); the rest is the answer.

#include "komendy3kanaly.h"
#include "komendyidentyfikacja.h"
#include "komendyqvt.h"
#include "komendyrnq020.h"
#include "komendyztw.h"
#include "odczytyponow.h"

#include <QDateTime>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t wybor = data[0];
    const int8_t of1 = static_cast<int8_t>(data[1]);
    const int8_t of2 = static_cast<int8_t>(data[2]);
    const uint8_t kanal = data[3];
    const QByteArray odp(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    static const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30));

    TDaneQVT d;
    switch (wybor % 14) {
    case 0: DekodujQVT(odp, d); break;
    case 1: DekodujQVTH(odp, kanal & 1, kanal & 2, d); break;
    case 2: DekodujQVTHBezKorekty(odp, d); break;
    case 3: DekodujQVADC(odp, d); break;
    case 4: DekodujQVTHR(odp, of1 * 100, of2 * 100, teraz, d); break;
    case 5: Dekoduj3Kanaly(odp, kanal, d); break;
    case 6: {
        TStronaKlempos s;
        DekodujStrone3Kanaly(odp, s);
        break;
    }
    case 7: {
        QDateTime c;
        DekodujCzas3Kanaly(odp, c);
        DekodujZapisanyCzas3Kanaly(odp, c);
        break;
    }
    case 8: {
        QString soft;
        DekodujSoft3Kanaly(odp, soft);
        break;
    }
    case 9: DekodujZTW(odp, kanal, d); break;
    case 10: {
        std::vector<uint16_t> r;
        DekodujRejestryRNQ020(odp, static_cast<uint16_t>(kanal | (data[1] << 8)), r);
        break;
    }
    case 11: {
        TInfo i;
        DekodujInfoCzujnik(odp, i);
        break;
    }
    case 12: {
        TParametryCzujnika p;
        DekodujParametryCzujnika(odp, p);
        break;
    }
    case 13: DekodujStatusQVT(kanal, d); break;
    }
    WilgotnoscZeroNaBrak(d);
    return 0;
}
