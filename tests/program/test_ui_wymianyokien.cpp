// The device commands of the main window and of the windows beside the controller windows, in the
// assembled program on the serial line: a FEROX tile's "Kasuj alarm" and Ctrl+R (the radio
// controller's registers) in the main window, "POWIADOMIENIA SMS" (the PAVONA PLUS recorder's GSM
// settings read) and the sensor list's Ctrl+E (a sensor deleted from its Omnibloc recorder). With the
// device silent, the main window's loop goes on through every try, "Proszę czekać..." shows, and each
// command ends with its message as before; Escape closes a dialog within 2 s with no try after it; the
// main window refuses a second device command while one waits, and a window opened meanwhile does not
// hold its end; with the devices answering, each command does what it did.

#include "uzytkownikprogramu.h"

#include "czasodpowiedzi.h"
#include "dostepurzadzen.h"
#include "granicaprzestoju.h"
#include "komunikatniemodalny.h"
#include "listaczujnikow.h"
#include "modelomnibloc.h"
#include "modelprzewodowe.h"
#include "modelrejestratory.h"
#include "oknoopcjigsmcentrali.h"
#include "pomiarpolecenia.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"

#include <QElapsedTimer>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int NrFerox = 6, AdresFerox = 5, CzujnikFerox = 11;  // the bench's FEROX tile, given a regulator
constexpr int AdresRadio = 1;  // the bench's radio controller, the first active one
constexpr int NrPlus = 8, AdresPlus = 9;
constexpr int NrOmnibloc = 9, AdresOmnibloc = 7, CzujnikOmnibloc = 40, SlotOmnibloc = 10;
constexpr int CzujnikRadiowy = 41, SlotRadiowy = 11;  // a radio sensor of the same recorder
const QString BrakKomunikacjiZCentralka = QStringLiteral("UWAGA! Brak komunkacji z centralką");

class WymianyOkien : public UzytkownikProgramu {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits so long that the tries of one exchange (two or
        // three) would stand the loop still for longer than it may.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CiszaProbyPrzestoju(2));
        UzytkownikProgramu::SetUp();
        if (HasFatalFailure()) return;
        for (const QString& t : {
                 QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                "ADRESRS485, AKTYWNY) values (%1, 'Ferox', 11, 0, 6, %2, 1)").arg(NrFerox).arg(AdresFerox),
                 QStringLiteral("update CZUJNIKI set NR_CENTRALKI = %1, PODLDOCENTRLI = 1 where NR_CZUJNIKA = %2")
                     .arg(NrFerox).arg(CzujnikFerox),
                 QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                "ADRESRS485, AKTYWNY) values (%1, 'Pavona', 14, 0, 6, %2, 1)").arg(NrPlus).arg(AdresPlus),
                 QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                "ADRESRS485, AKTYWNY) values (%1, 'Omnibloc', 12, 0, 6, %2, 1)").arg(NrOmnibloc).arg(AdresOmnibloc),
                 QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG) "
                                "values (%1, 'Komora Omnibloc', 24, 0, 6, 1, 1, %2, %3, 1, 0, 2)")
                     .arg(CzujnikOmnibloc).arg(NrOmnibloc).arg(SlotOmnibloc),
                 QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG) "
                                "values (%1, 'Komora radiowa', 28, 0, 6, 1, 1, %2, %3, 1, 0, 2)")
                     .arg(CzujnikRadiowy).arg(NrOmnibloc).arg(SlotRadiowy)}) {
            ZapytanieBazy q(DMbazy->IBDatabase1.edycja(), t);
            ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
        }
        rejestratory->dodaj(AdresFerox, devsim::RodzajRejestratora::FEROX02);
        przewodowe->dodaj(AdresRadio, devsim::RodzajPrzewodowy::QVT);
        przewodowe->zmien(AdresRadio, [](devsim::UrzadzeniePrzewodowe& u) {
            u.bledy = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f101112131415161718ff");
        });
        plus->zmien([](devsim::StanOmnibloc& s) {
            s.typ = 14;
            for (int i = 0; i < 512; ++i) s.gsm[i] = char(i * 7);
        });
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{rejestratory, przewodowe, plus, omnibloc}));
        // The list's deletion is offered to a full user; its questions are answered Yes.
        o_->TypUzytkownika = 1;
        odpowiedz = OdpowiedzTak;
        // Keys reach the window's shortcuts only while it is the active window.
        o_->show();
        o_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(o_));
    }
    void TearDown() override {
        UzytkownikProgramu::TearDown();
        WyczyscMapePortow();
    }

    void milczy(bool tak) {
        if (tak) sim.nastepneOdpowiedzi(1000000, [](devsim::Odpowiedz& o) { o.cisza = true; });
        else sim.nastepneOdpowiedzi(0, {});
    }
    size_t zapytaniaDo(int adres) const {
        size_t n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (!z.isEmpty() && uint8_t(z[0]) == adres) ++n;
        return n;
    }
    bool jestCzujnik(int nr) {
        ZapytanieBazy q(DMbazy->IBTransactionBrowse(), QStringLiteral("select count(*) from CZUJNIKI where NR_CZUJNIKA = :NR"));
        q.ustawParametr(QStringLiteral("NR"), nr);
        q.otworz();
        const bool jest = q.pole(0).toInt() > 0;
        q.zamknij();
        return jest;
    }

    // What one command left behind.
    struct Przebieg : PomiarPolecenia {
        bool zamkniete = false;         // the window was closed when the command returned
        int wynik = -1;                 // a dialog's result
        QStringList informacje;         // the boxes of the command
        QStringList dialogi;            // the modal windows it opened
    };

    // Runs `cialo` (the command as the user starts it) with a timer on the main window that counts the
    // gaps of its loop, and an observer on the same loop that notes the wait notice while `wymienia`
    // and, with `escape`, presses Escape where the user's key goes once the first request to `adres`
    // has gone out.
    void mierz(Przebieg& p, int adres, const std::function<void()>& cialo, const std::function<bool()>& wymienia,
               bool escape) {
        ZmierzPolecenie(p, o_, [this, adres] { return zapytaniaDo(adres); }, wymienia, escape, o_, cialo);
    }

    // The main window's device command goes on in steps after the click or key that started it.
    void czekajNaKoniecPolecenia() {
        EXPECT_TRUE(czekajAz([this] { return !o_->wymieniaZUrzadzeniem(); }, 60000)) << "the command did not end";
    }

    // The dialogs other than those a command drives are noted and closed.
    int inneOkno(Przebieg& p, QDialog& d) {
        p.dialogi << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    }

    // ---- the commands, as the user starts them ----

    Przebieg kasujAlarm(bool) {
        Przebieg p;
        informacje.clear();
        odpowiedzDialogu = [&](QDialog& d) { return inneOkno(p, d); };
        mierz(p, AdresFerox, [this] {
            o_->PopupMenuCzujnikiPopup(kafel(CzujnikFerox));
            EXPECT_TRUE(o_->akcjaWymagana(QStringLiteral("Kasuj alarm"))->isVisible());
            o_->kafelMenu = kafel(CzujnikFerox);
            o_->akcjaWymagana(QStringLiteral("Kasuj alarm"))->trigger();
            czekajNaKoniecPolecenia();
        }, [this] { return o_->wymieniaZUrzadzeniem(); }, false);
        p.informacje = informacje;
        return p;
    }

    Przebieg rejestryRadia(bool) {
        Przebieg p;
        informacje.clear();
        odpowiedzDialogu = [&](QDialog& d) { return inneOkno(p, d); };
        // The key reaches the window's shortcut while it is the active window (a notice or a dialog
        // before may have taken that).
        o_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(o_));
        mierz(p, AdresRadio, [this] {
            QTest::keyClick(o_, Qt::Key_R, Qt::ControlModifier);
            czekajNaKoniecPolecenia();
        }, [this] { return o_->wymieniaZUrzadzeniem(); }, false);
        p.informacje = informacje;
        return p;
    }

    Przebieg opcjeGSM(bool escape) {
        Przebieg p;
        informacje.clear();
        odpowiedzDialogu = [&](QDialog& d) -> int {
            auto* g = qobject_cast<TfopcjaGSMcentrali*>(&d);
            if (!g) return inneOkno(p, d);
            // The read starts by itself: the whole window's life is the command.
            mierz(p, AdresPlus, [&] { p.wynik = d.exec(); }, [g] { return g->wymienia(); }, escape);
            p.zamkniete = !d.isVisible() && g->zamkniete;
            return p.wynik;
        };
        auto* b = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("POWIADOMIENIA SMS"));
        EXPECT_NE(b, nullptr);
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        p.informacje = informacje;
        return p;
    }

    Przebieg usunCzujnik(bool escape) { return usun(CzujnikOmnibloc, escape); }
    // A radio sensor: the deletion and then the recorder's radio table read to confirm it.
    Przebieg usunRadiowy(bool escape) { return usun(CzujnikRadiowy, escape); }
    Przebieg usun(int nr, bool escape) {
        Przebieg p;
        informacje.clear();
        pytania.clear();
        odpowiedzDialogu = [&](QDialog& d) -> int {
            auto* l = qobject_cast<TFListaCzujnikow*>(&d);
            if (!l) return inneOkno(p, d);
            QTimer::singleShot(0, l, [&, l] {
                // The list reads its rows once it is the active window.
                ASSERT_TRUE(czekajAz([&] {
                    return l->isActiveWindow() && l->qryGrid->znajdz(QStringLiteral("NR_CZUJNIKA"), nr) >= 0;
                }, 5000));
                l->ustawBiezacyWiersz(l->qryGrid->znajdz(QStringLiteral("NR_CZUJNIKA"), nr));
                EXPECT_EQ(l->pole(QStringLiteral("NR_CZUJNIKA")).toInt(), nr);
                QShortcut* kasuj = nullptr;
                for (QShortcut* s : l->findChildren<QShortcut*>())
                    if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_E)) kasuj = s;
                ASSERT_NE(kasuj, nullptr);
                mierz(p, AdresOmnibloc, [kasuj] { emit kasuj->activated(); }, [l] { return l->wymienia(); }, escape);
                p.zamkniete = !l->isVisible();
                if (l->isVisible()) l->reject();
            });
            return d.exec();
        };
        auto* b = o_->PanelPrzyciski->findChild<QToolButton*>(QStringLiteral("LISTA CZUJNIKÓW"));
        EXPECT_NE(b, nullptr);
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        p.informacje = informacje;
        EXPECT_EQ(pytania, (QStringList{QStringLiteral("Czy usunąć czujnik?"), QStringLiteral("Usunąć czujnik z centralki?")}));
        return p;
    }

    struct Polecenie {
        const char* nazwa;
        int adres;
        bool dialog;  // a window of its own, which Escape closes
        Przebieg (WymianyOkien::*uruchom)(bool escape);
        QStringList ciszaInformacje;  // the boxes when the device is silent, as before
        bool wCiszy = true;           // run through a silent device's every try (the radio sensor's
                                      // deletion is the same command: only its Escape is run)
    };
    std::vector<Polecenie> polecenia() const {
        return {
            {"Kasuj alarm", AdresFerox, false, &WymianyOkien::kasujAlarm, {BrakKomunikacjiZCentralka}},
            {"Ctrl+R", AdresRadio, false, &WymianyOkien::rejestryRadia, {}},
            {"POWIADOMIENIA SMS", AdresPlus, true, &WymianyOkien::opcjeGSM, {QStringLiteral("Brak komunikacji")}},
            {"Lista czujników Ctrl+E", AdresOmnibloc, true, &WymianyOkien::usunCzujnik, {BrakKomunikacjiZCentralka}},
            {"Lista czujników Ctrl+E, czujnik radiowy", AdresOmnibloc, true, &WymianyOkien::usunRadiowy,
             {BrakKomunikacjiZCentralka}, false},
        };
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelRejestratory> rejestratory = std::make_shared<devsim::ModelRejestratory>();
    std::shared_ptr<devsim::ModelPrzewodowe> przewodowe = std::make_shared<devsim::ModelPrzewodowe>();
    std::shared_ptr<devsim::ModelOmnibloc> plus = std::make_shared<devsim::ModelOmnibloc>(AdresPlus);
    std::shared_ptr<devsim::ModelOmnibloc> omnibloc = std::make_shared<devsim::ModelOmnibloc>(AdresOmnibloc);
};

