// The polling thread against the device simulator and a real database: the hand-overs of a cycle
// over several wired families and the sensors of a networked recorder, the cached status exchange of a multi-channel controller, the
// firmware query, network-client mode, single-sensor runs, a stop in the middle of a cycle and the
// hand-over that gives up when the window closes.

#include "czasodpowiedzi.h"
#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "ponowrnq020.h"

using devsim::CzujnikPrzewodowyOmnibloc;
using devsim::CzujnikRadiowyOmnibloc;
using devsim::RodzajPrzewodowy;
using devsim::StanOmnibloc;
using devsim::UrzadzeniePrzewodowe;

namespace {

struct Oczekiwane {
    int nr;
    double temperatura;
    double wilg;
    int kod;
    QDateTime czas;
};

void Porownaj(const std::vector<Przekazanie>& jest, const std::vector<Oczekiwane>& ma) {
    ASSERT_EQ(jest.size(), ma.size());
    for (size_t i = 0; i < ma.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "hand-over " << i << " sensor " << ma[i].nr);
        EXPECT_EQ(jest[i].rodzaj, Przekazanie::Rodzaj::Odczyt);
        EXPECT_EQ(jest[i].nr, ma[i].nr);
        EXPECT_DOUBLE_EQ(jest[i].temperatura, ma[i].temperatura);
        EXPECT_DOUBLE_EQ(jest[i].wilg, ma[i].wilg);
        EXPECT_EQ(jest[i].kod, ma[i].kod);
        EXPECT_EQ(jest[i].czas, ma[i].czas);
        EXPECT_TRUE(jest[i].naWatkuGUI);
    }
}

class Watek : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        model->dodaj(1, RodzajPrzewodowy::QVT);
        model->zmien(1, [](UrzadzeniePrzewodowe& u) { u.slowa[0] = 250; });
        model->dodaj(2, RodzajPrzewodowy::QVTH);
        model->zmien(2, [](UrzadzeniePrzewodowe& u) {
            u.slowa[0] = 655;
            u.slowa[1] = 215;
        });
        model->dodaj(4, RodzajPrzewodowy::Rejestrator3K);
        model->zmien(4, [](UrzadzeniePrzewodowe& u) {
            u.slowa = {250, -15, 100};
            u.wilgotnosci = {55, 0, 30};
        });
        model->dodaj(5, RodzajPrzewodowy::RNQ020);
        model->zmien(5, [](UrzadzeniePrzewodowe& u) {
            u.rejestry[0] = 123;
            u.rejestry[3] = 456;
            u.rejestry[6] = 2;
            u.rejestry[10] = 1999;
            u.rejestry[11] = 2000;
            u.rejestry[13] = 250;
        });
        model->dodaj(6, RodzajPrzewodowy::ZQTV16);
        model->zmien(6, [](UrzadzeniePrzewodowe& u) { u.slowa[2] = -123; });
    }
};

