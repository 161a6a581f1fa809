#pragma once
// A real Firebird server for the network-client tests, bound to 127.0.0.1 on a free port, with a
// private root (its own configuration, security database and lock folder) in the test's folder.
// Tests reach it as "127.0.0.1/<port>:<path>". The server holds a database file for itself: while it
// serves one, nothing opens that file with the embedded engine, so its own lock folder (apart from the
// one the embedded processes of the user share) splits no lock space of a file.

#include "bazatestowa.h"
#include "czasodpowiedzi.h"
#include "korzenfirebird.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// A Firebird server of its own: private root (its port, its security database with the
// administrator account), bound to 127.0.0.1, started and stopped by the test.
class SerwerTestowy : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        // Never skipped: the packages that the build installs bring the server.
        ASSERT_TRUE(QFile::exists(serwer_)) << "no Firebird server binary at " << serwer_.toStdString();
        {
            QTcpServer wolny;
            ASSERT_TRUE(wolny.listen(QHostAddress::LocalHost, 0));
            port_ = wolny.serverPort();
        }
        korzen_ = sciezka("serwer");
        QDir().mkpath(korzen_ + "/blokady");
        const QString systemowy = KorzenFirebird::korzenSystemowy();
        for (const char* w : {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"})
            ASSERT_TRUE(QFile::link(systemowy + "/" + w, korzen_ + "/" + w));
        QFile(korzen_ + "/databases.conf").open(QIODevice::WriteOnly);
        QFile conf(korzen_ + "/firebird.conf");
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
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
        ASSERT_TRUE(isql.waitForStarted(CzasOdpowiedzi(5000))) << "isql-fb not found";
        isql.write(QString("create database '%1/security3.fdb' user 'SYSDBA';\ncommit;\n"
                           "create user SYSDBA password '%2' using plugin Srp;\ncommit;\nquit;\n")
                       .arg(korzen_, PolaczenieBazy::hasloAdministratora())
                       .toUtf8());
        isql.closeWriteChannel();
        // Seconds on an idle machine, far longer on a loaded one: the bound only guards against a hang.
        ASSERT_TRUE(isql.waitForFinished(CzasOdpowiedzi(120000)));
        const QByteArray log = isql.readAll();
        ASSERT_EQ(isql.exitCode(), 0) << log.toStdString();
        ASSERT_FALSE(log.contains("Statement failed")) << log.toStdString();

        serwerProces_.setProcessEnvironment(env_);
        serwerProces_.setProcessChannelMode(QProcess::ForwardedChannels);
        serwerProces_.start(serwer_, {});
        ASSERT_TRUE(serwerProces_.waitForStarted(CzasOdpowiedzi(5000)));
        // Ready when the port accepts connections.
        bool gotowy = false;
        QElapsedTimer start;
        start.start();
        while (!gotowy && serwerProces_.state() == QProcess::Running && start.elapsed() < CzasOdpowiedzi(60000)) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port_);
            gotowy = s.waitForConnected(100);
            if (!gotowy) QThread::msleep(50);
        }
        ASSERT_TRUE(gotowy) << "the server did not start listening";
    }
    void TearDown() override {
        if (serwerProces_.state() != QProcess::NotRunning) {
            serwerProces_.terminate();
            if (!serwerProces_.waitForFinished(5000)) {
                serwerProces_.kill();
                serwerProces_.waitForFinished(5000);
            }
        }
        BazaTestowa::TearDown();
    }
    QString serwer_ = "/usr/sbin/firebird";
    QString korzen_;
    quint16 port_ = 0;
    QProcessEnvironment env_;
    QProcess serwerProces_;
};
