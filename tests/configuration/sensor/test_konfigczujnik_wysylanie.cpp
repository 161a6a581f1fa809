// The sensor dialog's OK against simulated devices, for a sensor of each controller type: the
// requests on the line are exactly those of the expected entry points with the expected arguments
// (scaled limits, channel, address, serial number, the edited setup images), in order, and the row is
// stored afterwards; types whose settings no device keeps send nothing. A device that does not answer
// one of those requests, or answers it damaged, ends the OK there: the row holds what the device took
// in the steps before and nothing else, the window stays open and the message names the step.

#include "stanowiskoczujnika.h"

#include "awariabazy.h"
#include "czasodpowiedzi.h"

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
#include "formatwyswietlania.h"
#include "plikini.h"
#include "portyurzadzen.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace {

// What a write that fails part-way leaves: the values the device holds by then, each as (row of
// `kolumny`, column, value), and what the failure message adds after the step's name.
struct Czesciowy {
    std::vector<std::tuple<int, int, QString>> pola;
    QString dopisek;
};

// One expected exchange: the step it belongs to, as the failure names it, and the entry point call.
struct Wywolanie {
    QString krok;
    std::function<KodWynikuKomunikacji(TParamTrans)> wywolaj;
    // The write the dialog falls back to when the device refuses this one.
    std::function<KodWynikuKomunikacji(TParamTrans)> zapasowe = {};
    // A write of several frames (or of several limit pages) whose request j (from 0) fails, silent
    // or damaged: what it leaves beyond the steps before.
    std::function<Czesciowy(size_t j, bool cisza)> czesciowy = {};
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

// The four frames of an Omnibloc wired sensor's alarm write: switches, delay, temperature limits,
// humidity limits. Those the device confirmed before request j are in the row (edytuj's values) and
// named in the message with the rest.
Czesciowy alarmyOmnibloc(size_t j, bool) {
    const QStringList czesci = {"włączenie alarmów", "czas trwania alarmu", "progi temperatury", "progi wilgotności"};
    Czesciowy c;
    if (j == 0) return c;
    c.dopisek = QStringLiteral("\r\nW urządzeniu zapisano: %1. Nie zapisano: %2.")
                    .arg(czesci.mid(0, int(j)).join(", "), czesci.mid(int(j)).join(", "));
    c.pola = {{0, 2, "1"}, {0, 5, "1"}};
    if (j >= 2) c.pola.push_back({0, 8, "5"});
    if (j >= 3) c.pola.insert(c.pola.end(), {{0, 3, "-5"}, {0, 4, "8.2"}});
    return c;
}

// The KRD setup write: a command and a data frame for each half of the image, then the control
// byte. After a failure the dialog reads the interval back: the new one once the first data frame
// reached the recorder (a damaged answer comes after the recorder took the frame), else its old 30.
Czesciowy setupKRD(size_t j, bool cisza) {
    const bool nowa = cisza ? j >= 2 : j >= 1;
    Czesciowy c;
    if (nowa) c.pola = {{0, 1, "15"}, {1, 1, "15"}};
    c.dopisek = QStringLiteral("\r\nRejestrator ma teraz rejestrację co %1 min.").arg(nowa ? 15 : 30);
    return c;
}

// The limit pages of a PAVONA PLUS device go in three writes: a later one's failure names the pages
// the device holds.
std::function<Czesciowy(size_t, bool)> stronyPavony(int przyjete) {
    return [przyjete](size_t, bool) {
        const QStringList strony = {"progi alarmowe", "progi prealarmowe", "progi drugiego progu alarmowego"};
        return Czesciowy{{}, QStringLiteral("\r\nW urządzeniu zapisano: %1. Nie zapisano: %2.")
                                 .arg(strony.mid(0, przyjete).join(", "), strony.mid(przyjete).join(", "))};
    };
}

// Limits of the edits below as the devices get them: temperature in tenths (8.25 rounds to even),
// humidity in tenths or in whole per cent by family; the radio configuration carries all four in
// tenths.
const QByteArray konfigRadiowa = QByteArray::fromHex("0052ffce0320012c");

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

// A KRD recorder whose parameter image (130 bytes at 0x0200) holds byte i at i, but for word 6 (low
// byte first): the interval of 30 minutes that the row holds.
std::shared_ptr<devsim::Model> krd() {
    auto m = std::make_shared<devsim::ModelKRD>();
    m->dodaj(1);
    m->zmien(1, [](devsim::RejestratorKRD& r) { r.pamiec.replace(0x0200, 130, setupZWzoru(130, {{12, 30 << 8}})); });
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
      {alarmy, [](TParamTrans t) { return ZapiszAlarmyOmniblocPonow(2, true, true, 5, 82, -50, 800, 300, 1, t); }, {},
       alarmyOmnibloc}}},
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
      {prealarmy,
       [](TParamTrans t) { return WyslijPreAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 60, -10, 0, 0, 1, 0, 2, 600, 1, t); },
       {}, stronyPavony(1)},
      {drugiProg,
       [](TParamTrans t) { return WyslijDeadAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 600, 1, t); },
       {}, stronyPavony(2)},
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
      {krokCzestotliwosci, [](TParamTrans t) { return ZapiszSetupKRDPonow(obrazKRD(), 1, t, true); }, {}, setupKRD}},
     true},
    // The radio controller keeps one alarm table for all its sensors, and no interval.
    {"VivoRadio", 1, 5, 3, 0, rodzina<devsim::ModelRadio, devsim::StanRadio>(),
     {{alarmy, [](TParamTrans t) { return ZapiszAlarmyCentralkiRadiowejPonow(tabelaAlarmowRadiowej(), 1, t); }}}},
    // A wireless door sensor of an Omnibloc: the recorder's interval for its slot, the radio name, the
    // recorder's alarm write and the radio configuration.
    {"OmniblocDrzwi", 12, 31, 70, 0, [] { return std::make_shared<devsim::ModelOmnibloc>(1); },
     {{krokCzestotliwosci, [](TParamTrans t) { return ZapiszFreqOmniblocPonow(15, 69, 1, t); }},
      {nazwa, [](TParamTrans t) { return WyslijNazweCzujnikaRadioOmniblocPonow("Chłodnia", 70, 1, t); }},
      {alarmy, [](TParamTrans t) { return ZapiszAlarmyOmniblocPonow(69, true, true, 5, 82, -50, 800, 300, 1, t); }, {},
       alarmyOmnibloc},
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
        // The limits as the device keeps them: 8.25 in tenths is 8.2.
        if (krok == alarmy) ustaw(0, {{2, "1"}, {3, "-5"}, {4, "8.2"}, {5, "1"}, {6, "30"}, {7, "80"}, {8, "5"}});
        if (krok == prealarmy) ustaw(0, {{9, "1"}, {10, "6"}});
        if (krok == drugiProg) ustaw(0, {{11, "1"}});
        return w;
    }
    devsim::Symulator sim;
    std::shared_ptr<devsim::Model> model_;
};


