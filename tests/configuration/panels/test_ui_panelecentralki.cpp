// The controller family panels on simulated controllers: what each opens with (read from the device
// by the caller or by the panel itself), and the exact frames each write sends; the radio setup's
// minimums, the extra-sensor list, the alarm table with sensor names, the pump-station panel (its own
// timer, the reading intake's hook, failed writes, register values without a sensor), FEROX
// set-points, the ZQ front panel, the Klempos and VIVO - VJ GSM window with its refused ninth number
// and refused numbers that a slot would not keep whole;
// the polling hold and the refusal in network-client mode; the reads before a window opens and the
// pump-station panel's own read waiting beside the window for a silent device.

#include "taktpetli.h"
#include "stanowiskokreatora.h"

#include "alarmywcentralce.h"
#include "blokgsmklempos.h"
#include "crc16modbus.h"
#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "dostepurzadzen.h"
#include "granicaprzestoju.h"
#include "gsmklempos.h"
#include "komunikatniemodalny.h"
#include "modelklempos.h"
#include "modelomnibloc.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "modelrejestratory.h"
#include "modelzq.h"
#include "ponowferox.h"
#include "ponowklempos.h"
#include "ponowqvdl.h"
#include "setupradia.h"
#include "statuskabla.h"
#include "sterowanierecznezq.h"
#include "symulator.h"
#include "urzadzeniaokna.h"
#include "ustawieniarnq.h"
#include "zadaneferox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QKeyEvent>
#include <QTimer>

using namespace devsim;

namespace {

constexpr int AdresQVDL = 2, AdresKlempos = 3, AdresFerox = 4, AdresRadio = 5, AdresZQ = 6, AdresRNQ = 9;
constexpr int SerialZQ = 0x1234;

QByteArray Hex(const char* h) { return QByteArray::fromHex(h); }
// A request with its CRC, from the bytes before it.
QByteArray ZCRC(QByteArray r) {
    const uint16_t c = CRC16Modbus(r, int(r.size()));
    r.append(char(c & 0xFF)).append(char(c >> 8));
    return r;
}

class PaneleCentralki : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        przew = std::make_shared<ModelPrzewodowe>();
        rej = std::make_shared<ModelRejestratory>();
        kl = std::make_shared<ModelKlempos>();
        radio = std::make_shared<ModelRadio>();
        zq = std::make_shared<ModelZQ>();
        model = std::make_shared<ModelPodWstrzymaniem>(
            std::make_shared<ModelZlozony>(std::vector<std::shared_ptr<Model>>{przew, rej, kl, radio, zq}));
        sim.ustawModel(model);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        QLocale::setDefault(QLocale::c());
        StanowiskoKreatora::TearDown();
    }

    // Runs a show routine with `okno` acting on the window of type Okno as a person would; any other
    // dialog is cancelled. The window still open afterwards is closed with its own cancel button.
    template <class Okno>
    void Prowadz(std::function<void(Okno&)> okno) {
        UstawHakDialogow([this, okno](QDialog& d) -> int {
            if (auto* o = qobject_cast<Okno*>(&d)) {
                ++otwarte;
                wstrzymaniaWOknie = DostepDoUrzadzen::Wstrzymania();
                okno(*o);
                if (o->result() != QDialog::Accepted) o->reject();
                return o->result();
            }
            return QDialog::Rejected;
        });
    }
    // Requests of the given function code received since the last clearing.
    std::vector<QByteArray> Zadania(char funkcja, int podkomenda = -1) const {
        std::vector<QByteArray> w;
        for (const QByteArray& z : sim.odebrane())
            if (z.size() > 2 && z[1] == funkcja && (podkomenda < 0 || uint8_t(z[2]) == podkomenda)) w.push_back(z);
        return w;
    }
    static void Bezczynnie(int ms) { czekajAz([] { return false; }, ms, 10); }

    Symulator sim;
    std::shared_ptr<ModelPrzewodowe> przew;
    std::shared_ptr<ModelRejestratory> rej;
    std::shared_ptr<ModelKlempos> kl;
    std::shared_ptr<ModelRadio> radio;
    std::shared_ptr<ModelZQ> zq;
    std::shared_ptr<ModelPodWstrzymaniem> model;
    const TParamTrans trans{0, 6, 0, 0};
    int wstrzymaniaWOknie = -1;
    int otwarte = 0;
};

// ---- cable controller status ----

TEST_F(PaneleCentralki, CableStatusShowsVersionAndRecordCountsOfTheRegisterRead) {
    rej->dodaj(AdresQVDL, RodzajRejestratora::QVDL);
    rej->zmien(AdresQVDL, [](Rejestrator& r) {
        r.czujniki[1].rekordy.assign(5, QByteArray(8, '\0'));
        r.czujniki[32].rekordy.assign(300, QByteArray(8, '\0'));
    });
    QByteArray odp;
    ASSERT_EQ(OdczytajRejestryQVDLPonow(odp, AdresQVDL, trans), 0);
    odp[17] = char(123);
    Prowadz<TFstatusKabel>([](TFstatusKabel& o) {
        auto k = [&](int w, int c) { return o.StringGrid1->item(w, c)->text(); };
        EXPECT_EQ(o.StringGrid1->rowCount(), 33);
        EXPECT_EQ(k(0, 0), "Wersja programu");
        EXPECT_EQ(k(0, 1), "1.23");
        EXPECT_EQ(k(1, 0), "Ilość rejestracji czujnika 1");
        EXPECT_EQ(k(1, 1), "5");
        EXPECT_EQ(k(2, 1), "0");
        EXPECT_EQ(k(32, 0), "Ilość rejestracji czujnika 32");
        EXPECT_EQ(k(32, 1), "300");
        o.ButtonZamknij->click();
    });
    PokazStatusKabla(odp);
    EXPECT_EQ(otwarte, 1);
}

// ---- radio setup ----

class SetupRadia : public PaneleCentralki {
protected:
    void SetUp() override {
        PaneleCentralki::SetUp();
        if (HasFatalFailure()) return;
        radio->dodaj(AdresRadio);
        // Three repeaters, then the end mark.
        QByteArray obszar0(512, '\0');
        obszar0.replace(48, 2, Hex("ffff"));
        radio->zmien(AdresRadio, [&](StanRadio& s) {
            s.obszary[0] = obszar0;
            s.obszary[3] = QByteArray(512, char(0xFF));
        });
    }
    // Fills the edits; Wyślij and the message of the refusal, if any.
    static void Wpisz(TFSetup& o, int refresh, int timeOut, int maxTimeOut, int timeOf) {
        o.EditRefreshRate->setValue(refresh);
        o.EditTimeOutSensor->setValue(timeOut);
        o.EditMaxTimeOutCom->setValue(maxTimeOut);
        o.EditTimeOfSensor->setValue(timeOf);
    }
};

