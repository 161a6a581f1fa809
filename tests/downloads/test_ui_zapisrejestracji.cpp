// What the record downloads of every family keep and report when the database or the dump file
// refuses part of them, against the device simulator and a real database: the device is acknowledged
// (or its counters moved) only for what the database holds, the window's result names the failure
// with the readings newly stored, the next download stores what was left out once, and the other
// reader (the polling thread, or the window) finds every fact stored and writes none twice.

#include "bezprzerwrejestracji.h"
#include "czasodpowiedzi.h"
#include "srodowiskookien.h"
#include "stanowiskoprzepytywania.h"

#include "czekanie.h"
#include "flagiodczytu.h"
#include "fodczytqvdl.h"
#include "komendykrd.h"
#include "komunikaty.h"
#include "modelkrd.h"
#include "modelrejestratory.h"
#include "modelzq.h"
#include "odczytyrejestratorow.h"
#include "pamiecsektorow.h"
#include "rejestracjeprzewodowe.h"
#include "rekordysieciowe.h"
#include "rekordytestowe.h"
#include "stronywatku.h"
#include "wierszebazy.h"
#include "zapisystron.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

using devsim::ModelRejestratory;
using devsim::Rejestrator;
using devsim::RodzajRejestratora;

namespace {

enum class Rodzina { FEROX02, FEROX70, QVDL, QVSA, KRD, ZQ, Omnibloc };

struct OpisRodziny {
    const char* nazwa;
    int typCentralki, adres, typCzujnika;
    const char* plik;  // the dump file of controller 1
    bool potwierdza;   // the device is told its records were taken
};

const OpisRodziny& Opis(Rodzina r) {
    static const OpisRodziny opisy[] = {
        {"FEROX-02", 5, 22, 11, "FEROX_1.txt", true},  {"FEROX-70", 10, 23, 20, "FEROX70_1.txt", true},
        {"QVDL", 0, 20, 1, "QVDL_1.txt", true},         {"QVSA", 3, 21, 9, "QVSA_1.txt", true},
        {"KRD", 4, 24, 10, "KRD_1.txt", false},        {"ZQ", 6, 3, 12, "ZQ_1.txt", false},
        {"Omnibloc", 12, 9, 24, "OMNIBLOC_1.txt", false},
    };
    return opisy[int(r)];
}

const QDateTime osma(QDate(2024, 6, 9), QTime(8, 0));
// Sensor 1 over four minutes, limits 0..25: above them at 08:01 and 08:02, back at 08:03.
const int Wartosci[] = {200, 300, 310, 220};
constexpr int NumerSeryjny = 0x1234;

// What a complete download stores: the readings (sensor/time/value) and the alarm rows
// (sensor/time/state/humidity state/door). A FEROX-70 regulator's door opens at 08:02, during channel
// 1's excursion; channel 2 (sensor 2) stays inside its limits: the door rows carry each sensor's own
// state and start or end nothing.
QStringList WszystkieOdczyty(Rodzina r) {
    QStringList w{"1/08:00/20", "1/08:01/30", "1/08:02/31", "1/08:03/22"};
    if (r == Rodzina::FEROX70) w << QStringList{"2/08:00/5", "2/08:01/5", "2/08:02/5", "2/08:03/5"};
    return w;
}
QStringList WszystkieAlarmy(Rodzina r) {
    if (r == Rodzina::FEROX70)
        return {"1/08:01:00.000/2/0/0", "1/08:02:00.000/2/0/1", "1/08:03:00.000/0/0/0", "2/08:02:00.000/0/0/1"};
    return {"1/08:01:00.000/2/0/0", "1/08:03:00.000/0/0/0"};
}
QStringList Bez(QStringList wszystkie, const QStringList& brak) {
    if (brak == QStringList{"*"}) return {};
    for (const QString& b : brak) wszystkie.removeAll(b);
    return wszystkie;
}

const QString NieZapisano = QStringLiteral("Nie udało się zapisać rejestracji w bazie danych.");
const QString NieDopisano = QStringLiteral("Nie udało się dopisać rejestracji do pliku w folderze \"data\".");
const QString ZostalyWCentralce =
    QStringLiteral("Rejestracje, których odczytu nie potwierdzono, zostały w centralce.");
QString Zapisano(int n) { return QStringLiteral("\r\nZapisano w bazie rejestracji: %1. ").arg(n); }

// One row, or a commit, the database refuses: what the window's download keeps and says.
struct Odmowa {
    Rodzina rodzina;
    int zapisane;                  // readings the window reports stored, as the table holds them
    QStringList brakOdczytow;      // left out of the readings of a complete download ("*": all)
    QStringList brakAlarmow;       // left out of its alarm rows ("*": all)
};

class ZapisRejestracji : public StanowiskoPrzepytywania {
protected:
    void SetUp() override {
        StanowiskoPrzepytywania::SetUp();
        QDir(sciezka(".")).mkpath("data");  // the dump files' folder, as an installation has it
        Ustawienia().timeoutStand = CzasOdpowiedzi();
        krd = std::make_shared<devsim::ModelKRD>();
        rej = std::make_shared<ModelRejestratory>();
        zq = std::make_shared<devsim::ModelZQ>();
        pamiec = std::make_shared<devsim::PamiecSektorow>();
        rejestrator = std::make_shared<devsim::ModelOmnibloc>(Opis(Rodzina::Omnibloc).adres, pamiec);
        sim.ustawModel(std::make_shared<devsim::ModelZlozony>(
            std::vector<std::shared_ptr<devsim::Model>>{krd, rej, zq, rejestrator}));
        PrzerwaProbkiStron() = 0;
        UstawieniaStron().przerwaWymianyMs = 0;
        UstawieniaRejestracji().COIleCzytacRejestracjeKabel = 0;
        AutomatycznyOdczytRejestracji = true;
        UstawHakOkien([this](RodzajOkna, const QString&, const QString& tekst) {
            komunikaty << tekst;
            return OdpowiedzTak;
        });
        // Refusals the database makes when told to: a reading or an alarm row of a sensor at a time, the
        // delete of a reading, or the commit of a transaction that holds a reading of a sensor at a time.
        sql(QStringLiteral("create exception ODMOWA 'odmowa zapisu'"));
        sql(QStringLiteral("create table ODMOWY (CO varchar(10), NR integer, CZAS timestamp)"));
        sql(QStringLiteral("create trigger ODMOWA_ODCZYTU for ODCZYTY before insert as begin if (exists(select 1 "
                           "from ODMOWY where CO = 'ODCZYT' and NR = new.NR_CZUJNIKA and CZAS = new.CZAS_ODCZYTU)) "
                           "then exception ODMOWA; end"));
        sql(QStringLiteral("create trigger ODMOWA_ALARMU for ALARMY before insert as begin if (exists(select 1 "
                           "from ODMOWY where CO = 'ALARM' and NR = new.NR_CZUJNIKA and CZAS = new.CZAS_ALARMU)) "
                           "then exception ODMOWA; end"));
        sql(QStringLiteral("create trigger ODMOWA_USUNIECIA for ODCZYTY before delete as begin if (exists(select 1 "
                           "from ODMOWY where CO = 'USUNIECIE' and NR = old.NR_CZUJNIKA and CZAS = old.CZAS_ODCZYTU)) "
                           "then exception ODMOWA; end"));
        sql(QStringLiteral("create trigger ODMOWA_ZATWIERDZENIA on transaction commit as begin if (exists(select 1 "
                           "from ODMOWY o join ODCZYTY d on d.NR_CZUJNIKA = o.NR and d.CZAS_ODCZYTU = o.CZAS where "
                           "o.CO = 'COMMIT')) then exception ODMOWA; end"));
    }
    void TearDown() override {
        UstawHakOkien(nullptr);
        PrzerwaProbkiStron() = 10;
        UstawieniaStron().przerwaWymianyMs = 100;
        UstawieniaRejestracji().COIleCzytacRejestracjeKabel = 15;
        kom->ZamknijPortKRD();
        StanowiskoPrzepytywania::TearDown();
    }

