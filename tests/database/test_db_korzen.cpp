// The private Firebird root and the engine's lock folder are this user's own: whatever lies at the
// root's place (a link, a folder others may write, a folder of another user, a file, a root of ours
// with its entries changed) is never followed or read; it is moved aside and the root is built anew,
// and a folder that others may change around the root makes the database layer refuse. A real
// process (this program started again) then opens its database through the rebuilt root: an alias
// that the planted root offers, which works through that root, is unknown to it.
//
// The lock folder is one fixed place for every process of the user, whatever its TMPDIR: a process
// with another temporary folder sees the attachments of this one. Nothing is ever planted at that
// place, as the engines of every test running meanwhile keep their lock files there (a lock folder
// moved aside under them would split their lock space): its check runs on a folder of the test's own
// in the same way.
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
}

void zmienWlasciciela(const QString& folder) {
    ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), InnyUzytkownik, InnyUzytkownik), 0);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), InnyUzytkownik, InnyUzytkownik), 0);
}

// A folder of this user alone: mode 0700, not a link.
void sprawdzWlasnyFolder(const QString& folder) {
    SCOPED_TRACE(folder.toStdString());
    const struct stat s = stanWpisu(folder);
    EXPECT_TRUE(S_ISDIR(s.st_mode));
    EXPECT_EQ(s.st_uid, ::geteuid());
    EXPECT_EQ(s.st_mode & 07777, 0700u);
}

// The root at `folder` is this user's own and exactly as built. `zPoprzedniejWersji`: a root that an
// earlier version kept its lock folder in may still hold that folder (nothing uses it any more).
void sprawdzKorzen(const QString& folder, bool zPoprzedniejWersji = false) {
    sprawdzWlasnyFolder(folder);
    const QString systemowy = KorzenFirebird::korzenSystemowy();
    QStringList oczekiwane = {"databases.conf", "firebird.conf"};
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
    if (zPoprzedniejWersji) sa.removeOne("blokady");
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
        // The attachments of other processes to the file, as the engine's lock space shows them.
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select count(*) from mon$attachments where mon$system_flag = 0 "
                                                         "and mon$attachment_id <> current_connection"));
        q.otworz();
        std::printf("INNE %lld\n", q.pole(0).toLongLong());
        q.zamknij();
        b.przegladanie().commit();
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
        blokady_ = rodzic_ + QStringLiteral("/pavona-firebird-blokady-%1").arg(::geteuid());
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
    // The folder beside the place with a file of this user that a planting may point to.
    void folderCudzy() {
        ASSERT_TRUE(QDir().mkpath(cudzy_));
        QFile conf(cudzy_ + "/firebird.conf");
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("ServerMode = Super\n");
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
    void utworzBaze() {
        PolaczenieBazy b;
        b.utworzBaze(polaczenie("baza.gdb"));
        b.zamknij();
    }
    QString rodzic_, miejsce_, cudzy_, baza_;
    // A lock folder of the test's own beside the root, where its check runs (never the user's real one).
    QString blokady_;
};
}  // namespace

