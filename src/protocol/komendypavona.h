#pragma once
// Frames and answer decoders of the Pavona networked recorders' commands (network settings, restart,
// name, recording interval, test SMS, network status, alarm limits, sensor search). The commands
// themselves are methods of TFkomunikacja.

#include <QByteArray>
#include <QString>
#include <cstdint>

// One set of alarm limits for both channels of a sensor, as it travels in the frames.
struct TLimityPavona {
    int32_t opoznienie = 0;
    int16_t taktywne = 0, haktywne = 0, taktywne2 = 0, haktywne2 = 0;
    int16_t tmax = 0, tmin = 0;
    int16_t hmax = 0, hmin = 0;
    int16_t tmax2 = 0, tmin2 = 0;
    int16_t hmax2 = 0, hmin2 = 0;
    int32_t opoznienie2 = 0;
};

// The 18-byte limits block of a write request, after the sensor number. A delay of channel 1 of 0
// or less is sent as 1; every other value is cut to its width.
QByteArray KodujLimityPavona(const TLimityPavona& l);
// The limits block of a read answer (bytes 5-22). False when the answer is shorter than 28 bytes.
bool DekodujLimityPavona(const QByteArray& odpowiedz, TLimityPavona& l);

// The 32 name bytes: Polish letters replaced, cut to 32 characters, padded with 0x00.
inline constexpr int DlugoscNazwyPavona = 32;
QByteArray KodujNazwePavona(const QString& nazwa);
// Name from answer bytes 5-21 with the bytes 0x00 and 0xFF left out (only the bytes present).
QString DekodujNazwePavona(const QByteArray& odpowiedz);

// The frame log's rule for this family (registered with the log): the network settings image carries
// the FTP, service and Wi-Fi passwords and the vehicle sensors' PIN, masked in the frames of its read
// and write.
void ZamaskujRamkeETH(QByteArray& ramka, const QByteArray& zadanie);
