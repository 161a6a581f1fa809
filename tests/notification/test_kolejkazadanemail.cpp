// The way of the program's e-mail tasks into the sender's folder: a task whose file cannot be written
// is kept in memory and counts as handed over, later tasks wait behind it, and all are written in
// writing order once a write works again, at the retry or at the next task. The failure gives one
// system log line at each end and one panel entry while it lasts, whatever the number of retries; the
// delivery watch counts the kept tasks as waiting from when they were handed over, also once written.
// The folder is made unwritable by a file in its place, and on a real full file system.

#include "aplikacja_testowa.h"
#include "awariazapisu.h"
#include "kodowanie.h"
#include "kolejkasms.h"
#include "kolejkazadanemail.h"
#include "nadzordoreczen.h"
#include "pelnydysk.h"
#include "sygnalizacjaalarmow.h"
#include "tymczasowyfolder.h"
#include "wspolne.h"
#include "zadaniafolderu.h"
#include "zadanieemail.h"
#include "zegar.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace {
const QDateTime T0(QDate(2026, 3, 2), QTime(8, 0, 0));

QStringList liniePliku(const QString& sciezka) {
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Kodowanie::zPliku(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The task files of a folder in the order the sender takes them (their stamps), as "to | subject".
QStringList zadaniaPoKolei(const QString& folder) { return zadaniafolderu::PoKolei(folder); }

class KolejkaZadanEmailTest : public ::testing::Test {
protected:
    void SetUp() override {
        Zegar::ustaw(T0);
        konto.SerwerPoczty = QStringLiteral("127.0.0.1");
        maile.ustawPanel(&panel);
        nadzor.ustawMaile(&maile);
    }
    void TearDown() override { Zegar::systemowy(); }

    // The sender's folder cannot be made: a file stands in its place (or no longer does).
    void zablokuj(bool tak) {
        // The tasks written before wait aside meanwhile.
        const QString s = folder.plik(QStringLiteral("EMAIL_SENDER"));
        const QString obok = folder.plik(QStringLiteral("EMAIL_SENDER.obok"));
        if (tak) {
            ASSERT_TRUE(!QFileInfo::exists(s) || QDir().rename(s, obok));
            QFile f(s);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QFile::remove(s));
            ASSERT_TRUE(!QFileInfo::exists(obok) || QDir().rename(obok, s));
        }
    }
    WynikPrzekazania przekaz(const QString& adres, const QString& temat) {
        const QStringList t{temat};
        return maile.przekaz(konto, adres, temat, &t, [](const QString& tekst, const QString& separator) {
            try {
                LogEmail(LiniaLogu(tekst, separator));
            } catch (const std::exception&) {
            }
        });
    }
    QStringList zadania() const { return zadaniaPoKolei(folder.plik(QStringLiteral("EMAIL_SENDER"))); }
    QStringList wstrzymane() const {
        QStringList w;
        for (const KolejkaZadanEmail::Zadanie& z : maile.wstrzymane()) w << z.adresat + QStringLiteral(" | ") + z.temat;
        return w;
    }
    QStringList logSystemu() const { return liniePliku(folder.plik(QStringLiteral("RaportSystem.txt"))); }
    QStringList logEmail() const { return liniePliku(folder.plik(QStringLiteral("RaportEMAIL.txt"))); }
    // The panel's entries as "type|first line|second line".
    QStringList wpisy() const {
        QStringList w;
        for (const WpisPowiadomienia& e : panel.wpisy())
            w << QStringLiteral("%1|%2|%3").arg(e.typ_alarmu).arg(e.komunikat1, e.komunikat2);
        return w;
    }
    void minuty(double m) { Zegar::ustaw(T0.addMSecs(qint64(m * 60000))); }

    TymczasowyFolder folder;
    KontoPoczty konto;
    SygnalizacjaAlarmow panel;
    KolejkaSMS kolejka;
    KolejkaZadanEmail maile;
    NadzorDoreczen nadzor{kolejka, panel};
};

const QString Wpis = QString::fromUtf8("Nie zapisano powiadomień e-mail");

// How a write works again: the program's retry, or the next task handed over (which then goes last).
struct Powrot {
    const char* nazwa;
    bool nowymZadaniem;
};

void PrintTo(const Powrot& p, std::ostream* os) { *os << p.nazwa; }

class PowrotZapisu : public KolejkaZadanEmailTest, public ::testing::WithParamInterface<Powrot> {};

TEST_P(PowrotZapisu, WstrzymaneIPozniejszeZapisaneWKolejnosciZJednaLiniaNaKazdymKoncu) {
    przekaz("jan@chlodnia.test", "przed awaria");
    zablokuj(true);
    minuty(1);
    EXPECT_EQ(przekaz("ewa@chlodnia.test", "alarm"), WynikPrzekazania::Wstrzymane);
    minuty(2);
    EXPECT_EQ(przekaz("jan@chlodnia.test", "poziom"), WynikPrzekazania::Wstrzymane);
    EXPECT_EQ(przekaz("ewa@chlodnia.test", "koniec"), WynikPrzekazania::Wstrzymane);
    EXPECT_EQ(wstrzymane(), QStringList({"ewa@chlodnia.test | alarm", "jan@chlodnia.test | poziom",
                                         "ewa@chlodnia.test | koniec"}));
    // Retries every few seconds for ten minutes, all failing: nothing more is said anywhere.
    for (int s = 125; s < 725; s += 5) {
        minuty(s / 60.0);
        maile.ponow();
    }
    ASSERT_EQ(logSystemu().size(), 1) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(logSystemu()[0].startsWith("2026-03-02 08:01:00: Zadania e-mail: nie zapisano zadania do ewa@chlodnia.test"))
        << logSystemu()[0].toStdString();
    EXPECT_TRUE(logSystemu()[0].contains(QString::fromUtf8("czekają w pamięci"))) << logSystemu()[0].toStdString();
    ASSERT_EQ(wpisy().size(), 1);
    EXPECT_TRUE(wpisy()[0].startsWith(QStringLiteral("%1|%2|").arg(WpisyAwarii::ZapisZadanEmail).arg(Wpis) +
                                      QString::fromUtf8("w pamięci: 3, zamknięcie programu je utraci; ")))
        << wpisy()[0].toStdString();
    EXPECT_FALSE(panel.wpisy()[0].doPotwierdzenia);
    // One line pair per task: the first written, three kept.
    EXPECT_EQ(logEmail().filter(": OK ").size(), 1);
    EXPECT_EQ(logEmail().filter(": ERROR ").size(), 3);
    EXPECT_EQ(logEmail().filter(QString::fromUtf8("czeka w pamięci")).size(), 3);
    EXPECT_EQ(zadania(), QStringList());

    zablokuj(false);
    minuty(15);
    const Powrot p = GetParam();
    if (p.nowymZadaniem)
        EXPECT_EQ(przekaz("jan@chlodnia.test", "po awarii"), WynikPrzekazania::Zapisane);
    else
        maile.ponow();
    QStringList oczekiwane{"jan@chlodnia.test | przed awaria", "ewa@chlodnia.test | alarm",
                           "jan@chlodnia.test | poziom", "ewa@chlodnia.test | koniec"};
    if (p.nowymZadaniem) oczekiwane << "jan@chlodnia.test | po awarii";
    EXPECT_EQ(zadania(), oczekiwane);
    EXPECT_TRUE(wstrzymane().isEmpty());
    EXPECT_TRUE(wpisy().isEmpty()) << wpisy().join('\n').toStdString();
    ASSERT_EQ(logSystemu().size(), 2) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(logSystemu()[1].startsWith(QString::fromUtf8("2026-03-02 08:15:00: Zadania e-mail: zapis w folderze ")))
        << logSystemu()[1].toStdString();
    EXPECT_TRUE(logSystemu()[1].endsWith(QString::fromUtf8("znów możliwy po 14 min 0 s, zapisano 3 wiadomości z pamięci")))
        << logSystemu()[1].toStdString();
    // The kept ones get their lines when written, before the new task's.
    const QStringList e = logEmail();
    EXPECT_EQ(e.filter(": OK ").size(), p.nowymZadaniem ? 5 : 4);
    const QStringList poPowrocie = e.filter("2026-03-02 08:15:00");
    ASSERT_GE(poPowrocie.size(), 6);
    EXPECT_TRUE(poPowrocie[0].endsWith(": -> ewa@chlodnia.test")) << poPowrocie[0].toStdString();
    EXPECT_TRUE(poPowrocie[2].endsWith(": -> jan@chlodnia.test"));
    EXPECT_TRUE(poPowrocie[4].endsWith(": -> ewa@chlodnia.test"));
    maile.ponow();
    EXPECT_EQ(logSystemu().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Zapisy, PowrotZapisu,
                         ::testing::Values(Powrot{"ponowienie", false}, Powrot{"nowe_zadanie", true}),
                         [](const auto& i) { return std::string(i.param.nazwa); });

// A task that can never be written (a port setting that is no number) is refused, not kept: it holds
// nobody up.
TEST_F(KolejkaZadanEmailTest, ZadanieBezPoprawnegoPortuOdrzuconeINieWstrzymujeInnych) {
    konto.PortPoczty = QStringLiteral("dwadziescia piec");
    QString blad;
    const QStringList t{"x"};
    EXPECT_EQ(maile.przekaz(konto, "jan@chlodnia.test", "zly port", &t, {}, &blad), WynikPrzekazania::Odrzucone);
    EXPECT_EQ(blad, "niepoprawny port poczty");
    EXPECT_FALSE(maile.trwa());
    EXPECT_TRUE(wpisy().isEmpty());
    konto.PortPoczty = QStringLiteral("25");
    EXPECT_EQ(przekaz("ewa@chlodnia.test", "dobry"), WynikPrzekazania::Zapisane);
    EXPECT_EQ(zadania(), QStringList({"ewa@chlodnia.test | dobry"}));
    EXPECT_TRUE(logSystemu().isEmpty());
}

// The watch counts the kept tasks as waiting from the moment they were handed over: after five minutes
// in the panel with their distinct recipients and one log line each; written later, the files keep
// that age and are not said again; sent, the entry goes.
TEST_F(KolejkaZadanEmailTest, NadzorLiczyWstrzymaneOdPrzekazania) {
    zablokuj(true);
    przekaz("jan@chlodnia.test", "alarm");
    minuty(1);
    przekaz("ewa@chlodnia.test", "alarm");
    przekaz("Jan@Chlodnia.test", "poziom");
    minuty(4.9);
    nadzor.sprawdz();
    const QString czeka = QStringLiteral("%1|").arg(NadzorDoreczen::TypMailCzeka) +
                          QString::fromUtf8("Nie wysłano powiadomienia e-mail|");
    EXPECT_EQ(wpisy().filter(czeka).size(), 0);
    minuty(5);
    nadzor.sprawdz();
    EXPECT_EQ(wpisy().filter(czeka), QStringList({czeka + "do 1 odbiorcy - ponawiane"}));
    minuty(6);
    nadzor.sprawdz();
    nadzor.sprawdz();
    EXPECT_EQ(wpisy().filter(czeka), QStringList({czeka + QString::fromUtf8("do 2 odbiorców - ponawiane")}));
    const QStringList powiedziane = logSystemu().filter(QString::fromUtf8("Nie wysłano powiadomienia e-mail"));
    ASSERT_EQ(powiedziane.size(), 3) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(powiedziane[0].contains(QString::fromUtf8("do jan@chlodnia.test w ciągu 5 minut (plik zadania "
                                                          "niezapisany, czeka w pamięci)")))
        << powiedziane[0].toStdString();

    // Written at 8:07 (the program's retry before the watch's look): still waiting, nothing said again.
    zablokuj(false);
    minuty(7);
    maile.ponow();
    nadzor.sprawdz();
    EXPECT_EQ(zadania().size(), 3);
    EXPECT_EQ(wpisy(), QStringList({czeka + QString::fromUtf8("do 2 odbiorców - ponawiane")}));
    EXPECT_EQ(logSystemu().filter(QString::fromUtf8("Nie wysłano powiadomienia e-mail")).size(), 3);

    // A task written at once later waits its own five minutes.
    przekaz("ola@chlodnia.test", "status");
    minuty(11.9);
    nadzor.sprawdz();
    EXPECT_EQ(wpisy(), QStringList({czeka + QString::fromUtf8("do 2 odbiorców - ponawiane")}));

    // Sent: the entry goes.
    for (const QString& n : QDir(folder.plik("EMAIL_SENDER")).entryList({"*.emt"}, QDir::Files))
        QFile::remove(folder.plik("EMAIL_SENDER/" + n));
    nadzor.sprawdz();
    EXPECT_TRUE(wpisy().isEmpty()) << wpisy().join('\n').toStdString();
}

// The close: a last try writes what it can; what still cannot be written is said, task by task, and
// the entry goes with the panel's owner.
TEST_F(KolejkaZadanEmailTest, ZamkniecieMowiOUtraconych) {
    zablokuj(true);
    przekaz("jan@chlodnia.test", "alarm");
    przekaz("ewa@chlodnia.test", "koniec");
    minuty(3);
    maile.zamknij();
    const QStringList l = logSystemu();
    ASSERT_EQ(l.size(), 3) << l.join('\n').toStdString();
    EXPECT_TRUE(l[1].startsWith(QString::fromUtf8("2026-03-02 08:03:00: Zadania e-mail: zamknięcie programu, utracona "
                                                  "niezapisana wiadomość do jan@chlodnia.test \"alarm\" przekazana "
                                                  "2026-03-02 08:00:00 (")))
        << l[1].toStdString();
    EXPECT_TRUE(l[2].contains("ewa@chlodnia.test \"koniec\""));
    EXPECT_FALSE(maile.trwa());
    EXPECT_TRUE(wpisy().isEmpty());

    // Written at the close when it can be.
    przekaz("ola@chlodnia.test", "alarm");
    zablokuj(false);
    maile.zamknij();
    EXPECT_EQ(zadania(), QStringList({"ola@chlodnia.test | alarm"}));
}

// An alarm notice kept in memory is confirmed when its file is written, once, and a close that loses it
// names it as to be sent again after the start when the next start would offer it. When the
// confirmations can no longer be stored (the database closed), the close's last try writes the tasks
// before the first alarm notice that the next start would offer again.
TEST_F(KolejkaZadanEmailTest, AlarmPotwierdzanyPrzyZapisieAZamkniecieGoNazywa) {
    int potwierdzenia = 0;
    const QStringList t{QStringLiteral("alarm")};
    const auto alarm = [&](const QString& adres, bool ponowi = true) {
        return maile.przekaz(konto, adres, QStringLiteral("alarm"), &t, {}, nullptr, [&] { ++potwierdzenia; },
                             [ponowi] { return ponowi; });
    };
    zablokuj(true);
    EXPECT_EQ(alarm("jan@chlodnia.test"), WynikPrzekazania::Wstrzymane);
    zablokuj(false);
    maile.ponow();
    EXPECT_EQ(potwierdzenia, 1);
    maile.ponow();
    EXPECT_EQ(potwierdzenia, 1);
    // Written at once: the caller confirms it, the queue does not.
    EXPECT_EQ(alarm("ola@chlodnia.test"), WynikPrzekazania::Zapisane);
    EXPECT_EQ(potwierdzenia, 1);

    zablokuj(true);
    przekaz("ewa@chlodnia.test", "status");
    alarm("ola@chlodnia.test", false);  // its alarm has ended: nothing offers it again
    alarm("jan@chlodnia.test");
    przekaz("ewa@chlodnia.test", "koniec");
    zablokuj(false);
    bool baza = false;
    maile.potwierdzeniaMozliwe = [&] { return baza; };
    maile.zamknij();
    EXPECT_EQ(potwierdzenia, 2);
    EXPECT_TRUE(zadania().contains("ewa@chlodnia.test | status"));
    EXPECT_EQ(zadania().count("ola@chlodnia.test | alarm"), 2);
    EXPECT_FALSE(zadania().contains("ewa@chlodnia.test | koniec"));
    const QStringList l = logSystemu().filter(QString::fromUtf8("zamknięcie programu"));
    ASSERT_EQ(l.size(), 2) << logSystemu().join('\n').toStdString();
    EXPECT_TRUE(l[0].contains(QString::fromUtf8("jan@chlodnia.test \"alarm\"")));
    EXPECT_TRUE(l[0].endsWith(QString::fromUtf8("; zostanie wysłana ponownie po starcie programu")))
        << l[0].toStdString();
    EXPECT_TRUE(l[1].contains("ewa@chlodnia.test \"koniec\""));
    EXPECT_FALSE(l[1].contains(QString::fromUtf8("ponownie")));
}

// A real full file system (a small tmpfs in a namespace of its own): the tasks are kept, nothing half
// written is left, and once space returns all are written in order.
TEST_F(KolejkaZadanEmailTest, PelnyDyskWstrzymujeIPoZwolnieniuZapisujeWKolejnosci) {
    const QString brak = PelnyDysk::niedostepny();
    if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
    ASSERT_TRUE(QDir().mkpath(folder.plik("EMAIL_SENDER")));
    const int wynik = PelnyDysk::wDziecku(folder.sciezka(), 256 * 1024, [&] {
        PelnyDysk::zapelnij(folder.sciezka());
        int kod = 0;
        for (const char* temat : {"alarm", "poziom", "status", "koniec"})
            if (przekaz("jan@chlodnia.test", temat) != WynikPrzekazania::Wstrzymane) kod |= 1;
        maile.ponow();
        if (maile.wstrzymane().size() != 4) kod |= 2;
        if (!QDir(folder.plik("EMAIL_SENDER")).entryList(QDir::Files | QDir::Hidden).isEmpty()) kod |= 4;
        QFile::remove(folder.plik(PelnyDysk::kPlikZapelnienia));
        maile.ponow();
        if (maile.trwa() || !panel.wpisy().isEmpty()) kod |= 8;
        // In writing order by their stamps (the copy back gives the files new times).
        if (zadania() != QStringList({"jan@chlodnia.test | alarm", "jan@chlodnia.test | poziom",
                                      "jan@chlodnia.test | status", "jan@chlodnia.test | koniec"}))
            kod |= 16;
        return kod;
    });
    ASSERT_NE(wynik, -1) << "the child could not mount its tmpfs";
    EXPECT_EQ(wynik, 0);
    EXPECT_EQ(zadania().size(), 4);
    for (const QString& n : QDir(folder.plik("EMAIL_SENDER")).entryList(QDir::Files | QDir::Hidden))
        EXPECT_TRUE(n.endsWith(".emt")) << n.toStdString();
}

}  // namespace
