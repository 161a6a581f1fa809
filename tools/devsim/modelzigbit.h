#pragma once
// Model of a ZigBit controller ("VIVO - VJ") on an RS-485 line: the live values of its radio sensors,
// their flash headers and stored pages, its identification and sensor table, clearing, start and stop
// of recording, sensor configuration, offsets, alarm limits, its address and its clock. Answers are built here
// from the wire layouts.

#include "modelrodziny.h"

#include <array>
#include <initializer_list>
#include <map>
#include <set>

namespace devsim {

struct CzujnikZigBit {
    uint16_t nadrzedny = 0;   // bytes 7-8
    int16_t wartosc = 0;      // bytes 9-10
    uint8_t wilgotnosc = 0;   // byte 11
    uint16_t wiekMinut = 0;   // bytes 12-13
    uint16_t strona = 0;      // bytes 14-15
    uint8_t sygnal = 0, bateria = 0, flagi = 0;
    uint8_t rodzaj = 0;       // byte 19: 4 counter, 6 unscaled value, other a temperature
    int32_t licznik = 0;      // bytes 23-26
};

struct StanZigBit {
    std::map<int, CzujnikZigBit> czujniki;
    std::map<int, QByteArray> flash;                   // 83 bytes after the sensor number
    std::map<std::pair<int, int>, QByteArray> strony;  // 81 bytes after the sensor and page numbers
    uint8_t soft = 7;
    QByteArray tablica = QByteArray(160, '\0');
    uint8_t funkcjaTablicy = 'F';                      // function byte of the sensor-table answer
    int ileKasowan = 0;
    std::set<int> rejestruja;
    std::map<int, QByteArray> konfiguracje, ofsety, alarmy;  // the request data after the sensor number
    std::map<int, QByteArray> nazwy;                         // sensor names as written
    uint8_t nowyAdres = 0;
    std::array<uint8_t, 6> zegar{24, 6, 10, 8, 30, 0};  // year-2000, month, day, hour, minute, second
};

// A sensor table listing `numery` (two bytes each, high first) in its first entries, the rest empty (FFFF).
inline QByteArray TablicaZigBit(std::initializer_list<int> numery) {
    QByteArray t(160, '\xFF');
    int i = 0;
    for (int n : numery) {
        t[2 * i] = char(n >> 8);
        t[2 * i + 1] = char(n & 0xFF);
        ++i;
    }
    return t;
}

class ModelZigBit : public ModelRodziny<StanZigBit> {
protected:
    std::optional<Odpowiedz> odpowiedzUrzadzenia(StanZigBit& s, const QByteArray& z) override;
};

}  // namespace devsim
