// The tile after a reading: delayed alarms shown as a warning frame first, pre-alarms and second
// thresholds, the transmission alarm, doors, switched-off sensors, the radio type correction, signal
// and battery, the notification panel's entries; the fill of a new tile from the stored last state;
// and the whole road from a simulated sensor through polling and the intake to the tile, with the
// desktop kept in the user's row and the file.

#include "czasodpowiedzi.h"
#include "stanowiskopulpitu.h"

#include "czekanie.h"
#include "kodowanie.h"
#include "modelprzewodowe.h"
#include "przepytywanieokna.h"
#include "strefaczasu.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "zegar.h"


namespace {
const QDate Dzien(2026, 3, 2);
QDateTime o(int g, int m, int s = 0) { return QDateTime(Dzien, QTime(g, m, s)); }

class Odswiezanie : public StanowiskoPulpitu {
protected:
    TFMain& zKafelkiem(int nr, int typ, const QString& dodatki = QString()) {
        czujnik(nr, QStringLiteral("S%1").arg(nr), typ, dodatki);
        TFMain& w = uruchom();
        w.DodajOknoCzujnika(nr, typ, QStringLiteral("S%1").arg(nr), 0, 0, false);
        wyczyscPanel();
        return w;
    }
    TDaneQVT odczyt(double t, double h = -400000) {
        TDaneQVT d;
        d.temperatura = t;
        d.wilg = h;
        d.czas_odczytu = Zegar::teraz();
        d.czas_trwania_alarmu = 5;
        d.czas_zwloki_prealarm = 2;
        d.czas_zwloki_deadalarm = 3;
        return d;
    }
    static TCzasyAlarmow czasy(const QDateTime& t) {
        TCzasyAlarmow c;
        c.t1 = c.t2 = c.tdrz = c.ttr = c.pre1 = c.pre2 = c.t3 = c.t4 = t;
        return c;
    }
    bool wPanelu(int c, int cz, int typ) const { return panel().count({c, cz, typ}) == 1; }
    QString tekstPanelu(int c, int cz, int typ) const {
        const auto p = panel();
        const auto it = p.find({c, cz, typ});
        return it == p.end() ? QString() : it->second;
    }
};
}  // namespace

TEST_F(Odswiezanie, AlarmPoZwloceNajpierwRamka) {
    TFMain& w = zKafelkiem(1, 1);
    TOknoPodglad2* k = kafel(w, 1);
    const TCzasyAlarmow c = czasy(o(10, 5, 30));
    // Shown from the change time with its seconds at 11, plus 5 minutes.
    for (const auto& [teraz, alarm] : {std::pair{o(10, 10, 10), false}, std::pair{o(10, 10, 11), true}}) {
        Zegar::ustaw(teraz);
        w.AktualizujPoOdczycie(1, odczyt(31.5), 2, 0, 0, 0, 0, 0, c, 0, false);
        EXPECT_TRUE(k->Ramka1());
        EXPECT_EQ(k->Alarm1(), alarm) << teraz.toString().toStdString();
        EXPECT_EQ(k->FTlo.Tag, alarm ? 3 : 2);
    }
    EXPECT_EQ(tekstPanelu(0, 1, 2), "Przekroczenie temperatury 31,5");
    EXPECT_EQ(k->FLabelTemp.tekst, "31,5");
    // Back inside the limits: flags and entry go.
    w.AktualizujPoOdczycie(1, odczyt(20), 0, 0, 0, 0, 0, 0, c, 0, false);
    EXPECT_FALSE(k->Alarm1());
    EXPECT_FALSE(k->Ramka1());
    EXPECT_FALSE(wPanelu(0, 1, 2));
    EXPECT_EQ(k->FTlo.Tag, 1);
    // The caption flashes red after every reading and comes back by itself.
    EXPECT_TRUE(k->Blyska());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !k->Blyska(); }, 10000));
    EXPECT_NE(k->FLabelnazwa.kolor, QColor(Qt::red));
}

