// Pages of the ZQ, Klempos, ZQTV and data-logger recorders: header time and interval, sets of
// channels sharing a time, alarm bits and two-state inputs, no-value marks and filters, and pages
// whose text ends early.

#include "stronyrejestratorow.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds recorder pages byte by byte, passes them to the four page decoders and compares the
// interval and rows that come back. StronaZQ serves both the ZQ and Klempos tests because the two
// share a layout, while the ZQTV and data-logger tests fill their own buffers through local
// lambdas. A decoder returns 0 for a page it accepts and 2 for one it refuses, and puts its rows
// into the caller's table. Temperatures lie on the page in tenths, so a raw 215 must come back as
// 21.5.
const QDateTime poczatek(QDate(2024, 6, 10), QTime(8, 0));

// A ZQ or Klempos page answer: header at 7, 64 entries from 15, then the CRC.
struct StronaZQ {
    // The two CRC bytes stay zero and the decoders must still return 0, so the checksum plays no
    // part in these tests.
    QByteArray t = QByteArray(15 + 4 * 64 + 2, '\0');
    explicit StronaZQ(int interwal = 5, QDateTime c = poczatek) {
        bajt(7, c.date().year() - 2000);
        bajt(8, c.date().month());
        bajt(9, c.date().day());
        bajt(10, c.time().hour());
        bajt(11, c.time().minute());
        bajt(12, interwal & 0xFF);
        bajt(13, interwal >> 8);
    }
    void bajt(int i, int v) { t[i] = char(uint8_t(v)); }
    // Entry k (1-based): byte 0 channel with alarm bits, value big-endian, byte 3.
    void wpis(int k, int b0, int16_t wartosc, int b3) {
        const int o = 15 + 4 * (k - 1);
        bajt(o, b0);
        // The cast to uint16_t comes before the shift so that a negative value splits into plain
        // bytes: -52 is 0xFFCC, stored as 0xFF and then 0xCC.
        bajt(o + 1, uint16_t(wartosc) >> 8);
        bajt(o + 2, uint16_t(wartosc) & 0xFF);
        bajt(o + 3, b3);
    }
};

}  // namespace

TEST(StronaZQ, SetsOfChannelsShareATimeThatStepsWhenTheFirstChannelRecurs) {
    StronaZQ s(300);  // interval 300 minutes: both bytes of the little-endian field count
    s.wpis(1, 3, 215, 45);
    s.wpis(2, 4, -52, 0x80 | 50);
    s.wpis(3, 3, 216, 46);
    s.wpis(4, 4, -51, 51);
    s.wpis(5, 3, 217, 47);
    s.wpis(6, 0, 999, 0);  // channel 0 ends the page
    // This entry would give a row by itself; its absence from the five expected rows shows that
    // channel 0 stops the decoding and is not merely skipped.
    s.wpis(7, 3, 999, 0);
    TabelaDanych tab;
    int interwal = 0;
    ASSERT_EQ(DekodujStroneZQ(s.t, tab, interwal), 0);
    EXPECT_EQ(interwal, 300);
    ASSERT_EQ(tab.size(), 5u);
    // Channel 3 opens the first set, so its return in entries 3 and 5 starts new sets 300 and 600
    // minutes after the header time. Channel 4 takes the time of the set it sits in.
    const QDateTime czasy[] = {poczatek, poczatek, poczatek.addSecs(300 * 60), poczatek.addSecs(300 * 60),
                               poczatek.addSecs(600 * 60)};
    const int kanaly[] = {3, 4, 3, 4, 3};
    const double wartosci[] = {21.5, -5.2, 21.6, -5.1, 21.7};
    const int jednostki[] = {0, 1, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tab[i].czas, czasy[i]);
        EXPECT_EQ(tab[i].adresrs, kanaly[i]);
        EXPECT_DOUBLE_EQ(tab[i].temp, wartosci[i]);
        EXPECT_EQ(tab[i].jednostka, jednostki[i]);
        EXPECT_EQ(tab[i].alarm, 0);
    }
    EXPECT_DOUBLE_EQ(tab[1].wilg, 50);
}

