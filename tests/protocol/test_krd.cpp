// KRD recorders: the own bus's frames and checks, the decoders, the commands against the simulated
// recorder memory, the port the bus keeps open and the mark parity of the addressing bytes.

#include "komendykrd.h"
#include "komendyqvdl.h"
#include "ponowkrd.h"
#include "portparzystosci.h"
#include "stanowiskorejestratorow.h"

#include <gtest/gtest.h>

using devsim::ZHex;

namespace {

// Puts the three leading bytes that a current-values answer has in front of the channel data. The
// length 3 is given because the last of them is zero.
QByteArray Biezace(const char* kanalyHex) { return QByteArray("\x01\x04\x00", 3) + ZHex(kanalyHex); }

// The check byte is the XOR of the bytes before it with bit 5 set. In the first frame 05, FA, 0A,
// 30 and 20 give E5, which has that bit already; for the single data byte 03 it turns 03 into 23.
TEST(RamkaKRD, WektoryRamek) {
    EXPECT_EQ(ZbudujRamkeKRD(5, 0x0030, 32, KRD::Odczyt), ZHex("05FA0A0000000000300000000020E5"));
    EXPECT_EQ(RamkaDanychKRD(QByteArray(1, char(3))), ZHex("0323"));
    // The clock 2024-03-07 14:05:09 as digits, units before tens, and their check.
    const QByteArray cyfry = CyfryCzasuKRD(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    // Two digits each for seconds, minutes, hours, day, month and the two-digit year: 09 seconds
    // is 09 00 and 14 hours is 04 01.
    EXPECT_EQ(cyfry, ZHex("090005000401070003000402"));
    // The XOR of these digits is 0B, so the frame ends with 2B.
    EXPECT_EQ(RamkaDanychKRD(cyfry).right(1), QByteArray(1, char(SumaXor(12, cyfry))));
    // The check byte always has bit 5 set, also where the XOR has it clear or is zero.
    EXPECT_EQ(SumaXor(0, {}), 0x20);
    // Two equal bytes cancel out to zero, which leaves bit 5 alone.
    EXPECT_EQ(SumaXor(2, ZHex("2020")), 0x20);
    EXPECT_EQ(SumaXor(2, ZHex("0102")), 0x23);
}

// Parameters 0 to 29 take two bytes and those from 30 on take one. So 29 lies at 0x0200 + 58 =
// 0x023A, 30 at 0x023C, and 99 another 69 bytes on, at 0x0281.
TEST(RamkaKRD, AdresyParametrowIBlokow) {
    EXPECT_EQ(AdresParametruKRD(0), 0x0200u);
    EXPECT_EQ(AdresParametruKRD(29), 0x023Au);
    EXPECT_EQ(AdresParametruKRD(30), 0x023Cu);
    EXPECT_EQ(AdresParametruKRD(99), 0x0281u);
    // Blocks are numbered from 1, not from 0: the first begins at 1792 and the third 7744 bytes
    // further.
    EXPECT_EQ(AdresBlokuKRD(3), 9536u);
    EXPECT_EQ(AdresBlokuKRD(1), 1792u);
}

struct WierszBiezacej {
    // The four bytes of one channel, as hex.
    const char* grupa;
    double wartosc;
};

TEST(DekoderKRD, WartosciBiezace) {
    // Values are thousandths with the low byte first: 39 30 is 0x3039 = 12345, so 12.345. A last
    // byte of 0x80 makes the value negative, and E8 03 00 80 is -1.0. A last byte of 0x40 gives
    // -200000 whatever the others hold, but the whole byte has to match: 0x7F has the same bit set
    // and is still read as part of the number.
    const WierszBiezacej tabela[] = {
        {"E8030080", -1.0}, {"10270000", 10.0}, {"00000040", -200000.0}, {"FFFFFF40", -200000.0},
        {"0100007F", 2130706.433}, {"00000080", 0.0}, {"39300000", 12.345},
    };
    for (const auto& w : tabela) {
        // Each group is tried in all eight channels, which proves the offset of 4 bytes per
        // channel.
        for (int k = 1; k <= 8; ++k) {
            // The other channels are filled with 0x55, so that reading from a wrong offset gives a
            // wrong number and not a zero.
            QByteArray g(32, '\x55');
            g.replace(4 * (k - 1), 4, ZHex(w.grupa));
            TDaneQVT d;
            // The door flags start as true to show that a successful decode clears them.
            d.Drzwi = d.Drzwi2 = d.zmianaDrzwi = d.PokazacDrzwi = true;
            ASSERT_EQ(DekodujOdczytKRD(k, d, QByteArray("\x01\x04\x00", 3) + g, 10), Kod::OK);
            EXPECT_DOUBLE_EQ(d.temperatura, w.wartosc) << w.grupa << " channel " << k;
            // The decoder gives no humidity value, even where the temperature is valid, and marks
            // it with -200000.
            EXPECT_DOUBLE_EQ(d.wilg, -200000.0);
            EXPECT_FALSE(d.Drzwi || d.Drzwi2 || d.zmianaDrzwi || d.PokazacDrzwi);
        }
    }
}

// Channels outside 1 to 8 and answers that end before the channel's last byte give the same code.
// Channel 8 needs 3 + 32 = 35 bytes, so 34 are too few; channel 1 needs 7, so 6 are too few.
TEST(DekoderKRD, KanalPozaUklademNicNieDekoduje) {
    const QByteArray pelny = Biezace("10270000100000001000000010000000100000001000000010000000100000001");
    struct W {
        int kanal;
        QByteArray odp;
    } tabela[] = {{0, pelny}, {9, pelny}, {-1, pelny}, {8, pelny.left(34)}, {1, pelny.left(6)}, {1, {}}};
    for (const auto& w : tabela) {
        TDaneQVT d;
        d.Drzwi = true;
        d.czas_odczytu = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        EXPECT_EQ(DekodujOdczytKRD(w.kanal, d, w.odp, 10), Kod::KrotkaOdpowiedz) << w.kanal << " " << w.odp.size();
        // A refused decode leaves -100000 in both values, which keeps it apart from the -200000 of
        // a channel without a reading.
        EXPECT_EQ(d.temperatura, -100000.0);
        EXPECT_EQ(d.wilg, -100000.0);
        EXPECT_TRUE(d.Drzwi) << "nothing else decoded";
        EXPECT_EQ(d.czas_odczytu, QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    }
}

TEST(DekoderKRD, ObrazParametrow) {
    // Setup text: address, 0x04, check byte, then the 130 image bytes.
    QByteArray t = ZHex("050420");
    // Image byte i holds i + 1, so each expected value below shows which byte it was read from.
    for (int i = 0; i < 130; ++i) t.append(char(i + 1));
    TFunkcjeKRD f;
    DekodujFunkcjeKRD(t, f);
    // The first 30 parameters have two bytes, low byte first: 1 + 256 * 2 = 513. Number 29 uses
    // the last such pair, and 30 is the first with a single byte, the 61st.
    EXPECT_EQ(f.F[0], 1 + 256 * 2);
    EXPECT_EQ(f.F[29], 59 + 256 * 60);
    EXPECT_EQ(f.F[30], 61);
    EXPECT_EQ(f.F[54], 85);  // channel 1's input type
    // Single-byte parameters are unsigned: the byte 0x82 reads as 130 and not as -126.
    EXPECT_EQ(f.F[99], 130);
    // Encoding gives back just the 130 image bytes, without the three in front.
    EXPECT_EQ(KodujFunkcjeKRD(f), t.mid(3));

    // A short answer: words whose bytes are missing keep their values; a missing high byte is 0.
    TFunkcjeKRD g;
    // The -7 cannot come from the image, so it marks the words the decoder did not touch.
    for (auto& w : g.F) w = -7;
    DekodujFunkcjeKRD(t.left(3 + 2 * 10 + 1), g);
    // 21 image bytes are left: ten whole words and the low byte of the eleventh.
    EXPECT_EQ(g.F[9], 19 + 256 * 20);
    EXPECT_EQ(g.F[10], 21);
    EXPECT_EQ(g.F[11], -7);
    EXPECT_EQ(g.F[30], -7);
}

TEST(DekoderKRD, ZegarCyframi) {
    // Only the low four bits of each byte are digits.
    QDateTime c;
    // Offset 1 skips the AA. The next twelve bytes give the digits 9 5, 5 0, 4 1, 9 0, 2 0, 4 2,
    // units first: 14:05:59 on 9 February 2024.
    ASSERT_TRUE(DekodujCzasKRD(ZHex("AA393535303431393032303432"), 1, c));
    EXPECT_EQ(c, QDateTime(QDate(2024, 2, 9), QTime(14, 5, 59)));
    const QDateTime przed = c;
    // Correct digits are not enough: the date and the time they form must exist as well, and all
    // twelve bytes must be there.
    EXPECT_FALSE(DekodujCzasKRD(ZHex("000000000000010302000402"), 0, c));  // 31 February
    EXPECT_FALSE(DekodujCzasKRD(ZHex("000000000402010001000402"), 0, c));  // hour 24
    EXPECT_FALSE(DekodujCzasKRD(ZHex("0000000000000000"), 0, c));          // too short
    // An offset before the start: refused, nothing read before the buffer.
    EXPECT_FALSE(DekodujCzasKRD(ZHex("AA393535303431393032303432"), -1, c));
    EXPECT_FALSE(DekodujCzasKRD(ZHex("AA393535303431393032303432"), -20, c));
    // None of the refused calls has changed the time read first.
    EXPECT_EQ(c, przed);
}

}  // namespace

namespace {

// Runs the commands against a simulated recorder with address 5. Where a test looks at the
// recorder's memory, it uses the addresses and bytes of the writes in the order they arrived.
class KRDNaMagistrali : public StanowiskoRejestratorow {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called here, before krd is used.
        StanowiskoRejestratorow::SetUp();
        krd->dodaj(5);
    }
    // The bus's writes that reached the recorder, in order.
    std::vector<std::pair<uint32_t, QByteArray>> Zapisy() { return krd->stan(5).zapisy; }
};

TEST_F(KRDNaMagistrali, BiezaceWartosciKanalow) {
    // The model takes thousandths: -1000 is read back as -1.0 and 21500 as 21.5. Channel 8 gets
    // the mark that decodes to -200000, and channel 2 is left unset and reads 0.
    krd->zmien(5, [](devsim::RejestratorKRD& r) {
        devsim::ModelKRD::UstawBiezaca(r, 1, -1000);
        devsim::ModelKRD::UstawBiezaca(r, 3, 21500);
        devsim::ModelKRD::UstawBiezaca(r, 8, 0, true);
    });
    QByteArray odp;
    ASSERT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::OK);
    // Three leading bytes and eight channels of four bytes.
    ASSERT_EQ(odp.size(), 35);
    EXPECT_EQ(odp.left(3), QByteArray("\x01\x04\x00", 3));
    const std::pair<int, double> oczekiwane[] = {{1, -1.0}, {3, 21.5}, {8, -200000.0}, {2, 0.0}};
    for (const auto& [k, v] : oczekiwane) {
        TDaneQVT d;
        EXPECT_EQ(DekodujOdczytKRD(k, d, odp, 10), Kod::OK);
        EXPECT_DOUBLE_EQ(d.temperatura, v) << k;
        EXPECT_EQ(d.czas_odczytu, teraz);
    }
    // One command frame of 15 bytes went out, and the recorder's check byte came back first.
    ASSERT_EQ(sim.odebrane().size(), 1u);
    EXPECT_EQ(sim.odebrane()[0], ZbudujRamkeKRD(5, 0x30, 32, KRD::Odczyt));
    // The entry point limits the read time-out to 1500 and leaves it set on the port.
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, std::min(SRej, 1500));
}

