// The sensor chart over a seeded embedded database: series, bands, statistics, "Brak danych", the
// view settings file (kept whole on a full disk), the read-out and pinning, zoom, undo zoom and
// paging (also after rows were stored into the time the window holds, by the polling thread's page
// store and by another workstation), what is painted over the chart after each of them, and the
// archive mode.

#include "stanowiskolist.h"
#include "dmwatek.h"
#include "formatwyswietlania.h"
#include "obliczeniawykresu.h"
#include "strefaczasu.h"
#include "wykres.h"
#include "sprawdzeniebazy.h"
#include "wyzwalaczedziennika.h"
#include "zapisystron.h"
#include "zmianyodczytow.h"
#include "zapiscalegopliku.h"
#include "kodowanie.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <qcustomplot.h>
#include <cerrno>
#include <cstring>

using namespace Wykresy;

namespace {
QStringList punktySerii(const QCPGraph* g) {
    QStringList w;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        w << czasSciany(msOsi(it->key)).toString(QStringLiteral("hh:mm")) + "=" + (std::isnan(it->value) ? QString("-") : QString::number(it->value));
    return w;
}

class Wykres : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        Czujnik c;
        c.tMin = 2;
        c.tMax = 8;
        dodajCzujnik(c);
        sql("update czujniki set czas_trwania_alarmu = 30 where nr_czujnika = 1");
    }
    // Opens the chart; `w` runs on the laid-out window instead of the modal loop.
    bool otworz(std::function<void(TFWykres&)> w, const QDateTime& od, const QDateTime& do_, bool arch = false, int nrArch = 0) {
        dialog_ = [w](QDialog& d) {
            auto* o = qobject_cast<TFWykres*>(&d);
            if (o && w) {
                o->resize(1000, 700);
                o->show();
                o->DBChart1->replot();
                w(*o);
            }
            return int(QDialog::Rejected);
        };
        return PokazOknoWykresu(1, 0, nrArch, od, do_, arch);
    }
    // Rows generated in the database: one per minute of a period, temp cycling 0..9 + 0.5.
    void minutowe(int nr, const QDateTime& od, int ile) {
        sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) "
                           "select :nr, dateadd(n minute to cast(:od as timestamp)), mod(n, 10) + 0.5, 50 from "
                           "(select a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * f.d as n from "
                           "(select 0 d from rdb$database union all select 1 from rdb$database union all select 2 from rdb$database union all "
                           "select 3 from rdb$database union all select 4 from rdb$database union all select 5 from rdb$database union all "
                           "select 6 from rdb$database union all select 7 from rdb$database union all select 8 from rdb$database union all "
                           "select 9 from rdb$database) a, "
                           "(select 0 d from rdb$database union all select 1 from rdb$database union all select 2 from rdb$database union all "
                           "select 3 from rdb$database union all select 4 from rdb$database union all select 5 from rdb$database union all "
                           "select 6 from rdb$database union all select 7 from rdb$database union all select 8 from rdb$database union all "
                           "select 9 from rdb$database) b, "
                           "(select 0 d from rdb$database union all select 1 from rdb$database union all select 2 from rdb$database union all "
                           "select 3 from rdb$database union all select 4 from rdb$database union all select 5 from rdb$database union all "
                           "select 6 from rdb$database union all select 7 from rdb$database union all select 8 from rdb$database union all "
                           "select 9 from rdb$database) c, "
                           "(select 0 d from rdb$database union all select 1 from rdb$database union all select 2 from rdb$database union all "
                           "select 3 from rdb$database union all select 4 from rdb$database union all select 5 from rdb$database union all "
                           "select 6 from rdb$database union all select 7 from rdb$database union all select 8 from rdb$database union all "
                           "select 9 from rdb$database) e, "
                           "(select 0 d from rdb$database union all select 1 from rdb$database union all select 2 from rdb$database union all "
                           "select 3 from rdb$database union all select 4 from rdb$database union all select 5 from rdb$database union all "
                           "select 6 from rdb$database union all select 7 from rdb$database union all select 8 from rdb$database union all "
                           "select 9 from rdb$database) f) where n < :ile"),
            {{"nr", nr}, {"od", od}, {"ile", ile}});
    }
    QDateTime D(const char* hhmm) const { return QDateTime(QDate(2026, 3, 10), QTime::fromString(QString::fromLatin1(hhmm), "hh:mm")); }
    // A change of sensor 1's readings from od to do_ made by this program, noted as its writers note.
    void zmien(const QString& tekst, const QDateTime& od, const QDateTime& do_) {
        ZmianyOdczytow::Zanotuj(dm_->IBTransactionEdit(), 1, od, do_);
        sql(tekst, {{"a", od}, {"b", do_}});
    }
};
}  // namespace

TEST_F(Wykres, DayShowsBothChannelsPairedByTimeWithGapsAndTheStatistics) {
    dodajOdczyt(1, D("10:00"), 4.0, 50);
    dodajOdczyt(1, D("10:10"), 6.0, QVariant());    // no humidity
    dodajOdczyt(1, D("10:20"), QVariant(), 52);      // empty temperature: a gap
    dodajOdczyt(1, D("10:30"), -100000.0, 70);       // sentinel temperature, valid humidity
    dodajOdczyt(1, D("10:40"), 5.0, 200);            // 200: no humidity
    dodajOdczyt(1, D("10:50"), 3.0, 54);
    QStringList temp, wilg, stat;
    bool wilgDostepna = false;
    double lmin = 0, lmax = 0;
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            temp = punktySerii(o.seria(0));
            wilg = punktySerii(o.seria(1));
            stat << o.LabelMaxsrednie->text();
            wilgDostepna = o.CheckBox5->isEnabled();
            lmin = o.DBChart1->yAxis->range().lower;
            lmax = o.DBChart1->yAxis->range().upper;
        },
        D("00:00"), D("23:59")));
    EXPECT_EQ(temp, (QStringList{"10:00=4", "10:10=6", "10:20=-", "10:40=5", "10:50=3"}));
    EXPECT_EQ(wilg, (QStringList{"10:00=50", "10:20=52", "10:30=70", "10:50=54"}));
    EXPECT_TRUE(wilgDostepna);
    // The humidity mean 56.5 shows as every half does: away from zero.
    EXPECT_EQ(stat, QStringList{"Min temp: 3,0     Max temp: 6,0     Średnia temp: 4,5 Min wilg: 50     Max wilg: 70     Średnia wilg: 57 "});
    // Limits 2..8 widen the readings' range: 1..9, then a fifth more on top.
    EXPECT_DOUBLE_EQ(lmin, 1.0);
    EXPECT_DOUBLE_EQ(lmax, 9.0 + 0.2 * 8.0);
}

TEST_F(Wykres, EmptyPeriodSaysBrakDanychAndShowsNothing) {
    dodajOdczyt(1, D("10:00"), 4.0, 50);
    dodajOdczyt(1, D("11:00"), -200000.0, 50);  // only a sentinel in the asked period
    bool pokazane = false;
    EXPECT_FALSE(otworz([&](TFWykres&) { pokazane = true; }, D("10:30"), D("12:00")));
    EXPECT_FALSE(pokazane);
    EXPECT_EQ(komunikaty_, QStringList{"Brak danych"});
}

