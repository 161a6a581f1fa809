/*
 * Turns a connection string into the names Firebird's command-line tools expect and runs those
 * tools as child processes. The operations at the end build an argument list and hand it to
 * Uruchom, which prepares the environment, starts the tool and reports the outcome as a Wynik. Its
 * loop waits in steps of 100 ms, gathering output and looking at the stop conditions and, for a
 * watched server database, at the progress file. The connection string given beside the arguments
 * decides about the password and the watching, so it must agree with the database they name.
 */
#include "narzedziafirebird.h"

#include "korzenfirebird.h"
#include "polaczeniebazy.h"
#include "procesypotomne.h"
#include "strazwywolan.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace NarzedziaFirebird {
namespace {
// A path on the server side starts after the first colon ("server:path", "server/3051:path").
qsizetype koniecSerwera(const QString& polaczenie) { return polaczenie.indexOf(QLatin1Char(':')); }

// Keeps the last six lines for a one-line message: of nine lines, mid(3) takes the fourth to the
// ninth; with six or fewer the start is held at 0.
QString ostatnieLinie(const QByteArray& wyjscie) {
    QStringList linie = QString::fromLocal8Bit(wyjscie).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : linie) l = l.trimmed();
    // A line of spaces or a lone carriage return becomes empty only by the trimming, so
    // SkipEmptyParts alone would let it take one of the six places.
    linie.removeAll(QString());
    return linie.mid(std::max<qsizetype>(0, linie.size() - 6)).join(QStringLiteral(" | "));
}
}  // namespace

// sciezkaKlienta cuts off a leading "embedded:" in any letter case and returns other strings
// unchanged, so a difference means the prefix was there.
bool Wbudowana(const QString& polaczenie) { return PolaczenieBazy::sciezkaKlienta(polaczenie) != polaczenie; }

QString NazwaDlaNarzedzi(const QString& polaczenie) { return PolaczenieBazy::sciezkaKlienta(polaczenie); }

QString MenedzerUslug(const QString& polaczenie) {
    if (Wbudowana(polaczenie)) return QStringLiteral("service_mgr");
    const qsizetype k = koniecSerwera(polaczenie);
    // For "server/3051:/d/b.fdb" the colon is at 11, left(12) keeps "server/3051:" and the result
    // is "server/3051:service_mgr". Without a colon, or with one at the very start, the bare name
    // is returned.
    return (k > 0 ? polaczenie.left(k + 1) : QString()) + QStringLiteral("service_mgr");
}

QString SciezkaPliku(const QString& polaczenie) {
    if (Wbudowana(polaczenie)) return NazwaDlaNarzedzi(polaczenie);
    const qsizetype k = koniecSerwera(polaczenie);
    // The first colon divides, so a later one stays in the path: "server:C:/b.fdb" gives
    // "C:/b.fdb".
    return k > 0 ? polaczenie.mid(k + 1) : polaczenie;
}

Wynik Uruchom(const QString& narzedzie, const QStringList& argumenty, const QString& polaczenie, const Przerwanie& p) {
    const QString program = QStandardPaths::findExecutable(narzedzie);
    if (program.isEmpty()) return {false, QStringLiteral("Brak programu ") + narzedzie};
    // The embedded engine of the tool reads the system's private root, as this process does; without
    // a safe one the tool does not run.
    try {
        KorzenFirebird::przygotuj();
    } catch (const BladBazy& b) {
        return {false, b.komunikat()};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    if (Wbudowana(polaczenie))
        env.remove(QStringLiteral("ISC_PASSWORD"));
    else
        env.insert(QStringLiteral("ISC_PASSWORD"), PolaczenieBazy::hasloAdministratora());
    QProcess proces;
    proces.setProcessEnvironment(env);
    proces.setProcessChannelMode(QProcess::MergedChannels);
    // A tool that asks a question reads end of file here instead of waiting for an answer nobody
    // gives.
    proces.setStandardInputFile(QProcess::nullDevice());
    // The tool holds none of this process's files and connections.
    proces.setChildProcessModifier(&ProcesyPotomne::BezDziedziczenia);
    proces.start(program, argumenty);
    if (!proces.waitForStarted(30000)) return {false, QStringLiteral("Nie uruchomiono programu ") + narzedzie};
    const bool pilnujPostepu = !p.plikPostepu.isEmpty() && p.bezPostepu.count() > 0 && !Wbudowana(polaczenie);
    // QFileInfo gives size 0 for a file not there yet, so with -1 the first look counts as a
    // change and sets the baseline.
    qint64 rozmiar = -1;
    QElapsedTimer odZmiany;  // since the file last grew, or the server last answered
    odZmiany.start();
    // Unlike odZmiany, not restarted when the server answers, so the error tells the whole time
    // without growth, which may span several bounds.
    QElapsedTimer odWzrostu;
    odWzrostu.start();
    std::unique_ptr<StrazWywolan::SprawdzenieSerwera> sprawdzenie;
    // Waits for the killed tool to end, up to 30 s, so that it no longer writes its file when the
    // caller gets the result.
    const auto zakoncz = [&proces] {
        proces.kill();
        proces.waitForFinished(30000);
    };
    QByteArray wyjscie;
    while (!proces.waitForFinished(100)) {
        wyjscie += proces.readAll();
        // waitForFinished returns false for a process that has already finished too; without this
        // check the loop could go on after the tool's end.
        if (proces.state() == QProcess::NotRunning) break;
        if (p.nastapilo()) {
            zakoncz();
            return {false, narzedzie + (p.termin.hasExpired() ? QStringLiteral(": przekroczony czas") : QStringLiteral(": przerwano"))};
        }
        if (!pilnujPostepu) continue;
        const qint64 r = QFileInfo(p.plikPostepu).size();
        if (r != rozmiar) {
            rozmiar = r;
            odZmiany.restart();
            odWzrostu.restart();
            sprawdzenie.reset();
        } else if (sprawdzenie) {
            const std::optional<bool> odpowiada = sprawdzenie->odpowiedz();
            // No answer yet: the check is polled, not waited for, so a stop request is still seen
            // at the next turn.
            if (!odpowiada) continue;
            sprawdzenie.reset();
            if (*odpowiada) {
                // Slow, not silent: looked at again after another bound.
                odZmiany.restart();
            } else {
                zakoncz();
                return {false, narzedzie + QStringLiteral(": serwer nie odpowiada, plik %1 nie rośnie od %2 s")
                                               .arg(QFileInfo(p.plikPostepu).fileName())
                                               .arg(odWzrostu.elapsed() / 1000)};
            }
        } else if (odZmiany.elapsed() >= p.bezPostepu.count()) {
            // With a bound of 60 s, a file unchanged for 60 s starts a check; if the server
            // answers, the next one starts 60 s later at the earliest. Growth in the meantime
            // drops a running check.
            try {
                sprawdzenie = PolaczenieBazy::sprawdzSerwer(polaczenie);
            } catch (const BladBazy& b) {
                zakoncz();
                return {false, narzedzie + QStringLiteral(": ") + b.komunikat()};
            }
        }
    }
    wyjscie += proces.readAll();
    // The exit code means something only after a normal exit, so a crashed tool is a failure
    // whatever its code.
    if (proces.exitStatus() == QProcess::NormalExit && proces.exitCode() == 0) return {true, QString()};
    const QString tekst = ostatnieLinie(wyjscie);
    if (tekst.isEmpty()) return {false, narzedzie + QStringLiteral(": kod %1").arg(proces.exitCode())};
    // Output that already begins with the tool's name, as "gbak: ..." does, does not get the name
    // twice.
    return {false, tekst.startsWith(narzedzie) ? tekst : narzedzie + QStringLiteral(": ") + tekst};
}

// The progress file is not filled in here: a silent server is noticed only when the caller has set
// p.plikPostepu, normally to the same file as `plik`, and p.bezPostepu.
Wynik Kopia(const QString& polaczenie, const QString& plik, const Przerwanie& p) {
    return Uruchom(QStringLiteral("gbak"), {QStringLiteral("-b"), NazwaDlaNarzedzi(polaczenie), plik}, polaczenie, p);
}

// gbak's -c creates the database and refuses one that exists. The path is bare, so "embedded:" is
// put before it for Uruchom, which then passes no password and watches no file.
Wynik Odtworz(const QString& plikKopii, const QString& sciezkaBazy, const Przerwanie& p) {
    return Uruchom(QStringLiteral("gbak"), {QStringLiteral("-c"), plikKopii, sciezkaBazy},
                   QStringLiteral("embedded:") + sciezkaBazy, p);
}

Wynik ZamknijWylacznie(const QString& sciezkaBazy, const Przerwanie& p) {
    // Single-user shutdown, at once or not at all: refused while any attachment exists. The one
    // attachment it then admits is the optimiser's own.
    return Uruchom(QStringLiteral("fbsvcmgr"),
                   {QStringLiteral("service_mgr"), QStringLiteral("action_properties"), QStringLiteral("dbname"), sciezkaBazy,
                    QStringLiteral("prp_shutdown_mode"), QStringLiteral("prp_sm_single"),
                    QStringLiteral("prp_attachments_shutdown"), QStringLiteral("0")},
                   QStringLiteral("embedded:") + sciezkaBazy, p);
}

Wynik PrzywrocDoPracy(const QString& sciezkaBazy, const Przerwanie& p) {
    return Uruchom(QStringLiteral("fbsvcmgr"),
                   {QStringLiteral("service_mgr"), QStringLiteral("action_properties"), QStringLiteral("dbname"), sciezkaBazy,
                    QStringLiteral("prp_online_mode"), QStringLiteral("prp_sm_normal")},
                   QStringLiteral("embedded:") + sciezkaBazy, p);
}

// For "localhost:/d/b.fdb" the tool gets "localhost:service_mgr" and "/d/b.fdb": the server is
// named once, in the manager, and the path is the one its machine knows.
Wynik Porzadkuj(const QString& polaczenie, const Przerwanie& p) {
    return Uruchom(QStringLiteral("fbsvcmgr"),
                   {MenedzerUslug(polaczenie), QStringLiteral("action_repair"), QStringLiteral("dbname"),
                    SciezkaPliku(polaczenie), QStringLiteral("rpr_sweep_db")},
                   polaczenie, p);
}

}  // namespace NarzedziaFirebird
