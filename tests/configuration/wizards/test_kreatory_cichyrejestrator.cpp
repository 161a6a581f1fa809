// The wizards as the program runs them (modal, their own loop) while the recorder falls silent on a
// line that waits out every try: the sensor search page of the new-sensor wizard and the network check
// page of the installation wizard keep polling as before, the program's loop keeps turning through
// every try (a timer on it never stands still for longer than the stall bound), and Escape closes the
// window at once, the exchange under way dropped and no request sent after it; a step's single
// exchange (the new-sensor wizard's link test) lets the loop turn as well. Escape during a step's
// writes, its reads of the sensors the recorder keeps or its PIN ends the exchange after the try in
// hand, yet never cuts the restart off a network write.

#include "stanowiskokreatora.h"

#include "czasodpowiedzi.h"
#include "granicaprzestoju.h"
#include "kreatorczujnikow.h"
#include "kreatorinstalacji.h"
#include "taktpetli.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using devsim::ModelPavonaPlus;

namespace {

// A silent try waits so long that the three tries of one exchange would stand the window's loop still
// on its thread for longer than it may (granicaprzestoju.h); a pass of the sensor search holds two
// exchanges, the network check one.
int CiszaProbySzukania() { return CiszaProbyPrzestoju(3); }
int CiszaProbySieci() { return CiszaProbyPrzestoju(3); }
// The longest Escape may take.
int CzasEscape() { return 2000 * SkalaCzasuTestow(); }

class KreatorCichyRejestrator : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        rejestrator = std::make_shared<ModelPavonaPlus>(1, 222);
        sim.ustawModel(rejestrator);
        porty({"COM1=" + sim.sciezkaPortu()});
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
    }

    // Requests of one sub-command received by the simulator.
    int ile(char f, int sub) const {
        int n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (z.size() > 2 && z[1] == f && uint8_t(z[2]) == sub) ++n;
        return n;
    }
    int wszystkie() const { return int(sim.odebrane().size()); }
    // The loop's timer has fired, so that its longest gap covers what comes next.
    static bool taktBiegnie(const TaktPetli& t) { return czekaj([&] { return t.ile() >= 2; }, 10000); }
    // The loop's timer fires once more: its longest gap then covers everything up to now.
    static bool jeszczeTakt(const TaktPetli& t) {
        const int ile = t.ile();
        return czekaj([&] { return t.ile() > ile; }, 10000);
    }

    // Escape pressed to the modal window; how long until it was gone, and the requests by then.
    void escape(QDialog& w) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&w, Qt::Key_Escape);
        escapePo = t.elapsed();
        zamkniety = !w.isVisible();
        zadanPrzyZamknieciu = wszystkie();
    }

    devsim::Symulator sim;
    std::shared_ptr<ModelPavonaPlus> rejestrator;
    qint64 escapePo = -1;
    bool zamkniety = false;
    int zadanPrzyZamknieciu = -1;
};

// "Dodaj czujniki" with its one recorder silent: the page opens at once, the search start and every
// pass wait out their tries beside the window, a pass starts only after the one before has ended, the
// list stays empty and "Dalej >" inactive; Escape during a pass closes the wizard.
TEST_F(KreatorCichyRejestrator, SzukanieCzujnikowPrzyCichymRejestratorzeNieWstrzymujePetli) {
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny, "
        "nr_seryjny) values (4, 'Magazyn', 14, 0, 12, 1, 1, 222)");
    ciszaKosztujeCzas(CiszaProbySzukania());
    milknie(sim);
    TaktPetli takt;
    int odswiezenia = 0;
    QString strona, lista;
    int tagDalej = -1, odczytyTabeli = -1;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfWizardCzujnikiNEW*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(taktBiegnie(takt));
        // The only recorder is taken without a link test.
        ASSERT_EQ(w->strona(), "WLACZCZUJNIKI");
        w->link("WLACZCZUJNIKI", "dalej")->kliknij();
        strona = w->strona();
        // The start (search mode, search, network identifier: three tries each), then the first pass
        // (search again, address table: three tries each), then the second pass begins.
        const bool drugi = czekaj([&] { return wszystkie() > 15; }, 60000 * SkalaCzasuTestow());
        odczytyTabeli = ile('F', 0x31);
        lista = w->memoCzujniki->toPlainText();
        tagDalej = w->link("DODAJCZUJNIKI", "dalej")->tag;
        escape(*w);
        ASSERT_TRUE(drugi) << wszystkie();
    });
    PokazKreatorCzujnikow([&] { ++odswiezenia; });
    ASSERT_TRUE(jeszczeTakt(takt));
    EXPECT_EQ(strona, "DODAJCZUJNIKI");
    EXPECT_EQ(odczytyTabeli, 3) << "the second pass began only after the first one's three tries";
    EXPECT_TRUE(lista.isEmpty());
    EXPECT_EQ(tagDalej, 0);
    EXPECT_TRUE(zamkniety);
    EXPECT_LT(escapePo, CzasEscape());
    EXPECT_EQ(odswiezenia, 1);
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
    EXPECT_EQ(wszystkie(), zadanPrzyZamknieciu) << "no request after the close";
}

