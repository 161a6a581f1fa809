// A database outage of minutes as the assembled program meets it on its own clock, the timers stepped
// rather than waited for: the status bar's clock and the external signaller each write one line when
// they first meet it and one when the database answers again, on a direct workstation and on a network
// client; a range of the main chart chosen during it is what the range bar and the chart show after
// the return. And a network client's wait for an optimisation pulses the signaller through the
// program's own wiring, with the port's DTR and RTS lines off.
#include "uzytkownikprogramu.h"

#include "awariabazy.h"
#include "kodowanie.h"
#include "odbiornikpty.h"
#include "oknakonserwacji.h"
#include "plikini.h"
#include "portzliniami.h"
#include "powiadomieniaokna.h"
#include "przepytywanieokna.h"
#include "ustawieniaprotokolu.h"
#include "wykresglowny.h"

#include <QToolButton>
#include <qcustomplot.h>

namespace {
const QDateTime T0(QDate(2026, 3, 10), QTime(12, 0));

QString raportSystemu(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? Kodowanie::zPliku(f.readAll()) : QString();
}

// The assembled program on its embedded database with the external signaller on COM4, a pseudo-terminal;
// a direct workstation, or a network client of the same database.
class ProgramZSygnalizatorem : public StanowiskoProgramu {
protected:
    void przygotuj(bool klient) {
        ASSERT_FALSE(pty.sciezka().isEmpty());
        ustawienia_ = "[Parametry]\r\nPrefix=embedded:\r\n[Porty]\r\nCOM4=" + pty.sciezka().toLocal8Bit() + "\r\n";
        StanowiskoProgramu::SetUp();
        if (HasFatalFailure()) return;
        Zegar::ustaw(T0);
        {
            PolaczenieBazy b;
            b.otworz(baza());
            for (const char* s : {"insert into CENTRALKI (NR_CENTRALKI, NAZWA, TYP_CENTRALKI, NR_PORTU, AKTYWNY) values "
                                  "(1, 'C', 0, 0, 0)",
                                  "insert into CZUJNIKI (NR_CZUJNIKA, NAZWA, TYP_CZUJNIKA, NR_PORTU, ADRESRS485, AKTYWNY) "
                                  "values (1, 'K', 1, 0, 1, 0)"}) {
                ZapytanieBazy q(b.edycja(), QString::fromUtf8(s));
                q.wykonaj();
            }
            b.edycja().commit();
        }
        QList<QPair<QString, QString>> k{{"BuczekWlaczony", "1"}, {"PortBuczek", "3"}, {"CoIleSekundBuczek", "5"},
                                         {"komunikatBuczek", "IMP"}};
        if (klient) k << QPair<QString, QString>{"TrybPracy", "2"} << QPair<QString, QString>{"NazwaSerwera", baza()};
        ASSERT_TRUE(PlikIni(plik("Kerrowin.ini")).zapiszKlucze("Parametry", k));
        o = &zloz().okno();
        o->Timer1Timer();
        ASSERT_TRUE(o->Timerstart->isActive()) << informacje.join('\n').toStdString();
        o->TimerstartTimer();
        ASSERT_EQ(int(o->TrybPracy), klient ? 2 : 1);
    }
    void TearDown() override {
        if (program) program->powiadomienia().sygnalizator().czekajNaImpuls();
        StanowiskoProgramu::TearDown();
        WyczyscMapePortow();
    }
    QString baza() const { return QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")); }
    SygnalizatorZewnetrzny& sygnalizator() { return program->powiadomienia().sygnalizator(); }
    // One step of the signaller's timer; true when the device got a pulse.
    bool impuls() {
        o->TimerBuczekTimer();
        sygnalizator().czekajNaImpuls();
        return pty.odebrane() == "IMP";
    }
    // The re-arm after a polling cycle, which reconnects a lost database; the scheduler it switches on
    // is left off, since the test steps the timers itself.
    void poCyklu() {
        program->przepytywanie().TimerKoniecWatkuTimer();
        o->Zegarglowny->stop();
    }
    int linie(const QString& tekst) { return int(raportSystemu(plik("RaportSystem.txt")).count(tekst)); }

    OdbiornikPty pty;
    TFMain* o = nullptr;
};

class PrzerwaNaZegarzeProgramu : public ProgramZSygnalizatorem, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { przygotuj(GetParam()); }
};
}  // namespace

TEST_P(PrzerwaNaZegarzeProgramu, OneLinePerTimerAtTheStartAndAtTheEnd) {
    // Healthy steps first: nothing is logged, the signaller pulses.
    for (int s = -10; s < 0; ++s) {
        Zegar::ustaw(T0.addSecs(s));
        o->TimerCzasTimer();
        if (s % 5 == 0) EXPECT_TRUE(impuls());
    }
    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
    // Five minutes out of reach, then back; a cycle's re-arm every 10 s.
    for (int s = 0; s <= 310; ++s) {
        if (s == 300) ASSERT_TRUE(awariabazy::WlaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
        Zegar::ustaw(T0.addSecs(s));
        if (s % 10 == 0) poCyklu();
        o->TimerCzasTimer();
        if (s % 5 == 0) EXPECT_EQ(impuls(), s >= 300) << s;
    }
    const QString r = raportSystemu(plik("RaportSystem.txt"));
    for (const char* zrodlo : {"Czas serwera", "Sygnalizator"}) {
        SCOPED_TRACE(zrodlo);
        const QString poczatek = QString::fromUtf8(zrodlo) + QStringLiteral(": brak połączenia z bazą danych: ");
        const QString koniec = QString::fromUtf8(zrodlo) + QStringLiteral(": Połączenie z bazą danych przywrócone po ");
        EXPECT_EQ(r.count(poczatek), 1) << r.toStdString();
        EXPECT_EQ(r.count(koniec), 1) << r.toStdString();
        EXPECT_EQ(r.count(koniec + QStringLiteral("5 min 0 s")), 1) << r.toStdString();
        // The first line: the engine's words (the database is shut down), the database it could not
        // reach and the outage's start.
        const QString linia = r.mid(r.indexOf(poczatek)).section(QStringLiteral("\r\n"), 0, 0);
        EXPECT_TRUE(linia.contains(QStringLiteral("shutdown"), Qt::CaseInsensitive)) << linia.toStdString();
        EXPECT_TRUE(linia.endsWith(QStringLiteral("(baza %1); od %2")
                                       .arg(plik(QStringLiteral("DATAnew.gdb")), T0.toString(QStringLiteral("hh:mm:ss")))))
            << linia.toStdString();
    }
    EXPECT_FALSE(r.contains(QStringLiteral("Błąd obsługi zdarzenia"))) << r.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Stanowiska, PrzerwaNaZegarzeProgramu, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "NetworkClient" : "DirectWorkstation");
                         });

namespace {
class OczekiwanieNaOptymalizacje : public ProgramZSygnalizatorem {
protected:
    void SetUp() override { przygotuj(true); }
    void rejestr(const QString& sql) {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("datalog.gdb")));
        ZapytanieBazy q(b.edycja(), sql);
        q.wykonaj();
        b.edycja().commit();
    }
};
}  // namespace

