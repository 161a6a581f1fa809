/*
 * Runs the settings window of one controller: it loads the row from the database, shows the
 * controls that fit the controller's type, talks to the device and stores the row together with
 * its sensors. The window is built, filled by Wczytaj, prepared by FormShow and then run modally,
 * in that order. Device work goes through wymien, which puts off a close asked for meanwhile, so
 * code after it must check its result or zamykane() before using the window further. The flag
 * ladowanie is raised while the program itself changes the address or speed, to tell such changes
 * from the user's.
 */
#include "konfcentralka.h"

#include "dmbazy.h"
#include "dostepurzadzen.h"
#include "fmain.h"
#include "fodczytqvdl.h"
#include "folderprogramu.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "listaczujnikow.h"
#include "obrazyparametrow.h"
#include "pomoc.h"
#include "przerwaniewymiany.h"
#include "pomocnikcentralki.h"
#include "polaczeniebazy.h"
#include "ponowferox.h"
#include "ponowkrd.h"
#include "ponowpavona.h"
#include "ponowqvdl.h"
#include "ponowzq.h"
#include "roznicaczasu.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "zegar.h"
#include "oczekiwanie.h"
#include "szukanieczujnika.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// An empty result means the dialog was cancelled, so a caller has to test for it before opening
// anything. Saving accepts a name that does not exist yet, reading only an existing file.
QString plikObrazu(bool zapis) {
    QFileDialog d(nullptr, QString(), FolderProgramu::sciezka(), QStringLiteral("MZG (*.mzg)"));
    d.setDefaultSuffix(QStringLiteral("mzg"));
    d.setAcceptMode(zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (WykonajModalnie(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}
}  // namespace

QString PlikObrazuDoZapisu() { return plikObrazu(true); }
QString PlikObrazuDoOdczytu() { return plikObrazu(false); }

void UstawAktywnoscPulpitu() {
    if (FMain) FMain->UstawAktywnosc();
}

// Without a main window there is nothing to arrange and the call does nothing. Clearing comes
// before placing, so the sensors are laid out on a cleared desktop.
void UlozPulpitAktywnymi() {
    if (!FMain) return;
    FMain->CzyscPamiec();
    FMain->UmiescNAPulpicieWszystkieCzujniki();
}

namespace {
// One write of a row that follows what the device did; the database refusing it is said in the system
// log, as the device's part is done.
void zapiszPoUrzadzeniu(ZapytanieBazy& q, const QString& co) {
    // The error object may stay empty even when the write is refused, which is why the log text
    // tests it before asking for a message.
    std::unique_ptr<BladBazy> blad;
    if (!WykonajZapisZBledem(q, blad))
        LogujSystem(QStringLiteral("Nie zapisano w bazie danych: %1 (%2)").arg(co, blad ? blad->komunikat().simplified() : QString()));
}
}  // namespace

// Two kinds of failure end in the same log line: an error thrown while the query is prepared is
// caught here, a refusal of the write itself is handled in zapiszPoUrzadzeniu. A caller therefore
// gets no BladBazy from this function and no sign that the row was not changed.
void ZerujRozniceCzasu(int nr) {
    if (!DMbazy) return;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qUniwersalne"));
        q.ustawSql(QStringLiteral("update centralki set ROZNICA_CZASU = 0 where NR_CENTRALKI = :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        zapiszPoUrzadzeniu(q, QStringLiteral("zegar centralki %1 ustawiony").arg(nr));
    } catch (const BladBazy& e) {
        LogujSystem(QStringLiteral("Nie zapisano w bazie danych: zegar centralki %1 ustawiony (%2)").arg(nr).arg(e.komunikat().simplified()));
    }
}

// Without a main window there are no settings to read, so 5 stands in as the limit.
int DopuszczalnaRoznicaCzasu() { return FMain ? FMain->ustawienia.dopuszczalnaRoznicaCzasu : 5; }

// The name and type variables exist only because the call needs somewhere to put them; both are
// dropped on return.
void PokazListeCzujnikowCentralki(int nrCentralki) {
    QString nazwa;
    int typ = 0;
    PokazListeCzujnikow(nazwa, typ, false, nrCentralki);
}

void PokazPobranieRejestracji(int nrCentralki, bool start, int tryb, bool wszystkie) {
    PokazOdczytRejestracji(nrCentralki, start, tryb, wszystkie, Wspolne::NazwaBazy);
}

namespace UslugiKonfCentralki {
// The port list is reached through a replaceable hook, so Wczytaj can be run with a substitute
// list. PrzywrocDomyslne puts back the default, which asks ListaPortowCOM.
Haczyk<PortyCOM()> ListaPortow{"UslugiKonfCentralki", "ListaPortow", Domyslnie{}, [] { return ListaPortowCOM(); }};

void PrzywrocDomyslne() { Haczyki::przywroc(QStringLiteral("UslugiKonfCentralki")); }
}  // namespace UslugiKonfCentralki

void ZapiszZdarzenieCentralki(int id, const QString& opis) { ZapiszZdarzenie(id, opis); }

// Translates a position in Predkosci into the code used for that speed: 6 (9600) gives 0, 8
// (19200) gives 1, 9 (38400) gives 2, 11 (57600) gives 3 and 12 (115200) gives 4. Any other
// position gives 100, which a caller must treat as having no code.
int KodPredkosci(int indeks) {
    switch (indeks) {
        case 6: return 0;
        case 8: return 1;
        case 9: return 2;
        case 11: return 3;
        case 12: return 4;
        default: return 100;
    }
}

// Splits the bytes into records of 11: two bytes of serial number with the low byte first, eight
// bytes of rom, one byte of address. Bytes 0x34 0x12 at the start give serial number 0x1234, that
// is 4660. A cut record at the end is ignored, so 25 bytes yield at most two entries.
QVector<WpisKlempos> TabelaKlempos(const QByteArray& obszary) {
    QVector<WpisKlempos> wynik;
    for (int p = 0; p + 11 <= obszary.size(); p += 11) {
        // The byte tested is also the first byte of rom. The first record without 0x26 there ends
        // the table, so nothing after it is read even if it looks valid.
        if (static_cast<uint8_t>(obszary[p + 2]) != 0x26) break;
        WpisKlempos w;
        w.nrSeryjny = static_cast<uint8_t>(obszary[p]) | static_cast<uint8_t>(obszary[p + 1]) << 8;
        w.rom = obszary.mid(p + 2, 8);
        w.adres = static_cast<uint8_t>(obszary[p + 10]);
        wynik << w;
    }
    return wynik;
}

namespace {
// The position in this table is the type number stored in the database and compared in every
// switch on Typ(), so entries must not be reordered; a new type goes at the end and needs its own
// case in ComboBoxTypChange.
const char* const TypyCentralek[15] = {"QVDL",         "VIVO - Radio", "KLEMPOS",    "QVSA",     "KRD80",
                                       "FEROX 02/50",  "Kerrowin ZQ",  "RNQ-020",    "VIVO - VJ", "Fendral-03",
                                       "FEROX70",      "ZQTV-16",      "Omnibloc",   "OmniblocRemote",
                                       "PAVONA PLUS"};
// The position, not the speed itself, is what is stored and passed on as the transmission speed;
// position 6 means 9600. Inserting an entry would shift the speeds of stored controllers and break
// KodPredkosci.
const char* const Predkosci[15] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                   "19200", "38400", "56000", "57600", "115200", "128000", "256000"};

QToolButton* przycisk(QWidget* r, const QString& podpowiedz) {
    auto* b = new QToolButton(r);
    b->setAutoRaise(true);
    b->setText(podpowiedz);
    b->setToolTip(podpowiedz);
    return b;
}

// Makes the row for a sensor that belongs to a fixed slot of its controller. The controller number
// and the slot together identify it later, since that pair is what jestSlot looks up; the other
// arguments only describe it.
TDaneCzujnika wierszStaly(const QString& nazwa, int typ, int port, int trans, int coilerej, int nrCentr, int jedn1,
                          int jedn2, int slot) {
    TDaneCzujnika d;
    d.nr_czujnika = -1;
    d.nazwa = nazwa;
    d.typ_czujnika = typ;
    d.port = port;
    d.trans = trans;
    d.coilerej = coilerej;
    d.adresRS = 0;
    d.DoCentrli = 1;
    d.Nr_centr = nrCentr;
    d.aktywny = 1;
    d.jedn1 = jedn1;
    d.jedn2 = jedn2;
    d.NR_W_CENTRALCE = slot;
    return d;
}

// Tells whether the controller already has a sensor in this slot, so that pressing OK again adds
// only the rows that are absent.
bool jestSlot(int nrCentralki, int slot) {
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikWcentralce"));
        // The query is fetched by name and used again on each call, so it is closed before new
        // parameters are set and closed once more after the answer is read.
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nrCentralki);
        q.ustawParametr(QStringLiteral("NR_W_CENTRALCE"), slot);
        q.otworz();
        const bool jest = !q.eof();
        q.zamknij();
        return jest;
    } catch (const BladBazy&) {
        return true;  // unknown: write nothing rather than a second row
    }
}
}  // namespace

// Builds the whole form in code. Which buttons are really seen is not settled here but in
// ComboBoxTypChange. Signals are connected after the lists and tabs have been filled, so filling
// them does not start the speed or tab handlers.
TFKonfCentralka::TFKonfCentralka(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia rejestratora"));
    auto* uklad = new QVBoxLayout(this);

    Panel3 = new QWidget(this);
    auto* pasek = new QHBoxLayout(Panel3);
    pasek->setContentsMargins(0, 0, 0, 0);
    btnszczegoly = przycisk(Panel3, QStringLiteral("Dodawanie czujników"));
    SpeedButton3 = przycisk(Panel3, QStringLiteral("Wczytanie ustawień z centralki"));
    SpeedButton4 = przycisk(Panel3, QStringLiteral("Przywrócenie ustawień centralki"));
    SpeedButton5 = przycisk(Panel3, QStringLiteral("Reset centralki"));
    SpeedButton7 = przycisk(Panel3, QStringLiteral("Schemat połączeń czujników i repeaterów"));
    SpeedButton8 = przycisk(Panel3, QStringLiteral("Tworzenie danych diagnostycznych"));
    SpeedButton9 = przycisk(Panel3, QStringLiteral("Kalibracja czujników KLEMPOS"));
    SpeedButton10 = przycisk(Panel3, QStringLiteral("Odczyt rejestracji"));
    SpeedButton11 = przycisk(Panel3, QStringLiteral("Setup centralki"));
    SpeedButton12 = przycisk(Panel3, QStringLiteral("Setup"));
    SpeedButtonGSM = przycisk(Panel3, QStringLiteral("Ustawienia GSM"));
    SpeedButtonGSM->setProperty("tag", 1);
    SpeedButtonGSMold = przycisk(Panel3, QStringLiteral("Ustawienia GSM"));
    SpeedButtonAlarmy = przycisk(Panel3, QStringLiteral("Ustawienia alarmów w centralce"));
    SpeedButton14 = przycisk(Panel3, QStringLiteral("Parametry zadane"));
    for (QToolButton* b : {btnszczegoly, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton7, SpeedButton8,
                           SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12, SpeedButtonGSM,
                           SpeedButtonGSMold, SpeedButtonAlarmy, SpeedButton14})
        pasek->addWidget(b);
    pasek->addStretch();
    uklad->addWidget(Panel3);

    PageControl1 = new QTabWidget(this);
    TabDane = new QWidget;
    auto* f = new QFormLayout(TabDane);
    EditNazwa = new QLineEdit(TabDane);
    EditNazwa->setMaxLength(50);
    f->addRow(QStringLiteral("Nazwa rejestratora:"), EditNazwa);
    auto* aktywny = new QHBoxLayout;
    CheckBoxAktywny = new QCheckBox(TabDane);
    CheckBoxAktywny->setChecked(true);
    Label8 = new QLabel(QStringLiteral("Rejestrator aktywny"), TabDane);
    // A label sends no click signal, so eventFilter watches it and toggles the check box, letting
    // the text beside the box work as part of it.
    Label8->installEventFilter(this);
    aktywny->addWidget(CheckBoxAktywny);
    aktywny->addWidget(Label8);
    aktywny->addStretch();
    f->addRow(aktywny);
    ComboBoxTyp = new QComboBox(TabDane);
    for (const char* t : TypyCentralek) ComboBoxTyp->addItem(QString::fromUtf8(t));
    // The type is only displayed here: Wczytaj sets it from the stored row, and the user cannot
    // change it in this box.
    ComboBoxTyp->setEnabled(false);
    f->addRow(QStringLiteral("Typ rejestratora:"), ComboBoxTyp);
    LabelAdres = new QLabel(QStringLiteral("Adres RS 485:"), TabDane);
    RxSpinEditadres = new QSpinBox(TabDane);
    // This is the range of a serial-line address. In LAN mode the same box holds a serial number,
    // and Wczytaj and Button4Click then raise the limit to 16777215.
    RxSpinEditadres->setRange(0, 255);
    RxSpinEditadres->installEventFilter(this);
    f->addRow(LabelAdres, RxSpinEditadres);
    LabelPort = new QLabel(QStringLiteral("Port COM:"), TabDane);
    ComboBox1 = new QComboBox(TabDane);
    f->addRow(LabelPort, ComboBox1);
    LabelPredkosc = new QLabel(QStringLiteral("Prędkość transmisji:"), TabDane);
    ComboBox2 = new QComboBox(TabDane);
    for (const char* p : Predkosci) ComboBox2->addItem(QString::fromLatin1(p));
    f->addRow(LabelPredkosc, ComboBox2);
    Label12 = new QLabel(QStringLiteral("No"), TabDane);
    IntEdit1 = new QSpinBox(TabDane);
    IntEdit1->setRange(0, 2147483647);
    f->addRow(Label12, IntEdit1);
    // The pair stays hidden until F10 is pressed, but the value counts even when unseen:
    // ZapiszCentralke stores it as the serial number.
    Label12->hide();
    IntEdit1->hide();
    Labelnrser = new QLabel(QStringLiteral("Nr seryjny"), TabDane);
    editnrseryjny = new QLineEdit(TabDane);
    editnrseryjny->setReadOnly(true);
    f->addRow(Labelnrser, editnrseryjny);
    Memo1 = new QPlainTextEdit(TabDane);
    Memo1->hide();
    auto* wersja = new QHBoxLayout;
    SpeedButton6 = new QPushButton(QStringLiteral("Test komunikacji"), TabDane);
    SpeedButton13 = new QPushButton(QStringLiteral("Odczytaj wersję programu >"), TabDane);
    Panel6 = new QWidget(TabDane);
    auto* p6 = new QHBoxLayout(Panel6);
    p6->setContentsMargins(0, 0, 0, 0);
    Label11 = new QLabel(Panel6);
    p6->addWidget(Label11);
    wersja->addWidget(SpeedButton6);
    wersja->addWidget(SpeedButton13);
    wersja->addWidget(Panel6);
    f->addRow(wersja);
    LabelPANID = new QLabel(TabDane);
    LabelVPin = new QLabel(TabDane);
    f->addRow(LabelPANID, LabelVPin);
    PageControl1->addTab(TabDane, QStringLiteral("Dane rejestratora"));

    TabCzas = new QWidget;
    auto* c = new QFormLayout(TabCzas);
    LabelCzasKomputera = new QLabel(TabCzas);
    LabelCzasCentralki = new QLabel(TabCzas);
    c->addRow(QStringLiteral("Czas komputera:"), LabelCzasKomputera);
    c->addRow(QStringLiteral("Czas rejestratora:"), LabelCzasCentralki);
    SpeedButton1 = new QPushButton(QStringLiteral("Odczyt z rejestratora"), TabCzas);
    SpeedButton2 = new QPushButton(QStringLiteral("Zapis do rejestratora"), TabCzas);
    c->addRow(SpeedButton1, SpeedButton2);
    PageControl1->addTab(TabCzas, QStringLiteral("Czas rejestratora"));
    uklad->addWidget(PageControl1);

    auto* dol = new QHBoxLayout;
    Button4 = new QPushButton(QStringLiteral("Zmień typ"), this);
    Button3 = new QPushButton(QStringLiteral("Test prędkości"), this);
    Button3->hide();
    Button2 = new QPushButton(QStringLiteral("OK"), this);
    Button1 = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addWidget(Button4);
    dol->addWidget(Button3);
    dol->addStretch();
    dol->addWidget(Button2);
    dol->addWidget(Button1);
    uklad->addLayout(dol);

    // Timer1Timer moves the controller's displayed clock by one second per tick, so this interval
    // and that step must be changed together.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    // Wraps a method of the window for use as a slot, because an exception must not escape into
    // Qt's event loop. The waiting message is closed and the cursor restored before the error is
    // shown, otherwise both would remain while the user reads it. Handlers that need no arguments
    // can be connected this way even to signals that carry an index.
    const auto chron = [this](void (TFKonfCentralka::*m)()) {
        return [this, m] {
            try {
                (this->*m)();
            } catch (const std::exception& e) {
                ZamknijKomunikatNiemodalny();
                QApplication::restoreOverrideCursor();
                PokazInfo(QString::fromLocal8Bit(e.what()));
            }
        };
    };
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [] { PokazTestPredkosci(); });
    connect(Button2, &QPushButton::clicked, this, chron(&TFKonfCentralka::Button2Click));
    connect(Button4, &QPushButton::clicked, this, chron(&TFKonfCentralka::Button4Click));
    // This signal comes only from the user's typing, not from setText, so loading a stored name
    // does not count as a change. Button2Click uses the flag to decide whether the name has to be
    // sent to the device.
    connect(EditNazwa, &QLineEdit::textEdited, this, [this] { bylaZmianaNazwy = true; });
    connect(Timer1, &QTimer::timeout, this, chron(&TFKonfCentralka::Timer1Timer));
    connect(PageControl1, &QTabWidget::currentChanged, this, chron(&TFKonfCentralka::PageControl1Change));
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, chron(&TFKonfCentralka::ComboBox2Change));
    connect(btnszczegoly, &QToolButton::clicked, this, chron(&TFKonfCentralka::btnszczegolyClick));
    connect(SpeedButton1, &QPushButton::clicked, this, chron(&TFKonfCentralka::OdczytajCzasCentralki));
    connect(SpeedButton2, &QPushButton::clicked, this, chron(&TFKonfCentralka::ZapiszCzasCentralki));
    connect(SpeedButton3, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton3Click));
    connect(SpeedButton4, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton4Click));
    connect(SpeedButton5, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton5Click));
    connect(SpeedButton6, &QPushButton::clicked, this, chron(&TFKonfCentralka::SpeedButton6Click));
    connect(SpeedButton13, &QPushButton::clicked, this, chron(&TFKonfCentralka::SpeedButton13Click));
    connect(SpeedButton7, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton7Click));
    connect(SpeedButton8, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton8Click));
    connect(SpeedButton9, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton9Click));
    connect(SpeedButton10, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton10Click));
    connect(SpeedButton11, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton11Click));
    connect(SpeedButton12, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton12Click));
    connect(SpeedButtonGSM, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButtonGSMoldClick));
    connect(SpeedButtonGSMold, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButtonGSMoldClick));
    connect(SpeedButtonAlarmy, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButtonAlarmyClick));
    connect(SpeedButton14, &QToolButton::clicked, this, chron(&TFKonfCentralka::SpeedButton14Click));
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        Label12->show();
        IntEdit1->show();
    });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] {
        PokazPomoc(QStringLiteral("konfiguracjacentralki"));
    });
}

