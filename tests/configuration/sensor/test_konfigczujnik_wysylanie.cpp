// The sensor dialog's OK against simulated devices, for a sensor of each controller type: the
// requests on the line are exactly those of the expected entry points with the expected arguments
// (scaled limits, channel, address, serial number, the edited setup images), in order, and the row is
// stored afterwards; types whose settings no device keeps send nothing. A device that does not answer
// one of those requests, or answers it damaged, ends the OK there: the row holds what the device took
// in the steps before and nothing else, the window stays open and the message names the step.

#include "stanowiskoczujnika.h"

#include "dostepurzadzen.h"
#include "modelklempos.h"
#include "modelkrd.h"
#include "modelomnibloc.h"
#include "modelpavonaplus.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "modelrejestratory.h"
#include "modelzigbit.h"
#include "modelzq.h"
#include "ponow3kanaly.h"
#include "ponowklempos.h"
#include "ponowkrd.h"
#include "ponowomnibloc.h"
#include "ponowpavona.h"
#include "ponowqvdl.h"
#include "ponowradio.h"
#include "ponowzigbit.h"
#include "ponowzq.h"
#include "ponowztw.h"
#include "symulator.h"
#include "fkonfiglicznikradio.h"
#include "plikini.h"
#include "portyurzadzen.h"

#include <QDir>
#include <QFile>
#include <QLocale>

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
    // The interval is the controller's, or the device's for both channels of a PAVONA+: the other row
    // follows it.
    bool czestotliwoscCentralki = false;
    // The user leaves the interval as it was.
    bool bezCzestotliwosci = false;
};

void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.nazwa; }

const QString krokCzestotliwosci = "Nie wysłano częstotliwości rejestracji.";
const QString nazwa = "Nie wysłano nazwy czujnika.";
const QString alarmy = "Nie wysłano progów alarmowych.";
const QString prealarmy = "Nie wysłano progów prealarmowych.";
const QString drugiProg = "Nie wysłano progów drugiego progu alarmowego.";
const QString radio = "Nie wysłano konfiguracji czujnika radiowego.";
const QString setupQVSA = "Nie wysłano ustawień centralki QVSA.";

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

// A setup answer of a simulated controller as it stands before the OK (byte i holds i), with 16-bit
// words put high byte first at the given byte positions: what the dialog must write back.
QByteArray setupZWzoru(int dlugosc, std::initializer_list<std::pair<int, int>> slowa = {}) {
    QByteArray b(dlugosc, '\0');
    for (int i = 0; i < dlugosc; ++i) b[i] = char(i);
    for (const auto& [poz, w] : slowa) {
        b[poz] = char((w >> 8) & 0xFF);
        b[poz + 1] = char(w & 0xFF);
    }
    return b;
}

template <devsim::RodzajRejestratora R>
std::shared_ptr<devsim::Model> rejestrator() {
    auto m = std::make_shared<devsim::ModelRejestratory>();
    m->dodaj(1, R);
    m->zmien(1, [](devsim::Rejestrator& r) { r.setup = setupZWzoru(int(r.setup.size())); });
    return m;
}

std::shared_ptr<devsim::Model> przewodowe(devsim::RodzajPrzewodowy r) {
    auto m = std::make_shared<devsim::ModelPrzewodowe>();
    m->dodaj(1, r);
    return m;
}

// A KRD recorder whose parameter image (130 bytes at 0x0200) holds byte i at i.
std::shared_ptr<devsim::Model> krd() {
    auto m = std::make_shared<devsim::ModelKRD>();
    m->dodaj(1);
    m->zmien(1, [](devsim::RejestratorKRD& r) { r.pamiec.replace(0x0200, 130, setupZWzoru(130)); });
    return m;
}

// The KRD image written back: word 6 (the interval) low byte first, every other byte as read.
QByteArray obrazKRD() {
    QByteArray b = setupZWzoru(130);
    b[12] = char(15);
    b[13] = '\0';
    return b;
}

// The QVSA image written back, in the setup answer's places (word i at bytes 5 + 2i): the alarm limits
// in tenths (8.25 rounds to even) in words 12 and 13, the delay in 14 and 15 and, when it changed, the
// interval in word 51.
QByteArray obrazQVSA(bool zCzestotliwoscia) {
    QByteArray b = setupZWzoru(125, {{5 + 2 * 12, 82}, {5 + 2 * 13, -50}, {5 + 2 * 14, 5}, {5 + 2 * 15, 5}});
    if (zCzestotliwoscia) {
        b[5 + 2 * 51] = '\0';
        b[6 + 2 * 51] = char(15);
    }
    return b;
}

// The alarm table of a radio controller: newest sensor first, the sibling (channel 4) as stored and
// this row as edited, each with its slot, upper and lower temperature limit in tenths, upper and lower
// humidity (200 while that alarm is off) and its delay; the rest 0xFF.
QByteArray tabelaAlarmowRadiowej() {
    const QByteArray t = QByteArray::fromHex("0004" "0078" "ffec" "c8" "c8" "03"
                                             "0003" "0052" "ffce" "50" "1e" "05");
    return t + QByteArray(512 - t.size(), char(0xFF));
}

KodWynikuKomunikacji czytajSetupQVDL(TParamTrans t) {
    QByteArray o;
    return OdczytajSetupQVDLPonow(o, 1, t);
}
KodWynikuKomunikacji czytajSetupQVSA(TParamTrans t) {
    QByteArray o;
    return OdczytajSetupQVSAPonow(o, 1, t);
}
KodWynikuKomunikacji czytajSetupKRD(TParamTrans t) {
    QByteArray o;
    return OdczytajSetupKRDPonow(o, 1, t, true);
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
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapiszCzestVRTSPonow(QByteArray::fromHex("03e8000f"), 1, t); }}},
     true},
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
       }}},
     true},
    {"Fendral03", 9, 19, 1, 0,
     [] {
         auto m = std::make_shared<devsim::ModelPrzewodowe>();
         m->dodaj(1, devsim::RodzajPrzewodowy::Rejestrator3K);
         return m;
     },
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapisCzestotliwosci3KanalyPonow(15, 1, t); }}},
     true},
    // The interval of slot 3 lies in bytes 15 and 16 of the setup answer; the rest goes back as read.
    {"QVDL", 0, 3, 3, 0, rejestrator<devsim::RodzajRejestratora::QVDL>,
     {{krokCzestotliwosci, czytajSetupQVDL},
      {krokCzestotliwosci,
       [](TParamTrans t) { return ZapiszSetupQVDLPonow(setupZWzoru(136, {{2 * 3 + 9, 15}}), 1, t); }}}},
    // The interval and the changed limits go out in one image; the alarm step does not write it again.
    {"QVSA", 3, 9, 1, 0, rejestrator<devsim::RodzajRejestratora::QVSA>,
     {{krokCzestotliwosci, czytajSetupQVSA},
      {krokCzestotliwosci, [](TParamTrans t) { return ZapiszSetupQVSAPonow(obrazQVSA(true), 1, t); }}},
     true},
    {"QVSABezCzestotliwosci", 3, 9, 1, 0, rejestrator<devsim::RodzajRejestratora::QVSA>,
     {{setupQVSA, czytajSetupQVSA},
      {setupQVSA, [](TParamTrans t) { return ZapiszSetupQVSAPonow(obrazQVSA(false), 1, t); }}},
     true, true},
    // On the recorder's own bus: a read of the image and the three writes of the setup, each a command
    // frame and a data frame.
    {"KRD80", 4, 10, 2, 0, krd,
     {{krokCzestotliwosci, czytajSetupKRD},
      {krokCzestotliwosci, [](TParamTrans t) { return ZapiszSetupKRDPonow(obrazKRD(), 1, t, true); }}},
     true},
    // The radio controller keeps one alarm table for all its sensors, and no interval.
    {"VivoRadio", 1, 5, 3, 0, rodzina<devsim::ModelRadio, devsim::StanRadio>(),
     {{alarmy, [](TParamTrans t) { return ZapiszAlarmyCentralkiRadiowejPonow(tabelaAlarmowRadiowej(), 1, t); }}}},
    // A wireless door sensor of an Omnibloc: the recorder's interval for its slot, the radio name, the
    // recorder's alarm write and the radio configuration.
    {"OmniblocDrzwi", 12, 31, 70, 0, [] { return std::make_shared<devsim::ModelOmnibloc>(1); },
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapiszFreqOmniblocPonow(15, 69, 1, t); }},
      {nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaRadioOmniblocPonow("Chłodnia", 70, 1, t); }},
      {alarmy, [](TParamTrans t) { return ZapiszAlarmyOmniblocPonow(69, true, true, 5, 82, -50, 800, 300, 1, t); }},
      {radio, [](TParamTrans t) {
           return ZapiszKonfigRadioOmniblocPonow(70, konfigRadiowa + QByteArray::fromHex("0f00"), 1, t);
       }}}},
    // A radio input of a ZigBit controller has no radio configuration of its own.
    {"VivoVJWejscie", 8, 23, 4, 0, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(),
     {{nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaRadioPonow("Chłodnia", 4, 1, t); }},
      {alarmy, [](TParamTrans t) { return WyslijAlarmZigPonow(82, -50, 80, 30, 1, 1, 5, 4, 1, t); }}}},
    // No device keeps these settings: nothing goes out, the row is stored.
    {"FEROX0250", 5, 11, 1, 0, rejestrator<devsim::RodzajRejestratora::FEROX02>, {}},
    {"RNQ020", 7, 15, 1, 0, [] { return przewodowe(devsim::RodzajPrzewodowy::RNQ020); }, {}},
    {"FEROX70", 10, 20, 1, 0, rejestrator<devsim::RodzajRejestratora::FEROX70>, {}},
    // The remote recorder gets its settings as an outbox image, never over a line.
    {"OmniblocRemote", 13, 25, 3, 4711, [] { return std::make_shared<devsim::ModelOmnibloc>(1); }, {}},
};

