// The controller list (its columns, colours, the buttons by work mode, user and archive, opening a
// controller's window, deletion), the clock-difference warning (one at a time, the clock set and the
// flag it clears) and the chooser of wired controllers for a download.

#include "stanowiskocentralki.h"
#include "dostepurzadzen.h"

#include "czekanie.h"
#include "komunikatniemodalny.h"
#include "listacentralek.h"
#include "roznicaczasu.h"
#include "sterowanierecznezq.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

// Checks the controller list, the clock-difference window and the wired-controller chooser against
// a real database and simulated devices. A test stores its rows, builds the list through lista(),
// then drives slots and buttons directly. The results are read back from the tables, the recorded
// messages and what the dialog hook collected. The hook, the archive flag and the open clock
// window are shared by the whole process, so TearDown puts them back. SterowanieReczne builds on
// the same fixture and adds a simulated recorder.
class Lista : public StanowiskoCentralki {
protected:
    void SetUp() override {
        StanowiskoCentralki::SetUp();
        // A fatal assertion leaves only the function it is in, so a failed base set-up has to be
        // noticed here before the hook is installed.
        if (HasFatalFailure()) return;
        UstawHakDialogow([this](QDialog& d) {
            // Controller windows leave their database number in otwarte; every dialog, of this
            // class or another, then goes on to zapiszOkno, whose result is returned.
            if (auto* k = qobject_cast<TFKonfCentralka*>(&d)) otwarte << k->NumerWBazie;
            return zapiszOkno(d);
        });
    }
    void TearDown() override {
        // The hook holds this fixture's pointer, so it is taken off before the fixture goes.
        UstawHakDialogow(nullptr);
        // A static flag: left on, it would carry over into the next test.
        Wspolne::TrybArchiwum = false;
        // A test that stops early can leave the clock window open. As an open window is reused, it
        // would be handed to the next test.
        if (TFroznicaCzasu* o = OtwartaRoznicaCzasu()) delete o;
        StanowiskoCentralki::TearDown();
    }
    // Follows a fixed order: the user type first, then the rows, then the show handler. Below,
    // type 2 may open controllers and type 0 may not.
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
    // The seventh argument, 0, makes this controller inactive, while the third row has 1 there.
    // Both get the clock flag, so red can be checked with and without activity.
    centralka(2, 14, 5, QStringLiteral("Sieć"), PortSieciowy, 4242, 0, 4242);
    sql("update centralki set roznica_czasu = 1 where nr_centralki = 2");
    centralka(3, 9, 6, QStringLiteral("Trzy"), 4, 6, 1);
    sql("update centralki set roznica_czasu = 1 where nr_centralki = 3");
    auto l = lista();
    ModelListy* m = l->qryGrid;
    ASSERT_EQ(m->rowCount(), 3);
    // The stored port counts from zero: 0 shows as COM1 and 4 as COM5, while PortSieciowy shows as
    // LAN.
    EXPECT_EQ(m->tekstKomorki(0, 3), "COM1");
    EXPECT_EQ(m->tekstKomorki(1, 3), "LAN");
    EXPECT_EQ(m->tekstKomorki(2, 3), "COM5");
    EXPECT_EQ(m->tekstKomorki(1, 4), "4242");
    // Reads the model at each call, so the same helper serves after OdswiezSQl, which refills the
    // model m points to.
    const auto kolor = [m](int w) { return m->data(m->index(w, 1), Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(kolor(0), QColor(Qt::black));
    EXPECT_EQ(kolor(1), QColor(Qt::red));  // inactive and a clock difference: red
    EXPECT_EQ(kolor(2), QColor(Qt::red));
    sql("update centralki set roznica_czasu = 0");
    l->OdswiezSQl();
    // With the flag gone the inactive row turns gray, which shows that red for a clock difference
    // had been covering the inactive colour.
    EXPECT_EQ(kolor(1), QColor(Qt::gray));
}

TEST_F(Lista, PodwojneKliknieciePokazujeOknoCentralkiTylkoUprawnionym) {
    centralka(1, 0, 3);
    centralka(2, 9, 4);
    auto l = lista(2);
    l->ustawBiezacyWiersz(1);
    // Emitting the signal takes the path of a real double click without needing a visible window
    // or a mouse event.
    emit l->RxDBGrid1->doubleClicked(l->qryGrid->index(1, 0));
    l->SpeedButton1Click();
    // Number 2 twice: once from the double click and once from the button.
    EXPECT_EQ(otwarte, (QList<int>{2, 2}));

    otwarte.clear();
    auto bez = lista(0);
    bez->ustawBiezacyWiersz(0);
    emit bez->RxDBGrid1->doubleClicked(bez->qryGrid->index(0, 0));
    // Calling the slot goes past the disabled button, so the handler itself has to refuse this
    // user. The same holds for the deletion called below.
    bez->SpeedButton1Click();
    EXPECT_FALSE(bez->SpeedButton1->isEnabled());
    bez->Action1Execute();
    EXPECT_TRUE(otwarte.isEmpty());
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"2"});
    // The sensor list stays open to a user of type 0, here for controller 1 in the current row.
    bez->SpeedButton3Click();
    EXPECT_EQ(listyCzujnikow, QList<int>{1});
}

