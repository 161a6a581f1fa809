/*
 * Builds two modal dialogs in code: the tabbed settings dialog and the COM port chooser. The
 * settings dialog's constructor makes the widgets and reads the user list, Wypelnij loads the
 * values, and Odczytaj collects them after OK; PokazKonfiguracjeProgramu runs this sequence and
 * leaves the caller's values untouched on a cancel. The six colours live in private fields that
 * pokazKolory paints onto sample labels; the other values are held by the widgets themselves,
 * hidden ones included. The port chooser keeps a port index as the data of each entry, and
 * WybierzPort returns it.
 */
#include "konfiguracjaprogramu.h"

#include "dmbazy.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "pomoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The top byte is ignored: 0x000000FF is pure red, 0x00008000 a half-strength green.
QColor zKoloru(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
// Inverse of zKoloru for the three channels; alpha is dropped and the top byte comes out 0. Red
// 255, green 128, blue 0 gives 0x000080FF.
uint32_t naKolor(const QColor& k) { return uint32_t(k.red()) | uint32_t(k.green()) << 8 | uint32_t(k.blue()) << 16; }

// The range also clamps what the program sets: in a box for 1 to 100000, setValue(0) leaves 1, and
// that is what value() returns.
QSpinBox* poleLiczby(QWidget* rodzic, int od, int do_) {
    auto* s = new QSpinBox(rodzic);
    s->setRange(od, do_);
    return s;
}
}  // namespace

