// The main window's own device command beside a window the user opens meanwhile, in the assembled
// program polling its line on its own timers: a FEROX regulator that does not answer and a QVT sensor
// on the same line. "Kasuj alarm" from the regulator's tile holds polling for its exchange only: once
// the regulator's tries are over, the wait notice closes and the line is polled again, and the sensor's
// alarm row and e-mail notice come at its next reading after it crossed its limit, whether "Grupy
// czujników" (opened a second after the click) or the command's failure box stands open a minute of
// the program's clock meanwhile, as with nothing open.

#include "stanowiskoprogramu.h"

#include "czasodpowiedzi.h"
#include "dostepurzadzen.h"
#include "komunikatniemodalny.h"
#include "modelprzewodowe.h"
#include "oknopodglad2.h"
#include "plikini.h"
#include "polaczeniebazy.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "zadaniafolderu.h"
#include "zadanieemail.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
constexpr int NrFerox = 6, AdresFerox = 5, CzujnikFerox = 11;
constexpr int CzujnikQVT = 1, AdresQVT = 1;
const QDateTime Start(QDate(2026, 3, 10), QTime(12, 0));
const QString BrakKomunikacji = QStringLiteral("UWAGA! Brak komunkacji z centralką");

// What stands open while the command's exchange ends.
enum class Otwarte { Nic, GrupyCzujnikow, Komunikat };
std::string Nazwa(Otwarte o) {
    switch (o) {
    case Otwarte::Nic: return "NicNieOtwarte";
    case Otwarte::GrupyCzujnikow: return "GrupyCzujnikow";
    case Otwarte::Komunikat: return "KomunikatOtwarty";
    }
    return std::string();
}
void PrintTo(Otwarte o, std::ostream* os) { *os << Nazwa(o); }

class PolecenieOknaGlownego : public StanowiskoProgramu, public ::testing::WithParamInterface<Otwarte> {
protected:
    void SetUp() override {
        // COM1 is the simulator's line; a silent try waits a second (longer on a slower stage), so each
        // cycle spends three seconds on the regulator's tries and a moment on the sensor.
        ustawienia_ = UstawieniaZLinia(sim.sciezkaPortu(), CzasOdpowiedzi(1000));
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(Start);
        model->dodaj(AdresQVT, devsim::RodzajPrzewodowy::QVT);
        model->zmien(AdresQVT, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
        sim.ustawModel(model);
        {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
            SprawdzPoprawnoscBazy(b);
            for (const QString& t : {
                     QStringLiteral("insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, PREDKOSC_TRANS, "
                                    "ADRESRS485, AKTYWNY) values (%1, 'Ferox', 11, 0, 6, %2, 1)").arg(NrFerox).arg(AdresFerox),
                     QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                    "ADRESRS485, PODLDOCENTRLI, NR_CENTRALKI, AKTYWNY) values (%1, 'Regulator', 11, 0, 6, "
                                    "%2, 1, %3, 1)").arg(CzujnikFerox).arg(AdresFerox).arg(NrFerox),
                     QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, "
                                    "ADRESRS485, PODLDOCENTRLI, AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, "
                                    "CZAS_TRWANIA_ALARMU) values (%1, 'Komora', 1, 0, 6, %2, 0, 1, 1, -30, 30, 0)")
                         .arg(CzujnikQVT).arg(AdresQVT)}) {
                ZapytanieBazy q(b.edycja(), t);
                ASSERT_TRUE(WykonajZapis(q)) << t.toStdString();
            }
            b.zamknij();
        }
        // Alarms by e-mail to the general list.
        ASSERT_TRUE(PlikIni(plik(QStringLiteral("Kerrowin.ini")))
                        .zapiszKlucze(QStringLiteral("Parametry"), {{QStringLiteral("WysylacPocztaAlarmy"), QStringLiteral("1")},
                                                                     {QStringLiteral("SerwerPoczty"), QStringLiteral("127.0.0.1")},
                                                                     {QStringLiteral("PortPoczty"), QStringLiteral("2525")}}));
        oknotest::zapisz(plik(QStringLiteral("EmailA.txt")), "lista@chlodnia.test\r\n");

