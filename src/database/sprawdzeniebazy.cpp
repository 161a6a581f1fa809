#include "sprawdzeniebazy.h"

#include "dmbazy.h"
#include "kluczebazy.h"
#include "kluczstron.h"
#include "komunikaty.h"
#include "numeracja.h"
#include "polaczeniebazy.h"
#include "strazprogramu.h"
#include "wspolne.h"
#include "zapytania.h"
#include "zmianyodczytow.h"

#include <QVariant>
#include <ibase.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {
using Parametry = std::initializer_list<std::pair<const char*, QVariant>>;

// A probe opens a select on the browse transaction; any error (unknown table or column, a broken
// connection) counts as missing. `wiersz` tells whether the select returned a row.
bool sonda(PolaczenieBazy& baza, const QString& sql, Parametry parametry = {}, bool* wiersz = nullptr) {
    try {
        ZapytanieBazy q(baza.przegladanie(), sql);
        for (const auto& [nazwa, wartosc] : parametry) q.ustawParametr(QLatin1String(nazwa), wartosc);
        q.otworz();
        if (wiersz) *wiersz = !q.eof();
        return true;
    } catch (const BladBazy&) {
        return false;
    }
}

// A repair statement runs on its own in the edit transaction and is committed; an error is rolled
// back and ignored. Returns whether it succeeded.
bool napraw(PolaczenieBazy& baza, const QString& sql, Parametry parametry = {}) {
    ZapytanieBazy q(baza.edycja(), sql);
    try {
        for (const auto& [nazwa, wartosc] : parametry) q.ustawParametr(QLatin1String(nazwa), wartosc);
    } catch (const BladBazy&) {
        return false;
    }
    return WykonajZapis(q);
}

const char* const tekstPoziomu = "insert into POZIOMY_ALARMOW (NR_POZIOMU,NAZWAPOZ,OPOZNIENIE) values (:NR_POZIOMU,:NAZWAPOZ,:OPOZNIENIE)";

void wstawPoziomyDomyslne(PolaczenieBazy& baza) {
    const struct {
        int nr;
        const char* nazwa;
        int opoznienie;
    } poziomy[] = {{0, "Powiadomienia systemowe", 0}, {1, "Operator", 5}, {2, "Kierownik", 20}, {3, "Właściciel", 40}};
    for (const auto& p : poziomy)
        napraw(baza, QLatin1String(tekstPoziomu),
               {{"NR_POZIOMU", p.nr}, {"NAZWAPOZ", QString::fromUtf8(p.nazwa)}, {"OPOZNIENIE", p.opoznienie}});
}

HakSprawdzenia hakSprawdzenia;

void etap(PolaczenieBazy& baza, EtapSprawdzenia e) {
    if (hakSprawdzenia) hakSprawdzenia(baza, e);
}

// Tables of the legacy pass, with the columns they had when the pass created them.
const char* const tabelaWersji = "create table MY_STRINGS (VALUE_NAME VARCHAR(50) CHARACTER SET UNICODE_FSS NOT NULL, "
                                 "VALUE_STR VARCHAR(100) CHARACTER SET UNICODE_FSS, "
                                 "CONSTRAINT PK_STRINGS PRIMARY KEY (VALUE_NAME))";
const char* const tabelaStrony =
    "create table STRONY (NR_CZUJNIKA INTEGER NOT NULL, NR_STRONY INTEGER NOT NULL, CZAS_OD TIMESTAMP, "
    "CZAS_DO TIMESTAMP, DATA_SCIAGNIECIA TIMESTAMP, CONSTRAINT PK_STRONY PRIMARY KEY (NR_CZUJNIKA, NR_STRONY))";
const char* const tabelaWydruki =
    "create table WYDRUKI (NR INTEGER NOT NULL, NAGLOWEK BLOB SUB_TYPE TEXT SEGMENT SIZE 80, "
    "STOPKA BLOB SUB_TYPE TEXT SEGMENT SIZE 80, CONSTRAINT PK_NR_WYD PRIMARY KEY (NR))";
const char* const tabelaObszary =
    "create table OBSZARYAL (NR_CZUJNIKA INTEGER NOT NULL, CZAS_START TIMESTAMP NOT NULL, CZAS_KONIEC TIMESTAMP, "
    "OPIS VARCHAR(500) CHARACTER SET UNICODE_FSS, CONSTRAINT PK_OBSZARY PRIMARY KEY (NR_CZUJNIKA, CZAS_START))";
const char* const tabelaObszaryArch =
    "create table OBSZARYAL_ARCH (ID_ARCHIWUM INTEGER NOT NULL, NR_CZUJNIKA INTEGER NOT NULL, "
    "CZAS_START TIMESTAMP NOT NULL, CZAS_KONIEC TIMESTAMP, OPIS VARCHAR(500) CHARACTER SET UNICODE_FSS, "
    "CONSTRAINT PK_OBSZARY_ARCH PRIMARY KEY (ID_ARCHIWUM, NR_CZUJNIKA, CZAS_START))";
const char* const tabelaSygnaly =
    "create table SYGNALY (NR_CZUJNIKA INTEGER NOT NULL, CZAS_ODCZYTU TIMESTAMP NOT NULL, SYGNAL INTEGER, "
    "CONSTRAINT PK_SYGNALY PRIMARY KEY (NR_CZUJNIKA, CZAS_ODCZYTU))";
const char* const tabelaUzytkownicy =
    "create table UZYTKOWNICY (NR_UZYTKOWNIKA INTEGER NOT NULL, IMIE VARCHAR(50) CHARACTER SET UNICODE_FSS, "
    "NAZWISKO VARCHAR(50) CHARACTER SET UNICODE_FSS, NAZWA VARCHAR(20) CHARACTER SET UNICODE_FSS, "
    "HASLO VARCHAR(10) CHARACTER SET UNICODE_FSS, TYP INTEGER, "
    "CONSTRAINT PK_UZYTKOWNICY PRIMARY KEY (NR_UZYTKOWNIKA))";
const char* const tabelaZdarzenia =
    "create table ZDARZENIA (DATA_ZDARZENIA TIMESTAMP NOT NULL, ID_ZDARZENIA INTEGER, "
    "OPIS VARCHAR(100) CHARACTER SET UNICODE_FSS, NR_USERA INTEGER, "
    "CONSTRAINT PK_DATA_ZDARZENIA PRIMARY KEY (DATA_ZDARZENIA))";
const char* const tabelaKonfiguracja =
    "create table KONFIGURACJA (NR_KONFIG INTEGER NOT NULL, ADRESNADAWCY VARCHAR(100) CHARACTER SET UNICODE_FSS, "
    "HASLONADAWCY VARCHAR(40) CHARACTER SET UNICODE_FSS, SERWERPOCZTY VARCHAR(100) CHARACTER SET UNICODE_FSS, "
    "PORTPOCZTY VARCHAR(40) CHARACTER SET UNICODE_FSS, NRCENTRUMGSM VARCHAR(40) CHARACTER SET UNICODE_FSS, "
    "PINGSM VARCHAR(10) CHARACTER SET UNICODE_FSS, PORTCOMGSM INTEGER, BAUDRATEGSM INTEGER, "
    "CONSTRAINT PK_KONFIGURACJA PRIMARY KEY (NR_KONFIG))";
const char* const tabelaWzorcowanie =
    "create table WZORCOWANIE (NR_CZUJNIKA INTEGER NOT NULL, DATA_WZORCOWANIA TIMESTAMP NOT NULL, "
    "DATA_KONIEC TIMESTAMP NOT NULL, NR_CZUJNIKA_WZORCA INTEGER NOT NULL, "
    "NAZWA VARCHAR(100) CHARACTER SET UNICODE_FSS, CZAS_MARTWY INTEGER, "
    "CONSTRAINT PK_WZORCOWANIE PRIMARY KEY (NR_CZUJNIKA, DATA_WZORCOWANIA))";
const char* const tabelaGrupyCzujnikow =
    "create table GRUPY_CZUJNIKOW (NR_GRUPY INTEGER NOT NULL, NAZWAGR VARCHAR(100) CHARACTER SET UNICODE_FSS, "
    "CONSTRAINT PK_GRUPY_CZUJNIKOW PRIMARY KEY (NR_GRUPY))";
const char* const tabelaCzujnikiWGrupie =
    "create table CZUJNIKIWGRUPIE (NR_GRUPY INTEGER NOT NULL, NR_CZUJNIKA INTEGER NOT NULL, "
    "CONSTRAINT PK_CZUJNIKIWGR PRIMARY KEY (NR_GRUPY, NR_CZUJNIKA))";
const char* const tabelaWystapienia =
    "create table WYSTAPIENIA_ALARMOW (NR_CZUJNIKA INTEGER NOT NULL, ALARM INTEGER NOT NULL, "
    "DATA_WYSTAPIENIA TIMESTAMP, POWIADOMIENIE INTEGER, CONSTRAINT PK_WYSTAPIENIA PRIMARY KEY (NR_CZUJNIKA, ALARM))";
const char* const tabelaPoziomy =
    "create table POZIOMY_ALARMOW (NR_POZIOMU INTEGER NOT NULL, NAZWAPOZ VARCHAR(50) CHARACTER SET UNICODE_FSS, "
    "OPOZNIENIE INTEGER, CONSTRAINT PK_POZIOMY PRIMARY KEY (NR_POZIOMU))";
const char* const tabelaAdresyPoziomy =
    "create table ADRESY_POZIOMY (NR_WEW INTEGER NOT NULL, NR_CZUJNIKA INTEGER, POZIOM INTEGER, "
    "ADRESMAIL VARCHAR(50) CHARACTER SET UNICODE_FSS, NUMERGSM VARCHAR(50) CHARACTER SET UNICODE_FSS, "
    "CONSTRAINT PK_ADRESY_POZIOMY PRIMARY KEY (NR_WEW))";
const char* const tabelaKsiega =
    "create table KSIEGA_HACCP (NR_WEW INTEGER NOT NULL, DATA_WPISU TIMESTAMP, "
    "WPROWADZIL VARCHAR(150) CHARACTER SET UNICODE_FSS, OPIS VARCHAR(250) CHARACTER SET UNICODE_FSS, "
    "CONSTRAINT PK_HACPP PRIMARY KEY (NR_WEW))";
const char* const tabelaDokumenty =
    "create table DOKUMENTY (NR_DOKUMENTU INTEGER NOT NULL, ROK_DOKUMENTU INTEGER NOT NULL, "
    "DATA_ZAPISU TIMESTAMP NOT NULL, ID_USERA INTEGER, RAPORT VARCHAR(200) CHARACTER SET UNICODE_FSS, "
    "CONSTRAINT PK_DOKUMENTY PRIMARY KEY (NR_DOKUMENTU, ROK_DOKUMENTU))";
const char* const tabelaDokumentyRok =
    "create table DOKUMENTY_NRROK (ROK INTEGER NOT NULL, NR INTEGER, CONSTRAINT PK_DOKUMENTYROK PRIMARY KEY (ROK))";

// The legacy pass, item by item. It runs in two ways: as a check, which only notes what the database
// lacks of the tables and columns the pass brings (the ladder's starting point), and as the repair,
// which makes what is missing. Each table and each column is looked up in the catalogue on its own,
// so a repair cut short (a failed statement, two programs at once, a lost connection) is completed
// by the next run wherever it stopped.
class PrzejscieDawne {
public:
    PrzejscieDawne(PolaczenieBazy& baza, bool naprawa) : baza_(baza), naprawa_(naprawa) {}

    PolaczenieBazy& baza() { return baza_; }
    // Repairing (not only checking).
    bool naprawa() const { return naprawa_; }
    // The pass that gave the database its version row, not a later one completing it.
    bool pierwsze() const { return pierwsze_; }
    void ustawPierwsze(bool p) { pierwsze_ = p; }
    const QStringList& braki() const { return braki_; }

    // A missing table is created; true when it was created now.
    bool tabela(const char* nazwa, const char* tworzenie) {
        if (maTabele(nazwa)) return false;
        braki_ << QLatin1String(nazwa);
        return naprawa_ && napraw(baza_, QLatin1String(tworzenie));
    }
    // Each missing column ("NAME TYPE") is added.
    void kolumny(const char* tabela, std::initializer_list<const char*> kolumny) {
        for (const char* k : kolumny) {
            const QString kolumna = QString::fromLatin1(k).section(QLatin1Char(' '), 0, 0);
            if (maKolumne(tabela, kolumna)) continue;
            braki_ << QLatin1String(tabela) + QLatin1Char('.') + kolumna;
            if (naprawa_) napraw(baza_, QStringLiteral("alter table %1 add %2").arg(QLatin1String(tabela), QLatin1String(k)));
        }
    }
    // A text column narrower than `szerokosc` characters is widened to `typ`.
    void szerokosc(const char* tabela, const char* kolumna, int szerokosc, const char* typ) {
        const QVariant dl = katalog(QStringLiteral("select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f "
                                                   "on f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = :T "
                                                   "and rf.rdb$field_name = :K"),
                                    QLatin1String(tabela), QLatin1String(kolumna));
        if (dl.isNull() || dl.toInt() >= szerokosc) return;
        braki_ << QLatin1String(tabela) + QLatin1Char('.') + QLatin1String(kolumna);
        if (naprawa_)
            napraw(baza_, QStringLiteral(" alter table %1 alter %2 type %3  ")
                              .arg(QLatin1String(tabela), QLatin1String(kolumna), QLatin1String(typ)));
    }
    bool maTabele(const char* nazwa) {
        return !katalog(QStringLiteral("select 1 from rdb$relations where rdb$relation_name = :T"), QLatin1String(nazwa))
                    .isNull();
    }

private:
    bool maKolumne(const char* tabela, const QString& kolumna) {
        return !katalog(QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = :T and "
                                       "rdb$field_name = :K"),
                        QLatin1String(tabela), kolumna.toUpper())
                    .isNull();
    }
    // The first field of the catalogue's answer; null when there is none or the catalogue cannot be
    // read (which counts as missing, as a probe that fails does).
    QVariant katalog(const QString& sql, const QString& tabela, const QString& kolumna = QString()) {
        try {
            ZapytanieBazy q(baza_.przegladanie(), sql);
            q.ustawParametr(QStringLiteral("T"), tabela);
            if (!kolumna.isNull()) q.ustawParametr(QStringLiteral("K"), kolumna);
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }

    PolaczenieBazy& baza_;
    const bool naprawa_;
    bool pierwsze_ = false;
    QStringList braki_;
};

void przejscieDawne(PrzejscieDawne& p) {
    PolaczenieBazy& baza = p.baza();
    bool wiersz = false;
    // The version table at 1. The version row is written only by the pass that starts the versions:
    // where the table has a row, the insert fails and the version stays.
    p.tabela("MY_STRINGS", tabelaWersji);
    if (p.naprawa()) {
        p.ustawPierwsze(
            napraw(baza, QStringLiteral(" insert into MY_STRINGS ( VALUE_NAME,VALUE_STR) values ( :VALUE_NAME,:VALUE_STR)"),
                   {{"VALUE_NAME", QStringLiteral("DB_VERSION")}, {"VALUE_STR", QStringLiteral("1")}}));
        etap(baza, EtapSprawdzenia::Naprawa);
    }
    // 1: the default notification levels, when the table exists without level 0.
    if (p.naprawa() && sonda(baza, QStringLiteral(" select * from POZIOMY_ALARMOW where NR_POZIOMU=0"), {}, &wiersz) &&
        !wiersz)
        wstawPoziomyDomyslne(baza);
    // 2, 3: page counters of the sensors.
    p.kolumny("CZUJNIKI", {"DATA_REJ_W_CENTR TIMESTAMP", "NR_STRONY INTEGER", "AKTUALNA_STRONA INTEGER"});
    // 4 to 10.
    p.tabela("STRONY", tabelaStrony);
    p.tabela("WYDRUKI", tabelaWydruki);
    p.tabela("OBSZARYAL", tabelaObszary);
    p.tabela("OBSZARYAL_ARCH", tabelaObszaryArch);
    p.kolumny("CZUJNIKI_ARCH", {"ALARM_T_MIN TYP_ODCZYTY", "ALARM_T_MAX TYP_ODCZYTY", "ALARM_H_MIN TYP_ODCZYTY",
                                "ALARM_H_MAX TYP_ODCZYTY", "ALARM_T_AKTYWNY INTEGER", "ALARM_H_AKTYWNY INTEGER"});
    p.tabela("SYGNALY", tabelaSygnaly);
    p.kolumny("STRONY", {"DATA_KONCA_FLASH TIMESTAMP"});
    // 11, 12: users and the event log; the built-in user "Adm". A later pass, which completes a
    // database whose users are kept already, adds it only where there is no user at all, so that a
    // database whose administrators removed it never gets it back.
    p.tabela("UZYTKOWNICY", tabelaUzytkownicy);
    p.tabela("ZDARZENIA", tabelaZdarzenia);
    if (p.naprawa() &&
        (p.pierwsze() ? sonda(baza, QStringLiteral(" select * from uzytkownicy where NAZWA = :NAZWA "),
                              {{"NAZWA", QStringLiteral("Adm")}}, &wiersz)
                      : sonda(baza, QStringLiteral(" select * from uzytkownicy "), {}, &wiersz)) &&
        !wiersz)
        napraw(baza,
               QStringLiteral("insert into uzytkownicy (nr_uzytkownika,imie,nazwisko,nazwa,haslo,typ)  values "
                              "(1,:IMIE,:NAZ,:NAZWA,:HASLO,3) "),
               {{"IMIE", QStringLiteral("Adm")},
                {"NAZ", QStringLiteral("Adm")},
                {"NAZWA", QStringLiteral("Adm")},
                {"HASLO", QStringLiteral("")}});
    // 13, 14: the configuration row.
    p.tabela("KONFIGURACJA", tabelaKonfiguracja);
    if (p.naprawa() && sonda(baza, QStringLiteral(" select * from KONFIGURACJA where NR_KONFIG = 1 "), {}, &wiersz) &&
        !wiersz)
        napraw(baza, QStringLiteral("insert into KONFIGURACJA (NR_KONFIG,PORTCOMGSM,BAUDRATEGSM) values (1,0,6)"));
    // 15 to 19.
    p.kolumny("UZYTKOWNICY", {"PULPIT BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS"});
    p.kolumny("CZUJNIKI", {"ALARM_DRZWI_AKTYWNY INTEGER", "WZORCOWY INTEGER"});
    p.tabela("WZORCOWANIE", tabelaWzorcowanie);
    p.tabela("GRUPY_CZUJNIKOW", tabelaGrupyCzujnikow);
    p.tabela("CZUJNIKIWGRUPIE", tabelaCzujnikiWGrupie);
    // 20: the old unit columns of the readings are dropped when they are still there.
    if (p.naprawa() && sonda(baza, QStringLiteral(" select jedn_temp from odczyty where nr_czujnika>1000 "))) {
        napraw(baza, QStringLiteral("ALTER TABLE ODCZYTY drop jedn_temp "));
        napraw(baza, QStringLiteral("ALTER TABLE ODCZYTY drop jedn_wilg "));
    }
    // 21 to 24.
    p.kolumny("KONFIGURACJA", {"CZAS_SERWERA TIMESTAMP"});
    p.tabela("WYSTAPIENIA_ALARMOW", tabelaWystapienia);
    p.kolumny("WYSTAPIENIA_ALARMOW", {"POWIADOMGSM INTEGER"});
    p.kolumny("CZUJNIKI",
              {"CZAS_ZMIANY_ALARMUA2 TIMESTAMP", "CZAS_ZMIANY_ALARMUDRZ TIMESTAMP", "CZAS_ZMIANY_ALARMUTR TIMESTAMP"});
    // 25: notification levels and addresses; a level table made here gets the default levels too.
    if (p.tabela("POZIOMY_ALARMOW", tabelaPoziomy)) wstawPoziomyDomyslne(baza);
    p.tabela("ADRESY_POZIOMY", tabelaAdresyPoziomy);
    // 26 to 38.
    p.kolumny("KONFIGURACJA", {"DZIEN_SMS TIMESTAMP", "ILESMS_SMS INTEGER"});
    p.kolumny("CZUJNIKI", {"WYLACZENIE_START TIMESTAMP", "WYLACZENIE_KONIEC TIMESTAMP",
                           "OPIS_WYLACZENIE VARCHAR(200) CHARACTER SET UNICODE_FSS"});
    p.tabela("KSIEGA_HACCP", tabelaKsiega);
    p.kolumny("KSIEGA_HACCP", {"USTERKA VARCHAR(150) CHARACTER SET UNICODE_FSS", "TYP INTEGER", "DATA_START TIMESTAMP"});
    p.tabela("DOKUMENTY", tabelaDokumenty);
    p.tabela("DOKUMENTY_NRROK", tabelaDokumentyRok);
    p.kolumny("DOKUMENTY", {"DATA_START TIMESTAMP", "DATA_KONIEC TIMESTAMP"});
    p.kolumny("CZUJNIKI_ARCH", {"JEDN_TEMP INTEGER", "JEDN_WILG INTEGER"});
    // Widened only when narrower: every change of a column's type is a new format of the table, of
    // which a table may have 255.
    p.szerokosc("CZUJNIKI", "NAZWA", 200, "VARCHAR(200) CHARACTER SET UNICODE_FSS");
    p.kolumny("UZYTKOWNICY", {"PULPIT2 BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS",
                              "PULPIT3 BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS",
                              "PULPIT4 BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS",
                              "PULPIT5 BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UNICODE_FSS"});
    p.kolumny("CENTRALKI", {"NR_SERYJNY INTEGER"});
    p.kolumny("CZUJNIKI",
              {"NAZWA_D1 VARCHAR(100) CHARACTER SET UNICODE_FSS", "NAZWA_D2 VARCHAR(100) CHARACTER SET UNICODE_FSS"});
}

