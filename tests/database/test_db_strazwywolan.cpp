// The guard of remote calls on a real server: a call whose server stops answering (held with
// SIGSTOP: its connection stays open, nothing answers) returns after the bound as a lost connection,
// the connection then closes in the client alone and opens again once the server answers; a slow
// statement of a server that answers is never cut, and a wait for a lock ends at the bound as the
// engine's conflict; after a stop signal no call waits on a silent server.
#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "posrednikbazy.h"
#include "serwerfirebirdtestowy.h"
#include "strazprogramu.h"
#include "strazwywolan.h"
#include "wspolne.h"

#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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
    // An attach: empty, or its error.
    QString otworz(PolaczenieBazy& b, bool* utrata = nullptr) const {
        try {
            b.otworz(baza());
            return {};
        } catch (const BladBazy& e) {
            if (utrata) *utrata = e.utrataPolaczenia();
            return e.komunikat();
        }
    }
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
    // The commit waits on the silent server: the bound (1 s) and the fresh attach (2 s), which runs out
    // its login time-out; a server that does not answer a login takes no cancel either, so the call is
    // dropped at once.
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
    EXPECT_LT(t.elapsed(), 3000 + CzasOdpowiedzi(1500));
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

    // The server answers again: the connection opens once the guard's fresh attach has seen it. (The
    // commit's request may have reached the server before it stopped: whether it was committed is the
    // server's to say.)
    serwer.wznow();
    ASSERT_TRUE(czekajAz([&] { return otworz(b).isEmpty(); }, 15000));
    EXPECT_TRUE(n(b).toInt() == 1 || n(b).toInt() == 2);
    EXPECT_TRUE(b.sprawdzPolaczenie());
}

// Once an attach has run out its login time-out on a silent server, the next ones fail at once with
// the same lost connection, from any thread, instead of each waiting that time-out again; the server's
// return is seen within seconds.
TEST_F(StrazWywolanTest, AttachesToAServerFoundSilentFailAtOnceUntilItAnswersAgain) {
    serwer.wstrzymaj();
    PolaczenieBazy b;
    QElapsedTimer t;
    t.start();
    bool utrata = false;
    const QString pierwszy = otworz(b, &utrata);
    ASSERT_FALSE(pierwszy.isEmpty()) << "an attach to a silent server succeeded";
    EXPECT_TRUE(utrata) << pierwszy.toStdString();
    // The login time-out of a one-second bound: two seconds.
    EXPECT_GE(t.elapsed(), 1500);
    for (int i = 0; i < 3; ++i) {
        PolaczenieBazy inne;
        QString blad;
        utrata = false;
        t.restart();
        if (i == 2)
            std::thread([&] { blad = otworz(inne, &utrata); }).join();
        else
            blad = otworz(inne, &utrata);
        EXPECT_LT(t.elapsed(), 500) << i;
        EXPECT_EQ(blad, pierwszy);
        EXPECT_TRUE(utrata);
        EXPECT_TRUE(PolaczenieBazy::tekstUtratyPolaczenia(blad));
    }

    serwer.wznow();
    t.restart();
    ASSERT_TRUE(czekajAz([&] { return otworz(b).isEmpty(); }, 15000));
    // A fresh attach every two seconds, of two seconds at most.
    EXPECT_LT(t.elapsed(), 6000);
    EXPECT_EQ(n(b).toInt(), 1);

    // Silent again, then gone (its port refuses): the refusal is said in its own words once seen.
    b.zamknij();
    serwer.wstrzymaj();
    ASSERT_EQ(otworz(b), pierwszy);
    serwer.wznow();
    serwer.zatrzymaj();
    ASSERT_TRUE(czekajAz([&] { return otworz(b) != pierwszy; }, 15000));
    t.restart();
    EXPECT_NE(otworz(b), pierwszy);
    EXPECT_LT(t.elapsed(), 1000);
}

// One bound per silence: once a call was cut because its server stopped answering, every later call
// to that server fails at once, on connections attached before the silence too and from any thread,
// instead of each waiting its own bound and login; once the guard sees the server answer, the
// connections open again.
TEST_F(StrazWywolanTest, OnceACallIsCutForSilenceLaterCallsOfThatServerFailAtOnce) {
    // Three seconds: a call that waited its own bound and login would take about six.
    ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "3"));
    PolaczenieBazy a, b, c;
    for (PolaczenieBazy* p : {&a, &b, &c}) {
        p->otworz(baza());
        ASSERT_EQ(n(*p).toInt(), 1);
        p->przegladanie().commit();
    }
    serwer.wstrzymaj();
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(n(a), BladBazy);
    EXPECT_GE(t.elapsed(), 3000);
    EXPECT_TRUE(a.utracone());
    ASSERT_TRUE(StrazWywolan::milczenie(baza().toUtf8()).has_value());

    const auto utrataOdRazu = [&](PolaczenieBazy& p) {
        QElapsedTimer t;
        t.start();
        try {
            n(p);
            ADD_FAILURE() << "a statement on a silent server returned";
        } catch (const BladBazy& e) {
            EXPECT_TRUE(e.utrataPolaczenia()) << e.komunikat().toStdString();
        }
        EXPECT_LT(t.elapsed(), CzasOdpowiedzi(1000));
        EXPECT_TRUE(p.utracone());
    };
    utrataOdRazu(b);
    std::thread([&] { utrataOdRazu(c); }).join();
    // Closing the lost connections asks nothing of the server either.
    t.restart();
    b.zamknij();
    c.zamknij();
    EXPECT_LT(t.elapsed(), CzasOdpowiedzi(1000));

    serwer.wznow();
    ASSERT_TRUE(czekajAz([&] { return otworz(b).isEmpty(); }, 15000));
    EXPECT_FALSE(StrazWywolan::milczenie(baza().toUtf8()).has_value());
    EXPECT_EQ(n(b).toInt(), 1);
    EXPECT_FALSE(b.utracone());
}

