// The Omnibloc and PAVONA PLUS commands over the network: the same entry points reach a simulated
// recorder by its serial number, inside a private network namespace.

#include "pomocudp.h"

#include "komendyomnibloc.h"
#include "modelomnibloc.h"
#include "ponowomnibloc.h"
#include "zegar.h"

using devsim::CzujnikPrzewodowyOmnibloc;
using devsim::CzujnikRadiowyOmnibloc;
using devsim::OdpowiedzUDP;
using devsim::RegulaUDP;
using devsim::RejestratorUDP;
using devsim::StanOmnibloc;

namespace {
// The middle and top bytes differ, so an address sent in the wrong byte order could not pass: the
// tests expect 4E 61 BC 00 in front of the frame.
constexpr uint32_t Numer = 0x00BC614E;  // 12345678
constexpr uint8_t Adres = 1;
// The program clock is fixed to this moment, so the tests can compare reading times exactly
// instead of within a tolerance.
const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30));

// Puts one simulated recorder on the network and fills it with known sensor values. The test and
// the simulator share omni and pamiec through shared pointers, so a test can change the device's
// type or a sector after SetUp and the next request already sees the change.
class OmniblocSiecia : public TestUDP {
protected:
    void SetUp() override {
        TestUDP::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be checked here
        // before sim is used.
        if (IsSkipped()) return;
        Zegar::ustaw(teraz);
        omni = std::make_shared<devsim::ModelOmnibloc>(Adres, pamiec);
        omni->zmien([](StanOmnibloc& s) {
            s.numerSeryjny = Numer;
            s.wersja = 0x0203;
            s.numerRejestracji = 4096;
            // Wired values are held in tenths: -123 is read back as -12.3 and 456 as 45.6. Index 2
            // is the sensor number the test asks for.
            s.przewodowe[2] = CzujnikPrzewodowyOmnibloc{-123, 456, 0, {0, 0, 12, 1, 6, 24}, 1};
            CzujnikRadiowyOmnibloc r;
            // Only the first radio value is in tenths: 50 is read back as 5.0, but 70 stays 70. An
            // age of 2 minutes puts the reading time 120 s before the fixed clock.
            r.wartosc = 50;
            r.dodatkowy = 70;
            r.wiekMinut = 2;
            s.radiowe[9] = r;
        });
        RejestratorUDP r;
        r.numerSeryjny = Numer;
        r.pamiec = pamiec;
        r.model = omni;
        sim->dodajRejestrator(r);
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
    }
    void TearDown() override {
        // The clock is global to the program, so the system time must be put back or later tests
        // would run at the fixed moment.
        Zegar::systemowy();
        TestUDP::TearDown();
    }
    // Created with the fixture object, so it already exists when SetUp hands it to the model and
    // to the recorder.
    std::shared_ptr<devsim::PamiecSektorow> pamiec = std::make_shared<devsim::PamiecSektorow>();
    std::shared_ptr<devsim::ModelOmnibloc> omni;
};

TEST_F(OmniblocSiecia, OdczytyCzujnikowINumerRejestracji) {
    TDaneQVT d;
    ASSERT_EQ(OdczytajCzujnikOmniblocPonow(d, Adres, 2, siec(Numer)), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, -12.3);
    EXPECT_DOUBLE_EQ(d.wilg, 45.6);
    EXPECT_EQ(d.czas_odczytu, teraz);

    QByteArray r;
    ASSERT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 5, 9, siec(Numer), true, false, nullptr), Kod::OK);
    EXPECT_EQ(r.size(), 33);
    EXPECT_DOUBLE_EQ(d.temperatura, 5.0);
    EXPECT_DOUBLE_EQ(d.wilg, 70);
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-120));

    int32_t n = 0;
    ASSERT_EQ(OdczytajNumerRejOmniblocPonow(n, Adres, siec(Numer)), Kod::OK);
    EXPECT_EQ(n, 4096);

    // Every request went to the recorder's serial number, least significant byte first.
    const auto odebrane = sim->odebrane();
    ASSERT_EQ(odebrane.size(), 3u);
    for (const auto& o : odebrane) EXPECT_EQ(o.datagram.left(4), QByteArray::fromHex("4E61BC00"));
    // The first four bytes are the serial number; after them comes the same frame a serial line
    // would carry, with sensor 2 as the data 00 02.
    EXPECT_EQ(odebrane[0].datagram.mid(4), ZbudujRamke(Adres, 'F', 0x15, QByteArray::fromHex("0002")));
}

