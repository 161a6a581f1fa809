#pragma once
// Commands of the Klempos system: the master controller (controller type 2) and the Klempo sensors
// of type 7 behind it, each known to the master by its number and possibly also reachable at a bus
// address of its own. Current values (corrected and uncorrected), offsets and calibration pages of a
// sensor, sensor search, the master's work mode, configuration areas, configuration header,
// recording interval, clock, page pointer, pages, alarm limits, bus address and speed, and the GSM
// module (SIM PIN, SMS centre, signal level, SMS texts, GSM settings block, alarm pages). The answers
// are decoded by the pure functions below, which the tests and the fuzz target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

inline constexpr int DlugoscOdpowiedziCzujnikKlempos = 13;          // from the sensor itself
inline constexpr int DlugoscOdpowiedziCzujnikKlemposPrzezMaster = 14;
inline constexpr int DlugoscOdpowiedziStronyKlempos = 273;
inline constexpr int DlugoscOdpowiedziKonfiguracjiKlempos = 96;
inline constexpr int DlugoscOdpowiedziGSMKlempos = 148;
inline constexpr int DlugoscOdpowiedziAlarmowKlempos = 267;
inline constexpr int DlugoscOdpowiedziTekstowSMSKlempos = 252;
inline constexpr int DlugoscPINKlempos = 4;
inline constexpr int DlugoscStronyEEpromKlempos = 8;
inline constexpr int DlugoscCentrumSMSKlempos = 12;
inline constexpr int DlugoscObszaruKlempos = 88;
inline constexpr int DlugoscBlokuGSMKlempos = 141;
inline constexpr int DlugoscTekstowSMSKlempos = 245;

// Operations of the GSM module (data byte 5 of sub-command 0x97).
namespace OperacjaGSMKlempos {
inline constexpr uint8_t SprawdzPIN = 1;
inline constexpr uint8_t WprowadzPIN = 2;
inline constexpr uint8_t OdczytajCentrum = 3;
inline constexpr uint8_t ZapiszCentrum = 4;
inline constexpr uint8_t PoziomSygnalu = 5;
}  // namespace OperacjaGSMKlempos

// Current values of one sensor from the 13-byte layout (a master's 14-byte answer without its byte
// 5): humidity word, temperature word, status, mode. bezKorekty: the temperature word in hundredths.
// The door flags are the command's business. False, dane untouched, when the answer is short.
bool DekodujCzujnikKlempos(const QByteArray& odp13, bool bezKorekty, TDaneQVT& dane);
// The 13-byte layout of an answer of either length (14: from the master, byte 5 dropped).
QByteArray UkladCzujnikaKlempos(const QByteArray& odp);
// Page pointer: sample at bytes 5-6, page at 7-8.
bool DekodujStronaKlempos(const QByteArray& odp, TStronaKlempos& d);
// Configuration header (bytes 5-10).
bool DekodujSetupKlempos(const QByteArray& odp, TKonfigKLEMPOS& d);

// Request data blocks.
// Alarm block: sensor number, delay (0 or less sent as 1), temperature switch, tmax, tmin, humidity
// switch, hmax, hmin.
QByteArray KodujAlarmKlempos(int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin, int32_t taktywne,
                             int32_t haktywne, int32_t opoznienie, uint8_t adresczuj);

// The frame log's rule for this family (registered with the log): the PIN of the PIN-entry request,
// the SMS centre number in the read answer and the write request, and the whole GSM settings block
// (it holds the PIN, the centre and the phone numbers) in the read answer and the write request.
void ZamaskujRamkeKlempos(QByteArray& ramka, const QByteArray& zadanie);

// Sensors. adresczuj not 0: asked at its own address; else through the master by its number. The
// door flags are cleared whatever the result.
KodWynikuKomunikacji OdczytajCzujnikKLEMPOS(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t adresczuj,
                                            uint8_t nrwcentr, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajCzujnikKLEMPOSBezKorekty(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres,
                                                      uint8_t adresczuj, uint8_t nrwcentr, const TParamTrans& trans);
// dane := answer bytes 6 to 9 (the two offset words).
KodWynikuKomunikacji CzytajOfsetKlempos(TFkomunikacja& k, QByteArray& dane, uint8_t adres, uint8_t adresczuj,
                                        const TParamTrans& trans);
KodWynikuKomunikacji WyslijOfsetyKlempos(TFkomunikacja& k, int16_t tof, int16_t wof, uint8_t adresczuj, uint8_t adres,
                                         const TParamTrans& trans);
KodWynikuKomunikacji OdczytEEpromKlempos(TFkomunikacja& k, QByteArray& c, uint8_t adres, uint8_t adresCzujnika,
                                         uint8_t nr_strony, const TParamTrans& trans);
// c must hold 8 bytes; a shorter page gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszEEpromKlempos(TFkomunikacja& k, const QByteArray& c, uint8_t adres, uint8_t adresCzujnika,
                                         uint8_t nr_strony, const TParamTrans& trans);
KodWynikuKomunikacji SzukajCzujnikaKlempos(TFkomunikacja& k, QByteArray& data, uint8_t nrczujnika, uint8_t adres,
                                           const TParamTrans& trans);
