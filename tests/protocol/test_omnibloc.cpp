// Omnibloc recorder answers and requests: decoding of the live readings, identification, record
// number and clock from the wire layouts, the request blocks of the setting commands, and the
// commands' frames and the entry points' tries and reading rules against the simulated recorder.

#include "komendyomnibloc.h"
#include "komendyzigbit.h"
#include "logramek.h"
#include "ponowomnibloc.h"
#include "wymianakomendy.h"

#include "symulator.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;

namespace {

const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30, 0));

// A 33-byte radio reading answer; the bytes are set by their answer positions.
struct OdpRadio {
    QByteArray d = QByteArray(26, '\0');  // answer bytes 5 to 30
    // Takes a position counted in the whole answer, so bajt(19, v) lands in d[14]. Positions run
    // from 5 to 30; nothing here checks the range.
    void bajt(int i, uint8_t v) { d[i - 5] = char(v); }
    void slowo(int i, uint16_t v) {
        bajt(i, uint8_t(v >> 8));
        bajt(i + 1, uint8_t(v & 0xFF));
    }
    QByteArray ramka() const { return Ramka(1, 0x46, 0x30, d); }
};

// One answer to build and what must come out of it. Among the expected numbers -200000, -400000
// and -500000 are markers, not measurements: value absent, humidity not measured, value absent for
// too long.
struct WierszRadio {
    const char* opis;
    uint8_t rodzaj;      // byte 19
    uint16_t v;          // bytes 9-10
    uint8_t dd;          // byte 11
    uint32_t licznik;    // bytes 23-26
    uint16_t wiek;       // bytes 12-13
    double temperatura;
    double wilg;
    int minutWstecz;     // czas_odczytu = teraz less this
    uint8_t jednostka2;  // 9 when untouched (the record starts with 9)
    bool drzwi;
};

// The word 0xF448 is -3000 and means no value. With it, an age of 1091 minutes gives -200000 and a
// time counted back by the age, while 1092 gives -500000 and the time teraz itself. A value that
// is present is taken even at 5000 minutes. Kind 0 divides by 10, so 0xFF38 = -200 gives -20.0;
// kind 6 takes its decimal places from byte 11, so 1234 with 2 gives 12.34.
TEST(DekoderRadioOmnibloc, WartoscWedlugRodzajuIWieku) {
    const WierszRadio tabela[] = {
        {"temperature -20.0", 0, 0xFF38, 45, 0, 10, -20.0, 45, 10, 2, false},
        {"absent temperature", 0, 0xF448, 45, 0, 1091, -200000, 45, 1091, 2, false},
        {"absent and too old", 0, 0xF448, 45, 0, 1092, -500000, 45, 0, 2, false},
        {"present and old", 0, 0x00FA, 45, 0, 5000, 25.0, 45, 5000, 2, false},
        {"humidity above 100", 0, 0x00FA, 101, 0, 0, 25.0, -400000, 0, 2, false},
        {"humidity 100", 0, 0x00FA, 100, 0, 0, 25.0, 100, 0, 2, false},
        {"scaled, 2 places", 6, 1234, 2, 0, 0, 12.34, 0, 0, 2, false},
        {"scaled, 0 places", 6, 0xFB2E, 0, 0, 0, -1234, 0, 0, 2, false},
        {"scaled absent", 6, 0xF448, 1, 0, 1092, -500000, 0, 0, 2, false},
        {"on/off input on", 9, 0, 1, 0, 0, 1, 1, 0, 9, true},
        {"on/off input off", 9, 0, 0, 0, 0, 0, 0, 0, 9, false},
        {"on/off input 127, old", 9, 0, 127, 0, 1092, -500000, -400000, 0, 9, false},
        {"on/off input 127, fresh", 9, 0, 127, 0, 1091, 127, -400000, 1091, 9, false},
        {"counter", 4, 0, 0, 123456, 0, 123456, 0, 0, 9, false},
        {"counter negative", 4, 0, 0, 0xFFFFFFFF, 0, -1, 0, 0, 9, false},
        {"counter 10000 absent", 4, 0, 0, 0x00002710, 3, -200000, 0, 3, 9, false},
        {"counter 10000, old", 4, 0, 0, 0x00002710, 2000, -500000, 0, 0, 9, false},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.opis);
        OdpRadio o;
        o.bajt(19, w.rodzaj);
        o.slowo(9, w.v);
        o.bajt(11, w.dd);
        // The counter goes as two words, high one first: 123456 = 0x0001E240 becomes 0x0001 at
        // byte 23 and 0xE240 at byte 25.
        o.slowo(23, uint16_t(w.licznik >> 16));
        o.slowo(25, uint16_t(w.licznik & 0xFFFF));
        o.slowo(12, w.wiek);
        TDaneQVT d;
        // Starting values that show what the decoder writes: the 9 survives for kinds 4 and 9 and
        // becomes 2 for kinds 0 and 6, and Drzwi2 must end false.
        d.typ_jednostki2 = 9;
        d.Drzwi2 = true;
        ASSERT_TRUE(DekodujRadioOmnibloc(o.ramka(), false, teraz, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura);
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg);
        EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-60LL * w.minutWstecz));
        EXPECT_EQ(d.typ_jednostki2, w.jednostka2);
        EXPECT_EQ(d.Drzwi, w.drzwi);
        EXPECT_FALSE(d.Drzwi2);
        EXPECT_EQ(d.status, w.rodzaj);
    }
}

// The signal is reported up to an age of 300 minutes and is 0 at 301; the other fields do not
// depend on the age.
TEST(DekoderRadioOmnibloc, SygnalBateriaFlagiWezelIRekord) {
    struct Wiersz {
        uint16_t wiek;
        uint8_t sygnal;
    } tabela[] = {{0, 0x7F}, {300, 0x7F}, {301, 0}, {1092, 0}};
    for (const auto& w : tabela) {
        OdpRadio o;
        o.slowo(9, 100);
        o.slowo(12, w.wiek);
        o.bajt(6, 0x21);
        o.slowo(7, 0xABCD);
        // The top bit is not part of the number, here or in the next byte: 0xFF is expected as
        // 0x7F, 0x9A as 0x1A.
        o.bajt(16, 0xFF);
        o.bajt(17, 0x9A);
        o.bajt(18, 0x05);
        o.bajt(28, 0x12);
        o.bajt(29, 0x34);
        o.bajt(30, 0x56);
        TDaneQVT d;
        ASSERT_TRUE(DekodujRadioOmnibloc(o.ramka(), false, teraz, d));
        EXPECT_EQ(d.sygnal, w.sygnal) << w.wiek;
        EXPECT_EQ(d.bateria, 0x1A);
        EXPECT_EQ(d.flagaBledu, 0x21);
        EXPECT_TRUE(d.jestWrej);
        EXPECT_FALSE(d.wilgotnosc1);
        EXPECT_TRUE(d.wilgotnosc2);
        EXPECT_EQ(d.nadrzedny, 0xABCD);
        EXPECT_EQ(d.strona_rej, 0x123456);
    }
}

// The bool argument picks the channel: true takes the temperature from bytes 7-8 and the humidity
// from byte 5, false takes them from bytes 9-10 and 11.
TEST(DekoderRadioOmnibloc, DrugiKanalZBajtowSiedemIOsiem) {
    OdpRadio o;
    o.slowo(9, 250);
    o.bajt(11, 40);
    o.slowo(7, 0x0064);  // 10.0, also the node number
    o.bajt(5, 55);
    TDaneQVT d;
    ASSERT_TRUE(DekodujRadioOmnibloc(o.ramka(), true, teraz, d));
    EXPECT_DOUBLE_EQ(d.temperatura, 10.0);
    EXPECT_DOUBLE_EQ(d.wilg, 55);
    EXPECT_EQ(d.nadrzedny, 100);
    ASSERT_TRUE(DekodujRadioOmnibloc(o.ramka(), false, teraz, d));
    EXPECT_DOUBLE_EQ(d.temperatura, 25.0);
    EXPECT_DOUBLE_EQ(d.wilg, 40);
}

// A 20-byte wired reading answer.
QByteArray OdpCzujnik(int16_t t, int16_t h, uint8_t drzwi, const QByteArray& zegar6) {
    // The 13 data bytes fill answer bytes 5 to 17, and 7 bytes of frame make 20. d[0] and d[5]
    // stay 0.
    QByteArray d(13, '\0');
    d[1] = char(uint16_t(t) >> 8);
    d[2] = char(t & 0xFF);
    d[3] = char(uint16_t(h) >> 8);
    d[4] = char(h & 0xFF);
    d[6] = char(drzwi);
    // zegar6 must hold exactly six bytes; another length would change the size of the frame.
    d.replace(7, 6, zegar6);
    return Ramka(1, 0x46, 0x15, d);
}

struct WierszPrzewodowy {
    int16_t t, h;
    double temperatura, wilg;
};