TEST_F(OmniblocSiecia, IdentyfikacjaRekordISektor) {
    uint32_t wersja = 0, seryjny = 0;
    ASSERT_EQ(OdczytajSoftOmniblocPonow(wersja, seryjny, 246, siec(Numer), 12), Kod::OK);
    EXPECT_EQ(seryjny, Numer);
    EXPECT_EQ(wersja, 0x0203u);

    // A PAVONA PLUS is asked with the search sub-command, addressed to its own serial number.
    omni->zmien([](StanOmnibloc& s) { s.typ = 14; s.wersja = 0x0301; });
    ASSERT_EQ(OdczytajSoftOmniblocPonow(wersja, seryjny, 246, siec(Numer), 14), Kod::OK);
    EXPECT_EQ(wersja, 0x0301u);
    EXPECT_EQ(sim->odebrane().back().datagram.mid(4), ZbudujRamke(246, 'J', 0xAB));

    QByteArray rekord;
    ASSERT_EQ(OdczytajRejestracjeCentralkiOmniblocPonow(rekord, 77, Adres, siec(Numer)), Kod::OK);
    EXPECT_EQ(rekord, devsim::WzorRekorduOmnibloc(77));

    QByteArray sektor(512, '\x5A');
    // The sector gets contents of its own, so equal data proves that the read took sector 12 from
    // the shared memory.
    pamiec->ustaw(12, sektor);
    QByteArray dane;
    ASSERT_EQ(OdczytajSektorCentralkiOmniblocPonow(dane, 12, Adres, siec(Numer)), Kod::OK);
    EXPECT_EQ(dane, sektor);
}

TEST_F(OmniblocSiecia, ZlaOdpowiedzSieciTrzyProbyIOdczytPorazki) {
    // The recorder answers every request with a frame one byte short.
    RegulaUDP r;
    // The rule matches without looking at the request, so the retries and the passes over other
    // local addresses get the short frame too.
    r.pasuje = [](uint32_t, const QByteArray&) { return true; };
    r.akcja = [](uint32_t, const QByteArray& ramka) {
        OdpowiedzUDP o;
        // A frame takes 7 bytes besides its data, so 25 data bytes make 32, while a good radio
        // answer has 33. Address, function and sub-command are copied from the request, which
        // leaves the length as the difference.
        o.datagram = devsim::DatagramUDP(Numer, devsim::Ramka(ramka[0], ramka[1], ramka[2], QByteArray(25, '\0')));
        return std::vector<OdpowiedzUDP>{o};
    };
    sim->dodajRegule(r);
    QByteArray odp;
    TDaneQVT d;
    // A value other than the failure marker, so that -100000 below shows the failed read overwrote
    // it.
    d.temperatura = 3;
    ASSERT_EQ(odczytRadioOmniblocPonow(odp, d, Adres, 5, 9, siec(Numer), true, false, nullptr), Kod::Zamykanie);
    EXPECT_DOUBLE_EQ(d.temperatura, -100000);
    EXPECT_DOUBLE_EQ(d.wilg, -100000);
    EXPECT_EQ(d.czas_odczytu, teraz);
    // Three tries, each over the known interface and then every local address.
    size_t zZnanego = 0;
    // Adds one for a request sent from 127.0.0.2. The check is a lower bound because the pass over
    // the local addresses can use that address again, after the try over the known interface.
    for (const auto& o : sim->odebrane()) zZnanego += o.nadawca == QStringLiteral("127.0.0.2");
    EXPECT_GE(zZnanego, 3u);
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
