#pragma once
// The monitoring program's application object. An error that a timer or event handler lets out would
// otherwise reach Qt's event loop, which is not built to unwind it, and end the program, and with it
// the monitoring. It is written to the system log here and the event loop goes on; the same text
// again in a row within an hour is not written again, so a failure that repeats every second does not
// fill the log.

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

class AplikacjaProgramu : public QApplication {
public:
    AplikacjaProgramu(int& argc, char** argv);
    bool notify(QObject* odbiorca, QEvent* zdarzenie) override;

private:
    void zglos(const QString& tekst);
    QString ostatniBlad_;
    QElapsedTimer odOstatniego_;
};
