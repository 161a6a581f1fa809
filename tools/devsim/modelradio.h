#pragma once
// Model of a radio controller's management side on an RS-485 line: clock, set-up record, test mode,
// reset, memory areas, alarm table, sensor names and removal, flash unlock, the sensors' flash header
// and data pages (a missing page answered with the short page-not-available frame), the recordings of
// a gap, the status and next blocks, process records, the alarm-panel block and the radio counter
// settings. The live values of its sensors are the wired model's. Answers are built here from the
// wire layouts.

#include "modelrodziny.h"

#include <array>
#include <map>
#include <set>

namespace devsim {

struct StanRadio {
    std::array<uint8_t, 6> zegar{24, 6, 10, 8, 30, 0};  // year-2000, month, day, hour, minute, second
    QByteArray zapisanyZegar;
    // Set-up record bytes 5 to 21 as answered: hour, day, month, year-2000, minute, serial (2),
    // the eight set-up bytes, firmware version, one spare byte.
    QByteArray setup = QByteArray::fromHex("0a0f0318140401010203040506070809");
    uint8_t podkomendaSetupu = 0x09;
    QByteArray zapisanySetup;
    bool trybTestowy = false;
    int ileResetow = 0;
    std::array<QByteArray, 4> obszary;
    uint8_t echoObszaru = 0xFF;      // 0xFF: the asked area is echoed
    QByteArray alarmy;
    std::map<int, QByteArray> nazwy;
    std::set<int> usuniete;
    bool odblokowany = false;
    uint16_t kodOdblokowania = 0x55AA;
    std::map<int, QByteArray> flash;                   // header page (512 bytes) by sensor number
    std::map<std::pair<int, int>, QByteArray> strony;  // data pages by sensor number and page
    std::map<int, QByteArray> procesy;                 // 128 process bytes by sensor number
    QByteArray dziura;                                 // the 159 data bytes of a gap answer
    QByteArray status = QByteArray(512, '\0');
    uint8_t podkomendaStatusu = 0x16;
    QByteArray nastepny = QByteArray(530, '\0');
    QByteArray numer1 = "+48600100200", numer2 = "            ";
    uint8_t czasWyjscia = 30;
    std::map<int, QByteArray> liczniki;                // 7 counter setting bytes by sensor number
};

class ModelRadio : public ModelRodziny<StanRadio> {
protected:
    std::optional<Odpowiedz> odpowiedzUrzadzenia(StanRadio& s, const QByteArray& z) override;
};

}  // namespace devsim