TEST_P(WysylanieDoUrzadzenia, OkWysylaOczekiwaneRamkiIZapisujeWiersz) {
    // Limits that reach a device are stored as it keeps them (8.25 in tenths is 8.2); where no device
    // keeps them, as typed. The QVSA setup carries them with the interval.
    const Przypadek& p = GetParam();
    const bool limityWUrzadzeniu =
        p.typCentralki == 3 || std::any_of(p.wywolania.begin(), p.wywolania.end(), [](const Wywolanie& w) {
            return w.krok == alarmy || w.krok == radio;
        });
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
              QStringList{QStringLiteral("Chłodnia/%1/1/-5/%2/30/80/5").arg(minuty()).arg(limityWUrzadzeniu ? "8.2" : "8.25")});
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
                // A device as it stood before the OK: what it holds afterwards is this OK's doing.
                model_ = p.model();
                sim.ustawModel(model_);
                psuj(zepsute, u);
                komunikaty_.clear();
                // A write that fails part-way leaves in the row what the device holds, and says so.
                const Czesciowy czesc = p.wywolania[i].czesciowy ? p.wywolania[i].czesciowy(j, u.cisza) : Czesciowy{};
                QStringList wiersz = oczekiwany;
                for (const auto& [w, k, v] : czesc.pola) {
                    QStringList pola = wiersz[w].split('/');
                    pola[k] = v;
                    wiersz[w] = pola.join('/');
                }
                TFkonfigCzujnik& o = otworz(5);
                edytuj(o);
                o.Button2Click();
                EXPECT_NE(o.result(), QDialog::Accepted);
                ASSERT_FALSE(komunikaty_.isEmpty());
                EXPECT_EQ(komunikaty_.last(), "UWAGA! Brak komunkacji z centralką\r\n" + krok + czesc.dopisek);
                EXPECT_FALSE(komunikaty_.contains("Dane zostały poprawnie wysłane do centrali"));
                EXPECT_EQ(wiersze(kolumny), wiersz);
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
    EXPECT_EQ(pole(5, "alarm_t_max"), "8.2");
}

INSTANTIATE_TEST_SUITE_P(Rodziny, WysylanieDoUrzadzenia, ::testing::ValuesIn(przypadki),
                         [](const ::testing::TestParamInfo<Przypadek>& i) { return std::string(i.param.nazwa); });

// Each limit write of a PAVONA PLUS device carries both channels. With the database lost as the OK
// reads the other channel's row, zeros for that channel would wipe its limits in the device: nothing
// goes out, the window says why and keeps what the user entered, and the same OK, once the database is
// back, sends the other channel as stored.
class DrugiKanalPavony : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        model_ = std::make_shared<devsim::ModelPavonaPlus>(1, 333);
        model_->zmien([&](devsim::StanPavonaPlus& s) {
            for (const uint8_t strona : {'a', 'b', 'c'}) s.czujniki[600].limity[strona] = wUrzadzeniu;
        });
        sim.ustawModel(model_);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, 14, 1);
        // Row 5 is channel 2 of the device, row 6 its channel 1.
        czujnik(5, 30, 2, 600, 30, "2", "4711");
        czujnik(6, 30, 2, 600, 30, "1", "4711");
        sql("update czujniki set alarm_t_aktywny = 1, alarm_h_aktywny = 0, alarm_t_min = -2, alarm_t_max = 12, "
            "alarm_h_min = 10, alarm_h_max = 90, czas_trwania_alarmu = 3 where nr_czujnika = 6");
    }
    const QByteArray wUrzadzeniu = QByteArray(18, char(0x11));
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPavonaPlus> model_;
};

TEST_F(DrugiKanalPavony, BazaUtraconaPrzyOdczycieDrugiegoKanaluNicNieWysyla) {
    TFkonfigCzujnik& o = otworz(5);
    o.Alarmy.Tmin->setValue(-5);
    o.Alarmy.Tmax->setValue(8.25);
    o.Alarmy.H->setChecked(true);
    o.Alarmy.Hmin->setValue(30);
    o.Alarmy.Hmax->setValue(80);
    const QString plikBazy = sciezka(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    sim.wyczyscOdebrane();
    o.Button2Click();
    const bool wlaczona = awariabazy::WlaczBaze(plikBazy, &wyjscie);
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_TRUE(sim.odebrane().empty()) << "nothing at all was sent";
    for (const uint8_t strona : {'a', 'b', 'c'}) EXPECT_EQ(model_->stan().czujniki.at(600).limity.at(strona), wUrzadzeniu);
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith(TekstDrugiegoKanaluNieodczytanego(QString()).section('(', 0, 0)))
        << komunikaty_[0].toStdString();
    EXPECT_GT(komunikaty_[0].size(), TekstDrugiegoKanaluNieodczytanego(QString()).size()) << "the reason is given";
    EXPECT_EQ(o.Alarmy.Tmin->value(), -5);
    EXPECT_EQ(o.Alarmy.Tmax->value(), 8.25);
    EXPECT_TRUE(o.Alarmy.H->isChecked());
    EXPECT_EQ(o.Alarmy.Hmin->value(), 30);
    EXPECT_EQ(o.Alarmy.Hmax->value(), 80);

    ASSERT_TRUE(wlaczona) << wyjscie.toStdString();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_EQ(pole(5, "alarm_t_max"), "8") << "the row unchanged";
    komunikaty_.clear();
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    // Channel 1 (row 6) as stored, channel 2 as edited; the same write the simulator takes from the
    // entry point itself.
    const QByteArray przyjete = model_->stan().czujniki.at(600).limity.at('c');
    TParamTrans t;
    t.port = 0;
    t.predkosc = 6;
    ASSERT_EQ(WyslijAlarmPavonaPonow(120, -20, 90, 10, 1, 0, 3, 82, -50, 80, 30, 1, 1, 5, 600, 1, t), 0);
    EXPECT_EQ(przyjete, model_->stan().czujniki.at(600).limity.at('c'));
    EXPECT_NE(przyjete, wUrzadzeniu);
}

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

// The database lost just as the OK reads the other sensors' rows for the table: a table of this sensor
// alone would wipe their limits in the controller, so nothing goes out (the controller keeps its
// table), the window says the table could not be read and stays open with what the user entered, and
// the same OK sends it once the database is back.
TEST_F(TabelaAlarmowRadiowa, BazaUtraconaPrzyOdczycieTabeliNicNieWysyla) {
    const QByteArray wCentralce = tabela("0009" "0001" "0002" "03" "04" "05");
    model_->zmien(1, [&](devsim::StanRadio& s) { s.alarmy = wCentralce; });
    TFkonfigCzujnik& o = otworz(5);
    o.Alarmy.Tmin->setValue(-3);
    o.Alarmy.Tmax->setValue(6.5);
    o.Alarmy.H->setChecked(true);
    o.Alarmy.Hmin->setValue(25);
    o.Alarmy.Hmax->setValue(75);
    o.Alarmy.czas->setValue(9);
    const QString plikBazy = sciezka(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    o.Button2Click();
    const bool wlaczona = awariabazy::WlaczBaze(plikBazy, &wyjscie);
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_TRUE(sim.odebrane().empty()) << "nothing at all was sent";
    EXPECT_EQ(wyslana(), wCentralce);
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith(TekstTabeliAlarmowNieodczytanej(QString()).section('(', 0, 0)))
        << komunikaty_[0].toStdString();
    EXPECT_EQ(o.Alarmy.Tmin->value(), -3);
    EXPECT_EQ(o.Alarmy.Tmax->value(), 6.5);
    EXPECT_TRUE(o.Alarmy.T->isChecked());
    EXPECT_TRUE(o.Alarmy.H->isChecked());
    EXPECT_EQ(o.Alarmy.Hmin->value(), 25);
    EXPECT_EQ(o.Alarmy.Hmax->value(), 75);
    EXPECT_EQ(o.Alarmy.czas->value(), 9);

    // The database back, the data module attached again as the program's outage handling does.
    ASSERT_TRUE(wlaczona) << wyjscie.toStdString();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_EQ(pole(5, "alarm_t_min"), "-5") << "the row unchanged";
    komunikaty_.clear();
    o.Button2Click();
    ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(wyslana(), tabela("0004" "0050" "ffce" "c8" "c8" "05" "0003" "0041" "ffe2" "4b" "19" "09"));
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
// A radio counter (sensor 5 at position 6) of a ZigBit controller at address 2, stored with 2.5 l/imp.
class StanowiskoLicznikaRadiowego : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        sim.ustawModel(radio);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, 8, 2);
        czujnik(5, 21, 2, 6);
        sql("insert into KONFIG_LICZNIK (NR_CZUJNIKA, PRZEL, JEDN_STALEJ, JEDN_WYSW) values (5, 2.5, 1, 2)");
    }
    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelRadio> radio = std::make_shared<devsim::ModelRadio>();
};

