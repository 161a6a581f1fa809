// The GSM settings window of the networked recorders: the image read from a device and written back
// with its CRC, the stored row with all ten numbers, the outbox file of a remote recorder, and the
// refusals (a number too long, a failed device write) that leave everything as it was.

#include "stanowiskokreatora.h"

#include "awariabazy.h"

#include "crc16modbus.h"
#include "gsmcentralki2.h"
#include "obrazgsm.h"
#include "symulator.h"
#include "wspolne.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>

using devsim::ModelPavonaPlus;
using devsim::StanOmnibloc;
using devsim::StanPavonaPlus;

namespace {

class OknoGSM : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        model = std::make_shared<ModelPavonaPlus>(1, 4242);
        sim.ustawModel(model);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        okno = std::make_unique<TFGsmCentralki2>();
        okno->Fid = 7;
    }
    void TearDown() override {
        okno.reset();
        StanowiskoKreatora::TearDown();
    }
    void bezposrednio(const QByteArray& obraz) {
        okno->FBEzposrednio = true;
        okno->Ft = TParamTrans{0, 12, 0, 0};
        okno->Fadres = 1;
        okno->FRamka = devsim::Ramka(1, 'J', 0x0C, obraz);
        okno->przygotujDaneBezposrednio();
    }

    devsim::Symulator sim;
    std::shared_ptr<ModelPavonaPlus> model;
    std::unique_ptr<TFGsmCentralki2> okno;
};

TEST_F(OknoGSM, ObrazZUrzadzeniaWracaZCRCAWierszTrzymaNumeryJakWpisane) {
    QByteArray obraz(512, '\0');
    obraz.replace(0, 4, QByteArray(4, '\xFF'));
    ObrazGSM::UstawTekst(obraz, ObrazGSM::Centrum, 12, "+48600000000");
    obraz[ObrazGSM::OnGsm] = 1;
    obraz[ObrazGSM::TrybRaportow] = 1;
    bezposrednio(obraz);
    EXPECT_EQ(okno->EditPin->text(), "");
    EXPECT_EQ(okno->EditCentrum->text(), "+48600000000");
    EXPECT_TRUE(okno->TrybOkresowy->isChecked());
    EXPECT_TRUE(okno->EditSmsPeriod->isEnabled());
    EXPECT_FALSE(okno->EditStartHour->isEnabled());

    QStringList linie = {"600700800", "+4420123456"};
    for (int i = 3; i <= 10; ++i) linie << QStringLiteral("+4850000000%1").arg(i % 10);
    linie << "+48999999999";  // the eleventh line is ignored
    okno->ListaTelefonow->setPlainText(linie.join('\n'));
    okno->CheckRaporty->setChecked(false);
    okno->EditPin->setText("1234");
    ASSERT_TRUE(okno->ZapiszZmianyUstawien());

    const QByteArray zapisany = model->omnibloc().stan().gsm;
    EXPECT_EQ(CRC16Modbus(zapisany, 512), 0);
    EXPECT_EQ(zapisany.mid(20, 24), QByteArray("+48600700800+4420123456") + QByteArray(1, '\0'));
    EXPECT_EQ(zapisany.mid(20 + 9 * 12, 12), QByteArray("+48500000000"));
    EXPECT_EQ(int(zapisany[ObrazGSM::TrybRaportow]), 2);
    EXPECT_EQ(ObrazGSM::Tekst(zapisany, 0, 4), "1234");
    EXPECT_EQ(wiersze("select pin, tryb_raportow, phone_0, phone_1, phone_8, phone_9, on_gsm from gsm_centralek"),
              QStringList{"1234/2/600700800/+4420123456/+48500000009/+48500000000/1"});

    // Loaded back from the row: all ten numbers, report box cleared.
    TFGsmCentralki2 drugie;
    drugie.Fid = 7;
    drugie.przygotujDane();
    EXPECT_EQ(drugie.ListaTelefonow->toPlainText().split('\n').size(), 10);
    EXPECT_FALSE(drugie.CheckRaporty->isChecked());
    EXPECT_TRUE(drugie.TrybDzienny->isChecked());
}

