// A sensor deleted from the sensor list and a new one added after it, on a real embedded database:
// the deleted sensor leaves nothing in the live tables (its counter setting, open alarm, notification
// register, radio door events, planned switch-offs), its chart view file and a radio sensor's page
// files go with it, another sensor's
// calibration keeps its values without naming it, its history stays in the archive, and its open
// alarm no longer holds the external signaller (on a pseudo-terminal) silent. The new sensor takes a
// new number and starts bare: it is not switched off, its first normal reading sends no end notice,
// and its alarm escalates to its operator as a control sensor's does.

#include "listaczujnikow.h"
#include "odbiornikpty.h"
#include "silnikpowiadomien.h"
#include "stanowiskolist.h"
#include "sygnalizatorzewnetrzny.h"
#include "ustawieniaprotokolu.h"
#include "zadaniafolderu.h"
#include "zadanieemail.h"

#include <QDir>
#include <QFile>

namespace {
class UsunietyCzujnik : public StanowiskoList {
protected:
    static inline const QDateTime T0{QDate(2026, 3, 2), QTime(8, 0)};

    void SetUp() override {
        StanowiskoList::SetUp();
        if (HasFatalFailure()) return;
        UslugiList::zastepczy().TypUzytkownika = 1;
        Zegar::ustaw(T0);
        for (int nr = 1; nr <= 3; ++nr) {
            Czujnik c;
            c.nr = nr;
            c.nazwa = nr == 3 ? QStringLiteral("Stara mroźnia") : QStringLiteral("Komora %1").arg(nr);
            c.sort = nr;
            dodajCzujnik(c);
        }
    }
    void TearDown() override {
        WyczyscMapePortow();
        StanowiskoList::TearDown();
    }

    // Sensor 3 with a row in every table that keeps a sensor's number, and its chart view file.
    void wierszeCzujnika3() {
        const QDateTime t = T0.addDays(-1);
        dodajOdczyt(3, t, 4, QVariant());
        sql("insert into alarmy (nr_czujnika, czas_alarmu, temp) values (3, :t, 1)", {{"t", t}});
        sql("insert into dziury (nr_czujnika, czas_odczytu, sprawdzone) values (3, :t, 0)", {{"t", t}});
        sql("insert into sygnaly (nr_czujnika, czas_odczytu, sygnal) values (3, :t, 40)", {{"t", t}});
        sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (1, 'Mroźnie')");
        sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (1, 3)");
        sql("insert into obszaryal (nr_czujnika, czas_start, czas_koniec, opis) values (3, :t, :t, 'Rozmrażanie')", {{"t", t}});
        sql("insert into adresy_poziomy (nr_wew, nr_czujnika, poziom, adresmail) values (1, 3, 1, 'stary@chlodnia.test')");
        sql("insert into wzorcowanie (nr_czujnika, data_wzorcowania, data_koniec, nr_czujnika_wzorca, nazwa) values "
            "(3, :t, :t, 1, 'Własne')", {{"t", t}});
        sql("insert into wzorcowanie (nr_czujnika, data_wzorcowania, data_koniec, nr_czujnika_wzorca, nazwa, czas_martwy) "
            "values (2, :t, :t, 3, 'Przeciw staremu', 15)", {{"t", t}});
        sql("insert into konfig_licznik (nr_czujnika, przel, jedn_stalej, jedn_wysw) values (3, 12.5, 3, 4)");
        sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie) values "
            "(3, 1, :t, 2)", {{"t", T0.addSecs(-3 * 3600)}});
        sql("insert into rejestr_pow (nr_wew, nr_czujnika, data, typ_wpisu, adresat, poziom, status) values "
            "(1, 3, :t, 1, 'stary@chlodnia.test', 2, 1)", {{"t", T0.addSecs(-3 * 3600)}});
        sql("insert into drzwi_radio (nr_czujnika, czas, drzwi) values (3, :t, 1)", {{"t", T0.addSecs(-3600)}});
        sql("insert into wylaczenia_plan_log (nr_czujnika, datas, datae, opis) values (3, :s, :e, 'Mycie')",
            {{"s", T0.addDays(-1)}, {"e", T0.addDays(6)}});
        sql("insert into archiwum (id_archiwum, data_od, data_do) values (1, :t, :t)", {{"t", T0.addDays(-40)}});
        sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nazwa) values (1, 3, 'Stara mroźnia')");
        sql("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp) values (1, 3, :t, 2)", {{"t", T0.addDays(-40)}});
        // The numbering has seen the sensors stored here, as it sees those the program stores.
        ASSERT_TRUE(UstawNumeryPonadNajwieksze(dm_->IBDatabase1));
        QFile wykres(sciezka("wyk3.wyk"));
        ASSERT_TRUE(wykres.open(QIODevice::WriteOnly));
        wykres.write("[Wykres]\r\n");
    }

    // The sensor list's delete command on a sensor, answered Yes.
    void usunZListy(int nr) {
        TFListaCzujnikow okno;
        FListaCzujnikow = &okno;
        okno.UstawUzytkownika(UslugiList::TypUzytkownika());
        okno.FormShow();
        okno.FormActivate();
        okno.ustawBiezacyWiersz(okno.qryGrid->znajdz("NR_CZUJNIKA", nr));
        ASSERT_EQ(okno.pole("NR_CZUJNIKA").toInt(), nr);
        okno.acKasujCzujnik();
        FListaCzujnikow = nullptr;
    }

    // What the sensor dialog stores for a new sensor.
    int nowyCzujnik(const QString& nazwa) {
        TDaneCzujnika d;
        d.nazwa = nazwa;
        d.typ_czujnika = 4;
        d.aktywny = 1;
        d.AlarmTA = 1;
        d.AlarmTmin = 2;
        d.AlarmTmax = 8;
        return dm_->zapiszCzujnik(d);
    }

    // Task files as "to | subject", taken away.
    QStringList maile() { return zadaniafolderu::Pobierz(sciezka("EMAIL_SENDER")); }
};

