// Alarm states of recorded values: the limits, the alarm switch, a planned switch-off, and values
// without meaning (a humidity without meaning raises nothing, a temperature without meaning does).

#include "stanyrejestracji.h"

#include <gtest/gtest.h>

TEST(StanyRejestracji, LimitsSwitchesAndValuesWithoutMeaning) {
    // Limits 0 and 25.
    const struct {
        double v;
        int wlacznik;
        bool wylaczony;
        int temp, wilg;
    } tabela[] = {
        {10, 1, false, 0, 0},      {0, 1, false, 1, 1},       {-5, 1, false, 1, 1},   {25, 1, false, 2, 2},
        {30, 1, false, 2, 2},      {30, 0, false, 0, 0},      {30, 1, true, 0, 0},    {-200000, 1, false, 1, 0},
        {-100000, 1, false, 1, 0}, {-200000, 0, false, 0, 0},
    };
    for (const auto& w : tabela) {
        EXPECT_EQ(StanTemperatury(w.v, w.wlacznik, 0, 25, w.wylaczony), w.temp) << w.v;
        EXPECT_EQ(StanWilgotnosci(w.v, w.wlacznik, 0, 25, w.wylaczony), w.wilg) << w.v;
    }
}
