// The notification engine on a real database: a table of escalation cases (what task files, SMS
// orders, register rows and open-alarm rows a sequence of calls leaves), then the confirmations, the
// end-of-alarm notice, HACCP entries, the modem diversion and the failure paths.

#include "stanowiskopowiadomien.h"
#include "strefaczasu.h"
#include "wspolne.h"

#include <QTimer>

#include <functional>

namespace {
struct Krok {
    int sekunda;  // of the test clock
    int a1 = 0;
    int kod = 0;
    bool restart = false;  // a new engine first (the program was restarted)
};

struct Przypadek {
    const char* opis;
    QStringList przygotowanie;  // SQL run first ("A:" + poziom,mail,gsm adds a row of sensor 1; "S:" of list 0)
    QStringList emailA, smsn;   // recipient files; empty: no file
    std::vector<Krok> kroki;
    QStringList maile;          // "to | lista/poziom/koniec hh:mm", sorted
    QStringList rozkazy;        // "telefon|etap|temat"
    QStringList rejestr;        // "typ/adresat/poziom/status"
    QStringList wystapienia;    // "alarm/poziom"
    bool mailTrans = true, smsTrans = false;
};

void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.opis; }

class SilnikTabela : public StanowiskoPowiadomien, public ::testing::WithParamInterface<Przypadek> {
protected:
    QStringList rodzajeMaili() {
        QStringList w;
        for (const QString& m : maile()) {
            const int i = m.indexOf(" | ");
            const QString temat = m.mid(i + 3);
            const QString rodzaj = temat.startsWith("PAVONASoft ALARM!: ")  ? "poziom"
                                   : temat.startsWith("PAVONASoft ALARM! ") ? "lista"
                                   : temat.startsWith("PavonaSOFT Koniec alarmu ") ? "koniec"
                                                                                  : temat;
            w << m.left(i) + " | " + rodzaj + " " + temat.right(8).left(5);
        }
        w.sort();
        return w;
    }
};

TEST_P(SilnikTabela, RozkazyIWiersze) {
    const Przypadek& p = GetParam();
    przygotuj(p.przygotowanie);
    if (!p.emailA.isEmpty()) plik("EmailA.txt", p.emailA);
    if (!p.smsn.isEmpty()) plik("SMSn.txt", p.smsn);
    silnik->ustawienia.WysylacMAILBledyTrans = p.mailTrans;
    silnik->ustawienia.WysylacSMSBledyTrans = p.smsTrans;
    for (const Krok& k : p.kroki) {
        if (k.restart) nowySilnik();
        wywolaj(k.sekunda / 60.0, k.a1, 0, false, k.kod);
    }
    EXPECT_EQ(rodzajeMaili(), p.maile);
    EXPECT_EQ(rozkazy(), p.rozkazy);
    EXPECT_EQ(rejestr(), p.rejestr);
    EXPECT_EQ(wystapienia(), p.wystapienia);
}

