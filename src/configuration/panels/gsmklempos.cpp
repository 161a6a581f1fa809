/*
 * Shows a modal window over a controller's GSM block and exchanges its settings, texts and SIM
 * data with that controller. PokazUstawieniaGSMKlempos sets the block, address and transmission
 * parameters, has the block decoded into the controls and, with vj set, first reads the alarm
 * panel numbers. Zapisz takes the opposite path: Edycja snapshots the controls, the snapshot is
 * checked, built into blok and sent. The other buttons, and opening the texts tab, run one
 * exchange each at once, independently of Zapisz. Each exchange goes through wymien or wymienWynik
 * with values copied beforehand, so the lambdas touch no control.
 */
#include "gsmklempos.h"

#include "dostepurzadzen.h"
#include "komunikaty.h"
#include "ponowklempos.h"
#include "ponowradio.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
// The index is the table row and also the position of the text in the list sent by WyslijTeksty
// and filled by CzytajTeksty, so reordering the captions would label the wrong texts. They are
// UTF-8 and must be read with QString::fromUtf8.
const char* const PodpisyNapisow[BlokGSMKlempos::IleTekstow] = {
    "Raport:", "Czujnik działa poprawnie", "Czujnik nie działa poprawnie", "Wyłączenie zasilania",
    "Włączenie zasilania", "Alarm"};

// The refusal of a number that its slot would not keep whole (telefon 1..10, 0 the message centre).
QString TekstOdmowyNumeru(int telefon, OcenaNumeruGSM ocena) {
    const QString ktory = telefon > 0 ? QStringLiteral("Numer telefonu %1").arg(telefon)
                                      : QStringLiteral("Numer centrum wiadomości");
    // Only ZaDlugi has its own wording; any other value, even Dobry, falls through to the digits
    // message, so call this for refused numbers only.
    if (ocena == OcenaNumeruGSM::ZaDlugi) return ktory + QStringLiteral(" jest za długi (najwyżej 12 znaków razem z kierunkowym).");
    return ktory + QStringLiteral(" może zawierać tylko cyfry, bez spacji, ze znakiem + przed numerem kierunkowym.");
}

// The range also limits what is loaded: setValue clamps, so with 0..23 a stored hour of 30 shows
// as 23, and with 1..255 a stored 0 shows as 1.
QSpinBox* poleGSM(QWidget* r, int od, int do_) {
    auto* e = new QSpinBox(r);
    e->setRange(od, do_);
    return e;
}

// A check box with its caption as a separate label: a click on the label toggles the box.
class EtykietaPola : public QLabel {
public:
    // QCheckBox does not wrap its own caption, hence the label with word wrap beside it.
    EtykietaPola(const QString& t, QCheckBox* pole, QWidget* r) : QLabel(t, r), pole_(pole) { setWordWrap(true); }

protected:
    // Reacts to any mouse button. toggle() emits toggled but not clicked, so a handler attached to
    // the box's clicked signal would miss clicks on the label.
    void mousePressEvent(QMouseEvent*) override { pole_->toggle(); }

private:
    // Not owned: the box and the label are children of the same row widget and are destroyed with
    // it.
    QCheckBox* pole_;
};

// Creates the box, hands it back through `pole` (a member of the window) and returns the row to
// put in a layout. The label's stretch of 1 gives it the width the box leaves.
QWidget* zEtykietaGSM(QCheckBox*& pole, const QString& tekst, QWidget* r) {
    auto* w = new QWidget(r);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    pole = new QCheckBox(w);
    h->addWidget(pole);
    h->addWidget(new EtykietaPola(tekst, pole, w), 1);
    return w;
}
}  // namespace

