/*
 * Provides the shared behaviour of the small edit dialogs: a derived class supplies Zapisz and
 * registers its edits with sledz. The change flag links the parts, as edits set it, a successful
 * save clears it and reject reads it before closing.
 */
#include "oknoedycji.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "listabazowa.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

OknoEdycji::OknoEdycji(QWidget* rodzic) : QDialog(rodzic) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    uklad_ = new QVBoxLayout(this);
    auto* pasek = new QHBoxLayout;
    btnZapisz = new QToolButton(this);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    btnZapisz->setText(QStringLiteral("Zapisanie zmian"));
    btnZapisz->setToolTip(QStringLiteral("Zapisanie zmian"));
    btnZapisz->setStatusTip(QStringLiteral("Zapis zmian i wyjście z okna edycji"));
    btnZamknij = new QToolButton(this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    btnZamknij->setText(QStringLiteral("Zamknij"));
    btnZamknij->setToolTip(QStringLiteral("Zamknij"));
    btnZamknij->setStatusTip(QStringLiteral("Zamknięcie okna bez zapisania zmian"));
    pasek->addWidget(btnZapisz);
    pasek->addWidget(btnZamknij);
    pasek->addStretch();
    uklad_->addLayout(pasek);
    connect(btnZapisz, &QToolButton::clicked, this, [this] { TFCustomForm1::Chron([this] { ZapiszClick(); }); });
    connect(btnZamknij, &QToolButton::clicked, this, [this] { ZamknijClick(); });
}

// Filling an edit from code also fires textChanged, so a derived dialog has to clear the flag
// after loading its values.
void OknoEdycji::sledz(QLineEdit* edycja) {
    connect(edycja, &QLineEdit::textChanged, this, [this] { bylazmiana = true; });
}

// A failed write leaves the dialog open with the flag still set, so the question on leaving
// remains.
void OknoEdycji::ZapiszClick() {
    if (Zapisz()) {
        bylazmiana = false;
        accept();
    }
}

void OknoEdycji::ZamknijClick() { reject(); }

// Escape and the title bar's close button also arrive here through QDialog; returning early keeps
// the window open.
void OknoEdycji::reject() {
    if (bylazmiana && ZadajPytanie(QStringLiteral("Czy chcesz wyjść z edycji bez zapisania zmian?")) != OdpowiedzTak)
        return;
    QDialog::reject();
}

namespace PomocPowiadomien {
int NastepnyNumer(const QString& sql) {
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(), sql);
    q.otworz();
    // An empty table yields a null maximum and so 1; a maximum of 7 gives 8. Gaps below the
    // maximum are not reused.
    const int n = (!q.eof() && !q.pole(0).isNull()) ? q.pole(0).toInt() + 1 : 1;
    q.zamknij();
    return n;
}
}  // namespace PomocPowiadomien
