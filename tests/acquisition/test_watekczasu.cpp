// The controller clock check with simulated radio controllers and a driven clock: a clock 6 minutes
// off is set and its flag cleared, one 4:59 off is left alone, a clock that cannot be set keeps its
// flag and opens the clock-difference window once; the scheduler starts no polling cycle while the
// check talks to the devices, nor the check while a thread or a device window has the lines; a network
// client only reads the flags.

#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "harmonogram.h"
#include "kodowanie.h"
#include "modelradio.h"
#include "sprawdzanieczasu.h"
#include "strefaczasu.h"
#include "wierszebazy.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class UslugiBezWatku : public UslugiHarmonogramu {
public:
    WatekPrzepytywania* UtworzWatek(bool, int, int) override {
        ++watkow;
        return nullptr;
    }
    int watkow = 0;
};

struct Okno {
    int nr, typ, adres;
};

class CzasCentralek : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        radio = std::make_shared<devsim::ModelRadio>();
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{radio}));
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        h = std::make_unique<Harmonogram>(uslugi, stan);
        spr = std::make_unique<SprawdzanieCzasu>(*h, baza, [this](int nr, int typ, int adres, TParamTrans,
                                                                   const QDateTime&) { okna.push_back({nr, typ, adres}); });
    }
    void TearDown() override {
        spr.reset();
        h.reset();
        StanowiskoPrzepytywania::TearDown();
    }
    // A radio controller whose clock stands at the given time of the bench's day.
    void radiowa(int nr, int adres, QTime czas, bool odblokowanie = true) {
        devsim::StanRadio s;
        s.zegar = {24, 6, 10, uint8_t(czas.hour()), uint8_t(czas.minute()), uint8_t(czas.second())};
        if (!odblokowanie) s.kodOdblokowania = 0x1234;  // the unlock the program sends is refused
        radio->dodaj(adres, s);
        centralka(nr, 1, adres);
        sql(QStringLiteral("update CENTRALKI set ROZNICA_CZASU = 1 where NR_CENTRALKI = %1").arg(nr));
    }
    bool przebiegSprawdzenia() {
        h->JestWatek = false;  // the previous cycle has ended
        h->NastepneSprawdzenieCzasuWCentralkach = QDateTime();
        h->ZegarglownyTimer();
        return czekajAz([&] { return !spr->trwa(); }, 120000, 10);
    }
    QStringList flagi() {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        const QStringList w = WierszeZapytania(tr, QStringLiteral("select NR_CENTRALKI, ROZNICA_CZASU from CENTRALKI "
                                                                  "order by NR_CENTRALKI"));
        tr.commit();
        return w;
    }

    class Uslugi : public UslugiBezWatku {
    public:
        SprawdzanieCzasu** spr = nullptr;
        void SprawdzCzasWCentralkach() override { (*spr)->SprawdzCzasWCentralkach(); }
        void ZatrzymajSprawdzanieCzasu() override { (*spr)->Zatrzymaj(); }
    };
    std::shared_ptr<devsim::ModelRadio> radio;
    Uslugi uslugi;
    std::unique_ptr<Harmonogram> h;
    std::unique_ptr<SprawdzanieCzasu> spr;
    SprawdzanieCzasu* sprWsk = nullptr;
    std::vector<Okno> okna;
};

TEST_F(CzasCentralek, ClockOffBeyondTheAllowedDifferenceIsSetAndAFailedSetOpensTheWindowOnce) {
    radiowa(1, 2, QTime(8, 24, 0));                // 6 minutes behind: set
    radiowa(2, 3, QTime(8, 34, 59));               // 4:59 ahead: left alone
    radiowa(3, 4, QTime(8, 20, 0), false);         // cannot be set
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;

    h->NastepneSprawdzenieCzasuWCentralkach = QDateTime();
    h->ZegarglownyTimer();  // the check starts; no cycle while it runs
    EXPECT_TRUE(h->JestSprawdzanieCzasu);
    EXPECT_EQ(uslugi.watkow, 0);
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.watkow, 0);
    ASSERT_TRUE(czekajAz([&] { return !spr->trwa(); }, 120000, 10));
    EXPECT_FALSE(h->JestSprawdzanieCzasu);
    EXPECT_EQ(uslugi.watkow, 1) << "the cycle follows the check";

    EXPECT_EQ(flagi(), (QStringList{"1/0", "2/0", "3/1"}));
    const auto z = radio->stan(2).zapisanyZegar;
    EXPECT_FALSE(z.isEmpty()) << "the clock 6 minutes off was set";
    EXPECT_TRUE(radio->stan(3).zapisanyZegar.isEmpty());
    EXPECT_TRUE(radio->stan(4).zapisanyZegar.isEmpty());
    ASSERT_EQ(okna.size(), 1u);
    EXPECT_EQ(okna[0].nr, 3);
    EXPECT_EQ(okna[0].adres, 4);
    EXPECT_FALSE(h->NastepneSprawdzenieCzasuWCentralkach.isValid()) << "due again at the next pass";

    // The next pass checks again but opens no second window; a cycle then starts.
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(okna.size(), 1u);
    EXPECT_EQ(flagi(), (QStringList{"1/0", "2/0", "3/1"}));
    EXPECT_EQ(uslugi.watkow, 2);
}

// In Warsaw at 03:30 CEST on 29.03.2026, half an hour after the clock skipped 02:00-02:59: a controller
// showing 02:30 has missed the change. Taken forward, 02:30 would read as 03:30 and pass; it is set.
// One showing 03:30 is left alone.
TEST_F(CzasCentralek, AClockShowingASkippedTimeIsSetWhateverItWouldReadAsTakenForward) {
    StrefaCzasu strefa("Europe/Warsaw");
    Zegar::ustaw(QDateTime::fromMSecsSinceEpoch(QDateTime(QDate(2026, 3, 29), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch(),
                                                Qt::LocalTime));
    const struct {
        int nr, adres;
        uint8_t godzina;
        bool ustawiony;
    } przypadki[] = {{1, 2, 2, true}, {2, 3, 3, false}};
    for (const auto& p : przypadki) {
        devsim::StanRadio s;
        s.zegar = {26, 3, 29, p.godzina, 30, 0};
        radio->dodaj(p.adres, s);
        centralka(p.nr, 1, p.adres);
        sql(QStringLiteral("update CENTRALKI set ROZNICA_CZASU = 1 where NR_CENTRALKI = %1").arg(p.nr));
    }
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(flagi(), (QStringList{"1/0", "2/0"}));
    for (const auto& p : przypadki)
        EXPECT_EQ(radio->stan(p.adres).zapisanyZegar,
                  p.ustawiony ? QByteArray::fromHex("1a031d031e00") : QByteArray()) << p.nr;
    EXPECT_TRUE(okna.empty());
}

TEST_F(CzasCentralek, AllClocksRightMovesTheNextCheckAnHourOn) {
    radiowa(1, 2, QTime(8, 30, 0));
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(flagi(), (QStringList{"1/0"}));
    EXPECT_EQ(h->NastepneSprawdzenieCzasuWCentralkach, teraz.addSecs(3600));
}

// A clock flag the database refuses is never dropped unsaid: the system log names the controller and
// the database's words once however many passes it is refused, and says once that it is stored again.
TEST_F(CzasCentralek, ARefusedClockFlagIsSaidOnceAndItsEndOnce) {
    radiowa(1, 2, QTime(8, 24, 0));  // set by the check: its flag goes to 0
    sql(QStringLiteral("create exception E_ODMOWA 'odmowa zapisu'"));
    sql(QStringLiteral("create trigger T_ROZNICA for CENTRALKI before update as begin "
                       "if (new.ROZNICA_CZASU is distinct from old.ROZNICA_CZASU) then exception E_ODMOWA; end"));
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;
    const auto linie = [this] {
        QFile f(sciezka(QStringLiteral("RaportSystem.txt")));
        if (!f.open(QIODevice::ReadOnly)) return QStringList();
        return Kodowanie::zPliku(f.readAll()).split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    };
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        radio->zmien(2, [](devsim::StanRadio& r) { r.zegar = {24, 6, 10, 8, 24, 0}; });
        ASSERT_TRUE(przebiegSprawdzenia());
    }
    EXPECT_EQ(flagi(), (QStringList{"1/1"}));
    QStringList l = linie();
    ASSERT_EQ(l.size(), 1) << l.join('|').toStdString();
    EXPECT_TRUE(l[0].contains(QStringLiteral("centralka 1"))) << l[0].toStdString();
    EXPECT_TRUE(l[0].contains(QStringLiteral("odmowa zapisu"))) << l[0].toStdString();

    sql(QStringLiteral("drop trigger T_ROZNICA"));
    radio->zmien(2, [](devsim::StanRadio& r) { r.zegar = {24, 6, 10, 8, 24, 0}; });
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(flagi(), (QStringList{"1/0"}));
    l = linie();
    ASSERT_EQ(l.size(), 2) << l.join('|').toStdString();
    EXPECT_TRUE(l[1].contains(QStringLiteral("centralka 1"))) << l[1].toStdString();
}