INSTANTIATE_TEST_SUITE_P(
    Eskalacja, SilnikTabela,
    ::testing::Values(
        Przypadek{"opoznienie_0_listy_i_poziom_0_w_jednym_wywolaniu",
                  {"A:0,zero@x.test,500100300"},
                  {"lista@x.test"},
                  {"500100200"},
                  {{0, 2}},
                  {"lista@x.test | lista 08:00", "zero@x.test | poziom 08:00"},
                  {"500100200|0|Komora l2+0+0+0", "500100300|0|Komora l2+0+0+0"},
                  {"0/lista@x.test/0/0", "0//0/2", "1/500100200/0/0", "0/zero@x.test/0/0", "0//0/2",
                   "1/500100300/0/0"},
                  {"2/0"}},
        Przypadek{"dwa_adresy_poziomu_1_po_opoznieniu_nie_w_chwili_rownej",
                  {"A:1,a@x.test", "A:1,b@x.test"},
                  {},
                  {},
                  {{0, 1}, {299, 1}, {300, 1}, {400, 1}},
                  {"a@x.test | poziom 08:05", "b@x.test | poziom 08:05"},
                  {},
                  {"0/a@x.test/1/0", "0//1/2", "0/b@x.test/1/0", "0//1/2"},
                  {"1/1"}},
        Przypadek{"restart_po_godzinie_wszystkie_nalezne_poziomy_naraz",
                  {"A:1,op@x.test", "A:2,kier@x.test", "A:3,wl@x.test"},
                  {"lista@x.test"},
                  {},
                  {{0, 2}, {3600, 2, 0, true}},
                  {"kier@x.test | poziom 09:00", "lista@x.test | lista 08:00", "op@x.test | poziom 09:00",
                   "wl@x.test | poziom 09:00"},
                  {},
                  {"0/lista@x.test/0/0", "0//0/2", "0/op@x.test/1/0", "0//1/2", "0/kier@x.test/2/0", "0//2/2",
                   "0/wl@x.test/3/0", "0//3/2"},
                  {"2/3"}},
        Przypadek{"transmisja_ponizej_5_minut_tylko_lista_0_po_opoznieniu_plus_2",
                  {"S:0,sys@x.test"},
                  {"lista@x.test"},
                  {},
                  {{0, 0, 3}, {120, 0, 3}, {121, 0, 3}, {301, 0, 3}},
                  {"sys@x.test | poziom 08:02"},
                  {},
                  {"0/sys@x.test/0/0", "0//0/2"},
                  {"6/0"}},
        Przypadek{"transmisja_po_5_minutach_do_list_ogolnych",
                  {"update poziomy_alarmow set opoznienie = 10 where nr_poziomu = 0", "S:0,sys@x.test"},
                  {"lista@x.test"},
                  {},
                  {{0, 0, 3}, {301, 0, 3}, {800, 0, 3}},
                  {"lista@x.test | lista 08:05"},
                  {},
                  {"0/lista@x.test/0/0", "0//0/2"},
                  {"6/0"}},
        Przypadek{"ujemny_kod_transmisji_nigdy_do_listy_0",
                  {"S:0,sys@x.test"},
                  {"lista@x.test"},
                  {},
                  {{0, 0, -200000}, {200, 0, -200000}, {301, 0, -200000}},
                  {"lista@x.test | lista 08:05"},
                  {},
                  {"0/lista@x.test/0/0", "0//0/2"},
                  {"6/0"}},
        Przypadek{"transmisja_przy_wylaczonych_przelacznikach_nic",
                  {"S:0,sys@x.test,700"},
                  {"lista@x.test"},
                  {"600"},
                  {{0, 0, 3}, {400, 0, 3}},
                  {},
                  {},
                  {},
                  {"6/-1"},
                  false,
                  false},
        Przypadek{"zmiana_1_na_2_dwa_wiersze_i_dwa_konce",
                  {},
                  {"lista@x.test"},
                  {},
                  {{0, 1}, {60, 2}, {120, 0}},
                  {"lista@x.test | koniec 08:02", "lista@x.test | koniec 08:02", "lista@x.test | lista 08:00",
                   "lista@x.test | lista 08:01"},
                  {},
                  {"0/lista@x.test/0/0", "0//0/2", "0/lista@x.test/0/0", "0//0/2"},
                  {}},
        Przypadek{"powtorzony_numer_jeden_rozkaz",
                  {"A:0,,600"},
                  {},
                  {"600", "600", "  "},
                  {{0, 2}, {60, 2}},
                  {},
                  {"600|0|Komora l2+0+0+0"},
                  {"1/600/0/0"},
                  {"2/-1"}}),
    [](const auto& i) { return std::string(i.param.opis); });

