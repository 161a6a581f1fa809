/*
 * Holds the captions of the sensor and controller types and the rules that group the type codes.
 * Both lists are built on the first call and handed out by reference; the other functions are
 * plain tests or mappings on a code and keep no state.
 */
#include "typyurzadzen.h"

namespace TypyUrzadzen {
const QStringList& TypyCzujnikaDialogu() {
    // The empty first entry takes code 0, so "QVT-01" is 1 and "VJOD" is 31. An entry inserted in
    // the middle would shift the codes after it; a change of length must also go into
    // IloscTypowCzujnikaDialogu.
    static const QStringList lista{
        QString(),
        QStringLiteral("QVT-01"),
        QStringLiteral("QVT-02"),
        QStringLiteral("QVTH-01"),
        QStringLiteral("QVTH-02"),
        QStringLiteral("QVTHR-01"),
        QStringLiteral("QVTR-01"),
        QStringLiteral("KLEMPO"),
        QStringLiteral("QVADC"),
        QStringLiteral("QVSA"),
        QStringLiteral("KRD"),
        QStringLiteral("FEROX 02/50"),
        QStringLiteral("Kerrowin ZQ"),
        QStringLiteral("Kerrowin ZQ 0/1"),
        QStringLiteral("Kerrowin ZQ 0/1 Out"),
        QStringLiteral("RNQ020"),
        QStringLiteral("QVTFlow"),
        QStringLiteral("QVCounter"),
        QStringLiteral("QVRTH-02"),
        QStringLiteral("Fendral"),
        QStringLiteral("FEROX 70"),
        QStringLiteral("QVCR-VJ"),
        QStringLiteral("ZTW-70"),
        QStringLiteral("VJ-I"),
        QStringLiteral("KLEMPO-T"),
        QStringLiteral("KLEMPO-TH"),
        QStringLiteral("KX-T"),
        QStringLiteral("KX-TH"),
        QStringLiteral("VJ-T"),
        QStringLiteral("Vostrum"),
        QStringLiteral("PAVONA+"),
        QStringLiteral("VJOD"),
    };
    return lista;
}

const QStringList& TypyCentralkiOkna() {
    // Same order as TypCentralki: "PAVONA PLUS" stands at index 14.
    static const QStringList lista{
        QStringLiteral("QVDL"),        QStringLiteral("VIVO - Radio"), QStringLiteral("KLEMPOS"),
        QStringLiteral("QVSA"),        QStringLiteral("KRD80"),        QStringLiteral("FEROX 02/50"),
        QStringLiteral("Kerrowin ZQ"), QStringLiteral("RNQ-020"),      QStringLiteral("VIVO - VJ"),
        QStringLiteral("Fendral-03"),  QStringLiteral("FEROX70"),      QStringLiteral("ZQTV-16"),
        QStringLiteral("Omnibloc"),    QStringLiteral("OmniblocRemote"), QStringLiteral("PAVONA PLUS"),
    };
    return lista;
}

bool JestWLiscieDialogu(int typ) { return typ >= 0 && typ < IloscTypowCzujnikaDialogu; }

bool CzujnikRadiowy(int typ) {
    switch (typ) {
    case 5: case 6: case 18: case 21: case 23: case 28: case 30: case 31:
        return true;
    default:
        return false;
    }
}

bool TylkoWCentralce(int typ) { return typ == 7 || (typ >= 9 && typ <= 15); }

// Codes outside the four come back unchanged, negative ones included.
int TypBezCentralki(int typ) { return typ == 5 || typ == 6 || typ == 7 || typ == 18 ? 4 : typ; }

int TypCzujnikaDlaCentralki(int typCentralki) {
    // Indexed by the controller code: 2 (Klempos) gives 7, 8 (VivoVJ) gives 18. Controller codes 9
    // to 14 propose nothing.
    static const int typy[] = {4, 5, 7, 9, 10, 11, 12, 15, 18};
    return typCentralki >= 0 && typCentralki <= 8 ? typy[typCentralki] : -1;
}
}  // namespace TypyUrzadzen
