#pragma once
// Commands of the ZQ recorder (controller type 6, inputs of sensor types 12 to 14) and of the ZQTV-16
// controller (type 11): current values of one ZQ input, the page pointer and recorded pages, clocks,
// recording interval, configuration header, set-up block, the recorder's texts, the alarm limits of
// an input, the unit, the remote keypad, and the ZQTV-16 current values. Every ZQ request but the
// serial-number read carries the low 16 bits of the recorder's serial number after the length field,
// and its answer two bytes there that the decoders skip. The answers are decoded by the pure
// functions below, which the tests and the fuzz target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

inline constexpr int DlugoscOdpowiedziCzujnikZQ = 50;
inline constexpr int DlugoscOdpowiedziStronyZQ = 275;
inline constexpr int DlugoscStronyZQ = 273;  // as a ZQTV-16 page answer: the two serial bytes dropped
inline constexpr int DlugoscOdpowiedziSetupZQ = 204;
inline constexpr int DlugoscOdpowiedziNazwZQ = 254;
inline constexpr int DlugoscOdpowiedziEkranuZQ = 49;
inline constexpr int DlugoscBlokuSetupZQ = 195;
inline constexpr int DlugoscBlokuNaglowkowZQ = 195;
inline constexpr int DlugoscBlokuNazwZQ = 245;
inline constexpr int DlugoscOdpowiedziBiezacychZQTV = 77;
inline constexpr int DlugoscOdpowiedziStronyZQTV = 273;
// The access code inside the set-up block: frame bytes 60 to 65 of its read answer and write request.
inline constexpr int PozycjaKoduDostepuZQ = 60;
inline constexpr int DlugoscKoduDostepuZQ = 6;

// Current values of input nrwcentr (50-byte answer). Inputs above 10 are two-state inputs or
// outputs. False, dane untouched, when the answer is short.
bool DekodujCzujnikZQ(const QByteArray& odp, int nrwcentr, TDaneQVT& dane);
// Page pointers: ZQ page at bytes 9-10 and sample at 7-8; ZQTV-16 page at 5-6 and sample at 9-10.
bool DekodujStronaZQ(const QByteArray& odp, TStronaKlempos& d);
bool DekodujStronaZQTV(const QByteArray& odp, TStronaKlempos& d);
// Configuration header (bytes 7-16); nr_seryjny is left as it was.
bool DekodujSetupZQ(const QByteArray& odp, TKonfigZQ& d);
// ile texts of 16 characters, one every 20 bytes from byte 7, into op.n[pierwszy...].
bool DekodujTekstyZQ(const QByteArray& odp, int pierwszy, int ile, TOpisyZQ& op);
// The screen: bytes 7 to 46 with every 0x00 and 0x02 shown as a space.
bool DekodujEkranZQ(const QByteArray& odp, QString& ekran);
// A ZQ page answer without its two serial bytes (273 characters).
QByteArray StronaZQ(const QByteArray& odp);

// Request data blocks (after the serial bytes where the recorder takes them). The alarm block after
// the serial bytes is the Klempos one (KodujAlarmKlempos), the clock the devices' common one
// (KodujCzasUrzadzenia).
// The set-up block: the first 195 characters, a shorter text padded with zero bytes.
QByteArray KodujSetupZQ(const QByteArray& data);

// The frame log's rule for this family (registered with the log): the access code inside the set-up
// block, in the read answer and in the write request.
void ZamaskujRamkeZQ(QByteArray& ramka, const QByteArray& zadanie);

// ZQ recorder.
KodWynikuKomunikacji OdczytajCzujnikZQ(TFkomunikacja& k, TDaneQVT& dane, uint8_t adres, uint8_t nrwcentr,
                                       int32_t nr_seryjny, const TParamTrans& trans);
KodWynikuKomunikacji AktualnaStronaIProbkaZQ(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres, int32_t nr_seryjny,
                                             const TParamTrans& trans);
