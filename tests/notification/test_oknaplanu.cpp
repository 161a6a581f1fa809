// Alarm-disable plans edited in the weekly planner offscreen: a Sunday 23:00 to Monday 01:00 interval
// keeps the intake from handing the alarm to the notification engine and no e-mail is written, while
// the same alarm right after the interval is told. The rows an interval is stored as (wrapping ones
// split so the switch-off check matches them), the replacement of a plan in one transaction, the
// reload in a later week, and the planned switch-off dialog of one sensor with its tile command.

#include "stanowiskookien.h"

#include "planwylaczen.h"
#include "przyjecieodczytu.h"
#include "strefaczasu.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>

namespace {
// Day 0 of the edited week: adding an index from 0 (Monday) to 6 (Sunday) gives the date of that
// weekday, so Poniedzialek.addDays(6) is Sunday 8 March.
const QDate Poniedzialek(2026, 3, 2);

// One interval as the user would enter it and the rows it must be stored as. Days count from
// Monday = 0. dniDoKonca may be negative: the end then lies on an earlier weekday of the same
// calendar week and means that weekday's next occurrence.
struct PrzypadekWierszy {
    const char* opis;
    int dzienS;
    QTime od;
    int dniDoKonca;  // end date minus start date
    QTime do_;
    std::vector<WierszPlanu> wiersze;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const PrzypadekWierszy& p, std::ostream* os) { *os << p.opis; }

class WierszePlanu : public ::testing::TestWithParam<PrzypadekWierszy> {};

// Each case runs in two weeks 210 days apart (2 March and 28 September 2026). The same rows must
// come out, because a plan is kept by weekday and not by date.
TEST_P(WierszePlanu, IntervalBecomesRowsThatDoNotWrap) {
    const PrzypadekWierszy& p = GetParam();
    for (const QDate& tydzien : {Poniedzialek, Poniedzialek.addDays(7 * 30)}) {
        WylaczenieWPlanie w;
        w.start = QDateTime(tydzien.addDays(p.dzienS), p.od);
        w.koniec = QDateTime(tydzien.addDays(p.dzienS + p.dniDoKonca), p.do_);
        w.opis = "x";
        // The table leaves the descriptions empty. Filling "x" into a copy makes the comparison
        // also check that both halves of a split interval carry the description.
        auto oczekiwane = p.wiersze;
        for (auto& r : oczekiwane) r.opis = "x";
        EXPECT_EQ(WierszeWylaczenia(tydzien, w), oczekiwane) << tydzien.toString(Qt::ISODate).toStdString();
    }
}

// QTime cannot hold 24:00, so the part of a split interval that runs up to midnight ends at the
// last millisecond of Sunday, and the other part starts at 00:00 on Monday.
const QTime KoniecDnia(23, 59, 59, 999);
// A row may span midnight inside the week but not the step from Sunday to Monday. Saturday 12:00
// to Tuesday 07:30 becomes days 5-6 up to the end of Sunday and days 0-1 from 00:00. An end before
// the start on the same day moves to the next day: Wednesday 22:00 to 01:00 gives days 2-3 in one
// row, while Sunday 21:00 to 00:30 has to be split. An end equal to the start stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Przedzialy, WierszePlanu,
    ::testing::Values(
        PrzypadekWierszy{"poniedzialek_22_do_wtorku_6", 0, QTime(22, 0), 1, QTime(6, 0), {{0, 1, QTime(22, 0), QTime(6, 0), {}}}},
        PrzypadekWierszy{"w_jednym_dniu", 2, QTime(8, 0), 0, QTime(11, 0), {{2, 2, QTime(8, 0), QTime(11, 0), {}}}},
        PrzypadekWierszy{"koniec_rowny_poczatkowi", 3, QTime(8, 0), 0, QTime(8, 0), {{3, 3, QTime(8, 0), QTime(8, 0), {}}}},
        PrzypadekWierszy{"niedziela_23_do_poniedzialku_1", 6, QTime(23, 0), 1, QTime(1, 0),
                         {{6, 6, QTime(23, 0), KoniecDnia, {}}, {0, 0, QTime(0, 0), QTime(1, 0), {}}}},
        PrzypadekWierszy{"niedziela_23_do_poniedzialku_tego_tygodnia", 6, QTime(23, 0), -6, QTime(1, 0),
                         {{6, 6, QTime(23, 0), KoniecDnia, {}}, {0, 0, QTime(0, 0), QTime(1, 0), {}}}},
        PrzypadekWierszy{"sobota_do_wtorku", 5, QTime(12, 0), 3, QTime(7, 30),
                         {{5, 6, QTime(12, 0), KoniecDnia, {}}, {0, 1, QTime(0, 0), QTime(7, 30), {}}}},
        PrzypadekWierszy{"koniec_przed_poczatkiem_w_srode_to_po_polnocy", 2, QTime(22, 0), 0, QTime(1, 0),
                         {{2, 3, QTime(22, 0), QTime(1, 0), {}}}},
        PrzypadekWierszy{"koniec_przed_poczatkiem_w_niedziele", 6, QTime(21, 0), 0, QTime(0, 30),
                         {{6, 6, QTime(21, 0), KoniecDnia, {}}, {0, 0, QTime(0, 0), QTime(0, 30), {}}}},
        PrzypadekWierszy{"wtorek_do_wtorku_przed_startem", 1, QTime(10, 0), -1, QTime(9, 0),
                         {{1, 6, QTime(10, 0), KoniecDnia, {}}, {0, 0, QTime(0, 0), QTime(9, 0), {}}}}));

// Sensor 1 is the one member of group 1 that this fixture adds, so a plan saved for the group can
// be checked through the sensor's alarms.
class OknaPlanu : public StanowiskoOkien {
protected:
    // A fatal assertion in the base SetUp leaves just that function, hence the check before any
    // SQL is run on a database that may not be there.
    void SetUp() override {
        StanowiskoOkien::SetUp();
        if (HasFatalFailure()) return;
        sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (1, 'Hala')");
        sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (1, 1)");
    }
    // The planner of group 1 driven by `f`, then "OK" (or `anuluj`).
    void planer(const std::function<void(TFGrafikWylaczen&)>& f, bool anuluj = false) {
        // The hook holds `f` and `anuluj` by reference. It runs while PokazPlanowanieWylaczen is
        // on the stack and is cleared right after, so it does not outlive them.
        dialog_ = [&](QDialog& d) {
            // A cast to a reference throws std::bad_cast if another dialog opens, so a wrong
            // window cannot pass unnoticed.
            auto& o = dynamic_cast<TFGrafikWylaczen&>(d);
            f(o);
            (anuluj ? o.btnAnuluj : o.btnOK)->click();
            return o.result();
        };
        PokazPlanowanieWylaczen(1);
        dialog_ = nullptr;
    }
    // A new interval on the cell of day k at half-hour r, then moved to the given days and times.
    static void dodaj(TFGrafikWylaczen& o, int dzienS, QTime od, int dzienE, QTime do_, const QString& opis) {
        // Rows are half hours and columns are days: 23:00 is row 46 and 15:30 is row 31. The cell
        // has to be current before DodajClick, which refuses to add without one.
        o.JvTFDays1->setCurrentCell(od.hour() * 2 + od.minute() / 30, dzienS);
        o.DodajClick();
        o.DzienOd->setCurrentIndex(dzienS);
        o.GodzOd->setTime(od);
        o.DzienDo->setCurrentIndex(dzienE);
        o.GodzDo->setTime(do_);
        o.EditOpis->setText(opis);
        // QLineEdit::setText does not emit textEdited, the signal of a user's typing, so it is
        // emitted by hand for the description to reach the interval.
        emit o.EditOpis->textEdited(opis);
    }
    // Rows come in nr_wew order with their columns joined by "/". The times carry the base date
    // 1899-12-30; the weekday stands apart in dziens and dziene.
    QStringList plan() {
        return wiersze("select id_grupy, aktywny, dziens, dziene, datas, datae, opis from plan_wyl_al order by nr_wew",
                       "yyyy-MM-dd hh:mm:ss.zzz");
    }
};

// Takes one plan the whole way: edited in the window, stored as two rows, then met by readings
// that come in through the intake.
TEST_F(OknaPlanu, SundayToMondayPlanKeepsTheAlarmFromTheEngine) {
    planer([](TFGrafikWylaczen& o) {
        o.CheckBox1->setChecked(true);
        dodaj(o, 6, QTime(23, 0), 0, QTime(1, 0), "Mycie");
    });
    // Fatal on purpose: the silence checked further down means nothing unless both halves are
    // stored and active.
    ASSERT_EQ(plan(), (QStringList{"1/1/6/6/1899-12-30 23:00:00.000/1899-12-30 23:59:59.999/Mycie",
                                   "1/1/0/0/1899-12-30 00:00:00.000/1899-12-30 01:00:00.000/Mycie"}));

    // These sensor settings hold for all the readings below, so the silent ones and the told one
    // differ in nothing but their time.
    sql("update czujniki set czas_trwania_alarmu = 0, czas_trwania_prealarmu = 0, czas_trwania_deadalarmu = 0, "
        "alarm_drzwi_aktywny = 0, coilerejestracja = 0, ostatnia_t = -20, alarm1 = 0, alarm2 = 0, bledny_zapis = 0, "
        "alarm_h_min = 0, alarm_h_max = 100 where nr_czujnika = 1");
    {
        // The address in this file is the one expected in the message at 01:01, so the earlier
        // silence cannot come from a missing recipient.
        QFile f(sciezka("EmailA.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lista@chlodnia.test\r\n");
    }
    OtoczeniePrzyjecia o;
    // Joins the intake to the fixture's real engine. The two e-mail checks, first none and then
    // one, therefore cover the whole path from reading to message.
    o.sprawdzPowiadomienia = [&](const ArgumentyPowiadomien& a) {
        silnik->SprawdzPowiadomieniaOAlarmach(a.nr, a.n.A1n, a.n.A2n, a.n.DRZn, a.n.TRn, a.czasOdczytu, a.d, a.n.P1n,
                                              a.n.P2n, a.n.D1n, a.n.D2n);
    };
    PrzyjecieOdczytu przyjecie(*dm_, *dm2_, o);
    // The clock is moved to the time of the reading, so "now" and czas_odczytu agree whichever of
    // them a check uses.
    const auto odczyt = [&](const QDateTime& t) {
        Zegar::ustaw(t);
        TDaneQVT d;
        d.temperatura = -10;  // above the upper limit -18
        d.czas_odczytu = t;
        przyjecie.ZapiszDoBazyOstatniOdczyt(1, d, 0);
    };
    const QDate niedziela(2026, 3, 15), poniedzialek(2026, 3, 16);  // a later week than the one edited
    // The first and last instants are the interval's own ends, which both count as inside.
    // 23:59:59.500 falls in the last second of Sunday: a row ending at 23:59:59.000 would leave it
    // uncovered.
    for (const QDateTime& t : {QDateTime(niedziela, QTime(23, 0)), QDateTime(niedziela, QTime(23, 59, 59, 500)),
                               QDateTime(poniedzialek, QTime(0, 30)), QDateTime(poniedzialek, QTime(1, 0))})
        odczyt(t);
    EXPECT_EQ(maile(), QStringList());
    // Not just unsent: no alarm event may be recorded during the interval either.
    EXPECT_EQ(wiersze("select count(*) from wystapienia_alarmow"), QStringList{"0"});

    // One minute past the end, the same temperature gives both an e-mail and an event, which shows
    // that the plan was what held the earlier ones back.
    odczyt(QDateTime(poniedzialek, QTime(1, 1)));
    EXPECT_EQ(maile(), QStringList{"lista@chlodnia.test | lista"});
    EXPECT_EQ(wiersze("select alarm from wystapienia_alarmow"), QStringList{"2"});
}

// Follows the active flag through several openings of the planner: each one loads what the
// previous OK stored, and OK writes the intervals again with the current state of the check box.
TEST_F(OknaPlanu, SwitchedOffPlanIsKeptWithItsIntervals) {
    planer([](TFGrafikWylaczen& o) {
        o.CheckBox1->setChecked(true);
        dodaj(o, 0, QTime(22, 0), 1, QTime(6, 0), "Noc");
        dodaj(o, 4, QTime(14, 0), 4, QTime(15, 30), "Dostawa");
    });
    planer([](TFGrafikWylaczen& o) {
        EXPECT_TRUE(o.CheckBox1->isChecked());
        o.CheckBox1->setChecked(false);
    });
    // The second column is the flag, now 0 in both rows. Days, times and descriptions are the same
    // as before the switch-off.
    EXPECT_EQ(plan(), (QStringList{"1/0/0/1/1899-12-30 22:00:00.000/1899-12-30 06:00:00.000/Noc",
                                   "1/0/4/4/1899-12-30 14:00:00.000/1899-12-30 15:30:00.000/Dostawa"}));
    // Switched off, the plan no longer suppresses anything.
    EXPECT_FALSE(dm_->SprawdzPlanowaneWylaczeniaCzuj(1, QDateTime(QDate(2026, 3, 9), QTime(23, 0))));
    planer([](TFGrafikWylaczen& o) {
        o.CheckBox1->setChecked(true);
    });
    // 9 March 2026 is a Monday, and 23:00 lies inside Monday 22:00 to Tuesday 06:00. The same
    // moment gave false while the plan was off, so the flag alone decides here.
    EXPECT_TRUE(dm_->SprawdzPlanowaneWylaczeniaCzuj(1, QDateTime(QDate(2026, 3, 9), QTime(23, 0))));
    // Cancel writes nothing; an empty planner deletes the plan.
    planer([](TFGrafikWylaczen& o) {
        // Index 0 is used twice because removing the first interval moves the second into its
        // place.
        o.Wybierz(0);
        o.UsunClick();
        o.Wybierz(0);
        o.UsunClick();
        EXPECT_TRUE(o.appman.empty());
    }, true);
    // The window's own list was empty when Cancel was pressed, yet both rows are still in the
    // database: removal reaches the table with OK.
    EXPECT_EQ(plan().size(), 2);
    planer([](TFGrafikWylaczen& o) {
        while (!o.appman.empty()) {
            o.Wybierz(0);
            o.UsunClick();
        }
    });
    EXPECT_EQ(plan(), QStringList());
}

// Stored rows hold weekdays, so loading has to put them back on dates of the week the clock is in.
TEST_F(OknaPlanu, PlanReloadsOnTheSameWeekdaysInALaterWeek) {
    planer([](TFGrafikWylaczen& o) { dodaj(o, 0, QTime(22, 0), 1, QTime(6, 0), "Noc"); });
    Zegar::ustaw(QDateTime(QDate(2026, 4, 16), QTime(12, 0)));  // a Thursday
    TFGrafikWylaczen okno;
    okno.Wczytaj(1);
    // Thursday 16 April goes back three days to Monday the 13th. Day 0 of the stored row then
    // falls on the 13th and day 1 on the 14th.
    EXPECT_EQ(okno.Data_Start, QDate(2026, 4, 13));
    ASSERT_EQ(okno.appman.size(), 1u);
    EXPECT_EQ(okno.appman[0].start, QDateTime(QDate(2026, 4, 13), QTime(22, 0)));
    EXPECT_EQ(okno.appman[0].koniec, QDateTime(QDate(2026, 4, 14), QTime(6, 0)));
    EXPECT_EQ(okno.appman[0].opis, "Noc");
    // The plan was saved without ticking the box, and a reload must not switch it on.
    EXPECT_FALSE(okno.CheckBox1->isChecked());
}

TEST_F(OknaPlanu, AddingNeedsASelectedDayAndTakesThreeHours) {
    TFGrafikWylaczen okno;
    okno.Wczytaj(1);
    // No cell is current in a window just loaded, so this ends in the message and leaves the list
    // empty.
    okno.DodajClick();
    EXPECT_EQ(komunikaty_, QStringList{"Wybierz dzień"});
    EXPECT_TRUE(okno.appman.empty());
    // Row 21 is 21 / 2 = 10 hours and, being odd, another 30 minutes. The default length of three
    // hours then ends the interval at 13:30.
    okno.JvTFDays1->setCurrentCell(21, 2);  // Wednesday 10:30
    okno.DodajClick();
    ASSERT_EQ(okno.appman.size(), 1u);
    EXPECT_EQ(okno.appman[0].start, QDateTime(Poniedzialek.addDays(2), QTime(10, 30)));
    EXPECT_EQ(okno.appman[0].koniec, QDateTime(Poniedzialek.addDays(2), QTime(13, 30)));
    EXPECT_EQ(okno.appman[0].opis, "Wyłączony");
    EXPECT_EQ(okno.Wybrane(), 0);
    // The header cell has more than one line. The weekday is the first, and nothing is asserted
    // about the rest.
    EXPECT_EQ(okno.JvTFDays1->horizontalHeaderItem(6)->text().section('\n', 0, 0), "Niedziela");
}

// A plan repeats every week, so the planner counts the fields of its cells: on the Sundays the clock
// changes in Warsaw (29.03.2026 02:00 -> 03:00, 25.10.2026 03:00 -> 02:00) a cell in the skipped or
// repeated hour starts its interval at its own time and three hours are three hours on the clock.
TEST_F(OknaPlanu, SundayCellsOfTheClockChangesKeepTheirTimes) {
    // In a zone without these clock changes the cells below would be ordinary hours and the test
    // would prove nothing.
    StrefaCzasu strefa("Europe/Warsaw");
    // koniec is komorka plus three hours on the clock face, whatever time really passes: 01:30 to
    // 04:30 on 29 March lasts two real hours.
    const struct {
        const char* opis;
        QDate czwartek;  // the day the planner opens on
        QTime komorka;
        QTime koniec;
    } przypadki[] = {
        {"wiosna_0130", QDate(2026, 3, 26), QTime(1, 30), QTime(4, 30)},
        {"wiosna_0200", QDate(2026, 3, 26), QTime(2, 0), QTime(5, 0)},
        {"wiosna_0230", QDate(2026, 3, 26), QTime(2, 30), QTime(5, 30)},
        {"jesien_0200", QDate(2026, 10, 22), QTime(2, 0), QTime(5, 0)},
        {"jesien_0230", QDate(2026, 10, 22), QTime(2, 30), QTime(5, 30)},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Zegar::ustaw(QDateTime(p.czwartek, QTime(12, 0)));
        // Thursday plus three days: 26 March gives the 29th, 22 October the 25th, which are the
        // Sundays of the changes.
        const QDate niedziela = p.czwartek.addDays(3);
        const int wiersz = p.komorka.hour() * 2 + p.komorka.minute() / 30;
        planer([&](TFGrafikWylaczen& o) {
            // The planner loads what the previous case saved, so the list is emptied first to
            // leave the new interval at index 0.
            while (!o.appman.empty()) {
                o.Wybierz(0);
                o.UsunClick();
            }
            o.JvTFDays1->setCurrentCell(wiersz, 6);
            o.DodajClick();
            ASSERT_EQ(o.appman.size(), 1u);
            // Date and time are compared apart, since 02:30 on 29 March does not exist in Warsaw
            // and a local QDateTime for it could be moved or invalid.
            EXPECT_EQ(o.appman[0].start.date(), niedziela);
            EXPECT_EQ(o.appman[0].start.time(), p.komorka);
            EXPECT_EQ(o.appman[0].koniec.date(), niedziela);
            EXPECT_EQ(o.appman[0].koniec.time(), p.koniec);
            EXPECT_EQ(o.ListaWylaczen->item(0, 0)->text(), "Niedziela " + p.komorka.toString("HH:mm"));
            EXPECT_EQ(o.ListaWylaczen->item(0, 1)->text(), "Niedziela " + p.koniec.toString("HH:mm"));
            // The six cells of the three hours are marked, and a click on one of them selects it.
            for (int r = wiersz - 1; r <= wiersz + 6; ++r)
                EXPECT_EQ(o.JvTFDays1->item(r, 6)->background().color() == QColor(255, 160, 122), r >= wiersz && r < wiersz + 6) << r;
            // The selection is dropped first, so that index 0 below can come from the click alone.
            // Row wiersz + 5 is the last half hour of the interval: for 02:00 that is row 9,
            // 04:30.
            o.Wybierz(-1);
            o.JvTFDays1->setCurrentCell(wiersz + 5, 6);
            EXPECT_EQ(o.Wybrane(), 0);
        });
        // The box was never ticked, hence the 0 in the second column. One row is enough because
        // the interval ends on Sunday.
        EXPECT_EQ(plan(), QStringList{QStringLiteral("1/0/6/6/1899-12-30 %1:00.000/1899-12-30 %2:00.000/Wyłączony")
                                          .arg(p.komorka.toString("hh:mm"), p.koniec.toString("hh:mm"))});
    }
}

TEST_F(OknaPlanu, FailedInsertKeepsTheOldPlan) {
    planer([](TFGrafikWylaczen& o) {
        o.CheckBox1->setChecked(true);
        dodaj(o, 2, QTime(8, 0), 2, QTime(9, 0), "Stary");
    });
    // The snapshot is taken before the trigger exists; the whole row is compared afterwards.
    const QStringList stary = plan();
    ASSERT_EQ(stary.size(), 1);
    sql("create exception e_odmowa 'odmowa'");
    // The trigger refuses one description only. "Dobry" goes in first and "BLAD" then fails, so by
    // that time the old rows are gone and a new one is in, and all of it has to be undone.
    sql("create trigger t_odmowa for plan_wyl_al before insert as begin if (new.opis = 'BLAD') then exception e_odmowa; end");
    planer([](TFGrafikWylaczen& o) {
        dodaj(o, 0, QTime(8, 0), 0, QTime(9, 0), "Dobry");
        dodaj(o, 1, QTime(8, 0), 1, QTime(9, 0), "BLAD");
    });
    EXPECT_EQ(plan(), stary);
    // 4 March 2026 is a Wednesday and 08:30 lies in the old 08:00 to 09:00 interval: the old plan
    // is still in force as well as still stored.
    EXPECT_TRUE(dm_->SprawdzPlanowaneWylaczeniaCzuj(1, QDateTime(QDate(2026, 3, 4), QTime(8, 30))));
}

// Drives the switch-off dialog of one sensor. `od`, `do_` and `opis` go in as the proposal and
// come back changed, so consecutive calls in a test build on each other.
class OknoWylaczenia : public StanowiskoOkien {
protected:
    // The dialog with pickers set by `f`, then the visible "OK" (or "Anuluj"); the routine's result.
    bool pokaz(QDateTime& od, QDateTime& do_, QString& opis, const std::function<void(Tfplanowanewylaczenie&)>& f,
               bool anuluj = false) {
        dialog_ = [&](QDialog& d) {
            auto& o = dynamic_cast<Tfplanowanewylaczenie&>(d);
            EXPECT_EQ(o.LabelNazwa->text(), "Komora");
            f(o);
            (anuluj ? o.Button2 : o.Button3)->click();
            return o.result();
        };
        return PokazPlanowaneWylaczenie(od, do_, "Komora", opis);
    }
};

TEST_F(OknoWylaczenia, WholeMinutesAndTheRangeCheck) {
    // The seconds are chosen to tell cutting from rounding: 11:00:59.999 must become 11:00 and not
    // 11:01.
    QDateTime od(QDate(2026, 3, 2), QTime(10, 15, 40, 250)), do_(QDate(2026, 3, 2), QTime(11, 0, 59, 999));
    QString opis = "stary";
    QString pokazane;
    ASSERT_TRUE(pokaz(od, do_, opis, [&](Tfplanowanewylaczenie& o) {
        pokazane = o.DateTimePicker1->time().toString("hh:mm:ss") + "-" + o.DateTimePicker2->time().toString("hh:mm:ss");
        EXPECT_EQ(o.MemoOpis->toPlainText(), "stary");
        // 250 characters go in and 200 must come back, so a description that is too long is
        // shortened and not refused.
        o.MemoOpis->setPlainText(QString(250, 'o'));
    }));
    EXPECT_EQ(pokazane, "10:15:00-11:00:00");
    EXPECT_EQ(od, QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
    EXPECT_EQ(do_, QDateTime(QDate(2026, 3, 2), QTime(11, 0)));
    EXPECT_EQ(opis, QString(200, 'o'));

    // End equal to start is accepted; an end before the start or a missing date is not.
    EXPECT_TRUE(pokaz(od, do_, opis, [](Tfplanowanewylaczenie& o) { o.DateTimePicker2->setTime(o.DateTimePicker1->time()); }));
    // Both are now 10:15 on 2 March, the starting point for the two refusals that follow.
    EXPECT_EQ(do_, od);
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_FALSE(pokaz(od, do_, opis, [](Tfplanowanewylaczenie& o) { o.DateEdit2->setDate(o.DateEdit1->date().addDays(-1)); }));
    EXPECT_FALSE(pokaz(od, do_, opis, [](Tfplanowanewylaczenie& o) { o.DateEdit1->setDate(ZakresDat::zerowaData()); }));
    // One message for each refused OK, with the same text for an end before the start and for a
    // missing date.
    EXPECT_EQ(komunikaty_, (QStringList{"Błędny zakres dat", "Błędny zakres dat"}));
}

// The cut to whole minutes reaches the caller's times even on Cancel: 10:15:40 comes back as
// 10:15. The description typed in the window does not.
TEST_F(OknoWylaczenia, CancelKeepsTheDescriptionAndCutsTheTimes) {
    QDateTime od(QDate(2026, 3, 2), QTime(10, 15, 40)), do_(QDate(2026, 3, 2), QTime(12, 0, 5));
    QString opis = "bez zmian";
    EXPECT_FALSE(pokaz(od, do_, opis, [](Tfplanowanewylaczenie& o) { o.MemoOpis->setPlainText("inny"); }, true));
    EXPECT_EQ(opis, "bez zmian");
    EXPECT_EQ(od, QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
    EXPECT_EQ(do_, QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
}
TEST_F(OknoWylaczenia, TileCommandProposesTheStoredWindowOrTheNextHourAndStoresTheConfirmedOne) {
    const auto wylaczenie = [&] {
        return wiersze("select wylaczenie_start, wylaczenie_koniec, opis_wylaczenie from czujniki where nr_czujnika = 1",
                       "dd hh:mm");
    };
    QString proponowane;
    // One hook serves the calls below. It notes what the window proposes before typing its own
    // description, so the proposal and the stored result can be checked apart.
    dialog_ = [&](QDialog& d) {
        auto& o = dynamic_cast<Tfplanowanewylaczenie&>(d);
        proponowane = o.Od().toString("dd hh:mm") + "-" + o.Do().toString("dd hh:mm") + "/" + o.MemoOpis->toPlainText();
        o.MemoOpis->setPlainText("Rozmrażanie");
        o.Button3->click();
        return o.result();
    };
    // Nothing stored: the next hour from now.
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 30)));
    PlanowaneWylaczenieCzujnika(1, "Komora", true);
    // Now is 10:00:30; the seconds are cut and one hour is added, giving 10:00 to 11:00 with an
    // empty description.
    EXPECT_EQ(proponowane, "02 10:00-02 11:00/");
    EXPECT_EQ(wylaczenie(), QStringList{"02 10:00/02 11:00/Rozmrażanie"});
    EXPECT_EQ(wiersze("select usterka from ksiega_haccp"),
              QStringList{"Planowane wyłączenie alarmów: Komora : 2.03.2026 10:00:00 -> 2.03.2026 11:00:00"});
    // A stored window not over yet is proposed as stored.
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    // At 10:30 the window ending at 11:00 is still running, so it is offered unchanged and not
    // moved to begin now.
    PlanowaneWylaczenieCzujnika(1, "Komora", false);
    EXPECT_EQ(proponowane, "02 10:00-02 11:00/Rozmrażanie");
    // Once it is over, the next hour again and no description.
    Zegar::ustaw(QDateTime(QDate(2026, 3, 3), QTime(7, 15)));
    PlanowaneWylaczenieCzujnika(1, "Komora", false);
    EXPECT_EQ(proponowane, "03 07:15-03 08:15/");
    // The description is stored again because the hook types it each time, not because the
    // finished window passed it on.
    EXPECT_EQ(wylaczenie(), QStringList{"03 07:15/03 08:15/Rozmrażanie"});
    // Three windows were confirmed but one entry is in the journal: the last argument was true in
    // the first call and false in the other two.
    EXPECT_EQ(wiersze("select count(*) from ksiega_haccp"), QStringList{"1"});
    // Cancelled: the sensor keeps its window.
    dialog_ = [](QDialog&) { return int(QDialog::Rejected); };
    // Passes true again, but the hook rejects without pressing a button, and the stored window
    // must stay as it was.
    PlanowaneWylaczenieCzujnika(1, "Komora", true);
    EXPECT_EQ(wylaczenie(), QStringList{"03 07:15/03 08:15/Rozmrażanie"});
}
}  // namespace
