/*
 * Runs the user administration window from its start-up check to saving a user. Once
 * UruchomAdministratora accepts the code, OtworzBaze connects and fills the grid from rejestr_,
 * and a change of the current row shows that row in the fields. Adding or editing sets nr_usera
 * and swaps the enabled panel; a save checks the fields, writes them through rejestr_, reloads the
 * list and returns to browsing. A password from the dialog waits in noweHaslo_ until the save, and
 * showing a row drops it.
 */
#include "administrator.h"

#include "koddostepu.h"
#include "komunikaty.h"
#include "wspolne.h"
#include "zmianahasla.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace Wardhall {

namespace {
const QString Podpis = QStringLiteral("Sundrel");

void info(const QString& tekst) { PokazKomunikat(tekst, Podpis); }

template <class T>
T* zPodpowiedzia(T* w, const QString& podpowiedz) {
    w->setToolTip(podpowiedz);
    w->setStatusTip(podpowiedz);  // shown in the status bar while the mouse is over it
    return w;
}
}  // namespace

// IBDatabase1 is declared before rejestr_, so the connection exists when rejestr_ takes its
// reference and is destroyed after it. Keep that order of the members.
TFMain::TFMain(QWidget* rodzic) : QMainWindow(rodzic), rejestr_(IBDatabase1) {
    setWindowTitle(QStringLiteral("Administrator"));
    menuBar()->addMenu(QStringLiteral("Plik"))->addAction(QStringLiteral("Zamknij"), this, &QWidget::close);

    auto* srodek = new QWidget(this);
    auto* uklad = new QHBoxLayout(srodek);
    setCentralWidget(srodek);

    PanelPrzeglad = new QWidget(srodek);
    auto* lewy = new QVBoxLayout(PanelPrzeglad);
    auto* pasek = new QHBoxLayout;
    btnFiltr = zPodpowiedzia(new QToolButton(PanelPrzeglad), QStringLiteral("Nowy użytkownik"));
    btnFiltr->setText(QStringLiteral("+"));
    SpeedButton1 = zPodpowiedzia(new QToolButton(PanelPrzeglad), QStringLiteral("Edytuj użytkownika"));
    SpeedButton1->setText(QStringLiteral("E"));
    SpeedButton2 = zPodpowiedzia(new QToolButton(PanelPrzeglad), QStringLiteral("Usuń uzytkownika"));
    SpeedButton2->setText(QStringLiteral("-"));
    for (QToolButton* b : {btnFiltr, SpeedButton1, SpeedButton2}) pasek->addWidget(b);
    pasek->addStretch();
    lewy->addLayout(pasek);
    RxDBGrid1 = new QTableWidget(0, 2, PanelPrzeglad);
    RxDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Imię"), QStringLiteral("Nazwisko")});
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->verticalHeader()->hide();
    lewy->addWidget(RxDBGrid1);
    uklad->addWidget(PanelPrzeglad);

    PanelEd = new QWidget(srodek);
    auto* prawy = new QGridLayout(PanelEd);
    Editimie = new QLineEdit(PanelEd);
    Editimie->setMaxLength(50);
    Editnazwisko = new QLineEdit(PanelEd);
    Editnazwisko->setMaxLength(50);
    ComboTyp = new QComboBox(PanelEd);
    // The position in this list is stored as the role number, so the order must match the Typ
    // constants: Serwis is item 2 and TypSerwis is 2.
    ComboTyp->addItems({QStringLiteral("Operator"), QStringLiteral("Administrator"), QStringLiteral("Serwis"),
                        QStringLiteral("Administrator zaawansowany")});
    prawy->addWidget(new QLabel(QStringLiteral("Imię:"), PanelEd), 0, 0);
    prawy->addWidget(Editimie, 0, 1);
    prawy->addWidget(new QLabel(QStringLiteral("Nazwisko:"), PanelEd), 1, 0);
    prawy->addWidget(Editnazwisko, 1, 1);
    prawy->addWidget(new QLabel(QStringLiteral("Typ:"), PanelEd), 2, 0);
    prawy->addWidget(ComboTyp, 2, 1);
    auto* logowanie = new QGroupBox(QStringLiteral(" Logowanie "), PanelEd);
    auto* uLog = new QGridLayout(logowanie);
    EditPass = new QLineEdit(logowanie);
    EditPass->setMaxLength(NajdluzszaNazwaLogowania);
    SpeedButtonZmianaHasla = zPodpowiedzia(new QPushButton(QStringLiteral("Zmiana hasła"), logowanie),
                                           QStringLiteral("Zmiana hasła dostępu"));
    uLog->addWidget(new QLabel(QStringLiteral("Nazwa przy logowaniu:"), logowanie), 0, 0);
    uLog->addWidget(EditPass, 0, 1);
    uLog->addWidget(SpeedButtonZmianaHasla, 1, 1);
    prawy->addWidget(logowanie, 3, 0, 1, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("Zmiana ofsetów"), PanelEd);
    prawy->addWidget(CheckBox1, 4, 0, 1, 2);
    Button1 = zPodpowiedzia(new QPushButton(QStringLiteral("Zapisz"), PanelEd), QStringLiteral("Zapisanie wprowadzonych zmian"));
    Button2 = zPodpowiedzia(new QPushButton(QStringLiteral("Anuluj"), PanelEd),
                            QStringLiteral("Wyjście z edycji bez zapisania zmian"));
    prawy->addWidget(Button1, 5, 0);
    prawy->addWidget(Button2, 5, 1);
    uklad->addWidget(PanelEd);
    // QMainWindow creates its status bar on the first call; without one the tips set by
    // zPodpowiedzia would have nowhere to appear.
    statusBar();

    // OtworzBaze starts this on failure, so the window closes from the event loop 200 ms later and
    // not inside the call itself.
    Timerkoniec = new QTimer(this);
    Timerkoniec->setInterval(200);
    Timerkoniec->setSingleShot(true);
    connect(Timerkoniec, &QTimer::timeout, this, &QWidget::close);

    connect(btnFiltr, &QToolButton::clicked, this, &TFMain::NowyUzytkownikClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFMain::EdytujUzytkownikaClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFMain::UsunUzytkownikaClick);
    connect(SpeedButtonZmianaHasla, &QPushButton::clicked, this, &TFMain::ZmianaHaslaClick);
    connect(Button1, &QPushButton::clicked, this, &TFMain::ZapiszClick);
    connect(Button2, &QPushButton::clicked, this, &TFMain::AnulujClick);
    connect(RxDBGrid1, &QTableWidget::currentCellChanged, this, [this] { PokazDaneUzytkownika(); });
    WylaczEdycje();
}

// An exception leaving a destructor would end the program, so an error while closing the
// connection is dropped.
TFMain::~TFMain() {
    try {
        IBDatabase1.zamknij();
    } catch (const BladBazy&) {
    }
}

// Loading the list is part of the test: a connection that opens but cannot be read counts as a
// failure too. The flag is lowered first, so it stays false when a repeated call fails.
bool TFMain::OtworzBaze(const QString& polaczenie) {
    bazaOtwarta_ = false;
    try {
        IBDatabase1.otworz(polaczenie);
        wiersze_ = rejestr_.wczytaj();
    } catch (const BladBazy& b) {
        // A failure to write the log is swallowed, so the message still appears and the closing
        // timer still starts.
        try {
            LogSystem(LiniaLogu(QStringLiteral("Wardhall: brak dostępu do bazy: ") + b.komunikat()));
        } catch (const std::exception&) {
        }
        info(QStringLiteral("Brak dostępu do bazy"));
        Timerkoniec->start();
        return false;
    }
    bazaOtwarta_ = true;
    odswiezListe();
    WylaczEdycje();
    return true;
}

// Reloads the rows and keeps the selection by position, not by user: after the last of 5 rows is
// deleted, the old row 4 becomes clamp(4, 0, 3) = 3. A failed read leaves an empty list and
// cleared fields.
void TFMain::odswiezListe() {
    const int poprzedni = RxDBGrid1->currentRow();
    try {
        wiersze_ = rejestr_.wczytaj();
    } catch (const BladBazy&) {
        wiersze_.clear();
    }
    // Silences currentCellChanged while the rows are replaced, so the fields are not refreshed
    // from a half-filled grid; the call at the end does it once.
    const QSignalBlocker blokada(RxDBGrid1);
    RxDBGrid1->setRowCount(static_cast<int>(wiersze_.size()));
    for (int i = 0; i < wiersze_.size(); ++i) {
        RxDBGrid1->setItem(i, 0, new QTableWidgetItem(wiersze_[i].imie));
        RxDBGrid1->setItem(i, 1, new QTableWidgetItem(wiersze_[i].nazwisko));
    }
    // With no rows the upper limit would be -1, below the lower one, which std::clamp does not
    // allow.
    const int wiersz = wiersze_.isEmpty() ? -1 : std::clamp(poprzedni, 0, static_cast<int>(wiersze_.size()) - 1);
    RxDBGrid1->setCurrentCell(wiersz, 0);
    PokazDaneUzytkownika();
}

void TFMain::WybierzWiersz(int wiersz) { RxDBGrid1->setCurrentCell(wiersz, 0); }

const WierszUzytkownika* TFMain::biezacy() const {
    const int i = RxDBGrid1->currentRow();
    return i >= 0 && i < wiersze_.size() ? &wiersze_[i] : nullptr;
}

// Rows whose number is not above 0 are shown blank and cannot be edited or deleted. The pending
// password is dropped here so that it does not pass to another user.
void TFMain::PokazDaneUzytkownika() {
    noweHaslo_.reset();
    const WierszUzytkownika* w = biezacy();
    const bool doEdycji = w && w->nr > 0;
    SpeedButton1->setEnabled(doEdycji);
    SpeedButton2->setEnabled(doEdycji);
    if (!doEdycji) {
        Editimie->clear();
        Editnazwisko->clear();
        EditPass->clear();
        ComboTyp->setCurrentIndex(-1);
        return;
    }
    Editimie->setText(w->imie);
    Editnazwisko->setText(w->nazwisko);
    EditPass->setText(w->nazwa);
    // A role outside the list shows as none chosen: with 4 items, 3 selects the last one, while 4
    // gives -1.
    ComboTyp->setCurrentIndex(w->typ >= 0 && w->typ < ComboTyp->count() ? w->typ : -1);
    CheckBox1->setChecked(w->prawa & 1);
}

void TFMain::WlaczEdycje() {
    edycja_ = true;
    PanelPrzeglad->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{PanelEd, SpeedButtonZmianaHasla, Button1, Button2, CheckBox1})
        w->setEnabled(true);
    Editimie->setFocus();
}

void TFMain::WylaczEdycje() {
    edycja_ = false;
    PanelPrzeglad->setEnabled(true);
    // A widget disabled by its own call stays disabled when its parent is enabled again, so this
    // list must match the one in WlaczEdycje.
    for (QWidget* w : std::initializer_list<QWidget*>{PanelEd, SpeedButtonZmianaHasla, Button1, Button2, CheckBox1})
        w->setEnabled(false);
    RxDBGrid1->setFocus();
}

// The number -1 makes the registry insert a row instead of updating one; a role left unchosen is
// stored there as TypOperator.
void TFMain::NowyUzytkownikClick() {
    nr_usera = -1;
    noweHaslo_.reset();
    Editimie->clear();
    Editnazwisko->clear();
    EditPass->clear();
    ComboTyp->setCurrentIndex(-1);
    WlaczEdycje();
}

