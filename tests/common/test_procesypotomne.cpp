// Programs started by this system's programs hold nothing of their starter: a detached start and a
// QProcess with the child-process hook pass only standard input, output and error, whatever this
// process holds open without close-on-exec (a file, a socket pair, a pipe, as the database client's
// files and connections are), and a program that cannot be run is still reported at once. The detached
// start keeps what QProcess::startDetached gives a program: its folder, its arguments whole, a session
// of its own outside this process's children, no blocked signal and SIGPIPE at its default.

#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "deskryptoryprocesu.h"
#include "folderprogramu.h"
#include "procesypotomne.h"
#include "programypomocnicze.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// One line of /proc/<pid>/status ("SigBlk"), its value.
QString stan(qint64 pid, const QString& klucz) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(klucz.toLatin1() + ':')) return QString::fromLatin1(l.mid(klucz.size() + 1)).trimmed();
    return {};
}
QString pole(qint64 pid, int numer) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray s = f.readAll();
    // After the name in parentheses: state, ppid, pgrp, session.
    return QString::fromLatin1(s.mid(s.lastIndexOf(')') + 2)).split(QLatin1Char(' ')).value(numer - 3);
}
// Running: a process ended but not yet reaped by whoever adopted it is not.
bool dziala(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && pole(pid, 3) != "Z"; }
void zabij(qint64 pid) {
    if (pid <= 0) return;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    for (int i = 0; i < 500 && dziala(pid); ++i) QThread::msleep(10);
}

QString program(const char* nazwa) { return QStandardPaths::findExecutable(QLatin1String(nazwa)); }

// What this process holds open as the database client's files and connections are: inheritable.
class Dziedziczone : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        plik_ = ::open(QFile::encodeName(folder_.filePath("DATAnew.gdb")).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(plik_, 3);
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, para_), 0);
        ASSERT_EQ(::pipe(rura_), 0);
        for (int fd : {plik_, para_[0], para_[1], rura_[0], rura_[1]}) ASSERT_FALSE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    }
    void TearDown() override {
        FolderProgramu::ustaw(QString());
        zabij(pid_);
        for (int fd : {plik_, para_[0], para_[1], rura_[0], rura_[1]})
            if (fd >= 0) ::close(fd);
    }
    QTemporaryDir folder_;
    int plik_ = -1, para_[2] = {-1, -1}, rura_[2] = {-1, -1};
    qint64 pid_ = 0;
};

// The program is whatever an executable file holds.
QString zapisz(const QString& sciezka, const QByteArray& tresc, QFileDevice::Permissions prawa) {
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(tresc);
    f.close();
    f.setPermissions(prawa);
    return sciezka;
}
constexpr QFileDevice::Permissions Wykonywalny = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}  // namespace

TEST_F(Dziedziczone, DetachedProgramHoldsOnlyStandardDescriptorsAndRunsAsStartDetachedRunsIt) {
    const QString sleep = program("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    // A starter that ignores SIGPIPE and SIGUSR2 and blocks SIGUSR1 in the starting thread.
    struct sigaction ignoruj = {}, pipe = {}, usr2 = {};
    ignoruj.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignoruj, &pipe);
    ::sigaction(SIGUSR2, &ignoruj, &usr2);
    sigset_t usr1, poprzednie;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &usr1, &poprzednie);
    QString blad;
    const bool ok = ProcesyPotomne::UruchomOdlaczony(sleep, {"29", "1"}, folder_.path(), &pid_, &blad);
    pthread_sigmask(SIG_SETMASK, &poprzednie, nullptr);
    ::sigaction(SIGPIPE, &pipe, nullptr);
    ::sigaction(SIGUSR2, &usr2, nullptr);
    ASSERT_TRUE(ok) << blad.toStdString();
    ASSERT_TRUE(dziala(pid_));

    // Its exec has happened when the start returns: the process is the program, holding 0-2 only.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid_)).canonicalFilePath(), QFileInfo(sleep).canonicalFilePath());
    const QStringList d = DeskryptoryUspionego(pid_);
    EXPECT_EQ(NumeryDeskryptorow(d), QList<int>({0, 1, 2})) << d.join(", ").toStdString();
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid_));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    EXPECT_EQ(cmdline.readAll(), QFile::encodeName(sleep) + QByteArray("\0" "29\0" "1\0", 6));
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid_)).canonicalFilePath(), QFileInfo(folder_.path()).canonicalFilePath());
    // Not this process's child, and in another session.
    EXPECT_NE(pole(pid_, 4).toLongLong(), qint64(::getpid()));
    EXPECT_NE(pole(pid_, 6).toLongLong(), qint64(::getsid(0)));
    EXPECT_EQ(stan(pid_, "SigBlk").toULongLong(nullptr, 16), 0u);
    const qulonglong ignorowane = stan(pid_, "SigIgn").toULongLong(nullptr, 16);
    EXPECT_FALSE(ignorowane & (1ULL << (SIGPIPE - 1)));
    EXPECT_TRUE(ignorowane & (1ULL << (SIGUSR2 - 1)));
}

TEST_F(Dziedziczone, QProcessWithTheHookPassesOnlyItsChannelsAndStillReportsAFailedStart) {
    QProcess p;
    p.setChildProcessModifier(&ProcesyPotomne::BezDziedziczenia);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program("sleep"), {"30"});
    ASSERT_TRUE(p.waitForStarted(10000));
    const QStringList d = DeskryptoryUspionego(p.processId());
    EXPECT_EQ(NumeryDeskryptorow(d), QList<int>({0, 1, 2})) << d.join(", ").toStdString();
    p.kill();
    p.waitForFinished(10000);

    for (const QString& nieDaSie : {folder_.filePath("brak"),
                                    zapisz(folder_.filePath("tekst"), "nie program\n", Wykonywalny)}) {
        QProcess q;
        q.setChildProcessModifier(&ProcesyPotomne::BezDziedziczenia);
        q.start(nieDaSie, {});
        EXPECT_FALSE(q.waitForStarted(10000)) << nieDaSie.toStdString();
        EXPECT_EQ(q.error(), QProcess::FailedToStart) << nieDaSie.toStdString();
    }
}

// Whatever keeps the program from running is said by the start itself, at once.
TEST_F(Dziedziczone, DetachedProgramThatCannotRunIsReportedAtOnce) {
    const QString skrypt = zapisz(folder_.filePath("skrypt"), "#!/bin/sh\nexit 0\n", Wykonywalny);
    const struct {
        const char* opis;
        QString program;
        QString folder;
    } przypadki[] = {
        {"missing", folder_.filePath("brak"), folder_.path()},
        {"not executable", zapisz(folder_.filePath("bez_prawa"), "#!/bin/sh\nexit 0\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner),
         folder_.path()},
        {"no program inside", zapisz(folder_.filePath("tekst"), "nie program\n", Wykonywalny), folder_.path()},
        {"missing interpreter", zapisz(folder_.filePath("interpreter"), "#!/brak/powloki\n", Wykonywalny), folder_.path()},
        {"missing folder", skrypt, folder_.filePath("brak_folderu")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_FALSE(p.program.isEmpty());
        QElapsedTimer t;
        t.start();
        qint64 pid = 0;
        QString blad;
        EXPECT_FALSE(ProcesyPotomne::UruchomOdlaczony(p.program, {}, p.folder, &pid, &blad));
        EXPECT_LT(t.elapsed(), 2000);
        EXPECT_FALSE(blad.isEmpty());
        EXPECT_EQ(pid, 0);
    }
}

// The sibling programs' start: the sender found in its folder holds nothing of the program, and one
// that cannot be run is said so.
TEST_F(Dziedziczone, SiblingProgramStartHoldsNothingOfTheProgram) {
    FolderProgramu::ustaw(folder_.path());
    ASSERT_TRUE(QDir().mkpath(folder_.filePath("EMAIL_SENDER")));
    ASSERT_FALSE(zapisz(folder_.filePath("EMAIL_SENDER/sendrix"), "#!/bin/sh\nexec sleep 30\n", Wykonywalny).isEmpty());
    QString powod;
    const bool ok = ProgramyPomocnicze::Uruchom("EMAIL_SENDER\\sendrix.exe", {}, &pid_, &powod);
    ASSERT_TRUE(ok) << powod.toStdString();
    // The script has made way for its program.
    const QStringList d = DeskryptoryUspionego(pid_);
    ASSERT_EQ(ProgramProcesu(pid_), "sleep");
    EXPECT_EQ(NumeryDeskryptorow(d), QList<int>({0, 1, 2})) << d.join(", ").toStdString();

    ASSERT_FALSE(zapisz(folder_.filePath("EMAIL_SENDER/sendrix"), "nie program\n", Wykonywalny).isEmpty());
    qint64 pid = 0;
    EXPECT_FALSE(ProgramyPomocnicze::Uruchom("EMAIL_SENDER\\sendrix.exe", {}, &pid, &powod));
    EXPECT_EQ(powod, ProgramyPomocnicze::TekstNieUruchomiono("EMAIL_SENDER\\sendrix.exe"));
}

// The desktop's opener of addresses and documents (a stand-in first on PATH that notes its argument and
// its process, then sleeps) gets the address whole as one argument and holds nothing of the program;
// without an opener the open is refused at once with its reason.
TEST_F(Dziedziczone, DesktopOpenerGetsTheAddressWholeAndHoldsNothingOfTheProgram) {
    const QString bin = folder_.filePath("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_FALSE(zapisz(bin + "/xdg-open",
                        "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s' \"$1\" > \"$d/adres.tmp\"\necho $$ > \"$d/pid.tmp\"\n"
                        "mv \"$d/adres.tmp\" \"$d/adres\"\nmv \"$d/pid.tmp\" \"$d/pid\"\nexec sleep 30\n",
                        Wykonywalny)
                     .isEmpty());
    const QByteArray sciezki = qgetenv("PATH");
    struct Przywroc {
        QByteArray s;
        ~Przywroc() { qputenv("PATH", s); }
    } przywroc{sciezki};
    qputenv("PATH", QFile::encodeName(bin) + ':' + sciezki);

    const struct {
        const char* opis;
        QUrl adres;
        QString argument;
    } przypadki[] = {
        {"document", QUrl::fromLocalFile(folder_.filePath("raport z dnia 1.pdf")), folder_.filePath("raport z dnia 1.pdf")},
        {"web address", QUrl("http://serwis.test/pomoc strony?a=1&b=2"), "http://serwis.test/pomoc%20strony?a=1&b=2"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QFile::remove(bin + "/adres");
        QFile::remove(bin + "/pid");
        QString blad;
        ASSERT_TRUE(ProcesyPotomne::OtworzAdres(p.adres, &blad)) << blad.toStdString();
        ASSERT_TRUE(czekajAz([&] { return QFileInfo::exists(bin + "/pid"); }, CzasOdpowiedzi(10000)));
        QFile a(bin + "/adres"), n(bin + "/pid");
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(n.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(a.readAll()), p.argument);
        zabij(pid_);
        pid_ = n.readAll().trimmed().toLongLong();
        const QStringList d = DeskryptoryUspionego(pid_);
        ASSERT_EQ(ProgramProcesu(pid_), "sleep");
        EXPECT_EQ(NumeryDeskryptorow(d), QList<int>({0, 1, 2})) << d.join(", ").toStdString();
    }

    qputenv("PATH", QFile::encodeName(folder_.filePath("pusty")));
    QElapsedTimer t;
    t.start();
    QString blad;
    EXPECT_FALSE(ProcesyPotomne::OtworzAdres(QUrl::fromLocalFile(folder_.filePath("raport.pdf")), &blad));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(blad.isEmpty());
}