TEST_F(Watek, ACycleHandsOverEveryActiveSensorInListOrder) {
    centralka(1, 5, 4);
    centralka(2, 15, 5);
    centralka(3, 11, 6);
    centralka(4, 5, 4, 0);  // inactive controller
    centralka(5, 13, 30);   // remote recorder
    czujnik(1, 1, 1);
    czujnik(2, 3, 2);
    czujnik(3, 19, 0, 1, 1);
    czujnik(4, 19, 0, 1, 3);
    czujnik(5, 15, 0, 2, 1);
    czujnik(6, 15, 0, 2, 2);
    czujnik(7, 15, 0, 2, 3);
    czujnik(8, 22, 0, 3, 3);
    czujnik(9, 1, 9);         // no device answers there
    czujnik(10, 19, 4);       // a controller channel configured without its controller
    czujnik(11, 1, 1, 0, 0, 0);  // inactive sensor
    czujnik(12, 19, 0, 4, 2);    // on the inactive controller
    czujnik(13, 1, 1);
    czujnik(14, 3, 0, 5, 1);  // remote recorder: its stored state, no exchange

    ASSERT_TRUE(przebieg(true, 1));
    Porownaj(odbior.lista, {
                               {1, 25.0, -400000, 0, teraz},
                               {2, 21.5, 65.5, 0, teraz},
                               {3, 25.0, 55.0, 0, teraz},
                               {4, 10.0, 30.0, 0, teraz},
                               {5, 123, 456, 0, teraz},
                               {6, 199.9, 25.0, 0, teraz},
                               {7, -200000, 25.0, 0, teraz},
                               {8, -12.3, -400000, 0, teraz},
                               {9, -100000, -400000, Kod::BrakOdpowiedzi, ostatniOdczyt(9)},  // a QVT has no humidity
                               {10, -100000, -100000, KodBrakOdczytuTypu, ostatniOdczyt(10)},
                               {13, 25.0, -400000, 0, teraz},
                               {14, 14.5, 40.5, 0, ostatniOdczyt(14)},
                           });
    EXPECT_NE(KodBrakOdczytuTypu, 0);
    // Channels 1 and 3 of the recorder were asked, the unattached channel not at all; the failed
    // sensor made all three tries.
    EXPECT_EQ(zadaniaDo(4), 2);
    EXPECT_EQ(zadaniaDo(9), 3);
    EXPECT_EQ(zadaniaDo(30), 0);
}

TEST_F(Watek, AControllerStatusBlockIsFetchedOncePerCycleAndAFailedOneIsNotAskedAgain) {
    // A cable controller's register block stands here as the RNQ-020 register read of the
    // simulator; its channels decode their values from the one block.
    UslugiRodzin().OdczytajRejestryQVDL = [](QByteArray& odp, uint8_t adres, TParamTrans t) {
        return CzytajDaneRNQ020Ponow(odp, adres, 0, 29, t);
    };
    UslugiRodzin().DekodujKablowa = [](int wCentr, TDaneQVT& d, const QByteArray& odp, int) {
        d.temperatura = (uint8_t(odp[3 + 2 * wCentr]) << 8 | uint8_t(odp[4 + 2 * wCentr])) / 10.0;
        d.wilg = (uint8_t(odp[9]) << 8 | uint8_t(odp[10])) / 10.0;
        return Kod::OK;
    };
    model->zmien(5, [](UrzadzeniePrzewodowe& u) {
        u.rejestry[1] = 211;
        u.rejestry[2] = 222;
    });
    centralka(1, 0, 5);
    centralka(2, 0, 8);  // silent controller
    // The counts below hold only if no answer is taken for silence: on a loaded machine an answer can
    // come later than the stand's short time-out, and its retry would count twice.
    Ustawienia().timeoutStand = CzasOdpowiedzi();
    // What one status exchange with a silent device costs: every try of its entry point.
    QByteArray odp;
    CzytajDaneRNQ020Ponow(odp, 8, 0, 29, TParamTrans{0, 6, 0, 0});
    const int proby = zadaniaDo(8);
    ASSERT_GT(proby, 0);
    sim.wyczyscOdebrane();
    czujnik(1, 3, 0, 1, 1);
    czujnik(2, 3, 0, 1, 2);
    czujnik(3, 1, 0, 2, 1);
    czujnik(4, 1, 0, 2, 2);

    ASSERT_TRUE(przebieg(true, 1));
    Porownaj(odbior.lista, {
                               {1, 21.1, 45.6, 0, teraz},
                               {2, 22.2, 45.6, 0, teraz},
                               {3, -100000, -100000, Kod::BrakOdpowiedzi, ostatniOdczyt(3)},
                               {4, -100000, -100000, Kod::BrakOdpowiedzi, ostatniOdczyt(4)},
                           });
    EXPECT_EQ(zadaniaDo(5), 1);
    EXPECT_EQ(zadaniaDo(8), proby);  // one status exchange for both channels

    // The next cycle asks again.
    odbior.lista.clear();
    sim.wyczyscOdebrane();
    ASSERT_TRUE(przebieg(true, 1));
    EXPECT_EQ(odbior.lista.size(), 4u);
    EXPECT_EQ(zadaniaDo(5), 1);
    EXPECT_EQ(zadaniaDo(8), proby);
}

