// The network settings of a networked recorder, read from a simulated recorder over UDP in a private
// network namespace, edited in the window and written back: the address fields and the DHCP switch
// change, every other byte of the image travels back as it was read, the recorder restarts; a failed
// write keeps the window open.

#include "czasodpowiedzi.h"
#include "czekanie.h"
#include "stanowiskokreatora.h"

#include "edycjeliczbowe.h"
#include "klawiatura.h"
#include "komunikacjaudp.h"
#include "ponowpavona.h"
#include "przestrzensieci.h"
#include "symulatorudp.h"
#include "urzadzeniaokna.h"
#include "szukanieczujnika.h"
#include "ustawieniasieciowe.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstring>

using devsim::ModelPavonaPlus;
using devsim::RejestratorUDP;

namespace {

constexpr uint32_t Numer = 0x00BC614E;

class UstawieniaSieciowe : public StanowiskoKreatora {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        Ustawienia().UDPTimeout = CzasOdpowiedziS();
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        sim = std::make_unique<devsim::SymulatorUDP>();
        model = std::make_shared<ModelPavonaPlus>(int(Numer & 0xFF), Numer);
        RejestratorUDP r;
        r.numerSeryjny = Numer;
        r.model = model;
        sim->dodajRejestrator(r);
        // Every byte of the recorder's image differs, so that a byte moved or lost shows.
        for (int i = 0; i < 220; ++i) obraz[i] = char(i * 7 + 3);
        obraz[83] = 1;  // DHCP
        model->omnibloc().zmien([this](devsim::StanOmnibloc& s) { s.eth = obraz; });
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        sim.reset();
        UstawInterfejsUDP(QString());
        if (dm_) StanowiskoKreatora::TearDown();
    }
    eth_config_t odczytaj() {
        eth_config_t e{};
        EXPECT_EQ(OdczytajETHPavonaPonow(e, uint8_t(Numer), t), 0);
        return e;
    }
    static void adres(TIntEdit* const* edycje, std::initializer_list<int> bajty) {
        int i = 0;
        for (int b : bajty) edycje[i++]->setValue(b);
    }

    QByteArray obraz = QByteArray(220, '\0');
    TParamTrans t{PortSieciowy, int32_t(Numer), 0, 0};
    std::unique_ptr<devsim::SymulatorUDP> sim;
    std::shared_ptr<ModelPavonaPlus> model;
};

TEST_F(UstawieniaSieciowe, StalyAdresWracaDoRejestratoraZResztaObrazuBezZmian) {
    const eth_config_t odczytany = odczytaj();
    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(&odczytany), 220), obraz);
    bool szaryNaStarcie = false, wlaczonyPoZmianie = false;
    UstawHakDialogow([&](QDialog& d) {
        auto& o = dynamic_cast<TFustawieniasieciowe&>(d);
        o.show();
        szaryNaStarcie = o.rbDHCP1->isChecked() && !o.rbDHCP2->isChecked() && !o.GrupaAdresu->isEnabled() &&
                         o.EtykietyAdresu[0]->styleSheet().contains("silver");
        o.rbDHCP2->click();
        wlaczonyPoZmianie = !o.rbDHCP1->isChecked() && o.GrupaAdresu->isEnabled() &&
                            o.EtykietyAdresu[0]->styleSheet().contains("black");
        adres(o.EditIP, {192, 168, 1, 50});
        adres(o.EditMaska, {255, 255, 255, 0});
        adres(o.EditBrama, {192, 168, 1, 1});
        o.BitBtn1->click();
        return o.result();
    });
    PokazUstawieniaSieciowe(odczytany, int32_t(Numer), t);
    EXPECT_TRUE(szaryNaStarcie);
    EXPECT_TRUE(wlaczonyPoZmianie);
    EXPECT_EQ(komunikaty_, QStringList{"Konfiguracja zapisana poprawnie"});
    QByteArray oczekiwany = obraz;
    oczekiwany.replace(0, 12, QByteArray::fromHex("c0a80132c0a80101ffffff00"));
    oczekiwany[83] = 0;
    EXPECT_EQ(model->omnibloc().stan().eth.toHex(), oczekiwany.toHex());
    EXPECT_EQ(model->stan().ileRestartow, 1);
}

