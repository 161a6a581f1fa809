#pragma once
// The running copies of a program of this system that serve one program folder, found by their
// processes (/proc), not by a lock file: a lock file can be removed or replaced by anyone who cleans
// the folder while its holder runs on. A process counts when its executable has the program's file
// name and its program folder is the one asked for: its PAVONA_HOME when its environment sets one
// (taken against its working folder), else the folder above its executable's, as the programs
// themselves choose it. Only the processes this user may look into are seen.

#include <QList>
#include <QString>

namespace ProcesyProgramu {
struct Proces {
    qint64 pid = 0;
    // When it started, in the system's clock ticks since boot: which of two copies is the older.
    qulonglong start = 0;
};

// The running copies of `nazwaPliku` (a file name without folder, "sendrix") serving `folder`,
// this process left out.
QList<Proces> Dzialajace(const QString& nazwaPliku, const QString& folder);

// This process as Dzialajace() gives it.
Proces Ten();

// Whether `a` started before `b` (the process number breaks a tie of the same tick).
bool Starszy(const Proces& a, const Proces& b);
}  // namespace ProcesyProgramu
