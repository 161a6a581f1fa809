// Record pages of the cable-bus, QVSA and FEROX controllers: which page answers count, how many
// pages a download asks for, and each record's time, kind, door flag and values with their
// no-value marks, read in place from the answer.

#include "rekordysterownikow.h"

#include <gtest/gtest.h>

namespace {

// A page answer of n records of `dlugosc` bytes from `poczatek`, with a matching length field.
QByteArray Odpowiedz(int poczatek, int dlugosc, int n) {
    // The two extra bytes after the records count towards the length, which is stored high byte
    // first: 10 + 8 x 33 + 2 = 276 goes in as 01 14.
    QByteArray o(poczatek + dlugosc * n + 2, '\0');
    o[3] = char(o.size() >> 8);
    o[4] = char(o.size() & 0xFF);
    return o;
}
// Overwrites bytes in place, so the whole list has to fit inside the answer. Bytes not listed keep
// their zeros.
void Wstaw(QByteArray& o, int od, std::initializer_list<int> bajty) {
    for (int b : bajty) o[od++] = char(uint8_t(b));
}

// Packs the date as the controller does, with the month split over two bytes: 31 December 2024
// 23:59 with kind bits 2 gives 31, 24 << 1 | 1 = 0x31, 4 << 5 | 23 = 0x97 and 2 << 6 | 59 = 0xBB.
// Values are not checked, which lets tests build impossible dates.
QByteArray RekordQVDLBajty(int rok, int mies, int dzien, int godz, int min, int bity76, int16_t w1, int16_t w2) {
    QByteArray b(8, '\0');
    b[0] = char(dzien);
    b[1] = char(((rok - 2000) << 1) | (mies >> 3));
    b[2] = char(((mies & 7) << 5) | godz);
    b[3] = char((bity76 << 6) | min);
    // Words are high byte first here, unlike in Omnibloc records; -52 is stored as FF CC.
    b[4] = char(uint16_t(w1) >> 8);
    b[5] = char(w1 & 0xFF);
    b[6] = char(uint16_t(w2) >> 8);
    b[7] = char(w2 & 0xFF);
    return b;
}

}  // namespace

TEST(RekordySterownikow, PageAcceptanceAndPageCounts) {
    QByteArray o = Odpowiedz(10, 8, 33);
    EXPECT_TRUE(StronaRekordowPrzyjeta(o));
    // The length field still says 276 while the answer now has 277 bytes.
    o.append('\0');
    EXPECT_FALSE(StronaRekordowPrzyjeta(o));
    // Four bytes end in the middle of the length field, so there is nothing to compare with. Five
    // bytes that state a length of 5 are the shortest answer accepted here.
    EXPECT_FALSE(StronaRekordowPrzyjeta(QByteArray("\x01\x02\x03\x00", 4)));
    EXPECT_TRUE(StronaRekordowPrzyjeta(QByteArray("\x01\x02\x03\x00\x05", 5)));

    const struct {
        int rekordow, naStronie, stron;
    } przypadki[] = {{0, 33, 0}, {1, 33, 1}, {33, 33, 1}, {34, 33, 2}, {48, 24, 2}, {49, 24, 3}, {-5, 24, 0}};
    // Pages are rounded up, so 49 records at 24 a page need 3, and a negative record count asks
    // for none.
    for (const auto& p : przypadki) EXPECT_EQ(StronRekordow(p.rekordow, p.naStronie), p.stron) << p.rekordow;
}

// The sensor type decides how the two words are read. Types 3 and 108 send humidity first, type 1
// has no humidity (-200000), and type 8 takes its decimal places from the two parameters, with 0
// read as 1. A missing value is -100000, a different mark from a missing channel.
TEST(RekordySterownikow, QVDLRecords) {
    const struct {
        const char* opis;
        int typ, p1, p2, bity76;
        int16_t w1, w2;
        bool pominiety, drzwi;
        double temp, wilg;
    } przypadki[] = {
        {"temperature sensor", 1, 0, 0, 0, 215, 450, false, true, 21.5, -200000},
        {"temperature and humidity", 16, 0, 0, 2, -52, 450, false, false, -5.2, 45},
        {"humidity first: swapped", 3, 0, 0, 3, 450, -52, false, false, -5.2, 45},
        {"108 swapped too", 108, 0, 0, 0, 450, -52, false, true, -5.2, 45},
        {"no value -300.0", 16, 0, 0, 0, -3000, 32767, false, true, -100000, -100000},
        {"kind 01: skipped", 16, 0, 0, 1, 215, 450, true, true, 21.5, 45},
        {"temperature sensor: no swap", 5, 0, 0, 0, 215, 455, false, true, 21.5, 45.5},
        {"analog module divisors, 0 read as 1", 8, 2, 0, 0, 12345, -3000, false, true, 123.45, -300},
        {"analog module keeps -3000", 8, 1, 3, 0, -3000, 1234, false, true, -300, 1.234},
        {"analog module 32767", 8, 1, 3, 0, 32767, 1234, false, true, -100000, 1.234},
        {"analog module 32767, divisor 0", 8, 2, 0, 0, 32767, 12, false, true, -100000, 1.2},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray o = Odpowiedz(10, 8, 33);
        // Records are numbered from 1, so number 33 starts at 10 + 8 x 32 = 266, the last place on
        // the page.
        o.replace(10 + 8 * 32, 8, RekordQVDLBajty(2024, 12, 31, 23, 59, p.bity76, p.w1, p.w2));
        RekordQVDL r;
        ASSERT_TRUE(DekodujRekordQVDL(o, 33, p.typ, p.p1, p.p2, r));
        EXPECT_EQ(r.pominiety, p.pominiety);
        // The door flag is set for kind bits 0 and 1 and clear for 2 and 3. Kind 1 is marked as
        // skipped, yet its time and values are still filled in.
        EXPECT_EQ(r.drzwi, p.drzwi);
        EXPECT_EQ(r.czas, QDateTime(QDate(2024, 12, 31), QTime(23, 59)));
        EXPECT_DOUBLE_EQ(r.temp, p.temp);
        EXPECT_DOUBLE_EQ(r.wilg, p.wilg);
    }
    // Dates that do not exist.
    QByteArray o = Odpowiedz(10, 8, 33);
    RekordQVDL r;
    for (const QByteArray& zly : {RekordQVDLBajty(2024, 2, 30, 8, 0, 0, 1, 1), RekordQVDLBajty(2024, 6, 31, 8, 0, 0, 1, 1),
                                  RekordQVDLBajty(2024, 6, 9, 24, 0, 0, 1, 1)}) {
        o.replace(10, 8, zly);
        // An impossible date does not make the call fail. The caller has to test the time as well
        // as the return value.
        ASSERT_TRUE(DekodujRekordQVDL(o, 1, 16, 0, 0, r));
        EXPECT_FALSE(r.czas.isValid());
    }
    // A marker value: the three refused calls below must leave the caller's record as it was.
    r.temp = 7;
    EXPECT_FALSE(DekodujRekordQVDL(o, 34, 16, 0, 0, r));
    // One byte short of the end of record 33. Number 34 and number 0 are refused in the same way.
    EXPECT_FALSE(DekodujRekordQVDL(o.left(10 + 8 * 33 - 1), 33, 16, 0, 0, r));
    EXPECT_FALSE(DekodujRekordQVDL(o, 0, 16, 0, 0, r));
    EXPECT_EQ(r.temp, 7);
}

TEST(RekordySterownikow, QVSARecords) {
    const struct {
        const char* opis;
        int16_t t1, t2;
        int h1, w2;
        bool bezNiskich;
        double temp1, temp2, wilg1, wartosc2;
    } przypadki[] = {
        {"values", 215, -52, 45, 35, false, 21.5, -5.2, 45, 3.5},
        {"120.0 is none on both", 1200, 1200, 120, 0, false, -200000, -200000, -200000, -200000},
        {"1000.0 is a channel-1 value", 10000, 1201, 0, 4, false, 1000, 120.1, -200000, 0.4},
        {"above 1000.0 is none on channel 1", 10001, 10001, 100, 5, true, -200000, 1000.1, 100, 0.5},
        {"low second values ignored", 0, 0, 1, 4, true, 0, 0, 1, -200000},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray o = Odpowiedz(9, 11, 24);
        // The bit set above the day must not reach the date: 0x80 | 10 still reads as day 10.
        Wstaw(o, 9 + 11, {0x80 | 10, 24, 6, 8, 30, uint16_t(p.t1) >> 8, p.t1 & 0xFF, uint16_t(p.t2) >> 8, p.t2 & 0xFF,
                          p.h1, p.w2});
        RekordQVSA r;
        ASSERT_TRUE(DekodujRekordQVSA(o, 2, p.bezNiskich, r));
        EXPECT_EQ(r.czas, QDateTime(QDate(2024, 6, 10), QTime(8, 30)));
        EXPECT_DOUBLE_EQ(r.temp1, p.temp1);
        EXPECT_DOUBLE_EQ(r.temp2, p.temp2);
        EXPECT_DOUBLE_EQ(r.wilg1, p.wilg1);
        EXPECT_DOUBLE_EQ(r.wartosc2, p.wartosc2);
    }
    RekordQVSA r;
    EXPECT_FALSE(DekodujRekordQVSA(Odpowiedz(9, 11, 24).left(9 + 11 * 24 - 1), 24, false, r));
    QByteArray o = Odpowiedz(9, 11, 24);
    Wstaw(o, 9, {30, 24, 2, 8, 0});  // 30 February
    ASSERT_TRUE(DekodujRekordQVSA(o, 1, false, r));
    EXPECT_FALSE(r.czas.isValid());
}

