#pragma once
// The time axis every chart of the program draws: the main chart and its overview, the sensor chart,
// the common chart and the signal chart. Its keys are wall-clock seconds from 1970-01-01 00:00 counted
// without any time zone (every day 86,400 s), as the charts lay their readings out, so a
// daylight-saving change neither folds an hour onto itself nor opens a gap on the axis.
//
// The ticks are worked out on the keys directly: midnight for steps of a day or more, the first of a
// month for months, whole hours and minutes below a day, whatever the machine's zone and season; a
// label shows its key as it stands. The step is KrokOsiCzasu's for the span the axis shows, widened
// until the labels fit side by side on the axis's width; worked out at every replot, so a zoom, a pan
// or a resize never leaves the labels running into each other, and at least one of them is drawn
// whole wherever the axis has room for one.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

class TickerCzasu : public QCPAxisTicker {
public:
    // `format`: the labels' date-time format. `wObszarze`: labels count as drawn only inside the plot
    // area (an overview whose band handles cover its margins).
    TickerCzasu(QCPAxis* os, QString format, bool wObszarze = false);
    // Puts a new ticker on the axis.
    static void Ustaw(QCPAxis* os, const QString& format, bool wObszarze = false);

    // The key of a wall-clock time (its date and time fields, whatever its zone), and the fields of a
    // key as a UTC time, so that no zone moves them (a key inside a daylight-saving gap stays the time
    // it names).
    static double Klucz(const QDateTime& czas);
    static QDateTime NaZegarze(double k);
    // Label step in seconds for the span.
    static double KrokOsiCzasu(const QDateTime& od, const QDateTime& do_);
    // The step the axis labels with: KrokOsiCzasu's, or the next wider one (half an hour and three
    // hours, months and years among them) whose labels (each szerokoscEtykiety px) fit side by side on
    // an axis szerokoscOsi px wide.
    static double KrokOsiCzasu(const QDateTime& od, const QDateTime& do_, int szerokoscOsi, int szerokoscEtykiety);
    // A month on the time axis (s): labels a month or more apart fall on the same day of each month.
    static constexpr double MiesiacOsi = 86400 * 30.4375;
    // The ticks over the keys od to do_ (one beyond each end) with the step (s): on the wall clock's
    // whole steps, midnight for a day or more, the first of a month for months. When none of them lies
    // between widacOd and widacDo (where a label is drawn whole), the steps start from the first whole
    // month, day, hour or minute there instead, the step's own unit first.
    static QVector<double> TickiOsiCzasu(double od, double do_, double krok, double widacOd, double widacDo);

protected:
    double getTickStep(const QCPRange& r) override;
    QVector<double> createTickVector(double krok, const QCPRange& r) override;
    int getSubTickCount(double krok) override;
    QString getTickLabel(double tick, const QLocale& jezyk, QChar, int) override;

private:
    // The axis rectangle's width at this size of the chart.
    int szerokosc() const;

    QCPAxis* os_;
    QString format_;
    bool wObszarze_;
    int etykieta_ = 0;
};
