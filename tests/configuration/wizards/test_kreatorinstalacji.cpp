// The installation wizard against simulated PAVONA PLUS recorders on pseudo-terminals: the search over
// COM ports, the stored controller row, the fresh start and the kept data of a recorder, the sensor
// search and settings, the SIM, phone and network steps, and the close rules.

#include "stanowiskokreatora.h"

#include "awariabazy.h"

#include "kreatorinstalacji.h"
#include "komendypavona.h"
#include "obrazgsm.h"
#include "crc16modbus.h"
#include "ponowomnibloc.h"
#include "ponawianie.h"
#include "ponowpavona.h"
#include "plikini.h"
#include "portyurzadzen.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <map>
#include <tuple>

using devsim::CzujnikPavonaPlus;
using devsim::ModelPavonaPlus;
using devsim::StanOmnibloc;
using devsim::StanPavonaPlus;

namespace {

constexpr uint32_t NumerNowego = 222;
constexpr uint32_t NumerZarejestrowanego = 111;

// Limits as they travel: delay, flags, tmax, tmin, hmax, hmin of both channels.
QByteArray Limity(int op, int ta, int ha, int ta2, int ha2, int16_t tmax, int16_t tmin, int hmax, int hmin,
                  int16_t tmax2, int16_t tmin2, int op2) {
    TLimityPavona l;
    l.opoznienie = op;
    l.taktywne = int16_t(ta);
    l.haktywne = int16_t(ha);
    l.taktywne2 = int16_t(ta2);
    l.haktywne2 = int16_t(ha2);
    l.tmax = tmax;
    l.tmin = tmin;
    l.hmax = int16_t(hmax);
    l.hmin = int16_t(hmin);
    l.tmax2 = tmax2;
    l.tmin2 = tmin2;
    l.opoznienie2 = op2;
    return KodujLimityPavona(l);
}

class Kreator : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        nowy = std::make_shared<ModelPavonaPlus>(1, NumerNowego);
        sim1.ustawModel(nowy);
        porty({"COM1=" + sim1.sciezkaPortu()});
        UstawUrzadzeniePortu(0, sim1.sciezkaPortu());
        w = std::make_unique<TFWizardNew>();
    }
    void TearDown() override {
        w.reset();
        StanowiskoKreatora::TearDown();
    }

    // The wizard up to the name page over USB.
    void znajdzPrzezUSB() {
        w->link("START_PLUS", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "PLUS_PODLACZENIA");
        w->link("PLUS_PODLACZENIA", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "USB");
        ASSERT_EQ(w->link("USB", "dalej")->tag, 1);
        w->link("USB", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "NAZWACENTRALKI");
    }
    void zapiszNazwe(const QString& nazwa) {
        w->EditNazwa->setText(nazwa);
        w->link("NAZWACENTRALKI", "dalej")->kliknij();
    }
    // Requests of one sub-command received by a simulator.
    static int ile(const devsim::Symulator& s, char f, int sub) {
        int n = 0;
        for (const QByteArray& z : s.odebrane())
            if (z.size() > 2 && z[1] == f && uint8_t(z[2]) == sub) ++n;
        return n;
    }

    devsim::Symulator sim1;
    std::shared_ptr<ModelPavonaPlus> nowy;
    std::unique_ptr<TFWizardNew> w;
};

// ---- the simulated recorder ------------------------------------------------------------------------

TEST_F(Kreator, SymulatorTabelaAdresowWypelniaSiePodczasSzukaniaIZnikaPoKasowaniu) {
    const TParamTrans t{0, 12, 0, 0};
    CzujnikPavonaPlus c;
    c.rodzaj = 7;
    c.wlaczony = true;
    nowy->zmien([&](StanPavonaPlus& s) { s.czujniki[700] = c; });
    QByteArray tabela;
    ASSERT_EQ(OdczytajPamiecRadioOmniblocPonow(tabela, 1, t), Kod::OK);
    EXPECT_EQ(tabela.mid(5, 2), QByteArray::fromHex("FFFF")) << "switched on, but the recorder is not searching";
    ASSERT_EQ(UstawWyszukiwaniePavonaPonow(1, t), Kod::OK);
    ASSERT_EQ(OdczytajPamiecRadioOmniblocPonow(tabela, 1, t), Kod::OK);
    EXPECT_EQ(tabela.mid(5, 4), QByteArray::fromHex("02BCFFFF"));
    // Limits stored per slot and read back.
    ASSERT_EQ(WyslijAlarmPavonaPonow(82, 20, 0, 0, 1, 0, 5, 70, 30, 0, 0, 0, 0, 1, 700, 1, t), Kod::OK);
    int16_t tmax = 0, tmin = 0, hmax = 0, hmin = 0, ta = 0, ha = 0, tmax2 = 0, tmin2 = 0, hmax2 = 0, hmin2 = 0, ta2 = 0,
            ha2 = 0;
    int32_t op = 0, op2 = 0;
    ASSERT_EQ(CzytajAlarmPavonaPonow(tmax, tmin, hmax, hmin, ta, ha, op, tmax2, tmin2, hmax2, hmin2, ta2, ha2, op2, 700,
                                     1, t),
              Kod::OK);
    EXPECT_EQ((std::vector<int>{tmax, tmin, ta, op, tmax2, tmin2, op2}), (std::vector<int>{82, 20, 1, 5, 70, 30, 1}));
    // The clear goes to the service address and empties the table.
    ASSERT_EQ(KoniecWyszukiwaniePavonaPonow(1, t), Kod::OK);
    ASSERT_EQ(kasujCentralkeOmniblocPonow(246, t), Kod::OK);
    ASSERT_EQ(OdczytajPamiecRadioOmniblocPonow(tabela, 1, t), Kod::OK);
    EXPECT_EQ(tabela.mid(5, 2), QByteArray::fromHex("FFFF"));
    // A GSM image whose CRC does not match is refused.
    QByteArray obraz(512, '\x11');
    EXPECT_NE(WyslijGSMOmniblocPonow(obraz, 1, t), Kod::OK);
    EXPECT_GE(nowy->stan().odrzuconeGSM, 1);
    EXPECT_EQ(WyslijGSMOmniblocPonow(ObrazGSM::ZCRC(obraz), 1, t), Kod::OK);
    EXPECT_EQ(nowy->omnibloc().stan().gsm, ObrazGSM::ZCRC(obraz));
}

// ---- recorder search and registration --------------------------------------------------------------

TEST_F(Kreator, DwaPortyPierwszyZarejestrowanyBierzeDrugi) {
    devsim::Symulator sim2;
    auto zarejestrowany = std::make_shared<ModelPavonaPlus>(1, NumerZarejestrowanego);
    // COM1 holds the registered recorder, COM2 the new one.
    sim1.ustawModel(zarejestrowany);
    sim2.ustawModel(nowy);
    porty({"COM1=" + sim1.sciezkaPortu(), "COM2=" + sim2.sciezkaPortu()});
    UstawUrzadzeniePortu(0, sim1.sciezkaPortu());
    UstawUrzadzeniePortu(1, sim2.sciezkaPortu());
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, "
        "nr_seryjny) values (1, 'Stary', 14, 0, 12, 1, 1, :s)",
        {{"s", int(NumerZarejestrowanego)}});

    znajdzPrzezUSB();
    EXPECT_EQ(w->nrportu, 1);
    EXPECT_EQ(w->t.port, 1);
    EXPECT_EQ(w->nr_seryjny_centralki, NumerNowego);
    EXPECT_EQ(w->EditNazwa->text(), "Rejestrator 222");
    EXPECT_EQ(w->statusStrony("USB"), "połączono z urządzeniem");
    // The clock of the new recorder was set to now; the registered one was only identified.
    EXPECT_EQ(ile(sim2, 'G', 0x04), 1);
    EXPECT_EQ(ile(sim1, 'G', 0x04), 0);
    EXPECT_EQ(nowy->omnibloc().stan().zegar, (std::array<uint8_t, 6>{24, 6, 10, 8, 30, 0}));
}

TEST_F(Kreator, NowyRejestratorZapisanyIWyczyszczonyOdNowa) {
    znajdzPrzezUSB();
    zapiszNazwe("Chłodnia");
    EXPECT_EQ(w->strona(), "WLACZCZUJNIKI");
    EXPECT_GT(w->nrWbazie, 0);
    EXPECT_EQ(wiersze("select nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, nr_seryjny "
                      "from centralki"),
              QStringList{"Chłodnia/14/0/12/1/1/222"});
    EXPECT_EQ(nowy->omnibloc().stan().ileKasowan, 1);
    EXPECT_EQ(nowy->stan().nazwa.left(8), QByteArray("Chlodnia"));
    // Back and on again: the same row is updated.
    w->link("WLACZCZUJNIKI", "wstecz")->kliknij();
    zapiszNazwe("Mroźnia");
    EXPECT_EQ(wiersze("select nr_centralki, nazwa from centralki"),
              QStringList{QString::number(w->nrWbazie) + "/Mroźnia"});
}

// A recorder on a USB adapter: the wizard finds it under the adapter's mapped name, writes that name's
// "[Porty]" line with the recorder's row, and after a new start, which knows the ports only from
// "ustawienia.ini", the stored port leads to the same recorder.
TEST_F(Kreator, RejestratorNaAdapterzeUSBMaPortZapisanyNaNastepnyStart) {
    // A device tree: the adapter's kernel name leads to the simulator's line, its by-id link to the
    // adapter; no "[Porty]" line yet.
    const QString dev = sciezka("dev");
    ASSERT_TRUE(QDir().mkpath(dev + "/serial/by-id"));
    ASSERT_TRUE(QFile::link(sim1.sciezkaPortu(), dev + "/ttyUSB0"));
    const QString byId = dev + "/serial/by-id/usb-FTDI_FT232R_A1B2C3-if00-port0";
    ASSERT_TRUE(QFile::link("../../ttyUSB0", byId));
    porty({});
    WyczyscMapePortow();
    UstawZrodloPortow(dev, [dev] { return QStringList{dev + "/ttyUSB0"}; });

    znajdzPrzezUSB();
    EXPECT_EQ(w->nrportu, 4);
    zapiszNazwe("Chłodnia");
    EXPECT_EQ(wiersze("select nr_portu, nr_seryjny from centralki"), QStringList{"4/222"});
    EXPECT_EQ(PlikIni(sciezka("ustawienia.ini")).czytajTekst("Porty", "COM5", QString()), byId);

    // A new start.
    UstawZrodloPortow(QString(), nullptr);
    WyczyscMapePortow();
    WczytajUstawieniaProtokolu(PlikIni(sciezka("ustawienia.ini")));
    EXPECT_EQ(UrzadzeniePortu(4), byId);
    uint32_t wersja = 0, numer = 0;
    ASSERT_EQ(OdczytajSoftOmniblocPonow(wersja, numer, 1, TParamTrans{4, 12, 0, 0}, 14), Kod::OK);
    EXPECT_EQ(numer, NumerNowego);
}

TEST_F(Kreator, NieczytelnaTabelaAdresowNieCzysciRejestratora) {
    CzujnikPavonaPlus c;
    c.rodzaj = 0;
    nowy->zaloguj(300, c);
    nowy->zmien([](StanPavonaPlus& s) { s.bladOdczytuTabeli = true; });
    znajdzPrzezUSB();
    zapiszNazwe("R1");
    EXPECT_EQ(w->strona(), "NAZWACENTRALKI");
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
    EXPECT_EQ(nowy->omnibloc().stan().ileKasowan, 0);
    EXPECT_EQ(nowy->stan().sloty[0], 300);
}

TEST_F(Kreator, ZachowanieDanychOdtwarzaCzujnikiZUstawienRejestratora) {
    CzujnikPavonaPlus lodowka;
    lodowka.rodzaj = 7;
    lodowka.nazwa = QByteArray("Apteka") + QByteArray(24, '\0');
    lodowka.interwal = 10;
    lodowka.limity['c'] = Limity(4, 1, 0, 1, 0, 85, 15, 0, 0, 60, 20, 3);
    lodowka.limity['a'] = Limity(2, 1, 0, 0, 0, 75, 25, 0, 0, 55, 25, 1);
    lodowka.limity['b'] = Limity(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    nowy->zaloguj(0x0102, lodowka);
    CzujnikPavonaPlus drzwi;
    drzwi.rodzaj = 9;
    drzwi.nazwa = "Drzwi";
    drzwi.limity['c'] = Limity(9, 1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0);
    drzwi.limity['a'] = Limity(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    drzwi.limity['b'] = Limity(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    nowy->zaloguj(0x0103, drzwi);
    CzujnikPavonaPlus milczacy;
    milczacy.cichy = true;
    nowy->zaloguj(0x0104, milczacy);
    nowy->omnibloc().zmien([](StanOmnibloc& s) { s.numerRejestracji = 20500; });

    znajdzPrzezUSB();
    zapiszNazwe("R1");
    ASSERT_EQ(w->strona(), "CZYODZYSKACDANE");
    EXPECT_EQ(w->MemoJakieSaWcentrali->toPlainText(),
              "Zainstalowane czujniki:\nCzujnik: 258\nCzujnik: 259\nCzujnik: 260");
    w->link("CZYODZYSKACDANE", "zachowajDane")->kliknij();
    EXPECT_EQ(w->strona(), "DODAJCZUJNIKI");
    EXPECT_TRUE(w->FBylOdzyskCzujnikow);
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, aktywny, adresrs485, nr_w_centralce, coilerejestracja, "
                      "alarm_t_aktywny, alarm_t_min, alarm_t_max, czas_trwania_alarmu, jedn_temp, jedn_wilg, "
                      "coalesce(numer_urzadzenia, ''), coalesce(numer_seryjny, ''), prealarm_t_aktywny, prealarm_t_min, "
                      "prealarm_t_max, czas_trwania_prealarmu, aktualna_strona, nr_strony from czujniki order by nr_czujnika"),
              (QStringList{"Apteka/30/1/7/258/10/1/1.5/8.5/4/0/2/1/258/1/2.5/7.5/2/20500/500",
                           "Apteka sonda/30/0/7/258/10/1/2/6/3/0/2/2/258/0/2.5/5.5/1/20500/500",
                           "Drzwi/31/1/9/259/15/1/0/1/1/0/2///0/0/0/1/20500/500"}));
    // Neither the name nor the memory of the recorder was touched on this path.
    EXPECT_EQ(nowy->omnibloc().stan().ileKasowan, 0);
    EXPECT_TRUE(nowy->stan().nazwa.isEmpty());
    w->link("DODAJCZUJNIKI", "wstecz")->kliknij();
}

// Escape while the sensors the recorder keeps are being read, the first one already stored: its rows
// go with the step, and "Nie" to the close keeps the page as it was opened, so that keeping the data
// once more stores each sensor once.
TEST_F(Kreator, EscapePodczasZachowaniaDanychNieZostawiaWierszyPrzebiegu) {
    CzujnikPavonaPlus lodowka;
    lodowka.rodzaj = 7;
    lodowka.nazwa = QByteArray("Apteka") + QByteArray(24, '\0');
    CzujnikPavonaPlus drzwi;
    drzwi.rodzaj = 9;
    drzwi.nazwa = "Drzwi";
    for (CzujnikPavonaPlus* c : {&lodowka, &drzwi})
        for (const char rodzaj : {'a', 'b', 'c'}) c->limity[rodzaj] = Limity(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    nowy->zaloguj(0x0102, lodowka);
    nowy->zaloguj(0x0103, drzwi);
    nowy->omnibloc().zmien([](StanOmnibloc& s) { s.numerRejestracji = 20500; });
    w->show();
    znajdzPrzezUSB();
    zapiszNazwe("R1");
    ASSERT_EQ(w->strona(), "CZYODZYSKACDANE");
    // A silent try waits its time-out, as on a real line, so that Escape comes during the read.
    ciszaKosztujeCzas(CzasCiszy(400));
    // The second sensor's state read is not answered.
    const auto drugiego = [](const QByteArray& z) {
        return z.size() > 6 && z[1] == 'F' && uint8_t(z[2]) == 0x30 && uint8_t(z[5]) == 0x01 && uint8_t(z[6]) == 0x03;
    };
    sim1.dodajRegule({drugiego, [](const QByteArray&) {
                          devsim::Odpowiedz o;
                          o.cisza = true;
                          return o;
                      }});
    QTimer escape;
    escape.setInterval(5);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        for (const QByteArray& z : sim1.odebrane())
            if (drugiego(z)) {
                escape.stop();
                QKeyEvent k(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(w.get(), &k);
                return;
            }
    });
    escape.start();
    odpowiedz_ = OdpowiedzNie;
    w->link("CZYODZYSKACDANE", "zachowajDane")->kliknij();
    ASSERT_TRUE(czekaj([&] { return !komunikaty_.isEmpty(); }));
    EXPECT_EQ(komunikaty_, QStringList{"Instalacja nie została zakończona. \r\nZakończyć instalację?"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->strona(), "CZYODZYSKACDANE");
    EXPECT_TRUE(w->MemoJakieSaWcentrali->isVisibleTo(w.get()));
    EXPECT_EQ(wiersze("select count(*) from czujniki"), QStringList{"0"});
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"1"});

    sim1.wyczyscReguly();
    w->link("CZYODZYSKACDANE", "zachowajDane")->kliknij();
    EXPECT_EQ(w->strona(), "DODAJCZUJNIKI");
    EXPECT_EQ(wiersze("select nazwa from czujniki order by nr_czujnika"),
              (QStringList{"Apteka", "Apteka sonda", "Drzwi"}));
    w->link("DODAJCZUJNIKI", "wstecz")->kliknij();
}

