// The real program with its folder on a small file system that fills up while it runs (a tmpfs in a
// namespace of its own, the databases beside it): an alarm's notices are handed over and held, the
// e-mails because their task files cannot be written, the SMS because the modem's SIM asks for its
// PIN and the queue's file cannot keep them (a full disk, or a folder in its place). The program is
// stopped by the system (SIGTERM) or killed (SIGKILL) and started again on a folder with room, the
// SIM ready. Whether the chamber came back within its limits before the start or the alarm still
// lasts then, each person whose level was due gets the alarm notice once, by e-mail and by SMS as
// their level says, then the end notice once by e-mail (never an end SMS); the level not yet due at
// the stop gets nothing. A stop by signal names in the system log each e-mail and SMS it lost as to be
// sent again after the start.
#include "aplikacja_procesow.h"
#include "programwfolderze.h"

#include "czekanie.h"
#include "pelnydysk.h"
#include "symulatorgsm.h"
#include "zadaniafolderu.h"

#include <QDirIterator>

namespace {
struct Przypadek {
    const char* nazwa;
    bool zabicie;              // SIGKILL instead of SIGTERM
    bool koniecPrzedStartem;   // the chamber back within its limits before the start
    bool kolejkaNieczytelna;   // a folder stands where the SMS queue's file is
};

class UtraconePoZatrzymaniu : public ProgramWFolderze, public ::testing::WithParamInterface<Przypadek> {
protected:
    void SetUp() override {
        ProgramWFolderze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString brak = PelnyDysk::niedostepny();
        if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
        ASSERT_TRUE(bazy_.isValid());
        // Alarm above 25 degrees at once; levels 0 and 1 due at once, level 2 after an hour.
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
        sql("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, PODLDOCENTRLI, "
            "AKTYWNY, ALARM_T_AKTYWNY, ALARM_T_MIN, ALARM_T_MAX, CZAS_TRWANIA_ALARMU) values "
            "(1, 'Komora 3', 1, 0, 6, 1, 0, 1, 1, -30, 25, 0)");
        sql("delete from ADRESY_POZIOMY");
        sql("delete from POZIOMY_ALARMOW");
        sql("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (0, 'Zmiana', 0)");
        sql("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (1, 'Kierownik', 0)");
        sql("insert into POZIOMY_ALARMOW (NR_POZIOMU, NAZWAPOZ, OPOZNIENIE) values (2, 'Dyrektor', 60)");
        sql("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
            "(1, 1, 0, 'zmiana@chlodnia.test', '600000000')");
        sql("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
            "(2, 1, 1, 'kierownik@chlodnia.test', '')");
        sql("insert into ADRESY_POZIOMY (NR_WEW, NR_CZUJNIKA, POZIOM, ADRESMAIL, NUMERGSM) values "
            "(3, 1, 2, 'dyrektor@chlodnia.test', '600000002')");
        // The databases beside the folder, on a disk with room; COM2 the modem.
        for (const char* n : {"DATAnew.gdb", "datalog.gdb"}) ASSERT_TRUE(QFile::rename(plik(n), bazy_.filePath(n))) << n;
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Parametry", "SciezkaDoPlikuBazy", bazy_.filePath("DATAnew.gdb")));
        ASSERT_TRUE(PlikIni(plik("ustawienia.ini")).zapiszTekst("Porty", "COM2", modem.sciezkaPortu()));
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"WysylacPocztaAlarmy", "1"}, {"SerwerPoczty", "127.0.0.1"},
                                                    {"WysylacGSM", "1"}, {"PortGSM", "1"}, {"IleDzienGSM", "100"}}));
        zapisz("EmailA.txt", "lista@chlodnia.test\r\n");
        zapisz("SMSn.txt", "600000009\r\n");
        if (GetParam().kolejkaNieczytelna) zapisz("KolejkaSMS.json/punkt/stare", "");
        modem.ustawPin("SIM PIN");
    }

    void zapisz(const QString& nazwa, const QByteArray& tresc) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(plik(nazwa)).path()));
        QFile f(plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // The first field of a query's first row on the databases beside the folder; null while they cannot
    // be read.
    QVariant wartosc(const QString& tekst) {
        try {
            PolaczenieBazy b;
            b.otworz(QStringLiteral("embedded:") + bazy_.filePath("DATAnew.gdb"));
            ZapytanieBazy q(b.przegladanie(), tekst);
            q.otworz();
            return q.eof() ? QVariant() : q.pole(0);
        } catch (const BladBazy&) {
            return QVariant();
        }
    }
    QDateTime ostatniOdczyt() { return wartosc("select DATA_OST_ODCZ from CZUJNIKI where NR_CZUJNIKA = 1").toDateTime(); }
    // Waits for two more readings of the sensor: the program has called the engine again since.
    bool dwaOdczytyPozniej() {
        for (int i = 0; i < 2; ++i) {
            const QDateTime t = ostatniOdczyt();
            if (!czekajAz([&] { return ostatniOdczyt() > t; }, 60000)) return false;
        }
        return true;
    }
    // The log gets room for some lines within the page it already holds (a tmpfs counts whole pages).
    static void miejsceWLogu(const QString& sciezka) {
        QFile log(sciezka);
        ASSERT_TRUE(log.open(QIODevice::Append));
        const qint64 doStrony = 4096 - log.size() % 4096;
        ASSERT_EQ(log.write(QByteArray(doStrony, ' ') + "\r\n"), doStrony + 2);
    }
    // The program itself, the wrapper's child.
    qint64 pidProgramu() const {
        const qint64 w = program_.processId();
        QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(w));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return f.readAll().trimmed().split(' ').value(0).toLongLong();
    }
    // The task files as the sender takes them, "to | kind".
    QStringList zadania() const {
        return zadaniafolderu::Opisy(zadaniafolderu::Zadania(plik("EMAIL_SENDER"), zadaniafolderu::Kolejnosc::Stempli), true);
    }
    QStringList wyslane() const {
        QStringList w;
        for (const auto& s : modem.wyslane()) w << s.numer;
        w.sort();
        return w;
    }

    QTemporaryDir bazy_;
    modemsim::SymulatorGSM modem;
};

