// hoardkit, the archiving program. Without arguments it makes the monthly archive when it is due
// (the monitoring program starts it so); "/K" opens its settings window instead. The program folder
// is PAVONA_HOME when set, else this program's own folder. Each of the two runs once at a time on
// the workstation (a lock file in the system's temporary folder); a second start while one runs
// ends at once. A stop signal of the system closes the window without saving, or rolls the running
// archive back, and the program ends in order.

#include "archiwumautomatyczne.h"
#include "fustawieniaarchiwum.h"
#include "konserwacja.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"
#include "wspolne.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {
void loguj(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}

int archiwizuj(QCoreApplication& app, StrazProgramu& straz) {
    PolaczenieBazy baza;
    try {
        baza.otworz(NazwaBazyTrybuBezposredniego());
    } catch (const BladBazy& b) {
        loguj(QStringLiteral("Archiwum automatyczne: ") + b.komunikat());
        return 1;
    }
    std::atomic<bool> stop{false};
    // The archive is one transaction: a stop ends the statement it runs, which rolls the whole back.
    QTimer przerwanie;
    QObject::connect(&przerwanie, &QTimer::timeout, &przerwanie, [&baza] { baza.przerwij(); });
    straz.zakonczPrzez(&przerwanie, [&] {
        stop = true;
        baza.przerwij();
        przerwanie.start(100);
    });
    int wynik = 1;
    std::unique_ptr<QThread> praca(QThread::create([&] {
        const ArchiwumAutomatyczne::Wynik w = ArchiwumAutomatyczne::Wykonaj(baza, &stop);
        wynik = w == ArchiwumAutomatyczne::Zrobione || w == ArchiwumAutomatyczne::NieNalezne ? 0 : 1;
    }));
    QObject::connect(praca.get(), &QThread::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    praca->start();
    app.exec();
    praca->wait();
    przerwanie.stop();
    baza.zamknij();
    return wynik;
}
}  // namespace

int main(int argc, char** argv) {
    const bool ustawienia = argc >= 2 && QString::fromLocal8Bit(argv[1]).trimmed().toUpper() == QLatin1String("/K");
    // The archive itself needs no screen.
    std::unique_ptr<QCoreApplication> app =
        ustawienia ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // Before the first connection: the client library chains its own handlers to these.
    StrazProgramu straz(StrazProgramu::plikWFolderzeTymczasowym(ustawienia ? QStringLiteral("HoardkitK") : QStringLiteral("Hoardkit")));
    try {
        PolaczenieBazy::bezZamykaniaNaSygnal();
    } catch (const std::exception&) {
        // A stop signal would then end the connection under the running archive.
    }
    if (straz.innaKopia()) return 0;
    if (ustawienia) {
        PokazUstawieniaArchiwum();
        return 0;
    }
    return archiwizuj(*app, straz);
}
