#pragma once
// Multi-sector memory read of the networked recorders: 512-byte flash sectors numbered 0 to
// 0x1FFFFF (the sector after the last is 0), one 11-byte request "F" 0x60 with the sector number per
// sector, a 523-byte answer with the sector number and its data.

#include "ramkaurzadzenia.h"

#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <optional>

inline constexpr uint32_t OstatniSektor = 0x1FFFFF;
inline constexpr int RozmiarSektora = 512;
inline constexpr int DlugoscOdpowiedziSektora = 523;

// The sector after s, wrapping from the last sector to 0.
inline uint32_t NastepnySektor(uint32_t s) { return s == OstatniSektor ? 0 : s + 1; }

// Request for one sector; the bus address is 0x01 whatever device is read.
QByteArray ZadanieSektora(uint32_t sektor);

// The 512 data bytes of a sector answer frame (the frame alone, without the serial number), or
// nothing when its length field is not 523, it is shorter than that, its CRC is wrong or it carries
// another sector number.
std::optional<QByteArray> DaneSektora(const QByteArray& ramka, uint32_t sektor);

// The flag that allows automatic recorded-page downloads is owned by the acquisition side, which
// registers it here; the run stops between sectors while it is cleared. Without a registered flag
// the run is always allowed.
void UstawFlageOdczytuRejestracji(const std::atomic<bool>* flaga);
bool OdczytRejestracjiDozwolony();

// Retrying entry point (3 tries, 20 ms pause, read time-out twice "timeoutStand").
KodWynikuKomunikacji OdczytajWiecejSektorCentralkiOmniblocPonow(QByteArray& dane, int32_t pierwszySektor,
                                                                int32_t ileSektorow, uint8_t adres,
                                                                TParamTrans trans, int32_t& odczytano);
