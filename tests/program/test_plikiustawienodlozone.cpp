// A settings file that is there but cannot be taken for one, met by the assembled program's start (the
// kinds of damage: tests/desktop/test_ustawieniaprogramu.cpp). A file the reader can take nothing from
// (an empty "ustawienia.ini", one or a "Kerrowin.ini" of zero bytes) is set aside under a new name with
// its bytes, one line in the system log and one panel entry (kept until acknowledged) say so, the start
// goes on with the defaults, and the close writes a new file beside the one set aside. A database that
// does not open after "ustawienia.ini" was set aside names that file in its box, not only the server.
// A "Kerrowin.ini" with keys, but none of the alarm switches, is read and not set aside; that alarm
// e-mail and SMS run on their defaults, off, is said in the log and the panel; one cut at or between
// the switches says the channel it lacks, and the close leaves the switches as the file had them.
//
// A file that is there but cannot be read (no read right for the program's user, a link to a share
// that is offline) is left as it is: the status bookkeeping, a sort of the sensor list and the close
// write nothing to it and say why; the start names it (a box for "ustawienia.ini", the log and the
// panel for "Kerrowin.ini", with alarm e-mail and SMS said off; the log and the panel for
// "hoardkit.ini", with the automatic archive said off); once readable, the next start runs with its
// settings.
#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
#include "innyuzytkownikbazy.h"
#include "kodowanie.h"
#include "plikini.h"
#include "plikiodlozone.h"
#include "portyurzadzen.h"
#include "powiadomieniaokna.h"
#include "statusokna.h"
#include "sygnalizacjaalarmow.h"
#include "wzorzecbazy.h"

#include <QDir>
#include <sys/stat.h>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(7, 30, 15));
const char* const Odlozony = ".uszkodzony-20260302-073015";

struct Uszkodzony {
    const char* nazwa;
    const char* plik;
    QByteArray tresc;
    const char* powod;
};

class StartUstawien : public StanowiskoProgramu {
protected:
    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        PlikiOdlozone::odbierz();
        Zegar::ustaw(T0);
        // Kerrowin.ini as a close leaves it, with alarm e-mail and SMS on.
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"TrybPracy", "1"}, {"WysylacPocztaAlarmy", "1"}, {"WysylacGSM", "1"}}));
    }
    QStringList log() const { return logProgramu(plik("RaportSystem.txt")); }
    static QStringList logProgramu(const QString& sciezka) {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
};

class PlikUstawienOdlozony : public StartUstawien, public ::testing::WithParamInterface<Uszkodzony> {};

// The panel's entry whose first line starts so; -1 when there is none.
int wpisPanelu(const SygnalizacjaAlarmow& panel, const QString& poczatek) {
    for (int i = 0; i < panel.wpisy().size(); ++i)
        if (panel.wpisy()[i].komunikat1.startsWith(poczatek)) return i;
    return -1;
}
const QString AlarmyWylaczone = QString::fromUtf8("Powiadamianie o alarmach e-mail i SMS wyłączone");

