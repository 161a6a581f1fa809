#pragma once
// The system's own Firebird root. Firebird 3's embedded engine runs in its default server mode
// (Super) and then locks a database file to one process; the monitoring program, the user
// administration program and the polling thread's connection must share one file. The root holds a
// "firebird.conf" with ServerMode = SuperClassic and links every other entry to the system's root,
// and the variable FIREBIRD names it before the client library is first used. All processes and
// tests use the same root: "pavona-firebird" in the system's temporary folder.

#include <QString>

namespace KorzenFirebird {
// Creates the root when needed (safe when several processes do it at once) and sets FIREBIRD.
// Runs once per process; later calls return the same folder. Called by the database layer before
// its first call into the client library.
QString przygotuj();
// The folder of the installed Firebird whose entries the root links.
QString korzenSystemowy();
}  // namespace KorzenFirebird
