// The assembled program on an 800 x 600 screen. Its main window is no wider than the screen, its top
// bar's controls (the notification switch and its count among them) lie inside it, and the switch opens
// the notification panel inside it, in front of the desktop; the main chart's time-axis labels do not
// run into each other. Every window the program opens, opened as the program opens it, fits the screen
// with its frame and its buttons in reach of the mouse (ekranprogramu.h); the wizards larger than the
// screen keep their navigation in view and are walked by mouse.

#include "ekrantestowy800.h"
#include "ekranprogramu.h"
#include "osiewykresuprogramu.h"

#include "konfigczujnik.h"
#include "kreatorinstalacji.h"
#include "listabazowa.h"
#include "stronakreatora.h"
#include "wykresglowny.h"

#include "sygnalizacjaalarmow.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <qcustomplot.h>
#include <cmath>

namespace {
class Ekran800 : public OsieWykresuProgramu {
protected:
    static QRect naEkranie(const QWidget& w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); }

    // Clicks the widget with the mouse where the user sees it, as the window shows it now: its middle
    // must lie on the screen and the mouse there must meet it. Whether it was clicked.
    static bool kliknijMysza(QWidget* w) {
        if (!w || !w->isVisible()) return false;
        QWidget* okno = w->window();
        const QPoint srodek = w->mapToGlobal(w->rect().center());
        if (!QGuiApplication::primaryScreen()->availableGeometry().contains(srodek)) return false;
        QWidget* pod = okno->childAt(okno->mapFromGlobal(srodek));
        if (!pod || (pod != w && !w->isAncestorOf(pod))) return false;
        QTest::mouseClick(pod, Qt::LeftButton, {}, pod->mapFromGlobal(srodek));
        return true;
    }
    static bool naEkranieZRamka(const QWidget& okno) {
        return QGuiApplication::primaryScreen()->availableGeometry().contains(okno.frameGeometry());
    }
};

TEST_F(Ekran800, GornyPasekIPanelPowiadomienSaNaEkranie) {
    const QRect ekran = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(ekran.size(), EkranTestowy);
    EXPECT_LE(o_->minimumSizeHint().width(), ekran.width());
    EXPECT_LE(o_->minimumSize().width(), ekran.width());
    // As big as the screen lets it be, as a maximised window is (a window is never narrower than its
    // minimum width).
    o_->setWindowState(Qt::WindowNoState);
    o_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o_, 5000 * SkalaCzasuTestow()));
    const QRect obszar = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize ramka = o_->frameGeometry().size() - o_->size();
    o_->resize(obszar.size() - ramka);
    o_->move(obszar.topLeft());
    QCoreApplication::processEvents();
    EXPECT_LE(o_->frameGeometry().width(), ekran.width());
    EXPECT_TRUE(ekran.contains(naEkranie(*o_->centralWidget())));

    // Two entries, so that the count shows (beside those of the program's own, such as the e-mail
    // sender that the test's program folder lacks).
    const int przed = int(o_->panelPowiadomien->wpisy().size());
    o_->panelPowiadomien->DodajPowiadomienie(0, 5, QStringLiteral("Czujnik: Czujnik 5"), QStringLiteral("Drzwi "), 5);
    o_->panelPowiadomien->DodajPowiadomienie(0, 1, QStringLiteral("Czujnik: Czujnik 1"), QStringLiteral("Drzwi "), 5);
    QCoreApplication::processEvents();
    ASSERT_TRUE(o_->LabelErr->isVisible());
    for (QWidget* w : o_->Panel1->findChildren<QWidget*>())
        if (w->isVisible())
            EXPECT_TRUE(ekran.contains(naEkranie(*w)))
                << w->objectName().toStdString() << " " << w->metaObject()->className() << " at x "
                << naEkranie(*w).x() << ", width " << w->width();
    EXPECT_TRUE(ekran.contains(naEkranie(*o_->ImageAlarmPow)));
    EXPECT_TRUE(ekran.contains(naEkranie(*o_->LabelErr)));

    // The switch opens the panel inside the screen, below the top bar, in front of the desktop.
    QTest::mouseClick(o_->ImageAlarmPow, Qt::LeftButton);
    ASSERT_TRUE(o_->PanelPowiadomienia->isVisible());
    const QRect panel = naEkranie(*o_->PanelPowiadomienia);
    EXPECT_TRUE(ekran.contains(panel)) << panel.x() << "," << panel.y() << " " << panel.width() << "x" << panel.height();
    EXPECT_GE(panel.top(), naEkranie(*o_->Panel1).bottom());
    auto* lista = o_->PanelPowiadomienia->findChild<QListWidget*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), przed + 2);
    EXPECT_GE(lista->viewport()->height(), 2 * 41) << "both entries in sight";
    QWidget* pod = o_->childAt(o_->PanelPowiadomienia->mapTo(o_, QPoint(panel.width() / 2, 10)));
    EXPECT_TRUE(pod && (pod == o_->PanelPowiadomienia || o_->PanelPowiadomienia->isAncestorOf(pod)));
    // The count switches it off again.
    QTest::mouseClick(o_->LabelErr, Qt::LeftButton);
    EXPECT_TRUE(o_->PanelPowiadomienia->isHidden());
}

