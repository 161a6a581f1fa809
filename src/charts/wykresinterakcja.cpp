// What the user does in the open sensor chart: series and line choices, the read-out under the mouse,
// pinning, zoom, paging, vertical shift, the alarm area of a sample and the view settings file.

#include "wykres.h"

#include "dmbazy.h"
#include "dmbazy2.h"
#include "folderprogramu.h"
#include "formatwyswietlania.h"
#include "uslugilist.h"
#include "uslugiwykresow.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

using namespace Wykresy;

namespace {
// Clicking a box's label toggles the box when it is enabled.
class KlikEtykiety : public QObject {
public:
    // The label becomes the QObject parent, so the filter is deleted together with it and
    // polaczInterakcje keeps no pointer to it.
    KlikEtykiety(QLabel* etykieta, QCheckBox* boks) : QObject(etykieta), boks_(boks) { etykieta->installEventFilter(this); }
    // Uses click() rather than setChecked() because the handlers of CheckBox4 and CheckBox5 listen
    // to clicked, which setChecked() does not emit. Returning false lets the label still process
    // the event itself.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && boks_->isEnabled()) boks_->click();
        return false;
    }

private:
    QCheckBox* boks_;
};

// Pushes ends of (zoom) ranges into the order min <= max.
QCPRange zakres(double a, double b) { return QCPRange(std::min(a, b), std::max(a, b)); }
}  // namespace

// Meant to run once, after the child widgets exist: a second call would connect each handler twice
// and make a label click toggle its box back. A label is paired with the first check box that is a
// direct child of the same parent.
void TFWykres::polaczInterakcje() {
    const auto etykiety = findChildren<QLabel*>();
    for (QLabel* l : etykiety) {
        QWidget* w = l->parentWidget();
        if (!w) continue;
        if (auto* b = w->findChild<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly)) new KlikEtykiety(l, b);
    }
    // Connected to toggled, so setChecked() in UstawParametryZPliku also changes the point markers
    // whenever it changes the box.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool z) {
        for (int i = 0; i < 2; ++i) seria(i)->setScatterStyle(z ? QCPScatterStyle(QCPScatterStyle::ssSquare, 2) : QCPScatterStyle());
        DBChart1->replot();
    });
    connect(CheckBox7, &QCheckBox::toggled, this, [this](bool z) {
        seria(4)->setVisible(z);
        seria(5)->setVisible(z);
        DBChart1->replot();
    });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { DBChart1->replot(); });
    // At least one of the two lines stays chosen: with only temperature ticked, unticking it
    // leaves both boxes off, so it is ticked again at once. The setChecked() call here emits no
    // clicked signal and so does not start this handler again.
    connect(CheckBox4, &QCheckBox::clicked, this, [this] {
        if (!CheckBox4->isChecked() && !CheckBox5->isChecked()) CheckBox4->setChecked(true);
        UstawWidocznoscSerii();
    });
    connect(CheckBox5, &QCheckBox::clicked, this, [this] {
        if (!CheckBox4->isChecked() && !CheckBox5->isChecked()) CheckBox5->setChecked(true);
        UstawWidocznoscSerii();
    });
    connect(intedit1, &QSpinBox::valueChanged, this, [this](int w) { UstawSzerokosc(w); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Przewin(1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Przewin(-1); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { Przesun(1); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { Przesun(-1); });
    connect(&TimerZmianaPol, &QTimer::timeout, this, [this] { TimerZmianaPolTimer(); });
    // Each move stops and restarts the timer, so the read-out is worked out only when the mouse
    // rests. The position is stored because the timer's handler receives no mouse event. A held
    // button, Shift, Ctrl or Alt keeps the timer stopped.
    connect(DBChart1, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        TimerZmianaPol.stop();
        pozycjaMyszy_ = e->pos();
        if (e->buttons() == Qt::NoButton && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && !jestWObsludze)
            TimerZmianaPol.start();
    });
    connect(DBChart1, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) {
        if (e->button() == Qt::RightButton) {
            // Pinning must come first: Przypnij runs Wyliczlinie, which sets the context menu
            // policy for the sample under the mouse, and the next line reads that policy to decide
            // whether the menu opens.
            Przypnij(e->pos().x());
            if (DBChart1->contextMenuPolicy() == Qt::CustomContextMenu) menuObszaru->popup(e->globalPosition().toPoint());
        }
    });
    connect(DBChart1, &QCustomPlot::mouseDoubleClick, this, [this] { Odepnij(); });
    // A rectangle drawn to the right zooms into it; one drawn to the left undoes the zoom.
    connect(DBChart1->selectionRect(), &QCPSelectionRect::accepted, this, [this](const QRect& r, QMouseEvent*) {
        // A rectangle counts as a mere click only when both sides are under 4 pixels: 3 by 2 is
        // dropped, while 60 by 2 goes on.
        if (std::abs(r.width()) < 4 && std::abs(r.height()) < 4) return;
        if (r.width() < 0) {
            CofnijPrzyblizenie();
            return;
        }
        // Both vertical axes are converted from the same pixels, so temperature and humidity zoom
        // together. The top pixel gives the larger value, hence the ends arrive in reverse order
        // and Przybliz sorts them.
        Przybliz(DBChart1->xAxis->pixelToCoord(r.left()), DBChart1->xAxis->pixelToCoord(r.right()), DBChart1->yAxis->pixelToCoord(r.top()),
                 DBChart1->yAxis->pixelToCoord(r.bottom()), DBChart1->yAxis2->pixelToCoord(r.top()), DBChart1->yAxis2->pixelToCoord(r.bottom()));
    });
}

