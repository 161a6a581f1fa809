// The installation wizard of the first start (a database without controllers), as the program's
// start opens it over the desktop it hides: it has the keyboard as it shows, and Escape pressed on
// each of its first pages, delivered where the keyboard is, asks whether to end the installation;
// also while its search waits for a recorder on a line, where "Tak" stops the search at once.

#include "stanowiskoprogramu.h"

#include "kreatorinstalacji.h"
#include "portyurzadzen.h"
#include "stronakreatora.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

// COM1 is a line on which nothing answers (each try waits four seconds); it is the only port.
class SzukanieWKreatorze : public StanowiskoProgramu {
protected:
    void SetUp() override {
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), 4000);
        StanowiskoProgramu::SetUp();
        UstawZrodloPortow(sciezka_, [] { return QStringList(); });
    }
    void TearDown() override {
        StanowiskoProgramu::TearDown();
        UstawZrodloPortow(QString(), nullptr);
        WyczyscMapePortow();
    }
    // Nobody holds the line: the lock every exchange takes on it is free.
    bool liniaWolna() const {
        const int fd = ::open(sim.sciezkaPortu().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return false;
        const bool wolna = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return wolna;
    }
    devsim::Symulator sim;
};

TEST_F(SzukanieWKreatorze, EscapePodczasSzukaniaPytaATakZatrzymujeSzukanieIZamyka) {
    const QString pytanie = QStringLiteral("Instalacja nie została zakończona. \r\nZakończyć instalację?");
    bool przeszukanie = false, zamkniety = false;
    qint64 doZamkniecia = -1;
    QStringList pytaniaWSzukaniu;
    odpowiedzDialogu = [&](QDialog& d) {
        auto* w = qobject_cast<TFWizardNew*>(&d);
        if (!w) return int(QDialog::Rejected);
        w->show();
        EXPECT_TRUE(czekajAz([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 5000));
        emit w->link(QStringLiteral("START_PLUS"), QStringLiteral("dalej"))->klik();
        EXPECT_EQ(w->strona(), QStringLiteral("PLUS_PODLACZENIA"));
        // Once the search has asked the line and waits for its answer, Escape where the keyboard is:
        // first "Nie", which keeps the search, then "Tak".
        QElapsedTimer zegar;
        QTimer klawisz;
        klawisz.setInterval(10);
        QObject::connect(&klawisz, &QTimer::timeout, w, [&] {
            if (!w->FjestWatek || sim.odebrane().empty()) return;
            klawisz.stop();
            przeszukanie = true;
            QWindow* klawiatura = QGuiApplication::focusWindow();
            if (!klawiatura) {
                ADD_FAILURE() << "no window has the keyboard during the search";
                return;
            }
            odpowiedz = OdpowiedzNie;
            QTest::keyClick(klawiatura, Qt::Key_Escape);
            EXPECT_TRUE(w->isVisible()) << "\"Nie\" keeps the installation";
            EXPECT_TRUE(w->FjestWatek) << "\"Nie\" keeps the search";
            odpowiedz = OdpowiedzTak;
            zegar.start();
            QTest::keyClick(klawiatura, Qt::Key_Escape);
            doZamkniecia = zegar.elapsed();
            zamkniety = !w->isVisible();
            pytaniaWSzukaniu = pytania;
            EXPECT_TRUE(liniaWolna()) << "the search gave the line up as the wizard closed";
        });
        klawisz.start();
        // The search runs inside the step to the connection page, until it is told to end.
        emit w->link(QStringLiteral("PLUS_PODLACZENIA"), QStringLiteral("dalej"))->klik();
        klawisz.stop();
        return int(QDialog::Rejected);
    };
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();
    o.TimerstartTimer();
    EXPECT_EQ(dialogi, QStringList{"TFWizardNew"});
    ASSERT_TRUE(przeszukanie) << "the search asked the line";
    EXPECT_EQ(pytaniaWSzukaniu, (QStringList{pytanie, pytanie}));
    EXPECT_TRUE(zamkniety);
    // The try at hand cut short well before its four seconds.
    EXPECT_LT(doZamkniecia, 1500 * SkalaCzasuTestow());
    EXPECT_TRUE(liniaWolna());
}
}  // namespace
