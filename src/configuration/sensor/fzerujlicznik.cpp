#include "fzerujlicznik.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "ponowqvt.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>
#include <memory>

QByteArray StanLicznika(uint32_t licznik) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((licznik >> (8 * (3 - i))) & 0xFF);
    return b;
}

Tfzerujlicznik::Tfzerujlicznik(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustaw licznik"));
    auto* uklad = new QVBoxLayout(this);
    EditLicznik = new QSpinBox(this);
    EditLicznik->setRange(0, std::numeric_limits<int>::max());
    uklad->addWidget(EditLicznik);
    auto* p = new QHBoxLayout;
    ButtonWyslij = new QPushButton(QStringLiteral("Wyślij"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    p->addWidget(ButtonWyslij);
    p->addWidget(ButtonZamknij);
    uklad->addLayout(p);
    connect(ButtonWyslij, &QPushButton::clicked, this, &Tfzerujlicznik::WyslijClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfzerujlicznik::WyslijClick() {
    if (DostepDoUrzadzen::Odmowa()) return;
    WstrzymaniePrzepytywania wstrzymanie;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int wynik = ZapiszStnLicznikQVTPonow(StanLicznika(uint32_t(EditLicznik->value())), adres, t);
    QApplication::restoreOverrideCursor();
    PokazWiadomosc(wynik == 0 ? QStringLiteral("OK") : QStringLiteral("Brak komunikacji"));
}

void PokazUstawienieLicznika(TParamTrans t, uint8_t adres) {
    auto okno = std::make_unique<Tfzerujlicznik>();
    okno->t = t;
    okno->adres = adres;
    WykonajModalnie(*okno);
}
