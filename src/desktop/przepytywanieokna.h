#pragma once
// Polling in the running program: the scheduler's timers are the main window's timers (their ticks
// come here through the window while this object exists), the polling
// thread hands its readings to the reading intake on the main data module, and the window's thread
// fields follow the scheduler's, so the close waits for a running thread as long as it runs.
//
// After every cycle the re-arm asks the server whether the main connection is still alive; a lost one
// is closed and opened again, and while that fails the status bar says the database is unreachable. It
// says so too while the polling thread cannot open a connection of its own (a database that admits
// only one attachment), which the main connection's check does not see. Readings the database refuses
// to store (a full disk) are shown as well while the refusal lasts: a text of their own in the status
// bar and an entry in the notification panel.

#include "harmonogram.h"
#include "mostdookna.h"
#include "przerwabazy.h"
#include "przyjecieodczytu.h"
#include "sprawdzanieczasu.h"
#include "stanokna.h"

#include <QObject>
#include <functional>
#include <memory>

class TFMain;
class TDMbazy;
class Tdmbazy2;

class PrzepytywanieOkna : public QObject, public UslugiHarmonogramu, public OdbiorOdczytow {
    Q_OBJECT
public:
    // Installs itself as the window's scheduler handlers; the data modules must exist.
    PrzepytywanieOkna(TFMain& okno, TDMbazy& dm, Tdmbazy2& dm2);
    ~PrzepytywanieOkna() override;

    Harmonogram& harmonogram() { return harmonogram_; }
    PrzyjecieOdczytu& przyjecie() { return przyjecie_; }

    // The handlers of the window's scheduler timers.
    void ZegarglownyTimer();
    void TimerKoniecWatkuTimer();
    void TimerAwariaTimer();

    // Stop and resume of polling around a device window, for the main window's hold
    // (WstrzymaniePrzepytywania). The scheduler owns the hold; the window's JestWyszukiwanie only
    // mirrors it.
    void WylaczPrzepytywanie();
    void WlaczPrzepytywanie();
    // Ends a running polling thread for good, for the program's end: the hand-overs give up, the
    // thread is asked to stop and joined, and its end runs at once. The window's close waits for the
    // thread through its retries; after it this does nothing. (A clock check's object joins its run.)
    void ZakonczPrzepytywanie();
    // The tile command "Wykonaj odczyt": an immediate reading of one sensor.
    void CzytajCzujnik(int nr);

    // Status-bar panel 2 while the database cannot be reached, and while it refuses to store readings.
    static QString TekstBrakuBazy();
    static QString TekstBrakuZapisu();
    // The text of a failure of another part that lasts (the GSM modem's, installed with its driver),
    // put back into panel 2 when a cycle start clears it; empty while there is none.
    std::function<QString()> awariaModemu;

    // UslugiHarmonogramu
    WatekPrzepytywania* UtworzWatek(bool wszystkie, int trybPracy, int nr) override;
    // A cycle starts: panel 2 is cleared for the thread's messages, but for the texts of failures that
    // last (the database's, which its own checks clear, and the modem's).
    void WyczyscStatusWatku() override;
    bool BazaPolaczona() override;
    bool UstawBaze(const QString& nazwa) override;
    void ZakonczBezczynnyOdczyt() override;
    bool CzyJestOptymalizacja() override;
    void ZamknijKomunikatStartowy() override;
    void DodajDaneDoWykresu(const QDateTime& od) override;
    void WczytajWykresCzujnika() override;
    QDateTime MinimumOsiWykresuCalego() override;
    // The hourly maintenance and a network client's wait for an optimisation, installed by the
    // maintenance of the main window; until then nothing runs.
    bool ObslugaKopiiIArchiwum() override { return obslugaKopiiIArchiwum ? obslugaKopiiIArchiwum() : false; }
    void PokazOczekiwanieNaSerwer() override {
        if (oczekiwanieNaSerwer) oczekiwanieNaSerwer();
    }
    std::function<bool()> obslugaKopiiIArchiwum;
    // The daily CSV reports of the sensor groups, installed by the reports; until then none are made.
    void SprawdzAutomatyczneRaportyCSV() override {
        if (sprawdzAutomatyczneRaportyCSV) sprawdzAutomatyczneRaportyCSV();
    }
    std::function<void()> sprawdzAutomatyczneRaportyCSV;
    std::function<void()> oczekiwanieNaSerwer;
    // The hourly SIM check of the GSM modem driver, installed with the driver.
    void SprawdzPin() override {
        if (sprawdzPin) sprawdzPin();
    }
    std::function<void()> sprawdzPin;
    // The controller clock check; its clock-difference window is connected by the device windows
    // (until then a wrong clock is only flagged).
    void SprawdzCzasWCentralkach() override;
    void ZatrzymajSprawdzanieCzasu() override { sprawdzanieCzasu_->Zatrzymaj(); }
    std::function<void(int, int, int, TParamTrans, const QDateTime&)> pokazRozniceCzasu;
    SprawdzanieCzasu& sprawdzanieCzasu() { return *sprawdzanieCzasu_; }

    // OdbiorOdczytow
    void ZapiszDoBazyOstatniOdczyt(int nr, const TDaneQVT& d, int kodBledu) override;
    void AktualizujPoOdczycie(int nr, const TDaneQVT& d, int alarm1, int alarm2, int prealarm1, int prealarm2,
                              int alarm3, int alarm4, const TCzasyAlarmow& czasy, int ostatni_blad,
                              bool zOdczytu) override;
    void ZmienStatusLANCentrali(int nr_centrali, int status, int typ_alarmu) override;
    void OdswiezPostepRejestracji(int nr, int Aktualna, int Ostatnia) override;
    // A run that cannot open the database shows the outage in panel 2 and writes one line per outage,
    // with the database's own text, to the system log; the first run that opens ends it, with a line
    // of the outage's length.
    void PolaczenieWatku(bool otwarte, const QString& blad) override;

private:
    // The window's settings and flags into the scheduler, before each of its handlers.
    void doHarmonogramu();
    void pokazStanBazy(bool polaczona);
    // The intake's stores refused (trwa) or stored again: the status bar and the panel follow.
    void pokazAwarieZapisu(bool trwa, const QString& blad);
    // What panel 2 shows of failures that last, apart from the database out of reach.
    QString trwalaAwaria() const;
    // Reopens the process registry when its connection was found lost; a failed reopen is tried
    // again at the next re-arm.
    void odnowProcesy();
    // The scheduler's thread fields back into the window, after each of its handlers.
    void doOkna();

    TFMain& okno_;
    TDMbazy& dm_;
    StanWspolnyOkna stan_;
    Harmonogram harmonogram_;
    MostDoOkna most_;
    PrzyjecieOdczytu przyjecie_;
    bool procesyDoOdnowienia_ = false;
    // The polling thread could not open the database at its last run.
    bool watekBezBazy_ = false;
    // The intake's stores are refused.
    bool zapisWstrzymany_ = false;
    // The outage as the polling thread meets it: a workstation that polls, and a network client.
    PrzerwaBazy przerwaOdczytu_{QStringLiteral("Odczyt czujników"),
                                QStringLiteral("Odczyt czujników wstrzymany, brak połączenia z bazą danych")};
    PrzerwaBazy przerwaKlienta_{QStringLiteral("Stan czujników z bazy danych"),
                                QStringLiteral("Brak połączenia z bazą danych, stan czujników nie jest odświeżany")};
    std::unique_ptr<SprawdzanieCzasu> sprawdzanieCzasu_;
};
