// Feeds arbitrary answers to the ZQ and ZQTV-16 decoders (input values, page pointers, clocks,
// configuration header, texts, screen, page string) and arbitrary arguments to the request encoders
// and to the family's frame-log masking. The first bytes choose the decoder and its arguments, the
// rest is the answer.

#include "komendyklempos.h"
#include "komendyzq.h"
#include "logramek.h"

#include <QDateTime>
#include <QString>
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

    TDaneQVT d;
    TStronaKlempos s;
    QDateTime c;
    switch (wybor % 9) {
    case 0: DekodujCzujnikZQ(odp, arg, d); break;
    case 1:
        DekodujStronaZQ(odp, s);
        DekodujStronaZQTV(odp, s);
        break;
    case 2:
        DekodujCzasOdDnia(odp, 7, c);
        DekodujCzasUrzadzenia(odp, 5, c);
        break;
    case 3: {
        TKonfigZQ k;
        DekodujSetupZQ(odp, k);
        break;
    }
    case 4: {
        TOpisyZQ op;
        DekodujTekstyZQ(odp, arg % 60 - 5, (wybor >> 4) % 20, op);
        break;
    }
    case 5: {
        QString e;
        DekodujEkranZQ(odp, e);
        (void)StronaZQ(odp);
        break;
    }
    case 6:
        KodujAlarmKlempos(slowo(0), slowo(2), slowo(4), slowo(6), slowo(8), slowo(10), slowo(12), arg);
        (void)BajtySlowa(int32_t(uint32_t(uint16_t(slowo(0))) << 16 | uint16_t(slowo(2))));
        break;
    case 7: {
        (void)KodujSetupZQ(odp);
        const QDateTime t(QDate(2000 + arg % 200, 1 + arg % 12, 1 + arg % 28), QTime(arg % 24, arg % 60, arg % 60));
        (void)KodujCzasUrzadzenia(t);
        break;
    }
    case 8: {
        QByteArray r = odp;
        ZamaskujRamkeZQ(r, odp);
        (void)ZamaskujWymiane(odp, odp.mid(arg % (odp.size() + 1)));
        break;
    }
    }
    return 0;
}
