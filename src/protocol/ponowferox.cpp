/*
 * Runs the FEROX commands on the program's communication object with repeated tries, each under
 * the group that sets its time-out and number of tries. Two entry points do more than pass the
 * result on in this way: the current readings mark their values when the tries have failed, and
 * the registration read also judges the received data before it accepts a try.
 */
#include "ponowferox.h"

#include "komendyferox.h"
#include "odczytyponow.h"
#include "ponawianie.h"

KodWynikuKomunikacji OdczytajBiezaceFEROXPonow(QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                                               TParamTrans trans) {
    const KodWynikuKomunikacji w =
        PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajBiezaceFEROX(k, r, c, wcentr, adres, trans); });
    // Runs once, after the last try, so a failure that a later try makes good leaves no mark. On
    // failure only temperature and humidity are overwritten. The reading time is left alone, and r
    // keeps what the last try put there.
    BrakKomunikacjiOdczytu(w, c);
    return w;
}

KodWynikuKomunikacji OdczytajBiezaceFEROX70Ponow(QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                                                 TParamTrans trans) {
    const KodWynikuKomunikacji w =
        PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajBiezaceFEROX70(k, r, c, wcentr, adres, trans); });
    BrakKomunikacjiOdczytu(w, c);
    return w;
}

KodWynikuKomunikacji CzytajDaneFEROXPonow(QByteArray& ramka, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return CzytajDaneFEROX(k, ramka, adres, trans); });
}

KodWynikuKomunikacji OdczytajCzasFEROX02Ponow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzasFEROX02(k, czas, adres, trans); });
}

KodWynikuKomunikacji ZapiszCzasFEROX02Ponow(const QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasFEROX02(k, czas, adres, trans); });
}

KodWynikuKomunikacji OdczytajSetupFEROXPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajSetupFEROX(k, data, adres, trans); });
}

KodWynikuKomunikacji ZapiszSetupFEROXPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    // Writing the setup gets two tries under group C, while reading it gets three under B.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszSetupFEROX(k, data, adres, trans); });
}

KodWynikuKomunikacji OdczytajZadaneFEROXPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajZadaneFEROX(k, data, adres, trans); });
}

KodWynikuKomunikacji zapiszZadaneFEROXPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return zapiszZadaneFEROX(k, data, adres, trans); });
}

KodWynikuKomunikacji KasujAlarmFEROXPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return KasujAlarmFEROX(k, adres, trans); });
}

KodWynikuKomunikacji OdczytajIloscProbekFEROXPonow(int32_t& ile, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajIloscProbekFEROX(k, ile, adres, trans); });
}

// Here an OK result alone does not end the tries: byte 9 of the data must also be something other
// than 0x00 and 0xFF. If it is 0xFF in all three tries, the last result is still returned, and
// that is OK, so callers have to look at the data themselves.
KodWynikuKomunikacji OdczytajRejestracjeFEROXPonow(QByteArray& data, int32_t ilosc, uint8_t adres, TParamTrans trans) {
    return PonowWarunkowo(
        Grupa::B,
        [&] {
            return NaObiekcie([&](TFkomunikacja& k) { return OdczytajRejestracjeFEROX(k, data, ilosc, adres, trans); });
        },
        [&](KodWynikuKomunikacji w) {
            // The size test comes first because Bajt reads index 9, which needs at least 10 bytes.
            // The lambda captures data by reference and so sees what the try just made has left in
            // it.
            return w == Kod::OK && data.size() > 9 && Bajt(data, 9) != 0x00 && Bajt(data, 9) != 0xFF;
        });
}

KodWynikuKomunikacji PotwierdzenieRejestryFEROX02Ponow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return PotwierdzenieRejestryFEROX02(k, adres, trans); });
}
