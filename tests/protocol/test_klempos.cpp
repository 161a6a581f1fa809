// Klempos master and Klempo sensors: the decoders of the sensor values, page pointer, clock and
// configuration header; every command's request frame and what it hands back against the simulated
// master; the checks of function and sub-command echoes, clocks without a valid date and blocks
// shorter than their length field; the entry points' tries, pauses and read time-outs and the rules of
// the sensor-reading entry points; the PIN, SMS centre and GSM block kept out of the frame log.

#include "crc16modbus.h"
#include "komendyklempos.h"
#include "logramek.h"
#include "modelklempos.h"
#include "ponowklempos.h"
#include "stanowiskoprzewodowe.h"
#include "tabelaponawiania.h"

#include <gtest/gtest.h>

#include <functional>

using devsim::CzujnikKlempos;
using devsim::ModelKlempos;
using devsim::Ramka;
using devsim::StanKlempos;
using devsim::ZHex;

namespace {

// The main sensor in these tests is also number 4, so in a request such as 04 46 00 00 08 04 the
// first 04 is the master's bus address and the last one the sensor.
constexpr uint8_t Master = 4;
constexpr uint8_t AdresCzujnika = 17;  // a Klempo sensor with a bus address of its own
const QDateTime ChwilaZapisu(QDate(2024, 3, 15), QTime(10, 30, 5));

// The 13-byte layout with the two words, status and mode.
QByteArray Uklad(uint16_t h, uint16_t t, uint8_t status = 0, uint8_t tryb = 0) {
    // Both words go out high byte first. With 5 header bytes, 6 data bytes and 2 of CRC this makes
    // the 13 bytes of a sensor that answers for itself.
    QByteArray d;
    d.append(char(h >> 8)).append(char(h)).append(char(t >> 8)).append(char(t)).append(char(status)).append(char(tryb));
    return Ramka(AdresCzujnika, 'F', 0x00, d);
}

struct WierszCzujnika {
    const char* opis;
    uint16_t h, t;
    uint8_t status;
    bool bezKorekty;
    double temperatura, wilg;
    uint8_t jednostka;
};

TEST(DekoderKlempos, WartosciCzujnika) {
    // Corrected values are in tenths: 0x0226 is 550, so 55.0, and 0x00E6 is 230, so 23.0. As a
    // signed word 0xF448 is -3000, or -300.0, which marks an absent value and yields -200000.
    // Uncorrected temperature is in hundredths, so 0x08FC (2300) is again 23.0 and the absent mark
    // becomes 0x8AD0 (-30000), while humidity stays in tenths. Status 0x10 changes the unit to 1
    // without converting the value: 0xFF38 is -200, or -20.0.
    const WierszCzujnika tabela[] = {
        {"55 % and 23 degrees", 0x0226, 0x00E6, 0, false, 23.0, 55.0, 0},
        {"humidity 0: not measured", 0, 0x00E6, 0, false, 23.0, -400000, 0},
        {"temperature absent", 0x0226, 0xF448, 0, false, -200000, 55.0, 0},
        {"humidity absent", 0xF448, 0x00E6, 0, false, 23.0, -200000, 0},
        {"uncorrected, hundredths", 0x0226, 0x08FC, 0, true, 23.0, 55.0, 0},
        {"uncorrected absent at -300.00", 0x0226, 0x8AD0, 0, true, -200000, 55.0, 0},
        {"Fahrenheit", 0x0226, 0xFF38, 0x10, false, -20.0, 55.0, 1},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.opis);
        TDaneQVT d;
        ASSERT_TRUE(DekodujCzujnikKlempos(Uklad(w.h, w.t, w.status, 3), w.bezKorekty, d));
        EXPECT_DOUBLE_EQ(d.temperatura, w.temperatura);
        EXPECT_DOUBLE_EQ(d.wilg, w.wilg);
        EXPECT_EQ(d.typ_jednostki, w.jednostka);
        EXPECT_EQ(d.status, w.status);
        EXPECT_EQ(d.tryb_pracy, 3);
    }
    // The master's answer carries one byte more at position 5.
    const QByteArray przezMaster = Ramka(Master, 'F', 0x00, ZHex("04 0226 00e6 00 00"));
    // The extra byte is the sensor number. Taking it out moves the two words to their positions in
    // the 13-byte layout, so one decoder can serve both answers; the header, with its length byte,
    // is kept as it came.
    EXPECT_EQ(UkladCzujnikaKlempos(przezMaster), przezMaster.left(5) + przezMaster.mid(6));
    TDaneQVT d;
    d.temperatura = 1;
    EXPECT_FALSE(DekodujCzujnikKlempos(Uklad(1, 2).left(10), false, d));
    EXPECT_EQ(d.temperatura, 1);
}

TEST(DekoderKlempos, WskaznikZegarINaglowek) {
    TStronaKlempos s;
    // The sample number comes first in the answer and the page second: 0x0007 is sample 7 and
    // 0x002a is page 42.
    ASSERT_TRUE(DekodujStronaKlempos(Ramka(Master, 'D', 0x03, ZHex("0007 002a")), s));
    EXPECT_EQ(s.nr_strony, 42);
    EXPECT_EQ(s.nrprobki, 7);

    QDateTime c;
    // The clock answer runs day, year, month, hour, minute, second, and the argument 5 is the
    // position of the day byte. So 0f 18 03 is 15 March 2024, with the year byte counted from
    // 2000.
    ASSERT_TRUE(DekodujCzasOdDnia(Ramka(Master, 'F', 0x1E, ZHex("0f 18 03 0a 1e 00")), 5, c));
    EXPECT_EQ(c, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));
    const QDateTime przed = c;
    // Month 0x0d is 13, and the next line has day 0. Neither makes a valid date, so the decoder
    // fails and c keeps the time decoded before.
    EXPECT_FALSE(DekodujCzasOdDnia(Ramka(Master, 'F', 0x1E, ZHex("0f 18 0d 0a 1e 00")), 5, c));
    EXPECT_FALSE(DekodujCzasOdDnia(Ramka(Master, 'F', 0x1E, ZHex("00 18 03 0a 1e 00")), 5, c));
    EXPECT_EQ(c, przed);

    TKonfigKLEMPOS k;
    ASSERT_TRUE(DekodujSetupKlempos(Ramka(Master, 'F', 0xFA, QByteArray("3.4") + ZHex("01 00 05")), k));
    EXPECT_EQ(k.wersja, "3.4");
    EXPECT_EQ(k.testRTC, 1);
    EXPECT_EQ(k.DetekcjaFLASH, 0);
    EXPECT_EQ(k.ILeKlempos, 5);
}

TEST(KodowanieKlempos, BlokAlarmu) {
    // Signed values go out as 16-bit two's complement, high byte first: 300 is 012c and -250 is
    // ff06. The last argument, the sensor number, leads the block. The seventh follows it as a
    // word with a lower limit of 1, which is why -5 and 0 both give 0001 below.
    EXPECT_EQ(KodujAlarmKlempos(300, -250, 800, 200, 1, 0, 7, 3), ZHex("03 0007 01 012c ff06 00 0320 00c8"));
    EXPECT_EQ(KodujAlarmKlempos(0, 0, 0, 0, 0, 0, -5, 3).mid(1, 2), ZHex("0001"));
    EXPECT_EQ(KodujAlarmKlempos(0, 0, 0, 0, 0, 0, 0, 3).mid(1, 2), ZHex("0001"));
    // A clock is written year first, unlike the clock answer, which starts with the day.
    EXPECT_EQ(KodujCzasUrzadzenia(ChwilaZapisu), ZHex("18 03 0f 0a 1e 05"));
}

TEST(KodowanieKlempos, SekretyNieTrafiajaDoDziennikaRamek) {
    // PIN entry: operation 2 and the four digits; the CRC goes with them.
    const QByteArray pin = ZbudujRamke(Master, 'F', 0x97, ZHex("02") + "4321");
    // Five header bytes and the operation stay readable; the six stars cover four digits and two
    // CRC bytes. The CRC is computed over the digits, so left in clear it would tell something
    // about them.
    const QByteArray p = ZamaskujWymiane(pin, ZbudujRamke(Master, 'F', 0x97, ZHex("00"))).zadanie;
    EXPECT_EQ(p, pin.left(6) + "******");
    // The SMS centre in the write request and in the read answer.
    const QByteArray zapis = ZbudujRamke(Master, 'F', 0x97, ZHex("04") + "+48601000111");
    const QByteArray odczyt = ZbudujRamke(Master, 'F', 0x97, ZHex("00") + "+48601000111");
    // In the read answer the status byte 00 comes before the number, so the first six bytes may
    // stay in the log. The write request has to be masked even without an answer, which the empty
    // second argument below stands for.
    const WymianaDoLogu w = ZamaskujWymiane(ZbudujRamke(Master, 'F', 0x97, ZHex("03")), odczyt);
    EXPECT_FALSE(w.odpowiedz.contains("601000111"));
    EXPECT_EQ(w.odpowiedz.left(6), odczyt.left(6));
    EXPECT_FALSE(ZamaskujWymiane(zapis, {}).zadanie.contains("601000111"));
    // The GSM block, read and written, and a read answer whose function byte was damaged.
    QByteArray blok(141, 'g');
    blok.replace(3, 4, "4321");
    for (const QByteArray& r : {ZbudujRamke(Master, 'F', 0x32, blok), ZbudujRamke(Master, 'G', 0x33, blok),
                                ZbudujRamke(Master, 'x', 0x32, blok)}) {
        // All three frames are passed as the answer to a GSM read. The one with function byte x
        // shows that masking does not depend on a correct function echo. The 143 stars are the 141
        // block bytes and the CRC.
        const QByteArray m = ZamaskujWymiane(ZbudujRamke(Master, 'F', 0x32), r).odpowiedz;
        EXPECT_EQ(m, r.left(5) + QByteArray(143, '*'));
    }
    // The PIN check, the signal level and the serial-number read of a ZQ recorder carry no secret.
    for (const QByteArray& r : {ZbudujRamke(Master, 'F', 0x97, ZHex("01")), ZbudujRamke(Master, 'F', 0x97, ZHex("00 11")),
                                ZbudujRamke(Master, 'F', 0x97, ZHex("1170"))})
        EXPECT_EQ(ZamaskujWymiane(r, r).zadanie, r);
}

class StanowiskoKlempos : public StanowiskoPrzewodowe {
protected:
    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        kl = std::make_shared<ModelKlempos>();
        StanKlempos m;
        // Sensor 4 has humidity 55.0, corrected temperature 23.0, the uncorrected one in
        // hundredths, status 0, mode 1, offsets of -5 for temperature and 12 for humidity, and
        // page 2 of its EEPROM. The reading tests expect these values, so a change here has to be
        // carried into them.
        m.czujniki[4] = CzujnikKlempos{0x0226, 0x00E6, 0x08FC, 0, 1, -5, 12, {{2, "kalibr02"}}};
        // Humidity 0 makes this the sensor without a humidity measurement, whose reading comes
        // back as -400000.
        m.czujniki[5] = CzujnikKlempos{0, 0x00E6, 0, 0, 0, 0, 0, {}};
        m.strona = 42;
        m.probka = 7;
        m.strony[42] = QByteArray(266, 'p');
        m.obszary[1] = QByteArray(88, 'o');
        m.zegar = {15, 24, 3, 10, 30, 0};
        m.gsm = QByteArray(141, 'g');
        m.alarmy[2] = QByteArray(260, 'a');
        kl->dodaj(Master, m);
        StanKlempos c;
        c.samCzujnik = true;
        // A device that is itself a sensor has its values under key 0. 0x01F4 is 500, so 50.0 %,
        // and -200 is -20.0; both differ from sensor 4, so a reading shows which device answered.
        c.czujniki[0] = CzujnikKlempos{0x01F4, -200, 0, 0, 0, 0, 0, {}};
        kl->dodaj(AdresCzujnika, c);
        // The fixture keeps kl besides handing it to the simulator, so a test can change the
        // device through zmien and read back through stan what a command wrote.
        sim.ustawModel(kl);
    }
    QByteArray ostatnie() const {
        const auto z = sim.odebrane();
        if (z.empty()) return {};
        // A Modbus CRC run over a whole frame including its own CRC gives 0, so this checks the
        // request's CRC before the two bytes are cut off. If nothing was received, the result is
        // an empty array.
        EXPECT_EQ(CRC16Modbus(z.back(), uint16_t(z.back().size())), 0);
        return z.back().chopped(2);
    }
    std::shared_ptr<ModelKlempos> kl;
};

struct WierszRamki {
    const char* nazwa;
    std::function<int(TFkomunikacja&, const TParamTrans&)> wywolaj;
    QByteArray zadanie;  // without the CRC
};

