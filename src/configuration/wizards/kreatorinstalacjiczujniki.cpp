// The installation wizard's sensor steps: the search of wireless sensors (the recorder's network
// search, then its radio memory scanned for the sensors it enrolled), the rows of the new sensors, and
// the settings of each sensor shown, checked and sent to the recorder, a refrigerator pair and an
// external probe together. The new-sensor wizard runs these steps too. The pages are built in
// kreatorinstalacjistrony.cpp, the other steps are in kreatorinstalacji.cpp.

#include "kreatorinstalacji.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "pomocnikkreatora.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "przerwaniewymiany.h"
#include "wspolne.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {
using namespace PomocKreatora;


// A device value with one decimal: times 10, halves to even.
int16_t Dziesiate(double v) { return static_cast<int16_t>(std::nearbyint(v * 10.0)); }

double liczba(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// The row of a refrigerator sensor pair (NUMER_URZADZENIA "1" or "2") of a slot, jest false without
// one; nothing when it cannot be read (the reason in blad).
std::optional<TFWizardNew::WierszPary> wierszPary(int nrCentralki, int slot, const QString& numer, QString& blad) {
    TFWizardNew::WierszPary w;
    try {
        Wybor s(QStringLiteral("select * from czujniki where PODLDOCENTRLI=1 and NR_CENTRALKI=:C and "
                               "NR_W_CENTRALCE=:S and NUMER_URZADZENIA = :NR"),
                {{"C", nrCentralki}, {"S", slot}, {"NR", numer}});
        if (s.q.eof()) return w;
        w.jest = true;
        w.nr = calk(s.q.pole("NR_CZUJNIKA"));
        w.coile = calk(s.q.pole("COILEREJESTRACJA"));
        w.tmin = liczba(s.q.pole("ALARM_T_MIN"));
        w.tmax = liczba(s.q.pole("ALARM_T_MAX"));
        w.hmin = liczba(s.q.pole("ALARM_H_MIN"));
        w.hmax = liczba(s.q.pole("ALARM_H_MAX"));
        w.at = calk(s.q.pole("ALARM_T_AKTYWNY"));
        w.ah = calk(s.q.pole("ALARM_H_AKTYWNY"));
        w.czas = calk(s.q.pole("CZAS_TRWANIA_ALARMU"));
        w.ptmin = liczba(s.q.pole("PREALARM_T_MIN"));
        w.ptmax = liczba(s.q.pole("PREALARM_T_MAX"));
        w.phmin = liczba(s.q.pole("PREALARM_H_MIN"));
        w.phmax = liczba(s.q.pole("PREALARM_H_MAX"));
        w.pat = calk(s.q.pole("PREALARM_T_AKTYWNY"));
        w.pah = calk(s.q.pole("PREALARM_H_AKTYWNY"));
        w.pczas = calk(s.q.pole("CZAS_TRWANIA_PREALARMU"));
        return w;
    } catch (const BladBazy& e) {
        blad = e.komunikat();
        return std::nullopt;
    }
}

// The recorder's slot of a sensor row; nothing when it cannot be read (the reason in blad) or the row
// is gone.
std::optional<int> slotCzujnika(int nr, QString& blad) {
    try {
        Wybor s(QStringLiteral("select NR_W_CENTRALCE from czujniki where NR_CZUJNIKA=:N"), {{"N", nr}});
        if (!s.q.eof()) return calk(s.q.pole(0));
        blad = QStringLiteral("brak czujnika %1 w bazie danych").arg(nr);
    } catch (const BladBazy& e) {
        blad = e.komunikat();
    }
    return std::nullopt;
}

// The box of a sensor whose settings could not be read: nothing was stored or sent.
QString TekstNieodczytanychUstawien(const QString& powod) {
    return QStringLiteral("Nie można odczytać ustawień czujnika z bazy danych (%1). Ustawienia nie zostały zapisane ani "
                          "wysłane do rejestratora.")
        .arg(powod);
}
}  // namespace

// ---- wireless sensor search ------------------------------------------------------------------------
//
// Every exchange of the search runs on the window's exchange thread: the page and the program stay
// alive while the recorder is silent, and leaving the page drops the exchange under way.

namespace {
// The recorder put into its sensor search (mode 1 for VJ sensors, else mode 0 and the search started).
void wlaczSzukanie(bool vj, uint8_t a, const TParamTrans& t) {
    if (vj) {
        TrybSzukaniaPAVONAPonow(1, a, t);
    } else {
        TrybSzukaniaPAVONAPonow(0, a, t);
        UstawWyszukiwaniePavonaPonow(a, t);
    }
}

// The sensor numbers of the recorder's address table, in slot order.
QList<int> numeryZTabeli(const QByteArray& tabela) {
    QList<int> numery;
    for (int k = 0; k < 64; ++k) {
        const int n = (uint8_t(tabela[5 + 2 * k]) << 8) | uint8_t(tabela[6 + 2 * k]);
        if (n == 0xFFFF || n == 0) continue;
        numery << n;
    }
    return numery;
}
}  // namespace

void TFWizardNew::RozpocznijWyszukiwanieCzujnikow(bool zIdentyfikatoremSieci) {
    EtykietaKreatora* d = link(QStringLiteral("DODAJCZUJNIKI"), QStringLiteral("dalej"));
    d->tag = 0;
    d->ustawAktywna(false);
    koniecTrybuSzukania = false;
    memoCzujniki->clear();
    Memo1.clear();
    jestobsluga = false;
    zatrzymajWymiane();
    // The radio network search first, unless the recorder kept its sensors or only new ones are added;
    // when it cannot be started, the sensor search starts at once.
    const bool siec = !(FBylOdzyskCzujnikow || trybCzujnikow);
    const bool vj = CheckBoxCzujnikiVJ->isChecked();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    struct Wynik {
        bool siecSzuka = false;
        bool jestETH = false;
        eth_config_t e{};
    };
    auto w = std::make_shared<Wynik>();
    uruchomWymiane(
        [w, siec, vj, a, tr, zIdentyfikatoremSieci] {
            w->siecSzuka = siec && TrybSzukaniaPANIDPonow(a, tr) == 0;
            if (!w->siecSzuka) wlaczSzukanie(vj, a, tr);
            if (zIdentyfikatoremSieci) w->jestETH = OdczytajETHPavonaPonow(w->e, a, tr) == 0;
        },
        [this, w] {
            if (w->jestETH) Labelpanid->setText(QStringLiteral("PANID: ") + QString::number(w->e.pan_id_radio));
            if (koniecTrybuSzukania) return;
            if (w->siecSzuka) {
                koniecSzukaniaSieci = false;
                TimerSprawdzSkanowaniePavona->start();
            } else {
                szukanieWlaczone();
            }
        });
}

void TFWizardNew::tickPANID() {
    TimerSprawdzSkanowaniePavona->stop();
    // Left the page meanwhile: the sensor search is not started on another page.
    if (koniecSzukaniaSieci || koniecTrybuSzukania) return;
    struct Wynik {
        int kod = -1;
        int32_t stan = 0;
    };
    auto w = std::make_shared<Wynik>();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    const bool ok = uruchomWymiane([w, a, tr] { w->kod = SprawdzStanSzukaniaPANIDPonow(w->stan, a, tr); }, [this, w] {
        if (koniecSzukaniaSieci || koniecTrybuSzukania) return;
        if (w->kod == 0 && w->stan == 2) {
            koniecSzukaniaSieci = true;
            UruchomSzukanieCzujnikow();
            return;
        }
        TimerSprawdzSkanowaniePavona->start();
    });
    // The next poll comes after the exchange under way.
    if (!ok) TimerSprawdzSkanowaniePavona->start();
}

void TFWizardNew::UruchomSzukanieCzujnikow() {
    const bool vj = CheckBoxCzujnikiVJ->isChecked();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    // Leaving the page drops this exchange with its end.
    uruchomWymiane([vj, a, tr] { wlaczSzukanie(vj, a, tr); }, [this] { szukanieWlaczone(); });
}

void TFWizardNew::szukanieWlaczone() {
    koniecTrybuSzukania = false;
    Memo1.clear();
    jestobsluga = false;
    TimerSzukanie->setInterval(trybCzujnikow ? 2000 : 100);
    TimerSzukanie->start();
}

void TFWizardNew::tickSzukanie() {
    // A tick while the pass before is under way starts nothing: the next pass comes after its end.
    if (koniecTrybuSzukania || jestobsluga || wymianaTrwa()) return;
    jestobsluga = true;
    TimerSzukanie->stop();
    TimerSzukanie->setInterval(2000);
    SkanujPamiecRadiowa();
}

// The pass's first exchange: the recorder's sensor search started again (not for VJ sensors), then its
// address table read. The pass ends with koniecPrzebiegu.
void TFWizardNew::SkanujPamiecRadiowa() {
    const bool vj = CheckBoxCzujnikiVJ->isChecked();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    struct Wynik {
        int kod = -1;
        QByteArray tabela;
    };
    auto w = std::make_shared<Wynik>();
    const bool ok = uruchomWymiane(
        [w, vj, a, tr] {
            if (!vj) UstawWyszukiwaniePavonaPonow(a, tr);
            w->kod = OdczytajPamiecRadioOmniblocPonow(w->tabela, a, tr);
        },
        [this, w] {
            if (koniecTrybuSzukania) return;
            // A failed read changes nothing; the next pass tries again.
            if (w->kod != 0 || w->tabela.size() < 133) {
                koniecPrzebiegu();
                return;
            }
            czytajStanyCzujnikow(w->tabela);
        });
    if (!ok) koniecPrzebiegu();
}

// The state read of each number the pass needs (in slot order, once each): numbers listed in this
// search are not read again; the new-sensor wizard reads only numbers without a row.
void TFWizardNew::czytajStanyCzujnikow(const QByteArray& tabela) {
    QList<int> doOdczytu;
    for (const int n : numeryZTabeli(tabela)) {
        if (doOdczytu.contains(n)) continue;
        if (trybCzujnikow) {
            // A number whose row cannot be read is left for a later pass.
            if (nrWbazie <= 0 || DMbazy->JestCzujnikOTakimNumerze(nrWbazie, n, false) != std::optional<int>(-1)) continue;
        } else if (Memo1.contains(QString::number(n))) {
            continue;
        }
        doOdczytu << n;
    }
    if (doOdczytu.isEmpty()) {
        zapiszZnalezioneCzujniki(tabela, {});
        return;
    }
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    auto odczytane = std::make_shared<QMap<int, TDaneQVT>>();
    const bool ok = uruchomWymiane(
        [odczytane, doOdczytu, a, tr] {
            for (const int n : doOdczytu) {
                // A stop asked between two sensors ends the pass there.
                if (PrzerwanieWymiany::Przerwano()) return;
                QByteArray ramka;
                TDaneQVT d;
                if (odczytRadioOmniblocPonow(ramka, d, a, -1, n, tr, false, false, nullptr) == 0)
                    odczytane->insert(n, d);
            }
        },
        [this, tabela, odczytane] {
            if (koniecTrybuSzukania) return;
            zapiszZnalezioneCzujniki(tabela, *odczytane);
        });
    if (!ok) koniecPrzebiegu();
}

// The sensors that answered their state read, listed and stored in slot order.
void TFWizardNew::zapiszZnalezioneCzujniki(const QByteArray& tabela, const QMap<int, TDaneQVT>& odczytane) {
    // A sensor whose rows cannot be read is neither listed nor stored, and a later pass tries again: a
    // new row might duplicate a stored one, or start from page counters the recorder is past.
    QVariant akt, nrstr;
    if (trybCzujnikow) {
        try {
            Wybor s(QStringLiteral("select max(AKTUALNA_STRONA) as akt, max(NR_STRONY) as nrstr from czujniki where "
                                   "NR_CENTRALKI=:C"),
                    {{"C", nrWbazie}});
            if (!s.q.eof()) {
                akt = s.q.pole(0);
                nrstr = s.q.pole(1);
            }
        } catch (const BladBazy& e) {
            bladOdczytuBazy(e.komunikat());
            koniecPrzebiegu();
            return;
        }
    }
    // The controller's row of number n (-1 none, 0 without a controller row); nothing, said, when the
    // rows cannot be read.
    const auto wiersz = [this](int n) -> std::optional<int> {
        if (nrWbazie <= 0) return 0;
        QString powod;
        const std::optional<int> jest = DMbazy->JestCzujnikOTakimNumerze(nrWbazie, n, false, &powod);
        if (!jest) bladOdczytuBazy(powod);
        return jest;
    };
    for (const int n : numeryZTabeli(tabela)) {
        if (trybCzujnikow) {
            // Sensors that already have a row are neither listed nor read.
            if (nrWbazie <= 0 || wiersz(n) != std::optional<int>(-1)) continue;
            if (!odczytane.contains(n)) continue;
            const TDaneQVT d = odczytane.value(n);
            Fwynik = true;
            if (!Memo1.contains(QString::number(n))) {
                Memo1 << QString::number(n);
                memoCzujniki->appendPlainText(QStringLiteral("%1. Czujnik %2").arg(Memo1.size()).arg(n));
                if (memoCzujniki->blockCount() > 10) memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            }
            // A new sensor starts from the controller's highest page counters.
            for (int nr : zapiszWierszeNowegoCzujnika(n, d))
                ZapiszWBazie(QStringLiteral("update czujniki set AKTUALNA_STRONA = :A, NR_STRONY = :S where NR_CENTRALKI = :C "
                                            "and NR_CZUJNIKA = :N"),
                             {{"A", akt}, {"S", nrstr}, {"C", nrWbazie}, {"N", nr}});
            continue;
        }
        if (Memo1.contains(QString::number(n))) continue;
        if (!odczytane.contains(n)) continue;
        const std::optional<int> jest = wiersz(n);
        if (!jest) continue;
        const TDaneQVT d = odczytane.value(n);
        Memo1 << QString::number(n);
        memoCzujniki->appendPlainText(QStringLiteral("%1. Czujnik %2").arg(Memo1.size()).arg(n));
        if (memoCzujniki->blockCount() > 10) memoCzujniki->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        if (*jest == -1) zapiszWierszeNowegoCzujnika(n, d);
    }
    if (!memoCzujniki->toPlainText().isEmpty()) {
        EtykietaKreatora* d = link(QStringLiteral("DODAJCZUJNIKI"), QStringLiteral("dalej"));
        d->tag = 1;
        d->ustawAktywna(true);
    }
    koniecPrzebiegu();
}

void TFWizardNew::bladOdczytuBazy(const QString& powod) {
    if (zgloszonoBladBazy_) return;
    zgloszonoBladBazy_ = true;
    LogujSystem(QStringLiteral("Kreator instalacji: nie można odczytać czujników z bazy danych (%1); czujniki, których "
                               "to dotyczy, nie zostały zapisane").arg(powod.simplified()));
}

void TFWizardNew::koniecPrzebiegu() {
    if (!koniecTrybuSzukania) TimerSzukanie->start();
    jestobsluga = false;
}

QList<int> TFWizardNew::zapiszWierszeNowegoCzujnika(int n, const TDaneQVT& d) {
    QList<int> wiersze;
    TDaneCzujnika z;
    z.port = t.port;
    z.trans = t.predkosc;
    z.coilerej = 15;
    z.adresRS = d.status;
    z.DoCentrli = 1;
    z.Nr_centr = nrWbazie;
    z.aktywny = 1;
    z.NR_W_CENTRALCE = n;
    z.jedn1 = d.status == 4 ? 27 : 0;
    z.jedn2 = d.status == 4 ? 23 : 2;
    const auto parametry = [n](int nr, const QString& u, bool wilg) {
        ZapiszWBazie(QStringLiteral("update czujniki set DATA_PRODUKCJI = NULL, NUMER_URZADZENIA = :U, NUMER_SERYJNY = :S, "
                                    "WERSJA_PROGRAMU = NULL where nr_czujnika = :nr"),
                     {{"U", u}, {"S", QString::number(n)}, {"nr", nr}});
        ZapiszWBazie(QStringLiteral("update czujniki set JEST_WILGOTNOSC= :WILG where NR_CZUJNIKA= :nr"),
                     {{"WILG", wilg ? 1 : 0}, {"nr", nr}});
    };
    if (d.status == 7) {
        z.typ_czujnika = 30;
        z.nazwa = QStringLiteral("Lodówka ") + QString::number(n);
        z.AlarmTA = 1;
        z.AlarmTmin = 2.0;
        z.AlarmTmax = 8.0;
        z.czas_trwania_alarmu = 5;
        if (const int nr = DMbazy->zapiszCzujnik(z); nr > 0) {
            parametry(nr, QStringLiteral("1"), d.wilgotnosc1);
            wiersze << nr;
        }
        TDaneCzujnika s = z;
        s.nazwa = z.nazwa + QStringLiteral(" sonda");
        s.aktywny = 0;
        s.AlarmTA = 0;
        s.AlarmTmin = 3.0;
        s.AlarmTmax = 7.0;
        s.czas_trwania_alarmu = 1;
        if (const int nr = DMbazy->zapiszCzujnik(s); nr > 0) {
            parametry(nr, QStringLiteral("2"), d.wilgotnosc2);
            wiersze << nr;
        }
    } else {
        z.typ_czujnika = d.status == 9 ? 31 : 28;
        z.nazwa = QStringLiteral("Czujnik ") + QString::number(n);
        z.czas_trwania_alarmu = 1;
        if (const int nr = DMbazy->zapiszCzujnik(z); nr > 0) wiersze << nr;
    }
    return wiersze;
}

// "Dalej >" of the page that asks to switch the sensors on.
// The page opens at once and shows the radio network identifier once the recorder has given it.
void TFWizardNew::dalejWlaczCzujniki() {
    RozpocznijWyszukiwanieCzujnikow(true);
    otworzStrone(QStringLiteral("DODAJCZUJNIKI"));
}

void TFWizardNew::KoniecWyszukiwaniaCzujnikow() {
    koniecTrybuSzukania = true;
    koniecSzukaniaSieci = true;
    TimerSzukanie->stop();
    TimerSprawdzSkanowaniePavona->stop();
    // The pass under way is dropped; the search is ended before the window goes on.
    zatrzymajWymiane();
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    wymianaZCzekaniem([a, tr] {
        KoniecWyszukiwaniePavonaPonow(a, tr);
        TrybSzukaniaPAVONAPonow(0, a, tr);
    });
}

// ---- sensor settings -------------------------------------------------------------------------------

void TFWizardNew::WczytajCzujnikiCentralki() {
    FWszystkieBezSondy = false;
    memczujniki.clear();
    if (trybCzujnikow && Memo1.isEmpty()) {
        otworzStrone(QStringLiteral("KONIEC"));
        return;
    }
    try {
        Wybor s(QStringLiteral("select NR_CZUJNIKA, NUMER_URZADZENIA, NR_W_CENTRALCE from czujniki where NR_CENTRALKI = :C "
                               "and TYP_CZUJNIKA<>29 order by NR_CZUJNIKA"),
                {{"C", nrWbazie}});
        for (; !s.q.eof(); s.q.nastepny()) {
            const QString u = s.q.pole(1).toString().trimmed();
            if (u == QLatin1String("2")) continue;
            if (trybCzujnikow && !Memo1.contains(QString::number(calk(s.q.pole(2))))) continue;
            memczujniki.push_back({calk(s.q.pole(0)), u == QLatin1String("1") ? 1 : 0});
        }
    } catch (const BladBazy& e) {
        // The sensors keep the settings they have; the user hears why none is shown.
        memczujniki.clear();
        PokazInfo(QStringLiteral("Nie można odczytać czujników rejestratora z bazy danych (%1). Ich ustawienia można "
                                 "zmienić później w oknie czujnika.")
                      .arg(e.komunikat()));
    }
    iloscCzujnikow = int(memczujniki.size());
    pozycjaWLiscie = 0;
    if (iloscCzujnikow > 0) {
        pozycjaQVTHR = 1;
        PokazParametryCzujnika(memczujniki.front().id);
    } else {
        stronaKoncowaCzujnikow();
    }
}

