/*
 * Edits a controller's SMS notification settings, which exist in three forms: the window's
 * controls, a byte image laid out by ObrazGSM, and a row of GSM_CENTRALEK. The controls are filled
 * either from a frame read from the device (direct mode) or from the database row. Saving builds
 * the image and the row from the controls, delivers the image to the device or to a file in
 * SENDBUF, and replaces the row only once that has succeeded. FBEzposrednio chooses the delivery,
 * and Fid, Ft, Fadres, FNrSer and FRamka must be set before the steps that use them. The device
 * buttons run separate exchanges through wymienWynik.
 */
#include "gsmcentralki2.h"

#include "dmbazy.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "obrazgsm.h"
#include "polaczeniebazy.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "wspolne.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
// Index i stands for the same text in these three tables, in the window's Teksty fields and in
// ObrazGSM::Teksty; reordering one alone would store texts under the wrong event.
const char* const PodpisyTekstow[10] = {"Raport:",   "Czujnik działa poprawnie", "Czujnik nie działa poprawnie",
                                        "Wyłączenie zasilania", "Włączenie zasilania", "Alarm",
                                        "Zasilanie z akumulatora", "Zasilanie sieciowe", "Prealarm", "Alarm2"};
const char* const DomyslneTeksty[10] = {"Raport", "OK", "Err", "OFF", "ON", "Alarm", "POWER FAIL", "POWER GOOD",
                                        "Prealarm", "Alarm2"};
// These names are used both for reading the row and for building the insert, so they must match
// the table's columns.
const char* const KolumnyTekstow[10] = {"EERAPORT_TEXT",  "SENSOR_OK_TEXT",  "SENSOR_NOK_TEXT", "POWER_OFF_TEXT",
                                        "POWER_ON_TEXT",  "ALARM_TEXT",      "POWER_FAIL_TEXT", "POWER_GOOD_TEXT",
                                        "PREALARM_TEXT", "DEADALARM_TEXT"};

// The range stays within 0 to 255 because the value is later stored in one byte of the image. A
// spin box also pulls a loaded value into its range.
QSpinBox* bajt(QWidget* r, int od = 0, int do_ = 255) {
    auto* e = new QSpinBox(r);
    e->setRange(od, do_);
    return e;
}
// A NULL column counts as 0, which means off for the flags and daily for the report mode.
int calkGSM(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }
}  // namespace

