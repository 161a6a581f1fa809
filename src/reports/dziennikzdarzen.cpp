/*
 * Shows two date-bounded lists on the shared list form, the log of events and the HACCP book, and
 * edits the descriptions of the latter. A caller gives the period to a Pokaz function, which
 * builds the window, hands the period over and runs it modally. The event log can write its grid
 * to a TAB-separated file. The book switches between the period and the entries without a
 * description by replacing ZapytanieWyjsciowe and frazaorder and refreshing. A changed description
 * goes from the small dialog through an update of the row and back into the list by another
 * refresh.
 */
#include "dziennikzdarzen.h"

#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "pomocnicze.h"
#include "uslugilist.h"
#include "wspolne.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Sets up the columns and keeps the statement in ZapytanieWyjsciowe without handing it to the
// grid; PokazPodgladZdarzen does that and binds the period, so a window made in another way needs
// the same steps.
TFpodgladzdarzen::TFpodgladzdarzen(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Podgląd zdarzeń"));
    btnszczegoly->hide();
    Editpolekluczowe.clear();
    MemoPolaDoWyszukiwania = {QStringLiteral("nazwisko"), QStringLiteral("opis")};
    btnEksport = dodajPrzycisk(QStringLiteral("Eksport do pliku tekstowego"), [this] { EksportClick(); });
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // The texts of events 1 to 9; later numbers have none here.
    qryGrid->dodajWyliczone(QStringLiteral("_typzdarzenia"), [](const WierszListy& w) -> QVariant {
        const int n = w.calkowita(QStringLiteral("ID_ZDARZENIA"));
        // The range is tested before OpisZdarzenia is called, so 0 or 10 gives an empty cell, and
        // a long text is cut to its first 100 characters.
        return n >= 1 && n <= 9 ? OpisZdarzenia(n).left(100) : QString();
    });
    // The last text of a column names its database field with the aliases zd and u of the
    // statement below, so an alias changed there must be changed here too. The calculated
    // _typzdarzenia is no field of the table and has no such name.
    qryGrid->ustawKolumny({{QStringLiteral("DATA_ZDARZENIA"), QStringLiteral("Data zdarzenia"), {},
                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("zd.data_zdarzenia")},
                           {QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko użytkownika"), {},
                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("u.nazwisko")},
                           {QStringLiteral("_typzdarzenia"), QStringLiteral("Zdarzenie")},
                           {QStringLiteral("OPIS"), QStringLiteral("Opis"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("zd.opis")}});
    // The left join keeps events whose user number has no row in uzytkownicy; their last name is
    // then null. Both ends of the period belong to it.
    ZapytanieWyjsciowe = QStringLiteral(
        "select zd.*,u.nazwisko from zdarzenia zd left join uzytkownicy u on zd.NR_USERA = u.nr_uzytkownika where "
        "Data_zdarzenia>=:DATAOD and DATA_ZDARZENIA<=:DATADO");
    resize(800, 500);
}

void TFpodgladzdarzen::EksportClick() {
    const QString plik = PomocList::WybierzPlikZapisu(this, QStringLiteral("CSV"), QStringLiteral("CSV (*.csv)"));
    // An empty path means that no file was chosen, which ends the export without a message.
    if (plik.isEmpty()) return;
    QString powod;
    if (!ZapiszSiatkeDoPliku(plik, &powod)) {
        PokazNieZapisanoPliku(plik, powod);
        return;
    }
    PokazWiadomosc(QStringLiteral("OK"));
}

// Builds the whole text in memory, a header line and then one line per row, and writes it in one
// go. Each title and each cell is followed by a TAB, so the lines also end with one: four columns
// give four TABs.
bool TFpodgladzdarzen::ZapiszSiatkeDoPliku(const QString& plik, QString* powod) {
    RxDBGrid1->setUpdatesEnabled(false);
    // The remaining rows must be fetched before rowCount is read below, or the file would hold
    // just the rows loaded so far.
    qryGrid->pobierzWszystko();
    // A TAB or line break inside a field would break the row apart.
    const auto pole = [](QString t) {
        for (QChar& c : t)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
        return t;
    };
    QStringList linie;
    QString naglowek;
    for (const auto& k : qryGrid->kolumny()) naglowek += pole(k.tytul) + QLatin1Char('\t');
    linie << naglowek;
    for (int i = 0; i < qryGrid->rowCount(); ++i) {
        QString l;
        for (int k = 0; k < qryGrid->columnCount(); ++k) l += pole(qryGrid->tekstKomorki(i, k)) + QLatin1Char('\t');
        linie << l;
    }
    // Painting is switched on again before the write, so a file that cannot be written does not
    // leave the grid frozen.
    RxDBGrid1->setUpdatesEnabled(true);
    return PomocList::ZapiszLinie(plik, linie, powod);
}

void PokazPodgladZdarzen(const QDateTime& od, const QDateTime& do_) {
    TFpodgladzdarzen okno;
    // The statement comes before its values, since DATAOD and DATADO are parameters of this text.
    okno.qryGrid->ustawSql(okno.ZapytanieWyjsciowe);
    okno.qryGrid->ustawParametr(QStringLiteral("DATAOD"), od);
    okno.qryGrid->ustawParametr(QStringLiteral("DATADO"), do_);
    WykonajModalnie(okno);
}

TflistaHACCP::TflistaHACCP(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Dziennik zdarzeń"));
    btnszczegoly->hide();
    Editpolekluczowe = QStringLiteral("nr_wew");
    MemoPolaDoWyszukiwania.clear();
    btnDrukuj = dodajPrzycisk(QStringLiteral("Drukuj"), [] {});
    btnZmienOpis = dodajPrzycisk(QStringLiteral("Zmień opis"), [this] { ZmienOpisClick(); });
    btnTylkoNieopisane = dodajPrzycisk(QStringLiteral("Tylko nieopisane"), [this] { TylkoNieopisaneClick(); });
    // The button keeps its pressed state, which TylkoNieopisaneClick reads to choose between the
    // two statements.
    btnTylkoNieopisane->setCheckable(true);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    lOpis = new QLabel(PanelSzczegoly);
    lOpis->setWordWrap(true);
    QFont f = lOpis->font();
    f.setBold(true);
    lOpis->setFont(f);
    ukladSzczegolow()->addWidget(lOpis);
    // The label under the grid follows the current row, so a long description can be read whole
    // without opening the dialog.
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { lOpis->setText(pole(QStringLiteral("OPIS")).toString()); });
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    qryGrid->ustawKolumny({{QStringLiteral("DATA_WPISU"), QStringLiteral("Data"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("data_wpisu")},
                           {QStringLiteral("USTERKA"), QStringLiteral("Usterka"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("usterka")},
                           {QStringLiteral("WPROWADZIL"), QStringLiteral("Wprowadził"), {},
                            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("wprowadzil")}});
    // Only the text colour of rows with an empty OPIS is set; for the other roles and rows the
    // empty QVariant states no wish.
    qryGrid->ustawWyglad([](const WierszListy& w, int, int rola) -> QVariant {
        if (rola == Qt::ForegroundRole && w.tekst(QStringLiteral("OPIS")).isEmpty()) return QColor(Qt::red);
        return {};
    });
    resize(760, 520);
}

// Puts the period statement and its order back as a pair. The blank at the end of the text is
// needed because FormShow joins the phrases without adding one between them.
void TflistaHACCP::trybOkresu() {
    ZapytanieWyjsciowe = QStringLiteral("select * from ksiega_HACCP where data_wpisu between :OD and :DO ");
    frazaorder = QStringLiteral("order by data_wpisu");
}

// Expects data_od and data_do to be set already. The statement and its values are given to the
// grid before the base class's FormShow runs.
void TflistaHACCP::FormShow() {
    if (UslugiList::TypUzytkownika() == 0) btnZmienOpis->hide();
    trybOkresu();
    qryGrid->ustawSql(ZapytanieWyjsciowe + frazaWhere + frazaorder);
    qryGrid->ustawParametr(QStringLiteral("OD"), data_od);
    qryGrid->ustawParametr(QStringLiteral("DO"), data_do);
    TFCustomForm1::FormShow();
    btnszczegoly->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly. The button itself is
    // hidden in the constructor, which keeps the details panel out of the user's hands.
    btnszczegolyClick();
    if (UslugiList::TrybArchiwum()) btnZmienOpis->hide();
}

void TflistaHACCP::ZmienOpisClick() {
    const int nr = pole(QStringLiteral("NR_WEW")).toInt();
    // Without a current entry the number reads as 0 and there is nothing to describe.
    if (nr <= 0) return;
    QString opis = pole(QStringLiteral("OPIS")).toString();
    if (!EdytujOpisHACCP(opis)) return;
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("update ksiega_haccp set opis = :OPIS where nr_wew = :NR_WEW"));
    q.ustawParametr(QStringLiteral("OPIS"), opis);
    q.ustawParametr(QStringLiteral("NR_WEW"), nr);
    DMbazy->WykonajZapis(q);
    OdswiezSQl();
}

// Pressed, the button lists undescribed entries of the whole book, whatever the period, because
// that statement has no dates. Released, it returns to the period.
void TflistaHACCP::TylkoNieopisaneClick() {
    if (btnTylkoNieopisane->isChecked()) {
        ZapytanieWyjsciowe = QStringLiteral("select * from ksiega_HACCP where opis ='' or (opis is null)");
        frazaorder = QStringLiteral("order by data_wpisu");
        OdswiezSQl();
    } else {
        trybOkresu();
        OdswiezSQl();
        // The statement without dates had no OD and DO, so both are bound again from the stored
        // period, and the refresh that follows runs with them.
        qryGrid->ustawParametr(QStringLiteral("OD"), data_od);
        qryGrid->ustawParametr(QStringLiteral("DO"), data_do);
        OdswiezSQl();
    }
}

void PokazKsiegeHACCP(const QDateTime& od, const QDateTime& do_) {
    TflistaHACCP okno;
    // The period must be in the fields before the window is run, for FormShow takes it from there.
    okno.data_od = od;
    okno.data_do = do_;
    WykonajModalnie(okno);
}

TfOpishacap::TfOpishacap(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Opis"));
    setWindowFlags(Qt::Tool);
    auto* uklad = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    uklad->addWidget(Memo1, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    btnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    // Enter typed in the text field still starts a new line, as QPlainTextEdit takes the key
    // itself; the default button answers it when the focus is elsewhere.
    btnZapisz->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addWidget(btnZapisz);
    dol->addWidget(btnAnuluj);
    uklad->addLayout(dol);
    connect(btnZapisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    resize(400, 220);
}

// The caller's text is replaced only after "Zapisz"; on any other way out it stays as it was. An
// emptied text is accepted too, and once ZmienOpisClick stores it the entry counts as undescribed
// again.
bool EdytujOpisHACCP(QString& tekst) {
    TfOpishacap okno;
    okno.Memo1->setPlainText(tekst);
    WysrodkujNaEkranie(okno);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    tekst = okno.Memo1->toPlainText();
    return true;
}
