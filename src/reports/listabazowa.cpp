/*
 * Builds the common list window: a button bar, a search box, a grid over ModelListy and two panels
 * that can be opened. A descendant supplies ZapytanieWyjsciowe, the key field and the names of
 * searchable fields. Sorting, closing the filter panel and activating the window all end in
 * OdswiezSQl, which joins the query from its parts and returns to the row with the same key.
 * Typing in the search box runs no query but hides rows in the model. The column last chosen is
 * remembered apart from the grid, because a reset of the model loses the current cell.
 */
#include "listabazowa.h"

#include "fmain.h"
#include "komunikaty.h"
#include "pomocnicze.h"
#include "ukladprzeplywowy.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFCustomForm1::TFCustomForm1(QWidget* rodzic) : OknoWymiany(rodzic) {
    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    glowny->setSpacing(0);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // 40 px high; buttons that do not fit beside each other wrap to further rows.
    Panel1->setMinimumHeight(40);
    ukladPaska_ = new UkladPrzeplywowy(Panel1);
    ukladPaska_->setContentsMargins(4, 2, 4, 2);
    btnszczegoly = new QToolButton(Panel1);
    btnszczegoly->setObjectName(QStringLiteral("btnszczegoly"));
    btnszczegoly->setCheckable(true);
    btnszczegoly->setText(QStringLiteral("Szczegóły"));
    btnszczegoly->setToolTip(QStringLiteral("Szczegóły"));
    btnszczegoly->setStatusTip(QStringLiteral("Wyświetla szczegóły"));
    btnFiltr = new QToolButton(Panel1);
    btnFiltr->setObjectName(QStringLiteral("btnFiltr"));
    btnFiltr->setCheckable(true);
    btnFiltr->setToolTip(QStringLiteral("Wyszukiwanie szczegółowe"));
    btnFiltr->setStatusTip(QStringLiteral("Wyszukiwanie według zadanych kryteriów"));
    btnFiltr->hide();
    ukladPaska_->addWidget(btnszczegoly);
    ukladPaska_->addWidget(btnFiltr);
    glowny->addWidget(Panel1);

    auto* srodek = new QHBoxLayout;
    srodek->setSpacing(0);
    auto* praca = new QVBoxLayout;
    praca->setSpacing(0);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(30);
    auto* szukanie = new QHBoxLayout(Panel2);
    szukanie->setContentsMargins(4, 2, 4, 2);
    Labelszukaj = new QLabel(QStringLiteral("Szukanie po:"), Panel2);
    EditSzukaj = new QLineEdit(Panel2);
    EditSzukaj->setObjectName(QStringLiteral("EditSzukaj"));
    szukanie->addWidget(Labelszukaj);
    szukanie->addWidget(EditSzukaj, 1);
    praca->addWidget(Panel2);

    RxDBGrid1 = new QTableView(this);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    qryGrid = new ModelListy(this);
    RxDBGrid1->setModel(qryGrid);
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->verticalHeader()->setDefaultSectionSize(19);
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->horizontalHeader()->setSectionsClickable(true);
    RxDBGrid1->horizontalHeader()->setHighlightSections(true);
    PomocList::UkrywajWartosci(*RxDBGrid1);
    praca->addWidget(RxDBGrid1, 1);

    PanelSzczegoly = new QWidget(this);
    PanelSzczegoly->setObjectName(QStringLiteral("PanelSzczegoly"));
    // Height 0 is the closed state; PokazSzczegoly switches between 0 and 150.
    PanelSzczegoly->setFixedHeight(0);
    ukladSzczegolow_ = new QVBoxLayout(PanelSzczegoly);
    ukladSzczegolow_->setContentsMargins(4, 4, 4, 4);
    praca->addWidget(PanelSzczegoly);
    srodek->addLayout(praca, 1);

    PanelWyszukiwanie = new QWidget(this);
    PanelWyszukiwanie->setObjectName(QStringLiteral("PanelWyszukiwanie"));
    PanelWyszukiwanie->setFixedWidth(185);
    auto* filtr = new QVBoxLayout(PanelWyszukiwanie);
    filtr->addWidget(new QLabel(QStringLiteral("Wyszukiwanie dokładne"), PanelWyszukiwanie));
    SBSzukaj = new QPushButton(QStringLiteral("Szukaj"), PanelWyszukiwanie);
    SBSzukaj->setToolTip(QStringLiteral("Uruchomienie wyszukiwania"));
    SBSzukaj->setStatusTip(QStringLiteral("Uruchomienie wyszukiwania"));
    filtr->addWidget(SBSzukaj);
    filtr->addStretch();
    srodek->addWidget(PanelWyszukiwanie);
    glowny->addLayout(srodek, 1);

    dolnyPasek_ = new QHBoxLayout;
    dolnyPasek_->setContentsMargins(4, 4, 4, 4);
    // The stretch comes first, so buttons added to this bar later stand at its right end.
    dolnyPasek_->addStretch();
    glowny->addLayout(dolnyPasek_);

    // Design placeholders that every list replaces.
    Editpolekluczowe = QStringLiteral("Tu wpisac pole kluczowe zapytania");
    MemoPolaDoWyszukiwania = {QStringLiteral("NazwaMag"), QStringLiteral("OpisMag")};

    connect(btnszczegoly, &QToolButton::clicked, this, [this] { Chron([this] { btnszczegolyClick(); }); });
    connect(btnFiltr, &QToolButton::clicked, this, [this] { Chron([this] { btnFiltrClick(); }); });
    connect(RxDBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int k) { Chron([this, k] { RxDBGrid1TitleBtnClick(k); }); });
    connect(EditSzukaj, &QLineEdit::textChanged, this, [this] { Chron([this] { EditSzukajChange(); }); });
    // setModel gives the grid a new selection model, so these connections have to follow it, and
    // setting another model later would lose them.
    connect(RxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { emit zmianaWiersza(); });
    connect(RxDBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        // An invalid index is skipped, so clearing the current cell does not wipe the remembered
        // column.
        if (i.isValid()) kolumnaBiezaca_ = i.column();
    });
    // A reset clears the grid's current cell without a signal from the selection model, so the
    // change of row is announced here.
    connect(qryGrid, &QAbstractItemModel::modelReset, this, [this] {
        PomocList::DopasujKolumny(*RxDBGrid1);
        emit zmianaWiersza();
    });
    EditSzukaj->installEventFilter(this);
    RxDBGrid1->installEventFilter(this);
    resize(700, 450);
    // Called from the constructor, so this class's own FormCreate runs even if a descendant has
    // one of the same name.
    FormCreate();
}

