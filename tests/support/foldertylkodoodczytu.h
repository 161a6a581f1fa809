#pragma once
// A folder that turns read-only, as a file system remounted read-only after an I/O error: a forked
// child of the test enters a private mount namespace (with a user namespace of its own where the test
// is not root) and binds the folder read-only over itself, so nothing outside the child sees it and no
// right of a file helps, not even root's. The child may make it writable again while it runs; what it
// wrote then stays when it ends.

#include "procesdziecka.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace FolderTylkoDoOdczytu {
namespace detal {

inline bool zapiszDoProc(const char* plik, const QByteArray& tresc) {
    const int fd = ::open(plik, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, tresc.constData(), static_cast<size_t>(tresc.size())) == tresc.size();
    ::close(fd);
    return ok;
}

// In a single-threaded child: a private mount namespace, in a user namespace where this user is root
// unless it is root already.
inline bool wejdzDoPrzestrzeni() {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        zapiszDoProc("/proc/self/setgroups", "deny");
        if (!zapiszDoProc("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1")) return false;
        if (!zapiszDoProc("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1")) return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

inline QByteArray sciezka(const QString& folder) { return QFile::encodeName(QFileInfo(folder).absoluteFilePath()); }

// The flags of the mount under the folder that a remount keeps: in a user namespace those of the
// outer mount may not be dropped.
inline unsigned long flagiMontowania(const QByteArray& s) {
    struct statvfs v {};
    if (::statvfs(s.constData(), &v) != 0) return 0;
    unsigned long f = 0;
    if (v.f_flag & ST_NOSUID) f |= MS_NOSUID;
    if (v.f_flag & ST_NODEV) f |= MS_NODEV;
    if (v.f_flag & ST_NOEXEC) f |= MS_NOEXEC;
    if (v.f_flag & ST_NOATIME) f |= MS_NOATIME;
    if (v.f_flag & ST_NODIRATIME) f |= MS_NODIRATIME;
    if (v.f_flag & ST_RELATIME) f |= MS_RELATIME;
    return f;
}

}  // namespace detal

// In the child: the bound folder read-only, or writable again.
inline bool ustaw(const QString& folder, bool tylkoDoOdczytu) {
    const QByteArray s = detal::sciezka(folder);
    const unsigned long flagi = MS_REMOUNT | MS_BIND | detal::flagiMontowania(s) | (tylkoDoOdczytu ? MS_RDONLY : 0);
    return ::mount(nullptr, s.constData(), nullptr, flagi, nullptr) == 0;
}

// Runs cialo in a forked child where `folder` (an existing folder) is read-only. Returns its result
// (0 to 253), or -1 when the child could not set the folder up or died.
inline int wDziecku(const QString& folder, const std::function<int()>& cialo) {
    const QByteArray s = detal::sciezka(folder);
    const int wynik = ProcesDziecka::wykonaj([&] {
        if (!detal::wejdzDoPrzestrzeni()) return 255;
        if (::mount(s.constData(), s.constData(), nullptr, MS_BIND, nullptr) != 0) return 255;
        if (!ustaw(folder, true)) return 255;
        return cialo() & 0x7f;
    });
    return wynik < 0 ? -1 : wynik;
}

// Empty when this machine lets a child bind a folder read-only in a namespace of its own; otherwise
// why not (for GTEST_SKIP).
inline QString niedostepny() {
    static const QString powod = [] {
        char wzor[] = "/tmp/tylkodoodczytu-XXXXXX";
        const char* folder = ::mkdtemp(wzor);
        if (!folder) return QStringLiteral("mkdtemp: ") + QString::fromLocal8Bit(std::strerror(errno));
        const QString f = QString::fromLocal8Bit(folder);
        // Read-only indeed: a file cannot be made there.
        const int kod = wDziecku(f, [&] {
            const QByteArray p = QFile::encodeName(f + QStringLiteral("/proba"));
            const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                return 1;
            }
            return errno == EROFS ? 0 : 2;
        });
        ::unlink((f + QStringLiteral("/proba")).toLocal8Bit().constData());
        ::rmdir(folder);
        return kod == 0 ? QString() : QStringLiteral("the system refuses a read-only bind mount in a mount namespace");
    }();
    return powod;
}

}  // namespace FolderTylkoDoOdczytu
