// The display format: dates and times in the locale's short date and long time, and numbers rounded
// once from the decimal a value stands for, half away from zero (Polish locale pinned).

#include "formatwyswietlania.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <random>

namespace {
using FormatWyswietlania::liczba;

class Formaty : public ::testing::Test {
protected:
    void SetUp() override { FormatWyswietlania::ustawJezyk(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { FormatWyswietlania::ustawJezyk(std::nullopt); }
};

TEST_F(Formaty, DateTimeIsShortDateAndLongTimeWithoutZone) {
    EXPECT_EQ(FormatWyswietlania::dataCzas(QDateTime(QDate(2026, 3, 5), QTime(7, 4, 9))), "5.03.2026 07:04:09");
    EXPECT_EQ(FormatWyswietlania::dataCzas(QDateTime()), "");
    FormatWyswietlania::ustawJezyk(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(FormatWyswietlania::dataCzas(QDateTime(QDate(2026, 3, 5), QTime(7, 4, 9))), "05/03/2026 07:04:09");
}

TEST_F(Formaty, ValuesRoundOnceFromTheirDecimalHalfAwayFromZero) {
    struct Przypadek {
        double wartosc;
        int miejsca;
        const char* tekst;
    };
    const Przypadek przypadki[] = {
        // Stored halves that are just below the half as binary doubles.
        {4.35, 1, "4,4"}, {-4.35, 1, "-4,4"}, {1.15, 1, "1,2"}, {0.35, 1, "0,4"}, {2.25, 1, "2,3"}, {-2.25, 1, "-2,3"},
        {21.5, 0, "22"}, {-21.5, 0, "-22"}, {12.5, 0, "13"}, {0.5, 0, "1"}, {-0.5, 0, "-1"},
        // Computed values with three and more decimals: one rounding, never through hundredths.
        {66.5496875, 1, "66,5"}, {3.1475, 1, "3,1"}, {4.2475, 1, "4,2"}, {4.2475, 2, "4,25"}, {4.2475, 3, "4,248"},
        {-4.2475, 3, "-4,248"}, {1.0005, 3, "1,001"}, {-1.0005, 3, "-1,001"}, {2.675, 2, "2,68"}, {1.005, 2, "1,01"},
        {0.0005, 3, "0,001"}, {0.00049, 3, "0,000"}, {-0.00049, 3, "0,000"}, {-0.04, 1, "0,0"}, {-0.05, 1, "-0,1"},
        // A sum of binary fractions a hair off its decimal half still reads as that half.
        {(3.1 + 3.2) / 2, 1, "3,2"}, {0.1 + 0.2, 2, "0,30"}, {(0.15 + 0.3) / 3, 2, "0,15"},
        {99.95, 1, "100,0"}, {-99.95, 1, "-100,0"}, {9.999, 2, "10,00"},
        {7.0, 1, "7,0"}, {-100000, 1, "-100000,0"}, {12.34, 2, "12,34"}, {0.0, 0, "0"}, {-0.0, 1, "0,0"},
        {123456.789, 0, "123457"}, {1e-9, 2, "0,00"}, {1234567.125, 2, "1234567,13"}};
    for (const auto& p : przypadki)
        EXPECT_EQ(liczba(p.wartosc, p.miejsca), p.tekst) << p.wartosc << " at " << p.miejsca;
    EXPECT_EQ(liczba(std::numeric_limits<double>::quiet_NaN(), 1), "");
}

// Against an exact integer computation: a decimal N / 10^j, stored as the double nearest it, shows N
// rounded at m places half away from zero, whatever its binary neighbours are.
TEST_F(Formaty, AnyDecimalOfUpToFifteenDigitsRoundsAsItsExactValue) {
    QRandomGenerator los(40);
    for (int i = 0; i < 200000; ++i) {
        const int j = los.bounded(0, 7);
        const int m = los.bounded(0, j + 1);
        qint64 n = los.bounded(qint64(-2000000000), qint64(2000000000));
        // Plenty of exact halves at the rounding place.
        if (i % 3 == 0 && j > m) {
            qint64 p = 1;
            for (int k = 0; k < j - m; ++k) p *= 10;
            n = n / p * p + (n < 0 ? -p / 2 : p / 2);
        }
        qint64 skala = 1;
        for (int k = 0; k < j; ++k) skala *= 10;
        const double v = double(n) / double(skala);
        // Expected: |n| at m places, half away from zero.
        qint64 p = 1;
        for (int k = 0; k < j - m; ++k) p *= 10;
        const qint64 a = n < 0 ? -n : n;
        const qint64 r = (a + p / 2) / p;
        qint64 s = 1;
        for (int k = 0; k < m; ++k) s *= 10;
        QString tekst = QString::number(r / s);
        if (m > 0) tekst += QLatin1Char(',') + QStringLiteral("%1").arg(r % s, m, 10, QLatin1Char('0'));
        if (n < 0 && r != 0) tekst.prepend(QLatin1Char('-'));
        ASSERT_EQ(liczba(v, m), tekst) << n << "/10^" << j << " at " << m;
    }
}

TEST_F(Formaty, WholeNumbersFollowTheSameRuleAndTruncationCutsTheDecimal) {
    struct Przypadek {
        double wartosc;
        qint64 zaokraglona, calosc, setne;
    };
    for (const auto& p : {Przypadek{12.5, 13, 12, 1250}, Przypadek{-12.5, -13, -12, -1250}, Przypadek{13.5, 14, 13, 1350},
                          Przypadek{49.99, 50, 49, 4999}, Przypadek{-0.5, -1, 0, -50}, Przypadek{0.4999, 0, 0, 50},
                          Przypadek{3 * 1.1, 3, 3, 330}, Przypadek{0.1 * 3 * 10, 3, 3, 300}, Przypadek{4.35, 4, 4, 435},
                          Przypadek{-4.355, -4, -4, -436}, Przypadek{55.9, 56, 55, 5590}}) {
        EXPECT_EQ(FormatWyswietlania::zaokraglona(p.wartosc), p.zaokraglona) << p.wartosc;
        EXPECT_EQ(FormatWyswietlania::calosc(p.wartosc), p.calosc) << p.wartosc;
        EXPECT_EQ(FormatWyswietlania::setne(p.wartosc), p.setne) << p.wartosc;
    }
    EXPECT_EQ(FormatWyswietlania::zaokraglona(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(FormatWyswietlania::zaokraglona(1e300), std::numeric_limits<qint64>::max());
}

TEST_F(Formaty, HundredthsAgreeWithTheTextOfTwoDecimals) {
    // Whole hundredths and the two-decimal text must round alike for any value: readings as stored
    // (one or two decimals), means of them (many decimals) and values at and just beside a half.
    std::mt19937_64 los(20261215);
    std::uniform_int_distribution<qint64> calosci(-2000000000, 2000000000);
    std::vector<double> wartosci;
    for (int i = 0; i < 20000; ++i) {
        const qint64 n = calosci(los);
        wartosci.push_back(double(n) / 100);
        wartosci.push_back(double(n) / 1000);
        wartosci.push_back(double(n) / 100000);
        wartosci.push_back((double(n) + 0.5) / 100);
        wartosci.push_back(std::nextafter((double(n) + 0.5) / 100, 1e300));
        wartosci.push_back(std::nextafter((double(n) + 0.5) / 100, -1e300));
        wartosci.push_back(double(n) / 7.0);
    }
    for (double v : wartosci) {
        QString tekst = liczba(v, 2);
        tekst.remove(QLatin1Char(','));
        ASSERT_EQ(FormatWyswietlania::setne(v), tekst.toLongLong()) << v;
    }
}

TEST_F(Formaty, PlainValueTextHasOnlyTheDecimalsItNeeds) {
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(21.5), "21,5");
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(20.0), "20");
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(-3.25), "-3,25");
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(4.35), "4,35");
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(0.1), "0,1");
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(-0.004), "0");
}

TEST_F(Formaty, TheSeparatorIsTheLocalesAndNeverAGroupSeparator) {
    FormatWyswietlania::ustawJezyk(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(liczba(12345.675, 2), "12345.68");
    EXPECT_EQ(FormatWyswietlania::liczbaZwykla(-1234567), "-1234567");
    // Unpinned, the application's default locale.
    FormatWyswietlania::ustawJezyk(std::nullopt);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(liczba(1.25, 1), "1,3");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(liczba(1.25, 1), "1.3");
}
}  // namespace
