// The lists and charts in the running program, as the assembly connects them: the main window's menu
// commands open the lists, the intake's re-query reaches only a list that is shown and still exists,
// the lists read the main window's state, and the lists' chart entry opens the chart.
#include "fmain.h"
#include "listaalarmow.h"
#include "listaczujnikow.h"
#include "listy.h"
#include "stanowiskolist.h"
#include "uslugiokna.h"
#include "wykres.h"
#include "wykresy.h"

#include <QAction>
#include <QToolButton>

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
}  // namespace
