#include "innyuzytkownik.h"

#include "czasodpowiedzi.h"
#include "procesdziecka.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <unistd.h>

namespace InnyUzytkownik {
namespace {
// In a child: drops to the ordinary user for good. False when the system refuses.
bool porzucRoota() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(Gid, Gid, Gid) == 0 && ::setresuid(Uid, Uid, Uid) == 0 &&
           ::geteuid() == Uid;
}
}  // namespace

bool jestRoot() { return ::geteuid() == 0; }

QString niedostepny() {
    static const QString powod = [] {
        if (!jestRoot()) return QString();
        // The child works in folders under the temporary folder and may run this program again: both
        // must be reachable by the user (a private temporary folder, or a checkout in root's home, is not).
        const QByteArray tmp = QFile::encodeName(QDir::tempPath());
        const QByteArray program = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
        switch (ProcesDziecka::wykonaj([&] {
            if (!porzucRoota()) return 1;
            if (::access(tmp.constData(), X_OK) != 0) return 2;
            if (::access(program.constData(), X_OK) != 0) return 3;
            return 0;
        })) {
        case 0:
            return QString();
        case ProcesDziecka::BezDziecka:
            return QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
        case 2:
            return QStringLiteral("user %1 cannot reach the temporary folder %2").arg(Uid).arg(QDir::tempPath());
        case 3:
            return QStringLiteral("user %1 cannot run the test program %2").arg(Uid).arg(QFile::decodeName(program));
        default:
            return QStringLiteral("the system does not let root's child drop to user %1").arg(Uid);
        }
    }();
    return powod;
}

int wDziecku(const QString& folder, const std::function<int()>& cialo) {
    if (jestRoot() && ::chown(QFile::encodeName(folder).constData(), Uid, Gid) != 0) return -1;
    const int wynik = ProcesDziecka::wykonaj([&] { return porzucRoota() ? cialo() : 255; });
    return wynik < 0 ? -1 : wynik;
}

int powtorzTest(const std::function<void(const QString&, QProcessEnvironment&)>& przygotuj) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return -1;
    QTemporaryDir folder;
    if (!folder.isValid()) return -1;
    if (jestRoot() && ::chown(QFile::encodeName(folder.path()).constData(), Uid, Gid) != 0) return -1;
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("TMPDIR"), folder.path());
    srodowisko.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    srodowisko.insert(QStringLiteral("HOME"), folder.path());
    if (przygotuj) przygotuj(folder.path(), srodowisko);
    QProcess p;
    p.setProcessEnvironment(srodowisko);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setWorkingDirectory(folder.path());
    p.setChildProcessModifier([] {
        if (!porzucRoota()) ::_exit(255);
    });
    p.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
            {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                          QString::fromUtf8(test->name()))});
    // A whole test case of the assembled program: its start and its database engine, on a machine as
    // loaded as the stage says.
    if (!p.waitForStarted(CzasOdpowiedzi(10000))) return -1;
    if (!p.waitForFinished(CzasOdpowiedzi(300000))) {
        p.kill();
        p.waitForFinished(CzasOdpowiedzi(10000));
        return -1;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 255) return -1;
    return p.exitCode();
}

}  // namespace InnyUzytkownik
