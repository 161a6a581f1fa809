// The device commands of "Konfiguracja czujnika" and of its service windows while the device keeps
// silent on a line that waits out every try: the program's loop keeps turning through each command (a
// timer on it never stands still for the stall bound), the command ends with the message it gave
// before, and Escape during the exchange closes the window at once with no request after it. The live
// reading reads beside the window too, one read at a time, and a command clicked during a read follows
// it.

#include "stanowiskoczujnika.h"

#include "fkonfiglicznikradio.h"
#include "fustawlicznik.h"
#include "fzerujlicznik.h"
#include "fzmianajednostki.h"
#include "granicaprzestoju.h"
#include "komunikatniemodalny.h"
#include "modelprzewodowe.h"
#include "taktpetli.h"
#include "typyurzadzen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// The longest Escape may take.
int CzasEscape() { return 2000 * SkalaCzasuTestow(); }

void nacisnijEscape(QWidget* w) {
    QKeyEvent nacisk(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &nacisk);
}

const QString BrakKomunikacji = QStringLiteral("UWAGA! Brak komunkacji z centralką");

// One command: opens its window (the rows it needs inserted), then runs the command in it.
struct Polecenie {
    const char* nazwa;
    std::function<OknoWymiany*()> otworz;
    std::function<void(OknoWymiany&)> wykonaj;
    // What the window shows before its exchange, and after it when the device stayed silent.
    QStringList przed;
    QStringList po;
    // The tries of its exchange: each silent try waits so long that together they would stand the
    // loop still for twice as long as it may (granicaprzestoju.h).
    int proby = 3;
    int ciszaProby() const { return CiszaProbyPrzestoju(proby); }
};

class WymianyCzujnika : public StanowiskoCzujnika {
protected:
    void SetUp() override {
        StanowiskoCzujnika::SetUp();
        if (HasFatalFailure()) return;
        auto model = std::make_shared<devsim::ModelPrzewodowe>();
        model->dodaj(7, devsim::RodzajPrzewodowy::QVTH);
        sim.ustawModel(model);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        // The live read's three tries.
        ciszaKosztujeCzas(CiszaProbyPrzestoju(3));
        milknie(sim);
    }
    void TearDown() override {
        oknoSerwisowe.reset();
        StanowiskoCzujnika::TearDown();
    }

    // The sensor dialog on row 5, attached to a Klempos controller at channel 3, or standalone of
    // sensor type `typ`.
    TFkonfigCzujnik* zKlemposem() {
        centralka(3, TypyUrzadzen::Klempos, 1);
        czujnik(5, 7, 3, 3);
        return &otworz(5);
    }
    TFkonfigCzujnik* samodzielny(int typ) {
        czujnik(5, typ, 0, 0);
        return &otworz(5);
    }
    template <class Okno>
    Okno* serwisowe() {
        auto* o = new Okno;
        oknoSerwisowe.reset(o);
        o->adres = 7;
        o->t = TParamTrans{0, 6, 0, 0};
        return o;
    }

    std::vector<Polecenie> polecenia() {
        return {
            {"OK: the interval to a Klempos controller",
             [this] {
                 TFkonfigCzujnik* o = zKlemposem();
                 czestotliwosc("00:15");
                 return o;
             },
             [](OknoWymiany& o) { static_cast<TFkonfigCzujnik&>(o).Button2Click(); }, {},
             {BrakKomunikacji + "\r\nNie wysłano częstotliwości rejestracji."}},
            {"Wyślij ofsety to a Klempos controller",
             [this] {
                 TFkonfigCzujnik* o = zKlemposem();
                 o->EditOfsetT->setValue(1.5);
                 return o;
             },
             [](OknoWymiany& o) { static_cast<TFkonfigCzujnik&>(o).WyslijOfsety(); }, {}, {BrakKomunikacji}},
            {"the live read", [this] { return zKlemposem(); },
             [](OknoWymiany& o) { static_cast<TFkonfigCzujnik&>(o).OdczytajBiezaceDane(); }, {}, {}},
            {"page Ofsety of a Klempo sensor", [this] { return zKlemposem(); },
             [](OknoWymiany& o) { static_cast<TFkonfigCzujnik&>(o).CzytajOfsetyKlempo(); }, {}, {}},
            {"the bus address of a standalone sensor",
             [this] {
                 TFkonfigCzujnik* o = samodzielny(3);
                 o->SpinAdres->setValue(9);
                 return o;
             },
             [](OknoWymiany& o) { static_cast<TFkonfigCzujnik&>(o).WyjscieZAdresu(); },
             {"Czy zmienić adres urządzenia?"}, {"Nie udało się zmienić adresu"}},
            {"Konfiguruj licznik of a wired flow meter", [this] { return samodzielny(16); },
             [](OknoWymiany& o) { static_cast<TFkonfigCzujnik&>(o).KonfigurujLicznik(); }, {}, {"Brak komunikacji"}, 2},
            {"Ustaw licznik", [this] { return serwisowe<Tfzerujlicznik>(); },
             [](OknoWymiany& o) { static_cast<Tfzerujlicznik&>(o).ButtonWyslij->click(); }, {}, {"Brak komunikacji"}, 2},
            {"the flow meter's record", [this] { return serwisowe<Tfustawlicznik>(); },
             [](OknoWymiany& o) { static_cast<Tfustawlicznik&>(o).ButtonWyslij->click(); }, {}, {"Brak komunikacji"}, 2},
            {"the radio counter's settings",
             [this] {
                 auto* o = serwisowe<Tfkonfiglicznikradio>();
                 o->EditStala->setValue(1.0);
                 return o;
             },
             [](OknoWymiany& o) { static_cast<Tfkonfiglicznikradio&>(o).ButtonWyslij->click(); }, {},
             {"Brak komunikacji"}, 2},
            {"the temperature unit",
             [this] {
                 auto* o = serwisowe<TFZmianaJednostki>();
                 o->Fahrenheit->setChecked(true);
                 return o;
             },
             [](OknoWymiany& o) { static_cast<TFZmianaJednostki&>(o).ButtonOK->click(); }, {},
             {"Czujnik nie obsługuje zmiany jednostki"}},
        };
    }

