// The polling thread's page downloads of the paged controllers with the simulator and a driven
// clock: nothing in the first cycle after start-up, the current and the completed page stored from
// the second, the counters of the controller's sensors moved only after the page is committed, the
// wrap at the top of each family's memory, a failed store read again and stored once, and a radio
// page cut in its last byte stored with all its samples before its counter moves.

#include "stanowiskoprzepytywania.h"
#include "rekordytestowe.h"

#include "flagiodczytu.h"
#include "kluczstron.h"
#include "modelklempos.h"
#include "modelomnibloc.h"
#include "modelradio.h"
#include "modelzq.h"
#include "stronywatku.h"
#include "wierszebazy.h"
#include "zapisystron.h"

namespace {

constexpr int AdresZQ = 3, AdresKlempos = 4, AdresRadio1 = 2, AdresRadio2 = 5;

class WatekStrony : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        zq = std::make_shared<devsim::ModelZQ>();
        devsim::StanZQ s;
        s.nrSeryjny = 1000;
        zq->dodaj(AdresZQ, s);
        kl = std::make_shared<devsim::ModelKlempos>();
        kl->dodaj(AdresKlempos, devsim::StanKlempos{});
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{zq, kl, model}));
        UstawieniaStron().przerwaWymianyMs = 0;
        PrzerwaProbkiStron() = 0;
        AutomatycznyOdczytRejestracji = true;
    }
    void TearDown() override {
        UstawieniaStron().przerwaWymianyMs = 100;
        PrzerwaProbkiStron() = 10;
        StanowiskoPrzepytywania::TearDown();
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm"));
        tr.commit();
        w.replaceInStrings(QStringLiteral("-2e+05"), QStringLiteral("-200000"));
        return w;
    }
    QStringList odczyty(int nr) {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = %1 "
                                      "order by CZAS_ODCZYTU").arg(nr));
    }
    QStringList liczniki() {
        return wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI order by NR_CZUJNIKA"));
    }
    void licznik(int ostatnia, int aktualna) {
        sql(QStringLiteral("update CZUJNIKI set NR_STRONY = %1, AKTUALNA_STRONA = %2").arg(ostatnia).arg(aktualna));
    }
    // Commits of transactions that hold a reading at the time fail until odblokuj().
    void blokujZatwierdzenie(const char* czasOdczytu) {
        sql(QStringLiteral("create exception BLOKADA_ZATWIERDZENIA 'blokada'"));
        sql(QStringLiteral("create table BLOKADA (X integer)"));
        sql(QStringLiteral("insert into BLOKADA values (1)"));
        sql(QStringLiteral("create trigger NIE_ZATWIERDZAJ on transaction commit as begin "
                           "if (exists(select 1 from BLOKADA) and exists(select 1 from ODCZYTY where "
                           "CZAS_ODCZYTU = '%1')) then exception BLOKADA_ZATWIERDZENIA; end")
                .arg(QString::fromLatin1(czasOdczytu)));
    }
    void odblokuj() { sql(QStringLiteral("delete from BLOKADA")); }
    // A cycle after the first one since start-up.
    bool cykl() {
        stan.PierwszyOdczytPoUrucomieniu = false;
        odbior.lista.clear();
        return przebieg(true, 1, 0, 120000);
    }

    std::shared_ptr<devsim::ModelZQ> zq;
    std::shared_ptr<devsim::ModelKlempos> kl;
};

const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

// A radio sensor's flash page in the older header format: the time of its only sample, humidity,
// temperature in tenths and the page number; the data area is empty.
QByteArray StronaRadio(const QDateTime& c, int wilg, int16_t temp, int nr) {
    QByteArray p(512, '\0');
    const int b[] = {c.time().hour(), c.date().day(), c.date().month(), c.date().year() - 2000, c.time().minute(),
                     wilg, uint16_t(temp) & 0xFF, uint16_t(temp) >> 8, nr >> 8, nr & 0xFF};
    for (int i = 0; i < 10; ++i) p[i] = char(uint8_t(b[i]));
    return p;
}

