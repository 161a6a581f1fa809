/*
 * Reads a whole file, or only looks at it, and sorts the outcome into missing, unreadable with a
 * reason, or read with a version. Both entry points go through sprawdzNazwe, which turns away
 * anything but a regular file before it is opened. czytaj then takes the version again from the
 * open descriptor and gathers the bytes until the end of the file.
 */
#include "odczytpliku.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tekstBledu(int blad) { return QString::fromLocal8Bit(std::strerror(blad)); }

OdczytPliku nieczytelny(const QString& powod) {
    OdczytPliku o;
    o.stan = OdczytPliku::Stan::Nieczytelny;
    o.powod = powod;
    return o;
}

OdczytPliku zeStatu(const struct stat& st) {
    OdczytPliku o;
    o.stan = OdczytPliku::Stan::Odczytany;
    // Seconds and nanoseconds are joined into one number, so two writes within the same second can
    // still differ in version.
    o.wersja = {static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    return o;
}

OdczytPliku sprawdzNazwe(const QByteArray& nazwa) {
    struct stat st {};
    if (::stat(nazwa.constData(), &st) != 0) {
        // Kept before lstat runs, since that call sets errno anew when it fails.
        const int blad = errno;
        struct stat link {};
        // Not there at all (nor a link of that name): missing.
        if ((blad == ENOENT || blad == ENOTDIR) && ::lstat(nazwa.constData(), &link) != 0) return {};
        // stat follows a link and lstat does not: ENOENT from the first while the second succeeds
        // means the link itself is there and its target is not.
        return nieczytelny(blad == ENOENT ? QStringLiteral("dowiązanie wskazuje plik, którego nie ma") : tekstBledu(blad));
    }
    if (S_ISDIR(st.st_mode)) return nieczytelny(tekstBledu(EISDIR));
    // A pipe or a device would hold the reader or give no file's bytes.
    if (!S_ISREG(st.st_mode)) return nieczytelny(QStringLiteral("to nie jest zwykły plik"));
    return zeStatu(st);
}
}  // namespace

OdczytPliku OdczytPliku::sprawdz(const QString& sciezka) { return sprawdzNazwe(QFile::encodeName(sciezka)); }

OdczytPliku OdczytPliku::czytaj(const QString& sciezka) {
    const QByteArray nazwa = QFile::encodeName(sciezka);
    const OdczytPliku o = sprawdzNazwe(nazwa);
    if (o.stan != Stan::Odczytany) return o;
    const int fd = ::open(nazwa.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nieczytelny(tekstBledu(errno));
    // The version of what is read: the file opened, not the name looked at before.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close may change errno, so the reason is taken before it.
        const int blad = errno;
        ::close(fd);
        return nieczytelny(tekstBledu(blad));
    }
    OdczytPliku wynik = zeStatu(st);
    char bufor[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        // A signal broke in before any byte was read; this is no failure, and the read is
        // repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int blad = errno;
            ::close(fd);
            // The bytes gathered so far are dropped with wynik, so a half-read file is never
            // handed over as a whole one.
            return nieczytelny(tekstBledu(blad));
        }
        if (n == 0) break;
        wynik.bajty.append(bufor, n);
    }
    ::close(fd);
    return wynik;
}
