// ZQ recorder and ZQTV-16 controller: the decoders of the input values, page pointers, clocks,
// configuration header, texts and screen; every command's request frame and what it hands back
// against the simulated devices; the entry points' tries, pauses and read time-outs and the rules of
// the input-reading entry point; the access code kept out of the frame log.

#include "crc16modbus.h"
#include "komendyklempos.h"
#include "komendyzq.h"
#include "logramek.h"
#include "modelzq.h"
#include "ponowzq.h"
#include "stanowiskoprzewodowe.h"
#include "tabelaponawiania.h"

#include <gtest/gtest.h>

#include <functional>

using devsim::ModelZQ;
using devsim::Ramka;
using devsim::StanZQ;
using devsim::WejscieZQ;
using devsim::ZHex;

namespace {

// Address 3 is the recorder and address 6 the ZQTV-16 controller. SetUp puts both into one model,
// so a frame's first byte decides which of the two answers.
constexpr uint8_t AdresZQ = 3;
constexpr uint8_t AdresZQTV = 6;
// The value is wider than 16 bits on purpose: a command that sent or compared the whole number
// would fail here. SetUp gives the simulated recorder just the low word, 0x1170.
constexpr int32_t Seryjny = 70000;  // 0x11170: the requests carry 0x11 0x70
// The 5 seconds tell this moment from the 10:30:00 the simulated clocks hold. A test that starts a
// variable with it can therefore see whether a read overwrote it.
const QDateTime ChwilaZapisu(QDate(2024, 3, 15), QTime(10, 30, 5));

// A 50-byte input answer with the two words, status and mode.
QByteArray OdpWejscia(uint16_t w1, uint16_t w2, uint8_t status = 0, uint8_t tryb = 0) {
    // After the five header bytes come the serial number (5 and 6), a zero byte, w1 at 8, w2 at
    // 10, status at 12 and mode at 13. The data make 2 + 1 + 4 + 2 + 34 = 43 bytes, and 5 + 43 + 2
    // for the CRC gives the 50.
    QByteArray d = ZHex("1170") + QByteArray(1, '\0');
    d.append(char(w1 >> 8)).append(char(w1)).append(char(w2 >> 8)).append(char(w2));
    d.append(char(status)).append(char(tryb));
    d.append(QByteArray(34, '\0'));
    return Ramka(AdresZQ, 'F', 0x00, d);
}

// One decoder case: the input number and raw answer fields, then what the record must hold
// afterwards.
struct WierszWejscia {
    const char* opis;
    int wejscie;
    // Signed tenths, high byte first. For inputs up to 10, w1 is humidity and w2 temperature:
    // 0x0226 = 550 gives 55.0 and 0x00E6 = 230 gives 23.0. For inputs 11 and 12, w1 goes to the
    // temperature field instead.
    uint16_t w1, w2;
    uint8_t status;
    double temperatura, wilg;
    bool drzwi;
    uint8_t jednostka, jednostka2;  // 9 when untouched (the record starts with 9)
};

// The input number chooses the layout, with the border between 10 and 11. On a measuring input
// 0xF448 = -3000, that is -300.0, means an absent value and becomes -200000, while a humidity word
// of 0 becomes -400000. A two-state input takes the word as it is, gets unit 20 in both unit
// fields and has -200000 as humidity. The Fahrenheit bit, 0x10, changes the unit to 1 but does not
// convert the value.
TEST(DekoderZQ, WartosciWejsciaWedlugNumeruISlow) {
    const WierszWejscia tabela[] = {
        {"input 3", 3, 0x0226, 0x00E6, 0, 23.0, 55.0, false, 0, 9},
        {"input 11: a two-state input", 11, 0x0226, 0x00E6, 0, 55.0, -200000, false, 20, 20},
        {"humidity word 0", 3, 0, 0x00E6, 0, 23.0, -400000, false, 0, 9},
        {"temperature absent", 3, 0x0226, 0xF448, 0, -200000, 55.0, false, 0, 9},
        {"humidity absent", 3, 0xF448, 0x00E6, 0, 23.0, -200000, false, 0, 9},
        {"door open: bit 7 without bit 6", 3, 0x0226, 0x00E6, 0x80, 23.0, 55.0, true, 0, 9},
        {"bits 7 and 6: no door", 3, 0x0226, 0x00E6, 0xC0, 23.0, 55.0, false, 0, 9},
        {"Fahrenheit", 3, 0x0226, 0x00E6, 0x10, 23.0, 55.0, false, 1, 9},
        {"input 12 state 0: no -300 rule on its value", 12, 0xF448, 0, 0, -300.0, -200000, false, 20, 20},
        {"input 10 is still a measuring input", 10, 0x0001, 0xFF38, 0, -20.0, 0.1, false, 0, 9},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.opis);
        TDaneQVT d;
        // Set before decoding so that a measuring input can be seen to leave the second unit
        // alone; the two-state rows expect 20 here.
        d.typ_jednostki2 = 9;
        ASSERT_TRUE(DekodujCzujnikZQ(OdpWejscia(w.w1, w.w2, w.status, 7), w.wejscie, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura);
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg);
        EXPECT_EQ(d.Drzwi, w.drzwi);
        EXPECT_EQ(d.typ_jednostki, w.jednostka);
        EXPECT_EQ(d.typ_jednostki2, w.jednostka2);
        EXPECT_EQ(d.status, w.status);
        EXPECT_EQ(d.tryb_pracy, 7);
    }
    // One byte less than the 50 must be refused before anything is stored, so the temperature set
    // here survives.
    TDaneQVT d;
    d.temperatura = 1;
    EXPECT_FALSE(DekodujCzujnikZQ(OdpWejscia(1, 2).left(49), 3, d));
    EXPECT_EQ(d.temperatura, 1);
}

