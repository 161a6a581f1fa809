// The archive on real embedded databases: creation with and without removal (a reading stored by
// another connection meanwhile stays), all-or-nothing creation, removal and deletion of an archive,
// and the five-file export imported into a second database, with the format's rounding, the rows it
// cannot hold, truncated files and a repeated import.
#include "archiwum.h"
#include "archiwumpliki.h"
#include "bazatestowa.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QLocale>
#include <cstring>

namespace {
// Builds a moment in March 2026, the month the tests archive, so chwila(1) and chwila(31, 23, 59,
// 59) are the two ends of the period. Moments outside it are spelled out with QDateTime.
QDateTime chwila(int dzien, int godz = 0, int min = 0, int sek = 0, int ms = 0) {
    return QDateTime(QDate(2026, 3, dzien), QTime(godz, min, sek, ms));
}

// Gives each test its own copy of the main database, opened on baza_, and a clock fixed at noon on
// 20 March 2026.
class Archiwum : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        // A fatal assertion in a called function returns only from that function, so without this
        // check the set-up would go on to open a database that may not be there.
        if (HasFatalFailure()) return;
        baza_.otworz(polaczenie("DATAnew.gdb"));
        // The fixed time makes the stamp in the system log predictable; the test of a failed
        // creation looks for it.
        Zegar::ustaw(chwila(20, 12));
    }
    // Runs in the reverse order of SetUp: the connection is closed while the program folder is
    // still the temporary one, and the clock goes back to the system's before the next test.
    void TearDown() override {
        baza_.zamknij();
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }

    // Writes through the edit transaction of the given connection and issues no commit itself: the
    // tests rely on WykonajZapis having committed, because rows and ile read through the browse
    // transaction. A refused statement fails the test with its SQL text, but the assertion ends
    // only this helper.
    static void sql(PolaczenieBazy& baza, const QString& tekst,
                    std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(baza.edycja(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    void sql(const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        sql(baza_, tekst, par);
    }
    // Turns each row into one string with its fields joined by '/', so a whole result can be
    // compared with a QStringList. Without a second argument it reads baza_.
    QStringList rows(const QString& tekst, PolaczenieBazy* baza = nullptr) {
        PolaczenieBazy& b = baza ? *baza : baza_;
        QStringList w;
        {
            // The inner block destroys the query before the commit below ends the transaction it
            // runs in.
            ZapytanieBazy q(b.przegladanie(), tekst);
            for (q.otworz(); !q.eof(); q.nastepny()) {
                QStringList pola;
                for (int i = 0; i < q.liczbaPol(); ++i) {
                    const QVariant v = q.pole(i);
                    // Times keep only the day of the month, so 28 February shows as "28
                    // 23:59:59.000" and 1 April as "01 ...". Doubles take the fewest digits that
                    // read back as the same value, without an exponent: 23.46 and -100000.
                    pola << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("dd hh:mm:ss.zzz")
                             : v.typeId() == QMetaType::Double  ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                                                                : v.toString());
                }
                w << pola.join('/');
            }
        }
        // Ends the browse transaction, so the next read starts a new one and can see what other
        // transactions have committed since.
        b.przegladanie().commit();
        return w;
    }
    // Commits after counting for the same reason as rows: a count taken after a change must not
    // come from an older transaction.
    int ile(const QString& tabela, PolaczenieBazy* baza = nullptr) {
        PolaczenieBazy& b = baza ? *baza : baza_;
        const int n = wartosc(b, "select count(*) from " + tabela).toInt();
        b.przegladanie().commit();
        return n;
    }

    // Two sensors; readings, alarm rows, areas and gaps before, inside (both ends) and after March 2026.
    void wypelnij() {
        // The name is longer than the 50 characters an export file keeps, which the export test
        // relies on. The temperature alarm flag and the temperature unit are both 1, so that a
        // mix-up with the humidity pair, both 0, would show.
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, podldocentrli, nr_centralki, nr_w_centralce, "
            "alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, alarm_h_min, alarm_h_max, jedn_temp, jedn_wilg) "
            "values (1, 'Mroźnia główna przy rampie numer 1 - komora niskotemperaturowa z drzwiami', 4, 1, 2, 3, 1, "
            "-25.5, -18, 0, 30, 80, 1, 0)");
        // Sets only three columns; the tests expect the remaining ones to read as 0 in the
        // archive.
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika) values (2, 'Hol', 7)");
        // Three of these five readings lie in March. With the one of sensor 2 below, the period
        // holds four readings and the table six, the counts used throughout the tests.
        const std::pair<QDateTime, std::pair<QVariant, QVariant>> odczyty[] = {
            {chwila(1), {23.46, 55.0}},                   // the period's first moment
            {chwila(10, 8, 30, 15, 250), {0.25, QVariant()}},
            {chwila(31, 23, 59, 59), {-100000.0, -200000.0}},  // the last one
            {QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), {1.0, 2.0}},
            {QDateTime(QDate(2026, 4, 1), QTime(0, 0, 1)), {3.0, 4.0}},
        };
        for (const auto& [czas, w] : odczyty)
            sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, :c, :t, :w)",
                {{"c", czas}, {"t", w.first}, {"w", w.second}});
        // Shows the coarser step of large negative values: in an export file -500007 becomes the
        // code -5000, which is read back as -500000.
        sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (2, :c, -500007, 0)",
            {{"c", chwila(15, 6)}});
        sql("insert into alarmy values (1, :c, 2, 0, 1, 1)", {{"c", chwila(5, 3)}});
        sql("insert into alarmy values (2, :c, 0, 1, 0, -1)", {{"c", chwila(6, 4)}});
        sql("insert into alarmy values (1, :c, 1, 0, 0, 0)", {{"c", QDateTime(QDate(2026, 4, 2), QTime(1, 0))}});
        sql("insert into obszaryal values (1, :s, :k, 'Mycie komory')", {{"s", chwila(2, 8)}, {"k", chwila(2, 9)}});
        // This area starts before the period and ends after it. It overlaps the period, so it
        // counts as belonging to it, while the next one starts after the end and does not.
        sql("insert into obszaryal values (2, :s, :k, 'Awaria agregatu')",
            {{"s", QDateTime(QDate(2026, 2, 1), QTime(0, 0))}, {"k", QDateTime(QDate(2026, 5, 1), QTime(0, 0))}});
        sql("insert into obszaryal values (1, :s, :k, 'Poza okresem')",
            {{"s", QDateTime(QDate(2026, 4, 3), QTime(0, 0))}, {"k", QDateTime(QDate(2026, 4, 4), QTime(0, 0))}});
        sql("insert into dziury values (1, :c, 0)", {{"c", chwila(12)}});
        sql("insert into dziury values (1, :c, 0)", {{"c", QDateTime(QDate(2026, 4, 12), QTime(0, 0))}});
    }
    // Archives the whole of March and returns the result, so that callers can stop with
    // ASSERT_TRUE while the reason for a failure is already reported here.
    bool tworz(bool usun, Tdmarchiwum::Postep postep = {}) {
        Tdmarchiwum a(baza_);
        a.postep = std::move(postep);
        QString blad;
        // Both ends are inclusive: the readings at 00:00:00 on the 1st and at 23:59:59 on the 31st
        // are expected in the archive.
        const bool ok = a.TworzArchiwum(chwila(1), chwila(31, 23, 59, 59), usun, &blad);
        EXPECT_TRUE(ok) << blad.toStdString();
        return ok;
    }
    // A log that cannot be opened gives an empty string, so a test looking for a line in it fails
    // on its own expectation.
    QString raportSystemu() {
        QFile f(sciezka("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    PolaczenieBazy baza_;
};

TEST_F(Archiwum, CreationWithRemovalMovesThePeriodAndKeepsAReadingStoredMeanwhile) {
    wypelnij();
    Tdmarchiwum a(baza_);
    // With no archive yet, the end of the last one is day zero of the CzasDni count and numbering
    // starts at 1.
    EXPECT_EQ(a.KoniecOstatniegoArchiwum(), CzasDni::zDni(0));
    EXPECT_EQ(a.WezNowyNrArchiwum(), 1);
    // A separate connection has transactions of its own, so its reading is committed independently
    // of the archive's work on baza_.
    PolaczenieBazy druga;
    druga.otworz(polaczenie("DATAnew.gdb"));
    QStringList etapy;
    // The callback both records the stages and injects the foreign reading at "Alarmy 0/2", before
    // the reading stage begins.
    ASSERT_TRUE(tworz(true, [&](const QString& etap, int poz, int maks) {
        etapy << QString("%1 %2/%3").arg(etap).arg(poz).arg(maks);
        if (etap == "Alarmy" && poz == 0) {
            // A download stores a reading of the period while the archive is being made.
            sql(druga, "insert into odczyty (nr_czujnika, czas_odczytu, temp) values (2, :c, 4.5)", {{"c", chwila(20, 11)}});
        }
    }));
    // The injected reading of 20 March falls in the period and is stored before the reading stage,
    // yet the total stays 4: it must be neither archived nor, as checked below, removed.
    EXPECT_EQ(etapy, QStringList({"Czujniki 2/2", "Alarmy 0/2", "Alarmy 2/2", "odczyty 0/4", "odczyty 4/4",
                                  "obszary alarmowe 2/2"}));
    EXPECT_EQ(rows("select * from archiwum"), QStringList({"1/01 00:00:00.000/31 23:59:59.000"}));
    // The archive keeps 3 in alarm_t_aktywny for sensor 1, whose flag and unit are both 1. The
    // import test expects the same sensor back with a flag of 1 and a unit of 1.
    EXPECT_EQ(rows("select nr_czujnika, typ_czujnika, podldocentrli, nr_centralki, nr_w_centralce, alarm_t_aktywny, "
                   "alarm_h_aktywny, alarm_t_min, alarm_h_max, jedn_temp, jedn_wilg from czujniki_arch order by 2"),
              QStringList({"1/4/1/2/3/3/0/-25.5/80/1/0", "2/7/0/0/0/0/0/0/0/0/0"}));
    // Values are archived unrounded, 23.46 and 0.25 included; the humidity left out on 10 March
    // reads as 0.
    EXPECT_EQ(rows("select nr_czujnika, czas_odczytu, temp, wilgotnosc, jedn_temp from odczyty_arch order by 2"),
              QStringList({"1/01 00:00:00.000/23.46/55/0", "1/10 08:30:15.250/0.25/0/0", "2/15 06:00:00.000/-500007/0/0",
                           "1/31 23:59:59.000/-100000/-200000/0"}));
    // The order is by full time, although only days show: 28 February, the reading injected on 20
    // March, 1 April.
    EXPECT_EQ(rows("select nr_czujnika, czas_odczytu from odczyty order by 2"),
              QStringList({"1/28 23:59:59.000", "2/20 11:00:00.000", "1/01 00:00:01.000"}));
    EXPECT_EQ(rows("select nr_czujnika, temp, wilgotnosc, drzwi, transmisja from alarmy_arch order by 1"),
              QStringList({"1/2/0/1/1", "2/0/1/0/-1"}));
    EXPECT_EQ(rows("select nr_czujnika from alarmy"), QStringList({"1"}));
    // An area that overlaps the period is moved whole. "Awaria agregatu" runs until 1 May and
    // still leaves the live table.
    EXPECT_EQ(rows("select opis from obszaryal_arch order by 1"), QStringList({"Awaria agregatu", "Mycie komory"}));
    EXPECT_EQ(rows("select opis from obszaryal"), QStringList({"Poza okresem"}));
    EXPECT_EQ(rows("select czas_odczytu from dziury"), QStringList({"12 00:00:00.000"}));
    EXPECT_EQ(a.KoniecOstatniegoArchiwum(), chwila(31, 23, 59, 59));
    EXPECT_EQ(a.WezNowyNrArchiwum(), 2);
}

// Readings, alarms and areas stay in the live tables as well as in the archive, but the period's
// gap row goes even though no removal was asked for: one of the two is left.
TEST_F(Archiwum, CreationWithoutRemovalDeletesOnlyThePeriodsGaps) {
    wypelnij();
    ASSERT_TRUE(tworz(false));
    EXPECT_EQ(ile("odczyty"), 6);
    EXPECT_EQ(ile("alarmy"), 3);
    EXPECT_EQ(ile("obszaryal"), 3);
    EXPECT_EQ(ile("dziury"), 1);
    EXPECT_EQ(ile("odczyty_arch"), 4);
    // An empty period still makes its archive and copies every sensor.
    Tdmarchiwum a(baza_);
    // The period may lie before that of an existing archive; the number still goes on from the
    // highest one, to 2.
    ASSERT_TRUE(a.TworzArchiwum(QDateTime(QDate(2020, 1, 1), QTime(0, 0)), QDateTime(QDate(2020, 2, 1), QTime(0, 0)), true));
    EXPECT_EQ(a.ostatniNumer(), 2);
    EXPECT_EQ(rows("select count(*) from czujniki_arch where id_archiwum = 2"), QStringList({"2"}));
    EXPECT_EQ(rows("select count(*) from odczyty_arch where id_archiwum = 2"), QStringList({"0"}));
}

TEST_F(Archiwum, FailedCreationLeavesNothingAndIsLogged) {
    wypelnij();
    sql("create exception NIE_TERAZ 'zablokowane'");
    // Areas are the last stage, so the failure comes after the sensors, alarms and readings have
    // been copied, and the empty tables below prove that those copies were rolled back.
    sql("create trigger BLOKADA for obszaryal_arch before insert as begin exception NIE_TERAZ; end");
    Tdmarchiwum a(baza_);
    QString blad;
    EXPECT_FALSE(a.TworzArchiwum(chwila(1), chwila(31, 23, 59, 59), true, &blad));
    EXPECT_TRUE(blad.contains("zablokowane")) << blad.toStdString();
    EXPECT_EQ(ile("archiwum"), 0);
    // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
    EXPECT_EQ(ile("czujniki_arch") + ile("alarmy_arch") + ile("odczyty_arch"), 0);
    EXPECT_EQ(ile("alarmy"), 3);
    EXPECT_EQ(ile("odczyty"), 6);
    EXPECT_EQ(ile("dziury"), 2);
    EXPECT_TRUE(raportSystemu().contains("2026-03-20 12:00:00 : Error archive: ")) << raportSystemu().toStdString();
}

// The readings are removed in a later step than the one that stores the archive. When only that
// step fails, the archive stays with its four readings, the alarms are already moved and all six
// live readings remain.
TEST_F(Archiwum, FailedReadingRemovalKeepsTheArchiveAndEveryReading) {
    wypelnij();
    sql("create exception NIE_TERAZ 'zablokowane'");
    sql("create trigger BLOKADA for odczyty before delete as begin exception NIE_TERAZ; end");
    Tdmarchiwum a(baza_);
    // A false result therefore does not mean that no archive was made; compare the count of 1
    // below.
    EXPECT_FALSE(a.TworzArchiwum(chwila(1), chwila(31, 23, 59, 59), true));
    EXPECT_EQ(ile("archiwum"), 1);
    EXPECT_EQ(ile("odczyty_arch"), 4);
    EXPECT_EQ(ile("odczyty"), 6);
    EXPECT_EQ(ile("alarmy"), 1);
    EXPECT_TRUE(raportSystemu().contains(" : Error usun odczyty: "));
}

TEST_F(Archiwum, RemovingAnArchiveRemovesAllItsRowsOrNone) {
    wypelnij();
    ASSERT_TRUE(tworz(false));
    // Nothing was removed the first time, so the same period can be archived again: two archives
    // with four readings each, the 8 expected below.
    ASSERT_TRUE(tworz(false));
    sql("create exception NIE_TERAZ 'zablokowane'");
    // Refusing the delete in one archive table must bring back whatever was already deleted from
    // the others.
    sql("create trigger BLOKADA for obszaryal_arch before delete as begin exception NIE_TERAZ; end");
    Tdmarchiwum a(baza_);
    EXPECT_FALSE(a.usunArchiwum(1));
    EXPECT_EQ(ile("archiwum"), 2);
    EXPECT_EQ(ile("odczyty_arch"), 8);
    sql("drop trigger BLOKADA");
    EXPECT_TRUE(a.usunArchiwum(1));
    for (const char* t : {"archiwum", "czujniki_arch", "alarmy_arch", "odczyty_arch", "obszaryal_arch"})
        EXPECT_EQ(rows(QString("select distinct id_archiwum from %1").arg(t)), QStringList({"2"})) << t;
}

// Ordinary values are stored in tenths and large negative ones in hundreds, both as a signed
// 16-bit code. Ties go to the even neighbour: 0.25 is 2.5 tenths and gives 2, 0.35 is 3.5 and
// gives 4, although the double nearest to 0.35 lies slightly below it.
TEST(KodyPlikuArchiwum, ValuesInTenthsRoundHalfToEvenFromTheStoredDecimal) {
    // The last rows probe the ends of the range. 3276.7 gives 32767, while 3276.8 does not fit, so
    // it gets the code -1000 and sets poza. In hundreds, -3276800.5 still rounds to -32768, but
    // -3276851 would need -32769.
    const struct {
        double wartosc;
        int kod;
        bool poza;
    } przypadki[] = {
        {23.46, 235, false},  {0.25, 2, false},      {0.35, 4, false},      {-0.25, -2, false},
        {25.0, 250, false},   {-100000, -1000, false}, {-200000, -2000, false}, {-400000, -4000, false},
        {-500007, -5000, false}, {-100.0, -1000, false}, {3276.7, 32767, false}, {-3276.8, -32768, false},
        {3276.8, -1000, true}, {-3276.9, -1000, true},  {-3276800.5, -32768, false}, {-3276851, -1000, true},
    };
    for (const auto& p : przypadki) {
        // Starts as the opposite of the expected answer, so a function that left the flag
        // untouched would fail in either direction.
        bool poza = !p.poza;
        EXPECT_EQ(PlikiArchiwum::KodWartosci(p.wartosc, &poza), p.kod) << p.wartosc;
        EXPECT_EQ(poza, p.poza) << p.wartosc;
    }
    EXPECT_EQ(PlikiArchiwum::WartoscKodu(250), 25.0);
    // The scale changes between these two codes: -999 is still read in tenths, -1000 already in
    // hundreds.
    EXPECT_EQ(PlikiArchiwum::WartoscKodu(-999), -99.9);
    EXPECT_EQ(PlikiArchiwum::WartoscKodu(-1000), -100000.0);
    EXPECT_EQ(PlikiArchiwum::WartoscKodu(-5000), -500000.0);
}

// The byte holds t in bits 0-1, w in bits 2-3, d in bit 4 and the transmission in bits 5-7. For 2,
// 0, 1, 1 that is 2 + 16 + 32 = 0x32. A transmission of -1 is stored as 7, giving 0xE4 together
// with w = 1, which is why a real 7 is refused.
TEST(KodyPlikuArchiwum, StateByteHoldsStatesAndTransmissionOrRefuses) {
    const struct {
        int t, w, d, tr;
        bool ok;
        int bajt;
    } przypadki[] = {
        {2, 0, 1, 1, true, 0x32}, {1, 2, 0, 0, true, 0x09}, {0, 1, 0, -1, true, 0xE4}, {0, 0, 0, 6, true, 0xC0},
        {3, 0, 0, 0, false, 0},   {0, -1, 0, 0, false, 0},  {0, 0, 2, 0, false, 0},    {0, 0, 0, 7, false, 0},
        {0, 0, 0, -2, false, 0},
    };
    for (const auto& p : przypadki) {
        uint8_t b = 0;
        ASSERT_EQ(PlikiArchiwum::BajtStanu(p.t, p.w, p.d, p.tr, b), p.ok) << p.t << p.w << p.d << p.tr;
        // For refused states only the false result matters; the byte is neither checked nor
        // decoded.
        if (!p.ok) continue;
        EXPECT_EQ(b, p.bajt);
        int t, w, d, tr;
        PlikiArchiwum::StanyZBajtu(b, t, w, d, tr);
        // Joins the four decoded values into one text, so a failed round trip shows them all at
        // once.
        EXPECT_EQ(QString("%1%2%3/%4").arg(t).arg(w).arg(d).arg(tr), QString("%1%2%3/%4").arg(p.t).arg(p.w).arg(p.d).arg(p.tr));
    }
}

// Adds a second database as the target of imports and a folder for the exported files, on top of
// the source database and clock of the base fixture.
class EksportArchiwum : public Archiwum {
protected:
    void SetUp() override {
        Archiwum::SetUp();
        // The base SetUp may have stopped early, and its return does not stop this one.
        if (HasFatalFailure()) return;
        kopiujSprawdzonaBaze("druga.gdb");
        if (HasFatalFailure()) return;
        druga_.otworz(polaczenie("druga.gdb"));
        // The set has a folder to itself, so a test can count the files in it and notice a
        // leftover.
        QDir().mkpath(sciezka("eksport"));
        bazowa_ = sciezka("eksport/Marzec");
    }
    void TearDown() override {
        druga_.zamknij();
        Archiwum::TearDown();
    }
    PolaczenieBazy druga_;
    // Path shared by the five files of a set, without an extension: .qva holds the period, .qvc
    // the sensors, .qvw the alarms, .qvo the readings and .qvb the areas.
    QString bazowa_;
};

TEST_F(EksportArchiwum, ExportImportsIntoAnotherDatabaseAsTheSameArchiveAfterTheFormatsRounding) {
    wypelnij();
    ASSERT_TRUE(tworz(true));
    const PlikiArchiwum::WynikEksportu w = PlikiArchiwum::EksportujArchiwum(baza_, 1, bazowa_);
    ASSERT_TRUE(w.ok) << w.blad.toStdString();
    EXPECT_EQ(w.opis(), "Eksport zakończony");
    // The sizes pin the fixed record lengths: two 8-byte doubles for the period, then 152 bytes
    // per sensor, 11 per alarm, 16 per reading and 1020 per area. A change of any length makes
    // existing sets unreadable.
    EXPECT_EQ(QFileInfo(bazowa_ + ".qva").size(), 16);
    EXPECT_EQ(QFileInfo(bazowa_ + ".qvc").size(), 2 * 152);
    EXPECT_EQ(QFileInfo(bazowa_ + ".qvw").size(), 2 * 11);
    EXPECT_EQ(QFileInfo(bazowa_ + ".qvo").size(), 4 * 16);
    EXPECT_EQ(QFileInfo(bazowa_ + ".qvb").size(), 2 * 1020);
    // Another installation may have renamed the files' case.
    ASSERT_TRUE(QFile::rename(bazowa_ + ".qvc", bazowa_ + ".QVC"));
    // One file differs in its extension and this one in its whole name, so the import has to match
    // both parts regardless of case.
    ASSERT_TRUE(QFile::rename(bazowa_ + ".qvo", sciezka("eksport/MARZEC.Qvo")));

    // The second database already holds one archive: the import is number 2.
    sql(druga_, "insert into archiwum values (1, '2020-01-01', '2020-02-01')");
    int nr = 0;
    QString blad;
    ASSERT_EQ(PlikiArchiwum::ImportujArchiwum(druga_, PlikiArchiwum::NazwaBazowa(bazowa_ + ".qva"), {}, &nr, &blad),
              PlikiArchiwum::WynikImportu::Zaimportowano)
        << blad.toStdString();
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(rows("select * from archiwum where id_archiwum = 2", &druga_),
              QStringList({"2/01 00:00:00.000/31 23:59:59.000"}));
    // Names cut to 50 characters; flags bare, the units apart.
    EXPECT_EQ(rows("select nr_czujnika, nazwa, typ_czujnika, podldocentrli, nr_centralki, nr_w_centralce, alarm_t_aktywny, "
                   "alarm_h_aktywny, alarm_t_min, alarm_t_max, alarm_h_min, alarm_h_max, jedn_temp, jedn_wilg "
                   "from czujniki_arch order by 1",
                   &druga_),
              QStringList({"1/Mroźnia główna przy rampie numer 1 - komora niskot/4/1/2/3/1/0/-25.5/-18/30/80/1/0",
                           "2/Hol/7/0/0/0/0/0/0/0/0/0/0/0"}));
    // The source archive serves as the expected value: alarm states and times lose nothing in the
    // file, including the transmission of -1.
    EXPECT_EQ(rows("select nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, transmisja from alarmy_arch order by 1",
                   &druga_),
              rows("select nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, transmisja from alarmy_arch order by 1"));
    // Values in tenths: 23.46 comes back as 23.5, 0.25 as 0.2, the sentinels in hundreds.
    EXPECT_EQ(rows("select nr_czujnika, czas_odczytu, temp, wilgotnosc, jedn_temp, jedn_wilg from odczyty_arch order by 2",
                   &druga_),
              QStringList({"1/01 00:00:00.000/23.5/55/0/0", "1/10 08:30:15.250/0.2/0/0/0", "2/15 06:00:00.000/-500000/0/0/0",
                           "1/31 23:59:59.000/-100000/-200000/0/0"}));
    EXPECT_EQ(rows("select nr_czujnika, czas_start, czas_koniec, opis from obszaryal_arch order by 1", &druga_),
              rows("select nr_czujnika, czas_start, czas_koniec, opis from obszaryal_arch order by 1"));

    // The same set again: already there, nothing added.
    EXPECT_EQ(PlikiArchiwum::ImportujArchiwum(druga_, bazowa_), PlikiArchiwum::WynikImportu::JuzJest);
    // The number of archives counts the one inserted by hand and the one imported; a second import
    // must not add to it.
    EXPECT_EQ(ile("archiwum", &druga_), 2);
    EXPECT_EQ(ile("odczyty_arch", &druga_), 4);
}

TEST_F(EksportArchiwum, PartialLastRecordOfAnyFileRollsTheImportBack) {
    wypelnij();
    ASSERT_TRUE(tworz(true));
    ASSERT_TRUE(PlikiArchiwum::EksportujArchiwum(baza_, 1, bazowa_).ok);
    // Each pass damages one file of an otherwise complete set, so the error can come only from
    // that file.
    for (const char* rozszerzenie : {".qvc", ".qvb", ".qvw", ".qvo"}) {
        const QString kopia = sciezka(QString("eksport/Kopia"));
        for (const char* r : {".qva", ".qvc", ".qvw", ".qvo", ".qvb"}) {
            // QFile::copy refuses to overwrite, so the copy left by the previous pass has to go
            // first.
            QFile::remove(kopia + r);
            ASSERT_TRUE(QFile::copy(bazowa_ + r, kopia + r));
        }
        QFile f(kopia + rozszerzenie);
        // Three bytes are fewer than the shortest record, 11 bytes, so this always leaves a
        // partial last record and never a file that merely has fewer whole ones.
        ASSERT_TRUE(f.resize(f.size() - 3));
        EXPECT_EQ(PlikiArchiwum::ImportujArchiwum(druga_, kopia), PlikiArchiwum::WynikImportu::Blad) << rozszerzenie;
        // All five tables must be empty, including those filled from undamaged files before the
        // bad one was reached.
        for (const char* t : {"archiwum", "czujniki_arch", "alarmy_arch", "odczyty_arch", "obszaryal_arch"})
            EXPECT_EQ(ile(t, &druga_), 0) << rozszerzenie << " " << t;
    }
    // Without its area file the set imports without areas.
    ASSERT_TRUE(QFile::remove(bazowa_ + ".qvb"));
    EXPECT_EQ(PlikiArchiwum::ImportujArchiwum(druga_, bazowa_), PlikiArchiwum::WynikImportu::Zaimportowano);
    EXPECT_EQ(ile("odczyty_arch", &druga_), 4);
    EXPECT_EQ(ile("obszaryal_arch", &druga_), 0);
}

TEST_F(EksportArchiwum, RowsTheLayoutCannotHoldAreSkippedAndCounted) {
    wypelnij();
    ASSERT_TRUE(tworz(false));
    // These rows go straight into the archive tables, past the archive's own creation, to hold
    // values that a file record has no room for: 70000 exceeds 16 bits, and a controller number of
    // -1 is refused too.
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa) values (1, 70000, 'Za duży')");
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nr_centralki) values (1, 5, -1)");
    // The three alarm rows fail for different reasons: a state of 3, a transmission of 9, and a
    // sensor number one above 65535.
    sql("insert into alarmy_arch values (1, 1, '2026-03-07 00:00', 3, 0, 0, 0)");
    sql("insert into alarmy_arch values (1, 1, '2026-03-07 00:01', 0, 0, 0, 9)");
    sql("insert into alarmy_arch values (1, 65536, '2026-03-07 00:02', 0, 0, 0, 0)");
    // Only the value is out of range here, so the reading is kept: 4000 is written as the code
    // -1000, while the humidity of 12.3 survives. The next row has a sensor number that does not
    // fit and is skipped whole.
    sql("insert into odczyty_arch values (1, 1, '2026-03-08 00:00', 4000, 12.3, 0, 0)");
    sql("insert into odczyty_arch values (1, 99999, '2026-03-08 00:01', 1, 1, 0, 0)");
    const PlikiArchiwum::WynikEksportu w = PlikiArchiwum::EksportujArchiwum(baza_, 1, bazowa_);
    // Skipped rows do not make the export fail; they are reported only through the counts in
    // opis().
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.opis(), "Eksport zakończony\r\nPominięte czujniki: 2\r\nPominięte alarmy: 3\r\nPominięte odczyty: 1\r\n"
                        "Wartości poza zakresem zapisane jako brak odczytu: 1");
    ASSERT_EQ(PlikiArchiwum::ImportujArchiwum(druga_, bazowa_), PlikiArchiwum::WynikImportu::Zaimportowano);
    EXPECT_EQ(ile("czujniki_arch", &druga_), 2);
    EXPECT_EQ(ile("alarmy_arch", &druga_), 2);
    EXPECT_EQ(rows("select temp, wilgotnosc from odczyty_arch where czas_odczytu = '2026-03-08 00:00'", &druga_),
              QStringList({"-100000/12.3"}));
}