TEST_F(SetupRadia, OpensWithTheRecordAndKeepsItsMinimums) {
    TSetupRadio s;
    s.Nr_modbus = 77;
    Prowadz<TFSetup>([&](TFSetup& o) {
        EXPECT_EQ(o.repeatery, 3);
        EXPECT_EQ(o.LabelNrSeryjny->text(), QString::number(0x0401));
        EXPECT_EQ(o.EditNrSieci->value(), 0x01);
        EXPECT_EQ(o.EditAdres->value(), 0x02);
        EXPECT_EQ(o.ComboPredkosc->currentIndex(), 0x03);
        EXPECT_EQ(o.EditRefreshRate->value(), 0x04);
        // Three repeaters: refresh rate 6 is refused naming the minimum 7.
        Wpisz(o, 6, 200, 30, 5);
        o.ButtonWyslij->click();
        EXPECT_EQ(komunikaty_.value(0), "Minimalna wartość parametru Refresh Rate to 7");
        // 7 passes that check; with Time_Of_Sensor 5 and Max_Time_Out_com 30 the time-out must exceed 33.
        Wpisz(o, 7, 33, 30, 5);
        o.ButtonWyslij->click();
        EXPECT_EQ(komunikaty_.value(1), "Minimalna wartość parametru Time Out Sensor to 34");
        Wpisz(o, 10, 33, 30, 5);
        o.ButtonWyslij->click();
        EXPECT_EQ(komunikaty_.value(2), "Minimalna wartość parametru Time Out Sensor to 34");
        EXPECT_TRUE(Zadania('G', 0x09).empty());
        EXPECT_EQ(o.result(), 0);
    });
    EXPECT_FALSE(PokazSetupRadia(s, AdresRadio, trans));
    EXPECT_EQ(komunikaty_.size(), 3);
    EXPECT_EQ(otwarte, 1);
    EXPECT_TRUE(radio->stan(AdresRadio).zapisanySetup.isEmpty());
}

TEST_F(SetupRadia, WrittenRecordAndTheReturnedAddressAndSpeedIndex) {
    struct Przypadek {
        int pozycja;      // of the speed list
        int indeks;       // returned speed index
    } const przypadki[] = {{0, 6}, {1, 8}, {2, 9}, {3, 11}, {4, 12}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pozycja);
        sim.wyczyscOdebrane();
        Prowadz<TFSetup>([&](TFSetup& o) {
            o.EditNrSieci->setValue(12);
            o.EditAdres->setValue(21);
            o.ComboPredkosc->setCurrentIndex(p.pozycja);
            Wpisz(o, 10, 34, 30, 5);
            o.EditNumbStoredPage->setValue(50);
            o.ButtonWyslij->click();
            EXPECT_EQ(o.result(), QDialog::Accepted);
        });
        TSetupRadio s;
        ASSERT_TRUE(PokazSetupRadia(s, AdresRadio, trans));
        EXPECT_EQ(s.Nr_modbus, 21);
        EXPECT_EQ(s.Predkosc, p.indeks);
        // Serial (left empty), network, address, speed code, the five periods, 0xFF.
        EXPECT_EQ(radio->stan(AdresRadio).zapisanySetup.toHex(),
                  QByteArray("0000") + QByteArray("0c15") + QByteArray::number(p.pozycja, 16).rightJustified(2, '0') +
                      "0a2232" "1e05" "ff");
        const auto zapisy = Zadania('G', 0x09);
        ASSERT_EQ(zapisy.size(), 1u);
        EXPECT_EQ(zapisy[0].mid(5, 11), radio->stan(AdresRadio).zapisanySetup);
    }
}

TEST_F(SetupRadia, CancelAndAFailedReadShowNothingWritten) {
    Prowadz<TFSetup>([](TFSetup& o) { o.ButtonAnuluj->click(); });
    TSetupRadio s;
    EXPECT_FALSE(PokazSetupRadia(s, AdresRadio, trans));
    EXPECT_EQ(otwarte, 1);
    EXPECT_TRUE(Zadania('G').empty());
    // No controller at the address: the window does not open.
    Ustawienia().timeoutStand = 60;
    EXPECT_FALSE(PokazSetupRadia(s, 44, trans));
    EXPECT_EQ(otwarte, 1);
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(SetupRadia, ExtraSensorsListEditedAndWrittenToArea3) {
    QByteArray obszar3(512, char(0xFF));
    obszar3.replace(0, 2, Hex("0011"));
    obszar3.replace(10, 2, Hex("012c"));
    radio->zmien(AdresRadio, [&](StanRadio& s) { s.obszary[3] = obszar3; });
    Prowadz<TFDodatkowySetupRadio>([](TFDodatkowySetupRadio& o) {
        EXPECT_EQ(o.numery(), (QList<int>{17, 300}));
        for (int n : {0, 17, 300}) {
            o.EditNowy->setValue(n);
            o.ButtonDodaj->click();
        }
        EXPECT_EQ(o.numery(), (QList<int>{17, 300}));
        o.EditNowy->setValue(65534);
        o.ButtonDodaj->click();
        o.EditNowy->setValue(42);
        o.ButtonDodaj->click();
        o.Lista->setCurrentRow(0);
        o.ButtonUsun->click();
        EXPECT_EQ(o.numery(), (QList<int>{300, 65534, 42}));
        o.ButtonWyslij->click();
        EXPECT_EQ(o.result(), QDialog::Accepted);
    });
    PokazDodatkoweCzujniki(AdresRadio, trans);
    QByteArray oczekiwany(512, char(0xFF));
    oczekiwany.replace(0, 6, Hex("012cfffe002a"));
    EXPECT_EQ(radio->stan(AdresRadio).obszary[3], oczekiwany);
    const auto zapisy = Zadania('G', 0x06);
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0].mid(5, 513), QByteArray(1, '\x03') + oczekiwany);
}

TEST_F(SetupRadia, ExtraSensorsFailedWriteKeepsTheWindowOpenWithItsMessage) {
    Ustawienia().timeoutStand = 60;
    Prowadz<TFDodatkowySetupRadio>([this](TFDodatkowySetupRadio& o) {
        EXPECT_EQ(o.Lista->count(), 0);
        o.EditNowy->setValue(5);
        o.ButtonDodaj->click();
        sim.nastepneOdpowiedzi(100, [](Odpowiedz& a) { a.cisza = true; });
        o.ButtonWyslij->click();
        EXPECT_EQ(komunikaty_, QStringList{"Nie udało się zapisać konfiguracji centralki"});
        EXPECT_NE(o.result(), QDialog::Accepted);
        o.ButtonAnuluj->click();
    });
    PokazDodatkoweCzujniki(AdresRadio, trans);
    // Every try carried the list.
    const auto zapisy = Zadania('G', 0x06);
    ASSERT_FALSE(zapisy.empty());
    for (const QByteArray& z : zapisy) EXPECT_EQ(z.mid(5, 3), Hex("030005"));
}

// ---- alarm table ----