TEST_F(CzasCentralek, AHoldStopsTheCheckAfterTheControllerAtHandAndKeepsItDue) {
    centralka(1, 1, 9);  // nobody answers there: every try waits its time-out
    sql(QStringLiteral("update CENTRALKI set ROZNICA_CZASU = 0 where NR_CENTRALKI = 1"));
    radiowa(2, 2, QTime(8, 24, 0));
    radiowa(3, 3, QTime(8, 24, 0));
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;
    h->NastepneSprawdzenieCzasuWCentralkach = QDateTime();
    h->ZegarglownyTimer();
    ASSERT_TRUE(spr->trwa());
    // A device window holds polling: the check ends after the controller at hand, and the window
    // waits for that before it takes the line.
    h->WylaczPrzepytywanie();
    spr->CzekajNaKoniec();
    EXPECT_FALSE(spr->trwa());
    EXPECT_FALSE(h->JestSprawdzanieCzasu);
    const int pytan = int(sim.odebrane().size());
    EXPECT_EQ(zadaniaDo(2) + zadaniaDo(3), 0) << "the controllers after the one at hand are not asked";
    EXPECT_EQ(flagi(), (QStringList{"1/0", "2/1", "3/1"}));
    EXPECT_FALSE(h->NastepneSprawdzenieCzasuWCentralkach.isValid()) << "a stopped check stays due";
    EXPECT_EQ(uslugi.watkow, 0) << "no cycle while the window holds polling";
    EXPECT_FALSE(czekajAz([&] { return int(sim.odebrane().size()) > pytan; }, 300, 10)) << "nothing asks the devices";

    // At the resume the next pass checks every controller again.
    h->WlaczPrzepytywanie();
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(flagi(), (QStringList{"1/0", "2/0", "3/0"}));
    EXPECT_FALSE(radio->stan(2).zapisanyZegar.isEmpty());
}

// One user of the lines at a time: the check does not start while a polling thread or a device
// window has them, and stays due.
TEST_F(CzasCentralek, TheCheckDoesNotStartWhileAThreadOrAWindowHasTheLine) {
    radiowa(1, 2, QTime(8, 24, 0));
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;
    for (bool Harmonogram::*flaga : {&Harmonogram::JestWatek, &Harmonogram::JestWyszukiwanie}) {
        (*h).*flaga = true;
        h->NastepneSprawdzenieCzasuWCentralkach = QDateTime();
        spr->SprawdzCzasWCentralkach();
        EXPECT_FALSE(spr->trwa());
        EXPECT_FALSE(h->JestSprawdzanieCzasu);
        EXPECT_FALSE(h->NastepneSprawdzenieCzasuWCentralkach.isValid()) << "still due";
        (*h).*flaga = false;
    }
    EXPECT_EQ(zadaniaDo(2), 0);
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(flagi(), (QStringList{"1/0"}));
}

TEST_F(CzasCentralek, NetworkClientReadsTheStoredFlagsWithoutTalkingToDevices) {
    radiowa(1, 2, QTime(8, 0, 0));
    sprWsk = spr.get();
    uslugi.spr = &sprWsk;
    h->TrybPracy = 2;
    ASSERT_TRUE(przebiegSprawdzenia());
    EXPECT_EQ(zadaniaDo(2), 0);
    EXPECT_FALSE(h->NastepneSprawdzenieCzasuWCentralkach.isValid()) << "a stored flag keeps the check due";
    EXPECT_TRUE(okna.empty());
}

}  // namespace