TFKonfCentralka::~TFKonfCentralka() = default;

bool TFKonfCentralka::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == Label8 && zdarzenie->type() == QEvent::MouseButtonRelease) CheckBoxAktywny->toggle();
    // The address change runs when the edit loses focus, unless the focus goes to "Anuluj".
    if (obiekt == RxSpinEditadres && zdarzenie->type() == QEvent::FocusOut && QApplication::focusWidget() != Button1) {
        // Qt calls this filter directly and not through chron, so the exception has to be caught
        // here too.
        try {
            RxSpinEditadresChange();
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            PokazInfo(QString::fromLocal8Bit(e.what()));
        }
    }
    // Neither event is consumed: after the extra work the label and the edit still get their
    // normal handling.
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// During an exchange the window may not vanish yet. reject() reaches done, which notes the wish
// and interrupts the exchange; the event is ignored so that the window stays until wymien closes
// it.
void TFKonfCentralka::closeEvent(QCloseEvent* e) {
    if (wymiana_.trwa()) {
        // Taken once the exchange has stopped (done).
        reject();
        e->ignore();
        return;
    }
    Timer1->stop();
    if (IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
    QDialog::closeEvent(e);
}

// The result is a position in TypyCentralek, or -1 when nothing is selected.
int TFKonfCentralka::Typ() const { return ComboBoxTyp->currentIndex(); }

// Ports are counted from zero, so COM1 is 0. The answer is -1 both when nothing is selected and
// when the blank entry is chosen, as that entry carries -1 itself.
int TFKonfCentralka::NrPortu() const {
    if (ComboBox1->currentIndex() < 0) return -1;
    return ComboBox1->currentData().toInt();
}

// Selects a port by its number, adding it to the list when needed. An unlisted number outside 0 to
// 79 adds nothing and leaves the box without a selection.
void TFKonfCentralka::UstawPort(int port) {
    int i = ComboBox1->findData(port);
    if (i < 0 && port >= 0 && port < 80) {
        // A stored port the system does not report now keeps its name in the list.
        int wstaw = 0;
        // Finds the place that keeps the list in order and the blank entry behind the ports. With
        // COM1, COM3 and the blank (0, 2, -1), port 4 passes the first two, stops at -1 and goes
        // in as COM5 at position 2.
        while (wstaw < ComboBox1->count() && ComboBox1->itemData(wstaw).toInt() >= 0 &&
               ComboBox1->itemData(wstaw).toInt() < port)
            ++wstaw;
        ComboBox1->insertItem(wstaw, QStringLiteral("COM%1").arg(port + 1), port);
        i = wstaw;
    }
    ComboBox1->setCurrentIndex(i);
}

int TFKonfCentralka::adres() const { return RxSpinEditadres->value(); }

// Serial-line parameters: the port number and the position in Predkosci. They are plain values, so
// callers take them from the widgets before the exchange starts and the work itself need not touch
// the form.
TParamTrans TFKonfCentralka::Trans() const {
    TParamTrans t;
    t.port = NrPortu();
    t.predkosc = ComboBox2->currentIndex();
    return t;
}

// In LAN mode the speed field carries the number from the address box, which is the serial number
// there, and the port is the network marker. In serial mode the result is the same as from Trans,
// so code that serves both can always call this one.
TParamTrans TFKonfCentralka::TransUDP() const {
    if (!FUDP) return Trans();
    TParamTrans t;
    t.port = PortSieciowy;
    t.predkosc = RxSpinEditadres->value();
    return t;
}

// Two conditions must hold before the device is used: no exchange of this window is running, and
// access is not refused for the current working mode.
bool TFKonfCentralka::WolnoUrzadzenie() const { return !wymiana_.trwa() && !DostepDoUrzadzen::Odmowa(TrybPr); }

// Every way of closing ends here, including accept and reject. While an exchange runs the result
// is only remembered and the exchange told to stop; wymien then closes the window with it. A
// second request before that replaces the first result.
void TFKonfCentralka::done(int wynik) {
    if (wymiana_.trwa()) {
        zamkniecie_ = wynik;
        wymiana_.przerwij();
        return;
    }
    QDialog::done(wynik);
}

// Runs device work and says whether the caller may go on with the window. It returns true when no
// close was asked for, even if the device gave no good answer, so the outcome of the reading has
// to be carried out in variables captured by the work. False means that the program is ending or
// that the window has just been closed here.
bool TFKonfCentralka::wymien(const std::function<void()>& praca) {
    const PomocCentralki::EscapeZKomunikatu escape(*this);
    // Stopped without a close asked: the program is ending; nothing more is shown either.
    if (!wymiana_.wykonaj(praca) && wymiana_.przerwany() && !zamkniecie_) return false;
    if (!zamkniecie_) return true;
    const int wynik = *zamkniecie_;
    // The remembered result is copied and cleared before closing, so it cannot close the window
    // again after a later exchange.
    zamkniecie_.reset();
    if (IstniejeKomunikatNiemodalny()) ZamknijKomunikatNiemodalny();
    // The base version is called directly, as the override above is meant for requests that may
    // arrive during an exchange.
    QDialog::done(wynik);
    return false;
}

// The earlier value of ladowanie is put back instead of plain false, so a call made in the middle
// of loading does not end the loading state too soon.
void TFKonfCentralka::ustawAdresBezZdarzen(int a) {
    const bool b = ladowanie;
    ladowanie = true;
    RxSpinEditadres->setValue(a);
    ladowanie = b;
}

void TFKonfCentralka::ustawPredkoscBezZdarzen(int indeks) {
    const bool b = ladowanie;
    ladowanie = true;
    ComboBox2->setCurrentIndex(indeks);
    ladowanie = b;
}

// Fills the form from the stored row, or with starting values when the number is -1. It has to run
// before FormShow. The flag ladowanie stays raised for the whole filling, since setting the boxes
// emits the same signals as the user's changes.
void TFKonfCentralka::Wczytaj(int nrCentralki, uint8_t trybPracy) {
    ladowanie = true;
    NumerWBazie = nrCentralki;
    porty = UslugiKonfCentralki::ListaPortow();
    ComboBox1->clear();
    // The number after the three letters, less one, becomes the item's data: COM3 gives 2.
    for (const QString& n : porty.nazwy) ComboBox1->addItem(n, n.mid(3).toInt() - 1);
    // The blank entry stands for no port. Its -1 lets UstawPort find it for a stored -1 and ends
    // the search for an insertion place there.
    ComboBox1->addItem(QString(), -1);
    if (nrCentralki == -1) {
        // A new controller starts as type 0 with address 246 and speed position 6, that is 9600,
        // and with no port chosen.
        AdresRS485 = 246;
        PredkoscTR = 6;
        ComboBox2->setCurrentIndex(6);
        ComboBoxTyp->setCurrentIndex(0);
        RxSpinEditadres->setValue(246);
        ComboBox1->setCurrentIndex(-1);
        ComboBoxTypChange();
    } else {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qDaneCentralki"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr"), nrCentralki);
        q.otworz();
        if (!q.eof()) {
            const auto calk = [&q](const char* n) { return q.pole(QLatin1String(n)).toInt(); };
            EditNazwa->setText(q.pole(QStringLiteral("nazwa")).toString());
            AdresRS485 = calk("adresRS485");
            const int port = calk("nr_portu");
            // The limit has to rise before the value is set, because a spin box cuts a value to
            // its range: a serial number of 70000 would otherwise turn into 255.
            if (port == PortSieciowy) RxSpinEditadres->setMaximum(16777215);
            RxSpinEditadres->setValue(AdresRS485);
            ComboBoxTyp->setCurrentIndex(calk("typ_centralki"));
            UstawPort(port);
            ComboBox2->setCurrentIndex(calk("predkosc_trans"));
            CheckBoxAktywny->setChecked(calk("aktywny") == 1);
            PredkoscTR = calk("predkosc_trans");
            nr_seryjny_centralki = calk("nr_seryjny");
            IntEdit1->setValue(nr_seryjny_centralki);
            // Called after the address is loaded because types 1 and 6 replace it with their fixed
            // address, 1 or 2.
            ComboBoxTypChange();
            // Kept so that ZapiszCentralke can see whether the activity differs from the loaded
            // one and the sensors must follow.
            WyjsciowaAktywnosc = calk("aktywny") == 1;
            editnrseryjny->setText(QString::number(nr_seryjny_centralki));
            Fnrser = nr_seryjny_centralki;
            FUDP = false;
            // For a network controller the port and speed boxes mean nothing, so they are hidden
            // and the address box is relabelled as the serial number. Button4Click makes the same
            // switch by hand.
            if (port == PortSieciowy) {
                ComboBox1->hide();
                ComboBox2->hide();
                LabelPredkosc->hide();
                LabelPort->setText(QStringLiteral("LAN"));
                LabelAdres->setText(QStringLiteral("Nr seryjny"));
                FUDP = true;
            }
        }
        q.zamknij();
    }
    poprzedniIndeksPredkosci_ = ComboBox2->currentIndex();
    // The mode is set only now, after ComboBoxTypChange has already run with the earlier one.
    // FormShow applies the type's rules again through UstawTrybPracy, which is when the buttons
    // get their final state.
    TrybPr = trybPracy;
    ladowanie = false;
    bylaZmianaNazwy = false;
}

// Brings the loaded form to its starting state. A refusal noted while the ports were listed is
// told last, when the tabs, buttons and timer are already set.
void TFKonfCentralka::FormShow() {
    PageControl1->setCurrentWidget(TabDane);
    UstawTrybPracy();
    byloWyszukiwanie = false;
    Timer1->start();
    if (!porty.odmowa.isEmpty()) PokazInfo(porty.odmowa);
}

// Mode 2 hides the tool bar and the communication test. The other controls depend on both mode and
// type, so the type's rules are applied again.
void TFKonfCentralka::UstawTrybPracy() {
    Panel3->setVisible(TrybPr != 2);
    SpeedButton6->setVisible(TrybPr != 2);
    ComboBoxTypChange();
}

// Fits the form to the type and mode. It first returns the shared controls to their common state
// and then applies the type's exceptions, so it can be called repeatedly without traces of an
// earlier type. For type 4 in direct mode, for example, three buttons stay and the version reading
// is hidden; in mode 2 the same type shows no tool buttons at all.
void TFKonfCentralka::ComboBoxTypChange() {
    const int typ = Typ();
    const bool bezposredni = TrybPr != 2;
    const bool ladowano = ladowanie;
    ladowanie = true;
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(RxSpinEditadres)})
        w->setEnabled(true);
    SpeedButton6->setEnabled(true);
    SpeedButton13->setVisible(true);
    Panel6->setVisible(true);
    Labelnrser->hide();
    editnrseryjny->hide();
    bool czas = true;

    // Top-bar buttons visible in direct mode, by type.
    QList<QToolButton*> widoczne;
    switch (typ) {
        case 0: widoczne = {btnszczegoly, SpeedButton10, SpeedButton11}; break;
        case 1:
            // This type has one fixed address. Box and field are set together, because some code
            // reads the box and some, such as DodajCzujnikiZQ, reads AdresRS485.
            RxSpinEditadres->setEnabled(false);
            RxSpinEditadres->setValue(1);
            AdresRS485 = 1;
            widoczne = {btnszczegoly, SpeedButton7, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton8};
            if (UslugiList::TypUzytkownika() >= 2) widoczne << SpeedButton12;
            break;
        case 2:
            // The KLEMPOS controller's sensors are calibrated through it.
            widoczne = {btnszczegoly, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton9, SpeedButtonGSM,
                        SpeedButtonAlarmy};
            break;
        case 3:
        case 4:
            widoczne = {SpeedButton5, SpeedButton10, SpeedButton11};
            if (typ == 4) {
                SpeedButton13->hide();
                Panel6->hide();
            }
            break;
        case 5:
        case 10: widoczne = {SpeedButton14, SpeedButton10, SpeedButton5, SpeedButton11}; break;
        case 6:
            RxSpinEditadres->setEnabled(false);
            RxSpinEditadres->setValue(2);
            AdresRS485 = 2;
            widoczne = {btnszczegoly, SpeedButton5, SpeedButton11};
            break;
        case 7:
            widoczne = {SpeedButton11};
            SpeedButton13->hide();
            Panel6->hide();
            break;
        case 8: widoczne = {btnszczegoly, SpeedButton7, SpeedButton5, SpeedButtonGSM, SpeedButtonAlarmy}; break;
        case 9: widoczne = {SpeedButton5}; break;
        case 11:
            SpeedButton13->hide();
            Panel6->hide();
            break;
        case 12:
        case 14:
            widoczne = {SpeedButtonGSM};
            SpeedButton13->setVisible(bezposredni);
            break;
        case 13:
            // This type is not reached over a port chosen here: address, port, speed,
            // communication test and clock are all switched off, and the serial number is shown
            // instead.
            RxSpinEditadres->setEnabled(false);
            ComboBox1->setEnabled(false);
            ComboBox2->setEnabled(false);
            widoczne = {SpeedButtonGSM};
            SpeedButton6->setEnabled(false);
            SpeedButton13->hide();
            Panel6->hide();
            czas = false;
            Labelnrser->show();
            editnrseryjny->show();
            break;
        default: break;
    }
    // Each button is set on every call, so one that is absent from the type's list is hidden even
    // if it was visible before. A new tool button must be added to this list as well as to the
    // types that need it.
    for (QToolButton* b : {btnszczegoly, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton7, SpeedButton8,
                           SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12, SpeedButtonGSM,
                           SpeedButtonGSMold, SpeedButtonAlarmy, SpeedButton14})
        b->setVisible(bezposredni && widoczne.contains(b));
    PageControl1->setTabVisible(PageControl1->indexOf(TabCzas), czas && bezposredni);
    ladowanie = ladowano;
}

// Runs one write with named parameters. A thrown error and a refused write both come back as
// false, so the caller learns that it failed but not why. The query is the one ZerujRozniceCzasu
// also uses, with its text replaced on each call.
bool TFKonfCentralka::uniwersalne(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> parametry) {
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qUniwersalne"));
        q.ustawSql(sql);
        for (const auto& [n, w] : parametry) q.ustawParametr(QLatin1String(n), w);
        return DMbazy->WykonajZapis(q);
    } catch (const BladBazy&) {
        return false;
    }
}

// Stores the controller's row and what hangs on it. False means the caller must stop, because the
// sensor rows need the number settled here; a message has been shown by then.
bool TFKonfCentralka::ZapiszCentralke() {
    TDaneCentralka d;
    d.nr_centralki = NumerWBazie;
    d.nr_seryjny = IntEdit1->value();
    d.nazwa = EditNazwa->text();
    d.typ_centralki = Typ();
    // The trans field has two meanings: in LAN mode it takes the number from IntEdit1, in serial
    // mode the position in the speed list.
    if (FUDP) {
        d.port = PortSieciowy;
        d.trans = IntEdit1->value();
    } else {
        d.port = NrPortu();
        d.trans = ComboBox2->currentIndex();
    }
    d.adresRS = RxSpinEditadres->value();
    d.aktywny = CheckBoxAktywny->isChecked() ? 1 : 0;
    const int nr = DMbazy->zapiszCentralke(d);
    if (nr < 1) {
        PokazInfo(QStringLiteral("Nie udało się zapisać centralki w bazie danych"));
        return false;
    }
    // A new controller gets its number here. A later save in the same window then passes that
    // number instead of -1.
    NumerWBazie = nr;
    if (CheckBoxAktywny->isChecked() != WyjsciowaAktywnosc) {
        // The sensors follow their controller's activity: a refusal leaves the step undone, to be
        // made again by the next save.
        std::unique_ptr<BladBazy> blad;
        try {
            ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qZmienAktywnoscCzujnikowCentr"));
            q.ustawParametr(QStringLiteral("AKTYWNY"), d.aktywny);
            q.ustawParametr(QStringLiteral("NR_CENTRALKI"), nr);
            WykonajZapisZBledem(q, blad);
        } catch (const BladBazy& e) {
            // The caught error is copied out of the handler, so a thrown error and a refused write
            // share the message below.
            blad = std::make_unique<BladBazy>(e);
        }
        if (blad) {
            PokazInfo(QStringLiteral("Nie udało się zmienić aktywności czujników centralki w bazie danych (%1)")
                          .arg(blad->komunikat()));
            return false;
        }
    }
    QString powod;
    // Failing to store the port is reported but does not fail the save, as the database row is
    // already written. A network controller has no port to store.
    if (!FUDP && !ZapiszPortUrzadzenia(porty, d.port, &powod))
        PokazInfo(TekstNieZapisanoPortu(ComboBox1->currentText(), powod));
    return true;
}

