// The controller alarm table in both layouts: delays, flags, signed limits in tenths, humidity as
// tenths or whole per cent, the sensor number where each layout keeps it, and short texts.

#include "alarmycentralki.h"

#include <gtest/gtest.h>

namespace {

struct Tabela {
    QByteArray t = QByteArray(DlugoscTabeliAlarmowCentralki, '\0');
    void bajt(int k, int i, int v) { t[13 * (k - 1) + i] = char(uint8_t(v)); }
    void slowo(int k, int i, int v) {
        bajt(k, i, (v >> 8) & 0xFF);
        bajt(k, i + 1, v & 0xFF);
    }
};

}  // namespace

TEST(TabelaAlarmowCentralki, TenthsLayoutEntry) {
    Tabela t;
    t.slowo(1, 0, 0x003C);
    t.bajt(1, 2, 1);
    t.slowo(1, 3, 0xFF9C);  // -10.0
    t.slowo(1, 5, 0xFF38);  // -20.0
    t.bajt(1, 7, 1);
    t.slowo(1, 8, 855);
    t.slowo(1, 10, 305);
    t.bajt(1, 12, 7);
    t.slowo(40, 0, 0xFFFF);  // the last entry is read too
    t.bajt(40, 12, 200);
    TUstawieniaAlarmowCentralki a{};
    DekodujUstawieniaAlarmow(t.t, a);
    EXPECT_EQ(a[0].opoznienie, 60);
    EXPECT_EQ(a[0].alarmT, 1);
    EXPECT_DOUBLE_EQ(a[0].tMax, -10.0);
    EXPECT_DOUBLE_EQ(a[0].tMin, -20.0);
    EXPECT_EQ(a[0].alarmH, 1);
    EXPECT_DOUBLE_EQ(a[0].hMax, 85.5);
    EXPECT_DOUBLE_EQ(a[0].hMin, 30.5);
    EXPECT_EQ(a[0].nr_czujnika, 7);
    EXPECT_EQ(a[39].opoznienie, 65535);
    EXPECT_EQ(a[39].nr_czujnika, 200);
    EXPECT_EQ(a[1].nr_czujnika, 0);
}

TEST(TabelaAlarmowCentralki, IntegerLayoutKeepsHumidityInBytesAndTheSensorInAWord) {
    Tabela t;
    t.slowo(3, 0, 120);
    t.slowo(3, 3, 250);   // 25.0
    t.slowo(3, 5, 0xFFF6);  // -1.0
    t.bajt(3, 8, 90);
    t.bajt(3, 9, 20);
    t.slowo(3, 10, 0x0123);
    t.bajt(3, 12, 0x55);  // not used in this layout
    TUstawieniaAlarmowCentralki a{};
    DekodujUstawieniaAlarmowInt(t.t, a);
    EXPECT_EQ(a[2].opoznienie, 120);
    EXPECT_DOUBLE_EQ(a[2].tMax, 25.0);
    EXPECT_DOUBLE_EQ(a[2].tMin, -1.0);
    EXPECT_DOUBLE_EQ(a[2].hMax, 90);
    EXPECT_DOUBLE_EQ(a[2].hMin, 20);
    EXPECT_EQ(a[2].nr_czujnika, 0x0123);
    // The same bytes in the tenths layout mean something else.
    DekodujUstawieniaAlarmow(t.t, a);
    EXPECT_DOUBLE_EQ(a[2].hMax, (90 * 256 + 20) / 10.0);
    EXPECT_EQ(a[2].nr_czujnika, 0x55);
}

TEST(TabelaAlarmowCentralki, ShortTextDecodesToZeros) {
    Tabela t;
    t.slowo(1, 0, 60);
    t.bajt(1, 12, 9);
    TUstawieniaAlarmowCentralki a{};
    DekodujUstawieniaAlarmow(t.t, a);
    ASSERT_EQ(a[0].nr_czujnika, 9);
    for (auto dekoduj : {&DekodujUstawieniaAlarmow, &DekodujUstawieniaAlarmowInt}) {
        dekoduj(t.t.left(519), a);
        for (const WpisAlarmuCentralki& w : a) {
            EXPECT_EQ(w.opoznienie, 0);
            EXPECT_EQ(w.nr_czujnika, 0);
            EXPECT_DOUBLE_EQ(w.tMax, 0);
        }
    }
}
