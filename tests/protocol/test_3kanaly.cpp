// Three-channel recorder: the status block, clock and identification answers, and the commands against
// the device simulator.

#include "komendy3kanaly.h"
#include "ponow3kanaly.h"
#include "stanowiskoprzewodowe.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;
using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {

// Status block: temperatures (tenths), humidity bytes, clock, signal at 21, page at 28.
QByteArray Blok(std::array<int16_t, 3> t, std::array<uint8_t, 3> h, std::array<uint8_t, 6> zegar, uint8_t sygnal,
                uint8_t strona) {
    // Index i here is byte i + 5 of the finished frame, so humidity starts at byte 11, the clock
    // at 14, the signal sits at 21 and the page at 28. Moving an index moves the field away from
    // where the decoder looks for it.
    QByteArray d(24, '\0');  // bytes 5 to 28
    for (int i = 0; i < 3; ++i) {
        // Each temperature goes out high byte first in two's complement: 250 becomes 00 FA and
        // -3000 becomes F4 48.
        d[2 * i] = char(uint16_t(t[i]) >> 8);
        d[2 * i + 1] = char(t[i] & 0xFF);
        d[6 + i] = char(h[i]);
    }
    for (int i = 0; i < 6; ++i) d[9 + i] = char(zegar[i]);
    d[16] = char(sygnal);
    d[23] = char(strona);
    return Ramka(3, 0x46, 0x01, d);
}

// Expected temperature and humidity for one channel number, all rows being decoded from the same
// block.
struct WierszKanalu {
    int kanal;
    double temperatura, wilg;
};

TEST(Dekoder3Kanaly, KanalyIWilgotnosc) {
    // The three channels cover a plain reading, an absent sensor (-3000) and a negative value (-15
    // tenths is -1.5). The humidity bytes 200 and 0 both have to come back as the "not measured"
    // mark -400000.
    const QByteArray b = Blok({250, -3000, -15}, {55, 200, 0}, {24, 2, 29, 23, 59, 59}, 77, 12);
    ASSERT_EQ(b.size(), DlugoscBloku3Kanaly);
    const WierszKanalu tabela[] = {
        {1, 25.0, 55.0},
        {2, -200000.0, -400000.0},  // absent temperature; humidity 200: not measured
        {3, -1.5, -400000.0},       // humidity 0: not measured
    };
    for (const auto& w : tabela) {
        TDaneQVT d;
        // Start from wrong values, so the zeros expected below prove that the decoder resets
        // status, door and unit type and does not merely leave them alone.
        d.status = 9;
        d.Drzwi = true;
        d.typ_jednostki = 4;
        ASSERT_TRUE(Dekoduj3Kanaly(b, w.kanal, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura) << w.kanal;
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg) << w.kanal;
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.tryb_pracy, 0);
        EXPECT_FALSE(d.Drzwi);
        EXPECT_EQ(d.typ_jednostki, 0);
        EXPECT_EQ(d.typ_jednostki2, 2);
        EXPECT_EQ(d.sygnal, 77);
        EXPECT_EQ(d.strona_rej, 12);
    }
}

TEST(Dekoder3Kanaly, KanalSpozaZakresuNieDekoduje) {
    const QByteArray b = Blok({1, 2, 3}, {4, 5, 6}, {24, 1, 1, 0, 0, 0}, 0, 0);
    // Only channels 1 to 3 exist. The values on either side of that range and two far ones must be
    // refused, and the temperature set beforehand must survive the refusal.
    for (int kanal : {0, 4, 14, 255}) {
        TDaneQVT d;
        d.temperatura = 8;
        EXPECT_FALSE(Dekoduj3Kanaly(b, kanal, d)) << kanal;
        EXPECT_EQ(d.temperatura, 8);
    }
}

// Six clock bytes in the order year, month, day, hour, minute, second, with the year counted from
// 2000, and whether they form a valid time.
struct WierszZegara {
    std::array<uint8_t, 6> bajty;
    bool poprawny;
};

TEST(Dekoder3Kanaly, ZegarBloku) {
    // 29 February passes in 2024 and fails in 2023, so the day is checked against the month and
    // the leap year. Each remaining row puts a single field out of range: month 0 and 13, day 32,
    // hour 24, minute 60, second 60.
    const WierszZegara tabela[] = {
        {{24, 2, 29, 23, 59, 59}, true}, {{23, 2, 29, 0, 0, 0}, false}, {{24, 0, 1, 0, 0, 0}, false},
        {{24, 13, 1, 0, 0, 0}, false},   {{24, 1, 32, 0, 0, 0}, false}, {{24, 1, 1, 24, 0, 0}, false},
        {{24, 1, 1, 0, 60, 0}, false},   {{24, 1, 1, 0, 0, 60}, false},
    };
    for (const auto& w : tabela) {
        QDateTime czas(QDate(2001, 1, 1), QTime(1, 1));
        // A refused clock must leave the caller's time as it was, so the starting value is kept
        // for comparison.
        const QDateTime przed = czas;
        const bool ok = DekodujCzas3Kanaly(Blok({0, 0, 0}, {0, 0, 0}, w.bajty, 0, 0), czas);
        EXPECT_EQ(ok, w.poprawny) << int(w.bajty[0]) << "-" << int(w.bajty[1]) << "-" << int(w.bajty[2]);
        if (ok)
            EXPECT_EQ(czas, QDateTime(QDate(2000 + w.bajty[0], w.bajty[1], w.bajty[2]),
                                      QTime(w.bajty[3], w.bajty[4], w.bajty[5])));
        else
            EXPECT_EQ(czas, przed);
    }
}

