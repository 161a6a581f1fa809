// The page stores on a real checked database: readings, alarm rows and page rows of controller,
// ZigBit, networked-recorder and radio pages; a page whose commit fails leaves nothing behind; the
// page keys of sensors on different controllers stay apart, also after the upgrade of an older
// database.

#include "bazatestowa.h"
#include "kluczstron.h"
#include "sprawdzeniebazy.h"
#include "wierszebazy.h"
#include "zapisystron.h"
#include "zegar.h"

namespace {

const QDateTime t0(QDate(2024, 6, 10), QTime(8, 0));
QDateTime Min(int m) { return t0.addSecs(60 * m); }

class ZapisStron : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        dm.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        zs = std::make_unique<ZapisyStron>(dm);
        PrzerwaProbkiStron() = 0;
        Zegar::ustaw(QDateTime(QDate(2024, 6, 11), QTime(12, 0)));
    }
    void TearDown() override {
        zs.reset();
        dm.ZamknijBaze();
        baza.zamknij();
        Zegar::systemowy();
        PrzerwaProbkiStron() = 10;
        BazaTestowa::TearDown();
    }
    void sql(const QString& s) { baza.wykonajBezposrednio(s); }
    void czujnik(int nr, int centralka, int wCentr, int typ, int adresRS = 0) {
        sql(QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
                           "ADRESRS485, PODLDOCENTRLI, AKTYWNY, COILEREJESTRACJA) values (%1, %2, %3, %4, %5, 1, 1, 1)")
                .arg(nr).arg(centralka).arg(wCentr).arg(typ).arg(adresRS));
    }
    void limity(int nr, int tAkt, double tMin, double tMax, int hAkt = 0, double hMin = 0, double hMax = 0) {
        sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = %2, ALARM_T_MIN = %3, ALARM_T_MAX = %4, "
                           "ALARM_H_AKTYWNY = %5, ALARM_H_MIN = %6, ALARM_H_MAX = %7 where NR_CZUJNIKA = %1")
                .arg(nr).arg(tAkt).arg(tMin).arg(tMax).arg(hAkt).arg(hMin).arg(hMax));
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm"));
        tr.commit();
        w.replaceInStrings(QStringLiteral("-2e+05"), QStringLiteral("-200000"));
        return w;
    }
    QStringList odczyty(int nr) {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where NR_CZUJNIKA = %1 "
                                      "order by CZAS_ODCZYTU").arg(nr));
    }
    QStringList alarmy(int nr) {
        return wiersze(QStringLiteral("select CZAS_ALARMU, TEMP, WILGOTNOSC, DRZWI from ALARMY where NR_CZUJNIKA = %1 "
                                      "order by CZAS_ALARMU").arg(nr));
    }
    QStringList strony(int klucz) {
        return wiersze(QStringLiteral("select NR_STRONY, CZAS_OD, CZAS_DO from STRONY where NR_CZUJNIKA = %1 "
                                      "order by NR_STRONY").arg(klucz));
    }
    void probka(const QDateTime& c, double t, double h = 0, int adres = 0, int alarm = 0, int indeks = 0) {
        WierszDanych w;
        w.czas = c;
        w.temp = t;
        w.wilg = h;
        w.adresrs = adres;
        w.alarm = alarm;
        w.indeks = indeks;
        zs->memDane.push_back(w);
    }
    // Commits of transactions that hold a reading at 08:07 fail while BLOKADA has a row.
    void blokujZatwierdzenie() {
        sql(QStringLiteral("create exception BLOKADA_ZATWIERDZENIA 'blokada'"));
        sql(QStringLiteral("create table BLOKADA (X integer)"));
        sql(QStringLiteral("insert into BLOKADA values (1)"));
        sql(QStringLiteral("create trigger NIE_ZATWIERDZAJ on transaction commit as begin "
                           "if (exists(select 1 from BLOKADA) and exists(select 1 from ODCZYTY where "
                           "CZAS_ODCZYTU = '2024-06-10 08:07:00')) then exception BLOKADA_ZATWIERDZENIA; end"));
        // Database triggers take effect for attachments made after them.
        zs.reset();
        dm.ZamknijBaze();
        dm.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        zs = std::make_unique<ZapisyStron>(dm);
    }

    PolaczenieBazy baza;
    TDMwatek dm;
    std::unique_ptr<ZapisyStron> zs;
};

