// The two-chart window: random fill once shown, the selector's splitters choosing the detail range.

#include "aplikacja_testowa.h"
#include "czekanie.h"
#include "form5.h"
#include "komunikaty.h"

#include <QLabel>
#include <QScrollBar>
#include <QSplitter>
#include <qcustomplot.h>

namespace {
// Copies the points in the order QCPGraph holds them, sorted by key, so two charts compare equal
// only if their points match one by one.
QVector<QPointF> punkty(QCPGraph* g) {
    QVector<QPointF> p;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it) p << QPointF(it->key, it->value);
    return p;
}

// Shows the window, waits (bounded) for its one timer fill, and runs `w` on it.
void pokaz(std::function<void(TForm5&)> w) {
    // The hook runs while PokazFormeTestowa() has the dialog open, so `w` sees a live window; it
    // is cleared afterwards so that later dialogs don't reach this `w`.
    UstawHakDialogow([w](QDialog& d) {
        auto* o = qobject_cast<TForm5*>(&d);
        if (!o) return int(QDialog::Rejected);
        o->resize(900, 700);
        o->show();
        // The result of the wait is not checked: after 20 s without data `w` still runs, and the
        // count of 50 points then fails.
        czekajAz([&] { return o->ChartCaly->graph(0)->dataCount() != 0; }, 20000, 50);
        w(*o);
        return int(QDialog::Rejected);
    });
    PokazFormeTestowa();
    UstawHakDialogow(nullptr);
}
}  // namespace

TEST(Form5, FillsOnceWithRandomPointsCopiedIntoTheDetailChart) {
    QVector<QPointF> pierwsze, drugie;
    pokaz([&](TForm5& o) {
        pierwsze = punkty(o.ChartCaly->graph(0));
        EXPECT_EQ(pierwsze.size(), 50);
        EXPECT_EQ(punkty(o.Chart2->graph(0)), pierwsze);
        for (const QPointF& p : pierwsze) {
            // Equality with its own floor means a whole number, so both coordinates are integers
            // from 0 to 99.
            EXPECT_TRUE(p.x() >= 0 && p.x() <= 99 && p.x() == std::floor(p.x()));
            EXPECT_TRUE(p.y() >= 0 && p.y() <= 99 && p.y() == std::floor(p.y()));
        }
        EXPECT_FALSE(o.Timer1.isActive());
        // The selector lies over the overview's plot area.
        const QRect obszar = o.ChartCaly->axisRect()->rect();
        EXPECT_EQ(o.Panel1->x(), obszar.left() - 9);
        EXPECT_EQ(o.Panel1->width(), obszar.width() + 18);
    });
    // A second window must draw different points, so a fixed random sequence restarted at each
    // opening would fail here.
    pokaz([&](TForm5& o) { drugie = punkty(o.ChartCaly->graph(0)); });
    EXPECT_NE(pierwsze, drugie);
}

TEST(Form5, SplittersChooseTheDetailRangeOnlyWhenThePictureWidthChanges) {
    pokaz([](TForm5& o) {
        // A fixed range makes the expected coordinates independent of the random fill.
        o.ChartCaly->xAxis->setRange(0, 100);
        o.ChartCaly->replot();
        const int caly = o.Panel1->width();
        o.Panel1->setSizes({100, caly - 100 - 130 - 18, 130});
        o.Splitter1Moved();
        // Image1's x is relative to Panel1; adding Panel1's x gives the chart pixel that
        // pixelToCoord expects.
        const double a = o.ChartCaly->xAxis->pixelToCoord(o.Image1->x() + o.Panel1->x());
        const double b = o.ChartCaly->xAxis->pixelToCoord(o.Image1->x() + o.Panel1->x() + o.Image1->width());
        EXPECT_DOUBLE_EQ(o.Chart2->xAxis->range().lower, a);
        EXPECT_DOUBLE_EQ(o.Chart2->xAxis->range().upper, b);
        EXPECT_EQ(o.ScrollBar1->value(), o.Image1->x());
        EXPECT_EQ(o.ScrollBar1->pageStep(), o.Image1->width());
        // Moved without a change of width: the detail range stays.
        o.Chart2->xAxis->setRange(10, 20);
        // The middle size is again caly - 248 (100 + 130 + 18 before, 150 + 80 + 18 now): the
        // picture shifts by 50 pixels but keeps its width.
        o.Panel1->setSizes({150, caly - 150 - 80 - 18, 80});
        ASSERT_EQ(o.Image1->width(), o.FlastWidth);
        o.Splitter1Moved();
        EXPECT_EQ(o.Chart2->xAxis->range(), QCPRange(10, 20));
    });
}
