/*
 * Lets the user switch a recorder between DHCP and a fixed address and sends the result to it.
 * PokazUstawieniaSieciowe fills the public fields, PrzygotujDane copies the image into the
 * controls, and the two choices then keep each other opposite through the click handlers. Saving
 * checks all twelve address parts, puts them back into the image and writes that image in an
 * exchange run by wymiana_. A close asked for during the exchange is parked in zamkniecie_ and
 * carried out once the exchange has ended.
 */
#include "ustawieniasieciowe.h"

#include "dostepurzadzen.h"
#include "edycjeliczbowe.h"
#include "komunikaty.h"
#include "pomocnikcentralki.h"
#include "ponowpavona.h"
#include "szukanieczujnika.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

TFustawieniasieciowe::TFustawieniasieciowe(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia sieciowe"));
    auto* uklad = new QVBoxLayout(this);
    // The button and label come in as references to the members, so one call creates a row and
    // sets both pointers. The event filter is what makes the plain label react to the mouse.
    auto wiersz = [&](QRadioButton*& rb, QLabel*& etykieta, const QString& tekst) {
        auto* h = new QHBoxLayout;
        rb = new QRadioButton(this);
        // Both buttons toggle by hand: checking one clears the other, as two separate choices.
        rb->setAutoExclusive(false);
        etykieta = new QLabel(tekst, this);
        etykieta->installEventFilter(this);
        h->addWidget(rb);
        h->addWidget(etykieta);
        h->addStretch();
        uklad->addLayout(h);
    };
    wiersz(rbDHCP1, Label117, QStringLiteral("Uzyskaj adres IP automatycznie"));
    wiersz(rbDHCP2, Label128, QString::fromUtf8("Użyj następującego adresu IP"));

    GrupaAdresu = new QWidget(this);
    auto* siatka = new QGridLayout(GrupaAdresu);
    const QString podpisy[3] = {QStringLiteral("Adres IP:"), QStringLiteral("Maska podsieci:"),
                                QString::fromUtf8("Brama domyślna:")};
    // Pointers to the three member arrays let one loop build all rows: the caption goes to column
    // 0, the four parts to columns 1 to 4.
    TIntEdit** edycje[3] = {EditIP, EditMaska, EditBrama};
    for (int w = 0; w < 3; ++w) {
        EtykietyAdresu[w] = new QLabel(podpisy[w], GrupaAdresu);
        siatka->addWidget(EtykietyAdresu[w], w, 0);
        for (int i = 0; i < 4; ++i) {
            auto* e = new TIntEdit(GrupaAdresu);
            e->setMinValue(0);
            e->setMaxValue(255);
            e->setDefaultValue(1);
            e->setValue(1);
            e->setBorderStyle(StylRamki::Brak);
            siatka->addWidget(e, w, i + 1);
            edycje[w][i] = e;
        }
    }
    uklad->addWidget(GrupaAdresu);

    auto* dol = new QHBoxLayout;
    dol->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Zapisz"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addWidget(BitBtn1);
    dol->addWidget(BitBtn2);
    uklad->addLayout(dol);

    connect(rbDHCP1, &QRadioButton::clicked, this, &TFustawieniasieciowe::rbDHCP1Click);
    connect(rbDHCP2, &QRadioButton::clicked, this, &TFustawieniasieciowe::rbDHCP2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFustawieniasieciowe::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFustawieniasieciowe::BitBtn2Click);
}

// A label has no click signal, so a mouse release on it stands for one. The event is still passed
// on to QDialog.
bool TFustawieniasieciowe::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::MouseButtonRelease) {
        if (obiekt == Label117) Label117Click();
        if (obiekt == Label128) Label128Click();
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// Needs FUstawieniaLAN filled first. Setting a button from code emits no clicked signal, so the
// click handlers stay silent and the enabled state must be refreshed here by hand.
void TFustawieniasieciowe::PrzygotujDane() {
    for (int i = 0; i < 4; ++i) {
        EditIP[i]->setValue(FUstawieniaLAN.ip[i]);
        EditMaska[i]->setValue(FUstawieniaLAN.subnet[i]);
        EditBrama[i]->setValue(FUstawieniaLAN.gateway[i]);
    }
    rbDHCP1->setChecked(FUstawieniaLAN.ip_from_dhcp == 1);
    rbDHCP2->setChecked(FUstawieniaLAN.ip_from_dhcp == 0);
    UstawWidocznoscLAN();
}

// Only rbDHCP1 decides: unchecked means a manual address, which enables the group and puts the
// cursor in the first part.
void TFustawieniasieciowe::UstawWidocznoscLAN() {
    const bool reczny = !rbDHCP1->isChecked();
    GrupaAdresu->setEnabled(reczny);
    for (QLabel* l : EtykietyAdresu)
        l->setStyleSheet(reczny ? QStringLiteral("color: black") : QStringLiteral("color: silver"));
    if (reczny) {
        EditIP[0]->setFocus();
        EditIP[0]->selectAll();
    }
}

// Qt has already toggled the button when this runs, so only the other one has to follow. Clicking
// a checked rbDHCP1 unchecks it and thereby checks rbDHCP2.
void TFustawieniasieciowe::rbDHCP1Click() {
    rbDHCP2->setChecked(!rbDHCP1->isChecked());
    UstawWidocznoscLAN();
}

void TFustawieniasieciowe::rbDHCP2Click() {
    rbDHCP1->setChecked(!rbDHCP2->isChecked());
    UstawWidocznoscLAN();
}

// Nothing has toggled yet after a click on the label, so this flips the button first and then sets
// the other to its opposite.
void TFustawieniasieciowe::Label117Click() {
    rbDHCP1->setChecked(!rbDHCP1->isChecked());
    rbDHCP2->setChecked(!rbDHCP1->isChecked());
    UstawWidocznoscLAN();
}

void TFustawieniasieciowe::Label128Click() {
    rbDHCP2->setChecked(!rbDHCP2->isChecked());
    rbDHCP1->setChecked(!rbDHCP2->isChecked());
    UstawWidocznoscLAN();
}

bool TFustawieniasieciowe::ZapiszUstawieniaSieciowe() {
    if (wymiana_.trwa()) return false;
    // A part of an address that is no number of 0..255 is refused: read as 0, or cut to a byte, it
    // would send the recorder another address than the one shown.
    TIntEdit** edycje[3] = {EditIP, EditMaska, EditBrama};
    uint8_t* pola[3] = {FUstawieniaLAN.ip, FUstawieniaLAN.subnet, FUstawieniaLAN.gateway};
    // Collected apart from the image, so a refusal at the last part leaves FUstawieniaLAN as it
    // was.
    uint8_t bajty[3][4] = {};
    for (int w = 0; w < 3; ++w) {
        for (int i = 0; i < 4; ++i) {
            // The caption without its colon, "Maska podsieci" for "Maska podsieci:", names the row
            // for the check.
            const std::optional<int> v = edycje[w][i]->WartoscDoZapisu(EtykietyAdresu[w]->text().chopped(1));
            if (!v) return false;
            bajty[w][i] = uint8_t(*v);
        }
    }
    FUstawieniaLAN.ip_from_dhcp = rbDHCP1->isChecked() ? 1 : 0;
    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < 4; ++i) pola[w][i] = bajty[w][i];
    // The exchange works on copies taken here, not on the window's fields.
    eth_config_t eth = FUstawieniaLAN;
    const uint8_t a = uint8_t(adresRS);
    const TParamTrans t = Ft;
    int wynik = -1;
    {
        // The inner block ends both helper objects before a parked close is carried out or a
        // message appears.
        Czekanie c;
        const PomocCentralki::EscapeZKomunikatu escape(*this);
        wymiana_.wykonaj([&] {
            wynik = ZapiszETHPavonaPonow(eth, a, t);
            // The recorder took its new settings: its restart follows whatever a cancel.
            if (wynik == Kod::OK) WatekWymiany::bezPrzerwania([&] { UruchomPonowniePAVONAPonow(a, t); });
        });
    }
    // The stored result is cleared before closing, so a later save cannot find it. Returning false
    // keeps BitBtn1Click from calling accept() on a window that is already closed.
    if (zamkniecie_) {
        const int z = *zamkniecie_;
        zamkniecie_.reset();
        QDialog::done(z);
        return false;
    }
    if (wynik != Kod::OK) {
        PokazWiadomosc(QString::fromUtf8("brak połączenia!"));
        return false;
    }
    PokazWiadomosc(QStringLiteral("Konfiguracja zapisana poprawnie"));
    return true;
}

// QDialog's accept() and reject() both end here, so this one override catches every such close. A
// second request during the write replaces the first result.
void TFustawieniasieciowe::done(int wynik) {
    if (wymiana_.trwa()) {
        zamkniecie_ = wynik;
        wymiana_.przerwij();
        return;
    }
    QDialog::done(wynik);
}

void TFustawieniasieciowe::BitBtn1Click() {
    if (ZapiszUstawieniaSieciowe()) accept();
}

void TFustawieniasieciowe::BitBtn2Click() { reject(); }

// The fields must be set before PrzygotujDane, which reads the image. The image is taken by value,
// so edits stay in the window's own copy.
void PokazUstawieniaSieciowe(eth_config_t ustawienia, int32_t adresRS, TParamTrans t) {
    if (DostepDoUrzadzen::Odmowa()) return;
    auto okno = std::make_unique<TFustawieniasieciowe>();
    okno->FUstawieniaLAN = ustawienia;
    okno->adresRS = adresRS;
    okno->Ft = t;
    okno->PrzygotujDane();
    WykonajModalnie(*okno);
}