// In Warsaw the clock goes back from 03:00 CEST to 02:00 CET on 25.10.2026: a delay that starts in
// either pass through the repeated hour ends after its real minutes.
TEST_F(Odswiezanie, AlarmPoZwloceWPowtorzonejGodzinieLiczyRzeczywisteMinuty) {
    StrefaCzasu strefa("Europe/Warsaw");
    TFMain& w = zKafelkiem(1, 1);
    TOknoPodglad2* k = kafel(w, 1);
    const auto utc = [](int g, int m, int s) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(QDate(2026, 10, 25), QTime(g, m, s), Qt::UTC).toMSecsSinceEpoch(),
                                              Qt::LocalTime);
    };
    const struct {
        const char* opis;
        QDateTime zmiana, przed, po;
    } przypadki[] = {
        // 02:58:30 CEST + 5 minutes from 02:58:11: 03:03:11 CEST, that is 02:03:11 CET.
        {"zmiana_w_pierwszym_przejsciu", utc(0, 58, 30), utc(1, 3, 10), utc(1, 3, 11)},
        // 02:50:30 CET + 5 minutes from 02:50:11 CET.
        {"zmiana_w_drugim_przejsciu", utc(1, 50, 30), utc(1, 55, 10), utc(1, 55, 11)},
    };
    for (const auto& p : przypadki) {
        for (const auto& [teraz, alarm] : {std::pair{p.przed, false}, std::pair{p.po, true}}) {
            Zegar::ustaw(teraz);
            w.AktualizujPoOdczycie(1, odczyt(31.5), 2, 0, 0, 0, 0, 0, czasy(p.zmiana), 0, false);
            EXPECT_EQ(k->Alarm1(), alarm) << p.opis << " " << teraz.toString("hh:mm:ss t").toStdString();
        }
        w.AktualizujPoOdczycie(1, odczyt(20), 0, 0, 0, 0, 0, 0, czasy(p.zmiana), 0, false);
    }
}

TEST_F(Odswiezanie, PrealarmIDrugiProgUstawiajaTylkoFlagi) {
    TFMain& w = zKafelkiem(1, 5);
    TOknoPodglad2* k = kafel(w, 1);
    Zegar::ustaw(o(12, 0));
    // A pre-alarm that outlasted its delay shows as an alarm on the tile.
    w.AktualizujPoOdczycie(1, odczyt(10, 50), 0, 0, 1, 0, 0, 0, czasy(o(11, 50)), 0, false);
    EXPECT_TRUE(k->Alarm1());
    EXPECT_TRUE(k->Ramka1());
    // Not yet outlasted: the frame only.
    w.AktualizujPoOdczycie(1, odczyt(10, 50), 0, 0, 1, 0, 0, 0, czasy(o(11, 59)), 0, false);
    EXPECT_FALSE(k->Alarm1());
    EXPECT_TRUE(k->Ramka1());
    // A second threshold on channel 2 after its own delay; its panel entry.
    w.AktualizujPoOdczycie(1, odczyt(10, 96), 0, 0, 0, 0, 0, 2, czasy(o(11, 56)), 0, false);
    EXPECT_TRUE(k->Alarm2());
    EXPECT_TRUE(k->Ramka2());
    EXPECT_EQ(tekstPanelu(0, 1, 15), QString::fromUtf8("Przekroczenie wilgotności [2] 96"));
}

TEST_F(Odswiezanie, TransmisjaPoPieciuMinutachWpisPoJednej) {
    TFMain& w = zKafelkiem(1, 1);
    TOknoPodglad2* k = kafel(w, 1);
    const TCzasyAlarmow c = czasy(o(9, 0));
    Zegar::ustaw(o(9, 4));
    w.AktualizujPoOdczycie(1, odczyt(5), 0, 0, 0, 0, 0, 0, c, 8, false);
    EXPECT_EQ(tekstPanelu(0, 1, 4), "Brak komunikacji ");
    EXPECT_FALSE(k->AlarmTrans());
    EXPECT_EQ(k->FLabelTemp.tekst, "Brak");
    Zegar::ustaw(o(9, 5, 1));
    w.AktualizujPoOdczycie(1, odczyt(5), 0, 0, 0, 0, 0, 0, c, 8, false);
    EXPECT_TRUE(k->AlarmTrans());
    // A good read ends both.
    w.AktualizujPoOdczycie(1, odczyt(5), 0, 0, 0, 0, 0, 0, c, 0, false);
    EXPECT_FALSE(k->AlarmTrans());
    EXPECT_FALSE(wPanelu(0, 1, 4));
}

