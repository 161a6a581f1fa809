/*
 * Talks to the radio controller: each command builds a frame for address adres and hands it to a
 * shared exchange helper with the answer length it expects. Blocks with a known layout go through
 * the Dekoduj and Koduj functions, which work on bytes alone, while large areas and pages are
 * returned raw. Where an answer has to be judged by its content, the lambda returns a result code
 * that becomes the command's result. Fixed-size writes check their data first and send nothing
 * when it is too short. No state is kept between calls.
 */
#include "komendyradio.h"

#include "wspolne.h"
#include "wymianakomendy.h"
#include "zegar.h"

namespace {
// F marks reads and G changes. Sub-command numbers repeat between them, so swapping the two is not
// harmless: 0x16 reads the status block under F but removes a sensor under G.
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;

// A flash page read: the page-not-available answer gives 9 whatever the exchange said.
KodWynikuKomunikacji stronaFlash(TFkomunikacja& k, const QByteArray& ramka, int dlugosc, QByteArray& data,
                                 const TParamTrans& trans) {
    QByteArray odp;
    KodWynikuKomunikacji w = WymianaKomendy(k, ramka, dlugosc, odp, trans);
    // Tested before w, because this answer has 12 bytes where 521 or 540 are expected; returning w
    // first would hide the more exact code.
    if (BrakStronyFlashRadio(odp)) return Kod::BrakStronyFlash;
    // Only a full page replaces data; on failure the caller keeps its previous content.
    if (w == Kod::OK) data = odp;
    return w;
}
}  // namespace

bool BrakStronyFlashRadio(const QByteArray& odp) {
    // The size is tested first, so byte 4 is read only from an answer that has it. Requiring the
    // length field as well tells this answer from another one that merely has 12 bytes.
    return odp.size() == DlugoscBrakuStronyFlash && Bajt(odp, 4) == DlugoscBrakuStronyFlash;
}

bool DekodujSetupRadio(const QByteArray& odp, TSetupRadio& d) {
    // Byte 20 is the last one read, hence 21; the CRC is not needed here.
    if (odp.size() < 21) return false;
    // Hour, day, month, year - 2000, minute; seconds 0.
    d.Czas_OstatniejModyfikacji = CzasDni::zDni(0);
    // The arguments run from year to second, unlike the bytes: 14, 3, 6, 24, 30 from byte 5 on
    // mean 2024-06-03 14:30:00.
    ZlozCzas(Bajt(odp, 8), Bajt(odp, 7), Bajt(odp, 6), Bajt(odp, 5), Bajt(odp, 9), 0, d.Czas_OstatniejModyfikacji);
    d.nr_seryjny = uint16_t(Bajt(odp, 10) * 256 + Bajt(odp, 11));
    d.nr_sieci = Bajt(odp, 12);
    d.Nr_modbus = Bajt(odp, 13);
    d.Predkosc = Bajt(odp, 14);
    d.refresh_rate = Bajt(odp, 15);
    d.Time_out_Sensor = Bajt(odp, 16);
    d.Numb_Stored_page = Bajt(odp, 17);
    d.Max_Time_Out_com = Bajt(odp, 18);
    d.Time_Of_Sensor = Bajt(odp, 19);
    d.WersjaProg = QString::number(Bajt(odp, 20));
    return true;
}

bool DekodujUstawieniaCentraliAlRadio(const QByteArray& odp, QString& n1, QString& n2, int32_t& czas) {
    // Two 12-byte numbers at 5 and 17 and the time at 29 need 30 bytes. Padding spaces are not
    // trimmed, so a short number comes back with them.
    if (odp.size() < 30) return false;
    n1 = QString::fromLatin1(odp.mid(5, DlugoscNumeruCentraliAl));
    n2 = QString::fromLatin1(odp.mid(17, DlugoscNumeruCentraliAl));
    czas = Bajt(odp, 29);
    return true;
}

// Gives 11 bytes in the order DekodujSetupRadio reads from byte 10 on, so a change of order must
// be made in both. The modification time and the program version are not sent; 0xFF stands where
// the answer has the version.
QByteArray KodujSetupRadio(const TSetupRadio& d) {
    QByteArray b = BajtySlowa(d.nr_seryjny);
    // The fields in the braces must share one type, or the list's element type cannot be deduced.
    for (uint8_t v : {d.nr_sieci, d.Nr_modbus, d.Predkosc, d.refresh_rate, d.Time_out_Sensor, d.Numb_Stored_page,
                      d.Max_Time_Out_com, d.Time_Of_Sensor})
        b.append(char(v));
    b.append(char(0xFF));
    return b;
}

// Builds 12 + 12 + 1 = 25 bytes, laid out as DekodujUstawieniaCentraliAlRadio expects them from
// byte 5. Short numbers are padded rather than refused, so there is a value to take.
QByteArray KodujUstawieniaCentraliAlRadio(const QString& n1, const QString& n2, int32_t czas) {
    QByteArray b;
    for (const QString& n : {n1, n2})
        b.append(PoleStalejDlugosci(BajtyTekstu(n), DlugoscNumeruCentraliAl, KrotkieDane::Dopelnij, ' ').value());
    // Just one byte is sent: 300 goes out as 44, so callers should keep czas within 0 to 255.
    b.append(char(czas & 0xFF));
    return b;
}

QByteArray KodujNazweCzujnikaRadio(const QString& nazwa) {
    // Polish letters are replaced before the text is cut, so the 30-byte limit applies to the
    // final bytes.
    return PoleStalejDlugosci(BajtyTekstu(UsunPolskieZnaki(nazwa)), DlugoscNazwyCzujnikaRadio, KrotkieDane::Dopelnij)
        .value();
}

KodWynikuKomunikacji OdczytStatusAllRadio(TFkomunikacja& k, QByteArray& c, uint8_t adres, const TParamTrans& trans) {
    const QByteArray ramka = ZbudujRamke(adres, F, 0x16);
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziStatusAllRadio, trans, [&](const QByteArray& odp) {
        // An answer to another sub-command is refused before the assignment, so c is not
        // overwritten by a foreign block.
        if (Bajt(odp, 2) != 0x16) return Kod::KrotkaOdpowiedz;
        c = odp;
        return Kod::OK;
    });
}

KodWynikuKomunikacji OdczytajNextCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x13), DlugoscOdpowiedziNextRadio, data, trans);
}

KodWynikuKomunikacji OdczytajProcsyradio(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr, uint8_t adres,
                                         const TParamTrans& trans) {
    // 137 bytes less the first 7 leave 130 for data.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x0E, BajtySlowa(nr_w_centr)), DlugoscOdpowiedziProcsyRadio, data,
                             trans, 7);
}

KodWynikuKomunikacji OdczytajFlashCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                    uint8_t adres, const TParamTrans& trans) {
    return stronaFlash(k, ZbudujRamke(adres, F, 0x10, BajtySlowa(nr_w_centr)), DlugoscOdpowiedziFlashRadio, data,
                       trans);
}

KodWynikuKomunikacji OdczytajDataFlashCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                        int32_t nr_strony, uint8_t adres, const TParamTrans& trans) {
    // The sensor's number comes first and the page second, each as one word; swapped, they would
    // ask for another sensor's page.
    return stronaFlash(k, ZbudujRamke(adres, F, 0x12, BajtySlowa(nr_w_centr) + BajtySlowa(nr_strony)),
                       DlugoscOdpowiedziDataFlashRadio, data, trans);
}

KodWynikuKomunikacji CzytajRejestracjeRadio(TFkomunikacja& k, QByteArray& wyn, uint8_t adres, int32_t nr_w_centr,
                                            uint8_t rok, uint8_t miesiac, uint8_t dzien, uint8_t godz, uint8_t min,
                                            uint8_t ilosc_pr, const TParamTrans& trans) {
    QByteArray b = BajtySlowa(nr_w_centr);
    for (uint8_t v : {rok, miesiac, dzien, godz, min, ilosc_pr}) b.append(char(v));
    QByteArray odp;
    const KodWynikuKomunikacji w =
        WymianaKomendy(k, ZbudujRamke(adres, F, 0x00, b), DlugoscOdpowiedziRejestracjiRadio, odp, trans);
    // Assigned without looking at w, so the old content is lost even on failure and a filled wyn
    // does not prove success. Callers must check the returned code.
    wyn = odp;
    return w;
}

KodWynikuKomunikacji CzytajUstawieniaCentraliAlRadio(TFkomunikacja& k, QString& n1, QString& n2, int32_t& czas,
                                                     uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x50), DlugoscOdpowiedziUstawienAlRadio, trans,
                            [&](const QByteArray& odp) { DekodujUstawieniaCentraliAlRadio(odp, n1, n2, czas); });
}

KodWynikuKomunikacji ZapiszUstawieniaCentraliAlRadio(TFkomunikacja& k, const QString& n1, const QString& n2,
                                                     int32_t czas, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x51, KodujUstawieniaCentraliAlRadio(n1, n2, czas)), 7, trans);
}

KodWynikuKomunikacji ZapiszCzasCentralkiRadiowej(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                 const TParamTrans& trans) {
    // The frame is encoded from czas before the call starts, so the answer can safely overwrite
    // the same variable.
    return UstawZegarZOdpowiedzia(k, ZbudujRamke(adres, G, 0x0A, KodujCzasUrzadzenia(czas)),
                                  DlugoscOdpowiedziCzasuRadio, czas, trans);
}

KodWynikuKomunikacji OdczytajCzasCentralkiRadiowej(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                   const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x04), DlugoscOdpowiedziCzasuRadio, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzasUrzadzenia(odp, 5, czas)); });
}

