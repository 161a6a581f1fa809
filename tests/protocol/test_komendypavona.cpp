// Commands of the Pavona networked recorders and their entry points, against the simulated device on
// a pseudo-terminal (the frames are the same on the network).

#include "czasodpowiedzi.h"
#include "folderprogramu.h"
#include "komendypavona.h"
#include "komunikacja.h"
#include "ponowpavona.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using devsim::Odpowiedz;
using devsim::Regula;

namespace {
// Answer of the given total length echoing address, function and sub-command, with the data given.
Odpowiedz echo(const QByteArray& z, int dlugosc, const QByteArray& dane = {}) {
    // Seven of the bytes counted in dlugosc are not data: address, function, sub-command, two
    // length bytes and two CRC bytes. Longer data is cut to the rest, so dlugosc has to be at
    // least 7.
    QByteArray d = dane.left(dlugosc - 7);
    // Short data is filled up with zeros: for a length of 13 and two data bytes there are six
    // places, so four zeros follow.
    d.append(QByteArray(dlugosc - 7 - d.size(), '\0'));
    Odpowiedz o;
    // The request must hold at least its first three bytes, as they are read without a length
    // check. The casts keep values from 0x80 up, such as sub-command 0xFC, positive where char is
    // signed.
    o.bajty = devsim::Ramka(static_cast<unsigned char>(z[0]), static_cast<unsigned char>(z[1]),
                            static_cast<unsigned char>(z[2]), d);
    return o;
}
// Drops the two CRC bytes at the end, so that expected frames can be written as plain hex without
// working out a checksum.
QByteArray bezCRC(const QByteArray& r) { return r.left(r.size() - 2); }
}  // namespace

// Each test has its own folder, communication object and simulator. The tests call commands on
// kom, the port number in t leads to the simulator, and the simulator keeps the requests for
// comparison.
class KomendyPavona : public ::testing::Test {
protected:
    // The program folder, the log switch, the settings and the port map outlive a single test, so
    // they are set anew each time. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        FolderProgramu::ustaw(folder.path());
        Wspolne::LogRamek = false;
        // The table of PonawianiePavona is written for this value: its 1500 and 2000 no longer fit
        // if it changes.
        Ustawienia().timeoutStand = 2000;
        kom = std::make_unique<TFkomunikacja>();
        kom->ComPort1.stalaOdczytu = CzasOdpowiedzi();
        kom->ComPort1.mnoznikOdczytu = 0;
        // Ties port number 2 to the simulator's device. The number in t must be the same, or the
        // commands miss the simulator.
        UstawUrzadzeniePortu(2, sim.sciezkaPortu());
        t.port = 2;
        t.predkosc = 12;
    }
    // A test may end with the log switched on, and the port map would still point to a simulator
    // that no longer exists, so both are reset for the tests that follow.
    void TearDown() override {
        Wspolne::LogRamek = false;
        WyczyscMapePortow();
    }
    // Answers every request with an echo of the given length and data.
    void odpowiadaj(int dlugosc, const QByteArray& dane = {}) {
        // The rule is kept by the simulator after this call returns, so the length and the data
        // are captured by value.
        sim.dodajRegule(Regula{[](const QByteArray&) { return true; },
                               [dlugosc, dane](const QByteArray& z) { return echo(z, dlugosc, dane); }});
    }
    // The latest request with its CRC, or an empty array when nothing has arrived. Check the size
    // before indexing into the result.
    QByteArray ostatnie() const { return sim.odebrane().empty() ? QByteArray() : sim.odebrane().back(); }

    QTemporaryDir folder;
    std::unique_ptr<TFkomunikacja> kom;
    devsim::Symulator sim;
    TParamTrans t;
};