TEST_F(StanowiskoKlempos, RamkaKazdejKomendy) {
    using K = TFkomunikacja;
    using T = const TParamTrans;
    // The fifth byte is the length of the whole frame with its CRC: for WyslijOfsetyKlempos 5
    // header bytes, 1 sensor byte, 4 offset bytes and 2 of CRC make 0x0c. Blocks longer than their
    // field are cut: 10 EEPROM characters go out as 8 and 90 configuration bytes as 88. The
    // commands for the PIN, SMS centre and signal level share F 0x97 and differ in the byte after
    // the header, 01 to 05. With sensor address 17 the read goes straight to that address and
    // carries no sensor number.
    const WierszRamki tabela[] = {
        {"OdczytajCzujnikKLEMPOS through the master", [](K& k, T& t) { TDaneQVT d; return OdczytajCzujnikKLEMPOS(k, d, Master, 0, 4, t); },
         ZHex("04 46 00 00 08 04")},
        {"OdczytajCzujnikKLEMPOS at its own address", [](K& k, T& t) { TDaneQVT d; return OdczytajCzujnikKLEMPOS(k, d, Master, AdresCzujnika, 4, t); },
         ZHex("11 46 00 00 07")},
        {"OdczytajCzujnikKLEMPOSBezKorekty", [](K& k, T& t) { TDaneQVT d; return OdczytajCzujnikKLEMPOSBezKorekty(k, d, Master, 0, 4, t); },
         ZHex("04 46 0a 00 08 04")},
        {"CzytajOfsetKlempos", [](K& k, T& t) { QByteArray o; return CzytajOfsetKlempos(k, o, Master, 4, t); }, ZHex("04 46 2a 00 08 04")},
        {"WyslijOfsetyKlempos", [](K& k, T& t) { return WyslijOfsetyKlempos(k, -15, 20, 4, Master, t); }, ZHex("04 47 2a 00 0c 04 fff1 0014")},
        {"OdczytEEpromKlempos", [](K& k, T& t) { QByteArray c; return OdczytEEpromKlempos(k, c, Master, 4, 2, t); }, ZHex("04 46 64 00 09 04 02")},
        {"ZapiszEEpromKlempos", [](K& k, T& t) { return ZapiszEEpromKlempos(k, "12345678xx", Master, 4, 3, t); },
         ZHex("04 47 65 00 11 04 03") + "12345678"},
        {"SzukajCzujnikaKlempos", [](K& k, T& t) { QByteArray d; return SzukajCzujnikaKlempos(k, d, 9, Master, t); }, ZHex("04 47 79 00 08 09")},
        {"WyslijAlarmKlempos", [](K& k, T& t) { return WyslijAlarmKlempos(k, 300, -250, 800, 200, 1, 0, -5, 4, Master, t); },
         ZHex("04 47 29 00 14 04 0001 01 012c ff06 00 0320 00c8")},
        {"AktualnaStronaIProbkaKlempos", [](K& k, T& t) { TStronaKlempos s; return AktualnaStronaIProbkaKlempos(k, s, Master, t); }, ZHex("04 44 03 00 07")},
        {"CzytajRejestracjeKlempos", [](K& k, T& t) { QByteArray s; return CzytajRejestracjeKlempos(k, s, 42, Master, t); }, ZHex("04 44 01 00 09 002a")},
        {"KasujRejestracjeKlempos", [](K& k, T& t) { return KasujRejestracjeKlempos(k, Master, t); }, ZHex("04 44 04 00 07")},
        {"PotwierdzenieRejestracjeKlempos", [](K& k, T& t) { return PotwierdzenieRejestracjeKlempos(k, Master, t); }, ZHex("04 44 02 00 07")},
        {"KasujOfsetyKlempos", [](K& k, T& t) { return KasujOfsetyKlempos(k, Master, t); }, ZHex("04 44 06 00 07")},
        {"UstawTrybPracyKlempos", [](K& k, T& t) { return UstawTrybPracyKlempos(k, Master, t); }, ZHex("04 47 9b 00 07")},
        {"CzytajKonfiguracjeKlempos", [](K& k, T& t) { QByteArray d; return CzytajKonfiguracjeKlempos(k, d, 1, Master, t); }, ZHex("04 46 78 00 08 01")},
        {"ZapiszKonfiguracjeKlempos", [](K& k, T& t) { return ZapiszKonfiguracjeKlempos(k, QByteArray(90, 'c'), 2, Master, t); },
         ZHex("04 47 fb 00 60 02") + QByteArray(88, 'c')},
        {"CzytajSetupKlempos", [](K& k, T& t) { TKonfigKLEMPOS d; return CzytajSetupKlempos(k, d, Master, t); }, ZHex("04 46 fa 00 07")},
        {"OdczytCzestotliwosciKlempos", [](K& k, T& t) { int32_t c; return OdczytCzestotliwosciKlempos(k, c, Master, t); }, ZHex("04 46 82 00 07")},
        {"ZapisCzestotliwosciKlempos", [](K& k, T& t) { return ZapisCzestotliwosciKlempos(k, 15, Master, t); }, ZHex("04 47 83 00 09 000f")},
        {"OdczytajCzasKlempos", [](K& k, T& t) { QDateTime c; return OdczytajCzasKlempos(k, c, Master, t); }, ZHex("04 46 1e 00 07")},
        {"ZapiszCzasKlempos", [](K& k, T& t) { return ZapiszCzasKlempos(k, ChwilaZapisu, Master, t); }, ZHex("04 47 06 00 0d 18 03 0f 0a 1e 05")},
        {"ZapiszPredkoscTransKLEMPO", [](K& k, T& t) { return ZapiszPredkoscTransKLEMPO(k, 2, Master, 9, t); }, ZHex("04 47 8d 00 09 02 09")},
        {"KlemposSprawdzPIN", [](K& k, T& t) { int32_t s; return KlemposSprawdzPIN(k, s, Master, t); }, ZHex("04 46 97 00 08 01")},
        {"KlemposWprowadzPIN", [](K& k, T& t) { int32_t s; return KlemposWprowadzPIN(k, s, "1234", Master, t); }, ZHex("04 46 97 00 0c 02") + "1234"},
        {"KlemposOdczytajCentrumSMS", [](K& k, T& t) { int32_t s; QString c; return KlemposOdczytajCentrumSMS(k, s, c, Master, t); },
         ZHex("04 46 97 00 08 03")},
        {"KlemposZapiszCentrumSMS", [](K& k, T& t) { int32_t s; return KlemposZapiszCentrumSMS(k, s, "+48601000222", Master, t); },
         ZHex("04 46 97 00 14 04") + "+48601000222"},
        {"KlemposPoziomsygnaluGSM", [](K& k, T& t) { int32_t s, p; return KlemposPoziomsygnaluGSM(k, s, p, Master, t); }, ZHex("04 46 97 00 08 05")},
        {"KlemposOdczytajtekstySMS", [](K& k, T& t) { QByteArray o; return KlemposOdczytajtekstySMS(k, o, Master, t); }, ZHex("04 46 3c 00 07")},
        {"KlemposWyslijtekstySMS", [](K& k, T& t) { return KlemposWyslijtekstySMS(k, QByteArray(245, 's'), Master, t); },
         ZHex("04 47 3d 00 fc") + QByteArray(245, 's')},
        {"CzytajGSMKlempos", [](K& k, T& t) { QByteArray r; return CzytajGSMKlempos(k, r, Master, t); }, ZHex("04 46 32 00 07")},
        {"ZapiszGSMKlempos", [](K& k, T& t) { return ZapiszGSMKlempos(k, QByteArray(141, 'G'), Master, t); }, ZHex("04 47 33 00 94") + QByteArray(141, 'G')},
        {"CzytajAlarmyKlempos", [](K& k, T& t) { QByteArray r; return CzytajAlarmyKlempos(k, r, 2, Master, t); }, ZHex("04 46 28 00 08 02")},
        {"KlemposPytajoserwis", [](K& k, T& t) { return KlemposPytajoserwis(k, Master, t); }, ZHex("04 46 c8 00 07")},
        {"KlemposUstawserwis", [](K& k, T& t) { return KlemposUstawserwis(k, Master, t); }, ZHex("04 47 c8 00 07")},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.nazwa);
        // Clearing first ties the single expected frame to this row. A plain command sends one
        // request; repeating is left to the Ponow entry points.
        sim.wyczyscOdebrane();
        EXPECT_EQ(w.wywolaj(*kom, trans), Kod::OK);
        ASSERT_EQ(sim.odebrane().size(), 1u);
        EXPECT_EQ(ostatnie(), w.zadanie);
    }
    // The rows share one master, so after the loop its state shows what the writes left behind.
    // The offsets of -15 and 20 are expected to stand although KasujOfsetyKlempos runs later in
    // the table.
    const StanKlempos m = kl->stan(Master);
    EXPECT_EQ(m.czujniki.at(4).ofsetT, -15);
    EXPECT_EQ(m.czujniki.at(4).ofsetH, 20);
    EXPECT_EQ(m.czujniki.at(4).eeprom.at(3), "12345678");
    EXPECT_EQ(m.obszary[2], QByteArray(88, 'c'));
    EXPECT_EQ(m.zapisanyZegar, ZHex("18 03 0f 0a 1e 05"));
    EXPECT_EQ(m.predkosc, ZHex("02 09"));
    EXPECT_EQ(m.centrum, "+48601000222");
    EXPECT_EQ(m.statusPIN, 0);  // the PIN was accepted
    EXPECT_TRUE(m.trybPracy);
}

TEST_F(StanowiskoKlempos, OdczytyOddajaOdpowiedzWedlugUkladu) {
    TDaneQVT d;
    // Both doors start as true, so the false values below can only come from the read.
    d.Drzwi = d.Drzwi2 = true;
    ASSERT_EQ(OdczytajCzujnikKLEMPOS(*kom, d, Master, 0, 4, trans), Kod::OK);
    EXPECT_DOUBLE_EQ(d.wilg, 55.0);
    EXPECT_DOUBLE_EQ(d.temperatura, 23.0);
    EXPECT_EQ(d.tryb_pracy, 1);
    EXPECT_FALSE(d.Drzwi);
    EXPECT_FALSE(d.Drzwi2);
    // The answer comes from the device at address 17 and not from sensor 4, although 4 is passed
    // as well: 50.0 and -20.0 are the values stored there under key 0.
    ASSERT_EQ(OdczytajCzujnikKLEMPOS(*kom, d, Master, AdresCzujnika, 4, trans), Kod::OK);
    EXPECT_DOUBLE_EQ(d.wilg, 50.0);
    EXPECT_DOUBLE_EQ(d.temperatura, -20.0);
    ASSERT_EQ(OdczytajCzujnikKLEMPOSBezKorekty(*kom, d, Master, 0, 4, trans), Kod::OK);
    EXPECT_DOUBLE_EQ(d.temperatura, 23.0);

    QByteArray ofsety;
    ASSERT_EQ(CzytajOfsetKlempos(*kom, ofsety, Master, 4, trans), Kod::OK);
    EXPECT_EQ(ofsety, ZHex("fffb 000c"));
    QByteArray strona;
    ASSERT_EQ(OdczytEEpromKlempos(*kom, strona, Master, 4, 2, trans), Kod::OK);
    EXPECT_EQ(strona, "kalibr02");
    TStronaKlempos s;
    ASSERT_EQ(AktualnaStronaIProbkaKlempos(*kom, s, Master, trans), Kod::OK);
    EXPECT_EQ(s.nr_strony, 42);
    EXPECT_EQ(s.nrprobki, 7);
    ASSERT_EQ(CzytajRejestracjeKlempos(*kom, strona, 42, Master, trans), Kod::OK);
    // How much of an answer comes back differs by command. The registration page and the
    // configuration area are whole frames, so the area starts at position 6, after 5 header bytes
    // and the area number. The SMS texts come without the header but with the CRC, and the EEPROM
    // page, GSM block and alarms are bare data.
    EXPECT_EQ(strona.size(), DlugoscOdpowiedziStronyKlempos);
    QByteArray obszar;
    ASSERT_EQ(CzytajKonfiguracjeKlempos(*kom, obszar, 1, Master, trans), Kod::OK);
    EXPECT_EQ(obszar.mid(6, 88), QByteArray(88, 'o'));
    int32_t c = 0;
    ASSERT_EQ(OdczytCzestotliwosciKlempos(*kom, c, Master, trans), Kod::OK);
    EXPECT_EQ(c, 1);  // a stored 0 reads as 1
    QDateTime zegar;
    ASSERT_EQ(OdczytajCzasKlempos(*kom, zegar, Master, trans), Kod::OK);
    EXPECT_EQ(zegar, QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)));

    int32_t status = -1, poziom = -1;
    ASSERT_EQ(KlemposSprawdzPIN(*kom, status, Master, trans), Kod::OK);
    EXPECT_EQ(status, 3);
    ASSERT_EQ(KlemposWprowadzPIN(*kom, status, "1234", Master, trans), Kod::OK);
    EXPECT_EQ(status, 0);  // the status is data: a wrong PIN is not a failed exchange
    ASSERT_EQ(KlemposWprowadzPIN(*kom, status, "9999", Master, trans), Kod::OK);
    EXPECT_EQ(status, 2);
    QString centrum;
    ASSERT_EQ(KlemposOdczytajCentrumSMS(*kom, status, centrum, Master, trans), Kod::OK);
    EXPECT_EQ(centrum, "+48601000111");
    ASSERT_EQ(KlemposPoziomsygnaluGSM(*kom, status, poziom, Master, trans), Kod::OK);
    EXPECT_EQ(poziom, 17);
    QByteArray teksty;
    ASSERT_EQ(KlemposOdczytajtekstySMS(*kom, teksty, Master, trans), Kod::OK);
    EXPECT_EQ(teksty.size(), 247);  // the block and the two CRC bytes
    QByteArray gsm, alarmy;
    ASSERT_EQ(CzytajGSMKlempos(*kom, gsm, Master, trans), Kod::OK);
    EXPECT_EQ(gsm, QByteArray(141, 'g'));
    ASSERT_EQ(CzytajAlarmyKlempos(*kom, alarmy, 2, Master, trans), Kod::OK);
    EXPECT_EQ(alarmy, QByteArray(260, 'a'));
}

