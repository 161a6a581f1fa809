// mendwell, the repair program. "A" makes the daily backup of the main database; "O" with the
// monitoring program's path optimises the database at night (started by that program's close) and
// starts the program again. The program folder is PAVONA_HOME when set, else this program's own
// folder. Each of the two runs once at a time on the workstation (a lock file in the system's
// temporary folder); a second start while one runs ends at once. A stop signal of the system ends
// the running step and the program in order.

#include "blokstartowy.h"
#include "naprawabazy.h"
#include "polaczeniebazy.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QThread>

#include <atomic>
#include <memory>

namespace {
void loguj(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Before the first connection: the client library chains its own handlers to these.
    SygnalyZatrzymania sygnaly;
    try {
        PolaczenieBazy::bezZamykaniaNaSygnal();
    } catch (const std::exception&) {
        // A stop signal would then end the connections under the running step.
    }
    const QStringList argumenty = app.arguments().mid(1);
    const QString tryb = argumenty.value(0).trimmed().toUpper();
    if (tryb != QLatin1String("A") && !(tryb == QLatin1String("O") && argumenty.size() >= 2)) {
        loguj(QStringLiteral("Mendwell: nieznane polecenie ") + argumenty.join(QLatin1Char(' ')));
        return 2;
    }
    QLockFile blokada(QDir::temp().filePath(QStringLiteral("Mendwell") + tryb + QStringLiteral(".lock")));
    blokada.setStaleLockTime(0);  // a lock left by a crashed copy is taken over, never timed out
    if (!blokada.tryLock(0)) {
        loguj(QStringLiteral("Mendwell ") + tryb + QStringLiteral(": poprzednie uruchomienie jeszcze trwa"));
        return 0;
    }

    std::atomic<bool> stop{false};
    QObject::connect(&sygnaly, &SygnalyZatrzymania::zatrzymanie, &app, [&stop] { stop = true; });
    int wynik = 1;
    std::unique_ptr<QThread> praca(QThread::create([&] {
        if (tryb == QLatin1String("A"))
            wynik = KopiaDzienna(&stop).Wykonaj() == KopiaDzienna::Nieudana ? 1 : 0;
        else
            wynik = OptymalizacjaBazy(argumenty[1], &stop).Wykonaj();
    }));
    QObject::connect(praca.get(), &QThread::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    praca->start();
    app.exec();
    praca->wait();
    return wynik;
}