// The last two numbers before t are the sensor, 3, and the bus address, 1. The remaining arguments
// come as two sets of limits, temperature before humidity.
TEST_F(KomendyPavona, RamkaAlarmuDlaCzujnikaTrzy) {
    odpowiadaj(27);
    ASSERT_EQ(kom->WyslijAlarmPavona(250, -50, 80, 20, 1, 1, 0, 300, -100, 90, 10, 1, 1, 7, 3, 1, t), Kod::OK);
    const QByteArray z = ostatnie();
    ASSERT_EQ(z.size(), 27);
    // The header ends with the total length, 0x001B = 27. After it come the sensor as 0003, the
    // delay, four flags and the limits, with the high byte first: 250 is 00FA and -50 is FFCE. The
    // delay is given as 0 but leaves as 01.
    EXPECT_EQ(bezCRC(z), QByteArray::fromHex("014763001B"
                                             "0003" "0101010101" "00FA" "FFCE" "50" "14"
                                             "012C" "FF9C" "5A" "0A" "07"));
}

// Values wider than their field lose the upper bits without an error: 0x1FF becomes FF, 0x1234
// becomes 34 and sensor 0x10203 becomes 0203.
TEST_F(KomendyPavona, ZapisLimitowPrzycinaWartosciDoSzerokosci) {
    odpowiadaj(27);
    ASSERT_EQ(kom->WyslijPreAlarmPavona(-1, 0, 0x1FF, 0, 0x101, 2, -5, 0, 0, 0, 0, 0, 0, 0x1234, 0x10203, 9, t),
              Kod::OK);
    // The five bytes after the sensor are the delay and the flags: the delay -5 is sent as 01, and
    // the flag 0x101 is cut to 01 while 2 stays 02.
    EXPECT_EQ(bezCRC(ostatnie()), QByteArray::fromHex("094761001B"
                                                      "0203" "0101020000" "FFFF" "0000" "FF" "00"
                                                      "0000" "0000" "00" "00" "34"));
    ASSERT_EQ(kom->WyslijDeadAlarmPavona(0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1, t), Kod::OK);
    // The three limit writes share function 0x47 and differ in the sub-command: here 0x62, against
    // 0x61 and 0x63 in the frames above.
    EXPECT_EQ(ostatnie().mid(1, 2), QByteArray("Gb"));
    EXPECT_EQ(ostatnie()[7], '\x05');  // a positive delay is sent as given
}

TEST_F(KomendyPavona, OdczytLimitowZnakowanyIPrzyBledzieBezZmian) {
    // 18 data bytes in the order of the write frame, but without the sensor number. A length of 28
    // leaves 21 places, so three zeros follow them.
    odpowiadaj(28, QByteArray::fromHex("0501000100" "FF38" "0064" "5A14" "0096" "FE0C" "6400" "09"));
    // Everything starts at 1, so a field the decoder skips would show wherever another value is
    // expected.
    int16_t tmax = 1, tmin = 1, hmax = 1, hmin = 1, ta = 1, ha = 1, tmax2 = 1, tmin2 = 1, hmax2 = 1, hmin2 = 1,
            ta2 = 1, ha2 = 1;
    int32_t op = 1, op2 = 1;
    ASSERT_EQ(kom->CzytajAlarmPavona(tmax, tmin, hmax, hmin, ta, ha, op, tmax2, tmin2, hmax2, hmin2, ta2, ha2, op2, 3,
                                     1, t),
              Kod::OK);
    EXPECT_EQ(bezCRC(ostatnie()), QByteArray::fromHex("014663000900" "03"));
    // The limits are signed 16-bit numbers with the high byte first: FF38 is 65336, and less 65536
    // that gives -200. In the same way FE0C gives -500.
    EXPECT_EQ(tmax, -200);
    EXPECT_EQ(tmin, 100);
    EXPECT_EQ(hmax, 90);
    EXPECT_EQ(hmin, 20);
    EXPECT_EQ(op, 5);
    EXPECT_EQ(ta, 1);
    EXPECT_EQ(ha, 0);
    EXPECT_EQ(ta2, 1);
    EXPECT_EQ(ha2, 0);
    EXPECT_EQ(tmax2, 150);
    EXPECT_EQ(tmin2, -500);
    EXPECT_EQ(hmax2, 100);
    EXPECT_EQ(hmin2, 0);
    EXPECT_EQ(op2, 9);

    // Without rules the simulator stays silent, so the next read has to fail and must leave the
    // values from the successful read alone.
    sim.wyczyscReguly();
    sim.nastepneOdpowiedzi(0, nullptr);
    int16_t przed = tmax;
    EXPECT_NE(kom->CzytajPreAlarmPavona(tmax, tmin, hmax, hmin, ta, ha, op, tmax2, tmin2, hmax2, hmin2, ta2, ha2, op2,
                                        3, 1, t),
              Kod::OK);
    EXPECT_EQ(tmax, przed);
    // The request did go out with its own sub-command 0x61, so the error comes from the missing
    // answer.
    EXPECT_EQ(ostatnie().mid(1, 2), QByteArray("Fa"));
}

