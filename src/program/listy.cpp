/*
 * Fills the hook tables through which the main window, the archive window and the reading intake
 * reach the lists, and gives the scheduler its CSV report check. PodlaczListy installs the entries
 * and passes the scheduler on to PodlaczRaportyGrup; OdlaczListy restores the tables' entries. The
 * lambdas capture nothing: a window they need comes as an argument or is read from a global at
 * call time, so no entry holds a pointer to a window.
 */
#include "listy.h"

#include "autoraportcsv.h"
#include "dziennikzdarzen.h"
#include "farchiwa.h"
#include "fmain.h"
#include "grupyczujnikow.h"
#include "grupyczest.h"
#include "listaalarmow.h"
#include "listabazowa.h"
#include "listaczujnikow.h"
#include "listadostaw.h"
#include "listarejestracji.h"
#include "naglowkiwydruku.h"
#include "oknainnychczesci.h"
#include "przepytywanieokna.h"
#include "uslugilist.h"
#include "uslugiokna.h"
#include "wyborwydruku.h"
#include "wydrukipulpitu.h"

namespace {
// The group windows and jobs: the menu command "Grupy czujników", the desktop's printout commands and
// the scheduler's CSV check.
void PodlaczRaportyGrup(PrzepytywanieOkna* przepytywanie) {
    // The main window's commands run their own steps around these windows.
    OknaInnychCzesci::PokazGrupyCzujnikow = [](bool tylkoPrzegladanie) { return PokazGrupyCzujnikow(tylkoPrzegladanie); };
    // The report takes its sensors from CzujnikiAktywnejStrony, while the table and XML commands
    // below take theirs from WybraneCzujniki. Both are read when the command runs.
    OknaInnychCzesci::DrukujRaportZPulpitu = [](TFMain& o) { DrukujRaportZPulpitu(CzujnikiAktywnejStrony(o)); };
    OknaInnychCzesci::WykresWspolnyZPulpitu = [](TFMain& o) { WykresWspolnyZPulpitu(o); };
    OknaInnychCzesci::WydrukTabeli = [](TFMain& o) {
        // The time range and the sensors must come from the same window o, so that the table
        // matches what that desktop shows.
        const auto [od, do_] = ZakresWykresuPulpitu(o);
        DrukujTabeleZWybranych(WybraneCzujniki(o), od, do_);
    };
    OknaInnychCzesci::EksportXML = [](TFMain& o) {
        const auto [od, do_] = ZakresWykresuPulpitu(o);
        EksportuXMLzWybranych(WybraneCzujniki(o), od, do_);
    };
    // The times go by reference, so the chosen process can set them for the caller; the return
    // value is passed on as well.
    OknaInnychCzesci::WybierzProces = [](const QList<int>& czujniki, QDateTime& od, QDateTime& do_) {
        return WybierzProces(QVector<int>(czujniki.begin(), czujniki.end()), od, do_);
    };
    // Without a scheduler the window entries are still installed and only the CSV check is left
    // out.
    if (przepytywanie) przepytywanie->sprawdzAutomatyczneRaportyCSV = [] { SprawdzAutomatyczneRaportyCSV(); };
}

void OdlaczRaportyGrup(PrzepytywanieOkna* przepytywanie) {
    if (przepytywanie) przepytywanie->sprawdzAutomatyczneRaportyCSV = nullptr;
}
}  // namespace

// The scheduler may be null; the window parameter is not used.
void PodlaczListy(TFMain&, PrzepytywanieOkna* przepytywanie) {
    // The main window's commands run the steps around these windows themselves.
    OknaInnychCzesci::PokazListeCzujnikow = [](QString& nazwa, int& typ, bool tylkoAktywne, int centralka) {
        return PokazListeCzujnikow(nazwa, typ, tylkoAktywne, centralka);
    };
    OknaInnychCzesci::PokazGrupyGodzin = [](bool tylkoPrzegladanie) { return PokazGrupyGodzin(tylkoPrzegladanie); };
    OknaInnychCzesci::PokazUstawieniaWydruku = [] { PokazUstawieniaWydruku(); };
    OknaInnychCzesci::PokazPodgladZdarzen = [](const QDateTime& od, const QDateTime& do_) { PokazPodgladZdarzen(od, do_); };
    OknaInnychCzesci::PokazKsiegeHACCP = [](const QDateTime& od, const QDateTime& do_) { PokazKsiegeHACCP(od, do_); };
    OknaInnychCzesci::PokazListeDokumentow = [] { PokazListeDokumentow(); };
    OknaInnychCzesci::PokazRejestracje = [](const QStringList& n, int a, bool arch, const QDateTime& od,
                                            const QDateTime& do_) { PokazRejestracje(n, a, arch, od, do_); };
    OknaInnychCzesci::PokazListeAlarmow = [](const QStringList& n, int a, bool arch, const QDateTime& od,
                                             const QDateTime& do_) { PokazListeAlarmow(n, a, arch, od, do_); };
    OknaInnychCzesci::PokazListeDostaw = [](int c, int nr, const QDateTime& od, const QDateTime& do_) {
        PokazListeDostaw(c, nr, od, do_);
    };
    // All three arguments are references, since the caller continues with the range and the report
    // kind left in them.
    OknaInnychCzesci::PokazWyborZakresuRaportu = [](QDateTime& od, QDateTime& do_, int& rodzaj) {
        return PokazWyborZakresuRaportu(od, do_, rodzaj);
    };
    // The archive window's lists: its sensors' readings, and the alarms of all its sensors.
    UslugiArchiwum::PokazRejestracje = [](const QStringList& n, int a, int tryb, const QDateTime& od,
                                          const QDateTime& do_) { PokazRejestracje(n, a, tryb == 1, od, do_); };
    // The archive gives a mode number where the list wants a flag: 1 becomes true, any other value
    // false. The empty name list means no restriction to particular sensors.
    UslugiArchiwum::PokazListeAlarmow = [](int a, int tryb, const QDateTime& od, const QDateTime& do_) {
        PokazListeAlarmow({}, a, tryb == 1, od, do_);
    };
    // Header and footer are read together by one call; only the header is returned here.
    OknaInnychCzesci::TekstNaglowkaWydruku = [] {
        QString naglowek, stopka;
        CzytajNaglowekWydruku(naglowek, stopka);
        return naglowek;
    };
    // Only a list that is shown and still exists is asked.
    UslugiOkna::OdswiezListeCzujnikow = [] {
        if (ListaCzujnikowWidoczna && FListaCzujnikow)
            TFCustomForm1::Chron([] { FListaCzujnikow->OdswiezSQl(); });
    };
    // The flag and the pointer are tested at each call, so the entry can be installed before a
    // list exists and stays valid after it closes.
    UslugiOkna::OdswiezListeAlarmow = [] {
        if (ListaAlarmowWidoczna && FListaAlarmow) TFCustomForm1::Chron([] { FListaAlarmow->OdswiezSQL(); });
    };
    PodlaczRaportyGrup(przepytywanie);
}

// The UslugiOkna and UslugiArchiwum entries are restored one by one, so an entry added to either
// table in PodlaczListy needs its own line here.
void OdlaczListy() {
    OdlaczRaportyGrup(nullptr);
    OknaInnychCzesci::PokazListeCzujnikow.przywroc();
    OknaInnychCzesci::PrzywrocDomyslne();
    UslugiOkna::OdswiezListeCzujnikow.przywroc();
    UslugiOkna::OdswiezListeAlarmow.przywroc();
    UslugiArchiwum::PokazRejestracje.przywroc();
    UslugiArchiwum::PokazListeAlarmow.przywroc();
}
