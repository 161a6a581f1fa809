// Settings files: case-blind names, defaults, in-place writes that keep every other line, and the
// Windows-1250 / UTF-8 encodings; the program folder's case-blind file look-up; day conversion.

#include "folderprogramu.h"
#include "kodowanie.h"
#include "plikini.h"
#include "tymczasowyfolder.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(PlikIni, CzytaBezWzgleduNaWielkoscIDomyslne) {
    TymczasowyFolder folder;
    // The byte \xB3 is "ł" in Windows-1250 and does not form valid UTF-8 here, so the name read
    // further down also checks the choice of encoding. The spaces around "=" in the readinterval
    // line must not end up in the key or its value.
    folder.zapisz("ustawienia.ini",
                  "; komentarz\r\n[Parametry]\r\nIleSleep=7\r\nreadinterval = 300\r\nZly=abc\r\nNazwa=Ch\xB3odnia 1\r\n"
                  "Przel=1\r\nPrzel2=2\r\n[Inna]\r\nIleSleep=99\r\n");
    PlikIni ini("USTAWIENIA.INI");  // found without regard to case
    EXPECT_EQ(ini.czytajInt("parametry", "ILESLEEP", 5), 7);
    EXPECT_EQ(ini.czytajInt("Parametry", "ReadInterval", 500), 300);
    EXPECT_EQ(ini.czytajInt("Parametry", "Zly", 42), 42);          // bad number: default
    EXPECT_EQ(ini.czytajInt("Parametry", "Brak", 13), 13);         // missing key: default
    EXPECT_EQ(ini.czytajInt("Brak", "IleSleep", 5), 5);            // missing section
    EXPECT_EQ(ini.czytajTekst("Parametry", "Nazwa", ""), QString::fromUtf8("Chłodnia 1"));
    EXPECT_TRUE(ini.czytajPrzelacznik("Parametry", "Przel", false));
    EXPECT_FALSE(ini.czytajPrzelacznik("Parametry", "Przel2", true));  // on only when it equals 1
    // IleSleep stands in both sections, 7 in the first and 99 here, so a look-up that ignored the
    // section would fail one of the two reads.
    EXPECT_EQ(ini.czytajInt("Inna", "IleSleep", 0), 99);
    // Six keys: the comment line is not counted, nor is the IleSleep of the other section.
    EXPECT_EQ(ini.klucze("PARAMETRY").size(), 6);
}

TEST(PlikIni, CzytaUtf8) {
    TymczasowyFolder folder;
    folder.zapisz("a.ini", QString::fromUtf8("[S]\nK=żółw\n").toUtf8());
    EXPECT_EQ(PlikIni("a.ini").czytajTekst("S", "K", ""), QString::fromUtf8("żółw"));
    // The byte order mark sits directly before the bracket; unless it is skipped, the line does
    // not start as a section and K reads as the default.
    folder.zapisz("b.ini", "\xEF\xBB\xBF[S]\nK=x\n");
    EXPECT_EQ(PlikIni("b.ini").czytajTekst("S", "K", ""), "x");
}

TEST(PlikIni, ZapisZmieniaJedenKluczIZachowujeResztę) {
    TymczasowyFolder folder;
    folder.zapisz("Kerrowin.ini", "[Parametry]\r\n; uwaga\r\nA=1\r\nObcy=zostaje\r\n\r\n[Kolory]\r\nTlo=5\r\n");
    PlikIni ini("Kerrowin.ini");
    ASSERT_TRUE(ini.zapiszInt("PARAMETRY", "a", 2));
    ASSERT_TRUE(ini.zapiszTekst("Parametry", "Nowy", QString::fromUtf8("ąę")));
    ASSERT_TRUE(ini.zapiszTekst("Opcje", "IsArchive", "1"));
    // The replaced line takes the caller's spelling of the key (A becomes a), while the section
    // header keeps the file's own. The new key goes after the last filled line of its section,
    // before the blank one, and a new section is appended after a blank line. The text "ąę" is
    // written as the Windows-1250 bytes B9 EA.
    EXPECT_EQ(folder.czytaj("Kerrowin.ini"),
              QByteArray("[Parametry]\r\n; uwaga\r\na=2\r\nObcy=zostaje\r\nNowy=\xB9\xEA\r\n\r\n[Kolory]\r\nTlo=5\r\n\r\n"
                         "[Opcje]\r\nIsArchive=1\r\n"));
    ASSERT_TRUE(ini.usunKlucz("parametry", "OBCY"));
    EXPECT_FALSE(ini.maKlucz("Parametry", "Obcy"));
    EXPECT_EQ(ini.czytajInt("Kolory", "Tlo", 0), 5);
}

