// The polling thread with the record-keeping controllers: live readings of cable-controller, QVSA,
// FEROX and KRD sensors in one cycle, and the record downloads that follow them: samples and alarm
// rows stored, the controller told only after the commit, a failed commit leaving the records in the
// controller for the next run, which stores them once.

#include "bezprzerwrejestracji.h"
#include "czasodpowiedzi.h"
#include "stanowiskoprzepytywania.h"

#include "komendykrd.h"
#include "modelkrd.h"
#include "modelrejestratory.h"
#include "odczytyrejestratorow.h"
#include "rejestracjeprzewodowe.h"
#include "rekordytestowe.h"
#include "wierszebazy.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using devsim::ModelKRD;
using devsim::ModelRejestratory;
using devsim::Rejestrator;
using devsim::RejestratorKRD;
using devsim::RodzajRejestratora;

namespace {

constexpr int QVDL = 20, QVSA = 21, FEROX = 22, FEROX70 = 23, KRD = 24;

class Rejestratory : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        // Room for the end of a KRD frame, which the simulator sees at a pause.
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        krd = std::make_shared<ModelKRD>();
        rej = std::make_shared<ModelRejestratory>();
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{krd, rej, model, omni}));
        auto& u = UstawieniaRejestracji();
        u.OstatniePytanieKabla = 0;
        u.OstatniePytanieQVSA = 0;
        u.OstatniePytanieKRD = 0;
        u.OstatniePytanieFEROX = 0;
        u.tekstStatusu = [this](const QString& t) { statusy << t; };
    }
    void TearDown() override {
        UstawieniaRejestracji().tekstStatusu = nullptr;
        UstawieniaRejestracji().MAXREJESTRACJI = 1000;
        kom->ZamknijPortKRD();
        StanowiskoPrzepytywania::TearDown();
    }

    void limity(int nr, int tAkt, double tMin, double tMax, int hAkt = 0, double hMin = 0, double hMax = 0) {
        sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = %2, ALARM_T_MIN = %3, ALARM_T_MAX = %4, "
                           "ALARM_H_AKTYWNY = %5, ALARM_H_MIN = %6, ALARM_H_MAX = %7 where NR_CZUJNIKA = %1")
                .arg(nr).arg(tAkt).arg(tMin).arg(tMax).arg(hAkt).arg(hMin).arg(hMax));
    }
    QStringList wiersze(const QString& zapytanie) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, QStringLiteral("dd hh:mm:ss"));
        tr.commit();
        // The sentinels in full, not in exponent form.
        w.replaceInStrings(QStringLiteral("-2e+05"), QStringLiteral("-200000"));
        w.replaceInStrings(QStringLiteral("-4e+05"), QStringLiteral("-400000"));
        return w;
    }
    QStringList odczyty(int nr) {
        return wiersze(QStringLiteral("select CZAS_ODCZYTU, TEMP, WILGOTNOSC from ODCZYTY where NR_CZUJNIKA = %1 "
                                      "order by CZAS_ODCZYTU").arg(nr));
    }
    QStringList alarmy(int nr, const QString& format = QStringLiteral("dd hh:mm:ss")) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, QStringLiteral("select CZAS_ALARMU, TEMP, WILGOTNOSC, DRZWI, TRANSMISJA "
                                                            "from ALARMY where NR_CZUJNIKA = %1 order by CZAS_ALARMU")
                                                 .arg(nr),
                                         format);
        tr.commit();
        return w;
    }
    int ileOdczytow(int nr) { return wiersze(QStringLiteral("select count(*) from ODCZYTY where NR_CZUJNIKA = %1").arg(nr))[0].toInt(); }

    BezPrzerwRejestracji bezPrzerw;
    std::shared_ptr<ModelKRD> krd;
    std::shared_ptr<ModelRejestratory> rej;
    QStringList statusy;
};

struct Oczekiwane {
    int nr;
    double temperatura, wilg;
    int kod;
};

void Porownaj(const std::vector<Przekazanie>& jest, const std::vector<Oczekiwane>& ma, const QDateTime& czas) {
    ASSERT_EQ(jest.size(), ma.size());
    for (size_t i = 0; i < ma.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "hand-over " << i << " sensor " << ma[i].nr);
        EXPECT_EQ(jest[i].nr, ma[i].nr);
        EXPECT_DOUBLE_EQ(jest[i].temperatura, ma[i].temperatura);
        EXPECT_DOUBLE_EQ(jest[i].wilg, ma[i].wilg);
        EXPECT_EQ(jest[i].kod, ma[i].kod);
        if (ma[i].kod == 0) {
            EXPECT_EQ(jest[i].czas, czas);
        }
    }
}

TEST_F(Rejestratory, CyklPrzekazujeOdczytyBiezaceKazdejRodziny) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        r.czujniki[1] = {};
        r.czujniki[1].wartosc1 = 215;
        r.czujniki[2] = {};
        r.czujniki[2].wartosc1 = 230;
        r.czujniki[2].wartosc2 = 555;
        r.czujniki[2].drzwiOtwarte = true;
    });
    rej->dodaj(QVSA, RodzajRejestratora::QVSA);
    rej->zmien(QVSA, [](Rejestrator& r) {
        r.stan[5] = char(0xFF), r.stan[6] = char(0x47);  // -18.5
        r.stan[7] = char(0x00), r.stan[8] = char(0x2A);  // 4.2
        r.stan[9] = char(75), r.stan[10] = char(30);
    });
    rej->dodaj(FEROX, RodzajRejestratora::FEROX02);
    rej->zmien(FEROX, [](Rejestrator& r) {
        r.kanaly = {50, 0, 0};
        const char pola[][2] = {{29, 0}, {30, 7}, {31, 30}, {39, 0x11}, {38, 0x0E}, {41, 0x32}, {46, 0}};
        for (const auto& p : pola) r.status[p[0]] = p[1];
    });
    rej->dodaj(FEROX70, RodzajRejestratora::FEROX70);
    rej->zmien(FEROX70, [](Rejestrator& r) { r.kanaly = {-200, 0, 0}; });
    krd->dodaj(KRD);
    krd->zmien(KRD, [](RejestratorKRD& r) {
        ModelKRD::UstawBiezaca(r, 1, 21500);
        ModelKRD::UstawBiezaca(r, 2, 0, true);
    });
    centralka(1, 0, QVDL);
    centralka(2, 3, QVSA);
    centralka(3, 5, FEROX);
    centralka(4, 10, FEROX70);
    centralka(5, 4, KRD);
    centralka(6, 0, 30);  // a silent cable controller
    czujnik(1, 1, 0, 1, 1);
    czujnik(2, 4, 0, 1, 2);
    czujnik(3, 9, 0, 2, 1);
    czujnik(4, 9, 0, 2, 2);
    czujnik(5, 11, 0, 3, 1);
    czujnik(6, 11, 0, 3, 4);
    czujnik(7, 20, 0, 4, 1);
    czujnik(8, 10, 0, 5, 1);
    czujnik(9, 10, 0, 5, 2);
    czujnik(10, 3, 0, 6, 1);

    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    Porownaj(odbior.lista,
             {
                 {1, 21.5, -200000, 0},      // no second channel
                 {2, 23.0, 55.5, 0},
                 {3, -18.5, 75, 0},          // the chamber
                 {4, 4.2, 3.0, 0},           // the evaporator: temperature and pressure
                 {5, 5.0, 5.0, 0},           // the channel and its set-point
                 {6, 61, 450, 0},            // planned end 3601 s in minutes rounded up; set time 7:30
                 {7, -20.0, -400000, 0},
                 {8, 21.5, -200000, 0},
                 {9, -200000, -200000, 0},   // no probe
                 {10, -100000, -100000, Kod::BrakOdpowiedzi},
             },
             teraz);
    EXPECT_FALSE(odbior.lista[0].drzwi);
    EXPECT_TRUE(odbior.lista[1].drzwi);
    // One register block for both cable channels, one status read for both KRD channels.
    EXPECT_EQ(zadaniaDo(QVDL), 1);
    EXPECT_EQ(zadaniaDo(KRD), 1);
    // Nothing downloaded in the first cycle after start-up.
    EXPECT_EQ(rej->stan(QVDL).odczytyStron, 0);
    EXPECT_EQ(krd->stan(KRD).odczytyBlokow, 0);
    // The bus's port does not outlive the run.
    EXPECT_FALSE(kom->PortKRDOtwarty());
}