void TFWizardNew::PokazParametryCzujnika(int nr) {
    nrWbazieczujnik = nr;
    parametryWczytane_ = false;
    QString blad;
    try {
        Wybor s(QStringLiteral("select * from czujniki where NR_CZUJNIKA = :N"), {{"N", nr}});
        if (s.q.eof()) throw BladBazy(QStringLiteral("brak czujnika %1 w bazie danych").arg(nr));
        EtykietaKreatora* nast = link(QStringLiteral("USTAWPARAMCZUJNIKI"), QStringLiteral("dalej"));
        nast->setText(pozycjaQVTHR == iloscCzujnikow
                          ? QStringLiteral("Dalej >")
                          : QStringLiteral("Następny czujnik  %1/%2").arg(pozycjaQVTHR + 1).arg(iloscCzujnikow));
        EtykietaKreatora* pop = link(QStringLiteral("USTAWPARAMCZUJNIKI"), QStringLiteral("wstecz"));
        if (pozycjaQVTHR == 1) {
            pop->setText(QStringLiteral("< Wstecz"));
            pop->hide();
        } else {
            pop->setText(QStringLiteral("< Poprzedni czujnik %1/%2").arg(pozycjaQVTHR - 1).arg(iloscCzujnikow));
            pop->show();
        }
        const int slot = calk(s.q.pole("NR_W_CENTRALCE"));
        LabelPozycja->setText(QStringLiteral(" (Adres: %1) %2/%3").arg(slot).arg(pozycjaQVTHR).arg(iloscCzujnikow));
        PanelWilgotnosc->setVisible(calk(s.q.pole("JEST_WILGOTNOSC")) == 1);
        EditnazwaCzujnika->setText(s.q.pole("NAZWA").toString());
        IntEdit1->setValue(calk(s.q.pole("COILEREJESTRACJA")));
        CheckBox25->setChecked(calk(s.q.pole("ALARM_T_AKTYWNY")) == 1);
        FloatEdit2->setValue(liczba(s.q.pole("ALARM_T_MAX")));
        FloatEdit1->setValue(liczba(s.q.pole("ALARM_T_MIN")));
        IntEdit4->setValue(calk(s.q.pole("CZAS_TRWANIA_ALARMU")));
        CheckBox1->setChecked(calk(s.q.pole("PREALARM_T_AKTYWNY")) == 1);
        FloatEdit3->setValue(liczba(s.q.pole("PREALARM_T_MAX")));
        FloatEdit4->setValue(liczba(s.q.pole("PREALARM_T_MIN")));
        IntEdit2->setValue(calk(s.q.pole("CZAS_TRWANIA_PREALARMU")));
        CheckBox2->setChecked(calk(s.q.pole("ALARM_H_AKTYWNY")) == 1);
        FloatEdit5->setValue(liczba(s.q.pole("ALARM_H_MAX")));
        FloatEdit6->setValue(liczba(s.q.pole("ALARM_H_MIN")));
        CheckBox3->setChecked(calk(s.q.pole("PREALARM_H_AKTYWNY")) == 1);
        FloatEdit7->setValue(liczba(s.q.pole("PREALARM_H_MAX")));
        FloatEdit8->setValue(liczba(s.q.pole("PREALARM_H_MIN")));
        IntEdit1->setEnabled(true);
        FDrugi = false;
        if (s.q.pole("NUMER_URZADZENIA").toString().trimmed() == QLatin1String("2")) {
            FDrugi = true;
            // A probe records at its sensor's interval.
            const std::optional<WierszPary> czujnik = wierszPary(nrWbazie, slot, QStringLiteral("1"), blad);
            if (!czujnik) throw BladBazy(blad);
            IntEdit1->setValue(czujnik->coile);
            IntEdit1->setEnabled(false);
        }
        parametryWczytane_ = true;
    } catch (const BladBazy& e) {
        // The page would show another sensor's settings, or defaults, as this one's: saying so, and the
        // save reads them again before it stores or sends anything.
        PokazInfo(QStringLiteral("Nie można odczytać ustawień czujnika z bazy danych (%1).").arg(e.komunikat()));
    }
    EditnazwaCzujnika->setFocus();
    EditnazwaCzujnika->selectAll();
}

int TFWizardNew::WyslijAlarmyCzujnika(bool pre, int slot, const WierszPary& inny) {
    const int c = FDrugi ? 2 : 1;
    int16_t k[2][4] = {};
    int32_t ta[2] = {}, ha[2] = {}, op[2] = {};
    const int ic = c - 1, io = 2 - c;
    k[ic][0] = Dziesiate(pre ? FloatEdit3->value() : FloatEdit2->value());
    k[ic][1] = Dziesiate(pre ? FloatEdit4->value() : FloatEdit1->value());
    ta[ic] = (pre ? CheckBox1 : CheckBox25)->isChecked() ? 1 : 0;
    op[ic] = (pre ? IntEdit2 : IntEdit4)->value();
    if (inny.jest) {
        k[io][0] = Dziesiate(pre ? inny.ptmax : inny.tmax);
        k[io][1] = Dziesiate(pre ? inny.ptmin : inny.tmin);
        k[io][2] = static_cast<int16_t>(std::nearbyint(pre ? inny.phmax : inny.hmax));
        k[io][3] = static_cast<int16_t>(std::nearbyint(pre ? inny.phmin : inny.hmin));
        ta[io] = pre ? inny.pat : inny.at;
        ha[io] = pre ? inny.pah : inny.ah;
        op[io] = pre ? inny.pczas : inny.czas;
    }
    const auto wyslij = pre ? WyslijPreAlarmPavonaPonow : WyslijAlarmPavonaPonow;
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    return wymianaWynik(
        [wyslij, k, ta, ha, op, slot, a, tr] {
            return wyslij(k[0][0], k[0][1], k[0][2], k[0][3], ta[0], ha[0], op[0], k[1][0], k[1][1], k[1][2], k[1][3],
                          ta[1], ha[1], op[1], slot, a, tr);
        },
        true);
}

