// The controller window's button bar: what each button reads from the simulated controller before
// its dialog (and that a failed read opens nothing), what a family setup writes back into the window
// and the sensor rows when its dialog returns, and the buttons that need no device at all.

#include "stanowiskocentralki.h"

#include "dmbazy.h"
#include "gsmcentralki2.h"
#include "komunikatniemodalny.h"
#include "obrazyparametrow.h"
#include "setupparametrow.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The dialogs the buttons open are recorded by class and closed at once.
class Przyciski : public StanowiskoCentralki {
protected:
    // The hook notes a dialog's class before passing it to zapiszOkno, so otwarte also keeps the
    // order of opening. Tests that have to act inside a dialog replace this hook with their own.
    void SetUp() override {
        StanowiskoCentralki::SetUp();
        UstawHakDialogow([this](QDialog& d) {
            otwarte << QString::fromLatin1(d.metaObject()->className());
            return zapiszOkno(d);
        });
    }
    void TearDown() override {
        // The hook points to this fixture and must not outlive it.
        UstawHakDialogow(nullptr);
        StanowiskoCentralki::TearDown();
    }
    QStringList otwarte;
};

TEST_F(Przyciski, SchematVJCzytaWezlyZTablicyIOznaczaRepeatery) {
    zigbit->dodaj(8, [] {
        devsim::StanZigBit s;
        s.tablica = QByteArray(160, '\0');
        // Entries take two bytes, the high one first. Of the five, 5, 0x8007 and 0xC1 become rows;
        // ffff and 0000 are empty places and are skipped.
        const QByteArray wezly = QByteArray::fromHex("0005ffff8007000000c1");
        s.tablica.replace(0, wezly.size(), wezly);
        devsim::CzujnikZigBit c;
        c.nadrzedny = 0;
        c.sygnal = 40;
        c.bateria = 90;
        s.czujniki[5] = c;
        // The same c is changed and copied in again, so battery 90 carries over. The parents form
        // a chain: 0xC1 under 0x8007, 0x8007 under 5, and 5 under 0.
        c.nadrzedny = 5;
        c.sygnal = 30;
        s.czujniki[0x8007] = c;
        c.nadrzedny = 0x8007;
        s.czujniki[0xC1] = c;
        return s;
    }());
    centralka(2, 8, 8);
    auto o = okno(2);
    o->SpeedButton7Click();
    ASSERT_EQ(o->memCzujnikiR.size(), 3);
    EXPECT_EQ(o->memCzujnikiR[0].nr_czujnika, 5);
    EXPECT_TRUE(o->memCzujnikiR[0].czujnik);
    EXPECT_EQ(o->memCzujnikiR[0].zasieg, 40);
    EXPECT_EQ(o->memCzujnikiR[0].bateria, 90);
    EXPECT_EQ(o->memCzujnikiR[1].nr_czujnika, 0x8007);
    // 0x8007 is a repeater, so it is not marked as a sensor, yet it keeps its place as the parent
    // of 0xC1.
    EXPECT_FALSE(o->memCzujnikiR[1].czujnik);
    EXPECT_EQ(o->memCzujnikiR[1].przodek, 5);
    EXPECT_EQ(o->memCzujnikiR[2].przodek, 0x8007);
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(otwarte, QStringList{"Tfpolaczeniacentr"});
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(Przyciski, SchematZPustaTablicaNieCzytaWezlow) {
    zigbit->dodaj(8, [] {
        devsim::StanZigBit s;
        // Half zeros and half FF: both forms of an empty place, 160 bytes in all.
        s.tablica = QByteArray(80, '\0') + QByteArray(80, '\xFF');
        return s;
    }());
    centralka(2, 8, 8);
    auto o = okno(2);
    o->SpeedButton7Click();
    EXPECT_TRUE(o->memCzujnikiR.isEmpty());
    // The one request is the table itself; with no nodes in it, nothing more is asked.
    EXPECT_EQ(sim.odebrane().size(), 1u);
}

TEST_F(Przyciski, UstawieniaXjuPoWyslaniuZmieniajaOknoICzujniki) {
    rej->dodaj(4, devsim::RodzajRejestratora::QVSA);
    centralka(3, 3, 4);
    czujnik(31, 3, 1, 9);
    czujnik(32, 3, 2, 9);
    UstawHakDialogow([](QDialog& d) {
        auto* x = qobject_cast<TFSetupXju*>(&d);
        if (!x) return int(QDialog::Rejected);
        x->dane.F[0] = 4;
        x->dane.F[1] = 2;  // 38400
        x->dane.F[11] = 1;
        // Limits are in tenths: 85 is stored as 8.5 and -35 as -3.5.
        x->dane.F[12] = 85;
        x->dane.F[13] = -35;
        x->dane.F[14] = 7;
        x->dane.F[51] = 10;
        // The values go out through the dialog's own button, and the window and rows are updated
        // only from the result this click leaves.
        x->ButtonWyslij->click();
        return x->result();
    });
    auto o = okno(3);
    o->SpeedButton11Click();
    UstawHakDialogow(nullptr);
    EXPECT_EQ(o->ComboBox2->currentText(), "38400");
    EXPECT_EQ(o->RxSpinEditadres->value(), 4);
    // Both sensors take the interval 10, alarm time 7 and unit 1. The limits go only to sensor 31
    // at position 1; sensor 32 keeps them empty.
    EXPECT_EQ(wiersze("select nr_czujnika, coilerejestracja, czas_trwania_alarmu, jedn_temp, alarm_t_max, alarm_t_min "
                      "from czujniki order by 1"),
              (QStringList{"31/10/7/1/8.5/-3.5", "32/10/7/1//"}));
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

TEST_F(Przyciski, NieudanyOdczytPrzedDialogiemNieOtwieraGo) {
    // Counts what reaches the hook. The controller windows made by okno() do not pass through it,
    // so zero means that no button opened anything.
    int dialogi = 0;
    UstawHakDialogow([&](QDialog&) {
        ++dialogi;
        return int(QDialog::Rejected);
    });
    centralka(3, 3, 4);
    centralka(5, 5, 21);
    centralka(7, 7, 12);
    milczy();
    okno(3)->SpeedButton11Click();
    okno(5)->SpeedButton14Click();
    // Families 3 and 5 add nothing to the recorded messages when the read fails, while family 7
    // below reports it.
    EXPECT_TRUE(komunikaty_.isEmpty());
    okno(7)->SpeedButton11Click();
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
    EXPECT_EQ(dialogi, 0);
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    // The hook refers to the local counter, so it is removed before the counter goes out of scope.
    UstawHakDialogow(nullptr);
}

TEST_F(Przyciski, TabelaAlarmowCzytaObieStrony) {
    klempos->dodaj(5, [] {
        devsim::StanKlempos s;
        s.alarmy[0] = QByteArray(260, 'a');
        s.alarmy[1] = QByteArray(260, 'b');
        return s;
    }());
    centralka(2, 2, 5);
    auto o = okno(2);
    o->SpeedButtonAlarmyClick();
    // One request for each of the two alarm pages.
    EXPECT_EQ(sim.odebrane().size(), 2u);
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(otwarte, QStringList{"TFUstawieniaAlarmowcentr"});
}

TEST_F(Przyciski, GSMRejestratoraZdalnegoBezUrzadzenia) {
    centralka(13, 13, 0, QStringLiteral("Zdalny"), PortSieciowy, 4242, 1, 4242);
    sql("insert into gsm_centralek (nr_centralki, phone_0) values (13, '+48111222333')");
    QString telefony;
    UstawHakDialogow([&](QDialog& d) {
        // "ok" needs both the right dialog and the serial number 4242 taken from the controller's
        // row.
        if (auto* g = qobject_cast<TFGsmCentralki2*>(&d)) telefony = g->FNrSer == 4242 ? QStringLiteral("ok") : QString();
        return int(QDialog::Rejected);
    });
    okno(13)->SpeedButtonGSMoldClick();
    UstawHakDialogow(nullptr);
    EXPECT_EQ(telefony, "ok");
    // The data come from the database, so no request may reach the simulator.
    EXPECT_TRUE(sim.odebrane().empty());
}

TEST_F(Przyciski, OdczytRejestracjiZapisujeIOtwieraPobranieDlaRodzinKablowych) {
    centralka(3, 3, 4);
    centralka(8, 8, 8);
    okno(3)->SpeedButton10Click();
    okno(8)->SpeedButton10Click();
    // Only the controller of type 3 starts a download; the one of type 8 adds no entry.
    EXPECT_EQ(pobrania, QStringList{"3/0/3/0"});
}

TEST_F(Przyciski, KalibracjaTylkoDlaZapisanejCentralki) {
    // -1 opens the window for a controller not stored yet, which has no number to calibrate under,
    // so the button does nothing.
    auto nowa = okno(-1);
    nowa->SpeedButton9Click();
    EXPECT_TRUE(otwarte.isEmpty());
    centralka(2, 2, 5);
    okno(2)->SpeedButton9Click();
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_EQ(otwarte, QStringList{"TfKalibracja"});
}

}  // namespace
