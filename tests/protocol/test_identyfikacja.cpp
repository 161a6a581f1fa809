// Identification and service commands: the identity and parameter answers, and the commands against
// the device simulator.

#include "komendyidentyfikacja.h"
#include "symulator.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;

namespace {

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
    const WierszInfo tabela[] = {
        {"0304010218030720322E31", 3, 4, 257, "24-3-7", "2.1"},   // multiplier 255; blank removed
        {"0A00000101010156312E30", 10, 0, 1, "1-1-1", "V1.0"},
        {"0000FFFF0C1F6320322020", 0, 0, 255 * 255 + 255, "12-31-99", "2"},
        {"01020100000000322E3300", 1, 2, 255, "0-0-0", "2.3"},   // padded with a zero byte
        {"010200FF000000312E3020", 1, 2, 255, "0-0-0", "1.0"},   // 0,255 gives the same number as 1,0
    };
    for (const auto& w : tabela) {
        TInfo i;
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
    EXPECT_FALSE(DekodujInfoCzujnik(ZHex("0146150018"), i));
    EXPECT_EQ(i.typ, 42);
    EXPECT_FALSE(DekodujParametryCzujnika(ZHex("01461600"), p));
}

}  // namespace
