// The sensor dialog's own exchanges with a simulated device: the live reading (shown, never stored,
// kept when a read fails, stopped with the window), the bus address change (stored as soon as the
// device confirms it) and the offsets (sent where the device has an offset command, stored where the
// program or a recorder image applies them, refused where nothing would).

#include "stanowiskoczujnika.h"

#include "modelklempos.h"
#include "modelomnibloc.h"
#include "modelprzewodowe.h"
#include "ponowklempos.h"
#include "symulator.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace {

class UrzadzenieCzujnika : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        StanowiskoCzujnika::TearDown();
    }
    static devsim::Odpowiedz cisza(const QByteArray&) {
        devsim::Odpowiedz o;
        o.cisza = true;
        return o;
    }
    devsim::Symulator sim;
};

TEST_F(UrzadzenieCzujnika, OdczytOmniblocaPokazujeWartosciIZostawiaJePoBledzie) {
    auto model = std::make_shared<devsim::ModelOmnibloc>(1);
    model->zmien([](devsim::StanOmnibloc& s) {
        devsim::CzujnikPrzewodowyOmnibloc c;
        c.temperatura = 215;
        c.wilgotnosc = 1100;  // 110 %: no humidity
        s.przewodowe[2] = c;
    });
    sim.ustawModel(model);
    centralka(3, 12, 1);
    czujnik(5, 27, 3, 3);
    const QStringList przed = wiersze("select * from czujniki");
    TFkonfigCzujnik& o = otworz(5);
    EXPECT_EQ(o.LabelWartosc1->text(), "- -");
    o.OdczytajBiezaceDane();
    EXPECT_EQ(o.LabelWartosc1->text(), "21,5");
    EXPECT_EQ(o.LabelWartosc2->text(), "- -");
    model->zmien([](devsim::StanOmnibloc& s) { s.przewodowe[2].wilgotnosc = 455; });
    o.OdczytajBiezaceDane();
    EXPECT_EQ(o.LabelWartosc2->text(), "45,5 %");
    // A read that fails keeps what was shown.
    sim.dodajRegule({[](const QByteArray&) { return true; }, &UrzadzenieCzujnika::cisza});
    o.OdczytajBiezaceDane();
    EXPECT_EQ(o.LabelWartosc1->text(), "21,5");
    EXPECT_EQ(o.LabelWartosc2->text(), "45,5 %");
    EXPECT_EQ(wiersze("select * from czujniki"), przed);
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(UrzadzenieCzujnika, OdczytRNQ020PokazujeRejestrKanalu) {
    auto model = std::make_shared<devsim::ModelPrzewodowe>();
    model->dodaj(4, devsim::RodzajPrzewodowy::RNQ020);
    sim.ustawModel(model);
    centralka(3, 7, 4);
    czujnik(5, 15, 3, 3);
    TFkonfigCzujnik& o = otworz(5);
    struct Przypadek {
        uint16_t rejestr;
        const char* pokazany;
    };
    for (const Przypadek& p : {Przypadek{215, "21,5"}, Przypadek{2500, "--"}, Przypadek{1999, "199,9"}}) {
        model->zmien(4, [&](devsim::UrzadzeniePrzewodowe& u) { u.rejestry[11] = p.rejestr; });
        o.OdczytajBiezaceDane();
        EXPECT_EQ(o.LabelWartosc1->text(), p.pokazany) << p.rejestr;
    }
    EXPECT_EQ(o.adresRS485, 4);
}

TEST_F(UrzadzenieCzujnika, OdczytAutomatycznyKonczySieZZamknieciemOkna) {
    auto model = std::make_shared<devsim::ModelOmnibloc>(1);
    model->zmien([](devsim::StanOmnibloc& s) { s.przewodowe[2] = devsim::CzujnikPrzewodowyOmnibloc{}; });
    sim.ustawModel(model);
    centralka(3, 12, 1);
    czujnik(5, 27, 3, 3);
    TFkonfigCzujnik& o = otworz(5);
    o.CheckCzytaj->setChecked(true);
    ASSERT_TRUE(o.TimerOdczytu->isActive());
    ASSERT_TRUE(czekaj([&] { return sim.odebrane().size() >= 2; }));
    // Reads never overlap: the timer is off while one runs and re-armed after it.
    EXPECT_TRUE(o.TimerOdczytu->isActive());
    o.reject();
    EXPECT_FALSE(o.TimerOdczytu->isActive());
    const size_t po = sim.odebrane().size();
    QEventLoop petla;
    QTimer::singleShot(2500, &petla, &QEventLoop::quit);
    petla.exec();
    EXPECT_EQ(sim.odebrane().size(), po);
}

TEST_F(UrzadzenieCzujnika, ZmianaAdresuJestZapisanaPoPotwierdzeniuUrzadzenia) {
    auto model = std::make_shared<devsim::ModelPrzewodowe>();
    model->dodaj(7, devsim::RodzajPrzewodowy::QVTH);
    sim.ustawModel(model);
    czujnik(5, 3, 0, 0);
    TFkonfigCzujnik& o = otworz(5);
    o.SpinAdres->setValue(9);
    o.WyjscieZAdresu();
    EXPECT_EQ(komunikaty_, QStringList{"Czy zmienić adres urządzenia?"});
    EXPECT_TRUE(model->jest(9));
    // Cancel does not lose the sensor at its new address.
    o.reject();
    EXPECT_EQ(pole(5, "adresrs485"), "9");

    // A device that does not answer keeps its address, and so does the row.
    komunikaty_.clear();
    TFkonfigCzujnik& p = otworz(5);
    p.SpinAdres->setValue(12);
    sim.dodajRegule({[](const QByteArray&) { return true; }, &UrzadzenieCzujnika::cisza});
    p.WyjscieZAdresu();
    EXPECT_EQ(komunikaty_.last(), "Nie udało się zmienić adresu");
    EXPECT_EQ(p.SpinAdres->value(), 9);
    p.Button2Click();
    EXPECT_EQ(pole(5, "adresrs485"), "9");

    // "No", and network-client mode, change the row's address only.
    sim.wyczyscReguly();
    sim.wyczyscOdebrane();
    odpowiedz_ = OdpowiedzNie;
    TFkonfigCzujnik& r = otworz(5);
    r.SpinAdres->setValue(14);
    r.WyjscieZAdresu();
    r.Button2Click();
    EXPECT_EQ(pole(5, "adresrs485"), "14");
    EXPECT_TRUE(sim.odebrane().empty());
}

TEST_F(UrzadzenieCzujnika, OfsetyWysylaneZapisywaneAlboOdrzucane) {
    auto klempos = std::make_shared<devsim::ModelKlempos>();
    klempos->dodaj(1, devsim::StanKlempos{});
    sim.ustawModel(klempos);
    centralka(2, 2, 1);
    centralka(3, 1, 2);
    centralka(4, 6, 3, 0x1234);
    czujnik(5, 7, 2, 3);
    czujnik(6, 5, 3, 4);
    czujnik(7, 12, 4, 1);
    TParamTrans t;
    t.port = 0;
    t.predkosc = 6;
    ASSERT_EQ(WyslijOfsetyKlemposPonow(-15, 25, 3, 1, t), 0);
    const std::vector<QByteArray> oczekiwane = sim.odebrane();
    sim.wyczyscOdebrane();

    // A Klempo sensor: sent through its controller, in tenths.
    TFkonfigCzujnik& k = otworz(5);
    k.EditOfsetT->setValue(-1.5);
    k.EditOfsetH->setValue(2.5);
    k.WyslijOfsety();
    EXPECT_EQ(komunikaty_.last(), "OK");
    EXPECT_EQ(sim.odebrane(), oczekiwane);
    EXPECT_EQ(wiersze("select ofsettemp, ofsetwilg from czujniki where nr_czujnika = 5"), QStringList{"-15/25"});

    // A radio sensor whose readings the program corrects itself: stored, nothing sent.
    sim.wyczyscOdebrane();
    Zegar::ustaw(teraz.addSecs(1));  // events are keyed by their moment
    TFkonfigCzujnik& r = otworz(6);
    r.EditOfsetT->setValue(3);
    r.WyslijOfsety();
    EXPECT_EQ(komunikaty_.last(), "OK");
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(wiersze("select ofsettemp from czujniki where nr_czujnika = 6"), QStringList{"30"});
    EXPECT_EQ(wiersze("select opis from zdarzenia where id_zdarzenia = 12 order by opis"),
              (QStringList{"Czujnik 5: T: -1,5 H: 2,5", "Czujnik 6: T: 3,0 H: 0,0"}));

    // Nothing would use an offset of a ZQ channel: refused, nothing written.
    Zegar::ustaw(teraz.addSecs(2));
    TFkonfigCzujnik& z = otworz(7);
    z.EditOfsetT->setValue(1);
    z.WyslijOfsety();
    EXPECT_EQ(komunikaty_.last(), "Czujnik nie obsługuje zmiany ofsetów");
    EXPECT_EQ(wiersze("select ofsettemp from czujniki where nr_czujnika = 7"), QStringList{""});
    EXPECT_EQ(zdarzenia(12), 2);
}

}  // namespace
