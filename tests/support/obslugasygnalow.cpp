/*
 * Reads the caught-signal mask from a process's /proc status and waits until all three stop
 * signals have handlers; a status that can't be read counts as not ready.
 */
#include "obslugasygnalow.h"

#include "czekanie.h"
#include <QFile>
#include <QString>
#include <csignal>

bool ObslugujeSygnalyZatrzymania(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linia : f.readAll().split('\n')) {
        if (!linia.startsWith("SigCgt:")) continue;
        bool ok = false;
        // The mask is hexadecimal with signal s at bit s-1: SIGHUP 0x1, SIGINT 0x2, SIGTERM
        // 0x4000, so 4003 passes and 4002 fails.
        const qulonglong maska = linia.mid(7).trimmed().toULongLong(&ok, 16);
        if (!ok) return false;
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            if (!(maska & (1ULL << (s - 1)))) return false;
        return true;
    }
    return false;
}

bool CzekajNaObslugeSygnalow(qint64 pid, int msMax) {
    return czekajAz([pid] { return ObslugujeSygnalyZatrzymania(pid); }, msMax);
}