TEST_F(UstawieniaSieciowe, DHCPZachowujeAdresyZPol) {
    const eth_config_t odczytany = odczytaj();
    UstawHakDialogow([&](QDialog& d) {
        auto& o = dynamic_cast<TFustawieniasieciowe&>(d);
        o.show();
        // The label toggles its own button and the other one the opposite way.
        o.Label128Click();
        EXPECT_TRUE(o.rbDHCP2->isChecked());
        adres(o.EditIP, {10, 0, 0, 9});
        o.Label117Click();
        EXPECT_TRUE(o.rbDHCP1->isChecked());
        EXPECT_FALSE(o.rbDHCP2->isChecked());
        o.BitBtn1->click();
        return o.result();
    });
    PokazUstawieniaSieciowe(odczytany, int32_t(Numer), t);
    const QByteArray zapisany = model->omnibloc().stan().eth;
    EXPECT_EQ(zapisany.left(4), QByteArray::fromHex("0a000009"));
    EXPECT_EQ(zapisany.mid(4, 8), obraz.mid(4, 8));
    EXPECT_EQ(int(zapisany[83]), 1);
    EXPECT_EQ(zapisany.mid(12, 71), obraz.mid(12, 71));
    EXPECT_EQ(zapisany.mid(84), obraz.mid(84));
}

TEST_F(UstawieniaSieciowe, NieudanyZapisZostawiaOknoOtwarteARejestratorBezZmian) {
    const eth_config_t odczytany = odczytaj();
    bool otwarte = false;
    UstawHakDialogow([&](QDialog& d) {
        auto& o = dynamic_cast<TFustawieniasieciowe&>(d);
        o.show();
        o.rbDHCP2->click();
        adres(o.EditIP, {10, 1, 1, 1});
        o.Ft.predkosc = int32_t(Numer + 1);  // a recorder that is not on the network
        o.BitBtn1->click();
        otwarte = o.isVisible();
        o.BitBtn2->click();
        return o.result();
    });
    PokazUstawieniaSieciowe(odczytany, int32_t(Numer), t);
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(komunikaty_, QStringList{QString::fromUtf8("brak połączenia!")});
    EXPECT_EQ(model->omnibloc().stan().eth, obraz);
    EXPECT_EQ(model->stan().ileRestartow, 0);
}

// "Anuluj" while the settings are written beside the window: to a silent recorder the write takes no
// further try and the window closes at once, nothing written and no restart; once the recorder has
// taken the settings, its restart is still sent (its unanswered first try is tried again) before the
// window closes.
TEST_F(UstawieniaSieciowe, AnulujPodczasZapisu) {
    const auto ramki = [this](char kod) {
        int n = 0;
        for (const devsim::OdebranyUDP& d : sim->odebrane())
            if (d.datagram.size() > 6 && d.datagram[5] == 'J' && d.datagram[6] == kod) ++n;
        return n;
    };
    constexpr char Zapis = 0x03, Restart = 0x0A;
    struct Przypadek {
        const char* nazwa;
        bool milczy;  // the recorder does not answer the write
        int restarty;
    };
    for (const Przypadek& c : {Przypadek{"the recorder is silent", true, 0}, Przypadek{"the settings were taken", false, 1}}) {
        SCOPED_TRACE(c.nazwa);
        sim->wyczyscOdebrane();
        sim->wyczyscReguly();
        komunikaty_.clear();
        model->omnibloc().zmien([this](devsim::StanOmnibloc& s) { s.eth = obraz; });
        model->zmien([](devsim::StanPavonaPlus& s) { s.ileRestartow = 0; });
        // The restart's first try goes unanswered.
        sim->dodajRegule(devsim::RegulaUDP{
            [](uint32_t, const QByteArray& r) { return r.size() > 2 && r[1] == 'J' && r[2] == Restart; },
            [](uint32_t, const QByteArray&) { return std::vector<devsim::OdpowiedzUDP>{devsim::OdpowiedzUDP{{}, 0, true}}; },
            1});
        const eth_config_t odczytany = odczytaj();
        bool zamkniete = false, zapisywalo = false;
        int zapisyPrzyAnuluj = -1, zapisyPo = -1, restartyPrzyAnuluj = -1;
        qint64 poAnuluj = -1;
        UstawHakDialogow([&](QDialog& d) {
            auto& o = dynamic_cast<TFustawieniasieciowe&>(d);
            o.show();
            o.rbDHCP2->click();
            adres(o.EditIP, {10, 1, 1, 1});
            if (c.milczy) o.Ft.predkosc = int32_t(Numer + 1);  // no recorder has this number
            const int zapisyPrzed = ramki(Zapis);
            QElapsedTimer odAnuluj;
            QTimer obserwator;
            QObject::connect(&obserwator, &QTimer::timeout, [&] {
                if (odAnuluj.isValid() || !o.Zapisuje()) return;
                zapisywalo = true;
                const bool pora = c.milczy ? ramki(Zapis) > zapisyPrzed : ramki(Restart) > 0;
                if (!pora) return;
                zapisyPrzyAnuluj = ramki(Zapis);
                restartyPrzyAnuluj = ramki(Restart);
                odAnuluj.start();
                o.BitBtn2->click();
            });
            obserwator.start(5);
            o.BitBtn1->click();
            if (odAnuluj.isValid()) poAnuluj = odAnuluj.elapsed();
            zapisyPo = ramki(Zapis);
            zamkniete = !o.isVisible();
            return o.result();
        });
        PokazUstawieniaSieciowe(odczytany, int32_t(Numer), t);
        EXPECT_TRUE(zapisywalo) << "the write ran beside the window";
        EXPECT_TRUE(zamkniete);
        EXPECT_GE(poAnuluj, 0) << "Anuluj came during the write";
        EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
        EXPECT_EQ(model->stan().ileRestartow, c.restarty);
        if (c.milczy) {
            EXPECT_LT(poAnuluj, CzasOdpowiedzi(2000)) << "the close waited out the silent recorder";
            EXPECT_EQ(zapisyPo, zapisyPrzyAnuluj) << "a try of the write after Anuluj";
            EXPECT_EQ(model->omnibloc().stan().eth, obraz);
            EXPECT_EQ(restartyPrzyAnuluj, 0);
        } else {
            EXPECT_EQ(restartyPrzyAnuluj, 1);
            EXPECT_GE(ramki(Restart), 2) << "the restart was tried again after Anuluj";
            EXPECT_EQ(model->omnibloc().stan().eth.left(4), QByteArray::fromHex("0a010101"));
        }
    }
}

