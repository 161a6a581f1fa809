// The device windows a controller's configuration opens, in the assembled program, as a user reaches
// them (the controller list from the left panel, the controller's window, its button): the sensor
// search ("Dodawanie czujników"), the radio controller's diagnostic dump ("Tworzenie danych
// diagnostycznych") and the route editor the scheme of connections opens. With the controller silent,
// the main window's loop goes on through every try; Escape during an exchange closes the device window
// within 2 s with no try after it; the dump run to its end says "Brak komunikacji" as before.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "danediagnostyczne.h"
#include "dmbazy.h"
#include "grafikapolaczenia.h"
#include "granicaprzestoju.h"
#include "konfcentralka.h"
#include "listacentralek.h"
#include "polaczeniacentr.h"
#include "symulator.h"
#include "szukanieczujnika.h"
#include "ustawieniaprotokolu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int NrRadiaSzukania = 1, AdresRadiaSzukania = 1;  // the bench's radio controller

class WymianyOkienCentralki : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits so long that the tries of one exchange (two
        // or three) would stand the loop still for longer than it may.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CiszaProbyPrzestoju(2));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        // The device windows are the subject: the program's own polling stays off the line.
        o_->TimerPierwszyOdczyt->stop();
        o_->Zegarglowny->stop();
        // Routes read before, for the route editor.
        auto strona = [](std::initializer_list<std::initializer_list<int>> wpisy) {
            QByteArray b(512, char(0xFF));
            int e = 0;
            for (const auto& w : wpisy) {
                int k = 0;
                for (int n : w) {
                    b[16 * e + 2 * k] = char(n >> 8);
                    b[16 * e + 2 * k + 1] = char(n & 0xFF);
                    ++k;
                }
                ++e;
            }
            return b;
        };
        trasy = {strona({{7}}), strona({{9, 7}}), strona({}), strona({})};
        ASSERT_TRUE(DMbazy->ZapiszDoBazyDaneCentr(NrRadiaSzukania, trasy));
        // "Czy chcesz przywrócić zapisaną konfigurację centralki?" is answered yes.
        odpowiedz = OdpowiedzTak;
        // Nothing on the line answers.
        sim.nastepneOdpowiedzi(1000000, [](devsim::Odpowiedz& o) { o.cisza = true; });
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    // What one command left behind.
    struct Przebieg {
        bool otwarte = false;      // the device window opened
        int takty = 0;             // firings of the main window's timer from the button's click on
        qint64 przerwa = -1;       // the longest gap between two of them
        size_t przyEscape = 0;     // requests to the controller when Escape was pressed
        size_t poZamknieciu = 0;   // and when the device window had closed
        qint64 escape = -1;        // from Escape to the device window's close
        QStringList informacje;    // the boxes
    };
    struct Przypadek {
        const char* nazwa;
        int nr, adres;
        QString przycisk;  // in the controller's window
        // What the user does in the device window once it shows (a click starting the command).
        std::function<void(QDialog&)> start;
        // The device window's exchange is under way.
        std::function<bool(QDialog&)> wymienia;
    };

    size_t zapytania(int adres) const {
        size_t n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (!z.isEmpty() && uint8_t(z[0]) == adres) ++n;
        return n;
    }

    // Opens the list, the controller window of row `c.nr`, clicks `c.przycisk`; in the device window
    // `c.start` runs, and once the controller has got `escapePo` requests during an exchange Escape is
    // pressed (0: never).
    Przebieg polecenie(const Przypadek& c, size_t escapePo) {
        Przebieg p;
        informacje.clear();
        QElapsedTimer zegar, odEscape;
        qint64 ostatni = 0;
        QTimer takt(o_);
        QObject::connect(&takt, &QTimer::timeout, [&] {
            const qint64 teraz = zegar.elapsed();
            p.przerwa = std::max(p.przerwa, teraz - ostatni);
            ostatni = teraz;
            ++p.takty;
        });
        QDialog* okno = nullptr;
        QTimer obserwator;
        QObject::connect(&obserwator, &QTimer::timeout, [&] {
            if (!okno || escapePo == 0 || odEscape.isValid() || !c.wymienia(*okno) || zapytania(c.adres) < escapePo)
                return;
            p.przyEscape = zapytania(c.adres);
            odEscape.start();
            QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : okno;
            QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(cel, &nacisk);
        });
        obserwator.start(5);
        odpowiedzDialogu = [&](QDialog& d) -> int {
            if (auto* l = qobject_cast<Tflistacentralek*>(&d)) {
                QTimer::singleShot(0, l, [&, l] {
                    l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CENTRALKI", c.nr));
                    QTest::mouseClick(l->SpeedButton1, Qt::LeftButton);
                    if (l->isVisible()) l->reject();
                });
                return d.exec();
            }
            if (auto* k = qobject_cast<TFKonfCentralka*>(&d)) {
                QTimer::singleShot(0, k, [&, k] {
                    QToolButton* b = nullptr;
                    for (QToolButton* t : k->findChildren<QToolButton*>())
                        if (t->text() == c.przycisk && t->isVisible()) b = t;
                    EXPECT_NE(b, nullptr) << c.przycisk.toStdString();
                    if (b) {
                        zegar.start();
                        ostatni = 0;
                        p.przerwa = 0;
                        takt.start(20);
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
                    if (k->isVisible()) k->reject();
                });
                return d.exec();
            }
            // The scheme of connections opens the route editor.
            if (auto* t = qobject_cast<Tfpolaczeniacentr*>(&d)) {
                QTimer::singleShot(0, t, [t] {
                    QTest::mouseClick(t->ButtonGraficzna, Qt::LeftButton);
                    if (t->isVisible()) t->reject();
                });
                return d.exec();
            }
            if (qobject_cast<TFszukanieCzujnika*>(&d) || qobject_cast<TFdaneDiagnostyczne*>(&d) ||
                qobject_cast<TFgrafikapolaczenia*>(&d)) {
                okno = &d;
                p.otwarte = true;
                QTimer::singleShot(0, &d, [&] { c.start(d); });
                // A window the command left open (a fault) is closed all the same, long after the
                // silent device's last try.
                QTimer::singleShot(180000 * SkalaCzasuTestow(), &d, [&] {
                    ADD_FAILURE() << "the device window stayed open";
                    d.reject();
                });
                const int wynik = d.exec();
                if (odEscape.isValid()) p.escape = odEscape.elapsed();
                p.poZamknieciu = zapytania(c.adres);
                okno = nullptr;
                return wynik;
            }
            return int(QDialog::Rejected);
        };
        auto* lista = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA REJESTRATORÓW"));
        EXPECT_NE(lista, nullptr);
        if (lista) QTest::mouseClick(lista, Qt::LeftButton);
        takt.stop();
        p.informacje = informacje;
        return p;
    }

    static QPushButton* przyciskOkna(QDialog& d, const QString& tekst) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == tekst) return b;
        return nullptr;
    }
    std::vector<Przypadek> przypadki() const {
        return {
            {"Dodawanie czujników", NrRadiaSzukania, AdresRadiaSzukania, QStringLiteral("Dodawanie czujników"), [](QDialog&) {},
             [](QDialog& d) { return static_cast<TFszukanieCzujnika&>(d).wymienia(); }},
            {"Dane diagnostyczne", NrRadiaSzukania, AdresRadiaSzukania, QStringLiteral("Tworzenie danych diagnostycznych"),
             [](QDialog& d) { QTest::mouseClick(przyciskOkna(d, QStringLiteral("Start")), Qt::LeftButton); },
             [](QDialog& d) { return static_cast<TFdaneDiagnostyczne&>(d).wymienia(); }},
            {"route editor", NrRadiaSzukania, AdresRadiaSzukania, QStringLiteral("Schemat połączeń czujników i repeaterów"),
             [](QDialog& d) {
                 QTest::mouseClick(static_cast<TFgrafikapolaczenia&>(d).ButtonWprowadz, Qt::LeftButton);
             },
             [](QDialog& d) { return static_cast<TFgrafikapolaczenia&>(d).wymienia(); }},
        };
    }

    devsim::Symulator sim;
    std::array<QByteArray, 4> trasy;
};

TEST_F(WymianyOkienCentralki, EscapePrzerywaCzekanieNaMilczacaCentralke) {
    for (const Przypadek& c : przypadki()) {
        SCOPED_TRACE(c.nazwa);
        sim.wyczyscOdebrane();
        // Escape during the second try: a whole silent try has passed with the window open.
        const Przebieg p = polecenie(c, 2);
        ASSERT_TRUE(p.otwarte) << "the device window opened from the controller's window";
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the main window's loop stood still";
        ASSERT_GE(p.escape, 0) << "Escape came during an exchange";
        EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
        EXPECT_EQ(p.poZamknieciu, p.przyEscape) << "a try was sent after Escape";
        EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    }
    // The editor wrote nothing: the stored routes are those read before.
    QString z[4];
    ASSERT_TRUE(DMbazy->OdczytajBazyDaneCentr(NrRadiaSzukania, z[0], z[1], z[2], z[3]));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(z[i], QString::fromLatin1(trasy[size_t(i)])) << "page " << i;
}

// Without Escape the dump runs on to its end as before: the first page does not come, and the window
// says so and closes.
TEST_F(WymianyOkienCentralki, ZrzutDiagnostycznyMilczacejCentraliKonczySieKomunikatem) {
    const Przebieg p = polecenie(przypadki()[1], 0);
    ASSERT_TRUE(p.otwarte);
    EXPECT_GE(p.takty, 10);
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the main window's loop stood still";
    EXPECT_EQ(p.informacje, QStringList{QStringLiteral("UWAGA! Brak komunkacji z centralką")});
    EXPECT_GT(zapytania(AdresRadiaSzukania), 0u);
}

}  // namespace
