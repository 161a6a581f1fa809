// The sensor dialog's OK against simulated devices, for a sensor of each controller family: the
// requests on the line are exactly those of the expected entry points with the expected arguments
// (scaled limits, channel, address, serial number), in order, and the row is stored afterwards. A
// device that does not answer one of those requests ends the OK there: the row stays as it was,
// the window stays open and the message names the step.

#include "stanowiskoczujnika.h"

#include "modelklempos.h"
#include "modelomnibloc.h"
#include "modelpavonaplus.h"
#include "modelprzewodowe.h"
#include "modelzigbit.h"
#include "modelzq.h"
#include "ponow3kanaly.h"
#include "ponowklempos.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowradio.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "ponowztw.h"
#include "symulator.h"

namespace {

// One expected exchange: the step it belongs to, as the failure names it, and the entry point call.
struct Wywolanie {
    QString krok;
    std::function<KodWynikuKomunikacji(TParamTrans)> wywolaj;
    // The write the dialog falls back to when the device refuses this one.
    std::function<KodWynikuKomunikacji(TParamTrans)> zapasowe = {};
};

struct Przypadek {
    const char* nazwa;
    int typCentralki;
    int typCzujnika;
    int kanal;
    int nrSeryjny;
    std::function<std::shared_ptr<devsim::Model>()> model;
    std::vector<Wywolanie> wywolania;
    // The interval is the controller's: every attached row follows it.
    bool czestotliwoscCentralki = false;
};

void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.nazwa; }

const QString krokCzestotliwosci = "Nie wysłano częstotliwości rejestracji.";
const QString nazwa = "Nie wysłano nazwy czujnika.";
const QString alarmy = "Nie wysłano progów alarmowych.";
const QString prealarmy = "Nie wysłano progów prealarmowych.";
const QString drugiProg = "Nie wysłano progów drugiego progu alarmowego.";
const QString radio = "Nie wysłano konfiguracji czujnika radiowego.";

// Limits of the edits below as the devices get them: temperature in tenths (8.25 rounds to even),
// humidity in tenths or in whole per cent by family; the radio configuration carries all four in
// tenths.
const QByteArray konfigRadiowa = QByteArray::fromHex("0052ffce0320012c");

template <class M, class S>
std::function<std::shared_ptr<devsim::Model>()> rodzina(S stan = {}) {
    return [stan] {
        auto m = std::make_shared<M>();
        m->dodaj(1, stan);
        return m;
    };
}

devsim::StanZQ zq(bool zqtv) {
    devsim::StanZQ s;
    s.nrSeryjny = 0x1234;
    s.zqtv = zqtv;
    return s;
}

KodWynikuKomunikacji zapasowyAlarmPavony(TParamTrans t) {
    return WyslijAlarmOmniblocRadioPonow(82, -50, 80, 30, 1, 1, 5, 600, 1, t);
}

std::shared_ptr<devsim::Model> pavona() {
    auto m = std::make_shared<devsim::ModelPavonaPlus>(1, 333);
    m->zmien([](devsim::StanPavonaPlus& s) { s.czujniki[600] = devsim::CzujnikPavonaPlus{}; });
    return m;
}

const Przypadek przypadki[] = {
    {"Klempos", 2, 7, 3, 0, rodzina<devsim::ModelKlempos, devsim::StanKlempos>(),
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapisCzestotliwosciKlemposPonow(15, 1, t); }},
      {alarmy, [](TParamTrans t) { return WyslijAlarmKlemposPonow(82, -50, 800, 300, 1, 1, 5, 3, 1, t); }}},
     true},
    {"KerrowinZQ", 6, 12, 2, 0x1234, rodzina<devsim::ModelZQ>(zq(false)),
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapisCzestotliwosciZQPonow(15, 1, 0x1234, t); }},
      {alarmy, [](TParamTrans t) { return WyslijAlarmZQPonow(82, -50, 800, 300, 1, 1, 5, 2, 1, 0x1234, t); }}},
     true},
    {"ZQTV16", 11, 22, 1, 0,
     [] {
         auto m = std::make_shared<devsim::ModelPrzewodowe>();
         m->dodaj(1, devsim::RodzajPrzewodowy::ZQTV16);
         return m;
     },
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapiszCzestVRTSPonow(QByteArray::fromHex("03e8000f"), 1, t); }}}},
    {"Omnibloc", 12, 25, 3, 0, [] { return std::make_shared<devsim::ModelOmnibloc>(1); },
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapiszFreqOmniblocPonow(15, 2, 1, t); }},
      {nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaOmniblocPonow("Chłodnia", 2, 1, t); }},
      {alarmy, [](TParamTrans t) { return ZapiszAlarmyOmniblocPonow(2, true, true, 5, 82, -50, 800, 300, 1, t); }}}},
    {"OmniblocRadiowy", 12, 28, 70, 0, [] { return std::make_shared<devsim::ModelOmnibloc>(1); },
     {{nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaRadioOmniblocPonow("Chłodnia", 70, 1, t); }},
      {alarmy, [](TParamTrans t) { return WyslijAlarmOmniblocRadioPonow(82, -50, 80, 30, 1, 1, 5, 70, 1, t); }},
      {radio, [](TParamTrans t) {
           return ZapiszKonfigRadioOmniblocPonow(70, konfigRadiowa + QByteArray::fromHex("0f00"), 1, t);
       }}}},
    {"VivoVJ", 8, 18, 4, 0, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(),
     {{nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaRadioPonow("Chłodnia", 4, 1, t); }},
      {alarmy, [](TParamTrans t) { return WyslijAlarmZigPonow(82, -50, 80, 30, 1, 1, 5, 4, 1, t); }},
      {radio, [](TParamTrans t) {
           return ZapiszKonfigZIGBEEPonow(4, konfigRadiowa + QByteArray::fromHex("0f01"), 1, t);
       }}}},
    {"PavonaPlus", 14, 30, 600, 0, pavona,
     {{nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaRadioOmniblocPonow("Chłodnia", 600, 1, t); }},
      // The row is channel 2; channel 1 comes from its sibling row.
      {alarmy,
       [](TParamTrans t) {
           return WyslijAlarmPavonaPonow(120, -20, 90, 10, 1, 0, 3, 82, -50, 80, 30, 1, 1, 5, 600, 1, t);
       },
       zapasowyAlarmPavony},
      {prealarmy, [](TParamTrans t) {
           return WyslijPreAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 60, -10, 0, 0, 1, 0, 2, 600, 1, t);
       }},
      {drugiProg, [](TParamTrans t) {
           return WyslijDeadAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 600, 1, t);
       }},
      {radio, [](TParamTrans t) {
           return ZapiszKonfigRadioOmniblocPonow(600, konfigRadiowa + QByteArray::fromHex("0f00"), 1, t);
       }}}},
    {"Fendral03", 9, 19, 1, 0,
     [] {
         auto m = std::make_shared<devsim::ModelPrzewodowe>();
         m->dodaj(1, devsim::RodzajPrzewodowy::Rejestrator3K);
         return m;
     },
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapisCzestotliwosci3KanalyPonow(15, 1, t); }}}},
};

