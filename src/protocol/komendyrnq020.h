#pragma once
// Commands of the RNQ-020 controller, which speaks plain Modbus RTU: read holding registers (0x03)
// and register write (0x06), here carrying the values of one or more consecutive registers after the
// first register number. The registers' meaning belongs to the callers.

#include "komunikacja.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

// The Modbus request frames, CRC included.
QByteArray RamkaCzytajRNQ020(uint8_t adres, uint16_t start, uint16_t ilosc);
QByteArray RamkaZapiszRNQ020(uint8_t adres, uint16_t start, const QByteArray& data);
inline int DlugoscOdpowiedziCzytajRNQ020(uint16_t ilosc) { return 2 * ilosc + 5; }
inline int DlugoscOdpowiedziZapiszRNQ020(uint16_t ilosc) { return 2 * ilosc + 6; }

// Register values of a read answer, high byte first each. False when the answer is not a complete
// read answer for ilosc registers (wrong function, byte count or length).
bool DekodujRejestryRNQ020(const QByteArray& odp, uint16_t ilosc, std::vector<uint16_t>& rejestry);

// data := the whole answer.
KodWynikuKomunikacji CzytajDaneRNQ020(TFkomunikacja& k, QByteArray& data, uint8_t adres, uint16_t start,
                                      uint16_t ilosc, const TParamTrans& trans);
// data: the values of ilosc registers, two bytes each, high byte first; all of it is sent.
KodWynikuKomunikacji ZapiszDaneRNQ020(TFkomunikacja& k, const QByteArray& data, uint8_t adres, uint16_t start,
                                      uint16_t ilosc, const TParamTrans& trans);
