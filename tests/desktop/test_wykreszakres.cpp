// Steering the main chart: the range bar's periods, counts and custom dates; the overview's band
// dragged by its edges and moved by the scroll bar; rectangle zoom and its undo; panning to older
// readings; the cursor hint's text and place for a point, also across a daylight-saving change; and the
// legend's choice of the hint series.

#include "stanowiskopulpitu.h"

#include "czaslokalny.h"
#include "osczasu.h"
#include "strefaczasu.h"
#include "wykresglowny.h"

#include <QDateEdit>
#include <QScrollBar>
#include <QToolButton>
#include <qcustomplot.h>
#include <ctime>

namespace {
const QDateTime Teraz(QDate(2026, 3, 10), QTime(12, 0));

class WykresZakres : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(Teraz);
    }
    void odczyt(int nr, const QDateTime& czas, double t, double h = -400000) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values "
                                       "(:NR, :CZAS, :T, :H)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("CZAS"), czas);
        q.ustawParametr(QStringLiteral("T"), t);
        q.ustawParametr(QStringLiteral("H"), h);
        ASSERT_TRUE(WykonajZapis(q));
    }
    // The window shown with the chart frame maximised, `ile` sensors on the desktop, the first selected.
    TFMain& stanowisko(int ile = 1) {
        for (int nr = 1; nr <= ile; ++nr) czujnik(nr, QStringLiteral("K%1").arg(nr));
        TFMain& o = uruchom(1200);
        for (int nr = 1; nr <= ile; ++nr) o.DodajOknoCzujnika(nr, 1, QStringLiteral("K%1").arg(nr), 0, 0, false);
        for (TOknoPodglad2* k : o.listaOkien) k->setWybrany(k->nr_czujnika == 1);
        o.FrameWykres->setProperty("tag", 1);
        o.FrameWykres->show();
        o.show();
        o.UstawRozmiarPodkladu();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return o;
    }
    // A full load followed by the band's first placement.
    static void wczytaj(TFMain& o) {
        o.WczytajWykresCzujnika();
        o.wykres->TimerUstawWyborZakresuTimer();
    }
    static QCPRange okno(TFMain& o) { return o.wykres->Chart1->xAxis->range(); }
    static QCPRange przeglad(TFMain& o) { return o.wykres->ChartCaly->xAxis->range(); }
    static double k(const QDateTime& t) { return WykresGlowny::klucz(t); }
    static int punkty(TFMain& o, int seria = 0) { return o.wykres->seria(seria)->data()->size(); }
    // The overview's times under the band's edges.
    static QCPRange podPasmem(TFMain& o) {
        WykresGlowny& w = *o.wykres;
        return QCPRange(w.ChartCaly->xAxis->pixelToCoord(w.LewaKrawedzPasma()),
                        w.ChartCaly->xAxis->pixelToCoord(w.PrawaKrawedzPasma()));
    }
};
}  // namespace

// ---- range bar ----

TEST_F(WykresZakres, OkresWybranegoZakresu) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    const struct {
        QDateTime teraz;
        int indeks, ilosc;
        QDateTime od;
    } przypadki[] = {
        {Teraz, 1, 3, QDateTime(QDate(2026, 3, 7), QTime(0, 0))},
        {Teraz, 2, 2, QDateTime(QDate(2026, 2, 24), QTime(0, 0))},
        {QDateTime(QDate(2026, 3, 15), QTime(9, 30)), 3, 1, QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {QDateTime(QDate(2026, 1, 10), QTime(9, 30)), 3, 2, QDateTime(QDate(2025, 11, 1), QTime(0, 0))},
        {QDateTime(QDate(2026, 6, 10), QTime(9, 30)), 3, 6, QDateTime(QDate(2025, 12, 1), QTime(0, 0))},
    };
    for (const auto& p : przypadki) {
        Zegar::ustaw(p.teraz);
        w.UstawNowyZakresDatWykresu(p.indeks, p.ilosc);
        QDateTime od, do_;
        w.PodajZakresDatWykresu(od, do_);
        EXPECT_EQ(od, p.od) << p.indeks << " " << p.ilosc;
        EXPECT_EQ(do_, p.teraz) << p.indeks << " " << p.ilosc;
        // The chart was reloaded over that period.
        EXPECT_DOUBLE_EQ(okno(o).lower, k(p.od)) << p.indeks << " " << p.ilosc;
        EXPECT_DOUBLE_EQ(przeglad(o).upper, k(p.teraz)) << p.indeks << " " << p.ilosc;
    }
}

