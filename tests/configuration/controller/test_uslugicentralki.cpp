// The controller window's device services against the simulated controllers: for every controller
// type, the clock read and set (the device's clock moves; events only for what the device took), the
// link test and the firmware version with the frames each sends, what a silent device leaves, and the
// services a type is not offered;
// address and speed changes that reach the device only when confirmed and refuse unknown speeds,
// resets that report what happened, the memory image kept byte for byte in a file and refused before
// any write when its size or layout is not the family's (and kept in the database by the read and the
// restore), and the Klempos sensor synchronisation, also after a search that found fewer sensors than
// the one before it.

#include "czasodpowiedzi.h"
#include "stanowiskocentralki.h"

#include "dmbazy.h"
#include "komunikaty.h"
#include "komunikatniemodalny.h"
#include "obszarycentralki.h"
#include "szukanieczujnika.h"
#include "ustawieniaprotokolu.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <array>

namespace {

using Uslugi = StanowiskoCentralki;

QByteArray Wzor(int n, int ziarno) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char((i * 37 + ziarno) & 0xFF));
    return b;
}

QByteArray Plik(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- clock, link test and version of every controller type ----

// The frames a device got, as hex, one per request.
QStringList Ramki(const devsim::Symulator& sim) {
    QStringList r;
    for (const QByteArray& z : sim.odebrane()) r << QString::fromLatin1(z.toHex());
    return r;
}

// Each pattern is the start of one frame in hex ('.' stands for any digit); every frame must match its
// pattern, in order, and no frame may be left over.
void PorownajRamki(const QStringList& ramki, const QStringList& wzory) {
    bool zgodne = ramki.size() == wzory.size();
    for (int i = 0; zgodne && i < ramki.size(); ++i) {
        const QString& r = ramki[i];
        const QString& w = wzory[i];
        zgodne = w.size() <= r.size();
        for (int j = 0; zgodne && j < w.size(); ++j) zgodne = w[j] == '.' || w[j] == r[j];
    }
    EXPECT_TRUE(zgodne) << "sent:\n  " << ramki.join("\n  ").toStdString() << "\nexpected:\n  "
                        << wzory.join("\n  ").toStdString();
}

// Clocks as the models keep them.
QDateTime RokMiesiacDzien(const std::array<uint8_t, 6>& z) {
    return QDateTime(QDate(2000 + z[0], z[1], z[2]), QTime(z[3], z[4], z[5]));
}
QDateTime DzienRokMiesiac(const std::array<uint8_t, 6>& z) {
    return QDateTime(QDate(2000 + z[1], z[2], z[0]), QTime(z[3], z[4], z[5]));
}
QDateTime ZegarKRD(const devsim::RejestratorKRD& r) {
    int pole[6];
    for (int i = 0; i < 6; ++i)
        pole[i] = (uint8_t(r.pamiec[0xC050 + 2 * i + 1]) & 0x0F) * 10 + (uint8_t(r.pamiec[0xC050 + 2 * i]) & 0x0F);
    return QDateTime(QDate(2000 + pole[5], pole[4], pole[3]), QTime(pole[2], pole[1], pole[0]));
}

// The device clock before a read (every model starts elsewhere), and the workstation clock at a set.
const QDateTime CzasUrzadzenia(QDate(2025, 3, 4), QTime(5, 6, 7));
const QDateTime CzasKomputera(QDate(2026, 5, 4), QTime(3, 2, 1));
constexpr std::array<uint8_t, 6> ZegarRMD{25, 3, 4, 5, 6, 7};
constexpr std::array<uint8_t, 6> ZegarDRM{4, 25, 3, 5, 6, 7};

// One stored controller of each type with the device that plays it, and what each service sends and
// shows. An empty frame list: the window does not offer the service for the type.
struct TypCentralki {
    int typ;
    int adres;      // stored bus address (types 1 and 6 are forced to 1 and 2 by the window)
    int nrSeryjny;  // stored serial number (the ZQ commands carry it)
    std::function<void(Uslugi&)> urzadzenie;      // the device, its clock at CzasUrzadzenia
    std::function<QDateTime(Uslugi&)> zegar;      // the device's clock now
    QStringList odczytCzasu, zapisCzasu, test, wersja;
    QString tekstWersji;
};

// The six clock bytes of CzasKomputera as most families send them: year - 2000, month, day, hour,
// minute, second.
const QString CzasRMD = QStringLiteral("1a0504030201");

// Frames are written as hex without their check: address, function, sub-command, length, data (the
// ZQ family's serial number first).

const QList<TypCentralki>& TypyCentralek() {
    static const QList<TypCentralki> t = {
        {0, 30, 0,
         [](Uslugi& u) {
             u.rej->dodaj(30, devsim::RodzajRejestratora::QVDL);
             u.rej->zmien(30, [](devsim::Rejestrator& r) {
                 r.zegar = ZegarRMD;
                 r.wersjaQVDL = 123;
             });
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.rej->stan(30).zegar); },
         {"1e46000007"}, {"1e4706000d" + CzasRMD}, {"1e46050007"}, {"1e46000007"}, "1.23"},
        {1, 1, 0,
         [](Uslugi& u) {
             u.radio->dodaj(1);
             u.radio->zmien(1, [](devsim::StanRadio& s) { s.zegar = ZegarRMD; });
             // Its error registers are served by the wired side, as its sensors' live values are.
             u.przew->dodaj(1, devsim::RodzajPrzewodowy::Radiowa);
             u.przew->zmien(1, [](devsim::UrzadzeniePrzewodowe& d) { d.bledy = QByteArray(24, '\0') + char(42); });
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.radio->stan(1).zegar); },
         {"0146040007"}, {"0147050009" "55aa", "01470a000d" + CzasRMD}, {"014602000800"}, {"0146640007"}, "42"},
        {2, 5, 0,
         [](Uslugi& u) {
             u.klempos->dodaj(5);
             u.klempos->zmien(5, [](devsim::StanKlempos& s) {
                 s.zegar = ZegarDRM;
                 s.wersja = "1.7";
             });
         },
         [](Uslugi& u) { return DzienRokMiesiac(u.klempos->stan(5).zegar); },
         {"05461e0007"}, {"054706000d" + CzasRMD}, {"0544030007"}, {"0546fa0007"}, "1.7"},
        {3, 31, 0,
         [](Uslugi& u) {
             u.rej->dodaj(31, devsim::RodzajRejestratora::QVSA);
             u.rej->zmien(31, [](devsim::Rejestrator& r) {
                 r.zegar = ZegarRMD;
                 r.stan[37] = char(0x01);
                 r.stan[38] = char(0x02);
             });
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.rej->stan(31).zegar); },
         {"1f46000007"}, {"1f4706000d" + CzasRMD}, {"1f46000007"}, {"1f46000007"}, "258"},
        {4, 9, 0,
         [](Uslugi& u) {
             u.krd->dodaj(9);
             u.krd->zmien(9, [](devsim::RejestratorKRD& r) { devsim::ModelKRD::UstawZegar(r, 2025, 3, 4, 5, 6, 7); });
         },
         [](Uslugi& u) { return ZegarKRD(u.krd->stan(9)); },
         // Own bus: address, its complement, operation (10 read, 15 write), memory address, count, check;
         // a write's data frame follows its command.
         {"09f60a00000000c050000000001075"}, {"09f60f00000000c050000000000c6c", "01000200030004000500060225"},
         {"09f60a0000000000300000000020e5"}, {}, QString()},
        {5, 21, 0,
         [](Uslugi& u) {
             u.rej->dodaj(21, devsim::RodzajRejestratora::FEROX02);
             u.rej->zmien(21, [](devsim::Rejestrator& r) {
                 r.zegar = ZegarRMD;
                 r.status.replace(18, 3, "V12");
             });
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.rej->stan(21).zegar); },
         {"15461e0007"}, {"154706000d" + CzasRMD}, {"1546000007"}, {"1546370007"}, "V12"},
        {6, 2, 0x1234,
         [](Uslugi& u) {
             devsim::StanZQ s;
             s.nrSeryjny = 0x1234;
             s.zegar = ZegarDRM;
             s.wersja = "3.1";
             u.zq->dodaj(2, s);
         },
         [](Uslugi& u) { return DzienRokMiesiac(u.zq->stan(2).zegar); },
         {"02461e00091234"}, {"024706000f1234" + CzasRMD}, {"02440300091234"}, {"0246fa00091234"}, "3.1"},
        {7, 12, 0,
         [](Uslugi& u) {
             u.przew->dodaj(12, devsim::RodzajPrzewodowy::RNQ020);
             u.przew->zmien(12, [](devsim::UrzadzeniePrzewodowe& d) {
                 for (int i = 0; i < 6; ++i) d.rejestry[32 + i] = ZegarRMD[i];
             });
         },
         [](Uslugi& u) {
             const auto r = u.przew->stan(12).rejestry;
             return QDateTime(QDate(2000 + r[32], r[33], r[34]), QTime(r[35], r[36], r[37]));
         },
         {"0c0300200006"}, {"0c060020" "001a0005000400030002" "0001"}, {"0c0300000002"}, {}, QString()},
        {8, 8, 0,
         [](Uslugi& u) {
             devsim::StanZigBit s;
             s.zegar = ZegarRMD;
             s.soft = 19;
             u.zigbit->dodaj(8, s);
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.zigbit->stan(8).zegar); },
         {"0846040007"}, {"08470a000d" + CzasRMD}, {"0846fa0007"}, {"0846fa0007"}, "19"},
        {9, 40, 0,
         [](Uslugi& u) {
             u.przew->dodaj(40, devsim::RodzajPrzewodowy::Rejestrator3K);
             u.przew->zmien(40, [](devsim::UrzadzeniePrzewodowe& d) {
                 d.zegar = ZegarRMD;
                 d.wersja = "2.07";
             });
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.przew->stan(40).zegar); },
         {"2846010007"}, {"284702000d" + CzasRMD}, {"2846150007"}, {"2846150007"}, "2.07"},
        {10, 23, 0,
         [](Uslugi& u) {
             u.rej->dodaj(23, devsim::RodzajRejestratora::FEROX70);
             u.rej->zmien(23, [](devsim::Rejestrator& r) {
                 r.zegar = ZegarRMD;
                 r.status[5] = 'F';
                 r.status.replace(18, 3, "7.0");
             });
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.rej->stan(23).zegar); },
         {"17461e0007"}, {"174706000d" + CzasRMD}, {"1746370007"}, {"1746370007"}, "7.0"},
        {11, 44, 0,
         [](Uslugi& u) {
             devsim::StanZQ s;
             s.zqtv = true;
             s.zegar = ZegarRMD;
             u.zq->dodaj(44, s);
         },
         [](Uslugi& u) { return RokMiesiacDzien(u.zq->stan(44).zegar); },
         {"2c461e0007"}, {"2c4701000d" + CzasRMD}, {"2c46000007"}, {}, QString()},
        // A remote recorder is reached through its outbox only.
        {13, 50, 0, [](Uslugi&) {}, [](Uslugi&) { return QDateTime(); }, {}, {}, {}, {}, QString()},
    };
    return t;
}

