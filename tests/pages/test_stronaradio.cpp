// Radio sensor flash pages: header formats and their checks, offsets and humidity rules, the delta
// codes of both formats, where decoding ends, and the bounds of the copied page.

#include "stronaradio.h"
#include "zegar.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Builds flash pages byte by byte and compares the rows, result code and header info decoded from
// them. A test writes the ten header bytes with stary or nowy, adds delta codes with kody and
// calls dekoduj, which fills the fixture's table and the page's own info. The clock is set to noon
// because a header later than the clock is refused, while the usual page starts at 08:00. That
// check concerns the header alone: a full page of 503 samples runs to 16:22 and is still accepted.
const QDateTime teraz(QDate(2024, 6, 10), QTime(12, 0));
const QDateTime poczatek(QDate(2024, 6, 10), QTime(8, 0));

// A device answer (or page file line) holding one page at `start`; the data area is zero, which
// ends it at once.
struct Strona {
    // A negative length, the default, gives the page plus two bytes after it, 521 in a device
    // answer. Another length is taken as it is, so a test that writes a header needs at least
    // start + 10 bytes, because bajt checks no bounds.
    explicit Strona(int start = PoczatekStronyWOdpowiedzi, int dlugosc = -1)
        : start(start), t(dlugosc < 0 ? start + DlugoscStronyRadio + 2 : dlugosc, '\0') {}
    int start;
    QByteArray t;

    void bajt(int i, uint8_t v) { t[start + i] = char(v); }
    // Codes start at offset 10, right after the header. Bytes not written stay zero, so a short
    // list is followed by 00 00 and the data ends there.
    void kody(std::initializer_list<uint8_t> k, int od = 10) {
        for (uint8_t b : k) bajt(od++, b);
    }
    // The old header gives each date part a byte of its own and stores the temperature low byte
    // first: -5.2 is -52, or 0xFFCC, written as CC FF. The page number goes high byte first.
    void stary(QDateTime c, int wilg, int16_t temp, int nr = 0x0102) {
        bajt(0, c.time().hour());
        bajt(1, c.date().day());
        bajt(2, c.date().month());
        bajt(3, c.date().year() - 2000);
        bajt(4, c.time().minute());
        bajt(5, wilg);
        bajt(6, uint16_t(temp) & 0xFF);
        bajt(7, uint16_t(temp) >> 8);
        bajt(8, nr >> 8);
        bajt(9, nr & 0xFF);
    }
    // alarm: the value 0..3 (2 x alarm "2" + alarm "1").
    void nowy(QDateTime c, int wilg, int16_t temp, int alarm = 0, int nr = 0x0102) {
        const int d = c.date().day(), g = c.time().hour(), m = c.time().minute();
        bajt(0, 0);
        bajt(1, c.date().year() - 2000);
        bajt(2, (c.date().month() << 4) | (d >> 1));
        bajt(3, ((d & 1) << 7) | (g << 2) | (m >> 4));
        // The two alarm bits are swapped against the value: alarm 2 sets bit 0 and alarm 1 sets
        // bit 1, next to the low four bits of the minute.
        bajt(4, ((m & 0x0F) << 4) | ((alarm >> 1) & 1) | ((alarm & 1) << 1));
        // Bit 7 marks the new format and the low seven bits hold the humidity, so 45 is stored as
        // 0xAD.
        bajt(5, 0x80 | wilg);
        bajt(6, uint16_t(temp) >> 8);
        bajt(7, uint16_t(temp) & 0xFF);
        bajt(8, nr >> 8);
        bajt(9, nr & 0xFF);
    }
    int dekoduj(TabelaDanych& tab, int ofsetT = 0, int ofsetW = 0, bool tylkoNaglowek = false) {
        return DekodujStroneRadio(t, &tab, start, info, ofsetT, ofsetW, tylkoNaglowek);
    }
    InfoStronyRadio info;
};

class StronaRadio : public ::testing::Test {
protected:
    void SetUp() override { Zegar::ustaw(teraz); }
    // The clock and the compression switch are global, so both are put back here. This runs even
    // when an ASSERT has left the test early, which keeps one test's settings out of the next.
    void TearDown() override {
        Zegar::systemowy();
        OnlyOLdCompressionRadio = false;
    }
    TabelaDanych tab;
};

std::vector<double> Temperatury(const TabelaDanych& t) {
    std::vector<double> w;
    for (const auto& r : t) w.push_back(r.temp);
    return w;
}
std::vector<double> Wilgotnosci(const TabelaDanych& t) {
    std::vector<double> w;
    for (const auto& r : t) w.push_back(r.wilg);
    return w;
}
std::vector<int> Alarmy(const TabelaDanych& t) {
    std::vector<int> w;
    // A row without an alarm becomes -1, outside the range 0..3, so a missing alarm cannot pass
    // for alarm 0.
    for (const auto& r : t) w.push_back(r.alarm.value_or(-1));
    return w;
}

}  // namespace

TEST_F(StronaRadio, DataAreaStartingWithTwoZerosGivesTheHeaderSampleAlone) {
    Strona s;
    s.stary(poczatek, 45, 215);
    ASSERT_EQ(s.dekoduj(tab), 0);
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_EQ(tab[0].czas, poczatek);
    EXPECT_DOUBLE_EQ(tab[0].temp, 21.5);
    EXPECT_DOUBLE_EQ(tab[0].wilg, 45);
    EXPECT_FALSE(tab[0].alarm.has_value());
    EXPECT_FALSE(tab[0].adresrs.has_value());
    EXPECT_EQ(s.info.nr_strony, 0x0102);
    EXPECT_EQ(s.info.format, 0);
}

TEST_F(StronaRadio, OldRepeatCodeGivesSamplesAMinuteApartWithTheHeaderValues) {
    Strona s;
    s.stary(poczatek, 45, -52);
    // A code with a zero high nibble repeats the running values as many times as its low nibble
    // says, here five, which with the header sample makes six rows.
    s.kody({0x05});
    ASSERT_EQ(s.dekoduj(tab), 0);
    ASSERT_EQ(tab.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tab[i].czas, poczatek.addSecs(60 * i));
        EXPECT_DOUBLE_EQ(tab[i].temp, -5.2);
        EXPECT_DOUBLE_EQ(tab[i].wilg, 45);
    }
}