    // Controller 1 of the family with its sensors (limits 0..25) and the four minutes of records in
    // the device; the tables of an earlier case emptied.
    void przygotuj(Rodzina r) {
        for (const char* t : {"ODCZYTY", "ALARMY", "STRONY", "DRZWI_RADIO", "ODMOWY", "CZUJNIKI", "CENTRALKI"})
            sql(QStringLiteral("delete from %1").arg(t));
        QFile::remove(sciezka("RaportSystem.txt"));
        komunikaty.clear();
        const OpisRodziny& o = Opis(r);
        centralka(1, o.typCentralki, o.adres, 1, r == Rodzina::Omnibloc ? 40 : 0);
        const int wCentr = r == Rodzina::Omnibloc ? 5 : 1;
        czujnik(1, o.typCzujnika, 0, 1, wCentr);
        if (r == Rodzina::FEROX70) czujnik(2, o.typCzujnika, 0, 1, 2);
        sql(QStringLiteral("update CZUJNIKI set ALARM_T_AKTYWNY = 1, ALARM_T_MIN = 0, ALARM_T_MAX = 25, "
                           "NUMER_SERYJNY = '%1'").arg(NumerSeryjny));
        const auto minuta = [](int m) { return osma.addSecs(60 * m); };
        switch (r) {
        case Rodzina::FEROX02:
            rej->dodaj(o.adres, RodzajRejestratora::FEROX02);
            rej->zmien(o.adres, [](Rejestrator& d) {
                for (int m = 0; m < 4; ++m)
                    d.rekordy.push_back(ModelRejestratory::RekordFEROX02(4, 2024, 6, 9, 8, m, 0, int16_t(Wartosci[m]),
                                                                         -3000, -3000));
            });
            break;
        case Rodzina::FEROX70:
            rej->dodaj(o.adres, RodzajRejestratora::FEROX70);
            rej->zmien(o.adres, [](Rejestrator& d) {
                for (int m = 0; m < 4; ++m)
                    d.rekordy.push_back(ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 8, m, 0, int16_t(Wartosci[m]),
                                                                         50, m == 2 ? 0x41 : 0));
            });
            break;
        case Rodzina::QVDL:
            rej->dodaj(o.adres, RodzajRejestratora::QVDL);
            rej->zmien(o.adres, [](Rejestrator& d) {
                d.czujniki[1].wartosc1 = 215;
                for (int m = 0; m < 4; ++m)
                    d.czujniki[1].rekordy.push_back(
                        ModelRejestratory::RekordQVDL(2024, 6, 9, 8, m, int16_t(Wartosci[m]), 0));
            });
            break;
        case Rodzina::QVSA:
            rej->dodaj(o.adres, RodzajRejestratora::QVSA);
            rej->zmien(o.adres, [](Rejestrator& d) {
                for (int m = 0; m < 4; ++m)
                    d.rekordy.push_back(
                        ModelRejestratory::RekordQVSA(2024, 6, 9, 8, m, int16_t(Wartosci[m]), 1200, 0, 0));
            });
            break;
        case Rodzina::KRD:
            krd->dodaj(o.adres);
            krd->zmien(o.adres, [](devsim::RejestratorKRD& d) {
                devsim::ModelKRD::UstawBiezaca(d, 1, 21500);
                const QByteArray blok = BlokKRD(2024, 6, 9, 8, 0, 1, {Wartosci[0], Wartosci[1], Wartosci[2], Wartosci[3]});
                d.pamiec.replace(int(AdresBlokuKRD(1)), blok.size(), blok);
            });
            break;
        case Rodzina::ZQ: {
            // Pages 10 and 11 of two minutes each; the recorder fills page 12. The alarm bits ride on
            // the channel byte.
            devsim::StanZQ s;
            s.nrSeryjny = 1000;
            s.strona = 12;
            s.probka = 1;
            s.strony[10] = StronaRejestratora(2, minuta(0), 1, {{1, Wartosci[0]}, {0x81, Wartosci[1]}});
            s.strony[11] = StronaRejestratora(2, minuta(2), 1, {{0x81, Wartosci[2]}, {1, Wartosci[3]}});
            s.strony[12] = StronaRejestratora(2, minuta(4), 1, {});
            zq->dodaj(o.adres, s);
            sql(QStringLiteral("update CZUJNIKI set NR_STRONY = 10, AKTUALNA_STRONA = 10"));
            break;
        }
        case Rodzina::Omnibloc: {
            // Records 100 to 103, read one by one.
            std::vector<QByteArray> rekordy;
            for (int m = 0; m < 4; ++m) rekordy.push_back(ProbkaSieciowa(minuta(m), 10, NumerSeryjny, Wartosci[m]));
            rejestrator->zmien([](devsim::StanOmnibloc& s) {
                s.wersja = 42;
                s.numerRejestracji = 104;
                s.przewodowe[4] = devsim::CzujnikPrzewodowyOmnibloc{};
            });
            devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 100, rekordy);
            sql(QStringLiteral("update CZUJNIKI set NR_STRONY = 100, AKTUALNA_STRONA = 100"));
            break;
        }
        }
    }

    // The window's download of controller 1, as its button starts it; the boxes it showed.
    QStringList pobierzOknem(Rodzina r) {
        komunikaty.clear();
        TFOdczytQVDL okno({1}, false, false, polaczenie(QStringLiteral("DATAnew.gdb")));
        okno.UstawTyp(Opis(r).typCentralki);
        okno.show();
        okno.ButtonStart->click();
        EXPECT_TRUE(czekajAz([&] { return !okno.pracuje(); }, 120000, 10));
        return komunikaty;
    }
    // The polling thread's downloads in cycles after the first one since start-up (a ZQ recorder gives
    // one completed page a cycle).
    void pobierzWatkiem(int cykli = 1) {
        for (int i = 0; i < cykli; ++i) {
            stan.PierwszyOdczytPoUrucomieniu = false;
            auto& u = UstawieniaRejestracji();
            u.OstatniePytanieKabla = 0;
            u.OstatniePytanieQVSA = 0;
            u.OstatniePytanieKRD = 0;
            u.OstatniePytanieFEROX = 0;
            odbior.lista.clear();
            ASSERT_TRUE(przebieg(true, 1, 0, 120000));
        }
    }
    void odmowa(const char* co, int minuta) {
        sql(QStringLiteral("insert into ODMOWY values ('%1', 1, '%2')")
                .arg(QLatin1String(co), osma.addSecs(60 * minuta).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    }

    QStringList wiersze(const QString& zapytanie, const QString& format) {
        TransakcjaBazy tr(baza, TransakcjaBazy::Rodzaj::Przegladanie);
        QStringList w = WierszeZapytania(tr, zapytanie, format);
        tr.commit();
        return w;
    }
    QStringList odczyty() {
        return wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ODCZYTU, TEMP from ODCZYTY order by 1, 2"),
                       QStringLiteral("hh:mm"));
    }
    QStringList alarmy() {
        return wiersze(QStringLiteral("select NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, DRZWI from ALARMY "
                                      "order by 1, 2"),
                       QStringLiteral("hh:mm:ss.zzz"));
    }
    QStringList liczniki() {
        return wiersze(QStringLiteral("select distinct NR_STRONY, AKTUALNA_STRONA from CZUJNIKI"), QString());
    }
    QString raportSystemu() {
        QFile f(sciezka("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Records still waiting in the device (wired record controllers).
    size_t czekajace(Rodzina r) {
        const Rejestrator d = rej->stan(Opis(r).adres);
        return r == Rodzina::QVDL ? d.czujniki.at(1).rekordy.size() : d.rekordy.size();
    }
    // The first download meets the refusal of co at the minute: the window names the database with the
    // readings stored, the device keeps its records (or the counters stay). With the refusal lifted
    // the next download stores what was left out, once; where the device is told, its answer to that
    // never comes, and the window counts only the readings new to the table. Then the polling thread
    // downloads the same records and finds every fact stored.
    void sprawdzOdmowe(const char* co, int minuta, const std::vector<Odmowa>& przypadki);
    void bezOdpowiedziNaPotwierdzenie(Rodzina r, bool bez) {
        rej->zmien(Opis(r).adres, [bez](Rejestrator& d) { d.potwierdzeniaBezOdpowiedzi = bez ? 1000 : 0; });
    }

    BezPrzerwRejestracji bezPrzerw;
    std::shared_ptr<devsim::ModelKRD> krd;
    std::shared_ptr<ModelRejestratory> rej;
    std::shared_ptr<devsim::ModelZQ> zq;
    std::shared_ptr<devsim::PamiecSektorow> pamiec;
    std::shared_ptr<devsim::ModelOmnibloc> rejestrator;
    QStringList komunikaty;
};

// ---- a refusal of the database ----------------------------------------------------------------------

void ZapisRejestracji::sprawdzOdmowe(const char* co, int minuta, const std::vector<Odmowa>& przypadki) {
    for (const Odmowa& p : przypadki) {
        const OpisRodziny& o = Opis(p.rodzina);
        SCOPED_TRACE(o.nazwa);
        przygotuj(p.rodzina);
        odmowa(co, minuta);
        const QStringList licznikiPrzed = liczniki();

        EXPECT_EQ(pobierzOknem(p.rodzina),
                  QStringList{NieZapisano + Zapisano(p.zapisane) + ZostalyWCentralce});
        EXPECT_EQ(odczyty(), Bez(WszystkieOdczyty(p.rodzina), p.brakOdczytow));
        EXPECT_EQ(odczyty().size(), p.zapisane) << "the count is what the table holds";
        EXPECT_EQ(alarmy(), Bez(WszystkieAlarmy(p.rodzina), p.brakAlarmow));
        EXPECT_EQ(liczniki(), licznikiPrzed);
        if (o.potwierdza) {
            EXPECT_EQ(rej->stan(o.adres).potwierdzenia, 0);
            EXPECT_EQ(czekajace(p.rodzina), 4u);
        }

        sql(QStringLiteral("delete from ODMOWY"));
        const int nowe = int(WszystkieOdczyty(p.rodzina).size()) - p.zapisane;
        if (o.potwierdza) {
            bezOdpowiedziNaPotwierdzenie(p.rodzina, true);
            EXPECT_EQ(pobierzOknem(p.rodzina),
                      QStringList{QStringLiteral("UWAGA! Brak komunkacji z centralką") +
                                  (nowe > 0 ? Zapisano(nowe) + ZostalyWCentralce : QString())});
            EXPECT_GT(rej->stan(o.adres).nieodpowiedziane, 0);
            EXPECT_EQ(czekajace(p.rodzina), 4u);
            bezOdpowiedziNaPotwierdzenie(p.rodzina, false);
        } else {
            // A ZQ download ends without a message.
            EXPECT_EQ(pobierzOknem(p.rodzina),
                      p.rodzina == Rodzina::ZQ ? QStringList{} : QStringList{"Rejestracje zostały pobrane"});
        }
        EXPECT_EQ(odczyty(), WszystkieOdczyty(p.rodzina));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(p.rodzina));
        if (p.rodzina == Rodzina::Omnibloc) EXPECT_EQ(liczniki(), QStringList{"103/104"});
        if (p.rodzina == Rodzina::ZQ) EXPECT_EQ(liczniki(), QStringList{"10/10"}) << "the window leaves them";

        // The polling thread downloads the same records: nothing is written twice.
        pobierzWatkiem(p.rodzina == Rodzina::ZQ ? 2 : 1);
        EXPECT_EQ(odczyty(), WszystkieOdczyty(p.rodzina));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(p.rodzina));
        if (o.potwierdza) {
            EXPECT_EQ(rej->stan(o.adres).zwolnione, std::vector<int>{4});
            EXPECT_EQ(czekajace(p.rodzina), 0u);
        }
        if (p.rodzina == Rodzina::ZQ) EXPECT_EQ(liczniki(), QStringList{"12/12"});
        EXPECT_FALSE(raportSystemu().contains(QStringLiteral("nie zapisan"))) << raportSystemu().toStdString();
    }
}

// The out-of-limit reading at 08:02. The wired record families keep the rest of the page; a ZQ page
// and an Omnibloc record go in whole or not at all.
TEST_F(ZapisRejestracji, OdrzuconyOdczyt) {
    const QStringList odczyt{"1/08:02/31"};
    sprawdzOdmowe("ODCZYT", 2,
                  {
                      {Rodzina::FEROX02, 3, odczyt, {}},
                      {Rodzina::FEROX70, 7, odczyt, {}},
                      {Rodzina::QVDL, 3, odczyt, {}},
                      {Rodzina::QVSA, 3, odczyt, {}},
                      {Rodzina::KRD, 3, odczyt, {}},
                      {Rodzina::ZQ, 2, {"1/08:02/31", "1/08:03/22"}, {"1/08:03:00.000/0/0/0"}},
                      {Rodzina::Omnibloc, 3, odczyt, {}},
                  });
}

// The return to normal at 08:03.
TEST_F(ZapisRejestracji, OdrzuconyWierszAlarmu) {
    const QStringList alarm{"1/08:03:00.000/0/0/0"};
    sprawdzOdmowe("ALARM", 3,
                  {
                      {Rodzina::FEROX02, 4, {}, alarm},
                      {Rodzina::FEROX70, 8, {}, alarm},
                      {Rodzina::QVDL, 4, {}, alarm},
                      {Rodzina::QVSA, 4, {}, alarm},
                      {Rodzina::KRD, 4, {}, alarm},
                      {Rodzina::ZQ, 2, {"1/08:02/31", "1/08:03/22"}, alarm},
                      {Rodzina::Omnibloc, 3, {"1/08:03/22"}, alarm},
                  });
}

// The start of the excursion at 08:01, a row before the block's or page's newest alarm row (the
// return at 08:03), which the first download stores: the next download stores the start, once.
TEST_F(ZapisRejestracji, OdrzuconyPoczatekAlarmuPrzedNowszym) {
    const QStringList alarm{"1/08:01:00.000/2/0/0"};
    sprawdzOdmowe("ALARM", 1,
                  {
                      {Rodzina::FEROX02, 4, {}, alarm},
                      {Rodzina::FEROX70, 8, {}, alarm},
                      {Rodzina::QVDL, 4, {}, alarm},
                      {Rodzina::QVSA, 4, {}, alarm},
                      {Rodzina::KRD, 4, {}, alarm},
                  });
}

// The commit of what holds the reading at 08:03: the wired record families' one page, ZQ page 11,
// Omnibloc record 103.
TEST_F(ZapisRejestracji, NieudaneZatwierdzenie) {
    sprawdzOdmowe("COMMIT", 3,
                  {
                      {Rodzina::FEROX02, 0, {"*"}, {"*"}},
                      {Rodzina::FEROX70, 0, {"*"}, {"*"}},
                      {Rodzina::QVDL, 0, {"*"}, {"*"}},
                      {Rodzina::QVSA, 0, {"*"}, {"*"}},
                      {Rodzina::KRD, 0, {"*"}, {"*"}},
                      {Rodzina::ZQ, 2, {"1/08:02/31", "1/08:03/22"}, {"1/08:03:00.000/0/0/0"}},
                      {Rodzina::Omnibloc, 3, {"1/08:03/22"}, {"1/08:03:00.000/0/0/0"}},
                  });
}

}  // namespace

namespace {

// ---- the other reader ---------------------------------------------------------------------------------

// The polling thread downloads first and the device never answers its acknowledgement (a KRD recorder
// is never told): the window downloads the same records, finds every fact stored, writes none twice
// and is acknowledged for all of them.
TEST_F(ZapisRejestracji, OknoPoPobraniuWatkuBezPotwierdzenia) {
    for (Rodzina r : {Rodzina::FEROX02, Rodzina::FEROX70, Rodzina::QVDL, Rodzina::QVSA, Rodzina::KRD}) {
        const OpisRodziny& o = Opis(r);
        SCOPED_TRACE(o.nazwa);
        przygotuj(r);
        if (o.potwierdza) bezOdpowiedziNaPotwierdzenie(r, true);
        pobierzWatkiem();
        EXPECT_EQ(odczyty(), WszystkieOdczyty(r));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(r));
        if (o.potwierdza) {
            EXPECT_GT(rej->stan(o.adres).nieodpowiedziane, 0);
            EXPECT_EQ(czekajace(r), 4u);
            bezOdpowiedziNaPotwierdzenie(r, false);
        }

        EXPECT_EQ(pobierzOknem(r), QStringList{"Rejestracje zostały pobrane"});
        EXPECT_EQ(odczyty(), WszystkieOdczyty(r));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(r));
        if (o.potwierdza) EXPECT_EQ(rej->stan(o.adres).zwolnione, std::vector<int>{4});
    }
}

