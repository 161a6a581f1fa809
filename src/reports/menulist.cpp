/*
 * Fills the hooks through which the main window, the archive window and the intake reach the
 * lists, and later resets them. PodlaczListy puts lambdas into OknaInnychCzesci, UslugiArchiwum
 * and UslugiOkna, then connects the group reports; OdlaczListy undoes this. The lambdas capture
 * nothing, so none of them holds on to the window or the polling object passed in.
 */
#include "menulist.h"

#include "dziennikzdarzen.h"
#include "farchiwa.h"
#include "fmain.h"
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
#include "wydrukipulpitu.h"
#include "uslugiokna.h"

void PodlaczListy(TFMain& okno, PrzepytywanieOkna* przepytywanie) {
    // The main window's commands run the steps around these windows themselves.
    OknaInnychCzesci::PokazListeCzujnikow = [](QString& nazwa, int& typ, bool tylkoAktywne, int centralka) {
        return PokazListeCzujnikow(nazwa, typ, tylkoAktywne, centralka);
    };
    OknaInnychCzesci::PokazGrupyGodzin = [](bool tylkoPrzegladanie) { return PokazGrupyGodzin(tylkoPrzegladanie); };
    OknaInnychCzesci::PokazUstawieniaWydruku = [] { PokazUstawieniaWydruku(); };
    OknaInnychCzesci::PokazPodgladZdarzen = [](const QDateTime& od, const QDateTime& do_) { PokazPodgladZdarzen(od, do_); };
    OknaInnychCzesci::PokazRejestracje = [](const QStringList& n, int a, bool arch, const QDateTime& od,
                                            const QDateTime& do_) { PokazRejestracje(n, a, arch, od, do_); };
    OknaInnychCzesci::PokazListeAlarmow = [](const QStringList& n, int a, bool arch, const QDateTime& od,
                                             const QDateTime& do_) { PokazListeAlarmow(n, a, arch, od, do_); };
    OknaInnychCzesci::PokazListeDostaw = [](int c, int nr, const QDateTime& od, const QDateTime& do_) {
        PokazListeDostaw(c, nr, od, do_);
    };
    OknaInnychCzesci::PokazWyborZakresuRaportu = [](QDateTime& od, QDateTime& do_, int& rodzaj) {
        return PokazWyborZakresuRaportu(od, do_, rodzaj);
    };
    // The archive window's lists: its sensors' readings, and the alarms of all its sensors.
    UslugiArchiwum::PokazRejestracje = [](const QStringList& n, int a, int tryb, const QDateTime& od,
                                          const QDateTime& do_) { PokazRejestracje(n, a, tryb == 1, od, do_); };
    // Only 1 in tryb means archived data, here and for the readings above; another value opens the
    // live list. The empty list stands in the place of sensor numbers.
    UslugiArchiwum::PokazListeAlarmow = [](int a, int tryb, const QDateTime& od, const QDateTime& do_) {
        PokazListeAlarmow({}, a, tryb == 1, od, do_);
    };
    // The two texts are read together; the footer is dropped.
    OknaInnychCzesci::TekstNaglowkaWydruku = [] {
        QString naglowek, stopka;
        CzytajNaglowekWydruku(naglowek, stopka);
        return naglowek;
    };
    // Only a list that is shown and still exists is asked.
    UslugiOkna::OdswiezListeCzujnikow = [] {
        // The re-query runs under Chron, as the lists' own commands do, so that its error is shown
        // to the user and does not reach the caller.
        if (ListaCzujnikowWidoczna && FListaCzujnikow)
            TFCustomForm1::Chron([] { FListaCzujnikow->OdswiezSQl(); });
    };
    UslugiOkna::OdswiezListeAlarmow = [] {
        if (ListaAlarmowWidoczna && FListaAlarmow) TFCustomForm1::Chron([] { FListaAlarmow->OdswiezSQL(); });
    };
    PodlaczRaportyGrup(okno, przepytywanie);
}

// The group reports go first, the reverse of the connecting order. A hook that PodlaczListy sets
// in UslugiOkna or UslugiArchiwum needs its own przywroc() here.
void OdlaczListy() {
    OdlaczRaportyGrup(nullptr);
    OknaInnychCzesci::PokazListeCzujnikow.przywroc();
    OknaInnychCzesci::PrzywrocDomyslne();
    UslugiOkna::OdswiezListeCzujnikow.przywroc();
    UslugiOkna::OdswiezListeAlarmow.przywroc();
    UslugiArchiwum::PokazRejestracje.przywroc();
    UslugiArchiwum::PokazListeAlarmow.przywroc();
}
