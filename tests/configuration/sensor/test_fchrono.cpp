// Re-timing a radio sensor's recorded pages: the pages read back from the sensor's page file are laid
// back from the memory's reference time, stored in place of the readings and alarm rows from the
// chosen date, and their STRONY rows follow; a job that cannot replace what it deletes (a page
// missing or undecodable, no interval, no reference time, a failing statement) changes nothing.

#include "fchrono.h"
#include "folderprogramu.h"
#include "stanowiskokreatora.h"
#include "wspolne.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QPushButton>

namespace {

constexpr int Czujnik = 3;
constexpr int Klucz = 2000004;  // controller 2, position 4
const QDate Dzien(2024, 6, 10);
const QDateTime Start(Dzien, QTime(0, 0));

QDateTime Cz(int g, int m, QDate d = Dzien) { return QDateTime(d, QTime(g, m)); }

// The sensor's readings once its own pages 1 to 3 (6, 7 and 8 degrees) are chronologised: those
// before the date and the re-timed samples on the interval grid.
const QStringList OdczytyWlasnychStron{"23:01:00/99", "23:06:00/99", "07:36:00/6", "07:41:00/6",
                                       "07:46:00/7", "07:51:00/8", "07:56:00/8"};

// A page file line: the data page answer with the page (old header format) at byte 10: the header
// sample and nine repeats of it, ten samples a minute apart.
QByteArray LiniaStrony(int nr, double temp, const QDateTime& naglowek) {
    QByteArray l(540, '\0');
    auto b = [&l](int i, int v) { l[10 + i] = char(v); };
    const int t = int(std::lround(temp * 10));
    b(0, naglowek.time().hour());
    b(1, naglowek.date().day());
    b(2, naglowek.date().month());
    b(3, naglowek.date().year() - 2000);
    b(4, naglowek.time().minute());
    b(5, 45);
    b(6, t & 0xFF);
    b(7, (t >> 8) & 0xFF);
    b(8, nr >> 8);
    b(9, nr & 0xFF);
    b(10, 0x09);
    return l;
}

class Chronologizacja : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, podldocentrli, nr_centralki, nr_w_centralce, "
            "coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, jedn_temp, ofsettemp, "
            "ofsetwilg) values (3, 'Mroźnia', 5, 1, 2, 4, 5, 1, 0, 22.5, 0, 0, 0, 0)");
        // The memory's reference time and the pages as the download registered them: page 1 is the
        // newest begun before the chosen day.
        sql("insert into strony (nr_czujnika, nr_strony, czas_od) values (:k, -1, :t)",
            {{"k", Klucz}, {"t", Cz(8, 0)}});
        for (int p = 1; p <= 3; ++p)
            sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do) values (:k, :p, :od, :do)",
                {{"k", Klucz}, {"p", p}, {"od", Cz(p == 1 ? 23 : 0, 10 * p, p == 1 ? Dzien.addDays(-1) : Dzien)},
                 {"do", Cz(p == 1 ? 23 : 0, 10 * p + 9, p == 1 ? Dzien.addDays(-1) : Dzien)}});
        // Readings before the chosen date stay; those from it on are replaced.
        for (QDateTime c : {Cz(23, 1, Dzien.addDays(-1)), Cz(23, 6, Dzien.addDays(-1)), Cz(7, 11), Cz(7, 16)})
            sql("insert into odczyty (nr_czujnika, czas_odczytu, temp, wilgotnosc) values (3, :c, 99, 50)",
                {{"c", c}});
        for (QDateTime c : {Cz(22, 0, Dzien.addDays(-1)), Cz(7, 12)})
            sql("insert into alarmy (nr_czujnika, czas_alarmu, temp, wilgotnosc, transmisja, drzwi) "
                "values (3, :c, 2, 0, 0, 0)",
                {{"c", c}});
        ASSERT_TRUE(QDir(sciezka(QString())).mkpath(QStringLiteral("data")));
    }

    // The database and the page files as the set-up leaves them, for the next case of a table.
    void odNowa() {
        TearDown();
        QFile::remove(sciezka(QStringLiteral("DATAnew.gdb")));
        QDir(sciezka(QStringLiteral("data"))).removeRecursively();
        SetUp();
    }

    void plikStron(const QList<int>& strony) {
        QList<Linia> linie;
        for (int p : strony) linie << Linia{p, 20.0 + p, Cz(12, p, Dzien.addDays(-1))};
        plikStron(linie);
    }

    // The first sample time of page p as its STRONY row above registers it.
    static QDateTime poczatekWiersza(int p) { return Cz(p == 1 ? 23 : 0, 10 * p, p == 1 ? Dzien.addDays(-1) : Dzien); }

    // The file's lines, in order: each page with its temperature and header time.
    struct Linia {
        int strona;
        double temp;
        QDateTime naglowek;
    };
    void plikStron(const QList<Linia>& linie) {
        QFile f(sciezka(QStringLiteral("data/%1.txt").arg(Klucz)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const Linia& l : linie) f.write(BajtyNaHex(LiniaStrony(l.strona, l.temp, l.naglowek)).toLatin1() + "\r\n\r\n");
    }
    // Pages 1 to 3 as the sensor downloaded them (their headers give the times of their rows) at 6, 7
    // and 8 degrees, and the same pages of another sensor at 21 to 23 degrees with other times.
    static QList<Linia> wlasne() {
        QList<Linia> w;
        for (int p = 1; p <= 3; ++p) w << Linia{p, 5.0 + p, poczatekWiersza(p)};
        return w;
    }
    static QList<Linia> obce() {
        QList<Linia> w;
        for (int p = 1; p <= 3; ++p) w << Linia{p, 20.0 + p, Cz(12, p, Dzien.addDays(-3))};
        return w;
    }

    QStringList odczyty() {
        return wiersze(QStringLiteral("select czas_odczytu, temp from odczyty where nr_czujnika = 3 "
                                      "order by czas_odczytu"));
    }
    QStringList alarmy() {
        return wiersze(QStringLiteral("select czas_alarmu, temp from alarmy where nr_czujnika = 3 order by czas_alarmu"));
    }
    QStringList strony() {
        return wiersze(QStringLiteral("select nr_strony, czas_od, czas_do from strony where nr_czujnika = 2000004 "
                                      "order by nr_strony"));
    }
    QStringList stan() { return odczyty() + QStringList{"|"} + alarmy() + QStringList{"|"} + strony(); }
};

}  // namespace