TFGsmCentralki2::TFGsmCentralki2(QWidget* rodzic) : OknoWymiany(rodzic), Ustawienia(ObrazGSM::Rozmiar, '\0') {
    setWindowTitle(QStringLiteral("Ustawienia powiadomień SMS"));
    auto* uklad = new QVBoxLayout(this);
    auto* zakladki = new QTabWidget(this);
    uklad->addWidget(zakladki);

    auto* ogolne = new QWidget;
    auto* f = new QFormLayout(ogolne);
    CheckOnGsm = new QCheckBox(QStringLiteral("Wysyłać alarmy przez moduł GSM (SMS)"), ogolne);
    f->addRow(CheckOnGsm);
    EditPin = new QLineEdit(ogolne);
    EditPin->setMaxLength(4);
    EditPin->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("Kod PIN:"), EditPin);
    EditCentrum = new QLineEdit(ogolne);
    EditCentrum->setMaxLength(12);
    f->addRow(QStringLiteral("Nr:"), EditCentrum);
    EditMaxSms = bajt(ogolne);
    f->addRow(QStringLiteral("Maksymalna ilość SMS'ów w ciągu doby:"), EditMaxSms);
    CheckPowerOffInfo = new QCheckBox(QStringLiteral("Wysyłać powiadomienia o załączeniu zasilania i ostatnim wyłączeniu"), ogolne);
    f->addRow(CheckPowerOffInfo);
    CheckRaporty = new QCheckBox(QStringLiteral("Wysyłać powiadomienia o systemie"), ogolne);
    f->addRow(CheckRaporty);
    // The two radio buttons exclude each other because they share the parent ogolne.
    TrybDzienny = new QRadioButton(QStringLiteral("Wysyłać powiadomienia co dzień o godzinie:"), ogolne);
    TrybOkresowy = new QRadioButton(QStringLiteral("Wysyłać powiadomienia co dzień co  zadaną ilość godzin:"), ogolne);
    TrybDzienny->setChecked(true);
    EditStartHour = bajt(ogolne, 0, 23);
    f->addRow(TrybDzienny, EditStartHour);
    // The period starts at 1, so a stored 0 is shown as 1 and saved as 1.
    EditSmsPeriod = bajt(ogolne, 1, 255);
    f->addRow(TrybOkresowy, EditSmsPeriod);
    EditRangeStart = bajt(ogolne, 0, 23);
    f->addRow(QStringLiteral("Wysyłać powiadomienia od godziny:"), EditRangeStart);
    EditRangeStop = bajt(ogolne, 0, 23);
    f->addRow(QStringLiteral("Wysyłać powiadomienia do godziny:"), EditRangeStop);
    EditCzasPonowienia = bajt(ogolne);
    f->addRow(QStringLiteral("Co ile ponawiać powiadomienie o alarmie (min) - 0 brak ponowień"), EditCzasPonowienia);
    CheckSmsLan = new QCheckBox(QStringLiteral("Wysyłać alarmy w usłudze  PAVONA SMS ALARM"), ogolne);
    // Hidden until the opening function decides by pavonaPlus. The value is loaded and saved even
    // while the box is not visible.
    CheckSmsLan->hide();
    f->addRow(CheckSmsLan);
    PoziomGSM = new QProgressBar(ogolne);
    PoziomGSM->setRange(0, 100);
    // The order matters: UstawDostepnoscOpcji picks the signal level button by its position 2 in
    // PrzyciskiUrzadzenia.
    const struct {
        const char* tekst;
        void (TFGsmCentralki2::*akcja)();
    } przyciski[] = {{"Sprawdź PIN", &TFGsmCentralki2::SprawdzPIN},
                     {"Wprowadź PIN", &TFGsmCentralki2::WprowadzPIN},
                     {"Sprawdź poziom sygnału >", &TFGsmCentralki2::PoziomSygnalu},
                     {"Odczytaj z karty SIM", &TFGsmCentralki2::OdczytajCentrum},
                     {"Zapisz do karty SIM", &TFGsmCentralki2::ZapiszCentrum}};
    for (const auto& p : przyciski) {
        auto* b = new QPushButton(QString::fromUtf8(p.tekst), ogolne);
        connect(b, &QPushButton::clicked, this, p.akcja);
        // The device buttons stay hidden unless the window is opened in direct mode, which shows
        // them all.
        b->hide();
        PrzyciskiUrzadzenia << b;
        f->addRow(b);
    }
    f->addRow(PoziomGSM);
    PoziomGSM->hide();
    zakladki->addTab(ogolne, QStringLiteral("Ustawienia"));

    ListaTelefonow = new QPlainTextEdit;
    zakladki->addTab(ListaTelefonow, QStringLiteral("Numery telefonów"));

    auto* napisy = new QWidget;
    auto* fn = new QFormLayout(napisy);
    for (int i = 0; i < 10; ++i) {
        // These defaults are what the user saves when the controller has no row yet; loading a row
        // or a frame replaces them.
        Teksty[i] = new QLineEdit(QString::fromUtf8(DomyslneTeksty[i]), napisy);
        Teksty[i]->setMaxLength(ObrazGSM::DlugoscTekstu);
        fn->addRow(QString::fromUtf8(PodpisyTekstow[i]), Teksty[i]);
    }
    // Hidden tabs: their values are still loaded and saved.
    auto* centrale = new QWidget;
    auto* fc = new QFormLayout(centrale);
    for (int i = 0; i < 2; ++i) {
        Sygnalizator[i] = new QLineEdit(centrale);
        Sygnalizator[i]->setMaxLength(12);
        fc->addRow(QStringLiteral("Numer  centralki alarmowej %1").arg(i + 1), Sygnalizator[i]);
    }
    EditCzasSygnalizatora = bajt(centrale);
    fc->addRow(QStringLiteral("Na ile sekund wystawić wyjście"), EditCzasSygnalizatora);
    // Neither page is added to the tabs, so the window is made the parent: it then owns them and
    // their fields live as long as it does.
    napisy->setParent(this);
    napisy->hide();
    centrale->setParent(this);
    centrale->hide();

    auto* dol = new QHBoxLayout;
    ButtonTestowe = new QPushButton(QStringLiteral("Wyślij testowe powiadomienie"), this);
    ButtonTestowe->hide();
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    dol->addWidget(ButtonTestowe);
    dol->addStretch();
    dol->addWidget(ButtonZapisz);
    dol->addWidget(ButtonAnuluj);
    uklad->addLayout(dol);
    connect(ButtonTestowe, &QPushButton::clicked, this, &TFGsmCentralki2::WyslijTestowe);
    // The window closes only after a complete save; after a refusal or an error it stays open with
    // the user's input.
    connect(ButtonZapisz, &QPushButton::clicked, this, [this] {
        if (ZapiszZmianyUstawien()) accept();
    });
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user and not from setChecked, so the loading methods call
    // UstawDostepnoscOpcji themselves.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(CheckOnGsm), static_cast<QAbstractButton*>(CheckRaporty),
                               static_cast<QAbstractButton*>(TrybDzienny), static_cast<QAbstractButton*>(TrybOkresowy)})
        connect(b, &QAbstractButton::clicked, this, &TFGsmCentralki2::UstawDostepnoscOpcji);
    UstawDostepnoscOpcji();
}

