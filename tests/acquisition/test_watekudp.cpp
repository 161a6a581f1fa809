// The polling thread reaching a networked recorder over UDP: a cycle over wired sensors on the serial
// line and the sensors of an Omnibloc recorder known by its serial number, with the exact hand-overs.
// The program runs inside a private network namespace; nothing leaves the loopback interface.

#include "czasodpowiedzi.h"
#include "przestrzensieci.h"
#include "stanowiskoprzepytywania.h"

#include "komunikacjaudp.h"
#include "symulatorudp.h"

using devsim::CzujnikPrzewodowyOmnibloc;
using devsim::CzujnikRadiowyOmnibloc;
using devsim::RejestratorUDP;
using devsim::RodzajPrzewodowy;
using devsim::StanOmnibloc;

namespace {

constexpr uint32_t Numer = 305419896;  // 0x12345678

class WatekSiecia : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        StanowiskoPrzepytywania::SetUp();
        Ustawienia().UDPTimeout = CzasOdpowiedziS();
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        siec = std::make_unique<devsim::SymulatorUDP>();
        rejestrator = std::make_shared<devsim::ModelOmnibloc>(5);
        rejestrator->zmien([](StanOmnibloc& s) {
            s.numerSeryjny = Numer;
            s.wersja = 42;
            s.numerRejestracji = 0x10;
            s.przewodowe[0] = CzujnikPrzewodowyOmnibloc{-182, 735, 0, {0, 0, 12, 1, 6, 24}, 1};
            CzujnikRadiowyOmnibloc r;
            r.wartosc = 41;
            r.dodatkowy = 88;
            r.wiekMinut = 3;
            s.radiowe[2] = r;
        });
        RejestratorUDP r;
        r.numerSeryjny = Numer;
        r.model = rejestrator;
        siec->dodajRejestrator(r);
        model->dodaj(1, RodzajPrzewodowy::QVT);
        model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 250; });
        model->dodaj(2, RodzajPrzewodowy::QVTH);
        model->zmien(2, [](devsim::UrzadzeniePrzewodowe& u) {
            u.slowa[0] = 655;
            u.slowa[1] = 215;
        });
    }
    void TearDown() override {
        if (!przestrzen::powod().empty()) return;
        siec.reset();
        UstawInterfejsUDP(QString());
        StanowiskoPrzepytywania::TearDown();
    }
    // Frames the network recorder received, without their serial-number prefix.
    std::vector<QByteArray> ramkiSieciowe() const {
        std::vector<QByteArray> w;
        for (const auto& o : siec->odebrane()) {
            EXPECT_EQ(o.datagram.left(4), QByteArray::fromHex("78563412"));
            w.push_back(o.datagram.mid(4));
        }
        return w;
    }
    std::unique_ptr<devsim::SymulatorUDP> siec;
    std::shared_ptr<devsim::ModelOmnibloc> rejestrator;
};

TEST_F(WatekSiecia, ACycleOverTheSerialLineAndANetworkedRecorder) {
    centralka(1, 12, 5);
    sql(QStringLiteral("update CENTRALKI set NR_PORTU = %1, PREDKOSC_TRANS = %2 where NR_CENTRALKI = 1")
            .arg(PortSieciowy)
            .arg(Numer));
    czujnik(1, 1, 1);
    czujnik(2, 26, 0, 1, 1);
    czujnik(3, 3, 2);
    czujnik(4, 28, 0, 1, 2);
    czujnik(5, 27, 0, 1, 9);
    // Sensor 9 of the recorder answers with a frame one byte short: every try fails at once (a
    // silent device would cost a network time-out per local address and try).
    devsim::RegulaUDP krotka;
    krotka.pasuje = [](uint32_t, const QByteArray& ramka) {
        return ramka == ZbudujRamke(5, 'F', 0x15, QByteArray::fromHex("0008"));
    };
    krotka.akcja = [](uint32_t, const QByteArray&) {
        devsim::OdpowiedzUDP o;
        o.datagram = devsim::DatagramUDP(Numer, devsim::Ramka(5, 'F', 0x15, QByteArray(12, '\0')));
        return std::vector<devsim::OdpowiedzUDP>{o};
    };
    siec->dodajRegule(krotka);

    ASSERT_TRUE(przebieg(true, 1));
    const std::vector<std::tuple<int, double, double, int, QDateTime>> ma = {
        {1, 25.0, -400000, 0, teraz},
        {2, -18.2, 73.5, 0, teraz},
        {3, 21.5, 65.5, 0, teraz},
        {4, 4.1, 88, 0, teraz.addSecs(-180)},
        // A failed wired read: no value (never the previous sensor's), humidity "not measured", the
        // last good time.
        {5, -100000, -400000, Kod::Zamykanie, ostatniOdczyt(5)},
    };
    ASSERT_EQ(odbior.lista.size(), ma.size());
    for (size_t i = 0; i < ma.size(); ++i) {
        SCOPED_TRACE(i);
        const Przekazanie& p = odbior.lista[i];
        EXPECT_EQ(p.rodzaj, Przekazanie::Rodzaj::Odczyt);
        EXPECT_EQ(p.nr, std::get<0>(ma[i]));
        EXPECT_DOUBLE_EQ(p.temperatura, std::get<1>(ma[i]));
        EXPECT_DOUBLE_EQ(p.wilg, std::get<2>(ma[i]));
        EXPECT_EQ(p.kod, std::get<3>(ma[i]));
        EXPECT_EQ(p.czas, std::get<4>(ma[i]));
        EXPECT_TRUE(p.naWatkuGUI);
    }

    // The serial line carried only the wired sensors; the recorder got its identification, the reads
    // and the record numbers over the network.
    EXPECT_EQ(zadaniaDo(1), 1);
    EXPECT_EQ(zadaniaDo(2), 1);
    EXPECT_EQ(int(sim.odebrane().size()), 2);
    const std::vector<QByteArray> siecia = ramkiSieciowe();
    ASSERT_GE(siecia.size(), 8u);
    const QByteArray numerRej = ZbudujRamke(5, 'F', 0x09);
    EXPECT_EQ(siecia[0], ZbudujRamke(246, 'J', 0x00));
    EXPECT_EQ(siecia[1], ZbudujRamke(5, 'F', 0x15, QByteArray::fromHex("0000")));
    EXPECT_EQ(siecia[2], numerRej);
    EXPECT_EQ(siecia[3], ZbudujRamke(5, 'F', 0x30, QByteArray::fromHex("0002")));
    EXPECT_EQ(siecia[4], numerRej);
    for (size_t i = 5; i < siecia.size(); ++i) EXPECT_EQ(siecia[i], ZbudujRamke(5, 'F', 0x15, QByteArray::fromHex("0008")));
    baza.przegladanie().commit();
    EXPECT_EQ(wartosc(baza, "select WERSJA_SOFT from CENTRALKI where NR_CENTRALKI = 1").toInt(), 42);
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