// The main chart's time-axis labels, at the width the 800 px screen leaves it beside the legend, lie side
// by side without touching, over spans from an hour to half a year, at least one of them drawn whole; so
// do the overview's under it. The views of the range bar from a week to six months, in summer and in
// winter, tick days and months at their midnight; the value axis's labels, over readings from -25 to
// -12.5, stand apart, also on the low chart below a row of tiles.
TEST_F(Ekran800, EtykietyOsiCzasuWykresuNieNachodzaNaSiebie) {
    odczytyCodzienne(1, QDate(2025, 7, 1), QDate(2026, 11, 21));
    pokazWykres();
    ASSERT_FALSE(HasFatalFailure());
    WykresGlowny& w = *o_->wykres;
    ASSERT_LE(w.Chart1->width(), 800);
    for (TOknoPodglad2* k : o_->listaOkien) k->setWybrany(k->nr_czujnika == 1);
    // Two rows of tiles leave the chart no room below them: it lies over the page.
    for (const qint64 sekundy : {qint64(3600), qint64(6 * 3600), qint64(86400), qint64(3 * 86400), qint64(20 * 86400),
                                 qint64(200 * 86400)}) {
        w.UstawOsWykresu(false, 0, 20, Teraz.addSecs(-sekundy), Teraz);
        for (QCustomPlot* wykres : {w.Chart1, w.ChartCaly}) sprawdzOsCzasu(*wykres, std::to_string(sekundy) + " s");
    }
    sprawdzWidoki();
    EXPECT_LT(w.Chart1->yAxis->range().lower, -20) << "the readings are charted";

    // One row of tiles, the chart below it.
    for (int nr : {15, 21, 29}) o_->UsunOknoCzujnika(kafel(nr));
    o_->UstawWygladCzujnikow(3);
    if (auto* min = o_->FrameWykres->findChild<QToolButton*>(QStringLiteral("imgmin")); min && min->isVisible())
        QTest::mouseClick(min, Qt::LeftButton);
    QCoreApplication::processEvents();
    int dol = 0;
    for (TOknoPodglad2* k : o_->listaOkien) dol = std::max(dol, k->y() + k->height());
    ASSERT_GT(o_->FrameWykres->y(), dol) << "the chart below the tiles";
    sprawdzWidoki();
}

// The sensor, common and signal charts at 800 x 600 tick the main chart's views the same way: days at
// midnight, months on the first, each label its key, none over the next, at least one whole.
TEST_F(Ekran800, DniIMiesiaceOPolnocyNaWykresachOkien) { sprawdzOknaWykresow(); }

