// Steering the main chart: the range bar that chooses the loaded period, the overview's band over the
// window that the chart shows (dragged by its edges or moved by the scroll bar under it), rectangle
// zoom, panning to older readings with the right button, and the hint of the point under the mouse.
// Band and scroll changes only set axis bounds; only panning before the loaded start reads the database.

#include "formatwyswietlania.h"
#include "wykresglowny.h"

#include "zegar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <qcustomplot.h>
#include <algorithm>
#include <cmath>

namespace {
// Smallest size of the hint panel in pixels. rysujPunktPodpowiedzi makes it bigger when the text
// needs more room.
constexpr int SzerokoscPodpowiedzi = 128, WysokoscPodpowiedzi = 38;
// A drag shorter than this is a click, not a zoom.
constexpr int MinimumPrzeciagniecia = 10;

// One edge of the overview's band: dragging it moves that edge.
class UchwytPasma : public QWidget {
public:
    // The value of krawedz is passed on to PrzesunKrawedzPasma: 0 moves the left edge, 1 the right
    // one. The handle does not move itself; ulozPasmo places it once the new edge has been
    // clamped.
    UchwytPasma(WykresGlowny& w, int krawedz, QWidget* rodzic) : QWidget(rodzic), w_(w), krawedz_(krawedz) {
        setCursor(Qt::SizeHorCursor);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(97, 118, 141));
        setPalette(p);
    }

protected:
    // Global coordinates, because the handle moves under the mouse during the drag and a position
    // relative to it would shift along.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) x_ = int(e->globalPosition().x());
    }
    // Passes on just the step since the last event: a press at 500 followed by moves to 503 and
    // 507 gives 3 and then 4. The start has to move on each time, or the earlier steps would be
    // added again.
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton)) return;
        const int x = int(e->globalPosition().x());
        w_.PrzesunKrawedzPasma(krawedz_, x - x_);
        x_ = x;
    }

private:
    WykresGlowny& w_;
    int krawedz_;
    int x_ = 0;
};

// A date of the range bar, picked only on its calendar: no key, wheel or step menu changes it (a key
// still moves the focus on), and it is as wide as its size hint: a whole date in its font.
class DataZakresu : public QDateEdit {
public:
    // The fixed policy makes the layout count the whole size hint as the minimum width, which
    // ulozPasekZakresow relies on when it decides whether the dates fit in the first row.
    DataZakresu(const QDate& data, QWidget* rodzic) : QDateEdit(data, rodzic) {
        setCalendarPopup(true);
        if (QLineEdit* e = lineEdit()) e->setReadOnly(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    // Accepting a key without acting on it also keeps it from travelling on to the parent widgets.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
            QDateEdit::keyPressEvent(e);
        else
            e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override { e->accept(); }
    void inputMethodEvent(QInputMethodEvent* e) override { e->accept(); }
    // Ignored rather than accepted, so the wheel event goes on to the parent while the date stays
    // as it is.
    void wheelEvent(QWheelEvent* e) override { e->ignore(); }
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }
};

QToolButton* przycisk(QWidget* rodzic, int tag) {
    auto* b = new QToolButton(rodzic);
    b->setAutoRaise(true);  // highlighted while the mouse is over it
    b->setProperty("tag", tag);
    b->setFixedSize(16, 16);
    return b;
}
}  // namespace

// ---- range bar ----