// How a device fails one request: it stays silent, or its answer arrives damaged.
struct Usterka {
    const char* nazwa;
    bool cisza;
};
const Usterka usterki[] = {{"cisza", true}, {"uszkodzona odpowiedz", false}};

class WysylanieDoUrzadzenia : public StanowiskoCzujnika, public ::testing::WithParamInterface<Przypadek> {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        const Przypadek& p = GetParam();
        model_ = p.model();
        sim.ustawModel(model_);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, p.typCentralki, 1, p.nrSeryjny);
        czujniki();
    }
    // The edited row 5 and its sibling 6, as they stand before every OK.
    void czujniki() {
        const Przypadek& p = GetParam();
        sql("delete from czujniki");
        czujnik(5, p.typCzujnika, 2, p.kanal, 30, p.typCzujnika == 30 ? "2" : "", "4711");
        czujnik(6, p.typCzujnika, 2, p.typCzujnika == 30 ? p.kanal : p.kanal + 1, 30, p.typCzujnika == 30 ? "1" : "",
                "4711");
        // The sibling's limits: channel 1 of the PAVONA+ device.
        sql("update czujniki set alarm_t_aktywny = 1, alarm_h_aktywny = 0, alarm_t_min = -2, alarm_t_max = 12, "
            "alarm_h_min = 10, alarm_h_max = 90, czas_trwania_alarmu = 3 where nr_czujnika = 6");
    }

    // The user's changes: the interval (unless the case keeps it), the name (where the family keeps
    // names) and the limits.
    void edytuj(TFkonfigCzujnik& o) {
        if (!GetParam().bezCzestotliwosci) {
            o.EditCzest->setText("00:15");
            o.WyjscieZCzestotliwosci();
        }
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
    int minuty() const { return GetParam().bezCzestotliwosci ? 30 : 15; }

    // The requests each expected call puts on the line, and those of its fallback, against the same
    // device.
    struct Ramki {
        std::vector<QByteArray> wlasne, zapasowe;
    };
    std::vector<Ramki> oczekiwane() {
        std::vector<Ramki> ramki;
        TParamTrans t;
        t.port = 0;
        t.predkosc = 6;
        for (const Wywolanie& w : GetParam().wywolania) {
            Ramki r;
            sim.wyczyscOdebrane();
            EXPECT_EQ(w.wywolaj(t), 0) << w.krok.toStdString();
            r.wlasne = sim.odebrane();
            if (w.zapasowe) {
                sim.wyczyscOdebrane();
                EXPECT_EQ(w.zapasowe(t), 0) << w.krok.toStdString();
                r.zapasowe = sim.odebrane();
            }
            ramki.push_back(r);
        }
        return ramki;
    }
    static QStringList hex(const std::vector<QByteArray>& ramki) {
        QStringList w;
        for (const QByteArray& r : ramki) w << QString::fromLatin1(r.toHex(' '));
        return w;
    }
    // From now on the device fails each of these requests as the fault says.
    void psuj(const std::vector<QByteArray>& ramki, const Usterka& u = usterki[0]) {
        sim.wyczyscReguly();
        const std::shared_ptr<devsim::Model> model = model_;
        for (const QByteArray& r : ramki)
            sim.dodajRegule({[r](const QByteArray& z) { return z == r; }, [model, u](const QByteArray& z) {
                                 devsim::Odpowiedz o;
                                 if (!u.cisza)
                                     if (const auto dobra = model->odpowiedz(z)) o = *dobra;
                                 if (u.cisza || o.bajty.isEmpty())
                                     o.cisza = true;
                                 else
                                     o.zlyCRC = true;
                                 return o;
                             }});
    }
    void ucisz(const std::vector<QByteArray>& ramki) { psuj(ramki, usterki[0]); }

    const QString kolumny = "select nazwa, coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, "
                            "alarm_h_min, alarm_h_max, czas_trwania_alarmu, prealarm_t_aktywny, prealarm_t_max, "
                            "czas_trwania_deadalarmu from czujniki order by nr_czujnika";
    // The rows of `kolumny` after the device took the given step of edytuj's changes.
    QStringList przyjety(const QStringList& wiersze, const QString& krok) const {
        QStringList w = wiersze;
        const auto ustaw = [&](int wiersz, std::initializer_list<std::pair<int, const char*>> pola) {
            QStringList k = w[wiersz].split('/');
            for (const auto& [i, v] : pola) k[i] = QString::fromUtf8(v);
            w[wiersz] = k.join('/');
        };
        // An interval, in a write of its own or in the radio configuration, is the controller's (or the
        // PAVONA+ device's) for both rows.
        if (krok == krokCzestotliwosci || krok == radio)
            for (int i = 0; i < (GetParam().czestotliwoscCentralki ? 2 : 1); ++i) ustaw(i, {{1, "15"}});
        if (krok == nazwa) ustaw(0, {{0, "Chłodnia"}});
        if (krok == alarmy) ustaw(0, {{2, "1"}, {3, "-5"}, {4, "8.25"}, {5, "1"}, {6, "30"}, {7, "80"}, {8, "5"}});
        if (krok == prealarmy) ustaw(0, {{9, "1"}, {10, "6"}});
        if (krok == drugiProg) ustaw(0, {{11, "1"}});
        return w;
    }
    devsim::Symulator sim;
    std::shared_ptr<devsim::Model> model_;
};


