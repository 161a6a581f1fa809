// The stop signals reach the program while the Firebird client library, which installs its own
// handlers for SIGINT and SIGTERM at the first connection, is loaded and connected: the program's
// handler, installed first, is still called, and the library's attempt to shut its engine down on the
// signal is declined, so the connection keeps working. The library makes that attempt from a thread of
// its own, which in some processes never runs it (seen under load: either at once or not at all), so
// the test makes the same request the library's thread makes, for every signal. One test in a program
// of its own, so that this connection is the first of the process.

#include "bazatestowa.h"
#include "czekanie.h"
#include "strazprogramu.h"

#include <QCoreApplication>
#include <ibase.h>

#include <atomic>
#include <csignal>

namespace {
// Shutdown requests of the library caused by a signal, as its confirmation callbacks see them.
std::atomic<int> prosbyZamkniecia{0};

int zapiszProsbe(const int powod, const int, void*) {
    if (powod == fb_shutrsn_signal) ++prosbyZamkniecia;
    return 0;
}

class Sygnaly : public BazaTestowa {};
}  // namespace

TEST_F(Sygnaly, ObslugaProgramuDzialaASilnikNieZamykaSieSam) {
    static int argc = 1;
    static char nazwa[] = "test_db_sygnaly";
    static char* argv[] = {nazwa, nullptr};
    QCoreApplication aplikacja(argc, argv);

    SygnalyZatrzymania sygnaly;
    QList<int> odebrane;
    QObject::connect(&sygnaly, &SygnalyZatrzymania::zatrzymanie, [&](int n) { odebrane << n; });
    PolaczenieBazy::bezZamykaniaNaSygnal();
    ISC_STATUS_ARRAY status;
    ASSERT_EQ(fb_shutdown_callback(status, zapiszProsbe, fb_shut_confirmation, nullptr), 0);

    PolaczenieBazy baza;
    baza.utworzBaze(polaczenie(QStringLiteral("s.gdb")));
    baza.wykonajBezposrednio("create table T (ID integer not null primary key)");
    // The library has put its handler in place of the program's and calls the program's from it.
    struct sigaction biezaca = {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &biezaca), 0);
    EXPECT_NE(reinterpret_cast<void*>(biezaca.sa_handler), reinterpret_cast<void*>(SIG_DFL));

    const auto czekaj = [](auto&& warunek) { return czekajAz(warunek, 20000); };
    struct Przypadek {
        int sygnal;
        bool silnikProsi;  // the library asks its engine to shut down on this one
    };
    int id = 0;
    for (const Przypadek p : {Przypadek{SIGTERM, true}, Przypadek{SIGINT, true}, Przypadek{SIGHUP, false}}) {
        SCOPED_TRACE(p.sygnal);
        odebrane.clear();
        const int prosbyPrzed = prosbyZamkniecia;
        ASSERT_EQ(::raise(p.sygnal), 0);
        ASSERT_TRUE(czekaj([&] { return !odebrane.isEmpty(); }));
        EXPECT_EQ(odebrane, QList<int>{p.sygnal});
        if (p.silnikProsi) {
            // What the library's shutdown thread does on this signal: the request is declined.
            EXPECT_NE(fb_shutdown(0, fb_shutrsn_signal), 0);
            EXPECT_GT(prosbyZamkniecia.load(), prosbyPrzed);
        }
        // The connection still works: a write and a read.
        ZapytanieBazy ins(baza.edycja(), "insert into t (id) values (:id)");
        ins.ustawParametr("id", ++id);
        EXPECT_NO_THROW(ins.wykonaj());
        EXPECT_NO_THROW(baza.edycja().commit());
        EXPECT_EQ(wartosc(baza, "select count(*) from t").toInt(), id);
    }
    baza.zamknij();
}
