// Vehicle registrations of Omnibloc records on a real database: the vehicle's four sensors created
// once (also when another writer takes their numbers meanwhile), its readings and last state on
// its own sensors only, deliveries opened, closed and not duplicated, and the reading time taken
// from the logger's seconds without a zone conversion.

#include "bazatestowa.h"
#include "dmwatek.h"
#include "importpojazdow.h"
#include "strefaczasu.h"

#include <QDateTime>
#include <thread>

namespace {

constexpr uint32_t sekundy0830 = 1718008200;  // 2024-06-10 08:30:00 as calendar fields

// A kind-30 record of vehicle `pojazd`.
struct RekordPojazdu {
    QByteArray t = QByteArray(DlugoscRekorduStronyOmnibloc, '\0');
    RekordPojazdu(uint32_t pojazd, int zdarzenie, uint32_t sekundy) {
        bajt(0, RodzajRejestracjiPojazdu);
        slowo32(24, pojazd);
        bajt(30, zdarzenie);
        slowo32(42, sekundy);
    }
    void bajt(int i, int v) { t[i] = char(uint8_t(v)); }
    void slowo(int i, int v) {
        bajt(i, v & 0xFF);
        bajt(i + 1, (v >> 8) & 0xFF);
    }
    void slowo32(int i, uint32_t v) {
        slowo(i, int(v & 0xFFFF));
        slowo(i + 2, int(v >> 16));
    }
    // Channel c (1..4): descriptor and reading.
    void kanal(int c, int opis, int odczyt) {
        slowo(46 + 2 * (c - 1), opis);
        slowo(54 + 2 * (c - 1), odczyt);
    }
};

class ImportPojazdowTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        dm.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    }
    int dekoduj(const RekordPojazdu& r) {
        TabelaDanych dane;
        TabelaDrzwi drzwi;
        return DekodujStroneOmnibloc(r.t, dane, drzwi, 0, 2, dm, true);
    }
    QStringList wiersze(const QString& sql) {
        baza.przegladanie().commit();
        return WierszeZapytania(baza.przegladanie(), sql, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    PolaczenieBazy baza;
    TDMwatek dm;
};

}  // namespace

TEST_F(ImportPojazdowTest, ANewVehicleGetsFourSensorsOnce) {
    baza.wykonajBezposrednio("insert into CZUJNIKI (NR_CZUJNIKA, TYP_CZUJNIKA, NR_CENTRALKI, ADRESRS485) "
                             "values (40, 24, 7, 1)");
    RekordPojazdu r(7, ZdarzeniePojazduBrak, sekundy0830);
    EXPECT_EQ(dekoduj(r), 0);
    const QStringList oczekiwane = {
        "41/Vostrum 7/1/29/1/7/1/1/1/2", "42/Vostrum 7/2/29/2/7/1/1/2/2",
        "43/Vostrum 7/3/29/3/7/1/1/3/2", "44/Vostrum 7/4/29/4/7/1/1/4/2"};
    const QString sql = "select NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, ADRESRS485, NR_CENTRALKI, PODLDOCENTRLI, AKTYWNY, "
                        "NR_W_CENTRALCE, JEDN_WILG from CZUJNIKI where TYP_CZUJNIKA = 29 order by NR_CZUJNIKA";
    EXPECT_EQ(wiersze(sql), oczekiwane);
    EXPECT_EQ(dekoduj(r), 0);
    EXPECT_EQ(wiersze(sql), oczekiwane);
    EXPECT_EQ(wiersze("select count(*) from CZUJNIKI"), QStringList{"5"});
}

TEST_F(ImportPojazdowTest, VehicleNumbersOutsideTheirRangeChangeNothing) {
    for (uint32_t v : {0u, 100000u}) {
        RekordPojazdu r(v, 1, sekundy0830);
        r.kanal(1, 1, 215);
        EXPECT_EQ(dekoduj(r), 2);
    }
    EXPECT_EQ(wiersze("select count(*) from CZUJNIKI"), QStringList{"0"});
    EXPECT_EQ(wiersze("select count(*) from ODCZYTY"), QStringList{"0"});
}