// ---- sensor search and settings --------------------------------------------------------------------

TEST_F(Kreator, SzukanieCzujnikowZapisujeNoweWierszeRazIUstawieniaTrafiajaDoRejestratora) {
    nowy->zmien([](StanPavonaPlus& s) {
        CzujnikPavonaPlus c;
        c.rodzaj = 7;
        c.wlaczony = true;
        c.wilgotnosc1 = true;
        s.czujniki[500] = c;
        CzujnikPavonaPlus p;
        p.rodzaj = 0;
        p.wlaczony = true;
        s.czujniki[501] = p;
    });
    znajdzPrzezUSB();
    zapiszNazwe("R1");
    ASSERT_EQ(w->strona(), "WLACZCZUJNIKI");
    w->link("WLACZCZUJNIKI", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "DODAJCZUJNIKI");
    // The radio network search ends after its polls, then the sensor search lists both sensors.
    ASSERT_TRUE(czekaj([&] { return w->memoCzujniki->blockCount() >= 2 && !w->memoCzujniki->toPlainText().isEmpty(); }));
    ASSERT_TRUE(czekaj([&] { return w->link("DODAJCZUJNIKI", "dalej")->tag == 1; }));
    // A later pass lists nothing more and stores nothing again.
    const int odczytyTabeli = ile(sim1, 'F', 0x31);
    ASSERT_TRUE(czekaj([&] { return ile(sim1, 'F', 0x31) >= odczytyTabeli + 1; }));
    EXPECT_EQ(w->memoCzujniki->toPlainText(), "1. Czujnik 500\n2. Czujnik 501");
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, aktywny, coalesce(numer_urzadzenia,''), jest_wilgotnosc "
                      "from czujniki order by nr_czujnika"),
              (QStringList{"Lodówka 500/30/1/1/1", "Lodówka 500 sonda/30/0/2/0", "Czujnik 501/28/1//"}));

    w->link("DODAJCZUJNIKI", "dalej")->kliknij();
    EXPECT_FALSE(nowy->stan().szukanieCzujnikow);
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    EXPECT_TRUE(w->PanelWilgotnosc->isVisibleTo(w.get()));
    w->EditnazwaCzujnika->setText("Szczepionki");
    w->IntEdit1->setValue(5);
    w->FloatEdit2->setValue(8.25);
    w->FloatEdit1->setValue(1.75);
    w->FloatEdit3->setValue(8.75);
    EXPECT_EQ(w->link("USTAWPARAMCZUJNIKI", "dalej")->text(), "Następny czujnik  2/2");
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    // A sensor with a probe socket asks about its probe.
    ASSERT_EQ(w->strona(), "WYBORDRUGICZUJNIK");
    w->link("WYBORDRUGICZUJNIK", "takSonda")->kliknij();
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    EXPECT_TRUE(w->FDrugi);
    EXPECT_FALSE(w->IntEdit1->isEnabled());
    EXPECT_EQ(w->IntEdit1->value(), 5);
    w->FloatEdit2->setValue(6.0);
    w->FloatEdit1->setValue(2.0);
    EXPECT_EQ(w->link("USTAWPARAMCZUJNIKI", "dalej")->text(), "Następny czujnik  2/2");
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    // The probe's channel went out with the sensor's channel beside it.
    const StanPavonaPlus s = nowy->stan();
    EXPECT_EQ(s.czujniki.at(500).nazwa.left(11), QByteArray("Szczepionki"));
    EXPECT_EQ(s.czujniki.at(500).interwal, 5);
    EXPECT_EQ(s.czujniki.at(500).limity.at('c'), Limity(5, 1, 0, 0, 0, 82, 18, 0, 0, 60, 20, 1));
    EXPECT_EQ(s.czujniki.at(500).limity.at('a').mid(5, 2), QByteArray::fromHex("0058")) << "8.75 goes as 88";
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    EXPECT_EQ(w->LabelPozycja->text(), " (Adres: 501) 2/2");
    EXPECT_EQ(w->link("USTAWPARAMCZUJNIKI", "dalej")->text(), "Dalej >");
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "WYBORABONAMENTU");
    // A single sensor sends channel 2 all zeros (its delay of channel 1 as set: 1 for a new row).
    EXPECT_EQ(nowy->stan().czujniki.at(501).limity.at('c'), Limity(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(wiersze("select nazwa, coilerejestracja, alarm_t_min, alarm_t_max, aktywny from czujniki order by nr_czujnika"),
              (QStringList{"Szczepionki/5/1.75/8.25/1", "Lodówka 500 sonda/5/2/6/1", "Czujnik 501/15/0/0/1"}));
}

// A refrigerator sensor and its probe share each limit write of the recorder, one channel each. With the
// database lost as "Dalej" reads what the probe's write needs, zeros for the sensor's channel would wipe
// its limits in the recorder: nothing goes out, the page says why and keeps the probe's settings as
// entered, and the same "Dalej" sends both channels once the database is back.
TEST_F(Kreator, BazaUtraconaPrzyZapisieSondyNicNieWysylaDoRejestratora) {
    nowy->zmien([](StanPavonaPlus& s) {
        CzujnikPavonaPlus c;
        c.rodzaj = 7;
        c.wlaczony = true;
        s.czujniki[500] = c;
    });
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (1, 'R1', 14, 0, 12, 1, 1)");
    for (const auto& [nr, urzadzenie, nazwa, tmin, tmax, czas] :
         {std::tuple{1, "1", "Lodówka", 2.0, 8.0, 5}, std::tuple{2, "2", "Lodówka sonda", 3.0, 7.0, 1}})
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, podldocentrli, "
            "numer_urzadzenia, aktywny, coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, czas_trwania_alarmu, "
            "jest_wilgotnosc) values (:nr, :n, 30, 1, 500, 1, :u, 1, 5, 1, :tmin, :tmax, :czas, 0)",
            {{"nr", nr}, {"n", QString::fromUtf8(nazwa)}, {"u", urzadzenie}, {"tmin", tmin}, {"tmax", tmax}, {"czas", czas}});
    w->t.port = 0;
    w->adresRS = 1;
    w->nrWbazie = 1;
    w->otworzStrone("USTAWPARAMCZUJNIKI");
    w->WczytajCzujnikiCentralki();
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "WYBORDRUGICZUJNIK");
    w->link("WYBORDRUGICZUJNIK", "takSonda")->kliknij();
    ASSERT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    ASSERT_TRUE(w->FDrugi);
    const std::map<uint8_t, QByteArray> wRejestratorze = nowy->stan().czujniki.at(500).limity;
    ASSERT_EQ(wRejestratorze.at('c'), Limity(5, 1, 0, 1, 0, 80, 20, 0, 0, 70, 30, 1));
    w->FloatEdit2->setValue(6.0);
    w->FloatEdit1->setValue(2.5);
    komunikaty_.clear();

    const QString plikBazy = sciezka(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    sim1.wyczyscOdebrane();
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    const bool wlaczona = awariabazy::WlaczBaze(plikBazy, &wyjscie);
    EXPECT_TRUE(sim1.odebrane().empty()) << "nothing at all was sent";
    EXPECT_EQ(nowy->stan().czujniki.at(500).limity, wRejestratorze);
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith(QString::fromUtf8("Nie można odczytać ustawień czujnika z bazy danych (")))
        << komunikaty_[0].toStdString();
    EXPECT_EQ(w->strona(), "USTAWPARAMCZUJNIKI");
    EXPECT_TRUE(w->FDrugi);
    EXPECT_EQ(w->FloatEdit2->value(), 6.0);
    EXPECT_EQ(w->FloatEdit1->value(), 2.5);

    ASSERT_TRUE(wlaczona) << wyjscie.toStdString();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    komunikaty_.clear();
    w->link("USTAWPARAMCZUJNIKI", "dalej")->kliknij();
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    EXPECT_EQ(nowy->stan().czujniki.at(500).limity.at('c'), Limity(5, 1, 0, 1, 0, 80, 20, 0, 0, 60, 25, 1));
    EXPECT_EQ(wiersze("select alarm_t_min, alarm_t_max from czujniki order by nr_czujnika"), (QStringList{"2/8", "2.5/6"}));
}

// ---- SIM, phone numbers and network ----------------------------------------------------------------

class KreatorPowiadomien : public Kreator {
protected:
    void SetUp() override {
        Kreator::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        w->t.port = 0;
        w->adresRS = 1;
        w->nrWbazie = 1;
        obraz = QByteArray(512, '\0');
        ObrazGSM::UstawTekst(obraz, ObrazGSM::Centrum, 12, "+48600000000");
        ObrazGSM::UstawTekst(obraz, ObrazGSM::Telefony + 12, 12, "+48501501501");
        nowy->omnibloc().zmien([&](StanOmnibloc& s) { s.gsm = ObrazGSM::ZCRC(obraz); });
    }
    QByteArray obraz;
};

TEST_F(KreatorPowiadomien, KartaSIMZPINemNumeryZPrefiksemIObrazZWlasnymCRC) {
    nowy->omnibloc().zmien([](StanOmnibloc& s) { s.stanSIM = 3; });
    w->otworzStrone("WYBORABONAMENTU");
    w->link("WYBORABONAMENTU", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "WLOZKARTESIM");
    ASSERT_TRUE(czekaj([&] { return w->FNastepnaStrona == "WPROWADZPIN"; }));
    EXPECT_EQ(w->statusStrony("WLOZKARTESIM"), "Karta SIM OK");
    EXPECT_EQ(w->link("WLOZKARTESIM", "dalej")->text(), "Dalej >");
    w->link("WLOZKARTESIM", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "WPROWADZPIN");
    w->EDITPIN->setText("1234");
    w->link("WPROWADZPIN", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "NUMERYTELEFONOW");
    EXPECT_EQ(w->EditNr[1]->text(), "+48501501501");
    w->EditNr[0]->setText(" 600700800 ");
    w->EditNr[1]->setText("+4420123456");
    w->EditNr[2]->setText("");
    w->link("NUMERYTELEFONOW", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "PYTANIEOXLOUD");
    const QByteArray zapisany = nowy->omnibloc().stan().gsm;
    EXPECT_EQ(ObrazGSM::Tekst(zapisany, ObrazGSM::Pin, 4), "1234");
    EXPECT_EQ(zapisany.mid(20, 36), QByteArray("+48600700800+4420123456") + QByteArray(13, '\0'));
    EXPECT_EQ(int(zapisany[ObrazGSM::OnGsm]), 1);
    EXPECT_EQ(int(zapisany[ObrazGSM::SmsNaFtp]), 0);
    // Every other byte as the recorder held it; the block ends with its CRC.
    EXPECT_EQ(ObrazGSM::Tekst(zapisany, ObrazGSM::Centrum, 12), "+48600000000");
    EXPECT_EQ(CRC16Modbus(zapisany, 512), 0);
}

TEST_F(KreatorPowiadomien, ZaDlugiNumerJestOdrzuconyANieObciety) {
    w->PokazNumeryTelefonow();
    w->EditNr[3]->setText("6007008009");  // 13 characters with "+48"
    w->link("NUMERYTELEFONOW", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "NUMERYTELEFONOW");
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Numer telefonu 4 jest za długi"));
    EXPECT_EQ(ile(sim1, 'J', 0x0D), 0);
    EXPECT_EQ(nowy->omnibloc().stan().gsm, ObrazGSM::ZCRC(obraz));
}

// Typed numbers or addresses that do not reach the recorder are named at once and again on the last
// page: an image that could not be read (nothing is then written over the recorder's own settings), or
// a write the recorder did not take.
TEST_F(KreatorPowiadomien, NieodczytanyObrazGSMNieJestZapisywany) {
    nowy->zmien([](StanPavonaPlus& s) { s.bladOdczytuGSM = true; });
    w->PokazNumeryTelefonow();
    ASSERT_EQ(w->strona(), "NUMERYTELEFONOW");
    w->EditNr[0]->setText("+48111222333");
    w->link("NUMERYTELEFONOW", "dalej")->kliknij();
    EXPECT_EQ(ile(sim1, 'J', 0x0D), 0);
    EXPECT_EQ(nowy->omnibloc().stan().gsm, ObrazGSM::ZCRC(obraz));
    EXPECT_EQ(komunikaty_, QStringList{"Nie odczytano ustawień GSM rejestratora.\r\nNie zapisano w rejestratorze: "
                                       "numery telefonów i ustawienia SMS."});
    ASSERT_EQ(w->strona(), "PYTANIEOXLOUD");
    w->link("PYTANIEOXLOUD", "nie")->kliknij();
    EXPECT_EQ(w->strona(), "EKRANKONCOWY");
    EXPECT_EQ(w->statusStrony("EKRANKONCOWY"), "Nie zapisano w rejestratorze: numery telefonów i ustawienia SMS");
}

TEST_F(KreatorPowiadomien, OdrzuconyZapisGSMJestNazwany) {
    Ustawienia().timeoutStand = 100;
    sim1.dodajRegule({[](const QByteArray& z) { return z.size() > 2 && z[1] == 'J' && uint8_t(z[2]) == 0x0D; },
                      [](const QByteArray&) {
                          devsim::Odpowiedz o;
                          o.cisza = true;
                          return o;
                      }});
    w->PokazNumeryTelefonow();
    w->EditNr[0]->setText("+48111222333");
    w->link("NUMERYTELEFONOW", "dalej")->kliknij();
    EXPECT_GE(ile(sim1, 'J', 0x0D), 1);
    EXPECT_EQ(komunikaty_, QStringList{"Rejestrator nie przyjął ustawień GSM.\r\nNie zapisano w rejestratorze: numery "
                                       "telefonów i ustawienia SMS."});
    w->link("PYTANIEOXLOUD", "nie")->kliknij();
    EXPECT_EQ(w->statusStrony("EKRANKONCOWY"), "Nie zapisano w rejestratorze: numery telefonów i ustawienia SMS");
}

TEST_F(KreatorPowiadomien, NieodczytanyObrazSieciNieJestZapisywany) {
    nowy->zmien([](StanPavonaPlus& s) { s.bladOdczytuETH = true; });
    w->otworzStrone("PYTANIEOXLOUD");
    w->link("PYTANIEOXLOUD", "tak")->kliknij();
    ASSERT_EQ(w->strona(), "SPRAWDZDHCPCLOUD");
    EXPECT_EQ(w->link("SPRAWDZDHCPCLOUD", "dalej")->text(), "Ustaw parametry sieciowe ręcznie >");
    w->link("SPRAWDZDHCPCLOUD", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "USTAWSIECLOUD");
    w->link("USTAWSIECLOUD", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "EKRANKONCOWY");
    EXPECT_EQ(ile(sim1, 'J', 0x03), 0);
    EXPECT_EQ(nowy->omnibloc().stan().eth, QByteArray(220, '\0'));
    EXPECT_EQ(komunikaty_, QStringList{"Nie odczytano ustawień sieciowych rejestratora.\r\nNie zapisano w "
                                       "rejestratorze: ustawienia sieciowe."});
    EXPECT_EQ(w->statusStrony("EKRANKONCOWY"), "Nie zapisano w rejestratorze: ustawienia sieciowe");
}

TEST_F(KreatorPowiadomien, SiecSMSPrzezDHCPPoRestarcieIBezPytaniaOChmure) {
    QByteArray eth(220, '\0');
    eth[0] = char(192);
    eth[1] = char(168);
    nowy->omnibloc().zmien([&](StanOmnibloc& s) { s.eth = eth; });
    nowy->zmien([](StanPavonaPlus& s) {
        s.ciszaPoRestarcie = 2;
        s.statusLANPoRestarcie = 1;
    });
    w->otworzStrone("WYBORABONAMENTU");
    w->wybor("WYBORABONAMENTU", "pavonaSMS")->click();
    w->link("WYBORABONAMENTU", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "SPRAWDZDHCP");
    // The page is open while its network write and the restart run beside it.
    ASSERT_TRUE(czekaj([&] { return !w->wymianaTrwa(); }));
    EXPECT_EQ(nowy->stan().ileRestartow, 1);
    EXPECT_EQ(uint8_t(nowy->omnibloc().stan().eth[offsetof(eth_config_t, ip_from_dhcp)]), 1);
    EXPECT_EQ(nowy->omnibloc().stan().eth.left(2), eth.left(2));
    ASSERT_TRUE(czekaj([&] { return w->FBylUstawionyLAN == 2; }));
    EXPECT_EQ(w->statusStrony("SPRAWDZDHCP"), "Połączenie rejestratora z internetem poprawne");
    EXPECT_EQ(w->link("SPRAWDZDHCP", "dalej")->text(), "Dalej >");
    w->link("SPRAWDZDHCP", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "NUMERYTELEFONOW");
    w->link("NUMERYTELEFONOW", "dalej")->kliknij();
    EXPECT_EQ(w->strona(), "EKRANKONCOWY");
    const QByteArray g = nowy->omnibloc().stan().gsm;
    EXPECT_EQ(int(g[ObrazGSM::OnGsm]), 0);
    EXPECT_EQ(int(g[ObrazGSM::SmsNaFtp]), 1);
}

// Leaving the check page while the network write waits for the recorder's late answer: the write is
// not cut short and the restart that makes it take effect still follows it before the page changes.
// The answer is late, yet inside the write's try: the program's time-out for it is capped whatever the
// stage's scale, and an answer after it is one the program must take for a lost one and ask again.
TEST_F(KreatorPowiadomien, ZapisSieciNieJestOddzielonyOdRestartu) {
    QByteArray eth(220, '\0');
    eth[0] = char(192);
    nowy->omnibloc().zmien([&](StanOmnibloc& s) { s.eth = eth; });
    const int opoznienie =
        std::min(600 * SkalaCzasuTestow(), CzasOdczytuReguly(Grupa::A, Ustawienia().timeoutStand) * 2 / 3);
    sim1.dodajRegule({[](const QByteArray& z) { return z.size() > 2 && z[1] == 'J' && uint8_t(z[2]) == 0x03; },
                      [m = nowy, opoznienie](const QByteArray& z) {
                          devsim::Odpowiedz o = m->odpowiedz(z).value_or(devsim::Odpowiedz{});
                          o.opoznienieMs = opoznienie;
                          return o;
                      }});
    w->otworzStrone("WYBORABONAMENTU");
    w->wybor("WYBORABONAMENTU", "pavonaSMS")->click();
    w->link("WYBORABONAMENTU", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "SPRAWDZDHCP");
    ASSERT_TRUE(czekaj([&] { return ile(sim1, 'J', 0x03) == 1; }));
    w->link("SPRAWDZDHCP", "dalej")->kliknij();
    EXPECT_EQ(nowy->stan().ileRestartow, 1);
    EXPECT_EQ(ile(sim1, 'J', 0x03), 1);
    EXPECT_EQ(uint8_t(nowy->omnibloc().stan().eth[offsetof(eth_config_t, ip_from_dhcp)]), 1);
    EXPECT_EQ(w->strona(), "ABONAMENTSMS");
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
}

