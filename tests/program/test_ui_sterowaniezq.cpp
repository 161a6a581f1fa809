// "Sterowanie ręczne" of a ZQ recorder in the assembled program, as a user reaches it: the controller
// list opened from the left panel and run as a modal window, its button opening the recorder's front
// panel, the panel closed with its X. The list is still there afterwards and keeps running, whether the
// recorder answers the re-reads after the panel or has gone silent; a silent recorder does not hold the
// panel's close up, nor does a key pressed to it or the list's re-read after the panel hold up the main
// window.

#include "taktpetli.h"
#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "granicaprzestoju.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "listacentralek.h"
#include "modelzq.h"
#include "sterowanierecznezq.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int NrZQ = 7, AdresZQ = 5, SerialZQ = 0x1234;

class SterowanieZQ : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits so long that two of them would stand a loop
        // still for longer than it may (granicaprzestoju.h).
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CiszaProbyPrzestoju(2));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        devsim::StanZQ s;
        s.nrSeryjny = SerialZQ;
        s.setup[2] = char(20);  // the recording interval, 20 minutes
        s.ekran = QByteArray("Temp.  -18.5 C  Komora 2        12345678");
        zq->dodaj(AdresZQ, s);
        sim.ustawModel(zq);
        PolaczenieBazy& b = DMbazy->IBDatabase1;
        ZapytanieBazy q(b.edycja(), QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, "
                                                   "PREDKOSC_TRANS, ADRESRS485, AKTYWNY, NR_SERYJNY) values "
                                                   "(%1, 'Chlodnia ZQ', 6, 0, 6, %2, 1, %3)")
                                        .arg(NrZQ)
                                        .arg(AdresZQ)
                                        .arg(SerialZQ));
        ASSERT_TRUE(WykonajZapis(q));
    }
    void TearDown() override {
        UstawKoniecProgramu(false);
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    // The recorder's requests of one kind: 0x83 its display, 0x84 its settings image.
    size_t zapytania(uint8_t kod) const {
        size_t n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (z.size() > 2 && uint8_t(z[0]) == AdresZQ && z[1] == 'F' && uint8_t(z[2]) == kod) ++n;
        return n;
    }
    size_t odczytyEkranu() const { return zapytania(0x83); }
    size_t odczytyUstawien() const { return zapytania(0x84); }

    // The recorder's sensors stored, and how many of them have the recorder's interval (20).
    std::pair<int, int> czujnikiZQ() const {
        ZapytanieBazy q(DMbazy->IBDatabase1.przegladanie(),
                        QStringLiteral("select count(*), sum(case when COILEREJESTRACJA = 20 then 1 else 0 end) from "
                                       "CZUJNIKI where NR_CENTRALKI = %1")
                            .arg(NrZQ));
        q.otworz();
        return {q.pole(0).toInt(), q.pole(1).toInt()};
    }

    // The panel is open with the recorder's display shown; the recorder is then told to leave its next
    // `bezOdpowiedzi` settings reads unanswered (it answers the one after them by itself) and the
    // panel's X is clicked. `przyZamknieciu`: the count of settings reads at the X.
    void milknieIZamyka(TFzqrecznaob& p, int bezOdpowiedzi, size_t& przyZamknieciu) {
        const bool ekran =
            czekajAz([&] { return p.Linia1->text() == QStringLiteral("Temp.  -18.5 C  "); }, CzasOdpowiedzi(10000));
        zq->zmien(AdresZQ, [&](devsim::StanZQ& s) { s.bezOdpowiedzi[0x84] = bezOdpowiedzi; });
        przyZamknieciu = odczytyUstawien();
        // Closed also when the display never came, so that the test goes on to its end.
        QTest::mouseClick(p.ButtonZamknij, Qt::LeftButton);
        ASSERT_TRUE(ekran) << "the panel never showed the recorder's display: " << p.Linia1->text().toStdString();
    }
    void odpowiadaZnowu() {
        zq->zmien(AdresZQ, [](devsim::StanZQ& s) {
            s.nrSeryjny = SerialZQ;
            s.bezOdpowiedzi.clear();
        });
    }

    // Opens the list from the left panel; in it the ZQ recorder's "Sterowanie ręczne" is clicked, and
    // `wPanelu` acts in the front panel (run as a modal window of its own) until it closes it. Then,
    // once the list's own loop runs again, `wLiscie` acts in the list, and the list, if still shown,
    // is looked at and closed with "Zamknij".
    void steruj(const std::function<void(TFzqrecznaob&)>& wPanelu,
                const std::function<void(Tflistacentralek&)>& wLiscie = {}) {
        odpowiedzDialogu = [this, wPanelu, wLiscie](QDialog& d) -> int {
            if (auto* l = qobject_cast<Tflistacentralek*>(&d)) {
                QTimer::singleShot(0, l, [this, l, wLiscie] {
                    l->ustawBiezacyWiersz(l->qryGrid->znajdz("NR_CENTRALKI", NrZQ));
                    ASSERT_TRUE(l->SpeedButton2->isVisible());
                    QTest::mouseClick(l->SpeedButton2, Qt::LeftButton);
                    QTimer::singleShot(0, l, [this, l, wLiscie] {
                        if (wLiscie) wLiscie(*l);
                        if (!l->isVisible()) return;
                        listaPo = l->isVisible() && QApplication::activeModalWidget() == l;
                        for (QPushButton* b : l->findChildren<QPushButton*>())
                            if (b->text() == QStringLiteral("Zamknij")) QTest::mouseClick(b, Qt::LeftButton);
                    });
                });
                wynikListy = d.exec();
                return wynikListy;
            }
            if (auto* p = qobject_cast<TFzqrecznaob*>(&d)) {
                ++panele;
                QObject::connect(p, &QObject::destroyed, [this] {
                    if (odZamkniecia.isValid()) zamknietyPo = odZamkniecia.elapsed();
                });
                QTimer::singleShot(0, p, [p, wPanelu] { wPanelu(*p); });
                return d.exec();
            }
            return int(QDialog::Rejected);
        };
        auto* b = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA REJESTRATORÓW"));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelZQ> zq = std::make_shared<devsim::ModelZQ>();
    bool listaPo = false;
    int wynikListy = -1;
    int panele = 0;
    // Started by a test at the panel's close; how long after it the panel was gone.
    QElapsedTimer odZamkniecia;
    qint64 zamknietyPo = -1;
};


// The recorder answers throughout: the panel shows its display, the re-reads after it give the
// sensors their interval, and the list is shown and running when the panel has closed.
TEST_F(SterowanieZQ, ListaWidocznaPoPaneluGdyRejestratorOdpowiada) {
    QString ekran;
    steruj([&](TFzqrecznaob& p) {
        czekajAz([&] { return p.Linia1->text() == QStringLiteral("Temp.  -18.5 C  "); }, CzasOdpowiedzi(10000));
        ekran = p.Linia1->text();
        QTest::mouseClick(p.ButtonZamknij, Qt::LeftButton);
    });
    EXPECT_EQ(panele, 1);
    EXPECT_EQ(ekran, QStringLiteral("Temp.  -18.5 C  "));
    EXPECT_TRUE(listaPo) << "the list is shown and modal again after the panel";
    EXPECT_EQ(wynikListy, int(QDialog::Accepted)) << "the list ended by its own Zamknij";
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('|').toStdString();
    ZapytanieBazy q(DMbazy->IBDatabase1.przegladanie(),
                    QStringLiteral("select distinct COILEREJESTRACJA from CZUJNIKI where NR_CENTRALKI = %1").arg(NrZQ));
    q.otworz();
    ASSERT_FALSE(q.eof()) << "the recorder's sensors were stored";
    EXPECT_EQ(q.pole(0).toInt(), 20);
}

// The recorder goes silent once the panel is open: the panel's close acts while its display read waits
// (no further try is sent), the re-reads fail and say so, and the list is shown and running again.
TEST_F(SterowanieZQ, ListaWidocznaPoPaneluGdyRejestratorMilknie) {
    bool czytal = false;
    size_t przyZamknieciu = 0;
    steruj([&](TFzqrecznaob& p) {
        zq->zmien(AdresZQ, [](devsim::StanZQ& s) { s.nrSeryjny = 1; });
        const size_t przed = odczytyEkranu();
        // The window's thread runs this while the read waits for the silent recorder.
        czekajAz([&] { return odczytyEkranu() > przed && p.CzytaEkran(); }, CzasOdpowiedzi(10000));
        czytal = p.CzytaEkran();
        przyZamknieciu = odczytyEkranu();
        QTest::mouseClick(p.ButtonZamknij, Qt::LeftButton);
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(panele, 1);
    EXPECT_TRUE(czytal) << "the close came while the display read waited";
    EXPECT_EQ(odczytyEkranu(), przyZamknieciu) << "no try after the close";
    EXPECT_EQ(informacje, QStringList{QStringLiteral("UWAGA! Brak komunkacji z centralką\r\nUstawienia czujników nie "
                                                     "zostały zmienione.")});
    EXPECT_TRUE(listaPo) << "the list is shown and modal again after the panel";
    EXPECT_EQ(wynikListy, int(QDialog::Accepted)) << "the list ended by its own Zamknij";
}

// The recorder goes silent and ▲ is pressed while the panel's display read waits for it: the main
// window's loop goes on (a timer on it keeps firing through the tries), and the panel's X closes it at
// once, whatever exchange is under way.
TEST_F(SterowanieZQ, KlawiszIZamkniecieNieWstrzymujaGlownegoOkna) {
    int takty = -1;
    qint64 przerwa = -1, klikniecie = -1;
    steruj([&](TFzqrecznaob& p) {
        zq->zmien(AdresZQ, [](devsim::StanZQ& s) { s.nrSeryjny = 1; });
        const size_t przed = odczytyEkranu();
        czekajAz([&] { return odczytyEkranu() > przed && p.CzytaEkran(); }, CzasOdpowiedzi(10000));
        TaktPetli takt(20, o_);
        QElapsedTimer klik;
        klik.start();
        QTest::mouseClick(p.Klawisze.value(40), Qt::LeftButton);
        klikniecie = klik.elapsed();
        // Longer than one try to the silent recorder.
        obracajPrzez(CiszaProbyPrzestoju(2) + 500, 10);
        takty = takt.ile();
        przerwa = takt.najdluzszaPrzerwa();
        EXPECT_TRUE(p.Wymienia()) << "an exchange with the silent recorder is under way at the close";
        // Its try is left unanswered; the list's re-reads after the panel are answered again.
        zq->zmien(AdresZQ, [](devsim::StanZQ& s) { s.nrSeryjny = SerialZQ; });
        odZamkniecia.start();
        QTest::mouseClick(p.ButtonZamknij, Qt::LeftButton);
        EXPECT_FALSE(p.isVisible());
    });
    EXPECT_EQ(panele, 1);
    EXPECT_LT(klikniecie, NajdluzszyPrzestoj()) << "the key came back at once";
    EXPECT_GE(takty, 10);
    EXPECT_LT(przerwa, NajdluzszyPrzestoj()) << "the main window's loop never waited out the key's tries";
    EXPECT_GE(zamknietyPo, 0);
    EXPECT_LT(zamknietyPo, 1000) << "the panel was gone at once after its X";
    EXPECT_TRUE(listaPo) << "the list is shown and modal again after the panel";
}
// The recorder leaves the settings reads after the panel's X unanswered but for the last try: the
// list's re-read of its settings waits beside the window. The main window's loop goes on through a
// whole unanswered try (a timer on it keeps firing), the list shows that it is reading ("Proszę
// czekać...", its tool bar disabled), and when the recorder answers the list takes the answer: its
// sensors are stored with the recorder's interval, and the list is shown and running as before.
TEST_F(SterowanieZQ, OdczytListyPoPaneluNieWstrzymujeGlownegoOkna) {
    size_t przyZamknieciu = 0, poOdczycie = 0;
    bool czytala = false, czekanie = false, pasekWylaczony = false, czytalaPoProbie = false, poOdpowiedzi = false;
    int takty = -1;
    qint64 przerwa = -1;
    std::pair<int, int> przedOdpowiedzia{-1, -1};
    steruj([&](TFzqrecznaob& p) { milknieIZamyka(p, 2, przyZamknieciu); },
           [&](Tflistacentralek& l) {
               TaktPetli takt(20, o_);
               czytala = l.CzytaRejestrator();
               czekanie = IstniejeKomunikatNiemodalny() && FKomunikat()->isVisible() &&
                          FKomunikat()->Label1->text() == QStringLiteral("Proszę czekać...");
               pasekWylaczony = !l.SpeedButton2->isEnabled() && !l.SpeedButton3->isEnabled();
               // One try waited out, the next one sent; the recorder answers the third by itself.
               ASSERT_TRUE(czekajAz([&] { return odczytyUstawien() >= przyZamknieciu + 2; }, CzasOdpowiedzi(10000)))
                   << "the list's second settings read never came: " << odczytyUstawien() - przyZamknieciu;
               takty = takt.ile();
               przerwa = takt.najdluzszaPrzerwa();
               // Still reading: nothing of the answer taken yet (this thread takes it).
               czytalaPoProbie = l.CzytaRejestrator();
               przedOdpowiedzia = czujnikiZQ();
               ASSERT_TRUE(czekajAz([&] { return !l.CzytaRejestrator(); }, CzasOdpowiedzi(10000)))
                   << "the list's re-read never ended";
               poOdczycie = odczytyUstawien() - przyZamknieciu;
               poOdpowiedzi = l.isVisible() && !IstniejeKomunikatNiemodalny() && l.SpeedButton2->isEnabled();
           });
    EXPECT_EQ(poOdczycie, 3u) << "answered on its third try";
    EXPECT_EQ(panele, 1);
    EXPECT_TRUE(czytala) << "the re-read runs beside the list";
    EXPECT_TRUE(czekanie) << "the list shows it is reading";
    EXPECT_TRUE(pasekWylaczony) << "no device command while the recorder is read";
    EXPECT_TRUE(czytalaPoProbie);
    EXPECT_GE(takty, 10);
    EXPECT_LT(przerwa, NajdluzszyPrzestoj()) << "the main window's loop never waited out the tries";
    EXPECT_EQ(przedOdpowiedzia, std::make_pair(0, 0)) << "nothing taken before the answer";
    EXPECT_TRUE(poOdpowiedzi) << "the notice gone and the tool bar back once the answer is taken";
    const auto [czujniki, z20] = czujnikiZQ();
    EXPECT_GT(czujniki, 0) << "the recorder's sensors were stored";
    EXPECT_EQ(z20, czujniki) << "with the recorder's interval";
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('|').toStdString();
    EXPECT_TRUE(listaPo) << "the list is shown and modal again after the answer";
    EXPECT_EQ(wynikListy, int(QDialog::Accepted)) << "the list ended by its own Zamknij";
}

// "Zamknij" clicked while the list reads the recorder: the list stays until the answer has come and
// been taken, then closes as asked. At the program's end (a stop signal) the close does not wait out
// a silent recorder: the read gives it up and nothing is changed.
TEST_F(SterowanieZQ, ZamkniecieListyPodczasOdczytu) {
    for (const bool koniecProgramu : {false, true}) {
        SCOPED_TRACE(koniecProgramu ? "at the program's end" : "by the user");
        // A fresh start for each case: no sensors stored, the recorder answering.
        {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(), QStringLiteral("delete from CZUJNIKI where NR_CENTRALKI = %1").arg(NrZQ));
            ASSERT_TRUE(WykonajZapis(q));
        }
        odpowiadaZnowu();
        panele = 0;
        wynikListy = -1;
        informacje.clear();
        size_t przyZamknieciu = 0;
        bool zostala = false;
        qint64 zamknietaPo = -1;
        // By the user the recorder answers the second try; at the end it stays silent to the last.
        steruj([&](TFzqrecznaob& p) { milknieIZamyka(p, koniecProgramu ? 3 : 1, przyZamknieciu); },
               [&](Tflistacentralek& l) {
                   // Closed by the harness when this gives up: end the program's stop whatever comes.
                   struct Koniec {
                       ~Koniec() { UstawKoniecProgramu(false); }
                   } koniec;
                   ASSERT_TRUE(czekajAz([&] { return odczytyUstawien() > przyZamknieciu; }, CzasOdpowiedzi(10000)))
                       << "the list's settings read never came";
                   UstawKoniecProgramu(koniecProgramu);
                   QElapsedTimer t;
                   t.start();
                   for (QPushButton* b : l.findChildren<QPushButton*>())
                       if (b->text() == QStringLiteral("Zamknij")) QTest::mouseClick(b, Qt::LeftButton);
                   zostala = l.isVisible() && l.CzytaRejestrator();
                   ASSERT_TRUE(czekajAz([&] { return !l.isVisible(); }, CzasOdpowiedzi(10000)))
                       << "the list stayed after its read";
                   zamknietaPo = t.elapsed();
               });
        EXPECT_EQ(panele, 1);
        EXPECT_TRUE(zostala) << "the close waits for the read";
        EXPECT_EQ(wynikListy, int(QDialog::Accepted)) << "the list ended by its Zamknij";
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('|').toStdString();
        const auto [czujniki, z20] = czujnikiZQ();
        if (koniecProgramu) {
            EXPECT_LT(zamknietaPo, CzasOdpowiedzi(1000)) << "a silent recorder is not waited out at the end";
            EXPECT_EQ(czujniki, 0) << "nothing changed";
        } else {
            EXPECT_GT(czujniki, 0) << "the answer was taken before the list closed";
            EXPECT_EQ(z20, czujniki);
        }
    }
}
}  // namespace
