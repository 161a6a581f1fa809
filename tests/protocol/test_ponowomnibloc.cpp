// Entry points of the Omnibloc commands against the simulated recorder on a pseudo-terminal: the
// frames they send, what they hand back, their tries, pauses and read time-outs, the reading rules of
// the two live-reading entry points and the stored-value fall-back of the radio reading.

#include "komendyomnibloc.h"
#include "modelomnibloc.h"
#include "odczytsektorow.h"
#include "pamiecsektorow.h"
#include "ponowomnibloc.h"
#include "stanowiskoprzewodowe.h"
#include "tabelaponawiania.h"

#include <gtest/gtest.h>

#include <functional>

using devsim::CzujnikPrzewodowyOmnibloc;
using devsim::CzujnikRadiowyOmnibloc;
using devsim::ModelOmnibloc;
using devsim::Ramka;
using devsim::StanOmnibloc;
using devsim::ZHex;

namespace {

// Written out as 03 at the head of the raw request prefixes in the answer rules below, so changing
// it means changing those too.
constexpr uint8_t Adres = 3;

class StanowiskoOmnibloc : public StanowiskoPrzewodowe {
protected:
    // Starts from the base stand and then puts in a recorder model with one wired sensor, number
    // 0, and one radio sensor, number 3. Many expected numbers in the tests below come from this
    // state.
    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        omni = std::make_shared<ModelOmnibloc>(Adres);
        omni->zmien([](StanOmnibloc& s) {
            s.numerSeryjny = 513;
            s.wersja = 0x01020304;
            s.numerRejestracji = 0x012345;
            // Raw tenths, read back as 21.5 and 65.5. The six clock bytes run from seconds to
            // year: 12:00:00 on 1 June 2024.
            s.przewodowe[0] = CzujnikPrzewodowyOmnibloc{215, 655, 1, {0, 0, 12, 1, 6, 24}, 5};
            CzujnikRadiowyOmnibloc r;
            // Tenths again, so -20.0. With an age of 10 minutes the reading time comes out as
            // teraz less 600 seconds.
            r.wartosc = -200;
            r.dodatkowy = 45;
            r.wiekMinut = 10;
            // The decoder drops the top bit, so 0x85 is reported as 5; the battery value 0x63 has
            // that bit clear and stays the same.
            r.sygnal = 0x85;
            r.bateria = 0x63;
            r.rekord = 0x000102;
            s.radiowe[3] = r;
        });
        sim.ustawModel(omni);
    }
    // Sub-commands of the requests received, in order.
    std::vector<int> podkomendy() const {
        std::vector<int> w;
        // Byte 0 is the address, byte 1 the function and byte 2 the sub-command. The cast keeps
        // 0xAB from turning negative where char is signed.
        for (const QByteArray& z : sim.odebrane()) w.push_back(uint8_t(z[2]));
        return w;
    }
    // Shared with the simulator, so a test can change the recorder's state between calls and look
    // at what a command wrote.
    std::shared_ptr<ModelOmnibloc> omni;
};

// ---- every entry point: tries, pauses and read time-out by its group ------------------------------

struct PunktWejscia {
    const char* nazwa;
    std::function<KodWynikuKomunikacji(TParamTrans)> wywolaj;
};

// The wired alarm and wired offset commands are not among these rows: a try of theirs sends
// several frames, and they have tests of their own below. Sensor 9 in the removal rows is not in
// the recorder, and the removal still has to succeed.
const PunktWejscia punkty[] = {
    {"odczytRadioOmniblocPonow",
     [](TParamTrans t) { QByteArray r; TDaneQVT d; return odczytRadioOmniblocPonow(r, d, Adres, 1, 3, t, false, false, nullptr); }},
    {"OdczytajCzujnikOmniblocPonow", [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikOmniblocPonow(d, Adres, 0, t); }},
    {"OdczytajNumerRejOmniblocPonow", [](TParamTrans t) { int32_t n; return OdczytajNumerRejOmniblocPonow(n, Adres, t); }},
    {"OdczytajSoftOmniblocPonow",
     [](TParamTrans t) { uint32_t w, n; return OdczytajSoftOmniblocPonow(w, n, Adres, t, 12); }},
    {"ZapiszCzasCentralkiOmniblocPonow",
     [](TParamTrans t) { QDateTime c(QDate(2024, 6, 10), QTime(8, 0)); return ZapiszCzasCentralkiOmniblocPonow(c, Adres, t); }},
    {"OdczytajRejestracjeCentralkiOmniblocPonow",
     [](TParamTrans t) { QByteArray r; return OdczytajRejestracjeCentralkiOmniblocPonow(r, 7, Adres, t); }},
    {"OdczytajSektorCentralkiOmniblocPonow",
     [](TParamTrans t) { QByteArray r; return OdczytajSektorCentralkiOmniblocPonow(r, 7, Adres, t); }},
    {"OdczytajAllNodesOmniblocPonow", [](TParamTrans t) { QByteArray r; return OdczytajAllNodesOmniblocPonow(r, Adres, t); }},
    {"OdczytajPamiecRadioOmniblocPonow",
     [](TParamTrans t) { QByteArray r; return OdczytajPamiecRadioOmniblocPonow(r, Adres, t); }},
    {"WyslijAlarmOmniblocRadioPonow",
     [](TParamTrans t) { return WyslijAlarmOmniblocRadioPonow(80, -20, 90, 10, 1, 1, 5, 3, Adres, t); }},
    {"WyslijOfsetyRadioOmniblocPonow", [](TParamTrans t) { return WyslijOfsetyRadioOmniblocPonow(5, -3, 3, Adres, t); }},
    {"WyslijNazweCzujnikaOmniblocPonow",
     [](TParamTrans t) { return WyslijNazweCzujnikaOmniblocPonow(QStringLiteral("Mrozna"), 0, Adres, t); }},
    {"WyslijNazweCzujnikaRadioOmniblocPonow",
     [](TParamTrans t) { return WyslijNazweCzujnikaRadioOmniblocPonow(QStringLiteral("Mrozna"), 3, Adres, t); }},
    {"ZapiszKonfigRadioOmniblocPonow",
     [](TParamTrans t) { return ZapiszKonfigRadioOmniblocPonow(3, "0123456789", Adres, t); }},
    {"ZapiszFreqOmniblocPonow", [](TParamTrans t) { return ZapiszFreqOmniblocPonow(10, 0, Adres, t); }},
    {"OdczytajFreqOmniblocPonow", [](TParamTrans t) { int32_t f; return OdczytajFreqOmniblocPonow(f, 0, Adres, t); }},
    {"ZmienJednoskeOmniblocPonow", [](TParamTrans t) { return ZmienJednoskeOmniblocPonow(Adres, 1, t); }},
    {"UsunCzujnikZCentraliOmniblocPonow", [](TParamTrans t) { return UsunCzujnikZCentraliOmniblocPonow(9, Adres, t); }},
    {"UsunCzujnikZCentraliRadioOmniblocPonow",
     [](TParamTrans t) { return UsunCzujnikZCentraliRadioOmniblocPonow(9, Adres, t); }},
    {"kasujCentralkeOmniblocPonow", [](TParamTrans t) { return kasujCentralkeOmniblocPonow(Adres, t); }},
    {"OdczytajGSMOmniblocPonow", [](TParamTrans t) { QByteArray r; return OdczytajGSMOmniblocPonow(r, Adres, t); }},
    {"WyslijGSMOmniblocPonow", [](TParamTrans t) { return WyslijGSMOmniblocPonow(QByteArray(512, 'g'), Adres, t); }},
    {"OmniblocSprawdzPINPonow", [](TParamTrans t) { int32_t s; return OmniblocSprawdzPINPonow(s, Adres, t); }},
    {"OmniblocWprowadzPINPonow",
     [](TParamTrans t) { int32_t s; return OmniblocWprowadzPINPonow(s, QStringLiteral("1234"), Adres, t); }},
    {"OmniblocOdczytajCentrumSMSPonow",
     [](TParamTrans t) { int32_t s; QString c; return OmniblocOdczytajCentrumSMSPonow(s, c, Adres, t); }},
    {"OmniblocZapiszCentrumSMSPonow",
     [](TParamTrans t) { int32_t s; return OmniblocZapiszCentrumSMSPonow(s, QStringLiteral("+48601000111"), Adres, t); }},
    {"OmniblocPoziomsygnaluGSMPonow",
     [](TParamTrans t) { int32_t s, p; return OmniblocPoziomsygnaluGSMPonow(s, p, Adres, t); }},
};

class PunktyWejsciaOmnibloc : public StanowiskoOmnibloc, public ::testing::WithParamInterface<PunktWejscia> {
protected:
    // The group comes from the settings table, not from the row, so the tries, pauses and
    // time-outs are checked against what the table holds for that name.
    void SetUp() override {
        StanowiskoOmnibloc::SetUp();
        const auto litera = GrupaPunktuWejscia(QString::fromLatin1(GetParam().nazwa));
        ASSERT_TRUE(litera.has_value()) << GetParam().nazwa;
        grupa = *GrupaZLitery(*litera);
    }
    GrupaPonawiania grupa{};
};

TEST_P(PunktyWejsciaOmnibloc, UdajeSieZaPierwszymRazem) { PierwszaProbaUdana([&] { return GetParam().wywolaj(trans); }, grupa); }

// Damaged answers must end as a CRC error for each command, and not pass for a short answer or a
// missing echo.
TEST_P(PunktyWejsciaOmnibloc, UszkodzoneOdpowiedziWszystkieProbyIPauzy) {
    EXPECT_EQ(UszkodzoneOdpowiedzi([&] { return GetParam().wywolaj(trans); }, grupa), Kod::BladCRC);
}

TEST_P(PunktyWejsciaOmnibloc, MilczenieKosztujeCzasOdczytuKazdejProby) {
    // S is the stand's read time-out. A try at a silent recorder waits its time-out in full, so
    // groups with a long fixed one are left out here.
    if (CzasOdczytuReguly(grupa, S) > 500) GTEST_SKIP() << "a fixed long time-out; the damaged-answer case covers it";
    MilczenieKosztujeCzasOdczytu([&] { return GetParam().wywolaj(trans); }, grupa);
}

TEST_P(PunktyWejsciaOmnibloc, ZlaOdpowiedzPotemDobra) { ZlaOdpowiedzPotemDobra([&] { return GetParam().wywolaj(trans); }, grupa); }

INSTANTIATE_TEST_SUITE_P(Wszystkie, PunktyWejsciaOmnibloc, ::testing::ValuesIn(punkty),
                         [](const ::testing::TestParamInfo<PunktWejscia>& i) { return std::string(i.param.nazwa); });

// ---- frames and what the commands hand back -------------------------------------------------------

TEST_F(StanowiskoOmnibloc, IdentyfikacjaPodkomendaWedlugTypuSterownika) {
    // Controller type 12 asks with sub-command 0x00; the 513 and 0x01020304 expected below are the
    // values from SetUp.
    uint32_t wersja = 0, seryjny = 0;
    EXPECT_EQ(OdczytajSoftOmniblocPonow(wersja, seryjny, Adres, trans, 12), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'J', 0x00));
    EXPECT_EQ(seryjny, 513u);
    EXPECT_EQ(wersja, 0x01020304u);

    // A PAVONA PLUS is asked with 0xAB; an Omnibloc does not answer that.
    sim.wyczyscOdebrane();
    // The recorder stays silent for this sub-command, so a shorter read time-out keeps the failing
    // tries quick. It is set back before an answer is awaited again.
    KrotkiCzasOdczytu();
    EXPECT_EQ(OdczytajSoftOmniblocPonow(wersja, seryjny, Adres, trans, 14), Kod::BrakOdpowiedzi);
    EXPECT_EQ(sim.odebrane().front(), ZbudujRamke(Adres, 'J', 0xAB));
    DlugiCzasOdczytu();
    omni->zmien([](StanOmnibloc& s) { s.typ = 14; s.numerSeryjny = 77; });
    EXPECT_EQ(OdczytajSoftOmniblocPonow(wersja, seryjny, Adres, trans, 14), Kod::OK);
    EXPECT_EQ(seryjny, 77u);

    // Without the function echo the numbers are taken all the same, and the result is 7.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("034AAB")),
                     [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.bajty = Ramka(Adres, 0x4B, 0xAB, ZHex("4F6B0900000001000000"));
                         return o;
                     },
                     -1});
    // The answer carries 0x4B where 0x4A, the letter J, was asked. The numbers are still read, low
    // byte first: 09 00 00 00 is 9.
    EXPECT_EQ(OdczytajSoftOmniblocPonow(wersja, seryjny, Adres, trans, 14), Kod::BrakEchaFunkcji);
    EXPECT_EQ(seryjny, 9u);
    EXPECT_EQ(wersja, 1u);
}

TEST_F(StanowiskoOmnibloc, NumerRejestracjiRekordISektor) {
    int32_t n = 0;
    EXPECT_EQ(OdczytajNumerRejOmniblocPonow(n, Adres, trans), Kod::OK);
    EXPECT_EQ(n, 0x012345);

    QByteArray r;
    // The number goes out in four bytes, high byte first, and r receives the record data alone,
    // without the frame around it.
    EXPECT_EQ(OdczytajRejestracjeCentralkiOmniblocPonow(r, 0x01020304, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'F', 0x0C, ZHex("01020304")));
    EXPECT_EQ(r, devsim::WzorRekorduOmnibloc(0x01020304));

    EXPECT_EQ(OdczytajSektorCentralkiOmniblocPonow(r, 0x1FFFFF, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'F', 0x60, ZHex("001FFFFF")));
    EXPECT_EQ(r, devsim::WzorSektora(0x1FFFFF));
    // A sector read leaves twice the stand's time-out on the port, the doubling rule of group I.
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, 2 * Cierpliwie);
}

TEST_F(StanowiskoOmnibloc, ZegarZOdpowiedziIZlaData) {
    // c works both ways: it brings the time to set and, after a success, holds the time the
    // recorder reports back.
    QDateTime c(QDate(2031, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(ZapiszCzasCentralkiOmniblocPonow(c, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'G', 0x04, ZHex("1F0C1F173B3A")));
    EXPECT_EQ(c, QDateTime(QDate(2031, 12, 31), QTime(23, 59, 58)));

    // An answer with a bad clock counts as a failed try and is repeated; c must then keep the time
    // that was to be set.
    omni->zmien([](StanOmnibloc& s) { s.zlyZegar = true; });
    const QDateTime wyslany(QDate(2024, 3, 1), QTime(1, 2, 3));
    c = wyslany;
    EXPECT_EQ(ZapiszCzasCentralkiOmniblocPonow(c, Adres, trans), Kod::ZlyZegar);
    EXPECT_EQ(sim.odebrane().size(), 4u);  // tried three times
    EXPECT_EQ(c, wyslany);
}

TEST_F(StanowiskoOmnibloc, AlarmyCzujnikaPrzewodowegoCzteryRamkiGraniceOdNizszegoBajtu) {
    // The sensor number goes high byte first, but the limits go low byte first: 250 = 0x00FA as FA
    // 00, -50 = 0xFFCE as CE FF. The delay 0x1234 is cut to its low byte 34.
    EXPECT_EQ(ZapiszAlarmyOmniblocPonow(0x0102, true, false, 0x1234, 250, -50, 800, 200, Adres, trans), Kod::OK);
    // Switches, delay, then the two pairs of limits. A failed frame ends the try, so this order
    // decides what the recorder already holds when a write breaks off.
    EXPECT_EQ(podkomendy(), (std::vector<int>{0x26, 0x29, 0x27, 0x28}));
    const auto z = sim.odebrane();
    EXPECT_EQ(z[0], ZbudujRamke(Adres, 'G', 0x26, ZHex("01020100")));
    EXPECT_EQ(z[1], ZbudujRamke(Adres, 'G', 0x29, ZHex("010234")));
    EXPECT_EQ(z[2], ZbudujRamke(Adres, 'G', 0x27, ZHex("0102FA00CEFF")));
    EXPECT_EQ(z[3], ZbudujRamke(Adres, 'G', 0x28, ZHex("01022003C800")));

    // The delay frame fails: its result comes back, and no limit frame is ever sent; the device holds
    // the switches only.
    sim.wyczyscOdebrane();
    KrotkiCzasOdczytu();
    // The prefix 03 47 29 is the address, the letter G and the delay sub-command. With cisza set
    // no answer is sent, so only the delay frame times out.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("034729")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.cisza = true; return o; }, -1});
    int przyjete = -1;
    EXPECT_EQ(ZapiszAlarmyOmniblocPonow(1, true, true, 5, 1, 1, 1, 1, Adres, trans, &przyjete), Kod::BrakOdpowiedzi);
    EXPECT_EQ(podkomendy(), (std::vector<int>{0x26, 0x29, 0x26, 0x29, 0x26, 0x29}));
    // The number of frames the recorder accepted, here just the switches. The -1 set beforehand
    // shows that the call really wrote it.
    EXPECT_EQ(przyjete, 1);
    przyjete = -1;
    sim.wyczyscReguly();
    EXPECT_EQ(ZapiszAlarmyOmniblocPonow(1, true, true, 5, 1, 1, 1, 1, Adres, trans, &przyjete), Kod::OK);
    EXPECT_EQ(przyjete, 4);
}

TEST_F(StanowiskoOmnibloc, OfsetyCzujnikaPrzewodowegoPierwszaNieudanaKonczyZapis) {
    // Each offset travels in a frame of its own, after the two-byte sensor number, as a single low
    // byte: -15 = 0xFFF1 as F1, 300 = 0x012C as 2C.
    EXPECT_EQ(WyslijOfsetyOmniblocPonow(-15, 300, 2, Adres, trans), Kod::OK);
    const auto z = sim.odebrane();
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0], ZbudujRamke(Adres, 'G', 0x0C, ZHex("0002F1")));
    EXPECT_EQ(z[1], ZbudujRamke(Adres, 'G', 0x25, ZHex("00022C")));

    // A temperature frame that fails is not followed by the humidity frame, so no try reports a
    // success that left the temperature offset unwritten.
    sim.wyczyscOdebrane();
    ZlyCRC(3);
    int przyjete = -1;
    EXPECT_EQ(WyslijOfsetyOmniblocPonow(1, 1, 2, Adres, trans, &przyjete), Kod::BladCRC);
    EXPECT_EQ(podkomendy(), (std::vector<int>{0x0C, 0x0C, 0x0C}));
    EXPECT_EQ(przyjete, 0);

    // A humidity frame that fails leaves the temperature offset taken.
    sim.wyczyscOdebrane();
    KrotkiCzasOdczytu();
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("034725")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.cisza = true; return o; }, -1});
    EXPECT_EQ(WyslijOfsetyOmniblocPonow(1, 1, 2, Adres, trans, &przyjete), Kod::BrakOdpowiedzi);
    EXPECT_EQ(podkomendy(), (std::vector<int>{0x0C, 0x25, 0x0C, 0x25, 0x0C, 0x25}));
    // The temperature frame was accepted in all three tries, yet the count is 1 and not 3: it
    // describes a single try.
    EXPECT_EQ(przyjete, 1);
}

TEST_F(StanowiskoOmnibloc, RamkiUstawienCzujnikow) {
    // After sensor 0x0203 comes the 12-byte block: delay -5 raised to 1, switch 01, limits 00FA
    // and FFCE, switch 00, limits 0050 and 0014, closing 00. Unlike in the wired alarm frames,
    // these limits go high byte first. With 7 bytes of frame that makes 21.
    EXPECT_EQ(WyslijAlarmOmniblocRadioPonow(250, -50, 80, 20, 1, 0, -5, 0x0203, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'G', 0x50, ZHex("0203010100FAFFCE000050001400")));
    EXPECT_EQ(sim.odebrane().back().size(), 21);

    // The radio command sends both offsets in one frame, two bytes each. The humidity one is still
    // limited to a signed byte: 300 = 0x012C becomes 002C.
    struct {
        int16_t wof;
        const char* bajty;
    } ofsety[] = {{-3, "FFFD"}, {300, "002C"}};
    for (const auto& o : ofsety) {
        EXPECT_EQ(WyslijOfsetyRadioOmniblocPonow(-15, o.wof, 3, Adres, trans), Kod::OK);
        EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'G', 0x32, ZHex("0003FFF1") + ZHex(o.bajty)));
    }

    EXPECT_EQ(WyslijNazweCzujnikaOmniblocPonow(QStringLiteral("Komor"), 1, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'G', 0x20, ZHex("0001") + "Komor" + QByteArray(11, '\0')));
    // Two bytes of sensor number, 16 of name and 7 of frame. The radio name field is 30 bytes
    // wide, which gives the 39 below.
    EXPECT_EQ(sim.odebrane().back().size(), 25);
    EXPECT_EQ(WyslijNazweCzujnikaRadioOmniblocPonow(QStringLiteral("Ł"), 1, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back().size(), 39);
    EXPECT_EQ(sim.odebrane().back().mid(7, 2), QByteArray("L\0", 2));

    EXPECT_EQ(ZapiszKonfigRadioOmniblocPonow(3, "ABCDEFGHIJKLMN", Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back().size(), 36);
    // Only the first ten characters go out, K to N are dropped, and zeros fill the block to 27
    // bytes.
    EXPECT_EQ(omni->stan().zapisy.at(0x31), ZHex("0003") + "ABCDEFGHIJ" + QByteArray(17, '\0'));

    // Interval 0 is sent as 1.
    EXPECT_EQ(ZapiszFreqOmniblocPonow(0, 0, Adres, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'G', 0x21, ZHex("000001")));
    int32_t f = 0;
    EXPECT_EQ(OdczytajFreqOmniblocPonow(f, 0, Adres, trans), Kod::OK);
    EXPECT_EQ(f, 1);
    EXPECT_EQ(ZapiszFreqOmniblocPonow(15, 0, Adres, trans), Kod::OK);
    EXPECT_EQ(OdczytajFreqOmniblocPonow(f, 0, Adres, trans), Kod::OK);
    EXPECT_EQ(f, 15);

    EXPECT_EQ(ZmienJednoskeOmniblocPonow(Adres, 2, trans), Kod::OK);
    EXPECT_EQ(omni->stan().jednostka, 2);

    EXPECT_EQ(UsunCzujnikZCentraliOmniblocPonow(0, Adres, trans), Kod::OK);
    EXPECT_EQ(UsunCzujnikZCentraliRadioOmniblocPonow(3, Adres, trans), Kod::OK);
    // SetUp gave the recorder one sensor of each kind, 0 and 3, so both lists are empty now.
    EXPECT_TRUE(omni->stan().przewodowe.empty());
    EXPECT_TRUE(omni->stan().radiowe.empty());
    EXPECT_EQ(kasujCentralkeOmniblocPonow(Adres, trans), Kod::OK);
    EXPECT_EQ(omni->stan().ileKasowan, 1);
    EXPECT_EQ(omni->stan().numerRejestracji, 0u);
}

TEST_F(StanowiskoOmnibloc, ModulGSM) {
    QByteArray obraz(512, '\0');
    // The cast wraps at 256, so the pattern holds zeros and bytes above 0x7F, and neighbouring
    // bytes differ. A shifted image or one cut at a zero byte would not compare equal.
    for (int i = 0; i < 512; ++i) obraz[i] = char(i * 3);
    EXPECT_EQ(WyslijGSMOmniblocPonow(obraz, Adres, trans), Kod::OK);
    // Bytes 3-4 of the request carry the length of the whole frame, high byte first: 512 + 7 = 519
    // = 0x0207.
    EXPECT_EQ(sim.odebrane().back().mid(3, 2), ZHex("0207"));
    QByteArray odp;
    EXPECT_EQ(OdczytajGSMOmniblocPonow(odp, Adres, trans), Kod::OK);
    // Unlike the record read, this one hands back the whole frame, with the data from byte 5 on.
    EXPECT_EQ(odp.size(), 519);
    EXPECT_EQ(odp.mid(5, 512), obraz);

    int32_t status = -1;
    EXPECT_EQ(OmniblocSprawdzPINPonow(status, Adres, trans), Kod::OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(OmniblocWprowadzPINPonow(status, QStringLiteral("4321"), Adres, trans), Kod::OK);
    EXPECT_EQ(omni->stan().pin, "4321");
    EXPECT_EQ(OmniblocSprawdzPINPonow(status, Adres, trans), Kod::OK);
    EXPECT_EQ(status, 4);

    // The -1 before a call shows that the 0 checked afterwards was written by it.
    status = -1;
    EXPECT_EQ(OmniblocZapiszCentrumSMSPonow(status, QStringLiteral("+48601000111"), Adres, trans), Kod::OK);
    EXPECT_EQ(status, 0);
    QString centrum;
    status = -1;
    EXPECT_EQ(OmniblocOdczytajCentrumSMSPonow(status, centrum, Adres, trans), Kod::OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(centrum, QStringLiteral("+48601000111"));

    omni->zmien([](StanOmnibloc& s) { s.poziomGSM = 23; });
    int32_t poziom = 0;
    status = -1;
    EXPECT_EQ(OmniblocPoziomsygnaluGSMPonow(status, poziom, Adres, trans), Kod::OK);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(poziom, 23);
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, 4000);
}

// A PIN or SMS-centre number shorter than its fixed field is refused with 3 and nothing goes out: the
// recorder would otherwise wait for the missing bytes and read the next request as their rest.
TEST_F(StanowiskoOmnibloc, PINICentrumKrotszeNizPoleNieWychodza) {
    int32_t status = 7;
    // Three characters for a field of four, then eleven for a field of twelve. The empty PIN
    // further down goes straight to the command, past the retrying entry point, so the refusal has
    // to sit in the command itself.
    EXPECT_EQ(OmniblocWprowadzPINPonow(status, QStringLiteral("123"), Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(OmniblocZapiszCentrumSMSPonow(status, QStringLiteral("+4860100011"), Adres, trans),
              Kod::KrotkaOdpowiedz);
    EXPECT_EQ(OmniblocWprowadzPIN(*kom, status, {}, Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(omni->stan().pin.isEmpty());
}

TEST_F(StanowiskoOmnibloc, TabeleRadioOddanaTakzeBezEchaFunkcji) {
    omni->zmien([](StanOmnibloc& s) { s.tabelaRadio[0] = 'R'; s.wezly[0] = 'W'; });
    QByteArray t;
    EXPECT_EQ(OdczytajAllNodesOmniblocPonow(t, Adres, trans), Kod::OK);
    // Whole frames again: 256 + 7 = 263 here and 160 + 7 = 167 below, with the first table byte at
    // position 5.
    EXPECT_EQ(t.size(), 263);
    EXPECT_EQ(t[5], 'W');
    EXPECT_EQ(OdczytajPamiecRadioOmniblocPonow(t, Adres, trans), Kod::OK);
    EXPECT_EQ(t.size(), 167);
    EXPECT_EQ(t[5], 'R');

    // Answers with 0x47 where 0x46, the letter F, was asked.
    QByteArray bezEcha = Ramka(Adres, 0x47, 0x31, QByteArray(160, 'x'));
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("034631")),
                     [bezEcha](const QByteArray&) { devsim::Odpowiedz o; o.bajty = bezEcha; return o; }, -1});
    t.clear();
    EXPECT_EQ(OdczytajPamiecRadioOmniblocPonow(t, Adres, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(t, bezEcha);
}

// ---- reading entry points --------------------------------------------------------------------------

TEST_F(StanowiskoOmnibloc, OdczytCzujnikaPrzewodowego) {
    TDaneQVT d;
    d.sygnal_bateria = 7;
    EXPECT_EQ(OdczytajCzujnikOmniblocPonow(d, Adres, 0, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'F', 0x15, ZHex("0000")));
    EXPECT_DOUBLE_EQ(d.temperatura, 21.5);
    EXPECT_DOUBLE_EQ(d.wilg, 65.5);
    EXPECT_TRUE(d.Drzwi);
    EXPECT_EQ(d.czas_odczytu, teraz);  // the entry point's time, not the device's
    EXPECT_EQ(d.sygnal_bateria, 7);

    // Every try fails: humidity "not measured", the rest as the previous reading left it.
    const QDateTime wczesniej = teraz.addSecs(-3600);
    d.czas_odczytu = wczesniej;
    ZlyCRC(3);
    const long long ms = Czas([&] { EXPECT_EQ(OdczytajCzujnikOmniblocPonow(d, Adres, 0, trans), Kod::BladCRC); });
    EXPECT_DOUBLE_EQ(d.temperatura, 21.5);
    EXPECT_DOUBLE_EQ(d.wilg, -400000);
    EXPECT_EQ(d.czas_odczytu, wczesniej);
    EXPECT_GE(ms, 3 * 20 - 2);
    EXPECT_LT(ms, 3 * 100);
}

// Stored last values of sensors, as the reading stores hand them out.
class ZrodloTestowe : public ZrodloOstatnichWartosci {
public:
    // Records each number asked, found or not, so a test can prove which store was used and which
    // was left alone.
    std::optional<OstatnieWartosciCzujnika> czytaj(int32_t nr) override {
        pytania.push_back(nr);
        const auto it = wiersze.find(nr);
        if (it == wiersze.end()) return std::nullopt;
        return it->second;
    }
    std::map<int32_t, OstatnieWartosciCzujnika> wiersze;
    std::vector<int32_t> pytania;
};

TEST_F(StanowiskoOmnibloc, OdczytRadiowyIStanPoPorazce) {
    QByteArray r;
    TDaneQVT d;
    // The radio reading clears this field on success as well as on failure, whereas a good wired
    // reading leaves it as it was.
    d.sygnal_bateria = 9;
    // 40 is the sensor's number in the value store, 3 its number in the recorder; only the 3 goes
    // out in the request.
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 40, 3, trans, true, false, nullptr), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), ZbudujRamke(Adres, 'F', 0x30, ZHex("0003")));
    EXPECT_EQ(r.size(), 33);
    EXPECT_DOUBLE_EQ(d.temperatura, -20.0);
    EXPECT_DOUBLE_EQ(d.wilg, 45);
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-600));
    EXPECT_EQ(d.sygnal, 5);
    EXPECT_EQ(d.bateria, 0x63);
    EXPECT_EQ(d.strona_rej, 0x102);
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, 1500);

    // A humidity of exactly 0 is "not measured".
    omni->zmien([](StanOmnibloc& s) { s.radiowe[3].dodatkowy = 0; });
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 40, 3, trans, true, false, nullptr), Kod::OK);
    EXPECT_DOUBLE_EQ(d.wilg, -400000);

    // All tries fail.
    d.sygnal_bateria = 9;
    d.flagaBledu = 3;
    ZlyCRC(3);
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 40, 3, trans, true, false, nullptr), Kod::BladCRC);
    // A failed radio reading overwrites both values with -100000 and sets the time to teraz, while
    // a failed wired one keeps the old temperature and time.
    EXPECT_DOUBLE_EQ(d.temperatura, -100000);
    EXPECT_DOUBLE_EQ(d.wilg, -100000);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_EQ(d.flagaBledu, 0);
}

class OdczytRadiowyBezSwiezejWartosci : public StanowiskoOmnibloc {
protected:
    // Gives sensor 3 no value (-3000) at an age of 1092 minutes, the first age at which the
    // decoder reports -500000 instead of -200000; this is the state in which stored values step
    // in. Row 40 is four minutes old with humidity 0, row 41 six minutes old with 55.5.
    void SetUp() override {
        StanowiskoOmnibloc::SetUp();
        omni->zmien([](StanOmnibloc& s) {
            s.radiowe[3].wartosc = -3000;
            s.radiowe[3].wiekMinut = 1092;
        });
        OstatnieWartosciCzujnika w;
        w.OSTATNIA_T = 4.5;
        w.OSTATNIA_H = 0;
        // High byte signal 0x1E, low byte battery 0x32.
        w.sygnal_bateria = 0x1E32;
        w.DATA_OST_ODCZ = teraz.addSecs(-4 * 60);
        magazyn.wiersze[40] = w;
        w.DATA_OST_ODCZ = teraz.addSecs(-6 * 60);
        w.OSTATNIA_H = 55.5;
        magazyn.wiersze[41] = w;
    }
    void TearDown() override {
        // The main source outlives a test, so it is taken away after each one, including those
        // that did not set it.
        UstawZrodloOstatnichWartosciGlowne(nullptr);
        StanowiskoOmnibloc::TearDown();
    }
    ZrodloTestowe magazyn;
    QByteArray r;
};

