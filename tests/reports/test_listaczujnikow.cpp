// The sensor list and the alarm list on a seeded embedded database: calculated columns and details,
// the stored order and its check, chooser mode, reordering by drag, deletion through a simulated
// Omnibloc recorder on a pseudo-terminal (and a failing device deleting nothing), the list printout
// as a page model and a PDF, and the alarm list's rows and flag colours.
#include "czasodpowiedzi.h"
#include "dostepurzadzen.h"
#include "komunikacja.h"
#include "listaalarmow.h"
#include "listaczujnikow.h"
#include "formatwyswietlania.h"
#include "modelomnibloc.h"
#include "modelradio.h"
#include "plikini.h"
#include "stanowiskolist.h"
#include "symulator.h"
#include "urzadzeniaokna.h"
#include "ustawieniaprotokolu.h"
#include "zakresdat.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {
// Seeds six sensors for the list tests: numbers 11 to 16, sort numbers 1 to 6, with sensor 14
// inactive. Because number and sort run in step, row i of a freshly opened list holds sensor 11 +
// i, and the tests rely on this when they pass plain row indexes.
class ListaCzujnikow : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        UslugiList::zastepczy().TypUzytkownika = 1;
        for (int i = 1; i <= 6; ++i) {
            Czujnik c;
            c.nr = 10 + i;
            c.nazwa = QStringLiteral("Czujnik %1").arg(i);
            c.sort = i;
            c.aktywny = i == 4 ? 0 : 1;
            dodajCzujnik(c);
        }
    }
    // Collects the displayed text of one column from top to bottom. Columns count from 0: 1 is the
    // name, 3 and 4 the last temperature and humidity, 6 and 7 the temperature limits, 8 and 9 the
    // humidity limits.
    QStringList kolumna(TFListaCzujnikow& okno, int k) {
        QStringList t;
        for (int i = 0; i < okno.qryGrid->rowCount(); ++i) t << okno.qryGrid->tekstKomorki(i, k);
        return t;
    }
    // Opens the list without showing it: the global pointer and the user type are set first, then
    // the show and activate handlers are called by hand in that order. The window itself stays
    // hidden, so visibility has to be asked relative to it.
    void otworz(TFListaCzujnikow& okno) {
        FListaCzujnikow = &okno;
        okno.UstawUzytkownika(UslugiList::TypUzytkownika());
        okno.FormShow();
        okno.FormActivate();
    }
    int wiersz(TFListaCzujnikow& okno, int nr) { return okno.qryGrid->znajdz("NR_CZUJNIKA", nr); }
};

TEST_F(ListaCzujnikow, CalculatedColumnsFollowTheAlarmSwitchesAndValues) {
    // Large negative readings such as -100000 and -400000 must come out as empty cells. Humidity
    // 49.99 is cut to 49, while its limit 30.5 is rounded up to 31. With alarm_t_aktywny at 0 the
    // temperature limit cell is empty even though a limit is stored.
    sql("update czujniki set ostatnia_t = -100000, ostatnia_h = 49.99, alarm_h_aktywny = 1, alarm_h_min = 30.5, alarm_t_aktywny = 0 where nr_czujnika = 11");
    // 1.15 has no exact binary form and its nearest double lies just below it, yet the cell must
    // read 1,2, so this value catches rounding that works on the raw binary number.
    sql("update czujniki set ostatnia_t = 1.15, ostatnia_h = -400000 where nr_czujnika = 12");
    TFListaCzujnikow okno;
    otworz(okno);
    EXPECT_EQ(kolumna(okno, 1).first(), "Czujnik 1");
    EXPECT_EQ(kolumna(okno, 3).mid(0, 2), (QStringList{"", "1,2"}));
    EXPECT_EQ(kolumna(okno, 4).mid(0, 2), (QStringList{"49", ""}));
    EXPECT_EQ(kolumna(okno, 6).mid(0, 2), (QStringList{"", "2,0"}));
    EXPECT_EQ(kolumna(okno, 8).mid(0, 2), (QStringList{"31", ""}));
    // Row 3 is sensor 14, the inactive one, drawn in gray; row 2 is an active sensor and stays
    // black.
    EXPECT_EQ(okno.qryGrid->data(okno.qryGrid->index(3, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_EQ(okno.qryGrid->data(okno.qryGrid->index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

TEST_F(ListaCzujnikow, KlempoCaptionAndRadioSignalInTheDetails) {
    sql("update czujniki set typ_czujnika = 7, ostatnia_h = -200000 where nr_czujnika = 11");
    // One stored number feeds both the range and the battery label: 255 gives 100% for both, while
    // 32 on the next sensor gives 14% and 0%, which shows that the two are worked out separately.
    sql("update czujniki set typ_czujnika = 5, sygnal_bateria = 255 where nr_czujnika = 12");
    sql("update czujniki set typ_czujnika = 6, sygnal_bateria = 32 where nr_czujnika = 13");
    TFListaCzujnikow okno;
    otworz(okno);
    EXPECT_EQ(okno.qryGrid->wartosc(0, "_typczujnika").toString(), "QVT-KLEMPO");
    // isVisibleTo tells whether the label would appear if the window were shown, so it works on a
    // window that was never shown. Type 7 has no radio signal line, whereas type 5 in the next row
    // does.
    EXPECT_FALSE(okno.lZasieg->isVisibleTo(&okno));
    okno.ustawBiezacyWiersz(1);
    EXPECT_EQ(okno.lZasieg->text(), "100%");
    EXPECT_EQ(okno.lBateria->text(), "100%");
    EXPECT_TRUE(okno.lZasieg->isVisibleTo(&okno));
    okno.ustawBiezacyWiersz(2);
    EXPECT_EQ(okno.lZasieg->text(), "14%");
    EXPECT_EQ(okno.lBateria->text(), "0%");
    EXPECT_TRUE(okno.lAlarmH->isHidden());  // type 6 has no humidity
}

TEST_F(ListaCzujnikow, TheAdvancedPageShowsThePageCountersAndTheirTime) {
    sql("update czujniki set aktualna_strona = 17, nr_strony = -12, data_rej_w_centr = '2026-03-01 10:15:00' "
        "where nr_czujnika = 12");
    // The display locale is shared by the formatting functions, so it is fixed here for a
    // predictable date text and put back to the system one at the end. The checks in between are
    // non-fatal, so a failed one still lets the test reach that last line.
    FormatWyswietlania::ustawJezyk(QLocale(QLocale::Polish, QLocale::Poland));
    TFListaCzujnikow okno;
    otworz(okno);
    QStringList strony;
    for (int i = 0; i < okno.Szczegoly->count(); ++i) strony << okno.Szczegoly->tabText(i);
    EXPECT_EQ(strony, (QStringList{"Informacje podstawowe", "Zaawansowane", "Alarmy"}));
    okno.ustawBiezacyWiersz(1);
    EXPECT_EQ(okno.lAktualnaStrona->text(), "17");
    EXPECT_EQ(okno.lNrStrony->text(), "-12");
    // The expected text comes from the same formatter as the label, so this proves the right
    // moment is shown but not how it looks; the check for 10:15:00 below pins the time part down.
    EXPECT_EQ(okno.lDataOdczytu->text(), FormatWyswietlania::dataCzas(QDateTime(QDate(2026, 3, 1), QTime(10, 15))));
    EXPECT_TRUE(okno.lDataOdczytu->text().contains("10:15:00"));
    FormatWyswietlania::ustawJezyk(QLocale::system());
}

// The "Alarmy" page ends with the delay after which the sensor's alarm is signalled, for every kind of
// sensor (also one whose humidity part is hidden).
TEST_F(ListaCzujnikow, TheAlarmPageSaysAfterHowManyMinutesTheAlarmIsSignalled) {
    sql("update czujniki set czas_trwania_alarmu = 0 where nr_czujnika = 11");
    sql("update czujniki set czas_trwania_alarmu = 15, typ_czujnika = 6 where nr_czujnika = 12");
    sql("update czujniki set czas_trwania_alarmu = 120, typ_czujnika = 3 where nr_czujnika = 13");
    TFListaCzujnikow okno;
    otworz(okno);
    // Covers zero minutes, a type 6 sensor whose humidity lines are hidden, and a type 3 sensor.
    // The zero case makes sure that no delay is still written out and not treated as a missing
    // value.
    const std::pair<int, const char*> przypadki[] = {
        {11, "Sygnalizuj alarm po 0 minutach"}, {12, "Sygnalizuj alarm po 15 minutach"}, {13, "Sygnalizuj alarm po 120 minutach"}};
    for (const auto& [nr, tekst] : przypadki) {
        okno.ustawBiezacyWiersz(wiersz(okno, nr));
        EXPECT_EQ(okno.lAlarmCzas->text(), QString::fromUtf8(tekst)) << nr;
        EXPECT_FALSE(okno.lAlarmCzas->isHidden()) << nr;
        EXPECT_EQ(okno.lAlarmCzas->parentWidget(), okno.lAlarmT->parentWidget()) << "on the page of the alarm lines";
    }
}

// A search that hides every row leaves the details panel without any sensor's details; once the box
// is emptied, the panel shows the details of the current row again.
TEST_F(ListaCzujnikow, ASearchThatHidesEveryRowLeavesNoDetails) {
    TFListaCzujnikow okno;
    otworz(okno);
    // The texts the panel shows.
    const auto widoczne = [&] {
        QStringList t;
        for (QLabel* l : okno.PanelSzczegoly->findChildren<QLabel*>())
            if (l->isVisibleTo(&okno) && !l->text().isEmpty()) t << l->text();
        return t;
    };
    // The name column, which the search works on.
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(2, 1));
    ASSERT_EQ(okno.lNazwa->text(), "Czujnik 3");
    ASSERT_TRUE(widoczne().contains("Czujnik 3"));
    // The lower case text finds "Czujnik 5", so the search ignores case. The added x in the next
    // step matches no name and empties the list, which gives a current row of -1.
    okno.EditSzukaj->setText("czujnik 5");
    EXPECT_EQ(okno.lNazwa->text(), "Czujnik 5");
    okno.EditSzukaj->setText("czujnik 5x");
    ASSERT_EQ(okno.qryGrid->rowCount(), 0);
    EXPECT_EQ(okno.biezacyWiersz(), -1);
    EXPECT_EQ(widoczne(), QStringList());
    okno.EditSzukaj->clear();
    ASSERT_EQ(okno.qryGrid->rowCount(), 6);
    // After the box is cleared the list starts again from row 0; it does not return to sensor 3,
    // which was current before the search.
    ASSERT_EQ(okno.biezacyWiersz(), 0);
    EXPECT_EQ(okno.lNazwa->text(), "Czujnik 1");
    EXPECT_TRUE(widoczne().contains("Czujnik 1"));
}

TEST_F(ListaCzujnikow, StoredOrderIsUsedOnlyWhenItNamesKnownColumns) {
    struct Przypadek {
        const char* zapisany;
        bool przyjety;
    };
    // Accepted are known columns in either letter case, with an optional "czujniki." prefix and
    // "desc". A second statement, a subquery, an unknown column, a foreign table alias or a
    // missing "order by" rejects the whole phrase and the default order is used.
    const Przypadek przypadki[] = {{" order by nr_sortowanie,nazwa ", true},
                                   {" order by nazwa desc", true},
                                   {" order by czujniki.adresrs485 desc, NR_CZUJNIKA", true},
                                   {" order by nazwa; delete from czujniki", false},
                                   {" order by (select 1 from rdb$database)", false},
                                   {" order by brak_kolumny", false},
                                   {" order by c.nazwa", false},
                                   {"nazwa", false}};
    for (const auto& p : przypadki) {
        // The setting has to be written before the window is constructed, because the constructor
        // reads it: frazaorder is checked without calling the show handlers.
        UslugiList::PlikUstawien().zapiszTekst("Parametry", "SensorSort", QString::fromLatin1(p.zapisany));
        TFListaCzujnikow okno;
        // The settings file keeps values without their outer blanks.
        EXPECT_EQ(okno.frazaorder.trimmed(),
                  (p.przyjety ? QString::fromLatin1(p.zapisany) : TFListaCzujnikow::DomyslnySort()).trimmed())
            << p.zapisany;
    }
}

TEST_F(ListaCzujnikow, OrderInForceAtCloseIsStored) {
    {
        TFListaCzujnikow okno;
        otworz(okno);
        // The first click on the name title sorts ascending and the second turns the order round,
        // so "Czujnik 6" comes first and "order by nazwa desc" is the order in force at close.
        okno.RxDBGrid1TitleBtnClick(1);
        okno.RxDBGrid1TitleBtnClick(1);
        EXPECT_EQ(kolumna(okno, 1).first(), "Czujnik 6");
        // Closing through reject stores the order and clears the visibility flag. The global
        // pointer is checked after the block, once the window has been destroyed.
        okno.reject();
        EXPECT_FALSE(ListaCzujnikowWidoczna);
    }
    EXPECT_EQ(FListaCzujnikow, nullptr);
    EXPECT_EQ(UslugiList::PlikUstawien().czytajTekst("Parametry", "SensorSort", ""), "order by nazwa desc");
    TFListaCzujnikow drugie;
    otworz(drugie);
    EXPECT_EQ(drugie.frazaorder, "order by nazwa desc");
    EXPECT_EQ(drugie.pole("NAZWA").toString(), "Czujnik 6");
}

TEST_F(ListaCzujnikow, ChooserListsActiveSensorsAndStartsAfterTheLastChoice) {
    // The last choice is a global that outlives the dialog, so it is cleared before the test and
    // again at its end to keep other tests from starting on a different row.
    OstatnioWybranyCzujnik = 0;
    // The hook stands in for the modal loop: it receives the dialog, plays the user's part and
    // returns the result code. Five rows are expected because the chooser leaves out inactive
    // sensor 14; row 1 is sensor 12.
    dialog_ = [](QDialog& d) {
        auto& okno = dynamic_cast<TFListaCzujnikow&>(d);
        okno.FormShow();
        okno.FormActivate();
        EXPECT_EQ(okno.qryGrid->rowCount(), 5);
        okno.ustawBiezacyWiersz(1);
        okno.WybierzCzujnik();
        return int(QDialog::Accepted);
    };
    QString nazwa;
    // Starts from a value that is no sensor type, so the 4 checked below must have been written by
    // the chooser.
    int typ = -1;
    EXPECT_EQ(PokazListeCzujnikow(nazwa, typ, true, 0), 12);
    EXPECT_EQ(nazwa, "Czujnik 2");
    EXPECT_EQ(typ, 4);
    dialog_ = [](QDialog& d) {
        auto& okno = dynamic_cast<TFListaCzujnikow&>(d);
        okno.FormShow();
        okno.FormActivate();
        // Sensor 12 was chosen last, so the second opening stands on the row after it, sensor 13.
        // Cancelling then returns -1 and also overwrites the name and type left from the first
        // call with an empty text and 0.
        EXPECT_EQ(okno.pole("NR_CZUJNIKA").toInt(), 13);
        return int(QDialog::Rejected);
    };
    EXPECT_EQ(PokazListeCzujnikow(nazwa, typ, true, 0), -1);
    EXPECT_EQ(nazwa, "");
    EXPECT_EQ(typ, 0);
    OstatnioWybranyCzujnik = 0;
}

TEST_F(ListaCzujnikow, DraggingRenumbersTheRowsBetween) {
    struct Przypadek {
        int z, na;
        QStringList kolejnosc;  // sensors by sort number afterwards
    };
    // Dragging sensor 15 from place 5 to 2 pushes 12, 13 and 14 one place down; dragging 12 from
    // place 2 to 5 pulls 13, 14 and 15 one place up. Rows outside the range, 11 and 16, keep their
    // numbers in both directions.
    const Przypadek przypadki[] = {{5, 2, {"11", "15", "12", "13", "14", "16"}}, {2, 5, {"11", "13", "14", "15", "12", "16"}}};
    for (const auto& p : przypadki) {
        // The first case leaves the sensors renumbered, so the starting order is written back
        // before each case.
        for (int i = 1; i <= 6; ++i) sql("update czujniki set nr_sortowanie = :s where nr_czujnika = :n", {{"s", i}, {"n", 10 + i}});
        TFListaCzujnikow okno;
        otworz(okno);
        // Sets by hand what a mouse drag would have left: the number and the sort value of the
        // dragged sensor. The drop target is simply the current row, whose index is one less than
        // its sort number.
        okno.przenoszony_rekord = 10 + p.z;
        okno.przenoszone_sort = p.z;
        okno.ustawBiezacyWiersz(p.na - 1);
        okno.PrzenumerujCzujniki();
        EXPECT_EQ(wiersze("select nr_czujnika from czujniki order by nr_sortowanie"), p.kolejnosc) << p.z;
        EXPECT_EQ(wiersze("select nr_sortowanie from czujniki order by nr_sortowanie"),
                  (QStringList{"1", "2", "3", "4", "5", "6"}));
        // After the renumbering the current row must follow the dragged sensor and not stay at the
        // old index.
        EXPECT_EQ(okno.pole("NR_CZUJNIKA").toInt(), 10 + p.z);
    }
}

TEST_F(ListaCzujnikow, ThePrintoutHoldsTheRowsAsTheyStandAndWritesAPdf) {
    TFListaCzujnikow okno;
    otworz(okno);
    // The title is changed after the list is open, to show that the printout takes its headings
    // from the grid as it stands.
    okno.qryGrid->ustawTytul(1, "Nazwa czujnika");
    const auto strony = okno.WydrukListy().uloz();
    ASSERT_EQ(strony.size(), 1);
    const QStringList t = strony[0].teksty();
    EXPECT_EQ(t[0], okno.windowTitle());
    EXPECT_EQ(t.mid(1, 10), (QStringList{"Nr", "Nazwa czujnika", "Adres RS", "Temperatura", "Wilgotność", "Ostatni odczyt",
                                         "Temp min", "Temp max", "Wilg. min", "Wilg max."}));
    EXPECT_EQ(t.mid(11, 10), (QStringList{"1", "Czujnik 1", "1", "5,0", "50", "", "2,0", "8,0", "", ""}));
    // One window title and ten headings make 11 texts, followed by ten cells for each of six rows,
    // 71 in all. Empty cells are counted too, so a dropped blank would shift the positions used
    // above.
    EXPECT_EQ(t.size(), 11 + 6 * 10);
    ASSERT_TRUE(okno.WydrukListy().zapiszPdf(sciezka("lista.pdf")));
    QFile f(sciezka("lista.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(ListaCzujnikow, RowCommandsUseTheSelectionAndTheStoredPeriod) {
    UslugiList::zastepczy().ostatniaDataOD = czas("2026-03-01T00:00:00");
    UslugiList::zastepczy().ostatniaDataDO = czas("2026-03-02T00:00:00");
    TFListaCzujnikow okno;
    otworz(okno);
    const QModelIndexList zaznacz = {okno.qryGrid->index(0, 0), okno.qryGrid->index(2, 0), okno.qryGrid->index(4, 0)};
    // Select without clearing adds each row to the selection, so the three rows stay selected
    // together and give sensors 11, 13 and 15.
    for (const auto& i : zaznacz)
        okno.RxDBGrid1->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(okno.ZaznaczoneNumery(), (QVector<int>{11, 13, 15}));
    // The readings printout of the current row's sensor (15, "Czujnik 5") from the stored period.
    dodajOdczyt(15, czas("2026-03-01T12:00:00"), 5, QVariant());
    const Wydruk w = wydrukPolecenia([&] { okno.WydrukClick(); });
    EXPECT_EQ(w.od, czas("2026-03-01T00:00:00"));
    EXPECT_TRUE(w.teksty.contains("Czujnik 5")) << w.teksty.join('|').toStdString();
    EXPECT_FALSE(w.teksty.contains("Czujnik 1"));
}

// The sensor list with a controller on the device simulator's line (COM1).
class ListaZUrzadzeniem : public ListaCzujnikow {
protected:
    void SetUp() override {
        ListaCzujnikow::SetUp();
        // An answer ends the read as soon as it is whole.
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        Ustawienia().TotalMultipler = 0;
        Ustawienia().ReadInterval = 20;
        kom_ = std::make_unique<TFkomunikacja>();
        // Hands the settings above to the communication object, so it must come after them; a test
        // that changes a timeout later has to call it again.
        kom_->UstawParametry();
        // Maps port 0 to the simulator's pseudo-terminal. The controllers in the derived fixtures
        // are stored with nr_portu 0 so that their traffic ends up there.
        UstawUrzadzeniePortu(0, sim_.sciezkaPortu());
    }
    // The port map and the communication settings are global, so they are put back here for the
    // tests that follow, including the timeout that one test shortens further.
    void TearDown() override {
        WyczyscMapePortow();
        Ustawienia().timeoutStand = 4000;
        Ustawienia().TotalMultipler = 2;
        Ustawienia().ReadInterval = 500;
        kom_.reset();
        ListaCzujnikow::TearDown();
    }
    // Deletes one sensor through a new window, looking its row up by number because the position
    // depends on the sort order. A failed assertion here leaves only this helper, and the calling
    // test goes on with its own checks.
    void usun(int nr) {
        TFListaCzujnikow okno;
        otworz(okno);
        okno.ustawBiezacyWiersz(wiersz(okno, nr));
        ASSERT_EQ(okno.pole("NR_CZUJNIKA").toInt(), nr);
        okno.acKasujCzujnik();
    }

    devsim::Symulator sim_;
    std::unique_ptr<TFkomunikacja> kom_;
};

class UsuwanieCzujnika : public ListaZUrzadzeniem {
protected:
    void SetUp() override {
        ListaZUrzadzeniem::SetUp();
        model_ = std::make_shared<devsim::ModelOmnibloc>(5);
        // The wrapper sits between the simulator and the model and notes for each request whether
        // polling was held. Tests read written data from the inner model and the hold state from
        // the wrapper.
        podWstrzymaniem_ = std::make_shared<ModelPodWstrzymaniem>(model_);
        sim_.ustawModel(podWstrzymaniem_);
        // Port 0 and address 5 must match the port mapped in the base fixture and the address
        // given to the model, otherwise no request would reach it.
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
            "values (3, 'Omnibloc', 12, 0, 6, 5, 1)");
        // Sensors 21 to 52 in slots 1 to 32 of controller 3, 60 in slot 40; 70 on another controller.
        for (int s = 1; s <= 32; ++s) wCentralce(20 + s, 3, s);
        wCentralce(60, 3, 40);
        wCentralce(70, 4, 11);
        sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (30, :c, 1, 1)", {{"c", czas("2026-03-01T00:00:00")}});
    }
    void wCentralce(int nr, int centr, int slot) {
        Czujnik c;
        c.nr = nr;
        c.nazwa = QStringLiteral("S%1").arg(nr);
        c.typ = 24;
        c.centralka = centr;
        c.wCentralce = slot;
        c.podlaczony = 1;
        c.sort = nr;
        dodajCzujnik(c);
    }
    // Returns the stored slot as text; value(0) yields an empty text when the sensor's row is
    // gone, so a deleted sensor fails a comparison without an out-of-range access.
    QString slot(int nr) { return wiersze(QStringLiteral("select nr_w_centralce from czujniki where nr_czujnika = %1").arg(nr)).value(0); }

    // Every request reached the recorder with polling held, and the hold ended with the deletion.
    void podWstrzymaniem() {
        EXPECT_TRUE(podWstrzymaniem_->wszystkiePodWstrzymaniem());
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    }

    std::shared_ptr<devsim::ModelOmnibloc> model_;
    std::shared_ptr<ModelPodWstrzymaniem> podWstrzymaniem_;
};

TEST_F(UsuwanieCzujnika, ATypeTwentyFourSensorInSlotTenIsRemovedFromTheRecorder) {
    usun(30);
    EXPECT_EQ(komunikaty_, (QStringList{"Czy usunąć czujnik?", "Usunąć czujnik z centralki?"}));
    // The recorder got slot 9 (positions count from 0 on the device).
    const auto zapisy = model_->stan().zapisy;
    // Fatal on purpose, since the at() below throws when nothing was written under 0x22.
    ASSERT_TRUE(zapisy.count(0x22));
    EXPECT_EQ(static_cast<uint8_t>(zapisy.at(0x22).back()), 9);
    EXPECT_TRUE(wiersze("select nr_czujnika from czujniki where nr_czujnika = 30").isEmpty());
    EXPECT_TRUE(wiersze("select nr_czujnika from odczyty where nr_czujnika = 30").isEmpty());
    // Removing slot 10 closes the gap: sensor 31 moves from 11 to 10 and sensor 52 from 32 to 31,
    // while lower slots such as 9 stay.
    EXPECT_EQ(slot(29), "9");
    EXPECT_EQ(slot(31), "10");
    EXPECT_EQ(slot(52), "31");
    EXPECT_EQ(slot(60), "40");  // another block
    EXPECT_EQ(slot(70), "11");  // another controller
    EXPECT_FALSE(podWstrzymaniem_->wstrzymania().empty());
    podWstrzymaniem();
    // The deletion leaves one event, number 6 with the sensor's name as its description.
    EXPECT_EQ(wiersze("select id_zdarzenia, opis from zdarzenia"), QStringList{"6/S30"});
}

TEST_F(UsuwanieCzujnika, SlotFortyRenumbersTheSecondBlock) {
    wCentralce(61, 3, 41);
    wCentralce(62, 3, 64);
    usun(60);
    // Slot 40 is sent as position 39, so device positions run on through the second block and do
    // not restart in it. Slots 41 and 64 move down by one, and slot 32 of the first block is
    // untouched.
    EXPECT_EQ(static_cast<uint8_t>(model_->stan().zapisy.at(0x22).back()), 39);
    EXPECT_EQ(slot(61), "40");
    EXPECT_EQ(slot(62), "63");
    EXPECT_EQ(slot(52), "32");
}

TEST_F(UsuwanieCzujnika, ADeviceThatDoesNotAnswerDeletesNothing) {
    // A hundred silent answers are more than one exchange needs, so repeated attempts stay
    // unanswered as well.
    sim_.nastepneOdpowiedzi(100, [](devsim::Odpowiedz& o) { o.cisza = true; });
    Ustawienia().timeoutStand = 60;  // silence costs little
    kom_->UstawParametry();
    usun(30);
    // The failure message is checked as the last one because the confirmation questions come
    // before it. Sensor, slots, readings and the event log must all be as they were, and the
    // polling hold must have ended despite the failure.
    EXPECT_EQ(komunikaty_.last(), "UWAGA! Brak komunkacji z centralką");
    EXPECT_EQ(slot(30), "10");
    EXPECT_EQ(slot(31), "11");
    EXPECT_EQ(wiersze("select count(*) from odczyty where nr_czujnika = 30"), QStringList{"1"});
    EXPECT_TRUE(wiersze("select id_zdarzenia from zdarzenia").isEmpty());
    podWstrzymaniem();
}

TEST_F(UsuwanieCzujnika, NoLeavesTheRecorderAloneAndTheCompanionChannelGoesToo) {
    Czujnik k;
    // Sensor 80 shares controller 3 and slot 10 with sensor 30 and differs by its device number
    // "2", so deleting 30 has to take it along.
    k.nr = 80;
    k.typ = 24;
    k.centralka = 3;
    k.wCentralce = 10;
    k.podlaczony = 1;
    k.numerUrzadzenia = "2";
    dodajCzujnik(k);
    int pytanie = 0;
    // Replaces the default answers: yes to deleting the sensor, no to removing it from the
    // controller. The rows then go from the database, but nothing is written to the recorder and
    // sensor 31 keeps slot 11, as the device still has its old layout.
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& t) {
        komunikaty_ << t;
        return ++pytanie == 1 ? OdpowiedzTak : OdpowiedzNie;
    });
    usun(30);
    EXPECT_TRUE(model_->stan().zapisy.empty());
    EXPECT_TRUE(wiersze("select nr_czujnika from czujniki where nr_czujnika in (30, 80)").isEmpty());
    EXPECT_EQ(slot(31), "11");
}

TEST_F(UsuwanieCzujnika, OnlyInDirectModeForFullUsers) {
    // Each half blocks the deletion by one condition alone: first work mode 2 with a full user,
    // then mode 1 with user type 0. In both cases the command ends before the first question, so
    // no message is recorded.
    DostepDoUrzadzen::UstawTrybPracyBezOkna(2);
    usun(30);
    DostepDoUrzadzen::UstawTrybPracyBezOkna(1);
    UslugiList::zastepczy().TypUzytkownika = 0;
    usun(30);
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(slot(30), "10");
}

// ---- alarm list ----

class ListaAlarmow : public StanowiskoList {
protected:
    // Sensor 1 gets two alarms on 5 March and one on 6 March, sensor 2 one alarm between them, and
    // a radio door change at 10:10 falls between the first two. The times overlap across sensors
    // so that grouping and time order can be told apart.
    void SetUp() override {
        StanowiskoList::SetUp();
        Czujnik c;
        dodajCzujnik(c);
        c.nr = 2;
        c.nazwa = "C2";
        dodajCzujnik(c);
        alarm(1, "2026-03-05T10:00:00", 2, 0, 1, 0);
        alarm(1, "2026-03-05T10:20:00", 1, 0, 2, 1);
        alarm(2, "2026-03-05T10:05:00", 0, 2, 0, 0);
        alarm(1, "2026-03-06T10:00:00", 1, 0, 0, 0);
        sql("insert into drzwi_radio (nr_czujnika, czas, drzwi) values (1, :c, 1)", {{"c", czas("2026-03-05T10:10:00")}});
    }
    // The last four numbers are the flags for temperature, humidity, door and transmission. The
    // list shows transmission before the door, so the order here differs from the order of the
    // columns.
    void alarm(int nr, const char* t, int temp, int wilg, int drzwi, int trans) {
        sql("insert into alarmy (nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, transmisja) values (:n, :c, :t, :w, :d, :tr)",
            {{"n", nr}, {"c", czas(t)}, {"t", temp}, {"w", wilg}, {"d", drzwi}, {"tr", trans}});
    }
    // Joins the seven cells of each row with a bar. In this fixture the name hides the wiersze
    // that takes a query, so its tests cannot call that one unqualified.
    static QStringList wiersze(TFListaAlarmow& o) {
        QStringList w;
        for (int i = 0; i < o.qryGrid->rowCount(); ++i) {
            QStringList k;
            for (int c = 0; c < 7; ++c) k << o.qryGrid->tekstKomorki(i, c);
            w << k.join("|");
        }
        return w;
    }
    // Gives "-" when the model sets no background at all, which differs from a cell explicitly
    // painted white, "#ffffff".
    static QString tlo(TFListaAlarmow& o, int w, int k) {
        const QVariant v = o.qryGrid->data(o.qryGrid->index(w, k), Qt::BackgroundRole);
        return v.isValid() ? v.value<QColor>().name() : QString("-");
    }
};

TEST_F(ListaAlarmow, AlarmRowsAndRadioDoorChangesInTimeOrderPerSensor) {
    TFListaAlarmow okno;
    okno.Ustaw({"1", "2"}, 0, false, czas("2026-03-05T00:00:00"), czas("2026-03-05T23:59:00"));
    // The alarm stored with door flags 2 shows 2 in both column 5 and column 6, while flags 1 show
    // 1 and 0. So column 5 stays uncoloured for 2, because bit 0 is clear, and column 6 turns red.
    // The door change appears as a row of its own with zero alarm flags.
    EXPECT_EQ(wiersze(okno), (QStringList{"C1|5.03.2026 10:00:00|2|0|0|1|0", "C1|5.03.2026 10:10:00|0|0|0|1|0",
                                          "C1|5.03.2026 10:20:00|1|0|1|2|2", "C2|5.03.2026 10:05:00|0|2|0|0|0"}));
    // Flags: temperature 2 red, 1 blue; door bit 0 red; IN 2 red only with bit 1.
    EXPECT_EQ(tlo(okno, 0, 2), "#ff0000");
    EXPECT_EQ(tlo(okno, 0, 5), "#ff0000");
    EXPECT_EQ(tlo(okno, 0, 6), "-");
    EXPECT_EQ(tlo(okno, 2, 2), "#0000ff");
    EXPECT_EQ(tlo(okno, 2, 5), "-");
    EXPECT_EQ(tlo(okno, 2, 6), "#ff0000");
    EXPECT_EQ(tlo(okno, 2, 4), "#ff0000");
    EXPECT_EQ(tlo(okno, 3, 3), "#ff0000");
    EXPECT_EQ(tlo(okno, 3, 2), "#ffffff");
}

TEST_F(ListaAlarmow, ChangingThePeriodMovesAlarmsAndDoorRows) {
    TFListaAlarmow okno;
    okno.Ustaw({"1"}, 0, false, czas("2026-03-05T00:00:00"), czas("2026-03-05T23:59:00"));
    // Plays the range dialog by entering 6 March and accepting. The rows of 5 March, the door
    // change among them, must then give way to the single alarm of the new day, and the title must
    // show the new range.
    dialog_ = [](QDialog& d) {
        dynamic_cast<TFWybor&>(d).UstawZakres(czas("2026-03-06T00:00:00"), czas("2026-03-06T23:00:00"));
        return int(QDialog::Accepted);
    };
    okno.ZakresClick();
    EXPECT_EQ(wiersze(okno), QStringList{"C1|6.03.2026 10:00:00|1|0|0|0|0"});
    EXPECT_EQ(okno.windowTitle(), "Lista alarmów   6.03.2026 00:00:00  :   6.03.2026 23:00:00");
}

TEST_F(ListaAlarmow, ReadingsFromHalfAnHourBeforeTheAlarm) {
    TFListaAlarmow okno;
    okno.Ustaw({"1"}, 0, false, czas("2026-03-05T00:00:00"), czas("2026-03-05T23:59:00"));
    okno.RxDBGrid1->setCurrentIndex(okno.qryGrid->index(0, 0));
    QString tytul;
    dialog_ = [&](QDialog& d) {
        // The title is copied inside the hook, while the dialog certainly exists; rejecting it is
        // enough, as only the period it was opened with matters.
        tytul = d.windowTitle();
        return int(QDialog::Rejected);
    };
    okno.WykazClick();
    // The alarm at 10:00 gives a start of 09:30, while the end remains that of the alarm list,
    // 23:59.
    EXPECT_EQ(tytul, "Rejestracje   5.03.2026 09:30:00  :   5.03.2026 23:59:00");
}

TEST_F(ListaAlarmow, ArchivedListShowsEverySensorOfTheArchive) {
    sql("insert into archiwum (id_archiwum) values (4)");
    for (int nr : {1, 2, 3}) {
        sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa) values (4, :n, :a)", {{"n", nr}, {"a", QString("A%1").arg(nr)}});
        sql("insert into alarmy_arch (id_archiwum, nr_czujnika, czas_alarmu, temp, wilgotnosc, drzwi, transmisja) values (4, :n, :c, 1, 0, 0, 0)",
            {{"n", nr}, {"c", czas("2026-03-05T10:00:00")}});
    }
    TFListaAlarmow okno;
    // Only sensor 1 is passed in, yet three rows are expected: with the archive flag set, the list
    // goes by archive number 4 and does not narrow to the given sensors.
    okno.Ustaw({"1"}, 4, true, czas("2026-03-05T00:00:00"), czas("2026-03-05T23:59:00"));
    EXPECT_EQ(okno.qryGrid->rowCount(), 3);
}

// Showing the window raises the flag; destroying it at the end of the block must clear both the
// flag and the pointer, or later code would use a window that no longer exists.
TEST_F(ListaAlarmow, TheGlobalPointerAndFlagAreClearedWithTheWindow) {
    {
        TFListaAlarmow okno;
        FListaAlarmow = &okno;
        okno.show();
        EXPECT_TRUE(ListaAlarmowWidoczna);
    }
    EXPECT_EQ(FListaAlarmow, nullptr);
    EXPECT_FALSE(ListaAlarmowWidoczna);
}
}  // namespace

namespace {
// A radio sensor of the newer family (types 18, 21, 23) is removed from its controller through the
// retrying entry point: the controller gets the removal frame for the sensor's slot, and the row goes
// only when the controller took it.
class UsuwanieCzujnikaRadiowego : public ListaZUrzadzeniem {
protected:
    void SetUp() override {
        ListaZUrzadzeniem::SetUp();
        model_ = std::make_shared<devsim::ModelRadio>();
        // The simulated controller is registered under address 7, the same as adresrs485 in the
        // row inserted below.
        model_->dodaj(7);
        podWstrzymaniem_ = std::make_shared<ModelPodWstrzymaniem>(model_);
        sim_.ustawModel(podWstrzymaniem_);
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
            "values (3, 'Radio', 1, 0, 6, 7, 1)");
        // Sensor number, type and slot, one sensor for each of the three types. The slots are not
        // consecutive, so a frame carrying a wrong slot shows up in the set of removed ones.
        for (const auto& [nr, typ, slot] : {std::tuple{41, 18, 5}, std::tuple{42, 21, 6}, std::tuple{43, 23, 9}}) {
            Czujnik c;
            c.nr = nr;
            c.nazwa = QStringLiteral("R%1").arg(nr);
            c.typ = typ;
            c.centralka = 3;
            c.wCentralce = slot;
            c.podlaczony = 1;
            c.sort = nr;
            dodajCzujnik(c);
        }
    }
    bool jest(int nr) {
        return !wiersze(QStringLiteral("select nr_czujnika from czujniki where nr_czujnika = %1").arg(nr)).isEmpty();
    }

    std::shared_ptr<devsim::ModelRadio> model_;
    std::shared_ptr<ModelPodWstrzymaniem> podWstrzymaniem_;
};

TEST_F(UsuwanieCzujnikaRadiowego, KontrolerDostajeRamkeUsunieciaSlotuKazdegoTypu) {
    for (int nr : {41, 42, 43}) {
        // The messages pile up across the loop, so they are cleared to compare the two questions
        // of one deletion at a time.
        komunikaty_.clear();
        usun(nr);
        EXPECT_EQ(komunikaty_, (QStringList{"Czy usunąć czujnik?", "Usunąć czujnik z centralki?"})) << nr;
        EXPECT_FALSE(jest(nr)) << nr;
    }
    EXPECT_EQ(model_->stan(7).usuniete, (std::set<int>{5, 6, 9}));
    // Each deletion's frames went out with polling held, and every hold ended.
    EXPECT_FALSE(podWstrzymaniem_->wstrzymania().empty());
    EXPECT_TRUE(podWstrzymaniem_->wszystkiePodWstrzymaniem());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(UsuwanieCzujnikaRadiowego, BezPotwierdzeniaKontroleraWierszZostaje) {
    // The controller's answers are lost: without its confirmation the row stays.
    sim_.nastepneOdpowiedzi(100, [](devsim::Odpowiedz& o) { o.cisza = true; });
    usun(41);
    EXPECT_EQ(komunikaty_.last(), "UWAGA! Brak komunkacji z centralką");
    EXPECT_TRUE(jest(41));
    EXPECT_EQ(model_->stan(7).usuniete, std::set<int>{5});  // the frame went out
}
}  // namespace