// ---- pages of multi-sensor controllers ----

TEST_F(ZapisStron, CurrentPageVisitedTwiceStoresOnlyTheNewSamplesAndMovesItsHeaderRow) {
    czujnik(1, 3, 1, 12);
    for (int m = 0; m < 3; ++m) probka(Min(m), 4 + m, 0, 1);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 0, 4));
    EXPECT_EQ(strony(3), (QStringList{"-1/08:00/08:02"}));

    zs->memDane.clear();
    for (int m = 0; m < 5; ++m) probka(Min(m), 10 + m, 0, 1);  // the same page, grown, other values
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 0, 6));
    // Samples before the stored last one are not written again; the stored last one is refused by the key.
    EXPECT_EQ(odczyty(1), (QStringList{"08:00/4/-200000", "08:01/5/-200000", "08:02/6/-200000",
                                       "08:03/13/-200000", "08:04/14/-200000"}));
    EXPECT_EQ(strony(3), (QStringList{"-1/08:00/08:04"}));

    // The controller began a new page: stored from its first sample.
    zs->memDane.clear();
    probka(Min(10), 20, 0, 1);
    probka(Min(11), 21, 0, 1);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 0, 1));
    EXPECT_EQ(odczyty(1).size(), 7);
    EXPECT_EQ(strony(3), (QStringList{"-1/08:10/08:11"}));

    // A completed page replaces its own row and leaves the header row alone.
    sql(QStringLiteral("insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO) values (3, 7, "
                       "'2024-01-01 00:00', '2024-01-01 00:00')"));
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 7, 0));
    EXPECT_EQ(strony(3), (QStringList{"-1/08:10/08:11", "7/08:10/08:11"}));
}

TEST_F(ZapisStron, KlemposLimitsAndDeviceAlarmStatesArePerSensorOnInterleavedPages) {
    // Klempos controller 5: two sensors on bus addresses 11 and 12, samples alternating.
    czujnik(1, 5, 1, 7, 11);
    czujnik(2, 5, 2, 7, 12);
    limity(1, 1, 0, 10);
    limity(2, 1, 0, 10);
    probka(Min(0), 5, 0, 11);
    probka(Min(0), 10, 0, 12);  // at the maximum: 2
    probka(Min(1), 0, 0, 11);   // at the minimum: 1
    probka(Min(1), 10, 0, 12);  // unchanged for sensor 2 although sensor 1's row came between
    probka(Min(2), 5, 0, 11);   // all clear
    probka(Min(2), 5, 0, 12);   // all clear
    probka(Min(3), 5, 0, 99);   // no such sensor
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(5, 1, 0));
    EXPECT_EQ(alarmy(1), (QStringList{"08:01/1/0/0", "08:02/0/0/0"}));
    EXPECT_EQ(alarmy(2), (QStringList{"08:00/2/0/0", "08:02/0/0/0"}));
    EXPECT_EQ(odczyty(1).size(), 3);
    EXPECT_EQ(odczyty(2).size(), 3);

    // A ZQ controller's page carries the device's own alarm state; limits are not evaluated. The
    // next page begins in the same state: no second row.
    czujnik(3, 6, 1, 12);
    limity(3, 1, 0, 10);
    zs->memDane.clear();
    probka(Min(10), 50, 0, 1, 0);
    probka(Min(11), 50, 0, 1, 2);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(6, 1, 0));
    zs->memDane.clear();
    probka(Min(12), 50, 0, 1, 2);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(6, 2, 0));
    EXPECT_EQ(alarmy(3), (QStringList{"08:11/2/0/0"}));
}