void WykresGlowny::zbudujPasekZakresow(QBoxLayout* uklad) {
    auto* pasek = new QWidget(this);
    pasek->setObjectName(QStringLiteral("PasekZakresow"));
    // One row; the custom range's dates go to a second one where the first has no room for them whole.
    auto* wiersze = new QVBoxLayout(pasek);
    wiersze->setContentsMargins(2, 2, 2, 2);
    wiersze->setSpacing(0);
    auto* h = new QHBoxLayout;
    wiersze->addLayout(h);
    wierszDat_ = new QHBoxLayout;
    wiersze->addLayout(wierszDat_);
    wierszZakresow_ = h;
    // Laid out again when its width or its controls' sizes (a font) change.
    pasek->installEventFilter(this);
    // Both tables are indexed by the range number, which starts at 1, so entry 0 is a filler. The
    // counts go up to 6 days, 4 weeks and 6 months.
    static const char* const Etykiety[] = {"", "1 dzień", "1 tydzień", "1 miesiąc"};
    static const int MaxIlosci[] = {0, 6, 4, 6};
    for (int i = 1; i <= 4; ++i) {
        TZakresDat& z = FZakresyDat[i];
        auto* panel = new QWidget(pasek);
        panel->setObjectName(QStringLiteral("PanelZakresu%1").arg(i));
        panel->setProperty("tag", i);
        auto* ph = new QHBoxLayout(panel);
        ph->setContentsMargins(0, 0, 0, 0);
        z.Obrazek = przycisk(panel, i);
        z.Obrazek->setObjectName(QStringLiteral("imgZakres%1").arg(i));
        // The 0 keeps the count that the range already has; a click on the mark just chooses the
        // range.
        connect(z.Obrazek, &QToolButton::clicked, this, [this, i] { UstawNowyZakresDatWykresu(i, 0); });
        ph->addWidget(z.Obrazek);
        if (i < 4) {
            z.Ilosc = 1;
            z.MaxIlosc = MaxIlosci[i];
            z.Etykieta = new QLabel(QString::fromUtf8(Etykiety[i]), panel);
            z.Etykieta->setObjectName(QStringLiteral("Etykieta%1").arg(i));
            z.Etykieta->setProperty("zakres", i);
            z.Etykieta->installEventFilter(this);
            ph->addWidget(z.Etykieta);
            auto* strzalki = new QVBoxLayout;
            strzalki->setSpacing(0);
            z.Gora = przycisk(panel, i);
            z.Gora->setObjectName(QStringLiteral("imgTop%1").arg(i));
            z.Gora->setArrowType(Qt::UpArrow);
            connect(z.Gora, &QToolButton::clicked, this, [this, i] { ZmienIloscZakresu(i, 1); });
            z.Dol = przycisk(panel, i);
            z.Dol->setObjectName(QStringLiteral("imgBottom%1").arg(i));
            z.Dol->setArrowType(Qt::DownArrow);
            connect(z.Dol, &QToolButton::clicked, this, [this, i] { ZmienIloscZakresu(i, -1); });
            strzalki->addWidget(z.Gora);
            strzalki->addWidget(z.Dol);
            ph->addLayout(strzalki);
        } else {
            // The custom range gets no count label and no arrows. Its Etykieta, Gora and Dol stay
            // null, so code that loops over all four ranges has to test them first.
            z.Ilosc = 1;
            z.MaxIlosc = 1;
            // The starting custom range runs from midnight four days ago to the present moment.
            const QDateTime teraz = Zegar::teraz();
            z.DataOd = QDateTime(teraz.date().addDays(-4), QTime(0, 0));
            z.DataDo = teraz;
            auto* od = new QLabel(QStringLiteral("Zakres od"), panel);
            od->setProperty("zakres", i);
            od->installEventFilter(this);
            ph->addWidget(od);
            const auto pole = [&](const char* nazwa, const QString& tytul, const QDate& data) {
                auto* d = new DataZakresu(data, panel);
                d->setObjectName(QLatin1String(nazwa));
                d->setToolTip(tytul);
                // Closed until UstawNowyZakresDatWykresu chooses range 4.
                d->setEnabled(false);
                ph->addWidget(d);
                return d;
            };
            dateeditOd = pole("dateeditOd", QString::fromUtf8("Wybierz początek zakresu"), z.DataOd.date());
            auto* do_ = new QLabel(QStringLiteral("do"), panel);
            ph->addWidget(do_);
            dateeditDo = pole("dateeditDo", QString::fromUtf8("Wybierz koniec zakresu"), z.DataDo.date());
            // Connected after the fields have received their starting dates, so building the bar
            // does not set off a reload.
            connect(dateeditOd, &QDateEdit::dateChanged, this, [this] { dateeditOdChange(); });
            connect(dateeditDo, &QDateEdit::dateChanged, this, [this] { dateeditDoChange(); });
        }
        // All four panels start in the first row; ulozPasekZakresow moves the dates once widths
        // are known.
        h->addWidget(panel);
        panelZakresu_[i] = panel;
    }
    h->addStretch(1);
    wierszDat_->addStretch(1);
    // One day is the starting choice. The marks and arrows are set here directly, because
    // OdswiezWygladZakresow would also reload the chart.
    FZakresyDat[1].Wybrany = true;
    for (int i = 1; i <= 4; ++i) {
        const TZakresDat& z = FZakresyDat[i];
        z.Obrazek->setIcon(style()->standardIcon(z.Wybrany ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
        if (z.Gora) z.Gora->setVisible(z.Wybrany);
        if (z.Dol) z.Dol->setVisible(z.Wybrany);
    }
    uklad->addWidget(pasek);
}

// Returns the bounds of the first range marked as chosen and leaves both arguments untouched if
// none is. The present moment is read once, so the start and the end come from the same clock
// reading. The counted ranges start at a midnight and end now.
void WykresGlowny::PodajZakresDatWykresu(QDateTime& od, QDateTime& do_) const {
    const QDateTime teraz = Zegar::teraz();
    for (int i = 1; i <= 4; ++i) {
        const TZakresDat& z = FZakresyDat[i];
        if (!z.Wybrany) continue;
        const int n = z.Ilosc;
        switch (i) {
        // With a count of 1 at 15:30 on 10 May, the range runs from 9 May 00:00 to 10 May 15:30,
        // so it is longer than 24 hours.
        case 1: od = QDateTime(teraz.date().addDays(-n), QTime(0, 0)); do_ = teraz; break;
        case 2: od = QDateTime(teraz.date().addDays(-7 * n), QTime(0, 0)); do_ = teraz; break;
        // Starts on the first day of the month that lies n months back. In February with n = 3 the
        // test 3 < 2 fails, so the year drops by one and the month becomes 2 + 12 - 3 = 11, which
        // gives 1 November. When n equals the month the result is December of the previous year.
        // Stepping back one year is enough because the arrows keep n at 6 or less.
        case 3: {
            int y = teraz.date().year(), m = teraz.date().month();
            if (n < m) {
                m -= n;
            } else {
                y -= 1;
                m += 12 - n;
            }
            od = QDateTime(QDate(y, m, 1), QTime(0, 0));
            do_ = teraz;
            break;
        }
        default: od = z.DataOd; do_ = z.DataDo; break;
        }
        return;
    }
}

// Makes one range the chosen one and reloads through OdswiezWygladZakresow. An index outside 1 to
// 4 changes nothing. A wartosc of 0 keeps the count; another value is stored as it comes, so it
// has to lie within 1 to MaxIlosc already.
void WykresGlowny::UstawNowyZakresDatWykresu(int indeks, int wartosc) {
    if (indeks < 1 || indeks > 4) return;
    for (int i = 1; i <= 4; ++i) FZakresyDat[i].Wybrany = i == indeks;
    dateeditOd->setEnabled(indeks == 4);
    dateeditDo->setEnabled(indeks == 4);
    if (wartosc != 0) FZakresyDat[indeks].Ilosc = wartosc;
    OdswiezWygladZakresow();
}

// The count wraps at both ends: for days, 6 plus 1 becomes 7 and goes back to 1, while 1 minus 1
// becomes 0 and goes to 6. The custom range has a maximum of 1 and so stays at 1.
void WykresGlowny::ZmienIloscZakresu(int indeks, int zmiana) {
    if (indeks < 1 || indeks > 4) return;
    TZakresDat& z = FZakresyDat[indeks];
    z.Ilosc += zmiana;
    if (z.Ilosc > z.MaxIlosc) z.Ilosc = 1;
    if (z.Ilosc <= 0) z.Ilosc = z.MaxIlosc;
    OdswiezWygladZakresow();
}

// Common last step of choosing a range and of changing its count. The reload comes at the end,
// after the callers have stored the new choice that it is to read.
void WykresGlowny::OdswiezWygladZakresow() {
    static const char* const Jednostki[][2] = {{"", ""}, {"dzień", "dni"}, {"tydzień", "tygodnie"}, {"miesiąc", "miesiące"}};
    for (int i = 1; i <= 4; ++i) {
        const TZakresDat& z = FZakresyDat[i];
        z.Obrazek->setIcon(style()->standardIcon(z.Wybrany ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
        if (z.Gora) z.Gora->setVisible(z.Wybrany);
        if (z.Dol) z.Dol->setVisible(z.Wybrany);
        if (z.Etykieta)
            z.Etykieta->setText(QString::number(z.Ilosc) + QLatin1Char(' ') +
                                QString::fromUtf8(Jednostki[i][z.Ilosc == 1 ? 0 : 1]));
    }
    // The main window's reload keeps the hourglass while it runs.
    przeladuj();
}

// Date changes count only while the custom range is chosen. The start is the midnight that opens
// the picked day.
void WykresGlowny::dateeditOdChange() {
    if (!FZakresyDat[4].Wybrany) return;
    FZakresyDat[4].DataOd = QDateTime(dateeditOd->date(), QTime(0, 0));
    przeladuj();
}

void WykresGlowny::dateeditDoChange() {
    if (!FZakresyDat[4].Wybrany) return;
    FZakresyDat[4].DataDo = QDateTime(dateeditDo->date(), QTime(0, 0));
    przeladuj();
}

// ---- overview band and scroll bar ----

void WykresGlowny::zbudujPasmo() {
    // The band is a row of plain child widgets over the overview: left shadow, left handle, clear
    // window, right handle, right shadow. No layout manages them; ulozPasmo sets their geometry
    // from lewy_ and prawy_. ChartCaly and PanelScrol have to exist before this method runs.
    PanelWykresCaly = new QWidget(ChartCaly);
    PanelWykresCaly->setObjectName(QStringLiteral("PanelWykresCaly"));
    const auto cien = [this](const char* nazwa) {
        auto* w = new QWidget(PanelWykresCaly);
        w->setObjectName(QLatin1String(nazwa));
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        // Partly transparent, so the curve outside the chosen window can still be seen through the
        // shadow.
        p.setColor(QPalette::Window, QColor(128, 128, 128, 90));
        w->setPalette(p);
        return w;
    };
    Panel32 = cien("Panel32");
    Panel31 = cien("Panel31");
    ImageZakres = new QWidget(PanelWykresCaly);
    ImageZakres->setObjectName(QStringLiteral("ImageZakres"));
    JvSplitter1 = new UchwytPasma(*this, 0, PanelWykresCaly);
    JvSplitter1->setObjectName(QStringLiteral("JvSplitter1"));
    JvSplitter2 = new UchwytPasma(*this, 1, PanelWykresCaly);
    JvSplitter2->setObjectName(QStringLiteral("JvSplitter2"));
    ChartCaly->installEventFilter(this);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, PanelScrol);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setGeometry(0, 2, 100, 17);
    // The bar also emits this signal when DostosujScrola sets its range and value. The flag tells
    // those changes from the user's, which alone mark the window as chosen by hand.
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] {
        if (ustawianieScrola_) return;
        FDaneWykresu.FbyloWybrane = true;
        ObslugaScorlowaniaDolu();
    });

    TimerUstawWyborZakresu = new QTimer(this);
    // Starting a running timer begins its wait anew, so a stream of resize events ends in one
    // layout of the band, 200 ms after the last of them.
    TimerUstawWyborZakresu->setSingleShot(true);
    TimerUstawWyborZakresu->setInterval(200);
    connect(TimerUstawWyborZakresu, &QTimer::timeout, this, [this] { TimerUstawWyborZakresuTimer(); });
}

// Pixel columns of the overview. The axis rectangle is laid out during a replot, so after a change
// of size ChartCaly has to be replotted before these values are used.
int WykresGlowny::plotLewy() const { return ChartCaly->axisRect()->left(); }
// The column just right of the plot area.
int WykresGlowny::plotPrawy() const { return ChartCaly->axisRect()->left() + ChartCaly->axisRect()->width(); }
// lewy_ is the width left of the handle and may be negative: with the plot starting at column 10
// the handle starts at -4, and the band still begins at column 10.
int WykresGlowny::LewaKrawedzPasma() const { return lewy_ + SzerokoscUchwytu; }
// prawy_ is measured from the right side: in a panel 600 wide with prawy_ = 186 the band ends at
// column 600 - 186 - 14 = 400.
int WykresGlowny::PrawaKrawedzPasma() const { return PanelWykresCaly->width() - prawy_ - SzerokoscUchwytu; }

// Lays out the band's widgets from the two spacer widths. In a panel 600 wide with lewy_ = 86 and
// prawy_ = 186 the clear window is 600 - 86 - 186 - 28 = 300 pixels wide, starting at column 100.
// The shadows and the window are cut off at zero width because the spacers may be negative; the
// handles keep their true positions, from which DostosujScrola reads the band.
void WykresGlowny::ulozPasmo() {
    const int w = PanelWykresCaly->width(), h = PanelWykresCaly->height();
    const int u = SzerokoscUchwytu;
    Panel32->setGeometry(0, 0, std::max(0, lewy_), h);
    JvSplitter1->setGeometry(lewy_, 0, u, h);
    ImageZakres->setGeometry(lewy_ + u, 0, std::max(0, w - lewy_ - prawy_ - 2 * u), h);
    JvSplitter2->setGeometry(w - prawy_ - u, 0, u, h);
    Panel31->setGeometry(w - std::max(0, prawy_), 0, std::max(0, prawy_), h);
    PanelWykresCaly->update();
}

// Goes from times to pixels: shows the keys d1 to d2 in Chart1 and fits the band and the scroll
// bar to them. Chart1 gets the exact keys, not the ones rounded to the band's columns. WybranyMin
// and WybranyMAX are left to the caller.
void WykresGlowny::UstawSzerokoscPodswietleniaDol(double d1, double d2) {
    ChartCaly->replot();  // lays out the overview's axes for the pixel columns
    const double x1 = ChartCaly->xAxis->coordToPixel(d1), x2 = ChartCaly->xAxis->coordToPixel(d2);
    const int w = PanelWykresCaly->width();
    // The band stays over the overview's plot area, also for a window reaching past the loaded range.
    const int l = std::clamp(int(std::lround(x1)), plotLewy(), std::max(plotLewy(), plotPrawy()));
    // The lower bound is the left edge just found, so the right edge cannot land before it.
    const int p = std::clamp(int(std::lround(x2)), l, std::max(l, plotPrawy()));
    // Turns the band's columns into spacer widths: columns 100 and 400 in a panel 600 wide give 86
    // and 186.
    lewy_ = l - SzerokoscUchwytu;
    prawy_ = w - p - SzerokoscUchwytu;
    Chart1->xAxis->setRange(d1, d2);
    // Has to come before DostosujScrola, which reads the handles' positions, and before FlastWidth
    // is taken from the laid out window.
    ulozPasmo();
    DostosujScrola();
    // Remembered so that JvSplitter1Moved can tell a real change of width from the layout made
    // here.
    FlastWidth = ImageZakres->width();
    OdswiezPozycjePodpowiedzi();
    Chart1->replot();
}

// Goes from pixels to times, the reverse of UstawSzerokoscPodswietleniaDol: the band's edges
// become Chart1's bounds and the stored window. The result is as coarse as the overview's columns;
// with 10 days on 500 pixels, one column is 28.8 minutes.
void WykresGlowny::UstawZakresWybranyNaDole(bool bezScrola) {
    const double a = ChartCaly->xAxis->pixelToCoord(LewaKrawedzPasma());
    const double b = ChartCaly->xAxis->pixelToCoord(PrawaKrawedzPasma());
    FlastWidth = ImageZakres->width();
    Chart1->xAxis->setRange(a, b);
    FDaneWykresu.WybranyMin = a;
    FDaneWykresu.WybranyMAX = b;
    ulozPasmo();
    // Skipped when the scroll bar itself caused the move, as the bar already stands where the user
    // put it.
    if (!bezScrola) DostosujScrola();
    OdswiezPozycjePodpowiedzi();
    Chart1->replot();
}

void WykresGlowny::TimerUstawWyborZakresuTimer() {
    // From now on resizeEvent adjusts the scroll bar and restarts this timer.
    tagTimeraZakresu = 1;
    TimerUstawWyborZakresu->stop();
    // Replots the overview, so it has to run before the plot's columns are read for the limits
    // below.
    UstawRozmiarScrola();
    // With the spacers at these minimums, the band's edges lie exactly on the ends of the plot
    // area; PrzesunKrawedzPasma does not let them go further out.
    lewyMin_ = plotLewy() - SzerokoscUchwytu;
    prawyMin_ = PanelWykresCaly->width() - plotPrawy() - SzerokoscUchwytu;
    // Passing Chart1's present bounds keeps the shown times through a resize, while the band's
    // columns are worked out again.
    UstawSzerokoscPodswietleniaDol(Chart1->xAxis->range().lower, Chart1->xAxis->range().upper);
}

// A positive dx means to the right, so it widens the left spacer but narrows the right one.
void WykresGlowny::PrzesunKrawedzPasma(int krawedz, int dx) {
    const int w = PanelWykresCaly->width();
    // At least one pixel of band between the edges, and the edges inside the plot area.
    const int razem = w - 2 * SzerokoscUchwytu - 1;
    // In a panel 600 wide razem is 571. With prawy_ = 186 the left spacer stops at 385, which puts
    // the band's edges at columns 399 and 400. The inner std::max keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    if (krawedz == 0)
        lewy_ = std::clamp(lewy_ + dx, lewyMin_, std::max(lewyMin_, razem - prawy_));
    else
        prawy_ = std::clamp(prawy_ - dx, prawyMin_, std::max(prawyMin_, razem - lewy_));
    ulozPasmo();
    JvSplitter1Moved();
}

// Serves both edges, as it looks just at the band's width. A drag that the limits stopped leaves
// the width as it was, and then neither the window nor the user's choice changes.
void WykresGlowny::JvSplitter1Moved() {
    if (ImageZakres->width() == FlastWidth) return;
    FDaneWykresu.FbyloWybrane = true;
    UstawZakresWybranyNaDole(false);
    ukryjPodpowiedz();
}

void WykresGlowny::UstawRozmiarScrola() {
    PanelScrol->setVisible(true);
    ChartCaly->replot();
    // The bar reaches one handle's width beyond the plot area on each side, like the band's
    // handles at their outermost positions.
    ScrollBar1->setGeometry(plotLewy() - SzerokoscUchwytu, 2, ChartCaly->axisRect()->width() + 2 * SzerokoscUchwytu, 17);
}

// The bar counts in the overview's pixels. With a plot 500 wide starting at column 50 and a band
// from column 100 to 400, the page is 300, the range 0 to 200 and the value 86 + 14 - 50 = 50.
void WykresGlowny::DostosujScrola() {
    // Setting the range or the value below may emit valueChanged, which must not count as
    // scrolling by the user.
    ustawianieScrola_ = true;
    const int w = ChartCaly->axisRect()->width();
    const int pasmo = JvSplitter2->x() - JvSplitter1->x() - SzerokoscUchwytu;
    int strona = 1, pozycja = 0;
    if (w >= 1) {
        // A band wider than the plot fills the page, which leaves a range of 0 to 0 and nothing to
        // scroll.
        if (w < pasmo) {
            strona = w;
        } else {
            strona = std::max(1, pasmo);
            pozycja = JvSplitter1->x() + SzerokoscUchwytu - plotLewy();
        }
    }
    // The bar's maximum is the plot's width; the page is the band.
    ScrollBar1->setRange(0, std::max(0, (w >= 1 ? w : 1) - strona));
    ScrollBar1->setPageStep(strona);
    ScrollBar1->setValue(std::max(0, pozycja));
    // Read back from the bar, which limits the value to its range, so that the next comparison
    // uses the position it really has.
    FlastScrollPos = ScrollBar1->value();
    ustawianieScrola_ = false;
}

// Moves the band to the bar's new position and shows that window in Chart1. FjestObslugaSrola
// keeps a change of value made during this work from starting it a second time.
void WykresGlowny::ObslugaScorlowaniaDolu() {
    const int pozycja = ScrollBar1->value();
    if (pozycja == FlastScrollPos) return;
    FlastScrollPos = pozycja;
    if (FjestObslugaSrola) return;
    FjestObslugaSrola = true;
    const int stary = lewy_;
    // Inverse of the position worked out in DostosujScrola. With the plot at column 50, a move to
    // 70 turns lewy_ from 86 into 106 and prawy_ from 186 into 166; their sum stays 272, and with
    // it the band's width.
    lewy_ = pozycja + plotLewy() - SzerokoscUchwytu;
    prawy_ = stary + prawy_ - lewy_;  // the band keeps its width
    UstawZakresWybranyNaDole(true);
    ukryjPodpowiedz();
    FjestObslugaSrola = false;
}

void WykresGlowny::ulozPasekZakresow() {
    QWidget* daty = panelZakresu_[4];
    if (!daty) return;
    // The bar's left and right margins of 2 pixels and the three gaps between four panels, set in
    // zbudujPasekZakresow; a change there has to be repeated here.
    int szerokosc = 2 * 2 + 3 * wierszZakresow_->spacing();
    for (int i = 1; i <= 4; ++i) szerokosc += panelZakresu_[i]->minimumSizeHint().width();
    const bool wJednym = szerokosc <= daty->parentWidget()->width();
    // Nothing is moved when the dates already stand in the right row.
    if (wJednym == (wierszZakresow_->indexOf(daty) >= 0)) return;
    (wJednym ? wierszDat_ : wierszZakresow_)->removeWidget(daty);
    // Position 3 is after the three counted ranges and before the stretch; position 0 is before
    // the second row's stretch. Behind the stretch the dates would be pushed to the right.
    if (wJednym)
        wierszZakresow_->insertWidget(3, daty);
    else
        wierszDat_->insertWidget(0, daty);
}

void WykresGlowny::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Before the first layout after a load there is no band to fit. Later the scroll bar follows
    // at once and the band when the timer fires.
    if (tagTimeraZakresu == 1) {
        UstawRozmiarScrola();
        TimerUstawWyborZakresu->start();
    }
}