// The recorder sends day, year, month, then the time, in plain binary with the year counted from
// 2000: 0f 18 03 is 15 March 2024. The last argument is the frame byte where the clock starts: 7
// after a serial number, 5 in a controller answer, which has none.
TEST(DekoderZQ, ZegarIWskaznikStrony) {
    QDateTime c;
    EXPECT_TRUE(DekodujCzasOdDnia(Ramka(3, 'F', 0x1E, ZHex("1170 0f 18 03 0a 1e 00")), 7, c));
    EXPECT_EQ(c, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    // The four bad clocks are month 0, 31 February, hour 24 and minute 60. Each must be refused
    // and leave the caller's time as it was.
    const QDateTime przed = c;
    for (const char* zle : {"1170 0f 18 00 0a 1e 00", "1170 1f 18 02 0a 1e 00", "1170 0f 18 03 18 00 00",
                            "1170 0f 18 03 0a 3c 00"}) {
        SCOPED_TRACE(zle);
        EXPECT_FALSE(DekodujCzasOdDnia(Ramka(3, 'F', 0x1E, ZHex(zle)), 7, c));
        EXPECT_EQ(c, przed);
    }
    // ZQTV-16 keeps year, month, day.
    EXPECT_TRUE(DekodujCzasUrzadzenia(Ramka(6, 'F', 0x1E, ZHex("18 03 0f 0a 1e 00")), 5, c));
    EXPECT_EQ(c, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));

    // The two devices order the pointer differently. The recorder sends the sample first and then
    // the page, 0005 0102. The controller sends the page first and the sample in its third word.
    // 0x0102 is 258, which also shows that the high byte comes first.
    TStronaKlempos s;
    EXPECT_TRUE(DekodujStronaZQ(Ramka(3, 'D', 0x03, ZHex("1170 0005 0102")), s));
    EXPECT_EQ(s.nr_strony, 258);
    EXPECT_EQ(s.nrprobki, 5);
    EXPECT_TRUE(DekodujStronaZQTV(Ramka(6, 'D', 0x06, ZHex("0102 0000 0005 0000")), s));
    EXPECT_EQ(s.nr_strony, 258);
    EXPECT_EQ(s.nrprobki, 5);
}

TEST(DekoderZQ, NaglowekTekstyIEkran) {
    // In the frame the version text takes bytes 7 to 9, the data flash byte is 11, the input count
    // 12 (5) and the maximum 13 (0x10 = 16).
    QByteArray d = ZHex("1170") + "1.7" + ZHex("00 02 05 10 04 04 04");
    TKonfigZQ k;
    // The answer carries 0x1170, yet the record must still hold 42 afterwards: the decoder does
    // not take the serial number from the header.
    k.nr_seryjny = 42;
    ASSERT_TRUE(DekodujSetupZQ(Ramka(3, 'F', 0xFA, devsim::Blok(d, 197)), k));
    EXPECT_EQ(k.wersja, "1.7");
    EXPECT_FALSE(k.jestDataFlash);  // byte 11 = 2
    EXPECT_EQ(k.ileczuj, 5);
    EXPECT_EQ(k.maksCzuj, 16);
    EXPECT_EQ(k.iloscCzujOut, 4);
    EXPECT_EQ(k.nr_seryjny, 42);

    QByteArray blok(245, '.');
    // Each text starts 20 bytes after the one before and is 16 long, so the four dots between them
    // must not show up in the results. Twelve texts use 240 of the 245 bytes.
    for (int i = 0; i < 12; ++i) blok.replace(20 * i, 16, QByteArray("Nazwa") + QByteArray::number(i).rightJustified(2, '0') + "   \x01     ");
    TOpisyZQ op;
    op.n[0] = "bez zmian";
    // The 5 and 12 are the first entry to fill and the number of texts, so the block lands in n[5]
    // to n[16] and n[0] keeps its old text.
    ASSERT_TRUE(DekodujTekstyZQ(Ramka(3, 'F', 0x85, ZHex("1170") + blok), 5, 12, op));
    EXPECT_EQ(op.n[0], "bez zmian");
    EXPECT_EQ(op.n[5], QString::fromLatin1("Nazwa00   \x01     "));  // taken as received, fill included
    EXPECT_EQ(op.n[16], QString::fromLatin1("Nazwa11   \x01     "));

    // The screen is 40 characters. Bytes 0x00 and 0x02 both turn into spaces: the two after 23.5
    // and the 24 of the fill, 40 - 16.
    QByteArray ekran = "T1  23.5" + ZHex("00 02") + "C     ";
    ekran.append(QByteArray(40 - ekran.size(), '\x02'));
    QString e;
    ASSERT_TRUE(DekodujEkranZQ(Ramka(3, 'F', 0x83, ZHex("1170") + ekran), e));
    EXPECT_EQ(e, QString("T1  23.5  C     ") + QString(24, ' '));
}