// The order of the addTab calls fixes the tab indexes 0 to 4. The setTabVisible calls below,
// ZakladkaUwierzytelnianie and the topic table in pomoc rely on them, so a tab inserted in between
// shifts them all.
TFKonfiguracja::TFKonfiguracja(int typUzytkownika, QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("FKonfiguracja"));
    setWindowTitle(QStringLiteral("Konfiguracja"));
    auto* glowny = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    glowny->addWidget(PageControl1);

    // Ustawienia podstawowe.
    auto* podst = new QWidget(PageControl1);
    auto* lp = new QVBoxLayout(podst);
    auto* ogolne = new QGroupBox(QStringLiteral(" Parametry ogólne "), podst);
    auto* lo = new QFormLayout(ogolne);
    SpinCoIleSekund = poleLiczby(ogolne, 1, 100000);
    // In no layout and never shown, the box only carries its value from Wypelnij to Odczytaj.
    // Without hide() it would appear on top of the group's other widgets.
    SpinCoIleSekund->hide();
    SpinRejestracje = poleLiczby(ogolne, 1, 100000);
    SpinRejestracje->hide();
    SpinStaryOdczyt = poleLiczby(ogolne, 1, 100000);
    lo->addRow(QString::fromUtf8("Alarmować \"stary\" odczyt po (min):"), SpinStaryOdczyt);
    auto* typ = new QGroupBox(QStringLiteral(" Typ pracy "), ogolne);
    auto* lt = new QVBoxLayout(typ);
    RadioBezposredni = new QRadioButton(QString::fromUtf8("Bezpośredni "), typ);
    RadioSieciowy = new QRadioButton(QStringLiteral("Sieciowy"), typ);
    RadioGroup1 = new QButtonGroup(this);
    // The button ids are TrybPracy minus 1; Odczytaj adds the 1 back, so direct work gives 1 and
    // network work 2.
    RadioGroup1->addButton(RadioBezposredni, 0);
    RadioGroup1->addButton(RadioSieciowy, 1);
    lt->addWidget(RadioBezposredni);
    lt->addWidget(RadioSieciowy);
    lo->addRow(typ);
    LabelSerwer = new QLabel(QStringLiteral("Nazwa serwera (serwer:<sciezka na serwerze>):"), ogolne);
    EditSerwer = new QLineEdit(ogolne);
    lo->addRow(LabelSerwer);
    lo->addRow(EditSerwer);
    EditBaza = new QLineEdit(ogolne);
    EditBaza->setObjectName(QStringLiteral("EditBaza"));
    EditBaza->setReadOnly(true);
    lo->addRow(new QLabel(QStringLiteral("Baza danych:"), ogolne));
    lo->addRow(EditBaza);
    EditSciezkaRaportow = new QLineEdit(ogolne);
    EditSciezkaRaportow->hide();
    lp->addWidget(ogolne);
    lp->addStretch(1);
    PageControl1->addTab(podst, QStringLiteral("Ustawienia podstawowe"));

    // Tło.
    auto* tlo = new QWidget(PageControl1);
    auto* ltlo = new QVBoxLayout(tlo);
    nazwaTlo = new QLabel(tlo);
    nazwaTlo->setObjectName(QStringLiteral("nazwaTlo"));
    PodgladTla = new QLabel(tlo);
    PodgladTla->setFixedSize(200, 150);
    PodgladTla->setScaledContents(true);
    auto* zmien = new QPushButton(QString::fromUtf8("Zmień"), tlo);
    auto* bez = new QPushButton(QString::fromUtf8("Bez tła"), tlo);
    CheckSiatka = new QCheckBox(QStringLiteral("Siatka"), tlo);
    ltlo->addWidget(nazwaTlo);
    ltlo->addWidget(PodgladTla);
    ltlo->addWidget(zmien);
    ltlo->addWidget(bez);
    ltlo->addWidget(CheckSiatka);
    connect(zmien, &QPushButton::clicked, this, [this] {
        const QString plik = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("BMP (*.bmp)"));
        // A cancelled file dialog returns an empty name, which UstawTlo would take as "no
        // background"; the check keeps the picture chosen before.
        if (!plik.isEmpty()) UstawTlo(plik);
    });
    connect(bez, &QPushButton::clicked, this, [this] { UstawTlo(QString()); });
    PageControl1->addTab(tlo, QString::fromUtf8("Tło"));

    // Kolory.
    auto* kol = new QWidget(PageControl1);
    auto* lk = new QVBoxLayout(kol);
    const char* napisy[4] = {"21,3 C", "20,1 C", "31 %", "31 %"};
    for (int i = 0; i < 4; ++i) {
        Wartosci[i] = new QLabel(QString::fromLatin1(napisy[i]), kol);
        // A label paints its Window colour only with this set; pokazKolory later switches it for
        // labels 1 and 3.
        Wartosci[i]->setAutoFillBackground(true);
        // A QLabel has no clicked signal, so eventFilter watches its mouse events and opens the
        // colour picker.
        Wartosci[i]->installEventFilter(this);
        lk->addWidget(Wartosci[i]);
    }
    for (int i = 0; i < 2; ++i) {
        Podpisy[i] = new QLabel(QStringLiteral("Nazwa"), kol);
        Podpisy[i]->setAutoFillBackground(true);
        lk->addWidget(Podpisy[i]);
    }
    auto* podpis = new QPushButton(QStringLiteral("Podpis:"), kol);
    auto* podpisTlo = new QPushButton(QString::fromUtf8("Podpis tło:"), kol);
    connect(podpis, &QPushButton::clicked, this, [this] {
        const QColor k = QColorDialog::getColor(zKoloru(kolorPodpisu_), this);
        // Cancelling the picker returns an invalid colour, and the old one stays.
        if (k.isValid()) kolorPodpisu_ = naKolor(k);
        pokazKolory();
    });
    connect(podpisTlo, &QPushButton::clicked, this, [this] {
        const QColor k = QColorDialog::getColor(zKoloru(kolorTlaPodpisu_), this);
        if (k.isValid()) kolorTlaPodpisu_ = naKolor(k);
        pokazKolory();
    });
    lk->addWidget(podpis);
    lk->addWidget(podpisTlo);
    CheckPrzezroczyste = new QCheckBox(QString::fromUtf8("Przezroczyste tło napisów"), kol);
    connect(CheckPrzezroczyste, &QCheckBox::toggled, this, [this] { pokazKolory(); });
    lk->addWidget(CheckPrzezroczyste);
    PageControl1->addTab(kol, QStringLiteral("Kolory"));

    // HACCP.
    auto* haccp = new QWidget(PageControl1);
    auto* lh = new QFormLayout(haccp);
    CheckHACCP = new QCheckBox(QString::fromUtf8("Zapisywać zdarzenia do księgi HACCP"), haccp);
    SpinPoziomHACCP = poleLiczby(haccp, 0, 1000000);
    lh->addRow(CheckHACCP);
    lh->addRow(QString::fromUtf8("Zapisywać do księgi alarmy od poziomu:"), SpinPoziomHACCP);
    PageControl1->addTab(haccp, QStringLiteral("HACCP"));

    // Uwierzytelnianie.
    auto* uw = new QWidget(PageControl1);
    auto* lu = new QFormLayout(uw);
    CheckLogowanie = new QCheckBox(QStringLiteral("Program wymaga zalogowania przy starcie"), uw);
    ComboUzytkownik = new QComboBox(uw);
    lu->addRow(CheckLogowanie);
    lu->addRow(QStringLiteral("Automatycznie zaloguj jako:"), ComboUzytkownik);
    PageControl1->addTab(uw, QStringLiteral("Uwierzytelnianie"));

    auto* przyciski = new QDialogButtonBox(this);
    przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    glowny->addWidget(przyciski);

    // idClicked follows clicks, not setChecked, so Wypelnij has to call regulaSerwera itself.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { regulaSerwera(); });
    connect(CheckLogowanie, &QCheckBox::toggled, this, [this] { regulaLogowania(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TFKonfiguracja::pomoc);

    // The user list, read afresh for every showing.
    if (DMbazy && DMbazy->IBDatabase1.otwarte()) {
        // The list must be filled here, before Wypelnij looks for the default user in it. A
        // database error ends the reading but not the dialog: users added so far stay, and an
        // empty list leaves no selection, which Odczytaj handles.
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from uzytkownicy"));
            for (q.otworz(); !q.eof(); q.nastepny())
                ComboUzytkownik->addItem(q.pole(QStringLiteral("NAZWA")).toString() + QLatin1Char(' ') +
                                             q.pole(QStringLiteral("NAZWISKO")).toString(),
                                         q.pole(QStringLiteral("NR_UZYTKOWNIKA")).toInt());
            q.zamknij();
        } catch (const BladBazy&) {
        }
    }

    // The look tabs pass their values through unchanged; the login tab is the service user's.
    PageControl1->setTabVisible(1, false);
    PageControl1->setTabVisible(2, false);
    PageControl1->setTabVisible(3, false);
    // A hidden tab keeps its index, so the numbers used here and in pomoc hold whichever tabs are
    // visible.
    PageControl1->setTabVisible(ZakladkaUwierzytelnianie, typUzytkownika == 3);
}

