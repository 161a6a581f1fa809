// The log of changed readings on a checked database: what a reader learns of the transactions other
// connections commit (inserts, updates that keep or move a reading, deletes, rollbacks), a transaction
// over very many sensors, a commit still under way at a look, the log kept to its length, and two
// writers of one sensor committing side by side.

#include "bazatestowa.h"
#include "zmianyodczytow.h"

using ZmianyOdczytow::Obserwator;

namespace {
QDateTime T(const char* hhmm) { return QDateTime(QDate(2026, 3, 10), QTime::fromString(QString::fromLatin1(hhmm), "hh:mm")); }

QStringList Opis(const Obserwator::Wynik& w) {
    QStringList s;
    if (w.wszystko) s << "wszystko";
    auto czas = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString("hh:mm"); };
    for (const auto& z : w.zmiany) s << czas(z.od) + "-" + czas(z.do_);
    return s;
}

class ZmianyOdczytowTest : public BazaTestowa {
protected:
    void SetUp() override {
        BazaTestowa::SetUp();
        kopiujSprawdzonaBaze();
        pisarz.otworz(polaczenie("DATAnew.gdb"));
        czytelnik.otworz(polaczenie("DATAnew.gdb"));
    }
    void TearDown() override {
        czytelnik.zamknij();
        pisarz.zamknij();
        BazaTestowa::TearDown();
    }
    // A statement in the writer's edit transaction, left open.
    void pisz(PolaczenieBazy& b, const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> par = {}) {
        ZapytanieBazy q(b.edycja(), sql);
        for (const auto& [n, w] : par) q.ustawParametr(n, w);
        q.wykonaj();
    }
    void odczyt(PolaczenieBazy& b, int nr, const char* czas) {
        pisz(b, "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (:n, :c, 5)", {{"n", nr}, {"c", T(czas)}});
    }
    PolaczenieBazy pisarz, czytelnik;
};
}  // namespace

TEST_F(ZmianyOdczytowTest, AReaderLearnsTheSpanEachCommittedTransactionChangedOfItsSensor) {
    odczyt(pisarz, 1, "08:00");
    pisarz.edycja().commit();
    Obserwator o(1);
    // The first look only marks where the reader stands.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
    const struct {
        const char* krok;
        std::function<void()> zapis;
        QStringList widziane;
    } kroki[] = {
        {"inserts out of order, and another sensor's",
         [&] {
             for (const char* c : {"10:00", "09:30", "10:20", "09:50"}) odczyt(pisarz, 1, c);
             odczyt(pisarz, 2, "06:00");
             pisarz.edycja().commit();
         },
         {"09:30-10:20"}},
        {"a value changed",
         [&] {
             pisz(pisarz, "update ODCZYTY set TEMP = 7 where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"c", T("09:50")}});
             pisarz.edycja().commit();
         },
         {"09:50-09:50"}},
        {"a reading moved, both times",
         [&] {
             pisz(pisarz, "update ODCZYTY set CZAS_ODCZYTU = :n where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"n", T("12:00")}, {"c", T("08:00")}});
             pisarz.edycja().commit();
         },
         {"08:00-12:00"}},
        {"deleted, in two transactions",
         [&] {
             pisz(pisarz, "delete from ODCZYTY where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"c", T("10:20")}});
             pisarz.edycja().commit();
             pisz(pisarz, "delete from ODCZYTY where NR_CZUJNIKA = 1 and CZAS_ODCZYTU = :c", {{"c", T("09:30")}});
             pisarz.edycja().commit();
         },
         {"10:20-10:20", "09:30-09:30"}},
        {"rolled back",
         [&] {
             odczyt(pisarz, 1, "13:00");
             pisarz.edycja().rollback();
         },
         {}},
        {"still open",
         [&] { odczyt(pisarz, 1, "14:00"); },
         {}},
        {"committed since the look before",
         [&] { pisarz.edycja().commit(); },
         {"14:00-14:00"}},
    };
    for (const auto& k : kroki) {
        k.zapis();
        EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), k.widziane) << k.krok;
    }
    // Nothing since: nothing is given twice.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList());
}

TEST_F(ZmianyOdczytowTest, ATransactionOverVeryManySensorsGivesTheRestOneSpanForEverySensor) {
    Obserwator pierwszy(1), ostatni(1000), inny(5000);
    for (Obserwator* o : {&pierwszy, &ostatni, &inny}) o->sprawdz(czytelnik.przegladanie());
    // 1000 sensors in one transaction, the first at 10:00, each next a minute later.
    pisarz.wykonajBezposrednio("execute block as declare n integer = 1; begin while (n <= 1000) do begin "
                               "insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) "
                               "values (:n, dateadd(:n - 1 minute to timestamp '2026-03-10 10:00'), 1); n = n + 1; end end");
    // Past the 900 sensors noted one by one (the first until 00:59 the next day), the span of all the
    // rest counts for every sensor.
    EXPECT_EQ(Opis(pierwszy.sprawdz(czytelnik.przegladanie())), (QStringList{"10:00-10:00", "01:00-02:39"}));
    EXPECT_EQ(Opis(ostatni.sprawdz(czytelnik.przegladanie())), QStringList{"01:00-02:39"});
    EXPECT_EQ(Opis(inny.sprawdz(czytelnik.przegladanie())), QStringList{"01:00-02:39"});
}

TEST_F(ZmianyOdczytowTest, ACommitThatEndsAfterALookBelowItsMarkIsGivenByTheNextLook) {
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    // A row numbered before the look whose transaction ends after it: a commit takes its number
    // before it ends.
    pisz(pisarz, "insert into ZMIANY_ODCZYTOW (ID, NR_CZUJNIKA, CZAS_OD, CZAS_DO) "
                 "values (gen_id(GEN_ZMIANY_ODCZYTOW, 1), 1, :a, :b)",
         {{"a", T("07:00")}, {"b", T("07:30")}});
    PolaczenieBazy trzeci;
    trzeci.otworz(polaczenie("DATAnew.gdb"));
    odczyt(trzeci, 1, "11:00");
    trzeci.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"11:00-11:00"});
    pisarz.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"07:00-07:30"});
    trzeci.zamknij();
}

