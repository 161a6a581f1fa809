// Alarm notification inside the program: with the window polling a simulated sensor above its limit,
// the intake's call reaches the notification engine through the main window, which opens the alarm
// row and writes the general list's task file with the window's mail settings; the window's
// signaller timer drives the external signaller, and once the object goes the window reaches nothing.

#include "czasodpowiedzi.h"
#include "oknoglownetestowe.h"

#include "czekanie.h"
#include "modelprzewodowe.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "watekodczytu.h"
#include "wierszebazy.h"
#include "zadanieemail.h"


namespace {
// Runs the notification engine against a real window, a test database and a simulated wired
// sensor. In the first test a reading travels from the simulator through the polling thread to the
// database and on to the mail task file, so its results are awaited with time limits. The second
// test starts no polling and calls the window's timer handler and notification entry directly. The
// engine and the scheduler are built on the window and both database modules, and therefore have
// to be destroyed before them.
class PowiadomieniaWOknie : public OknoGlowne {
protected:
    void SetUp() override {
        OknoGlowne::SetUp();
        // COM1 leads to the simulator's pseudo-terminal; the sensor inserted later with NR_PORTU 0
        // is read through it.
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(CzasOdpowiedzi()) + "\r\nReadInterval=20\r\n"
                                       "TotalMultipler=0\r\n[Porty]\r\nCOM1=" + sim.sciezkaPortu().toLocal8Bit() + "\r\n");
        zapisz(plik("EmailA.txt"), "lista@chlodnia.test\r\n");
        // These settings outlive the fixture, so TearDown puts 200 and 10 back for the tests that
        // follow.
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        model = std::make_shared<devsim::ModelPrzewodowe>();
        sim.ustawModel(model);
    }
    void TearDown() override {
        // Only a test that created the scheduler has a cycle to wait for. The hold comes first so
        // that no new cycle starts while the running thread ends; EXPECT rather than ASSERT lets
        // the rest of the cleanup run even after a time-out.
        if (przepytywanie && okno_) {
            przepytywanie->WylaczPrzepytywanie();
            EXPECT_TRUE(czekaj([&] { return okno_->iloscwatkow == 0 && !okno_->JestWatek; }, 60000));
        }
        powiadomienia.reset();
        przepytywanie.reset();
        OknoGlowne::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }
    template <class F>
    bool czekaj(F&& warunek, int msMax = 60000) {
        return czekajAz(warunek, msMax);
    }
    // Each call opens its own connection, so a repeated check sees newly committed rows and leaves
    // the program's transactions alone.
    QStringList wiersze(const QString& sql) {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        return WierszeZapytania(b.przegladanie(), sql);
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    std::unique_ptr<PrzepytywanieOkna> przepytywanie;
    std::unique_ptr<PowiadomieniaOkna> powiadomienia;
};
}  // namespace

TEST_F(PowiadomieniaWOknie, OdczytPonadProgiemOtwieraAlarmIZapisujeZadanie) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    // The device reports tenths of a degree: 355 is 35.5, above the ALARM_T_MAX of 30 in the row
    // inserted below.
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 355; });
    TFMain& o = okno();
    przepytywanie = std::make_unique<PrzepytywanieOkna>(o, *DMbazy, *dmbazy2);
    powiadomienia = std::make_unique<PowiadomieniaOkna>(o, *DMbazy, *dmbazy2);
    doTrzeciegoEtapu(o);
    o.ustawienia.WysylacPocztaAlarmy = true;
    o.ustawienia.SerwerPoczty = QStringLiteral("poczta.chlodnia.test");
    o.ustawienia.PortPoczty = QStringLiteral("465");
    o.ustawienia.jestSSL = true;
    // ADRESRS485 1 has to match the address given to the model above, or nobody would answer the
    // poll.
    ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                    QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                   "ADRESRS485, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, "
                                   "CZAS_TRWANIA_ALARMU) values (1, 'K', 1, 0, 6, 1, 0, 1, 1, -30, 30, 0)"));
    ASSERT_TRUE(WykonajZapis(q));
    // Calling the handler directly saves waiting for its timer; the readings then arrive from the
    // polling thread while the waits below run.
    o.TimerPierwszyOdczytTimer();

    // Alarm 2 is the crossing of the upper limit. On a time-out the message shows the sensor's
    // alarm state and last temperature, which tells a missing reading from a missing notification.
    ASSERT_TRUE(czekaj([&] { return wiersze("select alarm from wystapienia_alarmow") == QStringList({"2"}); }))
        << wiersze("select alarm1, ostatnia_t from czujniki").join(",").toStdString();
    // The row and the task file are separate results, so seeing the first does not prove that the
    // second exists yet.
    ASSERT_TRUE(czekaj([&] { return !QDir(plik("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files).isEmpty(); }));
    const QStringList pliki = QDir(plik("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files);
    const auto z = CzytajZadanieEmail(tresc(plik("EMAIL_SENDER/" + pliki.first())));
    ASSERT_TRUE(z);
    // The recipient comes from the EmailA.txt written in SetUp, the server data from the window's
    // settings; the port text "465" becomes a number on the way.
    EXPECT_EQ(z->to, "lista@chlodnia.test");
    EXPECT_EQ(z->host, "poczta.chlodnia.test");
    EXPECT_EQ(z->port, 465);
    EXPECT_TRUE(z->ssl);
    EXPECT_TRUE(z->subject.startsWith("PAVONASoft ALARM! K  ")) << z->subject.toStdString();
}

TEST_F(PowiadomieniaWOknie, ZegarSygnalizatoraOknaIPowrotWpisow) {
    TFMain& o = okno();
    otworzBaze();
    powiadomienia = std::make_unique<PowiadomieniaOkna>(o, *DMbazy, *dmbazy2);
    o.ustawienia.BuczekWlaczony = 1;
    o.ustawienia.PortBuczek = 79;  // no device behind it: nothing real is written to
    UstawUrzadzeniePortu(79, plik("brak-urzadzenia"));
    o.ustawienia.CoIleSekundBuczek = 0;  // an interval of 0 switches the signaller off
    // Started by hand so that the inactive timer below proves that the tick stopped it.
    o.TimerBuczek->start();
    o.TimerBuczekTimer();
    EXPECT_FALSE(o.TimerBuczek->isActive());
    o.ustawienia.CoIleSekundBuczek = 7;
    o.TimerBuczekTimer();
    powiadomienia->sygnalizator().czekajNaImpuls();
    EXPECT_TRUE(o.TimerBuczek->isActive());
    // The setting is in seconds and the timer in milliseconds: 7 becomes 7000.
    EXPECT_EQ(o.TimerBuczek->interval(), 7000);
    // Destroying the engine must also stop the window's timer, so that no later tick asks for the
    // signaller.
    powiadomienia.reset();
    EXPECT_FALSE(o.TimerBuczek->isActive());
    ArgumentyPowiadomien a;
    a.nr = 1;
    // The same upper-limit alarm value that gives a row in the first test, so the count of 0 comes
    // from the absent engine.
    a.n.A1n = 2;
    o.SprawdzPowiadomieniaOAlarmach(a);  // without the engine nothing is notified
    EXPECT_EQ(wiersze("select count(*) from wystapienia_alarmow"), QStringList({"0"}));
}
