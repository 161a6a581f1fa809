// The second data module on a real embedded database: alarm intervals built from readings, the
// HACCP book entries, signal levels.
#include "bazatestowa.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "komunikaty.h"
#include "sprawdzeniebazy.h"

#include <QFile>
#include <functional>

namespace {
class DMbazy2Test : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
        kopiujSprawdzonaBaze();
        if (HasFatalFailure()) return;
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        dm2_ = std::make_unique<Tdmbazy2>(*dm_);
        // Sensor 1: temperature alarm 0..10 degrees.
        sql("insert into czujniki (nr_czujnika, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny) values (1, 1, 0, 10, 0)");
    }
    void TearDown() override {
        dm2_.reset();
        dm_.reset();
        UstawHakOkien(nullptr);
        BazaTestowa::TearDown();
    }
    void sql(const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QVariant jedna(const QString& tekst) {
        dm_->IBTransactionBrowse().commit();
        return wartosc(dm_->IBDatabase1, tekst);
    }
    static QDateTime m(int minuta) { return QDateTime(QDate(2026, 4, 1), QTime(8, 0)).addSecs(60LL * minuta); }
    // A new HACCP entry of type 3 for the alarm that started at minute 0, made at minute 10.
    static TDaneKsiegaHACCP wpis() {
        TDaneKsiegaHACCP d;
        d.nr_wew = -1;
        d.typ = 3;
        d.data = m(10);
        d.datastart = m(0);
        d.wprowadzil = "Anna Nowak";
        d.opis = "Przekroczenie temperatury";
        d.usterka = "drzwi";
        return d;
    }
    // Readings of sensor 1, one a minute from minute 0.
    void odczyty(std::initializer_list<double> temp) {
        int i = 0;
        for (double t : temp) sql("insert into odczyty values (1, :c, :t, 0)", {{"c", m(i++)}, {"t", t}});
    }
    QStringList obszary() {
        dm_->IBTransactionBrowse().commit();
        QStringList w;
        ZapytanieBazy q(dm_->IBTransactionBrowse(), "select czas_start, czas_koniec from obszaryal order by czas_start");
        for (q.otworz(); !q.eof(); q.nastepny())
            w << QString("%1-%2").arg(m(0).secsTo(q.pole(0).toDateTime()) / 60).arg(m(0).secsTo(q.pole(1).toDateTime()) / 60);
        return w;
    }

    std::unique_ptr<TDMbazy> dm_;
    std::unique_ptr<Tdmbazy2> dm2_;
};

TEST_F(DMbazy2Test, IntervalAroundAnAlarmReading) {
    odczyty({5, 5, 12, 13, 10, 5, 5});
    // Start: last reading not in alarm at or before the point (strict limits); end: first reading not in
    // alarm at or after it (a value at a limit counts as alarm).
    const TDaneObszaru p = dm2_->StworzPrzedzial(1, m(3));
    EXPECT_EQ(p.start, m(1));
    EXPECT_EQ(p.koniec, m(5));
    EXPECT_FALSE(p.jestKoniec);
    EXPECT_EQ(obszary(), QStringList{"1-5"});
    // Asked again after new readings: the one row's end is updated.
    sql("update odczyty set temp = 11 where czas_odczytu = :c", {{"c", m(5)}});
    const TDaneObszaru q = dm2_->StworzPrzedzial(1, m(3));
    EXPECT_EQ(q.koniec, m(6));
    EXPECT_EQ(obszary(), QStringList{"1-6"});
}

TEST_F(DMbazy2Test, AlarmFromTheFirstReadingAndUpToTheLast) {
    odczyty({12, 13, 5, 12, 12});
    const TDaneObszaru p = dm2_->StworzPrzedzial(1, m(1));
    EXPECT_EQ(p.start, m(0));
    EXPECT_EQ(p.koniec, m(2));
    const TDaneObszaru k = dm2_->StworzPrzedzial(1, m(4));
    EXPECT_EQ(k.start, m(2));
    EXPECT_EQ(k.koniec, m(4));
    EXPECT_TRUE(k.jestKoniec);
}

TEST_F(DMbazy2Test, AllIntervalsOfAPeriod) {
    odczyty({5, 12, 5, 5, -1, -2, 5, 5, 15, 15});
    dm2_->StworzObszary(1, m(0), m(20));
    // The last one reaches the last reading and stops the walk.
    EXPECT_EQ(obszary(), (QStringList{"0-2", "3-6", "7-9"}));
    sql("delete from obszaryal");
    // Only alarms not after the end of the period start an interval.
    dm2_->StworzObszary(1, m(0), m(3));
    EXPECT_EQ(obszary(), QStringList{"0-2"});
    sql("delete from obszaryal");
    dm2_->StworzObszary(1, m(2), m(3));
    EXPECT_TRUE(obszary().isEmpty());
}