// A FEROX regulator's records downloaded again replace the readings stored at their times. When the
// old reading cannot be deleted it stays, no second one is written beside it, and nothing is
// acknowledged; replaced readings are not counted as stored.
TEST_F(ZapisRejestracji, ZastapienieOdczytuFEROXBezUsuniecia) {
    for (Rodzina r : {Rodzina::FEROX02, Rodzina::FEROX70}) {
        const OpisRodziny& o = Opis(r);
        SCOPED_TRACE(o.nazwa);
        przygotuj(r);
        bezOdpowiedziNaPotwierdzenie(r, true);
        pobierzWatkiem();
        bezOdpowiedziNaPotwierdzenie(r, false);
        odmowa("USUNIECIE", 2);
        EXPECT_EQ(pobierzOknem(r), QStringList{NieZapisano + Zapisano(0) + ZostalyWCentralce});
        EXPECT_EQ(odczyty(), WszystkieOdczyty(r));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(r));
        EXPECT_EQ(rej->stan(o.adres).potwierdzenia, 0);
        EXPECT_EQ(czekajace(r), 4u);

        sql(QStringLiteral("delete from ODMOWY"));
        EXPECT_EQ(pobierzOknem(r), QStringList{"Rejestracje zostały pobrane"});
        EXPECT_EQ(odczyty(), WszystkieOdczyty(r));
        EXPECT_EQ(rej->stan(o.adres).zwolnione, std::vector<int>{4});
    }
}

