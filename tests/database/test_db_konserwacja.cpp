// The maintenance with a driven clock and stub sibling programs (small scripts that record their
// folder and arguments): the hourly check's cases, the monthly archive's due date, the cleaning of the
// data folder, and a network client's wait for an optimisation on a real process registry.
#include "bazatestowa.h"
#include "czasodpowiedzi.h"
#include "dmbazy.h"
#include "kodowanie.h"
#include "konserwacja.h"
#include "plikini.h"
#include "schemat.h"
#include "wspolne.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QThread>

#include <memory>
#include <sys/stat.h>

namespace {
const QDateTime dzis(QDate(2026, 3, 20), QTime(0, 0));

class KonserwacjaTest : public BazaTestowa {
protected:
    void TearDown() override {
        ZapisCalegoPliku::ustawAwarie({});
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }

    // A stub program: appends "folder|[arg][arg]" to "<name>.log" beside itself. It is written beside
    // and renamed into place, so that a stub started a moment earlier never sees its file truncated.
    void stub(const QString& nazwa) {
        QSaveFile f(sciezka(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n{ printf '%s|' \"$(pwd)\"; for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } >> \"$0.log\"\n");
        ASSERT_TRUE(f.commit());
        ASSERT_TRUE(QFile::setPermissions(sciezka(nazwa), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // The lines a stub recorded, once there are n of them (generous bound for a loaded machine). Only
    // finished lines count: the stub writes its line in several pieces, and the last may be half there.
    QStringList zapisy(const QString& nazwa, int n) {
        QStringList linie;
        QDeadlineTimer termin(CzasOdpowiedzi(30000));
        do {
            QFile f(sciezka(nazwa + ".log"));
            linie.clear();
            if (f.open(QIODevice::ReadOnly)) {
                QByteArray tekst = f.readAll();
                tekst.truncate(tekst.lastIndexOf('\n') + 1);
                for (const QByteArray& l : tekst.split('\n'))
                    if (!l.isEmpty()) linie << QString::fromUtf8(l);
            }
            if (linie.size() >= n) break;
            QThread::msleep(20);
        } while (!termin.hasExpired());
        return linie;
    }
    void naprawa(int lastCopy, int lastRestore, int lastZip) {
        PlikIni ini("naprawa.ini");
        ini.zapiszKlucze("Opcje", {{"LastCopy", QString::number(lastCopy)},
                                   {"LastRestore", QString::number(lastRestore)},
                                   {"LastZip", QString::number(lastZip)}});
    }
    const int D = Konserwacja::NumerDnia(dzis);
};

TEST_F(KonserwacjaTest, HourlyCheckRunsTheBackupTheNightOptimisationOrThePrompt) {
    struct Przypadek {
        const char* opis;
        int pierwszyStart;
        bool pomin;
        bool mendwell;
        QTime godzina;
        int kopia, optymalizacja;  // days before today
        int minutOdStartu;
        bool wynik;
        bool zamkniecie;
        const char* uruchomione;
        bool pytanie;
    } przypadki[] = {
        {"first start after installation", 1, false, true, QTime(3, 30), 1, 1, 60, false, false, "", false},
        {"night, optimised yesterday", 0, false, true, QTime(3, 30), 1, 1, 60, true, true, "", false},
        {"night, no repair program", 0, false, false, QTime(3, 30), 1, 1, 60, false, false, "", false},
        {"night, optimised today", 0, false, true, QTime(3, 30), 1, 0, 60, false, false, "Mendwell.exe A", false},
        {"morning, no backup today", 0, false, true, QTime(6, 0), 1, 1, 60, false, false, "Mendwell.exe A", false},
        {"morning, window too young", 0, false, true, QTime(6, 0), 1, 1, 44, false, false, "", false},
        {"backup done, eight days unoptimised", 0, false, true, QTime(10, 0), 0, 8, 60, false, false, "", true},
        {"backup done, seven days unoptimised", 0, false, true, QTime(10, 0), 0, 7, 60, false, false, "", false},
        {"repair skipped", 0, true, true, QTime(3, 30), 1, 1, 60, false, false, "", false},
    };
    int zapisyMendwell = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.mendwell)
            ASSERT_NO_FATAL_FAILURE(stub("mendwell"));
        else
            QFile::remove(sciezka("mendwell"));
        naprawa(D - p.kopia, D - p.optymalizacja, D);
        const QDateTime teraz(dzis.date(), p.godzina);
        Zegar::ustaw(teraz);
        Konserwacja k;
        k.startOkna = teraz.addSecs(-60 * p.minutOdStartu);
        k.PierwszyStartPoinstalacji = p.pierwszyStart;
        k.SkipAutomaticRepair = p.pomin;
        int zamkniecia = 0;
        QStringList pytania;
        k.zamknijDlaOptymalizacji = [&] { ++zamkniecia; };
        k.pokazPytanieOptymalizacji = [&](int rodzaj, bool pokaz) { pytania << QString("%1/%2").arg(rodzaj).arg(pokaz); };
        EXPECT_EQ(k.ObslugaKopiiIArchiwum(), p.wynik);
        EXPECT_EQ(zamkniecia, p.zamkniecie ? 1 : 0);
        EXPECT_EQ(k.uruchomione.join(";"), QString(p.uruchomione));
        EXPECT_EQ(pytania, p.pytanie ? QStringList({"1/1"}) : QStringList());
        if (!k.uruchomione.isEmpty()) {
            const QStringList linie = zapisy("mendwell", ++zapisyMendwell);
            ASSERT_EQ(linie.size(), zapisyMendwell);
            EXPECT_EQ(linie.last(), folder_.path() + "|[A]");
        }
    }
    QFile log(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Brak programu Mendwell"));
}

TEST_F(KonserwacjaTest, MonthlyArchiveStartsWhenDueAfterFortyFiveMinutes) {
    ASSERT_NO_FATAL_FAILURE(stub("mendwell"));
    ASSERT_NO_FATAL_FAILURE(stub("hoardkit"));
    struct Przypadek {
        const char* opis;
        int aktywne;
        QDate ostatnie;  // null: no archive yet (0)
        int miesiace, dzien;
        QDate data;
        int minutOdStartu;
        bool start;
    } przypadki[] = {
        {"January archive, 14 February", 1, QDate(2026, 1, 20), 1, 15, QDate(2026, 2, 14), 60, false},
        {"January archive, 15 February", 1, QDate(2026, 1, 20), 1, 15, QDate(2026, 2, 15), 60, true},
        {"January archive, window too young", 1, QDate(2026, 1, 20), 1, 15, QDate(2026, 2, 15), 44, false},
        {"January archive, March", 1, QDate(2026, 1, 20), 1, 15, QDate(2026, 3, 16), 60, true},
        {"switched off", 0, QDate(2026, 1, 20), 1, 15, QDate(2026, 3, 16), 60, false},
        {"no archive yet", 1, QDate(), 1, 15, QDate(2026, 3, 15), 45, true},
        {"no archive yet, before the day", 1, QDate(), 1, 15, QDate(2026, 3, 14), 60, false},
        {"fourteen months from November", 1, QDate(2025, 11, 3), 14, 1, QDate(2026, 12, 31), 60, false},
        {"fourteen months from November, January", 1, QDate(2025, 11, 3), 14, 1, QDate(2027, 1, 1), 60, true},
    };
    int zapisyHoardkit = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        PlikIni ini("hoardkit.ini");
        ini.zapiszKlucze("opcje", {{"AutomaticArchiveActive", QString::number(p.aktywne)},
                                   {"LastArchive", QString::number(p.ostatnie.isNull() ? 0 : Konserwacja::NumerDnia(p.ostatnie.startOfDay()))},
                                   {"monthArchive", QString::number(p.miesiace)},
                                   {"ArchiveDay", QString::number(p.dzien)}});
        const QDateTime teraz(p.data, QTime(11, 0));
        naprawa(Konserwacja::NumerDnia(teraz) - 1, Konserwacja::NumerDnia(teraz), Konserwacja::NumerDnia(teraz));
        Zegar::ustaw(teraz);
        Konserwacja k;
        k.PierwszyStartPoinstalacji = 0;
        k.startOkna = teraz.addSecs(-60 * p.minutOdStartu);
        EXPECT_FALSE(k.ObslugaKopiiIArchiwum());
        // The archive, when it starts, takes this hour; otherwise the daily backup may run.
        if (p.start) {
            EXPECT_EQ(k.uruchomione, QStringList({"Hoardkit.exe"}));
            ++zapisyHoardkit;
            EXPECT_EQ(zapisy("hoardkit", zapisyHoardkit).value(zapisyHoardkit - 1), folder_.path() + "|");
        } else {
            EXPECT_FALSE(k.uruchomione.contains("Hoardkit.exe"));
        }
    }
    // Without the archiving program nothing starts.
    QFile::remove(sciezka("hoardkit"));
    Konserwacja k;
    k.PierwszyStartPoinstalacji = 0;
    k.startOkna = Zegar::teraz().addSecs(-3600);
    EXPECT_FALSE(k.UruchomAutomatyczneArchiwum());
}

TEST_F(KonserwacjaTest, DataFolderCleaningRecordsTodayAndSparesPageFilesAndTheBackup) {
    QDir().mkpath(sciezka("data"));
    const QDateTime stary(QDate(2026, 1, 2), QTime(10, 0)), nowy(QDate(2026, 3, 19), QTime(10, 0));
    const std::pair<const char*, QDateTime> pliki[] = {
        {"5.txt", stary},        {"flash5.txt", stary}, {"lastGoodConfiguration.txt", stary},
        {"Marzec.qvo", stary},   {"zrzut.bin", stary},  {"swiezy.bin", nowy},
    };
    for (const auto& [nazwa, czas] : pliki) {
        QFile f(sciezka(QString("data/") + nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(czas, QFileDevice::FileModificationTime));
    }
    naprawa(D, D, D - 31);
    Zegar::ustaw(QDateTime(dzis.date(), QTime(12, 0)));
    Konserwacja k;
    k.PierwszyStartPoinstalacji = 0;
    EXPECT_FALSE(k.ObslugaKopiiIArchiwum());
    EXPECT_EQ(PlikIni("naprawa.ini").czytajInt("Opcje", "LastZip", -1), D);
    EXPECT_EQ(QDir(sciezka("data")).entryList(QDir::Files, QDir::Name),
              QStringList({"5.txt", "Marzec.qvo", "flash5.txt", "lastGoodConfiguration.txt", "swiezy.bin"}));
}

// A naprawa.ini that refuses "LastZip" keeps the settings it has: the day is kept for the rest of the
// run, so the next hourly check does not clean the data folder again, and the refusal is said once.
// Refused as unreadable (a link to a missing target, for every user) and as full (the day read from
// the file is older than the one kept).
class OdmowaZnacznikaCzyszczenia : public KonserwacjaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OdmowaZnacznikaCzyszczenia, TheDataFolderIsCleanedOnceAndTheRefusalSaidOnce) {
    const bool nieczytelny = GetParam();
    ASSERT_TRUE(QDir().mkpath(sciezka("data")));
    const auto staryPlik = [&](const QString& nazwa) {
        QFile f(sciezka("data/" + nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 1, 2), QTime(10, 0)), QFileDevice::FileModificationTime));
    };
    if (nieczytelny) {
        ASSERT_TRUE(QFile::link(sciezka("offline/naprawa.ini"), sciezka("naprawa.ini")));
    } else {
        naprawa(D, D, D - 31);
        ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString& p) {
            return k == ZapisCalegoPliku::Krok::Zapis && p.endsWith("naprawa.ini") ? ENOSPC : 0;
        });
    }
    Konserwacja k;
    k.PierwszyStartPoinstalacji = 0;
    k.startOkna = QDateTime(dzis.date(), QTime(12, 0));  // the backup waits: only the cleaning runs
    staryPlik("pierwszy.bin");
    Zegar::ustaw(QDateTime(dzis.date(), QTime(12, 0)));
    EXPECT_FALSE(k.ObslugaKopiiIArchiwum());
    EXPECT_FALSE(QFile::exists(sciezka("data/pierwszy.bin")));
    staryPlik("drugi.bin");
    Zegar::ustaw(QDateTime(dzis.date(), QTime(12, 40)));
    EXPECT_FALSE(k.ObslugaKopiiIArchiwum());
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_TRUE(QFile::exists(sciezka("data/drugi.bin")));
    EXPECT_TRUE(k.uruchomione.isEmpty()) << k.uruchomione.join('\n').toStdString();
    if (nieczytelny) EXPECT_FALSE(QFileInfo::exists(sciezka("naprawa.ini")));
    else EXPECT_EQ(PlikIni("naprawa.ini").czytajInt("Opcje", "LastZip", -1), D - 31);
    QFile raport(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(raport.open(QIODevice::ReadOnly));
    const QString log = QString::fromLatin1(raport.readAll());
    EXPECT_EQ(log.count("Konserwacja: nie zapisano LastZip w pliku " + sciezka("naprawa.ini") + ": "), 1) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Odmowy, OdmowaZnacznikaCzyszczenia, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "nieczytelny" : "pelny_dysk"); });

