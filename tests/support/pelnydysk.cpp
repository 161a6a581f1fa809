#include "pelnydysk.h"

#include "procesdziecka.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace PelnyDysk {
namespace {

bool zapiszDoProc(const char* plik, const QByteArray& tresc) {
    const int fd = ::open(plik, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, tresc.constData(), static_cast<size_t>(tresc.size())) == tresc.size();
    ::close(fd);
    return ok;
}

// In a single-threaded child: a user namespace in which this user is root, and a private mount
// namespace. Returns false when the system refuses either.
bool wejdzDoPrzestrzeni() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    zapiszDoProc("/proc/self/setgroups", "deny");
    if (!zapiszDoProc("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")) return false;
    if (!zapiszDoProc("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) return false;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

void wyczysc(const QString& folder) {
    QDir d(folder);
    for (const QFileInfo& f : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (f.isDir() && !f.isSymLink())
            QDir(f.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(f.absoluteFilePath());
    }
}

void odtworz(const QString& folder, const QMap<QString, QByteArray>& zawartosc) {
    for (auto it = zawartosc.begin(); it != zawartosc.end(); ++it) {
        const QString sciezka = folder + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(sciezka).absolutePath());
        QFile f(sciezka);
        if (f.open(QIODevice::WriteOnly)) f.write(it.value());
    }
}

// Every regular file and every folder, with the filler, so that the copy back is exact.
QMap<QString, QByteArray> wszystko(const QString& folder, QStringList* foldery) {
    QMap<QString, QByteArray> wynik;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir baza(folder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo f = it.fileInfo();
        const QString nazwa = baza.relativeFilePath(f.absoluteFilePath());
        if (f.isDir() && !f.isSymLink()) {
            if (foldery) foldery->append(nazwa);
        } else if (f.isFile()) {
            QFile p(f.absoluteFilePath());
            wynik.insert(nazwa, p.open(QIODevice::ReadOnly) ? p.readAll() : QByteArray());
        }
    }
    return wynik;
}

}  // namespace

QString niedostepny() {
    static const QString powod = [] {
        switch (ProcesDziecka::wykonaj([] {
            char wzor[] = "/tmp/pelnydysk-XXXXXX";
            const char* folder = ::mkdtemp(wzor);
            int kod = 1;
            if (folder && wejdzDoPrzestrzeni())
                kod = ::mount("tmpfs", folder, "tmpfs", 0, "size=64k") == 0 ? 0 : 2;
            if (folder) {
                ::umount(folder);
                ::rmdir(folder);
            }
            return kod;
        })) {
        case 0:
            return QString();
        case ProcesDziecka::BezDziecka:
            return QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
        case 2:
            return QStringLiteral("the system refuses a tmpfs in a user namespace");
        default:
            return QStringLiteral("the system refuses a user and mount namespace (unshare)");
        }
    }();
    return powod;
}

void zapelnij(const QString& folder) {
    QFile f(folder + QLatin1Char('/') + QLatin1String(kPlikZapelnienia));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
    const QByteArray blok(64 * 1024, 'z');
    // Large blocks first, then single bytes, so not even a byte is left.
    for (qsizetype rozmiar = blok.size(); rozmiar >= 1; rozmiar /= 2)
        while (f.write(blok.constData(), rozmiar) == rozmiar) {
        }
    f.close();
}

int wDziecku(const QString& folder, qint64 rozmiar, const std::function<int()>& cialo) {
    const QByteArray sciezka = QFile::encodeName(QFileInfo(folder).absoluteFilePath());
    const int wynik = ProcesDziecka::wykonaj([&] {
        if (!wejdzDoPrzestrzeni()) return 255;
        const QMap<QString, QByteArray> przed = wszystko(QString::fromLocal8Bit(sciezka), nullptr);
        const QByteArray opcje = "size=" + QByteArray::number(rozmiar);
        if (::mount("tmpfs", sciezka.constData(), "tmpfs", 0, opcje.constData()) != 0) return 255;
        odtworz(QString::fromLocal8Bit(sciezka), przed);
        const int wynik = cialo();
        QStringList foldery;
        const QMap<QString, QByteArray> po = wszystko(QString::fromLocal8Bit(sciezka), &foldery);
        if (::umount(sciezka.constData()) != 0) return 254;
        wyczysc(QString::fromLocal8Bit(sciezka));
        for (const QString& f : foldery) QDir(QString::fromLocal8Bit(sciezka)).mkpath(f);
        odtworz(QString::fromLocal8Bit(sciezka), po);
        return wynik & 0x7f;
    });
    return wynik < 0 ? -1 : wynik;
}

Polecenie polecenie(const QString& folder, qint64 rozmiar, const QString& program, const QStringList& argumenty,
                    bool zapelnionyOdStartu) {
    // The program runs in the background of the wrapper shell, which passes stop signals on and copies
    // the tmpfs back when it ends; `wait` returns early when a trap ran, so it is repeated. The program
    // itself runs under the test's own user id again (a nested user namespace), not as the namespace's
    // root: what it keys to its user (the database engine's lock folder) is then what it is outside.
    static const QString skrypt = QStringLiteral(R"sh(
d="$1"; n="$2"; z="$3"; u="$4"; g="$5"; shift 5
s="$(mktemp -d)" || exit 125
cp -a "$d/." "$s/" && mount -t tmpfs -o "size=$n" tmpfs "$d" && cp -a "$s/." "$d/" || exit 125
rm -rf "$s"
if [ "$z" = 1 ]; then cat /dev/zero > "$d/zapelnienie" 2> /dev/null; fi
if [ "$u" = 0 ]; then "$@" & else unshare --map-user="$u" --map-group="$g" -- "$@" & fi
c=$!
trap 'kill -TERM $c' TERM; trap 'kill -INT $c' INT; trap 'kill -HUP $c' HUP
while :; do wait "$c"; rc=$?; kill -0 "$c" 2> /dev/null || break; done
s="$(mktemp -d)"; cp -a "$d/." "$s/"; umount "$d"
find "$d" -mindepth 1 -delete; cp -a "$s/." "$d/"; rm -rf "$s"
exit "$rc"
)sh");
    Polecenie p;
    p.program = QStringLiteral("unshare");
    // The system's root needs no user namespace to mount, and keeps without one its access to files
    // of other users (the database engine's lock files belong to its own user).
    p.argumenty = QStringList{::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"),
                              QStringLiteral("--propagation"), QStringLiteral("private"),
                              QStringLiteral("sh"), QStringLiteral("-c"), skrypt, QStringLiteral("pelnydysk"),
                              QFileInfo(folder).absoluteFilePath(), QString::number(rozmiar),
                              zapelnionyOdStartu ? QStringLiteral("1") : QStringLiteral("0"),
                              QString::number(::geteuid()), QString::number(::getegid()), program};
    p.argumenty += argumenty;
    return p;
}

QString widok(qint64 pidWrappera, const QString& folder) {
    return QStringLiteral("/proc/%1/root").arg(pidWrappera) + QFileInfo(folder).absoluteFilePath();
}

QMap<QString, QByteArray> pliki(const QString& folder) {
    QMap<QString, QByteArray> wynik = wszystko(folder, nullptr);
    wynik.remove(QLatin1String(kPlikZapelnienia));
    return wynik;
}

}  // namespace PelnyDysk
