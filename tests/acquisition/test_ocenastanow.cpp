// Alarm state evaluation of the reading intake: limits, sentinels, switch-off, type preparation,
// delays and the quiet-sensor test.

#include "ocenastanow.h"

#include <gtest/gtest.h>

namespace {
const QDateTime t0(QDate(2026, 5, 4), QTime(10, 0, 0));

// The three bands are nested: temperature pre-alarm -24 to -19 inside alarm -25 to -18 inside
// second limits -30 to -10, and humidity 45 to 75 inside 40 to 80 inside 20 to 95. A value can
// therefore cross one band without the next: -18.9 is past -19 but short of -18. The tables below
// are worked out from these numbers, so moving a limit here changes their expected states.
WierszCzujnikaOdczytu wiersz() {
    WierszCzujnikaOdczytu w;
    w.alarmTAktywny = 1;
    w.alarmTMin = -25;
    w.alarmTMax = -18;
    w.alarmHAktywny = 1;
    w.alarmHMin = 40;
    w.alarmHMax = 80;
    w.prealarmTAktywny = 1;
    w.prealarmTMin = -24;
    w.prealarmTMax = -19;
    w.prealarmHAktywny = 1;
    w.prealarmHMin = 45;
    w.prealarmHMax = 75;
    w.deadTAktywny = 1;
    w.deadTMin = -30;
    w.deadTMax = -10;
    w.deadHAktywny = 1;
    w.deadHMin = 20;
    w.deadHMax = 95;
    w.ostatniaT = -20;
    return w;
}

TDaneQVT odczyt(double t, double h) {
    TDaneQVT d;
    d.temperatura = t;
    d.wilg = h;
    d.czas_odczytu = t0;
    return d;
}
}  // namespace

// Alarm and second limits are inclusive, while pre-alarm limits are exclusive. So -25 gives A1 = 1
// and -10 gives D1 = 2, but -24 and -19 leave P1 at 0 and it takes -18.9 to make it 2.
TEST(OcenaStanow, ProgiIWartowniki) {
    struct P {
        const char* opis;
        double t, h, ostatniaT;
        // Filled in the order A1, A2, D1, D2, P1, P2, where 1 is the temperature channel and 2
        // humidity. State 1 means the lower limit was reached, 2 the upper one.
        StanyKanalow s;
    };
    // Humidity meets the pre-alarm limits rounded: 44.4 counts as 44 and gives P2 = 1, 44.6 counts
    // as 45, sits on the limit and gives 0. Large negative values are markers. A temperature of
    // -100000 raises nothing, and -200000 raises A1 = 1 only when the previous temperature was
    // -200000 too. Humidity -400000 still falls below the alarm and second limits but is left out
    // of the pre-alarm.
    const P przypadki[] = {
        {"w granicach", -20, 60, -20, {0, 0, 0, 0, 0, 0}},
        {"T na dolnym progu", -25, 60, -20, {1, 0, 0, 0, 1, 0}},
        {"T na gornym progu", -18, 60, -20, {2, 0, 0, 0, 2, 0}},
        {"T na progach prealarmu", -24, 60, -20, {0, 0, 0, 0, 0, 0}},
        {"T na gornym progu prealarmu", -19, 60, -20, {0, 0, 0, 0, 0, 0}},
        {"T tuz za prealarmem", -18.9, 60, -20, {0, 0, 0, 0, 2, 0}},
        {"T drugi prog gorny", -10, 60, -20, {2, 0, 2, 0, 2, 0}},
        {"T drugi prog dolny", -30, 60, -20, {1, 0, 1, 0, 1, 0}},
        {"H na progach", -20, 40, -20, {0, 1, 0, 0, 0, 1}},
        {"H na gornym progu", -20, 80, -20, {0, 2, 0, 0, 0, 2}},
        {"H drugi prog", -20, 95, -20, {0, 2, 0, 2, 0, 2}},
        {"H 99.6 poza prealarmem", -20, 99.6, -20, {0, 2, 0, 2, 0, 0}},
        {"H ponizej progu prealarmu", -20, 44.4, -20, {0, 0, 0, 0, 0, 1}},
        {"H zaokraglona do progu prealarmu", -20, 44.6, -20, {0, 0, 0, 0, 0, 0}},
        {"brak komunikacji", -100000, -100000, -200000, {0, 0, 0, 0, 0, 0}},
        {"brak kanalu raz", -200000, 60, -20, {0, 0, 0, 0, 0, 0}},
        {"brak kanalu drugi raz", -200000, 60, -200000, {1, 0, 0, 0, 0, 0}},
        {"wilgotnosc niemierzona", -20, -400000, -20, {0, 1, 0, 1, 0, 0}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        WierszCzujnikaOdczytu w = wiersz();
        // The previous temperature decides between the two missing-channel cases, which are
        // otherwise the same reading.
        w.ostatniaT = p.ostatniaT;
        const StanyKanalow s = OcenStany(odczyt(p.t, p.h), w, false);
        EXPECT_EQ(s.A1, p.s.A1);
        EXPECT_EQ(s.A2, p.s.A2);
        EXPECT_EQ(s.D1, p.s.D1);
        EXPECT_EQ(s.D2, p.s.D2);
        EXPECT_EQ(s.P1, p.s.P1);
        EXPECT_EQ(s.P2, p.s.P2);
    }
}

// With minimum 10 above maximum 0, the value 5 meets both conditions, and 1 shows that the lower
// limit is tested first. The value 10 still equals the minimum, so 11 is the first one to fall
// through to the upper limit and give 2.
TEST(OcenaStanow, DolnyProgPierwszyGdyProgiOdwrocone) {
    EXPECT_EQ(StanProgu(5, 1, 10, 0), 1);
    EXPECT_EQ(StanProgu(10, 1, 10, 0), 1);
    EXPECT_EQ(StanProgu(11, 1, 10, 0), 2);
    EXPECT_EQ(StanProgu(11, 0, 10, 0), 0);  // switched off
}

TEST(OcenaStanow, WylaczonyCzujnikTylkoBrakKanalu) {
    WierszCzujnikaOdczytu w = wiersz();
    w.wylaczenieStart = t0.addSecs(-3600);
    w.wylaczenieKoniec = t0;
    ASSERT_TRUE(CzujnikWylaczony(w, t0, false));  // the end of the window is still inside
    EXPECT_FALSE(CzujnikWylaczony(w, t0.addSecs(1), false));
    EXPECT_TRUE(CzujnikWylaczony(w, t0.addSecs(1), true));  // a weekly plan covers it

    // Both values lie beyond the widest limits, -30 and 95, so the zeros come from the third
    // argument, which says the sensor is switched off.
    const StanyKanalow poza = OcenStany(odczyt(-40, 99), w, true);
    EXPECT_EQ(poza.A1, 0);
    EXPECT_EQ(poza.A2, 0);
    EXPECT_EQ(poza.D1, 0);
    EXPECT_EQ(poza.P1, 0);
    EXPECT_EQ(poza.P2, 0);
    // A channel missing twice in a row is the exception: it raises A1 even while the sensor is
    // switched off.
    w.ostatniaT = -200000;
    EXPECT_EQ(OcenStany(odczyt(-200000, 50), w, true).A1, 1);
    w.alarmTAktywny = 0;
    EXPECT_EQ(OcenStany(odczyt(-200000, 50), w, false).A1, 1);  // even with the alarm off
}

TEST(PrzygotowanieOdczytu, NieudanyOdczyt) {
    TDaneQVT d = odczyt(-20, 55);
    d.Drzwi = d.Drzwi2 = true;
    // The reading is rewritten in place. Temperature takes the missing-channel value, so a missing
    // channel on the next reading counts as the second in a row. Humidity 55 is replaced because
    // it is above 0, and the door flags are cleared so that a failed read carries no open door.
    PrzygotujNieudanyOdczyt(d);
    EXPECT_EQ(d.temperatura, -200000);
    EXPECT_EQ(d.wilg, -200000);
    EXPECT_FALSE(d.Drzwi);
    EXPECT_FALSE(d.Drzwi2);
    TDaneQVT b = odczyt(-20, -400000);
    PrzygotujNieudanyOdczyt(b);
    EXPECT_EQ(b.wilg, -400000);  // 0 or below stays
}

TEST(PrzygotowanieOdczytu, TypyCzujnikow) {
    struct P {
        const char* opis;
        int typ, jednTemp, podl, typCentr;
        QString numer;
        double t, h;
        bool drzwi, drzwi2;
        double tPo, hPo;
        bool drzwiPo, drzwi2Po;
        int jednPo;
    };
    // Fahrenheit conversion is t * 1.8 + 32, so -10 becomes 14, while -1000 is passed through
    // untouched. For type 8 the device number picks the channel: number "1" takes the second
    // value, 7, as temperature, number "2" keeps 3, and both lose humidity. The second door
    // survives or goes out depending on the sensor type and, when attached, on the controller
    // type.
    const P przypadki[] = {
        {"radio F bez konwersji na -1000", 5, 1, 1, 1, "", -1000, 50, false, false, -1000, 50, false, false, 1},
        {"radio F konwersja", 6, 1, 1, 1, "", -10, 50, false, false, 14, 50, false, false, 1},
        {"radio C", 6, 0, 1, 1, "", -10, 50, false, false, -10, 50, false, false, 0},
        {"QVADC numer 1 bierze drugi kanal", 8, 0, 0, 0, "1", 3, 7, false, false, 7, -200000, false, false, 0},
        {"QVADC inny numer", 8, 0, 0, 0, "2", 3, 7, false, false, 3, -200000, false, false, 0},
        {"KLEMPO bez drzwi", 7, 0, 1, 1, "", -5, 50, true, true, -5, 50, false, false, 0},
        {"drzwi 2 przy centralce radiowej", 21, 0, 1, 1, "", 1, 2, true, true, 1, 2, true, true, 0},
        {"drzwi 2 przy FEROX70", 21, 0, 1, 10, "", 1, 2, true, true, 1, 2, true, true, 0},
        {"drzwi 2 gasna przy innej centralce", 21, 0, 1, 7, "", 1, 2, true, true, 1, 2, true, false, 0},
        {"drzwi 2 FEROX-70 bez centralki", 20, 0, 0, 0, "", 1, 2, true, true, 1, 2, true, true, 0},
        {"drzwi 2 gasna bez centralki", 1, 0, 0, 0, "", 1, 2, true, true, 1, 2, true, false, 0},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        WierszCzujnikaOdczytu w = wiersz();
        w.typ = p.typ;
        w.jednTemp = p.jednTemp;
        w.podlDoCentrli = p.podl;
        w.typCentralki = p.typCentr;
        w.numerUrzadzenia = p.numer;
        // With the door alarm on and the sensor not switched off, Drzwi keeps the shown state,
        // which lets one expected column serve both PokazacDrzwi and Drzwi.
        w.alarmDrzwiAktywny = 1;
        TDaneQVT d = odczyt(p.t, p.h);
        d.Drzwi = p.drzwi;
        d.Drzwi2 = p.drzwi2;
        PrzygotujOdczytWedlugTypu(d, w, false);
        EXPECT_DOUBLE_EQ(d.temperatura, p.tPo);
        EXPECT_DOUBLE_EQ(d.wilg, p.hPo);
        EXPECT_EQ(d.PokazacDrzwi, p.drzwiPo);
        EXPECT_EQ(d.PokazacDrzwi2, p.drzwi2Po);
        EXPECT_EQ(d.Drzwi, p.drzwiPo);
        // The unit is compared just for types 5 and 6; for the other rows jednPo is a filler.
        if (p.typ == 5 || p.typ == 6) {
            EXPECT_EQ(d.typ_jednostki, p.jednPo);
        }
    }
    // -999.9 is converted.
    WierszCzujnikaOdczytu w = wiersz();
    // The boundary just above -1000: -999.9 is still a temperature and comes out as -1767.82.
    w.typ = 5;
    w.jednTemp = 1;
    TDaneQVT d = odczyt(-999.9, 0);
    PrzygotujOdczytWedlugTypu(d, w, false);
    EXPECT_NEAR(d.temperatura, -999.9 * 1.8 + 32, 1e-9);
}

TEST(PrzygotowanieOdczytu, DrzwiDoPokazaniaIFlagiAlarmu) {
    WierszCzujnikaOdczytu w = wiersz();
    w.alarmDrzwiAktywny = 0;
    TDaneQVT d = odczyt(-20, 50);
    d.Drzwi = true;
    // An invalid reading time is filled in from the row's last reading time, dataOstOdcz.
    d.czas_odczytu = QDateTime();
    w.dataOstOdcz = t0.addSecs(-60);
    w.czasTrwaniaAlarmu = 7;
    PrzygotujOdczytWedlugTypu(d, w, false);
    EXPECT_TRUE(d.PokazacDrzwi);
    EXPECT_FALSE(d.Drzwi);  // door alarm off: only shown
    EXPECT_EQ(d.czas_odczytu, t0.addSecs(-60));
    EXPECT_EQ(d.czas_trwania_alarmu, 7);

    w.alarmDrzwiAktywny = 1;
    TDaneQVT e = odczyt(-20, 50);
    e.Drzwi = true;
    PrzygotujOdczytWedlugTypu(e, w, true);  // switched off
    EXPECT_TRUE(e.PokazacDrzwi);
    EXPECT_FALSE(e.Drzwi);
}

// Each kind of state has its own delay in minutes, and a state passes once the elapsed time equals
// it. At 599 seconds the 10-minute alarm and door delay still holds A1n, A2n and DRZn back, while
// the 5-minute pre-alarm is through; at 600 seconds they pass.
TEST(StanyTrwale, ZwlokiWlacznieZRownoscia) {
    WierszCzujnikaOdczytu w = wiersz();
    w.czasTrwaniaAlarmu = 10;
    w.czasTrwaniaPrealarmu = 5;
    w.czasTrwaniaDeadalarmu = 0;
    TCzasyAlarmow c;
    c.t1 = c.t2 = c.tdrz = t0;
    c.pre1 = c.pre2 = t0;
    c.t3 = c.t4 = t0;
    c.ttr = t0;
    const StanyKanalow s{2, 1, 2, 1, 2, 1};
    StanyTrwale n = StanyPoZwloce(s, c, w, t0.addSecs(9 * 60 + 59), t0.addSecs(9 * 60 + 59), 0, true);
    EXPECT_EQ(n.A1n, 0);
    EXPECT_EQ(n.A2n, 0);
    EXPECT_FALSE(n.DRZn);
    EXPECT_EQ(n.D1n, 2);  // delay 0: at once
    EXPECT_EQ(n.P1n, 2);
    n = StanyPoZwloce(s, c, w, t0.addSecs(600), t0.addSecs(600), 0, true);
    EXPECT_EQ(n.A1n, 2);
    EXPECT_EQ(n.A2n, 1);
    EXPECT_TRUE(n.DRZn);
}

TEST(StanyTrwale, TransmisjaLiczonaOdOstatniegoDobregoOdczytu) {
    WierszCzujnikaOdczytu w = wiersz();
    // The failure code is held back by the alarm delay as well: 60 seconds is short of 30 minutes,
    // 7200 seconds is past it. The reading time stays at t0 in these calls, and the current time
    // alone moves.
    w.czasTrwaniaAlarmu = 30;
    TCzasyAlarmow c;
    c.ttr = t0;
    const StanyKanalow zero;
    // Two hours of failures: the code is notified.
    EXPECT_EQ(StanyPoZwloce(zero, c, w, t0, t0.addSecs(7200), 8, false).TRn, 8);
    // The first failure after a good read: not yet.
    EXPECT_EQ(StanyPoZwloce(zero, c, w, t0, t0.addSecs(60), 8, false).TRn, 0);
    // A good read never notifies transmission.
    EXPECT_EQ(StanyPoZwloce(zero, c, w, t0, t0.addSecs(7200), 0, false).TRn, 0);
}

// A sensor is quiet when the delayed states are 0 and match what its row has stored, so that the
// engine has nothing to open or close. The last two arguments tell of a door change and of a good
// read.
TEST(CzujnikCichy, TylkoBezZmianIBezAlarmow) {
    WierszCzujnikaOdczytu w = wiersz();
    StanyTrwale n;
    EXPECT_TRUE(CzujnikCichy(n, w, false, true));
    w.alarm1 = 2;  // an alarm has just ended: the engine must close it
    EXPECT_FALSE(CzujnikCichy(n, w, false, true));
    EXPECT_TRUE(CzujnikCichy(n, w, false, false));  // failed read: stored states count as 0
    // The stored failure code 8 differs from TRn 0, so the sensor is not quiet. Making TRn equal
    // to it does not help, because a non-zero state is itself a reason to ask the engine.
    w.blednyZapis = 8;
    EXPECT_FALSE(CzujnikCichy(n, w, false, false));
    n.TRn = 8;
    EXPECT_FALSE(CzujnikCichy(n, w, false, false));  // a notified failure is never quiet
    StanyTrwale m;
    w = wiersz();
    EXPECT_FALSE(CzujnikCichy(m, w, true, true));  // the door closed since the previous reading
}

// The sensor type picks the packing. Type 9 gives 3 * 16 + 5 = 53, type 1 leaves Diody out and
// gives 48, and type 30 puts sygnal in the high byte. The radio level fits the top three bits
// scaled to percent: 0x60 holds 3 of 7, hence 43, and the low five bits in 0x1F add nothing.
TEST(SygnalBaterii, WedlugTypu) {
    TDaneQVT d;
    d.ile_rej = 3;
    d.Diody = 5;
    d.sygnal_bateria = 0xA7;
    d.sygnal = 2;
    d.bateria = 9;
    EXPECT_EQ(SygnalBateriaDoZapisu(9, d), 53);
    EXPECT_EQ(SygnalBateriaDoZapisu(5, d), 0xA7);
    EXPECT_EQ(SygnalBateriaDoZapisu(15, d), 5);
    EXPECT_EQ(SygnalBateriaDoZapisu(30, d), 2 * 256 + 9);
    EXPECT_EQ(SygnalBateriaDoZapisu(1, d), 48);
    EXPECT_EQ(PoziomSygnaluRadio(0xE0), 100);
    EXPECT_EQ(PoziomSygnaluRadio(0x1F), 0);
    EXPECT_EQ(PoziomSygnaluRadio(0x60), 43);
}
