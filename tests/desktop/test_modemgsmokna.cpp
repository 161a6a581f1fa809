// The GSM modem driver inside the program, against the modem simulator on a real pseudo-terminal:
// the settings read at start-up reach the driver and the end of the third stage starts its pump, so a
// queued order goes out and is confirmed to the notification engine; the scheduler's hourly check
// reaches the SIM and a SIM that is not ready puts the failure into the status bar; the clock tick
// shows the time; the entries go back to their defaults with the objects.

#include "oknoglownetestowe.h"

#include "modemgsmokna.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "statusokna.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QElapsedTimer>

namespace {
class ModemWOknie : public OknoGlowne {
protected:
    void SetUp() override {
        OknoGlowne::SetUp();
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n[Porty]\r\nCOM2=" +
                                           sim.sciezkaPortu().toLocal8Bit() + "\r\n");
        zapisz(plik("Kerrowin.ini"), "[Parametry]\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=5\r\n");
    }
    void TearDown() override {
        if (przepytywanie && okno_) {
            przepytywanie->WylaczPrzepytywanie();
            EXPECT_TRUE(czekaj([&] { return okno_->iloscwatkow == 0 && !okno_->JestWatek; }));
        }
        status.reset();
        modem.reset();
        powiadomienia.reset();
        przepytywanie.reset();
        OknoGlowne::TearDown();
        WyczyscMapePortow();
    }
    template <class F>
    bool czekaj(F&& warunek, int msMax = 60000) {
        QElapsedTimer t;
        t.start();
        while (!warunek() && t.elapsed() < msMax) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return warunek();
    }
    void uruchom(TFMain& o) {
        przepytywanie = std::make_unique<PrzepytywanieOkna>(o, *DMbazy, *dmbazy2);
        powiadomienia = std::make_unique<PowiadomieniaOkna>(o, *DMbazy, *dmbazy2);
        modem = std::make_unique<ModemGSMOkna>(o, *DMbazy, *powiadomienia, przepytywanie.get());
        modem->sterownik().interwaly.pompa = 50;
        modem->sterownik().interwaly.zakonczProces = 20;
        modem->sterownik().interwaly.problem = 10;
    }

    modemsim::SymulatorGSM sim;
    std::unique_ptr<PrzepytywanieOkna> przepytywanie;
    std::unique_ptr<PowiadomieniaOkna> powiadomienia;
    std::unique_ptr<ModemGSMOkna> modem;
    std::unique_ptr<StatusOkna> status;
};
}  // namespace

TEST_F(ModemWOknie, StartWlaczaPompeAZamowienieIdzieDoModemuIWracaDoSilnika) {
    TFMain& o = okno();
    uruchom(o);
    EXPECT_FALSE(modem->sterownik().pompaAktywna());
    doTrzeciegoEtapu(o);
    EXPECT_TRUE(modem->sterownik().pompaAktywna());
    EXPECT_TRUE(modem->sterownik().ustawienia.WysylacGSM);
    EXPECT_EQ(modem->sterownik().ustawienia.PortGSM, 1);
    EXPECT_EQ(modem->sterownik().ustawienia.IleDzienGSM, 5);

    RozkazSMS r;
    r.telefon = "600 100 200";
    r.tresc = r.temat = "Komora 1: alarm";
    r.nr_czuj = 1;
    r.a1 = 2;
    powiadomienia->kolejka().dopisz(r);
    ASSERT_TRUE(czekaj([&] { return sim.wyslane().size() == 1 && powiadomienia->kolejka().rozkazy().empty(); }));
    EXPECT_EQ(sim.wyslane()[0].numer, "600100200");
    EXPECT_EQ(sim.wyslane()[0].tekst, "Komora 1: alarm");
    // The engine's confirmation of a delivered SMS left its register row.
    PolaczenieBazy b;
    b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
    EXPECT_EQ(WierszeZapytania(b.przegladanie(), "select typ_wpisu, status from rejestr_pow"), QStringList({"1/2"}));
}

TEST_F(ModemWOknie, GodzinneSprawdzenieSIMZHarmonogramuIPasekStanu) {
    TFMain& o = okno();
    uruchom(o);
    otworzBaze();
    o.WczytajUstawienia();
    sim.ustawPin("SIM PIN");
    przepytywanie->SprawdzPin();
    ASSERT_TRUE(czekaj([&] { return o.panelStatusu(2) == ModemGSMOkna::TekstProblemu(); }));
    EXPECT_EQ(sim.komendy(), std::vector<QByteArray>({"AT+CPIN?"}));

    // Without the driver the entries do nothing and the port stays free.
    modem.reset();
    przepytywanie->SprawdzPin();
    UslugiOkna::WlaczSprawdzanieGSM();
    QCoreApplication::processEvents();
    EXPECT_EQ(sim.komendy().size(), 1u);
}

TEST_F(ModemWOknie, ZegarOknaPokazujeCzasIWlaczaSieZnowu) {
    TFMain& o = okno();
    uruchom(o);
    otworzBaze();
    status = std::make_unique<StatusOkna>(o, *DMbazy, *powiadomienia);
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(7, 5, 0)));
    o.TimerCzas->start();
    UslugiOkna::TimerCzas(o);
    EXPECT_EQ(status->zegar()->text(), "07:05");
    EXPECT_TRUE(o.TimerCzas->isActive());
    // An archive installation: the tick switches the timer off for good.
    Wspolne::TrybArchiwum = true;
    UslugiOkna::TimerCzas(o);
    EXPECT_FALSE(o.TimerCzas->isActive());
    Wspolne::TrybArchiwum = false;
    status.reset();
    o.TimerCzas->start();
    UslugiOkna::TimerCzas(o);  // the default does nothing
    EXPECT_TRUE(o.TimerCzas->isActive());
}
