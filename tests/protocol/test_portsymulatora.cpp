// The tests' port that learns a simulated device's silence from the simulator: a request the device
// leaves unanswered ends its read at once with the result of a time-out, every answer (late, damaged)
// is read as the real port reads it, and bytes that reach the line past such a port make every read
// wait its whole time-out again.

#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "komunikacja.h"
#include "portsymulatora.h"
#include "ramkaurzadzenia.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QElapsedTimer>
#include <deque>
#include <mutex>
#include <gtest/gtest.h>

using devsim::Odpowiedz;

namespace {

class CiszaZSymulatora : public ::testing::Test {
protected:
    void SetUp() override {
        WyczyscMapePortow();
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        Ustawienia().TransmisjaNT = true;
        kom.ComPort1.interwalOdczytu = 60;
        kom.ComPort1.mnoznikOdczytu = 0;
        kom.UstawFabrykePortow([] { return std::make_unique<devsim::PortSymulatora>(); });
        // The status request of address 1 answered with a 9-byte frame, the fault of the case applied.
        sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("0146")), [this](const QByteArray&) {
                             Odpowiedz o;
                             o.bajty = devsim::Ramka(1, 'F', 0x64, QByteArray::fromHex("1234"));
                             std::lock_guard l(blokadaKolejnych);
                             if (!kolejne.empty()) {
                                 kolejne.front()(o);
                                 kolejne.pop_front();
                             } else if (usterka) {
                                 usterka(o);
                             }
                             return o;
                         }});
    }
    void TearDown() override {
        WyczyscMapePortow();
        Ustawienia().TransmisjaNT = false;
    }
    // One exchange with the given read time-out: its result and how long it took.
    std::pair<int, qint64> wymiana(int msCzasu) {
        kom.ComPort1.stalaOdczytu = msCzasu;
        TParamTrans p;
        p.port = 0;
        p.predkosc = 6;
        QByteArray odpowiedz;
        int odebrano = 0;
        QElapsedTimer t;
        t.start();
        const int w = kom.WyslijRamke(ZbudujRamke(1, 'F', 0x64), odpowiedz, 9, odebrano, p, false);
        return {w, t.elapsed()};
    }

    // The results of a run of exchanges (each with its read time-out) through the given ports.
    std::vector<int> wyniki(bool zSymulatora, const std::vector<int>& czasy) {
        if (zSymulatora)
            kom.UstawFabrykePortow([] { return std::make_unique<devsim::PortSymulatora>(); });
        else
            kom.UstawFabrykePortow({});
        std::vector<int> w;
        for (int czas : czasy) w.push_back(wymiana(czas).first);
        return w;
    }

    devsim::Symulator sim;
    TFkomunikacja kom;
    std::function<void(Odpowiedz&)> usterka;
    std::mutex blokadaKolejnych;
    std::deque<std::function<void(Odpowiedz&)>> kolejne;  // the faults of the next requests, in turn
};

TEST_F(CiszaZSymulatora, CichyPrzedCzasemDajeWynikCzasu) {
    usterka = [](Odpowiedz& o) { o.cisza = true; };
    const int czas = CzasOdpowiedzi(20000);
    const auto [wynik, ms] = wymiana(czas);
    EXPECT_EQ(wynik, Kod::BrakOdpowiedzi);
    EXPECT_LT(ms, czas / 2);
    EXPECT_EQ(sim.odebrane().size(), 1u);
    // An answer that is cut to nothing is silence too.
    usterka = [](Odpowiedz& o) { o.obetnijDo = 0; };
    const auto [wynik2, ms2] = wymiana(czas);
    EXPECT_EQ(wynik2, Kod::BrakOdpowiedzi);
    EXPECT_LT(ms2, czas / 2);
}