TEST_F(StanowiskoKlempos, NieudanyOdczytCzujnikaGasiDrzwi) {
    // One silent exchange is enough, as the plain command does not repeat. The doors are cleared
    // even on failure, whereas the temperature keeps its old 5, so a caller must go by the return
    // code.
    Milczy(1);
    TDaneQVT d;
    d.Drzwi = d.Drzwi2 = true;
    d.temperatura = 5;
    EXPECT_EQ(OdczytajCzujnikKLEMPOS(*kom, d, Master, 0, 4, trans), Kod::BrakOdpowiedzi);
    EXPECT_FALSE(d.Drzwi);
    EXPECT_FALSE(d.Drzwi2);
    EXPECT_EQ(d.temperatura, 5);
}

TEST_F(StanowiskoKlempos, EchaFunkcjiIPodkomendy) {
    // Builds a rule's answer with a chosen function, sub-command and data, under the master's
    // address. The values are captured by copy because the returned lambda runs after this call
    // has ended.
    auto inna = [](uint8_t f, uint8_t sub, QByteArray dane) {
        return [=](const QByteArray&) { devsim::Odpowiedz o; o.bajty = Ramka(Master, f, sub, dane); return o; };
    };
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("04 44 01")), inna('F', 0x01, QByteArray(266, 'r')), -1});
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("04 46 78")), inna('G', 0x78, QByteArray(89, 'k')), -1});
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("04 46 32")), inna('G', 0x32, QByteArray(141, 'x')), -1});
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("04 46 28")), inna('D', 0x28, QByteArray(260, 'x')), -1});
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("04 46 fa")), inna('F', 0xFB, ZHex("332e34 01 01 01")), -1});
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("04 44 03")), inna('F', 0x03, ZHex("0007 002a")), -1});
    QByteArray strona, obszar;
    // Commands differ in how they treat a wrong echo. The page and the configuration area report
    // BrakEchaFunkcji but still hand the frame over; the page pointer reports the same code and
    // leaves its output alone. The GSM block, the alarms and the setup header report
    // KrotkaOdpowiedz and leave theirs alone too.
    EXPECT_EQ(CzytajRejestracjeKlempos(*kom, strona, 1, Master, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(strona.mid(5, 3), "rrr");  // handed back all the same
    EXPECT_EQ(CzytajKonfiguracjeKlempos(*kom, obszar, 1, Master, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(obszar.size(), DlugoscOdpowiedziKonfiguracjiKlempos);
    QByteArray gsm = "bez", alarmy = "bez";
    EXPECT_EQ(CzytajGSMKlempos(*kom, gsm, Master, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(CzytajAlarmyKlempos(*kom, alarmy, 1, Master, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(gsm, "bez");
    EXPECT_EQ(alarmy, "bez");
    TKonfigKLEMPOS k;
    k.wersja = "bez";
    EXPECT_EQ(CzytajSetupKlempos(*kom, k, Master, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(k.wersja, "bez");
    TStronaKlempos s{1, 2};
    EXPECT_EQ(AktualnaStronaIProbkaKlempos(*kom, s, Master, trans), Kod::BrakEchaFunkcji);
    EXPECT_EQ(s.nr_strony, 1);
}

TEST_F(StanowiskoKlempos, ZegarBezPoprawnejDatyDaje6IZostawiaCzas) {
    // The bytes run day, year, month. Day 31 and month 4 are each in range taken alone, so only a
    // check of the whole date can refuse them.
    kl->zmien(Master, [](StanKlempos& m) { m.zegar = {31, 24, 4, 10, 30, 0}; });  // 31 April
    QDateTime c = ChwilaZapisu;
    EXPECT_EQ(OdczytajCzasKlempos(*kom, c, Master, trans), Kod::ZlyZegar);
    EXPECT_EQ(c, ChwilaZapisu);
}

TEST_F(StanowiskoKlempos, BlokKrotszyNizPoleDlugosciNieWychodzi) {
    int32_t status = 7;
    // Each block is one short: 3 PIN digits of 4, 7 EEPROM characters of 8, 11 characters of the
    // centre's 12, then 87 bytes of 88, 140 of 141 and 244 of 245. The request has a fixed length
    // for each command, so a short block is refused before anything is sent.
    const std::function<int()> zapisy[] = {
        [&] { return KlemposWprowadzPIN(*kom, status, "123", Master, trans); },
        [&] { return ZapiszEEpromKlempos(*kom, "1234567", Master, 4, 1, trans); },
        [&] { return KlemposZapiszCentrumSMS(*kom, status, "+4860100011", Master, trans); },
        [&] { return ZapiszKonfiguracjeKlempos(*kom, QByteArray(87, 'c'), 1, Master, trans); },
        [&] { return ZapiszGSMKlempos(*kom, QByteArray(140, 'g'), Master, trans); },
        [&] { return KlemposWyslijtekstySMS(*kom, QByteArray(244, 't'), Master, trans); },
    };
    for (const auto& z : zapisy) EXPECT_EQ(z(), Kod::KrotkaOdpowiedz);
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(status, 7);
}

// ---- the sensor-reading entry points ----------------------------------------------------------------

TEST_F(StanowiskoKlempos, OdczytCzujnikaPonowZostawiaOdczytWOkreslonymStanie) {
    TDaneQVT d;
    d.Drzwi = d.Drzwi2 = true;
    d.sygnal_bateria = 9;
    ASSERT_EQ(OdczytajCzujnikKLEMPOSPonow(d, Master, 0, 5, trans), Kod::OK);
    // Sensor 5 did answer, with humidity 0 for not measured, so the mark differs from the -100000
    // of a failed read below.
    EXPECT_DOUBLE_EQ(d.wilg, -400000);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.typ_jednostki2, 2);
    EXPECT_EQ(d.sygnal_bateria, 0);
    EXPECT_FALSE(d.Drzwi);

    // Ten damaged answers outnumber the tries, so the read fails for good. The reading time and
    // the second unit are still set, and both values become -100000, so an old number cannot pass
    // for a new one.
    ZlyCRC(10);
    d = TDaneQVT{};
    EXPECT_EQ(OdczytajCzujnikKLEMPOSPonow(d, Master, 0, 4, trans), Kod::BladCRC);
    EXPECT_DOUBLE_EQ(d.temperatura, -100000);
    EXPECT_DOUBLE_EQ(d.wilg, -100000);
    EXPECT_EQ(d.czas_odczytu, teraz);
    EXPECT_EQ(d.typ_jednostki2, 2);

    // The record of requests is emptied so that the count of 3 below covers only the tries of the
    // uncorrected read.
    sim.wyczyscOdebrane();
    ZlyCRC(10);
    d = TDaneQVT{};
    EXPECT_EQ(OdczytajCzujnikKLEMPOSBezKorektyPonow(d, Master, 0, 4, trans), Kod::BladCRC);
    EXPECT_DOUBLE_EQ(d.temperatura, -100000);
    EXPECT_EQ(sim.odebrane().size(), 3u);
}

// ---- every entry point: tries, pauses and read time-out by its group ------------------------------

using PunktWejscia = PunktWejsciaRodziny;

// The arguments fit the state from SetUp: sensor 4, EEPROM page 2, registration page 42,
// configuration area 1 and alarm block 2. Written blocks have their full length, such as 8 bytes
// for an EEPROM page or 245 for the SMS texts, because a shorter one is refused without a request
// and would leave no tries to observe. Each lambda keeps its outputs local, so the rows share no
// results.
const PunktWejscia punkty[] = {
    {"OdczytajCzujnikKLEMPOSPonow", [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikKLEMPOSPonow(d, Master, 0, 4, t); }},
    {"OdczytajCzujnikKLEMPOSBezKorektyPonow", [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikKLEMPOSBezKorektyPonow(d, Master, AdresCzujnika, 4, t); }},
    {"CzytajOfsetKlemposPonow", [](TParamTrans t) { QByteArray o; return CzytajOfsetKlemposPonow(o, Master, 4, t); }},
    {"WyslijOfsetyKlemposPonow", [](TParamTrans t) { return WyslijOfsetyKlemposPonow(1, 2, 4, Master, t); }},
    {"OdczytEEpromKlemposPonow", [](TParamTrans t) { QByteArray c; return OdczytEEpromKlemposPonow(c, Master, 4, 2, t); }},
    {"ZapiszEEpromKlemposPonow", [](TParamTrans t) { return ZapiszEEpromKlemposPonow("abcdefgh", Master, 4, 2, t); }},
    {"SzukajCzujnikaKlemposPonow", [](TParamTrans t) { QByteArray d; return SzukajCzujnikaKlemposPonow(d, 4, Master, t); }},
    {"WyslijAlarmKlemposPonow", [](TParamTrans t) { return WyslijAlarmKlemposPonow(1, 2, 3, 4, 1, 1, 5, 4, Master, t); }},
    {"AktualnaStronaIProbkaKlemposPonow", [](TParamTrans t) { TStronaKlempos s; return AktualnaStronaIProbkaKlemposPonow(s, Master, t); }},
    {"CzytajRejestracjeKlemposPonow", [](TParamTrans t) { QByteArray s; return CzytajRejestracjeKlemposPonow(s, 42, Master, t); }},
    {"KasujRejestracjeKlemposPonow", [](TParamTrans t) { return KasujRejestracjeKlemposPonow(Master, t); }},
    {"UstawTrybPracyKlemposPonow", [](TParamTrans t) { return UstawTrybPracyKlemposPonow(Master, t); }},
    {"CzytajKonfiguracjeKlemposPonow", [](TParamTrans t) { QByteArray d; return CzytajKonfiguracjeKlemposPonow(d, 1, Master, t); }},
    {"ZapiszKonfiguracjeKlemposPonow", [](TParamTrans t) { return ZapiszKonfiguracjeKlemposPonow(QByteArray(88, 'c'), 1, Master, t); }},
    {"CzytajSetupKlemposPonow", [](TParamTrans t) { TKonfigKLEMPOS k; return CzytajSetupKlemposPonow(k, Master, t); }},
    {"OdczytCzestotliwosciKlemposPonow", [](TParamTrans t) { int32_t c; return OdczytCzestotliwosciKlemposPonow(c, Master, t); }},
    {"ZapisCzestotliwosciKlemposPonow", [](TParamTrans t) { return ZapisCzestotliwosciKlemposPonow(10, Master, t); }},
    {"OdczytajCzasKlemposPonow", [](TParamTrans t) { QDateTime c; return OdczytajCzasKlemposPonow(c, Master, t); }},
    {"ZapiszCzasKlemposPonow", [](TParamTrans t) { return ZapiszCzasKlemposPonow(ChwilaZapisu, Master, t); }},
    {"ZapiszPredkoscTransKLEMPOPonow", [](TParamTrans t) { return ZapiszPredkoscTransKLEMPOPonow(1, Master, Master, t); }},
    {"KlemposSprawdzPINPonow", [](TParamTrans t) { int32_t s; return KlemposSprawdzPINPonow(s, Master, t); }},
    {"KlemposWprowadzPINPonow", [](TParamTrans t) { int32_t s; return KlemposWprowadzPINPonow(s, "1234", Master, t); }},
    {"KlemposOdczytajCentrumSMSPonow", [](TParamTrans t) { int32_t s; QString c; return KlemposOdczytajCentrumSMSPonow(s, c, Master, t); }},
    {"KlemposZapiszCentrumSMSPonow", [](TParamTrans t) { int32_t s; return KlemposZapiszCentrumSMSPonow(s, "+48601000111", Master, t); }},
    {"KlemposPoziomsygnaluGSMPonow", [](TParamTrans t) { int32_t s, p; return KlemposPoziomsygnaluGSMPonow(s, p, Master, t); }},
    {"KlemposOdczytajtekstySMSPonow", [](TParamTrans t) { QByteArray o; return KlemposOdczytajtekstySMSPonow(o, Master, t); }},
    {"KlemposWyslijtekstySMSPonow", [](TParamTrans t) { return KlemposWyslijtekstySMSPonow(QByteArray(245, 't'), Master, t); }},
    {"CzytajGSMKlemposPonow", [](TParamTrans t) { QByteArray r; return CzytajGSMKlemposPonow(r, Master, t); }},
    {"ZapiszGSMKlemposPonow", [](TParamTrans t) { return ZapiszGSMKlemposPonow(QByteArray(141, 'g'), Master, t); }},
    {"CzytajAlarmyKlemposPonow", [](TParamTrans t) { QByteArray r; return CzytajAlarmyKlemposPonow(r, 2, Master, t); }},
};

// The fixture named here gives these tests the same simulated master and sensor as the tests
// above. A further entry point is covered by adding its row to punkty.
PAVONA_PUNKTY_WEJSCIA_RODZINY(PunktyWejsciaKlempos, StanowiskoKlempos, punkty);

}  // namespace
