#pragma once
// A pseudo-terminal whose slave side stands for a device's port; what the program sends there is
// read on the master side.

#include <QByteArray>
#include <QString>

#include <unistd.h>

class OdbiornikPty {
public:
    OdbiornikPty();
    ~OdbiornikPty();
    OdbiornikPty(const OdbiornikPty&) = delete;
    OdbiornikPty& operator=(const OdbiornikPty&) = delete;

    QString sciezka() const { return sciezka_; }
    // Everything received so far: read until the line has been quiet for 50 ms.
    QByteArray odebrane();

    // Bytes the device sends back: the program reads them on the slave side.
    bool wyslij(const QByteArray& dane) {
        return master_ >= 0 && ::write(master_, dane.constData(), static_cast<size_t>(dane.size())) == dane.size();
    }

private:
    int master_ = -1, slave_ = -1;
    QString sciezka_;
};
