// The chart arithmetic without windows: thinning, delivery gaps, door-open share, the view settings
// record, the read-out's choice of reading and wall-clock time on the axis.

#include "obliczeniawykresu.h"
#include "strefaczasu.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace Wykresy;

namespace {
QDateTime t(const char* s) { return QDateTime::fromString(QString::fromLatin1(s), Qt::ISODate); }

QVector<Punkt> punkty(std::initializer_list<double> wartosci) {
    QVector<Punkt> p;
    qint64 ms = 0;
    for (double v : wartosci) p.append({ms += 60000, v});
    return p;
}
}  // namespace

TEST(Przerzedzanie, BucketsOfRowsDivWidthGiveTheirExtremesAndTheNewestRowsShow) {
    const int w = 5;
    EXPECT_EQ(Wspolczynnik(2 * w - 1, w), 1);
    EXPECT_EQ(Wspolczynnik(2 * w, w), 2);
    EXPECT_EQ(Wspolczynnik(3 * w, w), 3);
    EXPECT_EQ(Wspolczynnik(3 * w + 2, w), 3);
    EXPECT_EQ(Wspolczynnik(4 * w - 1, w), 3);
    QVector<Punkt> wej;
    for (int i = 0; i < 3 * w + 2; ++i) wej.append({qint64(i) * 1000, double((i * 7) % 11)});
    const int r = Wspolczynnik(wej.size(), w);
    const QVector<Punkt> wyj = Przerzedz(wej, r);
    // w buckets of 3, and the last 2 readings in a bucket of their own.
    const int kubelki = w + 1;
    ASSERT_EQ(wyj.size(), 2 * kubelki);
    for (int b = 0; b < kubelki; ++b) {
        const auto pierwsze = wej.mid(b * r, r);
        const auto [mn, mx] = std::minmax_element(pierwsze.begin(), pierwsze.end(), [](const Punkt& a, const Punkt& c) { return a.v < c.v; });
        EXPECT_LE(wyj[2 * b].ms, wyj[2 * b + 1].ms) << "bucket " << b;
        EXPECT_EQ(std::min(wyj[2 * b].v, wyj[2 * b + 1].v), mn->v);
        EXPECT_EQ(std::max(wyj[2 * b].v, wyj[2 * b + 1].v), mx->v);
    }
    // The last, shorter bucket is drawn: the newest reading's bucket shows.
    EXPECT_GE(wyj.last().ms, wej[(kubelki - 1) * r].ms);

    // 10 002 rows on a 1 920 px screen: buckets of 5, 4 000 points, and the last two rows' 2 points.
    QVector<Punkt> duzo;
    for (int i = 0; i < 10002; ++i) duzo.append({qint64(i) * 1000, double(i % 17)});
    EXPECT_EQ(Wspolczynnik(duzo.size(), 1920), 5);
    const QVector<Punkt> cienkie = Przerzedz(duzo, 5);
    ASSERT_EQ(cienkie.size(), 4002);
    EXPECT_EQ(cienkie.last().ms, 10001 * 1000);
}

