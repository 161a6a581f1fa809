#pragma once
// The guard of remote database calls: no call of a program waits forever on a server that stopped
// answering (a server process held or hung, a network that drops packets, a database shut down under
// an attachment whose answer never comes).
//
// Each connection to a server is watched from its attach to its detach; each call of the client
// library on it marks its start and end (PolaczenieBazy::Wywolanie). One thread per process looks
// at the calls every 200 ms. A call that has waited past the bound ("ustawienia.ini", section "Baza",
// key "CzasOdpowiedziSerwera", seconds, default 60) is not cut for its length alone: the guard first
// attaches afresh to the same database, with the short time-out of an attach (czasLogowania). When
// that attach works the server answers, and the call goes on (an archive, a schema upgrade, an
// optimisation step, a long report: each keeps its own stop); it is checked again after another
// bound. When the attach fails too, the call is cancelled (fb_cancel_raise), and when it has not
// returned two seconds later the attachment is dropped on the client side (fb_cancel_abort), which
// returns the call at once. Either way the connection then counts as lost (PolaczenieBazy::utracone),
// so the program goes on as after a server stop.
//
// A stop signal (SygnalyZatrzymania) cancels every call it finds waiting at once, and drops its
// attachment a second later unless a fresh attach (given a second for its login) shows by then that
// the server answers. A call the end makes itself (a commit at the close) is left alone while its
// server answers; one that waits a second on a server that does not, or on a server the end already
// found silent, is dropped. The orderly end then never waits on a server that is gone. The cancels
// run on the guard's thread, never in the signal handler.
//
// A server found silent (an attach to it ran out its login time-out, or a fresh attach of the guard
// did) is remembered: further attaches to it fail at once with that attach's error, a lost
// connection, instead of blocking their thread for the login time-out cycle after cycle. The guard's
// thread attaches afresh in the background every two seconds; once the server answers (or refuses at
// once, which is no silence), the mark is gone and the next attach goes ahead.
//
// Connections of the embedded engine are not watched: they have no server to stop answering.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <cstdint>
#include <optional>

// What the guard knows of one remote connection. The calls' marks are atomics written by the
// connection's thread; the handle is read by the guard under `blokada`.
struct StanWywolan {
    std::atomic<qint64> poczatek{0};   // steady-clock ms of the running call's start; 0: no call runs
    std::atomic<quint64> numer{0};     // counts the calls, to tell one waiting call from the next
    // The guard cancelled a call of a server that did not answer: the connection counts as lost.
    std::atomic<bool> anulowane{false};
    std::mutex blokada;
    unsigned int uchwyt = 0;           // the attachment's handle; 0 once it is detached
    QByteArray sciezka;                // the client's connection string and parameters, for the
    QByteArray dpb;                    // guard's fresh attach
    QByteArray dpbPoSygnale;           // the same with the login time-out after a stop signal
    int sekundyLogowania = 0;          // the login time-out of dpb
    std::chrono::milliseconds limit{60000};
};

namespace StrazWywolan {
// The bound of a call before the server is checked, from the settings.
std::chrono::milliseconds limitZUstawien();
// Seconds an attach to a server may take (the client's connect time-out): a server that cannot
// complete a login in that time does not answer. A few seconds, shorter for a short bound.
// A stop signal has come: one second, so that the end waits for no server.
int czasLogowania(std::chrono::milliseconds limit);
inline constexpr int CzasLogowaniaPoSygnale = 1;
// Watches the connection until zakoncz.
void obserwuj(const std::shared_ptr<StanWywolan>& stan);
void zakoncz(const std::shared_ptr<StanWywolan>& stan);
// Steady-clock milliseconds, as the marks count them.
qint64 teraz();

// The error of the attach that found a server silent, raised again for each attach while it stays so.
struct MilczenieSerwera {
    QString komunikat;
    long kodGds = 0;
    int kodSql = 0;
};
// Whether the server of a connection string is known silent.
std::optional<MilczenieSerwera> milczenie(const QByteArray& sciezka);
// An attach to `sciezka` with `dpb` (its login time-out `sekundy`) ran out its time: the server is
// silent until the guard's fresh attach with the same parameters gets an answer.
void oznaczMilczenie(const QByteArray& sciezka, const QByteArray& dpb, int sekundy, const MilczenieSerwera& blad);
// Whether a failed attach that took `ms` ran out its login time-out of `sekundy` rather than being
// refused (a refusal, a shut-down database or a wrong password come at once).
bool przekroczonyCzasLogowania(qint64 ms, int sekundy);

// A fresh attach to a server on a thread of its own, the check the guard makes before it cuts a call,
// for work whose waiting this layer does not see (a Firebird tool talking to the server). Like any
// attach of the layer, one that runs out its login time-out marks the server silent, and a server
// known silent does not answer at once. Never waited for: dropped while it runs, it ends by itself.
class SprawdzenieSerwera {
public:
    SprawdzenieSerwera(const QByteArray& sciezka, const QByteArray& dpb, int sekundy);
    ~SprawdzenieSerwera();
    SprawdzenieSerwera(const SprawdzenieSerwera&) = delete;
    SprawdzenieSerwera& operator=(const SprawdzenieSerwera&) = delete;
    // Empty while the attach runs; true when the server answered; false when it failed, or has run
    // well past its login time-out (no answer came).
    std::optional<bool> odpowiedz() const;

private:
    std::shared_ptr<void> proba_;
    bool milczy_ = false;
};

// The words of a client status vector (ISC_STATUS).
QString komunikatStatusu(const intptr_t* status);
MilczenieSerwera bladStatusu(const intptr_t* status);
}  // namespace StrazWywolan
