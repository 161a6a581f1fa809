// The reading intake on a real embedded database: per case a sensor row, a sequence of readings with
// their result codes and clock, and what must be in ALARMY, ODCZYTY, SYGNALY and CZUJNIKI, and what
// the tile refresh and the notification engine got.

#include "bazatestowa.h"
#include "dmbazy.h"
#include "dmbazy2.h"
#include "kodowanie.h"
#include "komunikaty.h"
#include "przyjecieodczytu.h"
#include "sprawdzeniebazy.h"
#include "zegar.h"

#include <QFile>
#include <QRegularExpression>

namespace {
// The 12 seconds past the minute matter: they make visible which times are cut to the full minute
// (offset -12) and which keep the clock's value (offset 0).
const QDateTime T0(QDate(2026, 3, 2), QTime(8, 0, 12));  // a Monday

// The defaults describe a good reading inside the limits, so a case spells out just what differs.
// In a failed step such as {60, 0, 0, 8} the zeros are placeholders beside the result code.
struct Krok {
    int sekunda;       // clock offset from T0
    double t = -20;
    double h = 0;
    int kod = 0;
    bool drzwi = false;
};

struct Przypadek {
    const char* opis;
    const char* czujnik;  // extra column assignments of sensor 1 ("col = value, ...")
    std::vector<Krok> kroki;
    // A row is written on a change, not on each reading. With second limits -40 and -15, the
    // reading -18 writes TEMP 2, and -15 a minute later writes another row with TEMP 10, although
    // ALARM1 stays 2.
    QStringList alarmy;   // "sekunda:TEMP/WILGOTNOSC/transmisja/drzwi" in time order
    // Readings are stored at full minutes on the recording interval. With 15 minutes, the reading
    // at 0 is stored as 08:00:00 (-12), those at 60 and 840 come too early, 900 is stored as
    // 08:15:00 (888), 960 is again too early, and 1800 becomes 08:30:00 (1788).
    QStringList odczyty;  // "sekunda:TEMP"
    // These are the undelayed states: in the door case DRZWI is stored from the first step, long
    // before DRZn reaches the engine.
    QString stan;         // "ALARM1/ALARM2/BLEDNY_ZAPIS/DRZWI" after the last step
    QString kafelek;      // last tile refresh "A1 A2 P1 P2 D1 D2 kod"
    // A step missing here means that the engine was not called. With a 30-minute delay and
    // failures from 60 on, the step at 60 is missing because the stored code is still 0 and equals
    // TRn; from 120 on the stored 8 differs from TRn 0 and each step appears.
    QStringList powiadomienia;  // per notified step "sekunda:A1n A2n DRZn TRn P1n P2n D1n D2n"
    const char* centralka = nullptr;  // controller 1 columns, when the sensor is attached
    int sygnaly = 0;
};

// Runs the real intake against a copy of the checked database. The surroundings are replaced by
// callbacks that record what they were given, so a test can compare database rows, tile refreshes
// and engine calls after the same reading.
class PrzyjecieOdczytuTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        // Any message window is answered with No at once, so the run does not wait for a user.
        UstawHakOkien([](RodzajOkna, const QString&, const QString&) { return OdpowiedzNie; });
        kopiujSprawdzonaBaze();
        // A fatal assertion returns just from the function it stands in, so a failure while
        // copying the database has to be checked here before the copy is opened.
        if (HasFatalFailure()) return;
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        dm2_ = std::make_unique<Tdmbazy2>(*dm_);
        OtoczeniePrzyjecia o;
        // The flag is read at each call, which lets a test switch closing on after SetUp has built
        // the intake.
        o.zamykanie = [this] { return zamykanie_; };
        o.aktualizujPoOdczycie = [this](const ArgumentyKafelka& a) { kafelki_.push_back(a); };
        o.sprawdzPowiadomienia = [this](const ArgumentyPowiadomien& a) { powiadomienia_.push_back(a); };
        o.odswiezListeAlarmow = [this] { ++odswiezeniaAlarmow_; };
        o.zapiszSygnal = [] { return true; };
        o.staraCentralkaRadiowa = [] { return false; };
        przyjecie_ = std::make_unique<PrzyjecieOdczytu>(*dm_, *dm2_, o);
    }
    void TearDown() override {
        // Released in the reverse order of creation: the intake was built on both data modules,
        // and the second module on the first. The window hook and the clock are set through static
        // calls, so they are put back here to keep a fixed time from reaching the next test.
        przyjecie_.reset();
        dm2_.reset();
        dm_.reset();
        UstawHakOkien(nullptr);
        Zegar::systemowy();
        BazaTestowa::TearDown();
    }
    void sql(const QString& tekst) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QStringList wiersze(const QString& tekst, const std::function<QString(ZapytanieBazy&)>& f) {
        // Ending the browse transaction first makes the query start in a new one, so its view of
        // the data does not date from before the writes being checked.
        dm_->IBTransactionBrowse().commit();
        QStringList w;
        ZapytanieBazy q(dm_->IBTransactionBrowse(), tekst);
        for (q.otworz(); !q.eof(); q.nastepny()) w << f(q);
        return w;
    }
    static QString sek(const QDateTime& t) { return QString::number(T0.secsTo(t)); }

    // Inserts a plain sensor with temperature limits -25 and -18, no humidity or door alarm, zero
    // delays and no recording of readings. The overrides come as a separate update, so a case may
    // change any column, including those set in the insert.
    void dodajCzujnik(const char* kolumny) {
        sql(QString("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, aktywny, podldocentrli, nr_centralki, "
                    "alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, alarm_h_min, alarm_h_max, "
                    "czas_trwania_alarmu, czas_trwania_prealarmu, czas_trwania_deadalarmu, alarm_drzwi_aktywny, "
                    "coilerejestracja, ostatnia_t, alarm1, alarm2, bledny_zapis) values "
                    "(1, 'K1', 1, 1, 0, 0, 1, -25, -18, 0, 0, 100, 0, 0, 0, 0, 0, -20, 0, 0, 0)"));
        if (kolumny && *kolumny) sql(QString("update czujniki set %1 where nr_czujnika = 1").arg(kolumny));
    }

    void wykonaj(const Przypadek& p) {
        dodajCzujnik(p.czujnik);
        // The comma joins the insert and the update into one statement, so both depend on the
        // condition. A semicolon in its place would run the update with a null text for sensors
        // without a controller.
        if (p.centralka)
            sql(QString("insert into centralki (nr_centralki, nazwa, typ_centralki, aktywny) values (1, 'C', 0, 1)")),
                sql(QString("update centralki set %1 where nr_centralki = 1").arg(p.centralka));
        QDateTime ostatniDobry;
        QStringList powiadomienia;
        for (const Krok& k : p.kroki) {
            const QDateTime teraz = T0.addSecs(k.sekunda);
            Zegar::ustaw(teraz);
            TDaneQVT d;
            d.temperatura = k.t;
            d.wilg = k.h;
            d.Drzwi = k.drzwi;
            // A failed reading carries the time of the last good one. That is why a failure at 60
            // after a good reading at 0 is expected in ALARMY at 0; before any good reading the
            // time is invalid.
            d.czas_odczytu = k.kod == 0 ? teraz : ostatniDobry;
            if (k.kod == 0) ostatniDobry = teraz;
            // The engine may stay uncalled in a step, so the list's growth decides whether the
            // step is noted. Without this check, back() would repeat an older call.
            const size_t przed = powiadomienia_.size();
            przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, k.kod);
            if (powiadomienia_.size() > przed) {
                const StanyTrwale& n = powiadomienia_.back().n;
                powiadomienia << QString("%1:%2 %3 %4 %5 %6 %7 %8 %9")
                                     .arg(k.sekunda).arg(n.A1n).arg(n.A2n).arg(int(n.DRZn)).arg(n.TRn)
                                     .arg(n.P1n).arg(n.P2n).arg(n.D1n).arg(n.D2n);
            }
        }
        EXPECT_EQ(wiersze("select czas_alarmu, temp, wilgotnosc, transmisja, drzwi from alarmy order by czas_alarmu",
                          [](ZapytanieBazy& q) {
                              return QString("%1:%2/%3/%4/%5").arg(sek(q.pole(0).toDateTime())).arg(q.pole(1).toInt())
                                  .arg(q.pole(2).toInt()).arg(q.pole(3).toInt()).arg(q.pole(4).toInt());
                          }),
                  p.alarmy);
        EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty order by czas_odczytu",
                          [](ZapytanieBazy& q) {
                              return QString("%1:%2").arg(sek(q.pole(0).toDateTime())).arg(q.pole(1).toDouble());
                          }),
                  p.odczyty);
        const QStringList stan = wiersze("select alarm1, alarm2, bledny_zapis, drzwi from czujniki where nr_czujnika = 1",
                                         [](ZapytanieBazy& q) {
                                             return QString("%1/%2/%3/%4").arg(q.pole(0).toInt()).arg(q.pole(1).toInt())
                                                 .arg(q.pole(2).toInt()).arg(q.pole(3).toInt());
                                         });
        EXPECT_EQ(stan.value(0), p.stan);
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(kafelki_.empty());
        const ArgumentyKafelka& k = kafelki_.back();
        EXPECT_EQ(QString("%1 %2 %3 %4 %5 %6 %7").arg(k.stany.A1).arg(k.stany.A2).arg(k.stany.P1).arg(k.stany.P2)
                      .arg(k.stany.D1).arg(k.stany.D2).arg(k.kodBledu),
                  p.kafelek);
        EXPECT_EQ(powiadomienia, p.powiadomienia);
        EXPECT_EQ(wiersze("select count(*) from sygnaly", [](ZapytanieBazy& q) { return q.pole(0).toString(); }).value(0),
                  QString::number(p.sygnaly));
    }

    bool zamykanie_ = false;
    std::vector<ArgumentyKafelka> kafelki_;
    std::vector<ArgumentyPowiadomien> powiadomienia_;
    int odswiezeniaAlarmow_ = 0;
    std::unique_ptr<TDMbazy> dm_;
    std::unique_ptr<Tdmbazy2> dm2_;
    std::unique_ptr<PrzyjecieOdczytu> przyjecie_;
};
}  // namespace

