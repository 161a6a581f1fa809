// The database out of reach under running monitoring, and back.
//
// A Firebird server on loopback serves the database to a direct workstation (the real program, polling
// a simulated sensor) and to a network client (the assembled program in this process, mirroring the
// sensor on its tile). The server is stopped for as long as it takes both programs to meet the outage
// in a polling cycle and in the main chart's append (both are logged once), and started again: both
// programs are still running, the direct one stores the reading it takes since, the client's tile and
// status bar follow.
//
// A server that stops answering (held with SIGSTOP, its connections open) under a direct workstation:
// the guard of remote calls frees every call that waits on it, so the program's event loop goes on,
// the outage takes one line saying that the connection to the server was lost, polling resumes when the
// server answers again, and a stop signal during the silence ends the program in order at once.
//
// A server that stops answering while a direct workstation starts (after its database was opened,
// before the default user's read or during the schema check) is an outage, not an answer: no login
// window and no box, one line, the start-up waits with its loop turning and goes on where it stopped
// once the server answers, and a stop signal during that wait ends the program in order. The outage
// lines of a silence name its start and length, not the moment the guard cut the first call.
//
// A database left in single-user shutdown when the program starts: the program's own connection
// takes the one attachment such a database admits, and the polling thread gets none. The status bar
// says so on every cycle, the system log once with the database's own text, and polling resumes as
// soon as the database is online again.
#include "taktpetli.h"
#include "stanowiskoprogramu.h"

#include "awariabazy.h"
#include "czasodpowiedzi.h"
#include "dmbazy.h"
#include "kodowanie.h"
#include "komunikatniemodalny.h"
#include "modelprzewodowe.h"
#include "obslugasygnalow.h"
#include "oknopodglad2.h"
#include "plikini.h"
#include "plikpulpitu.h"
#include "przepytywanieokna.h"
#include "przerwabazy.h"
#include "pulpitwiersze.h"
#include "serwerfirebird.h"
#include "sprawdzeniebazy.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "wykresglowny.h"
#include "wierszebazy.h"
#include "zapisyodczytu.h"
#include "zegar.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>

#ifndef PAVONA_PROGRAM
#define PAVONA_PROGRAM ""
#endif

namespace {
const QString LiniaWatku = QStringLiteral("Odczyt czujników wstrzymany, brak połączenia z bazą danych: ");
// A network client polls no device: its line says only that the database cannot be reached.
const QString LiniaKlienta = QStringLiteral("Brak połączenia z bazą danych, stan czujników nie jest odświeżany: ");
const QString LiniaWykresu = QStringLiteral("Wykres nie uzupełniony: ");
const QString PowrotWatku = QStringLiteral("Odczyt czujników: Połączenie z bazą danych przywrócone po ");
const QString PowrotKlienta = QStringLiteral("Stan czujników z bazy danych: Połączenie z bazą danych przywrócone po ");
const QString LiniaStartu = QStringLiteral("Start programu wstrzymany, brak połączenia z bazą danych: ");
const QString PowrotStartu = QStringLiteral("Start programu: Połączenie z bazą danych przywrócone po ");
const QString BladAktualizacji = QStringLiteral("Error while updating database");

QString dziennik(const QString& folder) {
    QFile f(folder + QStringLiteral("/RaportSystem.txt"));
    return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
}

// One tile of sensor 1, selected, so the main chart holds its series: the desktop of user 1, whom the
// start logs in.
void zapiszPulpit(PolaczenieBazy& b) {
    NaglowekPulpitu n;
    n.szerokosc = 800;
    n.wysokosc = 600;
    ZapytanieBazy q(b.edycja(), QStringLiteral("update UZYTKOWNICY set PULPIT = :PULPIT where NR_UZYTKOWNIKA = 1"));
    q.ustawParametr(QStringLiteral("PULPIT"), PlikPulpitu::Tekst(n, {BlokPulpitu{1, 10, 10, true}}));
    q.wykonaj();
    b.edycja().commit();
}

const char* const Centralka =
    "insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values (1, 'C', 0, 0, 0)";
const char* const Czujnik =
    "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, PODLDOCENTRLI, "
    "AKTYWNY) values (1, 'K', 1, 0, 6, 1, 0, 1)";

void wykonaj(PolaczenieBazy& b, const QString& sql) {
    ZapytanieBazy q(b.edycja(), sql);
    q.wykonaj();
    b.edycja().commit();
}

class PrzerwaSerwera : public StanowiskoProgramu {
protected:
    void SetUp() override {
        if (QString(PAVONA_PROGRAM).isEmpty()) GTEST_SKIP() << "program not built";
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        model_ = std::make_shared<devsim::ModelPrzewodowe>();
        sim_.ustawModel(model_);
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });

        // The served database in a folder of its own, filled before the server opens it.
        ASSERT_TRUE(QDir().mkpath(plik("dane")));
        baza_ = plik("dane/DATAnew.gdb");
        ASSERT_TRUE(WzorzecBazy::kopiuj(QLatin1String(Schemat::NazwaBazyGlownej), Schemat::skryptBazyGlownej(), true, baza_));
        Schemat::utworzBrakujaceBazy(plik("dane"));
        {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + baza_);
            wykonaj(b, Centralka);
            wykonaj(b, Czujnik);
            zapiszPulpit(b);
        }
        const QString blad = serwer_.przygotuj(plik("serwer"));
        ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        const QString start = serwer_.uruchom();
        ASSERT_TRUE(start.isEmpty()) << start.toStdString();

        // The direct workstation: its own folder and temporary folder; the database on the server,
        // COM1 the simulator's line.
        ASSERT_TRUE(dom_.isValid() && tmp_.isValid());
        Schemat::utworzBrakujaceBazy(dom_.path());
        ASSERT_TRUE(PlikIni(dom_.filePath("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", QString("127.0.0.1/%1:").arg(serwer_.port())},
                                                    {"SciezkaDoPlikuBazy", baza_},
                                                    {"timeoutStand", QString::number(CzasOdpowiedzi())},
                                                    {"ReadInterval", "20"},
                                                    {"TotalMultipler", "0"}}));
        ASSERT_TRUE(PlikIni(dom_.filePath("ustawienia.ini")).zapiszTekst("Porty", "COM1", sim_.sciezkaPortu()));

        // The network client: this process's program folder.
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"TrybPracy", "2"}, {"NazwaSerwera", serwer_.nazwaBazy(baza_)}}));
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
    }
    void TearDown() override {
        if (program) {
            program->przepytywanie().WylaczPrzepytywanie();
            czekajAz([&] { return program->okno().iloscwatkow == 0; }, 60000);
        }
        StanowiskoProgramu::TearDown();
        if (bezposredni_.state() != QProcess::NotRunning) {
            bezposredni_.kill();
            bezposredni_.waitForFinished(10000);
        }
        serwer_.zatrzymaj();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }

    void uruchomBezposredni() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PAVONA_HOME", dom_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TMPDIR", tmp_.path());
        bezposredni_.setProcessEnvironment(env);
        bezposredni_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bezposredni_.start(PAVONA_PROGRAM, {});
        ASSERT_TRUE(bezposredni_.waitForStarted(10000));
    }
    // The network client as the program's start builds it, polling from its own timers.
    TFMain& uruchomKlienta() {
        TFMain& o = zloz().okno();
        o.Timer1Timer();
        EXPECT_TRUE(o.Timerstart->isActive());
        o.TimerstartTimer();
        o.TimerPierwszyOdczytTimer();
        return o;
    }
    TOknoPodglad2* kafel(TFMain& o) {
        for (TOknoPodglad2* k : o.listaOkien)
            if (k->nr_czujnika == 1) return k;
        return nullptr;
    }
    // Sensor 1's last stored temperature, through the server; null while it cannot be read.
    QVariant temperatura() {
        try {
            PolaczenieBazy b;
            b.otworz(serwer_.nazwaBazy(baza_));
            ZapytanieBazy q(b.przegladanie(), QStringLiteral("select ostatnia_t from czujniki where nr_czujnika = 1"));
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }

    SerwerFirebird serwer_;
    QString baza_;
    QTemporaryDir dom_, tmp_;
    QProcess bezposredni_;
    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelPrzewodowe> model_;
};
}  // namespace

