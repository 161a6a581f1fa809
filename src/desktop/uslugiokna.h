#pragma once
// What the reading intake of the main window's polling asks of windows above the desktop after it
// stored readings, each an entry of this table (haczyk.h). The program's assembly connects every
// entry; until then an entry holds the stand-in, which does nothing (no list or panel is open).
//
// The cycle it breaks: desktop -> reports (the sensor list and the alarm list) and the configuration
// rooms (the pump-station panel), which stand above the desktop and link it.

#include "haczyk.h"

namespace UslugiOkna {
// The open sensor list and alarm list re-run their queries after the intake stored readings or an
// alarm row.
extern Haczyk<void()> OdswiezListeCzujnikow;
extern Haczyk<void()> OdswiezListeAlarmow;

// The open pump-station panel reads its controller after each reading the intake stores.
extern Haczyk<void()> CzytajDanePaneluRNQ;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiOkna
