#pragma once
// What the polling thread and the scheduler share with the main window TFMain: the flags that the
// thread reads while it runs (atomics: written on the GUI thread, read on the worker), the reading
// intake and tile update that the thread hands each reading to, and the waits of the polling cycle.

#include "polaczeniebazy.h"
#include "rekordy.h"

#include <QString>
#include <atomic>

// Flags of the main window read by the polling thread.
struct StanWspolnyOkna {
    // True from the creation of the window until the first polling thread has ended; automatic
    // memory downloads are held back meanwhile.
    std::atomic<bool> PierwszyOdczytPoUrucomieniu{true};
    // A close request is being handled / the window is closing for good.
    std::atomic<bool> trybwychodzenia{false};
    std::atomic<bool> wychodzenie{false};
    // "WersjaCentralkiRadiowej" = 0 in "ustawienia.ini".
    std::atomic<bool> StaraCentralkaRadiowa{false};
};

// The intake's answer to a reading whose sensor row is gone (the sensor was deleted while the cycle
// read it): the thread drops that sensor's reading and goes on with the next sensor.
class CzujnikUsuniety : public BladBazy {
public:
    explicit CzujnikUsuniety(int nr) : BladBazy(QStringLiteral("Brak czujnika %1").arg(nr)), nr_(nr) {}
    int nr() const { return nr_; }

private:
    int nr_;
};

// The main window's side of the hand-overs. Both run on the GUI thread while the polling thread
// waits for them.
class OdbiorOdczytow {
public:
    virtual ~OdbiorOdczytow() = default;
    // The reading intake: evaluates, stores and shows one reading with its result code.
    virtual void ZapiszDoBazyOstatniOdczyt(int nr, const TDaneQVT& d, int kodBledu) = 0;
    // Updates every tile of the sensor from a handed state, without the intake.
    virtual void AktualizujPoOdczycie(int nr, const TDaneQVT& d, int alarm1, int alarm2, int prealarm1, int prealarm2,
                                      int alarm3, int alarm4, const TCzasyAlarmow& czasy, int ostatni_blad,
                                      bool zOdczytu) = 0;
    // A networked recorder's internet status and notification type, read after a good read of one of
    // its sensors; and the download progress of a sensor's pages. Nothing by default.
    virtual void ZmienStatusLANCentrali(int /*nr_centrali*/, int /*status*/, int /*typ_alarmu*/) {}
    virtual void OdswiezPostepRejestracji(int /*nr*/, int /*Aktualna*/, int /*Ostatnia*/) {}
    // Whether a run could open its own connection to the database, and the database's text when it
    // could not; told at the start of every run, before any reading. Nothing by default.
    virtual void PolaczenieWatku(bool /*otwarte*/, const QString& /*blad*/) {}
};

// Waits of the polling cycle in milliseconds: before each sensor in direct mode (200) and before
// each row while the list of active sensors is built (10). Tests and the benchmark shorten them.
struct UstawieniaWatku {
    std::atomic<int> przerwaPrzedCzujnikiemMs{200};
    std::atomic<int> przerwaWierszaListyMs{10};
};
UstawieniaWatku& UstawieniaPrzepytywania();