TEST_F(PrzerwaSerwera, BothWorkstationsOutliveTheStoppedServerAndFollowItsReturn) {
    uruchomBezposredni();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(dom_.path()).toStdString();
    TFMain& klient = uruchomKlienta();
    ASSERT_TRUE(czekajAz([&] { return kafel(klient) && kafel(klient)->Temperatura() == 21.5; }, 60000))
        << "tiles " << klient.listaOkien.size() << ", mode " << int(klient.TrybPracy) << ", "
        << (kafel(klient) ? kafel(klient)->Temperatura() : -1) << ", status " << klient.panelStatusu(2).toStdString()
        << "\n" << dziennik(sciezka_).toStdString() << informacje.join('\n').toStdString();
    ASSERT_TRUE(klient.wykres);

    // The server stops; the sensor's value changes meanwhile. The outage lasts until both programs
    // have met it in a polling cycle and in the chart's once-a-minute append.
    serwer_.zatrzymaj();
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    const auto spotkaly = [&] {
        const QString d = dziennik(dom_.path()), k = dziennik(sciezka_);
        return d.contains(LiniaWatku) && d.contains(LiniaWykresu) && k.contains(LiniaKlienta) && k.contains(LiniaWykresu);
    };
    ASSERT_TRUE(czekajAz(spotkaly, 150000)) << dziennik(dom_.path()).toStdString() << dziennik(sciezka_).toStdString();
    EXPECT_EQ(klient.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());
    EXPECT_EQ(bezposredni_.state(), QProcess::Running);
    // The client's scheduler still starts cycles.
    ASSERT_TRUE(czekajAz([&] { return klient.iloscwatkow == 0; }, 30000));
    ASSERT_TRUE(czekajAz([&] { return klient.iloscwatkow > 0; }, 30000));

    const QString start = serwer_.uruchom();
    ASSERT_TRUE(start.isEmpty()) << start.toStdString();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 30.5; }, 60000)) << dziennik(dom_.path()).toStdString();
    ASSERT_TRUE(czekajAz([&] { return kafel(klient)->Temperatura() == 30.5; }, 60000));
    ASSERT_TRUE(czekajAz([&] { return klient.panelStatusu(2).isEmpty(); }, 30000)) << klient.panelStatusu(2).toStdString();
    EXPECT_EQ(bezposredni_.state(), QProcess::Running);
    // One line of each per outage, in each program's log, and one of each when the database answered
    // again (the client's polling line once its tile has followed).
    const QString d = dziennik(dom_.path()), k = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaWatku), 1) << d.toStdString();
    EXPECT_EQ(k.count(LiniaKlienta), 1) << k.toStdString();
    EXPECT_FALSE(k.contains(QStringLiteral("Odczyt czujników wstrzymany"))) << k.toStdString();
    EXPECT_EQ(k.count(PowrotKlienta), 1) << k.toStdString();
    for (const QString& t : {d, k}) EXPECT_EQ(t.count(LiniaWykresu), 1) << t.toStdString();
    // The first line names the server.
    const QString linia = k.mid(k.indexOf(LiniaKlienta)).section('\n', 0, 0);
    EXPECT_TRUE(linia.contains(QStringLiteral("(serwer 127.0.0.1/%1, baza ").arg(serwer_.port()))) << linia.toStdString();

    // The direct workstation ends in order when asked.
    ::kill(static_cast<pid_t>(bezposredni_.processId()), SIGTERM);
    ASSERT_TRUE(bezposredni_.waitForFinished(60000));
    EXPECT_EQ(bezposredni_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bezposredni_.exitCode(), 0) << dziennik(dom_.path()).toStdString();
    // The direct workstation's polling said so when the database answered again.
    EXPECT_EQ(dziennik(dom_.path()).count(PowrotWatku), 1) << dziennik(dom_.path()).toStdString();
}

namespace {
// The longest pause of the main loop in the cycles after the silence was met: about the timer's own
// period when no attach waits; an attach that waits out its login time-out (two seconds under the
// one-second bound) holds it at least that long.
constexpr qint64 MaxPrzerwaPoCiszy = 1500;

// The guard's bound a second: a call on the silent server is freed within seconds.
class MilczacySerwer : public PrzerwaSerwera {
protected:
    void SetUp() override {
        PrzerwaSerwera::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (const QString& f : {dom_.path(), sciezka_})
            ASSERT_TRUE(PlikIni(f + "/ustawienia.ini").zapiszTekst("Baza", "CzasOdpowiedziSerwera", "1"));
    }
    void TearDown() override {
        serwer_.wznow();
        PrzerwaSerwera::TearDown();
    }
    // SIGTERM to the direct workstation: it ends in order within 5 s, with no forced end.
    void zakonczWPorzadku() {
        QElapsedTimer t;
        t.start();
        ::kill(static_cast<pid_t>(bezposredni_.processId()), SIGTERM);
        ASSERT_TRUE(bezposredni_.waitForFinished(30000)) << dziennik(dom_.path()).toStdString();
        EXPECT_LT(t.elapsed(), 5000) << dziennik(dom_.path()).toStdString();
        EXPECT_EQ(bezposredni_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bezposredni_.exitCode(), 0) << dziennik(dom_.path()).toStdString();
        EXPECT_FALSE(dziennik(dom_.path()).contains(QStringLiteral("Koniec wymuszony"))) << dziennik(dom_.path()).toStdString();
    }
    // This process as a direct workstation polling the simulated sensor through the server.
    TFMain& uruchomStanowisko() {
        ustawStanowisko();
        return uruchomKlienta();
    }
    void ustawStanowisko() {
        EXPECT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszTekst("Parametry", "TrybPracy", "1"));
        EXPECT_TRUE(PlikIni(plik("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", QString("127.0.0.1/%1:").arg(serwer_.port())},
                                                    {"SciezkaDoPlikuBazy", baza_},
                                                    {"timeoutStand", QString::number(CzasOdpowiedzi())},
                                                    {"ReadInterval", "20"},
                                                    {"TotalMultipler", "0"}}));
        EXPECT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Porty", "COM1", sim_.sciezkaPortu()));
    }
    // The served database one step behind the current schema: the start-up's check takes the upgrade
    // lock and runs the ladder.
    void wersjaWstecz() {
        PolaczenieBazy b;
        b.otworz(serwer_.nazwaBazy(baza_));
        wykonaj(b, QStringLiteral("update MY_STRINGS set VALUE_STR = '%1' where VALUE_NAME = 'DB_VERSION'")
                       .arg(WersjaSchematu - 1));
    }
    QString wersja() {
        PolaczenieBazy b;
        b.otworz(serwer_.nazwaBazy(baza_));
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select VALUE_STR from MY_STRINGS where VALUE_NAME = 'DB_VERSION'"));
        q.otworz();
        return q.eof() ? QString() : q.pole(0).toString().trimmed();
    }
    bool oknoLogowania() const { return dialogi.contains(QStringLiteral("TFKontrolaDostepu")); }
};

