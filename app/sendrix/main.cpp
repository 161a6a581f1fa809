// sendrix: sends the e-mail task files that the monitoring program leaves in "EMAIL_SENDER".
// The program folder is PAVONA_HOME when set, else the folder above this program's own. One sender
// runs at a time (a lock file in the task folder). "--raz" makes one pass and ends; otherwise the
// folder is looked at every few seconds until the program is stopped: SIGTERM, SIGINT or SIGHUP
// ends it after the message being sent, at any stage. The first pass after a start tries every
// waiting file at once; later passes try a relay that failed only when its pause is over. What
// stops it otherwise is logged in "RaportSystem.txt" and ends it with status 1.

#include "folderprogramu.h"
#include "nadawcazadan.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zadanieemail.h"

#include <QCoreApplication>
#include <QDir>

#include <chrono>
#include <thread>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PAVONA_HOME")) {
        QDir d(QCoreApplication::applicationDirPath());
        d.cdUp();
        FolderProgramu::ustaw(d.absolutePath());
    }
    const bool raz = app.arguments().contains(QStringLiteral("--raz"));
    try {
        const QString folder = FolderZadanEmail();
        // No event loop runs here: the loop asks for a stop between its steps.
        StrazProgramu straz(PlikBlokadyNadawcy(folder));
        if (straz.innaKopia()) return 0;
        UstawieniaNadawcy u = CzytajUstawieniaNadawcy();
        u.wszystkieTeraz = true;
        NadawcaZadan nadawca(folder);
        while (!StrazProgramu::zatrzymany()) {
            nadawca.przebieg(u);
            u.wszystkieTeraz = false;
            if (raz) break;
            for (int i = 0; i < 50 && !StrazProgramu::zatrzymany(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    } catch (const std::exception& e) {
        try {
            LogSystem(LiniaLogu(QStringLiteral("Sendrix: ") + QString::fromLocal8Bit(e.what())));
        } catch (const std::exception&) {
        }
        return 1;
    }
}
