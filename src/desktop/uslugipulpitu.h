#pragma once
// What the desktop needs of windows and engines built elsewhere (the sensor chooser, the alarm
// counter and blinking, the notification panel, the chart's selection, the open sensor list), each
// behind one replaceable entry. Until their owner installs its own, each entry does what the desktop
// can do without it (written beside it).

#include <QString>
#include <functional>

class TFMain;
class TOknoPodglad2;

namespace UslugiPulpitu {
// The sensor list as a chooser: the chosen sensor's number with its name and type, or -1. Default:
// nothing is chosen.
extern std::function<int(QString& nazwa, int& typ, bool tylkoAktywne, int nrCentralki)> PokazListeCzujnikow;
// The tile's alarm events: an alarm flag changed (the alarm counter), and a tile has something to
// signal (blinking). Default: nothing.
extern std::function<void(TOknoPodglad2& kafel, bool alarm)> ZmienLiczbeAlarmow;
extern std::function<void(TOknoPodglad2& kafel)> WlaczMiganieAlarmow;
// A left press on a tile (the selection of charted tiles). Default: nothing.
extern std::function<void(TFMain& okno, TOknoPodglad2& kafel)> KlikniecieWCzujnik;
// Entries of the notification panel, keyed by controller, sensor and type. Default: nothing.
extern std::function<void(int id_centralki, int id_czujnika, const QString& komunikat1, const QString& komunikat2,
                          int typ_alarmu)>
    DodajPowiadomienie;
extern std::function<void(int id_centralki, int id_czujnika, int typ_alarmu)> UsunPowiadomienie;
// The open sensor list re-runs its query. Default: nothing.
extern std::function<void()> OdswiezListeCzujnikow;
// After every active sensor was placed: the chart of the selected tiles, the grouping options and the
// range bar reload. Default: nothing.
extern std::function<void(TFMain& okno)> PoUmieszczeniuCzujnikow;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace UslugiPulpitu
