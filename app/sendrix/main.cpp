// sendrix: sends the e-mail task files that the monitoring program leaves in "EMAIL_SENDER".
// The program folder is PAVONA_HOME when set, else the folder above this program's own. One sender
// runs per folder at a time: a copy that finds an older one serving the folder ends at once, whatever
// became of the lock file in the task folder; a running copy that finds its lock file removed or
// replaced takes it back, or ends when another copy holds it. "--raz" makes one pass and ends; otherwise the
// folder is looked at every few seconds until the program is stopped: SIGTERM, SIGINT or SIGHUP
// ends it after the message being sent, at any stage. The first pass after a start tries every
// waiting file at once; later passes try a relay that failed only when its pause is over. What
// stops it otherwise is logged in "RaportSystem.txt" and ends it with status 1.

#include "folderprogramu.h"
#include "nadawcazadan.h"
#include "procesyprogramu.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zadanieemail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// The sender's own lines go to "RaportEMAIL.txt", or to standard error when it cannot be written; a
// log that cannot be written never stops it.
void loguj(const QString& tekst) {
    const QString linia = LiniaLogu(QStringLiteral("sendrix: ") + tekst);
    try {
        LogEmail(linia);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s\n", linia.toLocal8Bit().constData());
        std::fflush(stderr);
    }
}
}  // namespace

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
        // An older copy serving this folder may run without its lock file (removed while it ran): it
        // is looked for by its process before the lock is taken, so that no message goes out twice.
        const ProcesyProgramu::Proces ja = ProcesyProgramu::Ten();
        for (const ProcesyProgramu::Proces& p :
             ProcesyProgramu::Dzialajace(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), FolderProgramu::sciezka()))
            if (ProcesyProgramu::Starszy(p, ja)) return 0;
        // No event loop runs here: the loop asks for a stop between its steps.
        StrazProgramu straz(PlikBlokadyNadawcy(folder));
        if (straz.innaKopia()) return 0;
        UstawieniaNadawcy u = CzytajUstawieniaNadawcy();
        u.wszystkieTeraz = true;
        NadawcaZadan nadawca(folder);
        while (!StrazProgramu::zatrzymany()) {
            // The lock file cleaned away or replaced meanwhile: taken back, or this copy gives way.
            const JedynaInstancja::Odnowienie blokada = straz.odnowBlokade();
            if (blokada == JedynaInstancja::Odnowienie::Zajeta) {
                loguj(QStringLiteral("plik blokady %1 trzyma inna kopia programu; ta kończy pracę").arg(PlikBlokadyNadawcy(folder)));
                break;
            }
            if (blokada == JedynaInstancja::Odnowienie::Odzyskana)
                loguj(QStringLiteral("plik blokady %1 był usunięty lub podmieniony; blokada wzięta ponownie")
                          .arg(PlikBlokadyNadawcy(folder)));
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
