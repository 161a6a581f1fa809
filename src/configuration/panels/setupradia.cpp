/*
 * Reads, edits and writes a radio controller's settings and its list of additional stationary
 * sensors, in two modal windows. PokazSetupRadia reads the settings record and the repeater area
 * in one exchange; the repeater count then sets the lowest refresh rate that can be sent. A
 * successful write closes the window, and the caller gets back the written address and the speed
 * converted to an index. The second window, opened by a button of the first, turns a 512-byte
 * memory area into a list and writes it back whole.
 */
#include "setupradia.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "komendyradio.h"
#include "ponowradio.h"
#include "przerwaniewymiany.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
// The data of a memory read start at byte 6 of the answer. A block to be written is built without
// those six bytes, so its first number sits at offset 0.
constexpr int PoczatekDanychObszaru = 6;
constexpr int RozmiarObszaru = 512;
constexpr int ObszarRepeaterow = 0;
constexpr int ObszarDodatkowych = 3;
constexpr int DlugoscWpisuRepeatera = 16;
// 32 entries of 16 bytes fill the 512-byte area exactly, and so do 256 sensor numbers of two
// bytes.
constexpr int MaksRepeaterowSetupu = 32;
constexpr int MaksDodatkowych = RozmiarObszaru / 2;
// Speed codes 0..4 as indices of the transmission parameters' speed list.
constexpr int IndeksPredkosci[5] = {6, 8, 9, 11, 12};

QString minimumParametru(const char* nazwa, int wartosc) {
    return QStringLiteral("Minimalna wartość parametru %1 to %2").arg(QLatin1String(nazwa)).arg(wartosc);
}

QSpinBox* poleSetupu(QWidget* r, int od, int do_) {
    auto* e = new QSpinBox(r);
    e->setRange(od, do_);
    return e;
}

// char may be signed: without the cast a byte of 0xFF would read as -1 and never match the empty
// mark.
int bajtObszaru(const QByteArray& b, int i) { return static_cast<uint8_t>(b[i]); }
}  // namespace

// Counts up to the first entry that begins with FF FF, the end of a short answer or the limit of
// 32. With used entries at offsets 6 and 22 and FF FF at 38 the result is 2; an empty answer gives
// 0.
int PoliczRepeatery(const QByteArray& odp) {
    int n = 0;
    for (; n < MaksRepeaterowSetupu; ++n) {
        const int o = PoczatekDanychObszaru + DlugoscWpisuRepeatera * n;
        if (o + 1 >= odp.size()) break;
        if (bajtObszaru(odp, o) == 0xFF && bajtObszaru(odp, o + 1) == 0xFF) break;
    }
    return n;
}

TFSetup::TFSetup(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia dodatkowe"));
    auto* u = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    u->addLayout(f);
    LabelNrSeryjny = new QLabel(this);
    LabelData = new QLabel(this);
    LabelWersja = new QLabel(this);
    f->addRow(QStringLiteral("Numer seryjny:"), LabelNrSeryjny);
    f->addRow(QStringLiteral("Data ostatniej zmiany:"), LabelData);
    f->addRow(QStringLiteral("Wersja programu:"), LabelWersja);
    // The record keeps each value in one byte: the fields stop where a byte ends.
    EditNrSieci = poleSetupu(this, 0, 255);
    f->addRow(QStringLiteral("Nr sieci radiowej:"), EditNrSieci);
    EditAdres = poleSetupu(this, 0, 255);
    f->addRow(QStringLiteral("Adres RS-485:"), EditAdres);
    ComboPredkosc = new QComboBox(this);
    // The position in this list is the speed code stored in the record. The blank entry keeps the
    // place of code 3; without it 115200 would move from 4 to 3.
    ComboPredkosc->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QString(),
                             QStringLiteral("115200")});
    f->addRow(QStringLiteral("Prędkość transmisji:"), ComboPredkosc);
    // The minimum of 3 here and below is only the field's own range; WyslijClick applies stricter
    // limits that depend on the other values.
    EditRefreshRate = poleSetupu(this, 3, 255);
    f->addRow(QStringLiteral("Refresh Rate - Okres w minutach sprawdzania obecności nowych czujników"), EditRefreshRate);
    EditTimeOutSensor = poleSetupu(this, 3, 255);
    f->addRow(QStringLiteral("Time Out Sensor - Czas w minutach po którym czujnik bez łączności jest uznany za "
                             "nieobecny"),
              EditTimeOutSensor);
    EditNumbStoredPage = poleSetupu(this, 3, 255);
    f->addRow(QStringLiteral("Numb Stored Page - Ilość stron pamięci przechowywanych dla czujnika"), EditNumbStoredPage);
    EditMaxTimeOutCom = poleSetupu(this, 0, 255);
    f->addRow(QStringLiteral("Max Time Out Com - Najdłuższy czas w minutach bez komunikacji z czujnikiem"),
              EditMaxTimeOutCom);
    EditTimeOfSensor = poleSetupu(this, 3, 255);
    f->addRow(QStringLiteral("Time Of Sensor - Okres w minutach nadawania czujnika"), EditTimeOfSensor);

    auto* d = new QHBoxLayout;
    ButtonDodatkowe = new QPushButton(QStringLiteral("Dodatkowe czujniki stacjonarne"), this);
    ButtonWyslij = new QPushButton(QStringLiteral("Wyślij do centralki"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    d->addWidget(ButtonDodatkowe);
    d->addStretch();
    d->addWidget(ButtonWyslij);
    d->addWidget(ButtonAnuluj);
    u->addLayout(d);
    // The window closes only after a successful write; a refused value or a failed write keeps it
    // open with the edits.
    connect(ButtonWyslij, &QPushButton::clicked, this, [this] {
        if (WyslijClick()) accept();
    });
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Its own exchanges wait until the set-up's has ended: one command at a time on the line.
    connect(ButtonDodatkowe, &QPushButton::clicked, this, [this] {
        if (!wymienia()) PokazDodatkoweCzujniki(adres, trans);
    });
}

// The spin boxes pull a value into their range, so a stored refresh rate of 1 is shown as 3 and
// would be sent as 3.
void TFSetup::Wypelnij(const TSetupRadio& s) {
    LabelNrSeryjny->setText(QString::number(s.nr_seryjny));
    LabelData->setText(s.Czas_OstatniejModyfikacji.isValid()
                           ? QLocale().toString(s.Czas_OstatniejModyfikacji, QLocale::ShortFormat)
                           : QString());
    LabelWersja->setText(s.WersjaProg);
    EditNrSieci->setValue(s.nr_sieci);
    EditAdres->setValue(s.Nr_modbus);
    // A code outside the list is shown as the first entry, 9600.
    ComboPredkosc->setCurrentIndex(s.Predkosc < 5 ? s.Predkosc : 0);
    EditRefreshRate->setValue(s.refresh_rate);
    EditTimeOutSensor->setValue(s.Time_out_Sensor);
    EditNumbStoredPage->setValue(s.Numb_Stored_page);
    EditMaxTimeOutCom->setValue(s.Max_Time_Out_com);
    EditTimeOfSensor->setValue(s.Time_Of_Sensor);
}

bool TFSetup::WyslijClick() {
    const int refresh = EditRefreshRate->value();
    // With 2 repeaters a rate of 5 is refused and the message asks for at least 6. With none the
    // minimum is 4, one above what the field allows.
    if (refresh <= repeatery + 3) {
        // Each repeater needs a minute of the refresh period besides the controller's own three.
        PokazWiadomosc(minimumParametru("Refresh Rate", repeatery + 4));
        return false;
    }
    // The time-out must exceed the largest of the three: a sensor period of 10 gives 13, a longest
    // silence of 5 gives 8 and a refresh rate of 8 gives 16, so 17 is the least accepted. As the
    // field ends at 255, no refresh rate above 127 can pass.
    const int m = std::max({0, EditTimeOfSensor->value() + 3, EditMaxTimeOutCom->value() + 3, 2 * refresh});
    if (EditTimeOutSensor->value() <= m) {
        PokazInfo(minimumParametru("Time Out Sensor", m + 1));
        return false;
    }
    // Takes only the editable values; the serial number, the date and the version are for display
    // and keep the record's defaults.
    TSetupRadio s;
    s.nr_sieci = uint8_t(EditNrSieci->value());
    s.Nr_modbus = uint8_t(EditAdres->value());
    s.Predkosc = uint8_t(ComboPredkosc->currentIndex());
    s.refresh_rate = uint8_t(refresh);
    s.Time_out_Sensor = uint8_t(EditTimeOutSensor->value());
    s.Numb_Stored_page = uint8_t(EditNumbStoredPage->value());
    s.Max_Time_Out_com = uint8_t(EditMaxTimeOutCom->value());
    s.Time_Of_Sensor = uint8_t(EditTimeOfSensor->value());
    const auto a = uint8_t(adres);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return ZapiszSetupRadioPonow(s, a, t); });
    // wyslany is set only after result 0, so once the window is accepted it holds the record that
    // was written.
    if (!w || *w != 0) return false;
    wyslany = s;
    return true;
}

// The outcome is that of the settings read alone. If the repeater area cannot be read, the window
// still opens and repeatery keeps its earlier value.
bool TFSetup::Czytaj(TSetupRadio& setup) {
    const auto a = uint8_t(adres);
    const TParamTrans t = trans;
    // Reading into a copy leaves the caller's record unchanged when the read fails.
    TSetupRadio s = setup;
    QByteArray obszar;
    int obszarWynik = -1;
    const auto w = wymienWynik([&] {
        const int wynik = CzytajSetupRadioPonow(s, a, t);
        if (wynik != 0) return wynik;
        // When Czekaj returns false the area is not read, and obszarWynik keeps its -1, which
        // skips the counting below.
        if (PrzerwanieWymiany::Czekaj(100)) obszarWynik = OdczytajPamiecCentralkiRadiowejPonow(obszar, ObszarRepeaterow, a, t);
        return wynik;
    });
    if (!w || *w != 0) return false;
    setup = s;
    if (obszarWynik == 0) repeatery = PoliczRepeatery(obszar);
    return true;
}

// wstrzymanie lives until the return, so it spans the read, the window and the write. Czytaj
// already stores the values read in setup, so they stay there even when the window is cancelled
// and the result is false.
bool PokazSetupRadia(TSetupRadio& setup, int adres, TParamTrans trans) {
    if (DostepDoUrzadzen::Odmowa()) return false;
    WstrzymaniePrzepytywania wstrzymanie;
    auto okno = std::make_unique<TFSetup>();
    okno->adres = adres;
    okno->trans = trans;
    if (!okno->Czytaj(setup)) return false;
    okno->Wypelnij(setup);
    if (WykonajModalnie(*okno) != QDialog::Accepted) return false;
    // What was written, whatever the edits made while the write was under way.
    setup.Nr_modbus = okno->wyslany.Nr_modbus;
    // Code 2, 38400, becomes index 9. The clamp keeps the lookup inside the five-element table.
    setup.Predkosc = uint8_t(IndeksPredkosci[std::clamp(int(okno->wyslany.Predkosc), 0, 4)]);
    return true;
}

