// The controller list's "Ustawienia sieciowe" and connection status check of a PAVONA PLUS recorder on
// the local network, in the assembled program, over UDP in a private network namespace. With no
// recorder answering its serial number (every local address tried in turn), the main window's loop
// goes on through every try, the list shows that it waits and ends with "Brak komunikacji"; Escape
// closes the list within 2 s with no datagram after it; with the recorder answering each command does
// what it did.

#include "przestrzensieci.h"
#include "granicaprzestoju.h"
#include "wymianycentralek.h"

#include "komunikacjaudp.h"
#include "modelpavonaplus.h"
#include "ramkaurzadzenia.h"
#include "symulatorudp.h"
#include "ustawieniaprotokolu.h"

namespace {
constexpr int NrPavona = 8;
constexpr uint32_t Numer = 0x00BC614E;

class WymianyCentralekSiecia : public WymianyCentralek {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        WymianyCentralek::SetUp();
        if (HasFatalFailure()) return;
        // A try waits a second (longer on a slower stage); the exchange's tries together wait far longer
        // than the loop may stand still.
        Ustawienia().UDPTimeout = CzasOdpowiedziS(1);
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        sim = std::make_unique<devsim::SymulatorUDP>();
        ZapytanieBazy q(DMbazy->IBDatabase1.edycja(),
                        QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                       "ADRESRS485, AKTYWNY, NR_SERYJNY) values (%1, 'Pavona', 14, %2, %3, %4, 1, %3)")
                            .arg(NrPavona)
                            .arg(PortSieciowy)
                            .arg(Numer)
                            .arg(Numer & 0xFF));
        ASSERT_TRUE(WykonajZapis(q));
        // The datagrams to the recorder's number.
        zapytania = [this] {
            size_t n = 0;
            for (const devsim::OdebranyUDP& d : sim->odebrane())
                if (NumerSeryjnyUDP(d.datagram) == Numer) ++n;
            return n;
        };
    }
    void TearDown() override {
        if (!przestrzen::powod().empty()) return;
        UzytkownikProgramu::TearDown();
        sim.reset();
        UstawInterfejsUDP(QString());
    }
    void odpowiada() {
        auto model = std::make_shared<devsim::ModelPavonaPlus>(int(Numer & 0xFF), Numer);
        model->zmien([](devsim::StanPavonaPlus& s) { s.statusLAN = 1; });
        devsim::RejestratorUDP r;
        r.numerSeryjny = Numer;
        r.model = model;
        sim->dodajRejestrator(r);
    }

    struct Przypadek {
        const char* nazwa;
        QString podpowiedz;
        QStringList informacje, dialogi;  // with the recorder answering
    };
    const std::vector<Przypadek> przypadki{
        {"Ustawienia sieciowe", QStringLiteral("Ustawienia sieciowe (ORVEX-CLOUD)"), {}, {QStringLiteral("TFustawieniasieciowe")}},
        {"status połączenia", QStringLiteral("Sprawdź status połączenia sieciowego"),
         {QStringLiteral("Połączenie rejestratora z internetem poprawne")}, {}},
    };

    std::unique_ptr<devsim::SymulatorUDP> sim;
};

TEST_F(WymianyCentralekSiecia, NieosiagalnyAdresNieWstrzymujeProgramu) {
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        sprawdzCiszę(polecenie(NrPavona, Okno::Lista, wLiscie(c.podpowiedz), false));
    }
}

TEST_F(WymianyCentralekSiecia, EscapePrzerywaCzekanieNaNieosiagalnyAdres) {
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        sprawdzEscape(polecenie(NrPavona, Okno::Lista, wLiscie(c.podpowiedz), true));
    }
}

TEST_F(WymianyCentralekSiecia, OdpowiadajacyRejestratorJakDotad) {
    odpowiada();
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        const Przebieg p = polecenie(NrPavona, Okno::Lista, wLiscie(c.podpowiedz), false);
        ASSERT_TRUE(p.wykonany);
        EXPECT_EQ(p.informacje, c.informacje);
        EXPECT_EQ(p.dialogi, c.dialogi);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
    }
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