TEST_F(UsunietyCzujnik, TheDeletedSensorLeavesNothingLiveAndTheNewOneTakesANewNumberAndStartsBare) {
    wierszeCzujnika3();
    if (HasFatalFailure()) return;

    // The signaller: sensor 3's alarm, open since 05:00, is past level 2's delay and holds it silent.
    OdbiornikPty port;
    ASSERT_FALSE(port.sciezka().isEmpty());
    UstawUrzadzeniePortu(3, port.sciezka());
    SygnalizatorZewnetrzny sygnalizator(*dm_, *dm2_);
    sygnalizator.ustawienia.BuczekWlaczony = 1;
    sygnalizator.ustawienia.PortBuczek = 3;
    sygnalizator.ustawienia.komunikatBuczek = QStringLiteral("IMP");
    const auto impuls = [&] {
        sygnalizator.TimerBuczekTimer();
        sygnalizator.czekajNaImpuls();
        return port.odebrane() == "IMP";
    };
    EXPECT_FALSE(impuls());

    usunZListy(3);
    EXPECT_EQ(komunikaty_, QStringList{"Czy usunąć czujnik?"});
    for (const char* tabela : {"czujniki", "odczyty", "alarmy", "dziury", "sygnaly", "czujnikiwgrupie", "obszaryal",
                               "adresy_poziomy", "wzorcowanie", "konfig_licznik", "wystapienia_alarmow", "rejestr_pow",
                               "drzwi_radio", "wylaczenia_plan_log"})
        EXPECT_EQ(wiersze(QStringLiteral("select count(*) from %1 where nr_czujnika = 3").arg(QLatin1String(tabela))),
                  QStringList{"0"})
            << tabela;
    // Sensor 2's calibration keeps its values and names no reference.
    EXPECT_EQ(wiersze("select nr_czujnika, nazwa, czas_martwy, nr_czujnika_wzorca from wzorcowanie"),
              QStringList{"2/Przeciw staremu/15/0"});
    EXPECT_FALSE(QFile::exists(sciezka("wyk3.wyk")));
    // History stays in the archive; the event names the sensor.
    EXPECT_EQ(wiersze("select count(*) from czujniki_arch where nr_czujnika = 3"), QStringList{"1"});
    EXPECT_EQ(wiersze("select count(*) from odczyty_arch where nr_czujnika = 3"), QStringList{"1"});
    EXPECT_EQ(wiersze("select id_zdarzenia, opis from zdarzenia"), QStringList{"6/Stara mroźnia"});
    // Nothing open holds the signaller any more.
    EXPECT_TRUE(impuls());

    const int nowy = nowyCzujnik(QStringLiteral("Nowa komora"));
    EXPECT_EQ(nowy, 4);
    EXPECT_FALSE(dm_->SprawdzPlanowaneWylaczeniaCzuj(nowy, T0));
    EXPECT_FALSE(dm_->SprawdzPlanowaneWylaczeniaCzuj(nowy, T0.addDays(3)));
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from konfig_licznik where nr_czujnika = %1").arg(nowy)), QStringList{"0"});

    // The new sensor and sensor 2 each have the operator on level 1 (5 minutes).
    sql("insert into adresy_poziomy (nr_wew, nr_czujnika, poziom, adresmail) values (2, 2, 1, 'operator@nowa.test')");
    sql("insert into adresy_poziomy (nr_wew, nr_czujnika, poziom, adresmail) values (3, :n, 1, 'operator@nowa.test')",
        {{"n", nowy}});
    KolejkaSMS kolejka;
    SilnikPowiadomien silnik(*dm_, *dm2_, kolejka);
    silnik.ustawienia.WysylacPocztaAlarmy = true;
    silnik.ustawienia.konto.SerwerPoczty = "127.0.0.1";
    silnik.ustawienia.konto.AdresNadawcy = "alarmy@chlodnia.test";
    silnik.pauzaWierszaMs = 0;
    silnik.pauzaMailaMs = 0;
    const auto wywolaj = [&](int nr, double minuta, int a1) {
        Zegar::ustaw(T0.addMSecs(static_cast<qint64>(minuta * 60000)));
        TDaneQVT d;
        d.temperatura = a1 ? 12 : 5;
        d.wilg = 50;
        d.czas_odczytu = Zegar::teraz().addSecs(-1);
        silnik.SprawdzPowiadomieniaOAlarmach(nr, a1, 0, false, 0, d.czas_odczytu, d, 0, 0, 0, 0);
    };
    // Its first reading is normal: no end notice for an alarm it never had.
    wywolaj(nowy, 0, 0);
    EXPECT_TRUE(maile().isEmpty());
    // Both go into a high alarm: each operator is told once the level's delay has passed.
    for (int nr : {2, nowy}) wywolaj(nr, 1, 1);
    for (int nr : {2, nowy}) wywolaj(nr, 11, 1);
    const QStringList wyslane = maile();
    EXPECT_EQ(wyslane.filter("operator@nowa.test").filter("Komora 2").size(), 1) << wyslane.join('\n').toStdString();
    EXPECT_EQ(wyslane.filter("operator@nowa.test").filter("Nowa komora").size(), 1) << wyslane.join('\n').toStdString();
    EXPECT_TRUE(wyslane.filter("stary@chlodnia.test").isEmpty());
    EXPECT_EQ(wiersze(QStringLiteral("select powiadomienie from wystapienia_alarmow where nr_czujnika = %1").arg(nowy)),
              QStringList{"1"});
}

