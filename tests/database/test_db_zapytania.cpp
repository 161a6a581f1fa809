// The named statements against a database at version 29: each prepares, the neighbour look-ups
// walk the intended indexes, and a few carry their meaning through real rows.
#include "bazatestowa.h"
#include "komunikaty.h"
#include "sprawdzeniebazy.h"
#include "zapytania.h"

namespace {
// Each test gets its own pair of databases, a main one and a registry. Both connections go into
// every UtworzZapytanie call, because a statement's definition names the database it belongs to
// and a test asks for it by name alone.
class Zapytania : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        // Set before the databases are built and checked, so that a question raised on the way is
        // answered No without a user.
        UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
        utworzGlowna(glowna_);
        // The check has to come before the first statement is prepared, since it also brings the
        // schema up to the version the program expects.
        SprawdzPoprawnoscBazy(glowna_);
        Schemat::utworzBaze(rejestr_, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
    }
    void TearDown() override {
        // The hook is not a member of the fixture and would otherwise stay in force after this
        // test.
        UstawHakOkien(nullptr);
        BazaTestowa::TearDown();
    }
    PolaczenieBazy glowna_;
    PolaczenieBazy rejestr_;
};

TEST_F(Zapytania, EveryNamedStatementPrepares) {
    int ile = 0;
    for (const DefinicjaZapytania& d : WszystkieZapytania()) {
        // Definitions without SQL are skipped before the count, so the total below covers only
        // statements that can be prepared.
        if (!d.sql) continue;
        SCOPED_TRACE(d.nazwa);
        auto q = UtworzZapytanie(QLatin1String(d.nazwa), glowna_, rejestr_);
        try {
            // Preparing compiles the SQL against the real schema without running it, so a misspelt
            // table or column shows here. The failure is recorded without ending the loop, so one
            // run names each broken statement.
            q->przygotuj();
        } catch (const BladBazy& e) {
            ADD_FAILURE() << e.komunikat().toStdString();
        }
        // Selects run in the browse transaction, writes in the edit transaction.
        const bool select = QString(d.sql).trimmed().startsWith("select", Qt::CaseInsensitive);
        // Comparing the two booleans checks both directions: a select in the edit transaction
        // fails, and so does a write in the browse one. Text that opens with another word, such as
        // a "with" clause, would count as a write.
        EXPECT_EQ(select, d.transakcja == TransakcjaBazy::Rodzaj::Przegladanie);
        ++ile;
    }
    // Adding or removing a statement with SQL means changing this number.
    EXPECT_EQ(ile, 144);
    EXPECT_NE(ZnajdzZapytanie("qdodajodczyt"), nullptr);
    EXPECT_EQ(ZnajdzZapytanie("qKasujAlarmy"), nullptr);
    EXPECT_EQ(ZnajdzZapytanie("qProcesyMoj")->baza, DefinicjaZapytania::Baza::Rejestr);
    EXPECT_EQ(ZnajdzZapytanie("qUniwersalne")->transakcja, TransakcjaBazy::Rodzaj::Edycja);
}

TEST_F(Zapytania, NeighbourLookUpsWalkTheirIndexes) {
    struct {
        const char* nazwa;
        // Firebird walks an index in one direction only, so the look-ups going back in time need a
        // descending index, while the next and first reading use the ascending primary key. ORDER
        // means rows arrive in index order without a sort; NATURAL would be a scan of the whole
        // table.
        const char* plan;
    } const przypadki[] = {
        {"qPoprzedniOdczyt", "ORDER ODCZYTY_CZAS_DESC"},
        {"qNastepnyOdczyt", "ORDER PK_ODCZYTY"},
        {"qOstatniOdczyt", "ORDER ODCZYTY_CZAS_DESC"},
        {"qPierwszyOdczyt", "ORDER PK_ODCZYTY"},
        {"qPoprzedniAlarm", "ORDER ALARMY_CZAS_DESC"},
        {"qUsunOdczyt", "INDEX (PK_ODCZYTY)"},
    };
    for (const auto& p : przypadki) {
        auto q = UtworzZapytanie(p.nazwa, glowna_, rejestr_);
        const QString plan = q->plan();
        EXPECT_TRUE(plan.contains(p.plan)) << p.nazwa << ": " << plan.toStdString();
        EXPECT_FALSE(plan.contains("NATURAL")) << p.nazwa << ": " << plan.toStdString();
    }
}

