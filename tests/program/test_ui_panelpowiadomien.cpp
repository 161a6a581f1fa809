// The notification panel of the assembled program's main window, as a user reaches it: its switch in
// the top bar (mouse and keyboard), the count of its entries, a minimised program brought up by a new
// entry, and the tray balloon.

#include "uzytkownikprogramu.h"

#include "sygnalizacjaalarmow.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {
bool toSamObraz(const QIcon& ikona, const QPixmap& obraz) {
    return ikona.pixmap(obraz.size()).toImage() == obraz.toImage();
}

class PanelPowiadomien : public UzytkownikProgramu {
protected:
    void pokaz() {
        o_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
        QCoreApplication::processEvents();
    }
    QListWidget* lista() const { return o_->PanelPowiadomienia->findChild<QListWidget*>(); }
    // The entries the start-up's first fill made (sensors without readings) removed, as the intake
    // removes them when readings come, and the system's own (the e-mail sender, which the test's
    // program folder lacks), as they go when what they say is mended.
    void bezWpisow() {
        const QVector<WpisPowiadomienia> wpisy = o_->panelPowiadomien->wpisy();
        for (const WpisPowiadomienia& w : wpisy)
            if (w.id_centralki == 0 && w.id_czujnika == 0)
                o_->panelPowiadomien->UsunWpisOgolny(w.typ_alarmu);
            else
                o_->panelPowiadomien->UsunPowiadomienie(w.id_centralki, w.id_czujnika, w.typ_alarmu);
        ASSERT_TRUE(o_->panelPowiadomien->wpisy().isEmpty());
    }

};
}  // namespace

