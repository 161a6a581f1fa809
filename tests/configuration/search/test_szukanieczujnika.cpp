// The direct device search: sensors put into service mode one after another at address 247 on the
// PC's own line get their bus addresses and rows; the newer firmware is parked from 170 on and gets its
// final address when the window closes; a flow meter takes two addresses and yields two rows; the
// address probe never leaves the parking range and stops at a line that cannot be opened.

#include "stanowiskoszukania.h"

#include "modelserwisowy.h"
#include "urzadzeniaokna.h"

using devsim::CzujnikSerwisowy;
using devsim::ModelSerwisowy;

namespace {
// A correct answer made of the given frame.
devsim::Odpowiedz OdpowiedzZRamka(const QByteArray& bajty) {
    devsim::Odpowiedz o;
    o.bajty = bajty;
    return o;
}

class SzukanieBezposrednie : public StanowiskoSzukania {
protected:
    void SetUp() override {
        StanowiskoSzukania::SetUp();
        if (HasFatalFailure()) return;
        model = std::make_shared<ModelSerwisowy>();
        sim.ustawModel(model);
    }
    static CzujnikSerwisowy serwisowy(uint8_t typ, uint8_t podtyp, const char* wersja, uint8_t numer) {
        CzujnikSerwisowy c;
        c.typ = typ;
        c.podtyp = podtyp;
        c.wersja = wersja;
        c.numerLo = numer;
        return c;
    }
    std::shared_ptr<ModelSerwisowy> model;
};

TEST_F(SzukanieBezposrednie, KazdyCzujnikZLiniiDostajeAdresIWiersz) {
    model->dodajWSerwisie(serwisowy(2, 1, "1.08", 11));  // parked: newer firmware
    model->dodajWSerwisie(serwisowy(2, 1, "1.07", 12));  // final address at once
    model->dodajWSerwisie(serwisowy(4, 0, "1.00", 13));  // flow meter: always parked
    std::map<int, int> zaparkowane;
    const int wynik = szukaj(1, 0, 0, [&](TFszukanieCzujnika& o) {
        if (o.ileznalazl < 4 || model->ileWKolejce() > 0) return false;
        zaparkowane = model->adresy();
        return true;
    });
    // While the window was open the newer sensors waited at the first silent addresses from 170 on.
    EXPECT_EQ(zaparkowane, (std::map<int, int>{{2, 2}, {170, 2}, {171, 4}, {172, 4}}));
    // On closing they took the next free addresses; the counter followed its flow meter.
    EXPECT_EQ(model->adresy(), (std::map<int, int>{{2, 2}, {3, 2}, {4, 4}, {5, 4}}));
    EXPECT_EQ(wiersze("select nazwa, typ_czujnika, adresrs485, nr_portu, predkosc_trans, podldocentrli, nr_centralki, "
                      "aktywny, coilerejestracja from czujniki order by adresrs485"),
              (QStringList{"Czujnik 2/2/2/0/6/0/0/1/30", "Czujnik 3/2/3/0/6/0/0/1/30", "Czujnik 4/16/4/0/6/0/0/1/30",
                           "Czujnik 5/17/5/0/6/0/0/1/30"}));
    const QStringList numery = wiersze("select nr_czujnika from czujniki order by adresrs485");
    ASSERT_EQ(numery.size(), 4);
    // The result is the sensor stored at once; the list names the sensors in the order stored.
    EXPECT_EQ(wynik, numery[0].toInt());
    EXPECT_EQ(lista, (QStringList{numery[0], numery[1], numery[2]}));
    EXPECT_EQ(typ, 16);
    EXPECT_EQ(identyfikacje, QStringList{numery[0] + "/24-1-1/1.07/12"});
    // No controller: no search event.
    EXPECT_EQ(wiersze("select count(*) from zdarzenia where id_zdarzenia = 11"), QStringList{"0"});
}

TEST_F(SzukanieBezposrednie, CzujnikInnegoTypuPoPrzeadresowaniuNieJestZapisywany) {
    model->dodajWSerwisie(serwisowy(2, 1, "1.08", 11));
    szukaj(1, 0, 0, [&](TFszukanieCzujnika& o) {
        if (o.ileznalazl < 1) return false;
        // At the address it is given, another kind of device answers the identification.
        QByteArray inny = QByteArray::fromHex("0300000918010131") + QByteArray(".00");
        inny.append(QByteArray(17 - inny.size(), '\0'));
        sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray("\x02" "F" "\x15", 3)),
                         [inny](const QByteArray&) { return OdpowiedzZRamka(devsim::Ramka(2, 'F', 0x15, inny)); }});
        return true;
    });
    EXPECT_EQ(model->adresy().count(2), 1u);
    EXPECT_EQ(wiersze("select count(*) from czujniki"), QStringList{"0"});
    EXPECT_TRUE(lista.isEmpty());
}

