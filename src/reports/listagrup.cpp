/*
 * Lays out a two-pane window: the groups of one table in the base's qryGrid, and beside them a
 * second grid with the rows of the current group. A change of the current row, FormShow and
 * FormActivate lead to OtworzPozycje, which puts the group's number into qpozycje and reads it
 * again. The constructor gives qpozycje a transaction but no text, so a derived list has to set
 * one that uses :NR_GRUPY before the window shows. The result leaves through wynik_numer.
 */
#include "listagrup.h"

#include "dmbazy.h"
#include "pomocnicze.h"
#include "uslugilist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFListaGrup::TFListaGrup(const QString& tabela, const QString& naglowek, QWidget* rodzic) : TFCustomForm1(rodzic) {
    btnszczegoly->hide();
    Editpolekluczowe = QStringLiteral("nr_grupy");
    MemoPolaDoWyszukiwania = {QStringLiteral("nr_grupy"), QStringLiteral("nazwagr")};

    // The members of the current group, right of the groups.
    auto* pozycje = new QWidget(this);
    auto* uklad = new QVBoxLayout(pozycje);
    if (!naglowek.isEmpty()) uklad->addWidget(new QLabel(naglowek, pozycje));
    pasekPozycji_ = new QHBoxLayout;
    pasekPozycji_->addStretch();
    uklad->addLayout(pasekPozycji_);
    qpozycje = new ModelListy(this);
    GridPozycje = PomocList::SiatkaWierszy(pozycje, qpozycje);
    uklad->addWidget(GridPozycje, 1);
    // The base's layout must hold a box layout as its second item; with another kind the pane
    // stays outside the layout.
    if (auto* srodek = qobject_cast<QBoxLayout*>(layout()->itemAt(1)->layout())) srodek->insertWidget(1, pozycje);

    btnWybierz = new QPushButton(QStringLiteral("Wybierz"), this);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(btnWybierz);
    dolnyPasek()->addWidget(zamknij);
    connect(btnWybierz, &QPushButton::clicked, this, [this] {
        wynik_numer = pole(QStringLiteral("NR_GRUPY")).toInt();
        accept();
    });
    connect(zamknij, &QPushButton::clicked, this, [this] {
        wynik_numer = -1;
        reject();
    });

    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    ZapytanieWyjsciowe = QStringLiteral("select * from %1 ").arg(tabela);
    frazaWhere = QStringLiteral(" ");
    frazaorder = QStringLiteral(" order by nr_grupy ");
    qryGrid->ustawKolumny({{QStringLiteral("NR_GRUPY"), QStringLiteral("Nr grupy"), {}, Qt::AlignRight | Qt::AlignVCenter,
                            QStringLiteral("nr_grupy")},
                           {QStringLiteral("NAZWAGR"), QStringLiteral("Nazwa grupy"), {}, Qt::AlignLeft | Qt::AlignVCenter,
                            QStringLiteral("nazwagr")}});
    qpozycje->ustawTransakcje(DMbazy->IBTransactionBrowse());
    connect(this, &TFCustomForm1::zmianaWiersza, this, [this] { Chron([this] { OtworzPozycje(); }); });
}

QToolButton* TFListaGrup::dodajPrzyciskPozycji(const QString& napis, const std::function<void()>& akcja) {
    auto* b = new QToolButton(GridPozycje->parentWidget());
    b->setText(napis);
    b->setToolTip(napis);
    // The stretch stays last and pushes the buttons left: with it alone count() is 1 and the first
    // button goes to 0, the second to 1.
    pasekPozycji_->insertWidget(pasekPozycji_->count() - 1, b);
    connect(b, &QToolButton::clicked, this, [akcja] { Chron(akcja); });
    return b;
}

void TFListaGrup::FormShow() {
    TFCustomForm1::FormShow();
    OtworzPozycje();
    // The base constructor runs before a derived list can fill zmianyGrup, so the hiding waits
    // until the window shows.
    if (UslugiList::TrybArchiwum())
        for (QToolButton* b : zmianyGrup) b->hide();
}

void TFListaGrup::FormActivate() {
    TFCustomForm1::FormActivate();
    OtworzPozycje();
}

void TFListaGrup::OtworzPozycje() {
    // A null number turns into 0 here, so the query then asks for group 0.
    qpozycje->ustawParametr(QStringLiteral("NR_GRUPY"), pole(QStringLiteral("NR_GRUPY")).toInt());
    qpozycje->otworz();
    if (qpozycje->rowCount() > 0) GridPozycje->setCurrentIndex(qpozycje->index(0, 0));
}
