#pragma once
// The 512-byte SMS settings image of the networked recorders (gsm_t), byte for byte as the device
// holds it, and the phone number rules shared by the wizard and the GSM settings window.

#include <QByteArray>
#include <QString>

namespace ObrazGSM {
inline constexpr int Rozmiar = 512;
inline constexpr int Pin = 0, DlugoscPin = 4;
inline constexpr int Centrum = 4, DlugoscCentrum = 12;
inline constexpr int MaxSms = 16, OnGsm = 17, SmsPeriod = 18, PowerOffInfo = 19;
inline constexpr int Telefony = 20, DlugoscTelefonu = 12, IleTelefonow = 10;
inline constexpr int TrybRaportow = 140, StartHour = 141, RangeStart = 142, RangeStop = 143;
inline constexpr int DlugoscTekstu = 30;
// Offsets of the ten texts in the order of the window's text rows.
inline constexpr int Teksty[10] = {144, 174, 204, 234, 264, 294, 352, 382, 412, 442};
inline constexpr int Sygnalizator = 324, DlugoscSygnalizatora = 12;
inline constexpr int CzasSygnalizatora = 348, CzasPonowienia = 349, SmsNaFtp = 350;
inline constexpr int Crc = 510;

// A number as it is written: trimmed; a number not empty and not starting with "+" gets "+48".
QString NumerDoZapisu(const QString& wpisany);
// True when the number as written fits a slot (12 characters).
bool NumerMiesciSie(const QString& wpisany);

// The image from an answer frame of the GSM read: 512 bytes from byte 5, missing bytes 0.
QByteArray ZRamki(const QByteArray& ramka);
// Text of a field: up to `dlugosc` bytes, ending at the first 0 or 255 (`pomin` bytes are left out).
QString Tekst(const QByteArray& obraz, int od, int dlugosc);
// Writes a text into a field: the low 8 bits of each character, the rest of the field 0.
void UstawTekst(QByteArray& obraz, int od, int dlugosc, const QString& tekst);
// The block sent to the device: bytes 0..509 and their CRC-16/MODBUS, low byte first.
QByteArray ZCRC(const QByteArray& obraz);
}  // namespace ObrazGSM
