#pragma once
// Whether a child process already handles the stop signals (SIGTERM, SIGINT and SIGHUP), read from
// the kernel's own record of its caught signals: a test sends a signal only once the program can
// take it, never after a guessed pause.

#include "czekanie.h"

#include <QFile>
#include <QString>

#include <csignal>

bool ObslugujeSygnalyZatrzymania(qint64 pid);

// Waits (a bound against a hang only) until the process handles the stop signals.
bool CzekajNaObslugeSygnalow(qint64 pid, int msMax = 60000);
