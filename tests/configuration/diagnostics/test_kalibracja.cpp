// Calibration of Klempo sensors: the points and their exclusive bounds, the rounding of the
// corrections, the humidity line and its check byte, the sensor's record among the controller's
// configuration areas; and, against a simulated KLEMPOS controller, a save that writes both pages at
// the address of the sensor's record with the ROM code read back from the controller, and the saves
// that are refused before any EEPROM write. The readings and the saves run beside the window: a silent
// controller holds up neither the program's loop nor Escape.

#include "stanowiskokreatora.h"

#include "czasodpowiedzi.h"
#include "crc16modbus.h"
#include "granicaprzestoju.h"
#include "poleceniewtle.h"
#include "kalibracja.h"
#include "kalibracjaklempo.h"
#include "modelklempos.h"
#include "symulator.h"
#include "urzadzeniaokna.h"
#include "uslugisieci.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

using namespace KalibracjaKlempo;

namespace {

TEST(PunktyKalibracji, GraniceSaWylaczne) {
    const struct {
        double wzorzec;
        int punkt;
    } przypadki[] = {{-20, 1}, {-31.9, 1}, {-8.1, 1}, {-8, -1}, {-32, -1}, {-5, -1}, {10, -1}, {0, 2},
                     {15, -1}, {37, -1}, {25, 3}, {58, -1}, {82, -1}, {70, 4}, {12, -1}};
    for (const auto& p : przypadki) EXPECT_EQ(ZnajdzPunktKalibracji(p.wzorzec), p.punkt) << p.wzorzec;
}

TEST(StronaTemperatury, KorektaIOdchylkaWDziesiatychZeZnakiem) {
    QByteArray s = QByteArray::fromHex("0102030405060708");
    QString blad;
    // -1.26 degrees is -12.6 tenths: -13 (0xF3); a half goes to the even number.
    ASSERT_TRUE(UstawKorekteTemperatury(s, 2, -1.26, 0.25, blad));
    EXPECT_EQ(s, QByteArray::fromHex("01f3030405020708"));
    ASSERT_TRUE(UstawKorekteTemperatury(s, 4, 0.35, 70.05, blad));
    EXPECT_EQ(uint8_t(s[3]), 4);
    EXPECT_EQ(uint8_t(s[7]), 0);
    // A deviation of 13.4 degrees from the point does not fit a signed byte of tenths.
    const QByteArray przed = s;
    EXPECT_FALSE(UstawKorekteTemperatury(s, 4, -1.9, 83.4, blad));
    EXPECT_EQ(s, przed);
    EXPECT_FALSE(blad.isEmpty());
}

TEST(StronaWilgotnosci, ProstaKotwicaISumaKontrolna) {
    const QByteArray rom = QByteArray::fromHex("26ab000001020304");
    const struct {
        double wzorzec;
        QByteArray poczatek;  // offset and slope x 1000 written
    } przypadki[] = {
        {47, QByteArray::fromHex("02cc7e6b")},    // 716, 32363: anchored at 100 %
        {49.9, QByteArray::fromHex("021085bc")},  // 528, 34236
        {50, QByteArray::fromHex("03366e87")},    // 822, 28295: anchored at 0 %
    };
    for (const auto& p : przypadki) {
        // Four zero bytes stand for offset 822 and slope 31.3; bytes 4-6 stay.
        QByteArray s = QByteArray::fromHex("00000000aabbcc00");
        QString blad;
        ASSERT_TRUE(UstawKorekteWilgotnosci(s, p.wzorzec, 45.2, rom, blad)) << p.wzorzec;
        EXPECT_EQ(s.left(4), p.poczatek) << p.wzorzec;
        EXPECT_EQ(s.mid(4, 3), QByteArray::fromHex("aabbcc"));
        EXPECT_EQ(uint8_t(s[7]), uint8_t((CRC16Modbus(s, 7) + 0xAB) % 256));
    }
    // A stored line is used as it is: offset 800, slope 30.0.
    QByteArray s = QByteArray::fromHex("0320753000000000");
    QString blad;
    ASSERT_TRUE(UstawKorekteWilgotnosci(s, 60, 60, rom, blad));
    EXPECT_EQ(s.left(4), QByteArray::fromHex("03207530"));
}

TEST(RekordCzujnika, PierwszyZNumeremSeryjnymWPolaczonychObszarach) {
    QByteArray obszary;
    auto rekord = [](int nr, const char* rom, int adres) {
        return QByteArray(1, char(nr & 0xFF)) + char(nr >> 8) + QByteArray::fromHex(rom) + char(adres);
    };
    obszary += rekord(0x1111, "2601010101010101", 2);
    obszary += rekord(0x1234, "26ab020202020202", 6);
    obszary += rekord(0x1234, "26cc030303030303", 9);
    int adres = -1;
    QByteArray rom;
    ASSERT_TRUE(ZnajdzRekord(obszary, 0x1234, adres, rom));
    EXPECT_EQ(adres, 6);
    EXPECT_EQ(rom, QByteArray::fromHex("26ab020202020202"));
    EXPECT_FALSE(ZnajdzRekord(obszary, 0x2222, adres, rom));
    // A record cut by the end of the text is not looked at; nor is serial number 0.
    EXPECT_FALSE(ZnajdzRekord(obszary.left(21), 0x1234, adres, rom));
    EXPECT_FALSE(ZnajdzRekord(QByteArray(352, '\0'), 0, adres, rom));
}

constexpr int AdresCentralki = 4;
constexpr int Seryjny = 0x1234;
constexpr int AdresWCentralce = 6;

class KalibracjaCzujnika : public StanowiskoKreatora {
public:
    using StanowiskoKreatora::sql;

    void SetUp() override {
        StanowiskoKreatora::SetUp();
        if (HasFatalFailure()) return;
        model = std::make_shared<devsim::ModelKlempos>();
        devsim::StanKlempos s;
        devsim::CzujnikKlempos c;
        c.temperatura = 248;  // 24.8
        c.bezKorekty = 2475;
        c.wilgotnosc = 452;   // 45.2 %
        c.eeprom[4] = QByteArray::fromHex("0102030405060708");
        c.eeprom[3] = QByteArray::fromHex("00000000aabbcc00");
        s.czujniki[AdresWCentralce] = c;
        s.czujniki[2] = devsim::CzujnikKlempos{};
        QByteArray konfiguracja = QByteArray::fromHex("1111") + QByteArray::fromHex("2601010101010101") + char(2);
        konfiguracja += QByteArray::fromHex("3412") + QByteArray::fromHex("26ab020202020202") + char(AdresWCentralce);
        s.obszary[0] = konfiguracja + QByteArray(88 - konfiguracja.size(), '\0');
        for (int i = 1; i < 4; ++i) s.obszary[size_t(i)] = QByteArray(88, '\0');
        model->dodaj(AdresCentralki, s);
        sim.ustawModel(model);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
            "values (1, 'Klempos', 2, 0, 12, :A, 1)",
            {{"A", AdresCentralki}});
        czujnik(1, "Chłodnia", QString::number(Seryjny), AdresWCentralce, 7);
        czujnik(2, "Zamrażarka", QStringLiteral("4369"), 2, 7);
        czujnik(3, "Sumator", QStringLiteral("1"), 9, 29);
        okno = std::make_unique<TfKalibracja>();
        okno->OdstepZapisuMs = 0;
        okno->Wypelnij(1);
    }
    void TearDown() override {
        okno.reset();
        StanowiskoKreatora::TearDown();
    }
    void czujnik(int nr, const QString& nazwa, const QString& seryjny, int wCentralce, int typ) {
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, podldocentrli, "
            "aktywny, numer_seryjny, adresrs485) values (:N, :NAZWA, :TYP, 1, :W, 1, 1, :S, 0)",
            {{"N", nr}, {"NAZWA", nazwa}, {"TYP", typ}, {"W", wCentralce}, {"S", seryjny}});
    }
    // Point 25 degrees, the first sensor current, one live reading taken.
    void rozpocznij() {
        okno->Punkty[2]->setChecked(true);
        okno->RozpocznijKalibracje();
        okno->Timer->stop();
        okno->OdczytBiezacy();
    }
    int ileZapisowEEprom() {
        int n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (z.size() > 2 && uint8_t(z[1]) == 'G' && uint8_t(z[2]) == 0x65) ++n;
        return n;
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelKlempos> model;
    std::unique_ptr<TfKalibracja> okno;
};

TEST_F(KalibracjaCzujnika, ZapisTrafiaPodAdresRekorduZKodemROMZCentralki) {
    // Type 29 is not listed.
    ASSERT_EQ(okno->ListaCzujnikow->count(), 2);
    EXPECT_EQ(okno->ListaCzujnikow->item(0)->text(), "Chłodnia");
    rozpocznij();
    EXPECT_EQ(okno->Strony->currentIndex(), 2);
    EXPECT_EQ(okno->WzorzecT->value(), 25);
    EXPECT_EQ(okno->NazwaCzujnika->text(), "Chłodnia");
    EXPECT_EQ(okno->ZKorekta->text(), "24.8");
    EXPECT_EQ(okno->BiezacaWilgotnosc->text(), "45");
    EXPECT_EQ(okno->Odchylka->text(), "0.2");
    EXPECT_EQ(okno->PunktKalibracji->text(), "25");
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 1);

    okno->WzorzecH->setValue(47);
    okno->ZapiszClick();
    EXPECT_EQ(komunikaty_, QStringList{"Kalibracja czujnika zakończona pomyślnie"});
    const devsim::StanKlempos s = model->stan(AdresCentralki);
    // Point 3: correction +2 tenths at byte 2, deviation -2 tenths at byte 6.
    EXPECT_EQ(s.czujniki.at(AdresWCentralce).eeprom.at(4), QByteArray::fromHex("010202040506fe08"));
    QByteArray wilg = QByteArray::fromHex("02cc7e6baabbcc00");
    wilg[7] = char((CRC16Modbus(wilg, 7) + 0xAB) % 256);
    EXPECT_EQ(s.czujniki.at(AdresWCentralce).eeprom.at(3), wilg);
    // Nothing went to the other sensor's slot or to address 0.
    EXPECT_TRUE(s.czujniki.at(2).eeprom.empty());
    EXPECT_EQ(s.czujniki.count(0), 0u);
    EXPECT_TRUE(okno->Timer->isActive());
    okno->Timer->stop();

    // The next checked sensor, then none: the window closes and polling resumes.
    okno->ListaCzujnikow->item(1)->setCheckState(Qt::Unchecked);
    okno->NastepnyClick();
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(KalibracjaCzujnika, ZapisOdmowionyBezZapisuDoEEprom) {
    struct Przypadek {
        const char* opis;
        std::function<void(KalibracjaCzujnika&)> przygotuj;
        double wzorzec;  // the temperature reference typed before the save
        const char* komunikat;
    };
    const Przypadek przypadki[] = {
        {"areas unreadable",
         [](KalibracjaCzujnika& k) {
             k.sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("044678")), [](const QByteArray&) {
                                    devsim::Odpowiedz o;
                                    o.cisza = true;
                                    return o;
                                }});
         },
         25, "Nie udało się odczytać konfiguracji czujników z centralki"},
        {"sensor not in the areas",
         [](KalibracjaCzujnika& k) { k.sql("update czujniki set numer_seryjny = '999' where nr_czujnika = 1"); }, 25,
         "Czujnika nie ma w konfiguracji centralki"},
        {"deviation above 2 degrees", [](KalibracjaCzujnika&) {}, 26.9,
         "Róznica między odczytaną wartością a wzorcem jest większa niż 2 stopnie"},
    };
    for (const auto& p : przypadki) {
        okno = std::make_unique<TfKalibracja>();
        okno->OdstepZapisuMs = 0;
        sim.wyczyscReguly();
        sql("update czujniki set numer_seryjny = :S where nr_czujnika = 1", {{"S", QString::number(Seryjny)}});
        p.przygotuj(*this);
        okno->Wypelnij(1);
        rozpocznij();
        okno->WzorzecT->setValue(p.wzorzec);
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        okno->ZapiszClick();
        ASSERT_EQ(komunikaty_.size(), 1) << p.opis;
        EXPECT_TRUE(komunikaty_[0].startsWith(QString::fromUtf8(p.komunikat))) << p.opis << ": " << komunikaty_[0].toStdString();
        EXPECT_EQ(ileZapisowEEprom(), 0) << p.opis;
        EXPECT_FALSE(okno->Timer->isActive()) << p.opis;
    }
    EXPECT_EQ(model->stan(AdresCentralki).czujniki.at(AdresWCentralce).eeprom.at(4), QByteArray::fromHex("0102030405060708"));
}

