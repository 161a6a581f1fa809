// The print range, report type and step dialog, and the chooser of recorded runs.
#include "modellisty.h"
#include "stanowiskolist.h"
#include "wyborwydruku.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>

namespace {
QDateTime t(const char* tekst) { return QDateTime::fromString(QString::fromLatin1(tekst), Qt::ISODate); }

// The helper goes through PokazWyborWydruku, so these tests cover the cutting of times and the
// texts handed back as well as the window.
class WyborWydruku : public StanowiskoList {
protected:
    // Runs the dialog with `obsluga` acting on the window; returns the routine's result.
    bool pokaz(QDateTime& od, QDateTime& do_, int& tryb, int& krok, QString& opis,
               const std::function<int(TFWybor1&)>& obsluga, bool zawsze = false) {
        // Set before the call below, because the window is handled inside it; the cast to a
        // reference throws std::bad_cast if another kind of dialog appears.
        dialog_ = [&](QDialog& d) { return obsluga(dynamic_cast<TFWybor1&>(d)); };
        return PokazWyborWydruku(od, do_, tryb, krok, opis, zawsze);
    }
};

TEST_F(WyborWydruku, OkGivesPeriodTypeStepAndDescriptionCutToTheMinute) {
    QDateTime od = t("2026-03-05T10:15:42"), do_ = t("2026-03-05T12:00:59");
    // The window must show type 4 and step 15 even though -1 is passed for both, and the -1s prove
    // later that the results were written.
    int tryb = -1, krok = -1;
    QString opis;
    ASSERT_TRUE(pokaz(od, do_, tryb, krok, opis, [](TFWybor1& w) {
        EXPECT_EQ(w.tryb(), 4);  // preselected
        EXPECT_EQ(w.RxSpinEdit1->value(), 15);
        EXPECT_EQ(w.DateTimePicker1->time(), QTime(10, 15));
        // click() emits clicked() as a user's press does, which setChecked() would not.
        w.RadioGroup1->button(1)->click();
        w.RxSpinEdit1->setValue(30);
        w.Memo1->setPlainText("Linia 1\nLinia 2");
        w.Button3->click();
        return w.result();
    }));
    // Seconds are dropped, not rounded: 12:00:59 becomes 12:00:00, not 12:01:00.
    EXPECT_EQ(od, t("2026-03-05T10:15:00"));
    EXPECT_EQ(do_, t("2026-03-05T12:00:00"));
    EXPECT_EQ(tryb, 1);
    EXPECT_EQ(krok, 30);
    // Each line ends in CR LF, the last one too, though the typed text has bare line feeds and
    // none at its end.
    EXPECT_EQ(opis, "Linia 1\r\nLinia 2\r\n");
}

TEST_F(WyborWydruku, CancelStillCutsTheProposalAndAWrongRangeKeepsTheWindowOpen) {
    QDateTime od = t("2026-03-05T10:15:42"), do_ = t("2026-03-05T10:15:42");
    int tryb = 0, krok = 0;
    QString opis;
    EXPECT_FALSE(pokaz(od, do_, tryb, krok, opis, [](TFWybor1&) { return int(QDialog::Rejected); }));
    EXPECT_EQ(od, t("2026-03-05T10:15:00"));
    EXPECT_EQ(do_, t("2026-03-05T10:15:00"));

    // Both ends are now 10:15:00 from the cancelled call, so an end of 10:14 lies one minute
    // before the start.
    EXPECT_TRUE(pokaz(od, do_, tryb, krok, opis, [this](TFWybor1& w) {
        w.DateTimePicker2->setTime(QTime(10, 14));
        w.Button3->click();
        EXPECT_EQ(komunikaty_, QStringList{"Błędny zakres dat"});
        // Rejected is 0, which is also the result of a dialog not yet finished, so this shows that
        // OK did not accept.
        EXPECT_EQ(w.result(), int(QDialog::Rejected));
        w.DateTimePicker2->setTime(QTime(10, 15));  // start equal to end is a range
        w.Button3->click();
        return w.result();
    }));
    EXPECT_EQ(opis, QString());
}

TEST_F(WyborWydruku, ArchiveCopyProposesTheArchiveDays) {
    Wspolne::TrybArchiwum = true;
    Wspolne::ArchiwumOd = QDate(2025, 1, 2);
    Wspolne::ArchiwumDo = QDate(2025, 1, 9);
    // The caller's period lies in 2026, so the 2025 days in the window can come only from the
    // archive's settings.
    QDateTime od = t("2026-03-05T10:00:00"), do_ = t("2026-03-05T11:00:00");
    int tryb = 0, krok = 0;
    QString opis;
    EXPECT_FALSE(pokaz(od, do_, tryb, krok, opis, [](TFWybor1& w) {
        EXPECT_EQ(w.DateEdit1->date(), QDate(2025, 1, 2));
        EXPECT_EQ(w.DateEdit2->date(), QDate(2025, 1, 9));
        return int(QDialog::Rejected);
    }));
    // The start is replaced even on cancel, and its hour becomes midnight instead of the 10:00
    // passed in.
    EXPECT_EQ(od, t("2025-01-02T00:00:00"));
}

TEST_F(WyborWydruku, TypeZeroDisablesTheStepAndAlwaysRangeRefusesIt) {
    TFWybor1 w;
    EXPECT_TRUE(w.RxSpinEdit1->isEnabled());
    w.RadioGroup1->button(0)->click();
    EXPECT_FALSE(w.RxSpinEdit1->isEnabled());
    w.RadioGroup1->button(3)->click();
    EXPECT_TRUE(w.RxSpinEdit1->isEnabled());
    // No step below one minute can be chosen.
    w.RxSpinEdit1->setValue(0);
    EXPECT_EQ(w.RxSpinEdit1->value(), 1);

    TFWybor1 z;
    z.UstawZawszeZakres(true);
    // With the range always required the window starts on type 1, not on the usual 4, and a click
    // on type 0 leaves it there.
    EXPECT_EQ(z.tryb(), 1);
    z.RadioGroup1->button(0)->click();
    EXPECT_EQ(z.tryb(), 1);
    EXPECT_TRUE(z.RxSpinEdit1->isEnabled());
}

class WyborProcesu : public StanowiskoList {
protected:
    void SetUp() override {
        // Google Test calls only the most derived SetUp, so the inherited one has to be called
        // here, before the inserts.
        StanowiskoList::SetUp();
        sql("insert into procesy (nr_ser_czujnika, data_start, data_end) values (1, :s, :e)",
            {{"s", t("2026-03-02T08:00:00")}, {"e", t("2026-03-02T16:00:00")}});
        // Sensor 2's run has no end and starts a day before sensor 1's, though inserted after it,
        // so insertion order cannot pass for order by start.
        sql("insert into procesy (nr_ser_czujnika, data_start, data_end) values (2, :s, null)",
            {{"s", t("2026-03-01T08:00:00")}});
        sql("insert into procesy (nr_ser_czujnika, data_start, data_end) values (3, :s, :e)",
            {{"s", t("2026-02-01T08:00:00")}, {"e", t("2026-02-01T09:00:00")}});
    }
    // Chooses the row `wiersz` (-1: none) and presses OK.
    bool wybierz(const QVector<int>& czujniki, int wiersz, QDateTime& od, QDateTime& do_, QStringList* poczatki = nullptr) {
        dialog_ = [&](QDialog& d) {
            auto& w = dynamic_cast<Tfwyborprocesu&>(d);
            // The start texts are read before OK is pressed, while the list is still as the user
            // would see it.
            if (poczatki)
                for (int i = 0; i < w.qryGrid->rowCount(); ++i) *poczatki << w.qryGrid->tekstKomorki(i, 0);
            if (wiersz >= 0) w.RxDBGrid1->setCurrentIndex(w.qryGrid->index(wiersz, 0));
            w.BitBtn1Click();
            return w.result();
        };
        return WybierzProces(czujniki, od, do_);
    }
};

TEST_F(WyborProcesu, RunsOfTheSensorsByStartAndAnOpenRunEndsNow) {
    // The open run's end is taken from this clock, so it is fixed to make 12:34 an exact
    // expectation.
    Zegar::ustaw(t("2026-03-05T12:34:00"));
    QDateTime od, do_;
    QStringList poczatki;
    ASSERT_TRUE(wybierz({1, 2}, 0, od, do_, &poczatki));
    EXPECT_EQ(poczatki.size(), 2);  // sensor 3's run is not listed
    EXPECT_EQ(od, t("2026-03-01T08:00:00"));
    EXPECT_EQ(do_, t("2026-03-05T12:34:00"));
    // Row 1 is sensor 1's run, whose recorded end is kept rather than replaced by the current
    // time.
    ASSERT_TRUE(wybierz({1, 2}, 1, od, do_));
    EXPECT_EQ(od, t("2026-03-02T08:00:00"));
    EXPECT_EQ(do_, t("2026-03-02T16:00:00"));
}

TEST_F(WyborProcesu, NoRunLeavesOnlyByCancel) {
    // Both begin valid, so the isValid check below proves that a refused choice clears the start.
    QDateTime od = t("2026-03-05T12:00:00"), do_ = od;
    EXPECT_FALSE(wybierz({7}, -1, od, do_));
    EXPECT_FALSE(od.isValid());
    // An empty list of sensors must not widen the choice to the runs of all sensors.
    EXPECT_FALSE(wybierz({}, -1, od, do_));
}
}  // namespace
