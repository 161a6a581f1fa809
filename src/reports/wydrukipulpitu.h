#pragma once
// Printouts and the XML export of sensors that form no group: the tiles of the active desktop page, the
// selected tiles, one sensor of a list. The group readings table is filled from the sensor numbers the
// command holds, so nothing is written to the database: two workstations printing at the same moment
// each get their own sensors (a shared temporary group would have each one's clean-up delete the
// other's members).

#include <QDateTime>
#include <QVector>
#include <utility>

class TFMain;

// The sensors of the tiles on the active desktop page, and of the selected tiles, in tile order.
QVector<int> CzujnikiAktywnejStrony(const TFMain& okno);
QVector<int> WybraneCzujniki(const TFMain& okno);

// "Drukuj raport z pulpitu": proposes the last period, else the past day.
void DrukujRaportZPulpitu(const QVector<int>& czujniki);
// "Wydruk tabeli" and "Eksport XML" of the selected tiles, proposing the given period.
void DrukujTabeleZWybranych(const QVector<int>& czujniki, const QDateTime& od, const QDateTime& do_);
void EksportuXMLzWybranych(const QVector<int>& czujniki, const QDateTime& od, const QDateTime& do_);
// Their period: the main chart's active range, or the past day when no range button is active.
std::pair<QDateTime, QDateTime> ZakresWykresuPulpitu(const TFMain& okno);
// The readings printout of one sensor over the caller's period.
void DrukujRaportCzujnika(int nr, const QDateTime& d1, const QDateTime& d2);
// "Wykres wspólny z pulpitu": the first 36 tiles of the active page over a chosen period.
void WykresWspolnyZPulpitu(TFMain& okno);
