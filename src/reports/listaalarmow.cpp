/*
 * Shows alarm rows from the live tables or from one archive and paints their flags as coloured
 * cells. PokazListeAlarmow registers the window in FListaAlarmow, lets Ustaw choose and open the
 * query, and then runs it modally. OdswiezSQL and ZakresClick reuse the query text that Ustaw left
 * in the model, so Ustaw has to come first. WykazClick goes from the chosen row to the readings
 * around that alarm.
 */
#include "listaalarmow.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "listabazowa.h"
#include "listarejestracji.h"
#include "pomocnicze.h"
#include "zakresdat.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The pointer is set before the query is built, the flag below only once the window is on screen.
// Between the two the window exists but is not yet shown, so code that refreshes it has to look at
// both.
TFListaAlarmow* FListaAlarmow = nullptr;
bool ListaAlarmowWidoczna = false;

TFListaAlarmow::TFListaAlarmow(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Lista alarmów"));
    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    btnWykaz = new QToolButton(this);
    btnWykaz->setText(QStringLiteral("Wykaz rejestracji od czasu alarmu"));
    btnZakres = new QToolButton(this);
    btnZakres->setText(QStringLiteral("Zmiana zakresu dat"));
    pasek->addWidget(btnWykaz);
    pasek->addWidget(btnZakres);
    pasek->addStretch();
    uklad->addLayout(pasek);
    qryGrid = new ModelListy(this);
    RxDBGrid1 = PomocList::SiatkaWierszy(this, qryGrid);
    uklad->addWidget(RxDBGrid1, 1);
    auto* legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel(QStringLiteral("Legenda:"), this));
    const auto probka = [&](const char* kolor, const QString& tekst) {
        auto* p = new QLabel(this);
        p->setFixedSize(14, 14);
        p->setStyleSheet(QStringLiteral("background: %1").arg(QLatin1String(kolor)));
        legenda->addWidget(p);
        legenda->addWidget(new QLabel(tekst, this));
    };
    // These two colours must agree with Wyglad, which paints value 1 blue and value 2 red.
    probka("blue", QStringLiteral("Wartość mniejsza od minimum (lub uszkodzony czujnik)"));
    probka("red", QStringLiteral("Wartość większa od maksimum (lub błąd transmisji)"));
    legenda->addStretch();
    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    legenda->addWidget(btnZamknij);
    uklad->addLayout(legenda);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnWykaz, &QToolButton::clicked, this, [this] { TFCustomForm1::Chron([this] { WykazClick(); }); });
    connect(btnZakres, &QToolButton::clicked, this, [this] { TFCustomForm1::Chron([this] { ZakresClick(); }); });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // Kept before Ustaw adds the period to the title, so that a later change of dates replaces the
    // period instead of adding a second one.
    orginalnyNag = windowTitle();
    // DRZWI carries two flags in its bits. This column takes the second and is 0 or 2, while the
    // door column tests the first: DRZWI = 3 colours both cells, DRZWI = 2 only "IN 2".
    qryGrid->dodajWyliczone(QStringLiteral("_wej"), [](const WierszListy& w) { return w.calkowita(QStringLiteral("DRZWI")) & 2; });
    // Wyglad picks its flag by the position in this list, from 2 for TEMP to 6 for _wej. Moving or
    // inserting a column means changing its switch as well.
    qryGrid->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa")},
                           {QStringLiteral("CZAS_ALARMU"), QStringLiteral("Czas alarmu")},
                           {QStringLiteral("TEMP"), QStringLiteral("Temp")},
                           {QStringLiteral("WILGOTNOSC"), QStringLiteral("Wilg")},
                           {QStringLiteral("TRANSMISJA"), QStringLiteral("Trans")},
                           {QStringLiteral("DRZWI"), QStringLiteral("Drzwi")},
                           {QStringLiteral("_wej"), QStringLiteral("IN 2")}});
    qryGrid->ustawWyglad([this](const WierszListy& w, int k, int rola) -> QVariant {
        return Wyglad(w, k, rola, false);
    });
    // Name and time as wide as they are written; the flag columns as their titles.
    connect(qryGrid, &QAbstractItemModel::modelReset, this, [this] { PomocList::DopasujKolumny(*RxDBGrid1); });
    resize(640, 420);
}