TEST_F(Uslugi, ZegarTestIWersjaKazdegoTypu) {
    for (const TypCentralki& t : TypyCentralek()) t.urzadzenie(*this);
    for (const TypCentralki& t : TypyCentralek()) {
        SCOPED_TRACE(t.typ);
        const int nr = 100 + t.typ;
        const QString nazwa = QStringLiteral("C%1").arg(t.typ);
        centralka(nr, t.typ, t.adres, nazwa, 0, 6, 1, t.nrSeryjny);
        sql("update centralki set roznica_czasu = 1 where nr_centralki = :n", {{"n", nr}});
        sql("delete from zdarzenia");
        komunikaty_.clear();
        Zegar::ustaw(teraz);
        wOknie(nr, [&](TFKonfCentralka& o) {
            // What the window offers the type.
            EXPECT_EQ(o.PageControl1->isTabVisible(o.PageControl1->indexOf(o.TabCzas)), !t.odczytCzasu.isEmpty());
            EXPECT_EQ(o.SpeedButton6->isVisible() && o.SpeedButton6->isEnabled(), !t.test.isEmpty());
            EXPECT_EQ(o.SpeedButton13->isVisible(), !t.wersja.isEmpty());
            if (t.odczytCzasu.isEmpty()) return;

            // Opening the clock page reads the device's clock.
            sim.wyczyscOdebrane();
            model->wyczysc();
            o.PageControl1->setCurrentWidget(o.TabCzas);
            PorownajRamki(Ramki(sim), t.odczytCzasu);
            EXPECT_TRUE(o.jestOdczytanyCzascentr);
            EXPECT_EQ(o.CzasCentralki, CzasUrzadzenia);
            EXPECT_EQ(o.LabelCzasCentralki->text(), QLocale().toString(CzasUrzadzenia, QLocale::ShortFormat));
            EXPECT_FALSE(model->wstrzymania().empty());
            EXPECT_TRUE(model->wszystkiePodWstrzymaniem());

            // "Zapis do rejestratora" sends the workstation's time: the device's clock takes it.
            sim.wyczyscOdebrane();
            Zegar::ustaw(CzasKomputera);
            o.SpeedButton2->click();
            PorownajRamki(Ramki(sim), t.zapisCzasu);
            EXPECT_EQ(t.zegar(*this), CzasKomputera);
            EXPECT_EQ(o.CzasCentralki, CzasKomputera);
            EXPECT_EQ(o.LabelCzasCentralki->text(), QLocale().toString(CzasKomputera, QLocale::ShortFormat));
            EXPECT_EQ(zdarzenia(), QStringList{QStringLiteral("5/%1/3").arg(nazwa)});
            EXPECT_EQ(wiersze(QStringLiteral("select roznica_czasu from centralki where nr_centralki = %1").arg(nr)),
                      QStringList{"0"});

            sim.wyczyscOdebrane();
            o.SpeedButton6->click();
            PorownajRamki(Ramki(sim), t.test);
            EXPECT_EQ(komunikaty_, QStringList{"Komunikacja z centralką zakończona powodzeniem"});
            EXPECT_FALSE(IstniejeKomunikatNiemodalny());

            if (t.wersja.isEmpty()) return;
            sim.wyczyscOdebrane();
            o.Label11->clear();
            o.SpeedButton13->click();
            PorownajRamki(Ramki(sim), t.wersja);
            EXPECT_EQ(o.Label11->text(), t.tekstWersji);
            EXPECT_EQ(komunikaty_.size(), 1);
        });
    }
}

// Every service asks the device (frames went out) and, when it stays silent, stores nothing.
TEST_F(Uslugi, MilczaceUrzadzenieKazdegoTypu) {
    for (const TypCentralki& t : TypyCentralek()) t.urzadzenie(*this);
    const auto wyslano = [this] {
        const bool b = !sim.odebrane().empty();
        sim.wyczyscOdebrane();
        return b;
    };
    for (const TypCentralki& t : TypyCentralek()) {
        if (t.odczytCzasu.isEmpty()) continue;
        SCOPED_TRACE(t.typ);
        const int nr = 100 + t.typ;
        centralka(nr, t.typ, t.adres, QStringLiteral("C"), 0, 6, 1, t.nrSeryjny);
        sql("update centralki set roznica_czasu = 1 where nr_centralki = :n", {{"n", nr}});
        komunikaty_.clear();
        wOknie(nr, [&](TFKonfCentralka& o) {
            milczy();
            sim.wyczyscOdebrane();
            // A failed read shows "." where the type has one, else keeps the last time shown.
            const QString poBledzie = t.typ == 2 || t.typ == 6 || t.typ == 11 ? "x" : ".";
            o.LabelCzasCentralki->setText("x");
            o.SpeedButton1->click();
            EXPECT_TRUE(wyslano());
            EXPECT_FALSE(o.jestOdczytanyCzascentr);
            EXPECT_EQ(o.LabelCzasCentralki->text(), poBledzie);
            EXPECT_TRUE(komunikaty_.isEmpty());

            o.SpeedButton2->click();
            EXPECT_TRUE(wyslano());
            EXPECT_EQ(komunikaty_, QStringList{"Nie udało się ustawić czasu w centralce"});
            EXPECT_FALSE(o.jestOdczytanyCzascentr);
            EXPECT_EQ(o.LabelCzasCentralki->text(), poBledzie);

            komunikaty_.clear();
            o.SpeedButton6->click();
            EXPECT_TRUE(wyslano());
            EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Brak komunkacji z centralką"});
            EXPECT_FALSE(IstniejeKomunikatNiemodalny());

            komunikaty_.clear();
            o.Label11->setText("bez zmian");
            o.SpeedButton13->click();
            EXPECT_EQ(wyslano(), !t.wersja.isEmpty());
            EXPECT_EQ(o.Label11->text(), "bez zmian");
            EXPECT_TRUE(komunikaty_.isEmpty());
        });
        EXPECT_TRUE(zdarzenia().isEmpty());
        EXPECT_EQ(wiersze(QStringLiteral("select roznica_czasu from centralki where nr_centralki = %1").arg(nr)),
                  QStringList{"1"});
    }
}