TEST_F(WatekStrony, ZQPagesStoredFromTheSecondCycleAndCountersMovedForTheWholeController) {
    centralka(1, 6, AdresZQ);
    czujnik(1, 12, 0, 1, 1);
    czujnik(2, 12, 0, 1, 2);
    licznik(5, 5);
    zq->zmien(AdresZQ, [](devsim::StanZQ& s) {
        s.strona = 6;
        s.probka = 1;
        s.strony[5] = StronaRejestratora(2, rano, 10, {{1, 40}, {2, 50}, {1, 41}, {2, 51}});
        s.strony[6] = StronaRejestratora(2, rano.addSecs(3600), 10, {{1, 60}, {2, 70}});
    });
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));  // the first cycle after start-up downloads nothing
    EXPECT_TRUE(odczyty(1).isEmpty());

    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(1), (QStringList{"06:00/4", "06:10/4.1", "07:00/6"}));
    EXPECT_EQ(odczyty(2), (QStringList{"06:00/5", "06:10/5.1", "07:00/7"}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_STRONY, CZAS_OD, CZAS_DO from STRONY where NR_CZUJNIKA = 1 "
                                     "order by NR_STRONY")),
              (QStringList{"-1/07:00/07:00", "5/06:00/06:10"}));
    EXPECT_EQ(liczniki(), (QStringList{"6/6", "6/6"}));
}

TEST_F(WatekStrony, AnExcursionEndingOnTheCurrentPageGetsItsAllClearRow) {
    // Pages are stored in page order: the completed page (rising above the upper limit at 6:05)
    // before the current page (back in range at 7:00).
    centralka(1, 2, AdresKlempos);
    czujnik(1, 7, 0, 1, 1);
    sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = 0, ALARM_T_MAX = 25"));
    licznik(5, 5);
    kl->zmien(AdresKlempos, [](devsim::StanKlempos& s) {
        s.strona = 6;
        s.strony[5] = StronaRejestratora(2, rano, 5, {{1, 100}, {1, 300}});
        s.strony[6] = StronaRejestratora(2, rano.addSecs(3600), 5, {{1, 120}});
    });
    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(1), (QStringList{"06:00/10", "06:05/30", "07:00/12"}));
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS_ALARMU, TEMP from ALARMY where NR_CZUJNIKA = 1 order by 1")),
              (QStringList{"06:05/2", "07:00/0"}));
    EXPECT_EQ(liczniki(), QStringList{"6/6"});
}

TEST_F(WatekStrony, CountersWrapAtTheTopOfEachFamilysMemory) {
    struct {
        const char* rodzina;
        int typCentralki, typCzujnika, adres, przesuniecie;
        int ostatnia, poZawinieciu;
    } const przypadki[] = {
        {"ZQ", 6, 12, AdresZQ, 2, 4095, 0},
        {"Klempos", 2, 7, AdresKlempos, 2, 4095, 1},
    };
    int nrCentralki = 1;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzina);
        sql(QStringLiteral("delete from CZUJNIKI"));
        centralka(nrCentralki, p.typCentralki, p.adres);
        czujnik(nrCentralki, p.typCzujnika, 0, nrCentralki, 1);
        licznik(p.ostatnia, p.ostatnia);
        const QByteArray pelna = StronaRejestratora(p.przesuniecie, rano, 5, {{1, 10}});
        const QByteArray biezaca = StronaRejestratora(p.przesuniecie, rano.addSecs(600), 5, {{1, 20}});
        const auto ustaw = [&](auto& s) {
            s.strona = uint16_t(p.poZawinieciu);
            s.strony[p.ostatnia] = pelna;
            s.strony[p.poZawinieciu] = biezaca;
        };
        if (p.adres == AdresZQ)
            zq->zmien(p.adres, ustaw);
        else
            kl->zmien(p.adres, ustaw);
        ASSERT_TRUE(cykl());
        EXPECT_EQ(liczniki(), (QStringList{QStringLiteral("%1/%1").arg(p.poZawinieciu)}));
        EXPECT_EQ(odczyty(nrCentralki), (QStringList{"06:00/1", "06:10/2"}));
        ++nrCentralki;
    }
}

