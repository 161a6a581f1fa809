// The user administration program as a real process, started the way the monitoring program starts
// it (the program folder's "wardhall.exe", the access code and the quoted connection string of the
// open database), while this test holds the monitoring program's connection to the same embedded
// database: both have it open at once, and a stop signal of the system ends the program in order,
// its connection closed; it ends so too while it shows its access refusal.
#include "aplikacja_procesow.h"
#include "bazatestowa.h"
#include "czasodpowiedzi.h"
#include "koddostepu.h"
#include "obslugasygnalow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#ifndef PAVONA_WARDHALL
#define PAVONA_WARDHALL ""
#endif


class ProgramAdministratora : public BazaTestowa {
protected:
    void SetUp() override {
        if (QString(PAVONA_WARDHALL).isEmpty()) GTEST_SKIP() << "program not built";
        BazaTestowa::SetUp();
        QFile ini(sciezka("ustawienia.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Parametry]\r\nPrefix=embedded:\r\n");
        ini.close();
        kopiujSprawdzonaBaze();
        // Installed beside the monitoring program, as the program folder holds it.
        ASSERT_TRUE(QFile::copy(PAVONA_WARDHALL, sciezka("wardhall")));
    }
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(10000);
        }
        BazaTestowa::TearDown();
    }

    // The command line of the monitoring program's menu command, run as its program starter runs it:
    // the name in lower case without ".exe", in the program folder.
    void uruchomJakProgramGlowny(const QString& baza) {
        const QString linia = QLatin1Char('"') + sciezka("wardhall.exe") + QStringLiteral("\" ") +
                              KodDostepuAdministracji() + QStringLiteral(" \"") + baza + QLatin1Char('"');
        QStringList czesci = QProcess::splitCommand(linia);
        const QFileInfo program(czesci.takeFirst());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("PAVONA_HOME");  // its own folder is the program folder
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program_.setProcessEnvironment(env);
        program_.start(program.path() + "/" + program.completeBaseName().toLower(), czesci);
        ASSERT_TRUE(program_.waitForStarted(10000));
        pid_ = program_.processId();
    }

    // Attachments to the database other than this test's one, as the monitoring tables see them: the
    // program's, since nothing else opens the test's file (an embedded attachment carries no process id).
    int polaczeniaProgramu(PolaczenieBazy& b) { return ObcePolaczenia(b); }

    bool czekajNaPolaczenia(PolaczenieBazy& b, int ile, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < qint64(ms) * SkalaCzasuTestow()) {
            if (polaczeniaProgramu(b) == ile) return true;
            QThread::msleep(50);
        }
        return false;
    }

    QProcess program_;
    qint64 pid_ = 0;
};

TEST_F(ProgramAdministratora, ObaProgramyMajaBazeOtwartaNaraz) {
    PolaczenieBazy glowna;  // the monitoring program's connection
    glowna.otworz(polaczenie("DATAnew.gdb"));
    uruchomJakProgramGlowny(polaczenie("DATAnew.gdb"));
    ASSERT_TRUE(czekajNaPolaczenia(glowna, 1, 60000));
    ASSERT_EQ(program_.state(), QProcess::Running);

    // The monitoring side keeps writing while the program is attached.
    ZapytanieBazy q(glowna.edycja(), "insert into uzytkownicy (nr_uzytkownika, imie, nazwisko, nazwa, haslo, typ, "
                                     "prawa) values (7, 'Jan', 'Nowak', 'jnowak', '', 0, 0)");
    EXPECT_TRUE(WykonajZapis(q));

    ASSERT_EQ(::kill(pid_, SIGTERM), 0);
    // A bound against a hang only.
    ASSERT_TRUE(program_.waitForFinished(30000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
    EXPECT_TRUE(czekajNaPolaczenia(glowna, 0, 30000));
    EXPECT_TRUE(glowna.sprawdzPolaczenie());
}

namespace {
class OdmowaDostepu : public ::testing::TestWithParam<int> {};
}  // namespace

// A wrong access code: the program shows "Brak dostępu" and waits for its user. A stop signal sent
// once the program handles them is taken in that message's loop (no event loop runs before it), and
// the program ends at once with status 0.
TEST_P(OdmowaDostepu, SygnalKonczyProgramPrzyOdmowie) {
    if (QString(PAVONA_WARDHALL).isEmpty()) GTEST_SKIP() << "program not built";
    QTemporaryDir dom;  // a program folder without settings: the default access code
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("PAVONA_HOME", dom.path());
    program.setProcessEnvironment(env);
    program.start(PAVONA_WARDHALL, {"zly-kod"});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(CzekajNaObslugeSygnalow(program.processId()));
    ASSERT_EQ(program.state(), QProcess::Running);
    ASSERT_EQ(::kill(program.processId(), GetParam()), 0);
    // A bound against a hang only: before, the program never ended here.
    const bool skonczony = program.waitForFinished(30000);
    if (!skonczony) program.kill();
    ASSERT_TRUE(skonczony);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, OdmowaDostepu, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : i.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });
