// ZQTV-16 current values and pass-through writes.

#include "komendyztw.h"
#include "ponowztw.h"
#include "stanowiskoprzewodowe.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {

QByteArray OdpZTW(const std::array<int16_t, 16>& t, uint8_t strona) {
    QByteArray d(70, '\0');  // bytes 5 to 74
    for (int n = 0; n < 16; ++n) {
        d[8 + 4 * n] = char(uint16_t(t[n]) >> 8);
        d[9 + 4 * n] = char(t[n] & 0xFF);
    }
    d[23] = char(strona);  // byte 28, between the words of channels 4 and 5
    return Ramka(2, 0x46, 0x00, d);
}

TEST(DekoderZTW, KanalyOd1Do16) {
    std::array<int16_t, 16> t{};
    for (int n = 0; n < 16; ++n) t[n] = int16_t(-50 + 10 * n);
    t[6] = -3000;
    const QByteArray b = OdpZTW(t, 0x21);
    ASSERT_EQ(b.size(), DlugoscOdpowiedziZTW);
    for (int n = 1; n <= 16; ++n) {
        TDaneQVT d;
        ASSERT_TRUE(DekodujZTW(b, n, d));
        EXPECT_DOUBLE_EQ(d.temperatura, n == 7 ? -200000.0 : (-50 + 10 * (n - 1)) / 10.0) << n;
        EXPECT_DOUBLE_EQ(d.wilg, -400000.0);
        EXPECT_EQ(d.typ_jednostki, 2);
        EXPECT_EQ(d.typ_jednostki2, 2);
        EXPECT_EQ(d.strona_rej, 0x21);
    }
    TDaneQVT d;
    EXPECT_FALSE(DekodujZTW(b, 0, d));
    EXPECT_FALSE(DekodujZTW(b, 17, d));
}

TEST_F(StanowiskoPrzewodowe, KanalZTWIPorazka) {
    model->dodaj(2, RodzajPrzewodowy::ZQTV16);
    model->zmien(2, [](UrzadzeniePrzewodowe& u) { u.slowa[15] = -123; u.strona = 5; });
    TDaneQVT d;
    EXPECT_EQ(OdczytajCzujnikZTWPonow(d, 2, 16, trans), 0);
    EXPECT_DOUBLE_EQ(d.temperatura, -12.3);
    EXPECT_EQ(d.wilg, -400000);
    EXPECT_EQ(d.strona_rej, 5);
    EXPECT_EQ(d.czas_odczytu, teraz);

    // Three failed tries: humidity "not measured", no reading time, value kept.
    ZlyCRC(3);
    TDaneQVT f;
    f.temperatura = 1;
    f.wilg = 2;
    EXPECT_EQ(OdczytajCzujnikZTWPonow(f, 2, 1, trans), Kod::BladCRC);
    EXPECT_EQ(f.wilg, -400000);
    EXPECT_EQ(f.temperatura, 1);
    EXPECT_FALSE(f.czas_odczytu.isValid());
    EXPECT_EQ(sim.odebrane().size(), 4u);

    // A channel the controller does not have: the answer is not decoded.
    TDaneQVT g;
    g.temperatura = 6;
    EXPECT_EQ(OdczytajCzujnikZTW(*kom, g, 2, 17, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(g.temperatura, 6);
}

TEST_F(StanowiskoPrzewodowe, ZapisyPrzelotoweZTW) {
    model->dodaj(2, RodzajPrzewodowy::ZQTV16);
    // The interval as the configuration dialog builds it; bytes beyond the fourth are not sent.
    EXPECT_EQ(ZapiszCzestVRTSPonow(QByteArray::fromHex("03E8003CFF"), 2, trans), 0);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(2, 'D', 0x04, QByteArray::fromHex("03E8003C")));
    EXPECT_EQ(model->stan(2).zapisVRTS, QByteArray::fromHex("03E8003C"));
    // The new bus address as the controller window builds it.
    EXPECT_EQ(ZapiszPAramTransVRTSPonow(QByteArray::fromHex("000109020501"), 2, trans), 0);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(2, 'D', 0x0C, QByteArray::fromHex("000109020501")));
}

// Data shorter than the length field the write names are refused with 3: nothing goes out, so the
// controller is not left waiting for bytes that never come.
TEST_F(StanowiskoPrzewodowe, ZapisyPrzelotoweKrotszeNizPoleDlugosciNieWychodza) {
    model->dodaj(2, RodzajPrzewodowy::ZQTV16);
    EXPECT_EQ(ZapiszCzestVRTSPonow(QByteArray::fromHex("03E800"), 2, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszPAramTransVRTSPonow(QByteArray::fromHex("0001090205"), 2, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszCzestVRTS(*kom, {}, 2, trans), Kod::KrotkaOdpowiedz);
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_TRUE(model->stan(2).zapisVRTS.isEmpty());
}

}  // namespace
