// The polling thread against the simulated ZQ recorders, Klempos masters, ZigBit and radio
// controllers and a real database: the readings of each family handed over in one cycle, the door
// lamps of radio sensors by their cached flash header, a silent controller giving its sensors the
// failure code, and a position that no frame can carry.

#include "stanowiskoprzepytywania.h"

#include "kluczstron.h"

#include "modelklempos.h"
#include "modelzigbit.h"
#include "modelzq.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>

using devsim::CzujnikKlempos;
using devsim::CzujnikRadiowy;
using devsim::CzujnikZigBit;
using devsim::RodzajPrzewodowy;
using devsim::StanKlempos;
using devsim::StanZigBit;
using devsim::StanZQ;
using devsim::UrzadzeniePrzewodowe;
using devsim::WejscieZQ;

namespace {

struct Oczekiwane {
    int nr;
    double temperatura;
    double wilg;
    int kod;
    QDateTime czas;
    bool drzwi;
};

class WatekRodziny : public StanowiskoPrzepytywania {
protected:
    static constexpr int AdresZQ = 3, AdresKlempos = 4, AdresCzujnikaKlempos = 17, AdresZigBit = 8, AdresRadio = 2;

    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        zq = std::make_shared<devsim::ModelZQ>();
        StanZQ r;
        r.nrSeryjny = 1000;  // as the controller rows of the bench hold it
        r.wejscia[3] = WejscieZQ{0x0226, 0x00E6, 0, 0};
        r.wejscia[11] = WejscieZQ{10, 0, 0, 0};
        zq->dodaj(AdresZQ, r);
        kl = std::make_shared<devsim::ModelKlempos>();
        StanKlempos m;
        m.czujniki[4] = CzujnikKlempos{0x0226, 0x00E6, 0, 0x80, 0, 0, 0, {}};
        kl->dodaj(AdresKlempos, m);
        StanKlempos c;
        c.samCzujnik = true;
        c.czujniki[0] = CzujnikKlempos{0x01F4, -200, 0, 0, 0, 0, 0, {}};
        kl->dodaj(AdresCzujnikaKlempos, c);
        zig = std::make_shared<devsim::ModelZigBit>();
        StanZigBit z;
        CzujnikZigBit t;
        t.wartosc = -55;
        t.wilgotnosc = 0;
        t.wiekMinut = 3;
        z.czujniki[5] = t;
        CzujnikZigBit licznik;
        licznik.rodzaj = 4;
        licznik.licznik = 65536;
        z.czujniki[6] = licznik;
        zig->dodaj(AdresZigBit, z);
        model->dodaj(AdresRadio, RodzajPrzewodowy::Radiowa);
        model->zmien(AdresRadio, [](UrzadzeniePrzewodowe& u) {
            u.radiowe[3] = CzujnikRadiowy{215, 40, 0, 0x01, 0};  // door input 1 closed
            u.radiowe[4] = CzujnikRadiowy{-15, 60, 2, 0x01, 0};
            u.radiowe[6] = CzujnikRadiowy{100, 50, 0, 0x01, 0};
        });
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{zq, kl, zig, model, omni}));
    }

    // The cached flash header of radio sensor n, as the page download leaves it.
    void plikFlash(int n, bool nowyFormat) {
        QDir(sciezka(".")).mkpath("data");
        QByteArray b(521, '\0');
        b[7 + 5] = char(nowyFormat ? 0xA0 : 0x20);
        QFile f(sciezka(QStringLiteral("data/flash%1.txt").arg(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BajtyNaHex(b).toLatin1() + "\r\n");
    }

    void porownaj(const std::vector<Oczekiwane>& ma) {
        ASSERT_EQ(odbior.lista.size(), ma.size());
        for (size_t i = 0; i < ma.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "hand-over " << i << " sensor " << ma[i].nr);
            const Przekazanie& p = odbior.lista[i];
            EXPECT_EQ(p.rodzaj, Przekazanie::Rodzaj::Odczyt);
            EXPECT_EQ(p.nr, ma[i].nr);
            EXPECT_DOUBLE_EQ(p.temperatura, ma[i].temperatura);
            EXPECT_DOUBLE_EQ(p.wilg, ma[i].wilg);
            EXPECT_EQ(p.kod, ma[i].kod);
            EXPECT_EQ(p.czas, ma[i].czas);
            EXPECT_EQ(p.drzwi, ma[i].drzwi);
            EXPECT_TRUE(p.naWatkuGUI);
        }
    }

    std::shared_ptr<devsim::ModelZQ> zq;
    std::shared_ptr<devsim::ModelKlempos> kl;
    std::shared_ptr<devsim::ModelZigBit> zig;
};

