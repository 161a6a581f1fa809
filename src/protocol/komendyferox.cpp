/*
 * Exchanges frames with FEROX regulators and decodes their live values and status. Reads that go
 * through Odczyt also compare the answer's function byte with the request's before any data are
 * used; the others rely on the shared exchange helpers alone. Recordings take a sequence of calls:
 * the count of waiting bytes, the pages one by one, then the acknowledgement. The two live-value
 * entry points share Biezace and differ only in whether the door inputs are decoded.
 */
#include "komendyferox.h"

#include "wymianakomendy.h"
#include "zegar.h"

namespace {
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
constexpr uint8_t D = 0x44;

// An answer whose function byte is not the request's gives 3 in these reads.
KodWynikuKomunikacji Odczyt(TFkomunikacja& k, uint8_t adres, uint8_t funkcja, uint8_t podkomenda, int dlugosc,
                            QByteArray& odp, const TParamTrans& trans) {
    KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, funkcja, podkomenda), dlugosc, odp, trans);
    // Checked only after a successful exchange, so that a communication error keeps its own code.
    if (w == Kod::OK && Bajt(odp, 1) != funkcja) w = Kod::KrotkaOdpowiedz;
    return w;
}

KodWynikuKomunikacji Biezace(TFkomunikacja& k, QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                             const TParamTrans& trans, bool ferox70) {
    // The door flag is cleared before the exchange, so a failed read does not leave an old open
    // door; the measured values in c stay as they were, because decoding is skipped.
    c.Drzwi = false;
    QByteArray odp;
    const KodWynikuKomunikacji w = Odczyt(k, adres, F, 0x00, DlugoscBiezacychFEROX, odp, trans);
    if (w != Kod::OK) return w;
    return DekodujBiezaceFEROX(odp, wcentr, ferox70, Zegar::teraz(), r, c);
}
}  // namespace

KodWynikuKomunikacji DekodujBiezaceFEROX(const QByteArray& odp, int wcentr, bool ferox70, const QDateTime& teraz,
                                         QByteArray& r, TDaneQVT& c) {
    // The channel number becomes a byte offset below, so its range is checked together with the
    // length: channels 1 to 4 give offsets 5, 7, 9 and 11, and the last one ends exactly at byte
    // 12 of the 13-byte answer.
    if (wcentr < 1 || wcentr > 4 || odp.size() < DlugoscBiezacychFEROX) {
        c.temperatura = Wartosci::BrakKomunikacji;
        c.wilg = Wartosci::BrakKomunikacji;
        return Kod::KrotkaOdpowiedz;
    }
    c.czas_odczytu = teraz;
    c.wilg = Wartosci::BrakWilgotnosci;
    r = odp.mid(5, 6);
    c.temperatura = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 5 + 2 * (wcentr - 1)));
    // Byte 10 is the second byte of the third channel's word; a FEROX-70 puts its door bits there.
    // A value of 0x03 sets both Drzwi and Drzwi2.
    if (ferox70) {
        c.Drzwi = Bajt(odp, 10) & 0x01;
        c.Drzwi2 = Bajt(odp, 10) & 0x02;
    }
    return Kod::OK;
}

KodWynikuKomunikacji DekodujDaneFerox(TDaneFerox& f, const QByteArray& o) {
    // The last field is the four-byte number at byte 47, which ends at byte 50; hence at least 51
    // bytes.
    if (o.size() < 51) return Kod::KrotkaOdpowiedz;
    f.typ_sterownika = Bajt(o, 5);
    f.wskaznik_rej = int32_t(Slowo32(o, 6));
    // Cleared first so that a time from an earlier answer cannot survive in a reused record when
    // the new bytes form no valid clock.
    f.czas = QDateTime();
    ZlozCzas(Bajt(o, 10), Bajt(o, 12), Bajt(o, 11), Bajt(o, 13), Bajt(o, 14), Bajt(o, 15), f.czas);
    // Each byte is taken as a character code: 0x31, 0x2E, 0x34 give "1.4".
    f.wersja = QString(QChar(Bajt(o, 18))) + QChar(Bajt(o, 19)) + QChar(Bajt(o, 20));
    for (int i = 0; i < 3; ++i) f.odczyty[i] = DziesiateLubBrakKanalu(SlowoZeZnakiem(o, 21 + 2 * i));
    // The alarm bits arrive low byte first: bytes 0x01, 0x02 give 0x0201.
    f.alarmy = uint16_t(Bajt(o, 27) | Bajt(o, 28) << 8);
    f.podstawa_czasu = Bajt(o, 29);
    f.ZadanaGodzina = Bajt(o, 30);
    f.ZadanaMinuta = Bajt(o, 31);
    f.czasWsek = int32_t(Slowo32(o, 32));
    f.planowanyczasEndsek = int32_t(Slowo32(o, 36));
    for (int i = 0; i < 3; ++i) f.zadane[i] = DziesiateLubBrakKanalu(SlowoZeZnakiem(o, 40 + 2 * i));
    f.tryb_pracy = Bajt(o, 46);
    f.autoStartsek = int32_t(Slowo32(o, 47));
    return Kod::OK;
}

