/*
 * Connects the chart windows to the lists' and the main window's tables, and restores those
 * entries at the end. The lambdas mainly adapt argument order between the tables and the chart
 * functions.
 */
#include "wykresy.h"

#include "oknainnychczesci.h"
#include "uslugilist.h"
#include "uslugiwykresow.h"
#include "wykres.h"
#include "wykressyg.h"
#include "wykreswspolny.h"

void PodlaczWykresy() {
    // arch comes last in this entry but fourth in the main window's one below; swapping them would
    // mix a flag with a time.
    UslugiList::PokazOknoWykresu = [](int nr, int drugi, int archiwum, const QDateTime& od, const QDateTime& do_,
                                      bool arch) { PokazOknoWykresu(nr, drugi, archiwum, od, do_, arch); };
    // The count is taken from nr itself, so three sensors always give 3.
    UslugiList::PokazWykresWspolny = [](const QVector<int>& nr, const QStringList& nazwy, const QDateTime& od,
                                        const QDateTime& do_) { PokazWykresWspolny(nr, int(nr.size()), od, do_, nazwy); };
    // The main window's chart commands.
    OknaInnychCzesci::PokazOknoWykresu = [](int nr, int drugi, int archiwum, bool arch, const QDateTime& od,
                                            const QDateTime& do_) { PokazOknoWykresu(nr, drugi, archiwum, od, do_, arch); };
    OknaInnychCzesci::PokazPoziomySygnalu = [](int nr, const QDateTime& od, const QDateTime& do_) {
        PokazPoziomySygnalu(nr, od, do_);
    };
}

// PokazOpisObszaru is installed by PodlaczCzesci, not by PodlaczWykresy, but is restored here with
// the chart entries.
void OdlaczWykresy() {
    UslugiList::PokazOknoWykresu.przywroc();
    UslugiList::PokazWykresWspolny.przywroc();
    OknaInnychCzesci::PokazOknoWykresu.przywroc();
    OknaInnychCzesci::PokazPoziomySygnalu.przywroc();
    UslugiWykresow::PokazOpisObszaru.przywroc();
}
