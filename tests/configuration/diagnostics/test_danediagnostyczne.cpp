// The diagnostic dump of a radio controller: "diagn.txt" holds the status, the four memory pages,
// the active sensors' reads and flash headers, the error registers and the flash read-out in that
// order, each answer as a hexadecimal line; a stop, a failed page and the network-client mode end it
// as the window promises; the mail link goes to the user's mail program or says there is none. The
// dump runs beside the window: a silent controller holds up neither the program's loop nor Escape.

#include "stanowiskokreatora.h"

#include "czasodpowiedzi.h"
#include "danediagnostyczne.h"
#include "granicaprzestoju.h"
#include "poleceniewtle.h"
#include "modelprzewodowe.h"
#include "modelradio.h"
#include "symulator.h"
#include "urzadzeniaokna.h"
#include "uslugisieci.h"
#include "wspolne.h"

#include <QProgressBar>
#include <QPushButton>
#include <QUrlQuery>

using devsim::Ramka;

namespace {

// A radio controller answers its management requests and its sensors' current values.
class CentralkaRadiowa : public devsim::Model {
public:
    // The radio model gets each request first, and only a request it leaves unanswered (an empty
    // optional) goes on to the wired model, so one address serves both kinds of command.
    std::optional<devsim::Odpowiedz> odpowiedz(const QByteArray& z) override {
        if (auto o = radio.odpowiedz(z)) return o;
        return przewodowe.odpowiedz(z);
    }
    devsim::ModelRadio radio;
    devsim::ModelPrzewodowe przewodowe;
};

constexpr int Adres = 3;

// Byte i is (i * 7 + ziarno) mod 256, so blok(512, 1) begins 01 08 0F. Two seeds below 256 differ
// at every position, which lets a comparison tell a swapped page from the right one.
QByteArray blok(int n, int ziarno) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i) b[i] = char((i * 7 + ziarno) & 0xFF);
    return b;
}
QString hex(const QByteArray& b) { return BajtyNaHex(b); }

