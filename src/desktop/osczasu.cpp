#include "osczasu.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace {
constexpr double Dzien = 86400;
// 1970-01-05, a Monday: weeks on the axis start on Mondays.
constexpr double Poniedzialek = 4 * Dzien;

// The key of a day's midnight, from the day number alone (a zone may skip its midnight): days since
// 1970-01-01, the keys' day 0.
double kluczDnia(const QDate& d) {
    constexpr qint64 Dzien1970 = 2440588;
    return double(d.toJulianDay() - Dzien1970) * Dzien;
}
}  // namespace

TickerCzasu::TickerCzasu(QCPAxis* os, QString format, bool wObszarze)
    : os_(os), format_(std::move(format)), wObszarze_(wObszarze) {}

void TickerCzasu::Ustaw(QCPAxis* os, const QString& format, bool wObszarze) {
    os->setTicker(QSharedPointer<TickerCzasu>::create(os, format, wObszarze));
}

double TickerCzasu::Klucz(const QDateTime& czas) {
    return kluczDnia(czas.date()) + czas.time().msecsSinceStartOfDay() / 1000.0;
}

QDateTime TickerCzasu::NaZegarze(double k) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(k * 1000.0)), QTimeZone::utc());
}

double TickerCzasu::getTickStep(const QCPRange& r) {
    const QFontMetrics fm(os_->tickLabelFont());
    const QLocale jezyk = os_->parentPlot()->locale();
    etykieta_ = 0;
    for (double k : {r.lower, r.upper})
        etykieta_ = std::max(etykieta_, fm.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter,
                                                        getTickLabel(k, jezyk, QLatin1Char('g'), 0))
                                            .width());
    return KrokOsiCzasu(NaZegarze(r.lower), NaZegarze(r.upper), szerokosc(), etykieta_);
}

QVector<double> TickerCzasu::createTickVector(double krok, const QCPRange& r) {
    // Where a label centred on its tick lies whole inside the chart, which is where the chart library
    // draws it (or inside the plot area); a pixel to spare on each side.
    double widacOd = r.lower, widacDo = r.upper;
    const int w = szerokosc();
    if (w > 0 && r.size() > 0) {
        const QMargins m = os_->axisRect()->margins();
        const double naPiksel = r.size() / w, pol = etykieta_ / 2.0 + 1;
        const int lewy = wObszarze_ ? 0 : m.left(), prawy = wObszarze_ ? 0 : m.right();
        widacOd = std::max(r.lower, r.lower + (pol - lewy) * naPiksel);
        // The chart's last column is its width less one.
        widacDo = std::min(r.upper, r.upper - (pol + 1 - prawy) * naPiksel);
    }
    return TickiOsiCzasu(r.lower, r.upper, krok, widacOd, widacDo);
}

int TickerCzasu::getSubTickCount(double krok) {
    // Sub-ticks on whole minutes, hours or days where the step has a few of them.
    constexpr double h = 3600, d = 86400;
    const struct {
        double krok;
        int podzialki;
    } Podzialki[] = {{5 * 60, 4}, {15 * 60, 2}, {30 * 60, 1}, {h, 3}, {2 * h, 1}, {3 * h, 2}, {6 * h, 1},
                     {12 * h, 3}, {d, 3},     {2 * d, 1},   {7 * d, 6}};
    for (const auto& p : Podzialki)
        if (std::abs(krok - p.krok) < 1) return p.podzialki;
    return 0;
}

QString TickerCzasu::getTickLabel(double tick, const QLocale& jezyk, QChar, int) {
    return jezyk.toString(NaZegarze(tick), format_);
}

// The axis rectangle's width at this size of the chart: the chart's own width less the margins its
// last layout gave the axes (the rectangle itself is laid out after the ticks).
int TickerCzasu::szerokosc() const {
    const QCPAxisRect* p = os_->axisRect();
    return os_->parentPlot()->viewport().width() - p->margins().left() - p->margins().right();
}

double TickerCzasu::KrokOsiCzasu(const QDateTime& od, const QDateTime& do_) {
    const double dni = double(od.msecsTo(do_)) / 86400000.0;
    const double h = 3600, d = 86400;
    if (dni > 150) return 30 * d;
    if (dni > 30) return 7 * d;
    if (dni > 15) return 2 * d;
    if (dni > 6) return d;
    if (dni > 2) return 12 * h;
    if (dni > 1) return 6 * h;
    if (dni > 0.5) return 2 * h;
    if (dni > 0.25) return h;
    if (dni > 30.0 / 1440) return 15 * 60;
    if (dni > 10.0 / 1440) return 5 * 60;
    return 60;
}

double TickerCzasu::KrokOsiCzasu(const QDateTime& od, const QDateTime& do_, int szerokoscOsi, int szerokoscEtykiety) {
    constexpr double h = 3600, d = 86400, m = MiesiacOsi;
    // KrokOsiCzasu's steps, with half an hour and three hours between its widest gaps, and months.
    static constexpr double Kroki[] = {60,    5 * 60, 15 * 60, 30 * 60, h,     2 * h,  3 * h,  6 * h,
                                       12 * h, d,     2 * d,   7 * d,   m,     2 * m,  3 * m,  6 * m, 12 * m};
    const double krok = KrokOsiCzasu(od, do_);
    // Not laid out yet: nothing to measure against.
    if (szerokoscOsi <= 0) return krok;
    const double sekundy = std::max(1.0, double(od.msecsTo(do_)) / 1000.0);
    // A label and a gap of 12 px before the next; labels a month or more apart may be three days
    // nearer than the step (February).
    const auto miesci = [&](double k) {
        const double odstep = k >= m ? k - 3 * d : k;
        return odstep * szerokoscOsi / sekundy >= szerokoscEtykiety + 12;
    };
    // The step itself (30 days is a month here), then each wider one.
    double wynik = krok;
    for (double k : Kroki) {
        if (k < krok * 0.99) continue;
        wynik = k;
        if (miesci(k)) return k;
    }
    // Beyond a year: years, doubled until they fit or one label is left.
    while (!miesci(wynik) && wynik < sekundy) wynik *= 2;
    return wynik;
}

QVector<double> TickerCzasu::TickiOsiCzasu(double od, double do_, double krok, double widacOd, double widacDo) {
    QVector<double> ticki;
    if (!(do_ >= od) || !(krok > 0)) return ticki;
    const int miesiecy = krok >= MiesiacOsi * 0.99 ? int(std::lround(krok / MiesiacOsi)) : 0;
    // Ticks every step from the tick `kotwica`, one beyond each end of od..do_.
    const auto odKotwicy = [&](double kotwica) {
        QVector<double> t;
        if (miesiecy > 0) {
            // Each counted from the anchor itself, so a day beyond a short month's end comes back.
            const QDate a = NaZegarze(kotwica).date(), p = NaZegarze(od).date();
            const int mies = (p.year() - a.year()) * 12 + p.month() - a.month();
            int i = mies >= 0 ? mies / miesiecy : -((-mies + miesiecy - 1) / miesiecy);
            for (--i; t.size() < 10000; ++i) {
                const double k = kluczDnia(a.addMonths(i * miesiecy));
                t.append(k);
                if (k > do_) break;
            }
        } else {
            const double n = std::floor((od - kotwica) / krok) - 1;
            for (double i = n; t.size() < 10000; ++i) {
                const double k = kotwica + i * krok;
                t.append(k);
                if (k > do_) break;
            }
        }
        return t;
    };
    // On the wall clock's whole steps: months from January 1970 (a year's steps in January, a
    // quarter's in January, April, July and October), days at midnight (a week's on Mondays), and
    // below a day whole steps of the day, which each of them divides.
    ticki = odKotwicy(miesiecy > 0 ? 0 : krok >= Dzien * 0.99 ? Poniedzialek : 0);
    if (!(widacDo >= widacOd) ||
        std::any_of(ticki.begin(), ticki.end(), [&](double k) { return k >= widacOd && k <= widacDo; }))
        return ticki;
    // None of them has its label drawn whole: the steps start from the first whole month, day, hour
    // or minute (the step's own unit first) where a label is.
    const double rzad[] = {Dzien, 3600, 60};
    if (miesiecy > 0) {
        const QDateTime p = NaZegarze(widacOd);
        QDate d(p.date().year(), p.date().month(), 1);
        if (kluczDnia(d) < widacOd) d = d.addMonths(1);
        if (kluczDnia(d) <= widacDo) return odKotwicy(kluczDnia(d));
    }
    for (double r : rzad) {
        if (krok < r * 0.99) continue;
        const double k = std::ceil(widacOd / r) * r;
        if (k <= widacDo) return odKotwicy(k);
    }
    return ticki;
}