// Loads all values before the closing calls bring colours and enabled states into line with them.
// Setting a check box may already fire its toggled handler in the middle of this.
void TFKonfiguracja::Wypelnij(const WartosciKonfiguracji& w) {
    SpinCoIleSekund->setValue(w.CoIleSekundCzytac);
    (w.TrybPracy == 2 ? RadioSieciowy : RadioBezposredni)->setChecked(true);
    EditSerwer->setText(w.NazwaSerwera);
    // The whole path where the window has room for it, read from its start.
    EditBaza->setText(w.BazaWUzyciu);
    EditBaza->setToolTip(w.BazaWUzyciu);
    // Text width plus 16 pixels, at most 600: a path 300 pixels wide asks for 316, one of 800
    // pixels for 600.
    EditBaza->setMinimumWidth(std::min(EditBaza->fontMetrics().horizontalAdvance(w.BazaWUzyciu) + 16, 600));
    // setText leaves the cursor at the end, which would scroll a long path to its tail.
    EditBaza->setCursorPosition(0);
    UstawTlo(w.Tlo);
    // The colours come before CheckPrzezroczyste is set, because its toggled signal repaints the
    // samples from these fields.
    kolory_[0] = w.kolortemp;
    kolory_[1] = w.KolortempbezTla;
    kolory_[2] = w.KolorWilg;
    kolory_[3] = w.KolorWilgBezTla;
    kolorPodpisu_ = w.KolorPodpisu;
    kolorTlaPodpisu_ = w.KolorTlaPodpisu;
    CheckPrzezroczyste->setChecked(w.PrzezroczysteNapisy);
    CheckSiatka->setChecked(w.JestSiatka == 1);
    SpinRejestracje->setValue(w.CoIleCzytacRejestracje);
    SpinStaryOdczyt->setValue(w.MaxStaryOdczyt);
    CheckHACCP->setChecked(w.zapisywacHACCP);
    SpinPoziomHACCP->setValue(w.ktorypoziomHACCP);
    EditSciezkaRaportow->setText(w.SciezkaDoRaportow);
    // findData gives -1 for a user who is not in the list, and the box is then left without a
    // selection.
    ComboUzytkownik->setCurrentIndex(ComboUzytkownik->findData(w.DomyslnyUser));
    CheckLogowanie->setChecked(w.WymagaUwierzytelnienia == 1);
    // These three calls are needed even after the setters above: toggled is not emitted when a box
    // already had the value it is given.
    pokazKolory();
    regulaSerwera();
    regulaLogowania();
}

