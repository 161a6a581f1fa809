// The user administration window offscreen on a real embedded database, with the monitoring
// program's data module and login check open on the same file at the same time: a user added here
// logs in with his password and no other, a login name is never given twice, a password stays a hash
// that is kept when unchanged and never shown, a user without a role gets the fewest rights, rows
// numbered 0 or below stay untouched, and the program starts only with its access code. The window,
// its password dialog and the monitoring program's login window fit a 1366 x 768 screen.
#include "administrator.h"
#include "bazatestowa.h"
#include "czekanie.h"
#include "ekrantestowy.h"
#include "sprawdzenieokna.h"
#include "dmbazy.h"
#include "dziennikzdarzen.h"
#include "haslauzytkownikow.h"
#include "komunikaty.h"
#include "logowanie.h"
#include "okienkaadministratora.h"
#include "plikini.h"
#include "zmianahasla.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <optional>

using Wardhall::TFMain;

namespace {
struct NowyUzytkownik {
    QString imie, nazwisko, nazwa;
    std::optional<QString> haslo;  // typed twice in the password dialog
    int rola = -1;                 // index of the role list, -1 none chosen
    bool ofsety = false;
};
}  // namespace

class Administracja : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        UstawHakOkien([this](RodzajOkna rodzaj, const QString& tytul, const QString& tekst) {
            komunikaty_ << tekst;
            if (rodzaj == RodzajOkna::Informacja) {
                EXPECT_EQ(tytul, "Sundrel");
            }
            return rodzaj == RodzajOkna::Pytanie ? odpowiedz_ : 0;
        });
        kopiujSprawdzonaBaze();
        if (HasFatalFailure()) return;
        okno_ = std::make_unique<TFMain>();
        ASSERT_TRUE(okno_->OtworzBaze(polaczenie("DATAnew.gdb")));
        // The monitoring program's side, open at the same time.
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UstawHakOkien(nullptr);
        okno_.reset();
        dm_.reset();
        BazaTestowa::TearDown();
    }

    // Types the new password into the dialog the window opens, and confirms it.
    void zmienHaslo(const QString& haslo, const QString& nazwa = QString()) {
        UstawHakDialogow([&](QDialog& d) {
            auto& z = dynamic_cast<TFZmianaHasla&>(d);
            if (!nazwa.isEmpty()) z.EditNazwa->setText(nazwa);
            z.EditNoweHaslo->setText(haslo);
            z.EditWeryfikacjaHasla->setText(haslo);
            z.BitBtn1->click();
            return z.result();
        });
        okno_->SpeedButtonZmianaHasla->click();
        UstawHakDialogow(nullptr);
    }

    void wpisz(const NowyUzytkownik& u) {
        okno_->Editimie->setText(u.imie);
        okno_->Editnazwisko->setText(u.nazwisko);
        okno_->EditPass->setText(u.nazwa);
        okno_->ComboTyp->setCurrentIndex(u.rola);
        okno_->CheckBox1->setChecked(u.ofsety);
        if (u.haslo) zmienHaslo(*u.haslo);
    }

    // "Nowy użytkownik", the fields, "Zapisz"; true when the window left edit mode.
    bool dodaj(const NowyUzytkownik& u) {
        okno_->btnFiltr->click();
        EXPECT_TRUE(okno_->edycja());
        wpisz(u);
        okno_->Button1->click();
        return !okno_->edycja();
    }

    int wiersz(int nr) const {
        for (int i = 0; i < okno_->wiersze().size(); ++i)
            if (okno_->wiersze()[i].nr == nr) return i;
        return -1;
    }

    // The monitoring program's login check: the user's number, or -1.
    int zaloguj(const QString& nazwa, const QString& haslo) {
        TFKontrolaDostepu logowanie(dm_.get());
        logowanie.EditUzytkownik->setText(nazwa);
        logowanie.EditHaslo->setText(haslo);
        return logowanie.SprawdzUzytkownika();
    }

    QVariant pole(const QString& sql) {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        return wartosc(b, sql);
    }

    std::unique_ptr<TFMain> okno_;
    std::unique_ptr<TDMbazy> dm_;
    QStringList komunikaty_;
    int odpowiedz_ = OdpowiedzTak;
};

TEST_F(Administracja, NowyUzytkownikLogujeSieTylkoSwoimHaslem) {
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 1, true}));
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    // Built-in user 1 is there: the next number is 2.
    EXPECT_EQ(okno_->nr_usera, 2);
    EXPECT_EQ(pole("select nazwa || '/' || imie || '/' || nazwisko || '/' || typ || '/' || prawa from uzytkownicy "
                   "where nr_uzytkownika = 2").toString(),
              "jnowak/Jan/Nowak/1/1");
    const QString zapisane = pole("select haslo from uzytkownicy where nr_uzytkownika = 2").toString();
    EXPECT_TRUE(HaslaUzytkownikow::JestSkrotem(zapisane)) << zapisane.toStdString();

    EXPECT_EQ(zaloguj("jnowak", "Zima-7"), 2);
    for (const QString& zle : {QString(), QString("zima-7"), QString("Zima-"), QString("Zima-7 "), QString(" Zima-7"),
                               QString("Zima-77"), zapisane}) {
        SCOPED_TRACE(zle.toStdString());
        EXPECT_EQ(zaloguj("jnowak", zle), -1);
    }
    // Nor does the password belong to anyone else.
    EXPECT_EQ(zaloguj("Adm", "Zima-7"), -1);
}

TEST_F(Administracja, NazwaLogowaniaNieMozeSiePowtorzyc) {
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 0, false}));
    const QString zajeta =
        QString::fromUtf8("W systemie jest już użytkownik o padanej nazwie do logowania. Proszę zmienić nazwę");
    struct Przypadek {
        QString nazwa;
        bool przyjeta;
    } przypadki[] = {
        {"jnowak", false},
        {"Adm", false},
        // The database compares texts padded with blanks: the login would find both users.
        {"jnowak  ", false},
        {"JNOWAK", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa.toStdString());
        komunikaty_.clear();
        const int przed = pole("select count(*) from uzytkownicy").toInt();
        const bool zapisany = dodaj({"Anna", "Lis", p.nazwa, "Lato-3", 0, false});
        EXPECT_EQ(zapisany, p.przyjeta);
        EXPECT_EQ(pole("select count(*) from uzytkownicy").toInt(), przed + (p.przyjeta ? 1 : 0));
        EXPECT_EQ(komunikaty_, p.przyjeta ? QStringList() : QStringList{zajeta});
        if (!zapisany) okno_->Button2->click();
    }
    // The login still finds the first user alone.
    EXPECT_EQ(zaloguj("jnowak", "Zima-7"), 2);
    EXPECT_EQ(zaloguj("jnowak", "Lato-3"), -1);

    // A user saved again with his own login name passes: his own row is not counted.
    okno_->WybierzWiersz(wiersz(2));
    okno_->SpeedButton1->click();
    okno_->Editnazwisko->setText("Nowak-Lis");
    komunikaty_.clear();
    okno_->Button1->click();
    EXPECT_FALSE(okno_->edycja());
    EXPECT_TRUE(komunikaty_.isEmpty());
    // Renaming him onto another user's login is refused.
    okno_->WybierzWiersz(wiersz(2));
    okno_->SpeedButton1->click();
    okno_->EditPass->setText("Adm");
    okno_->Button1->click();
    EXPECT_TRUE(okno_->edycja());
    EXPECT_EQ(komunikaty_, QStringList{zajeta});
    EXPECT_EQ(pole("select nazwa from uzytkownicy where nr_uzytkownika = 2").toString(), "jnowak");
}

TEST_F(Administracja, PustePolaOdmawianeWKolejnosci) {
    struct Przypadek {
        NowyUzytkownik u;
        QString komunikat;
    } przypadki[] = {
        {{"  ", "Nowak", "jn", std::nullopt}, QString::fromUtf8("Proszę podać imię")},
        {{"Jan", " ", "", std::nullopt}, QString::fromUtf8("Proszę podać nazwisko")},
        {{"Jan", "Nowak", "  ", std::nullopt}, QString::fromUtf8("Proszę podać nazwę do logowania")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat.toStdString());
        komunikaty_.clear();
        EXPECT_FALSE(dodaj(p.u));
        EXPECT_EQ(komunikaty_, QStringList{p.komunikat});
        okno_->Button2->click();
    }
    EXPECT_EQ(pole("select count(*) from uzytkownicy").toInt(), 1);
}

// Editing without a new password keeps the stored hash as it is; a new password replaces it, and the
// old one no longer logs in. No field of the window ever holds the stored value.
TEST_F(Administracja, HasloNiezmienioneZostajeNoweZastepujeStare) {
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 1, false}));
    const QString zapisane = pole("select haslo from uzytkownicy where nr_uzytkownika = 2").toString();

    okno_->WybierzWiersz(wiersz(2));
    okno_->SpeedButton1->click();
    okno_->Editimie->setText("Janusz");
    okno_->ComboTyp->setCurrentIndex(2);
    okno_->Button1->click();
    ASSERT_FALSE(okno_->edycja());
    EXPECT_EQ(pole("select haslo from uzytkownicy where nr_uzytkownika = 2").toString(), zapisane);
    EXPECT_EQ(pole("select imie || typ from uzytkownicy where nr_uzytkownika = 2").toString(), "Janusz2");
    EXPECT_EQ(zaloguj("jnowak", "Zima-7"), 2);

    // A password given and then cancelled by "Anuluj" of the window changes nothing either.
    okno_->WybierzWiersz(wiersz(2));
    okno_->SpeedButton1->click();
    zmienHaslo("Inne-1");
    okno_->Button2->click();
    EXPECT_EQ(pole("select haslo from uzytkownicy where nr_uzytkownika = 2").toString(), zapisane);

    okno_->WybierzWiersz(wiersz(2));
    okno_->SpeedButton1->click();
    zmienHaslo("Wiosna-2", "jan.nowak");
    EXPECT_EQ(okno_->EditPass->text(), "jan.nowak");
    okno_->Button1->click();
    ASSERT_FALSE(okno_->edycja());
    EXPECT_EQ(zaloguj("jan.nowak", "Wiosna-2"), 2);
    EXPECT_EQ(zaloguj("jan.nowak", "Zima-7"), -1);
    EXPECT_EQ(zaloguj("jnowak", "Zima-7"), -1);

    const QString nowe = pole("select haslo from uzytkownicy where nr_uzytkownika = 2").toString();
    okno_->WybierzWiersz(wiersz(2));
    for (QLineEdit* e : okno_->findChildren<QLineEdit*>()) {
        EXPECT_NE(e->text(), nowe);
        EXPECT_FALSE(e->text().contains("pbkdf2"));
    }
}

// Without a role the user would keep the commands of whoever was logged in before: he is stored as
// an operator, the role with the fewest rights.
TEST_F(Administracja, BezRoliNajmniejszeUprawnienia) {
    ASSERT_TRUE(dodaj({"Ewa", "Lis", "elis", "Jesien-4", -1, false}));
    EXPECT_EQ(pole("select typ from uzytkownicy where nr_uzytkownika = 2").toInt(), 0);
    okno_->WybierzWiersz(wiersz(2));
    EXPECT_EQ(okno_->ComboTyp->currentText(), "Operator");
}

