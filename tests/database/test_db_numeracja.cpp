// Numbers of sensors, controllers, users and sensor groups on a real embedded database: a deleted
// one's number is never given again, a number kept only in an archive or another table is passed
// over once the sequences are seeded, a configuration restore seeds them past what it wrote, a
// database without the sequences falls back to the largest number found, and the schema step on a
// database with rows left by deleted sensors and controllers removes those rows and seeds the
// sequences.
#include "bazatestowa.h"
#include "dmbazy.h"
#include "komunikaty.h"
#include "kopiakonfiguracji.h"
#include "numeracja.h"
#include "sprawdzeniebazy.h"
#include "wierszebazy.h"

#include <QDir>

namespace {
class Numeracja_ : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty_ << tekst;
            return OdpowiedzNie;
        });
        kopiujSprawdzonaBaze();
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    }
    void TearDown() override {
        dm_.reset();
        UstawHakOkien(nullptr);
        BazaTestowa::TearDown();
    }

    void sql(const QString& tekst) {
        ZapytanieBazy q(dm_->IBTransactionEdit(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
    QStringList wiersze(const QString& tekst) {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(), tekst, QStringLiteral("hh:mm"));
    }
    qint64 sekwencja(Numeracja n) {
        dm_->IBTransactionBrowse().commit();
        return wartosc(dm_->IBDatabase1, QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(SekwencjaNumerow(n)))
            .toLongLong();
    }
    int czujnik(const QString& nazwa) {
        TDaneCzujnika d;
        d.nazwa = nazwa;
        d.typ_czujnika = 4;
        d.aktywny = 1;
        return dm_->zapiszCzujnik(d);
    }
    int centralka(const QString& nazwa) {
        TDaneCentralka d;
        d.nazwa = nazwa;
        d.typ_centralki = 1;
        d.aktywny = 1;
        return dm_->zapiszCentralke(d);
    }

    std::unique_ptr<TDMbazy> dm_;
    QStringList komunikaty_;
};

TEST_F(Numeracja_, ADeletedSensorsOrControllersNumberIsNeverGivenAgain) {
    EXPECT_EQ(czujnik("A"), 1);
    EXPECT_EQ(czujnik("B"), 2);
    EXPECT_EQ(czujnik("Stara"), 3);
    dm_->KasujDaneCzujnika(3);
    dm_->usunCzujnik(3);
    EXPECT_EQ(wiersze("select nr_czujnika from czujniki order by 1"), (QStringList{"1", "2"}));
    EXPECT_EQ(czujnik("Nowa"), 4);
    dm_->usunCzujnik(4);
    dm_->usunCzujnik(2);
    EXPECT_EQ(czujnik("Jeszcze nowsza"), 5);

    EXPECT_EQ(centralka("Pierwsza"), 1);
    EXPECT_EQ(centralka("Druga"), 2);
    dm_->KasujCentralke(2);
    EXPECT_EQ(centralka("Trzecia"), 3);
    // A row written past the sequence (another program beside this one) is passed over.
    sql("insert into centralki (nr_centralki, nazwa) values (10, 'Obca')");
    EXPECT_EQ(centralka("Czwarta"), 11);
}

TEST_F(Numeracja_, NumbersKeptOnlyElsewhereArePassedOverOnceTheSequencesAreSeeded) {
    struct Przypadek {
        Numeracja rodzaj;
        const char* wiersz;  // keeps number 40 outside the kind's own table
    };
    const Przypadek przypadki[] = {
        {Numeracja::Czujniki, "insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp) values (1, 40, '2025-01-01', 1)"},
        {Numeracja::Czujniki, "insert into wylaczenia_plan_log (nr_czujnika, datas) values (40, '2025-01-01')"},
        {Numeracja::Centralki, "insert into czujniki_arch (id_archiwum, nr_czujnika, nr_centralki) values (1, 1, 40)"},
        {Numeracja::Centralki, "insert into strony (nr_czujnika, nr_strony) values (40000007, 1)"},
        {Numeracja::Uzytkownicy, "insert into zdarzenia (data_zdarzenia, id_zdarzenia, opis, nr_usera) values ('2025-01-01', 6, 'x', 40)"},
        {Numeracja::GrupyCzujnikow, "insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (40, 1)"},
    };
    int i = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wiersz);
        // Each case on a fresh copy, the sequences where the shipped database has them.
        dm_.reset();
        ASSERT_TRUE(QFile::remove(sciezka("DATAnew.gdb")));
        kopiujSprawdzonaBaze();
        dm_ = std::make_unique<TDMbazy>();
        ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
        sql(QString::fromLatin1(p.wiersz));
        ASSERT_TRUE(UstawNumeryPonadNajwieksze(dm_->IBDatabase1));
        EXPECT_EQ(NowyNumer(dm_->IBDatabase1, p.rodzaj), 41);
        EXPECT_EQ(NowyNumer(dm_->IBDatabase1, p.rodzaj, 4), 42);
        EXPECT_EQ(NowyNumer(dm_->IBDatabase1, p.rodzaj), 46);
        // Seeding again never takes a sequence back.
        ASSERT_TRUE(UstawNumeryPonadNajwieksze(dm_->IBDatabase1));
        EXPECT_EQ(NowyNumer(dm_->IBDatabase1, p.rodzaj), 47);
        ++i;
    }
    EXPECT_EQ(i, 6);
}

TEST_F(Numeracja_, WithoutTheSequencesTheLargestNumberFoundIsPassed) {
    sql("insert into czujniki (nr_czujnika, nazwa) values (7, 'x')");
    sql("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp) values (1, 12, '2025-01-01', 1)");
    dm_->IBDatabase1.wykonajBezposrednio(QStringLiteral("drop sequence ") + SekwencjaNumerow(Numeracja::Czujniki));
    EXPECT_EQ(NowyNumer(dm_->IBDatabase1, Numeracja::Czujniki), 13);
    EXPECT_EQ(czujnik("Nowy"), 13);
}

TEST_F(Numeracja_, ARestoredConfigurationSeedsTheSequencesPastWhatItWrote) {
    sql("insert into czujniki (nr_czujnika, nazwa) values (30, 'Komora')");
    sql("insert into centralki (nr_centralki, nazwa) values (20, 'Hala')");
    sql("insert into uzytkownicy (nr_uzytkownika, imie, nazwisko, nazwa, typ) values (25, 'A', 'Nowak', 'an', 1)");
    sql("insert into grupy_czujnikow (nr_grupy, nazwagr) values (15, 'G')");
    sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (16, 30)");
    ASSERT_TRUE(QDir().mkpath(sciezka("data")));
    TKopiaKonfiguracji(dm_->IBDatabase1).ZapiszKonfiguracje();

    // Another installation's fresh database, the backup restored into it.
    dm_.reset();
    ASSERT_TRUE(QFile::remove(sciezka("DATAnew.gdb")));
    kopiujSprawdzonaBaze();
    dm_ = std::make_unique<TDMbazy>();
    ASSERT_EQ(dm_->UstawBaze(polaczenie("DATAnew.gdb")), 0);
    EXPECT_EQ(sekwencja(Numeracja::Czujniki), 0);
    EXPECT_TRUE(TKopiaKonfiguracji(dm_->IBDatabase1).PrzywrocKonfiguracje().isEmpty());
    EXPECT_EQ(sekwencja(Numeracja::Czujniki), 30);
    EXPECT_EQ(sekwencja(Numeracja::Centralki), 20);
    EXPECT_EQ(sekwencja(Numeracja::Uzytkownicy), 25);
    EXPECT_EQ(sekwencja(Numeracja::GrupyCzujnikow), 16);
    EXPECT_EQ(NowyNumer(dm_->IBDatabase1, Numeracja::GrupyCzujnikow), 17);
}

