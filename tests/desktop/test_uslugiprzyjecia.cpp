// Services of the main window for the acquisition side: a recorder without internet access reported
// only after it stayed so for more than a minute, the download progress on every tile of the
// controller, a device's identity in its sensor row, and "Kasuj alarm" when the controller does not
// answer or is not there.

#include "stanowiskopulpitu.h"

#include "czekanie.h"
#include "dostepurzadzen.h"
#include "oknainnychczesci.h"
#include "uslugiakwizycji.h"

namespace {
class UslugiPrzyjecia : public StanowiskoPulpitu {
protected:
    void SetUp() override {
        StanowiskoPulpitu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        OknaInnychCzesci::PrzywrocDomyslne();
    }
    void TearDown() override {
        OknaInnychCzesci::PrzywrocDomyslne();
        StanowiskoPulpitu::TearDown();
    }
};
const std::tuple<int, int, int> Wpis{4, 0, 16};
}  // namespace

TEST_F(UslugiPrzyjecia, BrakInternetuDopieroPoMinucieIZnikaPrzyDostepie) {
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, AKTYWNY) values (4, 'Magazyn', 24, 1)");
    TFMain& o = uruchom();
    o.ZmienStatusLANCentrali(4, 0, 2);
    Zegar::przesun(40000);
    o.ZmienStatusLANCentrali(4, 0, 2);
    EXPECT_EQ(panel().count(Wpis), 0u);
    Zegar::przesun(40000);
    o.ZmienStatusLANCentrali(4, 0, 2);
    ASSERT_EQ(panel().count(Wpis), 1u);
    EXPECT_EQ(panel()[Wpis], QString::fromUtf8("Brak dostępu do internetu"));
    // Access back: the entry goes and the time is forgotten.
    o.ZmienStatusLANCentrali(4, 1, 2);
    EXPECT_EQ(panel().count(Wpis), 0u);
    o.ZmienStatusLANCentrali(4, 0, 2);
    Zegar::przesun(30000);
    o.ZmienStatusLANCentrali(4, 0, 2);
    EXPECT_EQ(panel().count(Wpis), 0u);
    // A recorder that sends no notifications is never reported.
    Zegar::przesun(60000);
    o.ZmienStatusLANCentrali(4, 0, 0);
    Zegar::przesun(61000);
    o.ZmienStatusLANCentrali(4, 0, 0);
    EXPECT_EQ(panel().count(Wpis), 0u);
}

TEST_F(UslugiPrzyjecia, PostepNaWszystkichKaflachCentralki) {
    for (int nr : {1, 2, 3}) czujnik(nr, QStringLiteral("K%1").arg(nr), 24, QStringLiteral("NR_CENTRALKI=4"));
    czujnik(5, QStringLiteral("Inny"), 24, QStringLiteral("NR_CENTRALKI=6"));
    czujnik(7, QStringLiteral("Luzny"));
    TFMain& o = uruchom();
    for (int nr : {1, 2, 3, 5, 7}) o.DodajOknoCzujnika(nr, 24, QString::number(nr), 0, 0, false);
    o.OdswiezPostepRejestracji(2, 500, 450);
    for (int nr : {1, 2, 3}) {
        EXPECT_EQ(kafel(o, nr)->FLicznikMax, 500) << nr;
        EXPECT_EQ(kafel(o, nr)->FLicznikAktualny, 450) << nr;
    }
    EXPECT_EQ(kafel(o, 5)->FLicznikMax, 0);
    EXPECT_EQ(kafel(o, 7)->FLicznikMax, 0);
    // A sensor without a tile shows nothing anywhere.
    o.OdswiezPostepRejestracji(99, 800, 10);
    EXPECT_EQ(kafel(o, 7)->FLicznikMax, 0);
}

TEST_F(UslugiPrzyjecia, TozsamoscUrzadzeniaWWierszuCzujnika) {
    czujnik(3, QStringLiteral("K3"));
    TFMain& o = uruchom();
    (void)o;
    int odswiezenia = 0;
    UslugiOkna::OdswiezListeCzujnikow = [&] { ++odswiezenia; };
    ZapiszDoBazyInfo(3, QStringLiteral("2025-11"), QStringLiteral("4.7"), QStringLiteral("SN123"), QStringLiteral("77"));
    EXPECT_EQ(wartosc("select DATA_PRODUKCJI || '|' || WERSJA_PROGRAMU || '|' || NUMER_SERYJNY || '|' || "
                      "NUMER_URZADZENIA from CZUJNIKI where NR_CZUJNIKA = 3")
                  .toString(),
              QStringLiteral("2025-11|4.7|SN123|77"));
    EXPECT_EQ(odswiezenia, 1);
}

// "Kasuj alarm" with its controller's port missing (the exchange fails) and with no controller at all:
// the box comes once the command has ended, with polling no longer held, and one command at a time.
TEST_F(UslugiPrzyjecia, KasujAlarmBezOdpowiedziPokazujeKomunikatPoWznowieniu) {
    oknotest::zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n[Porty]\r\nCOM3=/nie/ma/portu\r\n");
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, AKTYWNY) "
        "values (4, 'Ferox', 11, 2, 6, 5, 1)");
    czujnik(11, QStringLiteral("Regulator"), 11, QStringLiteral("NR_CENTRALKI=4"));
    czujnik(12, QStringLiteral("Bez centralki"), 11);
    TFMain& o = uruchom();
    QList<int> wstrzymaniaPrzyOknie;
    UstawHakOkien([&](RodzajOkna, const QString&, const QString& tekst) {
        informacje_ << tekst;
        wstrzymaniaPrzyOknie << DostepDoUrzadzen::Wstrzymania();
        return odpowiedz_;
    });
    for (int nr : {11, 12}) {
        SCOPED_TRACE(nr);
        informacje_.clear();
        wstrzymaniaPrzyOknie.clear();
        o.DodajOknoCzujnika(nr, 11, QString::number(nr), 0, 0, false);
        o.kafelMenu = kafel(o, nr);
        o.akcja("Kasuj alarm")->trigger();
        EXPECT_TRUE(o.wymieniaZUrzadzeniem());
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 1);
        // Refused while the first one runs: no second box.
        o.akcja("Kasuj alarm")->trigger();
        ASSERT_TRUE(czekajAz([&] { return !o.wymieniaZUrzadzeniem(); }, 30000));
        EXPECT_EQ(informacje_, QStringList{QString::fromUtf8("UWAGA! Brak komunkacji z centralką")});
        EXPECT_EQ(wstrzymaniaPrzyOknie, QList<int>{0}) << "the box stood inside the polling hold";
        EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    }
}