TEST_F(ZapisStron, FailedCommitLeavesNeitherSamplesNorPageRow) {
    czujnik(1, 3, 1, 12);
    blokujZatwierdzenie();
    for (int m = 5; m < 9; ++m) probka(Min(m), 4, 0, 1);
    EXPECT_FALSE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 2, 0));
    EXPECT_FALSE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 0, 1));
    EXPECT_TRUE(odczyty(1).isEmpty());
    EXPECT_TRUE(strony(3).isEmpty());

    sql(QStringLiteral("delete from BLOKADA"));
    EXPECT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(3, 2, 0));
    EXPECT_EQ(odczyty(1).size(), 4);
    EXPECT_EQ(strony(3), (QStringList{"2/08:05/08:08"}));
}

// ---- ZigBit pages, doors and processes ----

TEST_F(ZapisStron, ZigBitSensorsAtTheSamePositionOfTwoControllersKeepTheirPagesApart) {
    czujnik(1, 2, 1, 18);
    czujnik(2, 3, 1, 18);
    probka(Min(0), 4);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiZigBit(2, 9, 0, 1));
    zs->memDane.clear();
    probka(Min(30), 6);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiZigBit(3, 9, 0, 2));
    EXPECT_EQ(strony(KluczStronCzujnika(2, 1)), (QStringList{"9/08:00/08:00"}));
    EXPECT_EQ(strony(KluczStronCzujnika(3, 1)), (QStringList{"9/08:30/08:30"}));
    EXPECT_TRUE(strony(1).isEmpty());
}

TEST_F(ZapisStron, ZigBitExcursionWithinOnePageGetsItsAllClearAndNoRepeatAcrossPages) {
    czujnik(1, 2, 1, 21);
    limity(1, 1, 0, 10);
    probka(Min(0), 5);
    probka(Min(1), 12);  // above: 2
    probka(Min(2), 13);
    probka(Min(3), 5);   // back inside: all clear, though the alarm row is not committed yet
    probka(Min(4), 15);  // above again, to the end of the page
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiZigBit(2, 1, 0, 1));
    EXPECT_EQ(alarmy(1), (QStringList{"08:01/2/0/0", "08:03/0/0/0", "08:04/2/0/0"}));
    // The next page begins still above: nothing new; a sensor without humidity stores -200000.
    zs->memDane.clear();
    probka(Min(5), 16);
    probka(Min(6), 5);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiZigBit(2, 2, 0, 1));
    EXPECT_EQ(alarmy(1), (QStringList{"08:01/2/0/0", "08:03/0/0/0", "08:04/2/0/0", "08:06/0/0/0"}));
    EXPECT_EQ(odczyty(1).last(), QStringLiteral("08:06/5/-200000"));
}

TEST_F(ZapisStron, ZigBitSampleInsidePlannedSwitchOffIsClearWithoutCommittingThePageEarly) {
    czujnik(1, 2, 1, 18);
    limity(1, 1, 0, 10);
    sql(QStringLiteral("update CZUJNIKI set WYLACZENIE_START = '2024-06-10 08:02', WYLACZENIE_KONIEC = "
                       "'2024-06-10 08:05', OPIS_WYLACZENIE = 'mycie' where NR_CZUJNIKA = 1"));
    blokujZatwierdzenie();
    probka(Min(1), 20);
    probka(Min(2), 20);  // switched off: logged, clear
    probka(Min(7), 20);
    EXPECT_FALSE(zs->ZapiszDoBazyOdczytyRejestracjiZigBit(2, 1, 0, 1));
    // The switch-off log went in by itself; the page did not.
    EXPECT_EQ(wiersze(QStringLiteral("select OPIS from WYLACZENIA_PLAN_LOG")), (QStringList{"mycie"}));
    EXPECT_TRUE(odczyty(1).isEmpty());
    sql(QStringLiteral("delete from BLOKADA"));
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiZigBit(2, 1, 0, 1));
    EXPECT_EQ(alarmy(1), (QStringList{"08:01/2/0/0", "08:02/0/0/0", "08:07/2/0/0"}));
}

