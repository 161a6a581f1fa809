// Who hears of an alarm and when, call after call, with a modem that sends every queued SMS between
// calls: each level once at its own delay, whatever the order of the delays, the moment the reading
// was stamped (the engine's "now", 1 ms or 1 s before it), a restart of the engine or a row written
// before the engine kept its record of who was told; the alarm panel's one order per pre-alarm; the
// end of a transmission alarm for everyone told of it, once per person.

#include "stanowiskopowiadomien.h"
#include "zadaniafolderu.h"

namespace {
struct Krok {
    int sekunda;  // of the test clock
    int a1 = 0;
    int kod = 0;   // a failed read's code
    int p1 = 0;    // temperature pre-alarm state
    bool restart = false;  // a new engine first
};

struct Przypadek {
    const char* opis;
    QStringList przygotowanie;  // SQL; "A:" + poziom,mail,gsm adds a row of sensor 1, "S:" of list 0
    QStringList emailA, smsn;   // recipient files; empty: no file
    std::vector<Krok> kroki;
    // Per step, sorted: "s mail <to> lista|poziom|koniec" and "s sms <number> <level>".
    QStringList zdarzenia;
    bool mailTrans = true, smsTrans = false;
    bool centrala = false;  // the alarm panel on, number "100"
};

struct Parametr {
    Przypadek p;
    int odczytPrzedMs;
};

void PrintTo(const Parametr& p, std::ostream* os) { *os << p.p.opis << " " << p.odczytPrzedMs << " ms"; }

class Eskalacja : public StanowiskoPowiadomien, public ::testing::WithParamInterface<Parametr> {
protected:
    // What one call handed over; the orders are then sent and confirmed, as the modem does.
    QStringList zdarzeniaKroku(int sekunda) {
        QStringList w;
        for (const auto& z : zadaniafolderu::Zadania(sciezka("EMAIL_SENDER"), zadaniafolderu::Kolejnosc::Nazw, true))
            if (z.tresc)
                w << QString("%1 mail %2 %3").arg(sekunda).arg(z.tresc->to, zadaniafolderu::RodzajTematu(z.tresc->subject));
        const std::deque<RozkazSMS> r = kolejka.rozkazy();
        kolejka.wyczysc();
        for (const RozkazSMS& o : r) {
            w << QString("%1 sms %2 %3").arg(sekunda).arg(o.telefon).arg(o.etap);
            silnik->PotwierdzWyslanieSMSA(o, true);
        }
        w.sort();
        return w;
    }
};

TEST_P(Eskalacja, KazdyPoziomRazWSwoimCzasie) {
    const Przypadek& p = GetParam().p;
    odczytPrzedMs = GetParam().odczytPrzedMs;
    przygotuj(p.przygotowanie);
    if (!p.emailA.isEmpty()) plik("EmailA.txt", p.emailA);
    if (!p.smsn.isEmpty()) plik("SMSn.txt", p.smsn);
    silnik->ustawienia.WysylacMAILBledyTrans = p.mailTrans;
    silnik->ustawienia.WysylacSMSBledyTrans = p.smsTrans;
    silnik->ustawienia.wywylacalarmowa = p.centrala;
    silnik->ustawienia.numeralarmowej = "100";
    QStringList zdarzenia;
    for (const Krok& k : p.kroki) {
        if (k.restart) nowySilnik();
        wywolaj(k.sekunda / 60.0, k.a1, 0, false, k.kod, -10, 50, k.p1);
        zdarzenia << zdarzeniaKroku(k.sekunda);
    }
    EXPECT_EQ(zdarzenia, p.zdarzenia);
}

// A row of alarm 2 (temperature above the maximum) that an engine without the record wrote at 08:00:00,
// its general lists and level 0 told.
const QString WierszDawny = "insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie, "
                            "powiadomgsm) values (1, 2, '2026-03-02 08:00:00', 0, -1)";

const Przypadek Poziomy[] = {
    {"bez_opoznienia_listy_i_poziom_0_w_pierwszym_wywolaniu",
     {"A:0,zero@x.test,500"},
     {"lista@x.test"},
     {"600"},
     {{0, 2}, {60, 2}, {120, 0}},
     {"0 mail lista@x.test lista", "0 mail zero@x.test poziom", "0 sms 500 0", "0 sms 600 0",
      "120 mail lista@x.test koniec", "120 mail zero@x.test koniec"}},
    // One number on the general SMS list and at level 0: one SMS, which tells both.
    {"numer_listy_i_poziomu_0_jeden_sms",
     {"A:0,,600"},
     {},
     {"600"},
     {{0, 2}, {60, 2}, {600, 2}},
     {"0 sms 600 0"}},
    {"poziom_0_po_2_minutach_po_listach",
     {"update poziomy_alarmow set opoznienie = 2 where nr_poziomu = 0", "A:0,zero@x.test,500"},
     {"lista@x.test"},
     {"600"},
     {{0, 2}, {60, 2}, {119, 2}, {121, 2}, {180, 2}},
     {"0 mail lista@x.test lista", "0 sms 600 0", "121 mail zero@x.test poziom", "121 sms 500 0"}},
    {"opoznienia_1_10_2_5_kazdy_poziom_w_swoim_czasie_i_przez_restart",
     {"update poziomy_alarmow set opoznienie = 10 where nr_poziomu = 1",
      "update poziomy_alarmow set opoznienie = 5 where nr_poziomu = 2", "A:1,jeden@x.test,501", "A:2,dwa@x.test,502"},
     {"lista@x.test"},
     {},
     {{0, 2}, {299, 2}, {301, 2}, {400, 2, 0, 0, true}, {599, 2}, {601, 2}, {700, 2, 0, 0, true}, {720, 0}},
     {"0 mail lista@x.test lista", "301 mail dwa@x.test poziom", "301 sms 502 2", "601 mail jeden@x.test poziom",
      "601 sms 501 1", "720 mail dwa@x.test koniec", "720 mail jeden@x.test koniec", "720 mail lista@x.test koniec"}},
    {"poziom_0_po_5_minutach_poziom_1_po_2",
     {"update poziomy_alarmow set opoznienie = 5 where nr_poziomu = 0",
      "update poziomy_alarmow set opoznienie = 2 where nr_poziomu = 1", "A:0,zero@x.test,500", "A:1,jeden@x.test,501"},
     {"lista@x.test"},
     {},
     {{0, 2}, {121, 2}, {200, 2, 0, 0, true}, {299, 2}, {301, 2}, {400, 2, 0, 0, true}, {420, 0}},
     {"0 mail lista@x.test lista", "121 mail jeden@x.test poziom", "121 sms 501 1", "301 mail zero@x.test poziom",
      "301 sms 500 0", "420 mail jeden@x.test koniec", "420 mail lista@x.test koniec", "420 mail zero@x.test koniec"}},
    {"wiersz_sprzed_zapisu_powiadomionych",
     {WierszDawny, "update poziomy_alarmow set opoznienie = 10 where nr_poziomu = 1",
      "update poziomy_alarmow set opoznienie = 5 where nr_poziomu = 2", "A:0,zero@x.test,500", "A:1,jeden@x.test,501",
      "A:2,dwa@x.test,502"},
     {"lista@x.test"},
     {},
     {{0, 2}, {301, 2}, {400, 2, 0, 0, true}, {601, 2}, {700, 0}},
     {"301 mail dwa@x.test poziom", "301 sms 502 2", "601 mail jeden@x.test poziom", "601 sms 501 1",
      "700 mail dwa@x.test koniec", "700 mail jeden@x.test koniec", "700 mail lista@x.test koniec",
      "700 mail zero@x.test koniec"}},
};

// Each case with the reading stamped in the call's millisecond, 1 ms and 1 s before it.
template <std::size_t N>
std::vector<Parametr> zPrzesunieciami(const Przypadek (&przypadki)[N]) {
    std::vector<Parametr> w;
    for (const Przypadek& p : przypadki)
        for (int ms : {0, 1, 1000}) w.push_back({p, ms});
    return w;
}

INSTANTIATE_TEST_SUITE_P(Poziomy, Eskalacja, ::testing::ValuesIn(zPrzesunieciami(Poziomy)), [](const auto& i) {
    return std::string(i.param.p.opis) + "_" + std::to_string(i.param.odczytPrzedMs) + "ms";
});

// The alarm panel alone and the transmission alarm's ends, the reading stamped as the level table's.
const Przypadek Inne[] = {
    {"prealarm_5_minut_centrala_sama_jeden_rozkaz_drugi_prealarm_drugi",
     {},
     {},
     {},
     {{0, 0, 0, 2},   {30, 0, 0, 2},  {60, 0, 0, 2},  {90, 0, 0, 2},  {120, 0, 0, 2}, {150, 0, 0, 2},
      {180, 0, 0, 2}, {210, 0, 0, 2}, {240, 0, 0, 2}, {270, 0, 0, 2}, {300, 0, 0, 2}, {330, 0, 0, 0},
      {360, 0, 0, 2}, {390, 0, 0, 2}, {420, 0, 0, 2}},
     {"0 sms 100 0", "360 sms 100 0"},
     true,
     false,
     true},
    // A level-1 address is told at its time; the panel still once.
    {"prealarm_centrala_i_poziom_1",
     {"A:1,jeden@x.test"},
     {},
     {},
     {{0, 0, 0, 2}, {30, 0, 0, 2}, {299, 0, 0, 2}, {301, 0, 0, 2}, {330, 0, 0, 2}},
     {"0 sms 100 0", "301 mail jeden@x.test poziom"},
     true,
     false,
     true},
    // List 0 told after level 0's delay and 2 minutes: the end goes to it too, besides "EmailA.txt"
    // and the sensor's level 0 (told or not, as ever); its address on "EmailA.txt" in other letters
    // gets one end notice.
    {"transmisja_przez_liste_0_koniec_tez_do_listy_0",
     {"S:0,sys@x.test", "S:0,SYS2@x.test", "A:0,zero@x.test"},
     {"lista@x.test", "sys2@x.test"},
     {},
     {{0, 0, 3}, {121, 0, 3}, {200, 0, 3}, {240, 0, 0}},
     {"121 mail SYS2@x.test poziom", "121 mail sys@x.test poziom", "240 mail lista@x.test koniec",
      "240 mail sys2@x.test koniec", "240 mail sys@x.test koniec", "240 mail zero@x.test koniec"}},
    // Told by SMS alone (e-mail of transmission alarms off): the end by e-mail all the same, to the
    // e-mail of the rows told; a row with no number was not told and hears nothing.
    {"transmisja_przez_liste_0_smsem_koniec_mailem",
     {"S:0,sys@x.test,700", "S:0,bezsms@x.test"},
     {},
     {},
     {{0, 0, 3}, {121, 0, 3}, {240, 0, 0}},
     {"121 sms 700 0", "240 mail sys@x.test koniec"},
     false,
     true},
    // The general lists told after 5 minutes (list 0's delay longer): the ends as ever, not to list 0.
    {"transmisja_przez_listy_ogolne_koniec_jak_dotad",
     {"update poziomy_alarmow set opoznienie = 10 where nr_poziomu = 0", "S:0,sys@x.test", "A:0,zero@x.test"},
     {"lista@x.test"},
     {},
     {{0, 0, 3}, {301, 0, 3}, {400, 0, 0}},
     {"301 mail lista@x.test lista", "400 mail lista@x.test koniec", "400 mail zero@x.test koniec"}},
    // The transmission alarm riding on level 1's notice of a temperature alarm (its own e-mail and SMS
    // off): each alarm's end to the general list and levels 0 and 1, once per person and alarm.
    {"transmisja_z_powiadomieniem_poziomu_koniec_jak_dotad",
     {"S:0,sys@x.test", "A:1,jeden@x.test"},
     {"lista@x.test"},
     {},
     {{0, 2, 3}, {301, 2, 3}, {400, 0, 0}},
     {"0 mail lista@x.test lista", "301 mail jeden@x.test poziom", "400 mail jeden@x.test koniec",
      "400 mail jeden@x.test koniec", "400 mail lista@x.test koniec", "400 mail lista@x.test koniec"},
     false,
     false},
};

INSTANTIATE_TEST_SUITE_P(Inne, Eskalacja, ::testing::ValuesIn(zPrzesunieciami(Inne)), [](const auto& i) {
    return std::string(i.param.p.opis) + "_" + std::to_string(i.param.odczytPrzedMs) + "ms";
});

// The panel's order stands for the pre-alarm it was made for: confirmed after that pre-alarm ended
// and a new one of the same code began, it leaves the new one untold, which gets its own order.
TEST_F(StanowiskoPowiadomien, PotwierdzenieCentraliNieMowiONowszymPrealarmie) {
    silnik->ustawienia.wywylacalarmowa = true;
    silnik->ustawienia.numeralarmowej = "100";
    wywolaj(0, 0, 0, false, 0, -10, 50, 2);
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    const RozkazSMS stary = kolejka.rozkazy().front();
    EXPECT_EQ(stary.pre1, 0);  // the device's command as ever
    wywolaj(1, 0, 0, false, 0, -10, 50, 0);
    wywolaj(2, 0, 0, false, 0, -10, 50, 2);
    EXPECT_EQ(wystapienia(), QStringList({"10/-1"}));
    kolejka.wyczysc();
    silnik->PotwierdzWyslanieSMSA(stary, true);
    EXPECT_EQ(wystapienia(), QStringList({"10/-1"}));
    wywolaj(3, 0, 0, false, 0, -10, 50, 2);
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    silnik->PotwierdzWyslanieSMSA(kolejka.rozkazy().front(), true);
    EXPECT_EQ(wystapienia(), QStringList({"10/0"}));
}

// The record of who was told is stored with the row, and an order keeps whom it tells in the queue's
// file, so a restart of the program between the hand-over and the modem's confirmation marks it all
// the same.
TEST_F(StanowiskoPowiadomien, ZapisPowiadomionychWWierszuIWKolejce) {
    sql("update poziomy_alarmow set opoznienie = 10 where nr_poziomu = 1");
    sql("update poziomy_alarmow set opoznienie = 5 where nr_poziomu = 2");
    adres(1, 1, 1, "", "501");
    adres(2, 1, 2, "dwa@x.test");
    adres(3, 0, 0, "sys@x.test", "700");
    silnik->ustawienia.WysylacSMSBledyTrans = true;
    wywolaj(0, 2, 0, false, 3);
    wywolaj(2.5, 2, 0, false, 3);   // list 0 of the failure by e-mail, and by SMS still waiting
    wywolaj(5.1, 2, 0, false, 3);   // level 2 by e-mail
    wywolaj(10.1, 2, 0, false, 3);  // level 1 by SMS, still waiting
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow order by alarm"),
              QStringList({"2/2/2,L", "6/0/L,Sm"}));
    {
        KolejkaSMS plikowa;
        ASSERT_TRUE(plikowa.powiazZPlikiem(sciezka("KolejkaSMS.json")));
        for (const RozkazSMS& r : kolejka.rozkazy()) plikowa.dopisz(r);
    }
    KolejkaSMS poRestarcie;
    ASSERT_TRUE(poRestarcie.powiazZPlikiem(sciezka("KolejkaSMS.json")));
    ASSERT_EQ(poRestarcie.rozkazy().size(), 2u);
    nowySilnik();
    for (const RozkazSMS& r : poRestarcie.rozkazy()) silnik->PotwierdzWyslanieSMSA(r, true);
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow order by alarm"),
              QStringList({"2/2/1-2,L", "6/0/L,Sm,Ss"}));
}

