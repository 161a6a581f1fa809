#pragma once
// Live reads of the record-keeping controllers by the polling thread: the cable controller's register
// block and the KRD status (the commands behind the thread's status cache), the QVSA channels and
// the FEROX regulators. The FEROX 02/50 time channel shows the regulator's planned end time and set
// time, or its work mode through the sentinels -500000 to -500007.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>

KodWynikuKomunikacji RejestryKablowej(QByteArray& odp, uint8_t adres, TParamTrans t);
KodWynikuKomunikacji DekodujKanalKablowej(int wCentr, TDaneQVT& d, const QByteArray& odp, int typ);
KodWynikuKomunikacji BiezaceKRD(QByteArray& odp, uint8_t adres, TParamTrans t);
KodWynikuKomunikacji DekodujKanalKRD(int wCentr, TDaneQVT& d, const QByteArray& odp, int typ);

// Seconds as minutes rounded up when the regulator's time base is 0, else unchanged.
int CzasFEROXWMinutach(int sekundy, int podstawaCzasu);
// The values of a FEROX 02/50 channel (1..4) from its decoded status, as the tiles show them.
void WartosciKanaluFEROX(int wCentr, const TDaneFerox& f, TDaneQVT& d);

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

// Settings and stamps of the record downloads by the polling thread, written by the main window
// (settings at start-up, the status-text hook once) and read by the thread; the stamps are set at
// the end of each polling run for the families whose download completed in it (ms since the epoch,
// 0 never).
struct UstawieniaRejestracjiWatku {
    std::atomic<bool> AutomatycznyOdczytKabla{true};
    std::atomic<int> MAXREJESTRACJI{1000};
    std::atomic<bool> QVSAAutoREeset{false};
    std::atomic<int> QVSAResetCount{100000};
    std::atomic<int> COIleCzytacRejestracjeKabel{15};
    std::atomic<int> COIleCzytacRejestracjeQVSA{15};
    std::atomic<int> COIleCzytacRejestracjeKRD{15};
    std::atomic<qint64> OstatniePytanieKabla{0};
    std::atomic<qint64> OstatniePytanieQVSA{0};
    std::atomic<qint64> OstatniePytanieKRD{0};
    std::atomic<qint64> OstatniePytanieFEROX{0};
    // The text of the main window's status panel; called on the GUI thread.
    std::function<void(const QString&)> tekstStatusu;
};
UstawieniaRejestracjiWatku& UstawieniaRejestracji();

// Whether at least minuty minutes passed since the stamp (ms since the epoch; 0: never).
bool MinelyMinuty(qint64 znacznik, int minuty, const QDateTime& teraz);
