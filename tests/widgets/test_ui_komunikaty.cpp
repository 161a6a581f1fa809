// Information and Yes/No boxes: answers, captions, style and layout around the text.

#include "aplikacja_testowa.h"
#include "czekanie.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "sprawdzenieokna.h"
#include "tymczasowyfolder.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <optional>

namespace {
// Both hooks are global, and the lambdas set by the tests capture local variables by reference.
// They are removed here because TearDown also runs when an ASSERT leaves a test early, and a hook
// left behind would use variables that are gone.
class Boksy : public ::testing::Test {
protected:
    void TearDown() override {
        UstawHakOkien(nullptr);
        UstawHakDialogow(nullptr);
    }
};

// Presses a button of the box handed to the dialog hook and remembers what the box looked like.
struct Podglad {
    QString tytul;
    Qt::WindowFlags flagi;
    QSize rozmiar;
    // The second button's rectangle stays null for a box with a single button.
    QRect etykieta, przycisk1, przycisk2;
    QString tekst;
};

// Copies plain values out of the box, so the result can be examined after the box is gone. It only
// reads; pressing a button is left to the hook that calls it, and the look should be taken before
// that.
Podglad podejrzyj(QDialog& d) {
    Podglad p;
    p.tytul = d.windowTitle();
    p.flagi = d.windowFlags();
    p.rozmiar = d.size();
    auto* l = d.findChild<QLabel*>();
    p.etykieta = l->geometry();
    p.tekst = l->text();
    // The buttons come in the order in which they were added to the box. The layout test for
    // questions relies on the first being the left one.
    const auto przyciski = d.findChildren<QPushButton*>();
    p.przycisk1 = przyciski.value(0)->geometry();
    if (przyciski.size() > 1) p.przycisk2 = przyciski.value(1)->geometry();
    return p;
}
}  // namespace

TEST_F(Boksy, PytanieDaje6NaTakI7NaNieOrazPrzyZamknieciu) {
    enum class Akcja { Tak, Nie, Zamknij, Odrzuc };
    // Only the Yes button leads to 6. The No button, closing the window and rejecting it all end
    // in 7.
    const struct {
        Akcja akcja;
        int wynik;
    } przypadki[] = {{Akcja::Tak, 6}, {Akcja::Nie, 7}, {Akcja::Zamknij, 7}, {Akcja::Odrzuc, 7}};
    for (const auto& p : przypadki) {
        UstawHakDialogow([&](QDialog& d) {
            // The cast to a reference throws if another kind of dialog arrives, so the wrong box
            // cannot pass unnoticed.
            auto& box = dynamic_cast<TFMyMessageDLG&>(d);
            // The answer starts as 7, so a box that ends without a button being pressed counts as
            // No.
            EXPECT_EQ(box.wynik, 7);  // before any answer
            switch (p.akcja) {
            case Akcja::Tak: box.Button1->click(); break;
            case Akcja::Nie: box.button2->click(); break;
            // The box is shown first because QDialog turns a close into a reject only while it is
            // visible.
            case Akcja::Zamknij: box.show(); box.close(); break;  // the title bar's close button
            case Akcja::Odrzuc: box.reject(); break;              // Escape
            }
            return box.result();
        });
        // Both question functions must give the same answer, whatever extra numbers ZadajPytanie
        // receives.
        EXPECT_EQ(ZadajPytanie(QStringLiteral("Czy?"), 4, 3, 0), p.wynik) << int(p.akcja);
        EXPECT_EQ(PokazPytanie(QStringLiteral("Czy?")), p.wynik) << int(p.akcja);
    }
}

TEST_F(Boksy, HakOkienOdpowiadaZamiastOknaZeStalymiTytulami) {
    std::vector<std::tuple<RodzajOkna, QString, QString>> widziane;
    // Captured by reference, so the test changes the answer between calls without setting the hook
    // again.
    int odpowiedz = 6;
    UstawHakOkien([&](RodzajOkna r, const QString& t, const QString& x) {
        widziane.emplace_back(r, t, x);
        return odpowiedz;
    });
    // A second net: a box that gets past the first hook is reported as a failure here, and the
    // test does not wait for a user.
    UstawHakDialogow([](QDialog&) -> int {
        ADD_FAILURE() << "a box was shown although the hook answers";
        return 0;
    });
    EXPECT_EQ(ZadajPytanie(QStringLiteral("Usunąć?")), 6);
    odpowiedz = 7;
    EXPECT_EQ(ZadajPytanie(QStringLiteral("Usunąć?")), 7);
    odpowiedz = 1;  // anything but 6 counts as "Nie"
    EXPECT_EQ(ZadajPytanie(QStringLiteral("Usunąć?")), 7);
    PokazInfo(QStringLiteral("Gotowe"));
    PokazKomunikat(QStringLiteral("Tekst"), QStringLiteral("Własny"));
    // Three questions, one information and one message make five calls, so index 3 is PokazInfo
    // and index 4 is PokazKomunikat. The count is asserted before the entries are indexed.
    ASSERT_EQ(widziane.size(), 5u);
    EXPECT_EQ(std::get<1>(widziane[0]), QStringLiteral("PAVONA-SOFT"));
    EXPECT_EQ(std::get<0>(widziane[3]), RodzajOkna::Informacja);
    EXPECT_EQ(std::get<1>(widziane[3]), QStringLiteral("Pavona soft"));
    EXPECT_EQ(std::get<2>(widziane[3]), QStringLiteral("Gotowe"));
    EXPECT_EQ(std::get<1>(widziane[4]), QStringLiteral("Własny"));
}