// A naprawa.ini that cannot be read gives neither "LastCopy" nor "LastRestore". From the first night
// check on, hour by hour through two nights and the day between: the program closes once a night for
// the optimisation (the restarted program, given the day by the restart, does not close again that
// night), starts the daily backup once a day, says the file once per run (the log and the panel's
// callback) and never writes it.
enum class Nieczytelny { Folder, Dowiazanie, BezPrawa };

class NieczytelnaNaprawa : public KonserwacjaTest, public ::testing::WithParamInterface<Nieczytelny> {
protected:
    void TearDown() override {
        ::chmod(QFile::encodeName(sciezka("naprawa.ini")).constData(), 0600);
        KonserwacjaTest::TearDown();
    }
};

TEST_P(NieczytelnaNaprawa, EachJobOnceADayAndTheFileSaidOnce) {
    switch (GetParam()) {
    case Nieczytelny::Folder:
        ASSERT_TRUE(QDir().mkpath(sciezka("naprawa.ini/x")));
        break;
    case Nieczytelny::Dowiazanie:
        ASSERT_TRUE(QFile::link(sciezka("offline/naprawa.ini"), sciezka("naprawa.ini")));
        break;
    case Nieczytelny::BezPrawa:
        if (::geteuid() == 0) GTEST_SKIP() << "root reads a file without rights";
        naprawa(D, D, D);
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka("naprawa.ini")).constData(), 0), 0);
        break;
    }
    ASSERT_NO_FATAL_FAILURE(stub("mendwell"));
    QStringList zdarzenia;
    const auto nowa = [&](const QDateTime& start, int dzienZRestartu) {
        auto k = std::make_unique<Konserwacja>();
        k->PierwszyStartPoinstalacji = 0;
        k->startOkna = start;
        k->dzienOptymalizacji = dzienZRestartu;
        k->zamknijDlaOptymalizacji = [&zdarzenia] { zdarzenia << Zegar::teraz().toString("dd HH:mm") + " close"; };
        k->nieczytelnyPlikNaprawy = [&zdarzenia](bool trwa, const QString& plik, const QString& powod) {
            zdarzenia << QString("%1 %2 %3").arg(trwa ? "unreadable" : "readable", QFileInfo(plik).fileName(),
                                                 powod.isEmpty() ? "no reason" : "reason");
        };
        return k;
    };
    // 00:30 of the 20th: the running program's check closes it for the optimisation.
    QDateTime t(dzis.date(), QTime(0, 30));
    Zegar::ustaw(t);
    std::unique_ptr<Konserwacja> k = nowa(t.addDays(-3), 0);
    EXPECT_TRUE(k->ObslugaKopiiIArchiwum());
    // The repair program restarts it with the day it optimised; the program checks every hour to the
    // end of the next night.
    const QStringList restart{"U", "0", "O", QString::number(D)};
    EXPECT_EQ(Konserwacja::DzienOptymalizacjiZArgumentow(restart, D), D);
    t = t.addSecs(20 * 60);
    Zegar::ustaw(t);
    k = nowa(t, Konserwacja::DzienOptymalizacjiZArgumentow(restart, D));
    for (int godzina = 0; godzina < 28; ++godzina) {
        Zegar::ustaw(t.addSecs(3600 * godzina));
        if (k->ObslugaKopiiIArchiwum()) break;
    }
    EXPECT_EQ(zdarzenia, QStringList({"unreadable naprawa.ini reason", "20 00:30 close", "unreadable naprawa.ini reason",
                                      "21 00:50 close"}));
    // One backup, at the first check 45 minutes after the restart (01:50, the night already optimised).
    EXPECT_EQ(k->uruchomione, QStringList({"Mendwell.exe A"}));
    EXPECT_EQ(k->dzienKopii, D);
    const QStringList linie = zapisy("mendwell", 1);
    EXPECT_EQ(linie, QStringList({folder_.path() + "|[A]"}));

    QFile raport(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(raport.open(QIODevice::ReadOnly));
    const QString log = Kodowanie::zPliku(raport.readAll());
    // Said once by each of the two runs.
    EXPECT_EQ(log.count("Konserwacja: nie można odczytać pliku " + sciezka("naprawa.ini")), 2) << log.toStdString();
    EXPECT_EQ(PlikIni("naprawa.ini").stan(), PlikIni::Stan::Nieczytelny);
    if (GetParam() == Nieczytelny::Folder) EXPECT_TRUE(QFileInfo(sciezka("naprawa.ini")).isDir());
    if (GetParam() == Nieczytelny::Dowiazanie) EXPECT_FALSE(QFileInfo::exists(sciezka("naprawa.ini")));
}

