// Signal levels: the list and the chart thinned to the screen width, reloaded for a zoomed span.

#include "stanowiskolist.h"
#include "obliczeniawykresu.h"
#include "strefaczasu.h"
#include "wykressyg.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <qcustomplot.h>

using namespace Wykresy;

namespace {
// Stores signal levels for one sensor, opens the list or the chart through its show routine and
// checks what the window holds. Each test first puts a function in dialog_, which receives the
// opened window, works it, copies out values and returns Rejected to end it. Rows and dialog_ must
// therefore be in place before the show routine is called. A window of another type is left
// untouched, so the copies keep their starting values and the later checks fail.
class Sygnaly : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        Czujnik c;
        c.nazwa = "Radio";
        dodajCzujnik(c);
    }
    void sygnal(const QDateTime& t, int v) {
        sql("insert into sygnaly (nr_czujnika, czas_odczytu, sygnal) values (1, :c, :s)", {{"c", t}, {"s", v}});
    }
    QDateTime od_ = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
};
}  // namespace

TEST_F(Sygnaly, FewRowsAreAllDrawnAndManyAreThinnedAndAZoomReloadsFromTheDatabase) {
    const int w = QGuiApplication::primaryScreen()->geometry().width();
    // More than two rows for each pixel column, so the chart has to thin them: a screen 1920 wide
    // gives n = 3847.
    const int n = 2 * w + 7;
    // Minute levels; one steep spike must survive thinning.
    ZapytanieBazy q(dm_->IBTransactionEdit(), "insert into sygnaly (nr_czujnika, czas_odczytu, sygnal) values (1, :c, :s)");
    for (int i = 0; i < n; ++i) {
        q.ustawParametr("c", od_.addSecs(60 * i));
        // Ordinary levels run from 40 to 46, so a maximum of 100 can come from row 500 alone.
        q.ustawParametr("s", i == 500 ? 100 : 40 + i % 7);
        q.wykonaj();
    }
    dm_->IBTransactionEdit().commit();
    int punkty = -1, poZoomie = -1;
    double maks = 0;
    dialog_ = [&](QDialog& d) {
        auto* o = qobject_cast<TFWykressyg*>(&d);
        if (!o) return int(QDialog::Rejected);
        punkty = o->Series1->dataCount();
        for (auto it = o->Series1->data()->constBegin(); it != o->Series1->data()->constEnd(); ++it) maks = std::max(maks, it->value);
        EXPECT_EQ(o->DBChart1->yAxis->range(), QCPRange(-3, 103));
        // One hour of the period: every level of it, read again.
        o->Przybliz(xOsi(msSciany(od_.addSecs(3600))), xOsi(msSciany(od_.addSecs(7200))));
        poZoomie = o->Series1->dataCount();
        o->CofnijPrzyblizenie();
        EXPECT_EQ(o->Series1->dataCount(), punkty);
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(PokazWykresSygnalu(1, od_, od_.addDays(10)));
    // With w = 1920, r = 3847 div 1920 = 2: 1923 full buckets and one of a single row, two points
    // from each, 3848 in all.
    const int r = Wspolczynnik(n, w);
    // Buckets of n div w rows, and the newest rows' shorter bucket.
    EXPECT_EQ(punkty, 2 * (n / r + (n % r ? 1 : 0)));
    EXPECT_EQ(maks, 100);
    // Both ends of the zoomed hour count: minutes 60 to 120 are 61 rows, few enough to be drawn
    // unthinned.
    EXPECT_EQ(poZoomie, 61);
}

// The cursor's time over the hours the clock skips (29.03.2026 02:00-02:59 in Warsaw) and repeats
// (25.10.2026 02:00-02:59) is the wall-clock time under it.
TEST_F(Sygnaly, CursorTimeAtTheClockChangesIsTheWallTimeUnderIt) {
    StrefaCzasu strefa("Europe/Warsaw");
    const struct {
        QDate dzien;
        QTime czas;
    } przypadki[] = {{QDate(2026, 3, 29), QTime(2, 0)}, {QDate(2026, 3, 29), QTime(2, 30)}, {QDate(2026, 10, 25), QTime(2, 30)}};
    // Levels are stored at 01:00 and 04:00, an hour or more from the tested times, so naming the
    // nearest row instead of the cursor's time would fail.
    for (const QDate& d : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
        sygnal(QDateTime(d, QTime(1, 0)), 40);
        sygnal(QDateTime(d, QTime(4, 0)), 60);
    }
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.dzien.toString(Qt::ISODate).toStdString() + " " + p.czas.toString().toStdString());
        QString tekst;
        dialog_ = [&](QDialog& d) {
            auto* o = qobject_cast<TFWykressyg*>(&d);
            if (!o) return int(QDialog::Rejected);
            o->resize(1000, 700);
            o->show();
            // The plot must be laid out at its new size first, as coordToPixel works from the axis
            // rectangle's current place.
            o->DBChart1->replot();
            const double x = o->DBChart1->xAxis->coordToPixel(xOsi(msSciany(QDateTime(p.dzien, p.czas))));
            QMouseEvent ruch(QEvent::MouseMove, QPointF(x, o->DBChart1->height() / 2.0),
                             o->DBChart1->mapToGlobal(QPointF(x, o->DBChart1->height() / 2.0)), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // sendEvent delivers before it returns, so the label can be read at once.
            QCoreApplication::sendEvent(o->DBChart1, &ruch);
            tekst = o->LabelCzas->text();
            return int(QDialog::Rejected);
        };
        EXPECT_TRUE(PokazWykresSygnalu(1, QDateTime(p.dzien, QTime(0, 0)), QDateTime(p.dzien, QTime(5, 0))));
        // Within the two minutes a pixel spans here.
        const QDate data = QDate::fromString(tekst.section(' ', 0, 0), "d.MM.yyyy");
        const QTime czas = QTime::fromString(tekst.section(' ', 1, 1), "HH:mm:ss");
        // QTime::secsTo gives 0 for an invalid time, so unreadable text would otherwise pass the
        // tolerance check.
        ASSERT_TRUE(czas.isValid()) << tekst.toStdString();
        EXPECT_EQ(data, p.dzien);
        EXPECT_LE(std::abs(czas.secsTo(p.czas)), 120) << tekst.toStdString();
    }
}

