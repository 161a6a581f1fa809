#include "procesypotomne.h"

#include "folderprogramu.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace ProcesyPotomne {
namespace {
void naZamkniecie(int fd) noexcept {
    const int flagi = ::fcntl(fd, F_GETFD);
    if (flagi >= 0 && !(flagi & FD_CLOEXEC)) ::fcntl(fd, F_SETFD, flagi | FD_CLOEXEC);
}

// The open descriptors as /proc lists them, read with the bare system call (readdir allocates).
// False when the list cannot be read whole.
bool naZamkniecieWedlugProc() noexcept {
    const int katalog = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (katalog < 0) return false;
    alignas(struct dirent64) char bufor[4096];
    long n = 0;
    while ((n = ::syscall(SYS_getdents64, katalog, bufor, sizeof bufor)) > 0) {
        for (long i = 0; i < n;) {
            const auto* wpis = reinterpret_cast<const struct dirent64*>(bufor + i);
            i += wpis->d_reclen;
            int fd = 0;
            const char* c = wpis->d_name;
            if (*c < '0' || *c > '9') continue;
            for (; *c >= '0' && *c <= '9'; ++c) fd = fd * 10 + (*c - '0');
            if (fd >= 3 && fd != katalog) naZamkniecie(fd);
        }
    }
    ::close(katalog);
    return n == 0;
}

void wyslij(int fd, int blad) noexcept {
    ssize_t w;
    do {
        w = ::write(fd, &blad, sizeof blad);
    } while (w < 0 && errno == EINTR);
}

// Reads exactly `ile` bytes; fewer when the other end closed first. The number read.
ssize_t czytaj(int fd, void* cel, size_t ile) {
    size_t razem = 0;
    while (razem < ile) {
        const ssize_t r = ::read(fd, static_cast<char*>(cel) + razem, ile - razem);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        razem += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(razem);
}

// The fork of a child of a child: without the fork handlers, whose locks a thread of the parent may
// have held at the first fork.
pid_t forkWDziecku() noexcept {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::_Fork();
#else
    return ::fork();
#endif
}

// The program's process, between its fork and its exec: the handlers of this process go (a signal
// caught before the exec would run them here, and the stop handler would tell the starter it is
// stopping), SIGPIPE is at its default and nothing is blocked, as QProcess leaves a program it starts.
[[noreturn]] void wykonajProgram(const char* program, char* const* argv, char* const* envp, const char* folder,
                                 int zgloszenie) noexcept {
    for (int s = 1; s < NSIG; ++s) {
        struct sigaction a;
        if (::sigaction(s, nullptr, &a) != 0) continue;
        if (s != SIGPIPE && a.sa_handler == SIG_IGN) continue;
        if (a.sa_handler == SIG_DFL && !(a.sa_flags & SA_SIGINFO)) continue;
        struct sigaction domyslna;
        std::memset(&domyslna, 0, sizeof domyslna);
        domyslna.sa_handler = SIG_DFL;
        ::sigaction(s, &domyslna, nullptr);
    }
    sigset_t zadne;
    sigemptyset(&zadne);
    ::sigprocmask(SIG_SETMASK, &zadne, nullptr);
    if (folder && ::chdir(folder) != 0) {
        wyslij(zgloszenie, errno);
        ::_exit(127);
    }
    BezDziedziczenia();
    ::execve(program, argv, envp);
    wyslij(zgloszenie, errno);
    ::_exit(127);
}
}  // namespace

void BezDziedziczenia() noexcept {
    // One system call where the kernel has it (Linux 5.11).
    if (::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    if (naZamkniecieWedlugProc()) return;
    struct rlimit limit;
    int najwyzszy = 65536;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < 65536U)
        najwyzszy = static_cast<int>(limit.rlim_cur);
    for (int fd = 3; fd < najwyzszy; ++fd) naZamkniecie(fd);
}

bool UruchomOdlaczony(const QString& program, const QStringList& argumenty, const QString& folder, qint64* pid,
                      QString* blad) {
    const auto niepowodzenie = [blad](int numer) {
        if (blad) *blad = QString::fromLocal8Bit(std::strerror(numer));
        return false;
    };
    // Everything the children use is made here: after the fork they only make system calls.
    const QByteArray sciezka = QFile::encodeName(program);
    std::vector<QByteArray> napisy;
    napisy.reserve(argumenty.size() + 1);
    napisy.push_back(sciezka);
    for (const QString& a : argumenty) napisy.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& n : napisy) argv.push_back(n.data());
    argv.push_back(nullptr);
    const QByteArray katalog = QFile::encodeName(folder);
    // This process's environment with PAVONA_HOME set to the absolute program folder: a relative value
    // would be taken against the program's own working folder, another folder than this process's.
    std::vector<QByteArray> zmienne;
    zmienne.push_back("PAVONA_HOME=" + QFile::encodeName(FolderProgramu::sciezka()));
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "PAVONA_HOME=", 12) != 0) zmienne.emplace_back(*e);
    std::vector<char*> envp;
    for (QByteArray& z : zmienne) envp.push_back(z.data());
    envp.push_back(nullptr);

    // The program's errno when it could not be run (closed unwritten by its exec), and its process id
    // from the child between.
    int zgloszenie[2], numer[2];
    if (::pipe2(zgloszenie, O_CLOEXEC) != 0) return niepowodzenie(errno);
    if (::pipe2(numer, O_CLOEXEC) != 0) {
        const int e = errno;
        ::close(zgloszenie[0]);
        ::close(zgloszenie[1]);
        return niepowodzenie(e);
    }
    // No handler of this process may run in the children before they reset them.
    sigset_t wszystkie, poprzednie;
    sigfillset(&wszystkie);
    pthread_sigmask(SIG_SETMASK, &wszystkie, &poprzednie);
    const pid_t posredni = ::fork();
    if (posredni == 0) {
        // The child between: a session of its own, the program's parent only until it exits, so the
        // program belongs to no one here and leaves no zombie.
        ::close(zgloszenie[0]);
        ::close(numer[0]);
        ::setsid();
        const pid_t wnuk = forkWDziecku();
        if (wnuk == 0) {
            ::close(numer[1]);
            wykonajProgram(sciezka.constData(), argv.data(), envp.data(),
                           katalog.isEmpty() ? nullptr : katalog.constData(), zgloszenie[1]);
        }
        const qint64 p = wnuk;
        const int e = errno;
        ssize_t w;
        do {
            w = ::write(numer[1], &p, sizeof p);
        } while (w < 0 && errno == EINTR);
        if (wnuk < 0) wyslij(zgloszenie[1], e);
        ::_exit(wnuk < 0 ? 1 : 0);
    }
    const int bladForka = errno;
    pthread_sigmask(SIG_SETMASK, &poprzednie, nullptr);
    ::close(zgloszenie[1]);
    ::close(numer[1]);
    if (posredni < 0) {
        ::close(zgloszenie[0]);
        ::close(numer[0]);
        return niepowodzenie(bladForka);
    }
    while (::waitpid(posredni, nullptr, 0) < 0 && errno == EINTR) {
    }
    qint64 wnuk = -1;
    if (czytaj(numer[0], &wnuk, sizeof wnuk) != static_cast<ssize_t>(sizeof wnuk)) wnuk = -1;
    ::close(numer[0]);
    int e = 0;
    const ssize_t r = czytaj(zgloszenie[0], &e, sizeof e);
    ::close(zgloszenie[0]);
    if (r == static_cast<ssize_t>(sizeof e)) return niepowodzenie(e);
    if (wnuk <= 0) return niepowodzenie(ECHILD);
    if (pid) *pid = wnuk;
    return true;
}

bool OtworzAdres(const QUrl& adres, QString* blad) {
    if (adres.isEmpty() || !adres.isValid()) {
        if (blad) *blad = QStringLiteral("nieprawidłowy adres");
        return false;
    }
    const QString otwieracz = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (otwieracz.isEmpty()) {
        if (blad) *blad = QStringLiteral("brak programu xdg-open");
        return false;
    }
    // One argument, no shell: a document by its path, anything else by its encoded address.
    return UruchomOdlaczony(otwieracz, {adres.isLocalFile() ? adres.toLocalFile() : adres.toString(QUrl::FullyEncoded)},
                            QString(), nullptr, blad);
}
}  // namespace ProcesyPotomne