// A line of the system log: its time and its text.
struct LiniaDziennika {
    QDateTime czas;
    QString tekst;
};
QList<LiniaDziennika> linieDziennika(const QString& folder) {
    QList<LiniaDziennika> l;
    for (const QString& w : dziennik(folder).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        l << LiniaDziennika{QDateTime::fromString(w.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss")), w.mid(19)};
    return l;
}
// The outage's start a start line names ("; od hh:mm:ss", with the date when not the line's own).
QDateTime odKiedy(const LiniaDziennika& l) {
    const QString od = l.tekst.section(QStringLiteral("; od "), -1);
    if (od.size() > 8) return QDateTime::fromString(od, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return QDateTime(l.czas.date(), QTime::fromString(od, QStringLiteral("hh:mm:ss")));
}
// The length a return line gives, in seconds ("45 s", "3 min 5 s", "2 h 0 min").
qint64 dlugosc(const QString& tekst) {
    const QStringList s = tekst.section(QStringLiteral("przywrócone po "), -1).split(QLatin1Char(' '));
    if (s.size() == 2) return s[0].toLongLong();
    if (s.size() == 4 && s[1] == QLatin1String("min")) return s[0].toLongLong() * 60 + s[2].toLongLong();
    return s[0].toLongLong() * 3600 + s[2].toLongLong() * 60;
}

}  // namespace

namespace {
// One reading of the simulated sensor: the program's clock it was taken at, its raw word, and whether
// the server answered meanwhile.
struct OdczytKroku {
    QDateTime czas;
    int slowo = 0;
    bool serwerOdpowiada = true;
};
// A reading row of ODCZYTY.
struct WierszOdczytu {
    QDateTime czas;
    int slowo = 0;
};
}  // namespace

// The direct workstation polls through a silence of 90 s of its clock (a polling cycle every 30 s of it,
// the sensor recording every minute, each cycle's reading told apart by its value) that falls while a
// cycle has a reading in hand, one over the sensor's alarm limit: the server stops as the sensor
// answers, so the reading meets the silence in the intake, on connections attached before. The loop
// keeps turning, and the reading rows are each stored once: the rows of the minutes the server answered
// hold the first reading of each minute, no row holds a reading twice or at a shifted time, and the only
// gap is the silence, since polling takes no reading while it cannot reach the database. The reading in
// hand is written neither then nor later; the first reading after the return writes its minute's row
// and the alarm's row, once, and the next one the all-clear.
TEST_F(MilczacySerwer, DirectWorkstationKeepsItsEventLoopThroughTheSilenceAndResumesAfterIt) {
    {
        PolaczenieBazy b;
        b.otworz(serwer_.nazwaBazy(baza_));
        wykonaj(b, QStringLiteral("update CZUJNIKI set COILEREJESTRACJA = 1, ALARM_T_AKTYWNY = 1, ALARM_T_MIN = -50, "
                                  "ALARM_T_MAX = 35 where NR_CZUJNIKA = 1"));
    }
    // Five seconds into the current minute: two steps of the clock to each minute.
    const QDateTime start = MinutaOdczytu(QDateTime::currentDateTime()).addSecs(5);
    Zegar::ustaw(start);
    TFMain& o = uruchomStanowisko();
    ASSERT_EQ(o.TrybPracy, 1);
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(sciezka_).toStdString();

    // Each step moves the clock between two cycles, so the next cycle reads the step's value at the
    // step's time; a cycle's end re-arms the scheduler at the clock it ran at. While the server answers
    // the step runs the scheduler's timers at once; through the silence they run at their own pace, as
    // the loop's count there is of their time.
    const Harmonogram& harmonogram = program->przepytywanie().harmonogram();
    std::vector<OdczytKroku> odczyty{{start, 215, true}};
    const auto krok = [&](int slowo, bool serwerOdpowiada) {
        if (!czekajAz([&] { return o.iloscwatkow == 0; }, 60000)) return false;
        const bool zaraz = serwerOdpowiada;
        if (zaraz && o.TimerKoniecWatku->isActive()) o.TimerKoniecWatkuTimer();
        Zegar::przesun(30000);
        model_->zmien(1, [slowo](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = slowo; });
        const QDateTime t = Zegar::teraz();
        odczyty.push_back({t, slowo, serwerOdpowiada});
        if (zaraz && o.Zegarglowny->isActive()) o.ZegarglownyTimer();
        return czekajAz([&] { return harmonogram.OstatniKoniecWatku == t && o.iloscwatkow == 0; }, 60000);
    };
    for (int slowo = 221; slowo <= 223; ++slowo) ASSERT_TRUE(krok(slowo, true)) << dziennik(sciezka_).toStdString();

    TaktPetli takt(100);
    // The server stops as the sensor answers the next cycle, whose reading is the first of its minute:
    // its row is due.
    sim_.dodajRegule({[](const QByteArray&) { return true; },
                      [this](const QByteArray& z) {
                          serwer_.wstrzymaj();
                          return *model_->odpowiedz(z);
                      },
                      1});
    const size_t przedCisza = sim_.odebrane().size();
    ASSERT_TRUE(krok(361, false));
    const QDateTime ciszaOd = Zegar::teraz();
    const size_t zadania = sim_.odebrane().size();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaWatku); }, 90000)) << dziennik(sciezka_).toStdString();
    // Polling goes on trying, cycle after cycle, and the loop turns meanwhile.
    ASSERT_TRUE(krok(362, false));
    // Once the silence is known, no cycle waits for its attach to the server again.
    TaktPetli poCiszy(100);
    for (int slowo = 363; slowo <= 364; ++slowo) ASSERT_TRUE(krok(slowo, false));
    ASSERT_GE(ciszaOd.secsTo(Zegar::teraz()), 90);
    // The sensor was asked for the reading in hand, and not again while the server was silent.
    EXPECT_GT(zadania, przedCisza);
    EXPECT_EQ(sim_.odebrane().size(), zadania);
    EXPECT_GT(takt.ile(), 20);
    // No call held the loop longer than the guard lets one wait (a second, a fresh attach of two or
    // three, and two more to the drop).
    EXPECT_LT(takt.najdluzszaPrzerwa(), 15000) << takt.najdluzszaPrzerwa();
    // An attach that waited out its login time-out would hold the loop two seconds each cycle.
    EXPECT_LT(poCiszy.najdluzszaPrzerwa(), MaxPrzerwaPoCiszy) << poCiszy.najdluzszaPrzerwa();
    EXPECT_EQ(o.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());
    const QString d = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaWatku), 1) << d.toStdString();
    EXPECT_LE(d.count(QStringLiteral("Czas serwera: brak połączenia z bazą danych")), 1) << d.toStdString();
    // The line says what happened, beside the engine's words.
    const QString linia = d.mid(d.indexOf(LiniaWatku)).section('\n', 0, 0);
    EXPECT_TRUE(linia.contains(UwagaUtratyPolaczenia())) << linia.toStdString();
    EXPECT_FALSE(linia.contains(QStringLiteral("hasła"))) << linia.toStdString();

    // The server answers again; the cycles at the step's time try until the guard has seen it.
    serwer_.wznow();
    ASSERT_TRUE(krok(365, true));
    const QDateTime ciszaDo = Zegar::teraz();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 36.5; }, 60000)) << dziennik(sciezka_).toStdString();
    ASSERT_TRUE(czekajAz([&] { return o.panelStatusu(2).isEmpty(); }, 30000)) << o.panelStatusu(2).toStdString();
    ASSERT_TRUE(krok(320, true)) << dziennik(sciezka_).toStdString();
    const QDateTime koniecAlarmu = Zegar::teraz();
    for (int slowo = 321; slowo <= 323; ++slowo) ASSERT_TRUE(krok(slowo, true)) << dziennik(sciezka_).toStdString();
    const QString po = dziennik(sciezka_);
    EXPECT_EQ(po.count(LiniaWatku), 1) << po.toStdString();
    EXPECT_EQ(po.count(PowrotWatku), 1) << po.toStdString();

    // The rows as stored, and the rows due: each minute in which the server took a reading has the
    // first of them.
    std::vector<WierszOdczytu> wiersze;
    PolaczenieBazy b;
    b.otworz(serwer_.nazwaBazy(baza_));
    {
        ZapytanieBazy q(b.przegladanie(), QStringLiteral("select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 1 "
                                                         "order by CZAS_ODCZYTU"));
        for (q.otworz(); !q.eof(); q.nastepny())
            wiersze.push_back({q.pole(0).toDateTime(), int(std::lround(q.pole(1).toDouble() * 10))});
    }
    std::map<QDateTime, int> nalezne;
    for (const OdczytKroku& r : odczyty)
        if (r.serwerOdpowiada) nalezne.emplace(MinutaOdczytu(r.czas), r.slowo);
    const auto tekst = [](const std::map<QDateTime, int>& m) {
        QStringList t;
        for (const auto& [czas, slowo] : m) t << czas.toString(QStringLiteral("hh:mm ")) + QString::number(slowo);
        return t.join(QStringLiteral(", ")).toStdString();
    };
    QStringList opis;
    for (const WierszOdczytu& w : wiersze) opis << w.czas.toString(QStringLiteral("hh:mm:ss.zzz ")) + QString::number(w.slowo);
    SCOPED_TRACE(opis.join(QStringLiteral(", ")).toStdString());
    std::map<int, int> ileRazy;
    for (const WierszOdczytu& w : wiersze) {
        SCOPED_TRACE(w.czas.toString(Qt::ISODateWithMs).toStdString());
        ++ileRazy[w.slowo];
        // Every row is one reading at the minute it was taken: none at a shifted time.
        const auto r = std::find_if(odczyty.begin(), odczyty.end(), [&](const OdczytKroku& r) { return r.slowo == w.slowo; });
        ASSERT_NE(r, odczyty.end()) << w.slowo;
        EXPECT_EQ(w.czas, MinutaOdczytu(r->czas)) << w.slowo;
    }
    for (const auto& [slowo, ile] : ileRazy) EXPECT_EQ(ile, 1) << slowo;
    std::map<QDateTime, int> zapisane;
    for (const WierszOdczytu& w : wiersze) zapisane.emplace(w.czas, w.slowo);
    EXPECT_EQ(tekst(zapisane), tekst(nalezne));
    // Around the silence the rows stop and resume within a recording interval of it.
    ASSERT_GE(wiersze.size(), 2u);
    qint64 najdluzsza = 0;
    for (size_t i = 1; i < wiersze.size(); ++i) najdluzsza = std::max(najdluzsza, wiersze[i - 1].czas.secsTo(wiersze[i].czas));
    EXPECT_LE(najdluzsza, ciszaOd.secsTo(ciszaDo) + 60);
    // The alarm's row and its all-clear, each once at its reading; the silence is not the sensor's
    // failure: no transmission row.
    QStringList alarmy;
    ZapytanieBazy a(b.przegladanie(), QStringLiteral("select CZAS_ALARMU, TEMP, TRANSMISJA from ALARMY "
                                                     "where NR_CZUJNIKA = 1 order by CZAS_ALARMU"));
    for (a.otworz(); !a.eof(); a.nastepny())
        alarmy << QStringLiteral("%1 %2 %3")
                      .arg(a.pole(0).toDateTime().toString(QStringLiteral("hh:mm:ss.zzz")),
                           a.pole(1).toInt() != 0 ? QStringLiteral("alarm") : QStringLiteral("clear"))
                      .arg(a.pole(2).toInt());
    EXPECT_EQ(alarmy.join(QStringLiteral(", ")).toStdString(),
              QStringLiteral("%1 alarm 0, %2 clear 0")
                  .arg(ciszaDo.toString(QStringLiteral("hh:mm:ss.zzz")), koniecAlarmu.toString(QStringLiteral("hh:mm:ss.zzz")))
                  .toStdString());
}