TEST_F(WykresZakres, StrzalkiZawijajaIloscIPodpisy) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    const auto klik = [&](const char* nazwa) { o.findChild<QToolButton*>(QLatin1String(nazwa))->click(); };
    const auto etykieta = [&](int i) { return w.FZakresyDat[i].Etykieta->text(); };
    const struct {
        int indeks, od;
        const char* strzalka;
        int ilosc;
        const char* podpis;
    } przypadki[] = {
        {1, 6, "imgTop1", 1, "1 dzień"},      {1, 4, "imgTop1", 5, "5 dni"},
        {2, 1, "imgBottom2", 4, "4 tygodnie"}, {2, 2, "imgBottom2", 1, "1 tydzień"},
        {3, 1, "imgTop3", 2, "2 miesiące"},    {3, 6, "imgTop3", 1, "1 miesiąc"},
        {3, 1, "imgBottom3", 6, "6 miesiące"},
    };
    for (const auto& p : przypadki) {
        klik(QStringLiteral("imgZakres%1").arg(p.indeks).toLatin1().constData());
        w.FZakresyDat[p.indeks].Ilosc = p.od;
        klik(p.strzalka);
        EXPECT_EQ(w.FZakresyDat[p.indeks].Ilosc, p.ilosc) << p.strzalka << " " << p.od;
        EXPECT_EQ(etykieta(p.indeks), QString::fromUtf8(p.podpis)) << p.strzalka << " " << p.od;
    }
    // Only the active range shows its arrows; exactly one range is active.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(w.FZakresyDat[i].Gora->isVisible(), i == 3) << i;
        EXPECT_EQ(w.FZakresyDat[i].Dol->isVisible(), i == 3) << i;
        EXPECT_EQ(w.FZakresyDat[i].Wybrany, i == 3) << i;
    }
    EXPECT_FALSE(w.FZakresyDat[4].Wybrany);
}

TEST_F(WykresZakres, WlasnyZakresDat) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    odczyt(1, QDateTime(QDate(2026, 3, 6), QTime(8, 0)), 4);
    odczyt(1, QDateTime(QDate(2026, 3, 9), QTime(8, 0)), 5);
    // A date changed while the weeks range is active does nothing.
    o.findChild<QToolButton*>(QStringLiteral("imgZakres2"))->click();
    EXPECT_FALSE(w.dateeditOd->isEnabled());
    const QDateTime od4 = w.FZakresyDat[4].DataOd;
    w.dateeditOd->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(w.FZakresyDat[4].DataOd, od4);
    EXPECT_DOUBLE_EQ(okno(o).lower, k(QDateTime(QDate(2026, 3, 3), QTime(0, 0))));

    // At creation the custom range runs from 00:00 four days back to then.
    EXPECT_EQ(w.FZakresyDat[4].DataOd, QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    EXPECT_EQ(w.FZakresyDat[4].DataDo, Teraz);
    o.findChild<QToolButton*>(QStringLiteral("imgZakres4"))->click();
    EXPECT_TRUE(w.dateeditOd->isEnabled());
    EXPECT_TRUE(w.dateeditDo->isEnabled());
    EXPECT_DOUBLE_EQ(okno(o).lower, k(QDateTime(QDate(2026, 3, 6), QTime(0, 0))));
    EXPECT_DOUBLE_EQ(okno(o).upper, k(Teraz));
    EXPECT_EQ(punkty(o), 2);
    // A new end date ends the range at 00:00 of that day.
    w.dateeditDo->setDate(QDate(2026, 3, 8));
    EXPECT_EQ(w.FZakresyDat[4].DataDo, QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(okno(o).upper, k(QDateTime(QDate(2026, 3, 8), QTime(0, 0))));
    EXPECT_EQ(punkty(o), 1);
}

// A range chosen while the database cannot be read: the command fails, but the range bar and the chart
// keep to the chosen range (its axis, without the readings it could not read), and the chart's next
// step after the database's return reads that range whole.
TEST_F(WykresZakres, ZakresWybranyPodczasPrzerwyBazyZgadzaSieZWykresemPoPowrocie) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    odczyt(1, QDateTime(QDate(2026, 3, 5), QTime(8, 0)), 4);
    odczyt(1, QDateTime(QDate(2026, 3, 10), QTime(11, 0)), 5);
    wczytaj(o);
    ASSERT_EQ(punkty(o), 1);  // one day
    const QString baza = Wspolne::NazwaBazy;
    DMbazy->ZamknijBaze();
    EXPECT_ANY_THROW(w.UstawNowyZakresDatWykresu(2, 0));
    EXPECT_TRUE(w.FZakresyDat[2].Wybrany);
    EXPECT_FALSE(w.FZakresyDat[1].Wybrany);
    EXPECT_TRUE(w.Niewczytany());
    EXPECT_DOUBLE_EQ(okno(o).lower, k(QDateTime(QDate(2026, 3, 3), QTime(0, 0))));
    EXPECT_DOUBLE_EQ(przeglad(o).lower, k(QDateTime(QDate(2026, 3, 3), QTime(0, 0))));
    // Appends meet the outage too and leave it marked.
    EXPECT_ANY_THROW(o.DodajDaneDoWykresu(QDateTime()));
    EXPECT_TRUE(w.Niewczytany());

    ASSERT_EQ(DMbazy->UstawBaze(baza), 0);
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_FALSE(w.Niewczytany());
    EXPECT_TRUE(w.FZakresyDat[2].Wybrany);
    EXPECT_DOUBLE_EQ(okno(o).lower, k(QDateTime(QDate(2026, 3, 3), QTime(0, 0))));
    EXPECT_DOUBLE_EQ(okno(o).upper, k(Teraz));
    EXPECT_EQ(punkty(o), 2);
    // From then on the chart appends as before.
    odczyt(1, Teraz.addSecs(-60), 6);
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_EQ(punkty(o), 3);
}

