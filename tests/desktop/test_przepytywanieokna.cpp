// Polling inside the program: after start-up the main window's scheduler starts polling threads on
// its own timers, the readings of a simulated sensor reach the intake and its row, and a close asked
// in the middle of a cycle waits for the thread and ends without a crash. A tile's immediate read
// never runs beside the controller clock check, and a sensor deleted during a cycle ends only its
// own reading. When the database goes away
// under running polling the status bar says so and the program reconnects by itself; a window's hold
// on polling lasts until its last resume; open list queries survive the re-arm.

#include "czasodpowiedzi.h"
#include "oknoglownetestowe.h"

#include "awariabazy.h"
#include "czekanie.h"
#include "kodowanie.h"
#include "modelomnibloc.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "ponowqvt.h"
#include "ponowradio.h"
#include "przepytywanieokna.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "watekodczytu.h"
#include "wierszebazy.h"

#include <condition_variable>
#include <functional>
#include <mutex>


namespace {
class PrzepytywanieWOknie : public OknoGlowne {
protected:
    void SetUp() override {
        OknoGlowne::SetUp();
        // COM1 is the simulator's pseudo-terminal, through the settings as an installation maps it.
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(CzasOdpowiedzi()) + "\r\nReadInterval=20\r\n"
                                       "TotalMultipler=0\r\n[Porty]\r\nCOM1=" + sim.sciezkaPortu().toLocal8Bit() + "\r\n");
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        model = std::make_shared<devsim::ModelPrzewodowe>();
        sim.ustawModel(model);
    }
    void TearDown() override {
        // A cycle still running ends before the scheduler and its hand-over go away.
        if (przepytywanie && okno_) {
            przepytywanie->WylaczPrzepytywanie();
            EXPECT_TRUE(czekaj([&] { return bezCyklu(*okno_); }, 60000));
        }
        przepytywanie.reset();
        OknoGlowne::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }
    void czujnik(int nr, int adres) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                       "ADRESRS485, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX) "
                                       "values (:NR, 'K', 1, 0, 6, :ADRES, 0, 1, 1, -30, 30)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("ADRES"), adres);
        ASSERT_TRUE(WykonajZapis(q));
    }
    // Through a connection of the check's own, which leaves the program's transactions alone; null
    // while the database cannot be opened.
    QVariant pole(const QString& sql) {
        try {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
            ZapytanieBazy q(b.przegladanie(), sql);
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }
    QStringList wiersze(const QString& sql) {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        return WierszeZapytania(b.przegladanie(), sql);
    }
    int linieLogu(const QString& fragment) {
        return Kodowanie::zPliku(tresc(plik(QStringLiteral("RaportSystem.txt")))).count(fragment);
    }
    // The window polling from its own timers, as after start-up.
    TFMain& uruchom() {
        TFMain& o = okno();
        przepytywanie = std::make_unique<PrzepytywanieOkna>(o, *DMbazy, *dmbazy2);
        doTrzeciegoEtapu(o);
        return o;
    }
    // No thread runs and its re-arm has run.
    bool bezCyklu(TFMain& o) { return o.iloscwatkow == 0 && !o.JestWatek && !o.TimerKoniecWatku->isActive(); }
    template <class F>
    bool czekaj(F&& warunek, int msMax = 15000) {
        return czekajAz(warunek, msMax);
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    std::unique_ptr<PrzepytywanieOkna> przepytywanie;
};
}  // namespace

TEST_F(PrzepytywanieWOknie, HarmonogramCzytaCzujnikiIZamykanieCzekaNaWatek) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    przepytywanie = std::make_unique<PrzepytywanieOkna>(o, *DMbazy, *dmbazy2);
    doTrzeciegoEtapu(o);
    czujnik(1, 1);
    czujnik(2, 9);  // nobody answers there: every try waits its time-out
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(o.Zegarglowny->isActive());

    // The scheduler's own timers start a thread; the reading reaches the sensor's row.
    ASSERT_TRUE(czekaj([&] { return pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble() == 21.5; }));
    EXPECT_EQ(pole("select bledny_zapis from czujniki where nr_czujnika = 1").toInt(), 0);
    ASSERT_TRUE(czekaj([&] { return pole("select bledny_zapis from czujniki where nr_czujnika = 2").toInt() == 8; }));

    // A close while the next thread runs: the window waits for it, then closes.
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }));
    odpowiedz_ = OdpowiedzTak;
    o.close();
    ASSERT_TRUE(czekaj([&] { return koniec.count() == 1; }));
    EXPECT_EQ(o.iloscwatkow, 0);
    EXPECT_TRUE(o.mojwatek.isNull());
    EXPECT_TRUE(QFileInfo::exists(plik("Kerrowin.ini")));
}

// The scheduler torn down without the window's close, as the program's objects at the end of a
// start that failed: four sensors answer at once, so the thread hands a reading over after each and
// waits in a hand-over the moment this thread stops processing its messages. The hand-over gives
// up, the thread is joined and its end run before the scheduler goes; nothing is left behind.
TEST_F(PrzepytywanieWOknie, KoniecBezZamknieciaCzekaNaWatek) {
    for (int adres : {1, 2, 3, 4}) {
        model->dodaj(adres, devsim::RodzajPrzewodowy::QVT);
        model->zmien(adres, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 100; });
    }
    TFMain& o = uruchom();
    for (int nr : {1, 2, 3, 4}) czujnik(nr, nr);
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return pole("select count(*) from czujniki where ostatnia_t = 10").toInt() == 4; }));
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0 && o.mojwatek; }));
    QPointer<QThread> watek = o.mojwatek.data();
    przepytywanie.reset();
    EXPECT_TRUE(watek.isNull());
    EXPECT_EQ(o.iloscwatkow, 0);
    EXPECT_TRUE(o.mojwatek.isNull());
}

// The database file is shut down under running polling (Firebird's own full shutdown, which kills the
// program's attachments) and brought back: the status bar shows the outage while it lasts, and then
// the program stores the readings and the alarm row of a crossing made after the outage, once each.
TEST_F(PrzepytywanieWOknie, PoAwariiBazyProgramLaczySieZnowuIZapisujeAlarm) {
    const QDateTime t0(QDate(2024, 6, 10), QTime(9, 0, 20));
    Zegar::ustaw(t0);
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    TFMain& o = uruchom();
    czujnik(1, 1);
    ZapytanieBazy co(DMbazy->IBTransactionEdit(), QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 1"));
    ASSERT_TRUE(WykonajZapis(co));
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble() == 21.5; }));
    EXPECT_TRUE(o.panelStatusu(2).isEmpty());

    const QString plikBazy = plik(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    ASSERT_TRUE(czekaj([&] { return o.panelStatusu(2) == PrzepytywanieOkna::TekstBrakuBazy(); }, 60000));
    // It stays while the database is away: the next re-arms fail to reconnect as well.
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }, 60000));
    ASSERT_TRUE(czekaj([&] { return bezCyklu(o); }, 60000));
    EXPECT_EQ(o.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());
    EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());

    // Five minutes later, back online, the sensor reads above its upper limit of 30.
    Zegar::ustaw(t0.addSecs(300));
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 352; });
    ASSERT_TRUE(awariabazy::WlaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    ASSERT_TRUE(czekaj([&] { return pole("select alarm1 from czujniki where nr_czujnika = 1").toInt() == 2; }, 60000));
    ASSERT_TRUE(czekaj([&] { return o.panelStatusu(2).isEmpty(); }));
    // A few more cycles write nothing twice.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }));
        ASSERT_TRUE(czekaj([&] { return bezCyklu(o); }));
    }
    EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty where nr_czujnika = 1 order by czas_odczytu"),
              (QStringList{"09:00:00/21.5", "09:05:00/35.2"}));
    EXPECT_EQ(wiersze("select czas_alarmu, temp, transmisja from alarmy where nr_czujnika = 1"),
              (QStringList{"09:05:20/2/0"}));
    EXPECT_EQ(pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble(), 35.2);
    // The first cycle that reached the database after the outage was stored: none was dropped.
    EXPECT_EQ(linieLogu(QStringLiteral("nie przyjęty")), 0);
}

