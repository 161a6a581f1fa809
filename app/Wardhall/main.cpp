// The user administration program. Started by the monitoring program with the access code and the
// connection string of its open database; it opens a connection of its own to that database, so both
// programs work on it at once.
//
// A stop signal of the system at any stage (the access refusal and other messages included) ends
// every running event loop, a message box's too, and the program ends as after any close, closing
// its connection; the database client library is kept from shutting the engine down by itself.
// A database it cannot open (the reason in "RaportSystem.txt") ends it with status 1 once its
// message is closed.

#include "administrator.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"
#include "wspolne.h"

#include <QApplication>

int main(int argc, char** argv) {
    try {
        QApplication app(argc, argv);
        // Before the first connection: the client library chains its own handlers to these.
        StrazProgramu straz;
        try {
            PolaczenieBazy::bezZamykaniaNaSygnal();
        } catch (const std::exception&) {
            // The database cannot be opened then either: that refusal logs the reason and ends the
            // program. Meanwhile a stop signal would end its connection under it.
        }
        QStringList argumenty = QCoreApplication::arguments();
        argumenty.removeFirst();
        std::unique_ptr<Wardhall::TFMain> okno = Wardhall::UruchomAdministratora(argumenty);
        if (!okno) return 0;
        const int wynik = StrazProgramu::zatrzymany() ? 0 : app.exec();
        return okno->bazaOtwarta() ? wynik : 1;
    } catch (const std::exception& e) {
        try {
            LogSystem(LiniaLogu(QStringLiteral("Wardhall: ") + QString::fromLocal8Bit(e.what())));
        } catch (const std::exception&) {
        }
        return 1;
    }
}