// In a one-byte code bit 6 is the humidity sign and bits 5-4 its size, bit 3 the temperature sign
// and bits 2-0 its size in tenths. So 0x6D, 0110 1101, is humidity -2 and temperature -0.5. A
// two-byte code has bit 7 set and extends both sizes with the second byte: 0x81 0x40 in the mixed
// run is humidity 0 x 8 + 2 = +2 and temperature 1 x 32 + 0 = +3.2.
TEST_F(StronaRadio, OldDeltaCodes) {
    const struct {
        const char* opis;
        std::initializer_list<uint8_t> kody;
        std::vector<double> temp, wilg;
    } przypadki[] = {
        {"one-byte: humidity +3, temperature +0.7", {0x37}, {20.0, 20.7}, {50, 53}},
        {"one-byte: humidity -2, temperature -0.5", {0x6D}, {20.0, 19.5}, {50, 48}},
        {"one-byte: humidity +1, then a repeat", {0x10, 0x01}, {20.0, 20.0, 20.0}, {50, 51, 51}},
        // b = 1011 0101: humidity (3 x 8 + c bits 7-5 = 7) = 31, temperature (5 x 32 + 31) = 19.1
        {"two-byte: largest steps up", {0xB5, 0xFF}, {20.0, 39.1}, {50, 81}},
        // b = 1100 1010, c = 0010 0011: humidity -(0 x 8 + 1), temperature -(2 x 32 + 3) tenths
        {"two-byte: steps down", {0xCA, 0x23}, {20.0, 13.3}, {50, 49}},
        {"mixed run", {0x02, 0x11, 0x19, 0x81, 0x40}, {20.0, 20.0, 20.0, 20.1, 20.0, 23.2}, {50, 50, 50, 51, 52, 54}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Strona s;
        s.stary(poczatek, 50, 200);
        s.kody(p.kody);
        // The table still holds the previous case's rows here, so the comparisons below also need
        // the decoder to start from an empty table.
        ASSERT_EQ(s.dekoduj(tab), 0);
        EXPECT_EQ(Temperatury(tab), p.temp);
        EXPECT_EQ(Wilgotnosci(tab), p.wilg);
    }
}

// The top two bits choose the code. In a two-byte 11 code, bits 5-1 of the first byte are the
// humidity field and bits 7-1 of the second the temperature field, in steps of 2 and 0.2; bit 0 of
// both bytes carries the alarm. Field 20 is 16 (the sign) + 4, so 4 x 2 = 8 is subtracted. The 11
// and 10 codes replace the whole alarm, 01 replaces its value-1 part, and 00 repeats it.
TEST_F(StronaRadio, NewDeltaCodesAndAlarms) {
    const struct {
        const char* opis;
        int alarmNaglowka;
        std::initializer_list<uint8_t> kody;
        std::vector<double> temp, wilg;
        std::vector<int> alarm;
    } przypadki[] = {
        {"C0 80: fields 0 and 64 change nothing", 2, {0xC0, 0x80}, {20.0, 20.0}, {50, 50}, {2, 0}},
        {"C1 81: alarm 3", 0, {0xC1, 0x81}, {20.0, 20.0}, {50, 50}, {0, 3}},
        // humidity field 5 adds 10, temperature field 10 adds 2.0
        {"11: steps up", 0, {0xCA, 0x14}, {20.0, 22.0}, {50, 60}, {0, 0}},
        // humidity field 20 subtracts 8, temperature field 70 subtracts 1.2
        {"11: steps down", 0, {0xE8, 0x8C}, {20.0, 18.8}, {50, 42}, {0, 0}},
        // 10 11 01 01: humidity -1, temperature +0.1, alarm 2 x bit 0 + bit 1 = 2
        {"10: humidity -1, temperature +0.1", 0, {0xB5}, {20.0, 20.1}, {50, 49}, {0, 2}},
        // 10 01 10 10: humidity +1, temperature +0.2, alarm 1
        {"10: humidity +1, temperature +0.2", 3, {0x9A}, {20.0, 20.2}, {50, 51}, {3, 1}},
        {"10: temperature -0.1", 0, {0x8C}, {20.0, 19.9}, {50, 50}, {0, 0}},
        // 01 10 100 1: humidity +2, temperature +0.4; keeps the value-2 part (2) and sets the value-1 part
        {"01: +0.4, alarm 2 kept, 1 set", 2, {0x69}, {20.0, 20.4}, {50, 52}, {2, 3}},
        // 01 00 101 0, 01 00 111 0: -0.1 then -0.3, value-1 part cleared
        {"01: subtracting codes", 3, {0x4A, 0x4E}, {20.0, 19.9, 19.6}, {50, 50, 50}, {3, 2, 2}},
        {"00: repeat", 1, {0x03}, {20.0, 20.0, 20.0, 20.0}, {50, 50, 50, 50}, {1, 1, 1, 1}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Strona s;
        s.nowy(poczatek, 50, 200, p.alarmNaglowka);
        s.kody(p.kody);
        ASSERT_EQ(s.dekoduj(tab), 0);
        EXPECT_EQ(s.info.format, 1);
        EXPECT_EQ(Temperatury(tab), p.temp);
        EXPECT_EQ(Wilgotnosci(tab), p.wilg);
        EXPECT_EQ(Alarmy(tab), p.alarm);
        for (size_t i = 0; i < tab.size(); ++i) EXPECT_EQ(tab[i].czas, poczatek.addSecs(60 * qint64(i)));
    }
}

TEST_F(StronaRadio, HeaderHumidityZeroKeepsEverySampleAtZero) {
    Strona s;
    s.nowy(poczatek, 0, 200);
    s.kody({0xCA, 0x14, 0x9A, 0x02});
    // Humidity 0 in the header means no humidity, so neither the +2.5 offset nor the +10 and +1
    // steps may raise it. The five rows are the header, one for each of the two delta codes and
    // two repeats.
    ASSERT_EQ(s.dekoduj(tab, 0, 25), 0);
    ASSERT_EQ(tab.size(), 5u);
    for (const auto& r : tab) EXPECT_EQ(r.wilg, 0);
}

// The running temperature goes on counting outside the range while its rows carry -200000. If it
// stopped at the limit or took over the mark, the later steps down could not arrive at 119.7.
TEST_F(StronaRadio, TemperatureOutsideItsRangeIsNoValueUntilDeltasBringItBack) {
    Strona s;
    s.stary(poczatek, 50, 1195);
    // +0.7 (120.2), +0.7 (120.9), -0.7 (120.2), -0.5 (119.7)
    s.kody({0x17, 0x17, 0x1F, 0x1D});
    ASSERT_EQ(s.dekoduj(tab), 0);
    EXPECT_EQ(Temperatury(tab), (std::vector<double>{119.5, -200000, -200000, -200000, 119.7}));
}

TEST_F(StronaRadio, RunningTemperatureIsExactInTenths) {
    Strona s;
    s.stary(poczatek, 50, 1);
    // -0.1 to exactly 0 (and three repeats), +0.1 ten times to exactly 1.0, -0.3 to 0.7
    s.kody({0x19, 0x01, 0x02, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1B, 0x0A});
    ASSERT_EQ(s.dekoduj(tab), 0);
    const std::vector<double> t = Temperatury(tab);
    ASSERT_EQ(t.size(), 26u);
    // Exact comparison on purpose: adding 0.1 ten times in a double gives 0.9999999999999999, not
    // 1.0, so a sum kept in degrees would fail here. Rows 1-4 are the step to 0 and three repeats,
    // rows 5-14 the ten steps up.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(t[i], 0.0) << i;
    EXPECT_EQ(t[14], 1.0);
    EXPECT_EQ(t[15], 0.7);
    EXPECT_EQ(t.back(), 0.7);
}

// Offsets are in tenths and are added after the range check: 120.0 passes and becomes 120.5, while
// 120.1 is refused before its offset counts. A clamped humidity is also the base for later steps:
// 2 - 3.0 gives 1, and the +3 code then gives 4, not 2.
TEST_F(StronaRadio, HumidityAndTemperatureOfTheHeader) {
    const struct {
        const char* opis;
        int wilg;
        int16_t temp;
        int ofsetT, ofsetW;
        double tNagl, wNagl;
        double wPoKodzie;  // after one-byte code +3 humidity
    } przypadki[] = {
        {"offsets added", 40, 200, -15, 25, 18.5, 42.5, 45.5},
        {"humidity offset down to 0 or below gives 1", 2, 200, 0, -30, 20.0, 1, 4},
        {"humidity above 100 after offset is 100, the running value too", 99, 200, 0, 30, 20.0, 100, 100},
        {"humidity 110 stays in range", 110, 200, 0, 0, 20.0, 100, 100},
        {"humidity 111 is no humidity", 111, 200, 0, 0, 20.0, 0, 0},
        {"temperature 120.0 in range", 50, 1200, 5, 0, 120.5, 50, 53},
        {"temperature 120.1 is no value, offset not added", 50, 1201, 5, 0, -200000, 50, 53},
        {"temperature -50.0 in range", 50, -500, 0, 0, -50.0, 50, 53},
        {"temperature -50.1 is no value", 50, -501, 0, 0, -200000, 50, 53},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Strona s;
        s.stary(poczatek, p.wilg, p.temp);
        s.kody({0x30});
        ASSERT_EQ(s.dekoduj(tab, p.ofsetT, p.ofsetW), 0);
        ASSERT_EQ(tab.size(), 2u);
        EXPECT_DOUBLE_EQ(tab[0].temp, p.tNagl);
        EXPECT_DOUBLE_EQ(tab[0].wilg, p.wNagl);
        EXPECT_DOUBLE_EQ(tab[1].wilg, p.wPoKodzie);
    }
}

TEST_F(StronaRadio, FormatMarkAndTheOldCompressionSwitch) {
    Strona s;
    s.nowy(poczatek, 5, 200);
    ASSERT_EQ(s.dekoduj(tab), 0);
    EXPECT_EQ(s.info.format, 1);
    EXPECT_DOUBLE_EQ(tab[0].wilg, 5);

    // The same bytes read in the old format: byte 5 = 0x85 is humidity 133, i.e. none. The old
    // layout has no alarm column; its header fields come from other bytes, so the time is built
    // here from an old header with byte 5 = 0x85.
    OnlyOLdCompressionRadio = true;
    Strona st;
    st.stary(poczatek, 0x85, 200);
    ASSERT_EQ(st.dekoduj(tab), 0);
    EXPECT_EQ(st.info.format, 0);
    EXPECT_EQ(tab[0].wilg, 0);
    EXPECT_FALSE(tab[0].alarm.has_value());
    // Read in the old layout, byte 1 (the year, 24) is the day and byte 2 (0x65) is month 101, so
    // the date check refuses the page.
    ASSERT_EQ(s.dekoduj(tab), 2);  // the new header's bytes are no valid old date
}

TEST_F(StronaRadio, InvalidOrFutureHeaderGivesTwoAndAnEmptyTable) {
    const struct {
        const char* opis;
        int g, d, mi, r, m;
    } przypadki[] = {
        {"hour 24", 24, 10, 6, 24, 0}, {"day 32", 8, 32, 6, 24, 0},    {"month 13", 8, 10, 13, 24, 0},
        {"minute 60", 8, 10, 6, 24, 60}, {"31 June", 8, 31, 6, 24, 0}, {"day 0", 8, 0, 6, 24, 0},
        {"a minute after now", 12, 10, 6, 24, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Strona s;
        s.stary(poczatek, 50, 200);
        s.bajt(0, p.g);
        s.bajt(1, p.d);
        s.bajt(2, p.mi);
        s.bajt(3, p.r);
        s.bajt(4, p.m);
        s.kody({0x05});
        // Three rows are put in first, so the empty table below shows that a refusal clears it.
        tab.assign(3, WierszDanych{});
        EXPECT_EQ(s.dekoduj(tab), 2);
        EXPECT_TRUE(tab.empty());
    }
    Strona s;
    s.stary(teraz, 50, 200);  // exactly now is accepted
    EXPECT_EQ(s.dekoduj(tab), 0);
}

// With the area full, 502 one-byte codes (offsets 10 to 511) and the header sample give 503 rows.
// A zero at 509 costs its own row and one at 511 ends the data, leaving 501. When 510 starts a
// two-byte code, the zero at 511 is its second byte and no end mark, so 502 rows remain.
TEST_F(StronaRadio, WhereTheDataAreaEnds) {
    const struct {
        const char* opis;
        bool wypelniona;  // the whole area holds +0.1 codes before the case's bytes
        std::vector<std::pair<int, uint8_t>> bajty;
        size_t wierszy;
        int wynik;
    } przypadki[] = {
        {"FF FF ends", false, {{10, 0x11}, {11, 0xFF}, {12, 0xFF}, {13, 0x11}}, 2, 0},
        {"a lone FF is a two-byte code", false, {{10, 0xFF}, {11, 0x00}, {12, 0x00}}, 2, 0},
        {"a lone 00 is no sample", false, {{10, 0x00}, {11, 0x11}, {12, 0x00}, {13, 0x00}}, 2, 0},
        {"a full area: 502 codes", true, {}, 503, 0},
        {"00 in the last byte ends", true, {{509, 0x00}, {511, 0x00}}, 501, 0},
        {"00 00 before the last byte ends", true, {{510, 0x00}, {511, 0x00}}, 501, 0},
        {"a two-byte code in the last byte has no second byte", true, {{511, 0x81}}, 502, 0},
        {"a two-byte code ending in the last byte", true, {{510, 0x81}, {511, 0x00}}, 502, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Strona s;
        s.stary(poczatek, 50, 200);
        if (p.wypelniona)
            for (int i = 10; i < DlugoscStronyRadio; ++i) s.bajt(i, 0x11);
        // The case's bytes go in after the fill, since they replace some of its codes.
        for (auto [i, v] : p.bajty) s.bajt(i, v);
        EXPECT_EQ(s.dekoduj(tab), p.wynik);
        EXPECT_EQ(tab.size(), p.wierszy);
    }
}

// A page whose data area is full of one-sample codes up to byte 510: whatever byte 511 holds, every
// sample before it is the page's, and the page decodes like any other. Each byte that starts a
// two-byte code in the page's format is tried there.
TEST_F(StronaRadio, ThePagesLastByteNeverCostsTheSamplesBeforeIt) {
    struct Przypadek {
        QString opis;
        uint8_t ostatni;
        size_t wierszy;
    };
    for (const bool nowy : {false, true}) {
        // Old format: 0x01 is one repeated sample, 0x05 five; new format: 0x01 and 0x05 the same.
        // The two-byte codes begin at 0x80 (old) and 0xC0 (new).
        std::vector<Przypadek> przypadki = {
            {"00 ends the data", 0x00, 1 + 501},
            {"a one-byte code is decoded", 0x05, 1 + 501 + 5},
        };
        // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would not
        // end.
        for (int b = nowy ? 0xC0 : 0x80; b <= 0xFF; ++b)
            przypadki.push_back({QStringLiteral("two-byte lead %1").arg(b, 2, 16, QLatin1Char('0')), uint8_t(b), 1 + 501});
        for (const Przypadek& p : przypadki) {
            SCOPED_TRACE((nowy ? "new format, " : "old format, ") + p.opis.toStdString());
            Strona s;
            if (nowy)
                s.nowy(poczatek, 50, 200, 1);
            else
                s.stary(poczatek, 50, 200);
            for (int i = 10; i < DlugoscStronyRadio - 1; ++i) s.bajt(i, 0x01);
            s.bajt(DlugoscStronyRadio - 1, p.ostatni);
            tab.assign(3, WierszDanych{});
            ASSERT_EQ(s.dekoduj(tab), 0);
            ASSERT_EQ(tab.size(), p.wierszy);
            // A minute apart from the header's time, with the header's values, to the last sample.
            const WierszDanych& ostatni = tab.back();
            EXPECT_EQ(ostatni.czas, poczatek.addSecs(60 * qint64(p.wierszy - 1)));
            EXPECT_DOUBLE_EQ(ostatni.temp, 20.0);
            EXPECT_DOUBLE_EQ(ostatni.wilg, 50);
            EXPECT_EQ(ostatni.alarm, nowy ? std::optional<int>(1) : std::nullopt);
            EXPECT_EQ(tab[501].czas, poczatek.addSecs(60 * 501));
        }
    }
}

TEST_F(StronaRadio, TheCopiedBytesMustLieInsideTheText) {
    const struct {
        const char* opis;
        int start, dlugosc, wynik;
    } przypadki[] = {
        {"answer of 521 bytes", PoczatekStronyWOdpowiedzi, 521, 0},
        {"page ends with the text", PoczatekStronyWOdpowiedzi, 519, 0},
        {"one byte short", PoczatekStronyWOdpowiedzi, 518, 1},
        {"page file line of 540 bytes", PoczatekStronyWPliku, 540, 0},
        {"start beyond the text", 600, 540, 1},
        {"negative start", -1, 540, 1},
        {"empty text", 0, 0, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The buffer is first made long enough for a header and cut to the case's length
        // afterwards. For start 600 it has 610 bytes, takes the header and is then cut to 540, so
        // the start lies past the end.
        Strona s(std::max(p.start, 0), std::max(p.dlugosc, std::max(p.start, 0) + 10));
        if (p.start >= 0 && p.start + 10 <= s.t.size()) s.stary(poczatek, 50, 200);
        s.t.resize(p.dlugosc);
        tab.assign(2, WierszDanych{});
        // Called directly, not through dekoduj, because the page's own start was raised to 0 for
        // the negative case.
        EXPECT_EQ(DekodujStroneRadio(s.t, &tab, p.start, s.info, 0, 0, false), p.wynik);
        EXPECT_EQ(tab.size(), p.wynik == 0 ? 1u : 0u);
    }
}

TEST_F(StronaRadio, HeaderOnlyAndWithoutTable) {
    Strona s;
    s.nowy(poczatek, 50, 200, 0, 0x0304);
    s.kody({0x05});
    ASSERT_EQ(s.dekoduj(tab, 0, 0, true), 0);
    EXPECT_EQ(tab.size(), 1u);
    EXPECT_EQ(s.info.nr_strony, 0x0304);

    InfoStronyRadio info;
    // A null table is allowed: the header is still checked and info filled, both for the header
    // alone and for the whole page.
    EXPECT_EQ(DekodujStroneRadio(s.t, nullptr, s.start, info, 0, 0, true), 0);
    EXPECT_EQ(info.nr_strony, 0x0304);
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(DekodujStroneRadio(s.t, nullptr, s.start, info, 0, 0, false), 0);
}
