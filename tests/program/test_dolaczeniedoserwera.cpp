// The real program on a Firebird server reached through a path the test holds (posrednikbazy.h), as a
// partition holds it, where an attach to the server is under way:
//
// - held from an attach's request on (the connect and the server's accept passed): the polling
//   thread's attach of a direct workstation, a network client's, and the start-up's first one. Each
//   is an outage with lines that name the hold's start and length; polling goes on after the return;
//   a stop signal ten seconds into the hold ends the program in order within seconds, its saves as a
//   close with no outage leaves them;
// - at the start-up's first open: the path held from a second after the start, or the server
//   stopped and started again later. The start-up waits for the server with its line, no box, and
//   polls within seconds of the return; a stop signal during the wait ends it in order. A database that
//   does not exist still ends the start with the box.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "czekanie.h"
#include "dziennikprogramu.h"
#include "obslugasygnalow.h"
#include "plikpulpitu.h"
#include "posrednikbazy.h"
#include "serwerfirebird.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {
// How far apart a line's times may be from the test's own, in seconds: the line's times are whole
// seconds, the moments the test takes are taken beside the program's, and an attach's start comes
// its handshake before its request reaches the path, longer on a loaded machine.
qint64 tolerancja() { return 3LL * SkalaCzasuTestow(); }

// The stop signal's end in order: within 5 s, well before the 15-s bound past which the program is
// cut short; a loaded machine stretches the first, never past the second.
qint64 limitKoncaMs() { return std::min<qint64>(5000LL * SkalaCzasuTestow(), 14000); }

