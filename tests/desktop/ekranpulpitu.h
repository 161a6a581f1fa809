#pragma once
// The main window on the test program's screen: a file includes ekrantestowy.h (1366 x 768) or
// ekrantestowy1920.h (1920 x 1080) before this header, and the checks here hold on either.

#include "czekanie.h"
#include "sprawdzenieokna.h"
#include "stanowiskopulpitu.h"

#include "wykresglowny.h"
#include "zegar.h"

#include <QFontMetrics>
#include <QFrame>
#include <QTest>
#include <qcustomplot.h>

class EkranPulpitu : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), EkranTestowy);
    }
    static QDateTime o(int g, int m) { return QDateTime(QDate(2026, 3, 2), QTime(g, m)); }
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

    // The main chart under two tiles, one sensor with humidity and one without, switched on by its
    // caption: the legend's rows and the hint over the chart show their texts whole, and the rows a
    // panel is to show lie inside it and inside the legend column's visible width. The window's
    // picture is saved as `zrzut`.
    void sprawdzLegendeIHintWykresu(const QString& zrzut) {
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
        // Maximised: the chart is laid out at the screen's size.
        EXPECT_EQ(w.frameGeometry(), w.screen()->availableGeometry());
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
        ZapiszZrzutOkna(w, zrzut);
    }
};
