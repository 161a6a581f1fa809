// hoardkit, the archiving program. Without arguments it makes the monthly archive when it is due
// (the monitoring program starts it so); "/K" opens its settings window instead. The program folder
// is PAVONA_HOME when set, else this program's own folder. Each of the two runs once at a time on
// the workstation (a lock file in the system's temporary folder); a second start while one runs
// ends at once. A stop signal of the system closes the window without saving, or rolls the running
// archive back, and the program ends in order. A failed archive, and settings that are there but cannot
// be read (their reason in "RaportSystem.txt"), end the program with status 1.

#include "archiwumautomatyczne.h"
#include "fustawieniaarchiwum.h"
#include "konserwacja.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zegar.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {
void loguj(const QString& tekst) { LogujSystem(tekst); }

int archiwizuj(QCoreApplication& app, StrazProgramu& straz) {
    const ArchiwumAutomatyczne::Ustawienia ustawienia = ArchiwumAutomatyczne::Ustawienia::czytaj();
    // Settings that cannot be read say nothing of whether the archive is due: no archive, and a failure,
    // not "not due". The file is left as it is (nothing is recorded in it).
    if (!ustawienia.nieczytelny.isEmpty()) {
        loguj(QStringLiteral("Archiwum automatyczne nie zostało wykonane: nie można odczytać pliku %1 (%2)")
                  .arg(QDir::toNativeSeparators(ArchiwumAutomatyczne::Ustawienia::sciezka()), ustawienia.nieczytelny));
        return 1;
    }
    if (!ArchiwumAutomatyczne::Nalezne(ustawienia, Zegar::teraz())) return 0;
    PolaczenieBazy baza;
    try {
        baza.otworz(NazwaBazyTrybuBezposredniego());
    } catch (const BladBazy& b) {
        // A private Firebird root that cannot be made safe ends here too, with its reason.
        ArchiwumAutomatyczne::OdnotujNieudane(b.komunikat());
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
        try {
            const ArchiwumAutomatyczne::Wynik w = ArchiwumAutomatyczne::Wykonaj(baza, &stop);
            wynik = w == ArchiwumAutomatyczne::Zrobione || w == ArchiwumAutomatyczne::NieNalezne ? 0 : 1;
        } catch (const std::exception& e) {
            ArchiwumAutomatyczne::OdnotujNieudane(QString::fromLocal8Bit(e.what()));
        }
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
    try {
        // The archive itself needs no screen.
        std::unique_ptr<QCoreApplication> app =
            ustawienia ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
        // Before the first connection: the client library chains its own handlers to these.
        StrazProgramu straz(StrazProgramu::plikWFolderzeTymczasowym(ustawienia ? QStringLiteral("HoardkitK") : QStringLiteral("Hoardkit")));
        try {
            PolaczenieBazy::bezZamykaniaNaSygnal();
        } catch (const BladBazy&) {
            // No safe private root: the archive's connection then fails with the reason, which is
            // logged there; the settings window needs no engine.
        }
        if (straz.innaKopia()) return 0;
        if (ustawienia) {
            PokazUstawieniaArchiwum();
            return 0;
        }
        return archiwizuj(*app, straz);
    } catch (const std::exception& e) {
        loguj(QStringLiteral("Hoardkit: ") + QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
