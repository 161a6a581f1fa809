#include "strazwywolan.h"

#include "plikini.h"
#include "strazprogramu.h"

#include <ibase.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {
constexpr qint64 TaktMs = 200;
// From the cancel of a call to the drop of its attachment: a call that a cancel can end has ended.
constexpr qint64 DoPorzuceniaMs = 2000;
// The same after a stop signal: the end should not wait.
constexpr qint64 DoPorzuceniaPoSygnaleMs = 1000;

// A fresh attach to the database of a waiting call, on a thread of its own (it may take the attach's
// whole time-out). wynik: -1 still running, 0 failed, 1 the server answered.
struct Proba {
    std::thread watek;
    std::atomic<int> wynik{-1};
    std::atomic<bool> milczy{false};  // failed by running out its login time-out
    qint64 poczatek = 0;              // steady-clock ms of its start
    int sekundy = 0;                  // its login time-out
    // Still running well past its own login time-out: the client library does not always keep that
    // time-out against a server that took the connection and then went silent, so no answer came.
    bool zawieszona(qint64 t) const { return wynik < 0 && t - poczatek >= sekundy * 1000LL + 3000; }
    ~Proba() {
        if (watek.joinable()) watek.join();
    }
};

// The server part of a connection string ("host/port").
QByteArray serwer(const QByteArray& sciezka) { return sciezka.left(sciezka.indexOf(':')); }

// The servers known silent, each with the attach that shows its return.
struct Milczacy {
    StrazWywolan::MilczenieSerwera blad;
    QByteArray sciezka, dpb;
    int sekundy = 0;
    std::shared_ptr<Proba> proba;
    qint64 koniecProby = 0;  // when the last fresh attach failed
};
// Never destroyed: the end of the process does not wait for a fresh attach still running (it may take
// its whole login time-out), it ends with the process.
std::mutex& blokadaMilczacych = *new std::mutex;
std::map<QByteArray, Milczacy>& milczace = *new std::map<QByteArray, Milczacy>;
// How many servers are known silent: every call of a remote connection asks, and nearly always none is.
std::atomic<int> liczbaMilczacych{0};

// Between two fresh attaches to a silent server.
constexpr qint64 OdstepProbMs = 2000;

// Each server's last answer and the start of its outage going on (steady-clock ms, 0: none).
struct OdpowiedziSerwera {
    qint64 odpowiedz = 0;
    qint64 przerwa = 0;
};
std::mutex& blokadaOdpowiedzi = *new std::mutex;
std::map<QByteArray, OdpowiedziSerwera>& odpowiedzi = *new std::map<QByteArray, OdpowiedziSerwera>;

void zapiszMilczenie(const QByteArray& sciezka, const QByteArray& dpb, int sekundy,
                     const StrazWywolan::MilczenieSerwera& blad) {
    std::lock_guard<std::mutex> l(blokadaMilczacych);
    const auto [it, nowy] = milczace.try_emplace(serwer(sciezka));
    if (nowy) ++liczbaMilczacych;
    Milczacy& m = it->second;
    m.blad = blad;
    m.sciezka = sciezka;
    m.dpb = dpb;
    m.sekundy = sekundy;
    if (!m.proba) m.koniecProby = StrazWywolan::teraz();
}

// A fresh attach that ran out its login time-out marks its server silent.
std::shared_ptr<Proba> sprobujPolaczyc(const QByteArray& sciezka, const QByteArray& dpb, int sekundy,
                                       bool oznacz = true) {
    auto p = std::make_shared<Proba>();
    p->poczatek = StrazWywolan::teraz();
    p->sekundy = sekundy;
    p->watek = std::thread([p = p.get(), sciezka, dpb, sekundy, oznacz] {
        ISC_STATUS_ARRAY status;
        isc_db_handle db = 0;
        const qint64 poczatek = StrazWywolan::teraz();
        isc_attach_database(status, static_cast<short>(sciezka.size()), sciezka.constData(), &db,
                            static_cast<short>(dpb.size()), dpb.constData());
        const bool odpowiada = !(status[0] == 1 && status[1] != 0);
        if (odpowiada) {
            isc_detach_database(status, &db);
            StrazWywolan::odpowiedzSerwera(sciezka);
        } else if (StrazWywolan::przekroczonyCzasLogowania(StrazWywolan::teraz() - poczatek, sekundy)) {
            p->milczy = true;
            if (oznacz) zapiszMilczenie(sciezka, dpb, sekundy, StrazWywolan::bladStatusu(status));
        }
        p->wynik = odpowiada ? 1 : 0;
    });
    return p;
}