TEST_F(Watek, TheFirmwareQueryGoesOnlyToControllersThatHaveItAndOncePerFailedController) {
    omni->zmien([](StanOmnibloc& s) {
        s.typ = 14;  // PAVONA PLUS: identification sub-command 0xAB
        s.wersja = 312;
        s.numerSeryjny = 4321;
        s.radiowe[1].wartosc = 10;
        s.radiowe[2].wartosc = 20;
    });
    // The controller does not answer its identification at first.
    sim.dodajRegule({devsim::ZaczynaSieOd(devsim::ZHex("F64AAB")),
                     [](const QByteArray&) { devsim::Odpowiedz o; o.cisza = true; return o; }, -1});
    centralka(1, 14, AdresOmnibloc);
    centralka(2, 5, 4);  // three-channel recorder: no such query
    czujnik(1, 28, 0, 1, 1);
    czujnik(2, 28, 0, 1, 2);
    czujnik(3, 19, 0, 2, 1);
    auto pytania = [&] {
        std::vector<QByteArray> w;
        for (const QByteArray& z : sim.odebrane())
            if (uint8_t(z[0]) == 246) w.push_back(z);
        return w;
    };

    ASSERT_TRUE(przebieg(true, 1));
    // One entry point's tries for the controller with two sensors, none for the other one.
    ASSERT_EQ(pytania().size(), 3u);
    for (const QByteArray& z : pytania()) EXPECT_EQ(z, ZbudujRamke(246, 'J', 0xAB));
    EXPECT_EQ(odbior.lista.size(), 3u);
    EXPECT_EQ(wartosc(baza, "select WERSJA_SOFT from CENTRALKI where NR_CENTRALKI = 1").toInt(), 0);

    // Asked again in the next cycle, once for both sensors; the answer is stored and then no more
    // questions.
    sim.wyczyscReguly();
    sim.wyczyscOdebrane();
    ASSERT_TRUE(przebieg(true, 1));
    EXPECT_EQ(pytania().size(), 1u);
    baza.przegladanie().commit();
    EXPECT_EQ(wartosc(baza, "select WERSJA_SOFT from CENTRALKI where NR_CENTRALKI = 1").toInt(), 312);
    sim.wyczyscOdebrane();
    ASSERT_TRUE(przebieg(true, 1));
    EXPECT_TRUE(pytania().empty());
}

