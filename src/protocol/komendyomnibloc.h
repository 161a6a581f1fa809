#pragma once
// Commands of the Omnibloc recorder (controller type 12) and the two it shares with the PAVONA PLUS
// controller (type 14): live readings of its wired sensors (types 24 to 27) and radio sensors (28,
// 30, 31), its current record number and identification, clock, records and sectors, sensor
// settings, recorder management and the GSM module. Each command sends its frame(s) once through
// WyslijRamke, over the RS-485 line or the network alike; the answers are decoded by the pure
// functions below (answer bytes in, fields out), which the tests and the fuzz target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

// Answer lengths.
inline constexpr int DlugoscOdpowiedziRadioOmnibloc = 33;
inline constexpr int DlugoscOdpowiedziCzujnikOmnibloc = 20;
inline constexpr int DlugoscOdpowiedziNumerRejOmnibloc = 11;
inline constexpr int DlugoscOdpowiedziSoftOmnibloc = 17;
inline constexpr int DlugoscOdpowiedziCzasOmnibloc = 13;
inline constexpr int DlugoscOdpowiedziRejestracjiOmnibloc = 75;
inline constexpr int DlugoscOdpowiedziSektoraOmnibloc = 523;
inline constexpr int DlugoscOdpowiedziWezlowOmnibloc = 263;
inline constexpr int DlugoscOdpowiedziPamieciRadioOmnibloc = 167;
inline constexpr int DlugoscOdpowiedziGSMOmnibloc = 519;
inline constexpr int DlugoscRekorduOmnibloc = 64;
inline constexpr int DlugoscSektoraOmnibloc = 512;
inline constexpr int DlugoscObrazuGSMOmnibloc = 512;
// The texts of the PIN entry and the SMS-centre write; a shorter text gives 3 and nothing is sent.
inline constexpr int DlugoscPINOmnibloc = 4;
inline constexpr int DlugoscCentrumSMSOmnibloc = 12;

// Age in minutes from which a radio sensor's missing value counts as "no fresh value".
inline constexpr int WiekBrakuSwiezejWartosci = 1092;

// Radio sensor reading (33-byte answer). drugikanal takes the value of the second channel of a
// two-channel sensor; teraz is the moment of decoding, from which the value's age is subtracted.
// False, dane untouched, when the answer is short.
bool DekodujRadioOmnibloc(const QByteArray& odp, bool drugikanal, const QDateTime& teraz, TDaneQVT& dane);
// Wired sensor reading (20-byte answer). An invalid date in the answer leaves czas_odczytu as it was.
bool DekodujCzujnikOmnibloc(const QByteArray& odp, TDaneQVT& dane);
// Current record number: answer bytes 6-8, unsigned, high byte first.
bool DekodujNumerRejOmnibloc(const QByteArray& odp, int32_t& numer);
// Identification: serial number (bytes 7-10) and firmware version (bytes 11-14), low byte first.
bool DekodujSoftOmnibloc(const QByteArray& odp, uint32_t& data, uint32_t& nrseryjny);

// Request data blocks built by the setting commands (after the sensor number). The radio sensors take
// the offsets and the configuration block of the ZigBit sensors (komendyzigbit.h), and their alarm
// block with one 0x00 byte more.
// Radio sensor alarms: 12 bytes (delay of 0 or less sent as 1).
QByteArray KodujAlarmOmniblocRadio(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                                   int32_t haktywne, int32_t opoznienie);
// A sensor name with the Polish letters replaced, cut to dlugosc characters and padded with 0x00.
QByteArray KodujNazweOmnibloc(const QString& nazwa, int dlugosc);

// Positions inside the GSM settings image: the SIM PIN and the image's CRC-16/MODBUS over bytes 0-509.
inline constexpr int ObrazGSMPIN = 0;
inline constexpr int DlugoscPINGSM = 4;
inline constexpr int ObrazGSMCRC = 510;

// The frame log's rule for this family (registered with the log): the PIN of the PIN-entry frames and
// the PIN and the CRC of the GSM settings image are masked.
void ZamaskujRamkeOmnibloc(QByteArray& ramka, const QByteArray& zadanie);

// Live readings and identification.
KodWynikuKomunikacji odczytRadioOmnibloc(TFkomunikacja& k, QByteArray& r, TDaneQVT& dane, uint8_t adres,
                                         int32_t nr_w_centrali, const TParamTrans& trans, bool drugikanal);
KodWynikuKomunikacji OdczytajCzujnikOmnibloc(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, int32_t nr_w_centrali,
                                             const TParamTrans& trans);
KodWynikuKomunikacji OdczytajNumerRejOmnibloc(TFkomunikacja& k, int32_t& dane, uint8_t adres,
                                              const TParamTrans& trans);
// typ 14 (PAVONA PLUS) asks with sub-command 0xAB, any other type with 0x00. Both numbers are
// written also when the answer does not echo the function (result 7).
KodWynikuKomunikacji OdczytajSoftOmnibloc(TFkomunikacja& k, uint32_t& data, uint32_t& nrseryjny, uint8_t adres,
                                          const TParamTrans& trans, int32_t typ);