// The page key column of STRONY holds 64-bit keys (kluczstron.h). Firebird changes no type of a
// column of a primary key, so the key is dropped and made again around the change, under its own
// name. The change commits on its own: only then can the statements after it store the wider keys.
// A column that is BIGINT already is left alone, so the step may run again.
void PoszerzKluczStron(PolaczenieBazy& baza) {
    TransakcjaBazy& t = baza.edycja();
    if (t.aktywna()) t.commit();
    t.start();
    ZapytanieBazy q(t, QStringLiteral(
        "execute block as declare variable pk varchar(63); begin "
        "if (exists(select 1 from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = 'STRONY' and rf.rdb$field_name = 'NR_CZUJNIKA' and f.rdb$field_type <> 16)) then "
        "begin "
        "select trim(rdb$constraint_name) from rdb$relation_constraints where rdb$relation_name = 'STRONY' and "
        "rdb$constraint_type = 'PRIMARY KEY' into pk; "
        "if (pk is not null) then execute statement 'alter table STRONY drop constraint ' || pk; "
        "execute statement 'alter table STRONY alter NR_CZUJNIKA type BIGINT'; "
        "if (pk is not null) then execute statement "
        "'alter table STRONY add constraint ' || pk || ' primary key (NR_CZUJNIKA, NR_STRONY)'; "
        "end end"));
    q.wykonaj();
    t.commit();
}

// The position and controller of each radio or ZigBit sensor whose position's pages step 32 gave to
// it: of several attached sensors at one position the first (lowest number).
std::vector<std::pair<int, qint64>> PozycjeIKluczeStron(TransakcjaBazy& t) {
    std::vector<std::pair<int, qint64>> wynik;
    ZapytanieBazy q(t, QStringLiteral(
        "select c.NR_W_CENTRALCE, c.NR_CENTRALKI from CZUJNIKI c where c.PODLDOCENTRLI = 1 and "
        "c.TYP_CZUJNIKA in (5, 6, 18, 21, 23) and c.NR_W_CENTRALCE > 0 and c.NR_CZUJNIKA = (select min(r.NR_CZUJNIKA) "
        "from CZUJNIKI r where r.PODLDOCENTRLI = 1 and r.TYP_CZUJNIKA in (5, 6, 18, 21, 23) and "
        "r.NR_W_CENTRALCE = c.NR_W_CENTRALCE) order by c.NR_W_CENTRALCE"));
    for (q.otworz(); !q.eof(); q.nastepny()) {
        const int pozycja = q.pole(0).toInt();
        wynik.emplace_back(pozycja, KluczStronCzujnika(q.pole(1).toInt(), pozycja));
    }
    return wynik;
}

QStringList dodaj(const char* tabela, std::initializer_list<const char*> kolumny) {
    QStringList w;
    for (const char* k : kolumny) w << QStringLiteral("alter table %1 add %2").arg(QLatin1String(tabela), QLatin1String(k));
    return w;
}
}  // namespace

