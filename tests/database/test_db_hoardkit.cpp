// The archiving program on a real embedded database, run as the monitoring program runs it: the
// monthly archive of the months the settings give (and nothing on a second run the same month or
// when not due), a stop signal that rolls a running archive back, settings that cannot be read (a
// failure, never the defaults), and the settings window, in process and as "hoardkit /K".
#include "archiwumautomatyczne.h"
#include "czekanie.h"
#include "fustawieniaarchiwum.h"
#include "komunikaty.h"
#include "plikini.h"
#include "programpomocniczy.h"
#include "srodowiskookien.h"
#include "wierszebazy.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <unistd.h>

#ifndef PAVONA_HOARDKIT
#define PAVONA_HOARDKIT ""
#endif

namespace {
QDate miesiac(int wstecz) {
    const QDate d = QDate::currentDate();
    return QDate(d.year(), d.month(), 1).addMonths(-wstecz);
}

class Hoardkit : public ProgramPomocniczyTestowy {
protected:
    void SetUp() override {
        if (QString(PAVONA_HOARDKIT).isEmpty()) GTEST_SKIP() << "program not built";
        ProgramPomocniczyTestowy::SetUp();
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Parametry", "Prefix", "embedded:"));
        kopiujSprawdzonaBaze();
        program_ = zainstaluj(PAVONA_HOARDKIT, "hoardkit");
        ASSERT_FALSE(program_.isEmpty());
        // A reading and an alarm row at noon on the first day of this month and of the four before.
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        ZapytanieBazy c(b.edycja(), "insert into czujniki (nr_czujnika, nazwa, typ_czujnika) values (1, 'Mroźnia', 1)");
        c.wykonaj();
        for (int k = 0; k <= 4; ++k) {
            const QDateTime czas(miesiac(k), QTime(12, 0));
            ZapytanieBazy o(b.edycja(), "insert into odczyty (nr_czujnika, czas_odczytu, temp) values (1, :c, :t)");
            o.ustawParametr("c", czas);
            o.ustawParametr("t", -18.0 - k);
            o.wykonaj();
            ZapytanieBazy a(b.edycja(), "insert into alarmy values (1, :c, 2, 0, 0, 0)");
            a.ustawParametr("c", czas);
            a.wykonaj();
        }
        b.edycja().commit();
    }

    void ustaw(bool aktywne, int ostatnie, int miesiace, int dzien) {
        ArchiwumAutomatyczne::Ustawienia u;
        u.aktywne = aktywne;
        u.ostatnie = ostatnie;
        u.miesiace = miesiace;
        u.dzien = dzien;
        ASSERT_TRUE(u.zapisz());
    }
    QStringList wiersze(const QString& sql) {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        const QStringList w = WierszeZapytania(b.przegladanie(), sql, "yyyy-MM-dd hh:mm:ss.zzz");
        b.przegladanie().commit();
        return w;
    }
    QString ostatnie() const {
        return PlikIni(sciezka("hoardkit.ini")).czytajTekst("opcje", "LastArchive", "brak");
    }
    static QString dzien(const QDate& d) { return d.toString("yyyy-MM-dd"); }

    QString program_;
};
}  // namespace

TEST_F(Hoardkit, ArchivesTheMonthsTheSettingsGiveAndASecondRunDoesNothing) {
    ustaw(true, 0, 2, 1);
    ASSERT_EQ(wykonaj(program_, {}), 0) << raport().toStdString();
    // Everything older than the month two months back is archived and removed from the live tables.
    const QDateTime koniec = QDateTime(miesiac(2), QTime(0, 0)).addMSecs(-1);
    EXPECT_EQ(wiersze("select id_archiwum, data_od, data_do from archiwum"),
              QStringList({"1/1899-12-30 00:00:00.000/" + koniec.toString("yyyy-MM-dd hh:mm:ss.zzz")}));
    EXPECT_EQ(wiersze("select cast(czas_odczytu as date) from odczyty_arch order by 1"),
              QStringList({dzien(miesiac(4)), dzien(miesiac(3))}));
    EXPECT_EQ(wiersze("select cast(czas_alarmu as date) from alarmy_arch order by 1"),
              QStringList({dzien(miesiac(4)), dzien(miesiac(3))}));
    EXPECT_EQ(wiersze("select cast(czas_odczytu as date) from odczyty order by 1"),
              QStringList({dzien(miesiac(2)), dzien(miesiac(1)), dzien(miesiac(0))}));
    EXPECT_EQ(wiersze("select count(*) from alarmy"), QStringList({"3"}));
    EXPECT_EQ(ostatnie(), QString::number(Konserwacja::NumerDnia(QDateTime::currentDateTime())));

    // The same month again: nothing is due, nothing changes, and the monitoring program's hourly
    // check would not start it again.
    ASSERT_EQ(wykonaj(program_, {}), 0);
    EXPECT_EQ(wiersze("select count(*) from archiwum"), QStringList({"1"}));
    EXPECT_EQ(wiersze("select count(*) from odczyty"), QStringList({"3"}));
    EXPECT_EQ(raport().count("Archiwum automatyczne START"), 1) << raport().toStdString();
    Konserwacja k;
    EXPECT_FALSE(k.UruchomAutomatyczneArchiwum());
    EXPECT_TRUE(k.uruchomione.isEmpty());
}

// After a successful archive the settings file cannot take the day (the disk full): it keeps every
// setting, the automatic archive stays on, and the failure is in hoardkit's log with the file and the
// reason.
TEST_F(Hoardkit, ZnacznikNaPelnymDyskuZostawiaUstawieniaIJestWLogu) {
    ustaw(true, 0, 2, 1);
    QFile ini(sciezka("hoardkit.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray przed = ini.readAll();
    ini.close();
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString& p) {
        return k == ZapisCalegoPliku::Krok::Zapis && p.endsWith("hoardkit.ini") ? ENOSPC : 0;
    });
    PolaczenieBazy baza;
    baza.otworz(polaczenie("DATAnew.gdb"));
    EXPECT_EQ(ArchiwumAutomatyczne::Wykonaj(baza), ArchiwumAutomatyczne::Zrobione);
    baza.zamknij();
    ZapisCalegoPliku::ustawAwarie({});
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), przed);
    EXPECT_TRUE(ArchiwumAutomatyczne::Ustawienia::czytaj().aktywne);
    const QString r = raport();
    EXPECT_EQ(r.count("Archiwum automatyczne: nie zapisano LastArchive w pliku " + sciezka("hoardkit.ini") + ": "), 1)
        << r.toStdString();
    EXPECT_TRUE(r.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << r.toStdString();
}

TEST_F(Hoardkit, NothingHappensWhenNotDue) {
    const int dzis = Konserwacja::NumerDnia(QDateTime::currentDateTime());
    for (const auto& [aktywne, ostatnie] : {std::pair{false, 0}, std::pair{true, dzis}}) {
        ustaw(aktywne, ostatnie, 1, 1);
        ASSERT_EQ(wykonaj(program_, {}), 0);
        EXPECT_EQ(this->ostatnie(), QString::number(ostatnie));
    }
    EXPECT_EQ(wiersze("select count(*) from archiwum"), QStringList({"0"}));
    EXPECT_EQ(wiersze("select count(*) from odczyty"), QStringList({"5"}));
    EXPECT_FALSE(raport().contains("Archiwum automatyczne")) << raport().toStdString();
}

// Stopped while the archive waits for a row another workstation holds: the archive is rolled back
// whole, the live rows stay and "LastArchive" is not written, so the next hourly check starts it again.
TEST_F(Hoardkit, StopSignalRollsTheRunningArchiveBack) {
    ustaw(true, 0, 1, 1);
    PolaczenieBazy inna;
    inna.otworz(polaczenie("DATAnew.gdb"));
    ZapytanieBazy blokada(inna.edycja(), "update alarmy set temp = 1 where czas_alarmu = :c");
    blokada.ustawParametr("c", QDateTime(miesiac(4), QTime(12, 0)));
    blokada.wykonaj();

    QProcess& p = uruchom(program_, {});
    ASSERT_TRUE(czekajAz([this] { return raport().contains("Archiwum automatyczne START"); }, 60000));
    ASSERT_EQ(::kill(p.processId(), SIGTERM), 0);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    inna.edycja().rollback();
    inna.zamknij();
    EXPECT_TRUE(raport().contains("Archiwum automatyczne przerwane")) << raport().toStdString();
    EXPECT_EQ(wiersze("select count(*) from archiwum"), QStringList({"0"}));
    EXPECT_EQ(wiersze("select (select count(*) from odczyty) || '/' || (select count(*) from alarmy) from rdb$database"),
              QStringList({"5/5"}));
    EXPECT_EQ(ostatnie(), "0");
}

