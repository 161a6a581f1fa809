// Vehicle registrations of Omnibloc records on a real database: the vehicle's four sensors created
// once (also when another writer takes their numbers meanwhile), its readings and last state on
// its own sensors only, deliveries opened, closed and not duplicated, the reading time taken
// from the logger's seconds without a zone conversion, and a step the database refuses reported
// (never taken for "nothing there"), the same record stored whole when it comes again.

#include "awariabazy.h"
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
    // The decoder's result; the registration must have been stored unless blad asks for the reason.
    int dekoduj(const RekordPojazdu& r, QString* blad = nullptr) {
        TabelaDanych dane;
        TabelaDrzwi drzwi;
        QString b;
        const int wynik = DekodujStroneOmnibloc(r.t, dane, drzwi, 0, 2, dm, true, b);
        if (blad)
            *blad = b;
        else
            EXPECT_TRUE(b.isEmpty()) << b.toStdString();
        return wynik;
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

// Each write of a registration refused in turn by the database (a trigger, as a full or failing
// database would): the registration is reported not stored, with the database's reason, and the
// same record stored again once the database takes it leaves exactly what one clean import leaves:
// every row once, the earlier delivery closed, the last state set. The vehicle's sensors are
// compared by name, since a refused insert may have used up their first numbers.
TEST_F(ImportPojazdowTest, ARefusedStepIsReportedAndTheRecordStoredWholeWhenItComesAgain) {
    struct Przypadek {
        const char* tabela;
        const char* zdarzenie;
        const char* warunek;
    } const przypadki[] = {
        {"CZUJNIKI", "insert", "1 = 1"},
        {"CZUJNIKI", "update", "1 = 1"},
        {"DOSTAWY", "insert", "1 = 1"},
        {"DOSTAWY", "update", "1 = 1"},
        // The temperature reading goes in; the retry meets it there.
        {"ODCZYTY", "insert", "new.WILGOTNOSC is not null"},
    };
    baza.wykonajBezposrednio("create exception ODMOWA_ZAPISU 'odmowa zapisu'");
    baza.wykonajBezposrednio("create table ODMOWY (TABELA varchar(20), ZDARZENIE varchar(10))");
    for (const Przypadek& p : przypadki)
        baza.wykonajBezposrednio(QStringLiteral("create trigger ODMOWA_%1_%2 for %1 before %2 as begin "
                                                "if (%3 and exists(select 1 from ODMOWY where TABELA = '%1' and "
                                                "ZDARZENIE = '%2')) then exception ODMOWA_ZAPISU; end")
                                     .arg(p.tabela, p.zdarzenie, p.warunek));
    // The store's connection sees the triggers from a fresh attachment.
    dm.ZamknijBaze();
    dm.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));

    RekordPojazdu r(12, ZdarzeniePoczatekDostawy, sekundy0830 + 3600);
    r.bajt(35, 78);
    r.kanal(1, 0x0001, 40);
    r.kanal(2, 0x8001, 61);
    const QStringList odczyty = {"Vostrum 12/1/2024-06-10 09:30:00/4/", "Vostrum 12/2/2024-06-10 09:30:00//61"};
    const QStringList stany = {"Vostrum 12/1/2024-06-10 09:30:00/4/", "Vostrum 12/2/2024-06-10 09:30:00/-2e+05/61",
                               "Vostrum 12/3///", "Vostrum 12/4///"};
    const QStringList dostawy = {"1/12/2024-06-10 08:30:00/2024-06-10 09:30:00/77",
                                 "2/12/2024-06-10 09:30:00//78"};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.tabela) + " " + p.zdarzenie);
        baza.wykonajBezposrednio("delete from ODCZYTY");
        baza.wykonajBezposrednio("delete from CZUJNIKI");
        baza.wykonajBezposrednio("delete from DOSTAWY");
        baza.wykonajBezposrednio("insert into DOSTAWY (ID_DOSTAWY, NR_REJ, DATA_START, NR_DOSTAWY_DRUK, NR_TRASY) "
                                 "values (1, 12, '2024-06-10 08:30:00', 77, 0)");
        baza.wykonajBezposrednio(QStringLiteral("insert into ODMOWY values ('%1', '%2')").arg(p.tabela, p.zdarzenie));

        QString blad;
        EXPECT_EQ(dekoduj(r, &blad), 0);
        EXPECT_TRUE(blad.startsWith("rejestracja pojazdu 12: ")) << blad.toStdString();
        EXPECT_TRUE(blad.contains("odmowa zapisu")) << blad.toStdString();

        baza.wykonajBezposrednio("delete from ODMOWY");
        EXPECT_EQ(dekoduj(r), 0);
        EXPECT_EQ(wiersze("select c.NAZWA, o.CZAS_ODCZYTU, o.TEMP, o.WILGOTNOSC from ODCZYTY o join CZUJNIKI c on "
                          "c.NR_CZUJNIKA = o.NR_CZUJNIKA order by c.NAZWA"),
                  odczyty);
        EXPECT_EQ(wiersze("select NAZWA, DATA_OST_ODCZ, OSTATNIA_T, OSTATNIA_H from CZUJNIKI order by NAZWA"), stany);
        EXPECT_EQ(wiersze("select ID_DOSTAWY, NR_REJ, DATA_START, DATA_KONIEC, NR_DOSTAWY_DRUK from DOSTAWY order by 1"),
                  dostawy);
    }
}

// The database gone while a registration is stored: no step is taken for "no sensor" or "no
// delivery"; the registration is reported not stored.
TEST_F(ImportPojazdowTest, ALostDatabaseIsNeverTakenForNoRows) {
    EXPECT_EQ(dekoduj(RekordPojazdu(12, ZdarzeniePoczatekDostawy, sekundy0830)), 0);
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
    RekordPojazdu r(12, ZdarzenieKoniecDostawy, sekundy0830 + 600);
    r.kanal(1, 1, 40);
    QString blad;
    EXPECT_EQ(dekoduj(r, &blad), 0);
    EXPECT_TRUE(blad.startsWith("rejestracja pojazdu 12: ")) << blad.toStdString();
    EXPECT_TRUE(awariabazy::WlaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
}
