// Answer checks, the device clock and the hexadecimal page texts on arbitrary bytes.
#include "crc16modbus.h"
#include "ramkaurzadzenia.h"
#include "wspolne.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray b(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The fixed request stands for what was asked, so the input plays the part of the answer to
    // address 1, 'F', 0x64.
    const QByteArray zadanie = ZbudujRamke(1, 'F', 0x64);
    (void)SprawdzOdpowiedz(zadanie, b, static_cast<int>(size));
    (void)SprawdzOdpowiedz(zadanie, b, 9);
    QDateTime d;
    (void)DekodujDateUrzadzenia(d, b);
    (void)CRC16Modbus(b, static_cast<uint16_t>(size));
    // Latin-1 turns one byte into one character, so the text is as long as the input and no byte
    // value is lost.
    const QString tekst = QString::fromLatin1(b);
    (void)HexNaBajty(tekst, static_cast<int>(size));
    (void)OdkodujHaslo(tekst);
    return 0;
}
