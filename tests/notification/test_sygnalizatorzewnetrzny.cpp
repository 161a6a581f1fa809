// The external signaller on a pseudo-terminal mapped to its COM port: which steps pulse (no alarm,
// an alarm younger than the level's delay, a fresh alarm after an old one), which do not (an old
// alarm, a missing level, the feature off), one pulse at a time, and a database error that skips
// one pulse while the timer goes on. The clock is driven; every pulse the device gets is recorded.

#include "odbiornikpty.h"
#include "portzliniami.h"
#include "stanowiskopowiadomien.h"
#include "strefaczasu.h"
#include "sygnalizatorzewnetrzny.h"
#include "ustawieniaprotokolu.h"

#include <QCoreApplication>
#include <QFile>
#include <future>
#include <memory>

namespace {
class SygnalizatorTest : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_FALSE(pty.sciezka().isEmpty());
        UstawUrzadzeniePortu(3, pty.sciezka());
        s = std::make_unique<SygnalizatorZewnetrzny>(*dm, *dm2);
        s->ustawienia.BuczekWlaczony = 1;
        s->ustawienia.PortBuczek = 3;
        s->ustawienia.komunikatBuczek = QString::fromUtf8("IMP\u0141");  // Ł: its low byte 0x41
    }
    void TearDown() override {
        s.reset();
        WyczyscMapePortow();
        StanowiskoPowiadomien::TearDown();
    }
    // One step at minute m; true when the device got exactly one pulse.
    bool krok(double minuta) {
        Zegar::ustaw(T0.addMSecs(static_cast<qint64>(minuta * 60000)));
        s->TimerBuczekTimer();
        s->czekajNaImpuls();
        const QByteArray b = pty.odebrane();
        EXPECT_TRUE(b.isEmpty() || b == QByteArray("IMPA")) << b.toStdString();
        return b == "IMPA";
    }
    void alarm(int czujnik, int kod, double minuta) {
        sql(QString("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie) values "
                    "(%1, %2, '%3', -1)")
                .arg(czujnik)
                .arg(kod)
                .arg(T0.addSecs(static_cast<qint64>(minuta * 60)).toString("yyyy-MM-dd hh:mm:ss")));
    }

    OdbiornikPty pty;
    std::unique_ptr<SygnalizatorZewnetrzny> s;
};

TEST_F(SygnalizatorTest, ImpulsyDoOpoznieniaPoziomuIZnowuPoNowymAlarmie) {
    EXPECT_TRUE(krok(0));  // no open alarm
    alarm(1, 2, 0);
    alarm(0, 6, 30);       // rows of sensor 0 do not count
    EXPECT_TRUE(krok(10));
    EXPECT_TRUE(krok(20));  // exactly at the delay (level 2: 20 minutes): not later yet
    EXPECT_FALSE(krok(20.5));
    EXPECT_FALSE(krok(21));
    alarm(1, 4, 21);        // a fresh alarm: pulses again
    EXPECT_TRUE(krok(22));
    EXPECT_FALSE(krok(41.5));
    sql("delete from wystapienia_alarmow");
    EXPECT_TRUE(krok(42));
    EXPECT_TRUE(s->timerAktywny());
}

TEST_F(SygnalizatorTest, BrakPoziomuZatrzymujeTylkoPrzyOtwartymAlarmie) {
    sql("delete from poziomy_alarmow where nr_poziomu = 2");
    EXPECT_TRUE(krok(0));
    alarm(1, 1, 0);
    EXPECT_FALSE(krok(0.5));
    s->ustawienia.PoziomWstzrymanieBuczek = 1;  // 5 minutes
    EXPECT_TRUE(krok(1));
    EXPECT_FALSE(krok(6));
}

TEST_F(SygnalizatorTest, WylaczonyLubZerowyOdstepNieOtwieraPortu) {
    struct {
        int wlaczony, coIle;
    } przypadki[] = {{0, 5}, {1, 0}, {1, -3}};
    for (const auto& p : przypadki) {
        s->ustawienia.BuczekWlaczony = p.wlaczony;
        s->ustawienia.CoIleSekundBuczek = p.coIle;
        s->uruchom();
        EXPECT_FALSE(s->timerAktywny());
        EXPECT_FALSE(krok(0));
    }
    s->ustawienia.BuczekWlaczony = 1;
    s->ustawienia.CoIleSekundBuczek = 5;
    s->uruchom();
    EXPECT_TRUE(s->timerAktywny());
}

// A real port whose opening waits until the test lets it go.
class PortWstrzymany : public PortPosix {
public:
    explicit PortWstrzymany(std::shared_future<void> zwolnij) : zwolnij_(std::move(zwolnij)) {}
    bool otworz(const QString& u, int b, const UstawieniaPortu& x) override {
        zwolnij_.wait();
        return PortPosix::otworz(u, b, x);
    }

private:
    std::shared_future<void> zwolnij_;
};

TEST_F(SygnalizatorTest, JedenImpulsNaRaz) {
    Zegar::ustaw(T0);
    std::promise<void> zwolnij;
    std::shared_future<void> f = zwolnij.get_future().share();
    s->fabrykaPortu = [f] { return std::make_unique<PortWstrzymany>(f); };
    EXPECT_TRUE(s->WyslijImpulsBuczka());
    EXPECT_TRUE(s->zajety());
    EXPECT_FALSE(s->WyslijImpulsBuczka());  // the first one still holds the port
    zwolnij.set_value();
    s->czekajNaImpuls();
    EXPECT_EQ(pty.odebrane(), "IMPA");
    EXPECT_FALSE(s->zajety());
}