// The program's own attachment is killed between two cycles: the first hand-over of the next cycle
// fails, ends that run with one line in the log (not one per sensor per cycle), and the re-arm after
// it reconnects, so the following cycle stores every sensor again.
TEST_F(PrzepytywanieWOknie, BladOdczytuWierszaKonczyPrzebiegJednaLiniaLogu) {
    for (int adres : {1, 2, 3}) {
        model->dodaj(adres, devsim::RodzajPrzewodowy::QVT);
        model->zmien(adres, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 100; });
    }
    TFMain& o = uruchom();
    for (int nr : {1, 2, 3}) czujnik(nr, nr);
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return pole("select count(*) from czujniki where ostatnia_t = 10").toInt() == 3; }));

    przepytywanie->WylaczPrzepytywanie();
    ASSERT_TRUE(czekaj([&] { return bezCyklu(o); }));
    awariabazy::ZerwijPolaczenie(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")),
                                 awariabazy::IdPolaczenia(DMbazy->IBDatabase1));
    for (int adres : {1, 2, 3}) model->zmien(adres, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 200; });
    przepytywanie->WlaczPrzepytywanie();

    ASSERT_TRUE(czekaj([&] { return pole("select count(*) from czujniki where ostatnia_t = 20").toInt() == 3; }, 60000));
    // One more whole cycle after the recovery.
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }));
    ASSERT_TRUE(czekaj([&] { return bezCyklu(o); }));
    EXPECT_EQ(linieLogu(QStringLiteral("nie przyjęty")), 1) << tresc(plik(QStringLiteral("RaportSystem.txt"))).toStdString();
    EXPECT_EQ(linieLogu(QStringLiteral("Odczyt czujnika 1 nie przyjęty")), 1);
}

// Two windows hold polling, one taken during a cycle: the end of that cycle does not start another,
// nor does any tick, until the last of the two resumes.
TEST_F(PrzepytywanieWOknie, WstrzymaniePrzepytywaniaTrwaDoOstatniegoWznowienia) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    TFMain& o = uruchom();
    czujnik(1, 1);
    czujnik(2, 9);  // silent: the cycle lasts a while
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }));

    przepytywanie->WylaczPrzepytywanie();  // during the cycle
    przepytywanie->WylaczPrzepytywanie();  // a second window
    EXPECT_TRUE(o.JestWyszukiwanie);
    ASSERT_TRUE(czekaj([&] { return bezCyklu(o); }));
    // The scheduler's own tick, as its timer would call it: nothing starts while a window holds.
    auto zaden = [&] {
        for (int i = 0; i < 3; ++i) {
            o.ZegarglownyTimer();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (o.iloscwatkow != 0 || o.JestWatek) return false;
        }
        return !o.Zegarglowny->isActive();
    };
    EXPECT_TRUE(zaden());
    przepytywanie->WlaczPrzepytywanie();
    EXPECT_TRUE(o.JestWyszukiwanie);
    EXPECT_TRUE(zaden());
    przepytywanie->WlaczPrzepytywanie();
    EXPECT_FALSE(o.JestWyszukiwanie);
    EXPECT_TRUE(o.Zegarglowny->isActive());
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }));
}