TEST_F(ImportPojazdowTest, SensorNumbersTakenMeanwhileAreRetried) {
    // Another workstation adds sensor 1 in a transaction that commits while the import inserts: the
    // import read no sensor yet, so its first number collides; the retry takes four numbers never given.
    PolaczenieBazy inna;
    inna.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    ZapytanieBazy q(inna.edycja(), "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (1, 'inny')");
    q.wykonaj();
    std::thread zatwierdz([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        inna.edycja().commit();
    });
    EXPECT_EQ(dekoduj(RekordPojazdu(3, ZdarzeniePojazduBrak, sekundy0830)), 0);
    zatwierdz.join();
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, NAZWA from CZUJNIKI order by NR_CZUJNIKA"),
              (QStringList{"1/inny", "5/Vostrum 3/1", "6/Vostrum 3/2", "7/Vostrum 3/3", "8/Vostrum 3/4"}));
}

TEST_F(ImportPojazdowTest, ReadingsGoToTheVehiclesOwnSensors) {
    // A wired sensor of controller 5 at address 1 must not take vehicle 5's readings.
    baza.wykonajBezposrednio("insert into CZUJNIKI (NR_CZUJNIKA, TYP_CZUJNIKA, NR_CENTRALKI, ADRESRS485) "
                             "values (100, 24, 5, 1)");
    RekordPojazdu r(5, 2, sekundy0830);
    r.kanal(1, 0x0001, -52);
    r.kanal(2, 0x8001, 61);     // humidity channel: whole per cent
    r.kanal(3, 0x0000, 100);    // not fitted
    r.kanal(4, 0x0001, -1000);  // skipped
    EXPECT_EQ(dekoduj(r), 0);
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY order by NR_CZUJNIKA"),
              (QStringList{"101/2024-06-10 08:30:00/-5.2/", "102/2024-06-10 08:30:00//61"}));
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, DATA_OST_ODCZ, OSTATNIA_T, OSTATNIA_H from CZUJNIKI order by NR_CZUJNIKA"),
              (QStringList{"100///", "101/2024-06-10 08:30:00/-5.2/", "102/2024-06-10 08:30:00/-2e+05/61", "103///",
                           "104///"}));

    // A missing-reading bit leaves its channel out; an older reading leaves the last state.
    RekordPojazdu starszy(5, 1, sekundy0830 - 60);
    starszy.kanal(1, 0x0001, -40);
    starszy.kanal(2, 0x8001, 70);
    starszy.bajt(36, 0x02);
    EXPECT_EQ(dekoduj(starszy), 0);
    EXPECT_EQ(wiersze("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 101 order by 2"),
              (QStringList{"101/2024-06-10 08:29:00/-4", "101/2024-06-10 08:30:00/-5.2"}));
    EXPECT_EQ(wiersze("select count(*) from ODCZYTY where NR_CZUJNIKA = 102"), QStringList{"1"});
    EXPECT_EQ(wiersze("select OSTATNIA_T from CZUJNIKI where NR_CZUJNIKA = 101"), QStringList{"-5.2"});

    // The same record again: the reading exists, nothing else changes.
    EXPECT_EQ(dekoduj(r), 0);
    EXPECT_EQ(wiersze("select count(*) from ODCZYTY"), QStringList{"3"});
}

