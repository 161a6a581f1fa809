// The guard of remote calls on a real server: a call whose server stops answering (held with
// SIGSTOP: its connection stays open, nothing answers) returns after the bound as a lost connection,
// the connection then closes in the client alone and opens again once the server answers; a slow
// statement of a server that answers is never cut, and a wait for a lock ends at the bound as the
// engine's conflict; after a stop signal no call waits on a silent server.
#include "plikini.h"
#include "polaczeniebazy.h"
#include "serwerfirebirdtestowy.h"
#include "strazprogramu.h"

#include <QElapsedTimer>

#include <csignal>

namespace {
class StrazWywolanTest : public SerwerTestowy {
protected:
    void SetUp() override {
        SerwerTestowy::SetUp();
        if (HasFatalFailure()) return;
        // Short bounds: a second before the server is checked.
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "1"));
        ASSERT_TRUE(QDir().mkpath(sciezka("dane")));
        PolaczenieBazy b;
        b.utworzBaze(QStringLiteral("embedded:") + sciezka("dane/t.fdb"));
        b.wykonajBezposrednio(QStringLiteral("create table T (N integer)"));
        b.wykonajBezposrednio(QStringLiteral("insert into T values (1)"));
    }
    void TearDown() override {
        serwer.wznow();
        SerwerTestowy::TearDown();
    }
    QString baza() const { return serwer.nazwaBazy(sciezka("dane/t.fdb")); }
    static QVariant n(PolaczenieBazy& b) {
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select N from T"));
        q.otworz();
        return q.eof() ? QVariant() : q.pole(0);
    }
};
}  // namespace

TEST_F(StrazWywolanTest, CallOfASilentServerEndsAsALostConnectionAndTheConnectionClosesInTheClient) {
    PolaczenieBazy b;
    b.otworz(baza());
    ASSERT_TRUE(b.zdalne());
    ASSERT_EQ(n(b).toInt(), 1);
    b.przegladanie().commit();
    ZapytanieBazy zapis(b.edycja(), QStringLiteral("update T set N = 2"));
    zapis.wykonaj();

    serwer.wstrzymaj();
    // The commit waits on the silent server: the bound (1 s), the fresh attach (2 s), the cancel and
    // the drop two seconds later free it; well under the bound of the check.
    QElapsedTimer t;
    t.start();
    try {
        b.edycja().commit();
        FAIL() << "a commit on a silent server returned";
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.utrataPolaczenia()) << e.komunikat().toStdString();
        EXPECT_TRUE(PolaczenieBazy::tekstUtratyPolaczenia(e.komunikat()));
    }
    EXPECT_GE(t.elapsed(), 1000);
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_TRUE(b.utracone());
    EXPECT_FALSE(b.sprawdzPolaczenie());
    // Nothing on the lost connection waits for the server: a statement, the roll-back, the close.
    t.restart();
    EXPECT_THROW(n(b), BladBazy);
    b.zamknij();
    EXPECT_FALSE(b.otwarte());
    EXPECT_LT(t.elapsed(), 1000);
    // A new attach to the silent server ends with its connect time-out.
    t.restart();
    try {
        b.otworz(baza());
        FAIL() << "an attach to a silent server succeeded";
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.utrataPolaczenia()) << e.komunikat().toStdString();
    }
    EXPECT_LT(t.elapsed(), 15000);

    // The server answers again: the connection opens. (The commit's request may have reached the
    // server before it stopped: whether it was committed is the server's to say.)
    serwer.wznow();
    b.otworz(baza());
    EXPECT_TRUE(n(b).toInt() == 1 || n(b).toInt() == 2);
    EXPECT_TRUE(b.sprawdzPolaczenie());
}

TEST_F(StrazWywolanTest, SlowStatementOfAServerThatAnswersIsNotCut) {
    PolaczenieBazy b;
    b.otworz(baza());
    // Three seconds of work on the server, three times the bound.
    ZapytanieBazy q(b.przegladanie(), QStringLiteral(
        "execute block returns (N integer) as declare t timestamp; begin t = cast('now' as timestamp); N = 0; "
        "while (datediff(millisecond from t to cast('now' as timestamp)) < 3000) do N = N + 1; suspend; end"));
    QElapsedTimer t;
    t.start();
    ASSERT_NO_THROW(q.otworz());
    EXPECT_GE(t.elapsed(), 2900);
    EXPECT_FALSE(q.eof());
    EXPECT_GT(q.pole(0).toInt(), 0);
    q.zamknij();
    EXPECT_FALSE(b.utracone());
    EXPECT_TRUE(b.sprawdzPolaczenie());
    EXPECT_EQ(n(b).toInt(), 1);
}

// A wait for a row another transaction holds is no server that stopped answering: it ends at the
// bound (the engine counts its lock time-out in whole seconds, ending it up to a second early) as the
// engine's update conflict, and the connection stays.
TEST_F(StrazWywolanTest, LockWaitEndsAtTheBoundAndKeepsTheConnection) {
    ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "2"));
    PolaczenieBazy a, b;
    a.otworz(baza());
    b.otworz(baza());
    ZapytanieBazy zapisA(a.edycja(), QStringLiteral("update T set N = 2"));
    zapisA.wykonaj();
    ZapytanieBazy zapisB(b.edycja(), QStringLiteral("update T set N = 3"));
    QElapsedTimer t;
    t.start();
    try {
        zapisB.wykonaj();
        FAIL() << "an update of a held row went through";
    } catch (const BladBazy& e) {
        EXPECT_FALSE(e.utrataPolaczenia()) << e.komunikat().toStdString();
        EXPECT_TRUE(e.komunikat().contains(QStringLiteral("update conflicts with concurrent update")))
            << e.komunikat().toStdString();
    }
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(b.utracone());
    b.edycja().rollback();
    a.edycja().commit();
    EXPECT_EQ(n(b).toInt(), 2);
}

// After a stop signal a call of the end itself is its own while the server answers (a slow one is not
// cut), and waits on no silent server.
TEST_F(StrazWywolanTest, AfterAStopSignalNoCallWaitsOnASilentServer) {
    // A long bound: only the stop can end the wait.
    ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "600"));
    PolaczenieBazy b;
    b.otworz(baza());
    ASSERT_EQ(n(b).toInt(), 1);
    b.przegladanie().commit();
    SygnalyZatrzymania sygnaly;
    ::raise(SIGTERM);
    ASSERT_TRUE(SygnalyZatrzymania::odebrano());
    ZapytanieBazy q(b.przegladanie(), QStringLiteral(
        "execute block returns (N integer) as declare t timestamp; begin t = cast('now' as timestamp); N = 0; "
        "while (datediff(millisecond from t to cast('now' as timestamp)) < 2500) do N = N + 1; suspend; end"));
    ASSERT_NO_THROW(q.otworz());
    EXPECT_FALSE(b.utracone());
    b.przegladanie().commit();

    serwer.wstrzymaj();
    QElapsedTimer t;
    t.start();
    try {
        n(b);
        FAIL() << "a statement on a silent server returned";
    } catch (const BladBazy& e) {
        EXPECT_TRUE(e.utrataPolaczenia()) << e.komunikat().toStdString();
    }
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_TRUE(b.utracone());
    t.restart();
    b.zamknij();
    EXPECT_LT(t.elapsed(), 1000);
}
