#pragma once
// The device frame shared by every command: address, function, sub-command, total length
// (big-endian), data, CRC-16/MODBUS low byte first; the result codes of every device operation; the
// transmission parameters; the order in which an answer is checked.

#include <QByteArray>
#include <QDateTime>
#include <QString>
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

// A request whose length field is the fixed value the command names (data + 7 for a full data part).
QByteArray RamkaStalejDlugosci(uint8_t adres, uint8_t funkcja, uint8_t podkomenda, int dlugosc,
                               const QByteArray& dane);

// How a write whose data field has a fixed length treats data shorter than the field: it pads them
// (with zero bytes, or the field's own fill character) or refuses them, so that no request is ever
// shorter than its length field. Each fixed-length write names its rule where it calls
// PoleStalejDlugosci; a refused write gives 3 and sends nothing.
enum class KrotkieDane { Dopelnij, Odmow };

// The field: the first dlugosc bytes of dane; shorter data padded with wypelnienie, or absent when
// the rule refuses them.
std::optional<QByteArray> PoleStalejDlugosci(const QByteArray& dane, int dlugosc, KrotkieDane regula,
                                             char wypelnienie = '\0');

// Fields of a request as the devices take them: words high byte first (the low 16 or 32 bits of the
// value), texts one byte per character (its low byte).
void DodajSlowo(QByteArray& b, int32_t v);
QByteArray BajtySlowa(int32_t v);
QByteArray BajtySlowa32(int32_t v);
QByteArray BajtyTekstu(const QString& s);

// Alarm limits as the Klempos, ZQ, ZigBit and Omnibloc radio alarm blocks carry them after their
// sensor number and delay: temperature switch (its low byte), tmax, tmin, humidity switch, hmax, hmin.
QByteArray KodujProgiAlarmu(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                            int32_t haktywne);

// A device clock as the set-clock requests send it: year mod 100, month, day, hour, minute, second.
QByteArray KodujCzasUrzadzenia(const QDateTime& czas);

// The checks of a complete serial answer after it arrived, in their order: length (8 or 3), CRC (4,
// high byte first), address echo (10). Pure: no port involved.
KodWynikuKomunikacji SprawdzOdpowiedz(const QByteArray& zadanie, const QByteArray& odpowiedz,
                                      int oczekiwanaDlugosc);

// A date-time from its fields (year minus 2000); false, and czas untouched, when they form no valid
// date and time.
bool ZlozCzas(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda, QDateTime& czas);

// A device clock of six answer bytes from od: year - 2000, month, day, hour, minute, second. False,
// and czas untouched, when the answer does not hold them or they form no valid date and time.
bool DekodujCzasUrzadzenia(const QByteArray& odp, int od, QDateTime& czas);
// The same with the date in the order day, year - 2000, month.
bool DekodujCzasOdDnia(const QByteArray& odp, int od, QDateTime& czas);

// Device clock in answer bytes 10..15 of the controller's registers (year-2000, month, day, hour,
// minute, second). False, and the date-time untouched, when they form no valid date and time.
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
// 32-bit numbers of four bytes from i: high byte first, and low byte first.
inline uint32_t Slowo32(const QByteArray& b, int i) { return uint32_t(Slowo(b, i)) << 16 | Slowo(b, i + 2); }
inline uint32_t Slowo32OdNizszego(const QByteArray& b, int i) {
    return uint32_t(Bajt(b, i)) | uint32_t(Bajt(b, i + 1)) << 8 | uint32_t(Bajt(b, i + 2)) << 16 |
           uint32_t(Bajt(b, i + 3)) << 24;
}
