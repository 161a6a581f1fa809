#pragma once
// Model of the ZQ recorder and the ZQTV-16 controller on an RS-485 line: the current values of the
// recorder's inputs, page pointers and pages, clocks, recording interval, configuration header,
// set-up block, texts, alarm limits, unit, keypad and screen; the ZQTV-16 page pointer, pages, clock
// and current values. A ZQ recorder answers only requests that carry its serial number, and may be
// told to leave a number of its next reads of a kind unanswered. Answers are built here from the wire
// layouts.

#include "modelrodziny.h"

#include <array>
#include <map>
#include <vector>

namespace devsim {

struct WejscieZQ {
    int16_t slowo1 = 0;  // bytes 8-9: humidity, or the state of a two-state input
    int16_t slowo2 = 0;  // bytes 10-11: temperature
    uint8_t status = 0;
    uint8_t tryb = 0;
};

struct StanZQ {
    bool zqtv = false;            // a ZQTV-16 controller instead of a ZQ recorder
    uint16_t nrSeryjny = 0;       // the low 16 bits the requests must carry
    // Reads ('F') by sub-command: how many more of them, counted as they come, are left unanswered
    // before the recorder answers them again.
    std::map<uint8_t, int> bezOdpowiedzi;
    std::map<int, WejscieZQ> wejscia;
    uint16_t strona = 0, probka = 0;
    std::map<int, QByteArray> strony;  // page data by page number (266 bytes)
    // ZQ: day, year-2000, month, hour, minute, second; ZQTV-16: year-2000, month, day, hour, minute,
    // second: the order each answers in.
    std::array<uint8_t, 6> zegar{10, 24, 6, 8, 30, 0};
    QByteArray zapisanyZegar;     // the six bytes of the last set-clock request
    uint16_t interwal = 0;
    QByteArray wersja = "1.2";
    uint8_t jestFlash = 1, ileCzuj = 4, maksCzuj = 16, temp = 4, drzwi = 4, wyjscia = 4;
    uint8_t podkomendaSetupu = 0xFA;   // answered as byte 2 of the configuration header
    QByteArray setup = QByteArray(195, '\0');
    QByteArray naglowki = QByteArray(195, ' ');
    QByteArray nazwy = QByteArray(245, ' ');
    QByteArray ekran = QByteArray(40, ' ');
    QByteArray alarm;             // the last alarm block after the serial bytes
    uint8_t jednostka = 0;
    std::vector<uint8_t> klawisze;
    int ileKasowan = 0;
    std::array<int16_t, 16> kanaly{};  // ZQTV-16 current values
};

class ModelZQ : public ModelRodziny<StanZQ> {
protected:
    std::optional<Odpowiedz> odpowiedzUrzadzenia(StanZQ& s, const QByteArray& z) override;

private:
    std::optional<Odpowiedz> zq(StanZQ& s, const QByteArray& z);
    std::optional<Odpowiedz> zqtv(StanZQ& s, const QByteArray& z);
};

}  // namespace devsim
