// Parameter images on the wire: the fixed byte layouts of the four families, round trips for every
// value the wire carries, answers cut short, the FEROX subtypes without a layout, the ZQ access code
// and the ZQ text blocks.

#include "obrazyparametrow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Checks the conversion between parameter values and the bytes sent to or read from the devices.
// XJU and KRD start from bytes, decode them and encode them again, while FEROX and ZQ start from
// values and run through all 65536 fill numbers, with Wypelnij reading the same layout tables that
// give the body lengths. Other tests pin byte positions by hand, since a round trip alone would
// miss an error made equally in both directions. Replies have a head of 3, 5 or 7 bytes, depending
// on the family, which must be put before the body when decoding.
uint8_t U(const QByteArray& b, int i) { return static_cast<uint8_t>(b.at(i)); }

QByteArray Bajty(std::initializer_list<int> l) {
    QByteArray b;
    for (int v : l) b.append(char(v));
    return b;
}

// A body of n bytes in which every byte differs from its neighbours.
QByteArray Wzor(int n, int ziarno) {
    QByteArray b;
    // Seed 1 gives 16, 53, 90 and so on. The step 37 is odd, so values repeat only after 256 bytes
    // and all 130 differ, which makes any moved byte visible.
    for (int i = 0; i < n; ++i) b.append(char((i * 37 + ziarno * 11 + 5) & 0xFF));
    return b;
}

// ---- bytes -> values -> bytes: XJU and KRD ----

struct CialoBajtow {
    const char* nazwa;
    std::function<QByteArray()> cialo;
};

class XjuKrdZBajtow : public ::testing::TestWithParam<CialoBajtow> {};

TEST_P(XjuKrdZBajtow, XjuBodyComesBackUnchanged) {
    // XJU carries 60 words, 120 bytes, so the 130-byte bodies sized for KRD are cut. The head is
    // not kept: encoding writes five '1' characters in its place.
    const QByteArray cialo = GetParam().cialo().left(120);
    TFunkcjeQVSA f;
    DekodujFunkcjeQVSA(QByteArray("HEAD!") + cialo, f);
    EXPECT_EQ(KodujFunkcjeQVSA(f), QByteArray("11111") + cialo);
}

TEST_P(XjuKrdZBajtow, KrdBodyComesBackUnchanged) {
    const QByteArray cialo = GetParam().cialo();
    TFunkcjeKRD f;
    DekodujFunkcjeKRD(QByteArray("\x01\x04\x82", 3) + cialo, f);
    EXPECT_EQ(KodujFunkcjeKRD(f), cialo);
}

INSTANTIATE_TEST_SUITE_P(
    Ciala, XjuKrdZBajtow,
    ::testing::Values(CialoBajtow{"zera", [] { return QByteArray(130, '\0'); }},
                      CialoBajtow{"jedynki", [] { return QByteArray(130, '\xFF'); }},
                      CialoBajtow{"wzor1", [] { return Wzor(130, 1); }},
                      CialoBajtow{"wzor2", [] { return Wzor(130, 2); }},
                      CialoBajtow{"znakowe", [] { return QByteArray(130, '\x80'); }}),
    [](const auto& i) { return std::string(i.param.nazwa); });

TEST(ObrazXju, WordsTravelHighByteFirstAfterThePlaceholder) {
    TFunkcjeQVSA f;
    f.F[0] = 0x0102;
    f.F[59] = -2;
    const QByteArray t = KodujFunkcjeQVSA(f);
    ASSERT_EQ(t.size(), 125);
    EXPECT_EQ(t.left(7), QByteArray("11111\x01\x02", 7));
    EXPECT_EQ(t.mid(7, 116), QByteArray(116, '\0'));
    EXPECT_EQ(t.right(2), Bajty({0xFF, 0xFE}));
}

TEST(ObrazXju, ShortAnswerLeavesTheMissingValues) {
    TFunkcjeQVSA f;
    // Each value starts out different, so value 10 must still be 1010 afterwards: half a word must
    // not be written.
    for (int i = 0; i < 60; ++i) f.F[i] = int16_t(1000 + i);
    // 5-byte head and 21 bytes: values 0..9 whole, value 10 has only its high byte.
    DekodujFunkcjeQVSA(QByteArray(5, 'h') + QByteArray(21, '\x01'), f);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(f.F[i], 0x0101) << i;
    for (int i = 10; i < 60; ++i) EXPECT_EQ(f.F[i], 1000 + i) << i;
}

TEST(ObrazKrd, LowByteFirstWordsThenSingleBytes) {
    TFunkcjeKRD f;
    f.F[3] = 0x1234;
    f.F[30] = 0x1234;
    const QByteArray t = KodujFunkcjeKRD(f);
    ASSERT_EQ(t.size(), 130);
    EXPECT_EQ(U(t, 6), 0x34);
    EXPECT_EQ(U(t, 7), 0x12);
    EXPECT_EQ(U(t, 60), 0x34);
    // Only three of the 130 bytes are set. Values 0 to 29 take two bytes and the rest one, so
    // value 30 sits at byte 60 and loses its high byte 0x12.
    EXPECT_EQ(t.count('\0'), 127);
}

TEST(ObrazKrd, AnswerLengthDecidesWhichValuesAreSet) {
    TFunkcjeKRD f;
    // A single-byte field decodes to 0 to 255, so -7 can only mean that the value was left alone.
    for (int16_t& v : f.F) v = -7;
    QByteArray pelna = QByteArray(3, 'h') + Wzor(130, 3);
    DekodujFunkcjeKRD(pelna, f);
    EXPECT_EQ(f.F[98], U(pelna, 131));
    EXPECT_EQ(f.F[99], U(pelna, 132));

    for (int16_t& v : f.F) v = -7;
    DekodujFunkcjeKRD(pelna.left(100), f);
    // From value 30 on, value i is read from byte i + 33 of the answer: 3 for the head, 60 for the
    // words, then i - 30. A 100-byte answer ends at byte 99, which is value 66.
    EXPECT_EQ(f.F[66], U(pelna, 99));
    for (int i = 67; i < 100; ++i) EXPECT_EQ(f.F[i], -7) << i;
}

// ---- values -> bytes -> values: FEROX and ZQ, every value the wire carries ----

// Fills every value of a layout from one number v, each within its field's range.
void Wypelnij(const std::vector<PoleObrazu>& uklad, int v, int16_t* F) {
    for (const PoleObrazu& p : uklad) {
        for (int j = 0; j < p.ile; ++j) {
            const int i = p.od + j;
            switch (p.rodzaj) {
            case RodzajPola::B: F[i] = int16_t((v + j) & 0xFF); break;
            case RodzajPola::W:
            // The step 257 is 0x0101, so neighbouring fields differ in both bytes and a swap
            // shows. The sum wraps at 16 bits: v = 65535 with j = 1 gives 256.
            case RodzajPola::L: F[i] = int16_t(uint16_t(v + 257 * j)); break;
            // Flag j takes bit j of v, and 512 covers each combination of nine flags.
            case RodzajPola::M: F[i] = int16_t(((v % 512) >> j) & 1); break;
            case RodzajPola::HM: F[i] = int16_t(v % (ZakresRodzaju(RodzajPola::HM).max + 1)); break;
            }
        }
    }
}

class FeroxWszystkieWartosci : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FeroxWszystkieWartosci, EveryCarriedValueComesBack) {
    const auto [podtyp, dlugosc] = GetParam();
    const auto& uklad = UkladFEROX(podtyp);
    // The frame is the body plus a five-byte head and the subtype byte at index 5.
    ASSERT_EQ(DlugoscUkladu(uklad), dlugosc - 6);
    for (int v = 0; v < 65536; ++v) {
        TFunkcjeFEROX f;
        for (int16_t& x : f.F) x = 0x5A5A;  // values outside the layout are carried untouched
        Wypelnij(uklad, v, f.F);
        QByteArray t;
        ASSERT_TRUE(KodujFunkcjeFEROX(f, podtyp, t));
        ASSERT_EQ(t.size(), dlugosc);
        ASSERT_EQ(U(t, 5), podtyp);
        // The answer carries the same bytes after a 5-byte head.
        const QByteArray odp = QByteArray(5, 'h') + t.mid(5) + QByteArray(266 - dlugosc, '\0');
        TFunkcjeFEROX g;
        for (int16_t& x : g.F) x = 0x5A5A;
        ASSERT_TRUE(DekodujFunkcjeFEROX(odp, podtyp, g));
        ASSERT_EQ(std::memcmp(&f, &g, sizeof f), 0) << "v=" << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Podtypy, FeroxWszystkieWartosci,
                         ::testing::Values(std::pair{2, 126}, std::pair{50, 145}));

TEST(ObrazFerox, FieldPositionsOfSubtype2) {
    TFunkcjeFEROX f;
    f.F[67] = 125;  // 2 hours 5 minutes
    f.F[51] = 1;
    f.F[53] = 1;
    f.F[59] = 1;
    f.F[52] = 2;  // only exactly 1 counts as set
    QByteArray t;
    ASSERT_TRUE(KodujFunkcjeFEROX(f, 2, t));
    // Flag F[51 + j] is bit j of a word sent high byte first: F[51], F[53] and F[59] set bits 0, 2
    // and 8, giving 0x0105. F[52] holds 2, so its bit stays clear and it comes back as 0.
    EXPECT_EQ(t.mid(101, 2), Bajty({0x01, 0x05}));
    EXPECT_EQ(t.mid(114, 2), Bajty({2, 5}));
    TFunkcjeFEROX g;
    ASSERT_TRUE(DekodujFunkcjeFEROX(QByteArray(5, 'h') + t.mid(5), 2, g));
    EXPECT_EQ(g.F[67], 125);
    EXPECT_EQ(g.F[52], 0);
    EXPECT_EQ(g.F[51] + g.F[53] + g.F[59], 3);
}

TEST(ObrazFerox, SubtypeWithoutLayoutIsRefused) {
    TFunkcjeFEROX f;
    for (int16_t& v : f.F) v = 9;
    for (int podtyp : {0, 7, 70, 255}) {
        QByteArray t("nietkniety");
        EXPECT_FALSE(KodujFunkcjeFEROX(f, podtyp, t)) << podtyp;
        EXPECT_EQ(t, QByteArray("nietkniety"));
        TFunkcjeFEROX g = f;
        // The answer has the full 266 bytes, so the refusal comes from the subtype and not from
        // the length.
        EXPECT_FALSE(DekodujFunkcjeFEROX(QByteArray(266, '\x01'), podtyp, g));
        EXPECT_EQ(std::memcmp(&f, &g, sizeof f), 0);
    }
}

TEST(ObrazFerox, AnswerEndingBeforeTheBodyIsRefusedWhole) {
    for (auto [podtyp, potrzeba] : {std::pair{2, 126}, std::pair{50, 145}}) {
        TFunkcjeFEROX f;
        for (int16_t& v : f.F) v = 3;
        const TFunkcjeFEROX przed = f;
        EXPECT_FALSE(DekodujFunkcjeFEROX(QByteArray(potrzeba - 1, '\x01'), podtyp, f));
        EXPECT_EQ(std::memcmp(&f, &przed, sizeof f), 0);
        EXPECT_TRUE(DekodujFunkcjeFEROX(QByteArray(potrzeba, '\x01'), podtyp, f));
    }
}

TEST(ObrazZq, EveryCarriedValueComesBack) {
    ASSERT_EQ(DlugoscUkladu(UkladZQ()), 53);
    for (int v = 0; v < 65536; ++v) {
        TFunkcjeZQ f;
        for (int16_t& x : f.F) x = -77;
        Wypelnij(UkladZQ(), v, f.F);
        for (int i = 0; i < 6; ++i) f.kod[i] = char16_t(u'0' + (v / (i + 1)) % 10);
        QByteArray t;
        ASSERT_TRUE(KodujFunkcjeZQ(f, t));
        ASSERT_EQ(t.size(), 59);
        TFunkcjeZQ g;
        for (int16_t& x : g.F) x = -77;
        ASSERT_TRUE(DekodujFunkcjeZQ(QByteArray(7, 'h') + t + QByteArray(204 - 66, '\0'), g));
        ASSERT_EQ(std::memcmp(&f, &g, sizeof f), 0) << "v=" << v;
    }
}

TEST(ObrazZq, AccessCodeDigitsAsNumbers) {
    TFunkcjeZQ f;
    std::memcpy(f.kod, u"012345", 12);
    f.F[1] = 0x0102;
    QByteArray t;
    ASSERT_TRUE(KodujFunkcjeZQ(f, t));
    EXPECT_EQ(t.mid(1, 2), Bajty({1, 2}));
    EXPECT_EQ(t.right(6), Bajty({0, 1, 2, 3, 4, 5}));

    // A reply byte above 9 reads as the first digit of its decimal text.
    QByteArray odp = QByteArray(7, 'h') + t;
    // The access code starts at byte 60, after the 7-byte head and 53 layout bytes. Here 12 gives
    // '1' from "12" and 255 gives '2' from "255".
    odp[60] = char(12);
    odp[61] = char(255);
    TFunkcjeZQ g;
    ASSERT_TRUE(DekodujFunkcjeZQ(odp, g));
    EXPECT_EQ(QString::fromUtf16(g.kod, 6), QStringLiteral("122345"));
}

TEST(ObrazZq, NonDigitAccessCodeIsRefused) {
    for (const char16_t* kod : {u"12a456", u"12345 ", u"\0\0\0\0\0\0"}) {
        TFunkcjeZQ f;
        std::memcpy(f.kod, kod, 12);
        QByteArray t("nietkniety");
        EXPECT_FALSE(KodujFunkcjeZQ(f, t));
        EXPECT_EQ(t, QByteArray("nietkniety"));
    }
}

TEST(ObrazZq, ShortAnswerIsRefusedWhole) {
    TFunkcjeZQ f;
    f.F[5] = 4;
    EXPECT_FALSE(DekodujFunkcjeZQ(QByteArray(65, '\x01'), f));
    EXPECT_EQ(f.F[5], 4);
    EXPECT_TRUE(DekodujFunkcjeZQ(QByteArray(66, '\x01'), f));
    EXPECT_EQ(f.F[5], 1);
}

TEST(TekstyZq, EachTextAtItsPlaceInABlockOfSpaces) {
    TOpisyZQ op;
    op.n[0] = QStringLiteral("Dostawca");
    op.n[4] = QStringLiteral("Stopka dłuższa niż szesnaście");
    op.n[5] = QStringLiteral("Komora ł");
    op.n[16] = QStringLiteral("O4");
    const QByteArray n = BlokNaglowkowZQ(op);
    ASSERT_EQ(n.size(), 195);
    EXPECT_EQ(n.left(20), QByteArray("Dostawca            "));
    // Text 4 starts at 4 * 20 = 80 and is cut to 16 characters, with ł and ż taking one byte each.
    EXPECT_EQ(n.mid(80), QByteArray("Stopka d\xB3u\xBFsza n") + QByteArray(195 - 96, ' '));
    EXPECT_EQ(n.mid(20, 60), QByteArray(60, ' '));

    const QByteArray z = BlokNazwZQ(op);
    ASSERT_EQ(z.size(), 245);
    EXPECT_EQ(z.left(8), QByteArray("Komora \xB3"));
    // The second block begins with text 5 and also steps by 20, so text 16 lies at (16 - 5) * 20 =
    // 220.
    EXPECT_EQ(z.mid(220), QByteArray("O4") + QByteArray(23, ' '));
    // The added 1 is the space inside "Komora ł", which the 8 subtracted characters include.
    EXPECT_EQ(z.count(' '), 245 - 8 - 2 + 1);
}

TEST(ZakresyPol, WhatEachFieldCarries) {
    ZakresPola z{};
    ASSERT_TRUE(ZakresWartosci(UkladKRD(), 29, z));
    EXPECT_EQ(z.min, -32768);
    ASSERT_TRUE(ZakresWartosci(UkladKRD(), 30, z));
    EXPECT_EQ(z.max, 255);
    ASSERT_TRUE(ZakresWartosci(UkladFEROX(2), 67, z));
    // This field is sent as an hour byte and a minute byte, so its limit is 255 * 60 + 59.
    EXPECT_EQ(z.max, 15359);
    ASSERT_TRUE(ZakresWartosci(UkladFEROX(50), 60, z));
    EXPECT_EQ(z.max, 1);
    EXPECT_FALSE(ZakresWartosci(UkladFEROX(2), 75, z));
    // The ZQ access code is kept in kod and not among the numbered values, so index 44 has no
    // range.
    EXPECT_FALSE(ZakresWartosci(UkladZQ(), 44, z));
}

}  // namespace