class LicznikRadiowy : public StanowiskoLicznikaRadiowego {
protected:
    void SetUp() override {
        StanowiskoLicznikaRadiowego::SetUp();
        if (HasFatalFailure()) return;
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

// The counter's frames carry its position in two bytes: at the field's end the counter window opens
// and its requests go out; one past it "Konfiguruj licznik" names the position and its range, no
// window opens, nothing goes on the line and the stored configuration stays.
TEST_F(LicznikRadiowy, PozycjaPozaPolemRamkiNieOtwieraKonfiguracji) {
    radio->dodaj(2);
    int okna = 0;
    UstawHakDialogow([&okna](QDialog& d) {
        auto& o = dynamic_cast<Tfkonfiglicznikradio&>(d);
        ++okna;
        o.ButtonWyslij->click();
        return o.result();
    });
    const struct {
        int pozycja;
        bool wysylane;
    } przypadki[] = {{65535, true}, {65536, false}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pozycja);
        okna = 0;
        komunikaty_.clear();
        sim.wyczyscOdebrane();
        TFkonfigCzujnik& o = otworz(5);
        o.SpinWCentralce->setValue(p.pozycja);
        sim.wyczyscOdebrane();
        o.KonfigurujLicznik();
        EXPECT_EQ(okna, p.wysylane ? 1 : 0);
        EXPECT_EQ(sim.odebrane().empty(), !p.wysylane);
        if (!p.wysylane) {
            EXPECT_EQ(komunikaty_, QStringList{"Pozycja w centralce: wartość 65536 poza zakresem od 0 do 65535. "
                                               "Nic nie wysłano."});
            EXPECT_EQ(konfiguracja(), QStringList{"2.5/1/2"});
        }
    }
}

// Every value the OK sends in a fixed-width field is checked against that field's range before any
// frame goes out: at the range's end it is sent and stored; one step past it the message names the
// field and its range, nothing is sent and the row stays as it was. A value with more places than the
// field keeps goes out rounded as the frame rounds it (halves to even) and the row takes it so, so
// that the row and the device hold one number. Each case checks the requests on the line, the row and
// the messages.
enum class Ostrzezenie { Nie, OdCzterechGodzin, PrzyCzterechGodzinach };

struct PrzypadekZakresu {
    const char* nazwa;
    int typCentralki, typCzujnika, kanal;
    std::function<std::shared_ptr<devsim::Model>()> model;
    // Types the value into its edit.
    std::function<void(TFkonfigCzujnik&, double)> ustaw;
    const char* pole;
    double od, doWart;
    int miejsca;
    // The value at the range's end and one step past it (NaN where the edit cannot reach the field's
    // end), and one with more places than the field keeps (NaN where the edit keeps no more); the
    // device's number for the first and the last.
    double naGranicy, poza, dokladniej;
    int urzadzenieNaGranicy, urzadzenieDokladniej;
    const char* kolumna;
    const char* zapisanaNaGranicy;
    const char* zapisanaDokladniej;
    // The requests the OK sends when the device gets the number.
    std::function<void(TParamTrans, int)> ramki;
    Ostrzezenie ostrzezenie = Ostrzezenie::Nie;
};
void PrintTo(const PrzypadekZakresu& p, std::ostream* os) { *os << p.nazwa; }

// The refusal of a value outside its field, as the dialog words it.
QString odmowaPola(const char* pole, double wartosc, double od, double doWart, int miejsca, const char* skutek) {
    using FormatWyswietlania::liczba;
    return QStringLiteral("%1: wartość %2 poza zakresem od %3 do %4. %5")
        .arg(QString::fromUtf8(pole), liczba(wartosc, 2), liczba(od, miejsca), liczba(doWart, miejsca),
             QString::fromUtf8(skutek));
}

using P = TFkonfigCzujnik::Progi;
using K = TFkonfigCzujnik;
std::function<void(TFkonfigCzujnik&, double)> prog(QDoubleSpinBox* P::*pole, P K::*strona,
                                                   QCheckBox* P::*wlacznik = nullptr) {
    return [=](TFkonfigCzujnik& o, double w) {
        if (wlacznik) ((o.*strona).*wlacznik)->setChecked(true);
        // Through another value, so that the edit counts as a change where the row holds it already.
        ((o.*strona).*pole)->setValue(w + 1);
        ((o.*strona).*pole)->setValue(w);
    };
}
void czas(TFkonfigCzujnik& o, double w) { o.Alarmy.czas->setValue(int(w)); }
// The interval in minutes, typed as "HH:MM" and left.
void minuty(TFkonfigCzujnik& o, double w) {
    const int m = int(w);
    o.EditCzest->setText(QStringLiteral("%1:%2").arg(m / 60, 2, 10, QChar('0')).arg(m % 60, 2, 10, QChar('0')));
    o.WyjscieZCzestotliwosci();
}

// The limits of the stored row (8, -5, 80, 30) in tenths, as a radio configuration carries them, with
// the interval after them: one byte and 0x01 in the ZigBit form, low byte first in the Omnibloc form.
QByteArray konfiguracja(int hmax10, int minuty, bool zigbit) {
    QByteArray k = QByteArray::fromHex("0050ffce");
    k.append(char((hmax10 >> 8) & 0xFF)).append(char(hmax10 & 0xFF)).append(QByteArray::fromHex("012c"));
    k.append(char(minuty & 0xFF));
    k.append(zigbit ? char(0x01) : char((minuty >> 8) & 0xFF));
    return k;
}

// The three limit writes of a PAVONA PLUS device after a change of one page: channel 1 without a
// sibling row all zero, channel 2 the row (alarms on for temperature, pre-alarms and second thresholds
// not stored, so zero) with the page's humidity limit replaced.
void limityPavony(TParamTrans t, int prealarmHmax, int drugiHmin) {
    WyslijAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 80, -50, 80, 30, 1, 0, 5, 600, 1, t);
    WyslijPreAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, prealarmHmax, 0, 0, 0, 0, 600, 1, t);
    WyslijDeadAlarmPavonaPonow(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, drugiHmin, 0, 0, 0, 600, 1, t);
}

constexpr double T16 = 3276.7;
constexpr double BRAK = std::numeric_limits<double>::quiet_NaN();
const char* const temperaturaDolna = "Alarmy, alarm temperatury, próg dolny";
const char* const temperaturaGorna = "Alarmy, alarm temperatury, próg górny";
const char* const wilgotnoscDolna = "Alarmy, alarm wilgotności, próg dolny";
const char* const wilgotnoscGorna = "Alarmy, alarm wilgotności, próg górny";
const char* const czasTrwania = "Alarmy, czas trwania [min]";
const char* const rejestracja = "Rejestracja co [min]";

std::shared_ptr<devsim::Model> omnibloc() { return std::make_shared<devsim::ModelOmnibloc>(1); }

const PrzypadekZakresu zakresy[] = {
    {"KlemposTemperaturaGorna", 2, 7, 3, rodzina<devsim::ModelKlempos, devsim::StanKlempos>(), prog(&P::Tmax, &K::Alarmy),
     temperaturaGorna, -3276.8, T16, 1, T16, 3276.8, 3276.74, 32767, 32767, "alarm_t_max", "3276.7", "3276.7",
     [](TParamTrans t, int v) { WyslijAlarmKlemposPonow(v, -50, 800, 300, 1, 0, 5, 3, 1, t); }},
    {"KlemposWilgotnoscDolna", 2, 7, 3, rodzina<devsim::ModelKlempos, devsim::StanKlempos>(), prog(&P::Hmin, &K::Alarmy),
     wilgotnoscDolna, -3276.8, T16, 1, -3276.8, -3276.9, 30.25, -32768, 302, "alarm_h_min", "-3276.8", "30.2",
     [](TParamTrans t, int v) { WyslijAlarmKlemposPonow(80, -50, 800, v, 1, 0, 5, 3, 1, t); }},
    // -2.25 goes out as ff ea (-2.2).
    {"ZQTemperaturaDolna", 6, 12, 2, rodzina<devsim::ModelZQ>(zq(false)), prog(&P::Tmin, &K::Alarmy), temperaturaDolna,
     -3276.8, T16, 1, -3276.8, -3276.9, -2.25, -32768, -22, "alarm_t_min", "-3276.8", "-2.2",
     [](TParamTrans t, int v) { WyslijAlarmZQPonow(80, v, 800, 300, 1, 0, 5, 2, 1, 0x1234, t); }},
    {"ZQWilgotnoscDolnaWDziesiatych", 6, 12, 2, rodzina<devsim::ModelZQ>(zq(false)), prog(&P::Hmin, &K::Alarmy),
     wilgotnoscDolna, -3276.8, T16, 1, -3276.8, -3276.9, 30.25, -32768, 302, "alarm_h_min", "-3276.8", "30.2",
     [](TParamTrans t, int v) { WyslijAlarmZQPonow(80, -50, 800, v, 1, 0, 5, 2, 1, 0x1234, t); }},
    {"OmniblocTemperaturaDolna", 12, 25, 3, omnibloc, prog(&P::Tmin, &K::Alarmy), temperaturaDolna, -3276.8, T16, 1,
     -3276.8, -3276.9, -3276.85, -32768, -32768, "alarm_t_min", "-3276.8", "-3276.8",
     [](TParamTrans t, int v) { ZapiszAlarmyOmniblocPonow(2, true, false, 5, 80, v, 800, 300, 1, t); }},
    {"OmniblocWilgotnoscGorna", 12, 25, 3, omnibloc, prog(&P::Hmax, &K::Alarmy), wilgotnoscGorna, -3276.8, T16, 1, T16,
     3276.8, 80.25, 32767, 802, "alarm_h_max", "3276.7", "80.2",
     [](TParamTrans t, int v) { ZapiszAlarmyOmniblocPonow(2, true, false, 5, 80, -50, v, 300, 1, t); }},
    {"OmniblocCzasWJednymBajcie", 12, 25, 3, omnibloc, czas, czasTrwania, 0, 255, 0, 255, 256, BRAK, 255, 0,
     "czas_trwania_alarmu", "255", nullptr,
     [](TParamTrans t, int v) { ZapiszAlarmyOmniblocPonow(2, true, false, v, 80, -50, 800, 300, 1, t); }},
    // The recorder counts a wired sensor's interval to 4 hours; 04:30 becomes 04:00 on leaving the edit.
    {"OmniblocCzestotliwosc", 12, 25, 3, omnibloc, minuty, rejestracja, 0, 240, 0, 240, 300, 270, 240, 240,
     "coilerejestracja", "240", "240", [](TParamTrans t, int v) { ZapiszFreqOmniblocPonow(v, 2, 1, t); },
     Ostrzezenie::PrzyCzterechGodzinach},
    // A radio sensor of an Omnibloc: humidity in whole per cent, the interval in its radio configuration.
    {"OmniblocRadiowyWilgotnosc", 12, 28, 70, omnibloc, prog(&P::Hmax, &K::Alarmy), wilgotnoscGorna, -32768, 32767, 0,
     BRAK, BRAK, 81.5, 0, 82, "alarm_h_max", nullptr, "82",
     [](TParamTrans t, int v) { WyslijAlarmOmniblocRadioPonow(80, -50, v, 30, 1, 0, 5, 70, 1, t); }},
    {"OmniblocRadiowyCzestotliwosc", 12, 28, 70, omnibloc, minuty, rejestracja, 0, 240, 0, 240, 300, 270, 240, 240,
     "coilerejestracja", "240", "240",
     [](TParamTrans t, int v) { ZapiszKonfigRadioOmniblocPonow(70, konfiguracja(800, v, false), 1, t); },
     Ostrzezenie::PrzyCzterechGodzinach},
    // The two-channel writes of a PAVONA+ device carry whole per cent in one byte, pre-alarms too.
    {"PavonaPrealarmWilgotnosc", 14, 30, 600, pavona, prog(&P::Hmax, &K::Prealarmy),
     "Prealarmy, alarm wilgotności, próg górny", 0, 255, 0, 255, 256, 81.5, 255, 82, "prealarm_h_max", "255", "82",
     [](TParamTrans t, int v) { limityPavony(t, v, 0); }},
    {"PavonaDrugiProgWilgotnoscUjemna", 14, 30, 600, pavona, prog(&P::Hmin, &K::DeadAlarmy),
     "Alarm drugi próg, alarm wilgotności, próg dolny", 0, 255, 0, 0, -1, BRAK, 0, 0, "dead_alarm_h_min", "0", nullptr,
     [](TParamTrans t, int v) { limityPavony(t, 0, v); }},
    {"PavonaCzestotliwosc", 14, 30, 600, pavona, minuty, rejestracja, 0, 240, 0, 240, 300, 270, 240, 240,
     "coilerejestracja", "240", "240",
     [](TParamTrans t, int v) { ZapiszKonfigRadioOmniblocPonow(600, konfiguracja(800, v, false), 1, t); },
     Ostrzezenie::PrzyCzterechGodzinach},
    // A ZigBit sensor: its alarm write (humidity in whole per cent, the delay in one byte), then its
    // radio configuration (the limits in tenths, the interval in one byte).
    {"VivoVJCzasWJednymBajcie", 8, 18, 4, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(), czas, czasTrwania, 0, 255, 0,
     255, 256, BRAK, 255, 0, "czas_trwania_alarmu", "255", nullptr,
     [](TParamTrans t, int v) {
         WyslijAlarmZigPonow(80, -50, 80, 30, 1, 0, v, 4, 1, t);
         ZapiszKonfigZIGBEEPonow(4, konfiguracja(800, 30, true), 1, t);
     }},
    {"VivoVJCzestotliwoscWJednymBajcie", 8, 18, 4, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(), minuty,
     rejestracja, 0, 255, 0, 240, 300, 270, 240, 240, "coilerejestracja", "240", "240",
     [](TParamTrans t, int v) { ZapiszKonfigZIGBEEPonow(4, konfiguracja(800, v, true), 1, t); },
     Ostrzezenie::OdCzterechGodzin},
    // Humidity taken in whole per cent goes on into the configuration's tenths, whose end it must fit.
    {"VivoVJWilgotnoscGorna", 8, 18, 4, rodzina<devsim::ModelZigBit, devsim::StanZigBit>(), prog(&P::Hmax, &K::Alarmy),
     wilgotnoscGorna, -3276.8, T16, 1, 3276, 3277, 81.5, 3276, 82, "alarm_h_max", "3276", "82",
     [](TParamTrans t, int v) {
         WyslijAlarmZigPonow(80, -50, v, 30, 1, 0, 5, 4, 1, t);
         ZapiszKonfigZIGBEEPonow(4, konfiguracja(v * 10, 30, true), 1, t);
     }},
    // The radio controller's table: humidity in one byte while that alarm is on.
    {"CentralkaRadiowaWilgotnosc", 1, 5, 3, rodzina<devsim::ModelRadio, devsim::StanRadio>(),
     prog(&P::Hmax, &K::Alarmy, &P::H), wilgotnoscGorna, 0, 255, 0, 255, 256, 81.5, 255, 82, "alarm_h_max", "255", "82",
     [](TParamTrans t, int v) {
         QByteArray wpis = QByteArray::fromHex("0003" "0050" "ffce");
         wpis.append(char(v)).append(QByteArray::fromHex("1e" "05"));
         ZapiszAlarmyCentralkiRadiowejPonow(wpis + QByteArray(512 - wpis.size(), char(0xFF)), 1, t);
     }},
    // The QVSA setup image: the temperature limits in tenths, read and written back.
    {"QVSATemperaturaGorna", 3, 9, 1, rejestrator<devsim::RodzajRejestratora::QVSA>, prog(&P::Tmax, &K::Alarmy),
     temperaturaGorna, -3276.8, T16, 1, T16, 3276.8, 8.25, 32767, 82, "alarm_t_max", "3276.7", "8.2",
     [](TParamTrans t, int v) {
         czytajSetupQVSA(t);
         ZapiszSetupQVSAPonow(setupZWzoru(125, {{5 + 2 * 12, v}, {5 + 2 * 13, -50}, {5 + 2 * 14, 5}, {5 + 2 * 15, 5}}), 1,
                              t);
     }},
};