class DolaczenieDoSerwera : public ProgramWFolderze {
protected:
    void SetUp() override {
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dodajCzujnikQVT();
        sql("update CZUJNIKI set COILEREJESTRACJA = 1 where NR_CZUJNIKA = 1");
        // One tile of sensor 1 on the desktop of user 1, whom the start logs in.
        NaglowekPulpitu n;
        n.szerokosc = 800;
        n.wysokosc = 600;
        {
            PolaczenieBazy b;
            b.otworz(baza());
            ZapytanieBazy q(b.edycja(), QStringLiteral("update UZYTKOWNICY set PULPIT = :PULPIT where NR_UZYTKOWNIKA = 1"));
            q.ustawParametr(QStringLiteral("PULPIT"), PlikPulpitu::Tekst(n, {BlokPulpitu{1, 10, 10, true}}));
            q.wykonaj();
            b.edycja().commit();
        }
        // From here on the server holds the database files; the test reads them through it.
        const QString blad = serwer_.przygotuj(plik("serwer"));
        ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        const QString start = serwer_.uruchom();
        ASSERT_TRUE(start.isEmpty()) << start.toStdString();
        const QString sciezka = siec_.uruchom(serwer_.port());
        ASSERT_TRUE(sciezka.isEmpty()) << sciezka.toStdString();
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini"))
                        .zapiszKlucze("Parametry", {{"Prefix", QStringLiteral("127.0.0.1/%1:").arg(siec_.port())},
                                                    {"SciezkaDoPlikuBazy", plik("DATAnew.gdb")}}));
        ustawLimit(5);
    }
    void TearDown() override {
        siec_.pusc();
        ProgramWFolderze::TearDown();
        serwer_.zatrzymaj();
        siec_.zatrzymaj();
    }

    // The guard's bound of a call, in seconds.
    void ustawLimit(int s) {
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Baza", "CzasOdpowiedziSerwera", QString::number(s)));
    }
    void jakoKlient() {
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"TrybPracy", "2"}, {"NazwaSerwera", siec_.nazwaBazy(plik("DATAnew.gdb"))}}));
    }
    // The program's database straight from the server, past the path the test holds.
    void bezposrednio() {
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini"))
                        .zapiszTekst("Parametry", "Prefix", QStringLiteral("127.0.0.1/%1:").arg(serwer_.port())));
    }

    // The first field of a query's first row through the server; null while it cannot be read.
    QVariant poleSerwera(const QString& tekst) {
        try {
            PolaczenieBazy b;
            b.otworz(serwer_.nazwaBazy(plik("DATAnew.gdb")));
            ZapytanieBazy q(b.przegladanie(), tekst);
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }
    double temperaturaWBazie() { return poleSerwera("select ostatnia_t from czujniki where nr_czujnika = 1").toDouble(); }
    // Sensor 1's reading rows: their minutes and values.
    QList<std::pair<QDateTime, double>> wiersze() {
        QList<std::pair<QDateTime, double>> w;
        PolaczenieBazy b;
        b.otworz(serwer_.nazwaBazy(plik("DATAnew.gdb")));
        ZapytanieBazy q(b.przegladanie(),
                        "select CZAS_ODCZYTU, TEMP from ODCZYTY where NR_CZUJNIKA = 1 order by CZAS_ODCZYTU");
        for (q.otworz(); !q.eof(); q.nastepny()) w << std::pair{q.pole(0).toDateTime(), q.pole(1).toDouble()};
        return w;
    }
    void ustawOdczyt(int slowo) {
        model_->zmien(1, [slowo](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = slowo; });
    }

    QString raportu() const { return dziennik(dom_.path()); }
    // The first line of the log that begins with `poczatek` after its time prefix.
    std::optional<LiniaDziennika> linia(const QString& poczatek) const {
        for (const LiniaDziennika& l : linieDziennika(dom_.path()))
            if (l.tekst.contains(poczatek)) return l;
        return std::nullopt;
    }
    bool jest(const QString& tekst) const { return raportu().contains(tekst); }

    void uruchomIPrzyjmijSygnaly() {
        uruchomProgram();
        ASSERT_TRUE(CzekajNaObslugeSygnalow(program_.processId())) << raportu().toStdString();
    }
    // The program's own polling through the path: a few more attaches than before.
    bool przepytuje(int zadaniaPrzed) {
        return czekajAz([&] { return siec_.zadaniaDolaczenia() >= zadaniaPrzed + 3; }, 60000);
    }
    // Holds the path from the next attach request and waits until it came: its moment.
    QDateTime wstrzymajPrzyDolaczeniu() {
        siec_.wstrzymajOdDolaczenia();
        if (!czekajAz([&] { return siec_.wstrzymany(); }, 90000)) return {};
        return siec_.poczatekWstrzymania();
    }
    // A stop signal, and the time until the program is gone; -1 when it is not gone within a minute.
    qint64 zatrzymajSygnalem() {
        QElapsedTimer czas;
        czas.start();
        ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
        if (!program_.waitForFinished(60000)) return -1;
        return czas.elapsed();
    }
    void koniecWPorzadku(qint64 czas) {
        const QString r = raportu();
        ASSERT_GE(czas, 0) << r.toStdString();
        EXPECT_LT(czas, limitKoncaMs()) << r.toStdString();
        EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program_.exitCode(), 0) << r.toStdString();
        EXPECT_FALSE(r.contains(QStringLiteral("Koniec wymuszony"))) << r.toStdString();
        EXPECT_TRUE(r.contains(QStringLiteral("End Sundrel"))) << r.toStdString();
    }
    // The files the close writes: the desktop and the settings.
    QMap<QString, QByteArray> zapisy() const {
        QMap<QString, QByteArray> z;
        for (const char* nazwa : {"default.qvp", "Kerrowin.ini", "ustawienia.ini"}) {
            QFile f(plik(nazwa));
            z[nazwa] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        }
        return z;
    }

    SerwerFirebird serwer_;
    PosrednikBazy siec_;
};

// Who attaches when the path is held: the polling thread of a direct workstation, or of a network
// client, with the lines each says.
struct Stanowisko {
    const char* nazwa;
    bool klient;
    const QString* liniaPrzerwy;
    const QString* liniaPowrotu;
};

class PrzerwaPrzyDolaczeniuWatku : public DolaczenieDoSerwera, public ::testing::WithParamInterface<Stanowisko> {};
}  // namespace

