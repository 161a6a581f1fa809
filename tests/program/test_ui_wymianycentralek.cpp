// The device commands of the controller windows on the serial line, in the assembled program: "Sterowanie
// ręczne" (the ZQ recorder's settings read before its front panel), the radio controller's "Test
// komunikacji", and a PAVONA PLUS recorder's "Ustawienia sieciowe" and connection status check. With
// the device silent, the main window's loop goes on through every try, the window shows that it waits
// and ends with "Brak komunikacji"; Escape closes the window within 2 s, with no try after it; with the
// device answering, each command does what it did.

#include "wymianycentralek.h"

#include "modelpavonaplus.h"
#include "modelradio.h"
#include "modelzq.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

namespace {
constexpr int NrRadio = 1, AdresRadio = 1;  // the bench's radio controller
constexpr int NrZQ = 7, AdresZQ = 5, SerialZQ = 0x1234;
constexpr int NrPavona = 8, AdresPavona = 9;

class WymianyCentralekSzeregowo : public WymianyCentralek {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; each silent try waits 1.2 s (longer on a slower stage), more
        // than the loop may stand still.
        ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(CzasOdpowiedzi(1200)) +
                      "\r\nReadInterval=20\r\nTotalMultipler=0\r\n[Porty]\r\nCOM1=" + sim.sciezkaPortu().toLocal8Bit() +
                      "\r\n";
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
        EXPECT_LT(p.przerwa, 1000 * SkalaCzasuTestow());
    }
}

}  // namespace