TEST_F(Odswiezanie, WylaczonyCzujnikBezAlarmowINigdyStary) {
    TFMain& w = zKafelkiem(1, 1,
                           QStringLiteral("WYLACZENIE_START = '2026-03-02 08:00:00', WYLACZENIE_KONIEC = "
                                          "'2026-03-02 18:00:00'"));
    TOknoPodglad2* k = kafel(w, 1);
    sygnalizacja.DodajPowiadomienie(0, 1, QStringLiteral("Czujnik: S1"), QStringLiteral("stary wpis"), 4);
    Zegar::ustaw(o(12, 0));
    TDaneQVT d = odczyt(40);
    d.czas_odczytu = o(11, 55);
    w.AktualizujPoOdczycie(1, d, 2, 0, 0, 0, 0, 0, czasy(o(9, 0)), 8, false);
    EXPECT_FALSE(k->AlarmTrans());
    EXPECT_FALSE(wPanelu(0, 1, 4));
    EXPECT_EQ(k->DataOdczytu(), o(11, 55));
    // Older than the stale limit (10 minutes): the time jumps to now.
    d.czas_odczytu = o(11, 45);
    w.AktualizujPoOdczycie(1, d, 2, 0, 0, 0, 0, 0, czasy(o(9, 0)), 8, false);
    EXPECT_EQ(k->DataOdczytu(), o(12, 0));
    EXPECT_FALSE(k->Fstaryodczyt);
    EXPECT_FALSE(k->Alarm1());
}

TEST_F(Odswiezanie, KorektaTypuRadiowegoWKafluIWBazie) {
    TFMain& w = zKafelkiem(1, 5);
    w.AktualizujPoOdczycie(1, odczyt(4, -400000), 0, 0, 0, 0, 0, 0, czasy(Zegar::teraz()), 0, false);
    EXPECT_EQ(kafel(w, 1)->TyCzujnika(), 6);
    EXPECT_EQ(wartosc("select TYP_CZUJNIKA from CZUJNIKI where NR_CZUJNIKA = 1").toInt(), 6);
    w.AktualizujPoOdczycie(1, odczyt(4, 45), 0, 0, 0, 0, 0, 0, czasy(Zegar::teraz()), 0, false);
    EXPECT_EQ(kafel(w, 1)->TyCzujnika(), 5);
    EXPECT_EQ(wartosc("select TYP_CZUJNIKA from CZUJNIKI where NR_CZUJNIKA = 1").toInt(), 5);
    // Signal and battery of a radio sensor travel in one byte; the status dot goes after a reading.
    TDaneQVT d = odczyt(4, 45);
    d.sygnal_bateria = uint8_t(5 << 5 | 16);
    w.AktualizujPoOdczycie(1, d, 0, 0, 0, 0, 0, 0, czasy(Zegar::teraz()), 0, false);
    EXPECT_EQ(kafel(w, 1)->Zasieg(), 5);
    EXPECT_EQ(kafel(w, 1)->Bateria(), 16);
    EXPECT_FALSE(kafel(w, 1)->DStatus.widoczny);
}

