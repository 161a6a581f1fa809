// The desktop page: tiles flow left to right in rows from 10, 10 and wrap by the window's width; a
// drag re-orders them (made with real mouse events); placing, finding and removing tiles; the chart
// frame below the tiles; the tile menu, renaming a sensor and the tiles' active state.

#include "stanowiskopulpitu.h"

#include "flagiodczytu.h"
#include "zapytanietekst.h"

#include <QLineEdit>

namespace {
struct PrzypadekUkladu {
    int szerokoscOkna;
    int wyglad;
    int kafli;
    QList<QPoint> miejsca;
};

class UkladKafli : public StanowiskoPulpitu, public ::testing::WithParamInterface<PrzypadekUkladu> {};
}  // namespace

TEST_P(UkladKafli, WierszeOdDziesieciuIZawijanie) {
    const PrzypadekUkladu p = GetParam();
    for (int i = 1; i <= p.kafli; ++i) czujnik(i, QStringLiteral("K%1").arg(i));
    TFMain& o = uruchom(p.szerokoscOkna);
    o.UstawWygladCzujnikow(p.wyglad);
    for (int i = 1; i <= p.kafli; ++i) o.DodajOknoCzujnika(i, 1, QStringLiteral("K%1").arg(i), 0, 0, false);
    EXPECT_EQ(miejsca(o), p.miejsca);
}

INSTANTIATE_TEST_SUITE_P(
    Szerokosci, UkladKafli,
    ::testing::Values(
        // 406 + 2 x 198 > 800 - 180: the fourth tile wraps.
        PrzypadekUkladu{800, 3, 4, {{10, 10}, {208, 10}, {406, 10}, {10, 240}}},
        PrzypadekUkladu{1200, 3, 6, {{10, 10}, {208, 10}, {406, 10}, {604, 10}, {802, 10}, {10, 240}}},
        PrzypadekUkladu{800, 4, 5, {{10, 10}, {176, 10}, {342, 10}, {10, 207}, {176, 207}}},
        PrzypadekUkladu{500, 5, 3, {{10, 10}, {144, 10}, {10, 176}}}));

TEST_F(StanowiskoPulpitu, PrzeciagniecieZmieniaKolejnoscWPotoku) {
    for (int i = 1; i <= 4; ++i) czujnik(i, QStringLiteral("K%1").arg(i));
    TFMain& o = uruchom(1200);
    for (int i = 1; i <= 4; ++i) o.DodajOknoCzujnika(i, 1, QStringLiteral("K%1").arg(i), 0, 0, false);
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    o.resize(1200, 700);
    ASSERT_EQ(kolejnosc(o), (QList<int>{1, 2, 3, 4}));
    const auto przeciagnij = [&](int nr, QPoint cel) {
        TOknoPodglad2* k = kafel(o, nr);
        const QPoint chwyt(60, 60);
        QTest::mousePress(k, Qt::LeftButton, {}, chwyt);
        QTest::mouseMove(k, chwyt + cel - k->pos());
        QTest::mouseRelease(k, Qt::LeftButton, {}, chwyt);
    };
    // The third tile dropped onto the first tile's cell lands just after it.
    przeciagnij(3, {15, 12});
    EXPECT_EQ(kolejnosc(o), (QList<int>{1, 3, 2, 4}));
    EXPECT_EQ(kafel(o, 3)->pos(), QPoint(208, 10));
    // Dropped into the left margin it lands before it.
    przeciagnij(4, {4, 12});
    EXPECT_EQ(kolejnosc(o), (QList<int>{4, 1, 3, 2}));
    EXPECT_EQ(kafel(o, 4)->pos(), QPoint(10, 10));
    // Dropped below every row: last, the others in their order of creation.
    przeciagnij(1, {300, 400});
    EXPECT_EQ(kolejnosc(o), (QList<int>{2, 3, 4, 1}));
    // A press without a move leaves the order as it is.
    przeciagnij(2, kafel(o, 2)->pos());
    EXPECT_EQ(kolejnosc(o), (QList<int>{2, 3, 4, 1}));
}

