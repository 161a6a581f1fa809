/*
 * Fills in a radio reading from the stored last values and clears the signal of an old one.
 */
#include "odczytyponow.h"

#include "zegar.h"

void ZastapOstatnimiWartosciami(TDaneQVT& d, int32_t nr_czujnika, bool zWatku, ZrodloOstatnichWartosci* magazyn,
                                const QDateTime& teraz) {
    // Shared ownership keeps the main reader alive while the raw pointer is used.
    std::shared_ptr<ZrodloOstatnichWartosci> glowne;
    ZrodloOstatnichWartosci* zrodlo = nullptr;
    if (!zWatku) {
        glowne = ZrodloOstatnichWartosciGlowne();
        zrodlo = glowne.get();
    } else {
        zrodlo = magazyn;
    }
    if (zrodlo) {
        const OstatnieWartosciCzujnika w = zrodlo->czytaj(nr_czujnika).value_or(OstatnieWartosciCzujnika{});
        d.temperatura = w.OSTATNIA_T;
        d.wilg = w.OSTATNIA_H;
        // The high byte is the signal, the low byte the battery: 0x5A32 gives 90 and 50.
        d.sygnal = static_cast<uint8_t>((w.sygnal_bateria >> 8) & 0xFF);
        d.bateria = static_cast<uint8_t>(w.sygnal_bateria & 0xFF);
        d.czas_odczytu = w.DATA_OST_ODCZ.isValid() ? w.DATA_OST_ODCZ : CzasDni::zDni(0);
    }
    if (!d.czas_odczytu.isValid() || d.czas_odczytu.msecsTo(teraz) > 5 * 60 * 1000) d.sygnal = 0;
}
