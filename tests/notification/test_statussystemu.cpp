// The clock tick and the status messages on a real database: when a status message falls due over a
// day, what the status e-mail task files and the status SMS orders hold, the bookkeeping kept in the
// settings file, and the server time kept by a direct workstation and followed by a network client.

#include "plikini.h"
#include "stanowiskopowiadomien.h"
#include "statussystemu.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// ---- when a message is due ----

struct Harmonogram {
    const char* nazwa;
    int odKtorej, coIle;
    std::vector<int> godziny;  // hours of one day at which a message goes out
};

class HarmonogramStatusu : public ::testing::TestWithParam<Harmonogram> {};

// A tick at every minute of a day, with the bookkeeping the messages leave behind.
TEST_P(HarmonogramStatusu, GodzinyWysylkiWCiaguDoby) {
    const Harmonogram h = GetParam();
    int dzien = 1, godzina = 23;  // the last message was sent yesterday evening
    std::vector<int> wyslane;
    for (int m = 0; m < 24 * 60; ++m) {
        const QDateTime t(QDate(2026, 3, 2), QTime(m / 60, m % 60));
        if (StatusNalezny(t, h.odKtorej, h.coIle, dzien, godzina)) {
            wyslane.push_back(t.time().hour());
            dzien = t.date().day();
            godzina = t.time().hour();
        }
    }
    EXPECT_EQ(wyslane, h.godziny);
}

INSTANTIATE_TEST_SUITE_P(Ustawienia, HarmonogramStatusu,
                         ::testing::Values(Harmonogram{"domyslne_co_godzine_od_1", 1, 1,
                                                       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                        19, 20, 21, 22, 23}},
                                           Harmonogram{"od_8_co_4", 8, 4, {8, 12, 16, 20}},
                                           Harmonogram{"od_20_co_4_raz_na_dobe", 20, 4, {20}},
                                           Harmonogram{"od_0_co_24", 0, 24, {0}}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

TEST(TerminStatusu, PorownujeTylkoDzienMiesiaca) {
    // Stopped from the 12th of one month to the 12th of the next: the hours alone decide.
    EXPECT_FALSE(StatusNalezny(QDateTime(QDate(2026, 4, 12), QTime(10, 0)), 1, 4, 12, 9));
    EXPECT_TRUE(StatusNalezny(QDateTime(QDate(2026, 4, 12), QTime(13, 0)), 1, 4, 12, 9));
}

// ---- messages and the server time ----

class StatusSystemuTest : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        status = std::make_unique<StatusSystemu>(*dm, kolejka, kolejkaMaili);
        status->pauzaMs = 0;
        UstawieniaStatusu& u = status->ustawienia;
        u.WysylacPocztaAlarmy = true;
        u.PingujDzialanie = true;
        u.WysylacGSM = true;
        u.GSMPingujDzialanie = true;
        u.konto.SerwerPoczty = "poczta.chlodnia.test";
        u.konto.AdresNadawcy = "system@chlodnia.test";
    }
    void TearDown() override {
        status.reset();
        StanowiskoPowiadomien::TearDown();
    }
    QString klucz(const char* k) { return QString::number(PlikIni("Kerrowin.ini").czytajInt("Parametry", k, -1)); }
    QString czasSerwera() {
        return wiersze("select extract(hour from czas_serwera) * 10000 + extract(minute from czas_serwera) * 100 + "
                       "cast(extract(second from czas_serwera) as integer) from konfiguracja")
            .join(";");
    }
    KolejkaZadanEmail kolejkaMaili;
    std::unique_ptr<StatusSystemu> status;
};

TEST_F(StatusSystemuTest, MailStatusuDoKazdejLiniiEmailAIKsiegowanieWPliku) {
    plik("EmailA.txt", {"jan@chlodnia.test", "ewa@chlodnia.test"});
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(9, 30, 5)));
    status->WysylajMaileStatus();
    const auto z = zadania();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].subject, "PAVONA-SOFT");
    EXPECT_TRUE(z[0].body.startsWith("PAVONA-SOFT status: 2.03.2026 09:30:05")) << z[0].body.toStdString();
    EXPECT_EQ(z[0].host, "poczta.chlodnia.test");
    EXPECT_EQ(maile(), QStringList({"ewa@chlodnia.test | PAVONA-SOFT", "jan@chlodnia.test | PAVONA-SOFT"}));
    EXPECT_EQ(klucz("LastPingDay"), "2");
    EXPECT_EQ(klucz("LastPingHour"), "9");
    QFile log(sciezka("RaportEMAIL.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count(": OK "), 2);

    // Within the hour, also after a restart: nothing more.
    status = std::make_unique<StatusSystemu>(*dm, kolejka, kolejkaMaili);
    status->ustawienia.WysylacPocztaAlarmy = status->ustawienia.PingujDzialanie = true;
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(9, 59, 59)));
    status->WysylajMaileStatus();
    EXPECT_TRUE(maile().isEmpty());
}

