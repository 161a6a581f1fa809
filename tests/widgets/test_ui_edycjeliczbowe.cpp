// Numeric edits: clamping, reading and writing the value, the bounds and the default, stepping with
// the arrow keys, the typed-character filter and the check when the field is left.

#include "aplikacja_testowa.h"
#include "edycjeliczbowe.h"
#include "komunikaty.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <climits>

namespace {
void klawisz(QWidget* w, int kod, const QString& tekst = QString()) {
    QKeyEvent e(QEvent::KeyPress, kod, Qt::NoModifier, tekst);
    QApplication::sendEvent(w, &e);
}

void wpisz(QWidget* w, const QString& znaki) {
    for (QChar z : znaki) klawisz(w, 0, QString(z));
}

// A window with the edit under test and a second field that takes the focus away from it.
template <class Edycja>
struct Formularz {
    QWidget okno;
    Edycja* pole = new Edycja(&okno);
    QLineEdit* inne = new QLineEdit(&okno);
    Formularz() {
        auto* u = new QVBoxLayout(&okno);
        u->addWidget(pole);
        u->addWidget(inne);
        okno.show();
        okno.activateWindow();
        QApplication::processEvents();
        pole->setFocus();
        QApplication::processEvents();
    }
    void opusc() {
        inne->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
};
}  // namespace

TEST(OgraniczanieLiczb, CalkowiteIZmiennoprzecinkowe) {
    const struct {
        int min, max, v, wynik;
    } calk[] = {
        {0, 0, -5, -5}, {0, 0, INT_MAX, INT_MAX}, {0, 0, INT_MIN, INT_MIN},  // equal bounds: no bounds
        {7, 7, 100, 100},                                                    // any equal pair
        {1, 10, 25, 10}, {1, 10, -3, 1}, {1, 10, 1, 1}, {1, 10, 10, 10}, {1, 10, 5, 5},
        {-20, -10, 0, -10}, {-20, -10, -30, -20},
    };
    for (const auto& p : calk)
        EXPECT_EQ(EdycjaLiczbowa::ogranicz(p.v, p.min, p.max), p.wynik) << p.min << ".." << p.max << " " << p.v;

    const struct {
        double min, max;
        bool brzegi;
        double v, wynik;
    } zmienne[] = {
        {0, 0, true, -1e9, -1e9},   {0, 0, false, 123.5, 123.5},                          // no bounds
        {0, 10, true, 10, 10},      {0, 10, true, 0, 0},      {0, 10, true, 10.5, 10},   // bounds belong
        {0, 10, true, -0.1, 0},     {0, 10, true, 3.25, 3.25},
        {0, 10, false, 10, 5},      {0, 10, false, 0, 5},     {0, 10, false, 11, 5},     // bounds excluded:
        {0, 10, false, -1, 5},      {0, 10, false, 9.99, 9.99}, {0, 10, false, 0.01, 0.01},  // the middle
        {-4, 2, false, 2, -1},
    };
    for (const auto& p : zmienne)
        EXPECT_DOUBLE_EQ(EdycjaLiczbowa::ogranicz(p.v, p.min, p.max, p.brzegi), p.wynik)
            << p.min << ".." << p.max << " " << p.brzegi << " " << p.v;
}

TEST(TIntEdit, NowePoleIZapisWartosci) {
    TIntEdit e;
    EXPECT_EQ(e.text(), QStringLiteral("0"));
    EXPECT_EQ(e.Value(), 0);
    e.setValue(-12345);  // bounds 0 and 0: no bounds
    EXPECT_EQ(e.text(), QStringLiteral("-12345"));
    e.setMinValue(1);
    e.setMaxValue(10);
    EXPECT_EQ(e.text(), QStringLiteral("1"));  // re-clamped when a bound changes
    e.setValue(25);
    EXPECT_EQ(e.text(), QStringLiteral("10"));
    EXPECT_EQ(e.Value(), 10);
    e.setMaxValue(8);
    EXPECT_EQ(e.text(), QStringLiteral("8"));
}

TEST(TIntEdit, DomyslnaWartoscPustegoPolaIGranice) {
    TIntEdit e;
    e.setDefaultValue(7);
    EXPECT_EQ(e.DefaultValue(), 7);
    e.setText(QString());
    EXPECT_EQ(e.Value(), 7);  // empty text reads as the default
    // Upper bound first: with bounds 1 and 0 on the way the range would be upside down.
    e.setMaxValue(10);
    e.setMinValue(1);
    EXPECT_EQ(e.text(), QStringLiteral("7"));  // the empty field was filled with the default
    e.setDefaultValue(20);                     // outside the bounds: ignored
    EXPECT_EQ(e.DefaultValue(), 7);
    e.setDefaultValue(3);
    EXPECT_EQ(e.DefaultValue(), 3);
    e.setMaxValue(2);  // clamps the default as well
    EXPECT_EQ(e.DefaultValue(), 2);
    e.setText(QString());
    EXPECT_EQ(e.Value(), 2);
}

TEST(TIntEdit, StrzalkiKrokuja) {
    TIntEdit e;
    e.setMinValue(1);
    e.setMaxValue(10);
    e.setIncrement(3);
    e.setValue(9);
    const struct {
        int klawisz;
        const char* tekst;
    } kroki[] = {{Qt::Key_Up, "10"}, {Qt::Key_Down, "7"}, {Qt::Key_Down, "4"},
                 {Qt::Key_Down, "1"}, {Qt::Key_Down, "1"}, {Qt::Key_Up, "4"}};
    for (const auto& k : kroki) {
        klawisz(&e, k.klawisz);
        EXPECT_EQ(e.text(), QString::fromLatin1(k.tekst));
    }
    // Without bounds a step past the integer range stops at its end.
    TIntEdit bez;
    bez.setIncrement(10);
    bez.setValue(INT_MAX - 3);
    klawisz(&bez, Qt::Key_Up);
    EXPECT_EQ(bez.Value(), INT_MAX);
    bez.setValue(INT_MIN + 3);
    klawisz(&bez, Qt::Key_Down);
    EXPECT_EQ(bez.Value(), INT_MIN);
}

TEST(TIntEdit, PrzepuszczaTylkoCyfryZnakiIZnakiSterujace) {
    TIntEdit e;
    e.setText(QString());
    wpisz(&e, QStringLiteral("-12a,.5 x+"));
    EXPECT_EQ(e.text(), QStringLiteral("-125+"));
    klawisz(&e, Qt::Key_Backspace, QStringLiteral("\b"));  // a control character
    EXPECT_EQ(e.text(), QStringLiteral("-125"));
    EXPECT_EQ(e.Value(), -125);
}

// Leaving the field never changes what was typed: a number outside the bounds stays (the save refuses
// it), and the focus moves on since the text is a number.
TEST(TIntEdit, WpisanaZaDuzaWartoscPoOpuszczeniuPolaZostajeJakWpisana) {
    Formularz<TIntEdit> f;
    f.pole->setMinValue(1);
    f.pole->setMaxValue(10);
    f.pole->setText(QString());
    wpisz(f.pole, QStringLiteral("25"));
    EXPECT_EQ(f.pole->text(), QStringLiteral("25"));
    f.opusc();
    EXPECT_EQ(f.pole->text(), QStringLiteral("25"));
    EXPECT_FALSE(f.pole->hasFocus());
    EXPECT_EQ(f.pole->WartoscDoZapisu(), std::nullopt);
    // The arrow keys still stop at the bounds.
    f.pole->setIncrement(1);
    klawisz(f.pole, Qt::Key_Down);
    EXPECT_EQ(f.pole->text(), QStringLiteral("10"));
    EXPECT_EQ(f.pole->WartoscDoZapisu(), 10);

    // An empty field is left as it is.
    f.pole->setFocus();
    f.pole->setText(QString());
    f.opusc();
    EXPECT_EQ(f.pole->text(), QString());
    EXPECT_FALSE(f.pole->hasFocus());
}

TEST(TIntEdit, WklejonyTekstNieliczbowyCzytaSieJako0IZatrzymujeFokusITekst) {
    Formularz<TIntEdit> f;
    ASSERT_TRUE(f.pole->hasFocus());
    f.pole->setText(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    f.pole->paste();
    ASSERT_EQ(f.pole->text(), QStringLiteral("12a"));
    f.opusc();
    EXPECT_TRUE(f.pole->hasFocus());  // the field keeps the focus
    EXPECT_EQ(f.pole->Value(), 0);

    // Left as typed, for a save to refuse: a 0 written back would be saved as if typed.
    EXPECT_EQ(f.pole->text(), QStringLiteral("12a"));
    EXPECT_FALSE(f.pole->WartoscDoZapisu().has_value());

    // Reading the value of such a text also takes the focus back, at once.
    f.pole->setText(QString());
    f.opusc();
    ASSERT_FALSE(f.pole->hasFocus());
    f.pole->setText(QStringLiteral("99999999999"));  // beyond the integer range
    EXPECT_EQ(f.pole->Value(), 0);
    EXPECT_TRUE(f.pole->hasFocus());
}

// What a save takes of the field: an empty text its default, a whole number inside the bounds as it
// stands, and nothing for a text that is no whole number of the integer range or lies outside the
// bounds; the save's message names the field and its range and gives it the focus.
TEST(TIntEdit, WartoscDoZapisuIOdmowaZNazwaPola) {
    const struct {
        int min, max;
        const char* tekst;
        std::optional<int> wynik;
    } przypadki[] = {
        {0, 0, "", 7},           {0, 0, "-12", -12},      {0, 0, "2147483647", 2147483647},
        {0, 0, "99999999999", {}}, {0, 0, "1-2", {}},     {0, 0, "-", {}},
        {1, 10, "10", 10},       {1, 10, "11", {}},       {1, 10, "0", {}},
        {1, 10, "", 7},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.tekst) + " in " + std::to_string(p.min) + ".." + std::to_string(p.max));
        TIntEdit e;
        e.setMinValue(p.min);
        e.setMaxValue(p.max);
        e.setDefaultValue(7);
        e.setText(QString::fromLatin1(p.tekst));
        EXPECT_EQ(e.WartoscDoZapisu(), p.wynik);
    }
    std::vector<QString> komunikaty;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        komunikaty.push_back(tekst);
        return 0;
    });
    Formularz<TIntEdit> f;
    f.pole->setMinValue(0);
    f.pole->setMaxValue(255);
    f.pole->setText(QString());
    wpisz(f.pole, QStringLiteral("300"));
    f.opusc();
    ASSERT_FALSE(f.pole->hasFocus());
    EXPECT_EQ(f.pole->text(), QStringLiteral("300"));
    EXPECT_EQ(f.pole->WartoscDoZapisu(QStringLiteral("Adres IP")), std::nullopt);
    UstawHakOkien(nullptr);
    EXPECT_EQ(komunikaty, std::vector<QString>{QString::fromUtf8("Pole \u201EAdres IP\u201D musi zawierać liczbę "
                                                                 "całkowitą od 0 do 255.")});
    EXPECT_TRUE(f.pole->hasFocus());
}

