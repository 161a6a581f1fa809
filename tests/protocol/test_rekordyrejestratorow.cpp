// Records of the QVDL, QVSA and FEROX controllers and the KRD channel block, decoded from page bytes,
// and the alarm state of a recorded value.

#include "modelrejestratory.h"
#include "rekordyrejestratorow.h"
#include "symulator.h"

#include <gtest/gtest.h>

using devsim::ModelRejestratory;
using devsim::Ramka;

namespace {

// Feeds the record decoders with pages and blocks built in memory, so no device is involved.
// Record builders of the model, or the byte helpers here, make the raw bytes; StronaQVDL and
// Strona11 pad and frame them as a page. A page decoder then picks one record by its position,
// counted from 1, while the KRD decoder turns a whole block into timed rows. In page records
// -200000 and -100000 stand for a missing reading, and the alarm state functions are tested with
// the same two numbers. C builds times in June 2024, the month and year that DataKRD also fixes.
QDateTime C(int d, int h, int m, int s = 0) { return QDateTime(QDate(2024, 6, d), QTime(h, m, s)); }

// One value goes through both state functions; temp and wilg are the states expected from each: 0
// for no alarm, 1 for low, 2 for high.
struct WierszStanu {
    double v;
    int wlacznik;
    bool wylaczony;
    int temp, wilg;
};

// Both limits belong to the alarm: 0 gives state 1 and 25 gives state 2. A switch of 0, or
// wylaczony set, forces 0 even for 30. The two functions differ on missing readings: temperature
// treats -200000 as low and returns 1, while humidity returns 0, although -5 is still low for it.
TEST(StanRejestracji, Granice) {
    // Limits 0 and 25.
    const WierszStanu tabela[] = {
        {10, 1, false, 0, 0},  {0, 1, false, 1, 1},     {-5, 1, false, 1, 1},   {25, 1, false, 2, 2},
        {30, 1, false, 2, 2},  {30, 0, false, 0, 0},    {30, 1, true, 0, 0},    {-200000, 1, false, 1, 0},
        {-100000, 1, false, 1, 0}, {-200000, 0, false, 0, 0},
    };
    for (const auto& w : tabela) {
        EXPECT_EQ(StanTemperatury(w.v, w.wlacznik, 0, 25, w.wylaczony), w.temp) << w.v;
        EXPECT_EQ(StanWilgotnosci(w.v, w.wlacznik, 0, 25, w.wylaczony), w.wilg) << w.v;
    }
}

// Ramka adds 7 bytes, so the data must reach 269 for a page of 276. After 5 leading zeros 264
// bytes remain, room for 33 records of 8 bytes; the 0xFF filler takes whatever the records leave.
QByteArray StronaQVDL(const std::vector<QByteArray>& rekordy) {
    QByteArray d(5, '\0');
    for (const auto& r : rekordy) d.append(r);
    d.append(QByteArray(276 - 7 - d.size(), '\xFF'));
    return Ramka(1, 'D', 0x01, d);
}

// The fields typ to wilgotnosc are arguments of the decoder; t and h are expected in w[0] and
// w[1]. With uzyty false, t, h and drzwi are not compared.
struct WierszQVDL {
    const char* opis;
    QByteArray rekord;
    int typ, podz1, podz2;
    bool wilgotnosc;
    bool uzyty;
    double t, h;
    bool drzwi;
};

TEST(RekordyQVDL, Tabela) {
    using M = ModelRejestratory;
    // Type 3 swaps the raw pair, so 215 and 455 become 45.5 and 21.5; types 1 and 5 keep the
    // order. Type 8 scales each value by its own divider: 1234 with 3 places is 1.234, and 0
    // places still means tenths, 12 giving 1.2. For type 1 a raw -3000 is a missing value, for
    // type 8 it is a number.
    const WierszQVDL tabela[] = {
        {"tenths", M::RekordQVDL(2024, 6, 9, 10, 5, 215, 455), 3, 1, 1, true, true, 45.5, 21.5, false},
        {"no swap for a temperature sensor", M::RekordQVDL(2024, 6, 9, 10, 5, 215, 455), 5, 1, 1, true, true, 21.5, 45.5, false},
        {"without humidity", M::RekordQVDL(2024, 6, 9, 10, 5, 215, 455), 1, 1, 1, false, true, 21.5, -200000, false},
        {"door open", M::RekordQVDL(2024, 12, 31, 23, 59, 1, 2, true), 1, 1, 1, true, true, 0.1, 0.2, true},
        {"no values", M::RekordQVDL(2024, 6, 9, 10, 5, 32767, -3000), 1, 1, 1, true, true, -100000, -100000, false},
        {"analog keeps -3000", M::RekordQVDL(2024, 6, 9, 10, 5, -3000, 1234), 8, 1, 3, true, true, -300.0, 1.234, false},
        {"analog 32767 is no value", M::RekordQVDL(2024, 6, 9, 10, 5, 32767, 12), 8, 2, 0, true, true, -100000, 1.2, false},
        {"kind 01 skipped", M::RekordQVDL(2024, 6, 9, 10, 5, 1, 2, false, true), 1, 1, 1, true, false, 0, 0, false},
        {"no 31 June", M::RekordQVDL(2024, 6, 31, 10, 5, 1, 2), 1, 1, 1, true, false, 0, 0, false},
        {"no hour 24", M::RekordQVDL(2024, 6, 9, 24, 5, 1, 2), 1, 1, 1, true, false, 0, 0, false},
    };
    for (const auto& w : tabela) {
        const ProbkaRejestracji p = RekordQVDL(StronaQVDL({w.rekord}), 1, w.typ, w.podz1, w.podz2, w.wilgotnosc);
        EXPECT_EQ(p.uzyty, w.uzyty) << w.opis;
        if (!w.uzyty) continue;
        EXPECT_DOUBLE_EQ(p.w[0], w.t) << w.opis;
        EXPECT_DOUBLE_EQ(p.w[1], w.h) << w.opis;
        EXPECT_EQ(p.drzwi, w.drzwi) << w.opis;
    }
    // December 31, 23:59 takes month, day, hour and minute to their highest values, so a field
    // decoded too narrow would show.
    const ProbkaRejestracji p = RekordQVDL(StronaQVDL({M::RekordQVDL(2024, 12, 31, 23, 59, 1, 2)}), 1, 1, 1, 1, true);
    EXPECT_EQ(p.czas, QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
}

TEST(RekordyQVDL, PozycjeNaStronieIPrzyjecieStrony) {
    std::vector<QByteArray> r;
    // The minute equals the index, so a record names its own position: position 33 must return
    // minute 32.
    for (int j = 0; j < 33; ++j) r.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 0, j, int16_t(j), 0));
    const QByteArray s = StronaQVDL(r);
    EXPECT_TRUE(StronaPrzyjeta(s));
    EXPECT_EQ(RekordQVDL(s, 33, 1, 1, 1, true).czas, C(9, 0, 32));
    EXPECT_FALSE(RekordQVDL(s, 34, 1, 1, 1, true).uzyty);
    EXPECT_FALSE(RekordQVDL(s, 0, 1, 1, 1, true).uzyty);
    // Position 33 starts at byte 261 or later, so on a page cut to 100 bytes the decoder has to go
    // by the real length and report the record as unused.
    EXPECT_FALSE(RekordQVDL(s.left(100), 33, 1, 1, 1, true).uzyty);
    QByteArray zla = s;
    // One changed byte in a page of the right length is enough for refusal, and so is one missing
    // byte at the end.
    zla[4] = char(0x13);
    EXPECT_FALSE(StronaPrzyjeta(zla));
    EXPECT_FALSE(StronaPrzyjeta(s.left(275)));
}