TEST_F(DMbazy2Test, PeriodWithoutAlarmsBuildsNothing) {
    odczyty({5, 5, 5});
    dm2_->StworzObszary(1, m(0), m(10));
    EXPECT_TRUE(obszary().isEmpty());
    // A sensor whose alarm is off is never in alarm.
    sql("update czujniki set alarm_t_aktywny = 0");
    sql("update odczyty set temp = 50");
    dm2_->StworzObszary(1, m(0), m(10));
    EXPECT_TRUE(obszary().isEmpty());
}

TEST_F(DMbazy2Test, HaccpEntriesAreStoredAndReadBack) {
    TDaneKsiegaHACCP d = wpis();
    EXPECT_TRUE(dm2_->ZapiszKsiegeHACCP(d));
    // The same type and start time: the entry is updated and keeps its entry time.
    d.data = m(20);
    d.opis = "Drzwi zamknięte";
    EXPECT_TRUE(dm2_->ZapiszKsiegeHACCP(d));
    EXPECT_EQ(jedna("select count(*) from ksiega_haccp").toInt(), 1);
    EXPECT_EQ(jedna("select data_wpisu from ksiega_haccp").toDateTime(), m(10));
    EXPECT_EQ(jedna("select opis from ksiega_haccp").toString(), "Drzwi zamknięte");
    // Another start time: a new entry with the next number.
    d.datastart = m(5);
    EXPECT_TRUE(dm2_->ZapiszKsiegeHACCP(d));
    EXPECT_EQ(jedna("select nr_wew from ksiega_haccp where data_start = '2026-04-01 08:05'").toInt(), 2);
    // A given number updates that entry and its entry time.
    d.nr_wew = 1;
    d.data = m(30);
    d.usterka = "brak";
    EXPECT_TRUE(dm2_->ZapiszKsiegeHACCP(d));
    dm_->IBTransactionBrowse().commit();
    ZapytanieBazy q(dm_->IBTransactionBrowse(), "select * from ksiega_haccp where nr_wew = 1");
    q.otworz();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.pole("DATA_WPISU").toDateTime(), m(30));
    EXPECT_EQ(q.pole("USTERKA").toString(), "brak");
    EXPECT_EQ(q.pole("WPROWADZIL").toString(), "Anna Nowak");
    EXPECT_EQ(q.pole("TYP").toInt(), 3);
    EXPECT_EQ(q.pole("DATA_START").toDateTime(), m(5));
}

TEST_F(DMbazy2Test, SignalLevelsAndNamedStatements) {
    EXPECT_TRUE(dm2_->DodajSygnal(1, 87, m(1)));
    EXPECT_TRUE(dm2_->DodajSygnal(1, 90, m(1)));  // the same moment again: the first row stays, as stored
    EXPECT_EQ(jedna("select list(sygnal) from sygnaly").toString(), "87");
    ZapytanieBazy& t = dm2_->zapytanie("qtestbazy");
    t.otworz();
    EXPECT_TRUE(t.eof());
    t.zamknij();
    EXPECT_THROW(dm2_->zapytanie("qDaneCzujnika"), BladBazy);
    EXPECT_EQ(&dm2_->zapytanie("qDodajSygnal").transakcja(), &dm_->IBTransactionEdit());
}

// A signal level or a HACCP entry the database refuses is never taken as stored: the write says so with
// the database's words, for a new entry, an update of one and a signal level alike.
TEST_F(DMbazy2Test, RefusedSignalLevelsAndHaccpEntriesAreNotTakenAsStored) {
    const TDaneKsiegaHACCP d = wpis();
    ASSERT_TRUE(dm2_->ZapiszKsiegeHACCP(d));
    sql("create exception E_ODMOWA 'odmowa zapisu'");
    sql("create trigger T_SYGNAL for SYGNALY before insert as begin exception E_ODMOWA; end");
    sql("create trigger T_KSIEGA for KSIEGA_HACCP before insert or update as begin exception E_ODMOWA; end");
    const struct {
        const char* opis;
        std::function<bool(QString*)> zapis;
    } przypadki[] = {
        {"signal level", [&](QString* b) { return dm2_->DodajSygnal(1, 87, m(2), b); }},
        {"entry of the same start, updated", [&](QString* b) { return dm2_->ZapiszKsiegeHACCP(d, b); }},
        {"entry of another start, new",
         [&](QString* b) {
             TDaneKsiegaHACCP n = d;
             n.datastart = m(5);
             return dm2_->ZapiszKsiegeHACCP(n, b);
         }},
        {"entry by its number",
         [&](QString* b) {
             TDaneKsiegaHACCP n = d;
             n.nr_wew = 1;
             return dm2_->ZapiszKsiegeHACCP(n, b);
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QString blad;
        EXPECT_FALSE(p.zapis(&blad));
        EXPECT_TRUE(blad.contains("odmowa zapisu")) << blad.toStdString();
    }
    EXPECT_EQ(jedna("select count(*) from sygnaly").toInt(), 0);
    EXPECT_EQ(jedna("select count(*) from ksiega_haccp").toInt(), 1);
    EXPECT_EQ(jedna("select opis from ksiega_haccp").toString(), "Przekroczenie temperatury");
}
}  // namespace
