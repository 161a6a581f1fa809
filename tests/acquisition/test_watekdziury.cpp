// Gap re-reads of old radio controllers by the real polling thread against the simulator: the gap
// is chosen while the list is built, asked from the controller from the computed time, and the
// answer stored on the thread's connection with the gap rows moved; an answer without samples only
// raises the gap's counter so the next cycle asks further on.

#include "stanowiskoprzepytywania.h"

#include "flagiodczytu.h"
#include "modelradio.h"
#include "wierszebazy.h"

namespace {

constexpr int AdresRadio = 2;

// The 159 data bytes of a gap answer: two bytes not read, the first sample's time, the sample flag,
// the status, then 50 samples (tenths of a degree high byte first, whole per cent).
QByteArray DaneDziury(const QDateTime& od, int16_t temp, bool probki = true) {
    QByteArray d(159, '\0');
    const int b[] = {od.date().year() - 2000, od.date().month(), od.date().day(), od.time().hour(), od.time().minute()};
    for (int i = 0; i < 5; ++i) d[2 + i] = char(b[i]);
    d[7] = char(probki ? 1 : 0);
    for (int i = 0; i < 50; ++i) {
        d[9 + 3 * i] = char(uint16_t(temp) >> 8);
        d[10 + 3 * i] = char(temp & 0xFF);
        d[11 + 3 * i] = char(50);
    }
    return d;
}

class WatekDziury : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        radio = std::make_shared<devsim::ModelRadio>();
        radio->dodaj(AdresRadio);
        sim.ustawModel(radio);
        AutomatycznyOdczytRejestracji = true;
        stan.StaraCentralkaRadiowa = true;
        centralka(1, 1, AdresRadio);
        czujnik(1, 5, 0, 1, 1);
        sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 5, JEDN_TEMP = 0"));
        for (const char* c : {"2024-06-10 07:00:00", "2024-06-10 09:00:00"})
            sql(QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) values (1, '%1', 5, 50)")
                    .arg(QLatin1String(c)));
        sql(QStringLiteral("insert into DZIURY (NR_CZUJNIKA, CZAS_ODCZYTU, SPRAWDZONE) values (1, '2024-06-10 07:00:00', 0)"));
    }
    void TearDown() override {
        stan.StaraCentralkaRadiowa = false;
        StanowiskoPrzepytywania::TearDown();
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    QStringList dziury() {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, SPRAWDZONE from DZIURY order by CZAS_ODCZYTU"));
    }
    bool cykl() {
        stan.PierwszyOdczytPoUrucomieniu = false;
        sim.wyczyscOdebrane();
        return przebieg(true, 1, 0, 120000);
    }
    // The data of the gap requests the controller got.
    QList<QByteArray> zapytaniaDziury() const {
        QList<QByteArray> w;
        for (const QByteArray& z : sim.odebrane())
            if (z.size() == 15 && uint8_t(z[1]) == 'F' && uint8_t(z[2]) == 0x00) w << z.mid(5, 8).toHex(' ');
        return w;
    }

    std::shared_ptr<devsim::ModelRadio> radio;
};

}  // namespace

TEST_F(WatekDziury, GapAskedFromItsComputedTimeAndTheAnswerFillsIt) {
    radio->zmien(AdresRadio, [](devsim::StanRadio& s) { s.dziura = DaneDziury(QDateTime(QDate(2024, 6, 10), QTime(7, 20)), 200); });
    ASSERT_TRUE(cykl());
    // Two hours to the next reading: four half-hour steps of the 5-minute interval, 20 minutes on.
    EXPECT_EQ(zapytaniaDziury(), QList<QByteArray>{"00 01 18 06 0a 07 14 32"});
    QStringList oczekiwane{"07:00/5"};
    for (int m = 20; m <= 65; m += 5) oczekiwane << QTime(7, 0).addSecs(60 * m).toString("hh:mm") + "/20";
    oczekiwane << "09:00/5";
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY order by CZAS_ODCZYTU")), oczekiwane);
    // The pause before the re-read samples and the one after them stay gaps.
    EXPECT_EQ(dziury(), (QStringList{"07:00/0", "08:05/0"}));
}

TEST_F(WatekDziury, AnAnswerWithoutSamplesMovesTheGapsCounterOn) {
    radio->zmien(AdresRadio, [](devsim::StanRadio& s) {
        s.dziura = DaneDziury(QDateTime(QDate(2024, 6, 10), QTime(7, 20)), 200, false);
    });
    ASSERT_TRUE(cykl());
    EXPECT_EQ(dziury(), QStringList{"07:00/4"});
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from ODCZYTY")), QStringList{"2"});
    // The next cycle asks 20 minutes further on.
    ASSERT_TRUE(cykl());
    EXPECT_EQ(zapytaniaDziury(), QList<QByteArray>{"00 01 18 06 0a 07 28 32"});
    EXPECT_EQ(dziury(), QStringList{"07:00/8"});
}

TEST_F(WatekDziury, NothingIsAskedWithTheNewerControllersOrFromANetworkClient) {
    radio->zmien(AdresRadio, [](devsim::StanRadio& s) { s.dziura = DaneDziury(QDateTime(QDate(2024, 6, 10), QTime(7, 20)), 200); });
    stan.PierwszyOdczytPoUrucomieniu = false;
    ASSERT_TRUE(przebieg(true, 2, 0, 120000));
    EXPECT_TRUE(zapytaniaDziury().isEmpty());
    stan.StaraCentralkaRadiowa = false;
    ASSERT_TRUE(cykl());
    EXPECT_TRUE(zapytaniaDziury().isEmpty());
    EXPECT_EQ(dziury(), QStringList{"07:00/0"});
}