// ---- exchanges beside the window ----

// A silent controller asked by one of the window's commands: the exchange runs beside the window,
// another device command meanwhile is refused (no frame of its own), and "Anuluj" or Escape closes the
// window after the try under way: no further try, no box.
TEST_F(Uslugi, WymianaObokOknaOdmawiaDrugiejIKonczySiePrzyZamknieciu) {
    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("Mroźnia"));
    struct Przypadek {
        const char* nazwa;
        QPushButton* TFKonfCentralka::*przycisk;
        bool escape;
    };
    const Przypadek przypadki[] = {
        {"clock read", &TFKonfCentralka::SpeedButton1, false},
        {"clock set", &TFKonfCentralka::SpeedButton2, true},
        {"link test", &TFKonfCentralka::SpeedButton6, true},
        {"version", &TFKonfCentralka::SpeedButton13, false},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        milczy();
        // A try long enough to be seen under way.
        Ustawienia().timeoutStand = CzasOdpowiedzi(1000);
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        bool obok = false, odmowa = false, zamkniete = false;
        size_t przyZamknieciu = 0, poKoncu = 0;
        qint64 zamknietoPo = -1;
        wOknie(2, [&](TFKonfCentralka& o) {
            QPushButton* inny = c.przycisk == &TFKonfCentralka::SpeedButton13 ? o.SpeedButton6 : o.SpeedButton13;
            QElapsedTimer odZamkniecia;
            QTimer obserwator;
            QObject::connect(&obserwator, &QTimer::timeout, [&] {
                if (odZamkniecia.isValid() || !o.Wymienia() || sim.odebrane().empty()) return;
                obok = true;
                const size_t przed = sim.odebrane().size();
                inny->click();
                odmowa = o.Wymienia() && sim.odebrane().size() == przed;
                przyZamknieciu = sim.odebrane().size();
                odZamkniecia.start();
                if (c.escape) {
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(&o, &escape);
                } else {
                    o.Button1->click();
                }
            });
            obserwator.start(5);
            (o.*c.przycisk)->click();
            if (odZamkniecia.isValid()) zamknietoPo = odZamkniecia.elapsed();
            poKoncu = sim.odebrane().size();
            zamkniete = !o.isVisible();
        });
        EXPECT_TRUE(obok) << "the exchange ran beside the window";
        EXPECT_TRUE(odmowa) << "a second device command was not refused";
        EXPECT_TRUE(zamkniete);
        EXPECT_GE(zamknietoPo, 0);
        EXPECT_LT(zamknietoPo, CzasOdpowiedzi(2000)) << "the close waited out the silent controller";
        EXPECT_EQ(poKoncu, przyZamknieciu) << "a try after the close";
        EXPECT_TRUE(komunikaty_.isEmpty()) << komunikaty_.join('|').toStdString();
        EXPECT_FALSE(IstniejeKomunikatNiemodalny());
    }
    EXPECT_TRUE(zdarzenia().isEmpty()) << "nothing recorded for a clock the controller never took";
}