TEST(Dekoder3Kanaly, StronaIZapisanyZegar) {
    // Both fields start non-zero: the page must be replaced and the sample number set to 0, as the
    // block supplies only a page. Page 200 also shows that the byte is read as unsigned; as a
    // signed one it would give -56.
    TStronaKlempos s{5, 9};
    ASSERT_TRUE(DekodujStrone3Kanaly(Blok({0, 0, 0}, {0, 0, 0}, {24, 1, 1, 0, 0, 0}, 0, 200), s));
    EXPECT_EQ(s.nr_strony, 200);
    EXPECT_EQ(s.nrprobki, 0);

    QDateTime czas;
    // The answer to a clock write carries the same six-byte order: 18 0C 1F 17 3B 3B is 24, 12,
    // 31, 23, 59, 59.
    EXPECT_TRUE(DekodujZapisanyCzas3Kanaly(Ramka(3, 0x47, 0x02, ZHex("180C1F173B3B")), czas));
    EXPECT_EQ(czas, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    const QDateTime przed = czas;
    EXPECT_FALSE(DekodujZapisanyCzas3Kanaly(Ramka(3, 0x47, 0x02, ZHex("180D01000000")), czas));  // month 13
    EXPECT_EQ(czas, przed);
}

TEST(Dekoder3Kanaly, IdentyfikacjaRejestratora) {
    QByteArray d(17, '\0');
    // Data index 0 is frame byte 5, the device type, and the version text starts at index 7, frame
    // byte 12. Type 0x0A is accepted; 0x0B below gives 6 and leaves the text alone.
    d[0] = 0x0A;
    d.replace(7, 4, "V1.2");
    QString soft = QStringLiteral("x");
    EXPECT_EQ(DekodujSoft3Kanaly(Ramka(3, 0x46, 0x15, d), soft), 0);
    EXPECT_EQ(soft, QStringLiteral("V1.2"));
    d[0] = 0x0B;
    soft = QStringLiteral("x");
    EXPECT_EQ(DekodujSoft3Kanaly(Ramka(3, 0x46, 0x15, d), soft), 6);
    EXPECT_EQ(soft, QStringLiteral("x"));
}

// ---- entry points and commands against the simulated recorder ------------------------------------

class Rejestrator3K : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        // The base class creates the model and connects it to the simulator, so it has to run
        // before a device can be added at address 3.
        StanowiskoPrzewodowe::SetUp();
        model->dodaj(3, RodzajPrzewodowy::Rejestrator3K);
        model->zmien(3, [](UrzadzeniePrzewodowe& u) {
            u.slowa = {250, -3000, -15};
            u.wilgotnosci = {55, 200, 0};
            u.sygnal = 40;
            u.strona = 17;
            u.zegar = {24, 2, 29, 23, 59, 59};
        });
    }
};

// Reads channel 1 through the retrying entry point, first from an answering recorder and then from
// a silent one, to compare what each outcome writes into the caller's structure.
TEST_F(Rejestrator3K, OdczytKanaluIPorazka) {
    TDaneQVT d;
    EXPECT_EQ(OdczytajCzujnik3KanalyPonow(d, 3, 1, trans), 0);
    EXPECT_DOUBLE_EQ(d.temperatura, 25.0);
    EXPECT_DOUBLE_EQ(d.wilg, 55.0);
    EXPECT_EQ(d.sygnal, 40);
    EXPECT_EQ(d.strona_rej, 17);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(3, 'F', 0x01));

    // Every try fails: humidity marked "not measured", the reading time untouched, values kept.
    Milczy(3);
    // A fresh structure with known values shows which fields a failed read touches: the humidity
    // is overwritten, the temperature stays and the reading time remains invalid.
    TDaneQVT f;
    f.temperatura = 3.0;
    f.wilg = 50;
    const long long ms = Czas([&] { EXPECT_EQ(OdczytajCzujnik3KanalyPonow(f, 3, 1, trans), Kod::BrakOdpowiedzi); });
    EXPECT_EQ(f.wilg, -400000);
    EXPECT_EQ(f.temperatura, 3.0);
    EXPECT_FALSE(f.czas_odczytu.isValid());
    // With S = 60 the lower bound is 3 * (60 + 20) - 5 = 235 ms.
    EXPECT_GE(ms, 3 * (S + 20) - 5);  // group E: three reads of S and three 20 ms pauses
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, S);
}

