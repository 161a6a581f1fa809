// Omnibloc records: wired samples and door changes, the radio kinds with their times, values,
// exponents, two-state inputs and two-channel sensors, the shared conversion of temperature and
// humidity words, vehicle registrations as read, and records the decoder refuses.

#include "rekordomnibloc.h"
#include "strefaczasu.h"

#include <gtest/gtest.h>

namespace {

// Shared base time, offset by most tests with addSecs. Hour 8 has its low three bits clear, so a
// radio record built from it carries the hour in byte 34 alone.
const QDateTime baza(QDate(2024, 6, 10), QTime(8, 30));

// Builds one record at full length, zero-filled, so a test sets just the fields its kind needs and
// the rest read as 0. Byte 0 is the kind, which decides how the remaining bytes are laid out.
struct Rekord {
    QByteArray t = QByteArray(DlugoscRekorduStronyOmnibloc, '\0');
    explicit Rekord(int rodzaj) { bajt(0, rodzaj); }
    void bajt(int i, int v) { t[i] = char(uint8_t(v)); }
    // Words go low byte first and negative values keep their two's complement bits: -52 is 0xFFCC,
    // stored as CC then FF.
    void slowo(int i, int v) {
        bajt(i, v & 0xFF);
        bajt(i + 1, (v >> 8) & 0xFF);
    }
    // The low word comes first here too, so 4711 (0x1267) is stored as 67 12 00 00.
    void slowo32(int i, uint32_t v) {
        slowo(i, int(v & 0xFFFF));
        slowo(i + 2, int(v >> 16));
    }
    // Kinds 1, 26 and 27: second, minute, hour, day, month, year.
    void czasPrzewodowy(const QDateTime& c) {
        // The year is stored as an offset from 2000; 10 June 2024 08:30:00 becomes 0, 30, 8, 10,
        // 6, 24 in bytes 1 to 6.
        const int pola[] = {c.time().second(), c.time().minute(), c.time().hour(), c.date().day(), c.date().month(),
                            c.date().year() - 2000};
        for (int i = 0; i < 6; ++i) bajt(1 + i, pola[i]);
    }
    // Radio kinds: base time packed into bytes 32-35.
    void czasRadiowy(const QDateTime& c) {
        bajt(32, c.date().year() - 2000);
        // The hour is split: its low three bits sit above the day, its high two below the month.
        // For 31 December 23:59 that is 31 | 7 << 5 = 0xFF here and 2 | 12 << 2 = 0x32 in the next
        // byte. Seconds have no place in these four bytes.
        bajt(33, c.date().day() | ((c.time().hour() & 7) << 5));
        bajt(34, (c.time().hour() >> 3) | (c.date().month() << 2));
        bajt(35, c.time().minute());
    }
};

struct Wynik {
    int kod;
    TabelaDanych dane;
    TabelaDrzwi drzwi;
    std::optional<RejestracjaPojazdu> pojazd;
};

// Each call starts from empty tables and no registration, so what a test finds in the result came
// from this one record. The code is 0 for a decoded record and 2 when nothing usable came out.
Wynik Dekoduj(const QByteArray& t, int jednostka = 0) {
    Wynik w;
    w.kod = DekodujRekordOmnibloc(t, w.dane, w.drzwi, jednostka, 2, true, w.pojazd);
    return w;
}

}  // namespace

