// Page files in the program's "data" folder: lines appended as upper-case hexadecimal text, the flash
// header page read back at the length of a flash answer, and a radio data page found by its number (the last one
// written wins), with missing and damaged files refused.

#include "plikistron.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A radio page with an old header of page number nr at `start` inside n bytes; `znacznik` marks it.
QByteArray Strona(int start, int n, int nr, uint8_t znacznik) {
    QByteArray t(n, '\0');
    const uint8_t naglowek[] = {8, 10, 6, 24, 0, 50, 200, 0, uint8_t(nr >> 8), uint8_t(nr & 0xFF)};
    for (int i = 0; i < 10; ++i) t[start + i] = char(naglowek[i]);
    t[n - 1] = char(znacznik);
    return t;
}

QByteArray Czytaj(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PlikiStron : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(folder.sciezka()).mkpath("data"));
        Zegar::ustaw(QDateTime(QDate(2024, 6, 10), QTime(12, 0)));
    }
    void TearDown() override { Zegar::systemowy(); }
    TymczasowyFolder folder;
};

}  // namespace

TEST_F(PlikiStron, LinesAreAppendedAsHexadecimalText) {
    DopiszDoPlikuDanych(QByteArray("\x00\x1f\xff", 3), "QVDL_3.txt");
    DopiszDoPlikuDanych(QByteArray("\x41", 1), "QVDL_3.txt");
    // Upper-case digits, as every dump file of downloaded pages.
    EXPECT_EQ(Czytaj(folder.plik("data/QVDL_3.txt")), QByteArray("00 1F FF \r\n41 \r\n"));

    // Without the folder nothing is written, and the append says so.
    ASSERT_TRUE(QDir(folder.plik("data")).removeRecursively());
    EXPECT_FALSE(DopiszDoPlikuDanych(QByteArray("\x41", 1), "QVDL_3.txt"));
    EXPECT_FALSE(QFile::exists(folder.plik("data/QVDL_3.txt")));
}

TEST_F(PlikiStron, FlashFileIsReadOnlyAtTheLengthOfAFlashAnswer) {
    const QByteArray flash = Strona(PoczatekStronyWOdpowiedzi, 521, 0x0203, 0xAB);
    DopiszDoPlikuDanych(flash, "flash7.txt");
    DopiszDoPlikuDanych(Strona(PoczatekStronyWOdpowiedzi, 521, 0x0909, 0xCD), "flash7.txt");
    QByteArray tekst;
    InfoStronyRadio info;
    ASSERT_EQ(CzytajPlikFlash(7, tekst, info), 0);
    EXPECT_EQ(tekst, flash);  // the first line
    EXPECT_EQ(info.nr_strony, 0x0203);
    EXPECT_EQ(info.format, 0);

    // A line short of a flash answer is refused; of a longer one the first 521 bytes count.
    DopiszDoPlikuDanych(Strona(PoczatekStronyWOdpowiedzi, 520, 1, 0), "flash8.txt");
    QByteArray t("bez zmian");
    InfoStronyRadio i;
    i.nr_strony = 77;
    EXPECT_EQ(CzytajPlikFlash(8, t, i), 1);
    EXPECT_EQ(t, QByteArray("bez zmian"));
    EXPECT_EQ(i.nr_strony, 77);
    QFile::remove(folder.plik("data/flash8.txt"));
    DopiszDoPlikuDanych(Strona(PoczatekStronyWOdpowiedzi, 522, 1, 0), "flash8.txt");
    ASSERT_EQ(CzytajPlikFlash(8, t, i), 0);
    EXPECT_EQ(t, Strona(PoczatekStronyWOdpowiedzi, 522, 1, 0).left(521));
    EXPECT_EQ(i.nr_strony, 1);
    EXPECT_EQ(CzytajPlikFlash(9, t, info), 1);  // no file
}

TEST_F(PlikiStron, DataPageIsFoundByItsNumberTheLastOneWinning) {
    const auto dopisz = [](int nr, uint8_t znacznik) {
        DopiszDoPlikuDanych(Strona(PoczatekStronyWPliku, 540, nr, znacznik), "5.txt");
        DopiszDoPlikuDanych(QByteArray("\x00", 1), "5.txt");  // separator line
    };
    dopisz(10, 1);
    dopisz(11, 2);
    dopisz(10, 3);
    // A damaged line (too short for a page) between them is passed over.
    QFile f(folder.plik("data/5.txt"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("zz 00\r\n\r\n");
    f.close();
    dopisz(12, 4);
    // A page line cut short by one byte (read while it was written) is not a page.
    DopiszDoPlikuDanych(Strona(PoczatekStronyWPliku, 539, 13, 5), "5.txt");
    DopiszDoPlikuDanych(QByteArray("\x00", 1), "5.txt");

    const struct {
        int nr;
        int wynik;
        uint8_t znacznik;
    } przypadki[] = {{10, 0, 3}, {11, 0, 2}, {12, 0, 4}, {13, 1, 0}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nr);
        QByteArray t("bez zmian");
        EXPECT_EQ(CzytajStroneZPliku(5, p.nr, t), p.wynik);
        if (p.wynik == 0) {
            ASSERT_EQ(t.size(), 540);
            EXPECT_EQ(uint8_t(t[539]), p.znacznik);
        } else {
            EXPECT_EQ(t, QByteArray("bez zmian"));
        }
    }
    QByteArray t;
    EXPECT_EQ(CzytajStroneZPliku(6, 10, t), 1);  // no file
}

TEST_F(PlikiStron, FileNamesAreFoundWithoutRegardToCase) {
    ASSERT_TRUE(QDir(folder.plik("data")).removeRecursively());
    ASSERT_TRUE(QDir(folder.sciezka()).mkpath("Data"));
    DopiszDoPlikuDanych(Strona(PoczatekStronyWOdpowiedzi, 521, 3, 0), "flash4.txt");
    EXPECT_TRUE(QFile::exists(folder.plik("Data/flash4.txt")));
    QByteArray t;
    InfoStronyRadio info;
    EXPECT_EQ(CzytajPlikFlash(4, t, info), 0);
    EXPECT_EQ(info.nr_strony, 3);
}
