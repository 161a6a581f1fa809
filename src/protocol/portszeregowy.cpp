#include "portszeregowy.h"

#include "przerwaniewymiany.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// Speeds without a Bxxx constant (14400, 56000) go through termios2; see predkoscniestandardowa.cpp.
bool UstawPredkoscNiestandardowa(int fd, int bodow);

namespace {
speed_t stalaPredkosci(int bodow) {
    switch (bodow) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
    }
}
}  // namespace

PortPosix::~PortPosix() { zamknij(); }

bool PortPosix::otworz(const QString& urzadzenie, int bodow, const UstawieniaPortu& u) {
    zamknij();
    u_ = u;
    const QByteArray sciezka = urzadzenie.toLocal8Bit();
    const int fd = ::open(sciezka.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        bladOtwarcia = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bladOtwarcia = QStringLiteral("port zajęty");
        ::close(fd);
        return false;
    }
    fd_ = fd;
    ::ioctl(fd_, TIOCEXCL);
    if (!ustawTermios(bodow)) {
        bladOtwarcia = QString::fromLocal8Bit(strerror(errno));
        zamknij();
        return false;
    }
    if (u_.dtrWylaczony) ustawDTR(false);
    if (u_.rtsToggle) {
        // The kernel's RS-485 mode raises RTS while sending, where the driver has it; a plain UART
        // or a pseudo-terminal simply refuses, which is fine.
#ifdef TIOCSRS485
        struct serial_rs485_min {
            uint32_t flags, delay_rts_before_send, delay_rts_after_send, padding[5];
        } rs{};
        rs.flags = 1u | 2u;  // enabled, RTS on send
        ::ioctl(fd_, TIOCSRS485, &rs);
#endif
    }
    return true;
}

bool PortPosix::ustawTermios(int bodow) {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    t.c_cflag |= u_.bityDanych == 7 ? CS7 : CS8;
    if (u_.bityStopu != 0) t.c_cflag |= CSTOPB;
#ifdef CMSPAR
    t.c_cflag &= ~CMSPAR;
#endif
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (u_.przeplyw == 1) t.c_cflag |= CRTSCTS;
    if (u_.przeplyw == 2) t.c_iflag |= IXON | IXOFF;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    const speed_t s = stalaPredkosci(bodow);
    if (s != 0) {
        cfsetispeed(&t, s);
        cfsetospeed(&t, s);
    }
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    if (s == 0) UstawPredkoscNiestandardowa(fd_, bodow);
    // Mark parity is set on top of a line without parity: a line that a previous user left at mark
    // parity refuses being set to it again in one step (a pseudo-terminal does so).
    if (u_.parzystosc == Parzystosc::Mark) ustawParzystosc(Parzystosc::Mark);
    return true;
}

void PortPosix::zamknij() {
    if (fd_ < 0) return;
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

void PortPosix::wyczyscBufory() {
    if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

int PortPosix::zapisz(const QByteArray& dane) {
    if (fd_ < 0) return -1;
    int zapisane = 0;
    while (zapisane < dane.size()) {
        const ssize_t w = ::write(fd_, dane.constData() + zapisane, dane.size() - zapisane);
        if (w > 0) {
            zapisane += static_cast<int>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0) continue;
        }
        return zapisane > 0 ? zapisane : -1;
    }
    czekajNaWyslanie();
    return zapisane;
}

void PortPosix::czekajNaWyslanie() {
    if (fd_ < 0) return;
    while (::tcdrain(fd_) != 0 && errno == EINTR) {
    }
}

bool PortPosix::wyslijZnak(char znak) {
    if (fd_ < 0) return false;
    return ::write(fd_, &znak, 1) == 1;
}

void PortPosix::ustawRTS(bool stan) {
    if (fd_ < 0) return;
    int bit = TIOCM_RTS;
    ::ioctl(fd_, stan ? TIOCMBIS : TIOCMBIC, &bit);  // refused by pseudo-terminals; harmless
}

void PortPosix::ustawDTR(bool stan) {
    if (fd_ < 0) return;
    int bit = TIOCM_DTR;
    ::ioctl(fd_, stan ? TIOCMBIS : TIOCMBIC, &bit);  // refused by pseudo-terminals; harmless
}

void PortPosix::ustawParzystosc(Parzystosc p) {
    u_.parzystosc = p;
    if (fd_ < 0) return;
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return;
    t.c_cflag &= ~(PARENB | PARODD);
#ifdef CMSPAR
    t.c_cflag &= ~CMSPAR;
    if (p == Parzystosc::Mark) {
        ::tcsetattr(fd_, TCSADRAIN, &t);
        t.c_cflag |= PARENB | PARODD | CMSPAR;
    }
#endif
    ::tcsetattr(fd_, TCSADRAIN, &t);
}

QByteArray PortPosix::czytaj(int ile) {
    using zegar = std::chrono::steady_clock;
    QByteArray wynik;
    if (fd_ < 0 || ile <= 0) return wynik;
    const auto poczatek = zegar::now();
    const auto koniec = poczatek + std::chrono::milliseconds(
        static_cast<long long>(u_.mnoznikOdczytu) * ile + u_.stalaOdczytu);
    char bufor[512];
    while (wynik.size() < ile) {
        const auto teraz = zegar::now();
        long long doKonca = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - teraz).count();
        if (doKonca <= 0) break;
        long long czekaj = doKonca;
        // The gap between two bytes counts only once the first byte came.
        if (!wynik.isEmpty() && u_.interwalOdczytu > 0) czekaj = std::min<long long>(czekaj, u_.interwalOdczytu);
        // A thread asked to give the line up stops waiting for a silent device; an answer whose first
        // bytes are already here is read.
        if (wynik.isEmpty() && PrzerwanieWymiany::MaWarunek()) {
            czekaj = std::min<long long>(czekaj, PrzerwanieWymiany::KrokMs);
            if (teraz - poczatek >= std::chrono::milliseconds(PrzerwanieWymiany::CiszaMs) &&
                PrzerwanieWymiany::Przerwano()) {
                pollfd jest{fd_, POLLIN, 0};
                if (::poll(&jest, 1, 0) <= 0) break;
                czekaj = 0;
            }
        }
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(czekaj));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(strerror(errno));
        }
        if (r == 0) {
            if (!wynik.isEmpty()) break;  // interval or whole time-out struck
            continue;
        }
        if (p.revents & (POLLERR | POLLNVAL)) throw std::runtime_error("błąd portu");
        const ssize_t n = ::read(fd_, bufor, std::min<int>(sizeof bufor, ile - wynik.size()));
        if (n > 0) {
            wynik.append(bufor, static_cast<int>(n));
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (errno == EIO) {  // the other side of a pseudo-terminal is gone: nothing more comes
                ::usleep(1000);
                continue;
            }
            throw std::runtime_error(strerror(errno));
        } else if (n == 0 || (p.revents & POLLHUP)) {
            ::usleep(1000);
        }
    }
    return wynik;
}
