// The start-up check on databases in different states: at version 29, at 12, never versioned (the
// legacy pass), and with a step that fails.
#include "bazatestowa.h"
#include "komunikaty.h"
#include "sprawdzeniebazy.h"

namespace {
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
}  // namespace