// ---- downloads --------------------------------------------------------------------------------------

class Pobieranie : public Rejestratory {
protected:
    void SetUp() override {
        Rejestratory::SetUp();
        stan.PierwszyOdczytPoUrucomieniu = false;
        QDir(sciezka(".")).mkpath("data");
    }
    // The dump file of a download: its lines, each a page answer in upper-case hexadecimal.
    void zrzutWielkimiLiterami(const QString& nazwa, int linii) {
        QFile f(sciezka(QStringLiteral("data/") + nazwa));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa.toStdString();
        const QList<QByteArray> l = f.readAll().split('\n');
        ASSERT_EQ(l.size(), linii + 1);
        static const QRegularExpression hex(QStringLiteral("^([0-9A-F]{2} )+\r$"));
        for (int i = 0; i < linii; ++i) EXPECT_TRUE(hex.match(QString::fromLatin1(l[i])).hasMatch()) << l[i].left(60).data();
    }
};

TEST_F(Pobieranie, KablowaZapisujeProbkiIAlarmyPotemPotwierdza) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        auto& c = r.czujniki[1];
        c.wartosc1 = 215;
        c.rekordy = {
            ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 0),
            ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 5, 260, 0),
            ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 10, 999, 0, false, true),  // a record to skip
            ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 15, 210, 0, true),         // door open
            ModelRejestratory::RekordQVDL(2024, 2, 30, 10, 20, 210, 0),              // no such day
        };
    });
    centralka(1, 0, QVDL);
    czujnik(1, 1, 0, 1, 1);
    limity(1, 1, 0, 25);
    // When the controller is told, the rows must already be visible to another connection. That look
    // costs the answer a query on a loaded machine: the answer time-out leaves room for it, so that a
    // late answer is not taken for silence and the acknowledgement sent again.
    Ustawienia().timeoutStand = 4000;
    PolaczenieBazy inna;
    inna.otworz(polaczenie(QStringLiteral("DATAnew.gdb")));
    int widocznePrzyPotwierdzeniu = -1;
    sim.dodajRegule({devsim::ZaczynaSieOd(QByteArray("\x14\x44\x02", 3)), [&](const QByteArray& z) {
                         TransakcjaBazy tr(inna, TransakcjaBazy::Rodzaj::Przegladanie);
                         widocznePrzyPotwierdzeniu =
                             WierszeZapytania(tr, QStringLiteral("select count(*) from ODCZYTY"))[0].toInt();
                         tr.commit();
                         std::optional<devsim::Odpowiedz> o = rej->odpowiedz(z);
                         return *o;
                     }});

    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(odczyty(1), (QStringList{"09 10:00:00/20/-200000", "09 10:05:00/26/-200000", "09 10:15:00/21/-200000"}));
    EXPECT_EQ(alarmy(1), (QStringList{"09 10:05:00/2/0/0/0", "09 10:15:00/0/0/1/0"}));
    EXPECT_EQ(widocznePrzyPotwierdzeniu, 3);
    zrzutWielkimiLiterami(QStringLiteral("QVDL_1.txt"), 1);
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 1);
    EXPECT_TRUE(rej->stan(QVDL).czujniki.at(1).rekordy.empty());
    EXPECT_GT(UstawieniaRejestracji().OstatniePytanieKabla.load(), 0);
    inna.zamknij();
}