QStringList hexRamek(const std::vector<QByteArray>& ramki) {
    QStringList w;
    for (const QByteArray& r : ramki) w << QString::fromLatin1(r.toHex(' '));
    return w;
}

class ZakresyPol : public StanowiskoCzujnika, public ::testing::WithParamInterface<PrzypadekZakresu> {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        const PrzypadekZakresu& p = GetParam();
        sim.ustawModel(p.model());
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, p.typCentralki, 1, 0x1234);
        wiersz();
    }
    void wiersz() {
        const PrzypadekZakresu& p = GetParam();
        sql("delete from czujniki");
        czujnik(5, p.typCzujnika, 2, p.kanal, 30, p.typCzujnika == 30 ? "2" : "", "4711");
    }
    // The interval edit's warning of whole hours, where the family keeps it for the typed minutes.
    QStringList ostrzezenia(double wartosc) const {
        const PrzypadekZakresu& p = GetParam();
        const int godziny = int(wartosc) / 60;
        if (p.ostrzezenie == Ostrzezenie::Nie || godziny < 4 ||
            (p.ostrzezenie == Ostrzezenie::PrzyCzterechGodzinach && godziny > 4))
            return {};
        return {"UWAGA! Częstotliwość powyżej 4 godz. będzie przetwarzana z rozdzielczością 1 godz."};
    }
    devsim::Symulator sim;
};

TEST_P(ZakresyPol, PozaZakresemNicNieWysylaINieZapisuje) {
    const PrzypadekZakresu& p = GetParam();
    if (std::isnan(p.poza)) GTEST_SKIP() << "the edit does not reach the field's end";
    const QStringList przed = wiersze("select * from czujniki");
    TFkonfigCzujnik& o = otworz(5);
    p.ustaw(o, p.poza);
    o.Button2Click();
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_EQ(komunikaty_, ostrzezenia(p.poza) +
                               QStringList{odmowaPola(p.pole, p.poza, p.od, p.doWart, p.miejsca, "Nic nie wysłano.")});
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(wiersze("select * from czujniki"), przed);
}

TEST_P(ZakresyPol, NaKoncuZakresuIZWiekszaDokladnosciaWierszMaToCoUrzadzenie) {
    const PrzypadekZakresu& p = GetParam();
    TParamTrans t;
    t.port = 0;
    t.predkosc = 6;
    const struct {
        double wartosc;
        int urzadzenie;
        const char* zapisana;
    } wartosci[] = {{p.naGranicy, p.urzadzenieNaGranicy, p.zapisanaNaGranicy},
                    {p.dokladniej, p.urzadzenieDokladniej, p.zapisanaDokladniej}};
    for (const auto& w : wartosci) {
        if (std::isnan(w.wartosc)) continue;
        SCOPED_TRACE(w.wartosc);
        wiersz();
        komunikaty_.clear();
        sim.wyczyscOdebrane();
        TFkonfigCzujnik& o = otworz(5);
        p.ustaw(o, w.wartosc);
        o.Button2Click();
        ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
        EXPECT_EQ(komunikaty_, ostrzezenia(w.wartosc) + QStringList{"Dane zostały poprawnie wysłane do centrali"});
        const QStringList wyslane = hexRamek(sim.odebrane());
        sim.wyczyscOdebrane();
        p.ramki(t, w.urzadzenie);
        EXPECT_EQ(wyslane, hexRamek(sim.odebrane()));
        EXPECT_EQ(pole(5, p.kolumna), w.zapisana);
    }
}

INSTANTIATE_TEST_SUITE_P(Pola, ZakresyPol, ::testing::ValuesIn(zakresy),
                         [](const ::testing::TestParamInfo<PrzypadekZakresu>& i) { return std::string(i.param.nazwa); });

// The image's slot carries the interval, the delay and the humidity limits (whole per cent) in one
// byte each and the temperature limits in tenths in a word. A setting the slot cannot hold is
// refused before anything is stored, with the field and its range, and no image is written; at the
// end of each range the slot holds the setting whole and the row takes it.
struct PrzypadekObrazu {
    const char* nazwa;
    std::function<void(TFkonfigCzujnik&, double)> ustaw;
    const char* pole;
    double od, doWart;
    int miejsca;
    double naGranicy, poza;
    int bajt;  // in the slot
    QByteArray bajtyNaGranicy;
    const char* kolumna;
    const char* zapisana;
    // The interval edit warns of whole hours at the end of the range (04:00); beyond it the OK refuses.
    bool ostrzezenie = false;
};
void PrintTo(const PrzypadekObrazu& p, std::ostream* os) { *os << p.nazwa; }

const PrzypadekObrazu obrazy[] = {
    // 04:15 becomes 04:00 on leaving the edit; 05:00 would not fit the byte.
    {"Czestotliwosc", minuty, rejestracja, 0, 255, 0, 240, 300, 7, "\xf0", "coilerejestracja", "240", true},
    // Humidity in whole per cent: 80 is one byte 0x50, not the low byte of 800 tenths.
    {"WilgotnoscGorna", prog(&P::Hmax, &K::Alarmy, &P::H), wilgotnoscGorna, 0, 255, 0, 255, 256, 13, "\xff",
     "alarm_h_max", "255"},
    {"WilgotnoscZwykla", prog(&P::Hmax, &K::Alarmy, &P::H), wilgotnoscGorna, 0, 255, 0, 80, 255.5, 13, "\x50",
     "alarm_h_max", "80"},
    {"WilgotnoscDolna", prog(&P::Hmin, &K::Alarmy, &P::H), wilgotnoscDolna, 0, 255, 0, 0, -1, 12, QByteArray(1, '\0'),
     "alarm_h_min", "0"},
    {"TemperaturaGorna", prog(&P::Tmax, &K::Alarmy), temperaturaGorna, -3276.8, T16, 1, T16, 3276.8, 10, "\xff\x7f",
     "alarm_t_max", "3276.7"},
    {"TemperaturaDolna", prog(&P::Tmin, &K::Alarmy), temperaturaDolna, -3276.8, T16, 1, -3276.8, -3276.9, 8,
     QByteArray::fromHex("0080"), "alarm_t_min", "-3276.8"},
    {"Czas", czas, czasTrwania, 0, 255, 0, 255, 256, 14, "\xff", "czas_trwania_alarmu", "255"},
};

class ObrazZdalnegoRejestratora : public ZdalnyRejestrator, public ::testing::WithParamInterface<PrzypadekObrazu> {
protected:
    void SetUp() override {
        ZdalnyRejestrator::SetUp();
        if (HasFatalFailure()) return;
        // Humidity limits the slot holds, so that each case meets only its own field.
        sql("update czujniki set alarm_h_min = 2, alarm_h_max = 20");
    }
};

TEST_P(ObrazZdalnegoRejestratora, UstawienieSpozaSlotuNieTrafiaDoObrazuAniWiersza) {
    const PrzypadekObrazu& p = GetParam();
    {
        TFkonfigCzujnik& o = otworz(5);
        p.ustaw(o, p.naGranicy);
        o.Button2Click();
        ASSERT_EQ(o.result(), QDialog::Accepted) << komunikaty_.join('|').toStdString();
        const QStringList ostrzezenie = {"UWAGA! Częstotliwość powyżej 4 godz. będzie przetwarzana z rozdzielczością 1 godz."};
        EXPECT_EQ(komunikaty_, (p.ostrzezenie ? ostrzezenie : QStringList()) +
                                   QStringList{"Dane zostały poprawnie wysłane do centrali"});
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // After the serial number, slot 3 at 128.
        EXPECT_EQ(f.readAll().mid(4 + 2 * 64 + p.bajt, p.bajtyNaGranicy.size()), p.bajtyNaGranicy);
        EXPECT_EQ(pole(5, p.kolumna), p.zapisana);
    }
    QFile::remove(plik);
    komunikaty_.clear();
    const QStringList przed = wiersze("select * from czujniki");
    TFkonfigCzujnik& o = otworz(5);
    p.ustaw(o, p.poza);
    o.Button2Click();
    EXPECT_NE(o.result(), QDialog::Accepted);
    EXPECT_EQ(komunikaty_, QStringList{odmowaPola(p.pole, p.poza, p.od, p.doWart, p.miejsca, "Nic nie zapisano.")});
    EXPECT_FALSE(QFile::exists(plik));
    EXPECT_EQ(wiersze("select * from czujniki"), przed);
}

INSTANTIATE_TEST_SUITE_P(Pola, ObrazZdalnegoRejestratora, ::testing::ValuesIn(obrazy),
                         [](const ::testing::TestParamInfo<PrzypadekObrazu>& i) { return std::string(i.param.nazwa); });

// Another sensor of the recorder whose row holds what its slot cannot (stored before, or from another
// workstation): this sensor's OK, and its "Wyślij ofsety", store its own row, but no image goes to the
// recorder, and the message names that sensor and its setting instead of reporting success.
TEST_F(ZdalnyRejestrator, CudzyWierszPozaSlotemWstrzymujeObraz) {
    czujnik(6, 25, 2, 4);
    sql("update czujniki set alarm_h_aktywny = 1, alarm_h_min = 20, alarm_h_max = 300 where nr_czujnika = 6");
    using FormatWyswietlania::liczba;
    const QString odmowa = QStringLiteral("Czujnik \"Czujnik 6\" (pozycja 4), Alarmy, alarm wilgotności, próg górny: "
                                          "wartość %1 poza zakresem od %2 do %3. Nie zapisano konfiguracji rejestratora.")
                               .arg(liczba(300, 2), liczba(0, 0), liczba(255, 0));
    {
        TFkonfigCzujnik& o = otworz(5);
        o.EditNazwa->setText("Chłodnia");
        emit o.EditNazwa->textEdited(o.EditNazwa->text());
        o.Button2Click();
        EXPECT_EQ(o.result(), QDialog::Accepted);
        EXPECT_EQ(pole(5, "nazwa"), "Chłodnia");
        EXPECT_EQ(komunikaty_, (QStringList{"Dane zostały poprawnie wysłane do centrali", odmowa}));
        EXPECT_FALSE(QFile::exists(plik));
    }
    komunikaty_.clear();
    TFkonfigCzujnik& o = otworz(5);
    o.EditOfsetT->setValue(-1.5);
    o.ButtonWyslijOfsety->click();
    EXPECT_EQ(komunikaty_, QStringList{odmowa});
    EXPECT_EQ(pole(5, "ofsettemp"), "-15");
    EXPECT_FALSE(QFile::exists(plik));
}

// The counter constant of a radio counter, through "Konfiguruj licznik" of the sensor dialog: it
// travels as a 32-bit number with the count of its decimals, taken from its shortest fixed-point text;
// pulses per unit travel as units per pulse to five decimals. A constant the field cannot hold (one
// whose reciprocal rounds to 0, one beyond 32 bits) is refused with its range and nothing is sent; a
// reciprocal keeps what the five decimals hold, and the row the constant the device counts with.
struct PrzypadekStalej {
    const char* nazwa;
    int jednostka;  // index of the constant's unit: 1 l/imp, 4 imp/l
    double stala;
    const char* bajty;  // the setting sent; nullptr when refused
    double zapisana;    // the constant the row then holds (refused: the range's end)
};
void PrintTo(const PrzypadekStalej& p, std::ostream* os) { *os << p.nazwa; }

const PrzypadekStalej stale[] = {
    {"LitryNaImpulsNaKoncuPola", 1, 42949.67295, "ff ff ff ff 3c 05 02", 42949.67295},
    {"LitryNaImpulsPozaPolem", 1, 42949.67296, nullptr, 42949.67295},
    // Below 0.0001 the shortest text of the number is an exponent form; its decimals count all the same.
    {"PiecMiejscPoPrzecinku", 1, 0.00005, "00 00 00 05 3c 05 02", 0.00005},
    {"ImpulsyNaLitrNaKoncu", 4, 199999.99999, "00 00 00 01 3c 05 02", 100000},
    {"ImpulsyNaLitrOdwrotnoscZero", 4, 200000, nullptr, 199999.99999},
    {"ImpulsyNaLitrPonadDziesiecTysiecy", 4, 20000, "00 00 00 05 3c 05 02", 20000},
    // 1/3 to five decimals is 0.33333 l/imp: 3.00003 pulses per litre.
    {"ImpulsyNaLitrDokladniej", 4, 3, "00 00 82 35 3c 05 02", 3.00003},
    {"ImpulsyNaLitrZaokraglone", 4, 30000, "00 00 00 03 3c 05 02", 33333.33333},
};

class StalaLicznika : public StanowiskoLicznikaRadiowego, public ::testing::WithParamInterface<PrzypadekStalej> {
protected:
    void SetUp() override {
        StanowiskoLicznikaRadiowego::SetUp();
        if (HasFatalFailure()) return;
        radio->dodaj(2);
        const PrzypadekStalej p = GetParam();
        UstawHakDialogow([p](QDialog& d) {
            auto& o = dynamic_cast<Tfkonfiglicznikradio&>(d);
            o.ComboJednostkaStalej->setCurrentIndex(p.jednostka);
            o.EditStala->setValue(p.stala);
            o.ButtonWyslij->click();
            // A refused constant leaves the window open.
            if (o.result() != QDialog::Accepted) o.ButtonZamknij->click();
            return o.result();
        });
    }
};

TEST_P(StalaLicznika, UrzadzenieIWierszMajaTeSamaStala) {
    const PrzypadekStalej& p = GetParam();
    TFkonfigCzujnik& o = otworz(5);
    o.ButtonKonfigLicznik->click();
    const QStringList wyslane = hexRamek(sim.odebrane());
    const QStringList wiersz = wiersze("select PRZEL, JEDN_STALEJ from KONFIG_LICZNIK").value(0).split('/');
    ASSERT_EQ(wiersz.size(), 2);
    if (!p.bajty) {
        using FormatWyswietlania::liczba;
        EXPECT_EQ(komunikaty_, QStringList{QStringLiteral("Stała licznika: wartość %1 poza zakresem od %2 do %3. Nic nie wysłano.")
                                               .arg(liczba(p.stala, 5), liczba(0.00001, 5), liczba(p.zapisana, 5))});
        EXPECT_TRUE(wyslane.isEmpty());
        EXPECT_EQ(wiersz, (QStringList{"2.5", "1"}));
        EXPECT_EQ(radio->stan(2).liczniki.count(6), 0u);
        return;
    }
    EXPECT_EQ(komunikaty_, QStringList{"OK"});
    sim.wyczyscOdebrane();
    TParamTrans t;
    t.port = 0;
    t.predkosc = 6;
    ASSERT_EQ(ZapiszRadioVJLicznikPonow(QByteArray::fromHex(p.bajty), 2, 6, t), 0);
    EXPECT_EQ(wyslane, hexRamek(sim.odebrane()));
    EXPECT_EQ(radio->stan(2).liczniki[6].toHex(' '), QByteArray(p.bajty));
    // The row's column holds single precision.
    EXPECT_NEAR(wiersz[0].toDouble(), p.zapisana, p.zapisana * 1e-7);
    EXPECT_EQ(wiersz[1], QString::number(p.jednostka));
    EXPECT_NEAR(o.FdaneLicznika.przel, p.zapisana, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Stale, StalaLicznika, ::testing::ValuesIn(stale),
                         [](const ::testing::TestParamInfo<PrzypadekStalej>& i) { return std::string(i.param.nazwa); });

// A write of several frames that the device stops answering after some of them: the row holds the
// values of the frames the device took, and the message names what the device holds and what it
// does not (the Omnibloc alarm and offset writes); or the dialog reads back what the device holds
// and stores that (the KRD setup, whose image goes in several frames). For each frame that fails in
// turn: the requests on the line (every try from the first frame up to the silent one, then any read
// back), the row, the messages and the device itself.
struct PrzypadekRamek {
    const char* nazwa;
    int typCentralki, typCzujnika, kanal;
    std::function<std::shared_ptr<devsim::Model>()> model;
    std::function<void(TFkonfigCzujnik&)> zmien;  // the user's change and the command that sends it
    std::function<KodWynikuKomunikacji(TParamTrans)> przed;  // a read the write follows, or none
    std::function<KodWynikuKomunikacji(TParamTrans)> zapis;  // the write of several frames
    int proby;                                               // tries of its entry point
    bool odczytZwrotny;                                      // the read is repeated after a failure
    const char* kolumny;
    // Per silent request (from the first): the row, the messages, and what the device holds.
    std::vector<const char*> wiersze;
    std::vector<QStringList> komunikaty;
    std::function<QString(devsim::Model&)> urzadzenie;
    std::vector<const char*> stanyUrzadzenia;
};
void PrintTo(const PrzypadekRamek& p, std::ostream* os) { *os << p.nazwa; }

// The sub-commands of the settings an Omnibloc recorder took.
QString zapisyOmnibloc(devsim::Model& m) {
    QStringList w;
    for (const auto& [sub, dane] : dynamic_cast<devsim::ModelOmnibloc&>(m).stan().zapisy)
        w << QString::number(sub, 16);
    return w.join(' ');
}
// The interval in a KRD recorder's parameter image (word 6, low byte first).
QString czestotliwoscKRD(devsim::Model& m) {
    const QByteArray p = dynamic_cast<devsim::ModelKRD&>(m).stan(1).pamiec;
    return QString::number(uint8_t(p[0x200 + 12]) | uint8_t(p[0x200 + 13]) << 8);
}

const QString braku = "UWAGA! Brak komunkacji z centralką";
const QString alarmyOmniblocu = braku + "\r\n" + alarmy;
const QString zapisano = "\r\nW urządzeniu zapisano: ";

const PrzypadekRamek przypadkiRamek[] = {
    // Switches, delay, temperature limits, humidity limits.
    {"AlarmyOmnibloc", 12, 25, 3, omnibloc,
     [](TFkonfigCzujnik& o) {
         o.Alarmy.H->setChecked(true);
         o.Alarmy.czas->setValue(7);
         o.Alarmy.Tmin->setValue(-2.25);
         o.Alarmy.Hmax->setValue(85.25);
         o.Button2Click();
     },
     {},
     [](TParamTrans t) { return ZapiszAlarmyOmniblocPonow(2, true, true, 7, 80, -22, 852, 300, 1, t); }, 3, false,
     "alarm_h_aktywny, czas_trwania_alarmu, alarm_t_min, alarm_h_max",
     {"0/5/-5/80", "1/5/-5/80", "1/7/-5/80", "1/7/-2.2/80"},
     {{braku, alarmyOmniblocu},
      {braku, alarmyOmniblocu + zapisano +
                  "włączenie alarmów. Nie zapisano: czas trwania alarmu, progi temperatury, progi wilgotności."},
      {braku, alarmyOmniblocu + zapisano +
                  "włączenie alarmów, czas trwania alarmu. Nie zapisano: progi temperatury, progi wilgotności."},
      {braku, alarmyOmniblocu + zapisano +
                  "włączenie alarmów, czas trwania alarmu, progi temperatury. Nie zapisano: progi wilgotności."}},
     zapisyOmnibloc, {"", "26", "26 29", "26 27 29"}},
    // "Wyślij ofsety": the temperature offset, then the humidity offset.
    {"OfsetyOmnibloc", 12, 25, 3, omnibloc,
     [](TFkonfigCzujnik& o) {
         o.EditOfsetT->setValue(1.5);
         o.EditOfsetH->setValue(-2);
         o.ButtonWyslijOfsety->click();
     },
     {}, [](TParamTrans t) { return WyslijOfsetyOmniblocPonow(15, -2, 2, 1, t); }, 3, false, "ofsettemp, ofsetwilg",
     {"0/0", "15/0"},
     {{braku}, {braku + zapisano + "ofset temperatury. Nie zapisano: ofset wilgotności."}}, zapisyOmnibloc, {"", "c"}},
    // The setup image on the recorder's own bus: a command and a data frame for each of its two
    // halves, then the control byte; the interval lies in the first half.
    {"SetupKRD", 4, 10, 2, krd, [](TFkonfigCzujnik& o) {
         o.EditCzest->setText("00:15");
         o.WyjscieZCzestotliwosci();
         o.Button2Click();
     },
     czytajSetupKRD, [](TParamTrans t) { return ZapiszSetupKRDPonow(obrazKRD(), 1, t, true); }, 3, true,
     "coilerejestracja", {"30", "30", "15", "15", "15", "15"},
     [] {
         std::vector<QStringList> k;
         for (int m : {30, 30, 15, 15, 15, 15})
             k.push_back({braku + "\r\n" + krokCzestotliwosci +
                          QStringLiteral("\r\nRejestrator ma teraz rejestrację co %1 min.").arg(m)});
         return k;
     }(),
     czestotliwoscKRD, {"30", "30", "15", "15", "15", "15"}},
};

class ZapisWieluRamek : public StanowiskoCzujnika, public ::testing::WithParamInterface<PrzypadekRamek> {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        const PrzypadekRamek& p = GetParam();
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        centralka(2, p.typCentralki, 1);
        czujnik(5, p.typCzujnika, 2, p.kanal);
        sql("update czujniki set ofsettemp = 0, ofsetwilg = 0");
        t.port = 0;
        t.predkosc = 6;
    }
    // The requests of a call against a device of its own.
    std::vector<QByteArray> zadania(const std::function<KodWynikuKomunikacji(TParamTrans)>& wywolanie) {
        if (!wywolanie) return {};
        sim.ustawModel(GetParam().model());
        sim.wyczyscOdebrane();
        EXPECT_EQ(wywolanie(t), 0);
        return sim.odebrane();
    }
    // A fresh device of the case that keeps silent on the request `cicha` only.
    std::shared_ptr<devsim::Model> milczyNa(const QByteArray& cicha) {
        const std::shared_ptr<devsim::Model> model = GetParam().model();
        sim.ustawModel(model);
        sim.wyczyscReguly();
        sim.wyczyscOdebrane();
        sim.dodajRegule({[cicha](const QByteArray& z) { return z == cicha; }, [](const QByteArray&) {
                             devsim::Odpowiedz o;
                             o.cisza = true;
                             return o;
                         }});
        return model;
    }
    TParamTrans t;
    devsim::Symulator sim;
};

