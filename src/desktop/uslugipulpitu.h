#pragma once
// What the desktop needs of windows and engines built elsewhere (the sensor chooser, the alarm
// counter and blinking, the notification panel, the chart's selection), each an entry of this table
// (haczyk.h) that the program's assembly connects. Until then each entry holds the stand-in, which
// does what is written beside it ("Default").
//
// The cycle it breaks for the sensor chooser: desktop -> reports (the sensor list), which links the
// desktop.

#include "haczyk.h"

#include <QString>

class TFMain;
class TOknoPodglad2;

namespace UslugiPulpitu {
// The sensor list as a chooser: the chosen sensor's number with its name and type, or -1. Default:
// nothing is chosen.
extern Haczyk<int(QString& nazwa, int& typ, bool tylkoAktywne, int nrCentralki)> PokazListeCzujnikow;
// The tile's alarm events: an alarm flag changed (the alarm counter), and a tile has something to
// signal (blinking). Default: nothing.
extern Haczyk<void(TOknoPodglad2& kafel, bool alarm)> ZmienLiczbeAlarmow;
extern Haczyk<void(TOknoPodglad2& kafel)> WlaczMiganieAlarmow;
// A left press on a tile (the selection of charted tiles). Default: nothing.
extern Haczyk<void(TFMain& okno, TOknoPodglad2& kafel)> KlikniecieWCzujnik;
// Entries of the notification panel, keyed by controller, sensor and type. Default: nothing.
extern Haczyk<void(int id_centralki, int id_czujnika, const QString& komunikat1, const QString& komunikat2,
                   int typ_alarmu)>
    DodajPowiadomienie;
extern Haczyk<void(int id_centralki, int id_czujnika, int typ_alarmu)> UsunPowiadomienie;
// After every active sensor was placed: the chart of the selected tiles, the grouping options and the
// range bar reload. Default: nothing.
extern Haczyk<void(TFMain& okno)> PoUmieszczeniuCzujnikow;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiPulpitu
