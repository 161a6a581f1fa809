// The frame log "trans.txt" never shows a secret. Every command of the device families whose frames
// carry a PIN, a password or a settings image holding them runs against the simulated recorder, on a
// pseudo-terminal and over the network, with the log on. Afterwards the log holds the exchange but
// neither the secret (as bytes or as the log's hexadecimal text) nor the CRC of a frame that carried
// it, from which a short secret could be computed back; the device still got the secret. Damaged and
// late answers are masked as well.

#include "czasodpowiedzi.h"
#include "pomocudp.h"

#include "crc16modbus.h"
#include "komendyomnibloc.h"
#include "logramek.h"
#include "modelomnibloc.h"
#include "ramkaurzadzenia.h"
#include "wymianakomendy.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstring>

using devsim::RejestratorUDP;
using devsim::StanOmnibloc;

namespace {
constexpr uint32_t Numer = 0x00BC614E;
constexpr uint8_t Adres = 3;
constexpr int NumerPortu = 2;

const QByteArray PIN = "7395";

// A GSM settings image as the settings window builds it: PIN, centre, phones, texts, and its own
// CRC over bytes 0-509, low byte first.
QByteArray obrazGSM() {
    QByteArray o(512, '\0');
    o.replace(0, 4, PIN);
    o.replace(4, 12, "+48601234567");
    o[16] = 20;
    o[17] = 1;
    o.replace(20, 12, "+48500100200");
    o.replace(144, 6, "Raport");
    o.replace(294, 5, "Alarm");
    const uint16_t crc = CRC16Modbus(o, 510);
    o[510] = char(crc & 0xFF);
    o[511] = char(crc >> 8);
    return o;
}

struct ObrazETH {
    eth_config_t e{};
    ObrazETH() {
        const uint8_t ip[4] = {192, 168, 1, 40};
        std::memcpy(e.ip, ip, 4);
        std::strcpy(e.ftp_user, "rejestrator");
        std::strcpy(e.ftp_pass, "Ftp#Haslo-1");
        std::strcpy(e.ftp_tolvery_user, "serwis");
        std::strcpy(e.ftp_tolvery_pass, "Serwis!Haslo-2");
        std::strcpy(e.wifi_user, "chlodnia");
        std::strcpy(e.wifi_pass, "WiFi$Haslo-3");
        e.vostrum_pin = 0xA5C3;
        e.pan_id_radio = 7;
    }
    QByteArray bajty() const { return QByteArray(reinterpret_cast<const char*>(&e), sizeof e); }
};

// The secrets of each image, as they travel.
QList<QByteArray> sekretyGSM() {
    const QByteArray o = obrazGSM();
    return {PIN, o.mid(510, 2)};  // the image's CRC is computed over the PIN
}
QList<QByteArray> sekretyETH() {
    const ObrazETH o;
    return {QByteArray("Ftp#Haslo-1"), QByteArray("Serwis!Haslo-2"), QByteArray("WiFi$Haslo-3"),
            o.bajty().mid(offsetof(eth_config_t, vostrum_pin), 2)};
}

// Answer of the simulated recorder: address, function, sub-command echoed, data padded to n bytes.
QByteArray odpowiedzN(uint8_t f, uint8_t sub, const QByteArray& dane, int n) {
    QByteArray d = dane.left(n - 7);
    d.append(QByteArray(n - 7 - d.size(), '\0'));
    return devsim::Ramka(Adres, f, sub, d);
}

struct Wiersz {
    const char* opis;
    // Runs the command; true when it succeeded and handed back what the device holds.
    std::function<bool(TFkomunikacja&, const TParamTrans&)> wykonaj;
    QByteArray zadanie;     // the request as the wire must carry it
    QByteArray odpowiedz;   // the answer as the device sends it
    bool sekretWZadaniu;
    bool sekretWOdpowiedzi;
    std::function<QList<QByteArray>()> sekrety;
};

const Wiersz wiersze[] = {
    {"WprowadzeniePINOmnibloc",
     [](TFkomunikacja& k, const TParamTrans& t) {
         int32_t status = -1;
         return OmniblocWprowadzPIN(k, status, QString::fromLatin1(PIN), Adres, t) == Kod::OK && status == 0;
     },
     RamkaStalejDlugosci(Adres, 'G', 0x55, 11, PIN), odpowiedzN('G', 0x55, PIN, 11), true, true,
     [] { return QList<QByteArray>{PIN}; }},
    {"OdczytObrazuGSM",
     [](TFkomunikacja& k, const TParamTrans& t) {
         QByteArray d;
         return OdczytajGSMOmnibloc(k, d, Adres, t) == Kod::OK && d.mid(5, 512) == obrazGSM();
     },
     ZbudujRamke(Adres, 'J', 0x0C), odpowiedzN('J', 0x0C, obrazGSM(), 519), false, true, sekretyGSM},
    {"ZapisObrazuGSM",
     [](TFkomunikacja& k, const TParamTrans& t) { return WyslijGSMOmnibloc(k, obrazGSM(), Adres, t) == Kod::OK; },
     ZbudujRamke(Adres, 'J', 0x0D, obrazGSM()), odpowiedzN('J', 0x0D, obrazGSM(), 519), true, true, sekretyGSM},
    {"OdczytObrazuSieciowego",
     [](TFkomunikacja& k, const TParamTrans& t) {
         eth_config_t e{};
         const ObrazETH wzor;
         return k.OdczytajETHPavona(e, Adres, t) == Kod::OK && std::memcmp(&e, &wzor.e, sizeof e) == 0;
     },
     ZbudujRamke(Adres, 'J', 0x02), odpowiedzN('J', 0x02, ObrazETH().bajty(), 227), false, true, sekretyETH},
    {"ZapisObrazuSieciowego",
     [](TFkomunikacja& k, const TParamTrans& t) { return k.ZapiszETHPavona(ObrazETH().e, Adres, t) == Kod::OK; },
     ZbudujRamke(Adres, 'J', 0x03, ObrazETH().bajty()), odpowiedzN('J', 0x03, ObrazETH().bajty(), 227), true, true,
     sekretyETH},
};

enum class Droga { Szeregowa, Siec };

class SekretyWDzienniku : public ::testing::TestWithParam<std::tuple<int, Droga>> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        FolderProgramu::ustaw(folder.path());
        if (siec()) {
            WYMAGAJ_PRZESTRZENI_SIECI();
            Ustawienia().UDPTimeout = CzasOdpowiedziS();
            Ustawienia().AdresRozgloszeniowy = QStringLiteral("255.255.255.255");
            UstawInterfejsUDP(QStringLiteral("127.0.0.2"));
        }
        kom = std::make_unique<TFkomunikacja>();
        kom->ComPort1.stalaOdczytu = 1000;
        kom->ComPort1.mnoznikOdczytu = 2;
        model = std::make_shared<devsim::ModelOmnibloc>(Adres);
        model->zmien([](StanOmnibloc& s) {
            s.typ = 14;
            s.numerSeryjny = Numer;
            s.gsm = obrazGSM();
            s.eth = ObrazETH().bajty();
        });
        if (siec()) {
            udp = std::make_unique<devsim::SymulatorUDP>();
            RejestratorUDP r;
            r.numerSeryjny = Numer;
            r.model = model;
            udp->dodajRejestrator(r);
            trans.port = PortSieciowy;
            trans.predkosc = static_cast<int32_t>(Numer);
        } else {
            pty.ustawModel(model);
            UstawUrzadzeniePortu(NumerPortu, pty.sciezkaPortu());
            trans.port = NumerPortu;
            trans.predkosc = 12;
        }
        Wspolne::LogRamek = true;
    }
    void TearDown() override {
        Wspolne::LogRamek = false;
        udp.reset();
        WyczyscMapePortow();
        UstawInterfejsUDP(QString());
    }
    bool siec() const { return std::get<1>(GetParam()) == Droga::Siec; }
    const Wiersz& wiersz() const { return wiersze[std::get<0>(GetParam())]; }

    // The requests that reached the device, as frames.
    QList<QByteArray> odebraneZadania() const {
        QList<QByteArray> z;
        if (siec()) {
            for (const auto& d : udp->odebrane())
                if (d.datagram.size() > 4) z << d.datagram.mid(4);
        } else {
            for (const auto& r : pty.odebrane()) z << r;
        }
        return z;
    }

    QTemporaryDir folder;
    std::unique_ptr<TFkomunikacja> kom;
    std::shared_ptr<devsim::ModelOmnibloc> model;
    devsim::Symulator pty;
    std::unique_ptr<devsim::SymulatorUDP> udp;
    TParamTrans trans;
};

