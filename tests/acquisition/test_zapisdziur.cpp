// The gap store of old radio controllers on a real checked database: an answer to a gap re-read
// becomes readings every interval, alarm changes and gap rows; answers with a wrong length or time
// store nothing; and the gap bookkeeping opens a gap only where the next reading is later than an
// interval and half a minute.

#include "bazatestowa.h"
#include "wierszebazy.h"
#include "zapisyradiowe.h"
#include "zegar.h"

namespace {

const QDateTime t0(QDate(2024, 6, 10), QTime(8, 0));

// A gap re-read answer: the 14 header bytes with the first sample's time, the samples (tenths of a
// degree, whole per cent) and two check bytes (not verified by the store).
QByteArray Odpowiedz(const QDateTime& start, const std::vector<std::pair<int16_t, uint8_t>>& probki, uint8_t flaga = 1,
                     uint8_t status = 0) {
    QByteArray o;
    o.append(char(2)).append('F').append(char(0));
    o.append(2, '\0');  // length, set below
    o.append(2, '\0');
    o.append(char(start.date().year() - 2000)).append(char(start.date().month())).append(char(start.date().day()));
    o.append(char(start.time().hour())).append(char(start.time().minute()));
    o.append(char(flaga)).append(char(status));
    for (const auto& [t, h] : probki) o.append(char(uint16_t(t) >> 8)).append(char(t & 0xFF)).append(char(h));
    o.append(2, '\0');
    o[3] = char(o.size() >> 8);
    o[4] = char(o.size() & 0xFF);
    return o;
}

class ZapisDziur : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        Zegar::ustaw(QDateTime(QDate(2024, 6, 11), QTime(12, 0)));
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, PODLDOCENTRLI, AKTYWNY, "
            "COILEREJESTRACJA, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, ALARM_H_AKTYWNY, ALARM_H_MIN, ALARM_H_MAX, "
            "JEDN_TEMP) values (3, 1, 4, 5, 1, 1, 5, 1, 0, 25, 1, 30, 80, 0)");
    }
    void TearDown() override {
        baza.zamknij();
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }
    void sql(const QString& s) { baza.wykonajBezposrednio(s); }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm:ss"));
        tr.commit();
        w.replaceInStrings(QStringLiteral("-2e+05"), QStringLiteral("-200000"));
        w.replaceInStrings(QStringLiteral("-3e+05"), QStringLiteral("-300000"));
        return w;
    }
    QStringList odczyty() {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where NR_CZUJNIKA = 3 "
                                      "order by CZAS_ODCZYTU"));
    }
    QStringList alarmy() {
        return wiersze(QStringLiteral("select CZAS_ALARMU, TEMP, WILGOTNOSC from ALARMY where NR_CZUJNIKA = 3 "
                                      "order by CZAS_ALARMU"));
    }
    QStringList dziury() {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, SPRAWDZONE from DZIURY where NR_CZUJNIKA = 3 "
                                      "order by CZAS_ODCZYTU"));
    }
    void odczyt(const QDateTime& c) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Edycja);
        ZapytanieBazy q(tr, QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) "
                                           "values (3, :c, 5, 50)"));
        q.ustawParametr(QStringLiteral("c"), c);
        q.wykonaj();
        tr.commit();
    }
    void oznacz(int coIle, const QDateTime& c) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Edycja);
        OznaczSprawdzone(tr, 3, coIle, c);
        tr.commit();
    }

    PolaczenieBazy baza;
};

}  // namespace

TEST_F(ZapisDziur, AFullAnswerStoresEveryIntervalthSampleAMinuteApart) {
    std::vector<std::pair<int16_t, uint8_t>> p(50, {215, 50});
    const QByteArray o = Odpowiedz(t0, p);
    ASSERT_EQ(o.size(), 166);
    ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, o, 3));
    QStringList oczekiwane;
    for (int i = 0; i < 50; i += 5) oczekiwane << t0.addSecs(60 * i).toString("hh:mm:ss") + "/21.5/50";
    EXPECT_EQ(odczyty(), oczekiwane);
    EXPECT_TRUE(alarmy().isEmpty());
    // Readings 5 minutes apart leave no gap.
    EXPECT_TRUE(dziury().isEmpty());
}

TEST_F(ZapisDziur, ValuesAndAlarmChanges) {
    // -10.0 (0xFF9C) is below the minimum 0; humidity 0 is no humidity; then back inside; then 30.0
    // above the maximum with humidity 20 below its minimum.
    ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, Odpowiedz(t0, {{-100, 0}, {100, 50}, {300, 20}, {300, 20}, {300, 20}, {100, 50}}), 3));
    EXPECT_EQ(odczyty(), (QStringList{"08:00:00/-10/-200000", "08:05:00/10/50"}));
    EXPECT_EQ(alarmy(), (QStringList{"08:00:00/1/0", "08:01:00/0/0", "08:02:00/2/1", "08:05:00/0/0"}));
}

TEST_F(ZapisDziur, FahrenheitSensorStoresConvertedTemperatures) {
    sql("update CZUJNIKI set JEDN_TEMP = 1, ALARM_T_AKTYWNY = 0 where NR_CZUJNIKA = 3");
    ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, Odpowiedz(t0, {{-100, 50}}), 3));
    EXPECT_EQ(odczyty(), QStringList{"08:00:00/14/50"});
}

TEST_F(ZapisDziur, IntervalZeroStoresNoReadingsButStillAlarmChanges) {
    sql("update CZUJNIKI set COILEREJESTRACJA = 0 where NR_CZUJNIKA = 3");
    ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, Odpowiedz(t0, {{100, 50}, {300, 50}}), 3));
    EXPECT_TRUE(odczyty().isEmpty());
    EXPECT_EQ(alarmy(), QStringList{"08:01:00/2/0"});
}

TEST_F(ZapisDziur, AnswersWithoutSamples) {
    // No samples, the marker bit set: one marker row at the start time.
    ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, Odpowiedz(t0, {}, 0, 8), 3));
    EXPECT_EQ(odczyty(), QStringList{"08:00:00/-300000/-300000"});
    // Without the bit nothing.
    ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, Odpowiedz(t0.addSecs(3600), {}, 0, 0), 3));
    EXPECT_EQ(odczyty().size(), 1);
}

TEST_F(ZapisDziur, AnswersWithAWrongLengthOrTimeStoreNothing) {
    QByteArray dlugosc = Odpowiedz(t0, {{100, 50}});
    dlugosc[4] = char(dlugosc[4] + 1);
    QByteArray czas = Odpowiedz(t0, {{100, 50}});
    czas[8] = char(13);  // month 13
    for (const QByteArray& o : {dlugosc, czas, Odpowiedz(t0, {{100, 50}}).left(12)}) {
        ASSERT_TRUE(ZapiszDoBazyOdczytyRejestracji(baza, o, 3));
        EXPECT_TRUE(odczyty().isEmpty());
    }
}

TEST_F(ZapisDziur, GapOpensOnlyBeyondAnIntervalAndHalfAMinute) {
    struct Przypadek {
        int sekundy;  // to the next reading
        bool dziura;
    };
    for (const Przypadek& p : {Przypadek{15 * 60 + 24, false}, Przypadek{15 * 60 + 36, true}}) {
        SCOPED_TRACE(p.sekundy);
        sql("delete from ODCZYTY");
        sql("delete from DZIURY");
        odczyt(t0);
        odczyt(t0.addSecs(p.sekundy));
        oznacz(15, t0);
        EXPECT_EQ(dziury(), p.dziura ? QStringList{"08:00:00/0"} : QStringList{});
    }
}

TEST_F(ZapisDziur, AReadingThatFillsAGapClosesItAndOneThatDoesNotKeepsItsCounter) {
    // Readings at 8:00 and 9:00 with a gap at 8:00 tried 3 times.
    odczyt(t0);
    odczyt(t0.addSecs(3600));
    sql("insert into DZIURY (NR_CZUJNIKA, CZAS_ODCZYTU, SPRAWDZONE) values (3, '2024-06-10 08:00:00', 3)");
    // A reading at 8:30 leaves 30 minutes on both sides: the gap at 8:00 keeps its counter and one
    // opens at 8:30.
    odczyt(t0.addSecs(1800));
    oznacz(5, t0.addSecs(1800));
    EXPECT_EQ(dziury(), (QStringList{"08:00:00/3", "08:30:00/0"}));
    // Readings every 5 minutes from 8:05 close them.
    for (int m = 5; m < 60; m += 5) {
        if (m == 30) continue;
        odczyt(t0.addSecs(60 * m));
        oznacz(5, t0.addSecs(60 * m));
    }
    EXPECT_TRUE(dziury().isEmpty());
}
