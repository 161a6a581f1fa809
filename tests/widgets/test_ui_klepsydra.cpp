// The hourglass of a command: shown from its start, gone once a window of the command opens (not a
// popup menu), and gone at the command's end when no window opened; other hourglasses around it
// keep theirs.

#include "aplikacja_testowa.h"
#include "klepsydra.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

namespace {
bool jestKlepsydra() {
    const QCursor* k = QGuiApplication::overrideCursor();
    return k && k->shape() == Qt::WaitCursor;
}

TEST(KlepsydraPolecenia, ZnikaGdyOknoSiePokazuje) {
    {
        KlepsydraDoOkna klepsydra;
        EXPECT_TRUE(jestKlepsydra());
        QMenu menu;
        menu.addAction(QStringLiteral("a"));
        menu.popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        EXPECT_TRUE(jestKlepsydra()) << "a popup menu is no window of the command";
        menu.hide();
        QDialog okno;
        okno.show();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        okno.hide();
        okno.show();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(KlepsydraPolecenia, BezOknaZnikaNaKoniecIZostawiaZewnetrzna) {
    Klepsydra zewnetrzna;
    {
        KlepsydraDoOkna klepsydra;
        EXPECT_TRUE(jestKlepsydra());
    }
    EXPECT_TRUE(jestKlepsydra());
    {
        KlepsydraDoOkna klepsydra;
        QDialog okno;
        okno.show();
    }
    EXPECT_TRUE(jestKlepsydra()) << "the outer hourglass stays";
}
}  // namespace
