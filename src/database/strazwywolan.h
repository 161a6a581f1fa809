#pragma once
// The guard of remote database calls: no call of a program waits forever on a server that stopped
// answering (a server process held or hung, a network that drops packets, a database shut down under
// an attachment whose answer never comes).
//
// Each connection to a server is watched from the start of its attach to its detach, the attach being
// a call like any other (dolacz); each call of the client library on it marks its start and end
// (PolaczenieBazy::Wywolanie). One thread per process looks at the calls every 200 ms. A call that
// has waited past the bound ("ustawienia.ini", section "Baza", key "CzasOdpowiedziSerwera", seconds,
// default 20) is not cut for its length alone: the guard first attaches afresh to the same database,
// with the short time-out of an attach (czasLogowania). When
// that attach works the server answers, and the call goes on (an archive, a schema upgrade, an
// optimisation step, a long report: each keeps its own stop); it is checked again after another
// bound. When the attach fails too, the call is cancelled. A server that let that attach run out its
// login time-out cannot take a cancel either: the attachment is dropped on the client side at once
// (fb_cancel_abort), which returns the call. A server that refused the attach at once still answers:
// the call is cancelled (fb_cancel_raise), and dropped when it has not returned two seconds later.
// Either way the connection then counts as lost (PolaczenieBazy::utracone), so the program goes on as
// after a server stop, and no thread waits on a silent server much longer than the bound and a login.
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
// The guard also keeps, for each server, when it last answered an attach (the program's own or the
// guard's fresh one) and when the outage going on began: the start of the call or attach that met the
// loss, but not before that answer. The outage lines (przerwabazy.h) give that start, not the moment
// a timer first heard of the loss, which on a silent server is the bound and a login later.
//
// Connections of the embedded engine are not watched: they have no server to stop answering.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace StrazWywolan {
// The bound of a call before the server is checked when the settings give none (or no positive one).
inline constexpr std::chrono::milliseconds DomyslnyLimit{20000};
}  // namespace StrazWywolan

// What the guard knows of one remote connection. The calls' marks are atomics written by the
// connection's thread; the handle is read by the guard under `blokada`.
struct StanWywolan {
    std::atomic<qint64> poczatek{0};   // steady-clock ms of the running call's start; 0: no call runs
    std::atomic<qint64> poczatekOstatniego{0};  // the same of the last call, kept after it returned
    std::atomic<quint64> numer{0};     // counts the calls, to tell one waiting call from the next
    // The guard cancelled a call of a server that did not answer: the connection counts as lost.
    std::atomic<bool> anulowane{false};
    std::mutex blokada;
    unsigned int uchwyt = 0;           // the attachment's handle; 0 once it is detached
    QByteArray sciezka;                // the client's connection string and parameters, for the
    QByteArray dpb;                    // guard's fresh attach
    QByteArray dpbPoSygnale;           // the same with the login time-out after a stop signal
    int sekundyLogowania = 0;          // the login time-out of dpb
    std::chrono::milliseconds limit{StrazWywolan::DomyslnyLimit};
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
// The server of `sciezka` answered an attach (at steady-clock `chwila`, 0: now): an outage of it is over.
void odpowiedzSerwera(const QByteArray& sciezka, qint64 chwila = 0);
// A call or attach of `sciezka` that began at `poczatekWywolania` (steady-clock ms) met the server
// lost: the outage began then, or at the server's last answer when that came later. An outage going
// on keeps its start unless this call began earlier.
void utrataSerwera(const QByteArray& sciezka, qint64 poczatekWywolania);
// The start of the outage of the server of `sciezka` going on (steady-clock ms); none while it answers.
std::optional<qint64> poczatekPrzerwy(const QByteArray& sciezka);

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

// An attach to the server of `stan` (its connection string, its limit and its probes' parameters),
// made by `dolaczenie` (which fills the status vector it is given and returns the attachment's handle,
// 0 when it failed). Since an attach in flight has no handle to cancel, it runs where it can be left:
// on a thread of its own, watched by the guard as a call of that connection from its start. The
// caller waits until the attach answers, or until the guard gives it up as it gives up a silent call
// (its bound, then a fresh attach that the server does not answer), or a second after a stop signal.
// An attach left so is detached when it returns, by its own thread; nobody waits for it, the end of
// the program neither. An attach that answered leaves `stan` watched with its handle; one that failed
// or was left is no longer watched.
struct WynikDolaczenia {
    unsigned int uchwyt = 0;             // the attachment; 0 when the attach failed or was left
    std::vector<intptr_t> status;        // the attach's status vector (ISC_STATUS_ARRAY) when it returned
    bool porzucone = false;              // no answer in time: the attach was left
};
WynikDolaczenia dolacz(const std::shared_ptr<StanWywolan>& stan, std::function<unsigned int(intptr_t*)> dolaczenie);

// The error of a call or attach given up because its server did not answer.
MilczenieSerwera bladMilczenia(const QByteArray& sciezka);

// The words of a client status vector (ISC_STATUS).
QString komunikatStatusu(const intptr_t* status);
MilczenieSerwera bladStatusu(const intptr_t* status);
}  // namespace StrazWywolan
