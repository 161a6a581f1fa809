// Several processes on one database: two embedded processes at once through the private
// SuperClassic root, and a network client through a Firebird server the test runs on 127.0.0.1.
#include "bazatestowa.h"
#include "plikini.h"
#include "serwerfirebirdtestowy.h"
#include "wspolne.h"

#include <QFile>
#include <QProcess>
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