// A device window opened while the controller clock check talks to the devices: the hold stops the
// check after the controller at hand and returns only when it has ended, so the window has the line
// to itself; the check stays due.
TEST_F(PrzepytywanieWOknie, WstrzymanieWCzasieSprawdzaniaZegarowCzekaNaJegoKoniec) {
    auto radio = std::make_shared<devsim::ModelRadio>();
    radio->dodaj(2, devsim::StanRadio{});
    radio->dodaj(3, devsim::StanRadio{});
    sim.ustawModel(radio);
    TFMain& o = uruchom();
    // Controller 1 at address 9 answers nothing: every try of its clock read waits its time-out.
    for (auto [nr, adres] : {std::pair{1, 9}, std::pair{2, 2}, std::pair{3, 3}}) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, "
                                       "PREDKOSC_TRANS, ADRESRS485, AKTYWNY, ROZNICA_CZASU) values (:NR, 'R', 1, 0, 6, "
                                       ":ADRES, 1, 0)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("ADRES"), adres);
        ASSERT_TRUE(WykonajZapis(q));
    }
    przepytywanie->harmonogram().NastepneSprawdzenieCzasuWCentralkach = QDateTime();
    o.ZegarglownyTimer();  // the window's tick: the check is due before any cycle
    ASSERT_TRUE(przepytywanie->sprawdzanieCzasu().trwa());

    o.WylaczPrzepytywanie();
    EXPECT_FALSE(przepytywanie->sprawdzanieCzasu().trwa());
    EXPECT_FALSE(przepytywanie->harmonogram().JestSprawdzanieCzasu);
    for (const QByteArray& z : sim.odebrane()) EXPECT_EQ(uint8_t(z[0]), 9) << "only the controller at hand was asked";
    // The line is the window's: its own exchange goes through at once, and nothing else follows.
    QDateTime zegar;
    EXPECT_EQ(OdczytajCzasCentralkiRadiowejPonow(zegar, 2, TParamTrans{0, 6}), 0);
    const size_t pytan = sim.odebrane().size();
    EXPECT_FALSE(czekaj([&] { return sim.odebrane().size() > pytan; }, 300));
    EXPECT_FALSE(przepytywanie->harmonogram().NastepneSprawdzenieCzasuWCentralkach.isValid())
        << "a stopped check stays due";
    o.WlaczPrzepytywanie();
}

namespace {
// A device whose answer to one request (by default the first; else the first that the test's rule
// picks), made when the request comes, reaches the line only when the test lets it go (at the latest
// after a bound that only guards against a hang).
class PierwszaOdpowiedzWstrzymana : public devsim::Model {
public:
    explicit PierwszaOdpowiedzWstrzymana(std::shared_ptr<devsim::Model> model,
                                         std::function<bool(const QByteArray&)> ktora = {})
        : model_(std::move(model)), ktora_(std::move(ktora)) {}
    std::optional<devsim::Odpowiedz> odpowiedz(const QByteArray& zadanie) override {
        auto o = model_->odpowiedz(zadanie);
        if ((!ktora_ || ktora_(zadanie)) && !pierwsza_.exchange(true)) {
            std::unique_lock l(m_);
            cv_.wait_for(l, std::chrono::milliseconds(CzasOdpowiedzi(60000)), [&] { return puszczona_; });
        }
        return o;
    }
    // The held request has come.
    bool wstrzymana() const { return pierwsza_.load(); }
    void pusc() {
        {
            std::lock_guard l(m_);
            puszczona_ = true;
        }
        cv_.notify_all();
    }

private:
    std::shared_ptr<devsim::Model> model_;
    std::function<bool(const QByteArray&)> ktora_;
    std::atomic<bool> pierwsza_{false};
    std::mutex m_;
    std::condition_variable cv_;
    bool puszczona_ = false;
};

// A failed step leaves no simulator waiting.
struct Puszczenie {
    PierwszaOdpowiedzWstrzymana& m;
    ~Puszczenie() { m.pusc(); }
};

bool DoAdresu(const QByteArray& z, int adres) { return !z.isEmpty() && uint8_t(z[0]) == adres; }
}  // namespace

