#include "watekwymiany.h"

#include "przerwaniewymiany.h"

#include <QThread>
#include <QtDebug>

#include <exception>

WatekWymiany::~WatekWymiany() { zaczekaj(); }

void WatekWymiany::zaczekaj() {
    if (!watek_) return;
    watek_->wait();
    delete watek_;
    watek_ = nullptr;
}

bool WatekWymiany::uruchom(std::function<void()> wymiana, std::function<void()> koniec) {
    if (watek_) return false;
    przerwij_ = false;
    watek_ = QThread::create([this, wymiana = std::move(wymiana)] {
        const WarunekPrzerwaniaWatku przerwanie([this] { return przerwij_.load(); });
        try {
            wymiana();
        } catch (const std::exception& e) {
            qWarning("Wymiana z urządzeniem przerwana wyjątkiem: %s", e.what());
        } catch (...) {
            qWarning("Wymiana z urządzeniem przerwana nieznanym wyjątkiem");
        }
    });
    QThread* w = watek_;
    QObject::connect(
        w, &QThread::finished, wlasciciel_,
        [this, w, koniec = std::move(koniec)] {
            // Already let go (the owner waited for it itself).
            if (watek_ != w) return;
            zaczekaj();
            if (koniec) koniec();
        },
        Qt::QueuedConnection);
    w->start();
    return true;
}