// A network client meets the silence the same way: its loop goes on, one line, and it follows the
// server again once it answers.
TEST_F(MilczacySerwer, NetworkClientKeepsItsEventLoopThroughTheSilenceAndFollowsTheReturn) {
    TFMain& o = uruchomKlienta();
    ASSERT_EQ(o.TrybPracy, 2);
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 60000));
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
    ASSERT_TRUE(o.panelStatusu(2).isEmpty()) << o.panelStatusu(2).toStdString();

    TaktPetli takt(100);
    serwer_.wstrzymaj();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaKlienta); }, 90000)) << dziennik(sciezka_).toStdString();
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 60000));
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
    // The cycles after it follow the silence without an attach that waits.
    TaktPetli poCiszy(100);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 60000));
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
    }
    EXPECT_GT(takt.ile(), 20);
    EXPECT_LT(takt.najdluzszaPrzerwa(), 15000) << takt.najdluzszaPrzerwa();
    EXPECT_LT(poCiszy.najdluzszaPrzerwa(), MaxPrzerwaPoCiszy) << poCiszy.najdluzszaPrzerwa();
    EXPECT_EQ(o.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());
    const QString d = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaKlienta), 1) << d.toStdString();
    const QString linia = d.mid(d.indexOf(LiniaKlienta)).section('\n', 0, 0);
    EXPECT_TRUE(linia.contains(UwagaUtratyPolaczenia())) << linia.toStdString();

    serwer_.wznow();
    ASSERT_TRUE(czekajAz([&] { return o.panelStatusu(2).isEmpty(); }, 60000)) << o.panelStatusu(2).toStdString();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(PowrotKlienta); }, 60000)) << dziennik(sciezka_).toStdString();
    EXPECT_EQ(dziennik(sciezka_).count(LiniaKlienta), 1);
}

// One bound per silence on a network client: after the first call cut for the silence, the work the
// main thread then does on its other connections (the chart's append, made due by moving the clock a
// minute, the server's clock, the sensors' state) meets the silence at once, so the window stands
// still once for the bound and a login, not once per connection.
TEST_F(MilczacySerwer, NetworkClientStandsStillOnceAsLongAsTheBoundPerSilence) {
    // Two seconds, and a login of two: a second wait of the same kind would add four.
    ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", "2"));
    TFMain& o = uruchomKlienta();
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 60000));
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));

    // The main loop's stands, each longer than half a second, added up.
    QElapsedTimer zegar;
    qint64 stoi = 0;
    QTimer takt;
    QObject::connect(&takt, &QTimer::timeout, [&] {
        if (zegar.isValid() && zegar.elapsed() > 500) stoi += zegar.elapsed();
        zegar.restart();
    });
    takt.start(50);
    serwer_.wstrzymaj();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaKlienta); }, 90000)) << dziennik(sciezka_).toStdString();
    Zegar::przesun(61000);
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaWykresu); }, 60000)) << dziennik(sciezka_).toStdString();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 60000));
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
    }
    takt.stop();
    EXPECT_LT(stoi, 4000 + CzasOdpowiedzi(2500)) << stoi;
    EXPECT_EQ(o.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());

    serwer_.wznow();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(PowrotKlienta); }, 60000)) << dziennik(sciezka_).toStdString();
    EXPECT_EQ(dziennik(sciezka_).count(LiniaKlienta), 1);
}

// The program's stop during the silence: its close waits on no call of the silent server.
TEST_F(MilczacySerwer, StopSignalDuringTheSilenceEndsTheProgramInOrder) {
    // The bound of the settings, 20 s by default: only the stop frees the calls.
    ASSERT_TRUE(PlikIni(dom_.filePath("ustawienia.ini")).usunKlucz("Baza", "CzasOdpowiedziSerwera"));
    uruchomBezposredni();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(dom_.path()).toStdString();
    ASSERT_TRUE(CzekajNaObslugeSygnalow(bezposredni_.processId()));
    serwer_.wstrzymaj();
    // The status clock asks the server every second: its call is waiting by now, or the close's are.
    QThread::msleep(1500);
    zakonczWPorzadku();

    // The server answers again: the next start polls.
    serwer_.wznow();
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    uruchomBezposredni();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 30.5; }, 60000)) << dziennik(dom_.path()).toStdString();
    ASSERT_TRUE(CzekajNaObslugeSygnalow(bezposredni_.processId()));
    ::kill(static_cast<pid_t>(bezposredni_.processId()), SIGTERM);
    ASSERT_TRUE(bezposredni_.waitForFinished(30000));
    EXPECT_EQ(bezposredni_.exitCode(), 0) << dziennik(dom_.path()).toStdString();
}

namespace {
// gfix through the server, as the administrator gives it (the password from the environment, never on
// the command line).
bool gfixSerwera(const QStringList& argumenty, QString* wyjscie) {
    qputenv("ISC_PASSWORD", PolaczenieBazy::hasloAdministratora().toUtf8());
    const bool wynik = awariabazy::gfix(argumenty, wyjscie);
    qunsetenv("ISC_PASSWORD");
    return wynik;
}
}  // namespace

// The README's single-user step given through the server while the direct workstation polls, a few
// times over (the wait it once met came in about every other run): the program goes on with one
// outage line, ends in order on SIGTERM, and once the database is online again the next start polls.
TEST_F(MilczacySerwer, SingleUserShutdownThroughTheServerLeavesTheProgramResponsive) {
    const QString bazaSerwera = serwer_.nazwaBazy(baza_);
    for (int proba = 0; proba < 3; ++proba) {
        SCOPED_TRACE(proba);
        QFile::remove(dom_.filePath("RaportSystem.txt"));
        const int slowa = 215 + proba * 10;
        model_->zmien(1, [slowa](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = slowa; });
        uruchomBezposredni();
        ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == slowa / 10.0; }, 60000))
            << dziennik(dom_.path()).toStdString();
        ASSERT_TRUE(CzekajNaObslugeSygnalow(bezposredni_.processId()));

        QString wyjscie;
        ASSERT_TRUE(gfixSerwera({"-shut", "single", "-force", "0", bazaSerwera}, &wyjscie)) << wyjscie.toStdString();
        ASSERT_TRUE(czekajAz([&] { return dziennik(dom_.path()).contains(LiniaWatku); }, 60000))
            << dziennik(dom_.path()).toStdString();

        zakonczWPorzadku();
        const QString d = dziennik(dom_.path());
        EXPECT_EQ(d.count(LiniaWatku), 1) << d.toStdString();

        ASSERT_TRUE(gfixSerwera({"-online", bazaSerwera}, &wyjscie)) << wyjscie.toStdString();
    }
}

