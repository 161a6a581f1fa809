// The new-sensor wizard against a simulated PAVONA PLUS recorder on a pseudo-terminal: only sensors
// without a row are listed, stored with the controller's page counters and set up; the window reports
// whether new rows were stored and refreshes the tiles on its close.

#include "stanowiskokreatora.h"

#include "kreatorczujnikow.h"
#include "symulator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using devsim::CzujnikPavonaPlus;
using devsim::ModelPavonaPlus;
using devsim::StanPavonaPlus;

namespace {

// Puts one simulated recorder, address 1 and serial number 333, behind port 0 and opens the sensor
// wizard on it. Tests add the controller rows themselves, since the wizard picks its first page
// from them, and odswiezenia counts the refreshes the wizard asks for.
class KreatorCzujnikow : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be checked
        // here before the members are built.
        if (HasFatalFailure()) return;
        model = std::make_shared<ModelPavonaPlus>(1, 333);
        sim.ustawModel(model);
        // Controller rows with nr_portu 0 reach the simulator through this mapping.
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        w = std::make_unique<TfWizardCzujnikiNEW>();
        w->UstawAktywnosc = [this] { ++odswiezenia; };
    }
    void TearDown() override {
        // The wizard goes first, while the simulator and the base fixture it works with still
        // exist.
        w.reset();
        StanowiskoKreatora::TearDown();
    }
    // Counts received requests by function letter and sub-command. The cast matters where char is
    // signed: 0xFA would otherwise compare as -6 and never match.
    static int ile(const devsim::Symulator& s, char f, int sub) {
        int n = 0;
        for (const QByteArray& z : s.odebrane())
            if (z.size() > 2 && z[1] == f && uint8_t(z[2]) == sub) ++n;
        return n;
    }

    devsim::Symulator sim;
    std::shared_ptr<ModelPavonaPlus> model;
    std::unique_ptr<TfWizardCzujnikiNEW> w;
    int odswiezenia = 0;
};

TEST_F(KreatorCzujnikow, TylkoNoweCzujnikiSaZapisaneIUstawiane) {
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, "
        "nr_seryjny) values (4, 'Magazyn', 14, 0, 12, 1, 1, 333)");
    // Sensor 400 already has a row, so the wizard must pass over it. Its page counters, 900 and
    // 880, are the values expected in the new rows too.
    sql("insert into czujniki (nr_czujnika, nazwa, nr_centralki, nr_w_centralce, podldocentrli, typ_czujnika, "
        "nr_sortowanie, aktualna_strona, nr_strony) values (10, 'Stary', 4, 400, 1, 28, 10, 900, 880)");
    model->zmien([](StanPavonaPlus& s) {
        CzujnikPavonaPlus stary;
        stary.wlaczony = true;
        s.czujniki[400] = stary;
        CzujnikPavonaPlus lodowka;
        // A sensor of this kind is stored as two rows, the sensor and its "sonda", both with
        // number 600.
        lodowka.rodzaj = 7;
        lodowka.wlaczony = true;
        s.czujniki[600] = lodowka;
        CzujnikPavonaPlus zwykly;
        zwykly.wlaczony = true;
        s.czujniki[601] = zwykly;
    });
    w->UstawWyborCentralkiPavona();
    // A single recorder: straight to switching the sensors on, without a link test.
    ASSERT_EQ(w->strona(), "WLACZCZUJNIKI");
    EXPECT_TRUE(sim.odebrane().empty());
    w->link("WLACZCZUJNIKI", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "DODAJCZUJNIKI");
    EXPECT_EQ(ile(sim, 'G', 0xFA), 0) << "no radio network search here";
    ASSERT_TRUE(czekaj([&] { return w->link("DODAJCZUJNIKI", "dalej")->tag == 1; }));
    const int odczyty = ile(sim, 'F', 0x31);
    // Waits for one more read of the address table after the list was ready, so the checks below
    // also prove that a repeated pass neither lists nor stores a sensor twice.
    ASSERT_TRUE(czekaj([&] { return ile(sim, 'F', 0x31) > odczyty; }));
    // The list counts sensors, not rows: two lines here, though three rows are added.
    EXPECT_EQ(w->memoCzujniki->toPlainText(), "1. Czujnik 600\n2. Czujnik 601");
    EXPECT_TRUE(w->Fwynik);
    EXPECT_EQ(wiersze("select nazwa, nr_w_centralce, aktualna_strona, nr_strony from czujniki order by nr_czujnika"),
              (QStringList{"Stary/400/900/880", "Lodówka 600/600/900/880", "Lodówka 600 sonda/600/900/880",
                           "Czujnik 601/601/900/880"}));

    w->link("DODAJCZUJNIKI", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    EXPECT_EQ(w->LabelPozycja->text(), " (Adres: 600) 1/2");
    // The link already names the position of the next sensor, while the label above shows the
    // current one; on the last sensor the link changes to "Dalej >".
    EXPECT_EQ(w->link("USTAWPARAMCZUJNIKI", "dalej")->text(), "Następny czujnik  2/2");
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "WYBORDRUGICZUJNIK");
    EXPECT_EQ(w->Labelnazwaczujnika2->text(), "Czujnik adres: 600");
    // Answering no skips the probe's row, so the next settings page is for sensor 601 and the
    // position moves to 2/2.
    w->link("WYBORDRUGICZUJNIK", "nieSonda")->kliknij();
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    EXPECT_EQ(w->LabelPozycja->text(), " (Adres: 601) 2/2");
    EXPECT_EQ(w->link("USTAWPARAMCZUJNIKI", "dalej")->text(), "Dalej >");
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "KONIEC");
    w->link("KONIEC", "koniecInstalacji")->kliknij();
    EXPECT_EQ(odswiezenia, 1);
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(KreatorCzujnikow, BezRejestratoraLubBezOdpowiedziZostajeNaStarcie) {
    // With no controller row there is nothing to choose, so the wizard stays on START and only
    // asks for a choice.
    w->UstawWyborCentralkiPavona();
    ASSERT_EQ(w->strona(), "START");
    w->link("START", "dalej")->kliknij();
    EXPECT_EQ(komunikaty_, QStringList{"Proszę wybrać centralkę"});

    // Two recorders, the chosen one silent.
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (1, 'A', 14, 0, 12, 1, 1)");
    // Recorder B has address 9, while the simulator answers at address 1, so its link test fails
    // and the page must not change.
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (2, 'B', 14, 0, 12, 9, 1)");
    w->UstawWyborCentralkiPavona();
    ASSERT_EQ(w->strona(), "START");
    w->RxDBLookupCombo6->setCurrentIndex(1);
    w->link("START", "dalej")->kliknij();
    EXPECT_EQ(komunikaty_.last(), "Brak komunikacji");
    EXPECT_EQ(w->strona(), "START");
    // The answering one is taken after the link test.
    w->RxDBLookupCombo6->setCurrentIndex(0);
    w->link("START", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "WLACZCZUJNIKI");
    EXPECT_EQ(w->nrWbazie, 1);
    // Passing the link test stores nothing, so the result stays false.
    EXPECT_FALSE(w->Fwynik);
    w->link("WLACZCZUJNIKI", "wstecz")->kliknij();
    EXPECT_EQ(w->strona(), "START");
    w->link("START", "zamknij")->kliknij();
    // The refresh comes on close even though no sensor was added.
    EXPECT_EQ(odswiezenia, 1);
}

}  // namespace
