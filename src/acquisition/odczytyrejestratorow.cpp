/*
 * Performs the polling thread's reads of the cable, KRD, QVSA and FEROX controllers. The free
 * functions pass requests and decoding on to the protocol modules, while the thread's methods
 * leave the values in d and the result code in blad. For FEROX, a second request fetches the
 * status that replaces some of the values just read, and the check for new records comes last,
 * where downloads are allowed.
 */
#include "odczytyrejestratorow.h"

#include "komendyferox.h"
#include "komendykrd.h"
#include "komendyqvdl.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "watekodczytu.h"

KodWynikuKomunikacji RejestryKablowej(QByteArray& odp, uint8_t adres, TParamTrans t) {
    return OdczytajRejestryQVDLPonow(odp, adres, t);
}

KodWynikuKomunikacji DekodujKanalKablowej(int wCentr, TDaneQVT& d, const QByteArray& odp, int typ) {
    return DekodujOdczytZCentralkiKablowej(wCentr, d, odp, typ);
}

KodWynikuKomunikacji BiezaceKRD(QByteArray& odp, uint8_t adres, TParamTrans t) {
    return OdczytajBiezaceKRDPonow(odp, adres, t, true);
}

KodWynikuKomunikacji DekodujKanalKRD(int wCentr, TDaneQVT& d, const QByteArray& odp, int typ) {
    return DekodujOdczytKRD(wCentr, d, odp, typ);
}

int CzasFEROXWMinutach(int sekundy, int podstawaCzasu) {
    if (podstawaCzasu != 0) return sekundy;
    // A started minute counts as whole: 60 seconds give 1, 61 give 2, and 0 stays 0.
    return sekundy / 60 + (sekundy % 60 != 0 ? 1 : 0);
}

void WartosciKanaluFEROX(int wCentr, const TDaneFerox& f, TDaneQVT& d) {
    if (wCentr >= 1 && wCentr <= 3) {
        // Channels count from 1 and the array from 0; the range test above keeps the index valid.
        d.wilg = f.zadane[size_t(wCentr - 1)];
        return;
    }
    if (wCentr != 4) return;
    d.temperatura = CzasFEROXWMinutach(f.planowanyczasEndsek, f.podstawa_czasu);
    // Minutes since midnight: a set time of 7:30 gives 450.
    d.wilg = f.ZadanaGodzina * 60 + f.ZadanaMinuta;
    auto oba = [&](double v) {
        d.temperatura = v;
        d.wilg = v;
    };
    // The times worked out above stand unless the work mode replaces them; mode 2 still shows a
    // time in the first channel and a sentinel only in the second.
    switch (f.tryb_pracy) {
    case 1: oba(-500000); break;
    case 2:
        d.temperatura = CzasFEROXWMinutach(f.autoStartsek, f.podstawa_czasu);
        d.wilg = -500001;
        break;
    case 8: oba(-500002); break;
    case 16: oba(-500003); break;
    case 32: oba(-500004); break;
    case 64: oba(-500005); break;
    case 18: oba(-500006); break;
    case 19: oba(-500007); break;
    default: break;
    }
}

void TMyThread::OdczytQVSA() {
    TDaneQVSA stan;
    blad = OdczytajQVSAPonow(d, stan, uint8_t(adres), t, wCentr);
    d.typ_jednostki = uint8_t(Myjednostka1);
    regAdresQVSA_ = stan.Reg_adres;
}

void TMyThread::OdczytFEROX() {
    QByteArray odp;
    blad = OdczytajBiezaceFEROXPonow(odp, d, wCentr, uint8_t(adres), t);
    QByteArray status;
    // A failed status request leaves blad and the values of the live read as they are. It must
    // follow that read, since it overwrites fields of d.
    if (CzytajDaneFEROXPonow(status, uint8_t(adres), t) == Kod::OK) {
        TDaneFerox f;
        if (DekodujDaneFerox(f, status) == Kod::OK) WartosciKanaluFEROX(wCentr, f, d);
    }
    d.typ_jednostki = uint8_t(Myjednostka1);
    d.typ_jednostki2 = uint8_t(Myjednostka1);
    if (PobieranieRejestracjiDozwolone()) SprawdzRejestracjeFEROX();
}

void TMyThread::OdczytFEROX70() {
    QByteArray odp;
    blad = OdczytajBiezaceFEROX70Ponow(odp, d, wCentr, uint8_t(adres), t);
    d.typ_jednostki = uint8_t(Myjednostka1);
    d.typ_jednostki2 = uint8_t(Myjednostka1);
    // Records are looked for only after a good live read.
    if (blad == Kod::OK && PobieranieRejestracjiDozwolone()) SprawdzRejestracjeFEROX70();
}
