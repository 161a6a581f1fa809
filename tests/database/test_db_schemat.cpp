// The shipped database after the start-up check: every table of version 29 with its columns in
// order, their types and null marks, the primary keys, the indexes and the version row. Column
// codes: I integer, BI bigint, TS timestamp, D the domain TYP_ODCZYTY, Vn varchar(n) in UNICODE_FSS, B text
// blob in UNICODE_FSS, F float; "!" marks NOT NULL.
#include "bazatestowa.h"
#include "komunikaty.h"
#include "sprawdzeniebazy.h"

#include <QMap>

namespace {
// Compares real databases, made from the program's own scripts, with a hand-written description of
// their schema and with the values they must store. Each database test makes its files anew
// through the fixture, which also collects the text of message boxes. The main comparison runs the
// start-up check first, reads the schema back as compact strings and matches them with the
// expected list in both directions, so missing and surplus tables both fail. Other tests cover
// stored values, the registry database, the creation of absent files, the storage settings and the
// script splitter, which needs no database.
struct OczekiwanaTabela {
    // Serves as the lookup key into the maps read from the database, so it has to be in the upper
    // case the engine reports.
    const char* nazwa;
    const char* klucz;  // "PK_NAME(COL,COL)" or "" for none
    // Entries are "NAME CODE" split at bare commas and compared by position. A space after a comma
    // would become part of the next entry and make it differ.
    const char* kolumny;
};

// Long column lists are built from adjacent literals that the compiler joins, so each piece but
// the last must end with a comma; without it two columns fuse into one entry. The order of the
// tables is free because they are looked up by name, but the order of columns inside a table
// counts. A schema step that adds a table or column needs its entry here as well.
const OczekiwanaTabela oczekiwane[] = {
    {"CZUJNIKI", "PK_CZUJNIKI(NR_CZUJNIKA)",
     "NR_CZUJNIKA I!,NAZWA V200,TYP_CZUJNIKA I,NR_PORTU I,COILEREJESTRACJA I,ADRESRS485 I,DATA_PRODUKCJI V20,"
     "NUMER_URZADZENIA V20,NUMER_SERYJNY V20,WERSJA_PROGRAMU V20,PODLDOCENTRLI I,NR_CENTRALKI I,AKTYWNY I,"
     "ALARM_T_AKTYWNY I,ALARM_T_MIN D,ALARM_T_MAX D,ALARM_H_AKTYWNY I,ALARM_H_MIN D,ALARM_H_MAX D,OSTATNIA_T D,"
     "OSTATNIA_H D,DATA_OST_ODCZ TS,PREDKOSC_TRANS I,NASTEPNA_REJESTRACJA TS,BLEDNY_ZAPIS I,ALARM1 I,ALARM2 I,"
     "DRZWI I,NR_W_CENTRALCE I,JEDN_TEMP I,JEDN_WILG I,SYGNAL_BATERIA I,NR_SORTOWANIE I,CZAS_ZMIANY_ALARMU TS,"
     "CZAS_TRWANIA_ALARMU I,DATA_REJ_W_CENTR TS,NR_STRONY I,AKTUALNA_STRONA I,ALARM_DRZWI_AKTYWNY I,WZORCOWY I,"
     "CZAS_ZMIANY_ALARMUA2 TS,CZAS_ZMIANY_ALARMUDRZ TS,CZAS_ZMIANY_ALARMUTR TS,WYLACZENIE_START TS,"
     "WYLACZENIE_KONIEC TS,OPIS_WYLACZENIE V200,NAZWA_D1 V100,NAZWA_D2 V100,UZYWA_GRUPY_ADR I,OFSETTEMP I,"
     "OFSETWILG I,PREALARM_T_AKTYWNY I,PREALARM_H_AKTYWNY I,PREALARM_T_MIN D,PREALARM_T_MAX D,PREALARM_H_MIN D,"
     "PREALARM_H_MAX D,CZAS_TRWANIA_PREALARMU I,CZAS_ZMIANY_PREALARMUA1 TS,CZAS_ZMIANY_PREALARMUA2 TS,PREALARM1 I,"
     "PREALARM2 I,DEAD_ALARM_T_AKTYWNY I,DEAD_ALARM_H_AKTYWNY I,DEAD_ALARM_T_MIN D,DEAD_ALARM_T_MAX D,"
     "DEAD_ALARM_H_MIN D,DEAD_ALARM_H_MAX D,CZAS_TRWANIA_DEADALARMU I,CZAS_ZMIANY_DEADALARMUA1 TS,"
     "CZAS_ZMIANY_DEADALARMUA2 TS,DEADALARM1 I,DEADALARM2 I,JEST_WILGOTNOSC I,UZYWA_GRUPY_CZEST I"},
    {"CENTRALKI", "PK_CENTRALKI(NR_CENTRALKI)",
     "NR_CENTRALKI I!,NAZWA V50,TYP_CENTRALKI I,NR_PORTU I,PREDKOSC_TRANS I,ADRESRS485 I,AKTYWNY I,ROZNICA_CZASU I,"
     "NR_SERYJNY I,DATA_OST_KOM TS,WERSJA_SOFT I"},
    {"ODCZYTY", "PK_ODCZYTY(NR_CZUJNIKA,CZAS_ODCZYTU)", "NR_CZUJNIKA I!,CZAS_ODCZYTU TS!,TEMP D,WILGOTNOSC D"},
    {"ALARMY", "PK_ALARMY(NR_CZUJNIKA,CZAS_ALARMU)",
     "NR_CZUJNIKA I!,CZAS_ALARMU TS!,TEMP I,WILGOTNOSC I,DRZWI I,TRANSMISJA I"},
    // The key needs both columns NOT NULL.
    {"DZIURY", "PK_DZIURY(NR_CZUJNIKA,CZAS_ODCZYTU)", "NR_CZUJNIKA I!,CZAS_ODCZYTU TS!,SPRAWDZONE I"},
    {"ARCHIWUM", "PK_ARCHIWUM(ID_ARCHIWUM)", "ID_ARCHIWUM I!,DATA_OD TS,DATA_DO TS"},
    {"CZUJNIKI_ARCH", "",
     "ID_ARCHIWUM I,NR_CZUJNIKA I,NAZWA V200,TYP_CZUJNIKA I,PODLDOCENTRLI I,NR_CENTRALKI I,NR_W_CENTRALCE I,"
     "ALARM_T_MIN D,ALARM_T_MAX D,ALARM_H_MIN D,ALARM_H_MAX D,ALARM_T_AKTYWNY I,ALARM_H_AKTYWNY I,JEDN_TEMP I,"
     "JEDN_WILG I"},
    {"ODCZYTY_ARCH", "",
     "ID_ARCHIWUM I,NR_CZUJNIKA I,CZAS_ODCZYTU TS,TEMP D,WILGOTNOSC D,JEDN_TEMP I,JEDN_WILG I"},
    {"ALARMY_ARCH", "",
     "ID_ARCHIWUM I,NR_CZUJNIKA I,CZAS_ALARMU TS,TEMP I,WILGOTNOSC I,DRZWI I,TRANSMISJA I"},
    {"MOZGCENTRALKI", "", "NR_CENTRALKI I,OBSZAR0 V4000,OBSZAR1 V4000,OBSZAR2 V4000,OBSZAR3 V4000"},
    {"POM", "", "CZAS_ODCZYTU TS,START I,KONIEC I"},
    {"MY_STRINGS", "PK_STRINGS(VALUE_NAME)", "VALUE_NAME V50!,VALUE_STR V100"},
    {"STRONY", "PK_STRONY(NR_CZUJNIKA,NR_STRONY)",
     // The page key is 64 bits wide: a sensor's key is its controller's number times 1000000 plus its position.
     "NR_CZUJNIKA BI!,NR_STRONY I!,CZAS_OD TS,CZAS_DO TS,DATA_SCIAGNIECIA TS,DATA_KONCA_FLASH TS"},
    {"WYDRUKI", "PK_NR_WYD(NR)", "NR I!,NAGLOWEK B,STOPKA B"},
    {"OBSZARYAL", "PK_OBSZARY(NR_CZUJNIKA,CZAS_START)", "NR_CZUJNIKA I!,CZAS_START TS!,CZAS_KONIEC TS,OPIS V500"},
    {"OBSZARYAL_ARCH", "PK_OBSZARY_ARCH(ID_ARCHIWUM,NR_CZUJNIKA,CZAS_START)",
     "ID_ARCHIWUM I!,NR_CZUJNIKA I!,CZAS_START TS!,CZAS_KONIEC TS,OPIS V500"},
    {"SYGNALY", "PK_SYGNALY(NR_CZUJNIKA,CZAS_ODCZYTU)", "NR_CZUJNIKA I!,CZAS_ODCZYTU TS!,SYGNAL I"},
    {"UZYTKOWNICY", "PK_UZYTKOWNICY(NR_UZYTKOWNIKA)",
     "NR_UZYTKOWNIKA I!,IMIE V50,NAZWISKO V50,NAZWA V20,HASLO V128,TYP I,PULPIT B,PULPIT2 B,PULPIT3 B,PULPIT4 B,"
     "PULPIT5 B,PRAWA I"},
    {"ZDARZENIA", "PK_DATA_ZDARZENIA(DATA_ZDARZENIA)", "DATA_ZDARZENIA TS!,ID_ZDARZENIA I,OPIS V100,NR_USERA I"},
    {"KONFIGURACJA", "PK_KONFIGURACJA(NR_KONFIG)",
     "NR_KONFIG I!,ADRESNADAWCY V100,HASLONADAWCY V40,SERWERPOCZTY V100,PORTPOCZTY V40,NRCENTRUMGSM V40,PINGSM V10,"
     "PORTCOMGSM I,BAUDRATEGSM I,CZAS_SERWERA TS,DZIEN_SMS TS,ILESMS_SMS I"},
    {"WZORCOWANIE", "PK_WZORCOWANIE(NR_CZUJNIKA,DATA_WZORCOWANIA)",
     "NR_CZUJNIKA I!,DATA_WZORCOWANIA TS!,DATA_KONIEC TS!,NR_CZUJNIKA_WZORCA I!,NAZWA V100,CZAS_MARTWY I"},
    {"GRUPY_CZUJNIKOW", "PK_GRUPY_CZUJNIKOW(NR_GRUPY)",
     "NR_GRUPY I!,NAZWAGR V100,ROBIC_RAP I,OD_KTOREJ I,ILE_GODZIN I,EMAIL V50,AUTOMAT I"},
    {"CZUJNIKIWGRUPIE", "PK_CZUJNIKIWGR(NR_GRUPY,NR_CZUJNIKA)", "NR_GRUPY I!,NR_CZUJNIKA I!"},
    {"WYSTAPIENIA_ALARMOW", "PK_WYSTAPIENIA(NR_CZUJNIKA,ALARM)",
     "NR_CZUJNIKA I!,ALARM I!,DATA_WYSTAPIENIA TS,POWIADOMIENIE I,POWIADOMGSM I,POWIADOMIONE V1000"},
    {"POZIOMY_ALARMOW", "PK_POZIOMY(NR_POZIOMU)", "NR_POZIOMU I!,NAZWAPOZ V50,OPOZNIENIE I"},
    {"ADRESY_POZIOMY", "PK_ADRESY_POZIOMY(NR_WEW)", "NR_WEW I!,NR_CZUJNIKA I,POZIOM I,ADRESMAIL V50,NUMERGSM V50"},
    {"KSIEGA_HACCP", "PK_HACPP(NR_WEW)",
     "NR_WEW I!,DATA_WPISU TS,WPROWADZIL V150,OPIS V250,USTERKA V150,TYP I,DATA_START TS"},
    {"DOKUMENTY", "PK_DOKUMENTY(NR_DOKUMENTU,ROK_DOKUMENTU)",
     "NR_DOKUMENTU I!,ROK_DOKUMENTU I!,DATA_ZAPISU TS!,ID_USERA I,RAPORT V200,DATA_START TS,DATA_KONIEC TS,"
     "PROJEKT V100,NAZWA_GR V100"},
    {"DOKUMENTY_NRROK", "PK_DOKUMENTYROK(ROK)", "ROK I!,NR I"},
    {"GRUPY_ADRESOW", "PK_GR_ADR_POZIOMY(NR_GRUPY)", "NR_GRUPY I!,NAZWAGR V50,NR_CENTR_ALARM V40"},
    {"ADRESY_W_GR", "PK_ADRESY_GR(NR_GRUPY,NR_ADR)", "NR_GRUPY I!,NR_ADR I!,POZIOM I,ADRESMAIL V50,NUMERGSM V50"},
    {"PLAN_WYL_AL", "PK_PLAN_WYL(NR_WEW)",
     "NR_WEW I!,ID_GRUPY I,AKTYWNY I,DZIENS I,DZIENE I,DATAS TS,DATAE TS,OPIS V200"},
    {"REJESTR_POW", "PK_REJESTR_POW(NR_WEW)",
     "NR_WEW I!,NR_CZUJNIKA I,DATA TS,TYP_WPISU I,ADRESAT V50,POZIOM I,STATUS I"},
    {"WYLACZENIA_PLAN_LOG", "PK_WYL_PLAN(NR_CZUJNIKA,DATAS)", "NR_CZUJNIKA I!,DATAS TS!,DATAE TS,OPIS V200"},
    {"KONFIG_LICZNIK", "PK_KONFIG_LICZNIK(NR_CZUJNIKA)", "NR_CZUJNIKA I!,PRZEL F,JEDN_STALEJ I,JEDN_WYSW I"},
    {"PROCESY", "PK_PROCESY(NR_SER_CZUJNIKA,DATA_START)", "NR_SER_CZUJNIKA I!,DATA_START TS!,DATA_END TS"},
    {"GSM_CENTRALEK", "PK_GSM_CENTRALEK(NR_CENTRALKI)",
     "NR_CENTRALKI I!,PIN V6,CENTRUM V16,MAX_SMS I,ON_GSM I,SMS_PERIOD I,POWER_OFF_INFO I,PHONE_0 V16,PHONE_1 V16,"
     "PHONE_2 V16,PHONE_3 V16,PHONE_4 V16,PHONE_5 V16,PHONE_6 V16,PHONE_7 V16,PHONE_8 V16,TRYB_RAPORTOW I,"
     "START_HOUR I,SMS_RANGE_START I,SMS_RANGE_STOP I,EERAPORT_TEXT V50,SENSOR_OK_TEXT V50,SENSOR_NOK_TEXT V50,"
     "POWER_OFF_TEXT V50,POWER_ON_TEXT V50,ALARM_TEXT V50,SYGNALIZATOR_0 V16,SYGNALIZATOR_1 V16,"
     "CZAS_SYGNALIZATORA I,CZAS_PONOWIENIA I,POWER_FAIL_TEXT V50,POWER_GOOD_TEXT V50,SEND_ALARM_LAN I,"
     "PREALARM_TEXT V50,DEADALARM_TEXT V50,PHONE_9 V16"},
    {"DRZWI_RADIO", "PK_DRZWI_RADIO(NR_CZUJNIKA,CZAS)", "NR_CZUJNIKA I!,CZAS TS!,DRZWI I"},
    {"DOSTAWY", "PK_DOSTAWY(ID_DOSTAWY)",
     "ID_DOSTAWY I!,NR_REJ I,DATA_START TS,DATA_KONIEC TS,NR_DOSTAWY_DRUK I,NR_TRASY I"},
    {"GRUPY_CZESTOTLIWOSCI_NAG", "PK_GRUPY_CZESTOTLIWOSCI_NAG(NR_GRUPY)", "NR_GRUPY I!,NAZWAGR V50"},
    {"GRUPY_CZESTOTLIWOSCI_POZ", "PK_GRUPY_CZESTOTLIWOSCI_POZ(ID_POZ)", "ID_POZ I!,NR_GRUPY I!,GODZINA I,MINUTA I"},
    {"ZMIANY_ODCZYTOW", "PK_ZMIANY_ODCZYTOW(ID)", "ID BI!,NR_CZUJNIKA I,CZAS_OD TS!,CZAS_DO TS!"},
};

// Shared by the tests that need database files. It turns message boxes into data, so a failing
// check can be asserted on instead of waiting for somebody to answer.
class Schemat29 : public BazaTestowa {
protected:
    // The hook is set after the base fixture is ready. It stores the text of a box and answers it
    // with OdpowiedzNie; the kind and the title are ignored here.
    void SetUp() override {
        BazaTestowa::SetUp();
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            okna_ << tekst;
            return OdpowiedzNie;
        });
    }
    // The hook's lambda holds a pointer to this fixture, so it is taken away before the fixture
    // goes; a box shown later would otherwise write into a destroyed object.
    void TearDown() override {
        UstawHakOkien(nullptr);
        BazaTestowa::TearDown();
    }
    // Starts empty for each test, because the test framework builds a new fixture object every
    // time.
    QStringList okna_;
};

// Walks from the expected list to the database, then back from the database to the list, and ends
// with the indexes, the version row and the character set.
TEST_F(Schemat29, ShippedDatabaseAfterTheCheckHasEveryTableOfVersion29) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    // The script alone does not make every table listed above: POZIOMY_ALARMOW, for one, comes
    // from this check. The comparison therefore has to follow it. A step that fails shows a box,
    // which the next line would report.
    SprawdzPoprawnoscBazy(baza);
    EXPECT_TRUE(okna_.isEmpty()) << okna_.join("\n").toStdString();

    const auto kolumny = kolumnyBazy(baza);
    const auto klucze = kluczeBazy(baza);
    // Gathers the names covered by the loop, to be subtracted from the database's own tables
    // afterwards.
    QStringList nazwy;
    for (const auto& t : oczekiwane) {
        nazwy << t.nazwa;
        // The column messages below give just an index; this adds the table's name to them.
        SCOPED_TRACE(t.nazwa);
        // A missing table ends the whole test here, since comparing its columns would yield one
        // failure per column and hide the cause.
        ASSERT_TRUE(kolumny.contains(t.nazwa));
        const QStringList jest = kolumny[t.nazwa].split(',');
        const QStringList ma = QString(t.kolumny).split(',');
        // Runs to the longer of the two lists, and value(i) gives an empty string past the end. If
        // DZIURY had a fourth column, index 3 would compare it with "" and fail. A column inserted
        // in the middle shifts the rest, so the first index reported is the one to look at.
        for (int i = 0; i < std::max(jest.size(), ma.size()); ++i)
            EXPECT_EQ(jest.value(i).toStdString(), ma.value(i).toStdString()) << "column " << i;
        // A table without a primary key is absent from the map and yields an empty string, which
        // matches the "" in entries such as POM.
        EXPECT_EQ(klucze.value(t.nazwa).toStdString(), std::string(t.klucz));
    }
    // The loop above cannot notice a table that nobody listed, so whatever remains after removing
    // the expected names is a failure.
    QStringList nadmiar = kolumny.keys();
    for (const QString& n : nazwy) nadmiar.removeAll(n);
    EXPECT_TRUE(nadmiar.isEmpty()) << nadmiar.join(",").toStdString();

    // The whole list is compared at once, so the alphabetical order matters as well as the
    // content. Indexes behind primary keys do not appear in it; descending ones carry DESC after
    // their columns.
    EXPECT_EQ(indeksyBazy(baza), (QStringList{"ALARMY_ARCH_CZAS(ID_ARCHIWUM,NR_CZUJNIKA,CZAS_ALARMU)",
                                              "ALARMY_ARCH_CZAS_DESC(ID_ARCHIWUM,NR_CZUJNIKA,CZAS_ALARMU) DESC",
                                              "ALARMY_CZAS_DESC(NR_CZUJNIKA,CZAS_ALARMU) DESC",
                                              "DOSTAWY_IDX1(DATA_START,NR_TRASY)",
                                              "ODCZYTY_ARCH_CZAS(ID_ARCHIWUM,NR_CZUJNIKA,CZAS_ODCZYTU)",
                                              "ODCZYTY_ARCH_CZAS_DESC(ID_ARCHIWUM,NR_CZUJNIKA,CZAS_ODCZYTU) DESC",
                                              "ODCZYTY_CZAS_DESC(NR_CZUJNIKA,CZAS_ODCZYTU) DESC",
                                              "REJESTR_POW_CZUJ_DATA(NR_CZUJNIKA,DATA)",
                                              "ZMIANY_ODCZYTOW_CZUJNIK(NR_CZUJNIKA,ID)"}));
    // The version is stored as text, hence the comparison of strings. It is compared with the
    // constant WersjaSchematu, so the expected tables have to keep pace with that constant.
    EXPECT_EQ(wartosc(baza, "select value_str from my_strings where value_name = 'DB_VERSION'").toString(), QString::number(WersjaSchematu));
    // VALUE_NAME is the primary key, so a second DB_VERSION row is impossible; the count shows
    // that no row of another name was left either.
    EXPECT_EQ(wartosc(baza, "select count(*) from my_strings").toInt(), 1);
    // The default character set of the database.
    EXPECT_EQ(wartosc(baza, "select trim(rdb$character_set_name) from rdb$database").toString(), "UNICODE_FSS");
}

