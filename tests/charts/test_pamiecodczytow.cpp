// The readings the sensor chart keeps in memory: what is still to be read for a period (also held time
// changed in the database since it was read), and the readings of a period from what was read in
// several pieces.

#include "pamiecodczytow.h"

#include <gtest/gtest.h>

#include <cmath>

using Brak = PamiecOdczytow::Brak;

namespace {
// Rows at the given times: temperature = time / 10, humidity on even times, 200 at times ending in 5.
PamiecOdczytow::Porcja Wiersze(std::initializer_list<qint64> czasy) {
    PamiecOdczytow::Porcja p;
    for (qint64 t : czasy) p.dodaj(t, true, double(t) / 10, t % 2 == 0 ? double(t) : std::nan(""), t % 10 == 5);
    return p;
}
QVector<qint64> Czasy(const SeriaOdczytow& s, qsizetype i, qsizetype j) {
    QVector<qint64> w;
    for (qsizetype k = i; k < j; ++k) w << s.punkty()[k].ms;
    return w;
}
// The times held for a period: first channel, second channel, and whether it holds a stored 200.
struct Okres {
    QVector<qint64> temp, wilg;
    bool jest200;
};
Okres Wycinek(const PamiecOdczytow& m, qint64 od, qint64 do_) {
    const PamiecOdczytow::Okres o = m.okres(od, do_);
    return {Czasy(o.temp, o.t0, o.t1), Czasy(o.wilg, o.w0, o.w1), o.jest200};
}
}  // namespace

TEST(PamiecOdczytow, OnlyTheTimeBeforeTheSpanAndAfterItsNewestRowAreRead) {
    PamiecOdczytow m;
    EXPECT_EQ(m.braki(100, 200), (QVector<Brak>{{100, 200, true, true, false}}));
    m.dodaj({100, 200, true, true, false}, Wiersze({100, 110, 150}));
    // Inside what was read, up to the newest row: nothing.
    EXPECT_TRUE(m.braki(100, 150).isEmpty());
    EXPECT_TRUE(m.braki(120, 140).isEmpty());
    // Up to the period's end: the time after the newest row (readings stored since the load).
    EXPECT_EQ(m.braki(120, 200), (QVector<Brak>{{150, 200, false, true, false}}));
    // Both sides, the earlier first.
    EXPECT_EQ(m.braki(50, 300), (QVector<Brak>{{50, 100, true, false, true}, {150, 300, false, true, false}}));
}

TEST(PamiecOdczytow, PiecesReadBeforeAndAfterJoinIntoTheReadingsOfAPeriod) {
    PamiecOdczytow m;
    m.dodaj({100, 200, true, true, false}, Wiersze({100, 110, 150}));
    const auto b = m.braki(50, 300);
    ASSERT_EQ(b.size(), 2);
    m.dodaj(b[0], Wiersze({50, 60, 99}));
    m.dodaj(b[1], Wiersze({150, 160, 165, 290}));  // 150 read again (a time finer than a millisecond)
    EXPECT_TRUE(m.braki(50, 290).isEmpty());
    const auto w = Wycinek(m, 50, 300);
    EXPECT_EQ(w.temp, (QVector<qint64>{50, 60, 99, 100, 110, 150, 160, 165, 290}));
    EXPECT_EQ(w.wilg, (QVector<qint64>{50, 60, 100, 110, 150, 160, 290}));
    EXPECT_TRUE(w.jest200);
    // A period's ends are included; a 200 outside it does not count.
    const auto c = Wycinek(m, 60, 150);
    EXPECT_EQ(c.temp, (QVector<qint64>{60, 99, 100, 110, 150}));
    EXPECT_FALSE(c.jest200);
    // A first read without rows: everything is read again next time.
    PamiecOdczytow pusta;
    pusta.dodaj({100, 200, true, true, false}, {});
    EXPECT_EQ(pusta.braki(100, 200), (QVector<Brak>{{99, 200, false, true, false}}));
}

TEST(PamiecOdczytow, ReadingsLetGoAreReadAgainAndTheRestStaysOneSpan) {
    PamiecOdczytow m;
    m.dodaj({50, 300, true, true, false}, Wiersze({50, 60, 99, 100, 110, 150, 160, 165, 290}));
    m.przytnij(100, 160);
    EXPECT_EQ(Wycinek(m, 0, 400).temp, (QVector<qint64>{100, 110, 150, 160}));
    EXPECT_FALSE(Wycinek(m, 0, 400).jest200);
    EXPECT_TRUE(m.braki(100, 160).isEmpty());
    EXPECT_EQ(m.braki(50, 300), (QVector<Brak>{{50, 100, true, false, true}, {160, 300, false, true, false}}));
    // Cut past everything held: nothing is held, everything is read again.
    m.przytnij(200, 400);
    EXPECT_TRUE(Wycinek(m, 0, 400).temp.isEmpty());
    EXPECT_EQ(m.braki(200, 300), (QVector<Brak>{{199, 300, false, true, false}}));
}

TEST(PamiecOdczytow, HeldTimeChangedSinceItWasReadIsReadAgainWhenAPeriodNeedsIt) {
    PamiecOdczytow m;
    m.dodaj({0, 1000, true, true, false}, Wiersze({100, 200, 300, 400, 500, 600, 700}));
    // Changes outside what is held are someone else's business: the time before is read when
    // needed, the time after the newest row always.
    m.zmiana(-50, -10);
    m.zmiana(800, 900);
    EXPECT_TRUE(m.braki(0, 700).isEmpty());
    // Two changes that touch are read as one; their part past the newest row held is left to the
    // read after it.
    m.zmiana(250, 300);
    m.zmiana(301, 350);
    m.zmiana(650, 2000);
    m.zmiana(450, 455);
    const Brak a{250, 351, true, false, false, true}, b{450, 456, true, false, false, true}, c{650, 701, true, false, false, true};
    EXPECT_EQ(m.braki(0, 1000), (QVector<Brak>{a, b, c, {700, 1000, false, true, false}}));
    // Only the changes inside the period asked for.
    EXPECT_EQ(m.braki(0, 260), (QVector<Brak>{a}));
    // Read again: its rows replace what was held there (300 deleted, 260 and 340 stored, 200 kept).
    m.dodaj(a, Wiersze({260, 340}));
    m.dodaj(b, {});
    EXPECT_EQ(m.braki(0, 700), (QVector<Brak>{c}));
    m.dodaj(c, Wiersze({650, 700}));
    EXPECT_TRUE(m.braki(0, 700).isEmpty());
    EXPECT_EQ(Wycinek(m, 0, 1000).temp, (QVector<qint64>{100, 200, 260, 340, 400, 500, 600, 650, 700}));
    EXPECT_EQ(Wycinek(m, 0, 1000).wilg, (QVector<qint64>{100, 200, 260, 340, 400, 500, 600, 650, 700}));
    // A change that is let go of with its time is not read again; the rest of it is.
    m.zmiana(150, 450);
    m.przytnij(300, 1000);
    EXPECT_EQ(m.braki(300, 1000), (QVector<Brak>{{300, 451, true, false, false, true}, {700, 1000, false, true, false}}));
    // Forgotten: everything is read again.
    m.zapomnij();
    EXPECT_EQ(m.braki(300, 1000), (QVector<Brak>{{300, 1000, true, true, false}}));
    EXPECT_TRUE(Wycinek(m, 0, 1000).temp.isEmpty());
}
