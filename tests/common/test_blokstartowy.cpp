// Command-line switches, the start-up trace and the single running instance.

#include "blokstartowy.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(PrzelacznikiStartu, PierwszyArgumentBezWzgleduNaWielkoscIOdstepy) {
    TymczasowyFolder folder;
    struct P {
        QStringList argumenty;
        bool ramki;
        bool start;
    };
    const P przypadki[] = {
        {{"prog"}, false, false},
        {{"prog", "/d"}, true, false},
        {{"prog", " /K "}, false, true},
        {{"prog", "/D", "/K"}, true, false},
        {{"prog", "/K", "/D"}, false, true},
        {{"prog", "U", "5"}, false, false},
        {{"prog", "/X"}, false, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.argumenty.join(' ').toStdString());
        Wspolne::LogRamek = !p.ramki;
        Wspolne::LogStartu = !p.start;
        UstawPrzelacznikiStartu(p.argumenty);
        EXPECT_EQ(Wspolne::LogRamek.load(), p.ramki);
        EXPECT_EQ(Wspolne::LogStartu.load(), p.start);
    }
    Wspolne::LogStartu = false;
}

TEST(PrzelacznikiStartu, SladZaczynaSieOdNowa) {
    TymczasowyFolder folder;
    {
        QFile f(folder.plik("LogStart.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary slad\r\n");
    }
    UstawPrzelacznikiStartu({"prog", "/K"});
    EXPECT_FALSE(QFile::exists(folder.plik("LogStart.txt")));
    SladStartu("create FMAIN");
    Wspolne::LogStartu = false;
    SladStartu("nie zapisane");
    QFile f(folder.plik("LogStart.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linie = f.readAll().split('\n');
    ASSERT_EQ(linie.size(), 2);  // one line and the final break
    EXPECT_TRUE(linie[0].endsWith(" : create FMAIN\r"));
}

namespace {
// Started again as a child process with PAVONA_DZIECKO_INSTANCJA=1, this binary only tries the mark
// and exits with 3 when it is taken.
const int dziecko = [] {
    if (qgetenv("PAVONA_DZIECKO_INSTANCJA") == "1") {
        JedynaInstancja i;
        std::_Exit(i.zajeta() ? 3 : 0);
    }
    return 0;
}();

int sprobujWInnymProcesie() {
    QProcess inny;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PAVONA_DZIECKO_INSTANCJA", "1");
    inny.setProcessEnvironment(env);
    inny.start(QStringLiteral("/proc/self/exe"), {});
    inny.waitForFinished(20000);
    return inny.exitCode();
}
}  // namespace

TEST(JedynaInstancja, DrugaKopiaKonczySieGdyPierwszaDziala) {
    // A system temporary folder of this test's own, so that programs started by other tests at the
    // same time do not hold the mark; the child process inherits it.
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    {
        JedynaInstancja pierwsza;
        ASSERT_FALSE(pierwsza.zajeta());
        EXPECT_EQ(sprobujWInnymProcesie(), 3);
    }
    // Once the first copy ended, a new start gets the mark.
    EXPECT_EQ(sprobujWInnymProcesie(), 0);
}