TEST_F(KRDNaMagistrali, ZegarZapisanyIOdczytany) {
    const QDateTime c(QDate(2024, 3, 7), QTime(14, 5, 9));
    ASSERT_EQ(ZapiszCzasKRDPonow(c, 5, trans, true), Kod::OK);
    const auto z = Zapisy();
    // All twelve digits go in one write, so the recorder is not left with a new hour and an old
    // date between two writes.
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].first, 0xC050u);
    EXPECT_EQ(z[0].second, ZHex("090005000401070003000402"));
    QDateTime odczytany;
    ASSERT_EQ(OdczytajCzasKRDPonow(odczytany, 5, trans, true), Kod::OK);
    EXPECT_EQ(odczytany, c);
}

TEST_F(KRDNaMagistrali, ZegarBezPrawidlowejDatyDajeSzesc) {
    // 31 February can be stored in the recorder's digits but is no date, so the exchange succeeds
    // and the decoding fails.
    krd->zmien(5, [](devsim::RejestratorKRD& r) { devsim::ModelKRD::UstawZegar(r, 2024, 2, 31, 10, 0, 0); });
    const QDateTime przed(QDate(2001, 1, 1), QTime(1, 1));
    QDateTime c = przed;
    // This calls the single exchange on kom, not the entry point with retries.
    EXPECT_EQ(OdczytajCzasKRD(*kom, c, 5, trans, true), Kod::ZlyZegar);
    EXPECT_EQ(c, przed);
}