// ---- overview band and scroll bar ----

TEST_F(WykresZakres, PasmoPokazujeOknoWykresuIPrzeciaganieJeZmienia) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    for (int m = 0; m < 24 * 60; m += 10) odczyt(1, Teraz.addSecs(-60LL * m), 5 + (m % 7));
    wczytaj(o);
    const QCPRange caly = przeglad(o);
    ASSERT_GT(w.ImageZakres->width(), 200);
    // After the load the band covers the whole loaded period.
    EXPECT_NEAR(podPasmem(o).lower, caly.lower, 300);
    EXPECT_NEAR(podPasmem(o).upper, caly.upper, 300);
    EXPECT_FALSE(w.FDaneWykresu.FbyloWybrane);

    // Dragging the left edge to the right narrows the window to what lies under the band.
    QWidget* lewy = w.JvSplitter1;
    QTest::mousePress(lewy, Qt::LeftButton, Qt::NoModifier, QPoint(7, 10));
    QMouseEvent ruch(QEvent::MouseMove, QPointF(107, 10), lewy->mapToGlobal(QPointF(107, 10)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(lewy, &ruch);
    QTest::mouseRelease(lewy, Qt::LeftButton, Qt::NoModifier, QPoint(107, 10));
    EXPECT_TRUE(w.FDaneWykresu.FbyloWybrane);
    const QCPRange wybrane = okno(o);
    EXPECT_GT(wybrane.lower, caly.lower + 3600);
    EXPECT_DOUBLE_EQ(wybrane.lower, podPasmem(o).lower);
    EXPECT_DOUBLE_EQ(wybrane.upper, podPasmem(o).upper);
    EXPECT_DOUBLE_EQ(w.FDaneWykresu.WybranyMin, wybrane.lower);
    EXPECT_EQ(przeglad(o), caly);

    // The right edge dragged to the left narrows it from the other side.
    w.PrzesunKrawedzPasma(1, -100);
    EXPECT_LT(okno(o).upper, caly.upper - 3600);
    EXPECT_DOUBLE_EQ(okno(o).lower, wybrane.lower);

    // An edge cannot leave the plot area.
    w.PrzesunKrawedzPasma(0, -5000);
    EXPECT_NEAR(okno(o).lower, caly.lower, 300);
    EXPECT_GE(okno(o).lower, caly.lower);

    // An append extends the overview and keeps the user's window.
    w.PrzesunKrawedzPasma(0, 150);
    const QCPRange przed = okno(o);
    Zegar::ustaw(Teraz.addSecs(600));
    odczyt(1, Teraz.addSecs(300), 6);
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_DOUBLE_EQ(przeglad(o).upper, k(Teraz.addSecs(300)));
    EXPECT_NEAR(okno(o).lower, przed.lower, 1e-6);
    EXPECT_NEAR(okno(o).upper, przed.upper, 1e-6);

    // A full load forgets the narrowed window.
    wczytaj(o);
    EXPECT_FALSE(w.FDaneWykresu.FbyloWybrane);
    EXPECT_EQ(okno(o), przeglad(o));
}

TEST_F(WykresZakres, DopisanieBezZawezeniaPokazujeCalyOkres) {
    TFMain& o = stanowisko();
    odczyt(1, Teraz.addSecs(-600), 5);
    wczytaj(o);
    Zegar::ustaw(Teraz.addSecs(600));
    odczyt(1, Teraz.addSecs(300), 6);
    o.DodajDaneDoWykresu(QDateTime());
    EXPECT_DOUBLE_EQ(okno(o).upper, k(Teraz.addSecs(300)));
    EXPECT_EQ(okno(o), przeglad(o));
    EXPECT_FALSE(o.wykres->FDaneWykresu.FbyloWybrane);
}

TEST_F(WykresZakres, PasekPrzewijaniaPrzesuwaPasmoIOkno) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    wczytaj(o);
    QScrollBar* pasek = w.ScrollBar1;
    // The band over the whole plot: one page, nothing to scroll.
    EXPECT_EQ(pasek->maximum(), 0);
    EXPECT_EQ(pasek->pageStep(), w.ChartCaly->axisRect()->width());

    w.PrzesunKrawedzPasma(1, -300);
    const QCPRange waskie = okno(o);
    const int szerokosc = w.ImageZakres->width();
    EXPECT_EQ(pasek->pageStep(), szerokosc);
    EXPECT_EQ(pasek->value(), 0);
    ASSERT_GE(pasek->maximum(), 300);
    pasek->setValue(200);
    // The band keeps its width and moves by the bar's step; the window follows.
    EXPECT_EQ(w.ImageZakres->width(), szerokosc);
    EXPECT_EQ(w.LewaKrawedzPasma(), w.ChartCaly->axisRect()->left() + 200);
    EXPECT_NEAR(okno(o).size(), waskie.size(), 1e-6);
    EXPECT_NEAR(okno(o).lower, w.ChartCaly->xAxis->pixelToCoord(w.ChartCaly->axisRect()->left() + 200), 1e-6);
    EXPECT_TRUE(w.FDaneWykresu.FbyloWybrane);
    // The bar reaches the plot's right edge at its maximum.
    pasek->setValue(pasek->maximum());
    EXPECT_EQ(w.PrawaKrawedzPasma(), w.ChartCaly->axisRect()->left() + w.ChartCaly->axisRect()->width());
}

