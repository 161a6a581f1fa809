/*
 * Turns a program name written the Windows way into an executable under the program folder and
 * starts it detached. Uruchom resolves the name through Sciezka, and either failure ends in false
 * with one text, which goes to the caller or to the log.
 */
#include "programypomocnicze.h"

#include "folderprogramu.h"
#include "procesypotomne.h"
#include "wspolne.h"

#include <QFileInfo>

namespace ProgramyPomocnicze {
namespace {
// A log that throws must not turn a failed start into an exception for the caller.
void loguj(const QString& tekst) {
    try {
        LogSystem(LiniaLogu(tekst));
    } catch (const std::exception&) {
    }
}

// "EMAIL_SENDER\sendrix.exe" as folder "EMAIL_SENDER/" and name "sendrix".
std::pair<QString, QString> czesci(const QString& nazwa) {
    // Without a slash lastIndexOf gives -1, so the folder is left(0), empty, and the name is
    // mid(0), the whole text.
    QString n = nazwa;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) n.chop(4);
    const int ukosnik = n.lastIndexOf(QLatin1Char('/'));
    return {n.left(ukosnik + 1), n.mid(ukosnik + 1)};
}
}  // namespace

QString NazwaPliku(const QString& nazwa) {
    const auto [folder, plik] = czesci(nazwa);
    return folder + plik.toLower();
}

QString Sciezka(const QString& nazwa) {
    const auto [folder, plik] = czesci(nazwa);
    // The lower-case name wins over the spelling given; the folder part is used exactly as
    // written.
    for (const QString& kandydat : {plik.toLower(), plik}) {
        const QFileInfo f(FolderProgramu::plik(folder + kandydat));
        // Folders usually carry the execute permission too, so isFile is needed to keep them out.
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    return {};
}

QString TekstBrakuProgramu(const QString& nazwa) {
    return QStringLiteral("Brak programu %1 w folderze programu %2").arg(NazwaPliku(nazwa), FolderProgramu::sciezka());
}

QString TekstNieUruchomiono(const QString& nazwa) {
    return QStringLiteral("Nie udało się uruchomić programu %1").arg(NazwaPliku(nazwa));
}

bool Uruchom(const QString& nazwa, const QStringList& argumenty, qint64* pid, QString* powod) {
    const auto niepowodzenie = [powod](const QString& tekst) {
        if (powod) *powod = tekst;
        else loguj(tekst);
        return false;
    };
    const QString p = Sciezka(nazwa);
    if (p.isEmpty()) return niepowodzenie(TekstBrakuProgramu(nazwa));
    // Detached (a sender outlives the program by design), holding none of this program's files.
    if (ProcesyPotomne::UruchomOdlaczony(p, argumenty, FolderProgramu::sciezka(), pid)) return true;
    return niepowodzenie(TekstNieUruchomiono(nazwa));
}
}  // namespace ProgramyPomocnicze