// With no data, the overview's value labels stand clear of the band's handles, beside the plot area,
// where the user reads them: as the chart library draws them, their ink lies left of the left handle.
TEST_F(Ekran800, EtykietaWartosciPrzegladuBezDanychObokUchwytuPasma) {
    pokazWykres();
    ASSERT_FALSE(HasFatalFailure());
    WykresGlowny& w = *o_->wykres;
    // Sensor 5 has no readings.
    for (TOknoPodglad2* k : o_->listaOkien) k->setWybrany(k->nr_czujnika == 5);
    o_->WczytajWykresCzujnika();
    ASSERT_TRUE(czekajAz([&] { return !w.TimerUstawWyborZakresu->isActive(); }, 5000 * SkalaCzasuTestow()));
    QCoreApplication::processEvents();
    ASSERT_EQ(w.ChartCaly->graph(0)->data()->size(), 0);
    const QImage obraz = w.ChartCaly->toPixmap().toImage();
    const QRect pole = w.ChartCaly->axisRect()->rect();
    const QRect uchwyt = w.JvSplitter1->geometry();
    ASSERT_TRUE(w.JvSplitter1->isVisible());
    ASSERT_LE(uchwyt.left(), pole.left()) << "the left handle beside the plot area";
    int lewa = obraz.width(), prawa = -1;
    for (int x = 0; x < pole.left() - 2; ++x)
        for (int y = pole.top(); y <= pole.bottom(); ++y)
            if (qGray(obraz.pixel(x, y)) < 160) {
                lewa = std::min(lewa, x);
                prawa = std::max(prawa, x);
            }
    ASSERT_GE(prawa, 0) << "no value label drawn";
    EXPECT_LT(prawa, uchwyt.left()) << "the value label, columns " << lewa << " to " << prawa
                                    << ", under the handle at " << uchwyt.left() << " to " << uchwyt.right();
}

// The custom range's date fields at 800 x 600 show a whole date each, side by side on the chart's frame;
// they take no key, no wheel and no paste (the date and the chart stay), and the calendar still sets
// the date.
TEST_F(Ekran800, PolaDatZakresuPokazujaCalaDateINieBiorKlawiszy) {
    pokazWykres();
    ASSERT_FALSE(HasFatalFailure());
    WykresGlowny& w = *o_->wykres;
    QTest::mouseClick(w.FZakresyDat[4].Obrazek, Qt::LeftButton);
    ASSERT_TRUE(w.dateeditOd->isEnabled());
    // Whole, inside the chart's frame, over none of the range bar's other controls; also where the
    // frame is too narrow for the bar in one row (a narrower window, a larger font).
    const auto calePola = [&](const std::string& gdzie) {
        QWidget* pasek = w.findChild<QWidget*>(QStringLiteral("PasekZakresow"));
        ASSERT_NE(pasek, nullptr);
        for (QDateEdit* d : {w.dateeditOd, w.dateeditDo}) {
            const std::string opis = d->objectName().toStdString() + " " + gdzie;
            ASSERT_TRUE(d->isVisible()) << opis;
            const QRect r(d->mapTo(&w, QPoint(0, 0)), d->size());
            EXPECT_TRUE(w.rect().contains(r)) << opis;
            for (QWidget* inny : pasek->findChildren<QWidget*>())
                if (inny != d && !d->isAncestorOf(inny) && !inny->isAncestorOf(d) && inny->isVisible() &&
                    !inny->findChild<QDateEdit*>())
                    EXPECT_FALSE(r.intersects(QRect(inny->mapTo(&w, QPoint(0, 0)), inny->size())))
                        << opis << " over " << inny->metaObject()->className() << " " << inny->objectName().toStdString();
            QLineEdit* e = d->findChild<QLineEdit*>();
            ASSERT_NE(e, nullptr);
            EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(QStringLiteral("30.12.2026")))
                << opis << " shows " << d->text().toStdString() << " in " << e->width() << " px";
        }
    };
    calePola("on the 800 px screen");
    QWidget* dni = w.FZakresyDat[1].Obrazek->parentWidget();
    const auto wJednymRzedzie = [&] {
        return w.dateeditOd->mapTo(&w, QPoint(0, 0)).y() < dni->mapTo(&w, QPoint(0, dni->height())).y();
    };
    EXPECT_TRUE(wJednymRzedzie());
    QFont f = w.font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    w.setFont(f);
    ASSERT_TRUE(czekajAz([&] { return !wJednymRzedzie(); }, 5000)) << "the dates in a row of their own";
    calePola("with a larger font");
    w.setFont(QFont());
    ASSERT_TRUE(czekajAz(wJednymRzedzie, 5000)) << "the dates back in the row";
    calePola("with the font back");
    QApplication::clipboard()->setText(QStringLiteral("14.09.1752"));
    const QDate od = w.dateeditOd->date();
    const double poczatek = w.Chart1->xAxis->range().lower;
    for (QDateEdit* d : {w.dateeditOd, w.dateeditDo}) {
        const QDate przed = d->date();
        d->setFocus();
        const auto bezZmian = [&](const char* co) {
            QCoreApplication::processEvents();
            EXPECT_EQ(d->date(), przed) << d->objectName().toStdString() << " after " << co;
            EXPECT_EQ(w.dateeditOd->date(), od) << co;
            EXPECT_DOUBLE_EQ(w.Chart1->xAxis->range().lower, poczatek) << co;
        };
        QTest::keyClicks(d, QStringLiteral("01.01.2000"));
        bezZmian("typing");
        for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Delete, Qt::Key_Backspace,
                          Qt::Key_Home, Qt::Key_End, Qt::Key_Minus, Qt::Key_Enter, Qt::Key_Return, Qt::Key_Escape}) {
            QTest::keyClick(d, k);
            bezZmian(QKeySequence(k).toString().toStdString().c_str());
        }
        QTest::keyClick(d, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(d, Qt::Key_Insert, Qt::ShiftModifier);
        bezZmian("paste");
        QWheelEvent kolko(QPointF(d->width() / 2.0, d->height() / 2.0), d->mapToGlobal(QPointF(d->width() / 2.0, 5)),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(d, &kolko);
        bezZmian("wheel");
    }
    // The calendar is the way in: its button opens it, a picked day becomes the range's start.
    QStyleOptionComboBox opcje;
    opcje.initFrom(w.dateeditOd);
    opcje.editable = true;
    opcje.subControls = QStyle::SC_All;
    const QRect przycisk = w.dateeditOd->style()->subControlRect(QStyle::CC_ComboBox, &opcje, QStyle::SC_ComboBoxArrow,
                                                                  w.dateeditOd);
    QTest::mouseClick(w.dateeditOd, Qt::LeftButton, {}, przycisk.center());
    QCalendarWidget* kalendarz = w.dateeditOd->calendarWidget();
    ASSERT_NE(kalendarz, nullptr);
    ASSERT_TRUE(czekajAz([&] { return kalendarz->isVisible(); }, 5000));
    kalendarz->setSelectedDate(od.addDays(-2));
    QTest::keyClick(kalendarz->focusWidget() ? kalendarz->focusWidget() : kalendarz, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.dateeditOd->date(), od.addDays(-2));
    EXPECT_DOUBLE_EQ(w.Chart1->xAxis->range().lower, WykresGlowny::klucz(QDateTime(od.addDays(-2), QTime(0, 0))));
}

