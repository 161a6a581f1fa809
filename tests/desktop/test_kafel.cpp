// The live tile on its own: the texts its values give by unit and sensor type, the second channel,
// the stale reading, alarm and pre-alarm backgrounds and events, signal, battery, relays, download
// progress, the three looks, the parts of each sensor type, presses and drags, and the piece of page
// background it shows wherever it lies.

#include "aplikacja_testowa.h"

#include "obrazkikafelkow.h"
#include "oknopodglad2.h"
#include "transparentpanel.h"
#include "wspolne.h"
#include "zegar.h"

#include <QLocale>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <vector>
#include <memory>

namespace {
class Kafel : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
        strona = std::make_unique<QWidget>();
        strona->resize(900, 700);
        k = new TOknoPodglad2(strona.get());
        k->setWygladCzujnika(3);
        const ZestawObrazkowKafelka& z = ObrazkiWygladu(3);
        for (int i = 0; i < 6; ++i) {
            k->FtloStatus[i + 1] = z.tlo[i];
            k->FtloStatusDol[i + 1] = z.dol[i];
        }
        for (int i = 0; i < 5; ++i) {
            k->FzasiegiObr[i + 1] = z.zasieg[i];
            k->FBateriaObr[i + 1] = z.bateria[i];
        }
        k->SprawdzStstusAlarmowy();
        k->OnAlarm = [this](TOknoPodglad2*, bool a) { alarmy << a; };
        k->OnAlarmSygnalizuj = [this](TOknoPodglad2*) { ++sygnaly; };
    }
    void TearDown() override {
        strona.reset();
        Zegar::systemowy();
        QLocale::setDefault(QLocale::c());
    }
    // The picture row of the background now shown.
    int tlo() const { return k->FTlo.Tag; }

    std::unique_ptr<QWidget> strona;
    TOknoPodglad2* k = nullptr;
    QList<bool> alarmy;
    int sygnaly = 0;
};

struct PrzypadekWartosci {
    int typ, jednostka;
    double x;
    const char* tekst;
    const char* jednostkaNapis;  // the unit label afterwards
};

class TekstyWartosci : public Kafel, public ::testing::WithParamInterface<PrzypadekWartosci> {};
}  // namespace

TEST_P(TekstyWartosci, KanalPierwszyWedlugJednostkiITypu) {
    const PrzypadekWartosci p = GetParam();
    k->setTyCzujnika(p.typ);
    k->JednostkaTemp = p.jednostka;
    k->setTemperatura(p.x);
    EXPECT_EQ(k->FLabelTemp.tekst, QString::fromUtf8(p.tekst));
    EXPECT_TRUE(k->FLabelTemp.widoczny);
    EXPECT_EQ(k->FLabelTempJedn.tekst, QString::fromUtf8(p.jednostkaNapis));
}

INSTANTIATE_TEST_SUITE_P(
    Jednostki, TekstyWartosci,
    ::testing::Values(
        PrzypadekWartosci{1, 0, -18.44, "-18,4", "ºC"}, PrzypadekWartosci{1, 1, 40.06, "40,1", " F"},
        PrzypadekWartosci{1, 0, -150, "Brak", "ºC"}, PrzypadekWartosci{1, 0, -100.4, "-100,4", "ºC"},
        PrzypadekWartosci{1, 0, -100000, "Brak", "ºC"}, PrzypadekWartosci{1, 0, -200000, "Brak", "ºC"},
        PrzypadekWartosci{1, 0, -400000, "Brak", "ºC"},
        // Codes other than 0 and 1 leave the unit label as it was.
        PrzypadekWartosci{22, 2, 120, "100,0%", "ºC"}, PrzypadekWartosci{1, 2, 55.9, "55%", "ºC"},
        PrzypadekWartosci{1, 2, 130, "100%", "ºC"}, PrzypadekWartosci{1, 3, 1.24, "1,2bar", "ºC"},
        PrzypadekWartosci{1, 5, 7.9, "7%PH", "ºC"}, PrzypadekWartosci{1, 6, -3.7, "-3%RH", "ºC"},
        PrzypadekWartosci{1, 9, 1013.8, "1013hPa", "ºC"},
        // "%d rounded" and the decimals: a half goes away from zero, as in every shown number, and
        // a stored 4.35 (the binary 4.3499...) is the half it stands for.
        PrzypadekWartosci{1, 11, 2.5, "3s", "ºC"}, PrzypadekWartosci{1, 12, 3.5, "4min", "ºC"},
        PrzypadekWartosci{1, 13, -0.5, "-1h", "ºC"}, PrzypadekWartosci{1, 19, 10.5, "11", "ºC"},
        PrzypadekWartosci{1, 0, 4.35, "4,4", "ºC"}, PrzypadekWartosci{1, 0, -4.35, "-4,4", "ºC"},
        PrzypadekWartosci{11, 17, 125, "02:05", "ºC"}, PrzypadekWartosci{20, 17, 59.5, "01:00", "ºC"},
        PrzypadekWartosci{1, 17, 125, "125,0", "ºC"}, PrzypadekWartosci{1, 18, 3.14159, "3,14", "ºC"},
        PrzypadekWartosci{1, 28, 215, "21,5", "ºC"}, PrzypadekWartosci{1, 29, 1234, "12,34", "ºC"},
        PrzypadekWartosci{1, 42, 1.23456, "1,235", "ºC"}, PrzypadekWartosci{1, 100, 255.9, "FF", "ºC"},
        PrzypadekWartosci{1, 101, 4, "4,00C", "ºC"}, PrzypadekWartosci{1, 16, 2.25, "2,3m3/h", "ºC"},
        PrzypadekWartosci{1, 77, 1.5, "1,50", "ºC"}, PrzypadekWartosci{31, 0, 1, "OPEN", "ºC"},
        PrzypadekWartosci{31, 0, 0, "CLOSE", "ºC"}));

// Values of one to six digits with every unit code, at each look: the text is whole (no character
// left out), and the font it is drawn with makes all of it fit the label, shrinking only what is too
// wide. Drawn on an image, no ink falls left of the label (where the tile would cut it).
TEST_F(Kafel, AValueOfUpToSixDigitsKeepsEveryCharacterInEachLook) {
    const double wartosci[] = {1.25, 12.5, 123.45, 1234.5, 12345.5, 123456.75, -1.5, -12.25, -99.5};
    struct Typ {
        int typ, jednostka;
    };
    std::vector<Typ> typy;
    for (int j = 0; j <= 42; ++j) typy.push_back({1, j});
    for (const Typ t : {Typ{1, 100}, Typ{1, 101}, Typ{22, 2}, Typ{11, 17}, Typ{20, 17}}) typy.push_back(t);
    int zmniejszone = 0;
    for (int wyglad = 3; wyglad <= 5; ++wyglad) {
        auto* kafel = new TOknoPodglad2(strona.get());
        kafel->setWygladCzujnika(wyglad);
        const int pelna = kafel->FLabelTemp.czcionka.pixelSize();
        for (const Typ t : typy)
            for (double x : wartosci) {
                SCOPED_TRACE(QStringLiteral("look %1 unit %2 type %3 value %4").arg(wyglad).arg(t.jednostka).arg(t.typ).arg(x).toStdString());
                kafel->setTyCzujnika(t.typ);
                kafel->JednostkaTemp = t.jednostka;
                kafel->setTemperatura(x);
                const NapisKafelka& n = kafel->FLabelTemp;
                ASSERT_FALSE(n.tekst.isEmpty());
                const QFont f = kafel->czcionkaWartosci(n);
                EXPECT_LE(QFontMetrics(f).horizontalAdvance(n.tekst), n.obszar.width()) << n.tekst.toStdString();
                EXPECT_LE(f.pixelSize(), pelna);
                if (QFontMetrics(n.czcionka).horizontalAdvance(n.tekst) <= n.obszar.width())
                    EXPECT_EQ(f.pixelSize(), pelna) << "a text that fits keeps the look's size";
                else
                    ++zmniejszone;
            }
        // The fault as it was seen: 12.5 m3/h at the large look, drawn.
        kafel->setTyCzujnika(1);
        kafel->JednostkaTemp = 16;
        kafel->setTemperatura(12.5);
        EXPECT_EQ(kafel->FLabelTemp.tekst, "12,5m3/h");
        // The ink of the value: the tile drawn with the label, less the tile drawn without it.
        const auto rysuj = [&](bool zNapisem) {
            QImage obraz(kafel->size(), QImage::Format_ARGB32);
            obraz.fill(Qt::black);
            kafel->FLabelTemp.widoczny = zNapisem;
            kafel->render(&obraz);
            return obraz;
        };
        const QImage z = rysuj(true), bez = rysuj(false);
        const QRect e = kafel->FLabelTemp.obszar;
        int lewa = kafel->width();
        for (int y = 0; y < z.height(); ++y)
            for (int xp = 0; xp < z.width(); ++xp)
                if (z.pixel(xp, y) != bez.pixel(xp, y)) lewa = std::min(lewa, xp);
        EXPECT_LT(lewa, e.right()) << "the value is drawn";
        EXPECT_GT(lewa, e.left()) << "the first character starts inside the label, not cut at its edge";
    }
    EXPECT_GT(zmniejszone, 0);
}

TEST_F(Kafel, KanalDrugiJakoCalyProcent) {
    struct {
        int typ;
        double x;
        const char* tekst;
        bool widoczny, kropla, jednostka;
    } przypadki[] = {
        {5, 120, "100", true, true, true},      {5, 45.9, "45", true, true, true},
        {5, -100000, "", true, false, false},    {5, -400000, "", false, false, false},
        {2, 45.9, "", false, false, false},     {29, 0, "", false, false, false},
        {29, 101, "", false, false, false},     {29, 60.2, "60", true, true, true},
        {31, 50, "", true, true, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ * 1000 + p.x);
        auto* kafel = new TOknoPodglad2(strona.get());
        kafel->setWygladCzujnika(3);
        kafel->setTyCzujnika(p.typ);
        kafel->JednostkaWilg = 0;
        kafel->setWilgotnosc(p.x);
        EXPECT_EQ(kafel->JednostkaWilg, 2);
        EXPECT_EQ(kafel->FLabelWilg.tekst, QString::fromUtf8(p.tekst));
        EXPECT_EQ(kafel->FLabelWilg.widoczny, p.widoczny);
        EXPECT_EQ(kafel->FwilgotnoscImg.widoczny, p.kropla);
        EXPECT_EQ(kafel->FLabelWilgJedn.widoczny, p.jednostka);
    }
    // A type-21 tile names its unit in the second line.
    k->setTyCzujnika(21);
    k->JednostkaTemp = 0;
    k->setWilgotnosc(50);
    EXPECT_EQ(k->FLabelWilg.tekst, NazwaJednostki(0, false));
}

TEST_F(Kafel, StaryOdczytDajeBrakTloAlarmuIPodpowiedzZCzasem) {
    k->MaxStaryOdczyt = 10;
    k->setNazwaCzujnika(QStringLiteral("Mroźnia 1"));
    k->setDataOdczytu(Zegar::teraz().addSecs(-60));
    EXPECT_FALSE(k->Fstaryodczyt);
    EXPECT_EQ(k->toolTip(), QString::fromUtf8("Mroźnia 1"));
    EXPECT_EQ(tlo(), 1);

    const QDateTime dawno = Zegar::teraz().addSecs(-11 * 60);
    sygnaly = 0;
    k->setDataOdczytu(dawno);
    EXPECT_TRUE(k->Fstaryodczyt);
    EXPECT_EQ(tlo(), 3);
    EXPECT_GE(sygnaly, 1);
    EXPECT_EQ(k->toolTip(), QStringLiteral("Data ostatniego odczytu:  ") + QLocale().toString(dawno, "d.MM.yyyy HH:mm:ss"));
    k->setTemperatura(-18.5);
    EXPECT_EQ(k->FLabelTemp.tekst, QStringLiteral("Brak"));
    k->setWilgotnosc(50);
    EXPECT_EQ(k->FLabelWilg.tekst, QString());
    EXPECT_FALSE(k->FLabelWilgJedn.widoczny);

    // A fresh reading brings the other states back.
    k->setDataOdczytu(Zegar::teraz());
    EXPECT_FALSE(k->Fstaryodczyt);
    EXPECT_EQ(tlo(), 1);
    k->setTemperatura(-18.5);
    EXPECT_EQ(k->FLabelTemp.tekst, QStringLiteral("-18,5"));
    // Just inside the limit counts a minute as 0.000694 of a day, a little less than 60 s.
    k->setDataOdczytu(Zegar::teraz().addMSecs(-qint64(10 * 0.000694 * 86400000) + 1));
    EXPECT_FALSE(k->Fstaryodczyt);
    k->setDataOdczytu(Zegar::teraz().addSecs(-600));
    EXPECT_TRUE(k->Fstaryodczyt);
}

TEST_F(Kafel, AlarmyZmieniajaTloIZdarzeniaTylkoPrzyZmianie) {
    k->setAlarm1(true);
    k->setAlarm1(true);
    EXPECT_EQ(alarmy, (QList<bool>{true}));
    EXPECT_EQ(tlo(), 3);
    EXPECT_EQ(k->FKolorTla, 0x4B62E2);
    k->setAlarm1(false);
    EXPECT_EQ(alarmy, (QList<bool>{true, false}));
    EXPECT_EQ(tlo(), 1);
    EXPECT_EQ(k->FKolorTla, 0xFFFFFF);

    // A pre-alarm frame: the warning background, no event.
    alarmy.clear();
    k->setRamka1(true);
    EXPECT_TRUE(alarmy.isEmpty());
    EXPECT_EQ(tlo(), 2);
    EXPECT_EQ(k->FKolorTla, 0x4BC4E2);
    // An alarm outranks the frame; selection moves to the second row of pictures.
    k->setAlarmTrans(true);
    EXPECT_EQ(alarmy, (QList<bool>{true}));
    EXPECT_EQ(tlo(), 2);  // the transmission alarm alone does not change the background
    k->setAlarm2(true);
    EXPECT_EQ(tlo(), 3);
    k->setWybrany(true);
    EXPECT_EQ(tlo(), 6);
    EXPECT_TRUE(k->FLabelnazwa.czcionka.bold());
    k->setWybrany(false);
    EXPECT_EQ(tlo(), 3);
    EXPECT_FALSE(k->FLabelnazwa.czcionka.bold());
    EXPECT_EQ(k->FTlo.obraz.cacheKey(), k->FtloStatus[3].cacheKey());
}

TEST_F(Kafel, MiganieUkrywaTylkoKanalyWAlarmieLubRamce) {
    k->setRamka1(true);
    k->UstawMiganie(false);
    EXPECT_FALSE(k->FLabelTemp.widoczny);
    EXPECT_TRUE(k->FLabelWilg.widoczny);
    k->UstawMiganie(true);
    EXPECT_TRUE(k->FLabelTemp.widoczny);
    // The background check leaves a blinking channel's label alone, shows the others.
    k->UstawMiganie(false);
    k->SprawdzStstusAlarmowy();
    EXPECT_FALSE(k->FLabelTemp.widoczny);
    k->setRamka1(false);
    EXPECT_TRUE(k->FLabelTemp.widoczny);
}

TEST_F(Kafel, DrzwiZapalajaLampkeIZglaszajaZmiane) {
    k->setTyCzujnika(5);
    k->FPokazywacDrzwi = true;
    k->setDrzwi(true);
    EXPECT_TRUE(k->DDrzwi.widoczny);
    EXPECT_TRUE(k->DDrzwi.zapalona);
    EXPECT_EQ(alarmy, (QList<bool>{true}));
    k->FPokazywacDrzwi = false;
    k->setDrzwi(false);
    EXPECT_FALSE(k->DDrzwi.widoczny);
    EXPECT_EQ(alarmy, (QList<bool>{true, false}));
    // A networked recorder (type 18) never lights the first lamp; the second has no such rule.
    k->setTyCzujnika(18);
    k->FPokazywacDrzwi = true;
    k->FPokazywacDrzwi2 = true;
    k->setDrzwi(true);
    k->setDrzwi2(true);
    EXPECT_FALSE(k->DDrzwi.widoczny);
    EXPECT_TRUE(k->DDrzwi2.widoczny);
}

TEST_F(Kafel, ZasiegIBateriaWedlugProcentow) {
    k->setTyCzujnika(6);
    k->setZasieg(5);
    EXPECT_EQ(k->FZasiegProgressImg.podpowiedz, QString::fromUtf8("Poziom sygnału 71%"));
    EXPECT_EQ(k->FZasiegProgressImg.obraz.cacheKey(), k->FzasiegiObr[2].cacheKey());
    EXPECT_FALSE(k->FZasiegErrImg.widoczny);
    EXPECT_EQ(tlo(), 1);
    k->setZasieg(0);
    EXPECT_TRUE(k->FZasiegAlarm);
    EXPECT_EQ(k->FZasiegProgressImg.obraz.cacheKey(), k->FzasiegiObr[5].cacheKey());
    EXPECT_TRUE(k->FZasiegErrImg.widoczny);
    EXPECT_EQ(tlo(), 3);
    // Sentinels leave the signal as it was.
    k->setZasieg(-200000);
    EXPECT_EQ(k->FZasieg, 0);
    k->setZasieg(7);
    EXPECT_FALSE(k->FZasiegAlarm);
    EXPECT_EQ(k->FZasiegProgressImg.obraz.cacheKey(), k->FzasiegiObr[1].cacheKey());
    EXPECT_EQ(tlo(), 1);

    k->setBateria(8);  // 25 %
    EXPECT_EQ(k->FBateriaProgressImg.podpowiedz, QStringLiteral("25%"));
    EXPECT_EQ(k->FBateriaProgressImg.obraz.cacheKey(), k->FBateriaObr[3].cacheKey());
    k->setBateria(0);
    EXPECT_TRUE(k->FBateriaAlarm);
    EXPECT_TRUE(k->FBateriaErrImg.widoczny);
    // Networked recorders deliver percentages.
    k->setTyCzujnika(18);
    k->setBateria(60);
    EXPECT_EQ(k->FBateriaProgressImg.podpowiedz, QStringLiteral("60%"));
    EXPECT_EQ(k->FBateriaProgressImg.obraz.cacheKey(), k->FBateriaObr[2].cacheKey());

    // Radio types name signal and battery in the hint.
    k->setTyCzujnika(5);
    k->setZasieg(5);
    k->setBateria(16);
    k->setNazwaCzujnika(QStringLiteral("R"));
    EXPECT_EQ(k->toolTip(), QStringLiteral("R S: 71%  B: 50%"));
}

TEST_F(Kafel, PrzedWyglademZasiegToPasekABateriaProgDwudziestuProcent) {
    TOknoPodglad2 nowy;
    nowy.setTyCzujnika(5);
    nowy.setZasieg(100);
    EXPECT_EQ(nowy.FZasiegProgress.maksimum, 7);
    EXPECT_EQ(nowy.FZasiegProgress.pozycja, 100);
    nowy.setBateria(6);  // 19 %
    EXPECT_TRUE(nowy.FBateriaAlarm);
    nowy.setBateria(100);
    EXPECT_FALSE(nowy.FBateriaAlarm);
    TOknoPodglad2 sieciowy;
    sieciowy.setTyCzujnika(28);
    sieciowy.setZasieg(40);
    EXPECT_EQ(sieciowy.FZasiegProgress.maksimum, 100);
}

TEST_F(Kafel, PrzekaznikiICzesciTypu) {
    const auto widoczne = [&] {
        QString s;
        for (const LampkaKafelka& d : k->FD) s += d.widoczny ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    k->setTyCzujnika(15);
    EXPECT_EQ(widoczne(), QStringLiteral("11111111"));
    EXPECT_EQ(k->FD[0].podpowiedz, QStringLiteral("5"));
    EXPECT_EQ(k->FD[4].podpowiedz, QStringLiteral("1"));
    EXPECT_EQ(k->FD[0].left(), 101);
    EXPECT_EQ(k->FD[4].left(), 3);
    k->setDiody(15);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(k->FD[i].kolor, i < 4 ? QColor(0, 255, 0) : QColor(0, 128, 0)) << i;
    k->setDiody(-1);
    EXPECT_EQ(widoczne(), QStringLiteral("00000000"));

    k->setTyCzujnika(9);
    EXPECT_EQ(widoczne(), QStringLiteral("11110000"));
    EXPECT_EQ(k->FD[0].podpowiedz, QString::fromUtf8("Sprężarka"));
    EXPECT_EQ(k->FD[3].podpowiedz, QStringLiteral("R4"));
    k->setTyCzujnika(1);
    EXPECT_EQ(widoczne(), QStringLiteral("00000000"));
    k->setDiody(3);  // types without relays ignore it
    EXPECT_EQ(widoczne(), QStringLiteral("00000000"));

    for (int t : {5, 6, 7, 18, 21, 23}) {
        k->setTyCzujnika(t);
        EXPECT_TRUE(k->DStatus.widoczny) << t;
    }
    k->setKolorRadio(10);
    EXPECT_FALSE(k->DStatus.widoczny);
    k->setTyCzujnika(4);
    EXPECT_FALSE(k->DStatus.widoczny);
}

TEST_F(Kafel, PostepRejestracjiIPasDolny) {
    k->SetLiczniki(200, 100);
    EXPECT_EQ(k->FZasiegProgress.pozycja, 0);
    EXPECT_FALSE(k->FTloDol.widoczny);
    k->SetLiczniki(200, 150);
    EXPECT_EQ(k->FZasiegProgress.pozycja, 50);
    k->SetLiczniki(200, 190);
    EXPECT_EQ(k->FZasiegProgress.pozycja, 100);
    EXPECT_TRUE(k->FTloDol.widoczny);
    // A new download from an earlier page starts the count there.
    k->SetLiczniki(400, 40);
    EXPECT_EQ(k->FlicznikStart, 40);
    EXPECT_FALSE(k->FTloDol.widoczny);
}

TEST_F(Kafel, AktywnoscSzarzyNapisy) {
    k->setAktywny(false);
    EXPECT_FALSE(k->FAktywny);
    EXPECT_EQ(k->FLabelTemp.kolor, QColor(128, 128, 128));
    EXPECT_EQ(k->FLabelnazwa.tlo, QColor(128, 128, 128));
    k->setAktywny(true);
    EXPECT_TRUE(k->FAktywny);
    EXPECT_EQ(k->FLabelTemp.kolor, QColor(Qt::white));
    EXPECT_EQ(k->FLabelnazwa.tlo, QColor(0, 0, 128));
}

TEST_F(Kafel, WygladyUstawiajaRozmiaryICzesci) {
    struct {
        int wyglad;
        QSize rozmiar;
        QRect temp;
        int czcionka;  // pixels
        QPoint pasek;
    } wyglady[] = {
        {3, {198, 230}, {0, 73, 156, 61}, 43, {42, 194}},
        {4, {166, 197}, {0, 52, 132, 59}, 40, {41, 168}},
        {5, {134, 166}, {0, 41, 104, 54}, 32, {32, 144}},
    };
    for (const auto& w : wyglady) {
        TOknoPodglad2 kafel;
        kafel.setTyCzujnika(21);
        kafel.setWygladCzujnika(w.wyglad);
        EXPECT_EQ(kafel.size(), w.rozmiar);
        EXPECT_EQ(kafel.FLabelTemp.obszar, w.temp);
        EXPECT_EQ(kafel.FLabelTemp.czcionka.pixelSize(), w.czcionka);
        EXPECT_EQ(kafel.FZasiegProgress.obszar.topLeft(), w.pasek);
        EXPECT_EQ(kafel.DStatus.obszar, QRect(2, 18, 13, 13));
        EXPECT_EQ(kafel.DDrzwi2.obszar.left(), 17 + 13 + 3);
        // Type 21 writes its unit name small in the second line.
        EXPECT_EQ(kafel.FLabelWilg.czcionka.pixelSize(), 8);
        EXPECT_FALSE(kafel.FLabelWilg.czcionka.bold());
    }
    // The same look again changes nothing (a part moved by hand stays).
    k->FLabelTemp.obszar.moveLeft(5);
    k->setWygladCzujnika(3);
    EXPECT_EQ(k->FLabelTemp.obszar.left(), 5);
}

TEST_F(Kafel, BlyskPodpisuKonczySieZegarem) {
    k->FLabelnazwa.kolor = Qt::white;
    k->Blysnij(50);
    EXPECT_EQ(k->FLabelnazwa.kolor, QColor(Qt::red));
    // A second reading during the flash keeps the colour to come back to.
    k->Blysnij(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !k->Blyska(); }, 10000));
    EXPECT_EQ(k->FLabelnazwa.kolor, QColor(Qt::white));
}

