// pavona-modemsim: a GSM modem on a pseudo-terminal until interrupted.
//   pavona-modemsim [--link PATH] [--pin "SIM PIN"] [--no-echo]
// The slave path is printed and, with --link, made available as PATH. On exit the byte record is
// printed, one line per chunk: milliseconds, ">" to the modem or "<" from it, the bytes in hex.

#include "symulatorgsm.h"
#include "strazprogramu.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the loop below; the link is then removed.
    StrazProgramu straz;
    QString link;
    modemsim::SymulatorGSM sim;
    const QStringList a = app.arguments();
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--link") && i + 1 < a.size()) link = a[++i];
        else if (a[i] == QLatin1String("--pin") && i + 1 < a.size()) sim.ustawPin(a[++i]);
        else if (a[i] == QLatin1String("--no-echo")) sim.ustawEcho(false);
    }
    if (!link.isEmpty()) {
        ::unlink(link.toLocal8Bit().constData());
        if (::symlink(sim.sciezkaPortu().toLocal8Bit().constData(), link.toLocal8Bit().constData()) != 0) {
            std::perror("symlink");
            return 2;
        }
    }
    std::printf("%s\n", qPrintable(sim.sciezkaPortu()));
    std::fflush(stdout);
    while (!StrazProgramu::zatrzymany()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!link.isEmpty()) ::unlink(link.toLocal8Bit().constData());
    for (const auto& b : sim.zapis())
        std::printf("%lld %c %s\n", static_cast<long long>(b.ms), b.doModemu ? '>' : '<', b.dane.toHex(' ').constData());
    return 0;
}
