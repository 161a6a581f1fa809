// The polling scheduler driven by the test: the handlers are called directly with a clock the test
// sets, so no test waits. A fake thread stands for the polling thread; its end is the test calling
// the end handler.

#include "flagiodczytu.h"
#include "folderprogramu.h"
#include "kodowanie.h"
#include "harmonogram.h"
#include "zegar.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Stands in for the thread without running anything. Terminate just counts the requests, and a
// test sets byly and start before the end handler reads them to choose the chart step.
class WatekUdawany : public WatekPrzepytywania {
public:
    void Terminate() override { ++zatrzymania; }
    bool bylyRejestracje() const override { return byly; }
    QDateTime dataStartRejestracji() const override { return start; }
    bool Czekaj(unsigned long) override { return true; }
    int zatrzymania = 0;
    bool byly = false;
    QDateTime start;
};

// Records the scheduler's calls in order as short strings, which the tests compare as whole lists,
// so a missing, extra or misplaced call fails. Flags make single services throw or change their
// answer.
class Uslugi : public UslugiHarmonogramu {
public:
    WatekPrzepytywania* UtworzWatek(bool wszystkie, int tryb, int nr) override {
        // Written before the throw, so a failed attempt shows in the list as well. "watek 0 1 5"
        // reads as wszystkie false, tryb 1, sensor 5.
        zdarzenia.push_back("watek " + std::to_string(wszystkie) + " " + std::to_string(tryb) + " " + std::to_string(nr));
        if (watekRzuca) throw std::runtime_error("brak zasobów na wątek");
        watki.push_back(std::make_unique<WatekUdawany>());
        // The vector keeps ownership for the whole test, so ostatniWatek can still be inspected
        // after the scheduler has dropped its pointer.
        return watki.back().get();
    }
    void DodajDaneDoWykresu(const QDateTime& od) override {
        // A call without a valid start is logged as plain "wykres", which tells the tick's append
        // from the end handler's append with its start time.
        zdarzenia.push_back(od.isValid() ? "wykres od " + od.toString("hh:mm").toStdString() : "wykres");
        if (wykresRzuca) throw std::runtime_error("Unable to complete network request to host");
    }
    void WczytajWykresCzujnika() override {
        zdarzenia.push_back("wczytaj wykres");
        if (wykresRzuca) throw std::runtime_error("Unable to complete network request to host");
    }
    QDateTime MinimumOsiWykresuCalego() override { return minimumOsi; }
    void SprawdzAutomatyczneRaportyCSV() override {
        zdarzenia.push_back("csv");
        if (csvRzuca) throw std::runtime_error("csv");
    }
    bool ObslugaKopiiIArchiwum() override {
        zdarzenia.push_back("kopia");
        // True tells the scheduler that an optimisation has started, and the tick then ends
        // without a thread.
        return optymalizacja;
    }
    void SprawdzPin() override { zdarzenia.push_back("pin"); }
    void SprawdzCzasWCentralkach() override {
        zdarzenia.push_back("zegary");
        // Moves the due time an hour on, which keeps the check out of the ticks that follow.
        if (h) h->NastepneSprawdzenieCzasuWCentralkach = Zegar::teraz().addSecs(3600);
    }
    void WyczyscStatusWatku() override { zdarzenia.push_back("status"); }
    bool BazaPolaczona() override { return polaczona; }
    bool UstawBaze(const QString& nazwa) override {
        zdarzenia.push_back("ustaw baze " + nazwa.toStdString());
        polaczona = true;
        return true;
    }
    void ZakonczBezczynnyOdczyt() override { zdarzenia.push_back("bezczynny"); }
    bool CzyJestOptymalizacja() override {
        zdarzenia.push_back("rejestr");
        if (rejestrRzuca) throw std::runtime_error("connection lost");
        return optymalizacjaSerwera;
    }
    void PokazOczekiwanieNaSerwer() override { zdarzenia.push_back("czekaj na serwer"); }
    void WlaczTimerCzas(bool w) override { zdarzenia.push_back(w ? "czas on" : "czas off"); }
    bool JestOknoOdczytuRejestracji() override { return oknoOdczytu; }
    void ZamknijKomunikatStartowy() override { zdarzenia.push_back("komunikat"); }

    // Not owned. The scheduler takes this object in its constructor, so the link back can be set
    // only afterwards, in SetUp.
    Harmonogram* h = nullptr;
    std::vector<std::string> zdarzenia;
    std::vector<std::unique_ptr<WatekUdawany>> watki;
    QDateTime minimumOsi;
    bool wykresRzuca = false, rejestrRzuca = false, watekRzuca = false;
    bool csvRzuca = false, optymalizacja = false, optymalizacjaSerwera = false, polaczona = true,
         oknoOdczytu = false;
};

using Z = std::vector<std::string>;

class Planista : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock must be set before the scheduler is created, because the first controller
        // clock check falls due one minute after creation.
        Zegar::ustaw(start);
        h = std::make_unique<Harmonogram>(uslugi, stan);
        uslugi.h = h.get();
        h->NazwaBazy = "embedded:/x/DATAnew.gdb";
        AutomatycznyOdczytRejestracji = true;
    }
    void TearDown() override {
        // The clock and the automatic-read flag outlive the fixture, so both go back to their
        // usual state for the next test.
        Zegar::systemowy();
        AutomatycznyOdczytRejestracji = true;
    }
    // Start-up: the end of start-up switches the scheduler on.
    void uruchom() {
        // Calls the start-up handler by hand and then drops its events, so that a test sees what
        // its own ticks cause.
        h->TimerPierwszyOdczytTimer();
        uslugi.zdarzenia.clear();
    }
    // The thread in hand ends and the re-arming runs 200 ms later.
    void koniecCyklu() {
        // The end handler does not switch the scheduler on itself: it arms TimerKoniecWatku, whose
        // handler does so. A failed ASSERT here leaves this helper but not the calling test.
        h->KoniecWatku();
        Zegar::przesun(200);
        ASSERT_TRUE(h->TimerKoniecWatku.Enabled);
        h->TimerKoniecWatkuTimer();
    }
    WatekUdawany& ostatniWatek() { return *uslugi.watki.back(); }

    const QDateTime start{QDate(2024, 6, 10), QTime(8, 0, 0)};
    Uslugi uslugi;
    StanWspolnyOkna stan;
    // Declared after uslugi and stan, so it is destroyed before the objects it was constructed
    // with.
    std::unique_ptr<Harmonogram> h;
};

TEST_F(Planista, StartUpFirstTickRunsTheDueDutiesAndStartsOneCycle) {
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    EXPECT_TRUE(h->TimerAwaria.Enabled);
    h->TimerPierwszyOdczytTimer();
    EXPECT_FALSE(h->TimerPierwszyOdczyt.Enabled);
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    EXPECT_EQ(h->Zegarglowny.Interval, 1000);
    // The duties' due times are still invalid at this point, and an invalid time counts as due, so
    // the first tick runs them.
    Zegar::przesun(1000);
    h->ZegarglownyTimer();
    // The clock check waits until one minute after creation.
    EXPECT_EQ(uslugi.zdarzenia, (Z{"komunikat", "wykres", "csv", "kopia", "status", "watek 1 1 0"}));
    // A tick that starts a thread switches the scheduler off; the end of the cycle brings it back
    // on.
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    EXPECT_TRUE(h->JestWatek);
    EXPECT_EQ(h->iloscwatkow, 1);
    EXPECT_EQ(h->mojwatek, uslugi.watki.back().get());
    EXPECT_EQ(h->NastepneDodaniePunktowWykres, Zegar::teraz().addSecs(60));
    EXPECT_EQ(h->NastepneGSMIkopia, Zegar::teraz().addSecs(3600));
}

