// FEROX regulators: live values and doors, the status decoder, the parameter image and set-point
// writes, the record count and pages, and their entry points against the simulated regulators.

#include "komendyferox.h"
#include "ponowferox.h"
#include "stanowiskorejestratorow.h"
#include "tabelaponawiania.h"

#include <gtest/gtest.h>

using devsim::Ramka;
using devsim::ZHex;

namespace {

// Reading time handed to the decoder directly, so these cases need neither the simulator nor the
// fixed clock of the bench.
const QDateTime kiedy(QDate(2024, 6, 10), QTime(9, 0));

// Builds an answer from address 1 with six data bytes, frame bytes 5 to 10; the CRC follows at
// bytes 11 and 12.
QByteArray Biezace(const char* bajty5do10, uint8_t funkcja = 0x46) { return Ramka(1, funkcja, 0x00, ZHex(bajty5do10)); }

// One answer with the channel and controller variant to decode it for, and the result code, values
// and door states expected from it.
struct WierszBiezacych {
    const char* opis;
    const char* bajty;
    int wcentr;
    bool ferox70;
    int wynik;
    double temperatura, wilg;
    bool drzwi, drzwi2;
};

TEST(DekoderFEROX, WartosciBiezace) {
    // Channel n is the signed word at byte 5 + 2 * (n - 1), in tenths: for channel 2, 00 EB at
    // byte 7 is 235, or 23.5. In the FEROX-70 layout bit 0 of byte 10 is the first door and bit 1
    // the second, so 03 means both and 02 only the second. A refused channel gives 3 and sets both
    // values to -100000.
    const WierszBiezacych tabela[] = {
        {"channel 2", "000000EB0000", 2, false, 0, 23.5, -400000.0, false, false},
        {"channel 2 absent", "0000F4480000", 2, false, 0, -200000.0, -400000.0, false, false},
        {"channel 1 negative", "FF380000 0000", 1, false, 0, -20.0, -400000.0, false, false},
        {"FEROX-70 both doors", "00640000 0003", 1, true, 0, 10.0, -400000.0, true, true},
        {"FEROX-70 second door", "00640000 0002", 1, true, 0, 10.0, -400000.0, false, true},
        {"02/50 ignores the door bits", "00640000 0003", 1, false, 0, 10.0, -400000.0, false, false},
        {"channel outside the layout", "00640000 0003", 5, true, 3, -100000.0, -100000.0, false, false},
        {"channel 0", "00640000 0003", 0, false, 3, -100000.0, -100000.0, false, false},
    };
    for (const auto& w : tabela) {
        // The spaces in the table only make the words readable and are removed before conversion.
        // The temporary array lives until the whole statement ends, so its pointer stays valid
        // during the call.
        QByteArray odp = Biezace(QByteArray(w.bajty).replace(' ', "").constData());
        TDaneQVT c;
        QByteArray r;
        EXPECT_EQ(DekodujBiezaceFEROX(odp, w.wcentr, w.ferox70, kiedy, r, c), w.wynik) << w.opis;
        EXPECT_DOUBLE_EQ(c.temperatura, w.temperatura) << w.opis;
        EXPECT_DOUBLE_EQ(c.wilg, w.wilg) << w.opis;
        EXPECT_EQ(c.Drzwi, w.drzwi) << w.opis;
        EXPECT_EQ(c.Drzwi2, w.drzwi2) << w.opis;
        if (w.wynik == 0) {
            // On success the caller also gets the six raw data bytes, without head or CRC. On a
            // refused channel that array stays empty and the reading time invalid.
            EXPECT_EQ(r, odp.mid(5, 6)) << w.opis;
            EXPECT_EQ(c.czas_odczytu, kiedy) << w.opis;
        } else {
            EXPECT_TRUE(r.isEmpty()) << w.opis;
            EXPECT_FALSE(c.czas_odczytu.isValid()) << w.opis;
        }
    }
    // The time channel (4) reads the answer's CRC bytes; the polling thread replaces the value.
    TDaneQVT c;
    QByteArray r;
    const QByteArray odp = Biezace("000000000000");
    EXPECT_EQ(DekodujBiezaceFEROX(odp, 4, false, kiedy, r, c), Kod::OK);
    // Channel 4 would start at byte 5 + 2 * 3 = 11, just past the data. The expected value is
    // therefore computed from the frame by the same rule as for a real channel, with -3000 again
    // meaning absent.
    EXPECT_DOUBLE_EQ(c.temperatura, int16_t(Slowo(odp, 11)) == -3000 ? -200000.0 : int16_t(Slowo(odp, 11)) / 10.0);
}

// Builds a 100-byte status answer, zero except for the listed fields. Each pair gives a position
// in the whole frame and the bytes to put there, so the five-byte head is subtracted on insertion.
// Replacing as many bytes as are inserted keeps the length unchanged.
QByteArray Status(std::initializer_list<std::pair<int, const char*>> pola) {
    QByteArray d(100 - 7, '\0');
    for (const auto& [od, hex] : pola) {
        const QByteArray b = ZHex(hex);
        d.replace(od - 5, int(b.size()), b);
    }
    return Ramka(1, 0x46, 0x37, d);
}

TEST(DekoderFEROX, Status) {
    TDaneFerox f;
    // The clock at byte 10 has the day before the month: 18 0A 06 0C 1E 05 is year 24, day 10,
    // month 6, 12:30:05. Temperatures and set-points are signed words in tenths, with F4 48
    // (-3000) marking an absent one.
    const QByteArray s = Status({{5, "32"}, {6, "00010203"}, {10, "180A06" "0C1E05"}, {18, "312E32"},
                                 {21, "00FA" "F448" "FF38"}, {27, "0180"}, {29, "00" "07" "1E"},
                                 {32, "00000E11"}, {36, "00000E10"}, {40, "0032" "F448" "0000"}, {46, "02"},
                                 {47, "0000003D"}});
    ASSERT_EQ(DekodujDaneFerox(f, s), Kod::OK);
    EXPECT_EQ(f.typ_sterownika, 50);
    // The record pointer and the counters of seconds are four bytes, high byte first, so 00 00 0E
    // 11 is 3601. The alarm word is the exception: 01 80 reads as 0x8001.
    EXPECT_EQ(f.wskaznik_rej, 0x00010203);
    EXPECT_EQ(f.czas, QDateTime(QDate(2024, 6, 10), QTime(12, 30, 5)));
    EXPECT_EQ(f.wersja, QStringLiteral("1.2"));
    EXPECT_DOUBLE_EQ(f.odczyty[0], 25.0);
    EXPECT_DOUBLE_EQ(f.odczyty[1], -200000.0);
    EXPECT_DOUBLE_EQ(f.odczyty[2], -20.0);
    EXPECT_EQ(f.alarmy, 0x8001);  // low byte first
    EXPECT_EQ(f.podstawa_czasu, 0);
    EXPECT_EQ(f.ZadanaGodzina, 7);
    EXPECT_EQ(f.ZadanaMinuta, 30);
    EXPECT_EQ(f.czasWsek, 3601);
    EXPECT_EQ(f.planowanyczasEndsek, 3600);
    EXPECT_DOUBLE_EQ(f.zadane[0], 5.0);
    EXPECT_DOUBLE_EQ(f.zadane[1], -200000.0);
    EXPECT_EQ(f.tryb_pracy, 2);
    EXPECT_EQ(f.autoStartsek, 61);

    // 31 February leaves the time empty.
    ASSERT_EQ(DekodujDaneFerox(f, Status({{10, "181F02000000"}})), Kod::OK);
    EXPECT_FALSE(f.czas.isValid());
    // Shorter than its last field: nothing decoded.
    TDaneFerox g;
    g.tryb_pracy = 9;
    // The last field takes bytes 47 to 50, so 51 bytes are needed and 50 is one too few. The mode
    // set to 9 beforehand shows that the length is checked before any field is written.
    EXPECT_EQ(DekodujDaneFerox(g, s.left(50)), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(g.tryb_pracy, 9);
    EXPECT_EQ(g.typ_sterownika, 0);
}

// Puts two regulators on the simulated line, a FEROX02 at address 4 and a FEROX70 at address 6.
// The tests choose between them by address alone.
class RegulatoryNaLinii : public StanowiskoRejestratorow {
protected:
    void SetUp() override {
        // The base class creates rej and joins it to the other models on the line, so the
        // regulators can be added only after it has run.
        StanowiskoRejestratorow::SetUp();
        rej->dodaj(4, devsim::RodzajRejestratora::FEROX02);
        rej->dodaj(6, devsim::RodzajRejestratora::FEROX70);
    }
};

TEST_F(RegulatoryNaLinii, OdczytBiezacyZInnaFunkcja) {
    // Answers a request for function 0x46 with a frame carrying 0x47. The frame is built by Ramka
    // like any other, so what is tested is the function byte and not damage in transit.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("044600")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.bajty = Ramka(4, 0x47, 0x00, ZHex("00EB00EB00EB"));
                         return o;
                     }});
    TDaneQVT c;
    c.Drzwi = true;
    c.temperatura = 1;
    QByteArray r;
    // The direct command reports the wrong function as KrotkaOdpowiedz. It has already cleared the
    // door by then, but the temperature and reading time are written only from an accepted answer.
    EXPECT_EQ(OdczytajBiezaceFEROX(*kom, r, c, 1, 4, trans), Kod::KrotkaOdpowiedz);
    EXPECT_FALSE(c.Drzwi) << "cleared before the exchange";
    EXPECT_EQ(c.temperatura, 1);
    EXPECT_FALSE(c.czas_odczytu.isValid());
}