TEST_F(PaneleCentralki, AlarmTableOfBothLayoutsWithSensorNames) {
    sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, NR_CENTRALKI, NR_W_CENTRALCE) values (501, 'Komora A', 8, 7)");
    sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, NR_CENTRALKI, NR_W_CENTRALCE) values (502, 'Obca', 9, 260)");
    QByteArray s0(260, '\0'), s1(260, '\0');
    // Entry 1: tenths layout.
    s0.replace(0, 13, Hex("003c01ff9cff380102bc012c07"));
    // Entry 21 starts at byte 260: the second page.
    s1.replace(0, 13, Hex("0005000064000000" "5a14" "0104" "00"));
    kl->dodaj(AdresKlempos);
    kl->zmien(AdresKlempos, [&](StanKlempos& s) {
        s.alarmy[0] = s0;
        s.alarmy[1] = s1;
    });
    QByteArray a0, a1;
    ASSERT_EQ(CzytajAlarmyKlemposPonow(a0, 0, AdresKlempos, trans), 0);
    ASSERT_EQ(CzytajAlarmyKlemposPonow(a1, 1, AdresKlempos, trans), 0);
    const QByteArray tekst = a0 + a1;

    Prowadz<TFUstawieniaAlarmowcentr>([](TFUstawieniaAlarmowcentr& o) {
        auto k = [&](int w, int c) { return o.StringGrid1->item(w, c)->text(); };
        ASSERT_EQ(o.StringGrid1->rowCount(), 41);
        ASSERT_EQ(o.StringGrid1->columnCount(), 8);
        EXPECT_EQ(k(0, 0), "Nazwa");
        EXPECT_EQ(k(0, 7), "Opóźnienie");
        EXPECT_EQ(k(1, 0), "Komora A");
        EXPECT_EQ(k(1, 1), "1");
        EXPECT_EQ(k(1, 2), "-20.0");
        EXPECT_EQ(k(1, 3), "-10.0");
        EXPECT_EQ(k(1, 4), "1");
        EXPECT_EQ(k(1, 5), "30.0");
        EXPECT_EQ(k(1, 6), "70.0");
        EXPECT_EQ(k(1, 7), "60");
        EXPECT_EQ(k(2, 0), "2");
        EXPECT_EQ(k(40, 0), "40");
        o.ButtonZamknij->click();
    });
    PokazAlarmyWCentralce(tekst, 8, false);

    Prowadz<TFUstawieniaAlarmowcentr>([](TFUstawieniaAlarmowcentr& o) {
        auto k = [&](int w, int c) { return o.StringGrid1->item(w, c)->text(); };
        EXPECT_EQ(k(21, 0), "Obca");
        EXPECT_EQ(k(21, 3), "10.0");
        EXPECT_EQ(k(21, 5), "20");
        EXPECT_EQ(k(21, 6), "90");
        EXPECT_EQ(k(21, 7), "5");
        EXPECT_EQ(k(1, 0), "1");  // sensor 0x2C07 is not in controller 9
    });
    PokazAlarmyWCentralce(tekst, 9, true);
    EXPECT_EQ(otwarte, 2);
}

// ---- pump station ----

class PanelRNQ : public PaneleCentralki {
protected:
    void SetUp() override {
        PaneleCentralki::SetUp();
        if (HasFatalFailure()) return;
        przew->dodaj(AdresRNQ, RodzajPrzewodowy::RNQ020);
        przew->zmien(AdresRNQ, [](UrzadzeniePrzewodowe& u) {
            auto& r = u.rejestry;
            r[0] = uint16_t(-25);
            r[1] = 3200;
            r[2] = 2800;
            r[3] = 4000;
            r[6] = 0x0701;  // the low byte is the mode
            r[7] = 30;
            r[8] = 45;
            r[10] = 215;
            r[11] = 2000;
            r[12] = 1999;
            r[13] = 655;
            r[16] = 0x0001;
            r[17] = 0x0002;  // 65538
            r[20] = 0;
            r[21] = 7;
            r[26] = 0x05FF;  // byte 55: stations 1 and 3
            r[27] = 0x0000;
            r[28] = 0x000E;  // bits 1, 2, 3
        });
    }
};

TEST_F(PanelRNQ, OwnTimerReadsAndShowsEveryValue) {
    Prowadz<TFUstawieniaRNQ>([this](TFUstawieniaRNQ& o) {
        EXPECT_TRUE(OtwartyPanelRNQ);
        ASSERT_TRUE(czekaj([&] { return !o.LabelCisnienie->text().isEmpty(); }));
        EXPECT_EQ(o.LabelCisnienie->text(), "-25 hPa");
        EXPECT_EQ(o.LabelTemperatura[0]->text(), "21.5 C");
        EXPECT_EQ(o.LabelTemperatura[1]->text(), "---");
        EXPECT_EQ(o.LabelTemperatura[2]->text(), "199.9 C");
        EXPECT_EQ(o.LabelCzasPracy[0]->text(), "65538");
        EXPECT_EQ(o.LabelCzasPracy[2]->text(), "7");
        EXPECT_EQ(o.ComboTryb->currentText(), "Slave");
        EXPECT_FALSE(o.Stacje[0]->isEnabled());
        EXPECT_TRUE(o.Stacje[0]->isChecked());
        EXPECT_FALSE(o.Stacje[1]->isChecked());
        EXPECT_TRUE(o.Stacje[2]->isChecked());
        EXPECT_EQ(o.KolorLampy(1), QColor(Qt::red));
        EXPECT_EQ(o.KolorLampy(2), QColor(Qt::red));
        EXPECT_EQ(o.KolorLampy(3), QColor(Qt::gray));
        EXPECT_EQ(o.KolorLampy(6), QColor(0, 255, 0));
        EXPECT_EQ(o.Lampy[6]->toolTip(), "Termik P1");
        EXPECT_EQ(o.EditGornyProg->value(), 3200);
        EXPECT_EQ(o.EditDolnyProg->value(), 2800);
        EXPECT_EQ(o.EditCisnienieAlarmowe->value(), 4000);
        EXPECT_EQ(o.EditCzasOczekiwania->value(), 30);
        EXPECT_EQ(o.EditCzasOczekiwaniaSieci->value(), 45);
        EXPECT_DOUBLE_EQ(o.EditMaksTemperatura->value(), 65.5);
        // Master mode enables the switches; an unknown mode reads as Single; the timer keeps reading.
        przew->zmien(AdresRNQ, [](UrzadzeniePrzewodowe& u) { u.rejestry[6] = 2; });
        ASSERT_TRUE(czekaj([&] { return o.ComboTryb->currentIndex() == 2; }));
        EXPECT_TRUE(o.Stacje[0]->isEnabled());
        EXPECT_TRUE(o.LabelStacje->isEnabled());
        przew->zmien(AdresRNQ, [](UrzadzeniePrzewodowe& u) { u.rejestry[6] = 7; });
        ASSERT_TRUE(czekaj([&] { return o.ComboTryb->currentIndex() == 0; }));
        o.ButtonZamknij->click();
    });
    PokazUstawieniaRNQ(AdresRNQ, 6, 0, false, 1);
    EXPECT_EQ(otwarte, 1);
    EXPECT_FALSE(OtwartyPanelRNQ);
    // Its own reads held polling while it was open.
    EXPECT_EQ(wstrzymaniaWOknie, 1);
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    const auto odczyty = Zadania(0x03);
    ASSERT_FALSE(odczyty.empty());
    EXPECT_EQ(odczyty[0], ZCRC(Hex("0903" "0000" "0026")));
}

TEST_F(PanelRNQ, EditedSettingsReachTheDeviceInThreeWrites) {
    Prowadz<TFUstawieniaRNQ>([this](TFUstawieniaRNQ& o) {
        ASSERT_TRUE(czekaj([&] { return !o.LabelCisnienie->text().isEmpty(); }));
        o.ButtonEdytuj->click();
        EXPECT_TRUE(o.JestEdycja);
        EXPECT_FALSE(o.Timer1->isActive());
        EXPECT_TRUE(o.GrupaUstawien->isEnabled());
        sim.wyczyscOdebrane();
        o.EditGornyProg->setValue(3300);
        o.EditDolnyProg->setValue(2700);
        o.EditCisnienieAlarmowe->setValue(4100);
        o.ComboTryb->setCurrentIndex(2);
        o.EditCzasOczekiwania->setValue(31);
        o.EditCzasOczekiwaniaSieci->setValue(300);
        o.EditMaksTemperatura->setValue(-12.5);
        // Edit mode reads nothing.
        Bezczynnie(1300);
        EXPECT_TRUE(sim.odebrane().empty());
        o.ButtonWyslij->click();
        EXPECT_FALSE(o.JestEdycja);
        EXPECT_TRUE(o.Timer1->isActive());
        EXPECT_FALSE(o.GrupaUstawien->isEnabled());
        o.ButtonZamknij->click();
    });
    PokazUstawieniaRNQ(AdresRNQ, 6, 0, false, 1);
    const auto zapisy = Zadania(0x06);
    ASSERT_EQ(zapisy.size(), 3u);
    EXPECT_EQ(zapisy[0], ZCRC(Hex("0906" "0001" "0ce4" "0a8c" "1004")));
    EXPECT_EQ(zapisy[1], ZCRC(Hex("0906" "0006" "0002" "001f" "012c")));
    EXPECT_EQ(zapisy[2], ZCRC(Hex("0906" "000d" "ff83")));
    const auto r = przew->stan(AdresRNQ).rejestry;
    EXPECT_EQ(r[13], 0xFF83);
    EXPECT_TRUE(komunikaty_.isEmpty());
}

// Opened from a tile, where it holds polling only to write: the failure's box comes with polling
// running again.
TEST_F(PanelRNQ, FailedFirstWriteSendsNothingElseAndLeavesEditMode) {
    Ustawienia().timeoutStand = 60;
    QList<int> wstrzymaniaPrzyKomunikacie;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        komunikaty_ << tekst;
        wstrzymaniaPrzyKomunikacie << DostepDoUrzadzen::Wstrzymania();
        return odpowiedz_;
    });
    Prowadz<TFUstawieniaRNQ>([this](TFUstawieniaRNQ& o) {
        o.ButtonEdytuj->click();
        sim.wyczyscOdebrane();
        sim.nastepneOdpowiedzi(100, [](Odpowiedz& a) { a.cisza = true; });
        o.ButtonWyslij->click();
        EXPECT_FALSE(o.JestEdycja);
        sim.nastepneOdpowiedzi(0, nullptr);
        o.ButtonZamknij->click();
    });
    PokazUstawieniaRNQ(AdresRNQ, 6, 0, true, 1);
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
    EXPECT_EQ(wstrzymaniaPrzyKomunikacie, QList<int>{0}) << "the box stood inside the polling hold";
    for (const QByteArray& z : Zadania(0x06)) EXPECT_EQ(z.mid(2, 2), Hex("0001"));
    EXPECT_FALSE(Zadania(0x06).empty());
}

TEST_F(PanelRNQ, OpenedFromTheMainWindowItFollowsTheIntakeAndHoldsPollingOnlyToWrite) {
    Prowadz<TFUstawieniaRNQ>([this](TFUstawieniaRNQ& o) {
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
        Bezczynnie(1300);
        EXPECT_TRUE(o.LabelCisnienie->text().isEmpty());
        EXPECT_TRUE(sim.odebrane().empty());
        // The intake stored a reading.
        CzytajDaneOtwartegoPaneluRNQ();
        EXPECT_EQ(o.LabelCisnienie->text(), "-25 hPa");
        EXPECT_FALSE(o.Timer1->isActive());
        model->wyczysc();
        o.ButtonEdytuj->click();
        o.ButtonWyslij->click();
        // The write went out with polling held, and the hold ended with it.
        EXPECT_FALSE(model->wstrzymania().empty());
        EXPECT_TRUE(model->wszystkiePodWstrzymaniem());
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
        EXPECT_FALSE(o.Timer1->isActive());
        o.ButtonZamknij->click();
    });
    PokazUstawieniaRNQ(AdresRNQ, 6, 0, true, 1);
    EXPECT_EQ(Zadania(0x06).size(), 3u);
    // Closed: the intake's call reads nothing.
    sim.wyczyscOdebrane();
    CzytajDaneOtwartegoPaneluRNQ();
    EXPECT_TRUE(sim.odebrane().empty());
}

// ---- FEROX set-points ----

TEST_F(PaneleCentralki, FeroxSetPointsShownAndSentByteForByte) {
    rej->dodaj(AdresFerox, RodzajRejestratora::FEROX02);
    rej->zmien(AdresFerox, [](Rejestrator& r) { r.zadane = Hex("00ebff9c012c"); });
    QByteArray blok;
    ASSERT_EQ(OdczytajZadaneFEROXPonow(blok, AdresFerox, trans), 0);
    Prowadz<TFZadaneFEROX>([](TFZadaneFEROX& o) {
        EXPECT_DOUBLE_EQ(o.Kanal[0]->value(), 23.5);
        EXPECT_DOUBLE_EQ(o.Kanal[1]->value(), -10.0);
        EXPECT_DOUBLE_EQ(o.Kanal[2]->value(), 30.0);
        o.ButtonZapisz->click();
        EXPECT_EQ(o.result(), QDialog::Accepted);
    });
    PokazZadaneFerox(blok, trans, AdresFerox);
    auto zapisy = Zadania('G', 0x0A);
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0].mid(5, 6), Hex("00ebff9c012c"));

    sim.wyczyscOdebrane();
    Prowadz<TFZadaneFEROX>([](TFZadaneFEROX& o) {
        o.Kanal[0]->setValue(-0.5);
        o.Kanal[2]->setValue(105.0);
        o.ButtonZapisz->click();
    });
    PokazZadaneFerox(blok, trans, AdresFerox);
    EXPECT_EQ(rej->stan(AdresFerox).zadane, Hex("fffbff9c041a"));
    zapisy = Zadania('G', 0x0A);
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0].left(11), Hex("04470a000d") + Hex("fffbff9c041a"));
}

TEST_F(PaneleCentralki, FeroxFailedWriteKeepsTheWindowAndCancelSendsNothing) {
    Ustawienia().timeoutStand = 60;
    Prowadz<TFZadaneFEROX>([this](TFZadaneFEROX& o) {
        o.ButtonZapisz->click();  // no regulator at the address
        EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
        EXPECT_NE(o.result(), QDialog::Accepted);
        sim.wyczyscOdebrane();
        o.ButtonAnuluj->click();
    });
    PokazZadaneFerox(Hex("000100020003"), trans, 40);
    EXPECT_TRUE(sim.odebrane().empty());
}

// ---- ZQ front panel ----

TEST_F(PaneleCentralki, ZqFrontPanelShowsTheDisplayAndPressesKeys) {
    StanZQ s;
    s.nrSeryjny = SerialZQ;
    s.ekran = QByteArray("Temp.  -18.5 C  Komora 2        12345678");
    zq->dodaj(AdresZQ, s);
    Prowadz<TFzqrecznaob>([this](TFzqrecznaob& o) {
        EXPECT_EQ(o.LabelSerial->text(), QStringLiteral("Serial no. %1").arg(SerialZQ));
        ASSERT_TRUE(czekaj([&] { return o.Linia1->text() == "Temp.  -18.5 C  "; }, 10000));
        EXPECT_EQ(o.Linia2->text(), "Komora 2        ");
        zq->zmien(AdresZQ, [](StanZQ& z) { z.ekran = QByteArray("MENU            Ustawienia      ........"); });
        // Keys pressed in a row go one after another, in order, each followed by a display read.
        for (int kod : {130, 136, 40, 24, 20, 132, 65}) o.Klawisze.value(kod)->click();
        ASSERT_TRUE(czekaj([&] { return o.Linia1->text() == "MENU            " && o.Timer1->isActive(); }, 10000));
        EXPECT_EQ(zq->stan(AdresZQ).klawisze, (std::vector<uint8_t>{130, 136, 40, 24, 20, 132, 65}));
        // A failed read leaves the display.
        zq->zmien(AdresZQ, [](StanZQ& z) { z.nrSeryjny = 1; });
        Ustawienia().timeoutStand = 60;
        Bezczynnie(600);
        EXPECT_EQ(o.Linia2->text(), "Ustawienia      ");
        o.ButtonZamknij->click();
    });
    PokazSterowanieReczne(AdresZQ, SerialZQ, trans);
    EXPECT_EQ(zq->stan(AdresZQ).klawisze, (std::vector<uint8_t>{130, 136, 40, 24, 20, 132, 65}));
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    EXPECT_EQ(wstrzymaniaWOknie, 1);
}