// Clock, memory and recordings.
KodWynikuKomunikacji ZapiszCzasCentralkiOmnibloc(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                 const TParamTrans& trans);
// One 64-byte recording record.
KodWynikuKomunikacji OdczytajRejestracjeCentralkiOmnibloc(TFkomunikacja& k, QByteArray& data, int32_t nr_strony,
                                                          uint8_t adres, const TParamTrans& trans);
// One 512-byte memory sector.
KodWynikuKomunikacji OdczytajSektorCentralkiOmnibloc(TFkomunikacja& k, QByteArray& data, int32_t nr_strony,
                                                     uint8_t adres, const TParamTrans& trans);
// Radio node table (whole answer).
KodWynikuKomunikacji OdczytajAllNodesOmnibloc(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                              const TParamTrans& trans);
// Radio sensor table (whole answer, handed back also when the function is not echoed).
KodWynikuKomunikacji OdczytajPamiecRadioOmnibloc(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                 const TParamTrans& trans);

// Sensor settings.
// Four frames (switches, delay, temperature limits, humidity limits); the first failure ends the
// write and is returned. przyjete (when given) counts the frames the device confirmed.
KodWynikuKomunikacji ZapiszAlarmyOmnibloc(TFkomunikacja& k, int32_t nr, bool at, bool ah, int32_t czas, int32_t tg,
                                          int32_t td, int32_t hg, int32_t hd, uint8_t adres, const TParamTrans& trans,
                                          int* przyjete = nullptr);
KodWynikuKomunikacji WyslijAlarmOmniblocRadio(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax,
                                              int16_t hmin, int32_t taktywne, int32_t haktywne, int32_t opoznienie,
                                              int32_t adresczuj, uint8_t adres, const TParamTrans& trans);
// Two frames (temperature offset, humidity offset); a failed first frame ends the write. przyjete
// (when given) counts the frames the device confirmed.
KodWynikuKomunikacji WyslijOfsetyOmnibloc(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj,
                                          uint8_t adres, const TParamTrans& trans, int* przyjete = nullptr);
KodWynikuKomunikacji WyslijOfsetyRadioOmnibloc(TFkomunikacja& k, int16_t tof, int16_t wof, int32_t adresczuj,
                                               uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji WyslijNazweCzujnikaOmnibloc(TFkomunikacja& k, const QString& nazwa, int32_t adresczuj,
                                                 uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji WyslijNazweCzujnikaRadioOmnibloc(TFkomunikacja& k, const QString& nazwa, int32_t adresczuj,
                                                      uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszKonfigRadioOmnibloc(TFkomunikacja& k, int32_t nr_czujnika, const QByteArray& data,
                                               uint8_t adres, const TParamTrans& trans);
// Recording interval in minutes; 0 is sent as 1.
KodWynikuKomunikacji ZapiszFreqOmnibloc(TFkomunikacja& k, int32_t data, int32_t nr_czuj, uint8_t adres,
                                        const TParamTrans& trans);
KodWynikuKomunikacji OdczytajFreqOmnibloc(TFkomunikacja& k, int32_t& data, int32_t nr_czuj, uint8_t adres,
                                          const TParamTrans& trans);
KodWynikuKomunikacji ZmienJednoskeOmnibloc(TFkomunikacja& k, uint8_t adres, uint8_t jedn, const TParamTrans& trans);
KodWynikuKomunikacji UsunCzujnikZCentraliOmnibloc(TFkomunikacja& k, int32_t nr_w_centr, uint8_t adres,
                                                  const TParamTrans& trans);
KodWynikuKomunikacji UsunCzujnikZCentraliRadioOmnibloc(TFkomunikacja& k, int32_t nr_w_centr, uint8_t adres,
                                                       const TParamTrans& trans);

// Recorder management.
KodWynikuKomunikacji kasujCentralkeOmnibloc(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);

// GSM module.
// The whole answer; the 512-byte settings image is at bytes 5 to 516.
KodWynikuKomunikacji OdczytajGSMOmnibloc(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                         const TParamTrans& trans);
// Sends the 512-byte image (a shorter one padded with 0x00, a longer one cut).
KodWynikuKomunikacji WyslijGSMOmnibloc(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                       const TParamTrans& trans);
KodWynikuKomunikacji OmniblocSprawdzPIN(TFkomunikacja& k, int32_t& status, uint8_t adresRS, const TParamTrans& trans);
KodWynikuKomunikacji OmniblocWprowadzPIN(TFkomunikacja& k, int32_t& status, const QString& PIN, uint8_t adresRS,
                                         const TParamTrans& trans);
KodWynikuKomunikacji OmniblocOdczytajCentrumSMS(TFkomunikacja& k, int32_t& status, QString& centrum,
                                                uint8_t adresRS, const TParamTrans& trans);
KodWynikuKomunikacji OmniblocZapiszCentrumSMS(TFkomunikacja& k, int32_t& status, const QString& centrum,
                                              uint8_t adresRS, const TParamTrans& trans);
KodWynikuKomunikacji OmniblocPoziomsygnaluGSM(TFkomunikacja& k, int32_t& status, int32_t& poziom, uint8_t adresRS,
                                              const TParamTrans& trans);
