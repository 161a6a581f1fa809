// The monitoring program's start-up block: the diagnostic switches of the command line, the single
// running instance on the workstation, the assembly of the long-lived objects (zlozenie.h), then the
// message loop.
//
// A stop signal of the system (kill, a service stop, a shutdown, Ctrl+C, a closed terminal) runs the
// main window's close without its question, and the program ends as after any close, releasing its
// single-instance mark. The database client library is kept from shutting the engine down on such a
// signal by itself, which would leave the program running without a database.

#include "blokstartowy.h"
#include "fmain.h"
#include "polaczeniebazy.h"
#include "wspolne.h"
#include "zlozenie.h"

#include <QApplication>

int main(int argc, char** argv) {
    QStringList argumenty;
    for (int i = 0; i < argc; ++i) argumenty << QString::fromLocal8Bit(argv[i]);
    UstawPrzelacznikiStartu(argumenty);
    JedynaInstancja instancja;
    if (instancja.zajeta()) return 0;
    QApplication app(argc, argv);
    // The program ends when the main window's close has run, whatever other window is still open.
    app.setQuitOnLastWindowClosed(false);
    // Before the first connection: the client library chains its own handlers to these.
    SygnalyZatrzymania sygnaly;
    try {
        PolaczenieBazy::bezZamykaniaNaSygnal();
    } catch (const std::exception& e) {
        // The program still runs; a stop signal would then end its connections under it.
        try {
            LogSystem(LiniaLogu(QString::fromUtf8(e.what()), QStringLiteral(":   ")));
        } catch (const std::exception&) {
        }
    }

    Zlozenie program;
    QObject::connect(&program.okno(), &TFMain::zamkniete, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&sygnaly, &SygnalyZatrzymania::zatrzymanie, &program.okno(), &TFMain::ZamknijNaSygnal);
    return app.exec();
}
