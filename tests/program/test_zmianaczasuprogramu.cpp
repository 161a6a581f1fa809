// The assembled program through a night with a clock change in Warsaw, its clock driven a minute at a
// time: three simulated QVT sensors polled from the program's own timers (one recorded every minute
// with an alarm and two notification levels by SMS, one recorded every 15 minutes, one that falls
// silent), the alarm SMS through the program's modem driver to a simulated GSM modem. In the autumn
// night (25.10.2026, 03:00 CEST -> 02:00 CET) the alarm and the silence come in the repeated hour's
// second pass: level 1 is queued only after the level's whole delay of real time, the silence's
// first notice after five real minutes, the 15-minute sensor records once per interval of real time
// and leaves out of the second pass only what the first already holds, and RaportSystem.txt counts
// exactly the rows left out. A program started inside the second pass leaves nothing out and says
// nothing. In the spring night (29.03.2026, 02:00 CET -> 03:00 CEST) the same waits run across the gap.
// The clock stands still between steps, so the test fires the program's armed polling timers at once
// instead of waiting out their real intervals, and the silent sensor's line learns its silence from
// the simulator instead of waiting out the read time-out.

#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "formatwyswietlania.h"
#include "kodowanie.h"
#include "modelprzewodowe.h"
#include "modemgsmokna.h"
#include "polaczeniebazy.h"
#include "portsymulatora.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "stanokna.h"
#include "strefaczasu.h"
#include "symulator.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QTimerEvent>
#include <cmath>

