// The live database beside the real program in its program folder. An administrator runs Firebird's
// own gfix on it the one way the README gives (the engine's root and lock folder of the programs set
// in the shell): the shutdown reaches the running program, which keeps polling, and once the database
// is back online it reconnects by itself and stores the readings again. A night optimisation killed
// right after it shut the database down leaves it so; the next start of the program brings it online
// with every row and polls.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "czekanie.h"
#include "naprawabazy.h"
#include "wierszebazy.h"
#include "zastepczyprogram.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>

#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif

namespace {
class BazaPrzyProgramie : public ProgramWFolderze {
protected:
    void SetUp() override {
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dodajCzujnikQVT();
    }

    // The optimisation as the program's close starts it (the repair program linked into the folder
    // first), killed the moment its shutdown tool has shut the database down: the database is left
    // so for its swap, which never comes. The tool it finds first on its PATH is a stand-in that runs
    // Firebird's own and, after the shutdown, stops the repair program before it says so, so the
    // moment holds however late either gets its turn.
    void optymalizacjaZabitaPoZamknieciu() {
        ASSERT_TRUE(QFile::link(PAVONA_MENDWELL, plik("mendwell")));
        ASSERT_TRUE(PlikIni(plik("naprawa.ini"))
                        .zapiszKlucze("Opcje", {{"backParam", "1"},
                                                {"backParamCzas", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}}));
        const QString fbsvcmgr = QStandardPaths::findExecutable("fbsvcmgr");
        ASSERT_FALSE(fbsvcmgr.isEmpty());
        QTemporaryDir narzedzia;
        ASSERT_TRUE(narzedzia.isValid());
        const QString zamknieta = narzedzia.filePath("zamknieta");
        ASSERT_TRUE(ZapiszSkrypt(narzedzia.filePath("fbsvcmgr"),
                                 "'" + QFile::encodeName(fbsvcmgr) + "' \"$@\" || exit\n"
                                 "case \" $* \" in *' prp_shutdown_mode '*) kill -STOP \"$PPID\"; : > \"${0%/*}/zamknieta\" ;; esac\n"));
        QProcessEnvironment env = srodowisko();
        env.insert("PATH", narzedzia.path() + ":" + env.value("PATH"));
        QProcess optymalizacja;
        optymalizacja.setProcessEnvironment(env);
        optymalizacja.setProcessChannelMode(QProcess::ForwardedChannels);
        optymalizacja.start(plik("mendwell"), {"O", PAVONA_PROGRAM});
        ASSERT_TRUE(optymalizacja.waitForStarted(10000));
        czekajAz([&] { return QFileInfo::exists(zamknieta) || optymalizacja.state() != QProcess::Running; }, 120000);
        ASSERT_TRUE(QFileInfo::exists(zamknieta)) << raport().toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(optymalizacja.processId()), SIGKILL), 0);
        ASSERT_TRUE(optymalizacja.waitForFinished(30000));
    }

    // One Firebird tool run as the README's program-folder section says, from a shell whose
    // environment names neither variable, as the programs' user with the programs' TMPDIR.
    int narzedzie(const QString& polecenie, QString* wyjscie, const QByteArray& wejscie = {}) {
        QProcessEnvironment env = srodowisko();
        env.remove("FIREBIRD");
        env.remove("FIREBIRD_LOCK");
        env.insert("BAZA", plik("DATAnew.gdb"));
        QProcess sh;
        sh.setProcessEnvironment(env);
        sh.setProcessChannelMode(QProcess::MergedChannels);
        sh.start("/bin/sh", {"-c", "FIREBIRD=${TMPDIR:-/tmp}/pavona-firebird-$(id -u) "
                                   "FIREBIRD_LOCK=/tmp/pavona-firebird-blokady-$(id -u) " +
                                       polecenie});
        sh.write(wejscie);
        sh.closeWriteChannel();
        if (!sh.waitForFinished(120000)) return -1;
        *wyjscie = QString::fromLocal8Bit(sh.readAll());
        return sh.exitStatus() == QProcess::NormalExit ? sh.exitCode() : -1;
    }
};
}  // namespace

TEST_F(BazaPrzyProgramie, GfixTheReadmeWayUnderTheRunningProgram) {
    uruchomProgram();
    ASSERT_TRUE(czekajAz([&] { return temperatura() == 21.5; }, 60000)) << raport().toStdString();

    QString wyjscie;
    ASSERT_EQ(narzedzie("gfix -shut full -force 0 -user SYSDBA \"$BAZA\"", &wyjscie), 0) << wyjscie.toStdString();
    // Shut down: nobody gets in, the program's attachments went with the shutdown.
    EXPECT_FALSE(pole("select 1 from rdb$database").isValid());
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    EXPECT_EQ(program_.state(), QProcess::Running);

    ASSERT_EQ(narzedzie("gfix -online -user SYSDBA \"$BAZA\"", &wyjscie), 0) << wyjscie.toStdString();
    // It reconnects by itself and stores the reading taken since, having run on through the outage.
    ASSERT_TRUE(czekajAz([&] { return temperatura() == 30.5; }, 60000)) << raport().toStdString();
    EXPECT_EQ(program_.state(), QProcess::Running);
    {
        PolaczenieBazy b;
        b.otworz(baza());
        EXPECT_GE(ObcePolaczenia(b), 1);
    }
    // The administrator's other tools, the same way, on the live database.
    ASSERT_EQ(narzedzie("isql-fb -q -user SYSDBA \"$BAZA\"", &wyjscie, "select ostatnia_t from czujniki;\n"), 0)
        << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains("30.5")) << wyjscie.toStdString();
    EXPECT_EQ(zatrzymajProgram(), 0);
}

TEST_F(BazaPrzyProgramie, OptimisationKilledAfterTheShutdownIsHealedAtTheNextStart) {
    if (QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "repair program not built";
    sql("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) "
        "select 1, dateadd(minute, 10 * r.rdb$relation_id, timestamp '2026-01-01 00:00'), -18 from rdb$relations r");
    const QVariant wiersze = pole("select count(*) from odczyty");
    ASSERT_GT(wiersze.toInt(), 20);
    ASSERT_NO_FATAL_FAILURE(optymalizacjaZabitaPoZamknieciu());
    EXPECT_TRUE(QFileInfo::exists(OptymalizacjaBazy::PlikStarejBazy(plik("DATAnew.gdb"))));
    EXPECT_EQ(pole("select mon$shutdown_mode from mon$database").toInt(), 2);
    EXPECT_FALSE(raport().contains("Optymalizacja bazy KONIEC"));

    uruchomProgram({"U", "1"});
    ASSERT_TRUE(czekajAz([&] { return temperatura() == 21.5; }, 60000)) << raport().toStdString();
    EXPECT_TRUE(raport().contains("Przerwana optymalizacja bazy: baza przywrócona do pracy")) << raport().toStdString();
    EXPECT_EQ(pole("select mon$shutdown_mode from mon$database").toInt(), 0);
    EXPECT_EQ(pole("select count(*) from odczyty"), wiersze);
    EXPECT_FALSE(QFileInfo::exists(OptymalizacjaBazy::PlikStarejBazy(plik("DATAnew.gdb"))));
    EXPECT_FALSE(QFileInfo::exists(OptymalizacjaBazy::PlikNowejBazy(plik("DATAnew.gdb"))));
    EXPECT_EQ(zatrzymajProgram(), 0);
}

// The database's file kept elsewhere, the program folder's name a symbolic link to it: the
// optimisation works beside the real file (the hard link of the swap cannot cross file systems, and a
// link to the link would hide the mark). Killed in its swap, it leaves its mark there, and the next
// start of the program finds it through the link, brings the database online with every row and
// polls; the folder's name is still the same link.
TEST_F(BazaPrzyProgramie, LinkedDatabaseOptimisationKilledInTheSwapIsHealedWithTheLinkKept) {
    if (QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "repair program not built";
    QTemporaryDir dane;
    ASSERT_TRUE(dane.isValid());
    const QString cel = dane.filePath("DATAnew.gdb");
    const QString nazwa = plik("DATAnew.gdb");
    ASSERT_TRUE(QFile::rename(nazwa, cel));
    ASSERT_TRUE(QFile::link(cel, nazwa));
    sql("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) "
        "select 1, dateadd(minute, 10 * r.rdb$relation_id, timestamp '2026-01-01 00:00'), -18 from rdb$relations r");
    const QVariant wiersze = pole("select count(*) from odczyty");
    ASSERT_GT(wiersze.toInt(), 20);
    // Present under a name, a dangling link counted too.
    const auto jest = [](const QString& p) { return QFileInfo(p).isSymLink() || QFileInfo::exists(p); };

    ASSERT_NO_FATAL_FAILURE(optymalizacjaZabitaPoZamknieciu());
    const QFileInfo znak(OptymalizacjaBazy::PlikStarejBazy(cel));
    EXPECT_TRUE(znak.isFile() && !znak.isSymLink());
    for (const QString& p : {OptymalizacjaBazy::PlikStarejBazy(nazwa), OptymalizacjaBazy::PlikNowejBazy(nazwa),
                             OptymalizacjaBazy::PlikKopiiRoboczej(nazwa)})
        EXPECT_FALSE(jest(p)) << p.toStdString();
    EXPECT_EQ(pole("select mon$shutdown_mode from mon$database").toInt(), 2);

    uruchomProgram({"U", "1"});
    ASSERT_TRUE(czekajAz([&] { return temperatura() == 21.5; }, 60000)) << raport().toStdString();
    EXPECT_TRUE(raport().contains("Przerwana optymalizacja bazy: baza przywrócona do pracy")) << raport().toStdString();
    EXPECT_EQ(pole("select mon$shutdown_mode from mon$database").toInt(), 0);
    EXPECT_EQ(pole("select count(*) from odczyty"), wiersze);
    const QFileInfo link(nazwa);
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), cel);
    for (const QString& b : {cel, nazwa})
        for (const QString& p : {OptymalizacjaBazy::PlikStarejBazy(b), OptymalizacjaBazy::PlikNowejBazy(b),
                                 OptymalizacjaBazy::PlikKopiiRoboczej(b)})
            EXPECT_FALSE(jest(p)) << p.toStdString();
    EXPECT_EQ(zatrzymajProgram(), 0);
}
