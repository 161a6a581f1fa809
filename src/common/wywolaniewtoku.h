#pragma once
// A call that the polling thread, a store or a sender waits for (a reading handed over to the window's
// thread, the notification engine's call, a sender's pauses) runs pending events in its pauses, so that
// the windows go on painting and the timers go on. No window may open inside such a call: the call
// would return only once a person closed it, and every reading of the line would wait as long. So,
// while a call is under way on the main thread:
// - pending events run without user input: clicks and keys stay queued, in order, and reach the
//   program as soon as the call has returned;
// - work that opens a window (a box, a dialog, a wizard) or runs a loop of its own, started by a timer
//   or a queued call, is put off until the call has returned (PoWywolaniu), and then runs from the
//   event loop, in the order it was put off.
// Nested loops of the program take their flags from here (ZdarzeniaPetli): with user input when no
// call is under way, as before.

#include <QEventLoop>
#include <functional>

class QObject;
class QTimer;

// Marks a call under way on the main thread for its scope; calls nest. On other threads it does
// nothing (their loops open no window).
class WywolanieWToku {
public:
    WywolanieWToku();
    ~WywolanieWToku();
    WywolanieWToku(const WywolanieWToku&) = delete;
    WywolanieWToku& operator=(const WywolanieWToku&) = delete;

private:
    bool glowny_;
};

// A call is under way on the main thread (false on any other thread).
bool TrwaWywolanie();

// Runs `praca` now when no call is under way (or off the main thread); else once the outermost call
// has returned, from the event loop, behind the work put off before it. Not run when `kontekst` is gone
// by then. With `klucz`, work of the same context and key already waiting is neither put off again
// nor run now (a timer that fires again while its work waits, also right after the call).
void PoWywolaniu(QObject* kontekst, std::function<void()> praca, const void* klucz = nullptr);

// Connects the timer's firings to `obsluga` through PoWywolaniu (context `odbiorca`, the timer the
// key): for timers whose work may open a window or run a loop of its own.
void PolaczPoWywolaniu(QTimer* timer, QObject* odbiorca, std::function<void()> obsluga);

// The flags of a nested loop: all events, or no user input while a call is under way.
QEventLoop::ProcessEventsFlags ZdarzeniaPetli();

// Runs the pending events with ZdarzeniaPetli()'s flags (nothing without an application object).
void PrzetworzZdarzenia();