// Checks through real inserts what the column types and keys promise: empty values, exact numbers,
// refused duplicates and national letters.
TEST_F(Schemat29, StoredValuesKeepTheirMeaning) {
    PolaczenieBazy baza;
    utworzGlowna(baza);
    SprawdzPoprawnoscBazy(baza);
    // One time stamp serves all the inserts. The three readings do not clash on it because their
    // sensor numbers differ, while the later duplicates rely on it being the same.
    const QDateTime t(QDate(2024, 1, 1), QTime(12, 0));
    // Readings with one value only, and the sentinels stored unchanged.
    for (auto [n, temp, wilg] : {std::tuple{1, QVariant(-100000.0), QVariant()}, std::tuple{2, QVariant(), QVariant(55.5)},
                                 std::tuple{3, QVariant(-500007.0), QVariant(-400000.0)}}) {
        ZapytanieBazy q(baza.edycja(), "insert into odczyty (nr_czujnika,czas_odczytu,temp,wilgotnosc) values (:n,:t,:a,:b)");
        q.ustawParametr("n", n);
        q.ustawParametr("t", t);
        // A default QVariant is stored as NULL, which TEMP and WILGOTNOSC both allow.
        q.ustawParametr("a", temp);
        q.ustawParametr("b", wilg);
        EXPECT_TRUE(WykonajZapis(q)) << n;
    }
    EXPECT_DOUBLE_EQ(wartosc(baza, "select temp from odczyty where nr_czujnika = 1").toDouble(), -100000.0);
    EXPECT_DOUBLE_EQ(wartosc(baza, "select temp from odczyty where nr_czujnika = 3").toDouble(), -500007.0);
    EXPECT_TRUE(wartosc(baza, "select temp from odczyty where nr_czujnika = 2").isNull());
    // The same sensor and time twice: the second reading is refused, not doubled.
    ZapytanieBazy dup(baza.edycja(), "insert into odczyty (nr_czujnika,czas_odczytu,temp) values (1,:t,1)");
    dup.ustawParametr("t", t);
    // Sensor 1 already has a row at this time with temperature -100000. The new value is 1, so the
    // refusal comes from the key on sensor and time, not from equal contents. A refused write is
    // reported as false.
    EXPECT_FALSE(WykonajZapis(dup));
    // Two events with the same time stamp cannot both be stored.
    ZapytanieBazy zd(baza.edycja(), "insert into zdarzenia (data_zdarzenia,id_zdarzenia) values (:t,1)");
    zd.ustawParametr("t", t);
    EXPECT_TRUE(WykonajZapis(zd));
    // The same statement runs again with the same parameter. The key of ZDARZENIA is the time
    // stamp alone, so another ID_ZDARZENIA would not help.
    EXPECT_FALSE(WykonajZapis(zd));
    // Text columns declared without a character set keep Polish letters.
    ZapytanieBazy g(baza.edycja(), "insert into gsm_centralek (nr_centralki, pin, power_fail_text) values (1, :p, :t)");
    // Four letters that take eight bytes in UTF-8, put into a column of six: it fits because the
    // length counts characters, not bytes.
    g.ustawParametr("p", QStringLiteral("żółć"));
    g.ustawParametr("t", QStringLiteral("Zanik zasilania – ŁÓDŹ"));
    // The reads below have no condition and depend on this being the single row, so a failed
    // insert ends the test.
    ASSERT_TRUE(WykonajZapis(g));
    EXPECT_EQ(wartosc(baza, "select pin from gsm_centralek").toString(), QStringLiteral("żółć"));
    EXPECT_EQ(wartosc(baza, "select power_fail_text from gsm_centralek").toString(), QStringLiteral("Zanik zasilania – ŁÓDŹ"));
}

