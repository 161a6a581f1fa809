// The page commands of the sensor dialog: a refresh restarts the download from the page before the
// chosen date under the sensor's page key, a counter step-back moves one page back; pages, counters
// and readings change together in one transaction, or not at all when a statement fails.

#include "stanowiskoczujnika.h"

#include "wybordatyrejestracji.h"

#include <QDateEdit>
#include <QTimeEdit>

namespace {

class StronyCzujnika : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        // The date picker answers with `data`.
        UstawHakDialogow([this](QDialog& d) {
            if (auto* w = qobject_cast<TFWybor2*>(&d)) {
                w->DateEdit1->setDate(data.date());
                w->DateTimePicker1->setTime(data.time());
                w->Button3->click();
            }
            return d.result();
        });
    }
    void strona(int klucz, int nr, const QDateTime& od) {
        sql("insert into strony (nr_czujnika, nr_strony, czas_od, czas_do, data_sciagniecia) values (:k, :n, :o, :d, :s)",
            {{"k", klucz}, {"n", nr}, {"o", od}, {"d", od.addSecs(3600)}, {"s", od}});
    }
    void odczyt(int nr, const QDateTime& t) {
        sql("insert into odczyty (nr_czujnika, czas_odczytu, temp) values (:n, :t, 4)", {{"n", nr}, {"t", t}});
    }
    QStringList strony() { return wiersze("select nr_czujnika, nr_strony from strony order by 1, 2"); }
    QStringList liczniki() {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(),
                                "select nr_czujnika, nr_strony, aktualna_strona, data_rej_w_centr from czujniki order by 1",
                                "yyyy-MM-dd hh:mm");
    }
    QStringList odczyty() {
        dm_->IBTransactionBrowse().commit();
        return WierszeZapytania(dm_->IBTransactionBrowse(),
                                "select nr_czujnika, czas_odczytu from odczyty order by 1, 2", "yyyy-MM-dd hh:mm");
    }

    QDateTime dzien(int d, int h = 0) const { return QDateTime(QDate(2024, 6, d), QTime(h, 0)); }
    QDateTime data{QDate(2024, 6, 5), QTime(12, 0)};
};

TEST_F(StronyCzujnika, OdswiezenieOmniblocaDzialaNaKluczuCentralkiIKanalu) {
    centralka(3, 12, 1);
    czujnik(5, 25, 3, 5);
    czujnik(6, 25, 3, 6);
    sql("update czujniki set aktualna_strona = 40, nr_strony = 40");
    for (int n = 1; n <= 4; ++n) strona(3000005, n, dzien(2 + n));  // pages from 3 to 6 June
    strona(3000005, -1, dzien(1));
    strona(3000006, 2, dzien(3));
    odczyt(5, dzien(5, 11));
    odczyt(5, dzien(5, 13));
    odczyt(6, dzien(5, 13));

    TFkonfigCzujnik& o = otworz(5);
    o.OdswiezRejestracje();
    EXPECT_EQ(komunikaty_, QStringList{"Rejestracje zostaną odświeżone"});
    // The page begun before 5 June 12:00 is page 3 (5 June 00:00): it is read again, with the later ones.
    EXPECT_EQ(strony(), (QStringList{"3000005/-1", "3000005/1", "3000005/2", "3000006/2"}));
    EXPECT_EQ(wiersze("select czas_od from strony where nr_strony = -1"), QStringList{"00:00:00"});
    // Every attached sensor of an Omnibloc restarts from that page.
    EXPECT_EQ(liczniki(), (QStringList{"5/3/40/2024-06-10 08:30", "6/3/40/2024-06-10 08:30"}));
    EXPECT_EQ(odczyty(), (QStringList{"5/2024-06-05 11:00", "6/2024-06-05 13:00"}));
}

TEST_F(StronyCzujnika, DataPrzedWszystkimiStronamiZaczynaOdZeraAlboOdNajmniejszejStronyRadiowej) {
    centralka(3, 8, 1);
    centralka(4, 1, 2);
    czujnik(5, 18, 3, 7);
    czujnik(6, 5, 4, 9);
    strona(7, 3, dzien(8));
    strona(9, 4, dzien(8));
    strona(9, 6, dzien(9));
    data = dzien(2);
    otworz(5).OdswiezRejestracje();
    otworz(6).OdswiezRejestracje();
    EXPECT_EQ(liczniki(), (QStringList{"5/0/0/2024-06-10 08:30", "6/4/0/2024-06-10 08:30"}));
    EXPECT_EQ(strony(), (QStringList{"7/-1", "9/-1"}));
}

TEST_F(StronyCzujnika, KasowanieLicznikaCofaOJednaStrone) {
    centralka(3, 2, 1);
    czujnik(5, 7, 3, 1);
    czujnik(6, 7, 3, 2);
    czujnik(7, 7, 0, 0);
    for (int n = 0; n <= 3; ++n) strona(3, n, dzien(2 + n));
    sql("update czujniki set aktualna_strona = 3 where nr_czujnika = 5");
    odczyt(5, dzien(9, 8));
    odczyt(5, dzien(10, 8));

    TFkonfigCzujnik& o = otworz(5);
    o.KasujLicznikRejestracji();
    EXPECT_EQ(komunikaty_.last(), "OK");
    EXPECT_EQ(strony(), (QStringList{"3/-1", "3/0", "3/1"}));
    // A Klempos controller's pages are all its sensors'.
    EXPECT_EQ(liczniki().mid(0, 2), (QStringList{"5/2/3/2024-06-10 08:30", "6/2/3/2024-06-10 08:30"}));
    EXPECT_EQ(odczyty(), QStringList{"5/2024-06-09 08:00"});

    // At page 0 the counter stays at 0 and every page of the key but the marker goes.
    sql("update czujniki set aktualna_strona = 0");
    o.KasujLicznikRejestracji();
    EXPECT_EQ(strony(), QStringList{"3/-1"});
    EXPECT_EQ(liczniki().value(0), "5/0/0/2024-06-10 08:30");
}

TEST_F(StronyCzujnika, NieudanaInstrukcjaNieZmieniaNiczego) {
    centralka(3, 12, 1);
    czujnik(5, 25, 3, 5);
    sql("update czujniki set aktualna_strona = 40, nr_strony = 40");
    for (int n = 1; n <= 4; ++n) strona(3000005, n, dzien(2 + n));
    odczyt(5, dzien(5, 13));
    // The last statement, the new marker row, fails.
    dm_->IBDatabase1.wykonajBezposrednio(
        "create trigger blokada_znacznika for strony before insert as begin "
        "if (new.nr_strony = -1) then new.czas_od = cast('nie data' as timestamp); end");
    const QStringList przed = strony() + liczniki() + odczyty();
    otworz(5).OdswiezRejestracje();
    EXPECT_EQ(komunikaty_, QStringList{"Nie udało się zapisać zmian w bazie danych"});
    EXPECT_EQ(strony() + liczniki() + odczyty(), przed);
}

TEST_F(StronyCzujnika, NowyCzujnikBezTypuNieZmieniaNiczego) {
    centralka(3, 12, 1);
    strona(3000005, 1, dzien(3));
    TFkonfigCzujnik& o = otworz(-1);
    o.OdswiezRejestracje();
    o.KasujLicznikRejestracji();
    EXPECT_EQ(komunikaty_, (QStringList{"Proszę wybrać typ urządzenia", "Proszę wybrać typ urządzenia"}));
    EXPECT_EQ(strony(), QStringList{"3000005/1"});
    EXPECT_TRUE(liczniki().isEmpty());
}

}  // namespace