TEST_F(Zapytania, NeighbourReadingsAndAggregates) {
    const QDateTime t0(QDate(2024, 5, 1), QTime(8, 0));
    auto dodaj = UtworzZapytanie("qDodajOdczyt", glowna_, rejestr_);
    for (int nr : {1, 2})
        for (int i = 0; i < 5; ++i) {
            // Sensor 1 gets 10.0 to 14.0 and sensor 2 gets 20.0 to 24.0, one reading a minute from
            // 08:00 to 08:04.
            dodaj->ustawParametr("nr_czujnika", nr);
            dodaj->ustawParametr("czas_odczytu", t0.addSecs(60 * i));
            dodaj->ustawParametr("temp", nr * 10.0 + i);
            dodaj->ustawParametr("wilgotnosc", QVariant());
            ASSERT_TRUE(WykonajZapis(*dodaj));
        }
    auto poprz = UtworzZapytanie("qPoprzedniOdczyt", glowna_, rejestr_);
    poprz->ustawParametr("nr_czujnika", 1);
    // A reading exists at 08:03 itself, so the look-up must be strict: it gives 08:02, where i is
    // 2 and the value 1 * 10.0 + 2 = 12.0.
    poprz->ustawParametr("czas_odczytu", t0.addSecs(180));
    poprz->otworz();
    EXPECT_EQ(poprz->pole("czas_odczytu").toDateTime(), t0.addSecs(120));
    EXPECT_DOUBLE_EQ(poprz->pole("temp").toDouble(), 12.0);
    auto nast = UtworzZapytanie("qNastepnyOdczyt", glowna_, rejestr_);
    nast->ustawParametr("nr_czujnika", 1);
    nast->ustawParametr("czas_odczytu", t0.addSecs(240));
    nast->otworz();
    EXPECT_TRUE(nast->eof());
    auto ost = UtworzZapytanie("qOstatniOdczyt", glowna_, rejestr_);
    ost->ustawParametr("nr_czujnika", 2);
    ost->otworz();
    EXPECT_EQ(ost->pole("czas_odczytu").toDateTime(), t0.addSecs(240));
    // An aggregate over no rows is one row holding NULL.
    auto maks = UtworzZapytanie("qMAxnrczujnika", glowna_, rejestr_);
    maks->otworz();
    ASSERT_FALSE(maks->eof());
    // Readings of sensors 1 and 2 are stored by now, yet they do not count towards this maximum.
    EXPECT_TRUE(maks->pole("maks").isNull());
}

TEST_F(Zapytania, GoodPagesSkipEarlyAndMarkedPages) {
    auto dodaj = UtworzZapytanie("qDodajstrone", glowna_, rejestr_);
    const struct {
        int nr;
        QDateTime od;
    } strony[] = {{-1, QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
                  {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
                  {1, QDateTime(QDate(1990, 1, 1), QTime(0, 0))},
                  {2, QDateTime(QDate(1990, 1, 1), QTime(0, 1))},
                  {3, QDateTime(QDate(2024, 2, 1), QTime(0, 0))}};
    // Page -1 has a good date, so only its number can exclude it. Pages 1 and 2 straddle the date
    // limit: midnight on 1 January 1990 is still too early, one minute later is accepted.
    for (const auto& s : strony) {
        dodaj->ustawParametr("NR_CZUJNIKA", 7);
        dodaj->ustawParametr("NR_STRONY", s.nr);
        dodaj->ustawParametr("CZAS_OD", s.od);
        dodaj->ustawParametr("CZAS_DO", s.od);
        dodaj->ustawParametr("DATA_SCIAGNIECIA", s.od);
        ASSERT_TRUE(WykonajZapis(*dodaj));
    }
    auto dobre = UtworzZapytanie("qStronyczujnikaDobre", glowna_, rejestr_);
    dobre->ustawParametr("nr", 7);
    QList<int> numery;
    for (dobre->otworz(); !dobre->eof(); dobre->nastepny()) numery << dobre->pole("nr_strony").toInt();
    EXPECT_EQ(numery, (QList<int>{2, 3}));
}

TEST_F(Zapytania, ScratchGridTakesItsQuotedColumn) {
    auto q = UtworzZapytanie("qDodajPom", glowna_, rejestr_);
    q->ustawParametr("czas_odczytu", QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    q->ustawParametr("start", 0);
    q->ustawParametr("koniec", 15);
    EXPECT_TRUE(WykonajZapis(*q));
    // START is a reserved word in Firebird, hence the quotes. The sum covers both columns at once:
    // 0 + 15 gives 15, while a NULL in either would make it NULL and read as 0.
    EXPECT_EQ(wartosc(glowna_, "select \"START\" + koniec from pom").toInt(), 15);
}

TEST_F(Zapytania, RegistryRowOfAWorkstation) {
    auto dodaj = UtworzZapytanie("DodajWpis", glowna_, rejestr_);
    dodaj->ustawParametr("NR_WEW", 1);
    dodaj->ustawParametr("IPPROCESU", "192.168.1.5");
    dodaj->ustawParametr("DATAWPISU", QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
    ASSERT_TRUE(WykonajZapis(*dodaj));
    auto moj = UtworzZapytanie("qProcesyMoj", glowna_, rejestr_);
    moj->ustawParametr("IP", "192.168.1.5");
    moj->otworz();
    ASSERT_FALSE(moj->eof());
    // The insert sets neither this column nor the next; toInt gives 0 for a stored zero and for
    // NULL alike.
    EXPECT_EQ(moj->pole("ZAMYKANIE").toInt(), 0);
    EXPECT_EQ(moj->pole("POSTEP").toInt(), 0);
}
}  // namespace