TEST_P(WysylanieDoUrzadzenia, OkWysylaOczekiwaneRamkiIZapisujeWiersz) {
    TFkonfigCzujnik& o = otworz(5);
    edytuj(o);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(komunikaty_, QStringList{"Dane zostały poprawnie wysłane do centrali"});
    const QStringList wyslane = hex(sim.odebrane());
    QStringList wszystkie;
    for (const Ramki& r : oczekiwane()) wszystkie << hex(r.wlasne);
    EXPECT_EQ(wyslane, wszystkie);
    EXPECT_EQ(wiersze("select nazwa, coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_min, "
                      "alarm_h_max, czas_trwania_alarmu from czujniki where nr_czujnika = 5"),
              QStringList{QStringLiteral("Chłodnia/%1/1/-5/8.25/30/80/5").arg(minuty())});
    EXPECT_EQ(pole(6, "coilerejestracja"), QString::number(GetParam().czestotliwoscCentralki ? minuty() : 30));
}

TEST_P(WysylanieDoUrzadzenia, NieudanaKomendaNaKazdymKrokuZostawiaWierszJakUrzadzenieINazywaKrok) {
    const Przypadek& p = GetParam();
    const auto ramki = oczekiwane();
    const QStringList przed = wiersze(kolumny);
    for (size_t i = 0; i < ramki.size(); ++i) {
        const QString krok = p.wywolania[i].krok;
        // A later step's failure leaves in the row what the device took in the steps before.
        QStringList oczekiwany = przed;
        for (size_t k = 0; k < i; ++k)
            if (p.wywolania[k].krok != krok) oczekiwany = przyjety(oczekiwany, p.wywolania[k].krok);
        // Each request of the step fails in turn; a refused write fails its fallback too.
        for (size_t j = 0; j < ramki[i].wlasne.size(); ++j) {
            for (const Usterka& u : usterki) {
                SCOPED_TRACE(QStringLiteral("%1 request %2, %3").arg(krok).arg(j + 1).arg(u.nazwa).toStdString());
                std::vector<QByteArray> zepsute = ramki[i].zapasowe;
                zepsute.push_back(ramki[i].wlasne[j]);
                psuj(zepsute, u);
                komunikaty_.clear();
                TFkonfigCzujnik& o = otworz(5);
                edytuj(o);
                o.Button2Click();
                EXPECT_NE(o.result(), QDialog::Accepted);
                ASSERT_FALSE(komunikaty_.isEmpty());
                EXPECT_EQ(komunikaty_.last(), "UWAGA! Brak komunkacji z centralką\r\n" + krok);
                EXPECT_FALSE(komunikaty_.contains("Dane zostały poprawnie wysłane do centrali"));
                EXPECT_EQ(wiersze(kolumny), oczekiwany);
                EXPECT_EQ(zdarzenia(9), 0);
                czujniki();
            }
        }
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

// A remote recorder is reached through its outbox only: the OK that changed its sensor rebuilds the
// configuration image from the rows as stored; an OK without changes leaves the outbox alone.
class ZdalnyRejestrator : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        centralka(2, 13, 1, 4711);
        czujnik(5, 25, 2, 3);
    }
    const QString plik = sciezka("SENDBUF/00004711_CONFIG.roz");
};

