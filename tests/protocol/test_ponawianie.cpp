// Retrying entry points: the settings table of every entry point, the time-out rules, the tries and
// pauses of the common loop, and every entry point of the wired families against the simulated
// devices: a good read, answers that are always damaged, and a silent device.

#include "odczytyponow.h"
#include "ponawianie.h"
#include "ponow3kanaly.h"
#include "ponowidentyfikacja.h"
#include "ponowqvt.h"
#include "ponowrnq020.h"
#include "ponowztw.h"
#include "stanowiskoprzewodowe.h"
#include "tabelaponawiania.h"

#include <QSet>
#include <map>

using devsim::RodzajPrzewodowy;

namespace {

// The twelve counts add up to 197, and comparing the whole map also catches a group letter that
// should not exist. The set is as large as the table only if no name occurs twice.
TEST(TabelaPonawiania, WszystkiePunktyWejsciaWGrupach) {
    const auto& t = TabelaPonawiania();
    EXPECT_EQ(t.size(), 197u);
    std::map<char, int> ile;
    QSet<QString> nazwy;
    for (const auto& p : t) {
        ++ile[p.grupa];
        nazwy.insert(QString::fromLatin1(p.nazwa));
        EXPECT_TRUE(QString::fromLatin1(p.nazwa).endsWith(QLatin1String("Ponow"))) << p.nazwa;
    }
    EXPECT_EQ(nazwy.size(), 197);
    const std::map<char, int> oczekiwane = {{'A', 79}, {'B', 61}, {'C', 19}, {'D', 12}, {'E', 8}, {'F', 6},
                                            {'G', 5},  {'H', 2},  {'I', 2},  {'J', 1},  {'K', 1}, {'L', 1}};
    EXPECT_EQ(ile, oczekiwane);
    // The lookup needs the full name with its Ponow ending, and the group letters stop at L.
    EXPECT_FALSE(GrupaPunktuWejscia(u"OdczytajCzujnikQVT").has_value());
    EXPECT_FALSE(GrupaZLitery('M').has_value());
}

struct WierszCzasu {
    char grupa;
    int s;
    int oczekiwany;
};

TEST(RegulyCzasu, SRowne4000I1000) {
    const WierszCzasu tabela[] = {
        {'A', 4000, 1500}, {'F', 4000, 1500}, {'L', 4000, 2500}, {'B', 4000, 4000}, {'C', 4000, 4000},
        {'E', 4000, 4000}, {'I', 4000, 8000}, {'A', 1000, 1000}, {'F', 1000, 1000}, {'L', 1000, 1000},
        {'B', 1000, 1000}, {'C', 1000, 1000}, {'E', 1000, 1000}, {'I', 1000, 2000},
        // fixed groups keep their own value
        {'D', 4000, 4000}, {'D', 1000, 4000}, {'G', 4000, 1500}, {'G', 1000, 1500}, {'H', 4000, 5000},
        {'H', 1000, 5000}, {'J', 4000, 2500}, {'J', 1000, 2500}, {'K', 4000, 2000}, {'K', 1000, 2000},
    };
    for (const auto& w : tabela) {
        const auto g = GrupaZLitery(w.grupa);
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(CzasOdczytuReguly(*g, w.s), w.oczekiwany) << w.grupa << " S=" << w.s;
    }
}

TEST(RegulyCzasu, PunktWejsciaUstawiaStalaSzablonu) {
    TFkomunikacja kom;
    // No device is needed: the results of the calls are ignored, and what counts is the time-out
    // they leave on the port.
    UstawUrzadzeniePortu(0, QStringLiteral("/nonexistent/port"));
    const std::pair<int, int> tabela[] = {{4000, 1500}, {1000, 1000}};
    for (auto [s, oczekiwany] : tabela) {
        // Must be set before the call, which derives its time-out from it: 4000 is cut to 1500 for
        // group F, 1000 stays.
        Ustawienia().timeoutStand = s;
        TDaneQVT d;
        OdczytajCzujnikQVTPonow(d, 1, -1, TParamTrans{0, 6, 0, 0}, false);  // group F
        EXPECT_EQ(kom.ComPort1.stalaOdczytu, oczekiwany) << s;
        QByteArray data;
        CzytajDaneLicznikQVTPonow(data, 1, TParamTrans{0, 6, 0, 0});  // group C: S itself
        EXPECT_EQ(kom.ComPort1.stalaOdczytu, s);
    }
    // The settings and the port map outlive this test, so neither may carry its values into later
    // ones.
    Ustawienia().timeoutStand = 4000;
    WyczyscMapePortow();
}

// One scripted run of the loop: the command's result for each try, then the expected number of
// calls and the final result.
struct WierszPetli {
    char grupa;
    std::vector<int> wyniki;  // what the command returns try by try
    int wywolan;
    int wynik;
};

// A result other than 0 brings another try until the group's tries run out. Group A gives up after
// three calls, C and K after two; with 3 and then 0 the loop stops at the second call and returns
// 0.
TEST(PetlaPonawiania, ProbyIPauzy) {
    const WierszPetli tabela[] = {
        {'A', {8, 8, 8}, 3, 8},
        {'C', {8, 8}, 2, 8},
        {'K', {8, 8}, 2, 8},
        {'A', {3, 0}, 2, 0},
        {'B', {1, 4, 10}, 3, 10},  // the last try's result, whatever the earlier ones gave
        {'E', {0}, 1, 0},
    };
    for (const auto& w : tabela) {
        const GrupaPonawiania g = *GrupaZLitery(w.grupa);
        int wywolania = 0;
        const auto t0 = std::chrono::steady_clock::now();
        // The index stops at the last scripted result, so a loop that called too often would not
        // read past the vector but show up in the count of calls.
        const int wynik = Ponow(g, [&] { return w.wyniki[std::min<size_t>(wywolania++, w.wyniki.size() - 1)]; });
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_EQ(wywolania, w.wywolan) << w.grupa;
        EXPECT_EQ(wynik, w.wynik) << w.grupa;
        // A pause follows every failed try, the last one included.
        int nieudane = 0;
        for (int i = 0; i < w.wywolan; ++i) nieudane += w.wyniki[i] != 0;
        // For group A with 3 and then 0 there is one failed try, so one pause less 2 ms of
        // tolerance is the least allowed.
        EXPECT_GE(ms, nieudane * g.pauzaMs - 2) << w.grupa;
        EXPECT_LT(ms, nieudane * g.pauzaMs + 1500) << w.grupa;
    }
}

// ---- every entry point of the wired families against the simulator --------------------------------

struct PunktWejscia {
    // Looked up in the settings table for the group and also used as the test's name, so it must
    // match the table exactly and hold only letters, digits or underscores.
    const char* nazwa;
    RodzajPrzewodowy rodzaj;
    // Address at which the fixture places the simulated device; wywolaj has to ask the same one.
    int adres;
    // Makes one full call with outputs of its own, so nothing carries over to the next call; only
    // the result code comes back.
    std::function<KodWynikuKomunikacji(TParamTrans)> wywolaj;
};

// Lets GoogleTest print a failing parameter by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& o, const PunktWejscia& p) { return o << p.nazwa; }

// Byte arrays with zeros inside are given with their length, since a bare literal would end at the
// first zero: the six bytes beginning 00 01 05 would come out empty.
const PunktWejscia punkty[] = {
    {"OdczytajCzujnikQVTPonow", RodzajPrzewodowy::QVT, 1,
     [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikQVTPonow(d, 1, 5, t, true); }},
    {"OdczytajCzujnikQVTHPonow", RodzajPrzewodowy::QVTH, 1,
     [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikQVTHPonow(d, 1, 5, t, true, false, false); }},
    {"OdczytQVADCPonow", RodzajPrzewodowy::QVADC, 1,
     [](TParamTrans t) { TDaneQVT d; return OdczytQVADCPonow(d, 1, 5, t, true); }},
    {"OdczytajCzujnikQVTHRPonow", RodzajPrzewodowy::Radiowa, 1,
     [](TParamTrans t) { QByteArray r; TDaneQVT d; return OdczytajCzujnikQVTHRPonow(r, d, 1, 5, 3, t, 0, 0, true); }},
    {"CzytajDaneLicznikQVTPonow", RodzajPrzewodowy::Licznik, 1,
     [](TParamTrans t) { QByteArray r; return CzytajDaneLicznikQVTPonow(r, 1, t); }},
    {"ZapiszStnLicznikQVTPonow", RodzajPrzewodowy::Licznik, 1,
     [](TParamTrans t) { return ZapiszStnLicznikQVTPonow(QByteArray("\x01\x02\x03\x04", 4), 1, t); }},
    {"ZapiszDaneLicznikQVTPonow", RodzajPrzewodowy::Licznik, 1,
     [](TParamTrans t) { return ZapiszDaneLicznikQVTPonow(QByteArray(11, 'k'), 1, t); }},
    {"ZmienJednoskeQVTPonow", RodzajPrzewodowy::QVT, 1, [](TParamTrans t) { return ZmienJednoskeQVTPonow(1, 1, t); }},
    {"ZapiszAdresQVTPonow", RodzajPrzewodowy::QVT, 1, [](TParamTrans t) { return ZapiszAdresQVTPonow(1, 1, t); }},
    {"OdczytajCzujnik3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnik3KanalyPonow(d, 3, 2, t); }},
    {"AktualnaStronaIProbka3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { TStronaKlempos s; return AktualnaStronaIProbka3KanalyPonow(s, 3, t); }},
    {"OdczytajCzas3kanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { QDateTime c; return OdczytajCzas3kanalyPonow(c, 3, t); }},
    {"ZapiszCzasCentralki3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { QDateTime c(QDate(2024, 3, 4), QTime(5, 6, 7)); return ZapiszCzasCentralki3KanalyPonow(c, 3, t); }},
    {"ZapisCzestotliwosci3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { return ZapisCzestotliwosci3KanalyPonow(300, 3, t); }},
    {"ZapiszPredkoscTrans3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { return ZapiszPredkoscTrans3KanalyPonow(9, 3, 3, t); }},
    {"kasujCentralke3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { return kasujCentralke3KanalyPonow(3, 3, t); }},
    {"SzukajCentralke3KanalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { QString s; return SzukajCentralke3KanalyPonow(s, 3, t); }},
    {"CzytajRejestracje3KAnalyPonow", RodzajPrzewodowy::Rejestrator3K, 3,
     [](TParamTrans t) { QByteArray r; return CzytajRejestracje3KAnalyPonow(r, 7, 3, t); }},
    {"OdczytajCzujnikZTWPonow", RodzajPrzewodowy::ZQTV16, 2,
     [](TParamTrans t) { TDaneQVT d; return OdczytajCzujnikZTWPonow(d, 2, 16, t); }},
    {"ZapiszCzestVRTSPonow", RodzajPrzewodowy::ZQTV16, 2,
     [](TParamTrans t) { return ZapiszCzestVRTSPonow(QByteArray("\x03\xE8\x00\x3C", 4), 2, t); }},
    {"ZapiszPAramTransVRTSPonow", RodzajPrzewodowy::ZQTV16, 2,
     [](TParamTrans t) { return ZapiszPAramTransVRTSPonow(QByteArray("\x00\x01\x05\x02\x05\x01", 6), 2, t); }},
    {"CzytajDaneRNQ020Ponow", RodzajPrzewodowy::RNQ020, 4,
     [](TParamTrans t) { QByteArray r; return CzytajDaneRNQ020Ponow(r, 4, 0, 4, t); }},
    {"ZapiszDaneRNQ020Ponow", RodzajPrzewodowy::RNQ020, 4,
     [](TParamTrans t) { return ZapiszDaneRNQ020Ponow(QByteArray("\x00\x07", 2), 4, 2, 1, t); }},
    {"OdczytInfoCzujnikPonow", RodzajPrzewodowy::QVT, 1,
     [](TParamTrans t) { TInfo i; return OdczytInfoCzujnikPonow(i, 1, -1, t); }},
    {"RejestryErrorStatusPonow", RodzajPrzewodowy::Radiowa, 1,
     [](TParamTrans t) { QByteArray r; return RejestryErrorStatusPonow(r, 1, t); }},
};

class PunktyWejsciaPrzewodowe : public StanowiskoPrzewodowe, public ::testing::WithParamInterface<PunktWejscia> {
protected:
    // The base SetUp has to run first, as it supplies the model used below. A name missing from
    // the settings table fails here, and the test body is then not run.
    void SetUp() override {
        StanowiskoPrzewodowe::SetUp();
        const PunktWejscia& p = GetParam();
        const auto litera = GrupaPunktuWejscia(QString::fromLatin1(p.nazwa));
        ASSERT_TRUE(litera.has_value()) << p.nazwa;
        grupa = *GrupaZLitery(*litera);
        model->dodaj(p.adres, p.rodzaj);
        // Each device gets the same state, whatever its kind: a radio sensor under number 3 and a
        // clock at the last second of 29 February 2024.
        model->zmien(p.adres, [](devsim::UrzadzeniePrzewodowe& u) {
            u.radiowe[3] = devsim::CzujnikRadiowy{215, 40, 1, 0, 0x55};
            u.zegar = {24, 2, 29, 23, 59, 59};
        });
    }
    GrupaPonawiania grupa{};
};

TEST_P(PunktyWejsciaPrzewodowe, CzytaZaPierwszymRazem) { PierwszaProbaUdana([&] { return GetParam().wywolaj(trans); }, grupa); }

TEST_P(PunktyWejsciaPrzewodowe, UszkodzoneOdpowiedziWszystkieProbyIPauzy) {
    EXPECT_NE(UszkodzoneOdpowiedzi([&] { return GetParam().wywolaj(trans); }, grupa), Kod::OK);
}

TEST_P(PunktyWejsciaPrzewodowe, UrzadzenieMilczy) {
    // A silent device costs the whole read time-out at each try. Groups D, G, H, J and K have
    // fixed values of 1500 to 5000 ms, so their rows are skipped whatever S is.
    if (CzasOdczytuReguly(grupa, S) > 500) GTEST_SKIP() << "a fixed long time-out; the damaged-answer case covers it";
    MilczenieKosztujeCzasOdczytu([&] { return GetParam().wywolaj(trans); }, grupa);
}

TEST_P(PunktyWejsciaPrzewodowe, ZlaOdpowiedzPotemDobra) { ZlaOdpowiedzPotemDobra([&] { return GetParam().wywolaj(trans); }, grupa); }

// Runs each TEST_P above once for each row. The row's name becomes the end of the test name, so
// two rows must not share one.
INSTANTIATE_TEST_SUITE_P(Wszystkie, PunktyWejsciaPrzewodowe, ::testing::ValuesIn(punkty),
                         [](const ::testing::TestParamInfo<PunktWejscia>& i) { return std::string(i.param.nazwa); });

// With KoniecPracy set the loop still makes its tries and pauses, which takes group A at least 300
// ms, but the simulator receives nothing and the result is Zamykanie.
TEST_F(StanowiskoPrzewodowe, ZamykanieProgramuWszystkieProbyBezWysylania) {
    model->dodaj(3, RodzajPrzewodowy::Rejestrator3K);
    kom->KoniecPracy = true;
    TStronaKlempos s;
    int wynik = 0;
    const long long ms = Czas([&] { wynik = AktualnaStronaIProbka3KanalyPonow(s, 3, trans); });  // group A
    EXPECT_EQ(wynik, Kod::Zamykanie);
    EXPECT_GE(ms, 300 - 2);
    EXPECT_LT(ms, 1500);
    EXPECT_TRUE(sim.odebrane().empty());
}

// ---- stored-value fall-back -------------------------------------------------------------------------

class ZrodloTestowe : public ZrodloOstatnichWartosci {
public:
    // Notes the number before looking it up, so pytania also shows questions that found no row.
    std::optional<OstatnieWartosciCzujnika> czytaj(int32_t nr) override {
        pytania.push_back(nr);
        const auto it = wiersze.find(nr);
        if (it == wiersze.end()) return std::nullopt;
        return it->second;
    }
    std::map<int, OstatnieWartosciCzujnika> wiersze;
    std::vector<int> pytania;
};

// The bool chooses the source: true asks the store passed in, false the main one, and true without
// a store asks neither. A signal survives only if its reading is at most five minutes old; the
// stored battery value is kept at both ages tried.
TEST(ZastepczeWartosci, ZMagazynuWatkuIZModuluGlownego) {
    const QDateTime teraz(QDate(2024, 6, 10), QTime(8, 30));
    ZrodloTestowe magazyn;
    // The third field packs two values into one word: 0x3C07 is signal 0x3C and battery 0x07.
    magazyn.wiersze[12] = {4.5, 61.0, 0x3C07, teraz.addSecs(-6 * 60)};
    magazyn.wiersze[13] = {-1.5, 0.0, 0x2A09, teraz.addSecs(-4 * 60)};
    auto glowne = std::make_shared<ZrodloTestowe>();
    UstawZrodloOstatnichWartosciGlowne(glowne);

    TDaneQVT d;
    d.temperatura = -500000;
    ZastapOstatnimiWartosciami(d, 12, true, &magazyn, teraz);
    EXPECT_EQ(d.temperatura, 4.5);
    EXPECT_EQ(d.wilg, 61.0);
    EXPECT_EQ(d.sygnal, 0);  // six minutes old
    EXPECT_EQ(d.bateria, 0x07);
    EXPECT_EQ(d.czas_odczytu, teraz.addSecs(-6 * 60));

    d = TDaneQVT{};
    ZastapOstatnimiWartosciami(d, 13, true, &magazyn, teraz);
    EXPECT_EQ(d.sygnal, 0x2A);  // four minutes old keeps the stored signal
    EXPECT_EQ(d.bateria, 0x09);
    // The stored humidity 0.0 comes through as 0; this separate step turns it into the
    // not-measured marker.
    WilgotnoscZeroNaBrak(d);
    EXPECT_EQ(d.wilg, -400000);
    EXPECT_TRUE(glowne->pytania.empty());

    // From a window with no sensor number: no row, every value 0.
    d = TDaneQVT{};
    d.temperatura = -500000;
    d.sygnal = 9;
    d.bateria = 9;
    ZastapOstatnimiWartosciami(d, -1, false, nullptr, teraz);
    WilgotnoscZeroNaBrak(d);
    EXPECT_EQ(glowne->pytania, std::vector<int>{-1});
    EXPECT_EQ(d.temperatura, 0);
    EXPECT_EQ(d.wilg, -400000);
    EXPECT_EQ(d.sygnal, 0);
    EXPECT_EQ(d.bateria, 0);
    EXPECT_EQ(d.czas_odczytu, CzasDni::zDni(0));

    // On the polling thread without a reading store: nothing read, the command's values stay.
    d = TDaneQVT{};
    d.temperatura = -500000;
    d.sygnal = 7;
    d.czas_odczytu = teraz.addSecs(-10 * 60);
    ZastapOstatnimiWartosciami(d, 12, true, nullptr, teraz);
    EXPECT_EQ(d.temperatura, -500000);
    EXPECT_EQ(d.sygnal, 0);
    d.sygnal = 7;
    d.czas_odczytu = teraz.addSecs(-5 * 60);  // exactly 5 minutes: not more
    ZastapOstatnimiWartosciami(d, 12, true, nullptr, teraz);
    EXPECT_EQ(d.sygnal, 7);
    // Taken away again so that a later test cannot ask this source.
    UstawZrodloOstatnichWartosciGlowne(nullptr);
}

}  // namespace