KodWynikuKomunikacji CzytajSetupRadio(TFkomunikacja& k, TSetupRadio& d, uint8_t adres, const TParamTrans& trans) {
    const QByteArray ramka = ZbudujRamke(adres, F, 0x09);
    return OdczytajIDekoduj(k, ramka, DlugoscOdpowiedziSetupRadio, trans, [&](const QByteArray& odp) {
        // Guards d against a record from another command. The decoder's own result can be ignored,
        // since the 24 bytes asked for exceed the 21 it needs.
        if (Bajt(odp, 2) != 0x09) return Kod::KrotkaOdpowiedz;
        DekodujSetupRadio(odp, d);
        return Kod::OK;
    });
}

KodWynikuKomunikacji ZapiszSetupRadio(TFkomunikacja& k, const TSetupRadio& d, uint8_t adres, const TParamTrans& trans) {
    // The lambda stores nothing; it only confirms that the answer repeats sub-command 0x09.
    return OdczytajIDekoduj(k, ZbudujRamke(adres, G, 0x09, KodujSetupRadio(d)), 18, trans, [&](const QByteArray& odp) {
        return Bajt(odp, 2) == 0x09 ? Kod::OK : Kod::KrotkaOdpowiedz;
    });
}

KodWynikuKomunikacji TrybTestowyRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0E), 7, trans, true);
}

KodWynikuKomunikacji KoniecTrybTestowyRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0F), 7, trans, true);
}

KodWynikuKomunikacji ResetujCentralkeRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x14), 7, trans, true);
}

KodWynikuKomunikacji OdczytajPamiecCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, uint8_t obszar,
                                                     uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x02, QByteArray(1, char(obszar))),
                                            DlugoscOdpowiedziPamieciRadio, odp, trans, true);
    // A missing function echo is let through so that the caller still gets the bytes. Other errors
    // leave here, before odp is examined and with data unchanged.
    if (w != Kod::OK && w != Kod::BrakEchaFunkcji) return w;
    // The 520 bytes are 5 of header, the area number, 512 of content and 2 of CRC.
    if (Bajt(odp, 5) != obszar) w = Kod::KrotkaOdpowiedz;
    data = odp;
    return w;
}

KodWynikuKomunikacji ZapiszPamiecCentralkiRadiowej(TFkomunikacja& k, const QByteArray& data, uint8_t obszar,
                                                   uint8_t adres, const TParamTrans& trans) {
    // A short area is refused, not padded, so no filler reaches the controller's memory. An answer
    // from OdczytajPamiecCentralkiRadiowej must first be cut to the 512 bytes from byte 6: passed
    // whole, it is long enough to be accepted, but its header would be written as content.
    const auto pamiec = PoleStalejDlugosci(data, DlugoscObszaruRadio, KrotkieDane::Odmow);
    if (!pamiec) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x06, QByteArray(1, char(obszar)) + *pamiec),
                          DlugoscOdpowiedziPamieciRadio, trans, true);
}

KodWynikuKomunikacji ZapiszAlarmyCentralkiRadiowej(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans) {
    const auto tabela = PoleStalejDlugosci(data, DlugoscObszaruRadio, KrotkieDane::Odmow);
    if (!tabela) return Kod::KrotkaOdpowiedz;
    // Unlike the memory write, no area number precedes the table.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x20, *tabela), DlugoscOdpowiedziAlarmowRadio, trans, true);
}

KodWynikuKomunikacji OdblokujFlashRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x05, BajtySlowa(KodOdblokowaniaFlashRadio)), 9, trans);
}

KodWynikuKomunikacji UsunCzujnikZCentraliRadioNew(TFkomunikacja& k, int32_t nr_w_centr, uint8_t adres,
                                                  const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x16, BajtySlowa(nr_w_centr)), 9, trans);
}

KodWynikuKomunikacji WyslijNazweCzujnikaRadio(TFkomunikacja& k, const QString& nazwa, int32_t adresczuj, uint8_t adres,
                                              const TParamTrans& trans) {
    // This 0x47 is the sub-command and only happens to equal G. The sensor is named by adresczuj
    // inside the data, while adres selects the controller.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x47, BajtySlowa(adresczuj) + KodujNazweCzujnikaRadio(nazwa)), 7,
                          trans);
}

KodWynikuKomunikacji odczytRadioVJLicznik(TFkomunikacja& k, QByteArray& r, uint8_t adres, int32_t nr_w_centrali,
                                          const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x17, BajtySlowa(nr_w_centrali)), DlugoscOdpowiedziLicznikaVJ, r,
                             trans, 7);
}

KodWynikuKomunikacji ZapiszRadioVJLicznik(TFkomunikacja& k, const QByteArray& r, uint8_t adres, int32_t nr_w_centrali,
                                          const TParamTrans& trans) {
    // The 9 bytes read by odczytRadioVJLicznik can be passed back as they are: the first 7 are
    // used and the CRC is dropped.
    const auto ustawienia = PoleStalejDlugosci(r, DlugoscUstawienLicznikaVJ, KrotkieDane::Odmow);
    if (!ustawienia) return Kod::KrotkaOdpowiedz;
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x17, BajtySlowa(nr_w_centrali) + *ustawienia), 9, trans);
}
