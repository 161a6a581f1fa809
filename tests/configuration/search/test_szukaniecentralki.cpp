// The device search through controllers: each family's table read from the simulated controller
// becomes exactly the sensor rows it reports (new rows named and typed by family, known rows kept and
// made active again); a KLEMPOS search ends by writing the found sensors into the controller's
// configuration areas and clearing the rest; a radio controller's pages are stored only when all four
// came; a search that reads no table leaves every sensor as active as it was.

#include "stanowiskoszukania.h"

#include "folderprogramu.h"
#include "obszarycentralki.h"

#include "modelklempos.h"
#include "modelomnibloc.h"
#include "modelradio.h"
#include "modelrejestratory.h"
#include "modelzigbit.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

using namespace devsim;

namespace {
// A correct answer made of the given frame.
devsim::Odpowiedz OdpowiedzZRamka(const QByteArray& bajty) {
    devsim::Odpowiedz o;
    o.bajty = bajty;
    return o;
}

QStringList naLiscie(const TFszukanieCzujnika& o) {
    QStringList l;
    for (int i = 0; i < o.ListaZnalezione->count(); ++i) l << o.ListaZnalezione->item(i)->text();
    return l;
}

class SzukanieWCentralce : public StanowiskoSzukania {
protected:
    QString nr(const QString& gdzie) {
        const QStringList w = wiersze("select nr_czujnika from czujniki where " + gdzie);
        return w.value(0);
    }
};

// ---- KLEMPOS ----

constexpr int IleKlempo = 17;
QByteArray romKlempo(int i) { return QByteArray::fromHex("26") + char(i) + QByteArray::fromHex("010203040506"); }

TEST_F(SzukanieWCentralce, KlemposZapisujeZnalezioneCzujnikiDoObszarowKonfiguracji) {
    auto model = std::make_shared<ModelKlempos>();
    StanKlempos serwis;
    serwis.wersja = "16";
    serwis.interwal = 10;
    model->dodaj(TFszukanieCzujnika::AdresSerwisowy, serwis);
    model->dodaj(1);
    sim.ustawModel(model);
    // The controller's sensor search: index i gives sensor 0x0500+i, after the last an empty answer.
    sim.dodajRegule({ZaczynaSieOd(QByteArray("\xF7G\x79", 3)), [](const QByteArray& z) {
                         const int i = uint8_t(z[5]);
                         QByteArray d(15, '\0');
                         d[0] = char(i);
                         if (i < IleKlempo) {
                             d.replace(1, 8, romKlempo(i));
                             d[13] = 0x05;
                             d[14] = char(i);
                         } else {
                             d[13] = d[14] = char(0xFF);
                         }
                         return OdpowiedzZRamka(Ramka(0xF7, 'G', 0x79, d));
                     }});
    centralka(1, 2, 1);
    szukaj(2, 1, 0, [](TFszukanieCzujnika&) { return false; });

    QStringList oczekiwane;
    QByteArray tekst;
    for (int i = 0; i < IleKlempo; ++i) {
        oczekiwane << QStringLiteral("Czujnik %1/7/%2/0/1/10/%1").arg(0x0500 + i).arg(i + 1);
        tekst.append(char(i)).append(char(0x05)).append(romKlempo(i)).append(char(i + 1));
    }
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, nr_w_centralce, adresrs485, aktywny, coilerejestracja, numer_seryjny "
                      "from czujniki order by nr_w_centralce"),
              oczekiwane);
    EXPECT_EQ(lista.size(), IleKlempo);
    // 17 sensors of 11 bytes: areas 0, 1 and 2, the last one padded with zero bytes.
    const StanKlempos s = model->stan(TFszukanieCzujnika::AdresSerwisowy);
    ASSERT_EQ(tekst.size(), 187);
    EXPECT_EQ(s.obszary[0], tekst.mid(0, 88));
    EXPECT_EQ(s.obszary[1], tekst.mid(88, 88));
    EXPECT_EQ(s.obszary[2], tekst.mid(176) + QByteArray(77, '\0'));
    // The area the sensors do not reach is cleared.
    EXPECT_EQ(s.obszary[3], QByteArray(88, '\0'));
    EXPECT_EQ(s.interwal, 10);
    EXPECT_TRUE(s.trybPracy);
    EXPECT_EQ(wiersze("select opis from zdarzenia where id_zdarzenia = 11"), QStringList{"Centralka 1"});
}

TEST_F(SzukanieWCentralce, KlemposPrzyjmujeNajwyzejTyleCzujnikowIleMiesciaObszary) {
    auto model = std::make_shared<ModelKlempos>();
    StanKlempos serwis;
    serwis.wersja = "16";
    model->dodaj(TFszukanieCzujnika::AdresSerwisowy, serwis);
    model->dodaj(1);
    sim.ustawModel(model);
    // A controller that keeps reporting new sensors.
    sim.dodajRegule({ZaczynaSieOd(QByteArray("\xF7G\x79", 3)), [](const QByteArray& z) {
                         QByteArray d(15, '\0');
                         d[0] = z[5];
                         d.replace(1, 8, romKlempo(uint8_t(z[5])));
                         d[13] = 0x06;
                         d[14] = z[5];
                         return OdpowiedzZRamka(Ramka(0xF7, 'G', 0x79, d));
                     }});
    centralka(1, 2, 1);
    szukaj(2, 1, 0, [](TFszukanieCzujnika&) { return false; });
    EXPECT_EQ(wiersze("select count(*), min(nr_w_centralce), max(nr_w_centralce) from czujniki"),
              QStringList{"32/1/32"});
    const StanKlempos s = model->stan(TFszukanieCzujnika::AdresSerwisowy);
    for (int a = 0; a < 4; ++a) EXPECT_EQ(s.obszary[a].size(), 88) << a;
    EXPECT_EQ(uint8_t(s.obszary[3][87]), 32);
}

TEST(KonfiguracjaKlempos, StaryKlemposPorzadkujeAdresyANowyDajeWolne) {
    TFszukanieCzujnika o;
    o.NowyKlempos = false;
    o.ktoryklempospytam = 3;
    const int adresy[] = {9, 4, 6};
    for (int i = 1; i <= 3; ++i) o.daneKlempos[i] = {100 + i, adresy[i - 1], 0x0700 + i, romKlempo(i)};
    QByteArray t = o.UlozKonfiguracjeKlempos();
    ASSERT_EQ(t.size(), 33);
    // The addresses the sensors had, handed out in slot order.
    EXPECT_EQ(QString("%1 %2 %3").arg(uint8_t(t[10])).arg(uint8_t(t[21])).arg(uint8_t(t[32])), "4 6 9");
    EXPECT_EQ(QString("%1 %2 %3").arg(uint8_t(t[0])).arg(uint8_t(t[11])).arg(uint8_t(t[22])), "1 2 3");

    TFszukanieCzujnika n;
    n.NowyKlempos = true;
    n.ktoryklempospytam = 3;
    n.daneKlempos[1] = {101, -1, 0x0701, romKlempo(1)};
    n.daneKlempos[2] = {102, 1, 0x0702, romKlempo(2)};
    n.daneKlempos[3] = {103, 0, 0x0703, romKlempo(3)};
    t = n.UlozKonfiguracjeKlempos();
    ASSERT_EQ(t.size(), 33);
    // Slot 2 keeps 1; the others take the lowest free ones; the records go in address order.
    EXPECT_EQ(QString("%1:%2 %3:%4 %5:%6")
                  .arg(uint8_t(t[0])).arg(uint8_t(t[10])).arg(uint8_t(t[11])).arg(uint8_t(t[21]))
                  .arg(uint8_t(t[22])).arg(uint8_t(t[32])),
              "2:1 1:2 3:3");
    EXPECT_EQ(n.daneKlempos[1].numer, 102);
}

// ---- QVDL ----

