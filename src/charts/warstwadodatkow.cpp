/*
 * Paints the extra marks of the sensor chart on a layer above its graphs. QCustomPlot calls draw
 * at a replot; draw reads what to paint from the fields and check boxes of the window it refers
 * to, and keeps nothing itself. Times become x pixels through msSciany and xOsi, and values become
 * y pixels on the axis of their own quantity. What is painted later covers what came before, so
 * the two sample markers lie on top.
 */
#include "warstwadodatkow.h"

#include "wykres.h"

#include <cmath>

using namespace Wykresy;

// The chart has to exist before this object, which adds a layer to it; QCPLayerable makes the
// chart its parent, and so the chart deletes it.
WarstwaDodatkow::WarstwaDodatkow(TFWykres& okno) : QCPLayerable(okno.DBChart1), okno_(okno) {
    QCustomPlot* w = okno.DBChart1;
    w->addLayer(QStringLiteral("dodatki"), w->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    setLayer(QStringLiteral("dodatki"));
}

void WarstwaDodatkow::applyDefaultAntialiasingHint(QCPPainter* painter) const { painter->setAntialiasing(false); }

QRect WarstwaDodatkow::clipRect() const { return okno_.DBChart1->axisRect()->rect(); }

void WarstwaDodatkow::draw(QCPPainter* p) {
    TFWykres& o = okno_;
    // While WczytajDane runs, the fields read below are being replaced, so a drawing in that time
    // paints nothing.
    if (o.JestDodawaniePKT) return;
    QCustomPlot* c = o.DBChart1;
    const QRect obszar = c->axisRect()->rect();
    QCPAxis* x = c->xAxis;
    QCPAxis* yl = c->yAxis;
    QCPAxis* yp = c->yAxis2;
    const bool temp = o.CheckBox4->isChecked();
    const bool wilg = o.CheckBox5->isChecked();
    auto px = [x](const QDateTime& t) { return x->coordToPixel(xOsi(msSciany(t))); };

    // Time outside deliveries: darkened by 50/255 of every colour value.
    for (const Przedzial& d : o.memDostawy) {
        // Clipped to the visible time; an interval wholly outside it ends with x1 >= x2 and is
        // skipped.
        const double x1 = x->coordToPixel(std::max(xOsi(msSciany(d.start)), x->range().lower));
        const double x2 = x->coordToPixel(std::min(xOsi(msSciany(d.koniec)), x->range().upper));
        if (x1 < x2) p->fillRect(QRectF(x1, obszar.top(), x2 - x1, obszar.height()), QColor(0, 0, 0, 50));
    }
    if (o.jestSpinacz && o.spinaczData.date().isValid()) {
        const double xs = px(o.spinaczData);
        if (xs > obszar.left() && xs < obszar.right()) {
            p->setPen(QPen(Qt::green, 1, Qt::DashLine));
            p->drawLine(QPointF(xs, obszar.top()), QPointF(xs, obszar.bottom()));
        }
    }
    if (o.CheckBox3->isChecked()) {
        auto linia = [&](QCPAxis* os, double v, const QColor& k) {
            const double y = os->coordToPixel(v);
            if (y > obszar.top() && y < obszar.bottom()) {
                p->setPen(QPen(k, 1, Qt::DashLine));
                p->drawLine(QPointF(obszar.left(), y), QPointF(obszar.right(), y));
            }
        };
        if (temp) {
            linia(yl, o.ALARM_T_MAX, Qt::red);
            linia(yl, o.ALARM_T_MIN, Qt::red);
        }
        if (wilg) {
            linia(yp, o.ALARM_H_MAX, Qt::blue);
            linia(yp, o.ALARM_H_MIN, Qt::blue);
        }
    }
    // A sensor of type 31 has this box hidden, and its state then counts for nothing.
    const bool alarmy = !o.CheckBox7->isHidden() && o.CheckBox7->isChecked();
    if (alarmy) {
        for (const auto& w : o.memwyslane) {
            const QRectF r(px(w.data), yl->coordToPixel(o.pasma.wartoAl), 16, 16);
            p->setPen(QPen(Qt::green));
            p->setBrush(w.status == 5 ? QColor(Qt::red) : QColor(Qt::yellow));
            p->drawRect(r);
            p->setPen(Qt::black);
            p->drawText(QPointF(r.left() + 4, r.top() + 1 + p->fontMetrics().ascent()), QString::number(w.poziom));
        }
        const double xl = x->coordToPixel(x->range().lower) + 10;
        p->setPen(Qt::black);
        p->setBrush(Qt::NoBrush);
        p->drawText(QPointF(xl, yl->coordToPixel(o.pasma.wartoAl)), QStringLiteral("Alarm"));
        p->drawText(QPointF(xl, yl->coordToPixel(o.pasma.wartosc12)), QStringLiteral("Wyłączenia"));
    }
    // Marks a sample at its temperature when that line is shown, otherwise at its humidity on the
    // right axis. An empty value has no height to draw at, so it gets no square.
    auto znacznik = [&](const QDateTime& t, double vt, double vw, const QColor& wypelnienie) {
        const double xs = px(t);
        if (!(xs > obszar.left() && xs < obszar.right())) return;
        const double v = temp ? vt : vw;
        if (std::isnan(v)) return;
        const double ys = (temp ? yl : yp)->coordToPixel(v);
        p->setPen(Qt::black);
        p->setBrush(wypelnienie);
        p->drawRect(QRectF(xs - 3, ys - 3, 6, 6));
    };
    if (o.WybranaProbka.date().isValid()) znacznik(o.WybranaProbka, o.wybranaTemp, o.wybranaWilg, QColor(0, 255, 0));
    if (o.jestSpinacz && o.spinaczData.date().isValid()) znacznik(o.spinaczData, o.spinaczTemp, o.spinaczWilg, Qt::yellow);
}
