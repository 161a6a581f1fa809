// The recordings download window: a controller's records downloaded and stored by its worker, the
// messages alone and their absence in a run over all controllers, "Stop" leaving the records in the
// controller, a controller that does not answer passed over after a bounded number of tries.

#include "bezprzerwrejestracji.h"
#include "czasodpowiedzi.h"
#include "srodowiskookien.h"
#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "fodczytqvdl.h"
#include "komendykrd.h"
#include "komunikaty.h"
#include "modelkrd.h"
#include "modelrejestratory.h"
#include "rejestracjeprzewodowe.h"
#include "watekodczyturejestracji.h"
#include "wierszebazy.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using devsim::ModelKRD;
using devsim::ModelRejestratory;
using devsim::Rejestrator;
using devsim::RejestratorKRD;
using devsim::RodzajRejestratora;

namespace {

// Line addresses of the simulated controllers, all different because the models share one line. A
// request starts with this byte, so the answer rules below can pick out a device: 0x15 is 21
// (QVSA) and 0x17 is 23 (FEROX70).
constexpr int QVDL = 20, QVSA = 21, FEROX = 22, FEROX70 = 23, KRD = 24;

// Puts the real download window between a simulated line and a test database. Tests fill the
// device models and the sensor tables, run the window, then compare three things: the rows stored,
// the messages shown and what the model counted as read or acknowledged.
class OknoOdczytu : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        QDir(sciezka(".")).mkpath("data");  // the dump files' folder, as an installation has it
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        krd = std::make_shared<ModelKRD>();
        rej = std::make_shared<ModelRejestratory>();
        // KRD and the other controllers are separate models joined on one line, so a single run
        // can go through both kinds. The fixture keeps its own pointers to them, which lets a test
        // change or inspect a device after the simulator has taken it.
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(std::vector<std::shared_ptr<devsim::Model>>{krd, rej}));
        // Replaces the message windows: the text is kept and the answer is yes at once, so no test
        // waits for a user. The lambda holds this fixture's address, so TearDown has to take the
        // hook away.
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            return OdpowiedzTak;
        });
    }
    void TearDown() override {
        UstawHakOkien(nullptr);
        kom->ZamknijPortKRD();
        StanowiskoPrzepytywania::TearDown();
    }

    // Shows the window and serves its events until it closed, or until its worker ended (false after
    // maxMs).
    bool CzekajNaOkno(TFOdczytQVDL& okno, bool doZamkniecia, int maxMs = 120000) {
        okno.show();
        QElapsedTimer t;
        t.start();
        // A worker that has not started yet looks the same as one that has ended. Waiting for its
        // end therefore counts only after it was seen running, either here or in a later turn of
        // the loop.
        bool wystartowal = okno.pracuje();
        while (t.elapsed() < qint64(maxMs) * SkalaCzasuTestow()) {
            obrotCzekania(10);
            if (okno.pracuje()) wystartowal = true;
            // With doZamkniecia the worker's end is not enough, the window must also have closed
            // itself. Tests that expect an error message or a stop pass false, since the window
            // then stays open.
            if (doZamkniecia && !okno.isVisible()) return true;
            if (!doZamkniecia && wystartowal && !okno.pracuje()) return true;
        }
        return false;
    }
    void limity(int nr, int tAkt, double tMin, double tMax) {
        // QString::arg fills the lowest numbered marker first, not the leftmost one, so nr goes to
        // the where clause although %2 stands before %1 in the text.
        sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = %2, ALARM_T_MIN = %3, ALARM_T_MAX = %4 "
                           "where NR_CZUJNIKA = %1").arg(nr).arg(tAkt).arg(tMin).arg(tMax));
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        // Each row becomes one string with its columns joined by a slash and times cut to day and
        // minute, such as "1/09 10:05/30/-200000". Seconds are lost here, so a test that needs
        // them runs its own query.
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("dd hh:mm"));
        tr.commit();
        // Large values come out in exponent form; they are written out in full so that the
        // expected rows can show plain numbers.
        w.replaceInStrings(QStringLiteral("-2e+05"), QStringLiteral("-200000"));
        w.replaceInStrings(QStringLiteral("-4e+05"), QStringLiteral("-400000"));
        return w;
    }
    int ile(const QString& tabela, int nr) {
        return wiersze(QStringLiteral("select count(*) from %1 where NR_CZUJNIKA = %2").arg(tabela).arg(nr))[0].toInt();
    }
    QString baza_() const { return polaczenie(QStringLiteral("DATAnew.gdb")); }
    // Controller 2: a QVSA holding 60 records (three pages), its two sensors stored.
    void qvsaZ60Rekordami() {
        rej->dodaj(QVSA, RodzajRejestratora::QVSA);
        rej->zmien(QVSA, [](Rejestrator& r) {
            // One record a minute from 10:00 to 10:59. At 24 records a page this gives pages of
            // 24, 24 and 12, which the stop test and the record bar test both count on.
            for (int i = 0; i < 60; ++i)
                r.rekordy.push_back(ModelRejestratory::RekordQVSA(2024, 6, 9, 10, i, int16_t(i), 10, 50, 10));
        });
        centralka(2, 3, QVSA);
        czujnik(3, 9, 0, 2, 1);
        czujnik(4, 9, 0, 2, 2);
    }

    BezPrzerwRejestracji bezPrzerw;
    std::shared_ptr<ModelKRD> krd;
    std::shared_ptr<ModelRejestratory> rej;
    // Message texts in the order they were shown. The list grows over the whole test, so a test
    // with several windows clears it before each one.
    QStringList komunikaty;
};

TEST_F(OknoOdczytu, KablowaPobranaZapisanaPotwierdzonaIOknoZamkniete) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        // Values are in tenths, and their order depends on the sensor: for sensor 1 the 200 is
        // stored as 20 degrees, while for sensor 2 the pair 500, 215 is stored as humidity 50 and
        // temperature 21.5.
        r.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 0));
        r.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 5, 300, 0));
        r.czujniki[2].rekordy.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 500, 215));
    });
    centralka(1, 0, QVDL);
    czujnik(1, 1, 0, 1, 1);
    czujnik(2, 4, 0, 1, 2);
    limity(1, 1, 0, 25);
    // The first flag makes the window start by itself once shown; with false a test has to click
    // Start. The second marks a run over all controllers, which shows no messages.
    TFOdczytQVDL okno({1}, true, false, baza_());
    ASSERT_TRUE(CzekajNaOkno(okno, true));
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY order by 1, 2")),
              (QStringList{"1/09 10:00/20/-200000", "1/09 10:05/30/-200000", "2/09 10:00/21.5/50"}));
    // TEMP in ALARMY is a state, not a temperature: 2 means above the upper limit. Sensor 1 has
    // the limit 25, so its 30 degrees give a row and its 20 degrees give none.
    EXPECT_EQ(wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ALARMU, TEMP from ALARMY order by 1, 2")),
              (QStringList{"1/09 10:05/2"}));
    // A wired controller is acknowledged sensor by sensor, hence two acknowledgements for two
    // sensors.
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 2);
    EXPECT_EQ(komunikaty, QStringList{"Rejestracje zostały pobrane"});
    EXPECT_EQ(okno.Label3->text(), QStringLiteral("2/2"));
}

TEST_F(OknoOdczytu, StopKonczyPoBiezacejStronieBezPotwierdzenia) {
    qvsaZ60Rekordami();
    // Each page answer takes a while, so "Stop" comes while the first one is read.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray("\x15\x44\x01", 3)), [this](const QByteArray& z) {
                         // The model still builds the answer, so it goes on counting page reads;
                         // the rule only holds the answer back for 150 ms.
                         devsim::Odpowiedz o = *rej->odpowiedz(z);
                         o.opoznienieMs = 150;
                         return o;
                     }});
    TFOdczytQVDL okno({2}, false, false, baza_());
    okno.show();
    okno.ButtonStart->click();
    EXPECT_FALSE(okno.ButtonStart->isEnabled());
    // Stop must fall while the first page is on its way. Pressed before the second request it
    // could end the run with no page read, and the 24 readings expected below would be missing.
    ASSERT_TRUE(sim.czekajNaZadania(2, CzasOdpowiedzi(10000)));  // the state and the first page request
    okno.ButtonStop->click();
    // The reading flag drops at the click, but the worker still finishes the page in hand, so its
    // end is awaited separately.
    EXPECT_FALSE(okno.czytanie());
    ASSERT_TRUE(CzekajNaOkno(okno, false));
    EXPECT_TRUE(okno.isVisible()) << "the window stays open after Stop";
    EXPECT_EQ(rej->stan(QVSA).odczytyStron, 1);
    // Without an acknowledgement the controller keeps all 60 records, including the 24 already
    // stored from the first page.
    EXPECT_EQ(rej->stan(QVSA).potwierdzenia, 0);
    EXPECT_EQ(rej->stan(QVSA).rekordy.size(), 60u);
    EXPECT_EQ(ile(QStringLiteral("ODCZYTY"), 3), 24) << "the page read before the stop is kept";
    EXPECT_TRUE(komunikaty.isEmpty());
}

