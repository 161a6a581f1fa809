// The start-up check on databases in different states: at version 29, at 12, never versioned (the
// legacy pass), with a step that fails, and left without a table by an earlier failure; two starts on
// one never-versioned database at once; the keys step on an older database without keys; the
// connection lost under the check.
#include "awariabazy.h"
#include "bazatestowa.h"
#include "czekanie.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "plikini.h"
#include "serwerfirebirdtestowy.h"
#include "sprawdzeniebazy.h"
#include "strazprogramu.h"
#include "zapytania.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <atomic>
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
// The system log's lines.
QStringList logSystemu() {
    QFile f(FolderProgramu::plik(QStringLiteral("RaportSystem.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Two programs' checks of one database at once, each on a thread of its own: the first is held in its
// repair pass, its lock taken, until `pusc`; the stages of both and every box shown are recorded.
struct DwaSprawdzenia {
    PolaczenieBazy pierwszy, drugi;
    std::mutex m;
    std::condition_variable cv;
    bool pierwszyWNaprawie = false, puszczony = false;
    QStringList etapyPierwszego, etapyDrugiego, okna;
    bool wynikDrugiego = false;
    QString utrataDrugiego;
    std::atomic<bool> koniecDrugiego{false};
    std::thread a, b;

    // The first's check, until it holds the lock in its repair pass.
    void uruchomPierwszego() {
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            std::lock_guard<std::mutex> l(m);
            okna << tekst;
            return OdpowiedzNie;
        });
        UstawHakSprawdzenia([this](PolaczenieBazy& baza, EtapSprawdzenia e) {
            const QString nazwa = e == EtapSprawdzenia::Naprawa ? "naprawa" : "drabina";
            std::unique_lock<std::mutex> l(m);
            if (&baza == &drugi) {
                etapyDrugiego << nazwa;
                return;
            }
            etapyPierwszego << nazwa;
            if (e != EtapSprawdzenia::Naprawa) return;
            pierwszyWNaprawie = true;
            cv.notify_all();
            cv.wait(l, [this] { return puszczony; });
        });
        a = std::thread([this] { SprawdzPoprawnoscBazy(pierwszy); });
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return pierwszyWNaprawie; });
    }
    void uruchomDrugiego() {
        b = std::thread([this] {
            wynikDrugiego = SprawdzPoprawnoscBazy(drugi, &utrataDrugiego);
            koniecDrugiego = true;
        });
    }
    QStringList drugiego() {
        std::lock_guard<std::mutex> l(m);
        return etapyDrugiego;
    }
    void pusc() {
        std::lock_guard<std::mutex> l(m);
        puszczony = true;
        cv.notify_all();
    }
    // Both checks ended and the hooks taken away.
    void zakoncz() {
        pusc();
        if (a.joinable()) a.join();
        if (b.joinable()) b.join();
        UstawHakSprawdzenia(nullptr);
        UstawHakOkien(nullptr);
    }
    ~DwaSprawdzenia() { zakoncz(); }
};

class Sprawdzenie : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        UstawHakOkien([this](RodzajOkna rodzaj, const QString& tytul, const QString& tekst) {
            EXPECT_EQ(rodzaj, RodzajOkna::Informacja);
            EXPECT_EQ(tytul, "Pavona soft");
            okna_ << tekst;
            return OdpowiedzNie;
        });
    }
    void TearDown() override {
        UstawHakOkien(nullptr);
        BazaTestowa::TearDown();
    }

    static void wykonaj(PolaczenieBazy& baza, const QStringList& polecenia) {
        for (const QString& p : polecenia) baza.wykonajBezposrednio(p);
    }
    static QString wersja(PolaczenieBazy& baza) {
        return wartosc(baza, "select value_str from my_strings where value_name = 'DB_VERSION'").toString();
    }
    // Takes a database at 29 back to the state of version 12 (undoing steps 13 to 29).
    static void cofnijDo12(PolaczenieBazy& baza) {
        wykonaj(baza, {"drop table GSM_CENTRALEK", "drop table DRZWI_RADIO", "drop table DOSTAWY",
                       "drop table GRUPY_CZESTOTLIWOSCI_NAG", "drop table GRUPY_CZESTOTLIWOSCI_POZ",
                       "alter table GRUPY_CZUJNIKOW drop ROBIC_RAP, drop OD_KTOREJ, drop ILE_GODZIN, drop EMAIL, drop AUTOMAT",
                       "alter table CZUJNIKI drop PREALARM_T_AKTYWNY, drop PREALARM_H_AKTYWNY, drop PREALARM_T_MIN, "
                       "drop PREALARM_T_MAX, drop PREALARM_H_MIN, drop PREALARM_H_MAX, drop CZAS_TRWANIA_PREALARMU, "
                       "drop CZAS_ZMIANY_PREALARMUA1, drop CZAS_ZMIANY_PREALARMUA2, drop PREALARM1, drop PREALARM2, "
                       "drop DEAD_ALARM_T_AKTYWNY, drop DEAD_ALARM_H_AKTYWNY, drop DEAD_ALARM_T_MIN, drop DEAD_ALARM_T_MAX, "
                       "drop DEAD_ALARM_H_MIN, drop DEAD_ALARM_H_MAX, drop CZAS_TRWANIA_DEADALARMU, "
                       "drop CZAS_ZMIANY_DEADALARMUA1, drop CZAS_ZMIANY_DEADALARMUA2, drop DEADALARM1, drop DEADALARM2, "
                       "drop JEST_WILGOTNOSC, drop UZYWA_GRUPY_CZEST",
                       "alter table CENTRALKI drop WERSJA_SOFT",
                       "update MY_STRINGS set VALUE_STR = '12' where VALUE_NAME = 'DB_VERSION'"});
    }
    QStringList okna_;
};

