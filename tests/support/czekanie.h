#pragma once
// One turn of a test's wait loop: the events that are due, then a pause of a millisecond. Without the
// pause a waiting test spins and takes a whole processor from the threads it waits for and from the
// tests running beside it.

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

inline void obrotCzekania(int msZdarzen) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, msZdarzen);
    QThread::msleep(1);
}