// A level's confirmation whose record of who was told cannot be written leaves the row as it was, its
// level too (neither is written without the other); the engine keeps the raise, so nobody is told
// again while the write fails, and writes it at the first call after.
TEST_F(StanowiskoPowiadomien, NiezapisanyRekordPowiadomionychNiePodnosiPoziomuINiePowtarzaPowiadomienia) {
    sql("create exception e_odmowa 'odmowa'");
    sql("create trigger t_odmowa for wystapienia_alarmow before update as begin "
        "if (new.powiadomione is distinct from old.powiadomione) then exception e_odmowa; end");
    sql("update poziomy_alarmow set opoznienie = 0 where nr_poziomu = 1");
    adres(1, 1, 1, "jeden@x.test");
    plik("EmailA.txt", {"lista@x.test"});
    const QString stan = "select alarm, powiadomienie, coalesce(powiadomione, 'NULL') from wystapienia_alarmow";
    const auto rodzaje = [this] { return zadaniafolderu::Pobierz(sciezka("EMAIL_SENDER"), true); };
    wywolaj(0, 2);
    EXPECT_EQ(rodzaje(), QStringList({"jeden@x.test | poziom", "lista@x.test | lista"}));
    EXPECT_EQ(wiersze(stan), QStringList({"2/-1/L"}));
    wywolaj(1, 2);
    EXPECT_EQ(rodzaje(), QStringList());
    EXPECT_EQ(wiersze(stan), QStringList({"2/-1/L"}));
    sql("drop trigger t_odmowa");
    wywolaj(2, 2);
    EXPECT_EQ(rodzaje(), QStringList());
    EXPECT_EQ(wiersze(stan), QStringList({"2/1/1,Lm"}));
    nowySilnik();
    wywolaj(3, 2);
    EXPECT_EQ(rodzaje(), QStringList());
}