// Enables the fields that make sense for the current choices: nothing in this group without GSM,
// the start hour for daily reports, the period and the hour range for periodic ones. Disabled
// fields keep their values and are still saved. The null test covers value(2), which gives a null
// pointer if the list is shorter.
void TFGsmCentralki2::UstawDostepnoscOpcji() {
    const bool gsm = CheckOnGsm->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(EditPin), static_cast<QWidget*>(EditCentrum),
                       static_cast<QWidget*>(CheckRaporty), static_cast<QWidget*>(TrybDzienny),
                       static_cast<QWidget*>(TrybOkresowy), static_cast<QWidget*>(PrzyciskiUrzadzenia.value(2))})
        if (w) w->setEnabled(gsm);
    EditStartHour->setEnabled(gsm && TrybDzienny->isChecked());
    EditSmsPeriod->setEnabled(gsm && TrybOkresowy->isChecked());
    EditRangeStart->setEnabled(gsm && TrybOkresowy->isChecked());
    EditRangeStop->setEnabled(gsm && TrybOkresowy->isChecked());
}

// Fills the controls from the controller's row. On false some controls may already hold new
// values, so the caller must not show the window.
bool TFGsmCentralki2::przygotujDane(QString* blad) {
    try {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from GSM_CENTRALEK where NR_CENTRALKI=:N"));
        q.ustawParametr(QStringLiteral("N"), Fid);
        q.otworz();
        // A controller without a row is not an error: the controls keep the values set by the
        // constructor.
        if (q.eof()) return true;
        CheckSmsLan->setChecked(calkGSM(q.pole("SEND_ALARM_LAN")) == 1);
        CheckOnGsm->setChecked(calkGSM(q.pole("ON_GSM")) == 1);
        CheckPowerOffInfo->setChecked(calkGSM(q.pole("POWER_OFF_INFO")) == 1);
        EditPin->setText(q.pole("PIN").toString());
        EditCentrum->setText(q.pole("CENTRUM").toString());
        EditMaxSms->setValue(calkGSM(q.pole("MAX_SMS")));
        EditSmsPeriod->setValue(calkGSM(q.pole("SMS_PERIOD")));
        QStringList linie;
        for (int i = 0; i < 10; ++i) {
            const QString kol = QStringLiteral("PHONE_%1").arg(i);
            // A phone column absent from the result is passed over instead of being read.
            if (!q.maPole(kol)) continue;
            const QString n = q.pole(kol).toString().trimmed();
            if (!n.isEmpty()) linie << n;
        }
        ListaTelefonow->setPlainText(linie.join(QLatin1Char('\n')));
        const int tryb = calkGSM(q.pole("TRYB_RAPORTOW"));
        // Mode 0 is daily, 1 periodic and 2 no reports. Mode 2 does not record which schedule was
        // chosen, so the daily button is selected with it.
        CheckRaporty->setChecked(tryb != 2);
        (tryb == 1 ? TrybOkresowy : TrybDzienny)->setChecked(true);
        EditStartHour->setValue(calkGSM(q.pole("START_HOUR")));
        EditRangeStart->setValue(calkGSM(q.pole("SMS_RANGE_START")));
        EditRangeStop->setValue(calkGSM(q.pole("SMS_RANGE_STOP")));
        EditCzasSygnalizatora->setValue(calkGSM(q.pole("CZAS_SYGNALIZATORA")));
        Sygnalizator[0]->setText(q.pole("SYGNALIZATOR_0").toString());
        Sygnalizator[1]->setText(q.pole("SYGNALIZATOR_1").toString());
        EditCzasPonowienia->setValue(calkGSM(q.pole("CZAS_PONOWIENIA")));
        // A NULL text empties the field, so the default text does not survive once a row exists.
        for (int i = 0; i < 10; ++i) Teksty[i]->setText(q.pole(QLatin1String(KolumnyTekstow[i])).toString());
    } catch (const BladBazy& e) {
        if (blad) *blad = e.komunikat();
        return false;
    }
    UstawDostepnoscOpcji();
    return true;
}

// Fills the controls from the frame in FRamka, which must be set beforehand. The image taken out
// of it is kept in Ustawienia and read by the offsets of ObrazGSM.
void TFGsmCentralki2::przygotujDaneBezposrednio() {
    using namespace ObrazGSM;
    Ustawienia = ZRamki(FRamka);
    EditPin->setText(Tekst(Ustawienia, Pin, DlugoscPin));
    EditCentrum->setText(Tekst(Ustawienia, Centrum, DlugoscCentrum));
    QStringList linie;
    // Unlike the database load, empty slots are kept as empty lines, so a line's position equals
    // its slot in the device.
    for (int i = 0; i < IleTelefonow; ++i) linie << Tekst(Ustawienia, Telefony + DlugoscTelefonu * i, DlugoscTelefonu);
    ListaTelefonow->setPlainText(linie.join(QLatin1Char('\n')));
    for (int i = 0; i < 10; ++i) Teksty[i]->setText(Tekst(Ustawienia, ObrazGSM::Teksty[i], DlugoscTekstu));
    for (int i = 0; i < 2; ++i)
        Sygnalizator[i]->setText(Tekst(Ustawienia, ObrazGSM::Sygnalizator + DlugoscSygnalizatora * i, DlugoscSygnalizatora));
    // Going through uint8_t keeps bytes above 127 positive: 200 would otherwise read as -56 where
    // char is signed.
    const auto b = [&](int i) { return int(uint8_t(Ustawienia[i])); };
    EditMaxSms->setValue(b(MaxSms));
    EditSmsPeriod->setValue(b(SmsPeriod));
    EditStartHour->setValue(b(StartHour));
    EditRangeStart->setValue(b(RangeStart));
    EditRangeStop->setValue(b(RangeStop));
    EditCzasSygnalizatora->setValue(b(CzasSygnalizatora));
    EditCzasPonowienia->setValue(b(CzasPonowienia));
    CheckOnGsm->setChecked(b(OnGsm) == 1);
    CheckPowerOffInfo->setChecked(b(PowerOffInfo) == 1);
    CheckSmsLan->setChecked(b(SmsNaFtp) == 1);
    // The same coding of the report mode as in the database row: 2 switches reports off, 1 selects
    // periodic and anything else daily.
    CheckRaporty->setChecked(b(TrybRaportow) != 2);
    (b(TrybRaportow) == 1 ? TrybOkresowy : TrybDzienny)->setChecked(true);
    UstawDostepnoscOpcji();
}