TEST_F(ZapisStron, PagesInAlarmFollowThePlannedSwitchOffOfEachSample) {
    // Two sensors of a controller, every sample above the limit, over switch-offs of every kind: the
    // first sensor's own window, a window logged before, the weekly plan of the second one's group.
    czujnik(1, 2, 1, 12, 1);
    czujnik(2, 2, 2, 12, 2);
    sql(QStringLiteral("update CZUJNIKI set TYP_CZUJNIKA = 7"));
    limity(1, 1, 0, 10);
    limity(2, 1, 0, 10);
    sql(QStringLiteral("update CZUJNIKI set WYLACZENIE_START = '2024-06-10 08:20', WYLACZENIE_KONIEC = "
                       "'2024-06-10 08:40', OPIS_WYLACZENIE = 'mycie' where NR_CZUJNIKA = 1"));
    sql(QStringLiteral("insert into WYLACZENIA_PLAN_LOG (NR_CZUJNIKA, DATAS, DATAE) values (1, '2024-06-10 09:10', "
                       "'2024-06-10 09:15')"));
    sql(QStringLiteral("insert into CZUJNIKIWGRUPIE (NR_GRUPY, NR_CZUJNIKA) values (7, 2)"));
    sql(QStringLiteral("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY, DZIENS, DZIENE, DATAS, DATAE) "
                       "values (1, 7, 1, 0, 0, '1899-12-30 08:50', '1899-12-30 09:30')"));
    // The expected alarm rows: a row at each change of the state each sample gets by the check made
    // for it alone.
    TDMwatek wzor;
    wzor.Otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    QStringList oczekiwane[2];
    int poprzedni[2] = {0, 0};
    for (int m = 0; m < 120; ++m)
        for (int nr = 1; nr <= 2; ++nr) {
            probka(Min(m), 12 + m % 3, 0, nr);
            const int stan = wzor.SprawdzPlanowaneWylaczeniaCzuj(nr, Min(m)) ? 0 : 2;
            if (stan != poprzedni[nr - 1]) oczekiwane[nr - 1] << QStringLiteral("%1/%2/0/0").arg(Min(m).toString("hh:mm")).arg(stan);
            poprzedni[nr - 1] = stan;
        }
    wzor.ZamknijBaze();
    ASSERT_EQ(oczekiwane[0].size(), 5);
    ASSERT_EQ(oczekiwane[1].size(), 3);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiKLEMPOS(2, 1, 0));
    EXPECT_EQ(alarmy(1), oczekiwane[0]);
    EXPECT_EQ(alarmy(2), oczekiwane[1]);
    EXPECT_EQ(wiersze(QStringLiteral("select OPIS from WYLACZENIA_PLAN_LOG where OPIS is not null")), (QStringList{"mycie"}));
}

TEST_F(ZapisStron, DoorEventsStoredOnceAndProcessTableAnalysed) {
    czujnik(1, 2, 1, 18);
    zs->tAlarmDrzwi = {{Min(3), 0}, {Min(1), 1}};
    ASSERT_TRUE(zs->ZapiszDoBazyAlarmyZigBit(1));
    ASSERT_TRUE(zs->ZapiszDoBazyAlarmyZigBit(1));
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS, DRZWI from DRZWI_RADIO order by CZAS")),
              (QStringList{"08:01/1", "08:03/0"}));

    // Record 3 starts a process, record 2 ends it; record 5 is an end before its start.
    QByteArray tabela(128, '\0');
    const auto rekord = [&](int k, int rodzaj, int godz, int min) {
        const int o = 8 * (k - 1);
        const int b[] = {rodzaj, 24, 10, 6, godz, min};
        for (int i = 0; i < 6; ++i) tabela[o + i] = char(b[i]);
    };
    rekord(3, 1, 9, 0);
    rekord(2, 2, 11, 30);
    rekord(6, 1, 14, 0);
    rekord(5, 2, 13, 0);
    rekord(7, 1, 25, 0);  // no such hour
    const auto procesy = [&] {
        return wiersze(QStringLiteral("select DATA_START, DATA_END from PROCESY order by DATA_START"));
    };
    zs->AnalizujProcesy(1, tabela);
    EXPECT_EQ(procesy(), (QStringList{"09:00/11:30", "14:00/"}));
    zs->AnalizujProcesy(1, tabela);
    EXPECT_EQ(procesy(), (QStringList{"09:00/11:30", "14:00/"}));
    // A table holding only an end closes the newest open process.
    QByteArray koniec(128, '\0');
    const int b[] = {2, 24, 10, 6, 15, 0};
    for (int i = 0; i < 6; ++i) koniec[i] = char(b[i]);
    zs->AnalizujProcesy(1, koniec);
    EXPECT_EQ(procesy(), (QStringList{"09:00/11:30", "14:00/15:00"}));
}

