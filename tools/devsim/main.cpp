// pavona-devsim: serves simulated devices on a pseudo-terminal until interrupted.
//   pavona-devsim [--link PATH] [--script FILE]
// The script holds lines "REQUEST-PREFIX-HEX => ANSWER-HEX" ("#" starts a comment); an answer of
// "-" means silence. The slave path is printed and, with --link, made available as PATH.

#include "symulator.h"
#include "strazprogramu.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP end the loop below; the link is then removed.
    StrazProgramu straz;
    QString link, skrypt;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--link")) link = a[++i];
        else if (a[i] == QLatin1String("--script")) skrypt = a[++i];
    }
    devsim::Symulator sim;
    if (!skrypt.isEmpty()) {
        QFile f(skrypt);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(skrypt));
            return 2;
        }
        for (QByteArray linia : f.readAll().split('\n')) {
            linia = linia.trimmed();
            if (linia.isEmpty() || linia.startsWith('#')) continue;
            const int s = linia.indexOf("=>");
            if (s < 0) continue;
            const QByteArray zad = QByteArray::fromHex(linia.left(s).replace(' ', ""));
            const QByteArray odp = linia.mid(s + 2).trimmed();
            devsim::Odpowiedz o;
            if (odp == "-") o.cisza = true;
            else o.bajty = QByteArray::fromHex(QByteArray(odp).replace(' ', ""));
            sim.dodajRegule({devsim::ZaczynaSieOd(zad), [o](const QByteArray&) { return o; }, -1});
        }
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
    return 0;
}