TEST_F(RegulatoryNaLinii, OdczytBiezacyPoNieudanychProbach) {
    Milczy(10);
    TDaneQVT c;
    QByteArray r;
    // Once its tries are used up, the retrying entry point writes -100000 into both values, unlike
    // the direct command above, which leaves the old temperature in place.
    EXPECT_EQ(OdczytajBiezaceFEROX70Ponow(r, c, 1, 6, trans), Kod::BrakOdpowiedzi);
    EXPECT_EQ(c.temperatura, -100000.0);
    EXPECT_EQ(c.wilg, -100000.0);
}

TEST_F(RegulatoryNaLinii, OdczytBiezacyKanalow) {
    rej->zmien(6, [](devsim::Rejestrator& r) {
        // Channel 2 holds 42 tenths, or 4.2, and door value 0x01 sets only the first door. The
        // neighbouring channels hold other values, so reading the wrong word would be noticed.
        r.kanaly = {-185, 42, 0};
        r.drzwi70 = 0x01;
    });
    TDaneQVT c;
    QByteArray r;
    ASSERT_EQ(OdczytajBiezaceFEROX70Ponow(r, c, 2, 6, trans), Kod::OK);
    EXPECT_DOUBLE_EQ(c.temperatura, 4.2);
    EXPECT_TRUE(c.Drzwi);
    EXPECT_FALSE(c.Drzwi2);
    EXPECT_EQ(c.czas_odczytu, teraz);
}