// Returns the phone lines by slot. Blank lines between numbers are kept so that the following
// numbers do not change slots, and lines beyond IleTelefonow are left out.
QStringList TFGsmCentralki2::telefony() const {
    QStringList l = ListaTelefonow->toPlainText().split(QLatin1Char('\n'));
    // Splitting an empty text yields one empty string, which would count as a number in slot 0.
    if (l.size() == 1 && l[0].isEmpty()) l.clear();
    return l.mid(0, ObrazGSM::IleTelefonow);
}

// Saves in a fixed order: check the numbers, build image and row, deliver the image, then replace
// the row. A failed delivery returns before the database is touched, so the row does not claim
// settings that were not delivered.
bool TFGsmCentralki2::ZapiszZmianyUstawien() {
    using namespace ObrazGSM;
    const QStringList tel = telefony();
    for (int i = 0; i < tel.size(); ++i)
        if (!NumerMiesciSie(tel[i])) {
            // A cut number would send alarms to a stranger.
            PokazInfo(QStringLiteral("Numer telefonu %1 jest za długi (najwyżej 12 znaków razem z kierunkowym).").arg(i + 1));
            return false;
        }
    // Starting from zeros clears the phone slots that have no line; nothing from the previously
    // loaded image is carried over.
    QByteArray o(Rozmiar, '\0');
    UstawTekst(o, Pin, DlugoscPin, EditPin->text());
    UstawTekst(o, Centrum, DlugoscCentrum, EditCentrum->text());
    // The casts to char lose nothing, since these spin boxes are limited to 0 to 255 or less.
    o[MaxSms] = char(EditMaxSms->value());
    o[SmsPeriod] = char(EditSmsPeriod->value());
    o[StartHour] = char(EditStartHour->value());
    o[RangeStart] = char(EditRangeStart->value());
    o[RangeStop] = char(EditRangeStop->value());
    o[CzasPonowienia] = char(EditCzasPonowienia->value());
    o[CzasSygnalizatora] = char(EditCzasSygnalizatora->value());
    o[OnGsm] = CheckOnGsm->isChecked() ? 1 : 0;
    o[SmsNaFtp] = CheckSmsLan->isChecked() ? 1 : 0;
    o[PowerOffInfo] = CheckPowerOffInfo->isChecked() ? 1 : 0;
    // The schedule counts only while reports are on: with CheckRaporty ticked and TrybOkresowy
    // chosen the mode is 1, with TrybDzienny 0, and with the box cleared 2 whichever button is
    // set.
    const int tryb = CheckRaporty->isChecked() ? (TrybOkresowy->isChecked() ? 1 : 0) : 2;
    o[TrybRaportow] = char(tryb);
    // The image takes the number as converted by NumerDoZapisu, while the database row below keeps
    // it as typed.
    for (int i = 0; i < tel.size(); ++i) UstawTekst(o, Telefony + DlugoscTelefonu * i, DlugoscTelefonu, NumerDoZapisu(tel[i]));
    for (int i = 0; i < 10; ++i) UstawTekst(o, ObrazGSM::Teksty[i], DlugoscTekstu, Teksty[i]->text());
    for (int i = 0; i < 2; ++i)
        UstawTekst(o, ObrazGSM::Sygnalizator + DlugoscSygnalizatora * i, DlugoscSygnalizatora, Sygnalizator[i]->text());
    // Ustawienia takes the new image before delivery, so it holds it even if the delivery fails.
    Ustawienia = o;
    // The row as the controls stand now: edits made while the device write is under way go nowhere.
    QList<QPair<QString, QVariant>> wiersz = {
        {QStringLiteral("SEND_ALARM_LAN"), CheckSmsLan->isChecked() ? 1 : 0},
        {QStringLiteral("NR_CENTRALKI"), Fid},
        {QStringLiteral("PIN"), EditPin->text()},
        {QStringLiteral("CENTRUM"), EditCentrum->text()},
        {QStringLiteral("MAX_SMS"), EditMaxSms->value()},
        {QStringLiteral("ON_GSM"), CheckOnGsm->isChecked() ? 1 : 0},
        {QStringLiteral("SMS_PERIOD"), EditSmsPeriod->value()},
        {QStringLiteral("POWER_OFF_INFO"), CheckPowerOffInfo->isChecked() ? 1 : 0},
        {QStringLiteral("TRYB_RAPORTOW"), tryb},
        {QStringLiteral("START_HOUR"), EditStartHour->value()},
        {QStringLiteral("SMS_RANGE_START"), EditRangeStart->value()},
        {QStringLiteral("SMS_RANGE_STOP"), EditRangeStop->value()},
        {QStringLiteral("CZAS_SYGNALIZATORA"), EditCzasSygnalizatora->value()},
        {QStringLiteral("SYGNALIZATOR_0"), Sygnalizator[0]->text()},
        {QStringLiteral("SYGNALIZATOR_1"), Sygnalizator[1]->text()},
        {QStringLiteral("CZAS_PONOWIENIA"), EditCzasPonowienia->value()}};
    // All ten phone columns are written: with three lines, PHONE_3 to PHONE_9 become NULL.
    for (int i = 0; i < 10; ++i)
        wiersz.append({QStringLiteral("PHONE_%1").arg(i), i < tel.size() ? QVariant(tel[i]) : QVariant()});
    for (int i = 0; i < 10; ++i) wiersz.append({QLatin1String(KolumnyTekstow[i]), Teksty[i]->text()});

    if (FBEzposrednio) {
        // The frame, address and transmission parameters are copied into locals, so the exchange
        // does not read the window's members while it runs.
        const QByteArray ramka = ZCRC(o);
        const auto adres = static_cast<uint8_t>(Fadres);
        const TParamTrans t = Ft;
        const auto w = wymienWynik([&] { return WyslijGSMOmniblocPonow(ramka, adres, t); });
        // No result means the exchange did not finish; the save stops without a message and the
        // row stays as it was.
        if (!w) return false;
        if (*w != 0) {
            PokazInfo(QStringLiteral("Brak komunikacji"));
            return false;
        }
    } else {
        // The file name carries the serial number padded to eight digits: 1234 gives
        // SENDBUF/00001234_GSM.roz. An error here also stops the save before the database.
        try {
            ZapiszPlikZCRC(o, Rozmiar, FNrSer,
                           FolderProgramu::plik(QStringLiteral("SENDBUF/%1_GSM.roz").arg(FNrSer, 8, 10, QLatin1Char('0'))));
        } catch (const std::exception& e) {
            PokazInfo(QStringLiteral("Nie udało się zapisać pliku dla rejestratora.\r\n") + QString::fromUtf8(e.what()));
            return false;
        }
    }

    // The old row goes only together with the new one.
    TransakcjaBazy& tr = DMbazy->IBTransactionEdit();
    try {
        // The edit transaction may already be running; in that case the delete and the insert join
        // it, and the commit below ends it together with any earlier work.
        if (!tr.aktywna()) tr.start();
        ZapytanieBazy usun(tr, QStringLiteral("delete from GSM_CENTRALEK where NR_CENTRALKI=:N"));
        usun.ustawParametr(QStringLiteral("N"), Fid);
        usun.wykonaj();
        // Column names and parameters come from the same list, so they cannot get out of step; a
        // new column needs one new entry in wiersz. A column of the table left out of wiersz loses
        // its old value, because the row is deleted and inserted anew.
        QStringList nazwy, parametry;
        for (const auto& [n, v] : wiersz) {
            nazwy << n;
            parametry << QLatin1Char(':') + n;
        }
        ZapytanieBazy wstaw(tr, QStringLiteral("insert into GSM_CENTRALEK (%1) values (%2)")
                                    .arg(nazwy.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", "))));
        for (const auto& [n, v] : wiersz) wstaw.ustawParametr(n, v);
        wstaw.wykonaj();
        tr.commit();
    } catch (const BladBazy& e) {
        // The rollback also undoes the delete, so the old row remains.
        tr.wycofajPoBledzie();
        PokazInfo(QStringLiteral("Błąd zapisu ustawień: ") + e.komunikat());
        return false;
    }
    return true;
}

