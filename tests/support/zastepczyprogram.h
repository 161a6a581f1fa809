#pragma once
// A stand-in for a sibling program that the monitoring program starts detached: a script that writes
// the arguments it was given, one per line, to "argumenty.txt" beside itself. The whole script is one
// builtin of its shell, no process of its own, so a loaded machine cannot hold it in a fork between
// two steps; the file exists empty for a moment before the one write, so a reader waits for both lines.

#include <QDir>
#include <QFile>
#include <QStringList>

// Writes a shell script to `plik`, executable by its owner; whether it could.
inline bool ZapiszSkrypt(const QString& plik, const QByteArray& tresc) {
    QFile s(plik);
    if (!s.open(QIODevice::WriteOnly)) return false;
    s.write("#!/bin/sh\n" + tresc);
    s.close();
    return s.error() == QFileDevice::NoError &&
           s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Writes the stand-in to `plik`, executable; whether it could.
inline bool ZapiszZastepce(const QString& plik) {
    return ZapiszSkrypt(plik, "printf '%s\\n' \"$@\" > \"${0%/*}/argumenty.txt\"\n");
}

// A file's whole content, "" when it cannot be read (also for the files of /proc).
inline QByteArray TrescPlikuZastepcy(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the stand-in in `folder` has written so far ("" before it ran).
inline QByteArray ZapisZastepcy(const QString& folder) {
    return TrescPlikuZastepcy(QDir(folder).filePath(QStringLiteral("argumenty.txt")));
}

// Whether `zapis` holds all of `ile` arguments, each ended by its newline.
inline bool ZapisCaly(const QByteArray& zapis, int ile) { return zapis.count('\n') >= ile && zapis.endsWith('\n'); }

inline QStringList ArgumentyZapisu(const QByteArray& zapis) {
    return QString::fromUtf8(zapis).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The stand-in's processes still running, with their state and where the kernel holds them: what a
// wait that ran out reports.
inline QString ProcesyZastepcy(const QString& plik) {
    QStringList opis;
    const QByteArray nazwa = QFile::encodeName(plik);
    const auto tresc = TrescPlikuZastepcy;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0) continue;
        const QString d = QStringLiteral("/proc/") + pid;
        if (!tresc(d + QStringLiteral("/cmdline")).contains(nazwa)) continue;
        const QByteArray stat = tresc(d + QStringLiteral("/stat"));
        opis << pid + QStringLiteral(" state ") + QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2, 1)) +
                    QStringLiteral(" wchan ") + QString::fromLatin1(tresc(d + QStringLiteral("/wchan")));
    }
    return opis.isEmpty() ? QStringLiteral("no stand-in running") : QStringLiteral("stand-in: ") + opis.join(QStringLiteral("; "));
}
