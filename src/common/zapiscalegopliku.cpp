#include "zapiscalegopliku.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/xattr.h>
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
    case Krok::Atrybuty: return QStringLiteral("przeniesienie listy dostępu (ACL) i atrybutów rozszerzonych");
    }
    return {};
}

Wynik porazka(const QString& krok, int blad) {
    Wynik w;
    w.blad = blad;
    w.powod = krok + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(blad));
    return w;
}
Wynik porazka(Krok krok, int blad) { return porazka(nazwaKroku(krok), blad); }

// The folder part of a path as it is written (no lexical clean-up: ".." after a link is the kernel's).
QString folderSciezki(const QString& sciezka) {
    const qsizetype ukosnik = sciezka.lastIndexOf(QLatin1Char('/'));
    if (ukosnik < 0) return QStringLiteral(".");
    return ukosnik == 0 ? QStringLiteral("/") : sciezka.left(ukosnik);
}

// The file that is replaced: the one a symbolic link, or a chain of them, ends at, as an editor
// would; a dangling chain's last target is created.
struct Cel {
    QString docelowy;
    QByteArray nazwa;  // docelowy, encoded
    bool istnieje = false;
    struct stat st {};
};

Wynik ustalCel(const QString& sciezka, Cel& cel) {
    QString biezacy = sciezka;
    for (int krok = 0;; ++krok) {
        const QByteArray nazwa = QFile::encodeName(biezacy);
        struct stat l {};
        if (::lstat(nazwa.constData(), &l) != 0 || !S_ISLNK(l.st_mode)) break;
        // As many as the system itself follows.
        if (krok == 40) return porazka(QStringLiteral("dowiązania symboliczne"), ELOOP);
        char bufor[PATH_MAX];
        const ssize_t n = ::readlink(nazwa.constData(), bufor, sizeof bufor);
        if (n < 0) return porazka(QStringLiteral("dowiązanie symboliczne"), errno);
        const QString wskazany = QFile::decodeName(QByteArray(bufor, n));
        biezacy = wskazany.startsWith(QLatin1Char('/')) ? wskazany : folderSciezki(biezacy) + QLatin1Char('/') + wskazany;
    }
    cel.docelowy = biezacy;
    cel.nazwa = QFile::encodeName(biezacy);
    cel.istnieje = ::stat(cel.nazwa.constData(), &cel.st) == 0;
    // A file its process could not open for writing in place is not taken from under its lock (with
    // the effective ids, as the open would check: root passes all but a read-only mount or an
    // immutable file).
    if (cel.istnieje && ::faccessat(AT_FDCWD, cel.nazwa.constData(), W_OK, AT_EACCESS) != 0)
        return porazka(QStringLiteral("prawo zapisu pliku"), errno);
    Wynik w;
    w.udany = true;
    return w;
}

// An extended attribute of the file (links followed): 0 with its value, or the system's error number
// (ENODATA: the file has none; ENOTSUP: its file system keeps none).
int czytajAtrybut(const QByteArray& plik, const char* nazwa, QByteArray& wartosc) {
    for (;;) {
        const ssize_t rozmiar = ::getxattr(plik.constData(), nazwa, nullptr, 0);
        if (rozmiar < 0) return errno;
        wartosc.resize(rozmiar);
        if (rozmiar == 0) return 0;
        const ssize_t n = ::getxattr(plik.constData(), nazwa, wartosc.data(), static_cast<size_t>(rozmiar));
        if (n >= 0) {
            wartosc.resize(n);
            return 0;
        }
        if (errno != ERANGE) return errno;  // it grew meanwhile: read again
    }
}

bool bezAtrybutow(int blad) { return blad == ENOTSUP || blad == EOPNOTSUPP || blad == ENODATA; }