TEST_F(CiszaZSymulatora, OdpowiedzPoznaIUszkodzonaCzytanaJakPrzezPort) {
    const struct {
        const char* opis;
        std::function<void(Odpowiedz&)> usterka;
        int wynik;
    } przypadki[] = {
        {"at once", {}, Kod::OK},
        {"late", [](Odpowiedz& o) { o.opoznienieMs = 300; }, Kod::OK},
        {"damaged", [](Odpowiedz& o) { o.zlyCRC = true; }, Kod::BladCRC},
        {"cut short", [](Odpowiedz& o) { o.obetnijDo = 5; }, Kod::KrotkaOdpowiedz},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        usterka = p.usterka;
        EXPECT_EQ(wymiana(CzasOdpowiedzi(5000)).first, p.wynik);
    }
}

TEST_F(CiszaZSymulatora, BajtySpozaTakichPortowPrzywracajaCalyCzas) {
    // The same request, silent, written first past these ports: the simulator reads more than they
    // counted, and its verdict on that request is no verdict on theirs.
    usterka = [](Odpowiedz& o) { o.cisza = true; };
    const int czas = 300;
    kom.UstawFabrykePortow({});
    ASSERT_EQ(wymiana(czas).first, Kod::BrakOdpowiedzi);
    kom.UstawFabrykePortow([] { return std::make_unique<devsim::PortSymulatora>(); });
    const auto [wynik, ms] = wymiana(czas);
    EXPECT_EQ(wynik, Kod::BrakOdpowiedzi);
    EXPECT_GE(ms, czas);
    EXPECT_EQ(sim.odebrane().size(), 2u);
}

// Where the answer comes too late, or where bytes of an earlier answer are still on their way, the
// port reads what the real port reads: the same results, run after run.
TEST_F(CiszaZSymulatora, PoznaOdpowiedzIOdpowiedzPoprzedniegoZadaniaJakPrzezPort) {
    const int krotki = CzasCiszy(100);
    const int dlugi = CzasOdpowiedzi(2000);
    const struct {
        const char* opis;
        std::vector<std::function<void(Odpowiedz&)>> usterki;
        std::vector<int> czasy;
        size_t odpowiedzi;  // answers the device writes
        std::vector<int> oczekiwane;
    } przypadki[] = {
        // The answer begins after the read's time: a time-out, however long the wait for it.
        {"answer after the time-out",
         {[&](Odpowiedz& o) { o.opoznienieMs = 10 * krotki; }, [](Odpowiedz& o) { o.cisza = true; }},
         {krotki, krotki},
         1,
         {Kod::BrakOdpowiedzi, Kod::BrakOdpowiedzi}},
        // The answer to the first request comes during the second read, whose request stays
        // unanswered: the real port reads it.
        {"late answer read by the next request",
         {[&](Odpowiedz& o) { o.opoznienieMs = 2 * krotki; }, [](Odpowiedz& o) { o.cisza = true; }},
         {krotki, dlugi},
         1,
         {Kod::BrakOdpowiedzi, Kod::OK}},
        // Half of the answer before the time-out, the rest after it.
        {"answer cut by the time-out",
         {[&](Odpowiedz& o) {
             o.przerwaPoBajcie = 4;
             o.przerwaMs = 5 * krotki;
         }},
         {krotki},
         1,
         {Kod::KrotkaOdpowiedz}},
    };
    kom.ComPort1.interwalOdczytu = 10 * krotki;  // only the read's whole time ends it
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        std::vector<int> w[2];
        for (bool zSymulatora : {false, true}) {
            {
                std::lock_guard l(blokadaKolejnych);
                kolejne.assign(p.usterki.begin(), p.usterki.end());
            }
            const size_t przed = sim.wyslaneOdpowiedzi();
            const size_t odebrane = sim.odebrane().size();
            w[zSymulatora] = wyniki(zSymulatora, p.czasy);
            // The device took every request of the run and its last answer is out before the next run.
            EXPECT_TRUE(czekajAz(
                [&] {
                    return sim.odebrane().size() >= odebrane + p.czasy.size() &&
                           sim.wyslaneOdpowiedzi() >= przed + p.odpowiedzi;
                },
                30000));
        }
        EXPECT_EQ(w[0], p.oczekiwane);
        EXPECT_EQ(w[1], w[0]);
    }
}

}  // namespace
