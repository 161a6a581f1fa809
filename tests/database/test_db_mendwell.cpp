// The repair program on real embedded databases, run as the monitoring program runs it: the daily
// backup ("A": a backup that restores to the same rows, the rotation, failures that keep the old
// backups and "LastCopy", one backup of overlapping runs) and the night optimisation ("O": the rebuilt
// database with every row, the failures that keep the original file in use, the bound of the run, the
// wait for the monitoring program and a stop signal), and a run stopped in its swap, which the next
// start finds and mends. The monitoring program it restarts is a small script here that records its
// arguments; the real program's round trip is a test of the desktop.
#include "aplikacja_procesow.h"
#include "czekanie.h"
#include "deskryptoryprocesu.h"
#include "naprawabazy.h"
#include "narzedziafirebird.h"
#include "plikini.h"
#include "programpomocniczy.h"
#include "wierszebazy.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <unistd.h>

#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif

namespace {

int dzis() { return Konserwacja::NumerDnia(QDateTime::currentDateTime()); }

class Mendwell : public ProgramPomocniczyTestowy {
protected:
    void SetUp() override {
        if (QString(PAVONA_MENDWELL).isEmpty()) GTEST_SKIP() << "program not built";
        ProgramPomocniczyTestowy::SetUp();
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Parametry", "Prefix", "embedded:"));
        kopiujSprawdzonaBaze();
        Schemat::utworzBrakujaceBazy(folder_.path());
        program_ = zainstaluj(PAVONA_MENDWELL, "mendwell");
        ASSERT_FALSE(program_.isEmpty());
        wypelnij();
    }

    // Two sensors, a few hundred readings, alarm rows and an area.
    void wypelnij() {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        const auto sql = [&](const QString& tekst, const QVariantList& wartosci = {}) {
            ZapytanieBazy q(b.edycja(), tekst);
            const QStringList nazwy = q.parametry();
            for (int i = 0; i < wartosci.size(); ++i) q.ustawParametr(nazwy[i], wartosci[i]);
            q.wykonaj();
        };
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika) values (1, 'Mroźnia', 1)");
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika) values (2, 'Chłodnia', 1)");
        const QDateTime poczatek(QDate(2026, 1, 1), QTime(0, 0));
        for (int i = 0; i < 300; ++i)
            sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (:n, :c, :t, :w)",
                {1 + i % 2, poczatek.addSecs(i * 300), -18.0 - (i % 7) * 0.25, i % 5 == 0 ? QVariant() : QVariant(40.0 + i % 9)});
        sql("insert into alarmy values (1, :c, 2, 0, 1, 1)", {poczatek.addDays(1)});
        sql("insert into alarmy values (2, :c, 0, 1, 0, 0)", {poczatek.addDays(2)});
        sql("insert into obszaryal values (1, :s, :k, 'Mycie komory')", {poczatek.addDays(3), poczatek.addDays(4)});
        b.edycja().commit();
    }

    // Every row of the recorded tables, in a fixed order, and the row count of every table.
    static QStringList zawartosc(const QString& polaczenie) {
        PolaczenieBazy b;
        b.otworz(polaczenie);
        QStringList w;
        for (const char* sql : {"select nr_czujnika, czas_odczytu, temp, wilgotnosc from odczyty order by 1, 2",
                                "select * from alarmy order by 1, 2", "select * from obszaryal order by 1, 2",
                                "select nr_czujnika, nazwa from czujniki order by 1"})
            w += WierszeZapytania(b.przegladanie(), sql, "yyyy-MM-dd hh:mm:ss");
        b.przegladanie().commit();
        const QMap<QString, qint64> liczby = LiczbyWierszy(b);
        for (auto i = liczby.begin(); i != liczby.end(); ++i) w << i.key() + "=" + QString::number(i.value());
        return w;
    }

    // Everything in the backup folder, half-made files and check folders too.
    QStringList kopie() const {
        return QDir(sciezka("kopie")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    int opcja(const char* klucz, int domyslna = -1) const {
        return PlikIni(sciezka("naprawa.ini")).czytajInt("Opcje", klucz, domyslna);
    }
    void utworzKopie(const QStringList& nazwy) {
        ASSERT_TRUE(QDir().mkpath(sciezka("kopie")));
        for (const QString& n : nazwy) {
            QFile f(sciezka("kopie/" + n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("stara kopia");
        }
    }

    QString program_;
};
}  // namespace

TEST_F(Mendwell, DailyBackupRestoresToTheSameRowsAndWritesLastCopy) {
    const QStringList przed = zawartosc(polaczenie("DATAnew.gdb"));
    ASSERT_GT(przed.size(), 300);
    ASSERT_EQ(wykonaj(program_, {"A"}), 0) << raport().toStdString();
    const QStringList pliki = kopie();
    ASSERT_EQ(pliki.size(), 1) << pliki.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression("^DATAnew_\\d{8}_\\d{6}\\.fbk$").match(pliki[0]).hasMatch()) << pliki[0].toStdString();
    EXPECT_FALSE((QFile::permissions(sciezka("kopie/" + pliki[0])) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)).toInt());
    EXPECT_EQ(opcja("LastCopy"), dzis());
    EXPECT_TRUE(raport().contains("Kopia bazy sprawdzona")) << raport().toStdString();

    // The backup itself, restored apart from the program, holds the rows the database held.
    const QString odtworzona = sciezka("odtworzona.gdb");
    const NarzedziaFirebird::Wynik w = NarzedziaFirebird::Odtworz(sciezka("kopie/" + pliki[0]), odtworzona, {});
    ASSERT_TRUE(w.ok) << w.komunikat.toStdString();
    EXPECT_EQ(zawartosc("embedded:" + odtworzona), przed);

    // Started again the same day (the hourly check of a program that missed the mark), it makes none.
    EXPECT_EQ(wykonaj(program_, {"A"}), 0);
    EXPECT_EQ(kopie(), pliki);
}

TEST_F(Mendwell, RotationKeepsTheNumberToKeepAndTouchesNoOtherFile) {
    ASSERT_TRUE(PlikIni(sciezka("naprawa.ini")).zapiszInt("Opcje", "CopiesToKeep", 3));
    utworzKopie({"DATAnew_20250101_010000.fbk", "DATAnew_20250102_010000.fbk", "DATAnew_20250103_010000.fbk",
                 "DATAnew_20250104_010000.fbk", "inna.fbk", "DATAnew_reczna.fbk"});
    ASSERT_EQ(wykonaj(program_, {"A"}), 0) << raport().toStdString();
    const QStringList pliki = kopie();
    ASSERT_EQ(pliki.size(), 5) << pliki.join(' ').toStdString();
    EXPECT_EQ(pliki.mid(0, 2), QStringList({"DATAnew_20250103_010000.fbk", "DATAnew_20250104_010000.fbk"}));
    EXPECT_TRUE(QRegularExpression("^DATAnew_20\\d{6}_\\d{6}\\.fbk$").match(pliki[2]).hasMatch()) << pliki[2].toStdString();
    EXPECT_EQ(pliki[3], "DATAnew_reczna.fbk");
    EXPECT_EQ(pliki[4], "inna.fbk");
}

// "naprawa.ini" there but unreadable (a folder in its place, a link to a missing file): it does not say
// how many backups to keep, so none is deleted; the backup is made and the unwritten mark logged.
TEST_F(Mendwell, UnreadableSettingsKeepEveryOlderBackup) {
    const QStringList stare = {"DATAnew_20250101_010000.fbk", "DATAnew_20250102_010000.fbk", "DATAnew_20250103_010000.fbk",
                               "DATAnew_20250104_010000.fbk", "DATAnew_20250105_010000.fbk", "DATAnew_20250106_010000.fbk",
                               "DATAnew_20250107_010000.fbk", "DATAnew_20250108_010000.fbk"};
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "dangling link");
        QDir(sciezka("kopie")).removeRecursively();
        utworzKopie(stare);
        QFile::remove(sciezka("naprawa.ini"));
        QDir().rmdir(sciezka("naprawa.ini"));
        if (folder)
            ASSERT_TRUE(QDir().mkpath(sciezka("naprawa.ini")));
        else
            ASSERT_TRUE(QFile::link(sciezka("offline/naprawa.ini"), sciezka("naprawa.ini")));
        ASSERT_EQ(wykonaj(program_, {"A"}), 0) << raport().toStdString();
        const QStringList pliki = kopie();
        ASSERT_EQ(pliki.size(), stare.size() + 1) << pliki.join(' ').toStdString();
        EXPECT_EQ(pliki.mid(0, stare.size()), stare);
        EXPECT_TRUE(raport().contains("starsze kopie zostają")) << raport().toStdString();
        EXPECT_TRUE(raport().contains("Kopia bazy: nie zapisano LastCopy")) << raport().toStdString();
    }
    QDir().rmdir(sciezka("naprawa.ini"));
}