// The registry has a PROCESY table too, with other columns and another key name than the one in
// the main database. It is complete straight from its script; no start-up check runs on it.
TEST_F(Schemat29, RegistryDatabaseShipsWithItsTable) {
    PolaczenieBazy rej;
    Schemat::utworzBaze(rej, polaczenie("datalog.gdb"), Schemat::skryptRejestru());
    EXPECT_EQ(kolumnyBazy(rej).value("PROCESY"), "NR_WEW I!,IPPROCESU V50,DATAWPISU TS,ZAMYKANIE I,POSTEP I");
    EXPECT_EQ(kluczeBazy(rej).value("PROCESY"), "PK_PROCESY_REJESTR(NR_WEW)");
}

// Calls the installer three times: with no files, with both present, and with one removed. The
// returned paths show which files each call made, the main database first.
TEST_F(Schemat29, InstallationCreatesMissingDatabasesOnly) {
    const QStringList pierwsze = Schemat::utworzBrakujaceBazy();
    EXPECT_EQ(pierwsze, (QStringList{sciezka("DATAnew.gdb"), sciezka("datalog.gdb")}));
    EXPECT_TRUE(Schemat::utworzBrakujaceBazy().isEmpty());
    // Removes one file of the two, so the next result must name that file alone and leave the main
    // database untouched.
    QFile::remove(sciezka("datalog.gdb"));
    EXPECT_EQ(Schemat::utworzBrakujaceBazy(), QStringList{sciezka("datalog.gdb")});
    PolaczenieBazy baza;
    baza.otworz(polaczenie("DATAnew.gdb"));
    // A count of 0, rather than an error, shows that the new file already holds the sensor table
    // and that it is empty.
    EXPECT_EQ(wartosc(baza, "select count(*) from czujniki").toInt(), 0);
}