// The old file's access ACL (with acl, not for a mode the caller chose: an ACL would widen it) and its
// "user." extended attributes, onto the temporary. A failure fails the write as any other step would;
// a file system that keeps no attributes is none. The other namespaces ("security.", "trusted.") are
// the system's: it labels the new file itself, and the process may not set them.
Wynik kopiujAtrybuty(const Cel& cel, int fd, bool acl) {
    if (int e = wstrzyknieta(Krok::Atrybuty, cel.docelowy)) return porazka(Krok::Atrybuty, e);
    static const char* const Acl = "system.posix_acl_access";
    const QString kopiaAcl = QStringLiteral("przeniesienie listy dostępu (ACL)");
    if (acl) {
        QByteArray wartosc;
        if (const int blad = czytajAtrybut(cel.nazwa, Acl, wartosc); blad != 0) {
            if (!bezAtrybutow(blad)) return porazka(kopiaAcl, blad);
        } else if (::fsetxattr(fd, Acl, wartosc.constData(), static_cast<size_t>(wartosc.size()), 0) != 0 &&
                   !bezAtrybutow(errno)) {
            return porazka(kopiaAcl, errno);
        }
    }
    QByteArray nazwy;
    for (;;) {
        const ssize_t rozmiar = ::listxattr(cel.nazwa.constData(), nullptr, 0);
        if (rozmiar < 0) {
            if (bezAtrybutow(errno)) return Wynik{true, 0, {}};
            return porazka(QStringLiteral("odczyt atrybutów rozszerzonych"), errno);
        }
        nazwy.resize(rozmiar);
        if (rozmiar == 0) break;
        const ssize_t n = ::listxattr(cel.nazwa.constData(), nazwy.data(), static_cast<size_t>(rozmiar));
        if (n >= 0) {
            nazwy.resize(n);
            break;
        }
        if (errno != ERANGE) return porazka(QStringLiteral("odczyt atrybutów rozszerzonych"), errno);
    }
    for (const QByteArray& nazwa : nazwy.split('\0')) {
        if (!nazwa.startsWith("user.")) continue;
        const QString kopia = QStringLiteral("przeniesienie atrybutu ") + QString::fromUtf8(nazwa);
        QByteArray wartosc;
        if (const int blad = czytajAtrybut(cel.nazwa, nazwa.constData(), wartosc); blad != 0) {
            // Removed meanwhile: nothing to carry.
            if (blad == ENODATA) continue;
            return porazka(kopia, blad);
        }
        if (::fsetxattr(fd, nazwa.constData(), wartosc.constData(), static_cast<size_t>(wartosc.size()), 0) != 0 &&
            !bezAtrybutow(errno))
            return porazka(kopia, errno);
    }
    return Wynik{true, 0, {}};
}

