// The program guard: one running copy per machine through a lock that a file left behind or planted
// by another user cannot block, the line a second start writes to the system report, and the end on
// SIGTERM, SIGINT and SIGHUP at any stage: a running event loop of a start-up message ends by
// default, a program's own end runs instead once it is set.

#include "czekanie.h"
#include "kodowanie.h"
#include "strazprogramu.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// This binary started again as a child process with PAVONA_DZIECKO_STRAZY set:
//  "instancja": only tries the lock file named by PAVONA_PLIK_BLOKADY and exits with 3 when it is taken;
//  "program": a program's start-up as in main(): the guard, then a start-up message's event loop,
//   which a stop signal ends; exits with 0 only when it ended on a stop signal; 3: another copy runs;
//  "porzucony": the same, with an own end set on an object that is gone before the loop runs;
//  "zawieszony": the same, with an own end that never finishes (a close waiting on a stuck thread);
//  "zablokowany": the guard, then a main thread that never comes back to an event loop.
// With PAVONA_LIMIT_MS set the guard has that hard-end limit.
int program(const QByteArray& tryb) {
    static int argc = 1;
    static char nazwa[] = "dziecko";
    static char* argv[] = {nazwa, nullptr};
    QCoreApplication app(argc, argv);
    StrazProgramu straz(QString::fromLocal8Bit(qgetenv("PAVONA_PLIK_BLOKADY")));
    if (straz.innaKopia()) {
        straz.zapiszPowodKonca();
        return 3;
    }
    if (qEnvironmentVariableIsSet("PAVONA_LIMIT_MS"))
        straz.twardyKoniecPo(std::chrono::milliseconds(qEnvironmentVariableIntValue("PAVONA_LIMIT_MS")));
    QObject okno;
    if (tryb == "porzucony") {
        auto obiekt = std::make_unique<QObject>();
        straz.zakonczPrzez(obiekt.get(), [] { std::_Exit(6); });
    }
    if (tryb == "zawieszony") straz.zakonczPrzez(&okno, [] {});
    std::printf("GOTOWE\n");
    std::fflush(stdout);
    if (tryb == "zablokowany")
        for (;;) ::pause();
    QEventLoop komunikat;  // the loop of a modal start-up message
    komunikat.exec();
    return StrazProgramu::zatrzymany() ? 0 : 5;
}

const int dziecko = [] {
    const QByteArray tryb = qgetenv("PAVONA_DZIECKO_STRAZY");
    if (tryb == "instancja") {
        JedynaInstancja i(QString::fromLocal8Bit(qgetenv("PAVONA_PLIK_BLOKADY")));
        std::_Exit(i.zajeta() ? 3 : 0);
    }
    if (!tryb.isEmpty()) std::_Exit(program(tryb));
    return 0;
}();

class Dziecko {
public:
    Dziecko(const QByteArray& tryb, const QString& plikBlokady, const QString& dom = QString(), int limitMs = 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_DZIECKO_STRAZY", tryb);
        env.insert("PAVONA_PLIK_BLOKADY", plikBlokady);
        if (!dom.isEmpty()) env.insert("PAVONA_HOME", dom);
        if (limitMs > 0) env.insert("PAVONA_LIMIT_MS", QString::number(limitMs));
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QStringLiteral("/proc/self/exe"), {});
    }
    ~Dziecko() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(10000);
        }
    }
    // Waits for the line that says the guard is in place and the message loop about to run.
    bool gotowe() {
        QByteArray wyjscie;
        while (!wyjscie.contains("GOTOWE\n") && p_.state() != QProcess::NotRunning &&
               (p_.waitForReadyRead(60000) || p_.bytesAvailable() > 0))
            wyjscie += p_.readAllStandardOutput();
        return wyjscie.contains("GOTOWE\n");
    }
    // The exit code of a normal end; -1 on a crash or a hang (a bound against a hang only).
    int kod() {
        if (!p_.waitForFinished(60000) || p_.exitStatus() != QProcess::NormalExit) return -1;
        return p_.exitCode();
    }
    qint64 pid() const { return p_.processId(); }

private:
    QProcess p_;
};

int sprobujWInnymProcesie(const QString& plik) { return Dziecko("instancja", plik).kod(); }

