// Editing rules: every editor's limits lie within what the parameter's wire field carries, and tenths
// are taken from the decimal text of a number, half to even.

#include "regulyedycji.h"

#include <gtest/gtest.h>

namespace {

namespace RU = RodzajUrzadzeniaParametrow;

// The layout is held by reference, so it must outlive the loop over the families. wierszy is the
// number of rows checked, counted from 0.
struct Rodzina {
    int rodzaj;
    int wierszy;
    const std::vector<PoleObrazu>& uklad;
};

TEST(RegulyEdycji, NoEditorLetsThroughWhatTheWireCannotCarry) {
    for (const Rodzina& r : {Rodzina{RU::XJU, 60, UkladQVSA()}, Rodzina{RU::KRD, 100, UkladKRD()},
                             Rodzina{RU::ZQ, 44, UkladZQ()}, Rodzina{RU::FEROX2, 75, UkladFEROX(2)},
                             Rodzina{RU::FEROX50, 89, UkladFEROX(50)}}) {
        for (int i = 0; i < r.wierszy; ++i) {
            ZakresPola z{};
            // Fills z with the range the wire field can hold. A row without one ends the whole
            // test, since the limits below would have nothing to be compared with.
            ASSERT_TRUE(ZakresWartosci(r.uklad, i, z)) << r.rodzaj << "/" << i;
            const RegulaEdycji e = RegulaEdycjiParametru(r.rodzaj, i);
            // The FEROX 02 intervals are edited in minutes of stored seconds.
            const int mnoznik = r.rodzaj == RU::FEROX2 && (i == 42 || i == 43) ? 60 : 1;
            switch (e.rodzaj) {
            case RodzajEdytora::Lista:
                EXPECT_GE(e.ile, 2) << r.rodzaj << "/" << i;
                // A list stores the chosen position, 0 to ile - 1, so the last position is what
                // must fit the field.
                EXPECT_LE(e.ile - 1, z.max) << r.rodzaj << "/" << i;
                break;
            case RodzajEdytora::Calkowita:
            case RodzajEdytora::Dziesiate:
                EXPECT_LT(e.min, e.max) << r.rodzaj << "/" << i;
                // Limits are scaled to stored units first: 1 to 360 minutes becomes 60 to 21600
                // seconds.
                EXPECT_GE(e.min * mnoznik, z.min) << r.rodzaj << "/" << i;
                EXPECT_LE(e.max * mnoznik, z.max) << r.rodzaj << "/" << i;
                break;
            case RodzajEdytora::Tekst: ADD_FAILURE() << r.rodzaj << "/" << i; break;
            }
        }
    }
    // Row 44 is just past the 44 numeric rows walked above, where a text editor counts as a
    // failure.
    EXPECT_EQ(RegulaEdycjiParametru(RU::ZQ, 44).rodzaj, RodzajEdytora::Tekst);
}

TEST(RegulyEdycji, OwnLimitsKeptWhereTheWireAllows) {
    struct W {
        int rodzaj, indeks;
        RodzajEdytora e;
        int min, max;
    };
    // Limits of a Dziesiate editor are in tenths, so -500 to 990 means -50.0 to 99.0. Some rows
    // are bounded by the field itself: 0 to 255, or -32768 to 32767.
    for (const W& w : {W{RU::ZQ, 7, RodzajEdytora::Dziesiate, -500, 990}, W{RU::ZQ, 15, RodzajEdytora::Calkowita, 0, 240},
                       W{RU::FEROX2, 42, RodzajEdytora::Calkowita, 1, 360},
                       W{RU::FEROX2, 5, RodzajEdytora::Dziesiate, -10000, 32767},
                       W{RU::FEROX50, 49, RodzajEdytora::Dziesiate, 10, 3600},
                       W{RU::FEROX50, 27, RodzajEdytora::Dziesiate, -32768, 32767},
                       W{RU::KRD, 45, RodzajEdytora::Calkowita, 0, 255},
                       W{RU::KRD, 22, RodzajEdytora::Calkowita, -32768, 32767}}) {
        const RegulaEdycji e = RegulaEdycjiParametru(w.rodzaj, w.indeks);
        EXPECT_EQ(e.rodzaj, w.e) << w.rodzaj << "/" << w.indeks;
        EXPECT_EQ(e.min, w.min) << w.rodzaj << "/" << w.indeks;
        EXPECT_EQ(e.max, w.max) << w.rodzaj << "/" << w.indeks;
    }
}

TEST(RegulyEdycji, TenthsFromTheDecimalHalfToEven) {
    struct D {
        double liczba;
        long long dziesiate;
    };
    // Ties go to the even tenth: 12.25 gives 122 and 12.35 gives 124. The binary value would
    // mislead: 0.15 is stored slightly below the tie and 1.05 slightly above it, yet they must
    // give 2 and 10. 1.0500001 is past the tie in its decimal text too, so it gives 11. The last
    // two inputs would overflow a long long and are held at 10^16 tenths either side of zero.
    for (const D& d : {D{12.25, 122}, D{12.35, 124}, D{0.15, 2}, D{0.25, 2}, D{1.05, 10}, D{1.0500001, 11},
                       D{-3.45, -34}, D{-3.55, -36}, D{99.0, 990}, D{-0.04, 0}, D{3276.7, 32767}, D{1e6, 10000000},
                       D{1e20, 10'000'000'000'000'000LL}, D{-1e300, -10'000'000'000'000'000LL}}) {
        EXPECT_EQ(DziesiateZLiczby(d.liczba), d.dziesiate) << d.liczba;
    }
}

}  // namespace