TEST_F(Pobieranie, NieudaneZatwierdzenieZostawiaRekordyANastepnyPrzebiegZapisujeJeRaz) {
    // 34 records: two pages. The commit of the page that holds the last record fails while the
    // table BLOKADA has a row.
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        auto& c = r.czujniki[1];
        for (int i = 0; i < 34; ++i)
            c.rekordy.push_back(ModelRejestratory::RekordQVDL(2024, 6, 9, 10 + i / 60, i % 60, int16_t(100 + i), 0));
    });
    centralka(1, 0, QVDL);
    czujnik(1, 1, 0, 1, 1);
    sql(QStringLiteral("create exception BLOKADA_ZATWIERDZENIA 'blokada'"));
    sql(QStringLiteral("create table BLOKADA (X integer)"));
    sql(QStringLiteral("insert into BLOKADA values (1)"));
    sql(QStringLiteral("create trigger NIE_ZATWIERDZAJ on transaction commit as begin "
                       "if (exists(select 1 from BLOKADA) and exists(select 1 from ODCZYTY where NR_CZUJNIKA = 1 "
                       "and CZAS_ODCZYTU = '2024-06-09 10:33:00')) then exception BLOKADA_ZATWIERDZENIA; end"));

    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(QVDL).odczytyStron, 2);
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 0);
    EXPECT_EQ(rej->stan(QVDL).czujniki.at(1).rekordy.size(), 34u);
    EXPECT_EQ(ileOdczytow(1), 33) << "the first page was committed";
    EXPECT_EQ(UstawieniaRejestracji().OstatniePytanieKabla.load(), 0) << "no stamp: the next cycle tries again";

    sql(QStringLiteral("delete from BLOKADA"));
    odbior.lista.clear();
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 1);
    EXPECT_EQ(ileOdczytow(1), 34);
    EXPECT_EQ(odczyty(1).last(), QStringLiteral("09 10:33:00/13.3/-200000"));
    EXPECT_TRUE(rej->stan(QVDL).czujniki.at(1).rekordy.empty());
}

TEST_F(Pobieranie, ZaDuzoRekordowTylkoKomunikat) {
    UstawieniaRejestracji().MAXREJESTRACJI = 2;
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        r.czujniki[1].rekordy.assign(3, ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 0));
    });
    centralka(1, 0, QVDL);
    czujnik(1, 1, 0, 1, 1);
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(QVDL).odczytyStron, 0);
    ASSERT_EQ(statusy.size(), 1);
    EXPECT_EQ(statusy[0], QStringLiteral("k1 QVDL - odczyt automatyczny wstrzymany - za dużo rejestracji w centralce. "
                                         "Wykonaj odczyt ręczny"));
}

TEST_F(Pobieranie, QVSAObaCzujnikiPotemPotwierdzenie) {
    rej->dodaj(QVSA, RodzajRejestratora::QVSA);
    rej->zmien(QVSA, [](Rejestrator& r) {
        r.rekordy = {
            ModelRejestratory::RekordQVSA(2024, 6, 9, 10, 0, -180, 40, 70, 30),
            ModelRejestratory::RekordQVSA(2024, 6, 9, 10, 15, -150, 1200, 0, 0),  // evaporator without values
            ModelRejestratory::RekordQVSA(2024, 6, 9, 10, 30, 1200, 45, 120, 25),
        };
    });
    centralka(2, 3, QVSA);
    czujnik(3, 9, 0, 2, 1);
    czujnik(4, 9, 0, 2, 2);
    limity(3, 1, -20, -16, 1, 50, 80);
    limity(4, 1, 0, 10);
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    // A record whose values all have no meaning stores no reading.
    EXPECT_EQ(odczyty(3), (QStringList{"09 10:00:00/-18/70", "09 10:15:00/-15/-200000"}));
    EXPECT_EQ(odczyty(4), (QStringList{"09 10:00:00/4/3", "09 10:30:00/4.5/2.5"}));
    EXPECT_EQ(alarmy(3), (QStringList{"09 10:15:00/2/0/0/0", "09 10:30:00/1/0/0/0"}));
    // A temperature without meaning is state 1 while the switch is on.
    EXPECT_EQ(alarmy(4), (QStringList{"09 10:15:00/1/0/0/0", "09 10:30:00/0/0/0/0"}));
    zrzutWielkimiLiterami(QStringLiteral("QVSA_2.txt"), 1);
    EXPECT_EQ(rej->stan(QVSA).potwierdzenia, 1);
    EXPECT_TRUE(rej->stan(QVSA).rekordy.empty());
}

TEST_F(Pobieranie, FEROX0250ZastepujeOdczytyIPotwierdzaPoZapisie) {
    rej->dodaj(FEROX, RodzajRejestratora::FEROX02);
    rej->zmien(FEROX, [](Rejestrator& r) {
        for (int i = 0; i < 20; ++i)
            r.rekordy.push_back(ModelRejestratory::RekordFEROX02(6, 2024, 6, 9, 11, i, 30, int16_t(i * 10), -3000, 5));
        r.rekordy[3] = ModelRejestratory::RekordFEROX02(5, 2024, 6, 9, 11, 3, 0, 0, 0, 0);  // to skip
    });
    centralka(3, 5, FEROX);
    czujnik(5, 11, 0, 3, 1);
    czujnik(6, 11, 0, 3, 2);
    limity(5, 1, -100, 15);
    // A reading already stored at a record's time is replaced.
    sql(QStringLiteral("insert into ODCZYTY values (5, '2024-06-09 11:02:30', 99, 99)"));
    sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = 0 where NR_CZUJNIKA = 6"));
    UstawieniaRejestracji().COIleCzytacRejestracjeKabel = 15;
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    const QStringList o5 = odczyty(5);
    ASSERT_EQ(o5.size(), 19);
    EXPECT_EQ(o5[2], QStringLiteral("09 11:02:30/2/-400000"));
    EXPECT_EQ(odczyty(6), QStringList{}) << "channel 2 has no value";
    EXPECT_EQ(alarmy(5), (QStringList{"09 11:15:30/2/0/0/0"}));
    zrzutWielkimiLiterami(QStringLiteral("FEROX_3.txt"), 1);
    EXPECT_EQ(rej->stan(FEROX).potwierdzenia, 1);
}

TEST_F(Pobieranie, FEROX0250NieCzytaDopokiNieCzekaWiecejNizProg) {
    rej->dodaj(FEROX, RodzajRejestratora::FEROX02);
    rej->zmien(FEROX, [](Rejestrator& r) {
        r.rekordy.assign(15, ModelRejestratory::RekordFEROX02(4, 2024, 6, 9, 11, 0, 0, 10, 10, 10));
    });
    centralka(3, 5, FEROX);
    czujnik(5, 11, 0, 3, 1);
    UstawieniaRejestracji().COIleCzytacRejestracjeKabel = 15;
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(FEROX).odczytyStron, 0);
    rej->zmien(FEROX, [](Rejestrator& r) { r.rekordy.push_back(r.rekordy[0]); });
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(FEROX).odczytyStron, 1);
    EXPECT_EQ(rej->stan(FEROX).potwierdzenia, 1);
}

