// A settings file that is there but cannot be read (a link to a missing target, a folder in its
// place, no read right for an ordinary user) reads as defaults and is never rewritten from them: every
// write of it fails with the reason for the rest of the process, whatever object writes, also once it
// is readable again. And what the reader can take nothing from (empty, zero bytes and blanks, no
// section or key line) is told from a file with keys, whose keys before stray bytes are read.

#include "innyuzytkownik.h"
#include "plikini.h"
#include "tymczasowyfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemowy(int blad) { return QString::fromLocal8Bit(std::strerror(blad)); }

const QByteArray Ustawienia = "[Parametry]\r\nWysylacPocztaAlarmy=1\r\nWysylacGSM=1\r\n";

// Every kind of write of the file fails with a reason that says it could not be read; true when all did.
::testing::AssertionResult zapisyOdmowione(const QString& sciezka, const QString& powodOdczytu) {
    for (int rodzaj = 0; rodzaj < 3; ++rodzaj) {
        PlikIni ini(sciezka);
        const bool udany = rodzaj == 0   ? ini.zapiszInt("Parametry", "LastPingHourGSM", 13)
                           : rodzaj == 1 ? ini.zapiszKlucze("Parametry", {{"WysylacPocztaAlarmy", "0"}, {"WysylacGSM", "0"}})
                                         : ini.usunKlucz("Parametry", "WysylacGSM");
        if (udany) return ::testing::AssertionFailure() << "write " << rodzaj << " succeeded";
        if (!ini.bladZapisu().contains(QStringLiteral("nie dał się odczytać")) || !ini.bladZapisu().contains(powodOdczytu))
            return ::testing::AssertionFailure() << "write " << rodzaj << ": " << ini.bladZapisu().toStdString();
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(PlikIniNieczytelny, DowiazanieBezCeluCzytaDomyslneINieJestZapisywane) {
    TymczasowyFolder folder;
    const QString link = folder.plik("Kerrowin.ini");
    const QString cel = folder.plik("udzial/Kerrowin.ini");  // a share that is offline for this start
    ASSERT_TRUE(QFile::link(cel, link));
    PlikIni ini("Kerrowin.ini");
    EXPECT_EQ(ini.stan(), PlikIni::Stan::Nieczytelny);
    EXPECT_FALSE(ini.bladOdczytu().isEmpty());
    EXPECT_FALSE(ini.czytajPrzelacznik("Parametry", "WysylacPocztaAlarmy", false));
    EXPECT_EQ(PlikIni::nieczytelny(link), ini.bladOdczytu());
    EXPECT_TRUE(zapisyOdmowione(link, ini.bladOdczytu()));
    // Nothing was made in the link's place or at its target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(cel));
    EXPECT_EQ(QDir(folder.sciezka()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Kerrowin.ini"});

    // The share is back: the file reads, but what this process read of it was defaults, so its
    // writes still fail; the next start reads and writes it as usual.
    ASSERT_TRUE(QDir().mkpath(folder.plik("udzial")));
    folder.zapisz("udzial/Kerrowin.ini", Ustawienia);
    EXPECT_EQ(ini.stan(), PlikIni::Stan::Odczytany);
    EXPECT_TRUE(ini.czytajPrzelacznik("Parametry", "WysylacPocztaAlarmy", false));
    EXPECT_TRUE(zapisyOdmowione(link, QString()));
    EXPECT_EQ(folder.czytaj("udzial/Kerrowin.ini"), Ustawienia);
}

TEST(PlikIniNieczytelny, FolderNaMiejscuPlikuNieJestZapisywany) {
    TymczasowyFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.plik("naprawa.ini/stare")));
    PlikIni ini("naprawa.ini");
    EXPECT_EQ(ini.stan(), PlikIni::Stan::Nieczytelny);
    EXPECT_EQ(ini.bladOdczytu(), systemowy(EISDIR));
    EXPECT_TRUE(zapisyOdmowione(folder.plik("naprawa.ini"), systemowy(EISDIR)));
    EXPECT_TRUE(QFileInfo(folder.plik("naprawa.ini/stare")).isDir());
}

TEST(PlikIniNieczytelny, BrakPlikuToNieBladOdczytu) {
    TymczasowyFolder folder;
    PlikIni ini("Kerrowin.ini");
    EXPECT_EQ(ini.stan(), PlikIni::Stan::Brak);
    EXPECT_TRUE(ini.bladOdczytu().isEmpty());
    EXPECT_TRUE(PlikIni::nieczytelny(folder.plik("Kerrowin.ini")).isEmpty());
    ASSERT_TRUE(ini.zapiszInt("Parametry", "SensorSort", 2));
    EXPECT_EQ(ini.stan(), PlikIni::Stan::Odczytany);
}

// A file without a read right for its user (owned by root with mode 0600 after a maintenance run as
// root): the ordinary user's process reads defaults and writes nothing, the file keeps its bytes.
TEST(PlikIniNieczytelny, PlikBezPrawaOdczytuZostajeNietkniety) {
    const QString brak = InnyUzytkownik::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    TymczasowyFolder folder;
    const QString sciezka = folder.plik("Kerrowin.ini");
    folder.zapisz("Kerrowin.ini", Ustawienia);
    // Root's own file without other's rights, or (run as an ordinary user) one without the owner's.
    ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), InnyUzytkownik::jestRoot() ? 0600 : 0200), 0);
    const int wynik = InnyUzytkownik::wDziecku(folder.sciezka(), [&] {
        int kod = 0;
        PlikIni ini(sciezka);
        if (ini.stan() != PlikIni::Stan::Nieczytelny || ini.bladOdczytu() != systemowy(EACCES)) kod |= 1;
        if (ini.czytajPrzelacznik("Parametry", "WysylacGSM", false)) kod |= 2;
        if (!zapisyOdmowione(sciezka, systemowy(EACCES))) kod |= 4;
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not drop to the ordinary user";
    EXPECT_EQ(wynik, 0);
    ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0600), 0);
    EXPECT_EQ(folder.czytaj("Kerrowin.ini"), Ustawienia);
    EXPECT_EQ(QDir(folder.sciezka()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"Kerrowin.ini"});
}