class DaneDiagnostyczne : public StanowiskoKreatora {
protected:
    void SetUp() override {
        StanowiskoKreatora::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the check keeps
        // the rest from running on a half-built fixture.
        if (HasFatalFailure()) return;
        model = std::make_shared<CentralkaRadiowa>();
        devsim::StanRadio s;
        s.status = blok(512, 1);
        // The pages get seeds 10 to 13, so each has its own content and their order in the file
        // can be checked.
        for (int i = 0; i < 4; ++i) s.obszary[size_t(i)] = blok(512, 10 + i);
        // Only sensor 5 gets a flash header; sensor 8 is active without one, which leaves its
        // "Flash" heading with no answer under it.
        s.flash[5] = blok(512, 20);
        s.nastepny = blok(530, 30);
        // The key is the sensor's number in the controller and the page: sensor 8, page 2, where
        // the flash read-out of the default rows begins.
        s.strony[{8, 2}] = blok(512, 40);
        model->radio.dodaj(Adres, s);
        model->przewodowe.dodaj(Adres, devsim::RodzajPrzewodowy::Radiowa);
        model->przewodowe.zmien(Adres, [](devsim::UrzadzeniePrzewodowe& u) {
            // These fields come back in the expected read as big-endian hex: 215 is 00d7, 40 is 28
            // and 2 is 0002. The -15 of sensor 8 becomes fff1 in two's complement.
            u.radiowe[5] = devsim::CzujnikRadiowy{215, 40, 2, 0, 0xE0};
            u.radiowe[8] = devsim::CzujnikRadiowy{-15, 0, 0, 1, 0x20};
            u.bledy = QByteArray::fromHex("0102");
        });
        sim.ustawModel(model);
        UstawUrzadzeniePortu(0, sim.sciezkaPortu());
        // The replaced opener records each address instead of starting a program, and its result,
        // maPoczte, tells the window whether a mail program took the link. It captures the
        // fixture, so TearDown has to put the original back.
        UslugiSieci::OtworzAdres = [this](const QUrl& a) {
            adresy << a;
            return maPoczte;
        };
        // Port 0 and address 3 must agree with UstawUrzadzeniePortu and Adres, or the requests
        // would not reach the simulated controller.
        sql("insert into centralki (nr_centralki, nazwa, typ_centralki, nr_portu, predkosc_trans, adresrs485, aktywny) "
            "values (1, 'Radio', 1, 0, 12, 3, 1)");
        czujnik(1, 5, 1, 3);
        czujnik(2, 6, 0, 0);
        czujnik(3, 8, 1, 7);
        okno = std::make_unique<TFdaneDiagnostyczne>();
        okno->nr_centralki = 1;
        // Three flash reads with no pause between them keep the dump short; the expected file
        // counts on exactly three.
        okno->IleOdczytowFlash = 3;
        okno->OdstepOdczytowMs = 0;
    }
    void TearDown() override {
        // The window goes first, while the simulator, the hook and the base fixture it may use are
        // still in place.
        okno.reset();
        UslugiSieci::OtworzAdres.przywroc();
        StanowiskoKreatora::TearDown();
    }
    void czujnik(int nr, int wCentralce, int aktywny, int strona) {
        sql("insert into czujniki (nr_czujnika, nazwa, typ_czujnika, nr_centralki, nr_w_centralce, podldocentrli, "
            "aktywny, aktualna_strona) values (:N, 'c', 5, 1, :W, 1, :A, :S)",
            {{"N", nr}, {"W", wCentralce}, {"A", aktywny}, {"S", strona}});
    }
    // Every entry in the file ends with an empty line, so the split leaves one empty piece at the
    // end, which is dropped. A missing file gives a single marker entry, so a comparison fails
    // with a readable text.
    QStringList plik() {
        QFile f(sciezka("diagn.txt"));
        if (!f.open(QIODevice::ReadOnly)) return {"<brak pliku>"};
        const QString t = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(t.endsWith("\r\n\r\n"));
        QStringList l = t.split("\r\n\r\n");
        l.removeLast();
        return l;
    }
    // Counts requests by their first bytes: 03 is the address, 46 is 'F', and the next byte is the
    // command, such as 13 for a flash read. Repeated tries count too.
    int ileZadan(const QByteArray& poczatek) {
        int n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (z.startsWith(poczatek)) ++n;
        return n;
    }
    // Seven entries: heading, status, heading and four pages. Tests cut this list by position, so
    // a new entry here shifts their mid() ranges. Each page answer carries its index byte before
    // the 512 bytes.
    QStringList poczatekPliku() {
        QStringList l{"Statusy czujnikow ", hex(Ramka(Adres, 'F', 0x16, blok(512, 1))), "\"Mozg\" centralki: "};
        for (int i = 0; i < 4; ++i) l << hex(Ramka(Adres, 'F', 0x02, QByteArray(1, char(i)) + blok(512, 10 + i)));
        return l;
    }

    devsim::Symulator sim;
    std::shared_ptr<CentralkaRadiowa> model;
    std::unique_ptr<TFdaneDiagnostyczne> okno;
    QList<QUrl> adresy;
    bool maPoczte = true;
};

TEST_F(DaneDiagnostyczne, PelnyZrzutWKolejnosciIPocztaDoUzytkownika) {
    // An empty diagn.zip is left in place beforehand so the test can see that the dump removes it.
    QFile zip(sciezka("diagn.zip"));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.close();
    okno->StartClick();

    QStringList oczekiwane = poczatekPliku();
    oczekiwane << "Czujnik: 5" << "Odczyt" << hex(Ramka(Adres, 'F', 0x01, QByteArray::fromHex("0005 00d7 28 0002 00 e0")))
               << "Flash" << hex(Ramka(Adres, 'F', 0x10, QByteArray::fromHex("0005") + blok(512, 20)));
    // Sensor 6 is inactive; sensor 8 has no flash header.
    oczekiwane << "Czujnik: 8" << "Odczyt" << hex(Ramka(Adres, 'F', 0x01, QByteArray::fromHex("0008 fff1 00 0000 01 20")))
               << "Flash";
    // The two error bytes set in SetUp are padded with 23 zeros, so the register answer holds 25
    // bytes.
    oczekiwane << "Error status" << hex(Ramka(Adres, 'F', 'd', QByteArray::fromHex("0102") + QByteArray(23, '\0')));
    for (int i = 0; i < 3; ++i) oczekiwane << hex(Ramka(Adres, 'F', 0x13, blok(530, 30)));
    EXPECT_EQ(plik(), oczekiwane);

    // The read-out starts at the last active sensor, on the page before the first row's current page.
    EXPECT_EQ(ileZadan(QByteArray::fromHex("034612") + QByteArray::fromHex("000b") + QByteArray::fromHex("00080002")), 1);
    EXPECT_FALSE(QFile::exists(sciezka("diagn.zip")));
    EXPECT_EQ(komunikaty_, QStringList{"Dane diagnostyczne zostały utworzone. Chcesz opisać problem i wysłać pocztą?"});
    // Fatal, because the lines below index the first address.
    ASSERT_EQ(adresy.size(), 1);
    EXPECT_EQ(adresy[0].scheme(), "mailto");
    EXPECT_EQ(QUrlQuery(adresy[0]).queryItemValue("subject", QUrl::FullyDecoded), "Problem PAVONA-soft");
    EXPECT_EQ(okno->result(), QDialog::Accepted);
    EXPECT_EQ(okno->ButtonStart->text(), "Start");
}