// ---- zoom and panning ----

TEST_F(WykresZakres, PrzyblizenieProstokatemICofniecie) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    for (int m = 0; m < 24 * 60; m += 10) odczyt(1, Teraz.addSecs(-60LL * m), 5 + (m % 7));
    wczytaj(o);
    const QCPRange caly = okno(o);
    QCustomPlot* c = w.Chart1;
    const QRect pole = c->axisRect()->rect();
    const QPoint a(pole.left() + 100, pole.top() + 20), b(pole.left() + 300, pole.bottom() - 20);
    const double t1 = c->xAxis->pixelToCoord(a.x()), t2 = c->xAxis->pixelToCoord(b.x());
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_DOUBLE_EQ(okno(o).lower, t1);
    EXPECT_DOUBLE_EQ(okno(o).upper, t2);
    EXPECT_TRUE(w.FDaneWykresu.FbyloWybrane);
    EXPECT_DOUBLE_EQ(w.FDaneWykresu.WybranyMin, t1);
    // The band sits over the zoomed window.
    EXPECT_NEAR(podPasmem(o).lower, t1, 300);
    EXPECT_NEAR(podPasmem(o).upper, t2, 300);
    // A short drag is a click, not a zoom.
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, a + QPoint(3, 3));
    EXPECT_DOUBLE_EQ(okno(o).lower, t1);
    // Dragged to the left it undoes the zoom: the whole loaded period again.
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, b);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_EQ(okno(o), caly);
    EXPECT_FALSE(w.FDaneWykresu.FbyloWybrane);
    EXPECT_NEAR(podPasmem(o).lower, caly.lower, 300);
}

TEST_F(WykresZakres, PrzesuwaniePrawymPrzyciskiemDoczytujeStarszeOdczyty) {
    TFMain& o = stanowisko(2);
    WykresGlowny& w = *o.wykres;
    for (TOknoPodglad2* kk : o.listaOkien) kk->setWybrany(true);
    // The default range is the last day (from 00:00 yesterday); older readings lie before it.
    const QDateTime start(QDate(2026, 3, 9), QTime(0, 0));
    odczyt(1, start.addSecs(-3 * 3600), 3);
    odczyt(1, start.addSecs(-1800), 3.5);
    odczyt(1, start, 4);
    odczyt(1, Teraz.addSecs(-600), 5);
    odczyt(2, start.addSecs(-1800), 7, 50);
    odczyt(2, Teraz.addSecs(-600), 8);
    wczytaj(o);
    ASSERT_EQ(punkty(o, 0), 2);
    ASSERT_EQ(punkty(o, 1), 1);
    QCustomPlot* c = w.Chart1;
    const QRect pole = c->axisRect()->rect();
    // Zoomed in to a part of the loaded range, then panned inside it: nothing is read.
    const QPoint a(pole.left() + 400, pole.center().y()), b(pole.left() + 600, pole.center().y());
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, b);
    QTest::mousePress(c, Qt::RightButton, Qt::NoModifier, b);
    QTest::mouseRelease(c, Qt::RightButton, Qt::NoModifier, a);
    EXPECT_EQ(punkty(o, 0), 2);
    EXPECT_DOUBLE_EQ(przeglad(o).lower, k(start));
    const QCPRange r = okno(o);
    EXPECT_DOUBLE_EQ(w.FDaneWykresu.WybranyMin, r.lower);

    // Panned far to the right, the window starts an hour before the loaded start: the missing span of
    // every series is read, and the overview starts with the window.
    const double krokPiksela = (r.upper - r.lower) / pole.width();
    const int px = int((r.lower - (k(start) - 3600)) / krokPiksela);
    QTest::mousePress(c, Qt::RightButton, Qt::NoModifier, a);
    QTest::mouseRelease(c, Qt::RightButton, Qt::NoModifier, a + QPoint(px, 0));
    const QCPRange po = okno(o);
    EXPECT_LT(po.lower, k(start) - 1800);
    EXPECT_GT(po.lower, k(start) - 3 * 3600);
    EXPECT_NEAR(przeglad(o).lower, po.lower, 0.001);
    EXPECT_EQ(punkty(o, 0), 3);  // the reading half an hour before, not the one three hours before
    EXPECT_EQ(punkty(o, 1), 2);  // the other sensor too
    EXPECT_EQ(punkty(o, 9), 1);  // with its humidity
    EXPECT_EQ(w.ChartCaly->graph(0)->data()->size(), 3);
    EXPECT_DOUBLE_EQ(w.FDaneWykresu.WybranyMin, po.lower);
    // The newest reading stays where appends go on from.
    EXPECT_DOUBLE_EQ(w.ostatniaProbka[0], k(Teraz.addSecs(-600)));
}

// A window panned back to an edge inside the hour the spring change skips reads from the edge's key, so
// a reading stamped inside that hour after the edge is charted, and the overview starts at the edge;
// as one moment the edge is the first after the skipped hour. An edge inside the repeated autumn hour
// is its first pass, whichever pass the C library converted last, and the readings from the edge on
// are read. The zoom undone afterwards gives the window the overview's range again, unshifted.
TEST_F(WykresZakres, KrawedzOknaWZmianieCzasuToJednaChwila) {
    const StrefaCzasu strefa("Europe/Warsaw");
    const QDate wiosna(2026, 3, 29), jesien(2026, 10, 25);
    const auto utc = [](const QDate& d, const QTime& t) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
    };
    const auto pola = [](const QDate& d, int g, int m) { return k(QDateTime(d, QTime(g, m), Qt::UTC)); };
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    // As stored: the wall clock's fields (a reading of either pass of the repeated hour has the same).
    const auto wstaw = [&](const QDate& d, const char* czas, double t) {
        sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, '%1 %2', %3)")
                .arg(d.toString(Qt::ISODate), QLatin1String(czas))
                .arg(t));
    };
    // 02:40 of the spring day as another program may store it: no local time, a key like any other.
    for (const char* czas : {"01:50", "02:40", "03:00", "03:10", "03:40"}) wstaw(wiosna, czas, 4);
    for (const char* czas : {"01:50", "02:20", "02:40", "03:10"}) wstaw(jesien, czas, 5);
    wstaw(wiosna.addDays(1), "12:00", 6);
    wstaw(jesien.addDays(1), "12:00", 6);

    const struct {
        const char* opis;
        QDate dzien;
        QDateTime przed;      // converted last before the pan
        QDateTime pierwszaChwila;  // of the edge's hour as the chart takes it
        double odKlucza;      // the first reading read
        int przeczytane;      // readings read by the pan
    } przypadki[] = {
        {"spring gap", wiosna, QDateTime(jesien, QTime(1, 30)), utc(wiosna, QTime(1, 0)), pola(wiosna, 2, 40), 4},
        {"repeated hour after its first pass", jesien, utc(jesien, QTime(0, 30)), utc(jesien, QTime(0, 0)),
         pola(jesien, 2, 40), 2},
        {"repeated hour after its second pass", jesien, utc(jesien, QTime(1, 30)), utc(jesien, QTime(0, 0)),
         pola(jesien, 2, 40), 2},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The last day from 00:00 of the day after the change: one reading.
        Zegar::ustaw(QDateTime(p.dzien.addDays(2), QTime(6, 0)));
        wczytaj(o);
        ASSERT_EQ(punkty(o), 1);
        const double start = k(QDateTime(p.dzien.addDays(1), QTime(0, 0)));
        ASSERT_DOUBLE_EQ(przeglad(o).lower, start);
        // Panned back with the right button until the window starts at 02:30 of the change's day.
        QCustomPlot* c = w.Chart1;
        const QRect pole = c->axisRect()->rect();
        const QCPRange r = okno(o);
        const int px = int(std::lround((r.lower - pola(p.dzien, 2, 30)) / (r.size() / pole.width())));
        const QPoint a(pole.left() + 20, pole.center().y());
        ASSERT_LT(a.x() + px, pole.right());
        QTest::mousePress(c, Qt::RightButton, Qt::NoModifier, a);
        (void)p.przed.toMSecsSinceEpoch();
        QTest::mouseRelease(c, Qt::RightButton, Qt::NoModifier, a + QPoint(px, 0));
        const double krawedz = okno(o).lower;
        ASSERT_GT(krawedz, pola(p.dzien, 2, 21));
        ASSERT_LT(krawedz, pola(p.dzien, 2, 39));
        // The overview starts at the moment the edge names, read from there up to the loaded start.
        const QDateTime m = w.MinimumPrzegladu();
        ASSERT_TRUE(m.isValid());
        EXPECT_GE(m, p.pierwszaChwila);
        EXPECT_LT(m, p.pierwszaChwila.addSecs(3600));
        EXPECT_EQ(m.offsetFromUtc(), 7200);  // summer time: after the skipped hour, the first pass
        EXPECT_NEAR(przeglad(o).lower, krawedz, 0.001);
        EXPECT_NEAR(WykresGlowny::klucz(m), p.dzien == wiosna ? pola(wiosna, 3, 0) : krawedz, 0.001);
        EXPECT_EQ(punkty(o), 1 + p.przeczytane);
        ASSERT_GT(punkty(o), 1);
        EXPECT_DOUBLE_EQ(w.seria(0)->data()->constBegin()->key, p.odKlucza);
        // Zoomed in and undone: the window is the overview's range again.
        const QPoint z1(pole.left() + 100, pole.center().y()), z2(pole.left() + 300, pole.center().y());
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, z1);
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, z2);
        (void)p.przed.toMSecsSinceEpoch();
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, z2);
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, z1);
        EXPECT_NEAR(okno(o).lower, przeglad(o).lower, 0.001);
        EXPECT_NEAR(przeglad(o).lower, krawedz, 0.001);
        EXPECT_EQ(w.MinimumPrzegladu(), m);
    }
}