// A silent device: the main window's loop never stood still as long as the stall bound, the notice showed
// while the exchange ran beside the window, and the command ended with its message as before.
TEST_F(WymianyOkien, MilczaceUrzadzenieNieWstrzymujeProgramu) {
    milczy(true);
    for (const Polecenie& c : polecenia()) {
        if (!c.wCiszy) continue;
        SCOPED_TRACE(c.nazwa);
        const Przebieg p = (this->*c.uruchom)(false);
        ASSERT_TRUE(p.wykonany);
        EXPECT_TRUE(p.wymiana) << "the exchange ran beside the window";
        EXPECT_TRUE(p.czekanie) << "the window showed that it waits";
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the main window's loop stood still";
        EXPECT_GT(p.zapytaniaPoKoncu, p.zapytaniaPrzed) << "the command asked the device";
        EXPECT_EQ(p.informacje, c.ciszaInformacje);
        EXPECT_TRUE(p.dialogi.isEmpty()) << p.dialogi.join('|').toStdString();
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
        EXPECT_FALSE(o_->wymieniaZUrzadzeniem());
    }
    // The list's deletion left the database as it was.
    EXPECT_TRUE(jestCzujnik(CzujnikOmnibloc));
}

// Escape while the silent device is asked: the dialog closes within 2 s, no try follows, no box.
TEST_F(WymianyOkien, EscapeZamykaOknoCzekajaceNaMilczaceUrzadzenie) {
    milczy(true);
    for (const Polecenie& c : polecenia()) {
        if (!c.dialog) continue;
        SCOPED_TRACE(c.nazwa);
        const Przebieg p = (this->*c.uruchom)(true);
        ASSERT_TRUE(p.wykonany);
        EXPECT_GT(p.zapytaniaPrzyEscape, 0u) << "Escape came while the device was asked";
        EXPECT_GE(p.escape, 0);
        EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
        EXPECT_TRUE(p.zamkniete) << "Escape closed the window";
        obracajPrzez(300);
        EXPECT_EQ(zapytaniaDo(c.adres), p.zapytaniaPrzyEscape) << "a try was sent after Escape";
        EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
        EXPECT_TRUE(p.dialogi.isEmpty()) << p.dialogi.join('|').toStdString();
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj());
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    }
    EXPECT_TRUE(jestCzujnik(CzujnikOmnibloc));
    EXPECT_TRUE(jestCzujnik(CzujnikRadiowy));
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