// The installation wizard (886 x 615 at its own size, frameless), opened by its menu command, is as large
// as this screen: its pages scroll inside it while each page's links stay in view, and the mouse walks
// it: "Dalej >" to the connection page, "< Wstecz" back and, on the first page, out. The sensor dialog
// of each stored sensor lies on the screen with its frame; where it is taller than the screen (the
// tallest kinds) its pages scroll while "OK" and "Anuluj" stay below them in view; "Anuluj" clicked by
// mouse closes it.
TEST_F(Ekran800, KreatorIDialogCzujnikaMieszczaSieZPrzyciskamiWZasieguMyszy) {
    QStringList strony;
    QSize rozmiarKreatora;
    bool kreatorNaEkranie = false;
    struct Dialog {
        bool naEkranie = false, przewija = false, przyciskiWWidoku = false, kliknieto = false;
    } dialog;
    odpowiedzDialogu = [&](QDialog& d) -> int {
        if (auto* w = qobject_cast<TFWizardNew*>(&d)) {
            QTimer::singleShot(0, w, [&, w] {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(w, 5000 * SkalaCzasuTestow()));
                QCoreApplication::processEvents();
                kreatorNaEkranie = naEkranieZRamka(*w);
                rozmiarKreatora = w->size();
                strony << w->strona();
                const QString start = w->strona();
                EXPECT_TRUE(kliknijMysza(w->link(start, QStringLiteral("dalej")))) << "Dalej >";
                strony << w->strona();
                EXPECT_TRUE(kliknijMysza(w->link(w->strona(), QStringLiteral("wstecz")))) << "< Wstecz";
                strony << w->strona();
                if (w->isVisible()) EXPECT_TRUE(kliknijMysza(w->link(start, QStringLiteral("wstecz")))) << "< Wstecz, out";
                if (w->isVisible()) w->reject();
            });
            return d.exec();
        }
        if (auto* k = qobject_cast<TFkonfigCzujnik*>(&d)) {
            QTimer::singleShot(0, k, [&, k] {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(k, 5000 * SkalaCzasuTestow()));
                QCoreApplication::processEvents();
                dialog.naEkranie = naEkranieZRamka(*k);
                dialog.przewija = PrzewijaTresc(*k);
                dialog.przyciskiWWidoku = true;
                for (QPushButton* b : {k->ButtonOK, k->ButtonAnuluj})
                    dialog.przyciskiWWidoku = dialog.przyciskiWWidoku && !WPrzewijanym(b) &&
                                              k->rect().contains(QRect(b->mapTo(k, QPoint(0, 0)), b->size()));
                dialog.kliknieto = kliknijMysza(k->ButtonAnuluj);
                if (k->isVisible()) k->reject();
            });
            return d.exec();
        }
        return int(QDialog::Rejected);
    };
    QAction* kreator = polecenie(QStringLiteral("Dodaj rejestrator"));
    ASSERT_NE(kreator, nullptr);
    kreator->trigger();
    EXPECT_TRUE(kreatorNaEkranie);
    EXPECT_EQ(rozmiarKreatora, EkranTestowy) << "as large as the screen, no larger";
    EXPECT_EQ(strony, (QStringList{QStringLiteral("START_PLUS"), QStringLiteral("PLUS_PODLACZENIA"), QStringLiteral("START_PLUS")}));
    EXPECT_TRUE(pytania.isEmpty()) << pytania.join('|').toStdString();

    int przewijanych = 0;
    for (const Czujnik& c : czujniki) {
        SCOPED_TRACE(c.nr);
        dialog = Dialog{};
        PokazKonfiguracjeCzujnika(uint8_t(c.typ), c.nr, 1);
        EXPECT_TRUE(dialog.naEkranie);
        EXPECT_TRUE(dialog.przyciskiWWidoku) << "OK and Anuluj in view, outside any scrolled part";
        EXPECT_TRUE(dialog.kliknieto) << "Anuluj clicked by mouse";
        przewijanych += dialog.przewija ? 1 : 0;
    }
    EXPECT_GT(przewijanych, 0) << "a dialog taller than the screen scrolls its pages";
}