TEST_P(PlikUstawienOdlozony, OdlozonyPowiedzianyRazStartIdzieDalej) {
    const Uszkodzony u = GetParam();
    const QString sciezka = plik(u.plik);
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(u.tresc);
    }
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();

    const QString aside = sciezka + Odlozony;
    {
        QFile f(aside);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << aside.toStdString();
        EXPECT_EQ(f.readAll(), u.tresc);
    }
    const QStringList l = log().filter("uszkodzony (");
    ASSERT_EQ(l.size(), 1) << log().join('\n').toStdString();
    EXPECT_TRUE(l[0].contains(QString("Plik %1 uszkodzony (%2").arg(sciezka, QString::fromUtf8(u.powod)))) << l[0].toStdString();

    // The panel keeps it until a double click acknowledges it.
    SygnalizacjaAlarmow& panel = program->powiadomienia().sygnalizacja();
    const int wpis = wpisPanelu(panel, QString("Uszkodzony plik %1").arg(u.plik));
    ASSERT_GE(wpis, 0);
    EXPECT_EQ(panel.wpisy()[wpis].komunikat2, QString::fromUtf8("odłożony jako %1%2").arg(u.plik, Odlozony));
    EXPECT_TRUE(panel.wpisy()[wpis].doPotwierdzenia);
    const qsizetype ile = panel.wpisy().size();
    panel.PotwierdzWpis(wpis);
    EXPECT_EQ(panel.wpisy().size(), ile - 1);

    if (QString(u.plik) == "ustawienia.ini") {
        // The database's place fell back to the defaults: the box says which file to look at.
        ASSERT_FALSE(informacje.isEmpty());
        EXPECT_TRUE(informacje.last().contains(QString::fromUtf8("Plik ustawienia.ini był uszkodzony")))
            << informacje.last().toStdString();
        return;
    }
    // The start went on with the defaults, alarm e-mail and SMS off, which is said until acknowledged;
    // the close writes a new file beside the one set aside.
    const int alarmy = wpisPanelu(panel, AlarmyWylaczone);
    ASSERT_GE(alarmy, 0);
    EXPECT_TRUE(panel.wpisy()[alarmy].komunikat2.contains(QString("odłożony jako Kerrowin.ini") + Odlozony));
    EXPECT_TRUE(panel.wpisy()[alarmy].doPotwierdzenia);
    EXPECT_EQ(log().filter("Powiadamianie o alarmach przez e-mail i SMS").size(), 1);
    EXPECT_FALSE(o.ustawienia.WysylacPocztaAlarmy);
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    EXPECT_FALSE(o.BazaNieOtwarta);
    o.ZapiszUstawienia();
    EXPECT_TRUE(PlikIni(sciezka).maKlucz("Parametry", "TrybPracy"));
    QFile f(aside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u.tresc);
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, PlikUstawienOdlozony,
    ::testing::Values(Uszkodzony{"ustawienia_pusty", "ustawienia.ini", QByteArray(""), "plik jest pusty"},
                      Uszkodzony{"ustawienia_same_zera", "ustawienia.ini", QByteArray(8192, '\0'),
                                 "plik zawiera same bajty zerowe"},
                      Uszkodzony{"kerrowin_same_zera", "Kerrowin.ini", QByteArray(4096, '\0'),
                                 "plik zawiera same bajty zerowe"}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// Keys other windows write (the sensor list's sort; the status bookkeeping a failed save of an earlier
// version left alone): read, nothing set aside, alarm e-mail and SMS said off until acknowledged.
class KerrowinBezPrzelacznikow : public StartUstawien, public ::testing::WithParamInterface<Uszkodzony> {};

TEST_P(KerrowinBezPrzelacznikow, CzytanyIAlarmyPowiedzianeWylaczone) {
    const Uszkodzony u = GetParam();
    {
        QFile f(plik("Kerrowin.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(u.tresc);
    }
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();
    EXPECT_TRUE(QDir(sciezka_).entryList({"*.uszkodzony-*"}, QDir::AllEntries | QDir::System).isEmpty());
    EXPECT_TRUE(log().filter("uszkodzony").isEmpty()) << log().join('\n').toStdString();
    EXPECT_FALSE(o.BazaNieOtwarta);
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    EXPECT_FALSE(o.ustawienia.WysylacPocztaAlarmy);
    EXPECT_FALSE(o.ustawienia.WysylacGSM);
    const QStringList l = log().filter("Powiadamianie o alarmach przez e-mail i SMS");
    ASSERT_EQ(l.size(), 1) << log().join('\n').toStdString();
    EXPECT_TRUE(l[0].contains(QString::fromUtf8("wyłączone do czasu przywrócenia ustawień lub ponownego ich ustawienia")));
    EXPECT_TRUE(l[0].contains(plik("Kerrowin.ini")));

    SygnalizacjaAlarmow& panel = program->powiadomienia().sygnalizacja();
    const int wpis = wpisPanelu(panel, AlarmyWylaczone);
    ASSERT_GE(wpis, 0);
    EXPECT_EQ(panel.wpisy()[wpis].komunikat2, "w pliku Kerrowin.ini brak kluczy WysylacPocztaAlarmy i WysylacGSM");
    EXPECT_TRUE(panel.wpisy()[wpis].doPotwierdzenia);
    panel.PotwierdzWpis(wpis);
    EXPECT_LT(wpisPanelu(panel, AlarmyWylaczone), 0);
    // The keys it held are kept by the close.
    o.ZapiszUstawienia();
    EXPECT_EQ(PlikIni(plik("Kerrowin.ini")).czytajTekst("Parametry", u.powod, ""), "13");
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, KerrowinBezPrzelacznikow,
    ::testing::Values(Uszkodzony{"sam_sort", "Kerrowin.ini", QByteArray("[Parametry]\r\nSensorSort=13\r\n"), "SensorSort"},
                      Uszkodzony{"sam_status", "Kerrowin.ini",
                                 QByteArray("[Parametry]\r\nLastPingDayGSM=2\r\nLastPingHourGSM=13\r\n"),
                                 "LastPingHourGSM"}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// ---- a Kerrowin.ini cut at or between the alarm switches ----

// Cut by a save that failed half-way: the start runs with the channel whose switch the file lacks (or
// gives empty) off, and says which in one log line and one panel entry; the program's own close keeps
// the file's lines as they stood, the switches too, and writes no switch the file did not give.
struct Ciecie {
    const char* nazwa;
    QByteArray tresc;
    const char* kanaly;  // said off; null: nothing said
    bool poczta, gsm;    // the switches the start runs with
};

class KerrowinUciety : public StartUstawien, public ::testing::WithParamInterface<Ciecie> {};

TEST_P(KerrowinUciety, KanalPowiedzianyIZamkniecieZostawiaPrzelaczniki) {
    const Ciecie c = GetParam();
    const QString sciezka = plik("Kerrowin.ini");
    {
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.tresc);
    }
    TFMain& o = zloz().okno();
    LicznikZamkniec koniec(o);
    o.show();
    o.Timer1Timer();
    ASSERT_TRUE(o.Timerstart->isActive()) << informacje.join('\n').toStdString();
    o.TimerstartTimer();
    EXPECT_EQ(o.ustawienia.WysylacPocztaAlarmy, c.poczta);
    EXPECT_EQ(o.ustawienia.WysylacGSM, c.gsm);

    SygnalizacjaAlarmow& panel = program->powiadomienia().sygnalizacja();
    const QStringList l = log().filter("Powiadamianie o alarmach przez");
    const int wpis = wpisPanelu(panel, "Powiadamianie o alarmach");
    if (!c.kanaly) {
        EXPECT_TRUE(l.isEmpty()) << l.join('\n').toStdString();
        EXPECT_LT(wpis, 0);
    } else {
        ASSERT_EQ(l.size(), 1) << log().join('\n').toStdString();
        EXPECT_TRUE(l[0].contains(QString::fromUtf8("Powiadamianie o alarmach przez %1 wyłączone").arg(c.kanaly)))
            << l[0].toStdString();
        ASSERT_GE(wpis, 0);
        EXPECT_TRUE(panel.wpisy()[wpis].komunikat1.startsWith(
            QString::fromUtf8("Powiadamianie o alarmach %1 wyłączone").arg(c.kanaly)))
            << panel.wpisy()[wpis].komunikat1.toStdString();
        EXPECT_TRUE(panel.wpisy()[wpis].komunikat2.startsWith("w pliku Kerrowin.ini "));
        EXPECT_TRUE(panel.wpisy()[wpis].doPotwierdzenia);
    }

    // The program's own close, asked by the user.
    o.ZadajZamkniecie();
    ASSERT_TRUE(czekajAz([&] { return koniec.count() == 1; }, 60000));
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray po = f.readAll();
    EXPECT_TRUE(po.startsWith(c.tresc.endsWith("\r\n") ? c.tresc : c.tresc + "\r\n")) << po.toStdString();
    const PlikIni k(sciezka);
    EXPECT_EQ(k.czytajInt("Parametry", "TrybPracy", 0), 1);  // what the cut took is written
    for (const char* przelacznik : {"WysylacPocztaAlarmy", "WysylacGSM"})
        EXPECT_EQ(po.count(QByteArray(przelacznik) + "="), c.tresc.count(QByteArray(przelacznik) + "=")) << przelacznik;
}

const QByteArray PelnyKerrowin = "[Parametry]\r\nDomyslnyUser=1\r\nPortPoczty=25\r\nWysylacPocztaAlarmy=1\r\n"
                                 "PingujDzialanie=0\r\nFlowControl=0\r\nWysylacGSM=1\r\nTrybPracy=1\r\n";
QByteArray ucietyKerrowin(const char* przed, const QByteArray& koniec = {}) {
    return PelnyKerrowin.left(PelnyKerrowin.indexOf(przed)) + koniec;
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, KerrowinUciety,
    ::testing::Values(Ciecie{"za_przelacznikami", ucietyKerrowin("TrybPracy"), nullptr, true, true},
                      Ciecie{"w_WysylacGSM", ucietyKerrowin("WysylacGSM", "WysylacGSM="), "SMS", true, false},
                      Ciecie{"miedzy_przelacznikami", ucietyKerrowin("PingujDzialanie"), "SMS", true, false},
                      Ciecie{"w_WysylacPocztaAlarmy", ucietyKerrowin("WysylacPocztaAlarmy", "WysylacPocztaAlarmy="),
                             "e-mail i SMS", false, false}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// ---- a file that cannot be read ----

struct Nieczytelny {
    const char* nazwa;
    const char* plik;
    bool dowiazanie;  // a link to a missing target; else the file without a read right
};

class PlikUstawienNieczytelny : public StartUstawien, public ::testing::WithParamInterface<Nieczytelny> {
protected:
    QString bledy() const { return informacje.join('\n'); }
    QByteArray bajty(const QString& sciezka) const {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nieczytelny>");
    }
};

TEST_P(PlikUstawienNieczytelny, PozostawionyNiezapisanyIPowiedziany) {
    const Nieczytelny n = GetParam();
    if (!n.dowiazanie && InnyUzytkownik::jestRoot()) {
        POWTORZ_JAKO_INNY_UZYTKOWNIK_Z_BAZAMI();
    }
    if (!n.dowiazanie) ASSERT_FALSE(InnyUzytkownik::jestRoot());
    const QString sciezka = plik(n.plik);
    const QByteArray tresc = bajty(sciezka);
    // A link to a share that is offline for this start, or the file with no read right for its user.
    const QString udzial = plik(QStringLiteral("udzial/") + n.plik);
    if (n.dowiazanie) {
        ASSERT_TRUE(QFile::remove(sciezka));
        ASSERT_TRUE(QFile::link(udzial, sciezka));
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0200), 0);
    }
    auto wCalosci = [&] {
        if (n.dowiazanie) return QFileInfo(sciezka).isSymLink() && QFile::symLinkTarget(sciezka) == udzial &&
                                 !QFileInfo::exists(udzial);
        ::chmod(QFile::encodeName(sciezka).constData(), 0600);
        const bool taSama = bajty(sciezka) == tresc;
        ::chmod(QFile::encodeName(sciezka).constData(), 0200);
        return taSama;
    };
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();

    // Nothing set aside; the log names the file and why.
    EXPECT_TRUE(QDir(sciezka_).entryList({"*.uszkodzony-*"}, QDir::AllEntries | QDir::System).isEmpty());
    const QString powod = PlikIni::nieczytelny(sciezka);
    ASSERT_FALSE(powod.isEmpty());
    EXPECT_EQ(log().filter(QString("Plik %1 nie daje się odczytać (%2)").arg(sciezka, powod)).size(), 1)
        << log().join('\n').toStdString();
    EXPECT_TRUE(log().filter("uszkodzony").isEmpty());

    if (QString(n.plik) == "ustawienia.ini") {
        // The database's place fell back to the defaults: the box names the file and why, and the
        // port save refuses to write it.
        EXPECT_TRUE(o.BazaNieOtwarta);
        ASSERT_EQ(informacje.size(), 1) << bledy().toStdString();
        EXPECT_TRUE(informacje[0].contains(QString::fromUtf8("Nie można odczytać pliku %1 (%2)").arg(sciezka, powod)))
            << informacje[0].toStdString();
        PortyCOM porty;
        porty.nowe.insert(0, QStringLiteral("/dev/ttyUSB0"));
        QString blad;
        EXPECT_FALSE(ZapiszPortUrzadzenia(porty, 0, &blad));
        EXPECT_TRUE(blad.contains(QString::fromUtf8("nie dał się odczytać"))) << blad.toStdString();
    } else {
        // The start went on; the panel says which file and why, and that alarm e-mail and SMS are off.
        EXPECT_FALSE(o.BazaNieOtwarta);
        EXPECT_TRUE(informacje.isEmpty()) << bledy().toStdString();
        EXPECT_FALSE(o.ustawienia.WysylacPocztaAlarmy);
        EXPECT_FALSE(o.ustawienia.WysylacGSM);
        SygnalizacjaAlarmow& panel = program->powiadomienia().sygnalizacja();
        const int wpis = wpisPanelu(panel, "Nieczytelny plik Kerrowin.ini");
        ASSERT_GE(wpis, 0);
        EXPECT_TRUE(panel.wpisy()[wpis].komunikat2.startsWith(powod)) << panel.wpisy()[wpis].komunikat2.toStdString();
        EXPECT_TRUE(panel.wpisy()[wpis].doPotwierdzenia);
        const int alarmy = wpisPanelu(panel, AlarmyWylaczone);
        ASSERT_GE(alarmy, 0);
        EXPECT_TRUE(panel.wpisy()[alarmy].komunikat2.startsWith("plik Kerrowin.ini nieczytelny"));
        EXPECT_TRUE(panel.wpisy()[alarmy].doPotwierdzenia);
        EXPECT_EQ(log().filter("Powiadamianie o alarmach przez e-mail i SMS").size(), 1);

        // The status SMS set again in the window: its bookkeeping is due and refused, one line.
        o.ustawienia.WysylacGSM = true;
        o.ustawienia.GSMPingujDzialanie = true;
        Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(13, 0, 5)));
        ASSERT_NE(o.statusOkna, nullptr);
        o.statusOkna->TimerCzasTimer();
        o.statusOkna->TimerCzasTimer();
        const QStringList status = log().filter("Status systemu: nie zapisano pliku " + sciezka);
        ASSERT_EQ(status.size(), 1) << log().join('\n').toStdString();
        EXPECT_TRUE(status[0].contains(QString::fromUtf8("nie dał się odczytać"))) << status[0].toStdString();
        // The sensor list's sort at its close (the window really closed: its close saves the sort),
        // and the program's close.
        odpowiedzDialogu = [](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        };
        o.akcja(QStringLiteral("Lista czujników"))->trigger();
        const QStringList sort = log().filter(QString::fromUtf8("Lista czujników: nie zapisano sortowania w pliku ") + sciezka);
        ASSERT_EQ(sort.size(), 1) << log().join('\n').toStdString();
        EXPECT_TRUE(sort[0].contains(QString::fromUtf8("nie dał się odczytać"))) << sort[0].toStdString();
        EXPECT_TRUE(wCalosci());
        informacje.clear();
        o.ZapiszUstawienia();
        ASSERT_EQ(informacje.size(), 1);
        EXPECT_TRUE(informacje[0].startsWith("Nie udało się zapisać ustawień programu do pliku " + sciezka + ": "))
            << informacje[0].toStdString();
        EXPECT_TRUE(informacje[0].contains(QString::fromUtf8("nie dał się odczytać")));
    }
    EXPECT_TRUE(wCalosci());

    // Readable again (the rights mended, the share back): the next start runs with its settings.
    if (n.dowiazanie) {
        ASSERT_TRUE(QDir().mkpath(plik("udzial")));
        QFile f(udzial);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0600), 0);
    }
    program.reset();
    PlikiOdlozone::odbierz();
    informacje.clear();
    TFMain& drugi = zloz().okno();
    drugi.show();
    drugi.Timer1Timer();
    EXPECT_FALSE(drugi.BazaNieOtwarta);
    EXPECT_TRUE(informacje.isEmpty()) << bledy().toStdString();
    EXPECT_TRUE(drugi.ustawienia.WysylacPocztaAlarmy);
    EXPECT_TRUE(drugi.ustawienia.WysylacGSM);
    EXPECT_LT(wpisPanelu(program->powiadomienia().sygnalizacja(), AlarmyWylaczone), 0);
    EXPECT_EQ(bajty(n.dowiazanie ? udzial : sciezka), tresc);
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, PlikUstawienNieczytelny,
    ::testing::Values(Nieczytelny{"kerrowin_dowiazanie", "Kerrowin.ini", true},
                      Nieczytelny{"kerrowin_bez_prawa_odczytu", "Kerrowin.ini", false},
                      Nieczytelny{"ustawienia_dowiazanie", "ustawienia.ini", true},
                      Nieczytelny{"ustawienia_bez_prawa_odczytu", "ustawienia.ini", false}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// The automatic archive's settings that cannot be read: the archive is off (the settings read as the
// defaults), which the start says once in the log and by a panel entry kept until acknowledged; no box,
// and the file is left as it is.
class ArchiwumNieczytelne : public StartUstawien, public ::testing::WithParamInterface<bool> {};

TEST_P(ArchiwumNieczytelne, StartMowiZeAutomatyczneArchiwumWylaczone) {
    const bool dowiazanie = GetParam();
    if (!dowiazanie && InnyUzytkownik::jestRoot()) {
        POWTORZ_JAKO_INNY_UZYTKOWNIK_Z_BAZAMI();
    }
    const QString sciezka = plik("hoardkit.ini");
    ASSERT_TRUE(PlikIni(sciezka).zapiszKlucze("opcje", {{"AutomaticArchiveActive", "1"}, {"ArchiveDay", "1"}}));
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tresc = f.readAll();
    f.close();
    const QString udzial = plik("udzial/hoardkit.ini");
    if (dowiazanie) {
        ASSERT_TRUE(QFile::remove(sciezka));
        ASSERT_TRUE(QFile::link(udzial, sciezka));
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0200), 0);
    }
    TFMain& o = zloz().okno();
    o.show();
    o.Timer1Timer();

    EXPECT_FALSE(o.BazaNieOtwarta);
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    const QString powod = PlikIni::nieczytelny(sciezka);
    ASSERT_FALSE(powod.isEmpty());
    const QStringList linie = log().filter(QString::fromUtf8("Automatyczne archiwum wyłączone: nie można odczytać pliku %1 (%2)")
                                               .arg(sciezka, powod));
    EXPECT_EQ(linie.size(), 1) << log().join('\n').toStdString();
    SygnalizacjaAlarmow& panel = program->powiadomienia().sygnalizacja();
    const int wpis = wpisPanelu(panel, QString::fromUtf8("Automatyczne archiwum wyłączone"));
    ASSERT_GE(wpis, 0);
    EXPECT_EQ(panel.wpisy()[wpis].komunikat2, QString("plik hoardkit.ini nieczytelny (%1)").arg(powod));
    EXPECT_TRUE(panel.wpisy()[wpis].doPotwierdzenia);

    if (dowiazanie) {
        EXPECT_TRUE(QFileInfo(sciezka).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(udzial));
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(sciezka).constData(), 0600), 0);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), tresc);
    }
}

INSTANTIATE_TEST_SUITE_P(Pliki, ArchiwumNieczytelne, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "dowiazanie" : "bez_prawa_odczytu"); });

}  // namespace