TEST_F(WatekStrony, FailedStoreLeavesTheCounterAndTheNextCycleStoresThePageOnce) {
    centralka(1, 6, AdresZQ);
    czujnik(1, 12, 0, 1, 1);
    licznik(5, 5);
    zq->zmien(AdresZQ, [](devsim::StanZQ& s) {
        s.strona = 6;
        s.strony[5] = StronaRejestratora(2, rano, 10, {{1, 40}, {1, 41}});
        s.strony[6] = StronaRejestratora(2, rano.addSecs(3600), 10, {{1, 60}});
    });
    blokujZatwierdzenie("2024-06-10 06:10:00");
    ASSERT_TRUE(cykl());
    EXPECT_EQ(liczniki(), (QStringList{"5/5"}));
    EXPECT_EQ(odczyty(1), (QStringList{"07:00/6"})) << "the current page went in by itself";
    EXPECT_TRUE(wiersze(QStringLiteral("select NR_STRONY from STRONY where NR_STRONY = 5")).isEmpty());

    odblokuj();
    ASSERT_TRUE(cykl());
    EXPECT_EQ(liczniki(), (QStringList{"6/6"}));
    EXPECT_EQ(odczyty(1), (QStringList{"06:00/4", "06:10/4.1", "07:00/6"}));
}

TEST_F(WatekStrony, RadioSensorsAtTheSamePositionOfTwoControllersWalkTheirOwnPages) {
    auto r1 = std::make_shared<devsim::ModelRadio>();
    auto r2 = std::make_shared<devsim::ModelRadio>();
    devsim::StanRadio a, b;
    a.flash[1] = StronaRadio(rano.addSecs(3600), 50, 215, 5);
    a.strony[{1, 4}] = StronaRadio(rano, 50, 100, 4);
    b.flash[1] = StronaRadio(rano.addSecs(4200), 60, 300, 9);
    b.strony[{1, 8}] = StronaRadio(rano.addSecs(600), 60, 200, 8);
    r1->dodaj(AdresRadio1, a);
    r2->dodaj(AdresRadio2, b);
    sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{r1, r2}));
    centralka(1, 1, AdresRadio1);
    centralka(2, 1, AdresRadio2);
    czujnik(1, 5, 0, 1, 1);
    czujnik(2, 5, 0, 2, 1);
    sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 1, JEDN_TEMP = 0"));
    QDir(sciezka(".")).mkpath("data");

    // First visit: the page each sensor still writes, and counters to walk back from below it.
    ASSERT_TRUE(cykl());
    EXPECT_EQ(liczniki(), (QStringList{"-4/5", "-8/9"}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, NR_STRONY, CZAS_OD from STRONY order by 1, 2")),
              (QStringList{"1000001/-1/07:00", "2000001/-1/07:10"}));
    // Then one earlier page each.
    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(1), (QStringList{"06:00/10", "07:00/21.5"}));
    EXPECT_EQ(odczyty(2), (QStringList{"06:10/20", "07:10/30"}));
    EXPECT_EQ(liczniki(), (QStringList{"-3/5", "-7/9"}));
    // The data page answer in its file, upper-case hexadecimal, then a line holding one blank.
    QFile f(sciezka(QStringLiteral("data/1000001.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linie = f.readAll().split('\n');
    ASSERT_EQ(linie.size(), 3);
    EXPECT_EQ(linie[0].size(), 540 * 3 + 1);
    EXPECT_TRUE(linie[0].startsWith("02 46 12 "));
    EXPECT_EQ(linie[1], " \r");
    // Page 3 is not in the first controller: its counter goes past the highest stored page, not
    // beyond the current one.
    ASSERT_TRUE(cykl());
    EXPECT_EQ(liczniki(), (QStringList{"5/5", "9/9"}));
}

TEST_F(WatekStrony, RadioPageEndingInATwoByteCodeIsStoredWholeAndThenPassed) {
    // Page 4 runs from 20:00 the day before, one sample a minute up to byte 510 (04:21); its last
    // byte begins a two-byte code.
    const QDateTime wieczor(QDate(2024, 6, 9), QTime(20, 0));
    QByteArray strona4 = StronaRadio(wieczor, 50, 100, 4);
    for (int i = 10; i < 511; ++i) strona4[i] = char(0x01);
    strona4[511] = char(0x80);
    auto r = std::make_shared<devsim::ModelRadio>();
    devsim::StanRadio a;
    a.flash[1] = StronaRadio(rano, 50, 215, 5);
    a.strony[{1, 4}] = strona4;
    r->dodaj(AdresRadio1, a);
    sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{r}));
    centralka(1, 1, AdresRadio1);
    czujnik(1, 5, 0, 1, 1);
    sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 1, JEDN_TEMP = 0"));
    QDir(sciezka(".")).mkpath("data");
    const auto strony4 = [this] {
        return wiersze(QStringLiteral("select CZAS_OD, CZAS_DO from STRONY where NR_STRONY = 4"));
    };
    const auto odczyty4 = [this] {
        return wiersze(QStringLiteral("select count(*), min(CZAS_ODCZYTU), max(CZAS_ODCZYTU) from ODCZYTY "
                                      "where NR_CZUJNIKA = 1 and CZAS_ODCZYTU < '2024-06-10 05:00:00'"));
    };
    ASSERT_TRUE(cykl());  // the current page, and counters to walk back from page 4
    ASSERT_EQ(liczniki(), (QStringList{"-4/5"}));

    // While page 4's rows cannot be committed, its counter stays and nothing marks it faulty.
    blokujZatwierdzenie("2024-06-10 04:21:00");
    ASSERT_TRUE(cykl());
    EXPECT_EQ(liczniki(), (QStringList{"-4/5"}));
    EXPECT_TRUE(strony4().isEmpty());
    EXPECT_EQ(odczyty4(), (QStringList{"0//"}));

    odblokuj();
    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty4(), (QStringList{"502/20:00/04:21"}));
    EXPECT_EQ(strony4(), (QStringList{"20:00/04:21"}));
    EXPECT_EQ(liczniki(), (QStringList{"-3/5"}));
}

