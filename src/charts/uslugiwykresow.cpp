#include "uslugiwykresow.h"

#include "uslugilist.h"
#include "wykres.h"
#include "wykressyg.h"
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
}

void OdlaczWykresy() {
    UslugiList::PokazOknoWykresu = [](int, int, int, const QDateTime&, const QDateTime&, bool) {};
    UslugiList::PokazListesygnalow = [](int) {};
    PokazOpisObszaru = [](int, int, bool, const QDateTime&) {};
}
}  // namespace UslugiWykresow
