// The polling thread's record downloads of a networked recorder over UDP, against the simulated
// recorder with stored records: record by record (older firmware), one sector or a batch of sectors
// (newer firmware) by the number of records waiting, the bounds of one cycle, a record the recorder
// does not hold and a record it does not answer. The program runs inside a private network
// namespace; nothing leaves the loopback interface.

#include "czasodpowiedzi.h"
#include "przestrzensieci.h"
#include "rejestratorudp.h"
#include "rekordytestowe.h"
#include "stanowiskoprzepytywania.h"

#include "flagiodczytu.h"
#include "kluczstron.h"
#include "komunikacjaudp.h"
#include "rekordysieciowe.h"
#include "stronywatku.h"
#include "symulatorudp.h"
#include "wierszebazy.h"
#include "zapisystron.h"

#include <QDir>
#include <QFile>

namespace {

constexpr uint32_t Numer = 305419896;  // 0x12345678
constexpr int AdresRejestratora = 5;
constexpr int NumerCzujnika = 0x1234;  // the serial number the wired samples carry
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

QByteArray Probka(const QDateTime& c, int indeks, int temp) { return ProbkaSieciowa(c, indeks, NumerCzujnika, temp); }

// A door change of a wired input (kind 26 opened, 27 closed).
QByteArray Drzwi(const QDateTime& c, int indeks, bool otwarte) {
    QByteArray r = Probka(c, indeks, 0);
    r[0] = char(otwarte ? 26 : 27);
    return r;
}

class WatekStronSieciowych : public StanowiskoPrzepytywania, protected RejestratorUDPTestu {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        StanowiskoPrzepytywania::SetUp();
        Ustawienia().UDPTimeout = CzasOdpowiedziS();
        uruchomRejestrator(AdresRejestratora, Numer);
        AutomatycznyOdczytRejestracji = true;
        odbior.poPostepie = [this](int, int aktualna, int ostatnia) { postep.emplace_back(aktualna, ostatnia); };
        QDir(sciezka(".")).mkpath("data");
        centralka(1, 12, AdresRejestratora);
        sql(QStringLiteral("update CENTRALKI set NR_PORTU = %1, PREDKOSC_TRANS = %2 where NR_CENTRALKI = 1")
                .arg(PortSieciowy)
                .arg(Numer));
    }
    void TearDown() override {
        if (!przestrzen::powod().empty()) return;
        zakonczRejestrator();
        StanowiskoPrzepytywania::TearDown();
    }