TEST_F(RegulatoryNaLinii, LiczbaRekordowNajpierwNiskiBajt) {
    rej->zmien(4, [](devsim::Rejestrator& r) {
        // The count read back is 11 for each stored record, so 909 records give 9999, or 0x270F.
        r.rekordy.assign(909, devsim::ModelRejestratory::RekordFEROX02(4, 2024, 6, 1, 0, 0, 0, 1, 2, 3));
    });
    int32_t ile = 0;
    ASSERT_EQ(OdczytajIloscProbekFEROXPonow(ile, 4, trans), Kod::OK);
    EXPECT_EQ(ile, 9999);  // 0F 27 00 00 on the wire
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("044403")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         // 10 27 00 00 with the low byte first is 0x2710 = 10000. This rule
                         // replaces the model's own count for the direct calls.
                         o.bajty = Ramka(4, 0x44, 0x03, ZHex("10270000"));
                         return o;
                     }});
    ASSERT_EQ(OdczytajIloscProbekFEROX(*kom, ile, 4, trans), Kod::OK);
    EXPECT_EQ(ile, 10000);
    // The earlier rule matches the same request prefix, so it is removed before the next one is
    // added.
    sim.wyczyscReguly();
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("044403")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         // This time the count comes with function 0x46 where the request had
                         // 0x44. The value is the same as before, so only the function byte can
                         // cause the refusal, and the caller's 5 must survive.
                         o.bajty = Ramka(4, 0x46, 0x03, ZHex("10270000"));
                         return o;
                     }});
    ile = 5;
    EXPECT_EQ(OdczytajIloscProbekFEROX(*kom, ile, 4, trans), Kod::KrotkaOdpowiedz);
    EXPECT_EQ(ile, 5);
}

