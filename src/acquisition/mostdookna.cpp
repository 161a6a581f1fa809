#include "mostdookna.h"

#include <QThread>
#include <chrono>

MostDoOkna::MostDoOkna(std::function<bool()> zamykanie, QObject* rodzic)
    : QObject(rodzic), zamykanie_(std::move(zamykanie)) {}

bool MostDoOkna::przekazanieWToku() const { return wToku_.load() > 0; }

bool MostDoOkna::WywolajSynchronicznie(std::function<void()> f) {
    if (QThread::currentThread() == thread()) {
        ++wToku_;
        f();
        --wToku_;
        return true;
    }
    auto w = std::make_shared<Wywolanie>();
    // Held while the call is posted: the GUI thread starts the call only after this thread waits,
    // and everything written here before is visible there.
    std::unique_lock l(w->m);
    QMetaObject::invokeMethod(
        this,
        [this, w, f]() {
            {
                std::lock_guard l(w->m);
                if (w->etap == Wywolanie::Etap::Porzucone) return;
                w->etap = Wywolanie::Etap::Wykonywane;
            }
            ++wToku_;
            f();
            --wToku_;
            {
                std::lock_guard l(w->m);
                w->etap = Wywolanie::Etap::Zakonczone;
            }
            w->cv.notify_all();
        },
        Qt::QueuedConnection);

    for (;;) {
        if (w->etap == Wywolanie::Etap::Zakonczone) return true;
        // Once the GUI thread runs the call it is not joining this thread, so the wait goes on.
        if (w->etap == Wywolanie::Etap::Oczekuje && zamykanie_ && zamykanie_()) {
            w->etap = Wywolanie::Etap::Porzucone;
            return false;
        }
        w->cv.wait_for(l, std::chrono::milliseconds(20));
    }
}
