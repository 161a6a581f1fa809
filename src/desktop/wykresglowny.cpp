#include "wykresglowny.h"

#include "dmbazy.h"
#include "fmain.h"
#include "oknopodglad2.h"
#include "polaczeniebazy.h"
#include "zegar.h"

#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QVBoxLayout>
#include <qcustomplot.h>
#include <cmath>
#include <limits>

namespace {
const QColor KoloryWykresu[WykresGlowny::Czujnikow] = {QColor(0, 128, 255), QColor(0, 198, 0),   QColor(255, 0, 0),
                                                QColor(128, 128, 0), QColor(128, 0, 255), QColor(64, 0, 0),
                                                QColor(255, 0, 128), QColor(0, 255, 0)};
const QColor KolorSiatki(237, 242, 245);
const QString FormatOsi = QStringLiteral("yyyy/MM/dd hh:mm");

void osCzasu(QCPAxis* os) {
    QSharedPointer<QCPAxisTickerDateTime> t(new QCPAxisTickerDateTime);
    t->setDateTimeFormat(FormatOsi);
    t->setDateTimeSpec(Qt::UTC);
    os->setTicker(t);
    os->grid()->setPen(QPen(KolorSiatki, 1, Qt::DashLine));
}
}  // namespace

// Seconds from 1970-01-01 00:00 of the wall clock, counted without any time zone.
double WykresGlowny::klucz(const QDateTime& czas) {
    constexpr qint64 Dzien1970 = 2440588;
    return double(czas.date().toJulianDay() - Dzien1970) * 86400.0 + czas.time().msecsSinceStartOfDay() / 1000.0;
}

QDateTime WykresGlowny::czasKlucza(double k) {
    constexpr qint64 Dzien1970 = 2440588;
    const qint64 ms = qint64(std::llround(k * 1000.0));
    const qint64 dni = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    return QDateTime(QDate::fromJulianDay(dni + Dzien1970), QTime::fromMSecsSinceStartOfDay(int(ms - dni * 86400000)));
}

WykresGlowny::WykresGlowny(TFMain& okno, QWidget* rodzic) : QWidget(rodzic), okno_(okno) {
    setObjectName(QStringLiteral("WykresGlowny"));
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* lewa = new QVBoxLayout;
    LabelWykresCzujnik = new QLabel(this);
    LabelWykresCzujnik->setObjectName(QStringLiteral("LabelWykresCzujnik"));
    lewa->addWidget(LabelWykresCzujnik);
    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    for (int i = 0; i < Serii; ++i) {
        QCPGraph* g = Chart1->addGraph(Chart1->xAxis, i < Czujnikow ? Chart1->yAxis : Chart1->yAxis2);
        g->setPen(QPen(KoloryWykresu[i % Czujnikow], i < Czujnikow ? 2 : 1));
        g->setVisible(false);
    }
    osCzasu(Chart1->xAxis);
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
    osCzasu(ChartCaly->xAxis);
    lewa->addWidget(ChartCaly);
    uklad->addLayout(lewa, 1);
    auto* prawa = new QVBoxLayout;
    auto* naglowek = new QLabel(QStringLiteral("LEGENDA"), this);
    prawa->addWidget(naglowek);
    for (int i = 0; i < Czujnikow; ++i) {
        legenda[i] = new QLabel(this);
        legenda[i]->setObjectName(QStringLiteral("Legenda%1").arg(i));
        legenda[i]->setAutoFillBackground(true);
        legenda[i]->hide();
        prawa->addWidget(legenda[i]);
    }
    prawa->addStretch(1);
    auto* kolumna = new QWidget(this);
    kolumna->setFixedWidth(180);
    kolumna->setLayout(prawa);
    uklad->addWidget(kolumna);

    PodajZakresDatWykresu = [](QDateTime& od, QDateTime& do_) {
        do_ = Zegar::teraz();
        od = do_.addDays(-1);
    };
    UstawOsWykresu(false, 0, -100, Zegar::teraz().addDays(-1), Zegar::teraz());
}

QCPGraph* WykresGlowny::seria(int i) const { return Chart1->graph(i); }

QDateTime WykresGlowny::MinimumPrzegladu() const { return czasKlucza(ChartCaly->xAxis->range().lower); }

int WykresGlowny::dodajOdczyty(int j, const QDateTime& od, bool wlacznie, const QDateTime& do_, double& mint,
                               double& maxt, bool& wilgotnosc) {
    if (!DMbazy) return 0;
    ZapytanieBazy q(DMbazy->IBTransactionBrowse(),
                    wlacznie ? QStringLiteral("select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where CZAS_ODCZYTU "
                                              "between :START and :END and NR_CZUJNIKA = :NR order by CZAS_ODCZYTU")
                             : QStringLiteral("select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where CZAS_ODCZYTU > "
                                              ":START and CZAS_ODCZYTU <= :END and NR_CZUJNIKA = :NR order by "
                                              "CZAS_ODCZYTU"));
    q.ustawParametr(QStringLiteral("START"), od);
    q.ustawParametr(QStringLiteral("END"), do_);
    q.ustawParametr(QStringLiteral("NR"), nrSerii[j]);
    QVector<QCPGraphData> temp, wilg;
    QVector<QCPGraphData> przeglad;
    int wiersze = 0;
    QDateTime ostatni;
    for (q.otworz(); !q.eof(); q.nastepny()) {
        ++wiersze;
        ostatni = q.pole(0).toDateTime();
        const double x = klucz(ostatni);
        const QVariant tv = q.pole(1), hv = q.pole(2);
        if (!tv.isNull()) {
            const double t = tv.toDouble();
            if (t > -100) {
                if (t < mint) mint = t - 1;
                if (t > maxt) maxt = t + 1;
                temp.append(QCPGraphData(x, t));
            }
        }
        if (!hv.isNull()) {
            const double h = hv.toDouble();
            if (h > 0 && h < 100) {
                wilg.append(QCPGraphData(x, h));
                wilgotnosc = true;
            }
        }
    }
    q.zamknij();
    if (!temp.isEmpty()) {
        seria(j)->data()->add(temp, true);
        if (j == 0) ChartCaly->graph(0)->data()->add(temp, true);
    }
    if (!wilg.isEmpty()) {
        seria(j + Czujnikow)->data()->add(wilg, true);
        seria(j + Czujnikow)->setVisible(true);
    }
    if (ostatni.isValid()) ostatniaProbka[j] = ostatni;
    return wiersze;
}

