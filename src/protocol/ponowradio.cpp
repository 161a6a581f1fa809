/*
 * Runs the radio controller commands with retries, passing the communication object supplied by
 * the helper to each command. Most go through PonowNaObiekcie; the process-record and data-page
 * reads go through OdczytStronyFlashPonow, which also knows the answer for a missing page. The
 * chosen Grupa sets the retry behaviour, so changing the letter changes how long a caller may be
 * blocked. Results are returned without further work on the data.
 */
#include "ponowradio.h"

#include "komendyradio.h"
#include "odczytyponow.h"
#include "ponawianie.h"
#include "zegar.h"

KodWynikuKomunikacji OdczytStatusAllRadioPonow(QByteArray& c, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytStatusAllRadio(k, c, adres, trans); });
}

KodWynikuKomunikacji OdczytajNextCentralkiRadiowejPonow(QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::G, [&](TFkomunikacja& k) { return OdczytajNextCentralkiRadiowej(k, data, adres, trans); });
}

KodWynikuKomunikacji OdczytajProcsyradioPonow(QByteArray& data, int32_t nr_w_centr, uint8_t adres, TParamTrans trans) {
    // A missing page is a definite answer that another try would not change, so this helper ends
    // the series there instead of using up the tries.
    return OdczytStronyFlashPonow(
        Grupa::B, [&](TFkomunikacja& k) { return OdczytajProcsyradio(k, data, nr_w_centr, adres, trans); });
}

KodWynikuKomunikacji OdczytajFlashCentralkiRadiowejPonow(QByteArray& data, int32_t nr_w_centr, uint8_t adres, TParamTrans trans) {
    // Uses the general helper, so the early stop for a missing page does not apply to this read.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajFlashCentralkiRadiowej(k, data, nr_w_centr, adres, trans); });
}

KodWynikuKomunikacji OdczytajDataFlashCentralkiRadiowejPonow(QByteArray& data, int32_t nr_w_centr, int32_t nr_strony, uint8_t adres, TParamTrans trans) {
    return OdczytStronyFlashPonow(Grupa::B, [&](TFkomunikacja& k) {
        // nr_w_centr and nr_strony have the same type and stand side by side; swapping them would
        // compile and ask for another page.
        return OdczytajDataFlashCentralkiRadiowej(k, data, nr_w_centr, nr_strony, adres, trans);
    });
}

KodWynikuKomunikacji CzytajRejestracjeRadioPonow(QByteArray& wyn, uint8_t adres, int32_t nr_w_centr, uint8_t rok, uint8_t miesiac, uint8_t dzien, uint8_t godz, uint8_t min, uint8_t ilosc_pr, TParamTrans trans) {
    // The date parts and ilosc_pr are six uint8_t values in a row, so their order is not checked
    // by the compiler. rok cannot hold a full year: 2024 would be cut to 232. ilosc_pr limits one
    // call to 255.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajRejestracjeRadio(k, wyn, adres, nr_w_centr, rok, miesiac, dzien, godz, min, ilosc_pr, trans); });
}

KodWynikuKomunikacji CzytajUstawieniaCentraliAlRadioPonow(QString& n1, QString& n2, int32_t& czas, uint8_t adres, TParamTrans trans) {
    // Reading and writing these settings both use group E, and both keep the order n1, n2, czas,
    // so values read here can be passed straight to the writer.
    return PonowNaObiekcie(Grupa::E, [&](TFkomunikacja& k) { return CzytajUstawieniaCentraliAlRadio(k, n1, n2, czas, adres, trans); });
}

KodWynikuKomunikacji ZapiszUstawieniaCentraliAlRadioPonow(const QString& n1, const QString& n2, int32_t czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::E, [&](TFkomunikacja& k) { return ZapiszUstawieniaCentraliAlRadio(k, n1, n2, czas, adres, trans); });
}