TEST_F(PrzyjecieOdczytuTest, Przypadki) {
    // Some rows depend on earlier steps. In the missing-channel case the failed read at 60 leaves
    // a missing channel behind, so -200000 at 120 is the second in a row and gives ALARM1 = 1 with
    // the alarm off. When communication returns, the end is written once, as -1 at 120, and the
    // good reading at 180 adds nothing. The switch-off window ends exactly at T0 and still covers
    // the reading.
    const Przypadek przypadki[] = {
        {"T na dolnym progu", "", {{0, -25}}, {"0:1/0/0/0"}, {}, "1/0/0/0", "1 0 0 0 0 0 0", {"0:1 0 0 0 0 0 0 0"}},
        {"T na gornym progu", "", {{0, -18}}, {"0:2/0/0/0"}, {}, "2/0/0/0", "2 0 0 0 0 0 0", {"0:2 0 0 0 0 0 0 0"}},
        {"drugi prog podnosi TEMP", "dead_alarm_t_aktywny = 1, dead_alarm_t_min = -40, dead_alarm_t_max = -15",
         {{0, -18}, {60, -15}}, {"0:2/0/0/0", "60:10/0/0/0"}, {}, "2/0/0/0", "2 0 0 0 2 0 0",
         {"0:2 0 0 0 0 0 0 0", "60:2 0 0 0 0 0 2 0"}},
        {"prealarm na granicach bez stanu", "prealarm_t_aktywny = 1, prealarm_t_min = -24, prealarm_t_max = -19",
         {{0, -24}, {60, -19}}, {}, {}, "0/0/0/0", "0 0 0 0 0 0 0", {}},
        {"brak kanalu po nieudanym odczycie", "alarm_t_aktywny = 0", {{0, -20}, {60, 0, 0, 8}, {120, -200000}},
         {"0:0/0/8/0", "120:1/0/0/0"}, {}, "1/0/0/0", "1 0 0 0 0 0 0", {"60:0 0 0 8 0 0 0 0", "120:1 0 0 0 0 0 0 0"}},
        {"trzy razy 8 potem 3", "czas_trwania_alarmu = 30",
         {{0, -20}, {60, 0, 0, 8}, {120, 0, 0, 8}, {180, 0, 0, 8}, {240, 0, 0, 3}},
         {"0:0/0/8/0", "0:0/0/3/0"}, {}, "0/0/3/0", "0 0 0 0 0 0 3",
         // The stored failure differs from the not-yet-outlasted TRn 0: the engine is asked each time.
         {"120:0 0 0 0 0 0 0 0", "180:0 0 0 0 0 0 0 0", "240:0 0 0 0 0 0 0 0"}},
        {"powrot komunikacji zapisuje koniec raz", "", {{0, -20}, {60, 0, 0, 8}, {120, -20}, {180, -20}},
         {"0:0/0/8/0", "120:0/0/-1/0"}, {}, "0/0/0/0", "0 0 0 0 0 0 0",
         {"60:0 0 0 8 0 0 0 0", "120:0 0 0 0 0 0 0 0"}},
        {"drzwi z opoznieniem 10 minut", "alarm_drzwi_aktywny = 1, czas_trwania_alarmu = 10",
         {{0, -20, 0, 0, true}, {300, -20, 0, 0, true}, {600, -20, 0, 0, true}, {660, -20, 0, 0, false}},
         {"0:0/0/0/1", "660:0/0/0/0"}, {}, "0/0/0/0", "0 0 0 0 0 0 0",
         // While the door stays open its stored state differs from DRZn, so the engine is asked; the
         // door alarm reaches it 10 minutes after the opening.
         {"300:0 0 0 0 0 0 0 0", "600:0 0 1 0 0 0 0 0", "660:0 0 0 0 0 0 0 0"}},
        {"odczyty co 15 minut od pelnej minuty", "coilerejestracja = 15",
         {{0, -20}, {60, -20}, {840, -21}, {900, -22}, {960, -23}, {1800, -24}},
         {}, {"-12:-20", "888:-22", "1788:-24"}, "0/0/0/0", "0 0 0 0 0 0 0", {}},
        {"typ 20 bez wiersza alarmu", "typ_czujnika = 20", {{0, -10}}, {}, {}, "2/0/0/0", "2 0 0 0 0 0 0",
         {"0:2 0 0 0 0 0 0 0"}},
        {"wylaczony czujnik bez alarmow", "wylaczenie_start = '2026-03-02 07:00:00', wylaczenie_koniec = '2026-03-02 08:00:12'",
         {{0, -10}}, {}, {}, "0/0/0/0", "0 0 0 0 0 0 0", {}},
        {"VJ bez wiersza transmisji, z sygnalem", "typ_czujnika = 21, podldocentrli = 1, nr_centralki = 1",
         {{0, -20}, {60, 0, 0, 8}}, {}, {}, "0/0/8/0", "0 0 0 0 0 0 8", {"60:0 0 0 8 0 0 0 0"}, "typ_centralki = 8", 1},
        {"czujnik radiowy z poziomem sygnalu", "typ_czujnika = 5, podldocentrli = 1, nr_centralki = 1", {{0, -20}},
         {}, {}, "0/0/0/0", "0 0 0 0 0 0 0", {}, "typ_centralki = 1", 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The cases share one database and one fixture, as SetUp runs once for the whole table.
        // Recorded calls and rows left by one case would otherwise count in the next, and sensor 1
        // would already exist.
        kafelki_.clear();
        powiadomienia_.clear();
        sql("delete from alarmy");
        sql("delete from odczyty");
        sql("delete from sygnaly");
        sql("delete from czujniki");
        sql("delete from centralki");
        wykonaj(p);
    }
}

TEST_F(PrzyjecieOdczytuTest, NieudanyZapisStanuNiePodwajaWierszaAlarmu) {
    // A value too large for the stored columns makes the reading row and the last-state write fail: the
    // alarm row goes with them, nothing moves, and the next good reading writes its row once.
    dodajCzujnik("coilerejestracja = 1");
    Zegar::ustaw(T0);
    TDaneQVT d;
    d.temperatura = 1e8;
    d.czas_odczytu = T0;
    przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, 0);
    auto ile = [this](const char* t) {
        return wiersze(QString("select count(*) from %1").arg(t), [](ZapytanieBazy& q) { return q.pole(0).toString(); }).value(0);
    };
    EXPECT_EQ(ile("alarmy"), "0");
    EXPECT_EQ(ile("odczyty"), "0");
    // ALARM1 must stay 0. Both 1e8 and -10 are above the upper limit -18, so had state 2 been
    // stored, the next reading would bring no change and its alarm row would never be written.
    EXPECT_EQ(wiersze("select alarm1, nastepna_rejestracja from czujniki",
                      [](ZapytanieBazy& q) { return q.pole(0).toString() + (q.pole(1).isNull() ? "/null" : "/set"); }),
              QStringList{"0/null"});
    EXPECT_TRUE(QFile::exists(sciezka("RaportSystem.txt")));  // the lost writes are logged

    Zegar::ustaw(T0.addSecs(60));
    d.temperatura = -10;
    d.czas_odczytu = T0.addSecs(60);
    przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, 0);
    EXPECT_EQ(ile("alarmy"), "1");
    EXPECT_EQ(ile("odczyty"), "1");
    // One refresh for two readings: the failed attempt did not announce an alarm that was rolled
    // back.
    EXPECT_EQ(odswiezeniaAlarmow_, 1);
}