bool jestRoot() { return ::geteuid() == 0; }
constexpr uid_t InnyUzytkownik = 65534;  // nobody

QByteArray tresc(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(JedynaInstancja, DrugaKopiaKonczySieGdyPierwszaDziala) {
    QTemporaryDir tmp;
    const QString plik = tmp.filePath("PavonaMutexQW.lock");
    {
        JedynaInstancja pierwsza(plik);
        ASSERT_FALSE(pierwsza.zajeta());
        EXPECT_TRUE(pierwsza.uwaga().isEmpty()) << pierwsza.uwaga().toStdString();
        EXPECT_EQ(sprobujWInnymProcesie(plik), 3);
        // Readable by all, so that a copy of another user locks the same file.
        struct stat s = {};
        ASSERT_EQ(::stat(QFile::encodeName(plik).constData(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0644u);
    }
    // Once the first copy ended, its file is gone and a new start gets the lock.
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_EQ(sprobujWInnymProcesie(plik), 0);
}

// What may lie at the lock's name before the first start: none of it stops the start, nothing is
// followed through a link, and a file that is not this user's own is left as it was.
TEST(JedynaInstancja, PlikPorzuconyLubPodrzuconyNieBlokujeStartu) {
    struct Przypadek {
        const char* opis;
        bool tylkoRoot;
        std::function<void(const QString& plik, const QString& obok)> podrzuc;
        bool zastepczy;  // the lock goes to "<name>.<uid>.lock"
    };
    const auto plikInnego = [](const QString& plik, mode_t tryb) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4242\nprogram innego\nhost\n");
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(plik).constData(), InnyUzytkownik, InnyUzytkownik), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), tryb), 0);
    };
    const Przypadek przypadki[] = {
        {"porzucony plik kopii ktora padla", false,
         [](const QString& plik, const QString&) {
             QFile f(plik);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("1\npavonaSOFT\nhost\n");
         },
         false},
        {"dowiazanie do innego pliku", false,
         [](const QString& plik, const QString& obok) {
             QFile f(obok);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("cel");
             f.close();
             ASSERT_EQ(::chmod(QFile::encodeName(obok).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(obok, plik));
         },
         false},
        {"folder z plikiem", false,
         [](const QString& plik, const QString&) {
             ASSERT_TRUE(QDir().mkpath(plik));
             QFile f(plik + "/w srodku");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         true},
        {"plik innego uzytkownika czytelny", true, [&](const QString& plik, const QString&) { plikInnego(plik, 0644); },
         false},
        {"plik innego uzytkownika nieczytelny", true,
         [&](const QString& plik, const QString&) { plikInnego(plik, 0600); }, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.tylkoRoot && !jestRoot()) {
            // Another user's file can only be made by root; CI runs as root.
            std::printf("[   INFO   ] %s: needs root\n", p.opis);
            continue;
        }
        QTemporaryDir tmp;
        const QString plik = tmp.filePath("PavonaMutexQW.lock");
        const QString obok = tmp.filePath("cudzy");
        p.podrzuc(plik, obok);
        if (HasFatalFailure()) return;
        const QByteArray przed = tresc(plik);
        {
            JedynaInstancja i(plik);
            EXPECT_FALSE(i.zajeta());
            EXPECT_EQ(i.plik(), p.zastepczy ? tmp.filePath(QStringLiteral("PavonaMutexQW.%1.lock").arg(::geteuid())) : plik);
            EXPECT_EQ(i.uwaga().isEmpty(), !p.zastepczy) << i.uwaga().toStdString();
            // Still one copy: a second start is turned away.
            EXPECT_EQ(sprobujWInnymProcesie(plik), 3);
        }
        EXPECT_EQ(sprobujWInnymProcesie(plik), 0);
        // A link's target is never touched.
        EXPECT_EQ(tresc(obok), QFile::exists(obok) ? QByteArray("cel") : QByteArray());
        if (QString(p.opis).contains("innego uzytkownika")) {
            // Another user's file stays as it was, and served as the lock.
            struct stat s = {};
            ASSERT_EQ(::lstat(QFile::encodeName(plik).constData(), &s), 0);
            EXPECT_EQ(s.st_uid, InnyUzytkownik);
            EXPECT_EQ(tresc(plik), przed);
        }
    }
}

// The lock file cleaned away or replaced while the copy runs: looked at again, it is taken back on a
// new file (held, so a second start is turned away again), or, where another copy took the name
// meanwhile, this copy learns that it should end.
TEST(JedynaInstancja, UsunietyLubPodmienionyPlikOdzyskanyAlboOddany) {
    using O = JedynaInstancja::Odnowienie;
    struct Przypadek {
        const char* opis;
        bool nowyPlik;    // a plain file put at the name
        bool innaKopia;   // another copy takes the name
        O wynik;
    };
    const Przypadek przypadki[] = {
        {"usuniety", false, false, O::Odzyskana},
        {"podmieniony wolnym plikiem", true, false, O::Odzyskana},
        {"wziety przez inna kopie", false, true, O::Zajeta},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QTemporaryDir tmp;
        const QString plik = tmp.filePath(".sendrix.lock");
        JedynaInstancja ta(plik);
        ASSERT_FALSE(ta.zajeta());
        EXPECT_EQ(ta.odnow(), O::Trzymana);
        ASSERT_TRUE(QFile::remove(plik));
        EXPECT_FALSE(JedynaInstancja::trzymana(plik));
        if (p.nowyPlik) {
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        std::unique_ptr<JedynaInstancja> inna;
        if (p.innaKopia) {
            inna = std::make_unique<JedynaInstancja>(plik);
            ASSERT_FALSE(inna->zajeta());
        }
        EXPECT_EQ(ta.odnow(), p.wynik);
        EXPECT_TRUE(JedynaInstancja::trzymana(plik));
        EXPECT_EQ(sprobujWInnymProcesie(plik), 3);
        if (p.wynik == O::Odzyskana) EXPECT_EQ(ta.odnow(), O::Trzymana);
    }
}

// The lock file of another user's running copy: the lock holds across users.
TEST(JedynaInstancja, KopiaInnegoUzytkownikaBlokuje) {
    if (!jestRoot()) GTEST_SKIP() << "another user's file can only be made by root; CI runs as root";
    QTemporaryDir tmp;
    const QString plik = tmp.filePath("PavonaMutexQW.lock");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_EQ(::chown(QFile::encodeName(plik).constData(), InnyUzytkownik, InnyUzytkownik), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), 0644), 0);
    // The other user's copy: a lock on its own handle of the file.
    const int jego = ::open(QFile::encodeName(plik).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(jego, 0);
    ASSERT_EQ(::flock(jego, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(sprobujWInnymProcesie(plik), 3);
    ::close(jego);
    EXPECT_EQ(sprobujWInnymProcesie(plik), 0);
}

// A second start while a copy runs writes its one line to "RaportSystem.txt" and ends; the first
// start after it goes on.
TEST(StrazProgramu, DrugiStartZapisujePowodIKonczySie) {
    QTemporaryDir tmp, dom;
    const QString plik = tmp.filePath("PavonaMutexQW.lock");
    {
        JedynaInstancja pierwsza(plik);
        ASSERT_FALSE(pierwsza.zajeta());
        EXPECT_EQ(Dziecko("program", plik, dom.path()).kod(), 3);
    }
    const QString raport = Kodowanie::zPliku(tresc(dom.filePath("RaportSystem.txt")));
    const QStringList linie = raport.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 1) << raport.toStdString();
    EXPECT_TRUE(linie[0].contains(QString::fromUtf8("Start zakończony: działa już inna kopia programu")))
        << raport.toStdString();
    EXPECT_TRUE(linie[0].contains(plik)) << raport.toStdString();

    Dziecko pierwszy("program", plik, dom.path());
    ASSERT_TRUE(pierwszy.gotowe());
    ASSERT_EQ(::kill(pierwszy.pid(), SIGTERM), 0);
    EXPECT_EQ(pierwszy.kod(), 0);
    EXPECT_EQ(Kodowanie::zPliku(tresc(dom.filePath("RaportSystem.txt"))), raport);
}

namespace {
class SygnalZatrzymania : public ::testing::TestWithParam<int> {};
}  // namespace

// Sent while a start-up message waits for its user: the message's loop ends, the program ends with 0
// and its lock file is gone; so too when the program's own end belongs to an object already gone.
TEST_P(SygnalZatrzymania, KonczyPetleKomunikatuStartowego) {
    for (const char* tryb : {"program", "porzucony"}) {
        SCOPED_TRACE(tryb);
        QTemporaryDir tmp, dom;
        const QString plik = tmp.filePath("PavonaMutexQW.lock");
        Dziecko d(tryb, plik, dom.path());
        ASSERT_TRUE(d.gotowe());
        ASSERT_EQ(::kill(d.pid(), GetParam()), 0);
        EXPECT_EQ(d.kod(), 0);
        EXPECT_FALSE(QFile::exists(plik));
    }
}

// The program's own end runs instead of the default one, in the event loop, once per signal; a
// signal that came before the end was set runs it too, once.
TEST_P(SygnalZatrzymania, WlasneZakonczenieZamiastDomyslnego) {
    static int argc = 1;
    static char nazwa[] = "test_strazprogramu";
    static char* argv[] = {nazwa, nullptr};
    QCoreApplication app(argc, argv);
    StrazProgramu straz;
    QList<int> sygnaly;
    QObject::connect(&straz, &StrazProgramu::zatrzymanie, [&](int n) { sygnaly << n; });
    ASSERT_EQ(::raise(GetParam()), 0);
    EXPECT_TRUE(StrazProgramu::zatrzymany());
    QObject okno;
    int zamkniecia = 0;
    straz.zakonczPrzez(&okno, [&] { ++zamkniecia; });
    ASSERT_TRUE(czekajAz([&] { return zamkniecia > 0; }, 20000));
    // The default end did not run: a loop still runs until it is told to end.
    QEventLoop petla;
    QTimer::singleShot(0, &petla, [&] { petla.exit(7); });
    EXPECT_EQ(petla.exec(), 7);
    EXPECT_EQ(zamkniecia, 1);
    EXPECT_EQ(sygnaly, QList<int>{GetParam()});

    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_TRUE(czekajAz([&] { return zamkniecia == 2; }, 20000));
    EXPECT_EQ(sygnaly, (QList<int>{GetParam(), SIGHUP}));
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, SygnalZatrzymania, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : i.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });

namespace {
class TwardyKoniec : public ::testing::TestWithParam<int> {};
}  // namespace

// An end that cannot finish (its own close never ends, or the main thread never returns to an event
// loop) is cut short at the limit after the stop signal: the status says which signal, the system
// report says why, and the single-instance mark is free for the next start. An end that finishes in
// time is the orderly one, with no line.
TEST_P(TwardyKoniec, KonczyProcesPoLimicieGdyKoniecUtknie) {
    constexpr int LimitMs = 1500;
    for (const char* tryb : {"zawieszony", "zablokowany"}) {
        SCOPED_TRACE(tryb);
        QTemporaryDir tmp, dom;
        const QString plik = tmp.filePath("PavonaMutexQW.lock");
        Dziecko d(tryb, plik, dom.path(), LimitMs);
        ASSERT_TRUE(d.gotowe());
        QElapsedTimer czas;
        czas.start();
        ASSERT_EQ(::kill(d.pid(), GetParam()), 0);
        EXPECT_EQ(d.kod(), StrazProgramu::kodTwardegoKonca(GetParam()));
        EXPECT_GE(czas.elapsed(), LimitMs);
        const QString raport = Kodowanie::zPliku(tresc(dom.filePath("RaportSystem.txt")));
        EXPECT_EQ(raport.count(QString::fromUtf8("Koniec wymuszony: program nie zakończył się w ciągu 1.5 s od sygnału "
                                                 "zatrzymania\r\n")),
                  1)
            << raport.toStdString();
        EXPECT_EQ(sprobujWInnymProcesie(plik), 0);
    }
    QTemporaryDir tmp, dom;
    Dziecko d("program", tmp.filePath("PavonaMutexQW.lock"), dom.path(), 60000);
    ASSERT_TRUE(d.gotowe());
    ASSERT_EQ(::kill(d.pid(), GetParam()), 0);
    EXPECT_EQ(d.kod(), 0);
    EXPECT_FALSE(QFile::exists(dom.filePath("RaportSystem.txt")));
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, TwardyKoniec, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : i.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });
