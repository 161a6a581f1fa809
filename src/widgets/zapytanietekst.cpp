/*
 * Builds a modal one-line prompt on the stack, fills it with the caller's text and hands back the
 * edited text once the dialog is accepted.
 */
#include "zapytanietekst.h"

#include "komunikaty.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfwybortekstu::Tfwybortekstu(QWidget* rodzic) : QDialog(rodzic) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Tekst"));
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(100);
    Edit1->setMinimumWidth(280);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    // Enter pressed in the edit therefore accepts the dialog.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(Button1);
    przyciski->addWidget(Button2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Edit1);
    uklad->addLayout(przyciski);
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QString PodajTekst(const QString& tytul, const QString& tekst) {
    Tfwybortekstu okno;
    okno.setWindowTitle(tytul);
    // The edit's limit applies here too: of a 120-character text only the first 100 are kept, and
    // OK returns that cut text.
    okno.Edit1->setText(tekst);
    okno.adjustSize();
    WysrodkujNaEkranie(okno);
    // OK on an emptied field also gives an empty text, so isEmpty() cannot tell it from
    // cancelling.
    if (WykonajModalnie(okno) != QDialog::Accepted) return QString();
    return okno.Edit1->text();
}
