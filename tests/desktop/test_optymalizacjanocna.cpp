// The night optimisation end to end, on the real programs in a temporary program folder: the
// monitoring program, started at night by a driven clock (libfaketime moves the wall clock of it and
// of every program it starts by one offset), closes for the optimisation at its first hourly check,
// the repair program found beside it rebuilds the database and starts it again as the same user; the
// program polls a simulated sensor again and stays up (no second close that night). With the restore
// made to fail the original file stays in use and the program comes back all the same.
#include "aplikacja_procesow.h"
#include "czasodpowiedzi.h"
#include "folderprogramu.h"
#include "kodowanie.h"
#include "konserwacja.h"
#include "modelprzewodowe.h"
#include "naprawabazy.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "programpomocniczy.h"
#include "schemat.h"
#include "symulator.h"
#include "wzorzecbazy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#ifndef PAVONA_PROGRAM
#define PAVONA_PROGRAM ""
#endif
#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif

namespace {

// Debian's libfaketime for threaded programs, wherever the machine's architecture keeps it.
QString bibliotekaCzasu() {
    for (const QString& p : QDir("/usr/lib").entryList({"*-linux-gnu*"}, QDir::Dirs))
        if (QFile::exists("/usr/lib/" + p + "/faketime/libfaketimeMT.so.1")) return "/usr/lib/" + p + "/faketime/libfaketimeMT.so.1";
    return {};
}

bool dziala(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

// Looks every 50 ms until `warunek` holds or `ms` (scaled) have passed; whether it holds. The programs
// run in processes of their own: nothing here needs an event loop.
template <class Warunek>
bool az(Warunek&& warunek, int ms) {
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > CzasOdpowiedzi(ms)) return false;
        QThread::msleep(50);
    }
    return true;
}

