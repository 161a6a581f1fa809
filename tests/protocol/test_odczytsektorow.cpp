// Multi-sector memory read over a pseudo-terminal with the simulated recorder memory.

#include "czasodpowiedzi.h"
#include "flagaodczytutestowa.h"
#include "folderprogramu.h"
#include "komunikacja.h"
#include "odczytsektorow.h"
#include "pamiecsektorow.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using devsim::Odpowiedz;
using devsim::Regula;

namespace {
// Makes the condition of a rule that applies to requests for one sector. The number is captured by
// value, as the rule outlives the call.
std::function<bool(const QByteArray&)> sektor(uint32_t s) {
    return [s](const QByteArray& z) { return devsim::SektorZadania(z) == s; };
}
}  // namespace

// Each test reads from its own simulated memory through port 0. The memory is shared with the
// simulator's model, so a test can change sectors after SetUp.
class OdczytSektorowSzeregowo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        FolderProgramu::ustaw(folder.path());
        Wspolne::LogRamek = false;
        // A series goes on just while this global flag is true, so it must be set before each
        // read.
        AutomatycznyOdczytRejestracji = true;
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        kom = std::make_unique<TFkomunikacja>();
        kom->ComPort1.stalaOdczytu = CzasOdpowiedzi();
        kom->ComPort1.mnoznikOdczytu = 0;
        kom->ComPort1.interwalOdczytu = 50;
        sim.ustawModel(std::make_shared<devsim::ModelPamieciSektorow>(pamiec));
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        t.port = 0;
        t.predkosc = 12;
    }
    void TearDown() override {
        Wspolne::LogRamek = false;
        // One test clears the flag in the middle of a series; left that way, it would stop the
        // reads of later tests.
        AutomatycznyOdczytRejestracji = true;
        WyczyscMapePortow();
    }
    // Lists the requested sectors in order of arrival, repeats included, which shows both retries
    // and where a series stopped.
    std::vector<uint32_t> zadaneSektory() const {
        std::vector<uint32_t> w;
        for (const QByteArray& z : sim.odebrane()) w.push_back(static_cast<uint32_t>(devsim::SektorZadania(z)));
        return w;
    }

    QTemporaryDir folder;
    std::unique_ptr<TFkomunikacja> kom;
    std::shared_ptr<devsim::PamiecSektorow> pamiec = std::make_shared<devsim::PamiecSektorow>();
    devsim::Symulator sim;
    TParamTrans t;
};

struct PrzypadekSerii {
    const char* opis;
    uint32_t pierwszy;
    int ile;
    // May be empty, in which case the model answers everything.
    std::function<void(devsim::Symulator&)> przygotuj;
    int wynik;
    int odczytano;
    std::vector<uint32_t> dane;        // sectors handed out
    std::vector<uint32_t> zadania;     // sectors requested
};

class SeriaSzeregowa : public OdczytSektorowSzeregowo, public ::testing::WithParamInterface<PrzypadekSerii> {};

TEST_P(SeriaSzeregowa, Przypadek) {
    const auto& p = GetParam();
    if (p.przygotuj) p.przygotuj(sim);
    // The output arguments start with values that no sector gives, so the test can tell cleared,
    // filled and untouched apart.
    QByteArray dane("poprzednie");
    int32_t odczytano = -1;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, static_cast<int32_t>(p.pierwszy), p.ile, 1, t, odczytano),
              p.wynik);
    // A series that ends with OK replaces the data, even with nothing when no sectors were asked
    // for. A failed one sets the count to 0 and leaves the caller's data as it was.
    if (p.wynik == Kod::OK) {
        EXPECT_EQ(odczytano, p.odczytano);
        QByteArray oczekiwane;
        for (uint32_t s : p.dane) oczekiwane += devsim::WzorSektora(s);
        EXPECT_EQ(dane, oczekiwane);
    } else {
        EXPECT_EQ(odczytano, 0);
        EXPECT_EQ(dane, QByteArray("poprzednie"));  // nothing handed out
    }
    EXPECT_EQ(zadaneSektory(), p.zadania);
}

// A fault at the first sector returns its code. A fault further on ends the series with OK and the
// sectors read so far: sector 12 fails, 10 and 11 are handed out and 13 is not requested. After
// 0x1FFFFF the numbering goes on at 0.
INSTANTIATE_TEST_SUITE_P(
    Szeregowo, SeriaSzeregowa,
    ::testing::Values(
        PrzypadekSerii{"ZawiniecieNaKoncuPamieci", 0x1FFFFE, 3, {}, 0, 3, {0x1FFFFE, 0x1FFFFF, 0}, {0x1FFFFE, 0x1FFFFF, 0}},
        PrzypadekSerii{"TrzeciZeZlymCRC", 10, 5,
                       [](devsim::Symulator& s) {
                           // The answer has the right sector data and is spoiled by its CRC alone.
                           s.dodajRegule(Regula{sektor(12), [](const QByteArray&) {
                                                    Odpowiedz o;
                                                    o.bajty = devsim::OdpowiedzSektora(1, 12, devsim::WzorSektora(12));
                                                    o.zlyCRC = true;
                                                    return o;
                                                }});
                       },
                       0, 2, {10, 11}, {10, 11, 12}},
        PrzypadekSerii{"PierwszyBezOdpowiedzi", 5, 3,
                       [](devsim::Symulator& s) {
                           s.dodajRegule(Regula{sektor(5), [](const QByteArray&) {
                                                    Odpowiedz o;
                                                    o.cisza = true;
                                                    return o;
                                                }});
                       },
                       Kod::BrakOdpowiedzi, 0, {}, {5}},
        PrzypadekSerii{"PierwszyZInnymAdresem", 5, 3,
                       [](devsim::Symulator& s) {
                           // The answer carries address 2 where the request had 1.
                           s.nastepneOdpowiedzi(1, [](Odpowiedz& o) { o.innyAdres = 2; });
                       },
                       Kod::BrakEchaAdresu, 0, {}, {5}},
        PrzypadekSerii{"PierwszyZaKrotki", 5, 3,
                       [](devsim::Symulator& s) { s.nastepneOdpowiedzi(1, [](Odpowiedz& o) { o.obetnijDo = 300; }); },
                       Kod::KrotkaOdpowiedz, 0, {}, {5}},
        PrzypadekSerii{"ZeroSektorow", 5, 0, {}, 0, 0, {}, {}}),
    [](const ::testing::TestParamInfo<PrzypadekSerii>& i) { return std::string(i.param.opis); });

