#pragma once
// QVDL cable-bus controllers and QVSA refrigeration-chamber controllers on the RS-485 line. A QVDL
// controller answers the current values of all its sensors (1 to 32) in one registers answer, decoded
// per sensor by DekodujOdczytZCentralkiKablowej; a QVSA controller answers its whole live state, of
// which its two sensors (the chamber and the evaporator) take one reading each. Both keep recordings
// that are read page by page and acknowledged.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

inline constexpr int DlugoscRejestrowQVDL = 412;
inline constexpr int DlugoscStanuQVSA = 72;
inline constexpr int DlugoscStronyQVDL = 276;
inline constexpr int DlugoscStronyQVSA = 275;
// The set-up bytes the set-up writes send: bytes 5 on of the edited set-up answer.
inline constexpr int DlugoscSetupuQVDL = 128;
inline constexpr int DlugoscSetupuQVSA = 121;

// Bytes of records of sensor n (1..32) waiting in the controller, from a registers answer; 0 when
// the answer is too short or n is outside the layout.
uint32_t BajtyRejestracjiQVDL(const QByteArray& rejestry, int n);

// One sensor of a registers answer. Returns 0, or 3 with -100000 in both values when the sensor's
// status byte is not valid; also 3 with -100000, and nothing else decoded, for n outside 1..32 or
// an answer shorter than the registers answer.
KodWynikuKomunikacji DekodujOdczytZCentralkiKablowej(int n, TDaneQVT& dane, const QByteArray& odp, int typ);

// The live state of a QVSA controller (false, nothing changed, for an answer shorter than 72 bytes).
// typ 1 takes the chamber's reading into dane, any other the evaporator's; ignoruj03bar: a pressure
// byte of 4 or less is no value. teraz: the reading time.
bool DekodujQVSA(const QByteArray& odp, int typ, bool ignoruj03bar, const QDateTime& teraz, TDaneQVT& dane,
                 TDaneQVSA& SAdane);

KodWynikuKomunikacji OdczytajRejestryQVDL(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajSetupQVDL(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
// Sends bytes 5 to 132 of an edited setup answer.
KodWynikuKomunikacji ZapiszSetupQVDL(TFkomunikacja& k, const QByteArray& data, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasCentralkiQVDL(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                             const TParamTrans& trans);
// Page ilosc (from 0) of sensor nrczujnika's recordings; 3 when the page belongs to another sensor
// (the answer is handed out all the same).
KodWynikuKomunikacji OdczytajRejestracjeQVDL(TFkomunikacja& k, QByteArray& data, int32_t nrczujnika, int32_t ilosc,
                                             uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji PotwierdzenieRejestryQVDL(TFkomunikacja& k, int32_t nrczujnika, uint8_t adres,
                                               const TParamTrans& trans);
KodWynikuKomunikacji GotowoscDoSzukaniaQVDL(TFkomunikacja& k, int32_t zalczone, uint8_t adres,
                                            const TParamTrans& trans);
KodWynikuKomunikacji SzukanieCzujnikowQVDL(TFkomunikacja& k, int32_t zalczone, uint8_t adres,
                                           const TParamTrans& trans);
KodWynikuKomunikacji TrybPrzezroczystyQVDL(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);

KodWynikuKomunikacji OdczytajQVSA(TFkomunikacja& k, TDaneQVT& dane, TDaneQVSA& SAdane, uint8_t adres,
                                  const TParamTrans& trans, int32_t typ);
KodWynikuKomunikacji OdczytajSetupQVSA(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
// Sends bytes 5 to 125 of an edited setup answer.
KodWynikuKomunikacji ZapiszSetupQVSA(TFkomunikacja& k, const QByteArray& data, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasCentralkiQVSA(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                             const TParamTrans& trans);
// Page ilosc (from 0): 24 records of 11 bytes after a 9-byte head.
KodWynikuKomunikacji OdczytajRejestracjeQVSA(TFkomunikacja& k, QByteArray& data, int32_t ilosc, uint8_t adres,
                                             const TParamTrans& trans);
KodWynikuKomunikacji PotwierdzenieRejestryQVSA(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ResetujQVSA(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
