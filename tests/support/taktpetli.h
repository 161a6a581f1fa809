#pragma once
// A timer of the thread's event loop that counts its firings and keeps the longest gap between two,
// from its start to the moment it is read: a test shows that the loop kept turning while a device or a
// server was silent.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class TaktPetli {
public:
    // `rodzic` ties the timer to a window's life, where the test has one.
    explicit TaktPetli(int okresMs = 20, QObject* rodzic = nullptr) : t_(rodzic) {
        QObject::connect(&t_, &QTimer::timeout, [this] {
            najdluzszaPrzerwa_ = std::max(najdluzszaPrzerwa_, zegar_.restart());
            ++ile_;
        });
        zegar_.start();
        t_.start(okresMs);
    }
    int ile() const { return ile_; }
    // The longest gap so far: a loop that stood still from the start, or stands still now, counts too.
    qint64 najdluzszaPrzerwa() const { return std::max(najdluzszaPrzerwa_, zegar_.elapsed()); }

private:
    QTimer t_;
    QElapsedTimer zegar_;
    int ile_ = 0;
    qint64 najdluzszaPrzerwa_ = 0;
};
