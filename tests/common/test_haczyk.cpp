// Entries of the hook tables: the stand-in is recognised however it got into the entry, it is
// recorded when reached and gives the entry's "cancelled" result; an entry with real default work is
// never on the stand-in; a table is put back as a whole.

#include "folderprogramu.h"
#include "haczyk.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
Haczyk<int(int)> Okno{"TabelaProby", "Okno", -1};
Haczyk<void(const QString&)> Pomoc{"TabelaProby", "Pomoc"};
Haczyk<int()> Tryb{"TabelaProby", "Tryb", Domyslnie{}, [] { return 7; }};
Haczyk<void()> Obca{"InnaTabela", "Obca"};

class Haczyki_ : public ::testing::Test {
protected:
    void SetUp() override {
        // The stand-in writes its first reach to the system log of the program folder.
        FolderProgramu::ustaw(folder_.path());
        Haczyki::przywroc(QStringLiteral("TabelaProby"));
        Haczyki::wyczyscDotarcia();
    }
    void TearDown() override {
        Haczyki::przywroc(QStringLiteral("TabelaProby"));
        Haczyki::wyczyscDotarcia();
        FolderProgramu::ustaw(QString());
    }
    QTemporaryDir folder_;
};

TEST_F(Haczyki_, ZastepczyDajeWynikAnulowaniaIZapisujeDotarcie) {
    EXPECT_EQ(Okno(5), -1);
    Pomoc(QStringLiteral("temat"));
    EXPECT_EQ(Tryb(), 7);
    EXPECT_EQ(Haczyki::dotarcia(), (QStringList{"TabelaProby::Okno", "TabelaProby::Pomoc"}));
    EXPECT_EQ(Haczyki::naZastepstwie(QStringLiteral("TabelaProby")),
              (QStringList{"TabelaProby::Okno", "TabelaProby::Pomoc"}));
}

TEST_F(Haczyki_, PodlaczonyWpisNieJestZastepczyAPustyWracaDoDomyslnego) {
    int wywolan = 0;
    Okno = [&](int n) { return ++wywolan + n; };
    EXPECT_EQ(Okno(10), 11);
    EXPECT_FALSE(Okno.zastepczy());
    Tryb = [] { return 1; };
    EXPECT_EQ(Tryb(), 1);
    Okno = nullptr;
    Tryb = nullptr;
    EXPECT_TRUE(Okno.zastepczy());
    EXPECT_EQ(Tryb(), 7);
    EXPECT_FALSE(Tryb.zastepczy());
    EXPECT_TRUE(Haczyki::dotarcia().isEmpty());
}

TEST_F(Haczyki_, ZachowanyIOddanyZastepczyJestRozpoznawany) {
    // A test that keeps an entry and puts it back leaves the stand-in a stand-in.
    const std::function<int(int)> zachowany = Okno.funkcja();
    Okno = [](int) { return 0; };
    Okno = zachowany;
    EXPECT_TRUE(Okno.zastepczy());
    EXPECT_EQ(Okno(1), -1);
    EXPECT_EQ(Haczyki::dotarcia(), QStringList{"TabelaProby::Okno"});
}

TEST_F(Haczyki_, SledzonyWpisZglaszaWywolanieIRobiSwoje) {
    Okno = [](int n) { return n * 2; };
    QStringList wywolania;
    for (HaczykBazowy* h : Haczyki::wpisy(QStringLiteral("TabelaProby"))) h->sledz([&, h] { wywolania << h->nazwa(); });
    EXPECT_EQ(Okno(4), 8);
    EXPECT_EQ(Tryb(), 7);
    // The stand-in behind the call still reports its reach.
    Pomoc(QStringLiteral("temat"));
    EXPECT_EQ(wywolania, (QStringList{"TabelaProby::Okno", "TabelaProby::Tryb", "TabelaProby::Pomoc"}));
    EXPECT_EQ(Haczyki::dotarcia(), QStringList{"TabelaProby::Pomoc"});
    Haczyki::przywroc(QStringLiteral("TabelaProby"));
    wywolania.clear();
    Okno(1);
    EXPECT_TRUE(wywolania.isEmpty());
}

TEST_F(Haczyki_, PrzywrocenieTabeliNieRuszaInnej) {
    Okno = [](int) { return 0; };
    Obca = [] {};
    Haczyki::przywroc(QStringLiteral("TabelaProby"));
    EXPECT_TRUE(Okno.zastepczy());
    EXPECT_FALSE(Obca.zastepczy());
    Obca.przywroc();
    EXPECT_EQ(Haczyki::wpisy(QStringLiteral("TabelaProby")).size(), 3);
}
}  // namespace