TEST_F(Wykres, MonthIsThinnedToTwoPointsPerScreenColumn) {
    const int ile = 31 * 1440;
    minutowe(1, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), ile);
    const int w = QGuiApplication::primaryScreen()->geometry().width();
    const int r = Wspolczynnik(ile, w);
    ASSERT_GT(r, 1);
    int punkty = -1, punktyWilg = -1;
    double maks = 0;
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            punkty = o.seria(0)->dataCount();
            punktyWilg = o.seria(1)->dataCount();
            for (auto it = o.seria(0)->data()->constBegin(); it != o.seria(0)->data()->constEnd(); ++it) maks = std::max(maks, it->value);
        },
        QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59))));
    // Buckets of rows div width, and the newest rows' shorter bucket.
    EXPECT_EQ(r, ile / w);
    EXPECT_EQ(punkty, 2 * (ile / r + (ile % r ? 1 : 0)));
    EXPECT_EQ(punktyWilg, punkty);
    EXPECT_DOUBLE_EQ(maks, 9.5);
}

TEST_F(Wykres, AlarmBandNotificationsAndSwitchOffs) {
    for (int m = 0; m <= 300; m += 10) dodajOdczyt(1, D("10:00").addSecs(m * 60), 5.0, QVariant());
    // A short alarm (ended before its 30 minutes) and a long one.
    const char* alarmy[][3] = {{"10:30", "1", "0"}, {"10:40", "0", "0"}, {"12:00", "2", "0"}, {"13:40", "0", "0"}};
    for (auto& a : alarmy)
        sql("insert into alarmy (nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, transmisja) values (1, :c, :t, :w, 0, 0)",
            {{"c", D(a[0])}, {"t", QString(a[1]).toInt()}, {"w", QString(a[2]).toInt()}});
    sql("insert into rejestr_pow (nr_wew, nr_czujnika, data, typ_wpisu, poziom, status) values (1, 1, :d, 1, 2, 5)", {{"d", D("12:40")}});
    sql("insert into rejestr_pow (nr_wew, nr_czujnika, data, typ_wpisu, poziom, status) values (2, 1, :d, 1, 1, 2)", {{"d", D("13:00")}});
    sql("insert into rejestr_pow (nr_wew, nr_czujnika, data, typ_wpisu, poziom, status) values (3, 1, :d, 1, 1, 1)", {{"d", D("13:10")}});
    sql("insert into rejestr_pow (nr_wew, nr_czujnika, data, typ_wpisu, poziom, status) values (4, 2, :d, 1, 1, 5)", {{"d", D("13:10")}});
    sql("insert into wylaczenia_plan_log (nr_czujnika, datas, datae) values (1, :s, :e)", {{"s", D("11:00")}, {"e", D("11:30")}});
    QStringList pasmo, wylaczenia;
    QVector<TFWykres::Wyslane> wyslane;
    Wykresy::PoziomyPasm p{};
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            pasmo = punktySerii(o.seria(5));
            wylaczenia = punktySerii(o.seria(4));
            wyslane = o.memwyslane;
            p = o.pasma;
        },
        D("10:00"), D("15:00")));
    const QString al = QString::number(p.wartoAl), brak = QString::number(p.brakAlarmu);
    EXPECT_EQ(pasmo, (QStringList{"10:00=" + brak, "10:30=" + brak, "10:40=" + brak, "12:30=" + al, "13:40=" + brak, "15:00=" + brak}));
    const QString wyl = QString::number(p.wartosc02), norm = QString::number(p.wartosc12);
    EXPECT_EQ(wylaczenia, (QStringList{"10:00=" + norm, "11:00=" + wyl, "11:30=" + norm, "15:00=" + norm}));
    ASSERT_EQ(wyslane.size(), 2);
    EXPECT_EQ(wyslane[0].status + wyslane[1].status, 7);
}

TEST_F(Wykres, DeliveriesOfAVehicleRecorderLeaveTheTimeOutsideThem) {
    sql("update czujniki set typ_czujnika = 29, nr_centralki = 7 where nr_czujnika = 1");
    for (int m = 0; m <= 600; m += 30) dodajOdczyt(1, D("08:00").addSecs(m * 60), 5.0, QVariant());
    sql("insert into dostawy (id_dostawy, nr_rej, data_start, data_koniec) values (1, 7, :s, :e)", {{"s", D("07:00")}, {"e", D("09:00")}});
    sql("insert into dostawy (id_dostawy, nr_rej, data_start, data_koniec) values (2, 7, :s, :e)", {{"s", D("11:00")}, {"e", D("12:00")}});
    sql("insert into dostawy (id_dostawy, nr_rej, data_start, data_koniec) values (3, 7, :s, null)", {{"s", D("15:00")}});
    sql("insert into dostawy (id_dostawy, nr_rej, data_start, data_koniec) values (4, 8, :s, :e)", {{"s", D("09:30")}, {"e", D("10:00")}});
    QVector<Przedzial> poza;
    ASSERT_TRUE(otworz([&](TFWykres& o) { poza = o.memDostawy; }, D("08:00"), D("18:00")));
    // As wall-clock fields.
    const auto pola = [this](const char* hhmm) { return QDateTime(D(hhmm).date(), D(hhmm).time(), Qt::UTC); };
    EXPECT_EQ(poza, (QVector<Przedzial>{{pola("09:00"), pola("11:00")}, {pola("12:00"), pola("15:00")}}));
}

TEST_F(Wykres, ClosingWritesTheViewFileAndOpeningReadsItBack) {
    dodajOdczyt(1, D("10:00"), 4.0, 50);
    dodajOdczyt(1, D("10:10"), 5.0, 51);
    ASSERT_TRUE(otworz(
        [](TFWykres& o) {
            EXPECT_TRUE(o.CheckBox4->isChecked());
            EXPECT_FALSE(o.CheckBox7->isChecked());
            EXPECT_EQ(o.intedit1->value(), 2);
            o.CheckBox3->click();
            o.CheckBox7->click();
            o.intedit1->setValue(3);
        },
        D("00:00"), D("23:00")));
    QFile f(sciezka("wyk1.wyk"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(' '), QByteArray("00 00 01 01 00 00 00 00 03 04 00 00"));
    f.close();
    ASSERT_TRUE(otworz(
        [](TFWykres& o) {
            EXPECT_TRUE(o.CheckBox3->isChecked());
            EXPECT_TRUE(o.CheckBox7->isChecked());
            EXPECT_TRUE(o.seria(5)->visible());
            EXPECT_EQ(o.intedit1->value(), 3);
            EXPECT_EQ(o.seria(0)->pen().width(), 3);
            // Humidity asked by the file, present in the period.
        },
        D("00:00"), D("23:00")));
}

// The view file on a full disk at the close of the chart, which nobody asked to save: the earlier
// view stays whole and the failure is logged with the file and the reason.
TEST_F(Wykres, PlikWidokuNaPelnymDyskuZostajeABladJestWLogu) {
    dodajOdczyt(1, D("10:00"), 4.0, 50);
    const QByteArray stary = QByteArray::fromHex("000000010100000005000000");
    {
        QFile f(sciezka("wyk1.wyk"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stary);
    }
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
    });
    ASSERT_TRUE(otworz([](TFWykres& o) { o.intedit1->setValue(3); }, D("00:00"), D("23:00")));
    ZapisCalegoPliku::ustawAwarie({});
    QFile f(sciezka("wyk1.wyk"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), stary);
    QFile log(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linie = Kodowanie::zPliku(log.readAll());
    EXPECT_TRUE(linie.contains("Nie zapisano ustawień wykresu: " + sciezka("wyk1.wyk") + ": ")) << linie.toStdString();
    EXPECT_TRUE(linie.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << linie.toStdString();
}

// The humidity axis stands beside the chart only when the period holds humidity to draw against it:
// for a sensor without humidity (none stored, or only the 200 that means none) it is hidden, so no
// empty "%" axis shows; with humidity it shows with its unit.
TEST_F(Wykres, HumidityAxisOnlyWhereThereIsHumidity) {
    dodajOdczyt(1, D("10:00"), 4.0, QVariant());
    dodajOdczyt(1, D("10:10"), 5.0, 200);
    const auto os = [&](bool widac, const char* opis) {
        ASSERT_TRUE(otworz(
            [&](TFWykres& o) {
                EXPECT_EQ(o.DBChart1->yAxis2->visible(), widac) << opis;
                // Drawn as the user sees it: the right margin keeps room for the axis's labels only
                // where it shows.
                o.DBChart1->replot();
                EXPECT_EQ(o.DBChart1->axisRect()->margins().right() > 20, widac)
                    << opis << ": " << o.DBChart1->axisRect()->margins().right() << " px";
            },
            D("00:00"), D("23:00")));
    };
    os(false, "no humidity");
    dodajOdczyt(1, D("10:20"), 6.0, 55);
    os(true, "humidity");
}

TEST_F(Wykres, ViewFileEdgeCases) {
    dodajOdczyt(1, D("10:00"), 4.0, QVariant());
    // Humidity asked but the period has none: the box stays unticked; a short file is ignored.
    {
        QFile f(sciezka("wyk1.wyk"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("000000010100000005000000"));
    }
    ASSERT_TRUE(otworz(
        [](TFWykres& o) {
            EXPECT_FALSE(o.CheckBox5->isEnabled());
            EXPECT_FALSE(o.CheckBox5->isChecked());
            EXPECT_EQ(o.intedit1->value(), 5);
        },
        D("00:00"), D("23:00")));
    {
        QFile f(sciezka("wyk1.wyk"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("0101"));
    }
    ASSERT_TRUE(otworz([](TFWykres& o) { EXPECT_EQ(o.intedit1->value(), 2); o.CheckBox7->setChecked(true); }, D("00:00"), D("23:00")));
    // A door sensor has no alarms box: the flag is never written.
    sql("update czujniki set typ_czujnika = 31 where nr_czujnika = 1");
    ASSERT_TRUE(otworz([](TFWykres& o) { o.CheckBox7->setChecked(true); }, D("00:00"), D("23:00")));
    QFile f(sciezka("wyk1.wyk"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray r = f.readAll();
    ASSERT_EQ(r.size(), 12);
    EXPECT_EQ(r[9], 0);
}

TEST_F(Wykres, ReadOutTakesTheEarlierOfTwoEquallyNearReadingsAndPagingKeepsTwoThirds) {
    for (int m = 0; m <= 60; m += 10) dodajOdczyt(1, D("10:00").addSecs(m * 60), 1.0 + m / 10, QVariant());
    ASSERT_TRUE(otworz(
        [](TFWykres& o) {
            auto px = [&o](const QDateTime& t) { return o.DBChart1->xAxis->coordToPixel(xOsi(msSciany(t))); };
            o.Wyliczlinie(px(QDateTime(QDate(2026, 3, 10), QTime(10, 25))));
            EXPECT_EQ(o.WybranaProbka, QDateTime(QDate(2026, 3, 10), QTime(10, 20)));
            EXPECT_EQ(o.Label5->text(), "3,0");
            o.Wyliczlinie(px(QDateTime(QDate(2026, 3, 10), QTime(10, 25, 1))));
            EXPECT_EQ(o.WybranaProbka, QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
            o.Wyliczlinie(px(QDateTime(QDate(2026, 3, 10), QTime(11, 50))));
            EXPECT_EQ(o.WybranaProbka, QDateTime(QDate(2026, 3, 10), QTime(11, 0)));

            const QDateTime s = o.CzasStart, k = o.CzasKoniec;
            o.Przewin(1);
            const qint64 d = msSciany(k) - msSciany(s);
            EXPECT_EQ(msSciany(o.CzasStart), msSciany(s) + d / 3);
            EXPECT_EQ(msSciany(o.CzasKoniec), msSciany(s) + d / 3 + d);
            EXPECT_DOUBLE_EQ(o.DBChart1->xAxis->range().lower, xOsi(msSciany(o.CzasStart)));
            // Paging into a period without readings leaves the period as it was.
            const QDateTime s2 = o.CzasStart;
            for (int i = 0; i < 3; ++i) o.Przewin(1);
            EXPECT_LE(o.CzasStart, s2.addSecs(3600));
            o.Przewin(-1);
            // Up then down restores both axes.
            const QCPRange l = o.DBChart1->yAxis->range(), p = o.DBChart1->yAxis2->range();
            o.Przesun(1);
            EXPECT_NE(o.DBChart1->yAxis->range().lower, l.lower);
            o.Przesun(-1);
            EXPECT_NEAR(o.DBChart1->yAxis->range().lower, l.lower, 1e-9);
            EXPECT_NEAR(o.DBChart1->yAxis->range().upper, l.upper, 1e-9);
            EXPECT_NEAR(o.DBChart1->yAxis2->range().upper, p.upper, 1e-9);
        },
        D("10:00"), D("11:00")));
}

// A step that reads many rows runs the window's events while it reads: from the first time they run
// until the load ends the chart is hidden, the statistics are cleared and the paging buttons are
// disabled, so no click starts another load. A step that reads a few rows runs no events and leaves
// the buttons as they are, so it repaints nothing but the chart and what it changed.
TEST_F(Wykres, ALongReadHidesTheChartAndDisablesTheButtonsWhileItRunsAShortStepTouchesNoButton) {
    for (int m = 0; m <= 60; m += 10) dodajOdczyt(1, D("10:00").addSecs(m * 60), 1.0 + m / 10, QVariant());
    ASSERT_TRUE(otworz(
        [this](TFWykres& o) {
            ASSERT_FALSE(o.LabelMaxsrednie->text().isEmpty());
            struct LicznikZmian : QObject {
                int zmiany = 0;
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::EnabledChange) ++zmiany;
                    return false;
                }
            } licznik;
            o.SpeedButton1->installEventFilter(&licznik);
            // Stored since the opening, after the newest reading held and inside the next page: read
            // by the step, more rows than are read between two runs of the events.
            minutowe(1, D("10:00").addDays(2), 20000);
            bool widziany = false, wykresUkryty = false, przyciskWylaczony = false, statystykaPusta = false;
            QTimer::singleShot(0, &o, [&] {
                widziany = true;
                wykresUkryty = !o.DBChart1->isVisible();
                przyciskWylaczony = !o.SpeedButton1->isEnabled() && !o.SpeedButton2->isEnabled();
                statystykaPusta = o.LabelMaxsrednie->text().isEmpty();
            });
            o.Przewin(1);
            ASSERT_TRUE(widziany);
            EXPECT_TRUE(wykresUkryty);
            EXPECT_TRUE(przyciskWylaczony);
            EXPECT_TRUE(statystykaPusta);
            EXPECT_TRUE(o.DBChart1->isVisible());
            EXPECT_TRUE(o.SpeedButton1->isEnabled());
            EXPECT_FALSE(o.LabelMaxsrednie->text().isEmpty());
            EXPECT_GT(o.seria(0)->dataCount(), 0);

            // Back and forth over what is held: nothing read, no button touched, statistics shown.
            licznik.zmiany = 0;
            o.Przewin(-1);
            o.Przewin(1);
            EXPECT_EQ(licznik.zmiany, 0);
            EXPECT_TRUE(o.SpeedButton1->isEnabled());
            EXPECT_FALSE(o.LabelMaxsrednie->text().isEmpty());
            o.SpeedButton1->removeEventFilter(&licznik);
        },
        D("10:00"), D("10:00").addDays(30)));
}

// The read-out and the pinned panel of samples at the changes of the clock in Warsaw
// (29.03.2026 02:00 -> 03:00, 25.10.2026 03:00 -> 02:00) name the sample's wall-clock time: also one
// another writer stored at 02:00 or 02:30 on the spring day, where the line draws it.
TEST_F(Wykres, ReadOutAndPinnedPanelAtTheClockChangesShowTheSamplesWallTime) {
    StrefaCzasu strefa("Europe/Warsaw");
    for (const char* c : {"2026-03-29 01:30:00", "2026-03-29 02:00:00", "2026-03-29 02:30:00", "2026-03-29 03:30:00",
                          "2026-10-25 01:30:00", "2026-10-25 02:30:00", "2026-10-25 03:30:00"})
        sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, '%1', %2, 55)")
                .arg(QLatin1String(c))
                .arg(QString::fromLatin1(c).mid(11, 2).toInt() + 0.5));
    const struct {
        QDate dzien;
        QTime probka;
        const char* czas;
        const char* temp;
    } przypadki[] = {
        {QDate(2026, 3, 29), QTime(2, 0), "29.03.2026 02:00:00", "2,5"},
        {QDate(2026, 3, 29), QTime(2, 30), "29.03.2026 02:30:00", "2,5"},
        {QDate(2026, 10, 25), QTime(2, 30), "25.10.2026 02:30:00", "2,5"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.czas);
        ASSERT_TRUE(otworz(
            [&p](TFWykres& o) {
                o.CheckBox5->setChecked(true);
                const QDateTime probka(p.dzien, p.probka);  // wall fields, whether or not the clock shows them
                const double x = o.DBChart1->xAxis->coordToPixel(xOsi(msSciany(probka)));
                o.Wyliczlinie(x);
                EXPECT_EQ(o.Label6->text(), p.czas);
                EXPECT_EQ(o.Label5->text(), p.temp);
                EXPECT_EQ(o.Label10->text(), "55,0");
                o.Przypnij(x);
                EXPECT_FALSE(o.panelmemo->isHidden());
                EXPECT_EQ(o.Memo1->toPlainText().section('\n', 0, 0), QStringLiteral(" ") + p.czas);
                o.Odepnij();
            },
            QDateTime(p.dzien, QTime(0, 0)), QDateTime(p.dzien, QTime(5, 0))));
    }
}

namespace {
// What a load shows: the points of both lines (times and values to the last bit) and the statistics.
struct Obraz {
    QStringList temp, wilg;
    QString tekst;
    int ileT = 0, ileW = 0;
    double sumaT = 0, sumaW = 0, minT = 0, maksT = 0, minW = 0, maksW = 0;
    bool operator==(const Obraz&) const = default;
};
QStringList punktyDokladne(const QCPGraph* g) {
    QStringList w;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        w << QString::number(msOsi(it->key)) + "=" + (std::isnan(it->value) ? QString("-") : QString::number(it->value, 'g', 17));
    return w;
}
Obraz obraz(const TFWykres& o) {
    return {punktyDokladne(o.seria(0)), punktyDokladne(o.seria(1)), o.LabelMaxsrednie->text(), o.statTemp.ile, o.statWilg.ile,
            o.statTemp.setne, o.statWilg.setne, o.statTemp.min, o.statTemp.maks, o.statWilg.min, o.statWilg.maks};
}
void PrintTo(const Obraz& o, std::ostream* os) {
    *os << o.temp.size() << " + " << o.wilg.size() << " points, " << o.tekst.toStdString();
}
// What a fresh opening of the same period shows.
Obraz Swiezy(const QDateTime& od, const QDateTime& do_) {
    TFWykres b;
    b.resize(1000, 700);
    EXPECT_TRUE(b.Przygotuj(1, 0, od, do_, false));
    return obraz(b);
}
}  // namespace

TEST_F(Wykres, ZoomUndoZoomAndPagingFromMemoryEqualAFreshLoadAfterRowsWereStoredSinceTheLoad) {
    // Three days of 1-minute readings with empty and sentinel temperatures, humidity gaps and 200s.
    const QDateTime d0(QDate(2026, 3, 9), QTime(0, 0));
    minutowe(1, d0, 3 * 1440);
    sql("update odczyty set temp = null where mod(extract(minute from czas_odczytu), 17) = 3");
    sql("update odczyty set temp = -100000 where mod(extract(minute from czas_odczytu), 23) = 5");
    sql("update odczyty set wilgotnosc = 200 where mod(extract(minute from czas_odczytu), 29) = 7");
    sql("update odczyty set wilgotnosc = null where mod(extract(minute from czas_odczytu), 31) = 11");
    sql("update odczyty set temp = temp + extract(hour from czas_odczytu) / 4.0, wilgotnosc = wilgotnosc - extract(hour from czas_odczytu) "
        "where wilgotnosc <> 200");
    int dopisane = 0;
    // Polling goes on: readings after the newest one stored.
    auto dopisz = [&](int ile) {
        for (int i = 0; i < ile; ++i, ++dopisane)
            dodajOdczyt(1, d0.addSecs(60LL * (3 * 1440 + dopisane)), 20.25 + (dopisane % 7), dopisane % 5 == 0 ? QVariant() : QVariant(40 + dopisane % 9));
    };
    const QDateTime od = d0.addSecs(12 * 3600), do_ = d0.addDays(4);
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            const qsizetype bajty = o.bajtyPamieci();
            EXPECT_GT(bajty, 0);
            dopisz(30);
            // A zoom into the loaded period, ending after the newest reading of the load.
            const QDateTime z1 = d0.addDays(2).addSecs(18 * 3600), z2 = d0.addDays(3).addSecs(3600);
            o.Przybliz(xOsi(msSciany(z1)), xOsi(msSciany(z2)), 0, 30, 0, 100);
            EXPECT_EQ(o.CzasStart, z1);
            EXPECT_EQ(obraz(o), Swiezy(z1, z2));
            EXPECT_GT(o.seria(0)->dataCount(), 0);
            // A zoom inside the zoom reads nothing and still counts what was stored since.
            dopisz(5);
            const QDateTime z3 = d0.addDays(2).addSecs(23 * 3600), z4 = d0.addDays(3).addSecs(30 * 60);
            o.Przybliz(xOsi(msSciany(z3)), xOsi(msSciany(z4)), 0, 30, 0, 100);
            EXPECT_EQ(obraz(o), Swiezy(z3, z4));
            // Undo zoom: the whole period, with every reading stored since the load.
            dopisz(12);
            o.CofnijPrzyblizenie();
            EXPECT_EQ(o.CzasStart, od);
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            // Page steps forward (past the newest reading) and back (before the period first loaded).
            dopisz(7);
            o.Przewin(1);
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            for (int i = 0; i < 3; ++i) {
                o.Przewin(-1);
                EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec)) << i;
            }
            EXPECT_LT(o.CzasStart, od);
            // The memory holds one copy of each reading: the readings added since, not a second load.
            EXPECT_LT(o.bajtyPamieci(), 3 * bajty);
            // Paging far on lets go of what lies far behind; undo zoom reads it again.
            for (int i = 0; i < 6; ++i) o.Przewin(1);
            dopisz(3);
            o.CofnijPrzyblizenie();
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
        },
        od, do_));
}

