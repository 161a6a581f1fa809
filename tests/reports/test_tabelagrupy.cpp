// The group readings table (step buckets, report types, channels, cancel) and its text and XML
// exports, on a seeded embedded database.
#include "oknopostepu.h"
#include "stanowiskolist.h"
#include "strefaczasu.h"
#include "wydrukgrupy.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTimer>
#include <QXmlStreamReader>

#include <limits>
#include <map>
#include <vector>

namespace {
// A file that cannot be opened yields the marker <brak> instead of an empty array, so a missing
// fixture does not compare equal to an empty export.
QByteArray plik(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}
// The text carries no offset, so Qt reads it as local time in the zone in force at the call. A
// fraction of a second such as .999 is kept.
QDateTime t(const char* tekst) { return QDateTime::fromString(QString::fromLatin1(tekst), Qt::ISODate); }

class TabelaGrupyTest : public StanowiskoList {
protected:
    // Type 4 is the default; the channel test passes 21 to get a sensor with its own humidity
    // unit. A sensor has to be stored here before the tests give it readings.
    void czujnik(int nr, const QString& nazwa, int typ = 4) {
        Czujnik c;
        c.nr = nr;
        c.nazwa = nazwa;
        c.typ = typ;
        dodajCzujnik(c);
    }
    // Writes the group first and then one membership row per sensor. The order of the list does
    // not decide the order of the columns, because channels follow the sensor names.
    void doGrupy(int grupa, std::initializer_list<int> czujniki) {
        sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (:g, 'G')", {{"g", grupa}});
        for (int c : czujniki) sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (:g, :c)", {{"g", grupa}, {"c", c}});
    }
    // The null humidity matters: a sensor fed only through this helper gets a temperature channel
    // and no humidity channel, which keeps the expected rows at one column per sensor.
    void temp(int nr, const char* czas, double v) { dodajOdczyt(nr, t(czas), v, QVariant()); }
    // Fills a local report object and hands back its table by value, as the object ends with the
    // call. The rows are sorted first because the tests compare them in time order. A failed fill
    // is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
    TabelaGrupy wypelnij(const SkladRaportu& s, const char* od, const char* do_, int tryb, int krok) {
        TFwydrukGrupy f;
        EXPECT_TRUE(f.WypelnijDanymi(s, t(od), t(do_), tryb, krok));
        f.RxMemoryData1.sortuj();
        return f.RxMemoryData1;
    }
    // The rows as "hh:mm:ss k1 k2 ..." with "-" for an empty cell.
    static QStringList wiersze(const TabelaGrupy& tab) {
        QStringList w;
        for (int i = 0; i < tab.liczbaWierszy(); ++i) {
            QString l = tab.czas(i).toString(QStringLiteral("hh:mm:ss"));
            for (int n = 0; n < tab.iloscKanalow; ++n) {
                // k() counts channels from 1, hence n + 1. The per-channel arrays read by the
                // tests, such as nazwyCzuj and frmt, are one-based too, while legenda starts at 0.
                const double v = tab.wiersze[i].k(n + 1);
                l += QLatin1Char(' ') + (TabelaGrupy::pusta(v) ? QStringLiteral("-") : QString::number(v));
            }
            w << l;
        }
        return w;
    }
};

TEST(KrokRaportu, NearestStepInWholeMillisecondsWithHalvesToEven) {
    const qint64 od = TabelaGrupy::naMs(t("2026-03-05T08:00:00"));
    const qint64 krok = 15 * 60000;
    struct Przypadek {
        const char* czas;
        const char* wiersz;
    };
    // Counted in steps from 08:00, 08:07:30 is 0.5 and goes to 0, 08:22:30 is 1.5 and goes to 2,
    // and 08:37:30 is 2.5 and goes back to 2. One millisecond short of 3.5 stays at 3, or 08:45.
    // Times before the start follow the same rule: 07:52:30 is -0.5 and goes to 0, one second
    // earlier goes to -1. The last case lands on the next day, of which only the time is compared.
    for (const auto& p : {Przypadek{"2026-03-05T08:07:00", "08:00:00"}, Przypadek{"2026-03-05T08:08:00", "08:15:00"},
                          Przypadek{"2026-03-05T08:07:30", "08:00:00"}, Przypadek{"2026-03-05T08:22:30", "08:30:00"},
                          Przypadek{"2026-03-05T08:37:30", "08:30:00"}, Przypadek{"2026-03-05T08:52:29.999", "08:45:00"},
                          Przypadek{"2026-03-05T07:52:30", "08:00:00"}, Przypadek{"2026-03-05T07:52:29", "07:45:00"},
                          Przypadek{"2026-03-05T23:59:59", "00:00:00"}}) {
        const QDateTime r = TabelaGrupy::zMs(TabelaGrupy::czasKroku(TabelaGrupy::naMs(t(p.czas)), od, krok));
        EXPECT_EQ(r.toString(QStringLiteral("hh:mm:ss")), QString::fromLatin1(p.wiersz)) << p.czas;
    }
    // A start off the minute: the row time is cut to its minute.
    const qint64 od2 = TabelaGrupy::naMs(t("2026-03-05T08:00:40"));
    // 08:16:00 is 920 seconds after 08:00:40, so the nearest step is 1, at 08:15:40, and cutting
    // the seconds gives 08:15:00.
    EXPECT_EQ(TabelaGrupy::zMs(TabelaGrupy::czasKroku(TabelaGrupy::naMs(t("2026-03-05T08:16:00")), od2, krok)),
              t("2026-03-05T08:15:00"));
    EXPECT_EQ(TabelaGrupy::zMs(TabelaGrupy::naMs(t("2026-03-06T00:00:00"))), t("2026-03-06T00:00:00"));
}

TEST_F(TabelaGrupyTest, ReadingsLandInTheRowOfTheirStep) {
    // One sensor per reading, so each channel shows where its one reading went.
    const char* czasy[] = {"2026-03-05T08:07:00", "2026-03-05T08:08:00", "2026-03-05T08:07:30", "2026-03-05T08:22:30"};
    for (int i = 0; i < 4; ++i) {
        czujnik(i + 1, QStringLiteral("C%1").arg(i + 1));
        temp(i + 1, czasy[i], 10 + i);
    }
    doGrupy(1, {1, 2, 3, 4});
    const TabelaGrupy tab = wypelnij(SkladRaportu::Grupa(1), "2026-03-05T08:00:00", "2026-03-05T09:00:00", 1, 15);
    // The two half-way readings part ways: 08:07:30 goes down to step 0 and 08:22:30 up to step 2.
    // Steps without a reading, such as 08:45, give no row at all.
    EXPECT_EQ(wiersze(tab), (QStringList{"08:00:00 10 - 12 -", "08:15:00 - 11 - -", "08:30:00 - - - 13"}));
}

TEST_F(TabelaGrupyTest, ReportTypesCombineTheReadingsOfOneStep) {
    czujnik(1, "A");
    temp(1, "2026-03-05T08:01:00", 10);
    temp(1, "2026-03-05T08:03:00", 20);
    temp(1, "2026-03-05T08:05:00", 30);
    doGrupy(1, {1});
    // The expected sums fit adding up the cell's value after each reading: types 2 and 4 stay at
    // 10 and give 30, type 3 climbs through 10, 20 and 30 and gives 60. That is why the smallest
    // value of type 3 is 10 although its row shows 30.
    struct Przypadek {
        int tryb;
        QStringList wiersze;
        double suma, min, max;
    };
    // Type 1 is the mean of the step's readings, and its summary that of the readings.
    for (const auto& p : {Przypadek{1, {"08:00:00 20"}, 10 + 20 + 30, 10, 30},
                          Przypadek{2, {"08:00:00 10"}, 30, 10, 10}, Przypadek{3, {"08:00:00 30"}, 10 + 20 + 30, 10, 30},
                          Przypadek{4, {"08:00:00 10"}, 30, 10, 10},
                          Przypadek{0, {"08:01:00 10", "08:03:00 20", "08:05:00 30"}, 60, 10, 30}}) {
        const TabelaGrupy tab = wypelnij(SkladRaportu::Grupa(1), "2026-03-05T08:00:00", "2026-03-05T09:00:00", p.tryb, 15);
        EXPECT_EQ(wiersze(tab), p.wiersze) << p.tryb;
        // The count is of readings and not of rows, so it is 3 even for the types that fold the
        // three readings into one row.
        EXPECT_EQ(tab.ilosci_sr[1], 3) << p.tryb;
        EXPECT_DOUBLE_EQ(tab.sumy_sr[1], 100 * p.suma) << p.tryb;  // in hundredths
        EXPECT_DOUBLE_EQ(tab.min_war[1], p.min) << p.tryb;
        EXPECT_DOUBLE_EQ(tab.max_war[1], p.max) << p.tryb;
    }
}

TEST_F(TabelaGrupyTest, AllSamplesKeyTemperatureByExactTimeAndHumidityByMinute) {
    czujnik(1, "A");
    czujnik(2, "B");
    temp(1, "2026-03-05T10:15:30", 1);
    dodajOdczyt(2, t("2026-03-05T10:15:31"), 2, QVariant());
    dodajOdczyt(2, t("2026-03-05T10:15:45"), -100000, 55);  // humidity only: joins the 10:15:30 row
    dodajOdczyt(2, t("2026-03-05T10:17:20"), -100000, 60);  // alone in its minute
    dodajOdczyt(2, t("2026-03-05T10:18:00"), -100000, 200);  // never a value
    doGrupy(1, {1, 2});
    const TabelaGrupy tab = wypelnij(SkladRaportu::Grupa(1), "2026-03-05T10:00:00", "2026-03-05T11:00:00", 0, 15);
    ASSERT_EQ(tab.iloscKanalow, 3);
    // The humidity of 10:15:45 joins the first row of its minute, not the nearer 10:15:31. With no
    // row in its minute, the reading of 10:17:20 opens one cut to 10:17:00. The humidity of 200
    // leaves no trace, so there is no 10:18 row.
    EXPECT_EQ(wiersze(tab), (QStringList{"10:15:30 1 - 55", "10:15:31 - 2 -", "10:17:00 - - 60"}));
}

TEST_F(TabelaGrupyTest, ChannelsFollowNameOrderWithFormatsAndLegend) {
    czujnik(1, "Zeta", 21);  // own humidity unit: JEDN_WILG 2 in the fixture
    czujnik(2, "Alfa");
    czujnik(3, "Mokra");
    czujnik(4, "Pusta");
    sql("update czujniki set jedn_temp = 2 where nr_czujnika = 2");
    // Only the humidity limits are switched on here, so they must show up on channel 4, the
    // humidity of Zeta.
    sql("update czujniki set prealarm_h_aktywny = 1, prealarm_h_min = 40, prealarm_h_max = 70, alarm_h_aktywny = 1 "
        "where nr_czujnika = 1");
    dodajOdczyt(1, t("2026-03-05T10:00:00"), 5, 50);
    // The humidity of -400000 counts as no value, so Alfa gets a temperature channel alone and the
    // next channel is already that of Mokra.
    dodajOdczyt(2, t("2026-03-05T10:00:00"), 6, -400000);
    dodajOdczyt(3, t("2026-03-05T10:00:00"), -100000, 70);  // -100000: no temperature
    dodajOdczyt(4, t("2026-03-05T12:00:00"), 1, 1);  // outside the period
    doGrupy(1, {1, 2, 3, 4});
    const TabelaGrupy tab = wypelnij(SkladRaportu::Grupa(1), "2026-03-05T10:00:00", "2026-03-05T11:00:00", 0, 15);
    // Four sensors could give eight channels. Alfa has no humidity, Mokra no temperature, and
    // Pusta has nothing inside the period and drops out, which leaves four.
    ASSERT_EQ(tab.iloscKanalow, 4);
    EXPECT_EQ(QStringList({tab.nazwyCzuj[1], tab.nazwyCzuj[2], tab.nazwyCzuj[3], tab.nazwyCzuj[4]}),
              (QStringList{"Alfa", "Mokra Wilgotność", "Zeta", "Zeta Wilgotność"}));
    // Alfa has temperature unit 2, yet its pattern is %1.1f and not the %0.0f that
    // FormatJednostki(2) gives for the humidity of Zeta. The unit name in the legend does follow
    // the setting.
    EXPECT_EQ(QStringList({tab.frmt[1], tab.frmt[2], tab.frmt[3], tab.frmt[4]}),
              (QStringList{"%1.1f", "%0.0f", FormatJednostki(0), FormatJednostki(2)}));
    EXPECT_EQ(tab.frmt[4], "%0.0f");
    EXPECT_EQ(tab.legenda[0], "K1 - Alfa       [ " + NazwaJednostki(2, true) + " ] ");
    EXPECT_EQ(tab.legenda[1], "K2 - Mokra Wilgotność       [ % ] ");
    // Zeta's own humidity unit changes the legend: the line carries the bare sensor name with that
    // unit, whereas Mokra keeps the word Wilgotność and the percent sign.
    EXPECT_EQ(tab.legenda[3], "K4 - Zeta       [ " + NazwaJednostki(2, true) + " ] ");
    EXPECT_EQ(tab.progiAlarmowe[4].alarmAktywny, 1);
    EXPECT_EQ(tab.progiAlarmowe[4].prealarmAktywny, 1);
    EXPECT_DOUBLE_EQ(tab.progiAlarmowe[4].prealarmMax, 70);
    EXPECT_DOUBLE_EQ(tab.progiAlarmowe[1].alarmMax, 8);
}

TEST_F(TabelaGrupyTest, ThirtySixChannelsAtMost) {
    QVector<int> numery;
    for (int i = 1; i <= 20; ++i) {
        // The number is padded to two digits so that name order equals number order; without it
        // S10 would sort before S2 and the last channels would belong to other sensors.
        czujnik(i, QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
        dodajOdczyt(i, t("2026-03-05T10:00:00"), i, 50);
        numery << i;
    }
    const TabelaGrupy tab = wypelnij(SkladRaportu::Czujniki(numery), "2026-03-05T10:00:00", "2026-03-05T11:00:00", 0, 15);
    // Twenty sensors with both quantities ask for 40 channels. The limit of 36 is used up by the
    // first 18 sensors in name order, so S19 and S20 are left out.
    EXPECT_EQ(tab.iloscKanalow, 36);
    EXPECT_EQ(tab.nazwyCzuj[35], "S18");
    EXPECT_EQ(tab.nazwyCzuj[36], "S18 Wilgotność");
    EXPECT_EQ(tab.legenda.size(), 36);
}

TEST_F(TabelaGrupyTest, CancelInTheProgressWindowEndsTheFillWithFalse) {
    czujnik(1, "A");
    // The temporary string behind qPrintable lives until the end of the whole call, so the pointer
    // is still valid while temp parses it.
    for (int i = 0; i < 10; ++i) temp(1, qPrintable(QStringLiteral("2026-03-05T10:%1:00").arg(i, 2, 10, QLatin1Char('0'))), i);
    doGrupy(1, {1});
    TFwydrukGrupy f;
    // A zero timer fires only when events are processed, so the flag is raised while the fill is
    // running and not before it starts.
    QTimer::singleShot(0, [] { PasekPostepu()->koniec = true; });
    EXPECT_FALSE(f.WypelnijDanymi(SkladRaportu::Grupa(1), t("2026-03-05T10:00:00"), t("2026-03-05T11:00:00"), 0, 15));
    // The next fill starts afresh.
    EXPECT_TRUE(f.WypelnijDanymi(SkladRaportu::Grupa(1), t("2026-03-05T10:00:00"), t("2026-03-05T11:00:00"), 0, 15));
    // Ten readings at ten different minutes give ten rows, so nothing of the cancelled run stays
    // in the reused object.
    EXPECT_EQ(f.RxMemoryData1.liczbaWierszy(), 10);
}

// ---- exports ----

class EksportGrupy : public TabelaGrupyTest {
protected:
    // The stored readings and names are the source of the grupa_typ fixtures, so a change to any
    // of them calls for new fixture files. The names hold characters that XML must escape, and Δ,
    // which Windows-1250 cannot encode.
    void SetUp() override {
        TabelaGrupyTest::SetUp();
        czujnik(1, QStringLiteral("Ąkwarium <1>"));
        czujnik(2, QStringLiteral("Chłodnia & \"Mroźnia\""));
        czujnik(3, QStringLiteral("Komora Δ"));
        sql("update czujniki set prealarm_t_aktywny = 1, prealarm_t_min = 3, prealarm_t_max = 7 where nr_czujnika = 2");
        temp(1, "2026-03-05T00:00:00", 1);
        temp(1, "2026-03-05T08:07:00", 2);
        temp(1, "2026-03-05T08:08:00", 3);
        temp(1, "2026-03-05T08:07:30", 4);
        temp(1, "2026-03-05T08:22:30", 5.5);
        temp(1, "2026-03-05T08:45:00", -12000);
        dodajOdczyt(2, t("2026-03-05T08:07:30"), 1.25, 55);
        dodajOdczyt(2, t("2026-03-05T08:30:00"), -1, QVariant());
        dodajOdczyt(2, t("2026-03-05T08:31:10"), -100000, 60);
        dodajOdczyt(2, t("2026-03-05T08:45:00"), -100000, 200);
        temp(3, "2026-03-05T08:59:00", 21.75);
        doGrupy(5, {1, 2, 3});
    }
    // Always starts at midnight with a 15-minute step, as the fixtures do. The period caption and
    // the extra description are set separately after the fill; the description mixes markup
    // characters with CRLF line ends to exercise the XML escaping.
    TFwydrukGrupy wypelniony(int tryb, const char* do_ = "2026-03-05T09:00:00") {
        TFwydrukGrupy f;
        EXPECT_TRUE(f.WypelnijDanymi(SkladRaportu::Grupa(5), t("2026-03-05T00:00:00"), t(do_), tryb, 15));
        f.RxMemoryData1.sortuj();
        f.FnapisDaty = NapisOkresu(t("2026-03-05T00:00:00"), t(do_));
        f.FDodOpis = QStringLiteral("Kontrola & <test>\r\nlinia 2\r\n");
        return f;
    }
    // PAVONA_DANE has to be a string literal macro, because it is joined to the slash at compile
    // time.
    static QString wzor(const QString& nazwa) { return QStringLiteral(PAVONA_DANE "/") + nazwa; }
};

TEST_F(EksportGrupy, TextAndXmlEqualTheFixturesForEveryReportType) {
    for (int tryb = 0; tryb <= 4; ++tryb) {
        const TFwydrukGrupy f = wypelniony(tryb);
        // The comparison is of raw bytes, so the encoding, the CRLF line ends and the trailing
        // tabs are part of what the fixtures fix.
        EXPECT_EQ(f.TekstEksportu(), plik(wzor(QStringLiteral("grupa_typ%1.txt").arg(tryb)))) << tryb;
        EXPECT_EQ(f.XmlEksportu(), plik(wzor(QStringLiteral("grupa_typ%1.xml").arg(tryb)))) << tryb;
    }
}

TEST_F(EksportGrupy, XmlReadersReadTheNamesBack) {
    const TFwydrukGrupy f = wypelniony(0);
    QXmlStreamReader r(f.XmlEksportu());
    QStringList nazwy;
    QString opis;
    // The reader also reports the end when it meets malformed input, so the error check after the
    // loop is what tells a full read from a broken one.
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        if (r.name() == QLatin1String("opis")) opis = r.readElementText();
        if (r.name() == QLatin1String("nazwa")) nazwy << r.readElementText();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // A reader normalises the line ends.
    EXPECT_EQ(opis, "Kontrola & <test>\nlinia 2\n");
    // A channel name can occur in more than one element; dropping repeats keeps the first
    // occurrence of each and so the order of first appearance.
    nazwy.removeDuplicates();
    // The name beginning with Ą is expected last, after Komora, although the Polish alphabet would
    // put it near the start. Δ comes back whole even though the declared encoding has no such
    // letter.
    EXPECT_EQ(nazwy, (QStringList{QStringLiteral("Chłodnia & \"Mroźnia\""), QStringLiteral("Chłodnia & \"Mroźnia\" Wilgotność"),
                                  QStringLiteral("Komora Δ"), QStringLiteral("Ąkwarium <1>")}));
}

TEST_F(EksportGrupy, AnEmptyTableGivesOnlyTheFrame) {
    TFwydrukGrupy f;
    // A period without readings is still a successful fill; false is what a cancelled one returns.
    ASSERT_TRUE(f.WypelnijDanymi(SkladRaportu::Grupa(5), t("2026-04-01T00:00:00"), t("2026-04-02T00:00:00"), 0, 15));
    EXPECT_EQ(f.TekstEksportu(), QByteArray("Czas\t\r\n"));
    f.FnapisDaty = QStringLiteral("T");
    // Sensor 2 has an active pre-alarm, but without channels the section of limits stays empty and
    // only its tags are written.
    EXPECT_EQ(f.XmlEksportu(), QByteArray("<?xml version=\"1.0\" encoding=\"Windows-1250\" ?>\r\n<dane>\r\n<tytul>T</tytul>\r\n"
                                          "<opis></opis>\r\n<progi_alarmowe>\r\n</progi_alarmowe>\r\n</dane>\r\n"));
}

TEST_F(EksportGrupy, TextExportOfTheGroupJobWritesTheFileOnlyAfterAFill) {
    const QString cel = sciezka("grupa.csv");
    // The job returns 1 when the file is written, 0 when the fill is cancelled and -1 when the
    // file cannot be created, as in a folder that does not exist.
    EXPECT_EQ(EksportujGrupeDoPliku(SkladRaportu::Grupa(5), 0, 15, cel, "G", "", t("2026-03-05T00:00:00"),
                                    t("2026-03-05T09:00:00")),
              1);
    EXPECT_EQ(plik(cel), plik(wzor("grupa_typ0.txt")));
    // The file of the first run must go, or the check after the cancelled run would find it and
    // prove nothing.
    QFile::remove(cel);
    QTimer::singleShot(0, [] { PasekPostepu()->koniec = true; });
    EXPECT_EQ(EksportujGrupeDoPliku(SkladRaportu::Grupa(5), 0, 15, cel, "G", "", t("2026-03-05T00:00:00"),
                                    t("2026-03-05T09:00:00")),
              0);
    EXPECT_FALSE(QFile::exists(cel));
    EXPECT_EQ(EksportujGrupeDoPliku(SkladRaportu::Grupa(5), 0, 15, sciezka("brak/folderu/x.csv"), "G", "",
                                    t("2026-03-05T00:00:00"), t("2026-03-05T09:00:00")),
              -1);
}

TEST_F(EksportGrupy, XmlJobAsksTheFileAndSaysOk) {
    // Set before the job runs, as this is the path the job gets when it asks for a file; the
    // messages it shows are gathered in komunikaty_.
    plikZapisu_ = sciezka("wybrane.xml");
    EksportujXMLWybranych(SkladRaportu::Grupa(5), 0, 15, " ", QStringLiteral("Kontrola & <test>\r\nlinia 2\r\n"),
                          t("2026-03-05T00:00:00"), t("2026-03-05T09:00:00"));
    EXPECT_EQ(plik(plikZapisu_), plik(wzor("grupa_typ0.xml")));
    EXPECT_EQ(komunikaty_, QStringList{"OK"});
    // A cancelled fill says "Brak danych" and asks no file.
    komunikaty_.clear();
    plikZapisu_.clear();
    QTimer::singleShot(0, [] { PasekPostepu()->koniec = true; });
    EksportujXMLWybranych(SkladRaportu::Grupa(5), 0, 15, " ", "", t("2026-03-05T00:00:00"), t("2026-03-05T09:00:00"));
    EXPECT_EQ(komunikaty_, QStringList{"Brak danych"});
}

// Around the changes of the clock in Warsaw (29.03.2026 02:00 -> 03:00, 25.10.2026 03:00 -> 02:00)
// every row shows a wall-clock time that exists, the same in the text export, the XML and the
// printout: the 02:00 step of the spring day shares the row of 03:00 (02:30 that of 03:30), a reading
// another writer stored at 02:30 that day counts as 03:30, as it reads everywhere (at one hour's step
// exactly half way, so it goes to the even step, 04:00); readings of the repeated hour keep their
// wall-clock times.
TEST_F(TabelaGrupyTest, RowsAtTheClockChangesKeepTheirWallTimesInEveryExport) {
    // Has to come before the first t(), which reads its text in the zone in force at that moment.
    StrefaCzasu strefa("Europe/Warsaw");
    czujnik(1, QStringLiteral("Komora"));
    doGrupy(5, {1});
    // The times go in as plain text because 02:30 on 29 March does not exist in Warsaw, so a
    // QDateTime could not carry it to the database unchanged.
    for (const char* c : {"2026-03-29 01:30:00", "2026-03-29 01:40:00", "2026-03-29 02:30:00", "2026-03-29 03:10:00",
                          "2026-10-25 02:10:00", "2026-10-25 02:40:00", "2026-10-25 03:05:00"})
        sql(QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp) values (1, '%1', 4)").arg(QLatin1String(c)));
    // Steps are in minutes, counted on the wall clock from the start. For the hourly spring case,
    // 01:30 is step 1.5 and 01:40 is 1.67, so both go to 02:00, which is shown as 03:00 and shared
    // with 03:10. The stored 02:30 counts as 03:30, step 3.5, and goes to 04:00. Hence two rows.
    const struct {
        const char* opis;
        const char *od, *do_;
        int tryb, krok;
        QStringList czasy;
    } przypadki[] = {
        {"wiosna_kazda_probka", "2026-03-29T00:00:00", "2026-03-29T04:00:00", WszystkieProbki, 60,
         {"29.03.2026 01:30:00", "29.03.2026 01:40:00", "29.03.2026 03:10:00", "29.03.2026 03:30:00"}},
        {"wiosna_srednia_co_godzine", "2026-03-29T00:00:00", "2026-03-29T04:00:00", WartoscSrednia, 60,
         {"29.03.2026 03:00:00", "29.03.2026 04:00:00"}},
        {"wiosna_srednia_co_15", "2026-03-29T01:00:00", "2026-03-29T04:00:00", WartoscSrednia, 15,
         {"29.03.2026 01:30:00", "29.03.2026 01:45:00", "29.03.2026 03:15:00", "29.03.2026 03:30:00"}},
        {"wiosna_probki_co_30", "2026-03-29T00:00:00", "2026-03-29T04:00:00", ProbkiCo, 30,
         {"29.03.2026 01:30:00", "29.03.2026 03:00:00", "29.03.2026 03:30:00"}},
        {"jesien_kazda_probka", "2026-10-25T00:00:00", "2026-10-25T04:00:00", WszystkieProbki, 60,
         {"25.10.2026 02:10:00", "25.10.2026 02:40:00", "25.10.2026 03:05:00"}},
        {"jesien_maksimum_co_30", "2026-10-25T00:00:00", "2026-10-25T04:00:00", WartoscMax, 30,
         {"25.10.2026 02:00:00", "25.10.2026 02:30:00", "25.10.2026 03:00:00"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TFwydrukGrupy f;
        ASSERT_TRUE(f.WypelnijDanymi(SkladRaportu::Grupa(5), t(p.od), t(p.do_), p.tryb, p.krok));
        f.RxMemoryData1.sortuj();
        QStringList tekst, xml, wydruk;
        // mid(1) drops the header line. Latin-1 is enough for decoding, because only the time
        // column, made of digits and punctuation, is kept.
        for (const QString& l : QString::fromLatin1(f.TekstEksportu()).split("\r\n", Qt::SkipEmptyParts).mid(1))
            tekst << l.section('\t', 0, 0);
        QXmlStreamReader r(f.XmlEksportu());
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("data")) xml << r.readElementText();
        const WydrukPasmowy w = f.Wydruk();
        // The time is the field at index 1 of each printed row.
        for (int i = 0; i < w.liczbaWierszy(); ++i) wydruk << w.wiersz(i).pola.value(1).tekst;
        EXPECT_EQ(tekst, p.czasy);
        EXPECT_EQ(xml, p.czasy);
        EXPECT_EQ(wydruk, p.czasy);
    }
}

// ---- a month of readings against an independent computation ----

// The text export and the printout's summary of a month of readings every 15 minutes (some exactly
// half way between two steps), report type 1 with a 60-minute step, worked out here from the
// formulas with exact integer arithmetic: the nearest step (halves to the even step), the mean of
// the step's readings as a fraction of hundredths (their sum over their number), and one rounding of
// that exact value, half away from zero; the summary is the mean, largest and smallest of the
// channel's readings.
class MiesiacGrupy : public TabelaGrupyTest {
protected:
    // An exact cell: suma / ile hundredths.
    struct Komorka {
        qint64 suma = 0;
        qint64 ile = 0;  // 0: empty
    };
    struct Kanal {
        QString nazwa;
        int miejsca;       // of the printout's pattern
        qint64 suma = 0;   // of the readings, in hundredths
        qint64 ile = 0;
        // The extremes start at the opposite ends of the range, so the first reading replaces
        // both.
        qint64 maks = std::numeric_limits<qint64>::min(), min = std::numeric_limits<qint64>::max();
    };

    // The exact value a / n hundredths (n > 0) at `miejsca` places, half away from zero, Polish
    // separator.
    static QString tekst(qint64 a, qint64 n, int miejsca) {
        // |a| / (n * 10^(2 - miejsca)) rounded: floor((2|a| + D) / 2D).
        qint64 d = n;
        for (int i = miejsca; i < 2; ++i) d *= 10;
        const qint64 m = a < 0 ? -a : a;
        // All in integers: for a = 25, n = 1 and one place, d is 10 and (50 + 10) / 20 gives 3,
        // printed as 0,3. Working on the magnitude makes halves go away from zero for negative
        // values too.
        const qint64 r = (2 * m + d) / (2 * d);
        qint64 s = 1;
        for (int i = 0; i < miejsca; ++i) s *= 10;
        // The minus sign is left out when the value rounds to zero: -4 hundredths at one place
        // prints as 0,0.
        QString t = (a < 0 && r != 0 ? QStringLiteral("-") : QString()) + QString::number(r / s);
        if (miejsca > 0) t += QLatin1Char(',') + QStringLiteral("%1").arg(r % s, miejsca, 10, QLatin1Char('0'));
        return t;
    }
    static QString czasTekst(const QDateTime& c) {
        QString t = QString::asprintf("%d.%02d.%04d", c.date().day(), c.date().month(), c.date().year());
        // Midnight is written as the date alone, so the first row of a day reads like 2.03.2026
        // and the next one 2.03.2026 01:00:00. The day has no leading zero.
        if (c.time() != QTime(0, 0)) t += QString::asprintf(" %02d:%02d:%02d", c.time().hour(), c.time().minute(), c.time().second());
        return t;
    }
};

TEST_F(MiesiacGrupy, TypeOneMonthExportEqualsTheExactComputationByteForByte) {
    // The computation counts plain seconds from the start, which is the wall clock's count only in a
    // zone whose clock does not change in March; the changes have a test of their own above.
    StrefaCzasu strefa("UTC");
    czujnik(1, "M1");  // temperature and humidity
    czujnik(2, "M2");  // temperature only
    const QDateTime od = t("2026-03-01T00:00:00"), do_ = t("2026-04-01T00:00:00");
    const qint64 krok = 3600;  // seconds
    // Readings: (sensor, second of the period, temperature in hundredths, humidity in hundredths or -1).
    struct Odczyt {
        int nr;
        qint64 s;
        int t, h;
    };
    std::vector<Odczyt> odczyty;
    // The fixed seed gives the same readings on each run, which the thresholds and the row count
    // further down rely on.
    QRandomGenerator los(4040);
    // Seconds added to each quarter of an hour. 0 at half past is exactly half way between hourly
    // steps, while 1 after it and 899 after the quarter before fall one second to either side.
    // Each offset is below 900, so the times of one sensor keep rising and the last stays inside
    // the month.
    const int przesuniecia[] = {0, 0, 1, 899, 450, 300};
    for (int nr = 1; nr <= 2; ++nr)
        for (qint64 k = 0; k < 31 * 96; ++k) {
            const qint64 s = k * 900 + przesuniecia[los.bounded(6)];
            // The upper bound is excluded, so sensor 1 runs from -30.00 to 30.00 and sensor 2 from
            // -25.00 to -15.00, which tests the rounding of negative means.
            const int tt = nr == 1 ? los.bounded(-3000, 3001) : los.bounded(-2500, -1499);
            const int hh = nr == 1 ? los.bounded(3000, 9901) : -1;
            odczyty.push_back({nr, s, tt, hh});
        }
    {
        TransakcjaBazy& tr = dm_->IBTransactionEdit();
        if (!tr.aktywna()) tr.start();
        ZapytanieBazy q(tr, QStringLiteral("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (:n, :c, :t, :w)"));
        for (const Odczyt& o : odczyty) {
            q.ustawParametr(QStringLiteral("n"), o.nr);
            q.ustawParametr(QStringLiteral("c"), od.addSecs(o.s));
            q.ustawParametr(QStringLiteral("t"), o.t / 100.0);
            // A null humidity for sensor 2 keeps it to one channel, matching the three channels of
            // the computation.
            q.ustawParametr(QStringLiteral("w"), o.h < 0 ? QVariant() : QVariant(o.h / 100.0));
            q.wykonaj();
        }
        tr.commit();
    }
    doGrupy(1, {1, 2});

    // Channels in name order: M1, M1 humidity, M2; the rows of the steps.
    std::vector<Kanal> kanaly(3);
    kanaly[0].nazwa = QStringLiteral("M1");
    kanaly[1].nazwa = QStringLiteral("M1 Wilgotność");
    kanaly[2].nazwa = QStringLiteral("M2");
    kanaly[0].miejsca = kanaly[2].miejsca = 1;
    kanaly[1].miejsca = 0;
    // The map keeps the steps in ascending order, which is the order of the exported rows, and a
    // new step starts with three empty cells.
    std::map<qint64, std::array<Komorka, 3>> wiersze;
    const auto dodaj = [&](int n, qint64 s, qint64 setne) {
        qint64 b = s / krok;
        const qint64 r = s % krok;
        // Second 1800 is half way with b = 0, which is even, and stays at step 0; second 5400 is
        // half way with b = 1 and moves up to step 2.
        if (2 * r > krok || (2 * r == krok && (b & 1))) ++b;
        Komorka& c = wiersze[b][n];
        c.suma += setne;
        ++c.ile;
        Kanal& k = kanaly[n];
        k.suma += setne;
        ++k.ile;
        k.maks = std::max(k.maks, setne);
        k.min = std::min(k.min, setne);
    };
    for (const Odczyt& o : odczyty) {
        if (o.nr == 1) dodaj(0, o.s, o.t);
        if (o.nr == 2) dodaj(2, o.s, o.t);
    }
    for (const Odczyt& o : odczyty)
        if (o.h >= 0) dodaj(1, o.s, o.h);

    QString oczekiwany = QStringLiteral("Czas\t");
    for (const Kanal& k : kanaly) oczekiwany += k.nazwa + QLatin1Char('\t');
    oczekiwany += QStringLiteral("\r\n");
    // The data hold cells of several readings, and cells that a rounding through hundredths would
    // print 0.1 off.
    int wieleOdczytow = 0, podwojnie = 0;
    for (const auto& [b, komorki] : wiersze)
        for (const Komorka& c : komorki) {
            if (c.ile == 0) continue;
            wieleOdczytow += c.ile > 2;
            const qint64 m = c.suma < 0 ? -c.suma : c.suma;
            const qint64 setne = (2 * m + c.ile) / (2 * c.ile);
            // Counts the cells where rounding twice goes wrong. For a sum of 2489 over 2 readings
            // the exact 12.445 prints as 12,4, but going through hundredths gives 12.45 and then
            // 12,5.
            podwojnie += tekst(c.suma, c.ile, 1) != tekst(c.suma < 0 ? -setne : setne, 1, 1);
        }
    // These two checks guard the data and not the export: without enough such cells the byte
    // comparison would pass without testing the hard cases.
    EXPECT_GT(wieleOdczytow, 500);
    EXPECT_GT(podwojnie, 50);
    for (const auto& [b, komorki] : wiersze) {
        oczekiwany += czasTekst(od.addSecs(b * krok)) + QLatin1Char('\t');
        // The text export uses one decimal place for humidity as well; the zero places of that
        // channel apply to the printout's summary only. A tab follows each cell, the last and the
        // empty ones included.
        for (const Komorka& c : komorki) oczekiwany += (c.ile == 0 ? QString() : tekst(c.suma, c.ile, 1)) + QLatin1Char('\t');
        oczekiwany += QStringLiteral("\r\n");
    }
    QStringList srednie, maksima, minima;
    for (const Kanal& k : kanaly) {
        // The mean is taken over the channel's readings and not over the row means, which would
        // weigh steps with fewer readings too heavily.
        srednie << tekst(k.suma, k.ile, k.miejsca);
        maksima << tekst(k.maks, 1, k.miejsca);
        minima << tekst(k.min, 1, k.miejsca);
    }

    TFwydrukGrupy f;
    ASSERT_TRUE(f.WypelnijDanymi(SkladRaportu::Grupa(1), od, do_, 1, 60));
    f.RxMemoryData1.sortuj();
    ASSERT_EQ(f.RxMemoryData1.liczbaWierszy(), int(wiersze.size()));
    // 31 days of 24 hours give 744 steps, and the readings after 23:30 on the last day round up to
    // one more row at midnight of 1 April.
    EXPECT_EQ(wiersze.size(), 745u);
    const QByteArray jest = f.TekstEksportu();
    const QByteArray ma = QStringEncoder("windows-1250").encode(oczekiwany);
    if (jest != ma) {
        // The first line that differs, for the failure message.
        const QList<QByteArray> a = jest.split('\n'), b = ma.split('\n');
        for (int i = 0; i < std::min(a.size(), b.size()); ++i)
            ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
        // Reached when the shared lines are all equal, so one text merely has more lines than the
        // other.
        FAIL() << "lengths " << jest.size() << " and " << ma.size();
    }
    // Each summary variable holds one line per channel, in channel order.
    EXPECT_EQ(f.zmiennaWydruku(QStringLiteral("WS")), srednie.join('\n'));
    EXPECT_EQ(f.zmiennaWydruku(QStringLiteral("WMAX")), maksima.join('\n'));
    EXPECT_EQ(f.zmiennaWydruku(QStringLiteral("WMIN")), minima.join('\n'));
}
}  // namespace
