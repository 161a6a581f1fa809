// Deliveries in the assembled program, with a simulated GSM modem on a pseudo-terminal and the
// program's own timers: the status bar's modem text goes at the first cycle start after the SIM has
// answered that it is ready, comes back at every cycle start while the failure lasts, and again when
// it fails anew; an SMS order the modem could not send before the program ended is sent once after
// the next start, and never again after that, also when its queue file could be read only later; an
// e-mail task the sender has not delivered within its
// first minutes shows in the notification panel, and one given up for good stays there until the
// user double-clicks it; the e-mail sender the program starts is started again when it was killed, and
// one that cannot be started shows in the panel, its waiting e-mails said not to be sent; a program
// that started as a network client and is switched into direct mode starts the sender, which delivers
// the e-mail waiting; an e-mail refused for good where "nieudane" cannot be made stays, is shown given
// up and is never sent again.

#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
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
#include "nadzornadawcy.h"
#include "serwersmtptestowy.h"
#include "strazprogramu.h"
#include "kodowanie.h"
#include "konfiguracjaprogramu.h"
#include "plikini.h"
#include "zastepczyprogram.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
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
        k.write("[Parametry]\r\nWysylacPocztaAlarmy=0\r\nWysylacGSM=1\r\nPortGSM=1\r\nIleDzienGSM=100\r\n");
    }
    void TearDown() override {
        zakoncz();
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
        for (const qint64 pid : ProcesyPliku(nadawca())) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // The e-mail sender where the program starts it from (a copy, so that its process is told apart).
    QString nadawca() const { return plik(QStringLiteral("EMAIL_SENDER/sendrix")); }
    void wlozNadawce() {
#ifdef PROGRAM_SENDRIX
        ASSERT_TRUE(QDir().mkpath(plik(QStringLiteral("EMAIL_SENDER"))));
        ASSERT_TRUE(QFile::copy(PROGRAM_SENDRIX, nadawca()));
#else
        GTEST_SKIP() << "sender not built";
#endif
    }
    bool nadawcaDziala() const { return JedynaInstancja::trzymana(PlikBlokadyNadawcy(FolderZadanEmail())); }
    QString raport() const {
        QFile f(plik(QStringLiteral("RaportSystem.txt")));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    }
    // An alarm e-mail's task to the relay on this loopback port (no login).
    static std::optional<QString> zadanie(int port) {
        KontoPoczty k;
        k.SerwerPoczty = "127.0.0.1";
        k.PortPoczty = QString::number(port);
        const QStringList t{"ALARM!"};
        return ZapiszZadanieEmail(k, "kierownik@chlodnia.test", "ALARM!", &t);
    }
    // The program started as its main starts it, its modem's pump stepping at once.
    void uruchom() {
        o_ = uruchomZModemem();
        ASSERT_NE(o_, nullptr);
        o_->modemGSM->sterownik().interwaly.problem = 10;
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

// The queue file has a folder in its place at the start (a share's mount point while the share is
// away): it is left there and the panel says SMS may wait in it; an SMS queued now goes out. Once the
// file is back, the program's own supervisor joins its orders: the one of the same text to the same
// number is not sent again, the other is, and the entry goes.
TEST_F(DostarczanieProgramu, NieczytelnaKolejkaDolaczonaGdyDaSieOdczytacBezPowtorzen) {
    const QString plikKolejki = plik(QStringLiteral("KolejkaSMS.json"));
    const auto alarm = [](const char* telefon, const char* tekst) {
        RozkazSMS r;
        r.telefon = QString::fromLatin1(telefon);
        r.tresc = r.temat = QString::fromLatin1(tekst);
        return r;
    };
    {
        // What the last run left waiting, kept on the share.
        KolejkaSMS poprzednia;
        ASSERT_TRUE(poprzednia.powiazZPlikiem(plik(QStringLiteral("udzial.json"))));
        poprzednia.dopisz(alarm("600100200", "ALARM!!! Komora 1"));
        poprzednia.dopisz(alarm("600300300", "ALARM!!! Komora 3"));
    }
    ASSERT_TRUE(QDir().mkpath(plikKolejki + QStringLiteral("/punkt")));
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    KolejkaSMS& kolejka = program->powiadomienia().kolejka();
    EXPECT_TRUE(wpis(WpisyAwarii::ZapisKolejkiSMS).startsWith("Nieczytelny plik KolejkaSMS.json|"))
        << wpis(WpisyAwarii::ZapisKolejkiSMS).toStdString();
    EXPECT_TRUE(raport().contains(QString::fromUtf8("Kolejka SMS: plik %1 nie daje się odczytać").arg(plikKolejki)));

    kolejka.dopisz(alarm("600100200", "ALARM!!! Komora 1"));
    ASSERT_TRUE(czekajAz([&] { return modem.wyslane().size() == 1 && kolejka.rozkazy().empty(); }, 60000));
    EXPECT_TRUE(QFileInfo(plikKolejki + QStringLiteral("/punkt")).isDir());

    ASSERT_TRUE(QDir(plikKolejki).removeRecursively());
    ASSERT_TRUE(QFile::rename(plik(QStringLiteral("udzial.json")), plikKolejki));
    // The supervisor's own timer, its period shortened.
    QTimer* nadzor = o_->findChild<QTimer*>(QStringLiteral("TimerNadzoruPowiadomien"));
    ASSERT_NE(nadzor, nullptr);
    nadzor->start(100);
    ASSERT_TRUE(czekajAz([&] { return modem.wyslane().size() == 2 && kolejka.rozkazy().empty(); }, 60000));
    EXPECT_EQ(modem.wyslane()[0].numer, "600100200");
    EXPECT_EQ(modem.wyslane()[1].numer, "600300300");
    EXPECT_TRUE(wpis(WpisyAwarii::ZapisKolejkiSMS).isEmpty());
    KolejkaSMS zapisana;
    ASSERT_TRUE(zapisana.powiazZPlikiem(plikKolejki));
    EXPECT_TRUE(zapisana.rozkazy().empty());
}

TEST_F(DostarczanieProgramu, NiedoreczonyMailWPaneluAZaniechanyDoPotwierdzenia) {
    wlozNadawce();
    if (IsSkipped() || HasFatalFailure()) return;
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    int port = 0;
    {
        QTcpServer wolny;
        ASSERT_TRUE(wolny.listen(QHostAddress::LocalHost));
        port = wolny.serverPort();
    }
    const std::optional<QString> zadanie = DostarczanieProgramu::zadanie(port);
    ASSERT_TRUE(zadanie);
    // The sender runs, the relay is down: once its first minutes are over, the program's own
    // supervisor shows it. (Its first look is taken here, so that the file's age counts from now.)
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
// The sender killed: the program's own watch starts it again once a minute has passed since its
// start, and the e-mail written meanwhile reaches the relay once; nothing shows in the panel.
TEST_F(DostarczanieProgramu, ZabityNadawcaUruchamianyPonownieAMailIdzieRaz) {
    wlozNadawce();
    if (IsSkipped() || HasFatalFailure()) return;
    SerwerSMTPTestowy przekaznik;
    ASSERT_TRUE(przekaznik.uruchom(SerwerSMTPTestowy::Tryb::Jawny));
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(czekajAz([&] { return nadawcaDziala(); }, 60000));
    for (const qint64 pid : ProcesyPliku(nadawca())) ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(czekajAz([&] { return !nadawcaDziala() && ProcesyPliku(nadawca()).isEmpty(); }, 60000));
    const std::optional<QString> zadanie = DostarczanieProgramu::zadanie(przekaznik.port());
    ASSERT_TRUE(zadanie);

    // The program's own timer looks, with the event loop turning.
    Zegar::przesun(61 * 1000);
    ASSERT_TRUE(czekajAz([&] { return !przekaznik.wiadomosci().isEmpty(); }, 120000)) << raport().toStdString();
    const QList<QJsonObject> m = przekaznik.wiadomosci();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0]["do"].toArray().first().toString(), "kierownik@chlodnia.test");
    ASSERT_TRUE(czekajAz([&] { return !QFile::exists(*zadanie); }, 60000));
    EXPECT_TRUE(wpis(NadzorNadawcy::TypNadawcaNieDziala).isEmpty());
    EXPECT_EQ(ProcesyPliku(nadawca()).size(), 1);
    zakoncz();
    EXPECT_EQ(przekaznik.wiadomosci().size(), 1);
    EXPECT_FALSE(raport().contains(NadzorNadawcy::TekstNaglowka())) << raport().toStdString();
}

// A sender that cannot be started (its file not executable) is shown in the panel from the start-up
// on and logged once while the program tries it again; the waiting e-mail's entry says it is not
// being sent.
TEST_F(DostarczanieProgramu, NadawcaNieDajacySieUruchomicWPaneluAMailNiewysylany) {
    ASSERT_TRUE(QDir().mkpath(plik(QStringLiteral("EMAIL_SENDER"))));
    {
        QFile f(nadawca());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(wpis(NadzorNadawcy::TypNadawcaNieDziala),
              QString::fromUtf8("Nie działa wysyłanie e-mail|nie można uruchomić programu EMAIL_SENDER/sendrix"));
    const std::optional<QString> zadanie = DostarczanieProgramu::zadanie(25);
    ASSERT_TRUE(zadanie);
    program->powiadomienia().nadzor().sprawdz();
    Zegar::przesun(qint64(MinutyDoZgloszeniaNiedoreczenia()) * 60 * 1000 + 1000);
    ASSERT_TRUE(czekajAz([&] { return !wpis(NadzorDoreczen::TypMailCzeka).isEmpty(); }, PowiadomieniaOkna::OkresNadzoruMs * 3));
    EXPECT_EQ(wpis(NadzorDoreczen::TypMailCzeka), QString::fromUtf8("Nie wysłano powiadomienia e-mail|do 1 odbiorcy - niewysyłane"));
    EXPECT_EQ(wpis(NadzorNadawcy::TypNadawcaNieDziala),
              QString::fromUtf8("Nie działa wysyłanie e-mail|nie można uruchomić programu EMAIL_SENDER/sendrix"));
    EXPECT_EQ(o_->LabelErr->text(), QStringLiteral("2"));
    EXPECT_EQ(raport().count(NadzorNadawcy::TekstNaglowka()), 1) << raport().toStdString();
    EXPECT_TRUE(QFile::exists(*zadanie));
}

// Started as a network client (no sender started, the watch resting), the workstation is switched into
// direct mode through "Konfiguracja programu": by choosing direct mode, or by a switch to a server that
// does not answer, which leaves it in direct mode. The sender is started then, without waiting for the
// watch's minute, and delivers the e-mail that waited, once.
TEST_F(DostarczanieProgramu, PrzelaczonyNaTrybBezposredniUruchamiaNadawceIMailDociera) {
    wlozNadawce();
    if (IsSkipped() || HasFatalFailure()) return;
    struct Przypadek {
        const char* opis;
        bool serwerNieOdpowiada;
    };
    for (const Przypadek& p : {Przypadek{"wybrany tryb bezposredni", false}, Przypadek{"serwer nie odpowiada", true}}) {
        SCOPED_TRACE(p.opis);
        const QString lokalna = QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb"));
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszKlucze("Parametry", {{"TrybPracy", "2"}, {"NazwaSerwera", lokalna}}));
        SerwerSMTPTestowy przekaznik;
        ASSERT_TRUE(przekaznik.uruchom(SerwerSMTPTestowy::Tryb::Jawny));
        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive()) << informacje.join('\n').toStdString();
        o_->TimerstartTimer();
        ASSERT_EQ(int(o_->TrybPracy), 2);
        const std::optional<QString> zadanie = DostarczanieProgramu::zadanie(przekaznik.port());
        ASSERT_TRUE(zadanie);
        // A client's watch rests: minutes of its looks start nothing.
        for (int i = 0; i < 3; ++i) {
            Zegar::przesun(61 * 1000);
            program->powiadomienia().nadawca().sprawdz();
        }
        EXPECT_TRUE(ProcesyPliku(nadawca()).isEmpty());

        odpowiedzDialogu = [&](QDialog& d) {
            auto* k = qobject_cast<TFKonfiguracja*>(&d);
            if (!k) return int(QDialog::Rejected);
            if (p.serwerNieOdpowiada) {
                k->RadioSieciowy->click();
                k->EditSerwer->setText(QStringLiteral("embedded:") + plik(QStringLiteral("brak/DATAnew.gdb")));
            } else {
                k->RadioBezposredni->click();
            }
            return int(QDialog::Accepted);
        };
        informacje.clear();
        o_->akcja("Konfiguracja programu")->trigger();
        ASSERT_EQ(int(o_->TrybPracy), 1) << informacje.join('\n').toStdString();
        if (p.serwerNieOdpowiada)
            EXPECT_TRUE(informacje.join('\n').contains(QString::fromUtf8("Nie udało się połączyć"))) << informacje.join('\n').toStdString();
        // Started by the switch itself: the clock has not moved since.
        ASSERT_TRUE(czekajAz([&] { return !przekaznik.wiadomosci().isEmpty(); }, 60000)) << raport().toStdString();
        ASSERT_TRUE(czekajAz([&] { return !QFile::exists(*zadanie); }, 60000));
        EXPECT_EQ(ProcesyPliku(nadawca()).size(), 1);
        const QList<QJsonObject> m = przekaznik.wiadomosci();
        ASSERT_EQ(m.size(), 1);
        EXPECT_EQ(m[0]["do"].toArray().first().toString(), "kierownik@chlodnia.test");
        EXPECT_TRUE(wpis(NadzorNadawcy::TypNadawcaNieDziala).isEmpty());
        zakoncz();
        for (const qint64 pid : ProcesyPliku(nadawca())) ::kill(static_cast<pid_t>(pid), SIGKILL);
        ASSERT_TRUE(czekajAz([&] { return ProcesyPliku(nadawca()).isEmpty(); }, 60000));
        odpowiedzDialogu = nullptr;
    }
}