TEST_F(UstawieniaSieciowe, StanowiskoKlientaSieciNieOtwieraOkna) {
    OknoGlowneWTrybie klient(2);
    bool otwarte = false;
    UstawHakDialogow([&](QDialog&) {
        otwarte = true;
        return int(QDialog::Rejected);
    });
    PokazUstawieniaSieciowe(odczytaj(), int32_t(Numer), t);
    EXPECT_FALSE(otwarte);
    EXPECT_EQ(model->stan().ileRestartow, 0);
}

// A part of an address that is no number of 0..255 is refused with a message naming its field: the
// window stays open, the field shows what was typed and the recorder gets nothing. Typed and clicked
// as the user does: leaving the field (for the mouse's click on "Zapisz") keeps a number too large as
// typed instead of clamping it to 255, and a text that is no number as typed instead of 0; saved from
// the keyboard, a number too large is not cut to a byte.
TEST_F(UstawieniaSieciowe, CzescAdresuSpozaZakresuOdmawiaZapisu) {
    const eth_config_t odczytany = odczytaj();
    const struct {
        int wiersz, pole;
        const char* wpisane;
        bool mysza;
        const char* nazwa;
    } przypadki[] = {
        {0, 0, "256", true, "Adres IP"},
        {0, 3, "1-2", true, "Adres IP"},
        {1, 0, "999", false, "Maska podsieci"},
        {2, 1, "-", true, "Brama domyślna"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wpisane);
        komunikaty_.clear();
        bool otwarte = false;
        QString poZapisie;
        UstawHakDialogow([&](QDialog& d) {
            auto& o = dynamic_cast<TFustawieniasieciowe&>(d);
            o.show();
            // Active, as the user has it: the click on "Zapisz" takes the focus from the field.
            o.activateWindow();
            EXPECT_TRUE(czekajAz([&] { return o.isActiveWindow(); }, 5000));
            o.rbDHCP2->click();
            adres(o.EditIP, {192, 168, 1, 50});
            TIntEdit* const* wiersze[3] = {o.EditIP, o.EditMaska, o.EditBrama};
            TIntEdit* e = wiersze[p.wiersz][p.pole];
            e->setFocus();
            e->selectAll();
            WpiszKlawiszami(e, QString::fromLatin1(p.wpisane));
            if (p.mysza) KliknijWPunkcie(o.BitBtn1, o.BitBtn1->rect().center());
            else o.BitBtn1->click();
            otwarte = o.isVisible() && o.result() != QDialog::Accepted;
            poZapisie = e->text();
            o.BitBtn2->click();
            return o.result();
        });
        PokazUstawieniaSieciowe(odczytany, int32_t(Numer), t);
        EXPECT_TRUE(otwarte);
        EXPECT_EQ(poZapisie, QString::fromLatin1(p.wpisane));
        EXPECT_EQ(komunikaty_, QStringList{QString::fromUtf8("Pole \u201E%1\u201D musi zawierać liczbę całkowitą od 0 do 255.")
                                               .arg(QString::fromUtf8(p.nazwa))});
        EXPECT_EQ(model->omnibloc().stan().eth, obraz);
        EXPECT_EQ(model->stan().ileRestartow, 0);
    }
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
