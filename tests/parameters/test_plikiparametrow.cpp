// Parameter image files: each family's size and little-endian record layout, byte-identical round
// trips, and files of the wrong size, missing or unwritable refused with a message and nothing half
// loaded; a full disk keeps the earlier file.

#include "obszarycentralki.h"
#include "pelnydysk.h"
#include "pisarzenapelnymdysku.h"
#include "plikiparametrow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Steps by 53, which is odd, so no byte value repeats within 256 bytes: 7, 60, 113 and so on,
// wrapping at i = 5 (272 becomes 16). A shifted, swapped or dropped byte therefore shows up in a
// comparison.
QByteArray Wzor(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char((i * 53 + 7) & 0xFF));
    return b;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test runs on.
void ZapiszBajty(const QString& sciezka, const QByteArray& b) {
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(b), b.size());
}

// A file that cannot be opened reads as empty, so a missing copy fails a comparison with non-empty
// contents.
QByteArray Czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares raw memory, any padding included, so the two records must be built the same way.
template <class T>
bool Rowne(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

template <class T>
void PlikTamIZPowrotem(const QString& rozszerzenie, int rozmiar) {
    QTemporaryDir dir;
    const QString sciezka = dir.filePath(QStringLiteral("obraz.") + rozszerzenie);
    const QByteArray zawartosc = Wzor(rozmiar);
    ZapiszBajty(sciezka, zawartosc);
    T f;
    // An empty string means success; any other text is the error message, which gtest then prints.
    ASSERT_EQ(WczytajPlikParametrow(sciezka, f), QString());
    EXPECT_EQ(BajtyPliku(f), zawartosc);
    const QString kopia = dir.filePath(QStringLiteral("kopia.") + rozszerzenie);
    // Writes to a second path, so the comparison below cannot pass on bytes left over from the
    // input file.
    ASSERT_EQ(ZapiszPlikParametrow(kopia, f), QString());
    EXPECT_EQ(Czytaj(kopia), zawartosc);
}

TEST(PlikiParametrow, EachFamilyKeepsItsSizeAndContents) {
    PlikTamIZPowrotem<TFunkcjeQVSA>(PlikiParametrow::RozszerzenieQVSA, 120);
    PlikTamIZPowrotem<TFunkcjeKRD>(PlikiParametrow::RozszerzenieKRD, 200);
    PlikTamIZPowrotem<TFunkcjeFEROX>(PlikiParametrow::RozszerzenieFEROX, 200);
    PlikTamIZPowrotem<TFunkcjeZQ>(PlikiParametrow::RozszerzenieZQ, 212);
}

TEST(PlikiParametrow, RecordLayoutIsLittleEndianWordsAndUtf16Code) {
    TFunkcjeZQ f;
    f.F[0] = 0x0102;
    f.F[99] = -2;
    // Twelve bytes are six UTF-16 units without the terminating zero, so the code field is filled
    // to its end.
    std::memcpy(f.kod, u"98765ł", 12);
    const QByteArray b = BajtyPliku(f);
    ASSERT_EQ(b.size(), 212);
    EXPECT_EQ(b.left(2), QByteArray("\x02\x01", 2));
    // Word 99 starts at byte 2 * 99 = 198; -2 is 0xFFFE, stored low byte first.
    EXPECT_EQ(b.mid(198, 2), QByteArray("\xFE\xFF", 2));
    // The explicit length is needed because a QByteArray built from a bare literal would stop at
    // the first zero byte.
    EXPECT_EQ(b.mid(200, 4), QByteArray("9\0" "8\0", 4));
    EXPECT_EQ(b.mid(210, 2), QByteArray("\x42\x01", 2));  // U+0142

    TFunkcjeFEROX x;
    x.F[74] = 0x1234;
    EXPECT_EQ(BajtyPliku(x).mid(148, 2), QByteArray("\x34\x12", 2));
    TFunkcjeQVSA q;
    q.F[59] = 1;
    EXPECT_EQ(BajtyPliku(q).size(), 120);
    EXPECT_EQ(BajtyPliku(q).right(2), QByteArray("\x01\0", 2));
}

TEST(PlikiParametrow, WrongSizeIsRefusedAndNothingLoaded) {
    QTemporaryDir dir;
    struct Przypadek {
        int rozmiar;
        bool zq;
    };
    // For the 120-byte record: one byte short, one over, and empty. For the 212-byte one: 200
    // bytes, which is its words without the code, and one byte over.
    for (const Przypadek p : {Przypadek{119, false}, Przypadek{121, false}, Przypadek{0, false},
                              Przypadek{200, true}, Przypadek{213, true}}) {
        const QString sciezka = dir.filePath(QStringLiteral("zly%1").arg(p.rozmiar));
        ZapiszBajty(sciezka, Wzor(p.rozmiar));
        QString blad;
        if (p.zq) {
            TFunkcjeZQ f, przed;
            // The 5 differs from what the pattern would put in F[3] (bytes 69 and 122), and a
            // loader that cleared the record before refusing the file would also be caught.
            f.F[3] = przed.F[3] = 5;
            blad = WczytajPlikParametrow(sciezka, f);
            EXPECT_TRUE(Rowne(f, przed));
        } else {
            TFunkcjeQVSA f, przed;
            f.F[3] = przed.F[3] = 5;
            blad = WczytajPlikParametrow(sciezka, f);
            EXPECT_TRUE(Rowne(f, przed));
        }
        EXPECT_TRUE(blad.contains(sciezka)) << p.rozmiar << ": " << blad.toStdString();
        EXPECT_TRUE(blad.contains(QString::number(p.rozmiar))) << blad.toStdString();
    }
    // A KRD file of 150 bytes.
    const QString krs = dir.filePath(QStringLiteral("krotki.krs"));
    // 150 bytes lies between the 120 of a QVSA file and the 200 this record needs.
    ZapiszBajty(krs, Wzor(150));
    TFunkcjeKRD k;
    EXPECT_FALSE(WczytajPlikParametrow(krs, k).isEmpty());
    EXPECT_TRUE(Rowne(k, TFunkcjeKRD{}));
}

TEST(PlikiParametrow, MissingOrUnwritableFileGivesAMessage) {
    QTemporaryDir dir;
    TFunkcjeKRD f;
    f.F[0] = 7;
    EXPECT_FALSE(WczytajPlikParametrow(dir.filePath(QStringLiteral("brak.krs")), f).isEmpty());
    EXPECT_EQ(f.F[0], 7);
    const QString wKatalogu = dir.filePath(QStringLiteral("nie/ma/takiego/folderu.krs"));
    // The parent folders do not exist, and the writer must report that instead of creating them.
    EXPECT_FALSE(ZapiszPlikParametrow(wKatalogu, f).isEmpty());
    EXPECT_FALSE(QFile::exists(wKatalogu));
    // A folder in the way of the file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.krs")));
    EXPECT_FALSE(ZapiszPlikParametrow(dir.filePath(QStringLiteral("folder.krs")), f).isEmpty());
}

}  // namespace