// "nieudane" cannot be made beside the sender's tasks (a plain file of that name): an alarm e-mail the
// relay refuses for good stays in the folder, the panel shows it given up at once, the sender never
// hands it to the relay again (also when started anew), and the user's acknowledgement takes the entry
// away without a failure of its own.
TEST_F(DostarczanieProgramu, ZaniechanyBezFolderuNieudanychZostajeWPaneluINieIdziePonownie) {
    wlozNadawce();
    if (IsSkipped() || HasFatalFailure()) return;
    {
        QFile zwykly(plik(QStringLiteral("EMAIL_SENDER/nieudane")));
        ASSERT_TRUE(zwykly.open(QIODevice::WriteOnly));
    }
    SerwerSMTPTestowy przekaznik;
    SerwerSMTPTestowy::Odmowy o;
    o.adresat = "kierownik@chlodnia.test";
    ASSERT_TRUE(przekaznik.uruchom(SerwerSMTPTestowy::Tryb::Jawny, {}, {}, false, 0, o));
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(czekajAz([&] { return nadawcaDziala(); }, 60000));
    const std::optional<QString> zadanie = DostarczanieProgramu::zadanie(przekaznik.port());
    ASSERT_TRUE(zadanie);
    const QString nazwa = QFileInfo(*zadanie).fileName();
    ASSERT_TRUE(czekajAz(
        [&] {
            const auto s = CzytajStanPonowien(FolderZadanEmail(), nazwa);
            return s && s->porzucony;
        },
        60000))
        << raport().toStdString();
    EXPECT_TRUE(QFile::exists(*zadanie));
    program->powiadomienia().nadzor().sprawdz();
    EXPECT_EQ(wpis(NadzorDoreczen::TypMailPorzucony), QString::fromUtf8("Nie wysłano powiadomienia e-mail|do 1 odbiorcy - zaniechane"));
    EXPECT_TRUE(wpis(NadzorDoreczen::TypMailCzeka).isEmpty());

    // The sender ended and started anew, trying every waiting task at once: not this one.
    for (const qint64 pid : ProcesyPliku(nadawca())) ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(czekajAz([&] { return ProcesyPliku(nadawca()).isEmpty(); }, 60000));
    QProcess raz;
    raz.start(nadawca(), {"--raz"});
    ASSERT_TRUE(raz.waitForFinished(60000));
    EXPECT_EQ(raz.exitCode(), 0);
    EXPECT_EQ(przekaznik.odmowy(), QStringList({"550 RCPT kierownik@chlodnia.test"}));
    EXPECT_TRUE(przekaznik.wiadomosci().isEmpty());
    EXPECT_TRUE(QFile::exists(*zadanie));

    // Acknowledged by the user: the entry goes, and nothing says an acknowledgement failed.
    o_->panelPowiadomien->potwierdzenie(NadzorDoreczen::TypMailPorzucony);
    EXPECT_TRUE(wpis(NadzorDoreczen::TypMailPorzucony).isEmpty());
    EXPECT_TRUE(o_->panelPowiadomien->wpisy().empty());
}
}  // namespace
