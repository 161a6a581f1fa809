/*
 * Runs a modal login dialog and hands its caller the number of the user who passed, or -1. A check
 * reads the rows stored under the typed name, compares the password with each and leaves the
 * result in ID, which the login, the password change and the caller all share. Logging in closes
 * the window after an event is written, while a password change first needs a passed check, then
 * unfolds extra fields and stores their content under ID. Reads go through the browse transaction
 * and password updates through the edit transaction.
 */
#include "logowanie.h"

#include "dmbazy.h"
#include "haslauzytkownikow.h"
#include "komunikaty.h"
#include "polaczeniebazy.h"
#include "wspolne.h"
#include "zapytania.h"
#include "zegar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int szerokosc = 330;

QLineEdit* noweHaslo(QWidget* rodzic) {
    auto* e = new QLineEdit(rodzic);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    e->setMaxLength(25);
    return e;
}

QPushButton* nowyPrzycisk(const QString& tekst, QWidget* rodzic) {
    auto* b = new QPushButton(tekst, rodzic);
    // Enter belongs to the edits (the OK action), never to a default button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}
}  // namespace

// Builds the whole window by hand at fixed coordinates. The change fields start at y 214, just
// under the normal height of 208, and fit into 280.
TFKontrolaDostepu::TFKontrolaDostepu(TDMbazy* dm, QWidget* rodzic)
    : QDialog(rodzic ? rodzic : QApplication::activeWindow()), dm_(dm ? *dm : *DMbazy) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("Kontrola dostepu"));

    Label1 = new QLabel(QStringLiteral("Wprowadź swoją nazwę użytkownika aplikacji i podaj hasło."), this);
    Label1->setWordWrap(true);
    Label1->setGeometry(12, 8, szerokosc - 24, 40);
    auto* l2 = new QLabel(QStringLiteral("Użytkownik:"), this);
    l2->setGeometry(12, 60, 100, 22);
    EditUzytkownik = new QLineEdit(this);
    EditUzytkownik->setMaxLength(25);
    EditUzytkownik->setGeometry(120, 60, 190, 22);
    auto* l3 = new QLabel(QStringLiteral("Hasło"), this);
    l3->setGeometry(12, 92, 100, 22);
    EditHaslo = noweHaslo(this);
    EditHaslo->setGeometry(120, 92, 190, 22);
    BitBtn1 = nowyPrzycisk(QStringLiteral("&OK"), this);
    BitBtn1->setGeometry(12, 140, 90, 28);
    BitBtn2 = nowyPrzycisk(QStringLiteral("&Anuluj"), this);
    BitBtn2->setGeometry(118, 140, 90, 28);
    BitBtn3 = nowyPrzycisk(QStringLiteral("Zmiana hasła"), this);
    BitBtn3->setGeometry(224, 140, 94, 28);

    // Below the normal height: shown when the window grows for a password change.
    auto* l4 = new QLabel(QStringLiteral("Nowe hasło:"), this);
    l4->setGeometry(12, 214, 100, 22);
    Edit1 = noweHaslo(this);
    Edit1->setGeometry(120, 214, 120, 22);
    auto* l5 = new QLabel(QStringLiteral("Potwierdzenie:"), this);
    l5->setGeometry(12, 244, 100, 22);
    Edit2 = noweHaslo(this);
    Edit2->setGeometry(120, 244, 120, 22);
    SpeedButton1 = nowyPrzycisk(QStringLiteral("Zmień"), this);
    SpeedButton1->setGeometry(250, 228, 68, 28);
    // Has to be filled before the first call of ustawWysokosc below, which shows or hides exactly
    // these widgets.
    polaZmiany_ = {l4, Edit1, l5, Edit2, SpeedButton1};

    connect(BitBtn1, &QPushButton::clicked, this, &TFKontrolaDostepu::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFKontrolaDostepu::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFKontrolaDostepu::BitBtn3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFKontrolaDostepu::SpeedButton1Click);
    // Enter in the change fields runs the login check too; a new password is stored only through
    // SpeedButton1.
    for (QLineEdit* e : {EditUzytkownik, EditHaslo, Edit1, Edit2})
        connect(e, &QLineEdit::returnPressed, this, &TFKontrolaDostepu::BitBtn1Click);

    qUzytkownik = std::make_unique<ZapytanieBazy>(dm_.IBTransactionBrowse());
    qZmienHaslo = std::make_unique<ZapytanieBazy>(
        dm_.IBTransactionEdit(), QStringLiteral("update uzytkownicy set haslo = :HASLO where NR_UZYTKOWNIKA= :NR"));
    qDodajZdarzenie = UtworzZapytanie(QStringLiteral("qDodajZdarzenie"), dm_.IBDatabase1, dm_.IBDatabaseprocesy);

    ustawWysokosc(WysokoscZwykla);
    WysrodkujNaEkranie(*this);
    EditUzytkownik->setFocus();
}

TFKontrolaDostepu::~TFKontrolaDostepu() = default;

void TFKontrolaDostepu::ustawWysokosc(int h) {
    setFixedSize(szerokosc, h);
    // The change fields lie below the normal height: hidden there, so that neither Tab nor Enter
    // reaches a field the user cannot see.
    for (QWidget* w : polaZmiany_) w->setVisible(h >= WysokoscZmiany);
}

// Walks the rows with the typed name until one accepts the password, so a name held by several
// rows gives the first that matches. Each row is judged by the form of its stored value: empty,
// hash or plain text.
int TFKontrolaDostepu::SprawdzUzytkownika() {
    const QString haslo = EditHaslo->text();
    // An entry of spaces alone counts as no password, the same rule ZapiszHaslo applies when
    // storing one.
    const bool puste = haslo.trimmed().isEmpty();
    ZapytanieBazy& q = *qUzytkownik;
    q.zamknij();
    q.ustawSql(QStringLiteral("select * from uzytkownicy where nazwa = :NAZWA"));
    q.ustawParametr(QStringLiteral("NAZWA"), EditUzytkownik->text());
    bool znaleziony = false, sprawdzonoSkrot = false, doZamiany = false;
    int nr = 0, prawa = 0;
    QString imie, nazwisko;
    for (q.otworz(); !q.eof() && !znaleziony; q.nastepny()) {
        const QString zapisane = q.pole(QStringLiteral("HASLO")).toString();
        bool pasuje = false;
        if (zapisane.trimmed().isEmpty()) {
            pasuje = puste;  // no password: only an empty entry matches
        } else if (puste) {
            // A blank entry can't open an account that has a password, and no hash is computed for
            // it.
            pasuje = false;
        } else if (HaslaUzytkownikow::JestSkrotem(zapisane)) {
            sprawdzonoSkrot = true;
            pasuje = HaslaUzytkownikow::Sprawdz(haslo, zapisane);
        } else {
            // Kept as typed by an older version: accepted once, then stored as its hash.
            pasuje = zapisane == haslo;
            // Only noted here: the update waits until the reading query is closed after the loop.
            doZamiany = pasuje;
        }
        if (!pasuje) continue;
        // The loop still steps to the next row before it tests this flag, so the fields of the
        // matching row must be copied out here, not read after the loop.
        znaleziony = true;
        nr = q.pole(QStringLiteral("NR_UZYTKOWNIKA")).toInt();
        imie = q.pole(QStringLiteral("IMIE")).toString();
        nazwisko = q.pole(QStringLiteral("NAZWISKO")).toString();
        // A table without the PRAWA column gives rights 0.
        prawa = q.maPole(QStringLiteral("PRAWA")) ? q.pole(QStringLiteral("PRAWA")).toInt() : 0;
    }
    q.zamknij();
    // The same work whether or not the name exists.
    if (!puste && !sprawdzonoSkrot) HaslaUzytkownikow::SprawdzPozornie(haslo);
    // Set on failure as well, so a failed check wipes the name and rights left by an earlier one.
    Wspolne::NazwaUzytkownika = imie + QStringLiteral("  ") + nazwisko;
    Wspolne::PrawaUzytkownika = prawa;
    // Numbers below 1 count as failure even when the password matched, since callers take ID >= 1
    // as the sign of a passed check.
    if (!znaleziony || nr < 1) return -1;
    if (doZamiany) {
        qZmienHaslo->ustawParametr(QStringLiteral("NR"), nr);
        qZmienHaslo->ustawParametr(QStringLiteral("HASLO"), HaslaUzytkownikow::Skrot(haslo));
        dm_.WykonajZapis(*qZmienHaslo);
    }
    return nr;
}