KodWynikuKomunikacji OdczytajBiezaceFEROX(TFkomunikacja& k, QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                                          const TParamTrans& trans) {
    return Biezace(k, r, c, wcentr, adres, trans, false);
}

KodWynikuKomunikacji OdczytajBiezaceFEROX70(TFkomunikacja& k, QByteArray& r, TDaneQVT& c, int32_t wcentr,
                                            uint8_t adres, const TParamTrans& trans) {
    return Biezace(k, r, c, wcentr, adres, trans, true);
}

// Hands over the whole raw answer, the form that DekodujDaneFerox takes with its offsets counted
// from the frame's start. ramka changes only on success.
KodWynikuKomunikacji CzytajDaneFEROX(TFkomunikacja& k, QByteArray& ramka, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = Odczyt(k, adres, F, 0x37, DlugoscStatusuFEROX, odp, trans);
    if (w == Kod::OK) ramka = odp;
    return w;
}

KodWynikuKomunikacji OdczytajCzasFEROX02(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    return OdczytajIDekoduj(k, ZbudujRamke(adres, F, 0x1E), 13, trans,
                            [&](const QByteArray& odp) { return KodZegara(DekodujCzasOdDnia(odp, 5, czas)); });
}

KodWynikuKomunikacji ZapiszCzasFEROX02(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                       const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x06, KodujCzasUrzadzenia(czas)), 7, trans);
}

KodWynikuKomunikacji OdczytajSetupFEROX(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x84), DlugoscSetupuFEROX, data, trans);
}

KodWynikuKomunikacji ZapiszSetupFEROX(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                      const TParamTrans& trans) {
    // The edited read answer padded to 264 characters; its first 5 (the answer's header) are not sent.
    const QByteArray obraz = PoleStalejDlugosci(data, DlugoscObrazuSetupuFEROX, KrotkieDane::Dopelnij).value();
    // Of the 264 characters 259 are sent, from index 5 on, because ZbudujRamke puts a new header
    // in front of them.
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x84, obraz.mid(5)), 7, trans, true);
}

KodWynikuKomunikacji OdczytajZadaneFEROX(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, F, 0x0A), 13, data, trans, 5);
}

KodWynikuKomunikacji zapiszZadaneFEROX(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                       const TParamTrans& trans) {
    const QByteArray zadane = PoleStalejDlugosci(data, DlugoscZadanychFEROX, KrotkieDane::Dopelnij).value();
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0A, zadane), 13, trans);
}

KodWynikuKomunikacji KasujAlarmFEROX(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, G, 0x0B, QByteArray(2, '\0')), 9, trans);
}

KodWynikuKomunikacji OdczytajIloscProbekFEROX(TFkomunikacja& k, int32_t& ile, uint8_t adres,
                                              const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = Odczyt(k, adres, D, 0x03, 11, odp, trans);
    // The count is low byte first: 08 01 00 00 means 264 bytes, which is 24 records of 11 bytes,
    // exactly one page. On failure ile keeps its old value.
    if (w == Kod::OK) ile = int32_t(Slowo32OdNizszego(odp, 5));
    return w;
}

// Page 2 is asked for with the words 1 and 2. The 275-byte answer is made of a 9-byte head, 264
// bytes of records and the 2-byte CRC.
KodWynikuKomunikacji OdczytajRejestracjeFEROX(TFkomunikacja& k, QByteArray& data, int32_t ilosc, uint8_t adres,
                                              const TParamTrans& trans) {
    // Page request 0, 1, then the page number.
    return OdczytajOdpowiedz(k, ZbudujRamke(adres, D, 0x01, BajtySlowa(1) + BajtySlowa(ilosc)), DlugoscStronyFEROX,
                             data, trans);
}

// Send this only after the pages are stored: until the acknowledgement the regulator keeps the
// recordings waiting, so an interrupted download can be repeated.
KodWynikuKomunikacji PotwierdzenieRejestryFEROX02(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    return WykonajKomende(k, ZbudujRamke(adres, D, 0x02), 7, trans, true);
}