TEST(TFloatEdit, GraniceZIBezBrzegow) {
    TFloatEdit e;
    EXPECT_EQ(e.text(), QStringLiteral("0"));
    EXPECT_TRUE(e.IncludeBounds());
    e.setMaxValue(10);
    e.setValue(10);
    EXPECT_DOUBLE_EQ(e.Value(), 10);
    e.setValue(0);
    EXPECT_DOUBLE_EQ(e.Value(), 0);
    e.setIncludeBounds(false);  // re-clamps the shown value
    EXPECT_DOUBLE_EQ(e.Value(), 5);
    e.setValue(10);
    EXPECT_DOUBLE_EQ(e.Value(), 5);
    e.setValue(7.25);
    EXPECT_DOUBLE_EQ(e.Value(), 7.25);
    e.setDefaultValue(10);  // would be changed by clamping: ignored
    EXPECT_DOUBLE_EQ(e.DefaultValue(), 0);
    e.setDefaultValue(2.5);
    EXPECT_DOUBLE_EQ(e.DefaultValue(), 2.5);
    e.setText(QString());
    EXPECT_DOUBLE_EQ(e.Value(), 2.5);
}

TEST(TFloatEdit, TekstWedlugUstawienRegionalnych) {
    const QLocale poprzednia;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    {
        TFloatEdit e;
        e.setValue(2.5);
        EXPECT_EQ(e.text(), QStringLiteral("2,5"));
        e.setValue(1234567.125);
        EXPECT_EQ(e.text(), QStringLiteral("1234567,125"));  // no group separators
        e.setValue(0.1);
        EXPECT_EQ(e.text(), QStringLiteral("0,1"));  // the shortest text
        e.setText(QStringLiteral("3,75"));
        EXPECT_DOUBLE_EQ(e.Value(), 3.75);
        e.setText(QStringLiteral("-0,5"));
        EXPECT_DOUBLE_EQ(e.Value(), -0.5);
        e.setText(QStringLiteral("3.75"));  // not the decimal separator here
        EXPECT_DOUBLE_EQ(e.Value(), 0);
        e.setText(QStringLiteral("1 000"));
        EXPECT_DOUBLE_EQ(e.Value(), 0);
    }
    QLocale::setDefault(QLocale::c());
    {
        TFloatEdit e;
        e.setValue(2.5);
        EXPECT_EQ(e.text(), QStringLiteral("2.5"));
        e.setValue(1e20);
        EXPECT_DOUBLE_EQ(e.Value(), 1e20);
    }
    QLocale::setDefault(poprzednia);
}