TEST_F(Watek, ACycleReadsTheWiredAndRadioSensorsOfANetworkedRecorder) {
    omni->zmien([](StanOmnibloc& s) {
        s.numerSeryjny = 99;
        s.wersja = 7;
        s.numerRejestracji = 0x000321;
        s.przewodowe[0] = CzujnikPrzewodowyOmnibloc{-55, 655, 1, {0, 0, 12, 1, 6, 24}, 1};
        s.przewodowe[1] = CzujnikPrzewodowyOmnibloc{100, -3000, 0, {0, 0, 12, 1, 6, 24}, 1};
        CzujnikRadiowyOmnibloc r;
        r.wartosc = -200;
        r.dodatkowy = 45;
        r.wiekMinut = 10;
        s.radiowe[3] = r;
        r = {};
        r.wartosc = 250;
        r.dodatkowy = 30;
        r.wartosc2 = 55;  // second device of a pair: bytes 7-8 and byte 5
        r.dodatkowy2 = 60;
        s.radiowe[4] = r;
        r = {};
        r.rodzaj = 9;  // door input, closed contact
        r.dodatkowy = 1;
        s.radiowe[5] = r;
        r = {};
        r.wartosc = -3000;  // no value for longer than 1092 minutes
        r.wiekMinut = 2000;
        s.radiowe[6] = r;
        s.radiowe[7].wartosc = 1;
    });
    // Every answer for radio sensor 7 is damaged.
    sim.dodajRegule({devsim::ZaczynaSieOd(ZbudujRamke(AdresOmnibloc, 'F', 0x30, devsim::ZHex("0007")).left(7)),
                     [](const QByteArray& z) {
                         devsim::Odpowiedz o;
                         o.bajty = devsim::Ramka(z[0], 'F', 0x30, QByteArray(26, '\0'));
                         o.zlyCRC = true;
                         return o;
                     },
                     -1});
    centralka(1, 12, AdresOmnibloc);
    czujnik(1, 1, 1);
    czujnik(2, 3, 2);
    czujnik(3, 24, 0, 1, 1);
    czujnik(4, 25, 0, 1, 2);
    czujnik(5, 28, 0, 1, 3);
    czujnik(6, 30, 0, 1, 4);
    czujnik(7, 31, 0, 1, 5);
    czujnik(8, 28, 0, 1, 6);
    czujnik(9, 28, 0, 1, 7);
    czujnik(10, 30, 0, 1, 4);  // first device of the pair: its own channel
    sql("update CZUJNIKI set NUMER_URZADZENIA = '2' where NR_CZUJNIKA = 6");

    ASSERT_TRUE(przebieg(true, 1));
    Porownaj(odbior.lista, {
                               {1, 25.0, -400000, 0, teraz},
                               {2, 21.5, 65.5, 0, teraz},
                               {3, -5.5, 65.5, 0, teraz},
                               {4, 10.0, -400000, 0, teraz},
                               {5, -20.0, 45, 0, teraz.addSecs(-600)},
                               {6, 5.5, 60, 0, teraz},
                               {7, 1, 1, 0, teraz},
                               {8, 8.5, 40.5, 0, ostatniOdczyt(8)},  // the stored values in place
                               {9, -100000, -100000, Kod::BladCRC, ostatniOdczyt(9)},
                               {10, 25.0, 30, 0, teraz},
                           });
    // Doors: the wired sensor's contact and the door input are shown; the other radio kinds never.
    const bool drzwi[] = {false, false, true, false, false, false, true, false, false, false};
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(odbior.lista[i].drzwi, drzwi[i]) << i;

    // Each good read of the recorder is followed by its record number; the wired sensors are asked
    // by their position less one, the radio sensors by their position.
    std::vector<QByteArray> zadania;
    for (const QByteArray& z : sim.odebrane())
        if (uint8_t(z[0]) == AdresOmnibloc) zadania.push_back(z);
    const QByteArray numerRej = ZbudujRamke(AdresOmnibloc, 'F', 0x09);
    auto radio = [](int n) { return ZbudujRamke(AdresOmnibloc, 'F', 0x30, QByteArray(1, '\0') + char(n)); };
    const std::vector<QByteArray> oczekiwane = {
        ZbudujRamke(AdresOmnibloc, 'F', 0x15, devsim::ZHex("0000")), numerRej,
        ZbudujRamke(AdresOmnibloc, 'F', 0x15, devsim::ZHex("0001")), numerRej,
        radio(3), numerRej, radio(4), numerRej, radio(5), numerRej, radio(6), numerRej,
        radio(7), radio(7), radio(7),
        radio(4), numerRej,
    };
    EXPECT_EQ(zadania, oczekiwane);
    // The controller's firmware version was asked once and stored.
    baza.przegladanie().commit();
    EXPECT_EQ(wartosc(baza, "select WERSJA_SOFT from CENTRALKI where NR_CENTRALKI = 1").toInt(), 7);
}

TEST_F(Watek, AVehicleLoggerShowsItsStoredStateAndAsksItsRecorderForTheRecordNumber) {
    centralka(1, 12, AdresOmnibloc, 0);  // inactive: a vehicle logger is read all the same
    centralka(2, 12, 0);
    czujnik(1, 29, 0, 1, 1);
    czujnik(2, 29, 0, 2, 1);  // recorder without an address: no exchange

    ASSERT_TRUE(przebieg(true, 1));
    ASSERT_EQ(odbior.lista.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(odbior.lista[i].rodzaj, Przekazanie::Rodzaj::Stan);
        EXPECT_EQ(odbior.lista[i].nr, i + 1);
        EXPECT_DOUBLE_EQ(odbior.lista[i].temperatura, i + 1.5);
        EXPECT_EQ(odbior.lista[i].czas, ostatniOdczyt(i + 1));
    }
    std::vector<QByteArray> zadania;
    for (const QByteArray& z : sim.odebrane())
        if (uint8_t(z[1]) == 'F') zadania.push_back(z);
    EXPECT_EQ(zadania, std::vector<QByteArray>{ZbudujRamke(AdresOmnibloc, 'F', 0x09)});
}

