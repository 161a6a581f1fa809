// The supervisor of deliveries on the settable clock, over a real task folder and a queue kept in its
// file: an e-mail task or an SMS order not delivered within its first five minutes shows as one panel
// entry per channel with the number of its distinct recipients (its last words saying whether the
// e-mail sender runs) and one system log line per message, and goes when the message does; a message
// given up for good stays until the user acknowledges it with a double click in the panel's list, also
// across a restart, and a message given up later shows again.

#include "aplikacja_testowa.h"
#include "klawiatura.h"
#include "kodowanie.h"
#include "kolejkasms.h"
#include "nadawcazadan.h"
#include "nadzordoreczen.h"
#include "sygnalizacjaalarmow.h"
#include "tymczasowyfolder.h"
#include "widokpowiadomien.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(8, 0, 0));

class NadzorDoreczenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zegar::ustaw(T0);
        ASSERT_TRUE(kolejka.powiazZPlikiem(folder.plik("KolejkaSMS.json")));
    }
    void TearDown() override { Zegar::systemowy(); }

    QString zadanie(const QString& adres) {
        KontoPoczty k;
        k.SerwerPoczty = "127.0.0.1";
        const QStringList t{"ALARM!"};
        return ZapiszZadanieEmail(k, adres, "ALARM!", &t).value_or(QString());
    }
    // The panel's entries as "type|first line|second line".
    QStringList wpisy() const {
        QStringList w;
        for (const WpisPowiadomienia& e : panel.wpisy())
            w << QString("%1|%2|%3").arg(e.typ_alarmu).arg(e.komunikat1, e.komunikat2);
        return w;
    }
    QStringList logSystemu() const {
        QFile f(folder.plik("RaportSystem.txt"));
        QStringList w;
        if (f.open(QIODevice::ReadOnly))
            for (const QString& l : Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)) w << l;
        return w;
    }
    void minuty(double m) {
        Zegar::ustaw(T0.addMSecs(qint64(m * 60000)));
        nadzor.sprawdz();
    }

    TymczasowyFolder folder;
    KolejkaSMS kolejka;
    SygnalizacjaAlarmow panel;
    NadzorDoreczen nadzor{kolejka, panel};
};

const QString NieMail = QString::fromUtf8("Nie wysłano powiadomienia e-mail");
const QString NieSMS = QString::fromUtf8("Nie wysłano powiadomienia SMS");

TEST_F(NadzorDoreczenTest, MailCzekajacyPonadPiecMinutWPaneluIRazWLoguAzWyjdzie) {
    const QString a = zadanie("kierownik@chlodnia.test");
    ASSERT_FALSE(a.isEmpty());
    minuty(0);
    const QString b = zadanie("zmiana@chlodnia.test");
    minuty(0.1);
    minuty(4.9);
    EXPECT_TRUE(wpisy().isEmpty());
    minuty(5);
    EXPECT_EQ(wpisy(), QStringList({"30|" + NieMail + "|do 1 odbiorcy - ponawiane"}));
    minuty(5.1);
    EXPECT_EQ(wpisy(), QStringList({"30|" + NieMail + QString::fromUtf8("|do 2 odbiorców - ponawiane")}));
    minuty(8);
    const QStringList log = logSystemu();
    ASSERT_EQ(log.size(), 2) << log.join("\n").toStdString();
    EXPECT_TRUE(log[0].contains(QString::fromUtf8("Nie wysłano powiadomienia e-mail do kierownik@chlodnia.test w ciągu 5 minut")))
        << log[0].toStdString();
    EXPECT_TRUE(log[1].contains("zmiana@chlodnia.test"));
    EXPECT_FALSE(panel.wpisy()[0].doPotwierdzenia);

    // Sent: the count follows, and the entry goes with the last.
    QFile::remove(a);
    minuty(9);
    EXPECT_EQ(wpisy(), QStringList({"30|" + NieMail + "|do 1 odbiorcy - ponawiane"}));
    QFile::remove(b);
    minuty(10);
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_EQ(logSystemu().size(), 2);
}

