#include "zapiscalegopliku.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace ZapisCalegoPliku {
namespace {

std::mutex mutexAwarii;
Awaria awariaTestowa;

int wstrzyknieta(Krok krok, const QString& sciezka) {
    std::lock_guard<std::mutex> blokada(mutexAwarii);
    return awariaTestowa ? awariaTestowa(krok, sciezka) : 0;
}

QString nazwaKroku(Krok krok) {
    switch (krok) {
    case Krok::Otwarcie: return QStringLiteral("utworzenie pliku tymczasowego");
    case Krok::Zapis: return QStringLiteral("zapis");
    case Krok::Synchronizacja: return QStringLiteral("zapis na dysk");
    case Krok::Zamkniecie: return QStringLiteral("zamknięcie");
    case Krok::Zamiana: return QStringLiteral("zamiana pliku");
    }
    return {};
}

Wynik porazka(Krok krok, int blad) {
    Wynik w;
    w.blad = blad;
    w.powod = nazwaKroku(krok) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(blad));
    return w;
}

// The file a symbolic link names is the one replaced, as an editor would; a dangling link's target is
// created.
QString plikDocelowy(const QString& sciezka) {
    QFileInfo info(sciezka);
    if (!info.isSymLink()) return sciezka;
    const QString cel = info.symLinkTarget();
    return cel.isEmpty() ? sciezka : cel;
}

}  // namespace

void ustawAwarie(Awaria awaria) {
    std::lock_guard<std::mutex> blokada(mutexAwarii);
    awariaTestowa = std::move(awaria);
}

Wynik zapiszZWynikiem(const QString& sciezka, const QByteArray& tresc, std::optional<unsigned> uprawnienia) {
    const QString docelowy = plikDocelowy(sciezka);
    const QFileInfo info(docelowy);
    const QByteArray sciezkaDocelowa = QFile::encodeName(docelowy);

    // The mode of the file being replaced is kept; a file that holds a secret never passes through a
    // temporary with a wider one.
    std::optional<mode_t> tryb;
    if (uprawnienia) {
        tryb = static_cast<mode_t>(*uprawnienia);
    } else {
        struct stat st {};
        if (::stat(sciezkaDocelowa.constData(), &st) == 0) tryb = st.st_mode & 07777;
    }

    if (int e = wstrzyknieta(Krok::Otwarcie, docelowy)) return porazka(Krok::Otwarcie, e);
    // Hidden and ending in ".tmp", so no folder scan of the programs (page files, task files) takes it.
    QByteArray tymczasowy;
    int fd = -1;
    for (int proba = 0; proba < 100 && fd < 0; ++proba) {
        tymczasowy = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                       QStringLiteral(".%1-%2.tmp")
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(QRandomGenerator::global()->generate()));
        fd = ::open(tymczasowy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, tryb ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return porazka(Krok::Otwarcie, errno);

    auto przerwij = [&](Krok krok, int blad) {
        if (fd >= 0) ::close(fd);
        ::unlink(tymczasowy.constData());
        return porazka(krok, blad);
    };

    if (tryb && ::fchmod(fd, *tryb) != 0) return przerwij(Krok::Otwarcie, errno);

    qsizetype zapisane = 0;
    while (zapisane < tresc.size()) {
        if (int e = wstrzyknieta(Krok::Zapis, docelowy)) return przerwij(Krok::Zapis, e);
        const ssize_t n = ::write(fd, tresc.constData() + zapisane, static_cast<size_t>(tresc.size() - zapisane));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and names no error is a full disk all the same.
        if (n <= 0) return przerwij(Krok::Zapis, n < 0 ? errno : ENOSPC);
        zapisane += n;
    }
    if (tresc.isEmpty()) {
        if (int e = wstrzyknieta(Krok::Zapis, docelowy)) return przerwij(Krok::Zapis, e);
    }

    // Blocks a file system allocates late (tmpfs, delayed allocation, NFS) fail here, not at write.
    if (int e = wstrzyknieta(Krok::Synchronizacja, docelowy)) return przerwij(Krok::Synchronizacja, e);
    if (::fsync(fd) != 0) return przerwij(Krok::Synchronizacja, errno);

    if (int e = wstrzyknieta(Krok::Zamkniecie, docelowy)) return przerwij(Krok::Zamkniecie, e);
    const int zamkniecie = ::close(fd);
    fd = -1;
    if (zamkniecie != 0 && errno != EINTR) return przerwij(Krok::Zamkniecie, errno);

    if (int e = wstrzyknieta(Krok::Zamiana, docelowy)) return przerwij(Krok::Zamiana, e);
    if (::rename(tymczasowy.constData(), sciezkaDocelowa.constData()) != 0) return przerwij(Krok::Zamiana, errno);

    // The new name itself reaches the disk with the folder; the file is already whole either way.
    const int katalog = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (katalog >= 0) {
        ::fsync(katalog);
        ::close(katalog);
    }
    Wynik w;
    w.udany = true;
    return w;
}

bool zapisz(const QString& sciezka, const QByteArray& tresc, QString* powod, std::optional<unsigned> uprawnienia) {
    const Wynik w = zapiszZWynikiem(sciezka, tresc, uprawnienia);
    if (powod) *powod = w.powod;
    return w.udany;
}

}  // namespace ZapisCalegoPliku
