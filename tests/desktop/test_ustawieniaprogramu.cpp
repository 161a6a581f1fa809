// Settings files of the monitoring program: defaults without any file, the look and colour rules,
// the writer's keys in the writer's order, keys of other parts kept, scrambled secrets, and the
// built-in mail password that only the maker's own account gets and that is never stored.

#include "kodowanie.h"
#include "plikini.h"
#include "plikiodlozone.h"
#include "tymczasowyfolder.h"
#include "ustawieniaprogramu.h"
#include "ustawieniaprotokolu.h"
#include "wspolne.h"
#include "zadanieemail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QStringList linie(const QString& p) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return l;
}
// The system log's lines as the program wrote them (Windows-1250).
QStringList logSystemu(const QString& p) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
}  // namespace

TEST(UstawieniaProgramu, BezPlikowDomyslne) {
    TymczasowyFolder folder;
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    CzytajWyglad(u);
    EXPECT_EQ(u.TrybPracy, 1);
    EXPECT_EQ(u.nazwaBazy(), "localhost:" + folder.sciezka() + "/DATAnew.gdb");
    EXPECT_EQ(u.Wygladczujnika, 3);
    EXPECT_EQ(u.kolortemp, 0x0000FFFFu);
    EXPECT_EQ(u.KolorWilg, 0x0000FF00u);
    EXPECT_EQ(u.KolorPodpisu, 0x00FFFFFFu);
    EXPECT_EQ(u.KolorTlaPodpisu, 0x00FF0000u);
    EXPECT_TRUE(u.PrzezroczysteNapisy);
    EXPECT_EQ(u.JestSiatka, 1);
    EXPECT_EQ(u.plikLogo, "TOLVERY");
    EXPECT_EQ(u.WymagaUwierzytelnienia, 0);
    EXPECT_EQ(u.DomyslnyUser, 1);
    EXPECT_EQ(u.SciezkaDoRaportow, folder.sciezka() + "/Docs");
    // No password stored; the maker's account of the defaults gets the built-in one when it sends.
    EXPECT_EQ(u.HasloNadawcy, "");
    EXPECT_EQ(u.kontoPoczty().hasloLogowania(), WbudowaneHasloNadawcy());
    EXPECT_FALSE(CzytajTrybArchiwum());
    EXPECT_FALSE(QFile::exists(folder.plik("Kerrowin.ini")));  // reading creates nothing
}

TEST(UstawieniaProgramu, WygladIKoloryWObieStrony) {
    TymczasowyFolder folder;
    folder.zapisz("Kerrowin.ini",
                  "[Parametry]\r\nwygladczujnika=7\r\nkolortemp=0\r\nKolorWilg=255\r\nSensorSort=2\r\nPositionH=abc\r\n"
                  "poprawnoscBazy3.10.1=0\r\nLastPingDay=5\r\n");
    folder.zapisz("ustawienia.ini", "[Parametry]\r\nIleSleep=10\r\nPrefix=   \r\nLogoFile=logo.png\r\n");
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    CzytajWyglad(u);
    EXPECT_EQ(u.Wygladczujnika, 3);
    EXPECT_EQ(u.kolortemp, 0x0000FFFFu);
    EXPECT_EQ(u.KolorWilg, 255u);
    EXPECT_EQ(Ustawienia().IleSleep, 5);
    EXPECT_EQ(u.Prefix, "localhost:");
    EXPECT_EQ(u.plikLogo, "LOGO.PNG");
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));

    const PlikIni k("Kerrowin.ini");
    EXPECT_EQ(k.czytajInt("Parametry", "WygladCzujnika", 0), 3);
    EXPECT_EQ(k.czytajInt("Parametry", "kolortemp", 0), 65535);
    EXPECT_EQ(k.czytajInt("Parametry", "poprawnoscBazy3.10.1", 0), 1);
    EXPECT_EQ(k.czytajTekst("Parametry", "PositionH", ""), "abc");
    EXPECT_EQ(k.czytajInt("Parametry", "SensorSort", 0), 2);  // owned by another part, kept
    EXPECT_EQ(k.czytajInt("Parametry", "LastPingDay", 0), 5);
    const QStringList l = linie(folder.plik("Kerrowin.ini"));
    EXPECT_TRUE(l.contains("WygladCzujnika=3"));
    EXPECT_FALSE(l.contains("wygladczujnika=7"));
}

