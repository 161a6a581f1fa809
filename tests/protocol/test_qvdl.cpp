// QVDL cable-bus and QVSA controllers: the per-sensor decoder of the registers answer, the QVSA live
// state, the commands' frames and checks and their entry points against the simulated controllers.

#include "komendyqvdl.h"
#include "ponowqvdl.h"
#include "stanowiskorejestratorow.h"
#include "tabelaponawiania.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;

namespace {

// A registers answer with the block of sensor n and its door bit.
QByteArray Rejestry(int n, const char* blokHex, bool drzwiOtwarte = false) {
    // Ramka puts 5 header bytes before the data and 2 CRC bytes after it, so a 412-byte answer
    // holds 412 - 7 data bytes and answer byte i sits at d[i - 5].
    QByteArray d(412 - 7, '\0');
    // Bytes 22 to 25 hold one door bit for each of 32 sensors. A set bit means closed, so 0xFF in
    // all four starts with every door shut.
    for (int i = 22; i <= 25; ++i) d[i - 5] = char(0xFF);
    // For n = 9 this picks byte 22 + 8 / 8 = 23 and bit 0, giving 0xFE: that one door open, its
    // seven neighbours still closed.
    if (drzwiOtwarte) d[22 + (n - 1) / 8 - 5] = char(~(1 << ((n - 1) % 8)));
    const QByteArray b = ZHex(blokHex);
    // Blocks start 8 bytes apart but the rows supply 7 bytes, so the replaced length must equal
    // the block's or the frame would change size. Sensor 32 starts at byte 403 and ends at 409,
    // just before the CRC.
    d.replace(155 + 8 * (n - 1) - 5, int(b.size()), b);
    return Ramka(1, 0x46, 0x00, d);
}

// One decoder case. A jedn1 or jedn2 of -1 stands for a unit field the decoder must leave as it
// was. The expected values include the markers -200000 (channel without a value) and -100000 (no
// reading).
struct WierszKablowej {
    const char* opis;
    int n, typ;
    const char* blok;  // status, unit 1, value 1, unit 2, value 2
    int wynik;
    double temperatura, wilg;
    int jedn1, jedn2;
    bool zamienione;
};

TEST(DekoderKablowej, Tabela) {
    // In a unit byte the high digit is the unit and the low digit the decimal places: 0x23 with
    // 0x04D2 (1234) gives unit 2 and 1.234, while 0x00 with 0x0064 gives 10.0. The pulse counter
    // joins both values, the second as the high word: 2 * 65536 + 1 = 131073.
    const WierszKablowej tabela[] = {
        {"QVT tenths", 1, 1, "10000100" "2000C8", 0, 25.6, 20.0, 0, 2, false},
        {"channel absent", 5, 3, "1000F448" "2001F4", 0, -200000.0, 50.0, 0, 2, false},
        {"QVADC 3 decimals, humidity on channel 1: swapped", 9, 8, "102304D2" "000064", 0, 10.0, 1.234, 0, 2, true},
        {"QVADC 0 decimals read as 1", 2, 8, "10000064" "107FFF", 0, 10.0, -200000.0, 0, 1, false},
        {"QVADC no value", 2, 8, "10017FFF" "000001", 0, -200000.0, 0.1, 0, 0, false},
        {"flow keeps its channels", 4, 16, "10200064" "000001", 0, 10.0, 0.1, 21, 0, false},
        {"pulse counter", 3, 17, "10000001" "000002", 0, 131073.0, -200000.0, 19, 0, false},
        {"status 0x11 unreadable", 6, 3, "11000100" "200100", 3, -100000.0, -100000.0, -1, -1, false},
        {"status 0x00 unreadable", 6, 3, "00000100" "200100", 3, -100000.0, -100000.0, -1, -1, false},
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        // 77 is a unit no row expects, so the two unreadable-status rows can show that the decoder
        // did not write the unit fields.
        d.typ_jednostki = 77;
        d.typ_jednostki2 = 77;
        EXPECT_EQ(DekodujOdczytZCentralkiKablowej(w.n, d, Rejestry(w.n, w.blok), w.typ), w.wynik) << w.opis;
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << w.opis;
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg) << w.opis;
        EXPECT_EQ(d.typ_jednostki, w.jedn1 < 0 ? 77 : w.jedn1) << w.opis;
        EXPECT_EQ(d.typ_jednostki2, w.jedn2 < 0 ? 77 : w.jedn2) << w.opis;
        EXPECT_EQ(d.ZamienioneJednostki, w.zamienione) << w.opis;
    }
}

