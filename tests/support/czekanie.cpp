/*
 * Handles pending Qt events for at most about msZdarzen milliseconds, then sleeps briefly.
 */
#include "czekanie.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void obrotCzekania(int msZdarzen) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, msZdarzen);
    QThread::msleep(1);
}
