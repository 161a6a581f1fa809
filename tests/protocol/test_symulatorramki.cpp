// How the device simulator cuts what arrives on its line into requests. Requests that reach it in
// one read (its thread lagged behind a retry) must still count as separate requests, and a frame that
// arrives in pieces must not be cut early; the retry tests of every family count on both.

#include "crc16modbus.h"
#include "symulator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using devsim::Ramka;

QByteArray ModbusOdczyt(int adres, int rejestr) {
    QByteArray r;
    r.append(char(adres)).append(char(3)).append(char(rejestr >> 8)).append(char(rejestr & 0xFF));
    r.append(char(0)).append(char(1));
    DodajCRC(r);
    return r;
}

// The program's side of the line.
class Linia {
public:
    explicit Linia(const QString& sciezka) : fd_(::open(sciezka.toLocal8Bit().constData(), O_RDWR | O_NOCTTY)) {}
    ~Linia() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool otwarta() const { return fd_ >= 0; }
    void pisz(const QByteArray& b) { ASSERT_EQ(::write(fd_, b.constData(), size_t(b.size())), b.size()); }

private:
    int fd_;
};

struct Przypadek {
    const char* nazwa;
    std::vector<QByteArray> kawalki;  // written one after another, 10 ms apart
    std::vector<QByteArray> zadania;  // the requests the simulator must record
};

class SymulatorRamki : public ::testing::TestWithParam<Przypadek> {};

TEST_P(SymulatorRamki, ZadaniaWedlugRamekNieWedlugOdczytow) {
    devsim::Symulator sim;
    Linia linia(sim.sciezkaPortu());
    ASSERT_TRUE(linia.otwarta());
    for (const QByteArray& k : GetParam().kawalki) {
        ASSERT_NO_FATAL_FAILURE(linia.pisz(k));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto oczekiwane = GetParam().zadania;
    EXPECT_TRUE(sim.czekajNaZadania(oczekiwane.size(), 5000));
    // Past the simulator's 30 ms gap: nothing more may come of what was written.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sim.odebrane(), oczekiwane);
}

const QByteArray A = Ramka(1, 0x30, 0x01, QByteArray("\x00\x10", 2));
const QByteArray B = Ramka(2, 0x30, 0x02, QByteArray(20, '\x55'));
const QByteArray M = ModbusOdczyt(7, 0x0100);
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
