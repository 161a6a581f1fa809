// The log of changed readings on a checked database: what a reader learns of the transactions other
// connections commit through the writers' notes (inserts, updates that keep or move a reading,
// deletes, rollbacks), a transaction over very many sensors, a commit still under way at a look,
// numbers taken and never filled, the log kept to its length by a trimming that waits for no one,
// two writers of one sensor committing side by side, a log that refuses its rows or whose sequence
// went back, and the upgrade that drops the triggers of the earlier schema with connections attached
// before it.

#include "bazatestowa.h"
#include "folderprogramu.h"
#include "sprawdzeniebazy.h"
#include "wyzwalaczedziennika.h"
#include "zmianyodczytow.h"

#include <QFile>

using ZmianyOdczytow::Obserwator;

namespace {
QDateTime T(const char* hhmm) { return QDateTime(QDate(2026, 3, 10), QTime::fromString(QString::fromLatin1(hhmm), "hh:mm")); }

QStringList Opis(const Obserwator::Wynik& w) {
    QStringList s;
    if (w.wszystko) s << "wszystko";
    auto czas = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("hh:mm"); };
    for (const auto& z : w.zmiany) s << czas(z.od) + "-" + czas(z.do_);
    return s;
}

class ZmianyOdczytowTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        pisarz.otworz(polaczenie("DATAnew.gdb"));
        czytelnik.otworz(polaczenie("DATAnew.gdb"));
    }
    void TearDown() override {
        czytelnik.zamknij();
        pisarz.zamknij();
        BazaTestowa::TearDown();
    }
    // A statement in the writer's edit transaction, left open.
    void pisz(PolaczenieBazy& b, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(b.edycja(), sql);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        q.wykonaj();
    }
    // A reading stored as the writers store one: the row, and its note on the transaction.
    void odczyt(PolaczenieBazy& b, int nr, const QDateTime& czas) {
        pisz(b, "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (:n, :c, 5)", {{"n", nr}, {"c", czas}});
        ZmianyOdczytow::Zanotuj(b.edycja(), nr, czas);
    }
    void odczyt(PolaczenieBazy& b, int nr, const char* czas) { odczyt(b, nr, T(czas)); }
    int odczytow(int nr) {
        czytelnik.przegladanie().commit();
        return wartosc(czytelnik, QStringLiteral("select count(*) from ODCZYTY where NR_CZUJNIKA = %1").arg(nr)).toInt();
    }
    qint64 sekwencja() { return wartosc(czytelnik, "select gen_id(GEN_ZMIANY_ODCZYTOW, 0) from rdb$database").toLongLong(); }
    QStringList logSystemu() const {
        QFile f(sciezka("RaportSystem.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    PolaczenieBazy pisarz, czytelnik;
};
}  // namespace

TEST_F(ZmianyOdczytowTest, AReaderLearnsTheSpanEachCommittedTransactionChangedOfItsSensor) {
    odczyt(pisarz, 1, "08:00");
    pisarz.edycja().commit();
    Obserwator o(1);
    // The first look only marks where the reader stands.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    const struct {
        const char* krok;
        std::function<void()> zapis;
        QStringList widziane;
    } kroki[] = {
        {"inserts out of order, and another sensor's",
         [&] {
             for (const char* c : {"10:00", "09:30", "10:20", "09:50"}) odczyt(pisarz, 1, c);
             odczyt(pisarz, 2, "06:00");
             pisarz.edycja().commit();
         },
         {"09:30-10:20"}},
        {"a value changed",
         [&] {
             pisz(pisarz, "update ODCZYTY set TEMP = 7 where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"c", T("09:50")}});
             ZmianyOdczytow::Zanotuj(pisarz.edycja(), 1, T("09:50"));
             pisarz.edycja().commit();
         },
         {"09:50-09:50"}},
        {"a reading moved, both times",
         [&] {
             pisz(pisarz, "update ODCZYTY set CZAS_ODCZYTU = :n where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"n", T("12:00")}, {"c", T("08:00")}});
             ZmianyOdczytow::Zanotuj(pisarz.edycja(), 1, T("12:00"));
             ZmianyOdczytow::Zanotuj(pisarz.edycja(), 1, T("08:00"));
             pisarz.edycja().commit();
         },
         {"08:00-12:00"}},
        {"deleted, in two transactions",
         [&] {
             pisz(pisarz, "delete from ODCZYTY where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"c", T("10:20")}});
             ZmianyOdczytow::Zanotuj(pisarz.edycja(), 1, T("10:20"));
             pisarz.edycja().commit();
             pisz(pisarz, "delete from ODCZYTY where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"c", T("09:30")}});
             ZmianyOdczytow::Zanotuj(pisarz.edycja(), 1, T("09:30"));
             pisarz.edycja().commit();
         },
         {"10:20-10:20", "09:30-09:30"}},
        {"rolled back: its note goes with it",
         [&] {
             odczyt(pisarz, 1, "13:00");
             pisarz.edycja().rollback();
             pisz(pisarz, "update ODCZYTY set TEMP = 8 where NR_CZUJNIKA = 2");
             pisarz.edycja().commit();
         },
         {}},
        {"still open",
         [&] { odczyt(pisarz, 1, "14:00"); },
         {}},
        {"committed since the look before",
         [&] { pisarz.edycja().commit(); },
         {"14:00-14:00"}},
    };
    for (const auto& k : kroki) {
        k.zapis();
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), k.widziane) << k.krok;
    }
    // Nothing since: nothing is given twice.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
}

TEST_F(ZmianyOdczytowTest, ATransactionOverVeryManySensorsGivesTheRestOneSpanForEverySensor) {
    Obserwator pierwszy(1), ostatni(1000), inny(5000);
    for (Obserwator* o : {&pierwszy, &ostatni, &inny}) o->sprawdz(czytelnik.przegladanie());
    // 1000 sensors in one transaction, the first at 10:00, each next a minute later.
    for (int n = 1; n <= 1000; ++n) ZmianyOdczytow::Zanotuj(pisarz.edycja(), n, T("10:00").addSecs(60LL * (n - 1)));
    pisarz.edycja().start();
    pisarz.edycja().commit();
    // Past the sensors noted one by one (the first until 13:19), the span of all the rest counts
    // for every sensor.
    ASSERT_EQ(ZmianyOdczytow::CzujnikiTransakcji, 200);
    EXPECT_EQ(Opis(pierwszy.sprawdz(czytelnik.przegladanie())), (QStringList{"10:00-10:00", "13:20-02:39"}));
    EXPECT_EQ(Opis(ostatni.sprawdz(czytelnik.przegladanie())), QStringList{"13:20-02:39"});
    EXPECT_EQ(Opis(inny.sprawdz(czytelnik.przegladanie())), QStringList{"13:20-02:39"});
    EXPECT_EQ(wartosc(czytelnik, "select count(*) from ZMIANY_ODCZYTOW").toInt(), 201);
}

TEST_F(ZmianyOdczytowTest, ACommitThatEndsAfterALookBelowItsMarkIsGivenByTheNextLook) {
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    // A row numbered before the look whose transaction ends after it.
    pisz(pisarz, "insert into ZMIANY_ODCZYTOW (ID, NR_CZUJNIKA, CZAS_OD, CZAS_DO) "
                 "values (gen_id(GEN_ZMIANY_ODCZYTOW, 1), 1, :a, :b)",
         {{"a", T("07:00")}, {"b", T("07:30")}});
    PolaczenieBazy trzeci;
    trzeci.otworz(polaczenie("DATAnew.gdb"));
    odczyt(trzeci, 1, "11:00");
    trzeci.edycja().commit();
    // The writer still open may fill its number: the reader waits for it rather than read everything.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"11:00-11:00"});
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    pisarz.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"07:00-07:30"});
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    trzeci.zamknij();
}

