/*
 * Computes bit by bit the CRC that closes each frame and appends it; n is capped at the text's
 * length, so an oversized count reads nothing past the end.
 */
#include "crc16modbus.h"

#include <algorithm>

uint16_t CRC16Modbus(const QByteArray& ramka, uint16_t n) {
    uint16_t crc = 0xFFFF;
    const int ile = std::min<int>(n, ramka.size());
    for (int i = 0; i < ile; ++i) {
        crc ^= static_cast<unsigned char>(ramka[i]);
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

void DodajCRC(QByteArray& ramka) {
    const uint16_t crc = CRC16Modbus(ramka, static_cast<uint16_t>(ramka.size()));
    ramka.append(static_cast<char>(crc & 0xFF));
    ramka.append(static_cast<char>(crc >> 8));
}
