// Polling inside the program: after start-up the main window's scheduler starts polling threads on
// its own timers, the readings of a simulated sensor reach the intake and its row, and a close asked
// in the middle of a cycle waits for the thread and ends without a crash.

#include "oknoglownetestowe.h"

#include "modelprzewodowe.h"
#include "przepytywanieokna.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "watekodczytu.h"

#include <QElapsedTimer>

namespace {
class PrzepytywanieWOknie : public OknoGlowne {
protected:
    void SetUp() override {
        OknoGlowne::SetUp();
        // COM1 is the simulator's pseudo-terminal, through the settings as an installation maps it.
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=150\r\nReadInterval=20\r\n"
                                       "TotalMultipler=0\r\n[Porty]\r\nCOM1=" + sim.sciezkaPortu().toLocal8Bit() + "\r\n");
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        model = std::make_shared<devsim::ModelPrzewodowe>();
        sim.ustawModel(model);
    }
    void TearDown() override {
        przepytywanie.reset();
        OknoGlowne::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }
    void czujnik(int nr, int adres) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(),
                        QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                       "ADRESRS485, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX) "
                                       "values (:NR, 'K', 1, 0, 6, :ADRES, 0, 1, 1, -30, 30)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.ustawParametr(QStringLiteral("ADRES"), adres);
        ASSERT_TRUE(WykonajZapis(q));
    }
    QVariant pole(const QString& sql) {
        DMbazy->IBTransactionBrowse().commit();
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), sql);
        q.otworz();
        return q.eof() ? QVariant() : q.pole(0);
    }
    template <class F>
    bool czekaj(F&& warunek, int msMax = 15000) {
        QElapsedTimer t;
        t.start();
        while (!warunek() && t.elapsed() < msMax) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return warunek();
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    std::unique_ptr<PrzepytywanieOkna> przepytywanie;
};
}  // namespace

TEST_F(PrzepytywanieWOknie, HarmonogramCzytaCzujnikiIZamykanieCzekaNaWatek) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    przepytywanie = std::make_unique<PrzepytywanieOkna>(o, *DMbazy, *dmbazy2);
    doTrzeciegoEtapu(o);
    czujnik(1, 1);
    czujnik(2, 9);  // nobody answers there: every try waits its time-out
    o.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(o.Zegarglowny->isActive());

    // The scheduler's own timers start a thread; the reading reaches the sensor's row.
    ASSERT_TRUE(czekaj([&] { return pole("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble() == 21.5; }));
    EXPECT_EQ(pole("select bledny_zapis from czujniki where nr_czujnika = 1").toInt(), 0);
    ASSERT_TRUE(czekaj([&] { return pole("select bledny_zapis from czujniki where nr_czujnika = 2").toInt() == 8; }));

    // A close while the next thread runs: the window waits for it, then closes.
    ASSERT_TRUE(czekaj([&] { return o.iloscwatkow > 0; }));
    odpowiedz_ = OdpowiedzTak;
    o.close();
    ASSERT_TRUE(czekaj([&] { return koniec.count() == 1; }));
    EXPECT_EQ(o.iloscwatkow, 0);
    EXPECT_TRUE(o.mojwatek.isNull());
    EXPECT_TRUE(QFileInfo::exists(plik("Kerrowin.ini")));
}
