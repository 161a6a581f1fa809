/*
 * Asks for one past moment in the date-range window cut down to its first half.
 * PokazWyborDatyRejestracji sets the proposal, runs the window and reads the same two controls
 * back once it is accepted; in between, Button1Click checks the choice against the current time.
 */
#include "wybordatyrejestracji.h"

#include "komunikaty.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimeEdit>

TFWybor2::TFWybor2(QWidget* rodzic) : TFWybor(rodzic) {
    setWindowTitle(QStringLiteral("Wybór daty"));
    GroupBox1->setTitle(QStringLiteral(" Od kiedy sprawdzić rejestracje "));
    Label2->hide();
    DateEdit2->hide();
    DateTimePicker2->hide();
    LabelOpis = new QLabel(QStringLiteral("Wybór daty od której system zacznie przepytywać centralkę\n"
                                          "      o rejestracje danego czujnika."),
                           this);
    if (auto* uklad = qobject_cast<QBoxLayout*>(layout())) uklad->insertWidget(0, LabelOpis);
}

void TFWybor2::Button1Click() {
    const QDateTime wybrana = ZakresDat::polacz(DateEdit1->date(), DateTimePicker1->time());
    const QDateTime teraz = Zegar::teraz();
    // A choice equal to the current time passes. A later one is replaced in the controls by the
    // moment exactly one day ago, and the window stays open for another try.
    if (wybrana <= teraz) {
        Button1->click();
        return;
    }
    const QDateTime wczoraj = teraz.addDays(-1);
    DateTimePicker1->setTime(wczoraj.time());
    DateEdit1->setDate(wczoraj.date());
    PokazInfo(QStringLiteral("Data nie może byc późniejsza niż aktualna"));
}

bool PokazWyborDatyRejestracji(QDateTime& data) {
    QDateTime proponowana = data;
    if (Wspolne::TrybArchiwum) proponowana = QDateTime(Wspolne::ArchiwumOd, QTime(0, 0));
    proponowana = ZakresDat::doMinuty(proponowana);
    TFWybor2 okno;
    okno.DateEdit1->setDate(proponowana.date());
    okno.DateTimePicker1->setTime(proponowana.time());
    okno.adjustSize();
    WysrodkujNaEkranie(okno);
    // On cancel `data` is left as the caller gave it, without even the rounding to minutes.
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    data = ZakresDat::polacz(okno.DateEdit1->date(), okno.DateTimePicker1->time());
    return true;
}