// Each planting at the root's place, seen by a real process: the root is built anew as this user's
// own, the planted alias (which works through the planted root) is unknown, the database opens, the
// engine's lock files go to the root's own lock folder, and the planted files are as they were.
TEST_F(KorzenFirebirdBezpieczny, ProcesNieCzytaPodrzuconegoKorzenia) {
    utworzBaze();
    for (const Podrzucenie& p : Podrzucenia) {
        SCOPED_TRACE(p.opis);
        if (pominBezRoota(p.tylkoRoot, p.opis)) continue;
        noweFoldery();
        if (HasFatalFailure()) return;
        p.podrzuc(miejsce_, cudzy_, baza_);
        if (HasFatalFailure()) return;
        const QString podrzucony = p.odsunietyFolder ? miejsce_ : cudzy_;

        // The planted root works: its alias opens the database through it (in the user's lock space,
        // like every process that opens the file).
        QProcess isql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", podrzucony);
        env.insert("FIREBIRD_LOCK", KorzenFirebird::miejsceBlokad());
        isql.setProcessEnvironment(env);
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start("isql-fb", {"-q"});
        ASSERT_TRUE(isql.waitForStarted(10000)) << "isql-fb not found";
        isql.write("connect 'podrzucona' user 'SYSDBA';\nselect 'OTWARTA' from rdb$database;\nquit;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(60000));
        ASSERT_TRUE(isql.readAll().contains("OTWARTA"));
        const QStringList przed = obraz(podrzucony);

        const QStringList wynik = uruchomDziecko();
        EXPECT_TRUE(wynik.contains("BEZ ALIASU")) << wynik.join('|').toStdString();
        EXPECT_TRUE(wynik.contains("BAZA")) << wynik.join('|').toStdString();
        EXPECT_TRUE(wynik.contains("FIREBIRD=" + miejsce_)) << wynik.join('|').toStdString();
        EXPECT_TRUE(wynik.contains("FIREBIRD_LOCK=" + KorzenFirebird::miejsceBlokad())) << wynik.join('|').toStdString();
        sprawdzKorzen(miejsce_);
        // The engine kept its lock files in the lock folder of the user, not in the root.
        sprawdzWlasnyFolder(KorzenFirebird::miejsceBlokad());
        EXPECT_FALSE(QDir(KorzenFirebird::miejsceBlokad()).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
        // Nothing planted was changed, followed or removed.
        const QString gdzie = p.odsunietyFolder ? odsuniety(miejsce_) : cudzy_;
        ASSERT_FALSE(gdzie.isEmpty());
        EXPECT_EQ(obraz(gdzie), przed);
    }
}

// In process, the finer cases: a file at the place, a root of ours whose entries were changed (the
// settings, an alias list of its own, a link to a foreign plugin folder), a root of ours made under a
// narrow umask; each is mended in place and nothing it pointed to is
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
        {"waski umask",
         [&](const QString& m, const QString&) {
             ASSERT_EQ(::mkdir(QFile::encodeName(m).constData(), 0500), 0);
         }},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        noweFoldery();
        if (HasFatalFailure()) return;
        folderCudzy();
        if (HasFatalFailure()) return;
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

// Two processes of the user with different temporary folders, each with its own root, share one lock
// space: the one started with the test's folder sees this process's attachment to the database (and
// none once it is closed), so a shutdown or a swap of the file that must wait for the others does.
TEST_F(KorzenFirebirdBezpieczny, ProcesZInnymFolderemTymczasowymWidziTeSamePolaczenia) {
    utworzBaze();
    PolaczenieBazy uzytkownik;
    uzytkownik.otworz(polaczenie("baza.gdb"));
    ASSERT_NE(KorzenFirebird::przygotuj(), miejsce_);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), KorzenFirebird::miejsceBlokad());
    QStringList wynik = uruchomDziecko();
    EXPECT_TRUE(wynik.contains("FIREBIRD=" + miejsce_)) << wynik.join('|').toStdString();
    EXPECT_TRUE(wynik.contains("FIREBIRD_LOCK=" + KorzenFirebird::miejsceBlokad())) << wynik.join('|').toStdString();
    EXPECT_TRUE(wynik.contains("INNE 1")) << wynik.join('|').toStdString();
    uzytkownik.zamknij();
    wynik = uruchomDziecko();
    EXPECT_TRUE(wynik.contains("INNE 0")) << wynik.join('|').toStdString();
}

