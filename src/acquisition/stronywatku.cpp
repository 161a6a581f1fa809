// Recorded-page downloads of the polling thread: the flash pages of radio and ZigBit sensors and the
// pages of the ZQ, Klempos, ZQTV and data-logger controllers. Each download reads what is due, has
// it decoded into the page stores' tables and stored; the sensor's page counter moves only when the
// page is in the database, so a failed store reads the same page again at the next cycle.

#include "stronywatku.h"

#include "przerwaniewymiany.h"
#include "flagiodczytu.h"
#include "kluczstron.h"
#include "ponow3kanaly.h"
#include "ponowklempos.h"
#include "ponowradio.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "stronaradio.h"
#include "stronavj.h"
#include "stronyrejestratorow.h"
#include "watekodczytu.h"
#include "zapytania.h"
#include "zegar.h"
#include "zrzutystron.h"

#include <climits>
#include <cstdlib>

UstawieniaStronWatku& UstawieniaStron() {
    static UstawieniaStronWatku u;
    return u;
}

namespace {
constexpr int NastepnaPoNajwyzszej = ZapisyStron::NastepnaPoNajwyzszej;

void PauzaStron() {
    const int ms = UstawieniaStron().przerwaWymianyMs.load();
    if (ms > 0) PrzerwanieWymiany::Czekaj(ms);
}

// Less than minuty minutes since the moment (a moment in the future does not count).
bool Niedawno(const QDateTime& chwila, const QDateTime& teraz, int minuty) {
    return chwila.isValid() && chwila < teraz && chwila.msecsTo(teraz) < qint64(minuty) * 60000;
}

// The paged controller families.
struct RodzinaStron {
    const char* plik;            // prefix of the page file
    const char* plikBiezacej;    // prefix of the current page file (data logger), else nullptr
    int gora;                    // a page above it wraps
    int poGorze;                 // the page after the wrap
    bool plikWadliwych;  // faulty completed pages are dumped too
    bool znacznikJeden;          // the current page is stored with mark 1
    bool minuta;                 // skip interval of one minute instead of the setting
};

const RodzinaStron* Rodzina(int typ) {
    static const RodzinaStron zq{"ZQ_", nullptr, 4094, 0, false, false, false};
    static const RodzinaStron klempos{"KLEMPOS_", nullptr, 4094, 1, false, false, false};
    static const RodzinaStron zqtv{"ZQTV_", nullptr, 4094, 1, true, true, false};
    static const RodzinaStron dw{"DW_", "DWAkt_", 127, 0, false, false, true};
    if (typ >= 12 && typ <= 14) return &zq;
    if (typ == 7) return &klempos;
    if (typ == 22) return &zqtv;
    if (typ == 19) return &dw;
    return nullptr;
}
}  // namespace

int NastepnaStrona(int strona, int gora, int poGorze) { return strona > gora ? poGorze : strona + 1; }

ZapisyStron& TMyThread::Zapisy() {
    if (!zapisy_) zapisy_ = std::make_unique<ZapisyStron>(*dm, [this] { return Koniec(); });
    return *zapisy_;
}

void TMyThread::PobierzStrony(TDaneCzujnikaWatku& r) {
    if (stan_.PierwszyOdczytPoUrucomieniu || !dm || !dm->IBDatabase1.otwarte()) return;
    const bool automat = AutomatycznyOdczytRejestracji.load();
    const int ty = r.typ;
    if ((ty == 5 || ty == 6) && automat && stan_.StaraCentralkaRadiowa) {
        if (r.sprawdzone_dziury > 0) UzupelnijDziure(r);
    } else if ((ty == 5 || ty == 6) && automat) {
        CzytajStronyFlash(r);
    } else if ((ty == 18 || ty == 21 || ty == 23) && automat && blad == 0) {
        CzytajStronyVJ(r);
    } else if (ty >= 24 && ty <= 31 && automat && blad == 0) {
        PobierzSieciowe(r);
    } else if (Rodzina(ty)) {
        CzytajStronyCentralki(r);
    }
}

void TMyThread::ZmienDateKoncaFlash(qint64 klucz) {
    const TabelaDanych& m = Zapisy().memDane;
    if (m.empty()) return;
    auto& q = dm->qZapisztmp2;
    q.ustawSql(QStringLiteral("update strony set DATA_KONCA_FLASH = :DATA_KONCA_FLASH where nr_czujnika = :nr "
                              "and nr_strony = -1"));
    q.ustawParametr(QStringLiteral("DATA_KONCA_FLASH"), m.back().czas);
    q.ustawParametr(QStringLiteral("nr"), klucz);
    TDMwatek::WykonajZapis(q);
}

bool TMyThread::ZapiszNumerStrony(qint64 klucz) {
    return Zapisy().ZapiszNumerStrony(nr, klucz, nr_strony_do_zapisu, aktualna_strona_zapis);
}

void TMyThread::ZapiszNumerStronyCentralki() {
    auto& q = dm->qZapisztmp2;
    q.ustawSql(SqlLicznikaStron(true));
    const QDateTime teraz = Zegar::teraz();
    LicznikStron(q, NR_CENTRALKI, nr_strony_do_zapisu, aktualna_strona_zapis, teraz);
    if (!TDMwatek::WykonajZapis(q)) return;
    // The controller's other sensors later in this cycle see the moved counter.
    for (TDaneCzujnikaWatku& c : ListaAk)
        if (c.nrCentralki == NR_CENTRALKI && c.nr_w_centr > 0) {
            c.ostatniastrona = nr_strony_do_zapisu;
            c.dataostatniegoodczytustrony = teraz;
        }
}

void TMyThread::CzytajStronyCentralki(TDaneCzujnikaWatku& r) {
    const RodzinaStron& f = *Rodzina(r.typ);
    const int ostatnia = r.ostatniastrona;
    const QDateTime teraz = Zegar::teraz();
    const int odstep = f.minuta ? 1 : UstawieniaStron().CoIleCzytacStrony.load();
    if (ostatnia == r.aktualnaStrona && Niedawno(r.dataostatniegoodczytustrony, teraz, odstep)) return;

    const uint8_t a = uint8_t(adres);
    const int ty = r.typ;
    const auto biezaca = [&](TStronaKlempos& s) {
        if (ty >= 12 && ty <= 14) return AktualnaStronaIProbkaZQPonow(s, a, nr_seryjny_centralki, t);
        if (ty == 7) return AktualnaStronaIProbkaKlemposPonow(s, a, t);
        if (ty == 22) return AktualnaStronaIProbkaZQTVPonow(s, a, t);
        return AktualnaStronaIProbka3KanalyPonow(s, a, t);
    };
    const auto czytaj = [&](QByteArray& odp, int strona) {
        if (ty >= 12 && ty <= 14) return CzytajRejestracjeZQPonow(odp, strona, a, nr_seryjny_centralki, t);
        if (ty == 7) return CzytajRejestracjeKlemposPonow(odp, strona, a, t);
        if (ty == 22) return CzytajRejestracjeZQTVPonow(odp, strona, a, t);
        return CzytajRejestracje3KAnalyPonow(odp, strona, a, t);
    };
    ZapisyStron& z = Zapisy();
    const auto dekoduj = [&](const QByteArray& odp) {
        int interwal = 0;
        if (ty >= 12 && ty <= 14) return DekodujStroneZQ(odp, z.memDane, interwal);
        if (ty == 7) return DekodujStroneKlempo(odp, z.memDane, interwal);
        if (ty == 22) return DekodujStroneZQTV(odp, z.memDane, interwal);
        return DekodujStroneDW(odp, z.memDane, interwal);
    };
    const auto zapisz = [&](int strona, int znacznik) {
        return ty == 19 ? z.ZapiszDoBazyOdczytyRejestracji3Kanaly(NR_CENTRALKI, strona, znacznik)
                        : z.ZapiszDoBazyOdczytyRejestracjiKLEMPOS(NR_CENTRALKI, strona, znacznik);
    };
    const QString plik = QString::fromLatin1(f.plik) + QString::number(NR_CENTRALKI) + QStringLiteral(".txt");

    TStronaKlempos s;
    if (biezaca(s) != 0) return;
    PauzaStron();
    aktualna_strona_zapis = s.nr_strony;
    QByteArray biezacaOdp;
    if (czytaj(biezacaOdp, s.nr_strony) != 0) return;
    PauzaStron();
    if (f.plikBiezacej)
        DopiszZrzut(QString::fromLatin1(f.plikBiezacej) + QString::number(NR_CENTRALKI) + QStringLiteral(".txt"),
                    biezacaOdp);
    // Pages are stored in page order, the completed page before the current one, so that an
    // excursion that ends on the current page finds its start stored and gets its all-clear row.
    const auto zapiszBiezaca = [&] {
        if (dekoduj(biezacaOdp) == 0) zapisz(s.nr_strony, f.znacznikJeden ? 1 : s.nrprobki + 1);
    };

    nr_strony_do_zapisu = ostatnia;
    if (s.nr_strony != ostatnia) {
        // A completed page waits: at most one per cycle, and the counter moves only once it is stored.
        if (Koniec()) return;
        PauzaStron();
        QByteArray odp;
        bool przeczytana = false;
        for (int proba = 0; proba < 3 && !przeczytana; ++proba) {
            PauzaStron();
            przeczytana = czytaj(odp, ostatnia) == 0;
            if (Koniec()) return;
        }
        bool zapisana = false;
        if (przeczytana) {
            PauzaStron();
            const bool dobra = dekoduj(odp) == 0;
            zapisana = dobra ? zapisz(ostatnia, 0) : z.ZapiszStroneWadliwa(ostatnia, NR_CENTRALKI);
            // Dumped once, when the page is in the database: the ZQTV file keeps faulty pages too.
            if (zapisana && (dobra || f.plikWadliwych)) DopiszZrzut(plik, odp);
        }
        // A completed page not read or not stored leaves the counters; the current page still goes in.
        if (przeczytana && !zapisana)
            z.ZalogujBlad(QStringLiteral("Strona %1 centralki %2 nie zapisana w bazie").arg(ostatnia).arg(Nazwa_centralki));
        if (!zapisana) {
            zapiszBiezaca();
            return;
        }
        nr_strony_do_zapisu = NastepnaStrona(ostatnia, f.gora, f.poGorze);
    }
    zapiszBiezaca();
    ZapiszNumerStronyCentralki();
}

