#include "uslugiakwizycji.h"

#include <mutex>

namespace {
std::mutex blokada;
std::shared_ptr<ZrodloOstatnichWartosci> zrodloGlowne;
ZapisInfoCzujnika zapisInfo;
}  // namespace

void UstawZrodloOstatnichWartosciGlowne(std::shared_ptr<ZrodloOstatnichWartosci> zrodlo) {
    std::lock_guard l(blokada);
    zrodloGlowne = std::move(zrodlo);
}

std::shared_ptr<ZrodloOstatnichWartosci> ZrodloOstatnichWartosciGlowne() {
    std::lock_guard l(blokada);
    return zrodloGlowne;
}

void UstawZapisDoBazyInfo(ZapisInfoCzujnika zapis) {
    std::lock_guard l(blokada);
    zapisInfo = std::move(zapis);
}

void ZapiszDoBazyInfo(int32_t nr_czujnika, const QString& data_produkcji, const QString& wersja_programu,
                      const QString& numer_seryjny, const QString& numer) {
    ZapisInfoCzujnika z;
    {
        std::lock_guard l(blokada);
        z = zapisInfo;
    }
    if (z) z(nr_czujnika, data_produkcji, wersja_programu, numer_seryjny, numer);
}
