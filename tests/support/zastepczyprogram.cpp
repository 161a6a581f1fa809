#include "zastepczyprogram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool ZapiszSkrypt(const QString& plik, const QByteArray& tresc) {
    QFile s(plik);
    if (!s.open(QIODevice::WriteOnly)) return false;
    s.write("#!/bin/sh\n" + tresc);
    // Closing flushes the buffer, so a failed write shows in error() only from here on; Linux also
    // refuses to execute a file still open for writing.
    s.close();
    return s.error() == QFileDevice::NoError &&
           s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool ZapiszZastepce(const QString& plik) {
    return ZapiszSkrypt(plik, "printf '%s\\n' \"$@\" > \"${0%/*}/argumenty.txt\"\n");
}

QByteArray TrescPlikuZastepcy(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ZapisZastepcy(const QString& folder) {
    return TrescPlikuZastepcy(QDir(folder).filePath(QStringLiteral("argumenty.txt")));
}

bool ZapisCaly(const QByteArray& zapis, int ile) { return zapis.count('\n') >= ile && zapis.endsWith('\n'); }

// Empty arguments are dropped, so the list can be shorter than the count of newlines.
QStringList ArgumentyZapisu(const QByteArray& zapis) {
    return QString::fromUtf8(zapis).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ProcesyZastepcy(const QString& plik) {
    QStringList opis;
    const QByteArray nazwa = QFile::encodeName(plik);
    const auto tresc = TrescPlikuZastepcy;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0) continue;
        const QString d = QStringLiteral("/proc/") + pid;
        if (!tresc(d + QStringLiteral("/cmdline")).contains(nazwa)) continue;
        // The process name in parentheses may itself hold a parenthesis, so the last one is
        // sought: in "42 (sh) S 1" the state S stands two places after it. A process that has
        // ended meanwhile gives an empty state.
        const QByteArray stat = tresc(d + QStringLiteral("/stat"));
        opis << pid + QStringLiteral(" state ") + QString::fromLatin1(stat.mid(stat.lastIndexOf(')') + 2, 1)) +
                    QStringLiteral(" wchan ") + QString::fromLatin1(tresc(d + QStringLiteral("/wchan")));
    }
    return opis.isEmpty() ? QStringLiteral("no stand-in running") : QStringLiteral("stand-in: ") + opis.join(QStringLiteral("; "));
}

QList<qint64> ProcesyPliku(const QString& program) {
    QList<qint64> w;
    const QString cel = QFileInfo(program).canonicalFilePath();
    // No such file: no process runs it (an empty path would match every process whose file is gone).
    if (cel.isEmpty()) return w;
    for (const QString& nazwa : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool liczba = false;
        const qint64 pid = nazwa.toLongLong(&liczba);
        if (liczba && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == cel) w << pid;
    }
    return w;
}