// ---- the dump file ------------------------------------------------------------------------------------

// The family's dump file cannot take a line (its name is a folder's). Where neither the rows nor the
// counters come from it, the download goes on and is acknowledged, and the window says the file missed
// pages; an Omnibloc or ZQ download stops there. With a refused reading as well, both are named.
TEST_F(ZapisRejestracji, NiedopisanyPlikDanychOkno) {
    const QString pobrane = QStringLiteral("Rejestracje zostały pobrane.");
    const QString stoja = QStringLiteral("Liczniki rejestratora nie zostały przesunięte.");
    struct {
        Rodzina rodzina;
        bool odmowaOdczytu;  // the reading at 08:02 refused too
        QString komunikat;
        QStringList brakOdczytow, brakAlarmow;
    } const przypadki[] = {
        {Rodzina::FEROX02, false, NieDopisano + Zapisano(4) + pobrane, {}, {}},
        {Rodzina::FEROX70, false, NieDopisano + Zapisano(8) + pobrane, {}, {}},
        {Rodzina::QVDL, false, NieDopisano + Zapisano(4) + pobrane, {}, {}},
        {Rodzina::QVSA, false, NieDopisano + Zapisano(4) + pobrane, {}, {}},
        {Rodzina::KRD, false, NieDopisano + Zapisano(4) + pobrane, {}, {}},
        // Page 10 is stored before it goes to the file.
        {Rodzina::ZQ, false, NieDopisano + Zapisano(2) + stoja, {"1/08:02/31", "1/08:03/22"},
         {"1/08:03:00.000/0/0/0"}},
        // The records are stored from the file.
        {Rodzina::Omnibloc, false, NieDopisano + Zapisano(0) + stoja, {"*"}, {"*"}},
        {Rodzina::FEROX70, true, NieZapisano + QStringLiteral("\r\n") + NieDopisano + Zapisano(7) + ZostalyWCentralce,
         {"1/08:02/31"}, {}},
    };
    for (const auto& p : przypadki) {
        const OpisRodziny& o = Opis(p.rodzina);
        SCOPED_TRACE(o.nazwa);
        przygotuj(p.rodzina);
        if (p.odmowaOdczytu) odmowa("ODCZYT", 2);
        const QStringList licznikiPrzed = liczniki();
        const QString plik = sciezka(QStringLiteral("data/") + QLatin1String(o.plik));
        QFile::remove(plik);
        ASSERT_TRUE(QDir().mkpath(plik));
        EXPECT_EQ(pobierzOknem(p.rodzina), QStringList{p.komunikat});
        EXPECT_EQ(odczyty(), Bez(WszystkieOdczyty(p.rodzina), p.brakOdczytow));
        EXPECT_EQ(alarmy(), Bez(WszystkieAlarmy(p.rodzina), p.brakAlarmow));
        EXPECT_EQ(liczniki(), licznikiPrzed);
        if (o.potwierdza)
            EXPECT_EQ(rej->stan(o.adres).zwolnione, p.odmowaOdczytu ? std::vector<int>{} : std::vector<int>{4});
        QDir(plik).removeRecursively();
    }
}

