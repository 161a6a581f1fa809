// The assembled program over a line on which no stored device answers (each try waits its whole
// time-out): every command that holds polling opens its window within a second and a half of the
// click, with the hourglass shown until the window opens, while polling is in the middle of a
// device's silence; and Ctrl+N opens a new sensor's settings after the popup menu of a tile of every
// kind has been shown and closed.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "dostepurzadzen.h"
#include "przepytywanieokna.h"
#include "przerwaniewymiany.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QToolButton>

namespace {
class MilczaceUrzadzenie : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line, which nothing on it answers: a try waits four seconds (longer on
        // a slower stage), so a cycle spends far longer on silent tries than a step of the test takes.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CzasCiszy(4000));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        // Polling from the program's own timers, as after start-up.
        o_->TimerPierwszyOdczytTimer();
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    // The polling side (a cycle or the controllers' clock check) started after the previous command
    // has asked a device on the line and waits for its answer, past the moment a device that answers
    // at all would have begun. Called right after the previous command returned: its hold has waited
    // for the stopped thread to end, and no new cycle starts before this thread's events run again,
    // so a mark written to the line now stands behind every byte of the stopped thread (and of the
    // command's window) and ahead of every byte of the next cycle.
    void czekajNaCisze() {
        const QByteArray znacznik = devsim::Ramka(0xFE, 0x7E, 0x5A, "znacznik " + QByteArray::number(++znaczniki_));
        sim.wpiszOdProgramu(znacznik);
        size_t poZnaczniku = 0;
        // Without running this thread's events: no cycle can begin while the mark is still on its way.
        const auto zapisany = [&] {
            const auto z = sim.odebrane();
            for (size_t i = 0; i < z.size(); ++i)
                if (z[i].contains(znacznik)) return poZnaczniku = i + 1, true;
            return false;
        };
        QElapsedTimer t;
        t.start();
        while (!zapisany() && t.elapsed() < CzasOdpowiedzi(5000)) QThread::msleep(1);
        ASSERT_GT(poZnaczniku, 0u) << "the simulator did not record the mark";
        // Each request after the mark came from the polling side started anew. Past the silence after
        // which a wait counts as a silent device's and a hold cuts it short (the program's own time,
        // not scaled), that side is still at work unless its cycle happened to end meanwhile: then the
        // next cycle's request is taken.
        const auto pracuje = [&] { return o_->iloscwatkow > 0 || program->przepytywanie().sprawdzanieCzasu().trwa(); };
        QElapsedTimer calosc;
        calosc.start();
        size_t widziane = poZnaczniku;
        for (;;) {
            ASSERT_TRUE(czekajAz([&] { return sim.odebrane().size() > widziane; }, 30000))
                << "no polling cycle asked a device after the previous command";
            widziane = sim.odebrane().size();
            QElapsedTimer cisza;
            cisza.start();
            czekajAz([&] { return cisza.hasExpired(2 * PrzerwanieWymiany::CiszaMs); }, 2 * PrzerwanieWymiany::CiszaMs + 1000);
            if (pracuje()) return;
            ASSERT_LT(calosc.elapsed(), 60000 * SkalaCzasuTestow()) << "the polling side never waited on the line";
        }
    }

    devsim::Symulator sim;
    int znaczniki_ = 0;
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
