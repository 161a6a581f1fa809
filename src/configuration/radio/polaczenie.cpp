/*
 * Shows the repeaters on the route of one sensor, as SiecRadiowa::TrasaCzujnika works them out
 * from three memory areas. PokazPolaczenieCzujnika fills the window through Znajdz before running
 * it, and the window only displays the result.
 */
#include "polaczenie.h"

#include "komunikaty.h"
#include "siecradiowa.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFpolaczenie::TFpolaczenie(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Połączenie czujnika"));
    auto* u = new QVBoxLayout(this);
    Naglowek = new QLabel(this);
    u->addWidget(Naglowek);
    u->addWidget(new QLabel(QStringLiteral("Lista repeaterów:"), this));
    ListaRepeaterow = new QListWidget(this);
    u->addWidget(ListaRepeaterow);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    u->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
}

void TFpolaczenie::Znajdz(const QString& obszar1, const QString& obszar2, const QString& obszar3, int nrCzujnika) {
    Naglowek->setText(QString::number(nrCzujnika));
    // addItems appends, so without clearing first a second call to Znajdz would mix the routes of
    // two sensors.
    ListaRepeaterow->clear();
    ListaRepeaterow->addItems(SiecRadiowa::TrasaCzujnika(obszar1, obszar2, obszar3, nrCzujnika));
}

void PokazPolaczenieCzujnika(const QString& obszar1, const QString& obszar2, const QString& obszar3, int nrCzujnika) {
    TFpolaczenie okno;
    okno.Znajdz(obszar1, obszar2, obszar3, nrCzujnika);
    WykonajModalnie(okno);
}