// ---- networked recorders ----

TEST_F(ZapisStron, NetworkedRecordsFindTheirSensorByThePositionRuleInBothVariants) {
    // Serial 777 on two sensors of controller 4, at positions 5 and 37.
    czujnik(1, 4, 5, 24);
    czujnik(2, 4, 37, 28);
    sql(QStringLiteral("update CZUJNIKI set NUMER_SERYJNY = '777'"));
    struct {
        int indeks;
        int sensor;  // 0: none
    } const przypadki[] = {{10, 1}, {40, 2}, {63, 0}};
    int rekord = 100;
    for (const auto& p : przypadki) {
        zs->memDane.clear();
        probka(Min(rekord - 100), 3, 0, 777, 0, p.indeks);
        ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiOmnibloc(4, rekord, 0, 777));
        ++rekord;
    }
    EXPECT_EQ(odczyty(1), (QStringList{"08:00/3/-200000"}));
    EXPECT_EQ(odczyty(2), (QStringList{"08:01/3/-200000"}));
    EXPECT_EQ(strony(KluczStronCzujnika(4, 5)), (QStringList{"100/08:00/08:00"}));
    EXPECT_EQ(strony(KluczStronCzujnika(4, 37)), (QStringList{"101/08:01/08:01"}));

    // A batch of both sensors, out of order: the same rule, one page row.
    zs->memDane.clear();
    probka(Min(20), 7, 0, 777, 0, 40);
    probka(Min(20), 8, 0, 777, 0, 10);
    probka(Min(21), 9, 0, 777, 0, 40);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiOmniblocPavona(4, 200, 0));
    EXPECT_EQ(odczyty(1).size(), 2);
    EXPECT_EQ(odczyty(2), (QStringList{"08:01/3/-200000", "08:20/7/-200000", "08:21/9/-200000"}));
}