TEST_F(ZmianyOdczytowTest, ANumberTakenAndNeverFilledMakesTheReaderReadEverythingOnceItsTransactionEnded) {
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    const struct {
        const char* jak;
        std::function<void()> konczy;
    } przypadki[] = {
        {"rolled back after its note", [&] { pisarz.edycja().rollback(); }},
        {"committed", [&] { pisarz.edycja().commit(); }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.jak);
        // The number is taken; the row is never there (taken by a row that the writer then deletes).
        pisz(pisarz, "insert into ZMIANY_ODCZYTOW (ID, NR_CZUJNIKA, CZAS_OD, CZAS_DO) "
                     "values (gen_id(GEN_ZMIANY_ODCZYTOW, 1), 1, :a, :a)",
             {{"a", T("07:00")}});
        pisz(pisarz, "delete from ZMIANY_ODCZYTOW where ID = gen_id(GEN_ZMIANY_ODCZYTOW, 0)");
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
        p.konczy();
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"wszystko"});
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    }
}

TEST_F(ZmianyOdczytowTest, TheLogKeepsItsLengthAndAReaderItOutranTakesEverythingAgain) {
    Obserwator o(1);
    odczyt(pisarz, 1, "08:00");
    pisarz.edycja().commit();
    o.sprawdz(czytelnik.przegladanie());
    const qint64 pierwszy = wartosc(czytelnik, "select max(ID) from ZMIANY_ODCZYTOW").toLongLong();
    czytelnik.wykonajBezposrednio(QStringLiteral("alter sequence GEN_ZMIANY_ODCZYTOW restart with %1")
                                      .arg(pierwszy + ZmianyOdczytow::ZachowaneZmiany - 1));
    odczyt(pisarz, 1, "09:00");
    pisarz.edycja().commit();
    // A store deletes nothing; the trimming cuts what lies ZachowaneZmiany below the newest number.
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID = %1").arg(pierwszy)).toInt(), 1);
    ASSERT_TRUE(ZmianyOdczytow::Przytnij(pisarz));
    czytelnik.przegladanie().commit();
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID = %1").arg(pierwszy)).toInt(), 0);
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID = %1")
                                     .arg(pierwszy + ZmianyOdczytow::ZachowaneZmiany))
                  .toInt(),
              1);
    // This reader's last look was that far back: what it has not seen may be gone.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"wszystko"});
    odczyt(pisarz, 1, "10:00");
    pisarz.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"10:00-10:00"});
}

TEST_F(ZmianyOdczytowTest, TheTrimmingGivesWayToARowAnotherTransactionHoldsAndNeverHoldsUpAStore) {
    odczyt(pisarz, 1, "06:00");
    pisarz.edycja().commit();
    const qint64 stary = sekwencja();
    czytelnik.wykonajBezposrednio(QStringLiteral("alter sequence GEN_ZMIANY_ODCZYTOW restart with %1")
                                      .arg(stary + ZmianyOdczytow::ZachowaneZmiany + 5));
    // Another connection holds the old row.
    PolaczenieBazy trzymajacy;
    trzymajacy.otworz(polaczenie("DATAnew.gdb"));
    pisz(trzymajacy, QStringLiteral("update ZMIANY_ODCZYTOW set CZAS_DO = CZAS_DO where ID = %1").arg(stary));
    // Stores go on; the trimming gives way at once instead of waiting.
    odczyt(pisarz, 1, "07:00");
    pisarz.edycja().commit();
    EXPECT_FALSE(ZmianyOdczytow::Przytnij(pisarz));
    EXPECT_EQ(odczytow(1), 2);
    trzymajacy.edycja().commit();
    EXPECT_TRUE(ZmianyOdczytow::Przytnij(pisarz));
    czytelnik.przegladanie().commit();
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID <= %1").arg(stary)).toInt(), 0);
    trzymajacy.zamknij();
}

TEST_F(ZmianyOdczytowTest, TwoWritersOfOneSensorCommitSideBySide) {
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    PolaczenieBazy drugi;
    drugi.otworz(polaczenie("DATAnew.gdb"));
    // Both transactions (snapshot, waiting on a conflict) write readings of sensor 1 at once.
    odczyt(pisarz, 1, "10:00");
    odczyt(drugi, 1, "10:01");
    odczyt(pisarz, 1, "10:02");
    odczyt(drugi, 1, "10:03");
    pisarz.edycja().commit();
    drugi.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), (QStringList{"10:00-10:02", "10:01-10:03"}));
    EXPECT_EQ(odczytow(1), 4);
    drugi.zamknij();
}

