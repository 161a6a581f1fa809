#pragma once
// The system's own Firebird root. Firebird 3's embedded engine runs in its default server mode
// (Super) and then locks a database file to one process; the monitoring program, the user
// administration program and the polling thread's connection must share one file. The root holds a
// "firebird.conf" with ServerMode = SuperClassic and links every other entry to the system's root,
// and the variable FIREBIRD names it before the client library is first used. The engine's lock files
// go to the root's folder "blokady", named by FIREBIRD_LOCK, so the processes of one user that share a
// database share one lock space.
//
// The engine loads its plugins and reads its settings and aliases from the root, so only this user may
// write there: the root is "pavona-firebird-<user id>" in the system's temporary folder, a folder of
// this user with mode 0700 (and so is "blokady"). Whatever else is found at that name (a link, a
// file, a folder of another user or one that others may write) is never followed or read: it is moved
// aside and the root is built anew; when it cannot be, the database layer refuses to start the engine.

#include <QString>

namespace KorzenFirebird {
// Checks and builds the root at its place once per process and sets FIREBIRD and FIREBIRD_LOCK;
// later calls return the same folder. Called by the database layer before its first call into the
// client library. Throws BladBazy when the root cannot be made safe (the next call tries again).
QString przygotuj();
// The place of this user's root in the system's temporary folder.
QString miejsce();
// Checks the root at `folder` and builds or mends whatever is not as it should be: the folder itself,
// its entries and its lock folder. Safe when several processes do it at once. Throws BladBazy.
void zbuduj(const QString& folder);
// The folder of the installed Firebird whose entries the root links.
QString korzenSystemowy();
}  // namespace KorzenFirebird
