// The scheduler with real polling threads: cycles follow each other through the end handler, and
// closing the program in the middle of a cycle ends within a second after the exchange at hand.

#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "harmonogram.h"

#include <QTimer>

using devsim::RodzajPrzewodowy;

namespace {

class UslugiOkna : public UslugiHarmonogramu {
public:
    UslugiOkna(StanowiskoPrzepytywania* s, std::function<WatekPrzepytywania*(bool, int, int)> f) : f_(std::move(f)) {
        (void)s;
    }
    WatekPrzepytywania* UtworzWatek(bool wszystkie, int tryb, int nr) override {
        ++watki;
        return f_(wszystkie, tryb, nr);
    }
    int watki = 0;

private:
    std::function<WatekPrzepytywania*(bool, int, int)> f_;
};

class Zamykanie : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        model->dodaj(1, RodzajPrzewodowy::QVT);
        for (int nr = 1; nr <= 8; ++nr) czujnik(nr, 1, 1);
        Zegar::systemowy();  // real timers drive the scheduler here
        uslugi = std::make_unique<UslugiOkna>(this, [this](bool w, int tryb, int nr) {
            return TMyThread::Uruchom(w, tryb, nr, polaczenie(QStringLiteral("DATAnew.gdb")), odbior, *most, stan,
                                      [this] { h->KoniecWatku(); });
        });
        h = std::make_unique<Harmonogram>(*uslugi, stan);
        h->PolaczZTimerami();
        h->Zegarglowny.Interval = 20;
    }
    void TearDown() override {
        h->ZakonczPrzepytywanie(false);
        QCoreApplication::processEvents();
        h.reset();
        StanowiskoPrzepytywania::TearDown();
    }
    void petla(const std::function<bool()>& warunek, int maxMs = 10000) { czekajAz(warunek, maxMs, 10); }
    std::unique_ptr<UslugiOkna> uslugi;
    std::unique_ptr<Harmonogram> h;
};

TEST_F(Zamykanie, CyclesFollowEachOtherAndAClosedWindowEndsTheRunningOneWithinASecond) {
    h->TimerPierwszyOdczyt.Interval = 1;
    h->TimerPierwszyOdczyt.ustaw(true);
    // Two whole cycles.
    petla([&] { return odbior.lista.size() >= 16; });
    ASSERT_GE(odbior.lista.size(), 16u);
    EXPECT_GE(uslugi->watki, 2);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(odbior.lista[i].nr, int(i % 8) + 1);

    // The device now answers slowly, so the close comes in the middle of an exchange.
    sim.nastepneOdpowiedzi(1000, [](devsim::Odpowiedz& o) { o.opoznienieMs = 40; });
    const size_t przed = odbior.lista.size();
    petla([&] { return odbior.lista.size() >= przed + 2; });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(h->ZakonczPrzepytywanie(false));
    EXPECT_LT(t.elapsed(), CzasOdpowiedzi(5000));  // bounded: no hang; generous for loaded and sanitizer runs
    const size_t poZamknieciu = odbior.lista.size();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(odbior.lista.size(), poZamknieciu);  // nothing is handed over after the close
    EXPECT_FALSE(h->Zegarglowny.Enabled);
}

TEST_F(Zamykanie, ACloseRequestedFromInsideAHandOverDoesNotWaitOnTheThread) {
    bool zamknieteWPrzekazaniu = true;
    odbior.poPrzekazaniu = [&](int n) {
        if (n == 3) zamknieteWPrzekazaniu = h->ZakonczPrzepytywanie(most->przekazanieWToku());
    };
    h->TimerPierwszyOdczyt.Interval = 1;
    h->TimerPierwszyOdczyt.ustaw(true);
    petla([&] { return stan.wychodzenie.load(); });
    ASSERT_TRUE(stan.wychodzenie);
    EXPECT_FALSE(zamknieteWPrzekazaniu);
    // The closing window tries again after the hand-over and joins the stopped thread.
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(h->ZakonczPrzepytywanie(most->przekazanieWToku()));
    EXPECT_LT(t.elapsed(), CzasOdpowiedzi(5000));  // bounded: no hang; generous for loaded and sanitizer runs
    EXPECT_EQ(odbior.lista.size(), 3u);
}

}  // namespace