TEST_F(Lista, PrzyciskiWedlugTrybuIArchiwum) {
    centralka(1, 6, 2);
    auto l = lista();
    // isHidden reports an explicit hide. isVisible would also be false when only the parent is not
    // on screen.
    EXPECT_FALSE(l->SpeedButton2->isHidden());
    EXPECT_FALSE(l->SpeedButton4->isHidden());

    DostepDoUrzadzen::UstawTrybPracyBezOkna(2);
    auto klient = lista();
    EXPECT_TRUE(klient->SpeedButton4->isHidden());
    EXPECT_TRUE(klient->SpeedButton5->isHidden());
    EXPECT_TRUE(klient->SpeedButton2->isHidden());

    // Mode 1 comes back before the archive is switched on, so the hidden buttons below come from
    // the archive flag and not from mode 2.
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
    // The question is recorded and the deletion goes ahead, so the rows below show the state after
    // consent.
    EXPECT_EQ(komunikaty_, QStringList{"Chcesz usunąć centralkę i podłączone do niej czujniki?"});
    // The event carries the name and address 3 of the controller, which can no longer be looked up
    // once its row is gone.
    EXPECT_EQ(zdarzenia(), QStringList{"6/Do usunięcia/3"});
    EXPECT_EQ(wiersze("select nr_centralki from centralki"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_czujnika from czujniki"), QStringList{"21"});
    EXPECT_EQ(l->qryGrid->rowCount(), 1);
}

TEST_F(Lista, UsunietaCentralkaZabieraTrasyGsmIStronyANowaDostajeNowyNumerBezTras) {
    // Controller 2 is the control sample: its rows and files must survive everything that is done
    // to controller 5.
    centralka(2, 0, 4, QStringLiteral("Zostaje"));
    centralka(5, 1, 3, QStringLiteral("Radio 5"));
    czujnik(21, 2, 1, 5);
    czujnik(51, 5, 3, 5);   // pages of its own, under controller 5 and position 3
    czujnik(52, 5, 4, 12);  // pages kept under the controller's own number
    sql("insert into mozgcentralki (nr_centralki, obszar0, obszar1) values (5, 'R32769[]', 'S66[8001]')");
    sql("insert into mozgcentralki (nr_centralki, obszar0) values (2, 'R1[]')");
    sql("insert into gsm_centralek (nr_centralki, pin) values (5, '1234')");
    sql("insert into gsm_centralek (nr_centralki, pin) values (2, '4321')");
    sql("insert into konfig_licznik (nr_czujnika, przel, jedn_stalej, jedn_wysw) values (51, 12.5, 3, 4)");
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie) values (51, 1, '2024-06-10 05:00', 2)");
    sql("insert into czujniki_arch (id_archiwum, nr_czujnika, nr_centralki) values (1, 51, 5)");
    ASSERT_TRUE(QDir().mkpath(sciezka("data")));
    // Page files are named by controller times 1000000 plus position: controller 5 at position 3
    // gives 5000003. Sensor 52 has its pages under plain 5, so both names must be cleared.
    const QStringList plikiUsuwane{"data/5000003.txt", "data/flash5000003.txt", "data/proc5000003.txt", "data/5.txt",
                                   "data/flash5.txt"};
    const QStringList plikiZostaja{"data/2000001.txt", "data/flash2000001.txt"};
    for (const QString& p : plikiUsuwane + plikiZostaja) {
        QFile f(sciezka(p));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("strona\r\n");
    }
    for (qint64 k : {qint64(5000003), qint64(5), qint64(2000001)})
        sql(QStringLiteral("insert into strony (nr_czujnika, nr_strony) values (%1, 1)").arg(k));
    // The numbering has seen the controllers stored here, as it sees those the program stores.
    ASSERT_TRUE(UstawNumeryPonadNajwieksze(dm_->IBDatabase1));

    auto l = lista();
    // The row is found by its key, as the order of rows in the list is not part of this test.
    l->ustawBiezacyWiersz(l->qryGrid->znajdz(QStringLiteral("NR_CENTRALKI"), 5));
    // Stops here if another row is current; otherwise the wrong controller would be deleted and
    // the checks below would mislead.
    ASSERT_EQ(l->nrCentralki(), 5);
    l->Action1Execute();
    EXPECT_EQ(wiersze("select nr_centralki from centralki"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_centralki from mozgcentralki"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_centralki from gsm_centralek"), QStringList{"2"});
    EXPECT_EQ(wiersze("select nr_czujnika from strony"), QStringList{"2000001"});
    EXPECT_EQ(wiersze("select count(*) from konfig_licznik"), QStringList{"0"});
    EXPECT_EQ(wiersze("select count(*) from wystapienia_alarmow"), QStringList{"0"});
    // The archived copy of sensor 51 stays, although the live sensor and its settings are gone.
    EXPECT_EQ(wiersze("select nr_czujnika from czujniki_arch"), QStringList{"51"});
    for (const QString& p : plikiUsuwane) EXPECT_FALSE(QFile::exists(sciezka(p))) << p.toStdString();
    for (const QString& p : plikiZostaja) EXPECT_TRUE(QFile::exists(sciezka(p))) << p.toStdString();

    // A radio controller added next takes a new number and shows no routes.
    TDaneCentralka d;
    d.nazwa = QStringLiteral("Nowe radio");
    d.typ_centralki = 1;
    d.aktywny = 1;
    const int nowa = DMbazy->zapiszCentralke(d);
    // One above the deleted 5, although the largest number left in the table is 2. A number used
    // again could meet data left under it.
    EXPECT_EQ(nowa, 6);
    QString z[4];
    // False means that no routes are stored under the new number.
    EXPECT_FALSE(DMbazy->OdczytajBazyDaneCentr(nowa, z[0], z[1], z[2], z[3]));
    komunikaty_.clear();
    okno(nowa)->SpeedButton7->click();
    EXPECT_EQ(komunikaty_, QStringList{TekstTrasNieOdczytanych()});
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
    // Without this check the next one could pass on an empty record, with no exchange having taken
    // place.
    EXPECT_FALSE(model->wstrzymania().empty());
    EXPECT_TRUE(model->wszystkiePodWstrzymaniem());
}

// ---- clock difference ----

TEST_F(Lista, RoznicaCzasuJednoOknoUstawienieCzasuZdejmujeZnacznik) {
    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("Mroźnia"));
    sql("update centralki set roznica_czasu = 1");
    const TParamTrans t{0, 6, 0, 0};
    // The controller's clock is an hour behind. The call returns while the window stays open, so
    // the test can go on using it.
    EXPECT_FALSE(PokazRozniceCzasu(2, 2, 5, t, teraz.addSecs(-3600)));
    TFroznicaCzasu* o = OtwartaRoznicaCzasu();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->LabelNazwa->text(), "Mroźnia");
    EXPECT_TRUE(o->SpeedButton2->isHidden());
    // A second report while the window is open changes nothing: the same window stays and keeps
    // the first time, an hour back, not the one passed here.
    EXPECT_FALSE(PokazRozniceCzasu(2, 2, 5, t, teraz));
    EXPECT_EQ(OtwartaRoznicaCzasu(), o);
    EXPECT_EQ(o->czas_centralki, teraz.addSecs(-3600));

    o->SpeedButton1->click();
    EXPECT_FALSE(klempos->stan(5).zapisanyZegar.isEmpty());
    // After a successful setting the window shows the time that was written.
    EXPECT_EQ(o->czas_centralki, teraz);
    o->SpeedButton3->click();
    // Deferred deletion waits for an event loop to take it up; the test runs none here, so the
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OtwartaRoznicaCzasu(), nullptr);
    EXPECT_EQ(wiersze("select roznica_czasu from centralki"), QStringList{"0"});
}

TEST_F(Lista, ZamkniecieBezUstawieniaZostawiaZnacznik) {
    centralka(2, 2, 5);
    sql("update centralki set roznica_czasu = 1");
    PokazRozniceCzasu(2, 2, 5, TParamTrans{0, 6, 0, 0}, teraz.addSecs(-3600));
    milczy();
    // The controller is silent, so this attempt fails, and closing afterwards must leave the flag
    // at 1.
    OtwartaRoznicaCzasu()->SpeedButton1->click();
    OtwartaRoznicaCzasu()->close();
    EXPECT_EQ(OtwartaRoznicaCzasu(), nullptr);
    EXPECT_EQ(wiersze("select roznica_czasu from centralki"), QStringList{"1"});
}

// The window closed while it sets a silent controller's clock: the setting runs beside it and stops
// after the try under way; the window goes then, and the flag stays.
TEST_F(Lista, ZamkniecieRoznicyCzasuPodczasUstawiania) {
    centralka(2, 2, 5);
    sql("update centralki set roznica_czasu = 1");
    PokazRozniceCzasu(2, 2, 5, TParamTrans{0, 6, 0, 0}, teraz.addSecs(-3600));
    TFroznicaCzasu* o = OtwartaRoznicaCzasu();
    ASSERT_NE(o, nullptr);
    milczy();
    // Makes one try last long enough for the 5 ms observer to close the window in the middle of
    // it.
    Ustawienia().timeoutStand = CzasOdpowiedzi(1000);
    bool obok = false;
    size_t przyZamknieciu = 0, poKoncu = 0;
    QElapsedTimer odZamkniecia;
    QTimer obserwator;
    QObject::connect(&obserwator, &QTimer::timeout, [&] {
        // Acts once, and only after the first request has reached the simulator; closing earlier
        // would not test a try under way.
        if (odZamkniecia.isValid() || !o->UstawiaCzas() || sim.odebrane().empty()) return;
        obok = true;
        przyZamknieciu = sim.odebrane().size();
        odZamkniecia.start();
        o->close();
    });
    obserwator.start(5);
    o->SpeedButton1->click();
    // click() returns when the setting has ended. An equal count here and at the close means that
    // no further try was sent.
    poKoncu = sim.odebrane().size();
    // -1 marks that the observer never closed the window, which the check for at least 0 then
    // catches.
    const qint64 po = odZamkniecia.isValid() ? odZamkniecia.elapsed() : -1;
    // The observer uses o, so it stops before the window can be deleted below.
    obserwator.stop();
    EXPECT_TRUE(czekajAz([] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return OtwartaRoznicaCzasu() == nullptr;
    }, CzasOdpowiedzi(2000)));
    EXPECT_TRUE(obok) << "the clock was set beside the window";
    EXPECT_GE(po, 0);
    // One try takes up to 1000 and the limit is 2000, so the close may wait for the current try
    // but not for a whole series.
    EXPECT_LT(po, CzasOdpowiedzi(2000));
    EXPECT_EQ(poKoncu, przyZamknieciu) << "a try after the close";
    EXPECT_EQ(wiersze("select roznica_czasu from centralki"), QStringList{"1"});
}

