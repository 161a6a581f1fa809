#pragma once
// Commands of the wired QV sensors on the RS-485 line (QVT temperature, QVTH temperature-humidity,
// flow and pulse counters, QVADC analogue) and the current-value read of a QVTH-R/QVT-R radio sensor
// through its radio controller. Each command sends one frame and, on success, decodes the answer
// with the pure decoders below (answer bytes in, reading fields out), which the tests and the fuzz
// target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

// Answer lengths of the reading commands.
inline constexpr int DlugoscOdpowiedziQVT = 11;
inline constexpr int DlugoscOdpowiedziQVTH = 13;
inline constexpr int DlugoscOdpowiedziQVADC = 15;
inline constexpr int DlugoscOdpowiedziQVTHR = 16;
inline constexpr int DlugoscOdpowiedziLicznikQVT = 18;
// The counter writes' data: the counter state and the counter configuration.
inline constexpr int DlugoscStanuLicznikaQVT = 4;
inline constexpr int DlugoscDanychLicznikaQVT = 11;

// Status byte of a QV sensor: the whole byte to status, door when bit 7 is set and bit 6 clear,
// unit code 1 when bit 4 is set (else 0).
void DekodujStatusQVT(uint8_t status, TDaneQVT& dane);

// Each decoder returns false and leaves dane untouched when the answer is shorter than the command's
// answer; otherwise it writes only the fields the answer carries.
bool DekodujQVT(const QByteArray& odp, TDaneQVT& dane);
bool DekodujQVTH(const QByteArray& odp, bool licznik, bool zamienkan, TDaneQVT& dane);
bool DekodujQVTHBezKorekty(const QByteArray& odp, TDaneQVT& dane);
bool DekodujQVADC(const QByteArray& odp, TDaneQVT& dane);
// of1, of2: the sensor's temperature and humidity offsets in tenths; teraz: the moment of decoding,
// from which the age of the values is subtracted.
bool DekodujQVTHR(const QByteArray& odp, int32_t of1, int32_t of2, const QDateTime& teraz, TDaneQVT& dane);

KodWynikuKomunikacji OdczytajCzujnikQVT(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajCzujnikQVTH(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, const TParamTrans& trans,
                                         bool licznik, bool zamienkan);
KodWynikuKomunikacji OdczytajCzujnikQVTHBezKorekty(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres,
                                                   const TParamTrans& trans);
KodWynikuKomunikacji OdczytQVADC(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajCzujnikQVTHR(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                          int32_t nr_w_centrali, const TParamTrans& trans, int32_t of1, int32_t of2);

// Counter data of the counter and flow sensors: the answer from byte 5 on (11 data bytes and the CRC).
KodWynikuKomunikacji CzytajDaneLicznikQVT(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
// Sends the first 4 bytes of data (counter state); shorter data give 3 and nothing is sent.
KodWynikuKomunikacji ZapiszStnLicznikQVT(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                         const TParamTrans& trans);
// Sends the first 11 bytes of data (counter configuration); shorter data give 3 and nothing is sent.
KodWynikuKomunikacji ZapiszDaneLicznikQVT(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                          const TParamTrans& trans);
KodWynikuKomunikacji ZmienJednoskeQVT(TFkomunikacja& k, uint8_t adres, uint8_t jedn, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszAdresQVT(TFkomunikacja& k, uint8_t adres, uint8_t nowyadres, const TParamTrans& trans);