TEST_F(Watek, NetworkClientModeHandsOnTheStoredStateWithoutAnyExchange) {
    centralka(1, 15, 5);
    czujnik(1, 1, 1);
    czujnik(2, 15, 0, 1, 1);
    sql("update CZUJNIKI set ALARM1 = 2, BLEDNY_ZAPIS = 8, CZAS_ZMIANY_ALARMU = '2024-06-10 07:00:00' "
        "where NR_CZUJNIKA = 2");

    ASSERT_TRUE(przebieg(true, 2));
    ASSERT_EQ(odbior.lista.size(), 2u);
    EXPECT_TRUE(sim.odebrane().empty());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(odbior.lista[i].rodzaj, Przekazanie::Rodzaj::Stan);
        EXPECT_EQ(odbior.lista[i].nr, i + 1);
        EXPECT_DOUBLE_EQ(odbior.lista[i].temperatura, i + 1.5);
        EXPECT_DOUBLE_EQ(odbior.lista[i].wilg, 40.5);
        EXPECT_EQ(odbior.lista[i].czas, ostatniOdczyt(i + 1));
    }
    EXPECT_EQ(odbior.lista[1].kod, 8);
    EXPECT_EQ(odbior.czasy[1].t1, QDateTime(teraz.date(), QTime(7, 0)));
}

// A network client mirrors each sensor with that sensor's own delays and states, whichever sensor
// came before it in the cycle, and the cycle and a single-sensor run read the row the same way.
TEST_F(Watek, NetworkClientHandsOnEachSensorsOwnDelaysAndTheSameStateAsASingleRun) {
    centralka(1, 15, 5);
    czujnik(1, 1, 1);
    czujnik(2, 15, 0, 1, 1);
    czujnik(3, 1, 3);
    sql("update CZUJNIKI set PREALARM1 = 1, CZAS_ZMIANY_PREALARMUA1 = '2024-06-10 07:50:00', CZAS_TRWANIA_ALARMU = 3, "
        "CZAS_TRWANIA_PREALARMU = 7, CZAS_TRWANIA_DEADALARMU = 11, SYGNAL_BATERIA = 4660, DRZWI = 3, "
        "ALARM_DRZWI_AKTYWNY = 1 where NR_CZUJNIKA = 1");
    sql("update CZUJNIKI set DEADALARM2 = 2, CZAS_ZMIANY_DEADALARMUA2 = '2024-06-10 07:55:00', "
        "CZAS_TRWANIA_PREALARMU = 20, CZAS_TRWANIA_DEADALARMU = 30 where NR_CZUJNIKA = 2");
    // Sensor 3: no delays stored at all (empty columns), after two sensors that have them.
    sql("update CZUJNIKI set CZAS_TRWANIA_ALARMU = null, CZAS_TRWANIA_PREALARMU = null, "
        "CZAS_TRWANIA_DEADALARMU = null where NR_CZUJNIKA = 3");

    ASSERT_TRUE(przebieg(true, 2));
    ASSERT_EQ(odbior.stany.size(), 3u);
    struct Oczekiwane {
        int trwanie, prealarm, deadalarm;
        std::array<int, 6> stany;
    };
    const Oczekiwane ma[] = {{3, 7, 11, {0, 0, 1, 0, 0, 0}}, {0, 20, 30, {0, 0, 0, 0, 0, 2}}, {0, 0, 0, {0, 0, 0, 0, 0, 0}}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const TDaneQVT& d = odbior.stany[size_t(i)].d;
        EXPECT_EQ(d.czas_trwania_alarmu, ma[i].trwanie);
        EXPECT_EQ(d.czas_zwloki_prealarm, ma[i].prealarm);
        EXPECT_EQ(d.czas_zwloki_deadalarm, ma[i].deadalarm);
        EXPECT_EQ(odbior.stany[size_t(i)].stany, ma[i].stany);
    }
    EXPECT_EQ(odbior.czasy[0].pre1, QDateTime(teraz.date(), QTime(7, 50)));
    EXPECT_EQ(odbior.czasy[1].t4, QDateTime(teraz.date(), QTime(7, 55)));

    // The single-sensor run of sensor 1 hands on the very same reading.
    const TDaneQVT cykl = odbior.stany[0].d;
    odbior.stany.clear();
    ASSERT_TRUE(przebieg(false, 2, 1));
    ASSERT_EQ(odbior.stany.size(), 1u);
    const TDaneQVT& sam = odbior.stany[0].d;
    EXPECT_EQ(sam.czas_zwloki_prealarm, 7);
    EXPECT_EQ(sam.Diody, cykl.Diody);
    EXPECT_EQ(sam.Diody, 4660);
    EXPECT_EQ(sam.ile_rej, cykl.ile_rej);
    EXPECT_EQ(sam.Drzwi, cykl.Drzwi);
    EXPECT_TRUE(sam.Drzwi2);
    EXPECT_EQ(sam.sygnal, cykl.sygnal);
    EXPECT_EQ(odbior.stany[0].stany, (std::array<int, 6>{0, 0, 1, 0, 0, 0}));
}

