// The private Firebird root and the engine's lock folder are this user's own: whatever lies at the
// root's place (a link, a folder others may write, a folder of another user, a file, a root of ours
// with its entries changed) is never followed or read; it is moved aside and the root is built anew,
// and a folder that others may change around the root makes the database layer refuse. A real
// process (this program started again) then opens its database through the rebuilt root: an alias
// that the planted root offers, which works through that root, is unknown to it.
//
// The folder of another user can only be made by root; CI runs the tests as root, so no case is
// skipped there.

#include "bazatestowa.h"
#include "korzenfirebird.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t InnyUzytkownik = 65534;  // nobody
const char* const WpisySystemu[] = {"UDF", "intl", "lib", "plugins", "firebird.msg", "plugins.conf"};

bool jestRoot() { return ::geteuid() == 0; }

struct stat stanWpisu(const QString& sciezka) {
    struct stat s = {};
    if (::lstat(QFile::encodeName(sciezka).constData(), &s) != 0) s.st_mode = 0;
    return s;
}

QString celDowiazania(const QString& sciezka) {
    char bufor[4096];
    const ssize_t n = ::readlink(QFile::encodeName(sciezka).constData(), bufor, sizeof bufor);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(bufor, static_cast<int>(n)));
}

QByteArray tresc(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything under a folder as it is (links not followed): name, kind, owner, mode, link target or
// a digest of the content.
QStringList obraz(const QString& folder) {
    QStringList w;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const struct stat s = stanWpisu(p);
        QString opis = QStringLiteral("%1 %2 %3 %4 ").arg(p.mid(folder.size())).arg(s.st_mode, 0, 8).arg(s.st_uid).arg(s.st_gid);
        if (S_ISLNK(s.st_mode)) opis += celDowiazania(p);
        else if (S_ISREG(s.st_mode))
            opis += QString::fromLatin1(QCryptographicHash::hash(tresc(p), QCryptographicHash::Sha256).toHex().left(16));
        w << opis;
    }
    w.sort();
    return w;
}

// A working Firebird root as another user could plant it: the system's entries, SuperClassic and an
// alias of its own to a database.
void podrzucKorzen(const QString& folder, const QString& baza) {
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString systemowy = KorzenFirebird::korzenSystemowy();
    for (const char* w : WpisySystemu) ASSERT_TRUE(QFile::link(systemowy + "/" + w, folder + "/" + w));
    QFile conf(folder + "/firebird.conf");
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("ServerMode = SuperClassic\n");
    conf.close();
    QFile aliasy(folder + "/databases.conf");
    ASSERT_TRUE(aliasy.open(QIODevice::WriteOnly));
    aliasy.write(("podrzucona = " + baza + "\n").toUtf8());
    aliasy.close();
    ASSERT_TRUE(QDir().mkpath(folder + "/blokady"));
}

void zmienWlasciciela(const QString& folder) {
    ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), InnyUzytkownik, InnyUzytkownik), 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), InnyUzytkownik, InnyUzytkownik), 0);
}

// The root at `folder` is this user's own and exactly as built.
void sprawdzKorzen(const QString& folder) {
    for (const QString& f : {folder, folder + "/blokady"}) {
        SCOPED_TRACE(f.toStdString());
        const struct stat s = stanWpisu(f);
        EXPECT_TRUE(S_ISDIR(s.st_mode));
        EXPECT_EQ(s.st_uid, ::geteuid());
        EXPECT_EQ(s.st_mode & 07777, 0700u);
    }
    const QString systemowy = KorzenFirebird::korzenSystemowy();
    QStringList oczekiwane = {"blokady", "databases.conf", "firebird.conf"};
    for (const char* w : WpisySystemu) {
        EXPECT_EQ(celDowiazania(folder + "/" + w), systemowy + "/" + w) << w;
        oczekiwane << w;
    }
    if (QFileInfo::exists(systemowy + "/databases.conf")) {
        EXPECT_EQ(celDowiazania(folder + "/databases.conf"), systemowy + "/databases.conf");
    } else {
        EXPECT_TRUE(S_ISREG(stanWpisu(folder + "/databases.conf").st_mode));
        EXPECT_EQ(tresc(folder + "/databases.conf"), QByteArray());
    }
    EXPECT_TRUE(S_ISREG(stanWpisu(folder + "/firebird.conf").st_mode));
    EXPECT_TRUE(tresc(folder + "/firebird.conf").contains("\nServerMode = SuperClassic\n"));
    QStringList sa = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    sa.sort();
    oczekiwane.sort();
    EXPECT_EQ(sa, oczekiwane);
}