TEST(DekoderKablowej, DrzwiCzujnikaDziewiatego) {
    // Sensor 9: door bit 0 of byte 23, block from byte 219.
    QByteArray r = Rejestry(9, "10000100" "2000C8");
    // 155 + 8 * (9 - 1) = 219, which pins the block position Rejestry uses before the door checks
    // rely on it.
    EXPECT_EQ(Bajt(r, 219), 0x10);
    TDaneQVT d;
    ASSERT_EQ(DekodujOdczytZCentralkiKablowej(9, d, r, 3), Kod::OK);
    EXPECT_FALSE(d.Drzwi);
    // The frame is edited in place and its CRC is not rebuilt. The decoder still returns OK, so
    // checking the CRC is not its job.
    r[23] = char(0xFE);
    ASSERT_EQ(DekodujOdczytZCentralkiKablowej(9, d, r, 3), Kod::OK);
    EXPECT_TRUE(d.Drzwi);
    r[23] = char(0xFF);
    // Byte 22 at zero opens sensors 1 to 8. Sensor 9 must stay closed, which fails if the byte
    // index ignores (n - 1) / 8.
    r[22] = char(0x00);  // another sensor's bits
    ASSERT_EQ(DekodujOdczytZCentralkiKablowej(9, d, r, 3), Kod::OK);
    EXPECT_FALSE(d.Drzwi);
}

// Sensor numbers outside 1 to 32 and answers under 412 bytes set both values to -100000 but leave
// the door and the unit alone. The frame has door 1 open, so a decoder that read the door before
// checking the length would turn Drzwi true in the 411-byte row.
TEST(DekoderKablowej, CzujnikPozaUklademNicNieDekoduje) {
    const QByteArray r = Rejestry(1, "10000100" "2000C8", true);
    struct W {
        int n;
        QByteArray odp;
    } tabela[] = {{0, r}, {33, r}, {1, r.left(411)}, {1, {}}};
    for (const auto& w : tabela) {
        TDaneQVT d;
        d.Drzwi = false;
        d.typ_jednostki = 5;
        EXPECT_EQ(DekodujOdczytZCentralkiKablowej(w.n, d, w.odp, 3), Kod::KrotkaOdpowiedz) << w.n;
        EXPECT_EQ(d.temperatura, -100000.0);
        EXPECT_EQ(d.wilg, -100000.0);
        EXPECT_FALSE(d.Drzwi);
        EXPECT_EQ(d.typ_jednostki, 5);
    }
    // The record byte count has no error code of its own: a sensor past 32 or an answer too short
    // to hold the field yields 0.
    EXPECT_EQ(BajtyRejestracjiQVDL(r, 33), 0u);
    EXPECT_EQ(BajtyRejestracjiQVDL(r.left(20), 1), 0u);
}