TEST_F(Pobieranie, FEROX70DrzwiIStanyKanalow) {
    rej->dodaj(FEROX70, RodzajRejestratora::FEROX70);
    rej->zmien(FEROX70, [](Rejestrator& r) {
        r.kanaly = {100, 0, 0};
        r.rekordy = {
            ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 0, 5, 300, 50, 0),
            ModelRejestratory::RekordFEROX70(3, 2024, 6, 9, 12, 1, 0, 0, 0, 0),  // not a sample record
            ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 2, 6, 100, 60, 0x41),  // door 1
        };
    });
    centralka(4, 10, FEROX70);
    czujnik(7, 20, 0, 4, 1);
    czujnik(8, 20, 0, 4, 2);
    limity(7, 1, 0, 25);
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(odczyty(7), (QStringList{"09 12:00:05/30/-400000", "09 12:02:06/10/-400000"}));
    EXPECT_EQ(odczyty(8), (QStringList{"09 12:00:05/5/-400000", "09 12:02:06/6/-400000"}));
    // Channel 1 above its limit, then the door event (each sensor's row with its own previous state)
    // at the time its state returns: both facts are kept, the return to normal a millisecond after the
    // door. Channel 2 never left its limits: its door row starts no alarm.
    const QString ms = QStringLiteral("dd hh:mm:ss.zzz");
    EXPECT_EQ(alarmy(7, ms),
              (QStringList{"09 12:00:05.000/2/0/0/0", "09 12:02:06.000/2/0/1/0", "09 12:02:06.001/0/0/0/0"}));
    EXPECT_EQ(alarmy(8, ms), (QStringList{"09 12:02:06.000/0/0/1/0"}));
    EXPECT_EQ(rej->stan(FEROX70).potwierdzenia, 1);
    EXPECT_GT(UstawieniaRejestracji().OstatniePytanieFEROX.load(), 0);

    // The same records downloaded again (an acknowledgement the regulator never got): every fact is
    // found stored and none is written twice.
    const QStringList przed7 = alarmy(7, ms), przed8 = alarmy(8, ms);
    rej->zmien(FEROX70, [](Rejestrator& r) {
        r.rekordy = {
            ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 0, 5, 300, 50, 0),
            ModelRejestratory::RekordFEROX70(3, 2024, 6, 9, 12, 1, 0, 0, 0, 0),
            ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 2, 6, 100, 60, 0x41),
        };
    });
    UstawieniaRejestracji().OstatniePytanieFEROX = 0;
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(FEROX70).potwierdzenia, 2);
    EXPECT_EQ(alarmy(7, ms), przed7);
    EXPECT_EQ(alarmy(8, ms), przed8);
}

// An alarm row the database refuses for another reason than its key fails its page: the regulator is
// not told, and the next download stores the records again.
TEST_F(Pobieranie, FEROX70OdrzuconyWierszAlarmuNieJestPotwierdzany) {
    rej->dodaj(FEROX70, RodzajRejestratora::FEROX70);
    rej->zmien(FEROX70, [](Rejestrator& r) {
        r.kanaly = {100, 0, 0};
        r.rekordy = {ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 12, 0, 5, 300, 50, 0)};
    });
    centralka(4, 10, FEROX70);
    czujnik(7, 20, 0, 4, 1);
    limity(7, 1, 0, 25);
    sql(QStringLiteral("create exception ODMOWA_ALARMU 'odmowa'"));
    sql(QStringLiteral("create table BLOKADA (X integer)"));
    sql(QStringLiteral("insert into BLOKADA values (1)"));
    sql(QStringLiteral("create trigger ODMOWA_WIERSZA for ALARMY before insert as begin "
                       "if (exists(select 1 from BLOKADA)) then exception ODMOWA_ALARMU; end"));
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(FEROX70).potwierdzenia, 0);
    EXPECT_EQ(rej->stan(FEROX70).rekordy.size(), 1u);
    EXPECT_EQ(UstawieniaRejestracji().OstatniePytanieFEROX.load(), 0);

    sql(QStringLiteral("delete from BLOKADA"));
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(FEROX70).potwierdzenia, 1);
    EXPECT_EQ(alarmy(7), (QStringList{"09 12:00:05/2/0/0/0"}));
}