TEST_F(NadzorDoreczenTest, ZaniechanyMailZostajeDoPotwierdzeniaRowniezPoRestarcie) {
    const QString a = zadanie("kierownik@chlodnia.test");
    minuty(0);
    // The sender gives it up: into "nieudane".
    const QString nieudane = FolderNieudanych(FolderZadanEmail());
    ASSERT_TRUE(QDir().mkpath(nieudane));
    ASSERT_TRUE(QFile::rename(a, nieudane + "/" + QFileInfo(a).fileName()));
    minuty(1);
    EXPECT_EQ(wpisy(), QStringList({"32|" + NieMail + "|do 1 odbiorcy - zaniechane"}));
    ASSERT_EQ(logSystemu().size(), 1);
    EXPECT_TRUE(logSystemu()[0].contains("kierownik@chlodnia.test"));
    EXPECT_TRUE(logSystemu()[0].contains("zaniechana"));
    minuty(60 * 24);
    EXPECT_EQ(wpisy().size(), 1);

    // Acknowledged with a double click in the panel's list.
    WidokPowiadomien lista(panel);
    ASSERT_EQ(lista.count(), 1);
    EXPECT_FALSE(lista.item(0)->toolTip().isEmpty());
    panel.potwierdzenie = [this](int typ) { nadzor.potwierdz(typ); };
    KliknijDwukrotnieWPunkcie(lista.viewport(), lista.visualItemRect(lista.item(0)).center());
    EXPECT_TRUE(wpisy().isEmpty());
    EXPECT_EQ(lista.count(), 0);

    // A restart does not bring it back; a task given up later shows again.
    SygnalizacjaAlarmow drugiPanel;
    NadzorDoreczen drugi(kolejka, drugiPanel);
    drugi.sprawdz();
    EXPECT_TRUE(drugiPanel.wpisy().isEmpty());
    const QString b = zadanie("zmiana@chlodnia.test");
    ASSERT_TRUE(QFile::rename(b, nieudane + "/" + QFileInfo(b).fileName()));
    drugi.sprawdz();
    ASSERT_EQ(drugiPanel.wpisy().size(), 1);
    EXPECT_EQ(drugiPanel.wpisy()[0].komunikat2, "do 1 odbiorcy - zaniechane");
}

// A task the sender gave up but could not move aside is given up by its retry state; one whose state
// says it waits, and one without a state, are waiting. A state of no task present counts for nothing.
TEST_F(NadzorDoreczenTest, StanyPonowienCzytaneZJednejListy) {
    const QString porzucony = zadanie("kierownik@chlodnia.test");
    const QString ponawiany = zadanie("zmiana@chlodnia.test");
    const QString nowy = zadanie("brygadzista@chlodnia.test");
    ASSERT_FALSE(porzucony.isEmpty() || ponawiany.isEmpty() || nowy.isEmpty());
    const QString stany = FolderZadanEmail() + "/.ponowienia";
    ASSERT_TRUE(QDir().mkpath(stany));
    const auto stan = [&](const QString& nazwa, bool porzuc) {
        QFile f(stany + "/" + nazwa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("pierwsza=%1\nnastepna=%1\nproby=3\nblad=550\n%2")
                    .arg(T0.toUTC().toString(Qt::ISODateWithMs), porzuc ? "porzucony=1\n" : "")
                    .toUtf8());
    };
    stan(QFileInfo(porzucony).fileName(), true);
    stan(QFileInfo(ponawiany).fileName(), false);
    stan("00000000-brak.emt", true);
    minuty(0);
    minuty(6);
    EXPECT_EQ(wpisy(), QStringList({"32|" + NieMail + "|do 1 odbiorcy - zaniechane",
                                    "30|" + NieMail + QString::fromUtf8("|do 2 odbiorców - ponawiane")}));
}

// Tasks the sender sent but could not remove (a read-only folder), known by their retry state or by
// the sender's list beside the folder: neither waiting nor given up, however long they stay, but one
// entry of their own saying so while any stays, and no line of the system log.
TEST_F(NadzorDoreczenTest, WyslanyNieusuwalnyMaWlasnyWpisINieCzeka) {
    const QString zeStanem = zadanie("kierownik@chlodnia.test");
    const QString zListy = zadanie("zmiana@chlodnia.test");
    const QString czeka = zadanie("brygadzista@chlodnia.test");
    ASSERT_FALSE(zeStanem.isEmpty() || zListy.isEmpty() || czeka.isEmpty());
    const QString stany = FolderZadanEmail() + "/.ponowienia";
    ASSERT_TRUE(QDir().mkpath(stany));
    {
        QFile f(stany + "/" + QFileInfo(zeStanem).fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("pierwsza=%1\nnastepna=%1\nproby=0\nblad=Read-only file system\nwyslany=1\n")
                    .arg(T0.toUTC().toString(Qt::ISODateWithMs))
                    .toUtf8());
        QFile l(PlikWyslanychNieusunietych(FolderZadanEmail()));
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.write((QFileInfo(zListy).fileName() + "\n").toUtf8());
    }
    const QString Nieusuniety = QString::fromUtf8("50|Nie można usunąć pliku powiadomienia e-mail|");
    minuty(0);
    EXPECT_EQ(wpisy(), QStringList({Nieusuniety + QString::fromUtf8("do 2 odbiorców - wysłane")}));
    minuty(60);
    EXPECT_EQ(wpisy(), QStringList({Nieusuniety + QString::fromUtf8("do 2 odbiorców - wysłane"),
                                    "30|" + NieMail + "|do 1 odbiorcy - ponawiane"}));
    const QStringList log = logSystemu();
    ASSERT_EQ(log.size(), 1) << log.join("\n").toStdString();
    EXPECT_TRUE(log[0].contains("brygadzista@chlodnia.test"));
    EXPECT_FALSE(panel.wpisy()[0].doPotwierdzenia);

    // Removed at last: the entry follows, and goes with the last.
    ASSERT_TRUE(QFile::remove(zeStanem));
    minuty(61);
    EXPECT_EQ(wpisy(), QStringList({Nieusuniety + QString::fromUtf8("do 1 odbiorcy - wysłane"),
                                    "30|" + NieMail + "|do 1 odbiorcy - ponawiane"}));
    ASSERT_TRUE(QFile::remove(zListy));
    ASSERT_TRUE(QFile::remove(czeka));
    minuty(62);
    EXPECT_TRUE(wpisy().isEmpty());
}