// Same scheme as StronaQVDL for a page of 275 bytes: 4 leading zeros and 264 bytes for records and
// filler, plus the 7 of the frame.
QByteArray Strona11(const std::vector<QByteArray>& rekordy) {
    QByteArray d(4, '\0');
    for (const auto& r : rekordy) d.append(r);
    d.append(QByteArray(275 - 7 - d.size(), '\xFF'));
    return Ramka(1, 'D', 0x01, d);
}

TEST(RekordyQVSA, WartosciBezZnaczenia) {
    using M = ModelRejestratory;
    // The builder takes the raw values in another order than w returns them: -185, 42, 75, 30 come
    // back as -18.5, 75, 4.2, 3.0, the second and third exchanged and the 75 left unscaled. Raw
    // 1200 is a missing value but 1201 is 120.1, so that marker is an exact match. The flag raises
    // the floor of the last value: 4 gives 0.4 without it and nothing with it, where 5 is the
    // first accepted.
    struct W {
        QByteArray r;
        bool ignoruj;
        std::array<double, 4> w;
    } tabela[] = {
        {M::RekordQVSA(2024, 6, 9, 8, 0, -185, 42, 75, 30), false, {-18.5, 75, 4.2, 3.0}},
        {M::RekordQVSA(2024, 6, 9, 8, 0, 1200, 1200, 120, 0), false, {-200000, -200000, -200000, -200000}},
        {M::RekordQVSA(2024, 6, 9, 8, 0, 10001, 1201, 0, 4), false, {-200000, -200000, 120.1, 0.4}},
        {M::RekordQVSA(2024, 6, 9, 8, 0, 10000, 0, 1, 4), true, {1000.0, 1, 0, -200000}},
        {M::RekordQVSA(2024, 6, 9, 8, 0, 0, 0, 1, 5), true, {0, 1, 0, 0.5}},
    };
    for (const auto& w : tabela) {
        const ProbkaRejestracji p = RekordQVSA(Strona11({w.r}), 1, w.ignoruj);
        ASSERT_TRUE(p.uzyty);
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(p.w[size_t(k)], w.w[size_t(k)]) << k;
        EXPECT_EQ(p.czas, C(9, 8, 0));
    }
    EXPECT_FALSE(RekordQVSA(Strona11({M::RekordQVSA(2024, 2, 30, 8, 0, 0, 0, 0, 0)}), 1, false).uzyty);
    // The day keeps its low seven bits.
    QByteArray r = M::RekordQVSA(2024, 6, 9, 8, 0, 0, 0, 0, 0);
    // 0x89 is day 9 with the top bit set; without the mask it would be day 137 and the record
    // would be dropped.
    r[0] = char(0x89);
    EXPECT_EQ(RekordQVSA(Strona11({r}), 1, false).czas, C(9, 8, 0));
}

TEST(RekordyFEROX, RodzajeISekundy) {
    using M = ModelRejestratory;
    // The first argument is the kind. Kind 4 is given second 45 yet decodes to second 0, while
    // kinds 6 and 0 keep theirs.
    const QByteArray s = Strona11({
        M::RekordFEROX02(4, 2024, 6, 9, 11, 2, 45, 235, -3000, -5),  // kind 100: seconds 0
        M::RekordFEROX02(6, 2024, 6, 9, 11, 3, 45, 1, 2, 3),         // seconds from the bit fields
        M::RekordFEROX02(5, 2024, 6, 9, 11, 4, 0, 1, 2, 3),          // kind 101: skipped
        M::RekordFEROX02(0, 2024, 6, 9, 11, 5, 59, 1, 2, 3),
    });
    ProbkaRejestracji p = RekordFEROX02(s, 1);
    ASSERT_TRUE(p.uzyty);
    EXPECT_EQ(p.czas, C(9, 11, 2));
    EXPECT_DOUBLE_EQ(p.w[0], 23.5);
    EXPECT_DOUBLE_EQ(p.w[1], -200000);
    EXPECT_DOUBLE_EQ(p.w[2], -0.5);
    EXPECT_EQ(RekordFEROX02(s, 2).czas, C(9, 11, 3, 45));
    EXPECT_FALSE(RekordFEROX02(s, 3).uzyty);
    EXPECT_EQ(RekordFEROX02(s, 4).czas, C(9, 11, 5, 59));
    EXPECT_FALSE(RekordFEROX02(s, 5).uzyty) << "0xFF filler: no such date";

    // Unlike the 02 records, kind 4 keeps its seconds here, so second 60 makes the time invalid
    // and the record unused.
    const QByteArray s70 = Strona11({
        M::RekordFEROX70(4, 2024, 6, 9, 12, 0, 5, 300, -3000, 0x42),
        M::RekordFEROX70(5, 2024, 6, 9, 12, 1, 0, 0, 0, 0),
        M::RekordFEROX70(4, 2024, 6, 9, 12, 2, 60, 0, 0, 0),
    });
    p = RekordFEROX70(s70, 1);
    ASSERT_TRUE(p.uzyty);
    EXPECT_EQ(p.czas, C(9, 12, 0, 5));
    EXPECT_DOUBLE_EQ(p.w[0], 30.0);
    EXPECT_DOUBLE_EQ(p.w[1], -200000);
    EXPECT_EQ(p.stan, 0x42);
    EXPECT_FALSE(RekordFEROX70(s70, 2).uzyty) << "only kind 100";
    EXPECT_FALSE(RekordFEROX70(s70, 3).uzyty) << "second 60";
}

