// Network exchange with the simulated recorders inside a private network namespace.

#include "pomocudp.h"

#include "przerwaniewymiany.h"
#include "ramkaurzadzenia.h"

#include <atomic>
#include <thread>

using devsim::Odpowiedz;
using devsim::OdpowiedzUDP;
using devsim::RejestratorUDP;

namespace {
constexpr uint32_t Numer = 305419896;  // 0x12345678

// A recorder that answers the name read "F" "2" with "ABC".
RejestratorUDP rejestratorNazwy(uint32_t numer, const QString& tylkoZ = {}) {
    RejestratorUDP r;
    r.numerSeryjny = numer;
    r.tylkoZAdresu = tylkoZ;
    r.model = std::make_shared<ModelZFunkcji>([](const QByteArray& z) -> std::optional<Odpowiedz> {
        if (z.size() < 3 || z[1] != 'F' || z[2] != '2') return std::nullopt;
        QByteArray nazwa("ABC");
        nazwa.append(QByteArray(14, '\xFF'));
        Odpowiedz o;
        // The request's address is echoed; the cast keeps an address above 127 from turning
        // negative where char is signed.
        o.bajty = devsim::Ramka(static_cast<unsigned char>(z[0]), 'F', '2', nazwa);
        return o;
    });
    return r;
}

QByteArray zadanieNazwy() { return ZbudujRamke(1, 'F', '2', QByteArray::fromHex("0005")); }
}  // namespace

TEST_F(TestUDP, NumerSeryjnyIdziePrzedRamkaOdNajmlodszegoBajtu) {
    sim->dodajRejestrator(rejestratorNazwy(Numer));
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));
    QByteArray odp;
    int odebrano = -1;
    EXPECT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer)), Kod::OK);
    EXPECT_EQ(odebrano, 24);
    // The data start at byte 5, after address, function, sub-command and two length bytes.
    EXPECT_EQ(odp.mid(5, 3), QByteArray("ABC"));

    const auto zadania = sim->odebrane();
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0].datagram, QByteArray::fromHex("78563412") + zadanieNazwy());
    EXPECT_EQ(zadania[0].nadawca, QStringLiteral("127.0.0.1"));
}

TEST_F(TestUDP, KomendaPavonySiecia) {
    sim->dodajRejestrator(rejestratorNazwy(Numer));
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));
    QString nazwa = QStringLiteral("stara");
    EXPECT_EQ(kom->CzytajNazwePavona(nazwa, 1, 5, siec(Numer)), Kod::OK);
    // The 0xFF padding behind the name must not reach the caller.
    EXPECT_EQ(nazwa, QStringLiteral("ABC"));
}

// One way to spoil a good answer: usterka edits the datagram in place before it is sent. The flag
// tells whether the bad answer is dropped, leaving the caller an empty buffer, or is handed back
// with the error.
struct ZlaOdpowiedz {
    const char* opis;
    std::function<void(OdpowiedzUDP&)> usterka;
    bool odrzuconyDatagram = true;  // dropped on receipt (else a complete frame that does not match)
};

class OdrzuconeOdpowiedzi : public TestUDP, public ::testing::WithParamInterface<ZlaOdpowiedz> {};

TEST_P(OdrzuconeOdpowiedzi, DajaPustaOdpowiedzIBladSieci) {
    WYMAGAJ_PRZESTRZENI_SIECI();
    sim->dodajRejestrator(rejestratorNazwy(Numer));
    // More than the four requests the exchange sends, so none of its tries can get an undamaged
    // answer.
    sim->nastepneOdpowiedzi(100, GetParam().usterka);
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));
    QByteArray odp("x");
    int odebrano = -1;
    EXPECT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer)), Kod::Zamykanie);
    EXPECT_EQ(odp.isEmpty(), GetParam().odrzuconyDatagram);
    EXPECT_EQ(odebrano, odp.size());
    // the known interface, then every local address in turn
    EXPECT_EQ(sim->odebrane().size(), 4u);
    EXPECT_EQ(InterfejsUDP(), QStringLiteral("127.0.0.1"));
}