// Asks the device for the PIN state. The lambda writes st by reference, so st is looked at only
// after wymienWynik has returned a result.
void TFGsmCentralki2::SprawdzPIN() {
    int32_t st = 0;
    const auto adres = static_cast<uint8_t>(Fadres);
    const TParamTrans t = Ft;
    const auto w = wymienWynik([&] { return OmniblocSprawdzPINPonow(st, adres, t); });
    if (!w) return;
    pokazStanPIN(*w, st);
}

// Turns the outcome of a PIN check into one message. A non-zero wynik means the exchange failed,
// and st is then not considered.
void TFGsmCentralki2::pokazStanPIN(int wynik, int32_t st) {
    if (wynik != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    // States 2 and 3 are tested before the range 1 to 6, which leaves 1, 4, 5 and 6 for a PIN
    // already entered. A state outside 0 to 7 shows nothing.
    if (st == 0) PokazInfo(QStringLiteral("Trwa inicjalizacja modułu"));
    else if (st == 2 || st == 3) PokazInfo(QStringLiteral("Proszę wprowadzić kod PIN i wysłać do urządzenia"));
    else if (st == 7) PokazInfo(QStringLiteral("Brak karty SIM"));
    else if (st >= 1 && st <= 6) PokazInfo(QStringLiteral("Kod PIN jest już wprowadzony"));
}

// Sends the PIN currently in the field, without saving it to the database. It is copied first, so
// typing during the exchange does not change what is sent.
void TFGsmCentralki2::WprowadzPIN() {
    int32_t st = 0;
    const QString pin = EditPin->text();
    const auto adres = static_cast<uint8_t>(Fadres);
    const TParamTrans t = Ft;
    const auto w = wymienWynik([&] { return OmniblocWprowadzPINPonow(st, pin, adres, t); });
    if (!w) return;
    if (*w != 0)
        PokazInfo(TekstBrakuKomunikacji());
    else
        PokazInfo(QStringLiteral("Kod PIN został pomyślnie wprowadzony"));
}

// Reads the signal level in two exchanges: the PIN state first, then the level. The level is not
// asked for while the module is starting, waits for a PIN or has no SIM card.
void TFGsmCentralki2::PoziomSygnalu() {
    int32_t st = 0;
    const auto adres = static_cast<uint8_t>(Fadres);
    const TParamTrans t = Ft;
    const auto pin = wymienWynik([&] { return OmniblocSprawdzPINPonow(st, adres, t); });
    if (!pin) return;
    // The state is trusted only if the check itself succeeded; after a failed check the level is
    // still requested, and its own result decides about the message.
    if (*pin == 0 && (st == 0 || st == 2 || st == 3 || st == 7)) {
        // The PIN check's own message, from a second check as the button "Sprawdź PIN" makes it.
        SprawdzPIN();
        return;
    }
    int32_t poziom = 0;
    const auto w = wymienWynik([&] { return OmniblocPoziomsygnaluGSMPonow(st, poziom, adres, t); });
    if (!w) return;
    if (*w != 0) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    // The bar first appears with a successful reading. The level is limited to 0 to 100, the range
    // of the bar, as setValue ignores values outside it.
    PoziomGSM->show();
    PoziomGSM->setValue(qBound(0, int(poziom), 100));
}

// Puts the message centre number read from the SIM card into the field. It reaches the database
// only when the user saves the settings.
void TFGsmCentralki2::OdczytajCentrum() {
    int32_t st = 0;
    QString centrum;
    const auto adres = static_cast<uint8_t>(Fadres);
    const TParamTrans t = Ft;
    const auto w = wymienWynik([&] { return OmniblocOdczytajCentrumSMSPonow(st, centrum, adres, t); });
    if (!w) return;
    // State 1 is reported like a failed exchange; with a state other than 0 or 1 the field stays
    // as it was.
    if (*w != 0 || st == 1) {
        PokazInfo(TekstBrakuKomunikacji());
        return;
    }
    if (st == 0) EditCentrum->setText(centrum);
}

// Writes the number from the field to the SIM card alone; the settings image and the row are not
// touched. The result and the state are judged separately: a completed exchange can still report
// state 1, an error in storing the number.
void TFGsmCentralki2::ZapiszCentrum() {
    int32_t st = 0;
    const QString centrum = EditCentrum->text();
    const auto adres = static_cast<uint8_t>(Fadres);
    const TParamTrans t = Ft;
    const auto w = wymienWynik([&] { return OmniblocZapiszCentrumSMSPonow(st, centrum, adres, t); });
    if (!w) return;
    if (*w != 0)
        PokazInfo(TekstBrakuKomunikacji());
    else if (st == 0)
        PokazInfo(QStringLiteral("Numer centrum wiadomości został zapisany"));
    else if (st == 1)
        PokazInfo(QStringLiteral("UWAGA! Błąd przy zapisie numeru centrum wiadomości"));
}

void TFGsmCentralki2::WyslijTestowe() {
    // The settings are saved first, so the device sends the test with what the window shows. A
    // failed save cancels the test, and after a successful one the window stays open.
    if (!ZapiszZmianyUstawien()) return;
    const auto adres = static_cast<uint8_t>(Fadres);
    const TParamTrans t = Ft;
    const auto w = wymienWynik([&] { return WyslijSMSTestowyPavonaPonow(adres, t); });
    // The request to wait appears only when the exchange returned 0.
    if (w && *w == 0) PokazInfo(QStringLiteral("Proszę poczekać na SMS"));
}

// Opens the window on settings just read from the device. Saving then goes straight to the device
// at adres, and the database row is updated afterwards.
void PokazPowiadomieniaSMSBezposrednio(int nrCentralki, const QByteArray& ramka, const TParamTrans& t, bool pavonaPlus,
                                       int adres) {
    auto okno = std::make_unique<TFGsmCentralki2>();
    okno->Fid = nrCentralki;
    // The serial number serves only the file name in SENDBUF, which direct mode does not use.
    okno->FNrSer = 0;
    okno->Ft = t;
    okno->Fadres = adres;
    okno->FBEzposrednio = true;
    okno->FRamka = ramka;
    for (QPushButton* b : okno->PrzyciskiUrzadzenia) b->show();
    okno->ButtonTestowe->show();
    // Must follow the assignment of FRamka, from which it fills the controls.
    okno->przygotujDaneBezposrednio();
    okno->CheckSmsLan->setVisible(pavonaPlus);
    WykonajModalnie(*okno);
}

// Opens the window on the settings in the database. Saving leaves a file for the recorder in
// SENDBUF, and the buttons that need a connection stay hidden.
void PokazPowiadomieniaSMS(int nrCentralki, uint32_t nrSeryjny, bool pavonaPlus) {
    auto okno = std::make_unique<TFGsmCentralki2>();
    okno->Fid = nrCentralki;
    okno->FNrSer = nrSeryjny;
    // The window would show defaults as the settings, and its save send them to the recorder.
    QString blad;
    // False means a database error, not a missing row; a controller without settings opens with
    // the defaults.
    if (!okno->przygotujDane(&blad)) {
        PokazInfo(QStringLiteral("Nie można odczytać ustawień powiadomień SMS z bazy danych (%1).").arg(blad));
        return;
    }
    okno->FBEzposrednio = false;
    okno->ButtonTestowe->hide();
    okno->CheckSmsLan->setVisible(pavonaPlus);
    WykonajModalnie(*okno);
}
