// The main chart frame's enlarge and restore pictures in the assembled program's main window.

#include "uzytkownikprogramu.h"

#include "framepod.h"

#include <QTest>
#include <QToolButton>

namespace {
class RamkaWykresu : public UzytkownikProgramu {
protected:
    void pokaz() {
        o_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
        QCoreApplication::processEvents();
    }
};
}  // namespace

namespace {
// ---- the chart frame ----

// The frame's enlarge picture puts the chart over the whole page (the tiles under it) and shows the
// restore picture; restore puts it back below the tiles, which are in sight again.
TEST_F(RamkaWykresu, PowiekszenieIPrzywrocenieZamieniajaRamkeWykresu) {
    o_->UstawWygladCzujnikow(5);
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    if (o_->FrameWykres->isHidden()) QTest::mouseClick(o_->ImgWykresonoff, Qt::LeftButton);
    ASSERT_TRUE(o_->FrameWykres->isVisible());
    TFramepod* strona = o_->AktywnaStrona();
    ASSERT_NE(strona, nullptr);
    QWidget* ramka = o_->FrameWykres;
    auto* maks = ramka->findChild<QToolButton*>(QStringLiteral("imgmaks"));
    auto* min = ramka->findChild<QToolButton*>(QStringLiteral("imgmin"));
    ASSERT_NE(maks, nullptr);
    ASSERT_NE(min, nullptr);
    const auto kafleZakryte = [&] {
        int zakryte = 0;
        for (TOknoPodglad2* k : o_->listaOkien)
            if (QRect(k->mapTo(strona, QPoint(0, 0)), k->size()).intersects(ramka->geometry())) ++zakryte;
        return zakryte;
    };
    int dol = 0;
    for (TOknoPodglad2* k : o_->listaOkien) dol = std::max(dol, k->mapTo(strona, QPoint(0, k->height())).y());
    ASSERT_GE(strona->height() - dol - 20, 200) << "room for the chart below the tiles";
    const QRect podKaflami(10, dol + 10, strona->width() - 20, strona->height() - dol - 20);
    // A frame that fell back over the tiles while the window was smaller comes back with its restore
    // picture.
    if (ramka->property("tag").toInt() != 0) {
        EXPECT_TRUE(min->isVisible());
        EXPECT_FALSE(maks->isVisible());
        QTest::mouseClick(min, Qt::LeftButton);
    }
    EXPECT_EQ(ramka->geometry(), podKaflami);
    EXPECT_TRUE(maks->isVisible());
    EXPECT_FALSE(min->isVisible());
    EXPECT_EQ(kafleZakryte(), 0);

    QTest::mouseClick(maks, Qt::LeftButton);
    EXPECT_EQ(ramka->geometry(), QRect(10, 10, strona->width() - 20, strona->height() - 10));
    EXPECT_EQ(ramka->property("tag").toInt(), 1);
    EXPECT_FALSE(maks->isVisible());
    EXPECT_TRUE(min->isVisible());
    EXPECT_EQ(kafleZakryte(), int(o_->listaOkien.size()));
    // The picture stays in the frame's corner, in reach over the chart.
    EXPECT_TRUE(ramka->rect().contains(min->geometry()));
    EXPECT_EQ(ramka->childAt(min->geometry().center()), min);

    QTest::mouseClick(min, Qt::LeftButton);
    EXPECT_EQ(ramka->property("tag").toInt(), 0);
    EXPECT_EQ(ramka->geometry(), podKaflami);
    EXPECT_TRUE(maks->isVisible());
    EXPECT_FALSE(min->isVisible());
    EXPECT_EQ(kafleZakryte(), 0);
}
}  // namespace
