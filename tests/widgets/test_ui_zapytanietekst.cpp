// The one-line text prompt.

#include "aplikacja_testowa.h"
#include "komunikaty.h"
#include "zapytanietekst.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
class ZapytanieTekst : public ::testing::Test {
protected:
    // The hook captures the test's locals by reference, so it must be gone before the next test;
    // TearDown also runs after a failed assertion.
    void TearDown() override { UstawHakDialogow(nullptr); }
};
}  // namespace

TEST_F(ZapytanieTekst, OkZwracaTekstInneZamknieciePusty) {
    enum class Akcja { Ok, Anuluj, Zamknij, Enter };
    const struct {
        Akcja akcja;
        QString wynik;
    } przypadki[] = {{Akcja::Ok, QStringLiteral("Chłodnia 2")},
                     {Akcja::Enter, QStringLiteral("Chłodnia 2")},
                     {Akcja::Anuluj, QString()},
                     {Akcja::Zamknij, QString()}};
    for (const auto& p : przypadki) {
        UstawHakDialogow([&](QDialog& d) {
            // A cast to a reference throws std::bad_cast if another dialog arrives, so the checks
            // below never touch a wrong window.
            auto& w = dynamic_cast<Tfwybortekstu&>(d);
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Podaj nazwę czujnika"));
            EXPECT_EQ(w.Edit1->text(), QStringLiteral("Chłodnia 1"));
            EXPECT_EQ(w.Edit1->maxLength(), 100);
            // The text is edited before each action, so the cancelled cases show that even a
            // changed text is dropped.
            w.Edit1->setText(QStringLiteral("Chłodnia 2"));
            switch (p.akcja) {
            case Akcja::Ok: w.Button1->click(); break;
            case Akcja::Enter: {
                w.show();  // the default button answers Enter only when it is visible
                // The key goes to the edit field, not to the button, so this case covers the way
                // from the field to the default button.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(w.Edit1, &enter);
                break;
            }
            case Akcja::Anuluj: w.Button2->click(); break;
            case Akcja::Zamknij: w.show(); w.close(); break;
            }
            return w.result();
        });
        const QString wynik = PodajTekst(QStringLiteral("Podaj nazwę czujnika"), QStringLiteral("Chłodnia 1"));
        EXPECT_EQ(wynik, p.wynik) << int(p.akcja);
        // In Qt a null QString equals an empty one, so the comparison above cannot tell them
        // apart; this line can.
        EXPECT_EQ(wynik.isNull(), p.wynik.isNull());
    }
}