    // A fresh database row set and device for the next command.
    void odNowa() {
        okno.reset();
        oknoSerwisowe.reset();
        sql("delete from czujniki");
        sql("delete from centralki");
        komunikaty_.clear();
        sim.wyczyscOdebrane();
    }
    int wszystkie() const { return int(sim.odebrane().size()); }
    // The loop's timer fires once more: its longest gap then covers everything up to now.
    static bool jeszczeTakt(const TaktPetli& t) {
        const int ile = t.ile();
        return czekaj([&] { return t.ile() > ile; }, 10000);
    }

    devsim::Symulator sim;
    std::unique_ptr<QDialog> oknoSerwisowe;
};

TEST_F(WymianyCzujnika, CichyCzujnikNieWstrzymujePetliAPolecenieKonczySieSwoimKomunikatem) {
    for (const Polecenie& p : polecenia()) {
        SCOPED_TRACE(p.nazwa);
        odNowa();
        ciszaKosztujeCzas(p.ciszaProby());
        OknoWymiany* o = p.otworz();
        o->show();
        TaktPetli takt;
        ASSERT_TRUE(czekaj([&] { return takt.ile() >= 2; }, 10000));
        bool koniec = false;
        QTimer::singleShot(0, o, [&] {
            p.wykonaj(*o);
            koniec = true;
        });
        ASSERT_TRUE(czekaj([&] { return koniec; }, 60000));
        ASSERT_TRUE(jeszczeTakt(takt));
        EXPECT_EQ(komunikaty_, p.przed + p.po);
        EXPECT_GE(wszystkie(), 2) << "the exchange waited out its tries";
        EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
        EXPECT_FALSE(o->wymienia());
        EXPECT_FALSE(IstniejeKomunikatNiemodalny()) << "the wait notice goes with the exchange";
    }
}

TEST_F(WymianyCzujnika, EscapeWTrakcieWymianyZamykaOknoBezDalszychZapytan) {
    for (const Polecenie& p : polecenia()) {
        SCOPED_TRACE(p.nazwa);
        odNowa();
        ciszaKosztujeCzas(p.ciszaProby());
        OknoWymiany* o = p.otworz();
        o->show();
        TaktPetli takt;
        bool koniec = false;
        QElapsedTimer odEscape;
        qint64 zamkniete = -1;
        int zadanPrzyEscape = -1;
        int zadanPrzyZamknieciu = -1;
        // The command waits in a loop of its own: Escape comes from the loop's events, as a key would,
        // once the first request is out.
        QTimer nadzor;
        QObject::connect(&nadzor, &QTimer::timeout, [&] {
            if (!odEscape.isValid() && o->wymienia() && wszystkie() >= 1) {
                odEscape.start();
                zadanPrzyEscape = wszystkie();
                nacisnijEscape(o);
            }
            if (odEscape.isValid() && zamkniete < 0 && !o->isVisible()) {
                zamkniete = odEscape.elapsed();
                zadanPrzyZamknieciu = wszystkie();
            }
        });
        nadzor.start(10);
        QTimer::singleShot(0, o, [&] {
            p.wykonaj(*o);
            koniec = true;
        });
        ASSERT_TRUE(czekaj([&] { return koniec; }, 60000));
        ASSERT_TRUE(odEscape.isValid());
        ASSERT_TRUE(czekaj([&] { return zamkniete >= 0; }, 10000));
        EXPECT_LT(zamkniete, CzasEscape());
        EXPECT_EQ(o->result(), QDialog::Rejected);
        EXPECT_EQ(komunikaty_, p.przed) << "nothing shown after the close";
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
        obracajPrzez(p.ciszaProby() + 300);
        EXPECT_EQ(wszystkie(), zadanPrzyZamknieciu) << "no request after the close";
        EXPECT_LE(zadanPrzyZamknieciu, zadanPrzyEscape + 1) << "the exchange stopped after the try in hand";
        EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
    }
}

