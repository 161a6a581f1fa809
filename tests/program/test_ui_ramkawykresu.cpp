// The main chart frame in the assembled program's main window: its enlarge and restore pictures, the
// enlarged frame over the tiles, and the caption of the chart's switch.

#include "uzytkownikprogramu.h"

#include "framepod.h"

#include <QImage>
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

// The switch's caption says whether the chart is shown: "Wykres" while it is, "Wykres (wył.)" while it
// is not (the program started without tiles switches it off; tiles placed since and the switch clicked
// show the chart).
TEST_F(RamkaWykresu, PodpisPrzelacznikaMowiCzyWykresJestPokazany) {
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    QWidget* ramka = o_->FrameWykres;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(o_->ImgWykresonoff->text(),
                  ramka->isVisible() ? QStringLiteral("Wykres") : QString::fromUtf8("Wykres (wył.)"))
            << "click " << i;
        EXPECT_EQ(o_->ImgWykresonoff->property("tag").toInt(), ramka->isVisible() ? 1 : 0);
        QTest::mouseClick(o_->ImgWykresonoff, Qt::LeftButton);
    }
}

// Enlarged, the frame covers the tiles whole: the page drawn where the frame lies is the frame alone,
// its top strip (title and range buttons) included.
TEST_F(RamkaWykresu, PowiekszonaRamkaZakrywaKafle) {
    o_->UstawWygladCzujnikow(3);
    pokaz();
    ASSERT_FALSE(HasFatalFailure());
    if (o_->FrameWykres->isHidden()) QTest::mouseClick(o_->ImgWykresonoff, Qt::LeftButton);
    QWidget* ramka = o_->FrameWykres;
    ASSERT_TRUE(ramka->isVisible());
    TFramepod* strona = o_->AktywnaStrona();
    ASSERT_NE(strona, nullptr);
    if (ramka->property("tag").toInt() == 0) QTest::mouseClick(o_->imgmaks, Qt::LeftButton);
    ASSERT_EQ(ramka->property("tag").toInt(), 1);
    QCoreApplication::processEvents();
    // Tiles lie under the frame's top strip.
    const QRect pasek(ramka->x(), ramka->y(), ramka->width(), 60);
    int podPaskiem = 0;
    for (TOknoPodglad2* k : o_->listaOkien)
        if (QRect(k->mapTo(strona, QPoint(0, 0)), k->size()).intersects(pasek)) ++podPaskiem;
    ASSERT_GT(podPaskiem, 0);
    const QImage widok = strona->grab(ramka->geometry()).toImage();
    const QImage sama = ramka->grab().toImage();
    ASSERT_EQ(widok.size(), sama.size());
    int inne = 0;
    for (int y = 0; y < widok.height(); ++y)
        for (int x = 0; x < widok.width(); ++x)
            if (widok.pixel(x, y) != sama.pixel(x, y)) ++inne;
    EXPECT_EQ(inne, 0) << "pixels of the tiles show through the enlarged frame";
}
}  // namespace