INSTANTIATE_TEST_SUITE_P(Rodzaje, NieczytelnaNaprawa,
                         ::testing::Values(Nieczytelny::Folder, Nieczytelny::Dowiazanie, Nieczytelny::BezPrawa),
                         [](const auto& i) {
                             return std::string(i.param == Nieczytelny::Folder       ? "Folder"
                                                : i.param == Nieczytelny::Dowiazanie ? "DanglingLink"
                                                                                     : "NoReadRight");
                         });

// The file read again: its marks count again and the panel's entry goes; a carried day is only a day
// up to today.
TEST_F(KonserwacjaTest, ReadableAgainTheFileCountsAndTheCarriedDayIsBounded) {
    ASSERT_NO_FATAL_FAILURE(stub("mendwell"));
    ASSERT_TRUE(QDir().mkpath(sciezka("naprawa.ini")));
    QStringList zdarzenia;
    Konserwacja k;
    k.PierwszyStartPoinstalacji = 0;
    k.startOkna = QDateTime(dzis.date(), QTime(5, 0));
    k.nieczytelnyPlikNaprawy = [&](bool trwa, const QString&, const QString&) { zdarzenia << (trwa ? "on" : "off"); };
    Zegar::ustaw(QDateTime(dzis.date(), QTime(6, 0)));
    EXPECT_FALSE(k.ObslugaKopiiIArchiwum());
    EXPECT_EQ(k.uruchomione, QStringList({"Mendwell.exe A"}));
    ASSERT_TRUE(QDir().rmdir(sciezka("naprawa.ini")));
    // Put back by someone else (this process writes no file it could not read).
    {
        QFile f(sciezka("naprawa.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("[Opcje]\r\nLastCopy=%1\r\nLastRestore=%1\r\nLastZip=%2\r\n").arg(D - 1).arg(D).toLatin1());
    }
    Zegar::ustaw(QDateTime(dzis.date(), QTime(7, 0)));
    EXPECT_FALSE(k.ObslugaKopiiIArchiwum());
    EXPECT_EQ(zdarzenia, QStringList({"on", "off"}));
    // Started today already: the file's older day does not start it again.
    EXPECT_EQ(k.uruchomione, QStringList({"Mendwell.exe A"}));

    const struct {
        QStringList argumenty;
        int dzien;
    } przypadki[] = {
        {{"U", "7", "O", QString::number(D)}, D},
        {{"U", "7", "O", QString::number(D - 1)}, D - 1},
        {{"U", "7", "O", QString::number(D + 1)}, 0},
        {{"U", "7", "O"}, 0},
        {{"U", "7", "O", "jutro"}, 0},
        {{"U", "7"}, 0},
        {{"/K"}, 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Konserwacja::DzienOptymalizacjiZArgumentow(p.argumenty, D), p.dzien) << p.argumenty.join(' ').toStdString();
}

class OczekiwanieTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        if (HasFatalFailure()) return;
        {
            PolaczenieBazy r;
            Schemat::utworzBaze(r, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
        }
        Wspolne::AdresIP = "127.0.0.9";
        Zegar::ustaw(QDateTime(QDate(2026, 3, 20), QTime(2, 0)));
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        ASSERT_EQ(dm_->UstawBazeProces(polaczenie("DATAnew.gdb")), 0);
        int postep = 0;
        ASSERT_FALSE(dm_->CzyJestOptymalizacja(postep));  // registers this workstation
        optymalizator(1);
    }
    void TearDown() override {
        dm_.reset();
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }
    // The outside optimiser's side of the registry.
    void optymalizator(int zamykanie) {
        PolaczenieBazy r;
        r.otworz(polaczenie("datalog.gdb"));
        ZapytanieBazy q(r.edycja(), "update procesy set zamykanie = :z where ipprocesu = :ip");
        q.ustawParametr("z", zamykanie);
        q.ustawParametr("ip", Wspolne::AdresIP);
        ASSERT_TRUE(WykonajZapis(q));
    }
    int zamykanie() {
        PolaczenieBazy r;
        r.otworz(polaczenie("datalog.gdb"));
        return wartosc(r, "select zamykanie from procesy where ipprocesu = '127.0.0.9'").toInt();
    }
    std::unique_ptr<TDMbazy> dm_;
};

TEST_F(OczekiwanieTest, ClientDisconnectsAnswersAndReconnectsWhenTheRequestIsGoneEvenAfterAnUnreachableRegistry) {
    OczekiwanieOptymalizacji w(*dm_);
    w.Start();
    EXPECT_FALSE(dm_->IBDatabase1.otwarte());
    EXPECT_EQ(zamykanie(), 2);
    Zegar::przesun(2000);
    EXPECT_FALSE(w.Sprawdz());

    // The server takes the registry away for a while: keep waiting.
    dm_->IBDatabaseprocesy.zamknij();
    ASSERT_TRUE(QFile::rename(sciezka("datalog.gdb"), sciezka("datalog.przeniesiona")));
    Zegar::przesun(2000);
    EXPECT_FALSE(w.Sprawdz());
    EXPECT_FALSE(w.wychodzenie);
    ASSERT_TRUE(QFile::rename(sciezka("datalog.przeniesiona"), sciezka("datalog.gdb")));
    Zegar::przesun(2000);
    EXPECT_FALSE(w.Sprawdz());

    optymalizator(0);
    Zegar::przesun(2000);
    EXPECT_TRUE(w.Sprawdz());
    EXPECT_TRUE(w.wychodzenie);
    EXPECT_TRUE(dm_->IBDatabase1.otwarte());
}

TEST_F(OczekiwanieTest, ClientGivesUpAfterTenMinutesAndResetsItsOwnRow) {
    OczekiwanieOptymalizacji w(*dm_);
    w.Start();
    dm_->IBDatabaseprocesy.zamknij();
    ASSERT_TRUE(QFile::rename(sciezka("datalog.gdb"), sciezka("datalog.przeniesiona")));
    Zegar::przesun(OczekiwanieOptymalizacji::MaksCzekanieMs - 1000);
    EXPECT_FALSE(w.Sprawdz());
    ASSERT_TRUE(QFile::rename(sciezka("datalog.przeniesiona"), sciezka("datalog.gdb")));
    Zegar::przesun(1000);
    EXPECT_TRUE(w.Sprawdz());
    EXPECT_TRUE(dm_->IBDatabase1.otwarte());
    EXPECT_EQ(zamykanie(), 0);
}
}  // namespace