// Readings stamped inside the hour the spring change skips, stored as another program may store them,
// come in by the live append one after another like any others: each later one too, and the reading at
// the first valid moment after the gap. A zoom with an edge inside the gap and its undo show every
// reading in view, also one appended while zoomed. In zones whose gap is half an hour and whose gap
// swallows midnight as well.
TEST_F(WykresZakres, OdczytyZLukiWiosennejDopisywaneIWidoczne) {
    const struct {
        const char* strefa;
        QDate dzien;
        QTime luka;       // where the clock jumps from
        int minutLuki;    // how far
    } przypadki[] = {
        {"Europe/Warsaw", QDate(2026, 3, 29), QTime(2, 0), 60},
        {"Australia/Lord_Howe", QDate(2026, 10, 4), QTime(2, 0), 30},
        {"America/Sao_Paulo", QDate(2018, 11, 4), QTime(0, 0), 60},
    };
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.strefa);
        const StrefaCzasu strefa(p.strefa);
        sql(QStringLiteral("delete from ODCZYTY"));
        const QDateTime luka(p.dzien, p.luka, Qt::UTC);  // fields only: the gap's start has no local time
        const auto pola = [&](int minut) { return luka.addSecs(60LL * minut); };
        const auto wstaw = [&](int minut, double t) {
            sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, '%1', %2)")
                    .arg(pola(minut).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                    .arg(t));
        };
        // Before the gap, loaded whole; the clock then past the gap.
        Zegar::ustaw(CzasLokalnyZPol(pola(-5)));
        wstaw(-10, 3);
        wczytaj(o);
        ASSERT_EQ(punkty(o), 1);
        Zegar::ustaw(CzasLokalnyZPol(pola(p.minutLuki + 5)));
        ASSERT_EQ(Zegar::teraz().time(), pola(p.minutLuki + 5).time());
        QList<double> klucze{k(pola(-10))};
        const auto sprawdzWidoczne = [&](const char* kiedy) {
            SCOPED_TRACE(kiedy);
            const QCPRange r = okno(o);
            int wWidoku = 0;
            for (double t : klucze) {
                const auto it = w.seria(0)->data()->findBegin(t, false);
                EXPECT_TRUE(it != w.seria(0)->data()->constEnd() && it->key == t)
                    << TickerCzasu::NaZegarze(t).toString(Qt::ISODate).toStdString() << " not charted";
                if (r.contains(t)) ++wWidoku;
            }
            EXPECT_EQ(punkty(o), klucze.size());
            return wWidoku;
        };
        // 10 minutes into the gap, two thirds into it, then its end: each appended in turn.
        const int dwieTrzecie = p.minutLuki * 2 / 3;
        for (int minut : {10, dwieTrzecie, p.minutLuki}) {
            wstaw(minut, 4 + minut / 10.0);
            klucze << k(pola(minut));
            o.DodajDaneDoWykresu(QDateTime());
            sprawdzWidoczne("appended");
            EXPECT_DOUBLE_EQ(w.ostatniaProbka[0], k(pola(minut)));
        }
        EXPECT_EQ(sprawdzWidoczne("all appended"), klucze.size());
        // Zoomed in from the middle of the gap to the newest reading: the reading two thirds into the
        // gap is in view.
        QCustomPlot* c = w.Chart1;
        const int y = c->axisRect()->center().y();
        const auto piksel = [&](double t) { return int(std::lround(c->xAxis->coordToPixel(t))); };
        // First to the last hours, where half an hour is wide enough to draw a rectangle over.
        const int x2 = piksel(okno(o).upper);
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(piksel(k(pola(-120))), y));
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(x2, y));
        const int x1 = piksel(k(pola(p.minutLuki / 2)));
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(x1, y));
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(x2, y));
        ASSERT_TRUE(w.FDaneWykresu.FbyloWybrane);
        ASSERT_GT(okno(o).lower, k(pola(10)));
        ASSERT_LT(okno(o).lower, k(pola(dwieTrzecie)));
        EXPECT_TRUE(okno(o).contains(k(pola(dwieTrzecie))));
        EXPECT_GE(sprawdzWidoczne("zoomed"), 1);
        // A reading appended while zoomed, then the zoom undone: the whole loaded range, all charted.
        Zegar::ustaw(Zegar::teraz().addSecs(60));
        wstaw(p.minutLuki + 1, 7);
        klucze << k(pola(p.minutLuki + 1));
        o.DodajDaneDoWykresu(QDateTime());
        sprawdzWidoczne("appended while zoomed");
        QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(x2, y));
        QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(x1, y));
        ASSERT_FALSE(w.FDaneWykresu.FbyloWybrane);
        EXPECT_EQ(sprawdzWidoczne("zoom undone"), klucze.size());
    }
}

