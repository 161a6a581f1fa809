// Broadcast search for networked recorders inside a private network namespace.

#include "pomocudp.h"

#include "crc16modbus.h"

using devsim::OdpowiedzUDP;
using devsim::RegulaUDP;
using devsim::RejestratorUDP;

namespace {
OdpowiedzUDP odpowiedz(const QByteArray& d) {
    OdpowiedzUDP o;
    o.datagram = d;
    return o;
}
// Puts the same number in front of the datagram and inside the answer frame, as a good answer has
// it.
QByteArray dobra(uint32_t numer) { return devsim::DatagramUDP(numer, devsim::RamkaOdpowiedziSzukania(numer)); }
// Recognises the search by the serial number with all bits set, which addresses every recorder.
// The size is checked before the bytes are read, and the cast is needed because 0xAB in a signed
// char would compare as a negative number.
bool jestSzukaniem(uint32_t numer, const QByteArray& r) {
    return numer == 0xFFFFFFFFu && r.size() >= 3 && r[1] == 'J' && static_cast<unsigned char>(r[2]) == 0xAB;
}
}  // namespace

TEST_F(TestUDP, SzukanieWymieniaOdpowiadajaceRejestratoryIPomijaZleOdpowiedzi) {
    // Answers as the recorders send them, mixed with malformed ones.
    RegulaUDP r;
    r.pasuje = jestSzukaniem;
    // One request gets six datagrams. The good ones stand first and last, so the search passes
    // only if it keeps listening after the bad ones between them.
    r.akcja = [](uint32_t, const QByteArray&) {
        std::vector<OdpowiedzUDP> o;
        o.push_back(odpowiedz(dobra(305419896)));
        // The CRC is right, but the text INVALID follows the number, so 7 must not be listed. The
        // explicit length of 13 is needed because the literal contains zero bytes.
        QByteArray invalid = devsim::Ramka(1, 'J', 0xAB, QByteArray("Ok\x07\x00\x00\x00INVALID", 13));
        o.push_back(odpowiedz(devsim::DatagramUDP(7, invalid)));
        QByteArray zlyCrc = dobra(8);
        // XOR with a nonzero value changes the byte whatever it was, so the CRC cannot match by
        // chance.
        zlyCrc[zlyCrc.size() - 1] = char(zlyCrc.back() ^ 0x11);
        o.push_back(odpowiedz(zlyCrc));
        o.push_back(odpowiedz(dobra(9).left(13)));  // cut before the end of its frame
        // The Ok mark starts one byte late, so number 10 must be left out too.
        QByteArray przesuniete = devsim::DatagramUDP(10, devsim::Ramka(1, 'J', 0xAB, QByteArray("xOk\x0A\x00\x00\x00", 7)));
        o.push_back(odpowiedz(przesuniete));
        o.push_back(odpowiedz(dobra(256)));  // least significant byte 0x00
        return o;
    };
    sim->dodajRegule(r);
    UstawInterfejsUDP(QStringLiteral("127.0.0.1"));

    // An old entry, to show that the search replaces the list instead of adding to it.
    QStringList lista{QStringLiteral("stare")};
    EXPECT_TRUE(kom->SzukajUDPPavona2(lista));
    EXPECT_EQ(lista, (QStringList{"305419896", "256"}));

    // only the known interface was used, with the search datagram
    const auto zadania = sim->odebrane();
    ASSERT_EQ(zadania.size(), 1u);
    EXPECT_EQ(zadania[0].nadawca, QStringLiteral("127.0.0.1"));
    // The frame is 7 bytes long, as its length field 00 07 says. The last two are taken from the
    // datagram itself, because the next check covers them.
    EXPECT_EQ(zadania[0].datagram, QByteArray::fromHex("FFFFFFFF014AAB0007") + zadania[0].datagram.right(2));
    // A Modbus CRC taken over a frame together with its own CRC, low byte first, comes out as 0.
    EXPECT_EQ(CRC16Modbus(zadania[0].datagram.mid(4), 7), 0);
}

TEST_F(TestUDP, SzukanieBezInterfejsuIdziePoAdresachDoPierwszegoZOdpowiedzia) {
    RejestratorUDP a;
    a.numerSeryjny = 1001;
    a.tylkoZAdresu = QStringLiteral("127.0.0.2");
    RejestratorUDP b = a;
    b.numerSeryjny = 1002;
    sim->dodajRejestrator(a);
    sim->dodajRejestrator(b);

    QStringList lista;
    EXPECT_TRUE(kom->SzukajUDPPavona2(lista));
    // The two recorders may answer in either order, so the list is sorted before it is compared.
    lista.sort();
    EXPECT_EQ(lista, (QStringList{"1001", "1002"}));
    // The address that brought answers is kept as the known interface for later exchanges.
    EXPECT_EQ(InterfejsUDP(), QStringLiteral("127.0.0.2"));
    const auto zadania = sim->odebrane();
    ASSERT_EQ(zadania.size(), 2u);  // 127.0.0.3 was not tried
    EXPECT_EQ(zadania[0].nadawca, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(zadania[1].nadawca, QStringLiteral("127.0.0.2"));
}

MAIN_W_PRZESTRZENI_SIECI()
