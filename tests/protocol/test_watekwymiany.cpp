// An exchange run on a thread beside a window: its end is taken on the owner's thread once the thread
// is gone; an exception escaping the exchange ends that exchange only (the next one runs); the stop
// flag is the exchange's stop condition, so its pause ends at once; one exchange at a time; an owner
// that waits for one under way lets it go without its end; a command that waits for its exchange
// keeps the owner's loop going.

#include "watekwymiany.h"

#include "czekanie.h"
#include "przerwaniewymiany.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {
// The owner's thread needs an event loop for the ends.
std::unique_ptr<QCoreApplication> aplikacja() {
    if (QCoreApplication::instance()) return nullptr;
    static int argc = 1;
    static char nazwa[] = "test_watekwymiany";
    static char* argv[] = {nazwa, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}
}  // namespace

TEST(WatekWymiany, KoniecNaWatkuWlascicielaWyjatekKonczyTylkoTeWymiane) {
    const auto app = aplikacja();
    QObject wlasciciel;
    WatekWymiany w(&wlasciciel);
    int konce = 0;
    bool naWatkuWlasciciela = false, bezWatku = false;
    const auto koniec = [&] {
        ++konce;
        naWatkuWlasciciela = QThread::currentThread() == wlasciciel.thread();
        bezWatku = !w.trwa();
    };
    for (const bool wyjatek : {true, false}) {
        SCOPED_TRACE(wyjatek ? "an exception escapes" : "an ordinary end");
        const int przed = konce;
        std::atomic<bool> pracowal{false};
        ASSERT_TRUE(w.uruchom(
            [&, wyjatek] {
                pracowal = true;
                if (wyjatek) throw std::runtime_error("urządzenie");
            },
            koniec));
        EXPECT_TRUE(w.trwa());
        ASSERT_TRUE(czekajAz([&] { return konce > przed; }, 5000)) << "the end never came";
        EXPECT_TRUE(pracowal);
        EXPECT_TRUE(naWatkuWlasciciela);
        EXPECT_TRUE(bezWatku) << "the thread is gone before the end is taken";
        EXPECT_FALSE(w.przerwany());
    }
}

TEST(WatekWymiany, PrzerwanieKonczyPauzeWymianyIJednaNaRaz) {
    const auto app = aplikacja();
    QObject wlasciciel;
    WatekWymiany w(&wlasciciel);
    std::atomic<int> pauza{-1};
    bool koniec = false;
    QElapsedTimer t;
    t.start();
    ASSERT_TRUE(w.uruchom([&] { pauza = PrzerwanieWymiany::Czekaj(60000) ? 1 : 0; }, [&] { koniec = true; }));
    // One at a time.
    EXPECT_FALSE(w.uruchom([] {}, [] {}));
    w.przerwij();
    ASSERT_TRUE(czekajAz([&] { return koniec; }, 5000)) << "the pause was not cut short";
    EXPECT_EQ(pauza, 0) << "the pause ended by the stop flag";
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_TRUE(w.przerwany()) << "the flag stays for the end to see";

    // The next exchange starts with the flag cleared; an owner waiting for it lets it go.
    koniec = false;
    std::atomic<bool> puszczona{false};
    ASSERT_TRUE(w.uruchom(
        [&] {
            while (!puszczona) QThread::msleep(1);
        },
        [&] { koniec = true; }));
    EXPECT_FALSE(w.przerwany());
    puszczona = true;
    w.zaczekaj();
    EXPECT_FALSE(w.trwa());
    obracajPrzez(50);
    EXPECT_FALSE(koniec) << "no end after the owner let it go";
}

// A command that waits for its exchange: the owner's thread keeps taking its events meanwhile (a
// timer fires while the exchange works), the exchange's locals are there when it returns; the stop
// flag set meanwhile (by an event of the owner's thread) makes it return false and ends the pause at
// once, yet a step under bezPrzerwania still runs its pause to the end.
TEST(WatekWymiany, WykonajCzekaZPetlaWlascicielaIOddajeWyniki) {
    const auto app = aplikacja();
    QObject wlasciciel;
    WatekWymiany w(&wlasciciel);
    int takty = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++takty; });
    t.start(5);
    int wynik = 0;
    ASSERT_TRUE(w.wykonaj([&] {
        PrzerwanieWymiany::Czekaj(300);
        wynik = 42;
    }));
    EXPECT_EQ(wynik, 42);
    EXPECT_GE(takty, 10) << "the owner's loop stood still during the exchange";
    EXPECT_FALSE(w.trwa());

    struct Przypadek {
        const char* nazwa;
        bool bezPrzerwania;
    };
    for (const Przypadek& c : {Przypadek{"a cut pause", false}, Przypadek{"a step that must follow", true}}) {
        SCOPED_TRACE(c.nazwa);
        QTimer przerwij;
        przerwij.setSingleShot(true);
        QObject::connect(&przerwij, &QTimer::timeout, [&] { w.przerwij(); });
        przerwij.start(50);
        std::atomic<bool> pelna{false};
        QElapsedTimer czas;
        czas.start();
        const bool dokonczona = w.wykonaj([&] {
            const auto pauza = [&] { pelna = PrzerwanieWymiany::Czekaj(c.bezPrzerwania ? 400 : 60000); };
            if (c.bezPrzerwania) WatekWymiany::bezPrzerwania(pauza);
            else pauza();
        });
        EXPECT_FALSE(dokonczona) << "stopped meanwhile";
        EXPECT_EQ(pelna.load(), c.bezPrzerwania);
        EXPECT_LT(czas.elapsed(), 30000);
        if (c.bezPrzerwania) EXPECT_GE(czas.elapsed(), 350);
    }

    // One at a time: a second command does not start while one is under way.
    bool drugi = true, drugiRuszyl = false;
    QTimer drugaKomenda;
    drugaKomenda.setSingleShot(true);
    QObject::connect(&drugaKomenda, &QTimer::timeout, [&] { drugi = w.wykonaj([&] { drugiRuszyl = true; }); });
    drugaKomenda.start(10);
    EXPECT_TRUE(w.wykonaj([] { PrzerwanieWymiany::Czekaj(200); }));
    EXPECT_FALSE(drugi);
    EXPECT_FALSE(drugiRuszyl);
}
