#pragma once
// The programs this system's programs start (the e-mail sender, the repair and archiving programs, the
// user administration, the monitoring program started again after an optimisation, Firebird's tools,
// the desktop's opener of addresses and documents)
// hold nothing of their starter. A child inherits every descriptor its parent has not marked
// close-on-exec: the open database file and the embedded engine's lock files, the sockets to a
// database server. A sender that outlives the program would keep them (the server keeps the dead
// program's attachment and its transaction, the engine's file locks stay), and so would the program
// the repair program starts again, for months. So every descriptor from 3 up is marked close-on-exec
// in the child just before its exec; only standard input, output and error pass to the program, and
// it opens what it needs itself.
//
// Qt 6.4 has no setting for this, and QProcess::startDetached runs no child-process modifier, hence a
// detached start of our own. A QProcess started the ordinary way takes BezDziedziczenia as its
// modifier. Either way the pipe that reports a failed exec to the starter is close-on-exec already and
// stays open until the exec, so a program that cannot be run is still reported as not started.

#include <QString>
#include <QStringList>

class QUrl;

namespace ProcesyPotomne {
// For a child between fork and exec (QProcess::setChildProcessModifier): every descriptor from 3 up is
// made close-on-exec. Async-signal-safe: no allocation, no lock.
void BezDziedziczenia() noexcept;

// Starts the program as QProcess::startDetached does (a session of its own, not a child of this
// process, the working folder `folder` when not empty, this process's environment with PAVONA_HOME set
// to the absolute program folder (FolderProgramu::sciezka), standard input,
// output and error shared, SIGPIPE at its default, no signal blocked), but inheriting no other
// descriptor. False when it could not be started, the exec's failure included; `blad` (may be null)
// then gets why. `pid` (may be null) gets the started program's process id.
bool UruchomOdlaczony(const QString& program, const QStringList& argumenty, const QString& folder = QString(),
                      qint64* pid = nullptr, QString* blad = nullptr);

// Opens an address or a document with the desktop's program for it, as QDesktopServices::openUrl
// does (through xdg-open), but through the start above: the opener, and the browser or viewer it
// starts, hold nothing of this process. False when the opener could not be started; `blad` then says why.
bool OtworzAdres(const QUrl& adres, QString* blad = nullptr);
}  // namespace ProcesyPotomne