TEST_F(DaneDiagnostyczne, BezAktywnychCzujnikowOdczytFlashOdPierwszegoWiersza) {
    sql("update czujniki set aktywny = 0");
    // With no active sensor the read-out falls back to the first row: sensor 5, whose current page
    // 3 gives page 2. SetUp has no such page, so it is added here.
    model->radio.zmien(Adres, [](devsim::StanRadio& s) { s.strony[{5, 2}] = blok(512, 50); });
    odpowiedz_ = OdpowiedzNie;
    okno->StartClick();
    const QStringList l = plik();
    EXPECT_EQ(l.filter("Czujnik: ").size(), 0);
    EXPECT_EQ(l.mid(0, 7), poczatekPliku());
    EXPECT_EQ(l.value(7), "Error status");
    EXPECT_EQ(ileZadan(QByteArray::fromHex("034601")), 0);
    EXPECT_EQ(ileZadan(QByteArray::fromHex("034612000b00050002")), 1);
    EXPECT_EQ(okno->result(), QDialog::Accepted);
}

TEST_F(DaneDiagnostyczne, BezProgramuPocztowegoMowiGdzieJestPlik) {
    maPoczte = false;
    okno->StartClick();
    ASSERT_EQ(komunikaty_.size(), 2);
    EXPECT_EQ(komunikaty_[1], "Nie znaleziono programu pocztowego. Plik diagn.txt jest w katalogu programu.");
}

TEST_F(DaneDiagnostyczne, NieudanyOdczytStatusuNieZatrzymujeZrzutu) {
    // The rule silences only the status command 16; the other requests still reach the model. The
    // failed status leaves no line at all, so the second heading follows the first directly.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("034616")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    odpowiedz_ = OdpowiedzNie;
    okno->StartClick();
    const QStringList l = plik();
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0], "Statusy czujnikow ");
    EXPECT_EQ(l[1], "\"Mozg\" centralki: ");
    EXPECT_EQ(l.count("Error status"), 1);
    EXPECT_TRUE(adresy.isEmpty());
    EXPECT_EQ(okno->result(), QDialog::Accepted);
}

TEST_F(DaneDiagnostyczne, StopWCzasieOdczytuFlashKonczyPlikBezPytania) {
    // A count far above what runs before the stop, so that an ending below 2048 proves the click
    // ended the dump.
    okno->IleOdczytowFlash = 2048;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [this] {
        // The timer can fire only because the dump lets events through. The wyszukiwanie check
        // matters: the same button starts a dump, so a click after the end would begin another.
        if (okno->wyszukiwanie && ileZadan(QByteArray::fromHex("034613")) >= 2) okno->ButtonStart->click();
    });
    stop.start(1);
    okno->StartClick();
    stop.stop();
    const QStringList l = plik();
    const int odczyty = l.count(hex(Ramka(Adres, 'F', 0x13, blok(530, 30))));
    EXPECT_GE(odczyty, 2);
    EXPECT_LT(odczyty, 2048);
    // The last entry is a whole answer, so the stop leaves no cut line behind.
    EXPECT_EQ(l.last(), hex(Ramka(Adres, 'F', 0x13, blok(530, 30))));
    EXPECT_TRUE(komunikaty_.isEmpty());
    EXPECT_NE(okno->result(), QDialog::Accepted);
    EXPECT_EQ(okno->ButtonStart->text(), "Start");
    EXPECT_FALSE(okno->Postep->isVisible());
}

TEST_F(DaneDiagnostyczne, NieczytelnaStronaPamieciKonczyZrzutKomunikatem) {
    // The last byte of the prefix is the page index, so pages 0 and 1 are answered and page 2 is
    // silent. The file then keeps five entries: heading, status, heading and two pages. Unlike a
    // failed status, this ends the dump before any flash read.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray::fromHex("034602000802")), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    okno->StartClick();
    EXPECT_EQ(plik(), poczatekPliku().mid(0, 5));
    EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
    EXPECT_EQ(ileZadan(QByteArray::fromHex("034613")), 0);
    EXPECT_EQ(okno->result(), QDialog::Rejected);
}

TEST_F(DaneDiagnostyczne, KlientSieciowyNieRozmawiaZUrzadzeniem) {
    OknoGlowneWTrybie klient(2);
    okno->StartClick();
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_FALSE(QFile::exists(sciezka("diagn.txt")));
    EXPECT_FALSE(okno->wyszukiwanie);
    EXPECT_EQ(komunikaty_, QStringList{DostepDoUrzadzen::TekstOdmowy()});
}

TEST_F(DaneDiagnostyczne, OknoOtwieraPokazDanychDiagnostycznych) {
    int nr = 0;
    // The hook receives the dialog in place of a user, notes its controller number and closes it
    // as rejected. It captures a local variable, so it is cleared before the test ends.
    UstawHakDialogow([&](QDialog& d) {
        nr = static_cast<TFdaneDiagnostyczne&>(d).nr_centralki;
        return int(QDialog::Rejected);
    });
    PokazDaneDiagnostyczne(1);
    UstawHakDialogow(nullptr);
    EXPECT_EQ(nr, 1);
    EXPECT_TRUE(sim.odebrane().empty());
}

// A silent controller: the program's loop goes on through every try, the dump ends with "Brak
// komunikacji" at the first page as before, and Escape during a read closes the window at once with
// no try after it, the file holding what came.
TEST_F(DaneDiagnostyczne, MilczacaCentralkaNieWstrzymujeProgramuAEscapeZamykaOkno) {
    // An exchange's three silent tries take twice as long as the loop may stand still.
    ciszaKosztujeCzas(CiszaProbyPrzestoju(3));
    milknie(sim);
    // The first pass lets the dump fail by itself, the second presses Escape. Each takes a new
    // window and clears the requests, messages and file, so nothing from the first pass can
    // satisfy the second.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "to the end");
        okno = std::make_unique<TFdaneDiagnostyczne>();
        okno->nr_centralki = 1;
        okno->show();
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        QFile::remove(sciezka("diagn.txt"));
        const PrzebiegPolecenia p = WykonajPolecenie(
            *okno, [this] { okno->StartClick(); }, [this] { return okno->wymienia(); },
            [this] { return sim.odebrane().size(); }, escape ? 1 : 0);
        EXPECT_TRUE(p.wymiana) << "the dump ran beside the window";
        EXPECT_GE(p.takty, 10);
        EXPECT_LT(p.przerwa, NajdluzszyPrzestoj()) << "the loop stood still";
        EXPECT_EQ(okno->result(), QDialog::Rejected);
        EXPECT_TRUE(p.zamkniete);
        EXPECT_FALSE(okno->wyszukiwanie);
        if (!escape) {
            EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
            // The silent status is skipped and the second heading written; the silent first page
            // then ends the dump with the message.
            EXPECT_EQ(plik(), (QStringList{"Statusy czujnikow ", "\"Mozg\" centralki: "}));
        } else {
            ASSERT_GE(p.escape, 0) << "Escape came during a read";
            EXPECT_LT(p.escape, 2000 * SkalaCzasuTestow()) << "Escape was taken late";
            // Equal request counts at Escape and after the end show that the remaining tries were
            // dropped.
            EXPECT_EQ(p.poKoncu, p.przyEscape) << "a try was sent after Escape";
            EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
            // Escape falls in the status read, so the second heading is never reached and the file
            // holds only the first.
            EXPECT_EQ(plik(), QStringList{"Statusy czujnikow "});
        }
    }
}

}  // namespace