// A full shutdown through the server under the direct workstation of this process: the loop goes on,
// one outage line, and polling resumes once the database is online again.
TEST_F(MilczacySerwer, FullShutdownThroughTheServerAndOnlineResumePolling) {
    TFMain& o = uruchomStanowisko();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(sciezka_).toStdString();
    TaktPetli takt(100);
    const QString bazaSerwera = serwer_.nazwaBazy(baza_);
    QString wyjscie;
    ASSERT_TRUE(gfixSerwera({"-shut", "full", "-force", "0", bazaSerwera}, &wyjscie)) << wyjscie.toStdString();
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaWatku); }, 60000)) << dziennik(sciezka_).toStdString();
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 60000));
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
    EXPECT_GT(takt.ile(), 5);
    EXPECT_LT(takt.najdluzszaPrzerwa(), 15000) << takt.najdluzszaPrzerwa();

    ASSERT_TRUE(gfixSerwera({"-online", bazaSerwera}, &wyjscie)) << wyjscie.toStdString();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 30.5; }, 60000)) << dziennik(sciezka_).toStdString();
    ASSERT_TRUE(czekajAz([&] { return o.panelStatusu(2).isEmpty(); }, 30000)) << o.panelStatusu(2).toStdString();
    const QString d = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaWatku), 1) << d.toStdString();
    EXPECT_EQ(d.count(PowrotWatku), 1) << d.toStdString();
}

// The start-up of a direct workstation meets the silence after the database was opened, at the default
// user's read: no login window and no box, one line, and the loop turns while the start-up waits (its
// reopen fails at once on a server known silent). Once the server answers, the default user is logged
// in and polling starts.
TEST_F(MilczacySerwer, StartupThatMeetsTheSilenceAtTheUsersReadWaitsForTheServerAndGoesOn) {
    ustawStanowisko();
    TFMain& o = zloz().okno();
    o.Timer1Timer();
    ASSERT_TRUE(o.Timerstart->isActive()) << informacje.join('\n').toStdString();
    serwer_.wstrzymaj();
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    o.TimerstartTimer();

    EXPECT_TRUE(o.TimerBazaStartu->isActive());
    EXPECT_FALSE(o.TimerPierwszyOdczyt->isActive());
    EXPECT_FALSE(o.ZapisacUstawienia);
    EXPECT_FALSE(oknoLogowania()) << dialogi.join('\n').toStdString();
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    TaktPetli takt(100);
    ASSERT_TRUE(czekajAz([&] { return takt.ile() > 30; }, 60000));
    EXPECT_LT(takt.najdluzszaPrzerwa(), MaxPrzerwaPoCiszy) << takt.najdluzszaPrzerwa();
    EXPECT_TRUE(o.TimerBazaStartu->isActive());
    EXPECT_EQ(o.iloscwatkow, 0);
    EXPECT_TRUE(sim_.odebrane().empty());
    QString d = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaStartu), 1) << d.toStdString();
    const QString linia = d.mid(d.indexOf(LiniaStartu)).section('\n', 0, 0);
    EXPECT_TRUE(linia.contains(UwagaUtratyPolaczenia())) << linia.toStdString();

    serwer_.wznow();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 30.5; }, 60000)) << dziennik(sciezka_).toStdString();
    EXPECT_EQ(Wspolne::NrUzytkownika, 1);
    EXPECT_TRUE(o.ZapisacUstawienia);
    EXPECT_TRUE(o.menuBar()->isEnabled());
    EXPECT_FALSE(oknoLogowania()) << dialogi.join('\n').toStdString();
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    d = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaStartu), 1) << d.toStdString();
    EXPECT_EQ(d.count(PowrotStartu), 1) << d.toStdString();
}

// The silence met inside the schema check (the ladder about to run, the upgrade lock held): no box
// "Error while updating database", one line, and the check runs again once the server answers,
// bringing the database to the current version before polling starts.
TEST_F(MilczacySerwer, StartupThatMeetsTheSilenceInTheSchemaCheckShowsNoBoxAndChecksAgain) {
    wersjaWstecz();
    ustawStanowisko();
    bool wstrzymany = false;
    UstawHakSprawdzenia([&](PolaczenieBazy&, EtapSprawdzenia e) {
        if (e != EtapSprawdzenia::Drabina || wstrzymany) return;
        wstrzymany = true;
        serwer_.wstrzymaj();
    });
    struct BezHaka {
        ~BezHaka() { UstawHakSprawdzenia(nullptr); }
    } bezHaka;
    TFMain& o = zloz().okno();
    o.Timer1Timer();
    ASSERT_TRUE(wstrzymany);
    EXPECT_FALSE(o.Timerstart->isActive());
    EXPECT_TRUE(o.TimerBazaStartu->isActive());
    EXPECT_FALSE(informacje.join('\n').contains(BladAktualizacji)) << informacje.join('\n').toStdString();
    EXPECT_EQ(dziennik(sciezka_).count(LiniaStartu), 1) << dziennik(sciezka_).toStdString();

    serwer_.wznow();
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(sciezka_).toStdString();
    EXPECT_EQ(wersja(), QString::number(WersjaSchematu));
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    EXPECT_FALSE(oknoLogowania());
    const QString d = dziennik(sciezka_);
    EXPECT_EQ(d.count(LiniaStartu), 1) << d.toStdString();
    EXPECT_EQ(d.count(PowrotStartu), 1) << d.toStdString();
}

// The program itself, stopped while its start-up waits for the silent server: it ends in order within
// seconds. The test holds the upgrade lock, so the program's schema check waits for it in the engine,
// which the test sees in the server's monitoring tables; there the server falls silent.
TEST_F(MilczacySerwer, StopSignalWhileTheStartupWaitsForTheServerEndsInOrder) {
    wersjaWstecz();
    const QString rejestr = TDMbazy::NazwaBazyProcesow(serwer_.nazwaBazy(baza_));
    PolaczenieBazy blokada, podglad;
    blokada.otworz(rejestr);
    podglad.otworz(rejestr);
    ZapytanieBazy zajecie(blokada.edycja(), QStringLiteral("insert into PROCESY (NR_WEW, IPPROCESU, DATAWPISU, ZAMYKANIE, "
                                                            "POSTEP) values (-1, 'DB_UPGRADE', null, 0, 0)"));
    zajecie.wykonaj();
    // The program's wait for the lock lasts its bound: long enough to be seen.
    ASSERT_TRUE(PlikIni(dom_.filePath("ustawienia.ini"))
                    .zapiszTekst("Baza", "CzasOdpowiedziSerwera", QString::number(CzasOdpowiedziS(4))));
    uruchomBezposredni();
    ASSERT_TRUE(czekajAz([&] { return CzekaNaBlokadeAktualizacji(podglad); }, 60000)) << dziennik(dom_.path()).toStdString();
    serwer_.wstrzymaj();
    ASSERT_TRUE(czekajAz([&] { return dziennik(dom_.path()).contains(LiniaStartu); }, 60000))
        << dziennik(dom_.path()).toStdString();
    ASSERT_TRUE(CzekajNaObslugeSygnalow(bezposredni_.processId()));
    zakonczWPorzadku();
    const QString d = dziennik(dom_.path());
    EXPECT_EQ(d.count(LiniaStartu), 1) << d.toStdString();
    EXPECT_FALSE(d.contains(BladAktualizacji)) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("End Sundrel"))) << d.toStdString();

    serwer_.wznow();
    blokada.edycja().rollback();
}

