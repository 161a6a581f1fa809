#include "komendyferox.h"

#include "wymianakomendy.h"
#include "zegar.h"

namespace {
constexpr uint8_t F = 0x46;
constexpr uint8_t G = 0x47;
constexpr uint8_t D = 0x44;

uint32_t Slowo32(const QByteArray& b, int i) {
    return uint32_t(Bajt(b, i)) << 24 | uint32_t(Bajt(b, i + 1)) << 16 | uint32_t(Bajt(b, i + 2)) << 8 |
           uint32_t(Bajt(b, i + 3));
}

// An answer whose function byte is not the request's gives 3 in these reads.
KodWynikuKomunikacji Odczyt(TFkomunikacja& k, uint8_t adres, uint8_t funkcja, uint8_t podkomenda, int dlugosc,
                            QByteArray& odp, const TParamTrans& trans) {
    KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, funkcja, podkomenda), dlugosc, odp, trans);
    if (w == Kod::OK && Bajt(odp, 1) != funkcja) w = Kod::KrotkaOdpowiedz;
    return w;
}

KodWynikuKomunikacji Biezace(TFkomunikacja& k, QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                             const TParamTrans& trans, bool ferox70) {
    c.Drzwi = false;
    QByteArray odp;
    const KodWynikuKomunikacji w = Odczyt(k, adres, F, 0x00, DlugoscBiezacychFEROX, odp, trans);
    if (w != Kod::OK) return w;
    return DekodujBiezaceFEROX(odp, wcentr, ferox70, Zegar::teraz(), r, c);
}
}  // namespace

KodWynikuKomunikacji DekodujBiezaceFEROX(const QByteArray& odp, int wcentr, bool ferox70, const QDateTime& teraz,
                                         QByteArray& r, TDaneQVT& c) {
    if (wcentr < 1 || wcentr > 4 || odp.size() < DlugoscBiezacychFEROX) {
        c.temperatura = Wartosci::BrakKomunikacji;
        c.wilg = Wartosci::BrakKomunikacji;
        return Kod::KrotkaOdpowiedz;
    }
    c.czas_odczytu = teraz;
    c.wilg = Wartosci::BrakWilgotnosci;
    r = odp.mid(5, 6);
    c.temperatura = DziesiateLubBrakKanalu(SlowoZeZnakiem(odp, 5 + 2 * (wcentr - 1)));
    if (ferox70) {
        c.Drzwi = Bajt(odp, 10) & 0x01;
        c.Drzwi2 = Bajt(odp, 10) & 0x02;
    }
    return Kod::OK;
}

KodWynikuKomunikacji DekodujDaneFerox(TDaneFerox& f, const QByteArray& o) {
    if (o.size() < 51) return Kod::KrotkaOdpowiedz;
    f.typ_sterownika = Bajt(o, 5);
    f.wskaznik_rej = int32_t(Slowo32(o, 6));
    f.czas = QDateTime();
    const QDate data(2000 + Bajt(o, 10), Bajt(o, 12), Bajt(o, 11));
    const QTime czas(Bajt(o, 13), Bajt(o, 14), Bajt(o, 15));
    if (data.isValid() && czas.isValid()) f.czas = QDateTime(data, czas);
    f.wersja = QString(QChar(Bajt(o, 18))) + QChar(Bajt(o, 19)) + QChar(Bajt(o, 20));
    for (int i = 0; i < 3; ++i) f.odczyty[i] = DziesiateLubBrakKanalu(SlowoZeZnakiem(o, 21 + 2 * i));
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

KodWynikuKomunikacji CzytajDaneFEROX(TFkomunikacja& k, QByteArray& ramka, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = Odczyt(k, adres, F, 0x37, DlugoscStatusuFEROX, odp, trans);
    if (w == Kod::OK) ramka = odp;
    return w;
}

KodWynikuKomunikacji OdczytajCzasFEROX02(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x1E), 13, odp, trans);
    if (w != Kod::OK) return w;
    const QDate data(2000 + Bajt(odp, 6), Bajt(odp, 7), Bajt(odp, 5));
    const QTime godz(Bajt(odp, 8), Bajt(odp, 9), Bajt(odp, 10));
    if (!data.isValid() || !godz.isValid()) return Kod::ZlyZegar;
    czas = QDateTime(data, godz);
    return Kod::OK;
}

KodWynikuKomunikacji ZapiszCzasFEROX02(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                       const TParamTrans& trans) {
    const QDate d = czas.date();
    const QTime t = czas.time();
    QByteArray p;
    p.append(char(d.year() % 100)).append(char(d.month())).append(char(d.day()));
    p.append(char(t.hour())).append(char(t.minute())).append(char(t.second()));
    QByteArray odp;
    return WymianaKomendy(k, ZbudujRamke(adres, G, 0x06, p), 7, odp, trans);
}

KodWynikuKomunikacji OdczytajSetupFEROX(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x84), DlugoscSetupuFEROX, odp, trans);
    if (w == Kod::OK) data = odp;
    return w;
}

KodWynikuKomunikacji ZapiszSetupFEROX(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                      const TParamTrans& trans) {
    QByteArray obraz = data.left(264);
    obraz.append(QByteArray(264 - obraz.size(), '\0'));
    QByteArray odp;
    return WymianaKomendy(k, ZbudujRamke(adres, G, 0x84, obraz.mid(5)), 7, odp, trans, true);
}

KodWynikuKomunikacji OdczytajZadaneFEROX(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, F, 0x0A), 13, odp, trans);
    if (w == Kod::OK) data = odp.mid(5);
    return w;
}

KodWynikuKomunikacji zapiszZadaneFEROX(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                       const TParamTrans& trans) {
    QByteArray p = data.left(6);
    p.append(QByteArray(6 - p.size(), '\0'));
    QByteArray odp;
    return WymianaKomendy(k, ZbudujRamke(adres, G, 0x0A, p), 13, odp, trans);
}

KodWynikuKomunikacji KasujAlarmFEROX(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    return WymianaKomendy(k, ZbudujRamke(adres, G, 0x0B, QByteArray(2, '\0')), 9, odp, trans);
}

KodWynikuKomunikacji OdczytajIloscProbekFEROX(TFkomunikacja& k, int32_t& ile, uint8_t adres,
                                              const TParamTrans& trans) {
    QByteArray odp;
    const KodWynikuKomunikacji w = Odczyt(k, adres, D, 0x03, 11, odp, trans);
    if (w == Kod::OK)
        ile = int32_t(uint32_t(Bajt(odp, 5)) | uint32_t(Bajt(odp, 6)) << 8 | uint32_t(Bajt(odp, 7)) << 16 |
                      uint32_t(Bajt(odp, 8)) << 24);
    return w;
}

KodWynikuKomunikacji OdczytajRejestracjeFEROX(TFkomunikacja& k, QByteArray& data, int32_t ilosc, uint8_t adres,
                                              const TParamTrans& trans) {
    QByteArray p;
    p.append('\0').append(char(1)).append(char((ilosc >> 8) & 0xFF)).append(char(ilosc & 0xFF));
    QByteArray odp;
    const KodWynikuKomunikacji w = WymianaKomendy(k, ZbudujRamke(adres, D, 0x01, p), DlugoscStronyFEROX, odp, trans);
    if (w == Kod::OK) data = odp;
    return w;
}

KodWynikuKomunikacji PotwierdzenieRejestryFEROX02(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans) {
    QByteArray odp;
    return WymianaKomendy(k, ZbudujRamke(adres, D, 0x02), 7, odp, trans, true);
}
