// The assembled program with a "naprawa.ini" it cannot read (a link to a share that is offline; the
// other kinds: tests/database/test_db_konserwacja.cpp), on a driven clock through a night, the day after and the next night, its scheduler
// ticking once an hour. The night's first check closes it for the optimisation without a box (any
// box fails the test through the box hook): what the close could not write goes to the system log.
// The program the repair program starts again, given the day of that optimisation, does not close
// again that night, starts the daily backup once, says the unreadable file once in the log and keeps
// a panel entry for it; the next night it closes once more. The file is left as it is.
#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
#include "konserwacja.h"
#include "kodowanie.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "sygnalizacjaalarmow.h"

#include <QSaveFile>

namespace {
const QDate Dzien(2026, 3, 20);

class NaprawaNieczytelna : public StanowiskoProgramu {
protected:
    void SetUp() override {
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini"))
                        .zapiszKlucze("Parametry", {{"TrybPracy", "1"}, {"PierwszyStartPoinstalacji", "0"}}));
        // An installed system: the start opens no installation wizard.
        {
            PolaczenieBazy b;
            b.otworz("embedded:" + plik("DATAnew.gdb"));
            ZapytanieBazy q(b.edycja(), "insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) "
                                        "values (1, 'C', 0, 0, 0)");
            q.wykonaj();
            b.edycja().commit();
        }
        // The repair program: notes how it was started.
        QSaveFile f(plik("mendwell"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } >> \"$0.log\"\n");
        ASSERT_TRUE(f.commit());
        ASSERT_TRUE(QFile::setPermissions(plik("mendwell"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFile::link(plik("offline/naprawa.ini"), plik("naprawa.ini")));
    }
    void TearDown() override {
        UstawKoniecProgramu(false);
        StanowiskoProgramu::TearDown();
    }

    TFMain& uruchom(const QDateTime& chwila, const QStringList& argumenty) {
        Zegar::ustaw(chwila);
        TFMain& o = zloz().okno();
        o.ParametryStartu = argumenty;
        o.Timer1Timer();
        o.TimerstartTimer();
        return o;
    }
    // One tick of the scheduler at the given moment; then the polling cycle it started ends.
    void tik(TFMain& o, const QDateTime& chwila) {
        Zegar::ustaw(chwila);
        o.ZegarglownyTimer();
        czekajAz([&] { return o.iloscwatkow == 0; }, CzasOdpowiedzi(30000));
    }
    QStringList mendwell() const {
        QFile f(plik("mendwell.log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList w;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (!l.isEmpty()) w << QString::fromUtf8(l);
        return w;
    }
    QString log() const {
        QFile f(plik("RaportSystem.txt"));
        return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
    }
};
}  // namespace

TEST_F(NaprawaNieczytelna, OneOptimisationANightWithoutABoxAndOneBackupADay) {
    const int D = Konserwacja::NumerDnia(QDateTime(Dzien, QTime(12, 0)));
    // Night: the first check closes the program for the optimisation.
    TFMain& o = uruchom(QDateTime(Dzien, QTime(0, 20)), {});
    ASSERT_FALSE(o.BazaNieOtwarta) << informacje.join('\n').toStdString();
    LicznikZamkniec koniec(o);
    tik(o, QDateTime(Dzien, QTime(0, 30)));
    ASSERT_TRUE(czekajAz([&] { return koniec.count() == 1; }, CzasOdpowiedzi(30000))) << log().toStdString();
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    EXPECT_TRUE(pytania.isEmpty()) << pytania.join('\n').toStdString();
    ASSERT_TRUE(czekajAz([&] { return !mendwell().isEmpty(); }, CzasOdpowiedzi(10000)));
    EXPECT_EQ(mendwell(), QStringList({"[O][" + QCoreApplication::applicationFilePath() + "]"}));
    const QString zamkniecie = log();
    EXPECT_TRUE(zamkniecie.contains("Koniec programu do optymalizacji bazy, komunikat: Nie udało się zapisać pliku " +
                                    plik("naprawa.ini")))
        << zamkniecie.toStdString();

    // The repair program starts it again with the night's day; checks every hour to the next night.
    program.reset();
    UstawKoniecProgramu(false);
    TFMain& p = uruchom(QDateTime(Dzien, QTime(0, 40)), {"U", "0", "O", QString::number(D)});
    ASSERT_FALSE(p.BazaNieOtwarta);
    LicznikZamkniec drugi(p);
    QDateTime t(Dzien, QTime(0, 45));
    for (int godzina = 0; godzina < 24 && drugi.count() == 0; ++godzina) {
        tik(p, t.addSecs(3601 * godzina));
        if (godzina == 2) {
            // The file still cannot be read: the panel says what that means for the maintenance.
            const auto& wpisy = program->powiadomienia().sygnalizacja().wpisy();
            const auto w = std::find_if(wpisy.begin(), wpisy.end(),
                                        [](const WpisPowiadomienia& w) { return w.typ_alarmu == WpisyAwarii::PlikNaprawy; });
            ASSERT_NE(w, wpisy.end());
            EXPECT_EQ(w->komunikat1, "Kopia i optymalizacja bazy bez dni z pliku naprawa.ini");
        }
    }
    EXPECT_EQ(drugi.count(), 0) << log().toStdString();
    // One daily backup, and nothing else started.
    ASSERT_TRUE(czekajAz([&] { return mendwell().size() == 2; }, CzasOdpowiedzi(10000)));
    EXPECT_EQ(mendwell().mid(1), QStringList({"[A]"}));
    // The next night: closed once more.
    tik(p, QDateTime(Dzien.addDays(1), QTime(0, 50)));
    EXPECT_TRUE(czekajAz([&] { return drugi.count() == 1; }, CzasOdpowiedzi(30000)));
    EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
    EXPECT_TRUE(pytania.isEmpty()) << pytania.join('\n').toStdString();

    const QString l = log();
    EXPECT_EQ(l.count("Konserwacja: nie można odczytać pliku " + plik("naprawa.ini")), 2) << l.toStdString();
    EXPECT_EQ(l.mid(zamkniecie.size()).count("Konserwacja: nie można odczytać pliku"), 1);
    EXPECT_EQ(PlikIni(plik("naprawa.ini")).stan(), PlikIni::Stan::Nieczytelny);
    EXPECT_FALSE(QFileInfo::exists(plik("naprawa.ini")));
    EXPECT_TRUE(QFileInfo(plik("naprawa.ini")).isSymLink());
}