// A wired sample record of a networked recorder: time, look-up byte, serial number, humidity and
// temperature words (tenths, low byte first).
QByteArray RekordSieciowy(const QDateTime& c, int numerSeryjny, int temp) {
    QByteArray r(64, '\0');
    const int b[] = {1, c.time().second(), c.time().minute(), c.time().hour(), c.date().day(), c.date().month(),
                     c.date().year() - 2000};
    for (int i = 0; i < 7; ++i) r[i] = char(uint8_t(b[i]));
    r[13] = 0;
    r[14] = char(numerSeryjny & 0xFF);
    r[15] = char(numerSeryjny >> 8);
    r[16] = char(uint8_t(-3000 & 0xFF));
    r[17] = char(uint8_t((-3000 >> 8) & 0xFF));
    r[18] = char(temp & 0xFF);
    r[19] = char((temp >> 8) & 0xFF);
    return r;
}

TEST_F(WatekStrony, NetworkedRecorderRecordsStoredOneByOneUpToTheRecordersNumber) {
    omni->zmien([](devsim::StanOmnibloc& s) {
        s.numerRejestracji = 13;
        s.przewodowe[0] = devsim::CzujnikPrzewodowyOmnibloc{};
        s.przewodowe[0].temperatura = 40;
        for (int r = 10; r <= 12; ++r) s.rekordy[uint32_t(r)] = RekordSieciowy(rano.addSecs(60 * r), 0x1234, 10 * r);
    });
    sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{omni}));
    centralka(1, 12, AdresOmnibloc, 1, 40);
    czujnik(1, 24, 0, 1, 1);
    sql(QStringLiteral("update CZUJNIKI set NUMER_SERYJNY = '4660', NR_STRONY = 10, AKTUALNA_STRONA = 10"));
    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(1), (QStringList{"06:10/10", "06:11/11", "06:12/12"}));
    EXPECT_EQ(liczniki(), (QStringList{"13/13"}));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_STRONY from STRONY where NR_CZUJNIKA = %1 order by 1")
                          .arg(KluczStronCzujnika(1, 1))),
              (QStringList{"10", "11", "12"}));
}

TEST_F(WatekStrony, SilentControllerLeavesTheCounters) {
    centralka(1, 6, 30);  // nobody answers there
    czujnik(1, 12, 0, 1, 1);
    licznik(5, 6);
    ASSERT_TRUE(cykl());
    EXPECT_EQ(liczniki(), (QStringList{"5/6"}));
    EXPECT_TRUE(wiersze(QStringLiteral("select * from STRONY")).isEmpty());
}

}  // namespace
