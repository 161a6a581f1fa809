// The assembled program on an 800 x 600 screen. Its main window is no wider than the screen, its top
// bar's controls (the notification switch and its count among them) lie inside it, and the switch opens
// the notification panel inside it, in front of the desktop; the main chart's time-axis labels do not
// run into each other. Every list window, opened as the program opens it, fits the screen with its
// buttons on it (ekranprogramu.h).

#include "ekrantestowy800.h"
#include "ekranprogramu.h"
#include "uzytkownikprogramu.h"

#include "listabazowa.h"
#include "wykresglowny.h"

#include "sygnalizacjaalarmow.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <qcustomplot.h>
#include <cmath>

namespace {
class Ekran800 : public UzytkownikProgramu {
protected:
    static QRect naEkranie(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }
};

TEST_F(Ekran800, GornyPasekIPanelPowiadomienSaNaEkranie) {
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(ekran.size(), EkranTestowy);
    EXPECT_LE(o_->minimumSizeHint().width(), ekran.width());
    EXPECT_LE(o_->minimumSize().width(), ekran.width());
    // As big as the screen lets it be, as a maximised window is (a window is never narrower than its
    // minimum width).
    o_->setWindowState(Qt::WindowNoState);
    o_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
    const QRect obszar = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize ramka = o_->frameGeometry().size() - o_->size();
    o_->resize(obszar.size() - ramka);
    o_->move(obszar.topLeft());
    QCoreApplication::processEvents();
    EXPECT_LE(o_->frameGeometry().width(), ekran.width());
    EXPECT_TRUE(ekran.contains(naEkranie(*o_->centralWidget())));

    // Two entries, so that the count shows (beside those of the program's own, such as the e-mail
    // sender that the test's program folder lacks).
    const int przed = int(o_->panelPowiadomien->wpisy().size());
    o_->panelPowiadomien->DodajPowiadomienie(0, 5, QStringLiteral("Czujnik: Czujnik 5"), QStringLiteral("Drzwi "), 5);
    o_->panelPowiadomien->DodajPowiadomienie(0, 1, QStringLiteral("Czujnik: Czujnik 1"), QStringLiteral("Drzwi "), 5);
    QCoreApplication::processEvents();
    ASSERT_TRUE(o_->LabelErr->isVisible());
    for (QWidget* w : o_->Panel1->findChildren<QWidget*>())
        if (w->isVisible())
            EXPECT_TRUE(ekran.contains(naEkranie(*w)))
                << w->objectName().toStdString() << " " << w->metaObject()->className() << " at x "
                << naEkranie(*w).x() << ", width " << w->width();
    EXPECT_TRUE(ekran.contains(naEkranie(*o_->ImageAlarmPow)));
    EXPECT_TRUE(ekran.contains(naEkranie(*o_->LabelErr)));

    // The switch opens the panel inside the screen, below the top bar, in front of the desktop.
    QTest::mouseClick(o_->ImageAlarmPow, Qt::LeftButton);
    ASSERT_TRUE(o_->PanelPowiadomienia->isVisible());
    const QRect panel = naEkranie(*o_->PanelPowiadomienia);
    EXPECT_TRUE(ekran.contains(panel)) << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height();
    EXPECT_GE(panel.top(), naEkranie(*o_->Panel1).bottom());
    auto* lista = o_->PanelPowiadomienia->findChild<QListWidget*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), przed + 2);
    EXPECT_GE(lista->viewport()->height(), 2 * 41) << "both entries in sight";
    QWidget* pod = o_->childAt(o_->PanelPowiadomienia->mapTo(o_, QPoint(panel.width() / 2, 10)));
    EXPECT_TRUE(pod && (pod == o_->PanelPowiadomienia || o_->PanelPowiadomienia->isAncestorOf(pod)));
    // The count switches it off again.
    QTest::mouseClick(o_->LabelErr, Qt::LeftButton);
    EXPECT_TRUE(o_->PanelPowiadomienia->isHidden());
}

