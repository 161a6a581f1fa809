// The access layer on a real embedded database: value round trips, named parameters, the two
// transactions and the committing write.
#include "awariabazy.h"
#include "bazatestowa.h"
#include "czekanie.h"
#include "korzenfirebird.h"
#include "strefaczasu.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <thread>

namespace {
class Polaczenie : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        baza_.utworzBaze(polaczenie(QStringLiteral("t.gdb")));
        baza_.wykonajBezposrednio(
            "create table T (ID integer not null primary key, N numeric(9,2), D timestamp, "
            "S varchar(20) character set unicode_fss, S2 varchar(10), M blob sub_type 1, F float, "
            "\"START\" integer)");
    }
    PolaczenieBazy baza_;
};

TEST_F(Polaczenie, ValuesRoundTripThroughNamedParameters) {
    // A time that every pass through the zone keeps as it is (the clock changes have their own test
    // below), in a zone of the test's own, so the round trip does not hang on the machine's.
    StrefaCzasu strefa("Europe/Warsaw");
    const QDateTime chwila(QDate(2024, 3, 30), QTime(2, 30, 15, 123));
    const QString polskie = QStringLiteral("Zażółć gęślą jaźń");
    ZapytanieBazy ins(baza_.edycja(),
                      "insert into t (id, n, d, s, s2, m, f, \"START\") values (:id, :N, :d, :s, :s2, :m, :f, :Id)");
    ins.ustawParametr("ID", 7);
    ins.ustawParametr("n", -100000.0);
    ins.ustawParametr("d", chwila);
    ins.ustawParametr("s", polskie);
    ins.ustawParametr("s2", QStringLiteral("ąęł"));
    ins.ustawParametr("m", QStringLiteral("linia 1\nlinia ż"));
    ins.ustawParametr("f", 0.5);
    ASSERT_TRUE(WykonajZapis(ins));

    ZapytanieBazy q(baza_.przegladanie(), "select * from t where id = :ID");
    q.ustawParametr("id", 7);
    q.otworz();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.pole("id").toInt(), 7);
    EXPECT_DOUBLE_EQ(q.pole("N").toDouble(), -100000.0);
    EXPECT_EQ(q.pole("D").toDateTime(), chwila);
    EXPECT_EQ(q.pole("s").toString(), polskie);
    EXPECT_EQ(q.pole("s2").toString(), QStringLiteral("ąęł"));
    EXPECT_EQ(q.pole("m").toString(), QStringLiteral("linia 1\nlinia ż"));
    EXPECT_DOUBLE_EQ(q.pole("f").toDouble(), 0.5);
    EXPECT_EQ(q.pole("start").toInt(), 7);  // the same name used twice binds both places
    q.nastepny();
    EXPECT_TRUE(q.eof());
}

TEST_F(Polaczenie, StoredWallTimesAroundTheClockChangesReadBackAsOneMomentEachTime) {
    StrefaCzasu strefa("Europe/Warsaw");
    // The 29 March 2026 gap (02:00 -> 03:00) and the 25 October 2026 repeated hour (03:00 -> 02:00),
    // stored by another writer as plain wall times, and one written from a moment of the second pass.
    const auto utc = [](int m, int d, int g, int min) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(QDate(2026, m, d), QTime(g, min), Qt::UTC).toMSecsSinceEpoch(),
                                              Qt::LocalTime);
    };
    baza_.wykonajBezposrednio("insert into t (id, d) values (1, '2026-03-29 02:30:00')");
    baza_.wykonajBezposrednio("insert into t (id, d) values (2, '2026-10-25 02:30:00')");
    baza_.wykonajBezposrednio("insert into t (id, d) values (3, '2026-10-25 01:30:00')");
    baza_.wykonajBezposrednio("insert into t (id, d) values (4, '2026-10-25 03:30:00')");
    ZapytanieBazy ins(baza_.edycja(), "insert into t (id, d) values (5, :d)");
    ins.ustawParametr("d", utc(10, 25, 1, 40));  // 02:40 CET
    ASSERT_TRUE(WykonajZapis(ins));
    const struct {
        int id;
        QDateTime chwila;
    } oczekiwane[] = {{1, utc(3, 29, 1, 30)},   // taken forward: 03:30 CEST
                      {2, utc(10, 25, 0, 30)},  // the earlier occurrence: 02:30 CEST
                      {3, utc(10, 24, 23, 30)},
                      {4, utc(10, 25, 2, 30)},
                      {5, utc(10, 25, 0, 40)}};  // the wall time stored, read as its earlier occurrence
    // Read in both orders: the moment never depends on the time converted before it.
    for (const char* porzadek : {"id", "id desc", "id", "id desc"}) {
        ZapytanieBazy q(baza_.przegladanie(), QStringLiteral("select id, d from t order by %1").arg(porzadek));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            const int id = q.pole("id").toInt();
            const QDateTime d = q.pole("d").toDateTime();
            EXPECT_TRUE(d.isValid()) << id;
            EXPECT_EQ(d.toMSecsSinceEpoch(), oczekiwane[id - 1].chwila.toMSecsSinceEpoch()) << id << " " << porzadek;
        }
        baza_.przegladanie().commit();
    }
}