// Builds the 72-byte live state. Temperatures and pressure are in tenths and humidity in whole
// percent; diody and we go in as raw bit masks.
QByteArray StanQVSA(int16_t t, int16_t tPar, uint8_t wilg, uint8_t cisn, uint8_t diody, uint8_t we) {
    QByteArray d(72 - 7, '\0');
    // Lets the lines below use answer byte numbers, as the decoder's layout does, by taking off
    // the 5 header bytes.
    auto b = [&](int i) -> char& { return d[i - 5]; };
    // The cast to uint16_t keeps the sign bits in the high byte: -185 is 0xFF47, sent as FF then
    // 47.
    b(5) = char(uint16_t(t) >> 8), b(6) = char(t & 0xFF);
    b(7) = char(uint16_t(tPar) >> 8), b(8) = char(tPar & 0xFF);
    b(9) = char(wilg), b(10) = char(cisn);
    // 0x0032 is 50 tenths, read back below as the set chamber temperature 5.0.
    b(11) = char(0x00), b(12) = char(0x32);
    b(17) = char(diody), b(18) = char(we);
    // Year without the century, month, day, hour, minute, second, in plain binary: 24 is decoded
    // as 2024.
    const char zegar[6] = {24, 6, 10, 8, 30, 5};
    for (int i = 0; i < 6; ++i) b(22 + i) = zegar[i];
    b(31) = char(0xDC);  // 220 record bytes
    b(37) = char(0x01), b(38) = char(0x02);
    return Ramka(1, 0x46, 0x00, d);
}

TEST(DekoderQVSA, KomoraIParownik) {
    const QDateTime teraz(QDate(2024, 6, 10), QTime(9, 0));
    TDaneQVT d;
    TDaneQVSA s;
    // The second argument picks the measurement: 1 gives chamber temperature and humidity, 2 gives
    // evaporator temperature and pressure. Both come from the same answer, so the s fields checked
    // below do not depend on it.
    ASSERT_TRUE(DekodujQVSA(StanQVSA(-185, 42, 75, 3, 0x81, 0x01), 1, false, teraz, d, s));
    EXPECT_DOUBLE_EQ(d.temperatura, -18.5);
    EXPECT_DOUBLE_EQ(d.wilg, 75.0);
    EXPECT_EQ(d.typ_jednostki2, 2);
    EXPECT_TRUE(d.Drzwi);  // bit 5 of byte 18 clear
    EXPECT_EQ(d.Diody, 0x81);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_TRUE(s.Dioda_sprezarka && s.Dioda_alarm && !s.Dioda_T);
    EXPECT_TRUE(s.WE_sprezarka && !s.drzwi);
    EXPECT_EQ(s.Reg_adres, 220);
    EXPECT_EQ(s.Wersja, 0x0102);
    EXPECT_DOUBLE_EQ(s.ZadTempKomory, 5.0);
    EXPECT_EQ(s.DataCzas, QDateTime(QDate(2024, 6, 10), QTime(8, 30, 5)));

    // d and s are reused without a reset, so every call must overwrite what the last one left.
    // Here 42 becomes 4.2, pressure 3 becomes 0.3, and bit 5 set (0x20) means the door is closed.
    ASSERT_TRUE(DekodujQVSA(StanQVSA(-185, 42, 75, 3, 0, 0x20), 2, false, teraz, d, s));
    EXPECT_DOUBLE_EQ(d.temperatura, 4.2);
    EXPECT_DOUBLE_EQ(d.wilg, 0.3);
    EXPECT_EQ(d.typ_jednostki2, 3);
    EXPECT_FALSE(d.Drzwi);
    // With the third argument true, a pressure of 3 counts as not measured (-400000), while 5
    // still gives 0.5. The same 3 gave 0.3 above with the argument false.
    ASSERT_TRUE(DekodujQVSA(StanQVSA(-185, 42, 75, 3, 0, 0), 2, true, teraz, d, s));
    EXPECT_DOUBLE_EQ(d.wilg, -400000.0);
    ASSERT_TRUE(DekodujQVSA(StanQVSA(-185, 42, 75, 5, 0, 0), 2, true, teraz, d, s));
    EXPECT_DOUBLE_EQ(d.wilg, 0.5);
    ASSERT_TRUE(DekodujQVSA(StanQVSA(-185, 42, 75, 4, 0, 0x20), 1, true, teraz, d, s));
    EXPECT_FALSE(d.Drzwi);
}

