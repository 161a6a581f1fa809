// The controller list (its columns, colours, the buttons by work mode, user and archive, opening a
// controller's window, deletion), the clock-difference warning (one at a time, the clock set and the
// flag it clears) and the chooser of wired controllers for a download.

#include "stanowiskocentralki.h"
#include "dostepurzadzen.h"

#include "komunikatniemodalny.h"
#include "listacentralek.h"
#include "roznicaczasu.h"
#include "sterowanierecznezq.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

class Lista : public StanowiskoCentralki {
protected:
    void SetUp() override {
        StanowiskoCentralki::SetUp();
        if (HasFatalFailure()) return;
        UstawHakDialogow([this](QDialog& d) {
            if (auto* k = qobject_cast<TFKonfCentralka*>(&d)) otwarte << k->NumerWBazie;
            return zapiszOkno(d);
        });
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        Wspolne::TrybArchiwum = false;
        if (TFroznicaCzasu* o = OtwartaRoznicaCzasu()) delete o;
        StanowiskoCentralki::TearDown();
    }
    std::unique_ptr<Tflistacentralek> lista(int typUzytkownika = 1) {
        auto l = std::make_unique<Tflistacentralek>();
        l->UstawUzytkownika(typUzytkownika);
        l->OdswiezSQl();
        l->FormShow();
        return l;
    }
    QList<int> otwarte;
};

TEST_F(Lista, KolumnyIKolory) {
    centralka(1, 0, 3, QStringLiteral("Kabel"), 0);
    centralka(2, 14, 5, QStringLiteral("Sieć"), PortSieciowy, 4242, 0, 4242);
    sql("update centralki set roznica_czasu = 1 where nr_centralki = 2");
    centralka(3, 9, 6, QStringLiteral("Trzy"), 4, 6, 1);
    sql("update centralki set roznica_czasu = 1 where nr_centralki = 3");
    auto l = lista();
    ModelListy* m = l->qryGrid;
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->tekstKomorki(0, 3), "COM1");
    EXPECT_EQ(m->tekstKomorki(1, 3), "LAN");
    EXPECT_EQ(m->tekstKomorki(2, 3), "COM5");
    EXPECT_EQ(m->tekstKomorki(1, 4), "4242");
    const auto kolor = [m](int w) { return m->data(m->index(w, 1), Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(kolor(0), QColor(Qt::black));
    EXPECT_EQ(kolor(1), QColor(Qt::red));  // inactive and a clock difference: red
    EXPECT_EQ(kolor(2), QColor(Qt::red));
    sql("update centralki set roznica_czasu = 0");
    l->OdswiezSQl();
    EXPECT_EQ(kolor(1), QColor(Qt::gray));
}

TEST_F(Lista, PodwojneKliknieciePokazujeOknoCentralkiTylkoUprawnionym) {
    centralka(1, 0, 3);
    centralka(2, 9, 4);
    auto l = lista(2);
    l->ustawBiezacyWiersz(1);
    emit l->RxDBGrid1->doubleClicked(l->qryGrid->index(1, 0));
    l->SpeedButton1Click();
    EXPECT_EQ(otwarte, (QList<int>{2, 2}));

    otwarte.clear();
    auto bez = lista(0);
    bez->ustawBiezacyWiersz(0);
    emit bez->RxDBGrid1->doubleClicked(bez->qryGrid->index(0, 0));
    bez->SpeedButton1Click();
    EXPECT_FALSE(bez->SpeedButton1->isEnabled());
    bez->Action1Execute();
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"2"});
    bez->SpeedButton3Click();
    EXPECT_EQ(listyCzujnikow, QList<int>{1});
}

TEST_F(Lista, PrzyciskiWedlugTrybuIArchiwum) {
    centralka(1, 6, 2);
    auto l = lista();
    EXPECT_FALSE(l->SpeedButton2->isHidden());
    EXPECT_FALSE(l->SpeedButton4->isHidden());

    DostepDoUrzadzen::UstawTrybPracyBezOkna(2);
    auto klient = lista();
    EXPECT_TRUE(klient->SpeedButton4->isHidden());
    EXPECT_TRUE(klient->SpeedButton5->isHidden());
    EXPECT_TRUE(klient->SpeedButton2->isHidden());

    DostepDoUrzadzen::UstawTrybPracyBezOkna(1);
    Wspolne::TrybArchiwum = true;
    auto arch = lista();
    EXPECT_TRUE(arch->SpeedButton1->isHidden());
    EXPECT_TRUE(arch->SpeedButton2->isHidden());
}