// Hides both lines first and then shows the ticked ones. The right axis draws its grid only while
// temperature is off, so two grids with different steps never overlap.
void TFWykres::UstawWidocznoscSerii() {
    seria(0)->setVisible(false);
    seria(1)->setVisible(false);
    if (CheckBox4->isChecked()) {
        seria(0)->setVisible(true);
        ustawOs(true, tmin, tmax);
        DBChart1->yAxis2->grid()->setVisible(false);
    } else {
        DBChart1->yAxis2->grid()->setVisible(true);
    }
    if (CheckBox5->isChecked()) {
        seria(1)->setVisible(true);
        ustawOs(false, hmin, hmax);
    }
    DBChart1->replot();
}

// Widths outside 1..6 are ignored. Changing intedit1 emits valueChanged, which calls this method
// again, but there the box already holds the value, so the recursion ends after one level.
void TFWykres::UstawSzerokosc(int w) {
    if (w < 1 || w > 6) return;
    if (intedit1->value() != w) intedit1->setValue(w);
    for (QCPGraph* g : serie_) {
        QPen p = g->pen();
        p.setWidth(w);
        g->setPen(p);
    }
    DBChart1->replot();
}

// Stopping the timer makes it fire once per rest of the mouse. While jestWObsludze is set, a
// nested timeout returns at once and the mouseMove handler does not start the timer.
void TFWykres::TimerZmianaPolTimer() {
    TimerZmianaPol.stop();
    if (jestWObsludze) return;
    jestWObsludze = true;
    Wyliczlinie(pozycjaMyszy_.x());
    jestWObsludze = false;
}

// Finds the reading nearest to the cursor within the loaded period. With readings at 1000, 2000
// and 3000 ms and the cursor at 2000, j points to 3000, so the candidates are 2000 and 3000. When
// there is no reading, the result is empty and wartosc keeps what the caller put in.
std::optional<qint64> TFWykres::najblizszy(bool wilgotnosc, qint64 kursor, double& wartosc) const {
    // The readings the chart holds for the period: what its lines and statistics were drawn from.
    const PamiecOdczytow::Okres okres = pamiec_.okres(msSciany(CzasStart), msSciany(CzasKoniec));
    const SeriaOdczytow& s = wilgotnosc ? okres.wilg : okres.temp;
    const qsizetype i0 = wilgotnosc ? okres.w0 : okres.t0, i1 = wilgotnosc ? okres.w1 : okres.t1;
    // A reading exactly at the cursor counts as the one before.
    const qsizetype j = std::clamp(s.pierwszyPo(kursor), i0, i1);
    const auto& p = s.punkty();
    // At the edges one candidate stays empty: j == i0 has no earlier reading and j == i1 no later
    // one. Both are empty when the period holds none, so p is not indexed outside i0..i1.
    std::optional<qint64> przed, po;
    if (j > i0) przed = p[j - 1].ms;
    if (j < i1) po = p[j].ms;
    const auto wynik = Najblizszy(kursor, przed, po);
    if (wynik) wartosc = (przed && *wynik == *przed) ? p[j - 1].v : p[j].v;
    return wynik;
}

// Returns the humidity stamped with exactly this time, or NaN when there is none. The index is
// checked against the end of the period before the reading is touched, as the search may end past
// the last one.
double TFWykres::wilgotnoscOdczytu(qint64 ms) const {
    const PamiecOdczytow::Okres okres = pamiec_.okres(msSciany(CzasStart), msSciany(CzasKoniec));
    const qsizetype i = std::clamp(okres.wilg.pierwszyOd(ms), okres.w0, okres.w1);
    return i < okres.w1 && okres.wilg.punkty()[i].ms == ms ? okres.wilg.punkty()[i].v : std::nan("");
}

QString TFWykres::tekstCzasu() const { return Label6->text(); }

// Temperature leads when its line is on: it picks the sample, and humidity is then looked up at
// that same time. Humidity searches for its own nearest reading only when it is shown alone. The
// work starts from the previous selection, so a search that finds nothing keeps the old sample and
// value.
void TFWykres::Wyliczlinie(double xPiksel) {
    const qint64 kursor = msOsi(DBChart1->xAxis->pixelToCoord(xPiksel));
    auto tekst = [](double v) { return FormatWyswietlania::liczba(v, 1); };
    // The sample and its values are settled first and drawn after: the marker stands where the
    // read-out's value is.
    QDateTime probka = WybranaProbka;
    double temp = std::nan(""), wilg = std::nan("");
    if (CheckBox4->isChecked()) {
        temp = wybranaTemp;
        double v = 0;
        if (const auto t = najblizszy(false, kursor, v)) {
            // Compared as wall-clock fields: a sample in the hour the clock skips is still a sample.
            if (!probka.date().isValid() || *t != msSciany(probka)) probka = czasSciany(*t);
            temp = v;
            Label5->setText(tekst(v));
        }
    } else {
        Label5->clear();
    }
    // A humidity shown, pinned or judged is the selected reading's own; a reading without one has none.
    if (CheckBox5->isChecked()) {
        // If the chosen temperature is from 12:00 and the closest humidity from 12:01, the
        // humidity stays NaN and its label is cleared, instead of showing a value from another
        // moment.
        if (CheckBox4->isChecked()) {
            if (probka.date().isValid()) wilg = wilgotnoscOdczytu(msSciany(probka));
        } else {
            wilg = wybranaWilg;
            double v = 0;
            if (const auto t = najblizszy(true, kursor, v)) {
                if (!probka.date().isValid() || *t != msSciany(probka)) probka = czasSciany(*t);
                wilg = v;
            }
        }
        if (std::isnan(wilg))
            Label10->clear();
        else
            Label10->setText(tekst(wilg));
    } else {
        Label10->clear();
    }
    // NaN compares unequal even to itself, so a plain != would report a change on each call for a
    // missing value. Here two NaN count as equal, and a NaN against a number as different.
    auto inna = [](double a, double b) { return std::isnan(a) != std::isnan(b) || (!std::isnan(a) && a != b); };
    const bool zmiana = probka.date().isValid() != WybranaProbka.date().isValid() ||
                        (probka.date().isValid() && msSciany(probka) != msSciany(WybranaProbka)) || inna(temp, wybranaTemp) ||
                        inna(wilg, wybranaWilg);
    WybranaProbka = probka;
    wybranaTemp = temp;
    wybranaWilg = wilg;
    Label6->setText(FormatWyswietlania::dataCzas(WybranaProbka));
    // A value equal to a limit already counts as outside. Comparisons with NaN are false, so a
    // missing value raises no alarm. The policy set from this result is what the right-click
    // handler tests before opening the menu.
    const bool poza = (alarmTAktywny && (wybranaTemp >= ALARM_T_MAX || wybranaTemp <= ALARM_T_MIN)) ||
                      (alarmHAktywny && (wybranaWilg >= ALARM_H_MAX || wybranaWilg <= ALARM_H_MIN));
    DBChart1->setContextMenuPolicy(poza ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // Resting on the same sample again costs no redraw.
    if (zmiana) DBChart1->replot();
}

// The selection is copied into separate fields, so later mouse moves change the read-out but leave
// the pinned sample alone.
void TFWykres::Przypnij(double xPiksel) {
    jestSpinacz = true;
    Wyliczlinie(xPiksel);
    spinaczData = WybranaProbka;
    spinaczTemp = wybranaTemp;
    spinaczWilg = wybranaWilg;
    UstawSpinacz();
}

void TFWykres::Odepnij() {
    jestSpinacz = false;
    panelmemo->hide();
    DBChart1->replot();
}

// The period is half-open: a sample at CzasStart can be shown, one at CzasKoniec cannot. Outside
// it only the panel is hidden; jestSpinacz stays true, so the pin can appear again once the period
// contains its sample.
void TFWykres::UstawSpinacz() {
    if (!jestSpinacz) return;
    if (!spinaczData.date().isValid() || msSciany(spinaczData) < msSciany(CzasStart) ||
        msSciany(spinaczData) >= msSciany(CzasKoniec)) {
        panelmemo->hide();
        return;
    }
    Memo1->clear();
    panelmemo->hide();
    // The redraw comes before placing, because polozSpinacz turns coordinates into pixels and
    // needs the axes as they are now laid out.
    DBChart1->replot();
    polozSpinacz();
}

// Places the panel without redrawing the chart, so callers that have changed an axis replot first.
// It hides the panel at the start, and each early return therefore leaves it hidden.
void TFWykres::polozSpinacz() {
    if (!jestSpinacz) return;
    panelmemo->hide();
    // Compared as wall-clock fields, as the line places its samples.
    const qint64 ms = msSciany(spinaczData);
    if (!spinaczData.date().isValid() || ms < msSciany(CzasStart) || ms >= msSciany(CzasKoniec)) return;
    const bool temp = CheckBox4->isChecked();
    const bool wilg = CheckBox5->isChecked();
    // A sample without a value on the line shown has no place on it.
    const double v = temp ? spinaczTemp : spinaczWilg;
    if (std::isnan(v)) return;
    const int x = static_cast<int>(DBChart1->xAxis->coordToPixel(xOsi(msSciany(spinaczData))));
    const int y = static_cast<int>((temp ? DBChart1->yAxis : DBChart1->yAxis2)->coordToPixel(v)) + 5;
    // Pixel y grows downwards. A point that a vertical shift has moved above the widget or below
    // the plot area gets no panel.
    if (y < 0 || y > DBChart1->axisRect()->rect().bottom()) return;
    QStringList linie{QStringLiteral(" ") + FormatWyswietlania::dataCzas(spinaczData)};
    if (temp) linie << QStringLiteral(" ") + FormatWyswietlania::liczba(spinaczTemp, 1) + SufiksJednostki(jedn1);
    if (wilg && !std::isnan(spinaczWilg)) linie << QStringLiteral(" ") + FormatWyswietlania::liczba(spinaczWilg, 1) + SufiksJednostki(jedn2);
    Memo1->setPlainText(linie.join(QLatin1Char('\n')));
    panelmemo->resize(panelmemo->width(), linie.size() > 2 ? 43 : 30);
    int lewo = x;
    // Flips the panel to the left of the point when it would stick out: with a chart 1000 wide, a
    // panel 120 wide and x = 950, the right edge would be 1070, so it starts at 830.
    if (lewo + panelmemo->width() > DBChart1->width()) lewo -= panelmemo->width();
    panelmemo->move(lewo, y);
    UlozPanelSpinacza();
    panelmemo->show();
}

// Refines the position set by polozSpinacz so that the panel avoids the line. If the drawn line
// has no point at the pinned time, it returns and the earlier position stands.
void TFWykres::UlozPanelSpinacza() {
    const bool temp = CheckBox4->isChecked();
    QCPGraph* p = temp ? seria(0) : seria(1);
    QCPAxis* os = temp ? DBChart1->yAxis : DBChart1->yAxis2;
    const double xs = xOsi(msSciany(spinaczData));
    auto dane = p->data();
    // With false, findBegin gives the first point at or after xs, without stepping back one. The
    // match is then tested in milliseconds rather than on the floating-point keys.
    auto it = dane->findBegin(xs, false);
    if (it == dane->constEnd() || msOsi(it->key) != msSciany(spinaczData)) return;
    const int i0 = static_cast<int>(it - dane->constBegin());
    const int W = panelmemo->width(), H = panelmemo->height();
    const double x0 = DBChart1->xAxis->coordToPixel(xs);
    const double y0 = os->coordToPixel(temp ? spinaczTemp : spinaczWilg);
    QVector<QPointF> punkty;
    // Takes up to W points on each side, which covers the panel's width when points lie at least
    // one pixel apart. With W = 120 and i0 = 50 the range starts at 0 and ends at 170 or at the
    // last point.
    for (int i = std::max(0, i0 - W); i <= std::min(dane->size() - 1, i0 + W); ++i) {
        const auto d = dane->at(i);
        if (!std::isnan(d->value)) punkty.append({DBChart1->xAxis->coordToPixel(d->key), os->coordToPixel(d->value)});
    }
    // The panel keeps 10 pixels from the point. For x0 = 300, y0 = 200, W = 120 and H = 43, case 1
    // gives (300, 210), case 2 (300, 147), case 3 (180, 147) and the default (180, 210).
    switch (PolozeniePanelu(punkty, x0, y0, W, H, DBChart1->width())) {
    case 1: panelmemo->move(int(x0), int(y0 + 10)); break;
    case 2: panelmemo->move(int(x0), int(y0 - H - 10)); break;
    case 3: panelmemo->move(int(x0 - W), int(y0 - H - 10)); break;
    default: panelmemo->move(int(x0 - W), int(y0 + 10)); break;
    }
}

// Refused while JestDodawaniePKT is set, because it would change the period under a running load.
// C1 and C2 are left alone, which is what lets CofnijPrzyblizenie return to the full period.
void TFWykres::Przybliz(double x1, double x2, double yl1, double yl2, double yr1, double yr2) {
    if (JestDodawaniePKT) return;
    const QCPRange czas = zakres(x1, x2);
    DBChart1->yAxis->setRange(zakres(yl1, yl2));
    DBChart1->yAxis2->setRange(zakres(yr1, yr2));
    CzasStart = czasSciany(msOsi(czas.lower));
    CzasKoniec = czasSciany(msOsi(czas.upper));
    // The axis first: a load that finds readings draws the chart once, at the new period.
    ustawCzasOsi();
    if (!WczytajDane()) DBChart1->replot();
}

// Goes straight back to C1..C2, however many zooms came before; there is no history of steps.
void TFWykres::CofnijPrzyblizenie() {
    if (JestDodawaniePKT) return;
    CzasStart = C1;
    CzasKoniec = C2;
    ustawOs(true, tmin, tmax);
    ustawOs(false, hmin, hmax);
    ustawCzasOsi();
    if (!WczytajDane()) DBChart1->replot();
}

void TFWykres::przyciskiAktywne(bool wlaczone) {
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) b->setEnabled(wlaczone);
}

// Moves the period by a third of its length, so two thirds stay in view. A 24-hour period starting
// at 00:00 moves forward to 08:00. The end is rebuilt as start + d, which keeps the length exact
// even where d / 3 is rounded down.
void TFWykres::Przewin(int kierunek) {
    if (JestDodawaniePKT) return;
    const QDateTime s = CzasStart, k = CzasKoniec;
    const qint64 d = msSciany(CzasKoniec) - msSciany(CzasStart);
    const qint64 start = msSciany(CzasStart) + kierunek * (d / 3);
    CzasStart = czasSciany(start);
    CzasKoniec = czasSciany(start + d);
    // The axis first: a load that finds readings places the pinned read-out and draws the chart once.
    ustawCzasOsi();
    bool ok = false;
    // A database error is treated like a period without readings: ok stays false and the old
    // period is put back below.
    try {
        ok = WczytajDane();
    } catch (const BladBazy&) {
    }
    if (ok) return;
    CzasStart = s;
    CzasKoniec = k;
    ustawCzasOsi();
    DBChart1->replot();
    polozSpinacz();
}

// Shifts each axis by a quarter of its own span: 10..30 moved up becomes 15..35. Both ends move by
// the same difference, so the scale is unchanged, and the pinned panel is placed again because its
// point has moved.
void TFWykres::Przesun(int kierunek) {
    if (JestDodawaniePKT) return;
    for (QCPAxis* os : {DBChart1->yAxis, DBChart1->yAxis2}) {
        const double m = os->range().lower, M = os->range().upper;
        const double m2 = m + kierunek * (M - m) / 4;
        os->setRange(m2, M + (m2 - m));
    }
    DBChart1->replot();
    polozSpinacz();
}

// Needs the start time of the area the selected sample belongs to. Live data gets it from
// StworzPrzedzial, an archive from the first row of a query. If no start is found, nothing is
// opened.
void TFWykres::OpiszPrzedzial() {
    if (!WybranaProbka.isValid()) return;
    QDateTime start;
    if (!FArch) {
        start = dmbazy2->StworzPrzedzial(nr_czujnika, WybranaProbka).start;
    } else {
        ZapytanieBazy& q = dmbazy2->zapytanie(QStringLiteral("qPrzedzialyWsteczArch"));
        // The query is fetched by name from dmbazy2 rather than created here, so it is closed
        // before new parameters are set and again once the row has been read.
        q.zamknij();
        q.ustawParametr(QStringLiteral("nr_czujnika"), nr_czujnika);
        q.ustawParametr(QStringLiteral("Czas_start"), WybranaProbka);
        q.ustawParametr(QStringLiteral("id_archiwum"), FNrArch);
        q.otworz();
        if (!q.eof()) start = q.polaCzasu(QStringLiteral("czas_start"));
        q.zamknij();
    }
    if (!CzasPusty(start)) UslugiWykresow::PokazOpisObszaru(nr_czujnika, FNrArch, FArch, start);
}

// One settings file per sensor: number 12 gives wyk12.wyk. Saving and loading both take the name
// from here.
QString TFWykres::PlikUstawien() const { return FolderProgramu::plik(QStringLiteral("wyk%1.wyk").arg(nr_czujnika)); }

