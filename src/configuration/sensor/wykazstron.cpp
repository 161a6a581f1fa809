/*
 * Shows rows of the `strony` table in a read-only grid. Both public functions hand `pokaz` an SQL
 * text and a function that sets its parameters; it opens the query, lets Wypelnij copy the rows
 * and closes it before the window is run, so no query stays open while the user reads.
 */
#include "wykazstron.h"

#include "dmbazy.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The database field of each grid column, in the order of the titles set in the constructor. Its
// length, the constructor's column count and the loop bound in Wypelnij are all 5 and must change
// together.
const char* const kolumny[] = {"NR_CZUJNIKA", "NR_STRONY", "CZAS_OD", "CZAS_DO", "DATA_SCIAGNIECIA"};

void pokaz(const QString& sql, const std::function<void(ZapytanieBazy&)>& parametry) {
    // Created before the read and shown whatever its outcome, so a missing database gives an empty
    // grid.
    TFWykazstron okno;
    if (DMbazy) {
        try {
            ZapytanieBazy q(DMbazy->IBTransactionBrowse(), sql);
            parametry(q);
            q.otworz();
            okno.Wypelnij(q);
            q.zamknij();
        } catch (const BladBazy&) {
            // An unreadable table shows an empty grid.
        }
    }
    WykonajModalnie(okno);
}
}  // namespace

TFWykazstron::TFWykazstron(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Odczytane strony"));
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Nr czujnika"), QStringLiteral("Nr strony"),
                                        QStringLiteral("Pierwsza próbka"), QStringLiteral("Ostatnia próbka"),
                                        QStringLiteral("Odczytane przez PC")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    // Columns as wide as their titles and dates.
    DBGrid1->resizeColumnsToContents();
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    auto* dol = new QHBoxLayout;
    dol->addStretch();
    dol->addWidget(ButtonZamknij);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(DBGrid1);
    uklad->addLayout(dol);
    resize(640, 420);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);
}

void TFWykazstron::Wypelnij(ZapytanieBazy& q) {
    DBGrid1->setRowCount(0);
    for (; !q.eof(); q.nastepny()) {
        // The row count before the insert is the index of the new row: 0 for the first.
        const int w = DBGrid1->rowCount();
        DBGrid1->insertRow(w);
        for (int k = 0; k < 5; ++k) {
            // A page's times as stored, also those in the hour the clock skips in spring.
            const QVariant v = q.pole(QLatin1String(kolumny[k]));
            const QString tekst = v.typeId() == QMetaType::QDateTime
                                      ? q.polaCzasu(QLatin1String(kolumny[k])).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                      : v.toString();
            // The table takes ownership of the item.
            DBGrid1->setItem(w, k, new QTableWidgetItem(tekst));
        }
    }
    DBGrid1->resizeColumnsToContents();
}

void PokazWykazStron(qint64 nr_czujnika) {
    pokaz(QStringLiteral("select * from strony where nr_czujnika= :nr_czujnika\norder by nr_strony"),
      [nr_czujnika](ZapytanieBazy& q) { q.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika); });
}

void PokazWykazStronZakresu(int k) {
    // Both ends belong to the range. Sorting goes by page number alone, so pages of different keys
    // stand mixed.
    pokaz(QStringLiteral("select * from strony where nr_czujnika>= :od and nr_czujnika<= :do_ order by nr_strony"),
      [k](ZapytanieBazy& q) {
          q.ustawParametr(QStringLiteral("od"), PierwszyKluczCentralki(k));
          q.ustawParametr(QStringLiteral("do_"), OstatniKluczCentralki(k));
      });
}