// The name field is 17 bytes, 24 less the 7 of the frame. Zeros and 0xFF bytes are dropped
// wherever they stand, so the C after the zero still belongs to the name.
TEST_F(KomendyPavona, NazwaCzytanaBezBajtowZeroIFF) {
    QByteArray nazwa("AB");
    // The zero is appended as a single character, because a string literal would end at it.
    nazwa.append('\0').append('C');
    nazwa.append(QByteArray(13, '\xFF'));
    odpowiadaj(24, nazwa);
    QString op = QStringLiteral("stara");
    // Here the bus address comes before the number, the other way round than in the limit
    // commands. The number 0x12345 is cut to 16 bits and sent as 2345.
    ASSERT_EQ(kom->CzytajNazwePavona(op, 4, 0x12345, t), Kod::OK);
    EXPECT_EQ(op, QStringLiteral("ABC"));
    EXPECT_EQ(bezCRC(ostatnie()), QByteArray::fromHex("0446320009" "2345"));

    sim.wyczyscReguly();  // silence
    op = QStringLiteral("stara");
    EXPECT_EQ(kom->CzytajNazwePavona(op, 4, 1, t), Kod::BrakOdpowiedzi);
    EXPECT_EQ(op, QStringLiteral("stara"));
}

struct PrzypadekNazwy {
    const char* opis;
    QString nazwa;
    QByteArray bajty;  // the 32 bytes sent
};

// The parameter interface is added in a class of its own, since the TEST_F tests of KomendyPavona
// run without a parameter.
class NazwaCentrali : public KomendyPavona, public ::testing::WithParamInterface<PrzypadekNazwy> {};

// The name field has a fixed size: 5 header bytes, 32 name bytes and 2 CRC bytes make 39, whatever
// the length of the text.
TEST_P(NazwaCentrali, WysylaTrzydziesciDwaBajty) {
    odpowiadaj(39);
    ASSERT_EQ(kom->WyslijNazweCentraliPavona(GetParam().nazwa, 1, t), Kod::OK);
    const QByteArray z = ostatnie();
    ASSERT_EQ(z.size(), 39);
    EXPECT_EQ(z.left(5), QByteArray::fromHex("0147FC0027"));
    EXPECT_EQ(z.mid(5, 32), GetParam().bajty);
}

// The cases cover a name cut from 40 to 32 characters, one filled with 29 zeros, and Polish
// letters replaced by their plain Latin forms, one byte each.
INSTANTIATE_TEST_SUITE_P(
    Pavona, NazwaCentrali,
    ::testing::Values(
        PrzypadekNazwy{"Czterdziesci", QString(40, QChar('x')), QByteArray(32, 'x')},
        PrzypadekNazwy{"Trzy", QStringLiteral("ABC"), QByteArray("ABC") + QByteArray(29, '\0')},
        PrzypadekNazwy{"PolskieLitery", QStringLiteral("Łódź Żółć"), QByteArray("Lodz Zolc") + QByteArray(23, '\0')}),
    [](const ::testing::TestParamInfo<PrzypadekNazwy>& i) { return std::string(i.param.opis); });

struct PrzypadekKomendy {
    const char* opis;
    // Hides the differing output arguments, so that one test body can run every command and see
    // just its result code.
    std::function<int(TFkomunikacja&, const TParamTrans&)> wywolaj;
    const char* zadanie;  // hex, without the CRC
    int dlugoscOdpowiedzi;
};

class RamkiKomend : public KomendyPavona, public ::testing::WithParamInterface<PrzypadekKomendy> {};

// Runs each command twice: with an answer of exactly the expected length, then with one byte less.
// The second call reuses the echo rule and shortens just its next answer.
TEST_P(RamkiKomend, ZadanieIDlugoscOdpowiedzi) {
    const auto& p = GetParam();
    odpowiadaj(p.dlugoscOdpowiedzi);
    EXPECT_EQ(p.wywolaj(*kom, t), Kod::OK);
    EXPECT_EQ(bezCRC(ostatnie()), QByteArray::fromHex(p.zadanie));
    // one byte less than the command expects is a short answer
    sim.nastepneOdpowiedzi(1, [&](Odpowiedz& o) { o.obetnijDo = p.dlugoscOdpowiedzi - 1; });
    EXPECT_EQ(p.wywolaj(*kom, t), Kod::KrotkaOdpowiedz);
}

// A command without arguments is 7 bytes long, which its length field repeats as 0007. A one-byte
// argument makes it 0008 and a two-byte one 0009. The descriptions become part of the test names,
// so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pavona, RamkiKomend,
    ::testing::Values(
        PrzypadekKomendy{"UruchomPonownie", [](TFkomunikacja& k, const TParamTrans& t) { return k.UruchomPonowniePAVONA(5, t); },
                         "054A0A0007", 9},
        PrzypadekKomendy{"SMSTestowy", [](TFkomunikacja& k, const TParamTrans& t) { return k.WyslijSMSTestowyPavona(5, t); },
                         "054A430007", 9},
        PrzypadekKomendy{"StatusLAN",
                         [](TFkomunikacja& k, const TParamTrans& t) {
                             // The decoded values are dropped here; DekodowaneWartosciOdpowiedzi
                             // checks them.
                             int32_t a = 0, b = 0;
                             return k.OdczytajStatusLANPavona(a, b, 5, t);
                         },
                         "054A420007", 13},
        PrzypadekKomendy{"Czestotliwosc",
                         [](TFkomunikacja& k, const TParamTrans& t) {
                             int32_t c = 0;
                             return k.CzytajCzestotliwoscPAVONA(c, 0x0102, 5, t);
                         },
                         "0546F800090102", 8},
        PrzypadekKomendy{"TrybSzukaniaPANID", [](TFkomunikacja& k, const TParamTrans& t) { return k.TrybSzukaniaPANID(5, t); },
                         "0547FA0007", 7},
        PrzypadekKomendy{"StanSzukaniaPANID",
                         [](TFkomunikacja& k, const TParamTrans& t) {
                             int32_t s = 0;
                             return k.SprawdzStanSzukaniaPANID(s, 5, t);
                         },
                         "0546FA0007", 12},
        PrzypadekKomendy{"UstawWyszukiwanie",
                         [](TFkomunikacja& k, const TParamTrans& t) { return k.UstawWyszukiwaniePavona(5, t); }, "0547FB0007", 7},
        PrzypadekKomendy{"KoniecWyszukiwania",
                         [](TFkomunikacja& k, const TParamTrans& t) { return k.KoniecWyszukiwaniePavona(5, t); }, "0547F90007", 7},
        PrzypadekKomendy{"TrybSzukania", [](TFkomunikacja& k, const TParamTrans& t) { return k.TrybSzukaniaPAVONA(0x101, 5, t); },
                         "0547F6000801", 8},
        PrzypadekKomendy{"OdczytETH",
                         [](TFkomunikacja& k, const TParamTrans& t) {
                             // The answer carries the 220 bytes of the network image and the 7
                             // bytes of the frame, 227 in all.
                             eth_config_t e{};
                             return k.OdczytajETHPavona(e, 5, t);
                         },
                         "054A020007", 227}),
    [](const ::testing::TestParamInfo<PrzypadekKomendy>& i) { return std::string(i.param.opis); });