TEST(RekordySterownikow, FEROXRecords) {
    const struct {
        const char* opis;
        int rodzaj;
        bool pominiety;
        int sekunda;
    } przypadki[] = {
        {"kind 100: seconds 0", 0b100, false, 0},
        {"kind 101: skipped", 0b101, true, 45},
        {"kind 000 carries seconds", 0b000, false, 45},
        {"kind 111 carries seconds", 0b111, false, 45},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray o = Odpowiedz(9, 11, 24);
        // 45 s: bits 5-4 (10) in byte 3, bits 3-0 (1101) in byte 2.
        Wstaw(o, 9 + 11 * 23, {(p.rodzaj << 5) | 10, 24, 0xD0 | 6, 0x80 | 8, 30, 0x00, 0xD7, 0xF4, 0x48, 0xFF, 0xCC});
        RekordFEROX r;
        ASSERT_TRUE(DekodujRekordFEROX(o, 24, r));
        EXPECT_EQ(r.pominiety, p.pominiety);
        // The seconds bits hold 45 in each case, but kind 100 must ignore them and give 0.
        EXPECT_EQ(r.czas, QDateTime(QDate(2024, 6, 10), QTime(8, 30, p.sekunda)));
        EXPECT_DOUBLE_EQ(r.kanal[0], 21.5);
        // F4 48 is -3000, the no-value mark, which this family turns into -200000.
        EXPECT_DOUBLE_EQ(r.kanal[1], -200000);
        EXPECT_DOUBLE_EQ(r.kanal[2], -5.2);
    }
    RekordFEROX r;
    // Record 9 would end at byte 9 + 11 x 9 = 108, past the 100 bytes left.
    EXPECT_FALSE(DekodujRekordFEROX(Odpowiedz(9, 11, 24).left(100), 9, r));
    // The unwritten rest of a page (0xFF) makes no date.
    QByteArray o = Odpowiedz(9, 11, 24);
    Wstaw(o, 9, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(DekodujRekordFEROX(o, 1, r));
    EXPECT_FALSE(r.czas.isValid());
}

// This variant has a whole byte for seconds, two channels instead of three, and a door state in
// the last byte. Only kind 100 counts; kind 000, accepted in the other FEROX layout, is skipped
// here.
TEST(RekordySterownikow, FEROX70Records) {
    const struct {
        const char* opis;
        int rodzaj, stan;
        bool pominiety, alarm;
        int drzwi;
    } przypadki[] = {
        {"kind 100 counts", 0b100, 0, false, false, 0},
        {"other kinds do not", 0b101, 0, true, false, 0},
        {"kind 000 neither", 0b000, 0, true, false, 0},
        {"state 63: no door alarm", 0b100, 63, false, false, 3},
        {"state 66: door alarm, state 2", 0b100, 66, false, true, 2},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray o = Odpowiedz(9, 11, 24);
        Wstaw(o, 9, {(p.rodzaj << 5) | 10, 24, 6, 8, 30, 59, 0x00, 0xD7, 0xF4, 0x48, p.stan});
        RekordFEROX r;
        ASSERT_TRUE(DekodujRekordFEROX70(o, 1, r));
        EXPECT_EQ(r.pominiety, p.pominiety);
        EXPECT_EQ(r.czas, QDateTime(QDate(2024, 6, 10), QTime(8, 30, 59)));
        EXPECT_DOUBLE_EQ(r.kanal[0], 21.5);
        EXPECT_DOUBLE_EQ(r.kanal[1], -200000);
        // The state byte serves two readings: 63 raises no alarm and 66 does, while the door state
        // matches the low two bits, 63 & 3 = 3 and 66 & 3 = 2.
        EXPECT_EQ(r.alarmDrzwi(), p.alarm);
        EXPECT_EQ(r.drzwi(), p.drzwi);
    }
    QByteArray o = Odpowiedz(9, 11, 24);
    // The bytes after the seconds stay 0, so the second of 60 is the only thing that spoils the
    // time.
    Wstaw(o, 9, {0x80 | 10, 24, 6, 8, 30, 60});  // second 60
    RekordFEROX r;
    ASSERT_TRUE(DekodujRekordFEROX70(o, 1, r));
    EXPECT_FALSE(r.czas.isValid());
}