TEST_F(KRDNaMagistrali, ObrazParametrowTrzemaZapisami) {
    TFunkcjeKRD f;
    // The first 30 values need both bytes, while the others stay below 100 and fit in the single
    // byte they have in the image.
    for (int i = 0; i < 100; ++i) f.F[i] = int16_t(i < 30 ? 1000 + i : i);
    ASSERT_EQ(ZapiszSetupKRDPonow(KodujFunkcjeKRD(f), 5, trans, true), Kod::OK);
    const auto z = Zapisy();
    // The image is split where the parameters change width: 60 bytes to 0x0200 and 70 to 0x023C.
    // The byte 01 goes to 0x01B1 last, after the whole image has been written.
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(z[0].first, 0x0200u);
    EXPECT_EQ(z[0].second, KodujFunkcjeKRD(f).left(60));
    EXPECT_EQ(z[1].first, 0x023Cu);
    EXPECT_EQ(z[1].second, KodujFunkcjeKRD(f).mid(60));
    EXPECT_EQ(z[2].first, 0x01B1u);
    EXPECT_EQ(z[2].second, QByteArray(1, '\x01'));

    // Read back through the setup read and the parameter read.
    QByteArray t;
    ASSERT_EQ(OdczytajSetupKRDPonow(t, 5, trans, true), Kod::OK);
    // Three leading bytes, 130 image bytes and one more at the end, which the decoder leaves
    // alone.
    ASSERT_EQ(t.size(), 134);
    TFunkcjeKRD g;
    DekodujFunkcjeKRD(t, g);
    EXPECT_EQ(std::vector<int16_t>(g.F, g.F + 100), std::vector<int16_t>(f.F, f.F + 100));
    int32_t w = 0;
    // Parameter 17 is a two-byte read at 0x0222 and parameter 54 a one-byte read at 0x0254, so
    // both widths are covered.
    ASSERT_EQ(CzytajFunkcjeKRDPonow(w, 17, 5, trans, true), Kod::OK);
    EXPECT_EQ(w, 1017);
    ASSERT_EQ(CzytajFunkcjeKRDPonow(w, 54, 5, trans, true), Kod::OK);
    EXPECT_EQ(w, 54);
}

TEST_F(KRDNaMagistrali, ResetDoBajtuSterujacego) {
    ASSERT_EQ(ResetujKRDPonow(5, trans, true), Kod::OK);
    const auto z = Zapisy();
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].first, 0x01B1u);
    // The same control byte receives 01 after a parameter write; 03 is the value for a reset.
    EXPECT_EQ(z[0].second, QByteArray(1, '\x03'));
    // A write is two frames, a command and then its data, so the last thing sent is 03 with its
    // check byte 23.
    EXPECT_EQ(sim.odebrane().back(), ZHex("0323"));
}

TEST_F(KRDNaMagistrali, BlokRejestracjiZDostepemWokolOdczytu) {
    krd->zmien(5, [](devsim::RejestratorKRD& r) {
        // The pattern repeats after 256 bytes, so byte 100 holds 700 mod 256 = 188.
        for (int i = 0; i < KRD::DlugoscBloku; ++i) r.pamiec[int(AdresBlokuKRD(3)) + i] = char(i * 7);
    });
    QByteArray blok;
    ASSERT_EQ(RejestryRejestracjeKRDPonow(blok, 5, AdresBlokuKRD(3), true, trans), Kod::OK);
    ASSERT_EQ(blok.size(), KRD::DlugoscBloku);
    EXPECT_EQ(uint8_t(blok[100]), uint8_t(700));
    const auto z = Zapisy();
    ASSERT_EQ(z.size(), 2u);
    // The access byte at 0x01F4 is set before the block is read and cleared after it.
    EXPECT_EQ(z[0], std::make_pair(0x01F4u, QByteArray(1, '\x01')));
    EXPECT_EQ(z[1], std::make_pair(0x01F4u, QByteArray(1, '\x00')));
}

