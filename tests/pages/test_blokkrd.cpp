// KRD channel blocks: the circular block rotated to its first date record, date records with
// intervals in seconds or minutes, samples with the channel's input type and divisor, the lone-zero
// repair, sorting, and records cut by the block's end.

#include "blokkrd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray Data(int rok, int mies, int dzien, int godz, int min, int krok, bool wMinutach) {
    const int r = rok >= 2000 ? rok - 2000 : rok - 1900;
    QByteArray b(6, '\0');
    b[0] = char(0x20 | (min >> 1));
    b[1] = char(((min & 1) << 7) | (godz << 2) | (dzien >> 3));
    b[2] = char(((dzien & 7) << 5) | mies);
    b[3] = char((wMinutach ? 0x80 : 0) | r);
    b[4] = char(krok);
    return b;
}

// A sample of magnitude `surowa` (0..0x3E3F), negative when `ujemna`.
QByteArray Probka(int surowa, bool ujemna = false) {
    QByteArray b(2, '\0');
    b[0] = char(0x80 | (ujemna ? 0x40 : 0) | ((surowa >> 8) & 0x3F));
    b[1] = char(surowa & 0xFF);
    return b;
}
const QByteArray Brak = QByteArray("\xBF\x00", 2);

TFunkcjeKRD Obraz(int kanal, int16_t typ) {
    TFunkcjeKRD f;
    f.F[54 + kanal] = typ;
    return f;
}

std::vector<double> Kanal1(const TabelaKanalow& t) {
    std::vector<double> w;
    for (const auto& r : t) w.push_back(r.kan[0].value_or(-1e9));
    return w;
}

const QDateTime t0(QDate(2024, 6, 10), QTime(8, 0));

}  // namespace

TEST(BlokKRD, SamplesFollowTheirDateRecord) {
    const QByteArray blok = Data(2024, 6, 10, 8, 0, 5, true) + Probka(215) + Probka(52, true) + Brak + Probka(0) +
                            QByteArray("\x00\x00", 2) + Probka(10);
    TabelaKanalow tab;
    DekodujStroneKRD(blok, tab, Obraz(2, 0), nullptr, 2);
    ASSERT_EQ(tab.size(), 4u);
    EXPECT_EQ(Kanal1(tab), (std::vector<double>{21.5, -5.2, -5.2, 1.0}));
    EXPECT_EQ(tab[0].czas, t0);
    EXPECT_EQ(tab[1].czas, t0.addSecs(5 * 60));
    EXPECT_EQ(tab[2].czas, t0.addSecs(15 * 60));  // the no-value sample takes its step too
    EXPECT_EQ(tab[3].czas, t0.addSecs(20 * 60));  // other bytes take none
    for (const auto& r : tab)
        for (int k = 1; k < 8; ++k) EXPECT_FALSE(r.kan[k].has_value());
}