class NocnaOptymalizacja : public ::testing::Test {
protected:
    void SetUp() override {
        if (QString(PAVONA_PROGRAM).isEmpty() || QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "programs not built";
        ASSERT_FALSE(bibliotekaCzasu().isEmpty()) << "libfaketime is missing (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(dom_.isValid());
        ASSERT_TRUE(tmp_.isValid());
        // The night of today: 01:00, the clock running on from there in every program.
        const QDateTime teraz = QDateTime::currentDateTime();
        przesuniecie_ = teraz.secsTo(QDateTime(teraz.date(), QTime(1, 0)));
        noc_ = teraz.addSecs(przesuniecie_);
        dzien_ = Konserwacja::NumerDnia(noc_);

        baza_ = dom_.filePath("DATAnew.gdb");
        ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(Schemat::NazwaBazyGlownej), Schemat::skryptBazyGlownej(), true, baza_));
        Schemat::utworzBrakujaceBazy(dom_.path());
        model_ = std::make_shared<devsim::ModelPrzewodowe>();
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
        sim_.ustawModel(model_);
        {
            PolaczenieBazy b;
            b.otworz("embedded:" + baza_);
            const auto sql = [&](const QString& tekst, const QVariant& czas = {}) {
                ZapytanieBazy q(b.edycja(), tekst);
                if (czas.isValid()) q.ustawParametr("c", czas);
                q.wykonaj();
            };
            sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                "PODLDOCENTRLI, AKTYWNY) values (1, 'K', 1, 0, 6, 1, 0, 1)");
            // An installed system: with no controller stored the start would open the installation wizard.
            sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values (1, 'C', 0, 0, 0)");
            // The user who was logged in; the program asks everyone else to log in.
            sql("insert into UZYTKOWNICY (NR_UZYTKOWNIKA, IMIE, NAZWISKO, NAZWA, TYP) values (2, 'Jan', 'Nowak', 'jan', 3)");
            // Last month's readings, which the rebuild must keep.
            for (int i = 0; i < 200; ++i)
                sql("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, :c, " + QString::number(-20 + i % 9) + ")",
                    noc_.addDays(-30).addSecs(i * 600));
            b.edycja().commit();
        }
        ASSERT_TRUE(PlikIni(dom_.filePath("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", "embedded:"},
                                                    {"timeoutStand", "150"},
                                                    {"ReadInterval", "20"},
                                                    {"TotalMultipler", "0"}}));
        ASSERT_TRUE(PlikIni(dom_.filePath("ustawienia.ini")).zapiszTekst("Porty", "COM1", sim_.sciezkaPortu()));
        ASSERT_TRUE(PlikIni(dom_.filePath("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"PierwszyStartPoinstalacji", "0"}, {"WymagaUwierzytelnienia", "1"}}));
        // Backed up and the data folder cleaned today; optimised yesterday. The mark of the close that
        // started this run of the program, as the repair program's restart finds it.
        ASSERT_TRUE(PlikIni(dom_.filePath("naprawa.ini"))
                        .zapiszKlucze("Opcje", {{"LastCopy", QString::number(dzien_)},
                                                {"LastZip", QString::number(dzien_)},
                                                {"LastRestore", QString::number(dzien_ - 1)},
                                                {"backParam", "2"},
                                                {"backParamCzas", noc_.toString(Qt::ISODateWithMs)}}));
        // The repair program beside the monitoring program, where the program looks for it.
        ASSERT_TRUE(QFile::link(PAVONA_MENDWELL, dom_.filePath("mendwell")));
        ASSERT_FALSE(ProgramyPomocniczeSciezka().isEmpty());
    }
    void TearDown() override {
        const qint64 pid = pidProgramu();
        if (dziala(pid)) ::kill(static_cast<pid_t>(pid), SIGKILL);
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(10000);
        }
    }

    QString ProgramyPomocniczeSciezka() {
        const QString poprzedni = FolderProgramu::sciezka();
        FolderProgramu::ustaw(dom_.path());
        const QString p = ProgramyPomocnicze::Sciezka("Mendwell.exe");
        FolderProgramu::ustaw(poprzedni);
        return p;
    }

    // The process holding the monitoring program's single-instance mark, 0 when none.
    // The monitoring program running in this test's program folder (its lock file names no process):
    // the process of the program's executable whose environment holds this PAVONA_HOME.
    qint64 pidProgramu() const {
        const QByteArray dom = "PAVONA_HOME=" + dom_.path().toLocal8Bit();
        const QString program = QFileInfo(QStringLiteral(PAVONA_PROGRAM)).canonicalFilePath();
        for (const QString& nazwa : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool liczba = false;
            const qint64 pid = nazwa.toLongLong(&liczba);
            if (!liczba || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != program) continue;
            QFile srodowisko(QStringLiteral("/proc/%1/environ").arg(pid));
            if (srodowisko.open(QIODevice::ReadOnly) && srodowisko.readAll().split('\0').contains(dom)) return pid;
        }
        return 0;
    }

    void uruchomWNocy() {
        program_.setProcessEnvironment(srodowiskoNocy());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(PAVONA_PROGRAM, {"U", "2"});
        ASSERT_TRUE(program_.waitForStarted(10000));
    }
    // The environment of a program started at night: this test's program folder and temporary folder,
    // no screen, and the wall clock moved to the night.
    QProcessEnvironment srodowiskoNocy() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_HOME", dom_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp_.path());
        // Before what the suite preloads into every test process, which stays.
        const QString wczesniej = env.value("LD_PRELOAD");
        env.insert("LD_PRELOAD", bibliotekaCzasu() + (wczesniej.isEmpty() ? QString() : ":" + wczesniej));
        env.insert("FAKETIME", (przesuniecie_ >= 0 ? "+" : "") + QString::number(przesuniecie_));
        // Timers and waits keep the steady clock.
        env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        return env;
    }

    QString raport() const {
        QFile f(dom_.filePath("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    }

    QTemporaryDir dom_;
    QTemporaryDir tmp_;
    qint64 przesuniecie_ = 0;
    QDateTime noc_;
    int dzien_ = 0;
    QString baza_;
    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelPrzewodowe> model_;
    QProcess program_;
};

// The optimisation's restore made to fail, or not.
class OptymalizacjaNocna : public NocnaOptymalizacja, public ::testing::WithParamInterface<bool> {};
}  // namespace

TEST_P(OptymalizacjaNocna, TheProgramClosesIsRebuiltAndComesBackAsTheSameUser) {
    const bool restoreNieudany = GetParam();
    if (restoreNieudany) ASSERT_TRUE(QDir().mkpath(OptymalizacjaBazy::PlikNowejBazy(baza_) + "/zajete"));
    const ino_t stary = NumerPliku(baza_);

    uruchomWNocy();
    // The first hourly check closes the program for the optimisation; the close starts the repair
    // program. (A bound against a hang only.)
    ASSERT_TRUE(program_.waitForFinished(120000)) << raport().toStdString();
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_EQ(PlikIni(dom_.filePath("naprawa.ini")).czytajInt("Opcje", "backParam", 0), 2);
    const size_t przed = sim_.odebrane().size();

    // Started again by the repair program, logged in as user 2 without the login window (which the
    // settings ask for everyone else, and which would hold polling back): it polls the sensor again.
    ASSERT_TRUE(sim_.czekajNaZadania(przed + 2, CzasOdpowiedzi(180000))) << raport().toStdString();
    const qint64 pid = pidProgramu();
    ASSERT_TRUE(dziala(pid));
    EXPECT_FALSE(PlikIni(dom_.filePath("naprawa.ini")).maKlucz("Opcje", "backParamCzas"));
    EXPECT_EQ(PlikIni(dom_.filePath("naprawa.ini")).czytajInt("Opcje", "LastRestore", 0), dzien_);
    EXPECT_TRUE(raport().contains(restoreNieudany ? "Optymalizacja bazy nieudana" : "Optymalizacja bazy KONIEC"))
        << raport().toStdString();

    // It stays up: more polling cycles, the same process, no second close that night.
    const size_t potem = sim_.odebrane().size();
    ASSERT_TRUE(sim_.czekajNaZadania(potem + 4, CzasOdpowiedzi(120000)));
    EXPECT_EQ(pidProgramu(), pid);
    EXPECT_TRUE(dziala(pid));
    EXPECT_EQ(raport().count("End Sundrel"), 1) << raport().toStdString();
    EXPECT_EQ(raport().count("Optymalizacja bazy START"), 1);

    // Stopped, it closes in order; then the database can be looked at.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    QElapsedTimer t;
    t.start();
    while (dziala(pid) && t.elapsed() < CzasOdpowiedzi(60000)) QThread::msleep(20);
    ASSERT_FALSE(dziala(pid));
    if (restoreNieudany)
        EXPECT_EQ(NumerPliku(baza_), stary);
    else
        EXPECT_NE(NumerPliku(baza_), stary);
    PolaczenieBazy b;
    b.otworz("embedded:" + baza_);
    ZapytanieBazy q(b.przegladanie(), "select count(*) from odczyty where czas_odczytu < :c");
    q.ustawParametr("c", noc_.addDays(-1));
    q.otworz();
    EXPECT_EQ(q.pole(0).toInt(), 200);
}

// The repair program's restart when "naprawa.ini" cannot be read (a link to a share that is offline):
// it cannot tell who was logged in and starts the program as user 0. With login required nobody is
// logged in, so the program polls at once under its login window, says so in the system log, runs its
// night check there and stays up without closing again.
TEST_F(NocnaOptymalizacja, WithTheSettingsUnreadableTheRestartPollsUnderTheLoginWindow) {
    ASSERT_TRUE(QFile::remove(dom_.filePath("naprawa.ini")));
    ASSERT_TRUE(QFile::link(dom_.filePath("offline/naprawa.ini"), dom_.filePath("naprawa.ini")));
    QProcess mendwell;
    mendwell.setProcessEnvironment(srodowiskoNocy());
    mendwell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mendwell.start(PAVONA_MENDWELL, {"O", PAVONA_PROGRAM});
    ASSERT_TRUE(mendwell.waitForFinished(180000)) << raport().toStdString();
    EXPECT_EQ(mendwell.exitCode(), 0) << raport().toStdString();
    EXPECT_TRUE(raport().contains("Optymalizacja bazy KONIEC")) << raport().toStdString();

    // Started again as user 0: it polls within a minute of its start.
    QElapsedTimer odStartu;
    odStartu.start();
    qint64 pid = 0;
    ASSERT_TRUE(az([&] { return (pid = pidProgramu()) != 0; }, 30000)) << raport().toStdString();
    ASSERT_TRUE(sim_.czekajNaZadania(2, CzasOdpowiedzi(60000))) << raport().toStdString();
    EXPECT_LT(odStartu.elapsed(), CzasOdpowiedzi(60000));
    ASSERT_TRUE(az([&] { return raport().contains("Konserwacja: nie można odczytać pliku"); }, 60000)) << raport().toStdString();
    const QString r = raport();
    const QString linia = "Ponowne uruchomienie po optymalizacji bazy bez zalogowania użytkownika: nie można odczytać pliku " +
                          dom_.filePath("naprawa.ini");
    EXPECT_EQ(r.count(linia), 1) << r.toStdString();

    // It stays up: more polling cycles, the same process, no close.
    const size_t potem = sim_.odebrane().size();
    ASSERT_TRUE(sim_.czekajNaZadania(potem + 4, CzasOdpowiedzi(120000)));
    EXPECT_EQ(pidProgramu(), pid);
    EXPECT_EQ(raport().count("End Sundrel"), 0) << raport().toStdString();
    EXPECT_EQ(raport().count("Optymalizacja bazy START"), 1);

    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
    QElapsedTimer t;
    t.start();
    while (dziala(pid) && t.elapsed() < CzasOdpowiedzi(60000)) QThread::msleep(20);
    EXPECT_FALSE(dziala(pid));
    EXPECT_EQ(raport().count("End Sundrel"), 1) << raport().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Przebudowa, OptymalizacjaNocna, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "RestoreFails" : "Rebuilt");
                         });
