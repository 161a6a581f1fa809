// What the intake decides to write: alarm rows on changes, the all-clear once, transmission rows on
// new failures, reading rows at the recording interval.

#include "zapisyodczytu.h"

#include <gtest/gtest.h>

namespace {
// The 27 seconds let the tests tell an alarm row, which keeps them, from a reading row, which is
// stored on the whole minute.
const QDateTime t0(QDate(2026, 5, 4), QTime(10, 0, 27));

TDaneQVT odczyt(const QDateTime& czas = t0) {
    TDaneQVT d;
    d.czas_odczytu = czas;
    return d;
}
// Fixed answers for the callback that tells whether an all-clear is still due: true while the
// latest earlier alarm row is not clear, false once it is.
bool nigdy() { return false; }
bool zawsze() { return true; }
}  // namespace

TEST(WierszAlarmu, WartosciKolumnIZmianyCzasow) {
    struct P {
        const char* opis;
        StanyKanalow s;
        int poprzA1, poprzD1;
        int temp;
    };
    // The expected temp packs both channels as A1 + 4 * D1: 2 + 4 * 1 = 6 and 2 + 4 * 2 = 10.
    const P przypadki[] = {
        {"A1 0 -> 2", {2, 0, 0, 0, 0, 0}, 0, 0, 2},
        {"A1 2 i D1 1", {2, 0, 1, 0, 0, 0}, 0, 0, 6},
        {"D1 zmienia sie sam", {2, 0, 2, 0, 0, 0}, 2, 0, 10},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        WierszCzujnikaOdczytu w;
        w.alarm1 = p.poprzA1;
        w.deadalarm1 = p.poprzD1;
        TCzasyAlarmow c;
        // Starting a day back shows which time was moved. In the third case A1 stays 2, so t1
        // keeps yesterday, while D1 goes from 0 to 2 and t3 becomes t0.
        c.t1 = c.t3 = t0.addDays(-1);
        const auto r = WierszAlarmuUdanegoOdczytu(p.s, w, odczyt(), {}, nigdy, c);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->temp, p.temp);
        EXPECT_EQ(r->czas, t0);  // seconds kept
        EXPECT_EQ(r->transmisja, 0);
        EXPECT_EQ(c.t1, p.s.A1 != p.poprzA1 ? t0 : t0.addDays(-1));
        EXPECT_EQ(c.t3, p.s.D1 != p.poprzD1 ? t0 : t0.addDays(-1));
    }
}

TEST(WierszAlarmu, BezZmianyBezWiersza) {
    WierszCzujnikaOdczytu w;
    w.alarm1 = 2;
    TCzasyAlarmow c;
    // An alarm that merely lasts gives no row, even when the callback answers true.
    EXPECT_FALSE(WierszAlarmuUdanegoOdczytu({2, 0, 0, 0, 0, 0}, w, odczyt(), {}, zawsze, c));
    w.typ = 20;  // never from the live intake
    // Here A1 does change, from 2 to 0, so only the type holds the row back.
    EXPECT_FALSE(WierszAlarmuUdanegoOdczytu({0, 0, 0, 0, 0, 0}, w, odczyt(), {}, zawsze, c));
}

TEST(WierszAlarmu, PowrotKomunikacjiZapisujeKoniecRaz) {
    WierszCzujnikaOdczytu w;
    // A stored failure code followed by a good read is a change in itself; the row it causes
    // carries transmisja -1.
    w.blednyZapis = 8;
    TCzasyAlarmow c;
    const auto r = WierszAlarmuUdanegoOdczytu({}, w, odczyt(), {}, zawsze, c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->transmisja, -1);
    EXPECT_EQ(r->temp, 0);
    // The latest earlier row is already all-clear: nothing.
    EXPECT_FALSE(WierszAlarmuUdanegoOdczytu({}, w, odczyt(), {}, nigdy, c));
    // The next good read sees no change at all.
    w.blednyZapis = 0;
    bool zapytano = false;
    // With no alarm, door or failure change the callback must not even be called, so the lambda
    // records whether it was.
    EXPECT_FALSE(WierszAlarmuUdanegoOdczytu({}, w, odczyt(), {}, [&] { zapytano = true; return true; }, c));
    EXPECT_FALSE(zapytano);
}

TEST(WierszAlarmu, DrzwiOtwarteIZamkniete) {
    WierszCzujnikaOdczytu w;
    w.czasTrwaniaAlarmu = 10;
    TCzasyAlarmow c;
    TDaneQVT d = odczyt();
    d.PokazacDrzwi = true;
    d.Drzwi = true;
    // The pair holds the door states of the previous row, door 1 first. Going from closed to open
    // is enough for a row, although the callback answers false.
    const auto otwarcie = WierszAlarmuUdanegoOdczytu({}, w, d, {false, false}, nigdy, c);
    ASSERT_TRUE(otwarcie);
    EXPECT_EQ(otwarcie->drzwi, 1);
    EXPECT_EQ(c.tdrz, t0);
    // Still open a minute later: the previous row says open, no new row.
    TDaneQVT d2 = odczyt(t0.addSecs(60));
    d2.PokazacDrzwi = d2.Drzwi = true;
    EXPECT_FALSE(WierszAlarmuUdanegoOdczytu({}, w, d2, {true, false}, nigdy, c));
    // Closed: one row with drzwi 0 (the all-clear is due since the earlier row is not clear).
    TDaneQVT d3 = odczyt(t0.addSecs(700));
    const auto zamkniecie = WierszAlarmuUdanegoOdczytu({}, w, d3, {true, false}, zawsze, c);
    ASSERT_TRUE(zamkniecie);
    EXPECT_EQ(zamkniecie->drzwi, 0);
    EXPECT_EQ(c.tdrz, t0.addSecs(700));
    // Types without door 1 in the row.
    w.typ = 26;
    TCzasyAlarmow c2;
    // The failure code gives the row a reason of its own, so the test can see that its door column
    // stays 0 for this type although d reports an open door.
    w.blednyZapis = 3;
    const auto kx = WierszAlarmuUdanegoOdczytu({}, w, d, {false, false}, zawsze, c2);
    ASSERT_TRUE(kx);
    EXPECT_EQ(kx->drzwi, 0);
}

TEST(WierszAlarmu, TypyZDrzwiamiZPamieciBezWierszaZaSameDrzwi) {
    WierszCzujnikaOdczytu w;
    w.typ = 30;
    TDaneQVT d = odczyt();
    d.PokazacDrzwi = true;
    TCzasyAlarmow c;
    // For this type the door data alone neither make a row nor touch tdrz; the change of A1 to 2
    // below still does make one.
    EXPECT_FALSE(WierszAlarmuUdanegoOdczytu({}, w, d, {false, false}, zawsze, c));
    EXPECT_FALSE(c.tdrz.isValid());
    EXPECT_TRUE(WierszAlarmuUdanegoOdczytu({2, 0, 0, 0, 0, 0}, w, d, {false, false}, zawsze, c));
}

TEST(WierszTransmisji, NowyKodRazKazdy) {
    WierszCzujnikaOdczytu w;
    TCzasyAlarmow c;
    int wiersze = 0;
    int blednyZapis = 0;
    // Each code is carried into the next round as the stored one. The first 8 differs from 0 and
    // the 3 differs from 8, which makes two rows; the repeated 8s add none.
    for (int kod : {8, 8, 8, 3}) {
        w.blednyZapis = blednyZapis;
        if (auto r = WierszTransmisji(w, kod, false, t0, c)) {
            ++wiersze;
            EXPECT_EQ(r->transmisja, kod);
            EXPECT_EQ(r->temp, 0);
            EXPECT_EQ(c.t1, t0);
        }
        blednyZapis = kod;
    }
    EXPECT_EQ(wiersze, 2);
    // Back to 0, so that code 8 would count as new and only the switch or the sensor type can
    // suppress the row.
    w.blednyZapis = 0;
    EXPECT_FALSE(WierszTransmisji(w, 8, true, t0, c));  // switched off
    for (int typ : {18, 21, 23, 28, 30, 31}) {
        w.typ = typ;
        EXPECT_FALSE(WierszTransmisji(w, 8, false, t0, c)) << typ;
    }
}

TEST(WierszOdczytu, BramkaTypowICentralek) {
    WierszCzujnikaOdczytu w;
    EXPECT_TRUE(MoznaZapisacOdczyt(w, false));
    w.podlDoCentrli = 1;
    w.typ = 5;
    w.typCentralki = 1;
    // With typCentralki 1, type 5 is refused even when the flag is true, and type 20 passes only
    // when it is. With typCentralki 7, type 20 needs no flag.
    EXPECT_FALSE(MoznaZapisacOdczyt(w, true));
    w.typ = 20;
    EXPECT_FALSE(MoznaZapisacOdczyt(w, false));
    EXPECT_TRUE(MoznaZapisacOdczyt(w, true));
    w.typCentralki = 7;
    EXPECT_TRUE(MoznaZapisacOdczyt(w, false));
}

TEST(WierszOdczytu, CoPietnascieMinutOdPelnejMinuty) {
    WierszCzujnikaOdczytu w;
    w.coIleRejestracja = 15;
    w.nastepnaRejestracja = QDateTime(QDate(2026, 5, 4), QTime(10, 3, 0));
    QList<QDateTime> zapisane;
    for (int m = 0; m < 40; ++m) {
        const QDateTime czas = QDateTime(QDate(2026, 5, 4), QTime(10, 0, 27)).addSecs(m * 60);
        if (auto minuta = MinutaOdczytuDoZapisu(w, czas, czas)) {
            zapisane << *minuta;
            // The next due time counts from the returned whole minute, so the 27 seconds never
            // enter the series. The reading of 10:03:27 is stored as 10:03 and makes 10:18 due;
            // after 10:33 the next would be 10:48, past the last reading at 10:39:27.
            w.nastepnaRejestracja = minuta->addSecs(15 * 60);
        }
    }
    ASSERT_EQ(zapisane.size(), 3);
    EXPECT_EQ(zapisane[0].time(), QTime(10, 3, 0));
    EXPECT_EQ(zapisane[1].time(), QTime(10, 18, 0));
    EXPECT_EQ(zapisane[2].time(), QTime(10, 33, 0));
}

TEST(WierszOdczytu, TerminZbytDalekoToTeraz) {
    WierszCzujnikaOdczytu w;
    w.coIleRejestracja = 15;
    // A due time more than two intervals ahead (40 minutes against 2 * 15) is not waited for: the
    // reading is stored at its own minute.
    w.nastepnaRejestracja = t0.addSecs(40 * 60);  // more than 30 minutes ahead
    EXPECT_EQ(MinutaOdczytuDoZapisu(w, t0, t0), MinutaOdczytu(t0));
    w.nastepnaRejestracja = t0.addSecs(20 * 60);  // within two intervals: wait
    EXPECT_FALSE(MinutaOdczytuDoZapisu(w, t0, t0));
    // Interval 0 turns recording off, and this comes before the too-far rule: 20 minutes ahead is
    // also more than twice 0, yet nothing is stored.
    w.coIleRejestracja = 0;
    EXPECT_FALSE(MinutaOdczytuDoZapisu(w, t0, t0));
    w.coIleRejestracja = 5;
    // An invalid due time counts as due at once.
    w.nastepnaRejestracja = QDateTime();  // new sensor
    EXPECT_TRUE(MinutaOdczytuDoZapisu(w, t0, t0));
}