// The hexadecimal part of a request or answer line of the log, with a space in front, so that a
// search for " XX YY " finds whole bytes only.
QStringList bajtyZLogu(const QString& log) {
    static const QRegularExpression linia(QStringLiteral("^  [MS]: ((?:[0-9A-F]{2} )*)  "),
                                          QRegularExpression::MultilineOption);
    QStringList wynik;
    for (auto it = linia.globalMatch(log); it.hasNext();) wynik << QLatin1Char(' ') + it.next().captured(1);
    return wynik;
}
bool zawiera(const QStringList& linie, const QByteArray& bajty) {
    const QString szukany = QLatin1Char(' ') + RamkaHex(bajty);
    for (const QString& l : linie)
        if (l.contains(szukany)) return true;
    return false;
}

TEST_P(SekretyWDzienniku, SekretIJegoCRCNieTrafiajaDoLogu) {
    const Wiersz& w = wiersz();
    ASSERT_TRUE(w.wykonaj(*kom, trans));

    // The wire is not masked: the device got the request with its secret.
    const QList<QByteArray> zadania = odebraneZadania();
    ASSERT_FALSE(zadania.isEmpty());
    EXPECT_EQ(zadania.back(), w.zadanie);

    QFile f(FolderProgramu::plik(QStringLiteral("trans.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray surowy = f.readAll();
    const QString log = QString::fromLatin1(surowy);
    const QStringList hex = bajtyZLogu(log);
    ASSERT_EQ(hex.size(), 2) << log.toStdString();  // one exchange: its request and its answer

    for (const QByteArray& s : w.sekrety()) {
        ASSERT_TRUE(w.zadanie.contains(s) || w.odpowiedz.contains(s));
        EXPECT_FALSE(surowy.contains(s)) << s.toHex().constData();
        EXPECT_FALSE(zawiera(hex, s)) << s.toHex().constData();
        if (s.size() >= 4) {
            EXPECT_FALSE(log.contains(RamkaHex(s).trimmed())) << s.toHex().constData();
        }
    }

    // Each frame is logged whole, with its header; a frame that carried a secret without the CRC
    // computed over it, one without a secret as it was.
    const struct {
        const QByteArray& ramka;
        bool sekret;
        const QString& linia;
    } ramki[] = {{w.zadanie, w.sekretWZadaniu, hex[0]}, {w.odpowiedz, w.sekretWOdpowiedzi, hex[1]}};
    for (const auto& r : ramki) {
        const QByteArray crc = r.ramka.right(2);
        EXPECT_EQ(r.linia.size(), 1 + 3 * r.ramka.size()) << r.linia.toStdString();
        EXPECT_TRUE(r.linia.startsWith(QLatin1Char(' ') + RamkaHex(r.ramka.left(5)))) << r.linia.toStdString();
        if (r.sekret) {
            EXPECT_FALSE(zawiera(hex, crc)) << "CRC " << crc.toHex().constData();
            EXPECT_TRUE(r.linia.endsWith(QStringLiteral(" 2A 2A "))) << r.linia.toStdString();
        } else {
            EXPECT_EQ(r.linia, QLatin1Char(' ') + RamkaHex(r.ramka));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    KomendyZSekretami, SekretyWDzienniku,
    ::testing::Combine(::testing::Range(0, int(std::size(wiersze))), ::testing::Values(Droga::Szeregowa, Droga::Siec)),
    [](const ::testing::TestParamInfo<std::tuple<int, Droga>>& i) {
        return std::string(wiersze[std::get<0>(i.param)].opis) +
               (std::get<1>(i.param) == Droga::Siec ? "_Siec" : "_Szeregowo");
    });

// Answers the line can deliver besides the expected one: cut short, with a damaged header, or late,
// beside the next request. Whatever of a secret they carry is masked, and so is their tail, which in a
// whole frame is the CRC.
TEST(SekretyWDziennikuUsterki, OdpowiedziUszkodzoneISpoznione) {
    const QByteArray gsm = odpowiedzN('J', 0x0C, obrazGSM(), 519);
    const QByteArray eth = odpowiedzN('J', 0x02, ObrazETH().bajty(), 227);
    QByteArray pinZlaFunkcja = odpowiedzN('G', 0x55, PIN, 11);
    pinZlaFunkcja[1] = 'g';
    const struct {
        const char* opis;
        QByteArray zadanie;
        QByteArray odpowiedz;
        QByteArray sekret;  // what of a secret the answer carries
    } przypadki[] = {
        {"obraz GSM obciety", ZbudujRamke(Adres, 'J', 0x0C), gsm.left(100), PIN},
        {"obraz GSM po czasie, przy innym zadaniu", ZbudujRamke(Adres, 'F', 0x57), gsm, PIN},
        {"obraz GSM po czasie: jego CRC", ZbudujRamke(Adres, 'F', 0x57), gsm, obrazGSM().mid(510, 2)},
        {"obraz sieciowy urwany w hasle", ZbudujRamke(Adres, 'J', 0x02), eth.left(60), QByteArray("Ftp#Ha")},
        {"PIN z uszkodzona funkcja", RamkaStalejDlugosci(Adres, 'G', 0x55, 11, PIN), pinZlaFunkcja, PIN},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(p.odpowiedz.contains(p.sekret));
        const WymianaDoLogu w = ZamaskujWymiane(p.zadanie, p.odpowiedz);
        EXPECT_FALSE(w.zadanie.contains(p.sekret));
        EXPECT_EQ(w.odpowiedz.size(), p.odpowiedz.size());
        EXPECT_EQ(w.odpowiedz.left(3), p.odpowiedz.left(3));
        EXPECT_FALSE(w.odpowiedz.contains(p.sekret));
        EXPECT_EQ(w.odpowiedz.right(2), "**");
    }
}

}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