TEST_F(Watek, ASingleSensorRunReadsOnlyThatSensor) {
    czujnik(1, 1, 1);
    czujnik(2, 3, 2);
    ASSERT_TRUE(przebieg(false, 1, 2));
    Porownaj(odbior.lista, {{2, 21.5, 65.5, 0, teraz}});
    EXPECT_EQ(zadaniaDo(1), 0);

    odbior.lista.clear();
    ASSERT_TRUE(przebieg(false, 2, 1));
    ASSERT_EQ(odbior.lista.size(), 1u);
    EXPECT_EQ(odbior.lista[0].rodzaj, Przekazanie::Rodzaj::Stan);
    EXPECT_EQ(odbior.lista[0].nr, 1);
}

TEST_F(Watek, AStopInTheMiddleOfACycleEndsItAfterTheCurrentSensor) {
    for (int nr = 1; nr <= 6; ++nr) czujnik(nr, 1, 1);
    TMyThread* watek = nullptr;
    bool koniec = false;
    // The stop comes from the GUI thread while the second reading is handed over, as a device
    // window opened at that moment would ask it.
    odbior.poPrzekazaniu = [&](int n) {
        if (n == 2) watek->Terminate();
    };
    watek = TMyThread::Uruchom(true, 1, 0, polaczenie(QStringLiteral("DATAnew.gdb")), odbior, *most, stan,
                               [&] { koniec = true; });
    ASSERT_TRUE(czekajAz([&] { return koniec; }, 10000, 10));
    EXPECT_EQ(odbior.lista.size(), 2u);
    EXPECT_EQ(zadaniaDo(1), 2);
}

TEST_F(Watek, AHandOverGivesUpWhenTheWindowClosesBeforeServingIt) {
    for (int nr = 1; nr <= 3; ++nr) czujnik(nr, 1, 1);
    // The window closes at once and joins the thread without serving any hand-over.
    auto* watek = TMyThread::Uruchom(true, 1, 0, polaczenie(QStringLiteral("DATAnew.gdb")), odbior, *most, stan, {});
    ASSERT_TRUE(sim.czekajNaZadania(1, CzasOdpowiedzi(5000)));
    QElapsedTimer t;
    t.start();
    stan.wychodzenie = true;
    kom->KoniecPracy = true;
    watek->Terminate();
    EXPECT_TRUE(watek->Czekaj(CzasOdpowiedzi(5000)));
    EXPECT_LT(t.elapsed(), CzasOdpowiedzi(5000));  // bounded: no hang; generous for loaded and sanitizer runs
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(odbior.lista.empty());
}

}  // namespace