// What was planted at the place and where it is to be found after the root was built: a link's
// target stays where it was; a folder is moved aside whole.
struct Podrzucenie {
    const char* opis;
    bool tylkoRoot;
    // Plants at `miejsce`; `cudzy` is a folder beside it for whatever the planting points to.
    std::function<void(const QString& miejsce, const QString& cudzy, const QString& baza)> podrzuc;
    bool odsunietyFolder;  // the planting is a folder, found renamed beside the place afterwards
};

const Podrzucenie Podrzucenia[] = {
    {"dowiazanie do cudzego korzenia", false,
     [](const QString& miejsce, const QString& cudzy, const QString& baza) {
         podrzucKorzen(cudzy, baza);
         ASSERT_TRUE(QFile::link(cudzy, miejsce));
     },
     false},
    {"folder 0777", false,
     [](const QString& miejsce, const QString&, const QString& baza) {
         podrzucKorzen(miejsce, baza);
         ASSERT_EQ(::chmod(QFile::encodeName(miejsce).constData(), 0777), 0);
     },
     true},
    {"folder innego uzytkownika", true,
     [](const QString& miejsce, const QString&, const QString& baza) {
         podrzucKorzen(miejsce, baza);
         ASSERT_EQ(::chmod(QFile::encodeName(miejsce).constData(), 0700), 0);
         zmienWlasciciela(miejsce);
     },
     true},
};

QString odsuniety(const QString& miejsce) {
    const QFileInfo fi(miejsce);
    const QStringList n = QDir(fi.path()).entryList({fi.fileName() + ".odrzucony-*"}, QDir::Dirs | QDir::Hidden);
    return n.size() == 1 ? fi.path() + "/" + n.first() : QString();
}

// This program started again with PAVONA_DZIECKO_KORZENIA set: prepares the root of its temporary
// folder, tries the planted alias and its own database (PAVONA_BAZA_KORZENIA), prints what happened.
const int dziecko = [] {
    if (qEnvironmentVariableIsEmpty("PAVONA_DZIECKO_KORZENIA")) return 0;
    try {
        KorzenFirebird::przygotuj();
    } catch (const BladBazy& e) {
        std::printf("ODMOWA %s\n", e.what());
        std::fflush(stdout);
        std::_Exit(0);
    }
    PolaczenieBazy b;
    try {
        b.otworz(QStringLiteral("embedded:podrzucona"));
        std::printf("ALIAS\n");
    } catch (const BladBazy&) {
        std::printf("BEZ ALIASU\n");
    }
    try {
        b.otworz(QStringLiteral("embedded:") + qEnvironmentVariable("PAVONA_BAZA_KORZENIA"));
        std::printf("BAZA\n");
        b.zamknij();
    } catch (const BladBazy& e) {
        std::printf("BLAD %s\n", e.what());
    }
    std::printf("FIREBIRD=%s\nFIREBIRD_LOCK=%s\n", qgetenv("FIREBIRD").constData(), qgetenv("FIREBIRD_LOCK").constData());
    std::fflush(stdout);
    std::_Exit(0);
}();

class KorzenFirebirdBezpieczny : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        rodzic_ = sciezka("tmp");
        miejsce_ = rodzic_ + QStringLiteral("/pavona-firebird-%1").arg(::geteuid());
        cudzy_ = sciezka("cudzy");
        baza_ = sciezka("baza.gdb");
        noweFoldery();
    }
    // A fresh temporary folder for the root (this user's, mode 0700) and an empty place beside it.
    void noweFoldery() {
        QDir(rodzic_).removeRecursively();
        QDir(cudzy_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(rodzic_));
        ASSERT_EQ(::chmod(QFile::encodeName(rodzic_).constData(), 0700), 0);
    }
    // A case that needs another user's files, which only root can make, is left out otherwise.
    static bool pominBezRoota(bool tylkoRoot, const char* opis) {
        if (!tylkoRoot || jestRoot()) return false;
        std::printf("[   INFO   ] %s: needs root\n", opis);
        return true;
    }
    // The process run with this test's temporary folder; its printed lines.
    QStringList uruchomDziecko() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_DZIECKO_KORZENIA", "1");
        env.insert("PAVONA_BAZA_KORZENIA", baza_);
        env.insert("TMPDIR", rodzic_);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral("/proc/self/exe"), {});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished(10000);
        }
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QString rodzic_, miejsce_, cudzy_, baza_;
};
}  // namespace

// Each planting at the root's place, seen by a real process: the root is built anew as this user's
// own, the planted alias (which works through the planted root) is unknown, the database opens, the
// engine's lock files go to the root's own lock folder, and the planted files are as they were.
TEST_F(KorzenFirebirdBezpieczny, ProcesNieCzytaPodrzuconegoKorzenia) {
    {
        PolaczenieBazy b;
        b.utworzBaze(polaczenie("baza.gdb"));
        b.zamknij();
    }
    for (const Podrzucenie& p : Podrzucenia) {
        SCOPED_TRACE(p.opis);
        if (pominBezRoota(p.tylkoRoot, p.opis)) continue;
        noweFoldery();
        if (HasFatalFailure()) return;
        p.podrzuc(miejsce_, cudzy_, baza_);
        if (HasFatalFailure()) return;
        const QString podrzucony = p.odsunietyFolder ? miejsce_ : cudzy_;

        // The planted root works: its alias opens the database through it.
        QProcess isql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", podrzucony);
        env.insert("FIREBIRD_LOCK", sciezka("blokady-proby"));
        isql.setProcessEnvironment(env);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start("isql-fb", {"-q"});
        ASSERT_TRUE(isql.waitForStarted(10000)) << "isql-fb not found";
        isql.write("connect 'podrzucona' user 'SYSDBA';\nselect 'OTWARTA' from rdb$database;\nquit;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(60000));
        ASSERT_TRUE(isql.readAll().contains("OTWARTA"));
        QDir(sciezka("blokady-proby")).removeRecursively();
        const QStringList przed = obraz(podrzucony);

        const QStringList wynik = uruchomDziecko();
        EXPECT_TRUE(wynik.contains("BEZ ALIASU")) << wynik.join('|').toStdString();
        EXPECT_TRUE(wynik.contains("BAZA")) << wynik.join('|').toStdString();
        EXPECT_TRUE(wynik.contains("FIREBIRD=" + miejsce_)) << wynik.join('|').toStdString();
        EXPECT_TRUE(wynik.contains("FIREBIRD_LOCK=" + miejsce_ + "/blokady")) << wynik.join('|').toStdString();
        sprawdzKorzen(miejsce_);
        // The engine kept its lock files there.
        EXPECT_FALSE(QDir(miejsce_ + "/blokady").isEmpty(QDir::Files | QDir::Hidden | QDir::System));
        // Nothing planted was changed, followed or removed.
        const QString gdzie = p.odsunietyFolder ? odsuniety(miejsce_) : cudzy_;
        ASSERT_FALSE(gdzie.isEmpty());
        EXPECT_EQ(obraz(gdzie), przed);
    }
}

// In process, the finer cases: a file at the place, a root of ours whose entries were changed (the
// settings, an alias list of its own, a link to a foreign plugin folder, the lock folder as a link),
// a root of ours made under a narrow umask; each is mended in place and nothing it pointed to is
// touched.
TEST_F(KorzenFirebirdBezpieczny, ZbudowanyIPoprawianyNaMiejscu) {
    struct Przypadek {
        const char* opis;
        std::function<void(const QString& miejsce, const QString& cudzy)> zmien;
    };
    const auto nadpisz = [](const QString& p, const QByteArray& t) {
        QFile::remove(p);
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(t);
    };
    const Przypadek przypadki[] = {
        {"plik zamiast folderu", [&](const QString& m, const QString&) { nadpisz(m, "ServerMode = Super\n"); }},
        {"zmieniona konfiguracja",
         [&](const QString& m, const QString&) {
             KorzenFirebird::zbuduj(m);
             nadpisz(m + "/firebird.conf", "ServerMode = Super\n");
         }},
        {"wlasna lista aliasow",
         [&](const QString& m, const QString&) {
             KorzenFirebird::zbuduj(m);
             nadpisz(m + "/databases.conf", "podrzucona = /tmp/x.gdb\n");
         }},
        {"konfiguracja jako dowiazanie",
         [&](const QString& m, const QString& c) {
             KorzenFirebird::zbuduj(m);
             QFile::remove(m + "/firebird.conf");
             ASSERT_TRUE(QFile::link(c + "/firebird.conf", m + "/firebird.conf"));
         }},
        {"wtyczki z cudzego folderu",
         [&](const QString& m, const QString& c) {
             KorzenFirebird::zbuduj(m);
             QFile::remove(m + "/plugins");
             ASSERT_TRUE(QFile::link(c, m + "/plugins"));
         }},
        {"folder blokad jako dowiazanie",
         [&](const QString& m, const QString& c) {
             KorzenFirebird::zbuduj(m);
             ASSERT_TRUE(QDir(m + "/blokady").removeRecursively());
             ASSERT_TRUE(QFile::link(c, m + "/blokady"));
         }},
        {"folder blokad otwarty dla innych",
         [&](const QString& m, const QString&) {
             KorzenFirebird::zbuduj(m);
             ASSERT_EQ(::chmod(QFile::encodeName(m + "/blokady").constData(), 0777), 0);
         }},
        {"waski umask",
         [&](const QString& m, const QString&) {
             ASSERT_EQ(::mkdir(QFile::encodeName(m).constData(), 0500), 0);
         }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        noweFoldery();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QDir().mkpath(cudzy_));
        QFile conf(cudzy_ + "/firebird.conf");
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("ServerMode = Super\n");
        conf.close();
        p.zmien(miejsce_, cudzy_);
        if (HasFatalFailure()) return;
        const QStringList przed = obraz(cudzy_);
        ASSERT_NO_THROW(KorzenFirebird::zbuduj(miejsce_));
        sprawdzKorzen(miejsce_);
        EXPECT_EQ(obraz(cudzy_), przed);
        // Built twice (another process of the same user): nothing changes.
        const QStringList zbudowany = obraz(miejsce_);
        ASSERT_NO_THROW(KorzenFirebird::zbuduj(miejsce_));
        EXPECT_EQ(obraz(miejsce_), zbudowany);
    }
}

// A folder that others may change around the root (they could swap the root for their own after it
// was checked): the database layer refuses and makes nothing there.
TEST_F(KorzenFirebirdBezpieczny, OdmowaGdyInniMogaZmieniacFolderNadKorzeniem) {
    struct Przypadek {
        const char* opis;
        bool tylkoRoot;
        std::function<void(const QString& rodzic)> ustaw;
    };
    const Przypadek przypadki[] = {
        {"zapisywalny dla wszystkich bez bitu sticky", false,
         [](const QString& r) { ASSERT_EQ(::chmod(QFile::encodeName(r).constData(), 0777), 0); }},
        {"zapisywalny dla grupy", false,
         [](const QString& r) { ASSERT_EQ(::chmod(QFile::encodeName(r).constData(), 0770), 0); }},
        {"folder innego uzytkownika", true,
         [](const QString& r) { ASSERT_EQ(::chown(QFile::encodeName(r).constData(), InnyUzytkownik, InnyUzytkownik), 0); }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (pominBezRoota(p.tylkoRoot, p.opis)) continue;
        noweFoldery();
        if (HasFatalFailure()) return;
        p.ustaw(rodzic_);
        if (HasFatalFailure()) return;
        EXPECT_THROW(KorzenFirebird::zbuduj(miejsce_), BladBazy);
        EXPECT_FALSE(QFileInfo::exists(miejsce_));
        const QStringList wynik = uruchomDziecko();
        ASSERT_FALSE(wynik.isEmpty());
        EXPECT_TRUE(wynik.first().startsWith("ODMOWA Prywatny folder Firebird: folder " + rodzic_))
            << wynik.join('|').toStdString();
    }
    // Sticky like the system's temporary folder: built.
    noweFoldery();
    ASSERT_EQ(::chmod(QFile::encodeName(rodzic_).constData(), 01777), 0);
    ASSERT_NO_THROW(KorzenFirebird::zbuduj(miejsce_));
    sprawdzKorzen(miejsce_);
}

TEST(KorzenFirebirdMiejsce, WFolderzeTymczasowymZNumeremUzytkownika) {
    EXPECT_EQ(KorzenFirebird::miejsce(), QDir::tempPath() + QStringLiteral("/pavona-firebird-%1").arg(::geteuid()));
    const QString k = KorzenFirebird::przygotuj();
    EXPECT_EQ(k, KorzenFirebird::miejsce());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), k + "/blokady");
    sprawdzKorzen(k);
}
