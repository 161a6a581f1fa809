// The radio network: path lines from the routing pages and from a ZigBit node table, the repeaters
// no counted sensor needs, one sensor's path, the editable tree, the pages the route editor writes
// (byte for byte into the simulated controller, page 3's routes kept) and the routes and controllers
// it refuses, and the scheme of a controller whose routes were never read. The route editor writes
// beside its window: a silent controller holds up neither the program's loop nor Escape.

#include "stanowiskokreatora.h"

#include "czasodpowiedzi.h"
#include "dmbazy.h"
#include "grafikapolaczenia.h"
#include "granicaprzestoju.h"
#include "komunikaty.h"
#include "modelradio.h"
#include "polaczenie.h"
#include "polaczeniacentr.h"
#include "poleceniewtle.h"
#include "siecradiowa.h"
#include "symulator.h"
#include "urzadzeniaokna.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace SiecRadiowa;

namespace {

// A routing page from entries {number, hops from the controller side...}.
QByteArray strona(std::initializer_list<std::initializer_list<int>> wpisy) {
    QByteArray b(DlugoscStronyTras, char(0xFF));
    int p = 0;
    for (const auto& w : wpisy) {
        int k = p;
        for (int v : w) {
            b[k] = char(v >> 8);
            b[k + 1] = char(v & 0xFF);
            k += 2;
        }
        p += DlugoscWpisuTrasy;
    }
    return b;
}
QString tekst(const QByteArray& b) { return StronaZBajtow(b); }
QStringList elementy(const QListWidget* l) {
    QStringList w;
    for (int i = 0; i < l->count(); ++i) w << l->item(i)->text();
    return w;
}

TEST(TrasyZeStron, LinieCzujnikowIRepeaterowWKolejnosciStron) {
    const QString s0 = tekst(strona({{7}, {5, 7}}));
    const QString s1 = tekst(strona({{123, 7, 5}, {9}}));
    const QString s2 = tekst(strona({{300, 7}}));
    const SchematSieci sch = SchematZeStron(s0, s1, s2, QString(), 4);
    EXPECT_EQ(sch.czujniki, (QStringList{"123 <--- 5 <--- 7 <----Centralka", "9 <----Centralka", "300 <--- 7 <----Centralka"}));
    EXPECT_EQ(sch.repeatery, (QStringList{"7 <----Centralka", "5 <--- 7 <----Centralka"}));
    // Nodes in the order pages 1, 2, 0, then unused.
    EXPECT_EQ(sch.wezly[0].nr, 123);
    EXPECT_TRUE(sch.wezly[0].czujnik);
    EXPECT_EQ(sch.wezly[0].nr_centr, 4);
    EXPECT_EQ((std::vector<int>(sch.wezly[0].przodek.begin(), sch.wezly[0].przodek.end())),
              (std::vector<int>{7, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sch.wezly[2].nr, 300);
    EXPECT_EQ(sch.wezly[3].nr, 7);
    EXPECT_FALSE(sch.wezly[3].czujnik);
    EXPECT_EQ(sch.wezly[5].nr, 0);
}

TEST(TrasyZeStron, PustaStronaIUcietyTekstNieDajaWezlow) {
    const QString pusta = tekst(QByteArray(512, char(0xFF)));
    // Only the first entry fits the text.
    const QString ucieta = tekst(strona({{11}, {12}}).left(10));
    const SchematSieci sch = SchematZeStron(pusta, ucieta, QString(), QString(), 1);
    EXPECT_EQ(sch.czujniki, QStringList{"11 <----Centralka"});
    EXPECT_TRUE(sch.repeatery.isEmpty());
    EXPECT_EQ(sch.wezly[1].nr, 0);
}

TEST(TrasyZTablicy, TrasaOdRodzicaDoCentralkiIPetlaKonczySiePoSiedmiu) {
    const TTablicaCzujnikowR t = {{0x8005, false, 0x8007, 40, 0},
                                  {0x8007, false, 0xFFFF, 60, 0},
                                  {123, true, 0x8005, 80, 3},
                                  {200, true, 0, 20, 3},
                                  // Two repeaters naming each other.
                                  {0x8010, false, 0x8011, 0, 0},
                                  {0x8011, false, 0x8010, 0, 0}};
    const SchematSieci sch = SchematZTablicy(t, 3);
    EXPECT_EQ(sch.czujniki, (QStringList{"123 <--- 5 <--- 7 <----Centralka", "200 <----Centralka"}));
    ASSERT_EQ(sch.repeatery.size(), 4);
    EXPECT_EQ(sch.repeatery[0], "5 <--- 7 <----Centralka");
    EXPECT_EQ(sch.repeatery[1], "7 <----Centralka");
    EXPECT_EQ(sch.repeatery[2].count(" <--- "), 7);
    // Stored from the controller side, as the pages store it, with the node's own range.
    EXPECT_EQ(sch.wezly[2].przodek[0], 0x8007);
    EXPECT_EQ(sch.wezly[2].przodek[1], 0x8005);
    EXPECT_EQ(sch.wezly[2].zasieg, 80);
    EXPECT_TRUE(sch.wezly[2].nowe);
    EXPECT_NE(sch.wezly[4].przodek[6], 0);
    EXPECT_EQ(sch.wezly[4].przodek[7], 0);
}

TEST(ZbedneRepeatery, ZostajaRepeateryBezLiczonegoCzujnika) {
    const QString s0 = tekst(strona({{7}, {5, 7}, {8}}));
    const QString s1 = tekst(strona({{123, 7, 5}, {9, 8}}));
    const SchematSieci sch = SchematZeStron(s0, s1, QString(), QString(), 1);
    EXPECT_EQ(NieuzywaneRepeatery(sch.wezly, [](const TWezelSieci&) { return true; }), QStringList{});
    EXPECT_EQ(NieuzywaneRepeatery(sch.wezly, [](const TWezelSieci& w) { return w.nr == 9; }), (QStringList{"7", "5"}));
    EXPECT_EQ(NieuzywaneRepeatery(sch.wezly, [](const TWezelSieci&) { return false; }), (QStringList{"7", "5", "8"}));
}

// Four full pages: 32 repeaters in chains of seven (each under the one before it), 96 sensors: those
// of pages 1 and 2 spread over the first 31 repeaters (the longest route has the seven hops the pages
// hold), those of page 3 all under the last repeater, which no other sensor uses. Pages 0 to 3.
std::array<QByteArray, 4> pelneStrony() {
    const auto repeater = [](int i) { return 0x4001 + i; };
    const auto trasaRepeatera = [&](int i) {
        std::vector<int> t;
        for (int k = i - i % 7; k < i; ++k) t.push_back(repeater(k));
        return t;
    };
    std::array<QByteArray, 4> s;
    s.fill(QByteArray(DlugoscStronyTras, char(0xFF)));
    const auto wpis = [&](QByteArray& b, int e, int nr, const std::vector<int>& trasa) {
        b[16 * e] = char(nr >> 8);
        b[16 * e + 1] = char(nr & 0xFF);
        for (size_t h = 0; h < trasa.size(); ++h) {
            b[16 * e + 2 + 2 * int(h)] = char(trasa[h] >> 8);
            b[16 * e + 3 + 2 * int(h)] = char(trasa[h] & 0xFF);
        }
    };
    for (int i = 0; i < MaksRepeaterow; ++i) wpis(s[0], i, repeater(i), trasaRepeatera(i));
    for (int j = 0; j < MaksCzujnikowRadiowych; ++j) {
        const int r = j < 2 * WpisowNaStronie ? j % (MaksRepeaterow - 1) : MaksRepeaterow - 1;
        std::vector<int> trasa = trasaRepeatera(r);
        trasa.push_back(repeater(r));
        wpis(s[size_t(1 + j / WpisowNaStronie)], j % WpisowNaStronie, 0x0101 + j, trasa);
    }
    return s;
}

// Page 3 is neither listed nor searched for the lines, but its sensors are nodes: they go to the route
// editor and count for the repeaters they use. The pages built from all the nodes are those read.
TEST(TrasyZeStron, Strona3JestWWezlachIWracaDoStronBezZmian) {
    const std::array<QByteArray, 4> p = pelneStrony();
    const SchematSieci sch = SchematZeStron(tekst(p[0]), tekst(p[1]), tekst(p[2]), tekst(p[3]), 6);
    EXPECT_EQ(sch.czujniki.size(), 64);
    EXPECT_EQ(sch.repeatery.size(), 32);
    EXPECT_EQ(sch.czujniki[6], "263 <--- 16391 <--- 16390 <--- 16389 <--- 16388 <--- 16387 <--- 16386 <--- 16385 <----Centralka");
    EXPECT_EQ(sch.czujniki.last(), "320 <--- 16386 <--- 16385 <----Centralka");
    const TWezelSieci& ostatni = sch.wezly[size_t(IleWezlowSieci - 1)];
    EXPECT_EQ(ostatni.nr, 0x0101 + 95);
    EXPECT_TRUE(ostatni.czujnik);
    EXPECT_EQ(ostatni.nr_centr, 6);
    EXPECT_EQ((std::vector<int>(ostatni.przodek.begin(), ostatni.przodek.end())),
              (std::vector<int>{0x401d, 0x401e, 0x401f, 0x4020, 0, 0, 0, 0}));
    // The last repeater carries only sensors of page 3: it is needed.
    EXPECT_EQ(NieuzywaneRepeatery(sch.wezly, [](const TWezelSieci&) { return true; }), QStringList{});
    EXPECT_EQ(NieuzywaneRepeatery(sch.wezly, [](const TWezelSieci& w) { return w.nr < 0x0101 + 64; }),
              QStringList{"16416"});
    std::array<QByteArray, 4> z;
    QString blad;
    ASSERT_TRUE(DrzewoSieci::ZWezlow(sch.wezly).ZbudujTabliceTras(z, blad)) << blad.toStdString();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(z[size_t(i)].toHex(), p[size_t(i)].toHex()) << "page " << i;
}

TEST(SciezkaCzujnika, SzukaNaStronach123WKolejnosci) {
    const QString s1 = tekst(strona({{10, 4}}));
    const QString s2 = tekst(strona({{11, 4, 6}}));
    const QString s3 = tekst(strona({{12, 9, 2, 3}}));
    EXPECT_EQ(TrasaCzujnika(s1, s2, s3, 11), (QStringList{"Repeater 4", "Repeater 6"}));
    EXPECT_EQ(TrasaCzujnika(s1, s2, s3, 12), (QStringList{"Repeater 9", "Repeater 2", "Repeater 3"}));
    EXPECT_TRUE(TrasaCzujnika(s1, s2, s3, 99).isEmpty());
    // A stop entry hides what follows it.
    EXPECT_TRUE(TrasaCzujnika(tekst(strona({})) , s2, tekst(strona({}) + QByteArray()), 10).isEmpty());
}

// Repeaters 7 (on the controller) and 5 (under 7), sensors 123 (under 5) and 9 (direct).
TWezlySieci przykladowaSiec(int nrCentralki) {
    return SchematZeStron(tekst(strona({{7}, {5, 7}})), tekst(strona({{123, 7, 5}, {9}})), QString(), QString(), nrCentralki)
        .wezly;
}

TEST(DrzewoSieci, PrzenoszenieOdmawiaPetliIZawieszaNaRepeaterze) {
    DrzewoSieci d = DrzewoSieci::ZWezlow(przykladowaSiec(1));
    ASSERT_EQ(d.wezly().size(), 4);  // 123, 9, 7, 5
    EXPECT_EQ(d.wezly()[0].rodzic, 3);
    EXPECT_EQ(d.wezly()[1].rodzic, -1);
    EXPECT_EQ(d.wezly()[3].rodzic, 2);
    EXPECT_FALSE(d.Zawies(2, 3));  // 7 under its own child 5
    EXPECT_FALSE(d.Zawies(0, 3));  // already there
    EXPECT_FALSE(d.Zawies(1, 0));  // under a sensor
    EXPECT_TRUE(d.Zawies(1, 3));   // a sensor under any repeater
    EXPECT_TRUE(d.NaCentralke(3));
    EXPECT_FALSE(d.NaCentralke(3));
    EXPECT_TRUE(d.Zawies(2, 3));  // 5 no longer below 7
}

TEST(TablicaTras, UkladStronBajtPoBajcie) {
    DrzewoSieci d = DrzewoSieci::ZWezlow(przykladowaSiec(1));
    ASSERT_TRUE(d.Zawies(1, 3));  // 9 under 5
    std::array<QByteArray, 4> s;
    QString blad;
    ASSERT_TRUE(d.ZbudujTabliceTras(s, blad)) << blad.toStdString();
    EXPECT_EQ(s[0], strona({{7}, {5, 7}}));
    EXPECT_EQ(s[1], strona({{123, 7, 5}, {9, 7, 5}}));
    EXPECT_EQ(s[2], QByteArray(512, char(0xFF)));
    EXPECT_EQ(s[3], QByteArray(512, char(0xFF)));
}

// A chain of n repeaters, each under the previous one, and a sensor under the last.
TWezlySieci lancuch(int n) {
    TWezlySieci w{};
    for (int i = 0; i < n; ++i) {
        w[size_t(i)].nr = 1000 + i;
        if (i > 0) w[size_t(i)].przodek[0] = 1000 + i - 1;
    }
    w[size_t(n)].nr = 5;
    w[size_t(n)].czujnik = true;
    w[size_t(n)].przodek[0] = 1000 + n - 1;
    return w;
}

TEST(TablicaTras, OdmawiaTrasKtorychStronyNieMieszcza) {
    struct Przypadek {
        const char* opis;
        TWezlySieci wezly;
        const char* poczatekBledu;
    };
    TWezlySieci duzoRepeaterow{};
    for (int i = 0; i < 33; ++i) duzoRepeaterow[size_t(i)].nr = 100 + i;
    TWezlySieci duzoCzujnikow{};
    for (int i = 0; i < 96; ++i) {
        duzoCzujnikow[size_t(i)].nr = 100 + i;
        duzoCzujnikow[size_t(i)].czujnik = true;
    }
    TWezlySieci petla{};
    petla[0] = TWezelSieci{{2}, 1, false, 1, 0, false};
    petla[1] = TWezelSieci{{1}, 2, false, 1, 0, false};
    const Przypadek przypadki[] = {
        {"8 hops", lancuch(8), "Trasa węzła 5 ma więcej niż 7"},
        {"33 repeaters", duzoRepeaterow, "Centralka pomieści najwyżej 32 repeaterów"},
        {"loop", petla, "Trasa węzła 1 zapętla się"},
    };
    for (const auto& p : przypadki) {
        std::array<QByteArray, 4> s;
        QString blad;
        EXPECT_FALSE(DrzewoSieci::ZWezlow(p.wezly).ZbudujTabliceTras(s, blad)) << p.opis;
        EXPECT_TRUE(blad.startsWith(QString::fromUtf8(p.poczatekBledu))) << p.opis << ": " << blad.toStdString();
    }
    // The limits themselves fit: 7 hops, 96 sensors (pages 1-3 full).
    std::array<QByteArray, 4> s;
    QString blad;
    ASSERT_TRUE(DrzewoSieci::ZWezlow(lancuch(7)).ZbudujTabliceTras(s, blad));
    EXPECT_EQ(s[1].left(16), QByteArray::fromHex("000503e803e903ea03eb03ec03ed03ee"));
    ASSERT_TRUE(DrzewoSieci::ZWezlow(duzoCzujnikow).ZbudujTabliceTras(s, blad));
    EXPECT_EQ(s[3].mid(496, 2), QByteArray::fromHex("00c3"));
}

// Windows over the test database and a simulated radio controller at address 3 on COM1.
class OknaSieci : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        model = std::make_shared<devsim::ModelRadio>();
        model->dodaj(3);
        podWstrzymaniem = std::make_shared<ModelPodWstrzymaniem>(model);
        sim.ustawModel(podWstrzymaniem);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        UstawHakDialogow([this](QDialog& d) {
            otwarte << d.windowTitle();
            if (naOkno) naOkno(d);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        StanowiskoKreatora::TearDown();
    }
    void centralka(int nr, int typ) {
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
            "values (:N, :NAZWA, :TYP, 0, 12, 3, 1)",
            {{"N", nr}, {"NAZWA", QStringLiteral("Radio %1").arg(nr)}, {"TYP", typ}});
    }
    void czujnik(int nr, int nrCentralki, int wCentralce, int aktywny, int typ = 5, int sygnal = 0) {
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, podldocentrli, "
            "aktywny, sygnal_bateria) values (:N, :NAZWA, :TYP, :C, :W, 1, :A, :S)",
            {{"N", nr}, {"NAZWA", QStringLiteral("Czujnik %1").arg(wCentralce)}, {"TYP", typ}, {"C", nrCentralki},
             {"W", wCentralce}, {"A", aktywny}, {"S", sygnal}});
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelRadio> model;
    std::shared_ptr<ModelPodWstrzymaniem> podWstrzymaniem;
    QStringList otwarte;
    std::function<void(QDialog&)> naOkno;
};

TEST_F(OknaSieci, SchematPokazujeZapisaneObszaryIZbedneWgWyboru) {
    // Numbers whose bytes are not zero, so the stored text holds no NUL character.
    sql("insert into mozgcentralki (nr_centralki, obszar0, obszar1, obszar2, obszar3) values (2, :O0, :O1, :O2, :O3)",
        {{"O0", tekst(strona({{0x0104}, {0x0105}}))},
         {"O1", tekst(strona({{0x0203, 0x0104}, {0x0209, 0x0105}}))},
         {"O2", tekst(strona({}))},
         {"O3", tekst(strona({{0x0301, 0x0105}}))}});
    czujnik(1, 2, 0x0203, 1);
    czujnik(2, 2, 0x0209, 0);
    QStringList czujniki, zbedneWszystkie, zbedneAktywne, zbedneWidoczne;
    naOkno = [&](QDialog& d) {
        auto& o = static_cast<Tfpolaczeniacentr&>(d);
        czujniki = elementy(o.ListaCzujnikow);
        zbedneWszystkie = elementy(o.ListaZbednych);
        o.Aktywne->click();
        zbedneAktywne = elementy(o.ListaZbednych);
        o.Widoczne->click();
        zbedneWidoczne = elementy(o.ListaZbednych);
    };
    // Sensor 0x0209 has a tile on the main window's desktop.
    OknoGlowneWTrybie glowne(1);
    glowne.okno().DodajOknoCzujnika(2, 5, QStringLiteral("Czujnik 521"), 0, 0, false);
    // The pages passed are replaced by the stored ones.
    PokazSchematZTablicy(tekst(strona({{1}})), tekst(strona({{2}})), QString(), 2, QString());
    EXPECT_EQ(czujniki, (QStringList{"515 <--- 260 <----Centralka", "521 <--- 261 <----Centralka"}));
    EXPECT_EQ(zbedneWszystkie, QStringList{});
    EXPECT_EQ(zbedneAktywne, QStringList{"261"});
    EXPECT_EQ(zbedneWidoczne, QStringList{"260"});
    EXPECT_TRUE(sim.odebrane().empty());
}

TEST_F(OknaSieci, SchematZTablicyIPolaczenieCzujnika) {
    QStringList czujniki, repeatery, sciezka;
    QString naglowek;
    naOkno = [&](QDialog& d) {
        if (auto* o = qobject_cast<Tfpolaczeniacentr*>(&d)) {
            czujniki = elementy(o->ListaCzujnikow);
            repeatery = elementy(o->ListaRepeaterow);
        } else if (auto* p = qobject_cast<TFpolaczenie*>(&d)) {
            naglowek = p->Naglowek->text();
            sciezka = elementy(p->ListaRepeaterow);
        }
    };
    PokazSchematPolaczen({{0x8001, false, 0, 50, 0}, {17, true, 0x8001, 70, 2}}, 2);
    EXPECT_EQ(czujniki, QStringList{"17 <--- 1 <----Centralka"});
    EXPECT_EQ(repeatery, QStringList{"1 <----Centralka"});
    PokazPolaczenieCzujnika(tekst(strona({})), tekst(strona({})), tekst(strona({{40, 7, 5}})), 40);
    EXPECT_EQ(naglowek, "40");
    EXPECT_EQ(sciezka, (QStringList{"Repeater 7", "Repeater 5"}));
    EXPECT_EQ(otwarte, (QStringList{"Schemat połączeń", "Połączenie czujnika"}));
}

// A controller whose routes were never read says how to read them instead of showing empty lists; one
// read without any route shows the empty scheme.
TEST_F(OknaSieci, SchematBezOdczytanychTrasMowiJakJeOdczytac) {
    struct Przypadek {
        const char* opis;
        bool zapisane;
        QStringList otwarte, komunikaty;
    };
    const Przypadek przypadki[] = {
        {"never read", false, {}, {TekstTrasNieOdczytanych()}},
        {"read, no routes", true, {"Schemat połączeń"}, {}},
    };
    int nr = 1;
    for (const Przypadek& p : przypadki) {
        centralka(nr, TypCentralkiRadiowej);
        if (p.zapisane) {
            const QByteArray pusta(DlugoscStronyTras, char(0xFF));
            ASSERT_TRUE(dm_->ZapiszDoBazyDaneCentr(nr, {pusta, pusta, pusta, pusta}));
        }
        otwarte.clear();
        komunikaty_.clear();
        QStringList listy;
        naOkno = [&](QDialog& d) {
            auto& o = static_cast<Tfpolaczeniacentr&>(d);
            listy << elementy(o.ListaCzujnikow) << elementy(o.ListaRepeaterow) << elementy(o.ListaZbednych);
        };
        PokazSchematZTablicy(QString(), QString(), QString(), nr++, QString());
        EXPECT_EQ(otwarte, p.otwarte) << p.opis;
        EXPECT_EQ(komunikaty_, p.komunikaty) << p.opis;
        EXPECT_TRUE(listy.isEmpty()) << p.opis;
    }
}

// The editor opened from the textual scheme gets the nodes of all four stored pages; a route changed
// there goes to the controller with every other route as it was, page 3's too, and the stored copy
// becomes what the controller holds.
TEST_F(OknaSieci, EdytorZSchematuZapisujeCzteryStronyZZachowanymiTrasami) {
    centralka(1, TypCentralkiRadiowej);
    const std::array<QByteArray, 4> przed = pelneStrony();
    ASSERT_TRUE(dm_->ZapiszDoBazyDaneCentr(1, przed));
    int czujnikow = 0, wezlow = 0;
    naOkno = [&](QDialog& d) {
        if (auto* s = qobject_cast<Tfpolaczeniacentr*>(&d)) {
            czujnikow = s->ListaCzujnikow->count();
            s->ButtonGraficzna->click();
        } else if (auto* g = qobject_cast<TFgrafikapolaczenia*>(&d)) {
            g->OdstepZapisuMs = 0;
            wezlow = int(g->listaOkien.size());
            // Sensors of pages 1 and 2, the repeaters, then page 3: sensor 0x0101 goes under the last
            // repeater.
            ASSERT_EQ(g->listaOkien[0]->nr_czujnika, 0x0101);
            ASSERT_EQ(g->listaOkien[95]->nr_czujnika, 0x4020);
            g->PrzycisnietoPrzycisk(0);
            g->PrzycisnietoPrzycisk(95);
            g->ButtonWprowadz->click();
        }
    };
    PokazSchematZTablicy(QString(), QString(), QString(), 1, QString());
    EXPECT_EQ(czujnikow, 64);
    EXPECT_EQ(wezlow, IleWezlowSieci);
    EXPECT_EQ(otwarte, (QStringList{"Schemat połączeń", "Schemat połączeń"}));
    EXPECT_EQ(komunikaty_, (QStringList{"Czy chcesz przywrócić zapisaną konfigurację centralki?",
                                        "Konfiguracja została wprowadzona do centralki"}));
    std::array<QByteArray, 4> oczekiwane = przed;
    oczekiwane[1].replace(0, 16, QByteArray::fromHex("0101401d401e401f4020ffffffffffff"));
    const devsim::StanRadio s = model->stan(3);
    QString zapisane[4];
    ASSERT_TRUE(dm_->OdczytajBazyDaneCentr(1, zapisane[0], zapisane[1], zapisane[2], zapisane[3]));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.obszary[size_t(i)].toHex(), oczekiwane[size_t(i)].toHex()) << "page " << i;
        EXPECT_EQ(zapisane[i], tekst(oczekiwane[size_t(i)])) << "page " << i;
    }
}

TEST_F(OknaSieci, EdytorZapisujeStronyDoCentralkiRadiowej) {
    centralka(1, TypCentralkiRadiowej);
    TFgrafikapolaczenia okno;
    okno.OdstepZapisuMs = 0;
    okno.Wczytaj(przykladowaSiec(1));
    ASSERT_EQ(okno.listaOkien.size(), 4);
    // Sensor 9 selected, then repeater 5 clicked: 9 hangs under 5.
    okno.PrzycisnietoPrzycisk(1);
    EXPECT_EQ(okno.AktywnyIndeks, 1);
    okno.PrzycisnietoPrzycisk(3);
    EXPECT_EQ(okno.AktywnyIndeks, -1);
    EXPECT_EQ(okno.listaOkien[1]->poprz, okno.listaOkien[3]);
    // Repeater 7 under its own child 5: refused.
    okno.PrzycisnietoPrzycisk(2);
    okno.PrzycisnietoPrzycisk(3);
    EXPECT_EQ(okno.listaOkien[2]->poprz, nullptr);

    ASSERT_TRUE(okno.ZapiszDoCentralki());
    const devsim::StanRadio s = model->stan(3);
    EXPECT_TRUE(s.odblokowany);
    EXPECT_EQ(s.obszary[0], strona({{7}, {5, 7}}));
    EXPECT_EQ(s.obszary[1], strona({{123, 7, 5}, {9, 7, 5}}));
    EXPECT_EQ(s.obszary[2], QByteArray(512, char(0xFF)));
    EXPECT_EQ(s.obszary[3], QByteArray(512, char(0xFF)));
    EXPECT_EQ(komunikaty_, QStringList{"Konfiguracja została wprowadzona do centralki"});
    EXPECT_EQ(wiersze("select id_zdarzenia, opis from zdarzenia"), QStringList{"4/Radio 1"});
    // Every page went out with polling held, and the hold ended with the write.
    EXPECT_FALSE(podWstrzymaniem->wstrzymania().empty());
    EXPECT_TRUE(podWstrzymaniem->wszystkiePodWstrzymaniem());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(OknaSieci, EdytorOdmawiaZanimCokolwiekWysle) {
    struct Przypadek {
        const char* opis;
        int typCentralki;
        int tryb;
        TWezlySieci wezly;
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"ZigBit controller", 8, 1, przykladowaSiec(1), "Trasy można zapisać tylko do centralki radiowej"},
        {"route of 8 hops", TypCentralkiRadiowej, 1, lancuch(8), "Trasa węzła 5 ma więcej niż 7"},
        {"network client", TypCentralkiRadiowej, 2, przykladowaSiec(1), "Stanowisko pracuje w trybie sieciowym"},
    };
    int nr = 1;
    for (auto p : przypadki) {
        centralka(nr, p.typCentralki);
        for (auto& w : p.wezly) w.nr_centr = nr;
        ++nr;
        OknoGlowneWTrybie glowne(p.tryb);
        komunikaty_.clear();
        TFgrafikapolaczenia okno;
        okno.OdstepZapisuMs = 0;
        okno.Wczytaj(p.wezly);
        EXPECT_FALSE(okno.ZapiszDoCentralki()) << p.opis;
        ASSERT_EQ(komunikaty_.size(), 1) << p.opis;
        EXPECT_TRUE(komunikaty_[0].startsWith(QString::fromUtf8(p.komunikat))) << p.opis << ": " << komunikaty_[0].toStdString();
    }
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(wiersze("select count(*) from zdarzenia"), QStringList{"0"});
}

