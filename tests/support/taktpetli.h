#pragma once
// A timer of the thread's event loop that counts its firings and keeps the longest gap between two:
// a test shows that the loop kept turning while a device or a server was silent.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class TaktPetli {
public:
    // `rodzic` ties the timer to a window's life, where the test has one.
    explicit TaktPetli(int okresMs = 20, QObject* rodzic = nullptr) : t_(rodzic) {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            if (ile_ > 0) najdluzszaPrzerwa_ = std::max(najdluzszaPrzerwa_, zegar_.restart());
            else zegar_.start();
            ++ile_;
        });
        t_.start(okresMs);
    }
    int ile() const { return ile_; }
    qint64 najdluzszaPrzerwa() const { return najdluzszaPrzerwa_; }

private:
    QTimer t_;
    QElapsedTimer zegar_;
    int ile_ = 0;
    qint64 najdluzszaPrzerwa_ = 0;
};