// A silence under a running direct workstation: every outage line names a start within seconds of the
// silence's start, and every return line's length runs from there, where they used to start when the
// guard cut the first call, the bound and a login later. The main loop is held no longer than the
// bound and a login. A bound of 5 s gives the same lines as the default's 20 s in a shorter silence
// (the guard's own tests check the default).
TEST_F(MilczacySerwer, OutageLinesNameTheSilencesStartAndLength) {
    constexpr qint64 Limit = 5000, Logowanie = 5000, Cisza = 20000;
    constexpr qint64 Tolerancja = 3;  // seconds
    ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", QString::number(Limit / 1000)));
    TFMain& o = uruchomStanowisko();
    ASSERT_EQ(o.TrybPracy, 1);
    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(sciezka_).toStdString();

    TaktPetli takt(100);
    const QDateTime ciszaOd = QDateTime::currentDateTime();
    QElapsedTimer cisza;
    cisza.start();
    serwer_.wstrzymaj();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaWatku); }, 90000)) << dziennik(sciezka_).toStdString();
    // The silence lasts its length, whatever the lines.
    czekajAz([&] { return cisza.elapsed() >= Cisza; }, 2 * Cisza);
    const qint64 dlugoscCiszy = cisza.elapsed();
    serwer_.wznow();
    // Polling says the outage is over within a cycle of the return (a timer of a longer period, the
    // chart's append once a minute, says so at its next turn and is not waited for).
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(PowrotWatku); }, 90000)) << dziennik(sciezka_).toStdString();
    const auto poczatki = [&] {
        QList<LiniaDziennika> w;
        for (const LiniaDziennika& l : linieDziennika(sciezka_))
            if (l.czas >= ciszaOd.addSecs(-1) && l.tekst.contains(QStringLiteral("; od "))) w << l;
        return w;
    };
    const auto powroty = [&] {
        QList<LiniaDziennika> w;
        for (const LiniaDziennika& l : linieDziennika(sciezka_))
            if (l.czas >= ciszaOd && l.tekst.contains(QStringLiteral("przywrócone po "))) w << l;
        return w;
    };
    EXPECT_LT(takt.najdluzszaPrzerwa(), Limit + Logowanie + CzasOdpowiedzi(2500)) << takt.najdluzszaPrzerwa();

    ASSERT_FALSE(poczatki().isEmpty());
    ASSERT_FALSE(powroty().isEmpty());
    for (const LiniaDziennika& l : poczatki()) {
        SCOPED_TRACE(l.tekst.toStdString());
        EXPECT_LE(std::abs(ciszaOd.secsTo(odKiedy(l))), Tolerancja);
    }
    for (const LiniaDziennika& l : powroty()) {
        SCOPED_TRACE(l.tekst.toStdString());
        const qint64 s = dlugosc(l.tekst);
        EXPECT_GE(s, dlugoscCiszy / 1000 - Tolerancja);
        EXPECT_LE(std::abs(s - ciszaOd.secsTo(l.czas)), Tolerancja);
    }
    EXPECT_EQ(dziennik(sciezka_).count(LiniaWatku), 1);
}

namespace {
class BazaJednegoUzytkownika : public StanowiskoProgramu {
protected:
    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        model_ = std::make_shared<devsim::ModelPrzewodowe>();
        sim_.ustawModel(model_);
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"timeoutStand", QString::number(CzasOdpowiedzi())},
                                                    {"ReadInterval", "20"},
                                                    {"TotalMultipler", "0"}}));
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Porty", "COM1", sim_.sciezkaPortu()));
        PolaczenieBazy b;
        b.otworz(baza());
        SprawdzPoprawnoscBazy(b);
        wykonaj(b, Centralka);
        wykonaj(b, Czujnik);
        zapiszPulpit(b);
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 0;
    }
    void TearDown() override {
        if (program) {
            program->przepytywanie().WylaczPrzepytywanie();
            czekajAz([&] { return program->okno().iloscwatkow == 0; }, 60000);
        }
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
        UstawieniaPrzepytywania().przerwaWierszaListyMs = 10;
    }
    QString baza() const { return QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")); }
    QVariant temperatura() {
        try {
            PolaczenieBazy b;
            b.otworz(baza());
            ZapytanieBazy q(b.przegladanie(), QStringLiteral("select ostatnia_t from czujniki where nr_czujnika = 1"));
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }
    // One whole polling cycle, from its start to its re-arm.
    bool cykl(TFMain& o) {
        return czekajAz([&] { return o.iloscwatkow > 0; }, 30000) &&
               czekajAz([&] { return o.iloscwatkow == 0 && !o.TimerKoniecWatku->isActive(); }, 30000);
    }

    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelPrzewodowe> model_;
};
}  // namespace

TEST_F(BazaJednegoUzytkownika, PollingSaysItCannotReachTheDatabaseAndResumesOnceItIsOnline) {
    QString wyjscie;
    const QString plikBazy = plik(QStringLiteral("DATAnew.gdb"));
    ASSERT_TRUE(awariabazy::gfix({"-shut", "single", "-force", "0", plikBazy}, &wyjscie)) << wyjscie.toStdString();

    TFMain& o = zloz().okno();
    o.Timer1Timer();
    ASSERT_TRUE(o.Timerstart->isActive()) << informacje.join('\n').toStdString();
    o.TimerstartTimer();
    ASSERT_TRUE(DMbazy->IBDatabase1.otwarte());
    o.TimerPierwszyOdczytTimer();

    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaWatku); }, 60000)) << dziennik(sciezka_).toStdString();
    const QString d = dziennik(sciezka_);
    const QString linia = d.mid(d.indexOf(LiniaWatku)).section('\n', 0, 0);
    // The database's own words: it is shut down.
    EXPECT_TRUE(linia.contains(QStringLiteral("shutdown"))) << linia.toStdString();
    EXPECT_EQ(o.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());
    // Every cycle tries again and says so again; the log keeps its one line.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(cykl(o));
        EXPECT_EQ(o.panelStatusu(2), PrzepytywanieOkna::TekstBrakuBazy());
    }
    EXPECT_EQ(dziennik(sciezka_).count(LiniaWatku), 1) << dziennik(sciezka_).toStdString();
    EXPECT_TRUE(sim_.odebrane().empty());

    // A single-user database admits the one attachment the program holds, so no tool brings it online
    // past it: the administrator's session takes its place (the program's main connection let go while
    // polling is held) and brings the database online.
    program->przepytywanie().WylaczPrzepytywanie();
    ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0 && !o.TimerKoniecWatku->isActive(); }, 60000));
    DMbazy->ZamknijBaze();
    ASSERT_TRUE(awariabazy::WlaczBaze(plikBazy, &wyjscie)) << wyjscie.toStdString();
    program->przepytywanie().WlaczPrzepytywanie();

    ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 21.5; }, 60000)) << dziennik(sciezka_).toStdString();
    ASSERT_TRUE(czekajAz([&] { return o.panelStatusu(2).isEmpty(); }, 30000)) << o.panelStatusu(2).toStdString();
    ASSERT_TRUE(cykl(o));
    EXPECT_TRUE(o.panelStatusu(2).isEmpty()) << o.panelStatusu(2).toStdString();
    EXPECT_EQ(dziennik(sciezka_).count(LiniaWatku), 1);
}

namespace {
// How the server is lost at the chosen moment: held silent (a partition that drops every packet looks
// the same to the client), the program's own connection cut at the server while it runs on, or the
// server killed and started again.
enum class Utrata { Cisza, Zerwane, Zabity };

// A loaded machine: the close's wait window takes longer to come up than the close's 200 ms retry,
// so the retry falls due inside the loop that the window's showing runs.
class WolneOknoCzekania : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && qobject_cast<TFKomunikat*>(o)) QThread::msleep(300);
        return false;
    }
};

