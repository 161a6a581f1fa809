// mendwell, the repair program. "A" makes the daily backup of the main database; "O" with the
// monitoring program's path optimises the database at night (started by that program's close) and
// starts the program again. The program folder is PAVONA_HOME when set, else this program's own
// folder. Each of the two runs once at a time on the workstation (a lock file in the system's
// temporary folder); a second start while one runs ends at once. A stop signal of the system ends
// the running step and the program in order. Whatever fails (a private Firebird root that cannot be
// made safe among others) is logged in "RaportSystem.txt" and ends the program with status 1; the
// optimisation still records the night and starts the monitoring program again.

#include "naprawabazy.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
void loguj(const QString& tekst) { LogujSystem(tekst); }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumenty = app.arguments().mid(1);
    const QString tryb = argumenty.value(0).trimmed().toUpper();
    const QString nazwa = QStringLiteral("Mendwell ") + tryb + QStringLiteral(": ");
    try {
        // Before the first connection: the client library chains its own handlers to these.
        StrazProgramu straz(tryb.isEmpty() ? QString() : StrazProgramu::plikWFolderzeTymczasowym(QStringLiteral("Mendwell") + tryb));
        QString bladKorzenia;
        try {
            PolaczenieBazy::bezZamykaniaNaSygnal();
        } catch (const BladBazy& b) {
            // No safe private root: no engine runs (a stop signal would also end the connections under
            // the running step).
            bladKorzenia = b.komunikat();
        }
        if (tryb != QLatin1String("A") && !(tryb == QLatin1String("O") && argumenty.size() >= 2)) {
            loguj(QStringLiteral("Mendwell: nieznane polecenie ") + argumenty.join(QLatin1Char(' ')));
            return 2;
        }
        if (straz.innaKopia()) {
            loguj(nazwa + QStringLiteral("poprzednie uruchomienie jeszcze trwa"));
            return 0;
        }
        if (!bladKorzenia.isEmpty()) {
            loguj(nazwa + bladKorzenia);
            // The optimisation still waits for the monitoring program, records the night and starts
            // the program again; its first step then fails the same way.
            if (tryb == QLatin1String("A")) return 1;
        }

        std::atomic<bool> stop{false};
        // A stop ends the running step; the end of the work then ends the loop.
        straz.zakonczPrzez(&app, [&stop] { stop = true; });
        int wynik = 1;
        std::unique_ptr<QThread> praca(QThread::create([&] {
            try {
                if (tryb == QLatin1String("A")) {
                    OptymalizacjaBazy::DokonczPrzerwanaPrzedKopia();
                    wynik = KopiaDzienna(&stop).Wykonaj() == KopiaDzienna::Nieudana ? 1 : 0;
                } else {
                    wynik = OptymalizacjaBazy(argumenty[1], &stop).Wykonaj();
                }
            } catch (const std::exception& e) {
                loguj(nazwa + QString::fromLocal8Bit(e.what()));
                wynik = 1;
            }
        }));
        QObject::connect(praca.get(), &QThread::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        praca->start();
        app.exec();
        praca->wait();
        return wynik;
    } catch (const std::exception& e) {
        loguj(nazwa + QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