TEST_F(StanowiskoPulpitu, UmieszczanieIUsuwanieNumerujaKafleOdNowa) {
    for (int i = 1; i <= 4; ++i) czujnik(i, QStringLiteral("K%1").arg(i));
    TFMain& o = uruchom(1200);
    for (int i = 1; i <= 3; ++i) o.DodajOknoCzujnika(i, 1, QStringLiteral("K%1").arg(i), 0, 0, false);
    kafel(o, 1)->nrSortowanie = 3;
    kafel(o, 3)->nrSortowanie = 1;
    o.UlozOkna();
    ASSERT_EQ(kolejnosc(o), (QList<int>{3, 2, 1}));

    // A sensor chosen from the list ends last, wherever the page menu was opened, and the others are
    // numbered in their order of creation.
    OknaInnychCzesci::PokazListeCzujnikow = [](QString& nazwa, int& typ, bool tylkoAktywne, int centralka) {
        EXPECT_TRUE(tylkoAktywne);
        EXPECT_EQ(centralka, 0);
        nazwa = QStringLiteral("K4");
        typ = 1;
        return 4;
    };
    o.punkt = QPoint(15, 15);
    o.akcja(QString::fromUtf8("Umieść czujnik"))->trigger();
    EXPECT_EQ(kolejnosc(o), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(AutomatycznyOdczytRejestracji);
    // Placing it again places nothing.
    o.DodajOknoCzujnika(4, 1, QStringLiteral("K4"), 0, 0, false);
    o.DodajOknoCzujnika(0, 1, QStringLiteral("zero"), 0, 0, false);
    EXPECT_EQ(o.listaOkien.size(), 4);
    // A cancelled list places nothing.
    OknaInnychCzesci::PokazListeCzujnikow = [](QString&, int&, bool, int) { return -1; };
    o.UmiescWybranyCzujnik(0, 0);
    EXPECT_EQ(o.listaOkien.size(), 4);

    // Removing renumbers the others in their order of creation and lays them out again.
    kafel(o, 1)->nrSortowanie = 4;
    kafel(o, 4)->nrSortowanie = 1;
    o.kafelMenu = kafel(o, 2);
    o.akcja(QString::fromUtf8("Usuń czujnik z pulpitu"))->trigger();
    EXPECT_EQ(kolejnosc(o), (QList<int>{1, 3, 4}));
    EXPECT_EQ(miejsca(o), (QList<QPoint>{{10, 10}, {208, 10}, {406, 10}}));
    EXPECT_EQ(wartosc("select count(*) from CZUJNIKI").toInt(), 4);
}

TEST_F(StanowiskoPulpitu, WszystkieAktywneCzujnikiIPierwszyWybrany) {
    czujnik(1, QStringLiteral("A"));
    czujnik(2, QStringLiteral("B"), 1, QStringLiteral("AKTYWNY = 0"));
    czujnik(3, QStringLiteral("C"));
    TFMain& o = uruchom(1200);
    o.UmiescNAPulpicieWszystkieCzujniki();
    EXPECT_EQ(kolejnosc(o), (QList<int>{1, 3}));
    EXPECT_TRUE(kafel(o, 1)->Wybrany());
    EXPECT_FALSE(kafel(o, 3)->Wybrany());
    // Sensors already there are not placed twice.
    o.UmiescNAPulpicieWszystkieCzujniki();
    EXPECT_EQ(o.listaOkien.size(), 2);
}

TEST_F(StanowiskoPulpitu, RamkaWykresuPodKafelkamiAlboNaCalejStronie) {
    for (int i = 1; i <= 3; ++i) czujnik(i, QStringLiteral("K%1").arg(i));
    TFMain& o = uruchom(1200);
    TFramepod* s = o.AktywnaStrona();
    s->resize(1000, 600);
    o.FrameWykres->setProperty("tag", 0);  // restored, as the chart's restore picture leaves it
    o.DodajOknoCzujnika(1, 1, QStringLiteral("K1"), 0, 0, false);
    // Lowest tile bottom 240: the frame starts 10 below it.
    EXPECT_EQ(o.FrameWykres->geometry(), QRect(10, 250, 980, 340));
    EXPECT_EQ(o.FrameWykres->property("tag").toInt(), 0);
    // A second row leaves less than 200 px: the frame covers the page.
    o.resize(520, 700);
    s->resize(1000, 600);
    o.DodajOknoCzujnika(2, 1, QStringLiteral("K2"), 0, 0, false);
    o.UstawRozmiarPodkladu();
    EXPECT_EQ(o.FrameWykres->property("tag").toInt(), 1);
    EXPECT_EQ(o.FrameWykres->geometry(), QRect(10, 10, 980, 590));
}

TEST_F(StanowiskoPulpitu, MenuKafelkaWedlugTypu) {
    czujnik(1, QStringLiteral("Licznik"), 29);
    czujnik(2, QStringLiteral("Radio"), 6);
    TFMain& o = uruchom();
    o.DodajOknoCzujnika(1, 29, QStringLiteral("Licznik"), 0, 0, false);
    o.DodajOknoCzujnika(2, 6, QStringLiteral("Radio"), 0, 0, false);
    o.PopupMenuCzujnikiPopup(kafel(o, 1));
    EXPECT_TRUE(o.akcja(QString::fromUtf8("Zmień nazwę"))->isVisible());
    EXPECT_FALSE(o.akcja("Konfiguruj czujnik")->isVisible());
    EXPECT_FALSE(o.akcja(QString::fromUtf8("Postęp rejestracji"))->isVisible());
    o.PopupMenuCzujnikiPopup(kafel(o, 2));
    EXPECT_FALSE(o.akcja(QString::fromUtf8("Zmień nazwę"))->isVisible());
    EXPECT_TRUE(o.akcja("Konfiguruj czujnik")->isVisible());
    EXPECT_TRUE(o.akcja(QString::fromUtf8("Postęp rejestracji"))->isVisible());
}

TEST_F(StanowiskoPulpitu, ZmianaNazwyZapisujeAlboZostawiaStaraIMowiDlaczego) {
    // The database refuses one name, as a failing write would.
    DMbazy->IBDatabase1.wykonajBezposrednio(
        QStringLiteral("alter table CZUJNIKI add constraint CHK_TEST_NAZWA check (NAZWA <> 'Zakazana')"));
    czujnik(1, QStringLiteral("Licznik"), 29);
    TFMain& o = uruchom();
    o.DodajOknoCzujnika(1, 29, QStringLiteral("Licznik"), 0, 0, false);
    QString odpowiedz;
    QString pytanie;
    UstawHakDialogow([&](QDialog& d) {
        auto* t = qobject_cast<Tfwybortekstu*>(&d);
        if (!t) return int(QDialog::Rejected);
        pytanie = t->windowTitle() + "|" + t->Edit1->text();
        t->Edit1->setText(odpowiedz);
        return int(QDialog::Accepted);
    });
    o.kafelMenu = kafel(o, 1);

    // An empty answer changes nothing.
    odpowiedz.clear();
    o.Zmienazw1Click();
    EXPECT_EQ(pytanie, QString::fromUtf8("Podaj nazwę czujnika|Licznik"));
    EXPECT_EQ(kafel(o, 1)->NazwaCzujnika(), "Licznik");
    EXPECT_EQ(wartosc("select NAZWA from CZUJNIKI where NR_CZUJNIKA = 1").toString(), "Licznik");

    odpowiedz = QString::fromUtf8("Wodomierz główny");
    o.Zmienazw1Click();
    EXPECT_EQ(kafel(o, 1)->NazwaCzujnika(), QString::fromUtf8("Wodomierz główny"));
    EXPECT_EQ(wartosc("select NAZWA from CZUJNIKI where NR_CZUJNIKA = 1").toString(),
              QString::fromUtf8("Wodomierz główny"));
    EXPECT_TRUE(informacje_.isEmpty());

    // A refused write keeps the old name on the tile and says so.
    odpowiedz = QStringLiteral("Zakazana");
    o.Zmienazw1Click();
    EXPECT_EQ(kafel(o, 1)->NazwaCzujnika(), QString::fromUtf8("Wodomierz główny"));
    ASSERT_EQ(informacje_.size(), 1);
    EXPECT_TRUE(informacje_[0].contains("nazwy")) << informacje_[0].toStdString();
}

TEST_F(StanowiskoPulpitu, AktywnoscKafliZBazyIOstrzezenie) {
    czujnik(1, QStringLiteral("A"));
    czujnik(2, QStringLiteral("B"));
    TFMain& o = uruchom();
    o.DodajOknoCzujnika(1, 1, QStringLiteral("A"), 0, 0, false);
    o.DodajOknoCzujnika(2, 1, QStringLiteral("B"), 0, 0, false);
    sql("update CZUJNIKI set AKTYWNY = 0 where NR_CZUJNIKA = 2");
    o.UstawAktywnosc();
    EXPECT_TRUE(kafel(o, 1)->Aktywny());
    EXPECT_FALSE(kafel(o, 2)->Aktywny());
    o.SprawdzAktywnoscCzujnika(1);
    EXPECT_TRUE(informacje_.isEmpty());
    o.SprawdzAktywnoscCzujnika(2);
    EXPECT_EQ(informacje_, QStringList{QString::fromUtf8("UWAGA! Wybrany czujnik jest nieaktywny. Aby włączyć czujnik "
                                                         "wybierz opcję \"Konfiguracja czujnika\"")});
}

TEST_F(StanowiskoPulpitu, CzujnikRadiowyNaPulpicieIKasowanieZrzutowFlash) {
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, AKTYWNY) values (1, 'Radio', 1, 1)");
    sql("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, AKTYWNY) values (2, 'Kabel', 0, 1)");
    czujnik(1, QStringLiteral("R5"), 6, QStringLiteral("PODLDOCENTRLI = 1, NR_CENTRALKI = 1, NR_W_CENTRALCE = 5"));
    czujnik(2, QStringLiteral("R12"), 6, QStringLiteral("PODLDOCENTRLI = 1, NR_CENTRALKI = 1, NR_W_CENTRALCE = 12"));
    czujnik(3, QStringLiteral("Z7"), 1, QStringLiteral("PODLDOCENTRLI = 1, NR_CENTRALKI = 2, NR_W_CENTRALCE = 7"));
    QDir().mkpath(plik("data"));
    // Dumps are named by controller and position; the cable sensor's name is not a radio dump.
    for (int n : {1000005, 1000012, 2000007}) zapisz(plik(QStringLiteral("data/flash%1.txt").arg(n)), "00 \r\n");
    TFMain& o = uruchom();  // the third stage deletes the radio sensors' dumps
    EXPECT_FALSE(QFile::exists(plik("data/flash1000005.txt")));
    EXPECT_FALSE(QFile::exists(plik("data/flash1000012.txt")));
    EXPECT_TRUE(QFile::exists(plik("data/flash2000007.txt")));

    o.DodajOknoCzujnika(2, 6, QStringLiteral("R12"), 0, 0, false);
    EXPECT_TRUE(o.JestCzujnikRadiowyNAPulp(12));
    EXPECT_FALSE(o.JestCzujnikRadiowyNAPulp(5));
    EXPECT_FALSE(o.JestCzujnikRadiowyNAPulp(99));
}
