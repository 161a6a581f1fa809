// sendrix: sends the e-mail task files that the monitoring program leaves in "EMAIL_SENDER".
// The program folder is PAVONA_HOME when set, else the folder above this program's own. One sender
// runs at a time (a lock file in the task folder). "--raz" makes one pass and ends; otherwise the
// folder is looked at every few seconds until the program is stopped.

#include "folderprogramu.h"
#include "nadawcazadan.h"
#include "zadanieemail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
volatile std::sig_atomic_t koniec = 0;
void zatrzymaj(int) { koniec = 1; }
}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PAVONA_HOME")) {
        QDir d(QCoreApplication::applicationDirPath());
        d.cdUp();
        FolderProgramu::ustaw(d.absolutePath());
    }
    const bool raz = app.arguments().contains(QStringLiteral("--raz"));
    const QString folder = FolderZadanEmail();
    QLockFile blokada(folder + QStringLiteral("/.sendrix.lock"));
    if (!blokada.tryLock(0)) return 0;
    std::signal(SIGTERM, zatrzymaj);
    std::signal(SIGINT, zatrzymaj);
    const UstawieniaNadawcy u = CzytajUstawieniaNadawcy();
    do {
        WyslijZadania(folder, u);
        for (int i = 0; i < 50 && !koniec && !raz; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (!raz && !koniec);
    return 0;
}
