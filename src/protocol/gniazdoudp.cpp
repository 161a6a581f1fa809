/*
 * Wraps one IPv4 datagram socket that otworz creates and binds, wyslij and odbierz use, and
 * zamknij or the destructor closes. The descriptor fd_ is the whole state: -1 means closed, and
 * sending then returns false and receiving returns nothing. Receiving waits in poll, cut into
 * short slices when the calling thread carries a stop condition, so that a long wait can be given
 * up early.
 */
#include "gniazdoudp.h"

#include "przerwaniewymiany.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {
bool adresIPv4(const QString& tekst, in_addr& a) {
    return inet_pton(AF_INET, tekst.trimmed().toLatin1().constData(), &a) == 1;
}
}  // namespace

GniazdoUDP::~GniazdoUDP() { zamknij(); }

void GniazdoUDP::zamknij() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool GniazdoUDP::otworz(uint16_t portLokalny) {
    // Reopening drops the earlier descriptor first; overwriting fd_ would leak it and keep its
    // port bound.
    zamknij();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return false;
    const int jeden = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &jeden, sizeof jeden);
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &jeden, sizeof jeden);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(portLokalny);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        zamknij();
        return false;
    }
    return true;
}

bool GniazdoUDP::wyslij(const QByteArray& datagram, const QString& adres, uint16_t port, const QString& zrodlo) {
    if (fd_ < 0) return false;
    sockaddr_in cel{};
    cel.sin_family = AF_INET;
    cel.sin_port = htons(port);
    if (!adresIPv4(adres, cel.sin_addr)) return false;

    iovec iov{const_cast<char*>(datagram.constData()), static_cast<size_t>(datagram.size())};
    msghdr m{};
    m.msg_name = &cel;
    m.msg_namelen = sizeof cel;
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    // Declared outside the if block because sendmsg reads it later through m; CMSG_FIRSTHDR needs
    // the cmsghdr alignment.
    alignas(cmsghdr) char kontrolny[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    if (!zrodlo.trimmed().isEmpty()) {
        // The source address picks the interface through which the (broadcast) datagram leaves.
        in_pktinfo info{};
        if (!adresIPv4(zrodlo, info.ipi_spec_dst)) return false;
        m.msg_control = kontrolny;
        m.msg_controllen = sizeof kontrolny;
        cmsghdr* c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof info);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
    }
    ssize_t n;
    do {
        n = ::sendmsg(fd_, &m, 0);
    } while (n < 0 && errno == EINTR);
    return n == datagram.size();
}

std::optional<QByteArray> GniazdoUDP::odbierz(int ms, int maks) {
    if (fd_ < 0) return std::nullopt;
    // The deadline is fixed once, so interrupted polls and repeated slices do not lengthen the
    // total wait.
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    for (;;) {
        const auto zostalo =
            std::chrono::duration_cast<std::chrono::milliseconds>(koniec - std::chrono::steady_clock::now()).count();
        long long czekaj = std::max<long long>(0, zostalo);
        // A thread asked to give the line up stops waiting for an answer.
        const bool przerywalny = czekaj > 0 && PrzerwanieWymiany::MaWarunek();
        if (przerywalny) {
            if (PrzerwanieWymiany::Przerwano()) return std::nullopt;
            czekaj = std::min<long long>(czekaj, PrzerwanieWymiany::KrokMs);
        }
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(czekaj));
        if (r < 0 && errno == EINTR) continue;
        if (r == 0 && przerywalny) continue;
        if (r <= 0 || !(p.revents & POLLIN)) return std::nullopt;
        std::vector<char> bufor(static_cast<size_t>(std::max(1, maks)));
        // Linux can report a datagram as readable and then discard it for a bad checksum; without
        // MSG_DONTWAIT the call could block past the deadline. EAGAIN goes back to waiting for the
        // time left.
        const ssize_t n = ::recv(fd_, bufor.data(), bufor.size(), MSG_DONTWAIT);
        if (n >= 0) return QByteArray(bufor.data(), static_cast<qsizetype>(std::min<ssize_t>(n, maks)));
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return std::nullopt;
    }
}

// An empty datagram also counts as received, since odbierz returns an engaged optional for it, so
// it does not end the loop early.
void GniazdoUDP::odrzucOczekujace(int ile) {
    for (int i = 0; i < ile; ++i)
        if (!odbierz(0)) break;
}
