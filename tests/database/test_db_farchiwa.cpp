// The archive window offscreen on a real embedded database: creation through the period picker on a
// worker (with and without removal), a failure shown in a box, deletion after the question, and the
// export and import commands with their messages.
#include "archiwum.h"
#include "bazatestowa.h"
#include "farchiwa.h"
#include "klawiatura.h"
#include "komunikaty.h"
#include "srodowiskookien.h"
#include "zakresdat.h"
#include "zegar.h"

#include <QApplication>
#include <QFileInfo>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Only the button release is delivered, straight to the widget and with no press before it, so
// this works for widgets that react to the release. The point (2, 2) has to lie inside the widget.
void kliknij(QWidget* w) {
    const QPointF p(2, 2);
    QMouseEvent puszczenie(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &puszczenie);
}

// Fixture with one sensor and readings at 10:00 on 1, 2 and 3 March 2026, the clock fixed at 10
// April. Hooks answer the windows a command opens, so a button's click() runs through to its end;
// what they saw collects in komunikaty_ and tytuly_, and plik_ is the file the file dialog gets.
class OknoArchiwow : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        // A fatal assertion in a helper returns from that helper only, so without this check SetUp
        // would go on to open a database that was not copied.
        if (HasFatalFailure()) return;
        baza_.otworz(polaczenie("DATAnew.gdb"));
        Zegar::ustaw(QDateTime(QDate(2026, 4, 10), QTime(9, 0)));
        sql("insert into czujniki (nr_czujnika, nazwa) values (1, 'Komora')");
        // Both %1 marks take the day: d = 2 gives a reading of 2026-03-02 10:00 with temperature
        // 2.
        for (int d = 1; d <= 3; ++d)
            sql(QString("insert into odczyty values (1, '2026-03-0%1 10:00', %1, 0)").arg(d));
        // Questions are recorded too, and answered yes, so a test that expects no messages also
        // proves that nothing was asked.
        UstawHakOkien([this](RodzajOkna rodzaj, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return rodzaj == RodzajOkna::Pytanie ? OdpowiedzTak : 0;
        });
        UstawHakDialogow([this](QDialog& d) {
            // The archive's file, given by the test (empty: cancelled).
            if (auto* f = qobject_cast<QFileDialog*>(&d)) {
                if (plik_.isEmpty()) return int(QDialog::Rejected);
                f->selectFile(plik_);
                return int(QDialog::Accepted);
            }
            // A dialog that is neither a file dialog nor the period picker makes this cast throw.
            auto& w = dynamic_cast<TFWybor&>(d);
            // The offered start is noted before the next line overwrites it. The range set there
            // takes in the readings of 1 and 2 March and leaves out the third.
            tytuly_ << w.windowTitle() + " " + w.Od().toString("yyyy-MM-dd hh:mm");
            w.UstawZakres(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 2), QTime(23, 59)));
            w.Button3->click();
            return w.result();
        });
    }
    // The hooks capture the fixture or a test's locals and outlive both unless cleared here; the
    // clock is also shared with later tests.
    void TearDown() override {
        UstawHakDialogow(nullptr);
        UstawHakOkien(nullptr);
        UslugiArchiwum::PokazRejestracje = nullptr;
        baza_.zamknij();
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }
    void sql(const QString& tekst) {
        ZapytanieBazy q(baza_.edycja(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    int ile(const QString& tabela) {
        const int n = wartosc(baza_, "select count(*) from " + tabela).toInt();
        // Ending the transaction lets the next count see what others have committed since.
        baza_.przegladanie().commit();
        return n;
    }
    PolaczenieBazy baza_;
    QStringList komunikaty_, tytuly_;
    QString plik_;
};

TEST_F(OknoArchiwow, CreatesOnAWorkerListsDeletesAndShowsFailures) {
    TFArchiwa okno(baza_);
    okno.OtworzListe();
    EXPECT_EQ(okno.DBGrid1->rowCount(), 0);
    EXPECT_TRUE(okno.CheckBox1->isChecked());
    // The label toggles the box.
    QLabel* etykieta = nullptr;
    for (QLabel* l : okno.findChildren<QLabel*>())
        if (l->text().startsWith("Usuń dane")) etykieta = l;
    ASSERT_TRUE(etykieta);
    kliknij(etykieta);
    EXPECT_FALSE(okno.CheckBox1->isChecked());

    okno.ToolButton1->click();  // without removal
    // With no archive to continue from, the picker starts at the zero date, 1899-12-30.
    EXPECT_EQ(tytuly_, QStringList({"Archiwum 1899-12-30 00:00"}));
    ASSERT_EQ(okno.DBGrid1->rowCount(), 1);
    EXPECT_EQ(okno.WybraneArchiwum(), 1);
    EXPECT_EQ(ile("odczyty"), 3);
    // Two of the three readings are copied, and with the box cleared all three stay in the live
    // table.
    EXPECT_EQ(ile("odczyty_arch"), 2);
    EXPECT_TRUE(okno.isEnabled());
    EXPECT_EQ(okno.ProgressBar1->value(), 0);

    // The next period starts where the last archive ended.
    kliknij(etykieta);
    // The first archive is moved to February so that the start offered next, 28 February 23:59,
    // can only come from the table, not from the range the hook picked before.
    sql("update archiwum set data_od = '2026-02-01', data_do = '2026-02-28 23:59'");
    okno.ToolButton1->click();
    EXPECT_EQ(tytuly_.last(), "Archiwum 2026-02-28 23:59");
    EXPECT_EQ(okno.DBGrid1->rowCount(), 2);
    // The box is ticked again, so the readings of 1 and 2 March leave the live table and only 3
    // March remains.
    EXPECT_EQ(ile("odczyty"), 1);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join("|").toStdString();

    // A failure is shown in a box.
    sql("create exception NIE_TERAZ 'zablokowane'");
    // The trigger refuses the archive's own row, so creation fails inside the database and the
    // list must stay at two.
    sql("create trigger BLOKADA for archiwum before insert as begin exception NIE_TERAZ; end");
    okno.ToolButton1->click();
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Nie udało się utworzyć archiwum")) << komunikaty_[0].toStdString();
    EXPECT_EQ(okno.DBGrid1->rowCount(), 2);

    // Deletion after the question.
    okno.DBGrid1->selectRow(0);
    // The number is taken before the deletion, since afterwards the selection stands on the other
    // archive.
    const int nr = okno.WybraneArchiwum();
    okno.ToolButton3->click();
    EXPECT_EQ(komunikaty_.last(), "Usunięte dane zostana utracone. Usunąć archiwum?");
    EXPECT_EQ(okno.DBGrid1->rowCount(), 1);
    EXPECT_NE(okno.WybraneArchiwum(), nr);
}

// With no archive yet the period starts empty: its calendar opens at today, selected, and a start typed
// into the field makes the archive from that day.
TEST_F(OknoArchiwow, TheFirstArchiveTakesATypedStart) {
    TFArchiwa okno(baza_);
    okno.OtworzListe();
    QDate pusta, zaznaczona;
    QString strona;
    // Replaces the fixture's dialog hook for this test, so no range is set and the period comes
    // from the field itself.
    UstawHakDialogow([&](QDialog& d) {
        auto& w = dynamic_cast<TFWybor&>(d);
        w.show();
        QDateEdit* e = w.DateEdit1;
        pusta = e->date();
        // Six pixels from the right edge is the drop-down arrow, which opens the calendar; the
        // window has to be shown first for the field to have its real size.
        KliknijWPunkcie(e, QPoint(e->width() - 6, e->height() / 2));
        strona = QStringLiteral("%1-%2").arg(e->calendarWidget()->yearShown()).arg(e->calendarWidget()->monthShown());
        zaznaczona = e->calendarWidget()->selectedDate();
        // The calendar popup is closed before typing so that the keys reach the date field.
        e->calendarWidget()->window()->hide();
        e->setFocus();
        WpiszKlawiszami(e, QStringLiteral("02.03.2026"));
        w.Button3->click();
        return w.result();
    });
    okno.ToolButton1->click();
    EXPECT_EQ(pusta, ZakresDat::zerowaData());
    EXPECT_EQ(strona, "2026-4");
    EXPECT_EQ(zaznaczona, QDate(2026, 4, 10));
    ASSERT_EQ(okno.DBGrid1->rowCount(), 1);
    EXPECT_EQ(wartosc(baza_, "select data_od from archiwum").toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    baza_.przegladanie().commit();
    // From 2 March on there are two readings, those of 2 and 3 March.
    EXPECT_EQ(ile("odczyty_arch"), 2);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join("|").toStdString();
}

TEST_F(OknoArchiwow, ExportAndImportReportTheirOutcome) {
    Tdmarchiwum(baza_).TworzArchiwum(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(0, 0)), true);
    TFArchiwa okno(baza_);
    okno.OtworzListe();
    const QString plik = sciezka("marzec.qva");
    // Saved without the suffix, which the dialog adds.
    plik_ = sciezka("marzec");
    okno.ToolButton5->click();
    EXPECT_EQ(komunikaty_, QStringList({"Eksport zakończony"}));
    EXPECT_TRUE(QFileInfo::exists(plik));
    plik_ = plik;
    okno.ToolButton6->click();
    // Archive 1 is still in the database, so importing its own export is turned down.
    EXPECT_EQ(komunikaty_.last(), "Archiwum to jest już wprowadzone");
    // Deleted past the window, which makes the same file importable again; the import then brings
    // back all three readings.
    Tdmarchiwum(baza_).usunArchiwum(1);
    okno.ToolButton6->click();
    EXPECT_EQ(komunikaty_.last(), "Import zakończony");
    EXPECT_EQ(okno.DBGrid1->rowCount(), 1);
    EXPECT_EQ(ile("odczyty_arch"), 3);
    // The export also wrote this companion file. Without it the import reports a failure, even
    // though the archive is already present.
    QFile::remove(sciezka("marzec.qvc"));
    okno.ToolButton6->click();
    EXPECT_EQ(komunikaty_.last(), "Nie udało się zaimportować danych");

    QStringList czujniki;
    int archiwum = 0;
    UslugiArchiwum::PokazRejestracje = [&](const QStringList& c, int a, int tryb, const QDateTime&, const QDateTime&) {
        czujniki = c;
        // Number and mode are packed into one value to compare at once: archive 1 in mode 1 gives
        // 11.
        archiwum = a * 10 + tryb;
    };
    okno.ToolButton2->click();
    EXPECT_EQ(czujniki, QStringList({"1"}));
    EXPECT_EQ(archiwum, okno.WybraneArchiwum() * 10 + 1);
    // The picker is offered the start of the selected archive's own period.
    EXPECT_EQ(tytuly_.last(), "Rejestracje 2026-03-01 00:00");
}
}  // namespace
