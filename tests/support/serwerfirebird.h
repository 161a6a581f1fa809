#pragma once
// A real Firebird server bound to 127.0.0.1 on a free port, with a private root (its own
// configuration, security database with the administrator account, and lock folder) in a folder the
// caller gives. Clients reach it as "127.0.0.1/<port>:<path>". It can be stopped and started again on
// the same port and root, as an administrator stops and starts a server; the destructor stops it.

#include "czasodpowiedzi.h"
#include "korzenfirebird.h"
#include "polaczeniebazy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class SerwerFirebird {
public:
    ~SerwerFirebird() { zatrzymaj(); }

    // The root in `korzen` and the security database; an empty text, or why it failed.
    QString przygotuj(const QString& korzen) {
        if (!QFile::exists(serwer_)) return "no Firebird server binary at " + serwer_;
        {
            QTcpServer wolny;
            if (!wolny.listen(QHostAddress::LocalHost, 0)) return "no free port";
            port_ = wolny.serverPort();
        }
        korzen_ = korzen;
        QDir().mkpath(korzen_ + "/blokady");
        const QString systemowy = KorzenFirebird::korzenSystemowy();
        for (const char* w : {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"})
            if (!QFile::link(systemowy + "/" + w, korzen_ + "/" + w)) return QString("cannot link ") + w;
        QFile(korzen_ + "/databases.conf").open(QIODevice::WriteOnly);
        QFile conf(korzen_ + "/firebird.conf");
        if (!conf.open(QIODevice::WriteOnly)) return "cannot write firebird.conf";
        conf.write(QString("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nSecurityDatabase = %2\n"
                           "ServerMode = Super\n")
                       .arg(port_)
                       .arg(korzen_ + "/security3.fdb")
                       .toUtf8());
        conf.close();
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("FIREBIRD", korzen_);
        env_.insert("FIREBIRD_LOCK", korzen_ + "/blokady");
        // The security database with the administrator account; the password goes through stdin.
        QProcess isql;
        isql.setProcessEnvironment(env_);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start("isql-fb", {"-q"});
        if (!isql.waitForStarted(CzasOdpowiedzi(5000))) return "isql-fb not found";
        isql.write(QString("create database '%1/security3.fdb' user 'SYSDBA';\ncommit;\n"
                           "create user SYSDBA password '%2' using plugin Srp;\ncommit;\nquit;\n")
                       .arg(korzen_, PolaczenieBazy::hasloAdministratora())
                       .toUtf8());
        isql.closeWriteChannel();
        // Seconds on an idle machine, far longer on a loaded one: the bound only guards against a hang.
        if (!isql.waitForFinished(CzasOdpowiedzi(120000))) return "isql-fb did not end";
        const QByteArray log = isql.readAll();
        if (isql.exitCode() != 0 || log.contains("Statement failed")) return QString::fromLocal8Bit(log);
        return {};
    }

    // Starts the server and waits until its port accepts connections; an empty text, or why not.
    QString uruchom() {
        proces_.setProcessEnvironment(env_);
        proces_.setProcessChannelMode(QProcess::ForwardedChannels);
        proces_.start(serwer_, {});
        if (!proces_.waitForStarted(CzasOdpowiedzi(5000))) return "the server did not start";
        QElapsedTimer start;
        start.start();
        while (proces_.state() == QProcess::Running && start.elapsed() < CzasOdpowiedzi(60000)) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port_);
            if (s.waitForConnected(100)) return {};
            QThread::msleep(50);
        }
        return "the server did not start listening";
    }

    // Stops the server as the system stops a service (SIGTERM, then SIGKILL when it lingers); the
    // port refuses connections afterwards.
    void zatrzymaj() {
        if (proces_.state() == QProcess::NotRunning) return;
        proces_.terminate();
        if (!proces_.waitForFinished(10000)) {
            proces_.kill();
            proces_.waitForFinished(5000);
        }
    }

    bool dziala() const { return proces_.state() == QProcess::Running; }
    quint16 port() const { return port_; }
    // The connection string of a database file on this server.
    QString nazwaBazy(const QString& plik) const { return QString("127.0.0.1/%1:%2").arg(port_).arg(plik); }
    const QProcessEnvironment& srodowisko() const { return env_; }

private:
    QString serwer_ = "/usr/sbin/firebird";
    QString korzen_;
    quint16 port_ = 0;
    QProcessEnvironment env_;
    QProcess proces_;
};