TEST_F(PaneleCentralki, ZqHelpWindowStaysBesideThePanel) {
    StanZQ s;
    s.nrSeryjny = SerialZQ;
    zq->dodaj(AdresZQ, s);
    Prowadz<TFzqrecznaob>([](TFzqrecznaob& o) {
        o.show();
        o.ButtonPomoc->click();
        ASSERT_TRUE(o.FHelpZQ->isVisible());
        EXPECT_EQ(o.FHelpZQ->height(), o.height());
        o.move(o.x() + 30, o.y() + 10);
        ASSERT_TRUE(czekaj([&] { return o.FHelpZQ->y() == o.y(); }, 10000));
        EXPECT_EQ(o.FHelpZQ->x(), o.frameGeometry().right() + 1);
        o.Klawisze.value(65)->click();
        o.ButtonZamknij->click();
        EXPECT_FALSE(o.FHelpZQ->isVisible());
        EXPECT_FALSE(o.Timer1->isActive());
    });
    PokazSterowanieReczne(AdresZQ, SerialZQ, trans);
    EXPECT_EQ(otwarte, 1);
}

// The panel keeps working while its timer waits for a recorder that has gone silent, and its close
// acts then: the read under way stops waiting and takes no further try; nothing else is sent.
TEST_F(PaneleCentralki, ZqCloseActsWhileTheDisplayReadWaitsForASilentRecorder) {
    StanZQ s;
    s.nrSeryjny = 1;  // answers no request with the panel's serial number
    zq->dodaj(AdresZQ, s);
    // A try waits far longer than the test lasts, unless the close cuts it short.
    Ustawienia().timeoutStand = CzasOdpowiedzi(60000);
    const auto ekrany = [this] { return Zadania(0x46, 0x83).size(); };
    size_t przyZamknieciu = 0;
    bool czytalPrzyZamknieciu = false;
    Prowadz<TFzqrecznaob>([&](TFzqrecznaob& o) {
        o.show();
        // The window's thread is free while the read waits: this check runs meanwhile.
        ASSERT_TRUE(czekaj([&] { return ekrany() >= 1; }, CzasOdpowiedzi(10000)));
        czytalPrzyZamknieciu = o.CzytaEkran();
        przyZamknieciu = ekrany();
        o.ButtonZamknij->click();
        EXPECT_FALSE(o.isVisible());
        EXPECT_FALSE(o.Timer1->isActive());
    });
    QElapsedTimer zegar;
    zegar.start();
    PokazSterowanieReczne(AdresZQ, SerialZQ, trans);
    EXPECT_TRUE(czytalPrzyZamknieciu);
    EXPECT_EQ(przyZamknieciu, 1u);
    EXPECT_EQ(ekrany(), 1u) << "no further try after the close";
    EXPECT_LT(zegar.elapsed(), CzasOdpowiedzi(60000)) << "the try was not waited out";
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}


