// The main window on a 1366 x 768 screen after start-up, with a tile in each state: it fits the screen,
// keeps its buttons inside and shows its captions whole, and the tiles keep their states and colours.

#include "ekrantestowy.h"
#include "sprawdzenieokna.h"
#include "stanowiskopulpitu.h"

#include "wykresglowny.h"
#include "zegar.h"

#include <QFrame>
#include <QTest>
#include <qcustomplot.h>

namespace {
const QDate Dzien(2026, 3, 2);
QDateTime o(int g, int m) { return QDateTime(Dzien, QTime(g, m)); }

class EkranPulpitu : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
    }
    TDaneQVT odczyt(double t, double h = -400000, uint8_t sygnalBateria = 0) {
        TDaneQVT d;
        d.temperatura = t;
        d.wilg = h;
        d.typ_jednostki2 = 2;
        d.czas_odczytu = Zegar::teraz();
        d.czas_trwania_alarmu = 5;
        d.czas_zwloki_prealarm = 2;
        d.sygnal_bateria = sygnalBateria;
        return d;
    }
    static TCzasyAlarmow czasy(const QDateTime& t) {
        TCzasyAlarmow c;
        c.t1 = c.t2 = c.tdrz = c.ttr = c.pre1 = c.pre2 = c.t3 = c.t4 = t;
        return c;
    }
};
}  // namespace

TEST_F(EkranPulpitu, DesktopWithATileInEachStateFitsAndKeepsTheTilesLooks) {
    Zegar::ustaw(o(12, 0));
    const struct {
        int nr;
        const char* nazwa;
        int typ;
    } czujniki[] = {{1, "Mroźnia główna", 1},    {2, "Chłodnia nabiału", 5}, {3, "Komora mięsna", 1},
                    {4, "Magazyn owoców", 5},    {5, "Lada chłodnicza", 1}};
    for (const auto& c : czujniki) czujnik(c.nr, QString::fromUtf8(c.nazwa), c.typ, QStringLiteral("NR_SORTOWANIE = %1").arg(c.nr));
    TFMain& w = okno();
    doTrzeciegoEtapu(w);
    ASSERT_FALSE(HasFatalFailure());
    for (const auto& c : czujniki)
        if (!kafel(w, c.nr)) w.DodajOknoCzujnika(c.nr, c.typ, QString::fromUtf8(c.nazwa), 0, 0, false);
    // Normal; normal with humidity, signal and battery; a pre-alarm within its delay (the warning);
    // an alarm; no transmission, the last reading half an hour old. Twice: a tile never read before shows its
    // values from the second reading on.
    for (int i = 0; i < 2; ++i) {
        w.AktualizujPoOdczycie(1, odczyt(-18.5), 0, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
        w.AktualizujPoOdczycie(2, odczyt(3.8, 71, uint8_t(5 << 5 | 16)), 0, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
        w.AktualizujPoOdczycie(3, odczyt(1.4), 0, 0, 1, 0, 0, 0, czasy(o(11, 59)), 0, false);
        w.AktualizujPoOdczycie(4, odczyt(12.6, 93, uint8_t(3 << 5 | 12)), 2, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
        TDaneQVT stary = odczyt(4.0);
        stary.czas_odczytu = o(11, 30);
        w.AktualizujPoOdczycie(5, stary, 0, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
    }
    for (TOknoPodglad2* k : w.listaOkien) k->setWybrany(k->nr_czujnika == 1);

    EXPECT_EQ(SprawdzOkno(w), QStringList());
    const TOknoPodglad2 *k1 = kafel(w, 1), *k2 = kafel(w, 2), *k3 = kafel(w, 3), *k4 = kafel(w, 4), *k5 = kafel(w, 5);
    ASSERT_TRUE(k1 && k2 && k3 && k4 && k5);
    // States and backgrounds (1 normal, 2 warning, 3 alarm; 3 more when selected) as the readings gave them.
    EXPECT_TRUE(k1->Wybrany());
    EXPECT_EQ(k1->FTlo.Tag, 4);
    EXPECT_EQ(k2->FTlo.Tag, 1);
    EXPECT_EQ(k2->Zasieg(), 5);
    EXPECT_EQ(k2->Bateria(), 16);
    EXPECT_EQ(k2->FLabelWilg.tekst, "71");
    EXPECT_TRUE(k3->Ramka1());
    EXPECT_FALSE(k3->Alarm1());
    EXPECT_EQ(k3->FTlo.Tag, 2);
    EXPECT_TRUE(k4->Alarm1());
    EXPECT_EQ(k4->FTlo.Tag, 3);
    EXPECT_TRUE(k5->Fstaryodczyt);
    EXPECT_EQ(k5->FTlo.Tag, 3);
    EXPECT_EQ(k5->FLabelTemp.tekst, "Brak");
    // Every tile lies inside the desktop's visible page.
    for (const TOknoPodglad2* k : {k1, k2, k3, k4, k5}) {
        const QRect r(k->mapTo(&w, QPoint(0, 0)), k->size());
        EXPECT_TRUE(w.rect().contains(r)) << k->nr_czujnika;
    }
    // Pictured once the captions' flash after the readings is over.
    EXPECT_TRUE(czekajAz([&] { return !k1->Blyska() && !k2->Blyska() && !k3->Blyska() && !k4->Blyska() && !k5->Blyska(); }, 10000));
    ZapiszZrzutOkna(w, QStringLiteral("pulpit"));
}

// The main chart under two tiles, one sensor with humidity and one without, switched on by its caption:
// the legend's rows and the hint over the chart show their texts whole, and the rows a panel is to
// show lie inside it and inside the legend column's visible width.
TEST_F(EkranPulpitu, MainChartsLegendAndHintShowTheirTextsWhole) {
    Zegar::ustaw(o(12, 0));
    czujnik(1, QString::fromUtf8("Mroźnia główna"), 1, "NR_SORTOWANIE = 1");
    czujnik(2, QString::fromUtf8("Chłodnia nabiału"), 5, "NR_SORTOWANIE = 2");
    for (int m = 0; m < 120; ++m) {
        const QString c = o(10, 0).addSecs(60 * m).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values (1, '%1', %2, null)").arg(c).arg(-18 - m % 3));
        sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values (2, '%1', %2, %3)").arg(c).arg(3 + m % 2).arg(60 + m % 9));
    }
    TFMain& w = okno();
    doTrzeciegoEtapu(w);
    ASSERT_FALSE(HasFatalFailure());
    for (int nr : {1, 2})
        if (!kafel(w, nr)) w.DodajOknoCzujnika(nr, nr == 1 ? 1 : 5, nr == 1 ? QString::fromUtf8("Mroźnia główna") : QString::fromUtf8("Chłodnia nabiału"), 0, 0, false);
    for (TOknoPodglad2* k : w.listaOkien) k->setWybrany(true);
    EXPECT_EQ(SprawdzOkno(w), QStringList());
    if (w.FrameWykres->isHidden()) QTest::mouseClick(w.ImgWykresonoff, Qt::LeftButton);
    ASSERT_TRUE(czekajAz([&] { return w.FrameWykres->isVisible(); }, 5000));
    w.WczytajWykresCzujnika();
    WykresGlowny& wg = *w.wykres;
    wg.TimerUstawWyborZakresuTimer();
    ASSERT_FALSE(wg.legenda[0]->isHidden());
    ASSERT_FALSE(wg.legenda[1]->isHidden());
    // The hint at a reading of each sensor: the first (temperature only) and the second (with humidity).
    QCustomPlot* c = wg.Chart1;
    for (int seria : {0, 1}) {
        SCOPED_TRACE(seria);
        wg.UstawSerieDlaHinta(seria);
        wg.FDaneWykresu.ostatniaPozycjaKursora = 0;
        wg.WyliczPunktWykresu(int(c->xAxis->coordToPixel(WykresGlowny::klucz(o(11, 22)))), c->axisRect()->center().y(), Qt::NoModifier);
        ASSERT_TRUE(wg.panelmemo->isVisible());
        EXPECT_TRUE(wg.Memo4->text().startsWith(QStringLiteral("2.03.2026   11:2"))) << wg.Memo4->text().toStdString();
        EXPECT_EQ(wg.Memo4->text().endsWith(QStringLiteral("%")), seria == 1) << wg.Memo4->text().toStdString();
        EXPECT_EQ(SprawdzOkno(w), QStringList());
        // The text lies inside the panel.
        EXPECT_TRUE(QRect(QPoint(0, 0), wg.panelmemo->size()).contains(wg.Memo4->geometry()));
        const QSize tekst = QFontMetrics(wg.Memo4->font()).size(0, wg.Memo4->text());
        EXPECT_LE(tekst.width(), wg.Memo4->contentsRect().width());
        EXPECT_LE(tekst.height(), wg.Memo4->contentsRect().height());
    }
    // Every row a panel shows lies inside the panel and inside the width the legend's scroll area
    // shows; a panel without humidity shows no humidity row.
    for (int i = 0; i < 2; ++i) {
        QFrame* p = wg.legenda[i];
        QWidget* widok = p->parentWidget()->parentWidget();
        int widoczne = 0;
        for (QLabel* l : p->findChildren<QLabel*>()) {
            if (l->text().isEmpty() || l->isHidden()) continue;
            ++widoczne;
            const QString co = QStringLiteral("%1 row \"%2\"").arg(i).arg(l->text());
            EXPECT_TRUE(p->rect().contains(l->geometry())) << co.toStdString() << " " << l->geometry().bottom() << " > " << p->height();
            const QRect naWidoku(l->mapTo(widok, QPoint(0, 0)), l->size());
            EXPECT_TRUE(widok->rect().contains(naWidoku)) << co.toStdString() << " " << naWidoku.right() << " > " << widok->width();
        }
        EXPECT_EQ(widoczne, i == 1 ? 7 : 4);
    }
    ZapiszZrzutOkna(w, QStringLiteral("pulpit-wykres"));
}