TEST_F(Sygnaly, ListShowsThePeriodAndOpensTheChart) {
    sygnal(od_.addSecs(60), 30);
    sygnal(od_.addSecs(120), 35);
    // Outside the one-day period asked for, so neither the list nor the chart may count it.
    sygnal(od_.addDays(3), 99);
    int wykresy = 0;
    QStringList wiersze;
    QString tytul;
    // Runs twice, nested: WykresClick opens the chart while this function is still handling the
    // list.
    dialog_ = [&](QDialog& d) {
        if (qobject_cast<TFWykressyg*>(&d)) {
            ++wykresy;
            EXPECT_EQ(static_cast<TFWykressyg&>(d).Series1->dataCount(), 2);
            return int(QDialog::Rejected);
        }
        auto* l = qobject_cast<TFlistapoziomow*>(&d);
        if (!l) return int(QDialog::Rejected);
        tytul = l->windowTitle();
        for (int i = 0; i < l->qryGrid->rowCount(); ++i) wiersze << l->qryGrid->wartosc(i, "SYGNAL").toString();
        l->ustawBiezacyWiersz(0);
        l->WykresClick();
        return int(QDialog::Rejected);
    };
    PokazPoziomySygnalu(1, od_, od_.addDays(1));
    EXPECT_EQ(wiersze, (QStringList{"30", "35"}));
    EXPECT_TRUE(tytul.startsWith("Poziomy sygnału   "));
    EXPECT_EQ(wykresy, 1);
}
