#pragma once
// The polling scheduler of the main window and the control of polling, on the GUI thread: the
// one-second tick that runs the due duties and starts one polling thread, the thread-end handler and
// the 200 ms re-arming with the database reconnect, the end of start-up, the 30-minute watchdog, and
// the stop and resume of polling around device windows.
//
// The timers are plain switches (enabled, interval) that the handlers turn on and off; the program
// binds them to QTimers (PolaczZTimerami), while a test calls the handlers itself with the settable
// clock. Stop and resume are counted: polling resumes at the last resume, so a device window cannot
// restart polling while another still holds the devices, and the watchdog never resumes polling
// while a window holds them.

#include "przerwabazy.h"
#include "stanokna.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

// A polling thread as the scheduler sees it.
class WatekPrzepytywania {
public:
    virtual ~WatekPrzepytywania() = default;
    // Asks the thread to end at once: the exchange at hand is cut short, no further try, sensor or
    // page follows.
    virtual void Terminate() = 0;
    // Recorded samples were stored during the run, and the earliest time among them.
    virtual bool bylyRejestracje() const = 0;
    virtual QDateTime dataStartRejestracji() const = 0;
    // Waits up to ms milliseconds for the thread's body to end; true when it has ended.
    virtual bool Czekaj(unsigned long ms) = 0;
};

// What the scheduler calls in the main window and in the other subsystems. Each default does
// nothing; duties of later subsystems stay empty until they are connected.
class UslugiHarmonogramu {
public:
    virtual ~UslugiHarmonogramu() = default;
    // Starts a polling thread that runs and, when its body has ended, calls KoniecWatku on the GUI
    // thread and frees itself afterwards.
    virtual WatekPrzepytywania* UtworzWatek(bool wszystkie, int trybPracy, int nr) = 0;
    // Main chart: append readings from a time (0 = the chart's own), reload, and the start of the
    // overview chart's time axis.
    virtual void DodajDaneDoWykresu(const QDateTime&) {}
    virtual void WczytajWykresCzujnika() {}
    virtual QDateTime MinimumOsiWykresuCalego() { return {}; }
    virtual void SprawdzAutomatyczneRaportyCSV() {}
    // Hourly maintenance; true when it has started the database optimisation (the program closes).
    virtual bool ObslugaKopiiIArchiwum() { return false; }
    virtual void SprawdzPin() {}
    // The controller clock check; it sets the scheduler's NastepneSprawdzenieCzasuWCentralkach.
    virtual void SprawdzCzasWCentralkach() {}
    // Asks a running clock check to end after the controller at hand (a polling hold).
    virtual void ZatrzymajSprawdzanieCzasu() {}
    // Status-bar panel 2, where the thread writes its messages.
    virtual void WyczyscStatusWatku() {}
    // The main data module: connected?, reopen on a connection string, roll back the idle read
    // transaction when no query uses it.
    virtual bool BazaPolaczona() { return true; }
    virtual bool UstawBaze(const QString&) { return true; }
    virtual void ZakonczBezczynnyOdczyt() {}
    // Network client: whether the server asks the workstations to disconnect for an optimisation
    // (also refreshes this workstation's heartbeat), and the modal wait for it.
    virtual bool CzyJestOptymalizacja() { return false; }
    virtual void PokazOczekiwanieNaSerwer() {}
    virtual void WlaczTimerCzas(bool) {}
    // The manual recordings download window is open.
    virtual bool JestOknoOdczytuRejestracji() { return false; }
    // Closes the non-modal message window of the start-up, when shown.
    virtual void ZamknijKomunikatStartowy() {}
};

// A timer of the main window as the handlers see it.
struct TimerOkna {
    bool Enabled = false;
    int Interval = 0;
    QTimer* timer = nullptr;  // bound QTimer, or none in tests
    void ustaw(bool wlaczony);
};

class Harmonogram : public QObject {
    Q_OBJECT
public:
    Harmonogram(UslugiHarmonogramu& uslugi, StanWspolnyOkna& stan, QObject* rodzic = nullptr);
    ~Harmonogram() override;

    // Binds the timers to QTimers on this thread (the program; tests drive the handlers).
    void PolaczZTimerami();

    // Handlers.
    void ZegarglownyTimer();
    void KoniecWatku();
    void TimerKoniecWatkuTimer();
    void TimerPierwszyOdczytTimer();
    void TimerAwariaTimer();
    // The end of a scheduler pass: starts the cycle unless the bus is held, a thread or the clock
    // check runs, or the program closes. The clock check calls it when its devices are free again.
    void UruchomCykl();
    // The tile command "Wykonaj odczyt": one thread for the one sensor, unless the line is in use (a
    // thread, the clock check, a device window) or the program is closing.
    void CzytajCzujnik(int nr);
    // Stop and resume of polling around a device window.
    void WylaczPrzepytywanie();
    void WlaczPrzepytywanie();
    // The close of the main window: sets the closing flag, stops the timers, asks the running thread
    // to stop and, when it is safe, waits for it (its exchange at hand ends; exchanges started after
    // the communication object's closing flag end at once). It must not wait while a hand-over of the
    // thread runs on this thread (a close from inside the intake): it then returns false and the
    // caller closes again after the hand-over.
    bool ZakonczPrzepytywanie(bool przekazanieWToku);

    // Timers.
    TimerOkna Zegarglowny{false, 1000};
    TimerOkna TimerKoniecWatku{false, 200};
    TimerOkna TimerPierwszyOdczyt{false, 500};
    TimerOkna TimerAwaria{true, 1800000};

    // Fields of the main window.
    bool JestWatek = false;
    int iloscwatkow = 0;
    WatekPrzepytywania* mojwatek = nullptr;
    bool JestWyszukiwanie = false;
    bool JestSprawdzanieCzasu = false;  // the controller clock check still talks to the devices
    int iloscWstrzyman = 0;  // device windows that hold polling stopped
    QDateTime OstatniKoniecWatku;
    QDateTime NastepneDodaniePunktowWykres;
    QDateTime NastepneAutoCSV;
    QDateTime NastepneGSMIkopia;
    QDateTime NastepneSprawdzenieCzasuWCentralkach;
    int TrybPracy = 1;
    bool WysylacGSM = false;
    bool JestOptymalizacja = false;
    bool TrybArchiwum = false;
    QString NazwaBazy;

    // A thread, the controller clock check or a device window uses the devices' lines.
    bool liniaZajeta() const;

private:
    void wznow();
    // Starts a polling thread with its flags; a thread that cannot be created leaves no flag set and
    // its reason in the system log. False then.
    bool uruchomWatek(bool wszystkie, int nr, const QString& coNieUruchomione);
    static bool pozniej(const QDateTime& teraz, const QDateTime& termin);
    // A step of the main chart (append or reload). An error ends that step where it stands and is
    // written to the system log once until a chart step succeeds again, which writes the outage's
    // length; true when it succeeded.
    bool krokWykresu(const std::function<void()>& krok);
    PrzerwaBazy przerwaWykresu_{QStringLiteral("Wykres"), QStringLiteral("Wykres nie uzupełniony")};

    UslugiHarmonogramu& uslugi_;
    StanWspolnyOkna& stan_;
};