TEST_F(EksportArchiwum, PeriodTimesFromTheFileAreComparedAtTheStoredResolution) {
    wypelnij();
    ASSERT_TRUE(tworz(false));
    ASSERT_TRUE(PlikiArchiwum::EksportujArchiwum(baza_, 1, bazowa_).ok);
    // Another writer's doubles may be a fraction of a millisecond off the stored moments.
    QFile f(bazowa_ + ".qva");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray okres = f.readAll();
    // The two doubles of the period file, its start at byte 0 and its end at byte 8, count in
    // days, hence the division by the 86400000 milliseconds of a day.
    for (int poz : {0, 8}) {
        double d;
        std::memcpy(&d, okres.constData() + poz, 8);
        // The shifts go in opposite directions and stay below half a millisecond. Rounding brings
        // both back to the stored moments, whereas cutting off the fraction would put the end one
        // millisecond early.
        d += (poz == 0 ? 0.4 : -0.3) / 86400000.0;
        std::memcpy(okres.data() + poz, &d, 8);
    }
    // Reading moved the position to the end; without going back the changed period would be
    // appended instead of replacing the old 16 bytes.
    f.seek(0);
    f.write(okres);
    f.close();
    // The import goes into the database the set came from, so the archive has to be recognised by
    // its period despite the shifts.
    EXPECT_EQ(PlikiArchiwum::ImportujArchiwum(baza_, bazowa_), PlikiArchiwum::WynikImportu::JuzJest);
    EXPECT_EQ(ile("archiwum"), 1);
}

