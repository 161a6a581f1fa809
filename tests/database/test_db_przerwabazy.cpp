// A database outage as a timer meets it every tick: one line in the system log at its first refusal,
// none for the repeats, one with its length when the database answers again; the first line names the
// server and gives the engine's words, with a hint where they mislead, and the reopen's words where the
// tick only met the connection left closed.
#include "bazatestowa.h"
#include "dmbazy.h"
#include "kodowanie.h"
#include "polaczeniebazy.h"
#include "przerwabazy.h"
#include "wspolne.h"
#include "zegar.h"

namespace {
class PrzerwaBazyTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        Zegar::ustaw(T0);
        Wspolne::NazwaBazy = QStringLiteral("127.0.0.1/3050:/srv/pavona/DATAnew.gdb");
    }
    void TearDown() override {
        Wspolne::NazwaBazy.clear();
        DMbazy = nullptr;
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }
    QStringList linie() const {
        QFile f(sciezka(QStringLiteral("RaportSystem.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static inline const QDateTime T0{QDate(2026, 3, 10), QTime(12, 0)};
};
}  // namespace

TEST_F(PrzerwaBazyTest, JednaLiniaNaPoczatkuIJednaPoPowrocieNiezaleznieOdDlugosci) {
    PrzerwaBazy p(QStringLiteral("Czas serwera"));
    p.odpowiedz();  // no outage yet: nothing to say
    EXPECT_TRUE(linie().isEmpty());
    // Three minutes of a tick a second, all refused.
    for (int s = 0; s < 180; ++s) {
        EXPECT_EQ(p.odmowa(QStringLiteral("Database is not open")), s == 0);
        Zegar::przesun(1000);
    }
    EXPECT_TRUE(p.trwa());
    p.odpowiedz();
    p.odpowiedz();
    EXPECT_FALSE(p.trwa());
    QStringList l = linie();
    ASSERT_EQ(l.size(), 2) << l.join('\n').toStdString();
    EXPECT_EQ(l[0], QStringLiteral("2026-03-10 12:00:00: Czas serwera: brak połączenia z bazą danych: Database is not "
                                   "open (serwer 127.0.0.1/3050, baza /srv/pavona/DATAnew.gdb)"));
    EXPECT_EQ(l[1], QStringLiteral("2026-03-10 12:03:00: Czas serwera: Połączenie z bazą danych przywrócone po 3 min 0 s"));

    // The next outage is a new one.
    p.odmowa(QStringLiteral("connection shutdown"));
    Zegar::przesun(45000);
    p.odpowiedz();
    l = linie();
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[3].endsWith(QStringLiteral("przywrócone po 45 s"))) << l[3].toStdString();
}

TEST_F(PrzerwaBazyTest, LiniaPoczatkuNazywaSerwerISlowaSilnikaZPodpowiedzia) {
    const PrzerwaBazy p(QStringLiteral("Odczyt czujników"),
                        QStringLiteral("Odczyt czujników wstrzymany, brak połączenia z bazą danych"));
    // A refused attach to a stopped server reads as a login failure: the hint says it is not one.
    const QString logowanie = p.liniaPoczatku(QStringLiteral("Error occurred during login, please check server "
                                                             "firebird.log for details"));
    EXPECT_TRUE(logowanie.startsWith(QStringLiteral("Odczyt czujników wstrzymany, brak połączenia z bazą danych: Error "
                                                    "occurred during login")))
        << logowanie.toStdString();
    EXPECT_TRUE(logowanie.contains(QStringLiteral("to nie jest błąd hasła"))) << logowanie.toStdString();
    EXPECT_TRUE(logowanie.endsWith(QStringLiteral("(serwer 127.0.0.1/3050, baza /srv/pavona/DATAnew.gdb)")));
    const QString inne = p.liniaPoczatku(QStringLiteral("Unable to complete network request to host \"127.0.0.1\""));
    EXPECT_FALSE(inne.contains(QStringLiteral("hasła"))) << inne.toStdString();
    // The engine's words come over several lines: the outage still takes one line of the log.
    const QString wiersze = p.liniaPoczatku(QStringLiteral("Unable to complete network request to host \"127.0.0.1\".\n"
                                                           "-Failed to establish a connection.\n-Connection refused\n"));
    EXPECT_EQ(wiersze, QStringLiteral("Odczyt czujników wstrzymany, brak połączenia z bazą danych: Unable to complete "
                                      "network request to host \"127.0.0.1\". -Failed to establish a connection. "
                                      "-Connection refused (serwer 127.0.0.1/3050, baza /srv/pavona/DATAnew.gdb)"));

    const struct {
        const char* nazwa;
        const char* opis;
    } serwery[] = {{"embedded:/home/op/DATAnew.gdb", "baza /home/op/DATAnew.gdb"},
                   {"localhost:/srv/DATAnew.gdb", "serwer localhost, baza /srv/DATAnew.gdb"},
                   {"serwer-bazy/3051:C:\\Dane\\DATAnew.gdb", "serwer serwer-bazy/3051, baza C:\\Dane\\DATAnew.gdb"},
                   {"C:\\Dane\\DATAnew.gdb", "baza C:\\Dane\\DATAnew.gdb"},
                   {"/srv/DATAnew.gdb", "baza /srv/DATAnew.gdb"},
                   {"", ""}};
    for (const auto& s : serwery) EXPECT_EQ(OpisSerweraBazy(QString::fromUtf8(s.nazwa)), QString::fromUtf8(s.opis)) << s.nazwa;
    const std::pair<qint64, const char*> dlugosci[] = {
        {0, "0 s"}, {59, "59 s"}, {60, "1 min 0 s"}, {185, "3 min 5 s"}, {3599, "59 min 59 s"}, {7260, "2 h 1 min"}};
    for (const auto& [s, tekst] : dlugosci) EXPECT_EQ(DlugoscPrzerwy(s), QString::fromUtf8(tekst)) << s;
}

// The tick's statement met the main connection closed after the loss: the line gives the engine's words
// of the last refused reopen, not the closed connection's own.
TEST_F(PrzerwaBazyTest, ZamknietePolaczenieDajeSlowaOstatniegoOtwarcia) {
    TDMbazy dm;
    DMbazy = &dm;
    const PrzerwaBazy p(QStringLiteral("Sygnalizator"));
    EXPECT_TRUE(p.liniaPoczatku(QStringLiteral("Database is not open")).contains(QStringLiteral("Database is not open")));
    ASSERT_NE(dm.UstawBaze(polaczenie(QStringLiteral("brak.gdb"))), 0);
    const QString blad = dm.OstatniBladOtwarcia();
    ASSERT_FALSE(blad.isEmpty());
    const QString linia = p.liniaPoczatku(QStringLiteral("Database is not open"));
    EXPECT_TRUE(linia.contains(blad.simplified())) << linia.toStdString();
    EXPECT_FALSE(linia.contains(QStringLiteral("Database is not open"))) << linia.toStdString();
    kopiujSprawdzonaBaze();
    ASSERT_EQ(dm.UstawBaze(polaczenie(QStringLiteral("DATAnew.gdb"))), 0);
    EXPECT_TRUE(dm.OstatniBladOtwarcia().isEmpty());
}

// A lost connection to a server: the line says so beside the engine's words. The words of an attach
// the layer refused as a lost connection (no server listens on the port) get it, a refused login keeps
// its own hint alone, and the embedded engine has no server to lose.
TEST_F(PrzerwaBazyTest, UtraconePolaczenieZSerweremMowiOTymObokSlowSilnika) {
    const PrzerwaBazy p(QStringLiteral("Czas serwera"));
    QString slowa;
    try {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("127.0.0.1/1:/srv/pavona/DATAnew.gdb"));
        FAIL() << "an attach to a closed port succeeded";
    } catch (const BladBazy& e) {
        ASSERT_TRUE(e.utrataPolaczenia()) << e.komunikat().toStdString();
        slowa = e.komunikat();
    }
    const QString utrata = p.liniaPoczatku(slowa);
    EXPECT_TRUE(utrata.contains(slowa.simplified())) << utrata.toStdString();
    EXPECT_TRUE(utrata.contains(QStringLiteral("(") + UwagaUtratyPolaczenia() + QStringLiteral(")"))) << utrata.toStdString();
    EXPECT_FALSE(utrata.contains(QStringLiteral("hasła"))) << utrata.toStdString();

    const QString logowanie = p.liniaPoczatku(QStringLiteral("Error occurred during login, please check server "
                                                             "firebird.log for details"));
    EXPECT_TRUE(logowanie.contains(QStringLiteral("to nie jest błąd hasła"))) << logowanie.toStdString();
    EXPECT_FALSE(logowanie.contains(UwagaUtratyPolaczenia())) << logowanie.toStdString();
    // Words of no lost connection: as they stand.
    EXPECT_FALSE(p.liniaPoczatku(QStringLiteral("Cursor is not open")).contains(UwagaUtratyPolaczenia()));

    Wspolne::NazwaBazy = QStringLiteral("embedded:/home/op/DATAnew.gdb");
    EXPECT_FALSE(p.liniaPoczatku(slowa).contains(UwagaUtratyPolaczenia()));
}