TFCustomForm1::~TFCustomForm1() = default;

// Static, so that lambdas that hold no window and windows outside this class, such as the alarm
// list, can pass their handlers through the same wrapper.
void TFCustomForm1::Chron(const std::function<void()>& cialo) { TFMain::ChronPolecenie(cialo); }

// Both panels start closed and both query parts empty, so the first query is ZapytanieWyjsciowe in
// its own order.
void TFCustomForm1::FormCreate() {
    PokazSzczegoly(false);
    FiltrWlaczony = false;
    PanelWyszukiwanie->hide();
    frazaWhere.clear();
    frazaorder.clear();
}

void TFCustomForm1::FormShow() {}

// Runs whenever the window becomes active, so changes made in another window appear on return to
// the list.
void TFCustomForm1::FormActivate() { OdswiezSQl(); }

// Re-reads the list and finds the current row again by key. If key 17 was in row 5 and now comes
// in row 2, row 2 becomes current; if it is gone, row 0 does, and an empty list has no current
// row.
void TFCustomForm1::OdswiezSQl() {
    QVariant klucz;
    const bool maKlucz = !Editpolekluczowe.isEmpty();
    // The key must be read before the query is replaced, while the old row is still there.
    if (maKlucz) klucz = pole(Editpolekluczowe);
    // The parts are joined without separators, so frazaWhere has to begin with a space, as
    // frazaorder does. The order comes last, as SQL requires.
    qryGrid->ustawSql(ZapytanieWyjsciowe + frazaWhere + frazaorder);
    qryGrid->otworz();
    int wiersz = 0;
    if (maKlucz && !klucz.isNull()) {
        const int w = qryGrid->znajdz(Editpolekluczowe, klucz);
        if (w >= 0) wiersz = w;
    }
    ustawBiezacyWiersz(qryGrid->rowCount() > 0 ? wiersz : -1);
    ustawZnaczniki();
}

