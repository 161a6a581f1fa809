// Shared routines: unit texts, names, hexadecimal texts, Polish letters, CRC-32 and the framed image
// file, password scrambling, text logs.

#include "czekanie.h"
#include "kodowanie.h"
#include "plikini.h"
#include "programypomocnicze.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

namespace {
QByteArray czytaj(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

struct JednostkaCase {
    int kod;
    const char* krotka;
    const char* dluga;
    const char* sufiks;
    const char* format;
    const char* zero;
};

TEST(Jednostki, TabelaKodow) {
    const JednostkaCase przypadki[] = {
        {0, " \u00B0C", "Temperatura \u00B0C", " C", "%1.1f", "0.0"},
        {1, " F", "Temperatura F", " F", "%1.1f", "0.0"},
        {2, " %", "Wilgotno\u015B\u0107 %", "%", "%0.0f", "0"},
        {9, "hPa", "hPa", "hPa", "%0.0f", "0"},
        {17, "", "", "", "%1.1f", "0.0"},
        {18, "", "", "", "%2.2f", "0.00"},
        {19, "", "", "", "%0.0f", "0"},
        {20, "m3/min", "m3/min", "0/1", "%0.0f", "0"},
        {28, "l/min", "l/min", "l/min", "%1.1f", "0.0"},
        {34, "m3/min", "m3/min", "m3/min", "%1.1f", "0.0"},
        {39, "ml/min", "ml/min", "ml/min", "%1.1f", "0.0"},
        {41, "ppm", "ppm", "", "%1.1f", "0.0"},
        {42, "", "", "", "%1.1f", "0.0"},
        {200, "", "", "", "%1.1f", "0.0"},
        {201, "%", "%", "", "%1.1f", "0.0"},
        {-1, "", "", "", "%1.1f", "0.0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        EXPECT_EQ(NazwaJednostki(p.kod, true), QString::fromUtf8(p.krotka));
        EXPECT_EQ(NazwaJednostki(p.kod, false), QString::fromUtf8(p.dluga));
        EXPECT_EQ(SufiksJednostki(p.kod), QString::fromUtf8(p.sufiks));
        EXPECT_EQ(FormatJednostki(p.kod), QString::fromUtf8(p.format));
        EXPECT_EQ(ZeroJednostki(p.kod), QString::fromUtf8(p.zero));
    }
}

TEST(Nazwy, DniIZdarzenia) {
    QString d = "bez zmian";
    NazwaDnia(7, d);
    EXPECT_EQ(d, "bez zmian");
    NazwaDnia(0, d);
    EXPECT_EQ(d, QString::fromUtf8("Poniedziałek"));
    NazwaDnia(2, d);
    EXPECT_EQ(d, QString::fromUtf8("Środa"));
    NazwaDnia(6, d);
    EXPECT_EQ(d, "Niedziela");

    EXPECT_EQ(OpisZdarzenia(1), "Poprawne logowanie");
    EXPECT_EQ(OpisZdarzenia(2), QString::fromUtf8("Błąd logowania"));
    EXPECT_EQ(OpisZdarzenia(12), "Zmiana ofsetu");
    EXPECT_EQ(OpisZdarzenia(256 + 10), QString::fromUtf8("Usunięcie centralki"));  // taken modulo 256
    EXPECT_EQ(OpisZdarzenia(0), "");
    EXPECT_EQ(OpisZdarzenia(13), "");
}

TEST(Teksty, PolskieZnaki) {
    EXPECT_EQ(UsunPolskieZnaki(QString::fromUtf8("Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ 20°C")),
              QString::fromUtf8("Zazolc gesla jazn ACELNOSZZ 20°C"));
}

TEST(Teksty, HeksadecymalneWObieStrony) {
    const QByteArray dwa("\x0A\xFF", 2);
    EXPECT_EQ(BajtyNaHex(dwa), "0a ff ");
    EXPECT_EQ(BajtyNaHex(dwa, true), "0A FF ");
    EXPECT_EQ(HexNaBajty(BajtyNaHex(dwa, true), 2), dwa);
    EXPECT_EQ(HexNaBajty("0a ff ", 2), dwa);
    EXPECT_EQ(HexNaBajty("0a ff ", 3), dwa);  // runs past the end: the two bytes read so far
    EXPECT_EQ(HexNaBajty("0a zz 01 ", 3), QByteArray("\x0A", 1));  // stops at the invalid pair
    EXPECT_EQ(HexNaBajty("0aff", 2), QByteArray("\x0A", 1));       // the third character is skipped
    QByteArray wszystkie;
    for (int i = 0; i < 256; ++i) wszystkie.append(char(i));
    EXPECT_EQ(HexNaBajty(BajtyNaHex(wszystkie), 256), wszystkie);
}

TEST(Teksty, UkosnikIUlamkiDoby) {
    EXPECT_EQ(DodajUkosnik(""), "/");
    EXPECT_EQ(DodajUkosnik("data"), "data/");
    EXPECT_EQ(DodajUkosnik("data/"), "data/");
    EXPECT_EQ(DodajUkosnik("c:\\x\\"), "c:\\x\\");
    EXPECT_DOUBLE_EQ(JednaMinuta() * 1440, 1.0);
    EXPECT_DOUBLE_EQ(JednaSekunda() * 86400, 1.0);
}

TEST(Crc32, WektoryICiagLosc) {
    EXPECT_EQ(CRC32(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(CRC32(0, "", 0), 0u);
    // Continuing a running CRC gives the CRC of the whole text.
    EXPECT_EQ(CRC32(CRC32(0, "12345", 5), "6789", 4), 0xCBF43926u);
    // Only the first n bytes count.
    EXPECT_EQ(CRC32(0, "123456789xyz", 9), 0xCBF43926u);
}

TEST(PlikZCRC, RamkaNumeremICRC) {
    TymczasowyFolder folder;
    QByteArray obraz(6144, '\x5A');
    ZapiszPlikZCRC(obraz, obraz.size(), 0x12345678u, "SENDBUF/12345678_CONFIG.roz");
    const QByteArray plik = czytaj(folder.plik("SENDBUF/12345678_CONFIG.roz"));
    ASSERT_EQ(plik.size(), 6152);
    EXPECT_EQ(plik.left(4), QByteArray("\x12\x34\x56\x78", 4));
    EXPECT_EQ(plik.mid(4, 6144), obraz);
    const uint32_t crc = CRC32(0, plik.left(6148), 6148);
    const QByteArray ogon = plik.right(4);
    EXPECT_EQ(uint32_t((uchar(ogon[0]) << 24) | (uchar(ogon[1]) << 16) | (uchar(ogon[2]) << 8) | uchar(ogon[3])), crc);
}

TEST(Hasla, DlugoscIOdwracalnosc) {
    struct P {
        QString haslo;
        int dlugosc;
    };
    const P przypadki[] = {
        {"", 41},
        {"1234", 41},
        {QString(39, 'x'), 41},
        {QString(40, 'y'), 41},  // marker + 40 characters: no filler
        {QString(45, 'z'), 46},
        {QString::fromUtf8("zażółć~ !"), 41},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.haslo.toStdString());
        const QString z = ZakodujHaslo(p.haslo);
        EXPECT_EQ(z.size(), p.dlugosc);
        EXPECT_EQ(OdkodujHaslo(z), p.haslo);
        if (!p.haslo.isEmpty()) {
            EXPECT_FALSE(z.contains(p.haslo));
        }
    }
    // The empty password's marker says length 0.
    EXPECT_EQ(OdkodujHaslo(ZakodujHaslo("")), "");
    // A stored text shorter than 40 characters is read as shifted only.
    const QString krotki = ZakodujHaslo("abc").mid(1, 3);
    QString odwrocony;
    for (auto it = krotki.crbegin(); it != krotki.crend(); ++it) odwrocony += *it;
    EXPECT_EQ(OdkodujHaslo(odwrocony), "abc");
}

namespace {
QString zCp1250(const QByteArray& b) { return Kodowanie::zCp1250(b); }

// Every byte of Windows-1250 that stands for a printable character, in order.
QByteArray drukowalneCp1250() {
    QByteArray b;
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c != 0x7F && c != 0x81 && c != 0x83 && c != 0x88 && c != 0x90 && c != 0x98) b += char(c);
    return b;
}

bool tylkoDrukowalne(const QString& s) {
    if (!Kodowanie::mozliwyWCp1250(s)) return false;
    for (QChar c : s)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter) return false;
    return true;
}
}  // namespace

// Passwords with every character the settings files can hold come back unchanged, from the scrambled
// text itself and from a settings file written and read again, and the scrambled text is printable.
TEST(Hasla, KazdeHasloZeZnakowStronyKodowejWracaTakieSamo) {
    const QByteArray wszystkie = drukowalneCp1250();
    struct P {
        const char* opis;
        QString haslo;
        bool konczySieOdstepem = false;  // the scrambled password ends in a blank
    };
    std::vector<P> przypadki = {
        {"litery i cyfry", "Haslo2024xyzXYZ09"},
        {"pasc", QString::fromUtf8("paść")},
        {"zdzblo", QString::fromUtf8("źdźbło")},
        {"polskie litery", QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ")},
        {"bajt 0xFF", zCp1250("\xFF")},
        {"sasiedzi 0x7F", zCp1250("}~\x80\x82")},
        {"sasiedzi pominietych", zCp1250("\x80\x82\x84\x87\x89\x8F\x91\x97\x99\x9F\xA0\xA1")},
        {"odstepy", QString::fromUtf8(" a b\u00A0c ")},
        {"dlugosc 0", ""},
        {"dlugosc 39", QString(39, 'q')},
        {"dlugosc 40", QString(40, 'r')},
        {"dlugosc 45", QString(45, 's')},
        // 40 and more characters get no filler: these end their scrambled text in a blank.
        {"40 z 0xFF na poczatku", zCp1250("\xFF") + QString(39, 'a'), true},
        {"45 z 0x9F na poczatku", zCp1250("\x9F") + QString(44, 'b'), true},
        {"200 znakow", QString(200, 'z')},
    };
    // Every printable byte of the code page, in parts of every length the marker can count.
    for (int i = 0; i < wszystkie.size(); i += 40) przypadki.push_back({"strona kodowa", zCp1250(wszystkie.mid(i, 40))});
    przypadki.push_back({"strona kodowa od tylu", zCp1250(wszystkie.right(45))});

    TymczasowyFolder folder;
    PlikIni ini(folder.plik("Kerrowin.ini"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(Kodowanie::mozliwyWCp1250(p.haslo));
        const QString z = ZakodujHaslo(p.haslo);
        // 41 characters up to 40; beyond, one more than the password, and one more again when the
        // scrambled password would end the text with a blank.
        const int n = p.haslo.size();
        const bool bialyKoniec = n >= 40 && (z[n] == ' ' || z[n] == QChar(0xA0));
        EXPECT_EQ(z.size(), n < 40 ? 41 : n + 1 + (bialyKoniec ? 1 : 0));
        EXPECT_EQ(bialyKoniec, p.konczySieOdstepem);
        EXPECT_TRUE(tylkoDrukowalne(z)) << z.toStdString();
        EXPECT_EQ(z, z.trimmed());
        EXPECT_EQ(OdkodujHaslo(z), p.haslo);
        ASSERT_TRUE(ini.zapiszTekst("Parametry", "HasloNadawcy", z));
        EXPECT_EQ(OdkodujHaslo(PlikIni(folder.plik("Kerrowin.ini")).czytajTekst("Parametry", "HasloNadawcy", "")), p.haslo);
    }
}

// Letters and digits scramble as older versions did, so their settings files stay readable.
TEST(Hasla, LiteryICyfrySzyfrujeJakDawniej) {
    const QString haslo = "Haslo123";
    const QString z = ZakodujHaslo(haslo);
    EXPECT_EQ(z.left(9), "8432pmtbI");
    // Stored by an older version: marker, the shifted password backwards, filler.
    EXPECT_EQ(OdkodujHaslo("8432pmtbI" + QString(32, 'K')), "Haslo123");
    // An older version wrote "~" as DEL.
    EXPECT_EQ(OdkodujHaslo(QString("3") + QChar(0x7F) + "bb" + QString(37, 'Q')), "aa~");
    // Of all printable ASCII only "~" changes its scrambled form: it no longer becomes DEL.
    for (char c = 0x20; c < 0x7E; ++c) EXPECT_EQ(ZakodujHaslo(QString(QChar(c))).mid(1, 1), QString(QChar(c + 1)));
    EXPECT_EQ(ZakodujHaslo("~").mid(1, 1), QString(QChar(0x20AC)));
}

TEST(Logi, DopisujaLinieAleNieWTrybieArchiwum) {
    TymczasowyFolder folder;
    LogSystem("pierwsza");
    LogSystem(QString::fromUtf8("druga ąę"));
    EXPECT_EQ(czytaj(folder.plik("RaportSystem.txt")), QByteArray("pierwsza\r\ndruga \xB9\xEA\r\n"));

    Wspolne::LogGSMWlaczony = false;
    LogGSM("x");
    EXPECT_FALSE(QFile::exists(folder.plik("RaportGSM.txt")));
    Wspolne::LogGSMWlaczony = true;
    LogGSM("x");
    EXPECT_TRUE(QFile::exists(folder.plik("RaportGSM.txt")));
    Wspolne::LogGSMWlaczony = false;

    Wspolne::TrybArchiwum = true;
    LogStart("nic");
    LogEmail("nic");
    Wspolne::TrybArchiwum = false;
    EXPECT_FALSE(QFile::exists(folder.plik("LogStart.txt")));
    EXPECT_FALSE(QFile::exists(folder.plik("RaportEMAIL.txt")));
}

TEST(Logi, BladOtwarciaDochodziDoWolajacego) {
    TymczasowyFolder folder;
    QDir().mkdir(folder.plik("RaportEMAIL.txt"));  // a folder where the file should be
    EXPECT_THROW(LogEmail("x"), std::runtime_error);
}

TEST(Logi, LiniaZDataISeparatorem) {
    Zegar::ustaw(QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9)));
    EXPECT_EQ(LiniaLogu("Start", " : "), "2026-03-01 08:05:09 : Start");
    Zegar::systemowy();
}

TEST(Adres, IPv4Komputera) {
    const QString a = AdresIPKomputera();
    EXPECT_EQ(a.count('.'), 3);
}

TEST(ProgramyPomocnicze, BrakujacyProgramIZnalezionyBezWielkosciLiterZArgumentamiWCalosci) {
    TymczasowyFolder folder;
    EXPECT_FALSE(ProgramyPomocnicze::Uruchom("EMAIL_SENDER\\sendrix.exe"));
    EXPECT_EQ(ProgramyPomocnicze::NazwaPliku("EMAIL_SENDER\\Sendrix.exe"), "EMAIL_SENDER/sendrix");
    QDir().mkdir(folder.plik("EMAIL_SENDER"));
    QFile f(folder.plik("EMAIL_SENDER/sendrix"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"$1\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An argument far longer than any command line the system once cut, with blanks and quotes.
    const QString znacznik = folder.plik("uruchomiony");
    const QString dlugi = QString(300, 'x') + " \"a b\"";
    EXPECT_TRUE(ProgramyPomocnicze::Uruchom("email_sender\\SENDRIX.EXE", {znacznik, dlugi}));
    ASSERT_TRUE(czekajAz([&] { return QFileInfo(znacznik).size() > 0; }, 30000));
    QFile wynik(znacznik);
    ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(wynik.readAll()), znacznik + "|" + dlugi + "|");
}
