#pragma once
// Services of other windows and modules that the main window calls at start-up, at the close and from
// its timers, each reachable through one replaceable entry. Until the module that owns a service is
// built, its entry does what the program can do without it (written beside each entry); that module,
// or a test, installs its own function.

#include <QString>
#include <functional>

class TFMain;
struct ArgumentyPowiadomien;

namespace UslugiOkna {
// Installation wizard of a networked recorder kit, run modally; `koniec` is 1 when the installation
// was completed. The function's own result is always 0. Default: not completed.
extern std::function<int(int& koniec)> PokazKreatorInstalacji;

// Configuration backup: true writes "data/lastGoodConfiguration.txt", false restores it. Default:
// nothing is written.
extern std::function<void(bool zapis)> PokazTransmisjeKonfiguracji;

// One tick of the scheduler `Zegarglowny` (every 1000 ms once start-up is complete). The scheduler
// starts the polling thread, sets `JestWatek`, `iloscwatkow` and `mojwatek` while it runs and lowers
// them in the thread's end handler. Default: nothing (no polling).
extern std::function<void(TFMain&)> Zegarglowny;
// Ticks of the other timers of the main window whose handlers belong to the scheduler, the status
// messages, the alarm signalling and the external signaller. Default: nothing.
extern std::function<void(TFMain&)> TimerKoniecWatku;
extern std::function<void(TFMain&)> TimerAwaria;
extern std::function<void(TFMain&)> TimerCzas;
extern std::function<void(TFMain&)> TimerAlarm;
extern std::function<void(TFMain&)> TimerAlarmWiz;
extern std::function<void(TFMain&)> TimerBuczek;

// The notification engine, called by the reading intake with the states that outlasted their delays.
// Default: nothing is notified.
extern std::function<void(const ArgumentyPowiadomien&)> SprawdzPowiadomieniaOAlarmach;

// The GSM modem driver: the alarm SMS switch handed over after the settings are read, and the start of
// its check timer at the end of the third start-up stage. Default: nothing.
extern std::function<void(bool wysylacGSM)> UstawWysylanieGSM;
extern std::function<void()> WlaczSprawdzanieGSM;

// Objects the start-up block creates beside the main window: the daily optimisation prompt, the GSM
// modem driver and the archive data module. Default: nothing is created.
extern std::function<void()> UtworzMonitOptymalizacji;
extern std::function<void()> UtworzModemGSM;
extern std::function<void()> UtworzModulArchiwum;

// The open sensor list and alarm list re-run their queries after the intake stored readings or an
// alarm row. Default: nothing (no list is open).
extern std::function<void()> OdswiezListeCzujnikow;
extern std::function<void()> OdswiezListeAlarmow;

// The open pump-station panel reads its controller after each reading the intake stores. Default:
// nothing (no panel is open).
extern std::function<void()> CzytajDanePaneluRNQ;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiOkna
