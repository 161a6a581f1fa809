// The programs the assembled program starts hold nothing of it, on the embedded engine and on a
// server: the e-mail sender started with the program, and the repair program started by the hourly
// check for the daily backup, with the Firebird tool it runs in turn, hold no descriptor of their
// starter (the program's database file, the engine's lock files, its connections to the server) but
// standard input, output and error; what else they hold they opened themselves. A sender whose file
// the system cannot run is said to be not started at once. The tool is a stand-in found first on the
// PATH that makes way for a program that opens nothing, so the repair program waits in it.

#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "deskryptoryprocesu.h"
#include "dmbazy.h"
#include "konserwacja.h"
#include "nadzornadawcy.h"
#include "plikini.h"
#include "przepytywanieokna.h"
#include "serwerfirebird.h"
#include "sygnalizacjaalarmow.h"
#include "zastepczyprogram.h"

#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/kcmp.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef PROGRAM_SENDRIX
#define PROGRAM_SENDRIX ""
#endif
#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(10, 0, 0));

QStringList numery(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}
QString cel(qint64 pid, const QString& fd) { return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd)); }

// The descriptors of process `pid` from 3 up that are open files of this process: the same open file
// as the kernel compares them, or, where it will not compare (another process's, under a ptrace
// policy), the same number naming the same thing.
QStringList odziedziczone(qint64 pid) {
    QStringList w;
    const QStringList moje = numery(QStringLiteral("/proc/self/fd"));
    for (const QString& n : numery(QStringLiteral("/proc/%1/fd").arg(pid))) {
        const int fd = n.toInt();
        if (fd < 3) continue;
        const QString jego = cel(pid, n);
        for (const QString& m : moje) {
            const long r = ::syscall(SYS_kcmp, ::getpid(), pid_t(pid), KCMP_FILE, m.toInt(), fd);
            if (r == 0 || (r < 0 && m == n && QFile::symLinkTarget("/proc/self/fd/" + m) == jego)) {
                w << n + " -> " + jego;
                break;
            }
        }
    }
    return w;
}
// Every descriptor of the process, for the failure message.
QString opis(qint64 pid) { return DeskryptoryProcesu(pid).join(QStringLiteral(", ")); }

class DeskryptoryProgramow : public StanowiskoProgramu, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        if (QString(PROGRAM_SENDRIX).isEmpty() || QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "programs not built";
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(T0);
        {
            // An installed system: with no controller stored the start would open the installation wizard.
            PolaczenieBazy b;
            b.otworz("embedded:" + plik("DATAnew.gdb"));
            b.wykonajBezposrednio("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) "
                                  "values (1, 'C', 0, 0, 0)");
        }
        if (GetParam()) {
            // The program's database through a server of its own.
            const QString blad = serwer_.przygotuj(plik("serwer"));
            ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
            const QString start = serwer_.uruchom();
            ASSERT_TRUE(start.isEmpty()) << start.toStdString();
            ASSERT_TRUE(PlikIni(plik("ustawienia.ini"))
                            .zapiszKlucze("Parametry", {{"Prefix", QString("127.0.0.1/%1:").arg(serwer_.port())},
                                                        {"SciezkaDoPlikuBazy", plik("DATAnew.gdb")}}));
        }
        // Installed long ago, optimised today, no backup yet today.
        const int dzien = Konserwacja::NumerDnia(T0);
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszKlucze("Parametry", {{"PierwszyStartPoinstalacji", "0"}}));
        ASSERT_TRUE(PlikIni(plik("naprawa.ini"))
                        .zapiszKlucze("Opcje", {{"LastRestore", QString::number(dzien)}, {"LastZip", QString::number(dzien)}}));
        // Copies, each finding its folder by its own path.
        ASSERT_TRUE(QDir().mkpath(plik("EMAIL_SENDER")));
        ASSERT_TRUE(QFile::copy(PROGRAM_SENDRIX, nadawca()));
        ASSERT_TRUE(QFile::copy(PAVONA_MENDWELL, plik("mendwell")));
        ASSERT_TRUE(QDir().mkpath(plik("narzedzia")));
        ASSERT_TRUE(ZapiszSkrypt(plik("narzedzia/gbak"), "echo $$ > '" + QFile::encodeName(plik("gbak.pid")) + "'\nexec sleep 60\n"));
    }
    void TearDown() override {
        if (o_) {
            program->przepytywanie().WylaczPrzepytywanie();
            EXPECT_TRUE(czekajAz([&] { return o_->iloscwatkow == 0 && !o_->JestWatek; }, 60000));
        }
        for (const QString& p : {nadawca(), plik("mendwell")})
            for (const qint64 pid : ProcesyPliku(p)) ::kill(static_cast<pid_t>(pid), SIGKILL);
        if (const qint64 g = pidNarzedzia(); g > 0 && ProgramProcesu(g) == "sleep") ::kill(static_cast<pid_t>(g), SIGKILL);
        StanowiskoProgramu::TearDown();
        serwer_.zatrzymaj();
    }
    QString nadawca() const { return plik(QStringLiteral("EMAIL_SENDER/sendrix")); }
    qint64 pidNarzedzia() const {
        QFile f(plik("gbak.pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    // The program's start-up stages, to the hand-over to the scheduler.
    void uruchom() {
        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive()) << informacje.join('\n').toStdString();
        o_->TimerstartTimer();
    }
    QString wpis(int typ) const {
        for (const WpisPowiadomienia& w : o_->panelPowiadomien->wpisy())
            if (w.typ_alarmu == typ) return w.komunikat1 + "|" + w.komunikat2;
        return QString();
    }

    SerwerFirebird serwer_;
    TFMain* o_ = nullptr;
};
}  // namespace