TEST_F(ZmianyOdczytowTest, TheLogKeepsItsLengthAndAReaderItOutranTakesEverythingAgain) {
    Obserwator o(1);
    odczyt(pisarz, 1, "08:00");
    pisarz.edycja().commit();
    o.sprawdz(czytelnik.przegladanie());
    const qint64 pierwszy = wartosc(czytelnik, "select max(ID) from ZMIANY_ODCZYTOW").toLongLong();
    // The commit numbered ZachowaneZmiany above a row deletes it.
    czytelnik.wykonajBezposrednio(QStringLiteral("alter sequence GEN_ZMIANY_ODCZYTOW restart with %1")
                                      .arg(pierwszy + ZmianyOdczytow::ZachowaneZmiany - 1));
    odczyt(pisarz, 1, "09:00");
    pisarz.edycja().commit();
    czytelnik.przegladanie().commit();
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID = %1").arg(pierwszy)).toInt(), 0);
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID = %1")
                                     .arg(pierwszy + ZmianyOdczytow::ZachowaneZmiany))
                  .toInt(),
              1);
    // This reader's last look was that far back: what it has not seen may be gone.
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), (QStringList{"wszystko", "09:00-09:00"}));
    odczyt(pisarz, 1, "10:00");
    pisarz.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), QStringList{"10:00-10:00"});
}

TEST_F(ZmianyOdczytowTest, TwoWritersOfOneSensorCommitSideBySide) {
    // Rows old enough for both commits to delete one each.
    for (const char* c : {"06:00", "06:10"}) {
        odczyt(pisarz, 1, c);
        pisarz.edycja().commit();
    }
    const qint64 ostatni = wartosc(czytelnik, "select max(ID) from ZMIANY_ODCZYTOW").toLongLong();
    czytelnik.wykonajBezposrednio(QStringLiteral("alter sequence GEN_ZMIANY_ODCZYTOW restart with %1")
                                      .arg(ostatni - 2 + ZmianyOdczytow::ZachowaneZmiany));
    Obserwator o(1);
    o.sprawdz(czytelnik.przegladanie());
    PolaczenieBazy drugi;
    drugi.otworz(polaczenie("DATAnew.gdb"));
    // Both transactions (snapshot, waiting on a conflict) write readings of sensor 1 at once.
    odczyt(pisarz, 1, "10:00");
    odczyt(drugi, 1, "10:01");
    odczyt(pisarz, 1, "10:02");
    odczyt(drugi, 1, "10:03");
    pisarz.edycja().commit();
    drugi.edycja().commit();
    EXPECT_EQ(Opis(o.sprawdz(czytelnik.przegladanie())), (QStringList{"10:00-10:02", "10:01-10:03"}));
    czytelnik.przegladanie().commit();
    EXPECT_EQ(wartosc(czytelnik, "select count(*) from ODCZYTY where NR_CZUJNIKA = 1").toInt(), 6);
    EXPECT_EQ(wartosc(czytelnik, QStringLiteral("select count(*) from ZMIANY_ODCZYTOW where ID <= %1").arg(ostatni)).toInt(), 0);
    drugi.zamknij();
}
