// The polling thread and the real intake through both changes of the clock in Warsaw, the clock driven
// minute by minute: in autumn (25.10.2026, 03:00 CEST -> 02:00 CET) the first pass's rows of the
// repeated hour stay, the second pass adds none into that series and says so once in RaportSystem.txt,
// an alarm delay ends after its real minutes and an all-clear in the second pass is recorded; in
// spring (29.03.2026, 02:00 CET -> 03:00 CEST) no reading is lost and the delay runs across the gap.

#include "czekanie.h"
#include "formatwyswietlania.h"
#include "kodowanie.h"
#include "stanowiskoprzyjecia.h"
#include "strefaczasu.h"

#include <cmath>

using devsim::UrzadzeniePrzewodowe;

namespace {
const QDate Jesien(2026, 10, 25), Wiosna(2026, 3, 29);

// A moment given by its UTC fields, as a local time.
QDateTime utc(const QDate& d, const QTime& t) {
    return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
}

class WatekZmianaCzasu : public StanowiskoPrzyjecia {
protected:
    void SetUp() override {
        strefa_ = std::make_unique<StrefaCzasu>("Europe/Warsaw");
        StanowiskoPrzyjecia::SetUp();
        if (HasFatalFailure()) return;
        model->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        czujnik(1, 1, 1);
        // Recorded every minute; alarm above -15 after 20 minutes.
        sql("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -30, ALARM_T_MAX = -15, COILEREJESTRACJA = 1, "
            "CZAS_TRWANIA_ALARMU = 20, ALARM1 = 0, BLEDNY_ZAPIS = 0, OSTATNIA_T = -18.5, NASTEPNA_REJESTRACJA = null "
            "where NR_CZUJNIKA = 1");
    }
    void TearDown() override {
        StanowiskoPrzyjecia::TearDown();
        strefa_.reset();
    }
    OtoczeniePrzyjecia otoczenie() override {
        OtoczeniePrzyjecia o;
        o.sprawdzPowiadomienia = [this](const ArgumentyPowiadomien& a) { powiadomienia.push_back(a); };
        return o;
    }
    // The program restarted: a new intake with nothing in memory.
    void restart() {
        odbiorDb.reset();
        przyjecie.reset();
        przyjecie = std::make_unique<PrzyjecieOdczytu>(*dm, *dm2, otoczenie());
        odbiorDb = std::make_unique<OdbiorPrzyjecia>(*przyjecie);
    }
    void temperatura(double t) {
        model->zmien(1, [t](UrzadzeniePrzewodowe& u) { u.slowa[0] = int16_t(std::lround(t * 10)); });
    }
    // One polling cycle at the given moment.
    void cykl(const QDateTime& czas) {
        Zegar::ustaw(czas);
        bool koniec = false;
        TMyThread::Uruchom(true, 1, 0, polaczenie(QStringLiteral("DATAnew.gdb")), *odbiorDb, *most, stan,
                           [&] { koniec = true; });
        ASSERT_TRUE(czekajAz([&] { return koniec; }, 20000, 10)) << czas.toString(Qt::ISODate).toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Cycles a minute apart from `od` up to `do_` (both included), with the temperature of each.
    void cykle(const QDateTime& od, const QDateTime& do_, const std::function<double(const QDateTime&)>& t) {
        for (QDateTime c = od; c <= do_; c = c.addSecs(60)) {
            temperatura(t(c));
            cykl(c);
            if (HasFatalFailure()) return;
        }
    }
    QStringList wiersze(const QString& tekst, const QString& format = QStringLiteral("hh:mm:ss")) {
        const QStringList w = WierszeZapytania(baza.przegladanie(), tekst, format);
        baza.przegladanie().commit();
        return w;
    }
    // The lines of RaportSystem.txt about sensor 1's readings left out, without their time stamps.
    QStringList pominiete() const {
        QFile f(sciezka(QStringLiteral("RaportSystem.txt")));
        QStringList w;
        if (!f.open(QIODevice::ReadOnly)) return w;
        for (const QString& l : Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            if (l.contains(QStringLiteral("Czujnik 1: nie zapisano"))) w << l.mid(l.indexOf(QStringLiteral("Czujnik")));
        return w;
    }
    // Reading rows as "wall minute/value", from the minute `od` to `do_` of one day.
    static QStringList minuty(const QDate& dzien, const QTime& od, const QTime& do_, const std::function<QString(const QTime&)>& v) {
        QStringList w;
        for (QTime m = od; m <= do_; m = m.addSecs(60)) w << dzien.toString(Qt::ISODate) + QLatin1Char(' ') + m.toString("hh:mm") + "/" + v(m);
        return w;
    }

    std::unique_ptr<StrefaCzasu> strefa_;
    std::vector<ArgumentyPowiadomien> powiadomienia;
};

TEST_F(WatekZmianaCzasu, RepeatedHourKeepsTheFirstPassAndTellsWhatTheSecondLeftOut) {
    // An all-clear recorded before the night: the latest row by wall time before the second pass.
    sql("insert into ALARMY (NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, TRANSMISJA, DRZWI) "
        "values (1, '2026-10-25 01:00:00', 0, 0, 0, 0)");
    const QDateTime start = utc(Jesien, QTime(0, 40, 42));        // 02:40:42 CEST
    const QDateTime ocieplenie = utc(Jesien, QTime(0, 50, 42));   // 02:50:42 CEST, above the limit
    const QDateTime ochlodzenie = utc(Jesien, QTime(1, 30, 42));  // 02:30:42 CET, back below
    const QDateTime znowu = utc(Jesien, QTime(1, 40, 42));        // 02:40:42 CET, above again
    const QDateTime koniec = utc(Jesien, QTime(2, 16, 42));       // 03:16:42 CET
    cykle(start, koniec, [&](const QDateTime& c) {
        return (c >= ocieplenie && c < ochlodzenie) || c >= znowu ? -10.0 : -18.5;
    });

    // The first pass's 02:40-02:59 and 03:00-03:16 after the hour; nothing of the second pass between.
    QStringList oczekiwane = minuty(Jesien, QTime(2, 40), QTime(2, 59), [](const QTime& m) {
        return m < QTime(2, 50) ? QStringLiteral("-18.5") : QStringLiteral("-10");
    });
    oczekiwane += minuty(Jesien, QTime(3, 0), QTime(3, 16), [](const QTime&) { return QStringLiteral("-10"); });
    EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty order by czas_odczytu", "yyyy-MM-dd hh:mm"), oczekiwane);
    const QString linia = QStringLiteral("Czujnik 1: nie zapisano 60 odczytów z %1 - %2: godzina powtórzona po zmianie "
                                         "czasu ma już zapisy sprzed zmiany")
                              .arg(FormatWyswietlania::dataCzas(QDateTime(Jesien, QTime(2, 0))),
                                   FormatWyswietlania::dataCzas(QDateTime(Jesien, QTime(2, 59))));
    EXPECT_EQ(pominiete(), QStringList{linia});

    // Every alarm row: the crossing of the first pass, the all-clear and the new crossing of the
    // second, which by wall time come before it. When the all-clear came, the latest earlier row by
    // wall time was the clear one of 01:00, yet the alarm was open.
    EXPECT_EQ(wiersze("select czas_alarmu, temp from alarmy order by czas_alarmu"),
              (QStringList{"01:00:00/0", "02:30:42/0", "02:40:42/2", "02:50:42/2"}));
    EXPECT_EQ(wiersze("select alarm1, czas_zmiany_alarmu from czujniki"), QStringList{"2/02:40:42"});
    // The engine heard each alarm 20 real minutes after its crossing: the first-pass one at 02:10:42
    // CET (not an hour later), the second-pass one at 03:00:42 CET (not at once), and the end between.
    // (Moments with their zone, e.g. "2026-10-25 02:10:42 CET".)
    const auto tekst = [](const QDateTime& t, int a) { return t.toString("yyyy-MM-dd hh:mm:ss t") + "/" + QString::number(a); };
    QStringList zmiany;
    int stan = 0;
    for (const ArgumentyPowiadomien& a : powiadomienia)
        if (a.n.A1n != stan) zmiany << tekst(a.czasOdczytu, stan = a.n.A1n);
    EXPECT_EQ(zmiany, (QStringList{tekst(ocieplenie.addSecs(20 * 60), 2), tekst(ochlodzenie, 0),
                                   tekst(znowu.addSecs(20 * 60), 2)}));
}

// The program restarted in the second pass (nothing in memory): rows stored at or after a reading's
// wall minute in the repeated hour are found in the database. A first pass cut short leaves the rest
// of the hour to the second pass, which then follows on in the series.
TEST_F(WatekZmianaCzasu, AfterARestartInTheRepeatedHourTheSeriesStaysInOrder) {
    const struct {
        const char* opis;
        QTime pierwszeOd, pierwszeDo;  // first pass (CEST), wall times
        QTime drugieOd, drugieDo;      // second pass (CET) and on, wall times
        QTime pominieteOd, pominieteDo;
        int ile;
    } przypadki[] = {
        {"pelne_pierwsze_przejscie", QTime(2, 45), QTime(2, 59), QTime(2, 50), QTime(3, 1), QTime(2, 50), QTime(2, 59), 10},
        {"pierwsze_przejscie_przerwane", QTime(2, 0), QTime(2, 5), QTime(2, 3), QTime(2, 8), QTime(2, 3), QTime(2, 5), 3},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        sql("delete from odczyty");
        sql("update czujniki set nastepna_rejestracja = null where nr_czujnika = 1");
        QFile::remove(sciezka(QStringLiteral("RaportSystem.txt")));
        restart();
        const auto cest = [](const QTime& t) { return utc(Jesien, t.addSecs(-2 * 3600 + 42)); };
        const auto cet = [](const QTime& t) { return utc(Jesien, t.addSecs(-3600 + 42)); };
        cykle(cest(p.pierwszeOd), cest(p.pierwszeDo), [](const QDateTime&) { return -18.5; });
        restart();
        cykle(cet(p.drugieOd), cet(p.drugieDo), [](const QDateTime&) { return -18.4; });
        if (HasFatalFailure()) return;

        QStringList oczekiwane = minuty(Jesien, p.pierwszeOd, p.pierwszeDo, [](const QTime&) { return QStringLiteral("-18.5"); });
        const QTime dalej = std::max(p.drugieOd, p.pominieteDo.addSecs(60));
        oczekiwane += minuty(Jesien, dalej, p.drugieDo, [](const QTime&) { return QStringLiteral("-18.4"); });
        EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty order by czas_odczytu", "yyyy-MM-dd hh:mm"), oczekiwane);
        EXPECT_EQ(pominiete(), QStringList{QStringLiteral("Czujnik 1: nie zapisano %1 odczytów z %2 - %3: godzina powtórzona "
                                                          "po zmianie czasu ma już zapisy sprzed zmiany")
                                               .arg(p.ile)
                                               .arg(FormatWyswietlania::dataCzas(QDateTime(Jesien, p.pominieteOd)),
                                                    FormatWyswietlania::dataCzas(QDateTime(Jesien, p.pominieteDo)))});
    }
}

TEST_F(WatekZmianaCzasu, SpringGapLosesNoReadingAndTheDelayRunsInRealMinutes) {
    sql("update CZUJNIKI set CZAS_TRWANIA_ALARMU = 10 where NR_CZUJNIKA = 1");
    const QDateTime start = utc(Wiosna, QTime(0, 50, 30));       // 01:50:30 CET
    const QDateTime ocieplenie = utc(Wiosna, QTime(0, 55, 30));  // 01:55:30 CET
    const QDateTime koniec = utc(Wiosna, QTime(1, 10, 30));      // 03:10:30 CEST
    cykle(start, koniec, [&](const QDateTime& c) { return c >= ocieplenie ? -10.0 : -18.5; });

    QStringList oczekiwane = minuty(Wiosna, QTime(1, 50), QTime(1, 59), [](const QTime& m) {
        return m < QTime(1, 55) ? QStringLiteral("-18.5") : QStringLiteral("-10");
    });
    oczekiwane += minuty(Wiosna, QTime(3, 0), QTime(3, 10), [](const QTime&) { return QStringLiteral("-10"); });
    EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty order by czas_odczytu", "yyyy-MM-dd hh:mm"), oczekiwane);
    EXPECT_EQ(wiersze("select czas_alarmu, temp from alarmy order by czas_alarmu"), QStringList{"01:55:30/2"});
    // Ten real minutes after 01:55:30 CET is 03:05:30 CEST.
    const auto alarm = std::find_if(powiadomienia.begin(), powiadomienia.end(), [](const auto& a) { return a.n.A1n == 2; });
    ASSERT_NE(alarm, powiadomienia.end());
    EXPECT_EQ(alarm->czasOdczytu, utc(Wiosna, QTime(1, 5, 30)));
    EXPECT_EQ(pominiete(), QStringList());
}
}  // namespace
