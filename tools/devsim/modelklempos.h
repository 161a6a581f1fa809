#pragma once
// Model of the Klempos master controller and its Klempo sensors on an RS-485 line: current values
// (corrected and uncorrected) of each sensor through the master or at the sensor's own address,
// offsets, calibration pages, sensor search, configuration areas and header, interval, clock, page
// pointer and pages, alarm limits, address and speed, and the GSM module (PIN, SMS centre, signal,
// SMS texts, GSM settings block, alarm pages). Answers are built here from the wire layouts.

#include "modelrodziny.h"

#include <array>
#include <map>

namespace devsim {

struct CzujnikKlempos {
    int16_t wilgotnosc = 0;   // tenths; -3000 absent
    int16_t temperatura = 0;  // tenths; -3000 absent
    int16_t bezKorekty = 0;   // hundredths
    uint8_t status = 0;
    uint8_t tryb = 0;
    int16_t ofsetT = 0, ofsetH = 0;
    std::map<int, QByteArray> eeprom;  // 8-byte calibration pages
};

struct StanKlempos {
    // A sensor at its own bus address: it answers its current values (czujniki[0]) and nothing else.
    bool samCzujnik = false;
    std::map<int, CzujnikKlempos> czujniki;  // by the sensor's number in the master
    uint16_t strona = 0, probka = 0;
    std::map<int, QByteArray> strony;        // page data (266 bytes)
    std::array<QByteArray, 8> obszary;       // configuration areas (88 bytes)
    std::array<uint8_t, 6> zegar{10, 24, 6, 8, 30, 0};  // day, year-2000, month, hour, minute, second
    QByteArray zapisanyZegar;
    QByteArray wersja = "2.1";
    uint8_t testRTC = 1, flash = 1, ileKlempos = 2;
    uint16_t interwal = 0;
    QByteArray alarm;                        // last alarm block
    QByteArray predkosc;                     // last speed and new address
    bool trybPracy = false;
    int ileKasowan = 0;
    // GSM module.
    QByteArray pin = "1234";
    uint8_t statusPIN = 3;                   // 3: the PIN must be entered
    QByteArray centrum = "+48601000111";
    uint8_t sygnal = 17;
    QByteArray teksty = QByteArray(245, ' ');
    QByteArray gsm = QByteArray(141, '\0');
    std::map<int, QByteArray> alarmy;        // alarm pages (260 bytes)
    bool serwis = false;
};

class ModelKlempos : public ModelRodziny<StanKlempos> {
protected:
    std::optional<Odpowiedz> odpowiedzUrzadzenia(StanKlempos& s, const QByteArray& z) override;
};

}  // namespace devsim