namespace {
// A moment given by its UTC fields, as a local time.
QDateTime utc(const QDate& d, const QTime& t) {
    return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
}

const QString Ogolny = QStringLiteral("600100100");   // "SMSn.txt"
const QString Poziom0 = QStringLiteral("600100200");  // sensor 1, level 0, no delay
const QString Poziom1 = QStringLiteral("600100300");  // sensor 1, level 1
constexpr int OpoznieniePoziomu1 = 10;                // minutes

struct Noc {
    const char* opis;
    QDate dzien;
    QTime start, koniec;       // UTC, the first and the last step
    QTime alarm, cisza;        // UTC: sensor 1 above its limit, sensor 3 silent, from these steps on
    QStringList wiersze15;     // the 15-minute sensor's rows, wall times
    QStringList pominiete;     // RaportSystem.txt lines on rows left out: "sensor|count|from|to" (wall)
};

const Noc Noce[] = {
    // The first pass from 02:35 CEST; alarm at 02:30:30 CET and silence from 02:46:30 CET.
    {"jesien", QDate(2026, 10, 25), QTime(0, 35, 30), QTime(2, 10, 30), QTime(1, 30, 30), QTime(1, 46, 30),
     {"02:35", "02:50", "03:05"},
     {"1|60|02:00|02:59", "2|4|02:05|02:50"}},
    // Started at 02:44:30 CET, inside the second pass, with no rows of the first.
    {"jesien_start_w_drugim_przejsciu", QDate(2026, 10, 25), QTime(1, 44, 30), QTime(2, 15, 30), QTime(1, 50, 30),
     QTime(1, 52, 30), {"02:44", "02:59", "03:14"}, {}},
    // 01:35 CET to 03:10 CEST; alarm at 01:55:30 CET, silence from 01:57:30 CET.
    {"wiosna", QDate(2026, 3, 29), QTime(0, 35, 30), QTime(1, 10, 30), QTime(0, 55, 30), QTime(0, 57, 30),
     {"01:35", "01:50", "03:05"}, {}},
};

class ZmianaCzasuProgramu : public StanowiskoProgramu, public ::testing::WithParamInterface<Noc> {
protected:
    void SetUp() override {
        strefa_ = std::make_unique<StrefaCzasu>("Europe/Warsaw");
        const Noc& n = GetParam();
        Zegar::ustaw(utc(n.dzien, n.start));
        // COM1: the sensors' line; COM2: the modem.
        ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(CzasOdpowiedzi()) +
                      "\r\nReadInterval=20\r\nTotalMultipler=0\r\nWysylacSMSBledyTrans=1\r\n[Porty]\r\nCOM1=" +
                      sim.sciezkaPortu().toLocal8Bit() + "\r\nCOM2=" + modem.sciezkaPortu().toLocal8Bit() + "\r\n";
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        model = std::make_shared<devsim::ModelPrzewodowe>();
        for (int a = 1; a <= 3; ++a) model->dodaj(a, devsim::RodzajPrzewodowy::QVT);
        temperatura(1, -18.5);
        temperatura(2, -18.5);
        temperatura(3, -18.5);
        sim.ustawModel(model);
        {
            QFile k(plik(QStringLiteral("Kerrowin.ini")));
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
            k.write("[Parametry]\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=1000\r\n");
            QFile s(plik(QStringLiteral("SMSn.txt")));
            ASSERT_TRUE(s.open(QIODevice::WriteOnly));
            s.write(Ogolny.toLatin1() + "\r\n");
        }
        {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
            // The notification levels and addresses are tables the program's schema check adds: the
            // database as the program's first start leaves it.
            SprawdzPoprawnoscBazy(b);
            const auto sql = [&](const QString& t) {
                ZapytanieBazy q(b.edycja(), t);
                std::unique_ptr<BladBazy> blad;
                ASSERT_TRUE(WykonajZapisZBledem(q, blad)) << t.toStdString() << ": " << (blad ? blad->what() : "");
            };
            // 1: every minute, alarm above -15 at once; 2: every 15 minutes; 3: not recorded.
            for (const auto& [nr, coIle] : {std::pair{1, 1}, std::pair{2, 15}, std::pair{3, 0}})
                sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                   "ADRESRS485, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, "
                                   "CZAS_TRWANIA_ALARMU, COILEREJESTRACJA) values (%1, 'Komora %1', 1, 0, 6, %1, 0, 1, "
                                   "%2, -30, -15, 0, %3)")
                        .arg(nr)
                        .arg(nr == 1 ? 1 : 0)
                        .arg(coIle));
            sql("delete from ADRESY_POZIOMY");
            sql("delete from POZIOMY_ALARMOW");
            sql("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (0, 'Zmiana', 0)");
            sql(QStringLiteral("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (1, 'Kierownik', %1)")
                    .arg(OpoznieniePoziomu1));
            sql(QStringLiteral("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
                               "(1, 1, 0, '', '%1')").arg(Poziom0));
            sql(QStringLiteral("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
                               "(2, 1, 1, '', '%1')").arg(Poziom1));
            b.zamknij();
        }
        o_ = &zloz().okno();
        Fkomunikacja->UstawFabrykePortow([] { return std::make_unique<devsim::PortSymulatora>(); });
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive());
        o_->TimerstartTimer();
        ASSERT_NE(o_->modemGSM, nullptr);
        // Orders go out as soon as they are queued.
        o_->modemGSM->sterownik().interwaly.pompa = 50;
        o_->modemGSM->sterownik().interwaly.zakonczProces = 20;
        // Polling from the program's own timers, as after start-up.
        o_->TimerPierwszyOdczytTimer();
    }
    void TearDown() override {
        odczyt_.reset();
        if (o_) {
            program->przepytywanie().WylaczPrzepytywanie();
            EXPECT_TRUE(czekajAz([&] { return bezCyklu(); }, 60000));
        }
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
        strefa_.reset();
    }

    void temperatura(int adres, double t) {
        model->zmien(adres, [t](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = int16_t(std::lround(t * 10)); });
    }
    bool bezCyklu() const { return o_->iloscwatkow == 0 && !o_->JestWatek && !o_->TimerKoniecWatku->isActive(); }

    // Fires an armed timer of the program now, as the end of its interval would: its own handler
    // follows, and only the real time it waits is left out.
    static bool odpal(QTimer* t) {
        if (!t->isActive()) return false;
        QTimerEvent e(t->timerId());
        QCoreApplication::sendEvent(t, &e);
        return true;
    }

    // One step of the driven clock: every sensor is asked at the new time, and the cycle that asked
    // the last of them has ended with its readings taken in. The cycle's end and the next tick come
    // from the program's timers, fired as soon as they are armed; the tick only once the clock shows
    // the step's time.
    void krok(const QDateTime& t) {
        Zegar::ustaw(t);
        const size_t od = sim.odebrane().size();
        const auto zapytane = [&] {
            if (!odpal(o_->TimerKoniecWatku)) odpal(o_->Zegarglowny);
            const auto z = sim.odebrane();
            bool jest[4] = {};
            for (size_t i = od; i < z.size(); ++i)
                if (!z[i].isEmpty() && uint8_t(z[i][0]) >= 1 && uint8_t(z[i][0]) <= 3) jest[uint8_t(z[i][0])] = true;
            return jest[1] && jest[2] && jest[3];
        };
        ASSERT_TRUE(czekajAz(zapytane, 60000)) << t.toString(Qt::ISODate).toStdString();
        ASSERT_TRUE(czekajAz([&] {
            odpal(o_->TimerKoniecWatku);
            return bezCyklu();
        }, 60000)) << t.toString(Qt::ISODate).toStdString();
    }

    // The test's reads share one connection, whose browse transaction (read committed) sees every
    // commit of the program: an attachment of its own for each read cost more than the step it checks.
    QStringList wiersze(const QString& tekst, const QString& format = QStringLiteral("hh:mm")) {
        if (!odczyt_) {
            odczyt_ = std::make_unique<PolaczenieBazy>();
            odczyt_->otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        }
        return WierszeZapytania(odczyt_->przegladanie(), tekst, format);
    }
    // The SMS orders queued so far (the register's rows of handed-over SMS) as "sensor/number/level".
    QStringList zlecone() {
        return wiersze(QStringLiteral("select nr_czujnika, adresat, poziom from rejestr_pow where typ_wpisu = 1 and "
                                      "status = 0 order by nr_wew"));
    }
    // RaportSystem.txt's lines on rows left out, without their time stamps.
    QStringList pominiete() const {
        QFile f(plik(QStringLiteral("RaportSystem.txt")));
        QStringList w;
        if (!f.open(QIODevice::ReadOnly)) return w;
        for (const QString& l : Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (l.contains(QStringLiteral("nie zapisano"))) w << l.mid(l.indexOf(QStringLiteral("Czujnik")));
        return w;
    }
    // The line on rows left out, from "sensor|count|from|to" with wall times of the night's day.
    static QString linia(const QDate& dzien, const QString& opis) {
        const QStringList p = opis.split(QLatin1Char('|'));
        const auto czas = [&](const QString& t) { return FormatWyswietlania::dataCzas(QDateTime(dzien, QTime::fromString(t, "hh:mm"))); };
        return QStringLiteral("Czujnik %1: nie zapisano %2 odczytów z %3 - %4: godzina powtórzona po zmianie czasu ma już "
                              "zapisy sprzed zmiany")
            .arg(p[0], p[1], czas(p[2]), czas(p[3]));
    }

    std::unique_ptr<StrefaCzasu> strefa_;
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    modemsim::SymulatorGSM modem;
    TFMain* o_ = nullptr;
    std::unique_ptr<PolaczenieBazy> odczyt_;
};

TEST_P(ZmianaCzasuProgramu, WaitsRunInRealTimeAndRowsFollowTheIntervalThroughTheNight) {
    const Noc& n = GetParam();
    const QDateTime alarm = utc(n.dzien, n.alarm), cisza = utc(n.dzien, n.cisza);
    // The step at which each order was first seen queued, and the step at which each open alarm began.
    std::map<QString, QDateTime> zlecenia;
    QDateTime poczatekAlarmu, poczatekCiszy;
    std::vector<QDateTime> kroki;
    for (QDateTime t = utc(n.dzien, n.start); t <= utc(n.dzien, n.koniec); t = t.addSecs(60)) {
        temperatura(1, t >= alarm ? -10.0 : -18.5);
        if (t == cisza) {
            // Sensor 3 answers no more.
            sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray(1, '\x03')), [](const QByteArray&) {
                                 devsim::Odpowiedz o;
                                 o.cisza = true;
                                 return o;
                             }});
        }
        krok(t);
        if (HasFatalFailure()) return;
        // The general list's SMS of the new alarm sent and confirmed before the clock moves on.
        if (t == alarm)
            ASSERT_TRUE(czekajAz([&] {
                return !wiersze("select nr_wew from rejestr_pow where nr_czujnika = 1 and typ_wpisu = 1 and status = 2").isEmpty();
            }, 60000));
        kroki.push_back(t);
        for (const QString& z : zlecone()) zlecenia.emplace(z, t);
        if (!poczatekAlarmu.isValid() && !wiersze("select alarm from wystapienia_alarmow where nr_czujnika = 1 and alarm = 2").isEmpty())
            poczatekAlarmu = t;
        if (!poczatekCiszy.isValid() && !wiersze("select alarm from wystapienia_alarmow where nr_czujnika = 3 and alarm = 6").isEmpty())
            poczatekCiszy = t;
    }
    const auto tekst = [](const QDateTime& t) { return t.isValid() ? t.toString("yyyy-MM-dd hh:mm:ss t").toStdString() : "-"; };
    // The first step after the given real time has passed.
    const auto pierwszyPo = [&](const QDateTime& granica) {
        for (const QDateTime& k : kroki)
            if (k > granica) return k;
        return QDateTime();
    };
    const auto zlecenie = [&](int czujnik, const QString& numer, int poziom) {
        const auto it = zlecenia.find(QStringLiteral("%1/%2/%3").arg(czujnik).arg(numer).arg(poziom));
        return it == zlecenia.end() ? QDateTime() : it->second;
    };

    // Sensor 1's alarm opened at the step it crossed the limit: the general list and level 0 (no
    // delay) hear of it at once, though the driven clock stands still and the alarm's start is the
    // very moment of the call; level 1 only when its whole delay of real time has passed. Each once.
    EXPECT_EQ(poczatekAlarmu, alarm) << tekst(poczatekAlarmu);
    EXPECT_EQ(zlecenie(1, Ogolny, 0), alarm) << tekst(zlecenie(1, Ogolny, 0));
    EXPECT_EQ(zlecenie(1, Poziom0, 0), alarm) << tekst(zlecenie(1, Poziom0, 0));
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from rejestr_pow where nr_czujnika = 1 and typ_wpisu = 1 and "
                                     "status = 0 and adresat in ('%1', '%2')").arg(Ogolny, Poziom0)),
              QStringList({"2"}));
    const QDateTime poziom1 = pierwszyPo(alarm.addSecs(OpoznieniePoziomu1 * 60));
    ASSERT_TRUE(poziom1.isValid());
    EXPECT_EQ(zlecenie(1, Poziom1, 1), poziom1) << tekst(zlecenie(1, Poziom1, 1)) << " expected " << tekst(poziom1);

    // Sensor 3's silence: its first notice after five real minutes.
    ASSERT_TRUE(poczatekCiszy.isValid());
    EXPECT_GE(poczatekCiszy, cisza);
    const QDateTime transmisja = pierwszyPo(poczatekCiszy.addSecs(5 * 60));
    ASSERT_TRUE(transmisja.isValid());
    EXPECT_EQ(zlecenie(3, Ogolny, 0), transmisja) << tekst(zlecenie(3, Ogolny, 0)) << " expected " << tekst(transmisja);

    // The 15-minute sensor's rows, and the lines on rows left out.
    EXPECT_EQ(wiersze("select czas_odczytu from odczyty where nr_czujnika = 2 order by czas_odczytu"), n.wiersze15);
    QStringList linie;
    for (const QString& p : n.pominiete) linie << linia(n.dzien, p);
    EXPECT_EQ(pominiete(), linie);

    // The orders reached the modem: the alarm's levels 0 and 1 and the silence's notice.
    const auto wyslany = [&](const QString& numer, const QString& fragment) {
        for (const modemsim::WyslanySms& s : modem.wyslane())
            if (s.numer == numer && QString::fromLatin1(s.tekst).contains(fragment)) return true;
        return false;
    };
    EXPECT_TRUE(czekajAz([&] { return wyslany(Poziom0, QStringLiteral("Komora 1")); }, 60000));
    EXPECT_TRUE(czekajAz([&] { return wyslany(Poziom1, QStringLiteral("Komora 1")); }, 60000));
    EXPECT_TRUE(czekajAz([&] { return wyslany(Ogolny, QStringLiteral("Komora 3")); }, 60000));
}

INSTANTIATE_TEST_SUITE_P(Noce, ZmianaCzasuProgramu, ::testing::ValuesIn(Noce),
                         [](const ::testing::TestParamInfo<Noc>& i) { return std::string(i.param.opis); });
}  // namespace
