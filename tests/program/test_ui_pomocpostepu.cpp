// The help key of the download progress window, opened from a tile's menu of the assembled program.

#include "uzytkownikprogramu.h"

#include "fposteprejestracji.h"
#include "pomoc.h"

#include <QFile>
#include <QTest>

namespace {
class PomocPostepu : public UzytkownikProgramu {
protected:
    void TearDown() override {
        UstawOtwieraniePomocy(nullptr);
        UzytkownikProgramu::TearDown();
    }
    // "Postęp rejestracji" of the type-5 tile's menu, with F1 pressed in the window it opens, as the
    // platform delivers the key to the shown window; what the key reached (boxes) is returned.
    QStringList f1WPostepieRejestracji() {
        bool otwarte = false;
        odpowiedzDialogu = [&](QDialog& d) {
            if (!qobject_cast<TFPostepRejestracje*>(&d)) return int(QDialog::Rejected);
            otwarte = true;
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d, 5000 * SkalaCzasuTestow()));
            QTest::keyClick(&d, Qt::Key_F1);
            d.hide();
            return int(QDialog::Rejected);
        };
        informacje.clear();
        o_->PopupMenuCzujnikiPopup(kafel(5));
        o_->kafelMenu = kafel(5);
        o_->akcjaWymagana(QString::fromUtf8("Postęp rejestracji"))->trigger();
        EXPECT_TRUE(otwarte);
        return informacje;
    }
};

// Without the help file the box names it; with it the topic's file is opened and no box shows.
TEST_F(PomocPostepu, F1WPostepieRejestracjiOtwieraTematLubNazywaBrakujacyPlik) {
    EXPECT_EQ(f1WPostepieRejestracji(), QStringList{"Brak pliku pomocy: help/posteprejestracji.html"});

    ASSERT_TRUE(QDir(sciezka_).mkpath(QStringLiteral("help")));
    QFile temat(plik(QStringLiteral("help/posteprejestracji.html")));
    ASSERT_TRUE(temat.open(QIODevice::WriteOnly));
    temat.close();
    QList<QUrl> otwarte;
    UstawOtwieraniePomocy([&](const QUrl& u) {
        otwarte << u;
        return true;
    });
    EXPECT_EQ(f1WPostepieRejestracji(), QStringList());
    EXPECT_EQ(otwarte, QList<QUrl>{QUrl::fromLocalFile(plik(QStringLiteral("help/posteprejestracji.html")))});
}
}  // namespace