TEST(Przerzedzanie, TiesKeepTheFirstExtremeAndLowestComesFirstWhenEarlier) {
    struct Przypadek {
        const char* nazwa;
        QVector<Punkt> wej;
        int r;
        QVector<Punkt> wyj;
    };
    const Przypadek przypadki[] = {
        {"ratio 1 keeps all", punkty({1, 2, 3}), 1, punkty({1, 2, 3})},
        {"lowest before highest", punkty({5, 1, 9, 4}), 4, {{120000, 1}, {180000, 9}}},
        {"highest before lowest", punkty({9, 5, 1, 4}), 4, {{60000, 9}, {180000, 1}}},
        {"equal values keep the first", punkty({3, 3, 3}), 3, {{60000, 3}, {60000, 3}}},
        {"empty values never extremes", punkty({NAN, 2, NAN}), 3, {{120000, 2}, {120000, 2}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(Przerzedz(p.wej, p.r), p.wyj);
    }
    const auto luka = Przerzedz(punkty({NAN, NAN}), 2);
    ASSERT_EQ(luka.size(), 1);
    EXPECT_TRUE(std::isnan(luka[0].v));
}

TEST(PrzedzialyDostaw, SpansOutsideDeliveriesCoverEveryOverlapAndOpenEnds) {
    const QDateTime od = t("2026-03-01T00:00:00"), do_ = t("2026-03-02T00:00:00");
    struct Przypadek {
        const char* nazwa;
        QVector<Przedzial> dostawy;
        QVector<Przedzial> wynik;
    };
    const Przypadek przypadki[] = {
        {"no delivery", {}, {{od, do_}}},
        {"one inside", {{t("2026-03-01T06:00:00"), t("2026-03-01T08:00:00")}},
         {{od, t("2026-03-01T06:00:00")}, {t("2026-03-01T08:00:00"), do_}}},
        {"begun before the period", {{t("2026-02-28T20:00:00"), t("2026-03-01T02:00:00")}}, {{t("2026-03-01T02:00:00"), do_}}},
        {"spanning the whole period", {{t("2026-02-28T20:00:00"), t("2026-03-03T02:00:00")}}, {}},
        {"overlapping deliveries",
         {{t("2026-03-01T06:00:00"), t("2026-03-01T10:00:00")}, {t("2026-03-01T08:00:00"), t("2026-03-01T09:00:00")},
          {t("2026-03-01T12:00:00"), t("2026-03-01T13:00:00")}},
         {{od, t("2026-03-01T06:00:00")}, {t("2026-03-01T10:00:00"), t("2026-03-01T12:00:00")}, {t("2026-03-01T13:00:00"), do_}}},
        {"no end lasts to the period's end", {{t("2026-03-01T06:00:00"), QDateTime()}}, {{od, t("2026-03-01T06:00:00")}}},
        {"zero end lasts to the period's end", {{t("2026-03-01T06:00:00"), QDateTime(QDate(1899, 12, 30), QTime(0, 0))}},
         {{od, t("2026-03-01T06:00:00")}}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(PrzedzialyPozaDostawami(p.dostawy, od, do_), p.wynik);
    }
}

TEST(Drzwi, OpenTimeRoundsTheStateHalvesToEvenAndThePercentAsEveryShownNumber) {
    // Open for 6 of 24 hours: 25 %.
    const qint64 h = 3600000;
    // 0.5 rounds to 0 (closes), 2.5 rounds to 2 (neither opens nor closes), 1.4 opens.
    const QVector<Punkt> p = {{0, 0}, {2 * h, 1}, {5 * h, 0.5}, {8 * h, 2.5}, {18 * h, 1.4}, {21 * h, 0}, {24 * h, 0}};
    EXPECT_EQ(CzasOtwarcia(p), 6 * h);
    EXPECT_EQ(ProcentZaokraglony(double(CzasOtwarcia(p)) / double(24 * h)), 25);
    // Still open at the end counts to the last sample.
    EXPECT_EQ(CzasOtwarcia({{0, 1}, {h, 1}, {3 * h, 1}}), 3 * h);
    // The shown per cent: half away from zero, from the decimal.
    EXPECT_EQ(ProcentZaokraglony(0.125), 13);
    EXPECT_EQ(ProcentZaokraglony(0.135), 14);
    EXPECT_EQ(ProcentZaokraglony(0.145), 15);
}

TEST(PlikWidoku, RecordBytesAndReadingBack) {
    UstawieniaWidoku u;
    u.linieAlarmowe = true;
    u.temperatura = true;
    u.alarmy = true;
    u.grubosc = 3;
    EXPECT_EQ(ZapiszUstawienia(u).toHex(' '), QByteArray("00 00 01 01 00 00 00 00 03 04 00 00"));
    UstawieniaWidoku z;
    z.grubosc = 5;
    ASSERT_TRUE(CzytajUstawienia(ZapiszUstawienia(u), z));
    EXPECT_EQ(z, u);

    // Any non-zero flag byte is ticked; a width without the alarms flag.
    ASSERT_TRUE(CzytajUstawienia(QByteArray::fromHex("070000000200000004000000"), z));
    EXPECT_TRUE(z.punkty);
    EXPECT_FALSE(z.temperatura);
    EXPECT_TRUE(z.wilgotnosc);
    EXPECT_FALSE(z.alarmy);
    EXPECT_EQ(z.grubosc, 4);

    // Shorter than 12 bytes: nothing read, the defaults stay.
    UstawieniaWidoku d;
    EXPECT_FALSE(CzytajUstawienia(QByteArray::fromHex("0101010101010101030400"), d));
    EXPECT_EQ(d, UstawieniaWidoku{});
}

TEST(Odczyt, NearestReadingTakesTheEarlierOnATie) {
    EXPECT_EQ(Najblizszy(150, 100, 200), 100);
    EXPECT_EQ(Najblizszy(151, 100, 200), 200);
    EXPECT_EQ(Najblizszy(149, 100, 200), 100);
    EXPECT_EQ(Najblizszy(500, 100, std::nullopt), 100);
    EXPECT_EQ(Najblizszy(50, std::nullopt, 100), 100);
    EXPECT_EQ(Najblizszy(50, std::nullopt, std::nullopt), std::nullopt);
}

TEST(OsCzasu, WallClockHoursAreEvenlySpacedAcrossDaylightSavingChanges) {
    StrefaCzasu strefa("Europe/Warsaw");
    // Autumn: 02:00-03:00 happens twice in real time, spring: 02:00-03:00 never happens; the axis
    // counts each stored wall-clock hour once.
    for (const char* dzien : {"2026-10-25", "2026-03-29"}) {
        SCOPED_TRACE(dzien);
        const QDate d = QDate::fromString(QString::fromLatin1(dzien), Qt::ISODate);
        for (int g = 0; g < 6; ++g) {
            const QDateTime a(d, QTime(g, 0)), b(d, QTime(g + 1, 0));
            EXPECT_EQ(msSciany(b) - msSciany(a), 3600000) << g;
        }
        EXPECT_EQ(czasSciany(msSciany(QDateTime(d, QTime(4, 30, 15, 123)))).time(), QTime(4, 30, 15, 123));
        EXPECT_EQ(czasSciany(msOsi(xOsi(msSciany(QDateTime(d, QTime(4, 0)))))), QDateTime(d, QTime(4, 0)));
    }
}

TEST(PanelSpinacza, ThePlaceCoveringTheCurveLeastWinsAndOneLeavingTheChartLoses) {
    const double w = 110, h = 30;
    // A flat curve through the sample lies above the boxes below it (counted once) and below the boxes
    // above it (not counted): right-above wins.
    QVector<QPointF> plaska;
    for (int x = 0; x <= 1000; x += 10) plaska << QPointF(x, 300);
    EXPECT_EQ(PolozeniePanelu(plaska, 500, 300, w, h, 1000), 2);
    // A curve falling on screen to the right (y grows) runs through the right-below box.
    QVector<QPointF> opadajaca;
    for (int x = 300; x <= 700; x += 5) opadajaca << QPointF(x, 300 + (x - 500) * 0.4);
    EXPECT_EQ(PolozeniePanelu(opadajaca, 500, 300, w, h, 1000), 2);
    // At the right edge the right-hand places are out of the chart.
    EXPECT_EQ(PolozeniePanelu(plaska, 950, 300, w, h, 1000), 3);
    // At the left edge the left-hand places are out; the right-below one is covered by the curve.
    QVector<QPointF> odKrawedzi;
    for (int x = 0; x <= 400; x += 5) odKrawedzi << QPointF(x, 300 + (x - 50) * 0.4);
    EXPECT_EQ(PolozeniePanelu(odKrawedzi, 50, 300, w, h, 1000), 2);
    QVector<QPointF> rosnaca;
    for (int x = 0; x <= 400; x += 5) rosnaca << QPointF(x, 300 - (x - 50) * 0.4);
    EXPECT_EQ(PolozeniePanelu(rosnaca, 50, 300, w, h, 1000), 1);
}
