// The configuration backup on real embedded databases: the file's layout and protection, a restore
// into another database that gives back every table of the list, the logins after a restore (hashed,
// typed and empty passwords, files of older versions, rows without a password line), the per-table
// rollback, the tables and counts the file cannot impose, line breaks and both decimal separators.
#include "bazatestowa.h"
#include "dmbazy.h"
#include "haslauzytkownikow.h"
#include "kodowanie.h"
#include "kopiakonfiguracji.h"
#include "logowanie.h"
#include "srodowiskookien.h"
#include "wspolne.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {
// Each test gets two copies of the checked database, zrodlo_ to back up from and cel_ to restore
// into. The backup file's path comes from a static method, not from the database, so a backup made
// on zrodlo_ is the file that a restore into cel_ reads. Tests that need odd or old content write
// that file by hand with zapiszPlik, and logins are tried through zaloguj, which opens the
// database anew.
class KopiaKonfiguracji : public BazaTestowa {
protected:
    void SetUp() override {
        // Set before any hash is made. The cost of a PBKDF2 hash grows with its iterations, and
        // these tests compute one for many of the logins they try.
        HaslaUzytkownikow::UstawLiczbeIteracji(1000);
        // The expected texts depend on this locale: the decimal comma in "-19,5" and the day
        // without a leading zero in "4.03.2026". The setting holds for the whole process.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze("zrodlo.gdb");
        kopiujSprawdzonaBaze("cel.gdb");
        // A fatal assertion inside a called function leaves only that function, so SetUp has to
        // ask for itself before it opens copies that may not be there.
        if (HasFatalFailure()) return;
        zrodlo_.otworz(polaczenie("zrodlo.gdb"));
        cel_.otworz(polaczenie("cel.gdb"));
    }
    // Both connections are closed before the base fixture's teardown. A test that logs in has
    // already closed cel_ by then, so it is closed here a second time.
    void TearDown() override {
        zrodlo_.zamknij();
        cel_.zamknij();
        BazaTestowa::TearDown();
    }

    // Runs one write in the editing transaction with parameters bound by name. ASSERT_TRUE returns
    // only from this helper: a refused write fails the test, but the caller still goes on to its
    // next line.
    static void sql(PolaczenieBazy& baza, const QString& tekst, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(baza.edycja(), tekst);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }

    // A configuration with a row in every table of the list.
    void wypelnijZrodlo() {
        // Sensors 1 to 3 get the lower limits -19.5, -20.5 and -21.5, the dates 1 to 3 March, and
        // a name with a line break, so fractions, times and breaks all pass through the file.
        for (int nr = 1; nr <= 3; ++nr)
            sql(zrodlo_,
                "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, alarm_t_min, alarm_t_max, "
                "data_ost_odcz, nr_centralki, nr_w_centralce) values (:nr, :nazwa, 4, 1, :min, 8.25, :czas, 2, :nr)",
                {{"nr", nr},
                 {"nazwa", QString("Komora %1\r\nprzy rampie").arg(nr)},
                 {"min", -18.5 - nr},
                 {"czas", QDateTime(QDate(2026, 3, nr), QTime(14, 5, 9))}});
        // The date is at midnight on purpose: the file then holds the day alone, "4.03.2026",
        // which the first test looks for.
        sql(zrodlo_, "insert into centralki (nr_centralki, nazwa, typ_centralki, nr_seryjny, data_ost_kom) "
                     "values (2, 'Hala B', 7, 123456, '2026-03-04 00:00:00')");
        sql(zrodlo_, "insert into adresy_poziomy (nr_wew, nr_czujnika, poziom, adresmail, numergsm) "
                     "values (1, 2, 1, 'kierownik@chlodnia.pl', '+48600100200')");
        sql(zrodlo_, "insert into grupy_czujnikow (nr_grupy, nazwagr, robic_rap, od_ktorej, ile_godzin, email, automat) "
                     "values (3, 'Mroźnie', 1, 6, 24, 'raporty@chlodnia.pl', 0)");
        // The two rows share group 3 and differ only in the sensor, so a row of this table is
        // identified by both columns together; the file gives it ile_klucz4=2.
        sql(zrodlo_, "insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (3, 1)");
        sql(zrodlo_, "insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (3, 2)");
        sql(zrodlo_, "insert into dokumenty (nr_dokumentu, rok_dokumentu, data_zapisu, id_usera, raport, data_start, "
                     "data_koniec, projekt, nazwa_gr) values (7, 2026, '2026-02-01 08:30:00', 1, 'Raport dzienny', "
                     "'2026-01-31 00:00:00', '2026-02-01 00:00:00', 'p.qvp', 'Mroźnie')");
        sql(zrodlo_, "insert into dokumenty_nrrok (rok, nr) values (2026, 7)");
        // An update, not an insert: the copied database already holds the row of this table.
        sql(zrodlo_, "update konfiguracja set adresnadawcy = 'alarm@chlodnia.pl', haslonadawcy = 'smtp-haslo', "
                     "serwerpoczty = 'smtp.chlodnia.pl', portpoczty = '465'");
        sql(zrodlo_, "insert into wydruki (nr, naglowek, stopka) values (1, :n, :s)",
            {{"n", QString("Chłodnia Północ\r\nul. Mroźna 5")}, {"s", QString("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                                                               "\\f0 Strona\\par Podpis: \\'b3\\u380?}")}});
        uzytkownik(2, "jan", "Tajne1");                              // kept as typed by an older version
        uzytkownik(3, "ewa", HaslaUzytkownikow::Skrot("Sekret 9"));  // a hash
    }
    // The password goes in exactly as given, with no hashing here, so the caller decides whether
    // the row holds a typed password or a hash. The pulpit text has two lines and no break after
    // the second, which shows the break that the backup adds.
    void uzytkownik(int nr, const QString& nazwa, const QVariant& haslo) {
        sql(zrodlo_, "insert into uzytkownicy (nr_uzytkownika, nazwa, haslo, imie, nazwisko, typ, prawa, pulpit) "
                     "values (:nr, :nazwa, :haslo, 'Imię', 'Nazwisko', 1, 0, :pulpit)",
            {{"nr", nr}, {"nazwa", nazwa}, {"haslo", haslo}, {"pulpit", QString("czujnik=1\r\nczujnik=2")}});
    }

    // Decodes the file as Windows-1250, so it suits only files without the UTF-8 mark. A file that
    // cannot be opened gives an empty text, which then fails the comparisons on its content.
    QString plik() const {
        QFile f(TKopiaKonfiguracji::SciezkaPliku());
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zCp1250(f.readAll()) : QString();
    }
    // Makes the data folder first, because a test may write its file without having run a backup.
    // The text is encoded in Windows-1250 with no mark in front, the form of an old file, and
    // replaces whatever was there.
    void zapiszPlik(const QString& tekst) {
        QDir().mkpath(sciezka("data"));
        QFile f(TKopiaKonfiguracji::SciezkaPliku());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(Kodowanie::naCp1250(tekst));
    }

    // The number of the user who logs in with this name and password on a database, or -1.
    int zaloguj(const QString& baza, const QString& nazwa, const QString& haslo) {
        // Uses the login window's own check without showing the window, over a separate connection
        // to the named file. The first check is an EXPECT because a function that returns a value
        // cannot use ASSERT.
        TDMbazy dm;
        EXPECT_EQ(dm.UstawBaze(polaczenie(baza)), 0);
        TFKontrolaDostepu okno(&dm);
        okno.EditUzytkownik->setText(nazwa);
        okno.EditHaslo->setText(haslo);
        return okno.SprawdzUzytkownika();
    }

    // Every row of a table, one text a row: the columns by name, NULL as "-".
    static QStringList wiersze(PolaczenieBazy& baza, const QString& tabela) {
        QStringList w;
        // Ordering by the first two columns gives a fixed order even where the first one repeats,
        // as in CZUJNIKIWGRUPIE, so rows of two databases can be compared by position.
        ZapytanieBazy q(baza.przegladanie(), "select * from " + tabela + " order by 1, 2");
        for (q.otworz(); !q.eof(); q.nastepny()) {
            QStringList pola;
            for (int i = 0; i < q.liczbaPol(); ++i) {
                const QVariant v = q.pole(i);
                // Dates are written in ISO form, so the Polish locale set in SetUp does not affect
                // the comparison.
                QString t = v.isNull() ? "-" : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate)
                                                                                   : v.toString();
                // A password that is not in hash form gets "jawne:" in front, so a failed
                // comparison shows at once which side holds a typed one.
                if (q.nazwaPola(i) == "HASLO" && !v.isNull() && !HaslaUzytkownikow::JestSkrotem(t)) t = "jawne:" + t;
                pola << q.nazwaPola(i) + "=" + t;
            }
            w << pola.join('|');
        }
        q.zamknij();
        // Ends the read transaction, so that the next call does not go on reading in one begun
        // before a restore.
        baza.przegladanie().commit();
        return w;
    }
    static QString pole(const QString& wiersz, const QString& nazwa) {
        for (const QString& p : wiersz.split('|'))
            if (p.startsWith(nazwa + "=")) return p.mid(nazwa.size() + 1);
        return "?";
    }

    PolaczenieBazy zrodlo_;
    PolaczenieBazy cel_;
};

TEST_F(KopiaKonfiguracji, ThreeSensorsAreListedInOptionsAndWrittenAsSectionsOwnerOnly) {
    wypelnijZrodlo();
    TKopiaKonfiguracji kopia(zrodlo_);
    kopia.ZapiszKonfiguracje();
    const QString t = plik();
    // The options section comes first and describes each table by its position in the list: its
    // name, its number of rows and its number of key columns. The rows follow in sections named by
    // table and row, counted from 1, so three sensors give CZUJNIKI1 to CZUJNIKI3.
    ASSERT_TRUE(t.startsWith("[opcje]\r\nileTabel=11\r\nNAZWA1=CZUJNIKI\r\nilosc1=3\r\nile_klucz1=1\r\n"
                             "NAZWA2=CENTRALKI\r\n"))
        << t.left(200).toStdString();
    EXPECT_TRUE(t.contains("NAZWA4=CZUJNIKIWGRUPIE\r\nilosc4=2\r\nile_klucz4=2\r\n"));
    EXPECT_TRUE(t.contains("[CZUJNIKI1]\r\nNR_CZUJNIKA=1\r\nNAZWA=Komora 1##przy rampie\r\n"));
    EXPECT_TRUE(t.contains("[CZUJNIKI3]\r\n"));
    EXPECT_FALSE(t.contains("[CZUJNIKI4]"));
    // Regional formats: decimal comma, short date and long time, a midnight without its time.
    EXPECT_TRUE(t.contains("ALARM_T_MIN=-19,5\r\n"));
    EXPECT_TRUE(t.contains("DATA_OST_ODCZ=1.03.2026 14:05:09\r\n"));
    EXPECT_TRUE(t.contains("DATA_OST_KOM=4.03.2026\r\n"));
    // A memo ends each line with a break; rich text comes as its plain text.
    EXPECT_TRUE(t.contains("PULPIT=czujnik=1##czujnik=2##\r\n"));
    EXPECT_TRUE(t.contains(QString("STOPKA=Strona##Podpis: łż##\r\n"))) << t.toStdString();
    // Passwords: none readable; the hash as it is.
    EXPECT_FALSE(t.contains("Tajne1"));
    EXPECT_TRUE(t.contains("HASLO=pbkdf2-sha256$"));
    EXPECT_TRUE(t.contains("HASLONADAWCY=smtp-haslo\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(TKopiaKonfiguracji::SciezkaPliku()).constData(), &st), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner and nothing for the
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(KopiaKonfiguracji, RestoreIntoAnotherDatabaseGivesBackEveryTableOfTheList) {
    wypelnijZrodlo();
    TKopiaKonfiguracji(zrodlo_).ZapiszKonfiguracje();
    TKopiaKonfiguracji kopia(cel_);
    QStringList kolejnosc;
    // Both hooks count the sensors in the target when they are called. The counts 0 and 3 show
    // that the first runs before anything is written and the second after the rows are in, and the
    // list of two entries that each runs once.
    kopia.przedPrzywroceniem = [&] {
        kolejnosc << "wstrzymaj:" + QString::number(wiersze(cel_, "CZUJNIKI").size());
    };
    kopia.poPrzywroceniu = [&] { kolejnosc << "wznow:" + QString::number(wiersze(cel_, "CZUJNIKI").size()); };
    EXPECT_EQ(kopia.PrzywrocKonfiguracje(), QStringList());
    EXPECT_EQ(kolejnosc, QStringList({"wstrzymaj:0", "wznow:3"}));

    for (const auto& t : TKopiaKonfiguracji::ListaTabel()) {
        const QStringList a = wiersze(zrodlo_, t.nazwa);
        const QStringList b = wiersze(cel_, t.nazwa);
        ASSERT_EQ(a.size(), b.size()) << t.nazwa.toStdString();
        for (int r = 0; r < a.size(); ++r) {
            // The rows were joined with "|", so this comparison relies on no value in the test
            // data containing that character.
            const QStringList pa = a[r].split('|'), pb = b[r].split('|');
            ASSERT_EQ(pa.size(), pb.size());
            for (int j = 0; j < pa.size(); ++j) {
                // Everything after the first "=" is the value; the pulpit text has "=" of its own
                // ("czujnik=1") and must stay whole.
                const QString va = pa[j].section('=', 1), vb = pb[j].section('=', 1);
                if (va == "-") {
                    // NULL is not kept: it comes back as 0, the zero date or empty text.
                    EXPECT_TRUE(vb == "-" || vb == "0" || vb == "" || vb == "1899-12-30T00:00:00")
                        << t.nazwa.toStdString() << " " << pa[j].toStdString() << " -> " << vb.toStdString();
                } else if (pa[j].startsWith("PULPIT") || pa[j].startsWith("NAGLOWEK")) {
                    // Memos end with a line break.
                    EXPECT_EQ(vb, va.endsWith("\r\n") || va.isEmpty() ? va : va + "\r\n") << pa[j].toStdString();
                } else if (pa[j].startsWith("STOPKA")) {
                    // Rich text does not come back as such: the target gets the plain text that
                    // the file holds, with its ending break.
                    EXPECT_EQ(vb, QString("Strona\r\nPodpis: łż\r\n"));
                } else {
                    EXPECT_EQ(pa[j], pb[j]) << t.nazwa.toStdString();
                }
            }
        }
    }
    // A second restore updates every row in place and inserts none.
    EXPECT_EQ(kopia.PrzywrocKonfiguracje(), QStringList());
    EXPECT_EQ(wiersze(cel_, "CZUJNIKI").size(), 3);
    // Still two rows: with group 3 in both, the second restore has to match on the sensor as well
    // to find each of them.
    EXPECT_EQ(wiersze(cel_, "CZUJNIKIWGRUPIE").size(), 2);
}

TEST_F(KopiaKonfiguracji, EveryUserLogsInWithOwnPasswordAndNoOtherAfterRestore) {
    wypelnijZrodlo();
    TKopiaKonfiguracji(zrodlo_).ZapiszKonfiguracje();
    // An older version's file keeps a password as typed, scrambled, in its HASLO line.
    QString t = plik();
    // The row is added as number 9, past the last user that the backup wrote. The numbers in
    // between have no section and are skipped.
    t += "[UZYTKOWNICY9]\r\nNR_UZYTKOWNIKA=4\r\nNAZWA=ola\r\nHASLO=" + ZakodujHaslo("Stare#7") + "\r\nTYP=1\r\n";
    // Users are the tenth table of the list. Their count has to reach 9, or the added section
    // would lie outside the rows that are read.
    t.replace(QRegularExpression("ilosc10=\\d+"), "ilosc10=9");
    zapiszPlik(t);
    ASSERT_EQ(TKopiaKonfiguracji(cel_).PrzywrocKonfiguracje(), QStringList());
    // The logins below open cel.gdb over a connection of their own, so this one is closed first.
    cel_.zamknij();

    // Only the exact password gives the user's number. The refused ones are the empty text,
    // another user's password, a different letter case ("tajne1") and a beginning of the right one
    // ("Stare" for "Stare#7").
    struct Przypadek {
        const char* nazwa;
        const char* haslo;
        int wynik;
    } przypadki[] = {
        {"jan", "Tajne1", 2}, {"jan", "", -1},     {"jan", "Sekret 9", -1}, {"jan", "tajne1", -1},
        {"ewa", "Sekret 9", 3}, {"ewa", "", -1},   {"ewa", "Tajne1", -1},   {"ola", "Stare#7", 4},
        {"ola", "", -1},      {"ola", "Stare", -1},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(zaloguj("cel.gdb", p.nazwa, p.haslo), p.wynik) << p.nazwa << " / " << p.haslo;
}

TEST_F(KopiaKonfiguracji, UserRowWithoutPasswordLineNeverOpensWithEmptyPassword) {
    wypelnijZrodlo();
    // The target already holds user 3 with its own password.
    sql(cel_, "insert into uzytkownicy (nr_uzytkownika, nazwa, haslo, typ) values (3, 'ewa', :h, 1)",
        {{"h", HaslaUzytkownikow::Skrot("Nowe 1")}});
    // Neither row has a HASLO line. User 3 exists and is updated, keeping the password already in
    // the target; user 6 is new and gets no password that an empty or blank entry would match.
    zapiszPlik("[opcje]\r\nileTabel=1\r\nNAZWA1=UZYTKOWNICY\r\nilosc1=2\r\nile_klucz1=1\r\n"
               "[UZYTKOWNICY1]\r\nNR_UZYTKOWNIKA=3\r\nNAZWA=ewa\r\nTYP=1\r\n"
               "[UZYTKOWNICY2]\r\nNR_UZYTKOWNIKA=6\r\nNAZWA=nowy\r\nTYP=1\r\n");
    // A missing password line does not count as a failure of the table, so the list of failed
    // tables stays empty.
    ASSERT_EQ(TKopiaKonfiguracji(cel_).PrzywrocKonfiguracje(), QStringList());
    cel_.zamknij();
    EXPECT_EQ(zaloguj("cel.gdb", "ewa", "Nowe 1"), 3);
    EXPECT_EQ(zaloguj("cel.gdb", "ewa", ""), -1);
    EXPECT_EQ(zaloguj("cel.gdb", "nowy", ""), -1);
    EXPECT_EQ(zaloguj("cel.gdb", "nowy", " "), -1);
}

TEST_F(KopiaKonfiguracji, RejectedRowRollsBackItsTableOnlyAndOtherTablesGoOn) {
    // The target holds the pairs 2025/40 and 2026/12 while the file brings 2025/41 and 2026/3, so
    // no row of the file matches an existing one on both columns.
    sql(cel_, "insert into dokumenty_nrrok (rok, nr) values (2025, 40)");
    sql(cel_, "insert into dokumenty_nrrok (rok, nr) values (2026, 12)");
    // 2025 would be new; 2026 exists with another NR, so its insert hits the key of ROK.
    zapiszPlik("[opcje]\r\nileTabel=2\r\nNAZWA1=DOKUMENTY_NRROK\r\nilosc1=2\r\nile_klucz1=2\r\n"
               "NAZWA2=POZIOMY_ALARMOW\r\nilosc2=1\r\nile_klucz2=1\r\n"
               "[DOKUMENTY_NRROK1]\r\nROK=2025\r\nNR=41\r\n[DOKUMENTY_NRROK2]\r\nROK=2026\r\nNR=3\r\n"
               "[POZIOMY_ALARMOW1]\r\nNR_POZIOMU=9\r\nNAZWAPOZ=Nocny\r\nOPOZNIENIE=15\r\n");
    // The result names the tables that were not restored. The second table follows the rejected
    // one in the file and is still written, as the last check shows.
    EXPECT_EQ(TKopiaKonfiguracji(cel_).PrzywrocKonfiguracje(), QStringList({"DOKUMENTY_NRROK"}));
    EXPECT_EQ(WierszeZapytania(cel_.przegladanie(), "select rok, nr from dokumenty_nrrok order by rok"),
              QStringList({"2025/40", "2026/12"}));
    EXPECT_EQ(wartosc(cel_, "select nazwapoz from poziomy_alarmow where nr_poziomu = 9"), "Nocny");
}

TEST_F(KopiaKonfiguracji, FileCannotNameOtherTablesAndMissingSectionsAreSkipped) {
    // ODCZYTY is a real table, but not one of the list. Its row count is taken before the restore
    // to show that the file's row for it was not added.
    const int odczytyPrzed = wartosc(cel_, "select count(*) from odczyty").toInt();
    // The names are matched against the list as whole texts and without regard to letter case:
    // "czujniki" is accepted, while a listed name with more text after it is refused. Of the five
    // rows announced for it only 2 and 4 have sections, and the others are passed over.
    zapiszPlik("[opcje]\r\nileTabel=3\r\nNAZWA1=ODCZYTY\r\nilosc1=1\r\nile_klucz1=2\r\n"
               "NAZWA2=CZUJNIKI; delete from CENTRALKI\r\nilosc2=1\r\nile_klucz2=1\r\n"
               "NAZWA3=czujniki\r\nilosc3=5\r\nile_klucz3=1\r\n"
               "[ODCZYTY1]\r\nNR_CZUJNIKA=1\r\nCZAS_ODCZYTU=01.03.2026 10:00:00\r\nTEMP=5\r\n"
               "[CZUJNIKI2]\r\nNR_CZUJNIKA=12\r\nNAZWA=Linia##druga\nnie\r\nALARM_T_MIN=-18.25\r\nALARM_T_MAX=4,75\r\n"
               "NR_CENTRALKI=x\r\n"
               "[czujniki4]\r\nNR_CZUJNIKA=14\r\nDATA_OST_ODCZ=05.03.2026 23:59:58\r\n");
    // Refused names come back exactly as the file spells them; the missing sections of "czujniki"
    // are not reported.
    EXPECT_EQ(TKopiaKonfiguracji(cel_).PrzywrocKonfiguracje(),
              QStringList({"ODCZYTY", "CZUJNIKI; delete from CENTRALKI"}));
    EXPECT_EQ(wartosc(cel_, "select count(*) from odczyty").toInt(), odczytyPrzed);
    // In row 12 the stray line "nie" has no "=" and is ignored, both "-18.25" and "4,75" are read
    // as fractions, and "x" in a number column becomes 0. Columns that the file leaves out read
    // back as empty text, 0 or the zero date 1899-12-30.
    EXPECT_EQ(WierszeZapytania(cel_.przegladanie(),
                               "select nr_czujnika, nazwa, alarm_t_min, alarm_t_max, nr_centralki, data_ost_odcz "
                               "from czujniki order by 1",
                               "yyyy-MM-dd hh:mm:ss"),
              QStringList({"12/Linia\r\ndruga/-18.25/4.75/0/1899-12-30 00:00:00",
                           "14//0/0/0/2026-03-05 23:59:58"}));
}

TEST_F(KopiaKonfiguracji, FailedBackupLeavesThePreviousFile) {
    wypelnijZrodlo();
    TKopiaKonfiguracji(zrodlo_).ZapiszKonfiguracje();
    const QString przed = plik();
    // With one table of the list gone the backup cannot finish and throws. The file must not be
    // touched before all the data has been gathered, or the earlier backup would be lost here.
    sql(zrodlo_, "drop table WYDRUKI");
    EXPECT_ANY_THROW(TKopiaKonfiguracji(zrodlo_).ZapiszKonfiguracje());
    EXPECT_EQ(plik(), przed);
}

// Every character the database holds comes back: a configuration with characters outside Windows-1250
// is written in UTF-8 behind a first line that marks it, and restores unchanged; one without them keeps
// the old form, and an old file (Windows-1250) restores as it always did.
TEST_F(KopiaKonfiguracji, CharactersOutsideWindows1250ComeBack) {
    // The Cyrillic letters and "№" do not exist in Windows-1250, while "€", "ł" and "ź" do. This
    // one name is enough to move the whole file to UTF-8, the second sensor's name included.
    const QString nazwa = QString::fromUtf8("Камера №5 €");
    sql(zrodlo_, "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny) values (1, :n, 4, 1)", {{"n", nazwa}});
    sql(zrodlo_, "insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny) values (2, 'Mroźnia ł€', 4, 1)");
    TKopiaKonfiguracji(zrodlo_).ZapiszKonfiguracje();
    QFile f(TKopiaKonfiguracji::SciezkaPliku());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as raw bytes, since plik() would decode UTF-8 content as Windows-1250.
    const QByteArray bajty = f.readAll();
    f.close();
    EXPECT_TRUE(bajty.startsWith("; UTF-8\r\n[opcje]\r\n")) << bajty.left(40).toStdString();
    ASSERT_EQ(TKopiaKonfiguracji(cel_).PrzywrocKonfiguracje(), QStringList());
    EXPECT_EQ(WierszeZapytania(cel_.przegladanie(), "select nazwa from czujniki order by nr_czujnika"),
              QStringList({nazwa, QString::fromUtf8("Mroźnia ł€")}));

    // Without such characters the file is Windows-1250 as before, and reads back so.
    sql(zrodlo_, "delete from czujniki where nr_czujnika = 1");
    TKopiaKonfiguracji(zrodlo_).ZapiszKonfiguracje();
    EXPECT_TRUE(plik().startsWith("[opcje]\r\n"));
    EXPECT_TRUE(plik().contains(QString::fromUtf8("NAZWA=Mroźnia ł€\r\n")));
    // The target still holds the sensors of the first restore; emptied, it can only show what the
    // new file brings.
    sql(cel_, "delete from czujniki");
    ASSERT_EQ(TKopiaKonfiguracji(cel_).PrzywrocKonfiguracje(), QStringList());
    EXPECT_EQ(WierszeZapytania(cel_.przegladanie(), "select nazwa from czujniki"), QStringList({QString::fromUtf8("Mroźnia ł€")}));
}

TEST(KonceLinii, EveryLineBreakBecomesTwoHashesAndHashesComeBackAsCrLf) {
    // The middle column is both what the first text turns into and what the way back starts from.
    // A "\r\n" counts as one break, but "\n\r" as two. The marks are not escaped, so "##" typed in
    // a text comes back as a break: "x##y" returns as two lines.
    const struct {
        const char* tekst;
        const char* zapis;
        const char* odczyt;
    } przypadki[] = {
        {"a\r\nb", "a##b", "a\r\nb"}, {"a\nb", "a##b", "a\r\nb"},       {"a\rb", "a##b", "a\r\nb"},
        {"a\r\n\r\n", "a####", "a\r\n\r\n"}, {"x##y", "x##y", "x\r\ny"}, {"", "", ""},
        {"\n\r", "####", "\r\n\r\n"},
    };
    for (const auto& p : przypadki) {
        EXPECT_EQ(TKopiaKonfiguracji::ZamienKonceLinii(p.tekst), QString(p.zapis)) << p.tekst;
        EXPECT_EQ(TKopiaKonfiguracji::PrzywrocKonceLinii(p.zapis), QString(p.odczyt)) << p.zapis;
    }
}
}  // namespace
