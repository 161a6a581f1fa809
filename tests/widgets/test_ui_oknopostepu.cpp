// The shared progress window: gauge, caption, showing and the cancel flag.

#include "aplikacja_testowa.h"
#include "oknopostepu.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TEST(OknoPostepu, UstawPostepPokazujeOknoZPozycjaMaksimumINapisem) {
    TpasekPostepu* okno = PasekPostepu();
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(PasekPostepu(), okno);  // one window for the run
    okno->hide();
    EXPECT_TRUE(okno->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(okno->windowFlags() & Qt::WindowType_Mask, Qt::Tool);

    UstawPostep(3, 12, QStringLiteral("Archiwizacja"));
    EXPECT_TRUE(okno->isVisible());
    EXPECT_EQ(okno->Gauge1->maximum(), 12);
    EXPECT_EQ(okno->Gauge1->value(), 3);
    EXPECT_EQ(okno->Label1->text(), QStringLiteral("Archiwizacja"));

    const struct {
        int poz, maks, pokazana;
    } przypadki[] = {{12, 12, 12}, {20, 12, 12}, {-5, 12, 0}, {0, 0, 0}, {7, 1000, 7}};
    for (const auto& p : przypadki) {
        UstawPostep(p.poz, p.maks, QString::number(p.maks));
        EXPECT_EQ(okno->Gauge1->value(), p.pokazana) << p.poz << "/" << p.maks;
        EXPECT_EQ(okno->Label1->text(), QString::number(p.maks));
    }
    // A range of 0..0 would make the bar a busy indicator.
    UstawPostep(0, 0, QString());
    EXPECT_GT(okno->Gauge1->maximum(), okno->Gauge1->minimum());
    okno->hide();
}

TEST(OknoPostepu, AnulujUstawiaTylkoFlageKoniec) {
    TpasekPostepu* okno = PasekPostepu();
    okno->koniec = false;
    UstawPostep(1, 10, QStringLiteral("Eksport"));
    EXPECT_EQ(okno->SpeedButton1->text(), QStringLiteral("Anuluj"));
    okno->SpeedButton1->click();
    EXPECT_TRUE(okno->koniec);
    EXPECT_TRUE(okno->isVisible());  // the operation hides it, not the button
    // A loop that tests the flag between its steps stops at the next step.
    okno->koniec = false;
    int krokow = 0;
    for (int i = 0; i < 10 && !okno->koniec; ++i) {
        UstawPostep(i, 10, QString());
        ++krokow;
        if (i == 3) okno->SpeedButton1->click();
    }
    EXPECT_EQ(krokow, 4);
    okno->hide();
}
