/*
 * Runs the modal window that lists the archives and starts the work on the selected one.
 * OtworzListe fills the grid, and the commands on an existing archive take its number back from
 * the current row through WybraneArchiwum, where 0 means there is nothing to act on. The list, the
 * sensor query and the deletion use the window's own connection, baza_, on the GUI thread.
 * Creation, export and import pass through wTle, which opens a second connection on a worker
 * thread and returns only when that thread has ended. The progress reports come back to the GUI
 * thread as queued calls of ustawPostep.
 */
#include "farchiwa.h"

#include "archiwum.h"
#include "archiwumpliki.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "zakresdat.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace UslugiArchiwum {
Haczyk<void(const QStringList&, int, int, const QDateTime&, const QDateTime&)> PokazRejestracje{"UslugiArchiwum",
                                                                                                "PokazRejestracje"};
Haczyk<void(int, int, const QDateTime&, const QDateTime&)> PokazListeAlarmow{"UslugiArchiwum", "PokazListeAlarmow"};
}  // namespace UslugiArchiwum

namespace {
// The ".qva" file dialog, run as every modal window of the program (tests answer it): the chosen
// path, or an empty text when cancelled.
QString plikArchiwum(QWidget* rodzic, bool zapis) {
    QFileDialog d(rodzic);
    d.setAcceptMode(zapis ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet, opening only a file that does. The
    // default suffix completes a name typed without one: "styczen" becomes "styczen.qva".
    d.setFileMode(zapis ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setNameFilter(QStringLiteral("QVA (*.qva)"));
    d.setDefaultSuffix(QStringLiteral("qva"));
    if (WykonajModalnie(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}
}  // namespace

namespace {
const QString tekstUsun = QStringLiteral("Usuń dane przy tworzeniu archiwum (zalecane)");

// The label beside the check box toggles it, as a click on the box would.
class EtykietaPola : public QLabel {
public:
    EtykietaPola(const QString& tekst, QCheckBox* pole, QWidget* rodzic) : QLabel(tekst, rodzic), pole_(pole) {}

protected:
    void mouseReleaseEvent(QMouseEvent*) override { pole_->toggle(); }

private:
    // Not owned: the box and the label are both children of the window, which frees them.
    QCheckBox* pole_;
};

QToolButton* przycisk(QToolBar* pasek, const QString& podpowiedz, const QString& tekst) {
    auto* b = new QToolButton(pasek);
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    pasek->addWidget(b);
    return b;
}
}  // namespace

TFArchiwa::TFArchiwa(PolaczenieBazy& baza, QWidget* rodzic) : QDialog(rodzic), baza_(baza) {
    setWindowTitle(QStringLiteral("Archiwa"));
    auto* pasek = new QToolBar(this);
    ToolButton1 = przycisk(pasek, QStringLiteral("Tworzenie nowego archiwum"), QStringLiteral("Nowe"));
    ToolButton2 = przycisk(pasek, QStringLiteral("Wykaz rejestracji z archiwum"), QStringLiteral("Rejestracje"));
    ToolButton3 = przycisk(pasek, QStringLiteral("Usuń archiwum"), QStringLiteral("Usuń"));
    ToolButton4 = przycisk(pasek, QStringLiteral("Wykaz alarmów z archiwum"), QStringLiteral("Alarmy"));
    ToolButton5 = przycisk(pasek, QStringLiteral("Eksportuj do pliku"), QStringLiteral("Eksport"));
    ToolButton6 = przycisk(pasek, QStringLiteral("Import z pliku"), QStringLiteral("Import"));
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Nr archiwum"), QStringLiteral("Data początku"), QStringLiteral("Data końca")});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->setChecked(true);
    // The box has no text of its own, as the label beside it carries it, so the accessible name is
    // what tells a screen reader what the box means.
    CheckBox1->setAccessibleName(tekstUsun);
    auto* etykieta = new EtykietaPola(tekstUsun, CheckBox1, this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton(QStringLiteral("Zamknij"), this);

    auto* pole = new QHBoxLayout;
    pole->addWidget(CheckBox1);
    pole->addWidget(etykieta, 1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(ProgressBar1, 1);
    dol->addWidget(BitBtn1);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(pasek);
    uklad->addWidget(DBGrid1, 1);
    uklad->addLayout(pole);
    uklad->addLayout(dol);
    resize(520, 360);

    // The check box is read at the moment of the click, so NoweArchiwum gets its current state and
    // not the one from construction.
    connect(ToolButton1, &QToolButton::clicked, this, [this] { NoweArchiwum(CheckBox1->isChecked()); });
    connect(ToolButton2, &QToolButton::clicked, this, &TFArchiwa::RejestracjeClick);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TFArchiwa::RejestracjeClick);
    connect(ToolButton3, &QToolButton::clicked, this, &TFArchiwa::UsunClick);
    connect(ToolButton4, &QToolButton::clicked, this, &TFArchiwa::AlarmyClick);
    // EksportujArchiwum and ImportujArchiwum leave the bar where the last report put it, so the
    // caller sets it back to 0 once their message boxes are closed. NoweArchiwum does this itself.
    connect(ToolButton5, &QToolButton::clicked, this, [this] {
        EksportujArchiwum();
        ProgressBar1->setValue(0);
    });
    connect(ToolButton6, &QToolButton::clicked, this, [this] {
        ImportujArchiwum();
        ProgressBar1->setValue(0);
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TFArchiwa::~TFArchiwa() = default;

// Rebuilds the grid from the table and keeps the user's place by archive number, not by row,
// because rows shift when an archive is added or removed. On a database error the rows read so far
// stay in the grid and the message is shown.
void TFArchiwa::OtworzListe() {
    // Must be read before the rows are cleared, since clearing them also drops the current row and
    // the number would come back as 0.
    const int wybrane = WybraneArchiwum();
    DBGrid1->setRowCount(0);
    try {
        TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
        ZapytanieBazy q(odczyt, QStringLiteral("select * from archiwum order by data_od"));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            const int r = DBGrid1->rowCount();
            DBGrid1->insertRow(r);
            const int nr = q.pole(QStringLiteral("ID_ARCHIWUM")).toInt();
            auto* k0 = new QTableWidgetItem(QString::number(nr));
            // The number and the dates are stored as values under UserRole beside the displayed
            // text. WybraneArchiwum and poczatek read these values, so the locale's short date
            // format, which can drop the seconds, never reaches a query or a period.
            k0->setData(Qt::UserRole, nr);
            DBGrid1->setItem(r, 0, k0);
            // Here k is also the grid column: 1 takes DATA_OD, 2 takes DATA_DO.
            for (int k = 1; k <= 2; ++k) {
                const QDateTime c = q.pole(k == 1 ? QStringLiteral("DATA_OD") : QStringLiteral("DATA_DO")).toDateTime();
                auto* el = new QTableWidgetItem(QLocale().toString(c, QLocale::ShortFormat));
                el->setData(Qt::UserRole, c);
                DBGrid1->setItem(r, k, el);
            }
            if (nr == wybrane) DBGrid1->selectRow(r);
        }
        q.zamknij();
        odczyt.commit();
    } catch (const BladBazy& b) {
        PokazInfo(b.komunikat());
    }
    // Reached without a current row on the first load or when the previously selected archive is
    // gone, for instance after UsunClick. The first row is then taken, so a filled list has a
    // selection.
    if (DBGrid1->rowCount() > 0 && DBGrid1->currentRow() < 0) DBGrid1->selectRow(0);
}

// Reads the current row, and returns 0 when there is none. The commands treat a number below 1 as
// "do nothing".
int TFArchiwa::WybraneArchiwum() const {
    const int r = DBGrid1->currentRow();
    if (r < 0 || !DBGrid1->item(r, 0)) return 0;
    return DBGrid1->item(r, 0)->data(Qt::UserRole).toInt();
}

// Finds the start date of an archive in the grid instead of asking the database again. It relies
// on OtworzListe having filled each cell of a row; a number not in the list gives an invalid date.
QDateTime TFArchiwa::poczatek(int nr) const {
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        if (DBGrid1->item(r, 0)->data(Qt::UserRole).toInt() == nr) return DBGrid1->item(r, 1)->data(Qt::UserRole).toDateTime();
    return {};
}

// Keeps the bar within its range whatever the worker reports. A maximum of 0 would turn a
// QProgressBar into a busy indicator, so at least 1 is used: (3, 0) gives maximum 1 and value 1,
// and (250, 200) gives 200. The maximum goes first because setValue ignores a value outside the
// current range.
void TFArchiwa::ustawPostep(int pozycja, int maksimum) {
    ProgressBar1->setMaximum(std::max(maksimum, 1));
    ProgressBar1->setValue(std::clamp(pozycja, 0, std::max(maksimum, 1)));
}

// Blocks its caller but not the window's painting and events. As it returns only after the thread
// has ended, `praca` may capture the caller's local variables by reference, and the caller may
// read its results without a lock. `praca` runs on the worker, so it must not touch widgets
// directly.
void TFArchiwa::wTle(const std::function<void(PolaczenieBazy&)>& praca) {
    // Taken on the GUI thread before the worker starts, so the worker needs only the name and
    // never uses baza_.
    const QString nazwa = baza_.nazwa();
    QString blad;
    // The event loop below still delivers events; the disabled window takes no clicks or keys, so
    // a second command cannot be started from it during the first.
    setEnabled(false);
    QEventLoop petla;
    QThread* watek = QThread::create([&] {
        try {
            PolaczenieBazy polaczenie;
            polaczenie.otworz(nazwa);
            praca(polaczenie);
            polaczenie.zamknij();
        } catch (const BladBazy& b) {
            blad = b.komunikat();
        } catch (const std::exception& e) {
            blad = QString::fromLocal8Bit(e.what());
        }
    });
    // Connected before the start, so a worker that ends at once is not missed. The signal comes
    // from another thread and is therefore queued: the quit waits for exec, and progress calls
    // posted earlier are delivered before it.
    connect(watek, &QThread::finished, &petla, &QEventLoop::quit);
    watek->start();
    petla.exec();
    // The finished signal is sent shortly before the thread has really ended, and deleting a
    // QThread that still runs aborts the program.
    watek->wait();
    delete watek;
    setEnabled(true);
    if (!blad.isEmpty()) PokazInfo(blad);
}

// Proposes the end of the last archive as the start of the new period, lets the user choose the
// period, and copies it on the worker. The list is read again after a failure too.
void TFArchiwa::NoweArchiwum(bool usun) {
    QDateTime od, do_;
    {
        // The inner block ends this object's life before the period window opens, so it is not
        // kept on the main connection while the worker runs.
        Tdmarchiwum a(baza_);
        try {
            od = a.KoniecOstatniegoArchiwum();
        } catch (const BladBazy& b) {
            PokazInfo(b.komunikat());
            return;
        }
    }
    if (!PokazWyborZakresu(od, do_, QStringLiteral("Archiwum"))) return;
    QString blad;
    wTle([&](PolaczenieBazy& polaczenie) {
        Tdmarchiwum a(polaczenie);
        // Called on the worker thread. The numbers are copied into a queued call, as only the GUI
        // thread may change the progress bar.
        a.postep = [this](const QString&, int poz, int maks) {
            QMetaObject::invokeMethod(this, [this, poz, maks] { ustawPostep(poz, maks); }, Qt::QueuedConnection);
        };
        // A refusal without a reason gets "?", since the empty text below means success. This
        // variable is separate from the one in wTle: an exception is shown there and normally
        // leaves this one empty, which avoids a second box.
        if (!a.TworzArchiwum(od, do_, usun, &blad) && blad.isEmpty()) blad = QStringLiteral("?");
    });
    if (!blad.isEmpty()) PokazInfo(QStringLiteral("Nie udało się utworzyć archiwum\r\n") + blad);
    OtworzListe();
    ProgressBar1->setValue(0);
}

// Serves both the button and a double click in the grid. The sensor numbers are read in a short
// transaction that is committed before the list window opens; a database error ends the command
// without opening it.
void TFArchiwa::RejestracjeClick() {
    const int nr = WybraneArchiwum();
    if (nr < 1) return;
    QDateTime od = poczatek(nr), do_;
    if (!PokazWyborZakresu(od, do_, QStringLiteral("Rejestracje"))) return;
    QStringList czujniki;
    try {
        TransakcjaBazy odczyt(baza_, TransakcjaBazy::Rodzaj::Przegladanie);
        ZapytanieBazy q(odczyt, QStringLiteral("select nr_czujnika from czujniki_arch where id_archiwum = :n"));
        q.ustawParametr(QStringLiteral("n"), nr);
        for (q.otworz(); !q.eof(); q.nastepny()) czujniki << q.pole(0).toString();
        q.zamknij();
        odczyt.commit();
    } catch (const BladBazy& b) {
        PokazInfo(b.komunikat());
        return;
    }
    UslugiArchiwum::PokazRejestracje(czujniki, nr, 1, od, do_);
}

// Any answer but yes leaves the archive alone. The deletion runs on the GUI thread and the window
// does not react until it is done, hence the wait cursor, which also covers the reload.
void TFArchiwa::UsunClick() {
    const int nr = WybraneArchiwum();
    if (nr < 1) return;
    if (ZadajPytanie(QStringLiteral("Usunięte dane zostana utracone. Usunąć archiwum?")) != OdpowiedzTak) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Tdmarchiwum(baza_).usunArchiwum(nr);
    OtworzListe();
    QApplication::restoreOverrideCursor();
}

void TFArchiwa::AlarmyClick() {
    const int nr = WybraneArchiwum();
    if (nr < 1) return;
    QDateTime od = poczatek(nr), do_;
    if (!PokazWyborZakresu(od, do_, QStringLiteral("Alarmy"))) return;
    UslugiArchiwum::PokazListeAlarmow(nr, 1, od, do_);
}

void TFArchiwa::EksportujArchiwum() {
    const int nr = WybraneArchiwum();
    if (nr < 1) return;
    const QString plik = plikArchiwum(this, true);
    if (plik.isEmpty()) return;
    const QString bazowa = PlikiArchiwum::NazwaBazowa(plik);
    PlikiArchiwum::WynikEksportu wynik;
    wTle([&](PolaczenieBazy& polaczenie) {
        wynik = PlikiArchiwum::EksportujArchiwum(polaczenie, nr, bazowa, [this](const QString&, int poz, int maks) {
            QMetaObject::invokeMethod(this, [this, poz, maks] { ustawPostep(poz, maks); }, Qt::QueuedConnection);
        });
    });
    PokazInfo(wynik.ok ? wynik.opis() : QStringLiteral("Nie udało się utworzyć pliku"));
}

void TFArchiwa::ImportujArchiwum() {
    const QString plik = plikArchiwum(this, false);
    if (plik.isEmpty()) return;
    const QString bazowa = PlikiArchiwum::NazwaBazowa(plik);
    // Starts as a failure, so when the connection cannot be opened or the import throws, the
    // switch below still reports one, after wTle has shown the reason.
    PlikiArchiwum::WynikImportu wynik = PlikiArchiwum::WynikImportu::Blad;
    wTle([&](PolaczenieBazy& polaczenie) {
        wynik = PlikiArchiwum::ImportujArchiwum(polaczenie, bazowa, [this](const QString&, int poz, int maks) {
            QMetaObject::invokeMethod(this, [this, poz, maks] { ustawPostep(poz, maks); }, Qt::QueuedConnection);
        });
    });
    switch (wynik) {
    case PlikiArchiwum::WynikImportu::Zaimportowano:
        PokazInfo(QStringLiteral("Import zakończony"));
        // Only a completed import reloads the list; the other two results leave it as it is.
        OtworzListe();
        break;
    case PlikiArchiwum::WynikImportu::JuzJest: PokazInfo(QStringLiteral("Archiwum to jest już wprowadzone")); break;
    case PlikiArchiwum::WynikImportu::Blad: PokazInfo(QStringLiteral("Nie udało się zaimportować danych")); break;
    }
}

void PokazArchiwa(PolaczenieBazy& baza, QWidget* rodzic) {
    TFArchiwa okno(baza, rodzic);
    // The constructor leaves the grid empty, so the list has to be loaded before the window is
    // shown.
    okno.OtworzListe();
    WykonajModalnie(okno);
}
