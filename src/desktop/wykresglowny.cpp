#include "wykresglowny.h"

#include "czaslokalny.h"
#include "dmbazy.h"
#include "fmain.h"
#include "oknopodglad2.h"
#include "czytaniewierszy.h"
#include "polaczeniebazy.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QTimeZone>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QVBoxLayout>
#include <qcustomplot.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QColor KoloryWykresu[WykresGlowny::Czujnikow] = {QColor(0, 128, 255), QColor(0, 198, 0),   QColor(255, 0, 0),
                                                QColor(128, 128, 0), QColor(128, 0, 255), QColor(64, 0, 0),
                                                QColor(255, 0, 128), QColor(0, 255, 0)};
const QColor KolorSiatki(237, 242, 245);
const QColor KolorHinta(183, 233, 254);
const QString FormatOsi = QStringLiteral("yyyy/MM/dd hh:mm");
// Pixels between two labels of the value axis.
constexpr int OdstepEtykiet = 4;

// The time axis's ticks and labels. The keys are wall-clock seconds laid out without a time zone, so
// the ticks are worked out on them directly: midnight for steps of a day or more, the first of a
// month for months, whole hours and minutes below a day, whatever the machine's zone and season; a
// label shows its key as it stands. The step is KrokOsiCzasu's for the span the axis shows, widened
// until the labels fit side by side on the axis's width; worked out at every replot, so a zoom, a pan
// or a resize never leaves the labels running into each other, and at least one of them is drawn
// whole wherever the axis has room for one.
class TickerCzasu : public QCPAxisTicker {
public:
    // `wObszarze`: labels count as drawn only inside the plot area (the overview, whose band handles
    // cover its margins).
    TickerCzasu(QCPAxis* os, bool wObszarze) : os_(os), wObszarze_(wObszarze) {}

protected:
    double getTickStep(const QCPRange& r) override {
        const QFontMetrics fm(os_->tickLabelFont());
        const QLocale jezyk = os_->parentPlot()->locale();
        etykieta_ = 0;
        for (double k : {r.lower, r.upper})
            etykieta_ = std::max(etykieta_, fm.boundingRect(0, 0, 0, 0, Qt::TextDontClip | Qt::AlignHCenter,
                                                            getTickLabel(k, jezyk, QLatin1Char('g'), 0))
                                                .width());
        return WykresGlowny::KrokOsiCzasu(WykresGlowny::NaZegarze(r.lower), WykresGlowny::NaZegarze(r.upper),
                                          szerokosc(), etykieta_);
    }
    QVector<double> createTickVector(double krok, const QCPRange& r) override {
        // Where a label centred on its tick lies whole inside the chart, which is where the chart
        // library draws it (or inside the plot area); a pixel to spare on each side.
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
        return WykresGlowny::TickiOsiCzasu(r.lower, r.upper, krok, widacOd, widacDo);
    }
    int getSubTickCount(double krok) override {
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
    QString getTickLabel(double tick, const QLocale& jezyk, QChar, int) override {
        return jezyk.toString(WykresGlowny::NaZegarze(tick), FormatOsi);
    }

private:
    // The axis rectangle's width at this size of the chart: the chart's own width less the margins
    // its last layout gave the axes (the rectangle itself is laid out after the ticks).
    int szerokosc() const {
        const QCPAxisRect* p = os_->axisRect();
        return os_->parentPlot()->viewport().width() - p->margins().left() - p->margins().right();
    }

    QCPAxis* os_;
    bool wObszarze_;
    int etykieta_ = 0;
};

// The value axis's labels: the chart library's readable step (1, 2, 2.5 or 5 times a power of ten),
// widened until the labels, a line of the font each, stand apart on the axis's height.
class TickerWartosci : public QCPAxisTicker {
public:
    explicit TickerWartosci(QCPAxis* os) : os_(os) {}

protected:
    double getTickStep(const QCPRange& r) override {
        double krok = QCPAxisTicker::getTickStep(r);
        const QCPAxisRect* p = os_->axisRect();
        const int wysokosc = os_->parentPlot()->viewport().height() - p->margins().top() - p->margins().bottom();
        if (wysokosc <= 0 || !(r.size() > 0) || !(krok > 0)) return krok;
        const int etykieta = QFontMetrics(os_->tickLabelFont()).height() + OdstepEtykiet;
        while (krok * wysokosc / r.size() < etykieta) {
            double rzad = 1;
            const double mantysa = getMantissa(krok, &rzad);
            krok = (mantysa < 1.5 ? 2 : mantysa < 2.25 ? 2.5 : mantysa < 3.5 ? 5 : 10) * rzad;
        }
        return krok;
    }
    QVector<double> createTickVector(double krok, const QCPRange& r) override {
        QVector<double> t = QCPAxisTicker::createTickVector(krok, r);
        // A step wider than the axis may leave no tick on it: one at a round value inside instead.
        if (std::none_of(t.begin(), t.end(), [&](double k) { return r.contains(k); }) && r.size() > 0) {
            double rzad = std::pow(10.0, std::floor(std::log10(r.size())));
            for (int i = 0; i < 3 && std::ceil(r.lower / rzad) * rzad > r.upper; ++i) rzad /= 10;
            t = {std::ceil(r.lower / rzad) * rzad};
        }
        return t;
    }

private:
    QCPAxis* os_;
};

void osCzasu(QCPAxis* os, bool wObszarze) {
    os->setTicker(QSharedPointer<TickerCzasu>::create(os, wObszarze));
    os->grid()->setPen(QPen(KolorSiatki, 1, Qt::DashLine));
}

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

QDateTime WykresGlowny::NaZegarze(double k) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(k * 1000.0)), QTimeZone::utc());
}

