/*
 * Shows and edits the state of a pump-station controller through blocks of 16-bit registers.
 * CzytajDane fetches the block and Pokaz decodes it into labels, lamps and fields; WyslijClick
 * packs the edited fields back into three register writes. JestEdycja separates the two
 * directions: reads fill the same fields the user edits, so they are held off while editing. Reads
 * are driven either by the panel's own timer or, with bezCzytania set, by
 * CzytajDaneOtwartegoPaneluRNQ, which finds the window through otwartyPanel.
 */
#include "ustawieniarnq.h"

#include "dostepurzadzen.h"
#include "formatwyswietlania.h"
#include "komunikacja.h"
#include "komunikaty.h"
#include "ponowrnq020.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <optional>

bool OtwartyPanelRNQ = false;

namespace {
constexpr int IloscRejestrowRNQ = 38;
// Positions in the whole answer, where register k begins at byte 3 + 2k: byte 55 is the high byte
// of register 26, and the four alarm bytes from 57 are registers 27 and 28.
constexpr int BajtStacji = 55;
constexpr int BajtAlarmow = 57;
// Pump temperatures from this value up mean that the pump has no sensor.
constexpr int BrakTemperatury = 2000;
// Lamps without an alarm of their own: always grey.
constexpr int SzareLampy[] = {3, 4, 5, 15, 24, 25, 26, 27, 28, 29};

// Does not own the window. It is set together with OtwartyPanelRNQ around the modal run and
// cleared before the window is destroyed.
TFUstawieniaRNQ* otwartyPanel = nullptr;

int bajtRNQ(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
// The high byte comes first: register 6 is bytes 15 and 16. There is no length check here; Pokaz
// rejects short answers before it calls these helpers.
int rejestrRNQ(const QByteArray& b, int k) { return bajtRNQ(b, 3 + 2 * k) << 8 | bajtRNQ(b, 4 + 2 * k); }
// Reads the 16 bits as two's complement: 0xFFF6 gives -10.
int rejestrRNQZeZnakiem(const QByteArray& b, int k) { return int16_t(uint16_t(rejestrRNQ(b, k))); }

QSpinBox* poleRNQ(QWidget* r) {
    auto* e = new QSpinBox(r);
    // The full range of an unsigned register, so setValue does not clamp a value that was read.
    e->setRange(0, 65535);
    return e;
}

// Masking keeps the two's complement bits of a negative value: -5 is sent as FF FB and
// rejestrRNQZeZnakiem reads it back as -5.
void dodajRejestrRNQ(QByteArray& b, int v) {
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}
}  // namespace

TFUstawieniaRNQ::TFUstawieniaRNQ(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("RNQ 020"));
    // The index is both the lamp number and the bit number in the alarm word: P1 has 6, 9 and 12,
    // S1..S8 have 16..23. The numbers left without a text are the ones listed in SzareLampy.
    SAlarmRNQ[1] = QStringLiteral("Awaria zasilania");
    SAlarmRNQ[2] = QStringLiteral("Ciśnienie alarmowe");
    for (int p = 1; p <= 3; ++p) {
        SAlarmRNQ[size_t(5 + p)] = QStringLiteral("Termik P%1").arg(p);
        SAlarmRNQ[size_t(8 + p)] = QStringLiteral("Stycznik P%1").arg(p);
        SAlarmRNQ[size_t(11 + p)] = QStringLiteral("Temperatura P%1").arg(p);
    }
    for (int s = 1; s <= 8; ++s) SAlarmRNQ[size_t(15 + s)] = QStringLiteral("Brak potw. S%1").arg(s);
    SAlarmRNQ[30] = QStringLiteral("Blokada pracy");

    auto* u = new QVBoxLayout(this);
    auto* odczyty = new QFormLayout;
    u->addLayout(odczyty);
    LabelCisnienie = new QLabel(this);
    odczyty->addRow(QStringLiteral("Ciśnienie"), LabelCisnienie);
    for (int p = 0; p < 3; ++p) {
        LabelTemperatura[size_t(p)] = new QLabel(this);
        odczyty->addRow(QStringLiteral("Temperatura pompy %1").arg(p + 1), LabelTemperatura[size_t(p)]);
    }
    for (int p = 0; p < 3; ++p) {
        LabelCzasPracy[size_t(p)] = new QLabel(this);
        odczyty->addRow(QStringLiteral("Czas pracy pompy %1").arg(p + 1), LabelCzasPracy[size_t(p)]);
    }

    auto* stacje = new QGridLayout;
    LabelStacje = new QLabel(QStringLiteral("Numery stacji"), this);
    stacje->addWidget(LabelStacje, 0, 0, 1, 8);
    for (int s = 0; s < 8; ++s) {
        Stacje[size_t(s)] = new QCheckBox(QString::number(s + 1), this);
        stacje->addWidget(Stacje[size_t(s)], 1, s);
    }
    u->addLayout(stacje);

    auto* lampy = new QGridLayout;
    for (int k = 1; k <= IloscLamp; ++k) {
        auto* l = new QLabel(this);
        l->setFixedSize(16, 16);
        l->setAutoFillBackground(true);
        Lampy[size_t(k)] = l;
        // Two rows of 15: lamp 15 ends the first row at column 14, lamp 16 begins the second at
        // column 0.
        lampy->addWidget(l, k <= 15 ? 0 : 1, (k - 1) % 15);
        ustawLampe(k, Qt::gray);
    }
    u->addLayout(lampy);

    GrupaUstawien = new QGroupBox(QStringLiteral("Ustawienia"), this);
    auto* f = new QFormLayout(GrupaUstawien);
    EditGornyProg = poleRNQ(GrupaUstawien);
    f->addRow(QStringLiteral("Górny próg regulacji ciśnienia [hPa]:"), EditGornyProg);
    EditDolnyProg = poleRNQ(GrupaUstawien);
    f->addRow(QStringLiteral("Dolny próg regulacji ciśnienia [hPa]:"), EditDolnyProg);
    EditCisnienieAlarmowe = poleRNQ(GrupaUstawien);
    f->addRow(QStringLiteral("Ciśnienie alarmowe [hPa]:"), EditCisnienieAlarmowe);
    ComboTryb = new QComboBox(GrupaUstawien);
    ComboTryb->addItems({QStringLiteral("Single"), QStringLiteral("Slave"), QStringLiteral("Master")});
    f->addRow(QStringLiteral("Tryb pracy:"), ComboTryb);
    EditCzasOczekiwania = poleRNQ(GrupaUstawien);
    f->addRow(QStringLiteral("Czas oczekiwania [s]:"), EditCzasOczekiwania);
    EditCzasOczekiwaniaSieci = poleRNQ(GrupaUstawien);
    f->addRow(QStringLiteral("Czas oczekiwania w sieci [s]:"), EditCzasOczekiwaniaSieci);
    EditMaksTemperatura = new QDoubleSpinBox(GrupaUstawien);
    EditMaksTemperatura->setDecimals(1);
    // The limits are those of a signed 16-bit register counted in tenths, -32768..32767.
    EditMaksTemperatura->setRange(-3276.8, 3276.7);
    f->addRow(QStringLiteral("Maksymalna dopuszczalna temperatura pomp [C]:"), EditMaksTemperatura);
    u->addWidget(GrupaUstawien);

    auto* d = new QHBoxLayout;
    ButtonEdytuj = new QPushButton(QStringLiteral("Edytuj"), this);
    ButtonWyslij = new QPushButton(QStringLiteral("Wyślij do urządzenia"), this);
    ButtonZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    d->addWidget(ButtonEdytuj);
    d->addWidget(ButtonWyslij);
    d->addStretch();
    d->addWidget(ButtonZamknij);
    u->addLayout(d);
    connect(ButtonEdytuj, &QPushButton::clicked, this, [this] { UstawEdycje(!JestEdycja); });
    connect(ButtonWyslij, &QPushButton::clicked, this, &TFUstawieniaRNQ::WyslijClick);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFUstawieniaRNQ::TimerTick);
    // Set to true so that UstawEdycje(false) does not return early and really disables the fields.
    // That call also starts the timer, as bezCzytania is still false, so the timer is stopped
    // again until PokazUstawieniaRNQ has filled in the address and port.
    JestEdycja = true;
    UstawEdycje(false);
    Timer1->stop();
}

TFUstawieniaRNQ::~TFUstawieniaRNQ() {
    // Another instance being destroyed must not unregister the panel that is open.
    if (otwartyPanel == this) {
        otwartyPanel = nullptr;
        OtwartyPanelRNQ = false;
    }
}

// The colour shows because the labels fill their background from the palette's Window role;
// KolorLampy reads it back from there. Entry 0 of Lampy stays null, so k must be 1..IloscLamp.
void TFUstawieniaRNQ::ustawLampe(int k, const QColor& kolor) {
    QLabel* l = Lampy[size_t(k)];
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kolor);
    l->setPalette(p);
}

QColor TFUstawieniaRNQ::KolorLampy(int k) const { return Lampy[size_t(k)]->palette().color(QPalette::Window); }

void TFUstawieniaRNQ::CzytajDane() {
    if (JestEdycja) return;
    QByteArray odp;
    // Starts as a failure, so only a read that reports 0 reaches Pokaz.
    int wynik = -1;
    const auto a = uint8_t(adres);
    const TParamTrans t{portRS, predkosc, 0, 0};
    if (!wymienBezKomunikatu([&] { wynik = CzytajDaneRNQ020Ponow(odp, a, 0, IloscRejestrowRNQ, t); })) return;
    if (wynik != 0) return;
    Pokaz(odp);
}

void TFUstawieniaRNQ::Pokaz(const QByteArray& odp) {
    // At least 79 bytes are needed: 3 of header and 76 of registers. A shorter answer leaves the
    // panel as it was.
    if (odp.size() < 3 + 2 * IloscRejestrowRNQ) return;
    LabelCisnienie->setText(QStringLiteral("%1 hPa").arg(rejestrRNQZeZnakiem(odp, 0)));
    for (int p = 0; p < 3; ++p) {
        // Signed tenths of a degree: 253 shows as 25.3 and -5 as -0.5, while 2000 and above shows
        // dashes.
        const int t = rejestrRNQZeZnakiem(odp, 10 + p);
        LabelTemperatura[size_t(p)]->setText(t >= BrakTemperatury ? QStringLiteral("---")
                                                                  : FormatWyswietlania::liczba(t / 10.0, 1) + QStringLiteral(" C"));
        // Two registers for each pump, high word first, at 16, 18 and 20. Words 1 and 2 give
        // 65538.
        const uint32_t czas = uint32_t(rejestrRNQ(odp, 16 + 2 * p)) << 16 | uint32_t(rejestrRNQ(odp, 17 + 2 * p));
        LabelCzasPracy[size_t(p)]->setText(QString::number(czas));
    }
    // The mode is the low byte of register 6. A value outside the three list entries is shown as
    // the first, Single, so the index stays valid.
    int tryb = rejestrRNQ(odp, 6) & 0xFF;
    if (tryb > 2) tryb = 0;
    ComboTryb->setCurrentIndex(tryb);
    const bool master = tryb == 2;
    LabelStacje->setEnabled(master);
    const int stacje = bajtRNQ(odp, BajtStacji);
    // Bit s belongs to station s + 1: the value 5 ticks stations 1 and 3. The ticks are shown in
    // each mode; only Master enables the boxes.
    for (int s = 0; s < 8; ++s) {
        Stacje[size_t(s)]->setEnabled(master);
        Stacje[size_t(s)]->setChecked(stacje >> s & 1);
    }
    // The high byte comes first, and bit k drives lamp k: bytes 00 00 00 06 turn lamps 1 and 2
    // red. Bits 0 and 31 have no lamp.
    const uint32_t alarmy = uint32_t(bajtRNQ(odp, BajtAlarmow)) << 24 | uint32_t(bajtRNQ(odp, BajtAlarmow + 1)) << 16 |
                            uint32_t(bajtRNQ(odp, BajtAlarmow + 2)) << 8 | uint32_t(bajtRNQ(odp, BajtAlarmow + 3));
    for (int k = 1; k <= IloscLamp; ++k) {
        Lampy[size_t(k)]->setToolTip(SAlarmRNQ[size_t(k)]);
        ustawLampe(k, (alarmy >> k & 1) ? QColor(Qt::red) : QColor(0, 255, 0));
    }
    // Must come after the loop above, which has just coloured these lamps red or green like the
    // others.
    for (int k : SzareLampy) ustawLampe(k, Qt::gray);
    // From here on the editable fields are overwritten, which would lose typed values if a read
    // ran during editing.
    EditGornyProg->setValue(rejestrRNQ(odp, 1));
    EditDolnyProg->setValue(rejestrRNQ(odp, 2));
    EditCisnienieAlarmowe->setValue(rejestrRNQ(odp, 3));
    EditCzasOczekiwania->setValue(rejestrRNQ(odp, 7));
    EditCzasOczekiwaniaSieci->setValue(rejestrRNQ(odp, 8));
    EditMaksTemperatura->setValue(rejestrRNQZeZnakiem(odp, 13) / 10.0);
}

void TFUstawieniaRNQ::UstawEdycje(bool edycja) {
    // A repeated call with the same state must not restart or stop the timer.
    if (edycja == JestEdycja) return;
    JestEdycja = edycja;
    GrupaUstawien->setEnabled(edycja);
    ButtonWyslij->setEnabled(edycja);
    const QColor tlo = edycja ? QColor(Qt::white) : palette().color(QPalette::Button);
    for (QWidget* w : std::initializer_list<QWidget*>{EditGornyProg, EditDolnyProg, EditCisnienieAlarmowe, ComboTryb,
                                                     EditCzasOczekiwania, EditCzasOczekiwaniaSieci,
                                                     EditMaksTemperatura}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, tlo);
        w->setPalette(p);
    }
    // Editing stops the panel's own reads; leaving it starts them again, except in a panel that
    // follows the polling.
    if (edycja)
        Timer1->stop();
    else if (!bezCzytania)
        Timer1->start();
}

