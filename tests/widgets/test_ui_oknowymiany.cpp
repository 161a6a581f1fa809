// A dialog's device command on the exchange thread: the loop goes on while the device is silent, the
// wait notice shows, a second command is refused, and a close by any way stops the exchange after
// the try in hand and closes the window within a moment.

#include "aplikacja_testowa.h"
#include "czekanie.h"
#include "granicaprzestoju.h"
#include "komunikatniemodalny.h"
#include "oknowymiany.h"
#include "przerwaniewymiany.h"
#include "taktpetli.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <atomic>

namespace {
// A command whose device answers after `proby` tries of 100 ms each (a silent one never does).
class OknoTestowe : public OknoWymiany {
public:
    std::atomic<int> proby{0};
    std::atomic<bool> zatrzymana{false};
    std::optional<int> wynik;
    int koniecPolecen = 0;
    void polecenie(int ileProb) {
        wynik = wymienWynik([this, ileProb] {
            for (int i = 0; i < ileProb; ++i) {
                ++proby;
                if (!PrzerwanieWymiany::Czekaj(100)) {
                    zatrzymana = true;
                    return -1;
                }
            }
            return 7;
        });
        ++koniecPolecen;
    }
};

void nacisnijEscape(QWidget* w) {
    QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &nacisk);
}

TEST(OknoWymiany, PetlaIdziePodczasWymianyAOdpowiedzDochodzi) {
    OknoTestowe okno;
    okno.show();
    TaktPetli takt;
    bool notatka = false;
    // Tries that a fault (the exchange run on the window's thread) would stand the loop still for: twice
    // the bound.
    const int ileProb = 2 * NajdluzszyPrzestoj() / 100 + 1;
    QTimer::singleShot(0, &okno, [&] { okno.polecenie(ileProb); });
    QTimer podglad;
    QObject::connect(&podglad, &QTimer::timeout, [&] { notatka = notatka || (FKomunikat() && FKomunikat()->isVisible()); });
    podglad.start(20);
    ASSERT_TRUE(czekajAz([&] { return okno.koniecPolecen == 1; }, 60000));
    EXPECT_EQ(okno.wynik, 7);
    EXPECT_TRUE(notatka) << "the window shows that it waits";
    EXPECT_FALSE(IstniejeKomunikatNiemodalny()) << "the notice goes with the exchange";
    EXPECT_GT(takt.ile(), 10);
    EXPECT_LT(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
    EXPECT_TRUE(okno.isVisible());
    EXPECT_FALSE(okno.wymienia());
}

// Every way of closing the window during a silent device's wait: it stops after the try in hand.
TEST(OknoWymiany, ZamkniecieKazdaDrogaPrzerywaWymianeIZamykaOkno) {
    const std::vector<std::pair<const char*, std::function<void(OknoTestowe&)>>> drogi = {
        {"Escape in the window", [](OknoTestowe& o) { nacisnijEscape(&o); }},
        {"Escape in the wait notice", [](OknoTestowe&) { nacisnijEscape(FKomunikat()); }},
        {"the window's X", [](OknoTestowe& o) { o.close(); }},
        {"Anuluj", [](OknoTestowe& o) { o.reject(); }},
    };
    for (const auto& droga : drogi) {
        const auto& [nazwa, zamknij] = droga;
        SCOPED_TRACE(nazwa);
        OknoTestowe okno;
        okno.show();
        QTimer::singleShot(0, &okno, [&] { okno.polecenie(100000); });
        // The command waits in a loop of its own: the close comes from the loop's events, as a key would.
        QElapsedTimer t;
        QTimer nadzor;
        QObject::connect(&nadzor, &QTimer::timeout, [&] {
            if (t.isValid() || okno.proby < 3 || !FKomunikat() || !FKomunikat()->isVisible()) return;
            t.start();
            droga.second(okno);
        });
        nadzor.start(20);
        ASSERT_TRUE(czekajAz([&] { return okno.koniecPolecen == 1; }, 30000));
        ASSERT_TRUE(t.isValid());
        EXPECT_LT(t.elapsed(), 2000 * SkalaCzasuTestow());
        const int proby = okno.proby;
        EXPECT_FALSE(okno.wynik.has_value()) << "the command shows nothing more";
        EXPECT_TRUE(okno.zatrzymana);
        EXPECT_FALSE(okno.isVisible());
        EXPECT_EQ(okno.result(), QDialog::Rejected);
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
        obracajPrzez(300);
        EXPECT_EQ(okno.proby, proby) << "no try after the close";
    }
}

TEST(OknoWymiany, DrugiePolecenieWTrakcieJestOdrzucone) {
    OknoTestowe okno;
    okno.show();
    std::optional<int> drugie = 123;
    bool wyslane = false;
    QTimer drugiePolecenie;
    QObject::connect(&drugiePolecenie, &QTimer::timeout, [&] {
        if (wyslane || !okno.wymienia()) return;
        wyslane = true;
        const int przed = okno.proby;
        okno.polecenie(1);
        drugie = okno.wynik;
        EXPECT_LE(okno.proby - przed, 1) << "the second command took no try of its own";
    });
    drugiePolecenie.start(20);
    QTimer::singleShot(0, &okno, [&] { okno.polecenie(10); });
    ASSERT_TRUE(czekajAz([&] { return okno.koniecPolecen == 2; }, 30000));
    EXPECT_FALSE(drugie.has_value());
    EXPECT_EQ(okno.wynik, 7) << "the first command ends as it would alone";
    EXPECT_EQ(okno.proby, 10);
    EXPECT_TRUE(okno.isVisible());
}
}  // namespace