// "Dodaj czujniki" with two recorders, the chosen one silent: the link test's tries run while the
// program's loop turns, "Brak komunikacji" keeps the first page, and Escape then closes the wizard.
TEST_F(KreatorCichyRejestrator, TestPolaczeniaPrzyCichymRejestratorzeNieWstrzymujePetli) {
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (1, 'A', 14, 0, 12, 1, 1)");
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (2, 'B', 14, 0, 12, 9, 1)");
    ciszaKosztujeCzas(CiszaProbySieci());
    milknie(sim);
    TaktPetli takt;
    QString strona;
    int zadan = -1;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfWizardCzujnikiNEW*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(taktBiegnie(takt));
        ASSERT_EQ(w->strona(), "START");
        w->link("START", "dalej")->kliknij();
        strona = w->strona();
        zadan = wszystkie();
        escape(*w);
    });
    EXPECT_FALSE(PokazKreatorCzujnikow());
    ASSERT_TRUE(jeszczeTakt(takt));
    EXPECT_EQ(zadan, 3) << "the link test's three tries";
    EXPECT_EQ(komunikaty_, QStringList{"Brak komunikacji"});
    EXPECT_EQ(strona, "START");
    EXPECT_TRUE(zamkniety);
    EXPECT_LT(escapePo, CzasEscape());
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
}

// Escape while the link test waits for the silent recorder: the read ends at once without its further
// tries, no "Brak komunikacji" is shown for it, and the wizard closes; a click meanwhile does nothing.
TEST_F(KreatorCichyRejestrator, EscapePodczasTestuPolaczeniaKonczyOdczytIZamyka) {
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (1, 'A', 14, 0, 12, 1, 1)");
    sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
        "values (2, 'B', 14, 0, 12, 9, 1)");
    ciszaKosztujeCzas(CiszaProbySieci());
    milknie(sim);
    TaktPetli takt;
    QElapsedTimer odEscape;
    qint64 zamknietyPo = -1;
    QString stronaPoKliknieciu;
    int zadanPrzyEscape = -1;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfWizardCzujnikiNEW*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(taktBiegnie(takt));
        // While the first try waits: a click on "Zamknij", then Escape.
        QTimer naPierwszaProbe;
        naPierwszaProbe.setInterval(5);
        QObject::connect(&naPierwszaProbe, &QTimer::timeout, [&] {
            if (wszystkie() < 1) return;
            naPierwszaProbe.stop();
            QTest::mouseClick(w->link("START", "zamknij"), Qt::LeftButton);
            stronaPoKliknieciu = w->isVisible() ? w->strona() : QString();
            zadanPrzyEscape = wszystkie();
            odEscape.start();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        naPierwszaProbe.start();
        w->link("START", "dalej")->kliknij();
    });
    PokazKreatorCzujnikow();
    if (odEscape.isValid()) zamknietyPo = odEscape.elapsed();
    ASSERT_TRUE(jeszczeTakt(takt));
    EXPECT_EQ(stronaPoKliknieciu, "START") << "the click did nothing while the read waited";
    EXPECT_EQ(zadanPrzyEscape, 1);
    EXPECT_EQ(wszystkie(), 1) << "no further try after Escape";
    EXPECT_GE(zamknietyPo, 0);
    EXPECT_LT(zamknietyPo, CzasEscape());
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
}