namespace {
enum class Awaria { FolderBezZapisu, ZablokowanaBaza };

class NieudanaKopia : public Mendwell, public ::testing::WithParamInterface<Awaria> {};
}  // namespace

// The backup cannot be written, or the database cannot be read: the old backups stay, nothing half
// made is left, "LastCopy" keeps its day and the failure is logged.
TEST_P(NieudanaKopia, KeepsTheOldBackupsAndLastCopy) {
    const QStringList stare = {"DATAnew_20250101_010000.fbk", "DATAnew_20250102_010000.fbk"};
    utworzKopie(stare);
    ASSERT_TRUE(PlikIni(sciezka("naprawa.ini")).zapiszInt("Opcje", "LastCopy", 5));
    QStringList przed;
    QProcessEnvironment env = srodowisko();
    int blokada = -1;
    if (GetParam() == Awaria::FolderBezZapisu) {
        ASSERT_TRUE(QFile::setPermissions(sciezka("kopie"), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        if (::geteuid() == 0) {
            // Root writes anywhere: the program runs without that privilege (and without taking over
            // files). It shares the user's lock folder with every other process of root, whose engines
            // give their lock files to the group "firebird" (mode 0660) for the system's server: the
            // program joins that group to reach them.
            przed = {"setpriv", "--bounding-set", "-dac_override,-dac_read_search,-chown,-fowner"};
            if (::getgrnam("firebird")) przed << "--groups" << "firebird";
            przed << "--";
        }
    } else {
        // Another engine holds the file for itself.
        blokada = ::open(QFile::encodeName(sciezka("DATAnew.gdb")).constData(), O_RDWR);
        ASSERT_GE(blokada, 0);
        ASSERT_EQ(::flock(blokada, LOCK_EX | LOCK_NB), 0);
    }
    EXPECT_EQ(wykonaj(program_, {"A"}, przed, env), 1) << raport().toStdString();
    if (blokada >= 0) ::close(blokada);
    QFile::setPermissions(sciezka("kopie"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(kopie(), stare);
    EXPECT_EQ(opcja("LastCopy"), 5);
    EXPECT_TRUE(raport().contains("Kopia bazy nieudana")) << raport().toStdString();
    EXPECT_TRUE(raport().contains(GetParam() == Awaria::FolderBezZapisu ? "cannot open backup file" : "lock"))
        << raport().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Awarie, NieudanaKopia, ::testing::Values(Awaria::FolderBezZapisu, Awaria::ZablokowanaBaza),
                         [](const auto& i) {
                             return std::string(i.param == Awaria::FolderBezZapisu ? "UnwritableFolder" : "LockedDatabase");
                         });

TEST_F(Mendwell, OverlappingRunsMakeOneBackup) {
    // A run still going (its lock held): the new one ends at once without a backup.
    {
        QLockFile trwajacy(tmp_.filePath("MendwellA.lock"));
        ASSERT_TRUE(trwajacy.tryLock(0));
        EXPECT_EQ(wykonaj(program_, {"A"}), 0);
        EXPECT_TRUE(kopie().isEmpty());
        EXPECT_EQ(opcja("LastCopy"), -1);
        EXPECT_TRUE(raport().contains("Mendwell A: poprzednie uruchomienie jeszcze trwa")) << raport().toStdString();
    }
    // Two started together.
    QProcess& a = uruchom(program_, {"A"});
    QProcess& b = uruchom(program_, {"A"});
    ASSERT_TRUE(a.waitForFinished(180000));
    ASSERT_TRUE(b.waitForFinished(180000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    EXPECT_EQ(kopie().size(), 1) << kopie().join(' ').toStdString();
    EXPECT_EQ(opcja("LastCopy"), dzis());
}

namespace {
// The night optimisation with a stand-in for the monitoring program that records how it was started.
class Optymalizacja : public Mendwell {
protected:
    void SetUp() override {
        Mendwell::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        monitor_ = ZastepczyProgramMonitorujacy(folder_.path());
        ASSERT_FALSE(monitor_.isEmpty());
        // What the monitoring program's close leaves for the repair program.
        ASSERT_TRUE(PlikIni(sciezka("naprawa.ini"))
                        .zapiszKlucze("Opcje", {{"backParam", "7"},
                                                {"backParamCzas", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                                                {"LastRestore", "5"}}));
    }
    QString restart() const { return ArgumentyRestartu(folder_.path()); }
    bool czekajNaRestart() {
        return czekajAz([this] { return !restart().isEmpty(); }, 30000);
    }
    QStringList plikiRobocze() const {
        const QString db = sciezka("DATAnew.gdb");
        QStringList w;
        for (const QString& p : {OptymalizacjaBazy::PlikKopiiRoboczej(db), OptymalizacjaBazy::PlikNowejBazy(db),
                                 OptymalizacjaBazy::PlikStarejBazy(db)})
            if (QFileInfo::exists(p)) w << p;
        return w;
    }
    QString monitor_;
};
}  // namespace

TEST_F(Optymalizacja, RebuildsTheDatabaseWithEveryRowAndStartsTheProgramAgain) {
    const QStringList przed = zawartosc(polaczenie("DATAnew.gdb"));
    const ino_t stary = NumerPliku(sciezka("DATAnew.gdb"));
    const auto uprawnienia = QFile::permissions(sciezka("DATAnew.gdb"));
    ASSERT_EQ(wykonaj(program_, {"O", monitor_}), 0) << raport().toStdString();
    EXPECT_NE(NumerPliku(sciezka("DATAnew.gdb")), stary);
    EXPECT_EQ(QFile::permissions(sciezka("DATAnew.gdb")), uprawnienia);
    EXPECT_EQ(zawartosc(polaczenie("DATAnew.gdb")), przed);
    EXPECT_TRUE(plikiRobocze().isEmpty()) << plikiRobocze().join(' ').toStdString();
    EXPECT_EQ(opcja("LastRestore"), dzis());
    ASSERT_TRUE(czekajNaRestart());
    EXPECT_EQ(restart(), "U 7 O " + QString::number(dzis()));
    EXPECT_TRUE(raport().contains("Optymalizacja bazy KONIEC")) << raport().toStdString();
}

// The database's file kept elsewhere, the folder's name a symbolic link to it: the rebuild puts the
// new file in the real file's place (its work files beside it, on its file system) and the folder's
// name stays the same link, to the rebuilt database.
TEST_F(Optymalizacja, LinkedDatabaseIsRebuiltInItsRealFileAndStaysALink) {
    QTemporaryDir dane;
    ASSERT_TRUE(dane.isValid());
    const QString cel = dane.filePath("DATAnew.gdb");
    const QString nazwa = sciezka("DATAnew.gdb");
    const QStringList przed = zawartosc(polaczenie("DATAnew.gdb"));
    ASSERT_TRUE(QFile::rename(nazwa, cel));
    ASSERT_TRUE(QFile::link(cel, nazwa));
    const ino_t stary = NumerPliku(cel);
    ASSERT_EQ(wykonaj(program_, {"O", monitor_}), 0) << raport().toStdString();
    const QFileInfo link(nazwa);
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.symLinkTarget(), cel);
    EXPECT_NE(NumerPliku(cel), stary);
    EXPECT_EQ(zawartosc(polaczenie("DATAnew.gdb")), przed);
    EXPECT_TRUE(plikiRobocze().isEmpty()) << plikiRobocze().join(' ').toStdString();
    for (const QString& p : {OptymalizacjaBazy::PlikKopiiRoboczej(cel), OptymalizacjaBazy::PlikNowejBazy(cel),
                             OptymalizacjaBazy::PlikStarejBazy(cel)})
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(raport().contains("Optymalizacja bazy KONIEC")) << raport().toStdString();
}

namespace {
enum class Przeszkoda { BazaWUzyciu, OdtwarzanieNieudane, BrakCzasu };

class NieudanaOptymalizacja : public Optymalizacja, public ::testing::WithParamInterface<Przeszkoda> {};
}  // namespace

// Whatever stops the rebuild, the original file stays in use, online, with every row; the work files
// go, "LastRestore" is today (so the restarted program does not close again tonight) and the program
// is started again.
TEST_P(NieudanaOptymalizacja, TheOriginalStaysInUseAndTheProgramComesBack) {
    const QStringList przed = zawartosc(polaczenie("DATAnew.gdb"));
    const ino_t stary = NumerPliku(sciezka("DATAnew.gdb"));
    PolaczenieBazy uzytkownik;
    QString powod;
    switch (GetParam()) {
    case Przeszkoda::BazaWUzyciu:
        // Someone still works on the database (a process that ignored the close request).
        uzytkownik.otworz(polaczenie("DATAnew.gdb"));
        powod = "baza jest w użyciu";
        break;
    case Przeszkoda::OdtwarzanieNieudane: {
        // The new file cannot be created where the restore puts it.
        const QString nowa = OptymalizacjaBazy::PlikNowejBazy(sciezka("DATAnew.gdb"));
        ASSERT_TRUE(QDir().mkpath(nowa + "/zajete"));
        powod = "gbak";
        break;
    }
    case Przeszkoda::BrakCzasu:
        // The close was nine minutes ago: no rebuild could end before the restart mark runs out.
        ASSERT_TRUE(PlikIni(sciezka("naprawa.ini"))
                        .zapiszTekst("Opcje", "backParamCzas",
                                     QDateTime::currentDateTime().addSecs(-9 * 60).toString(Qt::ISODateWithMs)));
        powod = "brak czasu";
        break;
    }
    EXPECT_EQ(wykonaj(program_, {"O", monitor_}), 1) << raport().toStdString();
    EXPECT_TRUE(raport().contains("Optymalizacja bazy: " + powod)) << raport().toStdString();
    EXPECT_TRUE(raport().contains("Optymalizacja bazy nieudana")) << raport().toStdString();
    EXPECT_EQ(NumerPliku(sciezka("DATAnew.gdb")), stary);
    if (uzytkownik.otwarte()) {
        EXPECT_TRUE(uzytkownik.sprawdzPolaczenie());
        uzytkownik.zamknij();
    }
    EXPECT_EQ(zawartosc(polaczenie("DATAnew.gdb")), przed);
    QDir(OptymalizacjaBazy::PlikNowejBazy(sciezka("DATAnew.gdb"))).removeRecursively();
    EXPECT_TRUE(plikiRobocze().isEmpty()) << plikiRobocze().join(' ').toStdString();
    EXPECT_EQ(opcja("LastRestore"), dzis());
    ASSERT_TRUE(czekajNaRestart());
    EXPECT_EQ(restart(), "U 7 O " + QString::number(dzis()));
}

INSTANTIATE_TEST_SUITE_P(Przeszkody, NieudanaOptymalizacja,
                         ::testing::Values(Przeszkoda::BazaWUzyciu, Przeszkoda::OdtwarzanieNieudane, Przeszkoda::BrakCzasu),
                         [](const auto& i) {
                             switch (i.param) {
                             case Przeszkoda::BazaWUzyciu:
                                 return std::string("DatabaseInUse");
                             case Przeszkoda::OdtwarzanieNieudane:
                                 return std::string("RestoreFails");
                             default:
                                 return std::string("NoTimeLeft");
                             }
                         });

// The monitoring program still holds its mark: the optimisation waits; it goes on once the program
// has ended.
TEST_F(Optymalizacja, WaitsForTheMonitoringProgramToEnd) {
    auto program = std::make_unique<QLockFile>(tmp_.filePath("PavonaMutexQW.lock"));
    ASSERT_TRUE(program->tryLock(0));
    QProcess& m = uruchom(program_, {"O", monitor_});
    ASSERT_TRUE(czekajAz([this] { return raport().contains("Optymalizacja bazy START"); }, 30000));
    EXPECT_FALSE(m.waitForFinished(1500));
    EXPECT_TRUE(restart().isEmpty());
    program.reset();
    ASSERT_TRUE(m.waitForFinished(180000));
    EXPECT_EQ(m.exitCode(), 0) << raport().toStdString();
    ASSERT_TRUE(czekajNaRestart());
    EXPECT_EQ(restart(), "U 7 O " + QString::number(dzis()));
}

// A stop signal while it waits: the run ends in order, the database untouched, and nothing is started.
TEST_F(Optymalizacja, StopSignalEndsTheRunWithoutARestart) {
    QLockFile program(tmp_.filePath("PavonaMutexQW.lock"));
    ASSERT_TRUE(program.tryLock(0));
    const ino_t stary = NumerPliku(sciezka("DATAnew.gdb"));
    QProcess& m = uruchom(program_, {"O", monitor_});
    ASSERT_TRUE(czekajAz([this] { return raport().contains("Optymalizacja bazy START"); }, 30000));
    ASSERT_EQ(::kill(m.processId(), SIGTERM), 0);
    ASSERT_TRUE(m.waitForFinished(30000));
    EXPECT_EQ(m.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m.exitCode(), 1);
    EXPECT_EQ(NumerPliku(sciezka("DATAnew.gdb")), stary);
    EXPECT_EQ(opcja("LastRestore"), dzis());
    EXPECT_FALSE(QFile::exists(tmp_.filePath("MendwellO.lock")));
    QThread::msleep(300);
    EXPECT_TRUE(restart().isEmpty());
}

// The program started again holds nothing of the repair program (the embedded engine's lock files,
// whatever the repair program was given itself). The stand-in makes way for a program that opens
// nothing, so whatever it holds beyond 0-2 came with the start.
TEST_F(Optymalizacja, TheRestartedProgramHoldsNothingOfTheRepairProgram) {
    const QString pid = sciezka("monitor.pid");
    const QString monitor = sciezka("monitor_sleep.sh");
    {
        QFile s(monitor);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\necho $$ > '" + QFile::encodeName(pid) + "'\nexec sleep 60\n");
    }
    ASSERT_TRUE(QFile::setPermissions(monitor, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qint64 uruchomiony = 0;
    const auto sprzatnij = qScopeGuard([&] {
        if (uruchomiony > 0) ::kill(static_cast<pid_t>(uruchomiony), SIGKILL);
    });
    ASSERT_EQ(wykonaj(program_, {"O", monitor}), 0) << raport().toStdString();
    ASSERT_TRUE(czekajAz([&] {
        QFile f(pid);
        uruchomiony = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
        return uruchomiony > 0 && ProgramProcesu(uruchomiony) == "sleep";
    }, 30000)) << raport().toStdString();
    const QStringList d = DeskryptoryUspionego(uruchomiony);
    EXPECT_EQ(NumeryDeskryptorow(d), QList<int>({0, 1, 2})) << d.join(", ").toStdString();
}

namespace {
enum class Punkt { PrzedZamknieciem, PoZamknieciu, PoZamianie };

class PrzerwanaOptymalizacja : public Mendwell, public ::testing::WithParamInterface<Punkt> {};
}  // namespace

// What a night optimisation stopped at each point of its swap leaves behind (made here with the tools
// it uses): the next start of the repair program finds it by the old file's second name, has the
// database online again (the new file kept when the swap was made), removes the work files and
// makes its backup, which holds every row.
TEST_P(PrzerwanaOptymalizacja, TheNextStartBringsTheDatabaseBackWithEveryRow) {
    const QString db = sciezka("DATAnew.gdb");
    const QString kopia = OptymalizacjaBazy::PlikKopiiRoboczej(db), nowa = OptymalizacjaBazy::PlikNowejBazy(db),
                  stara = OptymalizacjaBazy::PlikStarejBazy(db);
    const QStringList przed = zawartosc(polaczenie("DATAnew.gdb"));
    NarzedziaFirebird::Wynik w = NarzedziaFirebird::Kopia(polaczenie("DATAnew.gdb"), kopia, {});
    ASSERT_TRUE(w.ok) << w.komunikat.toStdString();
    w = NarzedziaFirebird::Odtworz(kopia, nowa, {});
    ASSERT_TRUE(w.ok) << w.komunikat.toStdString();
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(stara).constData()), 0);
    if (GetParam() != Punkt::PrzedZamknieciem) {
        w = NarzedziaFirebird::ZamknijWylacznie(db, {});
        ASSERT_TRUE(w.ok) << w.komunikat.toStdString();
    }
    if (GetParam() == Punkt::PoZamianie)
        ASSERT_EQ(::rename(QFile::encodeName(nowa).constData(), QFile::encodeName(db).constData()), 0);
    const ino_t wUzyciu = NumerPliku(db);

    ASSERT_EQ(wykonaj(program_, {"A"}), 0) << raport().toStdString();
    const char* linia = GetParam() == Punkt::PrzedZamknieciem ? "usunięto pliki robocze"
                        : GetParam() == Punkt::PoZamknieciu   ? "baza przywrócona do pracy"
                                                              : "zamiana plików dokończona, baza działa";
    EXPECT_TRUE(raport().contains(QString("Przerwana optymalizacja bazy: ") + linia)) << raport().toStdString();
    EXPECT_EQ(NumerPliku(db), wUzyciu);
    EXPECT_EQ(zawartosc(polaczenie("DATAnew.gdb")), przed);
    {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        EXPECT_EQ(wartosc(b, "select mon$shutdown_mode from mon$database").toInt(), 0);
        // Not the single attachment a shutdown admits: a second one gets in too.
        PolaczenieBazy druga;
        EXPECT_NO_THROW(druga.otworz(polaczenie("DATAnew.gdb")));
    }
    for (const QString& p : {kopia, nowa, stara}) EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_EQ(opcja("LastCopy"), dzis());
    EXPECT_EQ(kopie().size(), 1) << kopie().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Punkty, PrzerwanaOptymalizacja,
                         ::testing::Values(Punkt::PrzedZamknieciem, Punkt::PoZamknieciu, Punkt::PoZamianie),
                         [](const auto& i) {
                             switch (i.param) {
                             case Punkt::PrzedZamknieciem:
                                 return std::string("BeforeTheShutdown");
                             case Punkt::PoZamknieciu:
                                 return std::string("AfterTheShutdown");
                             default:
                                 return std::string("AfterTheSwap");
                             }
                         });

// The database left shut down by a stopped run admits one attachment, and someone holds it when the
// next start mends (a client retrying, an administrator's query): the repair program tries again
// until it is free, and the database comes online with every row.
TEST_F(Mendwell, TheHealWaitsForAPassingAttachmentToTheShutDownDatabase) {
    const QString db = sciezka("DATAnew.gdb");
    const QStringList przed = zawartosc(polaczenie("DATAnew.gdb"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(OptymalizacjaBazy::PlikStarejBazy(db)).constData()), 0);
    const NarzedziaFirebird::Wynik w = NarzedziaFirebird::ZamknijWylacznie(db, {});
    ASSERT_TRUE(w.ok) << w.komunikat.toStdString();
    auto gosc = std::make_unique<PolaczenieBazy>();
    ASSERT_NO_THROW(gosc->otworz(polaczenie("DATAnew.gdb")));

    QProcess& m = uruchom(program_, {"A"});
    const auto ponawia = [this] { return raport().contains("baza w użyciu, przywrócenie do pracy ponawiane"); };
    czekajAz([&] { return ponawia() || m.state() == QProcess::NotRunning; }, 60000);
    ASSERT_TRUE(ponawia()) << raport().toStdString();
    gosc.reset();
    ASSERT_TRUE(m.waitForFinished(180000 * SkalaCzasuTestow()));
    EXPECT_EQ(m.exitCode(), 0) << raport().toStdString();
    EXPECT_TRUE(raport().contains("Przerwana optymalizacja bazy: baza przywrócona do pracy")) << raport().toStdString();
    EXPECT_EQ(zawartosc(polaczenie("DATAnew.gdb")), przed);
    PolaczenieBazy b;
    b.otworz(polaczenie("DATAnew.gdb"));
    EXPECT_EQ(wartosc(b, "select mon$shutdown_mode from mon$database").toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(OptymalizacjaBazy::PlikStarejBazy(db)));
}
