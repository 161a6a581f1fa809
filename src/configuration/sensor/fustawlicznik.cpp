/*
 * Translates the wired meter's 11-byte record to controls and back, and sends it.
 * PokazKonfiguracjeLicznika fills the controls through UstawDane before the window opens; each
 * send builds a fresh record with Dane. The two methods must stay mirror images, since they share
 * the byte positions and code values and nothing else checks that they agree.
 */
#include "fustawlicznik.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "oknoserwisowe.h"
#include "ponowqvt.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {
// A position past the record's end reads as 0, which is what lets UstawDane take a short record.
// The cast keeps bytes above 127 positive where they are combined into larger numbers.
uint8_t BajtRekordu(const QByteArray& d, int i) { return i < d.size() ? uint8_t(d[i]) : 0; }
}  // namespace

Tfustawlicznik::Tfustawlicznik(QWidget* rodzic) : OknoSerwisowe(rodzic) {
    setWindowTitle(QStringLiteral("Konfiguracja"));
    auto* uklad = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EditPrzelicznik = new QDoubleSpinBox(this);
    EditPrzelicznik->setDecimals(3);
    EditPrzelicznik->setRange(0, 2000000);
    EditPrzelicznik->setValue(1.0);
    f->addRow(QStringLiteral("Przelicznik"), EditPrzelicznik);
    ComboJednostka = new QComboBox(this);
    ComboJednostka->addItems({QStringLiteral("dm3"), QStringLiteral("m3")});
    f->addRow(QStringLiteral("Jednostka"), ComboJednostka);
    EditMianownik = new QSpinBox(this);
    EditMianownik->setRange(0, 65535);
    EditMianownik->setValue(60);
    f->addRow(QStringLiteral("Mianownik jednostki przepływu (sek)"), EditMianownik);
    EditUsrednianie = new QSpinBox(this);
    EditUsrednianie->setRange(1, 30);
    f->addRow(QStringLiteral("Uśrednianie przepływu (ile próbek)"), EditUsrednianie);
    EditOkres = new QSpinBox(this);
    EditOkres->setRange(1, 255);
    f->addRow(QStringLiteral("Okres próbkowania dla wyświetlania(sek)"), EditOkres);
    ComboMetoda = new QComboBox(this);
    ComboMetoda->addItems({QStringLiteral("Przepływ rzeczywisty"), QStringLiteral("Przepływ chwilowy")});
    f->addRow(QStringLiteral("Metoda liczenia przepływu"), ComboMetoda);
    ComboTyp = new QComboBox(this);
    ComboTyp->addItems({QStringLiteral("Licznik rzeczywisty impulsów"),
                        QStringLiteral("Ilość zgodna z jednostką (dm3 lub m3)")});
    f->addRow(QStringLiteral("Typ zwracanej wartości licznika"), ComboTyp);
    uklad->addLayout(f);
    const PrzyciskiWysylki p = DodajPrzyciskiWysylki(*this, *uklad);
    ButtonWyslij = p.wyslij;
    ButtonZamknij = p.zamknij;
    connect(ButtonWyslij, &QPushButton::clicked, this, &Tfustawlicznik::WyslijClick);
}

// The first four bytes are the factor in thousandths, high byte first: 00 00 05 DC is 1500 and
// shows as 1.500. Numbers outside a control's range are pulled to its limit, so a missing
// averaging or period byte, read as 0, shows as 1.
void Tfustawlicznik::UstawDane(const QByteArray& d) {
    const uint32_t przel = (uint32_t(BajtRekordu(d, 0)) << 24) | (uint32_t(BajtRekordu(d, 1)) << 16) | (uint32_t(BajtRekordu(d, 2)) << 8) |
                           BajtRekordu(d, 3);
    EditPrzelicznik->setValue(przel / 1000.0);
    ComboJednostka->setCurrentIndex(BajtRekordu(d, 4) == 10 ? 1 : 0);
    EditMianownik->setValue((BajtRekordu(d, 5) << 8) | BajtRekordu(d, 6));
    EditUsrednianie->setValue(BajtRekordu(d, 7));
    EditOkres->setValue(BajtRekordu(d, 8));
    ComboMetoda->setCurrentIndex(BajtRekordu(d, 9) == 1 ? 1 : 0);
    ComboTyp->setCurrentIndex(BajtRekordu(d, 10) == 1 ? 1 : 0);
}

QByteArray Tfustawlicznik::Dane() const {
    QByteArray d(11, '\0');
    // The factor goes back to thousandths. The small addition keeps a product that lands a hair
    // below a whole number from losing a thousandth in the truncation. The control's limit of
    // 2000000 gives 2000000000, which fits the 32 bits.
    const uint32_t przel = uint32_t(std::trunc(EditPrzelicznik->value() * 1000.0 + 1e-9));
    for (int i = 0; i < 4; ++i) d[i] = char((przel >> (8 * (3 - i))) & 0xFF);
    // The unit travels as 10 for m3 and 1 for dm3, not as the box's index.
    d[4] = char(ComboJednostka->currentIndex() == 1 ? 10 : 1);
    // The denominator takes two bytes, high one first: 3600 is sent as 14 and 16.
    d[5] = char((EditMianownik->value() >> 8) & 0xFF);
    d[6] = char(EditMianownik->value() & 0xFF);
    d[7] = char(EditUsrednianie->value());
    d[8] = char(EditOkres->value());
    d[9] = char(ComboMetoda->currentIndex());
    d[10] = char(ComboTyp->currentIndex());
    return d;
}

void Tfustawlicznik::WyslijClick() {
    // The record, address and line settings are copied first, so the exchange works on these
    // values and not on the controls.
    const QByteArray dane = Dane();
    const uint8_t a = adres;
    const TParamTrans tr = t;
    WyslijZOdpowiedzia([&] { return ZapiszDaneLicznikQVTPonow(dane, a, tr); });
}

void PokazKonfiguracjeLicznika(TParamTrans t, uint8_t adres, const QByteArray& dane) {
    auto okno = std::make_unique<Tfustawlicznik>();
    okno->t = t;
    okno->adres = adres;
    okno->UstawDane(dane);
    WykonajModalnie(*okno);
}