// Only the registered instance clears the globals; the end of another one leaves them alone.
TFListaAlarmow::~TFListaAlarmow() {
    // The intake never calls a window that is gone.
    if (FListaAlarmow == this) {
        FListaAlarmow = nullptr;
        ListaAlarmowWidoczna = false;
    }
}

// Gives background and text the same colour, so a flag cell looks like a plain coloured field and
// its number cannot be read. Columns 0 and 1 and the other roles return an invalid value and keep
// the default look.
QVariant TFListaAlarmow::Wyglad(const WierszListy& w, int k, int rola, bool zaznaczony) const {
    if (rola != Qt::BackgroundRole && rola != Qt::ForegroundRole) return {};
    QColor tlo;
    bool czarnyTekst = false;
    switch (k) {
    case 2:
    case 3: {
        const int v = w.calkowita(k == 2 ? QStringLiteral("TEMP") : QStringLiteral("WILGOTNOSC"));
        // 1 is painted blue, 2 red and 0 white on white, which looks empty. A value outside these
        // three is written in black on white, so that it can be read.
        if (v == 1)
            tlo = Qt::blue;
        else if (v == 2)
            tlo = Qt::red;
        else if (v == 0)
            tlo = Qt::white;
        else if (zaznaczony)
            return {};
        else {
            tlo = Qt::white;
            czarnyTekst = true;
        }
        break;
    }
    case 5:
        if (w.calkowita(QStringLiteral("DRZWI")) & 1) tlo = Qt::red;
        break;
    case 4:
        if (w.calkowita(QStringLiteral("TRANSMISJA")) > 0) tlo = Qt::red;
        break;
    case 6:
        if (w.calkowita(QStringLiteral("_wej")) > 0) tlo = Qt::red;
        break;
    default:
        return {};
    }
    // Reached without a colour only in columns 4 to 6 when the flag is not set, for example
    // TRANSMISJA = 0.
    if (!tlo.isValid()) {
        // The cell keeps its background; its value is written in that colour.
        if (rola == Qt::ForegroundRole) return RxDBGrid1->palette().color(QPalette::Base);
        return {};
    }
    if (rola == Qt::BackgroundRole) return tlo;
    return czarnyTekst ? QColor(Qt::black) : tlo;
}

void TFListaAlarmow::Ustaw(const QStringList& numeryTekst, int archiwum, bool arch, const QDateTime& od,
                           const QDateTime& do_) {
    // The period is added to whatever the title holds, so this method is meant to run once for
    // each window.
    setWindowTitle(windowTitle() + PomocList::OkresWTytule(od, do_));
    Fdata_od = od;
    Fdata_do = do_;
    FnrArchiwum = archiwum;
    CzyArch = arch;
    QString sql;
    if (!arch) {
        QVector<int> numery = PomocList::Numery(numeryTekst);
        // An empty choice becomes sensor number 0, so the conditions below still have a number to
        // compare with.
        if (numery.isEmpty()) numery << 0;
        // The second select must match the columns of alarmy by position: sensor, time, two zeros,
        // the door value and one more zero. Adding or moving a column in that table breaks the
        // union. Its result columns take their names from the first select, and "order by 2,3"
        // sorts by sensor number and then by time.
        sql = QStringLiteral("select c.nazwa,a.* from alarmy a, czujniki c where a.nr_czujnika=c.nr_czujnika  and "
                             "a.czas_alarmu>= :dataod and a.czas_alarmu<= :datado and ") +
              PomocList::WarunekNumerow(QStringLiteral("a.nr_czujnika"), QStringLiteral("NR"), numery, *qryGrid) +
              QStringLiteral(" union  select c.nazwa,d.nr_czujnika,d.czas,0,0,d.drzwi,0 from DRZWI_RADIO d, czujniki c "
                             "where d.nr_czujnika=c.nr_czujnika  and d.czas>= :dataod1 and d.czas<= :datado1 and ") +
              PomocList::WarunekNumerow(QStringLiteral("d.nr_czujnika"), QStringLiteral("ND"), numery, *qryGrid) +
              QStringLiteral(" order by 2,3 ");
        // The door half has its own period parameters, just as its sensor numbers use the prefix
        // ND instead of NR.
        qryGrid->ustawParametr(QStringLiteral("dataod1"), od);
        qryGrid->ustawParametr(QStringLiteral("datado1"), do_);
    } else {
        // The archive number is tested on both tables, so a sensor stored in several archives
        // takes its name and its alarms from the same one.
        sql = QStringLiteral("select c.nazwa,a.* from alarmy_arch a, czujniki_arch c where a.nr_czujnika=c.nr_czujnika  and "
                             "a.czas_alarmu>= :dataod and a.czas_alarmu<= :datado and  a.id_archiwum = :ID_ARCH and "
                             "c.id_archiwum = :ID_ARCH order by a.nr_czujnika,a.czas_alarmu ");
        qryGrid->ustawParametr(QStringLiteral("ID_ARCH"), archiwum);
    }
    qryGrid->ustawParametr(QStringLiteral("dataod"), od);
    qryGrid->ustawParametr(QStringLiteral("datado"), do_);
    qryGrid->ustawSql(sql);
    qryGrid->otworz();
}

// Closing and opening runs the same text with the parameters last set, which brings in rows
// written since.
void TFListaAlarmow::OdswiezSQL() {
    qryGrid->zamknij();
    qryGrid->otworz();
}

void TFListaAlarmow::ZakresClick() {
    QDateTime od = qryGrid->parametr(QStringLiteral("dataod")).toDateTime();
    QDateTime do_;
    if (!PokazWyborZakresu(od, do_, windowTitle())) return;
    // The list is closed only after the dialog was confirmed; a cancelled one leaves rows and
    // period untouched.
    qryGrid->zamknij();
    qryGrid->ustawParametr(QStringLiteral("dataod"), od);
    qryGrid->ustawParametr(QStringLiteral("datado"), do_);
    // The second pair of dates exists only in the live query with its door half.
    if (!CzyArch) {
        qryGrid->ustawParametr(QStringLiteral("dataod1"), od);
        qryGrid->ustawParametr(QStringLiteral("datado1"), do_);
    }
    qryGrid->otworz();
    setWindowTitle(orginalnyNag + PomocList::OkresWTytule(od, do_));
    Fdata_od = od;
    Fdata_do = do_;
}

void TFListaAlarmow::WykazClick() {
    const QModelIndex i = RxDBGrid1->currentIndex();
    // With no current row the first one is used; in an empty list 0 >= 0 ends the method.
    const int w = i.isValid() ? i.row() : 0;
    if (w >= qryGrid->rowCount()) return;
    const int nr = qryGrid->wartosc(w, QStringLiteral("NR_CZUJNIKA")).toInt();
    if (nr <= 0) return;
    memolista = QStringList{QString::number(nr)};
    const QDateTime czas = qryGrid->wartosc(w, QStringLiteral("CZAS_ALARMU")).toDateTime();
    // The readings start half an hour before the alarm and run to the end of the listed period: an
    // alarm at 12:00 opens them from 11:30.
    PokazRejestracje(memolista, FnrArchiwum, CzyArch, czas.addSecs(-30 * 60), Fdata_do);
}

void TFListaAlarmow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ListaAlarmowWidoczna = true;
}

void TFListaAlarmow::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    ListaAlarmowWidoczna = false;
}

void PokazListeAlarmow(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_) {
    TFListaAlarmow okno;
    // The pointer refers to a local window and is valid only until this function returns; the
    // destructor clears it then.
    FListaAlarmow = &okno;
    try {
        okno.Ustaw(numery, archiwum, arch, od, do_);
    } catch (...) {
        FListaAlarmow = nullptr;
        throw;
    }
    WykonajModalnie(okno);
}