QVector<double> WykresGlowny::TickiOsiCzasu(double od, double do_, double krok, double widacOd, double widacDo) {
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

// Seconds from 1970-01-01 00:00 of the wall clock, counted without any time zone.
double WykresGlowny::klucz(const QDateTime& czas) {
    return kluczDnia(czas.date()) + czas.time().msecsSinceStartOfDay() / 1000.0;
}

// A key is an edge of what the chart shows or asks for: one in the skipped hour is the first moment
// after it (no local time lies between), one in the repeated hour its first pass, whatever was converted
// last.
QDateTime WykresGlowny::czasKlucza(double k) {
    const QDateTime pola = NaZegarze(k);
    return CzasLokalnyPoLuce(pola.date(), pola.time());
}

WykresGlowny::WykresGlowny(TFMain& okno, QWidget* rodzic) : QWidget(rodzic), okno_(okno) {
    setObjectName(QStringLiteral("WykresGlowny"));
    // The caption and the range bar run over the whole width, above the legend too, so that the range
    // bar has room for its dates also on the smallest screen.
    auto* pion = new QVBoxLayout(this);
    pion->setContentsMargins(0, 0, 0, 0);
    pion->setSpacing(0);
    LabelWykresCzujnik = new QLabel(this);
    LabelWykresCzujnik->setObjectName(QStringLiteral("LabelWykresCzujnik"));
    pion->addWidget(LabelWykresCzujnik);
    zbudujPasekZakresow(pion);
    auto* uklad = new QHBoxLayout;
    pion->addLayout(uklad, 1);
    auto* lewa = new QVBoxLayout;
    lewa->setSpacing(0);
    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    for (int i = 0; i < Serii; ++i) {
        QCPGraph* g = Chart1->addGraph(Chart1->xAxis, i < Czujnikow ? Chart1->yAxis : Chart1->yAxis2);
        g->setPen(QPen(KoloryWykresu[i % Czujnikow], i < Czujnikow ? 2 : 1));
        g->setVisible(false);
    }
    osCzasu(Chart1->xAxis, false);
    Chart1->yAxis->setTicker(QSharedPointer<TickerWartosci>::create(Chart1->yAxis));
    Chart1->yAxis2->setTicker(QSharedPointer<TickerWartosci>::create(Chart1->yAxis2));
    Chart1->yAxis->grid()->setPen(QPen(KolorSiatki, 1, Qt::DashLine));
    Chart1->yAxis2->setRange(0, 100);
    Chart1->yAxis2->grid()->setVisible(false);
    Chart1->yAxis2->setVisible(false);
    for (int i = 0; i < 2 * Czujnikow; ++i) {
        progi_[i] = new QCPItemStraightLine(Chart1);
        progi_[i]->setVisible(false);
        progi_[i]->setClipToAxisRect(true);
    }
    lewa->addWidget(Chart1, 1);
    ChartCaly = new QCustomPlot(this);
    ChartCaly->setObjectName(QStringLiteral("ChartCaly"));
    ChartCaly->setFixedHeight(77);
    ChartCaly->addGraph()->setPen(QPen(KoloryWykresu[0]));
    osCzasu(ChartCaly->xAxis, true);
    ChartCaly->yAxis->setTicker(QSharedPointer<TickerWartosci>::create(ChartCaly->yAxis));
    lewa->addWidget(ChartCaly);
    PanelScrol = new QWidget(this);
    PanelScrol->setObjectName(QStringLiteral("PanelScrol"));
    PanelScrol->setFixedHeight(21);
    lewa->addWidget(PanelScrol);
    uklad->addLayout(lewa, 1);
    zbudujPasmo();
    zbudujPodpowiedz();

    auto* prawa = new QVBoxLayout;
    prawa->setContentsMargins(0, 0, 0, 0);
    prawa->setSpacing(2);
    auto* naglowek = new QLabel(QStringLiteral("LEGENDA"));
    naglowek->setAlignment(Qt::AlignCenter);
    auto* zawartosc = new QWidget;
    auto* panele = new QVBoxLayout(zawartosc);
    panele->setContentsMargins(0, 0, 0, 0);
    panele->setSpacing(2);
    for (int i = 0; i < Czujnikow; ++i) panele->addWidget(legenda[i] = zbudujPanelLegendy(i));
    panele->addStretch(1);
    auto* przewijanie = new QScrollArea;
    przewijanie->setWidgetResizable(true);
    przewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    przewijanie->setWidget(zawartosc);
    prawa->addWidget(naglowek);
    prawa->addWidget(przewijanie, 1);
    auto* kolumna = new QWidget(this);
    kolumna->setFixedWidth(180);
    kolumna->setLayout(prawa);
    uklad->addWidget(kolumna);

    UstawOsWykresu(false, 0, -100, Zegar::teraz().addDays(-1), Zegar::teraz());
}

QCPGraph* WykresGlowny::seria(int i) const { return Chart1->graph(i); }

QDateTime WykresGlowny::MinimumPrzegladu() const { return czasKlucza(ChartCaly->xAxis->range().lower); }

int WykresGlowny::dodajOdczyty(int j, const QDateTime& od, bool wlacznie, const QDateTime& do_, bool doWlacznie,
                               double& mint, double& maxt, bool& wilgotnosc, bool nowsze) {
    if (!DMbazy) return 0;
    // Straight through the client: a QVariant per column and a QDateTime per row cost more than the
    // fetch itself for a month of readings. The stored wall-clock time is the chart's key as it stands.
    QByteArray sql = QByteArrayLiteral("select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where ");
    if (wlacznie && doWlacznie)
        sql += "CZAS_ODCZYTU between ? and ?";
    else
        sql += QByteArray("CZAS_ODCZYTU ") + (wlacznie ? ">=" : ">") + " ? and CZAS_ODCZYTU " + (doWlacznie ? "<=" : "<") +
               " ?";
    sql += " and NR_CZUJNIKA = ? order by CZAS_ODCZYTU";
    QVector<QCPGraphData> temp, wilg;
    int wiersze = 0;
    qint64 ostatni = 0;
    CzytanieWierszy::CzytajWiersze(DMbazy->IBTransactionBrowse(), sql, {od, do_, nrSerii[j]},
                                 [&](const CzytanieWierszy::WierszOdczytu& r) {
                                     ++wiersze;
                                     ostatni = r.ms;
                                     const double x = r.ms / 1000.0;
                                     if (!r.null1 && r.v1 > -100) {
                                         if (r.v1 < mint) mint = r.v1 - 1;
                                         if (r.v1 > maxt) maxt = r.v1 + 1;
                                         temp.append(QCPGraphData(x, r.v1));
                                     }
                                     if (!r.null2 && r.v2 > 0 && r.v2 < 100) {
                                         wilg.append(QCPGraphData(x, r.v2));
                                         wilgotnosc = true;
                                     }
                                     return true;
                                 });
    if (!temp.isEmpty()) {
        seria(j)->data()->add(temp, true);
        if (j == 0) ChartCaly->graph(0)->data()->add(temp, true);
    }
    if (!wilg.isEmpty()) {
        seria(j + Czujnikow)->data()->add(wilg, true);
        seria(j + Czujnikow)->setVisible(true);
    }
    if (nowsze && wiersze > 0) ostatniaProbka[j] = czasKlucza(ostatni / 1000.0);
    return wiersze;
}

void WykresGlowny::WczytajWykresCzujnika() {
    BylyWczytanedane = true;
    niewczytany_ = true;
    QDateTime od = Zegar::teraz().addDays(-1), do_ = Zegar::teraz();
    PodajZakresDatWykresu(od, do_);
    try {
        double maxt = -100, mint = 1000;
        Chart1->yAxis2->setVisible(false);
        przyblizony_ = false;
        for (int i = 0; i < Serii; ++i) {
            seria(i)->data()->clear();
            seria(i)->setVisible(false);
            seria(i)->setName(QString());
        }
        ChartCaly->graph(0)->data()->clear();
        nrSerii.fill(0);
        FProgiAlarmowe.fill(TProgAlarmowy{});
        FDaneWykresu.FbyloWybrane = false;
        int j = 0;
        for (TOknoPodglad2* k : okno_.listaOkien) {
            if (!k->FWybrany || j >= Czujnikow) continue;
            const int nr = k->nr_czujnika;
            nrSerii[j] = nr;
            ostatniaProbka[j] = od;
            seria(j)->setVisible(true);
            QString nazwa;
            if (DMbazy) {
                ZapytanieBazy& c = DMbazy->zapytanie(QStringLiteral("qDaneCzujnika"));
                c.zamknij();
                c.ustawParametr(QStringLiteral("nr"), nr);
                c.otworz();
                if (!c.eof()) {
                    TProgAlarmowy& p = FProgiAlarmowe[j];
                    p.ProgGorny = c.pole(QStringLiteral("ALARM_T_MAX")).toDouble();
                    p.ProgDolny = c.pole(QStringLiteral("ALARM_T_MIN")).toDouble();
                    p.AlarmAktywny = c.pole(QStringLiteral("ALARM_T_AKTYWNY")).toInt() == 1;
                    if (p.AlarmAktywny) {
                        if (p.ProgGorny > maxt) maxt = p.ProgGorny + 1;
                        if (p.ProgDolny < mint) mint = p.ProgDolny - 1;
                    }
                    nazwa = c.pole(QStringLiteral("NAZWA")).toString();
                }
                c.zamknij();
            }
            LabelWykresCzujnik->setText(nazwa);
            seria(j)->setName(nazwa);
            seria(j + Czujnikow)->setName(nazwa);
            bool wilgotnosc = false;
            dodajOdczyty(j, od, true, do_, true, mint, maxt, wilgotnosc, true);
            UstawLegendeSerii(nazwa, j, wilgotnosc);
            if (wilgotnosc) Chart1->yAxis2->setVisible(true);
            ++j;
        }
        for (int i = j; i < Czujnikow; ++i) legenda[i]->hide();
        ukryjPodpowiedz();
        minY = mint;
        maxY = maxt;
        UstawOsWykresu(false, mint, maxt, od, do_);
        if (SeriaDlaHinta >= j) UstawSerieDlaHinta(0);
        odswiez();
        TimerUstawWyborZakresu->start();
    } catch (...) {
        // What could not be read stays marked: the chart shows the chosen range without it, and the
        // chart's next step reads the range whole, so the range bar and the chart never part.
        UstawOsWykresu(false, minY, maxY, od, do_);
        odswiez();
        TimerUstawWyborZakresu->start();
        throw;
    }
    niewczytany_ = false;
}

void WykresGlowny::DodajDaneDoWykresu(const QDateTime& oddatty) {
    // A load that failed (the database out of reach) is done again whole.
    if (niewczytany_) {
        WczytajWykresCzujnika();
        return;
    }
    double mint = 1000, maxt = -100;
    if (JestAutomatycznaSkala) {
        mint = minY;
        maxt = maxY;
    }
    const QCPRange zakres = ChartCaly->xAxis->range();
    QDateTime start = czasKlucza(zakres.lower), koniec = czasKlucza(zakres.upper);
    const QDateTime teraz = Zegar::teraz();
    for (int j = 0; j < Czujnikow; ++j) {
        if (nrSerii[j] == 0) continue;
        // Recordings just downloaded may be older than what the series holds.
        if (oddatty.isValid() && oddatty < ostatniaProbka[j]) {
            ostatniaProbka[j] = oddatty;
            // What follows is fetched again, in full.
            const double od = klucz(oddatty) + 0.0005, doKonca = std::numeric_limits<double>::max();
            seria(j)->data()->remove(od, doKonca);
            seria(j + Czujnikow)->data()->remove(od, doKonca);
            if (j == 0) ChartCaly->graph(0)->data()->remove(od, doKonca);
        }
        bool wilgotnosc = false;
        // An idle sensor does not stop the others.
        if (dodajOdczyty(j, ostatniaProbka[j], false, teraz, true, mint, maxt, wilgotnosc, true) == 0) continue;
        if (ostatniaProbka[j] > koniec) koniec = ostatniaProbka[j];
        if (wilgotnosc) Chart1->yAxis2->setVisible(true);
    }
    // While the user looks at a narrower window only the overview follows the new readings.
    const bool wybrane = FDaneWykresu.FbyloWybrane;
    UstawOsWykresu(wybrane, mint, maxt, start, koniec);
    minY = mint;
    maxY = maxt;
    rysujProgi();
    // Replots both charts.
    if (wybrane && FDaneWykresu.WybranyMin != 0)
        UstawSzerokoscPodswietleniaDol(FDaneWykresu.WybranyMin, FDaneWykresu.WybranyMAX);
    else
        UstawSzerokoscPodswietleniaDol(Chart1->xAxis->range().lower, Chart1->xAxis->range().upper);
}

void WykresGlowny::DoladujDane(const QDateTime& d1, const QDateTime& d2) {
    double mint = 1000, maxt = -100;
    if (JestAutomatycznaSkala) {
        mint = minY;
        maxt = maxY;
    }
    // The overview moves first, so that the band can show the window even when nothing older exists.
    ChartCaly->xAxis->setRangeLower(klucz(d1));
    for (int j = 0; j < Czujnikow; ++j) {
        if (nrSerii[j] == 0) continue;
        bool wilgotnosc = false;
        // Up to the loaded start, which is already charted; a sensor without older readings does not
        // stop the others.
        dodajOdczyty(j, d1, true, d2, false, mint, maxt, wilgotnosc, false);
        if (wilgotnosc) Chart1->yAxis2->setVisible(true);
    }
    minY = mint;
    maxY = maxt;
    skalujPrzeglad();
}

void WykresGlowny::odswiez() {
    rysujProgi();
    Chart1->replot();
    ChartCaly->replot();
}

double WykresGlowny::KrokOsiCzasu(const QDateTime& od, const QDateTime& do_) {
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

double WykresGlowny::KrokOsiCzasu(const QDateTime& od, const QDateTime& do_, int szerokoscOsi, int szerokoscEtykiety) {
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

void WykresGlowny::UstawOsWykresu(bool tylkoDol, double mint, double maxt, QDateTime d1, const QDateTime& d2) {
    if (d1 > d2) d1 = d2.addDays(-1);
    if (mint > maxt) mint = maxt - 1;
    if (maxt < -50) {
        JestAutomatycznaSkala = false;
        maxt = 20;
        mint = 0;
    } else {
        JestAutomatycznaSkala = true;
    }
    Chart1->yAxis->setRange(mint, maxt);
    // The axes' tickers choose their label step at each replot (TickerCzasu).
    const auto ustaw = [&](QCPAxis* os) { os->setRange(klucz(d1), klucz(d2)); };
    if (!tylkoDol) {
        ustaw(Chart1->xAxis);
        FDaneWykresu.WybranyMin = klucz(d1);
        FDaneWykresu.WybranyMAX = klucz(d2);
    }
    ustaw(ChartCaly->xAxis);
    skalujPrzeglad();
    OdswiezPozycjePodpowiedzi();
}

void WykresGlowny::skalujPrzeglad() {
    bool sa = false;
    const QCPRange r = ChartCaly->graph(0)->getValueRange(sa);
    if (sa) ChartCaly->yAxis->setRange(r.lower - 1, r.upper + 1);
}

void WykresGlowny::UstawSerieDlaHinta(int nr) {
    SeriaDlaHinta = nr;
    for (int i = 0; i < Czujnikow; ++i) {
        QPalette p = legenda[i]->palette();
        p.setColor(QPalette::Window, i == nr ? KolorHinta : KolorSiatki);
        legenda[i]->setPalette(p);
    }
    if (nr >= 0 && nr < Czujnikow) LabelWykresCzujnik->setText(nazwaLegendy[nr]->text());
    ukryjPodpowiedz();
}

QFrame* WykresGlowny::PanelLegendy(int ix) const { return ix >= 0 && ix < Czujnikow ? legenda[ix] : nullptr; }

QFrame* WykresGlowny::zbudujPanelLegendy(int ix) {
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Legenda%1").arg(ix));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, KolorSiatki);
    panel->setPalette(pal);
    panel->setFixedHeight(80);
    panel->hide();
    // Rows at fixed places (80 px hold the name and the temperature rows, 98 px the humidity rows too),
    // further apart when the font needs more than 16 px a line.
    const int linia = std::max(16, QFontMetrics(panel->font()).height());
    const int odstep = std::max(18, linia + 2);
    const auto wiersz = [odstep](int k) { return k == 0 ? 4 : 23 + (k - 1) * odstep + (odstep - 18); };
    const auto etykieta = [panel, linia](const QString& tekst, int x, int y, int w) {
        auto* l = new QLabel(tekst, panel);
        l->setGeometry(x, y, w, linia);
        return l;
    };
    auto* ikona = new QLabel(panel);
    ikona->setObjectName(QStringLiteral("ikona"));
    ikona->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(16, 16));
    ikona->setGeometry(4, 4, 16, 16);
    QLabel* nazwa = etykieta(QStringLiteral("LEGENDA"), 24, wiersz(0), 146);
    QFont f = nazwa->font();
    f.setBold(true);
    nazwa->setFont(f);
    nazwa->setObjectName(QStringLiteral("nazwa"));
    nazwaLegendy[ix] = nazwa;
    const auto kreska = [panel, linia](const QString& nazwaObiektu, int y) {
        auto* k = new QFrame(panel);
        k->setObjectName(nazwaObiektu);
        k->setAutoFillBackground(true);
        k->setGeometry(6, y + linia / 2 - 1, 25, 2);
        return k;
    };
    kreska(QStringLiteral("kreskaTemperatury"), wiersz(1));
    etykieta(QStringLiteral("Temperatura"), 38, wiersz(1), 130);
    etykieta(QStringLiteral("-----"), 6, wiersz(2), 30)->setObjectName(QStringLiteral("alarmTemperatury"));
    etykieta(QStringLiteral("Alarm temperatury"), 38, wiersz(2), 130);
    kreska(QStringLiteral("kreskaWilgotnosci"), wiersz(3));
    etykieta(QString::fromUtf8("Wilgotność"), 38, wiersz(3), 130)->setObjectName(QStringLiteral("wilgotnosc"));
    etykieta(QStringLiteral("-----"), 6, wiersz(4), 30)->setObjectName(QStringLiteral("alarmWilgotnosci"));
    etykieta(QString::fromUtf8("Alarm wilgotności"), 38, wiersz(4), 130)->setObjectName(QStringLiteral("alarmWilgotnosciTekst"));
    panel->setProperty("wysokosc3", std::max(80, wiersz(3)));
    panel->setProperty("wysokosc5", std::max(98, wiersz(4) + linia + 5));
    // A click anywhere on the panel picks its series for the hint.
    panel->setProperty("ix", ix);
    panel->installEventFilter(this);
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        w->setProperty("ix", ix);
        w->installEventFilter(this);
    }
    return panel;
}

void WykresGlowny::UstawLegendeSerii(const QString& nazwa, int ix, bool jestWilgotnosc) {
    QFrame* panel = PanelLegendy(ix);
    if (!panel) return;
    panel->show();
    nazwaLegendy[ix]->setText(nazwa);
    const auto koloruj = [panel](const char* obiekt, const QColor& kolor, bool tlo) {
        auto* w = panel->findChild<QWidget*>(QLatin1String(obiekt));
        QPalette p = w->palette();
        p.setColor(tlo ? QPalette::Window : QPalette::WindowText, kolor);
        w->setPalette(p);
    };
    koloruj("kreskaTemperatury", KoloryWykresu[ix], true);
    koloruj("alarmTemperatury", KoloryWykresu[ix], false);
    // A panel without humidity shows no humidity row, not even a cut one.
    for (const char* obiekt : {"kreskaWilgotnosci", "wilgotnosc", "alarmWilgotnosci", "alarmWilgotnosciTekst"})
        panel->findChild<QWidget*>(QLatin1String(obiekt))->setVisible(jestWilgotnosc);
    if (jestWilgotnosc) {
        panel->setFixedHeight(panel->property("wysokosc5").toInt());
        koloruj("kreskaWilgotnosci", seria(ix + Czujnikow)->pen().color(), true);
        koloruj("alarmWilgotnosci", seria(ix + Czujnikow)->pen().color(), false);
        panel->findChild<QWidget*>(QStringLiteral("kreskaWilgotnosci"))->setFixedHeight(1);
    } else {
        panel->setFixedHeight(panel->property("wysokosc3").toInt());
    }
}

void WykresGlowny::przeladuj() { okno_.WczytajWykresCzujnika(); }

bool WykresGlowny::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        const QVariant ix = o->property("ix");
        if (ix.isValid()) {
            UstawSerieDlaHinta(ix.toInt());
            return true;
        }
        const QVariant zakres = o->property("zakres");
        if (zakres.isValid()) {
            UstawNowyZakresDatWykresu(zakres.toInt(), 0);
            return true;
        }
    }
    if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && panelZakresu_[4] &&
        o == panelZakresu_[4]->parentWidget())
        ulozPasekZakresow();
    if (e->type() == QEvent::Resize && o == ChartCaly) {
        PanelWykresCaly->setGeometry(ChartCaly->rect());
        ulozPasmo();
    }
    return QWidget::eventFilter(o, e);
}

