/*
 * Shows two modal lists, one of deliveries and one of stored documents, and turns the chosen row
 * into a readings list, chart, printout or opened report. For deliveries, the caller's controller,
 * sensor and dates are stored in the window first, then bound to the query, and the buttons take
 * their period from the current row. For documents, the row's number and year lead to a database
 * lookup, and the file name found there is resolved inside the reports folder before the desktop
 * opens it. Both lists read through the same browsing transaction.
 */
#include "listadostaw.h"

#include "dmbazy.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "listarejestracji.h"
#include "pomocnicze.h"
#include "procesypotomne.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "wydrukipulpitu.h"
#include "zegar.h"

#include <QApplication>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Lays out the window and prepares the query without opening it, so the grid stays empty until
// PrzygotujDane has bound the parameters.
TfListaDostaw::TfListaDostaw(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Lista dostaw"));
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    btnWykaz = new QPushButton(QStringLiteral("Wykaz rejestracji"), this);
    btnWydruk = new QPushButton(QStringLiteral("Wydruk rejestracji"), this);
    btnWykres = new QPushButton(QStringLiteral("Wykres"), this);
    pasek->addWidget(btnWykaz);
    pasek->addWidget(btnWydruk);
    pasek->addWidget(btnWykres);
    pasek->addStretch();
    uklad->addLayout(pasek);
    qryGrid = new ModelListy(this);
    RxDBGrid1 = PomocList::SiatkaWierszy(this, qryGrid);
    uklad->addWidget(RxDBGrid1, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dol->addWidget(zamknij);
    uklad->addLayout(dol);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnWykaz, &QPushButton::clicked, this, [this] { TFCustomForm1::Chron([this] { WykazClick(); }); });
    connect(btnWykres, &QPushButton::clicked, this, [this] { TFCustomForm1::Chron([this] { WykresClick(); }); });
    connect(btnWydruk, &QPushButton::clicked, this, [this] { TFCustomForm1::Chron([this] { WydrukClick(); }); });
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // A delivery is recorded for the controller, not the sensor; the join brings in the sensor's
    // name. Only the start of a delivery is tested against the period, both ends included, so one
    // begun before START is not listed even if it ran into the period. Newest come first.
    qryGrid->ustawSql(QStringLiteral(
        "select d.*,c.nazwa from dostawy d, czujniki c where d.nr_rej= :REJ and  d.nr_rej=c.nr_centralki and "
        "c.nr_czujnika= :CZUJ and d.data_start between :START and :END order by d.data_start desc"));
    qryGrid->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                           {QStringLiteral("DATA_START"), QStringLiteral("Początek dostawy")},
                           {QStringLiteral("DATA_KONIEC"), QStringLiteral("Koniec dostawy")}});
    resize(520, 380);
}

// FNr, FIdCzujnika, Fd1 and Fd2 must be set before the call, as they are read here, once. A change
// to them later reaches the grid only through another call.
void TfListaDostaw::PrzygotujDane() {
    qryGrid->zamknij();
    qryGrid->ustawParametr(QStringLiteral("REJ"), FNr);
    qryGrid->ustawParametr(QStringLiteral("START"), Fd1);
    qryGrid->ustawParametr(QStringLiteral("END"), Fd2);
    qryGrid->ustawParametr(QStringLiteral("CZUJ"), FIdCzujnika);
    qryGrid->otworz();
    PomocList::DopasujKolumny(*RxDBGrid1);
    // Row 0 is the latest delivery. Making it current lets the buttons work at once; with no rows
    // there is no current index and OkresWiersza returns false.
    if (qryGrid->rowCount() > 0) RxDBGrid1->setCurrentIndex(qryGrid->index(0, 0));
}

// The output dates count only when the result is true: od may already be overwritten when a row is
// refused for its start date.
bool TfListaDostaw::OkresWiersza(QDateTime& od, QDateTime& do_) const {
    const QModelIndex i = RxDBGrid1->currentIndex();
    if (!i.isValid() || i.row() >= qryGrid->rowCount()) return false;
    od = qryGrid->wartosc(i.row(), QStringLiteral("DATA_START")).toDateTime();
    // 1899-12-30 is day zero of the date format, standing for "no date". A row without a real
    // start gives no period, whereas a missing end is replaced below: start 8:00, end zero, read
    // at 10:30 gives 8:00 to 10:30.
    if (!od.isValid() || od.date() == QDate(1899, 12, 30)) return false;
    do_ = qryGrid->wartosc(i.row(), QStringLiteral("DATA_KONIEC")).toDateTime();
    // A delivery still under way (end zero) runs up to now.
    if (!do_.isValid() || do_.date() == QDate(1899, 12, 30)) do_ = Zegar::teraz();
    return true;
}

// Does nothing without a usable row. The readings cover the one sensor the window was opened for,
// given as a list of one number.
void TfListaDostaw::WykazClick() {
    QDateTime od, do_;
    if (OkresWiersza(od, do_)) PokazRejestracje({QString::number(FIdCzujnika)}, 0, false, od, do_);
}

void TfListaDostaw::WykresClick() {
    QDateTime od, do_;
    if (OkresWiersza(od, do_)) UslugiList::PokazOknoWykresu(FIdCzujnika, 1, 0, od, do_, false);
}

void TfListaDostaw::WydrukClick() {
    QDateTime od, do_;
    // The sensor's readings printout asks the period, type and step of its own, preset to the delivery's.
    if (OkresWiersza(od, do_)) DrukujRaportCzujnika(FIdCzujnika, od, do_);
}

void PokazListeDostaw(int nrCentralki, int nrCzujnika, const QDateTime& od, const QDateTime& do_) {
    TfListaDostaw okno;
    okno.Fd1 = od;
    okno.Fd2 = do_;
    okno.FIdCzujnika = nrCzujnika;
    okno.FNr = nrCentralki;
    // Comes after the four fields are filled, since it binds them to the query.
    okno.PrzygotujDane();
    WykonajModalnie(okno);
}

