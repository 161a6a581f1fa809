/*
 * Turns the first command-line argument into two global log flags, one of which the trace writer
 * checks on each call, so trace lines sent before the switches are read depend on the flag's
 * earlier value.
 */
#include "blokstartowy.h"

#include "folderprogramu.h"
#include "wspolne.h"

#include <QFile>

void UstawPrzelacznikiStartu(const QStringList& argumenty) {
    Wspolne::LogRamek = false;
    Wspolne::LogStartu = false;
    // Element 0 is the program name; without a second element both flags stay off.
    if (argumenty.size() < 2) return;
    const QString pierwszy = argumenty[1].trimmed().toUpper();
    if (pierwszy == QLatin1String("/D")) {
        Wspolne::LogRamek = true;
    } else if (pierwszy == QLatin1String("/K")) {
        Wspolne::LogStartu = true;
        QFile::remove(FolderProgramu::plik(QStringLiteral("LogStart.txt")));
    }
}

void SladStartu(const QString& tekst) {
    if (!Wspolne::LogStartu) return;
    try {
        LogStart(LiniaLogu(tekst, QStringLiteral(" : ")));
    } catch (const std::exception&) {
        // the trace must never stop the start
    }
}
