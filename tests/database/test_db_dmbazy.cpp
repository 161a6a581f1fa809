// The main data module on a real embedded database at the current schema version: opening with the
// failure classification, lookup tables, free bus addresses, sensor and controller rows with their
// keys (also against a concurrent insert from a second connection), ZQ channel rows, the radio alarm
// table, the remote configuration file, the heartbeat, switch-off checks and the deletes.
#include "awariabazy.h"
#include "bazatestowa.h"
#include "dmbazy.h"
#include "formatwyswietlania.h"
#include "komunikaty.h"
#include "sprawdzeniebazy.h"
#include "uslugiakwizycji.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstring>
#include <thread>

namespace {
class DMbazyTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return OdpowiedzNie;
        });
        // The checked databases are made once per build and copied for each test.
        kopiujSprawdzonaBaze();
        ASSERT_TRUE(WzorzecBazy::kopiuj(QStringLiteral("datalog.gdb"), Schemat::skryptRejestru(), false,
                                        sciezka(QStringLiteral("datalog.gdb"))));
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        ASSERT_EQ(dm_->UstawBazeProces(polaczenie("DATAnew.gdb")), 0);
        Wspolne::AdresIP = "127.0.0.5";
    }
    void TearDown() override {
        dm_.reset();
        Zegar::systemowy();
        UstawHakOkien(nullptr);
        TDMbazy::UstawWysylkeTabeliAlarmow(nullptr);
        BazaTestowa::TearDown();
    }

    void sql(const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QVariant jedna(const QString& tekst) {
        dm_->IBTransactionBrowse().commit();
        return wartosc(dm_->IBDatabase1, tekst);
    }
    int czujnik(int nrCentr, int wcentr, int typ = 12, const QString& nazwa = "c") {
        TDaneCzujnika d;
        d.nazwa = nazwa;
        d.typ_czujnika = typ;
        d.Nr_centr = nrCentr;
        d.DoCentrli = 1;
        d.aktywny = 1;
        d.NR_W_CENTRALCE = wcentr;
        return dm_->zapiszCzujnik(d);
    }

    std::unique_ptr<TDMbazy> dm_;
    QStringList komunikaty_;
};

TEST_F(DMbazyTest, LookupTablesHoldTheCodesInInsertionOrder) {
    ASSERT_EQ(dm_->memTransmisja.size(), 13);
    EXPECT_EQ(dm_->memTransmisja.first().opis, "110");
    EXPECT_EQ(dm_->memTransmisja[6].opis, "9600");
    EXPECT_EQ(dm_->memTransmisja.last().nr, 12);
    EXPECT_EQ(dm_->memTransmisja.last().opis, "115200");
    ASSERT_EQ(dm_->memTypyCzujnikow.size(), 34);
    EXPECT_EQ(dm_->memTypyCzujnikow[15].nr, 105);
    EXPECT_EQ(dm_->memTypyCzujnikow.last().opis, "VJOD");
    for (const auto& w : dm_->memTypyCzujnikow) EXPECT_TRUE(w.nr != 16 && w.nr != 17);
    ASSERT_EQ(dm_->memTypyCentralek.size(), 15);
    EXPECT_EQ(dm_->memTypyCentralek[14].opis, "PAVONA PLUS");
    EXPECT_TRUE(dm_->memNoweCzujniki.isEmpty());
}