void TFWykres::ZapiszParametryDoPliku() {
    if (Wspolne::TrybArchiwum || UslugiList::TrybArchiwum()) return;
    UstawieniaWidoku u;
    u.punkty = CheckBox1->isChecked();
    u.linieAlarmowe = CheckBox3->isChecked();
    u.temperatura = CheckBox4->isChecked();
    u.wilgotnosc = CheckBox5->isChecked();
    // isHidden() reports only the box's own state. isVisible() would also be false when the window
    // around it is already hidden, and the choice would be lost.
    u.alarmy = !CheckBox7->isHidden() && CheckBox7->isChecked();
    u.grubosc = intedit1->value();
    // Written when the chart closes, which nobody asked to save: a failure is logged, not boxed.
    QString powod;
    if (!ZapisCalegoPliku::zapisz(PlikUstawien(), ZapiszUstawienia(u), &powod))
        LogSystem(QStringLiteral("Nie zapisano ustawień wykresu: ") + PlikUstawien() + QStringLiteral(": ") + powod);
}

// A file that cannot be opened or that CzytajUstawienia rejects leaves the current view unchanged.
void TFWykres::UstawParametryZPliku() {
    QFile f(PlikUstawien());
    if (!f.open(QIODevice::ReadOnly)) return;
    UstawieniaWidoku u;
    if (!CzytajUstawienia(f.read(12), u)) return;
    CheckBox1->setChecked(u.punkty);
    CheckBox3->setChecked(u.linieAlarmowe);
    // A disabled humidity box keeps its state. If the file asks for humidity alone, both boxes may
    // then end up off, and the check two lines down turns temperature on.
    if (CheckBox5->isEnabled()) CheckBox5->setChecked(u.wilgotnosc);
    CheckBox4->setChecked(u.temperatura);
    if (!CheckBox4->isChecked() && !CheckBox5->isChecked()) CheckBox4->setChecked(true);
    CheckBox7->setChecked(u.alarmy);
    // Set directly as well, since toggled is not emitted when the box already had the stored
    // state.
    seria(4)->setVisible(u.alarmy);
    seria(5)->setVisible(u.alarmy);
    UstawSzerokosc(u.grubosc);
    // setChecked() emits no clicked signal, so the line choice has to be applied by hand.
    UstawWidocznoscSerii();
}

void TFWykres::done(int r) {
    // Never ended inside a load: the load finishes and closes the window then.
    if (JestDodawaniePKT) {
        zamknijPoWczytaniu_ = true;
        return;
    }
    QDialog::done(r);
}

// Without ignore() the window would close while the load is still working on it.
void TFWykres::closeEvent(QCloseEvent* e) {
    if (JestDodawaniePKT) {
        zamknijPoWczytaniu_ = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
