/*
 * Shows the signal levels of one sensor, first as a list and from there as a chart.
 * PokazPoziomySygnalu sets the sensor number, then the period, then runs the query; the order
 * matters because UstawOkres passes the number on as a query parameter. The chart keeps two
 * periods: C1..C2 is the one it was opened with, CzasStart..CzasKoniec the one now loaded. A zoom
 * changes only the second and reads the database again, so thinning is worked out afresh for the
 * shorter span, and undoing it copies the first period back.
 */
#include "wykressyg.h"

#include "czytaniewierszy.h"
#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "modellisty.h"
#include "osiewykresu.h"
#include "podgladwydruku.h"
#include "zakresdat.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <qcustomplot.h>

using namespace Wykresy;

namespace {
QString okres(const QDateTime& od, const QDateTime& do_) {
    return QStringLiteral("   ") + FormatWyswietlania::dataCzas(od) + QStringLiteral("  :   ") + FormatWyswietlania::dataCzas(do_);
}
}  // namespace

TFlistapoziomow::TFlistapoziomow(QWidget* rodzic) : TFCustomForm1(rodzic) {
    setWindowTitle(QStringLiteral("Poziomy sygnału"));
    orginalnyNag = windowTitle();
    Editpolekluczowe.clear();
    MemoPolaDoWyszukiwania = {QStringLiteral("sygnal")};
    UstawWyszukiwanie(false);
    dodajPrzycisk(QStringLiteral("Zmiana zakresu dat"), [this] { ZmianaZakresuClick(); });
    dodajPrzycisk(QStringLiteral("Wykres"), [this] { WykresClick(); });
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dolnyPasek()->addWidget(zamknij);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    qryGrid->ustawTransakcje(DMbazy->IBTransactionBrowse());
    // The three parameter names must match those set in UstawOkres. Both ends of the period are
    // included.
    ZapytanieWyjsciowe = QStringLiteral("select c.nazwa,o.* from sygnaly o,czujniki c where c.nr_czujnika=o.nr_czujnika and "
                                        "o.czas_odczytu>= :dataod and o.czas_odczytu<= :datado and o.nr_czujnika = :nr_czujnika");
    frazaorder = QStringLiteral(" order by o.czas_odczytu ");
    qryGrid->ustawKolumny({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa czujnika")},
                           {QStringLiteral("CZAS_ODCZYTU"), QStringLiteral("Czas rejestracji")},
                           {QStringLiteral("SYGNAL"), QStringLiteral("Sygnał [%]")}});
    resize(550, 400);
}

// Only stores the period and sets the parameters; the list changes when the caller runs OdswiezSQl
// afterwards. nr must be set before. The title is built from orginalnyNag, so repeated changes do
// not pile up periods in it.
void TFlistapoziomow::UstawOkres(const QDateTime& od, const QDateTime& do_) {
    dataod = od;
    datado = do_;
    qryGrid->ustawParametr(QStringLiteral("dataod"), od);
    qryGrid->ustawParametr(QStringLiteral("datado"), do_);
    qryGrid->ustawParametr(QStringLiteral("nr_czujnika"), nr);
    setWindowTitle(orginalnyNag + okres(od, do_));
}

// The dialog is given the current start and an empty end. Cancelling it leaves the period, the
// title and the list as they were.
void TFlistapoziomow::ZmianaZakresuClick() {
    QDateTime od = dataod, do_;
    if (!PokazWyborZakresu(od, do_, windowTitle())) return;
    UstawOkres(od, do_);
    OdswiezSQl();
}

void TFlistapoziomow::WykresClick() {
    // toInt() gives 0 for a missing or non-numeric value, so no chart opens without a valid sensor
    // number.
    const int n = pole(QStringLiteral("NR_CZUJNIKA")).toInt();
    if (n >= 1) PokazWykresSygnalu(n, dataod, datado);
}

void PokazPoziomySygnalu(int nr_czujnika, const QDateTime& od, const QDateTime& do_) {
    TFlistapoziomow okno;
    okno.nr = nr_czujnika;
    okno.UstawOkres(od, do_);
    okno.OdswiezSQl();
    WykonajModalnie(okno);
}

