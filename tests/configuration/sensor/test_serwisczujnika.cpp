// The sensor service windows that talk to devices: the unit change by the way a sensor is attached,
// the counter preset, the flow meter record and the radio counter settings, each against the
// simulator on a pseudo-terminal; the polling hold around their exchanges and their refusal in
// network-client mode; and the gap search over stored readings.

#include "stanowiskokreatora.h"

#include "czasodpowiedzi.h"
#include "fkonfiglicznikradio.h"
#include "fszukajdziur.h"
#include "fustawlicznik.h"
#include "fzerujlicznik.h"
#include "fzmianajednostki.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "symulator.h"
#include "urzadzeniaokna.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

using devsim::ModelPrzewodowe;
using devsim::ModelRadio;
using devsim::RodzajPrzewodowy;

namespace {

constexpr int Adres = 5;

class SerwisCzujnika : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        przewodowe = std::make_shared<ModelPrzewodowe>();
        sim.ustawModel(przewodowe);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        StanowiskoKreatora::TearDown();
    }
    // A device that does not answer costs little.
    static void KrotkieCzekanie() { Ustawienia().timeoutStand = 60; }
    // The device takes the next write at once and answers it 500 ms late, within a try of 1.5 s;
    // Escape reaches the window once that request is at the device.
    std::unique_ptr<QTimer> escapeWCzasieOdpowiedzi(QDialog& o) {
        Ustawienia().timeoutStand = CzasOdpowiedzi(1500);
        sim.nastepneOdpowiedzi(1, [](devsim::Odpowiedz& od) { od.opoznienieMs = 500; });
        auto t = std::make_unique<QTimer>();
        QTimer* obserwator = t.get();
        QObject::connect(obserwator, &QTimer::timeout, &o, [this, &o, obserwator] {
            if (sim.odebrane().empty()) return;
            obserwator->stop();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&o, &escape);
        });
        obserwator->start(5);
        return t;
    }

    // Opens windows through the hook: `akcja` works the window and gives its result.
    template <class Okno>
    void przezHak(std::function<void(Okno&)> akcja) {
        UstawHakDialogow([akcja](QDialog& d) {
            auto& o = dynamic_cast<Okno&>(d);
            akcja(o);
            return o.result();
        });
    }

    const TParamTrans trans{0, 6, 0, 0};
    devsim::Symulator sim;
    std::shared_ptr<ModelPrzewodowe> przewodowe;
};

// ---- unit change ----

struct PrzypadekJednostki {
    const char* opis;
    bool centr;
    int typ;
    bool urzadzenie;   // a QVT sensor answers at the address
    bool ramka;        // a frame reaches the line
    int32_t wynik;     // the index handed back
    const char* komunikat;
};

