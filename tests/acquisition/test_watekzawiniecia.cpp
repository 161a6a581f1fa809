// The polling thread's page downloads of the families whose pages belong to one radio sensor, with
// the simulator: a ZigBit sensor's current page and its completed page stored and its counter
// wrapped at the top of its memory (511 to 0), and a radio sensor's counter wrapped at 65535.

#include "stanowiskoprzepytywania.h"

#include "flagiodczytu.h"
#include "modelradio.h"
#include "modelzigbit.h"
#include "stronywatku.h"
#include "wierszebazy.h"
#include "zapisystron.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int AdresZigBit = 8, AdresRadio = 2;
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

// A ZigBit page block as the controller sends it after the sensor number (`przesuniecie` 2 for the
// flash header, whose block starts with the page number) or after the sensor and page numbers (0):
// page kind 0, the first slot's time, the interval and the slots (tenths, humidity).
QByteArray BlokZigBit(int przesuniecie, const QDateTime& od, int interwal, const std::vector<std::pair<int, int>>& probki,
                      int dlugosc) {
    QByteArray b(dlugosc, '\0');
    const auto u = [&](int i, int v) { b[przesuniecie + i] = char(uint8_t(v)); };
    u(12, od.date().year() - 2000);
    u(13, od.date().month());
    u(14, od.date().day());
    u(15, od.time().hour());
    u(16, od.time().minute());
    u(17, interwal);
    int o = 18;
    for (const auto& [t, h] : probki) {
        u(o, uint16_t(t) >> 8);
        u(o + 1, t & 0xFF);
        u(o + 2, h);
        o += 3;
    }
    for (; o + 2 < dlugosc - przesuniecie && o < 18 + 48; o += 3) u(o, 0xFF), u(o + 1, 0xFF), u(o + 2, 0xFF);
    return b;
}

// A radio sensor's flash page in the older header format: the time of its only sample, humidity,
// temperature in tenths and the page number.
QByteArray StronaRadio(const QDateTime& c, int wilg, int16_t temp, int nr) {
    QByteArray p(512, '\0');
    const int b[] = {c.time().hour(), c.date().day(), c.date().month(), c.date().year() - 2000, c.time().minute(),
                     wilg, uint16_t(temp) & 0xFF, uint16_t(temp) >> 8, nr >> 8, nr & 0xFF};
    for (int i = 0; i < 10; ++i) p[i] = char(uint8_t(b[i]));
    return p;
}

class WatekZawiniecia : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        UstawieniaStron().przerwaWymianyMs = 0;
        PrzerwaProbkiStron() = 0;
        AutomatycznyOdczytRejestracji = true;
        QDir(sciezka(".")).mkpath("data");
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
    QStringList odczyty() {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 1 order by 1"));
    }
    QStringList licznik() { return wiersze(QStringLiteral("select NR_STRONY, AKTUALNA_STRONA from CZUJNIKI")); }
    bool cykl() {
        stan.PierwszyOdczytPoUrucomieniu = false;
        return przebieg(true, 1, 0, 120000);
    }
    // ZigBit controller 3 with sensor 1 (type 21) at position 5, which writes page `strona` (its
    // header at 7:00) and holds the given data page with two samples from 6:00.
    void zigbit(int strona, int strona_danych) {
        auto zig = std::make_shared<devsim::ModelZigBit>();
        devsim::StanZigBit s;
        devsim::CzujnikZigBit c;
        c.wartosc = 225;
        c.wilgotnosc = 50;
        c.strona = uint16_t(strona);
        s.czujniki[5] = c;
        s.flash[5] = BlokZigBit(2, rano.addSecs(3600), 10, {{225, 50}}, 83);
        s.strony[{5, strona_danych}] = BlokZigBit(0, rano, 10, {{200, 50}, {210, 50}}, 81);
        zig->dodaj(AdresZigBit, s);
        sim.ustawModel(zig);
        centralka(3, 8, AdresZigBit);
        czujnik(1, 21, 0, 3, 5);
    }
};

}  // namespace

TEST_F(WatekZawiniecia, ZigBitCurrentAndTopPageStoredAndTheCounterWrapsToZero) {
    zigbit(2, 511);  // the sensor writes page 2 now, after its memory wrapped
    sql(QStringLiteral("update CZUJNIKI set NR_STRONY = 511, AKTUALNA_STRONA = 1"));

    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(), (QStringList{"06:00/20", "06:10/21", "07:00/22.5"}));
    EXPECT_EQ(licznik(), QStringList{"0/2"});
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO from STRONY order by 2")),
              (QStringList{"3000005/-1/07:00/07:00", "3000005/511/06:00/06:10"}));
}

TEST_F(WatekZawiniecia, RadioCounterWrapsFromTheTopPageToZero) {
    auto radio = std::make_shared<devsim::ModelRadio>();
    devsim::StanRadio s;
    s.flash[1] = StronaRadio(rano.addSecs(3600), 50, 215, 2);
    s.strony[{1, 65535}] = StronaRadio(rano, 50, 100, 65535);
    radio->dodaj(AdresRadio, s);
    sim.ustawModel(radio);
    centralka(1, 1, AdresRadio);
    czujnik(1, 5, 0, 1, 1);
    sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 1, JEDN_TEMP = 0, NR_STRONY = 65535, AKTUALNA_STRONA = 1"));
    // The sensor's memory is known already (its header row exists).
    sql(QStringLiteral("insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO) values (1000001, -1, "
                       "'2024-06-10 05:00:00', '2024-06-10 05:00:00')"));

    ASSERT_TRUE(cykl());
    EXPECT_EQ(odczyty(), (QStringList{"06:00/10", "07:00/21.5"}));
    EXPECT_EQ(licznik(), QStringList{"0/2"});
}

TEST_F(WatekZawiniecia, AStoreFailingThreeCyclesAppendsItsDataPageOnceWhenItGoesIn) {
    struct {
        const char* rodzina;
        qint64 klucz;
    } const przypadki[] = {{"radio", 1000001}, {"ZigBit", 3000005}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.rodzina);
        if (p.klucz == 1000001) {
            auto radio = std::make_shared<devsim::ModelRadio>();
            devsim::StanRadio s;
            s.flash[1] = StronaRadio(rano.addSecs(3600), 50, 215, 5);
            s.strony[{1, 4}] = StronaRadio(rano, 50, 100, 4);
            radio->dodaj(AdresRadio, s);
            sim.ustawModel(radio);
            centralka(1, 1, AdresRadio);
            czujnik(1, 5, 0, 1, 1);
            sql(QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 1, JEDN_TEMP = 0, NR_STRONY = 4, "
                               "AKTUALNA_STRONA = 5"));
            sql(QStringLiteral("insert into STRONY (NR_CZUJNIKA, NR_STRONY, CZAS_OD, CZAS_DO) values (1000001, -1, "
                               "'2024-06-10 05:00:00', '2024-06-10 05:00:00')"));
        } else {
            zigbit(3, 1);
            sql(QStringLiteral("update CZUJNIKI set NR_STRONY = 1, AKTUALNA_STRONA = 3"));
        }
        // Every commit that would hold the data page's first sample fails, three cycles in a row.
        sql(QStringLiteral("create table BLOKADA (X integer)"));
        sql(QStringLiteral("insert into BLOKADA values (1)"));
        sql(QStringLiteral("create exception BLOKADA_ZATWIERDZENIA 'blokada'"));
        sql(QStringLiteral("create trigger NIE_ZATWIERDZAJ on transaction commit as begin "
                           "if (exists(select 1 from BLOKADA) and exists(select 1 from ODCZYTY where "
                           "CZAS_ODCZYTU = '2024-06-10 06:00:00')) then exception BLOKADA_ZATWIERDZENIA; end"));
        const QString plik = sciezka(QStringLiteral("data/%1.txt").arg(p.klucz));
        const auto stron = [&] {
            QFile f(plik);
            if (!f.open(QIODevice::ReadOnly)) return 0;
            int n = 0;
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.trimmed().size() > 0) ++n;
            return n;
        };
        const QStringList przed = licznik();
        for (int c = 0; c < 3; ++c) ASSERT_TRUE(cykl());
        EXPECT_EQ(licznik(), przed);
        EXPECT_EQ(stron(), 0);

        sql(QStringLiteral("delete from BLOKADA"));
        ASSERT_TRUE(cykl());
        EXPECT_NE(licznik(), przed);
        EXPECT_EQ(odczyty().value(0), QStringLiteral("06:00/%1").arg(p.klucz == 1000001 ? 10 : 20));
        EXPECT_EQ(stron(), 1);

        sql(QStringLiteral("drop trigger NIE_ZATWIERDZAJ"));
        sql(QStringLiteral("drop exception BLOKADA_ZATWIERDZENIA"));
        sql(QStringLiteral("drop table BLOKADA"));
        for (const char* t : {"ODCZYTY", "ALARMY", "STRONY", "CZUJNIKI", "CENTRALKI", "DRZWI_RADIO"})
            sql(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
}
