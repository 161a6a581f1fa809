// Alarm areas listed for a period and described in the editor, on the live tables and on an archive
// kept in the database: which periods list an area of 10:00 to 12:00, an area without an end, the
// sensors asked for (an entry that is no number counts as sensor 0), and what the editor writes.

#include "stanowiskookien.h"

#include "obszaryalarmowe.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// A fixed day keeps all times and the date labels in the expectations constant.
const QDate Dzien(2026, 3, 2);
QDateTime o(int g, int m = 0) { return QDateTime(Dzien, QTime(g, m)); }

// One case for the list: the period asked for and the rows expected in it. An empty list means the
// area must not appear.
struct Okres {
    QDateTime od, do_;
    QStringList obszary;  // "sensor hh:mm"
};

class OknaObszarow : public StanowiskoOkien {
protected:
    void SetUp() override {
        StanowiskoOkien::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so it is checked here
        // before anything is inserted.
        if (HasFatalFailure()) return;
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny) values (2, 'Mroźnia', 1, 1)");
        // Sensor 0 has a name and an area of its own, so that a query falling back to number 0
        // gives a visible row and not an empty list.
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny) values (0, 'Zero', 1, 1)");
        obszar(1, o(10), o(12), "Drzwi otwarte");
        obszar(2, o(10, 30), o(11), "");
        obszar(0, o(10), o(11), "");
    }
    // `koniec` is a QVariant so that an invalid one can be stored as null, meaning an area without
    // an end.
    void obszar(int nr, const QDateTime& start, const QVariant& koniec, const QString& opis) {
        sql("insert into obszaryal (nr_czujnika, czas_start, czas_koniec, opis) values (:n, :s, :k, :o)",
            {{"n", nr}, {"s", start}, {"k", koniec}, {"o", opis}});
    }
    // The rows the list shows, as "sensor hh:mm".
    static QStringList lista(TFListaObszarow& okno) {
        QStringList w;
        for (int i = 0; i < okno.qryGrid->rowCount(); ++i)
            w << okno.qryGrid->wartosc(i, "NR_CZUJNIKA").toString() + " " +
                     okno.qryGrid->wartosc(i, "CZAS_START").toDateTime().toString("hh:mm");
        return w;
    }
    // Opens the list through its show routine and copies the rows out inside the hook, while the
    // window still exists.
    QStringList pokaz(const QStringList& czujniki, const QDateTime& od, const QDateTime& do_, int archiwum = 0,
                      bool arch = false) {
        QStringList w;
        dialog_ = [&](QDialog& d) {
            auto& okno = dynamic_cast<TFListaObszarow&>(d);
            okno.FormActivate();
            w = lista(okno);
            return int(QDialog::Rejected);
        };
        PokazObszaryAlarmowe(czujniki, archiwum, arch, od, do_);
        dialog_ = nullptr;
        return w;
    }
};

TEST_F(OknaObszarow, AreaIsListedWhenItEndsStartsOrLiesAcrossThePeriod) {
    // Against 10:00 to 12:00, the first four periods catch its end, catch its start, lie inside it
    // and enclose it. 12:00 to 12:15 only touches the end, which still counts; the last two miss
    // it on either side.
    for (const Okres& p : {Okres{o(11), o(13), {"1 10:00"}}, Okres{o(9), o(11), {"1 10:00"}},
                           Okres{o(10, 30), o(11, 30), {"1 10:00"}}, Okres{o(9), o(13), {"1 10:00"}},
                           Okres{o(12), o(12, 15), {"1 10:00"}}, Okres{o(12, 30), o(13), {}}, Okres{o(7), o(9, 59), {}}})
        EXPECT_EQ(pokaz({"1"}, p.od, p.do_), p.obszary) << p.od.toString().toStdString() << " - " << p.do_.toString().toStdString();
}