// A server that refuses at once (its port closed, the login refused) is no silent server: its attach
// keeps its own error, and the next attach once it takes connections again goes ahead at once.
TEST_F(StrazWywolanTest, ServerThatRefusesAtOnceKeepsItsOwnErrorAndIsNotWaitedFor) {
    struct Przypadek {
        const char* nazwa;
        std::function<void()> odmowa, powrot;
        bool utrata;
    };
    const std::vector<Przypadek> przypadki{
        {"stopped server", [&] { serwer.zatrzymaj(); }, [&] { ASSERT_TRUE(serwer.uruchom().isEmpty()); }, true},
        {"wrong password",
         [&] { ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "HasloSYSDBA", ZakodujHaslo("zle"))); },
         [&] { ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).usunKlucz("Baza", "HasloSYSDBA")); }, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        p.odmowa();
        PolaczenieBazy b;
        QElapsedTimer t;
        t.start();
        bool utrata = !p.utrata;
        const QString blad = otworz(b, &utrata);
        EXPECT_LT(t.elapsed(), CzasOdpowiedzi(1000));
        ASSERT_FALSE(blad.isEmpty());
        EXPECT_EQ(utrata, p.utrata) << blad.toStdString();
        if (!p.utrata) {
            EXPECT_TRUE(blad.contains(QStringLiteral("password"))) << blad.toStdString();
        }
        EXPECT_EQ(otworz(b), blad);
        p.powrot();
        t.restart();
        EXPECT_EQ(otworz(b), QString());
        // Not waited for as a silent server; a server just started again opens its database first,
        // which takes longer on a busy machine.
        EXPECT_FALSE(StrazWywolan::milczenie(baza().toUtf8()).has_value());
        EXPECT_LT(t.elapsed(), CzasOdpowiedzi(1000));
    }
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

// The bound of the settings, and the default of 20 s when they give none or no positive one: a call of
// a silent server then holds its thread for the bound and a login of 5 s, about 25 s.
TEST_F(StrazWywolanTest, TheBoundComesFromTheSettingsAndIsTwentySecondsByDefault) {
    const struct {
        const char* wartosc;  // nullptr: no key
        qint64 ms;
        int logowanie;
    } przypadki[] = {{nullptr, 20000, 5}, {"", 20000, 5},  {"abc", 20000, 5}, {"0", 20000, 5},
                     {"-3", 20000, 5},    {"1", 1000, 2},  {"1.5", 1500, 2},  {"4", 4000, 4},
                     {"60", 60000, 5}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wartosc ? p.wartosc : "(none)");
        if (p.wartosc)
            ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", p.wartosc));
        else
            ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).usunKlucz("Baza", "CzasOdpowiedziSerwera"));
        EXPECT_EQ(StrazWywolan::limitZUstawien().count(), p.ms);
        EXPECT_EQ(StrazWywolan::czasLogowania(StrazWywolan::limitZUstawien()), p.logowanie);
    }
    EXPECT_EQ(StrazWywolan::DomyslnyLimit.count(), 20000);
}

namespace {
// Lets a held path go after `ms`, unless the scope has ended first.
class PuszczeniePo {
public:
    PuszczeniePo(PosrednikBazy& sciezka, int ms)
        : watek_([this, &sciezka, ms] {
              std::unique_lock<std::mutex> l(m_);
              if (!cv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return koniec_; })) sciezka.pusc();
          }) {}
    ~PuszczeniePo() {
        {
            std::lock_guard<std::mutex> l(m_);
            koniec_ = true;
        }
        cv_.notify_all();
        watek_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool koniec_ = false;
    std::thread watek_;
};

