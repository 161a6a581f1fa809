/*
 * Edits the outgoing mail account, the alarm and status switches and the recipient list in one
 * dialog, and can write a trial message. The record u_ is a reference to the caller's: FormShow
 * copies it into the controls, ZapiszClick copies them back, and cancelling leaves it as it was.
 * The recipients live apart from it, in a file loaded into the memo; a failed load sets
 * listaNieczytelna_, which keeps ZapiszClick from writing that file. TestujClick works from the
 * controls, so unsaved values can be tried.
 */
#include "oknoopcjipoczty.h"

#include "folderprogramu.h"
#include "harmonogramstatusu.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "pomoc.h"
#include "silnikpowiadomien.h"
#include "zadanieemail.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Splitting leaves an empty last entry when the text is empty or ends in a line break, and that
// one entry is dropped: "a\nb\n" gives a and b, an empty memo gives no lines. Blank lines
// elsewhere stay.
QStringList linieListy(const QPlainTextEdit* e) {
    QStringList l = e->toPlainText().split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// A list that cannot be written is said with the file and the reason.
void zapiszListe(const QString& nazwa, const QStringList& linie) {
    const QString plik = FolderProgramu::plik(nazwa);
    // The whole content is built in memory first, each line ended with CR LF, so an empty list
    // gives an empty file.
    QByteArray b;
    for (const QString& l : linie) b += Kodowanie::naCp1250(l + QStringLiteral("\r\n"));
    QString powod;
    if (!ZapisCalegoPliku::zapisz(plik, b, &powod)) PokazNieZapisanoPliku(plik, powod);
}
}  // namespace

// Reports no account and leaves its arguments untouched, so the button's handler takes the message
// branch and the fields keep their text.
bool CzytajRejestrPoczty(QString&, QString&, QString&) { return false; }

// The label is created here and handed back through the reference, hidden until a load fails. The
// memo comes from the caller; adding it to the layout makes the new tab its parent.
QWidget* ZakladkaListy(QWidget* rodzic, QLabel*& etykieta, QPlainTextEdit* memo) {
    auto* w = new QWidget(rodzic);
    auto* uklad = new QVBoxLayout(w);
    uklad->setContentsMargins(0, 0, 0, 0);
    etykieta = new QLabel(w);
    etykieta->setWordWrap(true);
    etykieta->setStyleSheet(QStringLiteral("color: red"));
    etykieta->hide();
    uklad->addWidget(etykieta);
    uklad->addWidget(memo);
    return w;
}

// False tells the caller not to save this list later: the memo is then empty and does not stand
// for the file's content.
bool WczytajZakladkeListy(const QString& nazwa, QLabel* etykieta, QPlainTextEdit* memo) {
    const ListaOdbiorcow lista = CzytajListeOdbiorcow(nazwa);
    memo->setReadOnly(lista.nieczytelna());
    etykieta->setVisible(lista.nieczytelna());
    if (lista.nieczytelna()) {
        // An empty list saved over it would drop the people it names.
        memo->clear();
        etykieta->setText(QString::fromUtf8("Nie można odczytać pliku %1 (%2). Jego odbiorcy nie są powiadamiani; "
                                            "lista nie zostanie zapisana, by nie zastąpić tej z pliku.")
                              .arg(nazwa, lista.powod));
        return false;
    }
    memo->setPlainText(lista.linie.join(QLatin1Char('\n')));
    return true;
}

QString TekstBrakuKontaPoczty() {
    return QString::fromUtf8("W tym systemie nie ma domyślnego konta programu pocztowego, z którego można pobrać "
                             "ustawienia. Ustawienia nie zostały zmienione.");
}

void PokazPomocPowiadomien(const QString& temat) { PokazPomoc(temat); }

TFOpcje::TFOpcje(UstawieniaPoczty& u, QWidget* rodzic) : QDialog(rodzic), u_(u) {
    setWindowTitle(QStringLiteral("Powiadamianie "));
    EditSerwer = new QLineEdit(this);
    EditPort = new QLineEdit(this);
    EditAdres = new QLineEdit(this);
    EditHaslo = new QLineEdit(this);
    EditHaslo->setEchoMode(QLineEdit::Password);
    EditUzytkownik = new QLineEdit(this);
    CheckSSL = new QCheckBox(QStringLiteral("SSL"), this);
    CheckWysylac = new QCheckBox(QString::fromUtf8("Wysyłać powiadomienia o alarmach pocztą elektroniczną"), this);
    ZbudujHarmonogramStatusu(this, CheckStatus, PanelStatusu, SpinOdGodziny, SpinCoIle);
    MemoAdresy = new QPlainTextEdit(this);
    // The memo must exist by now, and EtykietaListy gets its value here; FormShow, called at the
    // end of the constructor, uses both.
    QWidget* zakladkaAdresow = ZakladkaListy(this, EtykietaListy, MemoAdresy);
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    ButtonTestuj = new QPushButton(QStringLiteral("Testuj"), this);
    ButtonDomyslne = new QPushButton(QString::fromUtf8("Pobierz domyślne z OE"), this);

    auto* konto = new QWidget(this);
    auto* formularz = new QFormLayout(konto);
    formularz->addRow(QString::fromUtf8("Serwer poczty wychodzącej (SMTP):"), EditSerwer);
    formularz->addRow(QStringLiteral("Port:"), EditPort);
    formularz->addRow(QString::fromUtf8("Adres E-mail nadawcy:"), EditAdres);
    formularz->addRow(QString::fromUtf8("Użytkownik:"), EditUzytkownik);
    formularz->addRow(QString::fromUtf8("Hasło:"), EditHaslo);
    formularz->addRow(CheckSSL);
    formularz->addRow(CheckWysylac);
    formularz->addRow(CheckStatus);
    formularz->addRow(PanelStatusu);
    auto* zakladki = new QTabWidget(this);
    zakladki->addTab(konto, QStringLiteral("Ustawienia"));
    zakladki->addTab(zakladkaAdresow, QStringLiteral("Adresy E-Mail"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(ButtonDomyslne);
    przyciski->addWidget(ButtonTestuj);
    przyciski->addStretch();
    przyciski->addWidget(ButtonZapisz);
    przyciski->addWidget(ButtonAnuluj);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(zakladki);
    uklad->addLayout(przyciski);

    // The usual port of each way of connecting; a port typed before is replaced.
    connect(CheckSSL, &QCheckBox::clicked, this,
            [this](bool z) { EditPort->setText(z ? QStringLiteral("465") : QStringLiteral("25")); });
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFOpcje::ZapiszClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonTestuj, &QPushButton::clicked, this, [this] { TestujClick(); });
    connect(ButtonDomyslne, &QPushButton::clicked, this, [this] {
        QString nazwa, serwer, port;
        if (!CzytajRejestrPoczty(nazwa, serwer, port)) {
            // This system keeps no mail client account to take the settings from: the fields stay.
            PokazInfo(TekstBrakuKontaPoczty());
            return;
        }
        EditSerwer->setText(serwer);
        EditAdres->setText(nazwa);
        EditUzytkownik->setText(nazwa);
        EditPort->setText(port);
    });
    FormShow();
}

void TFOpcje::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) PokazPomocPowiadomien(QStringLiteral("alarmyemail.html"));
    else QDialog::keyPressEvent(e);
}