TEST_F(SzukanieBezposrednie, SondaAdresuNieWchodziNaAdresySerwisowe) {
    for (int a = 240; a < 246; ++a) model->dodajZajety(a);
    TFszukanieCzujnika okno;
    okno.maxAdres = 240;
    EXPECT_EQ(okno.WezMaxAdres(), -1);
    for (const QByteArray& z : sim.odebrane()) EXPECT_LT(uint8_t(z[0]), 246) << z.toHex().toStdString();
    EXPECT_EQ(sim.odebrane().size(), 6u);
}

TEST_F(SzukanieBezposrednie, SondaKonczySieGdyPortNieDajeSieOtworzyc) {
    UstawUrzadzeniePortu(0, QStringLiteral("/nonexistent/ttyPAVONA"));
    TFszukanieCzujnika okno;
    EXPECT_EQ(okno.WezMaxAdres(), -1);
    EXPECT_EQ(okno.maxAdres, 171);
}

TEST_F(SzukanieBezposrednie, CzujnikBezMiejscaDoParkowaniaZostajeWTrybieSerwisowym) {
    for (int a = 170; a < 246; ++a) model->dodajZajety(a);
    model->dodajWSerwisie(serwisowy(2, 1, "1.08", 11));
    szukaj(1, 0, 0, [&](TFszukanieCzujnika& o) { return o.TimerSzukanie->isActive() && o.maxAdres >= 246; });
    EXPECT_EQ(model->adresy().count(247), 1u);
    EXPECT_EQ(wiersze("select count(*) from czujniki"), QStringList{"0"});
}

TEST(TypIOprogramowanieCzujnika, ZIdentyfikacji) {
    struct {
        int typ, podtyp, wynik;
    } typy[] = {{1, 1, 4}, {1, 0, 3}, {2, 5, 2}, {2, 0, 1}, {3, 0, 8}, {4, 0, 16}, {9, 0, 1}};
    for (const auto& t : typy) EXPECT_EQ(TFszukanieCzujnika::TypZInfo(t.typ, t.podtyp), t.wynik) << t.typ << "/" << t.podtyp;
    struct {
        const char* wersja;
        int numer;
    } wersje[] = {{"1.08", 8}, {"1.07", 7}, {"2.41", 41}, {"108", 0}, {"1.x8", 0}, {"", 0}};
    for (const auto& w : wersje) EXPECT_EQ(TFszukanieCzujnika::NumerOprogramowania(w.wersja), w.numer) << w.wersja;
}

TEST(WolnyAdresZaCentralka, PierwszyWolnyAPrzeplywomierzDwaKolejne) {
    TFszukanieCzujnika okno;
    okno.NowaKablowa = 2;
    for (int a : {1, 2, 4}) okno.ZajeteAdresy[a] = true;
    EXPECT_EQ(okno.WolnyAdres(false), 3);
    EXPECT_EQ(okno.WolnyAdres(true), 5);
    for (int a = 5; a <= 31; ++a) okno.ZajeteAdresy[a] = true;
    okno.ZajeteAdresy[3] = true;
    // 32 alone is free; its next address lies beyond the controller's range and counts as free.
    EXPECT_EQ(okno.WolnyAdres(true), 32);
    okno.ZajeteAdresy[32] = true;
    EXPECT_EQ(okno.WolnyAdres(false), 33);
}

TEST_F(StanowiskoSzukania, StanowiskoKlientaSieciNieSzuka) {
    OknoGlowneWTrybie klient(2);
    bool otwarte = false;
    UstawHakDialogow([&](QDialog&) {
        otwarte = true;
        return int(QDialog::Rejected);
    });
    QStringList l;
    int t = 0;
    EXPECT_EQ(PokazWyszukiwanie(l, t, 1, 0, 0, 0, 0), -1);
    EXPECT_FALSE(otwarte);
    EXPECT_EQ(komunikaty_, QStringList{DostepDoUrzadzen::TekstOdmowy()});
    EXPECT_TRUE(sim.odebrane().empty());
}

TEST_F(StanowiskoSzukania, AnulowanyWyborPortuNieOtwieraOkna) {
    bool wybor = false, otwarte = false;
    UstawHakDialogow([&](QDialog& d) {
        // The port chooser is cancelled.
        (dynamic_cast<TFSetupKom*>(&d) ? wybor : otwarte) = true;
        return int(QDialog::Rejected);
    });
    QStringList l;
    int t = 0;
    EXPECT_EQ(PokazWyszukiwanie(l, t, 0, 0, 0, 0, 0), -1);
    EXPECT_TRUE(wybor);
    EXPECT_FALSE(otwarte);
}

}  // namespace
