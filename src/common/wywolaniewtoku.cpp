#include "wywolaniewtoku.h"

#include "wspolne.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <deque>
#include <exception>

namespace {
struct Odlozona {
    QPointer<QObject> kontekst;
    const void* klucz;
    std::function<void()> praca;
};

// Main thread only.
int glebokosc = 0;
std::deque<Odlozona> odlozone;
bool zaplanowane = false;

bool watekGlowny() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void uruchomOdlozone();

void zaplanuj() {
    if (zaplanowane || odlozone.empty() || !QCoreApplication::instance()) return;
    zaplanowane = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &uruchomOdlozone, Qt::QueuedConnection);
}

void uruchomOdlozone() {
    zaplanowane = false;
    // One at a time from the shared queue: a piece that opens a window lets the next ones run from that
    // window's loop, as their timers would have fired there.
    while (glebokosc == 0 && !odlozone.empty()) {
        Odlozona o = std::move(odlozone.front());
        odlozone.pop_front();
        if (!o.kontekst) continue;
        try {
            o.praca();
        } catch (const std::exception& e) {
            LogujSystem(QStringLiteral("Zadanie odłożone na koniec wywołania: %1").arg(QString::fromLocal8Bit(e.what())));
        } catch (...) {
            LogujSystem(QStringLiteral("Zadanie odłożone na koniec wywołania: nieznany błąd"));
        }
    }
    // A call under way meanwhile plans the rest at its end.
}
}  // namespace

WywolanieWToku::WywolanieWToku() : glowny_(watekGlowny()) {
    if (glowny_) ++glebokosc;
}

WywolanieWToku::~WywolanieWToku() {
    if (!glowny_) return;
    if (--glebokosc == 0) zaplanuj();
}

bool TrwaWywolanie() { return glebokosc > 0 && watekGlowny(); }

void PoWywolaniu(QObject* kontekst, std::function<void()> praca, const void* klucz) {
    // The same work already waiting (also when its timer fires again before it has run): once.
    if (klucz && watekGlowny())
        for (const Odlozona& o : odlozone)
            if (o.klucz == klucz && o.kontekst == kontekst) return;
    if (!TrwaWywolanie()) {
        praca();
        return;
    }
    odlozone.push_back({kontekst, klucz, std::move(praca)});
}

void PolaczPoWywolaniu(QTimer* timer, QObject* odbiorca, std::function<void()> obsluga) {
    QObject::connect(timer, &QTimer::timeout, odbiorca,
                     [timer, odbiorca, obsluga = std::move(obsluga)] { PoWywolaniu(odbiorca, obsluga, timer); });
}

QEventLoop::ProcessEventsFlags ZdarzeniaPetli() {
    return TrwaWywolanie() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
}

void PrzetworzZdarzenia() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(ZdarzeniaPetli());
}
