// The assembled program with a "naprawa.ini" it cannot read (a link to a share that is offline; the
// other kinds: tests/database/test_db_konserwacja.cpp), on a driven clock through a night, the day after and the next night, its scheduler
// ticking once an hour. The night's first check closes it for the optimisation without a box (any
// box fails the test through the box hook): what the close could not write goes to the system log.
// The program the repair program starts again, given the day of that optimisation, does not close
// again that night, starts the daily backup once, says the unreadable file once in the log and keeps
// a panel entry for it; the next night it closes once more. The file is left as it is. With login
// required, a restart whose mark logs nobody in polls under its login window through the night.
#include "stanowiskoprogramu.h"

#include "awariazapisu.h"
#include "haslauzytkownikow.h"
#include "kodowanie.h"
#include "konserwacja.h"
#include "logowanie.h"
#include "modelprzewodowe.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "sprawdzeniebazy.h"
#include "stanokna.h"
#include "sygnalizacjaalarmow.h"
#include "symulator.h"
#include "ustawieniaprotokolu.h"
#include "uzytkownicy.h"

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

namespace {
// The same installation with login required: user 2 ("jan") may log in, and a sensor on a simulated
// line is polled once polling runs.
class RestartZLogowaniem : public NaprawaNieczytelna {
protected:
    void SetUp() override {
        model_ = std::make_shared<devsim::ModelPrzewodowe>();
        model_->dodaj(1, devsim::RodzajPrzewodowy::QVT);
        model_->zmien(1, [](devsim::UrzadzeniePrzewodowe& u) { u.slowa[0] = 215; });
        sim_.ustawModel(model_);
        ustawienia_ = UstawieniaZLinia(sim_.sciezkaPortu(), CzasOdpowiedzi());
        NaprawaNieczytelna::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszTekst("Parametry", "WymagaUwierzytelnienia", "1"));
        PolaczenieBazy b;
        b.otworz("embedded:" + plik("DATAnew.gdb"));
        // The users' table as the program's start leaves it.
        SprawdzPoprawnoscBazy(b);
        for (const QString& sql :
             {QStringLiteral("insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, PREDKOSC_TRANS, ADRESRS485, "
                             "PODLDOCENTRLI, AKTYWNY) values (1, 'K', 1, 0, 6, 1, 0, 1)"),
              QStringLiteral("insert into UZYTKOWNICY (NR_UZYTKOWNIKA, IMIE, NAZWISKO, NAZWA, TYP, HASLO) values "
                             "(2, 'Jan', 'Nowak', 'jan', 3, '%1')")
                  .arg(HaslaUzytkownikow::Skrot("Haslo-1"))}) {
            ZapytanieBazy q(b.edycja(), sql);
            q.wykonaj();
        }
        b.edycja().commit();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 0;
    }
    void TearDown() override {
        if (program) {
            program->przepytywanie().WylaczPrzepytywanie();
            czekajAz([&] { return program->okno().iloscwatkow == 0; }, 60000);
        }
        NaprawaNieczytelna::TearDown();
        WyczyscMapePortow();
        UstawieniaPrzepytywania().przerwaPrzedCzujnikiemMs = 200;
    }
    // Whole polling cycles, each from its start to its end, as the scheduler's own timers run them.
    bool cykle(TFMain& o, int ile) {
        for (int i = 0; i < ile; ++i)
            if (!czekajAz([&] { return o.iloscwatkow > 0; }, 30000) || !czekajAz([&] { return o.iloscwatkow == 0; }, 30000))
                return false;
        return true;
    }
    // The login window's user logs in as "jan".
    static int zaloguj(QDialog& d) {
        auto& okno = dynamic_cast<TFKontrolaDostepu&>(d);
        okno.EditUzytkownik->setText("jan");
        okno.EditHaslo->setText("Haslo-1");
        okno.BitBtn1->click();
        return okno.result();
    }
    devsim::Symulator sim_;
    std::shared_ptr<devsim::ModelPrzewodowe> model_;
};

const QString LiniaBezUzytkownika = QStringLiteral("Ponowne uruchomienie po optymalizacji bazy bez zalogowania użytkownika: ");
}  // namespace