TEST_F(Planista, CyclesFollowEachOtherThroughTheEndHandlerAndTheReArming) {
    uruchom();
    h->ZegarglownyTimer();
    ASSERT_EQ(uslugi.watki.size(), 1u);
    // While the thread runs a tick returns at once and leaves the scheduler on.
    h->Zegarglowny.ustaw(true);
    // The guard is JestWatek, not the timer: even with the timer forced on, no second thread may
    // start beside the first.
    h->ZegarglownyTimer();
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    EXPECT_EQ(uslugi.watki.size(), 1u);
    h->Zegarglowny.ustaw(false);

    Zegar::przesun(5000);
    h->KoniecWatku();
    EXPECT_FALSE(h->JestWatek);
    EXPECT_EQ(h->iloscwatkow, 0);
    EXPECT_EQ(h->mojwatek, nullptr);
    EXPECT_FALSE(stan.PierwszyOdczytPoUrucomieniu);
    EXPECT_TRUE(h->TimerKoniecWatku.Enabled);
    // Still off after the end handler; the 200 ms timer has to run first.
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    Zegar::przesun(200);
    h->TimerKoniecWatkuTimer();
    EXPECT_FALSE(h->TimerKoniecWatku.Enabled);
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    // The end time is taken at the re-arming, 200 ms after KoniecWatku. The watchdog measures its
    // hour from it.
    EXPECT_EQ(h->OstatniKoniecWatku, Zegar::teraz());

    // The next tick within the minute starts the next cycle without the chart or report duties.
    uslugi.zdarzenia.clear();
    // The clock now stands 6.2 s after the first tick (5000 + 200 + 1000 ms), well before the
    // chart's due time of 60 s.
    Zegar::przesun(1000);
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"status", "watek 1 1 0"}));
}

TEST_F(Planista, ReArmingReconnectsAClosedDatabaseAndEndsTheIdleReadTransaction) {
    uruchom();
    h->ZegarglownyTimer();
    uslugi.zdarzenia.clear();
    // The connection drops during the cycle. The re-arming notices it and reopens the base under
    // NazwaBazy before it ends the idle read transaction.
    uslugi.polaczona = false;
    koniecCyklu();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"ustaw baze embedded:/x/DATAnew.gdb", "bezczynny"}));
    uslugi.zdarzenia.clear();
    h->ZegarglownyTimer();
    // UstawBaze has set polaczona again, so this second re-arming does not reconnect.
    koniecCyklu();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"status", "watek 1 1 0", "bezczynny"}));
}

TEST_F(Planista, NetworkClientRefreshesTheRegistryAfterEveryCycleAndWaitsForAnOptimisation) {
    // Mode 2 is the network client; the mode is also handed on to the thread, hence "watek 1 2 0".
    h->TrybPracy = 2;
    uruchom();
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "status", "watek 1 2 0"}));  // no reports, no maintenance
    uslugi.zdarzenia.clear();
    koniecCyklu();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"bezczynny", "rejestr"}));
    uslugi.optymalizacjaSerwera = true;
    uslugi.zdarzenia.clear();
    h->ZegarglownyTimer();
    uslugi.zdarzenia.clear();
    koniecCyklu();
    // The clock timer is off while the client waits for the server. The fake wait returns at once,
    // so the same call goes on to switch it back on and re-arm the scheduler.
    EXPECT_EQ(uslugi.zdarzenia, (Z{"bezczynny", "rejestr", "czas off", "czekaj na serwer", "czas on"}));
    EXPECT_TRUE(h->TimerAwaria.Enabled);
    EXPECT_FALSE(h->JestOptymalizacja);
    EXPECT_TRUE(h->Zegarglowny.Enabled);
}