TEST_F(DMbazyTest, OpenFailuresAreClassifiedAndTheLastOneIsKeptInErrorlog) {
    EXPECT_EQ(Wspolne::NazwaBazy, polaczenie("DATAnew.gdb"));
    TDMbazy inny;
    // Nothing listens on port 1 of the loopback address: the server cannot be reached.
    EXPECT_EQ(inny.UstawBaze("127.0.0.1/1:" + sciezka("DATAnew.gdb")), 1);
    QFile log(sciezka("Errorlog.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringList linie = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    log.close();
    ASSERT_EQ(linie.size(), 1);
    EXPECT_TRUE(linie[0].contains("Failed to establish a connection")) << linie[0].toStdString();
    // Another failure (a missing file) is result 2 and replaces the line.
    EXPECT_EQ(inny.UstawBaze(polaczenie("brak.gdb")), 2);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    linie = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 1);
    EXPECT_FALSE(linie[0].contains("Failed to establish a connection"));
    // A failed open leaves the program's connection string alone.
    EXPECT_EQ(Wspolne::NazwaBazy, polaczenie("DATAnew.gdb"));
    // In an archive installation nothing is written.
    QFile::remove(sciezka("Errorlog.txt"));
    Wspolne::TrybArchiwum = true;
    EXPECT_EQ(inny.UstawBaze(polaczenie("brak.gdb")), 2);
    EXPECT_EQ(inny.UstawBazeProces(polaczenie("brak.gdb")), 0);
    Wspolne::TrybArchiwum = false;
    EXPECT_FALSE(QFile::exists(sciezka("Errorlog.txt")));
}

TEST_F(DMbazyTest, RegistryLivesBesideTheMainDatabase) {
    const struct {
        const char* glowna;
        const char* rejestr;
    } przypadki[] = {
        {"embedded:/a/b/DATAnew.gdb", "embedded:/a/b/datalog.gdb"},
        {"serwer:c:\\dane\\DATA.GDB", "serwer:c:\\dane\\datalog.gdb"},
        {"serwer:baza", "serwer:datalog.gdb"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(TDMbazy::NazwaBazyProcesow(p.glowna), p.rejestr);
    EXPECT_TRUE(dm_->IBDatabaseprocesy.otwarte());
    EXPECT_EQ(dm_->IBDatabaseprocesy.nazwa(), polaczenie("datalog.gdb"));
}

TEST_F(DMbazyTest, FreeBusAddress) {
    EXPECT_EQ(dm_->WezWolnyAdresRS(), 2);
    auto adresCzujnika = [&](int nr, int adres) {
        sql("insert into czujniki (nr_czujnika, adresrs485, podldocentrli) values (:n, :a, 0)", {{"n", nr}, {"a", adres}});
    };
    auto adresCentralki = [&](int nr, int adres) {
        sql("insert into centralki (nr_centralki, adresrs485) values (:n, :a)", {{"n", nr}, {"a", adres}});
    };
    adresCzujnika(1, 1);
    EXPECT_EQ(dm_->WezWolnyAdresRS(), 2);  // 1 + 1
    adresCzujnika(2, 10);
    adresCentralki(1, 5);
    EXPECT_EQ(dm_->WezWolnyAdresRS(), 11);
    adresCzujnika(3, 169);
    adresCzujnika(4, 170);  // not counted
    adresCentralki(2, 175);
    adresCentralki(3, 200);  // not counted
    EXPECT_EQ(dm_->WezWolnyAdresRS(), 176);
    EXPECT_TRUE(dm_->jestUrzadzenieOTakimAdresie(10, 99));
    EXPECT_FALSE(dm_->jestUrzadzenieOTakimAdresie(10, 2));
}

// Lookups whose answer becomes a new row, an image or an address sent to a device: with the rows
// unreadable (the database shut down) each gives nothing and the reason, never "no row" or a default
// address, the ZQ channels report that they got no rows and a remote recorder's image is not written;
// with the database back every answer is as before.
TEST_F(DMbazyTest, LookupsOfRowsThatCannotBeReadGiveNoAnswer) {
    sql("insert into czujniki (nr_czujnika, nr_centralki, nr_w_centralce, numer_seryjny, podldocentrli, adresrs485) "
        "values (1, 9, 1, '777', 1, 0)");
    sql("insert into czujniki (nr_czujnika, adresrs485, podldocentrli) values (2, 10, 0)");
    const std::optional<int> adres = dm_->WezWolnyAdresRS();
    ASSERT_EQ(adres, 11);
    const struct {
        int centralka, miejsce;
        bool nowyKlempos;
        int wiersz;
    } miejsca[] = {{9, 1, false, 1}, {9, 2, false, -1}, {9, 777, true, 1}, {9, 778, true, -1}};
    TKonfigZQ k;
    k.iloscCzujTemp = 2;
    TFunkcjeZQ f{};

    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
    QString blad;
    EXPECT_EQ(dm_->WezWolnyAdresRS(&blad), std::nullopt);
    EXPECT_FALSE(blad.isEmpty());
    for (const auto& m : miejsca) {
        SCOPED_TRACE(m.miejsce);
        blad.clear();
        EXPECT_EQ(dm_->JestCzujnikOTakimNumerze(m.centralka, m.miejsce, m.nowyKlempos, &blad), std::nullopt);
        EXPECT_FALSE(blad.isEmpty());
    }
    blad.clear();
    EXPECT_FALSE(dm_->sprawdzCzujnikiZQ(k, f, 9, 3, 6, 0, &blad));
    EXPECT_FALSE(blad.isEmpty());
    // A remote recorder's image from rows that cannot be read is not written, and the caller is told.
    EXPECT_TRUE(dm_->WystawRemoteKonfig(9).startsWith(QString::fromUtf8("Nie można odczytać konfiguracji rejestratora")));
    EXPECT_TRUE(QDir(sciezka(QStringLiteral("SENDBUF"))).entryList(QDir::Files).isEmpty());

    ASSERT_TRUE(awariabazy::WlaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_EQ(jedna("select count(*) from czujniki").toInt(), 2) << "no row was added";
    EXPECT_EQ(dm_->WezWolnyAdresRS(), adres);
    for (const auto& m : miejsca) EXPECT_EQ(dm_->JestCzujnikOTakimNumerze(m.centralka, m.miejsce, m.nowyKlempos), m.wiersz);
    // Slot 1 is the stored row, slot 2 gets one.
    EXPECT_TRUE(dm_->sprawdzCzujnikiZQ(k, f, 9, 3, 6, 0));
    EXPECT_EQ(jedna("select count(*) from czujniki where nr_centralki = 9").toInt(), 2);
}

TEST_F(DMbazyTest, NewSensorGetsTheNextNumberAndIsRecorded) {
    EXPECT_EQ(czujnik(4, 1, 12, "pierwszy"), 1);
    EXPECT_EQ(jedna("select nr_sortowanie from czujniki where nr_czujnika = 1").toInt(), 1);
    EXPECT_EQ(czujnik(4, 2), 2);
    EXPECT_EQ(dm_->memNoweCzujniki, (QVector<int>{1, 2}));
    // An update keeps the number and is not recorded as new.
    TDaneCzujnika d;
    d.nr_czujnika = 1;
    d.nazwa = "zmieniony";
    d.AlarmTmax = 8.5;
    EXPECT_EQ(dm_->zapiszCzujnik(d), 1);
    EXPECT_EQ(jedna("select nazwa from czujniki where nr_czujnika = 1").toString(), "zmieniony");
    EXPECT_DOUBLE_EQ(jedna("select alarm_t_max from czujniki where nr_czujnika = 1").toDouble(), 8.5);
    // A failing write gives 0 and records nothing.
    dm_->ZamknijBaze();
    EXPECT_EQ(dm_->zapiszCzujnik(TDaneCzujnika{}), 0);
    EXPECT_EQ(dm_->zapiszCzujnik(d), 0);
    EXPECT_EQ(dm_->memNoweCzujniki.size(), 2);
}

TEST_F(DMbazyTest, ControllerRowsAreInsertedAndUpdated) {
    TDaneCentralka c;
    c.nazwa = "Mroźnia";
    c.typ_centralki = 13;
    c.nr_seryjny = 1234;
    EXPECT_EQ(dm_->zapiszCentralke(c), 1);
    EXPECT_EQ(dm_->zapiszCentralke(c), 2);
    c.nr_centralki = 1;
    c.nazwa = "Chłodnia";
    EXPECT_EQ(dm_->zapiszCentralke(c), 1);
    EXPECT_EQ(jedna("select nazwa from centralki where nr_centralki = 1").toString(), "Chłodnia");
    EXPECT_EQ(jedna("select nr_seryjny from centralki where nr_centralki = 2").toInt(), 1234);
    EXPECT_EQ(jedna("select count(*) from centralki").toInt(), 2);
}

TEST_F(DMbazyTest, ConcurrentInsertOfTheSameNumberIsRetriedWithAFreshOne) {
    ASSERT_EQ(czujnik(1, 1), 1);
    // Another workstation inserts sensor 2 and commits while this one is writing its own sensor 2.
    PolaczenieBazy inna;
    inna.otworz(polaczenie("DATAnew.gdb"));
    ZapytanieBazy wstaw(inna.edycja(), "insert into czujniki (nr_czujnika, nazwa) values (2, 'obcy')");
    wstaw.wykonaj();
    std::thread zatwierdz([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        inna.edycja().commit();
    });
    const int nr = czujnik(1, 2, 12, "nasz");
    zatwierdz.join();
    EXPECT_EQ(nr, 3);
    EXPECT_EQ(jedna("select nazwa from czujniki where nr_czujnika = 2").toString(), "obcy");
    EXPECT_EQ(jedna("select nazwa from czujniki where nr_czujnika = 3").toString(), "nasz");
    EXPECT_EQ(dm_->memNoweCzujniki, (QVector<int>{1, 3}));
}

TEST_F(DMbazyTest, ZqChannelsGetTheirSlotsAndSettings) {
    TKonfigZQ k;
    k.iloscCzujTemp = 2;
    k.iloscCzujDrzwi = 1;
    k.iloscCzujOut = 0;
    TFunkcjeZQ f;
    f.F[0] = 1;      // unit
    f.F[1] = 5;      // interval
    f.F[6] = 0;      // own limits
    f.F[7] = 80;     // upper 1: 8.0
    f.F[8] = -150;   // upper 2: -15.0
    f.F[11] = 20;    // lower 1
    f.F[12] = -250;  // lower 2
    f.F[16] = 7;     // delay 2
    f.F[19] = 3;     // door delay 1
    f.F[25] = 1;     // temperature alarm 2 on
    f.F[28] = 1;     // door alarm 1 on
    f.F[32] = 1;     // door channel 1 on
    int odswiez = 0;
    QObject::connect(dm_.get(), &TDMbazy::UstawAktywnosc, [&] { ++odswiez; });
    dm_->sprawdzCzujnikiZQ(k, f, 9, 3, 6, 0);
    EXPECT_EQ(odswiez, 1);
    dm_->IBTransactionBrowse().commit();
    ZapytanieBazy q(dm_->IBTransactionBrowse(), "select * from czujniki order by nr_w_centralce");
    q.otworz();
    struct {
        int slot, typ, aktywny, alarmT;
        double tmin, tmax;
        int jedn, czas, drzwi;
        const char* nazwa;
    } const oczekiwane[] = {
        {1, 12, 1, 0, 2.0, 8.0, 1, 0, 0, "ZQ 9 1"},
        {2, 12, 1, 1, -25.0, -15.0, 1, 7, 0, "ZQ 9 2"},
        {11, 13, 1, 0, 0, 0, 20, 3, 1, "ZQ 9 11"},
    };
    for (const auto& o : oczekiwane) {
        SCOPED_TRACE(o.slot);
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.pole("NR_W_CENTRALCE").toInt(), o.slot);
        EXPECT_EQ(q.pole("NAZWA").toString(), o.nazwa);
        EXPECT_EQ(q.pole("TYP_CZUJNIKA").toInt(), o.typ);
        EXPECT_EQ(q.pole("NR_CENTRALKI").toInt(), 9);
        EXPECT_EQ(q.pole("PODLDOCENTRLI").toInt(), 1);
        EXPECT_EQ(q.pole("NR_PORTU").toInt(), 3);
        EXPECT_EQ(q.pole("PREDKOSC_TRANS").toInt(), 6);
        EXPECT_EQ(q.pole("COILEREJESTRACJA").toInt(), 5);
        EXPECT_EQ(q.pole("AKTYWNY").toInt(), o.aktywny);
        EXPECT_EQ(q.pole("ALARM_T_AKTYWNY").toInt(), o.alarmT);
        EXPECT_DOUBLE_EQ(q.pole("ALARM_T_MIN").toDouble(), o.tmin);
        EXPECT_DOUBLE_EQ(q.pole("ALARM_T_MAX").toDouble(), o.tmax);
        EXPECT_EQ(q.pole("JEDN_TEMP").toInt(), o.jedn);
        EXPECT_EQ(q.pole("JEDN_WILG").toInt(), 2);
        EXPECT_EQ(q.pole("CZAS_TRWANIA_ALARMU").toInt(), o.czas);
        EXPECT_EQ(q.pole("ALARM_DRZWI_AKTYWNY").toInt(), o.drzwi);
        q.nastepny();
    }
    EXPECT_TRUE(q.eof());
    q.zamknij();
    // Common limits: every channel takes channel 1's; existing rows are updated, not doubled.
    f.F[6] = 1;
    dm_->sprawdzCzujnikiZQ(k, f, 9, 3, 6, 0);
    EXPECT_EQ(jedna("select count(*) from czujniki").toInt(), 3);
    EXPECT_DOUBLE_EQ(jedna("select alarm_t_max from czujniki where nr_w_centralce = 2").toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(jedna("select alarm_t_min from czujniki where nr_w_centralce = 2").toDouble(), 2.0);
    EXPECT_EQ(dm_->memNoweCzujniki.size(), 3);
}

TEST_F(DMbazyTest, OutputChannelAndUnusedSlots) {
    const int nr = czujnik(2, 15, 14);
    const int wolny = czujnik(2, 7, 12);
    TFunkcjeZQ f;
    f.F[36] = 5;
    dm_->ZmienUstawieniaCzujnikaZQ(nr, 15, f);
    dm_->ZmienUstawieniaCzujnikaZQ(wolny, 7, f);  // slots 5 to 10 are left alone
    EXPECT_EQ(jedna(QString("select aktywny from czujniki where nr_czujnika = %1").arg(nr)).toInt(), 1);
    EXPECT_EQ(jedna(QString("select jedn_temp from czujniki where nr_czujnika = %1").arg(nr)).toInt(), 20);
    EXPECT_EQ(jedna(QString("select jedn_temp from czujniki where nr_czujnika = %1").arg(wolny)).toInt(), 0);
}

TEST_F(DMbazyTest, RadioAlarmTableTakesTheFirst56AlarmedSensorsAndIsPadded) {
    sql("insert into centralki (nr_centralki, typ_centralki, adresrs485, nr_portu, predkosc_trans) values (3, 1, 17, 2, 9)");
    for (int i = 1; i <= 60; ++i)
        sql("insert into czujniki (nr_czujnika, nr_centralki, podldocentrli, nr_w_centralce, alarm_t_aktywny, "
            "alarm_h_aktywny, alarm_t_min, alarm_t_max, alarm_h_min, alarm_h_max, czas_trwania_alarmu) "
            "values (:n, 3, 1, :w, :at, :ah, -20.5, 4.25, 30, 85.6, :cz)",
            {{"n", i}, {"w", 100 + i}, {"at", i % 2}, {"ah", i % 2 ? 0 : 1}, {"cz", i == 60 ? 0 : 12}});
    // Not alarmed, or on another controller: left out.
    sql("insert into czujniki (nr_czujnika, nr_centralki, podldocentrli, alarm_t_aktywny, alarm_h_aktywny) values (61, 3, 1, 0, 0)");
    sql("insert into czujniki (nr_czujnika, nr_centralki, podldocentrli, alarm_t_aktywny) values (62, 4, 1, 1)");
    const std::optional<QByteArray> tabela = dm_->TabelaAlarmowCentralkiRadiowej(3);
    ASSERT_TRUE(tabela);
    const QByteArray t = *tabela;
    ASSERT_EQ(t.size(), 512);
    auto u = [&](int i) { return static_cast<uint8_t>(t[i]); };
    // Sensor 60 first (descending numbers): humidity alarm only, delay 0 sent as 1.
    EXPECT_EQ(u(0) << 8 | u(1), 160);
    EXPECT_EQ(u(2) << 8 | u(3), 30000);
    EXPECT_EQ(u(4) << 8 | u(5), 30000);
    EXPECT_EQ(u(6), 86);
    EXPECT_EQ(u(7), 30);
    EXPECT_EQ(u(8), 1);
    // Sensor 59: temperature alarm only.
    EXPECT_EQ(u(9) << 8 | u(10), 159);
    EXPECT_EQ(static_cast<int16_t>(u(11) << 8 | u(12)), 42);  // 42.5 tenths: halves to even
    EXPECT_EQ(static_cast<int16_t>(u(13) << 8 | u(14)), -205);
    EXPECT_EQ(u(15), 200);
    EXPECT_EQ(u(16), 200);
    EXPECT_EQ(u(17), 12);
    // The 56th entry is sensor 5; then eight bytes 0xFF.
    EXPECT_EQ(u(55 * 9) << 8 | u(55 * 9 + 1), 105);
    EXPECT_EQ(t.mid(504), QByteArray(8, static_cast<char>(0xFF)));

    // The send gets the controller's address, port and speed; a failed send shows the notice.
    int adres = -1, port = -1, predkosc = -1;
    QByteArray wyslane;
    int wynik = 0;
    TDMbazy::UstawWysylkeTabeliAlarmow([&](int a, int p, int s, const QByteArray& tab) {
        adres = a, port = p, predkosc = s, wyslane = tab;
        return wynik;
    });
    dm_->WyslijUstawieniaAlarmowCentralkiRadiowej(3);
    EXPECT_EQ(adres, 17);
    EXPECT_EQ(port, 2);
    EXPECT_EQ(predkosc, 9);
    EXPECT_EQ(wyslane, t);
    EXPECT_TRUE(komunikaty_.isEmpty());
    wynik = 8;
    dm_->WyslijUstawieniaAlarmowCentralkiRadiowej(3);
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
}

// A table built from part of the stored rows would wipe the other sensors' limits in the controller:
// with the rows unreadable (the database shut down) there is no table, the reason is given, and the
// send sends nothing and says so; so too without the controller's row.
TEST_F(DMbazyTest, RadioAlarmTableIsNeverBuiltFromRowsThatCouldNotBeRead) {
    sql("insert into centralki (nr_centralki, typ_centralki, adresrs485) values (3, 1, 17)");
    sql("insert into czujniki (nr_czujnika, nr_centralki, podldocentrli, nr_w_centralce, alarm_t_aktywny, "
        "alarm_t_min, alarm_t_max, czas_trwania_alarmu) values (7, 3, 1, 7, 1, 1, 2, 3)");
    DMbazy = dm_.get();
    struct Przywroc {
        ~Przywroc() { DMbazy = nullptr; }
    } przywroc;
    int wyslan = 0;
    TDMbazy::UstawWysylkeTabeliAlarmow([&](int, int, int, const QByteArray&) { return ++wyslan, 0; });

    // Controller 4 has no row: its sensors' table is empty, but nothing is sent to an unknown line.
    dm_->WyslijUstawieniaAlarmowCentralkiRadiowej(4);
    EXPECT_EQ(wyslan, 0);
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].contains("brak centralki 4")) << komunikaty_[0].toStdString();
    komunikaty_.clear();

    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
    QString blad;
    EXPECT_FALSE(dm_->TabelaAlarmowCentralkiRadiowej(3, &blad));
    EXPECT_FALSE(blad.isEmpty());
    blad.clear();
    EXPECT_FALSE(TabelaAlarmowCentralkiRadiowej(3, {-1, 9, true, false, -4, 4, 0, 0, 2}, &blad));
    EXPECT_FALSE(blad.isEmpty());
    dm_->WyslijUstawieniaAlarmowCentralkiRadiowej(3);
    EXPECT_EQ(wyslan, 0);
    EXPECT_EQ(komunikaty_, QStringList{TekstTabeliAlarmowNieodczytanej(blad)});
    ASSERT_TRUE(awariabazy::WlaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
}

// The sensor dialog sends the table with its sensor as the dialog holds it: that sensor's stored row
// gives way to the entry, a sensor not stored yet comes first, and every limit is rounded as any value
// sent to a device (halves to even), on the dialog's entry as on the stored rows.
TEST_F(DMbazyTest, RadioAlarmTableWithOneSensorAsEdited) {
    sql("insert into centralki (nr_centralki, typ_centralki) values (3, 1)");
    sql("insert into czujniki (nr_czujnika, nr_centralki, podldocentrli, nr_w_centralce, alarm_t_aktywny, "
        "alarm_h_aktywny, alarm_t_min, alarm_t_max, alarm_h_min, alarm_h_max, czas_trwania_alarmu) "
        "values (4, 3, 1, 4, 1, 1, -0.25, 8.35, 21.5, 70.5, 5)");
    sql("insert into czujniki (nr_czujnika, nr_centralki, podldocentrli, nr_w_centralce, alarm_t_aktywny, "
        "alarm_t_min, alarm_t_max, czas_trwania_alarmu) values (7, 3, 1, 7, 1, 1, 2, 3)");
    DMbazy = dm_.get();
    struct Przywroc {
        ~Przywroc() { DMbazy = nullptr; }
    } przywroc;
    const auto tabela = [](const char* wpisy) {
        const QByteArray t = QByteArray::fromHex(wpisy);
        return t + QByteArray(512 - t.size(), char(0xFF));
    };
    // Stored: 8.35 -> 84, -0.25 -> -2, 70.5 -> 70, 21.5 -> 22.
    EXPECT_EQ(dm_->TabelaAlarmowCentralkiRadiowej(3), tabela("0007" "0014" "000a" "c8" "c8" "03"
                                                             "0004" "0054" "fffe" "46" "16" "05"));
    // Sensor 7 as edited: its temperature alarm off, humidity on (89.5 -> 90, 10.5 -> 10), delay 0 as 1.
    EXPECT_EQ(TabelaAlarmowCentralkiRadiowej(3, {7, 7, false, true, 0, 0, 10.5, 89.5, 0}),
              tabela("0007" "7530" "7530" "5a" "0a" "01"
                     "0004" "0054" "fffe" "46" "16" "05"));
    // Sensor 4 with both alarms off drops out; a sensor not stored yet comes first (4.05 -> 40).
    EXPECT_EQ(TabelaAlarmowCentralkiRadiowej(3, {4, 4, false, false, 0, 0, 0, 0, 5}),
              tabela("0007" "0014" "000a" "c8" "c8" "03"));
    EXPECT_EQ(TabelaAlarmowCentralkiRadiowej(3, {-1, 9, true, false, -4.05, 4.05, 0, 0, 2}),
              tabela("0009" "0028" "ffd8" "c8" "c8" "02"
                     "0007" "0014" "000a" "c8" "c8" "03"
                     "0004" "0054" "fffe" "46" "16" "05"));
}

TEST_F(DMbazyTest, RemoteConfigurationFile) {
    sql("insert into centralki (nr_centralki, typ_centralki, nr_seryjny) values (4, 13, 1234)");
    sql("update czujniki set aktywny = 0");
    auto wstaw = [&](int nr, int typ, int wcentr, int aktywny, const QString& nazwa) {
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, aktywny, "
            "alarm_t_aktywny, alarm_h_aktywny, ofsettemp, ofsetwilg, coilerejestracja, alarm_t_min, alarm_t_max, "
            "alarm_h_min, alarm_h_max, czas_trwania_alarmu) values (:n, :nazwa, :typ, 4, :w, :a, 1, 1, -2, 3, 0, "
            "-18.5, 6.25, 40, 79.5, 15)",
            {{"n", nr}, {"nazwa", nazwa}, {"typ", typ}, {"w", wcentr}, {"a", aktywny}});
    };
    wstaw(1, 24, 3, 1, "Komora mroźnicza numer 1");
    wstaw(2, 24, 65, 1, "poza zakresem");
    wstaw(3, 24, 5, 0, "nieaktywny");
    wstaw(4, 28, 40, 1, "VJ");
    wstaw(5, 29, 41, 1, "Vostrum");
    dm_->WystawRemoteKonfig(4);
    QFile plik(sciezka("SENDBUF/00001234_CONFIG.roz"));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QByteArray b = plik.readAll();
    ASSERT_EQ(b.size(), 6152);
    EXPECT_EQ(b.left(4), QByteArray::fromHex("000004d2"));
    const uint32_t crc = CRC32(0, b, 6148);
    EXPECT_EQ(b.right(4), QByteArray::fromHex(QByteArray::number(crc, 16).rightJustified(8, '0')));
    const QByteArray obraz = b.mid(4, 6144);
    auto u = [&](int i) { return static_cast<uint8_t>(obraz[i]); };
    const int s = 2 * 64;  // slot 3
    EXPECT_EQ(u(s) | u(s + 1) << 8, 3);
    EXPECT_EQ(u(s + 4), 3);
    EXPECT_EQ(u(s + 5), 0xFE);
    EXPECT_EQ(u(s + 6), 3);
    EXPECT_EQ(u(s + 7), 1);
    EXPECT_EQ(static_cast<int16_t>(u(s + 8) | u(s + 9) << 8), -185);
    EXPECT_EQ(static_cast<int16_t>(u(s + 10) | u(s + 11) << 8), 63);
    EXPECT_EQ(u(s + 12), 40);  // humidity in whole per cent, one byte
    EXPECT_EQ(u(s + 13), 80);
    EXPECT_EQ(u(s + 14), 15);
    EXPECT_EQ(obraz.mid(s + 16, 16), QByteArray("Komora mroznicza"));  // low byte of each character
    EXPECT_EQ(obraz.mid(s + 32, 32), QByteArray(32, '\0'));
    // Slot 65 is outside 1..64 and the inactive sensor is not written: slots 0..63 hold only slot 3.
    EXPECT_EQ(obraz.left(s), QByteArray(s, '\0'));
    EXPECT_EQ(obraz.mid(s + 64, 61 * 64), QByteArray(61 * 64, '\0'));
    // Types 28 and 29 from slot 64 on, in query order.
    EXPECT_EQ(u(64 * 64) | u(64 * 64 + 1) << 8, 40);
    EXPECT_EQ(u(65 * 64) | u(65 * 64 + 1) << 8, 41);
    EXPECT_EQ(obraz.mid(66 * 64), QByteArray(30 * 64, '\0'));

    // A file that cannot be written keeps the previous image, and the text returned says which and why.
    sql("update czujniki set alarm_t_min = -20 where nr_czujnika = 1");
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
    });
    const QString odmowa = dm_->WystawRemoteKonfig(4);
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_TRUE(odmowa.contains(QStringLiteral("00001234_CONFIG.roz"))) << odmowa.toStdString();
    EXPECT_TRUE(odmowa.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << odmowa.toStdString();
    QFile poAwarii(sciezka("SENDBUF/00001234_CONFIG.roz"));
    ASSERT_TRUE(poAwarii.open(QIODevice::ReadOnly));
    EXPECT_EQ(poAwarii.readAll(), b);
}

// The image never carries a value cut to its low bytes: a sensor with a setting its slot cannot hold
// keeps the whole image from the outbox, and the text returned names the sensor, the setting and its
// range. At the end of each range the slot holds the value whole. The limits of a switched-off alarm,
// and the delay while both are off, are not used by the recorder and do not stop the image.
TEST_F(DMbazyTest, RemoteConfigurationFileHoldsNoCutValue) {
    sql("insert into centralki (nr_centralki, typ_centralki, nr_seryjny) values (4, 13, 1234)");
    sql("update czujniki set aktywny = 0");
    const char* const wiersz =
        "update or insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, aktywny, "
        "alarm_t_aktywny, alarm_h_aktywny, ofsettemp, ofsetwilg, coilerejestracja, alarm_t_min, alarm_t_max, "
        "alarm_h_min, alarm_h_max, czas_trwania_alarmu) values (:nr, :nazwa, :typ, 4, :poz, :akt, 1, 1, 0, 0, 15, -5, "
        "8, 0, 8, 5) matching (nr_czujnika)";
    const auto wiersze = [&] {
        sql(wiersz, {{"nr", 1}, {"nazwa", "Komora"}, {"typ", 25}, {"poz", 3}, {"akt", 1}});
        sql(wiersz, {{"nr", 2}, {"nazwa", "VJ"}, {"typ", 28}, {"poz", 40}, {"akt", 0}});
    };
    const QString plik = sciezka("SENDBUF/00001234_CONFIG.roz");
    const auto obraz = [&] {
        QFile f(plik);
        return f.open(QIODevice::ReadOnly) ? f.readAll().mid(4, 6144) : QByteArray();
    };
    struct Przypadek {
        int nr;
        const char* kolumna;
        QVariant naGranicy, poza;
        int bajt;  // in the image
        QByteArray bajtyNaGranicy;
        // The refusal: the setting, the value with its places, the range with the field's places.
        const char* pole;
        double wartosc;
        int miejscaWartosci;
        double od, doWart;
        int miejsca;
    };
    const int s = 2 * 64;  // slot of position 3
    const QString komora = "Czujnik \"Komora\" (pozycja 3), ";
    const char* const hmax = "Alarmy, alarm wilgotności, próg górny";
    const char* const hmin = "Alarmy, alarm wilgotności, próg dolny";
    const Przypadek przypadki[] = {
        {1, "alarm_h_max", 255, 255.5, s + 13, "\xff", hmax, 255.5, 2, 0, 255, 0},
        {1, "alarm_h_min", 0, -1, s + 12, QByteArray(1, '\0'), hmin, -1, 2, 0, 255, 0},
        {1, "alarm_t_max", 3276.7, 3276.8, s + 10, "\xff\x7f", "Alarmy, alarm temperatury, próg górny", 3276.8, 2,
         -3276.8, 3276.7, 1},
        {1, "alarm_t_min", -3276.8, -3276.9, s + 8, QByteArray::fromHex("0080"), "Alarmy, alarm temperatury, próg dolny",
         -3276.9, 2, -3276.8, 3276.7, 1},
        {1, "coilerejestracja", 255, 256, s + 7, "\xff", "Rejestracja co [min]", 256, 2, 0, 255, 0},
        {1, "czas_trwania_alarmu", 255, 256, s + 14, "\xff", "Alarmy, czas trwania [min]", 256, 2, 0, 255, 0},
        {1, "ofsettemp", 127, 128, s + 5, "\x7f", "Ofset temperatury", 12.8, 1, -12.8, 12.7, 1},
        {1, "ofsetwilg", -128, -129, s + 6, "\x80", "Ofset wilgotności", -12.9, 1, -12.8, 12.7, 1},
        // A radio sensor's slot number is a word.
        {2, "nr_w_centralce", 65535, 65536, 64 * 64, "\xff\xff", "Pozycja w centralce", 65536, 0, 0, 65535, 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.kolumna);
        wiersze();
        const auto ustaw = [&](const QVariant& w) {
            sql(QStringLiteral("update czujniki set %1 = :W, aktywny = 1 where nr_czujnika = :NR").arg(p.kolumna),
                {{"W", w}, {"NR", p.nr}});
        };
        ustaw(p.naGranicy);
        QFile::remove(plik);
        EXPECT_EQ(dm_->WystawRemoteKonfig(4), QString());
        EXPECT_EQ(obraz().mid(p.bajt, p.bajtyNaGranicy.size()), p.bajtyNaGranicy);
        ustaw(p.poza);
        QFile::remove(plik);
        const QString nazwa = p.nr == 1 ? komora : QStringLiteral("Czujnik \"VJ\" (pozycja 65536), ");
        using FormatWyswietlania::liczba;
        EXPECT_EQ(dm_->WystawRemoteKonfig(4), QStringLiteral("%1%2: wartość %3 poza zakresem od %4 do %5. Nie zapisano "
                                                             "konfiguracji rejestratora.")
                                                  .arg(nazwa, QString::fromUtf8(p.pole), liczba(p.wartosc, p.miejscaWartosci),
                                                       liczba(p.od, p.miejsca), liczba(p.doWart, p.miejsca)));
        EXPECT_FALSE(QFile::exists(plik));
    }
    // Both alarms off: their limits and the delay go in as before, each cut to its field, and the image
    // is written.
    wiersze();
    sql("update czujniki set alarm_t_aktywny = 0, alarm_h_aktywny = 0, alarm_t_max = 5000, alarm_h_max = 300, "
        "czas_trwania_alarmu = 300 where nr_czujnika = 1");
    QFile::remove(plik);
    EXPECT_EQ(dm_->WystawRemoteKonfig(4), QString());
    const QByteArray b = obraz();
    ASSERT_EQ(b.size(), 6144);
    EXPECT_EQ(uint8_t(b[s + 4]), 0);
    EXPECT_EQ(uint8_t(b[s + 13]), 300 & 0xFF);
    EXPECT_EQ(uint8_t(b[s + 14]), 300 & 0xFF);
}

TEST_F(DMbazyTest, HeartbeatCreatesItsRowAndReportsACloseRequest) {
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    int postep = -1;
    EXPECT_FALSE(dm_->CzyJestOptymalizacja(postep));
    EXPECT_EQ(postep, 0);
    auto rejestr = [&](const QString& s) {
        dm_->IBTransactionProcesybrowse().commit();
        return wartosc(dm_->IBDatabaseprocesy, s);
    };
    EXPECT_EQ(rejestr("select nr_wew from procesy where ipprocesu = '127.0.0.5'").toInt(), 1);
    EXPECT_EQ(rejestr("select datawpisu from procesy").toDateTime(), Zegar::teraz());
    // A second workstation gets the next number.
    Wspolne::AdresIP = "127.0.0.6";
    EXPECT_FALSE(dm_->CzyJestOptymalizacja(postep));
    EXPECT_EQ(rejestr("select nr_wew from procesy where ipprocesu = '127.0.0.6'").toInt(), 2);
    Wspolne::AdresIP = "127.0.0.5";
    // The optimiser asks to close and reports its progress.
    {
        ZapytanieBazy q(dm_->IBTransactionprocesyedit(), "update procesy set zamykanie = 1, postep = 40 where nr_wew = 1");
        ASSERT_TRUE(WykonajZapis(q));
    }
    Zegar::przesun(60 * 1000);
    EXPECT_TRUE(dm_->CzyJestOptymalizacja(postep));
    EXPECT_EQ(postep, 40);
    EXPECT_EQ(rejestr("select datawpisu from procesy where nr_wew = 1").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The time is refreshed only more than two minutes after the stored one.
    Zegar::przesun(61 * 1000 + 1);
    EXPECT_TRUE(dm_->CzyJestOptymalizacja(postep));
    EXPECT_EQ(rejestr("select datawpisu from procesy where nr_wew = 1").toDateTime(), Zegar::teraz());
    // Closing removes this workstation's row.
    dm_->ZamknijBazeProcesy();
    EXPECT_FALSE(dm_->IBDatabaseprocesy.otwarte());
    PolaczenieBazy r;
    r.otworz(polaczenie("datalog.gdb"));
    EXPECT_EQ(wartosc(r, "select count(*) from procesy").toInt(), 1);
    // No registry: no close request.
    EXPECT_FALSE(dm_->CzyJestOptymalizacja(postep));
}

TEST_F(DMbazyTest, EndOfAlarmIsDueUnlessTheLastRowAlreadyEndsIt) {
    const QDateTime t(QDate(2026, 1, 5), QTime(12, 0));
    EXPECT_TRUE(dm_->SprawdzCzyZapisacKoniecAlarmu(t, 1));
    sql("insert into alarmy values (1, :c, 1, 0, 0, 0)", {{"c", t.addSecs(-600)}});
    EXPECT_TRUE(dm_->SprawdzCzyZapisacKoniecAlarmu(t, 1));
    sql("insert into alarmy values (1, :c, 0, 0, 0, 0)", {{"c", t.addSecs(-300)}});
    EXPECT_FALSE(dm_->SprawdzCzyZapisacKoniecAlarmu(t, 1));
    // Only rows before the time count.
    EXPECT_TRUE(dm_->SprawdzCzyZapisacKoniecAlarmu(t.addSecs(-400), 1));
}

TEST_F(DMbazyTest, PlannedSwitchOffs) {
    // Monday 2 March 2026. Sensor 1 has its own window; sensor 2 is in group 7 with a weekly plan
    // from Tuesday 22:00 to Thursday 06:00.
    const QDateTime pon(QDate(2026, 3, 2), QTime(12, 0));
    sql("insert into czujniki (nr_czujnika, wylaczenie_start, wylaczenie_koniec, opis_wylaczenie) values (1, :s, :k, 'mycie')",
        {{"s", pon}, {"k", pon.addSecs(3600)}});
    sql("insert into czujniki (nr_czujnika) values (2)");
    sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (7, 2)");
    sql("insert into plan_wyl_al (nr_wew, id_grupy, aktywny, dziens, dziene, datas, datae) values (1, 7, 1, 1, 3, :s, :k)",
        {{"s", QDateTime(QDate(1899, 12, 30), QTime(22, 0))}, {"k", QDateTime(QDate(1899, 12, 30), QTime(6, 0))}});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(dm_->SprawdzPlanowaneWylaczeniaCzuj(1, pon.addSecs(600)));
    EXPECT_EQ(jedna("select count(*) from wylaczenia_plan_log").toInt(), 1);
    EXPECT_EQ(jedna("select opis from wylaczenia_plan_log").toString(), "mycie");
    EXPECT_FALSE(dm_->SprawdzPlanowaneWylaczeniaCzuj(1, pon.addSecs(3601)));
    // The sensor's window moves on; the logged one still covers its time.
    sql("update czujniki set wylaczenie_start = :s, wylaczenie_koniec = :s where nr_czujnika = 1", {{"s", pon.addDays(5)}});
    EXPECT_TRUE(dm_->SprawdzPlanowaneWylaczeniaCzuj(1, pon.addSecs(1800)));
    const struct {
        int dzien;  // days after Monday
        QTime godzina;
        bool wylaczone;
    } plan[] = {
        {0, QTime(23, 0), false}, {1, QTime(21, 59), false}, {1, QTime(22, 0), true}, {2, QTime(3, 0), true},
        {3, QTime(6, 0), true},   {3, QTime(6, 1), false},   {4, QTime(1, 0), false},
    };
    for (const auto& p : plan) {
        SCOPED_TRACE(p.dzien * 100 + p.godzina.hour());
        EXPECT_EQ(dm_->SprawdzPlanowaneWylaczeniaCzuj(2, QDateTime(pon.date().addDays(p.dzien), p.godzina)), p.wylaczone);
    }
    sql("update plan_wyl_al set aktywny = 0");
    EXPECT_FALSE(dm_->SprawdzPlanowaneWylaczeniaCzuj(2, QDateTime(pon.date().addDays(2), QTime(3, 0))));
}

// A row the database refuses is said to the caller: a row of a notice handed over is what the next
// start looks for.
TEST_F(DMbazyTest, NotificationRegisterNumbersItsRows) {
    EXPECT_TRUE(dm_->DopiszDoRejestruPowiadomien(3, 1, QString(70, 'a'), 2, 0));
    EXPECT_TRUE(dm_->DopiszDoRejestruPowiadomien(4, 2, "b@c.pl", 1, 1));
    sql("alter table rejestr_pow add constraint ck_test_status check (status <> 7)");
    EXPECT_FALSE(dm_->DopiszDoRejestruPowiadomien(5, 0, "c@d.pl", 0, 7));
    EXPECT_EQ(jedna("select count(*) from rejestr_pow").toInt(), 2);
    EXPECT_EQ(jedna("select char_length(adresat) from rejestr_pow where nr_wew = 1").toInt(), 50);
    EXPECT_EQ(jedna("select nr_czujnika from rejestr_pow where nr_wew = 2").toInt(), 4);
}

TEST_F(DMbazyTest, DeletingAControllerTakesItsSensorsAndTheirData) {
    sql("insert into centralki (nr_centralki) values (5)");
    const QDateTime t(QDate(2026, 1, 1), QTime(0, 0));
    for (int nr : {1, 2, 3}) {
        sql("insert into czujniki (nr_czujnika, nr_centralki, typ_czujnika) values (:n, :c, :t)",
            {{"n", nr}, {"c", nr == 3 ? 6 : 5}, {"t", nr == 2 ? 29 : 12}});
        sql("insert into odczyty values (:n, :t, 1, 2)", {{"n", nr}, {"t", t}});
        sql("insert into alarmy values (:n, :t, 1, 0, 0, 0)", {{"n", nr}, {"t", t}});
    }
    dm_->KasujCentralke(5);
    EXPECT_EQ(jedna("select count(*) from centralki").toInt(), 0);
    EXPECT_EQ(jedna("select list(nr_czujnika) from czujniki").toString(), "3");
    // Type 29 loses its row but keeps its readings.
    EXPECT_EQ(jedna("select list(nr_czujnika) from odczyty").toString(), "2,3");
    EXPECT_EQ(jedna("select list(nr_czujnika) from alarmy").toString(), "2,3");
}

TEST_F(DMbazyTest, SensorDataDeletesAndPages) {
    const QDateTime t(QDate(2026, 1, 1), QTime(0, 0));
    sql("insert into czujniki (nr_czujnika, nr_centralki, nr_w_centralce, typ_czujnika) values (1, 8, 4, 7)");
    sql("insert into odczyty values (1, :t, 1, 2)", {{"t", t}});
    sql("insert into dziury values (1, :t, 3)", {{"t", t}});
    sql("insert into strony (nr_czujnika, nr_strony) values (8, 1)");
    sql("insert into strony (nr_czujnika, nr_strony) values (4, 1)");
    EXPECT_TRUE(dm_->ZwiekszLicznikDziury(1, t, 9));
    EXPECT_EQ(jedna("select sprawdzone from dziury").toInt(), 9);
    EXPECT_TRUE(dm_->ResetujDziury(1));
    EXPECT_EQ(jedna("select sprawdzone from dziury").toInt(), 0);
    dm_->KasujDaneCzujnika(1);
    EXPECT_EQ(jedna("select count(*) from odczyty").toInt(), 0);
    EXPECT_EQ(jedna("select count(*) from dziury").toInt(), 0);
    // A Klempos sensor's pages are those of its controller.
    EXPECT_EQ(jedna("select list(nr_czujnika) from strony").toString(), "4");
    EXPECT_EQ(jedna("select count(*) from czujniki").toInt(), 1);
    dm_->usunCzujnik(1);
    EXPECT_EQ(jedna("select count(*) from czujniki").toInt(), 0);

    Zegar::ustaw(QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do) values (4, 2, :t, :t)", {{"t", t}});
    dm_->ZapiszStroneWadliwa(2, 4);
    dm_->ZapiszStroneWadliwa(3, 4);
    EXPECT_EQ(jedna("select count(*) from strony where nr_czujnika = 4 and czas_od = czas_do and czas_od = '1899-12-30'").toInt(), 2);
    EXPECT_EQ(jedna("select data_sciagniecia from strony where nr_strony = 3").toDateTime(), Zegar::teraz());
}

TEST_F(DMbazyTest, KlemposAndSlotLookups) {
    sql("insert into czujniki (nr_czujnika, nr_centralki, nr_w_centralce, numer_seryjny, aktywny, typ_czujnika, podldocentrli, nr_strony) "
        "values (1, 2, 3, '777', 0, 24, 1, 9)");
    sql("insert into czujniki (nr_czujnika, nr_centralki, nr_w_centralce, aktywny, typ_czujnika) values (2, 2, 4, 1, 29)");
    EXPECT_EQ(dm_->JestCzujnikOTakimNumerze(2, 3, false), 1);
    EXPECT_EQ(dm_->JestCzujnikOTakimNumerze(2, 777, true), 1);
    EXPECT_EQ(dm_->JestCzujnikOTakimNumerze(2, 3, true), -1);
    EXPECT_EQ(dm_->JestCzujnikOTakimNumerze(5, 3, false), -1);
    dm_->UstawAktywny(2, 777, true);
    EXPECT_EQ(jedna("select aktywny from czujniki where nr_czujnika = 1").toInt(), 1);
    dm_->UstawNieaktywneCzujnikiCentr(2);
    EXPECT_EQ(jedna("select aktywny from czujniki where nr_czujnika = 1").toInt(), 0);
    EXPECT_EQ(jedna("select aktywny from czujniki where nr_czujnika = 2").toInt(), 1);
    dm_->UstawAktywny(2, 3, false);
    EXPECT_EQ(jedna("select aktywny from czujniki where nr_czujnika = 1").toInt(), 1);
    dm_->KasujDaneCentralkiKLEMPOS(2);
    EXPECT_EQ(jedna("select nr_strony from czujniki where nr_czujnika = 1").toInt(), 0);
}

TEST_F(DMbazyTest, ScratchGridAndControllerMemory) {
    dm_->TworzBazePom(QDateTime(QDate(2026, 1, 1), QTime(10, 0, 40)), QDateTime(QDate(2026, 1, 1), QTime(10, 30)), 15);
    EXPECT_EQ(jedna("select count(*) from pom").toInt(), 3);
    EXPECT_EQ(jedna("select max(\"START\") from pom").toInt(), 30);
    EXPECT_EQ(jedna("select min(czas_odczytu) from pom").toDateTime(), QDateTime(QDate(2026, 1, 1), QTime(10, 0)));
    QString a, b, c, d;
    EXPECT_FALSE(dm_->OdczytajBazyDaneCentr(1, a, b, c, d));
    sql("insert into mozgcentralki (nr_centralki, obszar0, obszar3) values (1, 'x', 'y')");
    EXPECT_TRUE(dm_->OdczytajBazyDaneCentr(1, a, b, c, d));
    EXPECT_EQ(a, "x");
    EXPECT_EQ(d, "y");
}

// Every byte value of a controller's areas comes back unchanged, for the 512-byte pages of a radio
// controller and the 88-byte areas of a Klempos one; a new write replaces the controller's row and
// leaves the other controllers' rows alone.
TEST_F(DMbazyTest, ControllerAreasComeBackByteForByteAndReplaceTheRow) {
    struct Przypadek {
        const char* opis;
        int dlugosc;
    };
    const auto obszar = [](int dlugosc, int przesuniecie) {
        QByteArray b(dlugosc, '\0');
        for (int i = 0; i < dlugosc; ++i) b[i] = char((i * 7 + przesuniecie) & 0xFF);
        return b;
    };
    dm_->ZapiszDoBazyDaneCentr(9, {QByteArray("x"), QByteArray(), QByteArray(), QByteArray()});
    for (const Przypadek& p : {Przypadek{"radio", 512}, Przypadek{"Klempos", 88}}) {
        for (int zapis = 0; zapis < 2; ++zapis) {
            std::array<QByteArray, 4> o;
            for (int a = 0; a < 4; ++a) o[size_t(a)] = obszar(p.dlugosc, 64 * a + zapis);
            o[0][0] = '\0';
            o[3][p.dlugosc - 1] = char(0xFF);
            ASSERT_TRUE(dm_->ZapiszDoBazyDaneCentr(1, o)) << p.opis;
            QString t[4];
            ASSERT_TRUE(dm_->OdczytajBazyDaneCentr(1, t[0], t[1], t[2], t[3])) << p.opis;
            for (int a = 0; a < 4; ++a) {
                ASSERT_EQ(t[a].size(), p.dlugosc) << p.opis << " area " << a;
                QByteArray b;
                for (QChar c : t[a]) {
                    EXPECT_LE(c.unicode(), 0xFF) << p.opis << " area " << a;
                    b.append(char(c.unicode()));
                }
                EXPECT_EQ(b, o[size_t(a)]) << p.opis << " area " << a;
            }
            EXPECT_EQ(jedna("select count(*) from mozgcentralki where nr_centralki = 1").toInt(), 1) << p.opis;
        }
    }
    QString a, b, c, d;
    ASSERT_TRUE(dm_->OdczytajBazyDaneCentr(9, a, b, c, d));
    EXPECT_EQ(a, "x");
}

// The areas are stored in a transaction of their own: a change pending on the shared edit transaction
// neither goes in with them nor takes them along when it is rolled back.
TEST_F(DMbazyTest, ControllerAreasAreCommittedOnTheirOwn) {
    ZapytanieBazy oczekujaca(dm_->IBTransactionEdit(),
                             "insert into centralki (nr_centralki, nazwa, typ_centralki) values (7, 'W toku', 1)");
    oczekujaca.wykonaj();
    ASSERT_TRUE(dm_->ZapiszDoBazyDaneCentr(7, {QByteArray(512, char(0xFF)), QByteArray(512, '\x11'),
                                               QByteArray(512, '\0'), QByteArray(512, '\x80')}));
    dm_->IBTransactionEdit().rollback();
    EXPECT_EQ(jedna("select count(*) from centralki where nr_centralki = 7").toInt(), 0);
    QString o[4];
    ASSERT_TRUE(dm_->OdczytajBazyDaneCentr(7, o[0], o[1], o[2], o[3]));
    EXPECT_EQ(o[1], QString(512, QChar(0x11)));
    EXPECT_EQ(o[3], QString(512, QChar(0x80)));
}

TEST_F(DMbazyTest, EntryPointsReadStoredLastValuesThroughTheModule) {
    sql("insert into czujniki (nr_czujnika, ostatnia_t, ostatnia_h, sygnal_bateria, data_ost_odcz) values (4, -18.5, 55, 513, :t)",
        {{"t", QDateTime(QDate(2026, 1, 2), QTime(3, 4))}});
    dm_->PodlaczOstatnieWartosci();
    auto zrodlo = ZrodloOstatnichWartosciGlowne();
    ASSERT_TRUE(zrodlo);
    const auto w = zrodlo->czytaj(4);
    ASSERT_TRUE(w.has_value());
    EXPECT_DOUBLE_EQ(w->OSTATNIA_T, -18.5);
    EXPECT_DOUBLE_EQ(w->OSTATNIA_H, 55);
    EXPECT_EQ(w->sygnal_bateria, 513);
    EXPECT_EQ(w->DATA_OST_ODCZ, QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    EXPECT_FALSE(zrodlo->czytaj(5).has_value());
    zrodlo.reset();
    dm_.reset();
    EXPECT_FALSE(ZrodloOstatnichWartosciGlowne());
}
}  // namespace
