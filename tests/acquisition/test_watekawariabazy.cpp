// The polling thread and the scheduler when the database fails: the database is shut down under
// running polling and brought back (the re-arm reconnects the main data module, the next cycle stores
// readings and the alarm row of a crossing made after the outage), an error of the intake ends the
// run instead of being repeated for every sensor, and a sensor never read gets its transmission row
// stamped with the failed read's time.

#include "stanowiskoprzyjecia.h"

#include "awariabazy.h"
#include "czekanie.h"
#include "harmonogram.h"

using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {
// The main window's side of the scheduler as far as the database goes: the main data module's
// connection asked and reopened at the re-arm, threads started on the real thread class.
class UslugiZBaza : public UslugiHarmonogramu {
public:
    UslugiZBaza(TDMbazy& dm, OdbiorOdczytow& odbior, MostDoOkna& most, StanWspolnyOkna& stan)
        : dm_(dm), odbior_(odbior), most_(most), stan_(stan) {}
    WatekPrzepytywania* UtworzWatek(bool wszystkie, int trybPracy, int nr) override {
        return TMyThread::Uruchom(wszystkie, trybPracy, nr, nazwa, odbior_, most_, stan_, [this] { h->KoniecWatku(); });
    }
    bool BazaPolaczona() override {
        polaczona = dm_.IBDatabase1.sprawdzPolaczenie();
        return polaczona;
    }
    bool UstawBaze(const QString& n) override {
        const bool ok = dm_.UstawBaze(n) == 0;
        (ok ? otwarcia : nieudaneOtwarcia)++;
        return ok;
    }
    Harmonogram* h = nullptr;
    QString nazwa;
    bool polaczona = true;
    int otwarcia = 0;
    int nieudaneOtwarcia = 0;

private:
    TDMbazy& dm_;
    OdbiorOdczytow& odbior_;
    MostDoOkna& most_;
    StanWspolnyOkna& stan_;
};

class WatekAwariaBazy : public StanowiskoPrzyjecia {
protected:
    void SetUp() override {
        StanowiskoPrzyjecia::SetUp();
        if (HasFatalFailure()) return;
        uslugi = std::make_unique<UslugiZBaza>(*dm, *odbiorDb, *most, stan);
        uslugi->nazwa = nazwa();
        h = std::make_unique<Harmonogram>(*uslugi, stan);
        uslugi->h = h.get();
        h->NazwaBazy = nazwa();
        h->TrybPracy = 1;
        h->TimerPierwszyOdczytTimer();  // the scheduler is on, as after start-up
    }
    void TearDown() override {
        if (h && h->mojwatek) {
            h->mojwatek->Czekaj(ULONG_MAX);
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h.reset();
        uslugi.reset();
        StanowiskoPrzyjecia::TearDown();
    }
    QString nazwa() const { return polaczenie(QStringLiteral("DATAnew.gdb")); }

    // One scheduler tick at the given time, the thread's run, its end and the re-arm 200 ms later;
    // false when no thread started or it did not end in time.
    bool cykl(const QDateTime& czas) {
        Zegar::ustaw(czas);
        if (!h->Zegarglowny.Enabled) return false;
        h->ZegarglownyTimer();
        if (!h->JestWatek) return false;
        czekajAz([&] { return h->TimerKoniecWatku.Enabled; }, 30000, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!h->TimerKoniecWatku.Enabled) return false;
        h->TimerKoniecWatkuTimer();
        return h->Zegarglowny.Enabled;
    }

    // Rows through a connection of the check's own (the fixture's connection dies in an outage).
    QStringList wiersze(const QString& tekst) {
        PolaczenieBazy b;
        b.otworz(nazwa());
        return WierszeZapytania(b.przegladanie(), tekst, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }

    std::unique_ptr<UslugiZBaza> uslugi;
    std::unique_ptr<Harmonogram> h;
};
}  // namespace

TEST_F(WatekAwariaBazy, PoWylaczeniuBazyHarmonogramLaczySieZnowuIZapisujeAlarm) {
    model->dodaj(1, RodzajPrzewodowy::QVT);
    czujnik(1, 1, 1);
    sql("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -5, ALARM_T_MAX = 26, COILEREJESTRACJA = 1, "
        "ALARM1 = 0, BLEDNY_ZAPIS = 0, OSTATNIA_T = 20 where NR_CZUJNIKA = 1");
    const QDateTime t0(QDate(2024, 6, 10), QTime(9, 0, 20));
    auto temperatura = [&](int dziesiate) { model->zmien(1, [&](UrzadzeniePrzewodowe& u) { u.slowa[0] = dziesiate; }); };
    temperatura(250);
    ASSERT_TRUE(cykl(t0));
    ASSERT_EQ(odbiorDb->przekazania, 1);

    // Firebird's own shutdown of the file: every attachment of this process is killed.
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
    const int zadaniaPrzed = zadaniaDo(1);
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(cykl(t0.addSecs(60 * i)));
        // The killed attachment kept its handle; the re-arm found it gone and could not reopen it.
        EXPECT_FALSE(uslugi->polaczona);
        EXPECT_FALSE(dm->IBDatabase1.otwarte());
        EXPECT_EQ(uslugi->nieudaneOtwarcia, i);
    }
    EXPECT_EQ(zadaniaDo(1), zadaniaPrzed);  // without its database the thread reads no device
    EXPECT_EQ(odbiorDb->przekazania, 1);

    // Back online; the sensor crosses its upper limit after the outage.
    temperatura(272);
    ASSERT_TRUE(awariabazy::WlaczBaze(sciezka(QStringLiteral("DATAnew.gdb")), &wyjscie)) << wyjscie.toStdString();
    // The first cycle reads the device; its hand-over goes straight to the intake, which finds the
    // main connection still closed: the run ends, and its re-arm reopens the connection.
    ASSERT_TRUE(cykl(t0.addSecs(180)));
    EXPECT_TRUE(dm->IBDatabase1.sprawdzPolaczenie());
    EXPECT_EQ(uslugi->otwarcia, 1);
    // From the next cycle on the readings and the alarm row are stored, each once.
    ASSERT_TRUE(cykl(t0.addSecs(240)));
    ASSERT_TRUE(cykl(t0.addSecs(300)));
    EXPECT_EQ(uslugi->otwarcia, 1);
    EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty order by czas_odczytu"),
              (QStringList{"2024-06-10 09:00:00.000/25", "2024-06-10 09:04:00.000/27.2",
                           "2024-06-10 09:05:00.000/27.2"}));
    EXPECT_EQ(wiersze("select czas_alarmu, temp, transmisja from alarmy where nr_czujnika = 1"),
              (QStringList{"2024-06-10 09:04:20.000/2/0"}));
    EXPECT_EQ(wiersze("select ostatnia_t, alarm1 from czujniki where nr_czujnika = 1"), (QStringList{"27.2/2"}));
}

// An error of the intake goes back to the thread and ends the run: the sensors after it are not read.
TEST_F(WatekAwariaBazy, BladPrzyjeciaKonczyPrzebieg) {
    for (int adres : {1, 2, 3}) {
        model->dodaj(adres, RodzajPrzewodowy::QVT);
        czujnik(adres, 1, adres);
    }
    odbior.poPrzekazaniu = [](int) { throw BladBazy(QStringLiteral("row of the sensor cannot be read")); };
    ASSERT_TRUE(przebieg(true, 1));
    ASSERT_EQ(odbior.lista.size(), 1u);
    EXPECT_EQ(odbior.lista[0].nr, 1);
    EXPECT_EQ(zadaniaDo(2) + zadaniaDo(3), 0);

    // The next run starts afresh and reads every sensor.
    odbior.poPrzekazaniu = nullptr;
    odbior.lista.clear();
    ASSERT_TRUE(przebieg(true, 1));
    EXPECT_EQ(odbior.lista.size(), 3u);
}

// A sensor that has never answered has no last good reading; its transmission row carries the time of
// the failed read, not an empty date.
TEST_F(WatekAwariaBazy, CzujnikNigdyNieOdczytanyMaWierszTransmisjiZCzasemOdczytu) {
    czujnik(1, 1, 9);  // nobody answers at address 9
    sql("update CZUJNIKI set DATA_OST_ODCZ = null, BLEDNY_ZAPIS = 0 where NR_CZUJNIKA = 1");
    const QDateTime chwila(QDate(2024, 6, 10), QTime(9, 15, 42));
    ASSERT_TRUE(cykl(chwila));
    EXPECT_EQ(wiersze("select czas_alarmu, transmisja from alarmy where nr_czujnika = 1"),
              (QStringList{"2024-06-10 09:15:42.000/8"}));
    EXPECT_EQ(wiersze("select bledny_zapis, czas_zmiany_alarmu, data_ost_odcz from czujniki where nr_czujnika = 1"),
              (QStringList{"8/2024-06-10 09:15:42.000/"}));
}
