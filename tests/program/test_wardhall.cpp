// "Administrator praw" of the assembled program in a program folder of 150 characters: the menu
// command hands the user administration program the access code and the connection string as
// separate arguments, whole; started with exactly those, the real program opens the database.

#include "stanowiskoprogramu.h"

#include "polaczeniebazy.h"
#include "wierszebazy.h"
#include "zastepczyprogram.h"

#include <QProcess>

#include <csignal>

#ifndef PAVONA_WARDHALL
#define PAVONA_WARDHALL ""
#endif

namespace {
class DlugiFolder : public StanowiskoProgramu {
protected:
    DlugiFolder() { dlugoscFolderu_ = 150; }
    void TearDown() override {
        if (wardhall_.state() != QProcess::NotRunning) {
            wardhall_.kill();
            wardhall_.waitForFinished(10000);
        }
        StanowiskoProgramu::TearDown();
    }

    // Attachments other than the test's own.
    int obce(PolaczenieBazy& b) { return ObcePolaczenia(b); }

    QProcess wardhall_;
};

TEST_F(DlugiFolder, AdministratorPrawOtwieraBazeZFolderuO150Znakach) {
    if (QString(PAVONA_WARDHALL).isEmpty()) GTEST_SKIP() << "program not built";
    ASSERT_EQ(sciezka_.size(), 150);
    // A stand-in records the arguments the menu command passes.
    ASSERT_TRUE(ZapiszZastepce(plik("wardhall")));
    TFMain& o = zloz().okno();
    o.Timer1Timer();
    ASSERT_TRUE(o.Timerstart->isActive());
    o.TimerstartTimer();
    o.akcja(QStringLiteral("Administrator praw"))->trigger();
    // A start that failed is told in a box at once.
    ASSERT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    QByteArray zapis;
    ASSERT_TRUE(czekajAz([&] { return ZapisCaly(zapis = ZapisZastepcy(sciezka_), 2); }, 30000))
        << "written: \"" << zapis.toStdString() << "\"; " << ProcesyZastepcy(plik("wardhall")).toStdString();
    const QStringList argumenty = ArgumentyZapisu(zapis);
    ASSERT_EQ(argumenty.size(), 2);
    EXPECT_EQ(argumenty[1], QStringLiteral("embedded:") + plik("DATAnew.gdb"));
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    program.reset();

    // The real program, started with those arguments from the same folder.
    ASSERT_TRUE(QFile::remove(plik("wardhall")));
    ASSERT_TRUE(QFile::copy(PAVONA_WARDHALL, plik("wardhall")));
    PolaczenieBazy baza;
    baza.otworz(argumenty[1]);
    ASSERT_EQ(obce(baza), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("PAVONA_HOME");  // its own folder is the program folder
    env.insert("QT_QPA_PLATFORM", "offscreen");
    wardhall_.setProcessEnvironment(env);
    wardhall_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    wardhall_.start(plik("wardhall"), argumenty);
    ASSERT_TRUE(wardhall_.waitForStarted(10000));
    EXPECT_TRUE(czekajAz([&] { return obce(baza) == 1; }, 60000, 50)) << "the program did not open the database";
    EXPECT_EQ(wardhall_.state(), QProcess::Running);
    ASSERT_EQ(::kill(wardhall_.processId(), SIGTERM), 0);
    ASSERT_TRUE(wardhall_.waitForFinished(30000));
    EXPECT_EQ(wardhall_.exitCode(), 0);
}
}  // namespace