TEST_F(OdczytSektorowSzeregowo, CzytaZPamieciLiczyRazIZapisujeDobreSektory) {
    // Differs from the sector pattern, which proves that the bytes come from the memory and from
    // the right place between 6 and 8.
    QByteArray wlasny(512, '\x5A');
    pamiec->ustaw(7, wlasny);
    Wspolne::LogRamek = true;
    const int wszystkie = kom->IloscWszystkichRamek;
    const int utracone = kom->iloscUtraconych;
    QByteArray dane;
    int32_t odczytano = 0;
    ASSERT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 6, 3, 9, t, odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 3);
    EXPECT_EQ(dane, devsim::WzorSektora(6) + wlasny + devsim::WzorSektora(8));
    // The series counts as one: three sectors raise each counter by 1, not by 3.
    EXPECT_EQ(kom->IloscWszystkichRamek, wszystkie + 1);
    EXPECT_EQ(kom->iloscUtraconych, utracone + 1);
    // the request carries bus address 1 whatever address is given
    ASSERT_FALSE(sim.odebrane().empty());
    // The request is 11 bytes long, 0x0B, with the sector number in the last four before the CRC.
    // The CRC is taken from the request itself, so it is not checked here.
    EXPECT_EQ(sim.odebrane()[0], QByteArray::fromHex("01466000" "0B00000006") + sim.odebrane()[0].right(2));
    QFile f(FolderProgramu::plik(QStringLiteral("trans.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The log has one request line for each sector.
    EXPECT_EQ(QString::fromLatin1(f.readAll()).count(QStringLiteral("  M: 01 46 60 00 0B ")), 3);
}

TEST_F(OdczytSektorowSzeregowo, WyczyszczonaFlagaZatrzymujeSerieMiedzySektorami) {
    // The flag is cleared while sector 21 is being answered, so the series finds out just before
    // it would ask for 22.
    sim.dodajRegule(Regula{sektor(21), [](const QByteArray&) {
                               AutomatycznyOdczytRejestracji = false;  // a window takes over the devices
                               Odpowiedz o;
                               o.bajty = devsim::OdpowiedzSektora(1, 21, devsim::WzorSektora(21));
                               return o;
                           }});
    QByteArray dane("poprzednie");
    int32_t odczytano = -1;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 20, 5, 1, t, odczytano), Kod::OK);
    // Unlike a fault in the middle, this stop discards sector 20 as well: the result is OK, but
    // the count is 0 and the data is empty.
    EXPECT_EQ(odczytano, 0);
    EXPECT_TRUE(dane.isEmpty());
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{20, 21}));
}

TEST_F(OdczytSektorowSzeregowo, BrakPortuDajeJeden) {
    t.port = 40;
    // The path lies in the test's empty folder, so there is no device to open.
    UstawUrzadzeniePortu(40, folder.filePath(QStringLiteral("brak")));
    QByteArray dane;
    int32_t odczytano = 0;
    EXPECT_EQ(kom->OdczytajWiecejSektorCentralkiOmnibloc(dane, 0, 2, 1, t, odczytano), Kod::BladPortu);
}

TEST_F(OdczytSektorowSzeregowo, PunktWejsciaPonawiaTrzyRazyZCzasemDwaS) {
    // The final 2 limits the rule to two requests, so the third try for sector 3 is answered by
    // the model.
    sim.dodajRegule(Regula{sektor(3), [](const QByteArray&) {
                               Odpowiedz o;
                               o.cisza = true;
                               return o;
                           },
                           2});
    QByteArray dane;
    int32_t odczytano = 0;
    EXPECT_EQ(OdczytajWiecejSektorCentralkiOmniblocPonow(dane, 3, 2, 1, t, odczytano), Kod::OK);
    EXPECT_EQ(odczytano, 2);
    // The entry point sets twice the standard time-out and leaves it on the port.
    EXPECT_EQ(kom->ComPort1.stalaOdczytu, 2 * Ustawienia().timeoutStand);
    // The retry starts the series again from its first sector: three requests for 3, then one for
    // 4.
    EXPECT_EQ(zadaneSektory(), (std::vector<uint32_t>{3, 3, 3, 4}));
}
