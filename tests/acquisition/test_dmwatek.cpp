// The polling thread's reading store on a real version-29 database: its own connection, the
// committing write, the stored last values for the entry points' fall-back, the planned alarm
// switch-off check and the close.

#include "bazatestowa.h"
#include "dmwatek.h"
#include "sprawdzeniebazy.h"

namespace {

// Fixture with two connections to one database: baza builds and seeds it and inspects the results,
// while dm, the store under test, opens the same file separately. Sensor 1 has its own switch-off
// window and stored last values; sensor 2 has neither and is covered through group 7's weekly
// plans.
class Magazyn : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        utworzGlowna(baza);
        SprawdzPoprawnoscBazy(baza);
        baza.wykonajBezposrednio(
            "insert into CZUJNIKI (NR_CZUJNIKA, OSTATNIA_T, OSTATNIA_H, SYGNAL_BATERIA, DATA_OST_ODCZ, "
            "WYLACZENIE_START, WYLACZENIE_KONIEC, OPIS_WYLACZENIE) values (1, 4.5, 60, 771, "
            "'2024-06-10 08:00:00', '2024-06-10 10:00:00', '2024-06-10 12:00:00', 'mycie')");
        baza.wykonajBezposrednio("insert into CZUJNIKI (NR_CZUJNIKA) values (2)");
        baza.wykonajBezposrednio("insert into CZUJNIKIWGRUPIE (NR_GRUPY, NR_CZUJNIKA) values (7, 2)");
        // Monday 22:00 to Wednesday 06:00, and Friday to Friday 08:00-16:00.
        baza.wykonajBezposrednio("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY, DZIENS, DZIENE, DATAS, DATAE) "
                                 "values (1, 7, 1, 0, 2, '1899-12-30 22:00:00', '1899-12-30 06:00:00')");
        // Day numbers start at 0 for Monday, so 4 to 4 is Friday alone. The 1899 date does not
        // limit the plan, since June 2024 moments match it: the time of day and the day numbers
        // decide.
        baza.wykonajBezposrednio("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY, DZIENS, DZIENE, DATAS, DATAE) "
                                 "values (2, 7, 1, 4, 4, '1899-12-30 08:00:00', '1899-12-30 16:00:00')");
        // With AKTYWNY 0 this Saturday to Sunday plan must cover nothing, which the check of
        // Saturday 15 June at 12:00 relies on.
        baza.wykonajBezposrednio("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY, DZIENS, DZIENE, DATAS, DATAE) "
                                 "values (3, 7, 0, 5, 6, '1899-12-30 00:00:00', '1899-12-30 23:59:00')");
        dm.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    }
    // Ends baza's current read transaction first, so the count runs in a new one and sees rows dm
    // has committed since the last look.
    int logi() {
        baza.przegladanie().commit();
        return wartosc(baza, "select count(*) from WYLACZENIA_PLAN_LOG").toInt();
    }
    PolaczenieBazy baza;
    TDMwatek dm;
};

QDateTime Chwila(int dzien, int h, int m) { return QDateTime(QDate(2024, 6, dzien), QTime(h, m)); }

TEST_F(Magazyn, PlannedSwitchOffWindowsAndWeeklyPlans) {
    // 10 June 2024 is a Monday.
    struct {
        int czujnik;
        QDateTime cz;
        bool objety;
    } const przypadki[] = {
        {1, Chwila(10, 9, 59), false}, {1, Chwila(10, 10, 0), true},  {1, Chwila(10, 12, 0), true},
        {1, Chwila(10, 12, 1), false}, {2, Chwila(10, 21, 59), false}, {2, Chwila(10, 22, 0), true},
        {2, Chwila(11, 3, 0), true},   {2, Chwila(12, 6, 0), true},   {2, Chwila(12, 6, 1), false},
        {2, Chwila(14, 7, 59), false}, {2, Chwila(14, 8, 0), true},   {2, Chwila(14, 16, 1), false},
        {2, Chwila(15, 12, 0), false},  // inactive plan
        {3, Chwila(10, 11, 0), false},  // no such sensor
    };
    // Both ends of a window belong to it: 10:00 and 12:00 are covered, 09:59 and 12:01 are not.
    // Tuesday 03:00 lies in the middle of the Monday to Wednesday plan, so a plan may run across
    // whole days.
    for (const auto& p : przypadki)
        EXPECT_EQ(dm.SprawdzPlanowaneWylaczeniaCzuj(p.czujnik, p.cz), p.objety)
            << p.czujnik << " " << p.cz.toString().toStdString();
}

TEST_F(Magazyn, TheSensorsOwnWindowIsLoggedOnceAndKeepsCoveringAfterItWasCleared) {
    EXPECT_TRUE(dm.SprawdzPlanowaneWylaczeniaCzuj(1, Chwila(10, 11, 0)));
    EXPECT_TRUE(dm.SprawdzPlanowaneWylaczeniaCzuj(1, Chwila(10, 11, 30)));
    EXPECT_EQ(logi(), 1);
    baza.wykonajBezposrednio("update CZUJNIKI set WYLACZENIE_START = null, WYLACZENIE_KONIEC = null");
    // Ends the store's read transaction, so the next check reads the cleared columns and the
    // logged row is what covers 11:45.
    dm.IBTransactionBrowse.commit();
    EXPECT_TRUE(dm.SprawdzPlanowaneWylaczeniaCzuj(1, Chwila(10, 11, 45)));
    EXPECT_FALSE(dm.SprawdzPlanowaneWylaczeniaCzuj(1, Chwila(10, 13, 0)));
    EXPECT_EQ(logi(), 1);
}