void WykresGlowny::WczytajWykresCzujnika() {
    BylyWczytanedane = true;
    QDateTime od = Zegar::teraz().addDays(-1), do_ = Zegar::teraz();
    if (PodajZakresDatWykresu) PodajZakresDatWykresu(od, do_);
    double maxt = -100, mint = 1000;
    Chart1->yAxis2->setVisible(false);
    for (int i = 0; i < Serii; ++i) {
        seria(i)->data()->clear();
        seria(i)->setVisible(false);
        seria(i)->setName(QString());
    }
    ChartCaly->graph(0)->data()->clear();
    nrSerii.fill(0);
    FProgiAlarmowe.fill(TProgAlarmowy{});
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
        dodajOdczyty(j, od, true, do_, mint, maxt, wilgotnosc);
        legenda[j]->setText(nazwa);
        legenda[j]->setFixedHeight(wilgotnosc ? 98 : 80);
        legenda[j]->show();
        if (wilgotnosc) Chart1->yAxis2->setVisible(true);
        ++j;
    }
    for (int i = j; i < Czujnikow; ++i) legenda[i]->hide();
    minY = mint;
    maxY = maxt;
    UstawOsWykresu(false, mint, maxt, od, do_);
    if (SeriaDlaHinta >= j) UstawSerieDlaHinta(0);
    rysujProgi();
    Chart1->replot();
    ChartCaly->replot();
}

void WykresGlowny::DodajDaneDoWykresu(const QDateTime& oddatty) {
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
        if (dodajOdczyty(j, ostatniaProbka[j], false, teraz, mint, maxt, wilgotnosc) == 0) continue;
        if (ostatniaProbka[j] > koniec) koniec = ostatniaProbka[j];
        if (wilgotnosc) Chart1->yAxis2->setVisible(true);
    }
    UstawOsWykresu(false, mint, maxt, start, koniec);
    minY = mint;
    maxY = maxt;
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
    const double krok = KrokOsiCzasu(d1, d2);
    const auto ustaw = [&](QCPAxis* os) {
        os->setRange(klucz(d1), klucz(d2));
        auto t = qSharedPointerDynamicCast<QCPAxisTickerDateTime>(os->ticker());
        if (t) {
            t->setTickStepStrategy(QCPAxisTicker::tssMeetTickCount);
            t->setTickCount(std::max(1, int((klucz(d2) - klucz(d1)) / krok)));
        }
    };
    if (!tylkoDol) ustaw(Chart1->xAxis);
    ustaw(ChartCaly->xAxis);
}

void WykresGlowny::UstawSerieDlaHinta(int nr) {
    SeriaDlaHinta = nr;
    for (int i = 0; i < Czujnikow; ++i) {
        QPalette p = legenda[i]->palette();
        p.setColor(QPalette::Window, i == nr ? QColor(254, 233, 183) : KolorSiatki);
        legenda[i]->setPalette(p);
    }
    if (nr >= 0 && nr < Czujnikow) LabelWykresCzujnik->setText(legenda[nr]->text());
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

bool WykresGlowny::ZapiszPdf(const QString& plik, const QString& naglowek) {
    QPdfWriter pdf(plik);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                  QPageLayout::Millimeter));
    pdf.setResolution(96);
    pdf.setTitle(naglowek);
    QPainter p;
    if (!p.begin(&pdf)) return false;
    const QRect strona = p.viewport();
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(19);
    p.setFont(f);
    const QRect naglowekR(0, 0, strona.width(), 40);
    p.drawText(naglowekR, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, naglowek.isEmpty() ? QStringLiteral(" ") : naglowek);
    const int wys = strona.height() * 121 / 190;
    const QPixmap obraz = Chart1->toPixmap(strona.width(), wys);
    p.drawPixmap(QRect(0, naglowekR.bottom() + 4, strona.width(), wys), obraz);
    f.setPixelSize(16);
    p.setFont(f);
    int y = naglowekR.bottom() + wys + 20;
    for (int i = 0; i < Czujnikow; ++i) {
        if (!seria(i)->visible()) continue;
        const int x = (i < 4 ? 0 : strona.width() / 2);
        const int yy = y + (i % 4) * 30;
        p.setPen(QPen(KoloryWykresu[i], 3));
        p.drawLine(x, yy, x + 40, yy);
        p.setPen(Qt::black);
        p.drawText(x + 50, yy + 6, seria(i)->name());
    }
    return p.end();
}