TEST_F(OknoOdczytu, PrzebiegPoWszystkichPomijaMilczacaCentralke) {
    rej->dodaj(FEROX, RodzajRejestratora::FEROX02);
    rej->zmien(FEROX, [](Rejestrator& r) {
        r.rekordy.assign(2, ModelRejestratory::RekordFEROX02(4, 2024, 6, 9, 11, 0, 0, 100, -3000, -3000));
        r.rekordy[1] = ModelRejestratory::RekordFEROX02(4, 2024, 6, 9, 11, 10, 0, 110, -3000, -3000);
    });
    krd->dodaj(KRD);
    krd->zmien(KRD, [](RejestratorKRD& r) {
        QByteArray b;
        b.append(char(0x20)).append(char(0x21)).append(char(0x26)).append(char(0x98)).append(char(5)).append('\0');
        b.append(char(0x80)).append(char(250)).append(char(0x81)).append(char(44));  // 25.0, 30.0
        // Zeros fill the block up to its full length, so the replace below puts in as many bytes
        // as it takes out and every other block keeps its address. The block number matches the
        // sensor's position in the controller, here 3.
        b.append(QByteArray(KRD::DlugoscBloku - b.size(), '\0'));
        r.pamiec.replace(int(AdresBlokuKRD(3)), b.size(), b);
    });
    centralka(1, 5, FEROX);
    centralka(2, 0, QVDL);  // no such controller on the line
    centralka(3, 4, KRD);
    czujnik(1, 11, 0, 1, 1);
    czujnik(2, 1, 0, 2, 1);
    czujnik(3, 10, 0, 3, 3);
    limity(3, 1, 0, 28);  // the KRD sensor's own limits count

    TFOdczytQVDL okno({1, 2, 3}, true, true, baza_());
    ASSERT_TRUE(CzekajNaOkno(okno, true));
    EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('|').toStdString();
    // The silent controller is only listed here, as no message may stop a run over all.
    // Controllers 1 and 3, on either side of it, must still be read and stored.
    EXPECT_EQ(okno.brakKomunikacji(), QStringList{"2"});
    // The expected count is three requests for each try.
    EXPECT_EQ(zadaniaDo(QVDL), WatekOdczytuRejestracji::ProbySterownika * 3) << "bounded tries, then the next one";
    EXPECT_EQ(rej->stan(FEROX).potwierdzenia, 1);
    EXPECT_EQ(ile(QStringLiteral("ODCZYTY"), 1), 2);
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 3 order by 1")),
              (QStringList{"09 08:00/25", "09 08:05/30"}));
    // With the limit at 28 only the 30 degrees at 08:05 raise an alarm; the 25 degrees at 08:00 do
    // not.
    EXPECT_EQ(wiersze(QStringLiteral("select CZAS_ALARMU, TEMP from ALARMY where NR_CZUJNIKA = 3")),
              (QStringList{"09 08:05/2"}));
}

TEST_F(OknoOdczytu, NieudanyOdczytFEROX70KonczySieKomunikatemOBraku) {
    rej->dodaj(FEROX70, RodzajRejestratora::FEROX70);
    rej->zmien(FEROX70, [](Rejestrator& r) {
        r.rekordy.assign(3, ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 0, 0, 100, 100, 0));
    });
    // Only requests that begin with these three bytes go unanswered; the model still answers the
    // others, so the controller is present but its records cannot be read.
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray("\x17\x44\x01", 3)), [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    centralka(4, 10, FEROX70);
    czujnik(7, 20, 0, 4, 1);
    TFOdczytQVDL okno({4}, true, false, baza_());
    ASSERT_TRUE(CzekajNaOkno(okno, false));
    // Nothing was stored, so the message has no count of saved records, unlike the one shown when
    // a later page fails.
    EXPECT_EQ(komunikaty, QStringList{"UWAGA! Brak komunkacji z centralką"});
    EXPECT_EQ(rej->stan(FEROX70).potwierdzenia, 0);
    EXPECT_TRUE(okno.isVisible());
}