// The installation walked with the recorder answering up to the choice of notification; then it falls
// silent and "Pavona SMS Alarm" opens the network check: the network image read and every status read
// wait out their tries beside the window, the page keeps saying there is no connection, and Escape asks
// and, on "Tak", closes the wizard during a status read.
TEST_F(KreatorCichyRejestrator, SprawdzenieSieciPrzyCichymRejestratorzeNieWstrzymujePetli) {
    ciszaKosztujeCzas(CiszaProbySieci());
    TaktPetli takt;
    auto w = std::make_unique<TFWizardNew>();
    QString status, linkTekst;
    int zadanPoCiszy = -1;
    QTimer::singleShot(0, w.get(), [&] {
        ASSERT_TRUE(taktBiegnie(takt));
        w->link("START_PLUS", "dalej")->kliknij();
        w->link("PLUS_PODLACZENIA", "dalej")->kliknij();
        ASSERT_EQ(w->link("USB", "dalej")->tag, 1);
        w->link("USB", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "NAZWACENTRALKI");
        w->link("NAZWACENTRALKI", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "WLACZCZUJNIKI");
        w->link("WLACZCZUJNIKI", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "DODAJCZUJNIKI");
        // No sensor to add: F10 lets the installation go on.
        QTest::keyClick(w.get(), Qt::Key_F10);
        w->link("DODAJCZUJNIKI", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "WYBORABONAMENTU");
        milknie(sim);
        const int przed = wszystkie();
        w->wybor("WYBORABONAMENTU", "pavonaSMS")->click();
        w->link("WYBORABONAMENTU", "dalej")->kliknij();
        ASSERT_EQ(w->strona(), "SPRAWDZDHCP");
        // The network image read (three tries), one status check (three tries), then the next begins.
        const bool drugi = czekaj([&] { return wszystkie() - przed > 6; }, 30000 * SkalaCzasuTestow());
        zadanPoCiszy = wszystkie() - przed;
        status = w->statusStrony("SPRAWDZDHCP");
        linkTekst = w->link("SPRAWDZDHCP", "dalej")->text();
        odpowiedz_ = OdpowiedzTak;
        escape(*w);
        ASSERT_TRUE(drugi) << zadanPoCiszy;
    });
    WykonajModalnie(*w);
    ASSERT_TRUE(jeszczeTakt(takt));
    EXPECT_GT(zadanPoCiszy, 6);
    EXPECT_EQ(status, "UWAGA! Brak połączenia z internetem!");
    EXPECT_EQ(linkTekst, "Ustaw parametry sieciowe ręcznie >");
    EXPECT_EQ(komunikaty_, QStringList{"Instalacja nie została zakończona. \r\nZakończyć instalację?"});
    EXPECT_TRUE(zamkniety);
    EXPECT_LT(escapePo, CzasEscape());
    EXPECT_EQ(rejestrator->stan().ileRestartow, 0) << "nothing was written to a recorder that was not read";
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
    EXPECT_EQ(wszystkie(), zadanPrzyZamknieciu) << "no request after the close";
    EXPECT_EQ(wiersze("select count(*) from centralki"), QStringList{"0"}) << "the unfinished installation is undone";
}


