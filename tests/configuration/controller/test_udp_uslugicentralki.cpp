// The controller window's clock, link test and version against networked recorders reached by serial
// number over UDP (in a private network namespace): an Omnibloc and a PAVONA PLUS recorder each get the
// frames of their own family, the recorder's clock takes the time set, and the version read brings the
// radio network number and PIN of its network image; a silent recorder leaves nothing stored.

#include "czasodpowiedzi.h"
#include "stanowiskocentralki.h"

#include "komunikacjaudp.h"
#include "komunikatniemodalny.h"
#include "komunikaty.h"
#include "modelrejestratory.h"
#include "przestrzensieci.h"
#include "symulatorudp.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>

namespace {

constexpr uint32_t Numer = 0x00BC614E;  // answers at bus address 0x4E, the low byte
const QDateTime CzasUrzadzenia(QDate(2025, 3, 4), QTime(5, 6, 7));
const QDateTime CzasKomputera(QDate(2026, 5, 4), QTime(3, 2, 1));

class UslugiSieciowe : public StanowiskoCentralki {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        StanowiskoCentralki::SetUp();
        gotowe_ = true;
        if (HasFatalFailure()) return;
        Ustawienia().UDPTimeout = CzasOdpowiedziS();
        Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
        UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        udp = std::make_unique<devsim::SymulatorUDP>();
    }
    void TearDown() override {
        UstawHakDialogow(nullptr);
        udp.reset();
        UstawInterfejsUDP(QString());
        if (gotowe_) StanowiskoCentralki::TearDown();
    }
    // The recorder on the network, its clock at CzasUrzadzenia and a network image with radio network
    // number 9 and PIN 1234.
    void rejestrator(const std::shared_ptr<devsim::Model>& model, devsim::ModelOmnibloc& omnibloc) {
        omnibloc.zmien([](devsim::StanOmnibloc& s) {
            s.numerSeryjny = Numer;
            s.wersja = 77;
            s.zegar = {25, 3, 4, 5, 6, 7};
            s.eth[80] = char(1234 & 0xFF);
            s.eth[81] = char(1234 >> 8);
            s.eth[154] = char(9);
        });
        devsim::RejestratorUDP r;
        r.numerSeryjny = Numer;
        r.model = model;
        udp->dodajRejestrator(r);
    }
    // The frames the recorder got, as hex after the serial number that heads each datagram and without
    // their CRC.
    QStringList ramki() {
        QStringList r;
        for (const devsim::OdebranyUDP& d : udp->odebrane()) {
            EXPECT_EQ(d.datagram.left(4).toHex(), "4e61bc00");
            r << QString::fromLatin1(d.datagram.mid(4, d.datagram.size() - 6).toHex());
        }
        udp->wyczyscOdebrane();
        return r;
    }

    std::unique_ptr<devsim::SymulatorUDP> udp;

private:
    bool gotowe_ = false;
};

// The frames start (without their CRC) with: address 0x4E, function, sub-command, length, data.
struct Siec {
    int typ;
    QString odczytCzasu, zapisCzasu, soft;
};

const Siec Rejestratory[] = {
    {12, "4e46040007", "4e4704000d1a0504030201", "4e4a000007"},
    {14, "4e46040007", "4e4704000d1a0504030201", "4e4aab0007"},
};

TEST_F(UslugiSieciowe, ZegarTestIWersjaPrzezSiec) {
    for (const Siec& s : Rejestratory) {
        SCOPED_TRACE(s.typ);
        // A fresh simulator holding this recorder only.
        udp.reset();
        udp = std::make_unique<devsim::SymulatorUDP>();
        std::shared_ptr<devsim::Model> model;
        if (s.typ == 14) {
            auto p = std::make_shared<devsim::ModelPavonaPlus>(int(Numer & 0xFF), Numer);
            rejestrator(p, p->omnibloc());
            model = p;
        } else {
            auto o = std::make_shared<devsim::ModelOmnibloc>(int(Numer & 0xFF));
            rejestrator(o, *o);
            model = o;
        }
        auto zegar = [&] {
            const auto z = s.typ == 14 ? std::static_pointer_cast<devsim::ModelPavonaPlus>(model)->omnibloc().stan().zegar
                                       : std::static_pointer_cast<devsim::ModelOmnibloc>(model)->stan().zegar;
            return QDateTime(QDate(2000 + z[0], z[1], z[2]), QTime(z[3], z[4], z[5]));
        };
        const int nr = 100 + s.typ;
        const QString nazwa = QStringLiteral("Sieć %1").arg(s.typ);
        centralka(nr, s.typ, int(Numer), nazwa, PortSieciowy, int(Numer), 1, int(Numer));
        sql("update centralki set roznica_czasu = 1 where nr_centralki = :n", {{"n", nr}});
        sql("delete from zdarzenia");
        komunikaty_.clear();
        Zegar::ustaw(teraz);
        wOknie(nr, [&](TFKonfCentralka& o) {
            ASSERT_TRUE(o.FUDP);
            EXPECT_TRUE(o.PageControl1->isTabVisible(o.PageControl1->indexOf(o.TabCzas)));
            EXPECT_TRUE(o.SpeedButton6->isVisible() && o.SpeedButton6->isEnabled());
            EXPECT_TRUE(o.SpeedButton13->isVisible());

            o.PageControl1->setCurrentWidget(o.TabCzas);
            EXPECT_EQ(ramki(), QStringList{s.odczytCzasu});
            EXPECT_EQ(o.CzasCentralki, CzasUrzadzenia);
            EXPECT_EQ(o.LabelCzasCentralki->text(), QLocale().toString(CzasUrzadzenia, QLocale::ShortFormat));

            Zegar::ustaw(CzasKomputera);
            o.SpeedButton2->click();
            EXPECT_EQ(ramki(), QStringList{s.zapisCzasu});
            EXPECT_EQ(zegar(), CzasKomputera);
            EXPECT_EQ(o.CzasCentralki, CzasKomputera);
            EXPECT_EQ(zdarzenia(), QStringList{QStringLiteral("5/%1/3").arg(nazwa)});
            EXPECT_EQ(wiersze(QStringLiteral("select roznica_czasu from centralki where nr_centralki = %1").arg(nr)),
                      QStringList{"0"});

            o.SpeedButton6->click();
            EXPECT_EQ(ramki(), QStringList{s.soft});
            EXPECT_EQ(komunikaty_, QStringList{"Komunikacja z centralką zakończona powodzeniem"});
            EXPECT_FALSE(IstniejeKomunikatNiemodalny());

            // The version, then the recorder's network image.
            o.SpeedButton13->click();
            EXPECT_EQ(ramki(), (QStringList{s.soft, "4e4a020007"}));
            EXPECT_EQ(o.Label11->text(), "77");
            EXPECT_EQ(o.LabelPANID->text(), "PANID: 9");
            EXPECT_EQ(o.LabelVPin->text(), "V PIN: 1234");
            EXPECT_EQ(komunikaty_.size(), 1);
        });
    }
}

// The clock read and set take the network addressing whatever the type: a QVDL controller switched to
// its serial number reads and sets its clock over the network too.
TEST_F(UslugiSieciowe, ZegarQVDLPrzezSiec) {
    auto model = std::make_shared<devsim::ModelRejestratory>();
    model->dodaj(int(Numer & 0xFF), devsim::RodzajRejestratora::QVDL);
    model->zmien(int(Numer & 0xFF), [](devsim::Rejestrator& r) { r.zegar = {25, 3, 4, 5, 6, 7}; });
    devsim::RejestratorUDP r;
    r.numerSeryjny = Numer;
    r.model = model;
    udp->dodajRejestrator(r);
    centralka(100, 0, int(Numer), QStringLiteral("QVDL"), PortSieciowy, int(Numer), 1, int(Numer));
    wOknie(100, [&](TFKonfCentralka& o) {
        ASSERT_TRUE(o.FUDP);
        o.SpeedButton1->click();
        EXPECT_EQ(ramki(), QStringList{"4e46000007"});
        EXPECT_EQ(o.CzasCentralki, CzasUrzadzenia);

        Zegar::ustaw(CzasKomputera);
        o.SpeedButton2->click();
        EXPECT_EQ(ramki(), QStringList{"4e4706000d1a0504030201"});
        const auto z = model->stan(int(Numer & 0xFF)).zegar;
        EXPECT_EQ(QDateTime(QDate(2000 + z[0], z[1], z[2]), QTime(z[3], z[4], z[5])), CzasKomputera);
    });
    EXPECT_TRUE(komunikaty_.isEmpty());
}

TEST_F(UslugiSieciowe, MilczacyRejestratorNicNieZapisuje) {
    auto model = std::make_shared<devsim::ModelOmnibloc>(int(Numer & 0xFF));
    rejestrator(model, *model);
    udp->nastepneOdpowiedzi(1000, [](devsim::OdpowiedzUDP& o) { o.cisza = true; });
    // No wait for an answer that never comes: every try over every local address fails at once.
    Ustawienia().UDPTimeout = 0;
    centralka(112, 12, int(Numer), QStringLiteral("Cicha"), PortSieciowy, int(Numer), 1, int(Numer));
    sql("update centralki set roznica_czasu = 1 where nr_centralki = 112");
    wOknie(112, [&](TFKonfCentralka& o) {
        o.LabelCzasCentralki->setText("x");
        o.SpeedButton1->click();
        EXPECT_FALSE(o.jestOdczytanyCzascentr);
        EXPECT_EQ(o.LabelCzasCentralki->text(), ".");

        o.SpeedButton2->click();
        EXPECT_EQ(komunikaty_, QStringList{"Nie udało się ustawić czasu w centralce"});

        komunikaty_.clear();
        o.SpeedButton6->click();
        EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});

        komunikaty_.clear();
        o.Label11->setText("bez zmian");
        o.SpeedButton13->click();
        EXPECT_EQ(o.Label11->text(), "bez zmian");
        EXPECT_TRUE(komunikaty_.isEmpty());
    });
    EXPECT_FALSE(ramki().isEmpty());
    EXPECT_TRUE(zdarzenia().isEmpty());
    EXPECT_EQ(wiersze("select roznica_czasu from centralki where nr_centralki = 112"), QStringList{"1"});
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