// Builds and connects the controls without any exchange, since adresRS and trans are set only
// after construction.
TFgsmcentralki::TFgsmcentralki(QWidget* rodzic) : OknoWymiany(rodzic) {
    setWindowTitle(QStringLiteral("Ustawienia GSM"));
    auto* u = new QVBoxLayout(this);
    Zakladki = new QTabWidget(this);
    u->addWidget(Zakladki);

    auto* ogolne = new QWidget;
    auto* f = new QFormLayout(ogolne);
    f->addRow(zEtykietaGSM(CheckWysylac, QStringLiteral("Wysyłać alarmy przez moduł GSM (SMS)"), ogolne));
    EditPin = new QLineEdit(ogolne);
    EditPin->setMaxLength(BlokGSMKlempos::DlugoscPin);
    EditPin->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Kod PIN:"), EditPin);
    // No length limit here, so an overlong number reaches OcenNumerGSMKlempos whole and is refused
    // instead of being cut by the field.
    EditCentrum = new QLineEdit(ogolne);
    f->addRow(QStringLiteral("Nr:"), EditCentrum);
    EditMaxSMS = poleGSM(ogolne, 0, 65535);
    f->addRow(QStringLiteral("Maksymalna ilość SMS'ów w ciągu doby:"), EditMaxSMS);
    ButtonSprawdzPIN = new QPushButton(QStringLiteral("Sprawdź PIN"), ogolne);
    ButtonWprowadzPIN = new QPushButton(QStringLiteral("Wprowadź PIN"), ogolne);
    ButtonOdczytajCentrum = new QPushButton(QStringLiteral("Odczytaj z karty SIM"), ogolne);
    ButtonZapiszCentrum = new QPushButton(QStringLiteral("Zapisz do karty SIM"), ogolne);
    ButtonSygnal = new QPushButton(QStringLiteral("Sprawdź poziom sygnału >"), ogolne);
    PasekSygnalu = new QProgressBar(ogolne);
    // The same 0..32 limits are tested in PoziomSygnalu; change both together.
    PasekSygnalu->setRange(0, 32);
    PasekSygnalu->setValue(0);
    f->addRow(ButtonSprawdzPIN, ButtonWprowadzPIN);
    f->addRow(ButtonOdczytajCentrum, ButtonZapiszCentrum);
    f->addRow(ButtonSygnal, PasekSygnalu);
    f->addRow(zEtykietaGSM(CheckRaporty, QStringLiteral("Wysyłać powiadomienia o systemie"), ogolne));
    auto* tryby = new QWidget(ogolne);
    auto* ft = new QFormLayout(tryby);
    ft->addRow(new QLabel(QStringLiteral(" Tryb wysyłania powiadomień "), tryby));
    // Both radio buttons have `tryby` as parent, which makes them exclusive: checking one clears
    // the other. Wypelnij and Edycja rely on this and handle only one of them.
    TrybDzienny = new QRadioButton(QStringLiteral("Codziennie o zadanej godzinie"), tryby);
    TrybOkresowy = new QRadioButton(QStringLiteral("Co zadaną ilość godzin w podanym zakresie czasu"), tryby);
    TrybDzienny->setChecked(true);
    EditGodzina = poleGSM(tryby, 0, 23);
    ft->addRow(TrybDzienny, EditGodzina);
    EditCoIle = poleGSM(tryby, 1, 255);
    ft->addRow(TrybOkresowy, EditCoIle);
    EditOd = poleGSM(tryby, 0, 23);
    ft->addRow(QStringLiteral("Od godziny:"), EditOd);
    EditDo = poleGSM(tryby, 0, 23);
    ft->addRow(QStringLiteral("Do godziny:"), EditDo);
    f->addRow(tryby);
    f->addRow(zEtykietaGSM(CheckPowerOff,
                        QStringLiteral("Wysyłać powiadomienia o o załączeniu zasilania i ostatnim wyłączeniu"), ogolne));
    Zakladki->addTab(ogolne, QStringLiteral("Ustawienia"));

    ListaTelefonow = new QPlainTextEdit;
    Zakladki->addTab(ListaTelefonow, QStringLiteral("Numery telefonów"));

    auto* napisy = new QWidget;
    auto* un = new QVBoxLayout(napisy);
    Napisy = new QTableWidget(BlokGSMKlempos::IleTekstow, 2, napisy);
    Napisy->horizontalHeader()->hide();
    Napisy->verticalHeader()->hide();
    Napisy->setColumnWidth(0, 200);
    Napisy->setColumnWidth(1, 260);
    for (int i = 0; i < BlokGSMKlempos::IleTekstow; ++i) {
        auto* p = new QTableWidgetItem(QString::fromUtf8(PodpisyNapisow[i]));
        p->setFlags(p->flags() & ~Qt::ItemIsEditable);
        Napisy->setItem(i, 0, p);
        // The items are created up front because CzytajTeksty and WyslijTeksty use item(i, 1)
        // without a null test.
        Napisy->setItem(i, 1, new QTableWidgetItem);
    }
    un->addWidget(Napisy);
    ButtonWyslijNapisy = new QPushButton(QStringLiteral("Wyślij"), napisy);
    un->addWidget(ButtonWyslijNapisy);
    Zakladki->addTab(napisy, QStringLiteral("Napisy"));

    // Created without a parent and not added to the tabs. PokazUstawieniaGSMKlempos either adds it
    // as a tab or hangs it hidden under the window; until one of these happens nothing owns it.
    ZakladkaCentrale = new QWidget;
    auto* fc = new QFormLayout(ZakladkaCentrale);
    EditCentrala1 = new QLineEdit(ZakladkaCentrale);
    // The limit applies to setText as well, so CzytajCentrale trims the padding before filling the
    // field.
    EditCentrala1->setMaxLength(12);
    EditCentrala2 = new QLineEdit(ZakladkaCentrale);
    EditCentrala2->setMaxLength(12);
    EditCzasWyjscia = poleGSM(ZakladkaCentrale, 0, 255);
    fc->addRow(QStringLiteral("Numer  centralki alarmowej 1"), EditCentrala1);
    fc->addRow(QStringLiteral("Numer  centralki alarmowej 2"), EditCentrala2);
    fc->addRow(QStringLiteral("Na ile sekund wystawić wyjście"), EditCzasWyjscia);

    auto* d = new QHBoxLayout;
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    d->addStretch();
    d->addWidget(ButtonZapisz);
    d->addWidget(ButtonAnuluj);
    u->addLayout(d);

    // The window closes only after a successful ZapiszClick; after a refusal it stays open with
    // the entries intact.
    connect(ButtonZapisz, &QPushButton::clicked, this, [this] {
        if (ZapiszClick()) accept();
    });
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user only, not from setChecked, so code that sets the mode must call
    // UstawPolaTrybu itself, as Wypelnij does.
    connect(TrybDzienny, &QRadioButton::clicked, this, &TFgsmcentralki::UstawPolaTrybu);
    connect(TrybOkresowy, &QRadioButton::clicked, this, &TFgsmcentralki::UstawPolaTrybu);
    // The texts are read each time this tab is entered, so a successful read replaces edits that
    // were not sent before leaving it.
    connect(Zakladki, &QTabWidget::currentChanged, this, [this, napisy](int) {
        if (Zakladki->currentWidget() == napisy) CzytajTeksty();
    });
    connect(ButtonWyslijNapisy, &QPushButton::clicked, this, &TFgsmcentralki::WyslijTeksty);
    connect(ButtonSprawdzPIN, &QPushButton::clicked, this, &TFgsmcentralki::SprawdzPIN);
    connect(ButtonWprowadzPIN, &QPushButton::clicked, this, &TFgsmcentralki::WprowadzPIN);
    connect(ButtonOdczytajCentrum, &QPushButton::clicked, this, &TFgsmcentralki::OdczytajCentrum);
    connect(ButtonZapiszCentrum, &QPushButton::clicked, this, &TFgsmcentralki::ZapiszCentrum);
    connect(ButtonSygnal, &QPushButton::clicked, this, &TFgsmcentralki::PoziomSygnalu);
    UstawPolaTrybu();
}

// Only fills the controls; the caller decodes the block first.
void TFgsmcentralki::Wypelnij(const TDaneGSMKLEMPOS& d) {
    CheckWysylac->setChecked(d.wysylacGSM == 1);
    EditPin->setText(d.PIN);
    EditCentrum->setText(d.centrum.trimmed());
    EditMaxSMS->setValue(d.maxSMS);
    QStringList linie;
    // One line per slot, empty slots included, so the line position stays the slot number when
    // Edycja splits the text again.
    for (const QString& t : d.telefony) linie << t.trimmed();
    ListaTelefonow->setPlainText(linie.join(QLatin1Char('\n')));
    // One stored value drives two controls: 2 clears the box and selects the daily mode, 1 checks
    // the box with the periodic mode, and 0 checks it with the daily mode.
    CheckRaporty->setChecked(d.tryb_powiadomien != 2);
    (d.tryb_powiadomien == 1 ? TrybOkresowy : TrybDzienny)->setChecked(true);
    EditGodzina->setValue(d.godzina_wyslania);
    EditCoIle->setValue(d.co_ile_godzin);
    EditOd->setValue(d.poczatek_zakresu);
    EditDo->setValue(d.koniec_zakresu);
    CheckPowerOff->setChecked(d.power_off_info == 1);
    UstawPolaTrybu();
}

