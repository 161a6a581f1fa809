/*
 * Edits the settings of the GSM modem, its phone numbers and the alarm panel, and can send single
 * AT commands to try the modem with the values on screen. A command runs without blocking: wyslij
 * opens the port, records the step in trybPracy and starts a watchdog, while a polling timer lets
 * czytajPort cut the received bytes into lines for odpowiedz. The step ends with the modem's
 * result or when the watchdog expires, and both ways go through koniecKroku. Settings leave the
 * window through zapisz, which PokazKonfiguracjeGSM calls after the dialog was accepted.
 */
#include "oknokonfiguracjigsm.h"

#include "folderprogramu.h"
#include "harmonogramstatusu.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "oknoopcjipoczty.h"
#include "silnikpowiadomien.h"
#include "ustawieniaprotokolu.h"
#include "zapiscalegopliku.h"
#include "wywolaniewtoku.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The settings hold the position in this table and not the speed: position 6 is 9600. A speed
// inserted in the middle would change the meaning of stored settings, and the upper bound of 14
// used when loading must follow the table's length.
const int predkosciGSM[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};

// Strips line ends and spaces from both ends and leaves those inside alone; a line made of nothing
// else becomes empty.
QByteArray bezKoncowLinii(QByteArray b) {
    while (!b.isEmpty() && (b.front() == '\r' || b.front() == '\n' || b.front() == ' ')) b.remove(0, 1);
    while (!b.isEmpty() && (b.back() == '\r' || b.back() == '\n' || b.back() == ' ')) b.chop(1);
    return b;
}
}  // namespace

