// The GSM modem driver inside the program, against the modem simulator on a real pseudo-terminal:
// the settings read at start-up reach the driver and the end of the third stage starts its pump, so a
// queued order goes out and is confirmed to the notification engine; the scheduler's hourly check
// reaches the SIM and a SIM that is not ready puts the failure into the status bar; the clock tick
// shows the time; once the objects go the window's timer and commands reach nothing; the modem and
// e-mail settings commands stop and restart the driver and store only what a confirmed window returns.

#include "oknoglownetestowe.h"

#include "czekanie.h"
#include "modemgsmokna.h"
#include "oknokonfiguracjigsm.h"
#include "oknoopcjipoczty.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "statusokna.h"
#include "symulatorgsm.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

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
        return czekajAz(warunek, msMax);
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
    // The end of the check starts the pump; its query poll would add commands of its own if the
    // loaded machine got to the status bar late.
    modem->sterownik().interwaly.pompa = 3600000;
    sim.ustawPin("SIM PIN");
    przepytywanie->SprawdzPin();
    ASSERT_TRUE(czekaj([&] { return o.panelStatusu(2) == ModemGSMOkna::TekstProblemu(); }));
    EXPECT_EQ(sim.komendy(), std::vector<QByteArray>({"AT+CPIN?"}));

    // Without the driver the hourly check and the window's modem command do nothing and the port stays
    // free.
    modem.reset();
    EXPECT_EQ(o.modemGSM, nullptr);
    przepytywanie->SprawdzPin();
    o.akcja(QStringLiteral("Konfiguracja GSM"))->trigger();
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
    o.TimerCzasTimer();
    EXPECT_EQ(status->zegar()->text(), "07:05");
    EXPECT_TRUE(o.TimerCzas->isActive());
    // An archive installation: the tick switches the timer off for good.
    Wspolne::TrybArchiwum = true;
    o.TimerCzasTimer();
    EXPECT_FALSE(o.TimerCzas->isActive());
    Wspolne::TrybArchiwum = false;
    status.reset();
    o.TimerCzas->start();
    o.TimerCzasTimer();  // without the status messages nothing happens
    EXPECT_TRUE(o.TimerCzas->isActive());
}

TEST_F(ModemWOknie, KonfiguracjaGSMZatrzymujeSterownikIWlaczaPompePoOknie) {
    TFMain& o = okno();
    uruchom(o);
    otworzBaze();
    o.WczytajUstawienia();
    modem->sterownik().uruchom();
    o.ustawienia.PINGSM = QStringLiteral("1234");
    bool zatrzymany = false;
    int otwarcia = 0;
    UstawHakDialogow([&](QDialog& d) {
        auto* k = qobject_cast<TFkonfigSMS*>(&d);
        if (!k) return static_cast<int>(QDialog::Rejected);
        ++otwarcia;
        // The window can use the driver's port: the driver is stopped and its port closed.
        zatrzymany = !modem->sterownik().pompaAktywna() && !modem->sterownik().portOtwarty();
        EXPECT_EQ(k->SpinIleDzien->value(), 5);
        EXPECT_EQ(k->ComboPort->currentIndex(), 1);
        EXPECT_EQ(k->EditPin->text(), otwarcia == 1 ? "1234" : "9999");
        k->SpinIleDzien->setValue(2);
        k->EditPin->setText(otwarcia == 1 ? QStringLiteral("9999") : QStringLiteral("5555"));
        k->SpinCoIle->setValue(otwarcia == 1 ? 7 : 3);
        k->CheckWysylac->setChecked(otwarcia == 1 ? false : true);
        (otwarcia == 1 ? k->ButtonZapisz : k->ButtonAnuluj)->click();
        return d.result();
    });
    o.akcja("Konfiguracja GSM")->trigger();
    EXPECT_TRUE(zatrzymany);
    EXPECT_EQ(o.ustawienia.IleDzienGSM, 2);
    EXPECT_EQ(o.ustawienia.PINGSM, "9999");
    EXPECT_EQ(o.ustawienia.GSMPingujCoIle, 7);
    EXPECT_FALSE(o.ustawienia.WysylacGSM);
    EXPECT_EQ(modem->sterownik().ustawienia.IleDzienGSM, 2);
    EXPECT_FALSE(modem->sterownik().ustawienia.WysylacGSM);
    EXPECT_TRUE(modem->sterownik().pompaAktywna());
    EXPECT_TRUE(QFile::exists(plik("SMSn.txt")));

    // "Anuluj": nothing changes, the pump runs again all the same.
    o.ustawienia.IleDzienGSM = 5;
    zatrzymany = false;
    o.akcja("Konfiguracja GSM")->trigger();
    EXPECT_EQ(otwarcia, 2);
    EXPECT_TRUE(zatrzymany);
    EXPECT_EQ(o.ustawienia.IleDzienGSM, 5);
    EXPECT_EQ(o.ustawienia.PINGSM, "9999");
    EXPECT_EQ(o.ustawienia.GSMPingujCoIle, 7);
    EXPECT_FALSE(o.ustawienia.WysylacGSM);
    EXPECT_TRUE(modem->sterownik().pompaAktywna());
}

TEST_F(ModemWOknie, PowiadamianieEmailZapisujeUstawieniaOknaGlownego) {
    TFMain& o = okno();
    uruchom(o);
    otworzBaze();
    o.ustawienia.SerwerPoczty = "stary.chlodnia.test";
    UstawHakDialogow([&](QDialog& d) {
        auto* k = qobject_cast<TFOpcje*>(&d);
        if (!k) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(k->EditSerwer->text(), "stary.chlodnia.test");
        k->EditSerwer->setText("nowy.chlodnia.test");
        k->CheckWysylac->setChecked(true);
        k->ButtonZapisz->click();
        return d.result();
    });
    o.akcja("Powiadamianie o alarmach przez E-mail")->trigger();
    EXPECT_EQ(o.ustawienia.SerwerPoczty, "nowy.chlodnia.test");
    EXPECT_TRUE(o.ustawienia.WysylacPocztaAlarmy);
    // The notification engine uses them at once.
    EXPECT_EQ(powiadomienia->silnik().ustawienia.konto.SerwerPoczty, "nowy.chlodnia.test");
}