// The restart the repair program makes after the night's optimisation, on a driven clock, when its
// restart mark logs nobody in: the mark could not be stored or read (naprawa.ini unreadable, so the
// repair program names user 0), or what is read is no valid mark (none, or too old). The restarted
// program polls at once under its login window, says in the log why nobody is logged in, and keeps
// polling through the night without closing again for an optimisation; a person who logs in at the
// window then takes the program over. A "U" without "O" (a start by hand) and without a valid mark
// shows the login window and starts nothing before a login; a valid mark logs its user in.
TEST_F(RestartZLogowaniem, WithoutAValidMarkTheRestartPollsUnderTheLoginWindowThroughTheNight) {
    const int D = Konserwacja::NumerDnia(QDateTime(Dzien, QTime(12, 0)));
    const QString O = QString::number(D);
    const QDateTime start(Dzien, QTime(0, 40));
    enum class Znacznik { Nieczytelny, Brak, Przeterminowany, Wazny };
    struct Przypadek {
        const char* opis;
        QStringList argumenty;
        Znacznik znacznik;
        bool pollsUnderTheWindow;  // false: no window (a valid mark) or a window that holds polling back
        const char* powod;         // in the log line
    };
    // A file found unreadable is not written again in the same run of the program (this process): the
    // cases that write the mark come first.
    const Przypadek przypadki[] = {
        {"valid mark", {"U", "2", "O", O}, Znacznik::Wazny, false, ""},
        {"no mark stored", {"U", "2", "O", O}, Znacznik::Brak, true, "nie ma znacznika ponownego uruchomienia"},
        {"mark too old", {"U", "2", "O", O}, Znacznik::Przeterminowany, true, "jest nieważny"},
        {"by hand, mark too old", {"U", "2"}, Znacznik::Przeterminowany, false, ""},
        {"unreadable naprawa.ini", {"U", "0", "O", O}, Znacznik::Nieczytelny, true, "nie można odczytać pliku"},
        {"by hand, unreadable naprawa.ini", {"U", "2"}, Znacznik::Nieczytelny, false, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        program.reset();
        dialogi.clear();
        QFile::remove(plik("RaportSystem.txt"));
        QFile::remove(plik("naprawa.ini"));
        QFile::remove(plik("mendwell.log"));
        Wspolne::NrUzytkownika = 0;
        Zegar::ustaw(start);
        if (p.znacznik == Znacznik::Nieczytelny) {
            ASSERT_TRUE(QFile::link(plik("offline/naprawa.ini"), plik("naprawa.ini")));
        } else if (p.znacznik != Znacznik::Brak) {
            Zegar::ustaw(start.addSecs(p.znacznik == Znacznik::Wazny ? -60 : -11 * 60));
            ASSERT_TRUE(ZapiszZnacznikRestartu(2));
            Zegar::ustaw(start);
        }
        const size_t przed = sim_.odebrane().size();
        bool okno = false, odpytany = false;
        QString wOknie;
        // The login window stands while the test looks: what runs meanwhile runs from its loop.
        odpowiedzDialogu = [&](QDialog& d) {
            if (!dynamic_cast<TFKontrolaDostepu*>(&d)) return int(QDialog::Rejected);
            okno = true;
            EXPECT_EQ(Wspolne::NrUzytkownika, 0);
            if (!p.pollsUnderTheWindow) {
                // Nothing is started under it: the scheduler's clock stays off.
                obracajPrzez(300);
                EXPECT_FALSE(program->okno().Zegarglowny->isActive());
                EXPECT_EQ(program->okno().iloscwatkow, 0);
                return zaloguj(d);
            }
            TFMain& o = program->okno();
            odpytany = czekajAz([&] { return sim_.odebrane().size() > przed; }, 60000);
            wOknie = log();
            // The night is walked once: the mark's other failures start the same way.
            if (!odpytany || p.znacznik != Znacznik::Nieczytelny) return zaloguj(d);
            // Hour by hour to five in the morning: polling goes on and nothing closes; the repair program
            // is started for no optimisation (only for the day's backup, once the program has run 45
            // minutes).
            LicznikZamkniec zamkniecia(o);
            for (int godzina = 0; godzina <= 4; ++godzina) {
                Zegar::ustaw(start.addSecs(300 + 3600 * godzina));
                const size_t dotad = sim_.odebrane().size();
                EXPECT_TRUE(cykle(o, 2)) << godzina;
                EXPECT_GT(sim_.odebrane().size(), dotad) << godzina;
            }
            EXPECT_EQ(zamkniecia.count(), 0) << log().toStdString();
            EXPECT_TRUE(mendwell().isEmpty() || mendwell() == QStringList{"[A]"}) << mendwell().join(' ').toStdString();
            return zaloguj(d);
        };
        TFMain& o = uruchom(start, p.argumenty);
        odpowiedzDialogu = nullptr;
        EXPECT_EQ(okno, p.znacznik != Znacznik::Wazny);
        EXPECT_TRUE(informacje.isEmpty()) << informacje.join('\n').toStdString();
        const QString l = log();
        if (p.pollsUnderTheWindow) {
            EXPECT_TRUE(odpytany) << l.toStdString();
            EXPECT_EQ(wOknie.count(LiniaBezUzytkownika), 1) << wOknie.toStdString();
            const QString linia = wOknie.mid(wOknie.indexOf(LiniaBezUzytkownika)).section('\n', 0, 0);
            EXPECT_TRUE(linia.contains(QString::fromUtf8(p.powod))) << linia.toStdString();
        }
        EXPECT_EQ(l.count(LiniaBezUzytkownika), p.pollsUnderTheWindow ? 1 : 0) << l.toStdString();
        // The person at the window (or the mark) logged user 2 in; the start-up goes on and polls. (A
        // start by hand at night closes for the night's optimisation at its first check instead.)
        EXPECT_EQ(Wspolne::NrUzytkownika, 2);
        EXPECT_TRUE(o.ZapisacUstawienia);
        if (p.argumenty.size() < 4) continue;
        o.TimerPierwszyOdczytTimer();
        const size_t poLogowaniu = sim_.odebrane().size();
        EXPECT_TRUE(czekajAz([&] { return sim_.odebrane().size() > poLogowaniu; }, 60000));
        o.przepytywanie->WylaczPrzepytywanie();
        ASSERT_TRUE(czekajAz([&] { return o.iloscwatkow == 0; }, 60000));
    }
}