// The window's FEROX-70 door rows carry each sensor's own state of the record before, as the polling
// thread's do; the record's change of state at the same time is kept a millisecond after the door row.
TEST_F(OknoOdczytu, FEROX70DrzwiZeStanemCzujnikaIZmianaStanuObok) {
    rej->dodaj(FEROX70, RodzajRejestratora::FEROX70);
    rej->zmien(FEROX70, [](Rejestrator& r) {
        r.rekordy = {
            ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 0, 5, 300, 50, 0),
            ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 2, 6, 100, 60, 0x41),  // door 1
        };
    });
    centralka(4, 10, FEROX70);
    czujnik(7, 20, 0, 4, 1);
    czujnik(8, 20, 0, 4, 2);
    limity(7, 1, 0, 25);
    TFOdczytQVDL okno({4}, true, false, baza_());
    ASSERT_TRUE(CzekajNaOkno(okno, true));
    // Read with milliseconds instead of through wiersze(), because the door row and the change of
    // state differ by one millisecond only.
    TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
    const QStringList alarmy = WierszeZapytania(
        tr, QStringLiteral("select NR_CZUJNIKA, CZAS_ALARMU, TEMP, DRZWI from ALARMY order by 1, 2"),
        QStringLiteral("hh:mm:ss.zzz"));
    tr.commit();
    // Sensor 7 is at 30 degrees against a limit of 25, so its state is 2. The door row at
    // 12:02:06.000 still carries that 2, and the fall to 10 degrees gives state 0 at .001. Sensor
    // 8 has no limits set here, so it gets the door row alone, with state 0.
    EXPECT_EQ(alarmy, (QStringList{"7/12:00:05.000/2/0", "7/12:02:06.000/2/1", "7/12:02:06.001/0/0",
                                   "8/12:02:06.000/0/1"}));
    EXPECT_EQ(rej->stan(FEROX70).potwierdzenia, 1);
}

// A commit the database refuses is no success in any family: the window names the database and what was
// stored, presses "Stop" itself, and the controller keeps its records.
TEST_F(OknoOdczytu, NieudaneZatwierdzenieKazdejRodzinyNazywaBaze) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        r.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 0));
    });
    rej->dodaj(QVSA, RodzajRejestratora::QVSA);
    rej->zmien(QVSA, [](Rejestrator& r) {
        r.rekordy.push_back(ModelRejestratory::RekordQVSA(2024, 6, 9, 10, 0, 10, 10, 50, 10));
    });
    rej->dodaj(FEROX, RodzajRejestratora::FEROX02);
    rej->zmien(FEROX, [](Rejestrator& r) {
        r.rekordy.push_back(ModelRejestratory::RekordFEROX02(4, 2024, 6, 9, 11, 0, 0, 100, -3000, -3000));
    });
    rej->dodaj(FEROX70, RodzajRejestratora::FEROX70);
    rej->zmien(FEROX70, [](Rejestrator& r) {
        r.rekordy.push_back(ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 0, 5, 300, 50, 0));
    });
    krd->dodaj(KRD);
    krd->zmien(KRD, [](RejestratorKRD& r) {
        QByteArray b;
        b.append(char(0x20)).append(char(0x21)).append(char(0x26)).append(char(0x98)).append(char(5)).append('\0');
        b.append(char(0x80)).append(char(250));
        b.append(QByteArray(KRD::DlugoscBloku - b.size(), '\0'));
        r.pamiec.replace(int(AdresBlokuKRD(1)), b.size(), b);
    });
    centralka(1, 0, QVDL);
    centralka(2, 3, QVSA);
    centralka(3, 5, FEROX);
    centralka(4, 10, FEROX70);
    centralka(5, 4, KRD);
    czujnik(1, 1, 0, 1, 1);
    czujnik(2, 9, 0, 2, 1);
    czujnik(3, 11, 0, 3, 1);
    czujnik(4, 20, 0, 4, 1);
    czujnik(5, 10, 0, 5, 1);
    sql(QStringLiteral("create exception BLOKADA_ZATWIERDZENIA 'blokada'"));
    // The trigger runs inside the committing transaction and sees its unsaved readings, so any
    // commit that would leave a row in ODCZYTY fails. Commits without readings still pass. The
    // exception has to be created first because the trigger names it.
    sql(QStringLiteral("create trigger NIE_ZATWIERDZAJ on transaction commit as begin "
                       "if (exists(select 1 from ODCZYTY)) then exception BLOKADA_ZATWIERDZENIA; end"));
    for (const auto& [nr, adres] : {std::pair{1, QVDL}, {2, QVSA}, {3, FEROX}, {4, FEROX70}, {5, KRD}}) {
        SCOPED_TRACE(nr);
        komunikaty.clear();
        TFOdczytQVDL okno({nr}, true, false, baza_());
        ASSERT_TRUE(CzekajNaOkno(okno, false));
        EXPECT_EQ(komunikaty, QStringList{"Nie udało się zapisać rejestracji w bazie danych.\r\nZapisano w bazie "
                                          "rejestracji: 0. Rejestracje, których odczytu nie potwierdzono, zostały w "
                                          "centralce."});
        EXPECT_TRUE(okno.isVisible());
        EXPECT_TRUE(okno.ButtonStart->isEnabled());
        EXPECT_EQ(okno.LabelStanu->text(), QStringLiteral("%1: Błąd zapisu do bazy danych\n").arg(nr));
        // The KRD recorder lives in the other model, so rej has no state to ask for at that
        // address.
        if (adres != KRD) EXPECT_EQ(rej->stan(adres).potwierdzenia, 0);
        okno.ZamknijClick();
    }
    // Every family rolled back completely: one reading left behind would show here.
    EXPECT_EQ(wiersze(QStringLiteral("select count(*) from ODCZYTY")), QStringList{"0"});
}

