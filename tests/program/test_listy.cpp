// The lists and charts in the running program, as the assembly connects them: the main window's menu
// commands open the lists, the intake's re-query reaches only a list that is shown and still exists,
// the lists read the main window's state, and the lists' chart entry opens the chart.
#include "czekanie.h"
#include "fmain.h"
#include "grupyczujnikow.h"
#include "klawiatura.h"
#include "listaalarmow.h"
#include "listaczujnikow.h"
#include "listy.h"
#include "stanowiskolist.h"
#include "uslugiokna.h"
#include "wykres.h"
#include "wykresy.h"
#include "zakresdat.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
class MenuList : public StanowiskoList {
protected:
    void SetUp() override {
        StanowiskoList::SetUp();
        okno_ = std::make_unique<TFMain>();
        PodlaczListy(*okno_, nullptr);
        Czujnik c;
        dodajCzujnik(c);
    }
    void TearDown() override {
        OdlaczListy();
        okno_.reset();
        StanowiskoList::TearDown();
    }
    std::unique_ptr<TFMain> okno_;
};

// The search strip as the user meets it: the list shown and active, a click on a cell chooses the
// column, every key goes to the control that has the focus.
class SzukanieWLiscie : public MenuList {
protected:
    static bool pokaz(QWidget& okno) {
        okno.show();
        okno.activateWindow();
        return czekajAz([&] { return okno.isActiveWindow(); }, 5000);
    }
    static void kliknijKomorke(TFCustomForm1& l, int wiersz, int kolumna) {
        const QRect r = l.RxDBGrid1->visualRect(l.qryGrid->index(wiersz, kolumna));
        KliknijWPunkcie(l.RxDBGrid1->viewport(), r.center());
    }
    static void kliknijTytul(TFCustomForm1& l, int kolumna) {
        QHeaderView* h = l.RxDBGrid1->horizontalHeader();
        KliknijWPunkcie(h->viewport(), QPoint(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2,
                                              h->height() / 2));
    }
    // Each character typed into whatever has the focus at that moment (the grid hands the first one on
    // to the search box).
    static void wpisz(const QString& tekst) {
        for (const QChar c : tekst) {
            QWidget* fokus = QApplication::focusWidget();
            ASSERT_NE(fokus, nullptr);
            WpiszKlawiszami(fokus, QString(c));
        }
    }
    static void klawisz(QWidget* w, int kod) {
        QKeyEvent e(QEvent::KeyPress, kod, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    static QStringList kolumna(TFCustomForm1& l, int k) {
        l.qryGrid->pobierzWszystko();
        QStringList t;
        for (int i = 0; i < l.qryGrid->rowCount(); ++i) t << l.qryGrid->tekstKomorki(i, k);
        return t;
    }
};

TEST_F(MenuList, MenuCommandsOpenTheirLists) {
    QStringList otwarte;
    dialog_ = [&](QDialog& d) {
        otwarte << QString::fromLatin1(d.metaObject()->className()) + ":" + d.windowTitle().section("   ", 0, 0);
        return int(QDialog::Rejected);
    };
    for (const char* n : {"Lista czujników", "Grupy godzin rejestracji", "Ustawienia wydruku", "Przegląd logu zdarzeń"}) {
        QAction* a = okno_->akcja(QString::fromUtf8(n));
        ASSERT_NE(a, nullptr) << n;
        a->trigger();
    }
    // The event log asks its period first; cancelled, it opens nothing.
    EXPECT_EQ(otwarte, (QStringList{"TFListaCzujnikow:Lista czujników", "TfgrupyCzest:Grupy godzin rejestracji",
                                    "TFWydruki:Ustawienia wydruku", "TFWybor:Log zdarzeń"}));
}

TEST_F(MenuList, TheIntakeRequeriesOnlyAShownList) {
    dialog_ = [&](QDialog& d) {
        auto& lista = dynamic_cast<TFListaCzujnikow&>(d);
        lista.FormShow();
        lista.FormActivate();
        EXPECT_EQ(lista.qryGrid->rowCount(), 1);
        Czujnik c;
        c.nr = 2;
        c.nazwa = "Nowy";
        dodajCzujnik(c);
        UslugiOkna::OdswiezListeCzujnikow();
        EXPECT_EQ(lista.qryGrid->rowCount(), 2);
        return int(QDialog::Rejected);
    };
    okno_->akcja("Lista czujników")->trigger();
    EXPECT_EQ(FListaCzujnikow, nullptr);
    EXPECT_FALSE(ListaCzujnikowWidoczna);
    // Nothing left to call once the window is gone.
    UslugiOkna::OdswiezListeCzujnikow();
    UslugiOkna::OdswiezListeAlarmow();
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(MenuList, ListsReadTheMainWindowsState) {
    okno_->TypUzytkownika = 0;
    okno_->ostatniaDataOD = czas("2026-02-01T00:00:00");
    okno_->ostatniaDataDO = czas("2026-02-02T00:00:00");
    EXPECT_EQ(UslugiList::TypUzytkownika(), 0);
    TFListaCzujnikow lista;
    lista.UstawUzytkownika(UslugiList::TypUzytkownika());
    EXPECT_FALSE(lista.btnKonfiguracja->isEnabled());
    QDateTime od, do_;
    lista.DomyslnyOkres(od, do_);
    EXPECT_EQ(od, czas("2026-02-01T00:00:00"));
    UslugiList::ustawOstatniZakres(czas("2026-02-03T00:00:00"), czas("2026-02-04T00:00:00"));
    EXPECT_EQ(okno_->ostatniaDataOD, czas("2026-02-03T00:00:00"));
}

TEST_F(MenuList, ConnectedEntryOpensTheChartFromTheLists) {
    const QDateTime dzien = czas("2026-03-05T00:00:00");
    dodajOdczyt(1, dzien.addSecs(10 * 3600), 4.0, 50);
    int otwarte = 0;
    dialog_ = [&](QDialog& d) {
        if (qobject_cast<TFWykres*>(&d)) ++otwarte;
        return int(QDialog::Rejected);
    };
    PodlaczWykresy();
    UslugiList::PokazOknoWykresu(1, 1, 0, dzien, dzien.addSecs(23 * 3600), false);
    OdlaczWykresy();
    UslugiList::PokazOknoWykresu(1, 1, 0, dzien, dzien.addSecs(23 * 3600), false);
    EXPECT_EQ(otwarte, 1);
}

// The sensor list opened from the menu: a word typed after a click on a "Nazwa" cell (and a look at that
// row's alarms) leaves exactly the rows whose name holds it, every key applied; the list re-queried when the user returns from the alarm
// list it opened keeps the word and the column, and judges the rows read then (two sensors added
// meanwhile) alike; Down in the box brings every row back; typed digits then search the names, not the
// numbers of the first column; Up brings every row back again.
TEST_F(SzukanieWLiscie, SensorListShowsTheMatchingRowsAlsoAfterTheRequeryAndAllAfterDownOrUp) {
    struct Nowy {
        int nr;
        const char* nazwa;
        int sort;
    };
    const auto dodaj = [this](const Nowy& n) {
        Czujnik c;
        c.nr = n.nr;
        c.nazwa = QString::fromUtf8(n.nazwa);
        c.sort = n.sort;
        c.adres = n.nr;
        dodajCzujnik(c);
    };
    for (const Nowy& n : {Nowy{2, "Mroźnia Klempos-2", 15}, Nowy{3, "Typ 105 czujnik", 105}, Nowy{4, "Typ 115 czujnik", 115},
                          Nowy{5, "Chłodnia 5", 2}})
        dodaj(n);
    const QStringList wszystkie{"C1", "Chłodnia 5", "Mroźnia Klempos-2", "Klempos-3 komora", "Typ 105 czujnik",
                                "Typ 115 czujnik", "Typ 125 czujnik"};
    bool przebieg = false;
    int alarmy = 0;
    dialog_ = [&](QDialog& d) {
        if (auto* w = qobject_cast<TFWybor*>(&d)) {
            w->UstawZakres(w->Od(), w->Do());
            return int(QDialog::Accepted);
        }
        if (qobject_cast<TFListaAlarmow*>(&d)) {
            // The alarm list over the sensor list; the second time two sensors are added while it is open.
            EXPECT_TRUE(pokaz(d));
            if (++alarmy == 2) {
                dodaj({6, "Klempos-3 komora", 16});
                dodaj({7, "Typ 125 czujnik", 125});
            }
            d.close();
            return int(QDialog::Rejected);
        }
        auto* l = qobject_cast<TFListaCzujnikow*>(&d);
        if (!l) return int(QDialog::Rejected);
        [&] {
            ASSERT_TRUE(pokaz(*l));
            ASSERT_EQ(kolumna(*l, 1), (QStringList{"C1", "Chłodnia 5", "Mroźnia Klempos-2", "Typ 105 czujnik", "Typ 115 czujnik"}));
            // The alarms of the clicked row first: the column of the click stays chosen.
            kliknijKomorke(*l, 0, 1);
            l->btnAlarmy->click();
            ASSERT_EQ(alarmy, 1);
            ASSERT_TRUE(pokaz(*l));
            wpisz(QStringLiteral("klempos"));
            EXPECT_EQ(l->EditSzukaj->text(), "klempos");
            EXPECT_EQ(kolumna(*l, 1), QStringList{"Mroźnia Klempos-2"});

            // The activation re-query on the return from the alarm list.
            l->btnAlarmy->click();
            ASSERT_TRUE(pokaz(*l));
            EXPECT_TRUE(czekajAz([&] { return l->qryGrid->rowCount() == 2; }, 5000));
            EXPECT_EQ(kolumna(*l, 1), (QStringList{"Mroźnia Klempos-2", "Klempos-3 komora"}));
            EXPECT_EQ(l->EditSzukaj->text(), "klempos");

            klawisz(l->EditSzukaj, Qt::Key_Down);
            EXPECT_EQ(l->EditSzukaj->text(), "");
            EXPECT_EQ(kolumna(*l, 1), wszystkie);
            EXPECT_EQ(l->biezacyWiersz(), 1);
            EXPECT_TRUE(l->RxDBGrid1->hasFocus());

            wpisz(QStringLiteral("5"));
            EXPECT_EQ(l->EditSzukaj->text(), "5");
            EXPECT_EQ(kolumna(*l, 1), (QStringList{"Chłodnia 5", "Typ 105 czujnik", "Typ 115 czujnik", "Typ 125 czujnik"}));
            klawisz(l->EditSzukaj, Qt::Key_Up);
            EXPECT_EQ(l->EditSzukaj->text(), "");
            EXPECT_EQ(kolumna(*l, 1), wszystkie);
            przebieg = true;
        }();
        l->close();
        return int(QDialog::Rejected);
    };
    okno_->akcja("Lista czujników")->trigger();
    EXPECT_TRUE(przebieg);
}

// The sensor groups opened from the menu: a word typed after a click on a group name leaves exactly the
// matching groups; the re-query of a click on the number column's title (ascending, then descending)
// shows exactly the matching groups again, a group added meanwhile among them; Up in the box brings
// every group back.
TEST_F(SzukanieWLiscie, SensorGroupsShowTheMatchingRowsAlsoAfterTheSortRequeryAndAllAfterUp) {
    const auto grupa = [this](int nr, const char* nazwa) {
        sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (:n, :g)", {{"n", nr}, {"g", QString::fromUtf8(nazwa)}});
    };
    const QStringList przed = wiersze("select nazwagr from grupy_czujnikow order by nr_grupy");
    grupa(901, "Mroźnie");
    grupa(902, "Chłodnie");
    grupa(903, "Mroźnia 3");
    grupa(904, "Biuro");
    bool przebieg = false;
    dialog_ = [&](QDialog& d) {
        auto* l = qobject_cast<TFCustomForm2*>(&d);
        if (!l) return int(QDialog::Rejected);
        [&] {
            ASSERT_TRUE(pokaz(*l));
            ASSERT_GE(l->qryGrid->rowCount(), 4);
            kliknijKomorke(*l, l->qryGrid->rowCount() - 1, 1);
            wpisz(QString::fromUtf8("mroź"));
            EXPECT_EQ(kolumna(*l, 1), (QStringList{"Mroźnie", "Mroźnia 3"}));

            grupa(905, "Mroźnia nowa");
            grupa(906, "Magazyn");
            kliknijTytul(*l, 0);
            EXPECT_EQ(l->frazaorder, " order by nr_grupy");
            EXPECT_EQ(kolumna(*l, 1), (QStringList{"Mroźnie", "Mroźnia 3", "Mroźnia nowa"}));
            kliknijTytul(*l, 0);
            EXPECT_EQ(l->frazaorder, " order by nr_grupy desc");
            EXPECT_EQ(kolumna(*l, 1), (QStringList{"Mroźnia nowa", "Mroźnia 3", "Mroźnie"}));
            EXPECT_EQ(l->EditSzukaj->text(), QString::fromUtf8("mroź"));

            klawisz(l->EditSzukaj, Qt::Key_Up);
            EXPECT_EQ(l->EditSzukaj->text(), "");
            QStringList wszystkie = przed + QStringList{"Mroźnie", "Chłodnie", "Mroźnia 3", "Biuro", "Mroźnia nowa", "Magazyn"};
            std::reverse(wszystkie.begin(), wszystkie.end());
            EXPECT_EQ(kolumna(*l, 1), wszystkie);
            przebieg = true;
        }();
        l->close();
        return int(QDialog::Rejected);
    };
    okno_->akcja("Grupy czujników")->trigger();
    EXPECT_TRUE(przebieg);
}
}  // namespace
