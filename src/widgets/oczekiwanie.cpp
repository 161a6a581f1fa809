/*
 * Holds the caller in a dialog that PokazOczekiwanie builds on its stack and runs through
 * WykonajModalnie, until the timer started in the constructor or the user closes it.
 */
#include "oczekiwanie.h"

#include "komunikaty.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

TForm2::TForm2(QWidget* rodzic) : QDialog(rodzic) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Oczekiwanie"));
    Label1 = new QLabel(QStringLiteral("Oczekiwanie na  odpowiedź z centralki....\nMoże to trwać do 15 sekund"), this);
    Label1->setAlignment(Qt::AlignCenter);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Label1);
    // Counted from the creation, as the box only gives the controller its time.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(15000);
    // PokazOczekiwanie returns nothing, so its caller cannot tell a wait that ran out from one the
    // user closed early.
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
    Timer1->start();
}

void PokazOczekiwanie() {
    TForm2 okno;
    WysrodkujNaEkranie(okno);
    WykonajModalnie(okno);
}