TEST(KodowanieZQ, BlokAlarmuSetupINumerSeryjny) {
    // Only the low 16 bits are kept, high byte first: 70000 = 0x11170 becomes 11 70.
    EXPECT_EQ(BajtySlowa(70000), ZHex("1170"));
    // The last argument leads the block. Then come the seventh as a word, the fifth before the
    // first pair of limits and the sixth before the second pair. The limits are signed words, so
    // -250 is ff06.
    EXPECT_EQ(KodujAlarmKlempos(300, -250, 800, 200, 1, 0, 0, 2), ZHex("02 0001 01 012c ff06 00 0320 00c8"));
    // The seventh argument is raised to at least 1: both 0 in the line above and -5 here give
    // 0001. The value 600 goes out whole as 0258, as it needs more than one byte.
    EXPECT_EQ(KodujAlarmKlempos(0, 0, 0, 0, 0, 1, -5, 2).mid(1, 2), ZHex("0001"));
    EXPECT_EQ(KodujAlarmKlempos(0, 0, 0, 0, 0, 1, 600, 2).mid(1, 2), ZHex("0258"));
    // The set-up block always leaves as 195 bytes: an empty or short one is filled with zeros and
    // a long one is cut. This keeps it equal to the length the write frame names.
    EXPECT_EQ(KodujSetupZQ({}), QByteArray(195, '\0'));
    EXPECT_EQ(KodujSetupZQ(QByteArray(300, 'x')), QByteArray(195, 'x'));
    EXPECT_EQ(KodujSetupZQ("ab"), "ab" + QByteArray(193, '\0'));
    // Written clocks go year, month, day, unlike the day, year, month order the recorder uses when
    // it is read.
    EXPECT_EQ(KodujCzasUrzadzenia(ChwilaZapisu), ZHex("18 03 0f 0a 1e 05"));
}

TEST(KodowanieZQ, KodDostepuNieTrafiaDoDziennikaRamek) {
    QByteArray blok(195, 'b');
    // Five header bytes and two of serial number come before the block, so its byte 53 is frame
    // byte 5 + 2 + 53 = 60.
    blok.replace(53, 6, "123456");  // the access code: frame bytes 60 to 65
    const QByteArray zapis = ZbudujRamke(3, 'G', 0x84, ZHex("1170") + blok);
    const QByteArray odczyt = ZbudujRamke(3, 'F', 0x84, ZHex("1170") + blok);
    // Both the write and the read form of sub-command 0x84 must be masked, here when logged as the
    // request. The masking keeps the frame's length, so the untouched parts can be compared by
    // position: bytes 0 to 59, and 66 to 201 just before the CRC.
    for (const QByteArray& r : {zapis, odczyt}) {
        const QByteArray w = ZamaskujWymiane(r, r).zadanie;
        EXPECT_FALSE(w.contains("123456"));
        EXPECT_EQ(w.mid(60, 6), "******");
        EXPECT_EQ(w.right(2), "**");  // the CRC would give the code away
        EXPECT_EQ(w.left(60), r.left(60));
        EXPECT_EQ(w.mid(66, 136), r.mid(66, 136));
    }
    // The answer to the read request, whatever request it is logged with.
    EXPECT_FALSE(ZamaskujWymiane(ZbudujRamke(3, 'F', 0x00, ZHex("1170 01")), odczyt).odpowiedz.contains("123456"));
    // The header and name blocks are no secret.
    const QByteArray naglowki = ZbudujRamke(3, 'G', 0x86, ZHex("1170") + blok);
    // The same digits stand at the same place here, so this shows that the sub-command, not the
    // content, decides what is masked.
    EXPECT_EQ(ZamaskujWymiane(naglowki, {}).zadanie, naglowki);
}

// Fixture with one recorder and one controller on the simulated line. The tests reach the commands
// through the base class's kom, trans and sim, and change or inspect the devices through zq.
class StanowiskoZQ : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        // The base class must run first: it prepares the simulator whose model is replaced at the
        // end of this method.
        StanowiskoPrzewodowe::SetUp();
        zq = std::make_shared<ModelZQ>();
        StanZQ s;
        s.nrSeryjny = 0x1170;
        // 55.0 and 23.0 in tenths, with status bit 7 alone, which reads as an open door.
        s.wejscia[3] = WejscieZQ{0x0226, 0x00E6, 0x80, 1};
        // Input 11 holds 1.4 and input 12 holds 1.5, one on each side of the rounding to 1 that
        // the two-state rule depends on.
        s.wejscia[11] = WejscieZQ{14, 0, 0, 0};
        s.wejscia[12] = WejscieZQ{15, 0, 0, 0};
        s.strona = 258;
        s.probka = 5;
        s.strony[258] = QByteArray(266, 'p');
        // Raw bytes in the order each device sends them: day, year, month here, and year, month,
        // day for the controller below. Both mean 15 March 2024, 10:30:00.
        s.zegar = {15, 24, 3, 10, 30, 0};
        // Zero is stored so that the interval read can show that it hands back 1 in that case.
        s.interwal = 0;
        s.setup = QByteArray(195, 's');
        s.naglowki = QByteArray(195, 'h');
        s.ekran = "Ekran" + ZHex("00 02") + QByteArray(33, 'e');
        zq->dodaj(AdresZQ, s);
        StanZQ tv;
        tv.zqtv = true;
        tv.strona = 258;
        tv.probka = 5;
        tv.strony[5] = QByteArray(266, 'q');
        tv.zegar = {24, 3, 15, 10, 30, 0};
        tv.kanaly[0] = 215;
        zq->dodaj(AdresZQTV, tv);
        // The simulator and the fixture share this one object, so a change made through zq takes
        // effect in the next answer.
        sim.ustawModel(zq);
    }
    // The request the device received last, without its CRC, after checking the CRC.
    QByteArray ostatnie() const {
        const auto z = sim.odebrane();
        // Calling back() on an empty list is undefined, so a test in which nothing was sent gets
        // an empty frame and fails on the comparison.
        if (z.empty()) return {};
        // A Modbus CRC run over a frame together with its own CRC gives 0, so no separate
        // extraction is needed. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_EQ(CRC16Modbus(z.back(), uint16_t(z.back().size())), 0);
        return z.back().chopped(2);
    }
    std::shared_ptr<ModelZQ> zq;
};

