#pragma once
// Whether a child process already handles the stop signals (SIGTERM, SIGINT and SIGHUP), read from
// the kernel's own record of its caught signals: a test sends a signal only once the program can
// take it, never after a guessed pause.

#include "czekanie.h"

#include <QFile>
#include <QString>

#include <csignal>

inline bool ObslugujeSygnalyZatrzymania(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linia : f.readAll().split('\n')) {
        if (!linia.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong maska = linia.mid(7).trimmed().toULongLong(&ok, 16);
        if (!ok) return false;
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            if (!(maska & (1ULL << (s - 1)))) return false;
        return true;
    }
    return false;
}

// Waits (a bound against a hang only) until the process handles the stop signals.
inline bool CzekajNaObslugeSygnalow(qint64 pid, int msMax = 60000) {
    return czekajAz([pid] { return ObslugujeSygnalyZatrzymania(pid); }, msMax);
}
