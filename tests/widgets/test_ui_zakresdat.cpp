// Date-range picker: presets, the check behind "OK", the answer on OK and on cancel, and dates typed
// into its fields.

#include "aplikacja_testowa.h"
#include "klawiatura.h"
#include "komunikaty.h"
#include "strefaczasu.h"
#include "zakresdat.h"
#include "zegar.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <functional>

namespace {
QDateTime chwila(int r, int m, int d, int h, int min, int s = 0, int ms = 0) {
    return QDateTime(QDate(r, m, d), QTime(h, min, s, ms));
}

class WyborZakresu : public ::testing::Test {
protected:
    void SetUp() override {
        Zegar::ustaw(chwila(2024, 3, 15, 14, 37, 42, 500));
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty.push_back(tekst);
            return 0;
        });
    }
    void TearDown() override {
        Zegar::systemowy();
        UstawHakOkien(nullptr);
        UstawHakDialogow(nullptr);
    }
    // Runs PokazWyborZakresu with the hook acting on the picker.
    bool pokaz(QDateTime& od, QDateTime& do_, std::function<int(TFWybor&)> dzialanie,
               const QString& tytul = QStringLiteral("Log zdarzeń")) {
        UstawHakDialogow([&](QDialog& d) { return dzialanie(dynamic_cast<TFWybor&>(d)); });
        return PokazWyborZakresu(od, do_, tytul);
    }
    std::vector<QString> komunikaty;
};
}  // namespace

TEST(ZakresDatLogika, SprawdzenieZakresu) {
    const QDate zero = ZakresDat::zerowaData();
    const QDate d(2024, 1, 10);
    const struct {
        QDate d1;
        QTime t1;
        QDate d2;
        QTime t2;
        bool wynik;
    } przypadki[] = {
        {d, QTime(10, 0), d, QTime(10, 0), true},            // equal start and end
        {d, QTime(10, 0), d, QTime(10, 1), true},
        {d, QTime(10, 1), d, QTime(10, 0), false},           // end a minute before the start
        {d, QTime(23, 59), d.addDays(1), QTime(0, 0), true},  // the date decides before the time
        {d.addDays(1), QTime(0, 0), d, QTime(23, 59), false},
        {zero, QTime(0, 0), d, QTime(10, 0), false},          // empty start
        {d, QTime(0, 0), zero, QTime(0, 0), false},           // empty end
        {d, QTime(10, 0, 59), d, QTime(10, 0, 1), true},      // seconds do not count
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ZakresDat::poprawny(p.d1, p.t1, p.d2, p.t2), p.wynik) << p.d1.toString() << p.t1.toString()
                                                                         << p.d2.toString() << p.t2.toString();
    EXPECT_EQ(ZakresDat::doMinuty(chwila(2024, 1, 1, 8, 9, 59, 999)), chwila(2024, 1, 1, 8, 9));
    EXPECT_FALSE(ZakresDat::doMinuty(QDateTime()).isValid());
}

TEST_F(WyborZakresu, PresetujeStartIKoniecNaTerazUcieteDoMinuty) {
    QDateTime od = chwila(2024, 3, 8, 9, 15, 30, 250);
    QDateTime do_ = chwila(2000, 1, 1, 0, 0);  // ignored: the end starts at now
    const bool ok = pokaz(od, do_, [](TFWybor& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Log zdarzeń"));
        EXPECT_EQ(w.DateEdit1->date(), QDate(2024, 3, 8));
        EXPECT_EQ(w.DateTimePicker1->time(), QTime(9, 15));
        EXPECT_EQ(w.DateEdit2->date(), QDate(2024, 3, 15));
        EXPECT_EQ(w.DateTimePicker2->time(), QTime(14, 37));
        EXPECT_TRUE(w.Button1->isHidden());
        EXPECT_FALSE(w.Button3->isHidden());
        w.Button2->click();  // "Anuluj"
        return w.result();
    });
    EXPECT_FALSE(ok);
    // Cancelled: both as preset, cut to the minute.
    EXPECT_EQ(od, chwila(2024, 3, 8, 9, 15));
    EXPECT_EQ(do_, chwila(2024, 3, 15, 14, 37));
    EXPECT_TRUE(komunikaty.empty());
}