TEST_F(Odswiezanie, LicznikBezWpisowIPierwszyOdczytBezWpisow) {
    TFMain& w = zKafelkiem(1, 29);
    Zegar::ustaw(o(12, 0));
    // Never read before, the tile was stale: the first reading makes it fresh, the values show.
    w.AktualizujPoOdczycie(1, odczyt(31, 50), 2, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
    EXPECT_EQ(kafel(w, 1)->FLabelTemp.tekst, "Brak");
    w.AktualizujPoOdczycie(1, odczyt(31, 50), 2, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
    EXPECT_TRUE(kafel(w, 1)->Alarm1());
    EXPECT_EQ(kafel(w, 1)->FLabelWilg.tekst, "50");
    EXPECT_TRUE(panel().empty());

    czujnik(2, QStringLiteral("S2"), 1);
    w.DodajOknoCzujnika(2, 1, QStringLiteral("S2"), 0, 0, false);
    wyczyscPanel();
    w.AktualizujPoOdczycie(2, odczyt(31), 2, 0, 0, 0, 0, 0, czasy(o(11, 0)), 8, true);
    EXPECT_TRUE(panel().empty());
    w.AktualizujPoOdczycie(2, odczyt(31), 2, 0, 0, 0, 0, 0, czasy(o(11, 0)), 8, false);
    EXPECT_TRUE(wPanelu(0, 2, 4));
}

TEST_F(Odswiezanie, StaryOdczytIDrzwiWPanelu) {
    TFMain& w = zKafelkiem(1, 5);
    Zegar::ustaw(o(12, 0));
    TDaneQVT d = odczyt(3, 40);
    d.czas_odczytu = o(11, 30);
    d.Drzwi = true;
    d.PokazacDrzwi = true;
    w.AktualizujPoOdczycie(1, d, 0, 0, 0, 0, 0, 0, czasy(o(11, 0)), 0, false);
    EXPECT_EQ(tekstPanelu(0, 1, 6), "Brak danych od 2.03.2026 11:30:00");
    EXPECT_EQ(tekstPanelu(0, 1, 5), "Drzwi ");
    EXPECT_TRUE(kafel(w, 1)->Drzwi());
    EXPECT_TRUE(kafel(w, 1)->DDrzwi.widoczny);
    EXPECT_TRUE(kafel(w, 1)->Fstaryodczyt);
    // A failed read leaves the stale and door entries as they were.
    w.AktualizujPoOdczycie(1, d, 0, 0, 0, 0, 0, 0, czasy(o(11, 59)), 8, false);
    EXPECT_TRUE(wPanelu(0, 1, 6));
    EXPECT_TRUE(wPanelu(0, 1, 5));
}

TEST_F(Odswiezanie, WypelnienieZBazyZWlasnymCzasemWartosci) {
    Zegar::ustaw(o(12, 0));
    czujnik(1, QStringLiteral("Świeży"), 1,
            QStringLiteral("OSTATNIA_T = -18.5, DATA_OST_ODCZ = '2026-03-02 11:58:00', CZAS_TRWANIA_ALARMU = 5"));
    czujnik(2, QStringLiteral("Stary"), 1, QStringLiteral("OSTATNIA_T = 4.2, DATA_OST_ODCZ = '2026-03-02 10:00:00'"));
    czujnik(3, QStringLiteral("Sieciowy"), 18,
            QStringLiteral("OSTATNIA_T = 5, OSTATNIA_H = 60, SYGNAL_BATERIA = 7780, DATA_OST_ODCZ = '2026-03-02 11:59:00'"));
    TFMain& w = uruchom(1200);
    w.DodajOknoCzujnika(1, 1, QString::fromUtf8("Świeży"), 0, 0, false);
    w.DodajOknoCzujnika(2, 1, QStringLiteral("Stary"), 0, 0, false);
    w.DodajOknoCzujnika(3, 18, QStringLiteral("Sieciowy"), 0, 0, false);
    EXPECT_EQ(kafel(w, 1)->FLabelTemp.tekst, "-18,5");
    EXPECT_FALSE(kafel(w, 1)->Fstaryodczyt);
    EXPECT_EQ(kafel(w, 1)->FTlo.Tag, 1);
    // The stored value keeps its own time: two hours old, it is stale at once.
    EXPECT_TRUE(kafel(w, 2)->Fstaryodczyt);
    EXPECT_EQ(kafel(w, 2)->FTlo.Tag, 3);
    EXPECT_EQ(kafel(w, 2)->DataOdczytu(), o(10, 0));
    EXPECT_TRUE(kafel(w, 2)->toolTip().startsWith("Data ostatniego odczytu:  "));
    // 0x1E64: signal 30, battery 100.
    EXPECT_EQ(kafel(w, 3)->Zasieg(), 30);
    EXPECT_EQ(kafel(w, 3)->Bateria(), 100);
    EXPECT_EQ(kafel(w, 3)->FLabelWilg.tekst, "60");

    // Placed while a polling thread runs: empty until the next reading reaches it.
    czujnik(4, QStringLiteral("Czeka"), 1, QStringLiteral("OSTATNIA_T = 7, DATA_OST_ODCZ = '2026-03-02 11:59:00'"));
    w.JestWatek = true;
    w.DodajOknoCzujnika(4, 1, QStringLiteral("Czeka"), 0, 0, false);
    w.JestWatek = false;
    EXPECT_EQ(kafel(w, 4)->FLabelTemp.tekst, "Brak");
}

// A sensor that never reported, placed again as the program's start places it: its tile shows no value
// whatever its row's last-value columns hold (empty, or a value failed reads left beside no time).
TEST_F(Odswiezanie, CzujnikBezOdczytuBezWartosciPoStarcie) {
    Zegar::ustaw(o(12, 0));
    const char* const kolumny[] = {"OSTATNIA_T = null, OSTATNIA_H = null, DATA_OST_ODCZ = null",
                                   "OSTATNIA_T = 0, OSTATNIA_H = 0, DATA_OST_ODCZ = null",
                                   "OSTATNIA_T = null, DATA_OST_ODCZ = '2026-03-02 11:59:00'"};
    for (int i = 0; i < 3; ++i) czujnik(i + 1, QStringLiteral("Nowy %1").arg(i + 1), 1, QString::fromLatin1(kolumny[i]));
    czujnik(4, QStringLiteral("Zmierzony"), 1, QStringLiteral("OSTATNIA_T = 0, DATA_OST_ODCZ = '2026-03-02 11:59:00'"));
    TFMain& w = uruchom(1200);
    for (int nr = 1; nr <= 4; ++nr) w.DodajOknoCzujnika(nr, 1, QStringLiteral("Czujnik %1").arg(nr), 0, 0, false);
    for (int nr = 1; nr <= 3; ++nr) {
        SCOPED_TRACE(kolumny[nr - 1]);
        EXPECT_EQ(kafel(w, nr)->FLabelTemp.tekst, "Brak");
    }
    // A measured 0 is shown as measured.
    EXPECT_EQ(kafel(w, 4)->FLabelTemp.tekst, "0,0");
}

// ---- the whole road ----

namespace {
class OdCzujnikaDoKafla : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\ntimeoutStand=" + QByteArray::number(CzasOdpowiedzi()) + "\r\nReadInterval=20\r\n"
                                       "TotalMultipler=0\r\n[Porty]\r\nCOM1=" + sim.sciezkaPortu().toLocal8Bit() + "\r\n");
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
        model = std::make_shared<devsim::ModelPrzewodowe>();
        sim.ustawModel(model);
    }
    void TearDown() override {
        if (przepytywanie && okno_ && !okno_->wychodzenie) {
            przepytywanie->WylaczPrzepytywanie();
            EXPECT_TRUE(czekaj([&] { return okno_->iloscwatkow == 0 && !okno_->JestWatek; }, 60000));
        }
        przepytywanie.reset();
        StanowiskoPulpitu::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }
    template <class F>
    bool czekaj(F&& warunek, int msMax = 30000) {
        return czekajAz(warunek, msMax);
    }
    void temperatura(int adres, double t) {
        model->zmien(adres, [t](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = int16_t(t * 10); });
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model;
    std::unique_ptr<PrzepytywanieOkna> przepytywanie;
};
}  // namespace

TEST_F(OdCzujnikaDoKafla, PulpitUzytkownikaOstrzezenieAlarmIKoniec) {
    Zegar::ustaw(o(10, 0, 5));
    for (int a : {1, 2}) {
        model->dodaj(a, devsim::RodzajPrzewodowy::QVT);
        temperatura(a, 20);
    }
    const QString dodatki = QStringLiteral("NR_PORTU = 0, ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -30, ALARM_T_MAX = 30, "
                                           "CZAS_TRWANIA_ALARMU = 1");
    czujnik(1, QStringLiteral("Komora 1"), 1, dodatki);
    czujnik(2, QStringLiteral("Komora 2"), 1, dodatki);
    // The user's desktop lists sensor 2 first.
    sql("update UZYTKOWNICY set PULPIT = '" + QStringLiteral("\r\n3\r\n") +
        QStringLiteral("65535\r\n65535\r\n65280\r\n65280\r\n16777215\r\n16711680\r\n1\r\n1\r\n800\r\n600\r\n") +
        QStringLiteral("2\r\n10\r\n10\r\n1\r\n1\r\n208\r\n10\r\n0\r\n") + "' where NR_UZYTKOWNIKA = 1");

    TFMain& w = okno();
    LicznikZamkniec koniec(w);
    przepytywanie = std::make_unique<PrzepytywanieOkna>(w, *DMbazy, *dmbazy2);
    doTrzeciegoEtapu(w);
    ASSERT_EQ(kolejnosc(w), (QList<int>{2, 1}));
    EXPECT_TRUE(kafel(w, 2)->Wybrany());
    w.TimerPierwszyOdczytTimer();

    TOknoPodglad2* k = kafel(w, 1);
    ASSERT_TRUE(czekaj([&] { return k->FLabelTemp.tekst == "20,0"; }));
    EXPECT_EQ(k->FTlo.Tag, 1);

    // Over the limit: the warning look first, the alarm a minute later.
    temperatura(1, 31.5);
    ASSERT_TRUE(czekaj([&] { return k->FLabelTemp.tekst == "31,5"; }));
    EXPECT_TRUE(k->Ramka1());
    EXPECT_FALSE(k->Alarm1());
    EXPECT_EQ(k->FTlo.Tag, 2);
    Zegar::przesun(70 * 1000);
    ASSERT_TRUE(czekaj([&] { return k->Alarm1(); }));
    EXPECT_EQ(k->FTlo.Tag, 3);
    EXPECT_EQ(kafel(w, 2)->FTlo.Tag, 4);  // selected and normal

    // Back inside: the alarm ends.
    temperatura(1, 21);
    ASSERT_TRUE(czekaj([&] { return !k->Alarm1() && !k->Ramka1(); }));
    EXPECT_EQ(k->FTlo.Tag, 1);

    // The close writes the desktop to the file and to the user's row, the same lines.
    odpowiedz_ = OdpowiedzTak;
    w.close();
    ASSERT_TRUE(czekaj([&] { return koniec.count() == 1; }, 60000));
    const QByteArray plikPulpitu = tresc(plik("default.qvp"));
    EXPECT_TRUE(plikPulpitu.endsWith("2\r\n10\r\n10\r\n1\r\n1\r\n208\r\n10\r\n0\r\n")) << plikPulpitu.toStdString();
    PolaczenieBazy b;
    b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
    EXPECT_EQ(WierszeZapytania(b.przegladanie(), "select PULPIT from UZYTKOWNICY where NR_UZYTKOWNIKA = 1"),
              QStringList{Kodowanie::zCp1250(plikPulpitu)});
}

