// The night optimisation of a server database with a network client attached: a real Firebird server
// on 127.0.0.1 started by the test, the repair program run as the monitoring program's close runs it,
// and a network client in this process (the main data module and its wait window) that sees the close
// request, disconnects and waits in its window, and reconnects when the optimiser is done. The file
// belongs to the server, so it is swept and its index statistics renewed instead of being swapped.
#include "czekanie.h"
#include "dmbazy.h"
#include "konserwacja.h"
#include "oknakonserwacji.h"
#include "plikini.h"
#include "programpomocniczy.h"
#include "serwerfirebirdtestowy.h"
#include "srodowiskookien.h"
#include "wspolne.h"

#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>


#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif

namespace {
class OptymalizacjaSerwera : public SerwerTestowy {
protected:
    void SetUp() override {
        if (QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "program not built";
        SerwerTestowy::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(tmp_.isValid());
        // The files are made here and closed before the server opens them.
        kopiujSprawdzonaBaze();
        Schemat::utworzBrakujaceBazy(folder_.path());
        nazwa_ = QString("127.0.0.1/%1:%2").arg(port_).arg(sciezka("DATAnew.gdb"));
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", QString("127.0.0.1/%1:").arg(port_)},
                                                    {"SciezkaDoPlikuBazy", sciezka("DATAnew.gdb")}}));
        ASSERT_TRUE(PlikIni(sciezka("naprawa.ini"))
                        .zapiszKlucze("Opcje", {{"backParam", "3"},
                                                {"backParamCzas", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}}));
        ASSERT_TRUE(QFile::link(PAVONA_MENDWELL, sciezka("mendwell")));
        monitor_ = ZastepczyProgramMonitorujacy(folder_.path());
        ASSERT_FALSE(monitor_.isEmpty());
    }
    void TearDown() override {
        if (optymalizator_.state() != QProcess::NotRunning) {
            optymalizator_.kill();
            optymalizator_.waitForFinished(10000);
        }
        SerwerTestowy::TearDown();
    }

    // The repair program as the monitoring program's close starts it, found as that program finds it.
    void uruchomOptymalizacje() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_HOME", folder_.path());
        env.insert("TMPDIR", tmp_.path());
        optymalizator_.setProcessEnvironment(env);
        optymalizator_.setProcessChannelMode(QProcess::ForwardedChannels);
        optymalizator_.start(ProgramyPomocnicze::Sciezka("Mendwell.exe"), {"O", monitor_});
        ASSERT_TRUE(optymalizator_.waitForStarted(10000));
    }
    QString raport() const {
        QFile f(sciezka("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    int zamykanie(PolaczenieBazy& rejestr) {
        const int z = wartosc(rejestr, "select zamykanie from procesy where ipprocesu = '127.0.0.9'").toInt();
        rejestr.przegladanie().commit();
        return z;
    }

    QTemporaryDir tmp_;
    QString nazwa_;
    QString monitor_;
    QProcess optymalizator_;
};
}  // namespace

TEST_F(OptymalizacjaSerwera, ClientWaitsDisconnectedAndReconnectsAfterTheSweep) {
    const ino_t plik = NumerPliku(sciezka("DATAnew.gdb"));
    Wspolne::AdresIP = "127.0.0.9";
    TDMbazy dm;
    ASSERT_EQ(dm.UstawBaze(nazwa_), 0);
    ASSERT_EQ(dm.UstawBazeProces(nazwa_), 0);
    int postep = 0;
    // The heartbeat registers this workstation.
    ASSERT_FALSE(dm.CzyJestOptymalizacja(postep));
    PolaczenieBazy rejestr;
    rejestr.otworz(TDMbazy::NazwaBazyProcesow(nazwa_));

    uruchomOptymalizacje();
    // The close request reaches the client through its heartbeat.
    ASSERT_TRUE(czekajAz([&] { return dm.CzyJestOptymalizacja(postep); }, 60000)) << raport().toStdString();
    EXPECT_EQ(zamykanie(rejestr), 1);
    // The client waits in its window: disconnected, answering 2, while the optimiser works on.
    TfOczekiwanieopty okno(dm);
    okno.show();
    ASSERT_TRUE(czekajAz([&] { return !dm.IBDatabase1.otwarte(); }, 30000));
    bool rozlaczonyPodczasPracy = false;
    ASSERT_TRUE(czekajAz(
        [&] {
            if (!dm.IBDatabase1.otwarte() && zamykanie(rejestr) == 2 && optymalizator_.state() == QProcess::Running)
                rozlaczonyPodczasPracy = true;
            return !okno.isVisible();
        },
        120000))
        << raport().toStdString();
    EXPECT_TRUE(rozlaczonyPodczasPracy);
    EXPECT_EQ(okno.result(), QDialog::Accepted);
    ASSERT_TRUE(optymalizator_.state() == QProcess::NotRunning || optymalizator_.waitForFinished(60000));
    EXPECT_EQ(optymalizator_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(optymalizator_.exitCode(), 0) << raport().toStdString();

    // The optimiser saw the client go, swept the database and renewed the statistics, left the file
    // where it was, cleared the request and started the program again.
    const QString r = raport();
    EXPECT_FALSE(r.contains("nie wszyscy klienci")) << r.toStdString();
    EXPECT_TRUE(r.contains("statystyki")) << r.toStdString();
    EXPECT_TRUE(r.contains("Optymalizacja bazy KONIEC")) << r.toStdString();
    EXPECT_EQ(NumerPliku(sciezka("DATAnew.gdb")), plik);
    EXPECT_EQ(zamykanie(rejestr), 0);
    EXPECT_EQ(PlikIni(sciezka("naprawa.ini")).czytajInt("Opcje", "LastRestore", 0),
              Konserwacja::NumerDnia(QDateTime::currentDateTime()));
    const QString restart = "U 3 O " + QString::number(Konserwacja::NumerDnia(QDateTime::currentDateTime()));
    ASSERT_TRUE(czekajAz([&] { return ArgumentyRestartu(folder_.path()) == restart; }, 30000));

    // The client works on its database again.
    ASSERT_TRUE(dm.IBDatabase1.otwarte());
    EXPECT_TRUE(dm.IBDatabase1.sprawdzPolaczenie());
    EXPECT_FALSE(dm.CzyJestOptymalizacja(postep));
    rejestr.zamknij();
}
