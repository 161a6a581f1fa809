#pragma once
// Every window of another part that the main window's commands open, each behind one entry of this
// table (haczyk.h). The program's assembly connects every entry; until then an entry holds the
// stand-in, which opens nothing and returns "cancelled". Tests assign them to see what a command
// passes.
//
// The cycle it breaks: desktop -> reports, charts, the notification windows and the configuration
// rooms. Those libraries stand above the desktop (the lists' base window links it, the rooms use its
// device access), so the desktop cannot link them.

#include "haczyk.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TFMain;

namespace OknaInnychCzesci {
// ---- lists, groups and printouts ----
// The sensor list as a chooser: the chosen sensor's number with its name and type, or -1.
extern Haczyk<int(QString& nazwa, int& typ, bool tylkoAktywne, int nrCentralki)> PokazListeCzujnikow;
extern Haczyk<int(bool tylkoPrzegladanie)> PokazGrupyCzujnikow;
extern Haczyk<int(bool tylkoPrzegladanie)> PokazGrupyGodzin;
extern Haczyk<void()> PokazUstawieniaWydruku;
extern Haczyk<void(const QDateTime& od, const QDateTime& do_)> PokazPodgladZdarzen;
extern Haczyk<void(const QDateTime& od, const QDateTime& do_)> PokazKsiegeHACCP;
extern Haczyk<void()> PokazListeDokumentow;
extern Haczyk<void(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazRejestracje;
extern Haczyk<void(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazListeAlarmow;
extern Haczyk<void(int nrCentralki, int nrCzujnika, const QDateTime& od, const QDateTime& do_)> PokazListeDostaw;
extern Haczyk<bool(QDateTime& od, QDateTime& do_, int& rodzaj)> PokazWyborZakresuRaportu;
// The process runs of the given sensors; true with the chosen run's start and end.
extern Haczyk<bool(const QList<int>& czujniki, QDateTime& od, QDateTime& do_)> WybierzProces;
// Printout, XML export and common chart of the selected tiles or of the whole desktop.
extern Haczyk<void(TFMain&)> WydrukTabeli;
extern Haczyk<void(TFMain&)> EksportXML;
extern Haczyk<void(TFMain&)> DrukujRaportZPulpitu;
extern Haczyk<void(TFMain&)> WykresWspolnyZPulpitu;

// The print header's text (the print settings' header as plain text).
extern Haczyk<QString()> TekstNaglowkaWydruku;

// ---- charts ----
extern Haczyk<void(int nr, int drugi, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazOknoWykresu;
extern Haczyk<void(int nr, const QDateTime& od, const QDateTime& do_)> PokazPoziomySygnalu;

// ---- device configuration ----
extern Haczyk<void()> PokazListeCentralek;
// The chooser of the active wired controllers, whose recordings it then downloads.
extern Haczyk<void()> PokazWyborCentralkiKablowej;
extern Haczyk<bool()> PokazKreatorCzujnikow;
// The installation wizard, from the menu and at start-up on a database without controllers; its
// result is what "SaLuzneCzujniki" becomes, `koniec` 1 when the installation was completed.
extern Haczyk<int(int& koniec)> PokazKreatorInstalacji;
extern Haczyk<void(int typ, int nr, int trybPracy)> PokazKonfiguracjeCzujnika;
// The device search: the stored sensors' numbers into `lista`, the last found type into `typ`; the
// result is the last sensor stored by a direct search (0 none, -1 cancelled).
extern Haczyk<int(QStringList& lista, int& typ, int tryb, int port, int gora, int nrCentralki, int nowaKablowa)>
    PokazWyszukiwanie;
extern Haczyk<void(int adres, int predkosc, int port, bool bezOdczytu, int nrCentralki)> PokazUstawieniaRNQ;
extern Haczyk<void(const QString& obszar1, const QString& obszar2, const QString& obszar3, int nrWCentralce)>
    PokazPolaczenieCzujnika;

// ---- alarm notification ----
extern Haczyk<void()> PokazListePoziomow;
extern Haczyk<void(bool tylkoPrzegladanie)> PokazGrupyAdresow;
extern Haczyk<bool(QDateTime& od, QDateTime& do_, const QString& nazwa, QString& opis)> PokazPlanowaneWylaczenie;
extern Haczyk<void(const QStringList& numery, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_)>
    PokazObszaryAlarmowe;

// Puts every entry back to its default (tests).
void PrzywrocDomyslne();
}  // namespace OknaInnychCzesci