// A QVDL page that cannot be read part-way is reported with what the pages before stored; nothing
// is acknowledged.
TEST_F(OknoOdczytu, KablowaStronaNieprzeczytanaWTrakcieJestZglaszana) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        // A page holds 33 records, so the 34th is alone on the second page and the first page can
        // be committed before the failure.
        for (int i = 0; i < 34; ++i)
            r.czujniki[1].rekordy.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 10, i, int16_t(100 + i), 0));
    });
    // The length 5 is needed because the data contains zero bytes, at which a plain C string would
    // end.
    const QByteArray drugaStrona = ZbudujRamke(QVDL, 'D', 0x01, QByteArray("\0\1\0\1\1", 5));
    // Compares the whole frame, not just its beginning, so the first page is answered and only the
    // second one meets silence.
    sim.dodajRegule({[drugaStrona](const QByteArray& z) { return z == drugaStrona; }, [](const QByteArray&) {
                         devsim::Odpowiedz o;
                         o.cisza = true;
                         return o;
                     }});
    centralka(1, 0, QVDL);
    czujnik(1, 1, 0, 1, 1);
    TFOdczytQVDL okno({1}, true, false, baza_());
    ASSERT_TRUE(CzekajNaOkno(okno, false));
    EXPECT_EQ(komunikaty, QStringList{"UWAGA! Brak komunkacji z centralką\r\nZapisano w bazie rejestracji: 33. "
                                      "Rejestracje, których odczytu nie potwierdzono, zostały w centralce."});
    // The 33 stored records are not acknowledged either, so the controller keeps all 34.
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 0);
    EXPECT_EQ(ile(QStringLiteral("ODCZYTY"), 1), 33);
    EXPECT_EQ(okno.brakKomunikacji(), QStringList{"1"});
}

TEST_F(OknoOdczytu, TrybPlikuNicNieCzyta) {
    // Controller number -1 selects the file mode: Start switches the buttons as usual, but no
    // request may reach the line.
    TFOdczytQVDL okno({-1}, false, false, baza_());
    okno.show();
    okno.ButtonStart->click();
    EXPECT_FALSE(okno.ButtonStart->isEnabled());
    EXPECT_TRUE(okno.ButtonStop->isEnabled());
    // Gives a worker or timer started by the click some turns of the event loop in which to send a
    // request, before the line is checked for silence.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(sim.odebrane().empty());
    okno.ButtonZamknij->click();
    EXPECT_FALSE(okno.isVisible());
}

}  // namespace

namespace {
// The record bar follows the committed pages, not a jump from nothing to everything; a QVSA
// controller shows no sensor counter.
TEST_F(OknoOdczytu, PasekRekordowRosnieZKazdaZatwierdzonaStrona) {
    qvsaZ60Rekordami();
    TFOdczytQVDL okno({2}, true, false, baza_());
    // The same type number as the controller row has; it is set before the window is shown, and
    // the sensor counter is expected to be hidden for it.
    okno.UstawTyp(3);
    QList<int> wartosci;
    // Connected before the window is shown, because the download then starts by itself. The signal
    // comes only when the value changes, so the list holds neither the starting 0 nor repeats.
    QObject::connect(okno.Gauge2, &QProgressBar::valueChanged, [&](int v) { wartosci << v; });
    ASSERT_TRUE(CzekajNaOkno(okno, true));
    // The window has closed by now, so isVisible() would be false for every widget in it;
    // isHidden() is true only for those hidden explicitly.
    EXPECT_TRUE(okno.Gauge1->isHidden());
    EXPECT_TRUE(okno.LabelCzujniki->isHidden());
    EXPECT_EQ(okno.Label4->text(), QStringLiteral("60/60"));
    // Pages of 24 records: 24, 48 and 60 of 60.
    EXPECT_EQ(wartosci, (QList<int>{40, 80, 100})) << "values the bar took after its start at 0";
}
}  // namespace
