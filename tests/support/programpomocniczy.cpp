#include "programpomocniczy.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

// The file's inode: a database rebuilt into a new file gets a new one.
ino_t NumerPliku(const QString& plik) {
    struct stat s = {};
    return ::stat(QFile::encodeName(plik).constData(), &s) == 0 ? s.st_ino : 0;
}

// A stand-in for the monitoring program that the repair program starts again: a script in `folder`
// that writes its arguments to "restart.txt" there. Its path.
QString ZastepczyProgramMonitorujacy(const QString& folder) {
    const QString program = QDir(folder).filePath(QStringLiteral("monitor.sh"));
    QFile s(program);
    if (!s.open(QIODevice::WriteOnly)) return {};
    s.write("#!/bin/sh\necho \"$@\" > '" + QFile::encodeName(QDir(folder).filePath(QStringLiteral("restart.txt"))) + "'\n");
    s.close();
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return program;
}

// What the stand-in was started with, empty before it ran.
QString ArgumentyRestartu(const QString& folder) {
    QFile f(QDir(folder).filePath(QStringLiteral("restart.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