TEST_F(SzukanieWCentralce, QVDLPokazujePostepAPotemZapisujeBlokiSlotow) {
    auto model = std::make_shared<ModelRejestratory>();
    model->dodaj(1, RodzajRejestratora::QVDL);
    model->zmien(1, [](Rejestrator& r) {
        r.czujniki[1] = CzujnikQVDL{};                       // kind 1: type 4
        r.czujniki[3] = CzujnikQVDL{};
        r.czujniki[3].status = 0x30;                         // kind 3: two channels
        r.setup = QByteArray(136, '\0');
        r.setup[12] = 10;                                    // slot 1 records every 10 minutes
        r.setup[16] = 5;                                     // slot 3 every 5
    });
    sim.ustawModel(model);
    // Two reads while the controller still searches: the flag and the progress.
    QByteArray szuka(405, '\0');
    szuka[1] = 2;
    szuka[13] = 7;
    sim.dodajRegule({ZaczynaSieOd(QByteArray("\x01" "F" "\x00", 3)),
                     [szuka](const QByteArray&) { return OdpowiedzZRamka(Ramka(1, 'F', 0x00, szuka)); }, 2});
    centralka(1, 0, 1);
    const int znany = czujnik(1, 4, 1, 0, QString::fromUtf8("Chłodnia"));
    sql("update czujniki set alarm_t_aktywny = 1, alarm_t_max = 8 where nr_czujnika = :n", {{"n", znany}});
    czujnik(1, 2, 5, 1);  // not in the controller any more
    int postep = 0;
    szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) {
        postep = std::max(postep, o.ProgressBar1->value());
        return false;
    });
    EXPECT_EQ(postep, 7);
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, nr_w_centralce, aktywny, coilerejestracja, jedn_temp, jedn_wilg, "
                      "alarm_t_aktywny, coalesce(numer_urzadzenia, '') from czujniki order by nr_w_centralce, nazwa"),
              (QStringList{QString::fromUtf8("Chłodnia/4/1/1/10/0/2/1/"), "Czujnik 1 3/8/3/1/5/0/2/0/",
                           "Czujnik 1 3 2/8/3/1/5/0/2/0/1", "Stary 5/2/5/0/15/0/0/0/"}));
    EXPECT_EQ(lista, (QStringList{nr("nazwa = 'Czujnik 1 3'"), nr("nazwa = 'Czujnik 1 3 2'")}));
    // The controller's search is switched off at the end.
    const auto odebrane = sim.odebrane();
    ASSERT_FALSE(odebrane.empty());
    EXPECT_EQ(odebrane.back().left(6), QByteArray("\x01G\x0B\x00\x08\x00", 6));
}

// ---- VIVO - Radio ----

QByteArray stronaRadio(std::initializer_list<std::pair<int, int>> wpisy) {
    QByteArray s(512, '\xFF');
    for (auto [pozycja, numer] : wpisy) {
        s[16 * pozycja] = char(numer >> 8);
        s[16 * pozycja + 1] = char(numer & 0xFF);
    }
    return s;
}

TEST_F(SzukanieWCentralce, RadiowaCzytaStronyWTrybieTestowym) {
    auto model = std::make_shared<ModelRadio>();
    StanRadio r;
    r.obszary[0] = stronaRadio({{0, 0x33}});
    r.obszary[1] = stronaRadio({{0, 0x11}});
    r.obszary[2] = stronaRadio({{3, 0x22}});
    r.obszary[3] = stronaRadio({{1, 0x44}});  // stored, never scanned
    model->dodaj(1, r);
    sim.ustawModel(model);
    centralka(1, 1, 1);
    czujnik(1, 5, 0x22, 0);
    bool testowy = false;
    szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) {
        testowy = testowy || model->stan(1).trybTestowy;
        return naLiscie(o).contains("Repeater 51");
    });
    EXPECT_TRUE(testowy);
    EXPECT_FALSE(model->stan(1).trybTestowy);
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, nr_w_centralce, aktywny, coilerejestracja, czas_trwania_alarmu "
                      "from czujniki order by nr_w_centralce"),
              (QStringList{"Czujnik 1 17/5/17/1/5/1", "Stary 34/5/34/1/15/0"}));
    EXPECT_EQ(lista, QStringList{nr("nr_w_centralce = 17")});
}