    // The recorder's firmware, current record number and a live wired sensor at each position.
    void rejestrator_(int wersja, uint32_t numerRejestracji, std::initializer_list<int> pozycje) {
        rejestrator->zmien([&](devsim::StanOmnibloc& s) {
            s.numerSeryjny = Numer;
            s.wersja = uint32_t(wersja);
            s.numerRejestracji = numerRejestracji;
            for (int p : pozycje) s.przewodowe[p - 1] = devsim::CzujnikPrzewodowyOmnibloc{215, -3000, 0, {0, 0, 12, 1, 6, 24}, 1};
        });
    }
    // A wired sensor of the recorder at position wCentr with the serial number of the samples.
    void czujnikRejestratora(int nr, int wCentr) {
        czujnik(nr, 24, 0, 1, wCentr);
        sql(QStringLiteral("update CZUJNIKI set NUMER_SERYJNY = '%1' where NR_CZUJNIKA = %2").arg(NumerCzujnika).arg(nr));
    }
    void licznik(int ostatnia, int aktualna) {
        sql(QStringLiteral("update CZUJNIKI set NR_STRONY = %1, AKTUALNA_STRONA = %2").arg(ostatnia).arg(aktualna));
    }
    bool cykl(bool pierwszy = false) {
        stan.PierwszyOdczytPoUrucomieniu = pierwszy;
        postep.clear();
        siec->wyczyscOdebrane();
        return przebieg(true, 1, 0, 120000);
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    QStringList odczyty(int nr) {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = %1 order by 1").arg(nr));
    }
    int ileOdczytow(int nr) {
        return wiersze(QStringLiteral("select count(*) from ODCZYTY where NR_CZUJNIKA = %1").arg(nr)).value(0).toInt();
    }
    QStringList liczniki() {
        return wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI order by NR_CZUJNIKA"));
    }
    QStringList strony(int wCentr) {
        return wiersze(QStringLiteral("select NR_STRONY from STRONY where NR_CZUJNIKA = %1 order by 1")
                           .arg(KluczStronCzujnika(1, wCentr)));
    }
    // Numbers of the records and sectors the recorder was asked for, in order.
    std::vector<uint32_t> zadania(uint8_t podkomenda) const {
        std::vector<uint32_t> w;
        for (const auto& o : siec->odebrane()) {
            const QByteArray r = o.datagram.mid(4);
            if (r.size() != 11 || r[1] != 'F' || uint8_t(r[2]) != podkomenda) continue;
            uint32_t n = 0;
            for (int i = 5; i < 9; ++i) n = (n << 8) | uint8_t(r[i]);
            w.push_back(n);
        }
        return w;
    }
    QByteArray plik(const QString& nazwa) {
        QFile f(sciezka(QStringLiteral("data/") + nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::vector<std::pair<int, int>> postep;  // (current record, counter) after each call
};

constexpr uint8_t Rekord = 0x0C, Sektor = 0x60;

TEST_F(WatekStronSieciowych, RecordsOneByOneFromTheSecondCycleWithDoorEventsAndARecordTheRecorderDoesNotHold) {
    rejestrator_(42, 14, {1});
    czujnikRejestratora(1, 1);
    licznik(10, 10);
    // Records 10 to 12 were written; record 13 was not (the recorder keeps its erased pattern).
    devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 10,
                                  {Probka(rano.addSecs(600), 1, 40), Probka(rano.addSecs(660), 1, 41),
                                   Drzwi(rano.addSecs(720), 1, true)});

    ASSERT_TRUE(cykl(true));
    EXPECT_TRUE(zadania(Rekord).empty()) << "the first cycle after start-up downloads nothing";
    EXPECT_TRUE(odczyty(1).isEmpty());

    ASSERT_TRUE(cykl());
    EXPECT_EQ(zadania(Rekord), (std::vector<uint32_t>{10, 11, 12, 13}));
    EXPECT_EQ(odczyty(1), (QStringList{"06:10/4", "06:11/4.1"}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, DRZWI, CZAS from DRZWI_RADIO")), QStringList{"1/1/06:12"});
    // The thread's stores of this family write no alarm rows.
    EXPECT_TRUE(wiersze(QStringLiteral("select * from ALARMY")).isEmpty());
    EXPECT_EQ(strony(1), (QStringList{"10", "11"}));
    EXPECT_EQ(liczniki(), QStringList{"14/14"});
    EXPECT_EQ(postep, (std::vector<std::pair<int, int>>{{14, 11}, {14, 12}, {14, 13}, {14, 14}}));
    // The record it did not hold is kept in the file of undecodable records and passed over.
    EXPECT_TRUE(plik(QStringLiteral("0.txt")).startsWith("[13]::"));
    EXPECT_TRUE(plik(QString::number(NumerCzujnika) + QStringLiteral(".txt")).startsWith("[10] data: "));
}

TEST_F(WatekStronSieciowych, ARecordTheRecorderDoesNotAnswerLeavesTheCounterForTheNextCycle) {
    rejestrator_(42, 12, {1});
    czujnikRejestratora(1, 1);
    licznik(10, 10);
    devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 10,
                                  {Probka(rano.addSecs(600), 1, 40), Probka(rano.addSecs(660), 1, 41)});
    devsim::RegulaUDP cicho;
    cicho.pasuje = [](uint32_t, const QByteArray& r) {
        return r.size() == 11 && r[1] == 'F' && uint8_t(r[2]) == Rekord && uint8_t(r[8]) == 11;
    };
    cicho.akcja = [](uint32_t, const QByteArray&) {
        devsim::OdpowiedzUDP o;
        o.cisza = true;
        return std::vector<devsim::OdpowiedzUDP>{o};
    };
    siec->dodajRegule(cicho);

    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(1), QStringList{"06:10/4"});
    EXPECT_EQ(liczniki(), QStringList{"11/12"});
    siec->wyczyscReguly();
    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(1), (QStringList{"06:10/4", "06:11/4.1"}));
    EXPECT_EQ(liczniki(), QStringList{"12/12"});
}

TEST_F(WatekStronSieciowych, OneCycleCatchesUpAtMostTheNewest100000RecordsIn200Calls) {
    rejestrator_(42, 300000, {1});
    czujnikRejestratora(1, 1);
    licznik(5, 5);
    ASSERT_TRUE(cykl());
    const std::vector<uint32_t> z = zadania(Rekord);
    ASSERT_EQ(z.size(), 200u);
    EXPECT_EQ(z.front(), 200000u);
    EXPECT_EQ(z.back(), 200199u);
    EXPECT_EQ(liczniki(), QStringList{"200200/300000"});
}

TEST_F(WatekStronSieciowych, NewerFirmwareReadsOneSectorBelow24RecordsWaitingAndABatchFrom24) {
    struct {
        int czeka;
        std::vector<uint32_t> sektory;
        std::vector<std::pair<int, int>> postep;
        QStringList strony;
        int probek;
        bool plikPakietu;
    } const przypadki[] = {
        // Record by record inside each sector, every record of a call under the call's first record.
        {23, {0, 1, 2}, {{23, 8}, {23, 16}, {23, 23}}, {"0", "8", "16"}, 23, false},
        // The whole batch in one call, stored at once under its first record.
        {24, {0, 1, 2}, {{24, 24}}, {"0"}, 24, true},
    };
    rejestrator_(43, 0, {1});
    czujnikRejestratora(1, 1);
    std::vector<QByteArray> rekordy;
    for (int r = 0; r < 24; ++r) rekordy.push_back(Probka(rano.addSecs(60 * r), 1, 100 + r));
    devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 0, rekordy);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.czeka);
        sql(QStringLiteral("delete from ODCZYTY"));
        sql(QStringLiteral("delete from STRONY"));
        QFile::remove(sciezka(QStringLiteral("data/1001.txt")));
        licznik(0, 0);
        rejestrator->zmien([&](devsim::StanOmnibloc& s) { s.numerRejestracji = uint32_t(p.czeka); });
        ASSERT_TRUE(cykl());
        EXPECT_EQ(zadania(Sektor), p.sektory);
        EXPECT_TRUE(zadania(Rekord).empty());
        EXPECT_EQ(postep, p.postep);
        EXPECT_EQ(strony(1), p.strony);
        EXPECT_EQ(ileOdczytow(1), p.probek);
        EXPECT_EQ(odczyty(1).value(p.probek - 1), QStringLiteral("06:%1/%2").arg(p.probek - 1, 2, 10, QChar('0')).arg((99 + p.probek) / 10.0));
        EXPECT_EQ(liczniki(), (QStringList{QStringLiteral("%1/%1").arg(p.czeka)}));
        EXPECT_EQ(plik(QStringLiteral("1001.txt")).startsWith("[0,0] data: :"), p.plikPakietu);
    }
}

