// The running copies of a program found by their processes, whatever became of their lock files: a
// process counts for the program folder it serves (its PAVONA_HOME, taken against its working folder,
// else the folder above its executable's), also once its executable was removed; another folder's
// copy, another program and this process do not; of two copies the one started first is the older.

#include "procesyprogramu.h"

#include "czekanie.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// A stand-in of the program: the system's sleep under the program's name in "EMAIL_SENDER".
class Kopia {
public:
    Kopia(const QString& program, const QString& katalogRoboczy, const QString& dom = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("PAVONA_HOME");
        if (!dom.isEmpty()) env.insert("PAVONA_HOME", dom);
        p_.setProcessEnvironment(env);
        p_.setWorkingDirectory(katalogRoboczy);
        p_.start(program, {"60"});
        p_.waitForStarted(60000);
    }
    ~Kopia() {
        p_.kill();
        p_.waitForFinished(10000);
    }
    qint64 pid() const { return p_.processId(); }

private:
    QProcess p_;
};

QList<qint64> pidy(const QList<ProcesyProgramu::Proces>& p) {
    QList<qint64> w;
    for (const ProcesyProgramu::Proces& x : p) w << x.pid;
    std::sort(w.begin(), w.end());
    return w;
}
}  // namespace

TEST(ProcesyProgramu, KopieFolderuPoProcesieNieInne) {
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("program"), inny = tmp.filePath("program/inny");
    ASSERT_TRUE(QDir().mkpath(folder + "/EMAIL_SENDER"));
    ASSERT_TRUE(QDir().mkpath(inny));
    const QString program = folder + "/EMAIL_SENDER/sendrix";
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString obcy = folder + "/EMAIL_SENDER/sleep";
    ASSERT_TRUE(QFile::copy("/bin/sleep", obcy));
    ASSERT_TRUE(QFile::setPermissions(obcy, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    Kopia pierwsza(program, folder);
    Kopia obcyProgram(obcy, folder);
    // Its folder given as PAVONA_HOME, relative to its working folder.
    Kopia innegoFolderu(program, folder, "inny");
    ASSERT_GT(pierwsza.pid(), 0);
    ASSERT_GT(innegoFolderu.pid(), 0);
    EXPECT_EQ(pidy(ProcesyProgramu::Dzialajace("sendrix", folder)), QList<qint64>({pierwsza.pid()}));
    EXPECT_EQ(pidy(ProcesyProgramu::Dzialajace("sendrix", inny)), QList<qint64>({innegoFolderu.pid()}));
    EXPECT_TRUE(ProcesyProgramu::Dzialajace("sendrix", tmp.path()).isEmpty());

    // A second copy of the folder is younger; this process is never among them.
    auto druga = std::make_unique<Kopia>(program, folder + "/EMAIL_SENDER");
    QList<ProcesyProgramu::Proces> obie = ProcesyProgramu::Dzialajace("sendrix", folder);
    ASSERT_EQ(obie.size(), 2);
    const ProcesyProgramu::Proces a = obie[0].pid == pierwsza.pid() ? obie[0] : obie[1];
    const ProcesyProgramu::Proces b = obie[0].pid == pierwsza.pid() ? obie[1] : obie[0];
    EXPECT_GT(a.start, 0u);
    EXPECT_TRUE(ProcesyProgramu::Starszy(a, b));
    EXPECT_FALSE(ProcesyProgramu::Starszy(b, a));
    // This process started them.
    EXPECT_TRUE(ProcesyProgramu::Starszy(ProcesyProgramu::Ten(), a));
    druga.reset();

    // The executable removed while it runs (an update, a clean-up): still found.
    ASSERT_TRUE(QFile::remove(program));
    EXPECT_EQ(pidy(ProcesyProgramu::Dzialajace("sendrix", folder)), QList<qint64>({pierwsza.pid()}));
}
