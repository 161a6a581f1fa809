// ZigBit controller: the live-reading decoder by sensor kind and age, the request encoders of
// offsets, configuration and alarm limits; every command's request frame and what it hands back
// against the simulated controller; the live-reading entry point's rules; the entry points' tries,
// pauses and read time-outs.

#include "crc16modbus.h"
#include "komendyzigbit.h"
#include "modelzigbit.h"
#include "ponowzigbit.h"
#include "stanowiskoprzewodowe.h"
#include "tabelaponawiania.h"

#include <gtest/gtest.h>

#include <functional>

using devsim::CzujnikZigBit;
using devsim::ModelZigBit;
using devsim::Ramka;
using devsim::StanZigBit;
using devsim::ZHex;

namespace {

constexpr uint8_t Adres = 8;
// The decoder takes the current time as an argument, so reading times can be compared exactly. The
// tests against the simulator expect the same moment, so it has to agree with the clock their
// fixture works with.
const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30, 0));

// A 33-byte reading answer; the bytes are set by their answer positions.
struct OdpZigBit {
    // Header 5, data 26 and CRC 2 give the 33 bytes the decoder asks for.
    QByteArray d = QByteArray(26, '\0');  // answer bytes 5 to 30
    // Takes a position in the whole answer, hence the shift by 5; valid positions are 5 to 30, and
    // for slowo, which also writes the next byte, 5 to 29.
    void bajt(int i, uint8_t v) { d[i - 5] = char(v); }
    // High byte first: 0x0102 puts 01 at i and 02 at i + 1.
    void slowo(int i, uint16_t v) {
        bajt(i, uint8_t(v >> 8));
        bajt(i + 1, uint8_t(v & 0xFF));
    }
    QByteArray ramka() const { return Ramka(Adres, 0x46, 0x02, d); }
};

// Raw values to place in the answer, then what the decoder must make of them. v is the 16-bit
// reading, licznik the 32-bit counter and wiek the age in minutes.
struct WierszZigBit {
    const char* opis;
    uint8_t rodzaj;
    uint16_t v;
    uint8_t wilg;
    uint32_t licznik;
    uint16_t wiek;
    double temperatura, wilgotnosc;
    uint8_t jednostka2;  // 9 when untouched (the record starts with 9)
};

TEST(DekoderZigBit, WartoscWedlugRodzajuIWieku) {
    // The kind picks both source and scale: 235 is 23.5 for kind 0 but 235 for kind 6, and kind 4
    // ignores v and reads the signed counter, so 0xFFFFFFFE is -2. 0xF448, which is -3000 as a
    // signed word, and a counter of 10000 both mean no sensor and become -200000. Humidity is
    // accepted up to 100; 150 becomes -400000.
    const WierszZigBit tabela[] = {
        {"kind 6: unscaled", 6, 235, 40, 0, 0, 235, 40, 2},
        {"kind 0: tenths", 0, 235, 40, 0, 0, 23.5, 40, 2},
        {"kind 9 is read as a temperature", 9, 235, 1, 0, 0, 23.5, 1, 2},
        {"absent temperature", 0, 0xF448, 55, 0, 0, -200000, 55, 2},
        {"absent and old: no fresh-value mark here", 0, 0xF448, 55, 0, 2000, -200000, 55, 2},
        {"kind 6 absent", 6, 0xF448, 55, 0, 0, -200000, 55, 2},
        {"counter", 4, 0, 0, 0x00010000, 0, 65536, 0, 9},
        {"counter 10000 absent", 4, 0, 0, 0x00002710, 0, -200000, 0, 9},
        {"counter negative", 4, 0, 0, 0xFFFFFFFE, 0, -2, 0, 9},
        {"humidity 150", 0, 100, 150, 0, 0, 10.0, -400000, 2},
        {"humidity 100", 0, 100, 100, 0, 0, 10.0, 100, 2},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.opis);
        OdpZigBit o;
        o.bajt(19, w.rodzaj);
        o.slowo(9, w.v);
        o.bajt(11, w.wilg);
        // The counter lies in two words, high one first: 0x00010000 is stored as 0001 at 23 and
        // 0000 at 25.
        o.slowo(23, uint16_t(w.licznik >> 16));
        o.slowo(25, uint16_t(w.licznik & 0xFFFF));
        o.slowo(12, w.wiek);
        o.slowo(7, 0x0102);
        o.slowo(14, 0xFFFE);
        o.bajt(16, 0xC5);
        o.bajt(17, 0x9E);
        o.bajt(18, 0x03);
        TDaneQVT d;
        // Values the decoder would not produce here, to tell what it writes from what it leaves:
        // the door flags must be cleared, flagaBledu must stay 7, and typ_jednostki2 changes
        // except for a counter.
        d.typ_jednostki2 = 9;
        d.Drzwi = d.Drzwi2 = true;
        d.flagaBledu = 7;
        ASSERT_TRUE(DekodujRadioZigBit(o.ramka(), teraz, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura);
        EXPECT_DOUBLE_EQ(d.wilg, w.wilgotnosc);
        EXPECT_EQ(d.typ_jednostki2, w.jednostka2);
        // The age is subtracted in minutes: 2000 gives a time 120000 seconds back.
        EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-60LL * w.wiek));
        EXPECT_EQ(d.status, w.rodzaj);
        EXPECT_EQ(d.nadrzedny, 0x0102);
        EXPECT_EQ(d.strona_rej, 0xFFFE);  // 16 bits, unsigned
        // The top bit is not part of the value: 0xC5 gives 0x45, and for the battery 0x9E gives
        // 0x1E.
        EXPECT_EQ(d.sygnal, 0x45);
        EXPECT_EQ(d.bateria, 0x1E);
        EXPECT_TRUE(d.jestWrej);
        EXPECT_FALSE(d.Drzwi);
        EXPECT_FALSE(d.Drzwi2);
        EXPECT_EQ(d.flagaBledu, 7);
    }
    TDaneQVT d;
    d.temperatura = 1;
    // One byte short of 33 is refused, and the record keeps what it held.
    EXPECT_FALSE(DekodujRadioZigBit(OdpZigBit{}.ramka().left(32), teraz, d));
    EXPECT_EQ(d.temperatura, 1);
}

TEST(KodowanieZigBit, OfsetyKonfiguracjaIAlarmy) {
    EXPECT_EQ(KodujOfsetyZigBit(-15, -1), ZHex("fff1 ffff"));
    EXPECT_EQ(KodujOfsetyZigBit(15, 0x017F), ZHex("000f 007f"));  // only the low byte of wof counts
    // The low byte is then extended with its sign: 0x7F stays 007f, while 0x80 on the next line
    // becomes ff80, that is -128.
    EXPECT_EQ(KodujOfsetyZigBit(0, 0x0080), ZHex("0000 ff80"));
    // Text is cut to 10 characters and the field filled with zeros to 27 bytes; an empty text
    // gives zeros alone.
    EXPECT_EQ(KodujKonfigZigBit("0123456789abc"), QByteArray("0123456789") + QByteArray(17, '\0'));
    EXPECT_EQ(KodujKonfigZigBit({}), QByteArray(27, '\0'));
    // The limits go out as signed words, 300 as 012c and -250 as ff06. The last argument comes
    // first in the data, and its 0 is sent as 01; the next line shows that only the low bytes of
    // the flags count, 0x10A giving 0a.
    EXPECT_EQ(KodujAlarmZigBit(300, -250, 800, 200, 1, 0, 0), ZHex("01 01 012c ff06 00 0320 00c8"));
    EXPECT_EQ(KodujAlarmZigBit(0, 0, 0, 0, 0x101, 2, 0x10A), ZHex("0a 01 0000 0000 02 0000 0000"));
}

class StanowiskoZigBit : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        zig = std::make_shared<ModelZigBit>();
        StanZigBit s;
        CzujnikZigBit c;
        // In tenths, so the reading must come back as -5.5.
        c.wartosc = -55;
        // A measured zero, needed to show that the plain command hands it back while the entry
        // point with retries marks it as not measured.
        c.wilgotnosc = 0;
        c.wiekMinut = 3;
        c.strona = 12;
        c.sygnal = 0x85;
        s.czujniki[5] = c;
        s.flash[5] = QByteArray(83, 'f');
        // Pages are kept by sensor and page number. Different letters for flash, page and table
        // make an answer taken from the wrong store visible.
        s.strony[{5, 12}] = QByteArray(81, 'd');
        s.tablica = QByteArray(160, 't');
        zig->dodaj(Adres, s);
        // The simulator and the test hold the same model, so a test can read what the commands
        // changed and alter the state between calls.
        sim.ustawModel(zig);
    }
    QByteArray ostatnie() const {
        const auto z = sim.odebrane();
        if (z.empty()) return {};
        // A Modbus CRC taken over a frame together with its own CRC comes to 0, which checks the
        // two bytes before they are cut off.
        EXPECT_EQ(CRC16Modbus(z.back(), uint16_t(z.back().size())), 0);
        return z.back().chopped(2);
    }
    std::shared_ptr<ModelZigBit> zig;
};

struct WierszRamki {
    const char* nazwa;
    std::function<int(TFkomunikacja&, const TParamTrans&)> wywolaj;
    QByteArray zadanie;  // without the CRC
};