TEST_F(StanowiskoPowiadomien, PotwierdzeniaSMSPodnosząTylkoWGore) {
    wywolaj(0, 2, 0, true);  // codes 2 and 5, nobody told
    TKodyAlarmow k;
    k.alarm1 = 2;
    k.drzwi = 5;
    silnik->PotwierdzWyslanieSMSA(1, k, 2, true);
    silnik->PotwierdzWyslanieSMSA(1, k, 0, false);  // dropped, and an older level
    EXPECT_EQ(wystapienia(), QStringList({"2/2", "5/2"}));
    silnik->PotwierdzWyslanieSMSA(0, k, 3, true);  // a status message: nothing at all
    wywolaj(1, 0);  // the alarms end and their rows go
    silnik->PotwierdzWyslanieSMSA(1, k, 3, true);
    EXPECT_EQ(wystapienia(), QStringList());
    EXPECT_EQ(rejestr(), QStringList({"1//2/2", "1//0/5", "1//3/2"}));
}

TEST_F(StanowiskoPowiadomien, KoniecAlarmuDoListyIPoziomowDoOsiagnietego) {
    plik("EmailA.txt", {"lista@x.test"});
    adres(1, 1, 0, "zero@x.test");
    adres(2, 1, 1, "jeden@x.test");
    adres(3, 1, 1, "", "600");  // a phone alone gets no end notice
    adres(4, 1, 2, "dwa@x.test");
    adres(5, 1, 3, "trzy@x.test");
    wywolaj(0, 1);
    wywolaj(30, 1);  // levels 0 to 2 due (3 waits 40 minutes)
    EXPECT_EQ(wystapienia(), QStringList({"1/2"}));
    maile();
    kolejka.wyczysc();
    wywolaj(31, 0, 0, false, 0, -20.04, 54.5);
    EXPECT_EQ(maile(false), QStringList({"dwa@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:31:00",
                                          "jeden@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:31:00",
                                          "lista@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:31:00",
                                          "zero@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:31:00"}));
    const auto z = zadania();
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z[0].body, "Koniec alarmu\r\nALARM TEMPERATURY  \r\n\r\nLokalizacja: Hala A\r\nData: 2.03.2026\r\n"
                         "Czas: 08:31:00\r\nCzujnik: Komora l (Adres:3)\r\nAktualna temperatura: -20,0\r\n"
                         "Aktualna wilgotnosc: 55\r\nData wystapienia alarmu: 2.03.2026\r\n"
                         "Czas wystapienia alarmu: 07:59:59");
    EXPECT_EQ(wystapienia(), QStringList());
    EXPECT_EQ(rozkazy(), QStringList());  // no end-of-alarm SMS
}

// A reading handed over while a call pauses between recipients (the pauses run pending events) is
// taken once the call under way has ended: the end notices go once each, not again from the nested
// call that still finds the alarm's row.
TEST_F(StanowiskoPowiadomien, OdczytWPrzerwieMiedzyAdresatamiCzekaNaKoniecWywolania) {
    plik("EmailA.txt", {"lista@x.test"});
    adres(1, 1, 0, "zero@x.test");
    wywolaj(0, 1);
    maile();
    kolejka.wyczysc();
    int zagniezdzone = 0;
    QTimer::singleShot(0, [&] {
        ++zagniezdzone;
        wywolaj(31, 0, 0, false, 0, -20.04, 54.5);
    });
    wywolaj(31, 0, 0, false, 0, -20.04, 54.5);
    EXPECT_EQ(zagniezdzone, 1);
    EXPECT_EQ(maile(false), QStringList({"lista@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:31:00",
                                          "zero@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:31:00"}));
    EXPECT_EQ(wystapienia(), QStringList());
}

TEST_F(StanowiskoPowiadomien, AlarmBezPowiadomieniaKonczySieBezMaila) {
    plik("EmailA.txt", {"lista@x.test"});
    silnik->ustawienia.WysylacPocztaAlarmy = false;
    silnik->ustawienia.WysylacGSM = false;
    wywolaj(0, 1);
    silnik->ustawienia.WysylacPocztaAlarmy = true;
    wywolaj(1, 0);
    EXPECT_EQ(maile(), QStringList());
    EXPECT_EQ(wystapienia(), QStringList());
    EXPECT_EQ(rejestr(), QStringList());
}

// A task folder that cannot be made (a file in its place): each alarm e-mail is handed over once (its
// register row) and waits in memory, told for this run only: the row stays as its SMS leaves it, the
// calls meanwhile add no row and no e-mail log line; the plain notice and the end notices wait behind
// them, and the program's retry writes them all in writing order once the folder can be made, though
// the alarm has ended; each alarm e-mail's confirmation follows its write, as a register row alone
// since the alarm's row has gone.
TEST_F(StanowiskoPowiadomien, NiezapisanyPlikZadaniaCzekaWPamieciIPotwierdzonyRaz) {
    plik("EmailA.txt", {"lista@x.test"});
    adres(1, 1, 0, "zero@x.test", "600100200");
    QFile zawada(sciezka("EMAIL_SENDER"));
    ASSERT_TRUE(zawada.open(QIODevice::WriteOnly));
    zawada.close();
    const auto logEmail = [&] {
        QFile log(sciezka("RaportEMAIL.txt"));
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    };
    wywolaj(0, 2);
    const QStringList wiersze{"0/lista@x.test/0/0", "0/zero@x.test/0/0", "1/600100200/0/0"};
    EXPECT_EQ(rejestr(), wiersze);
    EXPECT_EQ(wystapienia(), QStringList({"2/-1"}));
    EXPECT_EQ(logEmail().count(": ERROR "), 2);
    // The SMS of the same level goes out; the calls go on.
    silnik->PotwierdzWyslanieSMSA(kolejka.rozkazy().at(0), true);
    kolejka.wyczysc();
    for (int m = 1; m <= 5; ++m) wywolaj(m, 2);
    EXPECT_EQ(rejestr(), wiersze + QStringList({"1//0/2"}));
    EXPECT_EQ(wystapienia(), QStringList({"2/0"}));
    EXPECT_EQ(logEmail().count(": ERROR "), 2);
    silnik->wyslijMailaBladOgolny("Awaria", "Rejestrator milczy");
    wywolaj(6, 0);
    EXPECT_EQ(wystapienia(), QStringList());
    EXPECT_EQ(maile(), QStringList());
    QStringList czekajace;
    for (const KolejkaZadanEmail::Zadanie& z : silnik->maile.wstrzymane()) czekajace << z.adresat + " | " + z.temat;
    const QStringList wKolejnosci{"lista@x.test | PAVONASoft ALARM! Komora l  2.03.2026 08:00:00",
                                  "zero@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:00:00",
                                  "lista@x.test | Awaria",
                                  "lista@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:06:00",
                                  "zero@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:06:00"};
    EXPECT_EQ(czekajace, wKolejnosci);

    ASSERT_TRUE(QFile::remove(sciezka("EMAIL_SENDER")));
    Zegar::ustaw(T0.addSecs(7 * 60));
    silnik->maile.ponow();
    const QStringList zapisane = zadaniafolderu::PoKolei(sciezka("EMAIL_SENDER"));
    EXPECT_FALSE(zapisane.contains("?"));
    EXPECT_EQ(zapisane, wKolejnosci);
    EXPECT_EQ(rejestr(), wiersze + QStringList({"1//0/2", "0//0/2", "0//0/2"}));
    EXPECT_EQ(logEmail().count(": OK "), 5);
}