TFkonfigSMS::TFkonfigSMS(const TDaneGSM& d, QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Konfiguracja GSM"));
    // Called anew for each command by otworzPort, so the kind of port is decided in this one
    // place.
    fabrykaPortu = [] { return std::make_unique<PortPosix>(); };
    CheckWysylac = new QCheckBox(QString::fromUtf8("Wysyłać alarmy przez moduł GSM (SMS)"), this);
    EditPin = new QLineEdit(this);
    EditPin->setEchoMode(QLineEdit::Password);
    EditPin->setMaxLength(4);
    EditCentrum = new QLineEdit(this);
    EditCentrum->setMaxLength(100);
    ComboPort = new QComboBox(this);
    // The stored port is the list position, counted from 0: COM1 is 0 and COM80 is 79.
    for (int i = 1; i <= 80; ++i) ComboPort->addItem(QStringLiteral("COM%1").arg(i));
    ComboPredkosc = new QComboBox(this);
    for (int p : predkosciGSM) ComboPredkosc->addItem(QString::number(p));
    SpinIleDzien = new QSpinBox(this);
    SpinIleDzien->setRange(0, 100000);
    auto* grupaPrzeplywu = new QGroupBox(QString::fromUtf8(" Sterowanie przepływem "), this);
    auto* ukladPrzeplywu = new QHBoxLayout(grupaPrzeplywu);
    const char* przeplywy[] = {"Brak", "Sprzęt", "Software"};
    for (int i = 0; i < 3; ++i) ukladPrzeplywu->addWidget(RadioPrzeplyw[i] = new QRadioButton(QString::fromUtf8(przeplywy[i]), grupaPrzeplywu));
    auto* grupaZatwierdzenia = new QGroupBox(QString::fromUtf8(" Sposób zatwierdzenia rozkazu "), this);
    auto* ukladZatwierdzenia = new QHBoxLayout(grupaZatwierdzenia);
    ukladZatwierdzenia->addWidget(RadioZatwierdzenie[0] = new QRadioButton(QStringLiteral("<CR>  (Falcom)"), grupaZatwierdzenia));
    ukladZatwierdzenia->addWidget(RadioZatwierdzenie[1] = new QRadioButton(QStringLiteral("<CR><LF> (Siemens)"), grupaZatwierdzenia));
    ZbudujHarmonogramStatusu(this, CheckStatus, PanelStatusu, SpinOdGodziny, SpinCoIle);
    MemoNumery = new QPlainTextEdit(this);
    QWidget* zakladkaNumerow = ZakladkaListy(this, EtykietaListy, MemoNumery);
    CheckAlarmowa = new QCheckBox(QString::fromUtf8("Wysyłać alarm do centralki alarmowej"), this);
    EditNumerAlarmowej = new QLineEdit(this);
    EditNumerAlarmowej->setMaxLength(100);
    EditTekstAlarmowej = new QLineEdit(this);
    EditTekstAlarmowej->setMaxLength(100);
    SpinCzasAlarmu = new QSpinBox(this);
    SpinCzasAlarmu->setRange(0, 100000);
    PasekSygnalu = new QProgressBar(this);
    PasekSygnalu->setRange(0, 31);
    PasekSygnalu->setValue(0);
    ButtonSprawdzPIN = new QPushButton(QString::fromUtf8("Sprawdź PIN"), this);
    ButtonWprowadzPIN = new QPushButton(QString::fromUtf8("Wprowadź PIN"), this);
    ButtonOdczytajCentrum = new QPushButton(QStringLiteral("Odczytaj z karty SIM"), this);
    ButtonZapiszCentrum = new QPushButton(QStringLiteral("Zapisz do karty SIM"), this);
    ButtonSygnal = new QPushButton(QString::fromUtf8("Sprawdź poziom sygnału >"), this);
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);

    auto* modem = new QWidget(this);
    auto* f = new QFormLayout(modem);
    f->addRow(CheckWysylac);
    f->addRow(QStringLiteral("Port COM:"), ComboPort);
    f->addRow(QString::fromUtf8("Prędkość transmisji:"), ComboPredkosc);
    f->addRow(QString::fromUtf8("Maksymalna ilość SMS'ów w ciągu doby:"), SpinIleDzien);
    f->addRow(grupaPrzeplywu);
    f->addRow(grupaZatwierdzenia);
    auto* pin = new QHBoxLayout;
    pin->addWidget(EditPin);
    pin->addWidget(ButtonSprawdzPIN);
    pin->addWidget(ButtonWprowadzPIN);
    f->addRow(QStringLiteral("Kod PIN:"), pin);
    auto* grupaCentrum = new QGroupBox(QString::fromUtf8(" Numer centrum wiadomości "), this);
    auto* centrum = new QHBoxLayout(grupaCentrum);
    centrum->addWidget(new QLabel(QStringLiteral("Nr:"), grupaCentrum));
    centrum->addWidget(EditCentrum);
    centrum->addWidget(ButtonOdczytajCentrum);
    centrum->addWidget(ButtonZapiszCentrum);
    f->addRow(grupaCentrum);
    auto* sygnal = new QHBoxLayout;
    sygnal->addWidget(ButtonSygnal);
    sygnal->addWidget(PasekSygnalu);
    f->addRow(sygnal);
    f->addRow(CheckStatus);
    f->addRow(PanelStatusu);
    auto* alarmowa = new QWidget(this);
    auto* fa = new QFormLayout(alarmowa);
    fa->addRow(CheckAlarmowa);
    fa->addRow(QStringLiteral("Numer  centralki alarmowej"), EditNumerAlarmowej);
    fa->addRow(QString::fromUtf8("Tekst do wysłania"), EditTekstAlarmowej);
    fa->addRow(QString::fromUtf8("Na ile sekund wystawić wyjście"), SpinCzasAlarmu);
    auto* zakladki = new QTabWidget(this);
    zakladki->addTab(modem, QStringLiteral("Modem GSM"));
    zakladki->addTab(zakladkaNumerow, QString::fromUtf8("Numery telefonów"));
    zakladki->addTab(alarmowa, QStringLiteral("Centralka alarmowa"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(ButtonAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(zakladki);
    uklad->addLayout(przyciski);

    watchdog_ = new QTimer(this);
    // Fires once per start; each command sets its own limit in wyslij.
    watchdog_->setSingleShot(true);
    // Its box waits for a call that polling waits for.
    PolaczPoWywolaniu(watchdog_, this, [this] { brakKomunikacji(); });
    odczyt_ = new QTimer(this);
    connect(odczyt_, &QTimer::timeout, this, &TFkonfigSMS::czytajPort);
    connect(ButtonSprawdzPIN, &QPushButton::clicked, this, &TFkonfigSMS::SprawdzPINClick);
    connect(ButtonWprowadzPIN, &QPushButton::clicked, this, &TFkonfigSMS::WprowadzPINClick);
    connect(ButtonOdczytajCentrum, &QPushButton::clicked, this, &TFkonfigSMS::OdczytajCentrumClick);
    connect(ButtonZapiszCentrum, &QPushButton::clicked, this, &TFkonfigSMS::ZapiszCentrumClick);
    connect(ButtonSygnal, &QPushButton::clicked, this, &TFkonfigSMS::SprawdzSygnalClick);
    // Accepting only closes the dialog; the values are collected afterwards, while the window
    // object still exists.
    connect(ButtonZapisz, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    CheckAlarmowa->setChecked(d.wywylacalarmowa);
    EditNumerAlarmowej->setText(d.numeralarmowej);
    EditTekstAlarmowej->setText(d.tekstalarmowa);
    SpinCzasAlarmu->setValue(d.czasWystawieniaAlarmu);
    CheckWysylac->setChecked(d.wysylac);
    EditPin->setText(d.Pin);
    EditCentrum->setText(d.numercentrumWiadomosci);
    // A stored position outside the list is moved to its nearest end, so that an entry is selected
    // in any case; the flow-control value below needs the same, as it indexes an array.
    ComboPort->setCurrentIndex(qBound(0, d.port, 79));
    ComboPredkosc->setCurrentIndex(qBound(0, d.baudrate, 14));
    SpinIleDzien->setValue(d.iledzien);
    RadioPrzeplyw[qBound(0, d.sterowanie, 2)]->setChecked(true);
    RadioZatwierdzenie[d.Dodac13GSM == 1 ? 1 : 0]->setChecked(true);
    CheckStatus->setChecked(d.PingujDzialanie);
    PanelStatusu->setVisible(d.PingujDzialanie);
    SpinOdGodziny->setValue(d.PingujOdKtorej);
    SpinCoIle->setValue(d.PingujCoIle);
    // Remembered for zapisz: if the file could not be read, the text shown is not its contents and
    // must not replace it.
    listaNieczytelna_ = !WczytajZakladkeListy(ListyOdbiorcow::SMS, EtykietaListy, MemoNumery);
}

TFkonfigSMS::~TFkonfigSMS() {
    // The override cursor belongs to the whole application. Closing the window in the middle of a
    // command would otherwise leave the wait cursor on everywhere.
    if (kursor_) QApplication::restoreOverrideCursor();
    if (port_ && port_->otwarty()) port_->zamknij();
}

void TFkonfigSMS::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) PokazPomocPowiadomien(QStringLiteral("gsm.html"));
    else QDialog::keyPressEvent(e);
}

// The list is written first and the settings are copied afterwards, so a failed write returns with
// d untouched.
bool TFkonfigSMS::zapisz(TDaneGSM& d) const {
    QStringList linie = MemoNumery->toPlainText().split(QLatin1Char('\n'));
    // A closing line break gives an empty last element, which would become a blank line in the
    // file. An empty text also splits into one empty element, and dropping it yields an empty
    // file. Blank lines elsewhere are kept.
    if (!linie.isEmpty() && linie.last().isEmpty()) linie.removeLast();
    const QString plik = FolderProgramu::plik(QStringLiteral("SMSn.txt"));
    QByteArray b;
    for (const QString& l : linie) b += Kodowanie::naCp1250(l + QStringLiteral("\r\n"));
    // The numbers and the settings are kept together: neither is stored when the list is not. A list
    // that could not be read is left as it is; the settings are stored.
    QString powod;
    // The flag is tested first, so for an unreadable list the write is not even tried and the
    // function goes on to the settings.
    if (!listaNieczytelna_ && !ZapisCalegoPliku::zapisz(plik, b, &powod)) {
        PokazNieZapisanoPliku(plik, powod);
        return false;
    }
    d.wywylacalarmowa = CheckAlarmowa->isChecked();
    d.numeralarmowej = EditNumerAlarmowej->text();
    d.tekstalarmowa = EditTekstAlarmowej->text();
    d.czasWystawieniaAlarmu = SpinCzasAlarmu->value();
    d.wysylac = CheckWysylac->isChecked();
    d.Pin = EditPin->text();
    d.numercentrumWiadomosci = EditCentrum->text();
    d.port = ComboPort->currentIndex();
    d.baudrate = ComboPredkosc->currentIndex();
    d.iledzien = SpinIleDzien->value();
    d.sterowanie = RadioPrzeplyw[1]->isChecked() ? 1 : RadioPrzeplyw[2]->isChecked() ? 2 : 0;
    d.Dodac13GSM = RadioZatwierdzenie[1]->isChecked() ? 1 : 0;
    d.PingujDzialanie = CheckStatus->isChecked();
    d.PingujOdKtorej = SpinOdGodziny->value();
    d.PingujCoIle = SpinCoIle->value();
    return true;
}

// Opens a fresh port with the port, speed and flow control now on screen, so settings can be tried
// before they are saved. A port left open by an earlier command is closed first.
bool TFkonfigSMS::otworzPort() {
    if (port_ && port_->otwarty()) port_->zamknij();
    port_ = fabrykaPortu();
    UstawieniaPortu u;
    u.interwalOdczytu = 1;
    u.mnoznikOdczytu = 0;
    u.stalaOdczytu = 2;
    u.bityStopu = 0;
    u.bityDanych = 8;
    u.przeplyw = RadioPrzeplyw[1]->isChecked() ? 1 : RadioPrzeplyw[2]->isChecked() ? 2 : 0;
    u.dtrWylaczony = true;
    if (!port_->otworz(UrzadzeniePortu(ComboPort->currentIndex()), PredkoscGSM(ComboPredkosc->currentIndex()), u)) {
        PokazInfo(QString::fromUtf8("Nie można otworzyć wybranego portu"));
        return false;
    }
    port_->wyczyscBufory();
    // Together with the cleared port buffers, this drops what is left of an earlier exchange; half
    // a line kept here would be joined to the start of the new answer.
    bufor_.clear();
    odczyt_->start(10);
    return true;
}

// Starts one step. The step and its flags are set before the bytes go out, so the first line read
// is judged by the right step. If the port does not open, the state is left as it was.
void TFkonfigSMS::wyslij(TTrybGSM krok, const QByteArray& komenda, int limitMs) {
    if (!otworzPort()) return;
    QByteArray tekst = komenda + '\r';
    if (RadioZatwierdzenie[1]->isChecked()) tekst += '\n';
    // Kept without its line end, because czytajPort compares it with stripped lines to recognise
    // the modem's echo.
    wyslany_ = komenda;
    trybPracy = krok;
    odpowiedziano_ = false;
    // Override cursors are stacked in Qt, so a second one set while a step is still running would
    // need two restores; kursor_ keeps it at one.
    if (!kursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    kursor_ = true;
    // A partly written command counts as a failure. The step is ended first, so the wait cursor is
    // gone and the watchdog stopped when the message appears.
    if (port_->zapisz(tekst) != tekst.size()) {
        koniecKroku();
        PokazInfo(QStringLiteral("Brak komunikacji"));
        return;
    }
    watchdog_->start(limitMs);
}

void TFkonfigSMS::czytajPort() {
    if (!port_ || !port_->otwarty()) {
        odczyt_->stop();
        return;
    }
    try {
        bufor_ += port_->czytaj(4096);
    } catch (const std::exception&) {
        // Only the polling stops here; the running step is ended by the watchdog.
        odczyt_->stop();
        return;
    }
    int i;
    // Works on complete lines alone. A tick may deliver "+CSQ: 1" and the next one "7,0" with the
    // line end; the first part waits in the buffer until then.
    while ((i = bufor_.indexOf("\r\n")) >= 0) {
        const QByteArray linia = bezKoncowLinii(bufor_.left(i));
        // The line is removed before it is handled. If a message opened by odpowiedz lets the
        // polling timer run again, that nested call must not meet the same line twice.
        bufor_.remove(0, i + 2);
        if (linia.isEmpty() || linia == wyslany_) continue;
        // The comparisons in odpowiedz use capital letters, so the line is converted here, after
        // the echo was compared in its original form.
        odpowiedz(linia.toUpper());
    }
}

// May be called when no step is running: the cursor is restored only if it was set. Polling goes
// on, and lines arriving later fall into the default branch of odpowiedz.
void TFkonfigSMS::koniecKroku() {
    watchdog_->stop();
    trybPracy = TTrybGSM::tgStop;
    if (kursor_) QApplication::restoreOverrideCursor();
    kursor_ = false;
}

void TFkonfigSMS::brakKomunikacji() {
    if (trybPracy == TTrybGSM::tgStop) return;
    // A modem that sent some line but no final result has already had its answer handled, so the
    // step then ends without a message. The box is for complete silence.
    const bool byla = odpowiedziano_;
    koniecKroku();
    if (!byla) PokazInfo(QStringLiteral("Brak komunikacji"));
}

void TFkonfigSMS::odpowiedz(const QByteArray& P) {
    // Lines the modem sends on its own are no answer.
    if (P == "RING" || P.startsWith("+CMTI:") || P.startsWith("+CLIP:") || P.startsWith("+CRING:")) return;
    // A step is answered by its first line but ends with the modem's result, so that a result still on
    // its way is never taken for the answer of the next button.
    const bool wynik = P == "OK" || P.contains("ERROR");
    // The flag changes with the first line, so the message of a step appears once, while later
    // lines can still end it.
    const bool pierwsza = !odpowiedziano_;
    odpowiedziano_ = true;
    switch (trybPracy) {
    case TTrybGSM::tgSprawdzPIN:
        // "+CPIN: READY" reports that the PIN is already entered, and the "OK" after it ends the
        // step. Another state, such as "+CPIN: SIM PIN", asks the user to enter it. An error line
        // is answer and result in one.
        if (pierwsza) {
            if (P.contains("READY")) PokazInfo(QString::fromUtf8("Kod PIN jest już wprowadzony"));
            else if (!P.contains("ERROR")) PokazInfo(QString::fromUtf8("Proszę wprowadzić kod PIN i wysłać do urządzenia"));
            else PokazInfo(QStringLiteral("UWAGA! Brak karty SIM"));
        }
        if (wynik) koniecKroku();
        break;
    case TTrybGSM::tgZapiszPIN:
        if (pierwsza) {
            if (P.contains("OK")) PokazInfo(QString::fromUtf8("Kod PIN został pomyślnie wprowadzony"));
            else PokazInfo(QString::fromUtf8("UWAGA!!! Wprowadzony kod PIN nie jest poprawny"));
        }
        if (wynik) koniecKroku();
        break;
    case TTrybGSM::tgCzytajCentrum:
        // Tested first and as a whole line, because the number arrives before it and the step must
        // stay open until this result.
        if (P == "OK") koniecKroku();
        else if (P.contains("+CSCA:")) {
            // From the first quotation mark up to the next one or the end of the line.
            QByteArray numer;
            // In +CSCA: "+123",145 the quotation marks are at 7 and 12, so four characters are
            // taken from position 8, giving +123. Without a quotation mark the number stays empty
            // and the field is cleared.
            const int c1 = P.indexOf('"');
            if (c1 >= 0) {
                const int c2 = P.indexOf('"', c1 + 1);
                numer = c2 < 0 ? P.mid(c1 + 1) : P.mid(c1 + 1, c2 - c1 - 1);
            }
            EditCentrum->setText(QString::fromLatin1(numer));
        } else if (P.contains("ERROR")) {
            koniecKroku();
            PokazInfo(QStringLiteral("UWAGA! Brak karty SIM"));
        } else {
            PokazInfo(QStringLiteral("Brak komunikacji"));
        }
        break;
    case TTrybGSM::tgZapiszCentrum:
        if (pierwsza) {
            if (P.contains("OK")) PokazInfo(QString::fromUtf8("Numer centrum wiadomości został zapisany"));
            else PokazInfo(QString::fromUtf8("UWAGA! Błąd przy zapisie numeru centrum wiadomości"));
        }
        if (wynik) koniecKroku();
        break;
    case TTrybGSM::tgSprawdzSygnal:
        if (P.contains("+CSQ:")) {
            const int dw = P.indexOf(':');
            const int przec = P.indexOf(',');
            bool ok = false;
            // For "+CSQ: 17,0" the colon is at 4 and the comma at 8, so three characters from
            // position 5 are taken and trimmed to 17. Without a comma the length is -1, which
            // means up to the end of the line.
            const int v = P.mid(dw + 1, przec < 0 ? -1 : przec - dw - 1).trimmed().toInt(&ok);
            // Values outside the bar's range of 0 to 31 are shown as 0, among them 99, by which a
            // modem reports an unknown level. Text that is no number leaves the bar as it was.
            if (ok) PasekSygnalu->setValue(v >= 32 || v < 0 ? 0 : v);
        }
        if (wynik) koniecKroku();
        break;
    // Reached when no step is running, for example by a line that comes after the watchdog has
    // ended the step.
    default:
        break;
    }
}

void TFkonfigSMS::SprawdzPINClick() { wyslij(TTrybGSM::tgSprawdzPIN, "AT+CPIN?", limitPIN); }

void TFkonfigSMS::WprowadzPINClick() {
    // Only digits can reach the command: anything else could end it and start another.
    static const QRegularExpression cyfry(QStringLiteral("^[0-9]{1,8}$"));
    if (!cyfry.match(EditPin->text()).hasMatch()) {
        PokazInfo(QString::fromUtf8("UWAGA!!! Wprowadzony kod PIN nie jest poprawny"));
        return;
    }
    // After the check the text holds digits alone, so the conversion to Latin-1 loses nothing.
    wyslij(TTrybGSM::tgZapiszPIN, "AT+CPIN=" + EditPin->text().toLatin1(), limitZapisuPIN);
}

void TFkonfigSMS::OdczytajCentrumClick() { wyslij(TTrybGSM::tgCzytajCentrum, "AT+CSCA?", limitCentrum); }

void TFkonfigSMS::ZapiszCentrumClick() {
    const std::optional<QString> numer = NormalizujNumerGSM(EditCentrum->text());
    // Both a number that cannot be normalised and an empty one stop here, before the port is
    // opened. The command below carries the normalised number, while the field keeps what the user
    // typed.
    if (!numer || numer->isEmpty()) {
        PokazInfo(QString::fromUtf8("UWAGA! Błąd przy zapisie numeru centrum wiadomości"));
        return;
    }
    wyslij(TTrybGSM::tgZapiszCentrum, "AT+CSCA=\"" + numer->toLatin1() + "\"", limitZapisuCentrum);
}

void TFkonfigSMS::SprawdzSygnalClick() { wyslij(TTrybGSM::tgSprawdzSygnal, "AT+CSQ", limitSygnalu); }

bool PokazKonfiguracjeGSM(TDaneGSM& d, QWidget* rodzic) {
    TFkonfigSMS okno(d, rodzic);
    // False means that d is unchanged, either because the user cancelled or because zapisz could
    // not write the list of numbers.
    if (WykonajModalnie(okno) != QDialog::Accepted) return false;
    return okno.zapisz(d);
}