// On a real full file system the parameter file and the controller's memory-area file keep the bytes
// they held, and each writer says why it failed.
TEST(PlikiParametrow, PelnyDyskZostawiaStaryPlikIPodajePowod) {
    const QString brak = PelnyDysk::niedostepny();
    // A non-empty text is the reason no full disk can be had here; the test is then skipped, not
    // failed.
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    QTemporaryDir d;
    ZapiszBajty(d.filePath("chlodnia.fpq"), Wzor(int(sizeof(TFunkcjeQVSA))));
    // The old file is all 'k' and the new areas all 'n', so any byte of the new data in the kept
    // file is visible.
    ZapiszBajty(d.filePath("default.mzg"), QByteArray(4 * (ObszaryCentralki::DlugoscKlempos + 2), 'k'));
    const QByteArray obszar(ObszaryCentralki::DlugoscKlempos, 'n');
    // Each entry gives a writer's name, its file and a call that returns the failure reason, empty
    // on success.
    PisarzeNaPelnymDysku::sprawdz(
        d.path(), {{"PlikiParametrow::Zapisz", "chlodnia.fpq",
                    [](const QString& f) { return PlikiParametrow::Zapisz(f + "/chlodnia.fpq", Wzor(100)); }},
                   {"ZapiszObszaryCentralki", "default.mzg", [&](const QString& f) {
                        QString powod;
                        // This writer returns a bool and puts its reason in powod, so the lambda
                        // turns the pair into the single text that the check expects.
                        return ZapiszObszaryCentralki(f + "/default.mzg", obszar, obszar, obszar, obszar, &powod)
                                   ? QString()
                                   : powod;
                    }}});
}