TFListaDokumentow::TFListaDokumentow(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Lista dokumentów"));
    btnszczegoly->hide();
    Editpolekluczowe.clear();
    MemoPolaDoWyszukiwania = {QStringLiteral("nr_dokumentu"), QStringLiteral("rok_dokumentu"), QStringLiteral("PROJEKT"),
                              QStringLiteral("NAZWA_GR")};
    dodajPrzycisk(QStringLiteral("Wydruk rejestracji"), [this] { DrukujClick(); });
    btnWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    btnWybierz->hide();
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(btnWybierz);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(RxDBGrid1, &QTableView::doubleClicked, this, [this] { Chron([this] { DrukujClick(); }); });
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    ZapytanieWyjsciowe = QStringLiteral("select * from dokumenty ");
    frazaorder = QStringLiteral("order by data_zapisu ");
    QVector<KolumnaListy> k = {{QStringLiteral("NR_DOKUMENTU"), QStringLiteral("Nr dokumentu"), {}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("nr_dokumentu")},
                               {QStringLiteral("ROK_DOKUMENTU"), QStringLiteral("Rok dokumentu"), {}, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("rok_dokumentu")},
                               {QStringLiteral("DATA_ZAPISU"), QStringLiteral("Data zapisu"), {}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("data_zapisu")},
                               {QStringLiteral("DATA_START"), QStringLiteral("Początek raportu"), {}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("data_start")},
                               {QStringLiteral("DATA_KONIEC"), QStringLiteral("Koniec raportu"), {}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("data_koniec")}};
    // The project and group columns are appended only when project names are in use; the query
    // fetches all fields either way.
    if (UslugiList::ObslugaNAzwProjektow()) {
        k.append({QStringLiteral("PROJEKT"), QStringLiteral("Projekt"), {}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("projekt")});
        k.append({QStringLiteral("NAZWA_GR"), QStringLiteral("Grupa"), {}, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("nazwa_gr")});
    }
    qryGrid->ustawKolumny(k);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Reached from the button, a double click and the Enter key.
void TFListaDokumentow::DrukujClick() {
    const int nr = pole(QStringLiteral("NR_DOKUMENTU")).toInt();
    // A missing or non-numeric number converts to 0, so an empty list ends here.
    if (nr < 1) return;
    const QString plik = DrukujDokument(nr, pole(QStringLiteral("ROK_DOKUMENTU")).toInt());
    // The stored report is shown by the desktop's program for its type.
    if (!plik.isEmpty() && !ProcesyPotomne::OtworzAdres(QUrl::fromLocalFile(plik)))
        PokazInfo(QStringLiteral("Nie można otworzyć pliku raportu: ") + QDir::toNativeSeparators(plik));
}

bool TFListaDokumentow::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == RxDBGrid1 && zdarzenie->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(zdarzenie);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Chron([this] { DrukujClick(); });
            // Returning true consumes the key, so neither the grid nor the dialog acts on Enter as
            // well.
            return true;
        }
    }
    return TFCustomForm1::eventFilter(obiekt, zdarzenie);
}

void PokazListeDokumentow() {
    TFListaDokumentow okno;
    WykonajModalnie(okno);
}

// The document is identified by number and year together. An unknown document or one with an empty
// RAPORT gives an empty path without a message.
QString DrukujDokument(int numer, int rok) {
    ZapytanieBazy& q = DMbazy->zapytanie(QStringLiteral("quniwBrows"));
    q.zamknij();
    q.ustawSql(QStringLiteral("select * from dokumenty where nr_dokumentu = :NR and rok_dokumentu = :ROK"));
    q.ustawParametr(QStringLiteral("NR"), numer);
    q.ustawParametr(QStringLiteral("ROK"), rok);
    q.otworz();
    // The name is copied out before the query is closed; the query object is fetched by name and
    // only borrowed here.
    const QString raport = q.eof() ? QString() : q.pole(QStringLiteral("RAPORT")).toString();
    q.zamknij();
    if (raport.isEmpty()) return QString();
    // The stored name stays inside the reports folder (no absolute path, no way up).
    QString wzgledna = raport;
    // Done before the path is cleaned, because outside Windows a backslash is an ordinary
    // character and "..\" would not be seen as a step up.
    wzgledna.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder = QDir(UslugiList::SciezkaRaportow()).absolutePath();
    const QString plik = QDir::cleanPath(folder + QLatin1Char('/') + wzgledna);
    // With folder /p/rap, "2023\a.pdf" becomes /p/rap/2023/a.pdf and passes, while "..\a.pdf"
    // becomes /p/a.pdf and is refused. The slash after the folder keeps /p/rap2 from matching.
    // Absolute names need their own test, since "/x.pdf" glued to the folder would pass the prefix
    // test.
    if (QDir::isAbsolutePath(wzgledna) || !plik.startsWith(folder + QLatin1Char('/'))) {
        PokazInfo(QStringLiteral("Brak pliku raportu: ") + raport);
        return QString();
    }
    // Stored names come from another system, their case not kept: the file is found whatever its case.
    const QString znaleziony = FolderProgramu::plik(plik);
    // The folder is tested again because the lookup may return a path other than the one checked
    // above.
    if (!znaleziony.startsWith(folder + QLatin1Char('/')) || !QFileInfo::exists(znaleziony)) {
        PokazInfo(QStringLiteral("Brak pliku raportu: ") + raport);
        return QString();
    }
    // Pending events run here, handlers included; by now the borrowed query is closed and the path
    // is held in a local variable.
    QApplication::processEvents();
    return znaleziony;
}