TEST_F(OknaObszarow, AreaWithoutAnEndIsListedOnlyWhenItStartsInThePeriod) {
    // Without an end only the start can place the area in a period: 15:00 lies in 14:00 to 16:00,
    // but 16:00 to 18:00 does not list it although it has not ended.
    obszar(1, o(15), QVariant(), "trwa");
    EXPECT_EQ(pokaz({"1"}, o(14), o(16)), QStringList{"1 15:00"});
    EXPECT_EQ(pokaz({"1"}, o(16), o(18)), QStringList());
}

TEST_F(OknaObszarow, OnlyTheSensorsAskedForInSensorOrder) {
    // Asked for as 2, 1 but listed as 1, 2: the order comes from the list, not from the caller.
    EXPECT_EQ(pokaz({"2", "1"}, o(9), o(13)), (QStringList{"1 10:00", "2 10:30"}));
    // An empty selection is treated as sensor 0, not as all sensors.
    EXPECT_EQ(pokaz({}, o(9), o(13)), QStringList{"0 10:00"});
    // An entry that is no number is sensor 0, never a piece of the query.
    EXPECT_EQ(pokaz({"1 or 1=1"}, o(9), o(13)), QStringList{"0 10:00"});
}

TEST_F(OknaObszarow, ArchiveListShowsTheArchivesAreasAndNames) {
    // The same sensor stands in two archives under different names, each with an area inside the
    // period, and the live table has one there too. Only the row and the name of archive 7 may
    // show.
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa) values (7, 1, 'Komora dawniej')");
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa) values (8, 1, 'Inne archiwum')");
    sql("insert into obszaryal_arch (id_archiwum, nr_czujnika, czas_start, czas_koniec, opis) values (7, 1, :s, :k, 'a')",
        {{"s", o(8)}, {"k", o(9)}});
    sql("insert into obszaryal_arch (id_archiwum, nr_czujnika, czas_start, czas_koniec, opis) values (8, 1, :s, :k, 'b')",
        {{"s", o(8, 30)}, {"k", o(9)}});
    QString nazwa;
    dialog_ = [&](QDialog& d) {
        auto& okno = dynamic_cast<TFListaObszarow&>(d);
        okno.FormActivate();
        EXPECT_EQ(lista(okno), QStringList{"1 08:00"});
        nazwa = okno.qryGrid->wartosc(0, "NAZWA").toString();
        return int(QDialog::Rejected);
    };
    PokazObszaryAlarmowe({"1"}, 7, true, o(7), o(13));
    EXPECT_EQ(nazwa, "Komora dawniej");
}

TEST_F(OknaObszarow, EditorWritesTheDescriptionAndTheListShowsIt) {
    TFListaObszarow okno;
    // The selection is set before activation, which loads the rows for it.
    okno.Ustaw({"1"}, 0, false, o(9), o(13));
    okno.FormActivate();
    EXPECT_EQ(okno.MemoOpis->toPlainText(), "Drzwi otwarte");
    EXPECT_TRUE(okno.MemoOpis->isReadOnly());
    QStringList etykiety;
    dialog_ = [&](QDialog& d) {
        auto& e = dynamic_cast<TFOpisObszaru&>(d);
        etykiety << e.LabelCzujnik->text() << e.LabelOd->text() << e.LabelDo->text();
        // The editor's line break is a bare LF. The table gets CRLF, and the list turns it back
        // into LF when it shows the text.
        e.MemoOpis->setPlainText("Drzwi otwarte\nprzez dostawę");
        e.btnZapisz->click();
        return e.result();
    };
    okno.EdycjaClick();
    EXPECT_EQ(etykiety, (QStringList{"Czujnik: Komora", "Obszar od: 2.03.2026 10:00:00", "Obszar do: 2.03.2026 12:00:00"}));
    EXPECT_EQ(wiersze("select opis from obszaryal where nr_czujnika = 1"), QStringList{"Drzwi otwarte\r\nprzez dostawę"});
    EXPECT_EQ(okno.MemoOpis->toPlainText(), "Drzwi otwarte\nprzez dostawę");

    // An unchanged description is written again: a change made meanwhile elsewhere is overwritten.
    dialog_ = [&](QDialog& d) {
        // Changes the row after the editor has loaded it. The save puts the loaded text back,
        // whereas the address dialog skips the write when nothing was changed.
        sql("update obszaryal set opis = 'obok' where nr_czujnika = 1");
        dynamic_cast<TFOpisObszaru&>(d).btnZapisz->click();
        return d.result();
    };
    okno.EdycjaClick();
    EXPECT_EQ(wiersze("select opis from obszaryal where nr_czujnika = 1"), QStringList{"Drzwi otwarte\r\nprzez dostawę"});
}

