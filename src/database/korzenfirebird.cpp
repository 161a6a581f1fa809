#include "korzenfirebird.h"

#include "polaczeniebazy.h"
#include "zapiscalegopliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const wpisy[] = {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"};

constexpr char konfiguracja[] =
    "# Private Firebird root of the monitoring system: several processes share one database file\n"
    "# through the embedded engine.\n"
    "ServerMode = SuperClassic\n";

[[noreturn]] void odmow(const QString& powod) { throw BladBazy(QStringLiteral("Prywatny folder Firebird: ") + powod); }

QString bladSystemu() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The folder that holds the root or the lock folder: nobody else may rename or replace what this user
// keeps there, as the engine finds both by their names.
void sprawdzRodzica(const QString& rodzic) {
    struct stat s = {};
    if (::stat(QFile::encodeName(rodzic).constData(), &s) != 0 || !S_ISDIR(s.st_mode))
        odmow(QStringLiteral("brak folderu %1").arg(rodzic));
    const bool zapisywalnyDlaInnych = (s.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if ((zapisywalnyDlaInnych && !(s.st_mode & S_ISVTX)) || (s.st_uid != ::geteuid() && s.st_uid != 0))
        odmow(QStringLiteral("folder %1 mogą zmieniać inni użytkownicy").arg(rodzic));
}

// Frees the name: a link or a file is removed (never followed); a folder is renamed aside, since what
// it holds is neither to be trusted nor to be deleted through it.
bool odsun(const QString& sciezka, QString* powod) {
    const QByteArray n = QFile::encodeName(sciezka);
    struct stat s = {};
    if (::lstat(n.constData(), &s) != 0) return errno == ENOENT;
    int wynik;
    if (S_ISDIR(s.st_mode)) {
        const QString obok = sciezka + QStringLiteral(".odrzucony-%1").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                             QLatin1Char('0'));
        wynik = ::rename(n.constData(), QFile::encodeName(obok).constData());
    } else {
        wynik = ::unlink(n.constData());
    }
    if (wynik == 0 || errno == ENOENT) return true;
    *powod = bladSystemu();
    return false;
}

