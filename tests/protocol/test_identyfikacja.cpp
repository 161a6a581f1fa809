// Identification and service commands: the identity and parameter answers, and the commands against
// the device simulator.

#include "komendyidentyfikacja.h"
#include "ponowidentyfikacja.h"
#include "stanowiskoprzewodowe.h"
#include "uslugiakwizycji.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;
using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {

// Pads the bytes with zeros to 17, so the frame has the full length of an identity answer: 5
// header bytes, 17 data bytes and 2 of CRC make 24, the 0x18 in the bare header that
// ParametryIKrotkieOdpowiedzi feeds to the decoder.
QByteArray OdpInfo(const char* bajty5do15) {
    QByteArray d = ZHex(bajty5do15);
    d.append(QByteArray(17 - d.size(), '\0'));
    return Ramka(1, 0x46, 0x15, d);
}

struct WierszInfo {
    const char* bajty;  // bytes 5 to 15
    int typ, podtyp, numer;
    const char* data;
    const char* wersja;
};

TEST(DekoderInfo, Tozsamosc) {
    // The data runs type, subtype, two number bytes, year, month, day, then the version text. In
    // the first row the number is 1 * 255 + 2 = 257, and 18 03 07 becomes 24-3-7 without leading
    // zeros.
    const WierszInfo tabela[] = {
        {"0304010218030720322E31", 3, 4, 257, "24-3-7", "2.1"},   // multiplier 255; blank removed
        {"0A00000101010156312E30", 10, 0, 1, "1-1-1", "V1.0"},
        {"0000FFFF0C1F6320322020", 0, 0, 255 * 255 + 255, "12-31-99", "2"},
        {"01020100000000322E3300", 1, 2, 255, "0-0-0", "2.3"},   // padded with a zero byte
        {"010200FF000000312E3020", 1, 2, 255, "0-0-0", "1.0"},   // 0,255 gives the same number as 1,0
    };
    for (const auto& w : tabela) {
        TInfo i;
        // A leftover serial number goes in first, so that the check for an empty one proves the
        // decoder clears it.
        i.numer_seryjny = QStringLiteral("stary");
        ASSERT_TRUE(DekodujInfoCzujnik(OdpInfo(w.bajty), i));
        EXPECT_EQ(i.typ, w.typ) << w.bajty;
        EXPECT_EQ(i.podtyp, w.podtyp) << w.bajty;
        EXPECT_EQ(i.numer, w.numer) << w.bajty;
        EXPECT_EQ(i.data_produkcji, QString::fromLatin1(w.data)) << w.bajty;
        EXPECT_EQ(i.wersja_programu, QString::fromLatin1(w.wersja)) << w.bajty;
        EXPECT_TRUE(i.numer_seryjny.isEmpty());
    }
}

TEST(DekoderInfo, ParametryIKrotkieOdpowiedzi) {
    TParametryCzujnika p;
    ASSERT_TRUE(DekodujParametryCzujnika(Ramka(1, 0x46, 0x16, ZHex("060001")), p));
    EXPECT_EQ(p.predkosc, 6);
    EXPECT_EQ(p.parzystosc, 0);
    EXPECT_EQ(p.adres, 1);
    TInfo i;
    i.typ = 42;
    // Five header bytes that announce 0x18 but carry no data are refused, and the identity already
    // held stays untouched.
    EXPECT_FALSE(DekodujInfoCzujnik(ZHex("0146150018"), i));
    EXPECT_EQ(i.typ, 42);
    EXPECT_FALSE(DekodujParametryCzujnika(ZHex("01461600"), p));
}

class Identyfikacja : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        model->dodaj(1, RodzajPrzewodowy::QVTH);
        model->zmien(1, [](UrzadzeniePrzewodowe& u) {
            u.typ = 3;
            u.podtyp = 2;
            u.numerHi = 1;
            u.numerLo = 2;
            u.dataProdukcji = {24, 3, 7};
            u.wersja = " 2.1";
        });
        // The hook is set by a free function and its lambda holds this fixture's address, so
        // TearDown has to take it out before the fixture is destroyed. Each record keeps the
        // arguments in call order, with the first number turned into text.
        UstawZapisDoBazyInfo([this](int32_t nr, const QString& data, const QString& wersja, const QString& seryjny,
                                    const QString& numer) { zapisy.push_back({QString::number(nr), data, wersja, seryjny, numer}); });
    }
    void TearDown() override {
        UstawZapisDoBazyInfo(nullptr);
        StanowiskoPrzewodowe::TearDown();
    }
    std::vector<QStringList> zapisy;
};

TEST_F(Identyfikacja, OdczytBezZapisuDlaMinusJeden) {
    TInfo i;
    // The third argument is the number under which the identity is stored; with -1 the answer is
    // still read and decoded, but the hook is not called.
    EXPECT_EQ(OdczytInfoCzujnikPonow(i, 1, -1, trans), 0);
    EXPECT_EQ(i.typ, 3);
    EXPECT_EQ(i.numer, 257);
    EXPECT_EQ(i.data_produkcji, QStringLiteral("24-3-7"));
    EXPECT_EQ(i.wersja_programu, QStringLiteral("2.1"));
    EXPECT_TRUE(zapisy.empty());
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, std::min(Cierpliwie, 1500));  // group F: the setting, at most 1500
}

TEST_F(Identyfikacja, ZapisTozsamosciCzujnika) {
    TInfo i;
    EXPECT_EQ(OdczytInfoCzujnikPonow(i, 1, 42, trans), 0);
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0], (QStringList{"42", "24-3-7", "2.1", "", "257"}));
    // A failed read stores nothing and leaves the identity as it was.
    Milczy(3);
    TInfo j;
    j.typ = 99;
    EXPECT_EQ(OdczytInfoCzujnikPonow(j, 1, 42, trans), Kod::BrakOdpowiedzi);
    EXPECT_EQ(j.typ, 99);
    EXPECT_EQ(zapisy.size(), 1u);
    // One request from the successful read and three unanswered tries of the second read make
    // four.
    EXPECT_EQ(sim.odebrane().size(), 4u);
}

TEST_F(Identyfikacja, RejestryParametryITrybTestowy) {
    model->zmien(1, [](UrzadzeniePrzewodowe& u) { u.bledy = QByteArray(25, '\x5A'); });
    QByteArray r;
    EXPECT_EQ(RejestryErrorStatusPonow(r, 1, trans), 0);
    EXPECT_EQ(sim.odebrane().back(), QByteArray::fromHex("01466400070C95"));
    // 5 header bytes, 25 register bytes and 2 of CRC: the buffer receives the whole answer, so the
    // registers start at position 5.
    EXPECT_EQ(r.size(), 32);
    EXPECT_EQ(r.mid(5, 25), QByteArray(25, '\x5A'));

    TParametryCzujnika p;
    EXPECT_EQ(OdczytParametrowCzujnik(*kom, p, 1, trans), 0);
    EXPECT_EQ(p.predkosc, 6);
    EXPECT_EQ(p.adres, 1);
    EXPECT_EQ(TestON(*kom, 1, trans), 0);
    // The state of the simulated device is checked besides the return code, since an answered
    // command need not have taken effect.
    EXPECT_TRUE(model->stan(1).trybTestowy);
    EXPECT_EQ(TestOFF(*kom, 1, trans), 0);
    EXPECT_FALSE(model->stan(1).trybTestowy);
}

}  // namespace