// Both words are in tenths, and -3000 marks a missing value. A missing temperature drops the row
// when the humidity is missing or negative too, but 45 % alone keeps it. Humidity is rounded
// before the upper limit is applied: 1005 gives 100.5, rounds to 100 and stays, while 1015 gives
// 102 and turns into 200, the mark for no humidity.
TEST(RekordOmnibloc, ConversionOfTheWiredSampleWords) {
    const struct {
        const char* opis;
        int tw, hw;
        bool wiersz;
        double temp, wilg;
    } przypadki[] = {
        {"no humidity", 215, -3000, true, 21.5, 200},
        {"no value at all: no row", -3000, -3000, false, 0, 0},
        {"temperature mark kept for a humidity", -3000, 450, true, -3000, 45},
        {"below the mark kept raw", -3100, 450, true, -3100, 45},
        {"-299.9 is a temperature", -2999, -3000, true, -299.9, 200},
        {"humidity halves to even, down", 445, 445, true, 44.5, 44},
        {"humidity halves to even, up", 455, 455, true, 45.5, 46},
        {"humidity 100.5 rounds to 100", 0, 1005, true, 0, 100},
        {"humidity 101.5 rounds to 102: none", 0, 1015, true, 0, 200},
        {"negative humidity stays", 0, -15, true, 0, -2},
        {"negative humidity without temperature: no row", -3000, -15, false, 0, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rekord r(1);
        r.czasPrzewodowy(QDateTime(QDate(2024, 6, 10), QTime(8, 30, 15)));
        r.bajt(13, 2);
        // The two bytes differ, so an address read in the wrong byte order would show up as
        // 0x3412.
        r.slowo(14, 0x1234);
        r.slowo(16, p.hw);
        r.slowo(18, p.tw);
        const Wynik w = Dekoduj(r.t, 7);
        // A well-formed record without a usable value returns the same code as a refused one.
        EXPECT_EQ(w.kod, p.wiersz ? 0 : 2);
        ASSERT_EQ(w.dane.size(), p.wiersz ? 1u : 0u);
        if (!p.wiersz) continue;
        const WierszDanych& d = w.dane[0];
        EXPECT_DOUBLE_EQ(d.temp, p.temp);
        EXPECT_DOUBLE_EQ(d.wilg, p.wilg);
        EXPECT_EQ(d.czas, QDateTime(QDate(2024, 6, 10), QTime(8, 30, 15)));
        // Byte 13 counts channels from 0 and the row's index from 1, so 2 becomes 3.
        EXPECT_EQ(d.indeks, 3);
        EXPECT_EQ(d.adresrs, 0x1234);
        EXPECT_EQ(d.jednostka, 7);
        EXPECT_EQ(d.alarm, 0);
    }
}

TEST(RekordOmnibloc, WiredDoorChanges) {
    for (int rodzaj : {26, 27}) {
        SCOPED_TRACE(rodzaj);
        Rekord r(rodzaj);
        r.czasPrzewodowy(baza);
        r.bajt(13, 0);
        r.slowo(14, 17);
        const Wynik w = Dekoduj(r.t, 3);
        EXPECT_EQ(w.kod, 0);
        ASSERT_EQ(w.drzwi.size(), 1u);
        EXPECT_EQ(w.drzwi[0].data, baza);
        // The kind alone carries the door state; no other byte of the record differs between the
        // two passes.
        EXPECT_EQ(w.drzwi[0].drzwi, rodzaj == 26 ? 1 : 0);
        // A wired door change also leaves a data row, with 0 for both values instead of the
        // no-value marks that a radio door change uses.
        ASSERT_EQ(w.dane.size(), 1u);
        EXPECT_EQ(w.dane[0].temp, 0);
        EXPECT_EQ(w.dane[0].wilg, 0);
        EXPECT_EQ(w.dane[0].adresrs, 17);
        EXPECT_EQ(w.dane[0].indeks, 1);
        EXPECT_EQ(w.dane[0].jednostka, 3);
    }
}

TEST(RekordOmnibloc, RadioSampleTimes) {
    // The device counts on its own wall clock: a step past the autumn change ends at the wall time the
    // seconds reach, one hour later than the seconds elapsed in between would give.
    StrefaCzasu strefa("Europe/Warsaw");
    // Steps are added in UTC, which has no clock changes, and the resulting fields are then
    // relabelled as local time. Calling addSecs on the local base would count elapsed seconds
    // instead: 255 x 65535 s from 10 June 08:30 must read 20 December 18:33:45, not 17:33:45.
    const auto naZegarze = [](qint64 s) {
        const QDateTime pola = QDateTime(baza.date(), baza.time(), Qt::UTC).addSecs(s);
        return QDateTime(pola.date(), pola.time());
    };
    const struct {
        const char* opis;
        int n, m, sekunda, krokSekund;
        QDateTime czas;
    } przypadki[] = {
        {"5 x 3 minutes", 5, 3, 0, 0, baza.addSecs(15 * 60)},
        {"0xFF: 3 x 60 seconds from the base second", 0xFF, 3, 20, 60, baza.addSecs(20 + 180)},
        {"ordinal 0", 10, 0, 0, 0, baza},
        {"steps cross midnight, month and the autumn change", 255, 255, 0, 65535, naZegarze(qint64(255) * 65535)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Rekord r(31);
        r.czasRadiowy(baza);
        // Byte 30 selects the way of counting. Normally bytes 30 and 31 multiply to minutes after
        // the base time, 5 x 3 = 15. With 0xFF in byte 30, byte 31 counts steps of the length in
        // bytes 44-45, starting from the second in byte 43: 20 + 3 x 60 s gives 08:33:20.
        r.bajt(30, p.n);
        r.bajt(31, p.m);
        r.bajt(43, p.sekunda);
        r.slowo(44, p.krokSekund);
        // An address above 32767 must come back positive, whereas the temperature word after it is
        // signed.
        r.slowo(38, 0xBEEF);
        r.slowo(40, -52);
        r.bajt(42, 61);
        const Wynik w = Dekoduj(r.t);
        ASSERT_EQ(w.kod, 0);
        ASSERT_EQ(w.dane.size(), 1u);
        EXPECT_EQ(w.dane[0].czas, p.czas);
        EXPECT_DOUBLE_EQ(w.dane[0].temp, -5.2);
        EXPECT_DOUBLE_EQ(w.dane[0].wilg, 61);
        EXPECT_EQ(w.dane[0].adresrs, 0xBEEF);
        EXPECT_EQ(w.dane[0].indeks, -1);
    }
    // Hour 23 uses both parts of the packed hour.
    Rekord r(31);
    // Hour 23 is 7 in the low three bits and 2 in the high two, so losing either part would change
    // the time. Bytes 30 and 31 stay 0, which leaves the base time itself as the result.
    const QDateTime wieczor(QDate(2024, 12, 31), QTime(23, 59));
    r.czasRadiowy(wieczor);
    r.bajt(42, 0xFF);
    const Wynik w = Dekoduj(r.t);
    ASSERT_EQ(w.dane.size(), 1u);
    EXPECT_EQ(w.dane[0].czas, wieczor);
    EXPECT_EQ(w.dane[0].wilg, 200);  // a humidity byte above 100 is none
}

// In kind 31 the humidity byte doubles as a door mark: 0x81 gives state 1 and 0x82 state 0. Bytes
// 40-41 then hold a delay in seconds and not a temperature.
TEST(RekordOmnibloc, RadioDoorChange) {
    for (int znak : {0x81, 0x82}) {
        SCOPED_TRACE(znak);
        Rekord r(31);
        r.czasRadiowy(baza);
        r.bajt(30, 1);
        r.bajt(31, 2);
        r.slowo(38, 9);
        r.slowo(40, 0xFFFF);  // 65535 s after the sample time: unsigned
        r.bajt(42, znak);
        const Wynik w = Dekoduj(r.t);
        EXPECT_EQ(w.kod, 0);
        ASSERT_EQ(w.drzwi.size(), 1u);
        // 08:30 plus 2 minutes plus 65535 s is 02:44:15 on the next day. Read as signed, the delay
        // would be -1 s and give 08:31:59.
        EXPECT_EQ(w.drzwi[0].data, baza.addSecs(120 + 65535));
        EXPECT_EQ(w.drzwi[0].drzwi, znak == 0x81 ? 1 : 0);
        ASSERT_EQ(w.dane.size(), 1u);
        // The data row keeps the sample time; the delay moves the door entry alone.
        EXPECT_EQ(w.dane[0].czas, baza.addSecs(120));
        EXPECT_EQ(w.dane[0].temp, -3000);
        EXPECT_EQ(w.dane[0].wilg, 200);
        EXPECT_EQ(w.dane[0].indeks, -1);
    }
}

// Kind 33 divides a signed word by ten to the power in byte 42: 12345 with exponent 2 is 123.45.
// It has no humidity, so each row carries 200 there.
TEST(RekordOmnibloc, ValueWithADecimalExponent) {
    const struct {
        int wartosc, wykladnik;
        bool wiersz;
        double temp;
    } przypadki[] = {
        {12345, 2, true, 123.45}, {12345, 0, true, 12345}, {-250, 1, true, -25}, {-3000, 0, false, 0},
        {-3000, 1, false, 0},  // -300.0 is not above the no-value limit
        {-2999, 1, true, -299.9}, {-3001, 1, false, 0},
    };
    for (const auto& p : przypadki) {
        // The exponent fits in one digit, so this number tells the cases apart in a failure
        // message: 12345 with exponent 2 prints as 123452.
        SCOPED_TRACE(p.wartosc * 10 + p.wykladnik);
        Rekord r(33);
        r.czasRadiowy(baza);
        r.bajt(30, 2);
        r.bajt(31, 1);
        r.slowo(40, p.wartosc);
        r.bajt(42, p.wykladnik);
        const Wynik w = Dekoduj(r.t);
        const bool wiersz = p.wiersz;
        EXPECT_EQ(w.kod, wiersz ? 0 : 2);
        ASSERT_EQ(w.dane.size(), wiersz ? 1u : 0u);
        if (!wiersz) continue;
        EXPECT_DOUBLE_EQ(w.dane[0].temp, p.temp);
        EXPECT_EQ(w.dane[0].wilg, 200);
        EXPECT_EQ(w.dane[0].czas, baza.addSecs(120));
    }
}

// The state is 2 minus byte 42, so 1 gives 1, 2 gives 0 and even 100 gives -98; from 101 up no row
// is made. The time is the base plus the seconds in bytes 40-41.
TEST(RekordOmnibloc, TwoStateInput) {
    const struct {
        int b42;
        bool wiersz;
        double stan;
    } przypadki[] = {{1, true, 1}, {2, true, 0}, {0, true, 2}, {100, true, -98}, {101, false, 0}, {0x81, false, 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.b42);
        Rekord r(34);
        r.czasRadiowy(baza);
        r.bajt(30, 5);  // N and M play no part
        r.bajt(31, 5);
        r.slowo(40, 75);
        r.bajt(42, p.b42);
        const Wynik w = Dekoduj(r.t);
        EXPECT_EQ(w.kod, p.wiersz ? 0 : 2);
        ASSERT_EQ(w.dane.size(), p.wiersz ? 1u : 0u);
        if (!p.wiersz) continue;
        EXPECT_EQ(w.dane[0].temp, p.stan);
        EXPECT_EQ(w.dane[0].wilg, 200);
        EXPECT_EQ(w.dane[0].czas, baza.addSecs(75));
    }
}

// Bytes 40-42 hold the first channel's temperature and humidity. The second channel has the
// reverse order, humidity in byte 43 and temperature in bytes 44-45. Both rows share one address
// and one time, so only the index, -2 or -3, tells them apart.
TEST(RekordOmnibloc, TwoChannelSensorGivesTheSecondChannelFirst) {
    Rekord r(39);
    r.czasRadiowy(baza);
    r.bajt(30, 10);
    r.bajt(31, 2);
    r.slowo(38, 44);
    r.slowo(40, 215);
    r.bajt(42, 50);
    // 101 is just past the limit, so this channel's humidity must turn into 200.
    r.bajt(43, 101);
    r.slowo(44, -75);
    Wynik w = Dekoduj(r.t);
    ASSERT_EQ(w.kod, 0);
    ASSERT_EQ(w.dane.size(), 2u);
    EXPECT_EQ(w.dane[0].indeks, -3);
    EXPECT_DOUBLE_EQ(w.dane[0].temp, -7.5);
    EXPECT_EQ(w.dane[0].wilg, 200);
    EXPECT_EQ(w.dane[1].indeks, -2);
    EXPECT_DOUBLE_EQ(w.dane[1].temp, 21.5);
    EXPECT_EQ(w.dane[1].wilg, 50);
    for (const auto& d : w.dane) {
        EXPECT_EQ(d.czas, baza.addSecs(20 * 60));
        EXPECT_EQ(d.adresrs, 44);
    }

    r.slowo(44, -3000);  // the second channel without a value: the first alone
    w = Dekoduj(r.t);
    ASSERT_EQ(w.dane.size(), 1u);
    EXPECT_EQ(w.dane[0].indeks, -2);
}

TEST(RekordOmnibloc, RefusedRecords) {
    // Apart from the day, the record would give a row in each of the four radio kinds: 100 and 1
    // read as 10.0 degrees, as a value with exponent 1 or as state 1. The refusal can therefore
    // come from the date alone.
    const auto zlaDataRadiowa = [](int rodzaj) {
        Rekord r(rodzaj);
        r.czasRadiowy(baza);
        // The mask keeps the three hour bits that share this byte with the day.
        r.bajt(33, (r.t[33] & 0xE0) | 31);  // 31 June
        r.slowo(40, 100);
        r.bajt(42, 1);
        return r.t;
    };
    Rekord zlaPrzewodowa(1);
    zlaPrzewodowa.czasPrzewodowy(baza);
    zlaPrzewodowa.bajt(1, 60);  // second 60
    // A real temperature, so that the missing-value rule is not what refuses this record.
    zlaPrzewodowa.slowo(18, 100);
    Rekord zleDrzwi(26);
    zleDrzwi.czasPrzewodowy(baza);
    zleDrzwi.bajt(5, 0);  // month 0
    const struct {
        const char* opis;
        QByteArray t;
    } przypadki[] = {
        {"unknown kind", Rekord(2).t},
        {"empty text: kind 0xFF", QByteArray()},
        {"wired sample, impossible date", zlaPrzewodowa.t},
        {"door change, impossible date", zleDrzwi.t},
        {"kind 31, impossible date", zlaDataRadiowa(31)},
        {"kind 33, impossible date", zlaDataRadiowa(33)},
        {"kind 34, impossible date", zlaDataRadiowa(34)},
        {"kind 39, impossible date", zlaDataRadiowa(39)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        const Wynik w = Dekoduj(p.t);
        EXPECT_EQ(w.kod, 2);
        // A refused record leaves no partial result in any output.
        EXPECT_TRUE(w.dane.empty());
        EXPECT_TRUE(w.drzwi.empty());
        EXPECT_FALSE(w.pojazd.has_value());
    }
}

TEST(RekordOmnibloc, MissingBytesReadAsFFAndTablesAreEmptiedOnRequest) {
    Rekord r(1);
    r.czasPrzewodowy(baza);
    r.bajt(13, 0);
    r.slowo(14, 5);
    r.slowo(16, 450);
    r.slowo(18, 215);
    // Rows put in beforehand show whether a call appends or starts afresh: without emptying, 3
    // rows become 4 and the 2 door rows stay; with it, only the new row is left.
    TabelaDanych dane(3);
    TabelaDrzwi drzwi(2);
    std::optional<RejestracjaPojazdu> pojazd;
    // 20 bytes hold everything a wired sample needs.
    EXPECT_EQ(DekodujRekordOmnibloc(r.t.left(20), dane, drzwi, 0, 0, false, pojazd), 0);
    EXPECT_EQ(dane.size(), 4u);
    EXPECT_EQ(drzwi.size(), 2u);
    EXPECT_DOUBLE_EQ(dane.back().temp, 21.5);
    // Without bytes 18-19 the temperature reads FF FF (-0.1).
    EXPECT_EQ(DekodujRekordOmnibloc(r.t.left(18), dane, drzwi, 0, 0, true, pojazd), 0);
    ASSERT_EQ(dane.size(), 1u);
    EXPECT_TRUE(drzwi.empty());
    // FF FF is -1 as a signed word, a valid reading and not the -3000 mark, so a cut record still
    // yields a row.
    EXPECT_DOUBLE_EQ(dane[0].temp, -0.1);
}

// The registration goes to its own output and adds no data row. Bytes 46-53 hold four channel
// descriptions and bytes 54-61 the four readings in the same order.
TEST(RekordOmnibloc, VehicleRegistrationAsRead) {
    Rekord r(RodzajRejestracjiPojazdu);
    r.slowo32(24, 4711);
    r.bajt(30, ZdarzeniePoczatekDostawy);
    r.bajt(35, 42);
    r.bajt(36, 0x04);
    r.slowo32(42, 1718008200u);
    r.slowo(46, 0x0001);
    r.slowo(48, 0x8002);  // humidity channel
    r.slowo(50, 0);
    r.slowo(52, 0x0003);
    r.slowo(54, -52);
    r.slowo(56, 61);
    r.slowo(58, 1);
    r.slowo(60, -1000);
    const Wynik w = Dekoduj(r.t);
    EXPECT_EQ(w.kod, 0);
    EXPECT_TRUE(w.dane.empty());
    ASSERT_TRUE(w.pojazd.has_value());
    const RejestracjaPojazdu& p = *w.pojazd;
    EXPECT_EQ(p.numer, 4711);
    EXPECT_EQ(p.zdarzenie, ZdarzeniePoczatekDostawy);
    EXPECT_EQ(p.nrDruku, 42);
    EXPECT_EQ(p.bezOdczytu, 0x04);
    EXPECT_EQ(p.czas().lokalny(), QDateTime(QDate(2024, 6, 10), QTime(8, 30)));
    EXPECT_EQ(p.opisy, (std::array<uint16_t, 4>{1, 0x8002, 0, 3}));
    // Readings stay raw and signed: -52 is not yet divided into -5.2.
    EXPECT_EQ(p.odczyty, (std::array<int16_t, 4>{-52, 61, 1, -1000}));
    EXPECT_FALSE(p.kanalWilgotnosci(1));
    // Channels count from 1, so this asks about the second description, whose top bit is set.
    EXPECT_TRUE(p.kanalWilgotnosci(2));

    // Numbers run from 1 to 99999. These are the values just outside both ends and the one made of
    // FF bytes, which would be -1 as a signed number.
    for (uint32_t numer : {0u, 100000u, 0xFFFFFFFFu}) {
        r.slowo32(24, numer);
        const Wynik z = Dekoduj(r.t);
        EXPECT_EQ(z.kod, 2) << numer;
        EXPECT_FALSE(z.pojazd.has_value());
    }
    for (uint32_t numer : {1u, 99999u}) {
        r.slowo32(24, numer);
        EXPECT_EQ(Dekoduj(r.t).pojazd->numer, int(numer));
    }
}