// Depends on the radio buttons alone; the fields do not follow CheckRaporty.
void TFgsmcentralki::UstawPolaTrybu() {
    const bool okresowy = TrybOkresowy->isChecked();
    const auto ustaw = [this](QWidget* w, bool wlaczony) {
        w->setEnabled(wlaczony);
        QPalette p = w->palette();
        // The colour comes from the window's palette, not the field's own, which may still hold
        // the grey of the previous call; that way a re-enabled field gets its normal background
        // back.
        p.setColor(QPalette::Base, palette().color(wlaczony ? QPalette::Base : QPalette::Button));
        w->setPalette(p);
    };
    ustaw(EditGodzina, !okresowy);
    ustaw(EditCoIle, okresowy);
    ustaw(EditOd, okresowy);
    ustaw(EditDo, okresowy);
}

// An unchecked snapshot of the controls; SprawdzEdycjeGSMKlempos must accept it before it is built
// into a block.
EdycjaGSMKlempos TFgsmcentralki::Edycja() const {
    EdycjaGSMKlempos e;
    e.wysylac = CheckWysylac->isChecked();
    e.pin = EditPin->text();
    e.centrum = EditCentrum->text();
    e.maxSMS = EditMaxSMS->value();
    // Blank lines are kept because the position is the slot: "a", "", "b" gives entries 1, 2 and
    // 3. An empty list gives one empty entry, and the count may be above or below ten.
    e.telefony = ListaTelefonow->toPlainText().split(QLatin1Char('\n'));
    e.raporty = CheckRaporty->isChecked();
    // The mode is passed on even with reports off; `raporty` carries the switch separately.
    e.tryb = TrybOkresowy->isChecked() ? 1 : 0;
    e.godzina = EditGodzina->value();
    e.poczatek = EditOd->value();
    e.koniec = EditDo->value();
    e.coIle = EditCoIle->value();
    e.powerOff = CheckPowerOff->isChecked();
    return e;
}

// Checks come before any exchange, so a refused entry sends nothing. False keeps the window open.
bool TFgsmcentralki::ZapiszClick() {
    if (DostepDoUrzadzen::Odmowa()) return false;
    const EdycjaGSMKlempos e = Edycja();
    const OdmowaGSMKlempos odmowa = SprawdzEdycjeGSMKlempos(e);
    // Handled apart from the number check because the slot is the obstacle here, not the way the
    // number is written.
    if (odmowa.powod == OdmowaGSMKlempos::TelefonPodUstawieniami) {
        PokazInfo(QStringLiteral("Centralka nie przechowuje numeru telefonu %1: jego miejsce zajmują ustawienia "
                                 "powiadomień. Proszę zostawić ten wiersz listy pusty.")
                      .arg(BlokGSMKlempos::TelefonPodUstawieniami));
        return false;
    }
    if (odmowa.powod == OdmowaGSMKlempos::Numer) {
        PokazInfo(TekstOdmowyNumeru(odmowa.telefon, odmowa.ocena));
        return false;
    }
    // The edit goes into the member blok first, and `b` is a copy of the result for the exchange.
    if (!ZbudujBlokGSMKlempos(blok, e)) return false;
    const QByteArray b = blok;
    const QString c1 = EditCentrala1->text(), c2 = EditCentrala2->text();
    const int czas = EditCzasWyjscia->value();
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    // The controller is the only copy; a failure shows when the settings are read again.
    if (!wymien([&] { ZapiszGSMKlemposPonow(b, a, t); })) return false;
    // The alarm panel settings are a separate exchange, made only for vj and only after the GSM
    // block has gone out. If wymien returns false here, the window stays open and another Zapisz
    // repeats both writes.
    if (vj && !wymien([&] { ZapiszUstawieniaCentraliAlRadioPonow(c1, c2, czas, a, t); })) return false;
    return true;
}