QStringList PoleceniaKroku(int wersja) {
    switch (wersja) {
    case 2:
        return QStringList{QStringLiteral("create table GRUPY_ADRESOW (NR_GRUPY INTEGER NOT NULL, "
                                          "NAZWAGR VARCHAR(50) CHARACTER SET UNICODE_FSS, "
                                          "CONSTRAINT PK_GR_ADR_POZIOMY PRIMARY KEY (NR_GRUPY))")} +
               dodaj("CZUJNIKI", {"UZYWA_GRUPY_ADR INTEGER"}) +
               QStringList{QStringLiteral("create table ADRESY_W_GR (NR_GRUPY INTEGER NOT NULL, NR_ADR INTEGER NOT NULL, "
                                          "POZIOM INTEGER, ADRESMAIL VARCHAR(50) CHARACTER SET UNICODE_FSS, "
                                          "NUMERGSM VARCHAR(50) CHARACTER SET UNICODE_FSS, "
                                          "CONSTRAINT PK_ADRESY_GR PRIMARY KEY (NR_GRUPY, NR_ADR))")};
    case 3:
        return {QStringLiteral("create table PLAN_WYL_AL (NR_WEW INTEGER NOT NULL, ID_GRUPY INTEGER, AKTYWNY INTEGER, "
                               "DZIENS INTEGER, DZIENE INTEGER, DATAS TIMESTAMP, DATAE TIMESTAMP, "
                               "OPIS VARCHAR(200) CHARACTER SET UNICODE_FSS, CONSTRAINT PK_PLAN_WYL PRIMARY KEY (NR_WEW))"),
                QStringLiteral("create table REJESTR_POW (NR_WEW INTEGER NOT NULL, NR_CZUJNIKA INTEGER, DATA TIMESTAMP, "
                               "TYP_WPISU INTEGER, ADRESAT VARCHAR(50) CHARACTER SET UNICODE_FSS, POZIOM INTEGER, "
                               "STATUS INTEGER, CONSTRAINT PK_REJESTR_POW PRIMARY KEY (NR_WEW))")};
    case 4:
        return {QStringLiteral("create table WYLACZENIA_PLAN_LOG (NR_CZUJNIKA INTEGER NOT NULL, DATAS TIMESTAMP NOT NULL, "
                               "DATAE TIMESTAMP, OPIS VARCHAR(200) CHARACTER SET UNICODE_FSS, "
                               "CONSTRAINT PK_WYL_PLAN PRIMARY KEY (NR_CZUJNIKA, DATAS))")};
    case 5:
        return dodaj("CZUJNIKI", {"OFSETTEMP INTEGER", "OFSETWILG INTEGER"});
    case 6:
        return dodaj("DOKUMENTY", {"PROJEKT VARCHAR(100) CHARACTER SET UNICODE_FSS"});
    case 7:
        return dodaj("UZYTKOWNICY", {"PRAWA INT"});
    case 8:
        return {QStringLiteral("create table KONFIG_LICZNIK (NR_CZUJNIKA INTEGER NOT NULL, PRZEL FLOAT, "
                               "JEDN_STALEJ INTEGER, JEDN_WYSW INTEGER, "
                               "CONSTRAINT PK_KONFIG_LICZNIK PRIMARY KEY (NR_CZUJNIKA))")};
    case 9:
        return dodaj("GRUPY_ADRESOW", {"NR_CENTR_ALARM varchar(40)"});
    case 10:
        return dodaj("DOKUMENTY", {"NAZWA_GR varchar(100)"});
    case 11:
        return {QStringLiteral("create table PROCESY (NR_SER_CZUJNIKA INTEGER NOT NULL, DATA_START TIMESTAMP NOT NULL, "
                               "DATA_END TIMESTAMP, CONSTRAINT PK_PROCESY PRIMARY KEY (NR_SER_CZUJNIKA, DATA_START))")};
    case 12:
        return dodaj("CENTRALKI", {"DATA_OST_KOM TIMESTAMP"});
    case 13:
        return {QStringLiteral("create table GSM_CENTRALEK (NR_CENTRALKI INTEGER NOT NULL, PIN VARCHAR(6), "
                               "CENTRUM VARCHAR(16), MAX_SMS INTEGER, ON_GSM INTEGER, SMS_PERIOD INTEGER, "
                               "POWER_OFF_INFO INTEGER, PHONE_0 VARCHAR(16), PHONE_1 VARCHAR(16), PHONE_2 VARCHAR(16), "
                               "PHONE_3 VARCHAR(16), PHONE_4 VARCHAR(16), PHONE_5 VARCHAR(16), PHONE_6 VARCHAR(16), "
                               "PHONE_7 VARCHAR(16), PHONE_8 VARCHAR(16), TRYB_RAPORTOW INTEGER, START_HOUR INTEGER, "
                               "SMS_RANGE_START INTEGER, SMS_RANGE_STOP INTEGER, EERAPORT_TEXT VARCHAR(50), "
                               "SENSOR_OK_TEXT VARCHAR(50), SENSOR_NOK_TEXT VARCHAR(50), POWER_OFF_TEXT VARCHAR(50), "
                               "POWER_ON_TEXT VARCHAR(50), ALARM_TEXT VARCHAR(50), SYGNALIZATOR_0 VARCHAR(16), "
                               "SYGNALIZATOR_1 VARCHAR(16), CZAS_SYGNALIZATORA INTEGER)"),
                QStringLiteral("ALTER TABLE GSM_CENTRALEK ADD CONSTRAINT PK_GSM_CENTRALEK PRIMARY KEY (NR_CENTRALKI)")};
    case 14:
        return {QStringLiteral("create table DRZWI_RADIO (NR_CZUJNIKA INTEGER NOT NULL, CZAS TIMESTAMP NOT NULL, DRZWI INTEGER)"),
                QStringLiteral("ALTER TABLE DRZWI_RADIO ADD CONSTRAINT PK_DRZWI_RADIO PRIMARY KEY (NR_CZUJNIKA, CZAS)")};
    case 15:
        return {QStringLiteral("create table DOSTAWY (ID_DOSTAWY INTEGER NOT NULL, NR_REJ INTEGER, DATA_START TIMESTAMP, "
                               "DATA_KONIEC TIMESTAMP, NR_DOSTAWY_DRUK INTEGER, NR_TRASY INTEGER)"),
                QStringLiteral("ALTER TABLE DOSTAWY ADD CONSTRAINT PK_DOSTAWY PRIMARY KEY (ID_DOSTAWY)"),
                QStringLiteral("CREATE INDEX DOSTAWY_IDX1 ON DOSTAWY (DATA_START, NR_TRASY)")};
    case 16:
        return dodaj("GSM_CENTRALEK", {"CZAS_PONOWIENIA INTEGER"});
    case 17:
        return dodaj("GSM_CENTRALEK", {"POWER_FAIL_TEXT VARCHAR(50)"});
    case 18:
        return dodaj("GSM_CENTRALEK", {"POWER_GOOD_TEXT VARCHAR(50)"});
    case 19:
        return dodaj("GRUPY_CZUJNIKOW", {"ROBIC_RAP INTEGER", "OD_KTOREJ INTEGER", "ILE_GODZIN INTEGER"});
    case 20:
        return dodaj("GRUPY_CZUJNIKOW", {"EMAIL VARCHAR(50)"});
    case 21:
        return dodaj("CZUJNIKI", {"PREALARM_T_AKTYWNY INTEGER", "PREALARM_H_AKTYWNY INTEGER", "PREALARM_T_MIN TYP_ODCZYTY",
                                  "PREALARM_T_MAX TYP_ODCZYTY", "PREALARM_H_MIN TYP_ODCZYTY", "PREALARM_H_MAX TYP_ODCZYTY",
                                  "CZAS_TRWANIA_PREALARMU INTEGER"});
    case 22:
        return dodaj("CZUJNIKI", {"CZAS_ZMIANY_PREALARMUA1 TIMESTAMP", "CZAS_ZMIANY_PREALARMUA2 TIMESTAMP",
                                  "PREALARM1 INTEGER", "PREALARM2 INTEGER"});
    case 23:
        return dodaj("CZUJNIKI", {"DEAD_ALARM_T_AKTYWNY INTEGER", "DEAD_ALARM_H_AKTYWNY INTEGER",
                                  "DEAD_ALARM_T_MIN TYP_ODCZYTY", "DEAD_ALARM_T_MAX TYP_ODCZYTY",
                                  "DEAD_ALARM_H_MIN TYP_ODCZYTY", "DEAD_ALARM_H_MAX TYP_ODCZYTY",
                                  "CZAS_TRWANIA_DEADALARMU INTEGER", "CZAS_ZMIANY_DEADALARMUA1 TIMESTAMP",
                                  "CZAS_ZMIANY_DEADALARMUA2 TIMESTAMP", "DEADALARM1 INTEGER", "DEADALARM2 INTEGER"});
    case 24:
        return dodaj("GSM_CENTRALEK", {"SEND_ALARM_LAN INTEGER"});
    case 25:
        return dodaj("GSM_CENTRALEK", {"PREALARM_TEXT VARCHAR(50)", "DEADALARM_TEXT VARCHAR(50)"});
    case 26:
        return dodaj("GRUPY_CZUJNIKOW", {"AUTOMAT INTEGER"});
    case 27:
        return dodaj("CZUJNIKI", {"JEST_WILGOTNOSC INTEGER"});
    case 28:
        return dodaj("CENTRALKI", {"WERSJA_SOFT INTEGER"});
    case 29:
        return dodaj("CZUJNIKI", {"UZYWA_GRUPY_CZEST INTEGER"}) +
               QStringList{QStringLiteral("create table GRUPY_CZESTOTLIWOSCI_NAG (NR_GRUPY INTEGER NOT NULL, "
                                          "NAZWAGR VARCHAR(50) CHARACTER SET UNICODE_FSS, "
                                          "CONSTRAINT PK_GRUPY_CZESTOTLIWOSCI_NAG PRIMARY KEY (NR_GRUPY))"),
                           QStringLiteral("create table GRUPY_CZESTOTLIWOSCI_POZ (ID_POZ INTEGER NOT NULL, "
                                          "NR_GRUPY INTEGER NOT NULL, GODZINA INTEGER, MINUTA INTEGER, "
                                          "CONSTRAINT PK_GRUPY_CZESTOTLIWOSCI_POZ PRIMARY KEY (ID_POZ))")};
    case 30:
        // User passwords are kept as salted hashes, longer than the old column.
        return {QStringLiteral("alter table UZYTKOWNICY alter HASLO type VARCHAR(128) CHARACTER SET UNICODE_FSS")};
    case 31:
        // The keys and indexes of the base tables, where the database was not made from the shipped script.
        return PoleceniaKluczy();
    case 32:
        // Pages of radio and ZigBit sensors were kept under the sensor's position alone, which two
        // controllers share; they move under controller and position (kluczstron.h). A row whose
        // number is also a paged controller's stays with the controller; of several sensors at one
        // position the first (lowest number) keeps the rows.
        return {QStringLiteral(
            "update STRONY s set s.NR_CZUJNIKA = (select c.NR_CENTRALKI * 1000000 + c.NR_W_CENTRALCE from CZUJNIKI c "
            "where c.NR_CZUJNIKA = (select min(r.NR_CZUJNIKA) from CZUJNIKI r where r.PODLDOCENTRLI = 1 and "
            "r.TYP_CZUJNIKA in (5, 6, 18, 21, 23) and r.NR_W_CENTRALCE = s.NR_CZUJNIKA)) "
            "where s.NR_CZUJNIKA >= 0 and s.NR_CZUJNIKA < 1000000 and exists (select 1 from CZUJNIKI r where "
            "r.PODLDOCENTRLI = 1 and r.TYP_CZUJNIKA in (5, 6, 18, 21, 23) and r.NR_W_CENTRALCE = s.NR_CZUJNIKA) "
            "and not exists (select 1 from CZUJNIKI k where k.PODLDOCENTRLI = 1 and "
            "k.TYP_CZUJNIKA in (7, 12, 13, 14, 19, 22) and k.NR_CENTRALKI = s.NR_CZUJNIKA)")};
    case 33: {
        // The chart reads a sensor's archived readings and alarms by time, walks back to the reading
        // before a moment, and reads the notifications of a sensor's period on every load. Each index is
        // made only when missing, so the step can run again.
        const char* indeksy[][2] = {
            {"ODCZYTY_ARCH_CZAS", "create index ODCZYTY_ARCH_CZAS on ODCZYTY_ARCH (ID_ARCHIWUM, NR_CZUJNIKA, CZAS_ODCZYTU)"},
            {"ODCZYTY_ARCH_CZAS_DESC", "create descending index ODCZYTY_ARCH_CZAS_DESC on ODCZYTY_ARCH (ID_ARCHIWUM, NR_CZUJNIKA, CZAS_ODCZYTU)"},
            {"ALARMY_ARCH_CZAS", "create index ALARMY_ARCH_CZAS on ALARMY_ARCH (ID_ARCHIWUM, NR_CZUJNIKA, CZAS_ALARMU)"},
            {"ALARMY_ARCH_CZAS_DESC", "create descending index ALARMY_ARCH_CZAS_DESC on ALARMY_ARCH (ID_ARCHIWUM, NR_CZUJNIKA, CZAS_ALARMU)"},
            {"REJESTR_POW_CZUJ_DATA", "create index REJESTR_POW_CZUJ_DATA on REJESTR_POW (NR_CZUJNIKA, DATA)"}};
        QStringList w;
        for (const auto& [nazwa, polecenie] : indeksy)
            w << QStringLiteral("execute block as begin if (not exists (select 1 from rdb$indices where rdb$index_name = '%1')) "
                                "then execute statement '%2'; end")
                     .arg(QLatin1String(nazwa), QLatin1String(polecenie));
        return w;
    }
    case 34:
        // The GSM image holds ten phone numbers; the last one had no column and was lost on a save.
        // Added only when missing, so the step may run again on a database that already has it.
        return {QStringLiteral("execute block as begin "
                               "if (not exists(select 1 from rdb$relation_fields where rdb$relation_name = 'GSM_CENTRALEK' "
                               "and rdb$field_name = 'PHONE_9')) then "
                               "execute statement 'alter table GSM_CENTRALEK add PHONE_9 VARCHAR(16)'; end")};
    case 35:
        // STRONY.NR_CZUJNIKA becomes BIGINT before the step (PoszerzKluczStron), and the page files
        // follow the pages that step 32 moved (PrzeniesPlikiStron, after the commit): nothing more here.
        return {};
    case 36:
        // The log of changed readings is made before the step (ZmianyOdczytow::UtworzDziennik).
        return {};
    case 37:
        // The writers fill the log themselves; its triggers go before the step
        // (ZmianyOdczytow::UsunWyzwalacze), the table and its rows stay.
        return {};
    case 38: {
        // Rows a deleted sensor or controller left in the live tables would pass to whoever got its
        // number next. Rows of number 0 are the system's own. The numbering sequences are made before
        // the step and seeded past every number found after these statements (numeracja.h).
        QStringList w;
        for (const char* tabela : {"KONFIG_LICZNIK", "WYSTAPIENIA_ALARMOW", "REJESTR_POW", "DRZWI_RADIO", "WYLACZENIA_PLAN_LOG"})
            w << QStringLiteral("delete from %1 t where t.NR_CZUJNIKA > 0 and not exists (select 1 from CZUJNIKI c where "
                                "c.NR_CZUJNIKA = t.NR_CZUJNIKA)")
                     .arg(QLatin1String(tabela));
        w << QStringLiteral("update WZORCOWANIE w set w.NR_CZUJNIKA_WZORCA = 0 where w.NR_CZUJNIKA_WZORCA > 0 and not exists "
                            "(select 1 from CZUJNIKI c where c.NR_CZUJNIKA = w.NR_CZUJNIKA_WZORCA)");
        for (const char* tabela : {"MOZGCENTRALKI", "GSM_CENTRALEK"})
            w << QStringLiteral("delete from %1 t where t.NR_CENTRALKI > 0 and not exists (select 1 from CENTRALKI c where "
                                "c.NR_CENTRALKI = t.NR_CENTRALKI)")
                     .arg(QLatin1String(tabela));
        // Pages under a sensor key of a controller that is gone, and under a controller's own key
        // that is neither a controller's nor the key of a sensor attached to none.
        w << QStringLiteral("delete from STRONY s where s.NR_CZUJNIKA >= 1000000 and not exists (select 1 from CENTRALKI c "
                            "where c.NR_CENTRALKI = s.NR_CZUJNIKA / 1000000)");
        w << QStringLiteral("delete from STRONY s where s.NR_CZUJNIKA > 0 and s.NR_CZUJNIKA < 1000000 and not exists "
                            "(select 1 from CENTRALKI c where c.NR_CENTRALKI = s.NR_CZUJNIKA) and not exists (select 1 "
                            "from CZUJNIKI k where coalesce(k.NR_CENTRALKI, 0) = 0 and k.NR_W_CENTRALCE = s.NR_CZUJNIKA)");
        return w;
    }
    case 39:
        // Who was told of an open alarm, beside the level it reached (powiadomione.h in the
        // notification engine). The rows open before the step hold none, which reads as every level
        // up to the reached one told. Added only when missing, so the step may run again.
        return {QStringLiteral("execute block as begin "
                               "if (not exists(select 1 from rdb$relation_fields where rdb$relation_name = "
                               "'WYSTAPIENIA_ALARMOW' and rdb$field_name = 'POWIADOMIONE')) then "
                               "execute statement 'alter table WYSTAPIENIA_ALARMOW add POWIADOMIONE VARCHAR(1000)'; end")};
    default:
        return {};
    }
}