TEST_F(SygnalizatorTest, BladBazyPomijaImpulsIWznawia) {
    dm->ZamknijBaze();
    EXPECT_FALSE(krok(0));
    EXPECT_TRUE(s->timerAktywny());  // re-armed
    ASSERT_EQ(dm->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_TRUE(krok(1));
}

// A database out of reach for several minutes of steps: the signaller's log gets one line at the
// first skipped step and one when the database answers again, with the outage's length.
TEST_F(SygnalizatorTest, PrzerwaBazyToJednaLiniaNaPoczatkuIJednaNaKoncu) {
    const auto linie = [this](const QString& tekst) {
        QFile f(sciezka(QStringLiteral("RaportSystem.txt")));
        return f.open(QIODevice::ReadOnly) ? int(Kodowanie::zPliku(f.readAll()).count(tekst)) : 0;
    };
    dm->ZamknijBaze();
    for (int krokI = 0; krokI < 60; ++krokI) EXPECT_FALSE(krok(krokI * 5 / 60.0));  // five minutes, every 5 s
    EXPECT_EQ(linie(QStringLiteral("Sygnalizator: brak połączenia z bazą danych: ")), 1);
    EXPECT_EQ(linie(QStringLiteral("Sygnalizator: Połączenie z bazą danych przywrócone")), 0);
    ASSERT_EQ(dm->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_TRUE(krok(5));
    EXPECT_TRUE(krok(5.1));
    EXPECT_EQ(linie(QStringLiteral("Sygnalizator: brak połączenia z bazą danych: ")), 1);
    EXPECT_EQ(linie(QStringLiteral("Sygnalizator: Połączenie z bazą danych przywrócone po 5 min 0 s")), 1);
}

TEST_F(SygnalizatorTest, ImpulsTrzymaDTRIRTSWylaczone) {
    auto stan = std::make_shared<PortZLiniami::Stan>();
    s->fabrykaPortu = [stan] { return std::make_unique<PortZLiniami>(stan); };
    EXPECT_TRUE(krok(0));
    EXPECT_FALSE(stan->dtr);
    EXPECT_FALSE(stan->rts);
    EXPECT_FALSE(stan->podniesiona);
    EXPECT_FALSE(stan->ustawienia.rtsToggle);
    EXPECT_EQ(stan->ustawienia.przeplyw, 0);
    EXPECT_EQ(stan->ustawienia.bityStopu, 2);
}

TEST_F(SygnalizatorTest, ZajetyPortPomijaImpuls) {
    PortPosix inny;
    ASSERT_TRUE(inny.otworz(pty.sciezka(), 9600, UstawieniaPortu{}));
    EXPECT_FALSE(krok(0));
    inny.zamknij();
    EXPECT_TRUE(krok(1));
}
// The newest open alarm by its moment: an alarm the engine opened in the repeated autumn hour's second
// pass (02:30 CET) is newer than one of the first pass (02:50 CEST), though its stored time is earlier,
// and is five minutes old, not an hour, five minutes on; with the engine's moments the pulses go on
// until the level's delay (20 minutes) from the newer start.
TEST_F(SygnalizatorTest, NewestOpenAlarmIsTakenByItsMomentInTheRepeatedHour) {
    StrefaCzasu strefa("Europe/Warsaw");
    s->chwilaStartu = [this](int nr, int kod, const QDateTime& t) { return silnik->ChwilaStartu(nr, kod, t); };
    const auto zUtc = [](const QTime& t) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(QDate(2026, 10, 25), t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
    };
    const auto wywolanie = [&](const QDateTime& t, int a1) {
        Zegar::ustaw(t);
        TDaneQVT d;
        d.temperatura = -10;
        d.czas_odczytu = t;
        silnik->SprawdzPowiadomieniaOAlarmach(1, a1, 0, false, 0, t, d, 0, 0, 0, 0);
    };
    const auto impuls = [&](const QDateTime& t) {
        Zegar::ustaw(t);
        s->TimerBuczekTimer();
        s->czekajNaImpuls();
        return pty.odebrane() == "IMPA";
    };
    sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, alarm_t_aktywny, alarm_t_min, alarm_t_max, "
        "uzywa_grupy_adr) values (2, 'Komora 2', 1, 1, 1, -25, -18, 0)");
    // Sensor 2's alarm from 02:50 CEST, as stored rows of another run hold it.
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie) values "
        "(2, 2, '2026-10-25 02:50:00', -1)");
    wywolanie(zUtc(QTime(1, 30)), 2);  // sensor 1 high at 02:30 CET
    EXPECT_TRUE(impuls(zUtc(QTime(1, 35))));
    EXPECT_TRUE(impuls(zUtc(QTime(1, 50))));
    EXPECT_FALSE(impuls(zUtc(QTime(1, 50, 30))));
    // Without the engine's moments the stored times are their earlier occurrences: both long past.
    s->chwilaStartu = nullptr;
    EXPECT_FALSE(impuls(zUtc(QTime(1, 35))));
}
}  // namespace
