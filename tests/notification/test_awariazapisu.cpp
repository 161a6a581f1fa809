// The writes of the running program that nobody waits for (the status bookkeeping in Kerrowin.ini, the
// SMS queue, the panel's acknowledgements): a failure leaves the file as it was, keeps the work in
// memory, gives one system log line at the first failure and one at the recovery, and one panel entry
// while it lasts, however often the writer tries. On a real full file system (a small tmpfs in a user
// and mount namespace) the settings keep alarm e-mail and SMS on and the queue keeps every order over
// a restart. A queue file that is no queue is set aside, said once, and a new queue keeps the orders
// queued after it; one that cannot be read is left in place until it can.

#include "aplikacja_testowa.h"
#include "awariazapisu.h"
#include "dmbazy.h"
#include "kodowanie.h"
#include "kolejkasms.h"
#include "nadawcazadan.h"
#include "nadzordoreczen.h"
#include "pelnydysk.h"
#include "plikini.h"
#include "plikiodlozone.h"
#include "statussystemu.h"
#include "sygnalizacjaalarmow.h"
#include "tymczasowyfolder.h"
#include "zapiscalegopliku.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(13, 0, 0));

QStringList liniePliku(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray bajty(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Kerrowin.ini as a close leaves it (the keys the status and the alarms depend on among the others).
QByteArray kerrowin() {
    QStringList l{"[Parametry]"};
    for (int i = 0; i < 40; ++i) l << QStringLiteral("Klucz%1=wartosc ustawienia %1").arg(i);
    l << "WysylacPocztaAlarmy=1" << "WysylacGSM=1" << "SerwerPoczty=poczta.chlodnia.test" << "TrybPracy=1"
      << "LastPingDayGSM=2" << "LastPingHourGSM=12" << "GSMPingujDzialanie=1";
    return Kodowanie::naCp1250(l.join("\r\n") + "\r\n");
}

class AwariaZapisuTest : public ::testing::Test {
public:
    void SetUp() override {
        Zegar::ustaw(T0);
        ASSERT_TRUE(QDir().mkpath(FolderNieudanych(folder.plik("EMAIL_SENDER"))));
        zapiszPlik("Kerrowin.ini", kerrowin());
        zapiszPlik("SMSn.txt", "600100200\r\n");
        ASSERT_TRUE(kolejka.powiazZPlikiem(folder.plik("KolejkaSMS.json")));
        kolejka.ustawPanel(&panel);
        status.pauzaMs = 0;
        status.ustawPanel(&panel);
        status.ustawienia.WysylacGSM = true;
        status.ustawienia.GSMPingujDzialanie = true;
    }
    void TearDown() override {
        ZapisCalegoPliku::ustawAwarie({});
        Zegar::systemowy();
    }
    void zapiszPlik(const QString& nazwa, const QByteArray& tresc) {
        QFile f(folder.plik(nazwa));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
    }
    // The panel's entries as "type|first line|second line".
    QStringList wpisy() const {
        QStringList w;
        for (const WpisPowiadomienia& e : panel.wpisy())
            w << QString("%1|%2|%3").arg(e.typ_alarmu).arg(e.komunikat1, e.komunikat2);
        return w;
    }
    QStringList log() const { return liniePliku(folder.plik("RaportSystem.txt")); }
    // One tick of the status at this moment.
    void tik(const QDateTime& t) {
        Zegar::ustaw(t);
        status.WysylajMaileStatus();
        status.WysylajGSMStatus();
    }
    // A new queue on the same file, as at the next start.
    std::vector<QString> poRestarcie() {
        KolejkaSMS k;
        k.powiazZPlikiem(folder.plik("KolejkaSMS.json"));
        std::vector<QString> w;
        for (const RozkazSMS& r : k.rozkazy()) w.push_back(r.telefon);
        return w;
    }
    RozkazSMS rozkaz(const QString& telefon) {
        RozkazSMS r;
        r.telefon = telefon;
        r.tresc = r.temat = "ALARM " + telefon;
        return r;
    }

    TymczasowyFolder folder;
    KolejkaSMS kolejka;
    SygnalizacjaAlarmow panel;
    NadzorDoreczen nadzor{kolejka, panel};
    TDMbazy dm;
    KolejkaZadanEmail maile;
    StatusSystemu status{dm, kolejka, maile};
};

// ---- one line at each end and one panel entry, whichever writer ----

struct Pisarz {
    const char* nazwa;
    const char* plik;  // the file, in the program folder
    int typ;           // its panel entry
    const char* zrodlo;
    // One write of the writer; minuty: the program's clock, in minutes after T0.
    void (*zapisz)(AwariaZapisuTest&, int minuty);
};

class PisarzeNienadzorowani : public AwariaZapisuTest, public ::testing::WithParamInterface<Pisarz> {
};

TEST_P(PisarzeNienadzorowani, JednaLiniaNaPoczatkuIKoncuJedenWpisGdyTrwa) {
    const Pisarz p = GetParam();
    int prob = 0;
    ZapisCalegoPliku::ustawAwarie([&](ZapisCalegoPliku::Krok k, const QString& s) {
        if (s != folder.plik(p.plik)) return 0;
        if (k == ZapisCalegoPliku::Krok::Otwarcie) ++prob;
        return k == ZapisCalegoPliku::Krok::Synchronizacja ? ENOSPC : 0;
    });
    const QByteArray przed = bajty(folder.plik(p.plik));
    // Ten writes over an hour and a half, every one failing.
    for (int m = 0; m < 100; m += 10) p.zapisz(*this, m);
    EXPECT_GE(prob, 2);
    EXPECT_EQ(bajty(folder.plik(p.plik)), przed);
    const QString tekstBledu = QString::fromLocal8Bit(std::strerror(ENOSPC));
    ASSERT_EQ(wpisy().size(), 1) << wpisy().join('\n').toStdString();
    EXPECT_EQ(wpisy()[0], QStringLiteral("%1|Nie zapisano pliku %2|zapis na dysk: %3").arg(p.typ).arg(QFileInfo(p.plik).fileName(), tekstBledu));
    EXPECT_FALSE(panel.wpisy()[0].doPotwierdzenia);
    QStringList l = log();
    ASSERT_EQ(l.size(), 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("2026-03-02 13:00:00: %1: nie zapisano pliku %2 (").arg(p.zrodlo, folder.plik(p.plik))))
        << l[0].toStdString();
    EXPECT_TRUE(l[0].contains(tekstBledu));

    // Space again: the next write goes through, the entry goes, one line says for how long.
    ZapisCalegoPliku::ustawAwarie({});
    p.zapisz(*this, 130);
    EXPECT_TRUE(wpisy().isEmpty()) << wpisy().join('\n').toStdString();
    l = log();
    ASSERT_EQ(l.size(), 2) << l.join('\n').toStdString();
    EXPECT_EQ(l[1], QStringLiteral("2026-03-02 15:10:00: %1: plik %2 znów zapisywany, po 2 h 10 min")
                        .arg(p.zrodlo, folder.plik(p.plik)));
    p.zapisz(*this, 140);
    EXPECT_EQ(log().size(), 2);
}

void ZapisKolejki(AwariaZapisuTest& t, int m) {
    Zegar::ustaw(T0.addSecs(m * 60));
    t.kolejka.dopisz(RozkazSMS{});
}
void ZapisPotwierdzen(AwariaZapisuTest& t, int m) {
    Zegar::ustaw(T0.addSecs(m * 60));
    t.nadzor.potwierdz(NadzorDoreczen::TypMailPorzucony);
}
void ZapisStatusu(AwariaZapisuTest& t, int m) {
    // Every second of a minute: the status is due once an hour.
    for (int s = 0; s < 60; ++s) {
        Zegar::ustaw(T0.addSecs(m * 60 + s));
        t.status.WysylajGSMStatus();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pisarze, PisarzeNienadzorowani,
    ::testing::Values(Pisarz{"kolejka_sms", "KolejkaSMS.json", WpisyAwarii::ZapisKolejkiSMS, "Kolejka SMS", ZapisKolejki},
                      Pisarz{"potwierdzenia", "EMAIL_SENDER/nieudane/.potwierdzone", WpisyAwarii::ZapisPotwierdzen,
                             "Potwierdzenia powiadomień", ZapisPotwierdzen},
                      Pisarz{"status", "Kerrowin.ini", WpisyAwarii::ZapisStatusu, "Status systemu", ZapisStatusu}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// A failure while the panel does not exist yet shows when it comes.
TEST_F(AwariaZapisuTest, AwariaSprzedPaneluPokazanaGdyPanelPrzyjdzie) {
    ZapisCalegoPliku::ustawAwarie([](ZapisCalegoPliku::Krok k, const QString&) {
        return k == ZapisCalegoPliku::Krok::Zapis ? ENOSPC : 0;
    });
    KolejkaSMS k;
    ASSERT_TRUE(k.powiazZPlikiem(folder.plik("KolejkaSMS.json")));
    k.dopisz(rozkaz("600100200"));
    EXPECT_TRUE(k.zaleglyZapis());
    SygnalizacjaAlarmow p;
    k.ustawPanel(&p);
    ASSERT_EQ(p.wpisy().size(), 1);
    EXPECT_EQ(p.wpisy()[0].typ_alarmu, WpisyAwarii::ZapisKolejkiSMS);
}

// ---- a real full disk ----

// The hourly status at 13:00 on a disk full since 12:59: Kerrowin.ini keeps every key, the status goes
// out once (not at every one-second tick), the bookkeeping file is tried once a minute, and the panel
// says so until space returns; the next start reads alarm e-mail and SMS still on.
TEST_F(AwariaZapisuTest, StatusNaPelnymDyskuZostawiaKerrowinCalyIWysylaRaz) {
    const QString brak = PelnyDysk::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    const QByteArray przed = bajty(folder.plik("Kerrowin.ini"));
    const int wynik = PelnyDysk::wDziecku(folder.sciezka(), 256 * 1024, [&] {
        int prob = 0;
        ZapisCalegoPliku::ustawAwarie([&](ZapisCalegoPliku::Krok k, const QString& s) {
            if (k == ZapisCalegoPliku::Krok::Otwarcie && s.endsWith("Kerrowin.ini")) ++prob;
            return 0;
        });
        PelnyDysk::zapelnij(folder.sciezka());
        int kod = 0;
        const QDateTime trzynasta(QDate(2026, 3, 2), QTime(13, 0, 0));
        for (int s = -60; s < 600; ++s) tik(trzynasta.addSecs(s));
        if (kolejka.rozkazy().size() != 1) kod |= 1;                       // sent once
        if (prob < 1 || prob > 11) kod |= 2;                               // tried once a minute
        if (bajty(folder.plik("Kerrowin.ini")) != przed) kod |= 4;         // left whole
        if (wpisy().size() != 2) kod |= 8;                                 // the queue's and the status's
        QFile::remove(folder.plik(PelnyDysk::kPlikZapelnienia));
        for (int s = 600; s < 661; ++s) {
            tik(trzynasta.addSecs(s));
            // The program's supervisor retries the queue's file (PowiadomieniaOkna).
            if (kolejka.zaleglyZapis()) kolejka.zachowaj();
        }
        if (!wpisy().isEmpty()) kod |= 16;
        if (kolejka.rozkazy().size() != 1) kod |= 32;
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not mount its tmpfs";
    EXPECT_EQ(wynik, 0);
    const PlikIni ini(folder.plik("Kerrowin.ini"));
    EXPECT_TRUE(ini.czytajPrzelacznik("Parametry", "WysylacPocztaAlarmy", false));
    EXPECT_TRUE(ini.czytajPrzelacznik("Parametry", "WysylacGSM", false));
    EXPECT_EQ(ini.czytajTekst("Parametry", "SerwerPoczty", ""), "poczta.chlodnia.test");
    EXPECT_EQ(ini.czytajInt("Parametry", "LastPingHourGSM", 0), 13);
    EXPECT_EQ(ini.klucze("Parametry").size(), 47);
    // The status SMS went to the queue's file once space returned.
    EXPECT_EQ(poRestarcie(), std::vector<QString>({"600100200"}));
    // The failure's first line could not be written on the full disk; its end is one line.
    EXPECT_EQ(log().filter("znów zapisywany").size(), 2) << log().join('\n').toStdString();
    EXPECT_LE(log().filter("nie zapisano pliku").size(), 2);
}

// Orders queued while the disk is full stay in memory, the file keeps the order stored before; once
// space returns the supervisor's retry writes the whole queue, and a restart finds every order.
TEST_F(AwariaZapisuTest, KolejkaNaPelnymDyskuZachowujeKazdyRozkaz) {
    const QString brak = PelnyDysk::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    kolejka.dopisz(rozkaz("600000001"));
    const QByteArray przed = bajty(folder.plik("KolejkaSMS.json"));
    const int wynik = PelnyDysk::wDziecku(folder.sciezka(), 256 * 1024, [&] {
        PelnyDysk::zapelnij(folder.sciezka());
        int kod = 0;
        kolejka.dopisz(rozkaz("600000002"));
        kolejka.dopisz(rozkaz("600000003"));
        if (bajty(folder.plik("KolejkaSMS.json")) != przed) kod |= 1;
        if (kolejka.rozkazy().size() != 3 || !kolejka.zaleglyZapis()) kod |= 2;
        if (wpisy().size() != 1) kod |= 4;
        kolejka.zachowaj();  // a retry on a disk still full
        if (bajty(folder.plik("KolejkaSMS.json")) != przed) kod |= 8;
        QFile::remove(folder.plik(PelnyDysk::kPlikZapelnienia));
        kolejka.zachowaj();
        if (kolejka.zaleglyZapis() || !wpisy().isEmpty()) kod |= 16;
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not mount its tmpfs";
    EXPECT_EQ(wynik, 0);
    EXPECT_EQ(poRestarcie(), std::vector<QString>({"600000001", "600000002", "600000003"}));
}

// ---- a damaged queue file ----

struct Uszkodzenie {
    const char* nazwa;
    QByteArray tresc;  // the file's bytes
};

class UszkodzonaKolejka : public AwariaZapisuTest, public ::testing::WithParamInterface<Uszkodzenie> {
};

TEST_P(UszkodzonaKolejka, OdlozonaPowiedzianaRazINowaKolejkaPrzetrwaRestart) {
    const Uszkodzenie u = GetParam();
    const QString plik = folder.plik("KolejkaSMS.json");
    QFile::remove(plik);
    zapiszPlik("KolejkaSMS.json", u.tresc);
    PlikiOdlozone::odbierz();
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(13, 5, 7)));
    KolejkaSMS k;
    EXPECT_FALSE(k.powiazZPlikiem(plik));
    const QString odlozony = plik + ".uszkodzony-20260302-130507";
    // Set aside as it was, nothing of it lost.
    EXPECT_EQ(bajty(odlozony), u.tresc);
    QStringList l = log();
    ASSERT_EQ(l.size(), 1) << l.join('\n').toStdString();
    EXPECT_TRUE(l[0].startsWith("2026-03-02 13:05:07: Plik " + plik + " uszkodzony (kolejka SMS: ")) << l[0].toStdString();
    EXPECT_TRUE(l[0].endsWith(QString::fromUtf8("odłożony jako KolejkaSMS.json.uszkodzony-20260302-130507, praca trwa bez niego")));

    // The panel says it until acknowledged.
    SygnalizacjaAlarmow p;
    p.potwierdzenie = [&p](int typ) { WpisyAwarii::Potwierdz(p, typ); };
    WpisyAwarii::PokazOdlozone(p);
    ASSERT_EQ(p.wpisy().size(), 1);
    EXPECT_EQ(p.wpisy()[0].komunikat1, "Uszkodzony plik KolejkaSMS.json");
    EXPECT_EQ(p.wpisy()[0].komunikat2, QString::fromUtf8("odłożony jako KolejkaSMS.json.uszkodzony-20260302-130507"));
    EXPECT_TRUE(p.wpisy()[0].doPotwierdzenia);
    p.PotwierdzWpis(0);
    EXPECT_TRUE(p.wpisy().empty());

    // Orders queued afterwards survive a restart, which says nothing more.
    k.dopisz(rozkaz("600000009"));
    EXPECT_EQ(poRestarcie(), std::vector<QString>({"600000009"}));
    EXPECT_EQ(log().size(), 1);
    SygnalizacjaAlarmow p2;
    WpisyAwarii::PokazOdlozone(p2);
    EXPECT_TRUE(p2.wpisy().empty());
}

INSTANTIATE_TEST_SUITE_P(Pliki, UszkodzonaKolejka,
                         ::testing::Values(Uszkodzenie{"obciety", QByteArray("{\"rozkazy\": [{\"numer\": 1, \"telefon\": \"6001")},
                                           Uszkodzenie{"pusty", QByteArray("")},
                                           Uszkodzenie{"smieci", QByteArray("\x00\x01\xff garbage \x1a", 14)},
                                           Uszkodzenie{"same_zera", QByteArray(4096, '\0')}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

// A queue file that could not be read at the start (a folder in its place) is left there, its entry
// shown while it lasts; when it can be read at last and turns out to be no queue, it is set aside
// then, and the queue of this run is written in its place.
TEST_F(AwariaZapisuTest, NieczytelnaKolejkaUszkodzonaGdyDaSieJaOdczytacOdlozona) {
    const QString plik = folder.plik("KolejkaSMS.json");
    QFile::remove(plik);
    ASSERT_TRUE(QDir().mkpath(plik + "/stare"));
    PlikiOdlozone::odbierz();
    KolejkaSMS k;
    EXPECT_FALSE(k.powiazZPlikiem(plik));
    k.ustawPanel(&panel);
    EXPECT_TRUE(QFileInfo(plik + "/stare").isDir());
    EXPECT_TRUE(PlikiOdlozone::odbierz().empty());
    ASSERT_EQ(wpisy().size(), 1);
    EXPECT_TRUE(wpisy()[0].startsWith(QString("%1|Nieczytelny plik KolejkaSMS.json|").arg(WpisyAwarii::ZapisKolejkiSMS)))
        << wpisy()[0].toStdString();
    k.dopisz(rozkaz("600000001"));
    EXPECT_TRUE(k.zaleglyZapis());
    EXPECT_TRUE(QFileInfo(plik + "/stare").isDir());

    ASSERT_TRUE(QDir(plik).removeRecursively());
    zapiszPlik("KolejkaSMS.json", QByteArray(300, '\0'));
    Zegar::ustaw(QDateTime(QDate(2026, 3, 2), QTime(13, 5, 7)));
    k.ponow();
    EXPECT_FALSE(k.zaleglyZapis());
    EXPECT_EQ(bajty(plik + ".uszkodzony-20260302-130507"), QByteArray(300, '\0'));
    EXPECT_EQ(poRestarcie(), std::vector<QString>({"600000001"}));
    ASSERT_EQ(wpisy().size(), 1);
    EXPECT_TRUE(wpisy()[0].contains("|Uszkodzony plik KolejkaSMS.json|")) << wpisy()[0].toStdString();
    EXPECT_EQ(log().filter("uszkodzony (kolejka SMS: ").size(), 1);
}

}  // namespace
