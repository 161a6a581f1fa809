#pragma once
#include <QByteArray>
#include <cstdint>

// CRC-16/MODBUS (init 0xFFFF, reflected polynomial 0xA001) over the first n bytes.
uint16_t CRC16Modbus(const QByteArray& ramka, uint16_t n);
// Appends the CRC of the whole text, low byte first, as every frame ends.
void DodajCRC(QByteArray& ramka);