// A database as an older program left it: rows of deleted sensors and controllers in the live tables,
// no numbering sequences, at version 37.
TEST_F(Numeracja_, TheSchemaStepRemovesRowsOfDeletedSensorsAndControllersAndSeedsTheSequences) {
    sql("insert into centralki (nr_centralki, nazwa) values (1, 'Hala')");
    sql("insert into czujniki (nr_czujnika, nazwa, nr_centralki, nr_w_centralce) values (1, 'Jest', 1, 2)");
    sql("insert into czujniki (nr_czujnika, nazwa, nr_centralki, nr_w_centralce) values (2, 'Sam', 0, 5)");
    for (int nr : {0, 1, 9}) {
        const QString n = QString::number(nr);
        if (nr > 0) {
            sql("insert into konfig_licznik (nr_czujnika, przel, jedn_stalej, jedn_wysw) values (" + n + ", 12.5, 3, 4)");
            sql("insert into drzwi_radio (nr_czujnika, czas, drzwi) values (" + n + ", '2026-03-02 07:00', 1)");
            sql("insert into wylaczenia_plan_log (nr_czujnika, datas, datae) values (" + n + ", '2026-03-01', '2026-03-08')");
        }
        sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie) values (" + n +
            ", 1, '2026-03-02 05:00', 2)");
        sql("insert into rejestr_pow (nr_wew, nr_czujnika, data, typ_wpisu) values (" + QString::number(100 + nr) + ", " + n +
            ", '2026-03-02 05:00', 1)");
    }
    sql("insert into wzorcowanie (nr_czujnika, data_wzorcowania, data_koniec, nr_czujnika_wzorca, nazwa) values "
        "(1, '2026-01-01', '2026-01-02', 9, 'Wzorzec zniknął')");
    sql("insert into wzorcowanie (nr_czujnika, data_wzorcowania, data_koniec, nr_czujnika_wzorca, nazwa) values "
        "(1, '2026-02-01', '2026-02-02', 2, 'Wzorzec jest')");
    for (int c : {1, 7}) {
        sql(QStringLiteral("insert into mozgcentralki (nr_centralki, obszar0) values (%1, 'trasy')").arg(c));
        sql(QStringLiteral("insert into gsm_centralek (nr_centralki, pin) values (%1, '1234')").arg(c));
    }
    // Pages: controller 1's sensor and own key, a sensor attached to none (key = its position), and
    // the sensor and own keys of the deleted controller 7.
    for (qint64 k : {qint64(1000002), qint64(1), qint64(5), qint64(7000003), qint64(7)})
        sql(QStringLiteral("insert into strony (nr_czujnika, nr_strony) values (%1, 1)").arg(k));
    sql("insert into odczyty_arch (id_archiwum, nr_czujnika, czas_odczytu, temp) values (1, 12, '2025-01-01', 1)");
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nr_centralki) values (1, 12, 15)");
    sql("insert into zdarzenia (data_zdarzenia, id_zdarzenia, opis, nr_usera) values ('2025-01-01', 6, 'x', 6)");
    sql("insert into czujnikiwgrupie (nr_grupy, nr_czujnika) values (4, 1)");
    for (Numeracja n : {Numeracja::Czujniki, Numeracja::Centralki, Numeracja::Uzytkownicy, Numeracja::GrupyCzujnikow})
        dm_->IBDatabase1.wykonajBezposrednio(QStringLiteral("drop sequence ") + SekwencjaNumerow(n));
    sql("update my_strings set value_str = '37' where value_name = 'DB_VERSION'");

    SprawdzPoprawnoscBazyNowa(dm_->IBDatabase1);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('\n').toStdString();
    EXPECT_EQ(WersjaBazy(dm_->IBDatabase1), WersjaSchematu);
    EXPECT_EQ(wiersze("select nr_czujnika from konfig_licznik"), QStringList{"1"});
    EXPECT_EQ(wiersze("select nr_czujnika from drzwi_radio"), QStringList{"1"});
    EXPECT_EQ(wiersze("select nr_czujnika from wylaczenia_plan_log"), QStringList{"1"});
    EXPECT_EQ(wiersze("select nr_czujnika from wystapienia_alarmow order by 1"), (QStringList{"0", "1"}));
    EXPECT_EQ(wiersze("select nr_czujnika from rejestr_pow order by 1"), (QStringList{"0", "1"}));
    // The calibration keeps its values; only the reference that is gone is no longer named.
    EXPECT_EQ(wiersze("select nazwa, nr_czujnika_wzorca from wzorcowanie order by data_wzorcowania"),
              (QStringList{"Wzorzec zniknął/0", "Wzorzec jest/2"}));
    EXPECT_EQ(wiersze("select nr_centralki from mozgcentralki"), QStringList{"1"});
    EXPECT_EQ(wiersze("select nr_centralki from gsm_centralek"), QStringList{"1"});
    EXPECT_EQ(wiersze("select nr_czujnika from strony order by 1"), (QStringList{"1", "5", "1000002"}));
    // History stays.
    EXPECT_EQ(wiersze("select nr_czujnika from odczyty_arch"), QStringList{"12"});
    // Seeded past every number found, the rows just removed aside.
    EXPECT_EQ(sekwencja(Numeracja::Czujniki), 12);
    EXPECT_EQ(sekwencja(Numeracja::Centralki), 15);
    EXPECT_EQ(sekwencja(Numeracja::Uzytkownicy), 6);
    EXPECT_EQ(sekwencja(Numeracja::GrupyCzujnikow), 4);
    EXPECT_EQ(czujnik("Nowy"), 13);
    EXPECT_EQ(centralka("Nowa"), 16);
}
}  // namespace