TEST_F(NadzorDoreczenTest, RozkazSMSCzekajacyIPorzuconyZPlikuKolejki) {
    RozkazSMS r;
    r.telefon = "600100200";
    r.tresc = r.temat = "ALARM!!! Komora 1";
    r.nr_czuj = 1;
    const int pierwszy = kolejka.dopisz(r);
    r.telefon = "600100300";
    kolejka.dopisz(r);
    minuty(4);
    EXPECT_TRUE(wpisy().isEmpty());
    minuty(5);
    EXPECT_EQ(wpisy(), QStringList({"31|" + NieSMS + QString::fromUtf8("|do 2 odbiorców - ponawiane")}));
    EXPECT_EQ(logSystemu().size(), 2);

    // A restart reads the queue with its reports: no second log line.
    KolejkaSMS poRestarcie;
    ASSERT_TRUE(poRestarcie.powiazZPlikiem(folder.plik("KolejkaSMS.json")));
    SygnalizacjaAlarmow drugiPanel;
    NadzorDoreczen drugi(poRestarcie, drugiPanel);
    drugi.sprawdz();
    ASSERT_EQ(drugiPanel.wpisy().size(), 1);
    EXPECT_EQ(logSystemu().size(), 2);

    // One given up, one sent.
    poRestarcie.porzuc(pierwszy, "odrzucony przez siec");
    poRestarcie.usun(poRestarcie.pierwszy()->numer);
    drugi.sprawdz();
    ASSERT_EQ(drugiPanel.wpisy().size(), 1);
    EXPECT_EQ(drugiPanel.wpisy()[0].typ_alarmu, NadzorDoreczen::TypSMSPorzucony);
    EXPECT_EQ(drugiPanel.wpisy()[0].komunikat2, "do 1 odbiorcy - zaniechane");
    EXPECT_TRUE(drugiPanel.wpisy()[0].doPotwierdzenia);
    drugiPanel.potwierdzenie = [&](int typ) { drugi.potwierdz(typ); };
    drugiPanel.PotwierdzWpis(0);
    EXPECT_TRUE(drugiPanel.wpisy().isEmpty());
    KolejkaSMS trzecia;
    ASSERT_TRUE(trzecia.powiazZPlikiem(folder.plik("KolejkaSMS.json")));
    EXPECT_TRUE(trzecia.porzucone().empty());
    EXPECT_TRUE(trzecia.rozkazy().empty());
}

// The count is of recipients, not messages: three messages to two addresses (one written in other
// case) or to two numbers (one written with blanks) say two, waiting and given up alike.
TEST_F(NadzorDoreczenTest, LiczbaOdbiorcowToRozniAdresaciINumery) {
    const QString a = zadanie("kierownik@chlodnia.test");
    zadanie("Kierownik@Chlodnia.test");
    zadanie("zmiana@chlodnia.test");
    RozkazSMS r;
    r.tresc = r.temat = "ALARM!!! Komora 1";
    for (const char* telefon : {"600100200", "600 100 200", "600100300"}) {
        r.telefon = telefon;
        kolejka.dopisz(r);
    }
    minuty(0);
    minuty(5);
    EXPECT_EQ(wpisy(), QStringList({"30|" + NieMail + QString::fromUtf8("|do 2 odbiorców - ponawiane"),
                                    "31|" + NieSMS + QString::fromUtf8("|do 2 odbiorców - ponawiane")}));
    // Every message still has its own log line.
    EXPECT_EQ(logSystemu().size(), 6);

    // One of the two to the same address sent: still two.
    QFile::remove(a);
    minuty(6);
    EXPECT_EQ(wpisy().value(0), "30|" + NieMail + QString::fromUtf8("|do 2 odbiorców - ponawiane"));

    // Given up, all three orders: two numbers.
    while (!kolejka.rozkazy().empty()) kolejka.porzuc(kolejka.rozkazy().front().numer, "odrzucony przez siec");
    const QString nieudane = FolderNieudanych(FolderZadanEmail());
    ASSERT_TRUE(QDir().mkpath(nieudane));
    for (const QString& n : QDir(FolderZadanEmail()).entryList({"*.emt"}, QDir::Files))
        ASSERT_TRUE(QFile::rename(FolderZadanEmail() + "/" + n, nieudane + "/" + n));
    zadanie("zmiana@chlodnia.test");
    ASSERT_EQ(QDir(FolderZadanEmail()).entryList({"*.emt"}, QDir::Files).size(), 1);
    const QString ostatni = FolderZadanEmail() + "/" + QDir(FolderZadanEmail()).entryList({"*.emt"}, QDir::Files)[0];
    ASSERT_TRUE(QFile::rename(ostatni, nieudane + "/" + QFileInfo(ostatni).fileName()));
    minuty(7);
    EXPECT_EQ(wpisy(), QStringList({"32|" + NieMail + QString::fromUtf8("|do 2 odbiorców - zaniechane"),
                                    "33|" + NieSMS + QString::fromUtf8("|do 2 odbiorców - zaniechane")}));
}

