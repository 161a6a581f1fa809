// The radio page re-import thread over page files and a real database: the first pass stores the
// page the sensor still writes and turns the counter back, later passes walk the page file down to
// page 1 and then on from the highest stored page; a pass asked to stop leaves the counters alone.

#include "bazatestowa.h"
#include "kluczstron.h"
#include "rekordytestowe.h"
#include "wierszebazy.h"
#include "watekstron.h"
#include "wspolne.h"
#include "zegar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

// Fixture with one radio sensor whose three pages sit in two files: page 3 in the flash file,
// pages 1 and 2 in the page file. Progress between passes lives in the database, since each pass
// runs a new thread object.
class ImportStron : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
        baza.wykonajBezposrednio("insert into CENTRALKI (NR_CENTRALKI, TYP_CENTRALKI, AKTYWNY) values (2, 1, 1)");
        // Controller 2 and sensor number 7 must match the key that names both files below. Both
        // page counters start at 0, the state before a first pass.
        baza.wykonajBezposrednio("insert into CZUJNIKI (NR_CZUJNIKA, NR_CENTRALKI, NR_W_CENTRALCE, TYP_CZUJNIKA, "
                                 "PODLDOCENTRLI, AKTYWNY, COILEREJESTRACJA, NR_STRONY, AKTUALNA_STRONA) "
                                 "values (1, 2, 7, 5, 1, 1, 1, 0, 0)");
        PrzerwaProbkiStron() = 0;
        // 10:00, later than every page written below (07:00, 08:00 and 09:00).
        Zegar::ustaw(rano.addSecs(4 * 3600));
        // Opening a file for writing does not create its directory.
        QDir(sciezka(".")).mkpath("data");
        const int k = KluczStronCzujnika(2, 7);
        QFile f(sciezka(QStringLiteral("data/flash%1.txt").arg(k)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BajtyNaHex(OdpowiedzStronyRadio(7, 521, rano.addSecs(3 * 3600), 300, 3)).toUpper().toLatin1() + "\r\n");
        f.close();
        QFile d(sciezka(QStringLiteral("data/%1.txt").arg(k)));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        // Page n starts n hours after 06:00 at n * 10 degrees, so page 2 reads back as 08:00/20.
        for (int n : {1, 2})
            d.write(BajtyNaHex(OdpowiedzStronyRadio(10, 540, rano.addSecs(n * 3600), int16_t(100 * n), n)).toLatin1() +
                    "\r\n \r\n");
    }
    void TearDown() override {
        // Set through a reference that outlives the fixture, so it is put back for later tests.
        PrzerwaProbkiStron() = 10;
        Zegar::systemowy();
        baza.zamknij();
        BazaTestowa::TearDown();
    }
    bool przebieg(bool zatrzymany = false) {
        TStronyWatek w(polaczenie(QStringLiteral("DATAnew.gdb")));
        // Requested before the start, so the stop is already pending when the thread begins.
        if (zatrzymany) w.Terminate();
        w.start();
        return w.wait(QDeadlineTimer(120000));
    }
    QStringList wiersze(const QString& sql) {
        // A new transaction per query sees what the thread has committed on its own connection.
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, sql, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    QStringList licznik() { return wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")); }
    PolaczenieBazy baza;
};

TEST_F(ImportStron, WalksThePageFileBackwardsThenOnFromTheHighestStoredPage) {
    ASSERT_TRUE(przebieg());
    // Page 3 is stored; the negative counter names the page to fetch next on the way down, here 2.
    EXPECT_EQ(licznik(), (QStringList{"-2/3"}));
    ASSERT_TRUE(przebieg());
    EXPECT_EQ(licznik(), (QStringList{"-1/3"}));
    ASSERT_TRUE(przebieg());
    // With page 1 stored the walk down is over, and the counter turns positive at the highest
    // page, 3.
    EXPECT_EQ(licznik(), (QStringList{"3/3"}));
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY order by 1")),
              (QStringList{"07:00/10", "08:00/20", "09:00/30"}));
    // The page from the flash file is listed as -1, not as 3.
    EXPECT_EQ(wiersze(QStringLiteral("select NR_STRONY from STRONY where NR_CZUJNIKA = %1 order by 1")
                          .arg(KluczStronCzujnika(2, 7))),
              (QStringList{"-1", "1", "2"}));
}

TEST_F(ImportStron, StoppedPassLeavesCountersAndRows) {
    ASSERT_TRUE(przebieg(true));
    EXPECT_EQ(licznik(), (QStringList{"0/0"}));
    EXPECT_TRUE(wiersze(QStringLiteral("select * from ODCZYTY")).isEmpty());
}

}  // namespace