TEST_P(UtraconePoZatrzymaniu, KazdyNaleznyRazAlarmPotemKoniec) {
    const Przypadek& c = GetParam();
    qint64 zajete = 0;
    for (const QByteArray& b : PelnyDysk::pliki(dom_.path())) zajete += b.size();
    const PelnyDysk::Polecenie p = PelnyDysk::polecenie(dom_.path(), zajete + 4 * 1024 * 1024, PAVONA_PROGRAM, {});
    program_.setProcessEnvironment(srodowisko());
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(p.program, p.argumenty);
    ASSERT_TRUE(program_.waitForStarted(10000));
    const QString widok = PelnyDysk::widok(program_.processId(), dom_.path());
    ASSERT_TRUE(czekajAz([&] { return wartosc("select OSTATNIA_T from CZUJNIKI where NR_CZUJNIKA = 1").toDouble() == 21.5; }, 120000))
        << tekstPliku(widok + "/RaportSystem.txt").toStdString();

    // The folder fills up; the logs keep room for their lines. Then the alarm: its e-mails and SMS
    // handed over (their register rows), none written or sent.
    miejsceWLogu(widok + "/RaportSystem.txt");
    miejsceWLogu(widok + "/RaportEMAIL.txt");
    PelnyDysk::zapelnij(widok);
    model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 305; });
    ASSERT_TRUE(czekajAz([&] { return wartosc("select count(*) from REJESTR_POW where STATUS = 0").toInt() == 5; }, 120000))
        << tekstPliku(widok + "/RaportSystem.txt").toStdString();
    EXPECT_TRUE(modem.wyslane().empty());

    if (c.zabicie) {
        const qint64 pid = pidProgramu();
        ASSERT_GT(pid, 0);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    } else {
        ::kill(static_cast<pid_t>(program_.processId()), SIGTERM);
    }
    ASSERT_TRUE(program_.waitForFinished(90000));
    const QString raportStopu = raport();
    if (!c.zabicie) {
        // Each one lost is named, as to be sent again.
        const QStringList l = raportStopu.split("\r\n");
        for (const char* adres : {"lista@chlodnia.test", "zmiana@chlodnia.test", "kierownik@chlodnia.test"}) {
            const QStringList m = l.filter(QString("utracona niezapisana wiadomość do %1").arg(adres));
            ASSERT_EQ(m.size(), 1) << adres << "\n" << raportStopu.toStdString();
            EXPECT_TRUE(m[0].endsWith("; zostanie wysłana ponownie po starcie programu")) << m[0].toStdString();
        }
        for (const char* numer : {"600000009", "600000000"}) {
            const QStringList s = l.filter(QString("utracony niezapisany SMS do %1 (czujnik 1, poziom 0)").arg(numer));
            ASSERT_EQ(s.size(), 1) << numer << "\n" << raportStopu.toStdString();
            EXPECT_TRUE(s[0].endsWith("; zostanie wysłany ponownie po starcie programu")) << s[0].toStdString();
        }
    }

    // Room again; the start, the SIM ready.
    ASSERT_TRUE(QFile::remove(plik(PelnyDysk::kPlikZapelnienia)));
    EXPECT_TRUE(zadania().isEmpty()) << zadania().join('\n').toStdString();
    if (c.koniecPrzedStartem) model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    modem.ustawPin("READY");
    uruchomProgram();
    if (!c.koniecPrzedStartem) {
        ASSERT_TRUE(czekajAz([&] { return zadania().size() >= 3; }, 120000)) << raport().toStdString();
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
    }
    ASSERT_TRUE(czekajAz([&] { return zadania().size() >= 6 && modem.wyslane().size() >= 2; }, 180000))
        << zadania().join('\n').toStdString() << "\n" << wyslane().join(' ').toStdString() << "\n" << raport().toStdString();
    ASSERT_TRUE(dwaOdczytyPozniej());
    EXPECT_EQ(zatrzymajProgram(), 0);

    // Each person's alarm notice, then the end notices; SMS once each, never level 2's.
    const QStringList z = zadania();
    ASSERT_EQ(z.size(), 6) << z.join('\n').toStdString();
    QStringList alarmy = z.mid(0, 3), konce = z.mid(3);
    alarmy.sort();
    konce.sort();
    EXPECT_EQ(alarmy, QStringList({"kierownik@chlodnia.test | poziom", "lista@chlodnia.test | lista",
                                   "zmiana@chlodnia.test | poziom"}))
        << z.join('\n').toStdString();
    EXPECT_EQ(konce, QStringList({"kierownik@chlodnia.test | koniec", "lista@chlodnia.test | koniec",
                                  "zmiana@chlodnia.test | koniec"}))
        << z.join('\n').toStdString();
    EXPECT_EQ(wyslane(), QStringList({"600000000", "600000009"}));
    EXPECT_EQ(wartosc("select count(*) from REJESTR_POW where ADRESAT in ('dyrektor@chlodnia.test', '600000002')").toInt(), 0);
    EXPECT_EQ(wartosc("select count(*) from WYSTAPIENIA_ALARMOW").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stop, UtraconePoZatrzymaniu,
                         ::testing::Values(Przypadek{"sygnal_koniec_przed_startem", false, true, false},
                                           Przypadek{"zabicie_koniec_przed_startem", true, true, true},
                                           Przypadek{"sygnal_kolejka_nieczytelna_alarm_trwa", false, false, true}),
                         [](const auto& i) { return std::string(i.param.nazwa); });
}  // namespace