int WersjaBazy(PolaczenieBazy& baza) {
    try {
        ZapytanieBazy q(baza.przegladanie(), QStringLiteral("select * from my_strings where value_name = 'DB_VERSION'"));
        q.otworz();
        if (q.eof()) return 1;
        bool ok = false;
        const int v = q.pole(QStringLiteral("value_str")).toString().trimmed().toInt(&ok);
        return ok ? v : 1;
    } catch (const BladBazy&) {
        return 1;
    }
}

namespace {
// One step; on an error it is rolled back and the server's message is handed back (empty: done).
QString krok(PolaczenieBazy& baza, int wersja) {
    TransakcjaBazy& t = baza.edycja();
    try {
        if (wersja == 31) {
            // The clean-up commits table by table in transactions of its own, which must not wait
            // on rows this connection's edit transaction still holds.
            if (t.aktywna()) t.commit();
            UporzadkujWierszeKluczy(baza);
        }
        // Step 32 writes keys of controllers past 2147, which need the wide column.
        if (wersja == 32 || wersja == 35) PoszerzKluczStron(baza);
        if (wersja == 36) {
            // Its triggers on ODCZYTY go in while no transaction of this connection reads the table.
            if (t.aktywna()) t.commit();
            ZmianyOdczytow::UtworzDziennik(baza);
        }
        if (wersja == 37) {
            // Triggers on ODCZYTY go while no transaction of this connection reads the table.
            if (t.aktywna()) t.commit();
            ZmianyOdczytow::UsunWyzwalacze(baza);
        }
        if (wersja == 38) {
            if (t.aktywna()) t.commit();
            UtworzSekwencjeNumerow(baza);
        }
        ZapytanieBazy q(t);
        if (!t.aktywna()) t.start();
        for (const QString& polecenie : PoleceniaKroku(wersja)) {
            q.ustawSql(polecenie);
            q.wykonaj();
        }
        std::vector<std::pair<int, qint64>> pliki;
        if (wersja == 35) pliki = PozycjeIKluczeStron(t);
        if (wersja == 38) UstawNumeryPonadNajwieksze(t);
        q.ustawSql(QStringLiteral("Update MY_STRINGS set VALUE_STR='%1' where VALUE_NAME='DB_VERSION'").arg(wersja));
        q.wykonaj();
        t.commit();
        // Once, with the step: the page files of the sensors whose pages moved under controller and
        // position go the same way, and the system log says what moved.
        for (const auto& [pozycja, klucz] : pliki)
            for (const QString& linia : PrzeniesPlikiStron(pozycja, klucz))
                LogSystem(LiniaLogu(QStringLiteral("Pliki stron: ") + linia));
        return {};
    } catch (const BladBazy& e) {
        t.wycofajPoBledzie();
        return e.komunikat().isEmpty() ? QStringLiteral("?") : e.komunikat();
    }
}

void pokazBladKroku(const QString& blad) { PokazInfo(QStringLiteral("Error while updating database ! ") + blad); }

// The ladder: every step above the stored version, stopping at the first that fails (its message).
QString drabina(PolaczenieBazy& baza) {
    const int v = WersjaBazy(baza);
    for (int n = 2; n <= WersjaSchematu; ++n)
        if (v < n) {
            const QString blad = krok(baza, n);
            if (!blad.isEmpty()) return blad;
        }
    return {};
}

// The upgrade of one program at a time: a row of the process registry beside the database (the
// workstations' table, under a number no workstation gets) inserted by a transaction that is never
// committed. Another program's insert of the same row waits in the engine until this transaction
// ends, and the roll-back at the end leaves nothing behind. The lock is kept out of the main database
// on purpose: a transaction open there for the whole upgrade would keep alive the rows the key step
// deletes, and its primary keys would then refuse them. Without a registry (or with one that cannot
// be written) the database is upgraded without the lock, and the log says why; a wait for the lock
// that ends at the bound of a server's calls is taken up again, however long the other program's
// upgrade lasts, and the log says once that it waits.
//
// On a server the registry lies beside the database: a connection lost while the lock is taken is the
// database's lost server, and a server the database's connection lost is not asked for the lock's
// roll-back (the dropped connection ends the transaction). A program being stopped leaves the check
// unfinished, whatever its waiting call ended with (the stop cancels it).
class BlokadaAktualizacji {
public:
    explicit BlokadaAktualizacji(PolaczenieBazy& baza) : baza_(baza) {
        bool czekaniePowiedziane = false;
        for (;;) {
            try {
                if (!rejestr_.otwarte()) rejestr_.otworz(TDMbazy::NazwaBazyProcesow(baza.nazwa()));
                ZapytanieBazy q(rejestr_.edycja(), QStringLiteral("insert into PROCESY (NR_WEW, IPPROCESU, DATAWPISU, "
                                                                  "ZAMYKANIE, POSTEP) values (-1, 'DB_UPGRADE', null, 0, 0)"));
                q.wykonaj();
                return;
            } catch (const BladBazy& e) {
                Stan stan = ocen(e);
                // A key conflict is how a wait for the other transaction ends at the bound, unless the
                // row stands committed: then no transaction holds it and it never goes away by itself.
                if (stan == Stan::Konflikt) stan = zapisana();
                if (stan == Stan::Czeka) {
                    // On a server a wait for a row ends at the bound of its calls, while an upgrade of
                    // a large database takes longer: the other program still holds the lock.
                    if (!czekaniePowiedziane)
                        LogujSystem(QStringLiteral("Aktualizacja bazy czeka, aż inny program skończy aktualizację"));
                    czekaniePowiedziane = true;
                    rejestr_.edycja().wycofajPoBledzie();
                    continue;
                }
                if (stan == Stan::Inny)
                    LogujSystem(QStringLiteral("Aktualizacja bazy bez blokady innych programów: ") + slowa_);
                zwolnij();
                return;
            }
        }
    }
    ~BlokadaAktualizacji() { zwolnij(); }
    BlokadaAktualizacji(const BlokadaAktualizacji&) = delete;
    BlokadaAktualizacji& operator=(const BlokadaAktualizacji&) = delete;
    void zwolnij() {
        if (!rejestr_.otwarte()) return;
        if (baza_.zdalne() && baza_.utracone()) rejestr_.porzuc();
        rejestr_.edycja().wycofajPoBledzie();
        try {
            rejestr_.zamknij();
        } catch (const BladBazy&) {
        }
    }
    // The engine's words when the lock's connection to the database's server was lost; empty otherwise.
    const QString& utrata() const { return utrata_; }
    // A stop signal came while the lock was being taken: the check goes no further.
    bool zatrzymana() const { return zatrzymana_; }

private:
    enum class Stan { Czeka, Konflikt, Utrata, Zatrzymanie, ZapisanyWiersz, Inny };