TEST_F(ImportPojazdowTest, AReadingOfADeletedSensorIsNotStored) {
    RekordPojazdu r(9, 1, sekundy0830);
    r.kanal(1, 1, 10);
    r.kanal(2, 1, 20);
    EXPECT_EQ(dekoduj(r), 0);
    baza.wykonajBezposrednio("delete from ODCZYTY");
    baza.wykonajBezposrednio("delete from CZUJNIKI where ADRESRS485 = 2");
    r.slowo32(42, sekundy0830 + 60);
    EXPECT_EQ(dekoduj(r), 0);
    EXPECT_EQ(wiersze("select NR_CZUJNIKA from ODCZYTY"), QStringList{"1"});
    EXPECT_EQ(wiersze("select count(*) from CZUJNIKI"), QStringList{"3"});
}

TEST_F(ImportPojazdowTest, DeliveriesOpenCloseAndAreNotDuplicated) {
    RekordPojazdu start1(12, ZdarzeniePoczatekDostawy, sekundy0830);
    start1.bajt(35, 77);
    start1.kanal(1, 1, 40);
    EXPECT_EQ(dekoduj(start1), 0);
    EXPECT_EQ(dekoduj(start1), 0);  // the page downloaded twice
    const QString sql = "select ID_DOSTAWY, NR_REJ, DATA_START, DATA_KONIEC, NR_DOSTAWY_DRUK, NR_TRASY from DOSTAWY "
                        "order by ID_DOSTAWY";
    EXPECT_EQ(wiersze(sql), QStringList{"1/12/2024-06-10 08:30:00//77/0"});
    EXPECT_EQ(wiersze("select count(*) from ODCZYTY"), QStringList{"1"});

    // A new start closes the open delivery at its own time.
    RekordPojazdu start2(12, ZdarzeniePoczatekDostawy, sekundy0830 + 3600);
    start2.bajt(35, 78);
    EXPECT_EQ(dekoduj(start2), 0);
    EXPECT_EQ(wiersze(sql), (QStringList{"1/12/2024-06-10 08:30:00/2024-06-10 09:30:00/77/0",
                                         "2/12/2024-06-10 09:30:00//78/0"}));

    // An end closes the latest delivery started before it, whatever its end was; another vehicle's
    // deliveries stay as they are.
    EXPECT_EQ(dekoduj(RekordPojazdu(13, ZdarzeniePoczatekDostawy, sekundy0830 + 600)), 0);
    EXPECT_EQ(dekoduj(RekordPojazdu(12, ZdarzenieKoniecDostawy, sekundy0830 + 7200)), 0);
    EXPECT_EQ(dekoduj(RekordPojazdu(12, ZdarzenieKoniecDostawy, sekundy0830 + 9000)), 0);
    EXPECT_EQ(wiersze(sql), (QStringList{"1/12/2024-06-10 08:30:00/2024-06-10 09:30:00/77/0",
                                         "2/12/2024-06-10 09:30:00/2024-06-10 11:00:00/78/0",
                                         "3/13/2024-06-10 08:40:00//0/0"}));

    // An end before any delivery of the vehicle changes nothing; other events store nothing.
    EXPECT_EQ(dekoduj(RekordPojazdu(14, ZdarzenieKoniecDostawy, sekundy0830)), 0);
    RekordPojazdu inne(12, 3, sekundy0830 + 20000);
    inne.kanal(1, 1, 40);
    EXPECT_EQ(dekoduj(inne), 0);
    EXPECT_EQ(wiersze("select count(*) from DOSTAWY"), QStringList{"3"});
    EXPECT_EQ(wiersze("select count(*) from ODCZYTY"), QStringList{"1"});
}

TEST_F(ImportPojazdowTest, ReadingTimeInTheSkippedSpringHourIsTakenForward) {
    StrefaCzasu strefa("Europe/Warsaw");
    RekordPojazdu r(2, 1, 1711852200);  // 2024-03-31 02:30:00 as calendar fields
    r.kanal(1, 1, 15);
    EXPECT_EQ(dekoduj(r), 0);
    EXPECT_EQ(wiersze("select CZAS_ODCZYTU, TEMP from ODCZYTY"), QStringList{"2024-03-31 03:30:00/1.5"});
}