// ---- zoom and panning ----

void WykresGlowny::Chart1MouseDown(Qt::MouseButton przycisk, const QPoint& p) {
    wcisniety_ = przycisk;
    // This point stays fixed for the zoom rectangle, while ostatnieXPrzesuwania_ moves on with
    // each step of panning.
    poczatekMyszy_ = p;
    ostatnieXPrzesuwania_ = p.x();
    if (przycisk == Qt::RightButton) {
        QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    } else if (przycisk == Qt::LeftButton) {
        // Starts empty; the mouseMove handler in zbudujPodpowiedz stretches it.
        prostokat_->setGeometry(QRect(p, QSize()));
        prostokat_->show();
    }
}

// Ends the gesture that Chart1MouseDown began; the release of another button is ignored. The left
// button zooms or undoes the zoom by the direction of the drag, the right one finishes panning and
// loads older readings if the window now starts before the overview.
void WykresGlowny::Chart1MouseUp(Qt::MouseButton przycisk, const QPoint& p) {
    if (przycisk != wcisniety_) return;
    // Has to precede the reset of wcisniety_, since Chart1MouseMove pans only while that still
    // names the right button.
    if (przycisk == Qt::RightButton) Chart1MouseMove(p.x(), p.y(), Qt::NoModifier);  // the rest of the way
    wcisniety_ = Qt::NoButton;
    if (przycisk == Qt::LeftButton) {
        prostokat_->hide();
        const int dx = p.x() - poczatekMyszy_.x(), dy = p.y() - poczatekMyszy_.y();
        if (dx >= MinimumPrzeciagniecia) {
            // A rectangle drawn to the right zooms in on it.
            if (!przyblizony_) {
                // Saved at the first zoom only. A zoom inside a zoom keeps these bounds, so one
                // undo returns to the axes from before the first.
                zoomX1_ = Chart1->xAxis->range().lower;
                zoomX2_ = Chart1->xAxis->range().upper;
                zoomY1_ = Chart1->yAxis->range().lower;
                zoomY2_ = Chart1->yAxis->range().upper;
            }
            przyblizony_ = true;
            Chart1->xAxis->setRange(Chart1->xAxis->pixelToCoord(poczatekMyszy_.x()), Chart1->xAxis->pixelToCoord(p.x()));
            // Pixel rows grow downwards, so the larger y gives the lower temperature: a drag from
            // row 80 to row 200 takes the lower bound from row 200. A nearly level drag, under 10
            // pixels in height, zooms the time axis alone.
            if (std::abs(dy) >= MinimumPrzeciagniecia)
                Chart1->yAxis->setRange(Chart1->yAxis->pixelToCoord(std::max(poczatekMyszy_.y(), p.y())),
                                        Chart1->yAxis->pixelToCoord(std::min(poczatekMyszy_.y(), p.y())));
            Chart1Zoom();
        } else if (dx <= -MinimumPrzeciagniecia) {
            // Drawn the other way it undoes the zoom.
            if (przyblizony_) {
                Chart1->xAxis->setRange(zoomX1_, zoomX2_);
                Chart1->yAxis->setRange(zoomY1_, zoomY2_);
                przyblizony_ = false;
            }
            Chart1UndoZoom();
        }
        Chart1->replot();
        return;
    }
    if (przycisk != Qt::RightButton) return;
    QApplication::restoreOverrideCursor();
    const QCPRange r = Chart1->xAxis->range();
    // The axis still has the stored bounds, so there is no new window to take over.
    if (r.lower == FDaneWykresu.WybranyMin && r.upper == FDaneWykresu.WybranyMAX) return;
    if (r.lower < ChartCaly->xAxis->range().lower) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor on every way out of the block, also when the load throws.
        struct Przywroc {
            ~Przywroc() { QApplication::restoreOverrideCursor(); }
        } przywroc;
        // Reads just the gap between the panned start and the old start of the overview. It has to
        // come before the band is placed, because it moves the start of the overview's axis, from
        // which the band's columns are worked out.
        DoladujDane(r.lower, ChartCaly->xAxis->range().lower);
    }
    FDaneWykresu.WybranyMin = r.lower;
    FDaneWykresu.WybranyMAX = r.upper;
    // A window moved by hand is the user's choice, as a zoom is.
    FDaneWykresu.FbyloWybrane = true;
    UstawSzerokoscPodswietleniaDol(r.lower, r.upper);
    rysujProgi();
    Chart1->replot();
    ChartCaly->replot();
}

