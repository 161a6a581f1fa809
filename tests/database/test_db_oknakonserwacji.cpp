// The maintenance windows offscreen on real embedded databases: the configuration backup window in
// both directions (with the hold of polling around a restore and a failed backup left open; a backup
// that cannot be written keeps the earlier one and says so; a backup that cannot be used is said and
// restores nothing), the
// optimisation prompt, and a network client's wait window run by its own timers.
#include "bazatestowa.h"
#include "czekanie.h"
#include "dmbazy.h"
#include "etykietalink.h"
#include "komunikaty.h"
#include "kopiakonfiguracji.h"
#include "oknakonserwacji.h"
#include "schemat.h"
#include "srodowiskookien.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {
// Fixture for the maintenance windows, run on a fresh copy of the database for each test. Message
// boxes do not appear: their text is collected in komunikaty_ and answered with 0, so a test can
// check what the user would have been told. A test that opens a window through
// PokazTransmisjeKonfiguracji first installs a dialog hook, which receives the window in place of
// the user, runs its work and hands back its result.
class OknaKonserwacji : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        // A fatal assertion ends only the function it stands in, so a failed copy has to be
        // checked for here before going on.
        if (HasFatalFailure()) return;
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return 0;
        });
    }
    // The hooks outlive a test body while their lambdas refer to its locals and to this fixture,
    // so they are cleared before the base class takes its part down.
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UstawHakOkien(nullptr);
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }
    QStringList komunikaty_;
};

TEST_F(OknaKonserwacji, BackupWindowSavesAndRestoresHoldingPollingAndStaysOpenOnFailure) {
    PolaczenieBazy baza;
    baza.otworz(polaczenie("DATAnew.gdb"));
    {
        ZapytanieBazy q(baza.edycja(), "insert into czujniki (nr_czujnika, nazwa) values (4, 'Rampa')");
        ASSERT_TRUE(WykonajZapis(q));
    }
    QStringList etykiety;
    int wynik = -1;
    // One hook serves all three windows of this test. Each run appends two labels, so the first
    // backup fills entries 0 and 1 and the restore starts at entry 2, while wynik holds the result
    // of the latest run only.
    UstawHakDialogow([&](QDialog& d) {
        // The cast to a reference throws if some other dialog is opened, so a wrong window cannot
        // pass unnoticed.
        auto& w = dynamic_cast<TFTransmisja&>(d);
        etykiety << w.Label2->text();
        w.Wykonaj();
        etykiety << w.Label1->text();
        wynik = w.result();
        return w.result();
    });
    PokazTransmisjeKonfiguracji(baza, true);
    EXPECT_EQ(wynik, QDialog::Accepted);
    EXPECT_EQ(etykiety.value(0), "Wysyłanie");
    EXPECT_TRUE(etykiety.value(1).contains("  1/1")) << etykiety.value(1).toStdString();
    ASSERT_TRUE(QFileInfo::exists(TKopiaKonfiguracji::SciezkaPliku()));

    {
        // The name is changed after the backup, so finding "Rampa" again can only come from the
        // restore.
        ZapytanieBazy q(baza.edycja(), "update czujniki set nazwa = 'Zmieniona'");
        ASSERT_TRUE(WykonajZapis(q));
    }
    QStringList kolejnosc;
    PokazTransmisjeKonfiguracji(
        baza, false, [&] { kolejnosc << "wstrzymaj"; }, [&] { kolejnosc << "wznow"; });
    EXPECT_EQ(kolejnosc, QStringList({"wstrzymaj", "wznow"}));
    EXPECT_EQ(etykiety.value(2), "Odbieranie");
    EXPECT_EQ(wartosc(baza, "select nazwa from czujniki where nr_czujnika = 4"), "Rampa");
    // Ends the transaction the value was read in, so that it is not still open when a table is
    // dropped below.
    baza.przegladanie().commit();

    // A failing backup shows its error and the window stays open.
    {
        ZapytanieBazy q(baza.edycja(), "drop table WYDRUKI");
        ASSERT_TRUE(WykonajZapis(q));
    }
    PokazTransmisjeKonfiguracji(baza, true);
    EXPECT_NE(wynik, QDialog::Accepted);
    // The list is not cleared in this test, so a size of one also shows that the earlier backup
    // and restore raised no message.
    EXPECT_EQ(komunikaty_.size(), 1);
    baza.zamknij();
}

// A restore that failed for some tables says which; the others are restored.
TEST_F(OknaKonserwacji, RestoreWindowNamesTheTablesThatFailed) {
    PolaczenieBazy baza;
    baza.otworz(polaczenie("DATAnew.gdb"));
    {
        ZapytanieBazy q(baza.edycja(), "insert into dokumenty_nrrok (rok, nr) values (2026, 12)");
        ASSERT_TRUE(WykonajZapis(q));
    }
    // 2026 exists with another NR, so its insert hits the key of ROK.
    QDir().mkpath(sciezka("data"));
    QFile f(TKopiaKonfiguracji::SciezkaPliku());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A hand-written backup of two tables with one row each; a row's section is the table name
    // followed by the row number. The table that fails is listed first, so the second one arriving
    // shows that the restore carried on past the failure.
    f.write("[opcje]\r\nileTabel=2\r\nNAZWA1=DOKUMENTY_NRROK\r\nilosc1=1\r\nile_klucz1=2\r\n"
            "NAZWA2=POZIOMY_ALARMOW\r\nilosc2=1\r\nile_klucz2=1\r\n"
            "[DOKUMENTY_NRROK1]\r\nROK=2026\r\nNR=3\r\n"
            "[POZIOMY_ALARMOW1]\r\nNR_POZIOMU=9\r\nNAZWAPOZ=Nocny\r\nOPOZNIENIE=15\r\n");
    f.close();
    UstawHakDialogow([&](QDialog& d) {
        auto& w = dynamic_cast<TFTransmisja&>(d);
        w.Wykonaj();
        return w.result();
    });
    PokazTransmisjeKonfiguracji(baza, false);
    // Comparing the whole list requires a single message, and one that does not name the restored
    // table.
    EXPECT_EQ(komunikaty_, QStringList{"Nie przywrócono tabel: DOKUMENTY_NRROK"});
    EXPECT_EQ(wartosc(baza, "select nazwapoz from poziomy_alarmow where nr_poziomu = 9"), "Nocny");
    baza.zamknij();
}

// "Zapisz aktualną konfigurację" on a full disk: the earlier backup stays byte for byte, the box names
// the file and the reason, and the window stays open.
TEST_F(OknaKonserwacji, KopiaNaPelnymDyskuZostajeAOknoMowiDlaczego) {
    PolaczenieBazy baza;
    baza.otworz(polaczenie("DATAnew.gdb"));
    UstawHakDialogow([&](QDialog& d) {
        auto& w = dynamic_cast<TFTransmisja&>(d);
        w.Wykonaj();
        return w.result();
    });
    PokazTransmisjeKonfiguracji(baza, true);
    QFile f(TKopiaKonfiguracji::SciezkaPliku());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray przed = f.readAll();
    f.close();
    // Guards the later byte comparison against passing on an empty or trivial file.
    ASSERT_GT(przed.size(), 1000);
    {
        // The database must differ from the first backup, otherwise a rewritten file could be
        // identical and the comparison would prove nothing.
        ZapytanieBazy q(baza.edycja(), "insert into czujniki (nr_czujnika, nazwa) values (4, 'Rampa')");
        ASSERT_TRUE(WykonajZapis(q));
    }
    // The hook returns an errno value for the step that should fail and 0 for the others. Only the
    // write step reports a full disk.
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
    });
    int wynik = -1;
    UstawHakDialogow([&](QDialog& d) {
        auto& w = dynamic_cast<TFTransmisja&>(d);
        w.Wykonaj();
        wynik = w.result();
        return w.result();
    });
    PokazTransmisjeKonfiguracji(baza, true);
    // Cleared before the checks, because a failing ASSERT leaves the test at once and TearDown
    // does not reset this hook.
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_NE(wynik, QDialog::Accepted);
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Nie udało się zapisać kopii konfiguracji do pliku " +
                                          QDir::toNativeSeparators(TKopiaKonfiguracji::SciezkaPliku()) + ": "))
        << komunikaty_[0].toStdString();
    EXPECT_TRUE(komunikaty_[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_TRUE(komunikaty_[0].endsWith("Poprzednia kopia konfiguracji została zachowana."));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), przed);
    baza.zamknij();
}

// "Przywróć zapisaną konfigurację" of a backup that cannot be used (missing, empty, cut before its list
// of tables, a folder in its place) says so, naming the file, and touches nothing: polling is not even
// held.
TEST_F(OknaKonserwacji, PrzywrocenieNieuzytecznejKopiiMowiDlaczego) {
    PolaczenieBazy baza;
    baza.otworz(polaczenie("DATAnew.gdb"));
    const QString plik = TKopiaKonfiguracji::SciezkaPliku();
    QDir().mkpath(QFileInfo(plik).path());
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotuj;
        const char* powod;
    };
    // Opening with WriteOnly truncates, so each case replaces what the one before left; the file
    // is closed when f goes out of scope.
    const auto zapisz = [&](const QByteArray& b) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    };
    // The cases share one path and run in order. The folder comes last because zapisz could not
    // open a path occupied by a directory. The expected wording separates a file that cannot be
    // read from one that is read but holds no usable list of tables.
    const Przypadek przypadki[] = {
        {"brak", [&] { QFile::remove(plik); }, "nie można odczytać pliku "},
        {"pusty", [&] { zapisz(""); }, "plik "},
        {"obciety", [&] { zapisz("[opc"); }, "plik "},
        {"bez listy", [&] { zapisz("[CZUJNIKI1]\r\nNR_CZUJNIKA=4\r\nNAZWA=Rampa\r\n"); }, "plik "},
        {"folder", [&] {
             // mkpath cannot create a folder where the previous case's file still stands.
             QFile::remove(plik);
             QDir().mkpath(plik);
         }, "nie można odczytać pliku "},
    };
    const QString przed = wartosc(baza, "select count(*) from czujniki").toString();
    // Ends the reading transaction, so the count after the loop is taken in a new one and would
    // see rows a restore had committed.
    baza.przegladanie().commit();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p.przygotuj();
        komunikaty_.clear();
        // Neither Rejected (0) nor Accepted (1), so a hook that did not run would show up in the
        // check below.
        int wynik = -1;
        UstawHakDialogow([&](QDialog& d) {
            auto& w = dynamic_cast<TFTransmisja&>(d);
            w.Wykonaj();
            wynik = w.result();
            return w.result();
        });
        QStringList kolejnosc;
        PokazTransmisjeKonfiguracji(
            baza, false, [&] { kolejnosc << "wstrzymaj"; }, [&] { kolejnosc << "wznow"; });
        EXPECT_EQ(wynik, QDialog::Rejected);
        // Neither callback ran, so the backup is judged before polling is held.
        EXPECT_TRUE(kolejnosc.isEmpty());
        ASSERT_EQ(komunikaty_.size(), 1);
        EXPECT_TRUE(komunikaty_[0].startsWith(QStringLiteral("Nie przywrócono konfiguracji: ") + p.powod))
            << komunikaty_[0].toStdString();
        EXPECT_TRUE(komunikaty_[0].contains(QDir::toNativeSeparators(plik))) << komunikaty_[0].toStdString();
    }
    EXPECT_EQ(wartosc(baza, "select count(*) from czujniki").toString(), przed);
    baza.zamknij();
}

TEST_F(OknaKonserwacji, OptimisationPromptSitsTopRightAndItsLinksCloseOrHide) {
    TFormInfo okno;
    int optymalizacje = 0;
    okno.optymalizuj = [&] { ++optymalizacje; };
    okno.Przygotuj(1, true, 40, 1200);
    EXPECT_TRUE(okno.isVisible());
    // The window keeps 20 pixels from the right edge given as 1200 and 5 below the top given as
    // 40; 300 pixels wide, it would stand at x = 880, y = 45.
    EXPECT_EQ(okno.pos(), QPoint(1200 - okno.width() - 20, 45));
    EXPECT_TRUE(okno.Memo1->toPlainText().startsWith("Twoja baza nie była dziś optymalizowana."));
    emit okno.UrlLabel1->clicked();
    EXPECT_EQ(optymalizacje, 1);
    emit okno.UrlLabel2->clicked();
    EXPECT_FALSE(okno.isVisible());
    // In this second form the first link only closes the window, so the counter stays at 1.
    okno.Przygotuj(2, false, 40, 1200);
    emit okno.UrlLabel1->clicked();
    EXPECT_EQ(optymalizacje, 1);
    EXPECT_FALSE(okno.isVisible());
}

// The test plays the optimiser through the zamykanie column: 1 asks the client to leave, the
// client answers 2 once disconnected, and 0 lets it return.
TEST_F(OknaKonserwacji, WaitWindowCannotBeClosedAndEndsWhenTheServerIsDone) {
    {
        PolaczenieBazy r;
        Schemat::utworzBaze(r, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
    }
    Wspolne::AdresIP = "127.0.0.8";
    TDMbazy dm;
    ASSERT_EQ(dm.UstawBaze(polaczenie("DATAnew.gdb")), 0);
    ASSERT_EQ(dm.UstawBazeProces(polaczenie("DATAnew.gdb")), 0);
    int postep = 0;
    // This call enters the client's row in procesy, which the updates below need in order to have
    // something to change.
    dm.CzyJestOptymalizacja(postep);
    // Works over its own connection, as a separate program would, and returns the client's
    // zamykanie after the write. It uses EXPECT because ASSERT cannot be used in a lambda that
    // returns a value.
    const auto optymalizator = [&](const char* sql) {
        PolaczenieBazy r;
        r.otworz(polaczenie("datalog.gdb"));
        ZapytanieBazy q(r.edycja(), sql);
        EXPECT_TRUE(WykonajZapis(q));
        return wartosc(r, "select zamykanie from procesy where ipprocesu = '127.0.0.8'").toInt();
    };
    optymalizator("update procesy set zamykanie = 1");

    TfOczekiwanieopty okno(dm);
    // A short interval keeps the test from waiting for the window's normal pace.
    okno.Timersprawdz->setInterval(100);
    okno.show();
    // One deadline covers both waiting loops, so time spent on the disconnection is taken from the
    // reconnection.
    QDeadlineTimer termin(CzasOdpowiedzi(30000));
    while (dm.IBDatabase1.otwarte() && !termin.hasExpired()) obrotCzekania(50);
    ASSERT_FALSE(dm.IBDatabase1.otwarte());
    // Both ways of dismissing a dialog are tried, and the window must stay while the server is
    // busy.
    okno.close();
    okno.reject();
    EXPECT_TRUE(okno.isVisible());
    // Writing progress leaves the client's answer at 2.
    EXPECT_EQ(optymalizator("update procesy set postep = 50"), 2);

    optymalizator("update procesy set zamykanie = 0");
    while (okno.isVisible() && !termin.hasExpired()) obrotCzekania(50);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    // The window reconnects the database as part of finishing, so the caller finds it open again.
    EXPECT_TRUE(dm.IBDatabase1.otwarte());
}
}  // namespace
