// The whole-file writer: a failure at any step keeps the old file's bytes and says why; a success
// leaves the whole new content, the old mode, and no temporary behind; and on a real full file system
// a small file is never emptied.

#include "pelnydysk.h"
#include "zapiscalegopliku.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

using ZapisCalegoPliku::Krok;

QByteArray czytajCaly(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

void zapiszZwykle(const QString& p, const QByteArray& b) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The folder's names, so a temporary left behind shows.
QStringList nazwy(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class ZapisCalegoPlikuTest : public ::testing::Test {
protected:
    void TearDown() override { ZapisCalegoPliku::ustawAwarie({}); }
    QTemporaryDir dir_;
    QString plik(const char* n) const { return dir_.path() + '/' + QString::fromLatin1(n); }
};

TEST_F(ZapisCalegoPlikuTest, KazdyKrokKtoryZawiedzieZostawiaStaryPlikIPodajePowod) {
    struct Przypadek {
        Krok krok;
        int blad;
    };
    const Przypadek przypadki[] = {{Krok::Otwarcie, ENOSPC}, {Krok::Otwarcie, EACCES}, {Krok::Zapis, ENOSPC},
                                   {Krok::Zapis, EIO},        {Krok::Synchronizacja, ENOSPC},
                                   {Krok::Zamkniecie, EIO},   {Krok::Zamiana, EXDEV}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(static_cast<int>(p.krok));
        const QString sciezka = plik("Kerrowin.ini");
        zapiszZwykle(sciezka, "[Stare]\r\nWysylacGSM=1\r\n");
        ZapisCalegoPliku::ustawAwarie([&](Krok k, const QString& s) {
            EXPECT_EQ(s, sciezka);
            return k == p.krok ? p.blad : 0;
        });
        const ZapisCalegoPliku::Wynik w = ZapisCalegoPliku::zapiszZWynikiem(sciezka, QByteArray(5000, 'n'));
        EXPECT_FALSE(w);
        EXPECT_EQ(w.blad, p.blad);
        EXPECT_TRUE(w.powod.contains(QString::fromLocal8Bit(std::strerror(p.blad)))) << w.powod.toStdString();
        EXPECT_EQ(czytajCaly(sciezka), QByteArray("[Stare]\r\nWysylacGSM=1\r\n"));
        EXPECT_EQ(nazwy(dir_.path()), QStringList{"Kerrowin.ini"});  // no temporary left
    }
}

TEST_F(ZapisCalegoPlikuTest, UdanyZapisZastepujeCalosciaIZachowujeTryb) {
    const QString sciezka = plik("ustawienia.ini");
    zapiszZwykle(sciezka, QByteArray(20000, 's'));
    ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0640), 0);
    QString powod = "x";
    ASSERT_TRUE(ZapisCalegoPliku::zapisz(sciezka, "krotki", &powod));
    EXPECT_TRUE(powod.isEmpty());
    EXPECT_EQ(czytajCaly(sciezka), QByteArray("krotki"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(sciezka).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(nazwy(dir_.path()), QStringList{"ustawienia.ini"});

    // A secret's file gets its own mode; an empty content is a valid whole file.
    const QString tajny = plik("haslo.dat");
    ASSERT_TRUE(ZapisCalegoPliku::zapisz(tajny, QByteArray(), nullptr, 0600));
    ASSERT_EQ(::stat(QFile::encodeName(tajny).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
}

TEST_F(ZapisCalegoPlikuTest, DowiazanieWskazujeZastepowanyPlik) {
    const QString cel = plik("cel.txt");
    zapiszZwykle(cel, "stary");
    ASSERT_TRUE(QFile::link(cel, plik("link.txt")));
    ASSERT_TRUE(ZapisCalegoPliku::zapisz(plik("link.txt"), "nowy"));
    EXPECT_EQ(czytajCaly(cel), QByteArray("nowy"));
    EXPECT_TRUE(QFileInfo(plik("link.txt")).isSymLink());
}

TEST_F(ZapisCalegoPlikuTest, BrakFolderuToBladNieSukces) {
    QString powod;
    EXPECT_FALSE(ZapisCalegoPliku::zapisz(plik("brak/plik.ini"), "x", &powod));
    EXPECT_FALSE(powod.isEmpty());
}

// On a real full tmpfs every small and large rewrite either keeps the old bytes or (once room is made)
// writes the whole new content.
TEST_F(ZapisCalegoPlikuTest, PelnyDyskNieOproznaPliku) {
    const QString brak = PelnyDysk::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    const QString folder = dir_.path();
    zapiszZwykle(plik("maly.ini"), QByteArray(1480, 'm'));
    zapiszZwykle(plik("duzy.txt"), QByteArray(40000, 'd'));
    const int wynik = PelnyDysk::wDziecku(folder, 256 * 1024, [&] {
        PelnyDysk::zapelnij(folder);
        int kod = 0;
        QString powod;
        if (ZapisCalegoPliku::zapisz(folder + "/maly.ini", QByteArray(33, 'n'), &powod)) kod |= 1;
        if (!powod.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) kod |= 2;
        if (ZapisCalegoPliku::zapisz(folder + "/duzy.txt", QByteArray(50000, 'N'))) kod |= 4;
        if (ZapisCalegoPliku::zapisz(folder + "/nowy.txt", QByteArray(10, 'x'))) kod |= 8;
        QFile::remove(folder + "/" + PelnyDysk::kPlikZapelnienia);
        if (!ZapisCalegoPliku::zapisz(folder + "/duzy.txt", QByteArray(50000, 'N'))) kod |= 16;
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not mount its tmpfs";
    EXPECT_EQ(wynik, 0);
    const QMap<QString, QByteArray> pliki = PelnyDysk::pliki(folder);
    EXPECT_EQ(pliki.value("maly.ini"), QByteArray(1480, 'm'));
    EXPECT_EQ(pliki.value("duzy.txt"), QByteArray(50000, 'N'));
    EXPECT_FALSE(pliki.contains("nowy.txt"));
    EXPECT_EQ(pliki.size(), 2) << pliki.keys().join(' ').toStdString();
}

}  // namespace