// ---- chooser of wired controllers ----

TEST_F(Lista, WyborWszystkichPobieraKazdaKablowaPoKolei) {
    centralka(1, 0, 3, QStringLiteral("A"));
    centralka(2, 6, 4, QStringLiteral("ZQ"));
    centralka(3, 4, 5, QStringLiteral("B"));
    centralka(4, 1, 1, QStringLiteral("Radio"));
    // Inactive by its seventh argument, so it is skipped though its type is a wired one.
    centralka(5, 3, 6, QStringLiteral("Nieaktywna"), 0, 6, 0);
    UstawHakDialogow([this](QDialog& d) {
        auto* w = qobject_cast<TFWyborCentralkiKablowej*>(&d);
        if (!w) return zapiszOkno(d);
        w->CheckBox1->setChecked(true);
        w->Button1->click();
        // The hook stands in for the user, so it passes on the result that the button has set.
        return w->result();
    });
    PokazWyborCentralkiKablowej();
    // The first field is the controller's number and the third its type. The ZQ, the radio and the
    // inactive one are left out.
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
        // The serial number equals the simulated recorder's, and address 5 is where it answers.
        centralka(1, 6, 5, QStringLiteral("ZQ"), 0, 6, 1, 0x1234);
        czujnik(10, 1, 1, 12);
        // Differs from the recorder's 20, so a re-read that changed the sensors can be told from
        // one that did not.
        sql("update czujniki set coilerejestracja = 15");
    }
    // Runs the command; `wOknie` acts while the manual control window is open. The re-read after it
    // runs beside the list, which takes its answer when it comes.
    void steruj(const std::function<void()>& wOknie) {
        UstawHakDialogow([&](QDialog& d) {
            EXPECT_TRUE(qobject_cast<TFzqrecznaob*>(&d));
            wOknie();
            return int(QDialog::Rejected);
        });
        auto l = lista();
        l->ustawBiezacyWiersz(0);
        l->SpeedButton2Click();
        EXPECT_TRUE(l->CzytaRejestrator()) << "the re-read runs beside the window";
        // The list must outlive the read it started, so the helper waits for the end before l is
        // destroyed.
        EXPECT_TRUE(czekajAz([&] { return !l->CzytaRejestrator(); }, CzasOdpowiedzi(15000)));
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
    // Silence begins while the window is open, so the failure falls on the re-read that follows
    // it.
    steruj([this] { milczy(); });
    EXPECT_EQ(czestotliwosci(), QStringList{"15"}) << "no sensor taken from an empty image either";
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką\r\nUstawienia czujników nie zostały zmienione."});
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

}  // namespace