// ---- every command's request frame ------------------------------------------------------------------

struct WierszRamki {
    const char* nazwa;
    // Gets the fixture's channel and parameters only when the row runs, and returns the command's
    // result code. Values read are dropped, as this table checks the request alone.
    std::function<int(TFkomunikacja&, const TParamTrans&)> wywolaj;
    QByteArray zadanie;  // without the CRC
};

// Calls the commands directly, without the repeating entry points, so each must send exactly one
// frame and end with OK.
TEST_F(StanowiskoZQ, RamkaKazdejKomendy) {
    static const QByteArray ser = ZHex("1170");
    // The two bytes after the sub-command are the whole frame's length with the CRC: for the first
    // row 5 + 3 + 2 = 10 = 0x0a, for a 195-byte block 5 + 2 + 195 + 2 = 204 = 0xcc. Recorder
    // requests carry the serial number, except the one that asks for it; controller requests have
    // none.
    const WierszRamki tabela[] = {
        {"OdczytajCzujnikZQ", [](TFkomunikacja& k, const TParamTrans& t) { TDaneQVT d; return OdczytajCzujnikZQ(k, d, AdresZQ, 3, Seryjny, t); },
         ZHex("03 46 00 00 0a 1170 03")},
        {"AktualnaStronaIProbkaZQ", [](TFkomunikacja& k, const TParamTrans& t) { TStronaKlempos s; return AktualnaStronaIProbkaZQ(k, s, AdresZQ, Seryjny, t); },
         ZHex("03 44 03 00 09 1170")},
        {"CzytajRejestracjeZQ", [](TFkomunikacja& k, const TParamTrans& t) { QByteArray s; return CzytajRejestracjeZQ(k, s, 258, AdresZQ, Seryjny, t); },
         ZHex("03 44 01 00 0b 1170 0102")},
        {"KasujRejestracjeZQ", [](TFkomunikacja& k, const TParamTrans& t) { return KasujRejestracjeZQ(k, AdresZQ, Seryjny, t); },
         ZHex("03 44 04 00 09 1170")},
        {"OdczytajCzasZQ", [](TFkomunikacja& k, const TParamTrans& t) { QDateTime c; return OdczytajCzasZQ(k, c, AdresZQ, Seryjny, t); },
         ZHex("03 46 1e 00 09 1170")},
        {"ZapiszCzasZQ", [](TFkomunikacja& k, const TParamTrans& t) { return ZapiszCzasZQ(k, ChwilaZapisu, AdresZQ, Seryjny, t); },
         ZHex("03 47 06 00 0f 1170 18 03 0f 0a 1e 05")},
        {"ZapisCzestotliwosciZQ", [](TFkomunikacja& k, const TParamTrans& t) { return ZapisCzestotliwosciZQ(k, 300, AdresZQ, Seryjny, t); },
         ZHex("03 47 83 00 0b 1170 012c")},
        {"OdczytCzestotliwosciZQ", [](TFkomunikacja& k, const TParamTrans& t) { int32_t c; return OdczytCzestotliwosciZQ(k, c, AdresZQ, Seryjny, t); },
         ZHex("03 46 82 00 09 1170")},
        {"CzytajSetupZQ", [](TFkomunikacja& k, const TParamTrans& t) { TKonfigZQ d; return CzytajSetupZQ(k, d, AdresZQ, Seryjny, t); },
         ZHex("03 46 fa 00 09 1170")},
        {"OdczytajSetupZQ", [](TFkomunikacja& k, const TParamTrans& t) { QByteArray d; return OdczytajSetupZQ(k, d, AdresZQ, Seryjny, t); },
         ZHex("03 46 84 00 09 1170")},
        {"ZapiszSetupZQ", [](TFkomunikacja& k, const TParamTrans& t) { return ZapiszSetupZQ(k, QByteArray(300, 'x'), AdresZQ, Seryjny, t); },
         ZHex("03 47 84 00 cc 1170") + QByteArray(195, 'x')},
        {"CzytajNaglowkiZQ", [](TFkomunikacja& k, const TParamTrans& t) { TOpisyZQ o; return CzytajNaglowkiZQ(k, o, AdresZQ, Seryjny, t); },
         ZHex("03 46 86 00 09 1170")},
        {"ZapiszNaglowkiZQ", [](TFkomunikacja& k, const TParamTrans& t) { return ZapiszNaglowkiZQ(k, QByteArray(195, 'n'), AdresZQ, Seryjny, t); },
         ZHex("03 47 86 00 cc 1170") + QByteArray(195, 'n')},
        {"CzytajNazwyZQ", [](TFkomunikacja& k, const TParamTrans& t) { TOpisyZQ o; return CzytajNazwyZQ(k, o, AdresZQ, Seryjny, t); },
         ZHex("03 46 85 00 09 1170")},
        {"ZapiszNazwyZQ", [](TFkomunikacja& k, const TParamTrans& t) { return ZapiszNazwyZQ(k, QByteArray(245, 'm'), AdresZQ, Seryjny, t); },
         ZHex("03 47 85 00 fe 1170") + QByteArray(245, 'm')},
        {"WyslijAlarmZQ", [](TFkomunikacja& k, const TParamTrans& t) { return WyslijAlarmZQ(k, 300, -250, 800, 200, 1, 0, 0, 2, AdresZQ, Seryjny, t); },
         ZHex("03 47 29 00 16 1170 02 0001 01 012c ff06 00 0320 00c8")},
        {"ZmienJednoskeZQ", [](TFkomunikacja& k, const TParamTrans& t) { return ZmienJednoskeZQ(k, AdresZQ, 1, Seryjny, t); },
         ZHex("03 47 0b 00 0a 1170 01")},
        {"NacisnijPrzyciskZQ", [](TFkomunikacja& k, const TParamTrans& t) { return NacisnijPrzyciskZQ(k, '5', AdresZQ, Seryjny, t); },
         ZHex("03 47 98 00 0a 1170 35")},
        {"ZrzutEkranuZQ", [](TFkomunikacja& k, const TParamTrans& t) { QString e; return ZrzutEkranuZQ(k, e, AdresZQ, Seryjny, t); },
         ZHex("03 46 83 00 09 1170")},
        {"CzytajNrSeryjnyZQ", [](TFkomunikacja& k, const TParamTrans& t) { int32_t n; return CzytajNrSeryjnyZQ(k, n, AdresZQ, t); },
         ZHex("03 46 97 00 07")},
        {"AktualnaStronaIProbkaZQTV", [](TFkomunikacja& k, const TParamTrans& t) { TStronaKlempos s; return AktualnaStronaIProbkaZQTV(k, s, AdresZQTV, t); },
         ZHex("06 44 06 00 07")},
        {"CzytajRejestracjeZQTV", [](TFkomunikacja& k, const TParamTrans& t) { QByteArray s; return CzytajRejestracjeZQTV(k, s, 5, AdresZQTV, t); },
         ZHex("06 44 01 00 09 0005")},
        {"OdczytajCzasZQTV", [](TFkomunikacja& k, const TParamTrans& t) { QDateTime c; return OdczytajCzasZQTV(k, c, AdresZQTV, t); },
         ZHex("06 46 1e 00 07")},
        {"ZapiszCzasZQTV", [](TFkomunikacja& k, const TParamTrans& t) { return ZapiszCzasZQTV(k, ChwilaZapisu, AdresZQTV, t); },
         ZHex("06 47 01 00 0d 18 03 0f 0a 1e 05")},
        {"CzytajBiezaceZQTV16", [](TFkomunikacja& k, const TParamTrans& t) { QByteArray c; return CzytajBiezaceZQTV16(k, c, AdresZQTV, t); },
         ZHex("06 46 00 00 07")},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        // Without this the frames of earlier rows would be counted too. The devices themselves are
        // not reset between rows, which the checks after the loop rely on.
        sim.wyczyscOdebrane();
        EXPECT_EQ(w.wywolaj(*kom, trans), Kod::OK);
        ASSERT_EQ(sim.odebrane().size(), 1u);
        EXPECT_EQ(ostatnie(), w.zadanie);
    }
    // What the writes left in the recorder.
    const StanZQ s = zq->stan(AdresZQ);
    // The table writes the clock, interval, unit and key once each and erases once, so these
    // values also show that no command was carried out twice.
    EXPECT_EQ(s.zapisanyZegar, ZHex("18 03 0f 0a 1e 05"));
    EXPECT_EQ(s.interwal, 300);
    EXPECT_EQ(s.jednostka, 1);
    EXPECT_EQ(s.klawisze, std::vector<uint8_t>{'5'});
    EXPECT_EQ(s.ileKasowan, 1);
}

