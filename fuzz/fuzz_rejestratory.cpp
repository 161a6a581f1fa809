// Feeds arbitrary answers to the decoders of the KRD recorders, the QVDL and QVSA controllers and
// the FEROX regulators, their record pages and the KRD channel blocks, and arbitrary arguments to the
// KRD request builders. The first bytes choose
// the decoder and its own arguments (channel or sensor, type, flags); the rest is the answer.

#include "komendyferox.h"
#include "komendykrd.h"
#include "blokkrd.h"
#include "komendyqvdl.h"
#include "rekordysterownikow.h"

#include <QDateTime>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t wybor = data[0];
    const int kanal = static_cast<int8_t>(data[1]);
    const int typ = data[2];
    const bool flaga = data[3] & 1;
    const QByteArray odp(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    static const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30));

    TDaneQVT d;
    switch (wybor % 11) {
    case 0: DekodujOdczytKRD(kanal, d, odp, typ); break;
    case 1: {
        TFunkcjeKRD f;
        DekodujFunkcjeKRD(odp, f);
        KodujFunkcjeKRD(f);
        break;
    }
    case 2: {
        QDateTime c;
        DekodujCzasKRD(odp, kanal & 0x7F, c);
        break;
    }
    case 3: {
        DekodujOdczytZCentralkiKablowej(kanal, d, odp, typ);
        BajtyRejestracjiQVDL(odp, kanal);
        break;
    }
    case 4: {
        TDaneQVSA s;
        DekodujQVSA(odp, typ, flaga, teraz, d, s);
        break;
    }
    case 5: {
        QByteArray r;
        DekodujBiezaceFEROX(odp, kanal, flaga, teraz, r, d);
        break;
    }
    case 6: {
        TDaneFerox f;
        DekodujDaneFerox(f, odp);
        break;
    }
    case 7: {
        uint32_t adres = 0;
        for (int i = 0; i < 4 && i < odp.size(); ++i) adres = adres << 8 | uint8_t(odp[i]);
        const QByteArray r = ZbudujRamkeKRD(uint8_t(typ), adres, uint16_t(kanal * 257), data[3]);
        SumaXor(int(r.size()), r);
        RamkaDanychKRD(odp);
        AdresParametruKRD(kanal);
        break;
    }
    case 8: {
        const QDateTime c = QDateTime::fromSecsSinceEpoch(qint64(uint32_t(typ << 24 | kanal << 8 | data[3])) * 97);
        QDateTime z;
        DekodujCzasKRD(CyfryCzasuKRD(c), 0, z);
        break;
    }
    case 9: {
        StronaRekordowPrzyjeta(odp);
        for (int j = 0; j <= 34; ++j) {
            RekordQVDL q;
            DekodujRekordQVDL(odp, j, typ, kanal, data[3], q);
            RekordQVSA s;
            DekodujRekordQVSA(odp, j, flaga, s);
            RekordFEROX f;
            DekodujRekordFEROX(odp, j, f);
            DekodujRekordFEROX70(odp, j, f);
        }
        break;
    }
    case 10: {
        TFunkcjeKRD f;
        f.F[54 + (typ & 7)] = int16_t(kanal);
        TabelaKanalow tab;
        DekodujStroneKRD(odp, tab, f, nullptr, typ & 7);
        break;
    }
    }
    return 0;
}
