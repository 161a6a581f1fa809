// Every program of the system started, as the monitoring program or a user starts it, with a temporary
// folder in which no private Firebird root can be made safe (one that others may change, or one that is
// a plain file): none crashes; each says why in "RaportSystem.txt" and ends with a status other than
// 0; the repair program's night optimisation still records the night and starts the monitoring
// program again, and the archiving program keeps the day of its failed run.
#include "aplikacja_procesow.h"
#include "archiwumautomatyczne.h"
#include "czekanie.h"
#include "koddostepu.h"
#include "plikini.h"
#include "programpomocniczy.h"

#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <functional>

#ifndef PAVONA_PROGRAM
#define PAVONA_PROGRAM ""
#endif
#ifndef PAVONA_MENDWELL
#define PAVONA_MENDWELL ""
#endif
#ifndef PAVONA_HOARDKIT
#define PAVONA_HOARDKIT ""
#endif
#ifndef PAVONA_WARDHALL
#define PAVONA_WARDHALL ""
#endif

namespace {
int dzis() { return Konserwacja::NumerDnia(QDateTime::currentDateTime()); }

class FolderNiebezpieczny : public ProgramPomocniczyTestowy {
protected:
    void SetUp() override {
        for (const char* p : {PAVONA_PROGRAM, PAVONA_MENDWELL, PAVONA_HOARDKIT, PAVONA_WARDHALL})
            if (QString(p).isEmpty()) GTEST_SKIP() << "programs not built";
        ProgramPomocniczyTestowy::SetUp();
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Parametry", "Prefix", "embedded:"));
        kopiujSprawdzonaBaze();
        Schemat::utworzBrakujaceBazy(folder_.path());
        // A program folder as the run script lays it out.
        mendwell_ = zainstaluj(PAVONA_MENDWELL, "mendwell");
        hoardkit_ = zainstaluj(PAVONA_HOARDKIT, "hoardkit");
        wardhall_ = zainstaluj(PAVONA_WARDHALL, "wardhall");
        ASSERT_TRUE(QFile::link(PAVONA_PROGRAM, sciezka("pavonaSOFT")));
        monitor_ = ZastepczyProgramMonitorujacy(folder_.path());
        ASSERT_FALSE(monitor_.isEmpty());
        // An archive due, and what the monitoring program's close leaves for the optimisation.
        ArchiwumAutomatyczne::Ustawienia a;
        a.aktywne = true;
        a.dzien = 1;
        ASSERT_TRUE(a.zapisz());
        ASSERT_TRUE(PlikIni(sciezka("naprawa.ini"))
                        .zapiszKlucze("Opcje", {{"backParam", "7"},
                                                {"backParamCzas", QDateTime::currentDateTime().toString(Qt::ISODateWithMs)},
                                                {"LastRestore", "5"}}));
    }
    void TearDown() override {
        ::chmod(QFile::encodeName(tmp_.path()).constData(), 0700);
        ProgramPomocniczyTestowy::TearDown();
    }

    QString mendwell_, hoardkit_, wardhall_, monitor_;
};

enum class Folder { ZmieniajaInni, ZwyklyPlik };

struct Przypadek {
    const char* opis;
    QString program;
    QStringList argumenty;
    Folder folder;
    QString linia;            // the logged reason, after the time
    bool okno;                // a window program: its message waits for the user; a stop signal ends it
    const char* znakOkna;     // the file that is there once the message shows (else the logged line)
    std::function<void()> sprawdz;
};
}  // namespace

