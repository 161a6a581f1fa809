/*
 * Lays a see-through splitter over the lower of two stacked charts; its middle pane marks the
 * stretch drawn in the upper one. Showing the dialog starts Timer1, and when that fires both
 * charts receive the random points and the splitter is fitted to the plot area. A dragged handle
 * runs Splitter1Moved, which turns the pane's pixels into axis values for Chart2 and copies its
 * place to the scroll bar.
 */
#include "form5.h"

#include "komunikaty.h"
#include "obliczeniawykresu.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <qcustomplot.h>

using Wykresy::KolorWindows;

namespace {
constexpr int SzerokoscSplittera = 9;

void przygotuj(QCustomPlot* w) {
    w->setBackground(Qt::white);
    w->legend->setVisible(false);
    w->xAxis2->setVisible(false);
    w->yAxis2->setVisible(false);
    w->yAxis->setNumberFormat(QStringLiteral("f"));
    w->yAxis->setNumberPrecision(1);
    for (QCPAxis* os : {w->xAxis, w->yAxis}) os->grid()->setPen(QPen(QColor(220, 220, 220), 0, Qt::DashLine));
    QCPGraph* g = w->addGraph();
    // 16744448 is 0xFF8000; with red in the low byte that gives red 0, green 128, blue 255.
    g->setPen(QPen(KolorWindows(16744448)));
    // Graph 0 above is the one Timer1Timer fills by index, so it has to be added first. Of these
    // hidden ones, i = 0 to 5 use the left axis and 6 to 13 the right.
    for (int i = 0; i < 14; ++i) w->addGraph(w->xAxis, i >= 6 ? w->yAxis2 : w->yAxis)->setVisible(false);
}
}  // namespace

TForm5::TForm5(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Form5"));
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    Chart2 = new QCustomPlot(this);
    Chart2->setFixedHeight(521);
    przygotuj(Chart2);
    // The new row pushes the axis rect down to row 1, which frees cell (0, 0) for the title.
    Chart2->plotLayout()->insertRow(0);
    Chart2->plotLayout()->addElement(0, 0, new QCPTextElement(Chart2, QStringLiteral("TChart")));
    Chart2->xAxis->setRange(0, 100);
    Chart2->xAxis->ticker()->setTickCount(5);
    uklad->addWidget(Chart2);
    ChartCaly = new QCustomPlot(this);
    ChartCaly->setMinimumHeight(63);
    przygotuj(ChartCaly);
    ChartCaly->xAxis->setRange(0, 100);
    uklad->addWidget(ChartCaly, 1);
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setFixedHeight(27);
    ScrollBar1->setMaximum(513);
    ScrollBar1->setPageStep(12);
    uklad->addWidget(ScrollBar1);

    // The selector over the overview chart.
    Panel1 = new QSplitter(Qt::Horizontal, ChartCaly);
    Panel1->setHandleWidth(SzerokoscSplittera);
    Panel1->setChildrenCollapsible(false);
    lewy = new QWidget(Panel1);
    Image1 = new QLabel(Panel1);
    Image1->setAutoFillBackground(true);
    QPalette p = Image1->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255, 40));
    Image1->setPalette(p);
    Panel2 = new QWidget(Panel1);
    Panel1->addWidget(lewy);
    Panel1->addWidget(Image1);
    Panel1->addWidget(Panel2);
    Panel1->setGeometry(0, 0, 400, 83);
    connect(Panel1, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
    // Scrolling the bar changes nothing.
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TForm5::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Timer1.start();
}

void TForm5::Timer1Timer() {
    // The timer repeats by default; stopping it here gives one filling per start.
    Timer1.stop();
    QCPGraph* caly = ChartCaly->graph(0);
    for (int i = 0; i < 50; ++i) {
        const double x = QRandomGenerator::global()->bounded(100);
        const double y = QRandomGenerator::global()->bounded(100);
        caly->addData(x, y);
    }
    QCPGraph* szczegol = Chart2->graph(0);
    for (auto it = caly->data()->constBegin(); it != caly->data()->constEnd(); ++it) szczegol->addData(it->key, it->value);
    ChartCaly->replot();
    Chart2->replot();
    // Read after replot(), which brings the plot's layout up to date.
    const QRect obszar = ChartCaly->axisRect()->rect();
    // One handle width is added at each side so that the handles can stand outside the plot area:
    // left 50 and width 400 give x 41 and width 418.
    Panel1->setGeometry(obszar.left() - SzerokoscSplittera, Panel1->y(), obszar.width() + 2 * SzerokoscSplittera, Panel1->height());
    Panel1->setSizes({0, obszar.width(), 130});
}

void TForm5::Splitter1Moved() {
    if (Image1->width() == FlastWidth) return;
    // Image1->x() counts from Panel1 and Panel1->x() from ChartCaly, so their sum is the chart
    // pixel that pixelToCoord expects. With a plot area at 50, 400 wide, and a range of 0 to 100,
    // a pane at 150, 200 wide, selects 25 to 75.
    const double piksel = Image1->x() + Panel1->x();
    const double a = ChartCaly->xAxis->pixelToCoord(piksel);
    const double b = ChartCaly->xAxis->pixelToCoord(piksel + Image1->width());
    FlastWidth = Image1->width();
    Chart2->xAxis->setRange(a, b);
    Chart2->replot();
    // The maximum is set before the value because setValue() clamps to it.
    ScrollBar1->setMaximum(ChartCaly->width());
    ScrollBar1->setValue(Image1->x());
    ScrollBar1->setPageStep(Image1->width());
}

void PokazFormeTestowa() {
    TForm5 okno;
    WykonajModalnie(okno);
}
