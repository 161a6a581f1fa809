#include "serwerfirebird.h"

#include "czasodpowiedzi.h"
#include "korzenfirebird.h"
#include "pelnydysk.h"
#include "polaczeniebazy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/types.h>

QString SerwerFirebird::przygotuj(const QString& korzen) {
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

QString SerwerFirebird::uruchom() {
    proces_.setProcessEnvironment(env_);
    proces_.setProcessChannelMode(QProcess::ForwardedChannels);
    if (tmpfs_.isEmpty()) {
        proces_.start(serwer_, {});
    } else {
        // A lock folder of its own: the files the set-up's engine left belong to the firebird account,
        // which the namespace does not map, so the server could not open them (every login refused).
        // The set-up has ended, so no file is open in two lock spaces.
        QProcessEnvironment env = env_;
        env.insert("FIREBIRD_LOCK", korzen_ + "/blokady-tmpfs");
        QDir().mkpath(korzen_ + "/blokady-tmpfs");
        proces_.setProcessEnvironment(env);
        const PelnyDysk::Polecenie p = PelnyDysk::polecenie(tmpfs_, rozmiarTmpfs_, serwer_, {});
        proces_.start(p.program, p.argumenty);
    }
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

void SerwerFirebird::wstrzymaj() {
    if (proces_.state() == QProcess::Running) ::kill(static_cast<pid_t>(proces_.processId()), SIGSTOP);
}

void SerwerFirebird::wznow() {
    if (proces_.state() == QProcess::Running) ::kill(static_cast<pid_t>(proces_.processId()), SIGCONT);
}
QString SerwerFirebird::widokTmpfs() const { return PelnyDysk::widok(proces_.processId(), tmpfs_); }

void SerwerFirebird::zabij() {
    if (proces_.state() == QProcess::NotRunning) return;
    if (!tmpfs_.isEmpty()) {
        zatrzymaj();
        return;
    }
    proces_.kill();
    proces_.waitForFinished(10000);
}

void SerwerFirebird::zatrzymaj() {
    if (proces_.state() == QProcess::NotRunning) return;
    // A server held silent ends only once it runs again.
    wznow();
    proces_.terminate();
    if (!proces_.waitForFinished(10000)) {
        // Under the tmpfs wrapper the server is the wrapper's child: killed by its number first, so
        // it does not outlive the wrapper.
        if (!tmpfs_.isEmpty()) {
            const qint64 pid = proces_.processId();
            QFile dzieci(QString("/proc/%1/task/%1/children").arg(pid));
            if (dzieci.open(QIODevice::ReadOnly))
                for (const QByteArray& d : dzieci.readAll().split(' '))
                    if (d.trimmed().toLongLong() > 0) ::kill(pid_t(d.trimmed().toLongLong()), SIGKILL);
        }
        proces_.kill();
        proces_.waitForFinished(5000);
    }
}