TEST(TFloatEdit, ZnakiIStrzalki) {
    TFloatEdit e;
    e.setText(QString());
    wpisz(&e, QStringLiteral("1x,e5"));
    EXPECT_EQ(e.text(), QStringLiteral("1,5"));
    e.setText(QString());
    wpisz(&e, QStringLiteral("-2.5"));
    EXPECT_EQ(e.text(), QStringLiteral("-2.5"));

    e.setMinValue(-1);
    e.setMaxValue(1);
    e.setIncrement(0.75);
    e.setValue(0);
    klawisz(&e, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(e.Value(), 0.75);
    klawisz(&e, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(e.Value(), 1);
    e.setIncludeBounds(false);  // 1 is now outside: the middle
    EXPECT_DOUBLE_EQ(e.Value(), 0);
    klawisz(&e, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(e.Value(), -0.75);
    klawisz(&e, Qt::Key_Down);  // -1.5 is outside: the middle
    EXPECT_DOUBLE_EQ(e.Value(), 0);
}

// Leaving the field keeps the text as typed: a number on an excluded bound or past one, and a text that
// is no number (which keeps the focus, and is not turned into 0).
TEST(TFloatEdit, PoOpuszczeniuPolaTekstZostajeANieliczbaZatrzymujeFokus) {
    QLocale::setDefault(QLocale::c());
    Formularz<TFloatEdit> f;
    f.pole->setMaxValue(10);
    f.pole->setIncludeBounds(false);
    for (const char* t : {"10", "12.5", "-1"}) {
        SCOPED_TRACE(t);
        f.pole->setFocus();
        QApplication::processEvents();
        f.pole->setText(QString());
        wpisz(f.pole, QString::fromLatin1(t));
        f.opusc();
        EXPECT_EQ(f.pole->text(), QString::fromLatin1(t));
        EXPECT_FALSE(f.pole->hasFocus());
        EXPECT_EQ(f.pole->WartoscDoZapisu(), std::nullopt);
    }

    f.pole->setFocus();
    QApplication::processEvents();
    f.pole->setText(QStringLiteral("1..5"));
    f.opusc();
    EXPECT_TRUE(f.pole->hasFocus());
    EXPECT_EQ(f.pole->text(), QStringLiteral("1..5"));
    EXPECT_EQ(f.pole->WartoscDoZapisu(), std::nullopt);
}

// What a save takes of a decimal field, and the message of a refusal: the field's name and its range as
// the user's locale writes numbers, open on both ends without IncludeBounds, none without bounds.
TEST(TFloatEdit, WartoscDoZapisuIOdmowaZNazwaPola) {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const struct {
        double min, max;
        bool brzegi;
        const char* tekst;
        std::optional<double> wynik;
        const char* komunikat;
    } przypadki[] = {
        {0, 0, true, "", 2.5, nullptr},
        {0, 0, true, "-1234,5", -1234.5, nullptr},
        {0, 0, true, "1..5", {}, "Pole \u201ETemperatura\u201D musi zawierać liczbę."},
        {-5, 99, true, "99", 99, nullptr},
        {-5, 99, true, "-5", -5, nullptr},
        {-5, 99, true, "99,05", {}, "Pole \u201ETemperatura\u201D musi zawierać liczbę od -5 do 99."},
        {-5, 99, true, "-", {}, "Pole \u201ETemperatura\u201D musi zawierać liczbę od -5 do 99."},
        {-5, 99, true, "12.5", {}, "Pole \u201ETemperatura\u201D musi zawierać liczbę od -5 do 99."},
        {0, 0.5, false, "0,25", 0.25, nullptr},
        {0, 0.5, false, "0,5", {},
         "Pole \u201ETemperatura\u201D musi zawierać liczbę większą od 0 i mniejszą od 0,5."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.tekst) + " in " + std::to_string(p.min) + ".." + std::to_string(p.max));
        std::vector<QString> komunikaty;
        UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty.push_back(tekst);
            return 0;
        });
        TFloatEdit e;
        e.setIncludeBounds(p.brzegi);
        e.setMaxValue(p.max);
        e.setMinValue(p.min);
        e.setDefaultValue(2.5);
        e.setText(QString::fromUtf8(p.tekst));
        EXPECT_EQ(e.WartoscDoZapisu(), p.wynik);
        EXPECT_EQ(e.WartoscDoZapisu(QStringLiteral("Temperatura")), p.wynik);
        UstawHakOkien(nullptr);
        EXPECT_EQ(komunikaty, p.komunikat ? std::vector<QString>{QString::fromUtf8(p.komunikat)} : std::vector<QString>{});
        EXPECT_EQ(e.text(), QString::fromUtf8(p.tekst));
    }
    QLocale::setDefault(QLocale::c());
}

TEST(EdycjaLiczbowa, RamkaWlaczanaIWylaczana) {
    TIntEdit e;
    e.setBorderStyle(StylRamki::Brak);
    EXPECT_FALSE(e.hasFrame());
    e.setBorderStyle(StylRamki::Pojedyncza);
    EXPECT_TRUE(e.hasFrame());
}