class WysylanieDoUrzadzenia : public StanowiskoCzujnika, public ::testing::WithParamInterface<Przypadek> {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        const Przypadek& p = GetParam();
        sim.ustawModel(p.model());
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, p.typCentralki, 1, p.nrSeryjny);
        czujnik(5, p.typCzujnika, 2, p.kanal, 30, p.typCzujnika == 30 ? "2" : "", "4711");
        czujnik(6, p.typCzujnika, 2, p.typCzujnika == 30 ? p.kanal : p.kanal + 1, 30, p.typCzujnika == 30 ? "1" : "",
                "4711");
        // The sibling's limits: channel 1 of the PAVONA+ device.
        sql("update czujniki set alarm_t_aktywny = 1, alarm_h_aktywny = 0, alarm_t_min = -2, alarm_t_max = 12, "
            "alarm_h_min = 10, alarm_h_max = 90, czas_trwania_alarmu = 3 where nr_czujnika = 6");
    }

    // The user's changes: the interval, the name (where the family keeps names) and the limits.
    void edytuj(TFkonfigCzujnik& o) {
        o.EditCzest->setText("00:15");
        o.WyjscieZCzestotliwosci();
        o.EditNazwa->setText("Chłodnia");
        emit o.EditNazwa->textEdited(o.EditNazwa->text());
        o.Alarmy.T->setChecked(true);
        o.Alarmy.H->setChecked(true);
        o.Alarmy.Tmin->setValue(-5);
        o.Alarmy.Tmax->setValue(8.25);
        o.Alarmy.Hmin->setValue(30);
        o.Alarmy.Hmax->setValue(80);
        o.Alarmy.czas->setValue(5);
        o.Prealarmy.T->setChecked(true);
        o.Prealarmy.Tmin->setValue(-1);
        o.Prealarmy.Tmax->setValue(6);
        o.Prealarmy.czas->setValue(2);
        o.DeadAlarmy.czas->setValue(1);
    }

    // The frames each expected call (with its fallback, when it has one) puts on the line, against the
    // same device.
    std::vector<std::vector<QByteArray>> oczekiwane(bool zZapasowymi = false) {
        std::vector<std::vector<QByteArray>> ramki;
        TParamTrans t;
        t.port = 0;
        t.predkosc = 6;
        for (const Wywolanie& w : GetParam().wywolania) {
            sim.wyczyscOdebrane();
            EXPECT_EQ(w.wywolaj(t), 0) << w.krok.toStdString();
            if (zZapasowymi && w.zapasowe) {
                EXPECT_EQ(w.zapasowe(t), 0) << w.krok.toStdString();
            }
            ramki.push_back(sim.odebrane());
        }
        return ramki;
    }
    static QStringList hex(const std::vector<QByteArray>& ramki) {
        QStringList w;
        for (const QByteArray& r : ramki) w << QString::fromLatin1(r.toHex(' '));
        return w;
    }
    void ucisz(const std::vector<QByteArray>& ramki) {
        sim.wyczyscReguly();
        for (const QByteArray& r : ramki)
            sim.dodajRegule({[r](const QByteArray& z) { return z == r; }, [](const QByteArray&) {
                                 devsim::Odpowiedz o;
                                 o.cisza = true;
                                 return o;
                             }});
    }

    const QString kolumny = "select nazwa, coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, "
                            "alarm_h_min, alarm_h_max, czas_trwania_alarmu, prealarm_t_aktywny from czujniki "
                            "order by nr_czujnika";
    devsim::Symulator sim;
};


TEST_P(WysylanieDoUrzadzenia, OkWysylaOczekiwaneRamkiIZapisujeWiersz) {
    TFkonfigCzujnik& o = otworz(5);
    edytuj(o);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(komunikaty_, QStringList{"Dane zostały poprawnie wysłane do centrali"});
    QStringList wyslane, wszystkie;
    for (const QByteArray& r : sim.odebrane()) wyslane << QString::fromLatin1(r.toHex(' '));
    for (const auto& ramki : oczekiwane())
        for (const QByteArray& r : ramki) wszystkie << QString::fromLatin1(r.toHex(' '));
    EXPECT_EQ(wyslane, wszystkie);
    EXPECT_EQ(wiersze("select nazwa, coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_min, "
                      "alarm_h_max, czas_trwania_alarmu from czujniki where nr_czujnika = 5"),
              QStringList{"Chłodnia/15/1/-5/8.25/30/80/5"});
}

TEST_P(WysylanieDoUrzadzenia, BrakOdpowiedziNaKazdymKrokuZostawiaWierszINazywaKrok) {
    const auto ramki = oczekiwane(true);
    const QStringList przed = wiersze(kolumny);
    for (size_t i = 0; i < ramki.size(); ++i) {
        const QString krok = GetParam().wywolania[i].krok;
        SCOPED_TRACE(krok.toStdString());
        ucisz(ramki[i]);
        komunikaty_.clear();
        TFkonfigCzujnik& o = otworz(5);
        edytuj(o);
        o.Button2Click();
        EXPECT_NE(o.result(), QDialog::Accepted);
        ASSERT_FALSE(komunikaty_.isEmpty());
        EXPECT_EQ(komunikaty_.last(), "UWAGA! Brak komunkacji z centralką\r\n" + krok);
        EXPECT_FALSE(komunikaty_.contains("Dane zostały poprawnie wysłane do centrali"));
        // A later step's failure leaves what the device already took: its interval.
        QStringList oczekiwany = przed;
        if (i > 0 && GetParam().wywolania[0].krok == krokCzestotliwosci)
            for (int w = 0; w < (GetParam().czestotliwoscCentralki ? oczekiwany.size() : 1); ++w)
                oczekiwany[w] = przed[w].section('/', 0, 0) + "/15/" + przed[w].section('/', 2);
        EXPECT_EQ(wiersze(kolumny), oczekiwany);
        EXPECT_EQ(zdarzenia(9), 0);
        if (i > 0 && GetParam().wywolania[0].krok == krokCzestotliwosci)
            sql("update czujniki set coilerejestracja = 30");
    }
}

TEST_P(WysylanieDoUrzadzenia, PavonaPlusBezRodzenstwaIZapisemZapasowym) {
    if (GetParam().typCentralki != 14) GTEST_SKIP() << "a PAVONA PLUS device only";
    sql("delete from czujniki where nr_czujnika = 6");
    TParamTrans t;
    t.port = 0;
    t.predkosc = 6;
    // Without the sibling row the other channel goes out all zero.
    sim.wyczyscOdebrane();
    ASSERT_EQ(WyslijAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 82, -50, 80, 30, 1, 1, 5, 600, 1, t), 0);
    const std::vector<QByteArray> dwaKanaly = sim.odebrane();
    sim.wyczyscOdebrane();
    ASSERT_EQ(zapasowyAlarmPavony(t), 0);
    const std::vector<QByteArray> zapasowy = sim.odebrane();
    sim.wyczyscOdebrane();
    ASSERT_EQ(GetParam().wywolania.back().wywolaj(t), 0);
    const std::vector<QByteArray> konfiguracja = sim.odebrane();
    sim.wyczyscOdebrane();
    ASSERT_EQ(GetParam().wywolania.front().wywolaj(t), 0);
    const std::vector<QByteArray> nazwaCzujnika = sim.odebrane();

    // A device that refuses the two-channel write gets this row's limits alone; its pre-alarms and
    // second thresholds are then not sent, and the OK goes on.
    ucisz(dwaKanaly);
    sim.wyczyscOdebrane();
    TFkonfigCzujnik& o = otworz(5);
    edytuj(o);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    const QStringList wyslane = hex(sim.odebrane());
    // The refused write is retried by its entry point: count its copies, then the rest.
    const QStringList bezPowtorzen = [&] {
        QStringList w;
        for (const QString& r : wyslane)
            if (w.isEmpty() || w.last() != r) w << r;
        return w;
    }();
    EXPECT_EQ(bezPowtorzen, hex(nazwaCzujnika) + hex(dwaKanaly) + hex(zapasowy) + hex(konfiguracja));
    EXPECT_EQ(pole(5, "alarm_t_max"), "8.25");
}

INSTANTIATE_TEST_SUITE_P(Rodziny, WysylanieDoUrzadzenia, ::testing::ValuesIn(przypadki),
                         [](const ::testing::TestParamInfo<Przypadek>& i) { return std::string(i.param.nazwa); });

}  // namespace