TEST_F(SerwisCzujnika, UnitChangeByTheWayTheSensorIsAttached) {
    const std::vector<PrzypadekJednostki> przypadki{
        {"a standalone QVT sensor", false, 2, true, true, 1, nullptr},
        {"a standalone sensor that does not answer", false, 2, false, true, 0, "Czujnik nie obsługuje zmiany jednostki"},
        {"behind a radio controller", true, 1, true, false, 1, nullptr},
        {"in a remote recorder", true, 13, true, false, 1, nullptr},
        {"behind a controller type without a unit command", true, 7, true, false, 0,
         "Czujnik nie obsługuje zmiany jednostki"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        Ustawienia().timeoutStand = p.urzadzenie ? 1000 : 60;
        komunikaty_.clear();
        sim.wyczyscOdebrane();
        przewodowe = std::make_shared<ModelPrzewodowe>();
        if (p.urzadzenie) przewodowe->dodaj(Adres, RodzajPrzewodowy::QVT);
        sim.ustawModel(przewodowe);
        przezHak<TFZmianaJednostki>([](TFZmianaJednostki& o) {
            EXPECT_TRUE(o.Celsjusza->isChecked());
            o.Fahrenheit->setChecked(true);
            o.ButtonOK->click();
        });
        int32_t jednostka = 0;
        EXPECT_FALSE(PokazZmianeJednostki(jednostka, Adres, trans, 3, p.centr, p.typ, 0));
        EXPECT_EQ(jednostka, p.wynik);
        EXPECT_EQ(!sim.odebrane().empty(), p.ramka);
        EXPECT_EQ(komunikaty_, p.komunikat ? QStringList{QString::fromUtf8(p.komunikat)} : QStringList{});
        if (p.urzadzenie && p.ramka) {
            EXPECT_EQ(sim.odebrane().front().left(3), devsim::ZHex("05 47 0b"));
            EXPECT_TRUE(przewodowe->stan(Adres).status & 0x10);
        }
    }
}

TEST_F(SerwisCzujnika, UnitChangeHoldsPollingAroundItsExchange) {
    przewodowe->dodaj(Adres, RodzajPrzewodowy::QVT);
    przezHak<TFZmianaJednostki>([](TFZmianaJednostki& o) {
        o.Fahrenheit->setChecked(true);
        o.ButtonOK->click();
    });
    int32_t jednostka = 0;
    auto model = std::make_shared<ModelPodWstrzymaniem>(przewodowe);
    sim.ustawModel(model);
    PokazZmianeJednostki(jednostka, Adres, trans, 3, false, 2, 0);
    // The one frame went out with polling held, and the hold ended with the window.
    EXPECT_EQ(model->wstrzymania(), std::vector<int>{1});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    EXPECT_EQ(jednostka, 1);
}

// Escape while the sensor holds back its answer to the unit it took: the window waits for the answer
// and hands the unit to the sensor dialog, which stores it; nothing is shown, nothing sent again.
TEST_F(SerwisCzujnika, UnitTakenBeforeEscapeReachesTheDialog) {
    przewodowe->dodaj(Adres, RodzajPrzewodowy::QVT);
    std::unique_ptr<QTimer> obserwator;
    bool zamkniete = false;
    przezHak<TFZmianaJednostki>([&](TFZmianaJednostki& o) {
        o.show();
        o.Fahrenheit->setChecked(true);
        obserwator = escapeWCzasieOdpowiedzi(o);
        o.ButtonOK->click();
        zamkniete = !o.isVisible();
    });
    int32_t jednostka = 0;
    PokazZmianeJednostki(jednostka, Adres, trans, 3, false, 2, 0);
    EXPECT_TRUE(zamkniete);
    EXPECT_TRUE(przewodowe->stan(Adres).status & 0x10);
    EXPECT_EQ(jednostka, 1);
    EXPECT_EQ(sim.odebrane().size(), 1u);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
}

TEST_F(SerwisCzujnika, NetworkClientSendsNothingFromAnyWindow) {
    OknoGlowneWTrybie klient(2);
    przewodowe->dodaj(Adres, RodzajPrzewodowy::Licznik);
    const QString odmowa = DostepDoUrzadzen::TekstOdmowy();

    przezHak<TFZmianaJednostki>([](TFZmianaJednostki& o) {
        o.Fahrenheit->setChecked(true);
        o.ButtonOK->click();
    });
    int32_t jednostka = 0;
    PokazZmianeJednostki(jednostka, Adres, trans, 3, false, 2, 0);
    EXPECT_EQ(jednostka, 0);

    przezHak<Tfzerujlicznik>([](Tfzerujlicznik& o) { o.ButtonWyslij->click(); });
    PokazUstawienieLicznika(trans, Adres);
    przezHak<Tfustawlicznik>([](Tfustawlicznik& o) { o.ButtonWyslij->click(); });
    PokazKonfiguracjeLicznika(trans, Adres, QByteArray(11, '\1'));
    przezHak<Tfkonfiglicznikradio>([](Tfkonfiglicznikradio& o) {
        o.ButtonWyslij->click();
        if (o.result() == QDialog::Rejected) o.ButtonZamknij->click();
    });
    TDaneKonfigLicznikRadio dane;
    EXPECT_FALSE(PokazKonfiguracjeLicznikaRadio(trans, 2, 6, dane));

    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    EXPECT_EQ(komunikaty_, (QStringList{odmowa, odmowa, odmowa, odmowa}));
}

// ---- wired counter and flow meter ----

TEST_F(SerwisCzujnika, CounterPresetSendsTheCountHighByteFirstAndStaysOpen) {
    przewodowe->dodaj(Adres, RodzajPrzewodowy::Licznik);
    przezHak<Tfzerujlicznik>([this](Tfzerujlicznik& o) {
        o.EditLicznik->setValue(70000);
        o.ButtonWyslij->click();
        EXPECT_EQ(przewodowe->stan(Adres).stanLicznika, devsim::ZHex("00 01 11 70"));
        // A second count from the same window.
        o.EditLicznik->setValue(0);
        o.ButtonWyslij->click();
        EXPECT_EQ(o.result(), 0);
        o.ButtonZamknij->click();
    });
    PokazUstawienieLicznika(trans, Adres);
    EXPECT_EQ(przewodowe->stan(Adres).stanLicznika, devsim::ZHex("00 00 00 00"));
    EXPECT_EQ(komunikaty_, (QStringList{"OK", "OK"}));
}

TEST_F(SerwisCzujnika, CounterPresetToASilentDeviceSaysSo) {
    KrotkieCzekanie();
    przezHak<Tfzerujlicznik>([](Tfzerujlicznik& o) { o.ButtonWyslij->click(); });
    PokazUstawienieLicznika(trans, Adres);
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
}

TEST_F(SerwisCzujnika, FlowMeterRecordShownAndSentBack) {
    przewodowe->dodaj(Adres, RodzajPrzewodowy::Licznik);
    // 2.5 (x1000 = 2500), dm3, 30 s, 5 samples, 10 s, instantaneous flow, quantity in units.
    const QByteArray odczytany = devsim::ZHex("00 00 09 c4 01 00 1e 05 0a 01 01");
    przezHak<Tfustawlicznik>([&](Tfustawlicznik& o) {
        EXPECT_DOUBLE_EQ(o.EditPrzelicznik->value(), 2.5);
        EXPECT_EQ(o.ComboJednostka->currentText(), QStringLiteral("dm3"));
        EXPECT_EQ(o.EditMianownik->value(), 30);
        EXPECT_EQ(o.EditUsrednianie->value(), 5);
        EXPECT_EQ(o.EditOkres->value(), 10);
        EXPECT_EQ(o.ComboMetoda->currentIndex(), 1);
        EXPECT_EQ(o.ComboTyp->currentIndex(), 1);
        EXPECT_EQ(o.Dane(), odczytany);
        o.ComboJednostka->setCurrentIndex(1);
        o.ComboMetoda->setCurrentIndex(0);
        o.ComboTyp->setCurrentIndex(0);
        o.EditPrzelicznik->setValue(1.001);
        o.ButtonWyslij->click();
        o.ButtonZamknij->click();
    });
    PokazKonfiguracjeLicznika(trans, Adres, odczytany);
    // m3 travels as 10; both choices as 0; the factor x1000 = 1001; always 11 bytes.
    EXPECT_EQ(przewodowe->stan(Adres).licznik, devsim::ZHex("00 00 03 e9 0a 00 1e 05 0a 00 00"));
    EXPECT_EQ(komunikaty_, QStringList{"OK"});
}

// ---- radio counter ----

TEST_F(SerwisCzujnika, RadioCounterSettingBytes) {
    struct Przypadek {
        double stala;
        int jednostka;  // index of the constant's unit
        int wyswietlanie;
        const char* bajty;
    };
    const std::vector<Przypadek> przypadki{
        {2.5, 1, 2, "00 00 00 19 3c 01 02"},     // l/imp: 25 with one decimal
        {4, 4, 2, "00 00 00 19 3c 02 02"},       // imp/l: 0.25 as 25 with two decimals, litres
        {1, 1, 8, "00 00 00 01 3c 00 13"},       // x.x m3/min
        {1, 0, 16, "00 00 00 01 3c 20 00"},      // ml/imp; an empty display item counts as 0
        {3, 5, 14, "00 00 82 35 3c 15 24"},      // imp/m3: 1/3 to five decimals; x.xx ml/min
        {1000, 2, 0, "00 00 03 e8 3c 10 00"},    // m3/imp, whole number
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bajty);
        QByteArray b;
        ASSERT_EQ(UstawieniaLicznikaRadio(p.stala, p.jednostka, p.wyswietlanie, b), QString());
        EXPECT_EQ(b.toHex(' '), QByteArray(p.bajty));
    }
    QByteArray b = "x";
    EXPECT_EQ(UstawieniaLicznikaRadio(0, 1, 2, b), "Stała przepływu nie może być 0");
}

