// The main window on a 1366 x 768 screen after start-up, with a tile in each state: it fits the screen,
// keeps its buttons inside and shows its captions whole, and the tiles keep their states and colours.

#include "ekrantestowy.h"
#include "ekranpulpitu.h"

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

// The main chart under the tiles: see EkranPulpitu::sprawdzLegendeIHintWykresu.
TEST_F(EkranPulpitu, MainChartsLegendAndHintShowTheirTextsWhole) {
    sprawdzLegendeIHintWykresu(QStringLiteral("pulpit-wykres"));
}