TEST_F(Polaczenie, NumericValuesAreRoundedToTheColumnScale) {
    struct {
        double wej;
        double wyj;
    } const przypadki[] = {{21.35, 21.35}, {-0.005, -0.01}, {0.004, 0.0}, {-500007.0, -500007.0}, {1234567.891, 1234567.89}};
    int id = 0;
    for (const auto& p : przypadki) {
        ZapytanieBazy ins(baza_.edycja(), "insert into t (id, n) values (:id, :n)");
        ins.ustawParametr("id", ++id);
        ins.ustawParametr("n", p.wej);
        ASSERT_TRUE(WykonajZapis(ins));
        ZapytanieBazy q(baza_.przegladanie(), "select n from t where id = :id");
        q.ustawParametr("id", id);
        q.otworz();
        EXPECT_DOUBLE_EQ(q.pole("n").toDouble(), p.wyj) << p.wej;
    }
}

TEST_F(Polaczenie, NullsAndEmptyAggregates) {
    ZapytanieBazy ins(baza_.edycja(), "insert into t (id, n, s) values (:id, :n, :s)");
    ins.ustawParametr("id", 1);
    ins.ustawParametr("n", QVariant());
    ins.ustawParametr("s", QVariant());
    ASSERT_TRUE(WykonajZapis(ins));
    ZapytanieBazy q(baza_.przegladanie(), "select n, s, (select max(id) from t where id > 5) as maks from t");
    q.otworz();
    EXPECT_TRUE(q.pole("n").isNull());
    EXPECT_TRUE(q.pole("s").isNull());
    EXPECT_TRUE(q.pole("MAKS").isNull());
    EXPECT_EQ(q.pole("maks").toInt(), 0);
}

// One prepared statement run again and again: each run binds the values of its own, whatever the
// run before it bound (a long text, a short one, NULL, a text beyond ASCII, an empty one, a number
// where a text was), and each row read gives its own columns, whichever were read of the row before.
TEST_F(Polaczenie, RepeatedRunsBindTheirOwnValuesAndRowsGiveTheirOwnColumns) {
    StrefaCzasu strefa("Europe/Warsaw");
    const QString dluga = QStringLiteral("dwadziescia znakow..");
    const struct {
        QVariant s, n, d;
    } wiersze[] = {
        {dluga, 1.25, QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59, 999))},
        {QStringLiteral("ab"), QVariant(), QDateTime(QDate(2026, 10, 25), QTime(3, 30))},
        {QVariant(), -7, QVariant()},
        {QStringLiteral("żółć"), 0.005, QDateTime(QDate(1969, 12, 31), QTime(23, 30))},
        {QString(""), 12345.675, QDateTime(QDate(2026, 6, 1), QTime(0, 0))},
        {42, QVariant(), QDateTime(QDate(2026, 6, 1), QTime(23, 59, 59, 999))},
    };
    const int ile = int(std::size(wiersze));
    ZapytanieBazy ins(baza_.edycja(), "insert into t (id, s, n, d) values (:id, :s, :n, :d)");
    for (int i = 0; i < ile; ++i) {
        ins.ustawParametr("id", i + 1);
        ins.ustawParametr("s", wiersze[i].s);
        ins.ustawParametr("n", wiersze[i].n);
        ins.ustawParametr("d", wiersze[i].d);
        ASSERT_TRUE(WykonajZapis(ins)) << i;
    }
    const auto sprawdzWiersz = [&](const ZapytanieBazy& q, int i, const char* co) {
        const auto& w = wiersze[i];
        EXPECT_EQ(q.pole("id").toInt(), i + 1) << co;
        EXPECT_EQ(q.pole("s").isNull(), w.s.isNull()) << i << co;
        EXPECT_EQ(q.pole("s").toString(), w.s.toString()) << i << co;
        EXPECT_EQ(q.pole("n").isNull(), w.n.isNull()) << i << co;
        if (!w.n.isNull()) EXPECT_DOUBLE_EQ(q.pole("n").toDouble(), std::round(w.n.toDouble() * 100) / 100) << i << co;
        EXPECT_EQ(q.pole("d").isNull(), w.d.isNull()) << i << co;
        EXPECT_EQ(q.pole("d").toDateTime(), w.d.toDateTime()) << i << co;
    };
    // Rows of one cursor: some columns read before the next row, some only after it, some twice.
    ZapytanieBazy q(baza_.przegladanie(), "select id, s, n, d from t order by id");
    q.otworz();
    for (int i = 0; i < ile; ++i) {
        ASSERT_FALSE(q.eof()) << i;
        if (i % 2 == 0) {
            (void)q.pole(i % 3 + 1);
            (void)q.pole("d");
        }
        sprawdzWiersz(q, i, " in the cursor");
        sprawdzWiersz(q, i, " read again");
        q.nastepny();
    }
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.pole("id"), BladBazy);
    // One row at a time through one prepared select, in an order that follows no pattern of the
    // inserts: a value bound before never leaks into a later run.
    ZapytanieBazy jeden(baza_.przegladanie(), "select id, s, n, d from t where id = :id and s is not distinct from :s");
    for (int i : {3, 0, 5, 1, 4, 2, 0}) {
        jeden.ustawParametr("id", i + 1);
        jeden.ustawParametr("s", wiersze[i].s.isNull() ? QVariant() : QVariant(wiersze[i].s.toString()));
        jeden.otworz();
        ASSERT_FALSE(jeden.eof()) << i;
        sprawdzWiersz(jeden, i, " alone");
        jeden.zamknij();
    }
}

// Names of parameters and fields are found in any case, given as a literal, a Latin-1 view, a text,
// and also when they hold letters beyond ASCII; an unknown name is an error that names it.
TEST_F(Polaczenie, ParametersAndFieldsAreFoundByNameInAnyCaseAndAnyTextType) {
    baza_.wykonajBezposrednio("insert into t (id, s) values (3, 'x')");
    ZapytanieBazy q(baza_.przegladanie(), "select id as \"Żółw\", s as pole_1 from t where id = :żółw_1 and s = :S_2");
    EXPECT_EQ(q.parametry(), (QStringList{QStringLiteral("ŻÓŁW_1"), QStringLiteral("S_2")}));
    q.ustawParametr("ŻÓŁW_1", 3);
    q.ustawParametr(QStringLiteral("s_2"), QStringLiteral("x"));
    q.otworz();
    ASSERT_FALSE(q.eof());
    for (const QString& nazwa : {QStringLiteral("żółw"), QStringLiteral("ŻÓŁW"), QStringLiteral("Żółw")})
        EXPECT_EQ(q.pole(nazwa).toInt(), 3) << nazwa.toStdString();
    EXPECT_EQ(q.pole("POLE_1").toString(), "x");
    EXPECT_EQ(q.pole(QLatin1String("Pole_1")).toString(), "x");
    EXPECT_EQ(q.pole(u"pole_1").toString(), "x");
    EXPECT_TRUE(q.maPole("pOLE_1"));
    EXPECT_TRUE(q.maPole(QStringLiteral("żÓŁw")));
    EXPECT_FALSE(q.maPole("pole_"));
    EXPECT_FALSE(q.maPole("pole_12"));
    try {
        (void)q.pole("brak_pola");
        FAIL();
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.komunikat().contains("brak_pola")) << e.komunikat().toStdString();
    }
    try {
        q.ustawParametr(QLatin1String("s_3"), 1);
        FAIL();
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.komunikat().contains("s_3")) << e.komunikat().toStdString();
    }
    // A parameter name of 70 characters: longer than the names compared in place.
    const QString dluga = QStringLiteral("p").repeated(69) + QStringLiteral("q");
    ZapytanieBazy d(baza_.przegladanie(), QStringLiteral("select id from t where id = :%1").arg(dluga));
    d.ustawParametr(dluga.toUpper(), 4);
    d.ustawParametr(dluga, 3);
    EXPECT_THROW(d.ustawParametr(dluga.left(69), 3), BladBazy);
    d.otworz();
    ASSERT_FALSE(d.eof());
    EXPECT_EQ(d.pole("ID").toInt(), 3);
    EXPECT_FALSE(d.maPole(dluga));
}

TEST_F(Polaczenie, ColonsInsideQuotesAreNotParameters) {
    ZapytanieBazy q(baza_.przegladanie(), "select ':x' as a, \"START\" from t where id = :id -- :y\n");
    EXPECT_EQ(q.parametry(), QStringList{"ID"});
    EXPECT_THROW(q.ustawParametr("x", 1), BladBazy);
}

TEST_F(Polaczenie, FailedWriteRollsBackAndReturnsFalse) {
    ZapytanieBazy ins(baza_.edycja(), "insert into t (id) values (:id)");
    ins.ustawParametr("id", 1);
    ASSERT_TRUE(WykonajZapis(ins));
    // A second row with the same key fails; the transaction is rolled back, nothing is thrown.
    EXPECT_FALSE(WykonajZapis(ins));
    EXPECT_FALSE(baza_.edycja().aktywna());
    // A statement the server rejects at prepare time gives false as well.
    ZapytanieBazy zly(baza_.edycja(), "insert into nie_ma (id) values (1)");
    EXPECT_FALSE(WykonajZapis(zly));
    EXPECT_FALSE(baza_.edycja().aktywna());
    EXPECT_EQ(wartosc(baza_, "select count(*) from t").toInt(), 1);
}

TEST_F(Polaczenie, BrowseTransactionIsReadOnlyAndSeesLaterCommits) {
    // Browse: read committed, so a row committed after it started is visible to its next select.
    ZapytanieBazy ile(baza_.przegladanie(), "select count(*) from t");
    ile.otworz();
    EXPECT_EQ(ile.pole(0).toInt(), 0);
    ile.zamknij();
    ASSERT_TRUE(baza_.przegladanie().aktywna());
    {
        PolaczenieBazy inna;
        inna.otworz(baza_.nazwa());
        ZapytanieBazy ins(inna.edycja(), "insert into t (id) values (5)");
        ASSERT_TRUE(WykonajZapis(ins));
    }
    ile.otworz();
    EXPECT_EQ(ile.pole(0).toInt(), 1);
    // Read only: a write in the browse transaction fails.
    ZapytanieBazy zapis(baza_.przegladanie(), "delete from t");
    EXPECT_THROW(zapis.wykonaj(), BladBazy);
}

TEST_F(Polaczenie, EditTransactionIsASnapshot) {
    ZapytanieBazy ile(baza_.edycja(), "select count(*) from t");
    ile.otworz();
    EXPECT_EQ(ile.pole(0).toInt(), 0);
    {
        PolaczenieBazy inna;
        inna.otworz(baza_.nazwa());
        ZapytanieBazy ins(inna.edycja(), "insert into t (id) values (5)");
        ASSERT_TRUE(WykonajZapis(ins));
    }
    ile.otworz();
    EXPECT_EQ(ile.pole(0).toInt(), 0);
    baza_.edycja().commit();
    ile.otworz();
    EXPECT_EQ(ile.pole(0).toInt(), 1);
}

TEST_F(Polaczenie, OpenErrorsCarryTheServerMessage) {
    PolaczenieBazy b;
    try {
        b.otworz(polaczenie("brak.gdb"));
        FAIL() << "opened a missing file";
    } catch (const BladBazy& e) {
        EXPECT_FALSE(e.komunikat().isEmpty());
    }
    EXPECT_FALSE(b.otwarte());
    // No server listens on this port of the loopback: the message says the connection failed.
    try {
        b.otworz(QStringLiteral("127.0.0.1/1:") + sciezka("t.gdb"));
        FAIL() << "connected to a closed port";
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.komunikat().contains("Failed to establish a connection")) << e.komunikat().toStdString();
    }
}

// A killed attachment keeps its handle; the layer must tell it from a live one, let go of its
// statements and transactions, and work again after a reopen.
TEST_F(Polaczenie, KilledAttachmentIsMarkedLostAndReopens) {
    ZapytanieBazy ins(baza_.edycja(), "insert into t (id) values (:id)");
    ins.ustawParametr("id", 1);
    ASSERT_TRUE(WykonajZapis(ins));
    ZapytanieBazy lista(baza_.przegladanie(), "select id from t");
    lista.otworz();
    ASSERT_TRUE(baza_.sprawdzPolaczenie());

    awariabazy::ZerwijPolaczenie(baza_.nazwa(), awariabazy::IdPolaczenia(baza_));
    EXPECT_TRUE(baza_.otwarte());  // the handle alone does not show it
    try {
        ZapytanieBazy q(baza_.przegladanie(), "select count(*) from t");
        q.otworz();
        FAIL() << "a killed attachment answered";
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.utrataPolaczenia()) << e.komunikat().toStdString();
    }
    EXPECT_TRUE(baza_.utracone());
    EXPECT_FALSE(baza_.sprawdzPolaczenie());

    // Closing frees the statements and transactions of the dead attachment; the prepared insert and
    // the list's statement are prepared again on the new one.
    baza_.zamknij();
    EXPECT_FALSE(baza_.utracone());
    EXPECT_FALSE(lista.otwarte());
    baza_.otworz(polaczenie(QStringLiteral("t.gdb")));
    EXPECT_TRUE(baza_.sprawdzPolaczenie());
    ins.ustawParametr("id", 2);
    ASSERT_TRUE(WykonajZapis(ins));
    lista.otworz();
    EXPECT_FALSE(lista.eof());
    EXPECT_EQ(wartosc(baza_, "select count(*) from t").toInt(), 2);
}

// A stop signal that interrupts a wait (the event loop's poll) leaves errno at EINTR, and the close
// it asks for runs straight from there: the engine must still attach, read its monitoring tables and
// detach, the last detach of the database in the process included. Each step runs on a thread of its
// own, bounded, as a step that never returns would hold the whole test program.
TEST_F(Polaczenie, ConnectionOpensReadsAndClosesWhileErrnoStillSaysInterrupted) {
    const auto poPrzerwaniu = [](const char* krok, const std::function<void()>& dzialanie) {
        std::atomic<bool> koniec{false};
        QString blad;
        std::thread watek([&] {
            try {
                errno = EINTR;
                dzialanie();
            } catch (const BladBazy& e) {
                blad = e.komunikat();
            }
            koniec = true;
        });
        if (!czekajAz([&] { return koniec.load(); }, 30000)) {
            // The thread spins inside the engine and can be neither joined nor ended.
            std::fprintf(stderr, "%s: no return from the engine with errno at EINTR\n", krok);
            std::fflush(stderr);
            std::_Exit(1);
        }
        watek.join();
        EXPECT_TRUE(blad.isEmpty()) << krok << ": " << blad.toStdString();
    };
    {
        ZapytanieBazy ins(baza_.edycja(), "insert into t (id) values (1)");
        ASSERT_TRUE(WykonajZapis(ins));
    }
    poPrzerwaniu("detach", [&] { baza_.zamknij(); });
    EXPECT_FALSE(baza_.otwarte());
    poPrzerwaniu("attach", [&] { baza_.otworz(polaczenie(QStringLiteral("t.gdb"))); });
    ASSERT_TRUE(baza_.otwarte());
    int polaczen = 0;
    poPrzerwaniu("monitoring", [&] {
        polaczen = wartosc(baza_, "select count(*) from mon$attachments where mon$attachment_id = current_connection")
                       .toInt();
    });
    EXPECT_EQ(polaczen, 1);
    EXPECT_EQ(wartosc(baza_, "select count(*) from t").toInt(), 1);
    poPrzerwaniu("detach after the monitoring tables", [&] { baza_.zamknij(); });
    EXPECT_FALSE(baza_.otwarte());
}