TEST(PlikIni, BrakPlikuTworzyGoPrzyZapisie) {
    TymczasowyFolder folder;
    PlikIni ini("naprawa.ini");
    EXPECT_EQ(ini.czytajInt("Opcje", "sound", 1), 1);
    ASSERT_TRUE(ini.zapiszInt("Opcje", "sound", 0));
    // In a new file the first section has no blank line before it.
    EXPECT_EQ(folder.czytaj("naprawa.ini"), QByteArray("[Opcje]\r\nsound=0\r\n"));
}

TEST(FolderProgramu, NazwyZUkosnikamiIWielkosciaLiter) {
    TymczasowyFolder folder;
    QDir().mkpath(folder.plik("Data/Sub"));
    folder.zapisz("Data/Sub/Plik.TXT", "x");
    EXPECT_EQ(FolderProgramu::plik("data\\sub\\plik.txt"), folder.plik("Data/Sub/Plik.TXT"));
    // The part of the path that exists takes its spelling from the disk (DATA becomes Data); from
    // the first missing name on, it stays as given.
    EXPECT_EQ(FolderProgramu::plik("DATA/brak/x.txt"), folder.plik("Data/brak/x.txt"));
    // A path with a drive letter loses the letter and stays absolute, so it is not placed under
    // the program folder.
    EXPECT_EQ(FolderProgramu::plik("c:\\tmp\\a.txt"), "/tmp/a.txt");
}

TEST(Kodowanie, Cp1250WObieStrony) {
    const QString t = QString::fromUtf8("ĄąĆćĘęŁłŃńÓóŚśŹźŻż €");
    EXPECT_EQ(Kodowanie::zCp1250(Kodowanie::naCp1250(t)), t);
    EXPECT_EQ(Kodowanie::naCp1250(QString::fromUtf8("ł")), QByteArray("\xB3"));
    EXPECT_TRUE(Kodowanie::mozliwyWCp1250(t));
    EXPECT_FALSE(Kodowanie::mozliwyWCp1250(QString::fromUtf8("日本")));
    // These two bytes are not valid UTF-8, so they are read as Windows-1250.
    EXPECT_EQ(Kodowanie::zPliku("\xB3\xF3"), QString::fromUtf8("łó"));
}

TEST(CzasDni, PrzeliczenieDokladne) {
    // The last second of a leap day is a fraction of 86399/86400, which a double cannot hold
    // exactly, so the way back has to round to the same second.
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 59));
    const double d = CzasDni::naDni(t);
    EXPECT_EQ(CzasDni::zDni(d), t);
    EXPECT_DOUBLE_EQ(CzasDni::naDni(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // Day 0 is 30 December 1899: 1 January 1900 is two days later and noon adds a half.
    EXPECT_DOUBLE_EQ(CzasDni::naDni(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_EQ(CzasDni::zDni(2.5), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    // 1440 steps of one minute land exactly on the next day.
    QDateTime m(QDate(2026, 1, 1), QTime(0, 0));
    EXPECT_EQ(CzasDni::zDni(CzasDni::naDni(m) + 1440 * (1.0 / 1440)), m.addDays(1));
}

TEST(Zegar, UstawianyWTestach) {
    const QDateTime t(QDate(2026, 6, 1), QTime(12, 0));
    Zegar::ustaw(t);
    EXPECT_EQ(Zegar::teraz(), t);
    Zegar::przesun(1500);
    EXPECT_EQ(Zegar::teraz(), t.addMSecs(1500));
    // The set time is shared by the whole process, so the system clock has to be restored before
    // other tests read it.
    Zegar::systemowy();
    EXPECT_LT(qAbs(Zegar::teraz().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(PlikIni, ZmianaPlikuWidocznaDlaInnegoObiektu) {
    // One object reads many keys in a row from what it read once; a change made meanwhile through
    // another object (or another program) is seen at the next read.
    TymczasowyFolder folder;
    folder.zapisz("Kerrowin.ini", "[Parametry]\r\nA=1\r\n");
    PlikIni czytelnik("Kerrowin.ini");
    // This read has to come before the other object's write, or the reader would hold no earlier
    // content that could be out of date.
    EXPECT_EQ(czytelnik.czytajInt("Parametry", "A", 0), 1);
    PlikIni pisarz("Kerrowin.ini");
    // Changing 1 to 2 leaves the file's length the same, so its size alone would not reveal the
    // change.
    ASSERT_TRUE(pisarz.zapiszInt("Parametry", "A", 2));
    EXPECT_EQ(czytelnik.czytajInt("Parametry", "A", 0), 2);
    QFile::remove(folder.plik("Kerrowin.ini"));
    // With the file gone the caller's default 7 is returned, not the 2 read last.
    EXPECT_EQ(czytelnik.czytajInt("Parametry", "A", 7), 7);
}