void WykresGlowny::Chart1Zoom() {
    const QCPRange r = Chart1->xAxis->range();
    // Keys are seconds counted from the start of 1970. A window that begins at or before that is
    // neither stored nor marked on the band.
    if (r.lower <= 0) return;
    FDaneWykresu.FbyloWybrane = true;
    FDaneWykresu.WybranyMin = r.lower;
    FDaneWykresu.WybranyMAX = r.upper;
    UstawSzerokoscPodswietleniaDol(r.lower, r.upper);
}

void WykresGlowny::Chart1UndoZoom() {
    // Not before the first load; after it the window goes back to the whole loaded range, whatever the
    // temperatures.
    if (!BylyWczytanedane) return;
    FDaneWykresu.FbyloWybrane = false;
    const QCPRange c = ChartCaly->xAxis->range();
    // The value axis goes back to minY and maxY together with the time axis.
    ustawOsie(false, minY, maxY, c.lower, c.upper);
    // Takes the bounds from Chart1 after ustawOsie has set them, so the band matches what the
    // chart really shows.
    UstawSzerokoscPodswietleniaDol(Chart1->xAxis->range().lower, Chart1->xAxis->range().upper);
}

// ---- cursor hint ----

void WykresGlowny::zbudujPodpowiedz() {
    // The hint panel and the cursor line are children of Chart1 that float over it, so moving them
    // needs no replot of the curves.
    panelmemo = new QFrame(Chart1);
    panelmemo->setObjectName(QStringLiteral("panelmemo"));
    panelmemo->setAutoFillBackground(true);
    QPalette p = panelmemo->palette();
    p.setColor(QPalette::Window, QColor(97, 118, 141));
    p.setColor(QPalette::WindowText, Qt::white);
    panelmemo->setPalette(p);
    panelmemo->setFixedSize(SzerokoscPodpowiedzi, WysokoscPodpowiedzi);
    Memo4 = new QLabel(panelmemo);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setGeometry(5, 0, SzerokoscPodpowiedzi - 10, WysokoscPodpowiedzi);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(11);
    Memo4->setFont(f);
    Memo4->setPalette(p);
    panelmemo->hide();
    ImageKursor = new QWidget(Chart1);
    ImageKursor->setObjectName(QStringLiteral("ImageKursor"));
    ImageKursor->setAutoFillBackground(true);
    ImageKursor->setPalette(p);
    ImageKursor->hide();
    // The tag tells UstawKursor on which side of the point the panel lies: 0 to the right, 1 to
    // the left.
    panelmemo->setProperty("tag", 0);
    // Without this the panel and the line would take the mouse events under them, and Chart1 would
    // get no moves there.
    for (QWidget* w : {static_cast<QWidget*>(panelmemo), static_cast<QWidget*>(Memo4), ImageKursor})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    prostokat_ = new QRubberBand(QRubberBand::Rectangle, Chart1);

    TimerRysujHinta = new QTimer(this);
    TimerRysujHinta->setSingleShot(true);
    // Each move restarts the wait, so a burst of moves leads to one search, made for the last
    // position.
    TimerRysujHinta->setInterval(10);
    connect(TimerRysujHinta, &QTimer::timeout, this, [this] { TimerRysujHintaTimer(); });

    // Without tracking Qt reports moves only while a button is held, and the hint has to follow a
    // free mouse as well.
    Chart1->setMouseTracking(true);
    connect(Chart1, &QCustomPlot::mousePress, this, [this](QMouseEvent* e) { Chart1MouseDown(e->button(), e->pos()); });
    connect(Chart1, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* e) { Chart1MouseUp(e->button(), e->pos()); });
    connect(Chart1, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        // Normalized because a drag to the left or upwards would otherwise give a rectangle of
        // negative size.
        if (wcisniety_ == Qt::LeftButton)
            prostokat_->setGeometry(QRect(poczatekMyszy_, e->pos()).normalized());
        Chart1MouseMove(e->pos().x(), e->pos().y(), e->modifiers());
    });
}