void TFUstawieniaRNQ::WyslijClick() {
    if (!DostepDoUrzadzen::Odmowa()) {
        // Held in an optional so that polling can be released in the middle of the function,
        // before the message box.
        std::optional<WstrzymaniePrzepytywania> wstrzymanie(std::in_place);
        const TParamTrans t{portRS, predkosc, 0, 0};
        // The three blocks match the registers Pokaz reads: 1..3 for the pressure limits, 6..8 for
        // the mode and both waiting times, 13 for the temperature. Order inside a block is
        // register order. The station ticks are not sent.
        QByteArray progi;
        dodajRejestrRNQ(progi, EditGornyProg->value());
        dodajRejestrRNQ(progi, EditDolnyProg->value());
        dodajRejestrRNQ(progi, EditCisnienieAlarmowe->value());
        QByteArray czasy;
        dodajRejestrRNQ(czasy, ComboTryb->currentIndex());
        dodajRejestrRNQ(czasy, EditCzasOczekiwania->value());
        dodajRejestrRNQ(czasy, EditCzasOczekiwaniaSieci->value());
        QByteArray temperatura;
        // Rounded before the cast, because a product just below a whole number would be cut to the
        // tenth below. 80.5 is sent as 805.
        dodajRejestrRNQ(temperatura, int(std::nearbyint(EditMaksTemperatura->value() * 10)));
        const auto a = uint8_t(adres);
        // One write after another while they succeed.
        auto w = wymienWynik([&] { return ZapiszDaneRNQ020Ponow(progi, a, 1, 3, t); });
        // An empty result or a non-zero code skips the remaining writes. If this one fails, the
        // pressure limits are already sent, the temperature is not, and nothing is rolled back.
        if (w && *w == 0) w = wymienWynik([&] { return ZapiszDaneRNQ020Ponow(czasy, a, 6, 3, t); });
        if (w && *w == 0) w = wymienWynik([&] { return ZapiszDaneRNQ020Ponow(temperatura, a, 13, 1, t); });
        // Opened from a tile the panel holds polling for its writes only: polling runs again before
        // their box, which nobody may come to close.
        wstrzymanie.reset();
        // Closed meanwhile, or the panel's own read still under way: nothing more.
        if (!w) return;
        if (*w != 0) PokazInfo(QStringLiteral("Brak komunikacji"));
    }
    // Reached after success, after a reported failure and when access was refused. Leaving edit
    // mode lets reads resume, so the fields return to what the controller holds.
    UstawEdycje(false);
}

void TFUstawieniaRNQ::TimerTick() {
    // Stopped during the read, so ticks do not come in while CzytajDane is at work and the second
    // counts from its end.
    Timer1->stop();
    CzytajDane();
    // A close during the read ends the panel's reads.
    if (!JestEdycja && !bezCzytania && !zamykane()) Timer1->start();
}

void CzytajDaneOtwartegoPaneluRNQ() {
    // In edit mode the call does nothing, as CzytajDane checks JestEdycja itself.
    if (OtwartyPanelRNQ && otwartyPanel) otwartyPanel->CzytajDane();
}

void PokazUstawieniaRNQ(int adres, int predkosc, int portRS, bool bezCzytania, int nr_centralki) {
    if (DostepDoUrzadzen::Odmowa()) return;
    // Opened from the main window the panel follows the polling; otherwise its own reads need the line.
    std::unique_ptr<WstrzymaniePrzepytywania> wstrzymanie;
    // Declared before the window and so released after its destruction; the panel's own reads have
    // the line until then.
    if (!bezCzytania) wstrzymanie = std::make_unique<WstrzymaniePrzepytywania>();
    auto okno = std::make_unique<TFUstawieniaRNQ>();
    okno->adres = adres;
    okno->predkosc = predkosc;
    okno->portRS = portRS;
    okno->bezCzytania = bezCzytania;
    okno->nr_centralki = nr_centralki;
    // Registered before the modal run, because the polling intake may call for a read while the
    // window is open.
    otwartyPanel = okno.get();
    OtwartyPanelRNQ = true;
    // Started after the address, speed and port are set, since the first tick already uses them.
    if (!bezCzytania) okno->Timer1->start();
    WykonajModalnie(*okno);
    // The timer stops and the panel is unregistered before okno is destroyed, so no late call can
    // reach a dead window.
    okno->Timer1->stop();
    otwartyPanel = nullptr;
    OtwartyPanelRNQ = false;
}
