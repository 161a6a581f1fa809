#include "procesyprogramu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {
QByteArray trescProc(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A link of /proc ("exe", "cwd") as a path; a file removed or replaced since the process opened it
// is named with " (deleted)" after it.
QString celProc(const QString& link) {
    QString cel = QFile::symLinkTarget(link);
    if (cel.endsWith(QLatin1String(" (deleted)"))) cel.chop(10);
    return cel;
}

// A folder as compared: its canonical path while it exists, else its clean absolute path.
QString folderPorownywany(const QString& folder) {
    const QString kanoniczny = QFileInfo(folder).canonicalFilePath();
    return kanoniczny.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : kanoniczny;
}

// The 22nd field of /proc/<pid>/stat; the name in parentheses may hold blanks and parentheses.
qulonglong startProcesu(const QString& katalog) {
    const QByteArray stat = trescProc(katalog + QStringLiteral("/stat"));
    const qsizetype koniecNazwy = stat.lastIndexOf(')');
    if (koniecNazwy < 0) return 0;
    const QList<QByteArray> pola = stat.mid(koniecNazwy + 2).split(' ');
    // After the name: state (field 3) ... starttime (field 22).
    return pola.size() > 19 ? pola[19].toULongLong() : 0;
}

// The program folder the process serves, as the programs choose it.
QString folderProcesu(const QString& katalog, const QString& wykonywalny) {
    for (const QByteArray& zmienna : trescProc(katalog + QStringLiteral("/environ")).split('\0')) {
        if (!zmienna.startsWith("PAVONA_HOME=")) continue;
        const QString dom = QFile::decodeName(zmienna.mid(12));
        if (dom.isEmpty()) break;
        return QDir::isAbsolutePath(dom) ? dom : QDir(celProc(katalog + QStringLiteral("/cwd"))).filePath(dom);
    }
    return QFileInfo(QFileInfo(wykonywalny).absolutePath()).absolutePath();
}
}  // namespace

namespace ProcesyProgramu {
QList<Proces> Dzialajace(const QString& nazwaPliku, const QString& folder) {
    QList<Proces> w;
    const QString szukany = folderPorownywany(folder);
    const qint64 ja = ::getpid();
    for (const QString& nazwa : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool liczba = false;
        const qint64 pid = nazwa.toLongLong(&liczba);
        if (!liczba || pid == ja) continue;
        const QString katalog = QStringLiteral("/proc/") + nazwa;
        // Another user's process, or one that has ended, has no executable to read.
        const QString wykonywalny = celProc(katalog + QStringLiteral("/exe"));
        if (wykonywalny.isEmpty() || QFileInfo(wykonywalny).fileName() != nazwaPliku) continue;
        if (folderPorownywany(folderProcesu(katalog, wykonywalny)) != szukany) continue;
        w << Proces{pid, startProcesu(katalog)};
    }
    return w;
}

Proces Ten() { return {::getpid(), startProcesu(QStringLiteral("/proc/self"))}; }

bool Starszy(const Proces& a, const Proces& b) { return a.start != b.start ? a.start < b.start : a.pid < b.pid; }
}  // namespace ProcesyProgramu