// Saves and closes. The row goes first, since the sensors added next refer to NumerWBazie. Only
// some types have a fixed set of sensors; the others get theirs through the search. The steps in
// between may be interrupted by a close, so the window's state is tested before anything more is
// sent or asked.
void TFKonfCentralka::Button2Click() {
    if (!ZapiszCentralke()) return;
    switch (Typ()) {
        case 3: DodajCzujnikiQVSA(); break;
        case 4: DodajCzujnikiKRD(); break;
        case 5: DodajCzujnikiFerox(); break;
        case 11: DodajCzujnikiZTW(); break;
        case 7: DodajCzujnikiRNQ(); break;
        case 6: DodajCzujnikiZQ(); break;
        default: break;
    }
    // The name is sent only for type 14 in mode 1 and only after the user edited it. Name, address
    // and transmission data are read from the widgets first, so the work passed to wymien uses
    // copies.
    if (!zamykane() && bylaZmianaNazwy && Typ() == 14 && TrybPr == 1) {
        WstrzymaniePrzepytywania w;
        const QString nazwa = EditNazwa->text();
        const uint8_t a = static_cast<uint8_t>(adres());
        const TParamTrans t = TransUDP();
        Klepsydra k;
        wymien([&] { WyslijNazweCentraliPavonaPonow(nazwa, a, t); });
    }
    UstawAktywnoscPulpitu();
    ZapiszZdarzenieCentralki(8, EditNazwa->text());
    // Closed meanwhile (a cancel during a device read or the name write): the row is stored all the same.
    if (zamykane()) return;
    if (byloWyszukiwanie &&
        ZadajPytanie(QStringLiteral("Czy zmienić ustawienie pulpitu umieszczając na nim wyłącznie aktywne czujniki?")) ==
            OdpowiedzTak) {
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor enables the window and restores the cursor even when arranging the
        // desktop throws, and it does so before accept() is reached.
        struct Po {
            TFKonfCentralka* o;
            ~Po() {
                o->setEnabled(true);
                QApplication::restoreOverrideCursor();
            }
        } po{this};
        UlozPulpitAktywnymi();
    }
    accept();
}

