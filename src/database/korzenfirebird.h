#pragma once
// The system's own Firebird root. Firebird 3's embedded engine runs in its default server mode
// (Super) and then locks a database file to one process; the monitoring program, the user
// administration program and the polling thread's connection must share one file. The root holds a
// "firebird.conf" with ServerMode = SuperClassic and links every other entry to the system's root,
// and the variable FIREBIRD names it before the client library is first used. All processes and
// tests use the same root: "pavona-firebird" in the system's temporary folder.
//
// SuperClassic gives every attachment a page cache of its own, 256 pages by default. Filling a
// database of readings keeps the current leaf of each sensor in both indexes of ODCZYTY in the cache;
// at 256 pages they are evicted and written again at every turn, and with forced writes each write
// waits for the disk. The root sets a larger cache: bench/database measures the sizes.

#include <QString>

namespace KorzenFirebird {
// Pages of the cache of each attachment of the embedded engine ("DefaultDbCachePages" of the root);
// with the shipped page size of 16 KiB that is 32 MiB per attachment at most, taken as pages are read.
inline constexpr int StronyPamieciPodrecznej = 2048;
// Creates the root when needed (safe when several processes do it at once) and sets FIREBIRD.
// Runs once per process; later calls return the same folder. Called by the database layer before
// its first call into the client library.
QString przygotuj();
// The folder of the installed Firebird whose entries the root links.
QString korzenSystemowy();
}  // namespace KorzenFirebird
