// Alarm notices a stop of the program lost, on the real engine and database: e-mails held because
// their task folder could not be made (a file stands in its place) and dropped with the engine, SMS
// orders dropped with the queue in memory. The next engine's first call for the sensor finds them in
// the register and each due person gets the alarm notice once, by the channel that lost it, whether
// the alarm lasts or ended while the program was down (then the end notice follows, by e-mail only);
// an order still waiting is not doubled; nobody of a level not yet due gets anything; a further start
// sends nothing.

#include "stanowiskopowiadomien.h"

#include "strefaczasu.h"
#include "wspolne.h"

#include <QDir>

namespace {
enum class Sms { Potwierdzone, Utracone, Czekaja };

struct Przypadek {
    bool maileUtracone;
    Sms sms;
    bool koniecPrzedStartem;
};

class UtraconePowiadomienia : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        sql("update poziomy_alarmow set opoznienie = 0 where nr_poziomu = 0");
        sql("update poziomy_alarmow set opoznienie = 2 where nr_poziomu = 1");
        sql("update poziomy_alarmow set opoznienie = 60 where nr_poziomu = 2");
        adres(1, 1, 0, "zero@x.test", "500000000");
        adres(2, 1, 1, "jeden@x.test");
        adres(3, 1, 2, "dwa@x.test", "500000002");
        plik("EmailA.txt", {"lista@x.test"});
        plik("SMSn.txt", {"500000009"});
    }

    // Task files cannot be written: a file stands where their folder would be made.
    void zablokujZadania() {
        QDir(sciezka("EMAIL_SENDER")).removeRecursively();
        QFile f(sciezka("EMAIL_SENDER"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    void odblokujZadania() {
        ASSERT_TRUE(QFile::remove(sciezka("EMAIL_SENDER")));
        ASSERT_TRUE(QDir().mkpath(sciezka("EMAIL_SENDER")));
    }
    // Every order the modem sent: confirmed and gone.
    void wyslijSMS() {
        while (const auto r = kolejka.pierwszy()) {
            silnik->PotwierdzWyslanieSMSA(*r, true);
            kolejka.usun(r->numer);
        }
    }
    // Written task files as "to | kind", in the order the sender takes them; taken away.
    QStringList zapisane() {
        QStringList w;
        for (const auto& z : zadaniafolderu::Zadania(sciezka("EMAIL_SENDER"), zadaniafolderu::Kolejnosc::Stempli, true))
            if (z.tresc) w << z.tresc->to + " | " + zadaniafolderu::RodzajTematu(z.tresc->subject);
        return w;
    }
    // Orders as "telefon|etap", sorted.
    QStringList numery() const {
        QStringList w;
        for (const RozkazSMS& r : kolejka.rozkazy()) w << QString("%1|%2").arg(r.telefon).arg(r.etap);
        w.sort();
        return w;
    }
    QStringList log() const {
        QFile f(sciezka("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    // The alarm of the first run: the general lists and level 0 at once, level 1 after its two minutes;
    // level 2 is not due before the stop.
    void pierwszyPrzebieg() {
        wywolaj(0, 2, 0, false, 0, -10);
        wywolaj(3, 2, 0, false, 0, -10);
    }
};

class UtraconeKanaly : public UtraconePowiadomienia, public ::testing::WithParamInterface<Przypadek> {};

TEST_P(UtraconeKanaly, KazdyNalezny) {
    const Przypadek c = GetParam();
    if (c.maileUtracone) zablokujZadania();
    pierwszyPrzebieg();
    if (c.sms == Sms::Potwierdzone) wyslijSMS();
    EXPECT_EQ(numery().size(), c.sms == Sms::Potwierdzone ? 0 : 2);
    const QStringList przedStopem = zapisane();
    EXPECT_EQ(przedStopem.size(), c.maileUtracone ? 0 : 3) << przedStopem.join('\n').toStdString();

    // The stop: held e-mails and orders kept in memory go with it.
    nowySilnik();
    if (c.sms == Sms::Utracone) kolejka.wyczysc();
    if (c.maileUtracone) odblokujZadania();
    const QStringList czekajace = numery();

    // The first call after the start; the temperature back within its limits, or still above them.
    const int stan = c.koniecPrzedStartem ? 0 : 2;
    wywolaj(10, stan, 0, false, 0, c.koniecPrzedStartem ? -20 : -10);
    wywolaj(11, stan, 0, false, 0, c.koniecPrzedStartem ? -20 : -10);
    const QStringList alarmyOczekiwane =
        c.maileUtracone ? QStringList({"jeden@x.test | poziom", "lista@x.test | lista", "zero@x.test | poziom"})
                        : QStringList();
    const QStringList konceOczekiwane{"jeden@x.test | koniec", "lista@x.test | koniec", "zero@x.test | koniec"};
    QStringList alarmy, konce;
    if (c.koniecPrzedStartem) {
        // Each alarm notice, then the end notices.
        const QStringList po = zapisane();
        alarmy = po.mid(0, int(alarmyOczekiwane.size()));
        konce = po.mid(alarmy.size());
    } else {
        // While the alarm lasts nothing more is offered; then it ends.
        alarmy = zapisane();
        wywolaj(12, 2);
        EXPECT_EQ(zapisane(), QStringList());
        wywolaj(13, 0, 0, false, 0, -20);
        konce = zapisane();
    }
    alarmy.sort();
    konce.sort();
    EXPECT_EQ(alarmy, alarmyOczekiwane);
    EXPECT_EQ(konce, konceOczekiwane);
    EXPECT_EQ(wystapienia(), QStringList());

    // By SMS: the lost ones once (the general list's and level 0's), the waiting ones not doubled;
    // never level 2's, never an end SMS.
    const QStringList oczekiwane = c.sms == Sms::Potwierdzone ? QStringList()
                                                              : QStringList({"500000000|0", "500000009|0"});
    EXPECT_EQ(numery(), oczekiwane);
    if (c.sms == Sms::Czekaja) EXPECT_EQ(numery(), czekajace);
    EXPECT_EQ(wiersze("select count(*) from rejestr_pow where adresat in ('dwa@x.test', '500000002')"),
              QStringList({"0"}));

    // Everything confirmed: a further start offers nothing.
    wyslijSMS();
    nowySilnik();
    wywolaj(20, 0, 0, false, 0, -20);
    EXPECT_EQ(zapisane(), QStringList());
    EXPECT_TRUE(kolejka.rozkazy().empty());
}

// An alarm that ended while the program was down: its lost notices are dated when they were first
// handed over, not with the start's time; the end notice follows with its own.
TEST_F(UtraconePowiadomienia, PoKoncuZCzasemPierwszegoPrzekazania) {
    zablokujZadania();
    pierwszyPrzebieg();
    nowySilnik();
    kolejka.wyczysc();
    odblokujZadania();
    wywolaj(45, 0, 0, false, 0, -20);
    EXPECT_EQ(maile(), QStringList({"jeden@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:03:00",
                                    "jeden@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:45:00",
                                    "lista@x.test | PAVONASoft ALARM! Komora l  2.03.2026 08:00:00",
                                    "lista@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:45:00",
                                    "zero@x.test | PAVONASoft ALARM!: Komora l  2.03.2026 08:00:00",
                                    "zero@x.test | PavonaSOFT Koniec alarmu Komora l 2.03.2026 08:45:00"}));
    QStringList teksty;
    for (const RozkazSMS& r : kolejka.rozkazy()) teksty << r.telefon + " " + r.tresc;
    teksty.sort();
    ASSERT_EQ(teksty.size(), 2);
    EXPECT_TRUE(teksty[0].startsWith("500000000 ALARM!!! Komora l  2.03.2026 08:00:00 : ")) << teksty[0].toStdString();
    EXPECT_TRUE(teksty[1].startsWith("500000009 ALARM!!! Komora l  2.03.2026 08:00:00 : ")) << teksty[1].toStdString();
    // Said once in the system log, naming whom.
    const QStringList l = log().filter(QString::fromUtf8("ponowione powiadomienia o alarmie utracone"));
    ASSERT_EQ(l.size(), 1) << log().join('\n').toStdString();
    for (const char* kto : {"e-mail do lista@x.test", "e-mail do zero@x.test", "e-mail do jeden@x.test",
                            "SMS do 500000009", "SMS do 500000000"})
        EXPECT_TRUE(l[0].contains(kto)) << kto << ": " << l[0].toStdString();
}

// Lost twice: the first start's notices are held again and lost with it; the next start, the folder
// writable, sends each person's once (the register then holds two unconfirmed rows of each), and a
// third start nothing.
TEST_F(UtraconePowiadomienia, UtraconeDwaRazyIdaRazPoStarcieZMiejscem) {
    zablokujZadania();
    pierwszyPrzebieg();
    wyslijSMS();
    for (int start = 0; start < 3; ++start) {
        nowySilnik();
        if (start == 1) odblokujZadania();
        wywolaj(10 + start, 2);
        wywolaj(10.5 + start, 2);
        QStringList z = zapisane();
        z.sort();
        EXPECT_EQ(z, start == 1 ? QStringList({"jeden@x.test | poziom", "lista@x.test | lista", "zero@x.test | poziom"})
                                : QStringList())
            << "start " << start;
        EXPECT_TRUE(kolejka.rozkazy().empty()) << "start " << start;
    }
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow"),
              QStringList({"2/1/0-1,Lm,Ls"}));
}

// The register is read by its wall-clock fields around the clock changes in Warsaw: a level told in
// the repeated autumn hour's second pass, whose fields come before the alarm's start in its first
// pass, is found as lost all the same, and so is one across the spring gap.
TEST_F(UtraconePowiadomienia, ZmianyCzasu) {
    StrefaCzasu strefa("Europe/Warsaw");
    const auto zUtc = [](const QDate& d, const QTime& t) {
        return QDateTime::fromMSecsSinceEpoch(QDateTime(d, t, Qt::UTC).toMSecsSinceEpoch(), Qt::LocalTime);
    };
    const QDate jesien(2026, 10, 25), wiosna(2026, 3, 29);
    const struct {
        const char* opis;
        QDateTime start;
        int opoznienie;  // level 1's, in minutes
    } przypadki[] = {
        {"start_w_pierwszym_przejsciu_poziom_w_drugim", zUtc(jesien, QTime(0, 50, 20)), 30},  // 02:50 CEST, 02:21 CET
        {"start_i_poziom_w_drugim_przejsciu", zUtc(jesien, QTime(1, 10, 20)), 30},             // 02:10 CET
        {"przez_luke", zUtc(wiosna, QTime(0, 55, 20)), 10},                                     // 01:55 CET, 03:06 CEST
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        sql("delete from wystapienia_alarmow");
        sql("delete from rejestr_pow");
        sql(QString("update poziomy_alarmow set opoznienie = %1 where nr_poziomu = 1").arg(c.opoznienie));
        zablokujZadania();
        nowySilnik();
        kolejka.wyczysc();
        const auto wywolajO = [&](const QDateTime& t, int stan) {
            Zegar::ustaw(t);
            TDaneQVT d;
            d.temperatura = stan ? -10 : -20;
            d.wilg = 50;
            d.czas_odczytu = c.start;
            silnik->SprawdzPowiadomieniaOAlarmach(1, stan, 0, false, 0, c.start, d, 0, 0, 0, 0);
        };
        wywolajO(c.start, 2);
        wywolajO(c.start.addSecs(60LL * (c.opoznienie + 1)), 2);
        EXPECT_EQ(wiersze("select count(*) from rejestr_pow where status = 0 and typ_wpisu = 0"), QStringList({"3"}));
        // Stopped; the alarm has ended by the start.
        nowySilnik();
        kolejka.wyczysc();
        odblokujZadania();
        wywolajO(c.start.addSecs(60LL * (c.opoznienie + 5)), 0);
        QStringList z = zapisane();
        z.sort();
        EXPECT_EQ(z, QStringList({"jeden@x.test | koniec", "jeden@x.test | poziom", "lista@x.test | koniec",
                                  "lista@x.test | lista", "zero@x.test | koniec", "zero@x.test | poziom"}));
        EXPECT_EQ(numery(), QStringList({"500000000|0", "500000009|0"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stop, UtraconeKanaly,
    ::testing::ValuesIn([] {
        std::vector<Przypadek> w;
        for (const bool maile : {false, true})
            for (const Sms sms : {Sms::Potwierdzone, Sms::Utracone, Sms::Czekaja})
                for (const bool koniec : {true, false}) w.push_back({maile, sms, koniec});
        return w;
    }()),
    [](const auto& i) {
        const Przypadek& c = i.param;
        return std::string(c.maileUtracone ? "maile_utracone" : "maile_zapisane") +
               (c.sms == Sms::Potwierdzone ? "_sms_wyslane" : c.sms == Sms::Utracone ? "_sms_utracone" : "_sms_czekaja") +
               (c.koniecPrzedStartem ? "_koniec_przed_startem" : "_alarm_trwa");
    });
}  // namespace