TEST_F(Kafel, NacisnieciaIPrzeciaganie) {
    strona->show();
    k->move(100, 100);
    k->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strona.get()));
    int klikniecia = 0;
    bool zCtrlWCzasie = false;
    QList<QPoint> puszczenia;
    k->OnKlikniecie = [&](TOknoPodglad2* o) {
        ++klikniecia;
        zCtrlWCzasie = o->WybranyZCtrl;
    };
    k->OnMouseUp = [&](TOknoPodglad2*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) { puszczenia << QPoint(x, y); };

    QTest::mouseClick(k, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 150));
    EXPECT_EQ(klikniecia, 1);
    EXPECT_TRUE(zCtrlWCzasie);
    EXPECT_FALSE(k->WybranyZCtrl);
    EXPECT_EQ(puszczenia, (QList<QPoint>{{50, 150}}));

    // A drag moves the tile (the mouse keeps its point of the tile); the release reports the press's
    // place after it.
    QTest::mousePress(k, Qt::LeftButton, {}, QPoint(50, 150));
    QTest::mouseMove(k, QPoint(90, 170));
    QTest::mouseRelease(k, Qt::LeftButton, {}, QPoint(50, 150));
    EXPECT_EQ(k->pos(), QPoint(140, 120));
    EXPECT_EQ(k->poprzednieLeft, 100);
    EXPECT_EQ(k->poprzednieTop, 100);
    EXPECT_EQ(puszczenia.size(), 2);

    // A restricted tile selects but does not move, and still reports the release.
    k->setMoveWho(TOknoPodglad2::mwNone);
    QTest::mousePress(k, Qt::LeftButton, {}, QPoint(50, 150));
    QTest::mouseMove(k, QPoint(120, 190));
    QTest::mouseRelease(k, Qt::LeftButton, {}, QPoint(120, 190));
    EXPECT_EQ(k->pos(), QPoint(140, 120));
    EXPECT_EQ(klikniecia, 3);
    EXPECT_EQ(puszczenia.size(), 3);

    // A right press is no click.
    QTest::mouseClick(k, Qt::RightButton, {}, QPoint(50, 150));
    EXPECT_EQ(klikniecia, 3);
    // A press on the signal picture stays there.
    k->setTyCzujnika(6);
    k->setZasieg(5);
    QTest::mouseClick(k, Qt::LeftButton, {}, k->FZasiegProgressImg.obszar.center());
    EXPECT_EQ(klikniecia, 3);
}

TEST_F(Kafel, PokazujeKawalekTlaStronyPodSoba) {
    auto* obraz = new TImage(strona.get());
    QPixmap tlo(900, 700);
    {
        QPainter g(&tlo);
        for (int x = 0; x < 900; x += 10) g.fillRect(x, 0, 10, 700, QColor(x / 4, 255 - x / 4, 80));
    }
    obraz->setGeometry(0, 0, 900, 700);
    obraz->setPicture(tlo);
    k->setImage(obraz);
    k->move(200, 50);
    k->show();
    strona->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(strona.get()));
    k->repaint();
    EXPECT_EQ(k->RectInImage, QRect(200, 50, 198, 230));
    // Dragged elsewhere, the tile shows the piece under its new place.
    k->move(420, 300);
    k->repaint();
    EXPECT_EQ(k->RectInImage, QRect(420, 300, 198, 230));
    const QImage ekran = k->grab().toImage();
    // A corner of the tile is the page's own colour (the background picture's corner is see-through).
    EXPECT_EQ(ekran.pixelColor(0, 0), tlo.toImage().pixelColor(420, 300));
}