TEST(UstawieniaProgramu, ZapisKluczyWKolejnosciPisarza) {
    TymczasowyFolder folder;
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    CzytajWyglad(u);
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));
    QStringList klucze;
    for (const QString& l : linie(folder.plik("Kerrowin.ini")))
        if (l.contains('=')) klucze << l.left(l.indexOf('='));
    const QStringList poczatek = {"MaxStaryOdczyt", "CoIleSekundCzytac", "COIleCzytacRejestracjeKabel",
                                  "COIleCzytacRejestracjeQVSA", "COIleCzytacRejestracjeKRD", "AutomatycznyOdczytKabla",
                                  "PierwszyStartPoinstalacji", "WymagaUwierzytelnienia", "SaLuzneCzujniki",
                                  "poprawnoscBazy3.10.1", "DomyslnyUser"};
    ASSERT_EQ(klucze.size(), 65);
    EXPECT_EQ(klucze.mid(0, poczatek.size()), poczatek);
    EXPECT_EQ(klucze.last(), "BuczekWlaczony");
    EXPECT_EQ(klucze.indexOf("TrybPracy") + 1, klucze.indexOf("NazwaSerwera"));
}

TEST(UstawieniaProgramu, SekretySzyfrowaneIZRoundTripem) {
    TymczasowyFolder folder;
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    u.HasloNadawcy = "tajne-haslo";
    u.PINGSM = "1234";
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));
    const PlikIni k("Kerrowin.ini");
    const QString zapisane = k.czytajTekst("Parametry", "HasloNadawcy", "");
    EXPECT_EQ(zapisane.size(), 41);
    EXPECT_FALSE(zapisane.contains("tajne"));
    EXPECT_NE(k.czytajTekst("Parametry", "PINGSM", ""), "1234");
    UstawieniaProgramu v;
    CzytajUstawienia(v);
    EXPECT_EQ(v.HasloNadawcy, "tajne-haslo");
    EXPECT_EQ(v.PINGSM, "1234");
}

