#pragma once
// Calibration of Klempo sensors without a screen: the calibration points, the temperature page
// (EEPROM page 4: byte p-1 the correction of point p, byte p+3 the sensor's deviation there, tenths
// of a degree as signed bytes), the humidity page (EEPROM page 3: offset and slope x 1000 of
// raw = offset + slope x humidity, high byte first, all four zero standing for 822 and 31.3; byte 7
// the check byte) and the sensor's record among the controller's configuration areas (11 bytes
// each: serial number low and high byte, the 8-byte ROM code, the sensor's address byte).

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace KalibracjaKlempo {

inline constexpr int IleRekordow = 32;
inline constexpr int DlugoscRekordu = 11;
inline constexpr double MaksRoznica = 2.0;

// Point 1..4 of a reference temperature (bounds exclusive), or -1.
int ZnajdzPunktKalibracji(double wzorzec);
// Nominal temperature of point 1..4.
int TemperaturaPunktu(int punkt);
// To the nearest whole number, halves to even.
int Zaokraglij(double x);

// The check byte: CRC-16/MODBUS of bytes 0..6 plus the ROM code's second byte, modulo 256.
uint8_t SumaKalibracji(const QByteArray& strona, const QByteArray& rom);

// Writes point p's correction and deviation into the 8-byte temperature page; false with the
// reason when either does not fit its signed byte (the page is then unchanged).
bool UstawKorekteTemperatury(QByteArray& strona, int punkt, double roznica, double temp, QString& blad);

// Recalibrates the humidity page from the reference R and the corrected reading W and sets its
// check byte; false with the reason when the new line does not fit its two words.
bool UstawKorekteWilgotnosci(QByteArray& strona, double wzorzec, double odczyt, const QByteArray& rom, QString& blad);

// The first record (of the joined configuration areas, 32 at most) with this serial number: its
// address byte and ROM code. False when there is none.
bool ZnajdzRekord(const QByteArray& obszary, int nrSeryjny, int& adres, QByteArray& rom);

}  // namespace KalibracjaKlempo
