// The password change dialog offscreen: the new password is taken only when both entries match
// exactly, a cancel leaves the caller's login name as it was, and the password edits take no more than
// the login window does.
#include "komunikaty.h"
#include "okienkaadministratora.h"
#include "zmianahasla.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {
struct Wpis {
    QString nazwa;        // typed over the login name
    QString nowe;
    QString weryfikacja;
    bool ok;              // "OK" pressed (otherwise "Anuluj" straight away)
};

struct Wynik {
    bool potwierdzone;
    QString nazwa;
    QString haslo;
    QStringList komunikaty;
};

Wynik zmien(const Wpis& w) {
    Wynik wynik;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        wynik.komunikaty << tekst;
        return 0;
    });
    UstawHakDialogow([&](QDialog& d) {
        auto& okno = dynamic_cast<TFZmianaHasla&>(d);
        EXPECT_EQ(okno.LabelPracownik->text(), "Kowalski");
        okno.EditNazwa->setText(w.nazwa);
        okno.EditNoweHaslo->setText(w.nowe);
        okno.EditWeryfikacjaHasla->setText(w.weryfikacja);
        if (w.ok) okno.BitBtn1->click();
        // A refused "OK" leaves the dialog open: the person then cancels.
        if (okno.result() != QDialog::Accepted) okno.BitBtn2->click();
        return okno.result();
    });
    wynik.nazwa = "jkowal";
    wynik.haslo = "stare";
    wynik.potwierdzone = PokazZmianeHasla("Kowalski", wynik.nazwa, wynik.haslo);
    UstawHakDialogow(nullptr);
    UstawHakOkien(nullptr);
    return wynik;
}
}  // namespace

TEST(ZmianaHasla, NoweHasloTylkoGdyObaWpisySaIdentyczne) {
    const QString niezgodne = QString::fromUtf8("Brak zgodności nowego hasła z jego weryfikacją!");
    struct Przypadek {
        Wpis wpis;
        Wynik oczekiwany;
    } przypadki[] = {
        {{"jkowal", "Zima-7", "Zima-7", true}, {true, "jkowal", "Zima-7", {}}},
        {{"jan.k", "Zima-7", "Zima-7", true}, {true, "jan.k", "Zima-7", {}}},
        {{"jkowal", "", "", true}, {true, "jkowal", "", {}}},
        {{"jan.k", "Zima-7", "zima-7", true}, {false, "jkowal", "", {niezgodne}}},
        {{"jan.k", "Zima-7", "Zima-7 ", true}, {false, "jkowal", "", {niezgodne}}},
        {{"jan.k", "Zima-7", "", true}, {false, "jkowal", "", {niezgodne}}},
        {{"jan.k", "Zima-7", "Zima-7", false}, {false, "jkowal", "", {}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpis.nazwa.toStdString() + " / " + p.wpis.nowe.toStdString() + " / " +
                     p.wpis.weryfikacja.toStdString());
        const Wynik w = zmien(p.wpis);
        EXPECT_EQ(w.potwierdzone, p.oczekiwany.potwierdzone);
        EXPECT_EQ(w.nazwa, p.oczekiwany.nazwa);
        EXPECT_EQ(w.haslo, p.oczekiwany.haslo);
        EXPECT_EQ(w.komunikaty, p.oczekiwany.komunikaty);
    }
}

// The login window takes 25 characters of a password and the login column 20 of a name: the dialog
// accepts no more, so every password it gives can be typed at the login.
TEST(ZmianaHasla, WpisyNieDluzszeNizPrzyLogowaniu) {
    TFZmianaHasla okno;
    okno.EditNoweHaslo->setText(QString(30, 'a'));
    okno.EditWeryfikacjaHasla->setText(QString(30, 'a'));
    okno.EditNazwa->setText(QString(30, 'n'));
    EXPECT_EQ(okno.EditNoweHaslo->text().size(), 25);
    EXPECT_EQ(okno.EditWeryfikacjaHasla->text().size(), 25);
    EXPECT_EQ(okno.EditNazwa->text().size(), 20);
    EXPECT_EQ(okno.EditNoweHaslo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(okno.EditWeryfikacjaHasla->echoMode(), QLineEdit::Password);
}
