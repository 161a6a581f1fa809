/*
 * Shows the settings of the automatic archive in a form and writes them back on request. The
 * constructor reads the stored settings into the fields; Zapisz builds a fresh settings object
 * from the fields and closes the window only when the write succeeds. The last archive is stored
 * as a day number and edited as a date, with day zero standing for "none" in both directions.
 */
#include "fustawieniaarchiwum.h"

#include "archiwumautomatyczne.h"
#include "komunikaty.h"
#include "konserwacja.h"
#include "zegar.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Day 0 of the stored day numbers.
QDate dzienZero() { return CzasDni::zDni(0).date(); }
}  // namespace

TFUstawieniaArchiwum::TFUstawieniaArchiwum(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia automatycznego archiwum"));
    CheckAktywne = new QCheckBox(QStringLiteral("Automatyczne archiwum co miesiąc"), this);
    SpinMiesiace = new QSpinBox(this);
    // The spin boxes also bound what comes from the file: a stored 0 months would be shown, and
    // later saved, as 1.
    SpinMiesiace->setRange(1, 120);
    SpinDzien = new QSpinBox(this);
    SpinDzien->setRange(1, 31);
    DataOstatniego = new QDateEdit(this);
    DataOstatniego->setCalendarPopup(true);
    // A date edit shows its special text in place of its minimum, so day zero reads "brak" instead
    // of a date. The minimum and the value used for "none" must stay the same day.
    DataOstatniego->setMinimumDate(dzienZero());
    DataOstatniego->setSpecialValueText(QStringLiteral("brak"));
    auto* formularz = new QFormLayout;
    formularz->addRow(CheckAktywne);
    formularz->addRow(QStringLiteral("Archiwizować dane starsze niż (miesięcy):"), SpinMiesiace);
    formularz->addRow(QStringLiteral("Nie wcześniej niż w dniu miesiąca:"), SpinDzien);
    formularz->addRow(QStringLiteral("Ostatnie archiwum:"), DataOstatniego);
    auto* przyciski = new QDialogButtonBox(this);
    ButtonZapisz = przyciski->addButton(QStringLiteral("Zapisz"), QDialogButtonBox::AcceptRole);
    ButtonAnuluj = przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    LabelNieczytelny = new QLabel(this);
    LabelNieczytelny->setWordWrap(true);
    LabelNieczytelny->setStyleSheet(QStringLiteral("color: #c00000"));
    LabelNieczytelny->hide();
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(LabelNieczytelny);
    uklad->addLayout(formularz);
    uklad->addWidget(przyciski);
    // The click goes to Zapisz and not straight to accept, because a failed write has to leave the
    // window open with the user's input.
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFUstawieniaArchiwum::Zapisz);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    const ArchiwumAutomatyczne::Ustawienia u = ArchiwumAutomatyczne::Ustawienia::czytaj();
    CheckAktywne->setChecked(u.aktywne);
    SpinMiesiace->setValue(u.miesiace);
    SpinDzien->setValue(u.dzien);
    DataOstatniego->setDate(u.ostatnie > 0 ? CzasDni::zDni(u.ostatnie).date() : dzienZero());
    // A non-empty text is the reason the file could not be read. The fields then do not show its
    // contents, so saving is switched off.
    if (!u.nieczytelny.isEmpty()) {
        LabelNieczytelny->setText(QStringLiteral("Nie można odczytać pliku %1 (%2). Automatyczne archiwum jest "
                                                 "wyłączone; ustawień nie można zapisać, dopóki plik nie da się odczytać.")
                                      .arg(QDir::toNativeSeparators(ArchiwumAutomatyczne::Ustawienia::sciezka()),
                                           u.nieczytelny));
        LabelNieczytelny->show();
        ButtonZapisz->setEnabled(false);
    }
}

void TFUstawieniaArchiwum::Zapisz() {
    ArchiwumAutomatyczne::Ustawienia u;
    u.aktywne = CheckAktywne->isChecked();
    u.miesiace = SpinMiesiace->value();
    u.dzien = SpinDzien->value();
    // A field left at "brak" holds day zero, so it goes back as the stored "none".
    u.ostatnie = Konserwacja::NumerDnia(DataOstatniego->date().startOfDay());
    QString powod;
    if (!u.zapisz(&powod)) {
        PokazInfo(QStringLiteral("Nie można zapisać ustawień archiwum do pliku %1: %2")
                      .arg(QDir::toNativeSeparators(ArchiwumAutomatyczne::Ustawienia::sciezka()), powod));
        return;
    }
    accept();
}

// The result is Accepted only after a successful write, as Zapisz is the only place that accepts.
int PokazUstawieniaArchiwum() {
    TFUstawieniaArchiwum okno;
    return WykonajModalnie(okno);
}