// The e-mail sender out of service: the waiting e-mails' entry says they are not being sent while it
// lasts, and "ponawiane" again once it runs.
TEST_F(NadzorDoreczenTest, NadawcaNieDzialaWpisMowiNiewysylane) {
    bool nieDziala = true;
    nadzor.nadawcaNieDziala = [&] { return nieDziala; };
    zadanie("kierownik@chlodnia.test");
    minuty(0);
    minuty(5);
    EXPECT_EQ(wpisy(), QStringList({"30|" + NieMail + QString::fromUtf8("|do 1 odbiorcy - niewysyłane")}));
    nieDziala = false;
    minuty(5.1);
    EXPECT_EQ(wpisy(), QStringList({"30|" + NieMail + "|do 1 odbiorcy - ponawiane"}));
}

// The queue's file: every field of an order back as written, the numbers going on, and a file that
// cannot be read left alone.
TEST_F(NadzorDoreczenTest, PlikKolejkiZachowujeRozkazyWCalosci) {
    RozkazSMS r;
    r.telefon = "+48 600 100 200";
    r.tresc = QString::fromUtf8("ALARM!!! Komora ł");
    r.temat = "Komora l2+0+0+0";
    r.a1 = 2, r.a2 = 4, r.drz = 5, r.tr = 6, r.pre1 = 1, r.pre2 = 2, r.a3 = 1, r.a4 = 2;
    r.nr_czuj = 7;
    r.etap = 3;
    r.starty = {{2, QDateTime(QDate(2026, 10, 25), QTime(2, 30, 0, 125))}, {5, T0}};
    kolejka.dopisz(r);
    kolejka.dopisz(r);
    kolejka.usun(1);
    KolejkaSMS k;
    ASSERT_TRUE(k.powiazZPlikiem(folder.plik("KolejkaSMS.json")));
    ASSERT_EQ(k.rozkazy().size(), 1u);
    const RozkazSMS& w = k.rozkazy().front();
    EXPECT_EQ(w.numer, 2);
    EXPECT_EQ(w.telefon, r.telefon);
    EXPECT_EQ(w.tresc, r.tresc);
    EXPECT_EQ(w.temat, r.temat);
    EXPECT_EQ(std::vector<int>({w.a1, w.a2, w.drz, w.tr, w.pre1, w.pre2, w.a3, w.a4, w.nr_czuj, w.etap}),
              std::vector<int>({2, 4, 5, 6, 1, 2, 1, 2, 7, 3}));
    ASSERT_EQ(w.starty.size(), 2u);
    EXPECT_EQ(w.starty.at(2).toString("yyyy-MM-dd hh:mm:ss.zzz"), "2026-10-25 02:30:00.125");
    EXPECT_EQ(w.starty.at(5), T0);
    EXPECT_EQ(w.dodano, T0);
    EXPECT_TRUE(k.jest(r.temat, r.telefon, r.starty));
    EXPECT_FALSE(k.jest(r.temat, r.telefon, {{2, T0}}));
    EXPECT_EQ(k.dopisz(r), 3);

    QFile zly(folder.plik("Zepsuta.json"));
    ASSERT_TRUE(zly.open(QIODevice::WriteOnly));
    zly.write("{ niedokonczony");
    zly.close();
    // A damaged file is never written over: it is set aside with its bytes, and a new queue takes
    // its place.
    KolejkaSMS z;
    EXPECT_FALSE(z.powiazZPlikiem(zly.fileName()));
    z.dopisz(r);
    QFile odlozony(zly.fileName() + ".uszkodzony-20260302-080000");
    ASSERT_TRUE(odlozony.open(QIODevice::ReadOnly));
    EXPECT_EQ(odlozony.readAll(), "{ niedokonczony");
    KolejkaSMS nowa;
    EXPECT_TRUE(nowa.powiazZPlikiem(zly.fileName()));
    EXPECT_EQ(nowa.rozkazy().size(), 1u);
}
}  // namespace
