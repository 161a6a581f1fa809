// Multi-sector memory read over the network with the simulated recorders, inside a private network
// namespace.

#include "pomocudp.h"

#include "flagaodczytutestowa.h"
#include "odczytsektorow.h"

using devsim::OdpowiedzUDP;
using devsim::RegulaUDP;
using devsim::RejestratorUDP;

namespace {
// This is 0x12345678, which goes out as 78 56 34 12.
constexpr uint32_t Numer = 305419896;

// Rules receive the frame with the serial number already taken off, whereas recorded datagrams
// still have it and need mid(4) first.
bool zadanieSektora(const QByteArray& ramka, int64_t s) { return devsim::SektorZadania(ramka) == s; }

// Builds a rule that matches requests for sector s and answers with an empty list: the request is
// recorded, but nothing is sent back. The default of -1 keeps the silence for the whole test; with
// 2, the third request for that sector is answered by the recorder again.
RegulaUDP ciszaDla(int64_t s, int ileRazy = -1) {
    RegulaUDP r;
    r.pasuje = [s](uint32_t, const QByteArray& ramka) { return zadanieSektora(ramka, s); };
    r.akcja = [](uint32_t, const QByteArray&) { return std::vector<OdpowiedzUDP>{}; };
    r.ileRazy = ileRazy;
    return r;
}
}  // namespace

// Runs sector reads against one recorder whose memory the tests can fill. The reads depend on the
// global flag AutomatycznyOdczytRejestracji, which must be true for a series to run to its end, so
// both SetUp and TearDown set it.
class OdczytSektorowSiecia : public TestUDP {
protected:
    void SetUp() override {
        TestUDP::SetUp();
        if (IsSkipped()) return;
        AutomatycznyOdczytRejestracji = true;
        RejestratorUDP r;
        r.numerSeryjny = Numer;
        r.pamiec = pamiec;
        sim->dodajRejestrator(r);
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
    }
    void TearDown() override {
        AutomatycznyOdczytRejestracji = true;
        TestUDP::TearDown();
    }
    // Lists the requested sectors in order of arrival, repeats included, so a test sees both the
    // retries and the point where a series stopped. It also checks the sender and the serial
    // number of the datagrams, with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    std::vector<uint32_t> zadaneSektory() const {
        std::vector<uint32_t> w;
        for (const auto& d : sim->odebrane()) {
            EXPECT_EQ(d.nadawca, QStringLiteral("127.0.0.2"));  // only the known interface
            EXPECT_EQ(d.datagram.left(4), QByteArray::fromHex("78563412"));
            w.push_back(static_cast<uint32_t>(devsim::SektorZadania(d.datagram.mid(4))));
        }
        return w;
    }
    std::shared_ptr<devsim::PamiecSektorow> pamiec = std::make_shared<devsim::PamiecSektorow>();
};

TEST_F(OdczytSektorowSiecia, SeriaZawijaSieZaOstatnimSektorem) {
    QByteArray wlasny(512, '\x33');
    // Sector 0 gets its own contents, so the third part of the result can only match if the number
    // really wrapped to 0.
    pamiec->ustaw(0, wlasny);
    const int wszystkie = kom->IloscWszystkichRamek;
    QByteArray dane;
    int32_t odczytano = 0;
    // Sector numbers end at 0x1FFFFF: a series of 3 from 0x1FFFFE reads 0x1FFFFE, 0x1FFFFF and
    // then 0, not 0x200000.
    ASSERT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 0x1FFFFE, 3, 1, siec(Numer), odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 3);
    EXPECT_EQ(dane, devsim::WzorSektora(0x1FFFFE) + devsim::WzorSektora(0x1FFFFF) + wlasny);
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{0x1FFFFE, 0x1FFFFF, 0}));
    // The counter grows by one for the whole series, although three requests were sent.
    EXPECT_EQ(kom->IloscWszystkichRamek, wszystkie + 1);
}

TEST_F(OdczytSektorowSiecia, OdpowiedzZInnymSektoremNieJestPrzyjeta) {
    RegulaUDP r;
    r.pasuje = [](uint32_t, const QByteArray& ramka) { return zadanieSektora(ramka, 18); };
    r.akcja = [](uint32_t, const QByteArray&) {
        OdpowiedzUDP o;
        // The answer is well formed and holds the true contents of sector 17; the sector number is
        // all that is wrong for a request for 18.
        o.datagram = devsim::DatagramUDP(Numer, devsim::OdpowiedzSektora(1, 17, devsim::WzorSektora(17)));
        return std::vector<OdpowiedzUDP>{o};
    };
    sim->dodajRegule(r);
    QByteArray dane;
    int32_t odczytano = 0;
    // A series that breaks off after at least one good sector still returns OK. Here 2 of 4
    // sectors came, so a caller has to look at odczytano to learn how much it got.
    ASSERT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 16, 4, 1, siec(Numer), odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 2);
    EXPECT_EQ(dane, devsim::WzorSektora(16) + devsim::WzorSektora(17));
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{16, 17, 18, 18}));  // two attempts, then the run ends
}

TEST_F(OdczytSektorowSiecia, PierwszySektorBezOdpowiedziDajeOsiem) {
    sim->dodajRegule(ciszaDla(40));
    // Earlier contents, to show that a failure on the first sector leaves the buffer alone and
    // only sets the count to 0.
    QByteArray dane("poprzednie");
    int32_t odczytano = -1;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 40, 3, 1, siec(Numer), odczytano),
              Kod::BrakOdpowiedzi);
    EXPECT_EQ(odczytano, 0);
    EXPECT_EQ(dane, QByteArray("poprzednie"));
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{40, 40}));
}

TEST_F(OdczytSektorowSiecia, InnyNumerSeryjnyJestZapisanyZKodemSiedem) {
    Wspolne::LogRamek = true;
    // Byte 3 is the top byte of the serial number, so the answer claims to come from 0x13345678.
    // Only one answer is changed, and the second attempt succeeds.
    sim->nastepneOdpowiedzi(1, [](OdpowiedzUDP& o) { o.datagram[3] = char(0x13); });
    QByteArray dane;
    int32_t odczytano = 0;
    ASSERT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 50, 1, 1, siec(Numer), odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 1);  // the second attempt was answered
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{50, 50}));
    const QString log = dziennik();
    EXPECT_TRUE(log.contains(QStringLiteral("  S:    [0] 7")));
    EXPECT_TRUE(log.contains(QStringLiteral("   [523] 0")));
    // PROTOCOL lines are what an exchange writes as it goes through the local addresses; their
    // absence shows that the retry stayed on the known interface.
    EXPECT_FALSE(log.contains(QStringLiteral("PROTOCOL")));
}

TEST_F(OdczytSektorowSiecia, BezZapasowegoPrzejsciaPrzezInneAdresy) {
    // The old simulator is destroyed first; with the assignment alone, the new one would be built
    // while the old one still existed.
    sim.reset();
    sim = std::make_unique<devsim::SymulatorUDP>();
    RejestratorUDP r;
    r.numerSeryjny = Numer;
    r.tylkoZAdresu = QStringLiteral("127.0.0.3");
    sim->dodajRejestrator(r);
    QByteArray dane;
    int32_t odczytano = 0;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 1, 2, 1, siec(Numer), odczytano), Kod::BrakOdpowiedzi);
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(InterfejsUDP(), QStringLiteral("127.0.0.2"));
}

TEST_F(OdczytSektorowSiecia, WyczyszczonaFlagaZatrzymujeSerieMiedzySektorami) {
    RegulaUDP r;
    r.pasuje = [](uint32_t, const QByteArray& ramka) { return zadanieSektora(ramka, 61); };
    r.akcja = [](uint32_t, const QByteArray&) {
        // The flag is cleared while the reader waits for sector 61, and a correct answer still
        // follows. The reader then stops before sector 62 and also drops sector 60, which it
        // already had: OK with a count of 0 and no data.
        AutomatycznyOdczytRejestracji = false;
        OdpowiedzUDP o;
        o.datagram = devsim::DatagramUDP(Numer, devsim::OdpowiedzSektora(1, 61, devsim::WzorSektora(61)));
        return std::vector<OdpowiedzUDP>{o};
    };
    sim->dodajRegule(r);
    QByteArray dane;
    int32_t odczytano = -1;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 60, 5, 1, siec(Numer), odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 0);
    EXPECT_TRUE(dane.isEmpty());
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{60, 61}));
}

TEST_F(OdczytSektorowSiecia, ZeroSektorowNicNieWysyla) {
    // Unlike a first sector without an answer, a request for zero sectors does empty the buffer.
    QByteArray dane("x");
    int32_t odczytano = -1;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 5, 0, 1, siec(Numer), odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 0);
    EXPECT_TRUE(dane.isEmpty());
    // Gives a datagram sent by mistake time to arrive before the empty list is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(CzasCiszy(30)));
    EXPECT_TRUE(sim->odebrane().empty());
}

TEST_F(OdczytSektorowSiecia, PunktWejsciaPonawiaSerie) {
    // One try asks for a silent sector twice, so two silences use up the whole first try. The
    // entry point then starts the series again from 70, which gives 70, 70, 70, 71.
    sim->dodajRegule(ciszaDla(70, 2));  // the first try gets no answer at all
    QByteArray dane;
    int32_t odczytano = 0;
    EXPECT_EQ(OdczytajWiecejSektorCentralkiOmniblocPonow(dane, 70, 2, 1, siec(Numer), odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 2);
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{70, 70, 70, 71}));
}

MAIN_W_PRZESTRZENI_SIECI()