void TFgsmcentralki::CzytajTeksty() {
    if (DostepDoUrzadzen::Odmowa()) return;
    QByteArray t;
    const auto a = uint8_t(adresRS);
    const TParamTrans tr = trans;
    const auto w = wymienWynik([&] { return KlemposOdczytajtekstySMSPonow(t, a, tr); });
    // No result and a nonzero status are treated alike: the table keeps its contents and no
    // message is shown.
    if (!w || *w != 0) return;
    const QStringList l = DekodujTekstySMSKlempos(t);
    // Relies on the decoder returning at most IleTekstow texts, as only those rows exist.
    for (int i = 0; i < l.size(); ++i) Napisy->item(i, 1)->setText(l[i]);
}

void TFgsmcentralki::WyslijTeksty() {
    if (DostepDoUrzadzen::Odmowa()) return;
    QStringList l;
    // The whole set is sent every time, whichever rows were edited, in row order.
    for (int i = 0; i < BlokGSMKlempos::IleTekstow; ++i) l << Napisy->item(i, 1)->text();
    const QByteArray teksty = ZbudujTekstySMSKlempos(l);
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return KlemposWyslijtekstySMSPonow(teksty, a, t); });
    if (!w) return;
    if (*w != 0)
        PokazInfo(TekstBrakuKomunikacji());
    else
        PokazInfo(QStringLiteral("Wysłanie stałych napisowych zakończone powodzeniem"));
}

// Two results are in play, here and in the methods below: the returned status says whether the
// exchange worked, and `st` is the device's answer, meaningful only when that status is 0.
void TFgsmcentralki::SprawdzPIN() {
    if (DostepDoUrzadzen::Odmowa()) return;
    int32_t st = 0;
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return KlemposSprawdzPINPonow(st, a, t); });
    if (!w) return;
    if (*w != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    // Answer 1 is reported like a failed exchange, and a value outside 0..3 shows nothing.
    switch (st) {
    case 0: PokazInfo(QStringLiteral("Kod PIN jest już wprowadzony")); break;
    case 1: PokazInfo(TekstBrakuKomunikacji()); break;
    case 2: PokazInfo(QStringLiteral("UWAGA! Brak karty SIM")); break;
    case 3: PokazInfo(QStringLiteral("Proszę wprowadzić kod PIN i wysłać do urządzenia")); break;
    default: break;
    }
}

// Sends the PIN currently typed in the field, whether or not the block has been saved.
void TFgsmcentralki::WprowadzPIN() {
    if (DostepDoUrzadzen::Odmowa()) return;
    int32_t st = 0;
    const QString pin = EditPin->text();
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return KlemposWprowadzPINPonow(st, pin, a, t); });
    if (!w) return;
    if (*w != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    // The codes differ from those in SprawdzPIN: 2 means a wrong PIN here but a missing SIM card
    // there.
    switch (st) {
    case 0: PokazInfo(QStringLiteral("Kod PIN został pomyślnie wprowadzony")); break;
    case 1: PokazInfo(TekstBrakuKomunikacji()); break;
    case 2: PokazInfo(QStringLiteral("UWAGA!!! Wprowadzony kod PIN nie jest poprawny")); break;
    default: break;
    }
}

void TFgsmcentralki::OdczytajCentrum() {
    if (DostepDoUrzadzen::Odmowa()) return;
    int32_t st = 0;
    QString c;
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return KlemposOdczytajCentrumSMSPonow(st, c, a, t); });
    if (!w) return;
    // Answer 1 counts as a failed exchange. Any other nonzero answer leaves the field as it was,
    // without a message.
    if (*w != 0 || st == 1) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    // Changes the field only; the number enters the GSM block with the next Zapisz.
    if (st == 0) EditCentrum->setText(c.trimmed());
}

