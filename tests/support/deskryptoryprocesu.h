#pragma once
// The open descriptors of a running process as /proc lists them, for the tests of what a started
// program holds.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <sys/syscall.h>

// "3 -> /path" for each descriptor, in number order.
inline QStringList DeskryptoryProcesu(qint64 pid) {
    const QDir d(QStringLiteral("/proc/%1/fd").arg(pid));
    QList<int> numery;
    for (const QString& n : d.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) numery << n.toInt();
    std::sort(numery.begin(), numery.end());
    QStringList w;
    for (int n : numery) w << QStringLiteral("%1 -> %2").arg(n).arg(QFile::symLinkTarget(d.filePath(QString::number(n))));
    return w;
}

// The descriptors' numbers.
inline QList<int> NumeryDeskryptorow(const QStringList& deskryptory) {
    QList<int> w;
    for (const QString& d : deskryptory) w << d.section(QLatin1Char(' '), 0, 0).toInt();
    return w;
}

// The name of the file the process runs ("sleep").
inline QString ProgramProcesu(qint64 pid) {
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

// The descriptors of a `sleep` once it sleeps: a program just started is still loading its libraries
// and its locale's files, each held open for a moment; asleep it holds only what it kept.
inline QStringList DeskryptoryUspionego(qint64 pid) {
    const auto spi = [pid] {
        QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("nanosleep")) return true;
        QFile syscall(QStringLiteral("/proc/%1/syscall").arg(pid));
        if (!syscall.open(QIODevice::ReadOnly)) return false;
        const long numer = syscall.readAll().split(' ').value(0).toLong();
#ifdef SYS_nanosleep
        if (numer == SYS_nanosleep) return true;
#endif
        return numer == SYS_clock_nanosleep;
    };
    QElapsedTimer t;
    t.start();
    while (!(ProgramProcesu(pid) == QLatin1String("sleep") && spi()) && t.elapsed() < 10000) QThread::msleep(5);
    return DeskryptoryProcesu(pid);
}
