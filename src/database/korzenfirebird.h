#pragma once
// The system's own Firebird root. Firebird 3's embedded engine runs in its default server mode
// (Super) and then locks a database file to one process; the monitoring program, the user
// administration program and the polling thread's connection must share one file. The root holds a
// "firebird.conf" with ServerMode = SuperClassic and links every other entry to the system's root,
// and the variable FIREBIRD names it before the client library is first used.
//
// Processes of SuperClassic that open one database file see each other only through their lock files,
// so every process of one user must use the same lock folder, whatever its own temporary folder
// (TMPDIR) is: two lock spaces on one file would let each change the file as if it were alone (a
// shutdown that must wait for the others would pass, pages would be written over each other). The lock
// folder, named by FIREBIRD_LOCK, is therefore "pavona-firebird-blokady-<user id>" at a fixed place, the
// system's temporary folder (P_tmpdir, not TMPDIR); the root may follow TMPDIR, as its content is the
// same for every process.
//
// The engine loads its plugins and reads its settings and aliases from the root, and keeps the state of
// every attachment in its lock files, so only this user may write to either: the root is
// "pavona-firebird-<user id>" in the temporary folder, and both are folders of this user with mode 0700
// in a folder that nobody else may change. Whatever else is found at either name (a link, a file, a
// folder of another user or one that others may write) is never followed or read: it is moved aside and
// the folder is built anew; when it cannot be, the database layer refuses to start the engine.

#include <QString>

namespace KorzenFirebird {
// Checks and builds the root and the lock folder at their places once per process and sets FIREBIRD
// and FIREBIRD_LOCK (whatever they said before); later calls return the root. Called by the database
// layer before its first call into the client library. Throws BladBazy when a folder cannot be made
// safe (the next call tries again).
QString przygotuj();
// The place of this user's root in the temporary folder (TMPDIR when set).
QString miejsce();
// The place of this user's lock folder in the system's temporary folder, the same for every process of
// the user whatever its TMPDIR.
QString miejsceBlokad();
// Checks the root at `folder` and builds or mends whatever is not as it should be: the folder itself
// and its entries. Safe when several processes do it at once. Throws BladBazy.
void zbuduj(const QString& folder);
// Checks the lock folder at `folder` (and the folder that holds it) and builds it anew when it is not
// this user's own with mode 0700; a sound one is kept as it is, with the lock files of the running
// engines. Safe when several processes do it at once. Throws BladBazy.
void zbudujBlokady(const QString& folder);
// The folder of the installed Firebird whose entries the root links.
QString korzenSystemowy();
}  // namespace KorzenFirebird
