// ZQTV-16 current values and pass-through writes.

#include "komendyztw.h"
#include "symulator.h"

#include <gtest/gtest.h>

using devsim::Ramka;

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

}  // namespace