// ---- what the commands hand back ------------------------------------------------------------------

TEST_F(StanowiskoZQ, OdczytyOddajaOdpowiedzWedlugUkladu) {
    TDaneQVT d;
    ASSERT_EQ(OdczytajCzujnikZQ(*kom, d, AdresZQ, 3, Seryjny, trans), Kod::OK);
    EXPECT_DOUBLE_EQ(d.wilg, 55.0);
    EXPECT_DOUBLE_EQ(d.temperatura, 23.0);
    EXPECT_TRUE(d.Drzwi);

    TStronaKlempos s;
    ASSERT_EQ(AktualnaStronaIProbkaZQ(*kom, s, AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(s.nr_strony, 258);
    EXPECT_EQ(s.nrprobki, 5);

    QByteArray strona;
    // The length 0x0113 = 275 is that of the frame on the line, 5 + 2 + 266 + 2. The page handed
    // back has its data straight after the header, at byte 5, because the serial number has been
    // taken out.
    ASSERT_EQ(CzytajRejestracjeZQ(*kom, strona, 258, AdresZQ, Seryjny, trans), Kod::OK);
    ASSERT_EQ(strona.size(), DlugoscStronyZQ);
    EXPECT_EQ(strona.left(5), ZHex("03 44 01 01 13"));
    EXPECT_EQ(strona.mid(5, 266), QByteArray(266, 'p'));

    QDateTime c;
    ASSERT_EQ(OdczytajCzasZQ(*kom, c, AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(c, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));

    int32_t interwal = 0;
    ASSERT_EQ(OdczytCzestotliwosciZQ(*kom, interwal, AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(interwal, 1);  // a stored 0 reads as 1

    QByteArray setup;
    ASSERT_EQ(OdczytajSetupZQ(*kom, setup, AdresZQ, Seryjny, trans), Kod::OK);
    // Unlike a page, the set-up block comes back as the whole frame, serial number and CRC
    // included, so its data start at byte 7.
    EXPECT_EQ(setup.size(), 204);
    EXPECT_EQ(setup.mid(7, 195), QByteArray(195, 's'));

    TOpisyZQ op;
    ASSERT_EQ(CzytajNaglowkiZQ(*kom, op, AdresZQ, Seryjny, trans), Kod::OK);
    // Headers end at n[4]. Entry n[5] must stay empty, as that is where the decoder test starts
    // placing the name texts.
    EXPECT_EQ(op.n[4], QString(16, 'h'));
    EXPECT_TRUE(op.n[5].isEmpty());

    QString ekran;
    ASSERT_EQ(ZrzutEkranuZQ(*kom, ekran, AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(ekran, "Ekran  " + QString(33, 'e'));

    int32_t nr = 0;
    ASSERT_EQ(CzytajNrSeryjnyZQ(*kom, nr, AdresZQ, trans), Kod::OK);
    // The device knows only the 16 bits, so the answer is 4464 and not the 70000 used for
    // addressing.
    EXPECT_EQ(nr, 0x1170);

    ASSERT_EQ(AktualnaStronaIProbkaZQTV(*kom, s, AdresZQTV, trans), Kod::OK);
    EXPECT_EQ(s.nr_strony, 258);
    EXPECT_EQ(s.nrprobki, 5);
    ASSERT_EQ(CzytajRejestracjeZQTV(*kom, strona, 5, AdresZQTV, trans), Kod::OK);
    EXPECT_EQ(strona.size(), DlugoscOdpowiedziStronyZQTV);
    // Controller answers hold no serial number, so the page data stand at byte 5 without anything
    // being removed.
    EXPECT_EQ(strona.mid(5, 266), QByteArray(266, 'q'));
    ASSERT_EQ(OdczytajCzasZQTV(*kom, c, AdresZQTV, trans), Kod::OK);
    EXPECT_EQ(c, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    QByteArray biezace;
    ASSERT_EQ(CzytajBiezaceZQTV16(*kom, biezace, AdresZQTV, trans), Kod::OK);
    EXPECT_EQ(biezace.size(), DlugoscOdpowiedziBiezacychZQTV);
}

TEST_F(StanowiskoZQ, EchoFunkcjiIPodkomendy) {
    // Page pointer and page answered under another function code.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("03 44 03")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(AdresZQ, 'F', 0x03, ZHex("1170 0005 0102")); return o; }, -1});
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("03 44 01")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(AdresZQ, 'F', 0x01, ZHex("1170") + QByteArray(266, 'r')); return o; }, -1});
    // Starting values that differ from the answer's 258 and 5, so a pointer stored in spite of the
    // wrong function code would be seen.
    TStronaKlempos s{7, 8};
    EXPECT_EQ(AktualnaStronaIProbkaZQ(*kom, s, AdresZQ, Seryjny, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(s.nr_strony, 7);
    EXPECT_EQ(s.nrprobki, 8);
    QByteArray strona;
    EXPECT_EQ(CzytajRejestracjeZQ(*kom, strona, 1, AdresZQ, Seryjny, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(strona.size(), DlugoscStronyZQ);  // handed back all the same
    // The answer had 1170 before these bytes, so the serial number is removed even when the
    // function code is wrong.
    EXPECT_EQ(strona.mid(5, 3), "rrr");

    // Configuration header under another sub-command.
    zq->zmien(AdresZQ, [](StanZQ& z) { z.podkomendaSetupu = 0xFB; });
    TKonfigZQ k;
    k.wersja = "bez";
    // A wrong sub-command is reported as a short answer, not as a missing function echo, and the
    // record keeps its old version text.
    EXPECT_EQ(CzytajSetupZQ(*kom, k, AdresZQ, Seryjny, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(k.wersja, "bez");
    zq->zmien(AdresZQ, [](StanZQ& z) { z.podkomendaSetupu = 0xFA; });
    EXPECT_EQ(CzytajSetupZQ(*kom, k, AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(k.wersja, "1.2");
}

// A clock that arrives in a good frame but names no real date has its own result code, so it can
// be told from a transmission error. Both devices must keep to this, each with its own byte order.
TEST_F(StanowiskoZQ, ZegarBezPoprawnejDatyDaje6IZostawiaCzas) {
    zq->zmien(AdresZQ, [](StanZQ& z) { z.zegar = {15, 24, 0, 10, 30, 0}; });  // month 0
    zq->zmien(AdresZQTV, [](StanZQ& z) { z.zegar = {24, 2, 30, 10, 30, 0}; });  // 30 February
    QDateTime c = ChwilaZapisu;
    EXPECT_EQ(OdczytajCzasZQ(*kom, c, AdresZQ, Seryjny, trans), Kod::ZlyZegar);
    EXPECT_EQ(c, ChwilaZapisu);
    EXPECT_EQ(OdczytajCzasZQTV(*kom, c, AdresZQTV, trans), Kod::ZlyZegar);
    EXPECT_EQ(c, ChwilaZapisu);
}

// The length field is fixed at 195 or 245 data bytes, so a shorter block would leave the recorder
// waiting for the rest. The command refuses it before sending, and the empty request list proves
// it.
TEST_F(StanowiskoZQ, BlokKrotszyNizPoleDlugosciNieWychodzi) {
    EXPECT_EQ(ZapiszNaglowkiZQ(*kom, QByteArray(194, 'n'), AdresZQ, Seryjny, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszNazwyZQ(*kom, QByteArray(244, 'n'), AdresZQ, Seryjny, trans), Kod::KrotkaOdpowiedz);
    EXPECT_TRUE(sim.odebrane().empty());
    // A longer block sends its first 195 or 245 bytes; the set-up block is padded instead.
    EXPECT_EQ(ZapiszNazwyZQ(*kom, QByteArray(250, 'n'), AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(zq->stan(AdresZQ).nazwy, QByteArray(245, 'n'));
    // An empty set-up is not refused: it overwrites all 195 bytes in the recorder with zeros. A
    // caller that failed to read the block first must not pass the empty result on.
    EXPECT_EQ(ZapiszSetupZQ(*kom, {}, AdresZQ, Seryjny, trans), Kod::OK);
    EXPECT_EQ(zq->stan(AdresZQ).setup, QByteArray(195, '\0'));
}

TEST_F(StanowiskoZQ, RejestratorOInnymNumerzeSeryjnymMilczy) {
    // The recorder does not answer a foreign serial number, so the first call has to wait out the
    // read time-out.
    KrotkiCzasOdczytu();
    TDaneQVT d;
    // 70001 is sent as 0x1171, which the recorder does not accept. Adding 0x10000 gives 0x21170,
    // whose low word is again 0x1170, so that call succeeds.
    EXPECT_EQ(OdczytajCzujnikZQ(*kom, d, AdresZQ, 3, Seryjny + 1, trans), Kod::BrakOdpowiedzi);
    EXPECT_EQ(OdczytajCzujnikZQ(*kom, d, AdresZQ, 3, Seryjny + 0x10000, trans), Kod::OK);  // only 16 bits travel
}

// ---- the input-reading entry point ------------------------------------------------------------------

TEST_F(StanowiskoZQ, WejscieDwustanoweIPorazka) {
    // For inputs above 10 the entry point sets the door from the value and not from the status: it
    // is open when the value rounds to 1.
    struct {
        int wejscie;
        bool drzwi;
    } const tabela[] = {{11, true}, {12, false}};  // 1.4 rounds to 1; 1.5 rounds to 2
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.wejscie);
        TDaneQVT d;
        // A leftover value, to show that the entry point clears the battery signal on success.
        d.sygnal_bateria = 9;
        ASSERT_EQ(OdczytajCzujnikZQPonow(d, AdresZQ, uint8_t(w.wejscie), Seryjny, trans), Kod::OK);
        EXPECT_EQ(d.Drzwi, w.drzwi);
        EXPECT_EQ(d.typ_jednostki, 20);
        EXPECT_EQ(d.czas_odczytu, teraz);
        EXPECT_EQ(d.sygnal_bateria, 0);
    }
    // An input of 10 keeps what the answer says.
    zq->zmien(AdresZQ, [](StanZQ& z) { z.wejscia[10] = WejscieZQ{1, 10, 0x90, 0}; });
    TDaneQVT d;
    ASSERT_EQ(OdczytajCzujnikZQPonow(d, AdresZQ, 10, Seryjny, trans), Kod::OK);
    EXPECT_TRUE(d.Drzwi);
    EXPECT_EQ(d.typ_jednostki, 1);

    Milczy(10);
    // The record starts with an open door and an old time, so the checks show that a failed read
    // replaces both. The two values become -100000, apart from the -200000 and -400000 that a
    // received answer can give, and the reading time is set even though nothing was read.
    d = TDaneQVT{};
    d.Drzwi = true;
    d.czas_odczytu = ChwilaZapisu;
    EXPECT_EQ(OdczytajCzujnikZQPonow(d, AdresZQ, 11, Seryjny, trans), Kod::BrakOdpowiedzi);
    EXPECT_DOUBLE_EQ(d.temperatura, -100000);
    EXPECT_DOUBLE_EQ(d.wilg, -100000);
    EXPECT_FALSE(d.Drzwi);
    EXPECT_EQ(d.typ_jednostki, 20);
    EXPECT_EQ(d.czas_odczytu, teraz);
}

// ---- every entry point: tries, pauses and read time-out by its group ------------------------------

using PunktWejscia = PunktWejsciaRodziny;

// Each row is a call that succeeds against the devices from SetUp: the pages asked for exist, and
// the name and header blocks have their full 245 and 195 bytes. A shorter block would be refused
// before sending, leaving no tries to count. The parameters come by value, so a row cannot alter
// them for the next.
const PunktWejscia punkty[] = {
    {"OdczytajCzujnikZQPonow", [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikZQPonow(d, AdresZQ, 3, Seryjny, t); }},
    {"AktualnaStronaIProbkaZQPonow", [](TParamTrans t) { TStronaKlempos s; return AktualnaStronaIProbkaZQPonow(s, AdresZQ, Seryjny, t); }},
    {"CzytajRejestracjeZQPonow", [](TParamTrans t) { QByteArray s; return CzytajRejestracjeZQPonow(s, 258, AdresZQ, Seryjny, t); }},
    {"KasujRejestracjeZQPonow", [](TParamTrans t) { return KasujRejestracjeZQPonow(AdresZQ, Seryjny, t); }},
    {"OdczytajCzasZQPonow", [](TParamTrans t) { QDateTime c; return OdczytajCzasZQPonow(c, AdresZQ, Seryjny, t); }},
    {"ZapiszCzasZQPonow", [](TParamTrans t) { return ZapiszCzasZQPonow(ChwilaZapisu, AdresZQ, Seryjny, t); }},
    {"ZapisCzestotliwosciZQPonow", [](TParamTrans t) { return ZapisCzestotliwosciZQPonow(5, AdresZQ, Seryjny, t); }},
    {"CzytajSetupZQPonow", [](TParamTrans t) { TKonfigZQ k; return CzytajSetupZQPonow(k, AdresZQ, Seryjny, t); }},
    {"OdczytajSetupZQPonow", [](TParamTrans t) { QByteArray s; return OdczytajSetupZQPonow(s, AdresZQ, Seryjny, t); }},
    {"ZapiszSetupZQPonow", [](TParamTrans t) { return ZapiszSetupZQPonow("abc", AdresZQ, Seryjny, t); }},
    {"CzytajNaglowkiZQPonow", [](TParamTrans t) { TOpisyZQ o; return CzytajNaglowkiZQPonow(o, AdresZQ, Seryjny, t); }},
    {"ZapiszNaglowkiZQPonow", [](TParamTrans t) { return ZapiszNaglowkiZQPonow(QByteArray(195, ' '), AdresZQ, Seryjny, t); }},
    {"CzytajNazwyZQPonow", [](TParamTrans t) { TOpisyZQ o; return CzytajNazwyZQPonow(o, AdresZQ, Seryjny, t); }},
    {"ZapiszNazwyZQPonow", [](TParamTrans t) { return ZapiszNazwyZQPonow(QByteArray(245, ' '), AdresZQ, Seryjny, t); }},
    {"WyslijAlarmZQPonow", [](TParamTrans t) { return WyslijAlarmZQPonow(300, -250, 800, 200, 1, 1, 5, 3, AdresZQ, Seryjny, t); }},
    {"ZmienJednoskeZQPonow", [](TParamTrans t) { return ZmienJednoskeZQPonow(AdresZQ, 1, Seryjny, t); }},
    {"NacisnijPrzyciskZQPonow", [](TParamTrans t) { return NacisnijPrzyciskZQPonow('1', AdresZQ, Seryjny, t); }},
    {"ZrzutEkranuZQPonow", [](TParamTrans t) { QString e; return ZrzutEkranuZQPonow(e, AdresZQ, Seryjny, t); }},
    {"AktualnaStronaIProbkaZQTVPonow", [](TParamTrans t) { TStronaKlempos s; return AktualnaStronaIProbkaZQTVPonow(s, AdresZQTV, t); }},
    {"CzytajRejestracjeZQTVPonow", [](TParamTrans t) { QByteArray s; return CzytajRejestracjeZQTVPonow(s, 5, AdresZQTV, t); }},
    {"OdczytajCzasZQTVPonow", [](TParamTrans t) { QDateTime c; return OdczytajCzasZQTVPonow(c, AdresZQTV, t); }},
    {"ZapiszCzasZQTVPonow", [](TParamTrans t) { return ZapiszCzasZQTVPonow(ChwilaZapisu, AdresZQTV, t); }},
    {"CzytajBiezaceZQTV16Ponow", [](TParamTrans t) { QByteArray c; return CzytajBiezaceZQTV16Ponow(c, AdresZQTV, t); }},
};

// Runs the table on StanowiskoZQ, so the calls meet the recorder and controller set up above. A
// new entry point needs only a row in punkty to come under the same checks.
PAVONA_PUNKTY_WEJSCIA_RODZINY(PunktyWejsciaZQ, StanowiskoZQ, punkty);

}  // namespace
