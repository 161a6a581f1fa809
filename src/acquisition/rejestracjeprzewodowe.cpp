#include "rejestracjeprzewodowe.h"

#include "czekajms.h"
#include "komendykrd.h"
#include "plikidanych.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowqvdl.h"
#include "ustawieniaprotokolu.h"

#include <algorithm>

namespace {

uint8_t BajtR(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
int16_t SlowoR(const QByteArray& b, int i) { return static_cast<int16_t>(BajtR(b, i) << 8 | BajtR(b, i + 1)); }

void PauzaRejestracji(const std::atomic<int>& ms) {
    if (ms > 0) CzekajMs(ms);
}

QDateTime CzasR(int rok, int mies, int dzien, int godz, int min, int sek) {
    const QDate d(rok, mies, dzien);
    const QTime t(godz, min, sek);
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

constexpr double BrakWartosci = -100000;
constexpr double BrakKanalu = -200000;

int StronRejestracji(int rekordow, int naStronie) { return (rekordow + naStronie - 1) / naStronie; }

}  // namespace

int StanTemperatury(double v, int wlacznik, double lo, double hi, bool wylaczony) {
    if (wylaczony || wlacznik < 1 || (lo < v && v < hi)) return 0;
    return v > lo ? 2 : 1;
}

int StanWilgotnosci(double v, int wlacznik, double lo, double hi, bool wylaczony) {
    if (v == BrakWartosci || v == BrakKanalu) return 0;
    return StanTemperatury(v, wlacznik, lo, hi, wylaczony);
}

bool StronaPrzyjeta(const QByteArray& s) { return s.size() >= 5 && (BajtR(s, 3) << 8 | BajtR(s, 4)) == s.size(); }

ProbkaRejestracji RekordQVDL(const QByteArray& s, int j, int typ, int podzielnik1, int podzielnik2, bool wilgotnosc) {
    ProbkaRejestracji p;
    const int o = 10 + 8 * (j - 1);
    if (j < 1 || o + 8 > s.size()) return p;
    const uint8_t b3 = BajtR(s, o + 3);
    if ((b3 >> 6) == 1) return p;
    p.czas = CzasR(2000 + (BajtR(s, o + 1) >> 1), ((BajtR(s, o + 1) & 1) << 3) | (BajtR(s, o + 2) >> 5), BajtR(s, o) & 0x3F,
                  BajtR(s, o + 2) & 0x1F, b3 & 0x3F, 0);
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    p.drzwi = !(b3 & 0x80);
    auto wartosc = [&](int16_t r, int podzielnik) {
        if (r == 32767 || (typ != 8 && r == -3000)) return BrakWartosci;
        double v = r;
        const int razy = typ == 8 ? std::max(1, podzielnik) : 1;
        for (int i = 0; i < razy; ++i) v /= 10.0;
        return v;
    };
    double t = wartosc(SlowoR(s, o + 4), podzielnik1);
    double h = wartosc(SlowoR(s, o + 6), podzielnik2);
    if (typ == 3 || typ == 4 || typ == 107 || typ == 108) std::swap(t, h);
    if (!wilgotnosc) h = BrakKanalu;
    p.w = {t, h, 0};
    return p;
}

ProbkaRejestracji RekordQVSA(const QByteArray& s, int j, bool ignoruj03bar) {
    ProbkaRejestracji p;
    const int o = 9 + 11 * (j - 1);
    if (j < 1 || o + 11 > s.size()) return p;
    p.czas = CzasR(2000 + BajtR(s, o + 1), BajtR(s, o + 2), BajtR(s, o) & 0x7F, BajtR(s, o + 3), BajtR(s, o + 4), 0);
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    const int16_t t1 = SlowoR(s, o + 5), t2 = SlowoR(s, o + 7);
    const uint8_t h1 = BajtR(s, o + 9), v2 = BajtR(s, o + 10);
    const double T1 = (t1 == 1200 || t1 > 10000) ? BrakKanalu : t1 / 10.0;
    const double T2 = t2 == 1200 ? BrakKanalu : t2 / 10.0;
    const double H1 = (h1 == 120 || h1 == 0) ? BrakKanalu : double(h1);
    const double V2 = (v2 == 0 || (ignoruj03bar && v2 <= 4)) ? BrakKanalu : v2 / 10.0;
    p.w = {T1, H1, T2, V2};
    return p;
}

ProbkaRejestracji RekordFEROX02(const QByteArray& s, int j) {
    ProbkaRejestracji p;
    const int o = 9 + 11 * (j - 1);
    if (j < 1 || o + 11 > s.size()) return p;
    const int rodzaj = BajtR(s, o) >> 5;
    if (rodzaj == 5) return p;
    const int sek = rodzaj == 4 ? 0 : ((BajtR(s, o + 2) >> 4) | ((BajtR(s, o + 3) >> 6) << 4));
    p.czas = CzasR(2000 + BajtR(s, o + 1), BajtR(s, o + 2) & 0x0F, BajtR(s, o) & 0x1F, BajtR(s, o + 3) & 0x3F, BajtR(s, o + 4), sek);
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    for (int k = 0; k < 3; ++k) {
        const int16_t r = SlowoR(s, o + 5 + 2 * k);
        p.w[size_t(k)] = r == -3000 ? BrakKanalu : r / 10.0;
    }
    return p;
}

ProbkaRejestracji RekordFEROX70(const QByteArray& s, int j) {
    ProbkaRejestracji p;
    const int o = 9 + 11 * (j - 1);
    if (j < 1 || o + 11 > s.size()) return p;
    if ((BajtR(s, o) >> 5) != 4) return p;
    p.czas = CzasR(2000 + BajtR(s, o + 1), BajtR(s, o + 2), BajtR(s, o) & 0x1F, BajtR(s, o + 3), BajtR(s, o + 4), BajtR(s, o + 5));
    if (!p.czas.isValid()) return p;
    p.uzyty = true;
    for (int k = 0; k < 2; ++k) {
        const int16_t r = SlowoR(s, o + 6 + 2 * k);
        p.w[size_t(k)] = r == -3000 ? BrakKanalu : r / 10.0;
    }
    p.stan = BajtR(s, o + 10);
    return p;
}

int TypWejsciaKRD(const TFunkcjeKRD& f, int kanal) {
    if (kanal < 0 || kanal > 7) return 0;
    return f.F[54 + kanal] & 0xFF;
}

double DzielnikKRD(const TFunkcjeKRD& f, int kanal) {
    if (kanal < 0 || kanal > 7) return 1;
    switch (f.F[54 + kanal]) {
    case 0:
    case 1:
    case 4:
    case 7: return 10;
    case 3:
    case 6: return 100;
    default: return 1;  // 2, 5 and 8 to 22; also the types the image does not define
    }
}

std::vector<ProbkaKRD> DekodujBlokKRD(const QByteArray& wejscie, const TFunkcjeKRD& f, int kanal) {
    std::vector<ProbkaKRD> wynik;
    const int n = int(wejscie.size());
    int start = 0;
    while (start < n && (BajtR(wejscie, start) & 0xE0) != 0x20) ++start;
    if (start == n) return wynik;
    const QByteArray blok = wejscie.mid(start) + wejscie.left(start);
    const int typ = TypWejsciaKRD(f, kanal);
    const double dzielnik = DzielnikKRD(f, kanal);
    double P = -300;
    QDateTime czas;
    qint64 interwalS = 0;
    int i = 0;
    while (i < n) {
        const uint8_t b0 = BajtR(blok, i);
        if ((b0 & 0xE0) == 0x20) {
            if (i + 5 >= n) {
                ++i;
                continue;
            }
            const uint8_t b1 = BajtR(blok, i + 1), b2 = BajtR(blok, i + 2), b3 = BajtR(blok, i + 3), b4 = BajtR(blok, i + 4);
            const int minuta = (b0 & 0x1F) * 2 + (b1 >> 7);
            const int godzina = (b1 >> 2) & 0x1F;
            const int dzien = (b1 & 0x03) * 8 + (b2 >> 5);
            const int miesiac = b2 & 0x1F;
            const int r = b3 & 0x7F;
            const QDateTime c = CzasR(r < 50 ? 2000 + r : 1900 + r, miesiac, dzien, godzina, minuta, 0);
            if (c.isValid()) {
                czas = c;
                interwalS = (b3 & 0x80) ? 60LL * b4 : b4;
                i += 6;
            } else {
                ++i;
            }
            continue;
        }
        if ((b0 & 0x80) && czas.isValid() && i + 1 < n) {
            double v = -300;
            if ((b0 & 0x3F) != 0x3F) {
                int surowa = (b0 & 0x3F) * 256 + BajtR(blok, i + 1);
                if (typ >= 3 && typ <= 8) surowa -= 99;
                v = surowa / dzielnik;
                if (b0 & 0x40) v = -v;
            }
            if (v != -300) {
                if (v == 0 && (P > 2 || P < -2)) v = P;
                wynik.push_back({czas, v});
                P = v;
            }
            czas = czas.addSecs(interwalS);
        }
        i += 2;
    }
    std::stable_sort(wynik.begin(), wynik.end(), [](const ProbkaKRD& a, const ProbkaKRD& b) { return a.czas < b.czas; });
    if (wynik.size() >= 2 && wynik[0].wartosc == 0 && (wynik[1].wartosc > 2 || wynik[1].wartosc < -2))
        wynik[0].wartosc = wynik[1].wartosc;
    return wynik;
}

PrzerwyRejestracji& PrzerwyPobierania() {
    static PrzerwyRejestracji p;
    return p;
}

PobieranieRejestracji::PobieranieRejestracji(PolaczenieBazy& baza, std::function<bool(int, const QDateTime&)> wylaczony,
                                             std::function<bool()> przerwano)
    : baza_(baza), wylaczony_(std::move(wylaczony)), przerwano_(std::move(przerwano)) {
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
}

PobieranieRejestracji::~PobieranieRejestracji() {
    try {
        if (tr_->aktywna()) tr_->rollback();
    } catch (const BladBazy&) {
    }
}

void PobieranieRejestracji::poczatekStrony() {
    if (!tr_->aktywna()) tr_->start();
    wstawioneNaStronie_ = 0;
    najwczesniejszaNaStronie_ = QDateTime();
}

bool PobieranieRejestracji::zatwierdz() {
    try {
        if (tr_->aktywna()) tr_->commit();
        return true;
    } catch (const BladBazy&) {
        try {
            if (tr_->aktywna()) tr_->rollback();
        } catch (const BladBazy&) {
        }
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

void PobieranieRejestracji::dodajAlarm(int nr, const QDateTime& czas, int t, int h, int drzwi) {
    try {
        qZapiszAlarm_->ustawParametr(QStringLiteral("NR_CZUJNIKA"), nr);
        qZapiszAlarm_->ustawParametr(QStringLiteral("CZAS_ALARMU"), czas);
        qZapiszAlarm_->ustawParametr(QStringLiteral("TEMP"), t);
        qZapiszAlarm_->ustawParametr(QStringLiteral("WILGOTNOSC"), h);
        qZapiszAlarm_->ustawParametr(QStringLiteral("DRZWI"), drzwi);
        qZapiszAlarm_->wykonaj();
    } catch (const BladBazy&) {
    }
}

namespace {
// Adds a committed page's readings to the outcome.
void Zlicz(WynikPobierania& w, int wstawione, const QDateTime& najwczesniejsza) {
    w.zapisanychOdczytow += wstawione;
    if (najwczesniejsza.isValid() && (!w.najwczesniejsza.isValid() || najwczesniejsza < w.najwczesniejsza))
        w.najwczesniejsza = najwczesniejsza;
}
}  // namespace

WynikPobierania PobieranieRejestracji::QVDL(const LaczeSterownika& l, int wCentr, int bajty, int typ,
                                            const ProgiCzujnika& c, int partner, int podzielnik1, int podzielnik2,
                                            bool wilgotnosc) {
    WynikPobierania w;
    const int R = bajty / 8;
    const int stron = StronRejestracji(R, 33);
    bool bezBledu = true;
    int przejrzane = 0;
    Poprzednie poprz;
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeQVDLPonow(strona, wCentr, p, l.adres, l.t) != Kod::OK) return w;
        ++w.stronPrzeczytanych;
        PauzaRejestracji(PrzerwyPobierania().poStronieQVDL);
        DopiszDoPlikuDanych(strona, QStringLiteral("QVDL_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaPrzyjeta(strona)) {
            for (int j = 1; j <= 33 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekordQVDL);
                const ProbkaRejestracji r = RekordQVDL(strona, j, typ, podzielnik1, podzielnik2, wilgotnosc);
                if (!r.uzyty) continue;
                if (!poprz.wczytane) poprz = poprzedniAlarm(c.nr, r.czas, true);
                const double t = r.w[0], h = r.w[1];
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
                if (a1 != poprz.t || a2 != poprz.h || drzwi != poprz.drzwi) {
                    if (typ == 8) {
                        dodajAlarm(c.nr, r.czas, a1, 0, drzwi);
                        if (partner > 0) dodajAlarm(partner, r.czas, a2, 0, drzwi);
                    } else {
                        dodajAlarm(c.nr, r.czas, a1, a2, drzwi);
                    }
                }
                poprz.t = a1;
                poprz.h = a2;
                poprz.drzwi = drzwi;
            }
        }
        if (zatwierdz())
            Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        else
            bezBledu = false;
        // A stop ends the download after the page, with nothing acknowledged.
        if (przerwano_ && przerwano_()) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryQVDLPonow(wCentr, l.adres, l.t) == Kod::OK;
    return w;
}

WynikPobierania PobieranieRejestracji::QVSA(const LaczeSterownika& l, int bajty, const ProgiCzujnika& c1,
                                            const ProgiCzujnika& c2) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRejestracji(R, 24);
    bool bezBledu = true;
    int przejrzane = 0;
    Poprzednie p1, p2;
    const bool ignoruj = Ustawienia().QVSA03BARIGNORE;
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeQVSAPonow(strona, p, l.adres, l.t) != Kod::OK) return w;
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(strona, QStringLiteral("QVSA_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaPrzyjeta(strona)) {
            for (int j = 1; j <= 24 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                const ProbkaRejestracji r = RekordQVSA(strona, j, ignoruj);
                if (!r.uzyty) continue;
                struct {
                    const ProgiCzujnika& c;
                    Poprzednie& poprz;
                    double t, h;
                } czujniki[2] = {{c1, p1, r.w[0], r.w[1]}, {c2, p2, r.w[2], r.w[3]}};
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
        if (zatwierdz())
            Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        else
            bezBledu = false;
        // A stop ends the download after the page, with nothing acknowledged.
        if (przerwano_ && przerwano_()) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryQVSAPonow(l.adres, l.t) == Kod::OK;
    return w;
}

WynikPobierania PobieranieRejestracji::FEROX02(const LaczeSterownika& l, int bajty,
                                               const std::array<ProgiCzujnika, 3>& kanaly) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRejestracji(R, 24);
    bool bezBledu = true;
    std::array<Poprzednie, 3> poprz{};
    for (int p = 0; p < stron; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeFEROXPonow(strona, p, l.adres, l.t) != Kod::OK) return w;
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(strona, QStringLiteral("FEROX_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaPrzyjeta(strona)) {
            // Every record of every page, the last page's included.
            for (int j = 1; j <= 24; ++j) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                const ProbkaRejestracji r = RekordFEROX02(strona, j);
                if (!r.uzyty) continue;
                for (size_t k = 0; k < 3; ++k) {
                    const ProgiCzujnika& c = kanaly[k];
                    if (c.nr <= 0) continue;
                    if (!poprz[k].wczytane) poprz[k] = poprzedniAlarm(c.nr, r.czas, false);
                    if (r.w[k] != BrakKanalu) zastapOdczyt(c.nr, r.czas, r.w[k], w);
                    const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                    const int a = StanTemperatury(r.w[k], c.alarmT, c.tMin, c.tMax, wyl);
                    if (a != poprz[k].t) dodajAlarm(c.nr, r.czas, a, 0, 0);
                    poprz[k].t = a;
                }
            }
        }
        if (zatwierdz())
            Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        else
            bezBledu = false;
        // A stop ends the download after the page, with nothing acknowledged.
        if (przerwano_ && przerwano_()) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryFEROX02Ponow(l.adres, l.t) == Kod::OK;
    return w;
}

WynikPobierania PobieranieRejestracji::FEROX70(const LaczeSterownika& l, int bajty,
                                               const std::array<ProgiCzujnika, 2>& kanaly) {
    WynikPobierania w;
    const int R = bajty / 11;
    const int stron = StronRejestracji(R, 24);
    bool bezBledu = true;
    int przejrzane = 0;
    std::array<Poprzednie, 2> poprz{};
    for (int p = 0; p < stron && przejrzane < R; ++p) {
        PauzaRejestracji(PrzerwyPobierania().przedStrona);
        QByteArray strona;
        if (OdczytajRejestracjeFEROXPonow(strona, p, l.adres, l.t) != Kod::OK) return w;
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(strona, QStringLiteral("FEROX70_%1.txt").arg(l.nrCentralki));
        poczatekStrony();
        if (StronaPrzyjeta(strona)) {
            for (int j = 1; j <= 24 && przejrzane < R; ++j, ++przejrzane) {
                PauzaRejestracji(PrzerwyPobierania().rekord);
                const ProbkaRejestracji r = RekordFEROX70(strona, j);
                if (!r.uzyty) continue;
                for (size_t k = 0; k < 2; ++k)
                    if (kanaly[k].nr > 0 && !poprz[k].wczytane) poprz[k] = poprzedniAlarm(kanaly[k].nr, r.czas, false);
                if (r.stan > 63) {
                    // A door event: its rows carry channel 1's state of the record before (the
                    // stored one for the first record).
                    for (size_t k = 0; k < 2; ++k)
                        if (kanaly[k].nr > 0) dodajAlarm(kanaly[k].nr, r.czas, poprz[0].t, 0, r.stan & 0x03);
                }
                for (size_t k = 0; k < 2; ++k) {
                    const ProgiCzujnika& c = kanaly[k];
                    if (c.nr <= 0) continue;
                    if (r.w[k] != BrakKanalu) zastapOdczyt(c.nr, r.czas, r.w[k], w);
                    const bool wyl = wylaczony_ && wylaczony_(c.nr, r.czas);
                    const int a = StanTemperatury(r.w[k], c.alarmT, c.tMin, c.tMax, wyl);
                    if (a != poprz[k].t) dodajAlarm(c.nr, r.czas, a, 0, 0);
                    poprz[k].t = a;
                }
            }
        }
        if (zatwierdz())
            Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        else
            bezBledu = false;
        // A stop ends the download after the page, with nothing acknowledged.
        if (przerwano_ && przerwano_()) return w;
    }
    if (!bezBledu) return w;
    w.kompletne = true;
    w.potwierdzone = PotwierdzenieRejestryFEROX02Ponow(l.adres, l.t) == Kod::OK;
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
            if (OdczytajSetupKRDPonow(setup, l.adres, l.t, true) != Kod::OK) return w;
            DekodujFunkcjeKRD(setup, f);
        }
        PauzaRejestracji(PrzerwyPobierania().krd);
        QByteArray blok;
        if (RejestryRejestracjeKRDPonow(blok, l.adres, AdresBlokuKRD(wCentr), true, l.t) != Kod::OK) return w;
        ++w.stronPrzeczytanych;
        DopiszDoPlikuDanych(blok, QStringLiteral("KRD_%1.txt").arg(l.nrCentralki));
        const std::vector<ProbkaKRD> wiersze = DekodujBlokKRD(blok, f, wCentr - 1);

        poczatekStrony();
        const QDateTime ostatniAlarm = najnowszyAlarm(c.nr);
        Poprzednie poprz;
        for (const ProbkaKRD& r : wiersze) {
            const double v = r.wartosc == -300 ? BrakKanalu : r.wartosc;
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
                try {
                    tr_->rollback();
                } catch (const BladBazy&) {
                }
                return w;
            }
        }
        if (!zatwierdz()) return w;
        Zlicz(w, wstawioneNaStronie_, najwczesniejszaNaStronie_);
        w.kompletne = true;
    } catch (...) {
        // Any failure inside leaves the block to the next download.
        try {
            if (tr_->aktywna()) tr_->rollback();
        } catch (const BladBazy&) {
        }
    }
    return w;
}
