// The main window in a temporary program folder on an embedded database: the start-up stages with the
// default settings, the close and what it writes, an unreachable database, the user of the run, the
// commands of the user types and work modes, the close while a polling thread runs, and the close on a
// full disk.

#include "awariabazy.h"
#include "czekanie.h"
#include "dostepurzadzen.h"
#include "komunikatniemodalny.h"
#include "oknoglownetestowe.h"
#include "oknopodglad2.h"

#include "kodowanie.h"
#include "zapiscalegopliku.h"
#include "zastepczyprogram.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QThread>

#include <cerrno>
#include <cstring>

TEST_F(OknoGlowne, BezPlikowIniDochodziDoKoncaTrzeciegoEtapuNaDomyslnych) {
    TFMain& o = okno();
    EXPECT_EQ(o.windowTitle(), "PAVONA-soft v3.10.1");
    EXPECT_TRUE(QFileInfo(plik("data")).isDir());
    EXPECT_TRUE(QFileInfo::exists(plik("trans.txt")));
    EXPECT_TRUE(tresc(plik("RaportSystem.txt")).contains(":   Start Sundrel"));
    EXPECT_TRUE(o.PierwszyOdczytPoUrucomieniu);
    EXPECT_FALSE(o.akcja("Wyszukaj czujniki")->isVisible());

    doTrzeciegoEtapu(o);
    EXPECT_EQ(okno_->otwierane, QStringList{"localhost:" + folder_.path() + "/DATAnew.gdb"});
    EXPECT_TRUE(informacje_.isEmpty()) << informacje_.join('|').toStdString();
    EXPECT_TRUE(loginy_.isEmpty());
    EXPECT_EQ(o.TrybPracy, 1);
    EXPECT_EQ(o.panelStatusu(1), "Tryb bezpośredni");
    EXPECT_EQ(Wspolne::NrUzytkownika, 1);
    EXPECT_EQ(o.panelStatusu(0), " Adm  Adm");
    EXPECT_EQ(o.TypUzytkownika, 3);
    EXPECT_EQ(o.Wygladczujnika, 3);
    EXPECT_TRUE(o.akcja("Duże czujniki")->isChecked());
    EXPECT_EQ(o.ustawienia.kolortemp, 0x0000FFFFu);
    EXPECT_EQ(o.ustawienia.KolorWilg, 0x0000FF00u);
    EXPECT_EQ(o.ustawienia.KolorPodpisu, 0x00FFFFFFu);
    EXPECT_EQ(o.ustawienia.KolorTlaPodpisu, 0x00FF0000u);
    EXPECT_TRUE(o.ustawienia.PrzezroczysteNapisy);
    EXPECT_EQ(o.ustawienia.JestSiatka, 1);
    EXPECT_TRUE(o.ImageLogo->isHidden());
    // No controller in a direct-mode database: the wizard ran and was not completed.
    EXPECT_EQ(kreator_, 1);
    EXPECT_EQ(o.ustawienia.PierwszyStartPoinstalacji, 1);
    EXPECT_FALSE(o.akcja("Wyszukaj czujniki")->isVisible());
    EXPECT_TRUE(o.ZapisacUstawienia);
    EXPECT_TRUE(o.TimerPierwszyOdczyt->isActive());
    EXPECT_TRUE(o.TimerCzas->isActive());
    EXPECT_FALSE(o.Zegarglowny->isActive());
    EXPECT_TRUE(o.FrameWykres->isHidden());
    EXPECT_EQ(o.ImgWykresonoff->property("tag").toInt(), 0);

    o.TimerPierwszyOdczytTimer();
    EXPECT_FALSE(o.TimerPierwszyOdczyt->isActive());
    EXPECT_TRUE(o.Zegarglowny->isActive());
    EXPECT_EQ(o.Zegarglowny->interval(), 1000);
    // Nothing written before the close.
    EXPECT_FALSE(QFileInfo::exists(plik("Kerrowin.ini")));
}

// The start-up's first reading closes a notice left from the start, but not the wait notice of a device
// window opened meanwhile, which holds polling while it talks to its device.
TEST_F(OknoGlowne, PierwszyOdczytZostawiaKomunikatOknaUrzadzenia) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    doTrzeciegoEtapu(o);
    {
        WstrzymaniePrzepytywania w;
        PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
        o.TimerPierwszyOdczytTimer();
        EXPECT_TRUE(IstniejeKomunikatNiemodalny());
        ZamknijKomunikatNiemodalny();
    }
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    o.TimerPierwszyOdczyt->start();
    o.TimerPierwszyOdczytTimer();
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

TEST_F(OknoGlowne, ZamkniecieZapisujeKerrowinWKolejnosciPisarza) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nSensorSort=2\r\npoprawnoscBazy3.10.1=0\r\nPositionH=xyz\r\n"
                                 "wygladczujnika=7\r\nkolortemp=0\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    o.TimerPierwszyOdczytTimer();
    o.SpeedButton12->setChecked(true);

    // No keeps the program running with the scheduler on; Yes closes; a later request asks nothing.
    odpowiedz_ = OdpowiedzNie;
    o.ZadajZamkniecie();
    EXPECT_EQ(pytania_, QStringList{"Czy chcesz zamknąć aplikację?"});
    EXPECT_FALSE(o.trybwychodzenia);
    EXPECT_TRUE(o.Zegarglowny->isActive());
    EXPECT_EQ(koniec.count(), 0);
    odpowiedz_ = OdpowiedzTak;
    o.ZadajZamkniecie();
    EXPECT_EQ(pytania_.size(), 2);
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_TRUE(komunikacja_->KoniecPracy);
    EXPECT_TRUE(o.wychodzenie);
    EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());
    o.ZadajZamkniecie();
    EXPECT_EQ(pytania_.size(), 2);

    const QStringList klucze = kluczeSekcji(plik("Kerrowin.ini"));
    EXPECT_EQ(klucze.first(), "SensorSort");  // another part's key stays where it was
    const QStringList pisarz = klucze.mid(1);
    const QStringList oczekiwane = {
        "MaxStaryOdczyt", "CoIleSekundCzytac", "COIleCzytacRejestracjeKabel", "COIleCzytacRejestracjeQVSA",
        "COIleCzytacRejestracjeKRD", "AutomatycznyOdczytKabla", "PierwszyStartPoinstalacji",
        "WymagaUwierzytelnienia", "SaLuzneCzujniki", "poprawnoscBazy3.10.1", "DomyslnyUser"};
    // The alarm switches the file did not give are not written (the start said they are off).
    ASSERT_EQ(klucze.size(), 64);
    EXPECT_FALSE(klucze.contains("WysylacPocztaAlarmy"));
    EXPECT_FALSE(klucze.contains("WysylacGSM"));
    // Keys that were in the file stay in their lines; the others follow in the writer's order.
    EXPECT_EQ(klucze.mid(1, 4), (QStringList{"poprawnoscBazy3.10.1", "PositionH", "WygladCzujnika", "kolortemp"}));
    QStringList dopisane = klucze.mid(5);
    for (const QString& k : oczekiwane)
        if (k != "poprawnoscBazy3.10.1") {
            ASSERT_FALSE(dopisane.isEmpty());
            EXPECT_EQ(dopisane.takeFirst(), k);
        }
    EXPECT_EQ(klucze.last(), "BuczekWlaczony");
    const PlikIni k(plik("Kerrowin.ini"));
    EXPECT_EQ(k.czytajInt("Parametry", "poprawnoscBazy3.10.1", 0), 1);
    EXPECT_EQ(k.czytajTekst("Parametry", "PositionH", ""), "xyz");
    EXPECT_EQ(k.czytajInt("Parametry", "WygladCzujnika", 0), 3);
    EXPECT_EQ(k.czytajInt("Parametry", "kolortemp", 0), 65535);
    EXPECT_EQ(k.czytajInt("Parametry", "TrybPracy", 0), 1);
    EXPECT_EQ(PlikIni(plik("naprawa.ini")).czytajInt("Opcje", "sound", 0), 1);
    // Direct mode without a configuration backup makes one.
    EXPECT_EQ(kopie_, QList<bool>{true});
    EXPECT_TRUE(tresc(plik("RaportSystem.txt")).contains(":   End Sundrel"));
}

// The start-up's first open refused. A cause that waiting can mend (the server refusing the connection,
// the database shut down) is an outage of the start-up: its line and status text, no box, retries on its
// timer, and the start-up goes on once the database opens; closed meanwhile, the program writes none of
// its files. A cause that waiting cannot mend (no such database) keeps the box and the end, with
// nothing written either.
TEST_F(OknoGlowne, PierwszeOtwarcieBazyCzekaNaSerwerAlboKonczyZKomunikatem) {
    const QString linia = QStringLiteral("Start programu wstrzymany, brak połączenia z bazą danych: ");
    const QString bazaWylaczona = plik("wylaczona.gdb");
    ASSERT_TRUE(QFile::copy(plik("DATAnew.gdb"), bazaWylaczona));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(bazaWylaczona, &wyjscie)) << wyjscie.toStdString();
    const struct {
        const char* nazwa;
        QByteArray ustawienia;
        bool czeka;
        const char* slowa;       // in the line or in Errorlog.txt
        bool powrot;             // the database comes back while the start-up waits
    } przypadki[] = {
        // Port 1 on loopback refuses at once.
        {"refusing server", "[Parametry]\r\nPrefix=127.0.0.1/1:\r\n", true, "Failed to establish a connection", false},
        {"shut down", "[Parametry]\r\nPrefix=embedded:\r\nSciezkaDoPlikuBazy=" + bazaWylaczona.toUtf8() + "\r\n", true,
         "shutdown", true},
        {"no such database",
         "[Parametry]\r\nPrefix=embedded:\r\nSciezkaDoPlikuBazy=" + plik("brak.gdb").toUtf8() + "\r\n", false,
         "brak.gdb", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        zapisz(plik("ustawienia.ini"), p.ustawienia);
        zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nTlo=x\r\n");
        zapisz(plik("default.qvp"), "pulpit\r\n");
        QFile::remove(plik("RaportSystem.txt"));
        QFile::remove(plik("Errorlog.txt"));
        informacje_.clear();
        TFMain& o = okno();
        LicznikZamkniec koniec(o);
        o.Timer1Timer();
        EXPECT_FALSE(o.Timerstart->isActive());
        EXPECT_TRUE(QFileInfo::exists(plik("Errorlog.txt")));
        EXPECT_TRUE(QString::fromUtf8(tresc(plik("Errorlog.txt"))).contains(QLatin1String(p.slowa)))
            << tresc(plik("Errorlog.txt")).toStdString();
        const auto log = [&] { return Kodowanie::zPliku(tresc(plik("RaportSystem.txt"))); };
        if (p.czeka) {
            EXPECT_TRUE(informacje_.isEmpty()) << informacje_.join('|').toStdString();
            EXPECT_FALSE(o.BazaNieOtwarta);
            EXPECT_FALSE(o.Timerwyjscie->isActive());
            ASSERT_TRUE(o.TimerBazaStartu->isActive());
            EXPECT_EQ(o.panelStatusu(2), "Brak połączenia z bazą danych");
            EXPECT_FALSE(o.menuBar()->isEnabled());
            // Still refused: the tick tries and waits on, with its one line.
            o.TimerBazaStartuTimer();
            EXPECT_TRUE(o.TimerBazaStartu->isActive());
            EXPECT_EQ(log().count(linia), 1) << log().toStdString();
            EXPECT_TRUE(log().section(linia, 1).contains(QLatin1String(p.slowa))) << log().toStdString();
        } else {
            EXPECT_EQ(informacje_.size(), 1) << informacje_.join('|').toStdString();
            EXPECT_TRUE(informacje_.value(0).startsWith("Nie powiodło się otwarcie bazy danych"))
                << informacje_.join('|').toStdString();
            EXPECT_TRUE(o.BazaNieOtwarta);
            EXPECT_FALSE(o.TimerBazaStartu->isActive());
            ASSERT_TRUE(o.Timerwyjscie->isActive());
            EXPECT_FALSE(log().contains(linia)) << log().toStdString();
        }
        if (p.powrot) {
            ASSERT_TRUE(awariabazy::WlaczBaze(bazaWylaczona, &wyjscie)) << wyjscie.toStdString();
            o.TimerBazaStartuTimer();
            EXPECT_FALSE(o.TimerBazaStartu->isActive());
            // The start-up went on from the open: the schema, then the user and the desktop.
            EXPECT_EQ(Wspolne::NazwaBazy, "embedded:" + bazaWylaczona);
            ASSERT_TRUE(o.Timerstart->isActive());
            o.TimerstartTimer();
            EXPECT_EQ(Wspolne::NrUzytkownika, 1);
            EXPECT_TRUE(o.ZapisacUstawienia);
            EXPECT_TRUE(o.TimerPierwszyOdczyt->isActive());
            EXPECT_TRUE(o.menuBar()->isEnabled());
            EXPECT_TRUE(o.panelStatusu(2).isEmpty()) << o.panelStatusu(2).toStdString();
            EXPECT_TRUE(informacje_.isEmpty()) << informacje_.join('|').toStdString();
            EXPECT_EQ(log().count("Start programu: Połączenie z bazą danych przywrócone po "), 1) << log().toStdString();
            DMbazy->ZamknijBaze();
            continue;
        }
        // Closed before the start-up got the database: nothing written.
        if (p.czeka)
            o.ZamknijCicho();
        else
            o.TimerwyjscieTimer();
        EXPECT_EQ(koniec.count(), 1);
        EXPECT_TRUE(pytania_.isEmpty());
        EXPECT_EQ(tresc(plik("Kerrowin.ini")), "[Parametry]\r\nTlo=x\r\n");
        EXPECT_EQ(tresc(plik("default.qvp")), "pulpit\r\n");
        EXPECT_FALSE(QFileInfo::exists(plik("naprawa.ini")));
        EXPECT_TRUE(kopie_.isEmpty());
        const QByteArray b = tresc(plik("RaportSystem.txt"));
        EXPECT_TRUE(b.contains("Start Sundrel"));
        EXPECT_TRUE(b.contains("End Sundrel"));
    }
}

