// The installation wizard's network search against simulated recorders inside a private network
// namespace: one new recorder is taken at once, two lead to the choice list, a registered one is
// never offered.

#include "czasodpowiedzi.h"
#include "stanowiskokreatora.h"

#include "kreatorinstalacji.h"
#include "komunikacjaudp.h"
#include "przestrzensieci.h"
#include "symulatorudp.h"

#include <QLineEdit>
#include <QListWidget>

using devsim::ModelPavonaPlus;
using devsim::RejestratorUDP;

namespace {

// Each test adds its recorders with dodaj, then runs szukajWSieci and reads the wizard's pages.
// The link "dalej" of page LAN carries the outcome in its tag: 0 for nothing new, 1 for a single
// recorder, 2 when a choice is needed.
class KreatorSieci : public StanowiskoKreatora {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        Ustawienia().UDPTimeout = CzasOdpowiedziS();
        // Integer division: an answer time of 500 would give 50 units.
        Ustawienia().UDPTimeoutRejestracje = CzasOdpowiedzi() / 10;  // units of 10 ms
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        sim = std::make_unique<devsim::SymulatorUDP>();
        w = std::make_unique<TFWizardNew>();
    }
    void TearDown() override {
        // The wizard goes first, so that it never outlives the simulator it talks to.
        w.reset();
        sim.reset();
        UstawInterfejsUDP(QString());
        // SetUp can return early, so the base teardown depends on dm_ being set.
        if (dm_) StanowiskoKreatora::TearDown();
    }
    // The model's address is the low byte of the serial number: 1001 is 0x3E9, which gives 0xE9 =
    // 233. The simulator shares the returned model, so a test can read afterwards what the wizard
    // did to it.
    std::shared_ptr<ModelPavonaPlus> dodaj(uint32_t numer) {
        auto m = std::make_shared<ModelPavonaPlus>(int(numer & 0xFF), numer);
        RejestratorUDP r;
        r.numerSeryjny = numer;
        r.model = m;
        sim->dodajRejestrator(r);
        return m;
    }
    // Returns void because ASSERT_EQ needs it. The callers check the tag with no wait, so they
    // rely on the first search ending within the last click.
    void szukajWSieci() {
        w->link("START_PLUS", "dalej")->kliknij();
        w->wybor("PLUS_PODLACZENIA", "kabelLAN")->click();
        w->link("PLUS_PODLACZENIA", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "LAN");
    }

    std::unique_ptr<devsim::SymulatorUDP> sim;
    std::unique_ptr<TFWizardNew> w;
};

// 0x00BC614E is 12345678 in decimal, the form seen in the suggested name and in the stored row.
// The serial number also fills adresRS and the speed field, and the port is -100.
TEST_F(KreatorSieci, JedenNowyRejestratorJestBranyOdRazu) {
    auto m = dodaj(0x00BC614E);
    szukajWSieci();
    EXPECT_EQ(w->link("LAN", "dalej")->tag, 1);
    EXPECT_EQ(w->nrportu, -100);
    EXPECT_EQ(w->adresRS, 0x00BC614E);
    EXPECT_EQ(w->t.predkosc, 0x00BC614E);
    EXPECT_EQ(w->EditNazwa->text(), "Rejestrator 12345678");
    w->link("LAN", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "NAZWACENTRALKI");
    w->link("NAZWACENTRALKI", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "WLACZCZUJNIKI");
    EXPECT_EQ(wiersze("select nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, nr_seryjny from centralki"),
              QStringList{"Rejestrator 12345678/14/-100/12345678/12345678/12345678"});
    EXPECT_EQ(m->omnibloc().stan().ileKasowan, 1);
}

TEST_F(KreatorSieci, DwaNoweRejestratoryProwadzaDoListyWyboru) {
    dodaj(1001);
    auto drugi = dodaj(1002);
    szukajWSieci();
    ASSERT_EQ(w->link("LAN", "dalej")->tag, 2);
    w->link("LAN", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "WYBORCENTRALILAN");
    QStringList nazwy;
    for (int i = 0; i < w->JvDBGrid1->count(); ++i) nazwy << w->JvDBGrid1->item(i)->text();
    // Sorted because the recorders may answer in either order; the row is picked by its text below
    // for the same reason.
    nazwy.sort();
    EXPECT_EQ(nazwy, (QStringList{"Rejestrator 1001", "Rejestrator 1002"}));
    for (int i = 0; i < w->JvDBGrid1->count(); ++i)
        if (w->JvDBGrid1->item(i)->text() == "Rejestrator 1002") w->JvDBGrid1->setCurrentRow(i);
    w->link("WYBORCENTRALILAN", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "NAZWACENTRALKI");
    EXPECT_EQ(w->EditNazwa->text(), "Rejestrator 1002");
    EXPECT_EQ(w->adresRS, 1002);
    w->link("NAZWACENTRALKI", "dalej")->kliknij();
    const int nr = w->nrWbazie;
    // Without a real row number here, the comparison after the second pass would prove nothing.
    ASSERT_GT(nr, 0);
    // Back from the name page returns to the list and keeps the row; on again updates the same row.
    w->otworzStrone("NAZWACENTRALKI");
    w->link("NAZWACENTRALKI", "wstecz")->kliknij();
    EXPECT_EQ(w->strona(), "WYBORCENTRALILAN");
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"1"});
    w->link("WYBORCENTRALILAN", "dalej")->kliknij();
    w->link("NAZWACENTRALKI", "dalej")->kliknij();
    EXPECT_EQ(w->nrWbazie, nr);
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"1"});
    // The name page is left forwards twice, so the count is only bounded from below.
    EXPECT_GE(drugi->omnibloc().stan().ileKasowan, 1);
}

TEST_F(KreatorSieci, ZarejestrowanyRejestratorNieJestOferowanyISzukanieSiePowtarza) {
    // The recorder is present on the network under the serial number stored below, so tag 0 comes
    // from the wizard leaving it out.
    dodaj(1001);
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, "
        "nr_seryjny) values (1, 'Stary', 14, -100, 1001, 1001, 1, 1001)");
    szukajWSieci();
    EXPECT_EQ(w->link("LAN", "dalej")->tag, 0);
    EXPECT_EQ(w->statusStrony("LAN"), "brak połączenia!");
    EXPECT_TRUE(w->TimerSzukajcentrali->isActive());
    // A back step stops the repeated search and deletes nothing.
    w->link("LAN", "wstecz")->kliknij();
    EXPECT_FALSE(w->TimerSzukajcentrali->isActive());
    EXPECT_EQ(w->strona(), "PLUS_PODLACZENIA");
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"1"});
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