TEST_F(UsunietyCzujnik, AnOpenAlarmOfASensorNoLongerStoredDoesNotHoldTheSignaller) {
    // A row another workstation wrote for sensor 9 as it was being deleted.
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie) values (9, 1, :t, 2)",
        {{"t", T0.addSecs(-3 * 3600)}});
    OdbiornikPty port;
    ASSERT_FALSE(port.sciezka().isEmpty());
    UstawUrzadzeniePortu(3, port.sciezka());
    SygnalizatorZewnetrzny sygnalizator(*dm_, *dm2_);
    sygnalizator.ustawienia.BuczekWlaczony = 1;
    sygnalizator.ustawienia.PortBuczek = 3;
    sygnalizator.ustawienia.komunikatBuczek = QStringLiteral("IMP");
    sygnalizator.TimerBuczekTimer();
    sygnalizator.czekajNaImpuls();
    EXPECT_EQ(port.odebrane(), "IMP");
    // The same row of a stored sensor does.
    sql("update wystapienia_alarmow set nr_czujnika = 2");
    sygnalizator.TimerBuczekTimer();
    sygnalizator.czekajNaImpuls();
    EXPECT_EQ(port.odebrane(), "");
}
}  // namespace

// A radio sensor deleted from the list takes its downloaded pages along: its STRONY rows and the page
// files kept under its controller and position. A sensor at the same position of another controller
// keeps its own.
TEST_F(UsunietyCzujnik, ADeletedRadioSensorsPageFilesGoWithItsPages) {
    sql("update czujniki set typ_czujnika = 5, nr_centralki = 1, nr_w_centralce = 7, podldocentrli = 1 where nr_czujnika = 3");
    sql("update czujniki set typ_czujnika = 5, nr_centralki = 2, nr_w_centralce = 7, podldocentrli = 1 where nr_czujnika = 2");
    ASSERT_TRUE(QDir(sciezka(QString())).mkpath("data"));
    for (const char* klucz : {"1000007", "2000007"}) {
        for (int p = -1; p <= 3; ++p)
            sql(QStringLiteral("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do) values (%1, :p, :t, :t)")
                    .arg(QLatin1String(klucz)),
                {{"p", p}, {"t", T0}});
        for (const char* wzor : {"data/%1.txt", "data/flash%1.txt", "data/proc%1.txt"}) {
            QFile f(sciezka(QString::fromLatin1(wzor).arg(QLatin1String(klucz))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("00\r\n");
        }
    }
    usunZListy(3);
    EXPECT_EQ(wiersze("select distinct nr_czujnika from strony"), QStringList{"2000007"});
    for (const char* wzor : {"data/%1.txt", "data/flash%1.txt", "data/proc%1.txt"}) {
        EXPECT_FALSE(QFile::exists(sciezka(QString::fromLatin1(wzor).arg(1000007)))) << wzor;
        EXPECT_TRUE(QFile::exists(sciezka(QString::fromLatin1(wzor).arg(2000007)))) << wzor;
    }
}