TEST_F(ZmianyOdczytowTest, ALogThatRefusesItsRowsOrWhoseSequenceWentBackCostsNoReading) {
    Obserwator o(1);
    odczyt(pisarz, 1, "06:00");
    pisarz.edycja().commit();
    o.sprawdz(czytelnik.przegladanie());
    const QStringList przed = logSystemu();
    const QString odmowa = QStringLiteral("alter table ZMIANY_ODCZYTOW add constraint ZMIANY_ODMOWA check (ID < 0)");
    const QString zgoda = QStringLiteral("alter table ZMIANY_ODCZYTOW drop constraint ZMIANY_ODMOWA");
    const struct {
        const char* jak;
        QString psuje;
    } przypadki[] = {
        {"a check the rows fail", odmowa},
        {"the sequence restarted below the rows and the reader's mark", "alter sequence GEN_ZMIANY_ODCZYTOW restart with 0"},
        {"the sequence at its end", "alter sequence GEN_ZMIANY_ODCZYTOW restart with 9223372036854775806"},
    };
    int nr = 10;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.jak);
        czytelnik.wykonajBezposrednio(p.psuje);
        // A program started since: its statements see the table as it is now.
        pisarz.otworz(polaczenie("DATAnew.gdb"));
        for (int m : {0, 1}) {
            const QDateTime c = T("07:00").addSecs(60LL * (nr + m));
            odczyt(pisarz, nr, c);
            odczyt(pisarz, 1, c);
            pisarz.edycja().commit();
        }
        EXPECT_EQ(odczytow(nr), 2);
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"wszystko"});
        nr += 10;
        if (p.psuje != odmowa) continue;
        // One line in the system log for the run of failures, whatever its length.
        const QStringList log = logSystemu();
        ASSERT_EQ(log.size(), przed.size() + 1) << log.join("\n").toStdString();
        EXPECT_TRUE(log.last().contains("ZMIANY_ODMOWA")) << log.last().toStdString();
        czytelnik.wykonajBezposrednio(zgoda);
        pisarz.otworz(polaczenie("DATAnew.gdb"));
        odczyt(pisarz, 1, "08:00");
        pisarz.edycja().commit();
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"08:00-08:00"});
        EXPECT_EQ(logSystemu().size(), przed.size() + 1);
        // The next run of failures is logged again.
        czytelnik.wykonajBezposrednio(odmowa);
        pisarz.otworz(polaczenie("DATAnew.gdb"));
        odczyt(pisarz, 1, "08:01");
        pisarz.edycja().commit();
        EXPECT_EQ(logSystemu().size(), przed.size() + 2);
        czytelnik.wykonajBezposrednio(zgoda);
        pisarz.otworz(polaczenie("DATAnew.gdb"));
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"wszystko"});
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    }
    EXPECT_EQ(odczytow(1), 9);
    // The log emptied and its sequence started again: the notes go on from the low numbers.
    czytelnik.wykonajBezposrednio("delete from ZMIANY_ODCZYTOW");
    czytelnik.wykonajBezposrednio("alter sequence GEN_ZMIANY_ODCZYTOW restart with 0");
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"wszystko"});
    odczyt(pisarz, 1, "09:00");
    pisarz.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"09:00-09:00"});
}

TEST_F(ZmianyOdczytowTest, TheUpgradeDropsTheTriggersAndAConnectionAttachedBeforeItStoresAndIsSeen) {
    // A database of the earlier schema, whose triggers write the log (for connections attached since).
    WyzwalaczeDziennika::CofnijDoWersji36(czytelnik);
    pisarz.otworz(polaczenie("DATAnew.gdb"));
    pisz(pisarz, "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, :c, 5)", {{"c", T("05:00")}});
    pisarz.edycja().commit();
    EXPECT_EQ(wartosc(czytelnik, "select count(*) from ZMIANY_ODCZYTOW").toInt(), 1);
    // Attached before the upgrade: its commit trigger stays loaded.
    PolaczenieBazy stary;
    stary.otworz(polaczenie("DATAnew.gdb"));
    pisarz.zamknij();
    {
        PolaczenieBazy program;
        program.otworz(polaczenie("DATAnew.gdb"));
        SprawdzPoprawnoscBazy(program);
        EXPECT_EQ(wartosc(program, "select value_str from my_strings where value_name = 'DB_VERSION'").toString(),
                  QString::number(WersjaSchematu));
        EXPECT_EQ(wartosc(program, "select count(*) from rdb$triggers where rdb$trigger_name in "
                                   "('ZMIANY_ODCZYTOW_ZAPIS', 'ODCZYTY_ZMIANY_NOWE', 'ODCZYTY_ZMIANY_DAWNE')")
                      .toInt(),
                  0);
        // The rows the triggers wrote stay.
        EXPECT_EQ(wartosc(program, "select count(*) from ZMIANY_ODCZYTOW").toInt(), 1);
    }
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    // The connection attached before stores through the writers and commits; the reader sees it once.
    odczyt(stary, 1, "06:00");
    odczyt(stary, 1, "06:30");
    stary.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"06:00-06:30"});
    EXPECT_EQ(odczytow(1), 3);
    stary.zamknij();
}

TEST_F(ZmianyOdczytowTest, TheShippedDatabaseHasNoTriggerOnTheReadings) {
    EXPECT_EQ(wartosc(czytelnik, "select count(*) from rdb$triggers where coalesce(rdb$system_flag, 0) = 0").toInt(), 0);
    // A row written outside the programs leaves no note.
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    pisz(pisarz, "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, :c, 5)", {{"c", T("05:00")}});
    pisarz.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    EXPECT_EQ(sekwencja(), 0);
}
