// The assembled program with a networked recorder answering over UDP in a private network namespace:
// the scheduler's polling thread downloads the recorder's records and the tile of its sensor shows
// the download's progress (the thread's hand-over to the main window, no hook of the test's own).

#include "przestrzensieci.h"
#include "stanowiskoprogramu.h"

#include "dmbazy.h"
#include "flagiodczytu.h"
#include "komunikacjaudp.h"
#include "oknopodglad2.h"
#include "rekordysieciowe.h"
#include "rejestratorudp.h"
#include "rekordytestowe.h"
#include "stronywatku.h"
#include "symulatorudp.h"
#include "ustawieniaprotokolu.h"
#include "zapisystron.h"

namespace {
constexpr uint32_t Numer = 305419896;
constexpr int AdresRejestratora = 5;
// The database row stores this as decimal text, "4660", while the records carry the number itself;
// both must come from this constant for the records to belong to the sensor.
constexpr int NumerCzujnika = 0x1234;
const QDateTime rano(QDate(2024, 6, 10), QTime(6, 0));

class PostepKafli : public StanowiskoProgramu, protected RejestratorUDPTestu {
protected:
    void SetUp() override {
        WYMAGAJ_PRZESTRZENI_SIECI();
        StanowiskoProgramu::SetUp();
        // A fatal failure in the base SetUp returns only from that call, so it has to be checked
        // here before the recorder is started.
        if (HasFatalFailure()) return;
        Ustawienia().UDPTimeout = 1;
        uruchomRejestrator(AdresRejestratora, Numer);
        rejestrator->zmien([](devsim::StanOmnibloc& s) {
            s.numerSeryjny = Numer;
            s.wersja = 42;
            // Equals the first record's position plus the record count, 10 + 30, and is the value
            // the tile's counter must reach.
            s.numerRejestracji = 40;
            s.przewodowe[0] = devsim::CzujnikPrzewodowyOmnibloc{215, -3000, 0, {0, 0, 12, 1, 6, 24}, 1};
        });
        std::vector<QByteArray> rekordy;
        // One record a minute, from 06:00 to 06:29, with the last argument running from 40 to 69.
        // Changing the count of 30 also changes the 40 set above and the 40 expected in the test.
        for (int i = 0; i < 30; ++i) rekordy.push_back(ProbkaSieciowa(rano.addSecs(60 * i), 1, NumerCzujnika, 40 + i));
        devsim::ZapiszRekordySieciowe(*rejestrator, *pamiec, 10, rekordy);
    }
    void TearDown() override {
        if (!przestrzen::powod().empty()) return;
        // The program goes before the recorder, so none of its polling is left when the recorder
        // is shut down.
        program.reset();
        zakonczRejestrator();
        StanowiskoProgramu::TearDown();
    }
    void sql(TFMain&, const QString& tekst) {
        ZapytanieBazy q(DMbazy->IBTransactionEdit(), tekst);
        ASSERT_TRUE(WykonajZapis(q)) << tekst.toStdString();
    }
};

TEST_F(PostepKafli, KafelCzujnikaRejestratoraPokazujePostepPobierania) {
    TFMain& o = zloz().okno();
    o.Timer1Timer();
    ASSERT_TRUE(o.Timerstart->isActive());
    // %2 stands twice in the text, so the recorder's number fills both PREDKOSC_TRANS and
    // NR_SERYJNY.
    sql(o, QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                          "ADRESRS485, AKTYWNY, NR_SERYJNY) values (1, 'Rejestrator', 12, %1, %2, %3, 1, %2)")
               .arg(PortSieciowy)
               .arg(Numer)
               .arg(AdresRejestratora));
    // Both page columns start at 10, where the first record lies, so all 30 records are still to
    // be downloaded.
    sql(o,
        QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                       "PODLDOCENTRLI, NR_CENTRALKI, NR_W_CENTRALCE, AKTYWNY, JEDN_TEMP, JEDN_WILG, NUMER_SERYJNY, "
                       "NR_STRONY, AKTUALNA_STRONA) values (1, 'Mroźnia', 24, 0, 6, 0, 1, 1, 1, 1, 0, 2, '%1', 10, 10)")
            .arg(NumerCzujnika));
    o.TimerstartTimer();
    TOknoPodglad2* k = nullptr;
    // A tile is added only if the start-up step made none; the second search then sets k in either
    // case.
    if (!o.ZnajdzOknoCzujnika(1, k)) o.DodajOknoCzujnika(1, 24, QStringLiteral("Mroźnia"), 0, 0, false);
    ASSERT_TRUE(o.ZnajdzOknoCzujnika(1, k));
    // The tile starts from the stored counters.
    EXPECT_EQ(k->FLicznikAktualny, 10);
    // The scheduler runs on the window's timers; the second cycle after start-up downloads.
    AutomatycznyOdczytRejestracji = true;
    QList<int> stany;
    ASSERT_TRUE(czekajAz(
        [&] {
            // Keeps a value only when it differs from the last one kept, so a counter standing
            // still adds nothing.
            if (stany.isEmpty() || stany.last() != k->FLicznikAktualny) stany << k->FLicznikAktualny;
            return k->FLicznikAktualny == 40;
        },
        180000, 20))
        << "the tile's counter stayed at " << k->FLicznikAktualny;
    EXPECT_EQ(k->FLicznikMax, 40);
    EXPECT_TRUE(k->FZasiegProgress.widoczny);
    // A single jump from 10 to 40 would leave two values; a third proves that the tile showed a
    // state in between.
    EXPECT_GT(stany.size(), 2) << "the counter moved record by record";
}
}  // namespace

MAIN_W_PRZESTRZENI_SIECI()