// ---- what the reader can take nothing from ----

struct Zawartosc {
    const char* nazwa;
    QByteArray tresc;
    const char* brakUstawien;  // the reason; empty when the file holds settings
};

class ZawartoscPlikuIni : public ::testing::TestWithParam<Zawartosc> {};

TEST_P(ZawartoscPlikuIni, BezUstawienTylkoGdyNieMaSekcjiAniKlucza) {
    const Zawartosc z = GetParam();
    TymczasowyFolder folder;
    folder.zapisz("ustawienia.ini", z.tresc);
    const PlikIni ini("ustawienia.ini");
    EXPECT_EQ(ini.stan(), PlikIni::Stan::Odczytany);
    EXPECT_EQ(ini.brakUstawien(), QString::fromUtf8(z.brakUstawien));
}

const QByteArray Zera(4096, '\0');

INSTANTIATE_TEST_SUITE_P(
    Pliki, ZawartoscPlikuIni,
    ::testing::Values(Zawartosc{"pusty", "", "plik jest pusty"},
                      Zawartosc{"odstepy", " \r\n\t\r\n\r\n", "plik jest pusty"},
                      Zawartosc{"zera", Zera, "plik zawiera same bajty zerowe"},
                      Zawartosc{"zera_i_odstepy", "\r\n" + Zera + " \r\n" + Zera, "plik zawiera same bajty zerowe"},
                      Zawartosc{"smieci", "\x89PNG\r\n\x1a\n\x01\x02", "plik nie zawiera żadnej sekcji ani klucza"},
                      Zawartosc{"komentarz", "; tylko komentarz\r\n", "plik nie zawiera żadnej sekcji ani klucza"},
                      Zawartosc{"klucze_i_zera", "[Parametry]\r\nPrefix=embedded:\r\n" + Zera, ""},
                      Zawartosc{"zera_w_linii", "[Parametry]\r\nIleSleep=7\r\nReadInt" + Zera, ""},
                      Zawartosc{"sama_sekcja", "[Parametry]\r\n", ""},
                      Zawartosc{"klucz_bez_sekcji", "A=1\r\n", ""},
                      // Zero bytes before a section or key on its line: the reader sees neither.
                      Zawartosc{"zera_przed_sekcja", Zera + "[Parametry]\r\n", "plik nie zawiera żadnej sekcji ani klucza"},
                      Zawartosc{"zera_przed_kluczem", QByteArray(16, '\0') + "IleSleep=7\r\n",
                                "plik nie zawiera żadnej sekcji ani klucza"},
                      Zawartosc{"zera_po_sekcji", "[Parametry]" + Zera + "\r\n", ""}),
    [](const auto& i) { return std::string(i.param.nazwa); });

TEST(PlikIniZBajtamiZerowymi, KluczePrzedNimiSaCzytane) {
    TymczasowyFolder folder;
    folder.zapisz("ustawienia.ini", "[Parametry]\r\nPrefix=embedded:\r\nIleSleep=7\r\nRead" + Zera);
    PlikIni ini("ustawienia.ini");
    EXPECT_EQ(ini.czytajTekst("Parametry", "Prefix", ""), "embedded:");
    EXPECT_EQ(ini.czytajInt("Parametry", "IleSleep", 5), 7);
    EXPECT_EQ(ini.czytajInt("Parametry", "ReadInterval", 500), 500);
    // Written as any other file: the key goes in place, the rest stays.
    ASSERT_TRUE(ini.zapiszInt("Parametry", "IleSleep", 8));
    EXPECT_EQ(ini.czytajInt("Parametry", "IleSleep", 5), 8);
    EXPECT_EQ(ini.czytajTekst("Parametry", "Prefix", ""), "embedded:");
}