// A radio sensor's signal level the database refuses is said as a refused reading is: one line with the
// database's words and the main window told at the first refusal, nothing at the next one, and one line
// and the main window told again once a level is stored; the sensor's state is stored all along.
TEST_F(PrzyjecieOdczytuTest, OdrzuconyPoziomSygnaluJestPowiedzianyRaz) {
    std::vector<std::pair<bool, QString>> awarie;
    // The intake is rebuilt with a failure callback, and the tile, engine and closing callbacks
    // are left unset. The callback refers to the local list, so readings may be taken only within
    // this test body.
    OtoczeniePrzyjecia o;
    o.zapiszSygnal = [] { return true; };
    o.staraCentralkaRadiowa = [] { return false; };
    o.awariaZapisu = [&](bool trwa, const QString& blad) { awarie.emplace_back(trwa, blad); };
    przyjecie_ = std::make_unique<PrzyjecieOdczytu>(*dm_, *dm2_, o);
    dodajCzujnik("typ_czujnika = 5, podldocentrli = 1, nr_centralki = 1");
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, aktywny) values (1, 'C', 1, 1)");
    sql("create exception E_ODMOWA 'odmowa zapisu'");
    // The trigger makes the database refuse each insert into SYGNALY with a text of its own, which
    // the test then looks for in the reported error. Other tables still accept writes.
    sql("create trigger T_SYGNAL for SYGNALY before insert as begin exception E_ODMOWA; end");
    // Gives the log as non-empty lines, whichever line ending is used, so the size is the number
    // of messages. A log that cannot be opened counts as no lines.
    const auto linie = [this] {
        QFile f(sciezka("RaportSystem.txt"));
        if (!f.open(QIODevice::ReadOnly)) return QStringList();
        return Kodowanie::zPliku(f.readAll()).split(QRegularExpression("[\\r\\n]+"), Qt::SkipEmptyParts);
    };
    const auto odczyt = [this](int sekunda) {
        Zegar::ustaw(T0.addSecs(sekunda));
        TDaneQVT d;
        d.temperatura = -20;
        d.czas_odczytu = T0.addSecs(sekunda);
        przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, 0);
    };
    odczyt(0);
    odczyt(60);
    ASSERT_EQ(awarie.size(), 1u);
    EXPECT_TRUE(awarie[0].first);
    EXPECT_TRUE(awarie[0].second.contains("odmowa zapisu")) << awarie[0].second.toStdString();
    QStringList l = linie();
    ASSERT_EQ(l.size(), 1) << l.join('|').toStdString();
    EXPECT_TRUE(l[0].contains(QString::fromUtf8("Nie zapisano poziomu sygnału, czujnik 1"))) << l[0].toStdString();
    EXPECT_EQ(wiersze("select data_ost_odcz from czujniki", [](ZapytanieBazy& q) { return sek(q.pole(0).toDateTime()); }),
              QStringList{"60"})
        << "the reading's state is stored all the same";

    sql("drop trigger T_SYGNAL");
    odczyt(120);
    ASSERT_EQ(awarie.size(), 2u);
    EXPECT_FALSE(awarie[1].first);
    l = linie();
    ASSERT_EQ(l.size(), 2) << l.join('|').toStdString();
    EXPECT_TRUE(l[1].contains(QString::fromUtf8("przywrócony"))) << l[1].toStdString();
    // One row after three readings: the two refused levels are not written later.
    EXPECT_EQ(wiersze("select count(*) from sygnaly", [](ZapytanieBazy& q) { return q.pole(0).toString(); }),
              QStringList{"1"});
}

