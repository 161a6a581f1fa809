// The installation wizard of the first start (a database without controllers), as the program's
// start opens it over the desktop it hides: it has the keyboard as it shows, and Escape pressed on
// each of its first pages, delivered where the keyboard is, asks whether to end the installation.

#include "stanowiskoprogramu.h"

#include "kreatorinstalacji.h"
#include "stronakreatora.h"

#include <QTest>

namespace {
class PierwszyStart : public StanowiskoProgramu {};

TEST_F(PierwszyStart, KreatorPrzyjmujeEscapeNaKazdejStronieOdPoczatku) {
    const QString pytanie = QStringLiteral("Instalacja nie została zakończona. \r\nZakończyć instalację?");
    QStringList strony;
    odpowiedz = OdpowiedzNie;
    odpowiedzDialogu = [&](QDialog& d) {
        auto* w = qobject_cast<TFWizardNew*>(&d);
        if (!w) return int(QDialog::Rejected);
        w->show();  // as its modal run shows it
        EXPECT_TRUE(czekajAz([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 5000))
            << "the wizard has the keyboard as it shows";
        for (const char* s : {"START_PLUS", "PLUS_PODLACZENIA", "USB"}) {
            EXPECT_EQ(w->strona(), QLatin1String(s));
            pytania.clear();
            QWindow* klawiatura = QGuiApplication::focusWindow();
            if (!klawiatura) {
                ADD_FAILURE() << "no window has the keyboard on " << s;
                break;
            }
            QTest::keyClick(klawiatura, Qt::Key_Escape);
            EXPECT_EQ(pytania, QStringList{pytanie}) << s;
            EXPECT_TRUE(w->isVisible()) << "\"Nie\" keeps the installation";
            strony << w->strona();
            emit w->link(w->strona(), QStringLiteral("dalej"))->klik();
        }
        // "Tak" ends it.
        odpowiedz = OdpowiedzTak;
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        return int(QDialog::Rejected);
    };
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();
    o.TimerstartTimer();
    EXPECT_EQ(dialogi, QStringList{"TFWizardNew"});
    EXPECT_EQ(strony, (QStringList{"START_PLUS", "PLUS_PODLACZENIA", "USB"}));
}
}  // namespace