void WykresGlowny::ukryjPodpowiedz() {
    FDaneWykresu.jestPunkt = false;
    ImageKursor->hide();
    panelmemo->hide();
}

// Pans at once, but leaves the hint to the timer: it just stores the position and starts the wait.
// The database is not read here; Chart1MouseUp does that when the button is released.
void WykresGlowny::Chart1MouseMove(int X, int Y, Qt::KeyboardModifiers Shift) {
    // Panning with the right button held moves the time axis with the mouse.
    if (wcisniety_ == Qt::RightButton && X != ostatnieXPrzesuwania_) {
        QCPAxis* os = Chart1->xAxis;
        // The time under the mouse stays under it. At 100 seconds a pixel, a move from column 300
        // to 310 gives dt = -1000, so the window slides towards older readings.
        const double dt = os->pixelToCoord(ostatnieXPrzesuwania_) - os->pixelToCoord(X);
        os->setRange(os->range().lower + dt, os->range().upper + dt);
        ostatnieXPrzesuwania_ = X;
        OdswiezPozycjePodpowiedzi();
        Chart1->replot();
    }
    if (FObslugaSpinacza || (X == FDaneWykresu.KursorX && Y == FDaneWykresu.KursorY)) return;
    FDaneWykresu.KursorX = X;
    FDaneWykresu.KursorY = Y;
    FDaneWykresu.KursorShift = Shift;
    TimerRysujHinta->start();
}