TEST_F(WatekRodziny, CyklOddajeOdczytyKazdejRodziny) {
    centralka(1, 6, AdresZQ);
    centralka(2, 2, AdresKlempos);
    centralka(3, 8, AdresZigBit);
    centralka(4, 1, AdresRadio);
    czujnik(1, 12, 0, 1, 3);
    czujnik(2, 13, 0, 1, 11);  // a two-state input: 1.0, door shown
    czujnik(3, 7, 0, 2, 4);    // through the master
    czujnik(4, 7, AdresCzujnikaKlempos, 2, 4);  // at its own address
    czujnik(5, 18, 0, 3, 5);
    czujnik(6, 21, 0, 3, 6);
    czujnik(7, 5, 0, 4, 3);   // flash header of the newer format: the door is shown
    czujnik(8, 6, 0, 4, 4);   // older format: never
    czujnik(9, 5, 0, 4, 6);   // no cached header: never
    plikFlash(KluczStronCzujnika(4, 3), true);  // named by controller and position
    plikFlash(KluczStronCzujnika(4, 4), false);

    ASSERT_TRUE(przebieg(true, 1));
    porownaj({
        {1, 23.0, 55.0, 0, teraz, false},
        {2, 1.0, -200000, 0, teraz, true},
        {3, 23.0, 55.0, 0, teraz, false},  // a Klempo sensor shows no door, whatever its status
        {4, -20.0, 50.0, 0, teraz, false},
        {5, -5.5, -400000, 0, teraz.addSecs(-180), false},
        {6, 65536, -400000, 0, teraz, false},
        {7, 21.5, 40, 0, teraz, true},
        {8, -1.5, 60, 0, teraz.addSecs(-120), false},
        {9, 10.0, 50, 0, teraz, false},
    });
    // The Klempo sensor with an address of its own was asked there, the other through the master.
    EXPECT_EQ(zadaniaDo(AdresCzujnikaKlempos), 1);
    EXPECT_EQ(zadaniaDo(AdresKlempos), 1);
}

TEST_F(WatekRodziny, CichaCentralkaDajeCzujnikomKodAwarii) {
    centralka(1, 6, 30);   // no ZQ recorder answers there
    centralka(2, 2, 31);   // nor a Klempos master
    centralka(3, 8, 32);   // nor a ZigBit controller
    centralka(4, 6, AdresZQ);
    czujnik(1, 12, 0, 1, 3);
    czujnik(2, 7, 0, 2, 4);
    czujnik(3, 23, 0, 3, 5);
    czujnik(4, 12, 0, 4, 3);
    sql("update CENTRALKI set NR_SERYJNY = 1001 where NR_CENTRALKI = 4");  // another recorder's number

    ASSERT_TRUE(przebieg(true, 1));
    porownaj({
        {1, -100000, -100000, Kod::BrakOdpowiedzi, ostatniOdczyt(1), false},
        {2, -100000, -100000, Kod::BrakOdpowiedzi, ostatniOdczyt(2), false},
        {3, -100000, -100000, Kod::BrakOdpowiedzi, ostatniOdczyt(3), false},
        {4, -100000, -100000, Kod::BrakOdpowiedzi, ostatniOdczyt(4), false},
    });
    // Every silent read made all its tries.
    EXPECT_EQ(zadaniaDo(30), 3);
    EXPECT_EQ(zadaniaDo(31), 3);
    EXPECT_EQ(zadaniaDo(32), 3);
    EXPECT_EQ(zadaniaDo(AdresZQ), 3);
}

TEST_F(WatekRodziny, PozycjaPozaRamkaNieWychodziNaLinie) {
    centralka(1, 6, AdresZQ);
    centralka(2, 2, AdresKlempos);
    czujnik(1, 12, 0, 1, 300);
    czujnik(2, 7, 0, 2, 256);
    czujnik(3, 12, 0, 1, 3);

    ASSERT_TRUE(przebieg(true, 1));
    porownaj({
        {1, -100000, -100000, Kod::KrotkaOdpowiedz, ostatniOdczyt(1), false},
        {2, -100000, -100000, Kod::KrotkaOdpowiedz, ostatniOdczyt(2), false},
        {3, 23.0, 55.0, 0, teraz, false},
    });
    // Only the ZQ frame of sensor 3 went out: the Klempos position past its frame asked nothing.
    EXPECT_GE(zadaniaDo(AdresZQ), 1);
    EXPECT_EQ(zadaniaDo(AdresKlempos), 0);
    EXPECT_EQ(sim.odebrane().size(), size_t(zadaniaDo(AdresZQ)));
}

TEST_F(WatekRodziny, PojedynczyOdczytCzujnikaZigBit) {
    centralka(3, 8, AdresZigBit);
    czujnik(1, 21, 0, 3, 6);
    czujnik(2, 18, 0, 3, 5);
    ASSERT_TRUE(przebieg(false, 1, 2));
    porownaj({{2, -5.5, -400000, 0, teraz.addSecs(-180), false}});
    EXPECT_EQ(zadaniaDo(AdresZigBit), 1);
}

}  // namespace