TEST_F(KalibracjaCzujnika, OdchylkaDokladnieDwaStopnieJestPrzyjeta) {
    rozpocznij();
    okno->WzorzecT->setValue(26.8);  // 26.8 - 24.8 = 2.0
    okno->CheckWilgotnosc->setChecked(false);
    okno->ZapiszClick();
    EXPECT_EQ(komunikaty_, QStringList{"Kalibracja czujnika zakończona pomyślnie"});
    EXPECT_EQ(model->stan(AdresCentralki).czujniki.at(AdresWCentralce).eeprom.at(4), QByteArray::fromHex("010214040506fe08"));
    EXPECT_EQ(ileZapisowEEprom(), 1);
}

TEST_F(KalibracjaCzujnika, KlientSieciowyNieZaczynaKalibracji) {
    OknoGlowneWTrybie klient(2);
    okno->RozpocznijKalibracje();
    EXPECT_NE(okno->Strony->currentIndex(), 2);
    EXPECT_FALSE(okno->Timer->isActive());
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
}

TEST_F(KalibracjaCzujnika, OknoOtwieraPokazKalibracji) {
    int ile = -1;
    UstawHakDialogow([&](QDialog& d) {
        ile = static_cast<TfKalibracja&>(d).ListaCzujnikow->count();
        return int(QDialog::Rejected);
    });
    PokazKalibracje(1, 0);
    UstawHakDialogow(nullptr);
    EXPECT_EQ(ile, 2);
    EXPECT_TRUE(sim.odebrane().empty());
}

// A silent controller, for the live reading and for a save: the program's loop goes on through every
// try, the command ends as before (the reading shows nothing new, the save says the areas could not
// be read), and Escape during an exchange closes the window at once with no try after it, nothing
// written and polling given back.
TEST_F(KalibracjaCzujnika, MilczacaCentralkaNieWstrzymujeProgramuAEscapeZamykaOkno) {
    // An exchange's three silent tries take twice as long as the loop may stand still.
    ciszaKosztujeCzas(CiszaProbyPrzestoju(3));
    struct Polecenie {
        const char* nazwa;
        std::function<void(TfKalibracja&)> klik;
        QStringList komunikaty;  // with the controller silent, to the end
    };
    const Polecenie polecenia[] = {
        {"live reading", [](TfKalibracja& o) { o.OdczytBiezacy(); }, {}},
        {"Zapisz", [](TfKalibracja& o) { o.ZapiszClick(); },
         {"Nie udało się odczytać konfiguracji czujników z centralki. Nie można dokonac kalibracji"}},
    };
    for (const Polecenie& c : polecenia) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(std::string(c.nazwa) + (escape ? ", Escape" : ", to the end"));
            sim.wyczyscReguly();
            okno = std::make_unique<TfKalibracja>();
            okno->OdstepZapisuMs = 0;
            okno->Wypelnij(1);
            okno->show();
            rozpocznij();
            ASSERT_EQ(okno->ZKorekta->text(), "24.8");
            milknie(sim);
            sim.wyczyscOdebrane();
            komunikaty_.clear();
            const PrzebiegPolecenia p = WykonajPolecenie(
                *okno, [&] { c.klik(*okno); }, [this] { return okno->wymienia(); },
                [this] { return sim.odebrane().size(); }, escape ? 1 : 0);
            EXPECT_TRUE(p.wymiana) << "the exchange ran beside the window";
            EXPECT_GE(p.takty, 10);
            EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the loop stood still";
            EXPECT_EQ(ileZapisowEEprom(), 0);
            if (!escape) {
                EXPECT_EQ(komunikaty_, c.komunikaty);
                EXPECT_FALSE(p.zamkniete);
                EXPECT_EQ(okno->ZKorekta->text(), "24.8");
            } else {
                ASSERT_GE(p.escape, 0) << "Escape came during an exchange";
                EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
                EXPECT_TRUE(p.zamkniete);
                EXPECT_EQ(okno->result(), QDialog::Rejected);
                EXPECT_EQ(p.poKoncu, p.przyEscape) << "a try was sent after Escape";
                EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
                EXPECT_FALSE(okno->Timer->isActive());
                EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
            }
        }
    }
}

}  // namespace
