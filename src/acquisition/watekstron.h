#pragma once
// TStronyWatek: one pass over the active radio sensors that imports their recorded pages from the
// page files the polling thread keeps ("data/flash<key>.txt", the page the sensor still writes, and
// "data/<key>.txt", its earlier pages), through a reading store of its own. The first pass stores the
// flash page and sets the counter to walk back from the page below it; each later pass imports one
// earlier page, down to page 1, then goes on forwards from the highest stored page up to the current
// one. A stop request ends the pass in the middle of a page with nothing of that page committed.

#include "dmwatek.h"
#include "zapisystron.h"

#include <QDateTime>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class TStronyWatek : public QThread {
    Q_OBJECT
public:
    // nazwaBazy: the main data module's connection string. koniec (may be empty) runs on the thread
    // that owns this object once the pass has ended.
    explicit TStronyWatek(QString nazwaBazy, QObject* rodzic = nullptr);
    ~TStronyWatek() override;

    // Asks the pass to stop (also before it has started).
    void Terminate() {
        zatrzymaj_ = true;
        requestInterruption();
    }
    // The pass was asked to stop; still known after it has ended.
    bool zatrzymany() const { return zatrzymaj_; }

    // Minutes between visits of a sensor whose counters are up to date (the polling thread's
    // "CoIleCzytacFlashRadio").
    std::atomic<int> CoIleCzytacFlashRadio{15};

protected:
    void run() override;

private:
    void CzytajStronyZPlikow(int nr_strony, int aktualna_strona);
    void ZapiszNumerStrony();
    bool Zatrzymany() const { return zatrzymaj_ || isInterruptionRequested(); }

    std::atomic<bool> zatrzymaj_{false};
    QString nazwaBazy_;
    std::unique_ptr<TDMwatek> dm;
    std::unique_ptr<ZapisyStron> zapisy_;
    int nr_strony_do_zapisu = 0;
    int odczytana_strona = 0;
    int aktualna_strona_zapis = 0;
    bool pierwsza_strona = false;
    qint64 klucz = 0;
    int nr = 0;
    QDateTime DataKoncaFlash;
    QDateTime dataost;
    int ofset1 = 0, ofset2 = 0;
};
