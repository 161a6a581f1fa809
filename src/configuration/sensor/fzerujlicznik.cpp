/*
 * Sends a count typed by the user to a wired counter as its new state. The opening function sets
 * the address and line settings before the window runs, and each send turns the current value into
 * four bytes with StanLicznika.
 */
#include "fzerujlicznik.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "oknoserwisowe.h"
#include "ponowqvt.h"

#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>
#include <memory>

// Shifts by 24, 16, 8 and 0 bits pick the bytes in turn: 100000 is hexadecimal 186A0 and gives 00
// 01 86 A0.
QByteArray StanLicznika(uint32_t licznik) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((licznik >> (8 * (3 - i))) & 0xFF);
    return b;
}

Tfzerujlicznik::Tfzerujlicznik(QWidget* rodzic) : OknoSerwisowe(rodzic) {
    setWindowTitle(QStringLiteral("Ustaw licznik"));
    auto* uklad = new QVBoxLayout(this);
    EditLicznik = new QSpinBox(this);
    // The control holds a signed int, so counts end at 2147483647 and the later cast to uint32_t
    // changes nothing.
    EditLicznik->setRange(0, std::numeric_limits<int>::max());
    uklad->addWidget(EditLicznik);
    const PrzyciskiWysylki p = DodajPrzyciskiWysylki(*this, *uklad);
    ButtonWyslij = p.wyslij;
    ButtonZamknij = p.zamknij;
    connect(ButtonWyslij, &QPushButton::clicked, this, &Tfzerujlicznik::WyslijClick);
}

void Tfzerujlicznik::WyslijClick() {
    const QByteArray stan = StanLicznika(uint32_t(EditLicznik->value()));
    const uint8_t a = adres;
    const TParamTrans tr = t;
    WyslijZOdpowiedzia([&] { return ZapiszStnLicznikQVTPonow(stan, a, tr); });
}

void PokazUstawienieLicznika(TParamTrans t, uint8_t adres) {
    auto okno = std::make_unique<Tfzerujlicznik>();
    okno->t = t;
    okno->adres = adres;
    WykonajModalnie(*okno);
}