TEST_F(FolderNiebezpieczny, EveryProgramLogsWhyAndEndsWithAFailureStatus) {
    const auto restartZapisany = [this] {
        EXPECT_TRUE(raport().contains("Optymalizacja bazy nieudana")) << raport().toStdString();
        EXPECT_EQ(PlikIni(sciezka("naprawa.ini")).czytajInt("Opcje", "LastRestore", 0), dzis());
        EXPECT_TRUE(czekajAz([&] { return !ArgumentyRestartu(folder_.path()).isEmpty(); }, 30000));
        EXPECT_EQ(ArgumentyRestartu(folder_.path()), "U 7 O " + QString::number(dzis()));
        QFile::remove(sciezka("restart.txt"));
        PlikIni(sciezka("naprawa.ini")).zapiszInt("Opcje", "LastRestore", 5);
    };
    const Przypadek przypadki[] = {
        {"mendwell A", mendwell_, {"A"}, Folder::ZmieniajaInni, "Mendwell A: Prywatny folder Firebird: folder ", false,
         nullptr, [this] { EXPECT_FALSE(QFileInfo::exists(sciezka("kopie"))); }},
        {"mendwell O", mendwell_, {"O", monitor_}, Folder::ZmieniajaInni, "Mendwell O: Prywatny folder Firebird: folder ",
         false, nullptr, restartZapisany},
        {"mendwell O, TMPDIR plikiem", mendwell_, {"O", monitor_}, Folder::ZwyklyPlik,
         "Mendwell O: Prywatny folder Firebird: brak folderu ", false, nullptr, restartZapisany},
        {"hoardkit", hoardkit_, {}, Folder::ZmieniajaInni, "Archiwum automatyczne nieudane: Prywatny folder Firebird: folder ",
         false, nullptr,
         [this] {
             // Kept apart from "LastArchive": the archive is tried again tomorrow, not this hour.
             const PlikIni ini(sciezka("hoardkit.ini"));
             EXPECT_EQ(ini.czytajInt("opcje", "LastArchive", -1), 0);
             EXPECT_EQ(ini.czytajInt("opcje", "LastFailedArchive", -1), dzis());
         }},
        {"wardhall", wardhall_, {KodDostepuAdministracji(), polaczenie("DATAnew.gdb")}, Folder::ZmieniajaInni,
         QString::fromUtf8("Wardhall: brak dostępu do bazy: Prywatny folder Firebird: folder "), true, nullptr, {}},
        {"pavonaSOFT", sciezka("pavonaSOFT"), {}, Folder::ZmieniajaInni, "Prywatny folder Firebird: folder ", true,
         "Errorlog.txt", {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        QProcessEnvironment env = srodowisko();
        QString folderTmp = tmp_.path();
        if (p.folder == Folder::ZmieniajaInni) {
            ASSERT_EQ(::chmod(QFile::encodeName(folderTmp).constData(), 0777), 0);
        } else {
            folderTmp = tmp_.filePath("tmpdir");
            QFile f(folderTmp);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            env.insert("TMPDIR", folderTmp);
        }
        const qsizetype przed = raport().size();
        const auto dopisane = [&] { return raport().mid(przed); };
        const QString powod = p.linia + folderTmp;

        int kod = -1;
        if (!p.okno) {
            kod = wykonaj(p.program, p.argumenty, {}, env);
        } else {
            QProcess& proces = uruchom(p.program, p.argumenty, {}, env);
            ASSERT_TRUE(czekajAz([&] { return dopisane().contains(powod) && (!p.znakOkna || QFile::exists(sciezka(p.znakOkna))); },
                                 60000))
                << dopisane().toStdString();
            EXPECT_FALSE(proces.waitForFinished(300)) << "ended without its message";
            ASSERT_EQ(::kill(proces.processId(), SIGTERM), 0);
            ASSERT_TRUE(proces.waitForFinished(60000));
            kod = proces.exitStatus() == QProcess::NormalExit ? proces.exitCode() : -1;
        }
        EXPECT_GT(kod, 0) << dopisane().toStdString();
        EXPECT_TRUE(dopisane().contains(powod)) << dopisane().toStdString();
        if (p.sprawdz) p.sprawdz();
        ::chmod(QFile::encodeName(tmp_.path()).constData(), 0700);
        QFile::remove(tmp_.filePath("tmpdir"));
    }
}