TEST_F(Wykres, ArchiveModeReadsTheArchiveAndWritesNothing) {
    dodajOdczyt(1, D("10:00"), 4.0, 50);
    dodajOdczyt(1, D("11:00"), 4.0, 50);
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa, typ_czujnika) values (3, 1, 'A', 4)");
    for (const char* c : {"10:00", "10:30"})
        sql("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp, wilgotnosc) values (3, 1, :c, 7, 60)", {{"c", D(c)}});
    sql("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp, wilgotnosc) values (4, 1, :c, 9, 60)", {{"c", D("10:40")}});
    // The sensor's switch-off window covers the period: the live check would log it.
    sql("update czujniki set wylaczenie_start = :s, wylaczenie_koniec = :e where nr_czujnika = 1", {{"s", D("09:00")}, {"e", D("12:00")}});
    Wspolne::TrybArchiwum = true;
    QStringList temp, odczyt;
    // The read-out of a sample takes the archived reading, as the line does.
    auto odczytaj = [&](TFWykres& o) {
        if (!o.CheckBox5->isChecked()) o.CheckBox5->click();
        o.Wyliczlinie(o.DBChart1->xAxis->coordToPixel(xOsi(msSciany(D("10:00")))));
        odczyt << o.Label6->text() << o.Label5->text() << o.Label10->text();
    };
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            temp = punktySerii(o.seria(0));
            odczytaj(o);
        },
        D("09:00"), D("12:00"), true, 3));
    EXPECT_EQ(temp, (QStringList{"10:00=7", "10:30=7"}));
    EXPECT_EQ(odczyt, (QStringList{"10.03.2026 10:00:00", "7,0", "60,0"}));
    EXPECT_EQ(wiersze("select count(*) from wylaczenia_plan_log"), QStringList{"0"});
    EXPECT_FALSE(QFile::exists(sciezka("wyk1.wyk")));
    // Live mode logs the switch-off window (the shared check) and writes the view file.
    Wspolne::TrybArchiwum = false;
    odczyt.clear();
    ASSERT_TRUE(otworz(odczytaj, D("09:00"), D("12:00")));
    EXPECT_EQ(odczyt, (QStringList{"10.03.2026 10:00:00", "4,0", "50,0"}));
    EXPECT_EQ(wiersze("select count(*) from wylaczenia_plan_log"), QStringList{"1"});
    EXPECT_TRUE(QFile::exists(sciezka("wyk1.wyk")));
}

namespace {
// The user's hand on the chart: a rectangle drawn with the left button (to the right it zooms, to the
// left it undoes the zoom) and a right click.
void Przeciagnij(TFWykres& o, QPointF a, QPointF b) {
    QWidget* w = o.DBChart1;
    QMouseEvent nacisk(QEvent::MouseButtonPress, a, w->mapToGlobal(a), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &nacisk);
    QMouseEvent ruch(QEvent::MouseMove, b, w->mapToGlobal(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ruch);
    QMouseEvent puszczenie(QEvent::MouseButtonRelease, b, w->mapToGlobal(b), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczenie);
}
void KliknijPrawym(TFWykres& o, QPointF a) {
    QWidget* w = o.DBChart1;
    QMouseEvent nacisk(QEvent::MouseButtonPress, a, w->mapToGlobal(a), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w, &nacisk);
    QMouseEvent puszczenie(QEvent::MouseButtonRelease, a, w->mapToGlobal(a), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczenie);
}
double Px(const TFWykres& o, const QDateTime& t) { return o.DBChart1->xAxis->coordToPixel(xOsi(msSciany(t))); }
// Zoom by a rectangle from time a to time b over the whole height of the plot.
void Przybliz(TFWykres& o, const QDateTime& a, const QDateTime& b) {
    const QRect r = o.DBChart1->axisRect()->rect();
    Przeciagnij(o, QPointF(Px(o, a), r.top() + 2), QPointF(Px(o, b), r.bottom() - 2));
}
void Cofnij(TFWykres& o) {
    const QRect r = o.DBChart1->axisRect()->rect();
    Przeciagnij(o, QPointF(r.right() - 20, r.top() + 20), QPointF(r.left() + 20, r.bottom() - 20));
}
}  // namespace

TEST_F(Wykres, StepsShowRowsStoredIntoHeldTimeByThePollingThreadAndByAnotherWorkstation) {
    // Three days of 1-minute readings of a ZigBit sensor with a gap on the first day, 10:00-11:59.
    sql("update czujniki set typ_czujnika = 18, nr_centralki = 2, nr_w_centralce = 1, podldocentrli = 1 where nr_czujnika = 1");
    const QDateTime d0(QDate(2026, 3, 9), QTime(0, 0));
    minutowe(1, d0, 3 * 1440);
    sql("update odczyty set temp = 4 + mod(extract(minute from czas_odczytu), 3), wilgotnosc = 60 - extract(hour from czas_odczytu)");
    sql("delete from odczyty where czas_odczytu >= :a and czas_odczytu < :b", {{"a", d0.addSecs(10 * 3600)}, {"b", d0.addSecs(12 * 3600)}});
    Zegar::ustaw(d0.addDays(4));
    // The polling thread's reading store, on its own connection, and another workstation's connection.
    TDMwatek watek;
    watek.Otworz(polaczenie("DATAnew.gdb"));
    ZapisyStron strony(watek);
    PrzerwaProbkiStron() = 0;
    PolaczenieBazy inna;
    inna.otworz(polaczenie("DATAnew.gdb"));
    // Its writes of sensor 1's readings from od to do_, noted as the writers note them.
    auto innaZapisuje = [&inna](const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par,
                                const QDateTime& od, const QDateTime& do_) {
        ZapytanieBazy q(inna.edycja(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        q.wykonaj();
        ZmianyOdczytow::Zanotuj(inna.edycja(), 1, od, do_);
        inna.edycja().commit();
    };
    const QDateTime od = d0, do_ = d0.addDays(3).addSecs(-60);
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            // A recorder's memory downloaded by the polling thread fills the gap: 30-32 degrees.
            for (int m = 0; m < 120; ++m) {
                WierszDanych w;
                w.czas = d0.addSecs(10 * 3600 + 60 * m);
                w.temp = 30 + m % 3;
                w.wilg = 70;
                strony.memDane.push_back(w);
            }
            ASSERT_TRUE(strony.ZapiszDoBazyOdczytyRejestracjiZigBit(2, 7, 0, 1));
            Przybliz(o, d0.addSecs(9 * 3600), d0.addSecs(13 * 3600));
            EXPECT_LT(o.CzasStart, d0.addSecs(10 * 3600));
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            EXPECT_DOUBLE_EQ(o.statTemp.maks, 32.0);
            // Another workstation deletes an hour of the second day, stores readings between the
            // minutes there and changes an hour of the third day.
            innaZapisuje("delete from odczyty where nr_czujnika = 1 and czas_odczytu between :a and :b",
                         {{"a", d0.addDays(1).addSecs(6 * 3600)}, {"b", d0.addDays(1).addSecs(7 * 3600)}},
                         d0.addDays(1).addSecs(6 * 3600), d0.addDays(1).addSecs(7 * 3600));
            for (int m = 0; m < 30; ++m) {
                const QDateTime c = d0.addDays(1).addSecs(6 * 3600 + 30 + 120 * m);
                innaZapisuje("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, :c, -3.25, null)",
                             {{"c", c}}, c, c);
            }
            innaZapisuje("update odczyty set temp = temp + 11, wilgotnosc = null where nr_czujnika = 1 and czas_odczytu between :a and :b",
                         {{"a", d0.addDays(2).addSecs(12 * 3600)}, {"b", d0.addDays(2).addSecs(13 * 3600)}},
                         d0.addDays(2).addSecs(12 * 3600), d0.addDays(2).addSecs(13 * 3600));
            Cofnij(o);
            EXPECT_EQ(o.CzasStart, od);
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            EXPECT_DOUBLE_EQ(o.statTemp.min, -3.25);
            // Paging back reads the day before; this program then deletes readings of the third
            // day's evening, held but outside the period shown, and pages forward into them.
            o.SpeedButton2->click();
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            zmien("delete from odczyty where nr_czujnika = 1 and czas_odczytu between :a and :b", d0.addDays(2).addSecs(18 * 3600),
                  d0.addDays(2).addSecs(20 * 3600));
            o.SpeedButton1->click();
            EXPECT_EQ(o.CzasStart, od);
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            o.SpeedButton1->click();
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
        },
        od, do_));
    PrzerwaProbkiStron() = 10;
}

namespace {
// Two hours of a ZigBit recorder's page from `od`, `temp` plus the minute's place in a cycle of 3.
TabelaDanych StronaRejestratora(const QDateTime& od, double temp) {
    TabelaDanych t;
    for (int m = 0; m < 120; ++m) {
        WierszDanych w;
        w.czas = od.addSecs(60LL * m);
        w.temp = temp + m % 3;
        w.wilg = 70;
        t.push_back(w);
    }
    return t;
}
}  // namespace

TEST_F(Wykres, AStoreFromAConnectionAttachedBeforeTheUpgradeThatDropsTheLogsTriggersShowsAtTheNextZoom) {
    sql("update czujniki set typ_czujnika = 18, nr_centralki = 2, nr_w_centralce = 1, podldocentrli = 1 where nr_czujnika = 1");
    const QDateTime d0(QDate(2026, 3, 9), QTime(0, 0));
    minutowe(1, d0, 3 * 1440);
    sql("delete from odczyty where czas_odczytu >= :a and czas_odczytu < :b", {{"a", d0.addSecs(10 * 3600)}, {"b", d0.addSecs(12 * 3600)}});
    Zegar::ustaw(d0.addDays(4));
    // The database as the earlier schema left it, with the log's triggers; the polling thread of a
    // workstation attaches, then a program's start upgrades the database.
    {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        WyzwalaczeDziennika::CofnijDoWersji36(b);
    }
    TDMwatek watek;
    watek.Otworz(polaczenie("DATAnew.gdb"));
    ZapisyStron strony(watek);
    PrzerwaProbkiStron() = 0;
    {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        SprawdzPoprawnoscBazy(b);
        ASSERT_EQ(wartosc(b, "select count(*) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0").toInt(), 0);
    }
    const QDateTime od = d0, do_ = d0.addDays(3).addSecs(-60);
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            strony.memDane = StronaRejestratora(d0.addSecs(10 * 3600), 30);
            ASSERT_TRUE(strony.ZapiszDoBazyOdczytyRejestracjiZigBit(2, 7, 0, 1));
            EXPECT_EQ(wiersze("select count(*) from odczyty where nr_czujnika = 1 and czas_odczytu >= '2026-03-09 10:00' and "
                              "czas_odczytu < '2026-03-09 12:00'"),
                      QStringList{"120"});
            Przybliz(o, d0.addSecs(9 * 3600), d0.addSecs(13 * 3600));
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            EXPECT_DOUBLE_EQ(o.statTemp.maks, 32.0);
        },
        od, do_));
    PrzerwaProbkiStron() = 10;
}