KodWynikuKomunikacji ZapiszCzasCentralkiRadiowejPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    // czas is a non-const reference even for the write, so the caller needs a QDateTime variable
    // and cannot pass a temporary.
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return ZapiszCzasCentralkiRadiowej(k, czas, adres, trans); });
}

KodWynikuKomunikacji OdczytajCzasCentralkiRadiowejPonow(QDateTime& czas, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdczytajCzasCentralkiRadiowej(k, czas, adres, trans); });
}

KodWynikuKomunikacji CzytajSetupRadioPonow(TSetupRadio& d, uint8_t adres, TParamTrans trans) {
    // d is filled in place; after a code other than success its contents should not be written
    // back with the setup writer.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return CzytajSetupRadio(k, d, adres, trans); });
}

KodWynikuKomunikacji ZapiszSetupRadioPonow(const TSetupRadio& d, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszSetupRadio(k, d, adres, trans); });
}

KodWynikuKomunikacji TrybTestowyRadioPonow(uint8_t adres, TParamTrans trans) {
    // Starting the mode and ending it are separate calls. Nothing here ends it automatically, also
    // not when a later command fails.
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return TrybTestowyRadio(k, adres, trans); });
}

KodWynikuKomunikacji KoniecTrybTestowyRadioPonow(uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return KoniecTrybTestowyRadio(k, adres, trans); });
}

KodWynikuKomunikacji ResetujCentralkeRadioPonow(uint8_t adres, TParamTrans trans) {
    // The reset has its own group, H, as the QVSA reset does, so its timing can differ from that
    // of ordinary commands.
    return PonowNaObiekcie(Grupa::H, [&](TFkomunikacja& k) { return ResetujCentralkeRadio(k, adres, trans); });
}

KodWynikuKomunikacji OdczytajPamiecCentralkiRadiowejPonow(QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return OdczytajPamiecCentralkiRadiowej(k, data, obszar, adres, trans); });
}

KodWynikuKomunikacji ZapiszPamiecCentralkiRadiowejPonow(const QByteArray& data, uint8_t obszar, uint8_t adres, TParamTrans trans) {
    // Writing memory uses group J, although reading the same kind of area uses B; keep the two
    // apart when adjusting retry settings.
    return PonowNaObiekcie(Grupa::J, [&](TFkomunikacja& k) { return ZapiszPamiecCentralkiRadiowej(k, data, obszar, adres, trans); });
}

KodWynikuKomunikacji ZapiszAlarmyCentralkiRadiowejPonow(const QByteArray& data, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return ZapiszAlarmyCentralkiRadiowej(k, data, adres, trans); });
}

KodWynikuKomunikacji OdblokujFlashRadioPonow(uint8_t adres, TParamTrans trans) {
    // None of the writing functions here call this, so a caller that needs the flash unlocked has
    // to do so beforehand.
    return PonowNaObiekcie(Grupa::A, [&](TFkomunikacja& k) { return OdblokujFlashRadio(k, adres, trans); });
}

KodWynikuKomunikacji UsunCzujnikZCentraliRadioNewPonow(int32_t nr_w_centr, uint8_t adres, TParamTrans trans) {
    // A further try repeats the removal with the same nr_w_centr.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return UsunCzujnikZCentraliRadioNew(k, nr_w_centr, adres, trans); });
}

KodWynikuKomunikacji WyslijNazweCzujnikaRadioPonow(const QString& nazwa, int32_t adresczuj, uint8_t adres, TParamTrans trans) {
    return PonowNaObiekcie(Grupa::B, [&](TFkomunikacja& k) { return WyslijNazweCzujnikaRadio(k, nazwa, adresczuj, adres, trans); });
}

KodWynikuKomunikacji ZapiszRadioVJLicznikPonow(const QByteArray& r, uint8_t adres, int32_t nr_w_centrali, TParamTrans trans) {
    // Here adres precedes nr_w_centrali, while many commands above take the sensor's number first.
    return PonowNaObiekcie(Grupa::C, [&](TFkomunikacja& k) { return ZapiszRadioVJLicznik(k, r, adres, nr_w_centrali, trans); });
}