TEST(DekoderQVSA, BrakSondyINiemierzone) {
    const QDateTime teraz(QDate(2024, 6, 10), QTime(9, 0));
    TDaneQVT d;
    TDaneQVSA s;
    // Two different markers: -3000 tenths is an absent probe and gives -200000, while a humidity
    // of 120 gives -400000, not measured. For the evaporator, 1200 tenths also gives -400000.
    ASSERT_TRUE(DekodujQVSA(StanQVSA(-3000, 1200, 120, 0, 0, 0), 1, false, teraz, d, s));
    EXPECT_DOUBLE_EQ(d.temperatura, -200000.0);
    EXPECT_DOUBLE_EQ(d.wilg, -400000.0);
    ASSERT_TRUE(DekodujQVSA(StanQVSA(0, 1200, 0, 0, 0, 0), 2, false, teraz, d, s));
    EXPECT_DOUBLE_EQ(d.temperatura, -400000.0);
    // An invalid clock only clears the clock.
    QByteArray z = StanQVSA(10, 10, 10, 10, 0, 0);
    // Byte 23 is the month. The CRC is rebuilt after the edit so that the month is the one thing
    // wrong with the frame.
    z[23] = char(13);
    devsim::PoprawCRC(z);
    ASSERT_TRUE(DekodujQVSA(z, 1, false, teraz, d, s));
    EXPECT_FALSE(s.DataCzas.isValid());
    TDaneQVT e;
    e.temperatura = 3;
    // One byte short is refused and the old temperature stays. The cable-bus decoder differs: it
    // writes -100000 on a short answer.
    EXPECT_FALSE(DekodujQVSA(z.left(71), 1, false, teraz, e, s));
    EXPECT_EQ(e.temperatura, 3);
}

class KontroleryNaLinii : public StanowiskoRejestratorow {
protected:
    void SetUp() override {
        // The base stand has to be set up before controllers are added to it. Addresses 2 and 3
        // are what the tests and the punkty table below expect.
        StanowiskoRejestratorow::SetUp();
        rej->dodaj(2, devsim::RodzajRejestratora::QVDL);
        rej->dodaj(3, devsim::RodzajRejestratora::QVSA);
    }
};

TEST_F(KontroleryNaLinii, RamkiZadan) {
    QByteArray data;
    ASSERT_EQ(OdczytajRejestracjeQVDLPonow(data, 7, 1, 2, trans), Kod::OK);
    // The sensor number 7 travels as the last data byte; the expected frame also fixes the
    // address, function letter and sub-code.
    EXPECT_EQ(sim.odebrane().back(), Ramka(2, 'D', 0x01, ZHex("0001000107")));
    EXPECT_EQ(data.size(), 276);
    ASSERT_EQ(PotwierdzenieRejestryQVDLPonow(7, 2, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), Ramka(2, 'D', 0x02, ZHex("07")));
    ASSERT_EQ(OdczytajRejestracjeQVSAPonow(data, 258, 3, trans), Kod::OK);
    // 258 is 0x0102, chosen because its two bytes differ: a swapped byte order would show, which a
    // number under 256 in the wrong width might not.
    EXPECT_EQ(sim.odebrane().back(), Ramka(3, 'D', 0x01, ZHex("00010102")));
    EXPECT_EQ(data.size(), 275);
    ASSERT_EQ(ZapiszCzasCentralkiQVDLPonow(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)), 2, trans), Kod::OK);
    // The clock goes out in plain binary, not BCD: 24, 2, 29, 23, 59, 58 are 18 02 1D 17 3B 3A.
    EXPECT_EQ(sim.odebrane().back(), Ramka(2, 'G', 0x06, ZHex("18021D173B3A")));
    EXPECT_EQ(rej->stan(2).zegar, (std::array<uint8_t, 6>{24, 2, 29, 23, 59, 58}));

    // The setup writes send the edited answer's bytes 5 to 132 (QVDL) and 5 to 125 (QVSA).
    QByteArray setup(136, '\0');
    // Each byte equals its own index, so a slice that starts one byte early or late cannot match
    // the expected frame.
    for (int i = 0; i < setup.size(); ++i) setup[i] = char(i);
    ASSERT_EQ(ZapiszSetupQVDLPonow(setup, 2, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), Ramka(2, 'G', 0x05, setup.mid(5, 128)));
    ASSERT_EQ(ZapiszSetupQVSAPonow(setup.left(135), 3, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), Ramka(3, 'G', 0x05, setup.mid(5, 121)));
    ASSERT_EQ(SzukanieCzujnikowQVDLPonow(1, 2, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), Ramka(2, 'G', 0x0C, ZHex("01")));
}

