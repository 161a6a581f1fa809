#pragma once
// Commands of the three-channel recorder "Fendral-03": current values of its three channels, clock,
// recording interval, bus address, memory clearing, identification, current memory page and recorded
// pages. The status block that several commands read is decoded by the pure decoders below.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

inline constexpr int DlugoscBloku3Kanaly = 31;
inline constexpr int DlugoscZegara3Kanaly = 13;
inline constexpr int DlugoscIdentyfikacji3Kanaly = 24;
inline constexpr int DlugoscStrony3Kanaly = 259;
// Byte 5 of the identification answer of a three-channel recorder.
inline constexpr uint8_t TypRejestratora3Kanaly = 0x0A;

// Channel nr_czuj (1 to 3) of the status block into dane. False, dane untouched, when the block is
// short or the channel does not exist.
bool Dekoduj3Kanaly(const QByteArray& odp, int nr_czuj, TDaneQVT& dane);
// Current memory page of the status block.
bool DekodujStrone3Kanaly(const QByteArray& odp, TStronaKlempos& d);
// Clock of the status block (bytes 14 to 19). False, czas untouched, when they form no valid date
// and time.
bool DekodujCzas3Kanaly(const QByteArray& odp, QDateTime& czas);
// Clock that the recorder answers after it was set (bytes 5 to 10).
bool DekodujZapisanyCzas3Kanaly(const QByteArray& odp, QDateTime& czas);
// Firmware text of the identification answer; result 6 (soft untouched) when the answering device is
// no three-channel recorder, 3 when the answer is short.
KodWynikuKomunikacji DekodujSoft3Kanaly(const QByteArray& odp, QString& soft);

KodWynikuKomunikacji OdczytajCzujnik3Kanaly(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t nr_czuj,
                                            const TParamTrans& trans);
KodWynikuKomunikacji AktualnaStronaIProbka3Kanaly(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres,
                                                  const TParamTrans& trans);
// A clock that is no valid date and time gives 6 and leaves czas unchanged.
KodWynikuKomunikacji OdczytajCzas3kanaly(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasCentralki3Kanaly(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                const TParamTrans& trans);
KodWynikuKomunikacji ZapisCzestotliwosci3Kanaly(TFkomunikacja& k, int32_t c, uint8_t adres, const TParamTrans& trans);
// Sets a new bus address; pred is not sent.
KodWynikuKomunikacji ZapiszPredkoscTrans3Kanaly(TFkomunikacja& k, int32_t pred, uint8_t adres, int32_t nowyadres,
                                                const TParamTrans& trans);
KodWynikuKomunikacji kasujCentralke3Kanaly(TFkomunikacja& k, uint8_t adres, uint8_t nowyadres,
                                           const TParamTrans& trans);
KodWynikuKomunikacji SzukajCentralke3Kanaly(TFkomunikacja& k, QString& soft, uint8_t adres, const TParamTrans& trans);
// Reads page strona (its low byte); data := the whole 259-byte answer.
KodWynikuKomunikacji CzytajRejestracje3KAnaly(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                              const TParamTrans& trans);
