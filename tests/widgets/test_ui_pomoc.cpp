// Help: a topic, however the window names it, opens help/<topic>.html of the program folder; a
// missing file is named in a box and nothing is opened.

#include "aplikacja_testowa.h"
#include "folderprogramu.h"
#include "komunikaty.h"
#include "pomoc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Both hooks only append to the lists below, so a test reads there which message texts and which
// local paths a help request produced.
class Pomoc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        FolderProgramu::ustaw(folder_.path());
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            return OdpowiedzTak;
        });
        UstawOtwieraniePomocy([this](const QUrl& u) {
            otwarte << u.toLocalFile();
            return true;
        });
    }
    // The hooks capture this fixture, so they are cleared before it is destroyed; a later call
    // would otherwise write into dead lists.
    void TearDown() override {
        UstawOtwieraniePomocy(nullptr);
        UstawHakOkien(nullptr);
        FolderProgramu::ustaw(QString());
    }
    QTemporaryDir folder_;
    QStringList komunikaty, otwarte;
};

TEST_F(Pomoc, TematOtwieraSwojPlikZFolderuPomocy) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath("help"));
    QFile f(QDir(folder_.path()).filePath("help/alarmy.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // All three spellings must end at one file: the first carries an archive prefix up to "::/",
    // the last lacks ".html".
    for (const char* temat : {"sundrel.chm::/alarmy.html", "alarmy.html", "alarmy"}) {
        // Paths accumulate, so without this the second spelling would be compared with a list of
        // two.
        otwarte.clear();
        PokazPomoc(QString::fromLatin1(temat));
        EXPECT_EQ(otwarte, QStringList{f.fileName()}) << temat;
    }
    EXPECT_TRUE(komunikaty.isEmpty());
}

TEST_F(Pomoc, BrakujacyPlikNazwanyWKomunikacie) {
    // This test creates no help folder, so the topic has no file; the message gives its path
    // relative to the program folder.
    PokazPomoc(QStringLiteral("sundrel.chm::/listaczujnikow.html"));
    EXPECT_EQ(komunikaty, QStringList{"Brak pliku pomocy: help/listaczujnikow.html"});
    EXPECT_TRUE(otwarte.isEmpty());
}
}  // namespace