void TFgsmcentralki::ZapiszCentrum() {
    if (DostepDoUrzadzen::Odmowa()) return;
    // Checked before conversion, so a number that would not fit its slot never reaches the SIM;
    // the 0 below selects the message centre wording.
    const OcenaNumeruGSM ocena = OcenNumerGSMKlempos(EditCentrum->text());
    if (ocena != OcenaNumeruGSM::Dobry) {
        PokazInfo(TekstOdmowyNumeru(0, ocena));
        return;
    }
    int32_t st = 0;
    // The SIM keeps the number in its 12-byte form, as the GSM block does.
    const QString c = QString::fromLatin1(NumerGSMKlempos(EditCentrum->text()));
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return KlemposZapiszCentrumSMSPonow(st, c, a, t); });
    if (!w) return;
    if (*w != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    if (st == 0)
        PokazInfo(QStringLiteral("Numer centrum wiadomości został zapisany"));
    else if (st == 1)
        PokazInfo(QStringLiteral("UWAGA! Błąd przy zapisie numeru centrum wiadomości"));
}

void TFgsmcentralki::PoziomSygnalu() {
    if (DostepDoUrzadzen::Odmowa()) return;
    int32_t st = 0, poziom = 0;
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return KlemposPoziomsygnaluGSMPonow(st, poziom, a, t); });
    if (!w) return;
    if (*w != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        // Clears the previous reading, which would otherwise look like a current one.
        PasekSygnalu->setValue(0);
        return;
    }
    // QProgressBar ignores a value outside its range and would keep the old reading, so such a
    // level is turned into 0: 32 fills the bar, 33 or -1 empties it.
    PasekSygnalu->setValue(st == 0 && poziom >= 0 && poziom <= 32 ? int(poziom) : 0);
}

// False only when wymienWynik gives no result, and the window is then not opened. With a nonzero
// status it returns true and leaves the three fields untouched.
bool TFgsmcentralki::CzytajCentrale() {
    QString n1, n2;
    int32_t czas = 0;
    const auto a = uint8_t(adresRS);
    const TParamTrans t = trans;
    const auto w = wymienWynik([&] { return CzytajUstawieniaCentraliAlRadioPonow(n1, n2, czas, a, t); });
    if (!w) return false;
    if (*w == 0) {
        EditCentrala1->setText(n1.trimmed());
        EditCentrala2->setText(n2.trimmed());
        EditCzasWyjscia->setValue(czas);
    }
    return true;
}

// True only when the window was closed by a completed Zapisz; refused access, a stopped initial
// read and Anuluj all give false.
bool PokazUstawieniaGSMKlempos(const QByteArray& blok, int adres, TParamTrans trans, bool vj) {
    if (DostepDoUrzadzen::Odmowa()) return false;
    // Declared before the window, so it lasts through the initial read and the modal run and is
    // released after the window is destroyed.
    WstrzymaniePrzepytywania wstrzymanie;
    auto okno = std::make_unique<TFgsmcentralki>();
    okno->blok = blok;
    // The address and parameters must be set before CzytajCentrale, which already uses them for an
    // exchange.
    okno->adresRS = adres;
    okno->trans = trans;
    okno->vj = vj;
    TDaneGSMKLEMPOS d;
    DekodujDaneGSMCentralki(blok, d);
    okno->Wypelnij(d);
    if (vj) {
        // addTab makes the tab widget the owner of the page.
        okno->Zakladki->addTab(okno->ZakladkaCentrale, QStringLiteral("Centrale alarmowe"));
        if (!okno->CzytajCentrale()) return false;
    } else {
        // Without vj the page still needs an owner to be freed with the window. hide() is needed
        // too, because a child not explicitly hidden would appear along with its parent.
        okno->ZakladkaCentrale->setParent(okno.get());
        okno->ZakladkaCentrale->hide();
    }
    return WykonajModalnie(*okno) == QDialog::Accepted;
}