// Every window of the program on this screen: each one a command opens (the menus, the left panel,
// the tiles' and the desktop's menus) or a hook entry opens, each wizard on every page of its own; the
// second test those a button inside another window opens (the list windows' buttons among them). Each
// lies inside the screen with its frame, shows its texts whole, and each of its buttons and links can
// be clicked, scrolled into view where it lies in a scrolled part (ekranprogramu.h). The list windows,
// both wizards, the sensor dialog and the controller window, some larger than this screen at their own
// size, are among them.
TEST_F(EkranProgramu, KazdeOknoPolecenMiesciSieNaEkranie800) {
    przejdzPolecenia([](const QString&, const Slad&) {});
    for (const Wywolanie& w : wywolania(Teraz)) uruchom(w.wywolaj);
    for (const char* okno : {"TFListaCzujnikow", "Tflistacentralek", "TFCustomForm2", "TFRejestracje",
                             "TFpodgladzdarzen", "TFlistapoziomow", "Tfgrupyadr", "Tflistpozala", "TFListaObszarow",
                             "TFWizardNew", "TfWizardCzujnikiNEW", "TFkonfigCzujnik"})
        EXPECT_TRUE(sprawdzone_.contains(QLatin1String(okno))) << okno << " was not opened";
    EXPECT_EQ(usterki_, QStringList());
}

TEST_F(EkranProgramu, OknaOtwieraneZInnychOkienMieszczaSieNaEkranie800) {
    std::vector<std::pair<QString, std::function<void()>>> okna;
    oknaZInnychOkien(okna);
    if (HasFatalFailure()) return;
    EXPECT_EQ(uruchomOkna(okna), QStringList());
    for (const char* okno : {"TFListaDokumentow", "TflistaHACCP", "Tflistadlaczujnika", "TFKonfCentralka", "TFkonfigCzujnik"})
        EXPECT_TRUE(sprawdzone_.contains(QLatin1String(okno))) << okno << " was not opened";
    EXPECT_EQ(usterki_, QStringList());
}
}  // namespace
