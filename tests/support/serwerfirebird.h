#pragma once
// A real Firebird server bound to 127.0.0.1 on a free port, with a private root (its own
// configuration, security database with the administrator account, and lock folder) in a folder the
// caller gives. Clients reach it as "127.0.0.1/<port>:<path>". It can be stopped and started again on
// the same port and root, as an administrator stops and starts a server; the destructor stops it.

#include <QProcess>
#include <QString>

class SerwerFirebird {
public:
    ~SerwerFirebird() { zatrzymaj(); }

    // The root in `korzen` and the security database; an empty text, or why it failed.
    QString przygotuj(const QString& korzen);

    // Starts the server and waits until its port accepts connections; an empty text, or why not.
    QString uruchom();

    // Stops the server as the system stops a service (SIGTERM, then SIGKILL when it lingers); the
    // port refuses connections afterwards.
    void zatrzymaj();
    // Kills the server at once (SIGKILL), as a crash or an out-of-memory kill ends it: its clients'
    // connections are reset.
    void zabij();

    // From the next start the server sees `folder` as a tmpfs of `rozmiar` bytes of its own (pelnydysk.h),
    // holding the folder's files; what it left there is copied back when it stops.
    void naTmpfs(const QString& folder, qint64 rozmiar) {
        tmpfs_ = folder;
        rozmiarTmpfs_ = rozmiar;
    }
    // That folder as the running server sees it: a test fills it or frees it.
    QString widokTmpfs() const;

    bool dziala() const { return proces_.state() == QProcess::Running; }
    // Holds the server silent (SIGSTOP: its connections stay open, nothing answers), and lets it go on.
    void wstrzymaj();
    void wznow();
    quint16 port() const { return port_; }
    // The connection string of a database file on this server.
    QString nazwaBazy(const QString& plik) const { return QString("127.0.0.1/%1:%2").arg(port_).arg(plik); }
    const QProcessEnvironment& srodowisko() const { return env_; }

private:
    QString serwer_ = "/usr/sbin/firebird";
    QString korzen_;
    quint16 port_ = 0;
    QProcessEnvironment env_;
    QString tmpfs_;
    qint64 rozmiarTmpfs_ = 0;
    QProcess proces_;
};
