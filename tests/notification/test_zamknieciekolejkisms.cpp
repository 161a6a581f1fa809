// The SMS queue at the program's close, when its file cannot keep the orders: the file cannot be read
// (a folder in its place), or its writes fail on a real full file system (a small tmpfs in a user and
// mount namespace of a child). Where the folder beside the file has room, the close writes the queue
// there and the next start takes it once: the orders waiting go, an order sent meanwhile that the
// stale file still holds does not go again, nor one the unreadable file holds once it can be read.
// Where nothing can be written, the close names in the system log each order lost (number, sensor,
// level, whether the next start offers it again) and each one the stale file still holds though it
// went.

#include "kodowanie.h"
#include "kolejkasms.h"
#include "pelnydysk.h"
#include "tymczasowyfolder.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(13, 0, 0));

struct Przypadek {
    const char* nazwa;
    bool nieczytelny;  // a folder stands where the queue's file is
    bool obokMiejsce;  // the folder beside the queue's file has room (the file lies on the full one
                       // through a link)
};

class ZamkniecieKolejki : public ::testing::TestWithParam<Przypadek> {
protected:
    void SetUp() override {
        Zegar::ustaw(T0);
        ASSERT_TRUE(QDir().mkpath(pelny()));
    }
    void TearDown() override { Zegar::systemowy(); }

    // The folder a child fills; the system log stays beside it, on the test's own disk.
    QString pelny() const { return folder.plik("pelny"); }
    QString plikKolejki() const {
        const Przypadek& c = GetParam();
        return c.obokMiejsce ? folder.plik("KolejkaSMS.json") : pelny() + "/KolejkaSMS.json";
    }
    QStringList log() const {
        QFile f(folder.plik("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    static RozkazSMS rozkaz(const QString& telefon, int czujnik, int etap) {
        RozkazSMS r;
        r.telefon = telefon;
        r.tresc = r.temat = "ALARM " + telefon;
        r.nr_czuj = czujnik;
        r.etap = etap;
        r.starty = {{2, T0.addSecs(-60)}};
        return r;
    }
    static QStringList numery(const KolejkaSMS& k) {
        QStringList w;
        for (const RozkazSMS& r : k.rozkazy()) w << r.telefon;
        return w;
    }

    TymczasowyFolder folder;
};

TEST_P(ZamkniecieKolejki, ZachowanaObokAlboKazdyRozkazNazwany) {
    const QString brak = PelnyDysk::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    const Przypadek& c = GetParam();
    const QString plik = plikKolejki();
    if (c.nieczytelny) {
        folder.zapisz(QDir(folder.sciezka()).relativeFilePath(plik) + "/punkt/stare", "");
    } else {
        folder.zapisz("pelny/KolejkaSMS.json", R"({"rozkazy": [], "porzucone": []})");
        if (c.obokMiejsce) ASSERT_TRUE(QFile::link(pelny() + "/KolejkaSMS.json", plik));
    }

    // 600000001 is queued while the file can be written (and read) and sent once the disk is full, so
    // the file keeps it; 600000002 is queued on the full disk and waits; 600000003 (no alarm) too.
    const int wynik = PelnyDysk::wDziecku(pelny(), 256 * 1024, [&] {
        int kod = 0;
        KolejkaSMS k;
        k.powiazZPlikiem(plik);
        k.ponowiPoStarcie = [](const RozkazSMS& r) { return r.nr_czuj == 7; };
        const int pierwszy = k.dopisz(rozkaz("600000001", 7, 0));
        PelnyDysk::zapelnij(pelny());
        k.usun(pierwszy);
        k.dopisz(rozkaz("600000002", 7, 2));
        k.dopisz(rozkaz("600000003", 0, 0));
        if (!k.zaleglyZapis()) kod |= 1;
        k.zamknij();
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not mount its tmpfs";
    EXPECT_EQ(wynik, 0);

    const QString zamkniecie = KolejkaSMS::plikZamkniecia(plik);
    const QStringList l = log();
    if (c.obokMiejsce) {
        ASSERT_TRUE(QFileInfo::exists(zamkniecie)) << l.join('\n').toStdString();
        EXPECT_EQ(l.filter("czekających SMS zapisano w pliku " + zamkniecie).size(), 1) << l.join('\n').toStdString();
        EXPECT_TRUE(l.filter("utracony").isEmpty()) << l.join('\n').toStdString();
        // The next start takes it once; the one sent is not sent again.
        KolejkaSMS k;
        std::vector<RozkazSMS> potwierdzone;
        k.juzWyslany = [&](const RozkazSMS& r) { potwierdzone.push_back(r); };
        k.powiazZPlikiem(plik);
        EXPECT_EQ(numery(k), QStringList({"600000002", "600000003"}));
        EXPECT_FALSE(QFileInfo::exists(zamkniecie));
        EXPECT_EQ(k.rozkazy()[0].etap, 2);
        EXPECT_EQ(k.rozkazy()[0].starty, rozkaz("", 0, 0).starty);
        if (c.nieczytelny) {
            // The file comes back as the share left it, with the order sent meanwhile: left out, its
            // recipients confirmed through the one that went.
            ASSERT_TRUE(QDir(plik).removeRecursively());
            {
                KolejkaSMS stara;
                ASSERT_TRUE(stara.powiazZPlikiem(plik));
                stara.dopisz(rozkaz("600000001", 7, 0));
            }
            k.ponow();
            EXPECT_EQ(numery(k), QStringList({"600000002", "600000003"}));
            ASSERT_EQ(potwierdzone.size(), 1u);
            EXPECT_EQ(potwierdzone[0].telefon, "600000001");
        }
        EXPECT_TRUE(potwierdzone.size() == (c.nieczytelny ? 1u : 0u));
        // Written where it belongs now: a further start finds the same queue.
        KolejkaSMS dalej;
        dalej.powiazZPlikiem(plik);
        EXPECT_EQ(numery(dalej), numery(k));
    } else {
        EXPECT_FALSE(QFileInfo::exists(zamkniecie));
        const QStringList utracone = l.filter("zamknięcie programu, utracony niezapisany SMS");
        ASSERT_EQ(utracone.size(), 2) << l.join('\n').toStdString();
        EXPECT_TRUE(utracone[0].contains("SMS do 600000002 (czujnik 7, poziom 2)")) << utracone[0].toStdString();
        EXPECT_TRUE(utracone[0].endsWith("; zostanie wysłany ponownie po starcie programu")) << utracone[0].toStdString();
        EXPECT_TRUE(utracone[1].contains("SMS do 600000003 (czujnik 0, poziom 0)")) << utracone[1].toStdString();
        EXPECT_FALSE(utracone[1].contains("ponownie")) << utracone[1].toStdString();
        const QStringList zostaje = l.filter("zawiera jeszcze SMS do 600000001 (czujnik 7, poziom 0)");
        EXPECT_EQ(zostaje.size(), c.nieczytelny ? 0 : 1) << l.join('\n').toStdString();
        KolejkaSMS k;
        k.powiazZPlikiem(plik);
        EXPECT_EQ(numery(k), c.nieczytelny ? QStringList() : QStringList({"600000001"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Pliki, ZamkniecieKolejki,
                         ::testing::Values(Przypadek{"plik_na_pelnym_dysku_obok_miejsce", false, true},
                                           Przypadek{"nieczytelny_obok_miejsce", true, true},
                                           Przypadek{"nic_nie_da_sie_zapisac", false, false},
                                           Przypadek{"nieczytelny_i_nic_nie_da_sie_zapisac", true, false}),
                         [](const auto& i) { return std::string(i.param.nazwa); });
}  // namespace