TEST_F(Administracja, WierszeOdZeraWDolNieDoEdycji) {
    {
        ZapytanieBazy q(dm_->IBTransactionEdit(), "insert into uzytkownicy (nr_uzytkownika, imie, nazwisko, nazwa, "
                                                  "haslo, typ, prawa) values (0, 'Zero', 'Zero', 'zero', '', 1, 0)");
        ASSERT_TRUE(WykonajZapis(q));
    }
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 1, false}));  // reloads the list
    ASSERT_GE(wiersz(0), 0);
    okno_->WybierzWiersz(wiersz(2));
    EXPECT_TRUE(okno_->SpeedButton1->isEnabled());
    okno_->WybierzWiersz(wiersz(0));
    EXPECT_FALSE(okno_->SpeedButton1->isEnabled());
    EXPECT_FALSE(okno_->SpeedButton2->isEnabled());
    EXPECT_TRUE(okno_->Editimie->text().isEmpty());
    EXPECT_TRUE(okno_->EditPass->text().isEmpty());
    EXPECT_EQ(okno_->ComboTyp->currentIndex(), -1);
    okno_->EdytujUzytkownikaClick();
    okno_->UsunUzytkownikaClick();
    EXPECT_FALSE(okno_->edycja());
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(pole("select count(*) from uzytkownicy where nr_uzytkownika = 0").toInt(), 1);
}

TEST_F(Administracja, UsuniecieTylkoPoPotwierdzeniu) {
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 1, false}));
    okno_->WybierzWiersz(wiersz(2));
    odpowiedz_ = OdpowiedzNie;
    okno_->SpeedButton2->click();
    EXPECT_EQ(komunikaty_, QStringList{QString::fromUtf8("Czy chcesz usunąć wybranego użytkownika?")});
    EXPECT_EQ(pole("select count(*) from uzytkownicy where nr_uzytkownika = 2").toInt(), 1);
    odpowiedz_ = OdpowiedzTak;
    okno_->SpeedButton2->click();
    EXPECT_EQ(pole("select count(*) from uzytkownicy where nr_uzytkownika = 2").toInt(), 0);
    EXPECT_EQ(wiersz(2), -1);
    EXPECT_EQ(zaloguj("jnowak", "Zima-7"), -1);
}

TEST_F(Administracja, NowyUzytkownikNieDostajeNumeruUsunietegoAniJegoZdarzen) {
    ASSERT_TRUE(dodaj({"Anna", "Kowalska", "akowalska", "Wiosna-1", 1, false}));
    EXPECT_EQ(pole("select nr_uzytkownika from uzytkownicy where nazwa = 'akowalska'").toInt(), 2);
    // She deletes a sensor in the monitoring program: its event names her.
    {
        ZapytanieBazy q(dm_->IBTransactionEdit(), QStringLiteral("insert into zdarzenia (data_zdarzenia, id_zdarzenia, "
                                                                 "opis, nr_usera) values ('2026-03-02 06:00', 6, :O, 2)"));
        q.ustawParametr(QStringLiteral("O"), QString::fromUtf8("Stara mroźnia"));
        ASSERT_TRUE(WykonajZapis(q));
    }
    okno_->WybierzWiersz(wiersz(2));
    okno_->SpeedButton2->click();
    ASSERT_EQ(wiersz(2), -1);
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 1, false}));
    EXPECT_EQ(pole("select nr_uzytkownika from uzytkownicy where nazwa = 'jnowak'").toInt(), 3);

    // "Podgląd zdarzeń": the deleted user's event with no name.
    DMbazy = dm_.get();
    {
        TFpodgladzdarzen dziennik;
        dziennik.qryGrid->ustawSql(dziennik.ZapytanieWyjsciowe);
        dziennik.qryGrid->ustawParametr("DATAOD", QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
        dziennik.qryGrid->ustawParametr("DATADO", QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
        dziennik.FormActivate();
        ASSERT_EQ(dziennik.qryGrid->rowCount(), 1);
        EXPECT_EQ(dziennik.qryGrid->tekstKomorki(0, 1), "");
        EXPECT_EQ(dziennik.qryGrid->tekstKomorki(0, 3), QString::fromUtf8("Stara mroźnia"));
    }
    DMbazy = nullptr;
}

TEST_F(Administracja, OknaMieszczaSieNaEkranie) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
    ASSERT_TRUE(dodaj({"Jan", "Nowak", "jnowak", "Zima-7", 1, false}));
    EXPECT_EQ(SprawdzOkno(*okno_), QStringList());
    // In edit mode, with the password dialog it opens.
    okno_->btnFiltr->click();
    ASSERT_TRUE(okno_->edycja());
    EXPECT_EQ(SprawdzOkno(*okno_), QStringList());
    QStringList dialog;
    UstawHakDialogow([&](QDialog& d) {
        dialog = SprawdzOkno(d);
        dialog.prepend(QString::fromLatin1(d.metaObject()->className()));
        return int(QDialog::Rejected);
    });
    okno_->SpeedButtonZmianaHasla->click();
    EXPECT_EQ(dialog, QStringList{"TFZmianaHasla"});
    // The login window, and its password change below the normal height.
    TFKontrolaDostepu logowanie(dm_.get());
    EXPECT_EQ(SprawdzOkno(logowanie), QStringList());
    EXPECT_FALSE(logowanie.Edit1->isVisible());
    logowanie.EditUzytkownik->setText(QStringLiteral("jnowak"));
    logowanie.EditHaslo->setText(QStringLiteral("Zima-7"));
    logowanie.BitBtn3->click();
    ASSERT_TRUE(logowanie.jestzmiana);
    EXPECT_EQ(logowanie.height(), TFKontrolaDostepu::WysokoscZmiany);
    EXPECT_EQ(SprawdzOkno(logowanie), QStringList());
    EXPECT_TRUE(logowanie.SpeedButton1->isVisible());
}

TEST_F(Administracja, BazaNiedostepnaZamykaOkno) {
    TFMain okno;
    okno.show();
    EXPECT_FALSE(okno.OtworzBaze(polaczenie("brak.gdb")));
    EXPECT_EQ(komunikaty_, QStringList{QString::fromUtf8("Brak dostępu do bazy")});
    czekajAz([&] { return !okno.isVisible(); }, 10000, 50);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_TRUE(okno.wiersze().isEmpty());
}

// The first argument must be the access code of the settings (default "zolm"); without it the window
// never opens and the database is not touched.
TEST_F(Administracja, StartTylkoZKodemDostepu) {
    const QString baza = polaczenie("DATAnew.gdb");
    const QString brak = QString::fromUtf8("Brak dostępu");
    struct Przypadek {
        QString kodWUstawieniach;  // empty: none set
        QStringList argumenty;
        bool okno;
    } przypadki[] = {
        {"", {"zolm", baza}, true},
        {"", {}, false},
        {"", {baza}, false},
        {"", {"ZOLM", baza}, false},
        {"", {"zolm ", baza}, false},
        {"Kod-9", {"Kod-9", baza}, true},
        {"Kod-9", {"zolm", baza}, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.argumenty.join(' ').toStdString() + " / " + p.kodWUstawieniach.toStdString());
        PlikIni ini("ustawienia.ini");
        if (p.kodWUstawieniach.isEmpty())
            ini.usunKlucz("Parametry", "KodAdministracji");
        else
            ASSERT_TRUE(ini.zapiszTekst("Parametry", "KodAdministracji", p.kodWUstawieniach));
        komunikaty_.clear();
        auto okno = Wardhall::UruchomAdministratora(p.argumenty);
        EXPECT_EQ(okno != nullptr, p.okno);
        if (okno) {
            EXPECT_TRUE(komunikaty_.isEmpty());
            EXPECT_TRUE(okno->isVisible());
            EXPECT_GE(okno->wiersze().size(), 1);  // the list of the given database
        } else {
            EXPECT_EQ(komunikaty_, QStringList{brak});
        }
    }
}