// While the client waits for the server's optimisation its signaller pulses without reading the
// database being rebuilt: here an alarm open for two hours, past the level's 20 minutes, stops the
// pulses that a read decides. Every pulse leaves DTR and RTS off.
TEST_F(OczekiwanieNaOptymalizacje, WaitPulsesTheSignallerWithDtrAndRtsOff) {
    {
        PolaczenieBazy b;
        b.otworz(baza());
        ZapytanieBazy q(b.edycja(), QStringLiteral("insert into wystapienia_alarmow (nr_czujnika, alarm, "
                                                   "data_wystapienia, powiadomienie) values (1, 2, :T, -1)"));
        q.ustawParametr(QStringLiteral("T"), T0.addSecs(-2 * 3600));
        q.wykonaj();
        b.edycja().commit();
    }
    auto stan = std::make_shared<PortZLiniami::Stan>();
    sygnalizator().fabrykaPortu = [stan] { return std::make_unique<PortZLiniami>(stan); };
    EXPECT_FALSE(impuls());
    // The client's row in the process registry, then the server asks every client to let go.
    poCyklu();
    rejestr(QStringLiteral("update procesy set zamykanie = 1"));
    int oczekiwania = 0, impulsy = 0;
    odpowiedzDialogu = [&](QDialog& d) {
        if (!qobject_cast<TfOczekiwanieopty*>(&d)) return int(QDialog::Rejected);
        ++oczekiwania;
        for (int i = 1; i <= 3; ++i) {
            Zegar::ustaw(T0.addSecs(5 * i));
            *stan = PortZLiniami::Stan{};
            if (impuls()) ++impulsy;
            EXPECT_TRUE(stan->otwarty);
            EXPECT_FALSE(stan->dtr);
            EXPECT_FALSE(stan->rts);
            EXPECT_FALSE(stan->podniesiona);
        }
        rejestr(QStringLiteral("update procesy set zamykanie = 0"));
        return int(QDialog::Accepted);
    };
    poCyklu();
    EXPECT_EQ(oczekiwania, 1) << dialogi.join(',').toStdString();
    EXPECT_EQ(impulsy, 3);
    // The wait over, the decision reads the database again.
    EXPECT_FALSE(impuls());
}

namespace {
class ZakresWykresuPodczasPrzerwy : public UzytkownikProgramu {};
}  // namespace

// "1 tydzień" chosen on the main chart while the database is shut down: the command fails, and after
// the database's return the range bar and the chart both show the week, with its readings.
TEST_F(ZakresWykresuPodczasPrzerwy, RangeChosenDuringTheOutageIsShownAfterTheReturn) {
    ASSERT_NE(o_->wykres, nullptr);
    for (TOknoPodglad2* k : o_->listaOkien) k->setWybrany(k->nr_czujnika == 1);
    {
        PolaczenieBazy b;
        b.otworz(QStringLiteral("embedded:") + plik(QStringLiteral("DATAnew.gdb")));
        ZapytanieBazy q(b.edycja(), QStringLiteral("insert into ODCZYTY (NR_CZUJNIKA, CZAS_ODCZYTU, TEMP, WILGOTNOSC) "
                                                   "values (1, :T, 2, -200000)"));
        q.ustawParametr(QStringLiteral("T"), Teraz.addDays(-3));
        q.wykonaj();
        b.edycja().commit();
    }
    WykresGlowny& w = *o_->wykres;
    o_->WczytajWykresCzujnika();
    const int dzien = w.seria(0)->data()->size();
    ASSERT_GT(dzien, 0);
    const double tydzien = WykresGlowny::klucz(QDateTime(Teraz.date().addDays(-7), QTime(0, 0)));

    QString wyjscie;
    ASSERT_TRUE(awariabazy::WylaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
    EXPECT_ANY_THROW(w.FZakresyDat[2].Obrazek->click());
    EXPECT_TRUE(w.FZakresyDat[2].Wybrany);
    EXPECT_DOUBLE_EQ(w.Chart1->xAxis->range().lower, tydzien);

    ASSERT_TRUE(awariabazy::WlaczBaze(plik("DATAnew.gdb"), &wyjscie)) << wyjscie.toStdString();
    // The re-arm after the next cycle reconnects; the scheduler's chart step follows.
    program->przepytywanie().TimerKoniecWatkuTimer();
    o_->Zegarglowny->stop();
    ASSERT_TRUE(DMbazy->IBDatabase1.otwarte());
    o_->DodajDaneDoWykresu(QDateTime());
    EXPECT_TRUE(w.FZakresyDat[2].Wybrany);
    for (int i : {1, 3, 4}) EXPECT_FALSE(w.FZakresyDat[i].Wybrany) << i;
    EXPECT_EQ(w.FZakresyDat[2].Etykieta->text(), QString::fromUtf8("1 tydzień"));
    EXPECT_DOUBLE_EQ(w.Chart1->xAxis->range().lower, tydzien);
    EXPECT_DOUBLE_EQ(w.ChartCaly->xAxis->range().lower, tydzien);
    EXPECT_EQ(w.seria(0)->data()->size(), dzien + 1);
}