// Four fixed slots, of which the first alone gets unit 9 and the rest 0. Slots that already have a
// row are skipped, so names or units changed there later survive another OK.
void TFKonfCentralka::DodajCzujnikiRNQ() {
    for (int s = 1; s <= 4; ++s)
        if (!jestSlot(NumerWBazie, s))
            DMbazy->zapiszCzujnik(wierszStaly(QStringLiteral("RNQ020 %1 %2").arg(NumerWBazie).arg(s), 15, NrPortu(),
                                              ComboBox2->currentIndex(), 15, NumerWBazie, s == 1 ? 9 : 0,
                                              s == 1 ? 9 : 0, s));
}

// Sixteen slots that all get the same unit; like the other fixed sets it adds only absent slots
// and needs no answer from the device.
void TFKonfCentralka::DodajCzujnikiZTW() {
    for (int s = 1; s <= 16; ++s)
        if (!jestSlot(NumerWBazie, s))
            DMbazy->zapiszCzujnik(wierszStaly(QStringLiteral("ZTW %1 %2").arg(NumerWBazie).arg(s), 22, NrPortu(),
                                              ComboBox2->currentIndex(), 1, NumerWBazie, 2, 2, s));
}

// Starts from three sensors and adds a fourth only when the device answers the data reading.
// Without a connection three rows are written; a later save with the device present adds just slot
// 4, because slots 1 to 3 are found taken.
void TFKonfCentralka::DodajCzujnikiFerox() {
    int ile = 3;
    if (TrybPr == 1) {
        WstrzymaniePrzepytywania w;
        const uint8_t a = static_cast<uint8_t>(adres());
        const TParamTrans t = Trans();
        wymien([&] {
            QByteArray r;
            if (CzytajDaneFEROXPonow(r, a, t) == Kod::OK) ile = 4;
        });
    }
    for (int s = 1; s <= ile; ++s)
        if (!jestSlot(NumerWBazie, s))
            DMbazy->zapiszCzujnik(wierszStaly(QStringLiteral("FEROX %1 %2").arg(NumerWBazie).arg(s), 11, NrPortu(),
                                              ComboBox2->currentIndex(), 15, NumerWBazie, s == 4 ? 17 : 0,
                                              s == 4 ? 17 : 0, s));
}

// Reads the unit and the frequency from the device in mode 1; each keeps its default, 0 or 15,
// when its own reading fails. The result of wymien is not tested, so the eight rows are written
// with what is known even after a cancel.
void TFKonfCentralka::DodajCzujnikiKRD() {
    int32_t jednostka = 0, czestotliwosc = 15;
    if (TrybPr == 1) {
        WstrzymaniePrzepytywania w;
        const uint8_t a = static_cast<uint8_t>(adres());
        const TParamTrans t = Trans();
        wymien([&] {
            int32_t v = 0;
            if (CzytajFunkcjeKRDPonow(v, 24, a, t, true) == Kod::OK) jednostka = v;
            // The pause separates the two questions to the device. A false answer means it was
            // interrupted, and the second question is then not asked.
            if (!PrzerwanieWymiany::Czekaj(100)) return;
            if (CzytajFunkcjeKRDPonow(v, 6, a, t, true) == Kod::OK) czestotliwosc = v;
        });
    }
    for (int s = 1; s <= 8; ++s)
        if (!jestSlot(NumerWBazie, s))
            DMbazy->zapiszCzujnik(wierszStaly(QStringLiteral("KRD %1 %2").arg(NumerWBazie).arg(s), 10, NrPortu(),
                                              ComboBox2->currentIndex(), czestotliwosc, NumerWBazie, jednostka, 2, s));
}

// Unlike the sets filled slot by slot, this one is written only when the controller has no sensors
// at all. If the count cannot be read nothing is added, as the rows might already be there.
void TFKonfCentralka::DodajCzujnikiQVSA() {
    int ile = 1;
    try {
        ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("qCzujnikiWCentrIle"));
        q.zamknij();
        q.ustawParametr(QStringLiteral("NR_CENTRALKI"), NumerWBazie);
        q.otworz();
        ile = q.eof() ? 0 : q.pole(QStringLiteral("ile")).toInt();
        q.zamknij();
    } catch (const BladBazy&) {
        return;
    }
    if (ile != 0) return;
    int jednostka = 0, czestotliwosc = 15;
    if (TrybPr == 1) {
        WstrzymaniePrzepytywania w;
        const uint8_t a = static_cast<uint8_t>(adres());
        const TParamTrans t = Trans();
        wymien([&] {
            QByteArray odp;
            if (OdczytajSetupQVSAPonow(odp, a, t) == Kod::OK) {
                // Both values come from one setup answer, so they change together or, when the
                // reading fails, stay at 0 and 15.
                TFunkcjeQVSA f;
                DekodujFunkcjeQVSA(odp, f);
                jednostka = f.F[11];
                czestotliwosc = f.F[51];
            }
        });
    }
    for (int s = 1; s <= 2; ++s)
        DMbazy->zapiszCzujnik(wierszStaly(QStringLiteral("QVSA%1").arg(s), 9, NrPortu(), ComboBox2->currentIndex(),
                                          czestotliwosc, NumerWBazie, jednostka, s == 1 ? 2 : 3, s));
}

