#pragma once
// Commands of the radio controller (controller type 1) that gathers radio sensors of types 5 and 6:
// clock, set-up record, test mode, reset, memory areas, alarm table, sensor names and removal, flash
// unlock, the sensors' flash header and data pages, the recordings of a gap, the status and next
// blocks; and the commands of the same group that serve the ZigBit controller (type 8): process
// records, the radio counter settings and the alarm-panel block. The live reading of a radio sensor
// is with the other wired reads. Raw answers are handed back whole; the few that are decoded here go
// through the pure functions below, which the tests and the fuzz target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>

inline constexpr int DlugoscOdpowiedziStatusAllRadio = 519;
inline constexpr int DlugoscOdpowiedziNextRadio = 537;
inline constexpr int DlugoscOdpowiedziProcsyRadio = 137;
inline constexpr int DlugoscOdpowiedziFlashRadio = 521;
inline constexpr int DlugoscOdpowiedziDataFlashRadio = 540;
inline constexpr int DlugoscOdpowiedziRejestracjiRadio = 166;
inline constexpr int DlugoscOdpowiedziUstawienAlRadio = 32;
inline constexpr int DlugoscOdpowiedziCzasuRadio = 13;
inline constexpr int DlugoscOdpowiedziSetupRadio = 24;
inline constexpr int DlugoscOdpowiedziPamieciRadio = 520;
inline constexpr int DlugoscOdpowiedziAlarmowRadio = 519;
inline constexpr int DlugoscOdpowiedziLicznikaVJ = 16;
inline constexpr int DlugoscObszaruRadio = 512;
inline constexpr int DlugoscUstawienLicznikaVJ = 7;
inline constexpr int DlugoscNazwyCzujnikaRadio = 30;
inline constexpr int DlugoscNumeruCentraliAl = 12;
// The controller's answer that a flash page is not available: 12 bytes whose length field says 12.
inline constexpr int DlugoscBrakuStronyFlash = 12;
// The unlock code of the controller's flash, sent as data bytes 5 and 6.
inline constexpr uint16_t KodOdblokowaniaFlashRadio = 0x55AA;

// True for the page-not-available answer (whatever the checks of the exchange said).
bool BrakStronyFlashRadio(const QByteArray& odp);
// Set-up record (bytes 5-20); a last-modification date that forms no date gives an invalid date-time.
bool DekodujSetupRadio(const QByteArray& odp, TSetupRadio& d);
// Alarm-panel block: the two 12-byte numbers and the output time.
bool DekodujUstawieniaCentraliAlRadio(const QByteArray& odp, QString& n1, QString& n2, int32_t& czas);

// Request data blocks.
// nr_seryjny, the eight set-up bytes, 0xFF.
QByteArray KodujSetupRadio(const TSetupRadio& d);
// Each number cut or padded with spaces to 12, then the low byte of czas.
QByteArray KodujUstawieniaCentraliAlRadio(const QString& n1, const QString& n2, int32_t czas);
// The name without Polish letters, cut or padded with 0x00 to 30 bytes.
QByteArray KodujNazweCzujnikaRadio(const QString& nazwa);

// Raw blocks. The status block: 3 when the answer's sub-command is not 0x16.
KodWynikuKomunikacji OdczytStatusAllRadio(TFkomunikacja& k, QByteArray& c, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajNextCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans);
// data := the 128 process bytes and the two CRC bytes (answer from byte 7).
KodWynikuKomunikacji OdczytajProcsyradio(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr, uint8_t adres,
                                         const TParamTrans& trans);
// The flash pages: 9 for the page-not-available answer.
KodWynikuKomunikacji OdczytajFlashCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                    uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji OdczytajDataFlashCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, int32_t nr_w_centr,
                                                        int32_t nr_strony, uint8_t adres, const TParamTrans& trans);
// wyn := whatever was received, also when the exchange failed.
KodWynikuKomunikacji CzytajRejestracjeRadio(TFkomunikacja& k, QByteArray& wyn, uint8_t adres, int32_t nr_w_centr,
                                            uint8_t rok, uint8_t miesiac, uint8_t dzien, uint8_t godz, uint8_t min,
                                            uint8_t ilosc_pr, const TParamTrans& trans);
KodWynikuKomunikacji CzytajUstawieniaCentraliAlRadio(TFkomunikacja& k, QString& n1, QString& n2, int32_t& czas,
                                                     uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszUstawieniaCentraliAlRadio(TFkomunikacja& k, const QString& n1, const QString& n2,
                                                     int32_t czas, uint8_t adres, const TParamTrans& trans);
// The clocks of both answers are in bytes 5-10: year - 2000, month, day, hour, minute, second.
// Sets the clock; czas := the clock the answer carries, or 6 (czas as sent) when that is no date.
KodWynikuKomunikacji ZapiszCzasCentralkiRadiowej(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                 const TParamTrans& trans);
// An answer that holds no valid date and time gives 6 and leaves czas as it was.
KodWynikuKomunikacji OdczytajCzasCentralkiRadiowej(TFkomunikacja& k, QDateTime& czas, uint8_t adres,
                                                   const TParamTrans& trans);
// 3 when the answer's sub-command is not 0x09.
KodWynikuKomunikacji CzytajSetupRadio(TFkomunikacja& k, TSetupRadio& d, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ZapiszSetupRadio(TFkomunikacja& k, const TSetupRadio& d, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji TrybTestowyRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji KoniecTrybTestowyRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji ResetujCentralkeRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
// The whole answer (the area follows the echoed area number), handed back also when the function or
// the area is not echoed (7, or 3 for a wrong area, which decides when both fail).
KodWynikuKomunikacji OdczytajPamiecCentralkiRadiowej(TFkomunikacja& k, QByteArray& data, uint8_t obszar,
                                                     uint8_t adres, const TParamTrans& trans);
// data must hold 512 bytes; a shorter area gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszPamiecCentralkiRadiowej(TFkomunikacja& k, const QByteArray& data, uint8_t obszar,
                                                   uint8_t adres, const TParamTrans& trans);
// data must hold 512 bytes; a shorter table gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszAlarmyCentralkiRadiowej(TFkomunikacja& k, const QByteArray& data, uint8_t adres,
                                                   const TParamTrans& trans);
KodWynikuKomunikacji OdblokujFlashRadio(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans);
KodWynikuKomunikacji UsunCzujnikZCentraliRadioNew(TFkomunikacja& k, int32_t nr_w_centr, uint8_t adres,
                                                  const TParamTrans& trans);
KodWynikuKomunikacji WyslijNazweCzujnikaRadio(TFkomunikacja& k, const QString& nazwa, int32_t adresczuj, uint8_t adres,
                                              const TParamTrans& trans);
// r := the 7 setting bytes and the two CRC bytes (answer from byte 7).
KodWynikuKomunikacji odczytRadioVJLicznik(TFkomunikacja& k, QByteArray& r, uint8_t adres, int32_t nr_w_centrali,
                                          const TParamTrans& trans);
// r must hold 7 bytes; a shorter one gives 3 and nothing is sent.
KodWynikuKomunikacji ZapiszRadioVJLicznik(TFkomunikacja& k, const QByteArray& r, uint8_t adres, int32_t nr_w_centrali,
                                          const TParamTrans& trans);
