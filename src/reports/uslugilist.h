#pragma once
// What the lists need from the rest of the program, in one place: the main window's state (user
// type, the last period, settings; the work mode is the device access's, dostepurzadzen.h) and the
// windows of the parts above the lists. The main window's state is read from the main window when it
// exists, else from the values below (tests set them). Each window of a part above is an entry of
// this table (haczyk.h), which the program's assembly connects; until then it holds the stand-in,
// which does nothing.
//
// The cycle it breaks: reports -> charts, the notification windows and the configuration rooms (the
// sensor dialog), which stand above the lists and link them.

#include "haczyk.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class PlikIni;

namespace UslugiList {
// ---- state of the main window ----
struct StanZastepczy {
    int TypUzytkownika = 1;
    QDateTime ostatniaDataOD, ostatniaDataDO;
    bool ObslugaNAzwProjektow = false;
    bool SaProcesy = false;
};
// The values used while no main window exists.
StanZastepczy& zastepczy();

int TypUzytkownika();
bool TrybArchiwum();
bool ObslugaNAzwProjektow();
QDateTime ostatniaDataOD();
QDateTime ostatniaDataDO();
void ustawOstatniZakres(const QDateTime& od, const QDateTime& do_);
// The main settings file of the running program ("Kerrowin.ini" beside the program).
PlikIni& PlikUstawien();
// The reports folder ("SciezkaDoRaportow").
QString SciezkaRaportow();

// ---- windows of other parts ----
// Chart of one sensor: number, second argument (ignored by the chart), archive id, period, archived.
extern Haczyk<void(int nr, int drugi, int archiwum, const QDateTime& od, const QDateTime& do_, bool arch)>
    PokazOknoWykresu;
// Alarm areas of sensors over a period.
extern Haczyk<void(const QStringList& nr, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazObszaryAlarmowe;
// Sensor configuration dialog: type, number, work mode.
extern Haczyk<void(int typ, int nr, int trybPracy)> PokazKonfiguracjeCzujnika;
// Name of a group row (new with -1) of the given header table; true when stored.
extern Haczyk<bool(int nr, const QString& tabela)> EdytujGrupe;

// Puts every entry and the substitute state back to their defaults (tests).
void PrzywrocDomyslne();
}  // namespace UslugiList

namespace UslugiList {
// Group reports: the switch of recorded runs (a run chosen instead of a period), the common chart of
// sensors (numbers and names, period) and a sensor group's weekly alarm-disable planner. Until
// connected: no runs, nothing shown.
bool SaProcesy();
extern Haczyk<void(const QVector<int>& nr, const QStringList& nazwy, const QDateTime& od, const QDateTime& do_)>
    PokazWykresWspolny;
extern Haczyk<void(int grupa)> PokazPlanowanieWylaczen;
}  // namespace UslugiList