// The password a mail server gets (in the alarm's task file, as the sender program reads it) and the
// one the close stores, for the mail settings as "Kerrowin.ini" holds them: the built-in password goes
// to the maker's own account alone, its server and login both at their defaults; with any other
// server an empty password means no login. It is never stored, and one an earlier close stored counts
// as none.
TEST(UstawieniaProgramu, WbudowaneHasloTylkoDlaKontaProducenta) {
    const QString wbudowane = WbudowaneHasloNadawcy();
    ASSERT_FALSE(wbudowane.isEmpty());
    const struct {
        const char* opis;
        QList<QPair<QString, QString>> klucze;
        QString wyslane, zapisane;
        // "DomyslneHasloNadawcy" of ustawienia.ini, the installation's password in place of the
        // built-in one (null: no such key).
        QString hasloInstalacji = QString();
    } przypadki[] = {
        {"jak dostarczono", {}, wbudowane, ""},
        {"przekaznik zakladu", {{"SerwerPoczty", "poczta.chlodnia.test"}}, "", ""},
        {"serwer producenta, inny login", {{"UserNadawcy", "chlodnia"}}, "", ""},
        {"serwer producenta wielkimi literami", {{"SerwerPoczty", "MAIL.PAVONA.PL"}}, wbudowane, ""},
        {"haslo uzytkownika", {{"SerwerPoczty", "poczta.chlodnia.test"}, {"HasloNadawcy", ZakodujHaslo("tajne")}},
         "tajne", "tajne"},
        {"wbudowane zapisane dawniej, przekaznik",
         {{"SerwerPoczty", "poczta.chlodnia.test"}, {"HasloNadawcy", ZakodujHaslo(wbudowane)}}, "", ""},
        {"wbudowane zapisane dawniej, konto producenta", {{"HasloNadawcy", ZakodujHaslo(wbudowane)}}, wbudowane, ""},
        {"wbudowane zapisane dawniej, przekaznik, puste haslo instalacji",
         {{"SerwerPoczty", "poczta.chlodnia.test"}, {"HasloNadawcy", ZakodujHaslo(wbudowane)}}, "", "", ""},
        {"haslo instalacji zapisane dawniej, przekaznik",
         {{"SerwerPoczty", "poczta.chlodnia.test"}, {"HasloNadawcy", ZakodujHaslo("Instalacji-1")}}, "", "",
         "Instalacji-1"},
        {"wbudowane zapisane dawniej, przekaznik, inne haslo instalacji",
         {{"SerwerPoczty", "poczta.chlodnia.test"}, {"HasloNadawcy", ZakodujHaslo(wbudowane)}}, "", "",
         "Instalacji-1"},
        {"haslo instalacji, konto producenta", {}, "Instalacji-1", "", "Instalacji-1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        TymczasowyFolder folder;
        if (!p.klucze.isEmpty()) ASSERT_TRUE(PlikIni(folder.plik("Kerrowin.ini")).zapiszKlucze("Parametry", p.klucze));
        if (!p.hasloInstalacji.isNull())
            ASSERT_TRUE(PlikIni(folder.plik("ustawienia.ini")).zapiszTekst("Parametry", "DomyslneHasloNadawcy", p.hasloInstalacji));
        UstawieniaProgramu u;
        CzytajUstawienia(u);
        const auto tresc = TrescZadaniaEmail(u.kontoPoczty(), "alarm@chlodnia.test", "ALARM", nullptr, QString());
        ASSERT_TRUE(tresc);
        const auto zadanie = CzytajZadanieEmail(*tresc);
        ASSERT_TRUE(zadanie);
        EXPECT_EQ(zadanie->password, p.wyslane);
        ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));
        const QString zapisane = PlikIni(folder.plik("Kerrowin.ini")).czytajTekst("Parametry", "HasloNadawcy", "?");
        EXPECT_EQ(OdkodujHaslo(zapisane), p.zapisane);
    }
}

TEST(UstawieniaProgramu, PustySerwerPocztyISciezkaBazy) {
    TymczasowyFolder folder;
    folder.zapisz("Kerrowin.ini", "[Parametry]\r\nSerwerPoczty=\r\nAdresNadawcy=chlodnia@example.com\r\nTrybPracy=2\r\n"
                                  "NazwaSerwera=serwer:/dane/DATAnew.gdb\r\n");
    folder.zapisz("ustawienia.ini", "[Parametry]\r\nSciezkaDoPlikuBazy=/dane/x.gdb\r\nPrefix=embedded:\r\n");
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    CzytajWyglad(u);
    EXPECT_FALSE(u.SerwerPoczty.isEmpty());
    EXPECT_EQ(u.UserNadawcy, "chlodnia@example.com");
    EXPECT_EQ(u.nazwaBazy(), "serwer:/dane/DATAnew.gdb");
    u.TrybPracy = 1;
    EXPECT_EQ(u.nazwaBazy(), "embedded:/dane/x.gdb");
}

TEST(UstawieniaProgramu, PlikArchiwum) {
    TymczasowyFolder folder;
    folder.zapisz("archivstatus.ini", "[Opcje]\r\nIsArchive=1\r\n");
    EXPECT_TRUE(CzytajTrybArchiwum());
}

// ---- settings files at the start: damaged, unreadable, without alarm switches ----

