// The device search talks to the line beside its window: with the line silent, the program's loop
// goes on through every try of the direct search and of each controller family's search, and Escape
// during an exchange closes the window within 2 s with no try after it; a controller that answers the
// exchange Escape stopped still gets the end of the search.

#include "stanowiskoszukania.h"

#include "czasodpowiedzi.h"
#include "granicaprzestoju.h"
#include "modelradio.h"
#include "taktpetli.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

namespace {

class SzukanieWTle : public StanowiskoSzukania {
protected:
    struct Przebieg {
        int takty = 0;             // firings of a timer on the window's thread while the search was open
        qint64 przerwa = -1;       // the longest gap between two of them
        size_t przyEscape = 0;     // requests the line had got when Escape was pressed
        size_t poZamknieciu = 0;   // and when the window had closed
        qint64 escape = -1;        // from Escape to the window's close
        bool zamkniete = false;
    };

    // Opens the search as the program does; once `zapytan` requests have gone out and an exchange is
    // under way, Escape is pressed where the user's key goes.
    Przebieg szukajIEscape(int tryb, int nrCentralki, size_t zapytan) {
        Przebieg p;
        TaktPetli takt;
        QElapsedTimer odEscape;
        TFszukanieCzujnika* okno = nullptr;
        QTimer obserwator;
        QObject::connect(&obserwator, &QTimer::timeout, [&] {
            if (!okno || odEscape.isValid() || !okno->wymienia() || sim.odebrane().size() < zapytan) return;
            p.przyEscape = sim.odebrane().size();
            odEscape.start();
            QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : okno;
            QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(cel, &nacisk);
        });
        obserwator.start(5);
        UstawHakDialogow([&](QDialog& d) {
            if (wybierzCOM1(d)) return int(QDialog::Accepted);
            okno = &dynamic_cast<TFszukanieCzujnika&>(d);
            okno->show();
            okno->activateWindow();
            QObject::connect(okno, &QDialog::finished, [&] {
                if (odEscape.isValid()) p.escape = odEscape.elapsed();
                p.poZamknieciu = sim.odebrane().size();
                p.zamkniete = true;
            });
            EXPECT_TRUE(czekaj([&] { return !okno->isVisible(); }, 30000));
            // A window that missed Escape is closed all the same, so that the next case can run.
            if (okno->isVisible()) okno->Button1->click();
            czekaj([&] { return !okno->isVisible(); }, 120000);
            return okno->result();
        });
        PokazWyszukiwanie(lista, typ, tryb, 0, 0, nrCentralki, 0);
        p.takty = takt.ile();
        p.przerwa = takt.najdluzszaPrzerwa();
        return p;
    }
};

TEST_F(SzukanieWTle, MilczacaLiniaNieWstrzymujeProgramuAEscapeZamykaOknoBezKolejnejProby) {
    // An exchange's three silent tries take twice as long as the loop may stand still.
    ciszaKosztujeCzas(CiszaProbyPrzestoju(3));
    milknie(sim);
    struct Przypadek {
        const char* nazwa;
        int tryb;
        int typCentralki;  // -1: the direct search on the PC's line
    };
    const Przypadek przypadki[] = {
        {"direct search", 1, -1}, {"QVDL", 2, 0},      {"VIVO - Radio", 2, 1}, {"KLEMPOS", 2, 2},
        {"VIVO - VJ", 2, 8},      {"Omnibloc", 2, 12}, {"PAVONA PLUS", 2, 14},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        sql("delete from centralki");
        if (c.typCentralki >= 0) centralka(1, c.typCentralki, 1);
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        // Escape during the second try: a whole silent try has passed with the window open.
        const Przebieg p = szukajIEscape(c.tryb, c.typCentralki >= 0 ? 1 : 0, 2);
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the loop stood still";
        EXPECT_GE(p.przyEscape, 2u);
        ASSERT_GE(p.escape, 0) << "Escape came during an exchange";
        EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
        EXPECT_TRUE(p.zamkniete);
        EXPECT_EQ(p.poZamknieciu, p.przyEscape) << "a try was sent after Escape";
        EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
        EXPECT_TRUE(lista.isEmpty());
    }
}

// Escape during a page read the radio controller answers: the answer is taken, the pass goes no
// further, and the controller is still taken out of its test mode as on any close.
TEST_F(SzukanieWTle, EscapeWCzasieOdpowiedziZostawiaKoniecSzukania) {
    auto model = std::make_shared<devsim::ModelRadio>();
    model->dodaj(1);
    sim.ustawModel(model);
    // Every answer comes late enough for Escape to find the exchange under way, yet well before the
    // wait counts as silence.
    sim.nastepneOdpowiedzi(1000, [](devsim::Odpowiedz& o) { o.opoznienieMs = 120; });
    centralka(1, 1, 1);
    // The test mode at the start, then the first page of the first pass.
    const Przebieg p = szukajIEscape(2, 1, 2);
    ASSERT_GE(p.escape, 0);
    EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow());
    EXPECT_TRUE(p.zamkniete);
    EXPECT_EQ(p.poZamknieciu, p.przyEscape + 1) << "only the end of the test mode follows Escape";
    EXPECT_FALSE(model->stan(1).trybTestowy);
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
}

}  // namespace
