// Several processes on one database: two embedded processes at once through the private
// SuperClassic root, and a network client through a Firebird server the test runs on 127.0.0.1.
#include "bazatestowa.h"
#include "korzenfirebird.h"
#include "plikini.h"
#include "wspolne.h"

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <cstdio>
#include <iostream>

namespace {
const char* const zmiennaPomocnika = "PAVONA_DRUGI_PROCES_BAZA";

int ileWierszy(PolaczenieBazy& baza) {
    ZapytanieBazy q(baza.przegladanie(), "select count(*) from czujniki");
    q.otworz();
    return q.pole(0).toInt();
}

void dodajCzujnik(PolaczenieBazy& baza, int nr) {
    ZapytanieBazy q(baza.edycja(), "insert into czujniki (nr_czujnika, nazwa) values (:nr, :nazwa)");
    q.ustawParametr("nr", nr);
    q.ustawParametr("nazwa", QString("czujnik %1").arg(nr));
    ASSERT_TRUE(WykonajZapis(q));
}

// The second process: this test binary started again with only this test selected.
TEST(ProcesPomocniczy, DrugiProcesNaTejSamejBazie) {
    const QString sciezka = qEnvironmentVariable(zmiennaPomocnika);
    if (sciezka.isEmpty()) GTEST_SKIP() << "runs only as the second process of DwaProcesy";
    PolaczenieBazy baza;
    baza.otworz(QStringLiteral("embedded:") + sciezka);
    std::cout << "PRZED " << ileWierszy(baza) << std::endl;
    dodajCzujnik(baza, 2);
    std::cout << "GOTOWE" << std::endl;
    std::string linia;
    std::getline(std::cin, linia);  // the first process has written its second row
    std::cout << "PO " << ileWierszy(baza) << std::endl;
}

class DwaProcesy : public BazaTestowa {};

TEST_F(DwaProcesy, TwoEmbeddedProcessesShareOneFile) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    dodajCzujnik(baza, 1);
    ASSERT_EQ(ileWierszy(baza), 1);

    QProcess drugi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(zmiennaPomocnika, sciezka("DATAnew.gdb"));
    drugi.setProcessEnvironment(env);
    drugi.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    drugi.start(QFile::decodeName(::testing::internal::GetArgvs()[0].c_str()),
                {"--gtest_filter=ProcesPomocniczy.*"});
    ASSERT_TRUE(drugi.waitForStarted(5000));
    QByteArray wyjscie;
    while (!wyjscie.contains("GOTOWE") && drugi.state() == QProcess::Running) {
        drugi.waitForReadyRead(200);
        wyjscie += drugi.readAllStandardOutput();
    }
    ASSERT_TRUE(wyjscie.contains("PRZED 1")) << wyjscie.toStdString();
    // This connection stayed open the whole time and sees the other process's committed row.
    EXPECT_EQ(ileWierszy(baza), 2);
    dodajCzujnik(baza, 3);
    drugi.write("dalej\n");
    drugi.closeWriteChannel();
    ASSERT_TRUE(drugi.waitForFinished(10000));
    wyjscie += drugi.readAllStandardOutput();
    EXPECT_EQ(drugi.exitCode(), 0) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains("PO 3")) << wyjscie.toStdString();
}

// A Firebird server of its own: private root (its port, its security database with the
// administrator account), bound to 127.0.0.1, started and stopped by the test.
class SerwerTestowy : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        if (!QFile::exists(serwer_)) GTEST_SKIP() << "no Firebird server binary at " << serwer_.toStdString();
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
        ASSERT_TRUE(isql.waitForStarted(5000)) << "isql-fb not found";
        isql.write(QString("create database '%1/security3.fdb' user 'SYSDBA';\ncommit;\n"
                           "create user SYSDBA password '%2' using plugin Srp;\ncommit;\nquit;\n")
                       .arg(korzen_, PolaczenieBazy::hasloAdministratora())
                       .toUtf8());
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(20000));
        const QByteArray log = isql.readAll();
        ASSERT_EQ(isql.exitCode(), 0) << log.toStdString();
        ASSERT_FALSE(log.contains("Statement failed")) << log.toStdString();

        serwerProces_.setProcessEnvironment(env_);
        serwerProces_.setProcessChannelMode(QProcess::ForwardedChannels);
        serwerProces_.start(serwer_, {});
        ASSERT_TRUE(serwerProces_.waitForStarted(5000));
        // Ready when the port accepts connections.
        bool gotowy = false;
        for (int i = 0; i < 100 && !gotowy && serwerProces_.state() == QProcess::Running; ++i) {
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

TEST_F(SerwerTestowy, NetworkClientConnectsThroughTheServer) {
    {
        // The file is made in this process and closed before the server opens it.
        PolaczenieBazy tworzenie;
        utworzGlowna(tworzenie);
    }
    const QString nazwa = QString("127.0.0.1/%1:%2").arg(port_).arg(sciezka("DATAnew.gdb"));
    PolaczenieBazy baza;
    baza.otworz(nazwa);
    EXPECT_EQ(baza.nazwa(), nazwa);
    dodajCzujnik(baza, 1);
    EXPECT_EQ(ileWierszy(baza), 1);
    // The server runs the database: a second client sees the committed row.
    PolaczenieBazy druga;
    druga.otworz(nazwa);
    EXPECT_EQ(ileWierszy(druga), 1);
    EXPECT_EQ(wartosc(druga, "select trim(mon$remote_protocol) from mon$attachments where mon$attachment_id = "
                             "current_connection")
                  .toString(),
              "TCPv4");
}

TEST_F(SerwerTestowy, WrongPasswordIsRefused) {
    {
        PolaczenieBazy tworzenie;
        utworzGlowna(tworzenie);
    }
    PlikIni ini("ustawienia.ini");
    ASSERT_TRUE(ini.zapiszTekst("Baza", "HasloSYSDBA", ZakodujHaslo("zle")));
    PolaczenieBazy baza;
    EXPECT_THROW(baza.otworz(QString("127.0.0.1/%1:%2").arg(port_).arg(sciezka("DATAnew.gdb"))), BladBazy);
}
}  // namespace
