#pragma once
// The rows of an automatic tile group: a sensor group marked AUTOMAT 1, named "Grupa n", with one
// member row per sensor. The group row goes in first, in one transaction with its members; the number
// is one no sensor group ever had (numeracja.h), and a number taken meanwhile is tried again.

#include <QList>
#include <functional>

class PolaczenieBazy;

namespace GrupyAutomatyczne {
// Stores the group; its number, or 0 when it could not be stored. `przedWstawieniem` runs after the
// number was chosen and before the group row is inserted (tests race another connection there).
int Zapisz(PolaczenieBazy& baza, const QList<int>& czujniki, const std::function<void(int nr)>& przedWstawieniem = {});
// Deletes the group with its members and its alarm-disable plan rows, so that a later group of the
// same number inherits none of them. False when the deletion failed (nothing is deleted then).
bool Usun(PolaczenieBazy& baza, int nr);

// Forgets the day of a deleted sensor group's last automatic CSV report (naprawa.ini), for any
// sensor group.
void UsunZnacznikRaportuCSV(int nr);
}  // namespace GrupyAutomatyczne