TEST_F(OknoGlowne, AnulowaneLogowanieZamykaBezZapisu) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nWymagaUwierzytelnienia=1\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    EXPECT_EQ(loginy_.size(), 1);
    EXPECT_FALSE(o.ZapisacUstawienia);
    EXPECT_FALSE(o.TimerPierwszyOdczyt->isActive());
    ASSERT_TRUE(o.Timerwyjscie->isActive());
    o.TimerwyjscieTimer();
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_TRUE(pytania_.isEmpty());
    EXPECT_EQ(tresc(plik("Kerrowin.ini")), "[Parametry]\r\nWymagaUwierzytelnienia=1\r\n");
}

// ---- the user of the run ----

struct PrzypadekUzytkownika {
    const char* opis;
    QStringList parametry;
    int wymaga;          // WymagaUwierzytelnienia
    int domyslny;        // DomyslnyUser
    int znacznik;        // user number of the restart mark, 0 none
    qint64 wiekZnacznika;  // ms between the mark and the start
    int oczekiwany;      // user number, -1 none (login window cancelled)
    QStringList loginy;  // login names preselected in the login windows shown
};

class UzytkownikStartu : public OknoGlowne, public ::testing::WithParamInterface<PrzypadekUzytkownika> {};

TEST_P(UzytkownikStartu, UstalaUzytkownika) {
    const PrzypadekUzytkownika& p = GetParam();
    otworzBaze();
    dodajUzytkownika(5, 1, "jkow", 1);
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    if (p.znacznik) {
        ZapiszZnacznikRestartu(p.znacznik);
        Zegar::przesun(p.wiekZnacznika);
    }
    TFMain& o = okno(p.parametry);
    o.ustawienia.WymagaUwierzytelnienia = p.wymaga;
    o.ustawienia.DomyslnyUser = p.domyslny;
    EXPECT_EQ(o.UstalUzytkownika(), p.oczekiwany);
    EXPECT_EQ(loginy_, p.loginy);
    if (p.oczekiwany == 5) {
        EXPECT_EQ(Wspolne::NazwaUzytkownika, "Jan  Kowalski5");
        // The rights are read for the default user, not on the command-line path.
        EXPECT_EQ(Wspolne::PrawaUzytkownika, p.parametry.isEmpty() ? 1 : 0);
    }
    // The mark serves one start at most.
    EXPECT_FALSE(PlikIni(plik("naprawa.ini")).maKlucz("Opcje", "backParamCzas") && p.parametry.value(0) == "U");
}

INSTANTIATE_TEST_SUITE_P(
    Przypadki, UzytkownikStartu,
    ::testing::Values(
        PrzypadekUzytkownika{"restart po optymalizacji", {"U", "5"}, 1, 1, 5, 60000, 5, {}},
        PrzypadekUzytkownika{"bez znacznika tylko wybor", {"U", "5"}, 1, 1, 0, 0, -1, {"jkow"}},
        PrzypadekUzytkownika{"znacznik przeterminowany", {"U", "5"}, 1, 1, 5, 11 * 60000, -1, {"jkow"}},
        PrzypadekUzytkownika{"znacznik innego uzytkownika", {"U", "5"}, 1, 1, 1, 1000, -1, {"jkow"}},
        PrzypadekUzytkownika{"bez znacznika i bez wymogu", {"U", "5"}, 0, 1, 0, 0, 1, {}},
        PrzypadekUzytkownika{"U z nieliczba", {"U", "abc"}, 0, 1, 0, 0, 1, {}},
        PrzypadekUzytkownika{"U z brakujacym uzytkownikiem", {"U", "9"}, 1, 1, 9, 1000, -1, {""}},
        PrzypadekUzytkownika{"domyslny", {}, 0, 5, 0, 0, 5, {}},
        PrzypadekUzytkownika{"brak domyslnego", {}, 0, 7, 0, 0, -1, {""}},
        PrzypadekUzytkownika{"wymagane logowanie", {}, 1, 1, 0, 0, -1, {""}}),
    [](const ::testing::TestParamInfo<PrzypadekUzytkownika>& i) { return "p" + std::to_string(i.index); });

TEST_F(OknoGlowne, DomyslnyUzytkownikDostajePrawa) {
    otworzBaze();
    dodajUzytkownika(5, 1, "jkow", 1);
    TFMain& o = okno();
    o.ustawienia.DomyslnyUser = 5;
    EXPECT_EQ(o.UstalUzytkownika(), 5);
    EXPECT_EQ(Wspolne::PrawaUzytkownika, 1);
}

// The database lost under the user's read (here shut down; a silent server's call that the guard cut
// is lost the same way) is no answer: the start-up is told so instead of getting the login window,
// and applying a user it cannot read changes no command. A user the database answered does not exist
// still gets the login window.
TEST_F(OknoGlowne, UzytkownikNaUtraconymPolaczeniuToNieBrakUzytkownika) {
    otworzBaze();
    dodajUzytkownika(5, 1, "jkow", 1);
    dodajUzytkownika(6, 0, "ogr", 0);
    TFMain& o = okno({"U", "5"});
    o.ustawienia.DomyslnyUser = 5;
    o.ZmianaUzytkownika(6);
    ASSERT_EQ(o.TypUzytkownika, 0);
    ZapiszZnacznikRestartu(5);
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
    for (int proba = 0; proba < 2; ++proba) {
        std::optional<QString> utrata;
        EXPECT_EQ(o.UstalUzytkownika(&utrata), 0);
        ASSERT_TRUE(utrata);
        EXPECT_TRUE(utrata->contains("shutdown")) << utrata->toStdString();
        utrata.reset();
        EXPECT_FALSE(o.ZmianaUzytkownika(5, &utrata));
        EXPECT_TRUE(utrata);
        EXPECT_EQ(o.TypUzytkownika, 0);
        EXPECT_FALSE(wlaczona(o.akcja("Konfiguruj czujnik")));
    }
    EXPECT_TRUE(loginy_.isEmpty());

    // Back: the command-line user of the restart is logged in, its mark read at the first try.
    ASSERT_TRUE(awariabazy::WlaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
    ASSERT_EQ(DMbazy->UstawBaze(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb"))), 0);
    std::optional<QString> utrata;
    EXPECT_EQ(o.UstalUzytkownika(&utrata), 5);
    EXPECT_FALSE(utrata);
    EXPECT_TRUE(o.ZmianaUzytkownika(5, &utrata));
    EXPECT_EQ(o.TypUzytkownika, 1);
    EXPECT_TRUE(loginy_.isEmpty());

    // A default user that does not exist: the login window, as before.
    TFMain& bez = okno();
    bez.ustawienia.DomyslnyUser = 7;
    EXPECT_EQ(bez.UstalUzytkownika(&utrata), -1);
    EXPECT_FALSE(utrata);
    EXPECT_EQ(loginy_, QStringList{""});
}

// The start-up meets the database lost at the user's read: one outage line, the window takes no
// command, no login window; each tick of its timer opens the database again, and once that works
// the start-up goes on where it stopped and hands over to the scheduler.
TEST_F(OknoGlowne, StartCzekaNaBazeIIdzieDalejGdzieStanal) {
    TFMain& o = okno();
    o.Timer1Timer();
    ASSERT_TRUE(o.Timerstart->isActive());
    const QString plikBazy = plik("DATAnew.gdb");
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    o.TimerstartTimer();
    EXPECT_TRUE(o.TimerBazaStartu->isActive());
    EXPECT_FALSE(o.TimerPierwszyOdczyt->isActive());
    EXPECT_FALSE(o.TimerAwaria->isActive());
    EXPECT_FALSE(o.ZapisacUstawienia);
    EXPECT_FALSE(o.menuBar()->isEnabled());
    EXPECT_FALSE(o.centralWidget()->isEnabled());
    EXPECT_EQ(o.panelStatusu(2), "Brak połączenia z bazą danych");
    EXPECT_TRUE(loginy_.isEmpty());
    EXPECT_TRUE(informacje_.isEmpty()) << informacje_.join('|').toStdString();
    const QString linia = QStringLiteral("Start programu wstrzymany, brak połączenia z bazą danych: ");
    // Still shut down: the tick tries and waits on.
    o.TimerBazaStartuTimer();
    o.TimerBazaStartuTimer();
    EXPECT_TRUE(o.TimerBazaStartu->isActive());
    QString log = Kodowanie::zPliku(tresc(plik("RaportSystem.txt")));
    EXPECT_EQ(log.count(linia), 1) << log.toStdString();
    EXPECT_TRUE(log.contains("shutdown")) << log.toStdString();

    ASSERT_TRUE(awariabazy::WlaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    o.TimerBazaStartuTimer();
    EXPECT_FALSE(o.TimerBazaStartu->isActive());
    EXPECT_EQ(Wspolne::NrUzytkownika, 1);
    EXPECT_EQ(o.TypUzytkownika, 3);
    EXPECT_EQ(o.panelStatusu(0), " Adm  Adm");
    EXPECT_TRUE(o.panelStatusu(2).isEmpty()) << o.panelStatusu(2).toStdString();
    EXPECT_TRUE(o.ZapisacUstawienia);
    EXPECT_TRUE(o.TimerPierwszyOdczyt->isActive());
    EXPECT_TRUE(o.TimerCzas->isActive());
    EXPECT_TRUE(o.TimerAwaria->isActive());
    EXPECT_TRUE(o.menuBar()->isEnabled());
    EXPECT_TRUE(o.centralWidget()->isEnabled());
    EXPECT_TRUE(loginy_.isEmpty());
    log = Kodowanie::zPliku(tresc(plik("RaportSystem.txt")));
    EXPECT_EQ(log.count(linia), 1) << log.toStdString();
    EXPECT_EQ(log.count("Start programu: Połączenie z bazą danych przywrócone po "), 1) << log.toStdString();
}

TEST_F(OknoGlowne, BezProgramuNaprawyOptymalizacjaGoNazywaIProgramZostaje) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    informacje_.clear();
    o.akcja("Optymalizacja bazy danych")->trigger();
    EXPECT_EQ(koniec.count(), 0);
    ASSERT_EQ(informacje_.size(), 1);
    EXPECT_TRUE(informacje_[0].startsWith("Brak programu mendwell")) << informacje_[0].toStdString();
    EXPECT_FALSE(QFile::exists(plik("naprawa.ini")) && PlikIni(plik("naprawa.ini")).czytajInt("Opcje", "backParam", 0));
}

TEST_F(OknoGlowne, BrakujacyProgramAdministracjiNazwanyWKomunikacie) {
    TFMain& o = okno();
    o.akcja("Administrator praw")->trigger();
    ASSERT_EQ(informacje_.size(), 1);
    EXPECT_EQ(informacje_[0], "Brak programu wardhall w folderze programu " + folder_.path());
}

TEST_F(OknoGlowne, ZamkniecieDoOptymalizacjiZostawiaZnacznikIKopiiNieRobi) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    // The repair program, which the close starts.
    zapisz(plik("mendwell"), "#!/bin/sh\nexit 0\n");
    QFile(plik("mendwell")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    o.Optymalizacjabazydanych1Click();
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_TRUE(pytania_.isEmpty());
    EXPECT_TRUE(kopie_.isEmpty());
    const PlikIni naprawa(plik("naprawa.ini"));
    EXPECT_EQ(naprawa.czytajInt("Opcje", "backParam", 0), 1);
    EXPECT_EQ(naprawa.czytajInt("Opcje", "sound", -1), 0);
    EXPECT_TRUE(ZuzyjZnacznikRestartu(1));
    EXPECT_FALSE(ZuzyjZnacznikRestartu(1));
}

// ---- commands of the user types and work modes ----

struct PrzypadekTypu {
    int typ;
    int tryb;
};

class TypyUzytkownikow : public OknoGlowne, public ::testing::WithParamInterface<PrzypadekTypu> {};

TEST_P(TypyUzytkownikow, WlaczaIUkrywaPolecenia) {
    const auto [typ, tryb] = GetParam();
    otworzBaze();
    dodajUzytkownika(5, typ, "u5");
    TFMain& o = okno();
    auto* kafel = new TOknoPodglad2;
    o.listaOkien << kafel;
    o.UstawTrybPracy(static_cast<uint8_t>(tryb));
    o.ZmianaUzytkownika(5);
    EXPECT_EQ(o.TypUzytkownika, typ);
    const bool pelny = typ != 0;
    const bool bezposredni = tryb == 1;

    // Enabled state per command: restricted users lose the configuration commands; the wizards need
    // direct mode as well; the device commands of the work mode stay as the mode set them.
    const struct {
        const char* nazwa;
        bool wlaczona;
    } wlaczenia[] = {
        {"Konfiguruj czujnik", pelny},
        {"Planowane wyłączenie alarmów", pelny},
        {"Nowy czujnik", pelny},
        {"Konfiguracja programu", pelny},
        {"Wyszukaj czujniki", pelny},
        {"Nowa centralka", pelny},
        {"Umieść czujnik", pelny},
        {"Lista czujników", pelny},
        {"Lista centralek", pelny},
        {"Archiwum", pelny},
        {"Usuń czujnik", pelny},
        {"Ustawienia wydruku", pelny},
        {"Wygląd", pelny},
        {"Poziomy alarmów", pelny},
        {"Grupy poziomów alarmowych", pelny},
        {"Grupy godzin rejestracji", pelny},
        {"Grupy czujników", true},
        {"Dodaj czujniki", pelny && bezposredni},
        {"Dodaj rejestrator", pelny && bezposredni},
        {"Import rejestracji z plików stron", bezposredni},
        {"Wykonaj odczyt", bezposredni},
        {"Powiadamianie o alarmach przez E-mail", bezposredni},
        {"Konfiguracja GSM", bezposredni},
    };
    for (const auto& w : wlaczenia) {
        QAction* a = o.akcja(QString::fromUtf8(w.nazwa));
        ASSERT_NE(a, nullptr) << w.nazwa;
        EXPECT_EQ(wlaczona(a), w.wlaczona) << w.nazwa;
    }
    const struct {
        const char* nazwa;
        bool widoczna;
    } widocznosci[] = {
        {"Opcje serwisowe", typ == 3},
        {"Wykaz poziomu sygnału", pelny},
        {"Optymalizacja bazy danych", bezposredni},
        {"Nowy czujnik", false},  // hidden by the form whatever the user
        {"Wyszukaj czujniki", false},
    };
    for (const auto& w : widocznosci) EXPECT_EQ(o.akcja(QString::fromUtf8(w.nazwa))->isVisible(), w.widoczna) << w.nazwa;
    EXPECT_EQ(o.panelStatusu(1), bezposredni ? "Tryb bezpośredni" : "Tryb sieciowy");
    for (QWidget* b : o.PrzyciskiTrybuBezposredniego) EXPECT_EQ(b->isHidden(), !bezposredni);
    EXPECT_EQ(kafel->MoveWho(), pelny ? TOknoPodglad2::mwSelf : TOknoPodglad2::mwNone);
}

INSTANTIATE_TEST_SUITE_P(Typy, TypyUzytkownikow,
                         ::testing::Values(PrzypadekTypu{0, 1}, PrzypadekTypu{1, 1}, PrzypadekTypu{2, 1},
                                           PrzypadekTypu{3, 1}, PrzypadekTypu{0, 2}, PrzypadekTypu{3, 2}),
                         [](const ::testing::TestParamInfo<PrzypadekTypu>& i) {
                             return "typ" + std::to_string(i.param.typ) + "_tryb" + std::to_string(i.param.tryb);
                         });

TEST_F(OknoGlowne, ZmianaNaUzytkownikaZWiekszymiPrawamiIZPowrotem) {
    otworzBaze();
    dodajUzytkownika(5, 0, "u5");
    TFMain& o = okno();
    o.ZmianaUzytkownika(1);  // "Adm", type 3
    EXPECT_TRUE(o.akcja("Opcje serwisowe")->isVisible());
    o.ZmianaUzytkownika(5);
    EXPECT_FALSE(o.akcja("Opcje serwisowe")->isVisible());
    EXPECT_FALSE(o.akcja("Lista czujników")->isEnabled());
    o.ZmianaUzytkownika(1);
    EXPECT_TRUE(o.akcja("Lista czujników")->isEnabled());
    EXPECT_TRUE(o.akcja("Administrator praw")->isVisible());
}

// A row without a role (-1) must not keep the commands of the user logged in before it.
TEST_F(OknoGlowne, UzytkownikBezRoliMaNajmniejszePrawa) {
    otworzBaze();
    dodajUzytkownika(5, -1, "u5");
    TFMain& o = okno();
    o.ZmianaUzytkownika(1);  // "Adm", type 3
    ASSERT_TRUE(o.akcja("Lista czujników")->isEnabled());
    o.ZmianaUzytkownika(5);
    EXPECT_EQ(o.TypUzytkownika, 0);
    EXPECT_FALSE(o.akcja("Lista czujników")->isEnabled());
    EXPECT_FALSE(o.akcja("Konfiguracja programu")->isEnabled());
    EXPECT_FALSE(o.akcja("Opcje serwisowe")->isVisible());
    EXPECT_FALSE(o.akcja("Wykaz poziomu sygnału")->isVisible());
}

// The user administration program gets the access code of the settings (default "zolm") and the open
// database's connection string as one argument, blanks and all. A stand-in program in the program
// folder records what it was given.
TEST_F(OknoGlowne, AdministratorPrawStartujeProgramZKodemIBaza) {
    ASSERT_TRUE(ZapiszZastepce(plik("wardhall")));
    const QString poprzednia = Wspolne::NazwaBazy;
    Wspolne::NazwaBazy = "embedded:" + plik("dane z odstępem/DATAnew.gdb");
    TFMain& o = okno();
    const auto argumenty = [&]() {
        QElapsedTimer t;
        t.start();
        QByteArray zapis;
        while (!ZapisCaly(zapis = ZapisZastepcy(folder_.path()), 2) && t.elapsed() < CzasOdpowiedzi(30000)) QThread::msleep(20);
        EXPECT_TRUE(ZapisCaly(zapis, 2)) << ProcesyZastepcy(plik("wardhall")).toStdString();
        QFile::remove(plik("argumenty.txt"));
        return ArgumentyZapisu(zapis);
    };
    o.Administratorpraw1Click();
    EXPECT_EQ(argumenty(), (QStringList{"zolm", Wspolne::NazwaBazy}));
    ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Parametry", "KodAdministracji", "Kod-9"));
    o.Administratorpraw1Click();
    EXPECT_EQ(argumenty(), (QStringList{"Kod-9", Wspolne::NazwaBazy}));
    Wspolne::NazwaBazy = poprzednia;
}

TEST_F(OknoGlowne, AnulowanaZmianaUzytkownikaZostawiaBiezacego) {
    otworzBaze();
    TFMain& o = okno();
    Wspolne::NrUzytkownika = 1;
    Wspolne::NazwaUzytkownika = "Adm  Adm";
    Wspolne::PrawaUzytkownika = 1;
    o.ZmianaUzytkownika(1);
    o.PanelLogowanieClick();
    EXPECT_EQ(loginy_.size(), 1);
    EXPECT_EQ(Wspolne::NrUzytkownika, 1);
    EXPECT_EQ(Wspolne::NazwaUzytkownika, "Adm  Adm");
    EXPECT_EQ(Wspolne::PrawaUzytkownika, 1);
    EXPECT_EQ(o.panelStatusu(0), " Adm  Adm");
    EXPECT_FALSE(WczytywaniePulpitu);
}

TEST_F(OknoGlowne, InstalacjaArchiwalnaBezLogowaniaIBezZapisu) {
    zapisz(plik("archivstatus.ini"), "[Opcje]\r\nIsArchive=1\r\n");
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    EXPECT_TRUE(Wspolne::TrybArchiwum);
    EXPECT_FALSE(QFileInfo::exists(plik("data")));
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    EXPECT_EQ(Wspolne::NrUzytkownika, 1);
    EXPECT_EQ(o.TypUzytkownika, 3);
    EXPECT_TRUE(loginy_.isEmpty());
    EXPECT_EQ(kreator_, 0);
    for (const char* n : {"Konfiguruj czujnik", "Wykonaj odczyt", "Wykaz poziomu sygnału", "Planowane wyłączenie alarmów",
                          "Dodaj czujniki", "Nowa centralka", "Dodaj rejestrator", "Postęp rejestracji", "Ustawienia",
                          "Opcje serwisowe"})
        EXPECT_FALSE(o.akcja(QString::fromUtf8(n))->isVisible()) << n;
    EXPECT_FALSE(wlaczona(o.akcja("Nowy czujnik")));
    EXPECT_TRUE(o.PanelLogowanie->isHidden());
    EXPECT_TRUE(o.akcja("Lista czujników")->isEnabled());
    o.ZadajZamkniecie();
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_TRUE(pytania_.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(plik("Kerrowin.ini")));
    EXPECT_FALSE(QFileInfo::exists(plik("naprawa.ini")));
    EXPECT_FALSE(QFileInfo::exists(plik("RaportSystem.txt")));
}

// ---- the close while a polling thread runs ----

namespace {
// A polling thread that ends only when the test lets it, whatever it is asked.
class WatekTestowy : public QThread {
public:
    std::atomic<bool> wolno{false};
    std::atomic<bool> poproszony{false};

protected:
    void run() override {
        while (!wolno) {
            if (isInterruptionRequested()) poproszony = true;
            QThread::msleep(2);
        }
    }
};
}  // namespace

TEST_F(OknoGlowne, ZamkniecieCzekaNaKoniecWatkuTakzePo16Probach) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    o.TimerPierwszyOdczytTimer();
    WatekTestowy watek;
    watek.start();
    o.JestWatek = true;
    o.iloscwatkow = 1;
    o.mojwatek = &watek;

    o.ZadajZamkniecie();
    EXPECT_EQ(pytania_.size(), 1);
    EXPECT_EQ(koniec.count(), 0);
    EXPECT_TRUE(o.Timerwyjscie->isActive());
    EXPECT_FALSE(o.Zegarglowny->isActive());
    EXPECT_TRUE(komunikacja_->KoniecPracy);
    ASSERT_TRUE(IstniejeKomunikatNiemodalny());
    EXPECT_TRUE(FKomunikat()->Label1->text().contains("Proszę zaczekać na zamknięcie systemu PAVONA-soft"));
    // The retries go on past the sixteenth while the thread runs; the database stays open.
    for (int i = 0; i < 20; ++i) o.TimerwyjscieTimer();
    EXPECT_EQ(o.TimerwyjscieTag, 20);
    EXPECT_EQ(koniec.count(), 0);
    EXPECT_TRUE(o.Timerwyjscie->isActive());
    EXPECT_TRUE(DMbazy->IBDatabase1.otwarte());
    EXPECT_EQ(pytania_.size(), 1);
    QElapsedTimer prosba;
    prosba.start();
    while (!watek.poproszony && prosba.elapsed() < CzasOdpowiedzi()) QThread::msleep(2);
    EXPECT_TRUE(watek.poproszony);

    // The thread object has ended (its end handler has not run yet): the next retry closes.
    watek.wolno = true;
    ASSERT_TRUE(watek.wait(CzasOdpowiedzi(5000)));
    o.TimerwyjscieTimer();
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());
}

TEST_F(OknoGlowne, ZamkniecieKonczySieGdyWatekSieSkonczyl) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    WatekTestowy watek;
    watek.start();
    o.iloscwatkow = 1;
    o.mojwatek = &watek;
    o.ZadajZamkniecie();
    o.TimerwyjscieTimer();
    EXPECT_EQ(koniec.count(), 0);
    // The thread's end handler lowers the count: the next retry closes without a question.
    watek.wolno = true;
    ASSERT_TRUE(watek.wait(CzasOdpowiedzi(5000)));
    o.iloscwatkow = 0;
    o.JestWatek = false;
    o.TimerwyjscieTimer();
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_EQ(pytania_.size(), 1);
    EXPECT_EQ(kopie_, QList<bool>{true});
}

TEST_F(OknoGlowne, OdmowaPrzyWatkuWznawiaPrzepytywanie) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    doTrzeciegoEtapu(o);
    o.TimerPierwszyOdczytTimer();
    o.iloscwatkow = 1;
    odpowiedz_ = OdpowiedzNie;
    o.ZadajZamkniecie();
    EXPECT_FALSE(o.Timerwyjscie->isActive());
    EXPECT_FALSE(o.trybwychodzenia);
    EXPECT_TRUE(o.Zegarglowny->isActive());
    EXPECT_FALSE(komunikacja_->KoniecPracy);
    o.iloscwatkow = 0;
}

// A stop signal of the system closes without the question; with a modal window open the window is
// closed first and the close runs only after its caller's loop has returned.
TEST_F(OknoGlowne, ZamkniecieNaSygnalBezPytaniaPoPowrocieOknaModalnego) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    o.TimerPierwszyOdczytTimer();

    QDialog dialog(&o);
    dialog.setModal(true);
    QTimer::singleShot(0, &o, [&] { o.ZamknijNaSygnal(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(koniec.count(), 0);
    EXPECT_TRUE(DMbazy->IBDatabase1.otwarte());

    czekajAz([&] { return koniec.count() != 0; }, 10000);
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_TRUE(pytania_.isEmpty()) << pytania_.join('|').toStdString();
    EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());
    EXPECT_EQ(PlikIni(plik("Kerrowin.ini")).czytajInt("Parametry", "poprawnoscBazy3.10.1", 0), 1);
    EXPECT_TRUE(tresc(plik("RaportSystem.txt")).contains(":   End Sundrel"));
    // A second signal after the close changes nothing.
    o.ZamknijNaSygnal();
    EXPECT_EQ(koniec.count(), 1);
}

namespace {
// A settings file that cannot be written at the close (here its name is taken by a folder) is named
// with the reason in the shared box, which a close asked by a stop signal may log instead; the close
// itself goes on as before, and the file keeps what it held.
class NiezapisywalnyKerrowin : public OknoGlowne {
protected:
    void zamknij(bool sygnal) {
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
        zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nMaxStaryOdczyt=37\r\n");
        TFMain& o = okno();
        LicznikZamkniec koniec(o);
        doTrzeciegoEtapu(o);
        o.TimerPierwszyOdczytTimer();
        ASSERT_EQ(o.ustawienia.MaxStaryOdczyt, 37);
        o.ustawienia.MaxStaryOdczyt = 41;
        ASSERT_TRUE(QFile::rename(plik("Kerrowin.ini"), plik("Kerrowin.bak")));
        ASSERT_TRUE(QDir().mkdir(plik("Kerrowin.ini")));
        informacje_.clear();

        odpowiedz_ = OdpowiedzTak;
        if (sygnal)
            o.ZamknijNaSygnal();
        else
            o.ZadajZamkniecie();
        czekajAz([&] { return koniec.count() != 0; }, 10000);
        EXPECT_EQ(koniec.count(), 1);
        EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());
        EXPECT_TRUE(tresc(plik("RaportSystem.txt")).contains(":   End Sundrel"));
        const QString poczatek = "Nie udało się zapisać ustawień programu do pliku " +
                                 QDir::toNativeSeparators(plik("Kerrowin.ini")) + ": ";
        const QStringList box = informacje_.filter(poczatek);
        const bool wLogu = Kodowanie::zPliku(tresc(plik("RaportSystem.txt"))).contains(poczatek);
        ASSERT_TRUE(box.size() == 1 || (sygnal && wLogu)) << informacje_.join('|').toStdString();
        if (!box.isEmpty()) {
            // The reason follows the file's name.
            EXPECT_GT(box[0].indexOf("\r\n"), poczatek.size()) << box[0].toStdString();
            EXPECT_TRUE(box[0].endsWith("Ustawienia zmienione od uruchomienia programu nie zostały zachowane."));
        }
        // Nothing else was said.
        EXPECT_EQ(informacje_.size(), box.size()) << informacje_.join('|').toStdString();
        ASSERT_TRUE(QDir().rmdir(plik("Kerrowin.ini")));
        ASSERT_TRUE(QFile::rename(plik("Kerrowin.bak"), plik("Kerrowin.ini")));
        EXPECT_EQ(PlikIni(plik("Kerrowin.ini")).czytajInt("Parametry", "MaxStaryOdczyt", 0), 37);
    }
};
}  // namespace

