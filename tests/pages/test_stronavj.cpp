// Pages of the sensor types 18, 21 and 23: value slots with humidity, door changes and no-value
// marks; pulse counter pages turned into flow rates in the chosen units, with a wrapping counter.

#include "stronavj.h"

#include <gtest/gtest.h>

namespace {

// Builds 80-byte pages, decodes them and compares the rows, door changes, interval and result
// code. The constructor writes the page type, start time and interval; slot or licznik then fills
// the area from byte 27, as three-byte values or four-byte counts. The first slot has the header's
// time, and the following ones are an interval apart, except that a door change takes no time. The
// decoder fills two tables and the interval, and clears old rows from both tables.
const QDateTime poczatek(QDate(2024, 6, 10), QTime(8, 0));

struct StronaVJ {
    QByteArray t = QByteArray(80, '\0');
    StronaVJ(int rodzaj, int interwal) {
        bajt(9, rodzaj);
        bajt(21, 24);
        bajt(22, 6);
        bajt(23, 0x80 | 10);  // bit 7 is not part of the day
        bajt(24, 8);
        bajt(25, 0);
        bajt(26, interwal);
    }
    // Keeps the low eight bits alone, so licznik can pass a shifted count without masking it.
    void bajt(int i, int v) { t[i] = char(uint8_t(v)); }
    // Slots are numbered from 1: slot 1 is at byte 27 and slot 16, the last, ends at byte 74.
    void slot(int i, int b0, int b1, int b2) {
        const int o = 27 + 3 * (i - 1);
        bajt(o, b0);
        bajt(o + 1, b1);
        bajt(o + 2, b2);
    }
    void licznik(int i, uint32_t v) {  // i = 0: the count at the first slot
        const int o = 27 + 4 * i;
        // High byte first: 4294967200 is 0xFFFFFFA0 and is written as FF FF FF A0.
        for (int k = 0; k < 4; ++k) bajt(o + k, v >> (24 - 8 * k));
    }
};

}  // namespace

// The time can be followed slot by slot: slot 1 is at minute 0, the door change in slot 2 leaves
// it at 5, slot 3 uses 5, and the empty slots 4 and 5 use 10 and 15. Slots 6 and 7 therefore both
// count from minute 20. Slot 10 holds a good value but lies after the end mark, so it gives no
// row.
TEST(StronaVJ, ValueSlotsDoorChangesAndEmptySlots) {
    StronaVJ s(0, 5);
    s.slot(1, 0x00, 0xD7, 45);    // 21.5, 45 %
    s.slot(2, 0x00, 0x1E, 0x81);  // door opened 30 s after the slot time; the time does not move
    s.slot(3, 0xFF, 0xCC, 101);   // -5.2, humidity above 100 reads as 200
    s.slot(4, 0xFF, 0xFF, 0xFF);  // empty
    s.slot(5, 0x00, 0x00, 0x00);  // empty
    s.slot(6, 0x01, 0x2C, 0x82);  // door closed 300 s after
    s.slot(7, 0xF4, 0x48, 50);    // -3000: raw, kept for its humidity
    s.slot(8, 0xF4, 0x48, 150);   // -3000 and no humidity: no row, the time moves
    s.slot(9, 0xF2, 0x54, 20);    // -3500 ends the page
    s.slot(10, 0x00, 0x10, 20);
    TabelaDanych tab;
    TabelaDrzwi drzwi;
    int interwal = 0;
    ASSERT_EQ(DekodujStroneVJ(s.t, tab, drzwi, interwal, 0, 0), 0);
    EXPECT_EQ(interwal, 5);
    const auto m = [](int minut) { return poczatek.addSecs(60 * minut); };
    ASSERT_EQ(tab.size(), 3u);
    EXPECT_EQ(tab[0].czas, m(0));
    EXPECT_DOUBLE_EQ(tab[0].temp, 21.5);
    EXPECT_DOUBLE_EQ(tab[0].wilg, 45);
    EXPECT_EQ(tab[0].jednostka, 0);
    EXPECT_EQ(tab[1].czas, m(5));
    EXPECT_DOUBLE_EQ(tab[1].temp, -5.2);
    EXPECT_DOUBLE_EQ(tab[1].wilg, 200);
    EXPECT_EQ(tab[2].czas, m(20));
    EXPECT_DOUBLE_EQ(tab[2].temp, -3000);
    EXPECT_DOUBLE_EQ(tab[2].wilg, 50);
    ASSERT_EQ(drzwi.size(), 2u);
    EXPECT_EQ(drzwi[0].data, m(5).addSecs(30));
    EXPECT_EQ(drzwi[0].drzwi, 1);
    EXPECT_EQ(drzwi[1].data, m(20).addSecs(300));
    EXPECT_EQ(drzwi[1].drzwi, 0);
}

// The limit is compared with the raw number in both kinds of page: -3000 without humidity is
// dropped whether it would mean -300.0 or -3000. Humidity 150 stands for none, so the value alone
// decides.
TEST(StronaVJ, WholeUnitPagesKeepRawValuesAndTheirOwnNoValueLimit) {
    const struct {
        const char* opis;
        int rodzaj;
        int16_t wartosc;
        int wilg;
        bool wiersz;
        double temp;
    } przypadki[] = {
        {"tenths", 0, 215, 150, true, 21.5},
        {"whole units", 6, 215, 150, true, 215},
        {"tenths: -300.0 without humidity is no row", 0, -3000, 150, false, 0},
        {"tenths: -299.9 is a value", 0, -2999, 150, true, -299.9},
        {"whole units: -2999 is a value", 6, -2999, 150, true, -2999},
        {"whole units: -3000 without humidity is no row", 6, -3000, 150, false, 0},
        {"whole units: -500 is a value", 6, -500, 150, true, -500},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        StronaVJ s(p.rodzaj, 1);
        // The value goes high byte first: -3000 is 0xF448, written as F4 48. The other slots stay
        // zero and count as empty, so at most one row comes out.
        s.slot(1, uint16_t(p.wartosc) >> 8, uint16_t(p.wartosc) & 0xFF, p.wilg);
        TabelaDanych tab;
        TabelaDrzwi drzwi;
        int interwal = 0;
        ASSERT_EQ(DekodujStroneVJ(s.t, tab, drzwi, interwal, 0, 0), 0);
        ASSERT_EQ(tab.size(), p.wiersz ? 1u : 0u);
        if (p.wiersz) {
            EXPECT_DOUBLE_EQ(tab[0].temp, p.temp);
        }
    }
}