// At the end on a stop signal nobody answers: no box is shown or handed to a hook, each one's text
// goes to the system log on one line, and a question takes the answer of a box closed otherwise.
TEST_F(Boksy, NaKoniecNaSygnalTekstyIdaDoRaportuBezOkien) {
    TymczasowyFolder folder;
    int pokazane = 0;
    // The comma expression counts the call and then answers Yes. If the hook were asked after all,
    // both the counter and the expected No would reveal it.
    UstawHakOkien([&](RodzajOkna, const QString&, const QString&) { return ++pokazane, OdpowiedzTak; });
    UstawHakDialogow([&](QDialog&) { return ++pokazane, int(QDialog::Accepted); });
    UstawKoniecProgramu(true);
    EXPECT_EQ(ZadajPytanie(QStringLiteral("Czy zapisać zmiany?")), OdpowiedzNie);
    // The line break inside the text has to become one blank in the report. If it were written as
    // it is, the split below would yield four lines where three are expected.
    PokazInfo(QStringLiteral("Nie można zapisać\r\npliku Kerrowin.ini"));
    PokazWiadomosc(QStringLiteral("Błędna wartość"));
    // Switched back before the checks, since an ASSERT that fails returns at once and would leave
    // the flag set for the tests that follow.
    UstawKoniecProgramu(false);
    EXPECT_EQ(pokazane, 0);
    QFile f(folder.plik(QStringLiteral("RaportSystem.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Skipping empty parts drops the piece after the last line end, so the count equals the number
    // of entries.
    const QStringList linie = Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 3) << linie.join('|').toStdString();
    // Only the end of the line is compared; whatever the report puts before the text is left open.
    EXPECT_TRUE(linie[0].endsWith(QString::fromUtf8("Koniec programu na sygnał, pytanie bez odpowiedzi (przyjęto „Nie”): "
                                                    "Czy zapisać zmiany?")))
        << linie[0].toStdString();
    EXPECT_TRUE(linie[1].endsWith(QString::fromUtf8("komunikat: Nie można zapisać pliku Kerrowin.ini")))
        << linie[1].toStdString();
    EXPECT_TRUE(linie[2].endsWith(QString::fromUtf8("komunikat: Błędna wartość"))) << linie[2].toStdString();

    // A close by the user keeps its boxes.
    EXPECT_EQ(ZadajPytanie(QStringLiteral("Czy zapisać zmiany?")), OdpowiedzTak);
    // The counter was 0 up to here, so 1 means that exactly this question reached a hook.
    EXPECT_EQ(pokazane, 1);
}

TEST_F(Boksy, InformacjaMaTytulProgramuPrzyciskOkIZostajeNaWierzchu) {
    // Stays empty until the hook runs, so the ASSERT below also proves that a box was handed over.
    std::optional<Podglad> p;
    UstawHakDialogow([&](QDialog& d) {
        // The look is taken before the click, which ends the box.
        p = podejrzyj(d);
        auto& box = dynamic_cast<TMymessageDlg&>(d);
        EXPECT_EQ(box.Button1->text(), QStringLiteral("OK"));
        box.Button1->click();
        return box.result();
    });
    PokazInfo(QStringLiteral("Eksport zakończony"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tytul, QStringLiteral("Pavona soft"));
    EXPECT_TRUE(p->flagi & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(p->tekst, QStringLiteral("Eksport zakończony"));
}

TEST_F(Boksy, InformacjaRosnieZTekstemAleNieJestWezszaNizPrzyciskPlus10) {
    std::optional<Podglad> p;
    UstawHakDialogow([&](QDialog& d) {
        p = podejrzyj(d);
        return int(QDialog::Accepted);
    });

    PokazKomunikat(QStringLiteral("x"), QStringLiteral("t"));
    ASSERT_TRUE(p);
    // For a single letter the button decides the width. With a button 75 wide the box would be 85
    // wide and the button would start at (85 - 75) / 2 = 5.
    EXPECT_EQ(p->rozmiar.width(), p->przycisk1.width() + 10);
    EXPECT_EQ(p->rozmiar.height(), p->etykieta.height() + p->przycisk1.height() + 30);
    EXPECT_EQ(p->przycisk1.left(), (p->rozmiar.width() - p->przycisk1.width()) / 2);
    // Five pixels remain below the button. The label and button heights plus 30 make up the whole
    // height, so 25 are left for the space above and between them.
    EXPECT_EQ(p->przycisk1.top(), p->rozmiar.height() - p->przycisk1.height() - 5);
    // The label sits above the button.
    EXPECT_LE(p->etykieta.bottom(), p->przycisk1.top());

    const QString dlugi(200, QLatin1Char('W'));
    PokazKomunikat(dlugi, QStringLiteral("t"));
    EXPECT_GT(p->etykieta.width(), p->przycisk1.width());
    // For a long text the label decides instead: 10 pixels on its left, checked next, and the same
    // on its right.
    EXPECT_EQ(p->rozmiar.width(), p->etykieta.width() + 20);
    EXPECT_EQ(p->etykieta.left(), 10);
    EXPECT_LE(p->etykieta.bottom(), p->przycisk1.top());
}

TEST_F(Boksy, PytanieUkladaDwaPrzyciskiObokSiebieNaSrodku) {
    std::optional<Podglad> p;
    UstawHakDialogow([&](QDialog& d) {
        p = podejrzyj(d);
        return int(QDialog::Rejected);
    });
    // The question mark leaves the width to the two buttons, and the long text leaves it to the
    // label. Both lower bounds must hold in either case.
    for (const QString& tekst : {QStringLiteral("?"), QString(150, QLatin1Char('M'))}) {
        PokazPytanie(tekst);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->tytul, QStringLiteral("PAVONA-SOFT"));
        EXPECT_TRUE(p->flagi & Qt::WindowStaysOnTopHint);
        const int bw = p->przycisk1.width();
        EXPECT_GE(p->rozmiar.width(), 2 * bw + 20);
        EXPECT_GE(p->rozmiar.width(), p->etykieta.width() + 20);
        // right() + 1 is the first pixel after the left button, and 5 more are the gap. A button
        // at 10 and 75 wide has right() = 84, so the second one starts at 90.
        EXPECT_EQ(p->przycisk2.left(), p->przycisk1.right() + 1 + 5);
        EXPECT_EQ(p->przycisk1.top(), p->przycisk2.top());
        // Margins left and right of the pair differ by at most the rounding pixel.
        const int lewy = p->przycisk1.left();
        const int prawy = p->rozmiar.width() - p->przycisk2.right() - 1;
        EXPECT_LE(std::abs(lewy - prawy), 1) << lewy << " " << prawy;
        // Unlike the buttons, the label gets no rounding pixel: its left edge must equal the
        // halved remainder exactly.
        EXPECT_LE(std::abs((p->rozmiar.width() - p->etykieta.width()) / 2 - p->etykieta.left()), 0);
    }
}

TEST_F(Boksy, ZnakiCrLamiaWiersze) {
    // The hook fills jeden on the first call and trzy on later ones, so the short question has to
    // be asked before the long one.
    std::optional<Podglad> jeden, trzy;
    UstawHakDialogow([&](QDialog& d) {
        (jeden ? trzy : jeden) = podejrzyj(d);
        return int(QDialog::Rejected);
    });
    ZadajPytanie(QStringLiteral("Błąd logowania!!!"));
    // Two carriage returns in a row give an empty line between the sentences, so the label has
    // three lines.
    ZadajPytanie(QStringLiteral("Błąd logowania!!!\r\rCzy chcesz powtórzyć logowanie?"));
    ASSERT_TRUE(trzy);
    EXPECT_EQ(trzy->tekst, QStringLiteral("Błąd logowania!!!\n\nCzy chcesz powtórzyć logowanie?"));
    // Three lines need about three times the height of one; 2 pixels are allowed for rounding.
    EXPECT_GE(trzy->etykieta.height(), 3 * jeden->etykieta.height() - 2);
    EXPECT_GT(trzy->rozmiar.height(), jeden->rozmiar.height());
    // A CR LF pair is one break, while a lone CR or LF is one each. Turning every CR into a break
    // of its own would put an empty line after "a".
    EXPECT_EQ(TekstEtykiety(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a\nb\nc\nd"));
}

TEST_F(Boksy, ProstyKomunikatMaNazweProgramuJakoTytul) {
    // Set here because the title of the simple message comes from this name, so the test does not
    // depend on what the test program is called.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("pavonaSOFT"));
    QString tytul, tekst;
    UstawHakOkien([&](RodzajOkna, const QString& t, const QString& x) {
        tytul = t;
        tekst = x;
        return 0;
    });
    PokazWiadomosc(QStringLiteral("Błędny zakres dat"));
    EXPECT_EQ(tytul, QStringLiteral("pavonaSOFT"));
    EXPECT_EQ(tekst, QStringLiteral("Błędny zakres dat"));
}

namespace {
// The size of the offscreen screen this program was started on by BoksNaEkranie (WIDTHxHEIGHT).
const char* const zmiennaEkranu = "PAVONA_EKRAN_BOKSU";

// Works on its own copy. With all white space gone, a text compares equal to its original wherever
// the box has broken the lines, even inside a long word.
QString bezOdstepow(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); }
}  // namespace

// Long texts in both boxes on the screen named by the variable: each box, shown, lies on the screen,
// keeps its buttons and shows its whole text (lines broken, or scrolled when even then too tall).
TEST(BoksNaEkranieUruchomiony, DlugieTekstyMieszczaSie) {
    // Without the variable the string is empty and splits into one part, so the test skips itself
    // in an ordinary run. A value such as 1366x768 gives two parts.
    const QStringList rozmiar = qEnvironmentVariable(zmiennaEkranu).split(QLatin1Char('x'));
    if (rozmiar.size() != 2) GTEST_SKIP() << "runs only in the program started by BoksNaEkranie";
    QScreen* ekran = QGuiApplication::primaryScreen();
    ASSERT_TRUE(ekran);
    // Makes sure the screen file was applied; otherwise everything below would be measured on a
    // screen of another size.
    ASSERT_EQ(ekran->availableGeometry().size(), QSize(rozmiar[0].toInt(), rozmiar[1].toInt()));

    const QString czterdziesciSlow = QStringLiteral(
        "Nie udało się zapisać odczytów czujnika Chłodnia nr 2 w bazie danych, ponieważ połączenie z serwerem "
        "zostało przerwane w trakcie zapisu. Sprawdź połączenie sieciowe oraz ustawienia serwera bazy danych i "
        "spróbuj ponownie, a jeśli błąd się powtórzy, powiadom administratora systemu.");
    QStringList wiersze;
    // On a screen 768 high, 150 lines would have about 5 pixels each, so breaking lines cannot
    // make this text fit and the box has to scroll.
    for (int i = 0; i < 150; ++i) wiersze << QStringLiteral("Czujnik %1: brak odczytu").arg(i);
    // The texts strain different things: ordinary wrapping at blanks, a run of 86 letters after a
    // 34-character lead, a path without blanks to break at, and sheer height.
    const struct {
        const char* opis;
        QString tekst;
    } przypadki[] = {
        {"forty words", czterdziesciSlow},
        {"120 characters", QStringLiteral("Nie można otworzyć pliku raportu: ") + QString(86, QLatin1Char('W'))},
        {"a path without blanks",
         QStringLiteral("Brak pliku raportu: /home/operator/raporty/") + QStringLiteral("chlodnia_nr_2/").repeated(12) +
             QStringLiteral("a2026.fr3")},
        {"150 lines", wiersze.join(QStringLiteral("\r\n"))},
    };
    for (const auto& p : przypadki) {
        for (const bool pytanie : {false, true}) {
            SCOPED_TRACE(std::string(p.opis) + (pytanie ? ", question" : ", information"));
            // The checks sit inside the hook, so without this flag a hook that was never called
            // would look like success.
            bool pokazany = false;
            UstawHakDialogow([&](QDialog& d) {
                pokazany = true;
                const QStringList usterki = SprawdzOkno(d);
                EXPECT_TRUE(usterki.isEmpty()) << usterki.join(QLatin1Char('\n')).toStdString();
                auto* l = d.findChild<QLabel*>();
                EXPECT_EQ(bezOdstepow(l->text()), bezOdstepow(p.tekst));
                // What shows the text (the label, or the scroll area holding it) lies inside the box.
                QWidget* t = d.findChild<QScrollArea*>();
                // Without a scroll area the label itself must lie inside the box. With one, the
                // label may be taller than the box, so the area is checked in its place.
                if (!t) t = l;
                EXPECT_TRUE(d.rect().contains(t->geometry())) << sprawdzenieokna::wymiary(t->geometry()).toStdString();
                // The label may only be scrolled up and down; a label wider than the viewport
                // would hide the ends of its lines.
                if (t != l) EXPECT_LE(l->width(), static_cast<QScrollArea*>(t)->viewport()->width());
                // The first button answers as it should.
                d.findChildren<QPushButton*>().value(0)->click();
                return d.result();
            });
            if (pytanie)
                EXPECT_EQ(PokazPytanie(p.tekst), OdpowiedzTak);
            else
                PokazKomunikat(p.tekst, QStringLiteral("Pavona soft"));
            EXPECT_TRUE(pokazany);
            // The hook refers to pokazany, which ends with this round, and these tests have no
            // fixture to remove it.
            UstawHakDialogow(nullptr);
        }
    }
}

// The same long boxes on the screen the windows are checked at and on a small one: this program
// started again on an offscreen screen of each size (the platform reads its screens from a file).
TEST(BoksNaEkranie, DlugieTekstyMieszczaSieNaEkranach1366I800) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QSize rozmiar : {QSize(1366, 768), QSize(800, 600)}) {
        SCOPED_TRACE(rozmiar.width());
        // The width in the name gives each round a file of its own.
        const QString plik = folder.filePath(QStringLiteral("ekran%1.json").arg(rozmiar.width()));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"ekran\", \"x\": 0, \"y\": 0, \"width\": %1, "
                               "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
                    .arg(rozmiar.width())
                    .arg(rozmiar.height())
                    .toUtf8());
        // Closed before the start, so that the child program finds the whole text on disk.
        f.close();
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + plik);
        // Switches on the test in the child and tells it which size to expect, for example
        // 800x600.
        env.insert(QString::fromLatin1(zmiennaEkranu), QStringLiteral("%1x%2").arg(rozmiar.width()).arg(rozmiar.height()));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same executable again with a filter that leaves only the test meant for the
        // child.
        program.start(QFile::decodeName(::testing::internal::GetArgvs()[0].c_str()),
                      {QStringLiteral("--gtest_filter=BoksNaEkranieUruchomiony.*")});
        // The limit is a minute times the test scale. A child that hangs ends the test here, and
        // the QProcess destructor then kills it.
        ASSERT_TRUE(program.waitForFinished(60000 * SkalaCzasuTestow()));
        const QByteArray wyjscie = program.readAll();
        EXPECT_EQ(program.exitCode(), 0) << wyjscie.toStdString();
        // Exit code 0 is not enough: gtest also returns it when the test was skipped or the filter
        // matched nothing. Only the OK line proves that the boxes were checked.
        EXPECT_TRUE(wyjscie.contains("[       OK ] BoksNaEkranieUruchomiony")) << wyjscie.toStdString();
    }
}