TEST_F(EksportArchiwum, FailedExportLeavesNoIncompleteSet) {
    // No archive has the number 7, which makes the export fail.
    const PlikiArchiwum::WynikEksportu w = PlikiArchiwum::EksportujArchiwum(baza_, 7, bazowa_);
    EXPECT_FALSE(w.ok);
    for (const char* r : {".qva", ".qvc", ".qvw", ".qvo", ".qvb"}) EXPECT_FALSE(QFileInfo::exists(bazowa_ + r)) << r;
    // An export that fails over an earlier set under the same name keeps that set as it was.
    wypelnij();
    ASSERT_TRUE(tworz(true));
    ASSERT_TRUE(PlikiArchiwum::EksportujArchiwum(baza_, 1, bazowa_).ok);
    // Keeps the bytes of the good set, because existing files alone would not show that the failed
    // export had rewritten them.
    QMap<QString, QByteArray> wczesniejszy;
    for (const char* r : {".qva", ".qvc", ".qvw", ".qvo", ".qvb"}) {
        QFile f(bazowa_ + r);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r;
        wczesniejszy.insert(r, f.readAll());
    }
    EXPECT_FALSE(PlikiArchiwum::EksportujArchiwum(baza_, 7, bazowa_).ok);
    for (auto it = wczesniejszy.begin(); it != wczesniejszy.end(); ++it) {
        QFile f(bazowa_ + it.key());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << it.key().toStdString();
        EXPECT_EQ(f.readAll(), it.value()) << it.key().toStdString();
    }
    // Hidden files are counted too: exactly five entries means that the failed export left no
    // temporary file beside the set.
    EXPECT_EQ(QDir(QFileInfo(bazowa_).path()).entryList(QDir::Files | QDir::Hidden).size(), 5);
    // A path without the extension passes unchanged, so callers may give either the base name or
    // the .qva file.
    EXPECT_EQ(PlikiArchiwum::NazwaBazowa("/x/Zbior"), "/x/Zbior");
    EXPECT_EQ(PlikiArchiwum::NazwaBazowa("/x/Zbior.qva"), "/x/Zbior");
}
}  // namespace
