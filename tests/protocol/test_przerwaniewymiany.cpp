// A thread that names its stop condition (as the polling thread does) against the wired-device
// simulator: once the condition holds, a read waiting on a silent device ends at once and no further
// try follows, while an answer already coming in is read whole; an exchange started after the stop
// sends nothing; and a thread that names no condition (a window's) keeps the line as before.

#include "ponowqvt.h"
#include "przerwaniewymiany.h"
#include "stanowiskoprzewodowe.h"

#include <atomic>
#include <thread>

using devsim::RodzajPrzewodowy;

namespace {
class PrzerwanieWymian : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        model->dodaj(1, RodzajPrzewodowy::QVT);
        model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    }

    struct Wynik {
        KodWynikuKomunikacji kod = -1;
        double temperatura = 0;
        long long msPoWarunku = -1;  // from the moment the condition held to the read's end
    };
    // A read of the sensor at `adres` on a thread of its own whose condition comes to hold `poMs` ms
    // after the request reached the device, or (poMs < 0) already before the read.
    Wynik czytajPrzerywany(int adres, int poMs) {
        std::atomic<bool> stop{poMs < 0};
        std::atomic<long long> koniecNs{0};
        Wynik w;
        std::thread t([&] {
            const WarunekPrzerwaniaWatku warunek([&] { return stop.load(); });
            TDaneQVT d;
            w.kod = OdczytajCzujnikQVTPonow(d, uint8_t(adres), 1, trans, false);
            w.temperatura = d.temperatura;
            koniecNs = std::chrono::steady_clock::now().time_since_epoch().count();
        });
        auto odWarunku = std::chrono::steady_clock::now();
        if (poMs >= 0) {
            sim.czekajNaZadania(1, CzasOdpowiedzi(5000));
            std::this_thread::sleep_for(std::chrono::milliseconds(poMs));
            odWarunku = std::chrono::steady_clock::now();
            stop = true;
        }
        t.join();
        w.msPoWarunku = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::duration(koniecNs.load()) - odWarunku.time_since_epoch())
                            .count();
        return w;
    }
};

TEST_F(PrzerwanieWymian, CiszaUrzadzeniaKonczySieOdRazuBezKolejnejProby) {
    // The device at 9 never answers: a try would wait a whole second or more, three of them.
    const Wynik w = czytajPrzerywany(9, 300);
    EXPECT_EQ(w.kod, Kod::Zamykanie);
    EXPECT_LT(w.msPoWarunku, CzasCiszy(150));
    EXPECT_FALSE(sim.czekajNaZadania(2, 300)) << "no further try";
    // The window's own exchange, on a thread that names no condition, goes through.
    TDaneQVT d;
    EXPECT_EQ(OdczytajCzujnikQVTPonow(d, 1, 1, trans, false), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, 21.5);
}

TEST_F(PrzerwanieWymian, PoZatrzymaniuNicNieWychodziNaLinie) {
    const Wynik w = czytajPrzerywany(1, -1);
    EXPECT_EQ(w.kod, Kod::Zamykanie);
    EXPECT_FALSE(sim.czekajNaZadania(1, 300));
}

// An answer that has begun when the condition comes to hold is read whole: the device pauses after
// its first bytes, and the gap it leaves stays inside the interval allowed between two bytes.
TEST_F(PrzerwanieWymian, OdpowiedzWToku) {
    // The whole read may take a second (S); the gap stays inside the interval.
    Ustawienia().ReadInterval = 1000;
    kom->UstawParametry();
    std::atomic<bool> stop{false};
    sim.nastepneOdpowiedzi(1, [&](devsim::Odpowiedz& o) {
        o.przerwaPoBajcie = 3;
        o.przerwaMs = 600;
    });
    KodWynikuKomunikacji kod = -1;
    double temperatura = 0;
    std::thread t([&] {
        const WarunekPrzerwaniaWatku warunek([&] { return stop.load(); });
        TDaneQVT d;
        kod = OdczytajCzujnikQVTPonow(d, 1, 1, trans, false);
        temperatura = d.temperatura;
    });
    sim.czekajNaZadania(1, CzasOdpowiedzi(5000));
    // Inside the pause after the first bytes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    t.join();
    EXPECT_EQ(kod, Kod::OK);
    EXPECT_DOUBLE_EQ(temperatura, 21.5);
    EXPECT_EQ(sim.odebrane().size(), 1u);
}
}  // namespace
