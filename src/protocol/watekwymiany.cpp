#include "watekwymiany.h"

#include "przerwaniewymiany.h"
#include "wywolaniewtoku.h"

#include <QEventLoop>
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
            // The end may open a box: inside a call the polling thread waits for, it is taken after it.
            PoWywolaniu(wlasciciel_, [this, w, koniec] {
                // Already let go (the owner waited for it itself).
                if (watek_ != w) return;
                zaczekaj();
                if (koniec) koniec();
            });
        },
        Qt::QueuedConnection);
    w->start();
    return true;
}

bool WatekWymiany::wykonaj(std::function<void()> wymiana) {
    QEventLoop petla;
    bool skonczona = false;
    if (!uruchom(std::move(wymiana), [&] {
            skonczona = true;
            petla.quit();
        }))
        return false;
    // The end is taken by this loop at the earliest (it is queued to the owner's thread).
    petla.exec();
    if (!skonczona) {
        // The loop was ended from outside (the application quits): the device is not waited out.
        przerwij();
        zaczekaj();
        return false;
    }
    return !przerwany();
}

void WatekWymiany::bezPrzerwania(const std::function<void()>& krok) {
    const WarunekPrzerwaniaWatku nigdy([] { return false; });
    krok();
}
