// The user administration program. Started by the monitoring program with the access code and the
// connection string of its open database; it opens a connection of its own to that database, so both
// programs work on it at once.
//
// A stop signal of the system at any stage (the access refusal and other messages included) ends
// every running event loop, a message box's too, and the program ends as after any close, closing
// its connection; the database client library is kept from shutting the engine down by itself.

#include "administrator.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Before the first connection: the client library chains its own handlers to these.
    StrazProgramu straz;
    try {
        PolaczenieBazy::bezZamykaniaNaSygnal();
    } catch (const std::exception&) {
        // The program still runs; a stop signal would then end its connection under it.
    }
    QStringList argumenty = QCoreApplication::arguments();
    argumenty.removeFirst();
    std::unique_ptr<Wardhall::TFMain> okno = Wardhall::UruchomAdministratora(argumenty);
    if (!okno || StrazProgramu::zatrzymany()) return 0;
    return app.exec();
}
