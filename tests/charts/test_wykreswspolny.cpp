// The common chart of several sensors over a seeded embedded database.

#include "stanowiskolist.h"
#include "wykreswspolny.h"

#include <QCheckBox>
#include <cmath>
#include <qcustomplot.h>

namespace {
// Opens the common chart's window over seeded sensors and readings, then inspects its lines,
// boxes, names and value axis. A test seeds the database first and then calls pokaz, which sets
// the dialog hook and runs the show routine; the hook hands the filled window to the test's lambda
// and answers Rejected. The chart spans 10 March 2026 from midnight to midnight, and readings are
// placed as offsets from od_.
class WykresWspolny : public StanowiskoList {
protected:
    // Runs the show routine; `w` gets the filled window instead of the modal loop.
    void pokaz(const QVector<int>& nr, int ile, const QStringList& nazwy, std::function<void(Tfwykreswspolny&)> w) {
        // The hook holds its own copy of w and stays set until the next pokaz replaces it.
        dialog_ = [w](QDialog& d) {
            if (auto* o = qobject_cast<Tfwykreswspolny*>(&d)) w(*o);
            return int(QDialog::Rejected);
        };
        PokazWykresWspolny(nr, ile, od_, do_, nazwy);
    }
    QDateTime od_ = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    QDateTime do_ = QDateTime(QDate(2026, 3, 11), QTime(0, 0));
};
}  // namespace

TEST_F(WykresWspolny, FortySensorsGiveThirtySixLinesAndBoxes) {
    QVector<int> nr;
    QStringList nazwy;
    for (int i = 1; i <= 40; ++i) {
        Czujnik c;
        c.nr = i;
        c.nazwa = QString("C%1").arg(i);
        dodajCzujnik(c);
        dodajOdczyt(i, od_.addSecs(3600), double(i), QVariant());
        nr << i;
        nazwy << c.nazwa;
    }
    // These stay -1 if the hook never received the window, which tells that failure from a window
    // with no lines.
    int widoczne = -1, boksy = -1;
    QString legenda36;
    double maks = 0;
    pokaz(nr, 40, nazwy, [&](Tfwykreswspolny& o) {
        widoczne = boksy = 0;
        for (int i = 0; i < Tfwykreswspolny::MaksCzujnikow; ++i) {
            widoczne += o.serie[i]->visible();
            // isHidden asks only for the box's own hidden state; isVisible would also depend on
            // the window being on screen.
            boksy += !o.boksy[i]->isHidden();
        }
        legenda36 = o.serie[35]->name();
        maks = o.DBChart1->yAxis->range().upper;
        EXPECT_EQ(o.iloscdanych, 36);
    });
    EXPECT_EQ(widoczne, 36);
    EXPECT_EQ(boksy, 36);
    EXPECT_EQ(legenda36, "C36 Max: 36,0 Min: 36,0  Avg: 36,0 ");
    // Sensor i reads i, so the highest drawn value is 36 and the axis ends 2 above it. Sensors 37
    // to 40, if counted, would push it to 42.
    EXPECT_DOUBLE_EQ(maks, 38.0);

    // Arrays shorter than the count: the count follows the arrays.
    pokaz(nr.mid(0, 3), 40, nazwy.mid(0, 3), [&](Tfwykreswspolny& o) {
        EXPECT_EQ(o.iloscdanych, 3);
        EXPECT_TRUE(o.boksy[3]->isHidden());
        EXPECT_FALSE(o.serie[3]->visible());
    });
}

TEST_F(WykresWspolny, SentinelsAndEmptyValuesAreLeftOutAndNoReadingGivesTheFixedAxis) {
    Czujnik a;
    a.nazwa = "A";
    dodajCzujnik(a);
    Czujnik b;
    b.nr = 2;
    b.nazwa = "B";
    dodajCzujnik(b);
    dodajOdczyt(1, od_.addSecs(600), 4.0, QVariant());
    dodajOdczyt(1, od_.addSecs(1200), -100000.0, QVariant());
    dodajOdczyt(1, od_.addSecs(1800), QVariant(), 50);
    dodajOdczyt(1, od_.addSecs(2400), 6.0, QVariant());
    pokaz({1, 2}, 2, {"A", "B"}, [&](Tfwykreswspolny& o) {
        EXPECT_EQ(o.serie[0]->dataCount(), 2);
        // Only 4 and 6 count, so the average is (4 + 6) / 2 = 5, and the axis below starts at 4 -
        // 2 = 2.
        EXPECT_EQ(o.serie[0]->name(), "A Max: 6,0 Min: 4,0  Avg: 5,0 ");
        EXPECT_EQ(o.serie[1]->name(), "B");
        EXPECT_DOUBLE_EQ(o.DBChart1->yAxis->range().lower, 2.0);
        // Unticking hides the line; ticking shows the same points again without a read.
        o.boksy[0]->click();
        EXPECT_FALSE(o.serie[0]->visible());
        o.boksy[0]->click();
        EXPECT_TRUE(o.serie[0]->visible());
        EXPECT_EQ(o.serie[0]->dataCount(), 2);
    });
    pokaz({2}, 1, {"B"}, [&](Tfwykreswspolny& o) {
        EXPECT_DOUBLE_EQ(o.DBChart1->yAxis->range().lower, -1003.0);
        EXPECT_DOUBLE_EQ(o.DBChart1->yAxis->range().upper, -998.0);
    });
}

TEST_F(WykresWspolny, DoorSensorShowsItsShareOfTimeOpen) {
    Czujnik c;
    c.typ = 31;
    c.nazwa = "Drzwi";
    dodajCzujnik(c);
    // Open 02:00-05:00 and 10:00-13:00 of 24 hours.
    const int godziny[][2] = {{0, 0}, {2, 1}, {5, 0}, {10, 1}, {11, 1}, {13, 0}, {24, 0}};
    for (auto [g, v] : godziny) dodajOdczyt(1, od_.addSecs(g * 3600), double(v), QVariant());
    pokaz({1}, 1, {"Drzwi"}, [&](Tfwykreswspolny& o) { EXPECT_EQ(o.serie[0]->name(), "Drzwi ON: 25 %"); });
}