bool TFWizardNew::ZapiszParametryCzujnika() {
    const int nr = nrWbazieczujnik;
    // The page does not hold this sensor's settings: they are shown again, nothing is stored or sent.
    if (!parametryWczytane_) {
        PokazParametryCzujnika(nr);
        return false;
    }
    Klepsydra k;
    // What the writes need is read first: the slot, and the other channel of a refrigerator pair, which
    // goes out beside this one (zeros for it would wipe its limits in the recorder).
    QString blad;
    const std::optional<int> slotWiersza = slotCzujnika(nr, blad);
    const std::optional<WierszPary> inny =
        slotWiersza ? wierszPary(nrWbazie, *slotWiersza, FDrugi ? QStringLiteral("1") : QStringLiteral("2"), blad)
                    : std::nullopt;
    if (!inny) {
        PokazInfo(TekstNieodczytanychUstawien(blad));
        return false;
    }
    const int slot = *slotWiersza;
    // The page's settings go into the row as one change: when the database refuses it nothing is stored
    // or sent, and the page keeps what the user entered.
    try {
        ZmianyBazy z(DMbazy->IBTransactionEdit());
        z.wykonaj(QStringLiteral("update czujniki set nazwa = :nazwa, COILEREJESTRACJA = :COILEREJESTRACJA where nr_czujnika = :nr"),
                  {{"nazwa", EditnazwaCzujnika->text()}, {"COILEREJESTRACJA", IntEdit1->value()}, {"nr", nr}});
        z.wykonaj(QStringLiteral("update czujniki set AKTYWNY=1, PREALARM_T_MIN = :PREALARM_T_MIN, PREALARM_T_MAX = :PREALARM_T_MAX, "
                                 "PREALARM_T_AKTYWNY= :PREALARM_T_AKTYWNY, ALARM_T_AKTYWNY = :ALARM_T_AKTYWNY, ALARM_T_MIN = "
                                 ":ALARM_T_MIN,  CZAS_TRWANIA_PREALARMU = :CZAS_TRWANIA_PREALARMU, ALARM_T_MAX = :ALARM_T_MAX, "
                                 "CZAS_TRWANIA_ALARMU = :CZAS_TRWANIA_ALARMU  where nr_czujnika = :nr"),
                  {{"PREALARM_T_MIN", FloatEdit4->value()},
                   {"PREALARM_T_MAX", FloatEdit3->value()},
                   {"PREALARM_T_AKTYWNY", CheckBox1->isChecked() ? 1 : 0},
                   {"ALARM_T_AKTYWNY", CheckBox25->isChecked() ? 1 : 0},
                   {"ALARM_T_MIN", FloatEdit1->value()},
                   {"CZAS_TRWANIA_PREALARMU", IntEdit2->value()},
                   {"ALARM_T_MAX", FloatEdit2->value()},
                   {"CZAS_TRWANIA_ALARMU", IntEdit4->value()},
                   {"nr", nr}});
        if (!PanelWilgotnosc->isHidden())
            z.wykonaj(QStringLiteral("update czujniki set  PREALARM_H_MIN = :PREALARM_H_MIN, PREALARM_H_MAX = :PREALARM_H_MAX, "
                                     "PREALARM_H_AKTYWNY= :PREALARM_H_AKTYWNY, ALARM_H_AKTYWNY = :ALARM_H_AKTYWNY, ALARM_H_MIN = "
                                     ":ALARM_H_MIN,   ALARM_H_MAX = :ALARM_H_MAX  where nr_czujnika = :nr"),
                      {{"PREALARM_H_MIN", FloatEdit8->value()},
                       {"PREALARM_H_MAX", FloatEdit7->value()},
                       {"PREALARM_H_AKTYWNY", CheckBox3->isChecked() ? 1 : 0},
                       {"ALARM_H_AKTYWNY", CheckBox2->isChecked() ? 1 : 0},
                       {"ALARM_H_MIN", FloatEdit6->value()},
                       {"ALARM_H_MAX", FloatEdit5->value()},
                       {"nr", nr}});
        z.zatwierdz();
    } catch (const BladBazy& e) {
        PokazInfo(QStringLiteral("Nie udało się zapisać ustawień czujnika w bazie danych (%1). Ustawienia nie zostały "
                                 "wysłane do rejestratora.")
                      .arg(e.komunikat()));
        return false;
    }
    const uint8_t a = static_cast<uint8_t>(adresRS);
    const TParamTrans tr = t;
    QByteArray interwal(8, '\0');
    interwal.append(char(IntEdit1->value() & 0xFF)).append(char((IntEdit1->value() >> 8) & 0xFF));
    const KodWynikuKomunikacji konfig =
        wymianaWynik([slot, interwal, a, tr] { return ZapiszKonfigRadioOmniblocPonow(slot, interwal, a, tr); }, true);
    if (zamknijPoEscape()) return false;
    if (konfig == 0)
        ZapiszWBazie(QStringLiteral("update czujniki set COILEREJESTRACJA = :COILEREJESTRACJA where NR_CZUJNIKA= :NR_CZUJNIKA"),
                     {{"COILEREJESTRACJA", IntEdit1->value()}, {"NR_CZUJNIKA", nr}});
    if (!FDrugi) {
        const QString nazwa = EditnazwaCzujnika->text();
        wymianaWynik([nazwa, slot, a, tr] { return WyslijNazweCzujnikaRadioOmniblocPonow(nazwa, slot, a, tr); }, true);
        if (zamknijPoEscape()) return false;
    }
    const int alarmy = WyslijAlarmyCzujnika(false, slot, *inny);
    if (zamknijPoEscape()) return false;
    if (alarmy == 0) {
        WyslijAlarmyCzujnika(true, slot, *inny);
        return !zamknijPoEscape();
    }
    const int16_t tmax = Dziesiate(FloatEdit2->value()), tmin = Dziesiate(FloatEdit1->value());
    const int32_t aktywny = CheckBox25->isChecked() ? 1 : 0, opoznienie = IntEdit4->value();
    const KodWynikuKomunikacji stary = wymianaWynik(
        [tmax, tmin, aktywny, opoznienie, slot, a, tr] {
            return WyslijAlarmOmniblocRadioPonow(tmax, tmin, 0, 0, aktywny, 0, opoznienie, slot, a, tr);
        },
        true);
    if (zamknijPoEscape()) return false;
    if (stary != 0) PokazInfo(TekstBrakuKomunikacji());
    return true;
}

