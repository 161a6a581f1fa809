// Command-line switches and the start-up trace.

#include "blokstartowy.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

// Checks that the start-up switches set the two log flags from the first argument alone, trimmed
// and in either case, and that the trace file follows its flag. With "/D" before "/K" only
// LogRamek comes on.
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
        // Both flags start opposite to the expected result, so the call must clear them as well as
        // set them.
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
        // The inner scope closes the file, so the old text is on disk before the switch is
        // handled.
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
    // A single line ending in CR LF splits into the text with its CR and an empty tail.
    const QList<QByteArray> linie = f.readAll().split('\n');
    ASSERT_EQ(linie.size(), 2);  // one line and the final break
    EXPECT_TRUE(linie[0].endsWith(" : create FMAIN\r"));
}
