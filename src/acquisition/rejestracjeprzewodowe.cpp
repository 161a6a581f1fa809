#include "rejestracjeprzewodowe.h"

#include "czekajms.h"
#include "dmbazy.h"
#include "komendykrd.h"
#include "blokkrd.h"
#include "plikistron.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "rekordysterownikow.h"
#include "stanyrejestracji.h"
#include "ustawieniaprotokolu.h"

#include <algorithm>

namespace {

constexpr double BrakWartosci = -100000;
constexpr double BrakKanalu = -200000;

void PauzaRejestracji(const std::atomic<int>& ms) {
    if (ms > 0) CzekajMs(ms);
}


}  // namespace

PrzerwyRejestracji& PrzerwyPobierania() {
    static PrzerwyRejestracji p;
    return p;
}

PobieranieRejestracji::PobieranieRejestracji(PolaczenieBazy& baza, std::function<bool(int, const QDateTime&)> wylaczony,
                                             std::function<bool()> przerwano, bool drzwiZeStanem)
    : baza_(baza), wylaczony_(std::move(wylaczony)), przerwano_(std::move(przerwano)), drzwiZeStanem_(drzwiZeStanem) {
    tr_ = std::make_unique<TransakcjaBazy>(baza_, TransakcjaBazy::Rodzaj::Edycja);
    qDodajOdczyt_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) "
                             "values (:NR_CZUJNIKA, :CZAS_ODCZYTU, :TEMP, :WILGOTNOSC)"));
    qUsunOdczyt_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("delete from ODCZYTY where NR_CZUJNIKA = :NR_CZUJNIKA and CZAS_ODCZYTU = :CZAS_ODCZYTU"));
    qZapiszAlarm_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("insert into ALARMY (NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, TRANSMISJA, DRZWI) "
                             "values (:NR_CZUJNIKA, :CZAS_ALARMU, :TEMP, :WILGOTNOSC, 0, :DRZWI)"));
    qPoprzedniAlarm_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("select first 1 TEMP, WILGOTNOSC, DRZWI from ALARMY where NR_CZUJNIKA = :NR_CZUJNIKA "
                             "and CZAS_ALARMU < :CZAS order by CZAS_ALARMU desc"));
    qNajnowszyAlarm_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("select max(CZAS_ALARMU) as CZAS from ALARMY where NR_CZUJNIKA = :NR_CZUJNIKA"));
    qAlarmWChwili_ = std::make_unique<ZapytanieBazy>(
        *tr_, QStringLiteral("select TEMP, WILGOTNOSC, DRZWI, TRANSMISJA from ALARMY where NR_CZUJNIKA = :NR_CZUJNIKA "
                             "and CZAS_ALARMU = :CZAS"));
}

PobieranieRejestracji::~PobieranieRejestracji() {
    tr_->wycofajPoBledzie();
}

void PobieranieRejestracji::poczatekStrony() {
    if (!tr_->aktywna()) tr_->start();
    wstawioneNaStronie_ = 0;
    bladAlarmuNaStronie_ = false;
    najwczesniejszaNaStronie_ = QDateTime();
}

bool PobieranieRejestracji::zatwierdz() {
    try {
        if (tr_->aktywna()) tr_->commit();
        return true;
    } catch (const BladBazy&) {
        tr_->wycofajPoBledzie();
        return false;
    }
}

PobieranieRejestracji::Poprzednie PobieranieRejestracji::poprzedniAlarm(int nr, const QDateTime& czas, bool drzwi) {
    Poprzednie p;
    p.wczytane = true;
    try {
        qPoprzedniAlarm_->zamknij();
        qPoprzedniAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qPoprzedniAlarm_->ustawParametr(QStringLiteral("CZAS"), czas);
        qPoprzedniAlarm_->otworz();
        if (!qPoprzedniAlarm_->eof()) {
            p.t = qPoprzedniAlarm_->pole(QStringLiteral("TEMP")).toInt();
            p.h = qPoprzedniAlarm_->pole(QStringLiteral("WILGOTNOSC")).toInt();
            if (drzwi) p.drzwi = qPoprzedniAlarm_->pole(QStringLiteral("DRZWI")).toInt();
        }
        qPoprzedniAlarm_->zamknij();
    } catch (const BladBazy&) {
    }
    return p;
}