// Builds the window only; nr and the four times have to be filled in before WczytajSygnaly is
// called.
TFWykressyg::TFWykressyg(QWidget* rodzic) : QDialog(rodzic) {
    setWindowTitle(QStringLiteral("Wykres"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* uklad = new QVBoxLayout(this);
    DBChart1 = new QCustomPlot(this);
    DBChart1->setBackground(Qt::white);
    // A new top row moves the plot area down and makes room for the title at (0, 0), where
    // PokazWykresSygnalu looks it up.
    DBChart1->plotLayout()->insertRow(0);
    DBChart1->plotLayout()->addElement(0, 0, new QCPTextElement(DBChart1, QString(), QFont(QStringLiteral("Arial"), 10, QFont::Bold)));
    Series1 = DBChart1->addGraph();
    Series1->setPen(QPen(Qt::red));
    // Each level is drawn flat until the next reading, not as a slope between the two.
    Series1->setLineStyle(QCPGraph::lsStepLeft);
    UstawOsCzasu(*DBChart1->xAxis);
    DBChart1->xAxis->setLabel(QStringLiteral("YYYY-MM-DD hh:mm"));
    DBChart1->yAxis->setLabel(QStringLiteral("0 %"));
    // Fixed range: 0 to 100 percent with a margin of 3, so that lines at either end stay clear of
    // the frame. Zooming does not touch this axis.
    DBChart1->yAxis->setRange(-3, 103);
    // In custom mode the plot only reports the drawn rectangle and does not zoom by itself, which
    // leaves the choice between zoom and undo to the handler below.
    DBChart1->setSelectionRectMode(QCP::srmCustom);
    uklad->addWidget(DBChart1, 1);
    auto* dol = new QHBoxLayout;
    dol->addWidget(new QLabel(QStringLiteral("CZAS:"), this));
    LabelCzas = new QLabel(this);
    dol->addWidget(LabelCzas);
    CheckBox1 = new QCheckBox(QStringLiteral("Pokazywać punkty pomiarowe"), this);
    dol->addWidget(CheckBox1);
    dol->addStretch();
    auto* podglad = new QPushButton(QStringLiteral("Podgląd wydruku"), this);
    auto* zamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    dol->addWidget(podglad);
    dol->addWidget(zamknij);
    uklad->addLayout(dol);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool z) {
        Series1->setScatterStyle(z ? QCPScatterStyle(QCPScatterStyle::ssSquare, 2) : QCPScatterStyle());
        DBChart1->replot();
    });
    connect(podglad, &QPushButton::clicked, this, [this] {
        QPrinter drukarka;
        // The callback draws the chart anew at the size of the printer's page in device pixels, so
        // the print does not depend on the window's size.
        PodgladWydruku::pokaz(drukarka, this, QString(), [this](QPrinter& p) {
            QCPPainter malarz(&p);
            const QRectF strona = p.pageRect(QPrinter::DevicePixel);
            DBChart1->toPainter(&malarz, static_cast<int>(strona.width()), static_cast<int>(strona.height()));
        });
    });
    connect(DBChart1, &QCustomPlot::mouseMove, this, [this](QMouseEvent* e) {
        const double x = DBChart1->xAxis->pixelToCoord(e->pos().x());
        // An infinite or NaN coordinate has no time to convert to, so the label then keeps its
        // last text.
        if (std::isfinite(x)) LabelCzas->setText(FormatWyswietlania::dataCzas(czasSciany(msOsi(x))));
    });
    connect(DBChart1->selectionRect(), &QCPSelectionRect::accepted, this, [this](const QRect& r, QMouseEvent*) {
        // Only the width matters, as the zoom is along time. A width of 3 or -3 is ignored, 40
        // zooms in and -40 goes back to the full period.
        if (std::abs(r.width()) < 4) return;
        if (r.width() < 0)
            CofnijPrzyblizenie();
        else
            Przybliz(DBChart1->xAxis->pixelToCoord(r.left()), DBChart1->xAxis->pixelToCoord(r.right()));
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Works in two passes: the first counts the rows to find how strongly to thin them, the second
// reads them. Database errors are not handled here and reach the caller.
void TFWykressyg::WczytajSygnaly() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each way out, also when a query throws.
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    Series1->data()->clear();
    TransakcjaBazy& t = DMbazy->IBTransactionBrowse();
    ZapytanieBazy ile(t, QStringLiteral("select count(*) as ilosc from sygnaly where nr_czujnika = :nr  and (czas_odczytu between :od and :do) "));
    ile.ustawParametr(QStringLiteral("nr"), nr);
    ile.ustawParametr(QStringLiteral("od"), CzasStart);
    ile.ustawParametr(QStringLiteral("do"), CzasKoniec);
    ile.otworz();
    const qint64 n = ile.eof() ? 0 : ile.pole(0).toLongLong();
    ile.zamknij();
    QScreen* e = QGuiApplication::primaryScreen();
    // The factor depends on the row count and the screen width, with 1920 pixels assumed when no
    // screen is reported.
    const int r = Wspolczynnik(n, e ? e->geometry().width() : 1920);
    // Each level at its stored wall-clock time (the axis' key), also one stamped in the hour the clock
    // skips in spring, in the stored order.
    QVector<Punkt> punkty;
    punkty.reserve(n);
    CzytanieWierszy::CzytajWiersze(t,
                                   "select czas_odczytu, sygnal from sygnaly where nr_czujnika = ? and (czas_odczytu between ? and ?) "
                                   "order by nr_czujnika, czas_odczytu",
                                   {nr, CzasStart, CzasKoniec}, [&](const CzytanieWierszy::WierszOdczytu& w) {
                                       punkty.append({w.ms, w.v1});
                                       return true;
                                   });
    QVector<double> x, y;
    for (const Punkt& p : Przerzedz(punkty, r)) {
        x.append(xOsi(p.ms));
        y.append(p.v);
    }
    // The last argument says the keys are already sorted, which skips sorting in the plot. That
    // rests on the order by of the query above, so the two must be changed together.
    Series1->setData(x, y, true);
    // The axis covers the requested period, not just the readings, so a stretch without data at
    // either end stays visible.
    DBChart1->xAxis->setRange(xOsi(msSciany(CzasStart)), xOsi(msSciany(CzasKoniec)));
    DBChart1->replot();
}

// The two ends may come in either order. They are turned into wall-clock times and become the new
// period to load.
void TFWykressyg::Przybliz(double x1, double x2) {
    CzasStart = czasSciany(msOsi(std::min(x1, x2)));
    CzasKoniec = czasSciany(msOsi(std::max(x1, x2)));
    WczytajSygnaly();
}

void TFWykressyg::CofnijPrzyblizenie() {
    CzasStart = C1;
    CzasKoniec = C2;
    WczytajSygnaly();
}

// Returns true after the window has been closed and false if a std::exception stopped it. A sensor
// number not found in czujniki still opens the chart, with an empty title.
bool PokazWykresSygnalu(int nr_czujnika, const QDateTime& od, const QDateTime& do_) {
    try {
        TFWykressyg okno;
        okno.nr = nr_czujnika;
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select * from czujniki where nr_czujnika = :nr "));
        q.ustawParametr(QStringLiteral("nr"), nr_czujnika);
        q.otworz();
        okno.nazwaCzujnika = q.eof() ? QString() : q.pole(QStringLiteral("NAZWA")).toString();
        q.zamknij();
        if (auto* tytul = qobject_cast<QCPTextElement*>(okno.DBChart1->plotLayout()->element(0, 0))) tytul->setText(okno.nazwaCzujnika);
        // Both periods start out equal, so undoing a zoom before any has been made simply loads
        // the same span again.
        okno.CzasStart = okno.C1 = od;
        okno.CzasKoniec = okno.C2 = do_;
        okno.WczytajSygnaly();
        WykonajModalnie(okno);
        return true;
    } catch (const std::exception&) {
        PokazInfo(QStringLiteral("Brak drukarki"));
        return false;
    }
}