// While the main window's alarm reset waits for a silent regulator, its other device commands (the
// reset again, Ctrl+R) are refused at once and ask nothing; the reset ends as it would alone.
TEST_F(WymianyOkien, OknoGlowneOdrzucaDrugiePolecenieWTrakcieWymiany) {
    milczy(true);
    const size_t radioPrzed = zapytaniaDo(AdresRadio);
    qint64 drugie = -1;
    bool wyslane = false;
    QTimer drugiePolecenie;
    QObject::connect(&drugiePolecenie, &QTimer::timeout, [&] {
        if (wyslane || !o_->wymieniaZUrzadzeniem()) return;
        wyslane = true;
        QElapsedTimer t;
        t.start();
        o_->kafelMenu = kafel(CzujnikFerox);
        o_->akcjaWymagana(QStringLiteral("Kasuj alarm"))->trigger();
        QTest::keyClick(o_, Qt::Key_R, Qt::ControlModifier);
        drugie = t.elapsed();
    });
    drugiePolecenie.start(20);
    const Przebieg p = kasujAlarm(false);
    ASSERT_TRUE(wyslane);
    EXPECT_GE(drugie, 0);
    EXPECT_LT(drugie, 500 * SkalaCzasuTestow()) << "a refused command waited";
    EXPECT_EQ(p.informacje, QStringList{BrakKomunikacjiZCentralka}) << "one box: the first command's";
    EXPECT_EQ(p.zapytaniaPoKoncu, 3u) << "the first command's three tries only";
    EXPECT_EQ(zapytaniaDo(AdresRadio), radioPrzed);
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

// A window the user opens from the menu while one of the main window's own commands waits for its
// silent device (once the device has the command's first request): the command ends within the
// window's life, as the device's tries end. The wait notice closes, no polling hold is left, and the
// command's box (if it has one) shows while the window still stands.
TEST_F(WymianyOkien, OknoOtwarteWTrakcieWymianyNieOpozniaJejKonca) {
    milczy(true);
    for (const Polecenie& c : polecenia()) {
        if (c.dialog) continue;  // the main window's own commands
        SCOPED_TRACE(c.nazwa);
        informacje.clear();
        bool otwarte = false, zakonczone = false, czekanieZamkniete = false;
        int wstrzymania = -1;
        QStringList informacjePrzyOknie, inne;
        odpowiedzDialogu = [&](QDialog& d) {
            if (QLatin1String(d.metaObject()->className()) != "TFCustomForm2") {
                inne << QString::fromLatin1(d.metaObject()->className());
                return int(QDialog::Rejected);
            }
            otwarte = true;
            zakonczone = czekajAz([this] { return !o_->wymieniaZUrzadzeniem(); }, 30000);
            czekanieZamkniete = !IstniejeKomunikatNiemodalny() || !FKomunikat()->isVisible();
            wstrzymania = DostepDoUrzadzen::Wstrzymania();
            informacjePrzyOknie = informacje;
            return int(QDialog::Rejected);
        };
        const size_t przed = zapytaniaDo(c.adres);
        QTimer grupy;
        QObject::connect(&grupy, &QTimer::timeout, o_, [&] {
            if (zapytaniaDo(c.adres) == przed) return;
            grupy.stop();
            o_->akcjaWymagana(QStringLiteral("Grupy czujników"))->trigger();
        });
        grupy.start(10);
        if (c.adres == AdresFerox) {
            o_->kafelMenu = kafel(CzujnikFerox);
            o_->akcjaWymagana(QStringLiteral("Kasuj alarm"))->trigger();
        } else {
            o_->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(o_));
            QTest::keyClick(o_, Qt::Key_R, Qt::ControlModifier);
        }
        ASSERT_TRUE(czekajAz([&] { return otwarte && !o_->wymieniaZUrzadzeniem(); }, 60000));
        EXPECT_TRUE(zakonczone) << "the command waited for the window";
        EXPECT_TRUE(czekanieZamkniete) << "the wait notice stood over the window after the exchange";
        EXPECT_EQ(wstrzymania, 0) << "polling stayed held";
        EXPECT_EQ(informacjePrzyOknie, c.ciszaInformacje);
        EXPECT_EQ(informacje, c.ciszaInformacje);
        EXPECT_TRUE(inne.isEmpty()) << inne.join('|').toStdString();
    }
}

