#pragma once
// Test bench of the wired families: the device simulator with the wired-device model on a
// pseudo-terminal mapped to COM1, a communication object, a fixed clock, and read time-outs that are
// long while the device answers and short where a test makes it keep silent.

#include "czasodpowiedzi.h"
#include "komunikacja.h"
#include "ponawianie.h"
#include "modelprzewodowe.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "zegar.h"

#include <functional>
#include <gtest/gtest.h>

#include <chrono>

class StanowiskoPrzewodowe : public ::testing::Test {
protected:
    // S ("timeoutStand") for the tests: a silent device costs S ms per try.
    static constexpr int S = 60;
    // The read time-out while the device answers: an answer ends the read as soon as it is whole, so a
    // long time-out costs nothing, and a loaded machine's late answer is neither taken for silence nor
    // read as the answer to the next try.
    static inline const int Cierpliwie = CzasOdpowiedzi();

    void SetUp() override {
        Ustawienia().timeoutStand = Cierpliwie;
        Ustawienia().TotalMultipler = 0;
        Ustawienia().ReadInterval = 20;
        kom = std::make_unique<TFkomunikacja>();
        kom->UstawParametry();
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        model = std::make_shared<devsim::ModelPrzewodowe>();
        sim.ustawModel(model);
        Zegar::ustaw(teraz);
    }
    void TearDown() override {
        Zegar::systemowy();
        WyczyscMapePortow();
        Ustawienia().timeoutStand = 4000;
        Ustawienia().TotalMultipler = 2;
        Ustawienia().ReadInterval = 500;
    }

    // Milliseconds that f takes.
    template <class F>
    static long long Czas(F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    }
    // Silence is waited out `czasCiszy` ms per try (S unless a bench needs longer), for the entry points
    // (which read the setting at each call) and for the commands called on `kom` directly (which read
    // its port).
    void KrotkiCzasOdczytu() { czasOdczytu(czasCiszy); }
    // Back to the long read time-out once the device answers again.
    void DlugiCzasOdczytu() { czasOdczytu(Cierpliwie); }
    void czasOdczytu(int ms) {
        Ustawienia().timeoutStand = ms;
        kom->UstawParametry();
    }
    // The device keeps silent on the next n requests.
    void Milczy(int n) {
        KrotkiCzasOdczytu();
        sim.nastepneOdpowiedzi(n, [](devsim::Odpowiedz& o) { o.cisza = true; });
    }
    // The next n answers carry a damaged CRC.
    void ZlyCRC(int n) {
        sim.nastepneOdpowiedzi(n, [](devsim::Odpowiedz& o) { o.zlyCRC = true; });
    }

    // The four behaviours every retrying entry point shares, for a call and its group: success at the
    // first try with the group's read time-out left in the port; damaged answers costing every try and
    // its pause (the last result returned); a silent device costing every read time-out; a bad answer
    // followed by a good one.
    void PierwszaProbaUdana(const std::function<int()>& wywolaj, const GrupaPonawiania& g) {
        EXPECT_EQ(wywolaj(), Kod::OK);
        EXPECT_EQ(sim.odebrane().size(), 1u);
        EXPECT_EQ(kom->ComPort1.stalaOdczytu, CzasOdczytuReguly(g, Ustawienia().timeoutStand));
    }
    int UszkodzoneOdpowiedzi(const std::function<int()>& wywolaj, const GrupaPonawiania& g) {
        ZlyCRC(10);
        int wynik = 0;
        const long long ms = Czas([&] { wynik = wywolaj(); });
        sim.czekajNaZadania(size_t(g.proby), CzasOdpowiedzi(5000));  // the simulator's thread may lag on a loaded machine
        EXPECT_EQ(int(sim.odebrane().size()), g.proby);
        EXPECT_GE(ms, g.proby * g.pauzaMs - 2);
        return wynik;
    }
    void MilczenieKosztujeCzasOdczytu(const std::function<int()>& wywolaj, const GrupaPonawiania& g) {
        Milczy(10);
        int wynik = 0;
        const long long ms = Czas([&] { wynik = wywolaj(); });
        EXPECT_EQ(wynik, Kod::BrakOdpowiedzi);
        sim.czekajNaZadania(size_t(g.proby), CzasOdpowiedzi(5000));
        EXPECT_EQ(int(sim.odebrane().size()), g.proby);
        const int minimum = g.proby * (CzasOdczytuReguly(g, Ustawienia().timeoutStand) + g.pauzaMs);
        EXPECT_GE(ms, minimum - 5);
        EXPECT_LT(ms, minimum + 3000);
    }
    void ZlaOdpowiedzPotemDobra(const std::function<int()>& wywolaj, const GrupaPonawiania& g) {
        ZlyCRC(1);
        int wynik = 0;
        const long long ms = Czas([&] { wynik = wywolaj(); });
        EXPECT_EQ(wynik, Kod::OK);
        EXPECT_EQ(sim.odebrane().size(), 2u);
        EXPECT_GE(ms, g.pauzaMs - 2);
    }