// The server reached through a path the test holds from an attach's request on (posrednikbazy.h): the
// connect and the server's accept have passed, the attach's answer does not come.
class DolaczenieWstrzymane : public StrazWywolanTest {
protected:
    void SetUp() override {
        StrazWywolanTest::SetUp();
        if (HasFatalFailure()) return;
        const QString blad = sciezkaSieci.uruchom(serwer.port());
        ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
    }
    void TearDown() override {
        sciezkaSieci.pusc();
        StrazWywolanTest::TearDown();
        sciezkaSieci.zatrzymaj();
    }
    QString bazaPrzezSiec() const { return sciezkaSieci.nazwaBazy(sciezka("dane/t.fdb")); }
    QString otworzPrzezSiec(PolaczenieBazy& b, bool* utrata = nullptr) const {
        try {
            b.otworz(bazaPrzezSiec());
            return {};
        } catch (const BladBazy& e) {
            if (utrata) *utrata = e.utrataPolaczenia();
            return e.komunikat();
        }
    }
    PosrednikBazy sciezkaSieci;
};
}  // namespace

// An attach whose answer does not come is a call of a silent server like any other, from whichever
// thread: it ends after the bound and the guard's fresh attach (two seconds of login under a bound of
// one, which the held path does not answer either) as a lost connection, and the server's outage dates
// from the attach's start. Once the path lets it through, the attach left behind is detached: the
// path carries no connection of it afterwards. Meanwhile further attaches fail at once, and once the
// server answers again the next one goes ahead.
TEST_F(DolaczenieWstrzymane, AttachWhoseAnswerDoesNotComeEndsAtTheBoundAsALostConnection) {
    for (const bool watekWlasny : {false, true}) {
        SCOPED_TRACE(watekWlasny ? "another thread" : "this thread");
        sciezkaSieci.wstrzymajOdDolaczenia();
        PolaczenieBazy b;
        QString blad;
        bool utrata = false;
        qint64 poczatek = 0, trwalo = 0;
        const auto dolacz = [&] {
            poczatek = StrazWywolan::teraz();
            blad = otworzPrzezSiec(b, &utrata);
            trwalo = StrazWywolan::teraz() - poczatek;
        };
        {
            // An attach that waited for the answer would hang until the path lets go: it does so late.
            const PuszczeniePo puszczenie(sciezkaSieci, 30000);
            if (watekWlasny)
                std::thread(dolacz).join();
            else
                dolacz();
        }
        ASSERT_TRUE(sciezkaSieci.wstrzymany());
        ASSERT_FALSE(blad.isEmpty()) << "an attach held from its request succeeded";
        EXPECT_TRUE(utrata) << blad.toStdString();
        EXPECT_TRUE(PolaczenieBazy::tekstUtratyPolaczenia(blad)) << blad.toStdString();
        EXPECT_FALSE(b.otwarte());
        EXPECT_GE(trwalo, 1000);
        EXPECT_LT(trwalo, 1000 + 2000 + 3000 + CzasOdpowiedzi(1500)) << trwalo;
        const std::optional<qint64> przerwa = StrazWywolan::poczatekPrzerwy(bazaPrzezSiec().toUtf8());
        ASSERT_TRUE(przerwa.has_value());
        EXPECT_LE(std::abs(*przerwa - poczatek), 500) << *przerwa - poczatek;
        // The server is known silent: the next attach does not wait again.
        QElapsedTimer t;
        t.start();
        PolaczenieBazy inne;
        EXPECT_EQ(otworzPrzezSiec(inne), blad);
        EXPECT_LT(t.elapsed(), CzasOdpowiedzi(1000));

        sciezkaSieci.pusc();
        ASSERT_TRUE(czekajAz([&] { return otworzPrzezSiec(b).isEmpty(); }, 15000));
        EXPECT_EQ(n(b).toInt(), 1);
        b.zamknij();
        // The attach left behind got its answer and went, and so did every fresh attach of the guard.
        EXPECT_TRUE(czekajAz([&] { return sciezkaSieci.polaczenia() == 0; }, 15000)) << sciezkaSieci.polaczenia();
    }
}

// A stop signal while an attach waits for its answer: whatever the bound, the attach is left a second
// later as a lost connection, so the program's end waits for no attach.
TEST_F(DolaczenieWstrzymane, StopSignalLeavesAnAttachThatWaitsForItsAnswer) {
    // A long bound: only the stop can end the wait.
    ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "600"));
    sciezkaSieci.wstrzymajOdDolaczenia();
    PolaczenieBazy b;
    QString blad;
    bool utrata = false;
    std::atomic<bool> skonczone{false};
    std::thread dolaczenie([&] {
        blad = otworzPrzezSiec(b, &utrata);
        skonczone = true;
    });
    ASSERT_TRUE(czekajAz([&] { return sciezkaSieci.wstrzymany(); }, 30000));
    SygnalyZatrzymania sygnaly;
    QElapsedTimer t;
    t.start();
    ::raise(SIGTERM);
    const bool wrocilo = czekajAz([&] { return skonczone.load(); }, 30000);
    const qint64 trwalo = t.elapsed();
    sciezkaSieci.pusc();
    dolaczenie.join();
    ASSERT_TRUE(wrocilo);
    EXPECT_LT(trwalo, 1000 + CzasOdpowiedzi(1000)) << trwalo;
    EXPECT_FALSE(blad.isEmpty());
    EXPECT_TRUE(utrata) << blad.toStdString();
    EXPECT_FALSE(b.otwarte());
}
