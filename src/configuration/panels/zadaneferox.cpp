/*
 * Lets the user edit three channel set-points and send them to the device as one block.
 * PokazZadaneFerox hands the transmission settings, address and current block to the window before
 * it opens; saving encodes the fields again and closes the window only after a zero result.
 */
#include "zadaneferox.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "ponowferox.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

TFZadaneFEROX::TFZadaneFEROX(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Parametry zadane"));
    auto* u = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    u->addLayout(f);
    for (int i = 0; i < 3; ++i) {
        auto* e = new QDoubleSpinBox(this);
        e->setDecimals(1);
        // These limits are the 16-bit signed range in tenths, -32768 to 32767, so Blok cannot
        // overflow two bytes.
        e->setRange(-3276.8, 3276.7);
        Kanal[size_t(i)] = e;
        f->addRow(QStringLiteral("Kanał %1:").arg(i + 1), e);
    }
    auto* d = new QHBoxLayout;
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    d->addStretch();
    d->addWidget(ButtonZapisz);
    d->addWidget(ButtonAnuluj);
    u->addLayout(d);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFZadaneFEROX::ZapiszClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TFZadaneFEROX::Wypelnij(const QByteArray& blok) {
    // A short block fills only complete pairs: 5 bytes set two channels and leave the third
    // unchanged.
    for (int i = 0; i < 3 && 2 * i + 1 < blok.size(); ++i) {
        // The cast to int16_t restores the sign: FF C9 gives -55, shown as -5.5.
        const auto v = int16_t(uint16_t(uint8_t(blok[2 * i]) << 8 | uint8_t(blok[2 * i + 1])));
        Kanal[size_t(i)]->setValue(v / 10.0);
    }
}

QByteArray TFZadaneFEROX::Blok() const {
    QByteArray b;
    for (QDoubleSpinBox* e : Kanal) {
        // Rounding is needed because a product just under a whole number would otherwise lose a
        // tenth.
        const int v = int(std::nearbyint(e->value() * 10));
        b.append(char((v >> 8) & 0xFF));
        b.append(char(v & 0xFF));
    }
    return b;
}

void TFZadaneFEROX::ZapiszClick() {
    if (DostepDoUrzadzen::Odmowa()) return;
    const QByteArray b = Blok();
    const auto a = uint8_t(adres);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return zapiszZadaneFEROXPonow(b, a, t); });
    // No result means the exchange did not finish, so the window stays without a message.
    if (!w) return;
    if (*w != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    accept();
}

void PokazZadaneFerox(const QByteArray& blok, TParamTrans trans, int adres) {
    if (DostepDoUrzadzen::Odmowa()) return;
    WstrzymaniePrzepytywania wstrzymanie;
    auto okno = std::make_unique<TFZadaneFEROX>();
    okno->trans = trans;
    okno->adres = adres;
    okno->Wypelnij(blok);
    WykonajModalnie(*okno);
}