// Fresh starts of this process's program as a direct workstation on the served database, each meeting
// the loss of the server at one moment of its start-up.
class StartPoUtracie : public MilczacySerwer {
protected:
    void SetUp() override {
        MilczacySerwer::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ustawStanowisko();
    }
    void TearDown() override {
        UstawHakOdczytuPulpitu(nullptr);
        UstawHakSprawdzenia(nullptr);
        MilczacySerwer::TearDown();
    }
    TFMain& nowyProgram() {
        zakonczProgram();
        informacje.clear();
        dialogi.clear();
        QFile::remove(plik("RaportSystem.txt"));
        return zloz().okno();
    }
    void zakonczProgram() {
        if (!program) return;
        program->przepytywanie().WylaczPrzepytywanie();
        czekajAz([&] { return program->okno().iloscwatkow == 0; }, 60000);
        program.reset();
    }
    void utrac(Utrata u) {
        if (u == Utrata::Cisza)
            serwer_.wstrzymaj();
        else if (u == Utrata::Zerwane)
            awariabazy::ZerwijPolaczenie(serwer_.nazwaBazy(baza_), awariabazy::IdPolaczenia(DMbazy->IBDatabase1));
        else
            serwer_.zabij();
    }
    void przywroc(Utrata u) {
        if (u == Utrata::Cisza) {
            serwer_.wznow();
        } else if (u == Utrata::Zabity) {
            const QString blad = serwer_.uruchom();
            ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        }
    }
    // User 1's stored desktop, through the server (which may still be starting: tried until it answers).
    QString pulpitWBazie() {
        QString pulpit = QStringLiteral("<not read>");
        czekajAz(
            [&] {
                try {
                    PolaczenieBazy b;
                    b.otworz(serwer_.nazwaBazy(baza_));
                    ZapytanieBazy q(b.przegladanie(),
                                    QStringLiteral("select PULPIT from UZYTKOWNICY where NR_UZYTKOWNIKA = 1"));
                    q.otworz();
                    pulpit = q.eof() ? QString() : q.pole(0).toString();
                    return true;
                } catch (const BladBazy&) {
                    return false;
                }
            },
            30000, 100);
        return pulpit;
    }
    bool zapiszPulpitWBazie(const QString& tekst) {
        return czekajAz(
            [&] {
                try {
                    PolaczenieBazy b;
                    b.otworz(serwer_.nazwaBazy(baza_));
                    ZapytanieBazy q(b.edycja(),
                                    QStringLiteral("update UZYTKOWNICY set PULPIT = :PULPIT where NR_UZYTKOWNIKA = 1"));
                    q.ustawParametr(QStringLiteral("PULPIT"), tekst);
                    q.wykonaj();
                    b.edycja().commit();
                    return true;
                } catch (const BladBazy&) {
                    return false;
                }
            },
            30000, 100);
    }
    QByteArray tresc(const QString& nazwa) {
        QFile f(plik(nazwa));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // The waiting start-up taken up as its timer does once the server answers.
    bool wznowStart(TFMain& o) {
        return czekajAz(
            [&] {
                if (o.TimerBazaStartu->isActive()) o.TimerBazaStartuTimer();
                return !o.TimerBazaStartu->isActive();
            },
            60000, 50);
    }
    QStringList kafle(TFMain& o) {
        QStringList k;
        for (TOknoPodglad2* t : o.listaOkien) k << QStringLiteral("%1%2").arg(t->nr_czujnika).arg(t->FWybrany ? "*" : "");
        return k;
    }
};
}  // namespace

// The server lost while the start-up reads the user's desktop, its groups or its first sensor: the
// start-up says it waits, shows no box and keeps the page as it was; once the server answers it takes
// the desktop up again and shows the user's stored tiles. Closed while it waits, the program leaves the
// user's stored desktop and "default.qvp" as they were, byte for byte, and says why.
TEST_F(StartPoUtracie, DesktopReadOnALostConnectionWaitsForTheServerAndShowsTheStoredDesktop) {
    const QString zapisany = pulpitWBazie();
    ASSERT_FALSE(zapisany.isEmpty());
    // "default.qvp" of an earlier close, unlike the user's desktop.
    NaglowekPulpitu n;
    const QByteArray plikDomyslny = Kodowanie::naCp1250(PlikPulpitu::Tekst(n, {BlokPulpitu{1, 300, 200, false}}));
    struct Przypadek {
        OdczytBazyPulpitu odczyt;
        Utrata utrata;
        bool zamkniecieWCzasieCzekania;
    };
    std::vector<Przypadek> przypadki;
    // A close while the start-up waits meets the same wait whatever the loss was: only the quicker one.
    for (OdczytBazyPulpitu odczyt : {OdczytBazyPulpitu::Uzytkownik, OdczytBazyPulpitu::Grupy, OdczytBazyPulpitu::Czujnik})
        for (const auto& [utrata, zamkniecie] : {std::pair{Utrata::Cisza, false}, std::pair{Utrata::Zabity, false},
                                                 std::pair{Utrata::Zabity, true}})
            przypadki.push_back({odczyt, utrata, zamkniecie});
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(testing::Message() << "read " << int(p.odczyt) << ", " << (p.utrata == Utrata::Cisza ? "silent" : "killed")
                                        << (p.zamkniecieWCzasieCzekania ? ", closed while waiting" : ""));
        {
            QFile f(plik("default.qvp"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(plikDomyslny);
        }
        TFMain& o = nowyProgram();
        o.Timer1Timer();
        ASSERT_TRUE(o.Timerstart->isActive()) << informacje.join('\n').toStdString();
        bool utracony = false;
        UstawHakOdczytuPulpitu([&](OdczytBazyPulpitu odczyt) {
            if (odczyt != p.odczyt || utracony) return;
            utracony = true;
            utrac(p.utrata);
        });
        o.TimerstartTimer();
        UstawHakOdczytuPulpitu(nullptr);
        ASSERT_TRUE(utracony);
        EXPECT_TRUE(o.TimerBazaStartu->isActive());
        EXPECT_FALSE(o.ZapisacUstawienia);
        EXPECT_FALSE(o.TimerPierwszyOdczyt->isActive());
        EXPECT_TRUE(o.listaOkien.isEmpty()) << kafle(o).join(' ').toStdString();
        EXPECT_EQ(dziennik(sciezka_).count(LiniaStartu), 1) << dziennik(sciezka_).toStdString();
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();

        if (p.zamkniecieWCzasieCzekania) {
            // The user closes the program; the server answers again only afterwards.
            o.close();
            ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(QStringLiteral("End Sundrel")); }, 30000))
                << dziennik(sciezka_).toStdString();
            przywroc(p.utrata);
            EXPECT_EQ(tresc("default.qvp"), plikDomyslny);
            EXPECT_EQ(pulpitWBazie(), zapisany);
            EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
            zakonczProgram();
            continue;
        }
        przywroc(p.utrata);
        ASSERT_TRUE(wznowStart(o)) << dziennik(sciezka_).toStdString();
        EXPECT_TRUE(o.ZapisacUstawienia);
        EXPECT_EQ(kafle(o), QStringList{QStringLiteral("1*")});
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
        const QString d = dziennik(sciezka_);
        EXPECT_EQ(d.count(LiniaStartu), 1) << d.toStdString();
        EXPECT_EQ(d.count(PowrotStartu), 1) << d.toStdString();
        zakonczProgram();
    }

    // Read again outside the start-up (as after a change of user) with the server gone: nothing waits,
    // so the page keeps what it showed and counts as not read whole; the close keeps the stored
    // desktop and says why.
    {
        QFile f(plik("default.qvp"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(plikDomyslny);
    }
    TFMain& o = nowyProgram();
    o.Timer1Timer();
    o.TimerstartTimer();
    ASSERT_TRUE(o.ZapisacUstawienia) << dziennik(sciezka_).toStdString();
    ASSERT_EQ(kafle(o), QStringList{QStringLiteral("1*")});
    utrac(Utrata::Zabity);
    o.WczytajPanel(o.plikPulpitu);
    EXPECT_EQ(kafle(o), QStringList{QStringLiteral("1*")});
    EXPECT_FALSE(o.pulpitNiepelny.isEmpty());
    o.close();
    ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(QStringLiteral("End Sundrel")); }, 30000))
        << dziennik(sciezka_).toStdString();
    EXPECT_EQ(tresc("default.qvp"), plikDomyslny);
    const QString d = dziennik(sciezka_);
    EXPECT_EQ(d.count(QStringLiteral("Pulpit nie został zapisany")), 1) << d.toStdString();
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    przywroc(Utrata::Zabity);
    EXPECT_EQ(pulpitWBazie(), zapisany);
    zakonczProgram();
}

