// A held line of readings with its summary: statistics and thinning of any stretch equal a pass over
// the stretch's points (Statystyka, Przerzedz), also after points were added before, after and in
// the middle or let go at either end.

#include "seriaodczytow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using Wykresy::Punkt;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Points from ms on, one a minute; few distinct values (ties everywhere), some empty, runs of empty.
QVector<Punkt> Losowe(std::mt19937& los, qint64 od, int ile) {
    QVector<Punkt> w;
    std::uniform_int_distribution<int> wartosc(0, 12), pusty(0, 9), dlugoscLuki(0, 40);
    for (int i = 0; i < ile; ++i) {
        if (pusty(los) == 0) {
            for (int k = dlugoscLuki(los); k > 0 && i < ile; --k, ++i) w.append({od + 60000LL * i, NaN});
            if (i >= ile) break;
        }
        w.append({od + 60000LL * i, wartosc(los) / 4.0 - 1.25});
    }
    return w;
}

// Points as text, for a failure's message.
std::string Opis(const QVector<Punkt>& v) {
    std::string s;
    for (const Punkt& p : v) s += std::to_string(p.ms / 60000) + "=" + (std::isnan(p.v) ? std::string("-") : std::to_string(p.v)) + " ";
    return s;
}

// The same points: each time and value equal, a gap only where the other has one (NaN never equals
// itself). Compared as numbers, the text built only for a failure.
::testing::AssertionResult TeSamePunkty(const QVector<Punkt>& a, const QVector<Punkt>& b) {
    const auto rowne = [](const Punkt& p, const Punkt& q) {
        return p.ms == q.ms && (p.v == q.v || (std::isnan(p.v) && std::isnan(q.v)));
    };
    if (std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), rowne)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Opis(a) << "\n  instead of\n" << Opis(b);
}

// The series beside a plain vector of the same points, checked over many stretches.
void Porownaj(const SeriaOdczytow& s, const QVector<Punkt>& wzor, std::mt19937& los, const char* krok) {
    SCOPED_TRACE(krok);
    ASSERT_TRUE(TeSamePunkty(s.punkty(), wzor));
    const qsizetype n = wzor.size();
    std::uniform_int_distribution<qsizetype> pozycja(0, n);
    for (int proba = 0; proba < 60; ++proba) {
        qsizetype i = pozycja(los), j = pozycja(los);
        if (proba == 0) i = 0, j = n;
        if (i > j) std::swap(i, j);
        const QVector<Punkt> kawalek(wzor.cbegin() + i, wzor.cbegin() + j);
        Wykresy::Statystyka st;
        qsizetype iMin = -1, iMaks = -1;
        for (qsizetype k = i; k < j; ++k) {
            if (std::isnan(wzor[k].v)) continue;
            st.dodaj(wzor[k].v);
            if (iMaks < 0 || wzor[k].v > wzor[iMaks].v) iMaks = k;
            if (iMin < 0 || wzor[k].v < wzor[iMin].v) iMin = k;
        }
        const SeriaOdczytow::Zestawienie z = s.zestaw(i, j);
        ASSERT_EQ(z.ile, st.ile) << i << ".." << j;
        ASSERT_EQ(double(z.setne), st.setne) << i << ".." << j;
        ASSERT_EQ(z.iMin, iMin) << i << ".." << j;
        ASSERT_EQ(z.iMaks, iMaks) << i << ".." << j;
        if (st.ile > 0) {
            ASSERT_EQ(z.min, st.min);
            ASSERT_EQ(z.maks, st.maks);
        }
        for (int r : {1, 2, 3, 17, 256, 300, 4100}) {
            const QVector<Punkt> oczekiwane = Wykresy::Przerzedz(kawalek, r);
            const QVector<Punkt> wynik = s.przerzedz(i, j, r);
            ASSERT_TRUE(TeSamePunkty(wynik, oczekiwane)) << i << ".." << j << " r " << r;
        }
    }
}
}  // namespace

TEST(SeriaOdczytow, StatisticsAndThinningEqualAPassOverThePointsAfterEveryChange) {
    std::mt19937 los(20260310);
    SeriaOdczytow s;
    QVector<Punkt> wzor;
    auto zastap = [&](qsizetype i, qsizetype j, const QVector<Punkt>& nowe) {
        s.zastap(i, j, nowe.constData(), nowe.size());
        QVector<Punkt> w(wzor.cbegin(), wzor.cbegin() + i);
        w += nowe;
        w += QVector<Punkt>(wzor.cbegin() + j, wzor.cend());
        wzor = w;
    };
    const qint64 dzien = 1440;
    // A first read, then a day before it, a week after it, a day in the middle read again with a
    // different count of points, a few points after, the oldest days let go, the newest let go.
    zastap(0, 0, Losowe(los, 0, 20000));
    Porownaj(s, wzor, los, "first read");
    zastap(0, 0, Losowe(los, -dzien * 60000, int(dzien)));
    Porownaj(s, wzor, los, "before");
    zastap(wzor.size(), wzor.size(), Losowe(los, 20000 * 60000LL, int(7 * dzien)));
    Porownaj(s, wzor, los, "after");
    zastap(5000, 5000 + dzien, Losowe(los, wzor[5000].ms, 1000));
    Porownaj(s, wzor, los, "middle read again");
    zastap(wzor.size(), wzor.size(), Losowe(los, wzor.last().ms + 60000, 7));
    Porownaj(s, wzor, los, "a few after");
    zastap(0, 3 * dzien, {});
    Porownaj(s, wzor, los, "oldest let go");
    zastap(wzor.size() - 2 * dzien - 5, wzor.size(), {});
    Porownaj(s, wzor, los, "newest let go");
    zastap(0, wzor.size(), {});
    Porownaj(s, wzor, los, "all let go");
    EXPECT_EQ(s.zestaw(0, 0).ile, 0);
    EXPECT_TRUE(s.przerzedz(0, 0, 5).isEmpty());
}