class SerwisLicznikaRadio : public SerwisCzujnika {
protected:
    void SetUp() override {
        SerwisCzujnika::SetUp();
        if (HasFatalFailure()) return;
        radio = std::make_shared<ModelRadio>();
        radio->dodaj(2);
        model = std::make_shared<ModelPodWstrzymaniem>(radio);
        sim.ustawModel(model);
    }
    std::shared_ptr<ModelRadio> radio;
    std::shared_ptr<ModelPodWstrzymaniem> model;
};

TEST_F(SerwisLicznikaRadio, SentSettingsReachTheSensorAndComeBackToTheDialog) {
    przezHak<Tfkonfiglicznikradio>([](Tfkonfiglicznikradio& o) {
        EXPECT_DOUBLE_EQ(o.EditStala->value(), 2.5);
        EXPECT_EQ(o.ComboJednostkaStalej->currentText(), QStringLiteral("l/imp"));
        o.ComboJednostkaStalej->setCurrentIndex(2);  // m3/imp
        o.ComboWyswietlanie->setCurrentIndex(8);     // x.x m3/min
        o.ButtonWyslij->click();
    });
    TDaneKonfigLicznikRadio dane;
    dane.przel = 2.5;
    dane.jednstalejLicz = 1;
    dane.jednwys = 2;
    EXPECT_TRUE(PokazKonfiguracjeLicznikaRadio(trans, 2, 6, dane));
    EXPECT_EQ(radio->stan(2).liczniki[6].toHex(' '), QByteArray("00 00 00 19 3c 11 13"));
    EXPECT_EQ(komunikaty_, QStringList{"OK"});
    EXPECT_EQ(dane.jednstalejLicz, 2);
    EXPECT_EQ(dane.jednwys, 8);
    EXPECT_EQ(dane.jedn1, 33);
    EXPECT_EQ(dane.jedn2, 24);
    EXPECT_EQ(model->wstrzymania(), std::vector<int>{1});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(SerwisLicznikaRadio, ASendTheDeviceDidNotTakeIsNoSuccess) {
    KrotkieCzekanie();
    sim.ustawModel(std::make_shared<ModelRadio>());  // nothing answers at the address
    przezHak<Tfkonfiglicznikradio>([](Tfkonfiglicznikradio& o) {
        o.ComboJednostkaStalej->setCurrentIndex(2);
        o.ButtonWyslij->click();
    });
    TDaneKonfigLicznikRadio dane;
    dane.przel = 2.5;
    EXPECT_FALSE(PokazKonfiguracjeLicznikaRadio(trans, 2, 6, dane));
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
    // The refused settings do not reach the caller.
    EXPECT_DOUBLE_EQ(dane.przel, 2.5);
    EXPECT_EQ(dane.jednstalejLicz, TDaneKonfigLicznikRadio{}.jednstalejLicz);
}

// The same for the radio counter's settings: taken before Escape, they reach the sensor dialog.
TEST_F(SerwisLicznikaRadio, SettingsTakenBeforeEscapeReachTheDialog) {
    std::unique_ptr<QTimer> obserwator;
    bool zamkniete = false;
    przezHak<Tfkonfiglicznikradio>([&](Tfkonfiglicznikradio& o) {
        o.show();
        o.ComboJednostkaStalej->setCurrentIndex(2);
        o.ComboWyswietlanie->setCurrentIndex(8);
        obserwator = escapeWCzasieOdpowiedzi(o);
        o.ButtonWyslij->click();
        zamkniete = !o.isVisible();
    });
    TDaneKonfigLicznikRadio dane;
    dane.przel = 2.5;
    dane.jednstalejLicz = 1;
    dane.jednwys = 2;
    EXPECT_TRUE(PokazKonfiguracjeLicznikaRadio(trans, 2, 6, dane));
    EXPECT_TRUE(zamkniete);
    EXPECT_EQ(radio->stan(2).liczniki[6].toHex(' '), QByteArray("00 00 00 19 3c 11 13"));
    EXPECT_EQ(dane.jednstalejLicz, 2);
    EXPECT_EQ(dane.jednwys, 8);
    EXPECT_EQ(sim.odebrane().size(), 1u);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
}

TEST_F(SerwisLicznikaRadio, AZeroConstantIsRefusedBeforeAnyExchange) {
    przezHak<Tfkonfiglicznikradio>([](Tfkonfiglicznikradio& o) {
        o.EditStala->setValue(0);
        o.ButtonWyslij->click();
        EXPECT_EQ(o.result(), 0);  // still open
        o.ButtonZamknij->click();
    });
    TDaneKonfigLicznikRadio dane;
    EXPECT_FALSE(PokazKonfiguracjeLicznikaRadio(trans, 2, 6, dane));
    EXPECT_EQ(komunikaty_, QStringList{"Stała przepływu nie może być 0"});
    EXPECT_TRUE(sim.odebrane().empty());
    // The caller's settings as they stood.
    EXPECT_EQ(dane.jedn2, TDaneKonfigLicznikRadio{}.jedn2);
    EXPECT_DOUBLE_EQ(dane.przel, TDaneKonfigLicznikRadio{}.przel);
}

// ---- gap search ----

TEST_F(SerwisCzujnika, GapSearchListsTheReadingsBeforeLongerPauses) {
    const QDateTime t0(QDate(2024, 6, 9), QTime(8, 0));
    // Every 5 minutes, one step of exactly 15 minutes (not longer than the limit), one pause of 40.
    QList<QDateTime> czasy;
    for (int m = 0; m <= 60; m += 5) czasy << t0.addSecs(60 * m);
    czasy << t0.addSecs(60 * 75) << t0.addSecs(60 * 80) << t0.addSecs(60 * 120) << t0.addSecs(60 * 125);
    for (const QDateTime& c : czasy)
        sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (3, :c, 5, 50)", {{"c", c}});
    // Another sensor's readings do not close the pauses.
    sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (4, :c, 5, 50)",
        {{"c", t0.addSecs(60 * 100)}});
    dm_->IBTransactionBrowse().commit();

    QStringList znalezione;
    przezHak<Tfszukajdziur>([&](Tfszukajdziur& o) {
        EXPECT_EQ(o.EditOdstep->value(), 15);
        o.DataOd->setDateTime(t0.addSecs(-60));
        o.ButtonSzukaj->click();
        for (int w = 0; w < o.Siatka->rowCount(); ++w) znalezione << o.Siatka->item(w, 1)->text();
        // From a later start the earlier reading is not analysed.
        o.DataOd->setDateTime(t0.addSecs(60 * 80));
        o.ButtonSzukaj->click();
        EXPECT_EQ(o.Siatka->rowCount(), 0);
        o.ButtonZamknij->click();
    });
    PokazSzukanieDziur(3);
    EXPECT_EQ(znalezione, QStringList{"2024-06-09 09:20:00"});
}

}  // namespace