void WykresGlowny::TimerRysujHintaTimer() {
    TimerRysujHinta->stop();
    if (FObslugaSpinacza) return;
    FObslugaSpinacza = true;
    // Clears the flag on every way out, an exception included; a flag left set would stop the hint
    // for good.
    struct Koniec {
        bool& f;
        ~Koniec() { f = false; }
    } koniec{FObslugaSpinacza};
    WyliczPunktWykresu(FDaneWykresu.KursorX, FDaneWykresu.KursorY, FDaneWykresu.KursorShift);
}

// Halves the span between lo and hi until they are neighbours, then returns hi. The keys have to
// be in rising order. For keys 10, 20, 30, 40 and t = 25, lo becomes 1, hi becomes 2, and 2 is
// returned. The starting lo is never returned itself, not even for a time at or before it;
// rysujPunktPodpowiedzi reaches that point when it compares the neighbours.
int WykresGlowny::SzukajIndeksuPunktu(const QCPGraph* s, int lo, int hi, double t) {
    const auto& d = *s->data();
    while (hi - lo > 0) {
        const int c = lo + (hi - lo) / 2;
        if (c == lo) return hi;
        const double kc = (d.constBegin() + c)->key;
        if (t < kc)
            hi = c;
        else if (t == kc)
            return c;
        else
            lo = c;
    }
    return -1;
}

