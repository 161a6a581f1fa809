#pragma once
// The device frame shared by every command: address, function, sub-command, total length
// (big-endian), data, CRC-16/MODBUS low byte first; the result codes of every device operation; the
// transmission parameters; the order in which an answer is checked.

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

// Result of every device operation.
namespace Kod {
inline constexpr int32_t OK = 0;
inline constexpr int32_t BladPortu = 1;         // port could not be opened, or an error in the exchange
inline constexpr int32_t NiepelnyZapis = 2;     // fewer bytes written than the frame holds
inline constexpr int32_t KrotkaOdpowiedz = 3;   // shorter than expected, or wrong content
inline constexpr int32_t BladCRC = 4;
inline constexpr int32_t ZlaDlugosc = 5;        // an answer of fewer than 4 bytes was asked for
inline constexpr int32_t ZlyZegar = 6;          // a clock read back is no valid date and time
inline constexpr int32_t BrakEchaFunkcji = 7;
inline constexpr int32_t BrakOdpowiedzi = 8;
inline constexpr int32_t BrakStronyFlash = 9;
inline constexpr int32_t BrakEchaAdresu = 10;
inline constexpr int32_t Zamykanie = -200000;   // program closing, or any network failure
}  // namespace Kod
using KodWynikuKomunikacji = int32_t;

// Port number -100 marks a network device; predkosc is then its serial number.
inline constexpr int32_t PortSieciowy = -100;

struct TParamTrans {
    int32_t port = 0;       // COM number minus 1, or PortSieciowy
    int32_t predkosc = 6;   // speed index 0..12 (9600 = 6), or a network device's serial number
    int32_t IlePowtorzen = 0;
    int32_t ReadTotalTimeoutConstant = 0;
};

// Speeds behind the indexes 0..12.
int32_t PredkoscZIndeksu(int32_t indeks);

// Builds a request: address, function, sub-command, total length (data + 7), data, CRC. Values wider
// than a byte keep only their low byte, as on the wire.
QByteArray ZbudujRamke(int adres, int funkcja, int podkomenda, const QByteArray& dane = {});

// The checks of a complete serial answer after it arrived, in their order: length (8 or 3), CRC (4,
// high byte first), address echo (10). Pure: no port involved.
KodWynikuKomunikacji SprawdzOdpowiedz(const QByteArray& zadanie, const QByteArray& odpowiedz,
                                      int oczekiwanaDlugosc);

// Device clock in answer bytes 10..15 (year-2000, month, day, hour, minute, second). False, and the
// date-time untouched, when they form no valid date and time.
bool DekodujDateUrzadzenia(QDateTime& data, const QByteArray& odpowiedz);

// Big-endian helpers for frame fields.
inline uint16_t Slowo(const QByteArray& b, int i) {
    return static_cast<uint16_t>((static_cast<unsigned char>(b[i]) << 8) | static_cast<unsigned char>(b[i + 1]));
}
inline uint8_t Bajt(const QByteArray& b, int i) { return static_cast<unsigned char>(b[i]); }