INSTANTIATE_TEST_SUITE_P(
    Siec, OdrzuconeOdpowiedzi,
    ::testing::Values(
        ZlaOdpowiedz{"InnyNumer", [](OdpowiedzUDP& o) { o.datagram[0] = char(o.datagram[0] ^ 0x01); }},
        ZlaOdpowiedz{"Dlugosc2100",
                     [](OdpowiedzUDP& o) {
                         // Bytes 7 and 8 are the frame's length field, behind 4 bytes of serial
                         // number and 3 of header. High byte first, 0x0834 claims 2100 bytes where
                         // the frame has 24.
                         o.datagram[7] = char(0x08);
                         o.datagram[8] = char(0x34);
                     }},
        ZlaOdpowiedz{"ZlyCRC",
                     [](OdpowiedzUDP& o) { o.datagram[o.datagram.size() - 1] = char(o.datagram.back() ^ 0x5A); }},
        ZlaOdpowiedz{"DluzszaNizDatagram", [](OdpowiedzUDP& o) { o.datagram.chop(3); }},
        ZlaOdpowiedz{"KrotszyNizNaglowek", [](OdpowiedzUDP& o) { o.datagram.truncate(6); }},
        ZlaOdpowiedz{"InnaPodkomenda",
                     [](OdpowiedzUDP& o) {
                         // The CRC covers the frame without the serial number, so the frame is cut
                         // out, changed, given a new CRC and put back. The sub-command is then the
                         // only difference, and the answer counts as complete but not matching.
                         QByteArray r = o.datagram.mid(4);
                         r[2] = '3';
                         devsim::PoprawCRC(r);
                         o.datagram = o.datagram.left(4) + r;
                     },
                     false}),
    [](const ::testing::TestParamInfo<ZlaOdpowiedz>& i) { return std::string(i.param.opis); });

TEST_F(TestUDP, DluzszaOdpowiedzNizOczekiwanaJestOdrzucona) {
    sim->dodajRejestrator(rejestratorNazwy(Numer));
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));
    QByteArray odp;
    int odebrano = 0;
    // The expected length is exact: a valid answer of 24 bytes fails when 23 are asked for.
    EXPECT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 23, odebrano, siec(Numer)), Kod::Zamykanie);
    EXPECT_EQ(odebrano, 24);  // what arrived is handed back
}

TEST_F(TestUDP, ZapasowePrzejscieProbujeKazdyAdresIZapamietujeTrzeci) {
    sim->dodajRejestrator(rejestratorNazwy(Numer, QStringLiteral("127.0.0.3")));
    Wspolne::LogRamek = true;
    QByteArray odp;
    int odebrano = 0;
    ASSERT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer)), Kod::OK);
    EXPECT_EQ(InterfejsUDP(), QStringLiteral("127.0.0.3"));

    auto zadania = sim->odebrane();
    ASSERT_EQ(zadania.size(), 3u);
    EXPECT_EQ(zadania[0].nadawca, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(zadania[1].nadawca, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(zadania[2].nadawca, QStringLiteral("127.0.0.3"));
    QString log = dziennik();
    EXPECT_EQ(log.count(QStringLiteral(" PROTOCOL: ")), 3);
    const qsizetype p1 = log.indexOf(QStringLiteral(" PROTOCOL: 127.0.0.1"));
    const qsizetype p2 = log.indexOf(QStringLiteral(" PROTOCOL: 127.0.0.2"));
    const qsizetype p3 = log.indexOf(QStringLiteral(" PROTOCOL: 127.0.0.3"));
    // Each search finds the first mention of an address, so rising positions prove the order in
    // which they were tried.
    EXPECT_TRUE(p1 >= 0 && p1 < p2 && p2 < p3);
    EXPECT_TRUE(log.contains(QStringLiteral("] -200000")));

    // every later exchange goes straight through the kept address
    sim->wyczyscOdebrane();
    ASSERT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer)), Kod::OK);
    zadania = sim->odebrane();
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0].nadawca, QStringLiteral("127.0.0.3"));
    log = dziennik();
    // The log keeps growing while the simulator's list was cleared: three lines from the first
    // exchange and one from this one. Two of the four name 127.0.0.3.
    EXPECT_EQ(log.count(QStringLiteral(" PROTOCOL: ")), 4);
    EXPECT_EQ(log.count(QStringLiteral(" PROTOCOL: 127.0.0.3")), 2);
}

TEST_F(TestUDP, DrugaWymianaWTrakciePierwszejKonczySieOdRazu) {
    auto r = rejestratorNazwy(Numer);
    sim->dodajRejestrator(r);
    // The delay keeps the first exchange waiting for its answer while the second one is tried.
    sim->nastepneOdpowiedzi(1, [](OdpowiedzUDP& o) { o.opoznienieMs = 700; });
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));

    std::atomic<bool> pierwszaSkonczona{false};
    // A plain int is enough, because it is read only after join, which orders the thread's write
    // before the read.
    int wynikPierwszej = -1;
    std::thread pierwsza([&] {
        QByteArray odp;
        int odebrano = 0;
        wynikPierwszej = kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer));
        pierwszaSkonczona = true;
    });
    // Once the request has reached the simulator, the first exchange surely holds the line;
    // without this wait the second call could get there first.
    ASSERT_TRUE(sim->czekajNaZadania(1, CzasOdpowiedzi(5000)));

    QByteArray odp;
    int odebrano = 0;
    // An exchange on a busy object is refused with the same code as a network failure, not queued.
    EXPECT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer)), Kod::Zamykanie);
    EXPECT_FALSE(pierwszaSkonczona.load());  // it did not wait for the running exchange
    EXPECT_EQ(sim->odebrane().size(), 1u);   // and sent nothing
    pierwsza.join();
    EXPECT_EQ(wynikPierwszej, Kod::OK);
    // The flag marks a running exchange; if it stayed set, later exchanges on this object would be
    // refused too.
    EXPECT_FALSE(kom->JESTKOMLAN.test());  // the flag is free again
}

// A thread asked to give the line up (as the polling thread under a hold) stops waiting for a
// recorder that does not answer, and tries no further local address.
TEST_F(TestUDP, WatekZatrzymanyNieCzekaNaMilczacyRejestrator) {
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));
    std::atomic<bool> stop{false};
    std::atomic<long long> koniecNs{0};
    int wynik = -1;
    std::thread watek([&] {
        // The condition is set up inside the thread that sends, before the exchange begins, and
        // lasts until the lambda ends.
        const WarunekPrzerwaniaWatku warunek([&] { return stop.load(); });
        QByteArray odp;
        int odebrano = 0;
        wynik = kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer));
        // The end is recorded in the thread itself, so the time join takes to wake the test is not
        // counted.
        koniecNs = std::chrono::steady_clock::now().time_since_epoch().count();
    });
    ASSERT_TRUE(sim->czekajNaZadania(1, CzasOdpowiedzi(5000)));
    // Lets the thread settle into waiting for the answer; no recorder was added, so none comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Taken before the flag is set, so the measured time covers the whole reaction to it.
    const auto zatrzymanie = std::chrono::steady_clock::now();
    stop = true;
    watek.join();
    EXPECT_EQ(wynik, Kod::Zamykanie);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::duration(koniecNs.load()) -
                                                                    zatrzymanie.time_since_epoch())
                  .count(),
              CzasCiszy(150));
    // A try from another local address would show up as a second request during this pause.
    std::this_thread::sleep_for(std::chrono::milliseconds(CzasCiszy(100)));
    EXPECT_EQ(sim->odebrane().size(), 1u) << "no further address tried";
}

TEST_F(TestUDP, ZamykanieNicNieWysyla) {
    sim->dodajRejestrator(rejestratorNazwy(Numer));
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));
    // With this set, the exchange ends before anything is sent, although a recorder is there to
    // answer.
    kom->KoniecPracy = true;
    QByteArray odp;
    int odebrano = 0;
    EXPECT_EQ(kom->WyslijRamke(zadanieNazwy(), odp, 24, odebrano, siec(Numer)), Kod::Zamykanie);
    std::this_thread::sleep_for(std::chrono::milliseconds(CzasCiszy(50)));
    EXPECT_TRUE(sim->odebrane().empty());
}

TEST_F(TestUDP, ListaAdresowLokalnychWKolejnosciPlatformy) {
    QStringList lista;
    // The order matters beyond this test, since exchanges without a known interface try the
    // addresses in this sequence. The text joins them with CR LF and has none after the last.
    const QString tekst = ListaAdresowLokalnych(lista);
    EXPECT_EQ(lista, (QStringList{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
    EXPECT_EQ(tekst, QStringLiteral("127.0.0.1\r\n127.0.0.2\r\n127.0.0.3"));
}

MAIN_W_PRZESTRZENI_SIECI()