// A run that fails, whether the database cannot be opened or the archive's own work fails, keeps
// "LastArchive" and records its day apart: neither a second start nor the monitoring program's hourly
// check tries again that day; the next day the archive is due again and, the cause gone, is made.
TEST_F(Hoardkit, AFailedRunIsTriedAgainTheNextDayNotEveryHour) {
    const int dzis = Konserwacja::NumerDnia(QDateTime::currentDateTime());
    const int wczesniej = Konserwacja::NumerDnia(QDateTime(miesiac(3), QTime(12, 0)));
    const QString baza = sciezka("DATAnew.gdb");
    const auto ddl = [this](const char* tekst) {
        PolaczenieBazy b;
        b.otworz(polaczenie("DATAnew.gdb"));
        b.wykonajBezposrednio(tekst);
    };
    const struct {
        const char* opis;
        std::function<void()> zepsuj, napraw;
        QString powod;
        int archiwa;  // archives made once the cause is gone (the second finds nothing left to archive)
    } przypadki[] = {
        // A column the archive does not fill: its transaction fails and is rolled back whole.
        {"archiwum nieudane", [&] { ddl("alter table odczyty_arch add blokada integer not null"); },
         [&] { ddl("alter table odczyty_arch drop blokada"); }, "BLOKADA", 1},
        {"baza nieosiagalna", [&] { ASSERT_TRUE(QFile::rename(baza, baza + ".gdzie")); },
         [&] { ASSERT_TRUE(QFile::rename(baza + ".gdzie", baza)); }, "DATAnew.gdb", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ustaw(true, wczesniej, 1, 1);
        const QStringList zywe = wiersze("select (select count(*) from odczyty) || '/' || (select count(*) from alarmy) "
                                         "from rdb$database");
        p.zepsuj();
        if (HasFatalFailure()) return;
        const qsizetype przed = raport().size();
        EXPECT_EQ(wykonaj(program_, {}), 1);
        const QString dopisane = raport().mid(przed);
        EXPECT_TRUE(dopisane.contains("Archiwum automatyczne nieudane: ")) << dopisane.toStdString();
        EXPECT_TRUE(dopisane.contains(p.powod)) << dopisane.toStdString();
        EXPECT_EQ(ostatnie(), QString::number(wczesniej));
        EXPECT_EQ(PlikIni(sciezka("hoardkit.ini")).czytajInt("opcje", "LastFailedArchive", -1), dzis);

        // The same day: the hourly check starts nothing, and a start does nothing.
        Konserwacja k;
        EXPECT_FALSE(k.UruchomAutomatyczneArchiwum());
        EXPECT_TRUE(k.uruchomione.isEmpty());
        EXPECT_EQ(wykonaj(program_, {}), 0);
        EXPECT_EQ(raport().mid(przed), dopisane);
        // The next day it is due again.
        EXPECT_TRUE(ArchiwumAutomatyczne::Nalezne(ArchiwumAutomatyczne::Ustawienia::czytaj(),
                                                  QDateTime::currentDateTime().addDays(1)));

        // Come that day (the failure now yesterday's) with the cause gone, it archives.
        p.napraw();
        if (HasFatalFailure()) return;
        EXPECT_EQ(wiersze("select (select count(*) from odczyty) || '/' || (select count(*) from alarmy) from rdb$database"),
                  zywe);
        ASSERT_TRUE(PlikIni(sciezka("hoardkit.ini")).zapiszInt("opcje", "LastFailedArchive", dzis - 1));
        EXPECT_EQ(wykonaj(program_, {}), 0) << raport().mid(przed).toStdString();
        EXPECT_EQ(ostatnie(), QString::number(dzis));
        EXPECT_EQ(wiersze("select count(*) from archiwum"), QStringList({QString::number(p.archiwa)}));
    }
}

// "ArchiveDay" 15, monthly, the last archive made in November: the run on 31 December fails; it is
// due again on 1 January (not only on the 15th) and archives what is due that day; the period after it
// waits for its own 15th. The clock driven, the runs made as the archiving program makes them.
TEST_F(Hoardkit, AFailedRunAtTheMonthsEndIsTriedAgainOnTheFirst) {
    const auto chwila = [](int r, int m, int d, int g = 10) { return QDateTime(QDate(r, m, d), QTime(g, 0)); };
    PolaczenieBazy b;
    b.otworz(polaczenie("DATAnew.gdb"));
    b.wykonajBezposrednio("delete from alarmy");
    b.wykonajBezposrednio("delete from odczyty");
    for (const QDateTime& c : {chwila(2026, 10, 10), chwila(2026, 11, 10), chwila(2026, 12, 10), chwila(2027, 1, 1, 0)}) {
        ZapytanieBazy o(b.edycja(), "insert into odczyty (nr_czujnika, czas_odczytu, temp) values (1, :c, -18)");
        o.ustawParametr("c", c);
        o.wykonaj();
    }
    b.edycja().commit();
    ustaw(true, Konserwacja::NumerDnia(chwila(2026, 11, 15)), 1, 15);
    const auto nalezne = [](const QDateTime& c) {
        return ArchiwumAutomatyczne::Nalezne(ArchiwumAutomatyczne::Ustawienia::czytaj(), c);
    };
    EXPECT_FALSE(nalezne(chwila(2026, 12, 14)));
    EXPECT_TRUE(nalezne(chwila(2026, 12, 15)));

    // A column the archive does not fill: the run fails on the 31st, and that day nothing starts again.
    b.wykonajBezposrednio("alter table odczyty_arch add blokada integer not null");
    Zegar::ustaw(chwila(2026, 12, 31));
    EXPECT_EQ(ArchiwumAutomatyczne::Wykonaj(b), ArchiwumAutomatyczne::Nieudane);
    EXPECT_EQ(PlikIni(sciezka("hoardkit.ini")).czytajInt("opcje", "LastFailedArchive", -1),
              Konserwacja::NumerDnia(chwila(2026, 12, 31)));
    EXPECT_FALSE(nalezne(chwila(2026, 12, 31, 23)));

    // The next day, the 1st, with the cause gone: the period of that day, up to the end of November.
    b.wykonajBezposrednio("alter table odczyty_arch drop blokada");
    Zegar::ustaw(chwila(2027, 1, 1, 0).addSecs(30 * 60));
    EXPECT_EQ(ArchiwumAutomatyczne::Wykonaj(b), ArchiwumAutomatyczne::Zrobione) << raport().toStdString();
    Zegar::systemowy();
    EXPECT_EQ(wiersze("select data_do from archiwum"), QStringList({"2026-11-30 23:59:59.999"}));
    EXPECT_EQ(wiersze("select cast(czas_odczytu as date) from odczyty_arch order by 1"),
              QStringList({"2026-10-10", "2026-11-10"}));
    EXPECT_EQ(wiersze("select cast(czas_odczytu as date) from odczyty order by 1"),
              QStringList({"2026-12-10", "2027-01-01"}));
    EXPECT_EQ(ostatnie(), QString::number(Konserwacja::NumerDnia(chwila(2027, 1, 1))));

    // Made: the next period's first try waits for its 15th again.
    EXPECT_FALSE(nalezne(chwila(2027, 1, 2)));
    EXPECT_FALSE(nalezne(chwila(2027, 2, 14)));
    EXPECT_TRUE(nalezne(chwila(2027, 2, 15)));
}

TEST_F(Hoardkit, SettingsWindowShowsAndWritesTheFourKeys) {
    ustaw(false, 0, 3, 20);
    {
        TFUstawieniaArchiwum okno;
        EXPECT_FALSE(okno.CheckAktywne->isChecked());
        EXPECT_EQ(okno.SpinMiesiace->value(), 3);
        EXPECT_EQ(okno.SpinDzien->value(), 20);
        EXPECT_EQ(okno.DataOstatniego->text(), "brak");
        okno.CheckAktywne->setChecked(true);
        okno.SpinMiesiace->setValue(1);
        okno.ButtonAnuluj->click();
        EXPECT_EQ(okno.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ArchiwumAutomatyczne::Ustawienia::czytaj().miesiace, 3);
    {
        TFUstawieniaArchiwum okno;
        okno.CheckAktywne->setChecked(true);
        okno.SpinMiesiace->setValue(6);
        okno.SpinDzien->setValue(1);
        okno.DataOstatniego->setDate(QDate(2026, 2, 15));
        okno.ButtonZapisz->click();
        EXPECT_EQ(okno.result(), QDialog::Accepted);
    }
    const PlikIni ini(sciezka("hoardkit.ini"));
    EXPECT_EQ(ini.czytajInt("opcje", "AutomaticArchiveActive", -1), 1);
    EXPECT_EQ(ini.czytajInt("opcje", "monthArchive", -1), 6);
    EXPECT_EQ(ini.czytajInt("opcje", "ArchiveDay", -1), 1);
    EXPECT_EQ(ini.czytajInt("opcje", "LastArchive", -1), Konserwacja::NumerDnia(QDateTime(QDate(2026, 2, 15), QTime(0, 0))));
    TFUstawieniaArchiwum znowu;
    EXPECT_EQ(znowu.DataOstatniego->date(), QDate(2026, 2, 15));
}

// "/K" opens the settings instead of archiving, even when an archive is due; a stop signal closes the
// window without writing anything.
TEST_F(Hoardkit, SettingsSwitchOpensTheWindowInsteadOfArchiving) {
    ustaw(true, 0, 1, 1);
    const QByteArray przed = [this] {
        QFile f(sciezka("hoardkit.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QProcess& p = uruchom(program_, {"/K"});
    ASSERT_TRUE(czekajAz([this] { return QFile::exists(tmp_.filePath("HoardkitK.lock")); }, 30000));
    EXPECT_FALSE(p.waitForFinished(1000));
    ASSERT_EQ(::kill(p.processId(), SIGTERM), 0);
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    QFile f(sciezka("hoardkit.ini"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), przed);
    EXPECT_EQ(wiersze("select count(*) from archiwum"), QStringList({"0"}));
}

// Settings that are there but cannot be read say nothing of whether the archive is due: the run
// archives nothing, writes nothing into the file, says so with the file and the reason, and ends with
// a status other than 0, whatever stands in the file's place. The settings in the file would make the
// archive due, so a run on the defaults (archive off) would end quietly with 0.
TEST_F(Hoardkit, UnreadableSettingsAreAFailureAndAreLeftAsTheyAre) {
    const QString ini = sciezka("hoardkit.ini");
    enum class Rodzaj { BezPrawa, Folder, Dowiazanie };
    for (Rodzaj r : {Rodzaj::BezPrawa, Rodzaj::Folder, Rodzaj::Dowiazanie}) {
        SCOPED_TRACE(int(r));
        QFile::remove(ini);
        QDir().rmdir(ini);
        QFile::remove(sciezka("RaportSystem.txt"));
        QStringList przed;
        QByteArray tresc;
        if (r == Rodzaj::BezPrawa) {
            ustaw(true, 0, 1, 1);
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            tresc = f.readAll();
            f.close();
            ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::Permissions()));
            // Root reads any file: the program runs without that privilege.
            if (::geteuid() == 0) przed = {"setpriv", "--bounding-set", "-dac_override,-dac_read_search", "--"};
        } else if (r == Rodzaj::Folder) {
            ASSERT_TRUE(QDir().mkdir(ini));
        } else {
            ASSERT_TRUE(QFile::link(sciezka("offline/hoardkit.ini"), ini));
        }
        EXPECT_EQ(wykonaj(program_, {}, przed), 1) << raport().toStdString();
        const QString linia = "Archiwum automatyczne nie zostało wykonane: nie można odczytać pliku " + ini + " (";
        EXPECT_EQ(raport().count(linia), 1) << raport().toStdString();
        EXPECT_EQ(wiersze("select count(*) from archiwum"), QStringList({"0"}));
        if (r == Rodzaj::BezPrawa) {
            ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), tresc);
        } else if (r == Rodzaj::Folder) {
            EXPECT_TRUE(QFileInfo(ini).isDir());
        } else {
            EXPECT_TRUE(QFileInfo(ini).isSymLink());
            EXPECT_FALSE(QFileInfo::exists(ini));
        }
    }
}

// The settings window over a file it cannot read says so, with the file and the reason, and offers no
// save: the defaults it shows never go over the file. A save that fails names the reason and the
// window stays open.
TEST_F(Hoardkit, SettingsWindowNeverSavesDefaultsOverAnUnreadableFileAndNamesASavesFailure) {
    QStringList komunikaty;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        komunikaty << tekst;
        return OdpowiedzTak;
    });
    struct Przywroc {
        ~Przywroc() { UstawHakOkien(nullptr); }
    } przywroc;
    const QString ini = sciezka("hoardkit.ini");
    ustaw(false, 0, 3, 20);
    const QByteArray przed = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TFUstawieniaArchiwum zapis;
    EXPECT_TRUE(zapis.LabelNieczytelny->isHidden());
    zapis.CheckAktywne->setChecked(true);
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Synchronizacja ? ENOSPC : 0;
    });
    zapis.ButtonZapisz->click();
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_NE(zapis.result(), QDialog::Accepted);
    ASSERT_EQ(komunikaty.size(), 1);
    EXPECT_TRUE(komunikaty[0].startsWith("Nie można zapisać ustawień archiwum do pliku " + ini + ": "))
        << komunikaty[0].toStdString();
    EXPECT_TRUE(komunikaty[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << komunikaty[0].toStdString();
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), przed);
    }
    komunikaty.clear();

    // Unreadable from here on (a file of this process that could not be read is never written by it).
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "dangling link");
        QFile::remove(ini);
        QDir().rmdir(ini);
        ASSERT_TRUE(folder ? QDir().mkdir(ini) : QFile::link(sciezka("offline/hoardkit.ini"), ini));
        TFUstawieniaArchiwum okno;
        EXPECT_FALSE(okno.LabelNieczytelny->isHidden());
        EXPECT_TRUE(okno.LabelNieczytelny->text().startsWith("Nie można odczytać pliku " + ini + " ("))
            << okno.LabelNieczytelny->text().toStdString();
        EXPECT_FALSE(okno.ButtonZapisz->isEnabled());
        okno.Zapisz();
        EXPECT_NE(okno.result(), QDialog::Accepted);
        ASSERT_EQ(komunikaty.size(), 1);
        EXPECT_TRUE(komunikaty[0].startsWith("Nie można zapisać ustawień archiwum do pliku " + ini + ": "))
            << komunikaty[0].toStdString();
        komunikaty.clear();
        EXPECT_EQ(QFileInfo(ini).isDir(), folder);
        EXPECT_EQ(QFileInfo(ini).isSymLink(), !folder);
    }
}

TEST(ArchiwumAutomatyczneTermin, PeriodEndsBeforeTheMonthThatManyMonthsBack) {
    const struct {
        QDateTime teraz;
        int miesiace;
        QDateTime koniec;
    } przypadki[] = {
        {QDateTime(QDate(2026, 2, 15), QTime(10, 0)), 1, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999))},
        {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 2, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999))},
        {QDateTime(QDate(2026, 1, 31), QTime(23, 0)), 14, QDateTime(QDate(2024, 10, 31), QTime(23, 59, 59, 999))},
        {QDateTime(QDate(2026, 5, 20), QTime(8, 0)), 0, QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59, 999))},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ArchiwumAutomatyczne::KoniecOkresu(p.teraz, p.miesiace), p.koniec) << p.miesiace;
}