TEST_P(ZapisWieluRamek, PrzerwanyZapisZostawiaWierszJakUrzadzenie) {
    const PrzypadekRamek& p = GetParam();
    const std::vector<QByteArray> przed = zadania(p.przed), ramki = zadania(p.zapis);
    ASSERT_EQ(ramki.size(), p.wiersze.size());
    const QString zapytanie = QStringLiteral("select %1 from czujniki where nr_czujnika = 5").arg(p.kolumny);
    const QStringList wierszPrzed = wiersze(zapytanie);
    for (size_t k = 0; k < ramki.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const std::shared_ptr<devsim::Model> model = milczyNa(ramki[k]);
        sql(QStringLiteral("update czujniki set %1").arg([&] {
            QStringList u;
            const QStringList nazwy = QString::fromLatin1(p.kolumny).split(", ");
            const QStringList wartosci = wierszPrzed.value(0).split('/');
            for (int i = 0; i < nazwy.size(); ++i) u << nazwy[i] + " = " + wartosci[i];
            return u.join(", ");
        }()));
        komunikaty_.clear();
        TFkonfigCzujnik& o = otworz(5);
        p.zmien(o);
        EXPECT_NE(o.result(), QDialog::Accepted);

        std::vector<QByteArray> oczekiwane = przed;
        for (int i = 0; i < p.proby; ++i) oczekiwane.insert(oczekiwane.end(), ramki.begin(), ramki.begin() + long(k) + 1);
        if (p.odczytZwrotny) oczekiwane.insert(oczekiwane.end(), przed.begin(), przed.end());
        EXPECT_EQ(hexRamek(sim.odebrane()), hexRamek(oczekiwane));
        EXPECT_EQ(wiersze(zapytanie), QStringList{p.wiersze[k]});
        EXPECT_EQ(komunikaty_, p.komunikaty[k]);
        EXPECT_EQ(p.urzadzenie(*model), p.stanyUrzadzenia[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Zapisy, ZapisWieluRamek, ::testing::ValuesIn(przypadkiRamek),
                         [](const ::testing::TestParamInfo<PrzypadekRamek>& i) { return std::string(i.param.nazwa); });

// Escape while the recorder keeps silent on a frame of the KRD setup write, after it took the image's
// data: that try runs to its end, no further try follows, and the read back after the failed write is
// made all the same, so the row holds the interval the recorder holds. Nothing is shown.
class EscapeZapisuWieluRamek : public ZapisWieluRamek {};

TEST_P(EscapeZapisuWieluRamek, EscapeWCzasieZapisuNieOdbieraOdczytuZwrotnego) {
    const PrzypadekRamek& p = GetParam();
    const std::vector<QByteArray> przed = zadania(p.przed), ramki = zadania(p.zapis);
    // The first frame whose silence leaves the new interval in the recorder.
    const auto k = size_t(std::find(p.stanyUrzadzenia.begin(), p.stanyUrzadzenia.end(), std::string("15")) -
                          p.stanyUrzadzenia.begin());
    ASSERT_LT(k, ramki.size());
    const QByteArray cicha = ramki[k];
    const std::shared_ptr<devsim::Model> model = milczyNa(cicha);
    // A silent try long enough for Escape to come while it waits.
    Ustawienia().timeoutStand = CzasOdpowiedzi(1000);
    komunikaty_.clear();
    TFkonfigCzujnik& o = otworz(5);
    o.show();
    QTimer obserwator;
    QObject::connect(&obserwator, &QTimer::timeout, &o, [&] {
        const std::vector<QByteArray> z = sim.odebrane();
        if (std::find(z.begin(), z.end(), cicha) == z.end()) return;
        obserwator.stop();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&o, &escape);
    });
    obserwator.start(5);
    p.zmien(o);
    EXPECT_FALSE(o.isVisible());
    std::vector<QByteArray> oczekiwane = przed;
    oczekiwane.insert(oczekiwane.end(), ramki.begin(), ramki.begin() + long(k) + 1);
    oczekiwane.insert(oczekiwane.end(), przed.begin(), przed.end());
    EXPECT_EQ(hexRamek(sim.odebrane()), hexRamek(oczekiwane));
    EXPECT_EQ(p.urzadzenie(*model), "15");
    EXPECT_EQ(wiersze(QStringLiteral("select %1 from czujniki where nr_czujnika = 5").arg(p.kolumny)), QStringList{"15"});
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ZapisyZOdczytemZwrotnym, EscapeZapisuWieluRamek,
                         ::testing::ValuesIn([] {
                             std::vector<PrzypadekRamek> w;
                             for (const PrzypadekRamek& p : przypadkiRamek)
                                 if (p.odczytZwrotny) w.push_back(p);
                             return w;
                         }()),
                         [](const ::testing::TestParamInfo<PrzypadekRamek>& i) { return std::string(i.param.nazwa); });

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
