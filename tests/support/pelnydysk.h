#pragma once
// A real full file system for tests: a small tmpfs mounted in a user and mount namespace of a child
// process, so no root is needed and nothing outside the child sees it. Either a function of the test
// runs in a forked child (the libraries' writers), or a program runs under a wrapper command (the
// assembled programs). In both the tmpfs starts with the folder's files, and when the child ends its
// files are copied back over the folder (those it removed are removed), so the test sees what a full
// disk left.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace PelnyDysk {

// Empty when this machine lets a process make a user and mount namespace with a tmpfs; otherwise why
// not (for GTEST_SKIP).
QString niedostepny();

// Fills the file system holding `folder` to the last byte with the file "zapelnienie" there (a tmpfs
// gives freed space back at once, so removing it makes room again).
void zapelnij(const QString& folder);
inline const char* const kPlikZapelnienia = "zapelnienie";

// Runs `cialo` in a forked child with a tmpfs of `rozmiar` bytes on `folder` (an existing folder).
// Returns the function's result, or -1 when the child could not set up the namespace or died. The child
// must not wait for the parent's other threads.
int wDziecku(const QString& folder, qint64 rozmiar, const std::function<int()>& cialo);

// A wrapper for QProcess: runs `program` with `argumenty` with a tmpfs of `rozmiar` bytes on `folder`,
// filled before the start when `zapelnionyOdStartu`. SIGTERM, SIGINT and SIGHUP sent to the wrapper
// reach the program; the wrapper ends with the program's status once the files are copied back.
struct Polecenie {
    QString program;
    QStringList argumenty;
};
Polecenie polecenie(const QString& folder, qint64 rozmiar, const QString& program, const QStringList& argumenty,
                    bool zapelnionyOdStartu = false);

// The folder as a running wrapper's child sees it (its tmpfs), through /proc: a test fills it or reads
// its files while the program runs.
QString widok(qint64 pidWrappera, const QString& folder);

// Every regular file under `folder` (names relative to it) with its bytes, the filler left out.
QMap<QString, QByteArray> pliki(const QString& folder);

}  // namespace PelnyDysk