TEST_F(OdCzujnikaDoKafla, StanyZapisaneWBaziePrzezKlientaSieciowego) {
    // A network client polls nothing: its thread hands the states another workstation stored.
    zapisz(plik("Kerrowin.ini"),
           "[Parametry]\r\nTrybPracy=2\r\nNazwaSerwera=localhost:" + plik("DATAnew.gdb").toLocal8Bit() + "\r\n");
    Zegar::ustaw(o(12, 0));
    czujnik(1, QStringLiteral("Zdalna"), 1,
            QStringLiteral("OSTATNIA_T = -21.5, DATA_OST_ODCZ = '2026-03-02 11:59:40', ALARM1 = 2, BLEDNY_ZAPIS = 0, "
                           "CZAS_ZMIANY_ALARMU = '2026-03-02 11:40:00', CZAS_TRWANIA_ALARMU = 5"));
    int odswiezeniaListy = 0;
    UslugiOkna::OdswiezListeCzujnikow = [&] { ++odswiezeniaListy; };
    TFMain& w = okno();
    przepytywanie = std::make_unique<PrzepytywanieOkna>(w, *DMbazy, *dmbazy2);
    doTrzeciegoEtapu(w);
    ASSERT_EQ(w.TrybPracy, 2);
    w.DodajOknoCzujnika(1, 1, QStringLiteral("Zdalna"), 0, 0, false);
    TOknoPodglad2* k = kafel(w, 1);
    EXPECT_FALSE(k->Alarm1());  // the fill carries no alarm states
    w.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return k->Alarm1(); }));
    EXPECT_TRUE(k->Ramka1());
    EXPECT_EQ(k->FLabelTemp.tekst, "-21,5");
    EXPECT_EQ(panel()[std::make_tuple(0, 1, 2)], "Przekroczenie temperatury -21,5");
    EXPECT_GE(odswiezeniaListy, 1);
}