TEST_F(Chronologizacja, StartInTheWindowReplacesTheReadingsFromTheChosenDayWithTheRetimedPages) {
    plikStron({1, 2, 3});
    UstawHakDialogow([](QDialog& d) {
        auto& okno = dynamic_cast<TfChrono&>(d);
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Chronologizacja"));
        okno.DataOd->setDate(Dzien);
        okno.ButtonStart->click();
        return okno.result();
    });
    PokazChronologizacje(Czujnik, 4, QDateTime(), QDateTime());
    UstawHakDialogow(nullptr);

    EXPECT_EQ(komunikaty_, QStringList{QStringLiteral("Chronologizacja zakończona sukcesem")});
    // Page 3 ends at the reference time, each older page ends on the minute the next one begins; the
    // samples before the first one on the interval grid of the newest page's oldest sample (7:51) are
    // not stored; the rest are stored every 5 minutes as the readings before the date continue.
    EXPECT_EQ(odczyty(), (QStringList{"23:01:00/99", "23:06:00/99", "07:36:00/21", "07:41:00/21", "07:46:00/22",
                                      "07:51:00/23", "07:56:00/23"}));
    // Page 3 (23 degrees) is above the limit from its first sample; the rows from the date were dropped.
    EXPECT_EQ(alarmy(), (QStringList{"22:00:00/2", "07:51:00/2"}));
    EXPECT_EQ(strony(), (QStringList{"-1/08:00:00/", "1/07:33:00/07:42:00", "2/07:42:00/07:51:00",
                                     "3/07:51:00/08:00:00"}));
}

