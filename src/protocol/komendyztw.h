#pragma once
// Commands of the ZQTV-16 controller that stand beside its recorder commands: the current value of
// one of its sixteen ZTW-70 channels, and the pass-through writes of its recording interval and of
// its transmission parameters.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <cstdint>

inline constexpr int DlugoscOdpowiedziZTW = 77;
// The pass-through writes' data: the interval registers and the transmission parameters.
inline constexpr int DlugoscCzestotliwosciVRTS = 4;
inline constexpr int DlugoscParametrowTransVRTS = 6;

// Channel nr_czuj (1 to 16) of the current-values answer into dane. False, dane untouched, when the
// answer is short or the channel does not exist.
bool DekodujZTW(const QByteArray& odp, int nr_czuj, TDaneQVT& dane);

KodWynikuKomunikacji OdczytajCzujnikZTW(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj,
                                        const TParamTrans& trans);
// Sends the first 4 bytes of data unchanged; shorter data give 3 and nothing is sent.
KodWynikuKomunikacji ZapiszCzestVRTS(TFkomunikacja& k, const QByteArray& data, uint8_t adres, const TParamTrans& trans);
// Sends the first 6 bytes of data unchanged; shorter data give 3 and nothing is sent.
KodWynikuKomunikacji ZapiszPAramTransVRTS(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                          const TParamTrans& trans);