// A key pressed while the timer's display read waits for a silent recorder waits its turn beside the
// window, which goes on with its own work meanwhile; the close acts at once and drops the key, which
// never reaches the line.
TEST_F(PaneleCentralki, ZqKeyWaitsBesideTheWindowAndTheCloseDropsIt) {
    StanZQ s;
    s.nrSeryjny = 1;  // answers no request with the panel's serial number
    zq->dodaj(AdresZQ, s);
    // The real port: a silent recorder's try lasts its whole time-out, which waits far longer than
    // the test lasts, unless the close cuts it short.
    kom_->UstawFabrykePortow({});
    Ustawienia().timeoutStand = CzasOdpowiedzi(60000);
    const auto ekrany = [this] { return Zadania(0x46, 0x83).size(); };
    int czekajace = -1;
    int taktyPrzyKlawiszu = 0;
    QElapsedTimer odZamkniecia;
    Prowadz<TFzqrecznaob>([&](TFzqrecznaob& o) {
        o.show();
        ASSERT_TRUE(czekaj([&] { return ekrany() >= 1 && o.CzytaEkran(); }, CzasOdpowiedzi(10000)));
        TaktPetli takt;
        QElapsedTimer klik;
        klik.start();
        o.Klawisze.value(40)->click();
        EXPECT_LT(klik.elapsed(), NajdluzszyPrzestoj()) << "the click came back without waiting for the read";
        czekajace = o.CzekajaceKlawisze();
        // The window's loop runs on while the read waits.
        EXPECT_TRUE(czekaj([&] { return takt.ile() >= 10; }, 10000));
        taktyPrzyKlawiszu = takt.ile();
        EXPECT_LT(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
        EXPECT_TRUE(o.CzytaEkran());
        odZamkniecia.start();
        o.ButtonZamknij->click();
        EXPECT_FALSE(o.isVisible());
    });
    PokazSterowanieReczne(AdresZQ, SerialZQ, trans);
    const qint64 zamykanie = odZamkniecia.elapsed();
    EXPECT_EQ(czekajace, 1);
    EXPECT_GE(taktyPrzyKlawiszu, 10);
    EXPECT_LT(zamykanie, CzasOdpowiedzi(5000)) << "the read was not waited out";
    EXPECT_TRUE(Zadania(0x47, 0x98).empty()) << "the key not yet begun was dropped";
    EXPECT_TRUE(zq->stan(AdresZQ).klawisze.empty());
    EXPECT_EQ(ekrany(), 1u) << "no further try after the close";
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

// A key whose recorder has stopped answering it is tried beside the window: the window's loop and
// the display go on through its time-outs, and the close acts during a try, after which no further
// try goes out.
TEST_F(PaneleCentralki, ZqKeyToASilentRecorderLeavesTheWindowFreeAndTheCloseActsAtOnce) {
    StanZQ s;
    s.nrSeryjny = SerialZQ;
    s.ekran = QByteArray("Temp.  -18.5 C  Komora 2        12345678");
    zq->dodaj(AdresZQ, s);
    // The recorder keeps showing its display but no longer takes keys.
    sim.dodajRegule({[](const QByteArray& z) { return z.size() > 2 && z[1] == 0x47 && uint8_t(z[2]) == 0x98; },
                     [](const QByteArray&) {
                         Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    // The real port: a key's try to the silent recorder waits its whole time-out, min(timeoutStand,
    // 1.5 s), long enough for the window to show it is free; the three would stand a loop that waits
    // for them still for 4.5 s.
    kom_->UstawFabrykePortow({});
    Ustawienia().timeoutStand = CzasOdpowiedzi(60000);
    const auto klawisze = [this] { return Zadania(0x47, 0x98).size(); };
    size_t przyZamknieciu = 0;
    bool klawiszWToku = false;
    int takty = 0;
    qint64 przerwa = 0;
    QElapsedTimer odZamkniecia;
    Prowadz<TFzqrecznaob>([&](TFzqrecznaob& o) {
        o.show();
        ASSERT_TRUE(czekaj([&] { return o.Linia1->text() == "Temp.  -18.5 C  "; }, 10000));
        TaktPetli takt;
        o.Klawisze.value(65)->click();
        ASSERT_TRUE(czekaj([&] { return klawisze() >= 1; }, 10000));
        // A second of the key's tries (three of 1.5 s): the window's loop keeps turning.
        const int przed = takt.ile();
        obracajPrzez(1000, 10);
        takty = takt.ile() - przed;
        przerwa = takt.najdluzszaPrzerwa();
        klawiszWToku = o.Wymienia() && !o.CzytaEkran();
        przyZamknieciu = klawisze();
        odZamkniecia.start();
        o.ButtonZamknij->click();
        EXPECT_FALSE(o.isVisible());
    });
    PokazSterowanieReczne(AdresZQ, SerialZQ, trans);
    const qint64 zamykanie = odZamkniecia.elapsed();
    EXPECT_TRUE(klawiszWToku) << "the close came during the key's tries";
    EXPECT_GE(takty, 10);
    EXPECT_LT(przerwa, NajdluzszyPrzestoj());
    EXPECT_LT(zamykanie, CzasOdpowiedzi(1000)) << "the close did not wait out the key's tries";
    EXPECT_EQ(klawisze(), przyZamknieciu) << "no further try after the close";
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

// ---- Klempos and VIVO - VJ GSM ----

class GSMKlempos : public PaneleCentralki {
protected:
    void SetUp() override {
        PaneleCentralki::SetUp();
        if (HasFatalFailure()) return;
        QByteArray b(141, '\0');
        b[0] = 'V';
        b[1] = 12;
        b[2] = 1;
        b.replace(3, 4, "4321");
        b.replace(7, 12, "+48601000111");
        b[19] = 0;
        b[20] = 50;
        b.replace(21, 12, "+48500100200");
        b[123] = 2;
        b[124] = 30;  // reads as 0
        b[127] = 6;
        b[128] = 1;
        kl->dodaj(AdresKlempos);
        kl->zmien(AdresKlempos, [&](StanKlempos& s) { s.gsm = b; });
        radio->dodaj(AdresKlempos);
        ASSERT_EQ(CzytajGSMKlemposPonow(blok, AdresKlempos, trans), 0);
        sim.wyczyscOdebrane();
    }
    QByteArray blok;
};

TEST_F(GSMKlempos, OpensWithTheBlockAndWritesTheEditedBlock) {
    Prowadz<TFgsmcentralki>([](TFgsmcentralki& o) {
        EXPECT_TRUE(o.CheckWysylac->isChecked());
        EXPECT_EQ(o.EditPin->text(), "4321");
        EXPECT_EQ(o.EditCentrum->text(), "+48601000111");
        EXPECT_EQ(o.EditMaxSMS->value(), 50);
        EXPECT_EQ(o.ListaTelefonow->toPlainText().split('\n'),
                  (QStringList{"+48500100200", "", "", "", "", "", "", "", "", ""}));
        // Mode 2: reports off, the first mode selected.
        EXPECT_FALSE(o.CheckRaporty->isChecked());
        EXPECT_TRUE(o.TrybDzienny->isChecked());
        EXPECT_EQ(o.EditGodzina->value(), 0);
        EXPECT_TRUE(o.EditGodzina->isEnabled());
        EXPECT_FALSE(o.EditCoIle->isEnabled());
        EXPECT_TRUE(o.CheckPowerOff->isChecked());
        EXPECT_EQ(o.Zakladki->count(), 3);
        o.TrybOkresowy->click();
        EXPECT_TRUE(o.EditCoIle->isEnabled());
        EXPECT_FALSE(o.EditGodzina->isEnabled());
        o.TrybDzienny->click();
        o.ListaTelefonow->setPlainText("+48500100200\n600700800\n\n\n\n\n\n\n\n+49301234567");
        o.EditMaxSMS->setValue(300);
        o.ButtonZapisz->click();
        EXPECT_EQ(o.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(PokazUstawieniaGSMKlempos(blok, AdresKlempos, trans, false));
    QByteArray oczekiwany = blok;
    oczekiwany[20] = char(300 & 0xFF);
    oczekiwany[19] = char(300 >> 8);
    oczekiwany.replace(33, 12, "+48600700800");
    oczekiwany.replace(21 + 108, 12, "+49301234567");
    oczekiwany[124] = 0;
    const auto zapisy = Zadania('G', 0x33);
    ASSERT_EQ(zapisy.size(), 1u);
    EXPECT_EQ(zapisy[0].mid(5, 141).toHex(), oczekiwany.toHex());
    EXPECT_EQ(kl->stan(AdresKlempos).gsm, oczekiwany);
    // Not a VIVO - VJ controller: no alarm panel exchange.
    EXPECT_TRUE(Zadania('F', 0x50).empty());
    EXPECT_TRUE(Zadania('G', 0x51).empty());
}

TEST_F(GSMKlempos, NinthNumberIsRefusedAndNothingIsWritten) {
    Prowadz<TFgsmcentralki>([this](TFgsmcentralki& o) {
        o.ListaTelefonow->setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
        o.ButtonZapisz->click();
        ASSERT_EQ(komunikaty_.size(), 1);
        EXPECT_TRUE(komunikaty_[0].contains("telefonu 9"));
        EXPECT_NE(o.result(), QDialog::Accepted);
        EXPECT_TRUE(sim.odebrane().empty());
        o.ButtonAnuluj->click();
    });
    EXPECT_FALSE(PokazUstawieniaGSMKlempos(blok, AdresKlempos, trans, false));
    EXPECT_EQ(kl->stan(AdresKlempos).gsm, blok);
}

// A number that its slot would not keep whole is refused with a message naming its line, as the
// networked recorders' window does: typed with blanks, with "00" before the country code, or too long
// with "+48" in front; the window stays open and nothing reaches the controller (on "Zapisz", and the
// message centre's number also on "Zapisz do karty SIM").
TEST_F(GSMKlempos, NumbersTheSlotCannotKeepWholeAreRefusedAndNothingIsWritten) {
    const QString Znaki = QStringLiteral(" może zawierać tylko cyfry, bez spacji, ze znakiem + przed numerem kierunkowym.");
    const QString Dlugi = QStringLiteral(" jest za długi (najwyżej 12 znaków razem z kierunkowym).");
    const struct {
        const char* lista;
        const char* centrum;
        const char* ktory;  // the message's subject
        bool dlugi;         // too long rather than not digits alone
    } przypadki[] = {
        {"600 100 200", "+48601000111", "Numer telefonu 1", false},
        {"+48500100200\n0048600100200", "+48601000111", "Numer telefonu 2", true},
        {"+48500100200\n\n\n\n\n\n\n\n\n6001002003", "+48601000111", "Numer telefonu 10", true},
        {"+48500100200\n+48 600 100 200", "+48601000111", "Numer telefonu 2", false},
        {"+48500100200", "601 000 111", "Numer centrum wiadomości", false},
        {"+48500100200", "+486010001112", "Numer centrum wiadomości", true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.lista);
        komunikaty_.clear();
        sim.wyczyscOdebrane();
        bool otwarte = false;
        Prowadz<TFgsmcentralki>([&](TFgsmcentralki& o) {
            o.ListaTelefonow->setPlainText(QString::fromUtf8(p.lista));
            o.EditCentrum->setText(QString::fromUtf8(p.centrum));
            o.ButtonZapisz->click();
            otwarte = o.result() != QDialog::Accepted;
            o.ButtonZapiszCentrum->click();
            o.ButtonAnuluj->click();
        });
        EXPECT_FALSE(PokazUstawieniaGSMKlempos(blok, AdresKlempos, trans, false));
        const QString k = QString::fromUtf8(p.ktory) + (p.dlugi ? Dlugi : Znaki);
        const bool centrum = k.startsWith(QStringLiteral("Numer centrum"));
        // A good centre is written to the SIM by its own button.
        const QStringList oczekiwane = centrum ? QStringList{k, k} : QStringList{k, "Numer centrum wiadomości został zapisany"};
        EXPECT_EQ(komunikaty_, oczekiwane);
        EXPECT_TRUE(otwarte);
        EXPECT_TRUE(Zadania('G', 0x33).empty());
        EXPECT_EQ(kl->stan(AdresKlempos).gsm, blok);
        // Neither button sent anything when the centre's number is the one refused.
        if (centrum) EXPECT_TRUE(sim.odebrane().empty());
    }
}

TEST_F(GSMKlempos, VivoVjAlarmPanelsReadAndWritten) {
    radio->zmien(AdresKlempos, [](StanRadio& s) {
        s.numer1 = "+48600100200";
        s.numer2 = "+48600300400";
        s.czasWyjscia = 45;
    });
    Prowadz<TFgsmcentralki>([](TFgsmcentralki& o) {
        EXPECT_EQ(o.Zakladki->count(), 4);
        EXPECT_EQ(o.Zakladki->tabText(3), "Centrale alarmowe");
        EXPECT_EQ(o.EditCentrala1->text(), "+48600100200");
        EXPECT_EQ(o.EditCentrala2->text(), "+48600300400");
        EXPECT_EQ(o.EditCzasWyjscia->value(), 45);
        o.EditCentrala2->setText("+48700800900");
        o.EditCzasWyjscia->setValue(90);
        o.ButtonZapisz->click();
    });
    EXPECT_TRUE(PokazUstawieniaGSMKlempos(blok, AdresKlempos, trans, true));
    const StanRadio s = radio->stan(AdresKlempos);
    EXPECT_EQ(s.numer1, QByteArray("+48600100200"));
    EXPECT_EQ(s.numer2, QByteArray("+48700800900"));
    EXPECT_EQ(s.czasWyjscia, 90);
    EXPECT_EQ(Zadania('G', 0x33).size(), 1u);
}

TEST_F(GSMKlempos, SmsTextsReadOnTheirTabAndSentWithoutPolishLetters) {
    QByteArray t(245, '\0');
    t.replace(0, 6, "Raport");
    t.replace(150, 5, "ALARM");
    kl->zmien(AdresKlempos, [&](StanKlempos& s) { s.teksty = t; });
    Prowadz<TFgsmcentralki>([this](TFgsmcentralki& o) {
        o.Zakladki->setCurrentIndex(2);
        EXPECT_EQ(o.Napisy->item(0, 0)->text(), "Raport:");
        EXPECT_EQ(o.Napisy->item(0, 1)->text(), "Raport");
        EXPECT_EQ(o.Napisy->item(5, 1)->text(), "ALARM");
        EXPECT_EQ(o.Napisy->item(1, 1)->text(), "");
        o.Napisy->item(1, 1)->setText("Czujnik działa ok");
        o.ButtonWyslijNapisy->click();
        EXPECT_EQ(komunikaty_.value(0), "Wysłanie stałych napisowych zakończone powodzeniem");
        o.ButtonAnuluj->click();
    });
    EXPECT_FALSE(PokazUstawieniaGSMKlempos(blok, AdresKlempos, trans, false));
    const QByteArray wyslane = kl->stan(AdresKlempos).teksty;
    EXPECT_EQ(wyslane.mid(0, 7), QByteArray("Raport\0", 7));
    EXPECT_EQ(wyslane.mid(30, 15).left(12), QByteArray("Czujnik dzia"));
    EXPECT_EQ(wyslane.mid(30, 30).indexOf(char(0xC5)), -1);
    EXPECT_EQ(wyslane.mid(150, 6), QByteArray("ALARM\0", 6));
    // The block is not written on cancel.
    EXPECT_TRUE(Zadania('G', 0x33).empty());
}

TEST_F(GSMKlempos, DeviceButtonsAndTheirMessages) {
    Prowadz<TFgsmcentralki>([](TFgsmcentralki& o) {
        o.ButtonSprawdzPIN->click();  // status 3
        o.EditPin->setText("0000");
        o.ButtonWprowadzPIN->click();
        o.EditPin->setText("1234");
        o.ButtonWprowadzPIN->click();
        o.ButtonSprawdzPIN->click();
        o.EditCentrum->setText("");
        o.ButtonOdczytajCentrum->click();
        EXPECT_EQ(o.EditCentrum->text(), "+48601000111");
        o.EditCentrum->setText("602333444");
        o.ButtonZapiszCentrum->click();
        o.ButtonSygnal->click();
        EXPECT_EQ(o.PasekSygnalu->value(), 17);
        o.ButtonAnuluj->click();
    });
    PokazUstawieniaGSMKlempos(blok, AdresKlempos, trans, false);
    EXPECT_EQ(komunikaty_, (QStringList{"Proszę wprowadzić kod PIN i wysłać do urządzenia",
                                        "UWAGA!!! Wprowadzony kod PIN nie jest poprawny",
                                        "Kod PIN został pomyślnie wprowadzony", "Kod PIN jest już wprowadzony",
                                        "Numer centrum wiadomości został zapisany"}));
    EXPECT_EQ(kl->stan(AdresKlempos).centrum, QByteArray("+48602333444"));
}

// ---- work mode and polling ----

TEST_F(PaneleCentralki, NetworkClientOpensNoDeviceWindow) {
    OknoGlowneWTrybie klient(2);
    Prowadz<QDialog>([](QDialog&) {});
    TSetupRadio s;
    EXPECT_FALSE(PokazSetupRadia(s, AdresRadio, trans));
    PokazDodatkoweCzujniki(AdresRadio, trans);
    PokazUstawieniaRNQ(AdresRNQ, 6, 0, true, 1);
    PokazZadaneFerox(Hex("000100020003"), trans, AdresFerox);
    PokazSterowanieReczne(AdresZQ, SerialZQ, trans);
    EXPECT_FALSE(PokazUstawieniaGSMKlempos(QByteArray(141, '\0'), AdresKlempos, trans, true));
    EXPECT_EQ(otwarte, 0);
    EXPECT_EQ(komunikaty_, QStringList(6, DostepDoUrzadzen::TekstOdmowy()));
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    // The read-only views of data already read still open.
    PokazAlarmyWCentralce(QByteArray(520, '\0'), 1, false);
    PokazStatusKabla(QByteArray(412, '\0'));
    EXPECT_EQ(otwarte, 2);
}


// ---- exchanges beside the window on a silent device ----

// The reads made before a window opens (the radio set-up's record and repeaters, the extra sensors'
// list, a VIVO - VJ controller's alarm panels) wait beside the caller: the loop turns on through a
// silent device's tries with the wait notice shown, and Escape in the notice stops the read after the
// try in hand; the window then does not open.
class OdczytPrzedOtwarciem : public PaneleCentralki {
protected:
    void SetUp() override {
        PaneleCentralki::SetUp();
        if (HasFatalFailure()) return;
        radio->dodaj(AdresRadio);
        kl->dodaj(AdresKlempos);
        radio->dodaj(AdresKlempos);
        // The real port: each silent try waits its whole time-out; a read's three tries take twice as
        // long as the loop may stand still.
        kom_->UstawFabrykePortow({});
        Ustawienia().timeoutStand = CiszaProbyPrzestoju(3);
        sim.nastepneOdpowiedzi(1000000, [](Odpowiedz& o) { o.cisza = true; });
        UstawHakDialogow([this](QDialog& d) {
            otwarteOkna << QString::fromLatin1(d.metaObject()->className());
            return int(QDialog::Rejected);
        });
    }

    struct Przypadek {
        const char* nazwa;
        std::function<void(PaneleCentralki&)> pokaz;
        QStringList okna;  // opened once the silent device was waited out
    };
    static std::vector<Przypadek> przypadki() {
        return {
            {"Setup radia", [](PaneleCentralki&) {
                 TSetupRadio s;
                 EXPECT_FALSE(PokazSetupRadia(s, AdresRadio, TParamTrans{0, 6, 0, 0}));
             }, {}},
            {"Dodatkowe czujniki", [](PaneleCentralki&) { PokazDodatkoweCzujniki(AdresRadio, TParamTrans{0, 6, 0, 0}); },
             {"TFDodatkowySetupRadio"}},
            {"Centrale alarmowe", [](PaneleCentralki&) {
                 PokazUstawieniaGSMKlempos(QByteArray(141, '\0'), AdresKlempos, TParamTrans{0, 6, 0, 0}, true);
             }, {"TFgsmcentralki"}},
        };
    }

    // Runs a show routine; with `escape`, Escape goes to the wait notice once the first request is out.
    struct Przebieg {
        int takty = 0;
        qint64 przerwa = 0, escape = -1;
        bool czekanie = false;
        size_t przyEscape = 0, poKoncu = 0;
    };
    Przebieg pokaz(const Przypadek& c, bool escape) {
        Przebieg p;
        otwarteOkna.clear();
        sim.wyczyscOdebrane();
        QElapsedTimer odEscape;
        QTimer obserwator;
        QObject::connect(&obserwator, &QTimer::timeout, [&] {
            if (!IstniejeKomunikatNiemodalny() || !FKomunikat()->isVisible()) return;
            p.czekanie = p.czekanie || FKomunikat()->Label1->text() == QStringLiteral("Proszę czekać...");
            if (escape && !odEscape.isValid() && !sim.odebrane().empty()) {
                p.przyEscape = sim.odebrane().size();
                odEscape.start();
                QWidget* cel = QApplication::focusWidget() ? QApplication::focusWidget() : FKomunikat();
                QKeyEvent wcisniety(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(cel, &wcisniety);
                QKeyEvent puszczony(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(cel, &puszczony);
            }
        });
        obserwator.start(5);
        TaktPetli takt;
        c.pokaz(*this);
        p.takty = takt.ile();
        p.przerwa = takt.najdluzszaPrzerwa();
        p.poKoncu = sim.odebrane().size();
        if (odEscape.isValid()) p.escape = odEscape.elapsed();
        return p;
    }

    QStringList otwarteOkna;
};

TEST_F(OdczytPrzedOtwarciem, MilczaceUrzadzenieCzekaneObokOkna) {
    for (const Przypadek& c : przypadki()) {
        SCOPED_TRACE(c.nazwa);
        const Przebieg p = pokaz(c, false);
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the loop stood still";
        EXPECT_TRUE(p.czekanie) << "the wait notice showed";
        EXPECT_GE(p.poKoncu, 2u) << "the read was tried again";
        EXPECT_EQ(otwarteOkna, c.okna);
        EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    }
}

TEST_F(OdczytPrzedOtwarciem, EscapeWKomunikacieNieOtwieraOkna) {
    for (const Przypadek& c : przypadki()) {
        SCOPED_TRACE(c.nazwa);
        const Przebieg p = pokaz(c, true);
        EXPECT_TRUE(p.czekanie);
        ASSERT_GE(p.escape, 0) << "Escape came while the device was asked";
        EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
        EXPECT_EQ(p.poKoncu, p.przyEscape) << "a try was sent after Escape";
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
        EXPECT_TRUE(otwarteOkna.isEmpty()) << otwarteOkna.join('|').toStdString();
        EXPECT_TRUE(komunikaty_.isEmpty());
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    }
}

// The pump-station panel's own timer reads a silent station beside the window with no wait notice
// (the panel shows its readings as they come); the loop turns on, and Zamknij closes the panel during
// the read's try, after which nothing more is sent.
TEST_F(PanelRNQ, OwnReadOfASilentStationLeavesTheLoopFreeAndZamknijActsAtOnce) {
    // The real port: the read's two silent tries would stand a loop that waits for them still for twice
    // as long as it may.
    kom_->UstawFabrykePortow({});
    Ustawienia().timeoutStand = CiszaProbyPrzestoju(2);
    sim.nastepneOdpowiedzi(1000000, [](Odpowiedz& a) { a.cisza = true; });
    int takty = -1;
    qint64 przerwa = -1, zamykanie = -1;
    bool komunikat = true, czytal = false;
    size_t przyZamknieciu = 0;
    Prowadz<TFUstawieniaRNQ>([&](TFUstawieniaRNQ& o) {
        o.show();
        // Driven from the loop: the read waits in the panel's timer handler.
        TaktPetli takt;
        QElapsedTimer odCzytania, odZamkniecia;
        int taktyPrzed = 0;
        QTimer obserwator;
        QObject::connect(&obserwator, &QTimer::timeout, [&] {
            if (!o.wymienia() || odZamkniecia.isValid()) return;
            if (!odCzytania.isValid()) {
                odCzytania.start();
                taktyPrzed = takt.ile();
                return;
            }
            if (odCzytania.elapsed() < 1000) return;
            czytal = true;
            takty = takt.ile() - taktyPrzed;
            przerwa = takt.najdluzszaPrzerwa();
            komunikat = IstniejeKomunikatNiemodalny();
            przyZamknieciu = sim.odebrane().size();
            odZamkniecia.start();
            o.ButtonZamknij->click();
        });
        obserwator.start(5);
        czekaj([&] { return !o.isVisible(); }, CzasOdpowiedzi(20000));
        if (odZamkniecia.isValid()) zamykanie = odZamkniecia.elapsed();
        EXPECT_FALSE(o.isVisible());
        EXPECT_FALSE(o.Timer1->isActive());
    });
    PokazUstawieniaRNQ(AdresRNQ, 6, 0, false, 1);
    ASSERT_TRUE(czytal) << "the panel's read was under way for a second";
    EXPECT_GE(takty, 10);
    EXPECT_LT(przerwa, NajdluzszyPrzestoj()) << "the loop stood still";
    EXPECT_FALSE(komunikat) << "no wait notice for the panel's own reads";
    EXPECT_GE(zamykanie, 0);
    EXPECT_LT(zamykanie, 2000 * SkalaCzasuTestow()) << "Zamknij waited out the read";
    EXPECT_EQ(sim.odebrane().size(), przyZamknieciu) << "a try was sent after Zamknij";
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

}  // namespace