TEST_F(WatekStronSieciowych, ABatchStoresItsDoorEventsAsSingleRecordsDoAndNoSampleForThem) {
    rejestrator_(43, 24, {1, 37});
    czujnikRejestratora(1, 1);
    czujnikRejestratora(2, 37);
    licznik(0, 0);
    std::vector<QByteArray> rekordy;
    for (int r = 0; r < 24; ++r) rekordy.push_back(Probka(rano.addSecs(60 * r), 1, 100 + r));
    // The door of sensor 1 opens at 6:05 and closes at 6:09; sensor 2's (channel 37) opens at 6:20.
    rekordy[5] = Drzwi(rano.addSecs(300), 1, true);
    rekordy[9] = Drzwi(rano.addSecs(540), 1, false);
    rekordy[20] = Drzwi(rano.addSecs(1200), 37, true);
    devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 0, rekordy);

    ASSERT_TRUE(cykl());
    EXPECT_EQ(zadania(Sektor), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, DRZWI, CZAS from DRZWI_RADIO order by 1, 3")),
              (QStringList{"1/1/06:05", "1/0/06:09", "2/1/06:20"}));
    // A door record carries no value: no reading at its time.
    EXPECT_EQ(ileOdczytow(1), 21);
    EXPECT_FALSE(odczyty(1).contains(QStringLiteral("06:05/0")));
    EXPECT_TRUE(wiersze(QStringLiteral("select * from ODCZYTY where NR_CZUJNIKA = 2")).isEmpty());
    EXPECT_EQ(liczniki(), (QStringList{"24/24", "24/24"}));
}

TEST_F(WatekStronSieciowych, ABatchCoversAtMost40SectorsAndPutsEverySampleOnTheSensorItsPositionGives) {
    rejestrator_(43, 400, {5, 37});
    // Both sensors carry the recorder's serial number; the channel index tells the position range.
    czujnikRejestratora(1, 5);
    czujnikRejestratora(2, 37);
    licznik(0, 0);
    std::vector<QByteArray> rekordy;
    for (int r = 0; r < 400; ++r) rekordy.push_back(Probka(rano.addSecs(60 * r), r % 2 ? 40 : 10, r));
    devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 0, rekordy);

    ASSERT_TRUE(cykl());
    EXPECT_EQ(postep, (std::vector<std::pair<int, int>>{{400, 320}, {400, 400}}));
    const std::vector<uint32_t> s = zadania(Sektor);
    ASSERT_EQ(s.size(), 50u);
    for (uint32_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], i);
    EXPECT_EQ(ileOdczytow(1), 200);
    EXPECT_EQ(ileOdczytow(2), 200);
    EXPECT_EQ(odczyty(1).value(0), QStringLiteral("06:00/0"));
    EXPECT_EQ(odczyty(2).value(0), QStringLiteral("06:01/0.1"));
    EXPECT_EQ(liczniki(), (QStringList{"400/400", "400/400"}));
    // One page row per batch, under the sensor looked up last in the sorted batch.
    EXPECT_EQ(strony(37), (QStringList{"0", "320"}));
    EXPECT_TRUE(strony(5).isEmpty());
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
