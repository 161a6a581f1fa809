#pragma once
// KRD recorders. They speak their maker's own bus on the RS-485 line: 15-byte memory-access command
// frames with a one-byte XOR check, the bytes that address a device sent with mark parity, and the
// data of a write in a separate data frame. Every command also has a form in the recorders' Modbus
// framing, chosen by tolverybus false. The pure builders and decoders below are what the tests and
// the fuzz target call directly.

#include "komunikacja.h"
#include "rekordy.h"

#include <QByteArray>
#include <QDateTime>
#include <cstdint>

namespace KRD {
inline constexpr uint8_t Odczyt = 10;
inline constexpr uint8_t Zapis = 15;
inline constexpr uint8_t TypUrzadzenia = 12;
inline constexpr uint32_t AdresBiezacych = 0x0030;
inline constexpr uint32_t AdresSterowania = 0x01B1;
inline constexpr uint32_t AdresDostepuRejestracji = 0x01F4;
inline constexpr uint32_t AdresSetupu = 0x0200;
inline constexpr uint32_t AdresZegara = 0xC050;
inline constexpr uint32_t AdresTypu = 0xFEFF;
inline constexpr int DlugoscSetupu = 130;
inline constexpr int DlugoscBloku = 3872;
inline constexpr int PauzaMiedzyRamkamiMs = 100;
}  // namespace KRD

// The bus check byte of the first n bytes: their XOR with bit 5 set.
uint8_t SumaXor(int n, const QByteArray& tekst);
// Command frame: address, inverted address, operation, memory address and count big-endian, check.
QByteArray ZbudujRamkeKRD(uint8_t adres, uint32_t adresPamieci, uint16_t ile, uint8_t operacja);
// Data frame of a write: the bytes and their check.
QByteArray RamkaDanychKRD(const QByteArray& dane);
// Memory address of parameter nr (0..99) of the setup image.
uint32_t AdresParametruKRD(int nr);
// Memory address of channel k's (1..8) block of recordings.
inline uint32_t AdresBlokuKRD(int kanal) { return uint32_t(KRD::DlugoscBloku * kanal - 2080); }

// One channel of a current-values text (0x01 0x04 0x00 and the 32 bytes of 8 channels): a 31-bit
// magnitude in thousandths, low byte first, sign in bit 7 of the fourth byte; a fourth byte 0x40 is a
// channel without a probe. Returns 3 with -100000 in both values, and nothing decoded, for a channel
// outside 1..8 or a text too short for it.
KodWynikuKomunikacji DekodujOdczytKRD(int kanal, TDaneQVT& dane, const QByteArray& odp, int typ);
// The twelve clock digits (low four bits of each byte from position od): second, minute, hour, day,
// month, year - 2000, units before tens. False when they form no valid date and time.
bool DekodujCzasKRD(const QByteArray& bajty, int od, QDateTime& czas);
QByteArray CyfryCzasuKRD(const QDateTime& czas);
// Parameter image from a setup text (the image from byte 3): words 0..29 two bytes low first, a
// missing high byte counting as 0; words 30..99 one byte. Words whose bytes are missing keep their
// values.
void DekodujFunkcjeKRD(const QByteArray& odp, TFunkcjeKRD& f);
// The 130-byte device form of an image.
QByteArray KodujFunkcjeKRD(const TFunkcjeKRD& f);

KodWynikuKomunikacji ResetujKRD(TFkomunikacja& k, uint8_t adres, const TParamTrans& trans, bool tolverybus);
KodWynikuKomunikacji ZapiszCzasKRD(TFkomunikacja& k, const QDateTime& czas, uint8_t adres, const TParamTrans& trans,
                                   bool tolverybus);
// Result 6 when the clock read back forms no valid date (czas is then left unchanged).
KodWynikuKomunikacji OdczytajCzasKRD(TFkomunikacja& k, QDateTime& czas, uint8_t adres, const TParamTrans& trans,
                                     bool tolverybus);
KodWynikuKomunikacji OdczytajBiezaceKRD(TFkomunikacja& k, QByteArray& odp, uint8_t adres, const TParamTrans& trans,
                                        bool tolverybus);
KodWynikuKomunikacji CzytajFunkcjeKRD(TFkomunikacja& k, int32_t& wartosc, int nr, uint8_t adres,
                                      const TParamTrans& trans, bool tolverybus);
KodWynikuKomunikacji OdczytajSetupKRD(TFkomunikacja& k, QByteArray& odp, uint8_t adres, const TParamTrans& trans,
                                      bool tolverybus);
KodWynikuKomunikacji ZapiszSetupKRD(TFkomunikacja& k, const QByteArray& obraz, uint8_t adres,
                                    const TParamTrans& trans, bool tolverybus);
// One channel's block of recordings: the 3872 data bytes. The recordings-access byte is set around
// the read and cleared whatever happened.
KodWynikuKomunikacji RejestryRejestracjeKRD(TFkomunikacja& k, QByteArray& blok, uint8_t adres,
                                            uint32_t adresPamieci, bool tolverybus, const TParamTrans& trans);
KodWynikuKomunikacji CzytajTYPKRD(TFkomunikacja& k, int32_t& typ, uint8_t adres, const TParamTrans& trans,
                                  bool tolverybus);