TEST_F(Planista, DutiesAreDueStrictlyAfterTheirTimeAndFailedOnesAreRetried) {
    uruchom();
    // The throw ends the report step alone; the maintenance, the PIN check and the cycle still
    // follow.
    uslugi.csvRzuca = true;
    h->WysylacGSM = true;
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "csv", "kopia", "pin", "status", "watek 1 1 0"}));
    EXPECT_FALSE(h->NastepneAutoCSV.isValid());  // not advanced: tried again at the next tick
    koniecCyklu();
    uslugi.csvRzuca = false;
    uslugi.zdarzenia.clear();
    // The 200 ms of koniecCyklu plus 59800 ms make exactly 60 s since the first tick. The chart
    // and the controller clocks, both due at 08:01:00, stay out, while the failed report runs
    // again.
    Zegar::przesun(59800);  // exactly one minute after the chart points
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"csv", "status", "watek 1 1 0"}));
    koniecCyklu();
    uslugi.zdarzenia.clear();
    // Now 08:01:00.201: another 200 ms re-arming and this millisecond put both due times in the
    // past.
    Zegar::przesun(1);
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "zegary", "status", "watek 1 1 0"}));
}

// A database out of reach fails the main chart's steps (the tick's append, the end handler's append
// or reload) and a network client's registry check: each ends only its own step, the cycles go on,
// the failed append is tried again at the next tick, and the chart's failure is written to the system
// log once per outage. A thread that cannot be started leaves the scheduler on.
TEST_F(Planista, DatabaseErrorsInTheChartAndTheRegistryNeverStopTheScheduler) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Sends the system log into the temporary folder, where its lines can be counted. The setting
    // is shared, so the test resets it at the end.
    FolderProgramu::ustaw(folder.path());
    const auto linieLogu = [&] {
        QFile f(folder.filePath("RaportSystem.txt"));
        // A log that does not exist yet counts as 0 lines. The bytes are decoded first because the
        // text searched for contains a Polish letter.
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).count("Wykres nie uzupełniony: Unable") : 0;
    };
    h->TrybPracy = 2;
    uruchom();
    uslugi.wykresRzuca = uslugi.rejestrRzuca = true;
    // The chart axis begins at 07:00. Samples from 07:59 can be appended, while samples from 06:00
    // lie before the axis and need a reload.
    uslugi.minimumOsi = start.addSecs(-3600);
    struct {
        QDateTime poczatek;
        std::string krok;
    } const przypadki[] = {{start.addSecs(-60), "wykres od 07:59"}, {start.addSecs(-7200), "wczytaj wykres"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.krok);
        uslugi.zdarzenia.clear();
        Zegar::przesun(1000);
        h->ZegarglownyTimer();
        // Not advanced: the append is tried again at every tick until it succeeds.
        EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "status", "watek 1 2 0"}));
        EXPECT_FALSE(h->NastepneDodaniePunktowWykres.isValid());
        ostatniWatek().byly = true;
        ostatniWatek().start = p.poczatek;
        uslugi.zdarzenia.clear();
        // Makes a failed ASSERT inside the helper stop this test as well.
        ASSERT_NO_FATAL_FAILURE(koniecCyklu());
        // The chart step comes first and throws, yet the idle transaction and the registry check
        // still get their turn.
        EXPECT_EQ(uslugi.zdarzenia, (Z{p.krok, "bezczynny", "rejestr"}));
        EXPECT_TRUE(h->Zegarglowny.Enabled);
        EXPECT_TRUE(h->TimerAwaria.Enabled);
    }
    // Four chart steps have failed by now, a tick's append and an end handler's step in two
    // cycles, and they share one line.
    EXPECT_EQ(linieLogu(), 1);

    // The database is back: the next tick appends; a later outage is written again.
    uslugi.wykresRzuca = false;
    uslugi.zdarzenia.clear();
    Zegar::przesun(1000);
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "status", "watek 1 2 0"}));
    EXPECT_EQ(h->NastepneDodaniePunktowWykres, Zegar::teraz().addSecs(60));
    // This thread reported no recorded samples, so its end handler makes no chart call.
    koniecCyklu();
    uslugi.wykresRzuca = true;
    // Passes the due time of 60 s set by the successful append, so the chart is tried again and
    // fails anew.
    Zegar::przesun(61000);
    h->ZegarglownyTimer();
    koniecCyklu();
    // The append that succeeded in between ended the first outage, which allows a second line.
    EXPECT_EQ(linieLogu(), 2);

    // No thread: no end handler would switch the scheduler on, so the tick leaves it on.
    uslugi.watekRzuca = true;
    uslugi.zdarzenia.clear();
    Zegar::przesun(1000);
    h->ZegarglownyTimer();
    // The flag, the count and the pointer must all be back at their idle values, or the next tick
    // would take the line for busy.
    EXPECT_FALSE(h->JestWatek);
    EXPECT_EQ(h->iloscwatkow, 0);
    EXPECT_EQ(h->mojwatek, nullptr);
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    uslugi.watekRzuca = false;
    Zegar::przesun(1000);
    h->ZegarglownyTimer();
    EXPECT_TRUE(h->JestWatek);
    FolderProgramu::ustaw(QString());
}