// Finds the point near column X among those in the shown window and passes it to
// rysujPunktPodpowiedzi through FDaneWykresu. The hint stays as it is when the mouse is outside
// the plot, the series is hidden or empty, or fewer than two points lie in the window.
void WykresGlowny::WyliczPunktWykresu(int X, int Y, Qt::KeyboardModifiers) {
    if (!Chart1->axisRect()->rect().contains(X, Y)) return;
    if (SeriaDlaHinta < 0 || SeriaDlaHinta >= Czujnikow) return;
    QCPGraph* s = seria(SeriaDlaHinta);
    double x = 0, y = 0;
    if (s->visible() && !s->data()->isEmpty()) {
        const double tm = Chart1->xAxis->pixelToCoord(X);
        const QCPRange r = Chart1->xAxis->range();
        const auto& d = *s->data();
        // With false, points just outside the window are left out. findEnd gives the place after
        // the last point, hence the - 1; with no point in the window hi falls below lo and the
        // search is skipped.
        const int lo = int(d.findBegin(r.lower, false) - d.constBegin());
        const int hi = int(d.findEnd(r.upper, false) - d.constBegin()) - 1;
        const int i = hi >= lo ? SzukajIndeksuPunktu(s, lo, hi, tm) : -1;
        if (i >= 0) {
            x = (d.constBegin() + i)->key;
            y = (d.constBegin() + i)->value;
        }
    }
    // x is still 0 when nothing was found. The point already stored needs no new drawing.
    if (x > 0 && x != FDaneWykresu.ostatniaPozycjaKursora) {
        FDaneWykresu.ostatniaPozycjaKursora = x;
        FDaneWykresu.ostatniaTemperaturaKursor = y;
        rysujPunktPodpowiedzi(X);
    }
}

namespace {
// The index of the point at exactly time t, or -1.
int indeksCzasu(const QCPGraph* s, double t) {
    const auto& d = *s->data();
    // The first point not earlier than t is the only one that can match. Exact comparison works
    // since t was itself taken from a charted point.
    const auto it = d.findBegin(t, false);
    return it != d.constEnd() && it->key == t ? int(it - d.constBegin()) : -1;
}

// Humidity at exactly time t of a drawn humidity series, else -100.
double wilgotnoscW(const QCPGraph* h, double t) {
    // The value -100 stands for no humidity: a hidden series, no reading at that time, or a
    // reading outside 0 to 100.
    if (!h->visible()) return -100;
    const int i = indeksCzasu(h, t);
    if (i < 0) return -100;
    const double v = (h->data()->constBegin() + i)->value;
    return v < 0 || v > 100 ? -100 : v;
}
}  // namespace