void WykresGlowny::rysujProgi() {
    for (int i = 0; i < Czujnikow; ++i) {
        QCPItemStraightLine* gorny = progi_[2 * i];
        QCPItemStraightLine* dolny = progi_[2 * i + 1];
        const TProgAlarmowy& p = FProgiAlarmowe[i];
        const bool widac = nrSerii[i] != 0 && p.AlarmAktywny;
        gorny->setVisible(widac);
        dolny->setVisible(widac);
        if (!widac) continue;
        gorny->setPen(QPen(KoloryWykresu[i], 1, Qt::DashLine));
        dolny->setPen(QPen(KoloryWykresu[i], 1, Qt::DotLine));
        gorny->point1->setCoords(0, p.ProgGorny);
        gorny->point2->setCoords(1, p.ProgGorny);
        dolny->point1->setCoords(0, p.ProgDolny);
        dolny->point2->setCoords(1, p.ProgDolny);
    }
}

bool WykresGlowny::ZapiszPdf(const QString& plik, const QString& naglowek, QString* powod) {
    // Made in memory and written as a whole file, so a full disk never leaves half a document.
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&bufor);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    pdf.setResolution(96);
    pdf.setTitle(naglowek);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    RysujWydruk(p, p.viewport(), naglowek);
    if (!p.end()) return false;
    return ZapisCalegoPliku::zapisz(plik, bufor.data(), powod);
}