TEST_F(RegulatoryNaLinii, ObrazParametrowWracaBezGlowyICRC) {
    QByteArray obraz;
    ASSERT_EQ(OdczytajSetupFEROXPonow(obraz, 4, trans), Kod::OK);
    // The image is kept as the whole answer frame: five bytes of head, 259 of parameters and two
    // of CRC. Code that edits it must therefore count from byte 5.
    ASSERT_EQ(obraz.size(), 266);
    ASSERT_EQ(ZapiszSetupFEROXPonow(obraz, 4, trans), Kod::OK);
    const QByteArray z = sim.odebrane().back();
    // The write uses its own head, with 01 0A = 266 as the frame length, and takes only the 259
    // parameter bytes from the image; the old head and CRC are not sent on.
    EXPECT_EQ(z.left(5), ZHex("4784010A").prepend('\x04'));
    EXPECT_EQ(z.mid(5, 259), obraz.mid(5, 259));

    QByteArray krotki(100, '\0');
    // Values 1 to 100 contain no zero, so copied bytes can be told apart from the padding.
    for (int i = 0; i < krotki.size(); ++i) krotki[i] = char(i + 1);
    ASSERT_EQ(ZapiszSetupFEROXPonow(krotki, 4, trans), Kod::OK);
    const QByteArray z2 = sim.odebrane().back();
    ASSERT_EQ(z2.size(), 266);
    // A 100-byte image supplies 95 parameter bytes after its head. The other 259 - 95 = 164 are
    // filled with zeros, so the request keeps its full length of 266.
    EXPECT_EQ(z2.mid(5, 95), krotki.mid(5));
    EXPECT_EQ(z2.mid(100, 164), QByteArray(164, '\0'));
}

