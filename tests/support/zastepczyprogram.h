#pragma once
// A stand-in for a sibling program that the monitoring program starts detached: a script that writes
// the arguments it was given, one per line, to "argumenty.txt" beside itself. The whole script is one
// builtin of its shell, no process of its own, so a loaded machine cannot hold it in a fork between
// two steps; the file exists empty for a moment before the one write, so a reader waits for both lines.

#include <QDir>
#include <QFile>
#include <QStringList>

// Writes a shell script to `plik`, executable by its owner; whether it could.
bool ZapiszSkrypt(const QString& plik, const QByteArray& tresc);

// Writes the stand-in to `plik`, executable; whether it could.
bool ZapiszZastepce(const QString& plik);

// A file's whole content, "" when it cannot be read (also for the files of /proc).
QByteArray TrescPlikuZastepcy(const QString& plik);

// What the stand-in in `folder` has written so far ("" before it ran).
QByteArray ZapisZastepcy(const QString& folder);

// Whether `zapis` holds all of `ile` arguments, each ended by its newline.
bool ZapisCaly(const QByteArray& zapis, int ile);

QStringList ArgumentyZapisu(const QByteArray& zapis);

// The stand-in's processes still running, with their state and where the kernel holds them: what a
// wait that ran out reports.
QString ProcesyZastepcy(const QString& plik);

// The processes running this executable file (a copy of a program is told apart from the program by
// its path), none when none runs.
QList<qint64> ProcesyPliku(const QString& program);
