#pragma once
// FEROX regulators on the RS-485 line: the FEROX 02/50 (three measured channels and a time and work
// mode channel) and the FEROX-70 (two channels and two door inputs). Live values, the status answer
// and its decoder, the clock, the parameter image, the set-points and the recordings, which wait in
// the regulator until a download acknowledges them.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

inline constexpr int DlugoscBiezacychFEROX = 13;
inline constexpr int DlugoscStatusuFEROX = 100;
inline constexpr int DlugoscSetupuFEROX = 266;
inline constexpr int DlugoscStronyFEROX = 275;
// The parameter image as the set-up write takes it (the read answer without its CRC), and the
// set-points block; shorter data are padded with zero bytes.
inline constexpr int DlugoscObrazuSetupuFEROX = 264;
inline constexpr int DlugoscZadanychFEROX = 6;

// Live values: channel wcentr (1..3; 4 the time channel, whose two bytes are the answer's CRC) into
// c.temperatura, humidity not measured, r := answer bytes 5 to 10; a FEROX-70 also its door inputs
// from byte 10. Returns 3 with -100000 in both values, and nothing else decoded, for wcentr outside
// 1..4 or a short answer.
KodWynikuKomunikacji DekodujBiezaceFEROX(const QByteArray& odp, int wcentr, bool ferox70, const QDateTime& teraz,
                                         QByteArray& r, TDaneQVT& c);
// Status answer. Returns 3 and decodes nothing when the answer is shorter than its last field.
KodWynikuKomunikacji DekodujDaneFerox(TDaneFerox& f, const QByteArray& odp);

KodWynikuKomunikacji OdczytajBiezaceFEROX(TFkomunikacja& k, QByteArray& r, TDaneQVT& c, int32_t wcentr, uint8_t adres,
                                          const TParamTrans& trans);
KodWynikuKomunikacji OdczytajBiezaceFEROX70(TFkomunikacja& k, QByteArray& r, TDaneQVT& c, int32_t wcentr,
                                            uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji CzytajDaneFEROX(TFkomunikacja& k, QByteArray& ramka, uint8_t adres, const TParamTrans& trans);
// Result 6 when the clock forms no valid date (czas is then left unchanged).
KodWynikuKomunikacji OdczytajCzasFEROX02(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasFEROX02(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                       const TParamTrans& trans);
KodWynikuKomunikacji OdczytajSetupFEROX(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
// Sends characters 6 to 264 of data (the read answer without its head and CRC), padded with zeros.
KodWynikuKomunikacji ZapiszSetupFEROX(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                      const TParamTrans& trans);
KodWynikuKomunikacji OdczytajZadaneFEROX(TFkomunikacja& k, QByteArray& data, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji zapiszZadaneFEROX(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                       const TParamTrans& trans);
KodWynikuKomunikacji KasujAlarmFEROX(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
// Bytes of records waiting (low byte first on the wire).
KodWynikuKomunikacji OdczytajIloscProbekFEROX(TFkomunikacja& k, int32_t& ile, uint8_t adres, const TParamTrans& trans);
// Page ilosc (from 0) of the recordings: 24 records of 11 bytes after a 9-byte head.
KodWynikuKomunikacji OdczytajRejestracjeFEROX(TFkomunikacja& k, QByteArray& data, int32_t ilosc, uint8_t adres,
                                              const TParamTrans& trans);
KodWynikuKomunikacji PotwierdzenieRejestryFEROX02(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
