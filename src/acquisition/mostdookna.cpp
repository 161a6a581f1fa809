#include "mostdookna.h"

#include "wywolaniewtoku.h"

#include <QThread>
#include <chrono>

MostDoOkna::MostDoOkna(std::function<bool()> zamykanie, QObject* rodzic)
    : QObject(rodzic), zamykanie_(std::move(zamykanie)) {}

bool MostDoOkna::przekazanieWToku() const { return wToku_.load() > 0; }

bool MostDoOkna::WywolajSynchronicznie(std::function<void()> f) {
    if (QThread::currentThread() == thread()) {
        ++wToku_;
        struct Koniec {
            std::atomic<int>& n;
            ~Koniec() { --n; }
        } koniec{wToku_};
        f();
        return true;
    }
    auto w = std::make_shared<Wywolanie>();
    w->f = std::move(f);
    std::unique_lock l(m_);
    kolejka_.push_back(w);
    l.unlock();
    QMetaObject::invokeMethod(this, "obsluz", Qt::QueuedConnection);
    l.lock();
    for (;;) {
        if (w->etap == Wywolanie::Etap::Zakonczone) {
            if (w->blad) std::rethrow_exception(w->blad);
            return true;
        }
        // Once the GUI thread runs the call it is not joining this thread, so the wait goes on.
        if (w->etap == Wywolanie::Etap::Oczekuje && zamykanie_ && zamykanie_()) {
            w->etap = Wywolanie::Etap::Porzucone;
            return false;
        }
        cv_.wait_for(l, std::chrono::milliseconds(20));
    }
}

void MostDoOkna::obsluz() {
    for (;;) {
        std::shared_ptr<Wywolanie> w;
        {
            std::lock_guard l(m_);
            if (kolejka_.empty()) return;
            w = kolejka_.front();
            kolejka_.pop_front();
            if (w->etap == Wywolanie::Etap::Porzucone) continue;
            w->etap = Wywolanie::Etap::Wykonywane;
        }
        ++wToku_;
        std::exception_ptr blad;
        try {
            // The worker waits for it: no window may open inside it.
            const WywolanieWToku wToku;
            w->f();
        } catch (...) {
            // Goes back to the waiting worker; the GUI thread's event loop never sees it.
            blad = std::current_exception();
        }
        --wToku_;
        {
            std::lock_guard l(m_);
            w->blad = std::move(blad);
            w->etap = Wywolanie::Etap::Zakonczone;
        }
        cv_.notify_all();
    }
}