// ---- cursor hint ----

TEST_F(WykresZakres, PodpowiedzPunktuPodKursorem) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    // Far from the right edge, so that the hint stays right of its point.
    const QDateTime t0(QDate(2026, 3, 9), QTime(8, 0));
    odczyt(1, t0, 4.04, 55.4);
    odczyt(1, t0.addSecs(3600), -3.26, 0);
    odczyt(1, t0.addSecs(7200), 6.5);
    odczyt(1, t0.addSecs(10800), 7.0, 60);
    wczytaj(o);
    QCustomPlot* c = w.Chart1;
    const int y = c->axisRect()->center().y();
    const auto px = [&](const QDateTime& t) { return int(std::lround(c->xAxis->coordToPixel(k(t)))); };
    const struct {
        QDateTime mysz;
        QDateTime punkt;
        const char* tekst;
    } przypadki[] = {
        {t0, t0, "9.03.2026   08:00:00\n4,0ºC  55%"},
        // Humidity 0 shows the temperature only.
        {t0.addSecs(3600), t0.addSecs(3600), "9.03.2026   09:00:00\n-3,3ºC"},
        // No humidity at all.
        {t0.addSecs(7200), t0.addSecs(7200), "9.03.2026   10:00:00\n6,5ºC"},
        // Between two points: the nearer one.
        {t0.addSecs(7200 + 600), t0.addSecs(7200), "9.03.2026   10:00:00\n6,5ºC"},
        {t0.addSecs(7200 + 3000), t0.addSecs(10800), "9.03.2026   11:00:00\n7,0ºC  60%"},
        // Before the first point: the search gives the second, the neighbour check the first.
        {t0.addSecs(-1800), t0, "9.03.2026   08:00:00\n4,0ºC  55%"},
    };
    for (const auto& p : przypadki) {
        w.FDaneWykresu.ostatniaPozycjaKursora = 0;
        w.WyliczPunktWykresu(px(p.mysz), y, Qt::NoModifier);
        EXPECT_TRUE(w.FDaneWykresu.jestPunkt) << p.tekst;
        EXPECT_EQ(w.Memo4->text(), QString::fromUtf8(p.tekst));
        EXPECT_DOUBLE_EQ(w.FDaneWykresu.ostatniaPozycjaKursora, k(p.punkt)) << p.tekst;
        EXPECT_EQ(w.panelmemo->x(), px(p.punkt)) << p.tekst;
        EXPECT_EQ(w.panelmemo->y(), 10);
        EXPECT_EQ(w.ImageKursor->x(), px(p.punkt)) << p.tekst;
        EXPECT_TRUE(w.ImageKursor->isVisible());
    }
    // Outside the plot area nothing changes.
    w.WyliczPunktWykresu(c->axisRect()->left() - 5, y, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(w.FDaneWykresu.ostatniaPozycjaKursora, k(t0));

    // Mouse moves only arm the timer; the hint comes once the mouse rests.
    w.FDaneWykresu.ostatniaPozycjaKursora = 0;
    QTest::mouseMove(c, QPoint(px(t0.addSecs(10800)), y));
    QTRY_COMPARE_WITH_TIMEOUT(w.FDaneWykresu.ostatniaPozycjaKursora, k(t0.addSecs(10800)), 10000);

    // A zoom moves the shown hint to its point's new place.
    w.WyliczPunktWykresu(px(t0.addSecs(3600)), y, Qt::NoModifier);
    w.UstawSzerokoscPodswietleniaDol(k(t0.addSecs(1800)), k(t0.addSecs(12000)));
    w.Chart1Zoom();
    EXPECT_EQ(w.panelmemo->x(), px(t0.addSecs(3600)));
    // A splitter drag hides it.
    w.PrzesunKrawedzPasma(0, 20);
    EXPECT_FALSE(w.FDaneWykresu.jestPunkt);
    EXPECT_FALSE(w.panelmemo->isVisible());
}