// Writes every value except BazaWUzyciu, which is for display only. Call it after Wypelnij; before
// that the widgets hold their initial states, not the settings.
void TFKonfiguracja::Odczytaj(WartosciKonfiguracji& w) const {
    w.SciezkaDoRaportow = EditSciezkaRaportow->text();
    w.CoIleSekundCzytac = SpinCoIleSekund->value();
    // checkedId is -1 when no button is checked; max turns that into 0, so the result is 1, direct
    // work.
    w.TrybPracy = uint8_t(std::max(0, RadioGroup1->checkedId()) + 1);
    w.NazwaSerwera = EditSerwer->text();
    // The path is taken from the label, not from the preview: an empty text means no background
    // even while the preview shows a picture.
    w.Tlo = nazwaTlo->text();
    w.kolortemp = kolory_[0];
    w.KolortempbezTla = kolory_[1];
    w.KolorWilg = kolory_[2];
    w.KolorWilgBezTla = kolory_[3];
    w.KolorPodpisu = kolorPodpisu_;
    w.KolorTlaPodpisu = kolorTlaPodpisu_;
    w.PrzezroczysteNapisy = CheckPrzezroczyste->isChecked();
    w.CoIleCzytacRejestracje = SpinRejestracje->value();
    w.MaxStaryOdczyt = SpinStaryOdczyt->value();
    w.zapisywacHACCP = CheckHACCP->isChecked();
    w.ktorypoziomHACCP = SpinPoziomHACCP->value();
    w.WymagaUwierzytelnienia = CheckLogowanie->isChecked() ? 1 : 0;
    // With no user selected there is nobody to log in automatically, so DomyslnyUser keeps its old
    // number and login becomes required, overriding the check box read just above.
    if (ComboUzytkownik->currentIndex() >= 0)
        w.DomyslnyUser = ComboUzytkownik->currentData().toInt();
    else
        w.WymagaUwierzytelnienia = 1;
    w.JestSiatka = CheckSiatka->isChecked() ? 1 : 0;
}

// The label nazwaTlo is the only store of the chosen path, and Odczytaj reads it from there. For
// an empty path the preview shows tlodemo2.bmp from the program folder.
void TFKonfiguracja::UstawTlo(const QString& plik) {
    const QString pokazany = plik.isEmpty() ? FolderProgramu::plik(QStringLiteral("tlodemo2.bmp")) : plik;
    // Stores the name as given, not the substitute in pokazany; otherwise choosing no background
    // would save the path of the demo picture.
    nazwaTlo->setText(plik);
    QPixmap obraz;
    // A picture that cannot be loaded leaves the preview as it was.
    if (QFileInfo::exists(pokazany) && obraz.load(pokazany)) PodgladTla->setPixmap(obraz);
}

// Releasing a mouse button, whichever it is, over one of the four value labels opens the picker
// for the colour with the same index. Other events, and those of other objects, go on to QDialog.
bool TFKonfiguracja::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 4; ++i)
            if (o == Wartosci[i]) {
                const QColor k = QColorDialog::getColor(zKoloru(kolory_[i]), this);
                if (k.isValid()) kolory_[i] = naKolor(k);
                pokazKolory();
                // The release has been handled; true keeps the label from receiving it as well.
                return true;
            }
    return QDialog::eventFilter(o, e);
}