// A close with no outage first, for the files it leaves. Then the path held from the next attach
// request, which is the polling thread's, for 20 s under a bound of 5 s: the thread's outage line
// names the hold's start, the line of the return its length, polling goes on after it, and no reading
// is stored twice or at another minute. Then held again, and a stop signal 10 s into the hold (the
// attach waits under a bound of 15 s, which the program reads at each attach): the program ends in
// order within seconds and leaves its desktop and settings as the close with no outage left them.
TEST_P(PrzerwaPrzyDolaczeniuWatku, AttachHeldFromItsRequestIsAnOutageAndAStopEndsInOrder) {
    const Stanowisko s = GetParam();
    if (s.klient) jakoKlient();
    ustawLimit(15);
    uruchomIPrzyjmijSygnaly();
    ASSERT_TRUE(przepytuje(0)) << raportu().toStdString();
    if (!s.klient) ASSERT_TRUE(czekajAz([&] { return temperaturaWBazie() == 21.5; }, 60000)) << raportu().toStdString();
    koniecWPorzadku(zatrzymajSygnalem());
    const QMap<QString, QByteArray> bezPrzerwy = zapisy();
    ASSERT_NE(bezPrzerwy["default.qvp"], QByteArray("<none>"));

    ustawLimit(5);
    uruchomIPrzyjmijSygnaly();
    ASSERT_TRUE(przepytuje(siec_.zadaniaDolaczenia())) << raportu().toStdString();
    const QDateTime od = wstrzymajPrzyDolaczeniu();
    ASSERT_TRUE(od.isValid()) << raportu().toStdString();
    ustawOdczyt(305);
    // The line within the bound and the guard's fresh attach (five seconds, and three more when it is
    // not answered either), and a loaded machine's margin.
    ASSERT_TRUE(czekajAz([&] { return jest(*s.liniaPrzerwy); }, 60000)) << raportu().toStdString();
    EXPECT_LE(od.secsTo(linia(*s.liniaPrzerwy)->czas), 5 + 8 + tolerancja()) << raportu().toStdString();
    EXPECT_LE(std::abs(od.secsTo(odKiedy(*linia(*s.liniaPrzerwy)))), tolerancja()) << raportu().toStdString();
    EXPECT_EQ(program_.state(), QProcess::Running);
    obracajPrzez(int(std::max<qint64>(0, 20000 - od.msecsTo(QDateTime::currentDateTime()))));
    const QDateTime powrot = QDateTime::currentDateTime();
    siec_.pusc();
    ASSERT_TRUE(czekajAz([&] { return jest(*s.liniaPowrotu); }, 90000)) << raportu().toStdString();
    const LiniaDziennika p = *linia(*s.liniaPowrotu);
    EXPECT_GE(dlugosc(p.tekst), od.secsTo(powrot) - tolerancja()) << p.tekst.toStdString();
    EXPECT_LE(std::abs(dlugosc(p.tekst) - od.secsTo(p.czas)), tolerancja()) << p.tekst.toStdString();
    EXPECT_EQ(raportu().count(*s.liniaPrzerwy), 1) << raportu().toStdString();
    if (!s.klient) {
        ASSERT_TRUE(czekajAz([&] { return temperaturaWBazie() == 30.5; }, 60000)) << raportu().toStdString();
        // One row a minute, the first reading of its minute: the readings before the hold, then those
        // after it (the first of the next minute), with a gap no longer than the hold and a recording
        // interval.
        ASSERT_TRUE(czekajAz([&] { return !wiersze().isEmpty() && wiersze().back().second == 30.5; }, 90000))
            << raportu().toStdString();
        const QList<std::pair<QDateTime, double>> w = wiersze();
        ASSERT_GE(w.size(), 2);
        EXPECT_EQ(w.front().second, 21.5);
        EXPECT_EQ(w.back().second, 30.5);
        for (qsizetype i = 1; i < w.size(); ++i) {
            SCOPED_TRACE(w[i].first.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(w[i].first.time().second(), 0);
            EXPECT_GE(w[i - 1].first.secsTo(w[i].first), 60);
            EXPECT_LE(w[i - 1].first.secsTo(w[i].first), od.secsTo(powrot) + 60 + 60);
            // No row of the old value once the new one was stored.
            if (w[i - 1].second == 30.5) EXPECT_EQ(w[i].second, 30.5);
        }
    }

    // The stop signal while the next attach waits for its answer.
    ustawLimit(15);
    QFile::remove(plik("default.qvp"));
    const QDateTime drugie = wstrzymajPrzyDolaczeniu();
    ASSERT_TRUE(drugie.isValid()) << raportu().toStdString();
    obracajPrzez(int(std::max<qint64>(0, 10000 - drugie.msecsTo(QDateTime::currentDateTime()))));
    koniecWPorzadku(zatrzymajSygnalem());
    const QMap<QString, QByteArray> poPrzerwie = zapisy();
    for (const QString& nazwa : bezPrzerwy.keys())
        EXPECT_EQ(poPrzerwie[nazwa].toStdString(), bezPrzerwy[nazwa].toStdString()) << nazwa.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stanowiska, PrzerwaPrzyDolaczeniuWatku,
                         ::testing::Values(Stanowisko{"bezposrednie", false, &LiniaWatku, &PowrotWatku},
                                           Stanowisko{"klient", true, &LiniaKlienta, &PowrotKlienta}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

// The start-up's first attach held from its request: the start-up's wait line within the bound and the
// guard's fresh attach, naming the hold's start, and no box: once the path lets go, the start-up goes
// on and polls. A start held so and stopped ten seconds in (the attach waiting under a bound of 15 s)
// ends in order within seconds.
TEST_F(DolaczenieDoSerwera, FirstAttachOfTheStartupHeldIsAnOutageOfTheStartup) {
    siec_.wstrzymajOdDolaczenia();
    uruchomIPrzyjmijSygnaly();
    ASSERT_TRUE(czekajAz([&] { return siec_.wstrzymany(); }, 60000)) << raportu().toStdString();
    const QDateTime od = siec_.poczatekWstrzymania();
    ASSERT_TRUE(czekajAz([&] { return jest(LiniaStartu); }, 60000)) << raportu().toStdString();
    EXPECT_LE(od.secsTo(linia(LiniaStartu)->czas), 5 + 8 + tolerancja()) << raportu().toStdString();
    EXPECT_LE(std::abs(od.secsTo(odKiedy(*linia(LiniaStartu)))), tolerancja()) << raportu().toStdString();
    EXPECT_EQ(temperaturaWBazie(), 0);
    obracajPrzez(int(std::max<qint64>(0, 20000 - od.msecsTo(QDateTime::currentDateTime()))));
    EXPECT_EQ(program_.state(), QProcess::Running);
    QElapsedTimer poPowrocie;
    poPowrocie.start();
    siec_.pusc();
    ASSERT_TRUE(czekajAz([&] { return temperaturaWBazie() == 21.5; }, 60000)) << raportu().toStdString();
    EXPECT_LT(poPowrocie.elapsed(), 15000 * SkalaCzasuTestow());
    const QString r = raportu();
    EXPECT_EQ(r.count(LiniaStartu), 1) << r.toStdString();
    ASSERT_EQ(r.count(PowrotStartu), 1) << r.toStdString();
    // The return's line, once the start-up has read its user, gives the length from the hold's start.
    const LiniaDziennika p = *linia(PowrotStartu);
    EXPECT_GE(dlugosc(p.tekst), 20 - tolerancja()) << p.tekst.toStdString();
    EXPECT_LE(std::abs(dlugosc(p.tekst) - od.secsTo(p.czas)), tolerancja()) << p.tekst.toStdString();
    EXPECT_EQ(zatrzymajProgram(), 0) << raportu().toStdString();

    ustawLimit(15);
    QFile::remove(plik("RaportSystem.txt"));
    siec_.wstrzymajOdDolaczenia();
    uruchomIPrzyjmijSygnaly();
    ASSERT_TRUE(czekajAz([&] { return siec_.wstrzymany(); }, 60000)) << raportu().toStdString();
    const QDateTime drugie = siec_.poczatekWstrzymania();
    obracajPrzez(int(std::max<qint64>(0, 10000 - drugie.msecsTo(QDateTime::currentDateTime()))));
    koniecWPorzadku(zatrzymajSygnalem());
}

namespace {
// How the start-up's first open meets its server away: the path held from a second after the start for
// 20 s, or the server stopped before the start and started 30 s later.
struct Nieobecnosc {
    const char* nazwa;
    bool sciezka;  // the path held; else the server stopped
    int sekundy;
};
class StartBezSerwera : public DolaczenieDoSerwera, public ::testing::WithParamInterface<Nieobecnosc> {
protected:
    void odejdz(const Nieobecnosc& n) {
        if (n.sciezka) {
            QThread::msleep(1000);
            siec_.wstrzymaj();
        }
    }
    void wroc(const Nieobecnosc& n) {
        if (n.sciezka) {
            siec_.pusc();
        } else {
            const QString blad = serwer_.uruchom();
            ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
        }
    }
};
}  // namespace

// No box: the start-up's line, and polling within seconds of the return. Started again the same way
// and stopped while it waits, the program ends in order.
TEST_P(StartBezSerwera, StartupWaitsForItsServerAndPollsOnceItAnswers) {
    const Nieobecnosc n = GetParam();
    if (!n.sciezka) {
        bezposrednio();
        serwer_.zatrzymaj();
    }
    QElapsedTimer odStartu;
    odStartu.start();
    uruchomProgram();
    odejdz(n);
    ASSERT_TRUE(czekajAz([&] { return jest(LiniaStartu); }, 60000)) << raportu().toStdString();
    obracajPrzez(int(std::max<qint64>(0, (n.sekundy + (n.sciezka ? 1 : 0)) * 1000 - odStartu.elapsed())));
    EXPECT_EQ(program_.state(), QProcess::Running);
    wroc(n);
    QElapsedTimer poPowrocie;
    poPowrocie.start();
    ASSERT_TRUE(czekajAz([&] { return temperaturaWBazie() == 21.5; }, 60000)) << raportu().toStdString();
    EXPECT_LT(poPowrocie.elapsed(), 15000 * SkalaCzasuTestow());
    EXPECT_EQ(raportu().count(LiniaStartu), 1) << raportu().toStdString();
    EXPECT_EQ(raportu().count(PowrotStartu), 1) << raportu().toStdString();
    EXPECT_EQ(zatrzymajProgram(), 0) << raportu().toStdString();

    if (!n.sciezka) serwer_.zatrzymaj();
    QFile::remove(plik("RaportSystem.txt"));
    uruchomIPrzyjmijSygnaly();
    odejdz(n);
    ASSERT_TRUE(czekajAz([&] { return jest(LiniaStartu); }, 60000)) << raportu().toStdString();
    koniecWPorzadku(zatrzymajSygnalem());
}

INSTANTIATE_TEST_SUITE_P(Nieobecnosci, StartBezSerwera,
                         ::testing::Values(Nieobecnosc{"sciezka_wstrzymana", true, 20},
                                           Nieobecnosc{"serwer_zatrzymany", false, 30}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

// A database that is not on its server: waiting cannot mend that. The start ends with the box, which
// the stop signal closes, and the program ends as one that could not open its database.
TEST_F(DolaczenieDoSerwera, DatabaseThatDoesNotExistStillEndsTheStartWithTheBox) {
    ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Parametry", "SciezkaDoPlikuBazy", plik("brak.gdb")));
    uruchomIPrzyjmijSygnaly();
    ASSERT_TRUE(czekajAz([&] { return QFileInfo::exists(plik("Errorlog.txt")); }, 60000)) << raportu().toStdString();
    EXPECT_TRUE(tekstPliku(plik("Errorlog.txt")).contains(QStringLiteral("brak.gdb")))
        << tekstPliku(plik("Errorlog.txt")).toStdString();
    const qint64 czas = zatrzymajSygnalem();
    ASSERT_GE(czas, 0);
    EXPECT_EQ(program_.exitCode(), 1) << raportu().toStdString();
    EXPECT_FALSE(jest(LiniaStartu)) << raportu().toStdString();
    EXPECT_EQ(temperaturaWBazie(), 0);
}