TEST_F(NiezapisywalnyKerrowin, ZamkniecieNazywaPlikIPowod) { zamknij(false); }

namespace {
// The close on a full disk: every file it rewrites (the settings, the repair settings, the desktop)
// keeps the bytes it held, and each failure is said with the file and the reason: in boxes for a close
// the user asked for, in the system log for a close on a stop signal.
class ZamkniecieNaPelnymDysku : public OknoGlowne {
protected:
    void zamknij(bool sygnal) {
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
        zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nMaxStaryOdczyt=37\r\nWysylacPocztaAlarmy=1\r\nWysylacGSM=1\r\n");
        zapisz(plik("naprawa.ini"), "[Opcje]\r\nsound=1\r\nCopiesToKeep=7\r\n");
        TFMain& o = okno();
        LicznikZamkniec koniec(o);
        doTrzeciegoEtapu(o);
        o.TimerPierwszyOdczytTimer();
        ASSERT_TRUE(o.ZapisacUstawienia);
        // The files as the start left them: the close must leave exactly these.
        const QStringList nazwy = {"Kerrowin.ini", "naprawa.ini", "default.qvp"};
        zapisz(plik("default.qvp"), "stary pulpit\r\n");
        QMap<QString, QByteArray> przed;
        for (const QString& n : nazwy) przed[n] = tresc(plik(n));
        informacje_.clear();
        ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
            return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
        });
        odpowiedz_ = OdpowiedzTak;
        if (sygnal)
            o.ZamknijNaSygnal();
        else
            o.ZadajZamkniecie();
        czekajAz([&] { return koniec.count() != 0; }, 10000);
        ZapisCalegoPliku::ustawAwarie({});
        EXPECT_EQ(koniec.count(), 1);
        EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());
        for (const QString& n : nazwy) EXPECT_EQ(tresc(plik(n)), przed[n]) << n.toStdString();

        const QString powod = QString::fromLocal8Bit(std::strerror(ENOSPC));
        const QStringList oczekiwane = {
            "Nie udało się zapisać pliku " + plik("default.qvp") + ": ",
            "Nie udało się zapisać ustawień programu do pliku " + plik("Kerrowin.ini") + ": ",
            "Nie udało się zapisać pliku " + plik("naprawa.ini") + ": ",
        };
        const QString log = Kodowanie::zPliku(tresc(plik("RaportSystem.txt")));
        for (const QString& poczatek : oczekiwane) {
            SCOPED_TRACE(poczatek.toStdString());
            if (sygnal) {
                EXPECT_TRUE(log.contains(poczatek)) << log.toStdString();
            } else {
                const QStringList box = informacje_.filter(poczatek);
                ASSERT_EQ(box.size(), 1) << informacje_.join('|').toStdString();
                EXPECT_TRUE(box[0].contains(powod)) << box[0].toStdString();
            }
        }
        if (sygnal) EXPECT_TRUE(informacje_.isEmpty()) << informacje_.join('|').toStdString();
    }
};
}  // namespace