TEST_F(Wykres, StepsAfterTheLogRefusedItsRowsOrItsSequenceWentBackReadEverythingAndEqualAFreshOpening) {
    sql("update czujniki set typ_czujnika = 18, nr_centralki = 2, nr_w_centralce = 1, podldocentrli = 1 where nr_czujnika = 1");
    const QDateTime d0(QDate(2026, 3, 9), QTime(0, 0));
    minutowe(1, d0, 3 * 1440);
    for (int dzien = 0; dzien < 3; ++dzien)
        sql("delete from odczyty where czas_odczytu >= :a and czas_odczytu < :b",
            {{"a", d0.addDays(dzien).addSecs(10 * 3600)}, {"b", d0.addDays(dzien).addSecs(12 * 3600)}});
    Zegar::ustaw(d0.addDays(4));
    PrzerwaProbkiStron() = 0;
    PolaczenieBazy admin;
    admin.otworz(polaczenie("DATAnew.gdb"));
    // A page of the day stored by a polling thread started now (its statements see the log's table
    // as it is then), stored and committed whatever the log does.
    auto zapisz = [&](int dzien, double temp) {
        TDMwatek watek;
        watek.Otworz(polaczenie("DATAnew.gdb"));
        ZapisyStron strony(watek);
        strony.memDane = StronaRejestratora(d0.addDays(dzien).addSecs(10 * 3600), temp);
        ASSERT_TRUE(strony.ZapiszDoBazyOdczytyRejestracjiZigBit(2, 7 + dzien, 0, 1));
        EXPECT_EQ(wiersze(QStringLiteral("select count(*) from odczyty where nr_czujnika = 1 and czas_odczytu >= '%1' and "
                                         "czas_odczytu < '%2'")
                              .arg(d0.addDays(dzien).addSecs(10 * 3600).toString(Qt::ISODate).replace('T', ' '),
                                   d0.addDays(dzien).addSecs(12 * 3600).toString(Qt::ISODate).replace('T', ' '))),
                  QStringList{"120"});
    };
    auto wierszeDziennika = [&] { return wiersze("select count(*) from ZMIANY_ODCZYTOW"); };
    const QDateTime od = d0, do_ = d0.addDays(3).addSecs(-60);
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            // A log that refuses its rows.
            admin.wykonajBezposrednio("alter table ZMIANY_ODCZYTOW add constraint ZMIANY_ODMOWA check (ID < 0)");
            const QStringList przed = wierszeDziennika();
            zapisz(0, 30);
            EXPECT_EQ(wierszeDziennika(), przed);
            Przybliz(o, d0.addSecs(9 * 3600), d0.addSecs(13 * 3600));
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            EXPECT_DOUBLE_EQ(o.statTemp.maks, 32.0);
            // Taking rows again, with its sequence restarted below the chart's last look.
            admin.wykonajBezposrednio("alter table ZMIANY_ODCZYTOW drop constraint ZMIANY_ODMOWA");
            admin.wykonajBezposrednio("delete from ZMIANY_ODCZYTOW");
            admin.wykonajBezposrednio("alter sequence GEN_ZMIANY_ODCZYTOW restart with 0");
            zapisz(1, 40);
            EXPECT_EQ(wierszeDziennika(), QStringList{"1"});
            Cofnij(o);
            EXPECT_EQ(o.CzasStart, od);
            EXPECT_EQ(obraz(o), Swiezy(od, do_));
            EXPECT_DOUBLE_EQ(o.statTemp.maks, 42.0);
            // And the log works again from there.
            zapisz(2, 50);
            Przybliz(o, d0.addDays(2).addSecs(9 * 3600), d0.addDays(2).addSecs(13 * 3600));
            EXPECT_EQ(obraz(o), Swiezy(o.CzasStart, o.CzasKoniec));
            EXPECT_DOUBLE_EQ(o.statTemp.maks, 52.0);
        },
        od, do_));
    PrzerwaProbkiStron() = 10;
}

TEST_F(Wykres, LimitLinesArePaintedAfterEveryStep) {
    const QDateTime d0(QDate(2026, 3, 9), QTime(0, 0));
    minutowe(1, d0, 3 * 1440);
    sql("update odczyty set temp = 4 + mod(extract(minute from czas_odczytu), 3)");
    // Red pixels in the row of the 8.0 limit across the plot, in the chart as it was last drawn.
    auto piksele = [](TFWykres& o) {
        const QImage obraz = o.DBChart1->grab().toImage();
        const QRect r = o.DBChart1->axisRect()->rect();
        const int y = int(o.DBChart1->yAxis->coordToPixel(8.0));
        int najwiecej = 0;
        for (int w = y - 1; w <= y + 1; ++w) {
            int ile = 0;
            for (int x = r.left(); x <= r.right(); ++x) ile += obraz.pixelColor(x, w) == QColor(Qt::red);
            najwiecej = std::max(najwiecej, ile);
        }
        return std::pair{najwiecej, r.width()};
    };
    const struct {
        const char* krok;
        std::function<void(TFWykres&)> wykonaj;
    } kroki[] = {
        {"opened", [](TFWykres&) {}},
        {"zoom", [&](TFWykres& o) { Przybliz(o, d0.addSecs(9 * 3600), d0.addDays(1).addSecs(13 * 3600)); }},
        {"undo zoom", [](TFWykres& o) { Cofnij(o); }},
        {"page back", [](TFWykres& o) { o.SpeedButton2->click(); }},
        {"page forward", [](TFWykres& o) { o.SpeedButton1->click(); }},
    };
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            o.CheckBox3->click();
            for (const auto& k : kroki) {
                k.wykonaj(o);
                const auto [ile, szerokosc] = piksele(o);
                // A dashed line: two thirds of the plot's width.
                EXPECT_GT(ile, szerokosc / 2) << k.krok;
            }
        },
        d0, d0.addDays(3).addSecs(-60)));
}

TEST_F(Wykres, PinnedReadOutTakesTheSelectedSamplesValuesOrNone) {
    sql("update czujniki set alarm_h_aktywny = 1, alarm_h_min = 30, alarm_h_max = 80 where nr_czujnika = 1");
    dodajOdczyt(1, D("10:00"), 4.0, 50);
    dodajOdczyt(1, D("10:10"), 6.0, QVariant());  // no humidity
    dodajOdczyt(1, D("10:20"), 5.0, 85);          // above the humidity limit
    dodajOdczyt(1, D("10:30"), 9.0, 52);          // above the temperature limit
    // In this order: each pin follows the one before, whose values must not stay.
    const struct {
        bool temperatura, wilgotnosc;
        const char* probka;
        QString memo;
        bool menu;
    } kroki[] = {
        {true, true, "10:20", " 10.03.2026 10:20:00\n 5,0 C\n 85,0%", true},
        {true, true, "10:10", " 10.03.2026 10:10:00\n 6,0 C", false},
        {true, true, "10:30", " 10.03.2026 10:30:00\n 9,0 C\n 52,0%", true},
        {false, true, "10:30", " 10.03.2026 10:30:00\n 52,0%", false},
        {true, true, "10:00", " 10.03.2026 10:00:00\n 4,0 C\n 50,0%", false},
    };
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            for (const auto& k : kroki) {
                SCOPED_TRACE(k.probka);
                if (o.CheckBox5->isChecked() != k.wilgotnosc) o.CheckBox5->click();
                if (o.CheckBox4->isChecked() != k.temperatura) o.CheckBox4->click();
                KliknijPrawym(o, QPointF(Px(o, D(k.probka)), o.DBChart1->axisRect()->rect().center().y()));
                EXPECT_EQ(o.spinaczData, D(k.probka));
                EXPECT_EQ(o.Memo1->toPlainText(), k.memo);
                // The area menu pops up with the right click, or nothing does.
                QWidget* menu = QApplication::activePopupWidget();
                EXPECT_EQ(menu != nullptr, k.menu);
                if (menu) menu->close();
            }
        },
        D("09:00"), D("11:00")));
}

