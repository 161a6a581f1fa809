/*
 * Relays TCP connections between clients and a local server, and can freeze all traffic on demand.
 * One thread runs a poll loop: it takes new clients, reads each socket into a buffer per
 * direction, then writes those buffers to the opposite sockets. Other threads steer it only
 * through atomic flags, followed by a write to an eventfd that ends the poll. A hold set between
 * the reading and the writing leaves the bytes already read in their buffers, and the first pass
 * after release sends them on.
 */
#include "posrednikbazy.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <list>
#include <vector>

namespace {
// The requests of Firebird's wire protocol that the path tells apart.
constexpr quint32 OpAttach = 19;
constexpr quint32 OpCreate = 20;
constexpr quint32 OpCrypt = 96;
constexpr quint32 OpServiceAttach = 82;

// Whatever is read at once, and the most a direction keeps before it stops reading.
constexpr qsizetype Porcja = 65536;
// The limit acts through the poll request: a direction whose buffer has reached it no longer asks
// for POLLIN, so a fast sender does not keep waking the loop while the other side is slow.
constexpr qsizetype MaksBufor = 1 << 20;

// One client socket paired with one server socket. Each buffer holds bytes read from one side and
// not yet accepted by the other. There is no destructor that closes the descriptors, so whoever
// drops an entry closes both first.
struct Polaczenie {
    int klient = -1;
    int serwer = -1;
    QByteArray doSerwera, doKlienta;
    // Where the client is in its handshake: until its attach request is known, each request is looked
    // at; after op_crypt the next request is the attach, whatever its (encrypted) words.
    enum class Etap { Uzgadnianie, PoSzyfrowaniu, Dolaczone } etap = Etap::Uzgadnianie;
    bool koniecKlienta = false, koniecSerwera = false;
};

// The caller must have at least 4 bytes. The word is big-endian on the wire, so the bytes 0, 0, 0,
// 19 give 19; memcpy avoids any demand on the alignment of the data.
quint32 pierwszeSlowo(const char* dane) {
    quint32 w = 0;
    std::memcpy(&w, dane, 4);
    return ntohl(w);
}

// Resetting the number to -1 makes a second call harmless, where closing the old number again
// could hit a descriptor opened since.
void zamknijGniazdo(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Writes what the socket takes now; false on a broken socket.
bool wyslij(int fd, QByteArray& bufor) {
    while (!bufor.isEmpty()) {
        const ssize_t n = ::send(fd, bufor.constData(), size_t(bufor.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // The system may take only part of the buffer: of 1000 bytes with 600 taken, the last
            // 400 stay at the front for the next send.
            bufor.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A full socket is not a failure: the rest stays in the buffer, and the loop then asks
        // poll for POLLOUT.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

// Reads one chunk; 0 at the end of the stream or an error (`koniec` set), -1 when nothing is there.
qsizetype czytaj(int fd, QByteArray& bufor, bool& koniec) {
    char dane[Porcja];
    for (;;) {
        const ssize_t n = ::recv(fd, dane, sizeof dane, MSG_DONTWAIT);
        if (n > 0) {
            bufor.append(dane, n);
            return n;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return -1;
        koniec = true;
        return 0;
    }
}

int polaczZSerwerem(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is still blocking here, so the result of the connect is known on return; it
    // becomes non-blocking only afterwards.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int jeden = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &jeden, sizeof jeden);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}
}  // namespace

struct PosrednikBazyStan {
    quint16 portSerwera = 0;
    std::list<Polaczenie> polaczenia;
};

// Port 0 in the address lets the system choose a free one, which getsockname then reads back. The
// thread starts last, once the port and both descriptors it polls are ready.
QString PosrednikBazy::uruchom(quint16 portSerwera) {
    nasluch_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (nasluch_ < 0) return QStringLiteral("socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dl = sizeof a;
    // A held path leaves new connections in the queue: room for every attach a test makes meanwhile.
    if (::bind(nasluch_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(nasluch_, 128) != 0 ||
        ::getsockname(nasluch_, reinterpret_cast<sockaddr*>(&a), &dl) != 0)
        return QStringLiteral("listen: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    port_ = ntohs(a.sin_port);
    budzik_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (budzik_ < 0) return QStringLiteral("eventfd: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    // The state lives on this thread's stack, and stan_ points to it only while the loop runs, so
    // no other thread may follow that pointer.
    watek_ = std::thread([this, portSerwera] {
        PosrednikBazyStan s;
        s.portSerwera = portSerwera;
        stan_ = &s;
        petla();
        for (Polaczenie& p : s.polaczenia) {
            zamknijGniazdo(p.klient);
            zamknijGniazdo(p.serwer);
        }
        stan_ = nullptr;
    });
    return {};
}

// The flag is set before the wake, so the woken loop sees it, even during a hold. The descriptors
// are closed only after the join, because the loop polls them until then. A second call finds no
// joinable thread and returns.
void PosrednikBazy::zatrzymaj() {
    if (!watek_.joinable()) return;
    koniec_ = true;
    obudz();
    watek_.join();
    zamknijGniazdo(nasluch_);
    zamknijGniazdo(budzik_);
}

// The eventfd keeps its count until it is read, so a wake sent while the loop is busy makes its
// next poll return at once.
void PosrednikBazy::obudz() {
    const quint64 jeden = 1;
    if (budzik_ < 0) return;
    [[maybe_unused]] const ssize_t n = ::write(budzik_, &jeden, sizeof jeden);
}

// Called both by outside threads and by the loop itself, hence the lock around the date. The
// moment is stored before the flag, so whoever sees the path held also finds its start.
void PosrednikBazy::zacznijWstrzymanie() {
    {
        std::lock_guard<std::mutex> l(blokada_);
        poczatek_ = QDateTime::currentDateTime();
    }
    wstrzymany_ = true;
}

void PosrednikBazy::wstrzymaj() {
    zacznijWstrzymanie();
    obudz();
}

void PosrednikBazy::wstrzymajOdDolaczenia() {
    odDolaczenia_ = true;
    obudz();
}

// Also cancels a hold that is armed but has not met its attach yet.
void PosrednikBazy::pusc() {
    odDolaczenia_ = false;
    wstrzymany_ = false;
    obudz();
}

QDateTime PosrednikBazy::poczatekWstrzymania() const {
    std::lock_guard<std::mutex> l(blokada_);
    return poczatek_;
}

void PosrednikBazy::petla() {
    std::list<Polaczenie>& polaczenia = stan_->polaczenia;
    std::vector<pollfd> fds;
    while (!koniec_) {
        const bool wstrzymany = wstrzymany_.load();
        fds.clear();
        fds.push_back({budzik_, POLLIN, 0});
        // Held: nothing is read, written or taken; what the clients send waits in the system's buffers.
        if (!wstrzymany) {
            fds.push_back({nasluch_, POLLIN, 0});
            for (const Polaczenie& p : polaczenia) {
                // A side that has ended is no longer asked for POLLIN, since an ended stream
                // always counts as readable and poll would return without pause.
                const short k = short((!p.koniecKlienta && p.doSerwera.size() < MaksBufor ? POLLIN : 0) |
                                      (!p.doKlienta.isEmpty() ? POLLOUT : 0));
                const short s = short((!p.koniecSerwera && p.doKlienta.size() < MaksBufor ? POLLIN : 0) |
                                      (!p.doSerwera.isEmpty() ? POLLOUT : 0));
                fds.push_back({p.klient, k, 0});
                fds.push_back({p.serwer, s, 0});
            }
        }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0 && errno != EINTR) return;
        if (fds[0].revents) {
            quint64 n;
            // Reading resets the counter; otherwise every later poll would return immediately.
            [[maybe_unused]] const ssize_t r = ::read(budzik_, &n, sizeof n);
        }
        if (koniec_) return;
        // The hold may have begun during the poll, so the flag is read afresh instead of using the
        // value taken before it.
        if (wstrzymany_.load()) continue;

        // New connections, each carried to the server; one the server does not take is closed.
        for (;;) {
            const int klient = ::accept4(nasluch_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (klient < 0) break;
            const int jeden = 1;
            ::setsockopt(klient, IPPROTO_TCP, TCP_NODELAY, &jeden, sizeof jeden);
            const int serwer = polaczZSerwerem(stan_->portSerwera);
            if (serwer < 0) {
                ::close(klient);
                continue;
            }
            Polaczenie p;
            p.klient = klient;
            p.serwer = serwer;
            polaczenia.push_back(std::move(p));
        }

        for (Polaczenie& p : polaczenia) {
            if (wstrzymany_.load()) break;
            // Only a chunk that lands in an empty buffer is examined, because only then is the
            // buffer's first word the start of what was just read.
            const qsizetype przed = p.doSerwera.size();
            if (!p.koniecKlienta && czytaj(p.klient, p.doSerwera, p.koniecKlienta) > 0 &&
                p.etap != Polaczenie::Etap::Dolaczone && przed == 0 && p.doSerwera.size() >= 4) {
                const quint32 op = pierwszeSlowo(p.doSerwera.constData());
                bool dolaczenie = false;
                if (p.etap == Polaczenie::Etap::PoSzyfrowaniu || op == OpAttach || op == OpCreate) {
                    dolaczenie = true;
                    p.etap = Polaczenie::Etap::Dolaczone;
                } else if (op == OpCrypt) {
                    p.etap = Polaczenie::Etap::PoSzyfrowaniu;
                } else if (op == OpServiceAttach) {
                    // A service attach ends the examination of this connection without being
                    // counted or starting a hold.
                    p.etap = Polaczenie::Etap::Dolaczone;
                }
                if (dolaczenie) {
                    ++zadania_;
                    // The request itself waits with everything after it.
                    if (odDolaczenia_.exchange(false)) {
                        // exchange disarms the trigger, so a single attach starts the hold. Its
                        // bytes are already in doSerwera and stay there, as the sending below is
                        // skipped.
                        zacznijWstrzymanie();
                        break;
                    }
                }
            }
            if (!p.koniecSerwera) czytaj(p.serwer, p.doKlienta, p.koniecSerwera);
        }
        if (wstrzymany_.load()) continue;

        for (auto it = polaczenia.begin(); it != polaczenia.end();) {
            Polaczenie& p = *it;
            // Both directions are tried on every pass, whatever poll reported, so bytes read just
            // above usually leave without another poll.
            const bool doSerwera = wyslij(p.serwer, p.doSerwera);
            const bool doKlienta = wyslij(p.klient, p.doKlienta);
            // A side that ended ends the other once what it sent has passed.
            const bool koniec = !doSerwera || !doKlienta || (p.koniecKlienta && p.doSerwera.isEmpty()) ||
                                (p.koniecSerwera && p.doKlienta.isEmpty());
            if (koniec) {
                zamknijGniazdo(p.klient);
                zamknijGniazdo(p.serwer);
                it = polaczenia.erase(it);
            } else {
                ++it;
            }
        }
        // Updated only at the end of a full pass, which is why the count stands still during a
        // hold.
        polaczenia_ = int(polaczenia.size());
    }
}