void TFCustomForm1::UstawWyszukiwanie(bool widoczne) {
    EditSzukaj->setVisible(widoczne);
    Labelszukaj->setVisible(widoczne);
}

void TFCustomForm1::PokazSzczegoly(bool otwarte) { PanelSzczegoly->setFixedHeight(otwarte ? 150 : 0); }

void TFCustomForm1::btnszczegolyClick() { PokazSzczegoly(btnszczegoly->isChecked()); }

void TFCustomForm1::btnFiltrClick() {
    FiltrWlaczony = btnFiltr->isChecked();
    PanelWyszukiwanie->setVisible(FiltrWlaczony);
    // Opening the panel changes no rows. Closing it drops its condition and reads the whole list
    // again.
    if (!FiltrWlaczony) {
        frazaWhere.clear();
        OdswiezSQl();
    }
}

// A first click on a column sorts it upwards, the next one downwards, and so on in turn; another
// column starts upwards again. The column is recognised by its field name, while the query sorts
// by zrodlo, so a column without zrodlo cannot be sorted.
void TFCustomForm1::RxDBGrid1TitleBtnClick(int kolumna) {
    if (kolumna < 0 || kolumna >= qryGrid->kolumny().size()) return;
    const KolumnaListy& k = qryGrid->kolumny()[kolumna];
    if (k.zrodlo.isEmpty()) return;
    if (k.pole.compare(poleorder, Qt::CaseInsensitive) == 0)
        SortRosnaco = !SortRosnaco;
    else
        SortRosnaco = true;
    poleorder = k.pole;
    frazaorder = QStringLiteral(" order by ") + k.zrodlo;
    if (!SortRosnaco) frazaorder += QStringLiteral(" desc");
    OdswiezSQl();
}

// Returns 0 for no mark, 1 for ascending and 2 for descending.
int TFCustomForm1::ZnacznikSortowania(int kolumna) const {
    if (kolumna < 0 || kolumna >= qryGrid->kolumny().size() || poleorder.isEmpty()) return 0;
    if (qryGrid->kolumny()[kolumna].pole.compare(poleorder, Qt::CaseInsensitive) != 0) return 0;
    return SortRosnaco ? 1 : 2;
}