void TFOpcje::FormShow() {
    EditSerwer->setText(u_.SerwerPoczty);
    EditPort->setText(u_.PortPoczty);
    EditAdres->setText(u_.AdresNadawcy);
    EditHaslo->setText(u_.HasloNadawcy);
    EditUzytkownik->setText(u_.UserNadawcy);
    // setChecked does not emit clicked, so loading the switch keeps the port taken from the record
    // instead of replacing it with 465 or 25.
    CheckSSL->setChecked(u_.jestSSL);
    CheckWysylac->setChecked(u_.WysylacPocztaAlarmy);
    CheckStatus->setChecked(u_.PingujDzialanie);
    // Set directly, since setChecked emits no toggled when the state stays the same, as with a
    // new, unchecked box and a false setting.
    PanelStatusu->setVisible(u_.PingujDzialanie);
    SpinOdGodziny->setValue(u_.PingujOdKtorej);
    SpinCoIle->setValue(u_.PingujCoIle);
    listaNieczytelna_ = !WczytajZakladkeListy(ListyOdbiorcow::Email, EtykietaListy, MemoAdresy);
}

void TFOpcje::ZapiszClick() {
    u_.SerwerPoczty = EditSerwer->text();
    u_.PortPoczty = EditPort->text();
    u_.AdresNadawcy = EditAdres->text();
    u_.HasloNadawcy = EditHaslo->text();
    u_.UserNadawcy = EditUzytkownik->text();
    u_.jestSSL = CheckSSL->isChecked();
    u_.WysylacPocztaAlarmy = CheckWysylac->isChecked();
    u_.PingujDzialanie = CheckStatus->isChecked();
    u_.PingujOdKtorej = SpinOdGodziny->value();
    u_.PingujCoIle = SpinCoIle->value();
    // A list that cannot be written closes the window all the same: the settings are stored. One that
    // could not be read is left as it is.
    if (!listaNieczytelna_) zapiszListe(ListyOdbiorcow::Email, linieListy(MemoAdresy));
    accept();
}

// Builds a message from the sender to the sender and stores it as a task file. Returns the file's
// path, or an empty string when the content could not be built or the file not written.
QString TFOpcje::TestujClick() {
    // Paired with the restore below; no branch between them returns, so the wait cursor is gone
    // before the message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    KontoPoczty k;
    k.SerwerPoczty = EditSerwer->text();
    k.UserNadawcy = EditUzytkownik->text();
    k.AdresNadawcy = EditAdres->text();
    k.HasloNadawcy = EditHaslo->text();
    k.PortPoczty = EditPort->text();
    k.jestSSL = CheckSSL->isChecked();
    const QStringList tresc{QStringLiteral("Test")};
    QString sciezka, blad;
    if (const auto bajty = TrescZadaniaEmail(k, k.AdresNadawcy, QStringLiteral("Subject"), &tresc, QString())) {
        const QTime t = Zegar::teraz().time();
        // Numbers go in without leading zeros: 9:05:07 gives 9_5_7.emt. arg works on the name
        // pattern alone and the folder is joined afterwards, so a percent sign in its path stays
        // as it is.
        const QString plik = FolderZadanEmail() + QStringLiteral("/%1_%2_%3.emt").arg(t.hour()).arg(t.minute()).arg(t.second());
        // The file carries the scrambled password: its owner alone reads it.
        if (ZapisCalegoPliku::zapisz(plik, *bajty, &blad, 0600)) sciezka = plik;
    } else {
        blad = QStringLiteral("niepoprawny port poczty");
    }
    QApplication::restoreOverrideCursor();
    if (!sciezka.isEmpty()) PokazInfo(QString::fromUtf8("Wysłanie wiadomości zakończone powodzeniem"));
    else PokazInfo(QString::fromUtf8("UWAGA! Błąd wysłania wiadomości ") + blad);
    return sciezka;
}

// True means u has taken the values of the controls, even when the list file could not be written;
// after a cancel the result is false and u is unchanged.
bool PokazOpcjePowiadamiania(UstawieniaPoczty& u, QWidget* rodzic) {
    TFOpcje okno(u, rodzic);
    return WykonajModalnie(okno) == QDialog::Accepted;
}
