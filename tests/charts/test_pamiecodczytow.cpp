// The readings the sensor chart keeps in memory: what is still to be read for a period, and the
// readings of a period from what was read in several pieces.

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
QVector<qint64> Czasy(const QVector<Wykresy::Punkt>& v) {
    QVector<qint64> w;
    for (const auto& p : v) w << p.ms;
    return w;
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
    const auto w = m.wycinek(50, 300);
    EXPECT_EQ(Czasy(w.temp), (QVector<qint64>{50, 60, 99, 100, 110, 150, 160, 165, 290}));
    EXPECT_EQ(Czasy(w.wilg), (QVector<qint64>{50, 60, 100, 110, 150, 160, 290}));
    EXPECT_TRUE(w.jest200);
    // A period's ends are included; a 200 outside it does not count.
    const auto c = m.wycinek(60, 150);
    EXPECT_EQ(Czasy(c.temp), (QVector<qint64>{60, 99, 100, 110, 150}));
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
    EXPECT_EQ(Czasy(m.wycinek(0, 400).temp), (QVector<qint64>{100, 110, 150, 160}));
    EXPECT_FALSE(m.wycinek(0, 400).jest200);
    EXPECT_TRUE(m.braki(100, 160).isEmpty());
    EXPECT_EQ(m.braki(50, 300), (QVector<Brak>{{50, 100, true, false, true}, {160, 300, false, true, false}}));
    // Cut past everything held: nothing is held, everything is read again.
    m.przytnij(200, 400);
    EXPECT_TRUE(m.wycinek(0, 400).temp.isEmpty());
    EXPECT_EQ(m.braki(200, 300), (QVector<Brak>{{199, 300, false, true, false}}));
}
