// Parameter names and value texts: the rows of each family's table, the value rules (integer, tenths
// with the locale's separator, minutes, lists), values outside a list, and the FEROX subtypes.

#include "nazwyparametrow.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks the texts shown for parameter values and the names of parameters, mostly through tables
// of cases fed to parameterised tests. Value texts depend on Qt's default locale, which is shared
// by the whole process, so this fixture sets US English before each of its tests and the C locale
// after it. Name lookups are tested without the fixture. One table holds the row count of each
// family and checks both ends of the index range, and a separate test pins single rows where
// numbering could slip.
class Lokalizacja : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

struct Opis {
    const char* rodzina;
    // A callable rather than a ready text, because the case table is built before SetUp runs and
    // the text must be formatted under the fixture's locale. It also hides the extra subtype
    // argument that FEROX takes.
    std::function<QString()> tekst;
    const char* oczekiwany;
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the one from Lokalizacja.
class TekstyWartosci : public Lokalizacja, public ::testing::WithParamInterface<Opis> {};

TEST_P(TekstyWartosci, ShowsTheValueAsTheTableSays) {
    EXPECT_EQ(GetParam().tekst(), QString::fromUtf8(GetParam().oczekiwany)) << GetParam().rodzina;
}

// The families differ for a value outside its list: ZQ, XJU and KRD give an empty text, while
// FEROX falls back to tenths, so 9 reads as 0.9. FEROX minutes come from seconds by whole
// division: 900 gives 15 and 119 gives 1. The -5 case guards the sign, since -5 / 10 is 0 in
// integers and would lose the minus of -0.5.
INSTANTIATE_TEST_SUITE_P(
    Reguly, TekstyWartosci,
    ::testing::Values(
        Opis{"ZQ tenths", [] { return OpisWartosciParametruZQ(7, 215); }, "21.5"},
        Opis{"ZQ negative tenths", [] { return OpisWartosciParametruZQ(9, -35); }, "-3.5"},
        Opis{"ZQ negative below one", [] { return OpisWartosciParametruZQ(14, -5); }, "-0.5"},
        Opis{"ZQ list", [] { return OpisWartosciParametruZQ(3, 2); }, "2 - Wartość średnia"},
        Opis{"ZQ outside list", [] { return OpisWartosciParametruZQ(36, 23); }, ""},
        Opis{"ZQ door repeated", [] { return OpisWartosciParametruZQ(39, 18); }, "18 - Stan wysoki gdy otwarte D1"},
        Opis{"ZQ last output", [] { return OpisWartosciParametruZQ(36, 22); },
             "22 - Stan wysoki gdy brak komunikacji z czujnikiem"},
        Opis{"ZQ integer", [] { return OpisWartosciParametruZQ(1, 15); }, "15"},
        Opis{"ZQ negative list value", [] { return OpisWartosciParametruZQ(2, -1); }, ""},
        Opis{"XJU outside list", [] { return OpisWartosciParametruQVSA(1, 5); }, ""},
        Opis{"XJU integer", [] { return OpisWartosciParametruQVSA(0, 17); }, "17"},
        Opis{"XJU speed", [] { return OpisWartosciParametruQVSA(1, 4); }, "4 - 115200 [b/s]"},
        Opis{"XJU minutes without a rule", [] { return OpisWartosciParametruQVSA(33, 3); }, "3"},
        Opis{"XJU tenths", [] { return OpisWartosciParametruQVSA(27, 7); }, "0.7"},
        Opis{"KRD outside list", [] { return OpisWartosciParametruKRD(83, 2); }, ""},
        Opis{"KRD integer", [] { return OpisWartosciParametruKRD(6, 15); }, "15"},
        Opis{"KRD relay", [] { return OpisWartosciParametruKRD(88, 1); },
             "1 - przekaźnik jako 3 stan w algorytmie 3 stawnym dla KANAŁU 3"},
        Opis{"KRD input type", [] { return OpisWartosciParametruKRD(61, 12); },
             "12 - licznik czasu \"w przód\" zakres 0.999 min"},
        Opis{"FEROX 2 minutes", [] { return OpisWartosciParametruFEROX(42, 900, 2); }, "15"},
        Opis{"FEROX 2 minutes truncated", [] { return OpisWartosciParametruFEROX(43, 119, 2); }, "1"},
        Opis{"FEROX 2 outside list", [] { return OpisWartosciParametruFEROX(60, 9, 2); }, "0.9"},
        Opis{"FEROX 2 control input", [] { return OpisWartosciParametruFEROX(60, 4, 2); },
             "4-Blokowanie klawiatury gdy rozwarte wejścia 6-8"},
        Opis{"FEROX 2 second input", [] { return OpisWartosciParametruFEROX(61, 6, 2); },
             "6-Kasuj alarmy gdy rozwarte wejścia 7-8"},
        Opis{"FEROX 50 short input list", [] { return OpisWartosciParametruFEROX(69, 5, 50); }, "0.5"},
        Opis{"FEROX 50 integer", [] { return OpisWartosciParametruFEROX(88, 1, 50); }, "1"},
        Opis{"FEROX 50 minutes", [] { return OpisWartosciParametruFEROX(49, 600, 50); }, "10"},
        Opis{"FEROX thermocouple", [] { return OpisWartosciParametruFEROX(3, 9, 50); }, " j"},
        Opis{"FEROX tenths", [] { return OpisWartosciParametruFEROX(5, -1234, 2); }, "-123.4"},
        Opis{"FEROX 50 list", [] { return OpisWartosciParametruFEROX(80, 5, 50); }, "5- Współczynnik z=33,34 K"},
        Opis{"FEROX other subtype", [] { return OpisWartosciParametruFEROX(1, 2, 7); }, "0.2"}),
    [](const auto& i) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two labels that differ only in punctuation or spaces would clash.
        std::string n = i.param.rodzina;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(Lokalizacja, TenthsUseTheLocaleSeparator) {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    EXPECT_EQ(OpisWartosciParametruZQ(7, 215), QStringLiteral("21,5"));
    // -32768 is the lowest 16-bit value and has no positive 16-bit counterpart, so formatting that
    // negates it in 16 bits would fail here.
    EXPECT_EQ(OpisWartosciParametruFEROX(17, -32768, 2), QStringLiteral("-3276,8"));
}

struct Tabela {
    const char* rodzina;
    std::function<QString(int)> nazwa;
    int wierszy;
};

class TabeleNazw : public ::testing::TestWithParam<Tabela> {};

TEST_P(TabeleNazw, EveryRowHasANameAndNothingBeyond) {
    const Tabela& t = GetParam();
    // Inside the table only a null name is an error, because some rows exist with an empty text,
    // such as FEROX 50 rows 27 and 28. Past the end and at -1 the name must be empty, whether null
    // or not.
    for (int i = 0; i < t.wierszy; ++i) EXPECT_FALSE(t.nazwa(i).isNull()) << t.rodzina << " " << i;
    EXPECT_TRUE(t.nazwa(t.wierszy).isEmpty()) << t.rodzina;
    EXPECT_TRUE(t.nazwa(-1).isEmpty()) << t.rodzina;
}

INSTANTIATE_TEST_SUITE_P(
    Rodziny, TabeleNazw,
    ::testing::Values(Tabela{"ZQ", [](int i) { return NazwaParametruZQ(i); }, 45},
                      Tabela{"XJU", [](int i) { return NazwaParametruQVSA(i); }, 60},
                      Tabela{"KRD", [](int i) { return NazwaParametruKRD(i); }, 100},
                      Tabela{"FEROX2", [](int i) { return NazwaParametruFEROX(i, 2); }, 75},
                      Tabela{"FEROX50", [](int i) { return NazwaParametruFEROX(i, 50); }, 89}),
    [](const auto& i) { return std::string(i.param.rodzina); });

// Rows where a run of numbered texts ends or a family's table shifts: an off-by-one there moves every
// later row.
TEST(NazwyParametrow, RowsAtTheSeams) {
    // The expected names hold Polish letters as UTF-8 bytes, so they are decoded explicitly before
    // the comparison.
    const auto U = [](const char* s) { return QString::fromUtf8(s); };
    EXPECT_EQ(NazwaParametruZQ(14), U("Próg dolny 4"));
    EXPECT_EQ(NazwaParametruZQ(18), U("Pokazywać alarmy po  4"));
    EXPECT_EQ(NazwaParametruZQ(23), U("Dźwięk alarmu"));
    EXPECT_EQ(NazwaParametruZQ(43), U("Warunek wyłączenia wyjścia 4"));
    EXPECT_EQ(NazwaParametruZQ(44), U("Kod dostępu"));
    EXPECT_EQ(NazwaParametruQVSA(28), U("Załączenie\\Wyłączenie wentylatorów przy odtajaniu"));
    EXPECT_EQ(NazwaParametruQVSA(50), U("Godzina startu Odtajanie 12"));
    EXPECT_EQ(NazwaParametruQVSA(58), U("Histereza regulatora wilgotności"));
    EXPECT_EQ(NazwaParametruQVSA(59), U("..."));
    EXPECT_EQ(NazwaParametruKRD(13), U("..."));
    EXPECT_EQ(NazwaParametruKRD(21), U("długość czasu To dla   KANAŁU 8"));
    EXPECT_EQ(NazwaParametruKRD(45), U("Wielkość histerezy górnej regulatora  dla KANAŁU 8"));
    EXPECT_EQ(NazwaParametruKRD(79), U("..."));
    EXPECT_EQ(NazwaParametruKRD(89), U("stan przekaźnik REL 12"));
    EXPECT_EQ(NazwaParametruKRD(99), U("Czas końca cyklu pomiarowego"));
    EXPECT_EQ(NazwaParametruFEROX(16, 2), U("Wartość odpowiadająca 20 mA dla kanału 3 dla we. 4..20 mA"));
    EXPECT_EQ(NazwaParametruFEROX(25, 2), U("Maksymalna dopuszczalna wartość zadana dla kanału 3"));
    // The two subtypes number the same parameter differently: the access code is row 65 in subtype
    // 2 and row 74 in subtype 50.
    EXPECT_EQ(NazwaParametruFEROX(65, 2), U("Kod dostępu"));
    EXPECT_EQ(NazwaParametruFEROX(74, 2), U("Podstawa czasu rejestracji"));
    EXPECT_EQ(NazwaParametruFEROX(26, 50), U("Maksymalna dopuszczalna wartość zadana dla kanału 2"));
    EXPECT_TRUE(NazwaParametruFEROX(27, 50).isEmpty());
    EXPECT_TRUE(NazwaParametruFEROX(28, 50).isEmpty());
    EXPECT_EQ(NazwaParametruFEROX(53, 50), U("Tryb pracy wyjścia alarmowego "));
    EXPECT_EQ(NazwaParametruFEROX(74, 50), U("Kod dostępu"));
    EXPECT_EQ(NazwaParametruFEROX(88, 50), U("Dźwięk klawiszy"));
    // A subtype without a table has no names, although its values still get a text in tenths, as
    // the subtype 7 case above shows.
    EXPECT_TRUE(NazwaParametruFEROX(0, 7).isEmpty());
}

TEST(NazwyParametrow, LongTextsKeepTheirSpacing) {
    const QString t = OpisWartosciParametruKRD(63, 1);
    // The long run of spaces, and the double space checked below, belong to the text; collapsing
    // them while editing the table breaks this test.
    EXPECT_TRUE(t.contains(QStringLiteral("czasu .            W przypadku"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Tini  powoduje")));
}

}  // namespace