// A row an older program wrote (no record) that rises without anybody to add keeps the record its
// level meant, written in the same statement; one that rises with a level adds it to that record.
TEST_F(StanowiskoPowiadomien, PodniesienieWierszaDawnegoZapisujeJegoRekord) {
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie, powiadomgsm) values "
        "(1, 2, '2026-03-02 08:00:00', 1, -1)");
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie, powiadomgsm) values "
        "(1, 4, '2026-03-02 08:00:00', 0, -1)");
    TKodyAlarmow a;
    a.alarm1 = 2;
    silnik->PotwierdzWyslanieMaila(1, a, 3);
    TKodyAlarmow h;
    h.alarm2 = 4;
    Powiadomione trzeci;
    trzeci.dodajPoziom(3);
    silnik->PotwierdzWyslanieMaila(1, h, 3, trzeci);
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow order by alarm"),
              QStringList({"2/3/0-1", "4/3/0,3,Lm,Ls"}));
}

// Rows the previous program wrote mid-escalation, before the general lists were marked by themselves:
// one above -1 had its general lists told and is not offered to them again; one still at -1 is, once;
// a level's confirmation keeps what the row meant.
TEST_F(StanowiskoPowiadomien, WierszePoprzedniegoProgramuListyOgolne) {
    plik("EmailA.txt", {"lista@x.test"});
    adres(1, 1, 1, "jeden@x.test");
    sql("update poziomy_alarmow set opoznienie = 10 where nr_poziomu = 1");
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie, powiadomgsm, powiadomione) "
        "values (1, 2, '2026-03-02 07:55:00', 0, -1, '')");
    sql("insert into wystapienia_alarmow (nr_czujnika, alarm, data_wystapienia, powiadomienie, powiadomgsm, powiadomione) "
        "values (1, 4, '2026-03-02 07:59:00', -1, -1, '')");
    const auto rodzaje = [this] { return zadaniafolderu::Pobierz(sciezka("EMAIL_SENDER"), true); };
    wywolaj(0, 2, 2);
    EXPECT_EQ(rodzaje(), QStringList({"lista@x.test | lista"}));
    EXPECT_EQ(zadania().size(), 0u);
    wywolaj(1, 2, 2);
    EXPECT_EQ(rodzaje(), QStringList());
    wywolaj(6, 2, 2);
    EXPECT_EQ(rodzaje(), QStringList({"jeden@x.test | poziom"}));
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow order by alarm"),
              QStringList({"2/1/1,Lm,Ls", "4/0/Lm"}));
}