// ---- the polling thread ---------------------------------------------------------------------------------

// The polling thread meets a refused reading (the out-of-limit one at 08:02): nothing of it is
// acknowledged (a ZQ recorder's counters stop before its page) and the system log names the database;
// the next cycle stores it once. A dump file that cannot take a line is logged, and the download goes
// on and is acknowledged.
TEST_F(ZapisRejestracji, WatekOdrzuconyOdczytINiedopisanyPlik) {
    for (Rodzina r : {Rodzina::FEROX02, Rodzina::FEROX70, Rodzina::QVDL, Rodzina::QVSA, Rodzina::KRD, Rodzina::ZQ}) {
        const OpisRodziny& o = Opis(r);
        SCOPED_TRACE(o.nazwa);
        const int cykli = r == Rodzina::ZQ ? 2 : 1;
        przygotuj(r);
        odmowa("ODCZYT", 2);
        pobierzWatkiem(cykli);
        const QStringList odczyt{"1/08:02/31"};
        EXPECT_EQ(odczyty(), Bez(WszystkieOdczyty(r), r == Rodzina::ZQ ? QStringList{"1/08:02/31", "1/08:03/22"} : odczyt));
        if (o.potwierdza) {
            EXPECT_EQ(rej->stan(o.adres).potwierdzenia, 0);
            EXPECT_EQ(czekajace(r), 4u);
        }
        if (r == Rodzina::ZQ) EXPECT_EQ(liczniki(), QStringList{"11/12"}) << "page 10 stored, page 11 not";
        const QString raport = raportSystemu();
        EXPECT_TRUE(raport.contains(QStringLiteral("k1 nie zapisan")) && raport.contains(QStringLiteral("odmowa zapisu")))
            << raport.toStdString();

        sql(QStringLiteral("delete from ODMOWY"));
        pobierzWatkiem();
        EXPECT_EQ(odczyty(), WszystkieOdczyty(r));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(r));
        if (o.potwierdza) EXPECT_EQ(rej->stan(o.adres).zwolnione, std::vector<int>{4});
        if (r == Rodzina::ZQ) EXPECT_EQ(liczniki(), QStringList{"12/12"});

        przygotuj(r);
        const QString plik = sciezka(QStringLiteral("data/") + QLatin1String(o.plik));
        QFile::remove(plik);
        ASSERT_TRUE(QDir().mkpath(plik));
        pobierzWatkiem(cykli);
        EXPECT_EQ(odczyty(), WszystkieOdczyty(r));
        EXPECT_EQ(alarmy(), WszystkieAlarmy(r));
        if (o.potwierdza) EXPECT_EQ(rej->stan(o.adres).zwolnione, std::vector<int>{4});
        if (r == Rodzina::ZQ) EXPECT_EQ(liczniki(), QStringList{"12/12"});
        EXPECT_TRUE(raportSystemu().contains(QStringLiteral("data/") + QLatin1String(o.plik))) << raportSystemu().toStdString();
        QDir(plik).removeRecursively();
    }
}

}  // namespace

