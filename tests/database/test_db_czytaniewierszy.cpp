// The charts' fetch of many readings straight through the client: wall-clock times with no time zone
// (also inside a daylight-saving gap), stored decimals as values, missing values, bound parameters,
// a stop asked by the caller, and the server's errors.
#include "bazatestowa.h"
#include "czytaniewierszy.h"
#include "strefaczasu.h"

#include <vector>

namespace {
using CzytanieWierszy::CzytajWiersze;
using CzytanieWierszy::WierszOdczytu;

class Czytanie : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        baza_.utworzBaze(polaczenie(QStringLiteral("t.gdb")));
        baza_.wykonajBezposrednio("create table R (NR integer not null, C timestamp not null, T numeric(9,2), "
                                  "H numeric(9,2), F double precision, primary key (NR, C))");
        baza_.wykonajBezposrednio("insert into R values (1, '2026-03-29 01:30:00', -3.25, 55.4, 0.125)");
        // 02:30 of that day is no local time in Warsaw; the stored wall clock has it.
        baza_.wykonajBezposrednio("insert into R values (1, '2026-03-29 02:30:00.5', 100000.5, null, null)");
        baza_.wykonajBezposrednio("insert into R values (1, '2026-03-29 03:30:00', null, 0, -1)");
        baza_.wykonajBezposrednio("insert into R values (2, '1969-12-31 23:59:00', 7, 8, 9)");
        baza_.edycja().commit();
    }
    std::vector<WierszOdczytu> czytaj(const QByteArray& sql, const QVariantList& p, int stop = -1) {
        std::vector<WierszOdczytu> w;
        CzytajWiersze(baza_.przegladanie(), sql, p, [&](const WierszOdczytu& r) {
            w.push_back(r);
            return int(w.size()) != stop;
        });
        return w;
    }
    static qint64 ms(const QDate& d, const QTime& t) {
        return QDate(1970, 1, 1).daysTo(d) * 86400000 + t.msecsSinceStartOfDay();
    }
    PolaczenieBazy baza_;
};
}  // namespace

TEST_F(Czytanie, CzasyScianyIWartosciZDziesietnych) {
    StrefaCzasu warszawa("Europe/Warsaw");
    const auto w = czytaj("select C, T, H from R where NR = ? and C between ? and ? order by C",
                          {1, QDateTime(QDate(2026, 3, 29), QTime(0, 0)), QDateTime(QDate(2026, 3, 30), QTime(0, 0))});
    ASSERT_EQ(w.size(), 3u);
    const QDate dzien(2026, 3, 29);
    EXPECT_EQ(w[0].ms, ms(dzien, QTime(1, 30)));
    EXPECT_EQ(w[1].ms, ms(dzien, QTime(2, 30, 0, 500)));
    EXPECT_EQ(w[2].ms, ms(dzien, QTime(3, 30)));
    EXPECT_DOUBLE_EQ(w[0].v1, -3.25);
    EXPECT_DOUBLE_EQ(w[0].v2, 55.4);
    EXPECT_FALSE(w[0].null1);
    EXPECT_DOUBLE_EQ(w[1].v1, 100000.5);
    EXPECT_TRUE(w[1].null2);
    EXPECT_TRUE(w[2].null1);
    EXPECT_FALSE(w[2].null2);
    EXPECT_DOUBLE_EQ(w[2].v2, 0);
}

TEST_F(Czytanie, JednaKolumnaWartosciPodwojnaPrecyzjaICzasPrzed1970) {
    auto w = czytaj("select C, F from R where NR = ? order by C", {2});
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].ms, -60000);
    EXPECT_DOUBLE_EQ(w[0].v1, 9);
    EXPECT_TRUE(w[0].null2);  // no second column
    w = czytaj("select C, F from R where NR = ? order by C", {1});
    ASSERT_EQ(w.size(), 3u);
    EXPECT_DOUBLE_EQ(w[0].v1, 0.125);
    EXPECT_DOUBLE_EQ(w[2].v1, -1);
}

TEST_F(Czytanie, WywolujacyZatrzymujePobieranie) {
    std::vector<WierszOdczytu> w;
    const bool calosc = CzytajWiersze(baza_.przegladanie(), "select C, T from R order by NR, C", {},
                                      [&](const WierszOdczytu& r) {
                                          w.push_back(r);
                                          return w.size() < 2;
                                      });
    EXPECT_FALSE(calosc);
    EXPECT_EQ(w.size(), 2u);
    // The statement was freed: the transaction goes on.
    EXPECT_EQ(czytaj("select C, T from R order by NR, C", {}).size(), 4u);
}

TEST_F(Czytanie, BledyKlientaIKolumn) {
    const auto nic = [](const WierszOdczytu&) { return true; };
    EXPECT_THROW(CzytajWiersze(baza_.przegladanie(), "select C, T from BRAK", {}, nic), BladBazy);
    // The first column must be a time and one or two numbers must follow.
    EXPECT_THROW(CzytajWiersze(baza_.przegladanie(), "select T, C from R", {}, nic), BladBazy);
    EXPECT_THROW(CzytajWiersze(baza_.przegladanie(), "select C from R", {}, nic), BladBazy);
}

// One prepared read run again and again: each run takes its own parameters, a run the caller stopped
// leaves nothing open for the next, and rows committed between runs are seen.
TEST_F(Czytanie, PrzygotowaneCzytanieWielokrotnie) {
    CzytanieWierszy::Czytnik c("select C, T, H from R where NR = ? and C > ? order by NR, C");
    c.przygotuj(baza_.przegladanie());
    const QDateTime poczatek(QDate(1900, 1, 1), QTime(0, 0));
    auto run = [&](int nr, int stop = -1) {
        std::vector<WierszOdczytu> w;
        const bool calosc = c.czytaj(baza_.przegladanie(), {nr, poczatek}, [&](const WierszOdczytu& r) {
            w.push_back(r);
            return int(w.size()) != stop;
        });
        EXPECT_EQ(calosc, stop < 0) << nr;
        return w;
    };
    const struct {
        int nr, stop;
        size_t wiersze;
    } przebiegi[] = {{1, -1, 3}, {1, 1, 1}, {2, -1, 1}, {1, 2, 2}, {1, -1, 3}, {3, -1, 0}};
    for (const auto& p : przebiegi) EXPECT_EQ(run(p.nr, p.stop).size(), p.wiersze) << p.nr << " " << p.stop;
    baza_.wykonajBezposrednio("insert into R values (1, '2026-03-30 00:00:00', 1, 2, 3)");
    baza_.edycja().commit();
    const auto w = run(1);
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[3].ms, ms(QDate(2026, 3, 30), QTime(0, 0)));
    EXPECT_THROW(CzytanieWierszy::Czytnik("select T, C from R").przygotuj(baza_.przegladanie()), BladBazy);
}