TEST_F(KRDNaMagistrali, NieudanyOdczytBlokuZwalniaDostep) {
    // The block read goes unanswered; the recordings-access byte is still cleared.
    const QByteArray odczytBloku = ZbudujRamkeKRD(5, AdresBlokuKRD(1), KRD::DlugoscBloku, KRD::Odczyt);
    // The rule matches just the block read, so the two writes of the access byte still reach the
    // simulated recorder.
    sim.dodajRegule({devsim::ZaczynaSieOd(odczytBloku), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    QByteArray blok;
    EXPECT_EQ(RejestryRejestracjeKRD(*kom, blok, 5, AdresBlokuKRD(1), true, trans), Kod::BrakOdpowiedzi);
    // A failed read hands out no part of the block.
    EXPECT_TRUE(blok.isEmpty());
    const auto z = Zapisy();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[1], std::make_pair(0x01F4u, QByteArray(1, '\x00')));
}

TEST_F(KRDNaMagistrali, SprawdzenieOdpowiedzi) {
    const QByteArray ramka = ZbudujRamkeKRD(5, 0x30, 32, KRD::Odczyt);
    // Builds a full answer of 34 bytes: the echoed check byte, 32 data bytes and their own check.
    // A false dobraSuma flips the lowest bit of that check.
    auto odpowiedz = [&](char pierwszy, bool dobraSuma) {
        QByteArray dane(32, '\x11');
        QByteArray o(1, pierwszy);
        o.append(dane).append(char(SumaXor(32, dane) ^ (dobraSuma ? 0 : 1)));
        return o;
    };
    // Two checks run one after the other: the first byte must repeat the request's check byte, and
    // the last must fit the data. Each has its own code, and when both fail the second one is
    // returned. Too few bytes give the code for a short answer.
    struct W {
        QByteArray odp;
        int wynik;
    } tabela[] = {
        {odpowiedz(ramka[14], true), Kod::OK},
        {odpowiedz('\x00', true), Kod::BladCRC},          // not the request's check byte
        {odpowiedz(ramka[14], false), Kod::BrakEchaAdresu},  // its own check is wrong
        {odpowiedz('\x00', false), Kod::BrakEchaAdresu},     // the second check replaces the first
        {odpowiedz(ramka[14], true).left(20), Kod::KrotkaOdpowiedz},
    };
    for (const auto& w : tabela) {
        // The rules pile up otherwise, and an earlier row's answer could be sent again.
        sim.wyczyscReguly();
        const QByteArray o = w.odp;
        sim.dodajRegule({devsim::ZaczynaSieOd(ramka), [o](const QByteArray&) {
                             devsim::Odpowiedz a;
                             a.bajty = o;
                             return a;
                         }});
        QByteArray odp;
        int odebrano = 0;
        EXPECT_EQ(kom->WyslijRamkeKRD(ramka, odp, 34, odebrano, trans, false), w.wynik) << o.toHex().toStdString();
        // The number of bytes received is reported for failed answers too.
        EXPECT_EQ(odebrano, o.size());
    }
    sim.wyczyscReguly();
    krd->zmien(5, [](devsim::RejestratorKRD&) {});
    sim.nastepneOdpowiedzi(1, [](devsim::Odpowiedz& o) { o.cisza = true; });
    QByteArray odp;
    int odebrano = 0;
    EXPECT_EQ(kom->WyslijRamkeKRD(ramka, odp, 34, odebrano, trans, false), Kod::BrakOdpowiedzi);
}

TEST_F(KRDNaMagistrali, ZamykanieProgramuBezWysylania) {
    kom->KoniecPracy = true;
    QByteArray odp;
    EXPECT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::Zamykanie);
    // The closing flag is checked before the port is opened, so neither a request nor an open port
    // is left behind.
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_FALSE(kom->PortKRDOtwarty());
}

TEST_F(KRDNaMagistrali, MilczacyRejestratorTrzyProby) {
    krd->zmien(5, [](devsim::RejestratorKRD&) {});
    Milczy(10);
    QByteArray odp;
    int wynik = 0;
    const long long ms = Czas([&] { wynik = OdczytajBiezaceKRDPonow(odp, 5, trans, true); });
    EXPECT_EQ(wynik, Kod::BrakOdpowiedzi);
    EXPECT_EQ(sim.odebrane().size(), 3u);
    // Each of the three tries waits for the read time-out and a further 100 ms; 5 ms are allowed
    // for the clock.
    EXPECT_GE(ms, 3 * (std::min(SRej, 1500) + 100) - 5);
}