TEST_F(Magazyn, SwitchOffsReadOnceForAPeriodGiveTheResultOfTheCheckOfEachMoment) {
    // A window logged earlier (Thursday 10:00-11:00) and a logged row without an end, beside the
    // sensor's own window and the weekly plans.
    for (int nr : {1, 2})
        baza.wykonajBezposrednio(QStringLiteral("insert into WYLACZENIA_PLAN_LOG (NR_CZUJNIKA, DATAS, DATAE, OPIS) values "
                                                "(%1, '2024-06-13 10:00', '2024-06-13 11:00', 'stare')").arg(nr));
    baza.wykonajBezposrednio("insert into WYLACZENIA_PLAN_LOG (NR_CZUJNIKA, DATAS) values (2, '2024-06-14 18:00')");
    const QDateTime od = Chwila(9, 23, 0), do_ = Chwila(16, 1, 0);
    for (int nr : {1, 2, 3}) {
        TDMwatek::WylaczeniaCzujnika w = dm.WczytajWylaczenia(nr, od, do_);
        // Holds for sensor 3 too, which has no row: an unknown sensor is a successful read with
        // nothing in it, not a failed one.
        ASSERT_TRUE(w.wczytane);
        // Every 5 minutes of the week, and moments outside the period read (checked in the database).
        for (QDateTime c = od.addSecs(-3600); c <= do_.addSecs(3600); c = c.addSecs(300))
            EXPECT_EQ(dm.SprawdzPlanowaneWylaczeniaCzuj(w, c), dm.SprawdzPlanowaneWylaczeniaCzuj(nr, c))
                << nr << " " << c.toString().toStdString();
    }
    // The own window went into the log once.
    baza.przegladanie().commit();
    // One row is the 'stare' row inserted above, the other the 10:00 to 12:00 window.
    EXPECT_EQ(wartosc(baza, "select count(*) from WYLACZENIA_PLAN_LOG where NR_CZUJNIKA = 1").toInt(), 2);
}

TEST_F(Magazyn, SwitchOffsReadOnceLogTheOwnWindowAtItsFirstCoveredMoment) {
    TDMwatek::WylaczeniaCzujnika w = dm.WczytajWylaczenia(1, Chwila(10, 0, 0), Chwila(10, 23, 0));
    EXPECT_FALSE(dm.SprawdzPlanowaneWylaczeniaCzuj(w, Chwila(10, 9, 0)));
    // Neither reading the period nor checking an uncovered moment writes to the log.
    EXPECT_EQ(logi(), 0);
    EXPECT_TRUE(dm.SprawdzPlanowaneWylaczeniaCzuj(w, Chwila(10, 10, 30)));
    EXPECT_TRUE(dm.SprawdzPlanowaneWylaczeniaCzuj(w, Chwila(10, 11, 30)));
    EXPECT_EQ(logi(), 1);
}

TEST_F(Magazyn, WriteCommitsOrRollsBackAndReportsIt) {
    ZapytanieBazy q(dm.IBTransactionEdit, "insert into DZIURY (NR_CZUJNIKA, CZAS_ODCZYTU, SPRAWDZONE) values (:n, :c, 0)");
    q.ustawParametr("n", 1);
    q.ustawParametr("c", Chwila(10, 8, 0));
    EXPECT_TRUE(TDMwatek::WykonajZapis(q));
    EXPECT_FALSE(dm.IBTransactionEdit.aktywna());
    // The query keeps its parameters, so running it again inserts the same sensor and time. The
    // refused insert must come back as false, not as an exception, and leave no transaction open.
    EXPECT_FALSE(TDMwatek::WykonajZapis(q));  // the same key again
    EXPECT_FALSE(dm.IBTransactionEdit.aktywna());
    EXPECT_EQ(wartosc(baza, "select count(*) from DZIURY").toInt(), 1);
}

TEST_F(Magazyn, StoredLastValuesForTheFallBack) {
    const auto w = dm.czytaj(1);
    ASSERT_TRUE(w.has_value());
    EXPECT_DOUBLE_EQ(w->OSTATNIA_T, 4.5);
    EXPECT_DOUBLE_EQ(w->OSTATNIA_H, 60);
    EXPECT_EQ(w->sygnal_bateria, 771);
    EXPECT_EQ(w->DATA_OST_ODCZ, Chwila(10, 8, 0));
    EXPECT_FALSE(dm.czytaj(99).has_value());
}

TEST_F(Magazyn, CloseDisconnectsAndIsHarmlessOnANeverOpenedStore) {
    // An opened query gives the close something in use to end.
    dm.qAktywne.otworz();
    dm.ZamknijBaze();
    EXPECT_FALSE(dm.IBDatabase1.otwarte());
    EXPECT_FALSE(dm.IBTransactionBrowse.aktywna());
    dm.ZamknijBaze();
    TDMwatek nigdy;
    nigdy.ZamknijBaze();
    EXPECT_FALSE(nigdy.IBDatabase1.otwarte());
    // Closing an unopened store is accepted, but querying it must throw, so that a missing
    // connection is not mistaken for an empty result.
    EXPECT_THROW(nigdy.qAktywne.otworz(), BladBazy);
}

}  // namespace