TEST_F(KontroleryNaLinii, StronaInnegoCzujnikaDajeTrzy) {
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("0244")), [](const QByteArray&) {
                         QByteArray d(276 - 7, '\0');
                         // The test asks for sensor 7 and the rule answers for sensor 8 in an
                         // otherwise well-formed frame, so the sensor byte alone causes the error.
                         d[4] = char(8);  // answer byte 9: sensor 8
                         devsim::Odpowiedz o;
                         o.bajty = Ramka(2, 'D', 0x01, d);
                         return o;
                     }});
    QByteArray data;
    EXPECT_EQ(OdczytajRejestracjeQVDL(*kom, data, 7, 0, 2, trans), Kod::KrotkaOdpowiedz);
    // The buffer is filled even on failure, so a caller must go by the returned code and not by
    // the size of the data.
    EXPECT_EQ(data.size(), 276) << "the answer is handed out all the same";
}

TEST_F(KontroleryNaLinii, PotwierdzenieBezEchaFunkcji) {
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("0344")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         // The request carries 'D' and the answer 'F'. Both confirmations go to
                         // address 3, so one rule serves the QVSA and the QVDL command.
                         o.bajty = Ramka(3, 'F', 0x02, {});
                         return o;
                     }});
    EXPECT_EQ(PotwierdzenieRejestryQVSA(*kom, 3, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(PotwierdzenieRejestryQVDL(*kom, 1, 3, trans), Kod::BrakEchaFunkcji);
}

TEST_F(KontroleryNaLinii, OdczytQVSAPoNieudanychProbach) {
    // Ten silent answers are more than the call can use up. The three frames counted at the end
    // are its own limit of attempts.
    Milczy(10);
    TDaneQVT d;
    TDaneQVSA s;
    d.sygnal_bateria = 9;
    EXPECT_EQ(OdczytajQVSAPonow(d, s, 3, trans, 1), Kod::BrakOdpowiedzi);
    EXPECT_EQ(d.temperatura, -100000.0);
    EXPECT_EQ(d.wilg, -100000.0);
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_EQ(sim.odebrane().size(), 3u);
}

TEST_F(KontroleryNaLinii, OdczytQVSAWilgotnoscZeroNieMierzona) {
    // The state array is indexed by answer byte number, as in StanQVSA: 0x0064 is 100 tenths, and
    // byte 9 is the humidity.
    rej->zmien(3, [](devsim::Rejestrator& r) {
        r.stan[5] = char(0x00);
        r.stan[6] = char(0x64);
        r.stan[9] = char(0);
    });
    TDaneQVT d;
    TDaneQVSA s;
    ASSERT_EQ(OdczytajQVSAPonow(d, s, 3, trans, 1), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, 10.0);
    EXPECT_DOUBLE_EQ(d.wilg, -400000.0);
    EXPECT_EQ(d.czas_odczytu, teraz);
}

// Each entry point with the four behaviours of its group from the program's table.
struct PunktWejscia {
    // Used twice: to look up the retry group and as the test name. It must therefore match the
    // program's table and be unique, with only letters, digits and underscores.
    const char* nazwa;
    int adres;
    // Buffers and readings are local to the lambda, so each call starts fresh and only the return
    // code comes out.
    std::function<int(TParamTrans)> wywolaj;
};

const PunktWejscia punkty[] = {
    {"OdczytajRejestryQVDLPonow", 2, [](TParamTrans t) { QByteArray r; return OdczytajRejestryQVDLPonow(r, 2, t); }},
    {"OdczytajSetupQVDLPonow", 2, [](TParamTrans t) { QByteArray r; return OdczytajSetupQVDLPonow(r, 2, t); }},
    {"ZapiszSetupQVDLPonow", 2, [](TParamTrans t) { return ZapiszSetupQVDLPonow(QByteArray(136, 'x'), 2, t); }},
    {"ZapiszCzasCentralkiQVDLPonow", 2,
     [](TParamTrans t) { return ZapiszCzasCentralkiQVDLPonow(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 2, t); }},
    {"OdczytajRejestracjeQVDLPonow", 2,
     [](TParamTrans t) { QByteArray r; return OdczytajRejestracjeQVDLPonow(r, 1, 0, 2, t); }},
    {"PotwierdzenieRejestryQVDLPonow", 2, [](TParamTrans t) { return PotwierdzenieRejestryQVDLPonow(1, 2, t); }},
    {"GotowoscDoSzukaniaQVDLPonow", 2, [](TParamTrans t) { return GotowoscDoSzukaniaQVDLPonow(1, 2, t); }},
    {"SzukanieCzujnikowQVDLPonow", 2, [](TParamTrans t) { return SzukanieCzujnikowQVDLPonow(0, 2, t); }},
    {"TrybPrzezroczystyQVDLPonow", 2, [](TParamTrans t) { return TrybPrzezroczystyQVDLPonow(2, t); }},
    {"OdczytajQVSAPonow", 3, [](TParamTrans t) { TDaneQVT d; TDaneQVSA s; return OdczytajQVSAPonow(d, s, 3, t, 1); }},
    {"OdczytajSetupQVSAPonow", 3, [](TParamTrans t) { QByteArray r; return OdczytajSetupQVSAPonow(r, 3, t); }},
    {"ZapiszSetupQVSAPonow", 3, [](TParamTrans t) { return ZapiszSetupQVSAPonow(QByteArray(135, 'x'), 3, t); }},
    {"ZapiszCzasCentralkiQVSAPonow", 3,
     [](TParamTrans t) { return ZapiszCzasCentralkiQVSAPonow(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 3, t); }},
    {"OdczytajRejestracjeQVSAPonow", 3,
     [](TParamTrans t) { QByteArray r; return OdczytajRejestracjeQVSAPonow(r, 0, 3, t); }},
    {"PotwierdzenieRejestryQVSAPonow", 3, [](TParamTrans t) { return PotwierdzenieRejestryQVSAPonow(3, t); }},
    {"ResetujQVSAPonow", 3, [](TParamTrans t) { return ResetujQVSAPonow(3, t); }},
};

class PunktyWejsciaQVDL : public KontroleryNaLinii, public ::testing::WithParamInterface<PunktWejscia> {
protected:
    void SetUp() override {
        KontroleryNaLinii::SetUp();
        const auto litera = GrupaPunktuWejscia(QString::fromLatin1(GetParam().nazwa));
        // A fatal failure here leaves SetUp and skips the test body, so the empty optional is not
        // dereferenced on the next line. A name missing from the table thus fails its tests.
        ASSERT_TRUE(litera.has_value()) << GetParam().nazwa;
        grupa = *GrupaZLitery(*litera);
    }
    GrupaPonawiania grupa{};
};

TEST_P(PunktyWejsciaQVDL, CzytaZaPierwszymRazem) { PierwszaProbaUdana([&] { return GetParam().wywolaj(trans); }, grupa); }
// Damaged answers use up all the attempts, and the code of the failure, BladCRC, must reach the
// caller.
TEST_P(PunktyWejsciaQVDL, UszkodzoneOdpowiedziWszystkieProbyIPauzy) {
    EXPECT_EQ(UszkodzoneOdpowiedzi([&] { return GetParam().wywolaj(trans); }, grupa), Kod::BladCRC);
}
TEST_P(PunktyWejsciaQVDL, ZlaOdpowiedzPotemDobra) {
    ZlaOdpowiedzPotemDobra([&] { return GetParam().wywolaj(trans); }, grupa);
}

INSTANTIATE_TEST_SUITE_P(Wszystkie, PunktyWejsciaQVDL, ::testing::ValuesIn(punkty),
                         [](const ::testing::TestParamInfo<PunktWejscia>& i) { return std::string(i.param.nazwa); });

}  // namespace