// The remote recorder's SMS settings come from the stored row: a row that cannot be read would show
// defaults (no phone numbers) as the settings, and their save replace the recorder's with them. The
// window is not shown then, and the box says why; with the row readable it opens on the stored numbers.
TEST_F(OknoGSM, NieodczytanyWierszNieOtwieraOknaZDomyslnymi) {
    sql("insert into GSM_CENTRALEK (NR_CENTRALKI, ON_GSM, PHONE_0) values (7, 1, '+48111222333')");
    QStringList numery;
    int okien = 0;
    UstawHakDialogow([&](QDialog& d) {
        ++okien;
        if (auto* g = qobject_cast<TFGsmCentralki2*>(&d)) numery = g->ListaTelefonow->toPlainText().split('\n');
        return int(QDialog::Rejected);
    });
    const QString plikBazy = sciezka(QStringLiteral("DATAnew.gdb"));
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    PokazPowiadomieniaSMS(7, 4242, true);
    const bool wlaczona = awariabazy::WlaczBaze(plikBazy, &wyjscie);
    EXPECT_EQ(okien, 0);
    ASSERT_EQ(komunikaty_.size(), 1) << komunikaty_.join('|').toStdString();
    EXPECT_TRUE(komunikaty_[0].startsWith(QString::fromUtf8("Nie można odczytać ustawień powiadomień SMS z bazy danych (")))
        << komunikaty_[0].toStdString();

    ASSERT_TRUE(wlaczona) << wyjscie.toStdString();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    PokazPowiadomieniaSMS(7, 4242, true);
    UstawHakDialogow(nullptr);
    EXPECT_EQ(okien, 1);
    EXPECT_EQ(numery, QStringList{"+48111222333"});
}

TEST_F(OknoGSM, NieudanyZapisDoUrzadzeniaZostawiaPoprzedniWiersz) {
    sql("insert into gsm_centralek (nr_centralki, pin, phone_0) values (7, '1111', '+48111111111')");
    bezposrednio(QByteArray(512, '\0'));
    sim.nastepneOdpowiedzi(100, [](devsim::Odpowiedz& o) { o.cisza = true; });
    okno->ListaTelefonow->setPlainText("+48222222222");
    EXPECT_FALSE(okno->ZapiszZmianyUstawien());
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
    EXPECT_EQ(wiersze("select pin, phone_0 from gsm_centralek"), QStringList{"1111/+48111111111"});
}

TEST_F(OknoGSM, ZaDlugiNumerNieJestObcinanyANiZapisywany) {
    sql("insert into gsm_centralek (nr_centralki, phone_0) values (7, '+48111111111')");
    bezposrednio(QByteArray(512, '\0'));
    okno->ListaTelefonow->setPlainText("+48222222222\n6007008009");
    EXPECT_FALSE(okno->ZapiszZmianyUstawien());
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Numer telefonu 2 jest za długi"));
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(wiersze("select phone_0, phone_1 from gsm_centralek"), QStringList{"+48111111111/"});
}