TEST_F(StanowiskoZigBit, RamkaKazdejKomendy) {
    using K = TFkomunikacja;
    using T = const TParamTrans;
    // Function 46 reads and 47 changes something. The length field counts the CRC too: the first
    // row shows 7 bytes and says 9, and the configuration has 7 + 27 + 2 = 36, or 0x24. The alarm
    // row departs from this, as noted there. The new address 0x109 goes out as its low byte 09.
    const WierszRamki tabela[] = {
        {"odczytRadioZIGBEE", [](K& k, T& t) { QByteArray r; TDaneQVT d; return odczytRadioZIGBEE(k, r, d, Adres, 5, t); }, ZHex("08 46 02 00 09 0005")},
        {"OdczytajFlashCentralkiZigBit", [](K& k, T& t) { QByteArray r; return OdczytajFlashCentralkiZigBit(k, r, 5, Adres, t); }, ZHex("08 46 0d 00 09 0005")},
        {"OdczytajDataFlashCentralkiZigBit", [](K& k, T& t) { QByteArray r; return OdczytajDataFlashCentralkiZigBit(k, r, 5, 12, Adres, t); },
         ZHex("08 46 09 00 0b 0005 000c")},
        {"SzukajCentralkeZigbit", [](K& k, T& t) { int32_t s; return SzukajCentralkeZigbit(k, s, Adres, t); }, ZHex("08 46 fa 00 07")},
        {"OdczytajPamiecCentralkiZigBit", [](K& k, T& t) { QByteArray r; return OdczytajPamiecCentralkiZigBit(k, r, Adres, t); }, ZHex("08 46 0b 00 07")},
        {"kasujCentralkeZigBee", [](K& k, T& t) { return kasujCentralkeZigBee(k, Adres, t); }, ZHex("08 47 15 00 07")},
        {"StartRejZIGBEE", [](K& k, T& t) { return StartRejZIGBEE(k, 5, Adres, t); }, ZHex("08 47 0b 00 09 0005")},
        {"STOPRejZIGBEE", [](K& k, T& t) { return STOPRejZIGBEE(k, 5, Adres, t); }, ZHex("08 47 0e 00 09 0005")},
        {"ZapiszKonfigZIGBEE", [](K& k, T& t) { return ZapiszKonfigZIGBEE(k, 5, "0123456789xyz", Adres, t); },
         ZHex("08 47 12 00 24 0005") + "0123456789" + QByteArray(17, '\0')},
        {"WyslijOfsetyZigBit", [](K& k, T& t) { return WyslijOfsetyZigBit(k, -15, -1, 5, Adres, t); }, ZHex("08 47 14 00 0d 0005 fff1 ffff")},
        // 20 bytes under a length field of 21.
        {"WyslijAlarmZig", [](K& k, T& t) { return WyslijAlarmZig(k, 300, -250, 800, 200, 1, 0, 0, 5, Adres, t); },
         ZHex("08 47 29 00 15 0005 01 01 012c ff06 00 0320 00c8")},
        {"ZapiszAdresZigBit", [](K& k, T& t) { return ZapiszAdresZigBit(k, Adres, 0x109, t); }, ZHex("08 47 11 00 08 09")},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        sim.wyczyscOdebrane();
        EXPECT_EQ(w.wywolaj(*kom, trans), Kod::OK);
        // Exactly one request: these commands do not repeat themselves, which is left to the Ponow
        // entry points.
        ASSERT_EQ(sim.odebrane().size(), 1u);
        EXPECT_EQ(ostatnie(), w.zadanie);
    }
    // The rows ran against one model, so its state now shows their joint effect, including the
    // order of start before stop.
    const StanZigBit s = zig->stan(Adres);
    EXPECT_EQ(s.ileKasowan, 1);
    EXPECT_TRUE(s.rejestruja.empty());  // started, then stopped
    EXPECT_EQ(s.ofsety.at(5), ZHex("fff1 ffff"));
    EXPECT_EQ(s.alarmy.at(5), ZHex("01 01 012c ff06 00 0320 00c8"));
    EXPECT_EQ(s.nowyAdres, 9);
}

