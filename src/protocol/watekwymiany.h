#pragma once
// An exchange with a device run on a thread of its own beside a window, so that the window's loop goes
// on while the device answers or stays silent. The stop flag is the thread's stop condition
// (przerwaniewymiany.h): once set, the exchange takes no further try and stops waiting for a silent
// device, except that a write run under ProbyDoKonca ends the try in hand first. When the exchange
// has ended, the thread is gone and `koniec` runs on the owner's thread. An exception escaping the
// exchange ends it there (logged), not the program.
//
// A window's command that goes on in order with the answer (a box, the next exchange) uses wykonaj:
// the command waits for its exchange while the owner's thread goes on with its events (painting, the
// program's timers, the user's keys), so the window can show that it waits and take a cancel.

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

class WatekWymiany {
public:
    // `wlasciciel` (the window) receives the end of each exchange; it outlives this object.
    explicit WatekWymiany(QObject* wlasciciel) : wlasciciel_(wlasciciel) {}
    // Waits for an exchange still under way (zaczekaj).
    ~WatekWymiany();
    WatekWymiany(const WatekWymiany&) = delete;
    WatekWymiany& operator=(const WatekWymiany&) = delete;

    // Starts `wymiana` (with the stop flag cleared); `koniec` runs on the owner's thread once it has
    // ended. One exchange at a time: false while one is under way.
    bool uruchom(std::function<void()> wymiana, std::function<void()> koniec);
    // Runs `wymiana` beside the owner (as uruchom) and returns once it has ended, the owner's thread
    // taking its events meanwhile. True when it ran to its end unstopped; false when the stop flag was
    // set meanwhile, when another exchange is under way (it does not start then), or when the event
    // loop was ended from outside (the exchange is then stopped and waited for). The exchange may use
    // the caller's locals: it has ended whenever this returns.
    bool wykonaj(std::function<void()> wymiana);
    // For the exchange's own code: a step that must follow what the device already took (a restart
    // after a written configuration) runs to its end whatever the stop flag.
    static void bezPrzerwania(const std::function<void()>& krok);
    // An exchange is under way (its end not yet taken on the owner's thread).
    bool trwa() const { return watek_ != nullptr; }

    void przerwij() { przerwij_ = true; }
    bool przerwany() const { return przerwij_.load(); }
    // Waits for an exchange under way to end and lets it go: its `koniec` does not run. Set the stop
    // flag first where a silent device must not be waited out; an owner whose members the exchange
    // uses calls this before they go.
    void zaczekaj();

private:

    QObject* wlasciciel_;
    QThread* watek_ = nullptr;
    std::atomic<bool> przerwij_{false};
};
