// The chart windows on a 1366 x 768 screen, opened by their show routines over stored sensors and
// readings: each fits the screen, keeps its buttons inside, and shows every caption whole.

#include "ekrantestowy.h"
#include "ekranwykresow.h"

// Measures windows while they are open: otworz takes the window type, a call of the show routine
// and a check that is handed the window. UsterkiOkna returns what it finds wrong as a list of
// texts, so comparing it with an empty list prints them on failure. Sensors and readings are
// stored before the window that shows them is opened.
TEST_F(EkranWykresow, SensorChartFitsWithItsSeriesBoxesAndStatisticsWhole) {
    sprawdzWykresCzujnika(QStringLiteral("wykres"));
}

TEST_F(EkranWykresow, CommonChartOf36SensorsKeepsZamknijInsideAlsoInANarrowWindow) {
    QVector<int> numery;
    QStringList nazwy;
    for (int i = 1; i <= Tfwykreswspolny::MaksCzujnikow; ++i) {
        Czujnik c;
        c.nr = i;
        c.sort = i;
        // The first name is too long for its box and the second is short, so both a cut and an
        // uncut caption are checked.
        c.nazwa = i == 1 ? QStringLiteral("Komora mroźnicza numer 1 przy rampie załadunkowej") : QStringLiteral("Chłodnia %1 regał B").arg(i);
        dodajCzujnik(c);
        // The 0.1 step keeps the series apart: sensor 1 goes from -17.9 to -16.9, sensor 36 from
        // -14.4 to -13.4.
        dodajOdczyt(i, od_.addSecs(600), -18.0 + i * 0.1, 50);
        dodajOdczyt(i, od_.addSecs(1200), -17.0 + i * 0.1, 50);
        numery << i;
        nazwy << c.nazwa;
    }
    // A default QSize is invalid and leaves the window as it opened; the second pass resizes it.
    for (const QSize rozmiar : {QSize(), QSize(1000, 700)}) {
        SCOPED_TRACE(rozmiar.isValid() ? "1000 x 700" : "maximised");
        otworz<Tfwykreswspolny>([&] { PokazWykresWspolny(numery, numery.size(), od_, od_.addDays(1), nazwy); },
                                [&](Tfwykreswspolny& o) {
                                    if (rozmiar.isValid()) {
                                        // The maximised state is dropped before the resize, and a
                                        // few turns of waiting let the layout settle before
                                        // anything is measured.
                                        o.setWindowState(Qt::WindowNoState);
                                        o.resize(rozmiar);
                                        for (int i = 0; i < 5; ++i) obrotCzekania(10);
                                    }
                                    EXPECT_EQ(UsterkiOkna(o), QStringList());
                                    QPushButton* zamknij = nullptr;
                                    for (auto* b : o.findChildren<QPushButton*>())
                                        if (b->text() == QStringLiteral("Zamknij")) zamknij = b;
                                    ASSERT_TRUE(zamknij);
                                    // A widget's own position is relative to its parent, so the
                                    // corner is mapped into the window's coordinates before the
                                    // comparison.
                                    const QRect r(zamknij->mapTo(&o, QPoint(0, 0)), zamknij->size());
                                    EXPECT_TRUE(o.rect().contains(r)) << r.x() << "," << r.y() << " in " << o.width();
                                    // The boxes keep their places: series i in column i div 6, row i mod 6.
                                    EXPECT_EQ(o.boksy[7]->pos() - o.boksy[0]->pos(), QPoint(200, 16));
                                    // A name too long for its box is cut short there and whole in the tip.
                                    EXPECT_TRUE(o.boksy[0]->text().startsWith(QStringLiteral("Komora mroźnicza")));
                                    EXPECT_LT(o.boksy[0]->text().size(), nazwy[0].size());
                                    EXPECT_EQ(o.boksy[0]->toolTip(), nazwy[0]);
                                    EXPECT_EQ(o.boksy[1]->text(), nazwy[1]);
                                });
    }
}

TEST_F(EkranWykresow, SignalChartListAndTwoChartWindowFit) {
    Czujnik c;
    c.nazwa = QStringLiteral("Radio");
    dodajCzujnik(c);
    // Sixty rows over ten hours, with levels cycling through 30, 40, 50 and 60 as m % 40 takes 0,
    // 10, 20 and 30.
    for (int m = 0; m < 600; m += 10)
        sql("insert into sygnaly (nr_czujnika, czas_odczytu, sygnal) values (1, :c, :s)", {{"c", od_.addSecs(m * 60)}, {"s", 30 + m % 40}});
    otworz<TFWykressyg>([&] { PokazWykresSygnalu(1, od_, od_.addDays(1)); },
                        [](TFWykressyg& o) { EXPECT_EQ(UsterkiOkna(o), QStringList()); });
    otworz<TFlistapoziomow>([&] { PokazPoziomySygnalu(1, od_, od_.addDays(1)); },
                            [](TFlistapoziomow& o) { EXPECT_EQ(UsterkiOkna(o), QStringList()); });
    otworz<TForm5>([] { PokazFormeTestowa(); }, [](TForm5& o) { EXPECT_EQ(UsterkiOkna(o), QStringList()); });
}