std::shared_ptr<Proba> sprawdzSerwer(const StanWywolan& s, bool poSygnale) {
    return poSygnale ? sprobujPolaczyc(s.sciezka, s.dpbPoSygnale, StrazWywolan::CzasLogowaniaPoSygnale)
                     : sprobujPolaczyc(s.sciezka, s.dpb, s.sekundyLogowania);
}

void anuluj(StanWywolan& s, int rodzaj) {
    std::lock_guard<std::mutex> l(s.blokada);
    if (!s.uchwyt) return;
    isc_db_handle db = s.uchwyt;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &db, static_cast<unsigned short>(rodzaj));
}

// One waiting call as the guard follows it.
struct Obserwacja {
    enum class Faza { Czeka, Sprawdzanie, Odpowiada, Anulowane, SprawdzaniePoSygnale, PoSygnale, Porzucone };
    std::shared_ptr<StanWywolan> stan;
    quint64 numer = 0;
    Faza faza = Faza::Czeka;
    qint64 chwila = 0;      // start of the phase
    bool naSygnal = false;  // cancelled by a stop signal
    std::shared_ptr<Proba> proba;
};

class Straznik {
public:
    Straznik() : watek_([this] { petla(); }) {}
    ~Straznik() {
        {
            std::lock_guard<std::mutex> l(m_);
            koniec_ = true;
        }
        cv_.notify_all();
        watek_.join();
    }
    void dodaj(const std::shared_ptr<StanWywolan>& s) {
        std::lock_guard<std::mutex> l(m_);
        obserwacje_[s.get()].stan = s;
    }
    void usun(const std::shared_ptr<StanWywolan>& s) {
        std::shared_ptr<Proba> proba;
        {
            std::lock_guard<std::mutex> l(m_);
            const auto it = obserwacje_.find(s.get());
            if (it == obserwacje_.end()) return;
            proba = std::move(it->second.proba);
            obserwacje_.erase(it);
        }
        // A fresh attach still running ends by its own time-out; it is not waited for here.
        if (proba && proba->watek.joinable()) {
            std::lock_guard<std::mutex> l(m_);
            porzuconeProby_.push_back(std::move(proba));
        }
    }

private:
    void petla() {
        std::unique_lock<std::mutex> l(m_);
        while (!koniec_) {
            cv_.wait_for(l, std::chrono::milliseconds(TaktMs));
            if (koniec_) break;
            const qint64 t = StrazWywolan::teraz();
            // The handler's own moment: a call that began after it is one of the end's own.
            chwilaSygnalu_ = SygnalyZatrzymania::chwilaOdebrania();
            if (chwilaSygnalu_ == 0) milczaceSerwery_.clear();
            znaneMilczace_.clear();
            if (liczbaMilczacych.load() > 0) {
                std::lock_guard<std::mutex> lm(blokadaMilczacych);
                for (const auto& [s, m] : milczace) znaneMilczace_.insert(s);
            }
            for (auto& [klucz, o] : obserwacje_) krok(o, t);
            sprawdzMilczace(t);
            porzuconeProby_.erase(std::remove_if(porzuconeProby_.begin(), porzuconeProby_.end(),
                                                 [](const std::shared_ptr<Proba>& p) { return p->wynik >= 0; }),
                                  porzuconeProby_.end());
        }
    }

    // The server part of a connection string, to know the servers the end found silent.
    static QByteArray serwer(const StanWywolan& s) { return ::serwer(s.sciezka); }

    // Each silent server gets a fresh attach every few seconds; an answer, or a refusal at once (a
    // server that answers, if only to say no), ends its silence. None after a stop signal: the end
    // waits for no login, and its attaches to the server fail at once all the same.
    void sprawdzMilczace(qint64 t) {
        std::lock_guard<std::mutex> l(blokadaMilczacych);
        for (auto it = milczace.begin(); it != milczace.end();) {
            Milczacy& m = it->second;
            if (m.proba && m.proba->wynik < 0) {
                ++it;
                continue;
            }
            if (m.proba) {
                const bool cisza = m.proba->wynik == 0 && m.proba->milczy;
                m.proba.reset();
                if (!cisza) {
                    it = milczace.erase(it);
                    --liczbaMilczacych;
                    continue;
                }
                m.koniecProby = t;
            }
            if (chwilaSygnalu_ == 0 && t - m.koniecProby >= OdstepProbMs)
                m.proba = sprobujPolaczyc(m.sciezka, m.dpb, m.sekundy, false);
            ++it;
        }
    }

    void porzuc(Obserwacja& o, StanWywolan& s) {
        s.anulowane = true;
        anuluj(s, fb_cancel_abort);
        o.faza = Obserwacja::Faza::Porzucone;
        if (chwilaSygnalu_ != 0) milczaceSerwery_.insert(serwer(s));
    }

    void krok(Obserwacja& o, qint64 t) {
        StanWywolan& s = *o.stan;
        const qint64 poczatek = s.poczatek.load();
        const quint64 numer = s.numer.load();
        if (poczatek == 0 || numer != o.numer) {
            if (o.proba && o.proba->wynik < 0) porzuconeProby_.push_back(std::move(o.proba));
            o.proba.reset();
            o.numer = numer;
            o.faza = Obserwacja::Faza::Czeka;
            o.naSygnal = false;
            if (poczatek == 0) return;
        }
        using F = Obserwacja::Faza;
        const bool probaSkonczona = o.proba && o.proba->wynik >= 0;
        if (chwilaSygnalu_ != 0 && (o.faza == F::Czeka || o.faza == F::Sprawdzanie || o.faza == F::Odpowiada)) {
            if (poczatek <= chwilaSygnalu_) {
                // A call the stop found waiting ends now, and its attachment goes unless its server
                // answers.
                if (!o.proba || probaSkonczona)
                    o.proba = sprawdzSerwer(s, true);
                else
                    porzuconeProby_.push_back(std::exchange(o.proba, sprawdzSerwer(s, true)));
                anuluj(s, fb_cancel_raise);
                o.faza = F::Anulowane;
                o.naSygnal = true;
                o.chwila = t;
                return;
            }
            // A call of the end itself (a commit at the close) is its own while its server answers; on
            // a server the end already found silent it waits for nothing.
            if (milczaceSerwery_.count(serwer(s))) {
                porzuc(o, s);
            } else if (o.faza == F::Czeka && t - poczatek >= DoPorzuceniaPoSygnaleMs) {
                o.proba = sprawdzSerwer(s, true);
                o.faza = F::SprawdzaniePoSygnale;
                o.chwila = t;
            }
            return;
        }
        switch (o.faza) {
        case F::Czeka:
            if (t - poczatek < s.limit.count()) return;
            // A server already found silent is not asked again: the call is dropped at its bound, so
            // that a silence costs one bound and one login however many calls meet it.
            if (znaneMilczace_.count(serwer(s))) {
                porzuc(o, s);
                return;
            }
            o.proba = sprawdzSerwer(s, false);
            o.faza = F::Sprawdzanie;
            return;
        case F::Sprawdzanie: {
            bool milczy = false;
            if (!probaSkonczona) {
                if (!o.proba->zawieszona(t)) return;
                // No answer to the fresh attach either; it is left to end by itself. The server is
                // silent as surely as when the attach runs out its time-out.
                porzuconeProby_.push_back(std::move(o.proba));
                milczy = true;
                zapiszMilczenie(s.sciezka, s.dpb, s.sekundyLogowania, StrazWywolan::bladMilczenia(s.sciezka));
            } else if (o.proba->wynik == 1) {
                // A slow call of a server that answers: looked at again after another bound.
                o.faza = F::Odpowiada;
                o.chwila = t;
                o.proba.reset();
                return;
            } else {
                milczy = o.proba->milczy;
            }
            o.proba.reset();
            // A server that did not answer a login in its time takes no cancel either: waiting for
            // one would only hold the call longer.
            if (milczy) {
                porzuc(o, s);
                return;
            }
            s.anulowane = true;
            anuluj(s, fb_cancel_raise);
            o.faza = F::Anulowane;
            o.chwila = t;
            return;
        }
        case F::Odpowiada:
            if (t - o.chwila < s.limit.count()) return;
            if (znaneMilczace_.count(serwer(s))) {
                porzuc(o, s);
                return;
            }
            o.proba = sprawdzSerwer(s, false);
            o.faza = F::Sprawdzanie;
            return;
        case F::Anulowane:
            if (o.naSygnal) {
                if (t - o.chwila < DoPorzuceniaPoSygnaleMs) return;
                // The server answered the fresh attach: the call is its own (a roll-back at the end)
                // and goes on. Still no answer: the attachment is dropped.
                if (probaSkonczona && o.proba->wynik == 1) {
                    o.faza = F::PoSygnale;
                    return;
                }
            } else if (t - o.chwila < DoPorzuceniaMs) {
                return;
            }
            porzuc(o, s);
            return;
        case F::SprawdzaniePoSygnale:
            if (probaSkonczona && o.proba->wynik == 1)
                o.faza = F::PoSygnale;
            else if (probaSkonczona || t - o.chwila >= DoPorzuceniaPoSygnaleMs)
                porzuc(o, s);
            return;
        case F::PoSygnale:
        case F::Porzucone:
            return;
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool koniec_ = false;
    std::map<StanWywolan*, Obserwacja> obserwacje_;
    qint64 chwilaSygnalu_ = 0;  // when the stop signal came; 0: none came
    std::set<QByteArray> milczaceSerwery_;  // servers whose call the end had to drop
    std::set<QByteArray> znaneMilczace_;    // the servers known silent, as of this look
    // Fresh attaches whose call ended first: kept until their own time-out ends them.
    std::vector<std::shared_ptr<Proba>> porzuconeProby_;
    std::thread watek_;
};

Straznik& straznik() {
    static Straznik s;
    return s;
}
}  // namespace

namespace StrazWywolan {

std::chrono::milliseconds limitZUstawien() {
    const double sekundy =
        PlikIni(QStringLiteral("ustawienia.ini"))
            .czytajDouble(QStringLiteral("Baza"), QStringLiteral("CzasOdpowiedziSerwera"), DomyslnyLimit.count() / 1000.0);
    if (!(sekundy > 0)) return DomyslnyLimit;
    return std::chrono::milliseconds(static_cast<qint64>(std::llround(std::min(sekundy, 86400.0) * 1000)));
}

int czasLogowania(std::chrono::milliseconds limit) {
    // The program is ending: it waits for no login.
    if (SygnalyZatrzymania::odebrano()) return CzasLogowaniaPoSygnale;
    const qint64 sekundy = (limit.count() + 999) / 1000;
    return static_cast<int>(std::clamp<qint64>(sekundy, 2, 5));
}

void obserwuj(const std::shared_ptr<StanWywolan>& stan) { straznik().dodaj(stan); }

void zakoncz(const std::shared_ptr<StanWywolan>& stan) { straznik().usun(stan); }

std::optional<MilczenieSerwera> milczenie(const QByteArray& sciezka) {
    if (liczbaMilczacych.load() == 0) return std::nullopt;
    std::lock_guard<std::mutex> l(blokadaMilczacych);
    const auto it = milczace.find(serwer(sciezka));
    if (it == milczace.end()) return std::nullopt;
    return it->second.blad;
}

void oznaczMilczenie(const QByteArray& sciezka, const QByteArray& dpb, int sekundy, const MilczenieSerwera& blad) {
    zapiszMilczenie(sciezka, dpb, sekundy, blad);
    // The guard's thread probes it from now on.
    straznik();
}

void odpowiedzSerwera(const QByteArray& sciezka, qint64 chwila) {
    if (chwila <= 0) chwila = teraz();
    std::lock_guard<std::mutex> l(blokadaOdpowiedzi);
    OdpowiedziSerwera& o = odpowiedzi[serwer(sciezka)];
    o.odpowiedz = chwila;
    o.przerwa = 0;
}

void utrataSerwera(const QByteArray& sciezka, qint64 poczatekWywolania) {
    const qint64 t = teraz();
    if (poczatekWywolania <= 0 || poczatekWywolania > t) poczatekWywolania = t;
    std::lock_guard<std::mutex> l(blokadaOdpowiedzi);
    OdpowiedziSerwera& o = odpowiedzi[serwer(sciezka)];
    // The server answered after the call began: it was still there then.
    const qint64 poczatek = std::max(poczatekWywolania, o.odpowiedz);
    if (o.przerwa == 0 || poczatek < o.przerwa) o.przerwa = poczatek;
}

std::optional<qint64> poczatekPrzerwy(const QByteArray& sciezka) {
    std::lock_guard<std::mutex> l(blokadaOdpowiedzi);
    const auto it = odpowiedzi.find(serwer(sciezka));
    if (it == odpowiedzi.end() || it->second.przerwa == 0) return std::nullopt;
    return it->second.przerwa;
}

bool przekroczonyCzasLogowania(qint64 ms, int sekundy) { return sekundy > 0 && ms >= sekundy * 1000LL - 250; }

namespace {
// Checks dropped while their attach ran: kept (never destroyed, never joined at the end of the
// process) until the attach ends by itself.
std::mutex& blokadaPorzuconychSprawdzen = *new std::mutex;
std::vector<std::shared_ptr<Proba>>& porzuconeSprawdzenia = *new std::vector<std::shared_ptr<Proba>>;
}  // namespace

SprawdzenieSerwera::SprawdzenieSerwera(const QByteArray& sciezka, const QByteArray& dpb, int sekundy) {
    if (milczenie(sciezka)) {
        milczy_ = true;
        return;
    }
    proba_ = sprobujPolaczyc(sciezka, dpb, sekundy);
    straznik();
}

SprawdzenieSerwera::~SprawdzenieSerwera() {
    auto proba = std::static_pointer_cast<Proba>(proba_);
    std::lock_guard<std::mutex> l(blokadaPorzuconychSprawdzen);
    porzuconeSprawdzenia.erase(std::remove_if(porzuconeSprawdzenia.begin(), porzuconeSprawdzenia.end(),
                                              [](const std::shared_ptr<Proba>& p) { return p->wynik >= 0; }),
                               porzuconeSprawdzenia.end());
    if (proba && proba->wynik < 0) porzuconeSprawdzenia.push_back(std::move(proba));
}

std::optional<bool> SprawdzenieSerwera::odpowiedz() const {
    if (milczy_) return false;
    const auto* p = static_cast<const Proba*>(proba_.get());
    if (p->wynik >= 0) return p->wynik == 1;
    if (p->zawieszona(teraz())) return false;
    return std::nullopt;
}

MilczenieSerwera bladMilczenia(const QByteArray& sciezka) {
    return {QString::fromUtf8("Serwer bazy danych nie odpowiada (%1).").arg(QString::fromUtf8(::serwer(sciezka))),
            isc_network_error, -902};
}

namespace {
// One attach run where it can be left, shared by its thread and the caller that waits for it.
struct Dolaczanie {
    std::mutex m;
    std::condition_variable cv;
    bool gotowe = false;     // the attach returned; its outcome is below
    bool porzucone = false;  // the caller stopped waiting: the thread detaches what it gets
    isc_db_handle db = 0;
    ISC_STATUS_ARRAY status{};
};

// Checked this often for the guard's decision and a stop signal; the attach's own answer wakes the
// caller at once.
constexpr auto TaktDolaczania = std::chrono::milliseconds(50);
}  // namespace

WynikDolaczenia dolacz(const std::shared_ptr<StanWywolan>& stan, std::function<unsigned int(intptr_t*)> dolaczenie) {
    auto d = std::make_shared<Dolaczanie>();
    // Marked as a call before the guard sees it, so that the guard follows it from its start.
    stan->numer.fetch_add(1);
    const qint64 poczatek = std::max<qint64>(1, teraz());
    stan->poczatekOstatniego.store(poczatek);
    stan->poczatek.store(poczatek);
    obserwuj(stan);
    const auto praca = [d, dolaczenie = std::move(dolaczenie)] {
        ISC_STATUS_ARRAY status;
        isc_db_handle db = dolaczenie(status);
        std::unique_lock<std::mutex> l(d->m);
        if (d->porzucone) {
            l.unlock();
            // Nobody took it: the attachment goes at once.
            if (db) {
                ISC_STATUS_ARRAY s2;
                isc_detach_database(s2, &db);
            }
            return;
        }
        d->db = db;
        std::copy(std::begin(status), std::end(status), std::begin(d->status));
        d->gotowe = true;
        d->cv.notify_all();
    };
    try {
        std::thread(praca).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the attach runs here, bounded by its connect time-out alone.
        praca();
    }

    WynikDolaczenia w;
    {
        std::unique_lock<std::mutex> l(d->m);
        while (!d->gotowe) {
            d->cv.wait_for(l, TaktDolaczania);
            if (d->gotowe) break;
            // The guard gave it up as a call of a silent server.
            if (stan->anulowane.load()) break;
            // The program is ending: it waits for no attach, whatever its server does.
            const qint64 sygnal = SygnalyZatrzymania::chwilaOdebrania();
            if (sygnal != 0 && teraz() - std::max(poczatek, sygnal) >= CzasLogowaniaPoSygnale * 1000LL) break;
        }
        if (d->gotowe) {
            w.uchwyt = d->db;
            w.status.assign(std::begin(d->status), std::end(d->status));
        } else {
            d->porzucone = true;
            w.porzucone = true;
        }
    }
    stan->poczatek.store(0);
    if (w.uchwyt) {
        // An answer that raced the guard's decision is an answer: the connection is not lost.
        stan->anulowane = false;
        std::lock_guard<std::mutex> l(stan->blokada);
        stan->uchwyt = w.uchwyt;
    } else {
        zakoncz(stan);
    }
    return w;
}

QString komunikatStatusu(const intptr_t* status) {
    QStringList linie;
    char bufor[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(bufor, sizeof bufor, &p) > 0) linie << QString::fromUtf8(bufor);
    return linie.join(QLatin1Char('\n'));
}

MilczenieSerwera bladStatusu(const intptr_t* status) {
    return {komunikatStatusu(status), static_cast<long>(status[1]), static_cast<int>(isc_sqlcode(status))};
}

qint64 teraz() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace StrazWywolan