TEST_F(RegulatoryNaLinii, NastawyZegarIKasowanieAlarmu) {
    // Eight bytes are passed but only the first six, three set-points of two bytes each, go into
    // the request; AA BB is dropped.
    ASSERT_EQ(zapiszZadaneFEROXPonow(ZHex("00FAFF380032AABB"), 4, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().back(), Ramka(4, 'G', 0x0A, ZHex("00FAFF380032")));
    QByteArray zadane;
    ASSERT_EQ(OdczytajZadaneFEROXPonow(zadane, 4, trans), Kod::OK);
    EXPECT_EQ(zadane.left(6), ZHex("00FAFF380032"));
    EXPECT_EQ(zadane.size(), 8) << "the set-points and the two CRC bytes";
    ASSERT_EQ(KasujAlarmFEROXPonow(4, trans), Kod::OK);
    // Clearing the alarm sends two zero data bytes, and the model's counter confirms that the
    // regulator acted on them exactly once.
    EXPECT_EQ(sim.odebrane().back(), Ramka(4, 'G', 0x0B, ZHex("0000")));
    EXPECT_EQ(rej->stan(4).kasowaniaAlarmu, 1);

    // A leap day with differing time fields makes a swapped or shifted byte visible when the clock
    // is written and read back.
    const QDateTime c(QDate(2024, 2, 29), QTime(23, 59, 58));
    ASSERT_EQ(ZapiszCzasFEROX02Ponow(c, 4, trans), Kod::OK);
    QDateTime odczytany;
    ASSERT_EQ(OdczytajCzasFEROX02Ponow(odczytany, 4, trans), Kod::OK);
    EXPECT_EQ(odczytany, c);
    // There is no 29 February in 2023, so the read must give ZlyZegar and keep the time obtained
    // before.
    rej->zmien(4, [](devsim::Rejestrator& r) { r.zegar = {23, 2, 29, 0, 0, 0}; });
    const QDateTime przed = odczytany;
    EXPECT_EQ(OdczytajCzasFEROX02(*kom, odczytany, 4, trans), Kod::ZlyZegar);
    EXPECT_EQ(odczytany, przed);
}

TEST_F(RegulatoryNaLinii, PotwierdzenieZFunkcjaFDajeSiedem) {
    sim.dodajRegule({devsim::ZaczynaSieOd(ZHex("044402")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         // The request carries function 0x44 ('D') and the answer 'F'. For this
                         // confirmation the mismatch is reported as BrakEchaFunkcji, while the
                         // record count above reports KrotkaOdpowiedz, so callers cannot rely on
                         // one common code.
                         o.bajty = Ramka(4, 'F', 0x02, {});
                         return o;
                     }});
    EXPECT_EQ(PotwierdzenieRejestryFEROX02(*kom, 4, trans), Kod::BrakEchaFunkcji);
}

TEST_F(RegulatoryNaLinii, StronaBezPierwszegoRekorduPonawianaAleOddana) {
    // No records: byte 9 of every page is 0xFF.
    QByteArray data;
    int wynik = -1;
    const long long ms = Czas([&] { wynik = OdczytajRejestracjeFEROXPonow(data, 0, 4, trans); });
    EXPECT_EQ(wynik, Kod::OK);
    // An empty page counts as a reason to try again but not as an error: after three requests and
    // at least about 300 ms of pauses the last page is handed over with OK. Callers must look at
    // byte 9 to tell an empty page.
    EXPECT_EQ(sim.odebrane().size(), 3u);
    EXPECT_GE(ms, 300 - 5);
    EXPECT_EQ(Bajt(data, 9), 0xFF);
    // A filled page ends the tries at once.
    rej->zmien(4, [](devsim::Rejestrator& r) {
        r.rekordy.assign(3, devsim::ModelRejestratory::RekordFEROX02(4, 2024, 6, 1, 0, 0, 0, 1, 2, 3));
    });
    // Forget the three earlier requests, so the count below covers only the read of the filled
    // page.
    sim.wyczyscOdebrane();
    ASSERT_EQ(OdczytajRejestracjeFEROXPonow(data, 0, 4, trans), Kod::OK);
    EXPECT_EQ(sim.odebrane().size(), 1u);
    EXPECT_EQ(sim.odebrane()[0], Ramka(4, 'D', 0x01, ZHex("00010000")));
}

// The name does two jobs: it is the key by which the retry group is looked up, and it becomes the
// name of the test case. It must therefore match the entry point's name in the retry table
// exactly.
struct PunktWejscia {
    const char* nazwa;
    std::function<int(TParamTrans)> wywolaj;
};

// Results are read into locals and dropped, since these cases check only the return code, the
// requests and the timing. Reading a page does not fit here: without records it takes three
// requests even when all goes well, and PierwszaProbaUdana demands exactly one.
const PunktWejscia punkty[] = {
    {"OdczytajBiezaceFEROXPonow", [](TParamTrans t) { QByteArray r; TDaneQVT c; return OdczytajBiezaceFEROXPonow(r, c, 1, 4, t); }},
    {"OdczytajBiezaceFEROX70Ponow", [](TParamTrans t) { QByteArray r; TDaneQVT c; return OdczytajBiezaceFEROX70Ponow(r, c, 1, 4, t); }},
    {"CzytajDaneFEROXPonow", [](TParamTrans t) { QByteArray r; return CzytajDaneFEROXPonow(r, 4, t); }},
    {"OdczytajCzasFEROX02Ponow", [](TParamTrans t) { QDateTime c; return OdczytajCzasFEROX02Ponow(c, 4, t); }},
    {"ZapiszCzasFEROX02Ponow",
     [](TParamTrans t) { return ZapiszCzasFEROX02Ponow(QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 4, t); }},
    {"OdczytajSetupFEROXPonow", [](TParamTrans t) { QByteArray r; return OdczytajSetupFEROXPonow(r, 4, t); }},
    {"ZapiszSetupFEROXPonow", [](TParamTrans t) { return ZapiszSetupFEROXPonow(QByteArray(266, 'x'), 4, t); }},
    {"OdczytajZadaneFEROXPonow", [](TParamTrans t) { QByteArray r; return OdczytajZadaneFEROXPonow(r, 4, t); }},
    {"zapiszZadaneFEROXPonow", [](TParamTrans t) { return zapiszZadaneFEROXPonow(QByteArray(6, '\0'), 4, t); }},
    {"KasujAlarmFEROXPonow", [](TParamTrans t) { return KasujAlarmFEROXPonow(4, t); }},
    {"OdczytajIloscProbekFEROXPonow", [](TParamTrans t) { int32_t i = 0; return OdczytajIloscProbekFEROXPonow(i, 4, t); }},
    {"PotwierdzenieRejestryFEROX02Ponow", [](TParamTrans t) { return PotwierdzenieRejestryFEROX02Ponow(4, t); }},
};

// Runs each row of the table on the line with both regulators. The expected number of tries and
// the pause come from the row's retry group, so a change of group changes what the tests demand.
class PunktyWejsciaFEROX : public RegulatoryNaLinii, public ::testing::WithParamInterface<PunktWejscia> {
protected:
    void SetUp() override {
        RegulatoryNaLinii::SetUp();
        const auto litera = GrupaPunktuWejscia(QString::fromLatin1(GetParam().nazwa));
        // A name without a group ends SetUp here, before the empty optional would be dereferenced,
        // and gtest then skips the test body.
        ASSERT_TRUE(litera.has_value()) << GetParam().nazwa;
        grupa = *GrupaZLitery(*litera);
    }
    GrupaPonawiania grupa{};
};

TEST_P(PunktyWejsciaFEROX, CzytaZaPierwszymRazem) { PierwszaProbaUdana([&] { return GetParam().wywolaj(trans); }, grupa); }
TEST_P(PunktyWejsciaFEROX, UszkodzoneOdpowiedziWszystkieProbyIPauzy) {
    // The answers stay damaged for the whole call, so after the group's last try the CRC error
    // itself must reach the caller.
    EXPECT_EQ(UszkodzoneOdpowiedzi([&] { return GetParam().wywolaj(trans); }, grupa), Kod::BladCRC);
}
TEST_P(PunktyWejsciaFEROX, ZlaOdpowiedzPotemDobra) {
    ZlaOdpowiedzPotemDobra([&] { return GetParam().wywolaj(trans); }, grupa);
}

// Names each case after its entry point. Gtest requires such names to be unique and made of
// letters, digits and underscores, which limits what a new row may use.
INSTANTIATE_TEST_SUITE_P(Wszystkie, PunktyWejsciaFEROX, ::testing::ValuesIn(punkty),
                         [](const ::testing::TestParamInfo<PunktWejscia>& i) { return std::string(i.param.nazwa); });

}  // namespace