TEST(BlokKRD, IntervalInSecondsAndCenturyOfTheYear) {
    TabelaKanalow tab;
    DekodujStroneKRD(Data(1999, 12, 31, 23, 59, 30, false) + Probka(1) + Probka(2) + Probka(3), tab, Obraz(0, 2),
                     nullptr, 0);
    ASSERT_EQ(tab.size(), 3u);
    const QDateTime p(QDate(1999, 12, 31), QTime(23, 59));
    EXPECT_EQ(tab[0].czas, p);
    EXPECT_EQ(tab[2].czas, p.addSecs(60));
    EXPECT_EQ(tab[2].czas, QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(Kanal1(tab), (std::vector<double>{1, 2, 3}));
}

TEST(BlokKRD, ABlockStartingInsideASampleRunIsRotatedToItsDateRecord) {
    // Written circularly: the last samples wrapped round to the block's start. (Their low bytes are
    // chosen outside 0x20..0x3F, which would read as date marks.)
    const QByteArray blok = Probka(70) + Probka(80) + Data(2024, 6, 10, 8, 0, 1, true) + Probka(10) + Probka(20) +
                            Probka(30);
    TabelaKanalow tab;
    DekodujStroneKRD(blok, tab, Obraz(0, 2), nullptr, 0);
    EXPECT_EQ(Kanal1(tab), (std::vector<double>{10, 20, 30, 70, 80}));
    EXPECT_EQ(tab.back().czas, t0.addSecs(4 * 60));
}

TEST(BlokKRD, InputTypesAndDivisors) {
    const struct {
        int16_t typ;
        int surowa;
        bool ujemna;
        double wartosc;
        double dzielnik;
    } przypadki[] = {
        {0, 215, false, 21.5, 10},   {1, 215, true, -21.5, 10},   {4, 315, false, 21.6, 10},
        {7, 315, true, -21.6, 10},   {3, 2249, false, 21.5, 100}, {6, 2249, true, -21.5, 100},
        {2, 215, false, 215, 1},     {5, 314, false, 215, 1},     {8, 314, false, 215, 1},
        {9, 215, false, 215, 1},     {22, 215, false, 215, 1},    {23, 215, false, 215, 1},
        {-1, 215, false, 21.5, 1},   {0x0103, 215, false, 2.15, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        const TFunkcjeKRD f = Obraz(7, p.typ);
        EXPECT_DOUBLE_EQ(DzielnikKRD(f, 7), p.dzielnik);
        EXPECT_EQ(TypWejsciaKRD(f, 7), uint8_t(p.typ & 0xFF));
        if (p.typ < 0 || p.typ > 255) continue;  // the offset follows the low byte, the divisor the word
        TabelaKanalow tab;
        DekodujStroneKRD(Data(2024, 6, 10, 8, 0, 1, true) + Probka(p.surowa, p.ujemna), tab, f, nullptr, 7);
        ASSERT_EQ(tab.size(), 1u);
        EXPECT_DOUBLE_EQ(*tab[0].kan[0], p.wartosc);
    }
    // The word's low byte is the type whose offset applies; the whole word picks the divisor.
    TabelaKanalow tab;
    DekodujStroneKRD(Data(2024, 6, 10, 8, 0, 1, true) + Probka(314), tab, Obraz(1, 0x0103), nullptr, 1);
    ASSERT_EQ(tab.size(), 1u);
    EXPECT_DOUBLE_EQ(*tab[0].kan[0], 215);
}

TEST(BlokKRD, ALoneZeroAfterAClearValueIsRepaired) {
    const struct {
        const char* opis;
        std::vector<std::pair<int, bool>> probki;  // magnitude in tenths, negative
        std::vector<double> wynik;
    } przypadki[] = {
        {"after 5.0", {{50, false}, {0, false}, {0, false}, {10, false}}, {5, 5, 5, 1}},
        {"after -2.1", {{21, true}, {0, false}}, {-2.1, -2.1}},
        {"after 2.0 it stays", {{20, false}, {0, false}}, {2, 0}},
        {"after -2.0 it stays", {{20, true}, {0, false}}, {-2, 0}},
        {"minus zero too", {{30, false}, {0, true}}, {3, 3}},
        {"a first zero takes the second value", {{0, false}, {31, false}}, {3.1, 3.1}},
        {"a first zero before a small value stays", {{0, false}, {15, false}}, {0, 1.5}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray blok = Data(2024, 6, 10, 8, 0, 1, true);
        for (auto [s, u] : p.probki) blok += Probka(s, u);
        TabelaKanalow tab;
        DekodujStroneKRD(blok, tab, Obraz(0, 0), nullptr, 0);
        EXPECT_EQ(Kanal1(tab), p.wynik);
    }
}

TEST(BlokKRD, RowsAreSortedByTime) {
    const QByteArray blok = Data(2024, 6, 10, 10, 0, 1, true) + Probka(100) + Data(2024, 6, 10, 8, 0, 1, true) +
                            Probka(80) + Probka(81);
    TabelaKanalow tab;
    DekodujStroneKRD(blok, tab, Obraz(0, 0), nullptr, 0);
    EXPECT_EQ(Kanal1(tab), (std::vector<double>{8, 8.1, 10}));

    // The lone-zero repair follows the block's order, before sorting: a zero written after 5.0 but
    // dated earlier still takes 5.0.
    DekodujStroneKRD(Data(2024, 6, 10, 9, 0, 1, true) + Probka(50) + Data(2024, 6, 10, 8, 0, 1, true) + Probka(0), tab,
                     Obraz(0, 0), nullptr, 0);
    ASSERT_EQ(tab.size(), 2u);
    EXPECT_EQ(tab[0].czas, t0);
    EXPECT_EQ(Kanal1(tab), (std::vector<double>{5, 5}));

    // Samples without any date record have no time.
    DekodujStroneKRD(Probka(1) + Probka(2) + Probka(3), tab, Obraz(0, 0), nullptr, 0);
    EXPECT_TRUE(tab.empty());
    EXPECT_EQ(tab[0].czas, t0);
}

TEST(BlokKRD, InvalidDatesAndRecordsCutByTheBlockEnd) {
    // An invalid date record (day 0) is passed over a byte at a time; samples before the first valid
    // date have no time and are not stored.
    QByteArray zla = Data(2024, 6, 1, 8, 0, 1, true);
    zla[2] = char(uint8_t(zla[2]) & 0x1F);  // day 0
    zla[0] = char(0x20);
    zla[1] = char(0x00);
    zla[3] = char(0x00);
    zla[4] = char(0x00);
    zla += QByteArray(1, '\0');
    TabelaKanalow tab;
    DekodujStroneKRD(zla + Data(2024, 6, 10, 8, 0, 1, true) + Probka(10), tab, Obraz(0, 0), nullptr, 0);
    EXPECT_EQ(Kanal1(tab), (std::vector<double>{1}));

    // Cut records: the walk stops there and keeps what it read.
    const QByteArray pelny = Data(2024, 6, 10, 8, 0, 1, true) + Probka(10) + Probka(20);
    for (int ucinek : {1, 3, 5}) {
        SCOPED_TRACE(ucinek);
        const QByteArray ostatni = (Probka(30) + Data(2024, 6, 10, 9, 0, 1, true)).left(ucinek);
        DekodujStroneKRD(pelny + ostatni, tab, Obraz(0, 0), nullptr, 0);
        EXPECT_EQ(Kanal1(tab), ucinek >= 2 ? (std::vector<double>{1, 2, 3}) : (std::vector<double>{1, 2}));
    }
    DekodujStroneKRD(QByteArray(), tab, Obraz(0, 0), nullptr, 0);
    EXPECT_TRUE(tab.empty());
}

TEST(BlokKRD, ProgressIsReportedAtEveryPosition) {
    const QByteArray blok = Data(2024, 6, 10, 8, 0, 1, true) + Probka(10) + QByteArray("\x00\x00", 2) + Probka(20);
    std::vector<int> pozycje;
    TabelaKanalow tab;
    DekodujStroneKRD(blok, tab, Obraz(0, 0), [&](int p) { pozycje.push_back(p); }, 0);
    EXPECT_EQ(pozycje, (std::vector<int>{0, 6, 8, 10}));
}
