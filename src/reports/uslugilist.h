#pragma once
// What the lists need from the rest of the program, in one place: the main window's state (user
// type, work mode, the last period, settings) and the windows of other parts (charts, group reports,
// device configuration, the main window's sensor commands, polling hold). The main window's state is
// read from the main window when it exists, else from the values below (tests set them). Each window
// of another part is a replaceable entry; until that part is connected it does nothing.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class PlikIni;

namespace UslugiList {
// ---- state of the main window ----
struct StanZastepczy {
    int TypUzytkownika = 1;
    int TrybPracy = 1;
    QDateTime ostatniaDataOD, ostatniaDataDO;
    bool ObslugaNAzwProjektow = false;
    bool SaProcesy = false;
};
// The values used while no main window exists.
StanZastepczy& zastepczy();

int TypUzytkownika();
int TrybPracy();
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
extern std::function<void(int nr, int drugi, int archiwum, const QDateTime& od, const QDateTime& do_, bool arch)>
    PokazOknoWykresu;
// Readings printout of one sensor over a period (asks its own period and report type).
extern std::function<void(int nr, const QDateTime& od, const QDateTime& do_)> DrukujRaportCzujnika;
// Print range, report type and step, preset to a period.
extern std::function<void(const QDateTime& od, const QDateTime& do_, bool zawszeZakres)> PokazWyborWydruku;
// Alarm areas of sensors over a period.
extern std::function<void(const QStringList& nr, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazObszaryAlarmowe;
// Sensor configuration dialog: type, number, work mode.
extern std::function<void(int typ, int nr, int trybPracy)> PokazKonfiguracjeCzujnika;
// Name of a group row (new with -1) of the given header table; true when stored.
extern std::function<bool(int nr, const QString& tabela)> EdytujGrupe;
// Main window's sensor commands.
extern std::function<void(int nr)> PokazPosteprejestracji;
extern std::function<void(int nr)> PolaczenieCzujnikaZCentralka;
extern std::function<void(int nr)> PokazListesygnalow;
extern std::function<void(int nr, const QString& nazwa, int typ)> AktualizujDaneCzujnika;
// Polling hold around device work (counted by the scheduler).
extern std::function<void()> WylaczPrzepytywanie;
extern std::function<void()> WlaczPrzepytywanie;
// Help topic of the help file.
extern std::function<void(const QString& temat)> PokazPomoc;

// Puts every entry and the substitute state back to their defaults (tests).
void PrzywrocDomyslne();
}  // namespace UslugiList

namespace UslugiList {
// Removal of a sensor from a radio controller of the newer family (slot, bus address, port, speed
// index): the device result, 0 for success. That family's entry points are not built yet: until
// connected, the controller counts as not answering and nothing is deleted.
extern std::function<int(int slot, int adres, int port, int predkosc)> UsunCzujnikZCentraliRadioNew;
}  // namespace UslugiList

namespace UslugiList {
// Group reports: the switch of recorded runs (a run chosen instead of a period), the common chart of
// sensors (numbers and names, period) and a sensor group's weekly alarm-disable planner. Until
// connected: no runs, nothing shown.
bool SaProcesy();
extern std::function<void(const QVector<int>& nr, const QStringList& nazwy, const QDateTime& od, const QDateTime& do_)>
    PokazWykresWspolny;
extern std::function<void(int grupa)> PokazPlanowanieWylaczen;
}  // namespace UslugiList