void TMyThread::CzytajStronyFlash(TDaneCzujnikaWatku& r) {
    const int ostatnia = r.ostatniastrona;
    const int aktualna = r.aktualnaStrona;
    const QDateTime teraz = Zegar::teraz();
    if (ostatnia == aktualna && aktualna != 0 && Niedawno(DataKoncaFlash, teraz, 45) &&
        Niedawno(r.dataostatniegoodczytustrony, teraz, UstawieniaStron().CoIleCzytacFlashRadio.load()))
        return;
    const qint64 klucz = KluczStronCzujnika(NR_CENTRALKI, wCentr);
    ZapisyStron& z = Zapisy();
    QByteArray naglowek;
    if (OdczytajFlashCentralkiRadiowejPonow(naglowek, wCentr, uint8_t(adres), t) != 0) return;
    InfoStronyRadio info;
    if (DekodujStroneRadio(naglowek, &z.memDane, PoczatekStronyWOdpowiedzi, info, OfsetTemp, OfsetWilg, false) != 0)
        return;
    ZastapZrzut(PlikStronyFlash(klucz), naglowek);
    // The page the sensor still writes is stored as the re-import stores it. The first store of a
    // sensor sets its counters to walk back from the page below it, and nothing else is read then.
    const auto zapiszNaglowek = [&] {
        bool pierwsza = false;
        if (DekodujStroneRadio(naglowek, &z.memDane, PoczatekStronyWOdpowiedzi, info, OfsetTemp, OfsetWilg, false) != 0 ||
            !z.ZapiszStroneRadio(nr, klucz, info.nr_strony, false, pierwsza))
            return false;
        ZmienDateKoncaFlash(klucz);
        return true;
    };
    // Without an answer the sensor's counters are left as they are (a first store would set them to
    // walk back again): the next cycle asks once more.
    const std::optional<bool> biezaca = z.JestStronaBiezaca(klucz);
    if (!biezaca) {
        z.ZalogujBlad(QStringLiteral("Strony czujnika %1 centralki %2 nie odczytane").arg(wCentr).arg(Nazwa_centralki));
        return;
    }
    if (!*biezaca) {
        zapiszNaglowek();
        return;
    }
    if (Koniec()) return;

    nr_strony_do_zapisu = ostatnia;
    aktualna_strona_zapis = info.nr_strony;
    const int P = std::abs(ostatnia);
    if (info.nr_strony != P) {
        // The data page is older than the page the sensor writes: it is stored first, in page order.
        const int nastepna = P > 65534 ? 0 : ostatnia + 1;
        QByteArray odp;
        const KodWynikuKomunikacji k = OdczytajDataFlashCentralkiRadiowejPonow(odp, wCentr, P, uint8_t(adres), t);
        if (Koniec()) return;
        if (k == 0) {
            InfoStronyRadio strona;
            strona.nr_strony = -1;
            if (DekodujStroneRadio(odp, &z.memDane, PoczatekStronyWPliku, strona, OfsetTemp, OfsetWilg, false) != 0) {
                // A page that does not decode is registered as faulty when it is the one asked for; the
                // counter moves past it either way.
                if (strona.nr_strony == P && !z.ZapiszStroneWadliwa(P, klucz)) return;
            } else {
                bool pierwsza = false;
                if (!z.ZapiszStroneRadio(nr, klucz, P, true, pierwsza)) return;
            }
            nr_strony_do_zapisu = ostatnia < 0 && nastepna == 0 ? NastepnaPoNajwyzszej : nastepna;
            // Appended once: a page reaches the page file only when the database holds it (or passed
            // it over) and the counter has moved past it, so a store that fails never repeats it.
            if (ZapiszNumerStrony(klucz)) DopiszZrzut(PlikStronDanych(klucz), odp, QString(), true);
        } else if (k == 9) {
            nr_strony_do_zapisu = ostatnia < 0 ? NastepnaPoNajwyzszej : nastepna;
            ZapiszNumerStrony(klucz);
        }
    }
    zapiszNaglowek();
}

