// A thread that names its stop condition (as the polling thread does) against the wired-device
// simulator: once the condition holds, a read waiting on a silent device ends at once and no further
// try follows, while an answer already coming in is read whole; an exchange started after the stop
// sends nothing; and a thread that names no condition (a window's) keeps the line as before. A write
// whose answer the caller stores (ProbyDoKonca) waits out the try in hand whatever the stop, and only
// then takes no further try.

#include "ponowqvt.h"
#include "ponawianie.h"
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

// A QVT sensor's new bus address, which the sensor takes at once and answers from its old one: the
// caller must learn whether it took it, or the row loses the sensor. The stop comes 250 ms after the
// request reached the sensor, or before the call (stopPrzed).
struct PrzypadekZapisu {
    const char* opis;
    bool doKonca;         // the write runs under ProbyDoKonca
    bool stopPrzed;       // the stop holds before the call
    int opoznienieMs;     // the answer's delay; -1: the sensor keeps silent
    KodWynikuKomunikacji kod;
    size_t zadania;       // requests the sensor got
};

TEST_F(PrzerwanieWymian, ZapisKtoregoOdpowiedzWchodziDoWierszaKonczyProbe) {
    const PrzypadekZapisu tabela[] = {
        {"answer late, within the try", true, false, 500, Kod::OK, 1},
        {"the same without ProbyDoKonca: the wait is cut", false, false, 500, Kod::Zamykanie, 1},
        {"silent: the try's whole time-out, no further try", true, false, -1, Kod::BrakOdpowiedzi, 1},
        {"stop before the call (a read-back after a failed write): one try", true, true, 0, Kod::OK, 1},
    };
    int stary = 10;
    for (const PrzypadekZapisu& p : tabela) {
        SCOPED_TRACE(p.opis);
        sim.wyczyscOdebrane();
        stary += 2;
        const int nowy = stary + 1;
        model->dodaj(stary, RodzajPrzewodowy::QVT);
        // A silent try costs a time-out long enough to tell from the cut (200 ms and a step).
        const int czasProby = p.opoznienieMs < 0 ? 700 : Cierpliwie;
        czasOdczytu(czasProby);
        if (p.opoznienieMs < 0)
            sim.nastepneOdpowiedzi(10, [](devsim::Odpowiedz& o) { o.cisza = true; });
        else
            sim.nastepneOdpowiedzi(1, [&](devsim::Odpowiedz& o) { o.opoznienieMs = p.opoznienieMs; });
        std::atomic<bool> stop{p.stopPrzed};
        KodWynikuKomunikacji kod = -1;
        long long ms = -1;
        std::thread t([&] {
            const WarunekPrzerwaniaWatku warunek([&] { return stop.load(); });
            ms = Czas([&] {
                if (p.doKonca) {
                    const ProbyDoKonca doKonca;
                    kod = ZapiszAdresQVTPonow(uint8_t(stary), uint8_t(nowy), trans);
                } else {
                    kod = ZapiszAdresQVTPonow(uint8_t(stary), uint8_t(nowy), trans);
                }
            });
        });
        if (!p.stopPrzed) {
            ASSERT_TRUE(sim.czekajNaZadania(1, CzasOdpowiedzi(5000)));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            stop = true;
        }
        t.join();
        EXPECT_EQ(kod, p.kod);
        // The sensor took the address in every case: only the caller's knowledge differs.
        EXPECT_TRUE(model->jest(nowy));
        EXPECT_FALSE(model->jest(stary));
        EXPECT_FALSE(sim.czekajNaZadania(p.zadania + 1, 300)) << "a further try";
        EXPECT_EQ(sim.odebrane().size(), p.zadania);
        if (p.opoznienieMs < 0) EXPECT_GE(ms, czasProby - 5) << "the silent try was cut";
    }
}
}  // namespace