// The installation wizard's steps that write to the recorder, read the sensors it keeps, or give it the
// PIN, each clicked with the recorder silent (for the phone numbers: silent to the settings' write
// only): Escape during the first try ends the step's exchange after that try, sends nothing more,
// shows no box of the step and closes the wizard within two seconds, the program's loop turning
// throughout.
TEST_F(KreatorCichyRejestrator, EscapePodczasZapisuOdczytuCzujnikowIPINuKonczyPoProbieWToku) {
    struct Przypadek {
        const char* nazwa;
        QString strona, link;
        std::function<void(TFWizardNew&)> przygotuj;
        // Requests the recorder leaves unanswered; by default every one.
        std::function<bool(const QByteArray&)> cichy;
        // Escape once this many requests of this kind have gone out since the click.
        char funkcja = 0;
        int sub = -1;
        // The page the step leaves the wizard on; by default the page clicked.
        QString stronaPo;
    };
    const auto jest = [](char f, int sub) {
        return [f, sub](const QByteArray& z) { return z.size() > 2 && z[1] == f && uint8_t(z[2]) == sub; };
    };
    const std::vector<Przypadek> przypadki{
        // The recorder found on COM1 gets the computer's clock.
        {"zegar rejestratora", "PLUS_PODLACZENIA", "dalej", [](TFWizardNew&) {}, jest('G', 0x04), 'G', 0x04, "USB"},
        {"instalacja od nowa", "CZYODZYSKACDANE", "instalujOdNowa", [](TFWizardNew&) {}, {}},
        {"zachowanie czujników rejestratora", "CZYODZYSKACDANE", "zachowajDane",
         [](TFWizardNew& w) { w.memCzujnikiPamiec = {{5, 0}, {6, 0}}; }, {}},
        {"PIN", "WPROWADZPIN", "dalej", [](TFWizardNew& w) { w.EDITPIN->setText("1234"); }, {}},
        {"numery telefonów", "NUMERYTELEFONOW", "dalej", [](TFWizardNew& w) { w.EditNr[0]->setText("+48111222333"); },
         jest('J', 0x0D), 'J', 0x0D},
        // The page shows a stored sensor, as the wizard's own way to it does.
        {"ustawienia czujnika", "USTAWPARAMCZUJNIKI", "dalej",
         [this](TFWizardNew& w) {
             sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, podldocentrli, "
                 "aktywny, coilerejestracja) values (1, 'Czujnik 500', 28, 1, 500, 1, 1, 15)");
             w.nrWbazie = 1;
             w.PokazParametryCzujnika(1);
         },
         {}},
        {"ustawienia sieciowe", "ABONAMENTSMS", "dalej", [](TFWizardNew& w) { w.FjestObrazLAN = true; }, {}},
    };
    ciszaKosztujeCzas(CiszaProbySieci());
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        sim.wyczyscReguly();
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        if (c.cichy) {
            sim.dodajRegule({c.cichy, [](const QByteArray&) {
                                 devsim::Odpowiedz o;
                                 o.cisza = true;
                                 return o;
                             }});
        } else {
            milknie(sim);
        }
        TaktPetli takt;
        auto w = std::make_unique<TFWizardNew>();
        w->t.port = 0;
        w->adresRS = 1;
        QElapsedTimer odEscape;
        int zadanPrzyEscape = -1;
        QString stronaPoKroku;
        QTimer::singleShot(0, w.get(), [&] {
            ASSERT_TRUE(taktBiegnie(takt));
            c.przygotuj(*w);
            w->otworzStrone(c.strona);
            QTimer naProbe;
            naProbe.setInterval(5);
            QObject::connect(&naProbe, &QTimer::timeout, [&] {
                if (c.funkcja ? ile(c.funkcja, c.sub) < 1 : wszystkie() < 1) return;
                naProbe.stop();
                zadanPrzyEscape = wszystkie();
                odpowiedz_ = OdpowiedzTak;
                odEscape.start();
                QTest::keyClick(w.get(), Qt::Key_Escape);
            });
            naProbe.start();
            w->link(c.strona, c.link)->kliknij();
            stronaPoKroku = w->strona();
        });
        WykonajModalnie(*w);
        const qint64 zamknietyPo = odEscape.isValid() ? odEscape.elapsed() : -1;
        ASSERT_TRUE(jeszczeTakt(takt));
        EXPECT_GT(zadanPrzyEscape, 0);
        EXPECT_FALSE(w->isVisible());
        EXPECT_GE(zamknietyPo, 0);
        EXPECT_LT(zamknietyPo, CzasEscape());
        EXPECT_EQ(stronaPoKroku, c.stronaPo.isEmpty() ? c.strona : c.stronaPo) << "the step went no further";
        EXPECT_EQ(wszystkie(), zadanPrzyEscape) << "no try after Escape";
        EXPECT_EQ(komunikaty_, QStringList{"Instalacja nie została zakończona. \r\nZakończyć instalację?"});
        EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
    }
}

// Escape while the cloud's network settings are written to the silent recorder: the write takes no
// further try, but the restart that makes a taken write effective still follows it, all its tries,
// before the wizard closes; nothing is sent after.
TEST_F(KreatorCichyRejestrator, EscapePodczasZapisuSieciNieOdcinaRestartu) {
    ciszaKosztujeCzas(CiszaProbySieci());
    milknie(sim);
    TaktPetli takt;
    auto w = std::make_unique<TFWizardNew>();
    w->t.port = 0;
    w->adresRS = 1;
    w->FjestObrazLAN = true;
    int zapisowPrzyEscape = -1, restartowPrzyEscape = -1;
    QTimer::singleShot(0, w.get(), [&] {
        ASSERT_TRUE(taktBiegnie(takt));
        w->otworzStrone("USTAWSIECLOUD");
        QTimer naProbe;
        naProbe.setInterval(5);
        QObject::connect(&naProbe, &QTimer::timeout, [&] {
            if (ile('J', 0x03) < 1) return;
            naProbe.stop();
            zapisowPrzyEscape = ile('J', 0x03);
            restartowPrzyEscape = ile('J', 0x0A);
            odpowiedz_ = OdpowiedzTak;
            QTest::keyClick(w.get(), Qt::Key_Escape);
        });
        naProbe.start();
        w->link("USTAWSIECLOUD", "dalej")->kliknij();
    });
    WykonajModalnie(*w);
    const int poZamknieciu = wszystkie();
    ASSERT_TRUE(jeszczeTakt(takt));
    EXPECT_EQ(zapisowPrzyEscape, 1);
    EXPECT_EQ(restartowPrzyEscape, 0);
    EXPECT_EQ(ile('J', 0x03), 1) << "no further try of the write";
    EXPECT_EQ(ile('J', 0x0A), 3) << "the restart followed the write, all its tries";
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(komunikaty_, QStringList{"Instalacja nie została zakończona. \r\nZakończyć instalację?"});
    EXPECT_EQ(wszystkie(), poZamknieciu);
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
}

}  // namespace
