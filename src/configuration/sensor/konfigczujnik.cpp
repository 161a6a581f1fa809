// The sensor dialog: its service hooks, the controller box and parameters, loading a row and showing
// it by the rules of type, controller, connection and groups, storing the row, and the window's own
// commands. The controls are built in konfigczujnikwidok.cpp; the device exchanges are in
// konfigczujnikodczyt.cpp and konfigczujnikwysylanie.cpp, the page bookkeeping in
// konfigczujnikstrony.cpp.

#include "konfigczujnik.h"

#include "dmbazy.h"
#include "fmain.h"
#include "komunikacja.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "pomoc.h"
#include "ponowqvt.h"
#include "przerwaniewymiany.h"
#include "typyurzadzen.h"
#include "wspolne.h"
#include "zegar.h"
#include "fchrono.h"
#include "fszukajdziur.h"
#include "kluczstron.h"
#include "slotremote.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace {
// When a hook is set, PokazKonfiguracjeCzujnika hands it the loaded window instead of showing the
// window to the user.
HakKonfiguracjiCzujnika hakOkna;

// A null column converts to 0 or to an empty text in these three readers, so an unset field of a
// row loads like a zero one.
int poleI(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toInt(); }
double poleD(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toDouble(); }
QString poleS(const ZapytanieBazy& q, const char* pole) { return q.pole(QLatin1String(pole)).toString(); }

// White for a field the user may change, grey for one he may not. The text stays dark either way: a
// name or interval shown read-only must still be read (the style's own disabled text is almost the
// grey of the field).
void ustawBiale(QWidget* w, bool biale) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, biale ? Qt::white : QColor(Qt::lightGray));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x30, 0x30, 0x30));
    w->setPalette(p);
}

}  // namespace

QString TekstBleduZapisuCzujnika() { return QStringLiteral("Nie udało się zapisać zmian w bazie danych"); }

void UstawHakKonfiguracjiCzujnika(HakKonfiguracjiCzujnika hak) { hakOkna = std::move(hak); }

TFkonfigCzujnik::TFkonfigCzujnik(QWidget* rodzic) : OknoWymiany(rodzic) {
    zbuduj();
    // Creation shows the address-group controls and clears the QVSA flag.
    ButtonPoziomy->show();
    CheckGrupaAdr->show();
    ComboGrupaAdr->show();
    ButtonPokazGrupy->show();
    ZapisanoSetupQVSA = false;
}

TFkonfigCzujnik::~TFkonfigCzujnik() = default;

// ---- controller box and parameters ----

TFkonfigCzujnik::Centralka TFkonfigCzujnik::centralka() const {
    // The box's position is also the index in centralki, because Wczytaj fills both in the same
    // loop; neither may be sorted or filtered alone. With no selection an empty controller is
    // returned, which SprawdzDane recognises by its number.
    const int i = ComboCentralka->currentIndex();
    return i >= 0 && i < centralki.size() ? centralki[i] : Centralka{};
}

int TFkonfigCzujnik::kanal() const { return SpinWCentralce->value(); }

bool TFkonfigCzujnik::podlaczony() const { return CheckPodlaczony->isChecked(); }

// Reads the HH:MM text by position: characters 0 and 1 are hours, 3 and 4 minutes, blanks and
// empty text count as 0. From 4 hours up the minutes are ignored: "03:45" gives 225, "05:30" gives
// 300. WyjscieZCzestotliwosci rewrites the field by the same rule, so keep the two in step.
int TFkonfigCzujnik::minutyCzestotliwosci() const {
    const QString t = EditCzest->text();
    const int godz = t.mid(0, 2).trimmed().toInt();
    if (godz > 3) return godz * 60;
    return godz * 60 + t.mid(3, 2).trimmed().toInt();
}

TParamTrans TFkonfigCzujnik::transCentralki() const {
    TParamTrans t;
    const Centralka c = centralka();
    t.port = c.port;
    t.predkosc = c.predkosc;
    return t;
}

// Ports are kept counted from 0 while their names count from 1: "COM5" carries 4. A stored port
// that is not in the current list is added to it, so opening the dialog without the adapter
// plugged in does not silently move the sensor to another port.
void TFkonfigCzujnik::wypelnijPorty(int port) {
    portyCOM = ListaPortowCOM();
    ComboCOM->clear();
    for (const QString& n : portyCOM.nazwy) ComboCOM->addItem(n, n.mid(3).toInt() - 1);
    if (ComboCOM->findData(port) < 0) ComboCOM->addItem(QStringLiteral("COM%1").arg(port + 1), port);
    ComboCOM->setCurrentIndex(ComboCOM->findData(port));
}

// No selection counts as port 0, which is COM1.
int TFkonfigCzujnik::wybranyPort() const { return ComboCOM->currentIndex() < 0 ? 0 : ComboCOM->currentData().toInt(); }

// Line settings for a sensor on its own port, taken from the controls as they stand now;
// transCentralki gives those of the chosen controller instead.
TParamTrans TFkonfigCzujnik::transWlasna() const {
    TParamTrans t;
    t.port = wybranyPort();
    t.predkosc = ComboPredkosc->currentIndex();
    return t;
}

uint8_t TFkonfigCzujnik::adresCentralki() const { return uint8_t(centralka().adres & 0xFF); }

// ---- loading and showing ----