TEST_F(ZapisStron, DownloadWindowRecordsFindTheirSensorByThePositionRuleFromThePreloadedSensors) {
    czujnik(1, 4, 5, 24);
    czujnik(2, 4, 37, 28);
    sql(QStringLiteral("update CZUJNIKI set NUMER_SERYJNY = '777'"));
    // The two channels of one radio sensor at position 12.
    czujnik(3, 4, 12, 31);
    czujnik(4, 4, 12, 31);
    sql(QStringLiteral("update CZUJNIKI set NUMER_URZADZENIA = '1' where NR_CZUJNIKA = 3"));
    sql(QStringLiteral("update CZUJNIKI set NUMER_URZADZENIA = '2' where NR_CZUJNIKA = 4"));
    zs->WczytajCzujnikiCentralki(4);
    struct {
        int indeks, adresrs;
        int sensor;  // 0: none
    } const przypadki[] = {{10, 777, 1}, {40, 777, 2}, {63, 777, 0}, {-1, 5, 1}, {-2, 12, 3}, {-3, 12, 4}};
    int rekord = 100;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.indeks);
        zs->memDane.clear();
        probka(Min(rekord - 100), rekord - 100, 0, p.adresrs, 0, p.indeks);
        ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiOmnibloc2(4, rekord, 0, p.adresrs));
        const QString czas = Min(rekord - 100).toString(QStringLiteral("hh:mm"));
        for (int nr = 1; nr <= 4; ++nr)
            EXPECT_EQ(odczyty(nr).contains(QStringLiteral("%1/%2/-200000").arg(czas).arg(rekord - 100)), nr == p.sensor)
                << nr;
        const QStringList strona = wiersze(QStringLiteral("select NR_CZUJNIKA from STRONY where NR_STRONY = %1").arg(rekord));
        EXPECT_EQ(strona, p.sensor ? QStringList{QString::number(KluczStronCzujnika(4, p.sensor == 2 ? 37 : p.sensor == 1 ? 5 : 12))}
                                   : QStringList{});
        ++rekord;
    }
    // A two-channel record (second channel first, as decoded): each row on its own channel's sensor.
    zs->memDane.clear();
    probka(Min(30), 2.5, 0, 12, 0, -3);
    probka(Min(30), 1.5, 0, 12, 0, -2);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiOmnibloc2(4, 130, 0, 12));
    EXPECT_TRUE(odczyty(3).contains(QStringLiteral("08:30/1.5/-200000")));
    EXPECT_TRUE(odczyty(4).contains(QStringLiteral("08:30/2.5/-200000")));
}

TEST_F(ZapisStron, DownloadWindowRecordsWriteAlarmRowsOnlyOnAChangeOfTheSensorsStates) {
    czujnik(2, 4, 37, 28);
    sql(QStringLiteral("update CZUJNIKI set NUMER_SERYJNY = '777'"));
    limity(2, 1, 0, 25);
    zs->WczytajCzujnikiCentralki(4);
    const auto rekord = [&](int nr, int minuta, double t) {
        zs->memDane.clear();
        probka(Min(minuta), t, 0, 777, 0, 40);
        return zs->ZapiszDoBazyOdczytyRejestracjiOmnibloc2(4, nr, 0, 777);
    };
    // One sample a record: the states carry over from the sensor's latest alarm row.
    ASSERT_TRUE(rekord(1, 0, 20));
    ASSERT_TRUE(rekord(2, 1, 30));
    ASSERT_TRUE(rekord(3, 2, 31));
    ASSERT_TRUE(rekord(4, 3, 20));
    ASSERT_TRUE(rekord(3, 2, 31));  // the same record again
    EXPECT_EQ(alarmy(2), (QStringList{"08:01/2/0/0", "08:03/0/0/0"}));
    EXPECT_EQ(odczyty(2).size(), 4);
}

TEST_F(ZapisStron, NetworkedSamplesThinnedToLongRecordingIntervals) {
    czujnik(1, 4, 1, 24);
    sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 300"));
    for (int m = 0; m < 600; m += 15) probka(Min(m), 5, 0, 1, 0, -1);
    ASSERT_TRUE(zs->ZapiszDoBazyOdczytyRejestracjiOmnibloc(4, 1, 0, 1));
    EXPECT_EQ(odczyty(1), (QStringList{"08:00/5/-200000", "13:00/5/-200000"}));
}

// ---- radio pages ----

TEST_F(ZapisStron, RadioFlashPageFirstImportSetsCountersAndRevisitStoresFromItsLastSample) {
    czujnik(1, 2, 3, 5);
    const int klucz = KluczStronCzujnika(2, 3);
    for (int m = 0; m < 4; ++m) probka(Min(m), 4 + m, 50);
    bool pierwsza = false;
    ASSERT_TRUE(zs->ZapiszStroneRadio(1, klucz, 5, false, pierwsza));
    EXPECT_TRUE(pierwsza);
    EXPECT_EQ(wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI where NR_CZUJNIKA = 1")),
              (QStringList{"-4/5"}));
    EXPECT_EQ(strony(klucz), (QStringList{"-1/08:00/08:03"}));

    zs->memDane.clear();
    for (int m = 0; m < 6; ++m) probka(Min(m), 20, 50);
    pierwsza = false;
    ASSERT_TRUE(zs->ZapiszStroneRadio(1, klucz, 5, false, pierwsza));
    EXPECT_FALSE(pierwsza);
    EXPECT_EQ(odczyty(1), (QStringList{"08:00/4/50", "08:01/5/50", "08:02/6/50", "08:03/7/50", "08:04/20/50",
                                       "08:05/20/50"}));
    EXPECT_EQ(strony(klucz), (QStringList{"-1/08:00/08:05"}));
}

TEST_F(ZapisStron, RadioDataPageThinsToTheRecordingStepAndAlarmBitsWriteRows) {
    czujnik(1, 2, 3, 5);
    sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 3, JEDN_TEMP = 1"));
    limity(1, 1, 0, 100);
    sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, '2024-06-10 07:53', 1)"));
    for (int m = 0; m < 8; ++m) probka(Min(m), 20, 0, 0, m == 4 ? 1 : 0);
    bool pierwsza = false;
    ASSERT_TRUE(zs->ZapiszStroneRadio(1, KluczStronCzujnika(2, 3), 4, true, pierwsza));
    // 7 minutes after the stored one: k = 9 at 08:02, then every third row; 20 degrees as 68 F.
    EXPECT_EQ(odczyty(1), (QStringList{"07:53/1/", "08:02/68/-200000", "08:05/68/-200000"}));
    EXPECT_EQ(alarmy(1), (QStringList{"08:04/0/0/1", "08:05/0/0/0"}));
    EXPECT_EQ(strony(KluczStronCzujnika(2, 3)), (QStringList{"4/08:00/08:07"}));
}

TEST_F(ZapisStron, RadioPageStoppedInTheMiddleCommitsNothing) {
    czujnik(1, 2, 3, 5);
    int wiersz = 0;
    ZapisyStron przerywany(dm, [&] { return ++wiersz > 2; });
    for (int m = 0; m < 5; ++m) {
        WierszDanych w;
        w.czas = Min(m);
        w.temp = 3;
        przerywany.memDane.push_back(w);
    }
    bool pierwsza = false;
    EXPECT_FALSE(przerywany.ZapiszStroneRadio(1, KluczStronCzujnika(2, 3), 4, true, pierwsza));
    EXPECT_TRUE(odczyty(1).isEmpty());
    EXPECT_TRUE(strony(KluczStronCzujnika(2, 3)).isEmpty());
}

// ---- the upgrade of the page keys ----

TEST_F(ZapisStron, UpgradeMovesPagesOfRadioSensorsUnderControllerAndPosition) {
    // Radio sensors 1 (controller 2) and 2 (controller 3) both at position 1; a ZigBit at 4; a ZQ
    // controller 4 whose pages share that number.
    czujnik(1, 2, 1, 5);
    czujnik(2, 3, 1, 6);
    czujnik(3, 7, 4, 18);
    czujnik(4, 4, 1, 12);
    for (const char* w : {"(1, -1)", "(1, 8)", "(4, 2)", "(9, 3)"})
        sql(QStringLiteral("insert into STRONY (NR_CZUJNIKA, NR_STRONY) values %1").arg(QLatin1String(w)));
    sql(QStringLiteral("update MY_STRINGS set VALUE_STR = '31' where VALUE_NAME = 'DB_VERSION'"));
    // The page-key steps alone: a later step removes pages of controllers no longer stored, and this
    // fixture stores none.
    for (int krok = 32; krok <= 35; ++krok) ASSERT_TRUE(AktualizujBazeDoWersji(baza, krok));
    const auto klucze = wiersze(QStringLiteral("select NR_CZUJNIKA, NR_STRONY from STRONY order by 1, 2"));
    EXPECT_EQ(klucze, (QStringList{"4/2", "9/3", "2000001/-1", "2000001/8"}));
}

}  // namespace
