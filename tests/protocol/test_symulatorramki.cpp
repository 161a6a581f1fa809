// How the device simulator cuts what arrives on its line into requests. Requests that reach it in
// one read (its thread lagged behind a retry) must still count as separate requests, and a frame that
// arrives in pieces must not be cut early; the retry tests of every family count on both.

#include "czasodpowiedzi.h"
#include "crc16modbus.h"
#include "portszeregowy.h"
#include "symulator.h"

#include <gtest/gtest.h>
#include <chrono>
#include <thread>

namespace {

using devsim::Ramka;
using devsim::ZHex;

QByteArray ZCRC(QByteArray r) {
    DodajCRC(r);
    return r;
}

struct Przypadek {
    const char* nazwa;
    std::vector<QByteArray> kawalki;  // written one after another, 10 ms apart
    std::vector<QByteArray> zadania;  // the requests the simulator must record
};

class SymulatorRamki : public ::testing::TestWithParam<Przypadek> {};

TEST_P(SymulatorRamki, ZadaniaWedlugRamekNieWedlugOdczytow) {
    using Zegar = std::chrono::steady_clock;
    // The line stays silent between two pieces at most from the start of one write to the end of the
    // next. Only while that stays under the simulator's 30 ms gap must the pieces make one frame; a
    // writer held up longer by a loaded machine really left a gap, so that attempt starts again.
    constexpr auto najdluzejMiedzyKawalkami = std::chrono::milliseconds(25);
    for (int proba = 0; proba < 50; ++proba) {
        devsim::Symulator sim;
        PortPosix linia;  // the program's side of the line
        ASSERT_TRUE(linia.otworz(sim.sciezkaPortu(), 9600, UstawieniaPortu{}));
        bool wCzasie = true;
        Zegar::time_point poczatekPoprzedniego{};
        for (size_t i = 0; i < GetParam().kawalki.size(); ++i) {
            const QByteArray& k = GetParam().kawalki[i];
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto poczatek = Zegar::now();
            ASSERT_EQ(linia.zapisz(k), k.size());
            if (i > 0 && Zegar::now() - poczatekPoprzedniego >= najdluzejMiedzyKawalkami) wCzasie = false;
            poczatekPoprzedniego = poczatek;
        }
        if (!wCzasie) continue;
        const auto oczekiwane = GetParam().zadania;
        EXPECT_TRUE(sim.czekajNaZadania(oczekiwane.size(), CzasOdpowiedzi(5000)));
        // Past the simulator's 30 ms gap: nothing more may come of what was written.
        std::this_thread::sleep_for(std::chrono::milliseconds(CzasCiszy(100)));
        EXPECT_EQ(sim.odebrane(), oczekiwane);
        return;
    }
    FAIL() << "in 50 attempts the pieces were never written within 25 ms of each other";
}

const QByteArray A = Ramka(1, 0x30, 0x01, QByteArray("\x00\x10", 2));
const QByteArray B = Ramka(2, 0x30, 0x02, QByteArray(20, '\x55'));
const QByteArray M = ZCRC(ZHex("070301000001"));  // Modbus: read one register
const QByteArray BezDlugosci("\xAA\x01\x02", 3);

INSTANTIATE_TEST_SUITE_P(
    Przypadki, SymulatorRamki,
    ::testing::Values(Przypadek{"dwie_ramki_w_jednym_zapisie", {A + B}, {A, B}},
                      Przypadek{"trzy_ramki_w_jednym_zapisie", {A + A + B}, {A, A, B}},
                      Przypadek{"modbus_i_ramka_z_dlugoscia", {M + A}, {M, A}},
                      Przypadek{"ramka_potem_bajty_bez_dlugosci", {A + BezDlugosci}, {A, BezDlugosci}},
                      Przypadek{"ramka_w_kawalkach", {B.left(3), B.mid(3, 10), B.mid(13)}, {B}},
                      Przypadek{"bajty_bez_dlugosci_po_przerwie", {BezDlugosci}, {BezDlugosci}}),
    [](const ::testing::TestParamInfo<Przypadek>& i) { return std::string(i.param.nazwa); });

}  // namespace