    // What a failed call of the lock says; a stop or a lost server is recorded.
    Stan ocen(const BladBazy& e) {
        if (SygnalyZatrzymania::odebrano()) {
            zatrzymana_ = true;
            return Stan::Zatrzymanie;
        }
        if (baza_.zdalne() && (e.utrataPolaczenia() || rejestr_.utracone())) {
            utrata_ = e.komunikat();
            return Stan::Utrata;
        }
        if (trzymana(e)) return Stan::Czeka;
        if (e.kodGds() == isc_unique_key_violation) return Stan::Konflikt;
        slowa_ = e.komunikat();
        return Stan::Inny;
    }
    // After a key conflict: a committed lock row lets the upgrade go on without the lock (as ever);
    // an uncommitted one is still held. A failed look is judged as the insert's failure would be.
    Stan zapisana() {
        try {
            ZapytanieBazy q(rejestr_.przegladanie(), QStringLiteral("select count(*) from PROCESY where NR_WEW = -1"));
            q.otworz();
            const bool jest = !q.eof() && q.pole(0).toInt() > 0;
            q.zamknij();
            rejestr_.przegladanie().commit();
            return jest ? Stan::ZapisanyWiersz : Stan::Czeka;
        } catch (const BladBazy& e) {
            const Stan stan = ocen(e);
            if (stan != Stan::Czeka && stan != Stan::Konflikt) return stan;
            slowa_ = e.komunikat();
            return Stan::Inny;
        }
    }
    // The insert waited for the row of a transaction that did not end in time.
    static bool trzymana(const BladBazy& e) {
        switch (e.kodGds()) {
        case isc_lock_timeout:
        case isc_lock_conflict:
        case isc_deadlock:
        case isc_update_conflict:
            return true;
        default:
            return false;
        }
    }

