#pragma once
// Commands of the ZigBit controller (controller type 8, "VIVO - VJ") and its radio sensors of types
// 18, 21 (pulse counter) and 23: the live reading of one sensor, the sensor's flash header and stored
// pages, the controller's identification and sensor table, clearing it, start and stop of a sensor's
// recording, its configuration, offsets and alarm limits, and the controller's address. The live
// reading is decoded by the pure function below, which the tests and the fuzz target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

inline constexpr int DlugoscOdpowiedziRadioZigBit = 33;
inline constexpr int DlugoscOdpowiedziFlashZigBit = 92;
inline constexpr int DlugoscOdpowiedziPamieciZigBit = 167;
// The alarm-limit frame carries this length field, one more than the bytes it holds.
inline constexpr int PoleDlugosciAlarmuZigBit = 21;

// Live reading (33-byte answer) at the moment teraz, from which the value's age is subtracted.
// False, dane untouched, when the answer is short.
bool DekodujRadioZigBit(const QByteArray& odp, const QDateTime& teraz, TDaneQVT& dane);

// Request data blocks after the sensor number.
// The first 10 bytes of data padded with 0x00 to 27.
inline constexpr int DlugoscKonfiguracjiZigBit = 10;
inline constexpr int DlugoscPolaKonfiguracjiZigBit = 27;
QByteArray KodujKonfigZigBit(const QByteArray& data);
// tof, then the low byte of wof as a signed 8-bit value widened to 16 bits.
QByteArray KodujOfsetyZigBit(int16_t tof, int16_t wof);
// Delay (0 or less sent as 1), temperature switch, tmax, tmin, humidity switch, hmax, hmin.
QByteArray KodujAlarmZigBit(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                            int32_t haktywne, int32_t opoznienie);

KodWynikuKomunikacji odczytRadioZIGBEE(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                       int32_t nr_w_centrali, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajFlashCentralkiZigBit(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                  uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajDataFlashCentralkiZigBit(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                      int32_t nr_strony, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji SzukajCentralkeZigbit(TFkomunikacja& k, int32_t& soft, uint8_t adres, const TParamTrans& trans);
// The whole answer, handed back also when the function is not echoed (result 7).
KodWynikuKomunikacji OdczytajPamiecCentralkiZigBit(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans);
KodWynikuKomunikacji kasujCentralkeZigBee(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji StartRejZIGBEE(TFkomunikacja& k, int32_t nr_czuj, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji STOPRejZIGBEE(TFkomunikacja& k, int32_t nr_czuj, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszKonfigZIGBEE(TFkomunikacja& k, int32_t nr_czujnika, const QByteArray& data, uint8_t adres,
                                        const TParamTrans& trans);
KodWynikuKomunikacji WyslijOfsetyZigBit(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj, uint8_t adres,
                                        const TParamTrans& trans);
// The frame is 20 bytes long under a length field of 21 (see PoleDlugosciAlarmuZigBit).
KodWynikuKomunikacji WyslijAlarmZig(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                    int32_t taktywne, int32_t haktywne, int32_t opoznienie, int32_t adresczuj,
                                    uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszAdresZigBit(TFkomunikacja& k, uint8_t adres, int32_t nowyadres, const TParamTrans& trans);