// The page is handed back also when the function is not echoed (result 7).
KodWynikuKomunikacji CzytajRejestracjeZQ(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                         int32_t nr_seryjny, const TParamTrans& trans);
KodWynikuKomunikacji KasujRejestracjeZQ(TFkomunikacja& k, uint8_t adres, int32_t nr_seryjny, const TParamTrans& trans);
// The clock in answer bytes 7-12: day, year - 2000, month, hour, minute, second. An answer that holds
// no valid date and time gives 6 and leaves czas as it was.
KodWynikuKomunikacji OdczytajCzasZQ(TFkomunikacja& k, QDateTime& czas, uint8_t adres, int32_t nr_seryjny,
                                    const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasZQ(TFkomunikacja& k, const QDateTime& czas, uint8_t adres, int32_t nr_seryjny,
                                  const TParamTrans& trans);
KodWynikuKomunikacji ZapisCzestotliwosciZQ(TFkomunikacja& k, int32_t c, uint8_t adres, int32_t nr_seryjny,
                                           const TParamTrans& trans);
// A stored 0 is read as 1.
KodWynikuKomunikacji OdczytCzestotliwosciZQ(TFkomunikacja& k, int32_t& c, uint8_t adres, int32_t nr_seryjny,
                                            const TParamTrans& trans);
// 3 when the answer does not echo the sub-command.
KodWynikuKomunikacji CzytajSetupZQ(TFkomunikacja& k, TKonfigZQ& d, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans);
// The whole answer; the set-up block is at bytes 7 to 201.
KodWynikuKomunikacji OdczytajSetupZQ(TFkomunikacja& k, QByteArray& data, uint8_t adres, int32_t nr_seryjny,
                                     const TParamTrans& trans);
KodWynikuKomunikacji ZapiszSetupZQ(TFkomunikacja& k, const QByteArray& data, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans);
KodWynikuKomunikacji CzytajNaglowkiZQ(TFkomunikacja& k, TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny,
                                      const TParamTrans& trans);
// The block must hold 195 characters; a shorter one gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszNaglowkiZQ(TFkomunikacja& k, const QByteArray& s, uint8_t adres, int32_t nr_seryjny,
                                      const TParamTrans& trans);
KodWynikuKomunikacji CzytajNazwyZQ(TFkomunikacja& k, TOpisyZQ& op, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans);
// The block must hold 245 characters; a shorter one gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszNazwyZQ(TFkomunikacja& k, const QByteArray& s, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans);
KodWynikuKomunikacji WyslijAlarmZQ(TFkomunikacja& k, int16_t tmax, int16_t tmin, int16_t hmax, int16_t hmin,
                                   int32_t taktywne, int32_t haktywne, int32_t opoznienie, uint8_t adresczuj,
                                   uint8_t adres, int32_t nr_seryjny, const TParamTrans& trans);
KodWynikuKomunikacji ZmienJednoskeZQ(TFkomunikacja& k, uint8_t adres, uint8_t jedn, int32_t nr_seryjny,
                                     const TParamTrans& trans);
KodWynikuKomunikacji NacisnijPrzyciskZQ(TFkomunikacja& k, uint8_t data, uint8_t adres, int32_t nr_seryjny,
                                        const TParamTrans& trans);
KodWynikuKomunikacji ZrzutEkranuZQ(TFkomunikacja& k, QString& data, uint8_t adres, int32_t nr_seryjny,
                                   const TParamTrans& trans);
// 3 when the answer does not echo the sub-command.
KodWynikuKomunikacji CzytajNrSeryjnyZQ(TFkomunikacja& k, int32_t& nr, uint8_t adres, const TParamTrans& trans);

// ZQTV-16 controller.
KodWynikuKomunikacji AktualnaStronaIProbkaZQTV(TFkomunikacja& k, TStronaKlempos& d, uint8_t adres,
                                               const TParamTrans& trans);
// The page is handed back also when the function is not echoed (result 7).
KodWynikuKomunikacji CzytajRejestracjeZQTV(TFkomunikacja& k, QByteArray& data, int32_t strona, uint8_t adres,
                                           const TParamTrans& trans);
// The clock in answer bytes 5-10: year - 2000, month, day, hour, minute, second. An answer that holds
// no valid date and time gives 6 and leaves czas as it was.
KodWynikuKomunikacji OdczytajCzasZQTV(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszCzasZQTV(TFkomunikacja& k, const QDateTime& czas, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji CzytajBiezaceZQTV16(TFkomunikacja& k, QByteArray& c, uint8_t adres, const TParamTrans& trans);