TFDodatkowySetupRadio::TFDodatkowySetupRadio(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Dodatkowe czujniki stacjonarne"));
    auto* u = new QHBoxLayout(this);
    Lista = new QListWidget(this);
    u->addWidget(Lista);
    auto* p = new QVBoxLayout;
    u->addLayout(p);
    auto* g = new QGroupBox(QStringLiteral("Nr nowego czujnika"), this);
    auto* gu = new QVBoxLayout(g);
    // The range stops at 0xFFFE because 0xFFFF marks an empty slot in the area.
    EditNowy = poleSetupu(g, 0, 0xFFFE);
    ButtonDodaj = new QPushButton(QStringLiteral("Dodaj"), g);
    gu->addWidget(EditNowy);
    gu->addWidget(ButtonDodaj);
    p->addWidget(g);
    ButtonUsun = new QPushButton(QStringLiteral("Usuń"), this);
    ButtonWyslij = new QPushButton(QStringLiteral("Wyślij do centralki"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    p->addWidget(ButtonUsun);
    p->addStretch();
    p->addWidget(ButtonWyslij);
    p->addWidget(ButtonAnuluj);
    connect(ButtonDodaj, &QPushButton::clicked, this, &TFDodatkowySetupRadio::DodajClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &TFDodatkowySetupRadio::UsunClick);
    connect(ButtonWyslij, &QPushButton::clicked, this, &TFDodatkowySetupRadio::WyslijClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
}

void TFDodatkowySetupRadio::Wypelnij(const QByteArray& odp) {
    Lista->clear();
    for (int i = 0; i < MaksDodatkowych; ++i) {
        const int o = PoczatekDanychObszaru + 2 * i;
        if (o + 1 >= odp.size()) break;
        // The high byte comes first: 01 2C is sensor 300. An empty slot is skipped and does not
        // end the loop, so numbers after a gap are still listed; the next send packs them
        // together.
        const int n = bajtObszaru(odp, o) << 8 | bajtObszaru(odp, o + 1);
        if (n != 0xFFFF) Lista->addItem(QString::number(n));
    }
}

// The item texts are the only store of the numbers, so the duplicate check and the send both read
// them back from here.
QList<int> TFDodatkowySetupRadio::numery() const {
    QList<int> l;
    for (int i = 0; i < Lista->count(); ++i) l << Lista->item(i)->text().toInt();
    return l;
}

// Zero and a number already listed are ignored without a message; only a full list of 256 is
// reported.
void TFDodatkowySetupRadio::DodajClick() {
    const int n = EditNowy->value();
    if (n == 0 || numery().contains(n)) return;
    if (Lista->count() >= MaksDodatkowych) {
        PokazInfo(QStringLiteral("Centralka pamięta najwyżej %1 dodatkowych czujników.").arg(MaksDodatkowych));
        return;
    }
    Lista->addItem(QString::number(n));
}

// Deleting the item also takes it out of the list widget. Nothing happens without a current row.
void TFDodatkowySetupRadio::UsunClick() {
    QListWidgetItem* w = Lista->currentItem();
    if (w && w->text().toInt() > 0) delete w;
}

void TFDodatkowySetupRadio::WyslijClick() {
    // The block starts as all FF, so the slots after the last number read as empty. The whole area
    // is written, which is how a removed sensor disappears from the controller.
    QByteArray b(RozmiarObszaru, char(0xFF));
    const QList<int> l = numery();
    for (int i = 0; i < l.size() && i < MaksDodatkowych; ++i) {
        b[2 * i] = char(l[i] >> 8);
        b[2 * i + 1] = char(l[i] & 0xFF);
    }
    const auto a = uint8_t(adres);
    const TParamTrans t = trans;
    const auto wynik = wymienWynik([&] { return ZapiszPamiecCentralkiRadiowejPonow(b, ObszarDodatkowych, a, t); });
    // Without a result the click ends silently; a failed write is reported and leaves the list
    // open for another try.
    if (!wynik) return;
    if (*wynik != 0) {
        PokazInfo(QStringLiteral("Nie udało się zapisać konfiguracji centralki"));
        return;
    }
    accept();
}

// False only when the exchange gave no result. A read that failed still returns true, and the
// window opens with an empty list.
bool TFDodatkowySetupRadio::Czytaj() {
    const auto a = uint8_t(adres);
    const TParamTrans t = trans;
    QByteArray obszar;
    const auto w = wymienWynik([&] { return OdczytajPamiecCentralkiRadiowejPonow(obszar, ObszarDodatkowych, a, t); });
    if (!w) return false;
    if (*w == 0) Wypelnij(obszar);
    return true;
}

// When opened from the set-up window, this runs inside that window's modal loop, so both
// wstrzymanie objects exist at once and this one ends first. Nothing is returned, because the list
// is kept only in the controller.
void PokazDodatkoweCzujniki(int adres, TParamTrans trans) {
    if (DostepDoUrzadzen::Odmowa()) return;
    WstrzymaniePrzepytywania wstrzymanie;
    auto okno = std::make_unique<TFDodatkowySetupRadio>();
    okno->adres = adres;
    okno->trans = trans;
    if (!okno->Czytaj()) return;
    WykonajModalnie(*okno);
}