// "Czytaj automatycznie" with the device silent: each read waits out its tries beside the window, the
// next one is armed only after it, the loop keeps turning, and Escape during a read closes the window.
TEST_F(WymianyCzujnika, OdczytAutomatycznyPrzyCichymCzujnikuNieWstrzymujePetli) {
    TFkonfigCzujnik& o = *zKlemposem();
    o.show();
    o.TimerOdczytu->setInterval(50);
    TaktPetli takt;
    int odczyty = 0;
    bool wTrakcie = false, nakladanie = false;
    QElapsedTimer odEscape;
    qint64 zamkniete = -1;
    int zadanPrzyEscape = -1, zadanPrzyZamknieciu = -1;
    QTimer nadzor;
    QObject::connect(&nadzor, &QTimer::timeout, [&] {
        if (o.wymienia() && !wTrakcie) ++odczyty;
        wTrakcie = o.wymienia();
        if (wTrakcie && o.TimerOdczytu->isActive()) nakladanie = true;
        if (odczyty == 3 && wTrakcie && !odEscape.isValid() && wszystkie() > zadanPrzyEscape) {
            odEscape.start();
            zadanPrzyEscape = wszystkie();
            nacisnijEscape(&o);
        }
        if (odEscape.isValid() && zamkniete < 0 && !o.isVisible()) {
            zamkniete = odEscape.elapsed();
            zadanPrzyZamknieciu = wszystkie();
        }
    });
    nadzor.start(5);
    o.CheckCzytaj->setChecked(true);
    ASSERT_TRUE(czekaj([&] { return zamkniete >= 0 && !o.wymienia(); }, 60000)) << odczyty;
    EXPECT_LT(zamkniete, CzasEscape());
    EXPECT_FALSE(nakladanie) << "the next read is armed only after the one before";
    EXPECT_EQ(o.LabelWartosc1->text(), "- -");
    EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
    EXPECT_FALSE(o.TimerOdczytu->isActive());
    obracajPrzez(CiszaProbyPrzestoju(3) + 300);
    EXPECT_EQ(wszystkie(), zadanPrzyZamknieciu) << "no request after the close";
    EXPECT_LE(zadanPrzyZamknieciu, zadanPrzyEscape + 1);
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
}

// OK clicked while a live read waits on the silent device: the OK is not refused, it waits for the
// read to end and then sends, and ends with its message; no read runs meanwhile.
TEST_F(WymianyCzujnika, OkWTrakcieOdczytuCzekaNaNiegoIWysyla) {
    TFkonfigCzujnik& o = *zKlemposem();
    czestotliwosc("00:15");
    o.show();
    o.TimerOdczytu->setInterval(50);
    TaktPetli takt;
    bool klikniety = false, koniec = false;
    int zadanPrzyKliku = -1;
    QTimer nadzor;
    QObject::connect(&nadzor, &QTimer::timeout, [&] {
        if (klikniety || !o.wymienia() || wszystkie() < 1) return;
        klikniety = true;
        zadanPrzyKliku = wszystkie();
        // The click waits in the loop of the read's exchange, as a user's click would.
        o.ButtonOK->click();
        koniec = true;
    });
    nadzor.start(5);
    o.CheckCzytaj->setChecked(true);
    ASSERT_TRUE(czekaj([&] { return koniec; }, 60000));
    nadzor.stop();
    o.CheckCzytaj->setChecked(false);
    EXPECT_EQ(komunikaty_, QStringList{BrakKomunikacji + "\r\nNie wysłano częstotliwości rejestracji."});
    EXPECT_TRUE(o.isVisible());
    // The requests: the read's tries (one request repeated), then the OK's, with no read among them.
    const std::vector<QByteArray> z = sim.odebrane();
    ASSERT_FALSE(z.empty());
    size_t odczyt = 0;
    while (odczyt < z.size() && z[odczyt] == z.front()) ++odczyt;
    EXPECT_EQ(zadanPrzyKliku, 1);
    EXPECT_GE(odczyt, 2u) << "the read went on to its end first";
    EXPECT_GE(z.size() - odczyt, 2u) << "the OK waited out its own tries";
    for (size_t i = odczyt; i < z.size(); ++i) EXPECT_NE(z[i], z.front()) << "no read during the OK";
    EXPECT_LE(takt.najdluzszaPrzerwa(), NajdluzszyPrzestoj());
}

}  // namespace