bool TFkonfigCzujnik::Wczytaj(int nr, int tryb, QString* blad) {
    // Each of the three reading blocks catches its own error and loading goes on. The first
    // message is kept, and it alone decides the returned value, so a later success does not hide
    // an earlier failure.
    QString pierwszy;
    const auto nieodczytane = [&pierwszy](const BladBazy& e) {
        if (pierwszy.isEmpty()) pierwszy = e.komunikat().isEmpty() ? QStringLiteral("błąd odczytu") : e.komunikat();
    };
    // The number -1 stands for a sensor without a row yet. Its device number becomes editable, and
    // Button2Click later takes that editable state as the sign that the number must be stored.
    if (nr == -1) {
        EditKanal->setReadOnly(false);
        ustawBiale(EditKanal, true);
    }
    NumerWBazie = nr;
    // While start is set, ZmianaCentralki does nothing. Filling the controller box and choosing
    // the connection page would otherwise replace the sensor's stored type with the one derived
    // from the controller.
    start = true;
    centralki.clear();
    ComboCentralka->clear();
    ComboGrupaAdr->clear();
    ComboGrupaCzest->clear();
    ustawBiale(SpinAdres, false);
    if (DMbazy) {
        try {
            ZapytanieBazy c(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from centralki"));
            for (c.otworz(); !c.eof(); c.nastepny()) {
                Centralka k;
                k.nr = poleI(c, "NR_CENTRALKI");
                k.nazwa = poleS(c, "NAZWA");
                k.typ = poleI(c, "TYP_CENTRALKI");
                k.port = poleI(c, "NR_PORTU");
                k.predkosc = poleI(c, "PREDKOSC_TRANS");
                k.adres = poleI(c, "ADRESRS485");
                // The serial number column may be absent from the table; then 0 is used instead of
                // failing the whole load.
                k.nrSeryjny = c.maPole(QStringLiteral("NR_SERYJNY")) ? poleI(c, "NR_SERYJNY") : 0;
                centralki.append(k);
                ComboCentralka->addItem(k.nazwa, k.nr);
            }
            ZapytanieBazy g(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from grupy_adresow"));
            for (g.otworz(); !g.eof(); g.nastepny()) ComboGrupaAdr->addItem(poleS(g, "NAZWAGR"), poleI(g, "NR_GRUPY"));
            ZapytanieBazy h(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from GRUPY_CZESTOTLIWOSCI_NAG"));
            for (h.otworz(); !h.eof(); h.nastepny()) ComboGrupaCzest->addItem(poleS(h, "NAZWAGR"), poleI(h, "NR_GRUPY"));
        } catch (const BladBazy& e) {
            nieodczytane(e);
        }
    }
    // Defaults come first, so a sensor without a KONFIG_LICZNIK row keeps them and nothing remains
    // of a sensor loaded before.
    FdaneLicznika = TDaneKonfigLicznikRadio{};
    if (DMbazy && nr != -1) {
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from CZUJNIKI where nr_czujnika= :nr"));
            q.ustawParametr(QStringLiteral("nr"), nr);
            q.otworz();
            if (!q.eof()) {
                EditNazwa->setText(poleS(q, "NAZWA"));
                adresRS485 = poleI(q, "ADRESRS485");
                SpinAdres->setValue(adresRS485);
                // A group number above 0 means the group is in use, and 0 means none. A group that
                // no longer exists leaves the box without a selection, which is stored as 0 again.
                const int grAdr = poleI(q, "UZYWA_GRUPY_ADR");
                CheckGrupaAdr->setChecked(grAdr > 0);
                ComboGrupaAdr->setCurrentIndex(ComboGrupaAdr->findData(grAdr));
                const int grCz = poleI(q, "UZYWA_GRUPY_CZEST");
                CheckGrupaCzest->setChecked(grCz > 0);
                ComboGrupaCzest->setCurrentIndex(ComboGrupaCzest->findData(grCz));
                regulaGrupyAdr();
                regulaGrupyCzest();
                // A port outside 0 to 79 is pulled to the nearer limit before the list is filled.
                wypelnijPorty(qBound(0, poleI(q, "NR_PORTU"), 79));
                const int pr = poleI(q, "PREDKOSC_TRANS");
                // A speed index outside 0 to 14 falls back to entry 6.
                ComboPredkosc->setCurrentIndex(pr >= 0 && pr < 15 ? pr : 6);
                const int minuty = poleI(q, "COILEREJESTRACJA");
                // The interval is stored in minutes: 135 shows as "02:15". This has to follow
                // regulaGrupyCzest, which may put "00:01" into the field, so that CoileRej takes
                // the row's interval; regulaWzorcowego restores the field from it further down.
                EditCzest->setText(QString::asprintf("%2.2d:%2.2d", minuty / 60, minuty % 60));
                CoileRej = EditCzest->text();
                EditNazwaD1->setText(poleS(q, "NAZWA_D1"));
                EditNazwaD2->setText(poleS(q, "NAZWA_D2"));
                CheckAktywny->setChecked(poleI(q, "AKTYWNY") == 1);
                CheckPodlaczony->setChecked(poleI(q, "PODLDOCENTRLI") == 1);
                // A controller number that is not in the list selects the first entry, or nothing
                // when the list is empty.
                const int nrc = ComboCentralka->findData(poleI(q, "NR_CENTRALKI"));
                ComboCentralka->setCurrentIndex(nrc >= 0 ? nrc : (ComboCentralka->count() > 0 ? 0 : -1));
                // Offsets are stored in tenths: -5 shows as -0.5.
                EditOfsetT->setValue(poleI(q, "OFSETTEMP") / 10.0);
                EditOfsetH->setValue(poleI(q, "OFSETWILG") / 10.0);
                CheckWzorcowy->setChecked(poleI(q, "WZORCOWY") == 1);
                // The three alarm levels have columns of the same names behind different prefixes,
                // so "PREALARM_" leads to PREALARM_T_MIN and the rest. The duration column does
                // not follow that pattern and is passed by its full name.
                auto progi = [&](Progi& p, const char* prefiks, const char* czas) {
                    const QString x = QLatin1String(prefiks);
                    p.T->setChecked(q.pole(x + QStringLiteral("T_AKTYWNY")).toInt() == 1);
                    p.H->setChecked(q.pole(x + QStringLiteral("H_AKTYWNY")).toInt() == 1);
                    p.Tmin->setValue(q.pole(x + QStringLiteral("T_MIN")).toDouble());
                    p.Tmax->setValue(q.pole(x + QStringLiteral("T_MAX")).toDouble());
                    p.Hmin->setValue(q.pole(x + QStringLiteral("H_MIN")).toDouble());
                    p.Hmax->setValue(q.pole(x + QStringLiteral("H_MAX")).toDouble());
                    p.czas->setValue(q.pole(QLatin1String(czas)).toInt());
                };
                progi(Alarmy, "ALARM_", "CZAS_TRWANIA_ALARMU");
                progi(Prealarmy, "PREALARM_", "CZAS_TRWANIA_PREALARMU");
                progi(DeadAlarmy, "DEAD_ALARM_", "CZAS_TRWANIA_DEADALARMU");
                EditDataProdukcji->setText(poleS(q, "DATA_PRODUKCJI"));
                EditWersja->setText(poleS(q, "WERSJA_PROGRAMU"));
                EditAdres->setText(poleS(q, "NUMER_SERYJNY"));
                EditKanal->setText(poleS(q, "NUMER_URZADZENIA"));
                FDrugi = EditKanal->text() == QLatin1String("2");
                jedn1 = uint32_t(poleI(q, "JEDN_TEMP"));
                jedn2 = uint32_t(poleI(q, "JEDN_WILG"));
                if (int(jedn1) < ComboJednostka->count()) ComboJednostka->setCurrentIndex(int(jedn1));
                SpinWCentralce->setValue(poleI(q, "NR_W_CENTRALCE"));
                const int typ = poleI(q, "TYP_CZUJNIKA");
                // A type without an entry in the list (the door variants) counts as no type.
                typCzujnika = uint8_t(TypyUrzadzen::JestWLiscieDialogu(typ) ? typ : 0);
                // The position in the type list is the type code itself, and the whole dialog
                // relies on it; entries may not be inserted or reordered. Entry 0 means no type.
                ComboTyp->setCurrentIndex(typCzujnika);
                CheckDrzwi->setChecked(poleI(q, "ALARM_DRZWI_AKTYWNY") == 1);
            }
            q.zamknij();
        } catch (const BladBazy& e) {
            nieodczytane(e);
        }
    }
    // Ports are still unlisted here for a new sensor, for a number without a row and after a
    // failed read; the list then starts at COM1.
    if (ComboCOM->count() == 0) wypelnijPorty(0);
    FdaneLicznika.jedn1 = jedn1;
    FdaneLicznika.jedn2 = jedn2;
    if (DMbazy && nr != -1) {
        try {
            ZapytanieBazy k(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select * from KONFIG_LICZNIK where NR_CZUJNIKA= :nr"));
            k.ustawParametr(QStringLiteral("nr"), nr);
            k.otworz();
            // Without a row the default constant, unit and display stay in place, while the two
            // unit codes come from the sensor's own row.
            if (!k.eof()) {
                FdaneLicznika.jednstalejLicz = poleI(k, "JEDN_STALEJ");
                FdaneLicznika.jednwys = uint32_t(poleI(k, "JEDN_WYSW"));
                FdaneLicznika.przel = poleD(k, "PRZEL");
            }
            k.zamknij();
        } catch (const BladBazy& e) {
            nieodczytane(e);
        }
    }
    TrybPr = uint8_t(tryb);
    // Puts "00:01" into the interval field of a reference sensor and CoileRej into that of others.
    // With no interval loaded the field becomes "00:30".
    regulaWzorcowego();
    // Adapters that cannot be told apart are not offered: a sensor on its own line says why.
    if (!portyCOM.odmowa.isEmpty() && !podlaczony() && bezposredni()) PokazInfo(portyCOM.odmowa);

    // Showing.
    oryginalAdres = uint32_t(adresRS485);
    SpinAdres->setValue(adresRS485);
    // The order counts: regulaTrybu first sets all threshold fields alike, then kolorujProgi
    // switches off the pairs whose box is unchecked. Reversed, the fields of an inactive threshold
    // would be open again in mode 1.
    regulaTrybu();
    kolorujProgi();
    UstawStronePolaczenia(CheckPodlaczony->isChecked());
    const int tc = centralka().typ;
    // Runs after UstawStronePolaczenia, whose rules may have shown the refresh button again.
    if (podlaczony() && (tc == 0 || tc == 3 || tc == 4 || tc == 5 || tc == 7)) {
        ButtonOdswiez->hide();
        ButtonKasujLicznik->hide();
    }
    // From here on a change of the controller sets the type. The change flags are cleared last
    // because filling the controls can raise them, and Button2Click reads two of them to decide
    // whether a recorder needs a new configuration.
    start = false;
    bylZmienionyAlarm = false;
    bylaZmienionyCzest = false;
    bylazmianaNazwy = false;
    Notebook->setCurrentWidget(StronaDane);
    if (blad) *blad = pierwszy;
    return pierwszy.isEmpty();
}

// Mode 1 opens the fields for editing and mode 2 locks them and hides the device buttons; another
// mode leaves the controls as they are.
void TFkonfigCzujnik::regulaTrybu() {
    const QList<QWidget*> edycje{EditNazwa,      EditCzest,      Alarmy.Tmin,     Alarmy.Tmax,     Alarmy.Hmin,
                                 Alarmy.Hmax,    Prealarmy.Tmin, Prealarmy.Tmax,  Prealarmy.Hmin,  Prealarmy.Hmax,
                                 DeadAlarmy.Tmin, DeadAlarmy.Tmax, DeadAlarmy.Hmin, DeadAlarmy.Hmax, Alarmy.czas,
                                 Prealarmy.czas, DeadAlarmy.czas};
    const QList<QWidget*> boxy{Alarmy.T, Alarmy.H, Prealarmy.T, Prealarmy.H, DeadAlarmy.T, DeadAlarmy.H};
    if (TrybPr == 1) {
        CheckWzorcowy->setEnabled(true);
        CheckCzytaj->setEnabled(true);
        ButtonOdswiez->show();
        ButtonJednostka->show();
        ButtonKasujLicznik->hide();
        for (QWidget* w : edycje) {
            w->setEnabled(true);
            ustawBiale(w, true);
        }
        // The loop above has enabled the interval too, so it is closed again here when a frequency
        // group or the reference setting dictates it.
        EditCzest->setEnabled(!CheckGrupaCzest->isChecked() && !CheckWzorcowy->isChecked());
        for (QWidget* w : boxy) w->setEnabled(true);
        CheckGrupaCzest->setEnabled(true);
    } else if (TrybPr == 2) {
        CheckWzorcowy->setEnabled(false);
        CheckCzytaj->setEnabled(false);
        ButtonOdswiez->hide();
        ButtonKasujLicznik->hide();
        ButtonJednostka->hide();
        for (QWidget* w : edycje) {
            w->setEnabled(false);
            ustawBiale(w, false);
        }
        for (QWidget* w : boxy) w->setEnabled(false);
        CheckGrupaCzest->setEnabled(false);
        ComboGrupaCzest->setEnabled(false);
    }
}

// Green marks an active threshold and red an inactive one, and the two limits can be edited only
// while it is active. Their numbers stay in the fields, so switching a threshold off and on again
// keeps them.
void TFkonfigCzujnik::kolorujGrupe(QCheckBox* box, QDoubleSpinBox* a, QDoubleSpinBox* b) {
    const bool on = box->isChecked();
    QPalette p = box->palette();
    p.setColor(QPalette::WindowText, on ? Qt::darkGreen : Qt::red);
    box->setPalette(p);
    for (QDoubleSpinBox* e : {a, b}) {
        e->setEnabled(on);
        ustawBiale(e, on);
    }
}

// Without direct access the fields stay as regulaTrybu left them.
void TFkonfigCzujnik::kolorujProgi() {
    if (!bezposredni()) return;
    for (Progi* p : {&Alarmy, &Prealarmy, &DeadAlarmy}) {
        kolorujGrupe(p->T, p->Tmin, p->Tmax);
        kolorujGrupe(p->H, p->Hmin, p->Hmax);
    }
}

// Shows the page for the chosen connection and then applies the rules of the type. Both branches
// can change the type box, while typ keeps the type from the start of the call; the final
// ZmianaTypu reads the box anew, so its settings hold where the two differ.
void TFkonfigCzujnik::UstawStronePolaczenia(bool podl) {
    const int typ = ComboTyp->currentIndex();
    if (podl) {
        ButtonJednostka->hide();
        NotebookPolaczenie->setCurrentWidget(StronaCentralka);
        ZmianaCentralki();
        if (bezposredni()) ButtonJednostka->show();
    } else {
        if (bezposredni()) ButtonJednostka->show();
        NotebookPolaczenie->setCurrentWidget(StronaBezCentralki);
        // These types are replaced by type 4 when the sensor has no controller.
        if (typ == 5 || typ == 6 || typ == 7 || typ == 18) ComboTyp->setCurrentIndex(4);
        EditCzest->setEnabled(!CheckGrupaCzest->isChecked());
    }
    if (typ == 8 || typ == 10 || typ == 11 || typ == 16 || typ == 17) {
        ButtonJednostka->hide();
        GroupJednostka->setVisible(!(typ == 11 && kanal() == 4));
    }
    if (typ == 31) {
        ButtonJednostka->hide();
        GroupJednostka->hide();
        Alarmy.grupaT->hide();
        Alarmy.grupaH->hide();
    }
    ZmianaTypu();
}

// The offsets page appears only for users whose rights have the lowest bit set. The send button is
// shown here for direct access but not hidden otherwise, so that is left to the state before the
// call.
void TFkonfigCzujnik::regulaOfsetow() {
    Notebook->setTabVisible(Notebook->indexOf(StronaOfsety), (Wspolne::PrawaUzytkownika.load() & 1) != 0);
    ButtonStartRej->hide();
    ButtonStopRej->hide();
    if (bezposredni()) ButtonWyslijOfsety->show();
}

// Starts from a common state and then lets numbered rules adjust it; a later rule overrides an
// earlier one, so their order is part of the result. For type 16 the unit group is hidden by step
// 3 and shown again by step 14. A rule for a new type has to come after every general rule that it
// contradicts.
void TFkonfigCzujnik::ZmianaTypu() {
    const int typ = ComboTyp->currentIndex();
    const int k = kanal();
    const auto w = [&](std::initializer_list<int> typy) { return std::find(typy.begin(), typy.end(), typ) != typy.end(); };
    // 1. Reset.
    LabelRejestracja->show();
    EditCzest->show();
    LabelCzest->show();
    LabelCzest->setText(QStringLiteral("HH:MM"));
    Alarmy.grupaT->show();
    Alarmy.grupaH->show();
    CheckDrzwi->show();
    ButtonKonfigLicznik->hide();
    ButtonStanLicznika->hide();
    Notebook->setTabVisible(Notebook->indexOf(StronaOfsety), false);
    // 2.
    if (typ == 16) ButtonKonfigLicznik->show();
    if (typ == 17) ButtonStanLicznika->show();
    if (typ == 11) {
        LabelRejestracja->hide();
        EditCzest->hide();
        LabelCzest->hide();
    }
    // 3, 4.
    GroupJednostka->setVisible(w({10, 11, 23}) && !(typ == 11 && k == 4));
    // For these types the position in the controller cannot be edited, and the field turns grey to
    // show it.
    const bool kanalStaly = w({9, 10, 11, 15});
    SpinWCentralce->setEnabled(!kanalStaly);
    ustawBiale(SpinWCentralce, !kanalStaly);
    // 5.
    if (TypyUrzadzen::TylkoWCentralce(typ) && !CheckPodlaczony->isChecked()) CheckPodlaczony->setChecked(true);
    // 6.
    if (w({7, 8, 10, 11, 12, 15, 30})) CheckDrzwi->hide();
    // 7, 8, 9.
    if (typ == 18 || typ == 28) {
        Notebook->setTabVisible(Notebook->indexOf(StronaOfsety), (Wspolne::PrawaUzytkownika.load() & 1) != 0);
        if (bezposredni()) {
            EditOfsetT->setReadOnly(false);
            EditOfsetH->setReadOnly(false);
            ButtonWyslijOfsety->show();
            ButtonStartRej->hide();
            ButtonStopRej->hide();
        } else {
            EditOfsetT->setReadOnly(true);
            EditOfsetH->setReadOnly(true);
        }
    }
    // Type 28 has passed the block above as well; this call repeats the page's visibility and
    // leaves its read-only settings alone.
    if (typ >= 24 && typ <= 28) regulaOfsetow();
    EditOfsetH->show();
    LabelOfsetH->show();
    // Types 1 and 2 show one offset, so the second field is hidden. It was shown just before,
    // because the previously chosen type may have hidden it.
    if (typ >= 1 && typ <= 4) {
        regulaOfsetow();
        if (typ <= 2) {
            EditOfsetH->hide();
            LabelOfsetH->hide();
        }
    }
    if (typ == 7) regulaOfsetow();
    // 10, 11.
    if (typ == 9 && k > 1) CheckDrzwi->hide();
    if (typ == 13 || typ == 14) Alarmy.grupaT->hide();
    // 12.
    if (w({3, 4, 5, 7, 9, 18, 28})) {
        Alarmy.grupaH->show();
        PanelWartosc2->show();
    } else if (typ == 11) {
        // Type 11 keeps the second value's panel although it has no second alarm group. On channel
        // 4 the first alarm group goes too, along with the unit group.
        Alarmy.grupaH->hide();
        PanelWartosc2->show();
        if (k == 4) Alarmy.grupaT->hide();
    } else if (w({1, 2, 6, 8, 10, 12, 13, 14, 15})) {
        Alarmy.grupaH->hide();
        PanelWartosc2->hide();
    }
    // 13.
    ButtonChrono->setVisible(typ == 5 || typ == 6);
    // 14.
    if (w({8, 9, 10, 11, 16, 17, 23})) {
        ButtonJednostka->hide();
        GroupJednostka->setVisible(!(typ == 11 && k == 4));
        ButtonOdswiez->hide();
        ButtonKasujLicznik->hide();
    } else {
        ButtonJednostka->show();
        GroupJednostka->hide();
    }
    // 15 to 20.
    if (typ == 21) {
        ButtonKonfigLicznik->show();
        ButtonJednostka->hide();
        GroupJednostka->hide();
    }
    if (typ == 13 || typ == 14) ButtonJednostka->hide();
    // Channel 1 of type 15 picks its unit from the group, other channels through the button.
    if (typ == 15) {
        ButtonJednostka->setVisible(k != 1);
        GroupJednostka->setVisible(k == 1);
    }
    if (typ == 19) {
        LabelCzest->setText(QStringLiteral("MM:SS"));
        GroupJednostka->hide();
        ButtonJednostka->hide();
        ButtonChrono->hide();
    }
    if (typ == 22) ButtonJednostka->hide();
    // Stands last so that no rule above can bring back the alarm groups, the unit controls or the
    // offsets page for this type.
    if (typ == 31) {
        ButtonJednostka->hide();
        GroupJednostka->hide();
        Alarmy.grupaT->hide();
        Alarmy.grupaH->hide();
        Notebook->setTabVisible(Notebook->indexOf(StronaOfsety), false);
    }
}

// The controller's type decides the sensor's type: 1 gives type 5, 8 gives type 18, and 0 or 2 to
// 7 go through the lookup in TypyUrzadzen. For other controller types the chosen sensor type
// stays. Nothing happens during loading or for a sensor without a controller.
void TFkonfigCzujnik::ZmianaCentralki() {
    if (start || !podlaczony()) return;
    const int tc = centralka().typ;
    if (tc == 1 || tc == 8) {
        ComboTyp->setCurrentIndex(tc == 1 ? 5 : 18);
        ButtonJednostka->show();
        ButtonOdswiez->show();
        ButtonKasujLicznik->show();
    } else if (tc >= 0 && tc <= 7) {
        ComboTyp->setCurrentIndex(TypyUrzadzen::TypCzujnikaDlaCentralki(tc));
        ButtonJednostka->setVisible(tc != 7);
        ButtonOdswiez->hide();
        ButtonKasujLicznik->hide();
        EditCzest->setEnabled(!CheckGrupaCzest->isChecked());
    }
}

// A reference sensor has a fixed interval of one minute. When the setting is off, the field
// returns to CoileRej, the interval as loaded and not the last one typed, or to "00:30" when none
// was loaded. It can be edited only with direct access and without a frequency group.
void TFkonfigCzujnik::regulaWzorcowego() {
    if (CheckWzorcowy->isChecked()) {
        EditCzest->setText(QStringLiteral("00:01"));
        EditCzest->setEnabled(false);
        ustawBiale(EditCzest, false);
        return;
    }
    EditCzest->setText(CoileRej.isEmpty() ? QStringLiteral("00:30") : CoileRej);
    if (bezposredni()) {
        ustawBiale(EditCzest, true);
        EditCzest->setEnabled(!CheckGrupaCzest->isChecked());
    } else {
        EditCzest->setEnabled(false);
        ustawBiale(EditCzest, false);
    }
}

// A frequency group takes the interval out of the user's hands and puts "00:01" into the field.
// The change flag is raised only when the text really differs, so applying the rule twice does not
// report a second change. Leaving the group opens the field but does not bring back the earlier
// text.
void TFkonfigCzujnik::regulaGrupyCzest() {
    if (CheckGrupaCzest->isChecked()) {
        ComboGrupaCzest->setEnabled(true);
        EditCzest->setEnabled(false);
        if (EditCzest->text() != QLatin1String("00:01")) {
            EditCzest->setText(QStringLiteral("00:01"));
            bylaZmienionyCzest = true;
        }
    } else {
        ComboGrupaCzest->setEnabled(false);
        EditCzest->setEnabled(true);
    }
}

// Levels come either from the address group or from the sensor's own settings, so one set of
// controls is open at a time.
void TFkonfigCzujnik::regulaGrupyAdr() {
    const bool on = CheckGrupaAdr->isChecked();
    ButtonPoziomy->setEnabled(!on);
    ComboGrupaAdr->setEnabled(on);
    ButtonPokazGrupy->setEnabled(on);
}

void TFkonfigCzujnik::WyjscieZCzestotliwosci() {
    const QString t = EditCzest->text();
    const int godz = t.mid(0, 2).trimmed().toInt();
    if (godz > 3) {
        // Minutes are dropped from 4 hours up, so "05:30" becomes "05:00" and the field shows what
        // minutyCzestotliwosci will return.
        EditCzest->setText(t.mid(0, 2) + QStringLiteral(":00"));
        // A device that counts its interval to 4 hours holds no whole hours beyond: the OK refuses those
        // with the field's range instead of promising them.
        if (godz == 4 || !czestotliwoscDoCzterechGodzin())
            PokazWiadomosc(
                QStringLiteral("UWAGA! Częstotliwość powyżej 4 godz. będzie przetwarzana z rozdzielczością 1 godz."));
    }
}

// With direct access a changed address is written to the device at once, not at OK. On failure the
// field returns to the old address, so dialog and device still agree. A new sensor is skipped,
// since its address is stored together with its row.
void TFkonfigCzujnik::WyjscieZAdresu() {
    const int nowy = SpinAdres->value();
    if (NumerWBazie == -1 || nowy == adresRS485) return;
    if (bezposredni()) {
        if (ZadajPytanie(QStringLiteral("Czy zmienić adres urządzenia?")) == OdpowiedzTak) {
            const Polecenie polecenie(*this);
            if (!polecenie) return;
            // The device still listens at its old address, so the command goes there and carries
            // the new one as data.
            const uint8_t stary = uint8_t(adresRS485);
            const TParamTrans t = transWlasna();
            if (zapisKod([&] { return ZapiszAdresQVTPonow(stary, uint8_t(nowy), t); }) != 0) {
                // The window was closed during the write, so neither a message nor a change of the
                // controls follows.
                if (przerwane) return;
                PokazInfo(QStringLiteral("Nie udało się zmienić adresu"));
                SpinAdres->setValue(adresRS485);
                return;
            }
            // The device answers only at its new address from now on: the row follows at once, so
            // that a cancelled window does not lose the sensor.
            ZapiszWBazie(QStringLiteral("update czujniki set ADRESRS485 = :ADRES where nr_czujnika = :NR"),
                         {{"ADRES", nowy}, {"NR", NumerWBazie}});
        }
    }
    // Also reached without a device write; the address then gets into the row through
    // ZapiszCzujnikDoBazy, and remembering it here keeps the next exit from the field from asking
    // again.
    adresRS485 = nowy;
}

// ---- storing ----

bool TFkonfigCzujnik::SprawdzDane() {
    if (ComboTyp->currentIndex() <= 0) {
        PokazInfo(QStringLiteral("Proszę wybrać typ urządzenia"));
        return false;
    }
    if (podlaczony() && (ComboCentralka->currentIndex() < 0 || centralka().nr <= 0)) {
        PokazInfo(QStringLiteral("Proszę wybrać centralkę"));
        return false;
    }
    const QString skutek = QStringLiteral("Nic nie zapisano.");
    return PozycjaNaLinii(skutek) && PozycjaWKluczuStron(skutek) && slotRemoteWZakresie();
}

std::optional<ZakresPolaUrzadzenia> TFkonfigCzujnik::zakresPozycji() const {
    // An empty result means that the line sets no limit, as for a sensor without a controller; it
    // does not mean that the position is wrong.
    if (!podlaczony()) return std::nullopt;
    const int typ = ComboTyp->currentIndex();
    switch (centralka().typ) {
    case TypyUrzadzen::Klempos:
    case TypyUrzadzen::KerrowinZQ:
        // One byte: the sensor's number in the alarm, offset and reading frames.
        return ZakresPolaUrzadzenia{0, 255, 0};
    case TypyUrzadzen::DoziRazav:
    case TypyUrzadzen::VivoVJ:
    case TypyUrzadzen::PavonaPlus:
        // Two bytes, the position itself.
        return ZakresPolaUrzadzenia{0, 65535, 0};
    case TypyUrzadzen::Omnibloc: {
        // Two bytes. The wired frames, which every type but 28 gets, carry the position minus one;
        // the radio frames of types 28, 30 and 31 the position itself.
        const bool radiowe = typ == 28 || typ == 30 || typ == 31;
        // For a wired type the highest position, 65536, travels as 65535 and so still fits the two
        // bytes.
        return ZakresPolaUrzadzenia{typ == 28 ? 0.0 : 1.0, radiowe ? 65535.0 : 65536.0, 0};
    }
    case TypyUrzadzen::OmniblocRemote:
        return ZakresPozycjiRemote(typ);
    default:
        return std::nullopt;
    }
}

bool TFkonfigCzujnik::pozycjaMiesciSie() const {
    const auto z = zakresPozycji();
    return !z || (kanal() >= z->od && kanal() <= z->doWart);
}

bool TFkonfigCzujnik::PozycjaNaLinii(const QString& skutek) {
    if (pozycjaMiesciSie()) return true;
    // The range can be dereferenced here because pozycjaMiesciSie returns true whenever there is
    // none.
    PokazInfo(TekstPozaZakresem(QStringLiteral("Pozycja w centralce"), kanal(), *zakresPozycji(), skutek, 0));
    return false;
}

bool TFkonfigCzujnik::PozycjaWKluczuStron(const QString& skutek) {
    // A page key of controller and position holds the position below the next controller's keys.
    if (!kluczStronZPozycji() || kanal() < MnoznikKluczaStron) return true;
    PokazInfo(TekstPozaZakresem(QStringLiteral("Pozycja w centralce"), kanal(), {0, double(MnoznikKluczaStron - 1), 0},
                                skutek, 0));
    return false;
}

bool TFkonfigCzujnik::slotRemoteWZakresie() {
    // A remote recorder gets the row only through its configuration image.
    if (!podlaczony() || centralka().typ != TypyUrzadzen::OmniblocRemote) return true;
    // The image's fields are filled from the controls, not from the stored row, so that a value
    // which does not fit is refused before the row changes. The units must match the row's:
    // offsets in tenths, rounded so that -0.5 becomes -5, and the interval in minutes.
    UstawieniaSlotuRemote u;
    u.typCzujnika = ComboTyp->currentIndex();
    u.pozycja = kanal();
    u.ofsetT = int(std::lround(EditOfsetT->value() * 10));
    u.ofsetH = int(std::lround(EditOfsetH->value() * 10));
    u.coilerej = minutyCzestotliwosci();
    u.alarmT = Alarmy.T->isChecked() ? 1 : 0;
    u.alarmH = Alarmy.H->isChecked() ? 1 : 0;
    u.tMin = Alarmy.Tmin->value();
    u.tMax = Alarmy.Tmax->value();
    u.hMin = Alarmy.Hmin->value();
    u.hMax = Alarmy.Hmax->value();
    u.czas = Alarmy.czas->value();
    const auto pole = PoleSlotuRemotePozaZakresem(u);
    if (!pole) return true;
    PokazInfo(TekstPozaZakresem(*pole, QStringLiteral("Nic nie zapisano.")));
    return false;
}

// Stores the dialog in stages: the main row, the reference, group and name fields, two further
// alarm levels, then the port. Each later statement needs the number returned by the first. The
// stages are separate calls, so false can also mean that part of the data has been stored already.
bool TFkonfigCzujnik::ZapiszCzujnikDoBazy() {
    if (!SprawdzDane() || !DMbazy) return false;
    const int typ = ComboTyp->currentIndex();
    TDaneCzujnika d;
    d.nr_czujnika = NumerWBazie;
    d.nazwa = EditNazwa->text();
    d.typ_czujnika = typ;
    d.port = wybranyPort();
    d.trans = ComboPredkosc->currentIndex();
    d.coilerej = minutyCzestotliwosci();
    d.adresRS = SpinAdres->value();
    d.DoCentrli = podlaczony() ? 1 : 0;
    // Without a controller the number is stored as 0, whatever the hidden controller box still
    // shows.
    d.Nr_centr = podlaczony() ? centralka().nr : 0;
    d.aktywny = CheckAktywny->isChecked() ? 1 : 0;
    d.AlarmTA = Alarmy.T->isChecked() ? 1 : 0;
    d.AlarmHA = Alarmy.H->isChecked() ? 1 : 0;
    d.AlarmTmin = Alarmy.Tmin->value();
    d.AlarmTmax = Alarmy.Tmax->value();
    d.AlarmHmin = Alarmy.Hmin->value();
    d.AlarmHmax = Alarmy.Hmax->value();
    // These types take their unit from the box in the dialog; for the others the code held in
    // jedn1 is stored, as the box is not their source.
    d.jedn1 = (typ == 8 || typ == 10 || typ == 11 || typ == 16 || typ == 23) ? ComboJednostka->currentIndex()
                                                                              : int(jedn1);
    d.jedn2 = int(jedn2);
    d.NR_W_CENTRALCE = kanal();
    d.czas_trwania_alarmu = Alarmy.czas->value();
    d.alarmDrzwiAkt = CheckDrzwi->isChecked() ? 1 : 0;
    // Kept because NumerWBazie is replaced below: the main window is told the number the dialog
    // had before saving, which is -1 for a new sensor.
    const int przekazany = NumerWBazie;
    const int nr = DMbazy->zapiszCzujnik(d);
    bool wynik = false;
    if (nr > 0) {
        NumerWBazie = nr;
        if (FMain) FMain->AktualizujDaneCzujnika(przekazany, d.nazwa, typ);
        // A checked group without a selected entry gives 0, which loads as no group.
        const int grAdr = CheckGrupaAdr->isChecked() ? std::max(0, ComboGrupaAdr->currentData().toInt()) : 0;
        const int grCz = CheckGrupaCzest->isChecked() ? std::max(0, ComboGrupaCzest->currentData().toInt()) : 0;
        wynik = ZapiszWBazie(QStringLiteral("update czujniki set WZORCOWY = :W, UZYWA_GRUPY_ADR = :GA, "
                                            "UZYWA_GRUPY_CZEST = :GC, NAZWA_D1 = :D1, NAZWA_D2 = :D2 where nr_czujnika = :NR"),
                             {{"W", CheckWzorcowy->isChecked() ? 1 : 0},
                              {"GA", grAdr},
                              {"GC", grCz},
                              {"D1", EditNazwaD1->text()},
                              {"D2", EditNazwaD2->text()},
                              {"NR", nr}});
        // The call stands before "&& wynik" so that it runs even after an earlier failure. With
        // the operands swapped, one failed statement would skip the remaining thresholds.
        wynik = zapiszProgi(Prealarmy, QStringLiteral("PREALARM_"), QStringLiteral("czas_trwania_prealarmu"), nr) && wynik;
        wynik = zapiszProgi(DeadAlarmy, QStringLiteral("DEAD_ALARM_"), QStringLiteral("czas_trwania_deadalarmu"), nr) &&
                wynik;
    }
    // A sensor on its own USB adapter keeps its port at the next start only through its "[Porty]" line.
    QString powod;
    // The port line is written only after every row write has succeeded; a failure here makes the
    // whole save count as failed, although the row itself is stored.
    if (wynik && !podlaczony() && !ZapiszPortUrzadzenia(portyCOM, d.port, &powod)) {
        PokazInfo(TekstNieZapisanoPortu(QStringLiteral("COM%1").arg(d.port + 1), powod));
        wynik = false;
    }
    if (wynik && typ == 30) {
        // Both channel rows of a PAVONA+ device record at the same interval.
        wynik = ZapiszWBazie(QStringLiteral("update czujniki set coilerejestracja = :MIN where NUMER_SERYJNY = :SER and "
                                            "TYP_CZUJNIKA = 30 and NR_CENTRALKI = :NRC"),
                             {{"MIN", d.coilerej}, {"SER", EditAdres->text()}, {"NRC", d.Nr_centr}});
    }
    return wynik;
}

// Column names cannot be bound as parameters, so the prefix and the duration column are put into
// the text and must come from constants, as they do in ZapiszCzujnikDoBazy. With "PREALARM_" the
// first column becomes PREALARM_T_AKTYWNY. The values themselves are bound.
bool TFkonfigCzujnik::zapiszProgi(const Progi& p, const QString& prefiks, const QString& czas, int nr) {
    return ZapiszWBazie(QStringLiteral("update czujniki set %1T_AKTYWNY = :TA, %1H_AKTYWNY = :HA, %1T_MIN = :TMIN, "
                                       "%1T_MAX = :TMAX, %1H_MIN = :HMIN, %1H_MAX = :HMAX, %2 = :CZAS where nr_czujnika = :NR")
                                      .arg(prefiks, czas),
                        {{"TA", p.T->isChecked() ? 1 : 0},
                         {"HA", p.H->isChecked() ? 1 : 0},
                         {"TMIN", p.Tmin->value()},
                         {"TMAX", p.Tmax->value()},
                         {"HMIN", p.Hmin->value()},
                         {"HMAX", p.Hmax->value()},
                         {"CZAS", p.czas->value()},
                         {"NR", nr}});
}

// Deleting first makes one path serve both a sensor with a counter row and one without. Both
// statements share a single commit, so the deletion is not committed without the new row.
bool TFkonfigCzujnik::zamienKonfiguracjeLicznika(int nr) {
    if (!DMbazy) return false;
    try {
        ZmianyBazy z(DMbazy->IBTransactionEdit());
        z.wykonaj(QStringLiteral("delete from KONFIG_LICZNIK where NR_CZUJNIKA = :NR"), {{"NR", nr}});
        z.wykonaj(QStringLiteral("insert into KONFIG_LICZNIK (NR_CZUJNIKA, PRZEL, JEDN_STALEJ, JEDN_WYSW) "
                                 "values (:NR, :PRZEL, :JEDN_STALEJ, :JEDN_WYSW)"),
                  {{"NR", nr},
                   {"PRZEL", FdaneLicznika.przel},
                   {"JEDN_STALEJ", FdaneLicznika.jednstalejLicz},
                   {"JEDN_WYSW", int(FdaneLicznika.jednwys)}});
        z.zatwierdz();
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

void TFkonfigCzujnik::zapiszZdarzenie(int id, const QString& opis) { ZapiszZdarzenie(id, opis); }

// The OK of the dialog: check the data, let the device take the settings, then store them. The
// device comes first so that a refusal there leaves the row unwritten by this method. Any failure
// keeps the window open with the user's entries; accept() is reached only at the very end.
void TFkonfigCzujnik::Button2Click() {
    const Polecenie polecenie(*this);
    if (!polecenie) return;
    // Incomplete data send nothing.
    if (!SprawdzDane()) return;
    // The ranges are checked before the first device step, since a refusal halfway would leave the
    // device with part of the settings.
    if (bezposredni() && (!SprawdzZakresy() || !KrokiUrzadzenia())) return;
    // Closed during the device steps: what the device took is in the row already.
    if (przerwane) return;
    // Success is told only once the device and every write of the row took the settings.
    bool zapisane = ZapiszCzujnikDoBazy();
    // Uses NumerWBazie, which for a new sensor holds its number only after the row has been stored
    // above.
    if (zapisane && ComboTyp->currentIndex() == 21) zapisane = zamienKonfiguracjeLicznika(NumerWBazie);
    // The device number can be edited only when Wczytaj opened it for a new sensor; for others the
    // stored one is left alone.
    if (zapisane && !EditKanal->isReadOnly())
        zapisane = ZapiszWBazie(QStringLiteral("update CZUJNIKI set NUMER_URZADZENIA = :NRU where NR_CZUJNIKA = :NR"),
                                {{"NRU", EditKanal->text()}, {"NR", NumerWBazie}});
    if (!zapisane) {
        PokazInfo(TekstBleduZapisuCzujnika());
        return;
    }
    if (bezposredni()) PokazWiadomosc(QStringLiteral("Dane zostały poprawnie wysłane do centrali"));
    if (bezposredni() && centralka().typ == TypyUrzadzen::OmniblocRemote &&
        (EditCzest->text() != CoileRej || bylazmianaNazwy || bylZmienionyAlarm)) {
        // Another sensor's row may hold what its slot cannot: then no image goes to the recorder.
        const QString odmowa = DMbazy->WystawRemoteKonfig(centralka().nr);
        if (!odmowa.isEmpty()) PokazInfo(odmowa);
    }
    // The list's activity state and the event log are updated after the save is known to have
    // succeeded, so a failed attempt leaves no entry here.
    if (FMain) FMain->UstawAktywnosc();
    zapiszZdarzenie(9, EditNazwa->text());
    accept();
}

// ---- window ----

void TFkonfigCzujnik::done(int wynik) {
    // The periodic read must not start another exchange while the window goes away. The box is
    // cleared with its signals blocked, so its handlers do not react to a change that the user did
    // not make.
    TimerOdczytu->stop();
    CheckCzytaj->blockSignals(true);
    CheckCzytaj->setChecked(false);
    CheckCzytaj->blockSignals(false);
    OknoWymiany::done(wynik);
}

// Lets one command at a time use the line. A second one started while the first is running returns
// here without permission, and its caller leaves quietly. Otherwise przerwane is reset for the new
// command, so the flag tells about this command alone.
TFkonfigCzujnik::Polecenie::Polecenie(TFkonfigCzujnik& o) : o_(o) {
    if (o.polecenieTrwa_) return;
    o.polecenieTrwa_ = moje_ = true;
    o.przerwane = false;
    // A local event loop waits for the live read to finish, asking every 20 ms. The window keeps
    // handling events meanwhile, so it can be closed here; the command is then marked as
    // interrupted and gets no permission.
    if (o.wymienia()) {
        // The live read ends within its tries; the command follows it on the line.
        QEventLoop petla;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, &petla, [&] {
            if (!o.wymienia()) petla.quit();
        });
        t.start(20);
        petla.exec();
        if (o.zamykane()) {
            o.przerwane = true;
            return;
        }
    }
    wolno_ = true;
}

// Only the object that took the command releases it. A refused second one is destroyed while the
// first still runs, and clearing the flag there would let a third command in.
TFkonfigCzujnik::Polecenie::~Polecenie() {
    if (moje_) o_.polecenieTrwa_ = false;
}

// Once one step has been interrupted, the following ones return -1 without touching the line, so a
// chain of steps needs no check of its own between them. The code of an exchange is returned even
// if the window was closed during it, which is why callers look at przerwane as well as at the
// result.
int TFkonfigCzujnik::wymienKod(const std::function<int()>& praca) {
    if (przerwane) return -1;
    int w = -1;
    if (!wymien([&] { w = praca(); })) przerwane = true;
    return w;
}

int TFkonfigCzujnik::zapisKod(const std::function<int()>& zapis) {
    return wymienKod([&] {
        // Created inside the work passed to wymienKod, so it covers exactly the time of the write
        // and not the steps around it.
        const ProbyDoKonca doKonca;
        return zapis();
    });
}

// Each shortcut returns at once, so a handled key does not reach QDialog. Other keys go on to it,
// which keeps Escape and Enter working as in any dialog.
void TFkonfigCzujnik::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && e->key() == Qt::Key_E) return KasujRejestracje();
    if (ctrl && e->key() == Qt::Key_P) return WykazStron();
    if (ctrl && e->key() == Qt::Key_H) return SzukanieDziur();
    if (e->key() == Qt::Key_F1) return Pomoc();
    if (e->key() == Qt::Key_F10) return TrybSerwisowy();
    if (e->key() == Qt::Key_F12) return PokazOfsety();
    QDialog::keyPressEvent(e);
}

void TFkonfigCzujnik::Pomoc() {
    PokazPomoc(Notebook->currentWidget() == Alarmy.strona ? QStringLiteral("sundrel.chm::/alarmy.html")
                                                          : QStringLiteral("sundrel.chm::/konfiguracjaczujnika.html"));
}

// Frees the controller box whatever the rules have set and shows the frame label.
void TFkonfigCzujnik::TrybSerwisowy() {
    LabelRamki->show();
    ComboCentralka->setEnabled(true);
}

void TFkonfigCzujnik::PokazOfsety() {
    const int typ = ComboTyp->currentIndex();
    // For types 5 and 6 ZmianaTypu leaves the offsets page hidden, and this key brings it up. The
    // right is still required for the page, and without direct access the fields can be read but
    // not changed.
    if (typ != 5 && typ != 6) return;
    if (Wspolne::PrawaUzytkownika.load() & 1) Notebook->setTabVisible(Notebook->indexOf(StronaOfsety), true);
    if (bezposredni()) ButtonWyslijOfsety->show();
    EditOfsetT->setReadOnly(!bezposredni());
    EditOfsetH->setReadOnly(!bezposredni());
}

void TFkonfigCzujnik::KasujRejestracje() {
    if (ZadajPytanie(QStringLiteral("Czy usunąć wszystkie rejestracje czujnika?")) != OdpowiedzTak) return;
    // A new sensor has no number above 0, so nothing is deleted for it even after the user agrees.
    if (NumerWBazie > 0 && DMbazy && !DMbazy->KasujDaneCzujnika(NumerWBazie))
        PokazInfo(QStringLiteral("Nie udało się usunąć wszystkich rejestracji czujnika z bazy danych"));
}

void TFkonfigCzujnik::SzukanieDziur() { PokazSzukanieDziur(NumerWBazie); }

void TFkonfigCzujnik::Chronologizacja() {
    // Both dates are passed empty; the sensor is identified by its row number and its position in
    // the controller.
    PokazChronologizacje(NumerWBazie, kanal(), QDateTime(), QDateTime());
}

void PokazKonfiguracjeCzujnika(uint8_t, int32_t nr, uint8_t tryb) {
    TFkonfigCzujnik okno;
    QString blad;
    // A failed load never shows the window: its fields would hold defaults or only part of the
    // row, and OK would store them over the sensor's real settings.
    if (!okno.Wczytaj(nr, tryb, &blad)) {
        PokazInfo(QStringLiteral("Nie można odczytać ustawień czujnika z bazy danych (%1).").arg(blad));
        return;
    }
    if (hakOkna) {
        hakOkna(okno);
        okno.reject();
        return;
    }
    WykonajModalnie(okno);
}