TEST(Powiadomione, TekstPrzedzialyIWierszeDawne) {
    const struct {
        const char* tekst;
        const char* wynik;
    } przypadki[] = {{"", ""},
                     {"0,1,2,5", "0-2,5"},
                     {"3,1-2,Ss,x,-1,4-2", "1-3,Ss"},
                     {"Sm, 7 ,6", "6-7,Sm"},
                     {"Ls,Sm,0,L,Lm", "0,Lm,Ls,Sm"}};
    for (const auto& p : przypadki) EXPECT_EQ(Powiadomione::zTekstu(p.tekst).tekst(), p.wynik) << p.tekst;
    // A row without a record: every level up to the reached one, and both general lists once it rose.
    EXPECT_EQ(Powiadomione::zPola(QVariant(), 2).tekst(), "0-2,Lm,Ls");
    EXPECT_EQ(Powiadomione::zPola(QVariant(), -1).tekst(), "");
    // A record written before the general lists were marked: both told once the row rose.
    EXPECT_EQ(Powiadomione::zPola(QVariant(QString("")), 3).tekst(), "Lm,Ls");
    EXPECT_EQ(Powiadomione::zPola(QVariant(QString("1,Sm")), 1).tekst(), "1,Lm,Ls,Sm");
    EXPECT_EQ(Powiadomione::zPola(QVariant(QString("")), -1).tekst(), "");
    // Written since: each list as it says, whatever the level.
    EXPECT_EQ(Powiadomione::zPola(QVariant(QString("0-2,L")), 2).tekst(), "0-2");
    EXPECT_EQ(Powiadomione::zPola(QVariant(QString("0,Ls")), 0).tekst(), "0,Ls");
    EXPECT_EQ(Powiadomione::zPola(QVariant(QString("0-2,L")), 2).tekstWiersza(), "0-2,L");
    EXPECT_EQ(Powiadomione().tekstWiersza(), "L");
    Powiadomione listy;
    listy.listaMail = true;
    EXPECT_FALSE(Powiadomione().zawiera(listy));
    EXPECT_EQ(listy.tekstWiersza(), "Lm");
    Powiadomione p = Powiadomione::zTekstu("0-2");
    EXPECT_TRUE(p.poziom(1));
    EXPECT_FALSE(p.poziom(3));
    Powiadomione q;
    q.dodajPoziom(3);
    EXPECT_FALSE(p.zawiera(q));
    p.dodaj(q);
    EXPECT_EQ(p.tekst(), "0-3");
    EXPECT_TRUE(p.zawiera(q));
}
}  // namespace

namespace {
// Orders a queue file kept from before the orders said whom they tell: a level's order tells its
// level; one of level 0 cannot be told from the general lists' and marks nothing.
TEST(KolejkaSMSPowiadamia, RozkazySprzedZapisuPowiadamianych) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString plik = folder.filePath("KolejkaSMS.json");
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"rozkazy":[{"numer":1,"telefon":"501","temat":"K2+0+0+0","a1":2,"nr_czuj":1,"etap":2},)"
                R"({"numer":2,"telefon":"600","temat":"K2+0+0+0","a1":2,"nr_czuj":1,"etap":0}],"porzucone":[]})");
    }
    KolejkaSMS k;
    ASSERT_TRUE(k.powiazZPlikiem(plik));
    ASSERT_EQ(k.rozkazy().size(), 2u);
    EXPECT_EQ(k.rozkazy()[0].powiadamia.tekst(), "2");
    EXPECT_EQ(k.rozkazy()[1].powiadamia.tekst(), "");
}
}  // namespace
