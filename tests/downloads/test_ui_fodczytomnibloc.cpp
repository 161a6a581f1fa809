// The recordings download window with an Omnibloc recorder on the line: its memory from the stored
// position to the current record read sector by sector or record by record into the dump file, every
// sample of the dump on the sensor the position rule gives with its alarm rows, door changes stored,
// and the counters moved once every record is in; a store that fails moves no counter.

#include "czasodpowiedzi.h"
#include "srodowiskookien.h"
#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "fodczytqvdl.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "rekordysieciowe.h"
#include "wierszebazy.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

constexpr int AdresRejestratora = 9;
constexpr int NumerCzujnika = 0x1234;
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

// A wired sample record: time, channel index minus 1, the sensor's serial number, no humidity,
// temperature in tenths (words low byte first); kind 26 is a door opening of that input.
QByteArray Rekord(const QDateTime& c, int indeks, int temp, int rodzaj = 1) {
    QByteArray r(64, '\0');
    const int b[] = {rodzaj, c.time().second(), c.time().minute(), c.time().hour(), c.date().day(), c.date().month(),
                     c.date().year() - 2000};
    for (int i = 0; i < 7; ++i) r[i] = char(uint8_t(b[i]));
    r[13] = char(indeks - 1);
    r[14] = char(NumerCzujnika & 0xFF);
    r[15] = char(NumerCzujnika >> 8);
    r[16] = char(uint8_t(-3000 & 0xFF));
    r[17] = char(uint8_t((-3000 >> 8) & 0xFF));
    r[18] = char(temp & 0xFF);
    r[19] = char((temp >> 8) & 0xFF);
    return r;
}

class OknoOmnibloc : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        pamiec = std::make_shared<devsim::PamiecSektorow>();
        rejestrator = std::make_shared<devsim::ModelOmnibloc>(AdresRejestratora, pamiec);
        sim.ustawModel(rejestrator);
        QDir(sciezka(".")).mkpath("data");
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            return OdpowiedzTak;
        });
        centralka(1, 12, AdresRejestratora);
        // Both sensors carry the recorder's serial number; the channel index tells the position range.
        for (const auto& [nr, wCentr] : {std::pair{1, 5}, std::pair{2, 37}}) {
            czujnik(nr, 24, 0, 1, wCentr);
            sql(QStringLiteral("update CZUJNIKI set NUMER_SERYJNY = '%1' where NR_CZUJNIKA = %2").arg(NumerCzujnika).arg(nr));
        }
        sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -10, ALARM_T_MAX = 25 "
                           "where NR_CZUJNIKA = 2"));
        // Records 100 to 129 in the recorder: samples alternately of the sensors at positions 5 and
        // 37, the one at 37 above its limit for two samples, and a door opening of position 5.
        std::vector<QByteArray> rekordy;
        for (int r = 100; r < 130; ++r) {
            const QDateTime c = rano.addSecs(60 * (r - 100));
            if (r == 120)
                rekordy.push_back(Rekord(c, 10, 0, 26));
            else if (r % 2)
                rekordy.push_back(Rekord(c, 40, r == 111 || r == 113 ? 300 : 200));
            else
                rekordy.push_back(Rekord(c, 10, r));
        }
        devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 100, rekordy);
    }
    void TearDown() override {
        UstawHakOkien(nullptr);
        StanowiskoPrzepytywania::TearDown();
    }
    // Shows the window and serves its events until it closed (false after maxMs).
    bool CzekajNaZamkniecie(TFOdczytQVDL& okno, int maxMs = 120000) {
        okno.show();
        return czekajAz([&] { return !okno.isVisible(); }, maxMs, 10);
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    // Numbers of the records or sectors the recorder was asked for.
    std::vector<uint32_t> zadania(uint8_t podkomenda) const {
        std::vector<uint32_t> w;
        for (const QByteArray& r : sim.odebrane()) {
            if (r.size() != 11 || r[1] != 'F' || uint8_t(r[2]) != podkomenda) continue;
            uint32_t n = 0;
            for (int i = 5; i < 9; ++i) n = (n << 8) | uint8_t(r[i]);
            w.push_back(n);
        }
        return w;
    }
    std::vector<uint32_t> kolejne(uint32_t od, uint32_t do_) const {
        std::vector<uint32_t> w;
        for (uint32_t i = od; i <= do_; ++i) w.push_back(i);
        return w;
    }
    void przygotuj(int wersja) {
        for (const char* t : {"ODCZYTY", "ALARMY", "STRONY", "DRZWI_RADIO"}) sql(QStringLiteral("delete from %1").arg(t));
        sql(QStringLiteral("update CZUJNIKI set NR_STRONY = 100, AKTUALNA_STRONA = 100"));
        rejestrator->zmien([&](devsim::StanOmnibloc& s) {
            s.wersja = uint32_t(wersja);
            s.numerRejestracji = 130;
        });
        sim.wyczyscOdebrane();
        komunikaty.clear();
    }

    std::shared_ptr<devsim::PamiecSektorow> pamiec;
    std::shared_ptr<devsim::ModelOmnibloc> rejestrator;
    QStringList komunikaty;
};