void TFMain::EdytujUzytkownikaClick() {
    const WierszUzytkownika* w = biezacy();
    if (!w || w->nr <= 0) return;
    nr_usera = w->nr;
    noweHaslo_.reset();
    WlaczEdycje();
}

void TFMain::UsunUzytkownikaClick() {
    const WierszUzytkownika* w = biezacy();
    if (!w || w->nr <= 0) return;
    if (PokazPytanie(QStringLiteral("Czy chcesz usunąć wybranego użytkownika?")) != OdpowiedzTak) return;
    // w points into wiersze_, so its number is used before odswiezListe replaces the rows.
    rejestr_.usun(w->nr);
    odswiezListe();
}

// Nothing is written yet. Cancelling the dialog keeps a password confirmed earlier in the same
// edit, while confirming an empty one still counts as a change.
void TFMain::ZmianaHaslaClick() {
    QString nazwa = EditPass->text();
    QString haslo;
    if (!PokazZmianeHasla(Editnazwisko->text(), nazwa, haslo)) return;
    noweHaslo_ = haslo;
    EditPass->setText(nazwa);
}

void TFMain::ZapiszClick() {
    if (!ZapiszUzytkownika()) return;
    odswiezListe();
    WylaczEdycje();
}

void TFMain::AnulujClick() {
    WylaczEdycje();
    PokazDaneUzytkownika();
}

bool TFMain::SprawdzDaneUzytkownika() {
    const auto odmowa = [](QLineEdit* pole, const QString& tekst) {
        info(tekst);
        pole->setFocus();
        return false;
    };
    if (Editimie->text().trimmed().isEmpty()) return odmowa(Editimie, QStringLiteral("Proszę podać imię"));
    if (Editnazwisko->text().trimmed().isEmpty()) return odmowa(Editnazwisko, QStringLiteral("Proszę podać nazwisko"));
    if (EditPass->text().trimmed().isEmpty()) return odmowa(EditPass, QStringLiteral("Proszę podać nazwę do logowania"));
    bool zajeta = true;
    try {
        // Passing nr_usera leaves the edited user out of the search, so he can keep his own name.
        zajeta = rejestr_.nazwaZajeta(nr_usera, EditPass->text());
    } catch (const BladBazy&) {
        return false;  // as a failed write: edit mode stays
    }
    if (zajeta)
        return odmowa(EditPass, QStringLiteral("W systemie jest już użytkownik o padanej nazwie do logowania. "
                                               "Proszę zmienić nazwę"));
    return true;
}

bool TFMain::ZapiszUzytkownika() {
    if (!SprawdzDaneUzytkownika()) return false;
    WierszUzytkownika w;
    w.imie = Editimie->text();
    w.nazwisko = Editnazwisko->text();
    w.nazwa = EditPass->text();
    w.typ = ComboTyp->currentIndex();
    w.prawa = CheckBox1->isChecked() ? 1 : 0;
    const int nr = rejestr_.zapisz(nr_usera, w, noweHaslo_);
    // 0 means the write failed: edit mode, the typed values and the pending password all stay for
    // another attempt.
    if (nr == 0) return false;
    nr_usera = nr;
    noweHaslo_.reset();
    return true;
}

// The empty list is tested first because argumenty[0] needs an element, while value(1) gives an
// empty string when the second argument is absent. A failed opening still returns the window,
// which Timerkoniec then closes.
std::unique_ptr<TFMain> UruchomAdministratora(const QStringList& argumenty) {
    if (argumenty.isEmpty() || argumenty[0] != KodDostepuAdministracji()) {
        info(QStringLiteral("Brak dostępu"));
        return nullptr;
    }
    auto okno = std::make_unique<TFMain>();
    okno->show();
    okno->OtworzBaze(argumenty.value(1));
    return okno;
}

}  // namespace Wardhall