namespace {
struct PlikiStartu {
    const char* nazwa;
    // null: no file; "<folder>": a folder in its place; "<link>": a link to a missing target
    QByteArray ustawienia, kerrowin;
    QStringList odlozone;      // the files set aside
    QStringList nieczytelne;   // the files left in place as unreadable
    bool alarmyWylaczone;      // said: alarm e-mail and SMS run on their defaults, off
    QByteArray naprawa = {};   // the daily jobs' marks
    const char* kanaly = "e-mail i SMS";  // the channels said off
};

class UszkodzonePlikiUstawien : public ::testing::TestWithParam<PlikiStartu> {};

TEST_P(UszkodzonePlikiUstawien, OdlozoneTylkoUszkodzoneNieczytelnePozostawione) {
    const PlikiStartu p = GetParam();
    TymczasowyFolder folder;
    for (const auto& [nazwa, tresc] : {std::pair{"ustawienia.ini", p.ustawienia}, std::pair{"Kerrowin.ini", p.kerrowin},
                                     std::pair{"naprawa.ini", p.naprawa}}) {
        if (tresc.isNull()) continue;
        if (tresc == "<folder>")
            ASSERT_TRUE(QDir().mkpath(folder.plik(nazwa)));
        else if (tresc == "<link>")
            ASSERT_TRUE(QFile::link(folder.plik("offline/") + nazwa, folder.plik(nazwa)));
        else
            folder.zapisz(nazwa, tresc);
    }
    const QStringList przed = QDir(folder.sciezka()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    PlikiOdlozone::odbierz();
    const std::vector<PlikiOdlozone::Odlozony> zwrocone = SprawdzPlikiUstawien();
    const std::vector<PlikiOdlozone::Odlozony> odebrane = PlikiOdlozone::odbierz();
    // What the start says in its box is what the panel takes: the same notices in the same order.
    ASSERT_EQ(zwrocone.size(), odebrane.size());
    for (size_t i = 0; i < zwrocone.size(); ++i) {
        EXPECT_EQ(zwrocone[i].sciezka, odebrane[i].sciezka);
        EXPECT_EQ(zwrocone[i].rodzaj, odebrane[i].rodzaj);
        EXPECT_EQ(zwrocone[i].nowaNazwa, odebrane[i].nowaNazwa);
        EXPECT_EQ(zwrocone[i].powod + zwrocone[i].opis, odebrane[i].powod + odebrane[i].opis);
    }
    QStringList odlozone, nieczytelne;
    QString alarmy;
    using Rodzaj = PlikiOdlozone::Odlozony::Rodzaj;
    for (const PlikiOdlozone::Odlozony& o : odebrane) {
        if (o.rodzaj == Rodzaj::Odlozony) {
            odlozone << o.plik;
            EXPECT_TRUE(QFileInfo::exists(folder.plik(o.nowaNazwa))) << o.nowaNazwa.toStdString();
            EXPECT_TRUE(o.nowaNazwa.startsWith(o.plik + ".uszkodzony-")) << o.nowaNazwa.toStdString();
        } else if (o.rodzaj == Rodzaj::Nieczytelny) {
            nieczytelne << o.plik;
            EXPECT_FALSE(o.powod.isEmpty());
        } else {
            EXPECT_EQ(o.plik, "Kerrowin.ini");
            EXPECT_TRUE(alarmy.isEmpty()) << "said twice";
            alarmy = o.naglowek + " / " + o.opis;
        }
    }
    EXPECT_EQ(odlozone, p.odlozone);
    EXPECT_EQ(nieczytelne, p.nieczytelne);
    if (p.alarmyWylaczone) {
        EXPECT_TRUE(alarmy.contains(QString::fromUtf8("Powiadamianie o alarmach %1 wyłączone").arg(p.kanaly)))
            << alarmy.toStdString();
        EXPECT_TRUE(alarmy.contains("Kerrowin.ini")) << alarmy.toStdString();
    } else {
        EXPECT_TRUE(alarmy.isEmpty()) << alarmy.toStdString();
    }
    // One line each, and a file set aside is gone from its place: nothing reads or writes over it. An
    // unreadable one stays as it was.
    const QStringList log = linie(folder.plik("RaportSystem.txt"));
    EXPECT_EQ(log.size(), p.odlozone.size() + p.nieczytelne.size() + (p.alarmyWylaczone ? 1 : 0)) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(QString("Powiadamianie o alarmach przez %1 wy").arg(p.kanaly)).size(),
              p.alarmyWylaczone ? 1 : 0);
    for (const QString& n : p.odlozone) EXPECT_FALSE(QFileInfo::exists(folder.plik(n)));
    for (const QString& n : p.nieczytelne) EXPECT_TRUE(przed.contains(n)) << n.toStdString();
    if (p.odlozone.isEmpty()) {
        QStringList po = QDir(folder.sciezka()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        po.removeAll("RaportSystem.txt");
        EXPECT_EQ(po, przed);
    }
}

const QByteArray Ustawienia = "[Parametry]\r\nPrefix=embedded:\r\n";
const QByteArray Kerrowin = "[Parametry]\r\nTrybPracy=2\r\nNazwaSerwera=serwer:c:\\baza.gdb\r\nWysylacPocztaAlarmy=1\r\n"
                            "WysylacGSM=0\r\n";
const QByteArray Zera(4096, '\0');

INSTANTIATE_TEST_SUITE_P(
    Pliki, UszkodzonePlikiUstawien,
    ::testing::Values(
        PlikiStartu{"bez_plikow", QByteArray(), QByteArray(), {}, {}, false},
        PlikiStartu{"cale", Ustawienia, Kerrowin, {}, {}, false},
        PlikiStartu{"ustawienia_puste", QByteArray(""), Kerrowin, {"ustawienia.ini"}, {}, false},
        PlikiStartu{"ustawienia_same_odstepy", QByteArray(" \r\n\r\n"), Kerrowin, {"ustawienia.ini"}, {}, false},
        PlikiStartu{"ustawienia_same_zera", Zera, Kerrowin, {"ustawienia.ini"}, {}, false},
        PlikiStartu{"ustawienia_klucze_i_zera", Ustawienia + Zera, Kerrowin, {}, {}, false},
        PlikiStartu{"ustawienia_bez_klucza", QByteArray("\x01\x02 zapis przerwany\r\n"), Kerrowin, {"ustawienia.ini"}, {}, false},
        PlikiStartu{"ustawienia_folder", QByteArray("<folder>"), Kerrowin, {}, {"ustawienia.ini"}, false},
        PlikiStartu{"ustawienia_dowiazanie_bez_celu", QByteArray("<link>"), Kerrowin, {}, {"ustawienia.ini"}, false},
        PlikiStartu{"kerrowin_pusty", Ustawienia, QByteArray(""), {"Kerrowin.ini"}, {}, true},
        PlikiStartu{"kerrowin_same_zera", Ustawienia, Zera, {"Kerrowin.ini"}, {}, true},
        PlikiStartu{"kerrowin_folder", Ustawienia, QByteArray("<folder>"), {}, {"Kerrowin.ini"}, true},
        PlikiStartu{"kerrowin_dowiazanie_bez_celu", Ustawienia, QByteArray("<link>"), {}, {"Kerrowin.ini"}, true},
        // Keys only other windows write: read, but the alarm switches are the defaults.
        PlikiStartu{"kerrowin_sam_sort", Ustawienia, QByteArray("[Parametry]\r\nSensorSort=2\r\n"), {}, {}, true},
        PlikiStartu{"kerrowin_sam_status", Ustawienia, QByteArray("[Parametry]\r\nLastPingHourGSM=13\r\n"), {}, {}, true},
        // One switch given: the other channel is off, and said.
        PlikiStartu{"kerrowin_jeden_przelacznik", Ustawienia, QByteArray("[Parametry]\r\nWysylacGSM=1\r\n"), {}, {}, true,
                    QByteArray(), "e-mail"},
        PlikiStartu{"oba_puste", QByteArray(""), QByteArray(""), {"ustawienia.ini", "Kerrowin.ini"}, {}, true},
        PlikiStartu{"naprawa_cala", Ustawienia, Kerrowin, {}, {}, false, QByteArray("[Opcje]\r\nLastZip=46082\r\n")},
        PlikiStartu{"naprawa_same_zera", Ustawienia, Kerrowin, {"naprawa.ini"}, {}, false, Zera},
        PlikiStartu{"naprawa_dowiazanie_bez_celu", Ustawienia, Kerrowin, {}, {"naprawa.ini"}, false, QByteArray("<link>")},
        PlikiStartu{"wszystkie_puste", QByteArray(""), QByteArray(""), {"ustawienia.ini", "naprawa.ini", "Kerrowin.ini"}, {}, true,
                    QByteArray("")}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// ---- Kerrowin.ini cut at or between the alarm switches ----

// A Kerrowin.ini as a close writes it (the user's own spelling kept in two lines), cut somewhere by a
// save that failed half-way. A switch it lacks or gives empty or not as a number runs off, and the
// start says which channel in one log line and one panel entry; the close writes the keys the cut
// took, keeps every line the file had as it stood (the switches too), and never writes a switch the
// file did not give as 0: the next start says it again, until a settings window sets it.
const QByteArray Pelny = "[Parametry]\r\nMaxStaryOdczyt = 010\r\nDomyslnyUser=1\r\nPortPoczty=25\r\n"
                         "WysylacPocztaAlarmy=1\r\nPingujDzialanie=0\r\nIleDzienGSM=10\r\nFlowControl=0\r\n"
                         "WysylacGSM = 1 \r\nTrybPracy=1\r\nNazwaSerwera=serwer:c:\\baza.gdb\r\n";

// The file up to (not including) the given text, then the text.
QByteArray uciety(const char* przed, const QByteArray& koniec = {}) {
    const qsizetype i = Pelny.indexOf(przed);
    return Pelny.left(i) + koniec;
}

struct Uciety {
    const char* nazwa;
    QByteArray tresc;
    const char* kanaly;  // said off; null: nothing said
    const char* dlaczego;
};

class KerrowinUciety : public ::testing::TestWithParam<Uciety> {};

TEST_P(KerrowinUciety, KanalPowiedzianyAZamkniecieNieZapisujePrzelacznikaKtoregoNieBylo) {
    const Uciety p = GetParam();
    TymczasowyFolder folder;
    folder.zapisz("ustawienia.ini", Ustawienia);
    folder.zapisz("Kerrowin.ini", p.tresc);
    const QString kerrowin = folder.plik("Kerrowin.ini");
    PlikiOdlozone::odbierz();
    SprawdzPlikiUstawien();
    std::vector<PlikiOdlozone::Odlozony> uwagi = PlikiOdlozone::odbierz();
    QStringList log = logSystemu(folder.plik("RaportSystem.txt"));
    if (!p.kanaly) {
        EXPECT_TRUE(uwagi.empty());
        EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
    } else {
        ASSERT_EQ(uwagi.size(), 1u);
        EXPECT_EQ(uwagi[0].naglowek,
                  QString::fromUtf8("Powiadamianie o alarmach %1 wyłączone do przywrócenia lub ponownego ustawienia").arg(p.kanaly));
        EXPECT_EQ(uwagi[0].opis, QString::fromUtf8(p.dlaczego));
        EXPECT_LE(uwagi[0].naglowek.size(), 100);
        EXPECT_LE(uwagi[0].opis.size(), 100);
        ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
        EXPECT_TRUE(log[0].contains(QString::fromUtf8("Powiadamianie o alarmach przez %1 wyłączone").arg(p.kanaly)))
            << log[0].toStdString();
        EXPECT_TRUE(log[0].contains(QString::fromUtf8(p.dlaczego))) << log[0].toStdString();
    }

    UstawieniaProgramu u;
    CzytajUstawienia(u);
    CzytajWyglad(u);
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));
    const QByteArray po = [&] {
        QFile f(kerrowin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Every line it had, as it stood, in its place; what the cut took comes after.
    const QByteArray zakonczony = p.tresc.endsWith("\r\n") ? p.tresc : p.tresc + "\r\n";
    EXPECT_TRUE(po.startsWith(zakonczony)) << po.toStdString();
    const PlikIni k(kerrowin);
    EXPECT_EQ(k.czytajInt("Parametry", "TrybPracy", 0), 1);
    EXPECT_TRUE(k.maKlucz("Parametry", "BuczekWlaczony"));
    folder.zapisz("przed.ini", p.tresc);
    const PlikIni przed(folder.plik("przed.ini"));
    for (const char* przelacznik : {"WysylacPocztaAlarmy", "WysylacGSM"}) {
        SCOPED_TRACE(przelacznik);
        EXPECT_EQ(k.maKlucz("Parametry", przelacznik), przed.maKlucz("Parametry", przelacznik));
        EXPECT_EQ(k.czytajTekst("Parametry", przelacznik, "?"), przed.czytajTekst("Parametry", przelacznik, "?"));
    }
    EXPECT_EQ(log, logSystemu(folder.plik("RaportSystem.txt")));

    // The next start says it again; a close after a settings window set the switch writes it, and
    // then nothing is said.
    SprawdzPlikiUstawien();
    uwagi = PlikiOdlozone::odbierz();
    EXPECT_EQ(uwagi.size(), p.kanaly ? 1u : 0u);
    if (!p.kanaly) return;
    UstawieniaProgramu v;
    CzytajUstawienia(v);
    v.WysylacPocztaAlarmy = v.WysylacGSM = true;
    v.zapisacWysylacPocztaAlarmy = v.zapisacWysylacGSM = true;
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(v));
    SprawdzPlikiUstawien();
    EXPECT_TRUE(PlikiOdlozone::odbierz().empty());
    UstawieniaProgramu w;
    CzytajUstawienia(w);
    EXPECT_TRUE(w.WysylacPocztaAlarmy);
    EXPECT_TRUE(w.WysylacGSM);
}

INSTANTIATE_TEST_SUITE_P(
    Pliki, KerrowinUciety,
    ::testing::Values(
        Uciety{"caly", Pelny, nullptr, ""},
        Uciety{"za_przelacznikami", uciety("TrybPracy"), nullptr, ""},
        Uciety{"miedzy_przelacznikami", uciety("PingujDzialanie"), "SMS", "w pliku Kerrowin.ini brak klucza WysylacGSM"},
        Uciety{"przed_WysylacGSM", uciety("WysylacGSM"), "SMS", "w pliku Kerrowin.ini brak klucza WysylacGSM"},
        Uciety{"w_nazwie_WysylacGSM", uciety("WysylacGSM", "Wysyl"), "SMS", "w pliku Kerrowin.ini brak klucza WysylacGSM"},
        Uciety{"w_wartosci_WysylacGSM", uciety("WysylacGSM", "WysylacGSM = "), "SMS",
               "w pliku Kerrowin.ini pusty klucz WysylacGSM"},
        Uciety{"w_wartosci_WysylacPocztaAlarmy", uciety("WysylacPocztaAlarmy", "WysylacPocztaAlarmy="), "e-mail i SMS",
               "w pliku Kerrowin.ini pusty klucz WysylacPocztaAlarmy, brak klucza WysylacGSM"},
        Uciety{"w_nazwie_WysylacPocztaAlarmy", uciety("WysylacPocztaAlarmy", "WysylacPoczta"), "e-mail i SMS",
               "w pliku Kerrowin.ini brak kluczy WysylacPocztaAlarmy i WysylacGSM"},
        Uciety{"zera_w_wartosci", uciety("WysylacGSM", QByteArray("WysylacGSM=\0\0\0\0", 15)), "SMS",
               "w pliku Kerrowin.ini niepoprawna wartość klucza WysylacGSM"},
        Uciety{"niepoprawny_przelacznik_poczty", QByteArray("[Parametry]\r\nWysylacGSM=1\r\nWysylacPocztaAlarmy=tak\r\n"), "e-mail",
               "w pliku Kerrowin.ini niepoprawna wartość klucza WysylacPocztaAlarmy"},
        Uciety{"oba_puste", QByteArray("[Parametry]\r\nWysylacPocztaAlarmy=\r\nWysylacGSM=\r\n"), "e-mail i SMS",
               "w pliku Kerrowin.ini puste klucze WysylacPocztaAlarmy i WysylacGSM"}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// A first start (no file) writes both switches, off; a Kerrowin.ini set aside as damaged is no first
// start: the new file the close makes lacks them, and the next start says so.
TEST(UstawieniaProgramu, PierwszyStartZapisujePrzelacznikiOdlozonyNie) {
    TymczasowyFolder folder;
    PlikiOdlozone::odbierz();
    SprawdzPlikiUstawien();
    EXPECT_TRUE(PlikiOdlozone::odbierz().empty());
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));
    {
        const PlikIni k("Kerrowin.ini");
        EXPECT_EQ(k.czytajTekst("Parametry", "WysylacPocztaAlarmy", ""), "0");
        EXPECT_EQ(k.czytajTekst("Parametry", "WysylacGSM", ""), "0");
    }
    SprawdzPlikiUstawien();
    EXPECT_TRUE(PlikiOdlozone::odbierz().empty());

    folder.zapisz("Kerrowin.ini", QByteArray(512, '\0'));
    SprawdzPlikiUstawien();
    ASSERT_EQ(PlikiOdlozone::odbierz().size(), 2u);  // set aside, and alarms said off
    UstawieniaProgramu v;
    CzytajUstawienia(v);
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(v));
    {
        const PlikIni k("Kerrowin.ini");
        EXPECT_TRUE(k.maKlucz("Parametry", "TrybPracy"));
        EXPECT_FALSE(k.maKlucz("Parametry", "WysylacPocztaAlarmy"));
        EXPECT_FALSE(k.maKlucz("Parametry", "WysylacGSM"));
    }
    SprawdzPlikiUstawien();
    const std::vector<PlikiOdlozone::Odlozony> uwagi = PlikiOdlozone::odbierz();
    ASSERT_EQ(uwagi.size(), 1u);
    EXPECT_EQ(uwagi[0].opis, "w pliku Kerrowin.ini brak kluczy WysylacPocztaAlarmy i WysylacGSM");
}

// A Kerrowin.ini cut by an earlier version's failed save before both switches runs on defaults with
// alarms off, said; the close keeps the keys it held and writes the rest, but not the switches.
TEST(UstawieniaProgramu, KerrowinBezPrzelacznikowAlarmowDzialaNaDomyslnychIMowiRaz) {
    TymczasowyFolder folder;
    folder.zapisz("Kerrowin.ini", "[Parametry]\r\nLastPingDayGSM=2\r\nLastPingHourGSM=13\r\n");
    PlikiOdlozone::odbierz();
    SprawdzPlikiUstawien();
    ASSERT_EQ(PlikiOdlozone::odbierz().size(), 1u);
    UstawieniaProgramu u;
    CzytajUstawienia(u);
    EXPECT_FALSE(u.WysylacPocztaAlarmy);
    EXPECT_FALSE(u.WysylacGSM);
    ASSERT_TRUE(ZapiszUstawieniaDoPliku(u));
    const PlikIni k("Kerrowin.ini");
    EXPECT_EQ(k.czytajInt("Parametry", "LastPingHourGSM", 0), 13);
    EXPECT_TRUE(k.maKlucz("Parametry", "TrybPracy"));
    EXPECT_FALSE(k.maKlucz("Parametry", "WysylacGSM"));
    SprawdzPlikiUstawien();
    EXPECT_EQ(PlikiOdlozone::odbierz().size(), 1u);
}
}  // namespace
