// The login window offscreen on a real embedded database: right, wrong and empty passwords, the event
// rows of each attempt, the retry question, the password change, and the replacement of a password
// stored as typed by its hash at the first login. Also the password hashes themselves and the upgrade
// step that widens the password column.
#include "bazatestowa.h"
#include "dmbazy.h"
#include "haslauzytkownikow.h"
#include "komunikaty.h"
#include "logowanie.h"
#include "sprawdzeniebazy.h"
#include "srodowiskookien.h"
#include "wspolne.h"
#include "zegar.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {
// Runs the login window with no person at it: one hook plays a test's steps when the dialog would
// be shown, another records message texts and answers questions, and a settable clock gives event
// rows distinct times. SetUp prepares the database, the users and the shared Wspolne values anew
// for each test, so the tests don't depend on their order.
class Logowanie : public BazaTestowa {
protected:
    void SetUp() override {
        // Few iterations keep the tests quick; the stored form carries its own count.
        HaslaUzytkownikow::UstawLiczbeIteracji(1000);
        BazaTestowa::SetUp();
        // The text is kept whatever the kind of window, but only a question gets odpowiedz_; other
        // windows get 0. The hook holds this fixture's address, so TearDown has to take it out
        // before the fixture goes.
        UstawHakOkien([this](RodzajOkna rodzaj, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return rodzaj == RodzajOkna::Pytanie ? odpowiedz_ : 0;
        });
        kopiujSprawdzonaBaze();
        // A fatal failure inside a called function leaves only that function, so SetUp must look
        // for it here or it would go on to open a database that was not copied.
        if (HasFatalFailure()) return;
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        // Built-in user 1 "Adm" has an empty password. Users stored as an older version left them: 2 with
        // a password as typed, 4 with NULL, 5 numbered 0; user 3 with a hash.
        sql("update uzytkownicy set prawa = 0");
        // The only user with prawa 1, as all earlier rows were just set to 0: this shows that the
        // rights come from the user's own row.
        uzytkownik(2, "jan", "Tajne1", "Jan", "Kowalski", 1);
        uzytkownik(3, "ewa", HaslaUzytkownikow::Skrot("Sekret 9"), "Ewa", "Nowak", 0);
        uzytkownik(4, "bez", QVariant(), "Bez", "Hasła", 0);
        uzytkownik(0, "zero", "", "Zero", "Zero", 0);
        Zegar::ustaw(QDateTime(QDate(2026, 5, 4), QTime(7, 0)));
        // These values outlive a test. They start at something no login gives, so a right value
        // afterwards must have been written by the check.
        Wspolne::NazwaUzytkownika.clear();
        Wspolne::PrawaUzytkownika = -1;
    }
    // The hooks go first because they refer to the fixture, and dm_ goes before the base class
    // tears down its part, as it still holds the database open.
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UstawHakOkien(nullptr);
        Zegar::systemowy();
        dm_.reset();
        BazaTestowa::TearDown();
    }

    // Values are bound by name, never pasted into the text. A failed write ends only this helper,
    // not the calling test.
    void sql(const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    // haslo is a QVariant so that a missing password can be stored as NULL (an invalid variant,
    // user 4) and not only as an empty text (user 0).
    void uzytkownik(int nr, const QString& nazwa, const QVariant& haslo, const QString& imie, const QString& nazwisko,
                    int prawa) {
        sql("insert into uzytkownicy (nr_uzytkownika, nazwa, haslo, imie, nazwisko, typ, prawa) "
            "values (:nr, :nazwa, :haslo, :imie, :nazwisko, 1, :prawa)",
            {{"nr", nr}, {"nazwa", nazwa}, {"haslo", haslo}, {"imie", imie}, {"nazwisko", nazwisko}, {"prawa", prawa}});
    }
    // NULL and an empty text both come back as "", so this can't tell them apart.
    QString zapisaneHaslo(int nr) {
        // Ends the browse transaction so that the read is not bound to a view older than the write
        // under test.
        dm_->IBTransactionBrowse().commit();
        return wartosc(dm_->IBDatabase1, QString("select haslo from uzytkownicy where nr_uzytkownika = %1").arg(nr)).toString();
    }
    // Event rows as "id:user:text", oldest first.
    QStringList zdarzenia() {
        dm_->IBTransactionBrowse().commit();
        QStringList w;
        ZapytanieBazy q(dm_->IBTransactionBrowse(), "select * from zdarzenia order by data_zdarzenia");
        // A login of user 3 gives "1:3:" (event 1, no text), a failed try as jan gives "2:0:jan".
        // The rows are sorted by time alone, so two with the same time would have no sure order;
        // wpisz moves the clock for that reason.
        for (q.otworz(); !q.eof(); q.nastepny())
            w << QString("%1:%2:%3").arg(q.pole("ID_ZDARZENIA").toInt()).arg(q.pole("NR_USERA").toInt()).arg(q.pole("OPIS").toString());
        return w;
    }
    // Runs PokazLogowanie; each step gets the window when it is shown.
    int zaloguj(const std::function<void(TFKontrolaDostepu&)>& kroki) {
        // The hook's return value stands for the dialog's exec(), so the result left by the steps'
        // clicks decides the outcome. The cast is checked with EXPECT because ASSERT can't be used
        // in a lambda that returns a value.
        UstawHakDialogow([&](QDialog& okno) {
            auto* k = qobject_cast<TFKontrolaDostepu*>(&okno);
            EXPECT_NE(k, nullptr);
            if (k) kroki(*k);
            return okno.result();
        });
        return PokazLogowanie(dm_.get());
    }
    // Only fills in the fields; the test itself then presses a button or Enter.
    static void wpisz(TFKontrolaDostepu& o, const QString& login, const QString& haslo) {
        o.EditUzytkownik->setText(login);
        o.EditHaslo->setText(haslo);
        Zegar::przesun(1000);  // each event row has its own time
    }
    // The event goes straight to the edit, so no focus is needed offscreen, and sendEvent returns
    // only once it has been handled.
    static void enter(QLineEdit* e) {
        QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(e, &wcisniety);
    }

    std::unique_ptr<TDMbazy> dm_;
    QStringList komunikaty_;
    // Read at the moment of each question, so a test can change it between two clicks.
    int odpowiedz_ = OdpowiedzNie;
};

// The name is first name, two blanks, surname; with no matching user both parts are empty, which
// leaves "  ". The user "zero" is found, so its name is set, yet the result is still -1.
TEST_F(Logowanie, CheckOfLoginAndPassword) {
    const struct {
        const char* login;
        const char* haslo;
        int wynik;
        const char* nazwa;
        int prawa;
    } przypadki[] = {
        {"jan", "Tajne1", 2, "Jan  Kowalski", 1},
        {"ewa", "Sekret 9", 3, "Ewa  Nowak", 0},
        {"Adm", "", 1, "Adm  Adm", 0},
        {"Adm", "   ", 1, "Adm  Adm", 0},  // blanks count as empty
        {"bez", "", 4, "Bez  Hasła", 0},
        {"ewa", "sekret 9", -1, "  ", 0},
        {"ewa", "Sekret 9 ", -1, "  ", 0},  // compared as typed
        {"ewa", "", -1, "  ", 0},
        {"Ewa", "Sekret 9", -1, "  ", 0},
        {"nikt", "Sekret 9", -1, "  ", 0},
        {"Adm", "x", -1, "  ", 0},
        {"zero", "", -1, "Zero  Zero", 0},  // user number 0 cannot log in
        {"x' or '1'='1", "x' or '1'='1", -1, "  ", 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.login) + "/" + p.haslo);
        TFKontrolaDostepu okno(dm_.get());
        okno.EditUzytkownik->setText(p.login);
        okno.EditHaslo->setText(p.haslo);
        // Reset for each case, so that the 0 expected after a refusal must have been written by
        // the call and can't be left from the case before.
        Wspolne::PrawaUzytkownika = -1;
        EXPECT_EQ(okno.SprawdzUzytkownika(), p.wynik);
        EXPECT_EQ(Wspolne::NazwaUzytkownika, QString(p.nazwa));
        EXPECT_EQ(Wspolne::PrawaUzytkownika, p.prawa);
    }
}

TEST_F(Logowanie, RightPasswordLogsInAndRecordsEventOne) {
    const int nr = zaloguj([](TFKontrolaDostepu& o) {
        EXPECT_EQ(o.windowTitle(), "Kontrola dostepu");
        EXPECT_EQ(o.height(), TFKontrolaDostepu::WysokoscZwykla);
        EXPECT_EQ(o.EditHaslo->echoMode(), QLineEdit::Password);
        EXPECT_EQ(o.EditUzytkownik->maxLength(), 25);
        wpisz(o, "ewa", "Sekret 9");
        o.BitBtn1->click();
    });
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(zdarzenia(), QStringList{"1:3:"});
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(Logowanie, EmptyPasswordLogsInAUserWithoutOne) {
    EXPECT_EQ(zaloguj([](TFKontrolaDostepu& o) {
                  wpisz(o, "bez", "");
                  // Enter in the password field has to do what a click on BitBtn1 does.
                  enter(o.EditHaslo);
              }),
              4);
    EXPECT_EQ(zdarzenia(), QStringList{"1:4:"});
    // Nothing to hash for an empty password.
    EXPECT_EQ(zapisaneHaslo(4), "");
}

TEST_F(Logowanie, WrongPasswordRecordsEventTwoAndOffersARetry) {
    odpowiedz_ = OdpowiedzTak;
    const int nr = zaloguj([this](TFKontrolaDostepu& o) {
        wpisz(o, "jan", "zle");
        o.BitBtn1->click();
        // The retry empties both edits.
        EXPECT_EQ(o.EditUzytkownik->text(), "");
        EXPECT_EQ(o.EditHaslo->text(), "");
        EXPECT_EQ(Wspolne::NazwaUzytkownika, "  ");
        EXPECT_EQ(Wspolne::PrawaUzytkownika, 0);
        // An unknown name gets the same message and the same event.
        wpisz(o, "nieznany", "zle");
        o.BitBtn1->click();
        // The first two failures were answered Yes and went on in the same window; this one gets
        // No, so there is no further retry and the result is -1.
        odpowiedz_ = OdpowiedzNie;
        wpisz(o, "jan", "");
        o.BitBtn1->click();
    });
    EXPECT_EQ(nr, -1);
    // A failed attempt is stored under user 0 with the typed name as its text, even for jan, whose
    // number is 2.
    EXPECT_EQ(zdarzenia(), (QStringList{"2:0:jan", "2:0:nieznany", "2:0:jan"}));
    ASSERT_EQ(komunikaty_.size(), 3);
    for (const QString& k : komunikaty_) EXPECT_EQ(k, "Błąd logowania!!!\r\rCzy chcesz powtórzyć logowanie?");
    // The password stored as typed is not touched by failed attempts.
    EXPECT_EQ(zapisaneHaslo(2), "Tajne1");
}

TEST_F(Logowanie, RetryAfterAFailureCanSucceed) {
    odpowiedz_ = OdpowiedzTak;
    EXPECT_EQ(zaloguj([](TFKontrolaDostepu& o) {
                  wpisz(o, "ewa", "x");
                  o.BitBtn1->click();
                  wpisz(o, "ewa", "Sekret 9");
                  o.BitBtn1->click();
              }),
              3);
    // The success adds its own row; the failed attempt before it stays on record.
    EXPECT_EQ(zdarzenia(), (QStringList{"2:0:ewa", "1:3:"}));
}

TEST_F(Logowanie, CancelAndEscapeLogNobodyIn) {
    EXPECT_EQ(zaloguj([](TFKontrolaDostepu& o) {
                  wpisz(o, "ewa", "Sekret 9");
                  o.BitBtn2->click();
              }),
              -1);
    // Even after the password change check has passed.
    EXPECT_EQ(zaloguj([](TFKontrolaDostepu& o) {
                  wpisz(o, "ewa", "Sekret 9");
                  o.BitBtn3->click();
                  // ID already holds 3 here, so the -1 expected below shows that a passed check
                  // alone is not a login.
                  EXPECT_EQ(o.ID, 3);
                  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                  QCoreApplication::sendEvent(&o, &esc);
              }),
              -1);
    // Neither leaving the window nor the check before a password change writes an event row.
    EXPECT_TRUE(zdarzenia().isEmpty());
}

TEST_F(Logowanie, PlainStoredPasswordBecomesAHashAtTheFirstLogin) {
    EXPECT_EQ(zaloguj([](TFKontrolaDostepu& o) {
                  wpisz(o, "jan", "Tajne1");
                  o.BitBtn1->click();
              }),
              2);
    const QString zapisane = zapisaneHaslo(2);
    EXPECT_TRUE(HaslaUzytkownikow::JestSkrotem(zapisane)) << zapisane.toStdString();
    EXPECT_FALSE(zapisane.contains("Tajne1"));
    EXPECT_TRUE(HaslaUzytkownikow::Sprawdz("Tajne1", zapisane));
    // The same password still works; the hash is kept.
    EXPECT_EQ(zaloguj([](TFKontrolaDostepu& o) {
                  wpisz(o, "jan", "Tajne1");
                  o.BitBtn1->click();
              }),
              2);
    // Each hashing takes a new salt, so an equal text proves that the second login did not store
    // the password again.
    EXPECT_EQ(zapisaneHaslo(2), zapisane);
    // The stored text itself is no password.
    TFKontrolaDostepu okno(dm_.get());
    okno.EditUzytkownik->setText("jan");
    okno.EditHaslo->setText(zapisane);
    // If a stored hash were also compared as plain text, this would return 2.
    EXPECT_EQ(okno.SprawdzUzytkownika(), -1);
}

TEST_F(Logowanie, ChangeOfPassword) {
    const int nr = zaloguj([this](TFKontrolaDostepu& o) {
        // A wrong password shows nothing.
        wpisz(o, "ewa", "zle");
        o.BitBtn3->click();
        EXPECT_FALSE(o.jestzmiana);
        EXPECT_EQ(o.height(), TFKontrolaDostepu::WysokoscZwykla);
        EXPECT_TRUE(komunikaty_.isEmpty());
        wpisz(o, "ewa", "Sekret 9");
        o.BitBtn3->click();
        EXPECT_TRUE(o.jestzmiana);
        EXPECT_EQ(o.height(), TFKontrolaDostepu::WysokoscZmiany);
        // Different entries: the old password stays.
        o.Edit1->setText("Nowe 1");
        o.Edit2->setText("Nowe 2");
        o.SpeedButton1->click();
        // takeLast removes the message, so the next check can't be met by an old one.
        EXPECT_EQ(komunikaty_.takeLast(), "Wpisane hasła różnią się. Proszę jeszcze raz wpisać hasła");
        EXPECT_TRUE(HaslaUzytkownikow::Sprawdz("Sekret 9", zapisaneHaslo(3)));
        o.Edit2->setText("Nowe 1");
        // Edit1 still holds "Nowe 1" from before the refusal, so correcting Edit2 alone makes the
        // entries equal.
        o.SpeedButton1->click();
        EXPECT_EQ(komunikaty_.takeLast(), "Hasło zostało pomyślnie zmienione");
        EXPECT_FALSE(o.jestzmiana);
        EXPECT_EQ(o.height(), TFKontrolaDostepu::WysokoscZwykla);
        // The new password is already in the password field: OK logs in with it.
        EXPECT_EQ(o.EditHaslo->text(), "Nowe 1");
        Zegar::przesun(1000);
        o.BitBtn1->click();
    });
    EXPECT_EQ(nr, 3);
    const QString zapisane = zapisaneHaslo(3);
    EXPECT_TRUE(HaslaUzytkownikow::Sprawdz("Nowe 1", zapisane));
    EXPECT_FALSE(HaslaUzytkownikow::Sprawdz("Sekret 9", zapisane));
    // One row only: the refused check, the passed check and the change itself record nothing, just
    // the final OK.
    EXPECT_EQ(zdarzenia(), QStringList{"1:3:"});
}

TEST_F(Logowanie, EnterInTheConfirmationPerformsOkNotTheChange) {
    const int nr = zaloguj([](TFKontrolaDostepu& o) {
        wpisz(o, "ewa", "Sekret 9");
        o.BitBtn3->click();
        o.Edit1->setText("Inne");
        o.Edit2->setText("Inne");
        // The entries match, yet Enter here logs in with the old password still in EditHaslo and
        // drops them; only SpeedButton1 stores a new one.
        enter(o.Edit2);
    });
    EXPECT_EQ(nr, 3);
    EXPECT_TRUE(HaslaUzytkownikow::Sprawdz("Sekret 9", zapisaneHaslo(3)));
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(Logowanie, ChangeWithoutAPassedCheckStoresNothing) {
    TFKontrolaDostepu okno(dm_.get());
    okno.Edit1->setText("a");
    okno.Edit2->setText("a");
    // The entries are equal, but no check through BitBtn3 has passed, so there is no user to store
    // for. The button then shows the same message as for differing entries.
    EXPECT_FALSE(okno.ZapiszHaslo());
    okno.SpeedButton1->click();
    EXPECT_EQ(komunikaty_, QStringList{"Wpisane hasła różnią się. Proszę jeszcze raz wpisać hasła"});
}

TEST_F(Logowanie, DatabaseErrorWhileCheckingKeepsTheWindowOpenAndRecordsNothing) {
    TFKontrolaDostepu okno(dm_.get());
    // Closed after the window is built, so that it is the check's own query that fails.
    dm_->ZamknijBaze();
    okno.EditUzytkownik->setText("ewa");
    okno.EditHaslo->setText("Sekret 9");
    okno.BitBtn1->click();
    EXPECT_EQ(okno.result(), 0);
    EXPECT_EQ(okno.ID, -1);
    ASSERT_EQ(komunikaty_.size(), 1);  // the error, not the retry question
    EXPECT_NE(komunikaty_[0], "Błąd logowania!!!\r\rCzy chcesz powtórzyć logowanie?");
    // Opened again because the event rows can't be read otherwise.
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_TRUE(zdarzenia().isEmpty());
}

TEST(HaslaUzytkownikowTest, HashesAreSaltedAndCheckedExactly) {
    const int poprzednie = HaslaUzytkownikow::LiczbaIteracji();
    HaslaUzytkownikow::UstawLiczbeIteracji(600000);
    const QString a = HaslaUzytkownikow::Skrot("Zażółć 1");
    // The count is shared by the whole process, so it is put back at once. The hash b is then made
    // with the earlier count, and both are accepted because each text carries its own.
    HaslaUzytkownikow::UstawLiczbeIteracji(poprzednie);
    EXPECT_TRUE(a.startsWith("pbkdf2-sha256$600000$"));
    // The password column holds 128 characters, so even a hash with a six-digit count has to fit.
    EXPECT_LE(a.size(), 128);
    EXPECT_TRUE(HaslaUzytkownikow::Sprawdz("Zażółć 1", a));
    const QString b = HaslaUzytkownikow::Skrot("Zażółć 1");
    EXPECT_NE(a.section('$', 2, 2), b.section('$', 2, 2));  // another salt
    EXPECT_TRUE(HaslaUzytkownikow::Sprawdz("Zażółć 1", b));
    for (const char* zle : {"zażółć 1", "Zażółć", "Zażółć 1 ", ""}) EXPECT_FALSE(HaslaUzytkownikow::Sprawdz(zle, b)) << zle;
    // Texts that must not pass for a hash: plain and empty ones, a count that is no number, fields
    // too short, a hash cut by 4 characters, and a real salt and hash behind the count 99999999,
    // where only the count can be the reason.
    for (const QString& nie : {QString("Tajne1"), QString(""), QString("pbkdf2-sha256$x$AAAA$AAAA"),
                               QString("pbkdf2-sha256$1000$AAAA$AAAA"), a.left(a.size() - 4), QString("pbkdf2-sha256$99999999$") + a.section('$', 2)}) {
        EXPECT_FALSE(HaslaUzytkownikow::JestSkrotem(nie)) << nie.toStdString();
        // The first text equals the password and is still refused: Sprawdz accepts hashes only, so
        // passwords stored as typed need a comparison of their own.
        EXPECT_FALSE(HaslaUzytkownikow::Sprawdz("Tajne1", nie));
    }
}

TEST_F(Logowanie, UpgradeStepWidensThePasswordColumnOfADatabaseAtVersion29) {
    // Makes the database claim version 29, so that the upgrade starts from there.
    sql("update my_strings set value_str = '29' where value_name = 'DB_VERSION'");
    SprawdzPoprawnoscBazy(dm_->IBDatabase1);
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(WersjaBazy(dm_->IBDatabase1), WersjaSchematu);
    EXPECT_GE(WersjaSchematu, 30);
    EXPECT_TRUE(kolumnyBazy(dm_->IBDatabase1)["UZYTKOWNICY"].contains("HASLO V128,"));
    // The upgrade leaves stored passwords as they are; only a login turns one into a hash.
    EXPECT_EQ(zapisaneHaslo(2), "Tajne1");
}
}  // namespace