    const QDateTime teraz{QDate(2024, 6, 10), QTime(8, 30, 0)};
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    std::unique_ptr<TFkomunikacja> kom;
    TParamTrans trans{0, 6, 0, 0};
    int czasCiszy = S;
};

// One entry point of a family, called with the transmission parameters its test gives.
struct PunktWejsciaRodziny {
    const char* nazwa;
    std::function<int(TParamTrans)> wywolaj;
};

// The four retry cases of every entry point of a family, run on the family's stand (a fixture derived
// from StanowiskoPrzewodowe) over the table `punkty`: the first try succeeds, damaged answers use every
// try and pause, silence costs the rule's read time-out per try, and a bad answer then a good one
// succeeds. A macro, since gtest needs a concrete fixture per suite.
#define PAVONA_PUNKTY_WEJSCIA_RODZINY(Zestaw, Stanowisko, punkty)                                                   \
    class Zestaw : public Stanowisko, public ::testing::WithParamInterface<PunktWejsciaRodziny> {                  \
    protected:                                                                                                      \
        void SetUp() override {                                                                                     \
            Stanowisko::SetUp();                                                                                    \
            const auto litera = GrupaPunktuWejscia(QString::fromLatin1(GetParam().nazwa));                          \
            ASSERT_TRUE(litera.has_value()) << GetParam().nazwa;                                                    \
            grupa = *GrupaZLitery(*litera);                                                                         \
        }                                                                                                           \
        GrupaPonawiania grupa{};                                                                                    \
    };                                                                                                              \
    TEST_P(Zestaw, UdajeSieZaPierwszymRazem) { PierwszaProbaUdana([&] { return GetParam().wywolaj(trans); }, grupa); } \
    TEST_P(Zestaw, UszkodzoneOdpowiedziWszystkieProbyIPauzy) {                                                      \
        EXPECT_EQ(UszkodzoneOdpowiedzi([&] { return GetParam().wywolaj(trans); }, grupa), Kod::BladCRC);            \
    }                                                                                                               \
    TEST_P(Zestaw, MilczenieKosztujeCzasOdczytuKazdejProby) {                                                       \
        if (CzasOdczytuReguly(grupa, S) > 500) GTEST_SKIP() << "a fixed long time-out; the damaged-answer case covers it"; \
        MilczenieKosztujeCzasOdczytu([&] { return GetParam().wywolaj(trans); }, grupa);                             \
    }                                                                                                               \
    TEST_P(Zestaw, ZlaOdpowiedzPotemDobra) { ZlaOdpowiedzPotemDobra([&] { return GetParam().wywolaj(trans); }, grupa); } \
    INSTANTIATE_TEST_SUITE_P(Wszystkie, Zestaw, ::testing::ValuesIn(punkty),                                        \
                             [](const ::testing::TestParamInfo<PunktWejsciaRodziny>& i) { return std::string(i.param.nazwa); })
