/*
 * Two modal dialogs and the functions that run them. One asks for a printout's period, report
 * type, step and extra description; the other lists recorded runs of given sensors and turns the
 * chosen run into a period. PokazWyborWydruku and WybierzProces each build a fresh dialog, prepare
 * it, run it and copy the answers out of it, and their result tells whether the user confirmed.
 */
#include "wyborwydruku.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "modellisty.h"
#include "pomoc.h"
#include "pomocnicze.h"
#include "uslugilist.h"
#include "wspolne.h"
#include "zegar.h"

#include <QAction>
#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

TFWybor1::TFWybor1(QWidget* rodzic) : TFWybor(rodzic) {
    setWindowTitle(QStringLiteral("Wydruk rejestracji"));
    auto* typ = new QGroupBox(QStringLiteral(" Typ raportu "), this);
    auto* siatka = new QGridLayout(typ);
    RadioGroup1 = new QButtonGroup(this);
    const QString pozycje[] = {QStringLiteral("Wszystkie próbki"), QStringLiteral("Wartość średnia"),
                               QStringLiteral("Wartość min"), QStringLiteral("Wartość max"), QStringLiteral("Próbki co...")};
    // The button ids are the report type numbers 0 to 4 that tryb() returns, so the order of the
    // captions matters.
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(pozycje[i], typ);
        RadioGroup1->addButton(r, i);
        siatka->addWidget(r, i % 3, i / 3);  // two columns
    }
    // Over the first item in always-range mode, so that item cannot be clicked.
    Panel1 = new QWidget(typ);
    Panel1->setAutoFillBackground(true);
    Panel1->hide();
    auto* krokWiersz = new QHBoxLayout;
    krokWiersz->addWidget(new QLabel(QStringLiteral(" Zakres co:"), typ));
    RxSpinEdit1 = new QSpinBox(typ);
    RxSpinEdit1->setRange(1, 1000000);
    RxSpinEdit1->setValue(15);
    krokWiersz->addWidget(RxSpinEdit1);
    krokWiersz->addWidget(new QLabel(QStringLiteral("minut"), typ));
    krokWiersz->addStretch();
    siatka->addLayout(krokWiersz, 3, 0, 1, 2);

    auto* opisEtykieta = new QLabel(QStringLiteral("Dodatkowy opis"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(70);
    // The base dialog's first item stays on top and these three go directly below it, in this
    // order.
    if (auto* uklad = qobject_cast<QVBoxLayout*>(layout())) {
        uklad->insertWidget(1, typ);
        uklad->insertWidget(2, opisEtykieta);
        uklad->insertWidget(3, Memo1);
    }
    auto* pomoc = new QAction(QStringLiteral("Pomoc"), this);
    pomoc->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(pomoc);
    connect(pomoc, &QAction::triggered, this,
            [] { PokazPomoc(QStringLiteral("sundrel.chm::/wydrukrejestracji.html")); });
    // idClicked comes from clicks and not from setChecked, so ustawTryb called inside
    // RadioGroup1Click does not lead back into it.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    ustawTryb(4);
}

int TFWybor1::tryb() const { return RadioGroup1->checkedId(); }

void TFWybor1::ustawTryb(int t) {
    // A number without a button is ignored and the current choice stays.
    if (QAbstractButton* b = RadioGroup1->button(t)) b->setChecked(true);
}

void TFWybor1::RadioGroup1Click() {
    if (tryb() != 0) {
        RxSpinEdit1->setEnabled(true);
    } else if (zawszeZakres) {
        // Type 0 has no step, so when a step is required the choice jumps to the mean and the step
        // field stays enabled.
        ustawTryb(1);
    } else {
        RxSpinEdit1->setEnabled(false);
    }
}

void TFWybor1::UstawZawszeZakres(bool zawsze) {
    zawszeZakres = zawsze;
    // Passing false only clears the flag; the panel and values set by an earlier true are not
    // undone.
    if (!zawsze) return;
    RxSpinEdit1->setReadOnly(false);
    ustawTryb(1);
    QAbstractButton* pierwszy = RadioGroup1->button(0);
    Panel1->setGeometry(pierwszy->geometry());
    Panel1->raise();
    Panel1->show();
    RxSpinEdit1->setValue(15);
}

QString TFWybor1::opis() const {
    const QString tekst = Memo1->toPlainText();
    if (tekst.isEmpty()) return QString();
    QString w;
    // Each line gets its own ending, the last one too: "a\nb" becomes "a\r\nb\r\n". Empty text has
    // returned above, so it does not turn into a blank line.
    for (const QString& l : tekst.split(QLatin1Char('\n'))) w += l + QStringLiteral("\r\n");
    return w;
}

bool PokazWyborWydruku(QDateTime& od, QDateTime& do_, int& tryb, int& krok, QString& opis, bool zawszeZakres) {
    TFWybor1 okno;
    okno.UstawZawszeZakres(zawszeZakres);
    // In archive mode the caller's period is replaced by the archive's dates. This and the cut to
    // the minute happen before the dialog runs, so od and do_ may change even when the user
    // cancels; tryb, krok and opis change only on acceptance.
    if (UslugiList::TrybArchiwum()) {
        od = QDateTime(Wspolne::ArchiwumOd, QTime(0, 0));
        do_ = QDateTime(Wspolne::ArchiwumDo, QTime(0, 0));
    }
    od = ZakresDat::doMinuty(od);
    do_ = ZakresDat::doMinuty(do_);
    okno.UstawZakres(od, do_);
    okno.adjustSize();
    WysrodkujNaEkranie(okno);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    od = okno.Od();
    do_ = okno.Do();
    tryb = okno.tryb();
    // The step in minutes is returned for type 0 as well, although its field is disabled then.
    krok = okno.RxSpinEdit1->value();
    opis = okno.opis();
    return true;
}

Tfwyborprocesu::Tfwyborprocesu(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Procesy"));
    auto* uklad = new QVBoxLayout(this);
    qryGrid = new ModelListy(this);
    // Uses the shared browse transaction, so DMbazy must exist before this dialog is built.
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    qryGrid->ustawKolumny({{QStringLiteral("DATA_START"), QStringLiteral("Początek")},
                           {QStringLiteral("DATA_END"), QStringLiteral("Koniec")}});
    RxDBGrid1 = PomocList::SiatkaWierszy(this, qryGrid, QAbstractItemView::SingleSelection);
    uklad->addWidget(RxDBGrid1, 1);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    uklad->addLayout(dol);
    connect(ok, &QPushButton::clicked, this, &Tfwyborprocesu::BitBtn1Click);
    connect(anuluj, &QPushButton::clicked, this, &Tfwyborprocesu::BitBtn2Click);
    resize(360, 300);
}

void Tfwyborprocesu::Otworz(const QVector<int>& czujniki) {
    QString lista;
    // One numbered parameter per sensor: three sensors give ":N0,:N1,:N2". The loop below the
    // query fills them by the same names, so both must number alike.
    for (int i = 0; i < czujniki.size(); ++i) lista += (i ? QStringLiteral(",:N") : QStringLiteral(":N")) + QString::number(i);
    // An empty list matches no run.
    if (lista.isEmpty()) lista = QStringLiteral("null");
    qryGrid->zamknij();
    qryGrid->ustawSql(QStringLiteral("select * from procesy where NR_SER_CZUJNIKA in (%1) order by DATA_START").arg(lista));
    for (int i = 0; i < czujniki.size(); ++i) qryGrid->ustawParametr(QStringLiteral("N") + QString::number(i), czujniki[i]);
    qryGrid->otworz();
    // Selects the first row, the earliest run, so OK works without a click in the grid.
    if (qryGrid->rowCount() > 0) RxDBGrid1->setCurrentIndex(qryGrid->index(0, 0));
}

void Tfwyborprocesu::BitBtn1Click() {
    const int w = RxDBGrid1->currentIndex().isValid() ? RxDBGrid1->currentIndex().row() : -1;
    if (w < 0 || w >= qryGrid->rowCount()) return;
    const QDateTime start = qryGrid->wartosc(w, QStringLiteral("DATA_START")).toDateTime();
    // A run without a start later than the zero date gives no period, so the dialog stays open.
    if (!start.isValid() || start <= QDateTime(ZakresDat::zerowaData(), QTime(0, 0))) return;
    const QDateTime koniec = qryGrid->wartosc(w, QStringLiteral("DATA_END")).toDateTime();
    fd1 = start;
    // A missing or zero end is taken as a run still going on, and its period is closed at the
    // current time.
    fd2 = koniec.isValid() && koniec > QDateTime(ZakresDat::zerowaData(), QTime(0, 0)) ? koniec : Zegar::teraz();
    // WybierzProces reads this field and not the dialog's return code, so it must be set along
    // with accept().
    wynik = 1;
    accept();
}

void Tfwyborprocesu::BitBtn2Click() {
    wynik = 0;
    reject();
}

bool WybierzProces(const QVector<int>& czujniki, QDateTime& od, QDateTime& do_) {
    Tfwyborprocesu okno;
    okno.Otworz(czujniki);
    WykonajModalnie(okno);
    // Both dates are overwritten after a cancel too, so the caller may use them as a run's period
    // only when the result is true.
    od = okno.fd1;
    do_ = okno.fd2;
    return okno.wynik == 1;
}