        o_ = &zloz().okno();
        o_->Timer1Timer();
        ASSERT_TRUE(o_->Timerstart->isActive()) << informacje.join('\n').toStdString();
        o_->TimerstartTimer();
        for (const auto& [nr, typ, nazwa] : {std::tuple{CzujnikFerox, 11, "Regulator"}, std::tuple{CzujnikQVT, 1, "Komora"}})
            if (!kafel(nr)) o_->DodajOknoCzujnika(nr, typ, QString::fromLatin1(nazwa), 0, 0, false);
        ASSERT_NE(kafel(CzujnikFerox), nullptr);
        // Polling from the program's own timers, as after start-up.
        o_->TimerPierwszyOdczytTimer();
    }
    void TearDown() override {
        if (program) {
            program->przepytywanie().WylaczPrzepytywanie();
            EXPECT_TRUE(czekajAz([&] { return o_->iloscwatkow == 0 && !o_->JestWatek; }, 60000));
        }
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
    }

    TOknoPodglad2* kafel(int nr) {
        TOknoPodglad2* k = nullptr;
        o_->ZnajdzOknoCzujnika(nr, k);
        return k;
    }
    size_t zapytaniaDo(int adres) const {
        size_t n = 0;
        for (const QByteArray& z : sim.odebrane())
            if (!z.isEmpty() && uint8_t(z[0]) == adres) ++n;
        return n;
    }
    // The sensor's alarm rows, read through a connection of the test's own.
    int alarmy() const {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select count(*) from ALARMY where NR_CZUJNIKA = :NR"));
        q.ustawParametr(QStringLiteral("NR"), CzujnikQVT);
        q.otworz();
        return q.pole(0).toInt();
    }
    // The sensor's alarm notices to the general list, as e-mail tasks.
    int powiadomienia() const {
        int n = 0;
        for (const QString& z : zadaniafolderu::Opisy(zadaniafolderu::Zadania(FolderZadanEmail())))
            if (z.startsWith(QStringLiteral("lista@chlodnia.test | PAVONASoft ALARM! Komora"))) ++n;
        return n;
    }

    // What the sensor's line got while a window stood open (or, with nothing open, for as long):
    // requests to the sensor so far at each moment.
    struct Minuta {
        bool koniecWymiany = false;     // the wait notice closed, the regulator's tries over
        size_t poWymianie = 0;          // when the notice had closed: the limit is crossed then
        size_t przyAlarmie = 0;         // when the alarm's row and notice were both there (0: never)
        size_t naKoniec = 0;            // when the window closed
        qint64 minelo = 0;              // seconds of the program's clock the window stood
    };
    // The window stands while the program's clock runs a minute: each reading of the sensor moves it a
    // quarter of a minute on. Once the regulator's tries are over, the sensor goes past its limit; the
    // window closes after the minute and three readings after the crossing, or, with the line no longer
    // polled, after a minute of real time.
    void stoiMinute(Minuta& m) {
        m.koniecWymiany = czekajAz([] { return !IstniejeKomunikatNiemodalny() || !FKomunikat()->isVisible(); }, 30000);
        m.poWymianie = zapytaniaDo(AdresQVT);
        model->zmien(AdresQVT, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 355; });
        const QDateTime od = Zegar::teraz();
        size_t widziane = m.poWymianie;
        QElapsedTimer straz, odczyt;
        straz.start();
        odczyt.start();
        while (straz.elapsed() < 60000 * SkalaCzasuTestow()) {
            obrotCzekania(20);
            const size_t n = zapytaniaDo(AdresQVT);
            if (n != widziane) {
                widziane = n;
                if (od.secsTo(Zegar::teraz()) < 60) Zegar::przesun(15000);
            }
            if (m.przyAlarmie == 0 && odczyt.elapsed() >= 100) {
                odczyt.restart();
                if (alarmy() > 0 && powiadomienia() > 0) m.przyAlarmie = n;
            }
            if (m.przyAlarmie > 0 && od.secsTo(Zegar::teraz()) >= 60 && n >= m.poWymianie + 3) break;
        }
        m.naKoniec = zapytaniaDo(AdresQVT);
        m.minelo = od.secsTo(Zegar::teraz());
    }

    devsim::Symulator sim;
    std::shared_ptr<devsim::ModelPrzewodowe> model = std::make_shared<devsim::ModelPrzewodowe>();
    TFMain* o_ = nullptr;
};

// "Kasuj alarm" to the silent regulator, and what stands open when its tries are over: the line is
// polled from then on, the sensor's alarm is stored and told at its next reading after the crossing,
// and the command's one box came with polling no longer held.
TEST_P(PolecenieOknaGlownego, KasujAlarmWstrzymujePrzepytywanieTylkoNaCzasWymiany) {
    // Polling runs: the sensor has been read.
    ASSERT_TRUE(czekajAz([&] { return zapytaniaDo(AdresQVT) >= 2; }, 60000));
    ASSERT_EQ(alarmy(), 0);
    const Otwarte otwarte = GetParam();
    Minuta m;
    bool stalo = false;
    QList<int> wstrzymaniaPrzyKomunikacie;
    QStringList inneOkna;
    UstawHakOkien([&](RodzajOkna rodzaj, const QString&, const QString& tekst) {
        (rodzaj == RodzajOkna::Pytanie ? pytania : informacje) << tekst;
        if (tekst == BrakKomunikacji) {
            wstrzymaniaPrzyKomunikacie << DostepDoUrzadzen::Wstrzymania();
            if (otwarte == Otwarte::Komunikat) stoiMinute(m), stalo = true;
        }
        return odpowiedz;
    });
    odpowiedzDialogu = [&](QDialog& d) {
        if (otwarte == Otwarte::GrupyCzujnikow && QLatin1String(d.metaObject()->className()) == "TFCustomForm2")
            stoiMinute(m), stalo = true;
        else
            inneOkna << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    };
    // A second after the click the user opens the sensor groups from the menu.
    QTimer grupy;
    grupy.setSingleShot(true);
    QObject::connect(&grupy, &QTimer::timeout, o_, [this] { o_->akcjaWymagana(QStringLiteral("Grupy czujników"))->trigger(); });

    // The regulator's tile menu, as the user opens it, and its "Kasuj alarm".
    o_->PopupMenuCzujnikiPopup(kafel(CzujnikFerox));
    QAction* kasuj = o_->akcjaWymagana(QStringLiteral("Kasuj alarm"));
    ASSERT_TRUE(kasuj->isVisible());
    o_->kafelMenu = kafel(CzujnikFerox);
    const size_t regulatorPrzed = zapytaniaDo(AdresFerox);
    if (otwarte == Otwarte::GrupyCzujnikow) grupy.start(1000);
    kasuj->trigger();
    ASSERT_TRUE(czekajAz([&] { return !o_->wymieniaZUrzadzeniem() && (otwarte == Otwarte::Nic || stalo); }, 180000));
    if (otwarte == Otwarte::Nic) stoiMinute(m);

    EXPECT_GT(zapytaniaDo(AdresFerox), regulatorPrzed) << "the regulator was asked";
    EXPECT_EQ(informacje, QStringList{BrakKomunikacji});
    EXPECT_EQ(wstrzymaniaPrzyKomunikacie, QList<int>{0}) << "the box stood inside the polling hold";
    EXPECT_TRUE(inneOkna.isEmpty()) << inneOkna.join('|').toStdString();
    EXPECT_TRUE(m.koniecWymiany) << "the wait notice stood after the regulator's tries";
    EXPECT_GE(m.minelo, 60) << "the window stood less than a minute of the program's clock";
    EXPECT_GE(m.naKoniec, m.poWymianie + 3) << "the sensor's line was not polled while the window stood";
    ASSERT_GT(m.przyAlarmie, 0u) << "no alarm row and notice while the window stood";
    EXPECT_LE(m.przyAlarmie, m.poWymianie + 2) << "the alarm came later than the sensor's next reading";
    EXPECT_EQ(alarmy(), 1);
    EXPECT_EQ(powiadomienia(), 1);
    EXPECT_EQ(DostepDoUrzadzen::Wstrzymania(), 0);
    EXPECT_FALSE(IstniejeKomunikatNiemodalny() && FKomunikat()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Okna, PolecenieOknaGlownego,
                         ::testing::Values(Otwarte::Nic, Otwarte::GrupyCzujnikow, Otwarte::Komunikat),
                         [](const ::testing::TestParamInfo<Otwarte>& i) { return Nazwa(i.param); });
}  // namespace