// A reading must survive a power cut: the shipped files write through to the disk. Their header
// names no cache size of its own, so an embedded attachment gets the page cache it asks for.
TEST_F(Schemat29, InstalledDatabasesWriteThroughAndGiveTheAskedPageCache) {
    // Stops the test unless both files were made, since the loop opens each of them.
    ASSERT_EQ(Schemat::utworzBrakujaceBazy().size(), 2);
    for (const char* plik : {Schemat::NazwaBazyGlownej, Schemat::NazwaRejestru}) {
        PolaczenieBazy baza;
        baza.otworz(polaczenie(plik));
        // The monitoring table describes the database as the engine runs it for this attachment,
        // so the page cache read here is the one in effect.
        ZapytanieBazy q(baza.przegladanie(), "select mon$forced_writes, mon$page_buffers, mon$page_size from mon$database");
        q.otworz();
        // A value of 1 means that forced writes are on.
        EXPECT_EQ(q.pole(0).toInt(), 1) << plik;
        EXPECT_EQ(q.pole(1).toInt(), StronyPamieciPodrecznej) << plik;
        // The page size is in bytes and is fixed when the file is created. The cache is counted in
        // pages, so its memory is this size times the number of pages.
        EXPECT_EQ(q.pole(2).toInt(), 16384) << plik;
    }
}

// Works on plain text and so uses no fixture.
TEST(PodzialSkryptu, SplitsAtSemicolonsOutsideQuotesAndComments) {
    // Of the five semicolons, those in the line comment and the block comment are dropped with
    // their comments, the quoted one stays inside its value, and the other two end statements.
    // Results come back trimmed and without the ending semicolon, and the blank tail gives no
    // empty statement.
    EXPECT_EQ(Schemat::podzielSkrypt("-- a; b\ncreate table A (X int);\n/* ; */ insert into A values (';');\n  \n"),
              (QStringList{"create table A (X int)", "insert into A values (';')"}));
    // A last statement without a semicolon is still returned.
    EXPECT_EQ(Schemat::podzielSkrypt("select 1 from rdb$database"), QStringList{"select 1 from rdb$database"});
}
}  // namespace
