#pragma once
// The 64-byte records of the Omnibloc recorder: samples and door changes of its wired sensors,
// samples of the radio sensors it receives, and registrations of the vehicle loggers that report
// through it. Numbers inside a record are low byte first.
//
// This is the pure part: rows for the sample and door tables, and the vehicle registration as read.
// Storing a registration needs the database (the acquisition library's DekodujStroneOmnibloc).

#include "czasurzadzenia.h"
#include "tabelestron.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr int DlugoscRekorduStronyOmnibloc = 64;
inline constexpr int RodzajRejestracjiPojazdu = 30;
inline constexpr int NajwiekszyNumerPojazdu = 99999;
inline constexpr int TypCzujnikaPojazdu = 29;

// Events of a vehicle record.
inline constexpr uint8_t ZdarzeniePojazduBrak = 0xFF;
inline constexpr uint8_t ZdarzeniePoczatekDostawy = 15;
inline constexpr uint8_t ZdarzenieKoniecDostawy = 16;

// A vehicle registration (record kind 30) with a vehicle number in 1..99999.
struct RejestracjaPojazdu {
    int numer = 0;
    uint8_t zdarzenie = ZdarzeniePojazduBrak;
    uint8_t nrDruku = 0;        // delivery print number
    uint8_t bezOdczytu = 0;     // bit c-1: channel c has no reading
    uint32_t sekundy1970 = 0;   // reading time, seconds since 1970 as the logger counts them
    std::array<uint16_t, 4> opisy{};   // channel descriptors; 0: not fitted
    std::array<int16_t, 4> odczyty{};  // tenths of a degree, or whole per cent on a humidity channel

    CzasUrzadzenia czas() const { return CzasUrzadzenia::zSekund1970(sekundy1970); }
    bool kanalWilgotnosci(int c) const { return (opisy[c - 1] >> 8) & 0x80; }
};

// Decodes one record (the first 64 bytes of tekst; bytes the text lacks read as 0xFF). Rows carry
// the unit code jednostka; jednostka2 is accepted for the callers' sake and not used. wyczysc empties
// both tables first. A kind-30 record with a valid vehicle number fills pojazd (otherwise pojazd is
// reset). Result: 0 when the record gave a row or a valid vehicle registration, 2 otherwise.
int DekodujRekordOmnibloc(const QByteArray& tekst, TabelaDanych& memDane, TabelaDrzwi& tAlarmDrzwi, int jednostka,
                          int jednostka2, bool wyczysc, std::optional<RejestracjaPojazdu>& pojazd);