// Paints the samples from kolory_, kolorPodpisu_ and kolorTlaPodpisu_. It has to be called after
// each change of these fields, since nothing else carries them to the labels.
void TFKonfiguracja::pokazKolory() {
    for (int i = 0; i < 4; ++i) {
        // palette() gives a palette to copy and change; the label takes the new colour only
        // through setPalette.
        QPalette p = Wartosci[i]->palette();
        p.setColor(QPalette::WindowText, zKoloru(kolory_[i]));
        Wartosci[i]->setPalette(p);
    }
    // The values without background take the transparency of the captions.
    for (int i : {1, 3}) Wartosci[i]->setAutoFillBackground(!CheckPrzezroczyste->isChecked());
    // The captions keep their filled background whatever the check box says, so the background
    // colour chosen for them stays visible here.
    for (QLabel* l : Podpisy) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, zKoloru(kolorPodpisu_));
        p.setColor(QPalette::Window, zKoloru(kolorTlaPodpisu_));
        l->setPalette(p);
    }
}

// Only the enabled state changes: a server name typed earlier stays in the disabled field, and
// Odczytaj still returns it in direct work.
void TFKonfiguracja::regulaSerwera() {
    const bool sieciowy = RadioSieciowy->isChecked();
    EditSerwer->setEnabled(sieciowy);
}

// An automatic login makes sense only when the program does not ask for one. The disabled box
// keeps its selection, so the default user is still saved.
void TFKonfiguracja::regulaLogowania() { ComboUzytkownik->setEnabled(!CheckLogowanie->isChecked()); }

void TFKonfiguracja::pomoc() {
    static const char* const tematy[] = {"konfiguracjaprogramu.html", "tlo.html", "kolory.html"};
    const int i = PageControl1->currentIndex();
    // Topics exist for tabs 0 to 2 only; F1 on HACCP or Uwierzytelnianie does nothing, and the
    // check keeps the index inside the table.
    if (i < 0 || i > 2) return;
    PokazPomoc(QLatin1String(tematy[i]));
}

// The order matters: the constructor fills the user list, Wypelnij selects from it, and Odczytaj
// runs only after OK, while the dialog still exists.
bool PokazKonfiguracjeProgramu(WartosciKonfiguracji& w, int typUzytkownika) {
    TFKonfiguracja okno(typUzytkownika);
    okno.Wypelnij(w);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    okno.Odczytaj(w);
    return true;
}

TFSetupKom::TFSetupKom(const QStringList& porty, QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("FSetupKom"));
    setWindowTitle(QStringLiteral("Ustawienia transmisji"));
    auto* glowny = new QVBoxLayout(this);
    auto* grupa = new QGroupBox(QStringLiteral(" Wybierz port "), this);
    auto* lg = new QFormLayout(grupa);
    ComboPort = new QComboBox(grupa);
    // Skips the three letters of "COM" and subtracts 1: "COM3" is stored as 2. A name without a
    // number there gives 0 - 1 = -1, the same as no port.
    for (const QString& n : porty) ComboPort->addItem(n, n.mid(3).toInt() - 1);
    ComboPort->addItem(QString(), -1);
    // The first entry added to an empty combo box becomes the current one; this clears it, so that
    // OK without a choice does not pick the first port.
    ComboPort->setCurrentIndex(-1);
    lg->addRow(QStringLiteral("Port COM"), ComboPort);
    glowny->addWidget(grupa);
    auto* przyciski = new QDialogButtonBox(this);
    przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    glowny->addWidget(przyciski);
}

int WybierzPort(const QStringList& porty) {
    TFSetupKom okno(porty);
    // A missing selection has index -1 and is caught here; the empty last entry has a valid index
    // and gives its stored -1 below.
    if (WykonajModalnie(okno) != QDialog::Accepted || okno.ComboPort->currentIndex() < 0) return -1;
    return okno.ComboPort->currentData().toInt();
}
