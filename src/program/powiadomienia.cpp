/*
 * Installs the notification windows in the main window's and the lists' tables, and takes the
 * lists' entries out again. The alarm areas are reached from both tables, so one loop gives both
 * entries the same lambda and their signatures must stay equal.
 */
#include "powiadomienia.h"

#include "adresypowiadomien.h"
#include "fmain.h"
#include "listabazowa.h"
#include "obszaryalarmowe.h"
#include "oknainnychczesci.h"
#include "planwylaczen.h"
#include "poziomypowiadomien.h"
#include "uslugilist.h"


void PodlaczOknaPowiadomien(TFMain&) {
    // The main window's commands run their own steps around these windows.
    OknaInnychCzesci::PokazListePoziomow = [] { PokazListePoziomow(); };
    OknaInnychCzesci::PokazGrupyAdresow = [](bool tylkoPrzegladanie) { PokazGrupyAdresow(tylkoPrzegladanie); };
    // start, koniec and opis are references that the dialog can change for the caller; nazwa is
    // input only.
    OknaInnychCzesci::PokazPlanowaneWylaczenie = [](QDateTime& start, QDateTime& koniec, const QString& nazwa,
                                                    QString& opis) {
        return PokazPlanowaneWylaczenie(start, koniec, nazwa, opis);
    };
    // The alarm areas from the sensor list and from the tile menu.
    for (auto* wpis : {&UslugiList::PokazObszaryAlarmowe, &OknaInnychCzesci::PokazObszaryAlarmowe})
        *wpis = [](const QStringList& nr, int archiwum, bool arch, const QDateTime& od, const QDateTime& do_) {
            PokazObszaryAlarmowe(nr, archiwum, arch, od, do_);
        };
    UslugiList::EdytujGrupe = [](int nr, const QString& tabela) { return OknaPowiadomien::EdytujGrupe(nr, tabela); };
    UslugiList::PokazPlanowanieWylaczen = [](int grupa) { PokazPlanowanieWylaczen(grupa); };
}

// Alarm areas are restored in both tables. The other OknaInnychCzesci entries set above are not
// touched here; the destructor of Zlozenie calls OdlaczListy next, which runs PrzywrocDomyslne on
// that table.
void OdlaczOknaPowiadomien() {
    UslugiList::PokazObszaryAlarmowe.przywroc();
    OknaInnychCzesci::PokazObszaryAlarmowe.przywroc();
    UslugiList::EdytujGrupe.przywroc();
    UslugiList::PokazPlanowanieWylaczen.przywroc();
}
