#pragma once
// The main window's clock tick in the running program (it reaches this object through the window while
// it exists): the clock in the status bar, the server time
// and, in direct mode, the status e-mail and SMS with the window's settings of the moment. The tick
// switches its timer off while it runs and on again after it (never in an archive installation), so
// it never overlaps itself and a failed database read does not stop the clock.

#include "statussystemu.h"

class QLabel;
class TFMain;
class TDMbazy;
class PowiadomieniaOkna;

class StatusOkna {
public:
    StatusOkna(TFMain& okno, TDMbazy& dm, PowiadomieniaOkna& powiadomienia);
    ~StatusOkna();

    StatusSystemu& status() { return status_; }
    QLabel* zegar() const { return zegar_; }
    void TimerCzasTimer();
    void kopiujUstawienia();

private:
    TFMain& okno_;
    StatusSystemu status_;
    QLabel* zegar_ = nullptr;
};