// The four pages become the controller's stored routes only when all of them came: a page that did not
// come would otherwise stand for routes the route editor writes back as empty.
TEST_F(SzukanieWCentralce, RadiowaZapamietujeStronyGdyPrzyszlyWszystkie) {
    struct Przypadek {
        const char* opis;
        bool strona3Milczy;
    };
    for (const Przypadek& p : {Przypadek{"all four pages", false}, Przypadek{"page 3 silent", true}}) {
        SCOPED_TRACE(p.opis);
        auto model = std::make_shared<ModelRadio>();
        StanRadio r;
        r.obszary[0] = stronaRadio({{0, 0x33}});
        r.obszary[1] = stronaRadio({{0, 0x11}});
        r.obszary[2] = stronaRadio({{3, 0x22}});
        r.obszary[3] = stronaRadio({{1, 0x44}});
        model->dodaj(1, r);
        sim.ustawModel(model);
        sim.wyczyscReguly();
        if (p.strona3Milczy)
            sim.dodajRegule({ZaczynaSieOd(QByteArray::fromHex("014602000803")), [](const QByteArray&) {
                                 devsim::Odpowiedz o;
                                 o.cisza = true;
                                 return o;
                             }});
        sql("delete from centralki");
        centralka(1, 1, 1);
        const std::array<QByteArray, 4> wczesniej{stronaRadio({}), stronaRadio({{0, 0x0101}}), stronaRadio({}),
                                                  stronaRadio({{0, 0x0202}})};
        ASSERT_TRUE(dm_->ZapiszDoBazyDaneCentr(1, wczesniej));
        const QString obraz = FolderProgramu::plik(QStringLiteral("default.mzg"));
        ASSERT_TRUE(ZapiszObszaryCentralki(obraz, wczesniej[0], wczesniej[1], wczesniej[2], wczesniej[3]));
        szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) { return naLiscie(o).contains("Repeater 51"); });
        const std::array<QByteArray, 4>& oczekiwane = p.strona3Milczy ? wczesniej : r.obszary;
        QString z[4];
        ASSERT_TRUE(dm_->OdczytajBazyDaneCentr(1, z[0], z[1], z[2], z[3]));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(z[i], QString::fromLatin1(oczekiwane[size_t(i)])) << "page " << i;
        // The image beside the program follows the same rule.
        std::array<QByteArray, 4> wPliku;
        ASSERT_TRUE(WczytajObszaryCentralki(obraz, wPliku[0], wPliku[1], wPliku[2], wPliku[3],
                                            ObszaryCentralki::DlugoscRadio));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(wPliku[size_t(i)], oczekiwane[size_t(i)]) << "default.mzg page " << i;
    }
}

// ---- VIVO - VJ (ZigBit) ----

TEST_F(SzukanieWCentralce, ZigBitCzytaTabeleIPomijaCzujnikBezOdpowiedzi) {
    auto model = std::make_shared<ModelZigBit>();
    StanZigBit z;
    z.tablica = TablicaZigBit({0x0101, 0x0202, 0x0303});
    z.czujniki[0x0202].rodzaj = 4;  // a counter; 0x0303 never answers
    model->dodaj(1, z);
    sim.ustawModel(model);
    centralka(1, 8, 1);
    czujnik(1, 18, 0x0101, 0);
    czujnik(1, 18, 0x0404, 1);  // no longer in the table
    szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) { return o.licznikOdczytowCentralki >= 1; });
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, nr_w_centralce, aktywny, coilerejestracja, jedn_temp, jedn_wilg "
                      "from czujniki order by nr_w_centralce"),
              (QStringList{"Stary 257/18/257/1/15/0/0", "Czujnik 1 514/21/514/1/1/27/23", "Stary 1028/18/1028/0/15/0/0"}));
    EXPECT_EQ(lista, QStringList{nr("nr_w_centralce = 514")});
}

