#pragma once
// Services of other windows and modules that the main window calls at start-up, at the close and from
// its timers, each an entry of this table (haczyk.h). The program's assembly connects every entry;
// until then an entry holds the stand-in, which does what is written beside it ("Default").
//
// The cycle it breaks for the installation wizard, the lists' re-query and the pump-station panel:
// desktop -> configuration rooms and reports, which stand above the desktop and link it.

#include "haczyk.h"

#include <QString>

class TFMain;
struct ArgumentyPowiadomien;

namespace UslugiOkna {
// Installation wizard of a networked recorder kit, run modally; `koniec` is 1 when the installation
// was completed. The function's own result is always 0. Default: not completed.
extern Haczyk<int(int& koniec)> PokazKreatorInstalacji;

// Configuration backup: true writes "data/lastGoodConfiguration.txt", false restores it. Default:
// nothing is written.
extern Haczyk<void(bool zapis)> PokazTransmisjeKonfiguracji;

// One tick of the scheduler `Zegarglowny` (every 1000 ms once start-up is complete). The scheduler
// starts the polling thread, sets `JestWatek`, `iloscwatkow` and `mojwatek` while it runs and lowers
// them in the thread's end handler. Default: nothing (no polling).
extern Haczyk<void(TFMain&)> Zegarglowny;
// Ticks of the other timers of the main window whose handlers belong to the scheduler, the status
// messages, the alarm signalling and the external signaller. Default: nothing.
extern Haczyk<void(TFMain&)> TimerKoniecWatku;
extern Haczyk<void(TFMain&)> TimerAwaria;
extern Haczyk<void(TFMain&)> TimerCzas;
extern Haczyk<void(TFMain&)> TimerAlarm;
extern Haczyk<void(TFMain&)> TimerAlarmWiz;
extern Haczyk<void(TFMain&)> TimerBuczek;

// The notification engine, called by the reading intake with the states that outlasted their delays.
// Default: nothing is notified.
extern Haczyk<void(const ArgumentyPowiadomien&)> SprawdzPowiadomieniaOAlarmach;

// The GSM modem driver: the alarm SMS switch handed over after the settings are read, and the start of
// its check timer at the end of the third start-up stage. Default: nothing.
extern Haczyk<void(bool wysylacGSM)> UstawWysylanieGSM;
extern Haczyk<void()> WlaczSprawdzanieGSM;

// The open sensor list and alarm list re-run their queries after the intake stored readings or an
// alarm row. Default: nothing (no list is open).
extern Haczyk<void()> OdswiezListeCzujnikow;
extern Haczyk<void()> OdswiezListeAlarmow;

// The open pump-station panel reads its controller after each reading the intake stores. Default:
// nothing (no panel is open).
extern Haczyk<void()> CzytajDanePaneluRNQ;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiOkna
