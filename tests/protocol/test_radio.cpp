// Radio controller: the decoders of its clock, set-up record and alarm-panel block and the encoders of
// its requests; every command's request frame and what it hands back against the simulated
// controller; the page-not-available answer, the area echo, clocks without a valid date and blocks
// shorter than their length field; the entry points' tries, pauses and read time-outs, and the two
// page reads that stop at a missing page.

#include "crc16modbus.h"
#include "komendyradio.h"
#include "modelradio.h"
#include "ponowradio.h"
#include "stanowiskoprzewodowe.h"
#include "tabelaponawiania.h"
#include "zegar.h"

#include <gtest/gtest.h>

#include <functional>

using devsim::ModelRadio;
using devsim::Ramka;
using devsim::StanRadio;
using devsim::ZHex;

namespace {

// Checks the radio controller's commands from plain bytes up to whole exchanges. Two tests feed
// hand-written bytes to the decoders and encoders. The tests on StanowiskoRadio send frames to a
// ModelRadio that SetUp fills; they steer it through radio, put one-off answers into sim and read
// the sent frames back from sim. The table at the end hands the Ponow calls to a shared macro with
// the same fixture. A frame is address, function, sub-command, a two-byte length counting the
// whole frame with its CRC, the payload from byte 5, and the CRC.
constexpr uint8_t Adres = 2;
// On the wire this moment is 18 03 0f 0a 1e 05: year less 2000, month, day, hour, minute, second.
// It lies five seconds after the clock SetUp gives the model, so a time read from the model can't
// be mistaken for the one written.
const QDateTime ChwilaZapisu(QDate(2024, 3, 15), QTime(10, 30, 5));

TEST(DekoderRadio, ZegarUstawieniaICentraleAlarmowe) {
    QDateTime c;
    // The 5 is the index of the year byte, straight after the frame header. The decoder takes the
    // position as an argument because other devices put the same six bytes elsewhere.
    ASSERT_TRUE(DekodujCzasUrzadzenia(Ramka(Adres, 'F', 0x04, ZHex("18 03 0f 0a 1e 05")), 5, c));
    EXPECT_EQ(c, ChwilaZapisu);
    // The second frame has month 0d, that is 13. A refused clock must leave the caller's value as
    // it was, so the earlier result is kept for comparison.
    const QDateTime przed = c;
    EXPECT_FALSE(DekodujCzasUrzadzenia(Ramka(Adres, 'F', 0x04, ZHex("18 0d 0f 0a 1e 05")), 5, c));
    EXPECT_EQ(c, przed);

    TSetupRadio s;
    // The set-up record has its own date order: hour, day, month, year, minute. So 0a 0f 03 18 14
    // reads as 10 h, day 15, month 3, year 24, minute 20, with the seconds set to zero. The serial
    // number follows as a big-endian word, then eight one-byte fields from nr_sieci to
    // Time_Of_Sensor.
    ASSERT_TRUE(DekodujSetupRadio(Ramka(Adres, 'F', 0x09, ZHex("0a 0f 03 18 14 0401 0102030405060708 2a 00")), s));
    EXPECT_EQ(s.Czas_OstatniejModyfikacji, QDateTime(QDate(2024, 3, 15), QTime(10, 20, 0)));
    EXPECT_EQ(s.nr_seryjny, 0x0401);
    EXPECT_EQ(s.nr_sieci, 1);
    EXPECT_EQ(s.Time_Of_Sensor, 8);
    // The version is one byte shown as a decimal number: 2a becomes the text "42".
    EXPECT_EQ(s.WersjaProg, "42");
    // A date of zeros: day 0, and every other field filled all the same.
    ASSERT_TRUE(DekodujSetupRadio(Ramka(Adres, 'F', 0x09, ZHex("00 00 00 00 00 0002 0909090909090909 07 00")), s));
    // An impossible date does not make this decoder refuse the record, unlike the clock decoder
    // above. The date falls back to day 0 and the call still returns true, so a caller can't use
    // the result to tell whether the date was valid.
    EXPECT_EQ(s.Czas_OstatniejModyfikacji, CzasDni::zDni(0));
    EXPECT_EQ(s.nr_seryjny, 2);
    EXPECT_EQ(s.Predkosc, 9);
    EXPECT_EQ(s.WersjaProg, "7");

    QString n1, n2;
    int32_t czas = 0;
    // The block is 25 bytes: two 12-character phone numbers and one byte for the time. The numbers
    // come back exactly as stored, so a caller that wants an empty second number has to trim the
    // spaces itself.
    ASSERT_TRUE(DekodujUstawieniaCentraliAlRadio(Ramka(Adres, 'F', 0x50, QByteArray("+48600100200") + "            " + char(45)),
                                                 n1, n2, czas));
    EXPECT_EQ(n1, "+48600100200");
    EXPECT_EQ(n2, QString(12, ' '));  // padding included
    EXPECT_EQ(czas, 45);
}

TEST(KodowanieRadio, NazwaCentraleIUstawienia) {
    // The name field is 30 bytes whatever the text: 35 characters are cut, an empty name gives 30
    // zero bytes. Polish letters go out as their plain Latin ones, so one letter takes one byte
    // and the cut can't split a character.
    EXPECT_EQ(KodujNazweCzujnikaRadio(QString(35, 'x')), QByteArray(30, 'x'));
    EXPECT_EQ(KodujNazweCzujnikaRadio({}), QByteArray(30, '\0'));
    EXPECT_EQ(KodujNazweCzujnikaRadio(QStringLiteral("Łódź")), "Lodz" + QByteArray(26, '\0'));
    // Phone numbers are padded with spaces, not zeros, and cut to 12 characters, so the 15-digit
    // one loses its last three. The time keeps only its low byte: 300 is 0x12C and goes out as
    // 0x2C, that is 44.
    EXPECT_EQ(KodujUstawieniaCentraliAlRadio({}, QStringLiteral("123456789012345"), 300),
              QByteArray(12, ' ') + "123456789012" + char(300 & 0xFF));
    // The 21 spaces are 9 that fill the first number after "+48" and 12 for the empty second one.
    EXPECT_EQ(KodujUstawieniaCentraliAlRadio("+48", "", 5), "+48" + QByteArray(21, ' ') + char(5));
    TSetupRadio s;
    s.nr_seryjny = 0x1234;
    s.nr_sieci = 1;
    s.Time_Of_Sensor = 8;
    // The written record is shorter than the one read: 11 bytes, without the date at the front or
    // the version. It holds the serial number, the eight one-byte fields in the order they are
    // read, and a closing ff.
    EXPECT_EQ(KodujSetupRadio(s), ZHex("1234 01 00 00 00 00 00 00 08 ff"));
    // The missing-page answer is recognised by two things together: the frame is 12 bytes long and
    // its length field says 12 (00 0c). The next two lines break one condition each, first with a
    // length field of 13, then with only 11 bytes.
    EXPECT_TRUE(BrakStronyFlashRadio(ZHex("02 46 12 00 0c 00 00 00 00 00 00 00")));
    EXPECT_FALSE(BrakStronyFlashRadio(ZHex("02 46 12 00 0d 00 00 00 00 00 00 00")));
    EXPECT_FALSE(BrakStronyFlashRadio(ZHex("02 46 12 00 0c 00 00 00 00 00 00")));
}

// Fixture that puts one controller at address Adres behind the simulated link. Tests share the
// model through radio, so a change made with zmien shows in the next answer and a written value
// can be read back with stan.
class StanowiskoRadio : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        // The base set-up runs first; the members used below, such as sim, belong to it.
        StanowiskoPrzewodowe::SetUp();
        radio = std::make_shared<ModelRadio>();
        StanRadio s;
        // Only the entries set here exist in the model: header page 5, data page 7 of 5, process
        // 5, area 1 and counter 5. Tests count on the gaps, as page 6 and data page 8 serve as the
        // missing ones. Every block has its own fill letter, so an answer from the wrong store
        // shows at once.
        s.zegar = {24, 3, 15, 10, 30, 0};
        s.flash[5] = QByteArray(512, 'f');
        s.strony[{5, 7}] = QByteArray(512, 'd');
        s.procesy[5] = QByteArray(128, 'p');
        s.obszary[1] = QByteArray(512, 'o');
        s.dziura = QByteArray(159, 'g');
        s.liczniki[5] = "1234567";
        radio->dodaj(Adres, s);
        sim.ustawModel(radio);
    }
    // Gives the last request the simulator received without its two CRC bytes, or an empty array
    // if nothing was sent. The CRC is checked here, which lets the expected frames in the table be
    // written without one.
    QByteArray ostatnie() const {
        const auto z = sim.odebrane();
        if (z.empty()) return {};
        // The CRC taken over a frame that includes its own CRC comes to zero. EXPECT is used
        // because an ASSERT can't stand in a function that returns a value.
        EXPECT_EQ(CRC16Modbus(z.back(), uint16_t(z.back().size())), 0);
        return z.back().chopped(2);
    }
    std::shared_ptr<ModelRadio> radio;
};

// One row of the request table: a call with fixed arguments and the bytes it must send. The link
// and the parameters are handed in when the row runs, so the table itself needs neither.
struct WierszRamki {
    const char* nazwa;
    std::function<int(TFkomunikacja&, const TParamTrans&)> wywolaj;
    QByteArray zadanie;  // without the CRC
};

TEST_F(StanowiskoRadio, RamkaKazdejKomendy) {
    using K = TFkomunikacja;
    using T = const TParamTrans;
    // A serial number with two different bytes and a single other field set to 2 show the order in
    // the set-up frame: 0102, then 00, then 02.
    TSetupRadio setup;
    setup.nr_seryjny = 0x0102;
    setup.Nr_modbus = 2;
    // The length in bytes 3 and 4 can be checked by hand from the payload: 7 with none, 0x0208 =
    // 520 for an area write (5 + 1 + 512 + 2), 0x27 = 39 for a sensor name (5 + 2 + 30 + 2). The
    // counter row passes eight characters and expects seven, since the field is cut.
    const WierszRamki tabela[] = {
        {"OdczytStatusAllRadio", [](K& k, T& t) { QByteArray c; return OdczytStatusAllRadio(k, c, Adres, t); }, ZHex("02 46 16 00 07")},
        {"OdczytajNextCentralkiRadiowej", [](K& k, T& t) { QByteArray c; return OdczytajNextCentralkiRadiowej(k, c, Adres, t); }, ZHex("02 46 13 00 07")},
        {"OdczytajProcsyradio", [](K& k, T& t) { QByteArray c; return OdczytajProcsyradio(k, c, 5, Adres, t); }, ZHex("02 46 0e 00 09 0005")},
        {"OdczytajFlashCentralkiRadiowej", [](K& k, T& t) { QByteArray c; return OdczytajFlashCentralkiRadiowej(k, c, 5, Adres, t); },
         ZHex("02 46 10 00 09 0005")},
        {"OdczytajDataFlashCentralkiRadiowej", [](K& k, T& t) { QByteArray c; return OdczytajDataFlashCentralkiRadiowej(k, c, 5, 7, Adres, t); },
         ZHex("02 46 12 00 0b 0005 0007")},
        {"CzytajRejestracjeRadio", [](K& k, T& t) { QByteArray w; return CzytajRejestracjeRadio(k, w, Adres, 5, 24, 3, 15, 10, 30, 50, t); },
         ZHex("02 46 00 00 0f 0005 18 03 0f 0a 1e 32")},
        {"CzytajUstawieniaCentraliAlRadio", [](K& k, T& t) { QString a, b; int32_t c; return CzytajUstawieniaCentraliAlRadio(k, a, b, c, Adres, t); },
         ZHex("02 46 50 00 07")},
        {"ZapiszUstawieniaCentraliAlRadio", [](K& k, T& t) { return ZapiszUstawieniaCentraliAlRadio(k, "+48600", "", 20, Adres, t); },
         ZHex("02 47 51 00 20") + "+48600" + QByteArray(18, ' ') + char(20)},
        {"ZapiszCzasCentralkiRadiowej", [](K& k, T& t) { QDateTime c = ChwilaZapisu; return ZapiszCzasCentralkiRadiowej(k, c, Adres, t); },
         ZHex("02 47 0a 00 0d 18 03 0f 0a 1e 05")},
        {"OdczytajCzasCentralkiRadiowej", [](K& k, T& t) { QDateTime c; return OdczytajCzasCentralkiRadiowej(k, c, Adres, t); }, ZHex("02 46 04 00 07")},
        {"CzytajSetupRadio", [](K& k, T& t) { TSetupRadio s; return CzytajSetupRadio(k, s, Adres, t); }, ZHex("02 46 09 00 07")},
        {"ZapiszSetupRadio", [setup](K& k, T& t) { return ZapiszSetupRadio(k, setup, Adres, t); }, ZHex("02 47 09 00 12 0102 00 02 00 00 00 00 00 00 ff")},
        {"TrybTestowyRadio", [](K& k, T& t) { return TrybTestowyRadio(k, Adres, t); }, ZHex("02 47 0e 00 07")},
        {"KoniecTrybTestowyRadio", [](K& k, T& t) { return KoniecTrybTestowyRadio(k, Adres, t); }, ZHex("02 47 0f 00 07")},
        {"ResetujCentralkeRadio", [](K& k, T& t) { return ResetujCentralkeRadio(k, Adres, t); }, ZHex("02 47 14 00 07")},
        {"OdczytajPamiecCentralkiRadiowej", [](K& k, T& t) { QByteArray d; return OdczytajPamiecCentralkiRadiowej(k, d, 1, Adres, t); },
         ZHex("02 46 02 00 08 01")},
        {"ZapiszPamiecCentralkiRadiowej", [](K& k, T& t) { return ZapiszPamiecCentralkiRadiowej(k, QByteArray(512, 'm'), 3, Adres, t); },
         ZHex("02 47 06 02 08 03") + QByteArray(512, 'm')},
        {"ZapiszAlarmyCentralkiRadiowej", [](K& k, T& t) { return ZapiszAlarmyCentralkiRadiowej(k, QByteArray(512, 'a'), Adres, t); },
         ZHex("02 47 20 02 07") + QByteArray(512, 'a')},
        {"OdblokujFlashRadio", [](K& k, T& t) { return OdblokujFlashRadio(k, Adres, t); }, ZHex("02 47 05 00 09 55aa")},
        {"UsunCzujnikZCentraliRadioNew", [](K& k, T& t) { return UsunCzujnikZCentraliRadioNew(k, 0x0105, Adres, t); }, ZHex("02 47 16 00 09 0105")},
        {"WyslijNazweCzujnikaRadio", [](K& k, T& t) { return WyslijNazweCzujnikaRadio(k, QStringLiteral("Łódź"), 5, Adres, t); },
         ZHex("02 47 47 00 27 0005") + "Lodz" + QByteArray(26, '\0')},
        {"odczytRadioVJLicznik", [](K& k, T& t) { QByteArray r; return odczytRadioVJLicznik(k, r, Adres, 5, t); }, ZHex("02 46 17 00 09 0005")},
        {"ZapiszRadioVJLicznik", [](K& k, T& t) { return ZapiszRadioVJLicznik(k, "abcdefgh", Adres, 6, t); }, ZHex("02 47 17 00 10 0006") + "abcdefg"},
    };
    // The rows run in order against one model, and the checks after the loop rely on what its
    // write rows left there. A new write row that touches the same area or counter would change
    // those results.
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        // Without this the count below would include the requests of earlier rows. Exactly one
        // request also shows that the plain commands don't repeat on their own; only the Ponow
        // calls do.
        sim.wyczyscOdebrane();
        EXPECT_EQ(w.wywolaj(*kom, trans), Kod::OK);
        ASSERT_EQ(sim.odebrane().size(), 1u);
        EXPECT_EQ(ostatnie(), w.zadanie);
    }
    // Right frames alone don't prove that the fields stand where the controller looks for them, so
    // the model's state is checked as well. The first number comes back padded to 12 characters,
    // as it was sent.
    const StanRadio s = radio->stan(Adres);
    EXPECT_EQ(s.numer1, "+48600      ");
    EXPECT_EQ(s.czasWyjscia, 20);
    EXPECT_EQ(s.obszary[3], QByteArray(512, 'm'));
    EXPECT_EQ(s.alarmy, QByteArray(512, 'a'));
    EXPECT_TRUE(s.odblokowany);
    EXPECT_EQ(s.usuniete.count(0x0105), 1u);
    EXPECT_EQ(s.liczniki.at(6), "abcdefg");
    EXPECT_EQ(s.ileResetow, 1);
}

// The reads differ in how much of the answer they return. The two page reads hand back the whole
// frame, while the process and counter reads drop the header and leave the CRC on the end. Callers
// need the matching offsets.
TEST_F(StanowiskoRadio, OdczytyOddajaOdpowiedz) {
    QByteArray d;
    ASSERT_EQ(OdczytajFlashCentralkiRadiowej(*kom, d, 5, Adres, trans), Kod::OK);
    ASSERT_EQ(d.size(), DlugoscOdpowiedziFlashRadio);
    // The page data begin at 7, after the five header bytes and two more; in the data-page answer
    // below they begin at 10.
    EXPECT_EQ(d.mid(7, 512), QByteArray(512, 'f'));
    ASSERT_EQ(OdczytajDataFlashCentralkiRadiowej(*kom, d, 5, 7, Adres, trans), Kod::OK);
    ASSERT_EQ(d.size(), DlugoscOdpowiedziDataFlashRadio);
    EXPECT_EQ(d.mid(10, 512), QByteArray(512, 'd'));
    ASSERT_EQ(OdczytajProcsyradio(*kom, d, 5, Adres, trans), Kod::OK);
    EXPECT_EQ(d.size(), 130);  // 128 process bytes and the CRC
    EXPECT_EQ(d.left(128), QByteArray(128, 'p'));
    ASSERT_EQ(odczytRadioVJLicznik(*kom, d, Adres, 5, trans), Kod::OK);
    EXPECT_EQ(d.left(7), "1234567");
    // Seven counter characters and two bytes of CRC.
    EXPECT_EQ(d.size(), 9);
    QString n1, n2;
    int32_t czas = 0;
    ASSERT_EQ(CzytajUstawieniaCentraliAlRadio(*kom, n1, n2, czas, Adres, trans), Kod::OK);
    // SetUp sets neither the phone number nor the time of 30, so these are the model's own
    // starting values. The serial number at the end of this test is too.
    EXPECT_EQ(n1, "+48600100200");
    EXPECT_EQ(czas, 30);
    QDateTime c;
    ASSERT_EQ(OdczytajCzasCentralkiRadiowej(*kom, c, Adres, trans), Kod::OK);
    EXPECT_EQ(c, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    // The argument works both ways: it carries the time to set and afterwards holds the one echoed
    // by the controller.
    c = ChwilaZapisu;
    ASSERT_EQ(ZapiszCzasCentralkiRadiowej(*kom, c, Adres, trans), Kod::OK);
    EXPECT_EQ(c, ChwilaZapisu);  // as the controller echoes it
    TSetupRadio s;
    ASSERT_EQ(CzytajSetupRadio(*kom, s, Adres, trans), Kod::OK);
    EXPECT_EQ(s.nr_seryjny, 0x0401);
}

TEST_F(StanowiskoRadio, BrakStronyFlashDaje9) {
    // The marker text shows that a missing page leaves the caller's buffer alone, so an old page
    // could be taken for the new one if the code were ignored.
    QByteArray d = "bez";
    EXPECT_EQ(OdczytajDataFlashCentralkiRadiowej(*kom, d, 5, 8, Adres, trans), Kod::BrakStronyFlash);
    EXPECT_EQ(OdczytajFlashCentralkiRadiowej(*kom, d, 6, Adres, trans), Kod::BrakStronyFlash);
    EXPECT_EQ(d, "bez");
    // Another 12-byte answer is a short answer.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("02 46 12")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(Adres, 'F', 0x12, QByteArray(5, '\0')); o.bajty[4] = 13; return o; }, 1});
    // Page 7 exists, so this result comes from the rule above, which replaces one answer. Its
    // length byte is changed to 13 after the frame was built, and a 12-byte frame that doesn't
    // name itself as 12 bytes long counts as cut.
    EXPECT_EQ(OdczytajDataFlashCentralkiRadiowej(*kom, d, 5, 7, Adres, trans), Kod::KrotkaOdpowiedz);

    // The data-page entry point reports a missing page after one try and no pause; the header-page
    // one tries three times.
    sim.wyczyscOdebrane();
    // Data page 8 is missing from the model.
    long long ms = Czas([&] { EXPECT_EQ(OdczytajDataFlashCentralkiRadiowejPonow(d, 5, 8, Adres, trans), Kod::BrakStronyFlash); });
    EXPECT_EQ(sim.odebrane().size(), 1u);
    EXPECT_LT(ms, 100);
    sim.wyczyscOdebrane();
    EXPECT_EQ(OdczytajFlashCentralkiRadiowejPonow(d, 6, Adres, trans), Kod::BrakStronyFlash);
    EXPECT_EQ(sim.odebrane().size(), 3u);
}

// The area read fills the buffer before it checks the echo, so data arrive together with an error
// code. A caller must go by the code and not by whether the buffer is filled.
TEST_F(StanowiskoRadio, PamiecOddanaTakzePrzyZlymEchu) {
    // The model answers with area 2 in byte 5 while area 1 is asked for.
    radio->zmien(Adres, [](StanRadio& s) { s.echoObszaru = 2; });
    QByteArray d;
    EXPECT_EQ(OdczytajPamiecCentralkiRadiowej(*kom, d, 1, Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(d.size(), DlugoscOdpowiedziPamieciRadio);
    EXPECT_EQ(d.mid(6, 3), "ooo");
    // A wrong function with the right area gives 7; both wrong give 3.
    radio->zmien(Adres, [](StanRadio& s) { s.echoObszaru = 0xFF; });
    // The answer repeats the area byte of the request but carries function G instead of F, so only
    // the function check can fail.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("02 46 02")),
                     [](const QByteArray& z) { devsim::Odpowiedz o; o.bajty = Ramka(Adres, 'G', 0x02, z.mid(5, 1) + QByteArray(512, 'w')); return o; }, 1});
    // Emptied so that the bytes found next can only come from this answer.
    d.clear();
    EXPECT_EQ(OdczytajPamiecCentralkiRadiowej(*kom, d, 1, Adres, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(d.mid(6, 3), "www");
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("02 46 02")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(Adres, 'G', 0x02, QByteArray(513, 'v')); return o; }, 1});
    // Here byte 5 is the letter v instead of area 1 and the function is wrong too. The area error
    // is the one reported.
    EXPECT_EQ(OdczytajPamiecCentralkiRadiowej(*kom, d, 1, Adres, trans), Kod::KrotkaOdpowiedz);
    // Status and set-up answers under another sub-command.
    radio->zmien(Adres, [](StanRadio& s) {
        // The requests use sub-commands 0x16 and 0x09, so both answers now echo the wrong one.
        // Unlike the area read, these commands leave the caller's value untouched.
        s.podkomendaStatusu = 0x17;
        s.podkomendaSetupu = 0x08;
    });
    QByteArray c = "bez";
    EXPECT_EQ(OdczytStatusAllRadio(*kom, c, Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(c, "bez");
    TSetupRadio s;
    EXPECT_EQ(CzytajSetupRadio(*kom, s, Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(s.nr_seryjny, 0);
    // The write checks the sub-command of its acknowledgement too, so it reports failure although
    // the request went out.
    EXPECT_EQ(ZapiszSetupRadio(*kom, s, Adres, trans), Kod::KrotkaOdpowiedz);
}

TEST_F(StanowiskoRadio, ZegarBezPoprawnejDaty) {
    // Month 13 makes the date invalid while the frame itself is sound, so the result is ZlyZegar
    // and not a transmission error.
    radio->zmien(Adres, [](StanRadio& s) { s.zegar = {24, 13, 15, 10, 30, 0}; });
    QDateTime c = ChwilaZapisu;
    EXPECT_EQ(OdczytajCzasCentralkiRadiowej(*kom, c, Adres, trans), Kod::ZlyZegar);
    EXPECT_EQ(c, ChwilaZapisu);
    // The set-clock echo with month 13.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("02 47 0a")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(Adres, 'G', 0x0A, ZHex("18 0d 0f 0a 1e 05")); return o; }, 1});
    // The time sent is valid and only the echo is not. The call still fails and the caller keeps
    // the time it passed in.
    EXPECT_EQ(ZapiszCzasCentralkiRadiowej(*kom, c, Adres, trans), Kod::ZlyZegar);
    EXPECT_EQ(c, ChwilaZapisu);
}

TEST_F(StanowiskoRadio, OdpowiedzLukiOddanaTakzePoPorazce) {
    // Cuts just the next answer to 40 bytes; the second read below gets a whole one.
    sim.nastepneOdpowiedzi(1, [](devsim::Odpowiedz& o) { o.obetnijDo = 40; });
    QByteArray w;
    EXPECT_EQ(CzytajRejestracjeRadio(*kom, w, Adres, 5, 24, 3, 15, 10, 0, 50, trans), Kod::KrotkaOdpowiedz);
    // The part that arrived is handed over in spite of the error code. The second read replaces it
    // rather than adding to it, as the full size shows.
    EXPECT_EQ(w.size(), 40);
    EXPECT_EQ(CzytajRejestracjeRadio(*kom, w, Adres, 5, 24, 3, 15, 10, 0, 50, trans), Kod::OK);
    EXPECT_EQ(w.size(), DlugoscOdpowiedziRejestracjiRadio);
}

TEST_F(StanowiskoRadio, BlokKrotszyNizPoleDlugosciNieWychodzi) {
    // The length field is fixed for these commands, so a block one byte short (511 for 512, 6
    // characters for 7) is refused before sending. The code is the one used for a short answer,
    // though no answer was awaited.
    EXPECT_EQ(ZapiszPamiecCentralkiRadiowej(*kom, QByteArray(511, 'm'), 1, Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszAlarmyCentralkiRadiowej(*kom, QByteArray(511, 'a'), Adres, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ZapiszRadioVJLicznik(*kom, "123456", Adres, 5, trans), Kod::KrotkaOdpowiedz);
    EXPECT_TRUE(sim.odebrane().empty());
}

// ---- every entry point: tries, pauses and read time-out by its group ------------------------------

using PunktWejscia = PunktWejsciaRodziny;

// Rows for the shared entry-point tests. The arguments are ones the model can serve, such as page
// 5, data page 7 and area 1, and the blocks have full length: a shorter one would be refused
// before sending and there would be no tries to count.
const PunktWejscia punkty[] = {
    {"OdczytStatusAllRadioPonow", [](TParamTrans t) { QByteArray c; return OdczytStatusAllRadioPonow(c, Adres, t); }},
    {"OdczytajNextCentralkiRadiowejPonow", [](TParamTrans t) { QByteArray c; return OdczytajNextCentralkiRadiowejPonow(c, Adres, t); }},
    {"OdczytajProcsyradioPonow", [](TParamTrans t) { QByteArray c; return OdczytajProcsyradioPonow(c, 5, Adres, t); }},
    {"OdczytajFlashCentralkiRadiowejPonow", [](TParamTrans t) { QByteArray c; return OdczytajFlashCentralkiRadiowejPonow(c, 5, Adres, t); }},
    {"OdczytajDataFlashCentralkiRadiowejPonow", [](TParamTrans t) { QByteArray c; return OdczytajDataFlashCentralkiRadiowejPonow(c, 5, 7, Adres, t); }},
    {"CzytajRejestracjeRadioPonow", [](TParamTrans t) { QByteArray w; return CzytajRejestracjeRadioPonow(w, Adres, 5, 24, 3, 15, 10, 0, 50, t); }},
    {"CzytajUstawieniaCentraliAlRadioPonow", [](TParamTrans t) { QString a, b; int32_t c; return CzytajUstawieniaCentraliAlRadioPonow(a, b, c, Adres, t); }},
    {"ZapiszUstawieniaCentraliAlRadioPonow", [](TParamTrans t) { return ZapiszUstawieniaCentraliAlRadioPonow("1", "2", 3, Adres, t); }},
    {"ZapiszCzasCentralkiRadiowejPonow", [](TParamTrans t) { QDateTime c = ChwilaZapisu; return ZapiszCzasCentralkiRadiowejPonow(c, Adres, t); }},
    {"OdczytajCzasCentralkiRadiowejPonow", [](TParamTrans t) { QDateTime c; return OdczytajCzasCentralkiRadiowejPonow(c, Adres, t); }},
    {"CzytajSetupRadioPonow", [](TParamTrans t) { TSetupRadio s; return CzytajSetupRadioPonow(s, Adres, t); }},
    {"ZapiszSetupRadioPonow", [](TParamTrans t) { return ZapiszSetupRadioPonow(TSetupRadio{}, Adres, t); }},
    {"TrybTestowyRadioPonow", [](TParamTrans t) { return TrybTestowyRadioPonow(Adres, t); }},
    {"KoniecTrybTestowyRadioPonow", [](TParamTrans t) { return KoniecTrybTestowyRadioPonow(Adres, t); }},
    {"ResetujCentralkeRadioPonow", [](TParamTrans t) { return ResetujCentralkeRadioPonow(Adres, t); }},
    {"OdczytajPamiecCentralkiRadiowejPonow", [](TParamTrans t) { QByteArray d; return OdczytajPamiecCentralkiRadiowejPonow(d, 1, Adres, t); }},
    {"ZapiszPamiecCentralkiRadiowejPonow", [](TParamTrans t) { return ZapiszPamiecCentralkiRadiowejPonow(QByteArray(512, 'm'), 1, Adres, t); }},
    {"ZapiszAlarmyCentralkiRadiowejPonow", [](TParamTrans t) { return ZapiszAlarmyCentralkiRadiowejPonow(QByteArray(512, 'a'), Adres, t); }},
    {"OdblokujFlashRadioPonow", [](TParamTrans t) { return OdblokujFlashRadioPonow(Adres, t); }},
    {"UsunCzujnikZCentraliRadioNewPonow", [](TParamTrans t) { return UsunCzujnikZCentraliRadioNewPonow(5, Adres, t); }},
    {"WyslijNazweCzujnikaRadioPonow", [](TParamTrans t) { return WyslijNazweCzujnikaRadioPonow("Chlodnia", 5, Adres, t); }},
    {"ZapiszRadioVJLicznikPonow", [](TParamTrans t) { return ZapiszRadioVJLicznikPonow("1234567", Adres, 5, t); }},
};

// Naming the fixture here gives these tests the model that SetUp fills, which the arguments in the
// table depend on.
PAVONA_PUNKTY_WEJSCIA_RODZINY(PunktyWejsciaRadio, StanowiskoRadio, punkty);

}  // namespace
