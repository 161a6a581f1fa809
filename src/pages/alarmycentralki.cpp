/*
 * Decodes a controller's alarm table into 40 entries. For each entry a shared step clears the
 * target and reads the delay, alarm flags and temperature limits; the decoder then adds humidity
 * limits and sensor number at its own layout's offsets.
 */
#include "alarmycentralki.h"

namespace {
// Without the cast a byte above 0x7F could turn negative and spoil the word built from it.
int bajt(const QByteArray& t, int i) { return static_cast<uint8_t>(t[i]); }
int slowo(const QByteArray& t, int i) { return bajt(t, i) << 8 | bajt(t, i + 1); }
// Two's complement, high byte first: 0xFF4C is -180, a limit of -18.0.
int zeZnakiem(const QByteArray& t, int i) { return static_cast<int16_t>(static_cast<uint16_t>(slowo(t, i))); }

// What both layouts share; humidity and the sensor number follow per layout.
bool wspolne(const QByteArray& t, TUstawieniaAlarmowCentralki& tab, int k, WpisAlarmuCentralki& w, int& o) {
    // Cleared before the length check, so a short text leaves zeros instead of old values.
    w = {};
    tab[size_t(k)] = {};
    if (t.size() < DlugoscTabeliAlarmowCentralki) return false;
    o = k * DlugoscWpisuAlarmuCentralki;
    w.opoznienie = slowo(t, o);
    w.alarmT = bajt(t, o + 2);
    w.tMax = zeZnakiem(t, o + 3) / 10.0;
    w.tMin = zeZnakiem(t, o + 5) / 10.0;
    w.alarmH = bajt(t, o + 7);
    return true;
}
}  // namespace

void DekodujUstawieniaAlarmow(const QByteArray& tekst, TUstawieniaAlarmowCentralki& tabela) {
    for (int k = 0; k < IloscAlarmowCentralki; ++k) {
        WpisAlarmuCentralki w;
        int o = 0;
        if (!wspolne(tekst, tabela, k, w, o)) continue;
        w.hMax = zeZnakiem(tekst, o + 8) / 10.0;
        w.hMin = zeZnakiem(tekst, o + 10) / 10.0;
        w.nr_czujnika = bajt(tekst, o + 12);
        tabela[size_t(k)] = w;
    }
}

void DekodujUstawieniaAlarmowInt(const QByteArray& tekst, TUstawieniaAlarmowCentralki& tabela) {
    for (int k = 0; k < IloscAlarmowCentralki; ++k) {
        WpisAlarmuCentralki w;
        int o = 0;
        if (!wspolne(tekst, tabela, k, w, o)) continue;
        w.hMax = bajt(tekst, o + 8);
        w.hMin = bajt(tekst, o + 9);
        w.nr_czujnika = slowo(tekst, o + 10);
        tabela[size_t(k)] = w;
    }
}
