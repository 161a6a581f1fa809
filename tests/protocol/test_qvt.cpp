// QVT, QVTH, counter, QVADC and radio-sensor answers: decoding of the wire layouts, and the commands'
// frames and checks against the device simulator.

#include "komendyqvt.h"
#include "ponowqvt.h"
#include "stanowiskoprzewodowe.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;
using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {

// Data layout from answer byte 5: signed temperature in tenths, high byte first, then status and
// mode.
QByteArray OdpQVT(int16_t t, uint8_t status = 0, uint8_t tryb = 0) {
    QByteArray d;
    d.append(char(uint16_t(t) >> 8)).append(char(t & 0xFF)).append(char(status)).append(char(tryb));
    return Ramka(1, 0x46, 0x00, d);
}

// The four value bytes are passed as they stand on the wire: humidity word first, temperature
// second. 02BC00FA is 70.0 and 25.0.
QByteArray OdpQVTH(const QByteArray& bajty5do8, uint8_t status = 0, uint8_t tryb = 0) {
    QByteArray d = bajty5do8;
    d.append(char(status)).append(char(tryb));
    return Ramka(1, 0x46, 0x00, d);
}

// The decimal places of the second value come before those of the first, in the frame and in the
// parameter list alike. Swapping them by habit would scale both values wrongly.
QByteArray OdpQVADC(uint16_t w1, uint16_t w2, uint8_t status, uint8_t miejsca2, uint8_t miejsca1) {
    QByteArray d;
    d.append(char(w1 >> 8)).append(char(w1 & 0xFF)).append(char(w2 >> 8)).append(char(w2 & 0xFF));
    d.append(char(status)).append(char(0)).append(char(miejsca2)).append(char(miejsca1));
    return Ramka(1, 0x46, 0x00, d);
}

// The radio answer starts with two bytes left at zero here, so the temperature begins at byte 7.
// Humidity is one byte in whole percent, wiek is the age in minutes, and with the CRC the frame is
// 16 bytes long.
QByteArray OdpQVTHR(int16_t t, uint8_t h, uint16_t wiek, uint8_t status, uint8_t sygnal) {
    QByteArray d;
    d.append(char(0)).append(char(0));
    d.append(char(uint16_t(t) >> 8)).append(char(t & 0xFF)).append(char(h));
    d.append(char(wiek >> 8)).append(char(wiek & 0xFF)).append(char(status)).append(char(sygnal));
    return Ramka(1, 0x46, 0x01, d);
}

struct WierszQVT {
    uint16_t slowo;
    double temperatura;
};

// The absent mark is the exact word -3000, not a range: its neighbour 0xF449 (-2999) is still a
// plain reading of -299.9.
TEST(DekoderQVT, SlowoTemperatury) {
    const WierszQVT tabela[] = {
        {0xF448, -200000.0},  // -3000: channel absent
        {0xFF9C, -10.0},
        {0x00FA, 25.0},
        {0x0000, 0.0},
        {0xF449, -299.9},
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        d.wilg = 7;
        ASSERT_TRUE(DekodujQVT(OdpQVT(int16_t(w.slowo)), d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << std::hex << w.slowo;
        EXPECT_EQ(d.wilg, 7) << "humidity is not the QVT decoder's field";
    }
}

struct WierszStatusu {
    uint8_t status;
    bool drzwi;
    uint8_t jednostka;
};

// The door is open when bit 7 is set and bit 6 clear: 0x80 is open, 0xC0 and 0x40 are not. Bit 4
// gives the unit, so 0x90 is an open door with unit 1.
TEST(DekoderQVT, BajtStatusu) {
    const WierszStatusu tabela[] = {
        {0x00, false, 0}, {0x80, true, 0}, {0xC0, false, 0}, {0x40, false, 0},
        {0x10, false, 1}, {0x90, true, 1}, {0xFF, false, 1},
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        ASSERT_TRUE(DekodujQVT(OdpQVT(100, w.status, 0x33), d));
        EXPECT_EQ(d.status, w.status);
        EXPECT_EQ(d.Drzwi, w.drzwi) << int(w.status);
        EXPECT_EQ(d.typ_jednostki, w.jednostka) << int(w.status);
        EXPECT_EQ(d.tryb_pracy, 0x33);
    }
}

struct WierszQVTH {
    const char* bajty;  // answer bytes 5 to 8
    bool licznik, zamienkan;
    double temperatura, wilg;
    uint8_t jednostka;
};

// Order matters in the swap rows: a humidity of 0 turns into -400000 only if it stays in the
// humidity place, so the swapped 0 remains a real 0.0. In counter mode the words form a signed
// 32-bit number, second word high: 1 * 65536 + 5 = 65541.
TEST(DekoderQVTH, WartosciLicznikIZamiana) {
    const WierszQVTH tabela[] = {
        {"02BC00FA", false, false, 25.0, 70.0, 0},
        {"000000FA", false, false, 25.0, -400000.0, 0},       // humidity 0: not measured
        {"000000FA", false, true, 0.0, 25.0, 0},              // swap keeps the 0.0, now the temperature
        {"F448FF9C", false, false, -10.0, -200000.0, 0},      // absent humidity channel
        {"02BCF448", false, false, -200000.0, 70.0, 0},       // absent temperature channel
        {"00050001", true, false, 65541.0, -200000.0, 19},    // high word 1, low word 5
        {"00050001", true, true, -200000.0, 65541.0, 19},
        {"FFFFFFFF", true, false, -1.0, -200000.0, 19},       // signed 32-bit count
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        // Status 0x90 has the open-door bit and the unit bit set. A counter must ignore both and
        // report unit 19 with the door closed.
        ASSERT_TRUE(DekodujQVTH(OdpQVTH(ZHex(w.bajty), 0x90, 5), w.licznik, w.zamienkan, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << w.bajty << " " << w.licznik << w.zamienkan;
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg) << w.bajty << " " << w.licznik << w.zamienkan;
        EXPECT_EQ(d.status, 0x90);
        EXPECT_EQ(d.tryb_pracy, 5);
        if (w.licznik) {
            EXPECT_EQ(d.typ_jednostki, 19);
            EXPECT_FALSE(d.Drzwi);
        } else {
            EXPECT_EQ(d.typ_jednostki, 1);
            EXPECT_TRUE(d.Drzwi);
        }
    }
}

// Here the temperature is in hundredths (0x0929 = 2345, so 23.45) while humidity stays in tenths
// (0x01F4 = 500, so 50.0). The door rule also differs from DekodujQVTH: 0xC0 is open and 0x80 is
// closed.
TEST(DekoderQVTH, BezKorektySetneIDrzwiZDwochBitow) {
    TDaneQVT d;
    ASSERT_TRUE(DekodujQVTHBezKorekty(OdpQVTH(ZHex("00000929"), 0xC0, 1), d));
    EXPECT_DOUBLE_EQ(d.temperatura, 23.45);
    EXPECT_DOUBLE_EQ(d.wilg, -400000.0);
    EXPECT_TRUE(d.Drzwi);
    ASSERT_TRUE(DekodujQVTHBezKorekty(OdpQVTH(ZHex("01F4F448"), 0x80, 1), d));
    EXPECT_DOUBLE_EQ(d.temperatura, -200000.0);
    EXPECT_DOUBLE_EQ(d.wilg, 50.0);
    EXPECT_FALSE(d.Drzwi);
}

struct WierszQVADC {
    uint16_t w1;
    uint8_t miejsca1;
    double temperatura;
};

// 0x04D2 is 1234 and is divided by ten for each decimal place; 0 places means 1234.0, unlike the
// cable-bus decoder, which reads 0 as 1. The word 0x7FFF means no value whatever the places say,
// and gives -100000.
TEST(DekoderQVADC, MiejscaDziesietneIBrakWartosci) {
    const WierszQVADC tabela[] = {
        {0x04D2, 2, 12.34}, {0x04D2, 0, 1234.0}, {0x7FFF, 0, -100000.0}, {0x7FFF, 3, -100000.0},
        {0xFB2E, 1, -123.4}, {0x04D2, 4, 0.1234},
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        // The second word is 0x7FFF in every row, so wilg must come out as -100000 independently
        // of the first value. Status bit 4 sets both units to 1.
        ASSERT_TRUE(DekodujQVADC(OdpQVADC(w.w1, 0x7FFF, 0x10, 1, w.miejsca1), d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << std::hex << w.w1 << " " << int(w.miejsca1);
        EXPECT_DOUBLE_EQ(d.wilg, -100000.0);
        EXPECT_EQ(d.typ_jednostki, 1);
        EXPECT_EQ(d.typ_jednostki2, 1);
    }
    TDaneQVT d;
    // 0x0457 is 1111, with 2 places 11.11. Status 0x80 opens the door and leaves the second unit
    // at 0.
    ASSERT_TRUE(DekodujQVADC(OdpQVADC(5, 0x0457, 0x80, 2, 0), d));
    EXPECT_DOUBLE_EQ(d.wilg, 11.11);
    EXPECT_TRUE(d.Drzwi);
    EXPECT_EQ(d.typ_jednostki2, 0);
}

struct WierszRadio {
    int16_t t;
    uint8_t h;
    int of1, of2;
    double temperatura, wilg;
};

// The limit of 120 is tested on the received humidity, not on the sum, so 118 + 3.0 = 121.0 is
// kept. 2 - 5.0 falls below zero and becomes 1, which keeps it apart from 0, the value for not
// measured.
TEST(DekoderQVTHR, PrzesunieciaIWilgotnosc) {
    const WierszRadio tabela[] = {
        {250, 118, 0, 30, 25.0, 121.0},   // 118 is below 120: offset added
        {250, 2, 0, -50, 25.0, 1.0},      // at or below 0 becomes 1
        {250, 0, 0, 30, 25.0, 0.0},       // 0 stays as received
        {250, 120, 0, 30, 25.0, 120.0},   // 120 and above stay
        {-3000, 50, 15, 0, -200000.0, 50.0},  // absent: no offset
        {250, 50, -15, 0, 23.5, 50.0},
    };
    const QDateTime teraz(QDate(2024, 5, 1), QTime(12, 0));
    for (const auto& w : tabela) {
        TDaneQVT d;
        ASSERT_TRUE(DekodujQVTHR(OdpQVTHR(w.t, w.h, 0, 0, 0), w.of1, w.of2, teraz, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << w.t << " " << int(w.h);
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg) << w.t << " " << int(w.h);
    }
}

TEST(DekoderQVTHR, WiekStatusISygnal) {
    const QDateTime teraz(QDate(2024, 5, 1), QTime(12, 0));
    TDaneQVT d;
    d.typ_jednostki = 7;
    // The answer carries an age, not a time, so the reading time is teraz less 10 minutes: 11:50.
    // Status 0x05 sets both doors, and the old unit 7 must be replaced by 0.
    ASSERT_TRUE(DekodujQVTHR(OdpQVTHR(100, 40, 0x000A, 0x05, 0x9C), 0, 0, teraz, d));
    EXPECT_EQ(d.czas_odczytu, QDateTime(QDate(2024, 5, 1), QTime(11, 50)));
    EXPECT_EQ(d.status, 0x05);
    EXPECT_TRUE(d.Drzwi);
    EXPECT_TRUE(d.Drzwi2);
    EXPECT_EQ(d.sygnal_bateria, 0x9C);
    EXPECT_EQ(d.typ_jednostki, 0);
    // 0x0100 is 256 minutes, which checks that the high byte of the age counts. Status 0x02
    // touches neither door.
    ASSERT_TRUE(DekodujQVTHR(OdpQVTHR(100, 40, 0x0100, 0x02, 0), 0, 0, teraz, d));
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-256 * 60));
    EXPECT_FALSE(d.Drzwi);
    EXPECT_FALSE(d.Drzwi2);
}

// The length is checked before anything is written. The two preset values differ so that a swap or
// an offset applied to a refused answer would show, hence the true flags and the offsets of 1.
TEST(DekoderyQVT, KrotkaOdpowiedzNieZmieniaOdczytu) {
    TDaneQVT d;
    d.temperatura = 3.5;
    d.wilg = 4.5;
    const QByteArray krotka = ZHex("0146000007");
    EXPECT_FALSE(DekodujQVT(krotka, d));
    EXPECT_FALSE(DekodujQVTH(krotka, true, true, d));
    EXPECT_FALSE(DekodujQVTHBezKorekty(krotka, d));
    EXPECT_FALSE(DekodujQVADC(krotka, d));
    EXPECT_FALSE(DekodujQVTHR(krotka, 1, 1, QDateTime::currentDateTime(), d));
    EXPECT_EQ(d.temperatura, 3.5);
    EXPECT_EQ(d.wilg, 4.5);
}

// ---- entry points and commands against the simulated sensors --------------------------------------

TEST_F(StanowiskoPrzewodowe, QVTOdczytIStanPoPorazce) {
    model->dodaj(1, RodzajPrzewodowy::QVT);
    // 0xFF9C is -100 tenths, and 0x80 is the open-door status.
    model->zmien(1, [](UrzadzeniePrzewodowe& u) { u.slowa[0] = 0xFF9C; u.status = 0x80; });
    TDaneQVT d;
    d.sygnal_bateria = 9;
    d.typ_jednostki2 = 7;
    // DekodujQVT does not touch humidity, so the entry point itself has to mark it as not measured
    // (-400000) and set the second unit, the time and the battery field, replacing the stale
    // values preset above.
    EXPECT_EQ(OdczytajCzujnikQVTPonow(d, 1, 5, trans, true), 0);
    EXPECT_DOUBLE_EQ(d.temperatura, -10.0);
    EXPECT_TRUE(d.Drzwi);
    EXPECT_EQ(d.wilg, -400000);
    EXPECT_EQ(d.typ_jednostki2, 2);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.sygnal_bateria, 0);

    // Three silent answers match the three attempts. One good read plus three tries make the four
    // frames counted below.
    Milczy(3);
    d = TDaneQVT{};
    d.temperatura = 21;
    d.sygnal_bateria = 9;
    EXPECT_EQ(OdczytajCzujnikQVTPonow(d, 1, 5, trans, true), Kod::BrakOdpowiedzi);
    EXPECT_EQ(d.temperatura, -100000);
    // A failed QVT read keeps -400000 for humidity instead of -100000, since this sensor has no
    // humidity to lose.
    EXPECT_EQ(d.wilg, -400000);
    EXPECT_EQ(d.typ_jednostki2, 2);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_EQ(sim.odebrane().size(), 4u);
}

struct WierszWilgotnosciQVTH {
    int16_t slowo;
    double wilg;
};

TEST_F(StanowiskoPrzewodowe, QVTHWilgotnoscZeroIPorazka) {
    model->dodaj(1, RodzajPrzewodowy::QVTH);
    const WierszWilgotnosciQVTH tabela[] = {{0, -400000}, {1, 0.1}, {655, 65.5}, {-3000, -200000}};
    for (const auto& w : tabela) {
        // The first word is humidity and the second temperature; 215 stays fixed so that a mix-up
        // of the two would show at once.
        model->zmien(1, [&](UrzadzeniePrzewodowe& u) { u.slowa[0] = w.slowo; u.slowa[1] = 215; });
        TDaneQVT d;
        d.sygnal_bateria = 3;
        EXPECT_EQ(OdczytajCzujnikQVTHPonow(d, 1, 5, trans, true, false, false), 0);
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg) << w.slowo;
        EXPECT_DOUBLE_EQ(d.temperatura, 21.5);
        EXPECT_EQ(d.typ_jednostki2, 2);
        EXPECT_EQ(d.czas_odczytu, teraz);
        EXPECT_EQ(d.sygnal_bateria, 0);
    }
    // Flow sensor: the swapped humidity 0 becomes the temperature; the 21.5 is now the second value.
    model->zmien(1, [](UrzadzeniePrzewodowe& u) { u.slowa[0] = 0; u.slowa[1] = 215; });
    TDaneQVT d;
    // The last two flags are counter and swap, in the same order as in DekodujQVTH.
    EXPECT_EQ(OdczytajCzujnikQVTHPonow(d, 1, 5, trans, true, false, true), 0);
    EXPECT_DOUBLE_EQ(d.temperatura, 0.0);
    EXPECT_DOUBLE_EQ(d.wilg, 21.5);

    // After all attempts fail both values become -100000, but the reading time is still set to the
    // time of the attempt.
    ZlyCRC(3);
    EXPECT_EQ(OdczytajCzujnikQVTHPonow(d, 1, 5, trans, true, false, false), Kod::BladCRC);
    EXPECT_EQ(d.temperatura, -100000);
    EXPECT_EQ(d.wilg, -100000);
    EXPECT_EQ(d.czas_odczytu, teraz);
}

TEST_F(StanowiskoPrzewodowe, LicznikImpulsow) {
    model->dodaj(1, RodzajPrzewodowy::Licznik);
    model->zmien(1, [](UrzadzeniePrzewodowe& u) {
        u.slowa[0] = 0x0005;
        // The second word is the high one: 1 * 65536 + 5 = 65541.
        u.slowa[1] = 0x0001;
        u.licznik = QByteArray::fromHex("0102030405060708090A0B");
    });
    TDaneQVT d;
    EXPECT_EQ(OdczytajCzujnikQVTHPonow(d, 1, 5, trans, true, true, false), 0);
    EXPECT_DOUBLE_EQ(d.temperatura, 65541.0);
    EXPECT_EQ(d.wilg, -200000);
    EXPECT_EQ(d.typ_jednostki, 19);

    QByteArray data;
    EXPECT_EQ(CzytajDaneLicznikQVTPonow(data, 1, trans), 0);
    EXPECT_EQ(data.size(), 13);  // 11 counter bytes and the CRC
    EXPECT_EQ(data.left(11), QByteArray::fromHex("0102030405060708090A0B"));
    // 13 bytes are passed, as long as a read returns, but the last two are dropped and 11 are
    // stored. The state write below likewise keeps 4 of its 5 bytes.
    EXPECT_EQ(ZapiszDaneLicznikQVTPonow(QByteArray::fromHex("0B0A09080706050403020100FF"), 1, trans), 0);
    EXPECT_EQ(model->stan(1).licznik, QByteArray::fromHex("0B0A090807060504030201"));
    EXPECT_EQ(ZapiszStnLicznikQVTPonow(QByteArray::fromHex("DEADBEEF00"), 1, trans), 0);
    EXPECT_EQ(model->stan(1).stanLicznika, QByteArray::fromHex("DEADBEEF"));
    const auto z = sim.odebrane();
    // 5 header bytes, 11 data bytes and 2 CRC bytes make 18; the state write after it has 4 data
    // bytes, so 11.
    EXPECT_EQ(z[z.size() - 2].size(), 18);
    EXPECT_EQ(z.back().size(), 11);
}

// The counter writes carry a fixed length field: data shorter than the field would leave the sensor
// waiting for bytes that never come, so they are refused with 3 and nothing goes out.
TEST_F(StanowiskoPrzewodowe, ZapisLicznikaKrotszyNizPoleDlugosciNieWychodzi) {
    model->dodaj(1, RodzajPrzewodowy::Licznik);
    model->zmien(1, [](UrzadzeniePrzewodowe& u) {
        u.licznik = QByteArray::fromHex("0102030405060708090A0B");
        u.stanLicznika = QByteArray::fromHex("01020304");
    });
    // 3 bytes against a field of 4, then 10 against 11: each is one short. The direct command
    // below refuses empty data too, so the check does not depend on the retry wrapper.
    EXPECT_EQ(ZapiszStnLicznikQVTPonow(QByteArray::fromHex("DEADBE"), 1, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszDaneLicznikQVTPonow(QByteArray::fromHex("0B0A0908070605040302"), 1, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszStnLicznikQVT(*kom, {}, 1, trans), Kod::KrotkaOdpowiedz);
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(model->stan(1).stanLicznika, QByteArray::fromHex("01020304"));
    EXPECT_EQ(model->stan(1).licznik, QByteArray::fromHex("0102030405060708090A0B"));
}

TEST_F(StanowiskoPrzewodowe, QVADCOdczytIPorazka) {
    model->dodaj(1, RodzajPrzewodowy::QVADC);
    // 0x04D2 with 2 places is 12.34. The second word is left at exactly 0 to reach the
    // not-measured case.
    model->zmien(1, [](UrzadzeniePrzewodowe& u) { u.slowa[0] = 0x04D2; u.miejsca1 = 2; u.slowa[1] = 0; });
    TDaneQVT d;
    d.sygnal_bateria = 4;
    EXPECT_EQ(OdczytQVADCPonow(d, 1, 5, trans, true), 0);
    EXPECT_DOUBLE_EQ(d.temperatura, 12.34);
    EXPECT_EQ(d.wilg, -400000);  // second value exactly 0
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.sygnal_bateria, 0);
    Milczy(3);
    EXPECT_EQ(OdczytQVADCPonow(d, 1, 5, trans, true), Kod::BrakOdpowiedzi);
    EXPECT_EQ(d.temperatura, -100000);
    EXPECT_EQ(d.wilg, -100000);
}

TEST_F(StanowiskoPrzewodowe, CzujnikRadiowyPrzezCentralke) {
    model->dodaj(1, RodzajPrzewodowy::Radiowa);
    model->zmien(1, [](UrzadzeniePrzewodowe& u) {
        // Temperature in tenths, humidity, age in minutes, status and signal. Sensor 300 is above
        // 255 on purpose, so its number needs both bytes of the request.
        u.radiowe[300] = devsim::CzujnikRadiowy{-55, 118, 10, 0x01, 0xA7};
        u.radiowe[2] = devsim::CzujnikRadiowy{100, 0, 0, 0, 0};
    });
    QByteArray r;
    TDaneQVT d;
    d.sygnal_bateria = 1;
    EXPECT_EQ(OdczytajCzujnikQVTHRPonow(r, d, 1, 5, 300, trans, 10, 30, true), 0);
    EXPECT_EQ(r.size(), 16);
    EXPECT_EQ(sim.odebrane().back().mid(5, 2), QByteArray::fromHex("012C"));  // 300 as two bytes
    // -55 + 10 = -45 tenths, so -4.5; the humidity below is 118 + 3.0.
    EXPECT_DOUBLE_EQ(d.temperatura, -4.5);
    EXPECT_DOUBLE_EQ(d.wilg, 121.0);
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-600));
    EXPECT_EQ(d.sygnal_bateria, 0xA7);
    EXPECT_TRUE(d.Drzwi);
    EXPECT_EQ(d.typ_jednostki2, 2);

    // The offset of 30 is not added to a humidity of 0. If it were, the entry point would see 3.0
    // and could no longer tell that nothing was measured.
    EXPECT_EQ(OdczytajCzujnikQVTHRPonow(r, d, 1, 5, 2, trans, 0, 30, true), 0);
    EXPECT_EQ(d.wilg, -400000);  // humidity 0 stays 0 in the command, then "not measured"

    // Three damaged answers (a fixed 1500 ms time-out makes silence slow; damage fails at once).
    ZlyCRC(3);
    d.sygnal_bateria = 5;
    EXPECT_EQ(OdczytajCzujnikQVTHRPonow(r, d, 1, 5, 2, trans, 0, 0, true), Kod::BladCRC);
    EXPECT_EQ(d.temperatura, -100000);
    EXPECT_EQ(d.wilg, -100000);
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, 1500);
}

TEST_F(StanowiskoPrzewodowe, JednostkaIAdresZEchemFunkcji) {
    model->dodaj(1, RodzajPrzewodowy::QVT);
    // The address comes first, then the unit: 1 must end up as bit 4 of the device's status.
    EXPECT_EQ(ZmienJednoskeQVTPonow(1, 1, trans), 0);
    EXPECT_EQ(model->stan(1).status & 0x10, 0x10);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(1, 'G', 0x0B, QByteArray(1, 1)));

    // An answer that does not echo the function code gives 7.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("01470B")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(1, 0x46, 0x0B, {}); return o; }, 3});
    EXPECT_EQ(ZmienJednoskeQVTPonow(1, 0, trans), Kod::BrakEchaFunkcji);
    sim.wyczyscReguly();

    // This step comes last because it moves the device: after it nothing answers at address 1. The
    // new address is the last of three data bytes.
    EXPECT_EQ(ZapiszAdresQVTPonow(1, 9, trans), 0);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(1, 'G', 0x01, QByteArray::fromHex("000009")));
    EXPECT_TRUE(model->jest(9));
    EXPECT_FALSE(model->jest(1));
}

}  // namespace
