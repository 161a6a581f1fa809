// The parameter editor: which editor each kind and parameter gets, values shown clamped, typed values
// taken as typed within the editor's limits and what the wire field carries and refused past them,
// tenths rounded half to even from the typed decimal, lists with nothing chosen, the access code text,
// and cancelling.

#include "aplikacja_testowa.h"
#include "edycjaparametru.h"
#include "edycjeliczbowe.h"
#include "klawiatura.h"
#include "komunikaty.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace RU = RodzajUrzadzeniaParametrow;

// What the window showed when it opened.
struct Widok {
    RodzajEdytora rodzaj = RodzajEdytora::Calkowita;
    QString tekst;        // the visible editor's text (a list: its chosen entry's text)
    int wybrany = -2;     // a list's chosen position
    int pozycji = 0;      // a list's entries
    QString nazwa;
    int widocznych = 0;   // editors visible
};

class EdycjaParametru : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // Opens the editor; dzialanie acts on the open window and names the button to press.
    bool Edytuj(int rodzaj, int indeks, int& wartosc, QString& tekst,
                const std::function<bool(TFEdycjaParametru&)>& dzialanie) {
        UstawHakDialogow([&](QDialog& d) {
            auto* e = qobject_cast<TFEdycjaParametru*>(&d);
            if (!e) return int(QDialog::Rejected);
            widok.rodzaj = e->regula().rodzaj;
            widok.nazwa = e->Label1->text();
            widok.widocznych = int(!e->ComboBox1->isHidden()) + int(!e->IntEdit1->isHidden()) +
                               int(!e->FloatEdit1->isHidden()) + int(!e->Edit1->isHidden());
            widok.wybrany = e->ComboBox1->currentIndex();
            widok.pozycji = e->ComboBox1->count();
            widok.tekst = !e->ComboBox1->isHidden()   ? e->ComboBox1->currentText()
                          : !e->IntEdit1->isHidden()  ? e->IntEdit1->text()
                          : !e->FloatEdit1->isHidden() ? e->FloatEdit1->text()
                                                      : e->Edit1->text();
            (dzialanie(*e) ? e->ButtonZapisz : e->ButtonAnuluj)->click();
            return e->result();
        });
        return EdytujParametr(indeks, wartosc, tekst, rodzaj);
    }

    Widok widok;
};

struct Przypadek {
    const char* nazwa;
    int rodzaj;
    int indeks;
    int wartosc;
    RodzajEdytora edytor;
    const char* pokazany;  // the editor's text when it opens
    const char* wpisany;   // typed into a number field (null: left as shown)
    int wybor;             // chosen list position (-2: left as shown)
    int wynik;
};

class RegulyEdytora : public EdycjaParametru, public ::testing::WithParamInterface<Przypadek> {};

TEST_P(RegulyEdytora, ShowsAndReturnsWhatTheFieldCarries) {
    const Przypadek& p = GetParam();
    int wartosc = p.wartosc;
    QString tekst;
    ASSERT_TRUE(Edytuj(p.rodzaj, p.indeks, wartosc, tekst, [&](TFEdycjaParametru& e) {
        if (p.wpisany) {
            (e.IntEdit1->isHidden() ? static_cast<QLineEdit*>(e.FloatEdit1) : e.IntEdit1)
                ->setText(QString::fromUtf8(p.wpisany));
        }
        if (p.wybor != -2) e.ComboBox1->setCurrentIndex(p.wybor);
        return true;
    }));
    EXPECT_EQ(widok.rodzaj, p.edytor);
    EXPECT_EQ(widok.widocznych, 1);
    EXPECT_EQ(widok.tekst, QString::fromUtf8(p.pokazany));
    EXPECT_EQ(wartosc, p.wynik);
}

