// The assembled program over a line on which no stored device answers (each try waits its whole
// time-out): every command that holds polling opens its window within a second and a half of the
// click, with the hourglass shown until the window opens, while polling is in the middle of a
// device's silence; and Ctrl+N opens a new sensor's settings after the popup menu of a tile of every
// kind has been shown and closed.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "dostepurzadzen.h"
#include "przepytywanieokna.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QElapsedTimer>
#include <QTest>
#include <QToolButton>

namespace {
class MilczaceUrzadzenie : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line, which nothing on it answers: a try waits four seconds.
        ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=4000\r\nReadInterval=20\r\nTotalMultipler=0\r\n"
                      "[Porty]\r\nCOM1=" +
                      sim.sciezkaPortu().toLocal8Bit() + "\r\n";
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        // Polling from the program's own timers, as after start-up.
        o_->TimerPierwszyOdczytTimer();
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    // The polling side (a cycle or the controllers' clock check) has asked a device on the line and
    // waits for its answer, past the moment a device that answers at all would have begun.
    void czekajNaCisze() {
        const size_t przed = sim.odebrane().size();
        ASSERT_TRUE(czekajAz([&] { return sim.odebrane().size() > przed; }, 30000));
        QElapsedTimer t;
        t.start();
        czekajAz([&] { return t.hasExpired(400); }, 1000);
        ASSERT_TRUE(o_->iloscwatkow > 0 || program->przepytywanie().sprawdzanieCzasu().trwa())
            << "the request came from the polling side, which still waits";
    }

    devsim::Symulator sim;
};

struct PolecenieZOknem {
    const char* polecenie;  // a menu action's name, or a button of the left panel
    bool przycisk;
    const char* okno;       // the class of the window it opens
};
const PolecenieZOknem PoleceniaZWstrzymaniem[] = {
    {"Dodaj czujniki", false, "TfWizardCzujnikiNEW"},
    {"Lista centralek", false, "Tflistacentralek"},  // "Lista rejestratorów"
    {"LISTA REJESTRATORÓW", true, "Tflistacentralek"},
    {"POWIADOMIENIA SMS", true, "TfopcjaGSMcentrali"},
    {"Lista czujników", false, "TFListaCzujnikow"},
    {"LISTA CZUJNIKÓW", true, "TFListaCzujnikow"},
};

TEST_F(MilczaceUrzadzenie, PolecenieZWstrzymaniemOtwieraOknoWPoltorejSekundy) {
    const qint64 granica = 1500 * SkalaCzasuTestow();
    for (const PolecenieZOknem& p : PoleceniaZWstrzymaniem) {
        const QString nazwa = QString::fromUtf8(p.polecenie);
        SCOPED_TRACE(p.polecenie);
        czekajNaCisze();
        ASSERT_FALSE(HasFatalFailure());
        QElapsedTimer zegar;
        qint64 otwarte = -1;
        bool klepsydra = false;
        odpowiedzDialogu = [&](QDialog& d) {
            if (otwarte < 0 && QLatin1String(d.metaObject()->className()) == QLatin1String(p.okno)) {
                otwarte = zegar.elapsed();
                const QCursor* kursor = QGuiApplication::overrideCursor();
                klepsydra = kursor && kursor->shape() == Qt::WaitCursor;
            }
            return int(QDialog::Rejected);
        };
        zegar.start();
        if (p.przycisk) {
            auto* b = o_->PanelPrzyciski->findChild<QToolButton*>(nazwa);
            ASSERT_NE(b, nullptr);
            b->click();
        } else {
            o_->akcjaWymagana(nazwa)->trigger();
        }
        ASSERT_GE(otwarte, 0) << "the window did not open";
        EXPECT_LT(otwarte, granica);
        EXPECT_TRUE(klepsydra) << "the hourglass shows until the window opens";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('|').toStdString();
    }
}

// ---- keys ----

class KlawiszeProgramu : public UzytkownikProgramu {};

// Ctrl+N after the popup menu of a tile of each kind (the menu of a vehicle logger hides "Konfiguruj
// czujnik"), as the user shows and closes it: the key opens a new type-1 sensor's settings each time.
TEST_F(KlawiszeProgramu, CtrlNPoMenuKaflaKazdegoRodzaju) {
    o_->show();
    o_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o_));
    QStringList nowe;
    odpowiedzDialogu = [&](QDialog& d) {
        nowe << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    };
    for (const Czujnik& c : czujniki) {
        SCOPED_TRACE(c.typ);
        TOknoPodglad2* k = kafel(c.nr);
        ASSERT_NE(k, nullptr);
        // Through the window, as the platform delivers it: the right press makes the context menu event.
        QTest::mouseClick(o_->windowHandle(), Qt::RightButton, {}, k->mapTo(o_, QPoint(50, 50)));
        ASSERT_TRUE(czekajAz([&] { return o_->PopupMenuCzujnik->isVisible(); }, 5000));
        QTest::keyClick(o_->PopupMenuCzujnik, Qt::Key_Escape);
        ASSERT_TRUE(czekajAz([&] { return !o_->PopupMenuCzujnik->isVisible() && o_->isActiveWindow(); }, 5000));
        nowe.clear();
        QTest::keyClick(o_, Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(nowe, QStringList{"TFkonfigCzujnik"});
    }
}
}  // namespace
