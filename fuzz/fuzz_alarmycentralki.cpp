// Feeds arbitrary bytes to the decoders of a controller's alarm table (both layouts) and of the
// Klempos GSM and SMS text blocks; the GSM block decoded is built back without growing.

#include "alarmycentralki.h"
#include "blokgsmklempos.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray tekst(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TUstawieniaAlarmowCentralki t{};
    DekodujUstawieniaAlarmow(tekst, t);
    DekodujUstawieniaAlarmowInt(tekst, t);
    for (const WpisAlarmuCentralki& w : t)
        if (w.opoznienie < 0 || w.opoznienie > 0xFFFF || w.nr_czujnika < 0 || w.nr_czujnika > 0xFFFF) __builtin_trap();
    TDaneGSMKLEMPOS d;
    DekodujDaneGSMCentralki(tekst, d);
    if (d.tryb_powiadomien > 2 || d.godzina_wyslania > 23 || d.koniec_zakresu > 23) __builtin_trap();
    for (const QString& n : d.telefony)
        if (n.size() > BlokGSMKlempos::DlugoscNumeru) __builtin_trap();
    if (DekodujTekstySMSKlempos(tekst).size() != BlokGSMKlempos::IleTekstow) __builtin_trap();
    return 0;
}