// ---- the bus's port ----------------------------------------------------------------------------------

TEST_F(KRDNaMagistrali, PortZostajeOtwartyMiedzyWymianami) {
    // The log is shared with the factory, so it counts the openings of every port made and stays
    // readable after a port is closed.
    auto dziennik = std::make_shared<devsim::DziennikParzystosci>();
    kom->UstawFabrykePortow(
        [dziennik] { return std::make_unique<devsim::PortZParzystoscia>(std::make_unique<PortPosix>(), dziennik); });
    QByteArray odp;
    ASSERT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::OK);
    ASSERT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::OK);
    EXPECT_TRUE(kom->PortKRDOtwarty());
    // Two exchanges but a single opening: the bus holds its port until it is told to close it.
    EXPECT_EQ(dziennik->otwarcia, 1);
    kom->ZamknijPortKRD();
    EXPECT_FALSE(kom->PortKRDOtwarty());
}

// The bus holds its device between exchanges, so another recorder family on the same device has to
// make it let go first. The next bus exchange then opens it again.
TEST_F(KRDNaMagistrali, WymianaInnejRodzinyZamykaPortMagistrali) {
    rej->dodaj(7, devsim::RodzajRejestratora::QVDL);
    QByteArray odp;
    ASSERT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::OK);
    ASSERT_TRUE(kom->PortKRDOtwarty());
    // The same device, held by the bus, is needed by a cable controller's read: the read does not fail.
    QByteArray rejestry;
    EXPECT_EQ(OdczytajRejestryQVDL(*kom, rejestry, 7, trans), Kod::OK);
    EXPECT_FALSE(kom->PortKRDOtwarty());
    // And the bus opens it again for its next exchange.
    EXPECT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::OK);
    EXPECT_TRUE(kom->PortKRDOtwarty());
}

// The release depends on the device: a read through port 1, tied to a second simulator, leaves the
// bus's port open.
TEST_F(KRDNaMagistrali, WymianaNaInnymPorcieNieZamykaMagistrali) {
    devsim::Symulator drugi;
    UstawUrzadzeniePortu(1, drugi.sciezkaPortu());
    auto m = std::make_shared<devsim::ModelRejestratory>();
    m->dodaj(7, devsim::RodzajRejestratora::QVDL);
    drugi.ustawModel(m);
    QByteArray odp;
    ASSERT_EQ(OdczytajBiezaceKRDPonow(odp, 5, trans, true), Kod::OK);
    QByteArray rejestry;
    EXPECT_EQ(OdczytajRejestryQVDL(*kom, rejestry, 7, TParamTrans{1, 6, 0, 0}), Kod::OK);
    EXPECT_TRUE(kom->PortKRDOtwarty());
}

TEST_F(KRDNaMagistrali, ParzystoscZnacznikaTylkoNaBajtachAdresu) {
    for (bool calaRamka : {true, false}) {
        auto dziennik = std::make_shared<devsim::DziennikParzystosci>();
        kom->UstawFabrykePortow([dziennik] {
            return std::make_unique<devsim::PortZParzystoscia>(std::make_unique<PortPosix>(), dziennik);
        });
        // The two ways of sending must look the same on the line, so the same checks run for both.
        kom->UstawPlatformeNT(calaRamka);
        ASSERT_EQ(ResetujKRD(*kom, 5, trans, true), Kod::OK) << calaRamka;
        const auto b = dziennik->wez();
        // Writing one byte takes 15 bytes of command and 2 of data. The size is asserted first,
        // since the first two bytes are judged by their position.
        ASSERT_EQ(b.size(), 17u) << "command frame and data frame";
        for (size_t i = 0; i < b.size(); ++i)
            EXPECT_EQ(b[i].parzystosc, i < 2 ? Parzystosc::Mark : Parzystosc::Brak) << i << " " << calaRamka;
        // An open port would be kept for the next round and bypass its new factory and log.
        kom->ZamknijPortKRD();
    }
    kom->UstawPlatformeNT(true);
}

}  // namespace
