// The non-modal notice: created once, text changed in place, widened but never narrowed, hidden by a
// click, freed by the caller.

#include "aplikacja_testowa.h"
#include "komunikatniemodalny.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
// The notice is one window for the whole program, so each test has to give it back. Otherwise the
// next test would find it existing, with the width and text left by the previous one. The call
// also works when the test has already freed the window.
class KomunikatNiemodalny : public ::testing::Test {
protected:
    void TearDown() override { ZamknijKomunikatNiemodalny(); }
};
}  // namespace

TEST_F(KomunikatNiemodalny, PokazujeBezCzekaniaZTytulemKoloremIStylem) {
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."), Qt::red, StylPogrubiony | StylKursywa);
    ASSERT_TRUE(IstniejeKomunikatNiemodalny());
    TFKomunikat* okno = FKomunikat();
    EXPECT_TRUE(okno->isVisible());
    EXPECT_FALSE(okno->isModal());
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Pavona-SOFT"));
    EXPECT_TRUE(okno->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(okno->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("Proszę czekać..."));
    EXPECT_EQ(okno->Label1->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(okno->Label1->font().bold());
    EXPECT_TRUE(okno->Label1->font().italic());
    EXPECT_FALSE(okno->Label1->font().underline());
    // Centred.
    const QRect l = okno->Label1->geometry();
    // QRect::right() is the last pixel inside, hence the extra 1. In a window 200 wide with a
    // label at 25 and 150 wide, right() is 174 and the right margin is 200 - 174 - 1 = 25. An odd
    // remainder may leave one pixel of difference.
    EXPECT_LE(std::abs(l.left() - (okno->width() - l.right() - 1)), 1);
    EXPECT_LE(std::abs(l.top() - (okno->height() - l.bottom() - 1)), 1);
    EXPECT_GE(okno->width(), l.width() + 50);
}

TEST_F(KomunikatNiemodalny, DrugiePokazanieZmieniaTekstWMiejscuIOknoNieMaleje) {
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    TFKomunikat* okno = FKomunikat();
    // Kept for comparison, because the same window is changed in place by the next call.
    const int poczatkowa = okno->width();

    const QString dlugi = QStringLiteral("Trwa odczyt konfiguracji centralki, proszę czekać na zakończenie operacji...");
    PokazKomunikatNiemodalny(dlugi, Qt::blue);
    EXPECT_EQ(FKomunikat(), okno);  // the same window
    EXPECT_EQ(okno->Label1->text(), dlugi);
    const int szeroka = okno->width();
    EXPECT_GT(szeroka, poczatkowa);
    // Once the text decides the width, the window is exactly 50 wider than its label. The short
    // text above is only checked for at least that much.
    EXPECT_EQ(szeroka, okno->Label1->width() + 50);

    PokazKomunikatNiemodalny(QStringLiteral("OK"));
    EXPECT_EQ(FKomunikat(), okno);
    EXPECT_EQ(okno->width(), szeroka);  // a narrower text keeps the wider window
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("OK"));
    // A call without a colour goes back to black and does not keep the blue of the previous call.
    EXPECT_EQ(okno->Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    const QRect l = okno->Label1->geometry();
    // The label has shrunk while the window has not, so it must be centred anew in the wider
    // window.
    EXPECT_LE(std::abs(l.left() - (okno->width() - l.right() - 1)), 1);
}

TEST_F(KomunikatNiemodalny, KlikniecieUkrywaZwolnienieKonczyAKolejnePokazanieTworzyNowe) {
    PokazKomunikatNiemodalny(QStringLiteral("Proszę czekać..."));
    TFKomunikat* okno = FKomunikat();
    QMouseEvent klik(QEvent::MouseButtonPress, QPointF(3, 3), okno->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    // The press alone hides the window; no release is sent.
    QApplication::sendEvent(okno, &klik);
    EXPECT_TRUE(okno->isHidden());
    EXPECT_TRUE(IstniejeKomunikatNiemodalny());  // hidden, not freed

    PokazKomunikatNiemodalny(QStringLiteral("Jeszcze raz"));
    EXPECT_EQ(FKomunikat(), okno);
    EXPECT_TRUE(okno->isVisible());

    ZamknijKomunikatNiemodalny();
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    // From here on okno points to a freed window and must not be used again.
    EXPECT_EQ(FKomunikat(), nullptr);
    ZamknijKomunikatNiemodalny();  // nothing left to free

    PokazKomunikatNiemodalny(QStringLiteral("Nowy"));
    ASSERT_TRUE(IstniejeKomunikatNiemodalny());
    EXPECT_TRUE(FKomunikat()->isVisible());
    // A caller may also free the window directly.
    delete FKomunikat();
    // The existence check notices a window deleted behind its back, so the TearDown that follows
    // finds nothing to free.
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}