// The reading at 08:00:12 is due to be stored as 08:00:00, where a row already stands. The old row
// keeps its -19, and the next recording still moves on by 5 minutes, to 300 - 12 = 288 seconds
// after T0.
TEST_F(PrzyjecieOdczytuTest, DuplikatOdczytuPrzesuwaTermin) {
    dodajCzujnik("coilerejestracja = 5");
    sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (1, '2026-03-02 08:00:00', -19, 0)");
    Zegar::ustaw(T0);
    TDaneQVT d;
    d.temperatura = -20;
    d.czas_odczytu = T0;
    przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, 0);
    EXPECT_EQ(wiersze("select nastepna_rejestracja from czujniki", [](ZapytanieBazy& q) { return sek(q.pole(0).toDateTime()); }),
              QStringList{"288"});  // 08:05:00
    EXPECT_EQ(wiersze("select temp from odczyty", [](ZapytanieBazy& q) { return q.pole(0).toString(); }), QStringList{"-19"});
}

TEST_F(PrzyjecieOdczytuTest, ZamykanieKonczyPrzedZapisami) {
    dodajCzujnik("");
    zamykanie_ = true;
    Zegar::ustaw(T0);
    TDaneQVT d;
    // Well above the limit -18, so without the closing flag this reading would raise an alarm and
    // refresh the tile.
    d.temperatura = -10;
    d.czas_odczytu = T0;
    przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, 0);
    EXPECT_TRUE(kafelki_.empty());
    EXPECT_TRUE(powiadomienia_.empty());
    EXPECT_EQ(wiersze("select alarm1 from czujniki", [](ZapytanieBazy& q) { return q.pole(0).toString(); }), QStringList{"0"});
}

TEST_F(PrzyjecieOdczytuTest, StanyPrealarmowZapisywaneKazdymOdczytemTakzePoPonownymOtwarciuBazy) {
    // The pre-alarm and second-threshold states go through a statement the intake keeps prepared: it
    // must serve every reading, and prepare itself again when the database was closed and reopened.
    dodajCzujnik("prealarm_t_aktywny = 1, prealarm_t_min = -24, prealarm_t_max = -21, "
                 "dead_alarm_t_aktywny = 1, dead_alarm_t_min = -40, dead_alarm_t_max = -15");
    auto odczyt = [this](int sekunda, double t) {
        Zegar::ustaw(T0.addSecs(sekunda));
        TDaneQVT d;
        d.temperatura = t;
        d.czas_odczytu = T0.addSecs(sekunda);
        przyjecie_->ZapiszDoBazyOstatniOdczyt(1, d, 0);
    };
    // Gives each state with the offset of its last change, as state@seconds, pre-alarm first.
    // "null" means that the state has not changed since the sensor was added.
    auto stan = [this] {
        return wiersze("select prealarm1, czas_zmiany_prealarmua1, deadalarm1, czas_zmiany_deadalarmua1 from czujniki",
                       [](ZapytanieBazy& q) {
                           auto czas = [&q](int i) { return q.pole(i).isNull() ? QString("null") : sek(q.pole(i).toDateTime()); };
                           return QString("%1@%2 %3@%4").arg(q.pole(0).toInt()).arg(czas(1)).arg(q.pole(2).toInt()).arg(czas(3));
                       })
            .value(0);
    };
    odczyt(0, -20);
    EXPECT_EQ(stan(), "2@0 0@null");
    // -14 is above both -21 and -15. The pre-alarm was already 2, so its change time stays at 0,
    // and just the second-threshold state gets a new time.
    odczyt(60, -14);
    EXPECT_EQ(stan(), "2@0 2@60");

    // The same data module is closed and reopened while the intake object lives on, so its kept
    // statement belongs to the closed connection. The reading -22 lies inside both bands and must
    // clear both states at 120.
    dm_->ZamknijBaze();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    odczyt(120, -22);
    EXPECT_EQ(stan(), "0@120 0@120");
    // -25 is below the pre-alarm limit -24 but far from -40, so the pre-alarm changes to 1 at 180
    // and the other state keeps its time, 120.
    odczyt(180, -25);
    EXPECT_EQ(stan(), "1@180 0@120");
}
