#include "blokstartowy.h"

#include "folderprogramu.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>

void UstawPrzelacznikiStartu(const QStringList& argumenty) {
    Wspolne::LogRamek = false;
    Wspolne::LogStartu = false;
    if (argumenty.size() < 2) return;
    const QString pierwszy = argumenty[1].trimmed().toUpper();
    if (pierwszy == QLatin1String("/D")) {
        Wspolne::LogRamek = true;
    } else if (pierwszy == QLatin1String("/K")) {
        Wspolne::LogStartu = true;
        QFile::remove(FolderProgramu::plik(QStringLiteral("LogStart.txt")));
    }
}

JedynaInstancja::JedynaInstancja()
    : blokada_(std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("PavonaMutexQW.lock")))) {
    blokada_->setStaleLockTime(0);  // a lock left by a crashed copy is taken over, never timed out
    zajeta_ = !blokada_->tryLock(0);
}

void SladStartu(const QString& tekst) {
    if (!Wspolne::LogStartu) return;
    try {
        LogStart(LiniaLogu(tekst, QStringLiteral(" : ")));
    } catch (const std::exception&) {
        // the trace must never stop the start
    }
}