using E = RodzajEdytora;
INSTANTIATE_TEST_SUITE_P(
    Przypadki, RegulyEdytora,
    ::testing::Values(
        // Shown clamped to the editor's limits, and returned so.
        Przypadek{"zq_delay_above_limit", RU::ZQ, 15, 300, E::Calkowita, "240", nullptr, -2, 240},
        Przypadek{"zq_interval_below_limit", RU::ZQ, 1, 0, E::Calkowita, "1", nullptr, -2, 1},
        // Typed on a limit: taken as typed.
        Przypadek{"zq_typed_on_limit", RU::ZQ, 15, 10, E::Calkowita, "10", "240", -2, 240},
        Przypadek{"zq_tenths_typed_on_limit", RU::ZQ, 7, 0, E::Dziesiate, "0", "-50", -2, -500},
        // Tenths: shown divided, returned times ten, half to even on the typed decimal.
        Przypadek{"zq_tenths_shown", RU::ZQ, 9, -35, E::Dziesiate, "-3.5", "12.25", -2, 122},
        Przypadek{"tenths_half_up_to_even", RU::ZQ, 9, 0, E::Dziesiate, "0", "12.35", -2, 124},
        Przypadek{"tenths_half_down_to_even", RU::ZQ, 9, 0, E::Dziesiate, "0", "0.25", -2, 2},
        Przypadek{"tenths_negative_half", RU::ZQ, 9, 0, E::Dziesiate, "0", "-3.45", -2, -34},
        Przypadek{"tenths_above_half", RU::ZQ, 9, 0, E::Dziesiate, "0", "1.251", -2, 13},
        // Fields without limits of their own take their wire field's range (past it: refused, below).
        Przypadek{"xju_tenths_word", RU::XJU, 6, 0, E::Dziesiate, "0", "3276.7", -2, 32767},
        Przypadek{"xju_tenths_word_low", RU::XJU, 6, 0, E::Dziesiate, "0", "-3276.8", -2, -32768},
        Przypadek{"krd_one_byte", RU::KRD, 30, 7, E::Calkowita, "7", "255", -2, 255},
        Przypadek{"ferox_hours_minutes", RU::FEROX2, 67, 0, E::Calkowita, "0", "15359", -2, 15359},
        // Lists: the value's entry chosen; a choice returns its position.
        Przypadek{"ferox2_control_input", RU::FEROX2, 60, 4, E::Lista,
                  "4-Blokowanie klawiatury gdy rozwarte wejścia 6-8", nullptr, 6, 6},
        Przypadek{"zq_outputs", RU::ZQ, 36, 22, E::Lista, "22 - Stan wysoki gdy brak komunikacji z czujnikiem", nullptr,
                  -2, 22},
        Przypadek{"krd_input_type_unchosen_keeps_value", RU::KRD, 54, 20, E::Lista, "", nullptr, -2, 20},
        Przypadek{"xju_speed", RU::XJU, 1, 2, E::Lista, "2 - 38400 [b/s]", nullptr, 0, 0},
        Przypadek{"krd_rest_two_entries", RU::KRD, 85, 1, E::Lista, "1 - Wyświetlany licznik impulsów", nullptr, -2,
                  1}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// A number field's text that is no number, or a number past the editor's limits (its own, or its wire
// field's range), is refused by "Zapisz" with a message naming the parameter and its limits: the
// editor stays open with the text as typed, and nothing is written back (closed with "Anuluj").
TEST_F(EdycjaParametru, TypedPastTheLimitsOrNoNumberIsRefusedAndNothingWrittenBack) {
    const struct {
        const char* nazwa;
        int rodzaj, indeks, wartosc;
        const char* wpisany;
        const char* zakres;  // the limits as the message gives them
    } przypadki[] = {
        {"zq_typed_past_limit", RU::ZQ, 15, 10, "999", "liczbę całkowitą od 0 do 240"},
        {"zq_tenths_typed_past_limit", RU::ZQ, 7, 0, "120", "liczbę od -50 do 99"},
        {"xju_tenths_word", RU::XJU, 6, 0, "5000", "liczbę od -3276.8 do 3276.7"},
        {"xju_tenths_word_low", RU::XJU, 6, 0, "-4000", "liczbę od -3276.8 do 3276.7"},
        {"ferox_tenths_limit_past_word", RU::FEROX2, 5, 0, "9999", "liczbę od -1000 do 3276.7"},
        {"krd_one_byte", RU::KRD, 30, 7, "300", "liczbę całkowitą od 0 do 255"},
        {"krd_one_byte_negative", RU::KRD, 99, 7, "-1", "liczbę całkowitą od 0 do 255"},
        {"krd_word", RU::KRD, 0, 7, "40000", "liczbę całkowitą od -32768 do 32767"},
        {"whole_past_int_range", RU::KRD, 0, 7, "99999999999", "liczbę całkowitą od -32768 do 32767"},
        {"whole_no_number", RU::KRD, 0, 7, "1-2", "liczbę całkowitą od -32768 do 32767"},
        {"tenths_past_any_range", RU::XJU, 6, 0, "99999999999999999999", "liczbę od -3276.8 do 3276.7"},
        {"tenths_no_number", RU::ZQ, 9, -35, "1..5", "liczbę od -50 do 99"},
        {"tenths_sign_only", RU::ZQ, 9, -35, "-", "liczbę od -50 do 99"},
        {"ferox_hours_minutes", RU::FEROX2, 67, 0, "20000", "liczbę całkowitą od 0 do 15359"},
        {"ferox50_whole_byte", RU::FEROX50, 0, 0, "1000", "liczbę całkowitą od 0 do 255"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QStringList komunikaty;
        UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            return OdpowiedzTak;
        });
        bool otwarte = false;
        QString poZapisie, parametr;
        UstawHakDialogow([&](QDialog& d) {
            auto* e = qobject_cast<TFEdycjaParametru*>(&d);
            if (!e) return int(QDialog::Rejected);
            TEdycjaLiczbowa* pole = e->IntEdit1->isHidden() ? static_cast<TEdycjaLiczbowa*>(e->FloatEdit1) : e->IntEdit1;
            parametr = e->Label1->text();
            pole->setText(QString());
            WpiszKlawiszami(pole, QString::fromLatin1(p.wpisany));
            e->ButtonZapisz->click();
            otwarte = e->result() != QDialog::Accepted && !e->wynik;
            poZapisie = pole->text();
            e->ButtonAnuluj->click();
            return e->result();
        });
        int wartosc = p.wartosc;
        QString tekst = QStringLiteral("bez zmian");
        EXPECT_FALSE(EdytujParametr(p.indeks, wartosc, tekst, p.rodzaj));
        UstawHakOkien(nullptr);
        EXPECT_TRUE(otwarte);
        EXPECT_EQ(poZapisie, QString::fromLatin1(p.wpisany));
        EXPECT_EQ(komunikaty, QStringList{QString::fromUtf8("Pole \u201E%1\u201D musi zawierać %2.")
                                              .arg(parametr, QString::fromUtf8(p.zakres))});
        EXPECT_FALSE(parametr.isEmpty());
        EXPECT_EQ(wartosc, p.wartosc);
        EXPECT_EQ(tekst, QStringLiteral("bez zmian"));
    }
}

TEST_F(EdycjaParametru, ListsOfferTheValueTextsInOrder) {
    struct Lista {
        int rodzaj, indeks, ile;
        const char* ostatni;
    };
    for (const Lista& l : {Lista{RU::FEROX50, 69, 5, "4-Blokowanie klawiatury gdy rozwarte wejścia 6-8"},
                           Lista{RU::FEROX2, 60, 7, "6-Kasuj alarmy gdy rozwarte wejścia 6-8"},
                           Lista{RU::KRD, 54, 16, "15 - n/w"}, Lista{RU::ZQ, 36, 23, nullptr},
                           Lista{RU::XJU, 33, 2, "1"}, Lista{RU::FEROX50, 80, 6, "5- Współczynnik z=33,34 K"}}) {
        int v = l.ile - 1;
        QString t;
        ASSERT_TRUE(Edytuj(l.rodzaj, l.indeks, v, t, [](TFEdycjaParametru&) { return true; }));
        EXPECT_EQ(widok.pozycji, l.ile) << l.rodzaj << "/" << l.indeks;
        EXPECT_EQ(widok.wybrany, l.ile - 1);
        if (l.ostatni) {
            EXPECT_EQ(widok.tekst, QString::fromUtf8(l.ostatni));
        }
    }
}

TEST_F(EdycjaParametru, AccessCodeIsTextOfSixAndLeavesTheValue) {
    int v = 42;
    QString kod = QStringLiteral("000111");
    ASSERT_TRUE(Edytuj(RU::ZQ, 44, v, kod, [](TFEdycjaParametru& e) {
        e.Edit1->setText(QStringLiteral("1234567"));
        return true;
    }));
    EXPECT_EQ(widok.rodzaj, RodzajEdytora::Tekst);
    EXPECT_EQ(widok.tekst, QStringLiteral("000111"));
    EXPECT_EQ(kod, QStringLiteral("123456"));
    EXPECT_EQ(v, 42);
    EXPECT_EQ(widok.nazwa, QStringLiteral("Kod dostępu"));
}

TEST_F(EdycjaParametru, CancelWritesNothingBack) {
    int v = 300;
    QString t = QStringLiteral("abc");
    EXPECT_FALSE(Edytuj(RU::ZQ, 15, v, t, [](TFEdycjaParametru& e) {
        e.IntEdit1->setText(QStringLiteral("5"));
        return false;
    }));
    EXPECT_EQ(v, 300);
    EXPECT_EQ(t, QStringLiteral("abc"));
    // The title-bar button.
    UstawHakDialogow([](QDialog& d) {
        d.reject();
        return d.result();
    });
    EXPECT_FALSE(EdytujParametr(9, v, t, RU::ZQ));
    EXPECT_EQ(v, 300);
}

TEST_F(EdycjaParametru, NameLabelAndEmptySecondLabel) {
    TFEdycjaParametru e;
    e.Przygotuj(42, 900, QString(), RU::FEROX2);
    EXPECT_EQ(e.Label1->text(), QStringLiteral("Częstotliwość rejestracji pomiarów [min]"));
    EXPECT_TRUE(e.Label1->wordWrap());
    EXPECT_TRUE(e.Label2->text().isEmpty());
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Edycja parametru"));
}

}  // namespace