TEST_F(Sprawdzenie, AtVersion29NothingRuns) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    // Objects that a step or a legacy item would bring back stay missing.
    wykonaj(baza, {"drop table GRUPY_CZESTOTLIWOSCI_POZ", "delete from UZYTKOWNICY", "delete from POZIOMY_ALARMOW"});
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty());
    EXPECT_FALSE(kolumnyBazy(baza).contains("GRUPY_CZESTOTLIWOSCI_POZ"));
    EXPECT_EQ(wartosc(baza, "select count(*) from uzytkownicy").toInt(), 0);
    EXPECT_EQ(wartosc(baza, "select count(*) from poziomy_alarmow").toInt(), 0);
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
}

TEST_F(Sprawdzenie, AtVersion12StepsThirteenToTwentyNineRunInOrder) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    const auto pelna = kolumnyBazy(baza);
    const auto klucze = kluczeBazy(baza);
    cofnijDo12(baza);
    ASSERT_NE(kolumnyBazy(baza), pelna);
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    // Same tables and column order as a database built in one go (the order of the columns added by
    // steps 16, 17, 18, 24 and 25 shows the order of the steps).
    EXPECT_EQ(kolumnyBazy(baza), pelna);
    EXPECT_EQ(kluczeBazy(baza), klucze);
}

TEST_F(Sprawdzenie, WithoutVersionTableTheLegacyPassRepairsAnOldDatabase) {
    // An old database: readings still with their unit columns, a short sensor name, a level table
    // with level 1 only and no level 0.
    QString skrypt = Schemat::skryptBazyGlownej();
    skrypt.replace("WILGOTNOSC TYP_ODCZYTY,\n  CONSTRAINT PK_ODCZYTY",
                   "WILGOTNOSC TYP_ODCZYTY,\n  JEDN_TEMP INTEGER,\n  JEDN_WILG INTEGER,\n  CONSTRAINT PK_ODCZYTY");
    skrypt.replace("NAZWA VARCHAR(200) CHARACTER SET UNICODE_FSS,\n  TYP_CZUJNIKA",
                   "NAZWA VARCHAR(50) CHARACTER SET UNICODE_FSS,\n  TYP_CZUJNIKA");
    skrypt += ";\nCREATE TABLE POZIOMY_ALARMOW (NR_POZIOMU INTEGER NOT NULL, NAZWAPOZ VARCHAR(50), OPOZNIENIE INTEGER, "
              "CONSTRAINT PK_POZIOMY PRIMARY KEY (NR_POZIOMU));\n"
              "INSERT INTO POZIOMY_ALARMOW VALUES (1, 'Mój operator', 7);\n";
    PolaczenieBazy baza;
    Schemat::utworzBaze(baza, polaczenie("stara.gdb"), skrypt);
    ASSERT_TRUE(kolumnyBazy(baza).value("ODCZYTY").contains("JEDN_TEMP"));

    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    EXPECT_EQ(kolumnyBazy(baza).value("ODCZYTY"), "NR_CZUJNIKA I!,CZAS_ODCZYTU TS!,TEMP D,WILGOTNOSC D");
    EXPECT_TRUE(kolumnyBazy(baza).value("CZUJNIKI").startsWith("NR_CZUJNIKA I!,NAZWA V200,"));
    {
        ZapytanieBazy u(baza.przegladanie(), "select * from uzytkownicy");
        u.otworz();
        ASSERT_FALSE(u.eof());
        EXPECT_EQ(u.pole("NR_UZYTKOWNIKA").toInt(), 1);
        EXPECT_EQ(u.pole("IMIE").toString(), "Adm");
        EXPECT_EQ(u.pole("NAZWISKO").toString(), "Adm");
        EXPECT_EQ(u.pole("NAZWA").toString(), "Adm");
        EXPECT_EQ(u.pole("HASLO").toString(), "");
        EXPECT_EQ(u.pole("TYP").toInt(), 3);
        u.nastepny();
        EXPECT_TRUE(u.eof());
    }
    {
        ZapytanieBazy k(baza.przegladanie(), "select * from konfiguracja");
        k.otworz();
        ASSERT_FALSE(k.eof());
        EXPECT_EQ(k.pole("NR_KONFIG").toInt(), 1);
        EXPECT_EQ(k.pole("PORTCOMGSM").toInt(), 0);
        EXPECT_EQ(k.pole("BAUDRATEGSM").toInt(), 6);
        EXPECT_TRUE(k.pole("ADRESNADAWCY").isNull());
    }
    // Levels 0, 2 and 3 are added; the insert of level 1 fails and the existing row stays.
    QStringList poziomy;
    ZapytanieBazy p(baza.przegladanie(), "select * from poziomy_alarmow order by nr_poziomu");
    for (p.otworz(); !p.eof(); p.nastepny())
        poziomy << QString("%1 %2 %3").arg(p.pole(0).toInt()).arg(p.pole(1).toString()).arg(p.pole(2).toInt());
    EXPECT_EQ(poziomy, (QStringList{"0 Powiadomienia systemowe 0", "1 Mój operator 7", "2 Kierownik 20", "3 Właściciel 40"}));
}

TEST_F(Sprawdzenie, LegacyPassOnTheShippedDatabaseGivesTheDefaultLevels) {
    // The shipped database has no level table: the pass creates it and fills the four default levels.
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    EXPECT_EQ(wartosc(baza, "select list(nr_poziomu || ':' || nazwapoz || ':' || opoznienie, '|') from "
                            "(select * from poziomy_alarmow order by nr_poziomu)")
                  .toString(),
              QStringLiteral("0:Powiadomienia systemowe:0|1:Operator:5|2:Kierownik:20|3:Właściciel:40"));
}

TEST_F(Sprawdzenie, ExistingUsersDecideTheBuiltInUser) {
    struct {
        const char* uzytkownik;  // row present before the pass
        const char* wynik;       // users after it
    } const przypadki[] = {
        {"(5, 'Jan', 'Nowak', 'Adm', 'x', 1)", "5:Adm"},         // a user "Adm" exists: no insert
        {"(1, 'Jan', 'Nowak', 'jan', 'x', 1)", "1:jan"},         // number 1 taken: the insert fails silently
        {"(2, 'Jan', 'Nowak', 'jan', 'x', 1)", "1:Adm|2:jan"},  // otherwise "Adm" is added
    };
    int n = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.uzytkownik);
        const QString skrypt = Schemat::skryptBazyGlownej() +
                               ";\ncreate table UZYTKOWNICY (NR_UZYTKOWNIKA INTEGER NOT NULL, IMIE VARCHAR(50), "
                               "NAZWISKO VARCHAR(50), NAZWA VARCHAR(20), HASLO VARCHAR(10), TYP INTEGER, "
                               "CONSTRAINT PK_UZYTKOWNICY PRIMARY KEY (NR_UZYTKOWNIKA));\n"
                               "insert into UZYTKOWNICY values " +
                               QString(p.uzytkownik) + ";\n";
        PolaczenieBazy baza;
        Schemat::utworzBaze(baza, polaczenie(QString("u%1.gdb").arg(++n)), skrypt);
        SprawdzPoprawnoscBazy(baza);
        EXPECT_EQ(wartosc(baza, "select list(nr_uzytkownika || ':' || nazwa, '|') from "
                                "(select * from uzytkownicy order by nr_uzytkownika)")
                      .toString(),
                  p.wynik);
        EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    }
    EXPECT_TRUE(okna_.isEmpty());
}

TEST_F(Sprawdzenie, AFailingStepShowsOneBoxStopsTheLadderAndRunsAgainAtTheNextStart) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    const auto pelna = kolumnyBazy(baza);
    cofnijDo12(baza);
    // Step 13 creates its table, then its key fails because the name is taken.
    wykonaj(baza, {"create table ZAJETA (A integer not null, constraint PK_GSM_CENTRALEK primary key (A))"});

    SprawdzPoprawnoscBazy(baza);
    ASSERT_EQ(okna_.size(), 1);
    EXPECT_TRUE(okna_[0].startsWith("Error while updating database ! ")) << okna_[0].toStdString();
    EXPECT_GT(okna_[0].size(), QString("Error while updating database ! ").size());
    EXPECT_EQ(wersja(baza), "12");
    const auto poBledzie = kolumnyBazy(baza);
    EXPECT_FALSE(poBledzie.contains("GSM_CENTRALEK"));  // the step's own table was rolled back
    EXPECT_FALSE(poBledzie.contains("DRZWI_RADIO"));    // later steps did not run

    // Next start, with the obstacle gone: the ladder resumes at 13.
    okna_.clear();
    wykonaj(baza, {"drop table ZAJETA"});
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    EXPECT_EQ(kolumnyBazy(baza), pelna);
}

// The database goes away under the check (shut down just before the ladder; a silent server's call
// that the guard cut is lost the same way): that is no failure of a step. No box, the check says it
// did not finish, with the engine's words, and lets the connection go; run again once the database is
// back, it brings it to the current version.
TEST_F(Sprawdzenie, ALostConnectionStopsTheCheckWithoutABoxAndTheNextRunFinishesIt) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    const auto pelna = kolumnyBazy(baza);
    cofnijDo12(baza);
    const QString plik = sciezka(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    UstawHakSprawdzenia([&](PolaczenieBazy&, EtapSprawdzenia e) {
        if (e == EtapSprawdzenia::Drabina) EXPECT_TRUE(awariabazy::WylaczBaze(plik, &wyjscie)) << wyjscie.toStdString();
    });
    QString utrata;
    EXPECT_FALSE(SprawdzPoprawnoscBazy(baza, &utrata));
    UstawHakSprawdzenia(nullptr);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join('\n').toStdString();
    EXPECT_TRUE(utrata.contains(QStringLiteral("shutdown"))) << utrata.toStdString();
    EXPECT_TRUE(baza.utracone());

    // Lost from the start: the same, before anything is looked at.
    okna_.clear();
    utrata.clear();
    EXPECT_FALSE(SprawdzPoprawnoscBazy(baza, &utrata));
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join('\n').toStdString();
    EXPECT_FALSE(utrata.isEmpty());

    ASSERT_TRUE(awariabazy::WlaczBaze(plik, &wyjscie)) << wyjscie.toStdString();
    baza.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    EXPECT_EQ(wersja(baza), "12");
    EXPECT_TRUE(SprawdzPoprawnoscBazy(baza, &utrata));
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join('\n').toStdString();
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    EXPECT_EQ(kolumnyBazy(baza), pelna);
}

TEST_F(Sprawdzenie, AVersionThatIsNotANumberCountsAsOne) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    wykonaj(baza, {"update MY_STRINGS set VALUE_STR = 'x' where VALUE_NAME = 'DB_VERSION'"});
    EXPECT_EQ(WersjaBazy(baza), 1);
    wykonaj(baza, {"delete from MY_STRINGS"});
    EXPECT_EQ(WersjaBazy(baza), 1);
    // Step 2 meets its own tables and fails: one box, nothing changes, the ladder stops.
    wykonaj(baza, {"insert into MY_STRINGS values ('DB_VERSION', 'x')"});
    SprawdzPoprawnoscBazy(baza);
    EXPECT_EQ(okna_.size(), 1);
    EXPECT_EQ(wersja(baza), "x");
}

// Open alarms written before the record of who was told keep their rows through the step that adds
// it, without a record (which the engine reads as every level up to the reached one told); the step
// may run again on a database that has the column.
TEST_F(Sprawdzenie, OpenAlarmsKeepTheirRowsWithoutARecordOfWhoWasTold) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    const auto pelna = kolumnyBazy(baza);
    wykonaj(baza, {"alter table WYSTAPIENIA_ALARMOW drop POWIADOMIONE",
                   "insert into WYSTAPIENIA_ALARMOW (NR_CZUJNIKA, ALARM, DATA_WYSTAPIENIA, POWIADOMIENIE, POWIADOMGSM) "
                   "values (1, 2, '2026-03-02 08:00:00', 1, -1)",
                   "update MY_STRINGS set VALUE_STR = '38' where VALUE_NAME = 'DB_VERSION'"});
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    EXPECT_EQ(kolumnyBazy(baza), pelna);
    EXPECT_EQ(wartosc(baza, "select powiadomienie || '/' || coalesce(powiadomione, 'null') from wystapienia_alarmow")
                  .toString(),
              "1/null");
    EXPECT_TRUE(AktualizujBazeDoWersji(baza, 39));
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
}

// The state two programs starting at once could leave behind: the repair pass cut short without the
// alarm occurrence table, the ladder stopped before the step that needs it. Every start now completes
// what the pass brings before the ladder runs: the tables and columns of a pair or a group the pass
// made together are each made on their own, and a built-in user is not brought back to a database
// that has users of its own.
TEST_F(Sprawdzenie, ATableOrColumnLeftMissingByAnEarlierFailureIsMadeAtTheNextStart) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    const auto pelna = kolumnyBazy(baza);
    wykonaj(baza, {"drop table WYSTAPIENIA_ALARMOW", "drop table DOKUMENTY_NRROK", "alter table KONFIGURACJA drop ILESMS_SMS",
                   "alter table KSIEGA_HACCP drop DATA_START", "delete from UZYTKOWNICY",
                   "insert into UZYTKOWNICY (NR_UZYTKOWNIKA, NAZWA, TYP) values (2, 'jan', 3)",
                   "update MY_STRINGS set VALUE_STR = '37' where VALUE_NAME = 'DB_VERSION'"});
    EXPECT_EQ(BrakiSchematu(baza), (QStringList{"WYSTAPIENIA_ALARMOW", "WYSTAPIENIA_ALARMOW.POWIADOMGSM",
                                                "KONFIGURACJA.ILESMS_SMS", "KSIEGA_HACCP.DATA_START",
                                                "DOKUMENTY_NRROK"}));

    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(baza), QString::number(WersjaSchematu));
    EXPECT_EQ(kolumnyBazy(baza), pelna);
    EXPECT_TRUE(BrakiSchematu(baza).isEmpty());
    EXPECT_EQ(wartosc(baza, "select list(nr_uzytkownika || ':' || nazwa) from uzytkownicy").toString(), "2:jan");

    // A database without any user gets the built-in one back, so that somebody can log in.
    wykonaj(baza, {"drop table ZDARZENIA", "delete from UZYTKOWNICY"});
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(kolumnyBazy(baza), pelna);
    EXPECT_EQ(wartosc(baza, "select list(nr_uzytkownika || ':' || nazwa) from uzytkownicy").toString(), "1:Adm");
}

// A sensor name column narrower than the pass makes it is widened, once: the check of a whole
// database changes no table's format.
TEST_F(Sprawdzenie, TheSensorNameIsWidenedOnlyWhileItIsNarrow) {
    QString skrypt = Schemat::skryptBazyGlownej();
    skrypt.replace("NAZWA VARCHAR(200) CHARACTER SET UNICODE_FSS,\n  TYP_CZUJNIKA",
                   "NAZWA VARCHAR(50) CHARACTER SET UNICODE_FSS,\n  TYP_CZUJNIKA");
    PolaczenieBazy baza;
    Schemat::utworzBaze(baza, polaczenie("stara.gdb"), skrypt);
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(kolumnyBazy(baza).value("CZUJNIKI").startsWith("NR_CZUJNIKA I!,NAZWA V200,"));
    const QString format = "select rdb$format from rdb$relations where rdb$relation_name = 'CZUJNIKI'";
    const int poSprawdzeniu = wartosc(baza, format).toInt();
    // Another object missing makes the pass run again; the name is left as it is.
    wykonaj(baza, {"drop table SYGNALY"});
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(kolumnyBazy(baza).contains("SYGNALY"));
    EXPECT_EQ(wartosc(baza, format).toInt(), poSprawdzeniu);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
}

