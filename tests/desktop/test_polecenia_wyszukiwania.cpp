// The main window's two search commands: the automatic search of the PC's own line, and the search
// of one new sensor followed by that sensor's configuration; both with polling held around them.

#include "stanowiskopulpitu.h"

#include "dostepurzadzen.h"
#include "oknainnychczesci.h"

namespace {

// Triggers two menu actions of the main window and checks which windows they open, with which
// arguments and in what order. SetUp replaces both window hooks with recorders that append one
// line per call to wywolania, ending in " P" when the polling hold count is above zero at that
// moment. The search recorder returns wynik, so a test picks the outcome of the search before it
// triggers the action.
class PoleceniaWyszukiwania : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        namespace O = OknaInnychCzesci;
        O::PrzywrocDomyslne();
        O::PokazWyszukiwanie = [this](QStringList& l, int& typ, int tryb, int port, int gora, int c, int k) {
            wywolania << QStringLiteral("Wyszukiwanie(%1,%2,%3,%4,%5)%6").arg(tryb).arg(port).arg(gora).arg(c).arg(k).arg(
                DostepDoUrzadzen::Wstrzymania() > 0 ? " P" : "");
            // The list and the type are filled whatever wynik is, so in the runs with 0 and -1
            // only the return value can keep the configuration closed.
            l << QStringLiteral("7");
            typ = 2;
            return wynik;
        };
        O::PokazKonfiguracjeCzujnika = [this](int typ, int nr, int tryb) {
            wywolania << QStringLiteral("KonfiguracjaCzujnika(%1,%2,%3)%4").arg(typ).arg(nr).arg(tryb).arg(
                DostepDoUrzadzen::Wstrzymania() > 0 ? " P" : "");
        };
    }
    void TearDown() override {
        // The recorders capture this fixture, so they must be gone before it is destroyed.
        OknaInnychCzesci::PrzywrocDomyslne();
        StanowiskoPulpitu::TearDown();
    }

    QStringList wywolania;
    int wynik = 0;
};

TEST_F(PoleceniaWyszukiwania, AutomatyczneSzukanieLiniiPC) {
    TFMain& o = uruchom();
    o.akcja("Wyszukaj czujniki")->trigger();
    EXPECT_EQ(wywolania, QStringList{"Wyszukiwanie(1,0,0,0,0) P"});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(PoleceniaWyszukiwania, NowyCzujnikOtwieraKonfiguracjeTylkoGdyZapisano) {
    TFMain& o = uruchom();
    wynik = 7;
    o.akcja("Nowy czujnik")->trigger();
    EXPECT_EQ(wywolania, (QStringList{"Wyszukiwanie(0,0,0,0,0) P", "KonfiguracjaCzujnika(2,7,1) P"}));
    wywolania.clear();
    wynik = 0;
    o.akcja("Nowy czujnik")->trigger();
    EXPECT_EQ(wywolania, QStringList{"Wyszukiwanie(0,0,0,0,0) P"});
    wywolania.clear();
    // A negative result must behave like 0: the search is recorded, the configuration is not.
    wynik = -1;
    o.akcja("Nowy czujnik")->trigger();
    EXPECT_EQ(wywolania, QStringList{"Wyszukiwanie(0,0,0,0,0) P"});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

}  // namespace