void TFWizardNew::pytanieOSonde() {
    QString blad;
    const std::optional<int> slot = slotCzujnika(nrWbazieczujnik, blad);
    Labelnazwaczujnika2->setText((trybCzujnikow ? QStringLiteral("Czujnik adres: ")
                                                : QStringLiteral("Konfiguracja sondy czujnika o adresie ")) +
                                 (slot ? QString::number(*slot) : QStringLiteral("?")));
    otworzStrone(QStringLiteral("WYBORDRUGICZUJNIK"));
}

// "Tak mam sondę zewnętrzną": the settings of the probe row of the same slot.
void TFWizardNew::konfigurujSonde() {
    // Without the probe's row the page would show the sensor's settings as the probe's.
    QString blad;
    const std::optional<int> slot = slotCzujnika(nrWbazieczujnik, blad);
    const std::optional<WierszPary> sonda = slot ? wierszPary(nrWbazie, *slot, QStringLiteral("2"), blad) : std::nullopt;
    if (!sonda) {
        PokazInfo(QStringLiteral("Nie można odczytać ustawień sondy z bazy danych (%1).").arg(blad));
        return;
    }
    otworzStrone(QStringLiteral("USTAWPARAMCZUJNIKI"));
    if (sonda->jest) PokazParametryCzujnika(sonda->nr);
}

void TFWizardNew::nastepnyCzujnik() {
    ++pozycjaQVTHR;
    ++pozycjaWLiscie;
    if (pozycjaWLiscie < int(memczujniki.size())) PokazParametryCzujnika(memczujniki[size_t(pozycjaWLiscie)].id);
}

void TFWizardNew::stronaKoncowaCzujnikow() {
    otworzStrone(trybCzujnikow ? QStringLiteral("KONIEC") : QStringLiteral("WYBORABONAMENTU"));
}

void TFWizardNew::dalejCzujnik() {
    if (!ZapiszParametryCzujnika()) return;
    const bool sonda = pozycjaWLiscie < int(memczujniki.size()) && memczujniki[size_t(pozycjaWLiscie)].jestSonda == 1;
    if (pozycjaQVTHR >= iloscCzujnikow) {
        if (FWszystkieBezSondy || FDrugi || !sonda) stronaKoncowaCzujnikow();
        else pytanieOSonde();
        return;
    }
    if (!FWszystkieBezSondy && !FDrugi && sonda) pytanieOSonde();
    else nastepnyCzujnik();
}

void TFWizardNew::poprzedniCzujnik() {
    if (!ZapiszParametryCzujnika()) return;
    if (FDrugi) {
        PokazParametryCzujnika(memczujniki[size_t(pozycjaWLiscie)].id);
        return;
    }
    if (pozycjaWLiscie == 0) return;
    --pozycjaQVTHR;
    --pozycjaWLiscie;
    PokazParametryCzujnika(memczujniki[size_t(pozycjaWLiscie)].id);
}
