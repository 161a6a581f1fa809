/*
 * Opens a raw pseudo-terminal pair, holds both ends until destruction and drains the master side
 * on request; if opening fails, the path stays empty and reads give nothing.
 */
#include "odbiornikpty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

OdbiornikPty::OdbiornikPty() {
    if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    // Raw mode keeps the terminal from echoing or translating bytes, so binary data passes
    // unchanged.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, O_NONBLOCK);
    sciezka_ = QString::fromLocal8Bit(::ttyname(slave_));
}

OdbiornikPty::~OdbiornikPty() {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

QByteArray OdbiornikPty::odebrane() {
    QByteArray w;
    char b[256];
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) break;
        const ssize_t n = ::read(master_, b, sizeof b);
        if (n <= 0) break;
        w.append(b, static_cast<int>(n));
    }
    return w;
}