TEST_F(WykresZakres, PodpowiedzPrzyPrawejKrawedziPrzechodziNaLewo) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    odczyt(1, Teraz.addSecs(-7200), 4);
    odczyt(1, Teraz.addSecs(-1800), 5);
    wczytaj(o);
    QCustomPlot* c = w.Chart1;
    const int px = int(std::lround(c->xAxis->coordToPixel(k(Teraz.addSecs(-1800)))));
    ASSERT_LT(c->width(), px + w.panelmemo->width());
    w.WyliczPunktWykresu(px, c->axisRect()->center().y(), Qt::NoModifier);
    ASSERT_TRUE(w.FDaneWykresu.jestPunkt);
    EXPECT_EQ(w.panelmemo->x(), px - w.panelmemo->width());
    EXPECT_EQ(w.panelmemo->property("tag").toInt(), 1);
    EXPECT_EQ(w.ImageKursor->x(), w.panelmemo->x() + w.panelmemo->width() - 1);
    EXPECT_EQ(w.ImageKursor->y(), w.panelmemo->height() + 10);
    EXPECT_EQ(w.ImageKursor->geometry().bottom() + 1, c->axisRect()->bottom());
}

TEST_F(WykresZakres, JedenWidocznyPunktNieDajePodpowiedzi) {
    TFMain& o = stanowisko();
    WykresGlowny& w = *o.wykres;
    odczyt(1, Teraz.addSecs(-3600), 4);
    wczytaj(o);
    QCustomPlot* c = w.Chart1;
    w.WyliczPunktWykresu(int(c->xAxis->coordToPixel(k(Teraz.addSecs(-3600)))), c->axisRect()->center().y(),
                         Qt::NoModifier);
    EXPECT_FALSE(w.FDaneWykresu.jestPunkt);
    EXPECT_FALSE(w.panelmemo->isVisible());
}

TEST_F(WykresZakres, PodpowiedzSeriiWybranejWLegendzie) {
    TFMain& o = stanowisko(2);
    WykresGlowny& w = *o.wykres;
    for (TOknoPodglad2* kk : o.listaOkien) kk->setWybrany(true);
    odczyt(1, Teraz.addSecs(-7200), 4);
    odczyt(1, Teraz.addSecs(-3600), 4.5);
    odczyt(2, Teraz.addSecs(-7200), 9);
    odczyt(2, Teraz.addSecs(-3600), 9.5, 70);
    wczytaj(o);
    QCustomPlot* c = w.Chart1;
    const int px = int(std::lround(c->xAxis->coordToPixel(k(Teraz.addSecs(-3600)))));
    w.WyliczPunktWykresu(px, c->axisRect()->center().y(), Qt::NoModifier);
    EXPECT_TRUE(w.Memo4->text().endsWith(QString::fromUtf8("\n4,5ºC")));
    // A click on the second sensor's legend name makes it the hint series and hides the hint.
    QTest::mouseClick(w.nazwaLegendy[1], Qt::LeftButton);
    EXPECT_EQ(w.SeriaDlaHinta, 1);
    EXPECT_FALSE(w.FDaneWykresu.jestPunkt);
    EXPECT_EQ(w.legenda[1]->palette().color(QPalette::Window), QColor(183, 233, 254));
    EXPECT_EQ(w.legenda[0]->palette().color(QPalette::Window), QColor(237, 242, 245));
    EXPECT_EQ(w.LabelWykresCzujnik->text(), QStringLiteral("K2"));
    w.FDaneWykresu.ostatniaPozycjaKursora = 0;
    w.WyliczPunktWykresu(px, c->axisRect()->center().y(), Qt::NoModifier);
    EXPECT_TRUE(w.Memo4->text().endsWith(QString::fromUtf8("\n9,5ºC  70%")));
}

TEST_F(WykresZakres, CzasyPrzezZmianeCzasuNaLetni) {
    const QByteArray poprzednia = qgetenv("TZ");
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    {
        // 29 March 2026: local clocks jump from 2:00 to 3:00; a recorder's wall clock does not.
        const QDate dzien(2026, 3, 29);
        Zegar::ustaw(QDateTime(dzien, QTime(5, 0)));
        TFMain& o = stanowisko();
        WykresGlowny& w = *o.wykres;
        // Every half hour from 01:00 to 05:00 of the wall clock, 02:00 and 02:30 included, which are no
        // local times; stored by their date and time of day.
        for (int m = 0; m <= 240; m += 30)
            sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, '2026-03-29 %1', %2)")
                    .arg(QTime(1, 0).addSecs(60 * m).toString(QStringLiteral("hh:mm:ss")))
                    .arg(1 + m / 30));
        wczytaj(o);
        const auto& d = *w.seria(0)->data();
        ASSERT_EQ(d.size(), 9);
        // Evenly laid out: no hour folded or skipped.
        for (int i = 1; i < d.size(); ++i) EXPECT_DOUBLE_EQ((d.constBegin() + i)->key - (d.constBegin() + i - 1)->key, 1800) << i;
        QCustomPlot* c = w.Chart1;
        const double t = (d.constBegin() + 3)->key;  // 02:30
        w.WyliczPunktWykresu(int(std::lround(c->xAxis->coordToPixel(t))), c->axisRect()->center().y(), Qt::NoModifier);
        EXPECT_EQ(w.Memo4->text(), QString::fromUtf8("29.03.2026   02:30:00\n4,0ºC"));
    }
    if (poprzednia.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", poprzednia);
    tzset();
}