TEST_F(Chronologizacja, RefusedJobsChangeNothing) {
    struct Przypadek {
        const char* opis;
        QList<int> strony;
        std::function<void()> przygotuj;
        WynikChronologizacji wynik;
    };
    const std::vector<Przypadek> przypadki{
        {"a page missing between the first and the newest", {1, 3}, {}, WynikChronologizacji::BrakKompletnychDanych},
        {"the first page missing", {2, 3}, {}, WynikChronologizacji::BrakKompletnychDanych},
        {"no page file", {}, {}, WynikChronologizacji::BrakKompletnychDanych},
        {"interval 0",
         {1, 2, 3},
         [this] { sql("update czujniki set coilerejestracja = 0 where nr_czujnika = 3"); },
         WynikChronologizacji::BrakOdstepu},
        {"no reference time yet",
         {1, 2, 3},
         [this] { sql("update strony set czas_od = null where nr_czujnika = 2000004 and nr_strony = -1"); },
         WynikChronologizacji::BrakCzasuOdniesienia},
        {"a page that does not decode: the reference time (8:00) is ahead of the clock, so the newest "
         "page's header would lie after now",
         {1, 2, 3},
         [] { Zegar::ustaw(Cz(7, 0)); },
         WynikChronologizacji::BrakKompletnychDanych},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        odNowa();
        plikStron(p.strony);
        if (p.przygotuj) p.przygotuj();
        const QStringList przed = stan();
        EXPECT_EQ(Chronologizuj(dm_->IBDatabase1, Czujnik, Start), p.wynik);
        EXPECT_EQ(stan(), przed);
    }
}

TEST_F(Chronologizacja, TheWindowNamesAnIncompleteJob) {
    plikStron({1, 3});
    const QStringList przed = stan();
    UstawHakDialogow([](QDialog& d) {
        auto& okno = dynamic_cast<TfChrono&>(d);
        okno.DataOd->setDate(Dzien);
        okno.ButtonStart->click();
        return okno.result();
    });
    PokazChronologizacje(Czujnik, 4, QDateTime(), QDateTime());
    UstawHakDialogow(nullptr);
    EXPECT_EQ(komunikaty_, QStringList{QStringLiteral("Nie można dokonać chronologizacji - brak kompletnych danych")});
    EXPECT_EQ(stan(), przed);
}

TEST_F(Chronologizacja, AStatementFailingHalfwayRollsBackTheDeletesAndEveryPage) {
    plikStron({1, 2, 3});
    // The oldest page is stored last: its STRONY row is refused after everything else has run.
    dm_->IBDatabase1.wykonajBezposrednio(QStringLiteral("create exception BLAD_STRONY 'odmowa'"));
    dm_->IBDatabase1.wykonajBezposrednio(
        QStringLiteral("create trigger strony_odmowa for strony before insert as begin "
                       "if (new.nr_strony = 1) then exception BLAD_STRONY; end"));
    const QStringList przed = stan();
    EXPECT_EQ(Chronologizuj(dm_->IBDatabase1, Czujnik, Start), WynikChronologizacji::BladZapisu);
    EXPECT_EQ(stan(), przed);
}

// A page file that holds another sensor's lines under the same key besides this sensor's own: of two
// copies of a page the one whose own times are those of the sensor's row is stored, wherever it
// stands in the file.
TEST_F(Chronologizacja, OfTwoCopiesOfAPageTheOneItsRowDescribesIsStored) {
    const struct {
        const char* opis;
        QList<Linia> linie;
    } przypadki[] = {{"another sensor's lines first", obce() + wlasne()},
                     {"another sensor's lines last", wlasne() + obce()},
                     {"the pages interleaved, one downloaded twice",
                      {obce()[0], wlasne()[0], obce()[1], wlasne()[1], wlasne()[1], wlasne()[2], obce()[2]}}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        odNowa();
        plikStron(p.linie);
        EXPECT_EQ(Chronologizuj(dm_->IBDatabase1, Czujnik, Start), WynikChronologizacji::Sukces);
        // The same samples and times as from a file of the sensor's own pages alone (6, 7, 8 degrees),
        // below the alarm limit, so the rows from the date are dropped and none is added.
        EXPECT_EQ(odczyty(), OdczytyWlasnychStron);
        EXPECT_EQ(alarmy(), QStringList{"22:00:00/2"});
    }
}

