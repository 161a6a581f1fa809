// The sensor dialog's controls, built in code: the tabs with their fields and buttons, the alarm and
// pre-alarm limits, the type, unit and speed lists, and what each control runs when it changes. The
// dialog's rules, loading and storing are in konfigczujnik.cpp, its device exchanges in
// konfigczujnikodczyt.cpp and konfigczujnikwysylanie.cpp.

#include "konfigczujnik.h"

#include "adresypowiadomien.h"
#include "fmain.h"
#include "komunikacja.h"
#include "typyurzadzen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// An entry's place is its item index in ComboJednostka, and the text alone does not identify a
// unit: "l/min" stands at 27, 28 and 29, and "m3/min" at 20 and again at 32 to 34. An entry put in
// the middle shifts the index of every unit after it, so a new one belongs at the end.
const char* const jednostki[] = {
    "C",       "F",          "%",         "bar",        "K",          "%PH",        "%RH",        "atm",
    "Pa",      "hPa",        "kPa",       "s",          "min",        "h",          "KG",         "kG",
    "m3/h",    "x.x",        "x.xx",      "x",          "m3/min",     "dm3/min",    "dm3/h",      "dm3",
    "m3",      "x100 l/min", "x10 l/min", "l/min",      "l/min",      "l/min",      "x100 m3/min", "x10 m3/min",
    "m3/min",  "m3/min",     "m3/min",    "x100 ml/min", "x10 ml/min", "ml/min",    "ml/min",     "ml/min",
    "ml",      "ppm",        "x.xxx"};
// zbuduj picks the default speed by position, not by text: index 6 is 9600. A speed inserted
// before it would silently change that default.
const char* const predkosci[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                 "19200", "38400", "56000", "57600", "115200", "128000", "256000"};

// One edit for a limit, used for temperature and humidity alike. Its range is wider than the
// fields the devices take: 5000 can be typed here, while a limit sent in tenths as a signed 16-bit
// number ends at 3276.7. SprawdzZakresy refuses such a value according to the device's family.
QDoubleSpinBox* nowyProg(QWidget* rodzic) {
    auto* e = new QDoubleSpinBox(rodzic);
    e->setRange(-10000, 10000);
    // The limit columns keep two decimal places.
    e->setDecimals(2);
    return e;
}
}  // namespace

// Builds one limit page and adds it at the end of Notebook, which must already exist. The returned
// Progi holds only pointers to the controls; the widgets belong to the page. The order of the
// calls is therefore the order of the tabs.
TFkonfigCzujnik::Progi TFkonfigCzujnik::zbudujProgi(const QString& tytul) {
    Progi p;
    p.strona = new QWidget;
    auto* uklad = new QVBoxLayout(p.strona);
    // The pointers come in by reference, so a call fills the members of p directly: once for the
    // temperature group, once for the humidity group.
    auto grupa = [&](const QString& nazwa, QGroupBox*& g, QCheckBox*& box, QDoubleSpinBox*& a, QDoubleSpinBox*& b) {
        g = new QGroupBox(nazwa, p.strona);
        auto* f = new QFormLayout(g);
        box = new QCheckBox(QStringLiteral("Włączony"), g);
        a = nowyProg(g);
        b = nowyProg(g);
        f->addRow(box);
        f->addRow(QStringLiteral("Próg dolny:"), a);
        f->addRow(QStringLiteral("Próg górny"), b);
        uklad->addWidget(g);
        // The signal is clicked, not toggled: setChecked from code does not raise it, so filling
        // the page from a row does not count as a change of the box. The handler copies the
        // pointers, because g, box, a and b refer into the local p, which is gone when the user
        // clicks.
        connect(box, &QCheckBox::clicked, this, [this, box, a, b] {
            // One flag serves all three limit pages. KrokiUrzadzenia sends limits only when it is
            // set, so a change on "Prealarmy" alone also sends the page "Alarmy" again.
            bylZmienionyAlarm = true;
            if (bezposredni()) kolorujGrupe(box, a, b);
        });
        // Unlike clicked, valueChanged also comes from setValue in code whenever the number really
        // changes, for instance when jakWUrzadzeniu rounds 21.52 to 21.5. Code that fills these
        // edits and needs the flag clear has to clear it afterwards.
        for (QDoubleSpinBox* e : {a, b})
            connect(e, &QDoubleSpinBox::valueChanged, this, [this] { bylZmienionyAlarm = true; });
    };
    grupa(QStringLiteral(" Alarm temperatury "), p.grupaT, p.T, p.Tmin, p.Tmax);
    grupa(QStringLiteral(" Alarm wilgotności  "), p.grupaH, p.H, p.Hmin, p.Hmax);
    p.czas = new QSpinBox(p.strona);
    // Families that keep the delay in one byte take at most 255, so 300 is accepted here but
    // refused by SprawdzZakresy for them.
    p.czas->setRange(0, 600);
    // Set before the connect below, so the default does not mark the alarms as changed.
    p.czas->setValue(1);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Czas trwania [min]:"), p.czas);
    uklad->addLayout(f);
    connect(p.czas, &QSpinBox::valueChanged, this, [this] { bylZmienionyAlarm = true; });
    // The page was created without a parent; addTab hands it to the tab widget, which deletes it
    // from then on.
    Notebook->addTab(p.strona, tytul);
    return p;
}