// The lock folder's check, on a folder of the test at its place: whatever is planted there (a link,
// a file, a folder others may write or read, a folder of another user) is never followed or read; it
// is moved aside whole or removed, and a folder of this user alone is made. A sound folder of ours, with
// the lock files of running engines, is kept as it is (made under a narrow umask, it gets its mode
// back in place): moving it aside under them would split their lock space.
TEST_F(KorzenFirebirdBezpieczny, FolderBlokadTylkoWlasny) {
    enum Skutek { Usuniety, Odsuniety, Zachowany };
    struct Przypadek {
        const char* opis;
        bool tylkoRoot;
        std::function<void(const QString& miejsce, const QString& cudzy)> podrzuc;
        Skutek skutek;
    };
    const auto plikBlokady = [](const QString& folder) {
        QFile f(folder + "/fb_lock_podrzucony");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("blokada");
    };
    const auto folderZBlokadami = [&](const QString& m, const QString& c, mode_t tryb) {
        ASSERT_TRUE(QDir().mkpath(m));
        plikBlokady(m);
        // A lock file as a link to a file of this user, which an engine would write through.
        ASSERT_TRUE(QFile::link(c + "/firebird.conf", m + "/fb_event_podrzucony"));
        ASSERT_EQ(::chmod(QFile::encodeName(m).constData(), tryb), 0);
    };
    const Przypadek przypadki[] = {
        {"dowiazanie do cudzego folderu", false,
         [&](const QString& m, const QString& c) { ASSERT_TRUE(QFile::link(c, m)); }, Usuniety},
        {"dowiazanie donikad", false,
         [&](const QString& m, const QString& c) { ASSERT_TRUE(QFile::link(c + "/brak", m)); }, Usuniety},
        {"plik", false,
         [&](const QString& m, const QString&) {
             QFile f(m);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         Usuniety},
        {"folder 0777", false, [&](const QString& m, const QString& c) { folderZBlokadami(m, c, 0777); }, Odsuniety},
        {"folder czytelny dla innych", false, [&](const QString& m, const QString& c) { folderZBlokadami(m, c, 0755); },
         Odsuniety},
        {"folder innego uzytkownika", true,
         [&](const QString& m, const QString& c) {
             folderZBlokadami(m, c, 0700);
             zmienWlasciciela(m);
         },
         Odsuniety},
        {"waski umask", false,
         [&](const QString& m, const QString&) {
             ASSERT_EQ(::mkdir(QFile::encodeName(m).constData(), 0700), 0);
             plikBlokady(m);
             ASSERT_EQ(::chmod(QFile::encodeName(m).constData(), 0500), 0);
         },
         Zachowany},
        {"wlasny z plikami blokad", false,
         [&](const QString& m, const QString&) {
             KorzenFirebird::zbudujBlokady(m);
             plikBlokady(m);
         },
         Zachowany},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (pominBezRoota(p.tylkoRoot, p.opis)) continue;
        noweFoldery();
        if (HasFatalFailure()) return;
        folderCudzy();
        if (HasFatalFailure()) return;
        p.podrzuc(blokady_, cudzy_);
        if (HasFatalFailure()) return;
        const QStringList cudzyPrzed = obraz(cudzy_);
        const QStringList przed = p.skutek == Usuniety ? QStringList() : obraz(blokady_);
        const ino_t wezel = stanWpisu(blokady_).st_ino;

        ASSERT_NO_THROW(KorzenFirebird::zbudujBlokady(blokady_));
        sprawdzWlasnyFolder(blokady_);
        // (A removed link's number may be given to the new folder at once: only folders are compared.)
        if (p.skutek != Usuniety) EXPECT_EQ(stanWpisu(blokady_).st_ino == wezel, p.skutek == Zachowany);
        // A rebuilt folder starts empty; a kept one holds what it held.
        EXPECT_EQ(obraz(blokady_), p.skutek == Zachowany ? przed : QStringList());
        EXPECT_EQ(odsuniety(blokady_).isEmpty(), p.skutek != Odsuniety);
        if (p.skutek == Odsuniety) EXPECT_EQ(obraz(odsuniety(blokady_)), przed);
        EXPECT_EQ(obraz(cudzy_), cudzyPrzed);
        EXPECT_FALSE(QFileInfo::exists(cudzy_ + "/brak"));
        // Checked again (another process of the user): nothing changes.
        const QStringList zbudowany = obraz(blokady_);
        const ino_t zbudowanyWezel = stanWpisu(blokady_).st_ino;
        ASSERT_NO_THROW(KorzenFirebird::zbudujBlokady(blokady_));
        EXPECT_EQ(stanWpisu(blokady_).st_ino, zbudowanyWezel);
        EXPECT_EQ(obraz(blokady_), zbudowany);
    }
}

// A folder that others may change around the root or the lock folder (they could swap either for
// their own after it was checked): the database layer refuses and makes nothing there.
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
        EXPECT_THROW(KorzenFirebird::zbudujBlokady(blokady_), BladBazy);
        EXPECT_FALSE(QFileInfo::exists(blokady_));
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
    ASSERT_NO_THROW(KorzenFirebird::zbudujBlokady(blokady_));
    sprawdzWlasnyFolder(blokady_);
}

// The root in the temporary folder (TMPDIR), the lock folder in the system's temporary folder whatever
// TMPDIR says.
TEST(KorzenFirebirdMiejsce, WFolderzeTymczasowymZNumeremUzytkownika) {
    EXPECT_EQ(KorzenFirebird::miejsce(), QDir::tempPath() + QStringLiteral("/pavona-firebird-%1").arg(::geteuid()));
    EXPECT_EQ(KorzenFirebird::miejsceBlokad(), QStringLiteral("/tmp/pavona-firebird-blokady-%1").arg(::geteuid()));
    const QString k = KorzenFirebird::przygotuj();
    EXPECT_EQ(k, KorzenFirebird::miejsce());
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD"), k);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), KorzenFirebird::miejsceBlokad());
    sprawdzKorzen(k, true);
    sprawdzWlasnyFolder(KorzenFirebird::miejsceBlokad());
}