namespace {
// ---- the notification panel ----

// The panel's switch (a click, and the keyboard on it) and the count (a click on it) show and hide the
// panel at the window's right edge below the top bar, the switch's picture saying which; the count
// and its mark are in sight exactly while the panel holds entries: a recorder without internet
// access, as the window's own intake reports it, and a sensor's.
TEST_F(PanelPowiadomien, PrzelacznikPokazujeIUkrywaPanelALicznikIdzieZaWpisami) {
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(o_->panelPowiadomien, nullptr);
    bezWpisow();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(o_->SpeedButton12->toolTip(), QString::fromUtf8("Włącz/Wyłącz dźwiękową sygnalizację alarmów"));
    QToolButton* przelacznik = o_->Panel1->findChild<QToolButton*>(QStringLiteral("ImageAlarmPow"));
    ASSERT_EQ(przelacznik, o_->ImageAlarmPow);
    EXPECT_TRUE(przelacznik->isVisible());
    EXPECT_TRUE(o_->PanelPowiadomienia->isHidden());
    EXPECT_TRUE(toSamObraz(przelacznik->icon(), o_->alarmooffPict));
    EXPECT_FALSE(o_->LabelErr->isVisible());
    EXPECT_FALSE(o_->ShapeileAl->isVisible());

    // Two entries: the recorder's after its minute without internet access, then a sensor's.
    o_->ZmienStatusLANCentrali(1, 0, 16);
    Zegar::ustaw(Teraz.addSecs(61));
    o_->ZmienStatusLANCentrali(1, 0, 16);
    o_->panelPowiadomien->DodajPowiadomienie(0, 5, QStringLiteral("Czujnik: Czujnik 5"), QStringLiteral("Drzwi "), 5);
    EXPECT_TRUE(o_->LabelErr->isVisible());
    EXPECT_TRUE(o_->ShapeileAl->isVisible());
    EXPECT_EQ(o_->LabelErr->text(), QStringLiteral("2"));

    // The switch: the panel at the right edge, its top at the top bar's bottom, with both entries.
    QTest::mouseClick(przelacznik, Qt::LeftButton);
    ASSERT_TRUE(o_->PanelPowiadomienia->isVisible());
    EXPECT_TRUE(toSamObraz(przelacznik->icon(), o_->alarmonpict));
    QWidget* srodek = o_->centralWidget();
    const QRect panel = o_->PanelPowiadomienia->geometry();
    EXPECT_EQ(panel.right(), srodek->width() - 1);
    EXPECT_EQ(panel.top(), o_->Panel1->mapTo(srodek, QPoint(0, o_->Panel1->height())).y());
    EXPECT_LE(panel.bottom(), srodek->height() - 1);
    ASSERT_NE(lista(), nullptr);
    QStringList wiersze;
    for (int i = 0; i < lista()->count(); ++i) wiersze << lista()->item(i)->text();
    EXPECT_EQ(wiersze, (QStringList{QString::fromUtf8("Rejestrator: Radio\nBrak dostępu do internetu"),
                                    QStringLiteral("Czujnik: Czujnik 5\nDrzwi ")}));
    // In front of the desktop: the list is what a click there reaches.
    QWidget* pod = o_->childAt(o_->PanelPowiadomienia->mapTo(o_, QPoint(panel.width() / 2, 10)));
    EXPECT_TRUE(pod && (pod == o_->PanelPowiadomienia || o_->PanelPowiadomienia->isAncestorOf(pod)));

    // The keyboard on the switch hides it; a click on the count shows it again.
    przelacznik->setFocus(Qt::TabFocusReason);
    QTest::keyClick(przelacznik, Qt::Key_Space);
    EXPECT_TRUE(o_->PanelPowiadomienia->isHidden());
    EXPECT_TRUE(toSamObraz(przelacznik->icon(), o_->alarmooffPict));
    QTest::mouseClick(o_->LabelErr, Qt::LeftButton);
    EXPECT_TRUE(o_->PanelPowiadomienia->isVisible());
    EXPECT_TRUE(toSamObraz(przelacznik->icon(), o_->alarmonpict));

    // The count follows removals, and goes when the last entry does.
    o_->ZmienStatusLANCentrali(1, 1, 16);
    EXPECT_EQ(o_->LabelErr->text(), QStringLiteral("1"));
    EXPECT_TRUE(o_->LabelErr->isVisible());
    o_->panelPowiadomien->UsunPowiadomienie(0, 5, 5);
    EXPECT_FALSE(o_->LabelErr->isVisible());
    EXPECT_FALSE(o_->ShapeileAl->isVisible());
    EXPECT_EQ(lista()->count(), 0);
}

// Thirteen rows of 41 pixels are in sight; more entries scroll.
TEST_F(PanelPowiadomien, PanelPokazujeTrzynascieWierszy) {
    o_->resize(1000, 760);
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    bezWpisow();
    ASSERT_FALSE(HasFatalFailure());
    for (int nr = 1; nr <= 20; ++nr)
        o_->panelPowiadomien->DodajPowiadomienie(0, nr, QStringLiteral("Czujnik: Czujnik %1").arg(nr),
                                                 QStringLiteral("Brak komunikacji "), 4);
    EXPECT_EQ(o_->LabelErr->text(), QStringLiteral("20"));
    QTest::mouseClick(o_->ImageAlarmPow, Qt::LeftButton);
    ASSERT_TRUE(o_->PanelPowiadomienia->isVisible());
    QListWidget* l = lista();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->visualItemRect(l->item(0)).height(), 41);
    EXPECT_EQ(l->viewport()->height() / 41, 13);
    EXPECT_TRUE(l->verticalScrollBar()->isVisible());
}

// A new entry brings a minimised program up; the tray balloon's click brings it up maximised with the
// panel in sight.
TEST_F(PanelPowiadomien, NowyWpisPrzywracaZminimalizowanyProgramABalonPokazujePanel) {
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    o_->showMinimized();
    ASSERT_TRUE(czekajAz([&] { return o_->isMinimized(); }, 5000));
    o_->panelPowiadomien->DodajPowiadomienie(0, 5, QStringLiteral("Czujnik: Czujnik 5"), QStringLiteral("Drzwi "), 5);
    EXPECT_TRUE(czekajAz([&] { return !o_->isMinimized() && o_->isVisible(); }, 5000));
    EXPECT_TRUE(o_->PanelPowiadomienia->isHidden()) << "the entry alone does not open the panel";

    o_->showMinimized();
    ASSERT_TRUE(czekajAz([&] { return o_->isMinimized(); }, 5000));
    emit o_->panelPowiadomien->balonKlikniety();
    EXPECT_TRUE(czekajAz([&] { return !o_->isMinimized() && o_->isVisible(); }, 5000));
    EXPECT_TRUE(o_->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(o_->PanelPowiadomienia->isVisible());
    EXPECT_TRUE(toSamObraz(o_->ImageAlarmPow->icon(), o_->alarmonpict));
}
}  // namespace