// Makes the temporary beside the file, empty, with the new file's mode and (where the system allows)
// the old file's owner and group. Hidden and ending in ".tmp", so no folder scan of the programs (page
// files, task files) takes it. Returns the open descriptor, -1 with the failure in wynik.
int utworzTymczasowy(const Cel& cel, std::optional<unsigned> uprawnienia, QByteArray& tymczasowy, Wynik& wynik) {
    // The mode of the file being replaced is kept; a file that holds a secret never passes through a
    // temporary with a wider one.
    std::optional<mode_t> tryb;
    if (uprawnienia)
        tryb = static_cast<mode_t>(*uprawnienia);
    else if (cel.istnieje)
        tryb = cel.st.st_mode & 07777;

    if (int e = wstrzyknieta(Krok::Otwarcie, cel.docelowy)) {
        wynik = porazka(Krok::Otwarcie, e);
        return -1;
    }
    const QString folder = folderSciezki(cel.docelowy);
    const QString nazwaPliku = cel.docelowy.mid(cel.docelowy.lastIndexOf(QLatin1Char('/')) + 1);
    int fd = -1;
    for (int proba = 0; proba < 100 && fd < 0; ++proba) {
        tymczasowy = QFile::encodeName(folder + QStringLiteral("/.") + nazwaPliku +
                                       QStringLiteral(".%1-%2.tmp")
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(QRandomGenerator::global()->generate()));
        fd = ::open(tymczasowy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, tryb ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        wynik = porazka(Krok::Otwarcie, errno);
        return -1;
    }
    // The owner first: a change of owner clears the set-id bits the mode then sets again. Where the
    // system refuses the owner (an ordinary user), the group alone may still be allowed.
    if (cel.istnieje) {
        struct stat nowy {};
        if (::fstat(fd, &nowy) == 0 && (nowy.st_uid != cel.st.st_uid || nowy.st_gid != cel.st.st_gid) &&
            ::fchown(fd, cel.st.st_uid, cel.st.st_gid) != 0 && nowy.st_gid != cel.st.st_gid)
            (void)::fchown(fd, static_cast<uid_t>(-1), cel.st.st_gid);
    }
    if (tryb && ::fchmod(fd, *tryb) != 0) {
        wynik = porazka(Krok::Otwarcie, errno);
        ::close(fd);
        ::unlink(tymczasowy.constData());
        return -1;
    }
    // After the mode: a change of mode rewrites the ACL's mask.
    if (cel.istnieje) {
        const Wynik w = kopiujAtrybuty(cel, fd, !uprawnienia);
        if (!w) {
            wynik = w;
            ::close(fd);
            ::unlink(tymczasowy.constData());
            return -1;
        }
    }
    return fd;
}

// Renames the finished temporary over the file, then the new name itself reaches the disk with the
// folder (the file is already whole either way).
Wynik zamien(const Cel& cel, const QByteArray& tymczasowy) {
    if (int e = wstrzyknieta(Krok::Zamiana, cel.docelowy)) return porazka(Krok::Zamiana, e);
    if (::rename(tymczasowy.constData(), cel.nazwa.constData()) != 0) return porazka(Krok::Zamiana, errno);
    const int katalog =
        ::open(QFile::encodeName(folderSciezki(cel.docelowy)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (katalog >= 0) {
        ::fsync(katalog);
        ::close(katalog);
    }
    Wynik w;
    w.udany = true;
    return w;
}

}  // namespace

void ustawAwarie(Awaria awaria) {
    std::lock_guard<std::mutex> blokada(mutexAwarii);
    awariaTestowa = std::move(awaria);
}

Wynik zapiszZWynikiem(const QString& sciezka, const QByteArray& tresc, std::optional<unsigned> uprawnienia) {
    Cel cel;
    if (Wynik w = ustalCel(sciezka, cel); !w) return w;
    QByteArray tymczasowy;
    Wynik nieudany;
    int fd = utworzTymczasowy(cel, uprawnienia, tymczasowy, nieudany);
    if (fd < 0) return nieudany;

    auto przerwij = [&](Krok krok, int blad) {
        if (fd >= 0) ::close(fd);
        ::unlink(tymczasowy.constData());
        return porazka(krok, blad);
    };

    qsizetype zapisane = 0;
    while (zapisane < tresc.size()) {
        if (int e = wstrzyknieta(Krok::Zapis, cel.docelowy)) return przerwij(Krok::Zapis, e);
        const ssize_t n = ::write(fd, tresc.constData() + zapisane, static_cast<size_t>(tresc.size() - zapisane));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and names no error is a full disk all the same.
        if (n <= 0) return przerwij(Krok::Zapis, n < 0 ? errno : ENOSPC);
        zapisane += n;
    }
    if (tresc.isEmpty()) {
        if (int e = wstrzyknieta(Krok::Zapis, cel.docelowy)) return przerwij(Krok::Zapis, e);
    }

    // Blocks a file system allocates late (tmpfs, delayed allocation, NFS) fail here, not at write.
    if (int e = wstrzyknieta(Krok::Synchronizacja, cel.docelowy)) return przerwij(Krok::Synchronizacja, e);
    if (::fsync(fd) != 0) return przerwij(Krok::Synchronizacja, errno);

    if (int e = wstrzyknieta(Krok::Zamkniecie, cel.docelowy)) return przerwij(Krok::Zamkniecie, e);
    const int zamkniecie = ::close(fd);
    fd = -1;
    if (zamkniecie != 0 && errno != EINTR) return przerwij(Krok::Zamkniecie, errno);

    const Wynik w = zamien(cel, tymczasowy);
    if (!w) ::unlink(tymczasowy.constData());
    return w;
}

bool zapisz(const QString& sciezka, const QByteArray& tresc, QString* powod, std::optional<unsigned> uprawnienia) {
    const Wynik w = zapiszZWynikiem(sciezka, tresc, uprawnienia);
    if (powod) *powod = w.powod;
    return w.udany;
}

Tymczasowy::Tymczasowy(const QString& sciezka) {
    Cel cel;
    przygotowanie_ = ustalCel(sciezka, cel);
    if (!przygotowanie_) return;
    docelowy_ = cel.docelowy;
    QByteArray tymczasowy;
    const int fd = utworzTymczasowy(cel, std::nullopt, tymczasowy, przygotowanie_);
    if (fd < 0) return;
    ::close(fd);
    tymczasowy_ = QFile::decodeName(tymczasowy);
}

Tymczasowy::~Tymczasowy() {
    if (!tymczasowy_.isEmpty() && !zakonczony_) ::unlink(QFile::encodeName(tymczasowy_).constData());
}

Wynik Tymczasowy::zakoncz(const std::function<QString(const QString&)>& sprawdz) {
    if (!przygotowanie_) return przygotowanie_;
    const QByteArray tymczasowy = QFile::encodeName(tymczasowy_);
    // The other writer closed it; what it wrote reaches the disk before it takes the file's place.
    if (int e = wstrzyknieta(Krok::Synchronizacja, docelowy_)) return porazka(Krok::Synchronizacja, e);
    const int fd = ::open(tymczasowy.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return porazka(Krok::Synchronizacja, errno);
    const int synchronizacja = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synchronizacja != 0) return porazka(Krok::Synchronizacja, synchronizacja);
    if (sprawdz) {
        const QString wada = sprawdz(tymczasowy_);
        if (!wada.isEmpty()) {
            Wynik w;
            w.blad = EIO;
            w.powod = wada;
            return w;
        }
    }
    // Settled again: the file may have changed (or its rights) while the other writer worked.
    Cel cel;
    if (Wynik w = ustalCel(docelowy_, cel); !w) return w;
    const Wynik w = zamien(cel, tymczasowy);
    zakonczony_ = w.udany;
    return w;
}

}  // namespace ZapisCalegoPliku
