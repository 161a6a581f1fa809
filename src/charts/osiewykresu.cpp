/*
 * UstawOsieOdczytow includes the time axis set by UstawOsCzasu, while UstawRysowanieLinii changes
 * plot-wide drawing options only, so the two can be called in either order.
 */
#include "osiewykresu.h"

#include "osczasu.h"

#include <qcustomplot.h>

namespace Wykresy {

// The keys of the axis are wall-clock seconds (msSciany), the main chart's keys: its ticker.
void UstawOsCzasu(QCPAxis& os) { TickerCzasu::Ustaw(&os, QStringLiteral("yyyy-MM-dd hh:mm")); }

void UstawOsieOdczytow(QCustomPlot& wykres) {
    UstawOsCzasu(*wykres.xAxis);
    // Copied from the axis's own label font, so family and size stay and only the weight changes.
    QFont pogrubiona = wykres.yAxis->labelFont();
    pogrubiona.setBold(true);
    wykres.yAxis->setNumberFormat(QStringLiteral("f"));
    wykres.yAxis->setNumberPrecision(1);
    wykres.yAxis->setTickLabelColor(QColor(128, 0, 0));
    wykres.yAxis->setTickLabelFont(pogrubiona);
    wykres.yAxis->setLabelColor(QColor(128, 0, 128));
    wykres.yAxis->setLabelFont(pogrubiona);
    wykres.yAxis2->setVisible(true);
    wykres.yAxis2->setLabel(QStringLiteral("%"));
}

void UstawRysowanieLinii(QCustomPlot& wykres) {
    wykres.setPlottingHint(QCP::phFastPolylines, true);
    // Overrides each plottable's own antialiasing setting, so graphs added later are covered too.
    wykres.setNotAntialiasedElements(QCP::aePlottables);
}
}  // namespace Wykresy