// The count beside the list is of the numbers the table listed, known sensors too (empty entries and
// a sensor that does not answer are not listed); a later read adds the sensor that answers by then, and
// one that finds nothing new keeps the count.
TEST_F(SzukanieWCentralce, ZigBitLiczyNumeryWymienioneZTabeli) {
    auto model = std::make_shared<ModelZigBit>();
    StanZigBit z;
    z.tablica = TablicaZigBit({700, 0, 701, 0xFFFF, 19, 703});
    z.czujniki[700];
    z.czujniki[701];
    model->dodaj(1, z);
    sim.ustawModel(model);
    centralka(1, 8, 1);
    czujnik(1, 18, 19, 0);
    QStringList etykiety, listy;
    szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) {
        if (o.licznikOdczytowCentralki < 1) return false;
        etykiety << o.LabelIlosc->text();
        listy << naLiscie(o).join(',');
        model->zmien(1, [](StanZigBit& s) { s.czujniki[703]; });
        o.SzukajZigBit();
        etykiety << o.LabelIlosc->text();
        listy << naLiscie(o).join(',');
        // A read that lists nothing new leaves the count at what the list shows.
        o.SzukajZigBit();
        etykiety << o.LabelIlosc->text();
        listy << naLiscie(o).join(',');
        return true;
    });
    EXPECT_EQ(etykiety, (QStringList{QString::fromUtf8("Liczba znalezionych czujników: 3"),
                                     QString::fromUtf8("Liczba znalezionych czujników: 4"),
                                     QString::fromUtf8("Liczba znalezionych czujników: 4")}));
    EXPECT_EQ(listy, (QStringList{"700,701,19", "700,701,19,703", "700,701,19,703"}));
    EXPECT_EQ(wiersze("select nr_w_centralce, aktywny from czujniki order by nr_w_centralce"),
              (QStringList{"19/1", "700/1", "701/1", "703/1"}));
    EXPECT_EQ(lista.size(), 3);
}

// ---- Omnibloc ----

TEST_F(SzukanieWCentralce, OmniblocCzytaWezlyICzujnikiRadiowe) {
    auto model = std::make_shared<ModelOmnibloc>(1);
    model->zmien([](StanOmnibloc& s) {
        s.wezly = QByteArray(256, '\0');
        s.wezly[0] = 0x12, s.wezly[1] = 0x34, s.wezly[2] = 3;               // slot 1: wired, subtype 3
        s.wezly[128] = 0x07, s.wezly[129] = 0x77, s.wezly[130] = 1;         // slot 33
        s.przewodowe[0].interwal = 5;
        s.tabelaRadio = QByteArray(160, '\xFF');
        s.tabelaRadio[0] = 0x09, s.tabelaRadio[1] = 0x00;                   // radio sensor 2304
        s.radiowe[0x0900].rodzaj = 7;                                       // two channels
    });
    sim.ustawModel(model);
    centralka(1, 12, 1);
    szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) { return naLiscie(o).contains("2304"); });
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, nr_w_centralce, aktywny, coilerejestracja, numer_seryjny, "
                      "coalesce(numer_urzadzenia, '') from czujniki order by nr_w_centralce, nazwa"),
              (QStringList{"Czujnik 1 4660/25/1/1/5/4660/", "Czujnik 1 1911/26/33/1/15/1911/",
                           "Czujnik 2304 1/30/2304/1/15/2304/1", "Czujnik 2304 2/30/2304/1/15/2304/2"}));
    EXPECT_EQ(lista.size(), 4);
}

// ---- a search that reads nothing ----

struct CentralkaBezTabeli {
    const char* nazwa;
    int typ;
};

class SzukanieBezTabeli : public SzukanieWCentralce, public ::testing::WithParamInterface<CentralkaBezTabeli> {};

TEST_P(SzukanieBezTabeli, CzujnikiZostajaTakAktywneJakByly) {
    centralka(1, GetParam().typ, 1);  // nothing answers on the line
    czujnik(1, 18, 1, 1);
    czujnik(1, 18, 2, 0);
    czujnik(1, 29, 3, 1);
    const QStringList przed = wiersze("select nr_w_centralce, aktywny from czujniki order by 1");
    szukaj(2, 1, 0, [&](TFszukanieCzujnika& o) { return o.licznikOdczytowCentralki >= 1; });
    EXPECT_EQ(wiersze("select nr_w_centralce, aktywny from czujniki order by 1"), przed);
    EXPECT_TRUE(lista.isEmpty());
    // The search is logged even when it found nothing.
    EXPECT_EQ(wiersze("select opis from zdarzenia where id_zdarzenia = 11"), QStringList{"Centralka 1"});
}

INSTANTIATE_TEST_SUITE_P(Rodziny, SzukanieBezTabeli,
                         ::testing::Values(CentralkaBezTabeli{"QVDL", 0}, CentralkaBezTabeli{"ZigBit", 8},
                                           CentralkaBezTabeli{"Klempos", 2}, CentralkaBezTabeli{"BezWyszukiwania", 5}),
                         [](const ::testing::TestParamInfo<CentralkaBezTabeli>& i) { return std::string(i.param.nazwa); });

}  // namespace
