/*
 * Changes the temperature unit in the device and reports the new unit back to the caller. OKClick
 * copies the window's settings into a CelJednostki, and wyslijJednostke picks the exchange by
 * controller type while wymien runs it. The result lands in ok, and PokazZmianeJednostki passes
 * the chosen index on only when ok is set.
 */
#include "fzmianajednostki.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "obrazyparametrow.h"
#include "ponowomnibloc.h"
#include "ponowqvdl.h"
#include "ponowqvt.h"
#include "ponowzq.h"
#include "oczekiwanie.h"
#include "przerwaniewymiany.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

TFZmianaJednostki::TFZmianaJednostki(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienie jednostki temperatury"));
    auto* uklad = new QVBoxLayout(this);
    auto* grupa = new QGroupBox(QStringLiteral(" Temperatura w stopniach "), this);
    auto* g = new QVBoxLayout(grupa);
    Celsjusza = new QRadioButton(QStringLiteral("Celsjusza"), grupa);
    Fahrenheit = new QRadioButton(QStringLiteral("Fahrenheit"), grupa);
    g->addWidget(Celsjusza);
    g->addWidget(Fahrenheit);
    Celsjusza->setChecked(true);
    uklad->addWidget(grupa);
    auto* p = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    p->addWidget(ButtonOK);
    p->addWidget(ButtonAnuluj);
    uklad->addLayout(p);
    connect(ButtonOK, &QPushButton::clicked, this, &TFZmianaJednostki::OKClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

int TFZmianaJednostki::indeks() const { return Fahrenheit->isChecked() ? 1 : 0; }

// Any index other than 1 selects Celsius, so an unexpected stored unit still leaves one button
// checked.
void TFZmianaJednostki::ustawIndeks(int i) { (i == 1 ? Fahrenheit : Celsjusza)->setChecked(true); }

namespace {
// Where the unit goes: the window's settings, copied for the exchange.
struct CelJednostki {
    uint8_t adres;
    int32_t nr_w_centr;
    TParamTrans t;
    bool centr;
    int32_t Typ_centralki;
    int32_t nr_seryjny_centr;
};

// The write of the unit, whose answer the sensor's row follows: a close lets its try end.
template <class Zapis>
bool przyjeta(Zapis&& zapis) {
    const ProbyDoKonca doKonca;
    return zapis() == 0;
}

// The exchange, beside the window: whether the device took the unit; oczekiwanie when the way through
// a QVDL controller was opened (the controller then needs its time, shown after).
bool wyslijJednostke(const CelJednostki& c, uint8_t jedn, bool& oczekiwanie) {
    const uint8_t adres = c.adres;
    const TParamTrans& t = c.t;
    if (c.centr) {
        switch (c.Typ_centralki) {
        // For these two types nothing is sent and the change counts as done, so the caller still
        // gets the new unit.
        case 13:
        case 1:
            return true;
        case 12:
        case 14:
            return przyjeta([&] { return ZmienJednoskeOmniblocPonow(adres, jedn, t); });
        case 0: {
            // The sensor is reached through the controller: its line is switched to pass-through
            // at the controller's address, and the unit is then written to the sensor's position
            // in the controller, not to that address.
            if (TrybPrzezroczystyQVDLPonow(adres, t) != 0) return false;
            // Set as soon as the pass-through is open, so the closing wait is shown even when the
            // later write fails.
            oczekiwanie = true;
            // The controller needs time to open its line to the sensor.
            if (!PrzerwanieWymiany::Czekaj(2000)) return false;
            return przyjeta([&] { return ZmienJednoskeQVTPonow(uint8_t(c.nr_w_centr), jedn, t); });
        }
        case 3: {
            QByteArray odp;
            // The setup is written back as a whole, so it is read first and just the unit entry is
            // replaced. Without a successful read nothing is written, as the other settings would
            // be lost.
            if (OdczytajSetupQVSAPonow(odp, adres, t) != 0) return false;
            TFunkcjeQVSA f;
            DekodujFunkcjeQVSA(odp, f);
            f.F[11] = jedn;
            return przyjeta([&] { return ZapiszSetupQVSAPonow(KodujFunkcjeQVSA(f), adres, t); });
        }
        default:
            return false;
        }
    }
    if (c.Typ_centralki == 6) return przyjeta([&] { return ZmienJednoskeZQPonow(adres, jedn, c.nr_seryjny_centr, t); });
    return przyjeta([&] { return ZmienJednoskeQVTPonow(adres, jedn, t); });
}
}  // namespace

void TFZmianaJednostki::OKClick() {
    // When access is refused nothing is sent, ok stays false and the window still closes, leaving
    // the caller's unit as it was.
    if (!DostepDoUrzadzen::Odmowa()) {
        WstrzymaniePrzepytywania wstrzymanie;
        // The choice is read before the exchange starts, so the value sent does not depend on the
        // buttons while it runs.
        const uint8_t jedn = uint8_t(indeks());
        bool wynik = false;
        bool oczekiwanie = false;
        const CelJednostki cel{adres, nr_w_centr, t, centr, Typ_centralki, nr_seryjny_centr};
        if (!wymien([&] { wynik = wyslijJednostke(cel, jedn, oczekiwanie); })) {
            // Closed meanwhile: a unit the device took still reaches the sensor's row.
            ok = wynik;
            return;
        }
        if (oczekiwanie) PokazOczekiwanie();
        ok = wynik;
        if (!ok) PokazInfo(QStringLiteral("Czujnik nie obsługuje zmiany jednostki"));
    }
    accept();
}

bool PokazZmianeJednostki(int32_t& jednostka, uint8_t adres, TParamTrans t, int32_t nr_w_centr, bool centr,
                          int32_t Typ_centralki, int32_t nr_seryjny_centr) {
    auto okno = std::make_unique<TFZmianaJednostki>();
    okno->adres = adres;
    okno->t = t;
    okno->nr_w_centr = nr_w_centr;
    okno->centr = centr;
    okno->Typ_centralki = Typ_centralki;
    okno->nr_seryjny_centr = nr_seryjny_centr;
    okno->ustawIndeks(jednostka);
    WykonajModalnie(*okno);
    // The caller learns of a change through jednostka alone; the returned value says nothing about
    // it.
    if (okno->ok) jednostka = okno->indeks();
    return false;
}