// Succeeds only when exactly one row was updated and the commit went through; a row deleted
// meanwhile gives 0 and so false.
bool TFKontrolaDostepu::ZapiszHaslo() {
    if (ID < 1) return false;  // nobody passed the check: there is no row to change
    TransakcjaBazy& t = qZmienHaslo->transakcja();
    try {
        if (!t.aktywna()) t.start();
        const QString nowe = Edit1->text();
        qZmienHaslo->ustawParametr(QStringLiteral("NR"), ID);
        // A blank password is stored as empty text, not hashed: the check rejects a blank entry
        // against any hash, so a hash of "   " would lock the user out.
        qZmienHaslo->ustawParametr(QStringLiteral("HASLO"),
                                   nowe.trimmed().isEmpty() ? QString() : HaslaUzytkownikow::Skrot(nowe));
        qZmienHaslo->wykonaj();
        const bool zmieniono = qZmienHaslo->zmienioneWiersze() == 1;
        if (t.aktywna()) t.commit();
        return zmieniono;
    } catch (const std::exception&) {
        // Ends the failed transaction, so that a later attempt can start its own.
        t.wycofajPoBledzie();
        return false;
    }
}

bool TFKontrolaDostepu::dodajZdarzenie(int idZdarzenia, const QString& opis, int nrUsera) {
    qDodajZdarzenie->ustawParametr(QStringLiteral("DATA_ZDARZENIA"), Zegar::teraz());
    qDodajZdarzenie->ustawParametr(QStringLiteral("ID_ZDARZENIA"), idZdarzenia);
    qDodajZdarzenie->ustawParametr(QStringLiteral("OPIS"), opis);
    qDodajZdarzenie->ustawParametr(QStringLiteral("NR_USERA"), nrUsera);
    return dm_.WykonajZapis(*qDodajZdarzenie);
}

void TFKontrolaDostepu::BitBtn1Click() {
    try {
        ID = SprawdzUzytkownika();
    } catch (const BladBazy& e) {
        // The window stays open; nothing is recorded.
        PokazInfo(e.komunikat());
        return;
    }
    if (ID >= 1) {
        dodajZdarzenie(1, QString(), ID);
        done(QDialog::Accepted);
        return;
    }
    // No user is known here, so the event carries number 0 and the typed name as its description.
    dodajZdarzenie(2, EditUzytkownik->text(), 0);
    if (ZadajPytanie(QStringLiteral("Błąd logowania!!!\r\rCzy chcesz powtórzyć logowanie?")) == OdpowiedzTak) {
        EditUzytkownik->clear();
        EditHaslo->clear();
        EditUzytkownik->setFocus();
    } else {
        ID = -1;
        done(QDialog::Rejected);
    }
}

void TFKontrolaDostepu::BitBtn2Click() { reject(); }

// BitBtn3Click may have left a valid number in ID, and PokazLogowanie returns ID whatever the
// dialog's result; without the reset, cancelling after it would log that user in.
void TFKontrolaDostepu::reject() {
    // Cancel, Escape and closing the window: nobody logs in.
    ID = -1;
    QDialog::reject();
}

// Asks for the current login and password before unfolding the change fields, and sets the ID that
// ZapiszHaslo writes to. A second press with a valid password folds them again. No event is
// recorded here.
void TFKontrolaDostepu::BitBtn3Click() {
    try {
        ID = SprawdzUzytkownika();
    } catch (const BladBazy& e) {
        PokazInfo(e.komunikat());
        return;
    }
    if (ID <= 0) return;
    jestzmiana = !jestzmiana;
    ustawWysokosc(jestzmiana ? WysokoscZmiany : WysokoscZwykla);
}

void TFKontrolaDostepu::SpeedButton1Click() {
    // The order matters: ZapiszHaslo runs only when both entries agree.
    if (Edit1->text() != Edit2->text() || !ZapiszHaslo()) {
        PokazInfo(QStringLiteral("Wpisane hasła różnią się. Proszę jeszcze raz wpisać hasła"));
        return;
    }
    PokazInfo(QStringLiteral("Hasło zostało pomyślnie zmienione"));
    // The old password no longer matches, so the new one is put in its place and OK logs in
    // without retyping.
    EditHaslo->setText(Edit1->text());
    jestzmiana = false;
    ustawWysokosc(WysokoscZwykla);
}

int PokazLogowanie(TDMbazy* dm, const QString& login) {
    TFKontrolaDostepu okno(dm);
    if (!login.isEmpty()) {
        okno.EditUzytkownik->setText(login);
        okno.EditHaslo->setFocus();
    }
    WykonajModalnie(okno);
    return okno.ID;
}
