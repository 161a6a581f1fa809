// The assembled program's main window on an 800 x 600 screen: it is no wider than the screen, its top
// bar's controls (the notification switch and its count among them) lie inside it, and the switch opens
// the notification panel inside it, in front of the desktop.

#include "ekrantestowy800.h"
#include "uzytkownikprogramu.h"

#include "sygnalizacjaalarmow.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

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
}  // namespace
