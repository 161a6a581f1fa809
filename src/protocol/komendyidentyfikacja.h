#pragma once
// Identification and service commands that every device family answers: identity (type, subtype,
// number, production date, firmware version), error and status registers, serial-line parameters,
// and the test mode.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <cstdint>

inline constexpr int DlugoscOdpowiedziInfo = 24;
inline constexpr int DlugoscRejestrowErrorStatus = 32;
inline constexpr int DlugoscParametrowCzujnika = 10;

// Identity answer into dane. The device number is byte 7 x 255 + byte 8 (multiplier 255, as stored
// in the sensor rows); two different byte pairs can therefore give the same number (0,255 and 1,0).
bool DekodujInfoCzujnik(const QByteArray& odp, TInfo& dane);
bool DekodujParametryCzujnika(const QByteArray& odp, TParametryCzujnika& dane);

KodWynikuKomunikacji OdczytInfoCzujnik(TFkomunikacja& k, TInfo& dane, uint8_t adres, const TParamTrans& trans);
// data := the whole 32-byte answer.
KodWynikuKomunikacji RejestryErrorStatus(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytParametrowCzujnik(TFkomunikacja& k, TParametryCzujnika& dane, uint8_t adres,
                                             const TParamTrans& trans);
KodWynikuKomunikacji TestON(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji TestOFF(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