QDateTime PobieranieRejestracji::najnowszyAlarm(int nr) {
    QDateTime c;
    try {
        qNajnowszyAlarm_->zamknij();
        qNajnowszyAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qNajnowszyAlarm_->otworz();
        if (!qNajnowszyAlarm_->eof()) {
            const QVariant v = qNajnowszyAlarm_->pole(QStringLiteral("CZAS"));
            if (!v.isNull()) c = v.toDateTime();
        }
        qNajnowszyAlarm_->zamknij();
    } catch (const BladBazy&) {
    }
    return c;
}

bool PobieranieRejestracji::dodajOdczyt(int nr, const QDateTime& czas, double t, double h, WynikPobierania&) {
    try {
        qDodajOdczyt_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qDodajOdczyt_->ustawParametr(QStringLiteral("CZAS_ODCZYTU"), czas);
        qDodajOdczyt_->ustawParametr(QStringLiteral("TEMP"), t);
        qDodajOdczyt_->ustawParametr(QStringLiteral("WILGOTNOSC"), h);
        qDodajOdczyt_->wykonaj();
    } catch (const BladBazy&) {
        return false;  // typically a reading already stored at that time
    }
    ++wstawioneNaStronie_;
    if (!najwczesniejszaNaStronie_.isValid() || czas < najwczesniejszaNaStronie_) najwczesniejszaNaStronie_ = czas;
    return true;
}

void PobieranieRejestracji::zastapOdczyt(int nr, const QDateTime& czas, double t, WynikPobierania& w) {
    try {
        qUsunOdczyt_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qUsunOdczyt_->ustawParametr(QStringLiteral("CZAS_ODCZYTU"), czas);
        qUsunOdczyt_->wykonaj();
    } catch (const BladBazy&) {
    }
    dodajOdczyt(nr, czas, t, Wartosci::BrakWilgotnosci, w);
}

bool PobieranieRejestracji::dodajAlarm(int nr, const QDateTime& czas, int t, int h, int drzwi) {
    // The few milliseconds after a second that may hold other facts of the same sensor.
    constexpr int NajwiecejPrzesuniec = 50;
    try {
        qZapiszAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qZapiszAlarm_->ustawParametr(QStringLiteral("TEMP"), t);
        qZapiszAlarm_->ustawParametr(QStringLiteral("WILGOTNOSC"), h);
        qZapiszAlarm_->ustawParametr(QStringLiteral("DRZWI"), drzwi);
        QDateTime chwila = czas;
        for (int proba = 0; proba <= NajwiecejPrzesuniec; ++proba, chwila = chwila.addMSecs(1)) {
            qZapiszAlarm_->ustawParametr(QStringLiteral("CZAS_ALARMU"), chwila);
            try {
                qZapiszAlarm_->wykonaj();
                return true;
            } catch (const BladBazy& e) {
                if (!JestBledemDuplikatu(e)) throw;
            }
            // The key is taken: by this very fact from an earlier download, or by another one.
            qAlarmWChwili_->zamknij();
            qAlarmWChwili_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
            qAlarmWChwili_->ustawParametr(QStringLiteral("CZAS"), chwila);
            qAlarmWChwili_->otworz();
            const bool tenSam = !qAlarmWChwili_->eof() &&
                                qAlarmWChwili_->pole(QStringLiteral("TEMP")).toInt() == t &&
                                qAlarmWChwili_->pole(QStringLiteral("WILGOTNOSC")).toInt() == h &&
                                qAlarmWChwili_->pole(QStringLiteral("DRZWI")).toInt() == drzwi &&
                                qAlarmWChwili_->pole(QStringLiteral("TRANSMISJA")).toInt() == 0;
            qAlarmWChwili_->zamknij();
            if (tenSam) return true;
        }
    } catch (const BladBazy&) {
    }
    bladAlarmuNaStronie_ = true;
    return false;
}

