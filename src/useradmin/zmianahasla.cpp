/*
 * Builds the password dialog and runs it for the main window. PokazZmianeHasla fills in the name,
 * shows the dialog modally and copies the texts out only after it was accepted, which BitBtn1Click
 * allows when both passwords match. Nothing is stored from here: the caller keeps the results
 * until the user is saved.
 */
#include "zmianahasla.h"

#include "komunikaty.h"
#include "rejestruzytkownikow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// The login window takes at most this many characters; a longer password could never be typed there.
constexpr int najdluzszeHaslo = 25;

QLineEdit* edycjaHasla(QWidget* rodzic) {
    auto* e = new QLineEdit(rodzic);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    e->setMaxLength(najdluzszeHaslo);
    return e;
}
}  // namespace

TFZmianaHasla::TFZmianaHasla(QWidget* rodzic) : QDialog(rodzic) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Zmiana hasła"));
    auto* siatka = new QGridLayout(this);
    LabelPracownik = new QLabel(this);
    LabelPracownik->setAlignment(Qt::AlignCenter);
    LabelPracownik->setStyleSheet(QStringLiteral("color: navy"));
    siatka->addWidget(new QLabel(QStringLiteral("Pracownik:"), this), 0, 0);
    siatka->addWidget(LabelPracownik, 0, 1);
    EditNazwa = new QLineEdit(this);
    // The same limit as the login field of the main window, which receives this text after OK.
    EditNazwa->setMaxLength(NajdluzszaNazwaLogowania);
    siatka->addWidget(new QLabel(QStringLiteral("Nazwa:"), this), 1, 0);
    siatka->addWidget(EditNazwa, 1, 1);
    EditNoweHaslo = edycjaHasla(this);
    siatka->addWidget(new QLabel(QStringLiteral("Nowe hasło:"), this), 2, 0);
    siatka->addWidget(EditNoweHaslo, 2, 1);
    EditWeryfikacjaHasla = edycjaHasla(this);
    siatka->addWidget(new QLabel(QStringLiteral("Weryfikacja hasła:"), this), 3, 0);
    siatka->addWidget(EditWeryfikacjaHasla, 3, 1);
    auto* przyciski = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"), this);
    przyciski->addWidget(BitBtn1);
    przyciski->addWidget(BitBtn2);
    siatka->addLayout(przyciski, 4, 0, 1, 2);
    connect(BitBtn1, &QPushButton::clicked, this, &TFZmianaHasla::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    WysrodkujNaEkranie(*this);
}

// The comparison is exact, so case and spaces count. Two empty fields are equal and pass, which
// gives the caller an empty password.
void TFZmianaHasla::BitBtn1Click() {
    if (EditNoweHaslo->text() != EditWeryfikacjaHasla->text()) {
        PokazKomunikat(QStringLiteral("Brak zgodności nowego hasła z jego weryfikacją!"), QStringLiteral("Sundrel"));
        return;
    }
    accept();
}

// noweHaslo is cleared before the dialog opens, so a cancelled change cannot leave an old value in
// it. The name is not checked for being empty or taken; the save in the main window does that.
bool PokazZmianeHasla(const QString& pracownik, QString& nazwa, QString& noweHaslo) {
    noweHaslo.clear();
    TFZmianaHasla okno;
    okno.LabelPracownik->setText(pracownik);
    okno.EditNazwa->setText(nazwa);
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    // The texts are copied while okno still exists, because its fields are destroyed with it on
    // return.
    noweHaslo = okno.EditNoweHaslo->text();
    nazwa = okno.EditNazwa->text();
    return true;
}
