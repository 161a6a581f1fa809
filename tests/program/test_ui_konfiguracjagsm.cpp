// "Konfiguracja GSM" in the assembled program, on the modem simulator: a service user reaches it in
// "Opcje serwisowe" (disabled in network-client mode) and it opens the modem settings window. While the
// window is open the modem driver stays stopped: an hourly SIM check falling due opens no port and
// starts nothing, an alarm SMS queued meanwhile waits in the queue. On "Zapisz" "SMSn.txt" is written
// at once; after the window the deferred check and the queued SMS go out once, with the settings the
// window saved, and the orderly close keeps those settings in "Kerrowin.ini".

#include "stanowiskoprogramu.h"

#include "kodowanie.h"
#include "oknokonfiguracjigsm.h"
#include "plikini.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "symulatorgsm.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {
constexpr int NrSerwisanta = 2;

class KonfiguracjaGSMProgramu : public StanowiskoProgramu {
protected:
    void SetUp() override {
        ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\n[Porty]\r\nCOM2=" + modem.sciezkaPortu().toLocal8Bit() + "\r\n";
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        // Midday: the hour's step moves no night duty.
        Zegar::ustaw(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        {
            // Before the start-up reads it: COM2 is the modem, its commands end in CR.
            QFile k(plik(QStringLiteral("Kerrowin.ini")));
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
            k.write("[Parametry]\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=1000\r\nDodac13GSM=0\r\n");
        }
        o_ = uruchomZModemem();
        ASSERT_NE(o_, nullptr);
        // The pump was armed with its own interval at the start-up: again with the test's.
        o_->modemGSM->sterownik().uruchom();
        // The scheduler's timer, as after the start-up.
        o_->TimerPierwszyOdczytTimer();
        ZapytanieBazy q(DMbazy->IBDatabase1.edycja(),
                        QStringLiteral("insert into UZYTKOWNICY (NR_UZYTKOWNIKA, IMIE, NAZWISKO, NAZWA, TYP) values "
                                       "(%1, 'Jan', 'Nowak', 'jan', 3)")
                            .arg(NrSerwisanta));
        ASSERT_TRUE(WykonajZapis(q));
        ASSERT_TRUE(o_->ZmianaUzytkownika(NrSerwisanta));
    }

    // The main menu's entry that holds the command with this text, and the command.
    std::pair<QAction*, QAction*> wMenu(const QString& tekst) const {
        for (QAction* a : o_->menuBar()->actions())
            if (a->menu())
                for (QAction* b : a->menu()->actions())
                    if (b->text() == tekst) return {a, b};
        return {nullptr, nullptr};
    }
    // The user reaches it: its menu entry and it are shown and enabled.
    bool dostepne(const QString& tekst) const {
        const auto [menu, a] = wMenu(tekst);
        return menu && a && menu->isVisible() && menu->isEnabled() && a->isVisible() && a->isEnabled();
    }
    TForm3& sterownik() { return o_->modemGSM->sterownik(); }
    Harmonogram& harmonogram() { return program->przepytywanie().harmonogram(); }

    modemsim::SymulatorGSM modem;
    TFMain* o_ = nullptr;
};

TEST_F(KonfiguracjaGSMProgramu, OknoModemuZMenuSerwisowegoIModemZatrzymanyDoJegoZamkniecia) {
    const QString polecenieGSM = QStringLiteral("Konfiguracja GSM");
    const auto [serwis, a] = wMenu(polecenieGSM);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(serwis->text(), QStringLiteral("Opcje serwisowe"));
    // A network client sees it disabled.
    o_->UstawTrybPracy(2);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(dostepne(polecenieGSM));
    o_->UstawTrybPracy(1);
    ASSERT_TRUE(dostepne(polecenieGSM)) << "the service user cannot reach the command";

    // The driver at work before: its dialogues end their commands in CR alone.
    ASSERT_TRUE(czekajAz([&] { return !modem.komendy().empty(); }, 30000));

    RozkazSMS r;
    r.telefon = QStringLiteral("600100200");
    r.tresc = r.temat = QStringLiteral("Komora 1: alarm");
    r.nr_czuj = 1;
    r.a1 = 2;
    bool okno = false, zatrzymany = false, sprawdzenieMinelo = false, bezPortu = false;
    size_t bajtyPrzedOknem = 0;
    odpowiedzDialogu = [&](QDialog& d) -> int {
        auto* k = qobject_cast<TFkonfigSMS*>(&d);
        if (!k) return int(QDialog::Rejected);
        okno = true;
        QTimer::singleShot(0, k, [&, k] {
            zatrzymany = !sterownik().pompaAktywna() && !sterownik().portOtwarty() &&
                         sterownik().trybPracy == TTrybGSM::tgStop;
            // What the modem has heard from the driver up to now (a command in flight may still come).
            bajtyPrzedOknem = size_t(modem.odebraneBajty().size());
            // An alarm SMS queued while the window is open.
            program->powiadomienia().kolejka().dopisz(r);
            // The hour's SIM check falls due on the scheduler's next tick.
            const QDateTime termin = harmonogram().NastepneGSMIkopia;
            Zegar::ustaw(Zegar::teraz().addSecs(3700));
            sprawdzenieMinelo = czekajAz([&] { return harmonogram().NastepneGSMIkopia != termin; }, 60000);
            // A check made now would have written its command, left its port open or, once answered,
            // armed the pump again.
            bezPortu = !sterownik().portOtwarty() && !sterownik().pompaAktywna() &&
                       sterownik().trybPracy == TTrybGSM::tgStop;
            k->MemoNumery->setPlainText(QStringLiteral("600100300\n"));
            k->SpinIleDzien->setValue(7);
            k->RadioZatwierdzenie[1]->setChecked(true);
            k->ButtonZapisz->click();
        });
        return d.exec();
    };
    a->trigger();
    odpowiedzDialogu = nullptr;
    ASSERT_TRUE(okno);
    EXPECT_TRUE(zatrzymany) << "the driver kept its port or its pump while the window was open";
    ASSERT_TRUE(sprawdzenieMinelo) << "the scheduler's hourly check did not fall due";
    EXPECT_TRUE(bezPortu) << "the hourly check opened the driver's port or armed its pump";
    EXPECT_TRUE(modem.wyslane().empty());

    // "SMSn.txt" at once.
    QFile lista(plik(QStringLiteral("SMSn.txt")));
    ASSERT_TRUE(lista.open(QIODevice::ReadOnly));
    EXPECT_EQ(lista.readAll(), "600100300\r\n");

    // After the window: the deferred check, then the SMS, with CR LF as the window saved.
    ASSERT_TRUE(czekajAz([&] { return modem.wyslane().size() == 1; }, 30000));
    ASSERT_TRUE(czekajAz([&] { return program->powiadomienia().kolejka().rozkazy().empty(); }, 30000));
    const QByteArray po = modem.odebraneBajty().mid(int(bajtyPrzedOknem));
    const int pin = int(po.indexOf("AT+CPIN?\r\n")), sms = int(po.indexOf("AT+CMGS=\"600100200\"\r\n"));
    EXPECT_GE(pin, 0) << "the check deferred to the close was not made: " << po.toStdString();
    EXPECT_GT(sms, pin) << po.toStdString();
    EXPECT_EQ(po.count("AT+CPIN?"), 1) << po.toStdString();
    EXPECT_EQ(modem.wyslane()[0].numer, QStringLiteral("600100200"));
    // Once: the driver's next dialogue sends nothing more.
    const size_t komendy = modem.komendy().size();
    ASSERT_TRUE(czekajAz([&] { return modem.komendy().size() > komendy + 2; }, 30000));
    EXPECT_EQ(modem.wyslane().size(), 1u);

    // The orderly close keeps the window's settings.
    LicznikZamkniec koniec(*o_);
    o_->ZadajZamkniecie();
    ASSERT_TRUE(czekajAz([&] { return koniec.count() == 1; }, 60000));
    const PlikIni k(plik(QStringLiteral("Kerrowin.ini")));
    EXPECT_EQ(k.czytajInt("Parametry", "Dodac13GSM", 0), 1);
    EXPECT_EQ(k.czytajInt("Parametry", "IleDzienGSM", 0), 7);
    EXPECT_EQ(k.czytajInt("Parametry", "WysylacGSM", 0), 1);
}

}  // namespace