TEST_F(OknaObszarow, ArchiveEditorWritesTheArchiveRow) {
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa) values (7, 1, 'Komora dawniej')");
    // The end is null, so the "Obszar do: " label is expected with nothing after it.
    sql("insert into obszaryal_arch (id_archiwum, nr_czujnika, czas_start, czas_koniec, opis) values (7, 1, :s, null, '')",
        {{"s", o(8)}});
    QString etykieta;
    dialog_ = [&](QDialog& d) {
        auto& e = dynamic_cast<TFOpisObszaru&>(d);
        etykieta = e.LabelCzujnik->text() + "|" + e.LabelDo->text();
        e.MemoOpis->setPlainText("z archiwum");
        e.btnZapisz->click();
        return e.result();
    };
    // Sensor, archive number, archive flag and start time pick the row; the live area of the same
    // sensor has to keep its description.
    PokazOpisObszaru(1, 7, true, o(8));
    EXPECT_EQ(etykieta, "Czujnik: Komora dawniej|Obszar do: ");
    EXPECT_EQ(wiersze("select id_archiwum, opis from obszaryal_arch"), QStringList{"7/z archiwum"});
    EXPECT_EQ(wiersze("select opis from obszaryal where nr_czujnika = 1"), QStringList{"Drzwi otwarte"});
}

TEST_F(OknaObszarow, CommandsNeedASensorAndEditingIsOffInAnArchiveInstallation) {
    QStringList wykresy;
    // Replaces the chart window with a recorder, so the arguments can be compared as one string.
    UslugiList::PokazOknoWykresu = [&](int nr, int drugi, int arch, const QDateTime& od, const QDateTime& do_, bool a) {
        wykresy << QString("%1/%2/%3/%4-%5/%6").arg(nr).arg(drugi).arg(arch).arg(od.toString("hh:mm"), do_.toString("hh:mm")).arg(a);
    };
    int edytory = 0;
    dialog_ = [&](QDialog&) {
        ++edytory;
        return int(QDialog::Rejected);
    };
    {
        TFListaObszarow okno;
        okno.Ustaw({"0", "1"}, 0, false, o(9), o(13));
        okno.FormActivate();
        ASSERT_EQ(lista(okno), (QStringList{"0 10:00", "1 10:00"}));
        okno.ustawBiezacyWiersz(0);  // sensor 0: nothing opens
        okno.EdycjaClick();
        okno.WykresClick();
        okno.RejestracjeClick();
        okno.ustawBiezacyWiersz(1);
        okno.WykresClick();
        okno.EdycjaClick();
        EXPECT_FALSE(okno.btnEdycja->isHidden());
    }
    // A single entry, because sensor 0 opened nothing. The times are the area's own 10:00 to
    // 12:00, not the 9:00 to 13:00 of the list.
    EXPECT_EQ(wykresy, QStringList{"1/100/0/10:00-12:00/0"});
    EXPECT_EQ(edytory, 1);
    // Switched on before the second list is built, so the window starts in archive mode.
    Wspolne::TrybArchiwum = true;
    TFListaObszarow okno;
    okno.Ustaw({"1"}, 0, false, o(9), o(13));
    okno.FormActivate();
    // The handler is called although its button is hidden: it has to refuse by itself, and the
    // editor count stays at 1.
    okno.EdycjaClick();
    EXPECT_TRUE(okno.btnEdycja->isHidden());
    EXPECT_EQ(edytory, 1);
}
}  // namespace