TEST_F(OknaSieci, NieudanyZapisStronyZostawiaOknoOtwarte) {
    centralka(1, TypCentralkiRadiowej);
    TFgrafikapolaczenia okno;
    okno.OdstepZapisuMs = 0;
    okno.Wczytaj(przykladowaSiec(1));
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("03470602080" "2")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    odpowiedz_ = OdpowiedzTak;
    okno.WprowadzZmianyClick();
    EXPECT_FALSE(okno.zamknij);
    EXPECT_EQ(komunikaty_, (QStringList{"Czy chcesz przywrócić zapisaną konfigurację centralki?",
                                        "Nie udało się zapisać konfiguracji centralki"}));
    // The pages before and after the failed one are written all the same.
    EXPECT_EQ(model->stan(3).obszary[1], strona({{123, 7, 5}, {9}}));
    EXPECT_EQ(model->stan(3).obszary[3], QByteArray(512, char(0xFF)));
    EXPECT_TRUE(model->stan(3).obszary[2].isEmpty());
}

TEST_F(OknaSieci, RysunekZasiegiKoloryIUlozeniePionowe) {
    czujnik(1, 1, 123, 1, 5, 7 << 5);  // range 7: 100 %
    czujnik(2, 1, 9, 1, 5, 0);
    TFgrafikapolaczenia okno;
    okno.Wczytaj(przykladowaSiec(1));
    EXPECT_EQ(okno.listaOkien[0]->opisprocent->text(), "100%");
    EXPECT_EQ(okno.listaOkien[1]->opisprocent->text(), "0%");
    EXPECT_EQ(okno.listaOkien[0]->widok->toolTip(), "Czujnik 123");
    EXPECT_EQ(okno.listaOkien[2]->opis->text(), "R: 7");
    // Repeater 5 carries sensor 123 in range: black; sensor 9 out of range: red line.
    EXPECT_EQ(okno.listaOkien[3]->kreskaDo->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(okno.listaOkien[1]->kreskaDo->palette().color(QPalette::Window), QColor(Qt::red));
    // Repeater 5 with only sensor 9 (range 0) below it is drawn red.
    okno.PrzycisnietoPrzycisk(0);
    okno.PrzycisnietoCentralke();
    okno.PrzycisnietoPrzycisk(1);
    okno.PrzycisnietoPrzycisk(3);
    EXPECT_EQ(okno.listaOkien[3]->kreskaOd->palette().color(QPalette::Window), QColor(Qt::red));

    okno.CheckPoziomo->click();
    EXPECT_EQ(okno.OdstepPion, 90);
    // 7 and 5 one level apart, straight below each other.
    const QRect r7 = okno.listaOkien[2]->widok->geometry(), r5 = okno.listaOkien[3]->widok->geometry();
    EXPECT_EQ(r5.top() - r7.top(), 90);
    EXPECT_EQ(r5.left(), r7.left());
}

// A controller silent to the flash unlock: the program's loop goes on through its tries and the pages
// are written after it as before; Escape during the unlock closes the editor at once with no try after
// it, no page written and the stored routes as they were.
TEST_F(OknaSieci, MilczacaCentralkaPrzyOdblokowaniuNieWstrzymujeProgramu) {
    // An exchange's three silent tries take twice as long as the loop may stand still.
    ciszaKosztujeCzas(CiszaProbyPrzestoju(3));
    centralka(1, TypCentralkiRadiowej);
    const std::array<QByteArray, 4> wczesniej{strona({{7}}), strona({{9, 7}}), QByteArray(512, char(0xFF)),
                                              QByteArray(512, char(0xFF))};
    ASSERT_TRUE(dm_->ZapiszDoBazyDaneCentr(1, wczesniej));
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("034705")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "to the end");
        TFgrafikapolaczenia okno;
        okno.OdstepZapisuMs = 0;
        okno.Wczytaj(przykladowaSiec(1));
        okno.show();
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        bool zapisane = true;
        const PrzebiegPolecenia p = WykonajPolecenie(
            okno, [&] { zapisane = okno.ZapiszDoCentralki(); }, [&] { return okno.wymienia(); },
            [this] { return sim.odebrane().size(); }, escape ? 1 : 0);
        EXPECT_TRUE(p.wymiana) << "the write ran beside the window";
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the loop stood still";
        QString z[4];
        ASSERT_TRUE(dm_->OdczytajBazyDaneCentr(1, z[0], z[1], z[2], z[3]));
        if (escape) {
            EXPECT_FALSE(zapisane);
            ASSERT_GE(p.escape, 0) << "Escape came during the unlock";
            EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
            EXPECT_TRUE(p.zamkniete);
            EXPECT_EQ(p.poKoncu, p.przyEscape) << "a try was sent after Escape";
            EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
            EXPECT_TRUE(model->stan(3).obszary[1].isEmpty()) << "no page was written";
            EXPECT_FALSE(okno.zamknij);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(z[i], QString::fromLatin1(wczesniej[size_t(i)])) << "page " << i;
        } else {
            EXPECT_TRUE(zapisane);
            EXPECT_EQ(komunikaty_, QStringList{"Konfiguracja została wprowadzona do centralki"});
            EXPECT_EQ(model->stan(3).obszary[1], strona({{123, 7, 5}, {9}}));
            EXPECT_EQ(z[1], QString::fromLatin1(model->stan(3).obszary[1]));
        }
    }
}

}  // namespace
