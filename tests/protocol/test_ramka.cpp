// Frame layout, CRC-16/MODBUS, the order of the answer checks, the device clock and the speed texts.

#include "crc16modbus.h"
#include "komunikacja.h"
#include "ramkaurzadzenia.h"

#include <gtest/gtest.h>

namespace {
// Pins down the helpers the device protocols share: building a frame and its CRC, judging an
// answer, decoding the device clock, fitting data to a fixed field and turning speed and stop-bit
// settings into text and back. The tests need no link or simulator; they compare byte strings
// written in hex, mostly in tables whose rows differ in one respect. In the answer checks the
// expected codes also fix which fault is reported when there are several.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }
}  // namespace

TEST(CRC16Modbus, Wektory) {
    EXPECT_EQ(CRC16Modbus("123456789", 9), 0x4B37);
    // With no bytes the result is the starting value of the CRC, so an empty buffer does not check
    // to zero.
    EXPECT_EQ(CRC16Modbus(QByteArray(), 0), 0xFFFF);
    QByteArray r = hex("0146640007");
    DodajCRC(r);
    // The CRC is 0x950C and goes out low byte first, as 0C 95. That order is what makes the check
    // over the whole frame come to zero.
    EXPECT_EQ(r, hex("01466400070C95"));
    EXPECT_EQ(CRC16Modbus(r, r.size()), 0x0000);  // a frame with its CRC checks to zero
    // Only the first n bytes count.
    EXPECT_EQ(CRC16Modbus("123456789abc", 9), 0x4B37);
}

TEST(Ramka, BudowaZadania) {
    EXPECT_EQ(ZbudujRamke(1, 'F', 0x64), hex("01466400070C95"));
    const QByteArray z = ZbudujRamke(0x105, 'G', 0x10, hex("0102"));
    // Five header bytes, two of payload and two of CRC. The length field read below, a big-endian
    // word at byte 3, must give the same 9.
    EXPECT_EQ(z.size(), 9);
    EXPECT_EQ(uchar(z[0]), 0x05);  // only the low byte of a wider value goes out
    EXPECT_EQ(Slowo(z, 3), 9);
    EXPECT_EQ(CRC16Modbus(z, z.size()), 0);
}

// The checks run in a fixed order: nothing received, too short, CRC, address. Callers see only the
// first fault, so a change of order changes the codes they act on.
TEST(Ramka, KolejnoscSprawdzen) {
    const QByteArray zadanie = ZbudujRamke(1, 'F', 0x64);
    const QByteArray dobra = ZbudujRamke(1, 'F', 0x64, hex("0000"));
    QByteArray zamienionyCRC = dobra;
    // The CRC of the nine-byte answer stands at bytes 7 and 8. Swapping them catches a check that
    // would accept the high byte first.
    std::swap(zamienionyCRC[7], zamienionyCRC[8]);
    const QByteArray innyAdres = ZbudujRamke(2, 'F', 0x64, hex("0000"));
    QByteArray innyAdresZlyCRC = innyAdres;
    // Flipping one bit spoils the CRC for certain, so this frame has two faults at once.
    innyAdresZlyCRC[8] = char(innyAdresZlyCRC[8] ^ 1);
    QByteArray zlyNiskiBajt = dobra;
    zlyNiskiBajt[7] = char(zlyNiskiBajt[7] ^ 1);

    struct P {
        const char* opis;
        QByteArray odpowiedz;
        int oczekiwana;
        int kod;
    };
    // The row cut to eight bytes lacks part of its CRC and is still reported as short, which shows
    // that the length is judged before the CRC.
    const P przypadki[] = {
        {"poprawna", dobra, 9, Kod::OK},
        {"nic", QByteArray(), 9, Kod::BrakOdpowiedzi},
        {"krotsza", dobra.left(8), 9, Kod::KrotkaOdpowiedz},
        {"zamienione bajty CRC", zamienionyCRC, 9, Kod::BladCRC},
        {"zly niski bajt CRC", zlyNiskiBajt, 9, Kod::BladCRC},
        {"inny adres", innyAdres, 9, Kod::BrakEchaAdresu},
        {"inny adres i zly CRC: CRC pierwsze", innyAdresZlyCRC, 9, Kod::BladCRC},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(SprawdzOdpowiedz(zadanie, p.odpowiedz, p.oczekiwana), p.kod);
    }
}

TEST(Ramka, ZegarUrzadzenia) {
    struct P {
        const char* bajty;  // answer bytes 10..15
        bool poprawna;
        QDateTime wynik;
    };
    // In the first row 18 02 1d 17 3b 3b is year 24, month 2, day 29, 23:59:59, valid because 2024
    // is a leap year. The refused rows are each out of range in one field, and the last row shows
    // that year byte 0 means 2000.
    const P przypadki[] = {
        {"18021d173b3b", true, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))},
        {"17021d173b3b", false, {}},  // 29 February 2023
        {"180001000000", false, {}},  // month 0
        {"180120000000", false, {}},  // day 32
        {"180101180000", false, {}},  // hour 24
        {"1801010c3c00", false, {}},  // minute 60
        {"000101000000", true, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bajty);
        // Ten filler bytes bring the clock to byte 10. The two zeros at the end take the place of
        // a CRC, which this decoder does not check; that is left to the answer check before it.
        const QByteArray odp = QByteArray(10, '\0') + hex(p.bajty) + hex("0000");
        // A date that no row uses, so a refused clock that still wrote its result would be
        // noticed.
        const QDateTime przed(QDate(2001, 1, 1), QTime(1, 1));
        QDateTime d = przed;
        EXPECT_EQ(DekodujDateUrzadzenia(d, odp), p.poprawna);
        EXPECT_EQ(d, p.poprawna ? p.wynik : przed);
    }
    QDateTime d;
    EXPECT_FALSE(DekodujDateUrzadzenia(d, hex("0102")));  // too short to hold a clock
}

// The two rules of a fixed-length field: longer data are cut to the field either way; shorter data
// are padded with the field's fill or refused.
TEST(Ramka, PoleStalejDlugosci) {
    struct P {
        const char* opis;
        QByteArray dane;
        KrotkieDane regula;
        char wypelnienie;
        // No value means the data were refused, which is different from a field made only of fill:
        // empty data give nothing under one rule and four spaces under the other.
        std::optional<QByteArray> pole;
    };
    const P przypadki[] = {
        {"exact, refused rule", "abcd", KrotkieDane::Odmow, '\0', QByteArray("abcd")},
        {"longer, refused rule", "abcdef", KrotkieDane::Odmow, '\0', QByteArray("abcd")},
        {"shorter, refused rule", "abc", KrotkieDane::Odmow, '\0', std::nullopt},
        {"empty, refused rule", {}, KrotkieDane::Odmow, '\0', std::nullopt},
        {"shorter, padded with zero bytes", "ab", KrotkieDane::Dopelnij, '\0', QByteArray("ab\0\0", 4)},
        {"empty, padded with spaces", {}, KrotkieDane::Dopelnij, ' ', QByteArray("    ")},
        {"longer, padded rule", "abcdef", KrotkieDane::Dopelnij, '\0', QByteArray("abcd")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(PoleStalejDlugosci(p.dane, 4, p.regula, p.wypelnienie), p.pole);
    }
}

TEST(Predkosci, TekstyIIndeksy) {
    EXPECT_EQ(TFkomunikacja::wezBaudRate("1200"), 4);
    // A text that isn't a known speed gives index 7 and no error.
    EXPECT_EQ(TFkomunikacja::wezBaudRate("1234"), 7);
    EXPECT_EQ(TFkomunikacja::wezBaudRate("115200"), 13);
    EXPECT_EQ(TFkomunikacja::WezOpisBaudRate(0), "9600");
    EXPECT_EQ(TFkomunikacja::WezOpisBaudRate(14), "9600");
    EXPECT_EQ(TFkomunikacja::WezOpisBaudRate(1), "110");
    EXPECT_EQ(TFkomunikacja::WezOpisBaudRate(11), "56000");
    // The text indexes run from 1 to 13; 0 and 14 above fall back to "9600". The round trip would
    // fail if two indexes shared a text or one were missing from either direction.
    for (int n = 1; n <= 13; ++n) EXPECT_EQ(TFkomunikacja::wezBaudRate(TFkomunikacja::WezOpisBaudRate(n)), n);
    EXPECT_EQ(TFkomunikacja::WezOpisBityStopu(0), "1");
    EXPECT_EQ(TFkomunikacja::WezOpisBityStopu(1), "1.5");
    // Only 0 and 1 have texts of their own; another index, like 7 here, reads as two stop bits,
    // and an unknown text gives index 2.
    EXPECT_EQ(TFkomunikacja::WezOpisBityStopu(7), "2");
    EXPECT_EQ(TFkomunikacja::wezBityStopu("1.5"), 1);
    EXPECT_EQ(TFkomunikacja::wezBityStopu("x"), 2);
    // This function counts from 0, one lower than the text functions: 115200 is index 12 here and
    // 13 there. Passing an index from one to the other without the shift picks the neighbouring
    // speed.
    EXPECT_EQ(PredkoscZIndeksu(6), 9600);
    EXPECT_EQ(PredkoscZIndeksu(12), 115200);
    EXPECT_EQ(PredkoscZIndeksu(13), 9600);
}