// A window holds polling while the thread waits for a slow sensor's answer: the hold returns at
// once, with no further try, and nothing of that sensor reaches its row; the answer the device sends
// after the hold is dropped, so the window's first exchange gets the answer to its own request.
TEST_F(PrzepytywanieWOknie, PoznaOdpowiedzPoWstrzymaniuNieJestOdpowiedziaOkna) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    // The first request is answered only once the window holds polling, the later ones at once.
    auto wolna = std::make_shared<PierwszaOdpowiedzWstrzymana>(model);
    sim.ustawModel(wolna);
    Puszczenie puszczenie{*wolna};
    TFMain& o = uruchom();
    czujnik(1, 1);
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return !sim.odebrane().empty(); }));
    // Past the silence after which a hold cuts a wait short (the program's own time).
    QElapsedTimer odZadania;
    odZadania.start();
    czekaj([&] { return odZadania.hasExpired(300); }, 1000);

    QElapsedTimer wstrzymanie;
    wstrzymanie.start();
    {
        WstrzymaniePrzepytywania w;
        EXPECT_LT(wstrzymanie.elapsed(), CzasCiszy(500));
        EXPECT_TRUE(o.WatekZakonczony());
        // The late answer comes while the window is open, before its first exchange.
        model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = -52; });
        wolna->pusc();
        ASSERT_TRUE(czekaj([&] { return sim.wyslaneOdpowiedzi() == 1; }));
        ASSERT_EQ(sim.odebrane().size(), 1u) << "no further try";
        TDaneQVT d;
        EXPECT_EQ(OdczytajCzujnikQVTPonow(d, 1, 1, TParamTrans{0, 6}, true), Kod::OK);
        EXPECT_DOUBLE_EQ(d.temperatura, -5.2);
        EXPECT_EQ(sim.odebrane().size(), 2u);
        // The cut read left the sensor's row alone: neither a value nor a silence.
        EXPECT_TRUE(pole("select ostatnia_t from czujniki where nr_czujnika = 1").isNull());
        EXPECT_EQ(pole("select bledny_zapis from czujniki where nr_czujnika = 1").toInt(), 0);
    }
    // Polling resumes and reads the device as it is now.
    ASSERT_TRUE(czekaj([&] { return pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble() == -5.2; }));
}

// The tile command "Wykonaj odczyt" while the controller clock check talks to a controller on the
// sensor's line: no thread starts beside the check (its port would be refused, and that refusal
// stored as the sensor's communication failure); the cycle that follows the check reads the sensor
// as it is.
TEST_F(PrzepytywanieWOknie, OdczytKafelkaWCzasieSprawdzaniaZegarowCzekaNaLinie) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    auto radio = std::make_shared<devsim::ModelRadio>();
    radio->dodaj(2, devsim::StanRadio{});
    auto wolna = std::make_shared<PierwszaOdpowiedzWstrzymana>(
        std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{model, radio}),
        [](const QByteArray& z) { return DoAdresu(z, 2); });
    sim.ustawModel(wolna);
    Puszczenie puszczenie{*wolna};
    TFMain& o = uruchom();
    czujnik(1, 1);
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                   "ADRESRS485, AKTYWNY, ROZNICA_CZASU) values (1, 'R', 1, 0, 6, 2, 1, 0)"));
    ASSERT_TRUE(WykonajZapis(q));
    przepytywanie->harmonogram().NastepneSprawdzenieCzasuWCentralkach = QDateTime();
    o.ZegarglownyTimer();  // the window's tick: the check is due before any cycle
    ASSERT_TRUE(przepytywanie->sprawdzanieCzasu().trwa());
    ASSERT_TRUE(czekaj([&] { return wolna->wstrzymana(); }));  // the check's exchange has the line

    przepytywanie->CzytajCzujnik(1);
    EXPECT_EQ(o.iloscwatkow, 0);
    EXPECT_FALSE(o.JestWatek);
    wolna->pusc();
    ASSERT_TRUE(czekaj([&] { return pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble() == 21.5; }));
    EXPECT_EQ(pole("select bledny_zapis from czujniki where nr_czujnika = 1").toInt(), 0);
    EXPECT_EQ(pole("select count(*) from alarmy where nr_czujnika = 1").toInt(), 0) << "no communication failure stored";
    EXPECT_FALSE(przepytywanie->sprawdzanieCzasu().trwa());
}

// A sensor deleted while the cycle talks to it: its reading is dropped with one line in the log and
// the cycle goes on to the next sensor, which is asked and stored in the same run.
TEST_F(PrzepytywanieWOknie, CzujnikUsunietyWCzasieCykluNieKonczyCyklu) {
    for (int adres : {1, 2, 3}) {
        model->dodaj(adres, devsim::RodzajPrzewodowy::QVT);
        model->zmien(adres, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 100; });
    }
    std::atomic<bool> uzbrojona{false};
    auto wolna = std::make_shared<PierwszaOdpowiedzWstrzymana>(
        model, [&](const QByteArray& z) { return uzbrojona.load() && DoAdresu(z, 2); });
    sim.ustawModel(wolna);
    Puszczenie puszczenie{*wolna};
    TFMain& o = uruchom();
    for (int nr : {1, 2, 3}) czujnik(nr, nr);
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return pole("select count(*) from czujniki where ostatnia_t = 10").toInt() == 3; }));

    for (int adres : {1, 2, 3}) model->zmien(adres, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 200; });
    uzbrojona = true;
    ASSERT_TRUE(czekaj([&] { return wolna->wstrzymana(); }, 60000));
    const size_t odTeraz = sim.odebrane().size() - 1;  // the held request to sensor 2
    DMbazy->usunCzujnik(2);
    ASSERT_TRUE(pole("select nr_czujnika from czujniki where nr_czujnika = 2").isNull());
    wolna->pusc();

    ASSERT_TRUE(czekaj([&] { return pole("select ostatnia_t from czujniki where nr_czujnika = 3").toDouble() == 20; }));
    // The first request after the deleted sensor's exchange goes to the next sensor of the same
    // cycle, not to the first sensor of a new one.
    const auto odebrane = sim.odebrane();
    int nastepny = 0;
    for (size_t i = odTeraz; i < odebrane.size() && !nastepny; ++i)
        if (!DoAdresu(odebrane[i], 2)) nastepny = uint8_t(odebrane[i][0]);
    EXPECT_EQ(nastepny, 3);
    EXPECT_EQ(linieLogu(QStringLiteral("Odczyt czujnika 2 pominięty: czujnik usunięty")), 1);
    EXPECT_EQ(linieLogu(QStringLiteral("nie przyjęty")), 0);
}

// A list window's query open on the browse transaction keeps it: the re-arm after a cycle leaves the
// query reading, and rolls the transaction back only once no query uses it.
TEST_F(PrzepytywanieWOknie, OtwartaListaPrzetrwaPonowneUzbrojenie) {
    TFMain& o = uruchom();
    for (int nr : {1, 2, 3}) czujnik(nr, 20 + nr);
    przepytywanie->WylaczPrzepytywanie();  // the re-arm leaves the scheduler off
    TransakcjaBazy& przegladanie = DMbazy->IBTransactionBrowse();
    ZapytanieBazy lista(przegladanie, QStringLiteral("select nr_czujnika from czujniki order by nr_czujnika"));
    lista.otworz();
    ASSERT_EQ(lista.pole(0).toInt(), 1);

    o.TimerKoniecWatkuTimer();
    ASSERT_TRUE(lista.otwarte());
    lista.nastepny();
    ASSERT_FALSE(lista.eof());
    EXPECT_EQ(lista.pole(0).toInt(), 2);
    EXPECT_TRUE(przegladanie.aktywna());

    lista.zamknij();
    o.TimerKoniecWatkuTimer();
    EXPECT_FALSE(przegladanie.aktywna());
}