// The values start at -1, which none of the answers contains, so a value left unwritten cannot
// pass.
TEST_F(KomendyPavona, DekodowaneWartosciOdpowiedzi) {
    odpowiadaj(13, QByteArray::fromHex("0103"));
    int32_t status = -1, typ = -1;
    ASSERT_EQ(kom->OdczytajStatusLANPavona(status, typ, 1, t), Kod::OK);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(typ, 3);
    // The old rule accepts every request, so it is removed before one with another answer length
    // is added.
    sim.wyczyscReguly();
    odpowiadaj(8, QByteArray::fromHex("F0"));
    int32_t czest = -1;
    ASSERT_EQ(kom->CzytajCzestotliwoscPAVONA(czest, 2, 1, t), Kod::OK);
    // The byte F0 is read as unsigned: 240 and not -16.
    EXPECT_EQ(czest, 240);
    sim.wyczyscReguly();
    odpowiadaj(12, QByteArray::fromHex("02"));
    int32_t stan = -1;
    ASSERT_EQ(kom->SprawdzStanSzukaniaPANID(stan, 1, t), Kod::OK);
    EXPECT_EQ(stan, 2);
}

TEST_F(KomendyPavona, ObrazSieciowyBajtPoBajcieIHaslaZamaskowaneWDzienniku) {
    eth_config_t obraz{};
    obraz.ip[0] = 192;
    obraz.ip[3] = 7;
    obraz.vostrum_pin = 0x1234;
    obraz.pan_id_radio = 9;
    std::strcpy(obraz.ftp_pass, "tajneFTP");
    std::strcpy(obraz.wifi_pass, "tajneWIFI");
    std::strcpy(obraz.ftp_tolvery_pass, "tajneSerwis");
    std::strcpy(obraz.wifi_user, "siec");
    // The structure goes over the wire as it lies in memory, so its layout and size are part of
    // the protocol. Moving a field or adding padding would break both directions.
    const QByteArray bajty(reinterpret_cast<const char*>(&obraz), sizeof obraz);
    EXPECT_EQ(bajty.mid(80, 2), QByteArray::fromHex("3412"));  // low byte first
    // Switched on before both exchanges, so that the log covers the image as it is received and as
    // it is sent.
    Wspolne::LogRamek = true;

    odpowiadaj(227, bajty);
    eth_config_t odczytany{};
    ASSERT_EQ(kom->OdczytajETHPavona(odczytany, 1, t), Kod::OK);
    EXPECT_EQ(std::memcmp(&odczytany, &obraz, sizeof obraz), 0);

    sim.wyczyscReguly();
    odpowiadaj(227);
    ASSERT_EQ(kom->ZapiszETHPavona(obraz, 1, t), Kod::OK);
    EXPECT_EQ(ostatnie().left(5), QByteArray::fromHex("014A0300E3"));
    // The passwords do travel in the request unchanged; just their copy in the log is masked.
    EXPECT_EQ(ostatnie().mid(5, 220), bajty);

    QFile f(FolderProgramu::plik(QStringLiteral("trans.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(f.readAll());
    // This also proves that the image was logged at all; with an empty log the password checks
    // below would mean nothing.
    EXPECT_TRUE(log.contains(QStringLiteral("73 69 65 63")));  // the network name stays ("siec")
    // The log holds hex, so each password is searched for in that form: "tajne" would show as 74
    // 61 6A 6E 65.
    for (const char* haslo : {"tajneFTP", "tajneWIFI", "tajneSerwis"})
        EXPECT_FALSE(log.contains(QByteArray(haslo).toHex(' ').toUpper())) << haslo;
}

struct PrzypadekPonawiania {
    const char* opis;
    // The entry points take no communication object, yet the test reads the time-out from kom, so
    // they have to work through the object made by the fixture.
    std::function<int(const TParamTrans&)> wywolaj;
    // All requests sent, the first one included.
    int proby;
    int czas;  // read time-out set with timeoutStand 2000
};

class PonawianiePavona : public KomendyPavona, public ::testing::WithParamInterface<PrzypadekPonawiania> {};

TEST_P(PonawianiePavona, GrupaUstalaProbyICzas) {
    // every answer arrives with a damaged CRC, so each try fails at once
    sim.dodajRegule(Regula{[](const QByteArray&) { return true; },
                           [](const QByteArray& z) {
                               // 39 bytes is the longest answer a command in the table needs, that
                               // of the recorder name, so the CRC decides the result and not a
                               // missing byte.
                               Odpowiedz o = echo(z, 39);
                               o.zlyCRC = true;
                               return o;
                           }});
    EXPECT_EQ(GetParam().wywolaj(t), Kod::BladCRC);
    // The simulator stores every request it receives, so their number is the number of tries.
    EXPECT_EQ(static_cast<int>(sim.odebrane().size()), GetParam().proby);
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, GetParam().czas);
}

// Group A makes three tries with the time-out at 1500, group B three at 2000 and group C two at
// 2000. Moving a command to another group changes what its row must say.
INSTANTIATE_TEST_SUITE_P(
    Pavona, PonawianiePavona,
    ::testing::Values(
        PrzypadekPonawiania{"GrupaA", [](const TParamTrans& t) { return UruchomPonowniePAVONAPonow(1, t); }, 3, 1500},
        PrzypadekPonawiania{"GrupaAAlarm",
                            [](const TParamTrans& t) {
                                return WyslijAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, t);
                            },
                            3, 1500},
        PrzypadekPonawiania{"GrupaB", [](const TParamTrans& t) { return WyslijNazweCentraliPavonaPonow("ab", 1, t); }, 3, 2000},
        PrzypadekPonawiania{"GrupaCNazwa",
                            [](const TParamTrans& t) {
                                QString n;
                                return CzytajNazwePavonaPonow(n, 1, 2, t);
                            },
                            2, 2000},
        PrzypadekPonawiania{"GrupaCCzestotliwosc",
                            [](const TParamTrans& t) {
                                int32_t c = 0;
                                return CzytajCzestotliwoscPAVONAPonow(c, 1, 1, t);
                            },
                            2, 2000}),
    [](const ::testing::TestParamInfo<PrzypadekPonawiania>& i) { return std::string(i.param.opis); });

TEST(DekoderyPavona, KrotkieOdpowiedzi) {
    TLimityPavona l;
    l.tmax = 5;
    // The limits need 28 bytes. With 27 the decoder refuses and leaves the old 5, where the 0x01
    // bytes would have given another number.
    EXPECT_FALSE(DekodujLimityPavona(QByteArray(27, '\x01'), l));
    EXPECT_EQ(l.tmax, 5);
    // The length is passed because the array contains a zero byte. The name starts at the sixth
    // byte and runs to the end of the array; the last two bytes are not taken off as a CRC.
    EXPECT_EQ(DekodujNazwePavona(QByteArray("\x01\x46\x32\x00\x09XY", 7)), QStringLiteral("XY"));
    EXPECT_EQ(DekodujNazwePavona(QByteArray()), QString());
}
