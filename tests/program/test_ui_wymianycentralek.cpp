// The device commands of the controller windows on the serial line, in the assembled program: "Sterowanie
// ręczne" (the ZQ recorder's settings read before its front panel), the radio controller's "Test
// komunikacji", and a PAVONA PLUS recorder's "Ustawienia sieciowe" and connection status check. With
// the device silent, the main window's loop goes on through every try, the window shows that it waits
// and ends with "Brak komunikacji"; Escape closes the window within 2 s, with no try after it; with the
// device answering, each command does what it did.

#include "wymianycentralek.h"
#include "granicaprzestoju.h"

#include "modelklempos.h"
#include "modelpavonaplus.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "modelrejestratory.h"
#include "modelzq.h"
#include "setupparametrow.h"
#include "setupradia.h"
#include "ustawieniarnq.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QSpinBox>

namespace {
constexpr int NrRadio = 1, AdresRadio = 1;  // the bench's radio controller
constexpr int NrZQ = 7, AdresZQ = 5, SerialZQ = 0x1234;
constexpr int NrPavona = 8, AdresPavona = 9;

class WymianyCentralekSzeregowo : public WymianyCentralek {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits so long that the tries of one exchange (two
        // or three) would stand the loop still for longer than it may.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CiszaProbyPrzestoju(2));
        WymianyCentralek::SetUp();
        if (HasFatalFailure()) return;
        devsim::StanZQ s;
        s.nrSeryjny = SerialZQ;
        s.setup[2] = char(20);
        zq->dodaj(AdresZQ, s);
        radio->dodaj(AdresRadio);
        pavona->zmien([](devsim::StanPavonaPlus& s) { s.statusLAN = 1; });
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{zq, radio, pavona}));
        for (const QString& t : {QStringLiteral("(%1, 'Chlodnia ZQ', 6, 0, 6, %2, 1, %3)").arg(NrZQ).arg(AdresZQ).arg(SerialZQ),
                                 QStringLiteral("(%1, 'Pavona', 14, 0, 6, %2, 1, 0)").arg(NrPavona).arg(AdresPavona)}) {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(),
                            QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, "
                                           "PREDKOSC_TRANS, ADRESRS485, AKTYWNY, NR_SERYJNY) values ") + t);
            ASSERT_TRUE(WykonajZapis(q));
        }
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }
    // Requests to one address.
    void liczDo(int adres) {
        zapytania = [this, adres] {
            size_t n = 0;
            for (const QByteArray& z : sim.odebrane())
                if (!z.isEmpty() && uint8_t(z[0]) == adres) ++n;
            return n;
        };
    }
    void milczy(bool tak) {
        if (tak) sim.nastepneOdpowiedzi(1000000, [](devsim::Odpowiedz& o) { o.cisza = true; });
        else sim.nastepneOdpowiedzi(0, {});
    }

    struct Przypadek {
        const char* nazwa;
        int nr, adres;
        Okno gdzie;
        std::function<QAbstractButton*(QWidget&)> przycisk;
        // With the device answering: the box, or the modal window it opens.
        QStringList informacje, dialogi;
    };
    std::vector<Przypadek> przypadki() const {
        return {
            {"Sterowanie ręczne", NrZQ, AdresZQ, Okno::Lista, wLiscie(QStringLiteral("Sterowanie ręczne")), {},
             {QStringLiteral("TFzqrecznaob")}},
            {"Test komunikacji", NrRadio, AdresRadio, Okno::Centralka, wOknie(QStringLiteral("Test komunikacji")),
             {QStringLiteral("Komunikacja z centralką zakończona powodzeniem")}, {}},
            {"Ustawienia sieciowe", NrPavona, AdresPavona, Okno::Lista,
             wLiscie(QStringLiteral("Ustawienia sieciowe (ORVEX-CLOUD)")), {}, {QStringLiteral("TFustawieniasieciowe")}},
            {"status połączenia", NrPavona, AdresPavona, Okno::Lista,
             wLiscie(QStringLiteral("Sprawdź status połączenia sieciowego")),
             {QStringLiteral("Połączenie rejestratora z internetem poprawne")}, {}},
        };
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelZQ> zq = std::make_shared<devsim::ModelZQ>();
    std::shared_ptr<devsim::ModelRadio> radio = std::make_shared<devsim::ModelRadio>();
    std::shared_ptr<devsim::ModelPavonaPlus> pavona = std::make_shared<devsim::ModelPavonaPlus>(AdresPavona, 0);
};

TEST_F(WymianyCentralekSzeregowo, MilczaceUrzadzenieNieWstrzymujeProgramu) {
    milczy(true);
    for (const Przypadek& c : przypadki()) {
        SCOPED_TRACE(c.nazwa);
        liczDo(c.adres);
        sprawdzCiszę(polecenie(c.nr, c.gdzie, c.przycisk, false));
    }
}

TEST_F(WymianyCentralekSzeregowo, EscapePrzerywaCzekanieNaMilczaceUrzadzenie) {
    milczy(true);
    for (const Przypadek& c : przypadki()) {
        SCOPED_TRACE(c.nazwa);
        liczDo(c.adres);
        sprawdzEscape(polecenie(c.nr, c.gdzie, c.przycisk, true));
    }
}

TEST_F(WymianyCentralekSzeregowo, OdpowiadajaceUrzadzenieJakDotad) {
    for (const Przypadek& c : przypadki()) {
        SCOPED_TRACE(c.nazwa);
        liczDo(c.adres);
        const Przebieg p = polecenie(c.nr, c.gdzie, c.przycisk, false);
        ASSERT_TRUE(p.wykonany);
        EXPECT_EQ(p.informacje, c.informacje);
        EXPECT_EQ(p.dialogi, c.dialogi);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
    }
}


// The windows the controller window's buttons open after its own read: the parameter grids, the radio
// set-up, the pump-station panel, the FEROX set-points and the two GSM windows. Each window's command
// to the device, silent by then, leaves the main window's loop going and ends with the window's message
// as before; Escape closes the window within 2 s with no try after it.
constexpr int NrXju = 11, AdresXju = 11;
constexpr int NrFerox = 12, AdresFerox = 12;
constexpr int NrRNQ = 13, AdresRNQ = 13;
constexpr int NrKlemposPaneli = 14, AdresKlemposPaneli = 14;
// The controller window talks to a ZQ recorder at bus address 2 whatever the row says.
constexpr int NrZQ2 = 15, AdresZQ2 = 2;

class PaneleCentralekSzeregowo : public WymianyCentralekSzeregowo {
protected:
    void SetUp() override {
        WymianyCentralekSzeregowo::SetUp();
        if (HasFatalFailure()) return;
        rej->dodaj(AdresXju, devsim::RodzajRejestratora::QVSA);
        rej->dodaj(AdresFerox, devsim::RodzajRejestratora::FEROX02);
        rej->zmien(AdresFerox, [](devsim::Rejestrator& r) { r.setup[5] = char(2); });
        przew->dodaj(AdresRNQ, devsim::RodzajPrzewodowy::RNQ020);
        kl->dodaj(AdresKlemposPaneli);
        devsim::StanZQ s;
        s.nrSeryjny = SerialZQ;
        s.setup[2] = char(20);
        zq->dodaj(AdresZQ2, s);
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{zq, radio, pavona, rej, przew, kl}));
        for (const QString& t : {QStringLiteral("(%1, 'Xju', 3, 0, 6, %2, 1, 0)").arg(NrXju).arg(AdresXju),
                                 QStringLiteral("(%1, 'Ferox', 5, 0, 6, %2, 1, 0)").arg(NrFerox).arg(AdresFerox),
                                 QStringLiteral("(%1, 'Pompy RNQ', 7, 0, 6, %2, 1, 0)").arg(NrRNQ).arg(AdresRNQ),
                                 QStringLiteral("(%1, 'Klempos', 2, 0, 6, %2, 1, 0)").arg(NrKlemposPaneli).arg(AdresKlemposPaneli),
                                 QStringLiteral("(%1, 'ZQ setup', 6, 0, 6, %2, 1, %3)").arg(NrZQ2).arg(AdresZQ2).arg(SerialZQ)}) {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(),
                            QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, "
                                           "PREDKOSC_TRANS, ADRESRS485, AKTYWNY, NR_SERYJNY) values ") + t);
            ASSERT_TRUE(WykonajZapis(q));
        }
    }

    struct Panel {
        const char* nazwa;
        int nr, adres;
        std::vector<Krok> droga;  // from the controller window
        const char* klasa;        // the window of the command
        // Before the command (the device still answers): what the user does first.
        std::function<void(QWidget&)> przygotuj;
        std::function<QAbstractButton*(QWidget&)> przycisk;
        QStringList informacje;  // the command's messages with the device silent
    };
    std::vector<Panel> panele() const {
        const QString nieUdalo = QStringLiteral("Nie udało się zapisać konfiguracji centralki");
        const QString brak = QStringLiteral("UWAGA! Brak komunkacji z centralką");
        const auto nic = [](QWidget&) {};
        const auto setup = [](const char* podpowiedz) { return Krok{"TFKonfCentralka", wLiscie(QString::fromUtf8(podpowiedz))}; };
        return {
            {"Setup XJU", NrXju, AdresXju, {setup("Setup centralki")}, "TFSetupXju", nic, wOknie(QStringLiteral("Wyślij")),
             {nieUdalo}},
            {"Setup ZQ", NrZQ2, AdresZQ2, {setup("Setup centralki")}, "TFsetupZQ", nic, wWidoku(QStringLiteral("Wyślij")),
             {nieUdalo}},
            {"Stale napisowe ZQ", NrZQ2, AdresZQ2, {setup("Setup centralki")}, "TFsetupZQ",
             [](QWidget& w) { static_cast<TFsetupZQ&>(w).PageControl1->setCurrentIndex(1); },
             wWidoku(QStringLiteral("Wyślij")), {nieUdalo}},
            {"Setup FEROX", NrFerox, AdresFerox, {setup("Setup centralki")}, "TFSetupFEROX", nic,
             wOknie(QStringLiteral("Wyślij")), {nieUdalo}},
            {"Parametry zadane", NrFerox, AdresFerox, {setup("Parametry zadane")}, "TFZadaneFEROX", nic,
             wOknie(QStringLiteral("Zapisz")), {brak}},
            {"Setup radia", NrRadio, AdresRadio, {setup("Setup")}, "TFSetup",
             [](QWidget& w) {
                 // Values past the minimums whatever the repeaters: only the write itself can fail.
                 auto& o = static_cast<TFSetup&>(w);
                 o.EditRefreshRate->setValue(40);
                 o.EditTimeOutSensor->setValue(200);
                 o.EditMaxTimeOutCom->setValue(30);
                 o.EditTimeOfSensor->setValue(5);
             },
             wOknie(QStringLiteral("Wyślij do centralki")), {}},
            {"Dodatkowe czujniki", NrRadio, AdresRadio,
             {setup("Setup"), {"TFSetup", wOknie(QStringLiteral("Dodatkowe czujniki stacjonarne"))}},
             "TFDodatkowySetupRadio", nic, wOknie(QStringLiteral("Wyślij do centralki")), {nieUdalo}},
            {"Pompy RNQ", NrRNQ, AdresRNQ, {setup("Setup centralki")}, "TFUstawieniaRNQ",
             [](QWidget& w) { static_cast<TFUstawieniaRNQ&>(w).ButtonEdytuj->click(); },
             wOknie(QStringLiteral("Wyślij do urządzenia")), {QStringLiteral("Brak komunikacji")}},
            {"GSM Klempos", NrKlemposPaneli, AdresKlemposPaneli, {setup("Ustawienia GSM")}, "TFgsmcentralki", nic,
             wOknie(QStringLiteral("Sprawdź PIN")), {brak}},
            {"GSM PAVONA PLUS", NrPavona, AdresPavona, {setup("Ustawienia GSM")}, "TFGsmCentralki2", nic,
             wOknie(QStringLiteral("Sprawdź PIN")), {brak}},
        };
    }
    // The push button with this text on the window's page in view.
    static std::function<QAbstractButton*(QWidget&)> wWidoku(const QString& tekst) {
        return [tekst](QWidget& w) -> QAbstractButton* {
            for (QPushButton* b : w.findChildren<QPushButton*>())
                if (b->text() == tekst && b->isVisible()) return b;
            return nullptr;
        };
    }
    // The device goes silent once the window of the command is open.
    std::function<void(QWidget&)> wCiszy(const std::function<void(QWidget&)>& przygotuj) {
        return [this, przygotuj](QWidget& w) {
            przygotuj(w);
            milczy(true);
        };
    }

    std::shared_ptr<devsim::ModelRejestratory> rej = std::make_shared<devsim::ModelRejestratory>();
    std::shared_ptr<devsim::ModelPrzewodowe> przew = std::make_shared<devsim::ModelPrzewodowe>();
    std::shared_ptr<devsim::ModelKlempos> kl = std::make_shared<devsim::ModelKlempos>();
};