// The sensors of this type depend on the device's own setup, so outside mode 1 nothing can be
// added. The address comes from AdresRS485, which ComboBoxTypChange fixes at 2 for this type.
void TFKonfCentralka::DodajCzujnikiZQ() {
    if (TrybPr != 1) return;
    WstrzymaniePrzepytywania w;
    TKonfigZQ konfig;
    QByteArray odp;
    bool ok = false;
    const uint8_t a = static_cast<uint8_t>(AdresRS485);
    const int nrSer = IntEdit1->value();
    const TParamTrans t = Trans();
    if (!wymien([&] {
            // The second reading is made only if the first succeeded and the pause was not
            // interrupted. Rows are written only when both answers are complete, never from half a
            // setup.
            ok = CzytajSetupZQPonow(konfig, a, nrSer, t) == Kod::OK && PrzerwanieWymiany::Czekaj(100) &&
                 OdczytajSetupZQPonow(odp, a, nrSer, t) == Kod::OK;
        }) ||
        !ok)
        return;
    TFunkcjeZQ f{};
    DekodujFunkcjeZQ(odp, f);
    zapiszCzujnikiZQ(konfig, f);
}

void TFKonfCentralka::zapiszCzujnikiZQ(const TKonfigZQ& konfig, const TFunkcjeZQ& f) {
    QString powod;
    if (!DMbazy->sprawdzCzujnikiZQ(konfig, f, NumerWBazie, NrPortu(), ComboBox2->currentIndex(), AdresRS485, &powod))
        PokazInfo(QStringLiteral("Nie udało się zapisać czujników rejestratora w bazie danych (%1)").arg(powod));
}

// Adds sensors by search or by reading the controller. The row is saved first, because the found
// sensors are attached to NumerWBazie; when device access is refused the saved row stays and the
// search is skipped.
void TFKonfCentralka::btnszczegolyClick() {
    if (!ZapiszCentralke()) return;
    Memo1->clear();
    if (!WolnoUrzadzenie()) return;
    QStringList lista;
    int typCzujnika = 0;
    {
        WstrzymaniePrzepytywania w;
        switch (Typ()) {
            case 0: {
                int wynik = -1;
                const uint8_t a = static_cast<uint8_t>(adres());
                const TParamTrans t = Trans();
                {
                    Klepsydra k;
                    // The wait cursor lives in this inner block only, so it is gone before the
                    // search window opens. A false result means the window is closed or the
                    // program is ending, so the method leaves at once.
                    if (!wymien([&] { wynik = TrybPrzezroczystyQVDLPonow(a, t); })) return;
                }
                if (wynik == Kod::OK) {
                    // This search needs the device to have accepted the preceding command. Its
                    // list is cleared afterwards, so the text shown at the end comes from the
                    // second search alone.
                    PokazWyszukiwanie(lista, typCzujnika, 0, NrPortu(), 0, NumerWBazie, 2);
                    QApplication::processEvents();
                    PokazOczekiwanie();
                    lista.clear();
                }
                PokazWyszukiwanie(lista, typCzujnika, 2, 0, 0, NumerWBazie, 0);
                break;
            }
            case 2: {
                PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
                // The destructor closes the waiting message on every way out of the block, also
                // when reading the configuration throws.
                struct Zamknij {
                    ~Zamknij() { ZamknijKomunikatNiemodalny(); }
                } z;
                OdczytajKonfiguracjeKlempos();
                break;
            }
            case 6: {
                PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
                struct Zamknij {
                    ~Zamknij() { ZamknijKomunikatNiemodalny(); }
                } z;
                DodajCzujnikiZQ();
                break;
            }
            default: PokazWyszukiwanie(lista, typCzujnika, 2, 0, 0, NumerWBazie, 0); break;
        }
    }
    // Closed by a cancel during the device work.
    if (zamykane()) return;
    Memo1->setPlainText(lista.join(QLatin1Char('\n')));
    PokazListeCzujnikowCentralki(NumerWBazie);
    // Makes Button2Click ask whether the desktop should be rebuilt from the active sensors.
    byloWyszukiwanie = true;
}

// Switches between serial line and LAN without touching the database; the change is stored by the
// next save. Going back to serial sets address 1 and speed position 12, that is 115200.
void TFKonfCentralka::Button4Click() {
    if (FUDP) {
        ComboBox1->show();
        ComboBox2->show();
        LabelPredkosc->show();
        LabelPort->setText(QStringLiteral("Port COM:"));
        LabelAdres->setText(QStringLiteral("Adres RS 485:"));
        ladowanie = true;
        RxSpinEditadres->setMaximum(255);
        RxSpinEditadres->setValue(1);
        ComboBox2->setCurrentIndex(12);
        ladowanie = false;
        FUDP = false;
    } else {
        ComboBox1->hide();
        ComboBox2->hide();
        LabelPredkosc->hide();
        LabelPort->setText(QStringLiteral("LAN"));
        LabelAdres->setText(QStringLiteral("Nr seryjny"));
        ladowanie = true;
        // As in Wczytaj, the limit is raised before the value, or the serial number would be cut
        // to 255.
        RxSpinEditadres->setMaximum(16777215);
        RxSpinEditadres->setValue(Fnrser);
        ladowanie = false;
        FUDP = true;
    }
}

void TFKonfCentralka::pokazCzas(const QDateTime& czas) {
    LabelCzasCentralki->setText(QLocale().toString(czas, QLocale::ShortFormat));
}

void TFKonfCentralka::Timer1Timer() {
    LabelCzasKomputera->setText(QLocale().toString(Zegar::teraz(), QLocale::ShortFormat));
    // After one reading the controller's time is carried forward by a second per tick and not
    // asked again, so the display is an estimate based on the last reading. Before the first
    // reading the label is left alone.
    if (jestOdczytanyCzascentr) {
        CzasCentralki = CzasCentralki.addSecs(1);
        pokazCzas(CzasCentralki);
    }
}

// Opening the clock tab starts a reading from the device straight away; changing to another tab
// does nothing.
void TFKonfCentralka::PageControl1Change() {
    if (PageControl1->currentWidget() == TabCzas) OdczytajCzasCentralki();
}

// Wczytaj must come before FormShow, which relies on the type, the mode and the port list it sets.
// The window belongs to this function and is destroyed when the modal run returns.
void PokazKonfiguracjeCentralki(int nrCentralki, uint8_t trybPracy) {
    auto okno = std::make_unique<TFKonfCentralka>();
    okno->Wczytaj(nrCentralki, trybPracy);
    okno->FormShow();
    WykonajModalnie(*okno);
}
