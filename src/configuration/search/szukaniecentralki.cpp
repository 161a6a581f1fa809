// The controller search of the device search window: its start, one tick per controller family, and
// the end of a KLEMPOS search, which writes the found sensors into the controller.

#include "szukanieczujnika.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "wspolne.h"
#include "ponowklempos.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowqvdl.h"
#include "ponowradio.h"
#include "ponowzigbit.h"
#include "przerwaniewymiany.h"
#include "obszarycentralki.h"
#include "zegar.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {
uint8_t B(const QByteArray& b, int i) { return i < b.size() ? static_cast<uint8_t>(b[i]) : 0; }
uint16_t W(const QByteArray& b, int i) { return uint16_t(B(b, i) << 8 | B(b, i + 1)); }
// `n` data bytes of an answer from byte `od`, padded with zero bytes.
QByteArray Dane(const QByteArray& odp, int od, int n) {
    QByteArray d = odp.mid(od, n);
    if (d.size() < n) d.append(QByteArray(n - d.size(), '\0'));
    return d;
}
constexpr uint16_t Pusty = 0xFFFF;
constexpr uint8_t RodzinaKlempo = 38;
}  // namespace

bool TFszukanieCzujnika::czytajCentralke() {
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), nr_centr);
        q.otworz();
        if (q.eof()) {
            q.zamknij();
            return false;
        }
        adresCentr = q.pole(QStringLiteral("ADRESRS485")).toInt();
        tCentr = TParamTrans{q.pole(QStringLiteral("NR_PORTU")).toInt(), q.pole(QStringLiteral("PREDKOSC_TRANS")).toInt(), 0, 0};
        typCentr = q.pole(QStringLiteral("TYP_CENTRALKI")).toInt();
        nazwaCentr = q.pole(QStringLiteral("NAZWA")).toString();
        q.zamknij();
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

void TFszukanieCzujnika::InicjujCentralke() {
    CoIleCzytacCentralke = 500;
    if (nr_centr <= 0 || !czytajCentralke()) return;
    ile_czujnikow = 0;
    try_testowy = false;
    // Which sensors were active, so that a search that reads nothing gives their activity back.
    aktywnePrzedSzukaniem_.clear();
    try {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                        QStringLiteral("select nr_czujnika from czujniki where NR_CENTRALKI = :nr and TYP_CZUJNIKA<>29 "
                                       "and aktywny = 1"));
        q.ustawParametr(QStringLiteral("nr"), nr_centr);
        for (q.otworz(); !q.eof(); q.nastepny()) aktywnePrzedSzukaniem_ << q.pole(0).toInt();
    } catch (const BladBazy&) {
    }
    DMbazy->UstawNieaktywneCzujnikiCentr(nr_centr);
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    switch (typCentr) {
    case 0: {
        const std::optional<int> w = wymien([&] { return GotowoscDoSzukaniaQVDLPonow(1, a, t); });
        if (!w) return;
        if (*w == Kod::OK) {
            CzekajWSzukaniu(200);
            wymien([&] { return SzukanieCzujnikowQVDLPonow(1, a, t); });
        } else {
            CzekajWSzukaniu(200);
        }
        break;
    }
    case 1:
        try_testowy = wymien([&] { return TrybTestowyRadioPonow(a, t); }) == Kod::OK;
        CoIleCzytacCentralke = 10000;
        break;
    case 2: {
        NowyKlempos = true;
        TKonfigKLEMPOS k;
        if (wymien([&] { return CzytajSetupKlemposPonow(k, AdresSerwisowy, t); }) == Kod::OK) {
            bool ok = false;
            const int wersja = k.wersja.toInt(&ok);
            NowyKlempos = (ok ? wersja : 0) >= 16;
        }
        break;
    }
    case 8: CoIleCzytacCentralke = 5000; break;
    default: break;
    }
}

void TFszukanieCzujnika::PrzeszukajCentralke() {
    if (nr_centr <= 0 || !czytajCentralke()) return;
    switch (typCentr) {
    case 0: SzukajQVDL(); break;
    case 1: SzukajRadiowe(); break;
    case 2: SzukajKlempos(); break;
    case 8: SzukajZigBit(); break;
    case 12: SzukajOmnibloc(); break;
    case 14: {
        const uint8_t a = uint8_t(adresCentr);
        const TParamTrans t = tCentr;
        if (!wymien([&] { return UstawWyszukiwaniePavonaPonow(a, t); })) return;
        SzukajPavona();
        break;
    }
    default: break;
    }
}

// ---- QVDL ----

void TFszukanieCzujnika::SzukajQVDL() {
    ProgressBar1->show();
    ProgressBar1->setMaximum(32);
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    QByteArray r;
    if (wymien([&] { return OdczytajRejestryQVDLPonow(r, a, t); }) != Kod::OK) return;
    if (B(r, 6) & 2) {
        ProgressBar1->setValue(B(r, 18));
        return;
    }
    odczytanoTabele_ = true;
    int ile = 0;
    for (int n = 1; n <= 32; ++n) {
        const int o = 146 + 8 * n;
        const int rodzaj = B(r, o + 1) >> 4;
        if (rodzaj == 0) continue;
        const QString pozycja = QString::number(n);
        if (naLiscie(pozycja)) continue;
        // A sensor whose stored row cannot be read is neither listed nor stored: a new row might
        // duplicate it, a default one overwrite its settings.
        QString powod;
        const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nr_centr, n, false, &powod);
        TDaneCzujnika d = nowyWiersz();
        if (!jest || (*jest > 0 && !zachowajUstawienia(d, *jest, powod))) {
            bladBazy(powod);
            continue;
        }
        dopiszNaListe(pozycja);
        int typ = 1;
        switch (rodzaj) {
        case 1: typ = 4; break;
        case 2: typ = 2; break;
        case 3: typ = 8; break;
        case 4: typ = 16; break;
        case 5: typ = 17; break;
        default: typ = 1; break;
        }
        d.typ_czujnika = typ;
        d.adresRS = B(r, o);
        d.jedn1 = B(r, o + 2) >> 4;
        d.jedn2 = B(r, o + 5) >> 4;
        if (typ == 16) d.jedn2 = 102;
        if (typ == 17) d.jedn1 = 21;
        if (*jest > 0) {
            d.nr_czujnika = *jest;
        } else {
            d.nazwa = QStringLiteral("Czujnik %1 %2").arg(nr_centr).arg(n);
            d.czas_trwania_alarmu = 0;
        }
        QByteArray setup;
        const std::optional<int> ws = wymien([&] { return OdczytajSetupQVDLPonow(setup, a, t); });
        // Cut by a close: the sensors listed so far are stored, the rest waits for another search.
        if (!ws) return;
        d.coilerej = *ws == Kod::OK ? W(setup, 2 * n + 9) : 15;
        d.NR_W_CENTRALCE = n;
        const int nr = DMbazy->zapiszCzujnik(d);
        if (nr > 0 && *jest <= 0) dopiszNowy(nr);
        if (typ == 8 && nr > 0) {
            d.nr_czujnika = nr;
            zapiszDrugiKanal(d);
        }
        DMbazy->UstawAktywny(nr_centr, n, false);
        ++ile;
    }
    ileznalazl += ile - ile_czujnikow;
    ile_czujnikow = ile;
    pokazIlosc();
    zamknijSam();
}

// ---- VIVO - Radio ----

void TFszukanieCzujnika::SzukajRadiowe() {
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    if (licznikOdczytowCentralki > 5 || !try_testowy) {
        const std::optional<int> w = wymien([&] { return TrybTestowyRadioPonow(a, t); });
        if (!w) return;
        try_testowy = *w == Kod::OK;
    }
    QByteArray s1;
    const std::optional<int> w1 = wymien([&] { return OdczytajPamiecCentralkiRadiowejPonow(s1, 1, a, t); });
    if (!w1) return;
    if (*w1 == Kod::OK) {
        odczytanoTabele_ = true;
        QByteArray s0, s2, s3;
        bool wszystkie = true;
        // A pass a close cut stores nothing of its pages.
        for (auto [strona, numer] : {std::pair{&s0, 0}, std::pair{&s2, 2}, std::pair{&s3, 3}}) {
            CzekajWSzukaniu(100);
            const std::optional<int> w = wymien([&, strona = strona, numer = numer] {
                return OdczytajPamiecCentralkiRadiowejPonow(*strona, uint8_t(numer), a, t);
            });
            if (!w) return;
            wszystkie = *w == Kod::OK && wszystkie;
        }
        const QByteArray d0 = Dane(s0, 6, 512), d1 = Dane(s1, 6, 512), d2 = Dane(s2, 6, 512), d3 = Dane(s3, 6, 512);
        // A page that did not come is not stored as routes: the schemes and the route editor, which
        // writes all four pages back, keep the copy read last. The image file beside the program is
        // kept the same way, so that restoring it never writes an empty page over real routes.
        if (wszystkie) {
            DMbazy->ZapiszDoBazyDaneCentr(nr_centr, {d0, d1, d2, d3});
            // A side product of the search: a file that cannot be written is logged, the search goes on.
            const QString obraz = FolderProgramu::plik(QStringLiteral("default.mzg"));
            QString powod;
            if (!ZapiszObszaryCentralki(obraz, d0, d1, d2, d3, &powod))
                LogujSystem(QStringLiteral("Nie zapisano pliku %1: %2").arg(obraz, powod));
        }
        int ile = 0;
        for (const QByteArray* blok : {&d1, &d2}) {
            for (int e = 0; e < 32; ++e) {
                const int numer = W(*blok, 16 * e);
                if (numer == Pusty) continue;
                const QString tekst = QString::number(numer);
                QString powod;
                const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nr_centr, numer, false, &powod);
                // Neither listed nor stored: a new row might duplicate the one that could not be read.
                if (!jest) {
                    bladBazy(powod);
                    continue;
                }
                if (!naLiscie(tekst)) dopiszNaListe(tekst);
                ++ile;
                if (*jest == -1) {
                    TDaneCzujnika d = nowyWiersz();
                    d.nazwa = QStringLiteral("Czujnik %1 %2").arg(nr_centr).arg(numer);
                    d.typ_czujnika = 5;
                    d.coilerej = 5;
                    d.adresRS = 0;
                    d.jedn1 = 0;
                    d.jedn2 = 2;
                    d.NR_W_CENTRALCE = numer;
                    d.czas_trwania_alarmu = 1;
                    const int nr = DMbazy->zapiszCzujnik(d);
                    if (nr > 0) dopiszNowy(nr);
                } else {
                    DMbazy->UstawAktywny(nr_centr, numer, false);
                }
            }
        }
        ileznalazl += ile - ile_czujnikow;
        ile_czujnikow = ile;
        pokazIlosc();
    }
    CzekajWSzukaniu(100);
    QByteArray p0;
    if (wymien([&] { return OdczytajPamiecCentralkiRadiowejPonow(p0, 0, a, t); }) != Kod::OK) return;
    const QByteArray d0 = Dane(p0, 6, 512);
    for (int e = 0; e < 32; ++e) {
        const int numer = W(d0, 16 * e);
        if (numer == Pusty) continue;
        const QString tekst = QStringLiteral("Repeater ") + QString::number(numer);
        if (!naLiscie(tekst)) dopiszNaListe(tekst);
    }
}

// ---- VIVO - VJ (ZigBit) ----

void TFszukanieCzujnika::SzukajZigBit() {
    if (!pytajZigBit) return;
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    QByteArray r;
    if (wymien([&] { return OdczytajPamiecCentralkiZigBitPonow(r, a, t); }) != Kod::OK) return;
    PrzejdzTabeleWezlow(r, LicznikTabeli::Wymienione, [&](int numer, const QString&) {
        QByteArray odp;
        TDaneQVT dane;
        if (wymien([&] { return odczytRadioZIGBEEPonow(odp, dane, a, -1, numer, t, false); }) != Kod::OK) return false;
        TDaneCzujnika d = nowyWiersz();
        d.nazwa = QStringLiteral("Czujnik %1 %2").arg(nr_centr).arg(numer);
        d.typ_czujnika = dane.status == 4 ? 21 : dane.status == 6 ? 23 : 18;
        d.coilerej = 1;
        d.adresRS = 0;
        d.jedn1 = dane.status == 4 ? 27 : 0;
        d.jedn2 = dane.status == 4 ? 23 : 2;
        d.NR_W_CENTRALCE = numer;
        d.czas_trwania_alarmu = 1;
        const int nr = DMbazy->zapiszCzujnik(d);
        if (nr > 0) dopiszNowy(nr);
        return true;
    });
}

// The walk over a node table of 64 slots (ZigBit, Omnibloc radio): a number not stored yet is read and
// stored by `dodaj` (false: it did not answer and is left for the next pass), a stored one is switched
// active again.
void TFszukanieCzujnika::PrzejdzTabeleWezlow(const QByteArray& r, LicznikTabeli licznik,
                                             const std::function<bool(int, const QString&)>& dodaj) {
    pytajZigBit = false;
    odczytanoTabele_ = true;
    int nowe = 0;
    for (int i = 0; i < 64; ++i) {
        const int numer = W(r, 5 + 2 * i);
        if (numer == Pusty || numer == 0) continue;
        const QString tekst = QString::number(numer);
        if (naLiscie(tekst)) continue;
        QString powod;
        const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nr_centr, numer, false, &powod);
        // Left for the next pass: a new row might duplicate the one that could not be read.
        if (!jest) {
            bladBazy(powod);
            continue;
        }
        if (*jest == -1) {
            // A sensor that does not answer is left for the next pass.
            if (!dodaj(numer, tekst)) continue;
        } else {
            DMbazy->UstawAktywny(nr_centr, numer, false);
        }
        dopiszNaListe(tekst);
        ++nowe;
    }
    PoOdczycieTabeli(nowe, licznik);
}

// The end of a node table read (ZigBit, Omnibloc): the counts, the label, and the table may be asked again.
// A VIVO - VJ count is of every number listed, known sensors too; each number is listed once, so a
// later read adds only those that came (or answered) since, and the count keeps what the list shows.
void TFszukanieCzujnika::PoOdczycieTabeli(int nowe, LicznikTabeli licznik) {
    ile_czujnikow = nowe;
    if (licznik == LicznikTabeli::Wymienione) {
        ileznalazl += nowe;
        pokazIlosc();
    } else {
        ileznalazl = nowe;
        LabelIlosc->setText(QString::fromUtf8("Liczba znalezionych czujników: ") + QString::number(noweCzujniki.size()));
    }
    pytajZigBit = true;
}

// ---- Omnibloc and PAVONA PLUS ----

void TFszukanieCzujnika::SzukajOmnibloc() {
    ProgressBar1->show();
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    QByteArray r;
    const std::optional<int> w = wymien([&] { return OdczytajAllNodesOmniblocPonow(r, a, t); });
    if (!w) return;
    if (*w == Kod::OK) {
        odczytanoTabele_ = true;
        int ile = 0;
        for (int s = 1; s <= 64; ++s) {
            const int o = 4 * s + 1;
            const int numer = W(r, o);
            const int podtyp = B(r, o + 2);
            if (numer == 0 || numer == Pusty || podtyp == 0) continue;
            const QString tekst = QString::number(numer);
            if (naLiscie(tekst)) continue;
            int typ = s <= 32 ? 24 : s <= 64 ? 26 : 28;
            if (podtyp == 3 || podtyp == 4) typ += 1;
            TDaneCzujnika d = nowyWiersz();
            d.typ_czujnika = typ;
            d.nazwa = QStringLiteral("Czujnik %1 %2").arg(nr_centr).arg(numer);
            // A node whose stored row cannot be read is neither listed nor stored: a new row might
            // duplicate it, a default one overwrite its settings.
            QString powod;
            const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nr_centr, numer, true, &powod);
            if (!jest || (*jest > 0 && !zachowajUstawienia(d, *jest, powod))) {
                bladBazy(powod);
                continue;
            }
            dopiszNaListe(tekst);
            if (*jest > 0) d.nr_czujnika = *jest;
            int32_t okres = 15;
            const std::optional<int> wf = wymien([&] { return OdczytajFreqOmniblocPonow(okres, s - 1, a, t); });
            // Cut by a close: the nodes listed so far are stored, the rest waits for another search.
            if (!wf) return;
            if (*wf != Kod::OK) okres = 15;
            d.coilerej = okres;
            d.NR_W_CENTRALCE = s;
            d.adresRS = 0;
            d.jedn1 = 0;
            d.jedn2 = 0;
            const int nr = DMbazy->zapiszCzujnik(d);
            if (nr > 0) zapiszIdentyfikacje(nr, tekst, QString());
            if (nr > 0 && *jest <= 0) {
                dopiszNowy(nr);
                ++ile;
            }
            DMbazy->UstawAktywny(nr_centr, s, false);
        }
        ile_czujnikow = ile;
        LabelIlosc->setText(QString::fromUtf8("Liczba znalezionych czujników: ") + QString::number(noweCzujniki.size()));
    }
    SzukajPavona();
}

void TFszukanieCzujnika::SzukajPavona() {
    if (!pytajZigBit) return;
    const uint8_t a = uint8_t(adresCentr);
    const TParamTrans t = tCentr;
    QByteArray r;
    if (wymien([&] { return OdczytajPamiecRadioOmniblocPonow(r, a, t); }) != Kod::OK) return;
    PrzejdzTabeleWezlow(r, LicznikTabeli::Zapisane, [&](int numer, const QString& tekst) {
        QByteArray odp;
        TDaneQVT dane;
        if (wymien([&] { return odczytRadioOmniblocPonow(odp, dane, a, -1, numer, t, false, false, nullptr); }) != Kod::OK)
            return false;
        TDaneCzujnika d = nowyWiersz();
        d.coilerej = 15;
        d.adresRS = 0;
        d.NR_W_CENTRALCE = numer;
        d.czas_trwania_alarmu = 1;
        if (dane.status == 7) {
            d.typ_czujnika = 30;
            d.jedn1 = 0;
            d.jedn2 = 2;
            for (int kanal = 1; kanal <= 2; ++kanal) {
                d.nazwa = QStringLiteral("Czujnik %1 %2").arg(numer).arg(kanal);
                const int nr = DMbazy->zapiszCzujnik(d);
                if (nr <= 0) continue;
                zapiszIdentyfikacje(nr, tekst, QString::number(kanal));
                dopiszNowy(nr);
            }
        } else {
            d.nazwa = QStringLiteral("Czujnik ") + tekst;
            d.typ_czujnika = dane.status == 9 ? 31 : 28;
            d.jedn1 = dane.status == 4 ? 27 : 0;
            d.jedn2 = dane.status == 4 ? 23 : 2;
            const int nr = DMbazy->zapiszCzujnik(d);
            if (nr > 0) dopiszNowy(nr);
        }
        return true;
    });
}

// ---- KLEMPOS ----

void TFszukanieCzujnika::SzukajKlempos() {
    if (ktoryklempospytam >= MaksKlempos) {
        zamknijSam();
        return;
    }
    QByteArray r;
    const uint8_t ktory = uint8_t(ktoryklempospytam);
    const TParamTrans t = tCentr;
    if (wymien([&] { return SzukajCzujnikaKlemposPonow(r, ktory, AdresSerwisowy, t); }) != Kod::OK) return;
    odczytanoTabele_ = true;
    const QByteArray rom = Dane(r, 6, 8);
    const int numer = W(r, 18);
    if (B(rom, 0) != RodzinaKlempo || numer == Pusty) {
        if (iloscProbKlempos > 10)
            zamknijSam();
        else
            ++iloscProbKlempos;
        return;
    }
    const QString tekst = QString::number(numer);
    if (naLiscie(tekst)) {
        if (iloscProbKlempos > 3)
            zamknijSam();
        else
            ++iloscProbKlempos;
        return;
    }
    // What the stored rows hold of this sensor is read before it is listed: a row that cannot be read
    // leaves the sensor for the next pass, since a new row might duplicate it and a guessed address,
    // which goes to the controller, clash with another on the bus.
    QString powod;
    const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nr_centr, numer, NowyKlempos, &powod);
    int zapisanaCzestotliwosc = czestotliwosc;
    std::optional<int> adres;
    if (jest && *jest != -1) {
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCzujnika"));
            q.zamknij();
            q.ustawParametr(QStringLiteral("nr"), *jest);
            q.otworz();
            adres = 0;
            if (!q.eof()) {
                zapisanaCzestotliwosc = q.pole(QStringLiteral("COILEREJESTRACJA")).toInt();
                adres = q.pole(NowyKlempos ? QStringLiteral("NR_W_CENTRALCE") : QStringLiteral("ADRESRS485")).toInt();
            }
            q.zamknij();
        } catch (const BladBazy& e) {
            powod = e.komunikat();
        }
    } else if (jest) {
        adres = NowyKlempos ? std::optional<int>(-1) : DMbazy->WezWolnyAdresRS(&powod);
    }
    if (!adres) {
        bladBazy(powod);
        return;
    }
    dopiszNaListe(tekst);
    iloscProbKlempos = 0;
    ++ktoryklempospytam;
    TdaneCzujnikowKlempos& k = daneKlempos[ktoryklempospytam];
    k.numer = *jest;
    k.nr_seryjny = numer;
    k.numerROM = rom;
    k.adres = *adres;
    if (k.numer == -1) {
        TDaneCzujnika d = nowyWiersz();
        d.typ_czujnika = 7;
        d.nazwa = QStringLiteral("Czujnik ") + tekst;
        d.coilerej = 15;
        CzekajWSzukaniu(100);
        int32_t c = 0;
        if (wymien([&] { return OdczytCzestotliwosciKlemposPonow(c, AdresSerwisowy, t); }) == Kod::OK) {
            d.coilerej = c;
            czestotliwosc = c;
        }
        d.adresRS = NowyKlempos ? 0 : k.adres;
        d.NR_W_CENTRALCE = NowyKlempos ? -1 : numer;
        d.jedn1 = 0;
        d.jedn2 = 2;
        d.czas_trwania_alarmu = 0;
        const int nr = DMbazy->zapiszCzujnik(d);
        if (nr > 0) zapiszIdentyfikacje(nr, tekst, QString());
        k.numer = nr;
        if (nr > 0) dopiszNowy(nr);
    } else {
        DMbazy->UstawAktywny(nr_centr, numer, NowyKlempos);
        czestotliwosc = zapisanaCzestotliwosc;
    }
    ++ileznalazl;
    ile_czujnikow = ileznalazl;
    pokazIlosc();
}

QByteArray TFszukanieCzujnika::UlozKonfiguracjeKlempos() {
    const int ile = std::min(ktoryklempospytam, int(MaksKlempos));
    QVector<TdaneCzujnikowKlempos> s(daneKlempos.begin() + 1, daneKlempos.begin() + 1 + ile);
    if (!NowyKlempos) {
        // The addresses the sensors already have, in ascending order over the slots.
        QVector<int> adresy;
        for (const auto& k : s) adresy << k.adres;
        std::sort(adresy.begin(), adresy.end());
        for (int i = 0; i < s.size(); ++i) s[i].adres = adresy[i];
    } else {
        for (auto& k : s) {
            if (k.adres > 0) continue;
            int wolny = 40;
            for (int a = 1; a <= 40; ++a) {
                if (std::none_of(s.begin(), s.end(), [a](const TdaneCzujnikowKlempos& x) { return x.adres == a; })) {
                    wolny = a;
                    break;
                }
            }
            k.adres = wolny;
        }
    }
    std::stable_sort(s.begin(), s.end(),
                     [](const TdaneCzujnikowKlempos& x, const TdaneCzujnikowKlempos& y) { return x.adres < y.adres; });
    for (int i = 0; i < s.size(); ++i) daneKlempos[i + 1] = s[i];
    QByteArray tekst;
    for (const auto& k : s) {
        if (k.numer == 0) break;
        tekst.append(char(k.nr_seryjny & 0xFF)).append(char((k.nr_seryjny >> 8) & 0xFF));
        tekst.append(Dane(k.numerROM, 0, 8));
        tekst.append(char(k.adres & 0xFF));
    }
    return tekst;
}

void TFszukanieCzujnika::ZakonczKlempos() {
    // Nothing found: the controller and the rows stay as they are.
    if (ktoryklempospytam <= 0) return;
    if (NowyKlempos) {
        try {
            ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                            QStringLiteral("update czujniki set NR_W_CENTRALCE=-1 where PODLDOCENTRLI=1 and NR_CENTRALKI= :nr"));
            q.ustawParametr(QStringLiteral("nr"), nr_centr);
            std::unique_ptr<BladBazy> blad;
            if (!WykonajZapisZBledem(q, blad)) bladBazy(blad ? blad->komunikat() : QString());
        } catch (const BladBazy& e) {
            bladBazy(e.komunikat());
        }
    }
    const QByteArray tekst = UlozKonfiguracjeKlempos();
    const int wpisy = int(tekst.size()) / 11;
    for (int i = 1; i <= wpisy; ++i) {
        const TdaneCzujnikowKlempos& k = daneKlempos[i];
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(NowyKlempos ? QStringLiteral("qUstawAdresRSKlemposNowy")
                                                             : QStringLiteral("qUstawAdresRSKlempos"));
            q.ustawParametr(QStringLiteral("adres"), k.adres);
            q.ustawParametr(QStringLiteral("nr"), k.numer);
            std::unique_ptr<BladBazy> blad;
            if (!WykonajZapisZBledem(q, blad)) bladBazy(blad ? blad->komunikat() : QString());
        } catch (const BladBazy& e) {
            bladBazy(e.komunikat());
        }
    }
    // Every area the found sensors do not fill is written as zero bytes, so that no record of an
    // earlier search stays behind the last one for the synchronisation or the calibration to find.
    constexpr int Obszar = 88;
    constexpr int IleObszarow = 4;
    const int zapisywane = std::max(IleObszarow, int((tekst.size() + Obszar - 1) / Obszar));
    const TParamTrans t = tCentr;
    const int32_t okres = czestotliwosc;
    bool nieustawiona = false;
    // Once the controller has taken the first area, the other areas, the period and the return to work
    // follow as one whole: it is never left searching with half a configuration.
    const auto zapiszObszar = [&](int obszar) {
        QByteArray blok = tekst.mid(obszar * Obszar, Obszar);
        blok.append(QByteArray(Obszar - blok.size(), '\0'));
        CzekajMs(100);
        return ZapiszKonfiguracjeKlemposPonow(blok, uint8_t(obszar), AdresSerwisowy, t);
    };
    const std::optional<int> pierwszy = wymien([&] {
        const int w0 = zapiszObszar(0);
        if (w0 != Kod::OK && PrzerwanieWymiany::Przerwano()) return w0;
        WatekWymiany::bezPrzerwania([&] {
            nieustawiona = w0 != Kod::OK;
            for (int obszar = 1; !nieustawiona && obszar < zapisywane; ++obszar)
                nieustawiona = zapiszObszar(obszar) != Kod::OK;
            CzekajMs(100);
            ZapisCzestotliwosciKlemposPonow(okres, AdresSerwisowy, t);
            CzekajMs(100);
            UstawTrybPracyKlemposPonow(AdresSerwisowy, t);
        });
        return w0;
    });
    if (nieustawiona && pierwszy)
        PokazInfo(QString::fromUtf8("Nie udało się ustawić konfiguracji w centralce. Proszę ponownie uruchomić wyszukiwanie"));
    try {
        int strona = 0, aktualna = 0;
        {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select max(nr_strony) as strona, max(aktualna_strona) as aktualna from czujniki "
                                           "where PODLDOCENTRLI=1   and  NR_CENTRALKI= :NR_CENTRALKI"));
            q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr_centr);
            q.otworz();
            if (!q.eof()) {
                strona = q.pole(QStringLiteral("strona")).toInt();
                aktualna = q.pole(QStringLiteral("aktualna")).toInt();
            }
        }
        ZapytanieBazy& z = DMbazy->zapytanie(QStringLiteral("qZwieksznrstronyKLEMPOS"));
        z.ustawParametr(QStringLiteral("NR_STRONY"), strona);
        z.ustawParametr(QStringLiteral("aktualna_strona"), aktualna);
        z.ustawParametr(QStringLiteral("DATA_REJ_W_CENTR"), Zegar::teraz());
        z.ustawParametr(QStringLiteral("nr"), nr_centr);
        std::unique_ptr<BladBazy> blad;
        if (!WykonajZapisZBledem(z, blad)) bladBazy(blad ? blad->komunikat() : QString());
    } catch (const BladBazy& e) {
        bladBazy(e.komunikat());
    }
    QByteArray o[4];
    const uint8_t a = uint8_t(adresCentr);
    if (wymien([&] { return CzytajKonfiguracjeKlemposPonow(o[0], 0, a, t); }) == Kod::OK) {
        for (int i = 1; i < 4; ++i) {
            CzekajWSzukaniu(100);
            if (!wymien([&] { return CzytajKonfiguracjeKlemposPonow(o[i], uint8_t(i), a, t); })) return;
        }
        DMbazy->ZapiszDoBazyDaneCentr(nr_centr, {Dane(o[0], 6, 88), Dane(o[1], 6, 88), Dane(o[2], 6, 88),
                                                 Dane(o[3], 6, 88)});
    }
}