// The probe on a live connection, and errors that are not about the connection.
TEST_F(Polaczenie, OrdinaryErrorsDoNotMarkTheConnectionLost) {
    EXPECT_TRUE(baza_.sprawdzPolaczenie());
    ZapytanieBazy zly(baza_.edycja(), "select nie_ma from t");
    try {
        zly.otworz();
        FAIL();
    } catch (const BladBazy& e) {
        EXPECT_FALSE(e.utrataPolaczenia());
    }
    ZapytanieBazy dup(baza_.edycja(), "insert into t (id) values (1)");
    ASSERT_TRUE(WykonajZapis(dup));
    EXPECT_FALSE(WykonajZapis(dup));
    EXPECT_FALSE(baza_.utracone());
    EXPECT_TRUE(baza_.sprawdzPolaczenie());
}

// Which statements keep the browse transaction in use: open cursors on it, not those on the edit
// transaction nor closed ones.
TEST_F(Polaczenie, BrowseTransactionKnowsItsOpenCursors) {
    ZapytanieBazy lista(baza_.przegladanie(), "select id from t");
    ZapytanieBazy wEdycji(baza_.edycja(), "select id from t");
    EXPECT_FALSE(baza_.przegladanie().maOtwarteZapytania());
    wEdycji.otworz();
    EXPECT_FALSE(baza_.przegladanie().maOtwarteZapytania());
    lista.otworz();  // at its end already (no rows), still open as a list keeps it
    EXPECT_TRUE(lista.eof());
    EXPECT_TRUE(baza_.przegladanie().maOtwarteZapytania());
    lista.zamknij();
    EXPECT_FALSE(baza_.przegladanie().maOtwarteZapytania());
    lista.otworz();
    baza_.przegladanie().rollback();
    EXPECT_FALSE(baza_.przegladanie().maOtwarteZapytania());
}

TEST(PolaczenieBazyNazwy, EmbeddedPrefixSelectsTheBarePath) {
    EXPECT_EQ(PolaczenieBazy::sciezkaKlienta("embedded:/a/b.gdb"), "/a/b.gdb");
    EXPECT_EQ(PolaczenieBazy::sciezkaKlienta("EMBEDDED:/a/b.gdb"), "/a/b.gdb");
    EXPECT_EQ(PolaczenieBazy::sciezkaKlienta("localhost:/a/b.gdb"), "localhost:/a/b.gdb");
    EXPECT_EQ(PolaczenieBazy::sciezkaKlienta("serwer/3051:/a/b.gdb"), "serwer/3051:/a/b.gdb");
}

TEST(KorzenFirebirdTest, RootSaysSuperClassicAndIsNamedByTheVariable) {
    const QString k = KorzenFirebird::przygotuj();
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), k);
    QFile f(k + "/firebird.conf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("ServerMode = SuperClassic"));
    EXPECT_TRUE(QFileInfo::exists(k + "/plugins/libEngine12.so"));
}
}  // namespace