// A network client's cycle hands each sensor's own delays on: a pre-alarm and a second threshold show
// the warning look until their delays pass (driven clock), then the alarm look, whatever the sensor
// before them in the cycle had. A failing sensor that never transmitted shows the transmission flag.
TEST_F(OdCzujnikaDoKafla, KlientSieciowyPokazujeOstrzezenieDoKoncaZwlokiKazdegoCzujnika) {
    zapisz(plik("Kerrowin.ini"),
           "[Parametry]\r\nTrybPracy=2\r\nNazwaSerwera=localhost:" + plik("DATAnew.gdb").toLocal8Bit() + "\r\n");
    Zegar::ustaw(o(12, 0));
    const QString swiezy = QStringLiteral("OSTATNIA_T = 4, DATA_OST_ODCZ = '2026-03-02 11:59:40', BLEDNY_ZAPIS = 0, ");
    czujnik(1, QStringLiteral("Pierwszy"), 1,
            swiezy + "PREALARM1 = 1, CZAS_ZMIANY_PREALARMUA1 = '2026-03-02 11:00:00', CZAS_TRWANIA_PREALARMU = 600, "
                     "CZAS_TRWANIA_DEADALARMU = 600");
    czujnik(2, QStringLiteral("Prealarm"), 1,
            swiezy + "PREALARM1 = 1, CZAS_ZMIANY_PREALARMUA1 = '2026-03-02 11:58:00', CZAS_TRWANIA_PREALARMU = 10");
    czujnik(3, QStringLiteral("Drugi prog"), 1,
            swiezy + "DEADALARM1 = 1, CZAS_ZMIANY_DEADALARMUA1 = '2026-03-02 11:50:00', CZAS_TRWANIA_DEADALARMU = 15");
    czujnik(4, QStringLiteral("Bez transmisji"), 1,
            QStringLiteral("OSTATNIA_T = 4, DATA_OST_ODCZ = '2026-03-02 11:59:40', BLEDNY_ZAPIS = 8"));
    TFMain& w = okno();
    przepytywanie = std::make_unique<PrzepytywanieOkna>(w, *DMbazy, *dmbazy2);
    doTrzeciegoEtapu(w);
    ASSERT_EQ(w.TrybPracy, 2);
    for (int nr = 1; nr <= 4; ++nr) w.DodajOknoCzujnika(nr, 1, QStringLiteral("S%1").arg(nr), 0, 0, false);
    TOknoPodglad2* pre = kafel(w, 2);
    TOknoPodglad2* drugi = kafel(w, 3);
    w.TimerPierwszyOdczytTimer();
    ASSERT_TRUE(czekaj([&] { return pre->Ramka1() && drugi->Ramka1() && kafel(w, 4)->AlarmTrans(); }));
    for (TOknoPodglad2* k : {kafel(w, 1), pre, drugi}) {
        EXPECT_TRUE(k->Ramka1());
        EXPECT_FALSE(k->Alarm1()) << k->nr_czujnika;
        EXPECT_EQ(k->FTlo.Tag, 2) << k->nr_czujnika;  // the warning look
    }
    EXPECT_EQ(kafel(w, 4)->FTlo.Tag, 1);  // the transmission flag alone keeps the normal background
    // Shown from the change time with its seconds at 11: the second threshold from 12:05:11, the
    // pre-alarm from 12:08:11.
    Zegar::ustaw(o(12, 5, 30));
    ASSERT_TRUE(czekaj([&] { return drugi->Alarm1(); }));
    EXPECT_EQ(drugi->FTlo.Tag, 3);
    EXPECT_FALSE(pre->Alarm1());
    EXPECT_EQ(pre->FTlo.Tag, 2);
    Zegar::ustaw(o(12, 10, 30));
    ASSERT_TRUE(czekaj([&] { return pre->Alarm1(); }));
    EXPECT_EQ(pre->FTlo.Tag, 3);
    EXPECT_FALSE(kafel(w, 1)->Alarm1());  // its own ten hours are not over
}

TEST_F(OdCzujnikaDoKafla, RejestryCentralkiRadiowejPodCtrlR) {
    model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
    model->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) {
        u.bledy = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f101112131415161718ff");
    });
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, AKTYWNY) "
        "values (1, 'Stara', 1, 0, 6, 1, 0)");
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, AKTYWNY) "
        "values (2, 'Radio', 1, 0, 6, 2, 1)");
    TFMain& w = okno();
    doTrzeciegoEtapu(w);
    informacje_.clear();
    // The first active radio controller answers at address 2: nothing is asked.
    w.akcja("acterrorstatuscentralkiradio")->trigger();
    EXPECT_TRUE(informacje_.isEmpty());
    EXPECT_EQ(w.akcja("acterrorstatuscentralkiradio")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    sql("update CENTRALKI set ADRESRS485 = 1 where NR_CENTRALKI = 2");
    w.akcja("acterrorstatuscentralkiradio")->trigger();
    ASSERT_TRUE(czekaj([&] { return !w.wymieniaZUrzadzeniem(); }));
    EXPECT_EQ(informacje_, QStringList{"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 FF "});
}