// Two programs start on one never-versioned database with readings. The first is held by the test in
// its repair pass, the version table already made (where the second once went straight to the ladder
// and failed, and the first then failed to make a table): the second waits in the engine for the
// first's lock (a row of the process registry beside the database), then finds the database whole at
// the current version and runs nothing.
TEST_F(Sprawdzenie, TwoStartsOnANeverVersionedDatabaseUpgradeItOneAfterTheOther) {
    PolaczenieBazy rejestr;
    Schemat::utworzBaze(rejestr, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
    {
        PolaczenieBazy b;
        Schemat::utworzBaze(b, polaczenie("stara.gdb"), Schemat::skryptBazyGlownej());
        for (int m = 0; m < 5; ++m)
            b.wykonajBezposrednio(
                QStringLiteral("insert into ODCZYTY values (1, '2024-03-01 10:%1', 5, 40)").arg(m, 2, 10, QLatin1Char('0')));
        b.zamknij();
    }
    DwaSprawdzenia d;
    PolaczenieBazy monitor;
    d.pierwszy.otworz(polaczenie("stara.gdb"));
    d.drugi.otworz(polaczenie("stara.gdb"));
    monitor.otworz(polaczenie("stara.gdb"));
    d.uruchomPierwszego();
    EXPECT_EQ(WersjaBazy(monitor), 1);
    d.uruchomDrugiego();
    // The second program's insert of the lock row runs and waits for the first's transaction (the
    // first's insert is done; the monitor's own statement names the row too).
    EXPECT_TRUE(czekajAz([&] { return CzekaNaBlokadeAktualizacji(rejestr); }, 60000, 5));
    EXPECT_TRUE(d.drugiego().isEmpty()) << d.drugiego().join(',').toStdString();
    d.zakoncz();

    EXPECT_TRUE(d.okna.isEmpty()) << d.okna.join("\n").toStdString();
    EXPECT_EQ(d.etapyPierwszego, (QStringList{"naprawa", "drabina"}));
    // The second went straight to the ladder, which had nothing left to run.
    EXPECT_EQ(d.etapyDrugiego, QStringList{"drabina"});
    monitor.przegladanie().commit();
    EXPECT_EQ(WersjaBazy(monitor), WersjaSchematu);
    EXPECT_TRUE(BrakiSchematu(monitor).isEmpty());
    EXPECT_EQ(wartosc(monitor, "select count(*) from ODCZYTY").toInt(), 5);
    EXPECT_EQ(wartosc(monitor, "select count(*) from MY_STRINGS").toInt(), 1);
    rejestr.przegladanie().commit();
    EXPECT_EQ(wartosc(rejestr, "select count(*) from PROCESY").toInt(), 0);
    PolaczenieBazy nowa;
    utworzGlowna(nowa);
    SprawdzPoprawnoscBazy(nowa);
    EXPECT_EQ(kolumnyBazy(monitor), kolumnyBazy(nowa));
    EXPECT_EQ(kluczeBazy(monitor), kluczeBazy(nowa));
}

// The shipped script in the older form of the database: no primary keys on the base tables, no
// descending indexes, and the gaps and archives with key columns that may be empty.
QString skryptBezKluczy() {
    QString s = Schemat::skryptBazyGlownej();
    s.remove(QRegularExpression(",\\s*CONSTRAINT PK_\\w+ PRIMARY KEY \\([^)]*\\)"));
    s.remove(QRegularExpression("CREATE DESCENDING INDEX [^;]*;"));
    s.replace("NR_CZUJNIKA INTEGER NOT NULL,\n  CZAS_ODCZYTU TIMESTAMP NOT NULL,\n  SPRAWDZONE",
              "NR_CZUJNIKA INTEGER,\n  CZAS_ODCZYTU TIMESTAMP,\n  SPRAWDZONE");
    s.replace("ID_ARCHIWUM INTEGER NOT NULL,\n  DATA_OD", "ID_ARCHIWUM INTEGER,\n  DATA_OD");
    return s;
}

// Rows written one transaction each, in this order: exact copies, rows sharing a key with other
// values (meeting rows already a millisecond later, which clash among themselves too), rows with an
// empty key column.
const char* const stareWiersze[] = {
    "insert into ODCZYTY values (1, '2024-03-01 10:00', 5.5, 40)",
    "insert into ODCZYTY values (1, '2024-03-01 10:00', 5.5, 40)",
    "insert into ODCZYTY values (1, '2024-03-01 10:00', 5.5, 40)",
    "insert into ODCZYTY values (1, '2024-03-01 10:01', 6, null)",
    "insert into ODCZYTY values (1, '2024-03-01 10:01', 7, null)",
    "insert into ODCZYTY values (1, '2024-03-01 10:01:00.001', 8, null)",
    "insert into ODCZYTY values (1, '2024-03-01 10:01', 9, null)",
    "insert into ODCZYTY values (1, '2024-03-01 10:01:00.001', 10, null)",
    "insert into ODCZYTY values (2, '2024-03-01 10:00', null, 50)",
    "insert into ODCZYTY values (2, '2024-03-01 10:00', null, 50)",
    "insert into ODCZYTY values (3, '2024-03-01 10:00', 1, 1)",
    "insert into ODCZYTY values (3, '2024-03-01 10:00', 2, 2)",
    "insert into ODCZYTY values (3, '2024-03-01 10:00', 2, 2)",
    "insert into ODCZYTY values (4, '2024-03-01 10:00', 3, null)",
    "insert into ALARMY values (1, '2024-03-01 10:00', 1, 0, 0, 0)",
    "insert into ALARMY values (1, '2024-03-01 10:00', 1, 0, 0, 0)",
    "insert into ALARMY values (1, '2024-03-01 10:05', 1, 0, 0, 0)",
    "insert into ALARMY values (1, '2024-03-01 10:05', 0, 0, 0, 2)",
    "insert into DZIURY values (null, '2024-03-01 10:00', 0)",
    "insert into DZIURY values (1, null, 0)",
    "insert into DZIURY values (1, '2024-03-01 10:00', 0)",
    "insert into DZIURY values (1, '2024-03-01 10:00', 0)",
    "insert into DZIURY values (1, '2024-03-01 10:00', 1)",
    "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (1, 'Chłodnia')",
    "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (5, 'Komora')",
    "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (1, 'Mroźnia')",
    "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (2, 'Rampa')",
    "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (2, 'Rampa')",
    "insert into CENTRALKI (NR_CENTRALKI, NAZWA) values (1, 'Hala')",
    "insert into ARCHIWUM values (null, '2023-01-01', '2023-02-01')",
    "insert into ARCHIWUM values (1, '2023-02-01', '2023-03-01')",
    "insert into ARCHIWUM values (1, '2023-02-01', '2023-03-01')",
};

const struct {
    const char* tabela;
    const char* kolumny;  // the columns compared, the key first
    QStringList wiersze;  // ordered by the key
} poUporzadkowaniu[] = {
    {"ODCZYTY", "NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC",
     {"1|2024-03-01 10:00:00.000|5.5|40", "1|2024-03-01 10:01:00.000|6|-", "1|2024-03-01 10:01:00.001|8|-",
      "1|2024-03-01 10:01:00.002|7|-", "1|2024-03-01 10:01:00.003|9|-",
      "1|2024-03-01 10:01:00.004|10|-", "2|2024-03-01 10:00:00.000|-|50",
      "3|2024-03-01 10:00:00.000|1|1", "3|2024-03-01 10:00:00.001|2|2", "4|2024-03-01 10:00:00.000|3|-"}},
    {"ALARMY", "NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, DRZWI, TRANSMISJA",
     {"1|2024-03-01 10:00:00.000|1|0|0|0", "1|2024-03-01 10:05:00.000|1|0|0|0", "1|2024-03-01 10:05:00.001|0|0|0|2"}},
    {"DZIURY", "NR_CZUJNIKA, CZAS_ODCZYTU, SPRAWDZONE", {"1|2024-03-01 10:00:00.000|0", "1|2024-03-01 10:00:00.001|1"}},
    {"CZUJNIKI", "NR_CZUJNIKA, NAZWA", {"1|Chłodnia", "2|Rampa", "5|Komora", "6|Mroźnia"}},
    {"CENTRALKI", "NR_CENTRALKI, NAZWA", {"1|Hala"}},
    {"ARCHIWUM", "ID_ARCHIWUM, DATA_OD, DATA_DO", {"1|2023-02-01 00:00:00.000|2023-03-01 00:00:00.000"}},
};

class KluczeStarejBazy : public Sprawdzenie {
protected:
    // An older database with the rows above, brought up by the legacy pass and the ladder.
    void utworzStara(PolaczenieBazy& baza, const QString& nazwa = "stara.gdb", bool sprawdz = true) {
        Schemat::utworzBaze(baza, polaczenie(nazwa), skryptBezKluczy());
        ASSERT_TRUE(kluczeBazy(baza).isEmpty());
        ASSERT_TRUE(indeksyBazy(baza).isEmpty());
        for (const char* w : stareWiersze) baza.wykonajBezposrednio(QString::fromUtf8(w));
        if (sprawdz) SprawdzPoprawnoscBazy(baza);
    }

    // The rows of a table ordered by its key, values joined by "|", "-" for NULL.
    static QStringList wiersze(PolaczenieBazy& baza, const char* tabela, const char* kolumny) {
        QStringList wynik;
        ZapytanieBazy q(baza.przegladanie(), QString("select %1 from %2 order by 1, 2").arg(kolumny, tabela));
        for (q.otworz(); !q.eof(); q.nastepny()) {
            QStringList pola;
            for (int i = 0; i < q.liczbaPol(); ++i) {
                const QVariant v = q.pole(i);
                pola << (v.isNull()                               ? QString("-")
                         : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz")
                                                              : v.toString());
            }
            wynik << pola.join("|");
        }
        return wynik;
    }
    static void sprawdzWiersze(PolaczenieBazy& baza) {
        for (const auto& t : poUporzadkowaniu) EXPECT_EQ(wiersze(baza, t.tabela, t.kolumny), t.wiersze) << t.tabela;
    }

    // Everything the step may touch: rows, version, columns with their NOT NULL marks, keys,
    // indexes with their statistics, and the format numbers of the tables (every ALTER TABLE raises them).
    static QStringList stan(PolaczenieBazy& baza) {
        QStringList s;
        for (const auto& t : poUporzadkowaniu) s << t.tabela << wiersze(baza, t.tabela, "*");
        s << wersja(baza);
        for (const auto& [tabela, kolumny] : kolumnyBazy(baza).asKeyValueRange()) s << tabela + " " + kolumny;
        for (const auto& [tabela, klucz] : kluczeBazy(baza).asKeyValueRange()) s << tabela + " " + klucz;
        s << indeksyBazy(baza);
        ZapytanieBazy f(baza.przegladanie(), "select trim(rdb$relation_name) || ' ' || rdb$format from rdb$relations "
                                             "where coalesce(rdb$system_flag, 0) = 0 order by 1");
        for (f.otworz(); !f.eof(); f.nastepny()) s << f.pole(0).toString();
        ZapytanieBazy i(baza.przegladanie(), "select trim(rdb$index_name) || ' ' || coalesce(rdb$statistics, -1) from rdb$indices "
                                             "where coalesce(rdb$system_flag, 0) = 0 order by 1");
        for (i.otworz(); !i.eof(); i.nastepny()) s << i.pole(0).toString();
        return s;
    }

    QStringList linieKluczy() const {
        QFile f(sciezka("RaportSystem.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QString tekst = QStringDecoder("windows-1250").decode(f.readAll());
        QStringList wynik;
        for (const QString& l : tekst.split("\r\n"))
            if (l.contains("Klucz tabeli")) wynik << l.mid(l.indexOf("Klucz tabeli"));
        return wynik;
    }
};

TEST_F(KluczeStarejBazy, KeysAndIndexesAreAddedAndEveryDistinctRowIsKept) {
    PolaczenieBazy stara;
    utworzStara(stara);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(stara), QString::number(WersjaSchematu));

    sprawdzWiersze(stara);
    EXPECT_EQ(linieKluczy(),
              (QStringList{"Klucz tabeli CZUJNIKI: powtórzone wiersze usunięte 1, wiersze o tym samym kluczu z nowym "
                           "numerem 1, wiersze bez klucza usunięte 0",
                           "Klucz tabeli ODCZYTY: powtórzone wiersze usunięte 4, wiersze o tym samym kluczu przesunięte na "
                           "wolną milisekundę 4, wiersze bez klucza usunięte 0",
                           "Klucz tabeli ALARMY: powtórzone wiersze usunięte 1, wiersze o tym samym kluczu przesunięte na "
                           "wolną milisekundę 1, wiersze bez klucza usunięte 0",
                           "Klucz tabeli DZIURY: powtórzone wiersze usunięte 1, wiersze o tym samym kluczu przesunięte na "
                           "wolną milisekundę 1, wiersze bez klucza usunięte 2",
                           "Klucz tabeli ARCHIWUM: powtórzone wiersze usunięte 1, wiersze o tym samym kluczu z nowym "
                           "numerem 0, wiersze bez klucza usunięte 1"}));

    // The same keys, NOT NULL marks and indexes as a database made from the shipped script.
    PolaczenieBazy nowa;
    utworzGlowna(nowa);
    SprawdzPoprawnoscBazy(nowa);
    EXPECT_EQ(kolumnyBazy(stara), kolumnyBazy(nowa));
    EXPECT_EQ(kluczeBazy(stara), kluczeBazy(nowa));
    EXPECT_EQ(indeksyBazy(stara), indeksyBazy(nowa));

    // The keys hold from now on.
    EXPECT_THROW(stara.wykonajBezposrednio("insert into ODCZYTY values (4, '2024-03-01 10:00', 4, null)"), BladBazy);
    EXPECT_THROW(stara.wykonajBezposrednio("insert into DZIURY values (null, '2024-03-01 10:00', 0)"), BladBazy);
}

TEST_F(KluczeStarejBazy, PreviousRowLookUpsWalkTheNewIndexes) {
    PolaczenieBazy stara;
    PolaczenieBazy rejestr;
    Schemat::utworzBaze(rejestr, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
    utworzStara(stara, "stara.gdb", false);
    const struct {
        const char* nazwa;
        const char* plan;
    } przypadki[] = {{"qPoprzedniOdczyt", "ORDER ODCZYTY_CZAS_DESC"}, {"qPoprzedniAlarm", "ORDER ALARMY_CZAS_DESC"}};
    for (const auto& p : przypadki)
        EXPECT_TRUE(UtworzZapytanie(p.nazwa, stara, rejestr)->plan().contains("NATURAL")) << p.nazwa;
    SprawdzPoprawnoscBazy(stara);
    for (const auto& p : przypadki) {
        const QString plan = UtworzZapytanie(p.nazwa, stara, rejestr)->plan();
        EXPECT_TRUE(plan.contains(p.plan)) << p.nazwa << ": " << plan.toStdString();
        EXPECT_FALSE(plan.contains("NATURAL")) << p.nazwa << ": " << plan.toStdString();
    }
}

TEST_F(KluczeStarejBazy, RunningTheCheckOrTheStepAgainChangesNothing) {
    // An upgraded older database and a database made from the shipped script (with rows of its own).
    PolaczenieBazy stara;
    utworzStara(stara);
    PolaczenieBazy nowa;
    utworzGlowna(nowa);
    SprawdzPoprawnoscBazy(nowa);
    for (const char* w : {"insert into ODCZYTY values (1, '2024-03-01 10:00', 5.5, 40)",
                          "insert into DZIURY values (1, '2024-03-01 10:00', 0)",
                          "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA) values (1, 'Chłodnia')",
                          "insert into ARCHIWUM values (1, '2023-02-01', '2023-03-01')"})
        nowa.wykonajBezposrednio(QString::fromUtf8(w));
    const int linie = linieKluczy().size();

    for (PolaczenieBazy* baza : {&stara, &nowa}) {
        const QStringList przed = stan(*baza);
        SprawdzPoprawnoscBazy(*baza);
        EXPECT_EQ(stan(*baza), przed);
        // The step itself once more, as on a database whose version was left below it.
        wykonaj(*baza, {"update MY_STRINGS set VALUE_STR = '30' where VALUE_NAME = 'DB_VERSION'"});
        SprawdzPoprawnoscBazy(*baza);
        EXPECT_EQ(stan(*baza), przed);
    }
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(linieKluczy().size(), linie);
}

TEST_F(KluczeStarejBazy, AFailedStepKeepsEveryRowAndCompletesAtTheNextStart) {
    PolaczenieBazy stara;
    utworzStara(stara, "stara.gdb", false);
    // The key of the gaps cannot be added: its name is taken.
    wykonaj(stara, {"create table ZAJETA (A integer not null, constraint PK_DZIURY primary key (A))"});
    SprawdzPoprawnoscBazy(stara);
    ASSERT_EQ(okna_.size(), 1);
    EXPECT_TRUE(okna_[0].startsWith("Error while updating database ! ")) << okna_[0].toStdString();
    EXPECT_EQ(wersja(stara), "30");
    // The keys of the step's transaction are rolled back; the cleaned rows stay as they are.
    EXPECT_FALSE(kluczeBazy(stara).contains("ODCZYTY"));
    sprawdzWiersze(stara);
    const QStringList linie = linieKluczy();
    EXPECT_EQ(linie.size(), 5);

    okna_.clear();
    wykonaj(stara, {"drop table ZAJETA"});
    SprawdzPoprawnoscBazy(stara);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();
    EXPECT_EQ(wersja(stara), QString::number(WersjaSchematu));
    EXPECT_EQ(kluczeBazy(stara).value("DZIURY"), "PK_DZIURY(NR_CZUJNIKA,CZAS_ODCZYTU)");
    EXPECT_EQ(kluczeBazy(stara).value("ODCZYTY"), "PK_ODCZYTY(NR_CZUJNIKA,CZAS_ODCZYTU)");
    sprawdzWiersze(stara);
    EXPECT_EQ(linieKluczy(), linie);
}
}  // namespace


namespace {
class SprawdzenieNaSerwerze : public SerwerTestowy {
protected:
    // A never-versioned database and the registry beside it on the test's server, whose calls are
    // bounded to a second; the registry watched through `rejestr`, the two checks opened on the database.
    void SetUp() override {
        SerwerTestowy::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PlikIni(sciezka("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "1"));
        {
            PolaczenieBazy r;
            Schemat::utworzBaze(r, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
            PolaczenieBazy b;
            Schemat::utworzBaze(b, polaczenie("stara.gdb"), Schemat::skryptBazyGlownej());
        }
        baza = serwer.nazwaBazy(sciezka("stara.gdb"));
        d.pierwszy.otworz(baza);
        d.drugi.otworz(baza);
        rejestr.otworz(serwer.nazwaBazy(sciezka("datalog.gdb")));
        ASSERT_TRUE(d.pierwszy.zdalne());
    }
    void TearDown() override {
        d.zakoncz();
        for (PolaczenieBazy* p : {&d.pierwszy, &d.drugi, &rejestr}) {
            try {
                if (p->otwarte()) p->zamknij();
            } catch (const BladBazy&) {
            }
        }
        SerwerTestowy::TearDown();
    }
    QString baza;
    DwaSprawdzenia d;
    PolaczenieBazy rejestr;
};
}  // namespace

// On a server a wait for a row ends at the bound of its calls (a second here), while the first
// program's upgrade of a large database lasts longer: the second keeps waiting for the lock, runs
// nothing beside the first, says once that it waits, and finds the database whole once the first
// lets go.
TEST_F(SprawdzenieNaSerwerze, TheSecondStartWaitsForTheLockPastTheBoundOfTheServersCalls) {
    d.uruchomPierwszego();
    d.uruchomDrugiego();
    const QString czeka = QString::fromUtf8("Aktualizacja bazy czeka, aż inny program skończy aktualizację");
    // The second's insert of the lock row waits; once a wait has ended at the bound (said in the log)
    // it waits again, where a wait that ended at the bound used to go on to the upgrade at once.
    EXPECT_TRUE(czekajAz([&] { return CzekaNaBlokadeAktualizacji(rejestr); }, 60000, 5));
    EXPECT_TRUE(czekajAz([&] { return !logSystemu().filter(czeka).isEmpty(); }, 60000, 5)) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(czekajAz([&] { return CzekaNaBlokadeAktualizacji(rejestr); }, 60000, 5));
    EXPECT_TRUE(d.drugiego().isEmpty()) << d.drugiego().join(',').toStdString();
    d.zakoncz();
    EXPECT_TRUE(d.wynikDrugiego);
    EXPECT_TRUE(d.okna.isEmpty()) << d.okna.join("\n").toStdString();
    // The second found nothing left to repair and ran only the ladder, which had nothing to do.
    EXPECT_EQ(d.etapyDrugiego, QStringList{"drabina"});
    EXPECT_EQ(logSystemu().filter(czeka).size(), 1) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(logSystemu().filter(QString::fromUtf8("bez blokady")).isEmpty()) << logSystemu().join('\n').toStdString();
    PolaczenieBazy monitor;
    monitor.otworz(baza);
    EXPECT_EQ(WersjaBazy(monitor), WersjaSchematu);
    EXPECT_TRUE(BrakiSchematu(monitor).isEmpty());
    rejestr.przegladanie().commit();
    EXPECT_EQ(wartosc(rejestr, "select count(*) from PROCESY").toInt(), 0);
}

// A stop signal while the second program waits for the first's upgrade: its check ends at once with
// nothing run beside the first, its sound connection kept and no outage said; the first finishes.
TEST_F(SprawdzenieNaSerwerze, AStopWhileWaitingForTheLockEndsTheCheckWithoutUpgradingOrAnOutage) {
    d.uruchomPierwszego();
    {
        SygnalyZatrzymania sygnaly;
        d.uruchomDrugiego();
        ASSERT_TRUE(czekajAz([&] { return CzekaNaBlokadeAktualizacji(rejestr); }, 60000, 5));
        ::raise(SIGTERM);
        ASSERT_TRUE(czekajAz([&] { return d.koniecDrugiego.load(); }, 60000, 5));
        d.b.join();
    }
    EXPECT_FALSE(d.wynikDrugiego);
    EXPECT_TRUE(d.utrataDrugiego.isEmpty()) << d.utrataDrugiego.toStdString();
    EXPECT_TRUE(d.drugiego().isEmpty()) << d.drugiego().join(',').toStdString();
    EXPECT_TRUE(d.drugi.otwarte());
    EXPECT_FALSE(d.drugi.utracone());
    EXPECT_EQ(WersjaBazy(d.drugi), 1);
    d.zakoncz();
    EXPECT_TRUE(d.okna.isEmpty()) << d.okna.join("\n").toStdString();
    EXPECT_EQ(d.etapyPierwszego, (QStringList{"naprawa", "drabina"}));
    EXPECT_TRUE(logSystemu().filter(QString::fromUtf8("bez blokady")).isEmpty()) << logSystemu().join('\n').toStdString();
    PolaczenieBazy monitor;
    monitor.otworz(baza);
    EXPECT_EQ(WersjaBazy(monitor), WersjaSchematu);
    rejestr.przegladanie().commit();
    EXPECT_EQ(wartosc(rejestr, "select count(*) from PROCESY").toInt(), 0);
}
