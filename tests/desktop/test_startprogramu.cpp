// The start-up block on the real program binary in a temporary program folder: "/K" starts the
// start-up trace with "create FMAIN" and the objects in their order, and a second copy started while
// the first runs ends at once without a window. Each run gets a temporary folder of its own for the
// single-instance mark, so nothing outside the test is touched.

#include "schemat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

#ifndef PAVONA_PROGRAM
#define PAVONA_PROGRAM ""
#endif

namespace {
class Aplikacja : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char nazwa[] = "test_startprogramu";
        static char* argv[] = {nazwa, nullptr};
        app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QCoreApplication> app_;
};
::testing::Environment* const srodowisko = ::testing::AddGlobalTestEnvironment(new Aplikacja);

QStringList linie(const QString& plik) {
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
}  // namespace

class StartProgramu : public ::testing::Test {
protected:
    void SetUp() override {
        if (QString(PAVONA_PROGRAM).isEmpty()) GTEST_SKIP() << "program not built";
        ASSERT_TRUE(dom_.isValid());
        ASSERT_TRUE(tmp_.isValid());
        Schemat::utworzBrakujaceBazy(dom_.path());
        QFile ini(dom_.filePath("ustawienia.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Parametry]\r\nPrefix=embedded:\r\n");
    }
    void TearDown() override {
        for (auto& p : procesy_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess& uruchom(const QStringList& argumenty) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_HOME", dom_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp_.path());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString(PAVONA_PROGRAM), argumenty);
        EXPECT_TRUE(p->waitForStarted(5000));
        procesy_.push_back(std::move(p));
        return *procesy_.back();
    }

    // Waits until the start-up trace holds the line, or the time is up.
    bool czekajNaSlad(const QString& tekst, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            for (const QString& l : linie(dom_.filePath("LogStart.txt")))
                if (l.endsWith(" : " + tekst)) return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir dom_;
    QTemporaryDir tmp_;
    std::vector<std::unique_ptr<QProcess>> procesy_;
};

TEST_F(StartProgramu, SladStartuIDrugaKopiaKonczySieOdRazu) {
    QFile stary(dom_.filePath("LogStart.txt"));
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("stara linia\r\n");
    stary.close();

    QProcess& pierwszy = uruchom({"/K"});
    // The third stage runs to its end on the default user of a fresh database.
    ASSERT_TRUE(czekajNaSlad("kasuj pliki flash koniec", 30000)) << linie(dom_.filePath("LogStart.txt")).join('\n').toStdString();
    QStringList slad;
    for (const QString& l : linie(dom_.filePath("LogStart.txt"))) slad << l.mid(l.indexOf(" : ") + 3);
    const QStringList obiekty = {"create FMAIN", "create KOMUNIKACJA", "create BAZY", "create BAZY2",
                                 "create GSM", "create PASEK POSTEPU", "create BAZY ARCHIWUM"};
    ASSERT_GE(slad.size(), obiekty.size());
    EXPECT_EQ(slad.mid(0, obiekty.size()), obiekty);
    EXPECT_FALSE(slad.filter("bazy KONIEC").isEmpty());  // the schema check ran (trace in Windows-1250)

    QProcess& drugi = uruchom({});
    EXPECT_TRUE(drugi.waitForFinished(10000));
    EXPECT_EQ(drugi.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(drugi.exitCode(), 0);
    EXPECT_EQ(pierwszy.state(), QProcess::Running);
}