// A folder of this user alone (mode 0700), never reached through a link: made when missing, built
// anew when what is there is anything else.
void wlasnyFolder(const QString& sciezka) {
    const QByteArray n = QFile::encodeName(sciezka);
    for (int runda = 0; runda < 3; ++runda) {
        if (::mkdir(n.constData(), 0700) != 0 && errno != EEXIST)
            odmow(QStringLiteral("nie można utworzyć %1: %2").arg(sciezka, bladSystemu()));
        const int fd = ::open(n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat s = {};
        if (fd >= 0 && ::fstat(fd, &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == ::geteuid() &&
            (s.st_mode & 077) == 0) {
            // Made under a narrow umask: the owner gets back what the folder needs.
            const bool dobry = (s.st_mode & 0700) == 0700 || ::fchmod(fd, 0700) == 0;
            const QString powod = dobry ? QString() : bladSystemu();
            ::close(fd);
            if (!dobry) odmow(QStringLiteral("nie można nadać praw 0700 folderowi %1: %2").arg(sciezka, powod));
            return;
        }
        if (fd >= 0) ::close(fd);
        QString powod;
        if (!odsun(sciezka, &powod))
            odmow(QStringLiteral("%1 nie jest folderem tego użytkownika z prawami 0700 i nie daje się usunąć: %2")
                      .arg(sciezka, powod));
    }
    odmow(QStringLiteral("%1 zmienia inny proces").arg(sciezka));
}

// A link to `cel`, replaced in one step when it is anything else (a new link renamed over it), so
// that a process reading the root meanwhile never misses the name.
void dowiazanie(const QString& sciezka, const QString& cel) {
    const QByteArray n = QFile::encodeName(sciezka);
    const QByteArray c = QFile::encodeName(cel);
    char bufor[PATH_MAX];
    const ssize_t d = ::readlink(n.constData(), bufor, sizeof bufor);
    if (d == c.size() && std::memcmp(bufor, c.constData(), static_cast<size_t>(d)) == 0) return;
    const QByteArray nowe = n + '.' + QByteArray::number(::getpid()) + ".tmp";
    ::unlink(nowe.constData());
    if (::symlink(c.constData(), nowe.constData()) != 0 || ::rename(nowe.constData(), n.constData()) != 0) {
        const QString powod = bladSystemu();
        ::unlink(nowe.constData());
        odmow(QStringLiteral("nie można utworzyć dowiązania %1: %2").arg(sciezka, powod));
    }
}

// A plain file with exactly `tresc`, written anew (in one step) when it is anything else.
void plik(const QString& sciezka, const QByteArray& tresc) {
    const QByteArray n = QFile::encodeName(sciezka);
    struct stat s = {};
    if (::lstat(n.constData(), &s) == 0) {
        if (S_ISREG(s.st_mode) && s.st_size == tresc.size()) {
            QFile obecny(sciezka);  // a plain file of this user's own folder: no link to follow
            if (obecny.open(QIODevice::ReadOnly) && obecny.readAll() == tresc) return;
        }
        // A link is removed rather than written through.
        if (!S_ISREG(s.st_mode)) ::unlink(n.constData());
    }
    QString powod;
    if (!ZapisCalegoPliku::zapisz(sciezka, tresc, &powod))
        odmow(QStringLiteral("nie można zapisać %1: %2").arg(sciezka, powod));
}
}  // namespace

namespace KorzenFirebird {
QString korzenSystemowy() {
    const QStringList kandydaci = {QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0"),
                                   QStringLiteral("/usr/lib/aarch64-linux-gnu/firebird/3.0"),
                                   QStringLiteral("/usr/lib/firebird/3.0"),
                                   QStringLiteral("/opt/firebird")};
    for (const QString& k : kandydaci)
        if (QFileInfo::exists(k + QStringLiteral("/plugins"))) return k;
    return kandydaci.first();
}

QString miejsce() { return QDir::tempPath() + QStringLiteral("/pavona-firebird-%1").arg(::geteuid()); }

QString miejsceBlokad() {
    return QDir::cleanPath(QFile::decodeName(P_tmpdir)) + QStringLiteral("/pavona-firebird-blokady-%1").arg(::geteuid());
}

void zbuduj(const QString& folder) {
    sprawdzRodzica(QFileInfo(folder).absolutePath());
    wlasnyFolder(folder);
    const QString systemowy = korzenSystemowy();
    for (const char* w : wpisy)
        dowiazanie(folder + QLatin1Char('/') + QLatin1String(w), systemowy + QLatin1Char('/') + QLatin1String(w));
    // Aliases: the system's list when there is one, else none; a list found here is never kept.
    const QString aliasy = folder + QStringLiteral("/databases.conf");
    const QString aliasySystemu = systemowy + QStringLiteral("/databases.conf");
    if (QFileInfo::exists(aliasySystemu))
        dowiazanie(aliasy, aliasySystemu);
    else
        plik(aliasy, QByteArray());
    plik(folder + QStringLiteral("/firebird.conf"), QByteArray(konfiguracja));
}

void zbudujBlokady(const QString& folder) {
    sprawdzRodzica(QFileInfo(folder).absolutePath());
    wlasnyFolder(folder);
}

QString przygotuj() {
    static std::mutex blokada;
    static QString gotowy;
    std::lock_guard<std::mutex> l(blokada);
    if (!gotowy.isEmpty()) return gotowy;
    const QString folder = miejsce();
    zbuduj(folder);
    const QString blokady = miejsceBlokad();
    zbudujBlokady(blokady);
    ::setenv("FIREBIRD", QFile::encodeName(folder).constData(), 1);
    ::setenv("FIREBIRD_LOCK", QFile::encodeName(blokady).constData(), 1);
    gotowy = folder;
    return gotowy;
}
}  // namespace KorzenFirebird
