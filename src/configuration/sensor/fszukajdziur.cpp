/*
 * Finds the pauses in one sensor's stored readings and lists them in a grid. PokazSzukanieDziur
 * sets FNumer before the modal window opens, and each press of the search button reads that number
 * together with the date and pause controls. The database does the comparing; the window copies
 * the result as it comes, columns included. A database error ends the listing and is shown once
 * the hourglass scope has closed.
 */
#include "fszukajdziur.h"

#include "dmbazy.h"
#include "klepsydra.h"
#include "komunikaty.h"
#include "zegar.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>

Tfszukajdziur::Tfszukajdziur(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Szukanie dziur"));
    auto* uklad = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DataOd = new QDateTimeEdit(this);
    DataOd->setCalendarPopup(true);
    DataOd->setDateTime(QDateTime(Zegar::teraz().date().addDays(-30), QTime(0, 0)));
    f->addRow(QStringLiteral("Analizuj od"), DataOd);
    EditOdstep = new QSpinBox(this);
    EditOdstep->setRange(1, 1000000);
    EditOdstep->setValue(15);
    f->addRow(QStringLiteral("Masymalny odstęp (min)"), EditOdstep);
    uklad->addLayout(f);
    ButtonSzukaj = new QPushButton(QStringLiteral("Szukaj"), this);
    uklad->addWidget(ButtonSzukaj);
    Siatka = new QTableWidget(this);
    Siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    uklad->addWidget(Siatka);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    uklad->addWidget(ButtonZamknij);
    connect(ButtonSzukaj, &QPushButton::clicked, this, &Tfszukajdziur::SzukajClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

// Each search starts from an empty grid and takes its columns from the result, so the grid follows
// the columns of the readings table without a list of its own here. The newest reading has no
// later one, its inner minimum is null, and so it is never listed as the start of a gap.
void Tfszukajdziur::SzukajClick() {
    // clear() removes texts and headers but keeps the grid's size, so the old rows have to be
    // dropped separately.
    Siatka->clear();
    Siatka->setRowCount(0);
    if (!DMbazy) return;
    // The box of a failure comes after the hourglass.
    std::optional<QString> blad;
    {
        Klepsydra klepsydra;
        try {
            // The pause is compared in whole milliseconds, never as a fraction of a day.
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                            QStringLiteral("select o.* from odczyty o where o.nr_czujnika= :NR and o.czas_odczytu > :CZAS "
                                           "and datediff(millisecond from o.czas_odczytu to (select min(d.czas_odczytu) from odczyty d "
                                           "where d.nr_czujnika=o.nr_czujnika and d.czas_odczytu>o.czas_odczytu)) > :ROZNICA "
                                           "order by o.czas_odczytu"));
            q.ustawParametr(QStringLiteral("NR"), FNumer);
            q.ustawParametr(QStringLiteral("CZAS"), DataOd->dateTime());
            // Minutes become milliseconds: 15 gives 900000. The widening comes before the
            // multiplication because the largest entry, 1000000 minutes, gives 60000000000, which
            // does not fit 32 bits.
            q.ustawParametr(QStringLiteral("ROZNICA"), qint64(EditOdstep->value()) * 60000);
            q.otworz();
            QStringList naglowki;
            for (int i = 0; i < q.liczbaPol(); ++i) naglowki << q.nazwaPola(i);
            Siatka->setColumnCount(int(naglowki.size()));
            Siatka->setHorizontalHeaderLabels(naglowki);
            for (; !q.eof(); q.nastepny()) {
                // The row count before the insertion is the index of the row being added.
                const int w = Siatka->rowCount();
                Siatka->insertRow(w);
                for (int i = 0; i < q.liczbaPol(); ++i) {
                    // A reading's time as stored, also one in the hour the clock skips in spring.
                    const QVariant v = q.pole(i);
                    Siatka->setItem(w, i, new QTableWidgetItem(v.typeId() == QMetaType::QDateTime
                                                                   ? q.polaCzasu(i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                                   : v.toString()));
                }
            }
            q.zamknij();
        } catch (const BladBazy& b) {
            blad = b.komunikat();
        }
    }
    if (blad) PokazInfo(*blad);
}

void PokazSzukanieDziur(int nr_czujnika) {
    auto okno = std::make_unique<Tfszukajdziur>();
    okno->FNumer = nr_czujnika;
    WykonajModalnie(*okno);
}