    PolaczenieBazy& baza_;
    PolaczenieBazy rejestr_;
    QString utrata_;
    // The engine's words of a failure that leaves the upgrade without the lock.
    QString slowa_;
    bool zatrzymana_ = false;
};

// The check met the database's connection lost (a server that stopped answering, a network error, a
// shutdown): what its probes and statements failed with then says nothing of the database. It stops,
// shows nothing and says so; the connection is dropped (on a server, not asked again), so that the
// caller's reopen never waits on it.
bool przerwane(PolaczenieBazy& baza, QString* utrata, const QString& slowa) {
    if (utrata) *utrata = slowa.isEmpty() ? baza.tekstUtraty() : slowa;
    if (baza.otwarte()) baza.porzuc();
    return false;
}
}  // namespace

bool AktualizujBazeDoWersji(PolaczenieBazy& baza, int wersja) {
    const QString blad = krok(baza, wersja);
    if (!blad.isEmpty() && !baza.utracone()) pokazBladKroku(blad);
    return blad.isEmpty();
}

void UstawHakSprawdzenia(HakSprawdzenia hak) { hakSprawdzenia = std::move(hak); }

QStringList BrakiSchematu(PolaczenieBazy& baza) {
    PrzejscieDawne sprawdzenie(baza, false);
    przejscieDawne(sprawdzenie);
    return sprawdzenie.braki();
}

void SprawdzPoprawnoscBazyNowa(PolaczenieBazy& baza) {
    const QString blad = drabina(baza);
    if (!blad.isEmpty() && !baza.utracone()) pokazBladKroku(blad);
}

bool SprawdzPoprawnoscBazy(PolaczenieBazy& baza, QString* utrata) {
    // A whole database at the current version needs nothing, not even the lock. A probe or statement
    // on a connection found lost fails at once, so the check looks at the connection after each part.
    const bool cala = BrakiSchematu(baza).isEmpty() && WersjaBazy(baza) >= WersjaSchematu;
    if (baza.utracone()) return przerwane(baza, utrata, QString());
    if (cala) return true;
    QString blad;
    {
        BlokadaAktualizacji blokada(baza);
        // Stopped: nothing was changed and the connection is sound; the caller ends.
        if (blokada.zatrzymana()) return false;
        if (!blokada.utrata().isEmpty()) return przerwane(baza, utrata, blokada.utrata());
        // What the waiting was for may have been done meanwhile: the database is looked at again. The
        // repair pass runs whenever something it brings is missing, not only on a database without
        // the version table, so a pass cut short is completed at the next start.
        if (!BrakiSchematu(baza).isEmpty() && !baza.utracone()) {
            PrzejscieDawne naprawa(baza, true);
            przejscieDawne(naprawa);
        }
        if (baza.utracone()) return przerwane(baza, utrata, QString());
        etap(baza, EtapSprawdzenia::Drabina);
        blad = drabina(baza);
        if (baza.utracone()) return przerwane(baza, utrata, QString());
    }
    // The box once the next program may go on.
    if (!blad.isEmpty()) pokazBladKroku(blad);
    return true;
}