// A stop right after a start-up that met an outage (at the schema check, the user's read or the
// desktop's read) while the first polling cycle runs, on a machine loaded so that the close's wait
// window comes up slowly: the close waits for the cycle and ends in order within 5 s, its saves done.
TEST_F(StartPoUtracie, StopSignalRightAfterAStartupThatMetAnOutageEndsInOrder) {
    // The first cycle waits before its sensor until it is stopped: it runs when the stop comes.
    UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 600000;
    WolneOknoCzekania wolne;
    enum class Chwila { Schemat, Uzytkownik, Pulpit };
    const QString zapisany = pulpitWBazie();
    for (Chwila chwila : {Chwila::Schemat, Chwila::Uzytkownik, Chwila::Pulpit})
        for (int proba = 0; proba < 10; ++proba) {
            SCOPED_TRACE(testing::Message() << "moment " << int(chwila) << ", run " << proba);
            // The saves of the close are seen: the files gone and the stored desktop marked before.
            QFile::remove(plik("default.qvp"));
            QFile::remove(plik("data/lastGoodConfiguration.txt"));
            ASSERT_TRUE(zapiszPulpitWBazie(zapisany + QStringLiteral("\r\n")));
            if (chwila == Chwila::Schemat) wersjaWstecz();

            TFMain& o = nowyProgram();
            bool utracony = false;
            const auto utrataTeraz = [&] {
                if (utracony) return;
                utracony = true;
                utrac(Utrata::Zabity);
            };
            UstawHakSprawdzenia([&](PolaczenieBazy&, EtapSprawdzenia e) {
                if (chwila == Chwila::Schemat && e == EtapSprawdzenia::Drabina) utrataTeraz();
            });
            UstawHakOdczytuPulpitu([&](OdczytBazyPulpitu odczyt) {
                if (chwila == Chwila::Pulpit && odczyt == OdczytBazyPulpitu::Grupy) utrataTeraz();
            });
            o.Timer1Timer();
            if (chwila == Chwila::Uzytkownik) utrataTeraz();
            if (o.Timerstart->isActive()) o.TimerstartTimer();
            ASSERT_TRUE(utracony);
            ASSERT_TRUE(o.TimerBazaStartu->isActive()) << dziennik(sciezka_).toStdString();
            UstawHakSprawdzenia(nullptr);
            UstawHakOdczytuPulpitu(nullptr);
            przywroc(Utrata::Zabity);
            ASSERT_TRUE(wznowStart(o)) << dziennik(sciezka_).toStdString();
            if (o.Timerstart->isActive()) o.TimerstartTimer();
            ASSERT_TRUE(o.ZapisacUstawienia) << dziennik(sciezka_).toStdString();
            // The hand-over to the scheduler and its first tick, as their timers run them.
            ASSERT_TRUE(o.TimerPierwszyOdczyt->isActive());
            o.TimerPierwszyOdczytTimer();
            o.ZegarglownyTimer();
            ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 30000)) << dziennik(sciezka_).toStdString();

            qApp->installEventFilter(&wolne);
            bool zamkniety = false;
            QObject::connect(&o, &TFMain::zamkniete, &o, [&] { zamkniety = true; });
            QElapsedTimer czas;
            czas.start();
            o.ZamknijNaSygnal();
            const bool wPorzadku = czekajAz([&] { return zamkniety; }, 5000 * SkalaCzasuTestow());
            qApp->removeEventFilter(&wolne);
            ASSERT_TRUE(wPorzadku) << "threads " << o.iloscwatkow << ", retry timer "
                                   << (o.Timerwyjscie->isActive() ? "running" : "stopped") << ", retries "
                                   << o.TimerwyjscieTag << "\n" << dziennik(sciezka_).toStdString();
            EXPECT_LT(czas.elapsed(), 5000 * SkalaCzasuTestow());
            EXPECT_EQ(o.iloscwatkow, 0);
            const QString d = dziennik(sciezka_);
            EXPECT_EQ(d.count(LiniaStartu), 1) << d.toStdString();
            EXPECT_TRUE(d.contains(QStringLiteral("End Sundrel"))) << d.toStdString();
            EXPECT_TRUE(QFile::exists(plik("default.qvp")));
            // The configuration backup's window (answered by the test's hook, so no file).
            EXPECT_TRUE(dialogi.contains(QStringLiteral("TFTransmisja"))) << dialogi.join(' ').toStdString();
            EXPECT_EQ(pulpitWBazie(), Kodowanie::zPliku(tresc("default.qvp")));
            EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
            zakonczProgram();
        }
    UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
}

// The connection lost at the start-up's first load of the chart over the tiles (the server held
// silent, the program's connection cut at the server, the server killed): no box; the start-up goes
// on and hands over to the scheduler, whose cycles run through the outage and whose chart step says
// the chart's outage once; once the server answers, the chart is read whole (the sensor's stored
// readings on it), its return is said, and the sensor is polled and stored.
TEST_F(StartPoUtracie, ChartLoadOnALostConnectionShowsNoBoxAndIsFilledAfterTheReturn) {
    const QString PowrotWykresu = QStringLiteral("Wykres: Połączenie z bazą danych przywrócone po ");
    // The last hours of sensor 1, which the chart shows.
    constexpr int Odczytow = 12;
    {
        PolaczenieBazy b;
        b.otworz(serwer_.nazwaBazy(baza_));
        const QDateTime teraz = Zegar::teraz();
        for (int i = 1; i <= Odczytow; ++i) {
            ZapytanieBazy q(b.edycja(), QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP) values (1, :c, :t)"));
            q.ustawParametr(QStringLiteral("c"), teraz.addSecs(-600 * i));
            q.ustawParametr(QStringLiteral("t"), -18.0 - i % 3);
            q.wykonaj();
        }
        b.edycja().commit();
    }
    for (Utrata u : {Utrata::Cisza, Utrata::Zerwane, Utrata::Zabity}) {
        SCOPED_TRACE(u == Utrata::Cisza ? "silent" : u == Utrata::Zerwane ? "connection cut" : "killed");
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& d) { d.slowa[0] = 215; });
        TFMain& o = nowyProgram();
        o.Timer1Timer();
        ASSERT_TRUE(o.Timerstart->isActive()) << informacje.join('\n').toStdString();
        bool utracony = false;
        UstawHakOdczytuPulpitu([&](OdczytBazyPulpitu odczyt) {
            if (odczyt != OdczytBazyPulpitu::Wykres || utracony) return;
            utracony = true;
            utrac(u);
        });
        o.TimerstartTimer();
        UstawHakOdczytuPulpitu(nullptr);
        ASSERT_TRUE(utracony);
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
        // The start-up went on to its end.
        EXPECT_TRUE(o.ZapisacUstawienia);
        EXPECT_EQ(kafle(o), QStringList{QStringLiteral("1*")});
        ASSERT_TRUE(o.wykres);
        EXPECT_TRUE(o.wykres->Niewczytany());
        ASSERT_TRUE(o.TimerPierwszyOdczyt->isActive());

        // The scheduler, as its timers run it: cycles through the outage, the chart's line once.
        const size_t przedPrzerwa = sim_.odebrane().size();
        ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(LiniaWykresu); }, 60000)) << dziennik(sciezka_).toStdString();
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow > 0; }, 30000)) << dziennik(sciezka_).toStdString();
            ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000)) << dziennik(sciezka_).toStdString();
        }
        // Only the program's own connection was cut: its polling thread's connection reads on, and the
        // end of a cycle opens the main connection again. The server itself still does not answer.
        if (u == Utrata::Zerwane)
            EXPECT_GT(sim_.odebrane().size(), przedPrzerwa);
        else
            EXPECT_TRUE(o.wykres->Niewczytany());
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();

        przywroc(u);
        ASSERT_TRUE(czekajAz([&] { return !o.wykres->Niewczytany(); }, 90000)) << dziennik(sciezka_).toStdString();
        EXPECT_GE(o.wykres->seria(0)->data()->size(), Odczytow);
        // Polled and stored after the return.
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& d) { d.slowa[0] = 305; });
        ASSERT_TRUE(czekajAz([&] { return temperatura().toDouble() == 30.5; }, 60000)) << dziennik(sciezka_).toStdString();
        ASSERT_TRUE(czekajAz([&] { return dziennik(sciezka_).contains(PowrotWykresu); }, 60000)) << dziennik(sciezka_).toStdString();
        const QString d = dziennik(sciezka_);
        EXPECT_EQ(d.count(LiniaWykresu), 1) << d.toStdString();
        EXPECT_EQ(d.count(PowrotWykresu), 1) << d.toStdString();
        EXPECT_FALSE(d.contains(LiniaStartu)) << d.toStdString();
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
        zakonczProgram();
    }
}