// Settles which point the hint shows, stores it and writes the text. It searches by time and not
// by a remembered index, and returns if the series has no point at that time.
void WykresGlowny::rysujPunktPodpowiedzi(int mysX) {
    QCPGraph* s = seria(SeriaDlaHinta);
    // The humidity of sensor series n is series n + 8, so series 3 goes with series 11.
    QCPGraph* h = seria(SeriaDlaHinta + Czujnikow);
    const double t = FDaneWykresu.ostatniaPozycjaKursora;
    const int i = indeksCzasu(s, t);
    if (i < 0) return;
    const auto& d = *s->data();
    double czas = t, wartosc = (d.constBegin() + i)->value;
    double px = Chart1->xAxis->coordToPixel(t);
    // The neighbour nearer to the mouse wins.
    for (const int n : {i - 1, i + 1}) {
        if (n < 0 || n >= d.size()) continue;
        const double pn = Chart1->xAxis->coordToPixel((d.constBegin() + n)->key);
        // The search gave the later of two points, so the earlier may be closer. With the mouse at
        // column 205 and points at 200, 220 and 240, the middle one is 15 pixels away and the
        // first 5, so the first wins.
        if (std::abs(pn - mysX) < std::abs(px - mysX)) {
            czas = (d.constBegin() + n)->key;
            wartosc = (d.constBegin() + n)->value;
            px = pn;
        }
    }
    const double wilg = wilgotnoscW(h, czas);
    // Stored after the choice, so that OdswiezPozycjePodpowiedzi keeps the hint on the winning
    // point when the axis changes.
    FDaneWykresu.ostatniaPozycjaKursora = czas;
    FDaneWykresu.ostatniaTemperaturaKursor = wartosc;
    FDaneWykresu.ostatniaWilgotnoscKursor = wilg;
    // Date and time straight from the key: a wall-clock time inside a daylight-saving gap is no local
    // time, and a QDateTime would move it by an hour.
    const qint64 ms = std::llround(czas * 1000.0);
    // Rounds down for times before 1970 too, where plain division would round towards zero: -1 ms
    // gives day -1, and the time of day below becomes 86399999 ms, the last of 31 December 1969.
    const qint64 dni = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    const QDate data = QDate(1970, 1, 1).addDays(dni);
    const QTime godzina = QTime::fromMSecsSinceStartOfDay(int(ms - dni * 86400000));
    const QString tekst = FormatWyswietlania::liczba(wartosc, 1);
    // Covers the -100 marker as well as a humidity of 0; both leave the temperature alone on the
    // line.
    const QString linia2 = wilg <= 0 ? QString::fromUtf8("%1ºC").arg(tekst)
                                     : QString::fromUtf8("%1ºC  %2%").arg(tekst).arg(FormatWyswietlania::zaokraglona(wilg));
    Memo4->setText(FormatWyswietlania::data(data) + QStringLiteral("   ") + FormatWyswietlania::czas(godzina) +
                   QLatin1Char('\n') + linia2);
    // The panel's size, or more when the font the system gives needs more room for the text.
    const QSize tekstR = Memo4->sizeHint();
    // The 10 is the label's margin of 5 pixels on each side.
    const int szer = std::max(SzerokoscPodpowiedzi, tekstR.width() + 10), wys = std::max(WysokoscPodpowiedzi, tekstR.height());
    if (panelmemo->size() != QSize(szer, wys)) {
        panelmemo->setFixedSize(szer, wys);
        Memo4->setGeometry(5, 0, szer - 10, wys);
    }
    // Comes after the resizing, since the panel's width decides on which side of the point it
    // goes.
    umiescPodpowiedz(px);
}

void WykresGlowny::umiescPodpowiedz(double px) {
    const int x = int(std::lround(px));
    // The panel flips to the left where it would run past the chart: with a chart 800 wide, a
    // point at 700 and a panel of 128, 828 is too far, so the panel starts at 572.
    if (Chart1->width() < x + panelmemo->width()) {
        panelmemo->move(x - panelmemo->width(), 10);
        panelmemo->setProperty("tag", 1);
    } else {
        panelmemo->move(x, 10);
        panelmemo->setProperty("tag", 0);
    }
    panelmemo->show();
    panelmemo->raise();
    FDaneWykresu.jestPunkt = true;
    // Comes last because it works from the panel's position and tag set above.
    UstawKursor();
}

void WykresGlowny::UstawKursor() {
    // The line runs along the panel's edge next to the point: its last column when the panel lies
    // to the left, its first otherwise.
    const int lewa = panelmemo->property("tag").toInt() == 1 ? panelmemo->x() + panelmemo->width() - 1 : panelmemo->x();
    // The 10 is the panel's distance from the top set in umiescPodpowiedz, so the line starts
    // right under the panel and runs to the bottom of the plot.
    const int gora = panelmemo->height() + 10;
    ImageKursor->setGeometry(lewa, gora, 2, std::max(0, Chart1->axisRect()->bottom() - gora));
    ImageKursor->show();
    ImageKursor->raise();
}

// Keeps a shown hint at its point after the time axis has changed, without a new search. It does
// nothing while no hint is shown or when the series no longer has a point at the stored time.
void WykresGlowny::OdswiezPozycjePodpowiedzi() {
    if (!FDaneWykresu.jestPunkt) return;
    if (SeriaDlaHinta < 0 || SeriaDlaHinta >= Czujnikow) return;
    if (indeksCzasu(seria(SeriaDlaHinta), FDaneWykresu.ostatniaPozycjaKursora) < 0) return;
    umiescPodpowiedz(Chart1->xAxis->coordToPixel(FDaneWykresu.ostatniaPozycjaKursora));
}