TEST_F(OknoOmnibloc, DumpStoredOnTheSensorsThePositionRuleGivesAndTheCountersMoved) {
    struct {
        int wersja;
        std::vector<uint32_t> sektory, rekordy;
    } const przypadki[] = {
        {47, kolejne(12, 16), {}},   // sectors from the one of the stored position to the current one
        {42, {}, kolejne(100, 129)},  // records from the stored position to the one before the current
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wersja);
        przygotuj(p.wersja);
        TFOdczytQVDL okno({1}, true, false, polaczenie(QStringLiteral("DATAnew.gdb")));
        ASSERT_TRUE(CzekajNaZamkniecie(okno));
        EXPECT_EQ(zadania(0x60), p.sektory);
        EXPECT_EQ(zadania(0x0C), p.rekordy);
        EXPECT_EQ(komunikaty, QStringList{"Rejestracje zostały pobrane"});

        const QStringList odczyty1 = wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 1 order by 1"));
        const QStringList odczyty2 = wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 2 order by 1"));
        ASSERT_EQ(odczyty1.size(), 14);  // the even records but the door opening
        ASSERT_EQ(odczyty2.size(), 15);
        EXPECT_EQ(odczyty1.front(), QStringLiteral("06:00/10"));
        EXPECT_EQ(odczyty1.back(), QStringLiteral("06:28/12.8"));
        EXPECT_EQ(odczyty2.front(), QStringLiteral("06:01/20"));
        EXPECT_EQ(odczyty2[5], QStringLiteral("06:11/30"));
        EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC from ALARMY order by 2")),
                  (QStringList{"2/06:11/2/0", "2/06:15/0/0"}));
        EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, DRZWI, CZAS from DRZWI_RADIO")), QStringList{"1/1/06:20"});
        // Each record's page row under its own number and its sensor's key.
        const QStringList strony37 = wiersze(QStringLiteral("select NR_STRONY from STRONY where NR_CZUJNIKA = %1 order by 1")
                                                 .arg(KluczStronCzujnika(1, 37)));
        ASSERT_EQ(strony37.size(), 15);
        EXPECT_EQ(strony37.front(), QStringLiteral("101"));
        EXPECT_EQ(strony37.back(), QStringLiteral("129"));
        EXPECT_EQ(wiersze(QStringLiteral("select count(*) from STRONY where NR_CZUJNIKA = %1").arg(KluczStronCzujnika(1, 5))),
                  QStringList{"14"});
        EXPECT_EQ(wiersze(QStringLiteral("select distinct NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")), QStringList{"129/130"});
        EXPECT_TRUE(QFile::exists(sciezka(QStringLiteral("data/OMNIBLOC_1.txt"))));
    }
}

TEST_F(OknoOmnibloc, AStoreThatFailsLeavesTheCounters) {
    przygotuj(47);
    sql(QStringLiteral("create exception BLOKADA_ZATWIERDZENIA 'blokada'"));
    sql(QStringLiteral("create trigger NIE_ZATWIERDZAJ on transaction commit as begin "
                       "if (exists(select 1 from ODCZYTY where CZAS_ODCZYTU = '2024-06-10 06:11:00')) then "
                       "exception BLOKADA_ZATWIERDZENIA; end"));
    TFOdczytQVDL okno({1}, true, false, polaczenie(QStringLiteral("DATAnew.gdb")));
    okno.show();
    czekajAz([&] { return !komunikaty.isEmpty(); }, 120000, 10);
    okno.ZamknijClick();
    // The database is named, with the records stored before the refused one.
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty[0].startsWith("Nie udało się zapisać rejestracji w bazie danych.\r\nZapisano w bazie "
                                         "rejestracji: "))
        << komunikaty[0].toStdString();
    EXPECT_EQ(wiersze(QStringLiteral("select distinct NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")), QStringList{"100/100"});
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from ODCZYTY where CZAS_ODCZYTU = '2024-06-10 06:11:00'")),
              QStringList{"0"});
}

// A dump file that cannot be written (here its name is taken by a folder) ends the download: nothing is
// stored from it, the counters stay, and the window names the file.
TEST_F(OknoOmnibloc, ANotWritableDumpFileLeavesTheCounters) {
    for (int wersja : {47, 42}) {
        SCOPED_TRACE(wersja);
        przygotuj(wersja);
        ASSERT_TRUE(QDir(sciezka("data")).mkpath("OMNIBLOC_1.txt"));
        TFOdczytQVDL okno({1}, true, false, polaczenie(QStringLiteral("DATAnew.gdb")));
        okno.show();
        ASSERT_TRUE(czekajAz([&] { return !komunikaty.isEmpty(); }, 120000, 10));
        okno.ZamknijClick();
        EXPECT_EQ(komunikaty, QStringList{"Nie udało się dopisać rejestracji do pliku w folderze \"data\".\r\nZapisano "
                                          "w bazie rejestracji: 0. Liczniki rejestratora nie zostały przesunięte."});
        EXPECT_EQ(zadania(wersja > 46 ? 0x60 : 0x0C).size(), 1u) << "nothing read past the unit that was not kept";
        EXPECT_EQ(wiersze(QStringLiteral("select distinct NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")),
                  QStringList{"100/100"});
        EXPECT_EQ(wiersze(QStringLiteral("select count(*) from ODCZYTY")), QStringList{"0"});
        QDir(sciezka("data/OMNIBLOC_1.txt")).removeRecursively();
    }
}

}  // namespace
