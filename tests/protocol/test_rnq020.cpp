// RNQ-020 Modbus RTU commands: frames and answer lengths against the device simulator, and register
// reads and writes answered by a real Modbus RTU slave (libmodbus) on a pseudo-terminal.

#include "czasodpowiedzi.h"
#include "crc16modbus.h"
#include "komendyrnq020.h"
#include "ponowrnq020.h"
#include "stanowiskoprzewodowe.h"

#include <modbus/modbus.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {

// Checks the commands at three levels: frames and decoding as plain bytes, then whole exchanges
// with the simulator, then exchanges with an independent slave. In the last case SerwerModbus
// answers from its own thread, and the fixture maps port 1 to the slave side of its
// pseudo-terminal, so the commands go through the ordinary serial path. Settings must be in place
// before UstawParametry is called, and the server must be stopped before its registers are checked
// directly.
TEST(RamkiRNQ020, OdczytIZapis) {
    const QByteArray c = RamkaCzytajRNQ020(4, 0x0102, 4);
    EXPECT_EQ(c.left(6), QByteArray::fromHex("040301020004"));
    EXPECT_EQ(c.size(), 8);
    EXPECT_EQ(DlugoscOdpowiedziCzytajRNQ020(4), 13);
    EXPECT_EQ(RamkaZapiszRNQ020(4, 10, QByteArray::fromHex("0007")).size(), 8);
    EXPECT_EQ(DlugoscOdpowiedziZapiszRNQ020(1), 8);
    // Three registers take 6 + 2 * 3 = 12 bytes: address, function, register number, data and CRC,
    // with no register or byte count in between. The answer has the same length.
    EXPECT_EQ(RamkaZapiszRNQ020(4, 10, QByteArray::fromHex("000100020003")).size(), 12);
    EXPECT_EQ(DlugoscOdpowiedziZapiszRNQ020(3), 12);
    // The standard example of a single register write: slave 17, register 1, value 3.
    EXPECT_EQ(RamkaZapiszRNQ020(0x11, 1, QByteArray::fromHex("0003")), QByteArray::fromHex("1106000100039A9B"));
}

TEST(DekoderRNQ020, Rejestry) {
    std::vector<uint16_t> r;
    // The byte count 4 stands for two registers, high byte first, which is why asking for three
    // must fail.
    const QByteArray dobra = [] {
        QByteArray b = QByteArray::fromHex("040304000AFFFF");
        DodajCRC(b);
        return b;
    }();
    ASSERT_TRUE(DekodujRejestryRNQ020(dobra, 2, r));
    EXPECT_EQ(r, (std::vector<uint16_t>{10, 0xFFFF}));
    EXPECT_FALSE(DekodujRejestryRNQ020(dobra, 3, r));
    // With its CRC an exception is 5 bytes, as long as a read answer carrying no registers would
    // be. Asking for 0 registers therefore shows that length alone does not decide; function 0x83
    // has to be refused.
    QByteArray wyjatek = QByteArray::fromHex("048302");
    DodajCRC(wyjatek);
    EXPECT_FALSE(DekodujRejestryRNQ020(wyjatek, 0, r));
}

TEST_F(StanowiskoPrzewodowe, RNQ020WSymulatorze) {
    model->dodaj(4, RodzajPrzewodowy::RNQ020);
    model->zmien(4, [](UrzadzeniePrzewodowe& u) { u.rejestry[0] = 0x1234; u.rejestry[3] = 0xFFFE; });
    QByteArray data;
    EXPECT_EQ(CzytajDaneRNQ020Ponow(data, 4, 0, 4, trans), 0);
    // The buffer receives the whole frame, 3 bytes of header, 8 of data and 2 of CRC, which is the
    // form the decoder expects.
    EXPECT_EQ(data.size(), 13);
    std::vector<uint16_t> r;
    ASSERT_TRUE(DekodujRejestryRNQ020(data, 4, r));
    EXPECT_EQ(r, (std::vector<uint16_t>{0x1234, 0, 0, 0xFFFE}));

    EXPECT_EQ(ZapiszDaneRNQ020Ponow(QByteArray::fromHex("0007"), 4, 2, 1, trans), 0);
    // The last frame the simulator received shows the length really sent, and the model's
    // registers below show what was stored.
    EXPECT_EQ(sim.odebrane().back().size(), 8);
    EXPECT_EQ(ZapiszDaneRNQ020Ponow(QByteArray::fromHex("000100020003"), 4, 10, 3, trans), 0);
    EXPECT_EQ(sim.odebrane().back().size(), 12);
    const auto u = model->stan(4);
    EXPECT_EQ(u.rejestry[2], 7);
    EXPECT_EQ(u.rejestry[10], 1);
    EXPECT_EQ(u.rejestry[11], 2);
    EXPECT_EQ(u.rejestry[12], 3);
}

// A Modbus RTU slave of libmodbus on the master side of a pseudo-terminal; the program opens the
// slave side as its serial port.
class SerwerModbus {
public:
    explicit SerwerModbus(int adres) {
        char nazwa[256] = {};
        int slave = -1;
        if (openpty(&master_, &slave, nazwa, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
        // Raw mode stops the terminal layer from echoing bytes or translating and interpreting
        // control characters, which would corrupt binary frames.
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        ::close(slave);  // the program opens it by its path
        sciezka_ = QString::fromLocal8Bit(nazwa);
        // modbus_connect is not called, so libmodbus does not open this path itself;
        // modbus_set_socket hands it the master descriptor instead.
        ctx_ = modbus_new_rtu(nazwa, 9600, 'N', 8, 2);
        modbus_set_slave(ctx_, adres);
        modbus_set_socket(ctx_, master_);
        // Lets modbus_receive return after 50 ms without a request, so the loop gets to see
        // koniec_. With an endless wait the join in zatrzymaj could hang.
        modbus_set_indication_timeout(ctx_, 0, 50000);
        mapa_ = modbus_mapping_new(0, 0, 32, 0);
        // Started last, because the thread uses the context and the register map at once.
        watek_ = std::thread([this] {
            uint8_t zapytanie[MODBUS_RTU_MAX_ADU_LENGTH];
            while (!koniec_) {
                const int n = modbus_receive(ctx_, zapytanie);
                // A request for another slave address gives 0 and a timeout gives -1; neither is
                // answered.
                if (n > 0) modbus_reply(ctx_, zapytanie, n, mapa_);
            }
        });
    }
    // The thread must end before the map, the context and the descriptor it works with are
    // released. modbus_free does not close the descriptor, so that is done separately.
    ~SerwerModbus() {
        zatrzymaj();
        modbus_mapping_free(mapa_);
        modbus_free(ctx_);
        ::close(master_);
    }
    // May be called more than once: after the first join the thread is no longer joinable, so the
    // destructor can follow a call made by a test.
    void zatrzymaj() {
        koniec_ = true;
        if (watek_.joinable()) watek_.join();
    }
    QString sciezka() const { return sciezka_; }
    // The map has no lock. Tests fill it before the first request and read it after zatrzymaj.
    modbus_mapping_t* mapa() { return mapa_; }

private:
    int master_ = -1;
    QString sciezka_;
    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* mapa_ = nullptr;
    std::atomic<bool> koniec_{false};
    std::thread watek_;
};

class RNQ020ZModbus : public ::testing::Test {
protected:
    void SetUp() override {
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        Ustawienia().TotalMultipler = 0;
        Ustawienia().ReadInterval = 50;
        kom.UstawParametry();
        // Each register holds 0x100 plus its number, so a read from a wrong start shows in the
        // values.
        for (int i = 0; i < 32; ++i) serwer.mapa()->tab_registers[i] = uint16_t(0x100 + i);
        UstawUrzadzeniePortu(1, serwer.sciezka());
    }
    // The settings outlive the fixture, so later tests need these values put back.
    void TearDown() override {
        WyczyscMapePortow();
        Ustawienia().timeoutStand = 4000;
        Ustawienia().TotalMultipler = 2;
        Ustawienia().ReadInterval = 500;
    }
    // Declared before kom and so destroyed after it, which keeps the pseudo-terminal open as long
    // as kom exists.
    SerwerModbus serwer{4};
    TFkomunikacja kom;
    TParamTrans trans{1, 6, 0, 0};  // COM2 at 9600
};

TEST_F(RNQ020ZModbus, OdczytRejestrow) {
    QByteArray data;
    ASSERT_EQ(CzytajDaneRNQ020Ponow(data, 4, 5, 4, trans), 0);
    EXPECT_EQ(data.size(), 13);
    std::vector<uint16_t> r;
    ASSERT_TRUE(DekodujRejestryRNQ020(data, 4, r));
    EXPECT_EQ(r, (std::vector<uint16_t>{0x105, 0x106, 0x107, 0x108}));
}

TEST_F(RNQ020ZModbus, ZapisRejestruIOdczytZwrotny) {
    ASSERT_EQ(ZapiszDaneRNQ020Ponow(QByteArray::fromHex("BEEF"), 4, 7, 1, trans), 0);
    QByteArray data;
    // Reading 6 to 8 also covers both neighbours, showing that only register 7 changed.
    ASSERT_EQ(CzytajDaneRNQ020Ponow(data, 4, 6, 3, trans), 0);
    std::vector<uint16_t> r;
    ASSERT_TRUE(DekodujRejestryRNQ020(data, 3, r));
    EXPECT_EQ(r, (std::vector<uint16_t>{0x106, 0xBEEF, 0x108}));
    serwer.zatrzymaj();
    EXPECT_EQ(serwer.mapa()->tab_registers[7], 0xBEEF);
}

TEST_F(RNQ020ZModbus, WyjatekIObcyAdres) {
    // Registers beyond the slave's map: its exception answer is shorter than a read answer.
    QByteArray data = "x";
    // Registers 30 to 33 pass the end of the map at 31. The slave sends a 5-byte exception where
    // 13 bytes are awaited, and the caller's buffer keeps its old content.
    EXPECT_EQ(CzytajDaneRNQ020Ponow(data, 4, 30, 4, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(data, QByteArray("x"));
    // Another slave address: nobody answers, so a short wait will do.
    Ustawienia().timeoutStand = 200;
    kom.UstawParametry();
    EXPECT_EQ(CzytajDaneRNQ020Ponow(data, 5, 0, 1, trans), Kod::BrakOdpowiedzi);
}

}  // namespace
