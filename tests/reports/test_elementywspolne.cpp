// The shared pieces of the lists and printouts: the RTF paragraphs of print headers, and the band
// printout's page model and PDF; the exports kept whole on a full disk.
#include "pelnydysk.h"
#include "pisarzenapelnymdysku.h"
#include "pomocnicze.h"
#include "stanowiskolist.h"
#include "zapiscalegopliku.h"
#include "tekstrtf.h"
#include "wydrukpasmowy.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
TEST(Rtf, SavedParagraphsReadBackUnchanged) {
    // Covers Polish letters, tab and blank line, the characters RTF itself uses, signs outside the
    // code page including one that takes two UTF-16 units, an empty text and a closing line break.
    const QStringList teksty = {QStringLiteral("Zakład Mięsny „Żubr” Sp. z o.o.\nul. Łąkowa 5\t tel. 12\n\nHACCP: ŚĆŹŃ óźćę"),
                                QStringLiteral("{klamry} i \\ ukośnik"), QStringLiteral("€ 5 – znak spoza: ☃ 😀"),
                                QString(), QStringLiteral("wiersz\n")};
    for (const QString& t : teksty) EXPECT_EQ(TekstRtf::czytaj(TekstRtf::zapisz(t)), t);
}

TEST(Rtf, WriterUsesTheCodePageAndEscapes) {
    const QByteArray r = TekstRtf::zapisz(QStringLiteral("ł{☃\nb"));
    EXPECT_TRUE(r.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    EXPECT_TRUE(r.contains("\\'b3\\{\\u9731?\\par\r\nb\\par"));
    // Together the two loops hold each byte to 1 through 127, so a zero byte fails as well.
    for (char c : r) EXPECT_GE(static_cast<unsigned char>(c), 1) << "ASCII only";
    for (char c : r) EXPECT_LT(static_cast<unsigned char>(c), 128);
}

TEST(Rtf, FullEditorDocumentGivesItsBodyText) {
    // PAVONA_DANE is a string literal from the build, joined to the file name by the compiler.
    QFile f(QStringLiteral(PAVONA_DANE "/naglowek_edytor.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(TekstRtf::czytaj(f.readAll()),
              QStringLiteral("Chłodnia nr 3 – żółw\nZakład: Mięso Sp. z o.o.\ttel. 12 345\n€uro {klamry} \\ koniec"));
}

TEST(Rtf, OtherCodePagesAndUnicodeFallbacks) {
    // \uc2 skips two fallback characters; \ansicpg1252 decodes bytes as Western.
    EXPECT_EQ(TekstRtf::czytaj("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\uc2\\u322 lx\\par}"), QStringLiteral("café ł"));
    // Text that does not start as RTF is handed back as it is, so a plainly stored header still
    // reads.
    EXPECT_EQ(TekstRtf::czytaj("zwykły tekst"), QStringLiteral("zwykły tekst"));
    // The blank after a control word is its delimiter.
    EXPECT_EQ(TekstRtf::czytaj("{\\rtf1 a\\line b\\unknownword12 c{\\*\\ignored x}d}"), QStringLiteral("a\nbcd"));
}

// One 5 mm row with two texts, the number and the name; the page counts below rely on both
// figures.
PasmoWydruku wiersz(int i) {
    PasmoWydruku p;
    p.wysokosc = 5;
    p.pola = {{QRectF(0, 0, 20, 5), QString::number(i), Qt::AlignRight, false, false},
              {QRectF(25, 0, 60, 5), QStringLiteral("Czujnik %1").arg(i), Qt::AlignLeft, false, false}};
    return p;
}

// The row callback is asked for indexes from 0, so the last row of wydruk(120) is "Czujnik 119".
WydrukPasmowy wydruk(int wiersze) {
    WydrukPasmowy w;
    w.tytul.wysokosc = 10;
    w.tytul.pola = {{QRectF(0, 0, 190, 10), QStringLiteral("Lista czujników"), Qt::AlignHCenter, false, true}};
    w.naglowekKolumn.wysokosc = 6;
    w.naglowekKolumn.ramka = true;
    w.naglowekKolumn.pola = {{QRectF(0, 0, 20, 6), QStringLiteral("Nr"), Qt::AlignLeft, false, false},
                             {QRectF(25, 0, 60, 6), QStringLiteral("Nazwa"), Qt::AlignLeft, false, false}};
    // Captured by value, because the printout outlives this function's parameter.
    w.liczbaWierszy = [wiersze] { return wiersze; };
    w.wiersz = wiersz;
    return w;
}

TEST(Wydruk, RowsFlowOverPagesWithTheHeaderOnEachAndTheTitleOnce) {
    // 277 mm of page: title 10 + header 6 leaves 261 mm (52 rows) on page 1, 271 mm (54 rows) later.
    const auto strony = wydruk(120).uloz();
    ASSERT_EQ(strony.size(), 3);
    EXPECT_EQ(strony[0].teksty().mid(0, 3), (QStringList{"Lista czujników", "Nr", "Nazwa"}));
    // Title and two column headers make 3 texts, then two per row: 3 + 104 = 107.
    EXPECT_EQ(strony[0].teksty().size(), 3 + 52 * 2);
    // Page 1 took rows 0 to 51, so this page opens with row 52, right after the repeated header.
    EXPECT_EQ(strony[1].teksty().mid(0, 4), (QStringList{"Nr", "Nazwa", "52", "Czujnik 52"}));
    EXPECT_EQ(strony[1].teksty().size(), 2 + 54 * 2);
    // 120 - 52 - 54 leaves 14 rows for the last page.
    EXPECT_EQ(strony[2].teksty().size(), 2 + 14 * 2);
    EXPECT_EQ(strony[2].teksty().last(), "Czujnik 119");
    // Every element stays inside the margins.
    for (const auto& s : strony)
        for (const auto& e : s.elementy) {
            // An A4 sheet is 297 mm high, so 10 mm margins leave 10 to 287; the small tolerance
            // absorbs floating-point rounding.
            EXPECT_GE(e.prostokat.top(), 10 - 1e-9);
            EXPECT_LE(e.prostokat.bottom(), 287 + 1e-9);
            EXPECT_GE(e.prostokat.left(), 10 - 1e-9);
        }
    // The header band has its frame on every page.
    for (const auto& s : strony) EXPECT_EQ(s.elementy[s.elementy[0].rodzaj == ElementStrony::Rodzaj::Ramka ? 0 : 1].rodzaj, ElementStrony::Rodzaj::Ramka);
}

TEST(Wydruk, AGrowingTextMakesItsBandTaller) {
    // Without rows the title and header still make one page, which is enough to measure the
    // header.
    WydrukPasmowy w = wydruk(0);
    w.naglowekKolumn.pola[1].rosnie = true;
    // At 8 mm wide the long text must wrap; 12 mm is twice the band's own 6 mm height, so passing
    // it proves real growth.
    w.naglowekKolumn.pola[1].prostokat = QRectF(25, 0, 8, 6);
    w.naglowekKolumn.pola[1].tekst = QStringLiteral("Bardzo długi tytuł kolumny w kilku wierszach");
    EXPECT_GT(w.wysokoscPasma(w.naglowekKolumn), 12.0);
    const auto strony = w.uloz();
    ASSERT_EQ(strony.size(), 1);
    const auto& e = strony[0].elementy;
    // Found by its beginning, since the place of an element within the page is not what is tested
    // here.
    const auto tytulKolumny = std::find_if(e.begin(), e.end(), [](const ElementStrony& x) { return x.tekst.startsWith("Bardzo"); });
    ASSERT_NE(tytulKolumny, e.end());
    EXPECT_GT(tytulKolumny->prostokat.height(), 12.0);
}

TEST(Wydruk, PdfIsWrittenWithoutAPrinter) {
    QTemporaryDir d;
    const QString plik = d.filePath("lista.pdf");
    ASSERT_TRUE(wydruk(120).zapiszPdf(plik));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    EXPECT_TRUE(b.startsWith("%PDF"));
    // The character after "Page" is part of the pattern so that the "/Type /Pages" tree node is
    // not counted; 120 rows fill 3 pages.
    EXPECT_EQ(b.count("/Type /Page\n") + b.count("/Type /Page\r") + b.count("/Type /Page "), 3) ;
    // The folder "brak" does not exist, so the write has to fail and report it.
    EXPECT_FALSE(wydruk(1).zapiszPdf(d.filePath("brak/lista.pdf")));
}

// An export over an earlier file on a full disk: the list keeps the earlier file and says why (a real
// full file system); the PDF, made in memory, does the same when its file cannot be written.
TEST(Wydruk, EksportNaPelnymDyskuZostawiaWczesniejszyPlik) {
    QTemporaryDir d;
    const QByteArray csv = "Nr;Nazwa\r\n1;Komora\r\n";
    {
        QFile f(d.filePath("lista.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(csv);
    }
    // When PelnyDysk gives a reason for being unavailable, the list half is left out and the PDF
    // half still runs.
    if (PelnyDysk::niedostepny().isEmpty()) {
        // The callback answers with an empty string for a successful write and with the reason for
        // a failed one.
        PisarzeNaPelnymDysku::sprawdz(d.path(), {{"PomocList::ZapiszLinie", "lista.csv", [](const QString& f) {
                                                      QString powod;
                                                      return PomocList::ZapiszLinie(f + "/lista.csv", {"Nr;Nazwa", "2;Mroźnia"}, &powod)
                                                                 ? QString()
                                                                 : powod;
                                                  }}});
    }
    const QString pdf = d.filePath("lista.pdf");
    ASSERT_TRUE(wydruk(3).zapiszPdf(pdf));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stary = f.readAll();
    // Closed here so that the same object can be reopened below and read from the start.
    f.close();
    // The hook returns an errno for a step, 0 letting it proceed; here just the synchronisation
    // fails, after the new content has been produced.
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Synchronizacja ? ENOSPC : 0;
    });
    QString powod;
    EXPECT_FALSE(wydruk(120).zapiszPdf(pdf, &powod));
    // The hook is process-wide, so it is removed before the checks, where a failed assertion could
    // leave the test early.
    ZapisCalegoPliku::ustawAwarie({});
    // Compared with strerror's own text, so the check holds in whichever language the system words
    // it.
    EXPECT_TRUE(powod.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << powod.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refused printout had 120 rows against 3 in the stored one, so an overwritten file could
    // not pass for the old one.
    EXPECT_EQ(f.readAll(), stary);
}
}  // namespace
