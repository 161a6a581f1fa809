// Deliveries in the assembled program, with a simulated GSM modem on a pseudo-terminal and the
// program's own timers: the status bar's modem text goes at the first cycle start after the SIM has
// answered that it is ready, comes back at every cycle start while the failure lasts, and again when
// it fails anew; an SMS order the modem could not send before the program ended is sent once after
// the next start, and never again after that; an e-mail task the sender has not delivered within its
// first minutes shows in the notification panel, and one given up for good stays there until the
// user double-clicks it.

#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "klawiatura.h"
#include "modemgsmokna.h"
#include "nadzordoreczen.h"
#include "nadawcazadan.h"
#include "pauzaponowienia.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "symulatorgsm.h"
#include "sygnalizacjaalarmow.h"
#include "ustawieniaprotokolu.h"
#include "zadanieemail.h"

#include <QListWidget>
#include <QTest>
#include <QToolButton>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(8, 0, 0));

class DostarczanieProgramu : public StanowiskoProgramu {
protected:
    void SetUp() override {
        // COM2: the modem.
        ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\n[Porty]\r\nCOM2=" + modem.sciezkaPortu().toLocal8Bit() + "\r\n";
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(T0);
        QFile k(plik(QStringLiteral("Kerrowin.ini")));
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        k.write("[Parametry]\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=100\r\n");
    }
    void TearDown() override {
        zakoncz();
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
    }
    // The program started as its main starts it, its modem's pump stepping at once.
    void uruchom() {
        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive());
        o_->TimerstartTimer();
        ASSERT_NE(o_->modemGSM, nullptr);
        TForm3& g = o_->modemGSM->sterownik();
        g.interwaly.pompa = 50;
        g.interwaly.zakonczProces = 20;
        g.interwaly.problem = 10;
        o_->modemGSM->WlaczSprawdzanie();
    }
    // The program ends.
    void zakoncz() {
        if (!o_) return;
        program->przepytywanie().WylaczPrzepytywanie();
        EXPECT_TRUE(czekajAz([&] { return o_->iloscwatkow == 0 && !o_->JestWatek && !o_->TimerKoniecWatku->isActive(); }, 60000));
        program.reset();
        o_ = nullptr;
    }
    QStringList komendy() const {
        QStringList w;
        for (const QByteArray& k : modem.komendy()) w << QString::fromLatin1(k);
        return w;
    }
    // The panel's entry of this type, "first line|second line", or nothing.
    QString wpis(int typ) const {
        for (const WpisPowiadomienia& w : o_->panelPowiadomien->wpisy())
            if (w.typ_alarmu == typ) return w.komunikat1 + "|" + w.komunikat2;
        return QString();
    }

    modemsim::SymulatorGSM modem;
    TFMain* o_ = nullptr;
};

TEST_F(DostarczanieProgramu, TekstModemuZnikaWCykluPoGotowosciSIMIWracaPrzyNowejAwarii) {
    modem.ustawPin("SIM PIN");
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    o_->TimerPierwszyOdczytTimer();
    // The first tick's hourly check finds the SIM waiting for its PIN.
    ASSERT_TRUE(czekajAz([&] { return o_->panelStatusu(2) == ModemGSMOkna::TekstProblemu(); }, 60000));
    // A cycle start clears what the last cycle wrote, but the failure lasts: its text is back.
    o_->UstawPanelStatusu(2, QStringLiteral("Odczyt czujnika 7"));
    ASSERT_TRUE(czekajAz([&] { return o_->panelStatusu(2) == ModemGSMOkna::TekstProblemu(); }, 60000));

    // The PIN is entered at the modem; an hour later the check finds the SIM ready, and the next cycle
    // start clears the text.
    modem.ustawPin("READY");
    const int sprawdzen = int(komendy().count("AT+CPIN?"));
    Zegar::przesun(3601 * 1000);
    ASSERT_TRUE(czekajAz([&] { return o_->panelStatusu(2).isEmpty(); }, 60000)) << o_->panelStatusu(2).toStdString();
    EXPECT_FALSE(o_->modemGSM->awaria());
    EXPECT_TRUE(czekajAz([&] { return komendy().count("AT+CPIN?") > sprawdzen; }, 60000));

    // A new failure shows again.
    modem.ustawPin("SIM PIN");
    Zegar::przesun(3601 * 1000);
    ASSERT_TRUE(czekajAz([&] { return o_->panelStatusu(2) == ModemGSMOkna::TekstProblemu(); }, 60000));
}

TEST_F(DostarczanieProgramu, RozkazNiewyslanyPrzedKoncemProgramuWysylanyRazPoStarcie) {
    modem.ustawPin("SIM PIN");
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    RozkazSMS r;
    r.telefon = "600100200";
    r.tresc = r.temat = "ALARM!!! Komora 1";
    program->powiadomienia().kolejka().dopisz(r);
    // The modem refuses it while its SIM waits for the PIN; the program ends with it queued.
    ASSERT_TRUE(czekajAz([&] { return komendy().contains("AT+CMGS=\"600100200\""); }, 60000));
    zakoncz();
    EXPECT_TRUE(modem.wyslane().empty());

    modem.ustawPin("READY");
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(czekajAz([&] { return modem.wyslane().size() == 1 && program->powiadomienia().kolejka().rozkazy().empty(); }, 60000));
    EXPECT_EQ(modem.wyslane()[0].numer, "600100200");
    EXPECT_EQ(modem.wyslane()[0].tekst, "ALARM!!! Komora 1");
    zakoncz();

    // Started again: nothing left to send; the pump only polls the SIM for queries.
    modem.wyczyscZapis();
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(czekajAz([&] { return komendy().contains("AT+CMGR=1"); }, 60000));
    EXPECT_TRUE(modem.wyslane().empty());
}

TEST_F(DostarczanieProgramu, NiedoreczonyMailWPaneluAZaniechanyDoPotwierdzenia) {
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    KontoPoczty k;
    k.SerwerPoczty = "127.0.0.1";
    const QStringList t{"ALARM!"};
    const std::optional<QString> zadanie = ZapiszZadanieEmail(k, "kierownik@chlodnia.test", "ALARM!", &t);
    ASSERT_TRUE(zadanie);
    // No sender runs: once its first minutes are over, the program's own supervisor shows it. (Its
    // first look is taken here, so that the file's age counts from now.)
    program->powiadomienia().nadzor().sprawdz();
    EXPECT_TRUE(wpis(NadzorDoreczen::TypMailCzeka).isEmpty());
    Zegar::przesun(qint64(MinutyDoZgloszeniaNiedoreczenia()) * 60 * 1000 + 1000);
    const int okres = PowiadomieniaOkna::OkresNadzoruMs * 3;
    ASSERT_TRUE(czekajAz([&] { return !wpis(NadzorDoreczen::TypMailCzeka).isEmpty(); }, okres));
    EXPECT_EQ(wpis(NadzorDoreczen::TypMailCzeka), QString::fromUtf8("Nie wysłano powiadomienia e-mail|do 1 odbiorcy - ponawiane"));
    EXPECT_EQ(o_->LabelErr->text(), QStringLiteral("1"));

    // The sender gives it up.
    const QString nieudane = FolderNieudanych(FolderZadanEmail());
    ASSERT_TRUE(QDir().mkpath(nieudane));
    ASSERT_TRUE(QFile::rename(*zadanie, nieudane + "/" + QFileInfo(*zadanie).fileName()));
    ASSERT_TRUE(czekajAz([&] { return !wpis(NadzorDoreczen::TypMailPorzucony).isEmpty(); }, okres));
    EXPECT_TRUE(wpis(NadzorDoreczen::TypMailCzeka).isEmpty());
    EXPECT_EQ(wpis(NadzorDoreczen::TypMailPorzucony), QString::fromUtf8("Nie wysłano powiadomienia e-mail|do 1 odbiorcy - zaniechane"));

    // The user opens the panel and double-clicks the entry: it goes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
    QTest::mouseClick(o_->ImageAlarmPow, Qt::LeftButton);
    ASSERT_TRUE(o_->PanelPowiadomienia->isVisible());
    QListWidget* lista = o_->PanelPowiadomienia->findChild<QListWidget*>();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->count(), 1);
    QCoreApplication::processEvents();
    const QPoint srodek = lista->visualItemRect(lista->item(0)).center();
    ASSERT_TRUE(lista->viewport()->rect().contains(srodek)) << srodek.x() << "," << srodek.y();
    KliknijDwukrotnieWPunkcie(lista->viewport(), srodek);
    EXPECT_TRUE(wpis(NadzorDoreczen::TypMailPorzucony).isEmpty());
    EXPECT_EQ(lista->count(), 0);
    EXPECT_FALSE(o_->LabelErr->isVisible());
}
}  // namespace