namespace {
// The outcome of a download whose page (or block) could not be read.
WynikPobierania& BladOdczytu(WynikPobierania& w) {
    w.bladUrzadzenia = true;
    return w;
}

// Adds a committed page's readings to the outcome.
void Zlicz(WynikPobierania& w, int wstawione, const QDateTime& najwczesniejsza) {
    w.zapisanychOdczytow += wstawione;
    if (najwczesniejsza.isValid() && (!w.najwczesniejsza.isValid() || najwczesniejsza < w.najwczesniejsza))
        w.najwczesniejsza = najwczesniejsza;
}

}  // namespace

// The end of a page: its rows committed and counted (a failed commit withholds the acknowledgement), and
// false when a stop ends the download here, with nothing acknowledged.
bool PobieranieRejestracji::koniecStrony(WynikPobierania& w, bool& bezBledu, int rekordy) {
    // A page that lost an alarm row is not acknowledged: the next download stores it again.
    if (bladAlarmuNaStronie_) bezBledu = false;
    if (zatwierdz()) {
        Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        if (postep) postep(rekordy);
    } else {
        bezBledu = false;
    }
    w.bladBazy = !bezBledu;
    return !(przerwano_ && przerwano_());
}

WynikPobierania PobieranieRejestracji::QVDL(const LaczeSterownika& l, int wCentr, int bajty, int typ,
                                            const ProgiCzujnika& c, int partner, int podzielnik1, int podzielnik2,
                                            bool wilgotnosc) {
    WynikPobierania w;
    const int R = bajty / 8;
    const int stron = StronRekordow(R, RekordowQVDLNaStronie);
    bool bezBledu = true;
    int przejrzane = 0;
    // An analog module's partner has previous states of its own: its rows carry the second channel.
    const bool zPartnerem = typ == 8 && partner > 0;
    Poprzednie poprz, poprzPartnera;
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeQVDLPonow(strona, wCentr, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        PauzaRejestracji(PrzerwyPobierania().poStronieQVDL);
        DopiszDoPlikuDanych(strona, QStringLiteral("QVDL_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            for (int j = 1; j <= 33 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekordQVDL);
                RekordQVDL r;
                if (!DekodujRekordQVDL(strona, j, typ, podzielnik1, podzielnik2, r) || r.pominiety || !r.czas.isValid())
                    continue;
                if (!poprz.wczytane) poprz = poprzedniAlarm(c.nr, r.czas, true);
                if (zPartnerem && !poprzPartnera.wczytane) poprzPartnera = poprzedniAlarm(partner, r.czas, true);
                // The polling thread counts more types without humidity than the record layout does.
                const double t = r.temp, h = wilgotnosc ? r.wilg : BrakKanalu;
                if (typ == 8) {
                    if (t > BrakWartosci) dodajOdczyt(c.nr, r.czas, t, BrakKanalu, w);
                    if (h > BrakWartosci && partner > 0) dodajOdczyt(partner, r.czas, h, BrakKanalu, w);
                } else if (h > 0 || t > BrakWartosci) {
                    dodajOdczyt(c.nr, r.czas, t, h, w);
                }
                const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                const int a1 = StanTemperatury(t, c.alarmT, c.tMin, c.tMax, wyl);
                const int a2 = StanWilgotnosci(h, c.alarmH, c.hMin, c.hMax, wyl);
                const int drzwi = r.drzwi ? 1 : 0;
                if (typ == 8) {
                    // The first channel's state is the module's, the second channel's its partner's.
                    const bool zmiana = a1 != poprz.t || drzwi != poprz.drzwi ||
                                        (zPartnerem && (a2 != poprzPartnera.t || drzwi != poprzPartnera.drzwi));
                    if (zmiana) {
                        dodajAlarm(c.nr, r.czas, a1, 0, drzwi);
                        if (zPartnerem) dodajAlarm(partner, r.czas, a2, 0, drzwi);
                    }
                    poprzPartnera.t = a2;
                    poprzPartnera.drzwi = drzwi;
                } else if (a1 != poprz.t || a2 != poprz.h || drzwi != poprz.drzwi) {
                    dodajAlarm(c.nr, r.czas, a1, a2, drzwi);
                }
                poprz.t = a1;
                poprz.h = typ == 8 ? 0 : a2;
                poprz.drzwi = drzwi;
            }
        }
        if (!koniecStrony(w, bezBledu, przejrzane)) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryQVDLPonow(wCentr, l.adres, l.t) == Kod::OK;
    w.bladUrzadzenia = !w.potwierdzone;
    return w;
}

WynikPobierania PobieranieRejestracji::QVSA(const LaczeSterownika& l, int bajty, const ProgiCzujnika& c1,
                                            const ProgiCzujnika& c2) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRekordow(R, RekordowFEROXNaStronie);
    bool bezBledu = true;
    int przejrzane = 0;
    Poprzednie p1, p2;
    const bool ignoruj = Ustawienia().QVSA03BARIGNORE;
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeQVSAPonow(strona, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(strona, QStringLiteral("QVSA_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            for (int j = 1; j <= 24 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                RekordQVSA r;
                if (!DekodujRekordQVSA(strona, j, ignoruj, r) || !r.czas.isValid()) continue;
                struct {
                    const ProgiCzujnika& c;
                    Poprzednie& poprz;
                    double t, h;
                } czujniki[2] = {{c1, p1, r.temp1, r.wilg1}, {c2, p2, r.temp2, r.wartosc2}};
                for (auto& k : czujniki) {
                    if (k.c.nr <= 0) continue;
                    if (!k.poprz.wczytane) k.poprz = poprzedniAlarm(k.c.nr, r.czas, false);
                    if (!(k.t == BrakKanalu && k.h == BrakKanalu)) dodajOdczyt(k.c.nr, r.czas, k.t, k.h, w);
                    const bool wyl = wylaczony_ && wylaczony_(k.c.nr, r.czas);
                    const int a1 = StanTemperatury(k.t, k.c.alarmT, k.c.tMin, k.c.tMax, wyl);
                    const int a2 = StanWilgotnosci(k.h, k.c.alarmH, k.c.hMin, k.c.hMax, wyl);
                    if (a1 != k.poprz.t || a2 != k.poprz.h) dodajAlarm(k.c.nr, r.czas, a1, a2, 0);
                    k.poprz.t = a1;
                    k.poprz.h = a2;
                }
            }
        }
        if (!koniecStrony(w, bezBledu, przejrzane)) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryQVSAPonow(l.adres, l.t) == Kod::OK;
    w.bladUrzadzenia = !w.potwierdzone;
    return w;
}

WynikPobierania PobieranieRejestracji::FEROX02(const LaczeSterownika& l, int bajty,
                                               const std::array<ProgiCzujnika, 3>& kanaly) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRekordow(R, RekordowFEROXNaStronie);
    bool bezBledu = true;
    std::array<Poprzednie, 3> poprz{};
    for (int p = 0; p < stron; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeFEROXPonow(strona, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(strona, QStringLiteral("FEROX_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            // Every record of every page, the last page's included.
            for (int j = 1; j <= 24; ++j) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                RekordFEROX r;
                if (!DekodujRekordFEROX(strona, j, r) || r.pominiety || !r.czas.isValid()) continue;
                for (size_t k = 0; k < 3; ++k) {
                    const ProgiCzujnika& c = kanaly[k];
                    if (c.nr <= 0) continue;
                    if (!poprz[k].wczytane) poprz[k] = poprzedniAlarm(c.nr, r.czas, false);
                    if (r.kanal[k] != BrakKanalu) zastapOdczyt(c.nr, r.czas, r.kanal[k], w);
                    const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                    const int a = StanTemperatury(r.kanal[k], c.alarmT, c.tMin, c.tMax, wyl);
                    if (a != poprz[k].t) dodajAlarm(c.nr, r.czas, a, 0, 0);
                    poprz[k].t = a;
                }
            }
        }
        if (!koniecStrony(w, bezBledu, std::min(R, (p + 1) * RekordowFEROXNaStronie))) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryFEROX02Ponow(l.adres, l.t) == Kod::OK;
    w.bladUrzadzenia = !w.potwierdzone;
    return w;
}

WynikPobierania PobieranieRejestracji::FEROX70(const LaczeSterownika& l, int bajty,
                                               const std::array<ProgiCzujnika, 2>& kanaly) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRekordow(R, RekordowFEROXNaStronie);
    bool bezBledu = true;
    int przejrzane = 0;
    std::array<Poprzednie, 2> poprz{};
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeFEROXPonow(strona, p, l.adres, l.t) != Kod::OK) return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(strona, QStringLiteral("FEROX70_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaRekordowPrzyjeta(strona)) {
            for (int j = 1; j <= 24 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                RekordFEROX r;
                if (!DekodujRekordFEROX70(strona, j, r) || r.pominiety || !r.czas.isValid()) continue;
                for (size_t k = 0; k < 2; ++k)
                    if (kanaly[k].nr > 0 && !poprz[k].wczytane) poprz[k] = poprzedniAlarm(kanaly[k].nr, r.czas, false);
                if (r.alarmDrzwi()) {
                    // A door event: for the polling thread its rows carry channel 1's state of the
                    // record before (the stored one for the first record), for the window 0.
                    const int stan = drzwiZeStanem_ ? poprz[0].t : 0;
                    for (size_t k = 0; k < 2; ++k)
                        if (kanaly[k].nr > 0) dodajAlarm(kanaly[k].nr, r.czas, stan, 0, r.drzwi());
                }
                for (size_t k = 0; k < 2; ++k) {
                    const ProgiCzujnika& c = kanaly[k];
                    if (c.nr <= 0) continue;
                    if (r.kanal[k] != BrakKanalu) zastapOdczyt(c.nr, r.czas, r.kanal[k], w);
                    const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                    const int a = StanTemperatury(r.kanal[k], c.alarmT, c.tMin, c.tMax, wyl);
                    if (a != poprz[k].t) dodajAlarm(c.nr, r.czas, a, 0, 0);
                    poprz[k].t = a;
                }
            }
        }
        if (!koniecStrony(w, bezBledu, przejrzane)) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryFEROX02Ponow(l.adres, l.t) == Kod::OK;
    w.bladUrzadzenia = !w.potwierdzone;
    return w;
}

WynikPobierania PobieranieRejestracji::KRD(const LaczeSterownika& l, int wCentr, const ProgiCzujnika& c,
                                           const TFunkcjeKRD* obraz) {
    WynikPobierania w;
    try {
        TFunkcjeKRD f;
        if (obraz) {
            f = *obraz;
        } else {
            QByteArray setup;
            if (OdczytajSetupKRDPonow(setup, l.adres, l.t, true) != Kod::OK) return BladOdczytu(w);
            DekodujFunkcjeKRD(setup, f);
        }
        PauzaRejestracji(PrzerwyPobierania().krd);
        QByteArray blok;
        if (RejestryRejestracjeKRDPonow(blok, l.adres, AdresBlokuKRD(wCentr), true, l.t) != Kod::OK)
            return BladOdczytu(w);
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(blok, QStringLiteral("KRD_%1.txt").arg(l.nrCentralki));
        TabelaKanalow wiersze;
        DekodujStroneKRD(blok, wiersze, f, nullptr, wCentr - 1);

        poczatekStrony();
        const QDateTime ostatniAlarm = najnowszyAlarm(c.nr);
        Poprzednie poprz;
        for (const WierszKanalow& r : wiersze) {
            const double v = r.kan[0].value_or(BrakKanalu);
            if (v != BrakKanalu) dodajOdczyt(c.nr, r.czas, v, BrakKanalu, w);
            if (!ostatniAlarm.isValid() || r.czas > ostatniAlarm) {
                if (!poprz.wczytane) poprz = poprzedniAlarm(c.nr, r.czas, false);
                const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                const int a = StanTemperatury(v, c.alarmT, c.tMin, c.tMax, wyl);
                if (a != poprz.t || poprz.h != 0) dodajAlarm(c.nr, r.czas, a, 0, 0);
                poprz.t = a;
                poprz.h = 0;
            }
            if (przerwano_ && przerwano_()) {
                tr_->wycofajPoBledzie();
                return w;
            }
        }
        if (!zatwierdz()) {
            w.bladBazy = true;
            return w;
        }
        Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        w.kompletne = !bladAlarmuNaStronie_;
        w.bladBazy = bladAlarmuNaStronie_;
    } catch (...) {
        // Any failure inside leaves the block to the next download.
        w.bladBazy = true;
        tr_->wycofajPoBledzie();
    }
    return w;
}
