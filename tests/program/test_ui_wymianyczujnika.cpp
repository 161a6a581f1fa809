// "Konfiguracja czujnika" as the user opens it from a tile's menu in the assembled program, its sensor
// behind a Klempos controller on the serial line. With the controller silent, the OK's interval write
// and the live reading wait out their tries while the main window's loop goes on, the window shows
// that it waits and the OK ends with the message it gave before; Escape closes the window within 2 s
// with no try after it. With the controller answering, the OK sends and closes as before.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "granicaprzestoju.h"
#include "komunikatniemodalny.h"
#include "konfigczujnik.h"
#include "modelklempos.h"
#include "pomiarpolecenia.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wierszebazy.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
constexpr int NrCentralki = 9, AdresKlempos = 3, NrCzujnika = 40;
const QString BrakKomunikacji = QStringLiteral("UWAGA! Brak komunkacji z centralką");

class WymianyCzujnikaWProgramie : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits so long that the three tries of one exchange
        // would stand the loop still for longer than it may.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CiszaProbyPrzestoju(3));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        klempos->dodaj(AdresKlempos);
        sim.ustawModel(klempos);
        for (const QString& t :
             {QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                             "ADRESRS485, AKTYWNY) values (%1, 'Klempos', 2, 0, 6, %2, 1)")
                  .arg(NrCentralki)
                  .arg(AdresKlempos),
              QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                             "PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG, "
                             "COILEREJESTRACJA) values (%1, 'Komora', 7, 0, 6, 1, 1, %2, 3, 1, 0, 2, 30)")
                  .arg(NrCzujnika)
                  .arg(NrCentralki)}) {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(), t);
            ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
        }
        o_->DodajOknoCzujnika(NrCzujnika, 7, QStringLiteral("Komora"), 0, 0, false);
        ASSERT_NE(kafel(NrCzujnika), nullptr);
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }
    void milczy() { sim.nastepneOdpowiedzi(1000000, [](devsim::Odpowiedz& o) { o.cisza = true; }); }
    size_t zapytania() const { return sim.odebrane().size(); }

    // What one command in the window left behind.
    struct Przebieg : PomiarPolecenia {
        bool zamkniete = false;
        int wynik = -1;          // the window's result
        QStringList informacje, dialogi;
    };

    // Opens the window from the tile's menu, `przygotuj` edits it, then `klik` is the user's command;
    // `escape`: Escape once the first request has gone out.
    Przebieg polecenie(const std::function<void(TFkonfigCzujnik&)>& przygotuj,
                       const std::function<void(TFkonfigCzujnik&)>& klik, bool escape) {
        Przebieg p;
        informacje.clear();
        odpowiedzDialogu = [&](QDialog& d) -> int {
            auto* o = qobject_cast<TFkonfigCzujnik*>(&d);
            if (!o) {
                p.dialogi << QString::fromLatin1(d.metaObject()->className());
                return int(QDialog::Rejected);
            }
            QTimer::singleShot(0, o, [&, o] {
                przygotuj(*o);
                ZmierzPolecenie(p, o_, [this] { return zapytania(); }, [o] { return o->wymienia(); }, escape, o, [&klik, o] { klik(*o); });
                p.zamkniete = !o->isVisible();
                p.wynik = o->result();
                if (o->isVisible()) o->reject();
            });
            return d.exec();
        };
        EXPECT_TRUE(polecenieKafla(NrCzujnika, QStringLiteral("Konfiguruj czujnik")));
        p.informacje = informacje;
        odpowiedzDialogu = nullptr;
        return p;
    }

    static void czestotliwosc(TFkonfigCzujnik& o) {
        o.EditCzest->setText(QStringLiteral("00:15"));
        o.WyjscieZCzestotliwosci();
    }
    static void ok(TFkonfigCzujnik& o) { QTest::mouseClick(o.ButtonOK, Qt::LeftButton); }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelKlempos> klempos = std::make_shared<devsim::ModelKlempos>();
};

TEST_F(WymianyCzujnikaWProgramie, OkPrzyMilczacejCentralceNieWstrzymujeProgramu) {
    milczy();
    const Przebieg p = polecenie(czestotliwosc, ok, false);
    ASSERT_TRUE(p.wykonany);
    EXPECT_TRUE(p.wymiana) << "the exchange ran beside the window";
    EXPECT_TRUE(p.czekanie) << "the window showed that it waits";
    EXPECT_GE(p.takty, 10);
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the main window's loop stood still";
    EXPECT_EQ(p.informacje, QStringList{BrakKomunikacji + "\r\nNie wysłano częstotliwości rejestracji."});
    EXPECT_TRUE(p.dialogi.isEmpty()) << p.dialogi.join('|').toStdString();
    EXPECT_FALSE(p.zamkniete);
    EXPECT_GE(p.zapytaniaPoKoncu, 2u);
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
}

TEST_F(WymianyCzujnikaWProgramie, EscapePrzerywaOkIZamykaOkno) {
    milczy();
    const Przebieg p = polecenie(czestotliwosc, ok, true);
    ASSERT_TRUE(p.wykonany);
    EXPECT_GT(p.zapytaniaPrzyEscape, 0u);
    EXPECT_GE(p.escape, 0);
    EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
    EXPECT_TRUE(p.zamkniete);
    EXPECT_EQ(p.wynik, int(QDialog::Rejected));
    EXPECT_EQ(p.zapytaniaPoKoncu, p.zapytaniaPrzyEscape) << "a try was sent after Escape";
    EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
    EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    // The interval the controller did not take stays in the row.
    EXPECT_EQ(WierszeZapytania(DMbazy->IBTransactionBrowse(),
                               QStringLiteral("select COILEREJESTRACJA from CZUJNIKI where NR_CZUJNIKA = %1").arg(NrCzujnika)),
              QStringList{"30"});
}

// "Czytaj automatycznie" ticked with the controller silent: the reads go on one after another beside
// the window while the main window's loop turns; Escape during one closes the window.
TEST_F(WymianyCzujnikaWProgramie, OdczytAutomatycznyPrzyMilczacejCentralce) {
    milczy();
    const Przebieg p = polecenie([](TFkonfigCzujnik&) {},
                                 [](TFkonfigCzujnik& o) {
                                     o.TimerOdczytu->setInterval(50);
                                     o.CheckCzytaj->click();
                                     // The window's own loop takes the reads; the command is the window's life.
                                     czekajAz([&] { return !o.isVisible(); }, 60000);
                                 },
                                 true);
    ASSERT_TRUE(p.wykonany);
    EXPECT_TRUE(p.wymiana);
    EXPECT_FALSE(p.czekanie) << "the live reading shows no wait notice";
    EXPECT_GT(p.zapytaniaPrzyEscape, 0u);
    EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow());
    EXPECT_TRUE(p.zamkniete);
    EXPECT_EQ(p.zapytaniaPoKoncu, p.zapytaniaPrzyEscape) << "a try was sent after Escape";
    EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
}

TEST_F(WymianyCzujnikaWProgramie, OdpowiadajacaCentralkaJakDotad) {
    const Przebieg p = polecenie(czestotliwosc, ok, false);
    ASSERT_TRUE(p.wykonany);
    EXPECT_EQ(p.informacje, QStringList{"Dane zostały poprawnie wysłane do centrali"});
    EXPECT_EQ(p.wynik, int(QDialog::Accepted));
    EXPECT_TRUE(p.zamkniete);
    EXPECT_EQ(klempos->stan(AdresKlempos).interwal, 15);
    EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
}

}  // namespace
