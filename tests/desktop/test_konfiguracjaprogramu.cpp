// The program settings dialog and what its OK changes: the controls' rules, the event written for a
// change of the polling setup, the switch of work mode and database with polling held, a server that
// cannot be reached, and the port chooser.

#include "stanowiskopulpitu.h"

#include "dostepurzadzen.h"
#include "flagiodczytu.h"
#include "konfiguracjaprogramu.h"
#include "oknainnychczesci.h"
#include "powiadomieniaokna.h"
#include "nadzornadawcy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {
class Konfiguracja : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        OknaInnychCzesci::PrzywrocDomyslne();
        UstawHakDialogow([this](QDialog& d) {
            if (auto* k = qobject_cast<TFKonfiguracja*>(&d)) {
                widzianaZakladkaLogowania = k->PageControl1->isTabVisible(TFKonfiguracja::ZakladkaUwierzytelnianie);
                if (edytuj) edytuj(*k);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        OknaInnychCzesci::PrzywrocDomyslne();
        StanowiskoPulpitu::TearDown();
    }
    int zdarzenia7() { return wartosc("select count(*) from ZDARZENIA where ID_ZDARZENIA = 7").toInt(); }

    std::function<void(TFKonfiguracja&)> edytuj;
    bool widzianaZakladkaLogowania = false;
};

struct Zmiana {
    const char* opis;
    std::function<void(TFKonfiguracja&)> edycja;
    int zdarzen;
};
}  // namespace

TEST_F(Konfiguracja, ZdarzenieSiedemTylkoPrzyZmianieUkladuPrzepytywania) {
    TFMain& o = uruchom();
    const Zmiana zmiany[] = {
        {"nic", [](TFKonfiguracja&) {}, 0},
        {"stary odczyt", [](TFKonfiguracja& k) { k.SpinStaryOdczyt->setValue(33); }, 0},
        {"logowanie", [](TFKonfiguracja& k) { k.CheckLogowanie->setChecked(true); }, 0},
        {"czestosc", [](TFKonfiguracja& k) { k.SpinCoIleSekund->setValue(9); }, 1},
        {"tlo", [](TFKonfiguracja& k) { k.UstawTlo(QStringLiteral("/nie/ma/tla.bmp")); }, 1},
    };
    for (const Zmiana& z : zmiany) {
        const int przed = zdarzenia7();
        edytuj = z.edycja;
        o.akcja("Konfiguracja programu")->trigger();
        EXPECT_EQ(zdarzenia7() - przed, z.zdarzen) << z.opis;
    }
    EXPECT_EQ(o.ustawienia.MaxStaryOdczyt, 33);
    EXPECT_EQ(o.ustawienia.CoIleSekundCzytac, 9);
    EXPECT_EQ(o.ustawienia.WymagaUwierzytelnienia, 1);
    EXPECT_TRUE(AutomatycznyOdczytRejestracji);
}

TEST_F(Konfiguracja, KontrolkiDialogu) {
    dodajUzytkownika(7, 1, QStringLiteral("jan"));
    for (int typ : {0, 1, 2, 3}) {
        TFKonfiguracja k(typ);
        EXPECT_EQ(k.PageControl1->isTabVisible(TFKonfiguracja::ZakladkaUwierzytelnianie), typ == 3) << typ;
        EXPECT_FALSE(k.PageControl1->isTabVisible(1));
    }
    TFKonfiguracja k(3);
    WartosciKonfiguracji w;
    w.TrybPracy = 1;
    w.DomyslnyUser = 7;
    k.Wypelnij(w);
    EXPECT_FALSE(k.EditSerwer->isEnabled());
    k.RadioSieciowy->click();
    EXPECT_TRUE(k.EditSerwer->isEnabled());
    EXPECT_TRUE(k.ComboUzytkownik->isEnabled());
    k.CheckLogowanie->setChecked(true);
    EXPECT_FALSE(k.ComboUzytkownik->isEnabled());
    WartosciKonfiguracji wynik;
    k.Odczytaj(wynik);
    EXPECT_EQ(wynik.TrybPracy, 2);
    EXPECT_EQ(wynik.DomyslnyUser, 7);
    // No default user chosen: login becomes required.
    k.CheckLogowanie->setChecked(false);
    k.ComboUzytkownik->setCurrentIndex(-1);
    k.Odczytaj(wynik);
    EXPECT_EQ(wynik.WymagaUwierzytelnienia, 1);
}

TEST_F(Konfiguracja, NiedostepnySerwerZostawiaTrybBezposredni) {
    TFMain& o = uruchom();
    const QString lokalna = Wspolne::NazwaBazy;
    // Nothing listens on the loopback's database port.
    const QString serwer = QStringLiteral("127.0.0.1/1:/brak/bazy.gdb");
    edytuj = [&](TFKonfiguracja& k) {
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
        k.RadioSieciowy->click();
        k.EditSerwer->setText(serwer);
    };
    o.akcja("Konfiguracja programu")->trigger();
    EXPECT_EQ(o.TrybPracy, 1);
    EXPECT_EQ(o.panelStatusu(1), QString::fromUtf8("Tryb bezpośredni"));
    EXPECT_EQ(informacje_, QStringList{QString::fromUtf8("Nie udało się połączyć ze zdalnym komputerem:  ") + serwer});
    EXPECT_EQ(o.ustawienia.nazwaSerwera, serwer);
    EXPECT_EQ(Wspolne::NazwaBazy, lokalna);
    EXPECT_TRUE(DMbazy->IBDatabase1.otwarte());
    EXPECT_EQ(zdarzenia7(), 1);
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

// The box of a failed switch to a server comes once direct mode is settled again: nobody may be at
// the screen to close it, and for as long as it stands open polling runs, recordings are read and the
// e-mail sender is watched in the mode the program fell back to.
TEST_F(Konfiguracja, BoxOfAFailedSwitchToAServerStandsOpenWithMonitoringRunning) {
    TFMain& o = uruchom();
    PowiadomieniaOkna powiadomienia(o, *DMbazy, *dmbazy2);
    o.powiadomienia = &powiadomienia;
    struct Odlacz {
        TFMain& o;
        ~Odlacz() { o.powiadomienia = nullptr; }
    } odlacz{o};
    // Client mode first, so that the sender's watch rests until the fallback.
    powiadomienia.nadawca().zmianaTrybu(false);
    const QString serwer = QStringLiteral("127.0.0.1/1:/brak/bazy.gdb");
    edytuj = [&](TFKonfiguracja& k) {
        k.RadioSieciowy->click();
        k.EditSerwer->setText(serwer);
    };
    struct StanPrzyOknie {
        QString tekst;
        int wstrzymania = -1;
        int tryb = 0;
        bool odczytRejestracji = false;
        bool nadawcaPilnowany = false;
        bool bazaOtwarta = false;
    };
    QList<StanPrzyOknie> okna;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        okna << StanPrzyOknie{tekst, DostepDoUrzadzen::Wstrzymania(), o.TrybPracy, AutomatycznyOdczytRejestracji,
                              powiadomienia.nadawca().pilnuje(), DMbazy->IBDatabase1.otwarte()};
        return 0;
    });
    o.akcja("Konfiguracja programu")->trigger();
    ASSERT_EQ(okna.size(), 1);
    EXPECT_EQ(okna[0].tekst, QString::fromUtf8("Nie udało się połączyć ze zdalnym komputerem:  ") + serwer);
    EXPECT_EQ(okna[0].wstrzymania, 0);
    EXPECT_EQ(okna[0].tryb, 1);
    EXPECT_TRUE(okna[0].odczytRejestracji);
    EXPECT_TRUE(okna[0].nadawcaPilnowany);
    EXPECT_TRUE(okna[0].bazaOtwarta);
    EXPECT_EQ(zdarzenia7(), 1);
}

TEST_F(Konfiguracja, ZmianaTrybuPrzelaczaBazePrzyWstrzymanymPrzepytywaniu) {
    TFMain& o = uruchom();
    // The "server" is a copy of the database; the test window reaches "localhost:" through the
    // embedded engine.
    DMbazy->ZamknijBazeProcesy();
    DMbazy->ZamknijBaze();
    ASSERT_TRUE(QFile::copy(plik("DATAnew.gdb"), plik("serwer.gdb")));
    ASSERT_EQ(DMbazy->UstawBaze(QStringLiteral("embedded:") + plik("DATAnew.gdb")), 0);
    auto* test = static_cast<OknoTestowe*>(&o);
    test->otwierane.clear();
    test->wstrzymaniaPrzyOtwieraniu.clear();
    const QString serwer = QStringLiteral("localhost:") + plik("serwer.gdb");
    edytuj = [&](TFKonfiguracja& k) {
        k.RadioSieciowy->click();
        k.EditSerwer->setText(serwer);
    };
    o.akcja("Konfiguracja programu")->trigger();
    EXPECT_EQ(test->otwierane, QStringList{serwer});
    // Polling was held while the database changed.
    EXPECT_EQ(test->wstrzymaniaPrzyOtwieraniu, QList<int>{1});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    EXPECT_EQ(o.TrybPracy, 2);
    EXPECT_EQ(o.panelStatusu(1), QStringLiteral("Tryb sieciowy"));
    EXPECT_TRUE(informacje_.isEmpty());
    // The event went to the database switched to.
    EXPECT_EQ(zdarzenia7(), 1);

    // Back to direct mode: the local database again; the server's name is kept even when edited.
    edytuj = [&](TFKonfiguracja& k) {
        k.RadioBezposredni->click();
        k.EditSerwer->setText(QStringLiteral("inny:/x.gdb"));
    };
    test->otwierane.clear();
    o.akcja("Konfiguracja programu")->trigger();
    EXPECT_EQ(o.TrybPracy, 1);
    EXPECT_EQ(test->otwierane, QStringList{o.ustawienia.Prefix + o.ustawienia.SciezkaDoPlikuBazy});
    EXPECT_EQ(o.ustawienia.nazwaSerwera, serwer);
    EXPECT_EQ(zdarzenia7(), 1);
}

// The chooser offers the port names it is given (a USB adapter's mapped name among them) and an
// empty last entry, and gives back the chosen port's index.
TEST_F(Konfiguracja, WyborPortu) {
    struct Przypadek {
        int wybrany;
        bool ok;
        int wynik;
    };
    for (const Przypadek p : {Przypadek{-1, true, -1}, Przypadek{1, true, 2}, Przypadek{2, true, 4},
                              Przypadek{3, true, -1}, Przypadek{1, false, -1}}) {
        UstawHakDialogow([&](QDialog& d) {
            auto& k = dynamic_cast<TFSetupKom&>(d);
            EXPECT_EQ(k.ComboPort->count(), 4);
            EXPECT_EQ(k.ComboPort->itemText(2), "COM5");
            k.ComboPort->setCurrentIndex(p.wybrany);
            return int(p.ok ? QDialog::Accepted : QDialog::Rejected);
        });
        EXPECT_EQ(WybierzPort({"COM1", "COM3", "COM5"}), p.wynik) << p.wybrany << " " << p.ok;
    }
}
