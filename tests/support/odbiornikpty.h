#pragma once
// A pseudo-terminal whose slave side stands for a device's port; what the program sends there is
// read on the master side.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class OdbiornikPty {
public:
    OdbiornikPty() {
        if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave_, TCSANOW, &t);
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        sciezka_ = QString::fromLocal8Bit(::ttyname(slave_));
    }
    ~OdbiornikPty() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    OdbiornikPty(const OdbiornikPty&) = delete;
    OdbiornikPty& operator=(const OdbiornikPty&) = delete;

    QString sciezka() const { return sciezka_; }
    // Everything received so far: read until the line has been quiet for 50 ms.
    QByteArray odebrane() {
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

    // Bytes the device sends back: the program reads them on the slave side.
    bool wyslij(const QByteArray& dane) {
        return master_ >= 0 && ::write(master_, dane.constData(), static_cast<size_t>(dane.size())) == dane.size();
    }

private:
    int master_ = -1, slave_ = -1;
    QString sciezka_;
};
