// Automatic tile groups: "Grupuj" stores a group of the selected tiles, retrying its number when
// another workstation took it meanwhile; "Rozgrupuj" removes it with its members and plan rows; the
// buttons follow the selection; a placed tile learns its group again.

#include "stanowiskopulpitu.h"

#include "grupyautomatyczne.h"

#include <QToolButton>

namespace {
// These tests drive tile groups through the main window and check the result in both the database
// and the tiles. The fixture puts sensors K1 to K3 on page tiles, replaces the selection and
// refreshes the buttons, after which a test groups or ungroups by button click, by slot or by
// direct call. SQL counts then confirm the stored rows, while FNalezyDoGrupy, 0 for no group,
// confirms what each tile holds. One test works without the window and uses a second database
// connection to compete for a group number.
class Grupy : public StanowiskoPulpitu {
protected:
    TFMain& stanowisko() {
        for (int nr = 1; nr <= 3; ++nr) czujnik(nr, QStringLiteral("K%1").arg(nr));
        TFMain& o = uruchom(1200);
        for (int nr = 1; nr <= 3; ++nr) o.DodajOknoCzujnika(nr, 1, QStringLiteral("K%1").arg(nr), 0, 0, false);
        return o;
    }
    // Replaces the whole selection: a tile whose number is not in the list is deselected. The
    // buttons are recalculated once, after the last tile is set.
    void wybierz(TFMain& o, QList<int> numery) {
        for (TOknoPodglad2* k : o.listaOkien) k->setWybrany(numery.contains(k->nr_czujnika));
        o.UstawOpcjeGrupowania();
    }
    // isHidden reads the button's own hidden flag, so the answer does not depend on the window
    // being on screen. The name must match an existing button, since the pointer is used at once.
    static bool widac(const TFMain& o, const char* przycisk) {
        return !o.findChild<QToolButton*>(QLatin1String(przycisk))->isHidden();
    }
    QString polacz() const { return QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")); }
};
}  // namespace

// Hand-made groups count towards the next number: row 5 has AUTOMAT = 0, yet the new group becomes
// 6.
TEST_F(Grupy, GrupujTworzyGrupeOJedenWiekszaOdNajwiekszej) {
    TFMain& o = stanowisko();
    // A sensor group made by hand already holds number 5.
    sql("insert into GRUPY_CZUJNIKOW (NR_GRUPY, NAZWAGR, AUTOMAT) values (5, 'Ręczna', 0)");
    wybierz(o, {1});
    EXPECT_FALSE(widac(o, "btnGrupuj"));
    EXPECT_FALSE(widac(o, "btnRozgrupuj"));
    wybierz(o, {1, 3});
    EXPECT_TRUE(widac(o, "btnGrupuj"));
    EXPECT_FALSE(widac(o, "btnRozgrupuj"));

    o.findChild<QToolButton*>(QStringLiteral("btnGrupuj"))->click();
    EXPECT_EQ(wartosc("select NAZWAGR from GRUPY_CZUJNIKOW where NR_GRUPY = 6 and AUTOMAT = 1 and ROBIC_RAP = 0").toString(),
              QStringLiteral("Grupa 6"));
    EXPECT_EQ(wartosc("select count(*) from CZUJNIKIWGRUPIE where NR_GRUPY = 6 and NR_CZUJNIKA in (1, 3)").toInt(), 2);
    EXPECT_EQ(kafel(o, 1)->FNalezyDoGrupy, 6);
    EXPECT_EQ(kafel(o, 2)->FNalezyDoGrupy, 0);
    EXPECT_EQ(kafel(o, 3)->FNalezyDoGrupy, 6);
    // The selection stays: a member is selected, so only "Rozgrupuj" shows.
    EXPECT_FALSE(widac(o, "btnGrupuj"));
    EXPECT_TRUE(widac(o, "btnRozgrupuj"));
    EXPECT_FALSE(o.CzyMoznaRobicGrupe());
}

TEST_F(Grupy, NumerZajetyPrzezInneStanowiskoJestPonawiany) {
    otworzBaze();
    PolaczenieBazy drugie;
    drugie.otworz(polacz());
    int proby = 0;
    // The callback runs once per attempt, with the number about to be stored. On the empty table
    // attempt one picks 1, which the second connection then takes; attempt two picks 2, finds the
    // callback idle and succeeds.
    const int n = GrupyAutomatyczne::Zapisz(DMbazy->IBDatabase1, {1, 2}, [&](int nr) {
        // The other workstation stores the same number first, after this one has read the largest.
        if (proby++ > 0) return;
        TransakcjaBazy t(drugie, TransakcjaBazy::Rodzaj::Edycja);
        ZapytanieBazy q(t, QStringLiteral("insert into GRUPY_CZUJNIKOW (NR_GRUPY, NAZWAGR, AUTOMAT) values (:NR, 'Obca', 1)"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.wykonaj();
        // The commit has to come before the callback returns, so that number 1 is already taken
        // when this attempt stores its group.
        t.commit();
    });
    EXPECT_EQ(proby, 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(wartosc("select NAZWAGR from GRUPY_CZUJNIKOW where NR_GRUPY = 1").toString(), QStringLiteral("Obca"));
    EXPECT_EQ(wartosc("select NAZWAGR from GRUPY_CZUJNIKOW where NR_GRUPY = 2").toString(), QStringLiteral("Grupa 2"));
    // The failed attempt left no member rows behind.
    EXPECT_EQ(wartosc("select count(*) from CZUJNIKIWGRUPIE where NR_GRUPY = 1").toInt(), 0);
    EXPECT_EQ(wartosc("select count(*) from CZUJNIKIWGRUPIE where NR_GRUPY = 2").toInt(), 2);
    drugie.zamknij();
}

TEST_F(Grupy, RozgrupujUsuwaGrupeCzlonkowIPlanWylaczen) {
    TFMain& o = stanowisko();
    wybierz(o, {1, 2});
    o.btnGrupujClick();
    wybierz(o, {3});
    // A mixed selection: K3 has no group and K1 belongs to group 1. One member is enough to offer
    // ungrouping, and K2 loses its group too although it is not selected.
    wybierz(o, {3, 1});
    ASSERT_EQ(kafel(o, 1)->FNalezyDoGrupy, 1);
    sql("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY) values (1, 1, 1)");
    // Plan rows of another group must survive, so the count after ungrouping is 1, not 0.
    sql("insert into PLAN_WYL_AL (NR_WEW, ID_GRUPY, AKTYWNY) values (2, 7, 1)");
    EXPECT_TRUE(widac(o, "btnRozgrupuj"));
    o.findChild<QToolButton*>(QStringLiteral("btnRozgrupuj"))->click();
    EXPECT_EQ(wartosc("select count(*) from GRUPY_CZUJNIKOW").toInt(), 0);
    EXPECT_EQ(wartosc("select count(*) from CZUJNIKIWGRUPIE").toInt(), 0);
    EXPECT_EQ(wartosc("select count(*) from PLAN_WYL_AL").toInt(), 1);
    for (int nr : {1, 2, 3}) EXPECT_EQ(kafel(o, nr)->FNalezyDoGrupy, 0) << nr;
    EXPECT_FALSE(widac(o, "btnRozgrupuj"));
    EXPECT_TRUE(widac(o, "btnGrupuj"));
    // A new group takes a number no group had, and inherits no plan.
    o.btnGrupujClick();
    // The group table is empty here, so the largest stored number plus one would give 1 again.
    EXPECT_EQ(kafel(o, 1)->FNalezyDoGrupy, 2);
    EXPECT_EQ(wartosc("select count(*) from PLAN_WYL_AL where ID_GRUPY in (1, 2)").toInt(), 0);
}

TEST_F(Grupy, RozgrupujUsuwaGrupyWszystkichZaznaczonych) {
    TFMain& o = stanowisko();
    czujnik(4, QStringLiteral("K4"));
    o.DodajOknoCzujnika(4, 1, QStringLiteral("K4"), 0, 0, false);
    wybierz(o, {1, 2});
    o.DodajGrupe();
    wybierz(o, {3, 4});
    o.DodajGrupe();
    // The selection spans groups 1 and 2, and a single call removes both.
    wybierz(o, {1, 2, 3, 4});
    o.Rozgrupuj();
    EXPECT_EQ(wartosc("select count(*) from GRUPY_CZUJNIKOW").toInt(), 0);
    for (int nr : {1, 2, 3, 4}) EXPECT_EQ(kafel(o, nr)->FNalezyDoGrupy, 0) << nr;
}

TEST_F(Grupy, UmieszczonyKafelPamietaGrupeIZaznaczaJaCala) {
    TFMain& o = stanowisko();
    wybierz(o, {2, 3});
    o.DodajGrupe();
    o.UsunOknoCzujnika(kafel(o, 3));
    o.DodajOknoCzujnika(3, 1, QStringLiteral("K3"), 0, 0, false);
    // No group number was passed when the tile was placed again, so the 1 comes from the stored
    // membership.
    EXPECT_EQ(kafel(o, 3)->FNalezyDoGrupy, 1);
    o.ZaznaczGrupe(1);
    EXPECT_FALSE(kafel(o, 1)->Wybrany());
    EXPECT_TRUE(kafel(o, 2)->Wybrany());
    // K2 was still selected from before, so the new K3 tile is the one that shows the whole group
    // being selected.
    EXPECT_TRUE(kafel(o, 3)->Wybrany());
}