TEST_F(StatusSystemuTest, PrzelacznikiIBrakPlikow) {
    plik("EmailA.txt", {"jan@chlodnia.test"});
    plik("SMSn.txt", {"600100200"});
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)));
    // Each kind needs its channel's switch and its own status switch.
    status->ustawienia.PingujDzialanie = false;
    status->ustawienia.WysylacGSM = false;
    status->WysylajMaileStatus();
    status->WysylajGSMStatus();
    EXPECT_TRUE(maile().isEmpty());
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(klucz("LastPingHour"), "-1");
    // Without the lists nothing is sent, yet the bookkeeping moves on.
    QFile::remove(sciezka("EmailA.txt"));
    QFile::remove(sciezka("SMSn.txt"));
    status->ustawienia.PingujDzialanie = true;
    status->ustawienia.WysylacGSM = true;
    status->WysylajMaileStatus();
    status->WysylajGSMStatus();
    EXPECT_TRUE(maile().isEmpty());
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(klucz("LastPingHour"), "9");
    EXPECT_EQ(klucz("LastPingHourGSM"), "9");
}

TEST_F(StatusSystemuTest, SMSStatusuJedenRozkazNaNumerIPomijaPusteLinie) {
    plik("SMSn.txt", {"600 100 200", "   ", "", "+48600100201"});
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(14, 0, 0)));
    status->WysylajGSMStatus();
    EXPECT_EQ(rozkazy(), QStringList({"600 100 200|0|PAVONA-SOFT status: 2.03.2026 14:00:00",
                                      "+48600100201|0|PAVONA-SOFT status: 2.03.2026 14:00:00"}));
    for (const RozkazSMS& r : kolejka.rozkazy()) {
        EXPECT_EQ(r.tresc, r.temat);
        EXPECT_EQ(r.nr_czuj, 0);
    }
    EXPECT_EQ(klucz("LastPingDayGSM"), "2");
    EXPECT_EQ(klucz("LastPingHourGSM"), "14");
    // Due again in the same second (the bookkeeping was reset by hand): still one order per number.
    PlikIni("Kerrowin.ini").zapiszInt("Parametry", "LastPingDayGSM", 0);
    status->WysylajGSMStatus();
    EXPECT_EQ(kolejka.rozkazy().size(), 2u);
}

TEST_F(StatusSystemuTest, CzasSerweraZapisywanyPrzezStanowiskoBezposrednie) {
    status->ustawienia = UstawieniaStatusu{};  // no status messages
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 0)));
    EXPECT_EQ(status->TimerCzasTimer(1), "10:15");
    EXPECT_EQ(czasSerwera(), "101500");
    // Within a minute the stored time stays; beyond it, in either direction, it is written.
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 15, 59)));
    status->TimerCzasTimer(1);
    EXPECT_EQ(czasSerwera(), "101500");
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 16, 1)));
    status->TimerCzasTimer(1);
    EXPECT_EQ(czasSerwera(), "101601");
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 14, 0)));
    status->TimerCzasTimer(1);
    EXPECT_EQ(czasSerwera(), "101400");
}

// A database out of reach for minutes of one-second ticks, in either work mode: one line when the
// first tick meets it, none for the ticks that follow, one with the outage's length when a tick reads
// the database again. The clock goes on showing the time meanwhile.
TEST_F(StatusSystemuTest, PrzerwaBazyToJednaLiniaNaPoczatkuIJednaNaKoncu) {
    status->ustawienia = UstawieniaStatusu{};
    for (int tryb : {1, 2}) {
        SCOPED_TRACE(tryb);
        QFile::remove(sciezka(QStringLiteral("RaportSystem.txt")));
        const QDateTime start(QDate(2026, 3, 2), QTime(10, 0, 0));
        Zegar::ustaw(start);
        dm->ZamknijBaze();
        for (int s = 0; s < 240; ++s) {
            Zegar::ustaw(start.addSecs(s));
            status->TimerCzasTimer(tryb);
        }
        ASSERT_EQ(dm->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        for (int s = 240; s < 245; ++s) {
            Zegar::ustaw(start.addSecs(s));
            status->TimerCzasTimer(tryb);
        }
        QFile f(sciezka(QStringLiteral("RaportSystem.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList linie = Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(linie.size(), 2) << linie.join('\n').toStdString();
        EXPECT_TRUE(linie[0].startsWith(QStringLiteral("2026-03-02 10:00:00: Czas serwera: brak połączenia z bazą danych: ")))
            << linie[0].toStdString();
        EXPECT_EQ(linie[1], QStringLiteral("2026-03-02 10:04:00: Czas serwera: Połączenie z bazą danych przywrócone po 4 min 0 s"));
    }
}

TEST_F(StatusSystemuTest, KlientSieciowyIdzieZaSerweremIStajeMinutePoJegoZatrzymaniu) {
    sql("update konfiguracja set czas_serwera = '2026-03-02 10:15:30'");
    QDateTime lokalny(QDate(2026, 3, 2), QTime(12, 0, 0));  // the client's own clock differs
    Zegar::ustaw(lokalny);
    EXPECT_EQ(status->TimerCzasTimer(2), "10:15");
    EXPECT_EQ(czasSerwera(), "101530");  // a client never writes it
    // The server stands: the shown time advances a second a tick for one minute, then stands still.
    QString pokazany;
    for (int s = 1; s <= 120; ++s) {
        Zegar::ustaw(lokalny.addSecs(s));
        pokazany = status->TimerCzasTimer(2);
        if (s == 29) {
            EXPECT_EQ(pokazany, "10:15");
        }
        if (s == 30) {
            EXPECT_EQ(pokazany, "10:16");
        }
    }
    EXPECT_EQ(pokazany, "10:16");  // 10:15:30 + 59 s
    // The direct workstation writes again: followed at once.
    sql("update konfiguracja set czas_serwera = '2026-03-02 10:20:00'");
    EXPECT_EQ(status->TimerCzasTimer(2), "10:20");
}

}  // namespace
