#pragma once
// Firebird's own tools (gbak for backups and restores, fbsvcmgr for the services of a database) run as
// child processes, so a long step can be stopped at any moment: on a stop request or when its time is
// up the tool is killed and its half-made file is removed by the caller. The administrator's name and
// password go to the tool through its environment (ISC_USER, ISC_PASSWORD), never on its command line.
//
// A connection string of the system selects how the tool reaches the database: "embedded:<path>" the
// file itself, through the embedded engine of the system's private Firebird root; anything else
// ("localhost:<path>", "server/3051:<path>") the server named in it.

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>

namespace NarzedziaFirebird {

// When a tool must stop: the deadline passes or the flag is raised (a stop signal).
struct Przerwanie {
    QDeadlineTimer termin = QDeadlineTimer(QDeadlineTimer::Forever);
    const std::atomic<bool>* stop = nullptr;
    // A tool that writes a file out of a server's database (a backup) is outside the guard of this
    // layer's calls (strazwywolan.h) and would wait for a silent server as long as its connection
    // lives. Its file shows its progress: when the file has not grown for `bezPostepu` and a fresh
    // attach to the server fails too, the server is silent and the tool is ended. A server that
    // answers is never taken for silent, however slow the tool: the file is looked at for another
    // bound. Nothing of this for the embedded engine, nor without a file or a bound.
    QString plikPostepu;
    std::chrono::milliseconds bezPostepu{0};
    bool nastapilo() const { return termin.hasExpired() || (stop && stop->load()); }
};

struct Wynik {
    bool ok = false;
    // The tool's own output on failure (or why it did not run), for the system log.
    QString komunikat;
};

// The connection string names a database of the embedded engine.
bool Wbudowana(const QString& polaczenie);
// The database as the tools name it: the bare path, or "server:path" as it stands.
QString NazwaDlaNarzedzi(const QString& polaczenie);
// The services manager of the database's engine: "service_mgr", or "server:service_mgr".
QString MenedzerUslug(const QString& polaczenie);
// The path of the file on the machine that holds it (after "server:" for a server database).
QString SciezkaPliku(const QString& polaczenie);

// Runs one tool (gbak, fbsvcmgr) with the arguments and waits for its end or for the interruption.
// The tool inherits no descriptor of this process but its standard input, output and error
// (procesypotomne.h).
Wynik Uruchom(const QString& narzedzie, const QStringList& argumenty, const QString& polaczenie, const Przerwanie& p);

// An online backup of the database into the file (gbak through the client: the file is written here,
// also for a server database).
Wynik Kopia(const QString& polaczenie, const QString& plik, const Przerwanie& p);
// Restores the backup file into a new database file of the embedded engine.
Wynik Odtworz(const QString& plikKopii, const QString& sciezkaBazy, const Przerwanie& p);
// Single-user shutdown of a database of the embedded engine, refused while anything is attached to it
// (the engine checks every process). Afterwards one attachment at a time is admitted, the first
// taker's, until PrzywrocDoPracy.
Wynik ZamknijWylacznie(const QString& sciezkaBazy, const Przerwanie& p);
// Brings a shut-down database online again.
Wynik PrzywrocDoPracy(const QString& sciezkaBazy, const Przerwanie& p);
// A sweep of the database through the services manager of its engine.
Wynik Porzadkuj(const QString& polaczenie, const Przerwanie& p);

}  // namespace NarzedziaFirebird
