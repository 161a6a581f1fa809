// The watch over the e-mail sender, with the real sendrix program in a temporary program folder and
// the settable clock: a sender that cannot be started shows one panel entry and one log line while it
// lasts, however often the start is tried again; a sender that is killed is started again once a
// minute has passed since its last start, not before, and one that keeps ending shows an entry until
// it has run five minutes. The lock is looked at, never taken: a running sender is left alone, also
// when its lock file was cleaned away (it is found by its process), and each e-mail goes once. The
// watch rests while the program works as a network client, and a switch into direct mode starts it.

#include "aplikacja_testowa.h"
#include "czekanie.h"
#include "kodowanie.h"
#include "nadawcazadan.h"
#include "nadzornadawcy.h"
#include "serwersmtptestowy.h"
#include "strazprogramu.h"
#include "sygnalizacjaalarmow.h"
#include "tymczasowyfolder.h"
#include "zadanieemail.h"
#include "zastepczyprogram.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <csignal>

#ifdef PROGRAM_SENDRIX
namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(8, 0, 0));

class NadzorNadawcyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zegar::ustaw(T0);
        ASSERT_TRUE(QDir().mkpath(folder.plik("EMAIL_SENDER")));
        ASSERT_TRUE(QFile::copy(PROGRAM_SENDRIX, program()));
    }
    void TearDown() override {
        for (const qint64 pid : ProcesyPliku(program())) ::kill(static_cast<pid_t>(pid), SIGKILL);
        Zegar::systemowy();
    }
    QString program() const { return folder.plik("EMAIL_SENDER/sendrix"); }
    bool dziala() const { return JedynaInstancja::trzymana(PlikBlokadyNadawcy(folder.plik("EMAIL_SENDER"))); }
    // The running sender killed as a crash would end it.
    void zabij() {
        ASSERT_TRUE(czekajAz([&] { return dziala(); }, 30000));
        const QList<qint64> p = ProcesyPliku(program());
        ASSERT_EQ(p.size(), 1);
        ::kill(static_cast<pid_t>(p[0]), SIGKILL);
        ASSERT_TRUE(czekajAz([&] { return !dziala() && ProcesyPliku(program()).isEmpty(); }, 30000));
    }
    void sekundy(int s) {
        Zegar::ustaw(T0.addSecs(s));
        nadzor.sprawdz();
    }
    QStringList wpisy() const {
        QStringList w;
        for (const WpisPowiadomienia& e : panel.wpisy()) w << QString("%1|%2|%3").arg(e.typ_alarmu).arg(e.komunikat1, e.komunikat2);
        return w;
    }
    QStringList logSystemu() const { return log("RaportSystem.txt"); }
    QStringList log(const QString& nazwa) const {
        QFile f(folder.plik(nazwa));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts) : QStringList();
    }

    TymczasowyFolder folder;
    SygnalizacjaAlarmow panel;
    NadzorNadawcy nadzor{panel};
};

const QString Nie = QString::fromUtf8("Nie działa wysyłanie e-mail");

TEST_F(NadzorNadawcyTest, NieDajacySieUruchomicWPaneluIRazWLoguAzRuszy) {
    ASSERT_TRUE(QFile::setPermissions(program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    nadzor.uruchom();
    const QString wpis = "38|" + Nie + QString::fromUtf8("|nie można uruchomić programu EMAIL_SENDER/sendrix");
    EXPECT_EQ(wpisy(), QStringList({wpis}));
    EXPECT_TRUE(nadzor.nieDziala());
    // Tried again every minute, said once.
    for (int s = 5; s <= 295; s += 5) sekundy(s);
    EXPECT_EQ(wpisy(), QStringList({wpis}));
    QStringList log = logSystemu();
    ASSERT_EQ(log.size(), 1) << log.join("\n").toStdString();
    EXPECT_TRUE(log[0].contains(Nie + QString::fromUtf8(": nie można uruchomić programu EMAIL_SENDER/sendrix (Brak programu")))
        << log[0].toStdString();

    // Mended: the next start runs it, the entry goes and the log says so.
    ASSERT_TRUE(QFile::setPermissions(program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    sekundy(300);
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_FALSE(nadzor.nieDziala());
    EXPECT_TRUE(czekajAz([&] { return dziala(); }, 30000));
    log = logSystemu();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[1].contains(QString::fromUtf8("Wysyłanie e-mail działa ponownie"))) << log[1].toStdString();
}

// Switched to network-client mode, the watch rests: its entry goes and no start is tried; back in
// direct mode it goes on.
TEST_F(NadzorNadawcyTest, WTrybieKlientaNadzorOdpoczywa) {
    ASSERT_TRUE(QFile::setPermissions(program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    bool bezposredni = true;
    nadzor.trybBezposredni = [&] { return bezposredni; };
    nadzor.uruchom();
    ASSERT_EQ(wpisy().size(), 1);
    bezposredni = false;
    for (int s = 5; s <= 180; s += 5) sekundy(s);
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_FALSE(nadzor.nieDziala());
    bezposredni = true;
    sekundy(185);
    EXPECT_EQ(wpisy().size(), 1);
    EXPECT_TRUE(nadzor.nieDziala());
}

TEST_F(NadzorNadawcyTest, ZabityUruchamianyPoMinucieACiagleKonczacySieWPanelu) {
    nadzor.uruchom();
    EXPECT_TRUE(wpisy().isEmpty());
    ASSERT_TRUE(czekajAz([&] { return dziala(); }, 30000));
    // Running: every look leaves it alone, its lock never taken from it.
    for (int s = 5; s <= 120; s += 5) sekundy(s);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);

    // Killed once: started again a minute after its last start, not before.
    zabij();
    ASSERT_FALSE(HasFatalFailure());
    sekundy(125);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
    EXPECT_TRUE(wpisy().isEmpty());
    zabij();
    ASSERT_FALSE(HasFatalFailure());
    sekundy(184);
    EXPECT_TRUE(ProcesyPliku(program()).isEmpty());
    EXPECT_TRUE(wpisy().isEmpty());
    // Gone again within minutes of its start, twice in a row: it keeps ending.
    sekundy(185);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
    EXPECT_EQ(wpisy(), QStringList({"38|" + Nie + QString::fromUtf8("|program EMAIL_SENDER/sendrix ciągle się kończy")}));
    EXPECT_TRUE(nadzor.nieDziala());
    ASSERT_TRUE(czekajAz([&] { return dziala(); }, 30000));
    sekundy(185 + 299);
    EXPECT_EQ(wpisy().size(), 1);
    // It has run five minutes: the entry goes.
    sekundy(185 + 300);
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_FALSE(nadzor.nieDziala());
    const QStringList log = logSystemu();
    ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
    EXPECT_TRUE(log[0].contains(Nie + QString::fromUtf8(": program EMAIL_SENDER/sendrix ciągle się kończy")));
    EXPECT_TRUE(log[1].contains(QString::fromUtf8("Wysyłanie e-mail działa ponownie")));
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
}
// Switched into direct mode while the program runs (it started as a network client, so the start-up
// never set the watch going), the sender is started at once and watched from then on; switched into
// client mode the watch rests, and a sender gone meanwhile is not started again until the next switch.
TEST_F(NadzorNadawcyTest, PrzelaczenieTrybuUruchamiaAlboUsypiaNadzor) {
    for (int s = 5; s <= 120; s += 5) sekundy(s);
    EXPECT_TRUE(ProcesyPliku(program()).isEmpty());
    nadzor.zmianaTrybu(true);
    ASSERT_TRUE(czekajAz([&] { return dziala(); }, 30000));
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
    // Into direct mode again while it runs, 50 s later (a failed switch to a server): none beside it,
    // and no start tried, so the minute between starts still runs from the switch's start: killed
    // then, it is started again at 180 s, where a start tried at this switch would put it off to 230 s.
    Zegar::ustaw(T0.addSecs(170));
    nadzor.zmianaTrybu(true);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
    zabij();
    ASSERT_FALSE(HasFatalFailure());
    sekundy(175);
    EXPECT_TRUE(ProcesyPliku(program()).isEmpty());
    sekundy(180);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
    ASSERT_TRUE(czekajAz([&] { return dziala(); }, 30000));
    for (int s = 185; s <= 240; s += 5) sekundy(s);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);

    nadzor.zmianaTrybu(false);
    zabij();
    ASSERT_FALSE(HasFatalFailure());
    for (int s = 245; s <= 600; s += 5) sekundy(s);
    EXPECT_TRUE(ProcesyPliku(program()).isEmpty());
    nadzor.zmianaTrybu(true);
    EXPECT_TRUE(czekajAz([&] { return dziala(); }, 30000));
    EXPECT_TRUE(wpisy().isEmpty());
}

// The lock file cleaned away while the sender waits for the relay's answer to its first e-mail (the
// relay keeps it until the test lets it go, so the sender cannot take its lock back meanwhile): the
// watch finds the sender by its process and starts none beside it for two minutes of looks, a copy
// started by hand ends at once, and once the relay answers the sender takes its lock back and every
// e-mail reaches the relay once.
TEST_F(NadzorNadawcyTest, UsunietyPlikBlokadyJedenNadawcaIKazdyMailRaz) {
    SerwerSMTPTestowy przekaznik;
    SerwerSMTPTestowy::Odmowy o;
    o.zwlokaKoncaS = 0.5;
    o.sterowane = true;
    ASSERT_TRUE(przekaznik.uruchom(SerwerSMTPTestowy::Tryb::Jawny, {}, {}, false, 0, o));
    ASSERT_TRUE(przekaznik.wstrzymaj());
    KontoPoczty k;
    k.SerwerPoczty = "127.0.0.1";
    k.PortPoczty = QString::number(przekaznik.port());
    const QStringList tresc{"ALARM!"};
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(ZapiszZadanieEmail(k, "kierownik@chlodnia.test", QString("ALARM! Komora %1").arg(i), &tresc));

    nadzor.uruchom();
    ASSERT_TRUE(czekajAz([&] { return dziala() && przekaznik.wstrzymane() == 1; }, 30000));
    const QString blokada = PlikBlokadyNadawcy(folder.plik("EMAIL_SENDER"));
    ASSERT_TRUE(QFile::remove(blokada));
    EXPECT_FALSE(dziala());
    // Started by hand meanwhile: the older copy serves the folder, this one ends without a message.
    QProcess reczny;
    reczny.start(program(), {});
    ASSERT_TRUE(reczny.waitForFinished(60000));
    EXPECT_EQ(reczny.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reczny.exitCode(), 0);
    // The watch's looks for two minutes on its clock, while the first pass still sends.
    for (int s = 5; s <= 120; s += 5) {
        sekundy(s);
        EXPECT_EQ(ProcesyPliku(program()).size(), 1) << s;
    }
    // All of them while the lock file was gone: the sender still waits for the relay.
    EXPECT_FALSE(QFile::exists(blokada));
    EXPECT_FALSE(dziala());
    EXPECT_EQ(przekaznik.wstrzymane(), 1);
    EXPECT_TRUE(przekaznik.wiadomosci().isEmpty());
    ASSERT_TRUE(przekaznik.wstrzymaj(false));
    const QList<QJsonObject> m = przekaznik.czekajNa(4);
    QSet<QString> tematy;
    for (const QJsonObject& w : m) tematy.insert(w["temat"].toString());
    EXPECT_EQ(m.size(), 4);
    EXPECT_EQ(tematy.size(), 4);
    // Its lock taken back at its next pass, and said (the line follows the lock, so wait for both).
    const auto wzieta = [&] { return log("RaportEMAIL.txt").filter(QString::fromUtf8("blokada wzięta ponownie")).size(); };
    EXPECT_TRUE(czekajAz([&] { return dziala() && wzieta() > 0; }, 30000))
        << log("RaportEMAIL.txt").join("\n").toStdString();
    EXPECT_EQ(wzieta(), 1) << log("RaportEMAIL.txt").join("\n").toStdString();
    for (int s = 125; s <= 240; s += 5) sekundy(s);
    EXPECT_EQ(ProcesyPliku(program()).size(), 1);
    EXPECT_EQ(przekaznik.wiadomosci().size(), 4);
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_TRUE(QDir(folder.plik("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files).isEmpty());
}
}  // namespace
#endif