TEST_F(ZdalnyRejestrator, OkBezZmianNieWystawiaObrazu) {
    TFkonfigCzujnik& o = otworz(5);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(plik));
}

TEST_F(ZdalnyRejestrator, ZmianaWystawiaObrazZZapisanegoWiersza) {
    TFkonfigCzujnik& o = otworz(5);
    czestotliwosc("00:15");
    o.EditNazwa->setText("Chłodnia");
    emit o.EditNazwa->textEdited(o.EditNazwa->text());
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // After the serial number, 64 bytes a slot: slot 3 at 128, its interval at 7 and its name, the
    // low byte of each character, at 16.
    ASSERT_GE(b.size(), 4 + 3 * 64);
    const QByteArray slot = b.mid(4 + 2 * 64, 64);
    EXPECT_EQ(slot.left(2), QByteArray::fromHex("0300"));
    EXPECT_EQ(int(uint8_t(slot[7])), 15);
    EXPECT_EQ(slot.mid(16, 8), QByteArray("Ch") + char(0x0142 & 0xFF) + "odnia");
}

// A radio controller keeps one alarm table for all its sensors. The OK sends it with this sensor as the
// dialog holds it and the others as stored, newest sensor first, only those with an alarm on: the
// table the controller window would build from the rows once this one is stored.
class TabelaAlarmowRadiowa : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        model_->dodaj(1);
        sim.ustawModel(model_);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, 1, 1);
        czujnik(5, 5, 2, 3);
        czujnik(6, 6, 2, 4);
    }
    QByteArray wyslana() const { return model_->stan(1).alarmy; }
    static QByteArray tabela(const char* wpisy) {
        const QByteArray t = QByteArray::fromHex(wpisy);
        return t + QByteArray(512 - t.size(), char(0xFF));
    }
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelRadio> model_ = std::make_shared<devsim::ModelRadio>();
};

TEST_F(TabelaAlarmowRadiowa, CzujnikBezAlarmowZnikaZTabeli) {
    TFkonfigCzujnik& o = otworz(5);
    o.Alarmy.T->click();  // off
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(wyslana(), tabela("0004" "0050" "ffce" "c8" "c8" "05"));
    EXPECT_EQ(wyslana(), dm_->TabelaAlarmowCentralkiRadiowej(2));
}

TEST_F(TabelaAlarmowRadiowa, NowyCzujnikJestPierwszy) {
    TFkonfigCzujnik& o = otworz(-1);
    o.EditNazwa->setText("Nowy");
    o.ComboTyp->setCurrentIndex(5);
    o.CheckPodlaczony->setChecked(true);
    o.SpinWCentralce->setValue(7);
    o.Alarmy.T->setChecked(true);
    o.Alarmy.H->setChecked(true);
    o.Alarmy.Tmin->setValue(-1);
    o.Alarmy.Tmax->setValue(4);
    o.Alarmy.Hmin->setValue(20);
    o.Alarmy.Hmax->setValue(70);
    o.Alarmy.czas->setValue(0);  // goes out as 1
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(wyslana(), tabela("0007" "0028" "fff6" "46" "14" "01"
                                "0004" "0050" "ffce" "c8" "c8" "05"
                                "0003" "0050" "ffce" "c8" "c8" "05"));
    EXPECT_EQ(wyslana(), dm_->TabelaAlarmowCentralkiRadiowej(2));
}

// The OK tells success only once the device and every write of the row took the settings: a row the
// database refuses, or a counter configuration it refuses, is named, the window stays open, and what
// the device took is in the row all the same.
class ZapisPoWysylce : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        sim.ustawModel(std::make_shared<devsim::ModelOmnibloc>(1));
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, 12, 1);
        czujnik(5, 25, 2, 3);
        sql("create exception ODMOWA_ZAPISU 'odmowa'");
    }
    devsim::Symulator sim;
};