// The main chart's time-axis labels, at the width the 800 px screen leaves it, lie side by side without
// touching, over spans from an hour to half a year; so do the overview's under it. Each label's rectangle
// is measured with the font metrics the axis draws it with, around its tick; only the labels the chart
// draws count (those inside its area).
TEST_F(Ekran800, EtykietyOsiCzasuWykresuNieNachodzaNaSiebie) {
    o_->setWindowState(Qt::WindowNoState);
    o_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
    const QRect obszar = QGuiApplication::primaryScreen()->availableGeometry();
    o_->resize(obszar.size() - (o_->frameGeometry().size() - o_->size()));
    o_->move(obszar.topLeft());
    QCoreApplication::processEvents();
    // The chart as its switch shows it, below the tiles.
    if (o_->FrameWykres->isHidden()) QTest::mouseClick(o_->ImgWykresonoff, Qt::LeftButton);
    ASSERT_TRUE(o_->FrameWykres->isVisible());
    QCoreApplication::processEvents();
    WykresGlowny& w = *o_->wykres;
    ASSERT_TRUE(w.Chart1->isVisible());
    ASSERT_LE(w.Chart1->width(), 800);
    for (const qint64 sekundy : {qint64(3600), qint64(6 * 3600), qint64(86400), qint64(3 * 86400), qint64(20 * 86400),
                                 qint64(200 * 86400)}) {
        w.UstawOsWykresu(false, 0, 20, Teraz.addSecs(-sekundy), Teraz);
        for (QCustomPlot* wykres : {w.Chart1, w.ChartCaly}) {
            // The second replot lays the ticks out with the margins of the first.
            wykres->replot();
            wykres->replot();
            QCPAxis* os = wykres->xAxis;
            const QFontMetrics fm(os->tickLabelFont());
            const QVector<double> ticki = os->tickVector();
            const QVector<QString> etykiety = os->tickVectorLabels();
            ASSERT_EQ(ticki.size(), etykiety.size());
            std::vector<std::pair<int, int>> rysowane;
            for (int i = 0; i < ticki.size(); ++i) {
                const int x = int(std::lround(os->coordToPixel(ticki[i])));
                const int szer = fm.horizontalAdvance(etykiety[i]);
                const int lewo = x - szer / 2, prawo = lewo + szer;
                if (lewo >= 0 && prawo <= wykres->width()) rysowane.emplace_back(lewo, prawo);
            }
            EXPECT_GE(rysowane.size(), 1u) << sekundy << " s on " << wykres->objectName().toStdString();
            for (size_t i = 1; i < rysowane.size(); ++i)
                EXPECT_LT(rysowane[i - 1].second, rysowane[i].first)
                    << sekundy << " s on " << wykres->objectName().toStdString() << ": labels " << i - 1 << " and " << i
                    << " of " << rysowane.size() << " overlap (axis " << os->axisRect()->width() << " px)";
        }
    }
}

// Every list window (the lists' base window and those built on it), opened by every command, every
// hook entry and the buttons of other windows, lies on the screen with every button inside it.
TEST_F(EkranProgramu, KazdaListaMiesciSieNaEkranie) {
    sprawdzany_ = [](const QWidget& w) { return qobject_cast<const TFCustomForm1*>(&w) != nullptr; };
    przejdzPolecenia([](const QString&, const Slad&) {});
    for (const Wywolanie& w : wywolania(Teraz)) uruchom(w.wywolaj);
    std::vector<std::pair<QString, std::function<void()>>> okna;
    oknaZInnychOkien(okna);
    if (HasFatalFailure()) return;
    uruchomOkna(okna);
    for (const char* lista : {"TFListaCzujnikow", "Tflistacentralek", "TFCustomForm2", "TFListaDokumentow",
                              "TFRejestracje", "TFpodgladzdarzen", "TflistaHACCP", "TFlistapoziomow",
                              "Tflistadlaczujnika", "Tfgrupyadr", "Tflistpozala", "TFListaObszarow"})
        EXPECT_TRUE(sprawdzone_.contains(QLatin1String(lista))) << lista << " was not opened";
    EXPECT_EQ(usterki_, QStringList());
}
}  // namespace