TEST_F(Uslugi, ZegarRNQBezDatyPokazujeKropke) {
    przew->dodaj(12, devsim::RodzajPrzewodowy::RNQ020);
    przew->zmien(12, [](devsim::UrzadzeniePrzewodowe& d) {
        const uint16_t r[6] = {26, 13, 1, 0, 0, 0};
        for (int i = 0; i < 6; ++i) d.rejestry[32 + i] = r[i];
    });
    centralka(7, 7, 12);
    auto o = okno(7);
    o->LabelCzasCentralki->setText("x");
    o->OdczytajCzasCentralki();
    EXPECT_FALSE(o->jestOdczytanyCzascentr);
    EXPECT_EQ(o->LabelCzasCentralki->text(), ".");
}

TEST_F(Uslugi, TestFEROX70WymagaLiteryF) {
    rej->dodaj(23, devsim::RodzajRejestratora::FEROX70);
    centralka(10, 10, 23);
    auto o = okno(10);
    rej->zmien(23, [](devsim::Rejestrator& r) { r.status[5] = 'F'; });
    o->SpeedButton6Click();
    rej->zmien(23, [](devsim::Rejestrator& r) { r.status[5] = 'X'; });
    o->SpeedButton6Click();
    EXPECT_EQ(komunikaty_, (QStringList{"Komunikacja z centralką zakończona powodzeniem", "UWAGA! Brak komunkacji z centralką"}));
}

// ---- address and speed ----

TEST_F(Uslugi, ZmianaAdresuQVDLWUrzadzeniuPoPotwierdzeniu) {
    rej->dodaj(30, devsim::RodzajRejestratora::QVDL);
    centralka(1, 0, 30);
    auto o = okno(1);
    o->RxSpinEditadres->setValue(300 - 257);
    o->RxSpinEditadresChange();
    EXPECT_EQ(komunikaty_, (QStringList{"Czy zmienić adres w urządzeniu?", "Zmiana adresu w urządzeniu zakończona"}));
    EXPECT_EQ(o->AdresRS485, 43);
    const QByteArray setup = rej->stan(30).setup;
    EXPECT_EQ(static_cast<uint8_t>(setup[5]), 0);
    EXPECT_EQ(static_cast<uint8_t>(setup[6]), 43);

    // Declined: only the window's address changes, nothing is sent.
    odpowiedz_ = OdpowiedzNie;
    const size_t wyslane = sim.odebrane().size();
    o->RxSpinEditadres->setValue(44);
    o->RxSpinEditadresChange();
    EXPECT_EQ(o->AdresRS485, 44);
    EXPECT_EQ(sim.odebrane().size(), wyslane);
}

TEST_F(Uslugi, NieudanaZmianaAdresuWracaDoPoprzedniego) {
    centralka(1, 9, 30);
    auto o = okno(1);
    milczy();
    o->RxSpinEditadres->setValue(31);
    o->RxSpinEditadresChange();
    EXPECT_EQ(komunikaty_.last(), "UWAGA! Nie udało się zmienić adresu w urządzeniu");
    EXPECT_EQ(o->RxSpinEditadres->value(), 30);
    EXPECT_EQ(o->AdresRS485, 30);
}

TEST_F(Uslugi, PredkoscBezKoduJestOdrzucana) {
    rej->dodaj(30, devsim::RodzajRejestratora::QVDL);
    centralka(1, 0, 30);
    auto o = okno(1);
    o->ComboBox2->setCurrentIndex(5);  // 4800
    EXPECT_EQ(komunikaty_, QStringList{"Centralka nie obsługuje tej prędkości transmisji"});
    EXPECT_EQ(o->ComboBox2->currentText(), "9600");
    EXPECT_TRUE(sim.odebrane().empty());

    komunikaty_.clear();
    o->ComboBox2->setCurrentIndex(12);  // 115200, code 4
    EXPECT_EQ(komunikaty_.last(), "Zmiana prędkość transmisji w urządzeniu zakończona");
    EXPECT_EQ(o->PredkoscTR, 12);
    const QByteArray setup = rej->stan(30).setup;
    EXPECT_EQ(static_cast<uint8_t>(setup[7]), 0);
    EXPECT_EQ(static_cast<uint8_t>(setup[8]), 4);
}

// ---- reset ----