namespace {

// ---- FEROX-70 door rows ---------------------------------------------------------------------------------

// A door opens at 08:01 while channel 1 is above its limits and channel 2 inside them. Either reader
// writes each sensor's door row with that sensor's own state: a later download still above the limits
// starts no new alarm, and channel 2 gets none. Door rows an earlier version stored (state 0 from the
// window, channel 1's state from the polling thread) are the same fact and are not written again.
// (Read as a previous state, such an earlier row still gives the state it carries.)
TEST_F(ZapisRejestracji, DrzwiFEROX70NieZmieniajaStanuKanalu) {
    const QStringList poPierwszym{"1/08:00:00.000/2/0/0", "1/08:01:00.000/2/0/1", "2/08:01:00.000/0/0/1"};
    struct {
        const char* opis;
        bool oknem;
        QStringList zapisanePrzed;  // the rows of the same records an earlier version stored
    } const przypadki[] = {
        {"okno", true, {}},
        {"watek", false, {}},
        {"okno po wierszach okna", true, {"1/08:00:00.000/2/0/0", "1/08:01:00.000/0/0/1", "2/08:01:00.000/0/0/1"}},
        {"watek po wierszach watku", false, {"1/08:00:00.000/2/0/0", "1/08:01:00.000/2/0/1", "2/08:01:00.000/2/0/1"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        przygotuj(Rodzina::FEROX70);
        const int adres = Opis(Rodzina::FEROX70).adres;
        rej->zmien(adres, [](Rejestrator& d) {
            d.rekordy = {ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 8, 0, 0, 300, 50, 0),
                         ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 8, 1, 0, 310, 50, 0x41)};
        });
        for (const QString& w : p.zapisanePrzed) {
            const QStringList pola = w.split('/');
            sql(QStringLiteral("insert into ALARMY (NR_CZUJNIKA, CZAS_ALARMU, TEMP, WILGOTNOSC, DRZWI, TRANSMISJA) "
                               "values (%1, '2024-06-09 %2', %3, %4, %5, 0)")
                    .arg(pola[0], pola[1], pola[2], pola[3], pola[4]));
        }
        const QStringList przed = alarmy();
        const auto pobierz = [&] {
            if (p.oknem)
                EXPECT_EQ(pobierzOknem(Rodzina::FEROX70), QStringList{"Rejestracje zostały pobrane"});
            else
                pobierzWatkiem();
        };
        pobierz();
        EXPECT_EQ(alarmy(), p.zapisanePrzed.isEmpty() ? poPierwszym : przed);

        if (!p.zapisanePrzed.isEmpty()) continue;
        // Still above the limits at 08:05: the alarm that started at 08:00 goes on, no row.
        rej->zmien(adres, [](Rejestrator& d) {
            d.rekordy = {ModelRejestratory::RekordFEROX70(4, 2024, 6, 9, 8, 5, 0, 320, 50, 0)};
        });
        pobierz();
        EXPECT_EQ(alarmy(), poPierwszym);
    }
}

}  // namespace
