#include "listyodbiorcow.h"

#include "awariazapisu.h"
#include "folderprogramu.h"
#include "kodowanie.h"
#include "przerwabazy.h"
#include "sygnalizacjaalarmow.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString tekstBledu(int blad) { return QString::fromLocal8Bit(std::strerror(blad)); }

// The file's bytes; nothing with an empty reason when it is not there, nothing with the reason when
// it is there but cannot be read.
std::optional<QByteArray> czytaj(const QString& sciezka, QString* powod) {
    const QByteArray nazwa = QFile::encodeName(sciezka);
    struct stat st {};
    if (::stat(nazwa.constData(), &st) != 0) {
        const int blad = errno;
        struct stat link {};
        if ((blad == ENOENT || blad == ENOTDIR) && ::lstat(nazwa.constData(), &link) != 0) return std::nullopt;
        *powod = blad == ENOENT ? QStringLiteral("dowiązanie wskazuje plik, którego nie ma") : tekstBledu(blad);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        *powod = tekstBledu(EISDIR);
        return std::nullopt;
    }
    // A pipe or a device would hold the reader or give no file's bytes.
    if (!S_ISREG(st.st_mode)) {
        *powod = QStringLiteral("to nie jest zwykły plik");
        return std::nullopt;
    }
    const int fd = ::open(nazwa.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *powod = tekstBledu(errno);
        return std::nullopt;
    }
    QByteArray bajty;
    char bufor[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *powod = tekstBledu(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bajty.append(bufor, n);
    }
    ::close(fd);
    return bajty;
}

int typWpisu(const QString& nazwa) {
    return nazwa == ListyOdbiorcow::SMS ? WpisyAwarii::ListaSMSNieczytelna : WpisyAwarii::ListaEmailNieczytelna;
}

// The lists found unreadable and not read since, by path.
struct Awaria {
    QDateTime od;
    QString powod;
};
QMutex blokada;
QHash<QString, Awaria> awarie;
SygnalizacjaAlarmow* panel = nullptr;

void pokaz(const QString& nazwa, const QString& powod) {
    if (!panel) return;
    panel->UstawWpisOgolny(typWpisu(nazwa), QStringLiteral("Nieczytelna lista odbiorców %1").arg(nazwa),
                           QStringLiteral("jej odbiorcy nie są powiadamiani o alarmach: %1").arg(powod), false);
}

void zglos(const QString& nazwa, const QString& sciezka, const ListaOdbiorcow& l) {
    QMutexLocker z(&blokada);
    const auto it = awarie.find(sciezka);
    if (l.nieczytelna()) {
        if (it != awarie.end()) return;
        awarie.insert(sciezka, {Zegar::teraz(), l.powod});
        z.unlock();
        LogujSystem(QStringLiteral("Lista odbiorców %1 nieczytelna (%2): jej odbiorcy nie są powiadamiani o alarmach, "
                                   "dopóki pliku nie da się odczytać")
                        .arg(QDir::toNativeSeparators(sciezka), l.powod));
        pokaz(nazwa, l.powod);
        return;
    }
    if (it == awarie.end()) return;
    const qint64 sekundy = it->od.secsTo(Zegar::teraz());
    awarie.erase(it);
    z.unlock();
    LogujSystem(QStringLiteral("Lista odbiorców %1 %2 po %3")
                    .arg(QDir::toNativeSeparators(sciezka),
                         l.odczytana() ? QStringLiteral("znów czytelna, jej odbiorcy są powiadamiani")
                                       : QStringLiteral("usunięta"),
                         DlugoscPrzerwy(sekundy)));
    if (panel) panel->UsunWpisOgolny(typWpisu(nazwa));
}
}  // namespace

ListaOdbiorcow CzytajListeOdbiorcow(const QString& nazwa) {
    const QString sciezka = FolderProgramu::plik(nazwa);
    ListaOdbiorcow l;
    QString powod;
    const std::optional<QByteArray> bajty = czytaj(sciezka, &powod);
    if (bajty) {
        l.stan = ListaOdbiorcow::Stan::Odczytana;
        QString t = Kodowanie::zPliku(*bajty);
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (!t.isEmpty()) {
            l.linie = t.split(QLatin1Char('\n'));
            if (t.endsWith(QLatin1Char('\n'))) l.linie.removeLast();  // a closing line break starts no line
        }
    } else if (!powod.isEmpty()) {
        l.stan = ListaOdbiorcow::Stan::Nieczytelna;
        l.powod = powod;
    }
    zglos(QFileInfo(nazwa).fileName(), sciezka, l);
    return l;
}

namespace ListyOdbiorcow {

void Sprawdz() {
    CzytajListeOdbiorcow(Email);
    CzytajListeOdbiorcow(SMS);
}

void UstawPanel(SygnalizacjaAlarmow* p) {
    panel = p;
    if (!panel) return;
    // Only the lists of this program folder (a test makes many).
    for (const QString& nazwa : {Email, SMS}) {
        QString powod;
        {
            QMutexLocker z(&blokada);
            const auto it = awarie.constFind(FolderProgramu::plik(nazwa));
            if (it == awarie.constEnd()) continue;
            powod = it->powod;
        }
        pokaz(nazwa, powod);
    }
}

}  // namespace ListyOdbiorcow