TEST_F(OknoGSM, ZdalnyRejestratorDostajePlikZCRC32) {
    okno->FNrSer = 1234;
    okno->przygotujDane();  // no row: defaults
    EXPECT_EQ(okno->Teksty[0]->text(), "Raport");
    EXPECT_EQ(okno->Teksty[9]->text(), "Alarm2");
    okno->ListaTelefonow->setPlainText("600700800");
    ASSERT_TRUE(okno->ZapiszZmianyUstawien());
    QFile f(sciezka("SENDBUF/00001234_GSM.roz"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray plik = f.readAll();
    ASSERT_EQ(plik.size(), 4 + 512 + 4);
    EXPECT_EQ(plik.left(4), QByteArray::fromHex("000004D2"));
    EXPECT_EQ(plik.mid(4 + 20, 12), QByteArray("+48600700800"));
    EXPECT_EQ(plik.mid(4 + 510, 2), QByteArray(2, '\0'));
    const uint32_t crc = CRC32(0, plik, 516);
    EXPECT_EQ(plik.mid(516), QByteArray::fromHex(QByteArray::number(crc, 16).rightJustified(8, '0')));
    EXPECT_EQ(wiersze("select phone_0, eeraport_text from gsm_centralek"), QStringList{"600700800/Raport"});
}

}  // namespace

namespace {

// The device buttons of the direct window: what the recorder's SIM and modem report is shown as the
// box says, a PIN and an SMS centre typed in reach the recorder, and a silent recorder is reported.
struct PrzyciskGSM {
    const char* nazwa;
    void (*stan)(StanOmnibloc&);
    void (*wpisz)(TFGsmCentralki2&);
    void (TFGsmCentralki2::*akcja)();
    bool cisza;
    const char* komunikat;  // the box shown, empty: none
};

void brak(StanOmnibloc&) {}
void nic(TFGsmCentralki2&) {}

const PrzyciskGSM PrzyciskiGSM[] = {
    {"PinInicjalizacja", [](StanOmnibloc& s) { s.stanSIM = 0; }, nic, &TFGsmCentralki2::SprawdzPIN, false,
     "Trwa inicjalizacja modułu"},
    {"PinPotrzebny", [](StanOmnibloc& s) { s.stanSIM = 2; }, nic, &TFGsmCentralki2::SprawdzPIN, false,
     "Proszę wprowadzić kod PIN i wysłać do urządzenia"},
    {"BrakKarty", [](StanOmnibloc& s) { s.stanSIM = 7; }, nic, &TFGsmCentralki2::SprawdzPIN, false, "Brak karty SIM"},
    {"PinWprowadzony", [](StanOmnibloc& s) { s.stanSIM = 4; }, nic, &TFGsmCentralki2::SprawdzPIN, false,
     "Kod PIN jest już wprowadzony"},
    {"PinCisza", brak, nic, &TFGsmCentralki2::SprawdzPIN, true, "UWAGA! Brak komunkacji z centralką"},
    {"WprowadzPin", [](StanOmnibloc& s) { s.stanSIM = 2; }, [](TFGsmCentralki2& o) { o.EditPin->setText("4321"); },
     &TFGsmCentralki2::WprowadzPIN, false, "Kod PIN został pomyślnie wprowadzony"},
    {"WprowadzPinCisza", brak, [](TFGsmCentralki2& o) { o.EditPin->setText("4321"); }, &TFGsmCentralki2::WprowadzPIN,
     true, "UWAGA! Brak komunkacji z centralką"},
    // A SIM that still waits for its PIN is reported instead of a level.
    {"PoziomBezPinu", [](StanOmnibloc& s) { s.stanSIM = 2; }, nic, &TFGsmCentralki2::PoziomSygnalu, false,
     "Proszę wprowadzić kod PIN i wysłać do urządzenia"},
    {"Poziom", [](StanOmnibloc& s) { s.stanSIM = 4; s.poziomGSM = 57; }, nic, &TFGsmCentralki2::PoziomSygnalu, false,
     ""},
    {"OdczytCentrum", [](StanOmnibloc& s) { s.centrumSMS = "+48601000101"; }, nic, &TFGsmCentralki2::OdczytajCentrum,
     false, ""},
    {"ZapisCentrum", brak, [](TFGsmCentralki2& o) { o.EditCentrum->setText("+48601000202"); },
     &TFGsmCentralki2::ZapiszCentrum, false, "Numer centrum wiadomości został zapisany"},
    {"ZapisCentrumCisza", brak, [](TFGsmCentralki2& o) { o.EditCentrum->setText("+48601000202"); },
     &TFGsmCentralki2::ZapiszCentrum, true, "UWAGA! Brak komunkacji z centralką"},
};

class PrzyciskiOknaGSM : public OknoGSM, public ::testing::WithParamInterface<PrzyciskGSM> {};

TEST_P(PrzyciskiOknaGSM, UrzadzenieOdpowiadaJakPokazujeOkno) {
    const PrzyciskGSM& p = GetParam();
    bezposrednio(QByteArray(512, '\0'));
    model->omnibloc().zmien(p.stan);
    p.wpisz(*okno);
    if (p.cisza) sim.nastepneOdpowiedzi(100, [](devsim::Odpowiedz& o) { o.cisza = true; });
    (okno.get()->*p.akcja)();
    EXPECT_EQ(komunikaty_, p.komunikat[0] ? QStringList{QString::fromUtf8(p.komunikat)} : QStringList{});
    const StanOmnibloc s = model->omnibloc().stan();
    const std::string nazwa = p.nazwa;
    if (nazwa == "WprowadzPin") {
        EXPECT_EQ(s.pin, "4321");
        EXPECT_EQ(s.stanSIM, 4);
    }
    if (nazwa == "Poziom") {
        EXPECT_FALSE(okno->PoziomGSM->isHidden());
        EXPECT_EQ(okno->PoziomGSM->value(), 57);
    }
    if (nazwa == "OdczytCentrum") {
        EXPECT_EQ(okno->EditCentrum->text(), "+48601000101");
    }
    if (nazwa == "ZapisCentrum") {
        EXPECT_TRUE(s.centrumSMS.startsWith("+48601000202"));
    }
}

INSTANTIATE_TEST_SUITE_P(OknoGSM, PrzyciskiOknaGSM, ::testing::ValuesIn(PrzyciskiGSM),
                         [](const ::testing::TestParamInfo<PrzyciskGSM>& i) { return std::string(i.param.nazwa); });

// "Wyślij testowe powiadomienie" stores the settings first and then has the recorder send its test SMS;
// when storing fails nothing is sent.
TEST_F(OknoGSM, TestowyPowiadomienieIdzieDopieroPoZapisieUstawien) {
    bezposrednio(QByteArray(512, '\0'));
    okno->ListaTelefonow->setPlainText("+48600700800");
    okno->WyslijTestowe();
    EXPECT_EQ(model->stan().ileSMSTestowych, 1);
    EXPECT_EQ(komunikaty_, QStringList{"Proszę poczekać na SMS"});
    EXPECT_EQ(wiersze("select phone_0 from gsm_centralek"), QStringList{"+48600700800"});

    komunikaty_.clear();
    okno->ListaTelefonow->setPlainText("+48600700800\n6007008009");  // too long: refused
    okno->WyslijTestowe();
    EXPECT_EQ(model->stan().ileSMSTestowych, 1);
    ASSERT_EQ(komunikaty_.size(), 1);
    EXPECT_TRUE(komunikaty_[0].startsWith("Numer telefonu 2 jest za długi"));
}

}  // namespace