// With the devices answering, each command does what it did: the regulator's alarm is cleared, the
// registers are shown, the recorder's GSM settings go to its SMS settings window, the sensor leaves
// its recorder and the database.
TEST_F(WymianyOkien, OdpowiadajaceUrzadzeniaJakDotad) {
    Przebieg p = kasujAlarm(false);
    EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    EXPECT_EQ(rejestratory->stan(AdresFerox).kasowaniaAlarmu, 1);

    p = rejestryRadia(false);
    EXPECT_EQ(p.informacje, QStringList{"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 FF "});

    p = opcjeGSM(false);
    EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    EXPECT_EQ(p.dialogi, QStringList{"TFGsmCentralki2"});
    EXPECT_EQ(p.wynik, int(QDialog::Accepted));

    // A radio sensor, first, as the wired sensor's deletion renumbers the recorder's later slots. Still
    // in the recorder's radio table after the deletion: the row stays, with the box.
    omnibloc->zmien([](devsim::StanOmnibloc& s) {
        s.tabelaRadio[0] = 0;
        s.tabelaRadio[1] = char(SlotRadiowy);
    });
    p = usunRadiowy(false);
    EXPECT_EQ(p.informacje, QStringList{BrakKomunikacjiZCentralka});
    EXPECT_TRUE(jestCzujnik(CzujnikRadiowy));
    // Gone from the table: deleted.
    omnibloc->zmien([](devsim::StanOmnibloc& s) { s.tabelaRadio.fill('\0'); });
    p = usunRadiowy(false);
    EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    const auto radio = omnibloc->stan().zapisy;
    ASSERT_TRUE(radio.count(0x30));
    EXPECT_EQ(static_cast<uint8_t>(radio.at(0x30).back()), SlotRadiowy);
    EXPECT_FALSE(jestCzujnik(CzujnikRadiowy));

    p = usunCzujnik(false);
    EXPECT_TRUE(p.informacje.isEmpty()) << p.informacje.join('|').toStdString();
    const auto zapisy = omnibloc->stan().zapisy;
    ASSERT_TRUE(zapisy.count(0x22));
    EXPECT_EQ(static_cast<uint8_t>(zapisy.at(0x22).back()), SlotOmnibloc - 1);
    EXPECT_FALSE(jestCzujnik(CzujnikOmnibloc));

    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}
}  // namespace
