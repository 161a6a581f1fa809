#include "uslugiwykresow.h"

#include "oknainnychczesci.h"
#include "uslugilist.h"
#include "wykres.h"
#include "wykressyg.h"
#include "wykreswspolny.h"
#include "zakresdat.h"
#include "zegar.h"

namespace UslugiWykresow {
std::function<void(int, int, bool, const QDateTime&)> PokazOpisObszaru = [](int, int, bool, const QDateTime&) {};

void PodlaczWykresy() {
    UslugiList::PokazOknoWykresu = [](int nr, int drugi, int archiwum, const QDateTime& od, const QDateTime& do_, bool arch) {
        PokazOknoWykresu(nr, drugi, archiwum, od, do_, arch);
    };
    // The signal levels of a sensor, over a period asked first.
    UslugiList::PokazListesygnalow = [](int nr) {
        QDateTime od = UslugiList::ostatniaDataOD();
        if (!od.isValid()) od = Zegar::teraz().addDays(-1);
        QDateTime do_;
        if (!PokazWyborZakresu(od, do_, QStringLiteral("Poziomy sygnału"))) return;
        UslugiList::ustawOstatniZakres(od, do_);
        PokazPoziomySygnalu(nr, od, do_);
    };
    UslugiList::PokazWykresWspolny = [](const QVector<int>& nr, const QStringList& nazwy, const QDateTime& od,
                                        const QDateTime& do_) { PokazWykresWspolny(nr, int(nr.size()), od, do_, nazwy); };
    // The main window's chart commands.
    OknaInnychCzesci::PokazOknoWykresu = [](int nr, int drugi, int archiwum, bool arch, const QDateTime& od,
                                            const QDateTime& do_) { PokazOknoWykresu(nr, drugi, archiwum, od, do_, arch); };
    OknaInnychCzesci::PokazPoziomySygnalu = [](int nr, const QDateTime& od, const QDateTime& do_) {
        PokazPoziomySygnalu(nr, od, do_);
    };
}

void OdlaczWykresy() {
    UslugiList::PokazOknoWykresu = [](int, int, int, const QDateTime&, const QDateTime&, bool) {};
    UslugiList::PokazListesygnalow = [](int) {};
    UslugiList::PokazWykresWspolny = [](const QVector<int>&, const QStringList&, const QDateTime&, const QDateTime&) {};
    OknaInnychCzesci::PokazOknoWykresu = [](int, int, int, bool, const QDateTime&, const QDateTime&) {};
    OknaInnychCzesci::PokazPoziomySygnalu = [](int, const QDateTime&, const QDateTime&) {};
    PokazOpisObszaru = [](int, int, bool, const QDateTime&) {};
}
}  // namespace UslugiWykresow