TEST_F(Rejestrator3K, ZegarOdczytIZapis) {
    QDateTime c;
    EXPECT_EQ(OdczytajCzas3kanalyPonow(c, 3, trans), 0);
    EXPECT_EQ(c, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));

    // No valid date in the status block: 6, and the time the caller passed stays.
    model->zmien(3, [](UrzadzeniePrzewodowe& u) { u.zegar = {24, 0, 1, 0, 0, 0}; });
    const QDateTime przed(QDate(2020, 1, 1), QTime(0, 0));
    c = przed;
    // The command is called directly on kom, without the retrying entry point, so a single
    // exchange produces the result.
    EXPECT_EQ(OdczytajCzas3kanaly(*kom, c, 3, trans), Kod::ZlyZegar);
    EXPECT_EQ(c, przed);

    QDateTime nowy(QDate(2025, 7, 8), QTime(9, 10, 11));
    EXPECT_EQ(ZapiszCzasCentralki3KanalyPonow(nowy, 3, trans), 0);
    // The six bytes after the five-byte head are 25, 7, 8, 9, 10, 11, the year again sent without
    // its century.
    EXPECT_EQ(sim.odebrane().back().mid(5, 6), QByteArray::fromHex("190708090A0B"));
    EXPECT_EQ(nowy, QDateTime(QDate(2025, 7, 8), QTime(9, 10, 11)));
    EXPECT_EQ(model->stan(3).zegar, (std::array<uint8_t, 6>{25, 7, 8, 9, 10, 11}));

    // The recorder answers month 13: 6, the sent time stays.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("034702")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(3, 0x47, 0x02, ZHex("180D01000000")); return o; }, 1});
    QDateTime wyslany(QDate(2024, 1, 1), QTime(1, 2, 3));
    EXPECT_EQ(ZapiszCzasCentralki3Kanaly(*kom, wyslany, 3, trans), Kod::ZlyZegar);
    EXPECT_EQ(wyslany, QDateTime(QDate(2024, 1, 1), QTime(1, 2, 3)));
}

TEST_F(Rejestrator3K, StronaPamieciIRejestracje) {
    TStronaKlempos s{9, 9};
    EXPECT_EQ(AktualnaStronaIProbka3KanalyPonow(s, 3, trans), 0);
    EXPECT_EQ(s.nr_strony, 17);
    EXPECT_EQ(s.nrprobki, 0);

    QByteArray data;
    // Page 300 is 0x012C, but the request has a single data byte (8 bytes in all, less the
    // five-byte head and two CRC bytes). Only 0x2C = 44 goes out, and the answer repeats it at
    // byte 5.
    EXPECT_EQ(CzytajRejestracje3KAnalyPonow(data, 300, 3, trans), 0);
    const QByteArray z = sim.odebrane().back();
    EXPECT_EQ(z.size(), 8);
    EXPECT_EQ(uint8_t(z[5]), 44);  // low byte of 300
    EXPECT_EQ(data.size(), 259);
    EXPECT_EQ(uint8_t(data[5]), 44);
}

TEST_F(Rejestrator3K, UstawieniaIKasowanie) {
    // The two bytes of 0x1234 differ, so a swapped order would show up in the stored interval.
    EXPECT_EQ(ZapisCzestotliwosci3KanalyPonow(0x1234, 3, trans), 0);
    EXPECT_EQ(model->stan(3).interwal, 0x1234);
    EXPECT_EQ(kasujCentralke3KanalyPonow(3, 3, trans), 0);
    EXPECT_EQ(model->stan(3).ileKasowan, 1);
    // Bytes 3 and 4 hold the length of the whole frame, 00 08: five bytes of head, one of data and
    // two of CRC.
    EXPECT_EQ(sim.odebrane().back().left(6), QByteArray::fromHex("034706000803"));
    // The new address is the only data; the speed is not sent.
    EXPECT_EQ(ZapiszPredkoscTrans3KanalyPonow(9, 3, 0x105, trans), 0);
    EXPECT_EQ(sim.odebrane().back().left(6), QByteArray::fromHex("034708000805"));
    EXPECT_TRUE(model->jest(5));
}

TEST_F(Rejestrator3K, SzukanieRejestratora) {
    QString soft;
    model->zmien(3, [](UrzadzeniePrzewodowe& u) { u.wersja = "3K12"; });
    EXPECT_EQ(SzukajCentralke3KanalyPonow(soft, 3, trans), 0);
    EXPECT_EQ(soft, QStringLiteral("3K12"));
    // Another device type at that address: 6 on every try, soft unchanged.
    model->zmien(3, [](UrzadzeniePrzewodowe& u) { u.typ = 0x0B; u.wersja = "XXXX"; });
    EXPECT_EQ(SzukajCentralke3KanalyPonow(soft, 3, trans), 6);
    EXPECT_EQ(soft, QStringLiteral("3K12"));
    // One request for the successful search and three for the refused one: a wrong device type is
    // retried even though the answer itself is well formed.
    EXPECT_EQ(sim.odebrane().size(), 4u);
}

}  // namespace