TEST_F(Lista, UsuniecieZapisujeZdarzenieIUsuwaCentralkeZCzujnikami) {
    centralka(1, 0, 3, QStringLiteral("Do usunięcia"));
    centralka(2, 0, 4, QStringLiteral("Zostaje"));
    czujnik(11, 1, 1);
    czujnik(21, 2, 1);
    auto l = lista();
    l->ustawBiezacyWiersz(0);
    l->Action1Execute();
    EXPECT_EQ(komunikaty_, QStringList{"Chcesz usunąć centralkę i podłączone do niej czujniki?"});
    EXPECT_EQ(zdarzenia(), QStringList{"6/Do usunięcia/3"});
    EXPECT_EQ(wiersze("select nr_centralki from centralki"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_czujnika from czujniki"), QStringList{"21"});
    EXPECT_EQ(l->qryGrid->rowCount(), 1);
}

TEST_F(Lista, StatusPolaczeniaBezOdpowiedziMowiOBrakuKomunikacji) {
    centralka(1, 14, 7);
    auto l = lista();
    milczy();
    l->SpeedButton5Click();
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    // The exchange ran with polling held, and the hold ended with it.
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    EXPECT_FALSE(model->wstrzymania().empty());
    EXPECT_TRUE(model->wszystkiePodWstrzymaniem());
}

// ---- clock difference ----

TEST_F(Lista, RoznicaCzasuJednoOknoUstawienieCzasuZdejmujeZnacznik) {
    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("Mroźnia"));
    sql("update centralki set roznica_czasu = 1");
    const TParamTrans t{0, 6, 0, 0};
    EXPECT_FALSE(PokazRozniceCzasu(2, 2, 5, t, teraz.addSecs(-3600)));
    TFroznicaCzasu* o = OtwartaRoznicaCzasu();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->LabelNazwa->text(), "Mroźnia");
    EXPECT_TRUE(o->SpeedButton2->isHidden());
    EXPECT_FALSE(PokazRozniceCzasu(2, 2, 5, t, teraz));
    EXPECT_EQ(OtwartaRoznicaCzasu(), o);
    EXPECT_EQ(o->czas_centralki, teraz.addSecs(-3600));

    o->SpeedButton1->click();
    EXPECT_FALSE(klempos->stan(5).zapisanyZegar.isEmpty());
    EXPECT_EQ(o->czas_centralki, teraz);
    o->SpeedButton3->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OtwartaRoznicaCzasu(), nullptr);
    EXPECT_EQ(wiersze("select roznica_czasu from centralki"), QStringList{"0"});
}

TEST_F(Lista, ZamkniecieBezUstawieniaZostawiaZnacznik) {
    centralka(2, 2, 5);
    sql("update centralki set roznica_czasu = 1");
    PokazRozniceCzasu(2, 2, 5, TParamTrans{0, 6, 0, 0}, teraz.addSecs(-3600));
    milczy();
    OtwartaRoznicaCzasu()->SpeedButton1->click();
    OtwartaRoznicaCzasu()->close();
    EXPECT_EQ(OtwartaRoznicaCzasu(), nullptr);
    EXPECT_EQ(wiersze("select roznica_czasu from centralki"), QStringList{"1"});
}

// ---- chooser of wired controllers ----

TEST_F(Lista, WyborWszystkichPobieraKazdaKablowaPoKolei) {
    centralka(1, 0, 3, QStringLiteral("A"));
    centralka(2, 6, 4, QStringLiteral("ZQ"));
    centralka(3, 4, 5, QStringLiteral("B"));
    centralka(4, 1, 1, QStringLiteral("Radio"));
    centralka(5, 3, 6, QStringLiteral("Nieaktywna"), 0, 6, 0);
    UstawHakDialogow([this](QDialog& d) {
        auto* w = qobject_cast<TFWyborCentralkiKablowej*>(&d);
        if (!w) return zapiszOkno(d);
        w->CheckBox1->setChecked(true);
        w->Button1->click();
        return w->result();
    });
    PokazWyborCentralkiKablowej();
    EXPECT_EQ(pobrania, (QStringList{"1/1/0/1", "3/1/4/1"}));
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(Lista, WyborBezCentralkiProsiOWybor) {
    TFWyborCentralkiKablowej w;
    w.Button1Click();
    EXPECT_EQ(komunikaty_, QStringList{"Proszę wybrać centralkę"});
    EXPECT_TRUE(pobrania.isEmpty());
}

// "Sterowanie ręczne" of a ZQ recorder: afterwards its settings are read again and its sensors take the
// interval read; a recorder that has gone silent by then changes nothing and says so.
class SterowanieReczne : public Lista {
protected:
    void SetUp() override {
        Lista::SetUp();
        if (HasFatalFailure()) return;
        devsim::StanZQ s;
        s.nrSeryjny = 0x1234;
        s.setup[2] = char(20);  // word 1 of the set-up: the interval, 20 minutes
        zq->dodaj(5, s);
        centralka(1, 6, 5, QStringLiteral("ZQ"), 0, 6, 1, 0x1234);
        czujnik(10, 1, 1, 12);
        sql("update czujniki set coilerejestracja = 15");
    }
    // Runs the command; `wOknie` acts while the manual control window is open.
    void steruj(const std::function<void()>& wOknie) {
        UstawHakDialogow([&](QDialog& d) {
            EXPECT_TRUE(qobject_cast<TFzqrecznaob*>(&d));
            wOknie();
            return int(QDialog::Rejected);
        });
        auto l = lista();
        l->ustawBiezacyWiersz(0);
        l->SpeedButton2Click();
    }
    QStringList czestotliwosci() { return wiersze("select coilerejestracja from czujniki"); }
};

TEST_F(SterowanieReczne, CzujnikiBioraCzestotliwoscOdczytanaPo) {
    steruj([] {});
    // The recorder's sensors as it reports them, all at its interval.
    EXPECT_EQ(wiersze("select distinct coilerejestracja from czujniki"), QStringList{"20"});
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
}

TEST_F(SterowanieReczne, MilczacyPoSterowaniuNicNieZmienia) {
    steruj([this] { milczy(); });
    EXPECT_EQ(czestotliwosci(), QStringList{"15"}) << "no sensor taken from an empty image either";
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką\r\nUstawienia czujników nie zostały zmienione."});
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

}  // namespace
