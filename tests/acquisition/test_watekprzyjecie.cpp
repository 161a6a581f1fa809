// The polling thread handing its readings to the real intake: a simulated QVT sensor whose temperature
// crosses its upper limit gets its readings stored at the recording interval and one alarm row, with
// the times of the driven clock.

#include "czekanie.h"
#include "stanowiskoprzyjecia.h"

using devsim::RodzajPrzewodowy;
using devsim::UrzadzeniePrzewodowe;

namespace {
class WatekPrzyjecie : public StanowiskoPrzyjecia {
protected:
    OtoczeniePrzyjecia otoczenie() override {
        OtoczeniePrzyjecia o;
        o.sprawdzPowiadomienia = [this](const ArgumentyPowiadomien& a) { powiadomienia.push_back(a); };
        return o;
    }
    bool cykl(const QDateTime& czas) {
        Zegar::ustaw(czas);
        bool koniec = false;
        TMyThread::Uruchom(true, 1, 0, polaczenie(QStringLiteral("DATAnew.gdb")), *odbiorDb, *most, stan,
                           [&] { koniec = true; });
        czekajAz([&] { return koniec; }, 20000, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return koniec;
    }
    QStringList wiersze(const QString& tekst) {
        const QStringList w = WierszeZapytania(baza.przegladanie(), tekst);
        baza.przegladanie().commit();
        return w;
    }

    std::vector<ArgumentyPowiadomien> powiadomienia;
};
}  // namespace

TEST_F(WatekPrzyjecie, PrzekroczenieProguZapisujeOdczytyIWierszAlarmu) {
    model->dodaj(1, RodzajPrzewodowy::QVT);
    czujnik(1, 1, 1);
    sql("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -5, ALARM_T_MAX = 26, COILEREJESTRACJA = 2, "
        "CZAS_TRWANIA_ALARMU = 1, ALARM1 = 0, BLEDNY_ZAPIS = 0, OSTATNIA_T = 20 where NR_CZUJNIKA = 1");
    const QDateTime t0(QDate(2024, 6, 10), QTime(9, 0, 20));
    const int temperatury[] = {250, 255, 265, 270, 268, 250};  // tenths; the limit 26.0 is crossed at 09:02
    for (int i = 0; i < 6; ++i) {
        model->zmien(1, [&](UrzadzeniePrzewodowe& u) { u.slowa[0] = temperatury[i]; });
        ASSERT_TRUE(cykl(t0.addSecs(60 * i)));
    }
    // Reading rows every two minutes at the whole minute; the alarm row at the crossing and the
    // all-clear when it falls back, both at the reading's own time.
    EXPECT_EQ(wiersze("select czas_odczytu, temp from odczyty order by czas_odczytu"),
              (QStringList{"09:00:00/25", "09:02:00/26.5", "09:04:00/26.8"}));
    EXPECT_EQ(wiersze("select czas_alarmu, temp, transmisja from alarmy order by czas_alarmu"),
              (QStringList{"09:02:20/2/0", "09:05:20/0/0"}));
    EXPECT_EQ(wiersze("select alarm1, czas_zmiany_alarmu, nastepna_rejestracja from czujniki"),
              (QStringList{"0/09:05:20/09:06:00"}));
    // The alarm reached the engine one minute after the crossing, and its end was reported.
    ASSERT_GE(powiadomienia.size(), 2u);
    EXPECT_EQ(powiadomienia.front().czasOdczytu, t0.addSecs(180));
    EXPECT_EQ(powiadomienia.front().n.A1n, 2);
    EXPECT_EQ(powiadomienia.back().czasOdczytu, t0.addSecs(300));
    EXPECT_EQ(powiadomienia.back().n.A1n, 0);
}