TEST_P(DeskryptoryProgramow, SenderAndRepairProgramHoldNothingOfTheProgram) {
    // The repair program keeps one daily backup at a time per temporary folder, which the suite's tests
    // share: the runs of this test (one per deployment) take turns, so that neither finds the other's
    // backup still running and ends at once.
    const int kolej = ::open(QFile::encodeName(QDir::temp().filePath(QStringLiteral("DeskryptoryProgramow.kolej"))).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(kolej, 0);
    const auto zwolnij = qScopeGuard([kolej] { ::close(kolej); });
    ASSERT_EQ(::flock(kolej, LOCK_EX), 0);
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    // The program holds its database open meanwhile.
    ASSERT_TRUE(DMbazy && DMbazy->IBDatabase1.otwarte());

    // The sender, started with the program.
    QList<qint64> nadawcy;
    ASSERT_TRUE(czekajAz([&] { return !(nadawcy = ProcesyPliku(nadawca())).isEmpty(); }, CzasOdpowiedzi(30000)));
    ASSERT_EQ(nadawcy.size(), 1);
    EXPECT_TRUE(odziedziczone(nadawcy[0]).isEmpty())
        << odziedziczone(nadawcy[0]).join(", ").toStdString() << "\nall: " << opis(nadawcy[0]).toStdString();

    // An hour on: the scheduler's hourly duty starts the daily backup, which waits in its tool.
    const QByteArray sciezka = qgetenv("PATH");
    const auto przywroc = qScopeGuard([&] { qputenv("PATH", sciezka); });
    qputenv("PATH", QFile::encodeName(plik("narzedzia")) + ":" + sciezka);
    o_->TimerPierwszyOdczytTimer();
    Zegar::przesun(61 * 60 * 1000);
    QList<qint64> naprawy;
    ASSERT_TRUE(czekajAz([&] { return !(naprawy = ProcesyPliku(plik("mendwell"))).isEmpty(); }, CzasOdpowiedzi(30000)))
        << TrescPlikuZastepcy(plik("RaportSystem.txt")).toStdString();
    // Its tool waits: the repair program's own start of it has run its course (between its fork and its
    // start the tool's process is still a copy of the repair program).
    ASSERT_TRUE(czekajAz([&] { return pidNarzedzia() > 0 && ProgramProcesu(pidNarzedzia()) == "sleep"; }, CzasOdpowiedzi(30000)))
        << "tool " << pidNarzedzia() << " " << ProgramProcesu(pidNarzedzia()).toStdString() << ", repair programs "
        << ProcesyPliku(plik("mendwell")).size() << "\n"
        << TrescPlikuZastepcy(plik("RaportSystem.txt")).toStdString();
    naprawy = ProcesyPliku(plik("mendwell"));
    ASSERT_EQ(naprawy.size(), 1);
    EXPECT_TRUE(odziedziczone(naprawy[0]).isEmpty())
        << odziedziczone(naprawy[0]).join(", ").toStdString() << "\nall: " << opis(naprawy[0]).toStdString();
    // Its tool holds nothing of it either, nor of the program.
    const QStringList d = DeskryptoryUspionego(pidNarzedzia());
    EXPECT_EQ(NumeryDeskryptorow(d), QList<int>({0, 1, 2})) << d.join(", ").toStdString();
}

// A sender file that is there but cannot be run: the start says so, and the panel shows it at once.
TEST_P(DeskryptoryProgramow, SenderThatCannotBeRunIsSaidAtOnce) {
    {
        // Executable, but without an interpreter line: no program the system can run.
        QFile f(nadawca());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("nie program\n");
    }
    uruchom();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(wpis(NadzorNadawcy::TypNadawcaNieDziala),
              QString::fromUtf8("Nie działa wysyłanie e-mail|nie można uruchomić programu EMAIL_SENDER/sendrix"));
    EXPECT_TRUE(ProcesyPliku(nadawca()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Wdrozenia, DeskryptoryProgramow, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "Server" : "Embedded"); });
