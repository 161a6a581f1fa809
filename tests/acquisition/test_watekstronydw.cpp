// The polling thread's page downloads of the three-channel data logger with the simulator: from the
// second cycle the page it fills and the completed page are stored with their alarm rows, its
// counter moves once the completed page is in, and at the top of its memory (page 128) wraps to 0.

#include "stanowiskoprzepytywania.h"

#include "flagiodczytu.h"
#include "stronywatku.h"
#include "wierszebazy.h"
#include "zapisystron.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int AdresDW = 4;
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

// A data logger page as it follows the answer's header: the first set's time (with seconds), the
// interval in seconds (high byte first), then 81 entries of three channels a set: temperature in
// tenths (low byte first) and humidity; -3000 marks an empty entry.
QByteArray StronaDW(const QDateTime& od, int interwalS, const std::vector<std::pair<int, int>>& wpisy) {
    QByteArray d(252, '\0');
    const auto b = [&](int i, int v) { d[i] = char(uint8_t(v)); };
    const int naglowek[] = {od.date().year() - 2000, od.date().month(), od.date().day(),
                            od.time().hour(),        od.time().minute(), od.time().second()};
    for (int i = 0; i < 6; ++i) b(i, naglowek[i]);
    b(6, interwalS >> 8);
    b(7, interwalS & 0xFF);
    for (int j = 0; j < 81; ++j) {
        const auto [t, h] = j < int(wpisy.size()) ? wpisy[size_t(j)] : std::pair<int, int>{-3000, 0};
        b(9 + 3 * j, uint16_t(t) & 0xFF);
        b(10 + 3 * j, uint16_t(t) >> 8);
        b(11 + 3 * j, h);
    }
    return d;
}

class WatekStronDW : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        UstawieniaStron().przerwaWymianyMs = 0;
        PrzerwaProbkiStron() = 0;
        AutomatycznyOdczytRejestracji = true;
        QDir(sciezka(".")).mkpath("data");
        model->dodaj(AdresDW, devsim::RodzajPrzewodowy::Rejestrator3K);
    }
    void TearDown() override {
        UstawieniaStron().przerwaWymianyMs = 100;
        PrzerwaProbkiStron() = 10;
        StanowiskoPrzepytywania::TearDown();
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("hh:mm"));
        tr.commit();
        return w;
    }
    bool cykl(bool pierwszy = false) {
        stan.PierwszyOdczytPoUrucomieniu = pierwszy;
        return przebieg(true, 1, 0, 120000);
    }
};

TEST_F(WatekStronDW, PagesStoredFromTheSecondCycleAndTheCounterWrapsAfterPage128) {
    struct {
        int ostatnia, poZapisie;
    } const przypadki[] = {
        {127, 128},  // the top page is a page of its own
        {128, 0},
    };
    centralka(1, 5, AdresDW);
    czujnik(1, 19, 0, 1, 1);
    czujnik(2, 19, 0, 1, 2);
    czujnik(3, 19, 0, 1, 3);
    // Channel 2 alarms above 25.0.
    sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -10, ALARM_T_MAX = 25, "
                       "ALARM_H_AKTYWNY = 0 where NR_CZUJNIKA = 2"));
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.ostatnia);
        for (const char* t : {"ODCZYTY", "ALARMY", "STRONY"}) sql(QStringLiteral("delete from %1").arg(t));
        for (const char* f : {"DW_1.txt", "DWAkt_1.txt"}) QFile::remove(sciezka(QStringLiteral("data/") + f));
        sql(QStringLiteral("update CZUJNIKI set NR_STRONY = %1, AKTUALNA_STRONA = %1").arg(p.ostatnia));
        const int biezaca = p.poZapisie;
        model->zmien(AdresDW, [&](devsim::UrzadzeniePrzewodowe& u) {
            u.strona = uint8_t(biezaca);
            u.stronyRejestratora.clear();
            // The completed page: three sets ten minutes apart, channel 2 above its limit in the second.
            u.stronyRejestratora[p.ostatnia] = StronaDW(rano, 600,
                                                        {{215, 40}, {240, 50}, {-52, 0}, {216, 41}, {262, 52},
                                                         {-51, 0}, {217, 42}, {245, 50}, {-50, 0}});
            u.stronyRejestratora[biezaca] = StronaDW(rano.addSecs(3600), 600, {{220, 45}, {230, 55}, {-40, 0}});
        });

        ASSERT_TRUE(cykl(true));
        EXPECT_TRUE(wiersze(QStringLiteral("select * from ODCZYTY")).isEmpty()) << "nothing in the first cycle";

        ASSERT_TRUE(cykl());
        EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP from ODCZYTY order by 2, 1")),
                  (QStringList{"1/06:00/21.5", "2/06:00/24", "3/06:00/-5.2", "1/06:10/21.6", "2/06:10/26.2",
                               "3/06:10/-5.1", "1/06:20/21.7", "2/06:20/24.5", "3/06:20/-5", "1/07:00/22",
                               "2/07:00/23", "3/07:00/-4"}));
        EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC from ALARMY order by 2")),
                  (QStringList{"2/06:10/2/0", "2/06:20/0/0"}));
        EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO from STRONY order by 2")),
                  (QStringList{"1/-1/07:00/07:00", QStringLiteral("1/%1/06:00/06:20").arg(p.ostatnia)}));
        EXPECT_EQ(wiersze(QStringLiteral("select distinct NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")),
                  (QStringList{QStringLiteral("%1/%1").arg(p.poZapisie)}));
        // Every current page read is kept, the completed page once decoded.
        for (const char* f : {"DW_1.txt", "DWAkt_1.txt"})
            EXPECT_TRUE(QFile::exists(sciezka(QStringLiteral("data/") + f))) << f;
    }
}

}  // namespace