namespace {
// The mouse stops over the chart at pixel column x, as the user makes it: the move, then what the
// read-out's timer runs when it fires.
void Najedz(TFWykres& o, double x) {
    QWidget* w = o.DBChart1;
    const QPointF p(x, w->height() / 2);
    QMouseEvent ruch(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ruch);
    EXPECT_TRUE(o.TimerZmianaPol.isActive());
    o.TimerZmianaPolTimer();
}
double Liczba(const QString& t) { return QString(t).replace(',', '.').toDouble(); }
// The middle pixel row of the selected sample's green marker around pixel column x in the chart as
// last drawn; -1 when there is none.
double RzadZnacznika(TFWykres& o, double x) {
    const QImage obraz = o.DBChart1->grab().toImage();
    const QRect r = o.DBChart1->axisRect()->rect();
    int gora = -1, dol = -1;
    for (int k = int(x) - 2; k <= int(x) + 2; ++k)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (obraz.pixelColor(k, y) == QColor(0, 255, 0)) {
                if (gora < 0 || y < gora) gora = y;
                dol = std::max(dol, y);
            }
    return gora < 0 ? -1 : (gora + dol) / 2.0;
}
}  // namespace

// Six days of 1-minute readings, thinned to the screen: the temperature on a 10-minute cycle, the
// humidity on a 53-minute one (so the extremes of the two fall on different rows), none every 31st
// minute. Wherever the mouse stops, the read-out names a reading with its own temperature and its own
// humidity, or none when it has none; the humidity line holds the humidity of the rows the
// temperature line keeps.
TEST_F(Wykres, ReadOutsOverThinnedSeriesShowEachReadingsOwnHumidity) {
    const QDateTime d0(QDate(2026, 3, 9), QTime(0, 0));
    const int wierszy = 6 * 1440;
    minutowe(1, d0, wierszy);
    sql("update odczyty set wilgotnosc = iif(mod(datediff(minute from cast(:a as timestamp) to czas_odczytu), 31) = 11, null, "
        "20 + mod(datediff(minute from cast(:b as timestamp) to czas_odczytu), 53))",
        {{"a", d0}, {"b", d0}});
    auto minuta = [&](const QDateTime& c) { return (msSciany(c) - msSciany(d0)) / 60000; };
    auto temp = [](qint64 n) { return FormatWyswietlania::liczba(n % 10 + 0.5, 1); };
    auto wilg = [](qint64 n) { return n % 31 == 11 ? QString() : FormatWyswietlania::liczba(20 + n % 53, 1); };
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            o.CheckBox5->click();
            ASSERT_TRUE(o.CheckBox4->isChecked() && o.CheckBox5->isChecked());
            ASSERT_LT(o.seria(0)->dataCount(), wierszy / 2);
            // Each humidity point stands at a temperature point's time with that row's humidity.
            QSet<qint64> czasyT;
            for (auto it = o.seria(0)->data()->constBegin(); it != o.seria(0)->data()->constEnd(); ++it) czasyT.insert(msOsi(it->key));
            int punktyW = 0;
            QStringList obce;
            for (auto it = o.seria(1)->data()->constBegin(); it != o.seria(1)->data()->constEnd(); ++it, ++punktyW) {
                const qint64 ms = msOsi(it->key);
                if (!czasyT.contains(ms) || FormatWyswietlania::liczba(it->value, 1) != wilg((ms - msSciany(d0)) / 60000))
                    obce << czasSciany(ms).toString(QStringLiteral("d hh:mm"));
            }
            EXPECT_EQ(obce.size(), 0) << obce.mid(0, 5).join(' ').toStdString();
            EXPECT_GT(punktyW, czasyT.size() * 9 / 10);
            // A read-out every few pixel columns across the plot.
            const QRect r = o.DBChart1->axisRect()->rect();
            int odczyty = 0, bezWilgotnosci = 0;
            QStringList zle;
            for (int x = r.left() + 1; x < r.right(); x += 7, ++odczyty) {
                Najedz(o, x);
                const QDateTime c = QDateTime::fromString(o.Label6->text(), QStringLiteral("d.MM.yyyy hh:mm:ss"));
                ASSERT_TRUE(c.isValid()) << x;
                const qint64 n = minuta(c);
                if (o.Label5->text() != temp(n) || o.Label10->text() != wilg(n) || std::isnan(o.wybranaWilg) != wilg(n).isEmpty())
                    zle << o.Label6->text() + QStringLiteral(" ") + o.Label5->text() + QStringLiteral(" ") + o.Label10->text();
                bezWilgotnosci += wilg(n).isEmpty();
            }
            EXPECT_EQ(zle.size(), 0) << "of " << odczyty << ": " << zle.mid(0, 3).join(", ").toStdString();
            EXPECT_GE(odczyty, 100);
            EXPECT_LT(bezWilgotnosci, odczyty / 10);
            // Readings without humidity, and their neighbours, taken exactly.
            for (const int n : {11, 12, 31 + 11, 3 * 1440 + 17 * 31 + 11, 3 * 1440 + 17 * 31 + 10}) {
                o.Wyliczlinie(Px(o, d0.addSecs(60LL * n)));
                EXPECT_EQ(minuta(o.WybranaProbka), n);
                EXPECT_EQ(o.Label5->text(), temp(n)) << n;
                EXPECT_EQ(o.Label10->text(), wilg(n)) << n;
            }
            // Humidity alone: the nearest reading with humidity, which a row without it never is.
            o.CheckBox4->click();
            ASSERT_FALSE(o.CheckBox4->isChecked());
            o.Wyliczlinie(Px(o, d0.addSecs(60LL * 11)));
            EXPECT_EQ(minuta(o.WybranaProbka), 10);
            EXPECT_EQ(o.Label5->text(), QString());
            EXPECT_EQ(o.Label10->text(), wilg(10));
            o.Wyliczlinie(Px(o, d0.addSecs(60LL * 11 + 20)));
            EXPECT_EQ(minuta(o.WybranaProbka), 12);
            EXPECT_EQ(o.Label10->text(), wilg(12));
        },
        d0, d0.addDays(6).addSecs(-60)));
}

// The green marker of the selected sample stands at the value the read-out shows, on the temperature
// axis and, with humidity alone, on the humidity axis, move after move.
TEST_F(Wykres, TheSelectedSamplesMarkerStandsAtTheValueTheReadOutShows) {
    for (int m = 0; m <= 60; m += 10) dodajOdczyt(1, D("10:00").addSecs(m * 60), (m / 10) % 2 ? 7.0 : 1.5, 30 + m);
    ASSERT_TRUE(otworz(
        [&](TFWykres& o) {
            o.CheckBox5->click();
            const struct {
                const char* probka;
                bool temperatura;
                const char* wartosc;
            } ruchy[] = {{"10:20", true, "1,5"}, {"10:30", true, "7,0"}, {"10:40", true, "1,5"}, {"10:50", false, "80,0"}, {"10:20", false, "50,0"}};
            for (const auto& r : ruchy) {
                SCOPED_TRACE(r.probka);
                if (o.CheckBox4->isChecked() != r.temperatura) o.CheckBox4->click();
                const double x = Px(o, D(r.probka));
                Najedz(o, x);
                EXPECT_EQ(o.WybranaProbka, D(r.probka));
                const QString pokazana = r.temperatura ? o.Label5->text() : o.Label10->text();
                EXPECT_EQ(pokazana, r.wartosc);
                const double y = (r.temperatura ? o.DBChart1->yAxis : o.DBChart1->yAxis2)->coordToPixel(Liczba(pokazana));
                EXPECT_NEAR(RzadZnacznika(o, x), y, 1.5);
            }
        },
        D("09:00"), D("11:00")));
}