TEST_F(OdczytRadiowyBezSwiezejWartosci, ZWatkuWartosciZMagazynuCzujnika) {
    TDaneQVT d;
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 40, 3, trans, true, false, &magazyn), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, 4.5);
    EXPECT_DOUBLE_EQ(d.wilg, -400000);  // a stored 0 is "not measured"
    EXPECT_EQ(d.sygnal, 0x1E);          // four minutes old: the stored signal stays
    EXPECT_EQ(d.bateria, 0x32);
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-4 * 60));

    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 41, 3, trans, true, false, &magazyn), Kod::OK);
    EXPECT_DOUBLE_EQ(d.wilg, 55.5);
    EXPECT_EQ(d.sygnal, 0);  // six minutes old
    EXPECT_EQ(d.bateria, 0x32);
    // Each reading asks the store once, with the store's sensor number and not the recorder's 3.
    EXPECT_EQ(magazyn.pytania, (std::vector<int32_t>{40, 41}));
}

TEST_F(OdczytRadiowyBezSwiezejWartosci, ZOknaGlownyModulIBrakNumeru) {
    auto glowne = std::make_shared<ZrodloTestowe>();
    glowne->wiersze = magazyn.wiersze;
    UstawZrodloOstatnichWartosciGlowne(glowne);
    TDaneQVT d;
    // A store is passed in, yet with the thread flag false it is not asked; the main source
    // answers in its place.
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 40, 3, trans, false, false, &magazyn), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, 4.5);
    EXPECT_TRUE(magazyn.pytania.empty());

    // A window that knows no sensor number: everything 0, the humidity "not measured".
    d.sygnal = 9;
    d.bateria = 9;
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, -1, 3, trans, false, false, nullptr), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, 0);
    EXPECT_DOUBLE_EQ(d.wilg, -400000);
    EXPECT_EQ(d.sygnal, 0);
    EXPECT_EQ(d.bateria, 0);
    EXPECT_EQ(d.czas_odczytu, CzasDni::zDni(0));
    // The unknown number is asked for as -1 all the same, and the row not found gives the zeros
    // above.
    EXPECT_EQ(glowne->pytania, (std::vector<int32_t>{40, -1}));
}

// With the thread flag set and no store to ask, nothing replaces the -500000 marker. The call
// still returns OK, because the exchange with the recorder itself succeeded.
TEST_F(OdczytRadiowyBezSwiezejWartosci, ZWatkuBezMagazynuZostajeZnacznik) {
    TDaneQVT d;
    EXPECT_EQ(odczytRadioOmniblocPonow(r, d, Adres, 40, 3, trans, true, false, nullptr), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, -500000);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.sygnal, 0);
}

}  // namespace