// The tile command's immediate read starts no thread while anything else uses the lines (a cycle,
// the controller clock check, a device window), as the tick does; a thread that cannot be created
// leaves no flag set, so the next tick starts its cycle.
TEST_F(Planista, ATileReadWaitsForTheLineAndAThreadThatCannotStartLeavesNoFlag) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FolderProgramu::ustaw(folder.path());
    uruchom();
    const struct {
        const char* kto;
        // A pointer to member lets one loop raise the three busy flags in turn, with the other two
        // down.
        bool Harmonogram::*flaga;
    } zajete[] = {{"a cycle", &Harmonogram::JestWatek},
                  {"the clock check", &Harmonogram::JestSprawdzanieCzasu},
                  {"a device window", &Harmonogram::JestWyszukiwanie}};
    for (const auto& z : zajete) {
        SCOPED_TRACE(z.kto);
        (*h).*z.flaga = true;
        h->CzytajCzujnik(5);
        // Not even "status" appears: the busy check comes before any service call.
        EXPECT_TRUE(uslugi.zdarzenia.empty());
        EXPECT_EQ(h->iloscwatkow, 0);
        (*h).*z.flaga = false;
    }
    EXPECT_FALSE(h->JestWatek);

    uslugi.watekRzuca = true;
    h->CzytajCzujnik(5);
    // The immediate read runs none of the periodic duties, so the next tick still finds them due.
    EXPECT_EQ(uslugi.zdarzenia, (Z{"status", "watek 0 1 5"}));
    EXPECT_FALSE(h->JestWatek);
    EXPECT_EQ(h->iloscwatkow, 0);
    EXPECT_EQ(h->mojwatek, nullptr);
    QFile log(folder.filePath("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Kodowanie::zPliku(log.readAll()).contains("Odczyt czujnika 5 nie uruchomiony: brak zasobów na wątek"));

    uslugi.watekRzuca = false;
    uslugi.zdarzenia.clear();
    Zegar::przesun(1000);
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "csv", "kopia", "status", "watek 1 1 0"}));
    EXPECT_TRUE(h->JestWatek);
    h->CzytajCzujnik(5);  // beside that cycle: nothing
    // The fake throws before it stores a thread, so the failed attempt left none; the one here
    // belongs to the tick.
    EXPECT_EQ(uslugi.watki.size(), 1u);
    FolderProgramu::ustaw(QString());
}

TEST_F(Planista, AStartedOptimisationEndsTheTickWithTheSchedulerOff) {
    uruchom();
    uslugi.optymalizacja = true;
    h->ZegarglownyTimer();
    EXPECT_EQ(uslugi.zdarzenia, (Z{"wykres", "csv", "kopia"}));
    // No thread was started, so no end handler will follow, and the tick itself leaves the
    // scheduler off.
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    EXPECT_FALSE(h->JestWatek);
    // The maintenance time is not moved on, so the duty is still due at the next tick.
    EXPECT_FALSE(h->NastepneGSMIkopia.isValid());
}

TEST_F(Planista, RecordedSamplesFeedTheChartFromTheirStartOrReloadIt) {
    uruchom();
    uslugi.minimumOsi = start.addSecs(-3600);
    struct {
        QDateTime poczatek;
        std::string zdarzenie;
    } const przypadki[] = {{start.addSecs(-60), "wykres od 07:59"}, {start.addSecs(-3600), "wykres od 07:00"},
                           {start.addSecs(-3660), "wczytaj wykres"}};
    for (const auto& p : przypadki) {
        h->ZegarglownyTimer();
        ostatniWatek().byly = true;
        ostatniWatek().start = p.poczatek;
        uslugi.zdarzenia.clear();
        koniecCyklu();
        ASSERT_FALSE(uslugi.zdarzenia.empty());
        // A start exactly on the axis minimum, 07:00, is still appended; one minute earlier forces
        // the reload.
        EXPECT_EQ(uslugi.zdarzenia.front(), p.zdarzenie);
        // The minute runs from the end handler, and koniecCyklu has moved the clock 200 ms since
        // then, hence the subtraction.
        EXPECT_EQ(h->NastepneDodaniePunktowWykres, Zegar::teraz().addMSecs(-200).addSecs(60));
    }
}

TEST_F(Planista, AStopDuringACycleTerminatesTheThreadAndItsEndKeepsTheSchedulerOff) {
    uruchom();
    h->ZegarglownyTimer();
    const QDateTime przed = h->OstatniKoniecWatku;
    // The stop asks the thread to end but does not wait for it: the cycle is over only when
    // koniecCyklu calls the end handler below.
    h->WylaczPrzepytywanie();
    EXPECT_EQ(ostatniWatek().zatrzymania, 1);
    EXPECT_TRUE(h->JestWyszukiwanie);
    EXPECT_FALSE(AutomatycznyOdczytRejestracji);
    koniecCyklu();
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    // Under a hold the re-arming leaves the recorded end time alone as well as the scheduler.
    EXPECT_EQ(h->OstatniKoniecWatku, przed);
    h->ZegarglownyTimer();  // a stray tick while held
    EXPECT_EQ(uslugi.watki.size(), 1u);
    h->WlaczPrzepytywanie();
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    EXPECT_FALSE(h->JestWyszukiwanie);
    EXPECT_TRUE(AutomatycznyOdczytRejestracji);
}

TEST_F(Planista, NestedStopsResumeOnlyAtTheLastResumeAndTheWatchdogRespectsAHolder) {
    uruchom();
    // Stops are counted, so two holders need two resumes; the first resume must change neither the
    // flags nor the timer.
    h->WylaczPrzepytywanie();
    h->WylaczPrzepytywanie();
    h->WlaczPrzepytywanie();
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    EXPECT_TRUE(h->JestWyszukiwanie);
    EXPECT_FALSE(AutomatycznyOdczytRejestracji);
    // Two hours is past the watchdog's limit of one, so the remaining hold is what keeps polling
    // off.
    Zegar::przesun(qint64(2) * 3600 * 1000);
    h->TimerAwariaTimer();
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    h->WlaczPrzepytywanie();
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    h->WlaczPrzepytywanie();  // an extra resume does not count below zero
    // If the extra resume had taken the count to -1, this stop would bring it to 0 and the
    // scheduler would stay on.
    h->WylaczPrzepytywanie();
    EXPECT_FALSE(h->Zegarglowny.Enabled);
}