TEST_F(ZamkniecieNaPelnymDysku, PlikiZostajaCaleAKazdyBladJestPowiedziany) { zamknij(false); }
TEST_F(ZamkniecieNaPelnymDysku, NaSygnalBledyIdaDoLogu) { zamknij(true); }

TEST_F(NiezapisywalnyKerrowin, ZamkniecieNaSygnalNazywaPlikIPowod) { zamknij(true); }

// The sender's password with Polish letters comes back from the settings file after a start and a
// close, stored in the same bytes.
TEST_F(OknoGlowne, HasloNadawcyZPolskimiLiteramiPrzetrwaStartIZamkniecie) {
    const QString haslo = QString::fromUtf8("paść");
    // Marker of four characters, then the password backwards, each byte one further on the ring.
    const QByteArray zapisane = "HasloNadawcy=4\xE7\x9D" "bq";
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nHasloNadawcy=" + Kodowanie::naCp1250(ZakodujHaslo(haslo)) +
                                     "\r\nPINGSM=" + Kodowanie::naCp1250(ZakodujHaslo("0472")) + "\r\n");
    ASSERT_TRUE(tresc(plik("Kerrowin.ini")).contains(zapisane));
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    doTrzeciegoEtapu(o);
    EXPECT_EQ(o.ustawienia.HasloNadawcy, haslo);
    EXPECT_EQ(o.ustawienia.PINGSM, "0472");
    o.ZadajZamkniecie();
    ASSERT_EQ(koniec.count(), 1);

    EXPECT_TRUE(tresc(plik("Kerrowin.ini")).contains(zapisane));
    const PlikIni k(plik("Kerrowin.ini"));
    EXPECT_EQ(OdkodujHaslo(k.czytajTekst("Parametry", "HasloNadawcy", "")), haslo);
    EXPECT_EQ(OdkodujHaslo(k.czytajTekst("Parametry", "PINGSM", "")), "0472");
    // A second run reads it as the first did.
    okno_.reset();
    TFMain& drugie = okno();
    LicznikZamkniec koniec2(drugie);
    doTrzeciegoEtapu(drugie);
    EXPECT_EQ(drugie.ustawienia.HasloNadawcy, haslo);
    drugie.ZadajZamkniecie();
    EXPECT_TRUE(tresc(plik("Kerrowin.ini")).contains(zapisane));
}