TEST(StronaVJ, EmptyPageInvalidDateAndShortText) {
    TabelaDanych tab(2);
    TabelaDrzwi drzwi(2);
    int interwal = 0;
    QByteArray pusta(80, char(0xFF));
    // A page of FF bytes is an empty page, not an invalid date: the result is 0, the interval is
    // byte 26 as read, and the rows put in beforehand are gone.
    EXPECT_EQ(DekodujStroneVJ(pusta, tab, drzwi, interwal, 0, 0), 0);
    EXPECT_EQ(interwal, 255);
    EXPECT_TRUE(tab.empty());
    EXPECT_TRUE(drzwi.empty());

    StronaVJ zla(0, 5);
    zla.bajt(22, 2);
    zla.bajt(23, 30);  // 30 February
    zla.slot(1, 0, 10, 10);
    EXPECT_EQ(DekodujStroneVJ(zla.t, tab, drzwi, interwal, 0, 0), 2);
    EXPECT_TRUE(tab.empty());

    for (int rodzaj : {0, RodzajStronyLicznik}) {
        SCOPED_TRACE(rodzaj);
        StronaVJ s(rodzaj, 5);
        for (int i = 27; i < 80; ++i) s.bajt(i, 0x10);
        // Value pages need 27 + 3 x 16 = 75 bytes and counter pages 27 + 4 x 13 = 79, because
        // twelve differences take thirteen counts. One byte less is refused and clears the table.
        const int dlugosc = rodzaj == 0 ? 27 + 3 * 16 : 27 + 4 * 13;
        ASSERT_EQ(DekodujStroneVJ(s.t.left(dlugosc), tab, drzwi, interwal, 0, 0), 0);
        EXPECT_FALSE(tab.empty());
        EXPECT_EQ(DekodujStroneVJ(s.t.left(dlugosc - 1), tab, drzwi, interwal, 0, 0), 2);
        EXPECT_TRUE(tab.empty());
        EXPECT_EQ(DekodujStroneVJ(s.t.left(20), tab, drzwi, interwal, 0, 0), 2);
    }
}

TEST(StronaVJ, PulseCounterRatesAndAWrappingCounter) {
    StronaVJ s(RodzajStronyLicznik, 5);
    s.licznik(0, 4294967200u);
    s.licznik(1, 4294967280u);  // +80
    s.licznik(2, 0xFFFFFFFFu);  // empty slot: the time moves, the previous reading stays
    // The difference is taken modulo 2^32: 16 - 4294967280 + 4294967296 = 32. The row keeps the
    // earlier reading, 4294967280, in its humidity column.
    s.licznik(3, 16);           // past the maximum: +32
    for (int i = 4; i <= 12; ++i) s.licznik(i, 0xFFFFFFFFu);
    TabelaDanych tab;
    TabelaDrzwi drzwi;
    int interwal = 0;
    // Counter in dm3, flow in l/min: one pulse a litre.
    ASSERT_EQ(DekodujStroneVJ(s.t, tab, drzwi, interwal, 27, 23), 0);
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(tab[0].czas, poczatek);
    EXPECT_DOUBLE_EQ(tab[0].temp, 80.0 / 5);
    EXPECT_DOUBLE_EQ(tab[0].wilg, 4294967200.0);
    EXPECT_EQ(tab[0].jednostka, 0);
    EXPECT_EQ(tab[1].czas, poczatek.addSecs(10 * 60));
    EXPECT_DOUBLE_EQ(tab[1].temp, 32.0 / 5);
    EXPECT_DOUBLE_EQ(tab[1].wilg, 4294967280.0);

    // A zero interval must not become a divisor. The time does not move either, so both rows have
    // the start time.
    s.bajt(26, 0);  // interval 0: rate 0
    ASSERT_EQ(DekodujStroneVJ(s.t, tab, drzwi, interwal, 27, 23), 0);
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(tab[0].temp, 0);
    EXPECT_EQ(tab[1].czas, poczatek);
}

// Unit pairs outside the table fall back to factor 1, as 99 with 27 and 23 with 20 show. Flow unit
// 25 gives 0.01 even with the unknown counter unit 99.
TEST(StronaVJ, FlowFactorOfCounterAndFlowUnits) {
    const struct {
        int licznik, przeplyw;
        double mnoznik;
    } przypadki[] = {
        {23, 27, 1},       {23, 32, 0.001},   {23, 37, 1000},     {24, 28, 1000},   {24, 33, 1},
        {24, 39, 1000000}, {40, 29, 0.001},   {40, 34, 0.000001}, {40, 38, 1},      {23, 25, 0.01},
        {23, 26, 0.1},     {24, 30, 0.01},    {24, 31, 0.1},      {40, 35, 0.01},   {40, 36, 0.1},
        {99, 27, 1},       {23, 20, 1},       {99, 25, 0.01},
    };
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(MnoznikPrzeplywu(p.licznik, p.przeplyw), p.mnoznik) << p.licznik << " " << p.przeplyw;
}