// Pages that are not the sensor's own feed nothing: a page of the file without the sensor's row, a
// file under its key while it has no page rows, and copies of which none is the one its row describes.
TEST_F(Chronologizacja, PagesWithoutTheSensorsRowFeedNothing) {
    // Page 4 has no row: the pages stored are 1 to 3 and page 3 stays the newest.
    plikStron(wlasne() + QList<Linia>{{4, 30, Cz(1, 0)}});
    EXPECT_EQ(Chronologizuj(dm_->IBDatabase1, Czujnik, Start), WynikChronologizacji::Sukces);
    EXPECT_EQ(odczyty(), OdczytyWlasnychStron);
    EXPECT_EQ(strony(), (QStringList{"-1/08:00:00/", "1/07:33:00/07:42:00", "2/07:42:00/07:51:00",
                                     "3/07:51:00/08:00:00"}));

    const struct {
        const char* opis;
        QList<Linia> linie;
        const char* bezWierszy;  // STRONY rows of the sensor deleted first
    } przypadki[] = {
        {"a file planted under the key of a sensor without page rows", wlasne(), "nr_strony > 0"},
        {"two copies of page 2, neither the one its row describes",
         {wlasne()[0], obce()[1], Linia{2, 7, poczatekWiersza(2).addSecs(60)}, wlasne()[2]},
         nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        odNowa();
        if (p.bezWierszy)
            sql(QStringLiteral("delete from strony where nr_czujnika = 2000004 and %1").arg(QLatin1String(p.bezWierszy)));
        plikStron(p.linie);
        const QStringList przed = stan();
        EXPECT_EQ(Chronologizuj(dm_->IBDatabase1, Czujnik, Start), WynikChronologizacji::BrakKompletnychDanych);
        EXPECT_EQ(stan(), przed);
    }
}

// A radio sensor deleted with its pages takes its page files along; a new sensor at the same position
// downloads its own pages into a new file and chronologises them.
TEST_F(Chronologizacja, ADeletedSensorsPageFilesGoAndTheNextSensorAtItsPositionStoresItsOwnPages) {
    plikStron(obce());
    for (const QString& n : {QStringLiteral("flash%1.txt"), QStringLiteral("proc%1.txt")}) {
        QFile f(sciezka(QStringLiteral("data/") + n.arg(Klucz)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("00\r\n");
    }
    // Another controller's sensor at the same position keeps its file.
    QFile inny(sciezka(QStringLiteral("data/1000004.txt")));
    ASSERT_TRUE(inny.open(QIODevice::WriteOnly));
    inny.write("00\r\n");
    inny.close();

    dm_->KasujDaneCzujnika(Czujnik);
    dm_->usunCzujnik(Czujnik);
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from strony where nr_czujnika = 2000004")), QStringList{"0"});
    for (const char* n : {"data/2000004.txt", "data/flash2000004.txt", "data/proc2000004.txt"})
        EXPECT_FALSE(QFile::exists(sciezka(QLatin1String(n)))) << n;
    EXPECT_TRUE(QFile::exists(sciezka(QStringLiteral("data/1000004.txt"))));

    // Sensor 4 at controller 2, position 4, with its own pages registered as the download does.
    sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, podldocentrli, nr_centralki, nr_w_centralce, "
        "coilerejestracja, alarm_t_aktywny, alarm_t_min, alarm_t_max, alarm_h_aktywny, jedn_temp, ofsettemp, "
        "ofsetwilg) values (4, 'Nowa', 5, 1, 2, 4, 5, 1, 0, 22.5, 0, 0, 0, 0)");
    sql("insert into strony (nr_czujnika, nr_strony, czas_od) values (:k, -1, :t)", {{"k", Klucz}, {"t", Cz(8, 0)}});
    for (int p = 1; p <= 3; ++p)
        sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do) values (:k, :p, :od, :do)",
            {{"k", Klucz}, {"p", p}, {"od", poczatekWiersza(p)}, {"do", poczatekWiersza(p).addSecs(9 * 60)}});
    plikStron(wlasne());
    EXPECT_EQ(Chronologizuj(dm_->IBDatabase1, 4, Start), WynikChronologizacji::Sukces);
    EXPECT_EQ(wiersze(QStringLiteral("select czas_odczytu, temp from odczyty where nr_czujnika = 4 order by czas_odczytu")),
              (QStringList{"07:36:00/6", "07:41:00/6", "07:46:00/7", "07:51:00/8", "07:56:00/8"}));
}
