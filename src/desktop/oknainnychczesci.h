#pragma once
// Every window of another part that the main window's commands open, each behind one replaceable
// entry, in one place. The part that builds a window connects it by assigning its entry (the lists
// do so in PodlaczListy); until then the entry says that the window is not available and returns
// "cancelled". Tests assign them to see what a command passes.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TFMain;

// The main window's modem settings as handed to the modem settings dialog and read back on OK.
struct UstawieniaGSMOkna {
    bool wysylac = false;
    QString Pin;
    QString numercentrumWiadomosci;
    int port = 0;
    int baudrate = 6;
    int iledzien = 10;
    int Dodac13GSM = 0;
    int sterowanie = 0;
    bool wywylacalarmowa = false;
    QString numeralarmowej;
    QString tekstalarmowa;
    int czasWystawieniaAlarmu = 60;
    bool PingujDzialanie = false;
    int PingujOdKtorej = 1;
    int PingujCoIle = 1;
};

namespace OknaInnychCzesci {
// ---- polling hold around a device window (the scheduler installs the counted hold) ----
extern std::function<void(TFMain&)> WylaczPrzepytywanie;
extern std::function<void(TFMain&)> WlaczPrzepytywanie;

// ---- lists, groups and printouts ----
extern std::function<int(bool tylkoPrzegladanie)> PokazGrupyCzujnikow;
extern std::function<int(bool tylkoPrzegladanie)> PokazGrupyGodzin;
extern std::function<void()> PokazUstawieniaWydruku;
extern std::function<void(const QDateTime& od, const QDateTime& do_)> PokazPodgladZdarzen;
extern std::function<void(const QStringList& numery, int archiwum, bool arch, const QDateTime& od,
                          const QDateTime& do_)>
    PokazRejestracje;
extern std::function<void(const QStringList& numery, int archiwum, bool arch, const QDateTime& od,
                          const QDateTime& do_)>
    PokazListeAlarmow;
extern std::function<void(int nrCentralki, int nrCzujnika, const QDateTime& od, const QDateTime& do_)> PokazListeDostaw;
extern std::function<bool(QDateTime& od, QDateTime& do_, int& rodzaj)> PokazWyborZakresuRaportu;
// The process runs of the given sensors; true with the chosen run's start and end.
extern std::function<bool(const QList<int>& czujniki, QDateTime& od, QDateTime& do_)> WybierzProces;
// Printout, XML export and common chart of the selected tiles or of the whole desktop.
extern std::function<void(TFMain&)> WydrukTabeli;
extern std::function<void(TFMain&)> EksportXML;
extern std::function<void(TFMain&)> DrukujRaportZPulpitu;
extern std::function<void(TFMain&)> WykresWspolnyZPulpitu;

// The print header's text (the print settings' header as plain text).
extern std::function<QString()> TekstNaglowkaWydruku;

// ---- charts ----
extern std::function<void(int nr, int drugi, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazOknoWykresu;
extern std::function<void(int nr, const QDateTime& od, const QDateTime& do_)> PokazPoziomySygnalu;

// ---- device configuration ----
extern std::function<void()> PokazListeCentralek;
extern std::function<bool()> PokazKreatorCzujnikow;
// The installation wizard from the menu; its result is what "SaLuzneCzujniki" becomes, `koniec` 1
// when the installation was completed.
extern std::function<int(int& koniec)> PokazKreatorInstalacji;
extern std::function<void(int typ, int nr, int trybPracy)> PokazKonfiguracjeCzujnika;
// The device search: the stored sensors' numbers into `lista`, the last found type into `typ`; the
// result is the last sensor stored by a direct search (0 none, -1 cancelled).
extern std::function<int(QStringList& lista, int& typ, int tryb, int port, int gora, int nrCentralki, int nowaKablowa)>
    PokazWyszukiwanie;
extern std::function<void(int adres, int predkosc, int port, bool bezOdczytu, int nrCentralki)> PokazUstawieniaRNQ;
extern std::function<void(const QString& obszar1, const QString& obszar2, const QString& obszar3, int nrWCentralce)>
    PokazPolaczenieCzujnika;

// ---- alarm notification ----
extern std::function<void()> PokazListePoziomow;
extern std::function<void(bool tylkoPrzegladanie)> PokazGrupyAdresow;
extern std::function<void()> PokazOpcjePowiadamiania;
extern std::function<bool(UstawieniaGSMOkna& dane)> PokazKonfiguracjeGSM;
extern std::function<void()> PokazOpcjeGSMCentrali;
// The modem driver's check timer stops (and its port closes) while its settings are edited.
extern std::function<void()> ZatrzymajSprawdzanieGSM;
extern std::function<bool(QDateTime& od, QDateTime& do_, const QString& nazwa, QString& opis)> PokazPlanowaneWylaczenie;
extern std::function<void(const QStringList& numery, int archiwum, bool arch, const QDateTime& od,
                          const QDateTime& do_)>
    PokazObszaryAlarmowe;

// ---- downloads ----
extern std::function<void(int nr, int w, int typ)> PokazOknoPostepu;

// Puts the polling hold back to its stand-in (the scheduler's end).
void PrzywrocPrzepytywanie();
// Puts every entry back to its stand-in (tests).
void PrzywrocDomyslne();
// The box a stand-in shows.
QString TekstNiedostepne();
}  // namespace OknaInnychCzesci
