// The cached flash header page of a radio sensor as the polling thread and the re-import thread read
// it back: the page and its header values from the first 521 bytes of the file's first line, the
// format mark and the switch that takes every page as of the older format, and every way the file
// can fail.

#include "folderprogramu.h"
#include "plikistron.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A flash header answer: 7 header bytes, then the page whose byte 5 carries the format mark.
QByteArray Strona(bool nowyFormat, uint16_t nrStrony) {
    QByteArray b(521, '\x11');
    b[7 + 5] = char(nowyFormat ? 0x80 | 45 : 45);
    b[7 + 8] = char(nrStrony >> 8);
    b[7 + 9] = char(nrStrony & 0xFF);
    return b;
}

class PlikFlash : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        FolderProgramu::ustaw(folder.path());
        QDir(folder.path()).mkdir("data");
    }
    void TearDown() override {
        OnlyOLdCompressionRadio = false;
        FolderProgramu::ustaw(QString());
    }
    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        QFile f(folder.filePath("data/" + nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    QTemporaryDir folder;
};

TEST_F(PlikFlash, StronaINaglowekZPlikuO521Bajtach) {
    zapisz("flash3.txt", BajtyNaHex(Strona(true, 0x0102)).toLatin1() + "\r\n \r\n");
    zapisz("flash4.txt", BajtyNaHex(Strona(false, 7)).toUpper().toLatin1() + "\r\n");
    QByteArray tekst;
    InfoStronyRadio n;
    ASSERT_EQ(CzytajPlikFlash(3, tekst, n), 0);
    EXPECT_EQ(tekst, Strona(true, 0x0102));
    EXPECT_EQ(n.format, 1);
    EXPECT_EQ(n.nr_strony, 0x0102);
    ASSERT_EQ(CzytajPlikFlash(4, tekst, n), 0);  // upper-case digits are read too
    EXPECT_EQ(n.format, 0);
    EXPECT_EQ(n.nr_strony, 7);
    // The switch takes every page as of the older format.
    OnlyOLdCompressionRadio = true;
    ASSERT_EQ(CzytajPlikFlash(3, tekst, n), 0);
    EXPECT_EQ(n.format, 0);
    OnlyOLdCompressionRadio = false;
    ASSERT_EQ(CzytajPlikFlash(3, tekst, n), 0);
    EXPECT_EQ(n.format, 1);
    // A key of a controller past 2147 names the file.
    zapisz("flash2148000005.txt", BajtyNaHex(Strona(true, 9), true).toLatin1() + "\r\n");
    ASSERT_EQ(CzytajPlikFlash(2148000005LL, tekst, n), 0);
    EXPECT_EQ(n.nr_strony, 9);
}

TEST_F(PlikFlash, KazdaUsterkaDaje1IZostawiaTekst) {
    const QString dobra = BajtyNaHex(Strona(true, 1));
    struct {
        const char* opis;
        QByteArray tresc;
    } const tabela[] = {
        {"520 bytes", dobra.left(520 * 3).toLatin1()},
        {"a bad digit in the middle", (dobra.left(300) + "zz " + dobra.mid(303)).toLatin1()},
        {"an empty file", {}},
        {"a ZigBit header of 92 bytes", BajtyNaHex(QByteArray(92, '\x80')).toLatin1()},
        {"the page on the second line", "\r\n" + dobra.toLatin1()},
    };
    for (const auto& w : tabela) {
        SCOPED_TRACE(w.opis);
        zapisz("flash9.txt", w.tresc);
        QByteArray tekst = "bez";
        InfoStronyRadio n{5, 1};
        EXPECT_EQ(CzytajPlikFlash(9, tekst, n), 1);
        EXPECT_EQ(tekst, "bez");
        EXPECT_EQ(n.nr_strony, 5);
    }
    QByteArray tekst;
    InfoStronyRadio n;
    EXPECT_EQ(CzytajPlikFlash(10, tekst, n), 1);  // no file
    // More than 521 bytes on the line: the first 521 count.
    zapisz("flash11.txt", (dobra + "00 11 ").toLatin1());
    EXPECT_EQ(CzytajPlikFlash(11, tekst, n), 0);
    EXPECT_EQ(tekst.size(), 521);
}

}  // namespace
