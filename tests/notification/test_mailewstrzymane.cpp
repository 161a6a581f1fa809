// Alarm e-mails held in memory on a full task folder are told when written, on the real engine and
// database with the task folder on a real full file system (a small tmpfs in a namespace of its own,
// kept by a holder process, reached through /proc). Held, they count as told for the run only: a
// restart that loses them (an orderly stop, or a loss without close) leaves the alarm untold in the
// row, and the restarted engine tells the general list and every due level once, then the end once;
// one written before the close is not told again; an alarm that ends while its notice is held gets its
// end notice behind it. The register holds one confirmed row per e-mail written.

#include "stanowiskopowiadomien.h"

#include "czekanie.h"
#include "pelnydysk.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {
enum class Przebieg { Zamkniecie, Utrata, ZapisPrzedZamknieciem };

class StanowiskoWstrzymanych : public StanowiskoPowiadomien {
protected:
    void SetUp() override {
        const QString brak = PelnyDysk::niedostepny();
        if (!brak.isEmpty()) GTEST_SKIP() << brak.toStdString();
        StanowiskoPowiadomien::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(zadania_.isValid());
        const PelnyDysk::Polecenie p = PelnyDysk::polecenie(
            zadania_.path(), 256 * 1024, QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("touch \"$0/.tmpfs\" && exec sleep 600"), zadania_.path()});
        trzymacz_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trzymacz_.start(p.program, p.argumenty);
        ASSERT_TRUE(trzymacz_.waitForStarted(10000));
        widok_ = PelnyDysk::widok(trzymacz_.processId(), zadania_.path());
        ASSERT_TRUE(czekajAz([&] { return QFileInfo::exists(widok_ + "/.tmpfs"); }, 30000));
        // The program's task folder is that file system.
        ASSERT_TRUE(QFile::link(widok_, sciezka("EMAIL_SENDER")));
        silnik->ustawienia.WysylacGSM = false;
        sql("update poziomy_alarmow set opoznienie = 0 where nr_poziomu = 0");
        sql("update poziomy_alarmow set opoznienie = 2 where nr_poziomu = 1");
        adres(1, 1, 0, "zero@x.test");
        adres(2, 1, 1, "jeden@x.test");
        plik("EmailA.txt", {"lista@x.test"});
        PelnyDysk::zapelnij(widok_);
    }
    void TearDown() override {
        if (trzymacz_.state() != QProcess::NotRunning) {
            trzymacz_.terminate();
            if (!trzymacz_.waitForFinished(30000)) trzymacz_.kill();
        }
        StanowiskoPowiadomien::TearDown();
    }
    void zwolnijMiejsce() { ASSERT_TRUE(QFile::remove(widok_ + "/" + PelnyDysk::kPlikZapelnienia)); }
    QStringList wstrzymane() const {
        QStringList w;
        for (const auto& z : silnik->maile.wstrzymane()) w << z.adresat + " | " + zadaniafolderu::RodzajTematu(z.temat);
        return w;
    }
    // Written task files as "to | kind", in the order the sender takes them; taken away.
    QStringList zapisane() {
        QStringList w;
        for (const auto& z : zadaniafolderu::Zadania(widok_, zadaniafolderu::Kolejnosc::Stempli, true))
            if (z.tresc) w << z.tresc->to + " | " + zadaniafolderu::RodzajTematu(z.tresc->subject);
        return w;
    }
    QStringList log() const {
        QFile f(sciezka("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()).split("\r\n", Qt::SkipEmptyParts)
                                           : QStringList();
    }
    int potwierdzonych() {
        return wiersze("select count(*) from rejestr_pow where typ_wpisu = 0 and status = 2").value(0).toInt();
    }

    QTemporaryDir zadania_;
    QProcess trzymacz_;
    QString widok_;
};

class MaileWstrzymane : public StanowiskoWstrzymanych, public ::testing::WithParamInterface<Przebieg> {};

TEST_P(MaileWstrzymane, PoRestarcieKazdyRazGdyZapisany) {
    const Przebieg przebieg = GetParam();
    // The alarm: the general list and level 0 at once, level 1 after its two minutes, all held.
    wywolaj(0, 2);
    wywolaj(1, 2);
    wywolaj(3, 2);
    EXPECT_EQ(wstrzymane(), QStringList({"lista@x.test | lista", "zero@x.test | poziom", "jeden@x.test | poziom"}));
    EXPECT_EQ(rejestr(), QStringList({"0/lista@x.test/0/0", "0/zero@x.test/0/0", "0/jeden@x.test/1/0"}));
    // Told for this run only: the row stores nobody.
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow"), QStringList({"2/-1/L"}));

    QStringList alarmy;
    if (przebieg == Przebieg::ZapisPrzedZamknieciem) {
        zwolnijMiejsce();
        silnik->maile.ponow();
        alarmy = zapisane();
        EXPECT_EQ(potwierdzonych(), 3);
        EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow"),
                  QStringList({"2/1/0-1,Lm"}));
    }
    if (przebieg != Przebieg::Utrata) {
        silnik->maile.zamknij();
        const QStringList utracone = log().filter(QString::fromUtf8("zostanie wysłana ponownie po starcie programu"));
        EXPECT_EQ(utracone.size(), przebieg == Przebieg::Zamkniecie ? 3 : 0) << log().join('\n').toStdString();
    }
    // The restart, space again, the alarm still on.
    nowySilnik();
    if (przebieg != Przebieg::ZapisPrzedZamknieciem) zwolnijMiejsce();
    wywolaj(4, 2);
    wywolaj(5, 2);
    alarmy += zapisane();
    alarmy.sort();
    EXPECT_EQ(alarmy, QStringList({"jeden@x.test | poziom", "lista@x.test | lista", "zero@x.test | poziom"}));
    EXPECT_EQ(potwierdzonych(), 3);
    wywolaj(6, 0);
    QStringList konce = zapisane();
    konce.sort();
    EXPECT_EQ(konce, QStringList({"jeden@x.test | koniec", "lista@x.test | koniec", "zero@x.test | koniec"}));
    EXPECT_EQ(potwierdzonych(), 3);
}

INSTANTIATE_TEST_SUITE_P(Restart, MaileWstrzymane,
                         ::testing::Values(Przebieg::Zamkniecie, Przebieg::Utrata, Przebieg::ZapisPrzedZamknieciem),
                         [](const auto& i) {
                             return std::string(i.param == Przebieg::Zamkniecie ? "zamkniecie"
                                                : i.param == Przebieg::Utrata ? "utrata_bez_zamkniecia"
                                                                              : "zapis_przed_zamknieciem");
                         });

// With the program running: an alarm that ends while its notice is held gets its end notice behind
// it; once space returns each goes once, in that order, and each alarm e-mail's confirmation follows
// its write as a register row alone, the alarm's row gone.
TEST_F(StanowiskoWstrzymanych, KoniecZaWstrzymanymAlarmem) {
    wywolaj(0, 2);
    wywolaj(1, 2);
    wywolaj(1.5, 0);
    EXPECT_EQ(wystapienia(), QStringList());
    EXPECT_EQ(wstrzymane(), QStringList({"lista@x.test | lista", "zero@x.test | poziom", "lista@x.test | koniec",
                                         "zero@x.test | koniec"}));
    EXPECT_EQ(potwierdzonych(), 0);
    zwolnijMiejsce();
    silnik->maile.ponow();
    EXPECT_EQ(zapisane(), QStringList({"lista@x.test | lista", "zero@x.test | poziom", "lista@x.test | koniec",
                                       "zero@x.test | koniec"}));
    EXPECT_EQ(rejestr(), QStringList({"0/lista@x.test/0/0", "0/zero@x.test/0/0", "0//0/2", "0//0/2"}));
    wywolaj(2, 0);
    EXPECT_EQ(zapisane(), QStringList());
}
// A level told by its SMS while its e-mail is held: the close names both held e-mails (the level's and
// the general list's) as to be sent again, and after the restart each goes once: the level's from the
// register (its row counts the level told, so the escalation would not offer it), the list's by the
// first notification. Nothing is offered twice at the next calls.
TEST_F(StanowiskoWstrzymanych, MailPoziomuPowiedzianegoSMSemPoStarcieRaz) {
    silnik->ustawienia.WysylacGSM = true;
    sql("update adresy_poziomy set numergsm = '500100300' where adresmail = 'zero@x.test'");
    wywolaj(0, 2);
    ASSERT_EQ(kolejka.rozkazy().size(), 1u);
    silnik->PotwierdzWyslanieSMSA(kolejka.rozkazy().front(), true);
    kolejka.wyczysc();
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow"), QStringList({"2/0/0,L"}));
    silnik->maile.zamknij();
    const QStringList utracone = log().filter(QString::fromUtf8("zamknięcie programu, utracona"));
    ASSERT_EQ(utracone.size(), 2) << log().join('\n').toStdString();
    EXPECT_TRUE(utracone[0].contains("lista@x.test") && utracone[0].contains("ponownie po starcie"))
        << utracone[0].toStdString();
    EXPECT_TRUE(utracone[1].contains("zero@x.test") && utracone[1].contains("ponownie po starcie"))
        << utracone[1].toStdString();
    nowySilnik();
    zwolnijMiejsce();
    wywolaj(1, 2);
    wywolaj(1.5, 2);
    EXPECT_EQ(zapisane(), QStringList({"zero@x.test | poziom", "lista@x.test | lista"}));
    EXPECT_TRUE(kolejka.rozkazy().empty());
    EXPECT_EQ(wiersze("select alarm, powiadomienie, powiadomione from wystapienia_alarmow"), QStringList({"2/0/0,Lm"}));
    // Restarted again, before level 1 is due: everything handed over is confirmed, nothing goes.
    nowySilnik();
    wywolaj(1.8, 2);
    EXPECT_EQ(zapisane(), QStringList());
    EXPECT_TRUE(kolejka.rozkazy().empty());
}
}  // namespace