TEST_F(WyborZakresu, OkZwracaWybranyZakres) {
    QDateTime od = chwila(2024, 3, 14, 14, 37), do_;
    const bool ok = pokaz(od, do_, [](TFWybor& w) {
        w.DateEdit1->setDate(QDate(2024, 2, 1));
        w.DateTimePicker1->setTime(QTime(6, 0));
        w.DateEdit2->setDate(QDate(2024, 2, 29));
        w.DateTimePicker2->setTime(QTime(18, 30));
        w.Button3->click();
        return w.result();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(od, chwila(2024, 2, 1, 6, 0));
    EXPECT_EQ(do_, chwila(2024, 2, 29, 18, 30));
}

TEST_F(WyborZakresu, KoniecPrzedStartemOdrzuconyRownyPrzyjety) {
    QDateTime od = chwila(2024, 3, 15, 10, 0), do_;
    int odrzucone = -1;
    const bool ok = pokaz(od, do_, [&](TFWybor& w) {
        w.DateEdit2->setDate(QDate(2024, 3, 15));
        w.DateTimePicker2->setTime(QTime(9, 59));
        w.Button3->click();
        odrzucone = w.result();
        EXPECT_FALSE(w.isHidden() && w.result() == QDialog::Accepted);
        w.DateTimePicker2->setTime(QTime(10, 0));  // equal to the start
        w.Button3->click();
        return w.result();
    });
    EXPECT_EQ(odrzucone, QDialog::Rejected);  // still open, not accepted
    ASSERT_EQ(komunikaty.size(), 1u);
    EXPECT_EQ(komunikaty[0], QStringLiteral("Błędny zakres dat"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(od, do_);
    EXPECT_EQ(od, chwila(2024, 3, 15, 10, 0));
}

// In Warsaw the clock skips 02:00-02:59 on 29.03.2026 and repeats it on 25.10.2026: the fields are
// compared as read, so those times neither refuse a good range nor let an end before its start pass.
TEST_F(WyborZakresu, CzasyZmianyZegaraPorownywaneJakPola) {
    StrefaCzasu strefa("Europe/Warsaw");
    const QDate wiosna(2026, 3, 29), jesien(2026, 10, 25);
    const struct {
        QDate d1;
        QTime t1;
        QDate d2;
        QTime t2;
        bool przyjety;
    } przypadki[] = {
        {wiosna, QTime(1, 0), wiosna, QTime(2, 30), true},
        {wiosna, QTime(2, 0), wiosna, QTime(2, 30), true},
        {wiosna, QTime(2, 30), wiosna.addDays(-1), QTime(1, 0), false},
        {wiosna, QTime(2, 30), wiosna, QTime(2, 0), false},
        {wiosna, QTime(2, 30), wiosna, QTime(3, 0), true},
        {jesien, QTime(2, 10), jesien, QTime(2, 30), true},
        {jesien, QTime(2, 30), jesien, QTime(2, 10), false},
        {jesien, QTime(2, 30), jesien, QTime(3, 0), true},
    };
    for (const auto& p : przypadki) {
        const std::string opis = (p.d1.toString(Qt::ISODate) + " " + p.t1.toString() + " -> " + p.d2.toString(Qt::ISODate) +
                                  " " + p.t2.toString()).toStdString();
        EXPECT_EQ(ZakresDat::poprawny(p.d1, p.t1, p.d2, p.t2), p.przyjety) << opis;
        komunikaty.clear();
        QDateTime od = chwila(2024, 3, 15, 10, 0), do_;
        const bool ok = pokaz(od, do_, [&](TFWybor& w) {
            w.DateEdit1->setDate(p.d1);
            w.DateTimePicker1->setTime(p.t1);
            w.DateEdit2->setDate(p.d2);
            w.DateTimePicker2->setTime(p.t2);
            w.Button3->click();
            if (!p.przyjety) w.Button2->click();
            return w.result();
        });
        EXPECT_EQ(ok, p.przyjety) << opis;
        EXPECT_EQ(komunikaty, p.przyjety ? std::vector<QString>{} : std::vector<QString>{QStringLiteral("Błędny zakres dat")})
            << opis;
        if (!ok) continue;
        // The range comes back with the fields chosen.
        EXPECT_EQ(od.date(), p.d1) << opis;
        EXPECT_EQ(od.time(), p.t1) << opis;
        EXPECT_EQ(do_.date(), p.d2) << opis;
        EXPECT_EQ(do_.time(), p.t2) << opis;
    }
}

// A start that lies in the hour the clock skips (a row another program stored there) is a time like
// any other: the picker shows its fields rather than an empty start.
TEST_F(WyborZakresu, StartWPominietejGodzinieMaSwojePola) {
    StrefaCzasu strefa("Europe/Warsaw");
    const QDate wiosna(2026, 3, 29);
    Zegar::ustaw(chwila(2026, 4, 1, 12, 0));  // the end starts at now
    for (const QTime poczatek : {QTime(2, 30, 40, 500), QTime(2, 0), QTime(1, 59, 59)}) {
        SCOPED_TRACE(poczatek.toString("hh:mm:ss.zzz").toStdString());
        QDateTime od(wiosna, poczatek), do_;
        QDate data;
        QTime czas;
        const bool ok = pokaz(od, do_, [&](TFWybor& w) {
            data = w.DateEdit1->date();
            czas = w.DateTimePicker1->time();
            w.Button3->click();
            return w.result();
        });
        EXPECT_TRUE(ok);
        EXPECT_EQ(data, wiosna);
        EXPECT_EQ(czas, QTime(poczatek.hour(), poczatek.minute()));
        EXPECT_EQ(od.date(), wiosna);
        EXPECT_EQ(od.time(), QTime(poczatek.hour(), poczatek.minute()));
        EXPECT_TRUE(komunikaty.empty());
    }
}

TEST_F(WyborZakresu, PustyStartPokazujePustaDateIJestOdrzucany) {
    QDateTime od, do_;  // no start given
    bool pusta = false;
    const bool ok = pokaz(od, do_, [&](TFWybor& w) {
        pusta = w.DateEdit1->date() == ZakresDat::zerowaData() && w.DateEdit1->text().trimmed().isEmpty();
        w.Button3->click();
        return w.result();
    });
    EXPECT_TRUE(pusta);
    EXPECT_FALSE(ok);
    ASSERT_EQ(komunikaty.size(), 1u);
    EXPECT_EQ(komunikaty[0], QStringLiteral("Błędny zakres dat"));
    EXPECT_FALSE(od.isValid());
    EXPECT_EQ(do_, chwila(2024, 3, 15, 14, 37));
}

// A derived picker replaces the check of "OK" and keeps the rest.
class WyborDaty : public TFWybor {
public:
    int sprawdzen = 0;

protected:
    void Button1Click() override {
        ++sprawdzen;
        Button1->click();
    }
};

TEST_F(WyborZakresu, PotomekZastepujeSprawdzenie) {
    WyborDaty w;
    w.UstawZakres(chwila(2024, 3, 15, 12, 0), chwila(2024, 3, 15, 11, 0));
    w.Button3->click();
    EXPECT_EQ(w.sprawdzen, 1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(komunikaty.empty());
}

// The calendar of an empty field opens with today selected (the clock's, not the zero date): the keys
// move from there, Right then Enter filling tomorrow, across a month's and a year's end too.
TEST_F(WyborZakresu, KalendarzPustegoPolaZaznaczaDzis) {
    const struct {
        QDate dzis, jutro;
    } przypadki[] = {{QDate(2026, 3, 10), QDate(2026, 3, 11)}, {QDate(2026, 12, 31), QDate(2027, 1, 1)}};
    for (const auto& p : przypadki)
        for (QDateEdit* TFWybor::*pole : {&TFWybor::DateEdit1, &TFWybor::DateEdit2}) {
            SCOPED_TRACE(p.dzis.toString(Qt::ISODate).toStdString() + (pole == &TFWybor::DateEdit1 ? " od" : " do"));
            Zegar::ustaw(QDateTime(p.dzis, QTime(14, 37)));
            TFWybor w;
            w.UstawZakres(QDateTime(), QDateTime());
            w.show();
            QDateEdit* e = w.*pole;
            ASSERT_EQ(e->date(), ZakresDat::zerowaData());
            KliknijWPunkcie(e, QPoint(e->width() - 6, e->height() / 2));
            QCalendarWidget* k = e->calendarWidget();
            ASSERT_TRUE(k->isVisible());
            EXPECT_EQ(k->selectedDate(), p.dzis);
            EXPECT_EQ(e->date(), ZakresDat::zerowaData()) << "opening chooses nothing";
            QWidget* widok = k->findChild<QWidget*>(QStringLiteral("qt_calendar_calendarview"));
            ASSERT_NE(widok, nullptr);
            for (const int klawisz : {int(Qt::Key_Right), int(Qt::Key_Return)}) {
                QKeyEvent wcisniety(QEvent::KeyPress, klawisz, Qt::NoModifier);
                QApplication::sendEvent(widok, &wcisniety);
            }
            EXPECT_EQ(e->date(), p.jutro);
            EXPECT_FALSE(k->isVisible());
        }
}

// A date typed in the field's form, into an empty field (its calendar opening at today's month) and
// into a field whose whole text is selected, as Tab leaves it: the dots optional, a day or month of
// one digit or two, and a day the month of the date typing starts from lacks.
TEST_F(WyborZakresu, DataWpisanaWPustePoleIZaznaczone) {
    struct Przypadek {
        QDate dzis;
        const char* wpisane;
        QDate data;
    };
    const Przypadek przypadki[] = {
        {QDate(2026, 3, 10), "13.12.2026", QDate(2026, 12, 13)}, {QDate(2026, 3, 10), "1.3.2026", QDate(2026, 3, 1)},
        {QDate(2026, 3, 10), "01.03.2026", QDate(2026, 3, 1)},   {QDate(2026, 3, 10), "13122026", QDate(2026, 12, 13)},
        {QDate(2026, 2, 10), "31.12.2025", QDate(2025, 12, 31)}, {QDate(2026, 4, 30), "29.02.2028", QDate(2028, 2, 29)},
    };
    for (const Przypadek& p : przypadki)
        for (bool pusta : {true, false}) {
            SCOPED_TRACE(std::string(p.wpisane) + (pusta ? " empty" : " selected"));
            Zegar::ustaw(QDateTime(p.dzis, QTime(14, 37)));
            TFWybor w;
            w.UstawZakres(pusta ? QDateTime() : chwila(2024, 5, 6, 8, 0), Zegar::teraz());
            w.show();
            QDateEdit* e = w.DateEdit1;
            if (pusta) {
                ASSERT_EQ(e->date(), ZakresDat::zerowaData());
                // The calendar of the empty field opens at today's month; the field stays empty.
                KliknijWPunkcie(e, QPoint(e->width() - 6, e->height() / 2));
                ASSERT_TRUE(e->calendarWidget()->isVisible());
                EXPECT_EQ(e->calendarWidget()->yearShown(), p.dzis.year());
                EXPECT_EQ(e->calendarWidget()->monthShown(), p.dzis.month());
                e->calendarWidget()->window()->hide();
                EXPECT_EQ(e->date(), ZakresDat::zerowaData());
            }
            e->setFocus();
            e->selectAll();
            WpiszKlawiszami(e, QString::fromLatin1(p.wpisane));
            EXPECT_EQ(e->date(), p.data);
            EXPECT_EQ(w.Od(), QDateTime(p.data, pusta ? QTime(0, 0) : QTime(8, 0)));
        }
}
