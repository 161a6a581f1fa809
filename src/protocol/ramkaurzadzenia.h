#pragma once
// The device frame shared by every command: address, function, sub-command, total length
// (big-endian), data, CRC-16/MODBUS low byte first; the result codes of every device operation; the
// transmission parameters; the order in which an answer is checked.

#include <QByteArray>
#include <QDateTime>
#include <cstdint>
#include <optional>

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

// Fields of a frame read through its bounds: a position the frame does not hold (a cut or damaged
// answer, a negative offset) is absent. Whatever reads a frame that may be short (the frame log's
// masking rules, the checks of an answer before its length is known) reads through these.
inline std::optional<uint8_t> BajtRamki(const QByteArray& b, qsizetype i) {
    if (i < 0 || i >= b.size()) return std::nullopt;
    return static_cast<unsigned char>(b.constData()[i]);
}
// Big-endian word at i and i + 1; absent unless the frame holds both bytes.
inline std::optional<uint16_t> SlowoRamki(const QByteArray& b, qsizetype i) {
    const auto starszy = BajtRamki(b, i);
    const auto mlodszy = BajtRamki(b, i + 1);
    if (!starszy || !mlodszy) return std::nullopt;
    return static_cast<uint16_t>(*starszy << 8 | *mlodszy);
}

// The same fields for a decoder that has checked the frame's length first. A position the frame
// does not hold reads as 0, never past the buffer, so a check that falls short gives a wrong field
// rather than a read out of range; debug builds (the sanitizer tests, the fuzz targets) stop there,
// so such a check is found.
inline uint8_t Bajt(const QByteArray& b, int i) {
    const auto v = BajtRamki(b, i);
    Q_ASSERT_X(v.has_value(), "Bajt", "position past the end of the frame");
    return v.value_or(0);
}
inline uint16_t Slowo(const QByteArray& b, int i) {
    const auto v = SlowoRamki(b, i);
    Q_ASSERT_X(v.has_value(), "Slowo", "position past the end of the frame");
    return v.value_or(0);
}