void TMyThread::CzytajStronyVJ(TDaneCzujnikaWatku& r) {
    const int ostatnia = r.ostatniastrona;
    const int aktualna = r.aktualnaStrona;
    const QDateTime teraz = Zegar::teraz();
    if (aktualna + 1 == ostatnia && aktualna != 0 && Niedawno(DataKoncaFlash, teraz, 45) &&
        Niedawno(r.dataostatniegoodczytustrony, teraz, 1))
        return;
    const qint64 klucz = KluczStronCzujnika(NR_CENTRALKI, wCentr);
    ZapisyStron& z = Zapisy();
    QByteArray naglowek;
    if (OdczytajFlashCentralkiZigBitPonow(naglowek, wCentr, uint8_t(adres), t) != 0) return;
    int interwal = 0;
    // The header page (the page the sensor writes) with its door events; whatever the decoding gave.
    const auto zapiszNaglowek = [&] {
        const int wynik = DekodujStroneVJ(naglowek, z.memDane, z.tAlarmDrzwi, interwal, Myjednostka1, Myjednostka2);
        const bool zapisana =
            z.ZapiszDoBazyOdczytyRejestracjiZigBit(NR_CENTRALKI, 0, 1, nr) && z.ZapiszDoBazyAlarmyZigBit(nr);
        if (wynik != 0 || !zapisana) return false;
        ZastapZrzut(PlikStronyFlash(klucz), naglowek);
        ZmienDateKoncaFlash(klucz);
        return true;
    };
    if (DekodujStroneVJ(naglowek, z.memDane, z.tAlarmDrzwi, interwal, Myjednostka1, Myjednostka2) != 0) {
        zapiszNaglowek();
        return;
    }

    nr_strony_do_zapisu = ostatnia;
    aktualna_strona_zapis = aktualna;
    const int P = std::abs(ostatnia);
    if (aktualna + 1 != P && aktualna != 0) {
        // The data page is older than the header page: it is stored first, in page order.
        int nastepna = P > 510 ? 0 : ostatnia + 1;
        QByteArray odp;
        const KodWynikuKomunikacji k = OdczytajDataFlashCentralkiZigBitPonow(odp, wCentr, P, uint8_t(adres), t);
        if (Koniec()) return;
        if (k == 0) {
            DekodujStroneVJ(odp, z.memDane, z.tAlarmDrzwi, interwal, Myjednostka1, Myjednostka2);
            if (!z.ZapiszDoBazyOdczytyRejestracjiZigBit(NR_CENTRALKI, P, 0, nr) || !z.ZapiszDoBazyAlarmyZigBit(nr))
                return;
            // An erased page beyond the current one: the sensor's memory starts over.
            if (aktualna + 1 < P && odp.size() > 26 && uint8_t(odp[26]) == 0xFF) nastepna = 0;
            // Appended once, as a radio data page.
            if (z.ZapiszLicznik(nr, nastepna, aktualna)) DopiszZrzut(PlikStronDanych(klucz), odp, QString(), true);
        } else if (k == 9) {
            nr_strony_do_zapisu = ostatnia < 0 ? NastepnaPoNajwyzszej : nastepna;
            ZapiszNumerStrony(klucz);
        }
    }
    if (Koniec() || !zapiszNaglowek()) return;
    if (UstawieniaStron().SaProcesy && !Koniec()) {
        QByteArray odp;
        if (OdczytajProcsyradioPonow(odp, wCentr, uint8_t(adres), t) == 0) {
            ZastapZrzut(PlikProcesow(klucz), odp);
            z.AnalizujProcesy(nr, odp.mid(7));
        }
    }
}