// A date record of the KRD block and samples of raw values (bit 6 the sign, 0x3F3F no value).
QByteArray DataKRD(int dzien, int godz, int min, int interwal, bool minuty) {
    // For day 9, 8:00 and an interval of 30 seconds the bytes are 20 21 26 18 1E 00. Minute and
    // day are each split over two bytes, the minute's lowest bit going to the top of the second
    // byte.
    QByteArray b;
    b.append(char(0x20 | (min / 2)));
    b.append(char(((min & 1) << 7) | (godz << 2) | (dzien >> 3)));
    b.append(char(((dzien & 7) << 5) | 6));
    b.append(char((minuty ? 0x80 : 0) | 24));
    b.append(char(interwal)).append('\0');
    return b;
}
QByteArray ProbkiKRD(std::initializer_list<int> wartosci) {
    QByteArray b;
    for (int v : wartosci) {
        // Sign and magnitude, not two's complement: -35 becomes C0 23. The top bit is set in every
        // sample and clear in the first byte of a date record.
        const int m = v < 0 ? -v : v;
        b.append(char(0x80 | (v < 0 ? 0x40 : 0) | ((m >> 8) & 0x3F))).append(char(m & 0xFF));
    }
    return b;
}

TEST(BlokKRD, ZerWartosciBrakIObrot) {
    TFunkcjeKRD f;  // input type 0: tenths
    // The block starts in the middle of a sample run: rotated to its first date record.
    const QByteArray przed = ProbkiKRD({111, 222});
    // Samples are 30 seconds apart. The second 0 follows a missing value and still takes -3.5, so
    // the last real value is carried across the gap.
    const QByteArray blok = przed + DataKRD(9, 8, 0, 30, false) + ProbkiKRD({250, 0, -35, 0x3F3F, 0, 20});
    const std::vector<ProbkaKRD> p = DekodujBlokKRD(blok, f, 0);
    std::vector<std::pair<QDateTime, double>> jest;
    for (const auto& r : p) jest.emplace_back(r.czas, r.wartosc);
    const std::vector<std::pair<QDateTime, double>> ma = {
        {C(9, 8, 0, 0), 25.0},   {C(9, 8, 0, 30), 25.0},  // 0 right after 25: the previous value
        {C(9, 8, 1, 0), -3.5},   // no value at 8:01:30, time runs on
        {C(9, 8, 2, 0), -3.5},   {C(9, 8, 2, 30), 2.0},
        // The bytes before the date record come after the run once the block is rotated.
        {C(9, 8, 3, 0), 11.1},   {C(9, 8, 3, 30), 22.2},
    };
    EXPECT_EQ(jest, ma);
}

TEST(BlokKRD, TypyWejscIDzielniki) {
    // Types 3, 4, 6, 7 and 8 turn raw 1099 into 1000 before dividing, so type 3 gives 1000 / 100 =
    // 10.0; the others divide 1099 itself.
    struct W {
        int typ;
        double dzielnik;
        double wartosc;  // of raw 1099
    } tabela[] = {{0, 10, 109.9}, {1, 10, 109.9}, {2, 1, 1099}, {3, 100, 10.0}, {4, 10, 100.0}, {6, 100, 10.0},
                  {7, 10, 100.0}, {8, 1, 1000}, {9, 1, 1099}, {22, 1, 1099}, {23, 1, 1099}};
    for (const auto& w : tabela) {
        TFunkcjeKRD f;
        // The input type of a channel sits at index 54 plus the channel number, here channel 2.
        f.F[54 + 2] = int16_t(w.typ);
        EXPECT_EQ(TypWejsciaKRD(f, 2), w.typ);
        EXPECT_DOUBLE_EQ(DzielnikKRD(f, 2), w.dzielnik) << w.typ;
        const auto p = DekodujBlokKRD(DataKRD(9, 8, 0, 1, true) + ProbkiKRD({1099}), f, 2);
        ASSERT_EQ(p.size(), 1u) << w.typ;
        EXPECT_DOUBLE_EQ(p[0].wartosc, w.wartosc) << w.typ;
    }
}

TEST(BlokKRD, PierwszeZeroPoSortowaniu) {
    TFunkcjeKRD f;
    // Two runs out of order: the later run first. After sorting, a first row of 0 takes the second's
    // value when that is beyond +-2.
    const QByteArray blok = DataKRD(9, 9, 0, 1, true) + ProbkiKRD({50}) + DataKRD(9, 8, 0, 1, true) + ProbkiKRD({0});
    const auto p = DekodujBlokKRD(blok, f, 0);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].czas, C(9, 8, 0));
    EXPECT_DOUBLE_EQ(p[0].wartosc, 5.0);
    // Sample times are counted from a date record, so samples alone yield no rows.
    EXPECT_TRUE(DekodujBlokKRD(ProbkiKRD({1, 2, 3}), f, 0).empty()) << "no date record";
}

}  // namespace
