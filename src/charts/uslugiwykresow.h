#pragma once
// The chart windows' connection to the rest of the program: PodlaczWykresy hands the lists and the
// main window the chart entries (sensor chart, common chart, signal levels), and the windows of other
// parts that a chart opens are entries of this table (haczyk.h). Until the program's assembly connects
// such an entry it holds the stand-in, which does nothing. The cycle it breaks: charts -> notification
// windows (the alarm area's description), a library on the charts' own layer.

#include "haczyk.h"

#include <QDateTime>

namespace UslugiWykresow {
// Description editor of an alarm area: sensor, archive number, archived, area start.
extern Haczyk<void(int nr, int archiwum, bool arch, const QDateTime& start)> PokazOpisObszaru;

// Installs the chart windows in the lists' entries.
void PodlaczWykresy();
// Puts those entries and the ones above back to their defaults (the program's end, tests).
void OdlaczWykresy();
}  // namespace UslugiWykresow