TEST_F(Uslugi, ResetKlemposCzysciStronyTylkoPoUdanym) {
    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("Klempos"));
    czujnik(21, 2, 1);
    sql("insert into strony (nr_czujnika, nr_strony, czas_od) values (2, 7, :c)", {{"c", teraz}});
    auto o = okno(2);
    milczy();
    o->SpeedButton5Click();
    EXPECT_EQ(komunikaty_.last(), "Błąd przy resetowaniu centralki");
    EXPECT_TRUE(zdarzenia().isEmpty());
    EXPECT_EQ(wiersze("select count(*) from strony where nr_czujnika = 2"), QStringList{"1"});

    sim.nastepneOdpowiedzi(0, [](devsim::Odpowiedz&) {});
    Ustawienia().timeoutStand = CzasOdpowiedzi();
    const int przed = klempos->stan(5).ileKasowan;
    o->SpeedButton5Click();
    EXPECT_EQ(komunikaty_.last(), "Centralka została zresetowana");
    EXPECT_EQ(klempos->stan(5).ileKasowan, przed + 1);
    EXPECT_EQ(zdarzenia(), QStringList{"3/Klempos/3"});
    EXPECT_EQ(wiersze("select count(*) from strony where nr_czujnika = 2"), QStringList{"0"});
}

// Escape while the controller holds back its answer to the reset it took: the window waits for the
// answer, then closes; the pages are cleared and the reset recorded as after an answered reset, with
// no box and no further try. An answer later than the try leaves both as they were.
TEST_F(Uslugi, ResetKlemposPrzyZamknieciuCzekaNaOdpowiedz) {
    klempos->dodaj(5);
    centralka(2, 2, 5, QStringLiteral("Klempos"));
    czujnik(21, 2, 1);
    // The reset's try: min(timeoutStand, 1500) ms whatever the load.
    Ustawienia().timeoutStand = CzasOdpowiedzi(1500);
    struct Przypadek {
        int opoznienieMs;
        bool zapisane;
    };
    for (const Przypadek& c : {Przypadek{500, true}, Przypadek{1800, false}}) {
        SCOPED_TRACE(c.opoznienieMs);
        sql("delete from strony");
        sql("delete from zdarzenia");
        sql("insert into strony (nr_czujnika, nr_strony, czas_od) values (2, 7, :c)", {{"c", teraz}});
        sim.wyczyscOdebrane();
        komunikaty_.clear();
        const int przed = klempos->stan(5).ileKasowan;
        sim.nastepneOdpowiedzi(1, [&](devsim::Odpowiedz& o) { o.opoznienieMs = c.opoznienieMs; });
        const size_t odpowiedzi = sim.wyslaneOdpowiedzi();
        qint64 zamknietoPo = -1;
        wOknie(2, [&](TFKonfCentralka& o) {
            QElapsedTimer odZadania;
            QTimer obserwator;
            QObject::connect(&obserwator, &QTimer::timeout, [&] {
                if (odZadania.isValid()) {
                    if (zamknietoPo < 0 && !o.isVisible()) zamknietoPo = odZadania.elapsed();
                    return;
                }
                if (sim.odebrane().empty()) return;
                odZadania.start();
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&o, &escape);
            });
            obserwator.start(5);
            o.SpeedButton5Click();
            if (zamknietoPo < 0 && odZadania.isValid() && !o.isVisible()) zamknietoPo = odZadania.elapsed();
        });
        ASSERT_TRUE(czekajAz([&] { return sim.wyslaneOdpowiedzi() > odpowiedzi; }, CzasOdpowiedzi(5000)));
        // The controller took it in both cases.
        EXPECT_EQ(klempos->stan(5).ileKasowan, przed + 1);
        EXPECT_EQ(sim.odebrane().size(), 1u) << "a further try";
        EXPECT_EQ(komunikaty_, QStringList{"UWAGA! Wykonanie tej operacji spowoduje utratę danych. Czy chcesz zresetować centralkę?"});
        EXPECT_GE(zamknietoPo, std::min(c.opoznienieMs, 1500) - 100) << "the wait for the answer was cut";
        EXPECT_EQ(wiersze("select count(*) from strony where nr_czujnika = 2"), QStringList{c.zapisane ? "0" : "1"});
        EXPECT_EQ(zdarzenia(), c.zapisane ? QStringList{"3/Klempos/3"} : QStringList{});
    }
}

TEST_F(Uslugi, ResetBezPoleceniaMowiOTymINicNieZapisuje) {
    centralka(10, 10, 23);
    auto o = okno(10);
    o->SpeedButton5Click();
    EXPECT_EQ(komunikaty_.last(), "Ta centralka nie ma polecenia resetu.");
    EXPECT_TRUE(sim.odebrane().empty());
    EXPECT_TRUE(zdarzenia().isEmpty());
}

// ---- memory image files ----

TEST_F(Uslugi, PlikObszarowZachowujeKazdyBajt) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("a.mzg");
    QByteArray o0;
    for (int i = 0; i < 512; ++i) o0.append(char(i & 0xFF));
    const QByteArray o1 = QByteArray(512, '\r'), o2 = QByteArray(512, '\n'), o3 = Wzor(512, 5);
    ASSERT_TRUE(ZapiszObszaryCentralki(plik, o0, o1, o2, o3));
    EXPECT_EQ(Plik(plik).size(), 2056);
    QByteArray w[4];
    ASSERT_TRUE(WczytajObszaryCentralki(plik, w[0], w[1], w[2], w[3], 512));
    EXPECT_EQ(w[0], o0);
    EXPECT_EQ(w[1], o1);
    EXPECT_EQ(w[2], o2);
    EXPECT_EQ(w[3], o3);
    // The same bytes read as a Klempos image: wrong size, refused.
    EXPECT_FALSE(WczytajObszaryCentralki(plik, w[0], w[1], w[2], w[3], 88));
    EXPECT_TRUE(w[0].isEmpty());

    // Right size, wrong line ends: refused.
    QByteArray zle = Plik(plik);
    zle[512] = 'x';
    QFile f(dir.filePath("b.mzg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zle);
    f.close();
    EXPECT_FALSE(WczytajObszaryCentralki(f.fileName(), w[0], w[1], w[2], w[3], 512));
}

TEST_F(Uslugi, ObrazPamieciRadiaZapisanyIPrzywroconyBajtWBajt) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("radio.mzg");
    radio->dodaj(1);
    radio->zmien(1, [](devsim::StanRadio& s) {
        for (int i = 0; i < 4; ++i) s.obszary[i] = Wzor(512, i * 11);
    });
    centralka(3, 1, 1, QStringLiteral("Radio"));
    auto o = okno(3);
    wybieranyPlik(plik);
    o->SpeedButton3Click();
    EXPECT_EQ(komunikaty_.last(), "Konfiguracja centralki została zapisana");
    QByteArray oczekiwany;
    for (int i = 0; i < 4; ++i) oczekiwany += Wzor(512, i * 11) + "\r\n";
    EXPECT_EQ(Plik(plik), oczekiwany);
    // Both the read and the restore keep the controller's areas in the database too, byte for byte.
    const auto zapisane = [] {
        QString z[4];
        QStringList w;
        if (DMbazy->OdczytajBazyDaneCentr(3, z[0], z[1], z[2], z[3]))
            for (const QString& t : z) w << QString::fromLatin1(t.toLatin1().toHex());
        return w;
    };
    QStringList wzory;
    for (int i = 0; i < 4; ++i) wzory << QString::fromLatin1(Wzor(512, i * 11).toHex());
    EXPECT_EQ(zapisane(), wzory);
    sql("delete from mozgcentralki");

    radio->zmien(1, [](devsim::StanRadio& s) {
        for (auto& b : s.obszary) b = QByteArray(512, '\0');
    });
    o->SpeedButton4Click();
    EXPECT_EQ(komunikaty_.last(), "Konfiguracja została wprowadzona do centralki");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(radio->stan(1).obszary[i], Wzor(512, i * 11)) << i;
    EXPECT_EQ(zdarzenia(), QStringList{"4/Radio/3"});
    EXPECT_EQ(zapisane(), wzory);
}

TEST_F(Uslugi, ObrazKlemposNieTrafiaDoRadia) {
    QTemporaryDir dir;
    const QString plik = dir.filePath("klempos.mzg");
    klempos->dodaj(5);
    klempos->zmien(5, [](devsim::StanKlempos& s) {
        for (int i = 0; i < 4; ++i) s.obszary[i] = Wzor(88, i);
    });
    centralka(2, 2, 5);
    wybieranyPlik(plik);
    okno(2)->SpeedButton3Click();
    EXPECT_EQ(Plik(plik).size(), 360);

    centralka(3, 1, 1);
    auto r = okno(3);
    const size_t wyslane = sim.odebrane().size();
    r->SpeedButton4Click();
    EXPECT_EQ(komunikaty_.last(), "Brak zapisanej konfiguracji czujnika");
    EXPECT_EQ(sim.odebrane().size(), wyslane);
    EXPECT_TRUE(zdarzenia().isEmpty());
}

// ---- Klempos synchronisation ----

QByteArray Wpis(int nr, int adres) {
    QByteArray w;
    w.append(char(nr & 0xFF)).append(char(nr >> 8)).append('\x26').append(QByteArray(7, '\x01')).append(char(adres));
    return w;
}

TEST_F(Uslugi, SynchronizacjaKlemposTworzyIAktywujeCzujnikiZTabeli) {
    klempos->dodaj(5);
    klempos->zmien(5, [](devsim::StanKlempos& s) {
        QByteArray t = Wpis(300, 1) + Wpis(301, 2) + QByteArray(11, '\0');
        t = t.leftJustified(352, '\0');
        for (int i = 0; i < 4; ++i) s.obszary[i] = t.mid(i * 88, 88);
        s.wersja = "1.5";  // old addressing
    });
    centralka(2, 2, 5);
    czujnik(21, 2, 300);  // known by its serial number as slot
    czujnik(22, 2, 999);  // not in the controller any more
    auto o = okno(2);
    o->btnszczegolyClick();
    EXPECT_EQ(wiersze("select nr_w_centralce, aktywny, adresrs485, typ_czujnika from czujniki where nr_centralki = 2 "
                      "order by nr_w_centralce"),
              (QStringList{"300/1/1/7", "301/1/2/7", "999/0//7"}));
    EXPECT_EQ(wiersze("select nazwa, numer_seryjny from czujniki where nr_w_centralce = 301"), QStringList{"Czujnik 301/301"});
    EXPECT_EQ(listyCzujnikow, QList<int>{2});
    EXPECT_TRUE(o->byloWyszukiwanie);
}

// A search through a Klempos controller that finds exactly eight sensors fills area 0 and clears the
// areas after it: the records an earlier search left in area 1 are gone from the controller and from
// its stored copy, and the synchronisation that follows registers the eight sensors only.
TEST_F(Uslugi, SzukanieOsmiuKlempoNieZostawiaStarychWpisowSynchronizacji) {
    // The controller answers at the service address, where the search writes its areas.
    constexpr int Adres = TFszukanieCzujnika::AdresSerwisowy;
    klempos->dodaj(Adres);
    klempos->zmien(Adres, [](devsim::StanKlempos& s) {
        s.wersja = "16";
        s.obszary[1] = (Wpis(0x0900, 9) + Wpis(0x0901, 10)).leftJustified(88, '\0');
    });
    const auto rom = [](int i) { return QByteArray::fromHex("26") + char(i) + QByteArray::fromHex("010203040506"); };
    // The controller's sensor search: index i gives sensor 0x0500+i for the first eight, then nothing.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray("\xF7G\x79", 3)), [rom](const QByteArray& z) {
                         const int i = uint8_t(z[5]);
                         QByteArray d(15, '\0');
                         d[0] = char(i);
                         d.replace(1, 8, rom(i));
                         d[13] = char(i < 8 ? 0x05 : 0xFF);
                         d[14] = char(i < 8 ? i : 0xFF);
                         devsim::Odpowiedz o;
                         o.bajty = devsim::Ramka(0xF7, 'G', 0x79, d);
                         return o;
                     }});
    Ustawienia().timeoutStand = CzasCiszy(150);
    centralka(2, 2, Adres, QStringLiteral("Klempos"));
    UstawHakDialogow([&](QDialog& d) {
        auto* szukanie = dynamic_cast<TFszukanieCzujnika*>(&d);
        if (!szukanie) return zapiszOkno(d);
        szukanie->show();
        EXPECT_TRUE(czekaj([&] { return !szukanie->isVisible(); }, 120000));
        return szukanie->result();
    });
    QStringList znalezione;
    int typ = 0;
    PokazWyszukiwanie(znalezione, typ, 2, 0, 0, 2, 0);
    UstawHakDialogow([this](QDialog& d) { return zapiszOkno(d); });

    QByteArray tekst;
    for (int i = 0; i < 8; ++i) tekst.append(char(i)).append(char(0x05)).append(rom(i)).append(char(i + 1));
    const devsim::StanKlempos s = klempos->stan(Adres);
    EXPECT_EQ(s.obszary[0].toHex(), tekst.toHex());
    QString zapisane[4];
    ASSERT_TRUE(DMbazy->OdczytajBazyDaneCentr(2, zapisane[0], zapisane[1], zapisane[2], zapisane[3]));
    EXPECT_EQ(zapisane[0], QString::fromLatin1(tekst));
    for (int a = 1; a < 4; ++a) {
        EXPECT_EQ(s.obszary[size_t(a)], QByteArray(88, '\0')) << "area " << a;
        EXPECT_EQ(zapisane[a], QString(88, QChar(0))) << "area " << a;
    }

    okno(2)->btnszczegolyClick();
    EXPECT_EQ(wiersze("select numer_seryjny, nr_w_centralce, aktywny from czujniki where nr_centralki = 2 "
                      "order by nr_w_centralce"),
              (QStringList{"1280/1/1", "1281/2/1", "1282/3/1", "1283/4/1", "1284/5/1", "1285/6/1", "1286/7/1",
                           "1287/8/1"}));
}

TEST_F(Uslugi, PamiecKlemposBezWpisowWylaczaWszystkie) {
    klempos->dodaj(5);
    klempos->zmien(5, [](devsim::StanKlempos& s) {
        for (int i = 0; i < 4; ++i) s.obszary[i] = QByteArray(88, '\x11');
    });
    centralka(2, 2, 5);
    czujnik(21, 2, 1);
    czujnik(22, 2, 2);
    okno(2)->btnszczegolyClick();
    EXPECT_EQ(wiersze("select nr_czujnika, aktywny from czujniki order by 1"), (QStringList{"21/0", "22/0"}));
}

}  // namespace
