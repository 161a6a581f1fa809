// A database outage as a timer meets it every tick: one line in the system log at its first refusal,
// none for the repeats, one with its length when the database answers again; the first line names the
// server and gives the engine's words, with a hint where they mislead, and the reopen's words where the
// tick only met the connection left closed. The outage starts where the guard of remote calls saw it
// start, not when the timer heard of it.
#include "bazatestowa.h"
#include "dmbazy.h"
#include "kodowanie.h"
#include "polaczeniebazy.h"
#include "przerwabazy.h"
#include "strazwywolan.h"
#include "wspolne.h"
#include "zegar.h"

namespace {
class PrzerwaBazyTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        Zegar::ustaw(T0);
        Wspolne::NazwaBazy = QStringLiteral("127.0.0.1/3050:/srv/pavona/DATAnew.gdb");
        StrazWywolan::odpowiedzSerwera(Serwer);
    }
    void TearDown() override {
        StrazWywolan::odpowiedzSerwera(Serwer);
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
    static inline const QByteArray Serwer = "127.0.0.1/3050:/srv/pavona/DATAnew.gdb";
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
                                   "open (serwer 127.0.0.1/3050, baza /srv/pavona/DATAnew.gdb); od 12:00:00"));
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

// A call of a silent server is cut the bound and a login after it began, and a timer may meet the lost
// server later still: the outage runs from the start of the call that met the loss, or from the
// server's last answer when that came after it (a long call the guard saw answered), and the earliest
// such call of the outage counts. The server's answer ends the outage for the next one.
TEST_F(PrzerwaBazyTest, PrzerwaOdPoczatkuWywolaniaKtoreJaSpotkalo) {
    const struct {
        const char* opis;
        qint64 odpowiedzTemu;               // ms before now of the server's last answer
        std::vector<qint64> wywolaniaTemu;  // ms before now of the starts of the calls that met the loss
        const char* od;
        const char* po;  // the return's length, 45 s after the first line
    } przypadki[] = {
        {"one call", 60000, {25000}, "11:59:34", "1 min 10 s"},
        {"the earliest of several calls", 60000, {8000, 25000, 3000}, "11:59:34", "1 min 10 s"},
        {"an answer after the call began", 10000, {25000}, "11:59:49", "55 s"},
        {"an answer after every call began", 2000, {25000, 8000}, "11:59:57", "47 s"},
        {"the day before", 60000, {25000}, "2026-03-09 23:59:44", "1 min 10 s"},
    };
    // Half a second more than the whole seconds given, so that the milliseconds the test itself takes
    // never carry a time over a second's edge: "25 s ago" is 25.5 s before the first line.
    constexpr qint64 Pol = 500;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(sciezka(QStringLiteral("RaportSystem.txt")));
        Zegar::ustaw(QByteArray(p.opis) == "the day before" ? QDateTime(QDate(2026, 3, 10), QTime(0, 0, 10)) : T0);
        const qint64 t = StrazWywolan::teraz();
        StrazWywolan::odpowiedzSerwera(Serwer, t - p.odpowiedzTemu - Pol);
        for (qint64 temu : p.wywolaniaTemu) StrazWywolan::utrataSerwera(Serwer, t - temu - Pol);
        PrzerwaBazy przerwa(QStringLiteral("Czas serwera"));
        przerwa.odmowa(QStringLiteral("Error reading data from the connection."));
        Zegar::przesun(45000);
        przerwa.odpowiedz();
        Zegar::przesun(-45000);
        const QStringList l = linie();
        ASSERT_EQ(l.size(), 2) << l.join('\n').toStdString();
        EXPECT_TRUE(l[0].endsWith(QStringLiteral("; od ") + QString::fromUtf8(p.od))) << l[0].toStdString();
        EXPECT_TRUE(l[1].endsWith(QStringLiteral("przywrócone po ") + QString::fromUtf8(p.po))) << l[1].toStdString();
    }
    // The server answered: the next outage starts at its own first refusal.
    Zegar::ustaw(T0);
    StrazWywolan::odpowiedzSerwera(Serwer);
    EXPECT_FALSE(StrazWywolan::poczatekPrzerwy(Serwer));
    QFile::remove(sciezka(QStringLiteral("RaportSystem.txt")));
    PrzerwaBazy przerwa(QStringLiteral("Czas serwera"));
    przerwa.odmowa(QStringLiteral("Database is not open"));
    EXPECT_TRUE(linie().value(0).endsWith(QStringLiteral("; od 12:00:00"))) << linie().value(0).toStdString();
    // The embedded engine has no server: its outage starts at the refusal whatever a server's record.
    StrazWywolan::utrataSerwera(Serwer, StrazWywolan::teraz() - 60000);
    Wspolne::NazwaBazy = QStringLiteral("embedded:/home/op/DATAnew.gdb");
    EXPECT_EQ(PoczatekPrzerwyBazy(T0), T0);
}