// ---- close rules -----------------------------------------------------------------------------------

// Closing the wizard while the recorder searches for sensors ends that search.
TEST_F(Kreator, ZamkniecieWTrakcieSzukaniaCzujnikowKonczySzukanie) {
    znajdzPrzezUSB();
    zapiszNazwe("R1");
    ASSERT_EQ(w->strona(), "WLACZCZUJNIKI");
    w->link("WLACZCZUJNIKI", "dalej")->kliknij();
    ASSERT_EQ(w->strona(), "DODAJCZUJNIKI");
    ASSERT_TRUE(czekaj([&] { return nowy->stan().szukanieCzujnikow; }));
    odpowiedz_ = OdpowiedzTak;
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(nowy->stan().szukanieCzujnikow);
}

TEST_F(Kreator, ZamkniecieZZewnatrzPoZapisieUsuwaWierszeGdyTak) {
    znajdzPrzezUSB();
    zapiszNazwe("R1");
    sql("insert into czujniki (nr_czujnika, nazwa, nr_centralki, nr_sortowanie) values (50, 'c', :c, 50)",
        {{"c", w->nrWbazie}});
    sql("insert into czujniki (nr_czujnika, nazwa, nr_centralki, nr_sortowanie) values (51, 'inny', 999, 51)");
    odpowiedz_ = OdpowiedzNie;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"1"});
    odpowiedz_ = OdpowiedzTak;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(komunikaty_.last(), "Instalacja nie została zakończona. \r\nZakończyć instalację?");
    EXPECT_EQ(w->koniec, 0);
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"0"});
    EXPECT_EQ(wiersze("select nazwa from czujniki"), QStringList{"inny"});
}

// A close asked while the worker waits for the recorder's answer asks as any close from outside:
// "Nie" keeps the window and the search, which takes the recorder it finds; "Tak" stops the search,
// its worker joined before the window goes, and no recorder is taken.
TEST_F(Kreator, ZamkniecieGdyCzekaNaWatekPyta) {
    const QString pytanie = QStringLiteral("Instalacja nie została zakończona. \r\nZakończyć instalację?");
    for (const int odpowiedz : {OdpowiedzNie, OdpowiedzTak}) {
        SCOPED_TRACE(odpowiedz);
        w = std::make_unique<TFWizardNew>();
        w->show();
        komunikaty_.clear();
        sim1.wyczyscOdebrane();
        // The identification answers late, so the close arrives while the wizard waits for it.
        sim1.nastepneOdpowiedzi(1, [](devsim::Odpowiedz& o) { o.opoznienieMs = 1000 * SkalaCzasuTestow(); });
        int proby = 0;
        bool zamkniete = false, watekPoZamknieciu = true;
        QTimer zamknij;
        zamknij.setInterval(5);
        QObject::connect(&zamknij, &QTimer::timeout, w.get(), [&] {
            if (!w->FjestWatek || sim1.odebrane().empty()) return;
            zamknij.stop();
            ++proby;
            odpowiedz_ = odpowiedz;
            zamkniete = w->close();
            watekPoZamknieciu = w->FjestWatek && w->isVisible();
        });
        zamknij.start();
        w->link("START_PLUS", "dalej")->kliknij();
        w->link("PLUS_PODLACZENIA", "dalej")->kliknij();
        zamknij.stop();
        EXPECT_EQ(proby, 1);
        EXPECT_EQ(komunikaty_, QStringList{pytanie});
        if (odpowiedz == OdpowiedzNie) {
            EXPECT_FALSE(zamkniete);
            EXPECT_TRUE(watekPoZamknieciu);
            EXPECT_EQ(w->nr_seryjny_centralki, NumerNowego);
            EXPECT_EQ(w->link("USB", "dalej")->tag, 1);
        } else {
            EXPECT_TRUE(zamkniete);
            EXPECT_FALSE(watekPoZamknieciu);
            EXPECT_EQ(w->nr_seryjny_centralki, 0u);
            EXPECT_FALSE(w->TimerSzukajcentrali->isActive()) << "the search does not start again";
        }
    }
}

TEST_F(Kreator, KoniecInstalacjiRestartujeRejestratorIZwracaKoniec) {
    znajdzPrzezUSB();
    zapiszNazwe("R1");
    w->otworzStrone("EKRANKONCOWY");
    w->link("EKRANKONCOWY", "koniecInstalacji")->kliknij();
    EXPECT_EQ(w->koniec, 1);
    EXPECT_EQ(nowy->stan().ileRestartow, 1);
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"1"});
}

}  // namespace