void TFCustomForm1::ustawZnaczniki() {
    QHeaderView* h = RxDBGrid1->horizontalHeader();
    for (int k = 0; k < qryGrid->kolumny().size(); ++k) {
        const int z = ZnacznikSortowania(k);
        if (z != 0) {
            h->setSortIndicatorShown(true);
            // The header shows one mark at a time, so the search ends at the first sorted column.
            // Setting it does not count as a click and starts no new sort.
            h->setSortIndicator(k, z == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
    }
    h->setSortIndicatorShown(false);
}

bool TFCustomForm1::qryGridFilterRecord(const WierszListy& wiersz) const {
    // The text and column last applied: rows read later (more of the cursor, a re-query) are judged as
    // the rows already shown were, whatever the grid's current cell is at that moment.
    if (tekstSzukania_.isEmpty()) return true;
    if (kolumnaSzukania_ < 0) return true;
    // Both sides are in capitals and the text may stand anywhere in the cell: "łod" finds
    // "Chłodnia".
    return qryGrid->tekstKolumny(wiersz, kolumnaSzukania_).toUpper().contains(tekstSzukania_);
}

int TFCustomForm1::kolumnaWybrana() const {
    const int k = RxDBGrid1->currentIndex().column();
    // Right after a reset of the model the grid has no current cell: the column last chosen counts.
    if (k >= 0) return k;
    // The remembered column counts only while the model still has it: 5 in a list of four columns
    // gives 0.
    return kolumnaBiezaca_ >= 0 && kolumnaBiezaca_ < qryGrid->columnCount() ? kolumnaBiezaca_ : 0;
}

// Names are compared without regard to case or outer spaces, so the entries of
// MemoPolaDoWyszukiwania need not match the column's spelling exactly.
bool TFCustomForm1::kolumnaSzukania(int k) const {
    if (k < 0 || k >= qryGrid->kolumny().size()) return false;
    const QString nazwa = qryGrid->kolumny()[k].pole;
    for (const QString& p : MemoPolaDoWyszukiwania)
        if (p.trimmed().compare(nazwa, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Turns the typed text into a row filter on the selected column. Spaces alone count as an empty
// box.
void TFCustomForm1::EditSzukajChange() {
    if (Panel2->isHidden()) return;
    const QString tekst = EditSzukaj->text().trimmed().toUpper();
    const int k = kolumnaWybrana();
    if (tekst.isEmpty()) {
        // An emptied box (Esc, or the keys that leave it) shows every row again, whatever column is
        // selected; nothing to do when no row is hidden.
        if (tekstSzukania_.isEmpty()) return;
    } else if (!kolumnaSzukania(k)) {
        // In a column that cannot be searched the typed text stays in the box, but the rows remain
        // as the last applied filter left them.
        return;
    } else {
        kolumnaSzukania_ = k;
    }
    // Has to be stored before the model judges the rows, because qryGridFilterRecord reads it from
    // here.
    tekstSzukania_ = tekst;
    // Switched off and on again: every row is judged anew.
    if (!filtrWlaczony_) {
        // The filter is installed once. It reads text and column from the members at each call, so
        // later changes only need the rows judged again.
        filtrWlaczony_ = true;
        qryGrid->ustawFiltr([this](const WierszListy& w) { return qryGridFilterRecord(w); });
    } else {
        qryGrid->odswiezFiltr();
    }
    ustawBiezacyWiersz(qryGrid->rowCount() > 0 ? 0 : -1);
}

int TFCustomForm1::biezacyWiersz() const {
    const QModelIndex i = RxDBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Makes the given row current and scrolls to it; -1 or a row outside the model leaves the grid
// without a current row.
void TFCustomForm1::ustawBiezacyWiersz(int wiersz) {
    // The column stays the one selected (the search works on it), also across a reset of the model.
    const int k = kolumnaWybrana();
    if (wiersz < 0 || wiersz >= qryGrid->rowCount() || qryGrid->columnCount() == 0) {
        RxDBGrid1->selectionModel()->clearCurrentIndex();
        // Sent by hand because the selection model reports nothing when there was no current row
        // before.
        emit zmianaWiersza();
        return;
    }
    const QModelIndex i = qryGrid->index(wiersz, qMin(k, qryGrid->columnCount() - 1));
    // With single selection the row is also selected. In the other modes the flags neither select
    // nor clear, so the rows the user has marked stay marked.
    RxDBGrid1->selectionModel()->setCurrentIndex(
        i, RxDBGrid1->selectionMode() == QAbstractItemView::SingleSelection
               ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
               : QItemSelectionModel::Current | QItemSelectionModel::Rows);
    RxDBGrid1->scrollTo(i);
}

QVariant TFCustomForm1::pole(const QString& nazwa) const { return qryGrid->wartosc(biezacyWiersz(), nazwa); }

QDateTime TFCustomForm1::polaCzasu(const QString& nazwa) const {
    const int w = biezacyWiersz();
    // The row is checked here because wiersz() is asked for it by index; without a current row the
    // result is an invalid time.
    return w < 0 || w >= qryGrid->rowCount() ? QDateTime() : qryGrid->wiersz(w).polaCzasu(nazwa);
}

QVector<int> TFCustomForm1::zaznaczoneWiersze() const {
    QVector<int> w;
    for (const QModelIndex& i : RxDBGrid1->selectionModel()->selectedRows()) w.append(i.row());
    // Qt does not promise the order of selected rows, so they are sorted from top to bottom.
    std::sort(w.begin(), w.end());
    return w;
}

QToolButton* TFCustomForm1::dodajPrzycisk(const QString& napis, const std::function<void()>& akcja) {
    auto* b = new QToolButton(Panel1);
    b->setText(napis);
    b->setToolTip(napis);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ukladPaska_->addWidget(b);
    // The action is copied into the connection, so the caller's function object may end before the
    // button does.
    connect(b, &QToolButton::clicked, this, [akcja] { Chron(akcja); });
    return b;
}

// Moves the keyboard between search box and grid: navigation keys leave the box for the grid, and
// a printable key pressed in the grid goes to the box.
bool TFCustomForm1::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() != QEvent::KeyPress) return OknoWymiany::eventFilter(obiekt, zdarzenie);
    auto* k = static_cast<QKeyEvent*>(zdarzenie);
    if (obiekt == EditSzukaj && !Panel2->isHidden()) {
        switch (k->key()) {
        case Qt::Key_Escape:
            EditSzukaj->clear();
            return true;
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            // Clearing the text calls EditSzukajChange, which shows the hidden rows again, so the
            // key that follows works on the full list.
            EditSzukaj->clear();
            RxDBGrid1->setFocus();
            // The copy passes this filter once more as a key of the grid. The navigation keys have
            // no printable text and Enter is excluded below, so it does not return to the box.
            // sendEvent finishes before the local event ends.
            QKeyEvent kopia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            QApplication::sendEvent(RxDBGrid1, &kopia);
            return true;
        }
        default:
            break;
        }
    }
    // Both are tested because UstawWyszukiwanie hides the box but not Panel2, and isHidden does
    // not tell whether a parent is hidden.
    if (obiekt == RxDBGrid1 && !Panel2->isHidden() && !EditSzukaj->isHidden()) {
        const QString t = k->text();
        if (!t.isEmpty() && t[0].isPrint() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
            k->key() != Qt::Key_Escape) {
            EditSzukaj->setFocus();
            // The key is added to the text already there: "ab" in the box and a typed "c" give
            // "abc", and the filter runs on that.
            EditSzukaj->setText(EditSzukaj->text() + t);
            EditSzukaj->setCursorPosition(EditSzukaj->text().size());
            // The grid's own type-ahead would move the row.
            return true;
        }
    }
    return OknoWymiany::eventFilter(obiekt, zdarzenie);
}

void TFCustomForm1::changeEvent(QEvent* zdarzenie) {
    QDialog::changeEvent(zdarzenie);
    // This event comes both when the window gains and when it loses activation; isActiveWindow
    // lets only the gain re-read the list.
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow()) Chron([this] { FormActivate(); });
}

void TFCustomForm1::showEvent(QShowEvent* zdarzenie) {
    QDialog::showEvent(zdarzenie);
    Chron([this] { FormShow(); });
}

void TFCustomForm1::keyPressEvent(QKeyEvent* zdarzenie) {
    // Enter belongs to the list (a descendant may choose or open with it), not to a default button.
    if (zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) {
        zdarzenie->accept();
        return;
    }
    // Other keys keep the dialog's own handling, so Escape still closes the window.
    QDialog::keyPressEvent(zdarzenie);
}