// Raw values are tenths. Humidities of 0, -3000 and 1001 give the not-measured marker, yet -5
// passes as -0.5 and 1 as 0.1; a temperature of -3000 gives -200000.
TEST(DekoderCzujnikOmnibloc, WartosciIWilgotnoscBrakujaca) {
    const WierszPrzewodowy tabela[] = {
        {215, 655, 21.5, 65.5},       {-15, 1000, -1.5, 100},        {215, 0, 21.5, -400000},
        {215, -3000, 21.5, -400000},  {215, 1001, 21.5, -400000},    {-3000, 1, -200000, 0.1},
        {215, -5, 21.5, -0.5},
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        // Filled beforehand because the decoder has to clear these fields, so that a previous
        // reading's values do not stay in d.
        d.sygnal = 5;
        d.bateria = 6;
        d.strona_rej = 77;
        d.jestWrej = true;
        d.nadrzedny = 3;
        d.status = 9;
        d.Drzwi2 = true;
        // The clock runs from seconds to year: 1E 1F 0A 0B 06 18 is 10:31:30 on 11 June 2024.
        ASSERT_TRUE(DekodujCzujnikOmnibloc(OdpCzujnik(w.t, w.h, 1, ZHex("1E1F0A0B0618")), d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << w.t << " " << w.h;
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg) << w.t << " " << w.h;
        EXPECT_EQ(d.typ_jednostki2, 2);
        EXPECT_EQ(d.czas_odczytu, QDateTime(QDate(2024, 6, 11), QTime(10, 31, 30)));
        EXPECT_EQ(d.sygnal, 0);
        EXPECT_EQ(d.bateria, 0);
        EXPECT_EQ(d.strona_rej, 0);
        EXPECT_FALSE(d.jestWrej);
        EXPECT_EQ(d.nadrzedny, 0);
        EXPECT_EQ(d.status, 0);
        EXPECT_TRUE(d.Drzwi);
        EXPECT_FALSE(d.Drzwi2);
    }
}

// Decoding still succeeds with an impossible date, such as 31 February in 001E0A1F0218; just the
// time is left alone. A door byte of 2 gives false.
TEST(DekoderCzujnikOmnibloc, NiepoprawnaDataZostawiaCzasIDrzwiTylkoPrzyJedynce) {
    const char* zle[] = {"00000000000018", "3C000000010118", "001E0A1F0218", "00001800010118"};
    for (const char* z : zle) {
        TDaneQVT d;
        d.czas_odczytu = teraz;
        ASSERT_TRUE(DekodujCzujnikOmnibloc(OdpCzujnik(100, 100, 2, ZHex(z).left(6)), d));
        EXPECT_EQ(d.czas_odczytu, teraz) << z;
        EXPECT_FALSE(d.Drzwi);
    }
}

TEST(DekoderyOmnibloc, NumerRejestracjiSoftICzas) {
    int32_t numer = -1;
    ASSERT_TRUE(DekodujNumerRejOmnibloc(Ramka(1, 0x46, 0x09, ZHex("00FEDCBA")), numer));
    EXPECT_EQ(numer, 0xFEDCBA);

    uint32_t wersja = 0, seryjny = 0;
    // After two leading bytes come the serial number and the version, four bytes each, low byte
    // first: 01 02 00 00 is 0x0201 = 513.
    ASSERT_TRUE(DekodujSoftOmnibloc(Ramka(1, 0x4A, 0x00, ZHex("4F6B0102000078563412")), wersja, seryjny));
    EXPECT_EQ(seryjny, 513u);
    EXPECT_EQ(wersja, 0x12345678u);

    QDateTime c = teraz;
    // Here the clock runs from year to seconds, the reverse of the wired reading.
    ASSERT_TRUE(DekodujCzasUrzadzenia(Ramka(1, 0x47, 0x04, ZHex("18021D173B3B")), 5, c));
    EXPECT_EQ(c, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    c = teraz;
    EXPECT_FALSE(DekodujCzasUrzadzenia(Ramka(1, 0x47, 0x04, ZHex("17021D173B3B")), 5, c));  // 29 Feb 2023
    EXPECT_FALSE(DekodujCzasUrzadzenia(Ramka(1, 0x47, 0x04, ZHex("18010118003B")), 5, c));  // hour 24
    EXPECT_EQ(c, teraz);
}

TEST(DekoderyOmnibloc, KrotkaOdpowiedzNieZmieniaNiczego) {
    const QByteArray krotka = Ramka(1, 0x46, 0x30, QByteArray(12, '\x11'));
    TDaneQVT d;
    d.temperatura = 3.5;
    d.wilg = 4.5;
    EXPECT_FALSE(DekodujRadioOmnibloc(krotka, false, teraz, d));
    EXPECT_FALSE(DekodujRadioOmnibloc(krotka.left(32), true, teraz, d));
    EXPECT_FALSE(DekodujCzujnikOmnibloc(krotka.left(19), d));
    EXPECT_EQ(d.temperatura, 3.5);
    EXPECT_EQ(d.wilg, 4.5);
    int32_t n = 7;
    EXPECT_FALSE(DekodujNumerRejOmnibloc(krotka.left(10), n));
    EXPECT_EQ(n, 7);
    uint32_t w = 1, s = 2;
    EXPECT_FALSE(DekodujSoftOmnibloc(krotka.left(16), w, s));
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(s, 2u);
    QDateTime c = teraz;
    EXPECT_FALSE(DekodujCzasUrzadzenia(krotka.left(10), 5, c));
    EXPECT_EQ(c, teraz);
}

TEST(KodowanieOmnibloc, BlokiUstawien) {
    // Delay of 0 or less sent as 1; the switches as their low bytes; limits high byte first.
    EXPECT_EQ(KodujAlarmOmniblocRadio(250, -50, 800, 200, 1, 0x101, -5), ZHex("010100FAFFCE01032000C800"));
    // The delay is limited at the bottom only: 0 becomes 1, while 300 = 0x012C is cut to its low
    // byte 0x2C.
    EXPECT_EQ(KodujAlarmOmniblocRadio(0, 0, 0, 0, 0, 0, 0).left(1), ZHex("01"));
    EXPECT_EQ(KodujAlarmOmniblocRadio(0, 0, 0, 0, 0, 0, 300).left(1), ZHex("2C"));
    EXPECT_EQ(KodujAlarmOmniblocRadio(0, 0, 0, 0, 0, 0, 5).size(), 12);

    // The temperature offset keeps both bytes. The humidity offset is cut to its low byte and
    // sign-extended again, so 127 stays, 128 = 0x80 turns into FF80 and 300 = 0x012C into 002C.
    struct {
        int16_t tof, wof;
        const char* hex;
    } ofsety[] = {{15, -3, "000FFFFD"}, {-15, 300, "FFF1002C"}, {0, 127, "0000007F"}, {0, 128, "0000FF80"}};
    for (const auto& o : ofsety) EXPECT_EQ(KodujOfsetyZigBit(o.tof, o.wof), ZHex(o.hex)) << o.hex;

    EXPECT_EQ(KodujNazweOmnibloc(QStringLiteral("Komor"), 16), QByteArray("Komor") + QByteArray(11, '\0'));
    // Polish letters become plain Latin ones, and the 14 characters are filled with zeros to 16.
    EXPECT_EQ(KodujNazweOmnibloc(QStringLiteral("Chłodnia żółta"), 16), QByteArray("Chlodnia zolta\0\0", 16));
    EXPECT_EQ(KodujNazweOmnibloc(QString(40, QChar('x')), 30), QByteArray(30, 'x'));
    EXPECT_EQ(KodujKonfigZigBit("0123456789ABC"), QByteArray("0123456789") + QByteArray(17, '\0'));
    EXPECT_EQ(KodujKonfigZigBit("01"), QByteArray("01") + QByteArray(25, '\0'));
}

TEST(KodowanieOmnibloc, PINNieTrafiaDoDziennikaRamek) {
    // The frame has 11 bytes: 5 of head, 4 of PIN and 2 of CRC, hence the six stars expected
    // below.
    const QByteArray ramka = ZbudujRamke(1, 'G', 0x55, "1234");
    const WymianaDoLogu w = ZamaskujWymiane(ramka, ramka);
    EXPECT_EQ(w.zadanie, ramka.left(5) + "******");  // the PIN and the CRC computed over it
    EXPECT_EQ(w.odpowiedz, w.zadanie);
    // A PIN cut short still leaves nothing of itself; another sub-command is left as it is.
    const QByteArray krotki = RamkaStalejDlugosci(1, 'G', 0x55, 11, "12");
    EXPECT_EQ(ZamaskujWymiane(krotki, {}).zadanie, krotki.left(5) + "****");
    const QByteArray inna = ZbudujRamke(1, 'F', 0x55, "1234");
    EXPECT_EQ(ZamaskujWymiane(inna, inna).zadanie, inna);
}

}  // namespace