TEST_F(ZapisPoWysylce, OdmowaBazyPoWysylceNieJestSukcesem) {
    sql("create trigger ODMOWA_CZUJNIKA for czujniki before update as begin "
        "if (new.NAZWA_D1 = 'odmowa') then exception ODMOWA_ZAPISU; end");
    TFkonfigCzujnik& o = otworz(5);
    o.Alarmy.Tmax->setValue(12);
    o.EditNazwaD1->setText("odmowa");
    o.Button2Click();
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_EQ(komunikaty_, QStringList{"Nie udało się zapisać zmian w bazie danych"});
    EXPECT_FALSE(sim.odebrane().empty());
    EXPECT_EQ(pole(5, "alarm_t_max"), "12") << "the device took it";
    EXPECT_EQ(zdarzenia(9), 0);
}

TEST_F(ZapisPoWysylce, OdmowaKonfiguracjiLicznikaNieJestSukcesem) {
    sql("update czujniki set typ_czujnika = 21 where nr_czujnika = 5");
    sql("create trigger ODMOWA_LICZNIKA for KONFIG_LICZNIK before insert as begin exception ODMOWA_ZAPISU; end");
    TFkonfigCzujnik& o = otworz(5);
    o.Button2Click();
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_EQ(komunikaty_, QStringList{"Nie udało się zapisać zmian w bazie danych"});
}

// "Konfiguruj licznik" of a radio counter: settings the device refused change neither the dialog's
// counter record nor, at the OK, the stored configuration; taken ones replace it at once.
class LicznikRadiowy : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        sim.ustawModel(radio);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, 8, 2);
        czujnik(5, 21, 2, 6);
        sql("insert into KONFIG_LICZNIK (NR_CZUJNIKA, PRZEL, JEDN_STALEJ, JEDN_WYSW) values (5, 2.5, 1, 2)");
        // The counter window: m3/imp and x.x m3/min, sent.
        UstawHakDialogow([](QDialog& d) {
            auto& o = dynamic_cast<Tfkonfiglicznikradio&>(d);
            o.ComboJednostkaStalej->setCurrentIndex(2);
            o.ComboWyswietlanie->setCurrentIndex(8);
            o.ButtonWyslij->click();
            return o.result();
        });
    }
    QStringList konfiguracja() { return wiersze("select PRZEL, JEDN_STALEJ, JEDN_WYSW from KONFIG_LICZNIK"); }
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelRadio> radio = std::make_shared<devsim::ModelRadio>();
};

TEST_F(LicznikRadiowy, OdrzuconeUstawieniaNieTrafiajaDoWiersza) {
    Ustawienia().timeoutStand = 60;  // nothing answers at the address
    TFkonfigCzujnik& o = otworz(5);
    o.KonfigurujLicznik();
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
    EXPECT_EQ(konfiguracja(), QStringList{"2.5/1/2"});
    komunikaty_.clear();
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(konfiguracja(), QStringList{"2.5/1/2"});
    EXPECT_EQ(pole(5, "jedn_temp"), "0");
}

TEST_F(LicznikRadiowy, PrzyjeteUstawieniaZastepujaKonfiguracje) {
    radio->dodaj(2);
    TFkonfigCzujnik& o = otworz(5);
    o.KonfigurujLicznik();
    EXPECT_EQ(komunikaty_, QStringList{"OK"});
    EXPECT_EQ(konfiguracja(), QStringList{"2.5/2/8"});
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(konfiguracja(), QStringList{"2.5/2/8"});
    EXPECT_EQ(pole(5, "jedn_temp"), "33");
}

// Every value the OK sends in a fixed-width field is checked against that field's range before any
// frame goes out: at the range's end it is sent and stored; one step past it the message names the
// field and its range, nothing is sent and the row stays as it was.
struct PrzypadekZakresu {
    const char* nazwa;
    int typCentralki, typCzujnika, kanal;
    std::function<std::shared_ptr<devsim::Model>()> model;
    std::function<void(TFkonfigCzujnik&, bool poza)> ustaw;
    const char* pole;
    double poza;
    double od, doWart;
    int miejsca;
    const char* kolumna;
    const char* zapisana;
};
void PrintTo(const PrzypadekZakresu& p, std::ostream* os) { *os << p.nazwa; }

std::function<void(TFkonfigCzujnik&, bool)> prog(QDoubleSpinBox* TFkonfigCzujnik::Progi::*pole,
                                                 TFkonfigCzujnik::Progi TFkonfigCzujnik::*strona, double w, double poza,
                                                 QCheckBox* TFkonfigCzujnik::Progi::*wlacznik = nullptr) {
    return [=](TFkonfigCzujnik& o, bool p) {
        if (wlacznik) ((o.*strona).*wlacznik)->setChecked(true);
        // Through another value, so that the edit counts as a change where the row holds it already.
        ((o.*strona).*pole)->setValue(w + 1);
        ((o.*strona).*pole)->setValue(p ? poza : w);
    };
}
std::function<void(TFkonfigCzujnik&, bool)> czas(int w, int poza) {
    return [=](TFkonfigCzujnik& o, bool p) { o.Alarmy.czas->setValue(p ? poza : w); };
}
using P = TFkonfigCzujnik::Progi;
using K = TFkonfigCzujnik;
constexpr double T16 = 3276.7;

const PrzypadekZakresu zakresy[] = {
    {"KlemposTemperaturaGorna", 2, 7, 3, rodzina<devsim::ModelKlempos, devsim::StanKlempos>(),
     prog(&P::Tmax, &K::Alarmy, T16, 3276.8), "Alarmy, alarm temperatury, próg górny", 3276.8, -3276.8, T16, 1,
     "alarm_t_max", "3276.7"},
    {"ZQWilgotnoscDolnaWDziesiatych", 6, 12, 2, rodzina<devsim::ModelZQ>(zq(false)),
     prog(&P::Hmin, &K::Alarmy, -3276.8, -3276.9), "Alarmy, alarm wilgotności, próg dolny", -3276.9, -3276.8, T16, 1,
     "alarm_h_min", "-3276.8"},
    {"OmniblocTemperaturaDolna", 12, 25, 3, [] { return std::make_shared<devsim::ModelOmnibloc>(1); },
     prog(&P::Tmin, &K::Alarmy, -3276.8, -3276.9), "Alarmy, alarm temperatury, próg dolny", -3276.9, -3276.8, T16, 1,
     "alarm_t_min", "-3276.8"},
    {"OmniblocCzasWJednymBajcie", 12, 25, 3, [] { return std::make_shared<devsim::ModelOmnibloc>(1); }, czas(255, 256),
     "Alarmy, czas trwania [min]", 256, 0, 255, 0, "czas_trwania_alarmu", "255"},
    {"VivoVJCzasWJednymBajcie", 8, 18, 4, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(), czas(255, 256),
     "Alarmy, czas trwania [min]", 256, 0, 255, 0, "czas_trwania_alarmu", "255"},
    // The ZigBit radio configuration carries the interval in one byte (4 hours and more count whole hours).
    {"VivoVJCzestotliwoscWJednymBajcie", 8, 18, 4, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(),
     [](TFkonfigCzujnik& o, bool p) { o.EditCzest->setText(p ? "05:00" : "04:00"); }, "Rejestracja co [min]", 300, 0,
     255, 0, "coilerejestracja", "240"},
    // The two-channel writes of a PAVONA+ device carry whole per cent in one byte, pre-alarms too.
    {"PavonaPrealarmWilgotnosc", 14, 30, 600, pavona, prog(&P::Hmax, &K::Prealarmy, 255, 256),
     "Prealarmy, alarm wilgotności, próg górny", 256, 0, 255, 0, "prealarm_h_max", "255"},
    {"PavonaDrugiProgWilgotnoscUjemna", 14, 30, 600, pavona, prog(&P::Hmin, &K::DeadAlarmy, 0, -1),
     "Alarm drugi próg, alarm wilgotności, próg dolny", -1, 0, 255, 0, "dead_alarm_h_min", "0"},
    // The radio controller's table: humidity in one byte while that alarm is on.
    {"CentralkaRadiowaWilgotnosc", 1, 5, 3, rodzina<devsim::ModelRadio, devsim::StanRadio>(),
     prog(&P::Hmax, &K::Alarmy, 255, 256, &P::H), "Alarmy, alarm wilgotności, próg górny", 256, 0, 255, 0,
     "alarm_h_max", "255"},
    // The QVSA setup image: the temperature limits in tenths.
    {"QVSATemperaturaGorna", 3, 9, 1, rejestrator<devsim::RodzajRejestratora::QVSA>,
     prog(&P::Tmax, &K::Alarmy, T16, 3276.8), "Alarmy, alarm temperatury, próg górny", 3276.8, -3276.8, T16, 1,
     "alarm_t_max", "3276.7"},
};

class ZakresyPol : public StanowiskoCzujnika, public ::testing::WithParamInterface<PrzypadekZakresu> {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        const PrzypadekZakresu& p = GetParam();
        sim.ustawModel(p.model());
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, p.typCentralki, 1, 0x1234);
        czujnik(5, p.typCzujnika, 2, p.kanal, 30, p.typCzujnika == 30 ? "2" : "", "4711");
    }
    devsim::Symulator sim;
};

TEST_P(ZakresyPol, PozaZakresemNicNieWysylaINieZapisuje) {
    const PrzypadekZakresu& p = GetParam();
    const QStringList przed = wiersze("select * from czujniki");
    TFkonfigCzujnik& o = otworz(5);
    p.ustaw(o, true);
    o.Button2Click();
    EXPECT_NE(o.result(), QDialog::Accepted);
    const QLocale l;
    EXPECT_EQ(komunikaty_, QStringList{QStringLiteral("%1: wartość %2 poza zakresem od %3 do %4. Nic nie wysłano.")
                                           .arg(QString::fromUtf8(p.pole), l.toString(p.poza, 'f', 2),
                                                l.toString(p.od, 'f', p.miejsca), l.toString(p.doWart, 'f', p.miejsca))});
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(wiersze("select * from czujniki"), przed);
}

TEST_P(ZakresyPol, NaKoncuZakresuWysylaIZapisuje) {
    const PrzypadekZakresu& p = GetParam();
    TFkonfigCzujnik& o = otworz(5);
    p.ustaw(o, false);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_FALSE(sim.odebrane().empty());
    EXPECT_EQ(pole(5, p.kolumna), p.zapisana);
}

INSTANTIATE_TEST_SUITE_P(Pola, ZakresyPol, ::testing::ValuesIn(zakresy),
                         [](const ::testing::TestParamInfo<PrzypadekZakresu>& i) { return std::string(i.param.nazwa); });

// A sensor on its own line chooses among the ports offered, a USB adapter's mapped name among them; the
// stored row writes that name's "[Porty]" line. Adapters that cannot be told apart are not offered,
// and the window says why.
class PortCzujnika : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        dev = sciezka("dev");
        ASSERT_TRUE(QDir().mkpath(dev + "/serial/by-id"));
        porty({});
        czujnik(5, 4, 0, 0);
    }
    void TearDown() override {
        UstawZrodloPortow(QString(), nullptr);
        StanowiskoCzujnika::TearDown();
    }
    QString adapter(const QString& nazwa) {
        QFile f(dev + "/" + nazwa);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    QStringList oferowane() const {
        QStringList w;
        for (int i = 0; i < okno->ComboCOM->count(); ++i) w << okno->ComboCOM->itemText(i);
        return w;
    }
    QString dev;
};

TEST_F(PortCzujnika, AdapterUSBMaPortZapisanyZWierszem) {
    const QString usb = adapter("ttyUSB0");
    ASSERT_TRUE(QFile::link("../../ttyUSB0", dev + "/serial/by-id/usb-FTDI-if00"));
    UstawZrodloPortow(dev, [usb] { return QStringList{usb}; });
    TFkonfigCzujnik& o = otworz(5);
    EXPECT_EQ(oferowane(), (QStringList{"COM5", "COM1"})) << "the adapter, then the row's own port";
    EXPECT_EQ(o.ComboCOM->currentText(), "COM1");
    o.ComboCOM->setCurrentIndex(0);
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(pole(5, "nr_portu"), "4");
    EXPECT_EQ(PlikIni(sciezka("ustawienia.ini")).czytajTekst("Porty", "COM5", QString()),
              dev + "/serial/by-id/usb-FTDI-if00");
}

TEST_F(PortCzujnika, NierozroznialneAdapteryNieSaOferowane) {
    const QString a = adapter("ttyUSB0"), b = adapter("ttyUSB1");
    UstawZrodloPortow(dev, [a, b] { return QStringList{a, b}; });
    otworz(5);
    EXPECT_EQ(oferowane(), QStringList{"COM1"});
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Nie można rozróżnić adapterów USB")) << komunikaty_[0].toStdString();
}

}  // namespace

// A network-client workstation talks to no device: the dialog's device buttons give the service
// windows' refusal instead of doing nothing.
class KlientSieciowyCzujnika : public StanowiskoCzujnika {};

TEST_F(KlientSieciowyCzujnika, PrzyciskiUrzadzeniaOdmawiajaJakOknaSerwisowe) {
    centralka(2, 1, 1);
    for (const auto& [nr, typ] : {std::pair{16, 16}, std::pair{17, 17}, std::pair{9, 9}}) {
        czujnik(nr, typ, 2, nr);
        TFkonfigCzujnik& o = otworz(nr, 2);
        for (QPushButton* b : {o.ButtonJednostka, o.ButtonKonfigLicznik, o.ButtonStanLicznika}) {
            komunikaty_.clear();
            b->click();
            EXPECT_EQ(komunikaty_, QStringList{DostepDoUrzadzen::TekstOdmowy()}) << b->text().toStdString();
        }
    }
}
