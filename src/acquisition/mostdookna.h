#pragma once
// The blocking hand-over from the polling thread to the GUI thread. The call is queued to this
// object's thread (the GUI thread) and the worker waits until it has run. The wait gives up, and the
// call is then never run, when the window closes before the GUI thread has started the call, so a
// closing window that joins the thread never waits on a worker that waits on it.

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class MostDoOkna : public QObject {
    Q_OBJECT
public:
    // zamykanie: read by the waiting worker; true once the window closes for good.
    explicit MostDoOkna(std::function<bool()> zamykanie, QObject* rodzic = nullptr);

    // Runs f on this object's thread and returns when it has run (true), or gives up before it
    // started because the window is closing (false, f is not run). Called on this object's thread, f
    // runs at once. An exception that f lets out is thrown again here, in the caller's thread.
    bool WywolajSynchronicznie(std::function<void()> f);

    // A handed call is running on the GUI thread right now (a close started from inside it must not
    // join the thread).
    bool przekazanieWToku() const;

private:
    // Runs the queued calls (on this object's thread).
    Q_INVOKABLE void obsluz();

    struct Wywolanie {
        enum class Etap { Oczekuje, Wykonywane, Zakonczone, Porzucone };
        std::function<void()> f;
        Etap etap = Etap::Oczekuje;  // guarded by m_
        std::exception_ptr blad;     // what f threw; written before the stage Zakonczone
    };
    std::function<bool()> zamykanie_;
    std::atomic<int> wToku_{0};
    // The queue and the stages of the calls; the worker writes its data before it queues a call
    // and the GUI thread takes the call under the same lock, so the data are visible there.
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<Wywolanie>> kolejka_;
};
