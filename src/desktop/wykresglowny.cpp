#include "wykresglowny.h"

#include "czaslokalny.h"
#include "dmbazy.h"
#include "fmain.h"
#include "oknopodglad2.h"
#include "osczasu.h"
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
    TickerCzasu::Ustaw(os, FormatOsi, wObszarze);
    os->grid()->setPen(QPen(KolorSiatki, 1, Qt::DashLine));
}
}  // namespace

// Seconds from 1970-01-01 00:00 of the wall clock, counted without any time zone.
double WykresGlowny::klucz(const QDateTime& czas) { return TickerCzasu::Klucz(czas); }

QDateTime WykresGlowny::NaZegarze(double k) { return TickerCzasu::NaZegarze(k); }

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
    // The band's left handle lies over the margin beside the plot area: the value labels stand clear
    // of it, a narrow one too.
    ChartCaly->yAxis->setTickLabelPadding(SzerokoscUchwytu + OdstepEtykiet);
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

int WykresGlowny::dodajOdczyty(int j, double od, bool wlacznie, double do_, bool doWlacznie, double& mint,
                               double& maxt, bool& wilgotnosc, bool nowsze) {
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
    // The bounds go as the keys' fields, the stored times' own kind.
    CzytanieWierszy::CzytajWiersze(DMbazy->IBTransactionBrowse(), sql, {NaZegarze(od), NaZegarze(do_), nrSerii[j]},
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
    if (nowsze && wiersze > 0) ostatniaProbka[j] = ostatni / 1000.0;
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
            ostatniaProbka[j] = klucz(od);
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
            dodajOdczyty(j, klucz(od), true, klucz(do_), true, mint, maxt, wilgotnosc, true);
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
    // Keys throughout: a reading stamped inside the hour the clock skips is newer than the one before
    // it and older than the one after, as its key puts it.
    const QCPRange zakres = ChartCaly->xAxis->range();
    const double start = zakres.lower, teraz = klucz(Zegar::teraz());
    double koniec = zakres.upper;
    for (int j = 0; j < Czujnikow; ++j) {
        if (nrSerii[j] == 0) continue;
        // Recordings just downloaded may be older than what the series holds.
        if (oddatty.isValid() && klucz(oddatty) < ostatniaProbka[j]) {
            ostatniaProbka[j] = klucz(oddatty);
            // What follows is fetched again, in full.
            const double od = ostatniaProbka[j] + 0.0005, doKonca = std::numeric_limits<double>::max();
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
    ustawOsie(wybrane, mint, maxt, start, koniec);
    minY = mint;
    maxY = maxt;
    rysujProgi();
    // Replots both charts.
    if (wybrane && FDaneWykresu.WybranyMin != 0)
        UstawSzerokoscPodswietleniaDol(FDaneWykresu.WybranyMin, FDaneWykresu.WybranyMAX);
    else
        UstawSzerokoscPodswietleniaDol(Chart1->xAxis->range().lower, Chart1->xAxis->range().upper);
}

void WykresGlowny::DoladujDane(double d1, double d2) {
    double mint = 1000, maxt = -100;
    if (JestAutomatycznaSkala) {
        mint = minY;
        maxt = maxY;
    }
    // The overview moves first, so that the band can show the window even when nothing older exists.
    ChartCaly->xAxis->setRangeLower(d1);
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
    return TickerCzasu::KrokOsiCzasu(od, do_);
}

void WykresGlowny::UstawOsWykresu(bool tylkoDol, double mint, double maxt, QDateTime d1, const QDateTime& d2) {
    ustawOsie(tylkoDol, mint, maxt, klucz(d1), klucz(d2));
}

void WykresGlowny::ustawOsie(bool tylkoDol, double mint, double maxt, double d1, double d2) {
    if (d1 > d2) d1 = d2 - 86400;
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
    const auto ustaw = [&](QCPAxis* os) { os->setRange(d1, d2); };
    if (!tylkoDol) {
        ustaw(Chart1->xAxis);
        FDaneWykresu.WybranyMin = d1;
        FDaneWykresu.WybranyMAX = d2;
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
