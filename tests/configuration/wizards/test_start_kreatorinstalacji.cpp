// The installation wizard at the third start-up stage of a fresh database (no controller stored): it
// runs over the hidden desktop, and a stop signal of the system that arrives while it is open ends it
// as the operator's "Tak" would (without the question, removing the recorder it had half stored) and
// then closes the program in order.

#include "oknoglownetestowe.h"

#include "czekanie.h"
#include "kreatorinstalacji.h"


namespace {

class KreatorNaStarcie : public OknoGlowne {
protected:
    void SetUp() override {
        OknoGlowne::SetUp();
        OknaInnychCzesci::PokazKreatorInstalacji = [](int& koniec) { return PokazKreatorInstalacji(koniec) ? 1 : 0; };
    }
    void TearDown() override {
        UstawKoniecProgramu(false);
        OknoGlowne::TearDown();
    }
};

TEST_F(KreatorNaStarcie, SygnalZatrzymaniaKonczyKreatorBezPytaniaIZamykaProgram) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    LicznikZamkniec koniec(o);
    int pokazany = 0;
    bool pulpitUkryty = false;
    UstawHakDialogow([&](QDialog& d) {
        if (!qobject_cast<TFWizardNew*>(&d)) return static_cast<int>(QDialog::Rejected);
        ++pokazany;
        pulpitUkryty = o.PanelPrzyciski->isHidden();
        // The recorder found so far is stored; the installation has not been completed.
        PolaczenieBazy& b = DMbazy->IBDatabase1;
        ZapytanieBazy q(b.edycja(), "insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, AKTYWNY) values (5, 'R', 14, 1)");
        q.wykonaj();
        b.edycja().commit();
        static_cast<TFWizardNew&>(d).nrWbazie = 5;
        // The signal comes while the wizard's own loop runs.
        QTimer::singleShot(0, &o, [&o] { o.ZamknijNaSygnal(); });
        return d.exec();
    });
    doTrzeciegoEtapu(o);
    EXPECT_EQ(pokazany, 1);
    EXPECT_TRUE(pulpitUkryty);
    {
        ZapytanieBazy q(DMbazy->IBDatabase1.przegladanie(), "select count(*) from CENTRALKI");
        q.otworz();
        EXPECT_EQ(q.pole(0).toInt(), 0);
    }

    czekajAz([&] { return koniec.count() != 0; }, 20000);
    EXPECT_EQ(koniec.count(), 1);
    EXPECT_TRUE(pytania_.isEmpty()) << pytania_.join('|').toStdString();
    EXPECT_EQ(o.ustawienia.PierwszyStartPoinstalacji, 1);
    EXPECT_FALSE(DMbazy->IBDatabase1.otwarte());
    EXPECT_TRUE(tresc(plik("RaportSystem.txt")).contains(":   End Sundrel"));
}

// The operator closing the unfinished wizard is still asked, and "Nie" keeps it open.
TEST_F(KreatorNaStarcie, BezSygnaluZamkniecieKreatoraPytaOperatora) {
    zapisz(plik("ustawienia.ini"), "[Parametry]\r\nPrefix=embedded:\r\n");
    TFMain& o = okno();
    bool otwartyPoNie = false;
    UstawHakDialogow([&](QDialog& d) {
        if (!qobject_cast<TFWizardNew*>(&d)) return static_cast<int>(QDialog::Rejected);
        QTimer::singleShot(0, &d, [&] {
            odpowiedz_ = OdpowiedzNie;
            d.close();
            otwartyPoNie = d.isVisible();
            odpowiedz_ = OdpowiedzTak;
            d.close();
        });
        return d.exec();
    });
    doTrzeciegoEtapu(o);
    EXPECT_TRUE(otwartyPoNie);
    EXPECT_EQ(pytania_.size(), 2);
}

}  // namespace