TEST_F(StanowiskoPowiadomien, ZModememMaileWPamieciRazNaAdresIKody) {
    plik("EmailA.txt", {"lista@x.test", "drugi@x.test"});
    silnik->ustawienia.JestModem = true;
    silnik->ustawienia.WysylacGSM = false;
    wywolaj(0, 2);
    wywolaj(1, 2, 2);  // a new humidity alarm: new codes
    wywolaj(2, 2, 2);
    ASSERT_EQ(silnik->memMaile.size(), 4u);
    EXPECT_EQ(silnik->memMaile[0].adres, "lista@x.test");
    EXPECT_EQ(silnik->memMaile[0].a1, 2);
    EXPECT_EQ(silnik->memMaile[2].a2, 4);
    EXPECT_EQ(maile(), QStringList());
    EXPECT_EQ(rejestr(), QStringList());
    EXPECT_EQ(wystapienia(), QStringList({"2/-1", "4/-1"}));
}

TEST_F(StanowiskoPowiadomien, KsiegaHACCPJedenWpisNaStart) {
    silnik->ustawienia.zapisywacHACCP = true;
    silnik->ustawienia.ktorypoziomHACCP = 1;  // 5 minutes
    silnik->ustawienia.WysylacPocztaAlarmy = false;
    silnik->ustawienia.WysylacGSM = false;
    Wspolne::NazwaUzytkownika = "Jan  Kowalski";
    wywolaj(0, 2, 0, true);
    EXPECT_EQ(wiersze("select count(*) from ksiega_haccp"), QStringList({"0"}));
    wywolaj(5, 2, 0, true, 0, -10.26);
    wywolaj(7, 2, 0, true, 0, -9.5);
    Wspolne::NazwaUzytkownika.clear();
    // Door and temperature began together: one entry, the door's text written last.
    EXPECT_EQ(wiersze("select wprowadzil, usterka, typ, data_start from ksiega_haccp"),
              QStringList({QString::fromUtf8("Jan  Kowalski/Komora ł  Drzwi/1/59")}));
}

TEST_F(StanowiskoPowiadomien, ZamykanieIBladWewnatrzNieDocierajaDoPrzyjecia) {
    plik("EmailA.txt", {"lista@x.test"});
    bool zamykanie = true;
    silnik->zamykanie = [&] { return zamykanie; };
    wywolaj(0, 2);
    EXPECT_EQ(wystapienia(), QStringList());
    zamykanie = false;
    TDaneQVT d;
    EXPECT_NO_THROW(silnik->SprawdzPowiadomieniaOAlarmach(99, 2, 0, false, 0, T0, d, 0, 0, 0, 0));
    QFile log(sciezka("RaportSystem.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("99"));
}

TEST_F(StanowiskoPowiadomien, CentralaAlarmowaRazNaNumerINumerGrupy) {
    silnik->ustawienia.wywylacalarmowa = true;
    silnik->ustawienia.numeralarmowej = "100";
    silnik->ustawienia.tekstalarmowa = "OUT1";
    silnik->ustawienia.czasWystawieniaAlarmu = 90;
    wywolaj(0, 2);
    wywolaj(1, 2, 2);  // new codes, but the panel's number still has a waiting order
    EXPECT_EQ(rozkazy(), QStringList({"100|0|OUT1 1:30"}));
    kolejka.wyczysc();
    sql("insert into grupy_adresow (nr_grupy, nazwagr, nr_centr_alarm) values (4, 'G', ' 200 ')");
    sql("update czujniki set uzywa_grupy_adr = 4 where nr_czujnika = 1");
    wywolaj(2, 0);
    wywolaj(3, 1);
    EXPECT_EQ(rozkazy(), QStringList({"200|0|OUT1 1:30"}));
    EXPECT_EQ(kolejka.rozkazy().front().a1, 1);
    EXPECT_EQ(kolejka.rozkazy().front().nr_czuj, 1);
}

TEST_F(StanowiskoPowiadomien, GrupaAdresowZamiastWlasnejListy) {
    sql("insert into grupy_adresow (nr_grupy, nazwagr) values (4, 'G')");
    sql("update czujniki set uzywa_grupy_adr = 4 where nr_czujnika = 1");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail) values (4, 1, 1, 'grupa@x.test')");
    sql("insert into adresy_w_gr (nr_grupy, nr_adr, poziom, adresmail) values (0, 2, 0, 'sysgr@x.test')");
    adres(1, 1, 1, "wlasny@x.test");
    adres(2, 0, 0, "sys@x.test");
    wywolaj(0, 1, 0, false, 3);
    wywolaj(6, 1, 0, false, 3);
    EXPECT_EQ(maile(), QStringList({"grupa@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:06:00",
                                     "sysgr@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:06:00"}));
}
// Every wait measured from an alarm's start runs in real minutes around the clock changes in Warsaw:
// the start written in the repeated autumn hour's second pass is not read back as its earlier
// occurrence an hour before. Level 1 (10 minutes) and the HACCP entry of that level come at the first
// call after ten real minutes, a transmission failure's first notice after five.
TEST_F(StanowiskoPowiadomien, WaitsFromAStartRunInRealMinutesAtTheClockChanges) {
    StrefaCzasu strefa("Europe/Warsaw");
    const auto zUtc = [](const QDate& d, const QTime& t) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
    };
    const QDate jesien(2026, 10, 25), wiosna(2026, 3, 29);
    sql("delete from poziomy_alarmow where nr_poziomu = 1");
    sql("insert into poziomy_alarmow (nr_poziomu, nazwapoz, opoznienie) values (1, 'Kierownik', 10)");
    adres(1, 1, 1, "kier@x.test");
    plik("EmailA.txt", {"lista@x.test"});
    silnik->ustawienia.WysylacMAILBledyTrans = true;
    silnik->ustawienia.zapisywacHACCP = true;
    silnik->ustawienia.ktorypoziomHACCP = 1;
    const struct {
        const char* opis;
        QDateTime start;
        int kod;        // 0: alarm 1 high; else a failed read's code
        int minuta;     // the first call (one a minute) that tells the awaited recipient
    } przypadki[] = {
        {"alarm_w_drugim_przejsciu", zUtc(jesien, QTime(1, 30, 20)), 0, 11},      // 02:30:20 CET
        {"alarm_w_pierwszym_przejsciu", zUtc(jesien, QTime(0, 30, 20)), 0, 11},    // 02:30:20 CEST
        {"alarm_przez_zmiane", zUtc(jesien, QTime(0, 55, 20)), 0, 11},             // 02:55:20 CEST
        {"alarm_przez_luke", zUtc(wiosna, QTime(0, 55, 20)), 0, 11},               // 01:55:20 CET
        {"transmisja_w_drugim_przejsciu", zUtc(jesien, QTime(1, 46, 0)), 8, 6},    // 02:46:00 CET
        {"transmisja_przez_zmiane", zUtc(jesien, QTime(0, 57, 0)), 8, 6},          // 02:57:00 CEST
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        sql("delete from wystapienia_alarmow");
        sql("delete from ksiega_haccp");
        maile();
        nowySilnik();
        const QString odbiorca = p.kod == 0 ? "kier@x.test" : "lista@x.test";
        int powiadomiony = -1, wpisany = -1;
        for (int m = 0; m <= 12; ++m) {
            Zegar::ustaw(p.start.addSecs(60LL * m));
            TDaneQVT d;
            d.temperatura = -10;
            d.wilg = 50;
            d.czas_odczytu = p.start;
            silnik->SprawdzPowiadomieniaOAlarmach(1, p.kod == 0 ? 2 : 0, 0, false, p.kod, p.start, d, 0, 0, 0, 0);
            for (const QString& z : maile())
                if (powiadomiony < 0 && z.startsWith(odbiorca + " | ")) powiadomiony = m;
            if (wpisany < 0 && wiersze("select count(*) from ksiega_haccp") != QStringList{"0"}) wpisany = m;
        }
        EXPECT_EQ(powiadomiony, p.minuta);
        EXPECT_EQ(wpisany, p.kod == 0 ? p.minuta : -1);
    }
}
}  // namespace
