// The whole-file writer: a failure at any step keeps the old file's bytes and says why; a success
// leaves the whole new content, the old mode, ACL and user attributes, and no temporary behind; and on
// a real full file system a small file is never emptied.

#include "innyuzytkownik.h"
#include "pelnydysk.h"
#include "zapiscalegopliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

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
                                   {Krok::Zamkniecie, EIO},   {Krok::Zamiana, EXDEV},
                                   {Krok::Atrybuty, EPERM}};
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

// Links chained to the real file: every link stays a link, the real file gets the content. A
// relative link is taken from its own folder; a loop is refused.
TEST_F(ZapisCalegoPlikuTest, LancuchDowiazanZapisujePrawdziwyPlik) {
    ASSERT_TRUE(QDir().mkpath(plik("dane/ustawienia")));
    const QString prawdziwy = plik("dane/ustawienia/Kerrowin.ini");
    zapiszZwykle(prawdziwy, "stary");
    // Kerrowin.ini -> dane/Kerrowin.ini (absolute) -> ustawienia/Kerrowin.ini (relative to dane).
    ASSERT_EQ(::symlink("ustawienia/Kerrowin.ini", QFile::encodeName(plik("dane/Kerrowin.ini")).constData()), 0);
    ASSERT_TRUE(QFile::link(plik("dane/Kerrowin.ini"), plik("Kerrowin.ini")));
    QString powod;
    ASSERT_TRUE(ZapisCalegoPliku::zapisz(plik("Kerrowin.ini"), "nowy", &powod)) << powod.toStdString();
    EXPECT_EQ(czytajCaly(prawdziwy), QByteArray("nowy"));
    EXPECT_TRUE(QFileInfo(plik("Kerrowin.ini")).isSymLink());
    EXPECT_TRUE(QFileInfo(plik("dane/Kerrowin.ini")).isSymLink());
    EXPECT_EQ(nazwy(plik("dane/ustawienia")), QStringList{"Kerrowin.ini"});

    ASSERT_EQ(::symlink("petla2", QFile::encodeName(plik("petla1")).constData()), 0);
    ASSERT_EQ(::symlink("petla1", QFile::encodeName(plik("petla2")).constData()), 0);
    const ZapisCalegoPliku::Wynik w = ZapisCalegoPliku::zapiszZWynikiem(plik("petla1"), "x");
    EXPECT_FALSE(w);
    EXPECT_EQ(w.blad, ELOOP);
    EXPECT_TRUE(QFileInfo(plik("petla1")).isSymLink());
}

// A file its user may not write (made read-only, or another user's in the user's folder) is refused
// with the system's reason and keeps its bytes; the user's own file is written as ever.
TEST_F(ZapisCalegoPlikuTest, PlikBezPrawaZapisuOdrzucony) {
    const QString brak = InnyUzytkownik::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    const bool root = InnyUzytkownik::jestRoot();
    const QString tylkoOdczyt = plik("pulpit.qvp"), cudzy = plik("Kerrowin.ini"), wlasny = plik("naprawa.ini");
    zapiszZwykle(tylkoOdczyt, "zablokowany");
    zapiszZwykle(wlasny, "wlasny");
    ASSERT_EQ(::chmod(QFile::encodeName(tylkoOdczyt).constData(), 0444), 0);
    if (root) {
        // The ordinary user's own files; root's file with the usual mode stays root's.
        zapiszZwykle(cudzy, "roota");
        for (const QString& p : {tylkoOdczyt, wlasny})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), InnyUzytkownik::Uid, InnyUzytkownik::Gid), 0);
    }
    const int wynik = InnyUzytkownik::wDziecku(dir_.path(), [&] {
        int kod = 0;
        const QString odmowa = QString::fromLocal8Bit(std::strerror(EACCES));
        const ZapisCalegoPliku::Wynik w = ZapisCalegoPliku::zapiszZWynikiem(tylkoOdczyt, "nowy");
        if (w || w.blad != EACCES || !w.powod.contains(odmowa)) kod |= 1;
        if (root) {
            const ZapisCalegoPliku::Wynik c = ZapisCalegoPliku::zapiszZWynikiem(cudzy, "nowy");
            if (c || c.blad != EACCES) kod |= 2;
        }
        if (!ZapisCalegoPliku::zapisz(wlasny, "nowy")) kod |= 4;
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not drop to the ordinary user";
    EXPECT_EQ(wynik, 0);
    EXPECT_EQ(czytajCaly(tylkoOdczyt), QByteArray("zablokowany"));
    if (root) EXPECT_EQ(czytajCaly(cudzy), QByteArray("roota"));
    EXPECT_EQ(czytajCaly(wlasny), QByteArray("nowy"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(tylkoOdczyt).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(nazwy(dir_.path()).filter(".tmp"), QStringList());
    if (!root) GTEST_SKIP() << "another user's file needs root to make; the read-only one was checked";
}

// A maintenance run as root rewrites the user's files: each keeps its owner, group and mode, so the
// user's program may still write it; root also writes a read-only file, as Qt's saver did.
TEST_F(ZapisCalegoPlikuTest, RootZachowujeWlascicielaIGrupe) {
    if (!InnyUzytkownik::jestRoot()) GTEST_SKIP() << "only root may give a file to another owner";
    struct Przypadek {
        const char* nazwa;
        uid_t uid;
        gid_t gid;
        mode_t tryb;
    };
    for (const Przypadek& p : {Przypadek{"Kerrowin.ini", 1234, 4321, 0640}, Przypadek{"default.qvp", 65534, 100, 0444},
                               Przypadek{"naprawa.ini", 0, 0, 0600}}) {
        SCOPED_TRACE(p.nazwa);
        const QString sciezka = plik(p.nazwa);
        zapiszZwykle(sciezka, "stary");
        ASSERT_EQ(::chown(QFile::encodeName(sciezka).constData(), p.uid, p.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), p.tryb), 0);
        QString powod;
        ASSERT_TRUE(ZapisCalegoPliku::zapisz(sciezka, "nowy", &powod)) << powod.toStdString();
        EXPECT_EQ(czytajCaly(sciezka), QByteArray("nowy"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(sciezka).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, p.uid);
        EXPECT_EQ(st.st_gid, p.gid);
        EXPECT_EQ(st.st_mode & 07777, p.tryb);
    }
    // A new file is the writer's own.
    ASSERT_TRUE(ZapisCalegoPliku::zapisz(plik("nowy.ini"), "x"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(plik("nowy.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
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

// ---- the access ACL and the user's extended attributes ----

// A POSIX access ACL as the system stores it: a version, then (tag, rights, id) entries by tag.
QByteArray acl(std::initializer_list<std::tuple<uint16_t, uint16_t, uint32_t>> wpisy) {
    QByteArray b;
    auto dopisz = [&b](auto v) { b.append(reinterpret_cast<const char*>(&v), sizeof v); };
    dopisz(uint32_t{2});
    for (const auto& [znacznik, prawa, id] : wpisy) {
        dopisz(znacznik);
        dopisz(prawa);
        dopisz(id);
    }
    return b;
}
constexpr uint16_t Wlasciciel = 0x01, Uzytkownik = 0x02, Grupa = 0x04, Maska = 0x10, Inni = 0x20;
constexpr uint32_t BezId = 0xFFFFFFFFu;
constexpr uint32_t NazwanyUzytkownik = 4321;

QByteArray atrybut(const QString& p, const char* nazwa) {
    const QByteArray n = QFile::encodeName(p);
    QByteArray b(4096, '\0');
    const ssize_t r = ::getxattr(n.constData(), nazwa, b.data(), b.size());
    return r < 0 ? QByteArray("<brak: ") + std::strerror(errno) + ">" : b.left(r);
}

// The owning group may read, a named user read and write (mask rw-, so the mode shows 664), and the
// file carries an attribute of its user's: a save keeps all of it, the mode's group bits still the
// mask; another namespace's attribute (root may set one) is the system's and does not stop the save.
// A mode the caller chooses for a secret is not widened by the old ACL.
TEST_F(ZapisCalegoPlikuTest, ListaDostepuIAtrybutyUzytkownikaPrzechodzaNaNowyPlik) {
    const QString sciezka = plik("Kerrowin.ini");
    zapiszZwykle(sciezka, "[Parametry]\r\nWysylacGSM=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0644), 0);
    const QByteArray lista = acl({{Wlasciciel, 6, BezId}, {Uzytkownik, 6, NazwanyUzytkownik}, {Grupa, 4, BezId},
                                  {Maska, 6, BezId}, {Inni, 4, BezId}});
    const QByteArray n = QFile::encodeName(sciezka);
    if (::setxattr(n.constData(), "system.posix_acl_access", lista.constData(), lista.size(), 0) != 0)
        GTEST_SKIP() << "the file system of " << dir_.path().toStdString() << " refuses an ACL: " << std::strerror(errno);
    if (::setxattr(n.constData(), "user.pochodzenie", "serwis", 6, 0) != 0)
        GTEST_SKIP() << "the file system of " << dir_.path().toStdString()
                     << " refuses user attributes: " << std::strerror(errno);
    const bool zaufany = ::setxattr(n.constData(), "trusted.znacznik", "1", 1, 0) == 0;
    struct stat st {};
    ASSERT_EQ(::stat(n.constData(), &st), 0);
    ASSERT_EQ(st.st_mode & 07777, 0664u);

    QString powod;
    ASSERT_TRUE(ZapisCalegoPliku::zapisz(sciezka, "[Parametry]\r\nWysylacGSM=0\r\n", &powod)) << powod.toStdString();
    EXPECT_EQ(czytajCaly(sciezka), QByteArray("[Parametry]\r\nWysylacGSM=0\r\n"));
    EXPECT_EQ(atrybut(sciezka, "system.posix_acl_access"), lista);
    EXPECT_EQ(atrybut(sciezka, "user.pochodzenie"), QByteArray("serwis"));
    if (zaufany) EXPECT_TRUE(atrybut(sciezka, "trusted.znacznik").startsWith("<brak"));
    ASSERT_EQ(::stat(n.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(nazwy(dir_.path()), QStringList{"Kerrowin.ini"});

    // A step that fails while carrying them over keeps the old file, ACL and all.
    ZapisCalegoPliku::ustawAwarie([](Krok k, const QString&) { return k == Krok::Atrybuty ? EIO : 0; });
    EXPECT_FALSE(ZapisCalegoPliku::zapisz(sciezka, "nowy", &powod));
    EXPECT_TRUE(powod.contains("ACL")) << powod.toStdString();
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_EQ(czytajCaly(sciezka), QByteArray("[Parametry]\r\nWysylacGSM=0\r\n"));
    EXPECT_EQ(atrybut(sciezka, "system.posix_acl_access"), lista);

    ASSERT_TRUE(ZapisCalegoPliku::zapisz(sciezka, "tajne", &powod, 0600)) << powod.toStdString();
    ASSERT_EQ(::stat(n.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(atrybut(sciezka, "system.posix_acl_access").startsWith("<brak"));
    EXPECT_EQ(atrybut(sciezka, "user.pochodzenie"), QByteArray("serwis"));
}

}  // namespace
