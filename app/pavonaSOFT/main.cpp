// The monitoring program's start-up block: the diagnostic switches of the command line, the single
// running instance on the workstation, the assembly of the long-lived objects (zlozenie.h), then the
// message loop.
//
// A second start while a copy runs ends at once, without a window; it says why in one line of
// "RaportSystem.txt". A stop signal of the system (kill, a service stop, a shutdown, Ctrl+C, a
// closed terminal) runs the main window's close without its questions and boxes (their texts go to
// the system log), and the program ends as after any close, releasing its single-instance mark; a
// close that has not ended 15 seconds after the signal is cut short (status 128 + the signal's
// number, with a line in "RaportSystem.txt"). The database client library is kept from shutting
// the engine down on such a signal by itself, which would leave the program running without a
// database. A start that cannot open the database (the reason in "Errorlog.txt", and in
// "RaportSystem.txt" when the private Firebird root cannot be made safe), or that fails otherwise
// (logged there too), ends with status 1. An error that an event handler lets out is logged and the
// program goes on (aplikacjaprogramu.h).

#include "aplikacjaprogramu.h"
#include "blokstartowy.h"
#include "fmain.h"
#include "folderprogramu.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zlozenie.h"

namespace {
void loguj(const QString& tekst) { LogujSystem(tekst, QStringLiteral(":   ")); }

constexpr std::chrono::seconds LimitKoncaNaSygnal{15};
}  // namespace

int main(int argc, char** argv) {
    // A relative PAVONA_HOME is fixed against the folder the program was started from, before anything
    // else looks at it; the programs it starts get that absolute folder.
    FolderProgramu::sciezka();
    QStringList argumenty;
    for (int i = 0; i < argc; ++i) argumenty << QString::fromLocal8Bit(argv[i]);
    UstawPrzelacznikiStartu(argumenty);
    try {
        AplikacjaProgramu app(argc, argv);
        // The single-instance mark and the stop signals; before the first connection, since the client
        // library chains its own signal handlers to these.
        StrazProgramu straz(StrazProgramu::plikWFolderzeTymczasowym(QStringLiteral("PavonaMutexQW")));
        if (straz.innaKopia()) {
            straz.zapiszPowodKonca();
            return 0;
        }
        // Whatever the close meets, the program is gone this long after a stop signal: an unattended
        // restart finds the single-instance mark and the database's locks free.
        straz.twardyKoniecPo(LimitKoncaNaSygnal);
        // The program ends when the main window's close has run, whatever other window is still open.
        app.setQuitOnLastWindowClosed(false);
        try {
            PolaczenieBazy::bezZamykaniaNaSygnal();
        } catch (const std::exception& e) {
            // The program still runs (it shows why it cannot open its database and ends); a stop
            // signal would then end its connections under it.
            loguj(QString::fromUtf8(e.what()));
        }

        Zlozenie program;
        QObject::connect(&program.okno(), &TFMain::zamkniete, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        straz.zakonczPrzez(&program.okno(), [okno = &program.okno()] { okno->ZamknijNaSygnal(); });
        const int wynik = app.exec();
        return program.okno().BazaNieOtwarta ? 1 : wynik;
    } catch (const std::exception& e) {
        loguj(QString::fromUtf8(e.what()));
        return 1;
    }
}