void WykresGlowny::RysujWydruk(QPainter& p, const QRect& strona, const QString& naglowek) {
    // In the template's proportions: the header, the chart 121 mm of 190 mm, the keys in two columns.
    const double mm = strona.width() / 277.0;
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(std::max(1, int(19 * mm * 25.4 / 96)));
    p.setFont(f);
    const QRect naglowekR(strona.left(), strona.top(), strona.width(), int(10 * mm));
    QRect zajety;
    p.drawText(naglowekR, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, naglowek.isEmpty() ? QStringLiteral(" ") : naglowek,
               &zajety);
    const int gora = std::max(naglowekR.bottom(), zajety.bottom()) + int(mm);
    const QRect obrazR(strona.left() + int(mm), gora, int(275 * mm), int(118 * mm));
    // Rendered at screen resolution and scaled, as the report's picture of the chart.
    const QPixmap obraz = Chart1->toPixmap(1100, int(1100 * 118 / 275.0));
    p.drawPixmap(obrazR, obraz);
    f.setPixelSize(std::max(1, int(16 * mm * 25.4 / 96)));
    p.setFont(f);
    const int klucze = gora + int(121 * mm);
    for (int i = 0; i < Czujnikow; ++i) {
        if (!seria(i)->visible()) continue;
        const int x = strona.left() + int((i < 4 ? 11.4 : 87.4) * mm);
        const int y = klucze + int((4.4 + (i % 4) * 8) * mm);
        p.setPen(QPen(KoloryWykresu[i], std::max(1.0, 3 * mm * 25.4 / 96)));
        p.drawLine(x, y, x + int(10 * mm), y);
        p.setPen(Qt::black);
        p.drawText(QRect(x + int(13 * mm), y - int(3 * mm), int(61 * mm), int(6 * mm)), Qt::AlignLeft | Qt::AlignVCenter,
                   seria(i)->name());
    }
}