// Creates the controls first and connects most of the handlers last, so the starting texts,
// indexes and disabled states set here do not run the dialog's rules or mark anything as changed.
// A new default belongs before the handlers section. The limit pages are the exception:
// zbudujProgi connects their controls itself.
void TFkonfigCzujnik::zbuduj() {
    setWindowTitle(QStringLiteral("Konfiguracja czujnika"));
    auto* uklad = new QVBoxLayout(this);

    // Live values.
    auto* gora = new QHBoxLayout;
    LabelWartosc1 = new QLabel(QStringLiteral("- -"), this);
    LabelStatus = new QLabel(QString(), this);
    PanelWartosc2 = new QWidget(this);
    auto* p2 = new QHBoxLayout(PanelWartosc2);
    LabelWartosc2 = new QLabel(QStringLiteral("- -"), PanelWartosc2);
    p2->addWidget(LabelWartosc2);
    auto* kol1 = new QVBoxLayout;
    kol1->addWidget(LabelWartosc1);
    kol1->addWidget(LabelStatus);
    gora->addLayout(kol1);
    gora->addWidget(PanelWartosc2);
    uklad->addLayout(gora);

    Notebook = new QTabWidget(this);
    uklad->addWidget(Notebook);

    // "Dane czujnika".
    StronaDane = new QWidget;
    auto* dane = new QFormLayout(StronaDane);
    EditNazwa = new QLineEdit(StronaDane);
    EditNazwa->setMaxLength(200);
    dane->addRow(QStringLiteral("Nazwa:"), EditNazwa);
    ComboTyp = new QComboBox(StronaDane);
    // The item index is the device type number: the sending code compares currentIndex() with
    // values such as 18, 28 and 30. The order of this list must therefore match those numbers.
    ComboTyp->addItems(TypyUrzadzen::TypyCzujnikaDialogu());
    ComboTyp->setEnabled(false);
    dane->addRow(QStringLiteral("Typ:"), ComboTyp);
    CheckAktywny = new QCheckBox(QStringLiteral("Czujnik aktywny"), StronaDane);
    CheckCzytaj = new QCheckBox(QStringLiteral("Czytaj automatycznie"), StronaDane);
    CheckWzorcowy = new QCheckBox(QStringLiteral("Czujnik wzorcowy"), StronaDane);
    CheckPodlaczony = new QCheckBox(QStringLiteral("Podłączony do centralki"), StronaDane);
    // Disabled for the user only. A setChecked from code still raises toggled, which switches the
    // connection page through UstawStronePolaczenia.
    CheckPodlaczony->setEnabled(false);
    for (QCheckBox* c : {CheckAktywny, CheckCzytaj, CheckWzorcowy, CheckPodlaczony}) dane->addRow(c);
    LabelRejestracja = new QLabel(QStringLiteral("Rejestracja co"), StronaDane);
    auto* czest = new QHBoxLayout;
    EditCzest = new QLineEdit(StronaDane);
    // The mask fixes the colon and admits digits only, but sets no range: 99:75 passes it. The
    // colon is part of text(), which WyslijCzestotliwosc compares with "00:00" and with CoileRej.
    EditCzest->setInputMask(QStringLiteral("00:00"));
    EditCzest->setText(QStringLiteral("00:30"));
    LabelCzest = new QLabel(QStringLiteral("HH:MM"), StronaDane);
    czest->addWidget(EditCzest);
    czest->addWidget(LabelCzest);
    dane->addRow(LabelRejestracja, czest);
    CheckGrupaCzest = new QCheckBox(QStringLiteral("Z grupy godzinowej"), StronaDane);
    ComboGrupaCzest = new QComboBox(StronaDane);
    ComboGrupaCzest->setEnabled(false);
    dane->addRow(CheckGrupaCzest, ComboGrupaCzest);
    CheckGrupaAdr = new QCheckBox(QStringLiteral("Pobierz z grupy"), StronaDane);
    ComboGrupaAdr = new QComboBox(StronaDane);
    ButtonPokazGrupy = new QPushButton(QStringLiteral("Pokaż"), StronaDane);
    auto* grAdr = new QHBoxLayout;
    grAdr->addWidget(ComboGrupaAdr);
    grAdr->addWidget(ButtonPokazGrupy);
    dane->addRow(CheckGrupaAdr, grAdr);
    ButtonPoziomy = new QPushButton(QStringLiteral("Poziomy alarmowania"), StronaDane);
    dane->addRow(ButtonPoziomy);
    GroupJednostka = new QGroupBox(QStringLiteral(" Jednostka "), StronaDane);
    auto* gj = new QVBoxLayout(GroupJednostka);
    ComboJednostka = new QComboBox(GroupJednostka);
    for (const char* j : jednostki) ComboJednostka->addItem(QString::fromUtf8(j));
    gj->addWidget(ComboJednostka);
    dane->addRow(GroupJednostka);
    GroupJednostka->hide();

    NotebookPolaczenie = new QTabWidget(StronaDane);
    StronaCentralka = new QWidget;
    auto* fc = new QFormLayout(StronaCentralka);
    ComboCentralka = new QComboBox(StronaCentralka);
    ComboCentralka->setEnabled(false);
    EditAdres = new QLineEdit(StronaCentralka);
    EditAdres->setReadOnly(true);
    EditKanal = new QLineEdit(StronaCentralka);
    EditKanal->setReadOnly(true);
    SpinWCentralce = new QSpinBox(StronaCentralka);
    SpinWCentralce->setRange(0, 100000000);
    // This field is in no layout, so without hide() it would be drawn in the page's top left
    // corner over the form.
    SpinWCentralce->hide();
    fc->addRow(QStringLiteral("Centralka:"), ComboCentralka);
    fc->addRow(QStringLiteral("Adres:"), EditAdres);
    fc->addRow(QStringLiteral("Kanał pomiarowy:"), EditKanal);
    NotebookPolaczenie->addTab(StronaCentralka, QStringLiteral("Centralka"));
    StronaBezCentralki = new QWidget;
    auto* fb = new QFormLayout(StronaBezCentralki);
    ComboCOM = new QComboBox(StronaBezCentralki);
    ComboPredkosc = new QComboBox(StronaBezCentralki);
    for (const char* p : predkosci) ComboPredkosc->addItem(QString::fromLatin1(p));
    // Position 6 in predkosci, that is 9600.
    ComboPredkosc->setCurrentIndex(6);
    SpinAdres = new QSpinBox(StronaBezCentralki);
    // The exchanges pass the sensor's own address as uint8_t, so 255 is the last usable number;
    // 256 would turn into 0.
    SpinAdres->setRange(0, 255);
    fb->addRow(QStringLiteral("Port COM:"), ComboCOM);
    fb->addRow(QStringLiteral("Prędkość transmisji:"), ComboPredkosc);
    fb->addRow(QStringLiteral("Adres RS-485: "), SpinAdres);
    NotebookPolaczenie->addTab(StronaBezCentralki, QStringLiteral("BezCentralki"));
    dane->addRow(NotebookPolaczenie);
    CheckDrzwi = new QCheckBox(QStringLiteral("Alarmować stan drzwi"), StronaDane);
    dane->addRow(CheckDrzwi);
    Notebook->addTab(StronaDane, QStringLiteral("Dane czujnika"));

    // The tab title is also part of the messages: SprawdzZakresy reads it back with tabText to
    // name a field, as in "Alarmy, alarm temperatury, próg dolny".
    Alarmy = zbudujProgi(QStringLiteral("Alarmy"));
    Prealarmy = zbudujProgi(QStringLiteral("Prealarmy"));
    DeadAlarmy = zbudujProgi(QStringLiteral("Alarm drugi próg"));

    StronaOfsety = new QWidget;
    auto* fo = new QFormLayout(StronaOfsety);
    EditOfsetT = new QDoubleSpinBox(StronaOfsety);
    // Narrower than the bounds WyslijOfsety applies itself, 20 or 120 by type. setValue stops at
    // this range too, so while it stands, an offset of 15.0 read from a device shows as 12.0.
    EditOfsetT->setRange(-12, 12);
    // One place, because the offset travels in tenths: 1.5 is sent as 15.
    EditOfsetT->setDecimals(1);
    EditOfsetH = new QDoubleSpinBox(StronaOfsety);
    EditOfsetH->setRange(-10, 10);
    EditOfsetH->setDecimals(1);
    LabelOfsetH = new QLabel(QStringLiteral("Ofset wilgotności:"), StronaOfsety);
    ButtonWyslijOfsety = new QPushButton(QStringLiteral("Wyślij ofsety"), StronaOfsety);
    ButtonWyslijOfsety->hide();
    ButtonStartRej = new QPushButton(QStringLiteral("Start rejestracji"), StronaOfsety);
    ButtonStopRej = new QPushButton(QStringLiteral("Stop rejestracji"), StronaOfsety);
    fo->addRow(QStringLiteral("Ofset temperatury:"), EditOfsetT);
    fo->addRow(LabelOfsetH, EditOfsetH);
    fo->addRow(ButtonWyslijOfsety);
    fo->addRow(ButtonStartRej);
    fo->addRow(ButtonStopRej);
    Notebook->addTab(StronaOfsety, QStringLiteral("Ofsety"));
    // Must follow addTab, since indexOf gives -1 for a page not yet added. A hidden tab keeps its
    // index, so showing it later moves no other tab.
    Notebook->setTabVisible(Notebook->indexOf(StronaOfsety), false);

    StronaInformacje = new QWidget;
    auto* fi = new QFormLayout(StronaInformacje);
    EditDataProdukcji = new QLineEdit(StronaInformacje);
    EditDataProdukcji->setReadOnly(true);
    EditWersja = new QLineEdit(StronaInformacje);
    EditWersja->setReadOnly(true);
    EditNazwaD1 = new QLineEdit(StronaInformacje);
    EditNazwaD1->setMaxLength(100);
    EditNazwaD2 = new QLineEdit(StronaInformacje);
    EditNazwaD2->setMaxLength(100);
    fi->addRow(QStringLiteral("Data produkcji:"), EditDataProdukcji);
    fi->addRow(QStringLiteral("Wersja programu:"), EditWersja);
    fi->addRow(QStringLiteral("Nazwa wejścia 1:"), EditNazwaD1);
    fi->addRow(QStringLiteral("Nazwa wejścia 2:"), EditNazwaD2);
    Notebook->addTab(StronaInformacje, QStringLiteral("Informacje dodatkowe"));
    Notebook->setTabVisible(Notebook->indexOf(StronaInformacje), false);

    auto* przyciski = new QHBoxLayout;
    ButtonJednostka = new QPushButton(QStringLiteral("Ustaw jednostkę temp."), this);
    ButtonChrono = new QPushButton(QStringLiteral("Wykonaj chronologizację"), this);
    ButtonOdswiez = new QPushButton(QStringLiteral("Odśwież rejestracje"), this);
    ButtonKasujLicznik = new QPushButton(QStringLiteral("Kasuj licznik rejestracji"), this);
    ButtonKonfigLicznik = new QPushButton(QStringLiteral("Konfiguruj licznik"), this);
    ButtonStanLicznika = new QPushButton(QStringLiteral("Ustaw stan licznika"), this);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton* b : {ButtonJednostka, ButtonChrono, ButtonOdswiez, ButtonKasujLicznik, ButtonKonfigLicznik,
                           ButtonStanLicznika})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(ButtonOK);
    przyciski->addWidget(ButtonAnuluj);
    uklad->addLayout(przyciski);

    auto* pasek = new QHBoxLayout;
    LabelTryb = new QLabel(QString(), this);
    LabelRamki = new QLabel(QString(), this);
    LabelRamki->hide();
    pasek->addWidget(LabelTryb);
    pasek->addWidget(LabelRamki);
    pasek->addStretch();
    uklad->addLayout(pasek);

    TimerOdczytu = new QTimer(this);
    TimerOdczytu->setInterval(2000);
    // Fires once per start, so reads cannot pile up behind a slow device; each further read needs
    // another start().
    TimerOdczytu->setSingleShot(true);

    // ---- handlers ----
    connect(ButtonOK, &QPushButton::clicked, this, &TFkonfigCzujnik::Button2Click);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonJednostka, &QPushButton::clicked, this, &TFkonfigCzujnik::UstawJednostke);
    connect(ButtonChrono, &QPushButton::clicked, this, &TFkonfigCzujnik::Chronologizacja);
    connect(ButtonOdswiez, &QPushButton::clicked, this, &TFkonfigCzujnik::OdswiezRejestracje);
    connect(ButtonKasujLicznik, &QPushButton::clicked, this, &TFkonfigCzujnik::KasujLicznikRejestracji);
    connect(ButtonKonfigLicznik, &QPushButton::clicked, this, &TFkonfigCzujnik::KonfigurujLicznik);
    connect(ButtonStanLicznika, &QPushButton::clicked, this, &TFkonfigCzujnik::UstawStanLicznika);
    connect(ButtonWyslijOfsety, &QPushButton::clicked, this, &TFkonfigCzujnik::WyslijOfsety);
    // NumerWBazie is read at the click, not when connected, so a number assigned after the window
    // was built is the one used.
    connect(ButtonPoziomy, &QPushButton::clicked, this,
            [this] { PokazAdresyCzujnika(NumerWBazie); });
    connect(ButtonPokazGrupy, &QPushButton::clicked, this, [] { PokazGrupyAdresow(true); });
    connect(EditCzest, &QLineEdit::editingFinished, this, &TFkonfigCzujnik::WyjscieZCzestotliwosci);
    // textChanged also reports setText from code, including the return to CoileRej after a failed
    // write. The flag decides whether the radio configuration steps of KrokiUrzadzenia run.
    connect(EditCzest, &QLineEdit::textChanged, this, [this] { bylaZmienionyCzest = true; });
    connect(SpinAdres, &QSpinBox::editingFinished, this, &TFkonfigCzujnik::WyjscieZAdresu);
    // textEdited comes from the user's typing only, so a name set by code neither sets the flag
    // nor reaches the main window.
    connect(EditNazwa, &QLineEdit::textEdited, this, [this](const QString& n) {
        if (start) return;
        bylazmianaNazwy = true;
        // Runs at each edit, so the main window gets the new name before OK sends or stores it.
        if (FMain) FMain->AktualizujDaneCzujnika(NumerWBazie, n, ComboTyp->currentIndex());
    });
    // Switching a sensor off also ends its automatic reading; switching it on again does not bring
    // that back.
    connect(CheckAktywny, &QCheckBox::toggled, this, [this](bool on) {
        if (on) return;
        CheckCzytaj->setChecked(false);
        // Needed besides the line above: when CheckCzytaj is already unticked, setChecked(false)
        // raises no signal, and a timer started elsewhere would still fire.
        TimerOdczytu->stop();
    });
    connect(CheckCzytaj, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            TimerOdczytu->start();
        else
            TimerOdczytu->stop();
    });
    connect(TimerOdczytu, &QTimer::timeout, this, [this] {
        // Runs before the label is set, so the frame counts are taken after this call returns.
        OdczytajBiezaceDane();
        if (Fkomunikacja)
            LabelRamki->setText(QStringLiteral("W: %1 U: %2")
                                    .arg(Fkomunikacja->IloscWszystkichRamek.load())
                                    .arg(Fkomunikacja->iloscUtraconych.load()));
    });
    // This rule and the two after it hang on toggled, so they also run when code changes the box,
    // but not when it sets the state the box already has.
    connect(CheckWzorcowy, &QCheckBox::toggled, this, [this] { regulaWzorcowego(); });
    connect(CheckGrupaCzest, &QCheckBox::toggled, this, [this] { regulaGrupyCzest(); });
    connect(CheckGrupaAdr, &QCheckBox::toggled, this, [this] { regulaGrupyAdr(); });
    connect(CheckPodlaczony, &QCheckBox::toggled, this, [this](bool on) { UstawStronePolaczenia(on); });
    // Also raised when code fills or clears the list: the first item added to an empty combo moves
    // the index from -1 to 0. ZmianaCentralki must cope with being called then.
    connect(ComboCentralka, &QComboBox::currentIndexChanged, this, [this] { ZmianaCentralki(); });
    // Connected after the tabs are added, because the first addTab already changes the current
    // tab.
    connect(Notebook, &QTabWidget::currentChanged, this, [this](int i) {
        // Compares the page itself, not a tab number, so reordering tabs does not break it. For
        // type 7 each visit to the page reads the offsets again and, if the read succeeds,
        // replaces what was typed there.
        if (Notebook->widget(i) == StronaOfsety && typCzujnika == 7) CzytajOfsetyKlempo();
    });
}