TEST_F(StanowiskoZigBit, OdczytyOddajaOdpowiedz) {
    QByteArray r;
    TDaneQVT d;
    ASSERT_EQ(odczytRadioZIGBEE(*kom, r, d, Adres, 5, trans), Kod::OK);
    EXPECT_EQ(r.size(), DlugoscOdpowiedziRadioZigBit);
    EXPECT_DOUBLE_EQ(d.temperatura, -5.5);
    EXPECT_DOUBLE_EQ(d.wilg, 0);  // the entry point marks it
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-180));
    EXPECT_EQ(d.strona_rej, 12);
    ASSERT_EQ(OdczytajFlashCentralkiZigBit(*kom, r, 5, Adres, trans), Kod::OK);
    EXPECT_EQ(r.size(), DlugoscOdpowiedziFlashZigBit);
    EXPECT_EQ(r.mid(7, 83), QByteArray(83, 'f'));
    ASSERT_EQ(OdczytajDataFlashCentralkiZigBit(*kom, r, 5, 12, Adres, trans), Kod::OK);
    // The data starts two bytes later than in the flash answer, at 9 and not 7, and is two bytes
    // shorter, so both end at byte 90.
    EXPECT_EQ(r.mid(9, 81), QByteArray(81, 'd'));
    int32_t soft = 0;
    ASSERT_EQ(SzukajCentralkeZigbit(*kom, soft, Adres, trans), Kod::OK);
    EXPECT_EQ(soft, 7);
    // The sensor table is handed back also under another function code.
    zig->zmien(Adres, [](StanZigBit& s) { s.funkcjaTablicy = 'G'; });
    // Emptied so that the table found below can come only from this call, which reports an error
    // and still hands the data over.
    r.clear();
    EXPECT_EQ(OdczytajPamiecCentralkiZigBit(*kom, r, Adres, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(r.mid(5, 160), QByteArray(160, 't'));
}

TEST_F(StanowiskoZigBit, OdczytPonowZostawiaOdczytWOkreslonymStanie) {
    TDaneQVT d;
    d.sygnal_bateria = 9;
    QByteArray r;
    ASSERT_EQ(odczytRadioZIGBEEPonow(r, d, Adres, 77, 5, trans, true), Kod::OK);
    // The same mark that the decoder gives to a humidity above 100.
    EXPECT_DOUBLE_EQ(d.wilg, -400000);  // a humidity of 0 is not measured
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_EQ(d.sygnal, 5);

    // The silence has to outlast the repeated tries, or a later one would succeed.
    Milczy(10);
    d = TDaneQVT{};
    d.sygnal_bateria = 9;
    EXPECT_EQ(odczytRadioZIGBEEPonow(r, d, Adres, 77, 5, trans, true), Kod::BrakOdpowiedzi);
    // A failed read has its own mark, -100000, apart from -200000 for an absent sensor, and
    // carries the current time, so old values cannot pass for a fresh reading.
    EXPECT_DOUBLE_EQ(d.temperatura, -100000);
    EXPECT_DOUBLE_EQ(d.wilg, -100000);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.sygnal_bateria, 0);
}

// ---- every entry point: tries, pauses and read time-out by its group ------------------------------

using PunktWejscia = PunktWejsciaRodziny;

// Each row reduces an entry point to a call that needs only the transmission parameters; outputs
// go to locals and are dropped, since the result code is what is passed on.
const PunktWejscia punkty[] = {
    {"odczytRadioZIGBEEPonow", [](TParamTrans t) { QByteArray r; TDaneQVT d; return odczytRadioZIGBEEPonow(r, d, Adres, 1, 5, t, false); }},
    {"OdczytajFlashCentralkiZigBitPonow", [](TParamTrans t) { QByteArray r; return OdczytajFlashCentralkiZigBitPonow(r, 5, Adres, t); }},
    {"OdczytajDataFlashCentralkiZigBitPonow", [](TParamTrans t) { QByteArray r; return OdczytajDataFlashCentralkiZigBitPonow(r, 5, 12, Adres, t); }},
    {"SzukajCentralkeZigbitPonow", [](TParamTrans t) { int32_t s; return SzukajCentralkeZigbitPonow(s, Adres, t); }},
    {"OdczytajPamiecCentralkiZigBitPonow", [](TParamTrans t) { QByteArray r; return OdczytajPamiecCentralkiZigBitPonow(r, Adres, t); }},
    {"kasujCentralkeZigBeePonow", [](TParamTrans t) { return kasujCentralkeZigBeePonow(Adres, t); }},
    {"StartRejZIGBEEPonow", [](TParamTrans t) { return StartRejZIGBEEPonow(5, Adres, t); }},
    {"STOPRejZIGBEEPonow", [](TParamTrans t) { return STOPRejZIGBEEPonow(5, Adres, t); }},
    {"ZapiszKonfigZIGBEEPonow", [](TParamTrans t) { return ZapiszKonfigZIGBEEPonow(5, "cfg", Adres, t); }},
    {"WyslijOfsetyZigBitPonow", [](TParamTrans t) { return WyslijOfsetyZigBitPonow(1, 2, 5, Adres, t); }},
    {"WyslijAlarmZigPonow", [](TParamTrans t) { return WyslijAlarmZigPonow(1, 2, 3, 4, 1, 1, 5, 5, Adres, t); }},
};

// Runs the family's shared tests on this fixture for the rows of the table, so a new entry point
// is covered by adding a row.
PAVONA_PUNKTY_WEJSCIA_RODZINY(PunktyWejsciaZigBit, StanowiskoZigBit, punkty);

}  // namespace
