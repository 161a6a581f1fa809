// Dump files of downloaded pages: upper-case hexadecimal lines, appended with labels and separator
// lines, the flash header replaced whole (or, when it cannot be written, kept and logged once), and a
// missing "data" folder passed over.

#include "folderprogramu.h"
#include "kodowanie.h"
#include "zapiscalegopliku.h"
#include "zrzutystron.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

class ZrzutyStron : public ::testing::Test {
protected:
    void SetUp() override {
        FolderProgramu::ustaw(folder.path());
        QDir(folder.path()).mkpath("data");
    }
    void TearDown() override { FolderProgramu::ustaw(QString()); }
    QByteArray tresc(const QString& nazwa) {
        QFile f(folder.filePath("data/" + nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(brak)");
    }
    QTemporaryDir folder;
};

TEST_F(ZrzutyStron, LinesAreUpperCaseHexAppendedWithLabelsAndSeparators) {
    const QByteArray trzy("\x00\x0A\xFF", 3);
    DopiszZrzut("ZQ_3.txt", trzy);
    DopiszZrzut("ZQ_3.txt", QByteArray("\x01", 1));
    EXPECT_EQ(tresc("ZQ_3.txt"), QByteArray("00 0A FF \r\n01 \r\n"));
    DopiszZrzut("0.txt", trzy, QStringLiteral("[17]:"), true);
    EXPECT_EQ(tresc("0.txt"), QByteArray("[17]:00 0A FF \r\n \r\n"));
}

TEST_F(ZrzutyStron, FlashHeaderIsReplacedWhole) {
    ZastapZrzut("flash1000005.txt", QByteArray("\x11\x22", 2));
    ZastapZrzut("flash1000005.txt", QByteArray("\xAB", 1));
    EXPECT_EQ(tresc("flash1000005.txt"), QByteArray("AB \r\n"));
}

TEST_F(ZrzutyStron, MissingDataFolderIsPassedOver) {
    ASSERT_TRUE(QDir(folder.filePath("data")).removeRecursively());
    DopiszZrzut("5.txt", QByteArray("\x01", 1));
    ZastapZrzut("flash5.txt", QByteArray("\x01", 1));
    EXPECT_FALSE(QFile::exists(folder.filePath("data/5.txt")));
    EXPECT_FALSE(QFile::exists(folder.filePath("data/flash5.txt")));
}

// A flash header that cannot be written (the disk full) keeps the one the file held; the failure is
// logged once with its reason, and again only after a replacement succeeded in between.
TEST_F(ZrzutyStron, NieudanaZamianaZostawiaStaryPlikIJednaLinieLogu) {
    ZastapZrzut("flash7.txt", QByteArray("\x11", 1));
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
    });
    EXPECT_FALSE(ZastapZrzut("flash7.txt", QByteArray("\x22", 1)));
    EXPECT_FALSE(ZastapZrzut("flash7.txt", QByteArray("\x33", 1)));
    ZapisCalegoPliku::ustawAwarie({});
    EXPECT_EQ(tresc("flash7.txt"), QByteArray("11 \r\n"));
    QFile log(folder.filePath("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linie = Kodowanie::zPliku(log.readAll());
    EXPECT_EQ(linie.count("Strony nie zapisane do pliku data/flash7.txt: "), 1) << linie.toStdString();
    EXPECT_TRUE(linie.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << linie.toStdString();
    EXPECT_TRUE(ZastapZrzut("flash7.txt", QByteArray("\x44", 1)));
    EXPECT_EQ(tresc("flash7.txt"), QByteArray("44 \r\n"));
}

}  // namespace