TEST_F(Planista, WatchdogResumesPollingAfterAnHourWithoutACycleEnd) {
    uruchom();
    h->Zegarglowny.ustaw(false);  // a lost re-arming
    struct {
        qint64 poKoncuMs;
        bool oknoOdczytu;
        bool wznawia;
    } const przypadki[] = {{3600000, false, false}, {3600001, false, true}, {3600001, true, false}};
    for (const auto& p : przypadki) {
        // Every row starts again from 08:00 with the scheduler off. Exactly 3600000 ms is not
        // enough, one more millisecond is, and an open reading window holds the watchdog back even
        // then.
        Zegar::ustaw(start);
        h->OstatniKoniecWatku = start;
        h->Zegarglowny.ustaw(false);
        uslugi.oknoOdczytu = p.oknoOdczytu;
        Zegar::przesun(p.poKoncuMs);
        h->TimerAwariaTimer();
        EXPECT_EQ(h->Zegarglowny.Enabled, p.wznawia) << p.poKoncuMs << " " << p.oknoOdczytu;
    }
    // No cycle ended since start-up: the first watchdog tick resumes.
    h->OstatniKoniecWatku = QDateTime();
    h->Zegarglowny.ustaw(false);
    uslugi.oknoOdczytu = false;
    h->TimerAwariaTimer();
    EXPECT_TRUE(h->Zegarglowny.Enabled);
}

TEST_F(Planista, ClosingAndArchiveInstallationsDoNothing) {
    uruchom();
    h->TrybArchiwum = true;
    h->ZegarglownyTimer();
    EXPECT_FALSE(h->Zegarglowny.Enabled);
    EXPECT_TRUE(uslugi.zdarzenia.empty());
    // An invalid end time would otherwise make the watchdog resume at once, so here archive mode
    // is what holds it back.
    h->OstatniKoniecWatku = QDateTime();
    h->TimerAwariaTimer();
    EXPECT_FALSE(h->Zegarglowny.Enabled);

    h->TrybArchiwum = false;
    h->Zegarglowny.ustaw(true);
    h->ZegarglownyTimer();
    ASSERT_TRUE(h->JestWatek);
    // With a close request in hand the end handler must not arm the 200 ms timer, or polling would
    // start again during the close.
    stan.trybwychodzenia = true;
    uslugi.zdarzenia.clear();
    h->KoniecWatku();
    EXPECT_FALSE(h->TimerKoniecWatku.Enabled);
    h->Zegarglowny.ustaw(true);
    h->ZegarglownyTimer();  // a close request is being handled: no cycle, scheduler stays on
    EXPECT_TRUE(h->Zegarglowny.Enabled);
    EXPECT_TRUE(uslugi.zdarzenia.empty());
    stan.wychodzenie = true;
    // An interval other than the usual 1000 serves as a marker, so a tick that touched the timer
    // would show.
    h->Zegarglowny.Interval = 5;
    h->ZegarglownyTimer();
    EXPECT_EQ(h->Zegarglowny.Interval, 5);  // returns before anything
    h->TimerAwariaTimer();
    EXPECT_TRUE(uslugi.zdarzenia.empty());
}

TEST_F(Planista, CloseStopsTheTimersAndJoinsTheThreadUnlessCalledFromAHandOver) {
    uruchom();
    h->ZegarglownyTimer();
    // Called from a hand-over it returns false: the thread is told to stop but is not joined, so
    // the caller has to come back later.
    EXPECT_FALSE(h->ZakonczPrzepytywanie(true));
    EXPECT_EQ(ostatniWatek().zatrzymania, 1);
    EXPECT_TRUE(stan.wychodzenie);
    // The second call may join the thread. The fake's Czekaj answers true at once, so the close
    // reports that it is complete.
    EXPECT_TRUE(h->ZakonczPrzepytywanie(false));
    // TimerKoniecWatku and the watchdog matter as much as the main timer, since either could
    // switch the scheduler back on after the close.
    for (TimerOkna* t : {&h->Zegarglowny, &h->TimerKoniecWatku, &h->TimerPierwszyOdczyt, &h->TimerAwaria})
        EXPECT_FALSE(t->Enabled);
}

}  // namespace