// An analog module's second channel is stored under its partner sensor, whose previous state is its
// own: a partner stored in alarm that reads normal from the first record gets its return to normal.
TEST_F(Pobieranie, ModulAnalogowyPartnerWracaDoNormy) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        auto& c = r.czujniki[1];
        c.wartosc1 = 200;
        c.wartosc2 = 300;
        c.rekordy = {
            ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 300),
            ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 5, 210, 600),
        };
    });
    centralka(1, 0, QVDL);
    czujnik(11, 8, 0, 1, 1);
    czujnik(12, 8, 0, 1, 1);
    sql(QStringLiteral("update CZUJNIKI set NUMER_URZADZENIA = '2' where NR_CZUJNIKA = 11"));
    sql(QStringLiteral("update CZUJNIKI set NUMER_URZADZENIA = '1' where NR_CZUJNIKA = 12"));
    // The module's limits: the first channel 0..25, the second 0..50.
    limity(11, 1, 0, 25, 1, 0, 50);
    sql(QStringLiteral("insert into ALARMY values (12, '2024-06-09 09:00:00', 2, 0, 0, 0)"));
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(odczyty(11), (QStringList{"09 10:00:00/20/-200000", "09 10:05:00/21/-200000"}));
    EXPECT_EQ(odczyty(12), (QStringList{"09 10:00:00/30/-200000", "09 10:05:00/60/-200000"}));
    EXPECT_EQ(alarmy(12), (QStringList{"09 09:00:00/2/0/0/0", "09 10:00:00/0/0/0/0", "09 10:05:00/2/0/0/0"}));
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 1);
}

TEST_F(Pobieranie, KRDZapisujeWszystkieProbkiAAlarmyTylkoPoOstatnimStanie) {
    krd->dodaj(KRD);
    krd->zmien(KRD, [](RejestratorKRD& r) {
        ModelKRD::UstawBiezaca(r, 2, 21500);
        const QByteArray blok = BlokKRD(2024, 6, 9, 8, 0, 10, {200, 260, 270, 0x3F3F, 210});
        r.pamiec.replace(int(AdresBlokuKRD(2)), blok.size(), blok);
    });
    centralka(5, 4, KRD);
    czujnik(9, 10, 0, 5, 2);
    limity(9, 1, 0, 25);
    // The live intake wrote a reading at 08:20 and an alarm state at 08:15 already.
    sql(QStringLiteral("insert into ODCZYTY values (9, '2024-06-09 08:20:00', 27, -200000)"));
    sql(QStringLiteral("insert into ALARMY values (9, '2024-06-09 08:15:00', 2, 0, 0, 0)"));
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(odczyty(9), (QStringList{"09 08:00:00/20/-200000", "09 08:10:00/26/-200000", "09 08:20:00/27/-200000",
                                       "09 08:40:00/21/-200000"}));
    EXPECT_EQ(alarmy(9), (QStringList{"09 08:15:00/2/0/0/0", "09 08:40:00/0/0/0/0"}));
    EXPECT_EQ(krd->stan(KRD).odczytyBlokow, 1);
    // The recordings-access byte was set and cleared around the block.
    const auto z = krd->stan(KRD).zapisy;
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[1].second, QByteArray(1, '\0'));
    EXPECT_GT(UstawieniaRejestracji().OstatniePytanieKRD.load(), 0);
}

TEST_F(Pobieranie, BramaCzasowaRodzinyDoKoncaPrzebiegu) {
    rej->dodaj(QVDL, RodzajRejestratora::QVDL);
    rej->zmien(QVDL, [](Rejestrator& r) {
        r.czujniki[1].rekordy.assign(2, ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 0));
        r.czujniki[2].rekordy.assign(2, ModelRejestratory::RekordQVDL(2024, 6, 9, 10, 0, 200, 0));
    });
    centralka(1, 0, QVDL);
    czujnik(1, 1, 0, 1, 1);
    czujnik(2, 1, 0, 1, 2);
    // Both channels download in the run; the stamp set at its end closes the next 15 minutes.
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 2);
    rej->zmien(QVDL, [](Rejestrator& r) {
        r.czujniki[1].rekordy.assign(2, ModelRejestratory::RekordQVDL(2024, 6, 9, 11, 0, 200, 0));
    });
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 2);
    Zegar::ustaw(teraz.addSecs(15 * 60));
    ASSERT_TRUE(przebieg(true, 1, 0, 120000));
    EXPECT_EQ(rej->stan(QVDL).potwierdzenia, 3);
}

}  // namespace