TEST(StronaZQ, EntryRules) {
    // Each case puts one entry on an otherwise zero page, where entry 2 has channel 0, so at most
    // one row comes out. Byte 0 holds alarm bits 7 and 6 above a six-bit channel: 0xC0 | 5 is
    // channel 5 with both bits set, and bit 7 wins with alarm 2. Channel 12 takes its 0 or 1 from
    // byte 3 and reports jednostka 20, yet a raw -3000 still suppresses its row.
    const struct {
        const char* opis;
        int b0;
        int16_t wartosc;
        int b3;
        bool wiersz;
        double temp, wilg;
        int jednostka, alarm;
    } przypadki[] = {
        {"alarm 2 (bit 7)", 0x80 | 5, 100, 40, true, 10.0, 40, 0, 2},
        {"alarm 1 (bit 6)", 0x40 | 5, 100, 40, true, 10.0, 40, 0, 1},
        {"both bits: 2", 0xC0 | 5, 100, 40, true, 10.0, 40, 0, 2},
        {"channel 10 keeps its alarm", 0x40 | 10, 100, 40, true, 10.0, 40, 0, 1},
        {"two-state input: value from byte 3", 12, 0, 0x01, true, 1, 0, 20, 0},
        {"two-state input: alarm bits ignored", 0x80 | 12, 77, 0x80 | 0x00, true, 0, 0, 20, 0},
        {"two-state input with -300: no row", 12, -3000, 0x01, false, 0, 0, 0, 0},
        {"-300 is no value", 5, -3000, 40, false, 0, 0, 0, 0},
        {"humidity 100 kept", 5, 100, 100, true, 10.0, 100, 0, 0},
        {"humidity 101 drops the row", 5, 100, 101, false, 0, 0, 0, 0},
        {"channel 63 ends the page", 63, 100, 40, false, 0, 0, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        StronaZQ s;
        s.wpis(1, p.b0, p.wartosc, p.b3);
        TabelaDanych tab;
        int interwal = 0;
        ASSERT_EQ(DekodujStroneZQ(s.t, tab, interwal), 0);
        ASSERT_EQ(tab.size(), p.wiersz ? 1u : 0u);
        if (!p.wiersz) continue;
        EXPECT_DOUBLE_EQ(tab[0].temp, p.temp);
        EXPECT_DOUBLE_EQ(tab[0].wilg, p.wilg);
        EXPECT_EQ(tab[0].jednostka, p.jednostka);
        EXPECT_EQ(tab[0].alarm, p.alarm);
    }
}

TEST(StronaKlempo, SameLayoutWithoutAlarmsOrTwoStateInputs) {
    StronaZQ s(10);
    // The alarm bits are set on purpose: they must be masked off the channel, or entry 3 would not
    // count as channel 2 returning and its time would not step.
    s.wpis(1, 0xC0 | 2, 123, 0x80 | 33);
    s.wpis(2, 12, 45, 0x01);
    s.wpis(3, 2, 124, 34);
    TabelaDanych tab;
    int interwal = 0;
    ASSERT_EQ(DekodujStroneKlempo(s.t, tab, interwal), 0);
    EXPECT_EQ(interwal, 10);
    ASSERT_EQ(tab.size(), 3u);
    EXPECT_FALSE(tab[0].alarm.has_value());
    EXPECT_EQ(tab[0].jednostka, 1);
    EXPECT_DOUBLE_EQ(tab[0].wilg, 33);
    EXPECT_EQ(tab[1].adresrs, 12);
    EXPECT_DOUBLE_EQ(tab[1].temp, 4.5);
    EXPECT_DOUBLE_EQ(tab[1].wilg, 1);
    EXPECT_EQ(tab[1].jednostka, 0);
    EXPECT_EQ(tab[2].czas, poczatek.addSecs(600));
}

// The four wired-recorder decoders on texts they must refuse; a refused page leaves no row.
struct Dekoder {
    const char* nazwa;
    std::function<int(const QByteArray&, TabelaDanych&, int&)> f;
    int pelnaDlugosc;  // every entry of the layout inside the text
    int poczatekNaglowka;
};

TEST(StronyRejestratorow, InvalidHeaderDateOrTextEndingBeforeItsEntries) {
    const Dekoder dekodery[] = {
        {"ZQ", DekodujStroneZQ, 15 + 4 * 64, 7},
        {"Klempos", DekodujStroneKlempo, 15 + 4 * 64, 7},
        {"ZQTV", DekodujStroneZQTV, 15 + 48 * 5, 7},
        {"data logger", DekodujStroneDW, 14 + 3 * 81, 5},
    };
    for (const auto& d : dekodery) {
        SCOPED_TRACE(d.nazwa);
        // A page full of 0x0B bytes decodes into rows: 2011-11-11 11:11:11 is a valid header time.
        QByteArray pelna(d.pelnaDlugosc, char(0x0B));
        TabelaDanych tab;
        int interwal = 0;
        // One filler byte suits all four layouts because the interval reads 0x0B0B in either byte
        // order. The text stops at the last entry, without a CRC, so this is also the shortest
        // length accepted.
        ASSERT_EQ(d.f(pelna, tab, interwal), 0);
        EXPECT_FALSE(tab.empty());

        for (int krotsza : {d.pelnaDlugosc - 1, d.pelnaDlugosc - 40, d.poczatekNaglowka + 3, 0}) {
            SCOPED_TRACE(krotsza);
            // A leftover row is planted so that the empty check proves a refusal clears the table,
            // not just that it adds nothing.
            tab.assign(1, WierszDanych{});
            EXPECT_EQ(d.f(pelna.left(krotsza), tab, interwal), 2);
            EXPECT_TRUE(tab.empty());
        }
        for (auto [bajt, wartosc] : std::initializer_list<std::pair<int, int>>{{1, 13}, {2, 31}, {3, 24}, {4, 60}}) {
            QByteArray zla = pelna;
            zla[d.poczatekNaglowka + bajt] = char(wartosc);
            if (bajt == 2) zla[d.poczatekNaglowka + 1] = char(2);  // 31 February
            tab.assign(1, WierszDanych{});
            EXPECT_EQ(d.f(zla, tab, interwal), 2) << bajt;
            EXPECT_TRUE(tab.empty());
        }
    }
}

TEST(StronaZQTV, BlocksOfSixteenEntriesStepByTheInterval) {
    QByteArray t(15 + 48 * 5 + 2, '\0');
    auto bajt = [&](int i, int v) { t[i] = char(uint8_t(v)); };
    const int naglowek[] = {24, 6, 10, 8, 0, 30};
    for (int i = 0; i < 6; ++i) bajt(7 + i, naglowek[i]);
    bajt(13, 0x01);  // interval 256 + 4 minutes, high byte first
    bajt(14, 0x04);
    auto wpis = [&](int blok, int j, int obecny, int b1, int b2) {
        // A block is 16 entries of 3 bytes, and both numbers start at 1: block 5, entry 5 lies at
        // 15 + 192 + 12 = 219.
        const int o = 15 + 48 * (blok - 1) + 3 * (j - 1);
        bajt(o, obecny);
        bajt(o + 1, b1);
        bajt(o + 2, b2);
    };
    wpis(1, 1, 0x01, 0x00, 0xD7);   // 21.5
    wpis(1, 16, 0x01, 0xFF, 0xCC);  // -5.2
    wpis(2, 2, 0xFF, 0x00, 0x10);   // no sample in the slot
    wpis(3, 3, 0x00, 0x00, 0x10);   // no sample in the slot
    wpis(4, 4, 0x01, 0xFF, 0xFF);   // no value
    wpis(5, 5, 0x02, 0x01, 0x00);   // 25.6
    TabelaDanych tab;
    int interwal = 0;
    ASSERT_EQ(DekodujStroneZQTV(t, tab, interwal), 0);
    EXPECT_EQ(interwal, 260);
    ASSERT_EQ(tab.size(), 3u);
    const QDateTime t0(QDate(2024, 6, 10), QTime(8, 0, 30));
    EXPECT_EQ(tab[0].czas, t0);
    EXPECT_DOUBLE_EQ(tab[0].temp, 21.5);
    EXPECT_EQ(tab[0].adresrs, 1);
    EXPECT_EQ(tab[0].jednostka, 2);
    EXPECT_EQ(tab[0].wilg, 0);
    EXPECT_EQ(tab[1].czas, t0);
    EXPECT_DOUBLE_EQ(tab[1].temp, -5.2);
    EXPECT_EQ(tab[1].adresrs, 16);
    // Time follows the block number, not the rows kept: blocks 2 to 4 give no row, yet block 5 is
    // still four intervals of 260 minutes on.
    EXPECT_EQ(tab[2].czas, t0.addSecs(4 * 260 * 60));
    EXPECT_DOUBLE_EQ(tab[2].temp, 25.6);
    EXPECT_EQ(tab[2].adresrs, 5);
}

TEST(StronaDW, ThreeChannelsShareATimeSteppedInSeconds) {
    QByteArray t(14 + 3 * 81 + 2, '\0');
    auto bajt = [&](int i, int v) { t[i] = char(uint8_t(v)); };
    const int naglowek[] = {24, 6, 10, 8, 0, 0};
    for (int i = 0; i < 6; ++i) bajt(5 + i, naglowek[i]);
    bajt(11, 0x01);  // 300 s, high byte first
    bajt(12, 0x2C);
    auto wpis = [&](int j, int16_t v, int h) {
        const int o = 14 + 3 * (j - 1);
        bajt(o, uint16_t(v) & 0xFF);  // low byte first
        bajt(o + 1, uint16_t(v) >> 8);
        bajt(o + 2, h);
    };
    for (int j = 1; j <= 81; ++j) wpis(j, -3000, 0);  // no value anywhere but below
    wpis(1, 215, 45);
    wpis(2, -52, 100);
    wpis(3, 300, 101);  // humidity above 100: no row
    wpis(5, 216, 46);
    // In this layout -1 is a real reading of -0.1, while ZQTV treats 0xFFFF as no value. Entry 81
    // is channel 3 of the last set, (81 - 1) / 3 = 26 intervals after the start.
    wpis(81, -1, 0);
    TabelaDanych tab;
    int interwal = 0;
    ASSERT_EQ(DekodujStroneDW(t, tab, interwal), 0);
    EXPECT_EQ(interwal, 300);
    ASSERT_EQ(tab.size(), 4u);
    EXPECT_EQ(tab[0].czas, poczatek);
    EXPECT_EQ(tab[0].adresrs, 1);
    EXPECT_DOUBLE_EQ(tab[0].temp, 21.5);
    EXPECT_DOUBLE_EQ(tab[0].wilg, 45);
    EXPECT_EQ(tab[1].adresrs, 2);
    EXPECT_DOUBLE_EQ(tab[1].temp, -5.2);
    EXPECT_EQ(tab[2].czas, poczatek.addSecs(300));
    EXPECT_EQ(tab[2].adresrs, 2);
    EXPECT_EQ(tab[3].czas, poczatek.addSecs(26 * 300));
    EXPECT_EQ(tab[3].adresrs, 3);
    EXPECT_DOUBLE_EQ(tab[3].temp, -0.1);
    EXPECT_FALSE(tab[0].jednostka.has_value());
}