// One window per test: a silent device is waited out through all its tries.
class PaneleCentralekCisza : public PaneleCentralekSzeregowo, public ::testing::WithParamInterface<size_t> {};

TEST_P(PaneleCentralekCisza, MilczaceUrzadzenieNieWstrzymujeProgramu) {
    o_->TypUzytkownika = 2;  // the radio set-up is the administrator's
    const std::vector<Panel> wszystkie = panele();
    ASSERT_LT(GetParam(), wszystkie.size());
    const Panel& c = wszystkie[GetParam()];
    SCOPED_TRACE(c.nazwa);
    liczDo(c.adres);
    const Przebieg p = poleceniePanelu(c.nr, c.droga, c.klasa, wCiszy(c.przygotuj), c.przycisk, false);
    ASSERT_TRUE(p.wykonany);
    EXPECT_TRUE(p.wymiana) << "the exchange ran beside the window";
    EXPECT_TRUE(p.czekanie) << "the window showed that it waits";
    EXPECT_GE(p.takty, 10);
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the main window's loop stood still";
    EXPECT_EQ(p.informacje, c.informacje);
    EXPECT_TRUE(p.dialogi.isEmpty()) << p.dialogi.join('|').toStdString();
    EXPECT_FALSE(p.zamkniete);
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

INSTANTIATE_TEST_SUITE_P(Okna, PaneleCentralekCisza, ::testing::Range<size_t>(0, 10));

TEST_F(PaneleCentralekSzeregowo, EscapePrzerywaCzekanieNaMilczaceUrzadzenie) {
    o_->TypUzytkownika = 2;
    const std::vector<Panel> wszystkie = panele();
    EXPECT_EQ(wszystkie.size(), 10u) << "the silent table's range";
    for (const Panel& c : wszystkie) {
        SCOPED_TRACE(c.nazwa);
        milczy(false);
        liczDo(c.adres);
        sprawdzEscape(poleceniePanelu(c.nr, c.droga, c.klasa, wCiszy(c.przygotuj), c.przycisk, true));
    }
}

}  // namespace