KodWynikuKomunikacji WyslijAlarmKlempos(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                        int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj,
                                        uint8_t adres, const TParamTrans& trans);

// Master controller.
KodWynikuKomunikacji AktualnaStronaIProbkaKlempos(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres,
                                                  const TParamTrans& trans);
// The page is handed back also when the function is not echoed (result 7).
KodWynikuKomunikacji CzytajRejestracjeKlempos(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                              const TParamTrans& trans);
KodWynikuKomunikacji KasujRejestracjeKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji PotwierdzenieRejestracjeKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji KasujOfsetyKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji UstawTrybPracyKlempos(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
// The whole answer (the area at bytes 6 to 93), handed back also when the function is not echoed.
KodWynikuKomunikacji CzytajKonfiguracjeKlempos(TFkomunikacja& k, QByteArray& data, uint8_t obszar, uint8_t adres,
                                               const TParamTrans& trans);
// data must hold 88 bytes; a shorter area gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszKonfiguracjeKlempos(TFkomunikacja& k, const QByteArray& data, uint8_t obszar,
                                               uint8_t adres, const TParamTrans& trans);
// 3 when the answer does not echo the sub-command.
KodWynikuKomunikacji CzytajSetupKlempos(TFkomunikacja& k, TKonfigKLEMPOS& d, uint8_t adres, const TParamTrans& trans);
// A stored 0 is read as 1.
KodWynikuKomunikacji OdczytCzestotliwosciKlempos(TFkomunikacja& k, int32_t& c, uint8_t adres,
                                                 const TParamTrans& trans);
KodWynikuKomunikacji ZapisCzestotliwosciKlempos(TFkomunikacja& k, int32_t c, uint8_t adres, const TParamTrans& trans);
// The clock in answer bytes 5-10: day, year - 2000, month, hour, minute, second. An answer that holds
// no valid date and time gives 6 and leaves czas as it was.
KodWynikuKomunikacji OdczytajCzasKlempos(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasKlempos(TFkomunikacja& k, const QDateTime& czas, uint8_t adres,
                                       const TParamTrans& trans);
KodWynikuKomunikacji ZapiszPredkoscTransKLEMPO(TFkomunikacja& k, uint8_t pred, uint8_t adres, uint8_t nowyadres,
                                               const TParamTrans& trans);

// GSM module; status is the operation's status byte (data, not an error).
KodWynikuKomunikacji KlemposSprawdzPIN(TFkomunikacja& k, int32_t& status, uint8_t adresRS, const TParamTrans& trans);
// PIN must hold 4 characters; a shorter one gives 3 and nothing is sent.
KodWynikuKomunikacji KlemposWprowadzPIN(TFkomunikacja& k, int32_t& status, const QString& PIN, uint8_t adresRS,
                                        const TParamTrans& trans);
KodWynikuKomunikacji KlemposOdczytajCentrumSMS(TFkomunikacja& k, int32_t& status, QString& centrum, uint8_t adresRS,
                                               const TParamTrans& trans);
// centrum must hold 12 characters; a shorter one gives 3 and nothing is sent.
KodWynikuKomunikacji KlemposZapiszCentrumSMS(TFkomunikacja& k, int32_t& status, const QString& centrum,
                                             uint8_t adresRS, const TParamTrans& trans);
KodWynikuKomunikacji KlemposPoziomsygnaluGSM(TFkomunikacja& k, int32_t& status, int32_t& poziom, uint8_t adresRS,
                                             const TParamTrans& trans);
// opisy := the answer from byte 5 to its end (the 245-byte block and the two CRC bytes).
KodWynikuKomunikacji KlemposOdczytajtekstySMS(TFkomunikacja& k, QByteArray& opisy, uint8_t adresRS,
                                              const TParamTrans& trans);
// opisy must hold 245 bytes; a shorter block gives 3 and nothing is sent.
KodWynikuKomunikacji KlemposWyslijtekstySMS(TFkomunikacja& k, const QByteArray& opisy, uint8_t adresRS,
                                            const TParamTrans& trans);
// The 141-byte block; 3 when the answer's function is not a read.
KodWynikuKomunikacji CzytajGSMKlempos(TFkomunikacja& k, QByteArray& ramka, uint8_t adres, const TParamTrans& trans);
// ramka must hold 141 bytes; a shorter block gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszGSMKlempos(TFkomunikacja& k, const QByteArray& ramka, uint8_t adres,
                                      const TParamTrans& trans);
// The 260-byte alarm page; 3 when the answer's function is not a read.
KodWynikuKomunikacji CzytajAlarmyKlempos(TFkomunikacja& k, QByteArray& ramka, uint8_t strona, uint8_t adres,
                                         const TParamTrans& trans);
KodWynikuKomunikacji KlemposPytajoserwis(TFkomunikacja& k, uint8_t adresRS, const TParamTrans& trans);
KodWynikuKomunikacji KlemposUstawserwis(TFkomunikacja& k, uint8_t adresRS, const TParamTrans& trans);
