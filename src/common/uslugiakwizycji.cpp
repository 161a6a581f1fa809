/*
 * Keeps two process-wide hooks, the reader of last sensor values and the routine storing a
 * sensor's identity, behind one mutex; setters replace them and callers work on their own copy.
 */
#include "uslugiakwizycji.h"

#include <mutex>

namespace {
std::mutex blokadaUslug;
std::shared_ptr<ZrodloOstatnichWartosci> zrodloGlowne;
ZapisInfoCzujnika zapisInfo;
}  // namespace

void UstawZrodloOstatnichWartosciGlowne(std::shared_ptr<ZrodloOstatnichWartosci> zrodlo) {
    std::lock_guard l(blokadaUslug);
    zrodloGlowne = std::move(zrodlo);
}

std::shared_ptr<ZrodloOstatnichWartosci> ZrodloOstatnichWartosciGlowne() {
    std::lock_guard l(blokadaUslug);
    return zrodloGlowne;
}

void UstawZapisDoBazyInfo(ZapisInfoCzujnika zapis) {
    std::lock_guard l(blokadaUslug);
    zapisInfo = std::move(zapis);
}

void ZapiszDoBazyInfo(int32_t nr_czujnika, const QString& data_produkcji, const QString& wersja_programu,
                      const QString& numer_seryjny, const QString& numer) {
    ZapisInfoCzujnika z;
    {
        // Only the copy is made under the lock: the routine then runs unlocked, so it may call
        // these functions itself without deadlocking.
        std::lock_guard l(blokadaUslug);
        z = zapisInfo;
    }
    if (z) z(nr_czujnika, data_produkcji, wersja_programu, numer_seryjny, numer);
}
