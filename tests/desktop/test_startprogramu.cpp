// The start-up block on the real program binary in a temporary program folder: "/K" starts the
// start-up trace with "create FMAIN" and the objects in their order, a second copy started while
// the first runs ends at once without a window (one line in the system report says why), a lock file
// planted by another user does not stop the first start, and a stop signal of the system while the program
// polls a simulated sensor ends it through its close. Each run gets a temporary folder of its own for
// the single-instance mark, so nothing outside the test is touched.

#include "aplikacja_procesow.h"
#include "czasodpowiedzi.h"
#include "kodowanie.h"
#include "modelprzewodowe.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "schemat.h"
#include "symulator.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#ifndef PAVONA_PROGRAM
#define PAVONA_PROGRAM ""
#endif

namespace {

QStringList linie(const QString& plik) {
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
}  // namespace

class StartProgramu : public ::testing::Test {
protected:
    void SetUp() override {
        if (QString(PAVONA_PROGRAM).isEmpty()) GTEST_SKIP() << "program not built";
        ASSERT_TRUE(dom_.isValid());
        ASSERT_TRUE(tmp_.isValid());
        Schemat::utworzBrakujaceBazy(dom_.path());
        QFile ini(dom_.filePath("ustawienia.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Parametry]\r\nPrefix=embedded:\r\n");
    }
    void TearDown() override {
        for (auto& p : procesy_) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess& uruchom(const QStringList& argumenty) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_HOME", dom_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp_.path());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QString(PAVONA_PROGRAM), argumenty);
        EXPECT_TRUE(p->waitForStarted(5000));
        procesy_.push_back(std::move(p));
        return *procesy_.back();
    }

    // Waits until the start-up trace holds the line, or the time is up.
    bool czekajNaSlad(const QString& tekst, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < qint64(ms) * SkalaCzasuTestow()) {
            for (const QString& l : linie(dom_.filePath("LogStart.txt")))
                if (l.endsWith(" : " + tekst)) return true;
            QThread::msleep(20);
        }
        return false;
    }

    QTemporaryDir dom_;
    QTemporaryDir tmp_;
    std::vector<std::unique_ptr<QProcess>> procesy_;
};

TEST_F(StartProgramu, SladStartuIDrugaKopiaKonczySieOdRazu) {
    QFile stary(dom_.filePath("LogStart.txt"));
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("stara linia\r\n");
    stary.close();

    QProcess& pierwszy = uruchom({"/K"});
    // The third stage runs to its end on the default user of a fresh database.
    ASSERT_TRUE(czekajNaSlad("kasuj pliki flash koniec", 30000)) << linie(dom_.filePath("LogStart.txt")).join('\n').toStdString();
    QStringList slad;
    for (const QString& l : linie(dom_.filePath("LogStart.txt"))) slad << l.mid(l.indexOf(" : ") + 3);
    const QStringList obiekty = {"create FMAIN", "create KOMUNIKACJA", "create BAZY", "create BAZY2",
                                 "create GSM", "create PASEK POSTEPU", "create BAZY ARCHIWUM"};
    ASSERT_GE(slad.size(), obiekty.size());
    EXPECT_EQ(slad.mid(0, obiekty.size()), obiekty);
    EXPECT_FALSE(slad.filter("bazy KONIEC").isEmpty());  // the schema check ran (trace in Windows-1250)

    const auto raport = [this] {
        QFile f(dom_.filePath("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    };
    const QString raportPrzed = raport();
    QProcess& drugi = uruchom({});
    EXPECT_TRUE(drugi.waitForFinished(10000));
    EXPECT_EQ(drugi.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(drugi.exitCode(), 0);
    EXPECT_EQ(pierwszy.state(), QProcess::Running);
    // The second start said why it ended, in one line.
    const QString dopisane = raport().mid(raportPrzed.size());
    EXPECT_EQ(dopisane.count(QStringLiteral("\r\n")), 1) << dopisane.toStdString();
    EXPECT_TRUE(dopisane.contains(QString::fromUtf8("Start zakończony: działa już inna kopia programu")))
        << dopisane.toStdString();
}

// What lies at the lock's name in the temporary folder before the first start (when the test runs as
// root, as CI does, a file of another user that no copy holds; otherwise a folder nobody can
// remove) does not stop the start; the stop signal then ends the program in order.
TEST_F(StartProgramu, PodrzuconyPlikBlokadyNieZatrzymujeStartu) {
    const QString plik = tmp_.filePath("PavonaMutexQW.lock");
    if (::geteuid() == 0) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("4242\nprogram innego\nhost\n");
        f.close();
        ASSERT_EQ(::chown(QFile::encodeName(plik).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(plik).constData(), 0600), 0);
    } else {
        ASSERT_TRUE(QDir().mkpath(plik + "/w srodku"));
    }
    QProcess& program = uruchom({"/K"});
    ASSERT_TRUE(czekajNaSlad("create FMAIN", 30000)) << linie(dom_.filePath("LogStart.txt")).join('\n').toStdString();
    ASSERT_EQ(::kill(program.processId(), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The planted file is left as it was.
    EXPECT_TRUE(QFileInfo::exists(plik));
}

// A fresh database has no controller: the start opens the installation wizard, and a stop signal
// then still ends the program in order.
TEST_F(StartProgramu, SygnalPrzyKreatorzeInstalacjiKonczyProgram) {
    QProcess& program = uruchom({"/K"});
    ASSERT_TRUE(czekajNaSlad("kasuj pliki flash koniec", 30000));
    ASSERT_EQ(::kill(program.processId(), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(tmp_.filePath("PavonaMutexQW.lock")));
    QFile raport(dom_.filePath("RaportSystem.txt"));
    ASSERT_TRUE(raport.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raport.readAll().contains(":   End Sundrel"));
}

namespace {
class ZatrzymanieSygnalem : public StartProgramu, public ::testing::WithParamInterface<int> {
protected:
    QString baza() const { return QStringLiteral("embedded:") + dom_.filePath("DATAnew.gdb"); }
    // The program's database is used only while no copy of the program runs.
    QVariant pole(const QString& sql) {
        PolaczenieBazy b;
        b.otworz(baza());
        ZapytanieBazy q(b.przegladanie(), sql);
        q.otworz();
        return q.eof() ? QVariant() : q.pole(0);
    }
};
}  // namespace

// Sent while the program polls: the close runs without its question (the thread joined, the settings
// and the system log written, the databases closed), the single-instance mark is released and the
// program ends; started again, it polls again.
TEST_P(ZatrzymanieSygnalem, ZamykaWPorzadkuIZwalniaBlokade) {
    const int sygnal = GetParam();
    devsim::Symulator sim;
    auto model = std::make_shared<devsim::ModelPrzewodowe>();
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    sim.ustawModel(model);
    {
        QFile ini(dom_.filePath("ustawienia.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(CzasOdpowiedzi()) + "\r\nReadInterval=20\r\nTotalMultipler=0\r\n"
                  "[Porty]\r\nCOM1=" + sim.sciezkaPortu().toLocal8Bit() + "\r\n");
    }
    const QString haslo = QString::fromUtf8("paść");
    ASSERT_TRUE(PlikIni(dom_.filePath("Kerrowin.ini")).zapiszTekst("Parametry", "HasloNadawcy", ZakodujHaslo(haslo)));
    {
        PolaczenieBazy b;
        b.otworz(baza());
        ZapytanieBazy q(b.edycja(), "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                    "ADRESRS485, PODLDOCENTRLI, AKTYWNY) values (1, 'K', 1, 0, 6, 1, 0, 1)");
        q.wykonaj();
        // An installed system: with no controller stored the start would open the installation wizard.
        ZapytanieBazy c(b.edycja(), "insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) "
                                    "values (1, 'C', 0, 0, 0)");
        c.wykonaj();
        b.edycja().commit();
    }

    QProcess& program = uruchom({});
    ASSERT_TRUE(sim.czekajNaZadania(2, CzasOdpowiedzi(60000)));
    ASSERT_EQ(::kill(program.processId(), sygnal), 0);
    // A bound against a hang only: the close ends well within a few seconds.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_FALSE(QFile::exists(tmp_.filePath("PavonaMutexQW.lock")));
    const PlikIni k(dom_.filePath("Kerrowin.ini"));
    EXPECT_EQ(k.czytajInt("Parametry", "poprawnoscBazy3.10.1", 0), 1);
    EXPECT_TRUE(k.maKlucz("Parametry", "BuczekWlaczony"));
    EXPECT_EQ(OdkodujHaslo(k.czytajTekst("Parametry", "HasloNadawcy", "")), haslo);
    QFile raport(dom_.filePath("RaportSystem.txt"));
    ASSERT_TRUE(raport.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raport.readAll().contains(":   End Sundrel"));
    // The readings went on being stored up to the signal.
    EXPECT_EQ(pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble(), 21.5);

    sim.wyczyscOdebrane();
    QProcess& ponownie = uruchom({});
    ASSERT_TRUE(sim.czekajNaZadania(1, CzasOdpowiedzi(60000)));
    EXPECT_EQ(ponownie.state(), QProcess::Running);
    ASSERT_EQ(::kill(ponownie.processId(), SIGTERM), 0);
    ASSERT_TRUE(ponownie.waitForFinished(30000));
    EXPECT_EQ(ponownie.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(tmp_.filePath("PavonaMutexQW.lock")));
}

INSTANTIATE_TEST_SUITE_P(Sygnaly, ZatrzymanieSygnalem, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == SIGTERM ? "SIGTERM" : i.param == SIGINT ? "SIGINT" : "SIGHUP");
                         });
